/*
 * Exercises the spreadsheet layer from small address helpers up to whole files. The tests without
 * a fixture work in memory; those on TableurFiles save workbooks to a temporary folder and read
 * them back with the project's reader, with openpyxl or with both. Values go in through setValue,
 * which resolves a defined name or an address, can walk down from it and then writes the cell.
 * Messages and logs are caught by a recording notifier, which must be in place before the calls
 * that report. Sheet numbers passed to t_Tableur count from one, whereas f_document and cell
 * positions count from zero.
 */
#include "shell/spreadsheet/tableur.h"
#include "shell/spreadsheet/xlsx_reader.h"
#include "shell/spreadsheet/xlsx_writer.h"

#include "platform/stream.h"
#include "support/reader_check.h"
#include "support/recording_notifier.h"
#include "support/source_paths.h"
#include "support/temp_dir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <xlsxwriter.h>

#include <filesystem>
#include <limits>
#include <string>
#include <vector>

namespace tv {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// A template as a spreadsheet program would save it: a bold red label in A1 over a merged A1:C1,
// a value in B3 named "Luff", a formula with its value, a sized column and row, a second sheet.
std::string write_template(const std::string& p_path) {
    lxw_workbook* workbook = workbook_new(p_path.c_str());
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, "Sail data");
    lxw_worksheet* second = workbook_add_worksheet(workbook, "Notes");
    lxw_format* label = workbook_add_format(workbook);
    format_set_bold(label);
    format_set_font_color(label, 0xFF0000);
    lxw_format* filled = workbook_add_format(workbook);
    format_set_italic(filled);
    format_set_pattern(filled, LXW_PATTERN_SOLID);
    format_set_bg_color(filled, 0x00FF00);
    // Merging puts the label in A1 and formatted blanks in B1 and C1.
    worksheet_merge_range(sheet, 0, 0, 0, 2, "Measurements", label);
    worksheet_write_string(sheet, 2, 0, "Luff", nullptr);
    worksheet_write_number(sheet, 2, 1, 12.5, filled);
    // libxlsxwriter does not calculate, so the result is given by hand: 12.5 * 2 = 25.
    worksheet_write_formula_num(sheet, 3, 1, "=B3*2", nullptr, 25);
    worksheet_set_column(sheet, 0, 0, 30, nullptr);
    worksheet_set_row(sheet, 2, 40, nullptr);
    worksheet_write_string(second, 0, 0, "second sheet", nullptr);
    // The quotes are required because the sheet name contains a blank.
    workbook_define_name(workbook, "Luff", "='Sail data'!$B$3");
    EXPECT_EQ(workbook_close(workbook), LXW_NO_ERROR);
    return p_path;
}

TEST(SpreadsheetFunctions, AddressesUrlsColoursAndExtensions) {
    struct ShiftRow {
        const char* address;
        bool row;
        bool column;
        const char* shifted;
    };
    // The flags choose whether the row, the column or both move on by one. Columns carry like
    // digits, Z to AA and ZZ to AAA; sheet prefix and dollar signs are kept, and letters come back
    // as capitals.
    for (const ShiftRow& c :
         {ShiftRow{"Z9", false, true, "AA9"}, ShiftRow{"AZ9", false, true, "BA9"},
          ShiftRow{"B3", true, false, "B4"}, ShiftRow{"b3", false, true, "C3"},
          ShiftRow{"=Sheet1!$B$3", true, false, "=SHEET1!$B$4"}, ShiftRow{"$ZZ$1", true, true, "$AAA$2"}})
        EXPECT_EQ(ShiftCellReference(c.address, c.row, c.column), c.shifted) << c.address;
    // Luff has no row number and 12 has no column letters, so neither can be shifted.
    EXPECT_THROW(ShiftCellReference("Luff", true, false), ECellAddressError);
    EXPECT_THROW(ShiftCellReference("12", true, false), ECellAddressError);

    // The pair holds the column first, then the row, both from zero: AA is 26 and row 10 is 9.
    EXPECT_EQ(SplitCellReference("B3"), std::make_pair(1, 2));
    EXPECT_EQ(SplitCellReference("$AA$10"), std::make_pair(26, 9));

    EXPECT_EQ(FileNameToUrl("C:\\exports\\a.ods"), "file:///C:/exports/a.ods");
    // A name that is already a URL comes back unchanged, even with its scheme in capitals.
    EXPECT_EQ(FileNameToUrl("FILE:///x"), "FILE:///x");

    // The lowest and the third byte trade places, so 12 34 56 becomes 56 34 12.
    EXPECT_EQ(ColorToOfficeRGB(0x000000FFu), 0x00FF0000u);
    EXPECT_EQ(ColorToOfficeRGB(0x00123456u), 0x00563412u);

    EXPECT_TRUE(IsOdsFile("Template.ODS"));
    EXPECT_FALSE(IsOdsFile("template.xlsx"));
    EXPECT_FALSE(IsOdsFile("ods"));
}

TEST(Tableur, SheetsAreCountedSelectedRenamedAndDeleted) {
    t_Tableur tableur("", "Export", false, kTableurXlsx);
    ASSERT_EQ(tableur.GetSheetsCount(), 1);
    tableur.selectWorksheetByIndex(1);
    tableur.RenameActiveWorksheet("Summary");
    // Sheet names are compared without regard to case, so this one blocks Summary_1 and the search
    // below goes on to Summary_2.
    tableur.f_document->AddSheet("summary_1");
    EXPECT_TRUE(tableur.SheetNameExists("SUMMARY"));
    EXPECT_EQ(tableur.FindUniqueSheetName("Summary"), "Summary_2");
    EXPECT_EQ(tableur.FindUniqueSheetName("Other"), "Other");

    tableur.f_document->AddSheet("Third");
    // Of Summary, summary_1 and Third, the last is the one kept here. Summary was selected, so
    // f_ActiveSheet has to be cleared or it would point at a deleted sheet.
    tableur.DeleteAllSheetsExceptFirst();
    ASSERT_EQ(tableur.GetSheetsCount(), 1);
    EXPECT_EQ(tableur.f_document->GetSheet(0)->GetName(), "Third");
    EXPECT_EQ(tableur.f_ActiveSheet, nullptr);

    tableur.f_document->AddSheet("Fourth");
    tableur.selectWorksheetByName("fourth");
    // Number 1 is Third. The selection is cleared although the selected sheet, Fourth, survives,
    // so a caller has to select again after a deletion.
    tableur.DeleteSheetByIndex(1);
    EXPECT_EQ(tableur.f_ActiveSheet, nullptr);
    EXPECT_EQ(tableur.f_document->GetSheet(0)->GetName(), "Fourth");
    // The only sheet left cannot be deleted, and a number past the end or the name of a deleted
    // sheet is refused.
    EXPECT_THROW(tableur.DeleteSheetByIndex(1), ETableurError);
    EXPECT_THROW(tableur.selectWorksheetByIndex(2), ETableurError);
    EXPECT_THROW(tableur.selectWorksheetByName("Third"), ETableurError);
}

TEST(Tableur, AnUnknownTypeHasNoWorkbook) {
    test::RecordingNotifier notifier;
    ScopedNotifier use(notifier);
    // Type 2 is neither of the two known kinds, so f_document stays null. Counting, writing and
    // reading have to cope with that: they give 0, a message or an empty text and do not throw.
    t_Tableur tableur("", "", false, 2);
    EXPECT_EQ(tableur.f_document, nullptr);
    EXPECT_EQ(tableur.GetSheetsCount(), 0);
    tableur.setValue("A1", "x", 0, false, "", "");
    EXPECT_EQ(tableur.getValue("A1", ""), "");
    EXPECT_THAT(notifier.messages,
                ElementsAre("err", "Error worksheet selection", "err : unknown document type ",
                            "err : unknown document type "));
}

TEST(Tableur, RowIncrementWalksPastFilledCellsBelowANamedCell) {
    for (int32_t type : {kTableurXlsx, kTableurOds}) {
        t_Tableur tableur("", "", false, type);
        Worksheet& sheet = *tableur.f_document->GetSheet(0);
        tableur.f_document->Names().push_back({"Luff", &sheet, {{2, 1}, {2, 1}}, false});
        for (int32_t row : {2, 3, 4})
            sheet.SetText({row, 1}, "filled");
        // The name is found whatever its case and leads to B3. B3, B4 and B5 are filled, so the
        // walk goes three rows down and writes B6, which is row 5 from zero. The colour has red in
        // its low byte and is stored as 0xFF0000.
        tableur.setValue("luff", "12.5", 0x000000FF, true, "r+", "");
        const Cell* written = sheet.FindCell({5, 1});
        ASSERT_NE(written, nullptr) << type;
        EXPECT_EQ(written->kind, Cell::Kind::Number);
        EXPECT_EQ(written->number, 12.5);
        EXPECT_EQ(written->style.fontColour, 0xFF0000u);
        EXPECT_EQ(tableur.getValue("B6", ""), "12.5");
        // One kind answers with an absolute address including the sheet, the other with the plain
        // cell. B9 is no defined name and comes back as it is.
        EXPECT_EQ(tableur.FindCorrespondingField("Luff"), type == kTableurXlsx ? "=Sheet1!$B$3" : "B3");
        EXPECT_EQ(tableur.FindCorrespondingField("B9"), "B9");
    }
}

TEST(Tableur, CellsThatDoNotExistAreReportedAndNothingIsWritten) {
    test::RecordingNotifier notifier;
    ScopedNotifier use(notifier);
    t_Tableur tableur("", "", false, kTableurXlsx);
    // Neither a name Nowhere nor a sheet Other exists. Both calls report instead of throwing, and
    // the empty cell list below shows that the failed write created no cell.
    tableur.setValue("Nowhere", "x", 0, false, "", "");
    EXPECT_EQ(tableur.getValue("=Other!A1", ""), "");
    EXPECT_THAT(notifier.messages, ElementsAre("setValueExcel Error: field \"Nowhere\" not found.",
                                               "Error: field \"=Other!A1\" not found."));
    EXPECT_TRUE(tableur.f_document->GetSheet(0)->GetCells().empty());

    // The other kind falls back to the column and row read from the address.
    t_Tableur ods("", "", false, kTableurOds);
    // C_2 is no proper address, but its letter and digit still give column C and row 2.
    ods.setValue("C_2", "v", 0, false, "", "");
    EXPECT_EQ(ods.getValue("C2", ""), "v");
}

TEST(Tableur, AStepThatCannotBeTakenEndsTheWalkAndIsLogged) {
    test::RecordingNotifier notifier;
    ScopedNotifier use(notifier);
    t_Tableur tableur("", "", false, kTableurXlsx);
    // R+ asks for a walk, yet Nowhere has no row number to raise. The failed step is logged once
    // and ends the walk; the write then fails by itself and gives the message.
    tableur.setValue("Nowhere", "x", 0, false, "R+", "");
    ASSERT_EQ(notifier.logs.size(), 1u);
    EXPECT_THAT(notifier.logs[0], HasSubstr("Nowhere"));
    EXPECT_THAT(notifier.messages, ElementsAre("setValueExcel Error: field \"Nowhere\" not found."));
}

TEST(Tableur, WrittenTextsNeverBecomeFormulas) {
    Worksheet sheet("S");
    struct TextCase {
        const char* text;
        Cell::Kind kind;
    };
    // A text becomes a number only if all of it is a number with a dot as decimal sign. The C
    // function strtod would skip the blank in " 3" and accept "inf", so it could not decide this
    // alone. The same cell is reused, so each call must also replace the kind left by the one
    // before.
    for (const TextCase& c : {TextCase{"=1+1", Cell::Kind::Text}, TextCase{"-1.5e3", Cell::Kind::Number},
                              TextCase{"12,5", Cell::Kind::Text}, TextCase{"1.", Cell::Kind::Number},
                              TextCase{" 3", Cell::Kind::Text}, TextCase{"inf", Cell::Kind::Text},
                              TextCase{"", Cell::Kind::Text}}) {
        sheet.SetText({0, 0}, c.text);
        EXPECT_EQ(sheet.FindCell({0, 0})->kind, c.kind) << c.text;
        EXPECT_TRUE(sheet.FindCell({0, 0})->formula.empty());
    }
}

class TableurFiles : public test::TempDirTest {
protected:
    // The workbook written under p_name, then opened by openpyxl: its report of sheets and cells.
    test::ReaderReport WrittenAndOpened(const Workbook& p_workbook, const std::string& p_name) {
        // The project's writer makes the file and an independent reader opens it, so a mistake
        // that the project's own reader shares would still show. Callers look at missing first and
        // skip, then at ok.
        const std::string path = temp.file(p_name);
        write_xlsx_file(p_workbook, path);
        return test::run_reader_script(std::string(TV_SPREADSHEET_TEST_READERS) + "/xlsx_cells.py", {path});
    }
};

TEST_F(TableurFiles, ATemplateSheetKeepsItsLayoutThroughImportWritingAndReading) {
    const std::string path = write_template(temp.file("template.xlsx"));
    t_Tableur tableur("", "Export", false, kTableurXlsx);
    // The first sheet takes the name of the template's sheet, so the import is forced to find a
    // free one.
    tableur.f_document->GetSheet(0)->SetName("Sail data");
    tableur.ImportFirstSheetFromOtherFile(path);
    ASSERT_EQ(tableur.GetSheetsCount(), 2);
    EXPECT_EQ(tableur.f_ActiveSheet->GetName(), "Sail data_1");
    EXPECT_EQ(tableur.FindCorrespondingField("Luff"), "='Sail data_1'!$B$3");
    // This overwrites the 12.5 in B3 through the resolved address. Only the content may change:
    // the italic style and the fill are checked further down.
    tableur.setValue(tableur.FindCorrespondingField("Luff"), "=1+1", 0, false, "", "");

    std::vector<std::string> opened;
    tableur.SetOpener([&](const std::string& p) { opened.push_back(p); });
    const std::string written = tableur.SaveAndShow(temp.file("exports"));
    EXPECT_EQ(written, temp.file("exports") + "/Export.xlsx");
    EXPECT_THAT(opened, ElementsAre(written));

    const Workbook back = read_xlsx_file(written);
    ASSERT_EQ(back.GetSheetCount(), 2);
    const Worksheet& sheet = *back.GetSheet(1);
    EXPECT_EQ(sheet.GetName(), "Sail data_1");
    const Cell* label = sheet.FindCell({0, 0});
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, "Measurements");
    EXPECT_TRUE(label->style.bold);
    EXPECT_EQ(label->style.fontColour, 0xFF0000u);
    EXPECT_THAT(sheet.Merges(), ElementsAre(CellRange{{0, 0}, {0, 2}}));
    const Cell* luff = sheet.FindCell({2, 1});
    ASSERT_NE(luff, nullptr);
    EXPECT_EQ(luff->kind, Cell::Kind::Text);
    EXPECT_EQ(luff->text, "=1+1");
    EXPECT_TRUE(luff->formula.empty());
    EXPECT_TRUE(luff->style.italic);
    EXPECT_EQ(luff->style.fillColour, 0x00FF00u);
    const Cell* formula = sheet.FindCell({3, 1});
    ASSERT_NE(formula, nullptr);
    // Formulas are held without the equals sign. The result is still 25 although B3 now holds a
    // text, because nothing is recalculated.
    EXPECT_EQ(formula->formula, "B3*2");
    EXPECT_EQ(formula->number, 25);
    EXPECT_EQ(sheet.ColumnWidths(), read_xlsx_file(path).GetSheet(0)->ColumnWidths());
    ASSERT_EQ(sheet.ColumnWidths().size(), 1u);
    // The width was set to 30 characters, and libxlsxwriter stores it with the cell's padding: 30
    // + 5/7, about 30.71.
    EXPECT_NEAR(sheet.ColumnWidths()[0].width, 30.71, 0.01);
    EXPECT_EQ(sheet.RowHeights().at(2), 40);
    const DefinedName* name = back.FindName("LUFF", &sheet);
    ASSERT_NE(name, nullptr);
    // The name has to point at the sheet object of the workbook just read, not merely carry the
    // right range.
    EXPECT_EQ(name->sheet, &sheet);
    EXPECT_EQ(name->range, (CellRange{{2, 1}, {2, 1}}));

    // The same template imported again: its name is local to the new sheet.
    t_Tableur again(written, "Export", false, kTableurXlsx);
    again.ImportFirstSheetFromOtherFile(path);
    EXPECT_EQ(again.f_ActiveSheet->GetName(), "Sail data_2");
    EXPECT_EQ(again.FindCorrespondingField("Luff"), "='Sail data_2'!$B$3");
    // The first sheet has no Luff of its own, so the name resolves to the one from the first
    // import, and the name local to Sail data_2 is not used.
    again.selectWorksheetByIndex(1);
    EXPECT_EQ(again.FindCorrespondingField("Luff"), "='Sail data_1'!$B$3");
}

// Texts in the files' other encoding and numbers that are not finite do not spoil a workbook:
// another reader opens it with every text, the numbers left out.
TEST_F(TableurFiles, ForeignTextsAndNonFiniteNumbersKeepTheWorkbookValid) {
    Workbook workbook;
    // A lone byte E9 is not valid UTF-8; it is converted to C3 A9, in sheet names as well as in
    // texts.
    Worksheet& sheet = workbook.AddSheet("Voile \xe9t\xe9");
    sheet.GetCell({0, 0}) = Cell{Cell::Kind::Text, 0, "Grand-voile \xe9t\xe9", false, "", {}};
    sheet.GetCell({0, 1}) =
        Cell{Cell::Kind::Number, std::numeric_limits<double>::quiet_NaN(), "", false, "", {}};
    sheet.GetCell({1, 1}) =
        Cell{Cell::Kind::Number, std::numeric_limits<double>::infinity(), "", false, "", {}};
    // This text is valid UTF-8 already and must not be converted a second time.
    sheet.GetCell({2, 0}) = Cell{Cell::Kind::Text, 0, "Foc \xc3\xa9t\xc3\xa9", false, "", {}};
    sheet.GetCell({2, 1}) = Cell{Cell::Kind::Number, 1.5, "", false, "", {}};
    workbook.AddSheet("Notes").SetText({0, 0}, "later");
    const test::ReaderReport r = WrittenAndOpened(workbook, "foreign.xlsx");
    if (r.missing)
        GTEST_SKIP() << "the workbook is opened with openpyxl: " << r.text;
    ASSERT_TRUE(r.ok) << r.text;
    // B1 and B2, the two numbers that are not finite, have no line here, while 1.5 in B3 and the
    // sheet after it are intact.
    EXPECT_THAT(test::report_lines(r.text),
                ElementsAre("sheet Voile \xc3\xa9t\xc3\xa9", "A1\t'Grand-voile \xc3\xa9t\xc3\xa9'",
                            "A3\t'Foc \xc3\xa9t\xc3\xa9'", "B3\t1.5", "sheet Notes", "A1\t'later'"));
}

// Characters XML forbids (controls other than tab, line feed and carriage return, U+FFFE and
// U+FFFF) in texts, formulas and names become U+FFFD: the workbook stays readable with every
// other text as it was.
TEST_F(TableurFiles, CharactersXmlForbidsKeepTheWorkbookValid) {
    Workbook workbook;
    Worksheet& sheet = workbook.AddSheet("Sail\x01");
    // The literal is split because a hex escape takes in every hex digit that follows, so \x01 and
    // b would merge into one character. The zero byte is added as a std::string, since a C string
    // would end at it.
    sheet.SetText({0, 0}, std::string("a\x01") + "b\x1F\x0B" + std::string(1, '\0') + "c");
    // EF BF BE and EF BF BF are U+FFFE and U+FFFF in UTF-8; the breaks keep the letters e and f
    // out of the escapes.
    sheet.SetText({1, 0}, "d\xEF\xBF\xBE"
                          "e\xEF\xBF\xBF"
                          "f");
    sheet.SetText({2, 0}, "tab\tline\nend");
    sheet.GetCell({3, 0}) = Cell{Cell::Kind::Text, 0, "x\x02", false, "\"y\x03\"", {}};
    sheet.SetText({4, 0}, "later");
    const test::ReaderReport r = WrittenAndOpened(workbook, "controls.xlsx");
    if (r.missing)
        GTEST_SKIP() << "the workbook is opened with openpyxl: " << r.text;
    ASSERT_TRUE(r.ok) << r.text;
    const std::string replaced = "\xEF\xBF\xBD";
    // Each forbidden character gives one replacement, so the three after b give three. The report
    // shows tab and line feed as escapes and, for A4, the formula in place of its stored result.
    EXPECT_THAT(test::report_lines(r.text),
                ElementsAre("sheet Sail" + replaced,
                            "A1\t'a" + replaced + "b" + replaced + replaced + replaced + "c'",
                            "A2\t'd" + replaced + "e" + replaced + "f'", "A3\t'tab\\tline\\nend'",
                            "A4\t'=\"y" + replaced + "\"'", "A5\t'later'"));
}

// A text longer than a cell holds keeps the 32 767 characters spreadsheet programs count (UTF-16
// code units), cut between whole characters; the workbook stays readable.
TEST_F(TableurFiles, ALongTextKeepsWhatACellHoldsInWholeCharacters) {
    // Repeats a character of several bytes, which the std::string constructor taking a count and a
    // char cannot do.
    const auto repeated = [](const std::string& p_character, size_t p_count) {
        std::string text;
        for (size_t i = 0; i < p_count; ++i)
            text += p_character;
        return text;
    };
    const std::string cjk = "\xE5\xB8\x86";       // U+5E06, one unit, three bytes
    const std::string emoji = "\xF0\x9F\x98\x80"; // U+1F600, two units, four bytes
    struct LongText {
        std::string text;
        std::string kept;
    };
    // The limit counts units, not bytes: 32767 of the first character take 98301 bytes. An emoji
    // takes two units, so 16383 of them use 32766 and the unit left over cannot hold another.
    // Further down, 32765 + 2 fits exactly, while 32766 + 2 would be 32768, so that emoji is
    // dropped whole.
    const LongText texts[] = {
        {repeated(cjk, 40000), repeated(cjk, 32767)},
        {repeated(emoji, 20000), repeated(emoji, 16383)},
        // The last character fills the cell exactly, or would need one unit more than is left.
        {std::string(32765, 'a') + emoji + "b", std::string(32765, 'a') + emoji},
        {std::string(32766, 'a') + emoji, std::string(32766, 'a')},
        {std::string(32767, 'a'), std::string(32767, 'a')},
    };
    Workbook workbook;
    Worksheet& sheet = workbook.AddSheet("Long");
    for (int32_t row = 0; row < static_cast<int32_t>(std::size(texts)); ++row)
        sheet.SetText({row, 0}, texts[row].text);
    // The value a template's formula gave is cut as well.
    sheet.GetCell({0, 1}) = Cell{Cell::Kind::Text, 0, texts[1].text, false, "\"x\"", {}};
    const test::ReaderReport r = WrittenAndOpened(workbook, "long.xlsx");

    // The project's own reader is checked before the skip below, so the cut is tested even where
    // openpyxl is missing.
    const Workbook back = read_xlsx_file(temp.file("long.xlsx"));
    for (int32_t row = 0; row < static_cast<int32_t>(std::size(texts)); ++row) {
        const Cell* cell = back.GetSheet(0)->FindCell({row, 0});
        ASSERT_NE(cell, nullptr) << row;
        // Comparing inside EXPECT_TRUE and printing sizes keeps a failure from filling the log
        // with tens of thousands of characters.
        EXPECT_TRUE(cell->text == texts[row].kept) << "row " << row << ": " << cell->text.size() << " bytes";
    }
    const Cell* formula = back.GetSheet(0)->FindCell({0, 1});
    ASSERT_NE(formula, nullptr);
    EXPECT_TRUE(formula->text == texts[1].kept) << formula->text.size() << " bytes";

    if (r.missing)
        GTEST_SKIP() << "the workbook is opened with openpyxl: " << r.text;
    ASSERT_TRUE(r.ok) << r.text;
    std::vector<std::string> expected = {"sheet Long"};
    for (size_t row = 0; row < std::size(texts); ++row) {
        expected.push_back("A" + std::to_string(row + 1) + "\t'" + texts[row].kept + "'");
        // The report goes row by row, so B1 follows A1, and it shows the formula instead of its
        // result.
        if (row == 0)
            expected.push_back("B1\t'=\"x\"'");
    }
    const std::vector<std::string> lines = test::report_lines(r.text);
    // The loop indexes both lists, so a difference in length has to end the test here.
    ASSERT_EQ(lines.size(), expected.size());
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_TRUE(lines[i] == expected[i])
            << "line " << i << ": " << lines[i].size() << " bytes, " << expected[i].size() << " expected";
}

TEST_F(TableurFiles, AWrittenWorkbookNeverReplacesAFile) {
    t_Tableur tableur("", "Boat_export", false, kTableurXlsx);
    tableur.SetOpener({});
    // The name is taken by four bytes of other content, so the first save goes to _1. The second
    // save from the same object goes to _2, leaving its own earlier file alone too.
    write_file_atomically(temp.file("Boat_export.xlsx"), "keep", 4);
    EXPECT_EQ(tableur.SaveAndShow(temp.path()), temp.file("Boat_export_1.xlsx"));
    EXPECT_EQ(tableur.SaveAndShow(temp.path()), temp.file("Boat_export_2.xlsx"));
    EXPECT_EQ(read_file_bytes(temp.file("Boat_export.xlsx")).size(), 4u);
}

TEST_F(TableurFiles, AnUnreadableWorkbookIsAClearError) {
    write_file_atomically(temp.file("bad.xlsx"), "not a workbook", 14);
    t_Tableur tableur("", "", false, kTableurXlsx);
    // A damaged and a missing file both make the import throw, and the workbook keeps its one
    // sheet.
    EXPECT_THROW(tableur.ImportFirstSheetFromOtherFile(temp.file("bad.xlsx")), ETableurError);
    EXPECT_THROW(tableur.ImportFirstSheetFromOtherFile(temp.file("missing.xlsx")), ETableurError);
    EXPECT_EQ(tableur.GetSheetsCount(), 1);

    test::RecordingNotifier notifier;
    ScopedNotifier use(notifier);
    // For the same damaged file the constructor does not throw: it gives one message and leaves a
    // workbook with a single sheet.
    t_Tableur opened(temp.file("bad.xlsx"), "", false, kTableurXlsx);
    EXPECT_EQ(opened.GetSheetsCount(), 1);
    ASSERT_EQ(notifier.messages.size(), 1u);
    EXPECT_THAT(notifier.messages[0], ::testing::StartsWith("Error! The workbook "));
}

TEST_F(TableurFiles, OdsFilesGoThroughTheOfficeSuite) {
    // Both the save and the import of an .ods file need the external converter, so the test is
    // skipped without it.
    if (office_converter_program().empty())
        GTEST_SKIP() << "soffice is not installed";
    const std::string path = write_template(temp.file("template.xlsx"));
    t_Tableur tableur(path, "Export", false, kTableurOds);
    tableur.SetOpener({});
    const std::string written = tableur.SaveAndShow(temp.file("out"));
    EXPECT_TRUE(IsOdsFile(written));
    t_Tableur back("", "", false, kTableurOds);
    back.ImportFirstSheetFromOtherFile(written);
    // The value has now been out to .ods and back, and it is looked up on a sheet chosen by name.
    EXPECT_EQ(back.getValue("B3", "Sail data"), "12.5");
}

} // namespace
} // namespace tv
