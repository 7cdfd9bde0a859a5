/*
 * Checks how the path of a project to load at start is kept in ftl.dat. WriteFileToLoadAtStart
 * writes it below the data folder; ReadFileToLoadAtStart prefers that file and can fall back to
 * the documents folder or the executable's folder. The fixture points all three into a temporary
 * directory, where the tests place files by hand.
 */
#include "shell/start_file.h"

#include "platform/folders.h"
#include "support/temp_dir.h"
#include "support/text_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace tv {
namespace {

// The overrides are set through a free function and not held by the fixture, so TearDown has to
// clear them.
class StartFileTest : public test::TempDirTest {
protected:
    void SetUp() override {
        FolderOverrides overrides;
        overrides.documents = temp.file("docs");
        overrides.executable = temp.file("bin");
        overrides.data_home = temp.file("data");
        set_folder_overrides(overrides);
    }
    void TearDown() override { clear_folder_overrides(); }
};

TEST_F(StartFileTest, OnlyAnExistingProjectIsOffered) {
    const std::string project = temp.file("a.xvk");
    const std::string text = temp.file("a.txt");
    test::write_text(project, "x");
    test::write_text(text, "x");
    struct Case {
        std::string named;
        std::string offered;
    };
    // Writing stores the name unchecked, as the file comparison shows; existence and extension are
    // judged on reading.
    for (const Case& c :
         {Case{project, project}, Case{text, ""}, Case{temp.file("missing.xvk"), ""}, Case{"", ""}}) {
        WriteFileToLoadAtStart(c.named);
        EXPECT_EQ(test::read_text(temp.file("data/TarvanoViewer/ftl.dat")), c.named + "\r\n");
        EXPECT_EQ(ReadFileToLoadAtStart(), c.offered) << c.named;
    }
}

// The file an earlier version left in the documents folder is read once; the program's own comes
// first, and nothing is written into the documents folder.
TEST_F(StartFileTest, TheFormerFileOfTheDocumentsFolderIsReadOnce) {
    const std::string project = temp.file("c.xvk");
    test::write_text(project, "x");
    const std::string former = temp.file("docs/TarvanoViewer/ftl.dat");
    test::write_text(former, project + "\r\n");
    // Reading the path from here also deletes the file, which is why it is offered once.
    EXPECT_EQ(ReadFileToLoadAtStart(), project);
    EXPECT_FALSE(std::filesystem::exists(former));
    EXPECT_EQ(ReadFileToLoadAtStart(), "");

    // Put back so that both files exist together. This one then survives, because it is not the
    // one that gets read.
    test::write_text(former, project + "\r\n");
    WriteFileToLoadAtStart("");
    EXPECT_EQ(ReadFileToLoadAtStart(), "") << "the program's own file comes first";
    EXPECT_TRUE(std::filesystem::exists(former));
}

TEST_F(StartFileTest, TheExecutablesFolderWhenTheDocumentsHaveNone) {
    const std::string project = temp.file("b.XVKA");
    test::write_text(project, "x");
    EXPECT_EQ(ReadFileToLoadAtStart(), "");
    // Only the first line counts as the path, and an upper-case XVKA extension is accepted.
    test::write_text(temp.file("bin/ftl.dat"), project + "\r\nignored\r\n");
    EXPECT_EQ(ReadFileToLoadAtStart(), project);
}

} // namespace
} // namespace tv
