/*
 * Checks the registration of a file extension with a desktop that uses .desktop entries and a MIME
 * database: the files written under a data folder and the programs run afterwards to refresh the
 * databases. Each test points the registration at a temporary folder and passes a runner that
 * records program names instead of starting anything. The first test calls it three times on the
 * same folder, so each call is judged against what the one before left there.
 */
#include "shell/file_association.h"

#include "support/temp_dir.h"
#include "support/text_files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tv {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

struct Runs {
    std::vector<std::string> programs;
    bool succeed = true;
    // The runner holds this object's address, so the object must outlive it and must not be copied
    // in between. It reads succeed at each call.
    ProgramRunner runner() {
        return [this](const std::string& p_program, const std::vector<std::string>&) {
            programs.push_back(p_program);
            return succeed;
        };
    }
};

TEST(FileAssociation, WrittenOnceKeptWhenEqualRewrittenWhenChanged) {
    test::TempDir home;
    Runs runs;
    const std::string entry = home.file("applications/xvk_TarvanoViewer.desktop");
    const std::string package = home.file("mime/packages/xvk_TarvanoViewer.xml");

    FileAssociationResult first =
        register_file_association("xvk", 0, home.path(), "/opt/tv/TarvanoViewer", runs.runner());
    EXPECT_EQ(first.written.size(), 3u);
    EXPECT_THAT(runs.programs, ElementsAre("update-mime-database", "update-desktop-database"));
    const std::string text = test::read_text(entry);
    EXPECT_THAT(text, HasSubstr("Exec=\"/opt/tv/TarvanoViewer\" %f\n"));
    EXPECT_THAT(text, HasSubstr("MimeType=application/x-tarvano-project;\n"));
    EXPECT_THAT(text, HasSubstr("Icon=" + home.file("icons/hicolor/scalable/apps/tarvano-viewer.svg")));
    EXPECT_THAT(test::read_text(package), HasSubstr("<glob pattern=\"*.xvk\"/>"));

    // Emptied so that the list holds what the second call alone ran.
    runs.programs.clear();
    FileAssociationResult second =
        register_file_association("xvk", 0, home.path(), "/opt/tv/TarvanoViewer", runs.runner());
    EXPECT_TRUE(second.written.empty());
    EXPECT_TRUE(runs.programs.empty());

    // The program moved: only the desktop entry changes.
    FileAssociationResult third =
        register_file_association("xvk", 0, home.path(), "/home/u/tv/TarvanoViewer", runs.runner());
    EXPECT_THAT(third.written, ElementsAre(entry));
    EXPECT_THAT(runs.programs, ElementsAre("update-desktop-database"));
    EXPECT_THAT(test::read_text(entry), HasSubstr("Exec=\"/home/u/tv/TarvanoViewer\" %f\n"));
}

TEST(FileAssociation, ExecutablePathQuotedAndFailuresReported) {
    test::TempDir home;
    Runs runs;
    // Both programs fail, yet the second is still tried and the entry is still written.
    runs.succeed = false;
    const FileAssociationResult result = register_file_association(
        "xvk", -1, home.path(), "/my \"tools\"/100%/$HOME/TarvanoViewer", runs.runner());
    const std::string text = test::read_text(home.file("applications/xvk_TarvanoViewer.desktop"));
    // Inside the quotes '"' and '$' are escaped, the escapes doubled by the entry's own level, and
    // '%' doubled so that it is no field code.
    EXPECT_THAT(text, HasSubstr("Exec=\"/my \\\\\"tools\\\\\"/100%%/\\\\$HOME/TarvanoViewer\" %f\n"));
    // With -1 as second argument the entry has no Icon line; the 0 of the test above gives one.
    EXPECT_THAT(text, testing::Not(HasSubstr("Icon=")));
    EXPECT_THAT(result.failedPrograms, ElementsAre("update-mime-database", "update-desktop-database"));
}

} // namespace
} // namespace tv
