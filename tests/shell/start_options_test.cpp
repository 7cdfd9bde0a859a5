/*
 * Checks the parsing of command-line parameters, viewer settings and hint texts. The parsers work
 * on lists of lines, which list_of builds for the settings and hints; only the test of the two
 * settings files goes through the disk. Settings are told apart by line position and stay unset
 * where a line does not apply, while hints are told apart by key lines.
 */
#include "shell/start_options.h"

#include "support/string_lists.h"
#include "support/temp_dir.h"
#include "support/text_files.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace tv {
namespace {

using Lines = std::vector<std::string>;

TStringList list_of(const Lines& p_lines) {
    TStringList list;
    for (const std::string& line : p_lines)
        list.Add(line);
    return list;
}

// In these cases the state is the zero-based position of the last parameter that is exactly batch,
// or -1 without one: {batch, batch} gives 1, and Batch with a capital does not count.
TEST(CommandLine, BatchState) {
    struct Case {
        Lines parameters;
        int state;
    };
    for (const Case& c :
         {Case{{}, -1}, Case{{"batch"}, 0}, Case{{"boat.xvk"}, -1}, Case{{"Batch"}, -1},
          Case{{"boat.xvk", "batch"}, 1}, Case{{"batch", "batch"}, 1}, Case{{"batch", "x"}, 0}})
        EXPECT_EQ(batch_state_from_parameters(c.parameters), c.state) << testing::PrintToString(c.parameters);
}

TEST(SettingsText, LinesAppliedByTheirRules) {
    const Lines five{" https://updates.example/setup ", "Online.php", "3", " lib2 ", "20250101"};
    ViewerSettingsText text = parse_viewer_settings_text(list_of(five));
    EXPECT_EQ(text.updateSetupAddress, "https://updates.example/setup");
    EXPECT_EQ(text.onlinePageName, "Online.php");
    EXPECT_EQ(text.genoaTackRef, 3);
    EXPECT_EQ(text.libraryFolderSuffix, "lib2");
    EXPECT_EQ(text.versionDate, "20250101");
    EXPECT_FALSE(text.forAsianCountries);

    // The sixth line is optional. Once trimmed it must read 1 to switch the flag on; 2 leaves it
    // off, just as a missing line does.
    Lines six = five;
    six.emplace_back(" 1 ");
    EXPECT_TRUE(parse_viewer_settings_text(list_of(six)).forAsianCountries);
    six.back() = "2";
    EXPECT_FALSE(parse_viewer_settings_text(list_of(six)).forAsianCountries);
}

// An unset optional means the line was refused. The reference has to be a whole number: -2 passes,
// 1.5 and x3 do not. Of the dates, 20240506 is refused and 20240507 accepted, so the boundary lies
// between them.
TEST(SettingsText, LinesThatDoNotApply) {
    struct Case {
        Lines lines;
        std::optional<int> genoaTackRef;
        std::optional<std::string> versionDate;
    };
    for (const Case& c : {Case{{"", "", "x3", "", "20240101"}, std::nullopt, std::nullopt},
                          Case{{"", "", "", "", "20240506"}, std::nullopt, std::nullopt},
                          Case{{"", "", "-2", "", "20240507"}, -2, "20240507"},
                          Case{{"", "", "1.5", "", "2025-01-01"}, std::nullopt, std::nullopt}}) {
        const ViewerSettingsText text = parse_viewer_settings_text(list_of(c.lines));
        EXPECT_FALSE(text.updateSetupAddress) << c.lines[2];
        EXPECT_FALSE(text.onlinePageName);
        EXPECT_EQ(text.genoaTackRef, c.genoaTackRef) << c.lines[2];
        EXPECT_EQ(text.versionDate, c.versionDate) << c.lines[4];
        EXPECT_EQ(text.libraryFolderSuffix, "");
    }
    const ViewerSettingsText none = parse_viewer_settings_text(list_of({"https://x"}));
    EXPECT_FALSE(none.libraryFolderSuffix);
    EXPECT_FALSE(none.genoaTackRef);
}

TEST(SettingsText, FirstFileOfTheTwoNames) {
    test::TempDir dir;
    EXPECT_FALSE(read_viewer_settings_text(dir.path()));
    // Used while it is alone; once the other file exists as well, that one wins. The page name on
    // the second line tells them apart.
    test::write_text(dir.file("settings.txt"), "a\r\nsecond.php\r\n");
    EXPECT_EQ(read_viewer_settings_text(dir.path())->onlinePageName, "second.php");
    test::write_text(dir.file("TarvanoViewerSettings.txt"), "a\r\nfirst.php\r\n");
    EXPECT_EQ(read_viewer_settings_text(dir.path())->onlinePageName, "first.php");
}

TEST(Hints, SectionsByTheirKeyLines) {
    TStringList keys;
    TStringList texts;
    // Both lists are filled in step, so an index means the same hint in each. Lines before the
    // first key are dropped, as are #Empty and the section under a bare #. Text lines are trimmed
    // and joined with CRLF.
    parse_hints(list_of({"before any key", "#Boat_P ", "  Length of the boat", "", "over all", "#",
                         "a section without key", "#Empty", "", "#Main_E", "Foot"}),
                keys, texts);
    EXPECT_EQ(test::lines_of(keys), (Lines{"#Boat_P", "#Main_E"}));
    EXPECT_EQ(test::lines_of(texts), (Lines{"Length of the boat\r\nover all", "Foot"}));
}

} // namespace
} // namespace tv
