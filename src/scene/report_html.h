// The lines of the HTML report in which scene elements describe themselves: styled text lines,
// borderless one-row tables, bordered tables with a grey header row, rows with column spans, and
// the three parallel lists (cell texts, column spans, cell styles) of a row being assembled.
//
// A style is a text of HTML tag names separated by blanks ("b", "b i"): a cell or line in that
// style is wrapped in those tags, opened in order and closed in reverse order. Texts are written
// as given: callers pass what came from outside through html_escape (foundation/text_helpers.h).
#pragma once

#include "foundation/listes.h"

#include <cstdint>
#include <string>

namespace tv {

class TStringList;

// "<br />".
std::string report_html_br();

// Appends the text to the cells. A span other than 1 pads (or cuts) the span list, when given,
// with 1 to the cell count and sets its last entry; a non-empty style does the same with the
// style list (padding with empty styles).
void report_row_add_cell(TStringList& p_cells, const std::string& p_text, t_liste_entiers* p_spans,
                         int32_t p_span, TStringList* p_styles, const std::string& p_style);
// Empties each list that is given.
void report_row_clear(TStringList* p_cells, t_liste_entiers* p_spans, TStringList* p_styles);
// Appends each word of the trimmed style, split at blanks.
void report_split_style_tags(const std::string& p_style, TStringList& pv_tags);

// One line: two blanks, the style's tags, the text, the tags closed, and "<br />" with p_break.
void report_html_add_text(TStringList& p_lines, const std::string& p_text, const std::string& p_style,
                          bool p_break);
// A borderless table of one row, a cell per text (each in the style at its index, when there is
// one), then the cells emptied with p_clear; without cells the line "  <br />".
void report_html_add_plain_table(TStringList& p_lines, TStringList* p_cells, bool p_clear,
                                 const TStringList* p_styles);
// With p_openTable a bordered table is opened first; with cells, a grey header row of them. Then,
// with p_clear, the cells and spans are emptied (never the styles).
void report_html_add_header_row(TStringList& p_lines, TStringList* p_cells, bool p_openTable,
                                t_liste_entiers* p_spans, bool p_clear);
// A row of data cells, then, with p_clear, the cells and spans emptied.
void report_html_add_row(TStringList& p_lines, TStringList& p_cells, bool p_clear, t_liste_entiers* p_spans);
void report_html_close_table(TStringList& p_lines);

// The number with p_decimales decimals, fewer as its magnitude grows; never the scientific form.
std::string report_number(double p_valeur, int32_t p_decimales);

} // namespace tv
