// Pictures turned into textures of the viewer, the gradient background, and frames read back.
#include "view/render/viewer_renderer.h"

#include "platform/bmp_codec.h"
#include "platform/offscreen_context.h"
#include "platform/picture_error.h"
#include "platform/stream.h"
#include "scene/gl_api.h"
#include "scene/gl_recorder.h"
#include "support/picture_compare.h"
#include "support/temp_dir.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace tv {
namespace {

// Builds a width x height picture of one colour. The sides are widened to size_t before they are
// multiplied, so the byte count, four per pixel, is not computed in 32 bits. The loop steps by
// whole pixels.
RgbaPicture plain_picture(int32_t p_width, int32_t p_height, std::array<uint8_t, 4> p_colour) {
    RgbaPicture picture;
    picture.width = p_width;
    picture.height = p_height;
    picture.pixels.assign(static_cast<size_t>(p_width) * static_cast<size_t>(p_height) * 4, 0);
    for (size_t i = 0; i < picture.pixels.size(); i += 4)
        std::copy(p_colour.begin(), p_colour.end(), picture.pixels.begin() + static_cast<ptrdiff_t>(i));
    return picture;
}

// Binary mode keeps the bytes as they are, without newline translation. An existing file is
// truncated, so a test can reuse one path, and the stream closes on return, before the file is
// loaded.
void write_bytes(const std::string& p_path, const std::vector<uint8_t>& p_bytes) {
    std::ofstream out(p_path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(p_bytes.data()), static_cast<std::streamsize>(p_bytes.size()));
}

// Copies the four bytes of one pixel into an array, so that a whole colour is compared in one
// expectation.
std::array<uint8_t, 4> pixel(const RgbaPicture& p_picture, int32_t p_x, int32_t p_y) {
    const uint8_t* p = p_picture.At(p_x, p_y);
    return {p[0], p[1], p[2], p[3]};
}

// The side is rounded up, never down: 480 gives 512 and 700 gives 1024, while a side that is
// already a power of two, such as 512 or 1, stays.
TEST(ViewerTextures, PowerOfTwoSides) {
    const std::vector<std::pair<int32_t, int32_t>> cases{{640, 1024}, {480, 512}, {512, 512}, {1, 1},
                                                         {3, 4},      {5, 8},     {6, 8},     {700, 1024}};
    for (const auto& [side, expected] : cases)
        EXPECT_EQ(texture_side_power_of_two(side), expected) << side;
}

TEST(ViewerTextures, PictureFittedIntoTheTexture) {
    // Declared before the viewer, so it is destroyed after it: the viewer's textures need a live
    // context until FreeGL has run.
    OffscreenContext context(64, 64);
    test::TempDir dir;
    const std::string file = dir.file("photo.bmp");
    write_bytes(file, encode_bmp(plain_picture(640, 480, {200, 100, 50, 255})));
    ViewerRenderer viewer;
    // Set before the load, because the margins of the texture are painted in this background
    // colour.
    viewer.SetCouleurFond({0.2f, 0.3f, 0.5f});
    int32_t id = 0;
    t_vect2 offset{};
    TPoint size;
    RgbaPicture texture;
    const TPoint result = viewer.LoadTextureFromBitmapAndReturnBitmap32(file, nullptr, false, true, false, id,
                                                                        offset, size, texture, true);
    EXPECT_EQ(result, (TPoint{1024, 512}));
    EXPECT_EQ(size, (TPoint{640, 480}));
    EXPECT_GT(id, 0);
    // 640 x 480 scaled to the texture's height of 512 is 682 wide (640 * 512 / 480, cut to whole
    // pixels). Centred in 1024 it leaves (1024 - 682) / 2 = 171 columns on each side, and the
    // offset gives that margin as a fraction of the width. The height is filled, so the second
    // offset is 0.
    EXPECT_FLOAT_EQ(offset[0], 171.0f / 1024);
    EXPECT_FLOAT_EQ(offset[1], 0);
    ASSERT_EQ(texture.width, 1024);
    ASSERT_EQ(texture.height, 512);
    // The background colour in bytes, rounded: 0.2 * 255 = 51, 0.3 * 255 = 76.5 gives 77, 0.5 *
    // 255 = 127.5 gives 128. Alpha 0 keeps the margin transparent, unlike the opaque photo.
    const std::array<uint8_t, 4> fill{51, 77, 128, 0}, photo{200, 100, 50, 255};
    EXPECT_EQ(pixel(texture, 170, 256), fill);
    // The photo covers columns 171 to 852, which are 682 columns; the neighbours on both sides,
    // 170 and 853, are already margin.
    EXPECT_EQ(pixel(texture, 171, 256), photo);
    EXPECT_EQ(pixel(texture, 852, 256), photo);
    EXPECT_EQ(pixel(texture, 853, 256), fill);
    // The frame of one pixel keeps the picture's colour away from the clamped edges.
    EXPECT_EQ(pixel(texture, 400, 0), fill);
    EXPECT_EQ(pixel(texture, 400, 511), fill);
    ASSERT_EQ(viewer.GetListTextures().GetCount(), 1);
    // The entry keeps both sizes, the texture's 1024 x 512 and the picture's 640 x 480, next to
    // the texture name returned in id.
    EXPECT_EQ(viewer.GetListTextures().get_Element(0),
              (t_textureInfo{static_cast<GLuint>(id), 1024, 512, 640, 480, true}));
    // The third argument was false, so the texture is listed but does not become the background;
    // -1 stands for no background.
    EXPECT_EQ(viewer.GetindiceTextureFond(), -1);

    // Without crop the picture's own size comes back; sides of powers of two leave no margin.
    write_bytes(file, encode_bmp(plain_picture(512, 256, {10, 20, 30, 255})));
    EXPECT_EQ(viewer.LoadTextureFromBitmapAndReturnBitmap32(file, nullptr, true, false, false, id, offset,
                                                            size, texture, true),
              (TPoint{512, 256}));
    EXPECT_EQ(offset, (t_vect2{0, 0}));
    EXPECT_EQ(pixel(texture, 1, 1), (std::array<uint8_t, 4>{10, 20, 30, 255}));
    // This load passes true as third argument. Its entry is appended after the photo's, so the
    // background index is 1, a position in the list and not a texture name.
    EXPECT_EQ(viewer.GetindiceTextureFond(), 1);
    viewer.FreeGL();
}

// Only column 1 is red. Mirrored in a picture 8 wide, column x moves to 7 - x, so the red must be
// found in column 6. Sides of 8 are powers of two, so no scaling blurs the single column.
TEST(ViewerTextures, MirroredLeftToRightWithoutContext) {
    RgbaPicture picture = plain_picture(8, 8, {0, 0, 0, 255});
    for (int32_t y = 0; y < 8; ++y)
        picture.At(1, y)[0] = 255;
    test::TempDir dir;
    const std::string file = dir.file("left.bmp");
    write_bytes(file, encode_bmp(picture));
    ViewerRenderer viewer;
    // A value other than 0, so that the check below proves the call resets it when no texture is
    // made.
    int32_t id = 7;
    t_vect2 offset{};
    TPoint size;
    RgbaPicture texture;
    // No texture is made, so no context is needed.
    viewer.LoadTextureFromBitmapAndReturnBitmap32(file, nullptr, false, false, true, id, offset, size,
                                                  texture, false);
    EXPECT_EQ(id, 0);
    EXPECT_EQ(viewer.GetListTextures().GetCount(), 0);
    EXPECT_EQ(pixel(texture, 6, 3)[0], 255);
    EXPECT_EQ(pixel(texture, 1, 3)[0], 0);
}

TEST(ViewerTextures, MissingFileAndUnreadablePicture) {
    OffscreenContext context(16, 16);
    ViewerRenderer viewer;
    // The outputs start with values that no failed load may leave behind: the call has to
    // overwrite them with -1 and zeros.
    int32_t id = 5;
    t_vect2 offset{3, 3};
    TPoint size{7, 7};
    EXPECT_EQ(viewer.LoadTextureFromBitmap("/nonexistent/picture.png", nullptr, true, true, false, id, offset,
                                           size),
              (TPoint{1, -1}));
    EXPECT_EQ(id, -1);
    EXPECT_EQ(offset, (t_vect2{0, 0}));
    EXPECT_EQ(size, (TPoint{0, 0}));
    // An empty path without a stream fails in the same way as a missing file: (1, -1) comes back
    // and nothing is thrown.
    EXPECT_EQ(viewer.LoadTextureFromBitmap("", nullptr, true, true, false), (TPoint{1, -1}));
    EXPECT_EQ(viewer.GetListTextures().GetCount(), 0);

    // A PNG cut short raises, naming nothing made.
    test::TempDir dir;
    ASSERT_TRUE(test::write_png(dir.file("p.png"), plain_picture(32, 32, {1, 2, 3, 255})));
    TMemoryStream whole;
    whole.LoadFromFile(dir.file("p.png"));
    TMemoryStream cut;
    cut.WriteBuffer(whole.Memory(), whole.GetSize() / 2);
    // Writing leaves the position at the end, so the stream is rewound; otherwise the load would
    // find no bytes at all instead of half a picture.
    cut.SetPosition(0);
    EXPECT_THROW(viewer.LoadTextureFromBitmap("", &cut, true, true, false), EInvalidGraphic);
    EXPECT_EQ(viewer.GetListTextures().GetCount(), 0);
    // The load asked for a background, yet after the exception neither the list nor the background
    // index has changed.
    EXPECT_EQ(viewer.GetindiceTextureFond(), -1);
    // The whole one reads from the stream.
    whole.SetPosition(0);
    EXPECT_EQ(viewer.LoadTextureFromBitmap("", &whole, false, false, false), (TPoint{32, 32}));
    EXPECT_EQ(viewer.GetListTextures().GetCount(), 1);
    viewer.FreeGL();
}

TEST(ViewerTextures, GradientFromTheBottomColourToTheTop) {
    OffscreenContext context(16, 16);
    ViewerRenderer viewer;
    viewer.SetCouleurFond({1, 0.5f, 0});
    viewer.SetCouleurFondDegrade({0, 0, 1});
    viewer.LoadTextureDegrade();
    ASSERT_EQ(viewer.GetindiceTextureFond(), 0);
    const t_textureInfo entry = viewer.GetListTextures().get_Element(0);
    EXPECT_EQ(entry.TexWidth, 64);
    EXPECT_EQ(entry.OriginalTexHeight, 64);
    EXPECT_TRUE(entry.Crop);
    // Four bytes for each texel of the 64 x 64 texture; glGetTexImage writes the whole level
    // without knowing the size of the buffer.
    std::vector<uint8_t> rgba(64 * 64 * 4);
    glBindTexture(GL_TEXTURE_2D, entry.idTexture);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // Row 0 is the bottom one.
    EXPECT_EQ((std::vector<uint8_t>(rgba.begin(), rgba.begin() + 4)), (std::vector<uint8_t>{0, 0, 255, 255}));
    // Byte offset of the last row: 63 rows of 64 texels with 4 bytes each, 16128. It holds the
    // colour from SetCouleurFond, with 0.5 rounded to 128, while row 0 holds the one from
    // SetCouleurFondDegrade.
    const size_t top = 63 * 64 * 4;
    EXPECT_EQ((std::vector<uint8_t>(rgba.begin() + top, rgba.begin() + top + 4)),
              (std::vector<uint8_t>{255, 128, 0, 255}));
    viewer.FreeGL();
}

TEST(ViewerTextures, EachTextureDeletedOnce) {
    test::GlRecorder recorder;
    ScopedGlApi scoped(recorder);
    {
        // The inner block ends the viewer's life while the recorder still stands in for GL, so
        // deletions made by its destructor after FreeGL would be counted too.
        ViewerRenderer viewer;
        // Nothing to remove yet: no call at all.
        viewer.RemoveTextureFond();
        EXPECT_TRUE(recorder.calls.empty());
        viewer.LoadTextureDegrade();
        viewer.LoadTextureDegrade();
        viewer.LoadTextureDegrade();
        // The replaced backgrounds keep their entries, without a name to delete again.
        EXPECT_EQ(viewer.GetListTextures().GetCount(), 3);
        EXPECT_EQ(viewer.GetindiceTextureFond(), 2);
        viewer.FreeGL();
    }
    // Counts the deletions by texture name; the key is a double because the recorder keeps call
    // arguments as doubles. A second deletion of a name would show as 2, a leaked texture as a
    // missing key.
    std::map<double, int> deleted;
    for (const test::GlCall& call : recorder.Named("glDeleteTextures"))
        for (double id : call.args)
            ++deleted[id];
    EXPECT_EQ(deleted, (std::map<double, int>{{1, 1}, {2, 1}, {3, 1}}));
}

TEST(ViewerTextures, RemovedBackgroundLeavesTheOthers) {
    test::GlRecorder recorder;
    ScopedGlApi scoped(recorder);
    ViewerRenderer viewer;
    viewer.LoadTextureDegrade();
    viewer.RemoveTextureFond();
    // Removing the background drops its entry from the list, whereas loading a new one over it
    // keeps the old entry.
    EXPECT_EQ(viewer.GetListTextures().GetCount(), 0);
    EXPECT_EQ(viewer.GetindiceTextureFond(), -1);
    EXPECT_FALSE(viewer.HasBackGroundBitmap());
    EXPECT_EQ(recorder.Count("glDeleteTextures"), 1u);
}

TEST(ViewerTextures, PortionCornerMovedInsideTheView) {
    test::GlRecorder recorder;
    ScopedGlApi scoped(recorder);
    ViewerRenderer viewer;
    RgbaPicture block;
    // The recorder's view is 4 x 4.
    viewer.RenderPortionToBMP(block, -5, 3, 2, 2);
    const std::vector<test::GlCall> reads = recorder.Named("glReadPixels");
    ASSERT_EQ(reads.size(), 1u);
    // The block keeps its size of 2 x 2 and only its corner moves: x = -5 goes up to 0, and y = 3
    // goes down to 4 - 2 = 2, the last row from which two rows still fit.
    EXPECT_EQ(reads[0].args[0], 0);
    EXPECT_EQ(reads[0].args[1], 2);
    EXPECT_EQ(block.width, 2);
    EXPECT_EQ(block.height, 2);
}

TEST(ViewerTextures, FrameReadWithRowsFromTheTop) {
    OffscreenContext context(8, 4);
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // The bottom row red.
    glEnable(GL_SCISSOR_TEST);
    // glClear respects the scissor box, so the second clear touches only GL row 0, the bottom one.
    // Without the box the whole frame would turn red.
    glScissor(0, 0, 8, 1);
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    ViewerRenderer viewer;
    RgbaPicture frame;
    viewer.RenderToBMP(frame);
    ASSERT_EQ(frame.width, 8);
    ASSERT_EQ(frame.height, 4);
    // GL counts rows from the bottom and the picture from the top, so the red row comes out as the
    // last one, 3, and row 0 is blue.
    EXPECT_EQ(pixel(frame, 3, 3), (std::array<uint8_t, 4>{255, 0, 0, 255}));
    EXPECT_EQ(pixel(frame, 3, 0), (std::array<uint8_t, 4>{0, 0, 255, 255}));
}

} // namespace
} // namespace tv
