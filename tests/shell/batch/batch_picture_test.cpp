/*
 * Checks how a batch picture is cropped to its content and how its background becomes transparent.
 * Both tests paint small synthetic pictures with picture_with: one compares the crop rectangle,
 * the other encodes the same picture as GIF and PNG, decodes both and compares them pixel by
 * pixel.
 */
#include "shell/batch/batch_picture.h"

#include "platform/gif_codec.h"
#include "platform/png_codec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tv::test {
namespace {

// A picture of the batch background with the given blocks of another colour.
struct Block {
    int x0, y0, x1, y1; // inclusive
};
// The background is painted fully opaque, so transparency found later comes from the conversion
// under test. Corners are inclusive: {0, 0, 2, 2} colours nine pixels.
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
    // A margin of 20 surrounds the content: columns 40 to 59 give 20 to 79. It is cut at the
    // borders, with 100 and 80 as the far limits. Not every row and column is scanned, so in the
    // third case the bottom is 59 rather than 40 + 20 = 60, and a strip three columns wide can be
    // missed, which gives the whole picture like an empty one.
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
    // Two colours far apart, painted as rows 5 and 6 over columns 5 to 7, give the GIF palette
    // more than the block colour to keep.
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
                // Five bits leave steps of 8: a channel of 30 cut to 24 is 6 away, within the
                // tolerance. Background pixels are skipped, as only their alpha matters.
                for (int c = 0; c < 3; ++c)
                    EXPECT_NEAR(decoded.At(x, y)[c], source[c], 8) << x << "," << y;
            }
        }
}

} // namespace
} // namespace tv::test
