// Writes a workbook held in memory as an .xlsx file (through libxlsxwriter): the cells with their
// values, formulas, fonts and fills, column widths, row heights, merged ranges and defined names.
#pragma once

#include "platform/exceptions.h"
#include "shell/spreadsheet/workbook.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tv {

class EXlsxWriteError : public Exception {
public:
    using Exception::Exception;
};

// A sheet name as an .xlsx file allows it: the characters []:*?/\ become "_", a leading or
// trailing "'" is dropped, at most 31 characters (whole UTF-8 characters), "Sheet" for an empty
// name.
std::string legal_sheet_name(std::string_view p_name);

// The bytes of the .xlsx file. Sheet names are made legal and, where two would then be equal
// (ignoring case), distinct by a number; the defined names follow them. Texts that are not valid
// UTF-8 are read as Windows-1252; a number that is not finite leaves its cell empty. Raises
// EXlsxWriteError when the workbook cannot be written.
std::vector<uint8_t> xlsx_bytes(const Workbook& p_workbook);

// Writes the file atomically (a temporary file renamed over the target).
void write_xlsx_file(const Workbook& p_workbook, const std::string& p_path);

} // namespace tv
