/*
 * Builds the report by appending lines of HTML to a list the caller owns. A row is first assembled
 * with report_row_add_cell in parallel lists matched by index, then written by one of the table
 * functions, which can empty the lists for the next row. The bordered table spans several calls:
 * the header function opens it, rows follow, and report_html_close_table must end it. The plain
 * table opens and closes itself in one call.
 */
#include "scene/report_html.h"

#include "foundation/units.h"
#include "platform/string_list.h"
#include "platform/text_utils.h"

#include <algorithm>

namespace tv {

namespace {

// Pads (or cuts) a style list with empty styles to the count, then sets its last entry.
void set_last_style(TStringList& p_styles, int32_t p_count, const std::string& p_style) {
    // Surplus entries can be left from an earlier row, since the bordered row functions clear
    // cells and spans but not styles. With three old styles and a new first cell, the list is cut
    // to one entry, which is then overwritten.
    while (p_styles.GetCount() > p_count)
        p_styles.Delete(p_styles.GetCount() - 1);
    while (p_styles.GetCount() < p_count)
        p_styles.Add(std::string());
    if (p_count > 0)
        p_styles.SetStrings(p_count - 1, p_style);
}

std::string opening_tags(const TStringList& p_tags) {
    std::string text;
    for (int i = 0; i < p_tags.GetCount(); ++i)
        text += "<" + p_tags[i] + ">";
    return text;
}

// Runs backwards so that the tags nest: "b i" opens as <b><i> and closes as </i></b>.
std::string closing_tags(const TStringList& p_tags) {
    std::string text;
    for (int i = p_tags.GetCount() - 1; i >= 0; --i)
        text += "</" + p_tags[i] + ">";
    return text;
}

// An empty style yields no tags, so the text comes back unchanged.
std::string styled(const std::string& p_text, const std::string& p_style) {
    TStringList tags;
    report_split_style_tags(p_style, tags);
    return opening_tags(tags) + p_text + closing_tags(tags);
}

// A header or data cell, with its span when the span list has an entry at its index.
void add_cells(TStringList& p_lines, const TStringList& p_cells, const t_liste_entiers* p_spans,
               const std::string& p_tag) {
    for (int i = 0; i < p_cells.GetCount(); ++i) {
        std::string span;
        // The span list may be shorter than the cells; those past its end get no attribute.
        // Padding entries are written as colspan="1", which means the same in HTML.
        if (p_spans != nullptr && i < p_spans->GetCount())
            span = " colspan=\"" + std::to_string(p_spans->get_valeur(i)) + "\"";
        p_lines.Add("      <" + p_tag + span + ">" + p_cells[i] + "</" + p_tag + ">");
    }
}

} // namespace

std::string report_html_br() {
    return "<br />";
}

void report_row_add_cell(TStringList& p_cells, const std::string& p_text, t_liste_entiers* p_spans,
                         int32_t p_span, TStringList* p_styles, const std::string& p_style) {
    p_cells.Add(p_text);
    // Taken after the cell is added, so count - 1 is the index of the new cell in all three lists.
    const int32_t count = p_cells.GetCount();
    // A span of 1 leaves the list untouched, and a later wider cell fills the gap. Cells with
    // spans 1, 1 and 3 leave the list empty twice, then make it 1, 1, 3.
    if (p_span != 1 && p_spans != nullptr) {
        while (p_spans->GetCount() > count)
            p_spans->supprimer_element(p_spans->GetCount() - 1);
        while (p_spans->GetCount() < count)
            p_spans->ajouter(1);
        p_spans->SET_valeur(count - 1, p_span);
    }
    if (!p_style.empty() && p_styles != nullptr)
        set_last_style(*p_styles, count, p_style);
}

void report_row_clear(TStringList* p_cells, t_liste_entiers* p_spans, TStringList* p_styles) {
    if (p_cells != nullptr)
        p_cells->Clear();
    if (p_spans != nullptr)
        p_spans->vider();
    if (p_styles != nullptr)
        p_styles->Clear();
}

void report_split_style_tags(const std::string& p_style, TStringList& pv_tags) {
    const std::string style = trim_text(p_style);
    size_t start = 0;
    // For "b  i" with two blanks, the passes give "b", an empty piece that is skipped, then "i".
    // At the last word find returns npos, which min cuts to the size, so start ends one past it
    // and the loop stops. An empty style makes one pass and adds nothing.
    while (start <= style.size()) {
        const size_t end = std::min(style.find(' ', start), style.size());
        if (end > start)
            pv_tags.Add(style.substr(start, end - start));
        start = end + 1;
    }
}

void report_html_add_text(TStringList& p_lines, const std::string& p_text, const std::string& p_style,
                          bool p_break) {
    // The break comes after the closing tags, outside the style.
    p_lines.Add("  " + styled(p_text, p_style) + (p_break ? report_html_br() : std::string()));
}

void report_html_add_plain_table(TStringList& p_lines, TStringList* p_cells, bool p_clear,
                                 const TStringList* p_styles) {
    // Only a null list gives the bare break; an empty list still writes a table with an empty row.
    if (p_cells == nullptr) {
        p_lines.Add("  " + report_html_br());
        return;
    }
    p_lines.Add("  <table border=\"0\">");
    p_lines.Add("    <tr>");
    for (int i = 0; i < p_cells->GetCount(); ++i) {
        const std::string style =
            p_styles != nullptr && i < p_styles->GetCount() ? (*p_styles)[i] : std::string();
        p_lines.Add("    <td>" + styled((*p_cells)[i], style) + "</td>");
    }
    p_lines.Add("    </tr>");
    p_lines.Add("  </table>");
    if (p_clear)
        p_cells->Clear();
}

void report_html_add_header_row(TStringList& p_lines, TStringList* p_cells, bool p_openTable,
                                t_liste_entiers* p_spans, bool p_clear) {
    if (p_openTable)
        p_lines.Add("  <table border=\"1\" cellspacing=\"0\">");
    // Without cells the call can still open a table, for rows that need no header.
    if (p_cells != nullptr) {
        p_lines.Add("    <tr bgcolor=\"#DDDDDD\">");
        add_cells(p_lines, *p_cells, p_spans, "th");
        p_lines.Add("    </tr>");
    }
    // Either list may be null here, as report_row_clear skips those not given.
    if (p_clear)
        report_row_clear(p_cells, p_spans, nullptr);
}

void report_html_add_row(TStringList& p_lines, TStringList& p_cells, bool p_clear, t_liste_entiers* p_spans) {
    p_lines.Add("    <tr>");
    add_cells(p_lines, p_cells, p_spans, "td");
    p_lines.Add("    </tr>");
    if (p_clear)
        report_row_clear(&p_cells, p_spans, nullptr);
}

void report_html_close_table(TStringList& p_lines) {
    p_lines.Add("  </table>");
}

std::string report_number(double p_valeur, int32_t p_decimales) {
    return format_number(p_decimales, false, 4, p_valeur, -1, -1, false, false);
}

} // namespace tv
