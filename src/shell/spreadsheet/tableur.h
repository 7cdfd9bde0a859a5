// The workbook the spreadsheet export fills: worksheets selected, renamed, deleted and imported
// from template files, cells read and written by address or by defined name. The workbook is held
// in memory, read from and written to .xlsx files; .ods files go through the office suite's
// converter ("soffice") when it is installed. Nothing here attaches to, drives or closes a
// running spreadsheet program: the finished workbook is written as a new file and handed to the
// desktop's default program (SaveAndShow).
#pragma once

#include "platform/exceptions.h"
#include "shell/spreadsheet/workbook.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace tv {

// A worksheet operation that cannot be done: an index or a name no sheet has, a name taken, the
// last sheet deleted, a file that cannot be read.
class ETableurError : public Exception {
public:
    using Exception::Exception;
};

// The workbook kinds: 0 written as .xlsx, 1 as .ods (through the office suite's converter).
inline constexpr int32_t kTableurXlsx = 0;
inline constexpr int32_t kTableurOds = 1;

class t_Tableur {
public:
    // Type 0 or 1: the workbook of p_fileName when that file exists, else a new one with the sheet
    // "Sheet1". Any other type shows "err" and leaves the object without a workbook. There is no
    // running program to attach to: p_exportInOpenedFile reads as false. p_workBookName names the
    // file SaveAndShow writes.
    t_Tableur(const std::string& p_fileName, const std::string& p_workBookName, bool p_exportInOpenedFile,
              int32_t p_typeFichier);
    ~t_Tableur();
    t_Tableur(const t_Tableur&) = delete;
    t_Tableur& operator=(const t_Tableur&) = delete;

    // ---- worksheets, indexes from 1 ---------------------------------------------------------
    int32_t GetSheetsCount() const;
    void selectWorksheetByIndex(int32_t p_index);
    void selectWorksheetByName(const std::string& p_name);
    void RenameActiveWorksheet(const std::string& p_newName);
    // No sheet is active afterwards.
    void DeleteSheetByIndex(int32_t p_index);
    // Removes the first sheet while more than one remains: the last one is kept.
    void DeleteAllSheetsExceptFirst();
    // Ignoring case.
    bool SheetNameExists(const std::string& p_name) const;
    // p_name, else the first of p_name + "_1", "_2", ... that no sheet bears.
    std::string FindUniqueSheetName(const std::string& p_name) const;
    // Appends a copy of the first sheet of another workbook file, with the names that refer to
    // it, after the last sheet, under FindUniqueSheetName of its name; the copy becomes active.
    // Raises ETableurError when the file cannot be read.
    void ImportFirstSheetFromOtherFile(const std::string& p_filename);

    // ---- cells ----------------------------------------------------------------------------------
    // Writes p_value into the cell p_dest of the sheet p_spreadSheet (the active sheet, or sheet
    // 1 when none is, for an empty name). With "R+" or "C+" the field is resolved and the address
    // moves down or right while its cell holds a value. p_FontColor is a Windows colour
    // (0x00BBGGRR), set when p_setFontColor is true.
    void setValue(const std::string& p_dest, const std::string& p_value, uint32_t p_FontColor,
                  bool p_setFontColor, const std::string& p_fieldIncIfNonEmpty,
                  const std::string& p_spreadSheet);
    std::string getValue(const std::string& p_dest, const std::string& p_spreadSheet);
    // A defined name as an address: "=" + sheet + "!" + absolute address for type 0, column
    // letters and row for type 1; anything else unchanged.
    std::string FindCorrespondingField(const std::string& p_field);

    // The text of a cell of the active sheet (sheet 1 when none is), by address or defined name,
    // and writing it, for callers that report failures themselves: an address that names no
    // cell raises ECellAddressError instead of showing a message.
    std::string GetCellText(const std::string& p_address);
    void SetCellText(const std::string& p_address, const std::string& p_text);

    // Writes the workbook into p_folder (created when missing) as the workbook name + ".xlsx"
    // (".ods" for type 1 when the converter is installed), never replacing a file: "_1", "_2", ...
    // are appended. Then hands the file to the opener (the desktop's default program unless
    // SetOpener says otherwise). Returns the path written; raises ETableurError when it cannot
    // be written.
    std::string SaveAndShow(const std::string& p_folder);
    void SetOpener(std::function<void(const std::string&)> p_opener) { f_opener = std::move(p_opener); }

    std::string f_NomFichier;
    int32_t f_typeFichier = kTableurXlsx;
    std::unique_ptr<Workbook> f_document;
    Worksheet* f_ActiveSheet = nullptr;

private:
    void init(bool p_exportInOpenedFile, const std::string& p_workBookName);
    void initLibreOffice(bool p_exportInOpenedFile, const std::string& p_workBookName);
    // The workbook of f_NomFichier when it exists and can be read, else a new one.
    void OpenOrCreate();
    void SelectSheetForAccess(const std::string& p_spreadSheet);
    void setValueExcel(const std::string& p_address, const std::string& p_value, uint32_t p_FontColor,
                       bool p_setFontColor);
    void setValueLibreOffice(const std::string& p_address, const std::string& p_value, uint32_t p_FontColor,
                             bool p_setFontColor);
    std::string getValueExcel(const std::string& p_address);
    std::string getValueLibreOffice(const std::string& p_address);
    // The cell an address or a defined name gives, seen from the active sheet.
    std::pair<Worksheet*, CellPosition> ResolveCell(const std::string& p_address) const;
    // ResolveCell, then for type 1 the column and row read from the address on the active sheet.
    std::pair<Worksheet*, CellPosition> LocateCell(const std::string& p_address) const;
    // True, after "Error worksheet selection", when there is no workbook.
    bool NoWorkbook() const;
    Worksheet& SheetAt(int32_t p_index) const;

    std::string f_workBookName;
    std::function<void(const std::string&)> f_opener;
};

// ---- functions --------------------------------------------------------------------------------

// The address of the next cell down and/or to the right, upper-cased, keeping a "=Sheet!" prefix
// and "$" marks: =Sheet1!$B$3 gives =SHEET1!$B$4 for the next row. Raises ECellAddressError for
// an address without column letters or row number.
std::string ShiftCellReference(const std::string& p_address, bool p_nextRow, bool p_nextColumn);
// (column, row), both 0-based: B3 gives (1, 2).
std::pair<int32_t, int32_t> SplitCellReference(const std::string& p_address);
// "file:///" + the path with "/" for "\"; a path beginning with "file:///" (any case) keeps its one.
std::string FileNameToUrl(const std::string& p_path);
// Swaps the lowest and the third byte: blue-green-red order to red-green-blue order.
uint32_t ColorToOfficeRGB(uint32_t p_colour);
// The extension, lower-cased, is ".ods".
bool IsOdsFile(const std::string& p_fileName);

// The office suite's converter program, searched on PATH; empty when it is not installed.
std::string office_converter_program();

} // namespace tv
