/*
 * Pins down how measures are named, converted, written as text and read back, mostly through
 * tables of rows run in a loop, each failure labelled with its row. Values travel from an internal
 * unit through a conversion to displayed text, and parsing runs the same path backwards, so
 * several tests feed one direction's output into the other. The number-text suites share a fixture
 * that sets a comma locale, while the name, conversion, symbol and list tests run without it.
 * Where a function has a checked form, the plain form is called on the same input and must return
 * the same value.
 */
#include "foundation/units.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "platform/exceptions.h"
#include "support/comma_locale.h"

namespace tv {
namespace {

// The number text of these suites must not change with the process locale: they run with a comma
// as its decimal separator.
using FormatNumber = test::CommaLocaleTest;
using FormatMeasure = test::CommaLocaleTest;
using ParseMeasure = test::CommaLocaleTest;
using NumberText = test::CommaLocaleTest;

TEST(UnitNames, NamesRoundTripAndUnstoredUnitsStayUnnamed) {
    // Walks the enum by number, so it relies on consecutive values from TU_MM to TU_MASS_LBS. A
    // unit added after TU_MASS_LBS would not be visited.
    for (int u = TU_MM; u <= TU_MASS_LBS; ++u) {
        const auto unit = static_cast<t_Unite>(u);
        const std::string name = unit_to_name(unit);
        // Depends on enum order: TU_MASS_GR and whatever follows it up to TU_MASS_LBS must have an
        // empty name, as must TU_NOUNIT.
        const bool unnamed = unit == TU_NOUNIT || unit >= TU_MASS_GR;
        EXPECT_EQ(name.empty(), unnamed) << u;
        if (!unnamed) {
            t_Unite back = TU_NOUNIT;
            EXPECT_TRUE(unit_from_name(name, back));
            EXPECT_EQ(back, unit);
        }
    }
    EXPECT_EQ(unit_to_name(TU_FOOT_IMPERIAL), "TU_FOOT_IMPERIAL");

    // Preset to a unit that none of the three texts names: a failed lookup must return false and
    // also leave the caller's variable untouched. Matching is case-sensitive, so "tu_mm" fails.
    t_Unite unit = TU_KNOT;
    EXPECT_FALSE(unit_from_name("tu_mm", unit));
    EXPECT_FALSE(unit_from_name("", unit));
    EXPECT_FALSE(unit_from_name("TU_MASS_KG", unit));
    EXPECT_EQ(unit, TU_KNOT);
}

TEST(UnitNames, MeasureKindNames) {
    const std::pair<t_TypeMesure, const char*> names[] = {
        {TM_SANSUNITE, "NOUNIT"}, {TM_LONGUEUR, "LENGTH"}, {TM_SURFACE, "AREA"},        {TM_ANGLE, "ANGLE"},
        {TM_SPEED, "SPEED"},      {TM_TEXT, "TEXT"},       {TM_UNDEFINED, "UNDEFINED"}, {TM_MASS, "MASS"},
    };
    for (const auto& [kind, name] : names) {
        EXPECT_EQ(measure_type_to_name(kind), name);
        EXPECT_EQ(measure_type_from_name(name), kind);
    }
    // Unlike unit names, kind names are matched without regard to case or surrounding blanks.
    // Unknown and empty texts give TM_UNDEFINED, the same result as the text "UNDEFINED", so a
    // caller cannot tell the two apart.
    EXPECT_EQ(measure_type_from_name(" length "), TM_LONGUEUR);
    EXPECT_EQ(measure_type_from_name("Mass"), TM_MASS);
    EXPECT_EQ(measure_type_from_name("volume"), TM_UNDEFINED);
    EXPECT_EQ(measure_type_from_name(""), TM_UNDEFINED);

    EXPECT_EQ(internal_unit_of_measure(TM_SANSUNITE), TU_NOUNIT);
    // An area has the metre as its internal unit, not a unit of its own; convert_unit deals with
    // the squaring from the kind it is given.
    EXPECT_EQ(internal_unit_of_measure(TM_SURFACE), TU_M);
    EXPECT_EQ(internal_unit_of_measure(TM_ANGLE), TU_RADIAN);
    EXPECT_EQ(internal_unit_of_measure(TM_SPEED), TU_MS);
    EXPECT_EQ(internal_unit_of_measure(TM_TEXT), TU_NOUNIT);
    EXPECT_EQ(internal_unit_of_measure(TM_UNDEFINED), TU_M);
    EXPECT_EQ(internal_unit_of_measure(TM_MASS), TU_MASS_KG);
}

TEST(UnitNames, SizeFlag) {
    EXPECT_EQ(size_flag_to_text(true, true), "Large");
    EXPECT_EQ(size_flag_to_text(true, false), "Small");
    // With the first flag false, the second chooses between "%" and no text. Reading back recovers
    // only the second flag: "Large" and "%" give true, "Small" and "" give false.
    EXPECT_EQ(size_flag_to_text(false, true), "%");
    EXPECT_EQ(size_flag_to_text(false, false), "");
    EXPECT_TRUE(size_flag_from_text(" LARGE "));
    EXPECT_TRUE(size_flag_from_text("%"));
    EXPECT_FALSE(size_flag_from_text("Small"));
    EXPECT_FALSE(size_flag_from_text(""));
}

// One row type serves both directions. In the forward table value is in from and expected in to;
// in the inverse table value is in to and expected in from.
struct ConversionCase {
    t_Unite from;
    t_Unite to;
    t_TypeMesure kind;
    double value;
    double expected;
};

TEST(UnitConversion, ForwardTable) {
    // For an area the source side takes the root and the target side squares again: 1 square metre
    // to feet is 1, then 1 / 0.3048 = 3.28084, then its square, 10.7639. With TU_NOUNIT as target
    // the square is skipped, so 4 stays at its root, 2.
    const ConversionCase cases[] = {
        {TU_M, TU_MM, TM_LONGUEUR, 1.234, 1234},
        {TU_M, TU_INCH, TM_LONGUEUR, 0.0254, 1},
        {TU_M, TU_FOOT_IMPERIAL, TM_LONGUEUR, 0.3048, 1},
        {TU_M, TU_YARD, TM_LONGUEUR, 0.9144, 1},
        {TU_M, TU_CM, TM_LONGUEUR, 2.5, 250},
        {TU_RADIAN, TU_DEGRE, TM_ANGLE, M_PI, 180},
        {TU_MS, TU_KNOT, TM_SPEED, 1, 1.94384449244},
        {TU_MS, TU_KMH, TM_SPEED, 10, 36},
        {TU_MASS_KG, TU_MASS_LBS, TM_MASS, 1, 2.204623},
        {TU_MASS_OZ, TU_MASS_GR, TM_MASS, 1, 28.35},
        {TU_MASS_KG, TU_MASS_OZ, TM_MASS, 2, 70.547924},
        {TU_NOUNIT, TU_PERCENT, TM_SANSUNITE, 0.25, 25},
        {TU_NOUNIT, TU_PERCENT, TM_TEXT, 0.5, 50},
        // A ratio "shown" in a length unit is not converted.
        {TU_NOUNIT, TU_MM, TM_SANSUNITE, 0.25, 0.25},
        // Areas: mm and cm show square metres; other units take the root, the factor, the square.
        {TU_M, TU_MM, TM_SURFACE, 2, 2},
        {TU_M, TU_CM, TM_SURFACE, 2, 2},
        {TU_M, TU_FOOT, TM_SURFACE, 1, 10.763910416709722},
        // A side without factor skips its step, its root or square included.
        {TU_M, TU_PERCENT, TM_LONGUEUR, 3, 3},
        {TU_NOUNIT, TU_FOOT, TM_SURFACE, 1, 1 / (0.3048 * 0.3048)},
        {TU_M, TU_NOUNIT, TM_SURFACE, 4, 2},
    };
    for (const auto& c : cases) {
        // The tolerance is relative above 1 and absolute below: 1234 may be off by about 1.2e-6,
        // 0.25 by 1e-9. Without the floor of 1, small results would be held to a needlessly tight
        // bound.
        EXPECT_NEAR(convert_unit(c.from, c.to, c.kind, c.value), c.expected, 1e-9 * std::max(1.0, c.expected))
            << unit_to_name(c.from) << " -> " << unit_to_name(c.to) << " kind " << int(c.kind);
    }
}

TEST(UnitConversion, InverseUndoesForward) {
    // The units are given in the same order as for the forward call, so 1234 with TU_M and TU_MM
    // means 1234 mm and gives 1.234 m.
    const ConversionCase cases[] = {
        {TU_M, TU_MM, TM_LONGUEUR, 1234, 1.234},
        {TU_M, TU_INCH_IMPERIAL, TM_LONGUEUR, 1, 0.0254},
        {TU_RADIAN, TU_DEGRE, TM_ANGLE, 90, M_PI / 2},
        {TU_MS, TU_KNOT, TM_SPEED, 1.94384449244, 1},
        {TU_NOUNIT, TU_PERCENT, TM_SANSUNITE, 25, 0.25},
        {TU_M, TU_MM, TM_SURFACE, 2, 2},
        {TU_M, TU_FOOT, TM_SURFACE, 10.763910416709722, 1},
        // Ounces to kilograms use the ounce's own factor, the pound's stated inverse the other way.
        {TU_MASS_KG, TU_MASS_OZ, TM_MASS, 1, 0.02835},
        {TU_MASS_LBS, TU_MASS_KG, TM_MASS, 1, 2.204623},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(convert_unit_inverse(c.from, c.to, c.kind, c.value), c.expected, 1e-9)
            << unit_to_name(c.from) << " <- " << unit_to_name(c.to);
    }
    // Areas in mm or cm are displayed in square metres, so the requested number of decimals is
    // replaced by 3, whether it was lower (1) or higher (5). Lengths, and areas in feet, keep the
    // requested number.
    EXPECT_EQ(decimals_for_unit(TU_MM, 1, TM_SURFACE), 3);
    EXPECT_EQ(decimals_for_unit(TU_CM, 5, TM_SURFACE), 3);
    EXPECT_EQ(decimals_for_unit(TU_MM, 1, TM_LONGUEUR), 1);
    EXPECT_EQ(decimals_for_unit(TU_FOOT, 2, TM_SURFACE), 2);
}

TEST(UnitSymbols, Table) {
    struct Case {
        t_Unite unit;
        t_TypeMesure kind;
        bool short_form;
        bool mark;
        const char* expected;
    };
    // The mark flag adds "(imp)" to imperial units only: TU_INCH with it set is still "inch".
    // Symbols depend on the kind too: TU_MM gives a square metre sign for an area and nothing for
    // a ratio. The escaped bytes are the UTF-8 degree and superscript-two signs.
    const Case cases[] = {
        {TU_MM, TM_LONGUEUR, true, false, "mm"},
        {TU_INCH, TM_LONGUEUR, true, false, "in"},
        {TU_INCH, TM_LONGUEUR, false, true, "inch"},
        {TU_INCH_IMPERIAL, TM_LONGUEUR, false, true, "inch(imp)"},
        {TU_FOOT_IMPERIAL, TM_LONGUEUR, true, true, "ft(imp)"},
        {TU_FOOT_IMPERIAL, TM_LONGUEUR, true, false, "ft"},
        {TU_DEGRE, TM_ANGLE, true, false, "\xC2\xB0"},
        {TU_KNOT, TM_SPEED, true, false, "knt"},
        {TU_MM, TM_SURFACE, true, false, "m\xC2\xB2"},
        {TU_FOOT, TM_SURFACE, true, false, "ft\xC2\xB2"},
        {TU_PERCENT, TM_SANSUNITE, true, false, "%"},
        {TU_MM, TM_SANSUNITE, true, false, ""},
        {TU_NOUNIT, TM_LONGUEUR, true, false, ""},
        {TU_MASS_LBS, TM_MASS, true, false, "lbs"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(unit_symbol(c.unit, c.kind, c.short_form, c.mark), c.expected) << c.expected;
}

TEST_F(FormatNumber, FixedAndScientificTable) {
    struct Case {
        int32_t decimals;
        bool keep;
        int32_t sci;
        double value;
        float upper;
        float lower;
        bool significant;
        const char* expected;
    };
    // Without keep, decimals shrink as the integer part grows: at 5 decimals, 123.456789 gives
    // "123.46" but a whole 10 keeps all five. The significant rows stop at ten digits once there
    // is an integer part, so 1.5 at 12 decimals shows nine. A threshold of 0 switches its
    // scientific form off. The mantissa drops trailing zeros after rounding, which is how 999999
    // becomes "1E6". Zero stays fixed even under a lower threshold, and -0.001 loses its sign when
    // it rounds to "0.00".
    const Case cases[] = {
        {5, false, 4, 123.456789, 0, 0, false, "123.46"},
        {5, false, 4, 123.456789, 0, 0, true, "123.45679"},
        {5, false, 4, 10, 0, 0, false, "10.00000"},
        {5, false, 4, 10.5, 0, 0, false, "10.500"},
        {5, false, 4, 12345.6, 0, 0, false, "12346"},
        {5, true, 4, 12345.6, 0, 0, false, "12345.60000"},
        {2, false, 4, 1500.26, 0, 0, false, "1500.3"},
        {12, false, 4, 1.5, 0, 0, true, "1.500000000"},
        {12, false, 4, 0.5, 0, 0, true, "0.500000000000"},
        {3, false, 4, 2e9, 0, 0, true, "2000000000"},
        {2, false, 4, -3.14159, 0, 0, false, "-3.14"},
        {2, false, 4, -0.001, 0, 0, false, "0.00"},
        {3, false, 4, 123456, 1000, 0, false, "1.2346E5"},
        {3, false, 4, -123456, 1000, 0, false, "-1.2346E5"},
        {3, false, 4, 0.00012, 0, 0.001f, false, "1.2E-4"},
        {3, false, 4, 0, 0, 0.001f, false, "0.000"},
        {3, false, 0, 123456, 1000, 0, false, "1E5"},
        {3, false, 2, 150000, 1000, 0, false, "1.5E5"},
        {3, false, 9, 123456789012.0, 1000, 0, false, "1.23456789E11"},
        {3, false, 4, 999999, 1000, 0, false, "1E6"},
        {3, false, 42, 123456, 1000, 0, false, "1.2346E5"},
        {2, false, 4, std::numeric_limits<double>::quiet_NaN(), 0, 0, false, "NAN"},
        {2, false, 4, std::numeric_limits<double>::infinity(), 1000, 0, false, "INF"},
        {2, false, 4, -std::numeric_limits<double>::infinity(), 0, 0, false, "-INF"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(format_number(c.decimals, c.keep, c.sci, c.value, c.upper, c.lower, c.significant, false),
                  c.expected)
            << c.value;
    }
    // The last argument strips trailing zeros after the decimal point, and the point itself if
    // nothing follows. The third case guards the zeros of a whole number: 200 must not become "2".
    EXPECT_EQ(format_number(3, true, 4, 2.5, 0, 0, false, true), "2.5");
    EXPECT_EQ(format_number(3, true, 4, 2.0, 0, 0, false, true), "2");
    EXPECT_EQ(format_number(0, true, 4, 200.0, 0, 0, false, true), "200");
}

TEST_F(FormatNumber, Vectors) {
    EXPECT_EQ(format_vect2({1.5f, -2.25f}, 2, true, 0, 4, "; ", " m"), "1.50 m; -2.25 m");
    // The scientific threshold applies to each component separately: only 30000 passes 10000 and
    // becomes "3E4". The separator goes between components, while the suffix, as the case above
    // shows, follows each one.
    EXPECT_EQ(format_vect3({1.f, 2.f, 30000.f}, 1, false, 10000, 2, ",", ""), "1.0,2.0,3E4");
}

TEST_F(FormatMeasure, ImperialAndDecimal) {
    struct Case {
        t_Unite display;
        double metres;
        const char* expected;
    };
    // The two digits after the point in an imperial text are sixteenths of an inch, not
    // hundredths. 1.61 m is 63.386 inches, or 5 feet 3.386 inches; 0.386 * 16 rounds to 6, hence
    // 5'3.06". 1.6 m leaves 2.992 inches, whose 15.87 sixteenths round to 16 and carry to 3.00.
    // TU_INCH_IMPERIAL never carries into feet, so 12.5 inches stays "12.08".
    const Case cases[] = {
        {TU_FOOT_IMPERIAL, 1.6, "5'3.00\""},
        {TU_FOOT_IMPERIAL, 1.61, "5'3.06\""},
        {TU_FOOT_IMPERIAL, 0.3048, "1'0.00\""},
        {TU_FOOT_IMPERIAL, -1.61, "-5'3.06\""},
        // 11 inches and 15.9 sixteenths: carries into the next inch, then the next foot.
        {TU_FOOT_IMPERIAL, (1 + (11 + 15.9 / 16) / 12) * 0.3048, "2'0.00\""},
        {TU_FOOT_IMPERIAL, 0, "0'0.00\""},
        {TU_INCH_IMPERIAL, -0.0254, "-1.00\""},
        {TU_INCH_IMPERIAL, 0.0254 * 12.5, "12.08\""},
        {TU_INCH_IMPERIAL, 0.0254 * (2 + 15.8 / 16), "3.00\""},
        {TU_MM, 1.23456, "1234.6"},
        {TU_M, 1.23456, "1.23"},
    };
    // The two decimals asked for have no effect on the imperial rows, which show sixteenths. They
    // are an upper limit for the others: 1234.56 mm comes out with one.
    for (const auto& c : cases)
        EXPECT_EQ(format_measure(TU_M, c.display, TM_LONGUEUR, c.metres, 2, false), c.expected) << c.metres;
    // The imperial forms are for lengths only.
    EXPECT_EQ(format_measure(TU_M, TU_FOOT_IMPERIAL, TM_SURFACE, 1, 3, false), "10.764");
    EXPECT_EQ(format_measure(TU_RADIAN, TU_DEGRE, TM_ANGLE, M_PI, 1, false), "180.0");
}

TEST_F(ParseMeasure, ImperialDecimalAndErrors) {
    struct Case {
        const char* text;
        t_Unite display;
        float expected;
        bool ok;
    };
    // Single precision, like the parser's result; expected values below are in metres.
    const float ft = 0.3048f;
    const float in = 0.0254f;
    // A leading minus covers the whole length: -5' 3.06" is -(5 + 3.375 / 12) feet, not minus five
    // feet plus some inches. A missing foot part counts as zero, and a plain number is read in the
    // display unit. The rest must be a complete number with a point, so "12,5" fails despite the
    // comma locale and "12.5mm" fails on its tail.
    const Case cases[] = {
        {"5'3.06\"", TU_FOOT_IMPERIAL, ((6 / 16.f + 3) / 12 + 5) * ft, true},
        {" -5' 3.06\" ", TU_FOOT_IMPERIAL, -((6 / 16.f + 3) / 12 + 5) * ft, true},
        {"5'", TU_FOOT_IMPERIAL, 5 * ft, true},
        {"5", TU_FOOT_IMPERIAL, 5 * ft, true},
        {"2.5", TU_FOOT_IMPERIAL, 2.5f * ft, true},
        {"'6", TU_FOOT_IMPERIAL, 0.5f * ft, true},
        // A bad sixteenths part is read as none: the inches decide.
        {"5'3.x\"", TU_FOOT_IMPERIAL, (3 / 12.f + 5) * ft, true},
        {"5'x.06\"", TU_FOOT_IMPERIAL, -7, false},
        {"x'3.06\"", TU_FOOT_IMPERIAL, -7, false},
        {"-1.08\"", TU_INCH_IMPERIAL, -1.5f * in, true},
        {"12", TU_INCH_IMPERIAL, 12 * in, true},
        {"1.5e3", TU_MM, 1.5f, true},
        {"  250", TU_CM, 2.5f, true},
        {"12,5", TU_MM, -7, false},
        {"12.5mm", TU_MM, -7, false},
        {"", TU_MM, -7, false},
        {"   ", TU_FOOT_IMPERIAL, -7, false},
    };
    for (const auto& c : cases) {
        int32_t error = 0;
        // The fallback -7 is a length that no valid row produces, so a returned -7 can only mean
        // failure.
        const float got = parse_measure_checked(c.text, TU_M, c.display, TM_LONGUEUR, -7, error);
        EXPECT_NEAR(got, c.expected, 1e-5) << c.text;
        EXPECT_EQ(error == 0, c.ok) << c.text;
        EXPECT_EQ(parse_measure(c.text, TU_M, c.display, TM_LONGUEUR, -7), got) << c.text;
    }
    int32_t error = 0;
    EXPECT_FLOAT_EQ(parse_measure_checked("25", TU_NOUNIT, TU_PERCENT, TM_SANSUNITE, 0, error), 0.25f);
    EXPECT_FLOAT_EQ(parse_measure_checked("180", TU_RADIAN, TU_DEGRE, TM_ANGLE, 0, error), float(M_PI));
}

TEST_F(ParseMeasure, ValuesBeyondTheFloatRangeAreConversionErrors) {
    int32_t error = 0;
    // Beyond the float range as typed, and within it as typed but beyond it once converted.
    EXPECT_EQ(parse_measure_checked("3.5e38", TU_M, TU_MM, TM_LONGUEUR, -7, error), -7.0f);
    EXPECT_NE(error, 0);
    // 3e38 m fits a float, but in millimetres it is 3e41. The range check must therefore be made
    // on the converted value as well as on the typed one.
    EXPECT_EQ(parse_measure_checked("3e38", TU_MM, TU_M, TM_LONGUEUR, -7, error), -7.0f);
    EXPECT_NE(error, 0);
    // The error is still non-zero from the call before, so this also shows that a successful parse
    // resets it to 0.
    EXPECT_EQ(parse_measure_checked("3e38", TU_M, TU_MM, TM_LONGUEUR, -7, error), 3e35f);
    EXPECT_EQ(error, 0);
}

TEST_F(ParseMeasure, FormattedImperialLengthsReadBack) {
    for (double metres : {0.0, 0.01, 0.5, 1.6, 1.61, 7.3, -2.2}) {
        for (t_Unite unit : {TU_FOOT_IMPERIAL, TU_INCH_IMPERIAL}) {
            // Rounding to the nearest sixteenth moves a length by at most half of one, 0.0254 / 32
            // m or about 0.8 mm; the extra 1e-6 allows for the float result. The negative length
            // checks that the sign survives both ways.
            const std::string text = format_measure(TU_M, unit, TM_LONGUEUR, metres, 2, false);
            // Sixteenths of an inch are the resolution of the text.
            EXPECT_NEAR(parse_measure(text, TU_M, unit, TM_LONGUEUR, 99), metres, 0.0254 / 32 + 1e-6) << text;
        }
    }
}

TEST_F(NumberText, FloatToText) {
    // Text carries at most 15 significant digits, and the choice of notation follows the rounded
    // value: 999999999999999.9 rounds up to 1E15 and turns scientific, while 123456789012345 stays
    // plain. At the small end 0.0001 is still plain and 0.00001 is not. Negative zero is written
    // without its sign.
    const std::pair<double, const char*> cases[] = {
        {1234.5, "1234.5"},
        {1e20, "1E20"},
        {0.00001, "1E-5"},
        {0.0001, "0.0001"},
        {0.000123, "0.000123"},
        {0, "0"},
        {-0.0, "0"},
        {-2.5, "-2.5"},
        {double(0.1f), "0.100000001490116"},
        {1.0 / 3.0, "0.333333333333333"},
        {123456789012345.0, "123456789012345"},
        {999999999999999.9, "1E15"},
        {1e15, "1E15"},
        {1.5e-7, "1.5E-7"},
        {-1.25e100, "-1.25E100"},
        {100, "100"},
        // Files never hold "NAN" or "INF": the largest float reads back, into floats too.
        {std::numeric_limits<double>::quiet_NaN(), "0"},
        {std::numeric_limits<double>::infinity(), "3.40282346638529E38"},
        {-std::numeric_limits<double>::infinity(), "-3.40282346638529E38"},
    };
    for (const auto& [value, expected] : cases) {
        std::string text;
        // Starts at a value that is neither success nor the failure code, so a function that
        // forgot to write the error would be caught.
        int32_t error = 5;
        float_to_text_checked(value, text, error);
        EXPECT_EQ(text, expected);
        EXPECT_EQ(error, 0);
        EXPECT_EQ(float_to_text(value), expected);
    }
}

TEST_F(NumberText, FixedWidthColumnsHoldFiniteNumbersOnly) {
    // The arguments after the value are decimals, then total width, padded with blanks on the
    // left. The width is a minimum: the last case asks for 0 and still gets every digit.
    EXPECT_EQ(format_fixed_width(-1.5, 3, 8), "  -1.500");
    EXPECT_EQ(format_fixed_width(std::numeric_limits<double>::quiet_NaN(), 2, 6), "  0.00");
    EXPECT_EQ(format_fixed_width(-std::numeric_limits<double>::infinity(), 1, 0),
              "-340282346638528859811704183484516925440.0");
}

TEST_F(NumberText, TextToFloat) {
    struct Case {
        const char* text;
        double expected;
        int32_t error;
    };
    // Blanks on both sides are accepted, but what lies between must be one complete decimal
    // number. Spellings that strtod would take, such as "nan", "Infinity" and "0x10", are refused,
    // and so is "1e999", which overflows a double. Failing rows expect the fallback -1.
    const Case cases[] = {
        {" 1.5e3 ", 1500, 0}, {"-2.25", -2.25, 0}, {"+7", 7, 0},     {".5", 0.5, 0},  {"1E-5", 1e-5, 0},
        {"12,5", -1, -1},     {"1 000", -1, -1},   {"", -1, -1},     {"   ", -1, -1}, {"nan", -1, -1},
        {"Infinity", -1, -1}, {"-INF", -1, -1},    {"0x10", -1, -1}, {"1e", -1, -1},  {"abc", -1, -1},
        {"1e999", -1, -1},    {"1.5.2", -1, -1},
    };
    for (const auto& c : cases) {
        int32_t error = 5;
        EXPECT_EQ(text_to_float_checked(c.text, -1, error), c.expected) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
        EXPECT_EQ(text_to_float(c.text, -1), c.expected) << c.text;
    }
    // What float_to_text writes, text_to_float reads back to the same float.
    for (float v : {0.1f, 1e-7f, 3.4e38f, -123.456f, 1e20f}) {
        // Nine significant digits identify any float, so the 15 written are enough even though the
        // value passes through double on the way; the cast rounds back to the original.
        EXPECT_EQ(static_cast<float>(text_to_float(float_to_text(v), 0)), v);
    }
}

TEST_F(NumberText, IntegersAndBooleans) {
    EXPECT_EQ(int_to_padded_text(7, 3), "007");
    // The sign counts towards the width, and the zeros go between it and the digits. A number
    // wider than asked is not cut.
    EXPECT_EQ(int_to_padded_text(-5, 4), "-005");
    EXPECT_EQ(int_to_padded_text(1234, 2), "1234");
    EXPECT_EQ(int_to_padded_text(0, 0), "0");
    // The magnitude of INT32_MIN does not fit an int32_t, so padding code that simply negates the
    // value would overflow here.
    EXPECT_EQ(int_to_padded_text(INT32_MIN, 12), "-02147483648");

    struct Case {
        const char* text;
        int32_t expected; // 99 marks a failure
    };
    // Hexadecimal is written with "$" or "0x", and its 32 bits are taken as a pattern: $FFFFFFFF
    // is -1, while $100000000 needs a 33rd bit and fails. Decimal text must lie in the signed
    // range. Leading blanks are accepted but trailing ones are not, unlike in text_to_float.
    const Case cases[] = {
        {"42", 42},
        {"  -17", -17},
        {"+8", 8},
        {"$1F", 31},
        {"0x10", 16},
        {"0XfF", 255},
        {"-$10", -16},
        {"$FFFFFFFF", -1},
        {"2147483647", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"2147483648", 99},
        {"$100000000", 99},
        {"", 99},
        {"  ", 99},
        {"12 ", 99},
        {"1.5", 99},
        {"0x", 99},
        {"-", 99},
        {"$G", 99},
        {"abc", 99},
    };
    for (const auto& c : cases) {
        // The checked form takes no fallback, so failing rows also show that it leaves the
        // caller's value as it was.
        int32_t value = 99;
        int32_t error = 0;
        text_to_int_checked(c.text, value, error);
        EXPECT_EQ(value, c.expected) << c.text;
        EXPECT_EQ(error == 0, c.expected != 99) << c.text;
        EXPECT_EQ(text_to_int(c.text, 99), c.expected) << c.text;
    }

    EXPECT_EQ(bool_to_text(true), "1");
    EXPECT_EQ(bool_to_text(false), "0");
    EXPECT_TRUE(text_to_bool(" 1 ", false));
    // The fallback is for empty text only. Anything else that is not "1" is false, even the word
    // "true" with a fallback of true.
    EXPECT_FALSE(text_to_bool("true", true));
    EXPECT_FALSE(text_to_bool("0", true));
    EXPECT_TRUE(text_to_bool("", true));
    EXPECT_FALSE(text_to_bool("  ", false));
}

TEST(UnitLists, AppendSetRemove) {
    t_listeUniteMesure units;
    EXPECT_EQ(units.ajouter(TU_MM), 0);
    EXPECT_EQ(units.ajouter(TU_KNOT), 1);
    units.set_element(0, TU_CM);
    units.set_element(57, TU_MASS_OZ); // past the end: appended, whatever the index
    // Asserted rather than expected, as the reads below need all three elements. The write at
    // index 57 landed at index 2, without filling a gap.
    ASSERT_EQ(units.GetCount(), 3);
    EXPECT_EQ(units.get_element(0), TU_CM);
    EXPECT_EQ(units.get_element(2), TU_MASS_OZ);
    // Removal closes the gap: TU_MASS_OZ moves from index 2 to 1, and index 2 is then out of
    // bounds.
    units.supprimer(1);
    EXPECT_EQ(units.get_element(1), TU_MASS_OZ);
    EXPECT_THROW(units.get_element(2), EListError);
    EXPECT_THROW(units.supprimer(-1), EListError);
    units.vider();
    EXPECT_EQ(units.GetCount(), 0);

    t_listeTypeMesure kinds;
    kinds.ajouter(TM_MASS);
    kinds.set_element(1, TM_ANGLE);
    EXPECT_EQ(kinds.get_element(1), TM_ANGLE);
    // EXPECT_THROW checks only the type, so the exception is caught by hand to compare its
    // message, which must carry the offending index. FAIL covers the case where nothing is thrown.
    try {
        kinds.get_element(5);
        FAIL();
    } catch (const EListError& e) {
        EXPECT_EQ(e.Message(), "List index out of bounds (5)");
    }
}

} // namespace
} // namespace tv
