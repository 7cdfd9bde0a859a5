/*
 * Checks the rounding of reals to integers, the writers that turn numbers into text and the
 * readers that turn text back into numbers. read_decimal_text and read_integer_text return 0 on
 * success or a 1-based error position, while the plain readers only say whether the whole text was
 * a number. Many checks preset the target with a marker value to prove that a failed read does not
 * write to it. Writers and readers meet in the stored-number test, where a written text must read
 * back as something a float can hold.
 */
#include "platform/number_text.h"

#include "support/comma_locale.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>
#include <string>

namespace tv {
namespace {

// Every case runs with a comma as the process's decimal separator: the text must not change.
using NumberText = test::CommaLocaleTest;

// Ties go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. NaN and values beyond 64 bits
// give INT64_MIN, which is also the proper result for -2^63, so a caller cannot tell the two apart
// by the result. The value 0.5 - 2^-54 is the largest double below a half: adding 0.5 and cutting
// off would round up to 1, where 0 is right.
TEST_F(NumberText, RoundHalvesToEvenAndGivesTheIndefiniteValueOutOfRange) {
    const struct {
        double value;
        int64_t expected;
    } cases[] = {
        {2.5, 2},
        {3.5, 4},
        {-2.5, -2},
        {-3.5, -4},
        {0.5, 0},
        {1.5, 2},
        {2.4999999, 2},
        {-0.4, 0},
        {-0.5, 0},
        {-1.5, -2},
        {-0.6, -1},
        {-2.0000001, -2},
        {-7.0, -7},
        {0.5 - 0x1p-54, 0},
        {-0.5 + 0x1p-54, 0},
        {4503599627370495.5, 4503599627370496},   // 2^52 - 1/2: the last halves a double holds
        {-4503599627370495.5, -4503599627370496}, //
        {4503599627370494.5, 4503599627370494},
        {1e18, 1000000000000000000},
        {-9223372036854775808.0, INT64_MIN}, // -2^63 itself is in range
        {9223372036854774784.0, 9223372036854774784},
        {std::nan(""), INT64_MIN},
        {1e19, INT64_MIN},
        {9223372036854775808.0, INT64_MIN},
        {-1e300, INT64_MIN},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Round(c.value), c.expected) << c.value;
    // Just above a half in extended precision, exactly a half once rounded to double.
    const long double above_half = 2.5L + 0x1p-61L;
    // The long double form must not pass through double. Doubles near 2.5 lie 2^-51 apart, so the
    // extra 2^-61 would be lost and the tie would fall to 2.
    EXPECT_EQ(Round(above_half), 3);
    EXPECT_EQ(Round(static_cast<double>(above_half)), 2);
    EXPECT_EQ(Round(-2.5L - 0x1p-61L), -3);
    // Extended precision holds halves up to 2^63: the even neighbour of the last one is out of range.
    EXPECT_EQ(Round(0x1p63L - 1.5L), INT64_MAX - 1);
    // The neighbours are 2^63 - 1, which is odd, and 2^63, which is even but does not fit, hence
    // the out-of-range value.
    EXPECT_EQ(Round(0x1p63L - 0.5L), INT64_MIN);
    // Here the even neighbour is -2^63 itself, so INT64_MIN is the true rounded value and not the
    // marker.
    EXPECT_EQ(Round(-0x1p63L + 0.5L), INT64_MIN);
}

TEST_F(NumberText, RoundIgnoresTheRoundingModeOfTheProcessor) {
    const struct {
        double value;
        int64_t expected;
    } cases[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {-0.6, -1}, {2.4999999, 2}, {-0.5 + 0x1p-54, 0}};
    // The mode stays set after the test unless it is put back, and would then change arithmetic in
    // later tests.
    const int saved = std::fegetround();
    // Each mode would betray a rounding that follows the processor: upward turns 2.4999999 into 3,
    // downward turns 2.5 - 2^-54 style near-ties and -2.5 into lower values such as -3, and toward
    // zero turns 3.5 into 3.
    for (int mode : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
        ASSERT_EQ(std::fesetround(mode), 0);
        for (const auto& c : cases) {
            // Read at run time, so that no rounding is done by the compiler in its own mode.
            const volatile double value = c.value;
            const volatile long double extended = c.value;
            EXPECT_EQ(Round(value), c.expected) << c.value << " mode " << mode;
            EXPECT_EQ(Round(extended), c.expected) << c.value << " mode " << mode;
        }
    }
    std::fesetround(saved);
}

TEST_F(NumberText, GeneralWriterTable) {
    const double inf = std::numeric_limits<double>::infinity();
    // At most fifteen significant digits are written. Fixed notation is used for decimal exponents
    // from lowest_fixed_exponent up to 14, so 999999999999999 is written out and 1e15 becomes
    // 1E15. At the low end 0.00001 is 1E-5 with a limit of -4 but 0.00001 with -5. Negative zero
    // loses its sign.
    const struct {
        double value;
        int lowest_fixed_exponent;
        const char* expected;
    } cases[] = {
        {0.0, -4, "0"},
        {-0.0, -4, "0"},
        {1.5, -4, "1.5"},
        {-1234.5, -4, "-1234.5"},
        {1.0 / 3.0, -4, "0.333333333333333"},
        {999999999999999.0, -4, "999999999999999"},
        {1e15, -4, "1E15"},
        {123456789012345678.0, -4, "1.23456789012346E17"},
        {1.5e20, -4, "1.5E20"},
        {0.0001, -4, "0.0001"},
        {0.00001, -4, "1E-5"},
        {0.00001, -5, "0.00001"},
        {-2e-7, -5, "-2E-7"},
        {0.99999999999999999, -4, "1"},
        {std::nan(""), -4, "NAN"},
        {inf, -4, "INF"},
        {-inf, -4, "-INF"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(general_number_text(c.value, c.lowest_fixed_exponent), c.expected) << c.expected;
    // Extended reals are written from their own digits, also beyond the double range.
    EXPECT_EQ(general_number_text(1e4000L, -5), "1E4000");
    EXPECT_EQ(general_number_text(0.1L, -5), "0.1");
}

TEST_F(NumberText, DecimalReaderValuesAndErrorPositions) {
    // The error is the position of the first character that does not fit: the second point of
    // "1.2.3" is at 4. Text that stops too early reports one past its end, so "1e" gives 3 and
    // empty text gives 1. A value too large for the type gives 1, with or without a sign.
    const struct {
        const char* text;
        int32_t error;
        double value;
    } cases[] = {
        {"5", 0, 5},         {"-5.25", 0, -5.25}, {"+.5", 0, 0.5},   {"5.", 0, 5},     {"1e3", 0, 1000},
        {"1E-3", 0, 0.001},  {"-0", 0, 0},        {"00.10", 0, 0.1}, {"5.e1", 0, 50},  {"", 1, 0},
        {"-", 2, 0},         {".", 2, 0},         {"1.2.3", 4, 0},   {"1e", 3, 0},     {"1e+", 4, 0},
        {"inf", 1, 0},       {"-nan", 2, 0},      {"0x10", 2, 0},    {"1,5", 2, 0},    {" 5", 1, 0},
        {"5 ", 2, 0},        {"+-5", 2, 0},       {"1e400", 1, 0},   {"-1e400", 1, 0}, {"12.5E+02", 0, 1250},
        {"-7e-01", 0, -0.7}, {"1e5x", 4, 0},      {"1e-400", 0, 0},
    };
    for (const auto& c : cases) {
        // A marker that no case yields, so any write on a failed read is seen.
        double value = -99;
        EXPECT_EQ(read_decimal_text(c.text, value), c.error) << c.text;
        EXPECT_EQ(value, c.error == 0 ? c.value : -99) << c.text;
    }
}

TEST_F(NumberText, DecimalReaderRangeDependsOnTypeAndUnderflowRule) {
    double d = 1;
    // By default a number too small for the type is read as zero and keeps its sign.
    EXPECT_EQ(read_decimal_text("-1e-400", d), 0);
    EXPECT_EQ(d, 0.0);
    EXPECT_TRUE(std::signbit(d));
    EXPECT_EQ(read_decimal_text("4e-320", d), 0); // a denormal is a number
    EXPECT_GT(d, 0.0);
    EXPECT_EQ(read_decimal_text("1e-400", d, DecimalUnderflow::IsError), 1);
    // The digits themselves are zero, so nothing has underflowed and even the strict rule accepts
    // it.
    EXPECT_EQ(read_decimal_text("0e-400", d, DecimalUnderflow::IsError), 0);
    EXPECT_EQ(d, 0.0);

    long double ld = 0;
    // The same text is an error for a double; here the target type sets the range.
    EXPECT_EQ(read_decimal_text("1e400", ld), 0);
    EXPECT_EQ(ld, 1e400L);
    EXPECT_EQ(read_decimal_text("0.1", ld), 0);
    EXPECT_EQ(ld, 0.1L); // read as an extended real, not through double
    EXPECT_EQ(read_decimal_text("1e-5000", ld, DecimalUnderflow::IsError), 1);
    EXPECT_EQ(read_decimal_text("1e5000", ld), 1);
}

TEST_F(NumberText, IntegerReaderFormsLimitsAndErrorPositions) {
    constexpr auto int32 = IntegerLimits::Of<int32_t>();
    // Decimal digits must fit the signed range, while hexadecimal digits may fill all 32 bits, so
    // $FFFFFFFF reads as -1. A minus is applied to the hexadecimal value as well, which makes
    // -$80000000 the smallest integer. On overflow the position is that of the digit that went too
    // far: 10 for 2147483648 and, counting the dollar sign, 10 for $100000000.
    const struct {
        const char* text;
        int32_t error;
        int32_t value;
    } cases[] = {
        {"0", 0, 0},
        {"+7", 0, 7},
        {"-2147483648", 0, INT32_MIN},
        {"2147483647", 0, INT32_MAX},
        {"2147483648", 10, 0},
        {"-2147483649", 11, 0},
        {"$FFFFFFFF", 0, -1},
        {"0xffffffff", 0, -1},
        {"0X1f", 0, 31},
        {"-$1", 0, -1},
        {"-$80000000", 0, INT32_MIN},
        {"$100000000", 10, 0},
        {"$", 2, 0},
        {"0x", 3, 0},
        {"-", 2, 0},
        {"", 1, 0},
        {"12a", 3, 0},
        {"$1g", 3, 0},
        {" 1", 1, 0},
        {"1.0", 2, 0},
    };
    for (const auto& c : cases) {
        IntegerText parsed;
        EXPECT_EQ(read_integer_text(c.text, int32, parsed), c.error) << c.text;
        if (c.error == 0) {
            EXPECT_EQ(parsed.As<int32_t>(), c.value) << c.text;
        }
    }

    constexpr auto int64 = IntegerLimits::Of<int64_t>();
    IntegerText parsed;
    // The magnitude 2^63 is allowed only with a minus; without one the nineteenth digit overflows,
    // as checked below.
    EXPECT_EQ(read_integer_text("-9223372036854775808", int64, parsed), 0);
    EXPECT_EQ(parsed.As<int64_t>(), INT64_MIN);
    EXPECT_EQ(read_integer_text("9223372036854775808", int64, parsed), 19);
    EXPECT_EQ(read_integer_text("$FFFFFFFFFFFFFFFF", int64, parsed), 0);
    EXPECT_EQ(parsed.As<int64_t>(), -1);
    EXPECT_EQ(read_integer_text("$10000000000000000", int64, parsed), 18);
}

TEST(StoredNumbers, WhatAFloatHoldsAndWhatWritersPutForTheRest) {
    constexpr double kLargestFloat = std::numeric_limits<float>::max();
    struct Case {
        double value;
        bool fits;
    };
    const Case cases[] = {
        {kLargestFloat, true},
        {-kLargestFloat, true},
        {3.40282356e38, true},   // rounds down to the largest float
        {0x1.ffffffp127, false}, // half a unit above it: rounds to infinity
        {1e39, false},
        {1e-50, true}, // too small is zero, which is stored
        {std::numeric_limits<double>::infinity(), false},
        {std::nan(""), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fits_float(c.value), c.fits) << c.value;

    // No file value exists for NaN, so it becomes zero, and an infinity becomes the largest float
    // of the same sign. Ordinary numbers pass unchanged.
    EXPECT_EQ(stored_number(std::nan("")), 0.0);
    EXPECT_EQ(stored_number(2.5), 2.5);
    for (const double infinity :
         {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
        const double stored = stored_number(infinity);
        EXPECT_EQ(std::fabs(stored), kLargestFloat);
        EXPECT_EQ(std::signbit(stored), std::signbit(infinity));
        // Its text reads back into a float.
        double back = 0;
        // Fifteen digits round the largest float up to 3.40282346638529E38, slightly above the
        // real value. fits_float must therefore judge by what the number rounds to as a float; a
        // plain comparison with the maximum would refuse this text.
        ASSERT_EQ(read_decimal_text(general_number_text(stored, -4), back), 0);
        EXPECT_TRUE(fits_float(back));
    }
}

TEST_F(NumberText, ExactFormsWriteFixedScientificShortestAndTwoDigitTexts) {
    // The double nearest to 2.345 lies slightly above it, so this is no tie and rounds up.
    EXPECT_EQ(fixed_number_text(2.345, 2), "2.35");
    EXPECT_EQ(fixed_number_text(-0.004, 2), "0.00"); // rounds to zero: no sign
    EXPECT_EQ(fixed_number_text(-1.5, 0), "-2");
    // A negative count of decimals is taken as none.
    EXPECT_EQ(fixed_number_text(1.0, -3), "1");
    // Sixty decimals and the leading "0." make 62 characters.
    EXPECT_EQ(fixed_number_text(0.1, 100).size(), 62u); // at most 60 decimals
    EXPECT_EQ(scientific_number_text(1.5e20, 4), "1.5E20");
    EXPECT_EQ(scientific_number_text(-2e-7, 4), "-2E-7");
    // The second argument limits the decimals of the mantissa: 1.23456 is cut to 1.23 by rounding.
    // Trailing zeros are dropped, as 1.5E20 shows with a limit of 4.
    EXPECT_EQ(scientific_number_text(123456.0, 2), "1.23E5");
    EXPECT_EQ(scientific_number_text(-0.0, 4), "0E0");
    EXPECT_EQ(two_digit_text(7), "07");
    EXPECT_EQ(two_digit_text(0), "00");
    EXPECT_EQ(two_digit_text(12), "12");
    // Two digits are a minimum width; longer numbers are not cut.
    EXPECT_EQ(two_digit_text(123), "123");
    EXPECT_EQ(shortest_number_text(0.1), "0.1");
    // This form writes a small e with a signed exponent, unlike the capital E of the other
    // writers.
    EXPECT_EQ(shortest_number_text(1e20), "1e+20");
    EXPECT_EQ(shortest_number_text(-2.5), "-2.5");
}

TEST_F(NumberText, RoundingToIntegralRealsAndHalvesAwayFromZero) {
    // The two columns differ at ties: 2.5 goes to the even 2 in one and away from zero to 3 in the
    // other. The value just below a half must give 0 in both.
    const struct {
        double value;
        double integral;
        int64_t away;
    } cases[] = {
        {2.5, 2.0, 3},   {3.5, 4.0, 4}, {-2.5, -2.0, -3}, {0.49999999999999994, 0.0, 0},
        {-0.3, -0.0, 0}, {1.6, 2.0, 2}, {-1.4, -1.0, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(round_to_integral(c.value), c.integral) << c.value;
        // Zero and negative zero compare equal, so the sign is checked on its own: -0.3 must
        // become -0.0.
        EXPECT_EQ(std::signbit(round_to_integral(c.value)), std::signbit(c.integral)) << c.value;
        EXPECT_EQ(round_half_away(c.value), c.away) << c.value;
    }
    // Integral already, or no number: as they are.
    EXPECT_EQ(round_to_integral(1e300), 1e300);
    EXPECT_TRUE(std::isnan(round_to_integral(std::nan(""))));
    EXPECT_EQ(round_half_away(1e300), INT64_MIN);
}

TEST_F(NumberText, PlainReadersTakeTheWholeTextOrNothing) {
    int32_t i = 99;
    EXPECT_TRUE(read_plain_integer("-42", i));
    EXPECT_EQ(i, -42);
    // Stricter than read_integer_text: a plus sign and hexadecimal forms are refused too.
    for (const char* bad : {"+5", " 5", "5 ", "5x", "", "$10", "0x10", "2147483648"}) {
        i = 99;
        EXPECT_FALSE(read_plain_integer(bad, i)) << bad;
        EXPECT_EQ(i, 99) << bad;
    }
    uint32_t u = 7;
    // A minus is refused for an unsigned type instead of wrapping round to 4294967295.
    EXPECT_FALSE(read_plain_integer("-1", u));
    EXPECT_TRUE(read_plain_integer("4294967295", u));
    EXPECT_EQ(u, 4294967295u);

    double d = 0;
    EXPECT_TRUE(read_plain_real("-1.5e3", d));
    EXPECT_EQ(d, -1500.0);
    for (const char* bad : {"+1", "1.5 ", "1,5", "0x1p3", "1e999"}) {
        d = 3;
        EXPECT_FALSE(read_plain_real(bad, d)) << bad;
        EXPECT_EQ(d, 3) << bad;
    }

    // Preset to true, so that the check below proves a successful read clears it.
    bool out_of_range = true;
    // Returns how many characters were used: "12.5" is taken and the second point stops the read.
    // A return of 0 means that no number starts there, and the target is left alone.
    EXPECT_EQ(read_fixed_prefix("12.5.3", d, out_of_range), 4u);
    EXPECT_EQ(d, 12.5);
    EXPECT_FALSE(out_of_range);
    EXPECT_EQ(read_fixed_prefix("2e5", d, out_of_range), 1u); // no exponent in fixed notation
    EXPECT_EQ(d, 2.0);
    d = 3;
    EXPECT_EQ(read_fixed_prefix(".x", d, out_of_range), 0u);
    EXPECT_EQ(d, 3);
    // A one with 400 zeros is beyond a double: the flag is set and d keeps its 3.
    read_fixed_prefix("1" + std::string(400, '0'), d, out_of_range);
    EXPECT_TRUE(out_of_range);
    EXPECT_EQ(d, 3);
}

} // namespace
} // namespace tv
