// Reads .xlsx workbooks (spreadsheet templates, which come from outside): a zip archive of XML
// parts. What it keeps: cell values (shared and inline strings, numbers, booleans; formula cells
// keep their formula and their last value), defined names of one cell or range, column widths,
// row heights, merged ranges, and each cell's font (bold, italic, colour given as RGB) and solid
// fill colour. Everything else in the file is passed over.
//
// The file is checked before anything is allocated for it: the archive's directory against the
// file's size, each part's sizes against the file and against a budget of kMaxXlsxInflated bytes
// for all parts read; a worksheet holds at most kMaxXlsxCells cells. A file that breaks any of
// this, or is no readable workbook, raises EXlsxUnreadable.
#pragma once

#include "platform/exceptions.h"
#include "shell/spreadsheet/workbook.h"

#include <cstdint>
#include <limits>
#include <span>
#include <string>

namespace tv {

class EXlsxUnreadable : public Exception {
public:
    using Exception::Exception;
};

inline constexpr int64_t kMaxXlsxInflated = int64_t{64} << 20;
inline constexpr int64_t kMaxXlsxCells = 1000000;

// The first p_maxSheets worksheets (all by default) with their names and defined names.
Workbook read_xlsx(std::span<const uint8_t> p_bytes,
                   int32_t p_maxSheets = std::numeric_limits<int32_t>::max());
// The same from a file; a file that cannot be opened, or is larger than kMaxXlsxInflated, raises
// EXlsxUnreadable too.
Workbook read_xlsx_file(const std::string& p_path, int32_t p_maxSheets = std::numeric_limits<int32_t>::max());

} // namespace tv
