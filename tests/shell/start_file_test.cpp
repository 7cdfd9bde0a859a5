#include "shell/start_file.h"

#include "platform/folders.h"
#include "support/temp_dir.h"
#include "support/text_files.h"

#include <gtest/gtest.h>

#include <string>

namespace tv {
namespace {

class StartFileTest : public test::TempDirTest {
protected:
    void SetUp() override {
        FolderOverrides overrides;
        overrides.documents = temp.file("docs");
        overrides.executable = temp.file("bin");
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
    for (const Case& c :
         {Case{project, project}, Case{text, ""}, Case{temp.file("missing.xvk"), ""}, Case{"", ""}}) {
        WriteFileToLoadAtStart(c.named);
        EXPECT_EQ(test::read_text(temp.file("docs/TarvanoViewer/ftl.dat")), c.named + "\r\n");
        EXPECT_EQ(ReadFileToLoadAtStart(), c.offered) << c.named;
    }
}

TEST_F(StartFileTest, TheExecutablesFolderWhenTheDocumentsHaveNone) {
    const std::string project = temp.file("b.XVKA");
    test::write_text(project, "x");
    EXPECT_EQ(ReadFileToLoadAtStart(), "");
    test::write_text(temp.file("bin/ftl.dat"), project + "\r\nignored\r\n");
    EXPECT_EQ(ReadFileToLoadAtStart(), project);
}

} // namespace
} // namespace tv
