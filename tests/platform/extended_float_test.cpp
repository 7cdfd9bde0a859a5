#include "platform/exceptions.h"
#include "platform/stream.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

namespace tv {
namespace {

using ::testing::ElementsAreArray;

struct ExtendedCase {
    const char* name;
    float value;
    t_extended_bytes bytes;
};

// Byte layouts worked out by hand from the format: significand little-endian, then exponent and sign.
const ExtendedCase kExact[] = {
    {"zero", 0.0f, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {"one", 1.0f, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}},
    {"minus_two_and_a_half", -2.5f, {0, 0, 0, 0, 0, 0, 0, 0xA0, 0x00, 0xC0}},
    {"a_tenth", 0.1f, {0, 0, 0, 0, 0, 0xCD, 0xCC, 0xCC, 0xFB, 0x3F}},
    {"minus_zero", -0.0f, {0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x80}},
    {"infinity", std::numeric_limits<float>::infinity(), {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x7F}},
    // 2^-149: the leading one moves to the integer bit, exponent 16383 - 149 = 0x3F6A.
    {"smallest_subnormal", std::bit_cast<float>(0x00000001u), {0, 0, 0, 0, 0, 0, 0, 0x80, 0x6A, 0x3F}},
    // 2^-126 (1 - 2^-23): integer bit and 22 more ones, exponent 16383 - 127 = 0x3F80.
    {"largest_subnormal", std::bit_cast<float>(0x007FFFFFu), {0, 0, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0x80, 0x3F}},
    {"largest_float", std::numeric_limits<float>::max(), {0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7E, 0x40}},
};

class ExtendedExact : public ::testing::TestWithParam<ExtendedCase> {};

TEST_P(ExtendedExact, WritesTheBytesAndReadsTheSameBitsBack) {
    const ExtendedCase& c = GetParam();
    TMemoryStream stream;
    stream.WriteExtended(c.value);
    EXPECT_THAT(stream.Bytes(), ElementsAreArray(c.bytes));
    stream.SetPosition(0);
    EXPECT_EQ(std::bit_cast<uint32_t>(stream.ReadExtended()), std::bit_cast<uint32_t>(c.value));
}

INSTANTIATE_TEST_SUITE_P(Values, ExtendedExact, ::testing::ValuesIn(kExact),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

struct RoundingCase {
    const char* name;
    t_extended_bytes bytes;
    uint32_t float_bits;
};

const RoundingCase kRounding[] = {
    // 1 + 2^-24 + 2^-60: just above the halfway point; rounding through double would land on the
    // tie and go to even (1.0); rounded once it goes up.
    {"above_half_goes_up", {0x08, 0, 0, 0, 0x80, 0, 0, 0x80, 0xFF, 0x3F}, 0x3F800001u},
    {"exact_half_goes_to_even_below", {0, 0, 0, 0, 0x80, 0, 0, 0x80, 0xFF, 0x3F}, 0x3F800000u},
    // 1 + 2^-23 + 2^-24: a tie above an odd significand goes up to the even one.
    {"exact_half_goes_to_even_above", {0, 0, 0, 0, 0x80, 0x01, 0, 0x80, 0xFF, 0x3F}, 0x3F800002u},
    {"carry_into_the_exponent", {0, 0, 0, 0, 0x80, 0xFF, 0xFF, 0xFF, 0xFF, 0x3F}, 0x40000000u},
    {"beyond_the_range_is_infinity", {0, 0, 0, 0, 0, 0, 0, 0x80, 0x7F, 0x40}, 0x7F800000u},
    {"rounding_past_the_largest_is_infinity", {0, 0, 0, 0, 0x80, 0xFF, 0xFF, 0xFF, 0x7E, 0xC0}, 0xFF800000u},
    // 2^-150 is half the smallest subnormal: a tie, even is zero; a little more gives 2^-149.
    {"half_the_smallest_subnormal", {0, 0, 0, 0, 0, 0, 0, 0x80, 0x69, 0x3F}, 0x00000000u},
    {"above_half_the_smallest_subnormal", {1, 0, 0, 0, 0, 0, 0, 0x80, 0x69, 0x3F}, 0x00000001u},
    {"far_below_is_signed_zero", {0, 0, 0, 0, 0, 0, 0, 0x80, 0x01, 0x80}, 0x80000000u},
    {"extended_subnormal_is_zero", {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0x00000000u},
};

class ExtendedRounding : public ::testing::TestWithParam<RoundingCase> {};

TEST_P(ExtendedRounding, RoundsOnceToNearestEven) {
    EXPECT_EQ(std::bit_cast<uint32_t>(extended_to_float(GetParam().bytes)), GetParam().float_bits);
}

INSTANTIATE_TEST_SUITE_P(Values, ExtendedRounding, ::testing::ValuesIn(kRounding),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

TEST(ExtendedSpecial, NaNsAndUnnormalsReadAsNaN) {
    EXPECT_TRUE(std::isnan(extended_to_float({0, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0x7F})));
    // Exponent 0x7FFF without the integer bit is no infinity.
    EXPECT_TRUE(std::isnan(extended_to_float({0, 0, 0, 0, 0, 0, 0, 0x00, 0xFF, 0xFF})));
    // Integer bit clear with a non-zero exponent: an unnormal.
    EXPECT_TRUE(std::isnan(extended_to_float({0, 0, 0, 0, 0, 0, 0, 0x40, 0xFF, 0x3F})));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(std::isnan(extended_to_float(float_to_extended(nan))));
    EXPECT_EQ(extended_to_float(float_to_extended(-std::numeric_limits<float>::infinity())),
              -std::numeric_limits<float>::infinity());
}

TEST(ExtendedSpecial, ReadingPastTheEndRaises) {
    TMemoryStream stream;
    stream.WriteBuffer("123456789", 9);
    stream.SetPosition(0);
    EXPECT_THROW(stream.ReadExtended(), EReadError);
}

} // namespace
} // namespace tv
