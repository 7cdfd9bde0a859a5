#include "shell/spreadsheet/xlsx_writer.h"

#include "platform/codecs.h"
#include "platform/stream.h"
#include "platform/text_case.h"

#include <xlsxwriter.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <unistd.h>

namespace tv {

namespace {

// The most text a cell holds, in characters as spreadsheet programs count them: UTF-16 code
// units, two for a character beyond U+FFFF.
constexpr size_t kMaxCellUnits = 32767;

// Whether XML 1.0 takes the character: controls other than tab, line feed and carriage return
// and the two noncharacters U+FFFE and U+FFFF are refused wherever they stand.
bool allowed_in_xml(char32_t p_character) {
    if (p_character < 0x20)
        return p_character == 0x09 || p_character == 0x0A || p_character == 0x0D;
    return p_character != 0xFFFE && p_character != 0xFFFF;
}

// A workbook is UTF-8 XML: one text that is not valid UTF-8, or that holds a character XML refuses,
// would make the whole file unreadable. Bytes that are no UTF-8 come from the files' other
// encoding, Windows-1252, and are read as that; a refused character becomes the replacement
// character U+FFFD, so that the reader sees something stood there.
std::string valid_utf8(const std::string& p_text) {
    const std::string utf8 = utf8_or_cp1252_to_utf8(p_text);
    std::string text;
    text.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const char32_t character = utf8_next(utf8, i);
        utf8_append(text, allowed_in_xml(character) ? character : char32_t{0xFFFD});
    }
    return text;
}

// The text of a cell, valid and cut after the last whole character a cell holds.
std::string cell_text(const std::string& p_text) {
    std::string text = valid_utf8(p_text);
    // Each character takes at least one code unit: a text of so few bytes fits.
    if (text.size() <= kMaxCellUnits)
        return text;
    size_t units = 0;
    for (size_t i = 0; i < text.size();) {
        const size_t start = i;
        units += utf8_next(text, i) > 0xFFFF ? 2 : 1;
        if (units > kMaxCellUnits) {
            text.resize(start);
            break;
        }
    }
    return text;
}

// Deletes the temporary file however the writing ends.
class XlsxTempFile {
public:
    XlsxTempFile() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tv_workbook_XXXXXX").string();
        const int fd = ::mkstemp(pattern.data());
        if (fd < 0)
            throw EXlsxWriteError("cannot create a temporary file for the workbook");
        ::close(fd);
        f_path = pattern;
    }
    ~XlsxTempFile() { ::unlink(f_path.c_str()); }
    XlsxTempFile(const XlsxTempFile&) = delete;
    XlsxTempFile& operator=(const XlsxTempFile&) = delete;
    const std::string& Path() const { return f_path; }

private:
    std::string f_path;
};

void check(lxw_error p_error, const char* p_what) {
    if (p_error != LXW_NO_ERROR)
        throw EXlsxWriteError(std::string(p_what) + ": " + lxw_strerror(p_error));
}

class XlsxFormats {
public:
    explicit XlsxFormats(lxw_workbook* p_workbook) : f_workbook(p_workbook) {}

    // Nil for the default look.
    lxw_format* Get(const CellStyle& p_style) {
        if (p_style == CellStyle{})
            return nullptr;
        auto it = f_formats.find(p_style);
        if (it != f_formats.end())
            return it->second;
        lxw_format* format = workbook_add_format(f_workbook);
        if (p_style.bold)
            format_set_bold(format);
        if (p_style.italic)
            format_set_italic(format);
        if (p_style.fontColour)
            format_set_font_color(format, *p_style.fontColour);
        if (p_style.fillColour) {
            format_set_pattern(format, LXW_PATTERN_SOLID);
            format_set_bg_color(format, *p_style.fillColour);
        }
        f_formats.emplace(p_style, format);
        return format;
    }

private:
    lxw_workbook* f_workbook;
    std::map<CellStyle, lxw_format*> f_formats;
};

// The pixels of a stored column width, for the default font's digits of 7 pixels.
uint32_t column_pixels(double p_width) {
    return static_cast<uint32_t>(std::floor((256 * p_width + std::floor(128.0 / 7)) / 256 * 7));
}

void write_cell(lxw_worksheet* p_sheet, CellPosition p_at, const Cell& p_cell, lxw_format* p_format) {
    const auto row = static_cast<lxw_row_t>(p_at.row);
    const auto column = static_cast<lxw_col_t>(p_at.column);
    lxw_error error = LXW_NO_ERROR;
    // A number that is not finite has no form in a workbook: its cell is left empty.
    const bool finite = p_cell.kind != Cell::Kind::Number || std::isfinite(p_cell.number);
    if (!p_cell.formula.empty()) {
        const std::string formula = "=" + valid_utf8(p_cell.formula);
        switch (p_cell.kind) {
        case Cell::Kind::Number:
            error = finite ? worksheet_write_formula_num(p_sheet, row, column, formula.c_str(), p_format,
                                                         p_cell.number)
                           : worksheet_write_formula(p_sheet, row, column, formula.c_str(), p_format);
            break;
        case Cell::Kind::Boolean:
            error = worksheet_write_formula_num(p_sheet, row, column, formula.c_str(), p_format,
                                                p_cell.boolean ? 1 : 0);
            break;
        case Cell::Kind::Text:
            error = worksheet_write_formula_str(p_sheet, row, column, formula.c_str(), p_format,
                                                cell_text(p_cell.text).c_str());
            break;
        case Cell::Kind::Empty:
            error = worksheet_write_formula(p_sheet, row, column, formula.c_str(), p_format);
            break;
        }
    } else {
        switch (p_cell.kind) {
        case Cell::Kind::Number:
            if (finite)
                error = worksheet_write_number(p_sheet, row, column, p_cell.number, p_format);
            else if (p_format)
                error = worksheet_write_blank(p_sheet, row, column, p_format);
            break;
        case Cell::Kind::Boolean:
            error = worksheet_write_boolean(p_sheet, row, column, p_cell.boolean ? 1 : 0, p_format);
            break;
        case Cell::Kind::Text:
            // Always a string cell: a text beginning with "=" stays text.
            error = worksheet_write_string(p_sheet, row, column, cell_text(p_cell.text).c_str(), p_format);
            break;
        case Cell::Kind::Empty:
            if (p_format)
                error = worksheet_write_blank(p_sheet, row, column, p_format);
            break;
        }
    }
    check(error, "cell");
}

void fill_xlsx_workbook(const Workbook& p_workbook, lxw_workbook* p_out);

} // namespace

std::string legal_sheet_name(std::string_view p_name) {
    const std::string valid = valid_utf8(std::string(p_name));
    const std::string_view source = valid;
    std::string name;
    size_t characters = 0;
    for (size_t i = 0; i < source.size() && characters < 31;) {
        const unsigned char lead = static_cast<unsigned char>(source[i]);
        size_t length = 1;
        if (lead >= 0xF0)
            length = 4;
        else if (lead >= 0xE0)
            length = 3;
        else if (lead >= 0xC0)
            length = 2;
        length = std::min(length, source.size() - i);
        const std::string_view character = source.substr(i, length);
        if (length == 1 && std::string_view("[]:*?/\\").find(character.front()) != std::string_view::npos)
            name += '_';
        else
            name += character;
        i += length;
        ++characters;
    }
    while (!name.empty() && name.front() == '\'')
        name.erase(0, 1);
    while (!name.empty() && name.back() == '\'')
        name.pop_back();
    return name.empty() ? "Sheet" : name;
}

std::vector<uint8_t> xlsx_bytes(const Workbook& p_workbook) {
    XlsxTempFile file;
    lxw_workbook* workbook = workbook_new(file.Path().c_str());
    if (!workbook)
        throw EXlsxWriteError("cannot start the workbook");
    try {
        fill_xlsx_workbook(p_workbook, workbook);
    } catch (...) {
        // Closing is the library's only way to free its workbook; the file is dropped.
        workbook_close(workbook);
        throw;
    }
    check(workbook_close(workbook), "workbook");
    return read_file_bytes(file.Path());
}

void write_xlsx_file(const Workbook& p_workbook, const std::string& p_path) {
    const std::vector<uint8_t> bytes = xlsx_bytes(p_workbook);
    write_file_atomically(p_path, bytes.data(), bytes.size());
}

namespace {

void fill_xlsx_workbook(const Workbook& p_workbook, lxw_workbook* p_out) {
    XlsxFormats formats(p_out);

    // The names the file gives the sheets, distinct ignoring case.
    std::map<const Worksheet*, std::string> names;
    std::set<std::string> taken;
    for (int32_t i = 0; i < p_workbook.GetSheetCount(); ++i) {
        const Worksheet& sheet = *p_workbook.GetSheet(i);
        std::string name = legal_sheet_name(sheet.GetName());
        for (int32_t n = 1; taken.contains(text_to_lower(name)); ++n) {
            const std::string suffix = "_" + std::to_string(n);
            name = legal_sheet_name(sheet.GetName()).substr(0, 31 - suffix.size());
            name = legal_sheet_name(name) + suffix;
        }
        taken.insert(text_to_lower(name));
        names[&sheet] = name;

        lxw_worksheet* out = workbook_add_worksheet(p_out, name.c_str());
        if (!out)
            throw EXlsxWriteError("cannot add the worksheet " + name);
        // Files keep the width with the cell padding in it; the library adds the padding to
        // what it is given in characters, but not to a width in pixels.
        for (const ColumnWidth& width : sheet.ColumnWidths())
            check(worksheet_set_column_pixels(out, static_cast<lxw_col_t>(width.first),
                                              static_cast<lxw_col_t>(width.last), column_pixels(width.width),
                                              nullptr),
                  "column width");
        for (const auto& [row, height] : sheet.RowHeights())
            check(worksheet_set_row(out, static_cast<lxw_row_t>(row), height, nullptr), "row height");
        // Merges first: they fill their cells with blanks, which the cells written next replace.
        for (const CellRange& merge : sheet.Merges()) {
            const Cell* corner = sheet.FindCell(merge.first);
            worksheet_merge_range(
                out, static_cast<lxw_row_t>(merge.first.row), static_cast<lxw_col_t>(merge.first.column),
                static_cast<lxw_row_t>(merge.last.row), static_cast<lxw_col_t>(merge.last.column), "",
                corner ? formats.Get(corner->style) : nullptr);
        }
        for (const auto& [position, cell] : sheet.GetCells())
            write_cell(out, position, cell, formats.Get(cell.style));
    }
    for (const DefinedName& defined : p_workbook.Names()) {
        auto sheet = names.find(defined.sheet);
        if (sheet == names.end())
            continue;
        const std::string sheet_name = quoted_sheet_name(sheet->second);
        const std::string name =
            defined.local ? sheet_name + "!" + valid_utf8(defined.name) : valid_utf8(defined.name);
        const std::string formula = "=" + sheet_name + "!" + absolute_range_text(defined.range);
        // A name the file format refuses is left out; the cells keep their values.
        workbook_define_name(p_out, name.c_str(), formula.c_str());
    }
}

} // namespace

} // namespace tv
