/*
 * Checks the HTML lines that the report helpers append to a string list. Cells are first gathered
 * in a row with optional parallel lists of spans and styles, then a header row, a body row or a
 * plain table turns that row into markup. The flags given to those calls decide whether the row is
 * emptied afterwards, so the order of calls in a test matters.
 */
#include "scene/report_html.h"

#include "platform/string_list.h"
#include "support/string_lists.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tv {
namespace {

using Lines = std::vector<std::string>;
using test::lines_of;

TEST(ReportHtml, TextLines) {
    TStringList lines;
    // Surplus spaces between style tags are ignored, and the closing tags come in reverse order so
    // that they nest.
    report_html_add_text(lines, "Mast", " b  i ", true);
    report_html_add_text(lines, "plain", "", false);
    report_html_add_text(lines, "", "", true);
    EXPECT_EQ(lines_of(lines), (Lines{"  <b><i>Mast</i></b><br />", "  plain", "  <br />"}));
    EXPECT_EQ(report_html_br(), "<br />");
    TStringList tags;
    report_split_style_tags("  b   i u ", tags);
    EXPECT_EQ(lines_of(tags), (Lines{"b", "i", "u"}));
}

TEST(ReportHtml, RowsWithSpansAndStyles) {
    TStringList cells;
    t_liste_entiers spans;
    TStringList styles;
    report_row_add_cell(cells, "A", &spans, 1, &styles, "");
    report_row_add_cell(cells, "B", &spans, 2, &styles, "b");
    report_row_add_cell(cells, "C", &spans, 1, &styles, "");
    // The third cell, of span 1 and no style, leaves both lists as they were.
    ASSERT_EQ(spans.GetCount(), 2);
    // The span list may be shorter than the row. A cell with an entry gets a colspan attribute
    // even when it is 1, as A does, while C, past the end, gets none.
    EXPECT_EQ(spans.get_valeur(0), 1);
    EXPECT_EQ(spans.get_valeur(1), 2);
    EXPECT_EQ(lines_of(styles), (Lines{"", "b"}));

    TStringList lines;
    // The final false keeps the cells and spans, which the next call needs to write the same row
    // again as data.
    report_html_add_header_row(lines, &cells, true, &spans, false);
    report_html_add_row(lines, cells, true, &spans);
    report_html_close_table(lines);
    EXPECT_EQ(lines_of(lines),
              (Lines{R"(  <table border="1" cellspacing="0">)", R"(    <tr bgcolor="#DDDDDD">)",
                     R"(      <th colspan="1">A</th>)", R"(      <th colspan="2">B</th>)", "      <th>C</th>",
                     "    </tr>", "    <tr>", R"(      <td colspan="1">A</td>)",
                     R"(      <td colspan="2">B</td>)", "      <td>C</td>", "    </tr>", "  </table>"}));
    // The row was cleared, its styles kept.
    EXPECT_EQ(cells.GetCount(), 0);
    EXPECT_EQ(spans.GetCount(), 0);
    EXPECT_EQ(styles.GetCount(), 2);

    // A header row without cells only opens the table.
    TStringList open;
    report_html_add_header_row(open, nullptr, true, nullptr, true);
    EXPECT_EQ(lines_of(open), (Lines{R"(  <table border="1" cellspacing="0">)"}));

    // Null lists are accepted: the cell is added and its span and style are dropped.
    report_row_add_cell(cells, "x", nullptr, 3, nullptr, "b");
    report_row_clear(&cells, &spans, &styles);
    EXPECT_EQ(cells.GetCount() + spans.GetCount() + styles.GetCount(), 0);
}

TEST(ReportHtml, PlainTables) {
    TStringList lines;
    // Without cells there is no table at all, just a line break.
    report_html_add_plain_table(lines, nullptr, true, nullptr);
    EXPECT_EQ(lines_of(lines), (Lines{"  <br />"}));

    TStringList cells;
    TStringList styles;
    report_row_add_cell(cells, "Tube ID:", nullptr, 1, &styles, "b");
    report_row_add_cell(cells, "MAST", nullptr, 1, &styles, "");
    // With no style list given, this cell lies past the end of the styles and is written unstyled.
    report_row_add_cell(cells, "main", nullptr, 1, nullptr, "");
    lines.Clear();
    report_html_add_plain_table(lines, &cells, false, &styles);
    EXPECT_EQ(lines_of(lines), (Lines{R"(  <table border="0">)", "    <tr>", "    <td><b>Tube ID:</b></td>",
                                      "    <td>MAST</td>", "    <td>main</td>", "    </tr>", "  </table>"}));
    // The false flag left the row intact, so the next call can write it again and, with true,
    // empty it.
    EXPECT_EQ(cells.GetCount(), 3);
    report_html_add_plain_table(lines, &cells, true, nullptr);
    EXPECT_EQ(cells.GetCount(), 0);
}

} // namespace
} // namespace tv
