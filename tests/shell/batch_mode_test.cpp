#include "shell/batch_mode.h"

#include "shell/batch/batch_picture.h"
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
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace tv::test {
namespace {

using testing::HasSubstr;

// A picture of the batch background with the given blocks of another colour.
struct Block {
    int x0, y0, x1, y1; // inclusive
};
RgbaPicture picture_with(int32_t p_width, int32_t p_height, const std::vector<Block>& p_blocks) {
    RgbaPicture picture;
    picture.width = p_width;
    picture.height = p_height;
    picture.pixels.assign(static_cast<size_t>(p_width * p_height * 4), 0);
    for (int32_t y = 0; y < p_height; ++y)
        for (int32_t x = 0; x < p_width; ++x) {
            uint8_t* pixel = picture.At(x, y);
            pixel[0] = kBatchBackground.r;
            pixel[1] = kBatchBackground.g;
            pixel[2] = kBatchBackground.b;
            pixel[3] = 255;
            for (const Block& b : p_blocks)
                if (x >= b.x0 && x <= b.x1 && y >= b.y0 && y <= b.y1) {
                    pixel[0] = 200;
                    pixel[1] = 30;
                    pixel[2] = 40;
                }
        }
    return picture;
}

TEST(BatchPicture, ContentRectangle) {
    struct Case {
        const char* what;
        std::vector<Block> blocks;
        ContentRect rect;
    };
    for (const Case& c : {
             Case{"in the middle", {{40, 30, 59, 49}}, {20, 10, 79, 69}},
             Case{"touching left and top", {{0, 0, 9, 9}}, {0, 0, 29, 29}},
             Case{"touching the right border", {{90, 30, 99, 40}}, {70, 10, 100, 59}},
             Case{"between two scanned columns", {{6, 0, 8, 79}}, {0, 0, 100, 80}},
             Case{"no content", {}, {0, 0, 100, 80}},
         })
        EXPECT_EQ(content_rectangle(picture_with(100, 80, c.blocks), kBatchBackground), c.rect) << c.what;
}

TEST(BatchPicture, GifBackgroundTransparentAndPngAlphaAlike) {
    RgbaPicture picture = picture_with(12, 10, {{0, 0, 2, 2}});
    const uint8_t colours[2][3]{{10, 20, 30}, {250, 250, 5}};
    for (int x = 5; x < 8; ++x)
        for (int c = 0; c < 2; ++c)
            std::copy(colours[c], colours[c] + 3, picture.At(x, 5 + c));
    const std::vector<uint8_t> gif = encode_gif_transparent_background(
        picture, kBatchBackground.r, kBatchBackground.g, kBatchBackground.b);
    RgbaPicture decoded;
    std::string error;
    ASSERT_TRUE(decode_gif(gif.data(), gif.size(), decoded, &error)) << error;
    const std::vector<uint8_t> png = encode_png(with_transparent_background(picture, kBatchBackground));
    RgbaPicture fromPng;
    ASSERT_TRUE(decode_png(png.data(), png.size(), fromPng, &error)) << error;
    ASSERT_EQ(decoded.width, 12);
    ASSERT_EQ(decoded.height, 10);
    for (int32_t y = 0; y < 10; ++y)
        for (int32_t x = 0; x < 12; ++x) {
            const uint8_t* source = picture.At(x, y);
            const bool background = source[0] == kBatchBackground.r && source[1] == kBatchBackground.g &&
                                    source[2] == kBatchBackground.b;
            EXPECT_EQ(decoded.At(x, y)[3], background ? 0 : 255) << x << "," << y;
            EXPECT_EQ(fromPng.At(x, y)[3], decoded.At(x, y)[3]) << x << "," << y;
            // The palette's colours keep five bits of each channel.
            if (!background) {
                for (int c = 0; c < 3; ++c)
                    EXPECT_NEAR(decoded.At(x, y)[c], source[c], 8) << x << "," << y;
            }
        }
}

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
    ASSERT_EQ(notifier.logs.size(), 2u);
    EXPECT_THAT(notifier.logs[0], HasSubstr("none.xvk"));
    EXPECT_THAT(notifier.logs[1], HasSubstr("protected by a password"));
    EXPECT_TRUE(notifier.dialogs.empty());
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

TEST_F(BatchModeTest, PictureOfTheSample) {
    RecordingNotifier notifier;
    request("sample.tnvbatch", TV_SHELL_SAMPLE);
    TBatchMode batch(folder);
    ASSERT_TRUE(batch.TimerBatchTimer());
    const std::string gif = read_text(folder + "/sample.gif");
    RgbaPicture picture;
    ASSERT_TRUE(decode_gif(reinterpret_cast<const uint8_t*>(gif.data()), gif.size(), picture));
    EXPECT_TRUE(
        matches_reference(picture, std::string(TV_SHELL_TEST_DATA) + "/sample_batch.png", "sample_batch", 8));
}

TEST_F(BatchModeTest, TheProgramServesARequest) {
    request("sample.tnvbatch", TV_SHELL_SAMPLE);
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
}

} // namespace
} // namespace tv::test
