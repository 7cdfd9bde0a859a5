/*
 * Runs the folder lookup, folder clearing, file search, copy and path helpers on real files in a
 * temporary directory, and compares whole paths, file contents and error messages.
 * SpecialFolderTest and FindFilesTest build their tree in SetUp, while the clearing and copy tests
 * lay out their own. Folder overrides, TZ and PATH belong to the process and not to a fixture, so
 * the tests that change them also put them back before the next test runs.
 */
#include "foundation/files.h"

#include "platform/exceptions.h"
#include "platform/folders.h"
#include "platform/stream.h"
#include "platform/string_list.h"
#include "support/recording_notifier.h"
#include "support/string_lists.h"
#include "support/temp_dir.h"
#include "support/text_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace tv {
namespace {

namespace fs = std::filesystem;
using test::lines_of;
using test::read_text;
using test::write_text;

class SpecialFolderTest : public test::TempDirTest {
protected:
    // Only bin and Elsewhere are created. Documents and config stay missing, so the tests also
    // show that these two paths are returned without having to exist.
    void SetUp() override {
        FolderOverrides overrides;
        overrides.documents = temp.file("Documents");
        overrides.executable = temp.file("bin");
        overrides.config_home = temp.file("config");
        set_folder_overrides(overrides);
        fs::create_directories(temp.file("bin"));
        // Must exist, because a DocFolder.txt line that names a missing folder falls back to
        // Documents.
        fs::create_directories(temp.file("Elsewhere"));
    }
    // The overrides are set through a free function and outlive the fixture object, so without
    // this call later tests would look into a deleted tree.
    void TearDown() override { clear_folder_overrides(); }
};

TEST_F(SpecialFolderTest, DocFolderFirstLineReplacesOnlyTheDocumentsFolder) {
    struct Case {
        const char* name;
        std::optional<std::string> doc_folder_text; // nullopt: no DocFolder.txt
        std::string expected;
    };
    // In the second row the blanks, the final slash and the carriage return are dropped before the
    // folder is checked. In the third the first line is empty, and the valid folder on the second
    // line is not consulted. In the last row the text names an existing path, DocFolder.txt
    // itself, which is refused because it is no folder.
    const Case cases[] = {
        {"no file", std::nullopt, temp.file("Documents")},
        {"existing folder", "  " + temp.file("Elsewhere") + "/ \r\nignored\r\n", temp.file("Elsewhere")},
        {"only the first line counts", "\r\n" + temp.file("Elsewhere") + "\r\n", temp.file("Documents")},
        {"missing folder", temp.file("Missing") + "\n", temp.file("Documents")},
        {"empty file", "", temp.file("Documents")},
        {"a file, not a folder", temp.file("bin/DocFolder.txt"), temp.file("Documents")},
    };
    for (const auto& c : cases) {
        // Clears what the previous row wrote, so that a nullopt row has no file wherever it stands
        // in the table. Removing a missing file is no error.
        fs::remove(temp.file("bin/DocFolder.txt"));
        if (c.doc_folder_text)
            write_text(temp.file("bin/DocFolder.txt"), *c.doc_folder_text);
        // A non-empty start value shows that the call replaces the string.
        std::string path = "stale";
        EXPECT_TRUE(special_folder_path(CSIDL_PERSONAL, path)) << c.name;
        EXPECT_EQ(path, c.expected) << c.name;
    }

    // A valid redirection is in force here, yet the application data folder still comes from the
    // override: DocFolder.txt acts on the documents folder alone.
    write_text(temp.file("bin/DocFolder.txt"), temp.file("Elsewhere"));
    std::string path;
    EXPECT_TRUE(special_folder_path(CSIDL_APPDATA, path));
    EXPECT_EQ(path, temp.file("config"));
    // An unknown id returns false and also empties the output, which still held the config folder
    // from the call before.
    EXPECT_FALSE(special_folder_path(0x7777, path));
    EXPECT_EQ(path, "");
}

class ClearFolderTest : public test::TempDirTest {};

TEST_F(ClearFolderTest, DeletesFilesThenSubFoldersButNothingOutside) {
    const std::string folder = temp.file("work");
    write_text(folder + "/a.txt", "a");
    write_text(folder + "/.hidden", "h");
    write_text(folder + "/sub/deep/b.txt", "b");
    write_text(temp.file("outside/keep.txt"), "keep");
    // The link leads out of the folder being cleared. Following it during the recursive pass would
    // delete outside/keep.txt.
    fs::create_directory_symlink(temp.file("outside"), folder + "/link");

    // Without recursion the files go, dot names included, while sub folders and the link to a
    // folder stay.
    clear_folder(folder, false);
    EXPECT_FALSE(fs::exists(folder + "/a.txt"));
    EXPECT_FALSE(fs::exists(folder + "/.hidden"));
    EXPECT_TRUE(fs::exists(folder + "/sub/deep/b.txt"));
    EXPECT_TRUE(fs::is_symlink(folder + "/link"));

    // With recursion the link is removed as an entry and its target is left alone. The cleared
    // folder itself remains, empty.
    clear_folder(folder, true);
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_TRUE(fs::is_empty(folder));
    EXPECT_EQ(read_text(temp.file("outside/keep.txt")), "keep");

    clear_folder(temp.file("missing"), true); // no error
}

class FindFilesTest : public test::TempDirTest {
protected:
    // Each entry separates one rule: C.XVK for case, the dot names for skipping, sub and deeper
    // for depth levels 1 and 2, and folder.xvk for a folder whose name fits the file mask.
    void SetUp() override {
        root = temp.file("root");
        write_text(root + "/a.xvk", "");
        write_text(root + "/.hidden.xvk", "");
        write_text(root + "/b.txt", "");
        write_text(root + "/C.XVK", "");
        write_text(root + "/sub/d.xvk", "");
        write_text(root + "/sub/deeper/e.xvk", "");
        write_text(root + "/.git/f.xvk", "");
        fs::create_directories(root + "/folder.xvk");
    }
    // Runs one search and returns the hits relative to root, sorted bytewise because directory
    // order is not fixed; capitals therefore come first, as in C.XVK before a.xvk.
    std::vector<std::string> find(const std::string& mask, bool recursive, int max_depth,
                                  bool include_folders, int attributes,
                                  const TStringList* extensions = nullptr) {
        TStringList result;
        result.Add("kept");
        find_files(result, root, mask, recursive, nullptr, extensions, max_depth, include_folders,
                   attributes);
        auto lines = lines_of(result);
        EXPECT_EQ(lines.front(), "kept") << "the result list is appended to";
        // The marker has to go before the prefix is cut: it is shorter than root, so substr would
        // throw on it.
        lines.erase(lines.begin());
        std::sort(lines.begin(), lines.end());
        for (auto& line : lines)
            line = line.substr(root.size() + 1);
        return lines;
    }
    std::string root;
};

TEST_F(FindFilesTest, MasksDepthsFoldersAndAttributes) {
    using V = std::vector<std::string>;
    struct Case {
        const char* name;
        std::string mask;
        bool recursive;
        int max_depth;
        bool include_folders;
        int attributes;
        V expected;
    };
    // Depth counts levels below the root: 0 stays in it, 1 reaches sub/d.xvk, and -1 has no limit.
    // The unlimited row also lacks .git/f.xvk, since dot folders are not entered. With faArchive
    // the files still match but sub folders are not walked, and with faDirectory the files drop
    // out.
    const Case cases[] = {
        {"plain, dot names skipped", "*.xvk", false, -1, false, -1, {"C.XVK", "a.xvk"}},
        {"folders included", "*.xvk", false, -1, true, -1, {"C.XVK", "a.xvk", "folder.xvk"}},
        {"every name", "*.*", false, -1, false, -1, {"C.XVK", "a.xvk", "b.txt"}},
        {"question mark", "?.txt", false, -1, false, -1, {"b.txt"}},
        {"exact name, any case", "A.XVK", false, -1, false, -1, {"a.xvk"}},
        {"recursive, unlimited",
         "*.xvk",
         true,
         -1,
         false,
         -1,
         {"C.XVK", "a.xvk", "sub/d.xvk", "sub/deeper/e.xvk"}},
        {"recursive, depth 0 is the folder alone", "*.xvk", true, 0, false, -1, {"C.XVK", "a.xvk"}},
        {"recursive, depth 1", "*.xvk", true, 1, false, -1, {"C.XVK", "a.xvk", "sub/d.xvk"}},
        {"recursive, filter without folders walks nothing",
         "*.xvk",
         true,
         -1,
         false,
         faArchive,
         {"C.XVK", "a.xvk"}},
        {"plain, folders only", "*", false, -1, true, faDirectory, {"folder.xvk", "sub"}},
        {"negative depth in plain mode", "*.txt", false, -5, false, -1, {"b.txt"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(find(c.mask, c.recursive, c.max_depth, c.include_folders, c.attributes), c.expected)
            << c.name;

    // The extension list narrows the mask further: *.* would admit b.txt, the list removes it.
    // C.XVK passes although the list holds .xvk, so case is ignored here too.
    TStringList extensions;
    extensions.Add(".xvk");
    EXPECT_EQ(find("*.*", true, -1, false, -1, &extensions),
              (V{"C.XVK", "a.xvk", "sub/d.xvk", "sub/deeper/e.xvk"}));

    // A missing root gives an empty result and no exception.
    TStringList result;
    find_files(result, temp.file("missing"), "*.*", true, nullptr, nullptr, -1, true, -1);
    EXPECT_EQ(result.GetCount(), 0);
}

TEST_F(FindFilesTest, DatesFollowTheResultsInLocalTime) {
    const char* saved = std::getenv("TZ");
    // Copied at once, because setenv may invalidate the pointer that getenv returned.
    std::string saved_tz = saved ? saved : "";
    ::setenv("TZ", "UTC", 1);
    ::tzset();

    // Sets access and modification time alike. A failed ASSERT leaves only this lambda, not the
    // test.
    auto set_time = [](const std::string& path, std::time_t seconds) {
        timespec times[2] = {{seconds, 0}, {seconds, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    };
    set_time(root + "/a.xvk", 1717605015);     // 05/06/2024 16:30:15 UTC
    set_time(root + "/sub/d.xvk", 1704067200); // 01/01/2024 00:00:00 UTC
    // Lies at level 2, beyond the depth limit of 1 below. If it were found, its 1999 date would
    // fail the comparison in the else branch.
    set_time(root + "/sub/deeper/e.xvk", 946684799);
    set_time(root + "/C.XVK", 1717605015);

    TStringList result;
    TStringList dates;
    find_files(result, root, "*.xvk", true, &dates, nullptr, 1, false, -1);
    ASSERT_EQ(dates.GetCount(), result.GetCount());
    for (int i = 0; i < result.GetCount(); ++i) {
        // Dates are written day first, so 05/06 is 5 June. A time of exactly midnight is left out,
        // which is why sub/d.xvk has a bare date.
        if (result[i] == root + "/a.xvk" || result[i] == root + "/C.XVK")
            EXPECT_EQ(dates[i], "05/06/2024 16:30:15");
        else
            EXPECT_EQ(dates[i], "01/01/2024") << result[i];
    }

    // An unset TZ and an empty one mean different zones, so the two cases are restored separately;
    // tzset then makes the C library read the result.
    if (saved)
        ::setenv("TZ", saved_tz.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

class CopyTest : public test::TempDirTest {};

TEST_F(CopyTest, ChunkedCopyMovesEveryByteAndPumps) {
    test::RecordingNotifier notifier;
    // Covers the empty file, exact multiples of 8192 and lengths that leave a remainder, such as
    // 20000 = 2 * 8192 + 3616.
    for (size_t size : {size_t(0), size_t(100), size_t(8192), size_t(16384), size_t(20000)}) {
        std::string data(size, '\0');
        // The bytes run 3, 10, 17 and so on, wrapping at 256, so a lost or doubled byte changes
        // the content.
        for (size_t i = 0; i < size; ++i)
            data[i] = static_cast<char>(i * 7 + 3);
        write_text(temp.file("source.bin"), data);
        // new/folder does not exist before the first copy; creating it is part of the copy's work.
        const std::string target = temp.file("new/folder/target-" + std::to_string(size));
        EXPECT_EQ(copy_file_chunked(temp.file("source.bin"), target, fmOpenRead | fmShareDenyNone),
                  static_cast<int64_t>(size));
        EXPECT_EQ(read_text(target), data) << size;
    }
    EXPECT_GT(notifier.pumps, 0);
}

// Creating the target would truncate the source before it is read, so identity must be judged by
// the file and not by the path text. The chunked copy answers with 0 bytes, the buffered one with
// an exception.
TEST_F(CopyTest, SameFileIsLeftAlone) {
    write_text(temp.file("dir/file.txt"), "content");
    fs::create_symlink(temp.file("dir/file.txt"), temp.file("alias.txt"));
    EXPECT_EQ(copy_file_chunked(temp.file("dir/file.txt"), temp.file("dir/../dir/file.txt"), fmOpenRead), 0);
    EXPECT_EQ(copy_file_chunked(temp.file("dir/file.txt"), temp.file("alias.txt"), fmOpenRead), 0);
    EXPECT_EQ(read_text(temp.file("dir/file.txt")), "content");

    try {
        copy_file_buffered(temp.file("dir/file.txt"), temp.file("alias.txt"));
        ADD_FAILURE() << "a copy onto the source itself must be refused";
    } catch (const EFOpenError& error) {
        EXPECT_EQ(error.Message(), "Cannot create file " + temp.file("alias.txt"));
    }
    EXPECT_EQ(read_text(temp.file("dir/file.txt")), "content");
}

TEST_F(CopyTest, OpenAndCreateFailuresNameTheFile) {
    write_text(temp.file("source.txt"), "x");
    fs::create_directories(temp.file("a-folder"));
    struct Case {
        std::string source;
        std::string target;
        std::string message;
    };
    // The second row needs a check of its own: on Linux a folder can be opened for reading, and
    // only the read fails.
    const Case cases[] = {
        {temp.file("missing.txt"), temp.file("t.txt"), "Cannot open file " + temp.file("missing.txt")},
        {temp.file("a-folder"), temp.file("t.txt"), "Cannot open file " + temp.file("a-folder")},
        {temp.file("source.txt"), temp.file("a-folder"), "Cannot create file " + temp.file("a-folder")},
    };
    for (const auto& c : cases) {
        for (bool buffered : {false, true}) {
            try {
                if (buffered)
                    copy_file_buffered(c.source, c.target);
                else
                    copy_file_chunked(c.source, c.target, fmOpenRead);
                ADD_FAILURE() << c.message;
            } catch (const EFOpenError& error) {
                EXPECT_EQ(error.Message(), c.message);
            }
        }
    }
    // The result is the byte count, here 1 for "x", and the missing parent folders are created.
    EXPECT_EQ(copy_file_buffered(temp.file("source.txt"), temp.file("made/for/it.txt")), 1);
}

TEST(FindFileOnPath, LooksAsGivenThenInEachTrimmedPathEntry) {
    test::TempDir temp;
    write_text(temp.file("tools/mytool"), "");
    const char* saved = std::getenv("PATH");
    // Kept as a copy for the same reason as with TZ: the setenv below can invalidate the pointer.
    std::string saved_path = saved ? saved : "";
    ::setenv("PATH", ("/nonexistent: " + temp.file("tools") + " :").c_str(), 1);
    // The matching entry stands between blanks in PATH, so it is found only after trimming. The
    // list also ends in a blank-free empty entry, which must not make an empty name count as
    // found.
    EXPECT_TRUE(find_file_on_path("mytool"));
    EXPECT_TRUE(find_file_on_path(temp.file("tools/mytool")));
    EXPECT_FALSE(find_file_on_path("othertool"));
    EXPECT_FALSE(find_file_on_path(""));
    ::setenv("PATH", saved_path.c_str(), 1);
}

TEST(PathJoins, AbsolutePathsAndSubFolders) {
    // A leading backslash does not make a path absolute, whereas a leading slash or a drive letter
    // does. Backslashes in the joined part become slashes, but the base is kept as given, hence
    // the mixed C:\data/sub/f.txt.
    EXPECT_EQ(make_absolute_path("\\sub\\f.txt", "/data"), "/data/sub/f.txt");
    EXPECT_EQ(make_absolute_path("sub/f.txt", "/data/"), "/data/sub/f.txt");
    EXPECT_EQ(make_absolute_path("/abs/f.txt", "/data"), "/abs/f.txt");
    EXPECT_EQ(make_absolute_path("D:\\f.txt", "/data"), "D:\\f.txt");
    EXPECT_EQ(make_absolute_path("\\sub\\f.txt", "C:\\data"), "C:\\data/sub/f.txt");
    EXPECT_EQ(make_absolute_path("", "/data"), "/data/");

    // The folder goes in front of the file name, after the last slash, backslash or drive colon,
    // with a slash added where one is lacking. C:b.htm thus becomes C:/images/b.htm.
    EXPECT_EQ(insert_subfolder_in_path("/a/b.htm", "images", false), "/a/images/b.htm");
    EXPECT_EQ(insert_subfolder_in_path("http://host/a/b.htm", "images", true), "http://host/a/images/b.htm");
    EXPECT_EQ(insert_subfolder_in_path("b.htm", "images/", false), "images/b.htm");
    EXPECT_EQ(insert_subfolder_in_path("C:b.htm", "images", false), "C:/images/b.htm");
    EXPECT_EQ(insert_subfolder_in_path("C:\\a\\b.htm", "images", false), "C:\\a\\images/b.htm");
}

} // namespace
} // namespace tv
