/*
 * Checks read_xlsx on workbooks put together in memory, so that the tests control both the zip
 * container and the XML inside it. hand_parts names the four parts of a small workbook, hand_zip
 * packs them, and the bytes go straight into read_xlsx. The first test reads the intact workbook
 * back; the second damages the parts or the archive in different ways and expects EXlsxUnreadable.
 * The parts refer to each other by path, relationship id and string index, so a change to one
 * constant can need a matching change in another.
 */
#include "shell/spreadsheet/xlsx_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tv {
namespace {

// The content is written as it stands whatever the method says, so a method other than 0 changes
// only the headers. A negative claimedSize stands for the real length; 0 or more replaces the
// uncompressed size alone, while the compressed size stays true.
struct HandZipEntry {
    std::string name;
    std::string content;
    // What the directory claims, when it should lie.
    int64_t claimedSize = -1;
    uint16_t method = 0;
};

// Zip numbers are little-endian, so the low byte goes first. The casts drop the bits above the
// sixteenth: 0x12345 is written as 45 23.
void put16(std::vector<uint8_t>& p_out, uint32_t p_value) {
    p_out.push_back(static_cast<uint8_t>(p_value));
    p_out.push_back(static_cast<uint8_t>(p_value >> 8));
}

void put32(std::vector<uint8_t>& p_out, uint32_t p_value) {
    put16(p_out, p_value & 0xFFFF);
    put16(p_out, p_value >> 16);
}

// A zip archive of stored entries, laid out byte by byte; p_claimedCount overrides the entry count
// of the end record.
std::vector<uint8_t> hand_zip(const std::vector<HandZipEntry>& p_entries, int32_t p_claimedCount = -1) {
    std::vector<uint8_t> out;
    std::vector<uint8_t> directory;
    for (const HandZipEntry& e : p_entries) {
        // Taken before the local header is appended, since the directory must point at the
        // header's first byte. The second entry of hand_parts starts at 30 + 15 + the length of
        // kHandWorkbook: fixed header, name, content.
        const uint32_t offset = static_cast<uint32_t>(out.size());
        const uint32_t size = e.claimedSize >= 0 ? static_cast<uint32_t>(e.claimedSize)
                                                 : static_cast<uint32_t>(e.content.size());
        put32(out, 0x04034b50);
        put16(out, 20);
        put16(out, 0);
        put16(out, e.method);
        put32(out, 0);
        // The checksum stays 0 here and in the directory, so the test that expects success depends
        // on the reader accepting that.
        put32(out, 0);
        put32(out, static_cast<uint32_t>(e.content.size()));
        put32(out, size);
        put16(out, static_cast<uint32_t>(e.name.size()));
        put16(out, 0);
        out.insert(out.end(), e.name.begin(), e.name.end());
        out.insert(out.end(), e.content.begin(), e.content.end());

        put32(directory, 0x02014b50);
        put16(directory, 20);
        put16(directory, 20);
        put16(directory, 0);
        put16(directory, e.method);
        put32(directory, 0);
        put32(directory, 0);
        put32(directory, static_cast<uint32_t>(e.content.size()));
        put32(directory, size);
        put16(directory, static_cast<uint32_t>(e.name.size()));
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0);
        put32(directory, 0);
        put32(directory, offset);
        directory.insert(directory.end(), e.name.begin(), e.name.end());
    }
    // With the single entry a.txt holding one byte this is 30 + 5 + 1 = 36, and the directory that
    // follows takes 46 + 5 = 51 bytes.
    const uint32_t directory_offset = static_cast<uint32_t>(out.size());
    out.insert(out.end(), directory.begin(), directory.end());
    const uint32_t count =
        p_claimedCount >= 0 ? static_cast<uint32_t>(p_claimedCount) : static_cast<uint32_t>(p_entries.size());
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, count);
    put16(out, count);
    put32(out, static_cast<uint32_t>(directory.size()));
    put32(out, directory_offset);
    put16(out, 0);
    return out;
}

const char* const kHandWorkbook =
    R"(<x:workbook xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main"
 xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">
<x:sheets><x:sheet name="Data" sheetId="1" r:id="rId1"/></x:sheets>
<x:definedNames><x:definedName name="Head">Data!$A$1</x:definedName>
<x:definedName name="_xlnm.Print_Area" localSheetId="0">Data!$A$1:$C$3</x:definedName>
<x:definedName name="Constant">42</x:definedName></x:definedNames></x:workbook>)";

// The worksheet's target starts at the package root and has a .. step that must fold to
// xl/worksheets/one.xml, while strings.xml is relative to the workbook's folder and means
// xl/strings.xml.
const char* const kHandRels =
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet"
 Target="/xl/worksheets/../worksheets/one.xml"/>
<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings"
 Target="strings.xml"/></Relationships>)";

// Item 1 is split into runs that join to "rich"; the phonetic text in rPh must stay out of it. An
// index off by one would give "plain".
const char* const kHandStrings =
    R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><si><t>plain</t></si>
<si><r><t>ri</t></r><r><t>ch</t></r><rPh><t>hint</t></rPh></si></sst>)";

// The order matters to the damage test, which reaches the worksheet as index 3 and drops it with
// pop_back.
std::vector<HandZipEntry> hand_parts(const std::string& p_sheet) {
    return {{"xl/workbook.xml", kHandWorkbook},
            {"xl/_rels/workbook.xml.rels", kHandRels},
            {"xl/strings.xml", kHandStrings},
            {"xl/worksheets/one.xml", p_sheet}};
}

// A cell without r takes the next column and a row without r the next row: the inline string lands
// in B1, the boolean in C1, and the second row is row 2.
const char* const kHandSheet =
    R"(<x:worksheet xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><x:sheetData>
<x:row r="1"><x:c r="A1" t="s"><x:v>1</x:v></x:c><x:c t="inlineStr"><x:is><x:t>inline</x:t></x:is></x:c>
<x:c t="b"><x:v>1</x:v></x:c></x:row>
<x:row><x:c r="B2" t="str"><x:f>A1&amp;"!"</x:f><x:v>rich!</x:v></x:c><x:c r="C2"><x:v>-2.5</x:v></x:c></x:row>
</x:sheetData></x:worksheet>)";

TEST(XlsxReader, ReadsAHandMadeWorkbookWithPrefixesAndEveryValueKind) {
    const Workbook workbook = read_xlsx(hand_zip(hand_parts(kHandSheet)));
    ASSERT_EQ(workbook.GetSheetCount(), 1);
    const Worksheet& sheet = *workbook.GetSheet(0);
    EXPECT_EQ(sheet.GetName(), "Data");
    // Positions are row, then column, both from 0, so {0, 0} is A1 and {1, 2} is C2.
    EXPECT_EQ(sheet.GetText({0, 0}), "rich");
    EXPECT_EQ(sheet.GetText({0, 1}), "inline");
    EXPECT_EQ(sheet.GetText({0, 2}), "TRUE");
    EXPECT_EQ(sheet.GetText({1, 1}), "rich!");
    EXPECT_EQ(sheet.FindCell({1, 1})->formula, "A1&\"!\"");
    EXPECT_EQ(sheet.FindCell({1, 2})->number, -2.5);
    // Only the name of a cell comes over: not the print area nor a constant.
    ASSERT_EQ(workbook.Names().size(), 1u);
    EXPECT_EQ(workbook.Names()[0].name, "Head");
}

TEST(XlsxReader, DamagedFilesAreErrorsBeforeAnythingLargeIsMade) {
    // The cut short case takes the first half of these bytes. The end record sits at the back, so
    // that half has none.
    const std::vector<uint8_t> good = hand_zip(hand_parts(kHandSheet));
    struct Damage {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<HandZipEntry> huge = hand_parts(kHandSheet);
    huge[3].claimedSize = int64_t{1} << 31;
    // Method 8 means deflate, where the two sizes may differ, so the rule for stored parts is not
    // what this case tests.
    huge[3].method = 8;
    std::vector<HandZipEntry> lying = hand_parts(kHandSheet);
    lying[3].claimedSize = 5;
    std::vector<HandZipEntry> no_sheet = hand_parts(kHandSheet);
    no_sheet.pop_back();
    // The table holds two strings, so index 7 is past its end.
    std::vector<HandZipEntry> bad_string = hand_parts(R"(<worksheet><sheetData><row r="1">
<c r="A1" t="s"><v>7</v></c></row></sheetData></worksheet>)");
    // Worksheets of this format end at row 1048576; this is one more.
    std::vector<HandZipEntry> bad_row = hand_parts(R"(<worksheet><sheetData><row r="1048577">
<c><v>1</v></c></row></sheetData></worksheet>)");
    std::vector<HandZipEntry> not_xml = hand_parts("<worksheet><sheetData>");
    for (const Damage& d : {
             Damage{"empty", {}},
             Damage{"no zip", std::vector<uint8_t>(100, 'x')},
             Damage{"cut short",
                    std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(good.size() / 2))},
             Damage{"more entries than the directory holds", hand_zip(hand_parts(kHandSheet), 60000)},
             Damage{"a part larger than the budget", hand_zip(huge)},
             Damage{"a stored part whose sizes differ", hand_zip(lying)},
             Damage{"a missing worksheet part", hand_zip(no_sheet)},
             Damage{"no workbook part", hand_zip({{"a.txt", "a"}})},
             Damage{"a shared string that does not exist", hand_zip(bad_string)},
             Damage{"a row below the worksheet", hand_zip(bad_row)},
             Damage{"a part that is no XML", hand_zip(not_xml)},
         })
        EXPECT_THROW(read_xlsx(d.bytes), EXlsxUnreadable) << d.what;
}

} // namespace
} // namespace tv
