/*
 * Checks colour packing, conversion between float and byte components, and the ramps that turn a
 * value into a colour. The packed form puts red lowest and alpha highest, and the ramp table pins
 * down clamping, quantising and the segment borders channel by channel.
 */
#include "foundation/colours.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tv {
namespace {

TEST(Colours, PackingKeepsRedInTheLowestByte) {
    EXPECT_EQ(make_rgba(1, 2, 3, 4), 0x04030201u);
    // The highest byte is dropped on the way to three components, and comes back as 0 in the next
    // check.
    EXPECT_EQ(color_to_coulRGB(0x7F030201u), make_coulRGB(1, 2, 3));
    EXPECT_EQ(coulRGB_to_color(make_coulRGB(1, 2, 3)), 0x00030201u);
    EXPECT_TRUE(rgba_equal(0x01020304u, 0x01020304u));
    EXPECT_FALSE(rgba_equal(0x01020304u, 0x81020304u));
}

TEST(Colours, FloatComponentsRoundHalvesToEvenAndClamp) {
    // 0.5 * 255 = 127.5 lies halfway, and the even neighbour is 128.
    EXPECT_EQ(coul4_to_rgba(make_coul4(1, 0.5f, 0, 1)), make_rgba(255, 128, 0, 255));
    EXPECT_EQ(coul4_to_rgba(make_coul4(1.2f, -0.1f, 0, 0)), make_rgba(255, 0, 0, 0));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN must end as 0, since converting it straight to an integer is undefined.
    EXPECT_EQ(coul4_to_rgba(make_coul4(nan, 0, 0, 0)), 0u);

    const t_coul4 back = rgba_to_coul4(make_rgba(0, 0, 255, 128));
    EXPECT_EQ(back[0], 0.0f);
    EXPECT_EQ(back[2], 1.0f);
    EXPECT_FLOAT_EQ(back[3], 128.0f / 255.0f);
}

TEST(Colours, RampTable) {
    struct Case {
        int palette;
        bool invert;
        int steps;
        float value;
        t_coulRGB expected;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Steps of 0 leave the value continuous; otherwise it is rounded to the nearest step: 0.3 with
    // 4 steps gives round(1.2) / 4 = 0.25, with 2 steps round(0.6) / 2 = 0.5. Values outside 0 to
    // 1 are clamped, NaN counts as 0, and the palette numbers 7 and -1 give black.
    const Case cases[] = {
        {0, false, 0, 0.0f, {0, 0, 255}},
        {0, false, 0, 1.0f, {255, 0, 0}},
        {0, false, 0, 0.5f, {0, 255, 0}}, // 0.5 opens the third segment
        {0, true, 0, 0.0f, {255, 0, 0}},
        {0, false, 0, -3.0f, {0, 0, 255}},
        {0, false, 0, 7.0f, {255, 0, 0}},
        {0, false, 0, nan, {0, 0, 255}},
        {0, false, 0, 0.125f, {0, 128, 255}}, // v = round(127.5) = 128
        {1, false, 4, 0.3f, {0, 127, 128}},   // quantised to 0.25
        {1, false, 0, 1.0f, {255, 0, 0}},
        {2, false, 0, 0.0f, {255, 0, 0}},
        {2, false, 0, 0.5f, {0, 255, 255}}, // 0.5 opens the cyan-to-blue segment
        {2, false, 0, 1.0f, {255, 0, 0}},
        {3, false, 0, 0.6f, {0, 255, 255}},
        {3, false, 0, 1.0f, {255, 0, 255}},
        {4, false, 0, 0.0f, {0, 0, 0}},
        {4, false, 0, 1.0f, {255, 255, 255}},
        {4, false, 2, 0.3f, {255, 255, 0}}, // 0.5 lies below 3 x the float 1/6: end of the third segment
        {7, false, 0, 0.5f, {0, 0, 0}},
        {-1, false, 0, 0.5f, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "palette " << c.palette << " value " << c.value);
        const t_coulRGB got = value_to_ramp_colour(c.palette, c.invert, c.steps, c.value);
        EXPECT_EQ(got.R, c.expected.R);
        EXPECT_EQ(got.G, c.expected.G);
        EXPECT_EQ(got.B, c.expected.B);
    }
}

} // namespace
} // namespace tv
