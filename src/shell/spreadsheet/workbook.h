// A spreadsheet workbook held in memory: worksheets of cells with their values, fonts and fills,
// column widths, row heights and merged ranges, and the workbook's defined names. It is what the
// spreadsheet export fills, what the .xlsx reader gives and what the .xlsx writer writes.
#pragma once

#include "platform/exceptions.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tv {

// The limits of an .xlsx worksheet, 0-based: rows 0..1048575, columns 0..16383 (A..XFD).
inline constexpr int32_t kWorksheetRows = 1048576;
inline constexpr int32_t kWorksheetColumns = 16384;

// A cell address that does not name a cell of a worksheet of the workbook.
class ECellAddressError : public Exception {
public:
    using Exception::Exception;
};

// The look a template gives a cell. Colours are red-green-blue values 0xRRGGBB.
struct CellStyle {
    bool bold = false;
    bool italic = false;
    std::optional<uint32_t> fontColour;
    std::optional<uint32_t> fillColour;
    friend bool operator==(const CellStyle&, const CellStyle&) = default;
    friend auto operator<=>(const CellStyle&, const CellStyle&) = default;
};

struct Cell {
    enum class Kind { Empty, Number, Text, Boolean };
    // The value, or the value a formula gave when its file was written.
    Kind kind = Kind::Empty;
    double number = 0;
    std::string text;
    bool boolean = false;
    // A formula from a template, without its leading "="; empty for a plain value.
    std::string formula;
    CellStyle style;

    // The value as a spreadsheet shows it in general format: numbers locale-free with up to 15
    // significant digits, booleans "TRUE" or "FALSE", nothing for an empty cell.
    std::string GetText() const;
    bool IsEmpty() const { return kind == Kind::Empty || (kind == Kind::Text && text.empty()); }
};

// 0-based row and column.
struct CellPosition {
    int32_t row = 0;
    int32_t column = 0;
    friend bool operator==(const CellPosition&, const CellPosition&) = default;
    friend auto operator<=>(const CellPosition&, const CellPosition&) = default;
};

struct CellRange {
    CellPosition first;
    CellPosition last;
    friend bool operator==(const CellRange&, const CellRange&) = default;
};

// A width given to columns first..last (0-based), in characters of the default font.
struct ColumnWidth {
    int32_t first = 0;
    int32_t last = 0;
    double width = 0;
    friend bool operator==(const ColumnWidth&, const ColumnWidth&) = default;
};

class Worksheet {
public:
    explicit Worksheet(std::string p_name) : f_Name(std::move(p_name)) {}

    const std::string& GetName() const { return f_Name; }
    void SetName(std::string p_name) { f_Name = std::move(p_name); }

    // Nil for a cell never written.
    const Cell* FindCell(CellPosition p_position) const;
    Cell& GetCell(CellPosition p_position);
    // The cell's text (Cell::GetText); empty for a cell never written.
    std::string GetText(CellPosition p_position) const;
    // A text that reads whole as a locale-free number becomes that number; any other text,
    // one beginning with "=" too, stays text: nothing written here becomes a formula. The
    // cell's formula, if it had one, is gone; its style stays.
    void SetText(CellPosition p_position, const std::string& p_text);

    // Cells by row, then column.
    const std::map<CellPosition, Cell>& GetCells() const { return f_Cells; }
    std::vector<ColumnWidth>& ColumnWidths() { return f_ColumnWidths; }
    const std::vector<ColumnWidth>& ColumnWidths() const { return f_ColumnWidths; }
    std::map<int32_t, double>& RowHeights() { return f_RowHeights; }
    const std::map<int32_t, double>& RowHeights() const { return f_RowHeights; }
    std::vector<CellRange>& Merges() { return f_Merges; }
    const std::vector<CellRange>& Merges() const { return f_Merges; }

private:
    std::string f_Name;
    std::map<CellPosition, Cell> f_Cells;
    std::vector<ColumnWidth> f_ColumnWidths;
    // Heights in points, by 0-based row.
    std::map<int32_t, double> f_RowHeights;
    std::vector<CellRange> f_Merges;
};

// A name for a cell or a range of one worksheet; local to that worksheet when `local` is set.
struct DefinedName {
    std::string name;
    Worksheet* sheet = nullptr;
    CellRange range;
    bool local = false;
};

class Workbook {
public:
    int32_t GetSheetCount() const { return static_cast<int32_t>(f_Sheets.size()); }
    // 0-based; nil outside the list.
    Worksheet* GetSheet(int32_t p_index) const;
    // Ignoring case; nil when none bears the name.
    Worksheet* FindSheet(std::string_view p_name) const;
    int32_t IndexOfSheet(const Worksheet* p_sheet) const;
    Worksheet& AddSheet(std::string p_name);
    // Removes the sheet and the names that refer to it.
    void DeleteSheet(int32_t p_index);
    // Appends a copy of a sheet of another workbook under the given name, with the names that
    // refer to it: global ones stay global unless this workbook has a global name of that
    // spelling already, in which case the copy's name is local to the new sheet.
    Worksheet& AppendCopy(const Workbook& p_source, int32_t p_index, std::string p_name);

    std::vector<DefinedName>& Names() { return f_Names; }
    const std::vector<DefinedName>& Names() const { return f_Names; }
    // The name (ignoring case) as seen from a worksheet: its local name first, then a global
    // one; nil when neither exists.
    const DefinedName* FindName(std::string_view p_name, const Worksheet* p_from) const;

    // A cell address, optionally preceded by "=" and a sheet ("Sheet1!", "'My sheet'!"), with or
    // without "$" marks, in either case, "B3" or "$B$3"; a range gives its first cell. Without a
    // sheet the address is on p_default. Raises ECellAddressError for anything else, or for a
    // sheet that does not exist.
    std::pair<Worksheet*, CellPosition> ResolveAddress(std::string_view p_address,
                                                       Worksheet* p_default) const;

private:
    std::vector<std::unique_ptr<Worksheet>> f_Sheets;
    std::vector<DefinedName> f_Names;
};

// ---- addresses ------------------------------------------------------------------------------

// "B3" or "$B$3" (either case) into its position; nullopt for anything else or outside the
// worksheet's limits.
std::optional<CellPosition> parse_cell_position(std::string_view p_text);
// "A1:B2", or a single cell, into a range (first and last ordered); nullopt for anything else.
std::optional<CellRange> parse_cell_range(std::string_view p_text);
// "B3" for row 2, column 1.
std::string cell_position_text(CellPosition p_position);
// "$B$3" for row 2, column 1; "$B$3:$C$4" for a range of more than one cell.
std::string absolute_range_text(const CellRange& p_range);
// "Sheet1!B3" or "'It''s'!B3": the sheet name, unquoted, and what follows the "!"; nullopt when
// the text names no sheet.
std::optional<std::pair<std::string, std::string_view>> split_sheet_reference(std::string_view p_text);
// The sheet name as a reference writes it: quoted ('it''s') when it holds anything but letters,
// digits, "_" and ".", or begins with a digit.
std::string quoted_sheet_name(std::string_view p_name);

// True when the whole text reads as a locale-free decimal number (an optional "-", digits with
// an optional "." and fraction, an optional exponent); the number in p_value.
bool read_cell_number(std::string_view p_text, double& p_value);

} // namespace tv
