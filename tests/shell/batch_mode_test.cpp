#include "shell/batch_mode.h"

#include "shell_fixtures.h"

#include "platform/folders.h"
#include "platform/gif_codec.h"
#include "platform/png_codec.h"
#include "platform/process.h"
#include "settings/tarvano_software.h"
#include "shell/start_up.h"
#include "support/picture_compare.h"
#include "support/recording_notifier.h"
#include "support/source_paths.h"
#include "support/temp_dir.h"
#include "support/text_files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <linux/fs.h>
#include <optional>
#include <string>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace tv::test {
namespace {

using testing::HasSubstr;

class BatchModeTest : public TempDirTest {
protected:
    void SetUp() override {
        register_program_services();
        // The view settings as a first start has them, as the program loads them.
        f_saved = tarvano_software().GetSettings().f_config;
        tarvano_software().ResetSettings("Software\\TarvanoViewerTests\\");
        folder = temp.file("requests");
        std::filesystem::create_directories(folder);
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    }
    void request(const std::string& p_name, const std::string& p_project) {
        write_text(folder + "/" + p_name, p_project + "\r\n");
    }
    void TearDown() override { tarvano_software().GetSettings().f_config = f_saved; }
    bool exists(const std::string& p_name) const { return std::filesystem::exists(folder + "/" + p_name); }

    std::string folder;

private:
    t_configRecord f_saved;
};

TEST_F(BatchModeTest, OneRequestPerStepInNameOrder) {
    RecordingNotifier notifier;
    request("order13.tnvbatch", project_files().plain);
    request("order12.tnvbatch", project_files().plain);
    TBatchMode batch(folder);
    EXPECT_TRUE(batch.TimerBatchTimer());
    EXPECT_TRUE(exists("order12.gif"));
    EXPECT_TRUE(exists("order12.png"));
    EXPECT_FALSE(exists("order12.tnvbatch"));
    EXPECT_TRUE(exists("order13.tnvbatch"));
    EXPECT_FALSE(exists("order13.png"));
    struct stat status {};
    ASSERT_EQ(::stat((folder + "/order12.png").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);

    EXPECT_TRUE(batch.TimerBatchTimer());
    EXPECT_TRUE(exists("order13.png"));
    EXPECT_FALSE(batch.TimerBatchTimer());
    EXPECT_TRUE(notifier.dialogs.empty());
    EXPECT_TRUE(notifier.messages.empty());
}

TEST_F(BatchModeTest, MissingAndProtectedProjectsGiveNoPicture) {
    RecordingNotifier notifier;
    request("a.tnvbatch", temp.file("none.xvk"));
    request("b.tnvbatch", project_files().protectedByPassword);
    TBatchMode batch(folder);
    EXPECT_TRUE(batch.TimerBatchTimer());
    EXPECT_TRUE(batch.TimerBatchTimer());
    for (const char* name : {"a.tnvbatch", "a.png", "a.gif", "b.tnvbatch", "b.png", "b.gif"})
        EXPECT_FALSE(exists(name)) << name;
    // Each request's account ends with the line that says it gave nothing.
    ASSERT_EQ(notifier.logs.size(), 4u);
    EXPECT_THAT(notifier.logs[0], HasSubstr("none.xvk"));
    EXPECT_EQ(notifier.logs[1], "The request a.tnvbatch gave no picture.");
    EXPECT_THAT(notifier.logs[2], HasSubstr("protected by a password"));
    EXPECT_EQ(notifier.logs[3], "The request b.tnvbatch gave no picture.");
    EXPECT_TRUE(notifier.dialogs.empty());
}

// Makes a folder read-only for the test's own user, root included (which permissions do not
// stop): by its mode for other users, by the file system's immutable flag for root.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(std::string p_folder) : f_folder(std::move(p_folder)) {
        if (::geteuid() != 0) {
            std::filesystem::permissions(f_folder, std::filesystem::perms::owner_read |
                                                       std::filesystem::perms::owner_exec);
            f_done = true;
            return;
        }
        f_done = SetImmutable(true);
    }
    ~ReadOnlyFolder() {
        if (!f_done)
            return;
        if (::geteuid() != 0)
            std::filesystem::permissions(f_folder, std::filesystem::perms::owner_all);
        else
            SetImmutable(false);
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;
    bool Done() const { return f_done; }

private:
    bool SetImmutable(bool p_on) const {
        const int fd = ::open(f_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = p_on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        ::close(fd);
        return done;
    }
    std::string f_folder;
    bool f_done = false;
};

TEST_F(BatchModeTest, ARequestThatCannotBeCompletedIsToldOnceAndSetAside) {
    RecordingNotifier notifier;
    request("stuck.tnvbatch", TV_SHELL_SAMPLE);
    TBatchMode batch(folder);
    {
        ReadOnlyFolder readOnly(folder);
        if (!readOnly.Done())
            GTEST_SKIP() << "the folder cannot be made read-only for this user on this file system";
        EXPECT_TRUE(batch.TimerBatchTimer());
        const std::vector<std::string> told = notifier.logs;
        ASSERT_GE(told.size(), 3u);
        EXPECT_THAT(told[told.size() - 2], HasSubstr("The request stuck.tnvbatch gave no picture."));
        EXPECT_THAT(told.back(), HasSubstr("could not be deleted"));
        EXPECT_THAT(told.back(), HasSubstr("set aside"));
        // Set aside: the next looks find nothing to serve and tell nothing more.
        for (int step = 0; step < 3; ++step)
            EXPECT_FALSE(batch.TimerBatchTimer());
        EXPECT_EQ(notifier.logs, told);
        EXPECT_TRUE(exists("stuck.tnvbatch"));
    }
    // Written again, it is a new request.
    request("stuck.tnvbatch", TV_SHELL_SAMPLE);
    EXPECT_TRUE(batch.TimerBatchTimer());
    EXPECT_TRUE(exists("stuck.png"));
    EXPECT_FALSE(exists("stuck.tnvbatch"));
}

TEST_F(BatchModeTest, RequestFolders) {
    EXPECT_EQ(batch_folder_refusal(folder), "");
    std::filesystem::permissions(folder, std::filesystem::perms::others_write,
                                 std::filesystem::perm_options::add);
    EXPECT_THAT(batch_folder_refusal(folder), HasSubstr("may be written by other users"));
    EXPECT_EQ(batch_request_folder({"batch", folder}), folder);

    // Without a folder given: the documents' own, private.
    FolderOverrides overrides;
    overrides.documents = temp.file("docs");
    set_folder_overrides(overrides);
    const std::string own = batch_request_folder({"batch", temp.file("missing")});
    clear_folder_overrides();
    EXPECT_EQ(own, temp.file("docs") + "/TarvanoViewer/batch");
    struct stat status {};
    ASSERT_EQ(::stat(own.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);
}

// The share of a batch picture's pixels that are not its transparent background.
double opaque_share(const RgbaPicture& p_picture) {
    int64_t opaque = 0;
    for (int32_t y = 0; y < p_picture.height; ++y)
        for (int32_t x = 0; x < p_picture.width; ++x)
            opaque += p_picture.At(x, y)[3] != 0 ? 1 : 0;
    return p_picture.width > 0 && p_picture.height > 0
               ? static_cast<double>(opaque) / (static_cast<double>(p_picture.width) * p_picture.height)
               : 0;
}

// The sails' cloth fills a third of the picture cropped to the boat; their outlines, seams and the
// rig alone make a few hundredths of it.
constexpr double kClothShare = 0.25;

TEST_F(BatchModeTest, PictureOfTheSample) {
    RecordingNotifier notifier;
    request("sample.tnvbatch", TV_SHELL_SAMPLE);
    TBatchMode batch(folder);
    ASSERT_TRUE(batch.TimerBatchTimer());
    const std::string gif = read_text(folder + "/sample.gif");
    RgbaPicture picture;
    ASSERT_TRUE(decode_gif(reinterpret_cast<const uint8_t*>(gif.data()), gif.size(), picture));
    EXPECT_GT(opaque_share(picture), kClothShare);
    EXPECT_TRUE(
        matches_reference(picture, std::string(TV_SHELL_TEST_DATA) + "/sample_batch.png", "sample_batch", 8));
}

// Gives the variable a value for the life of the object (the programs started meanwhile take it).
class ScopedVariable {
public:
    ScopedVariable(const char* p_name, const std::string& p_value) : f_name(p_name) {
        if (const char* value = std::getenv(p_name))
            f_saved = value;
        ::setenv(p_name, p_value.c_str(), 1);
    }
    ~ScopedVariable() {
        if (f_saved)
            ::setenv(f_name, f_saved->c_str(), 1);
        else
            ::unsetenv(f_name);
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* f_name;
    std::optional<std::string> f_saved;
};

TEST_F(BatchModeTest, TheProgramServesARequest) {
    request("sample.tnvbatch", TV_SHELL_SAMPLE);
    // The program starts with the settings of a first start, whatever this user set.
    const ScopedVariable config("XDG_CONFIG_HOME", temp.file("config"));
    const ScopedVariable documents("XDG_DOCUMENTS_DIR", temp.file("documents"));
    const SpawnResult started = spawn_process(TV_PROGRAM, {"batch", folder});
    ASSERT_GT(started.pid, 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // The request is served when its picture is written, the request file deleted and the log
    // names the picture, in that order: stopping the program earlier would stop it half-way.
    const auto served = [&] {
        return exists("sample.png") && !exists("sample.tnvbatch") &&
               read_text(folder + "/batch.log").find("sample.png") != std::string::npos;
    };
    while (!served() && std::chrono::steady_clock::now() < deadline && process_is_running(started.pid))
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_TRUE(process_is_running(started.pid));
    stop_started_process(started.pid);
    EXPECT_TRUE(exists("sample.png"));
    EXPECT_FALSE(exists("sample.tnvbatch"));
    EXPECT_THAT(read_text(folder + "/batch.log"), HasSubstr("sample.png"));
    // The program's first settings show the sails' cloth in its 3D view, and so in the picture.
    const std::string png = read_text(folder + "/sample.png");
    RgbaPicture picture;
    ASSERT_TRUE(decode_png(reinterpret_cast<const uint8_t*>(png.data()), png.size(), picture));
    EXPECT_GT(opaque_share(picture), kClothShare);
}

} // namespace
} // namespace tv::test
