// Spreadsheet templates (.xlsx files from outside): the zip archive, its XML parts and the
// workbook they describe, read whole and written again.
#include "fuzz_support.h"

#include "platform/exceptions.h"
#include "shell/spreadsheet/xlsx_reader.h"
#include "shell/spreadsheet/xlsx_writer.h"

namespace {

tv::fuzz::Bytes template_seed() {
    tv::Workbook workbook;
    tv::Worksheet& sheet = workbook.AddSheet("Sail data");
    sheet.SetText({0, 0}, "Luff");
    sheet.SetText({0, 1}, "12.5");
    sheet.GetCell({0, 0}).style.bold = true;
    sheet.GetCell({0, 0}).style.fontColour = 0xFF0000;
    sheet.GetCell({1, 1}).style.fillColour = 0x00FF00;
    sheet.GetCell({2, 1}).formula = "B1*2";
    sheet.GetCell({2, 1}).kind = tv::Cell::Kind::Number;
    sheet.GetCell({2, 1}).number = 25;
    sheet.ColumnWidths().push_back({0, 2, 20});
    sheet.RowHeights()[1] = 30;
    sheet.Merges().push_back({{3, 0}, {3, 2}});
    workbook.AddSheet("Notes").SetText({0, 0}, "text");
    workbook.Names().push_back({"Luff", &sheet, {{0, 1}, {0, 1}}, false});
    return tv::xlsx_bytes(workbook);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    tv::fuzz::set_up(argc, argv, {template_seed(), tv::fuzz::bytes_of("PK\x05\x06")});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        const tv::Workbook workbook = tv::read_xlsx({data, size});
        // What was read can be written: the export writes imported template sheets again.
        (void)tv::xlsx_bytes(workbook);
    } catch (const tv::Exception&) {
    }
    return 0;
}
