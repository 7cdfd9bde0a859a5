// Values of the script language: number texts and conversions between kinds.
#include "platform/exceptions.h"
#include "platform/script/script_value.h"

#include "support/comma_locale.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

// Number texts must read the same whatever the process locale: that suite runs under a comma one.
using ScriptNumberText = test::CommaLocaleTest;

using Kind = ScriptValue::Kind;

TEST_F(ScriptNumberText, TextsReadAsNumbersOnlyInTheirPlainForm) {
    // For the rejected texts the kind and value columns are fillers and are not compared. A text
    // without point or exponent is an Integer if it fits 32 bits: -2147483648 just does,
    // 3000000000 does not and becomes Real. A point or exponent gives Real even for a whole number
    // such as "2.".
    struct Case {
        const char* text;
        bool number;
        Kind kind;
        long double value;
    } cases[] = {
        {"12", true, Kind::Integer, 12},
        {" -7 ", true, Kind::Integer, -7},
        {"+1.5", true, Kind::Real, 1.5L},
        {".5", true, Kind::Real, 0.5L},
        {"2.", true, Kind::Real, 2},
        {"1e3", true, Kind::Real, 1000},
        {"2.5E-1", true, Kind::Real, 0.25L},
        {"3000000000", true, Kind::Real, 3000000000.0L},
        {"-2147483648", true, Kind::Integer, -2147483648.0L},
        {"", false, Kind::Empty, 0},
        {"-", false, Kind::Empty, 0},
        {".", false, Kind::Empty, 0},
        {"1,5", false, Kind::Empty, 0},
        {"1e", false, Kind::Empty, 0},
        {"12a", false, Kind::Empty, 0},
        {"inf", false, Kind::Empty, 0},
        {"nan", false, Kind::Empty, 0},
        {"0x10", false, Kind::Empty, 0},
        {"1 2", false, Kind::Empty, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto n = script_text_to_number(c.text);
        // ASSERT rather than EXPECT, because the lines below use the result and must not go on
        // after a mismatch.
        ASSERT_EQ(n.has_value(), c.number);
        if (!n)
            continue;
        EXPECT_EQ(n->GetKind(), c.kind);
        // The expected values all have exact binary forms, so comparing without a tolerance is
        // sound.
        EXPECT_EQ(n->AsReal(), c.value);
    }
}

TEST(ScriptValue, ConversionsBetweenKinds) {
    // Halves round to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. The text
    // "1.5" is read as a number first and then rounds to 2 in the same way.
    EXPECT_EQ(ScriptValue::FromReal(2.5L).AsInteger(), 2);
    EXPECT_EQ(ScriptValue::FromReal(3.5L).AsInteger(), 4);
    EXPECT_EQ(ScriptValue::FromReal(-2.5L).AsInteger(), -2);
    EXPECT_EQ(ScriptValue::FromString("1.5").AsInteger(), 2);
    // Values beyond 32 bits and NaN raise an error instead of being cut to some Integer.
    EXPECT_THROW(ScriptValue::FromReal(3e9L).AsInteger(), EConvertError);
    EXPECT_THROW(ScriptValue::FromReal(0.0L / 0.0L).AsInteger(), EConvertError);
    EXPECT_TRUE(ScriptValue::FromString("TRUE").AsBoolean());
    EXPECT_FALSE(ScriptValue::FromString("0").AsBoolean());
    EXPECT_THROW(ScriptValue::FromString("yes").AsBoolean(), EConvertError);
    EXPECT_EQ(ScriptValue::FromBoolean(false).AsText(), "False");
    // Texts carry at most 15 significant digits. A 15-digit whole number is still written out,
    // while one with 16 digits is rounded and gets an exponent. On the small side 0.00001 stays
    // plain and 0.0000012 does not.
    EXPECT_EQ(ScriptValue::FromReal(-0.0000012L).AsText(), "-1.2E-6");
    EXPECT_EQ(ScriptValue::FromReal(0.00001L).AsText(), "0.00001");
    EXPECT_EQ(ScriptValue::FromReal(123456789012345.0L).AsText(), "123456789012345");
    EXPECT_EQ(ScriptValue::FromReal(1234567890123456.0L).AsText(), "1.23456789012346E15");
    EXPECT_EQ(ScriptValue::FromReal(static_cast<float>(1.1)).AsText(), "1.10000002384186");
    EXPECT_THROW(
        {
            try {
                ScriptValue::FromString("abc").AsReal();
            } catch (const EConvertError& e) {
                // The message is checked here, then the exception is thrown on so that the
                // surrounding EXPECT_THROW can check its type.
                EXPECT_STREQ(e.what(), "Could not convert variant of type (String) into type (Double)");
                throw;
            }
        },
        EConvertError);
}

} // namespace
} // namespace tv
