/*
 * Keeps a workbook's sheets, cells and defined names in memory and converts between address text
 * and 0-based positions. Text stored in a cell passes through a strict number scan that decides
 * whether it becomes a number or stays text. An address is split at its sheet prefix, the sheet is
 * looked up ignoring case, and the rest is parsed as a range. Each sheet is a separate heap
 * object, so pointers to it, including those in the defined names, survive growth of the sheet
 * list and die only when that sheet is deleted.
 */
#include "shell/spreadsheet/workbook.h"

#include "foundation/text_helpers.h"
#include "foundation/units.h"
#include "platform/text_case.h"
#include "platform/text_utils.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace tv {

namespace {

bool same_name(std::string_view p_a, std::string_view p_b) {
    return text_to_lower(p_a) == text_to_lower(p_b);
}

// Plain range tests keep this independent of the locale; bytes of non-ASCII characters count as
// neither digit nor letter.
bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

bool is_letter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

} // namespace

std::string Cell::GetText() const {
    switch (kind) {
    case Kind::Number:
        return float_to_text(number);
    case Kind::Text:
        return text;
    case Kind::Boolean:
        return boolean ? "TRUE" : "FALSE";
    case Kind::Empty:
        break;
    }
    return {};
}

const Cell* Worksheet::FindCell(CellPosition p_position) const {
    auto it = f_Cells.find(p_position);
    return it == f_Cells.end() ? nullptr : &it->second;
}

// Inserts an empty cell when the position has none, so code that only reads should use FindCell,
// which leaves the map unchanged.
Cell& Worksheet::GetCell(CellPosition p_position) {
    return f_Cells[p_position];
}

std::string Worksheet::GetText(CellPosition p_position) const {
    const Cell* cell = FindCell(p_position);
    return cell ? cell->GetText() : std::string();
}

// Leading zeros do not survive: "007" is stored as the number 7. An empty text fails the number
// scan and is stored as Text with no characters, which Cell::IsEmpty still reports as empty.
void Worksheet::SetText(CellPosition p_position, const std::string& p_text) {
    Cell& cell = GetCell(p_position);
    cell.formula.clear();
    double number = 0;
    if (read_cell_number(p_text, number)) {
        cell.kind = Cell::Kind::Number;
        cell.number = number;
        cell.text.clear();
    } else {
        cell.kind = Cell::Kind::Text;
        cell.text = p_text;
    }
}

Worksheet* Workbook::GetSheet(int32_t p_index) const {
    // The range test runs on the signed value, because a negative index cast to size_t would turn
    // into a huge one.
    if (p_index < 0 || p_index >= GetSheetCount())
        return nullptr;
    return f_Sheets[static_cast<size_t>(p_index)].get();
}

Worksheet* Workbook::FindSheet(std::string_view p_name) const {
    for (const std::unique_ptr<Worksheet>& sheet : f_Sheets)
        if (same_name(sheet->GetName(), p_name))
            return sheet.get();
    return nullptr;
}

int32_t Workbook::IndexOfSheet(const Worksheet* p_sheet) const {
    for (size_t i = 0; i < f_Sheets.size(); ++i)
        if (f_Sheets[i].get() == p_sheet)
            return static_cast<int32_t>(i);
    return -1;
}

// The name is not checked against the existing sheets; with two equal names, FindSheet gives the
// earlier sheet.
Worksheet& Workbook::AddSheet(std::string p_name) {
    f_Sheets.push_back(std::make_unique<Worksheet>(std::move(p_name)));
    return *f_Sheets.back();
}

void Workbook::DeleteSheet(int32_t p_index) {
    Worksheet* sheet = GetSheet(p_index);
    if (!sheet)
        return;
    // Names hold bare pointers to their sheet, so they must go along with it or they would dangle.
    // Pointers to this sheet kept by callers end here too.
    std::erase_if(f_Names, [sheet](const DefinedName& name) { return name.sheet == sheet; });
    f_Sheets.erase(f_Sheets.begin() + p_index);
}

Worksheet& Workbook::AppendCopy(const Workbook& p_source, int32_t p_index, std::string p_name) {
    const Worksheet* from = p_source.GetSheet(p_index);
    if (!from)
        throw ECellAddressError("no worksheet " + std::to_string(p_index + 1));
    // Copies the whole sheet, cells with styles and formula text, widths, heights and merges;
    // formula text is not rewritten for the new sheet name.
    f_Sheets.push_back(std::make_unique<Worksheet>(*from));
    Worksheet& copy = *f_Sheets.back();
    copy.SetName(std::move(p_name));
    for (const DefinedName& name : p_source.Names()) {
        if (name.sheet != from)
            continue;
        DefinedName added = name;
        // The copied name still points into the source workbook and must be redirected to the new
        // sheet.
        added.sheet = &copy;
        if (!added.local) {
            // If both workbooks have a global "Total", the incoming one becomes local to the copy:
            // FindName gives it when asked from the copy, and the existing global from elsewhere.
            const bool taken = std::any_of(f_Names.begin(), f_Names.end(), [&](const DefinedName& n) {
                return !n.local && same_name(n.name, name.name);
            });
            added.local = taken;
        }
        f_Names.push_back(std::move(added));
    }
    return copy;
}

// The result points into the name list, so adding or removing names can invalidate it.
const DefinedName* Workbook::FindName(std::string_view p_name, const Worksheet* p_from) const {
    const DefinedName* global = nullptr;
    for (const DefinedName& name : f_Names) {
        if (!same_name(name.name, p_name))
            continue;
        if (name.local && name.sheet == p_from)
            return &name;
        // The first global match is only remembered, since a local name further down the list
        // still takes precedence.
        if (!name.local && !global)
            global = &name;
    }
    return global;
}

// Defined names are not looked up here: "Total" raises like any other malformed address.
std::pair<Worksheet*, CellPosition> Workbook::ResolveAddress(std::string_view p_address,
                                                             Worksheet* p_default) const {
    std::string_view rest = trim_view(p_address);
    if (!rest.empty() && rest.front() == '=')
        rest.remove_prefix(1);
    Worksheet* sheet = p_default;
    if (const auto reference = split_sheet_reference(rest)) {
        sheet = FindSheet(reference->first);
        if (!sheet)
            throw ECellAddressError("no worksheet \"" + reference->first + "\"");
        // This view refers to the caller's text, not to the temporary pair, so it stays valid
        // after the block.
        rest = reference->second;
    }
    const std::optional<CellRange> range = parse_cell_range(rest);
    if (!range)
        throw ECellAddressError("no cell address \"" + std::string(p_address) + "\"");
    if (!sheet)
        throw ECellAddressError("no worksheet");
    return {sheet, range->first};
}

std::optional<CellPosition> parse_cell_position(std::string_view p_text) {
    size_t i = 0;
    if (i < p_text.size() && p_text[i] == '$')
        ++i;
    const size_t letters_start = i;
    // Stops after a fourth letter, which is enough for the length test below to refuse the text.
    while (i < p_text.size() && is_letter(p_text[i]) && i - letters_start < 4)
        ++i;
    const std::string_view letters = p_text.substr(letters_start, i - letters_start);
    if (letters.empty() || letters.size() > 3)
        return std::nullopt;
    if (i < p_text.size() && p_text[i] == '$')
        ++i;
    const std::string_view digits = p_text.substr(i);
    // Seven digits cover the last row, 1048576, and keep the value well inside int32_t, so the
    // conversion cannot overflow.
    if (digits.empty() || digits.size() > 7 || !std::all_of(digits.begin(), digits.end(), is_digit))
        return std::nullopt;
    int32_t row = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), row);
    const int32_t column = column_letters_to_number(letters);
    if (row < 1 || row > kWorksheetRows || column < 1 || column > kWorksheetColumns)
        return std::nullopt;
    return CellPosition{row - 1, column - 1};
}

std::optional<CellRange> parse_cell_range(std::string_view p_text) {
    const size_t colon = p_text.find(':');
    const std::optional<CellPosition> first = parse_cell_position(p_text.substr(0, colon));
    if (!first)
        return std::nullopt;
    if (colon == std::string_view::npos)
        return CellRange{*first, *first};
    const std::optional<CellPosition> last = parse_cell_position(p_text.substr(colon + 1));
    if (!last)
        return std::nullopt;
    // Corners may come in any order: "C1:A3" gives rows 0 to 2 and columns 0 to 2, the same as
    // "A1:C3".
    return CellRange{{std::min(first->row, last->row), std::min(first->column, last->column)},
                     {std::max(first->row, last->row), std::max(first->column, last->column)}};
}

std::string cell_position_text(CellPosition p_position) {
    return column_number_to_letters(p_position.column + 1) + std::to_string(p_position.row + 1);
}

std::string absolute_range_text(const CellRange& p_range) {
    auto absolute = [](CellPosition p) {
        return "$" + column_number_to_letters(p.column + 1) + "$" + std::to_string(p.row + 1);
    };
    std::string text = absolute(p_range.first);
    if (p_range.last != p_range.first)
        text += ":" + absolute(p_range.last);
    return text;
}

std::optional<std::pair<std::string, std::string_view>> split_sheet_reference(std::string_view p_text) {
    // Searching from the end lets a sheet name contain "!" itself.
    const size_t bang = p_text.rfind('!');
    if (bang == std::string_view::npos || bang == 0)
        return std::nullopt;
    std::string_view sheet = p_text.substr(0, bang);
    std::string name;
    if (sheet.size() >= 2 && sheet.front() == '\'' && sheet.back() == '\'') {
        sheet = sheet.substr(1, sheet.size() - 2);
        // A doubled apostrophe yields one: after copying the first, the loop skips the second, so
        // It''s becomes It's.
        for (size_t i = 0; i < sheet.size(); ++i) {
            name += sheet[i];
            if (sheet[i] == '\'' && i + 1 < sheet.size() && sheet[i + 1] == '\'')
                ++i;
        }
    } else {
        name = std::string(sheet);
    }
    return std::pair{name, p_text.substr(bang + 1)};
}

std::string quoted_sheet_name(std::string_view p_name) {
    // The empty test comes first because front() needs a character and all_of is true for an empty
    // text.
    const bool plain =
        !p_name.empty() && !is_digit(p_name.front()) && std::all_of(p_name.begin(), p_name.end(), [](char c) {
            return is_letter(c) || is_digit(c) || c == '_' || c == '.';
        });
    if (plain)
        return std::string(p_name);
    std::string quoted = "'";
    for (char c : p_name) {
        quoted += c;
        if (c == '\'')
            quoted += '\'';
    }
    return quoted + "'";
}

// The scan fixes the accepted form before from_chars runs, which by itself would also take "inf"
// and "nan". So ".5", "5." and "1e5" pass, while "+5", " 5" and "12e" do not. p_value is left
// untouched on failure.
bool read_cell_number(std::string_view p_text, double& p_value) {
    size_t i = 0;
    const size_t n = p_text.size();
    if (i < n && p_text[i] == '-')
        ++i;
    size_t digits = 0;
    while (i < n && is_digit(p_text[i]))
        ++i, ++digits;
    if (i < n && p_text[i] == '.') {
        ++i;
        while (i < n && is_digit(p_text[i]))
            ++i, ++digits;
    }
    if (digits == 0)
        return false;
    if (i < n && (p_text[i] == 'e' || p_text[i] == 'E')) {
        ++i;
        if (i < n && (p_text[i] == '+' || p_text[i] == '-'))
            ++i;
        size_t exponent_digits = 0;
        while (i < n && is_digit(p_text[i]))
            ++i, ++exponent_digits;
        if (exponent_digits == 0)
            return false;
    }
    if (i != n)
        return false;
    double value = 0;
    const std::from_chars_result result = std::from_chars(p_text.data(), p_text.data() + n, value);
    // A well-formed number beyond the range of double, such as "1e999", is refused, so SetText
    // keeps it as text.
    if (result.ec != std::errc() || result.ptr != p_text.data() + n || !std::isfinite(value))
        return false;
    p_value = value;
    return true;
}

} // namespace tv
