// The comparison of rendered pictures with their references: what a compiler or an optimisation
// level moves (a line on the other side of a pixel centre, a colour off by a unit or two) agrees;
// what is really wrong (a line missing, added or moved far, a wrong colour) does not.
#include "support/picture_compare.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace tv {
namespace {

using Colour = std::array<uint8_t, 3>;
constexpr Colour kBackground{25, 25, 38};
constexpr Colour kLine{230, 230, 60};
// The case with colours off by the tolerance moves each channel of the lines by exactly this
// amount (230 to 238, 230 to 222, 60 to 68) and expects agreement, so the limit is inclusive.
constexpr int32_t kTolerance = 8;

// Appends four bytes per pixel with alpha at 255. paint leaves that byte alone, so the test
// pictures stay opaque.
RgbaPicture filled(int32_t p_width, int32_t p_height, Colour p_colour) {
    RgbaPicture picture{p_width, p_height, {}};
    picture.pixels.reserve(static_cast<size_t>(p_width) * static_cast<size_t>(p_height) * 4);
    for (int32_t i = 0; i < p_width * p_height; ++i)
        picture.pixels.insert(picture.pixels.end(), {p_colour[0], p_colour[1], p_colour[2], 255});
    return picture;
}

// Writes through the pointer without a range check of its own, so callers keep p_x and p_y inside
// the picture.
void paint(RgbaPicture& pv_picture, int32_t p_x, int32_t p_y, Colour p_colour) {
    uint8_t* pixel = pv_picture.At(p_x, p_y);
    pixel[0] = p_colour[0];
    pixel[1] = p_colour[1];
    pixel[2] = p_colour[2];
}

// A 40 x 30 picture with a horizontal line on row 10 and a diagonal one, each a pixel wide.
RgbaPicture lines(int32_t p_row = 10, int32_t p_diagonal_shift = 0, Colour p_colour = kLine) {
    // The horizontal line covers columns 5 to 34, the diagonal runs from (10, 14) to (24, 28).
    // With the rows 10 to 12 and the shift of 0 or 1 used below, the two lines stay apart and
    // inside the picture.
    RgbaPicture picture = filled(40, 30, kBackground);
    for (int32_t x = 5; x < 35; ++x)
        paint(picture, x, p_row, p_colour);
    for (int32_t i = 0; i < 15; ++i)
        paint(picture, 10 + i + p_diagonal_shift, 14 + i, p_colour);
    return picture;
}

struct PictureCase {
    const char* name;
    std::function<RgbaPicture()> make;
};

// Expects no disagreeing pixel at all, not just a count within the allowance, so the comparison
// itself has to absorb a shift of one pixel.
TEST(PictureComparison, WhatRasterisationMovesAgrees) {
    const RgbaPicture reference = lines();
    const std::vector<PictureCase> cases{
        {"the same picture", [] { return lines(); }},
        {"the horizontal line a pixel lower", [] { return lines(11); }},
        {"the diagonal line a pixel to the right", [] { return lines(10, 1); }},
        {"a line a pixel longer",
         [] {
             RgbaPicture p = lines();
             // The line ends at column 34, so this pixel touches its end.
             paint(p, 35, 10, kLine);
             return p;
         }},
        {"colours off by the tolerance",
         [] {
             return lines(10, 0, {238, 222, 68});
         }},
    };
    for (const PictureCase& c : cases) {
        const test::PictureDifference d = test::compare_pictures(c.make(), reference, kTolerance);
        EXPECT_EQ(d.pixels, 0) << c.name;
    }
}

TEST(PictureComparison, WhatIsReallyWrongDisagreesAllAlong) {
    const RgbaPicture reference = lines();
    const std::vector<PictureCase> cases{
        {"the horizontal line missing",
         [] {
             RgbaPicture p = lines();
             // Painting the background over the 30 pixels leaves the diagonal in place, so the
             // missing line alone has to exceed the allowance.
             for (int32_t x = 5; x < 35; ++x)
                 paint(p, x, 10, kBackground);
             return p;
         }},
        {"a line added",
         [] {
             RgbaPicture p = lines();
             // These 26 pixels lie four columns beyond the end of the horizontal line, so no line
             // pixel of the reference is next to them.
             for (int32_t y = 2; y < 28; ++y)
                 paint(p, 38, y, kLine);
             return p;
         }},
        {"the horizontal line two pixels lower", [] { return lines(12); }},
        {"the lines in another colour",
         [] {
             // Green drops from 230 to 60 while red and blue stay, so one wrong channel is enough
             // to disagree.
             return lines(10, 0, {230, 60, 60});
         }},
        {"a wrong colour over an area",
         [] {
             RgbaPicture p = lines();
             // A block of 10 by 10 pixels beside the diagonal, with green at 45 instead of 25: a
             // difference of 20 against a tolerance of 8.
             for (int32_t y = 18; y < 28; ++y)
                 for (int32_t x = 26; x < 36; ++x)
                     paint(p, x, y, {25, 45, 38});
             return p;
         }},
    };
    for (const PictureCase& c : cases) {
        const test::PictureDifference d = test::compare_pictures(c.make(), reference, kTolerance);
        EXPECT_GT(d.pixels, test::disagreeing_pixels_allowed(40 * 30)) << c.name;
    }
}

// Pixels that disagree here and there pass up to the allowance, and one more fails.
TEST(PictureComparison, AllowsAFewDisagreeingPixels) {
    test::TempDir temp;
    const std::string path = temp.file("reference.png");
    const RgbaPicture reference = filled(40, 30, kBackground);
    ASSERT_TRUE(test::write_png(path, reference));
    const int64_t allowed = test::disagreeing_pixels_allowed(40 * 30);
    // Sets single pixels on a grid with a step of 3, twelve to a row: speck 0 is at (2, 2), speck
    // 11 at (35, 2), speck 12 at (2, 5). The step keeps the specks from touching each other. Ten
    // such rows fit the picture, so p_count may go up to 120.
    const auto specks = [&](int64_t p_count) {
        RgbaPicture p = reference;
        for (int64_t i = 0; i < p_count; ++i)
            paint(p, static_cast<int32_t>(2 + 3 * (i % 12)), static_cast<int32_t>(2 + 3 * (i / 12)), kLine);
        return p;
    };
    EXPECT_TRUE(test::matches_reference(specks(allowed), path, "picture_compare_specks", kTolerance));
    EXPECT_FALSE(test::matches_reference(specks(allowed + 1), path, "picture_compare_specks", kTolerance));
}

TEST(PictureComparison, AMissingOrDifferentlySizedReferenceFails) {
    test::TempDir temp;
    const std::string path = temp.file("reference.png");
    // Nothing has been written to path yet, so this is the missing reference.
    EXPECT_FALSE(test::matches_reference(lines(), path, "picture_compare_missing", kTolerance));
    // 30 by 40 has as many pixels as 40 by 30, so a check of the pixel count alone would not
    // notice the difference in size.
    ASSERT_TRUE(test::write_png(path, filled(30, 40, kBackground)));
    EXPECT_FALSE(test::matches_reference(lines(), path, "picture_compare_size", kTolerance));
}

} // namespace
} // namespace tv
