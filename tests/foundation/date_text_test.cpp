/*
 * Checks the conversion between day numbers and date texts, and between angles in degrees and
 * texts with degrees, minutes and seconds. Dates are doubles whose whole part counts days from
 * 30/12/1899 and whose fraction is the time of day. Writers are compared with exact texts, readers
 * with tables of accepted and refused forms, and round trips tie the two together. Failures are
 * reported in different ways: an error code with a fallback value, an exception, or an empty
 * optional.
 */
#include "foundation/date_text.h"

#include "platform/exceptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace tv {
namespace {

constexpr double kJune5th2024 = 45448.0;

TEST(DateText, Writers) {
    EXPECT_EQ(date_to_text(kJune5th2024), "05/06/2024");
    // The time is written only when it is not midnight, as the next check shows.
    EXPECT_EQ(datetime_to_text(false, kJune5th2024 + 0.5), "05/06/2024 12:00:00");
    EXPECT_EQ(datetime_to_text(false, kJune5th2024), "05/06/2024");
    // The fraction adds 1.6 ms, which rounds to .002 instead of being cut to .001.
    EXPECT_EQ(datetime_to_text(true, kJune5th2024 + 0.25 + 0.0016 / 86400), "05/06/2024 06:00:00.002");
    EXPECT_EQ(time_to_text(false, kJune5th2024 + 0.75), "18:00:00");
    EXPECT_EQ(time_to_text(true, 0.5 + 0.123 / 86400), "12:00:00.123");
    EXPECT_EQ(date_to_text(0), "30/12/1899");
    EXPECT_EQ(date_to_text(1), "31/12/1899");
    // Before the epoch the days count down and the fraction is still the time of day.
    EXPECT_EQ(datetime_to_text(false, -1.25), "29/12/1899 06:00:00");
    EXPECT_EQ(date_to_text(-693593), "01/01/0001");
    EXPECT_EQ(date_to_text(2958465), "31/12/9999");

    // Starting at 7 proves that success writes 0 and does not merely leave the code alone.
    int32_t error = 7;
    EXPECT_EQ(datetime_to_iso_text(error, true, false, kJune5th2024 + 0.75), "2024-06-05 18:00:00.000");
    EXPECT_EQ(error, 0);
    // The third argument leaves out the time even though the value carries 18:00.
    EXPECT_EQ(datetime_to_iso_text(error, true, true, kJune5th2024 + 0.75), "2024-06-05");
    EXPECT_EQ(datetime_to_iso_text(error, false, false, kJune5th2024), "2024-06-05");
}

TEST(DateText, TimesRoundToTheMillisecondAndCarryIntoTheNextDay) {
    // 0.4 ms before midnight rounds up to a full day. The date has to move on with it, and the
    // time, now 0, disappears from the text. At 0.6 ms before midnight the result stays at
    // 23:59:59.999.
    const double almost_midnight = kJune5th2024 + (86400.0 - 0.0004) / 86400.0;
    EXPECT_EQ(datetime_to_text(true, almost_midnight), "06/06/2024");
    EXPECT_EQ(time_to_text(true, almost_midnight), "00:00:00.000");
    EXPECT_EQ(datetime_to_text(true, kJune5th2024 + (86400.0 - 0.0006) / 86400.0), "05/06/2024 23:59:59.999");
}

TEST(DateText, WritersFailOnValuesWithoutADate) {
    // The two finite values near the limits lie one day outside the years 1 to 9999, whose ends
    // are written correctly above.
    const double bad[] = {
        std::numeric_limits<double>::quiet_NaN(), INFINITY, -INFINITY, 2958466.0, -693594.0, 1e300};
    for (double value : bad) {
        SCOPED_TRACE(value);
        std::string text;
        int32_t error = 0;
        datetime_to_text_checked(false, value, text, error);
        EXPECT_EQ(error, -1);
        // On failure the text is that of day 0, which is a valid date. A caller can therefore tell
        // a failure only by the error code.
        EXPECT_EQ(text, "30/12/1899");
        EXPECT_EQ(datetime_to_iso_text(error, true, false, value), "1899-12-30");
        EXPECT_EQ(error, -1);
        EXPECT_EQ(date_to_text(value), "30/12/1899");
    }
}

TEST(DateText, TextToDate) {
    EXPECT_EQ(text_to_date("05/06/2024"), kJune5th2024);
    EXPECT_EQ(text_to_date("5/6/2024"), kJune5th2024);
    EXPECT_EQ(text_to_date(date_to_text(-700.0)), -700.0);
    for (const char* bad : {"", "5/6/24", "31/06/2024", "05-06-2024", "05/06/2024 12:00", "x", "29/02/2023"})
        EXPECT_THROW(text_to_date(bad), EConvertError) << bad;
    // From 29 February to 5 June there are 1 + 31 + 30 + 31 + 4 = 97 days. The same day in 2023 is
    // refused above because that is no leap year.
    EXPECT_EQ(text_to_date("29/02/2024"), kJune5th2024 - 97);
}

TEST(DateText, TextToDatetimeTable) {
    struct Case {
        std::string text;
        double value; // -1 when the text is no date
    };
    const double half_past_twelve = kJune5th2024 + (12 * 3600 + 30 * 60 + 15) / 86400.0;
    // An am or pm marker switches the order to month first, so 06/05/2024 with pm is 5 June;
    // without a marker the day comes first. 12 am is hour 0, 12 pm is hour 12, and 13 with a
    // marker is refused.
    const Case cases[] = {
        {"05/06/2024", kJune5th2024},
        {"05/06/2024 12:30:15", half_past_twelve},
        {"05/06/2024 12.30.15", half_past_twelve},
        {"  5/6/2024   12:30:15 ", half_past_twelve},
        {"05/06/2024 12:30", kJune5th2024 + (12 * 60 + 30) / 1440.0},
        {"05/06/2024 12:30:15.250", half_past_twelve + 0.25 / 86400},
        {"05/06/2024 12.30.15.250", half_past_twelve + 0.25 / 86400},
        {"06/05/2024 02:30:00 pm", kJune5th2024 + 14.5 / 24},
        {"06/05/2024 02:30:00 AM", kJune5th2024 + 2.5 / 24},
        {"06/05/2024 12:00:00 am", kJune5th2024},
        {"06/05/2024 12:00:00 pm", kJune5th2024 + 0.5},
        {"29/12/1899 06:00:00", -1.25},
        {"", -1},
        {"05/06/24", -1},
        {"32/01/2024", -1},
        {"05/13/2024", -1},
        {"05/06/2024 24:00:00", -1},
        {"05/06/2024 12:60:00", -1},
        {"05/06/2024 12:30:15 x", -1},
        {"06/05/2024 13:00:00 pm", -1},
        {"06/05/2024 pm", -1},
        {"2024-06-05", -1},
        {"005/06/2024", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("text: " + c.text);
        int32_t error = 5;
        const double value = text_to_datetime_checked(c.text, error);
        // The tolerance of 1e-9 days is about 0.09 ms, fine enough to notice a lost millisecond.
        EXPECT_NEAR(value, c.value, 1e-9);
        // -1 is also the day number of 29/12/1899, so the value alone does not prove a failure;
        // the code does.
        EXPECT_EQ(error, c.value == -1 ? -1 : 0);
        EXPECT_NEAR(text_to_datetime(c.text), c.value, 1e-9);
    }
}

TEST(DateText, TextToDatetimeAnyTable) {
    struct Case {
        std::string text;
        double value;
    };
    // The spelling of the marker decides the order: with p.m. or a.m. the day comes first, with
    // plain pm the month. 05/06/2024 2:30 p.m. and 06/05/2024 02:30:00 pm are thus the same
    // moment.
    const Case cases[] = {
        {"2024-06-05 18:00:00.000", kJune5th2024 + 0.75},
        {"2024-06-05", kJune5th2024},
        {"2024-6-5 18.00.00", kJune5th2024 + 0.75},
        {"05/06/2024 2:30 p.m.", kJune5th2024 + 14.5 / 24},
        {"5/6/2024 2:30 P.M.", kJune5th2024 + 14.5 / 24},
        {"5/6/2024 2.30 a.m.", kJune5th2024 + 2.5 / 24},
        {"06/05/2024 02:30:00 pm", kJune5th2024 + 14.5 / 24},
        {"05/06/2024 18:00:00", -1}, // the day-first form without a marker is not among these
        {"", -1},
        {"24-06-05", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("text: " + c.text);
        int32_t error = 5;
        EXPECT_NEAR(text_to_datetime_any_checked(c.text, error), c.value, 1e-9);
        EXPECT_EQ(error, c.value == -1 ? -1 : 0);
    }
}

TEST(DateText, WrittenTextsReadBack) {
    for (double value : {kJune5th2024 + 0.123456, 1.5, -300.75, 2958465.999}) {
        SCOPED_TRACE(value);
        int32_t error = 0;
        const double back = text_to_datetime_checked(datetime_to_text(true, value), error);
        EXPECT_EQ(error, 0);
        // The writer rounds to a millisecond, so up to 0.5 ms may be lost; 0.6 ms leaves a little
        // room for double rounding.
        EXPECT_NEAR(back, value, 0.0006 / 86400);
        EXPECT_NEAR(text_to_datetime_any_checked(datetime_to_iso_text(error, true, false, value), error),
                    value, 0.0006 / 86400);
    }
}

TEST(DmsText, WritesDegreesMinutesSeconds) {
    EXPECT_EQ(degrees_to_dms_text(true, 47.5f), "47\u00b030'0.000''N");
    EXPECT_EQ(degrees_to_dms_text(false, -122.25f), "122\u00b015'0.000''W");
    // The sign moves into the letter, so it survives even where the whole degrees are 0.
    EXPECT_EQ(degrees_to_dms_text(true, -0.5f), "0\u00b030'0.000''S");
    EXPECT_EQ(degrees_to_dms_text(false, 0.0f), "0\u00b00'0.000''E");
    EXPECT_EQ(degrees_to_dms_text(true, NAN), "0\u00b00'0.000''N");

    float d = 0, m = 0, s = 0;
    char letter = ' ';
    // 0.5125 * 60 = 30.75 minutes, and 0.75 * 60 = 45 seconds. Neighbouring floats near 10 are
    // about 1e-6 degrees apart, or 0.003 seconds, hence the wide tolerance on the seconds.
    degrees_to_dms(false, -10.5125f, d, m, s, letter);
    EXPECT_EQ(d, 10.0f);
    EXPECT_EQ(m, 30.0f);
    EXPECT_NEAR(s, 45.0f, 0.01f);
    EXPECT_EQ(letter, 'W');
}

TEST(DmsText, ReadsAngles) {
    struct Case {
        std::string text;
        float value;
    };
    // This reader is lenient: missing or unreadable degrees count as 0, and an empty text gives 0.
    // O means west just as W does. A minus and a west letter cancel out. 07'39'' is 459 / 3600 =
    // 0.1275 degrees.
    const Case cases[] = {
        {"122\u00b015'0.000''W", -122.25f},
        {"122\u00b015'0.000''O", -122.25f},
        {"122\u00b015'0.000''o", -122.25f},
        {"122\u00b015'0.000''E", 122.25f},
        {"47\u00b030'0.000''N", 47.5f},
        {"47\u00b030'0.000''s", -47.5f},
        {"10\u00b030'45\"W", -10.5125f},
        {" 10 \u00b0 30 ' 45 '' W ", -10.5125f},
        {"30'0''N", 0.5f}, // no degree sign: 0 degrees
        {"x\u00b030'N", 0.5f},
        {"", 0.0f},
        // A leading minus applies to the whole angle, whole degrees of 0 included.
        {"-0\u00b030'", -0.5f},
        {"-0\u00b007'39\"", -0.1275f},
        {" -0 \u00b0 07 ' 39 '' ", -0.1275f},
        {"-12\u00b030'0.000''", -12.5f},
        {"-0\u00b00'30.000''N", -30.0f / 3600.0f},
        {"-0\u00b030'E", -0.5f},
        {"-0\u00b030'W", 0.5f}, // minus west is east
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("text: " + c.text);
        EXPECT_NEAR(dms_text_to_degrees(c.text), c.value, 1e-5f);
    }
    // The parts are passed as letter, seconds, minutes, degrees: 122 + 15 / 60 = 122.25, negated
    // for W.
    EXPECT_EQ(dms_to_degrees(U'W', 0, 15, 122), -122.25f);
    EXPECT_EQ(dms_to_degrees(U'N', 0, 15, 122), 122.25f);
    EXPECT_EQ(dms_text_to_degrees(degrees_to_dms_text(false, -122.25f)), -122.25f);
}

TEST(GeoText, ReadsDecimalDegreesAndDmsAlike) {
    struct Case {
        bool latitude;
        std::string text;
        float value;
    };
    // A comma is accepted as the decimal sign, and the direction letter may be missing. 3 degrees
    // 12 minutes is 3 + 12 / 60 = 3.2.
    const Case cases[] = {
        {true, "47.5", 47.5f},
        {true, "47,5", 47.5f},
        {true, " 47.5 N ", 47.5f},
        {true, "47.5s", -47.5f},
        {false, "-3.2", -3.2f},
        {false, "3,2 W", -3.2f},
        {false, "3.2O", -3.2f},
        {true, "47\u00b030'0.000''N", 47.5f},
        {false, "3\u00b012'0.000''W", -3.2f},
        {false, "10\u00b030'45\"W", -10.5125f},
        {true, "-47\u00b030'", -47.5f},
        {true, "47\u00b0 N", 47.0f},
        {true, "0\u00b00'30''", 30.0f / 3600.0f},
        {true, "90", 90.0f},
        {false, "-180", -180.0f},
        // A leading minus applies to the whole angle, whole degrees of 0 included.
        {false, "-0\u00b030'", -0.5f},
        {false, "-0\u00b007'39\"", -0.1275f},
        {false, " -0 \u00b0 07 ' 39 '' ", -0.1275f},
        {true, "-0\u00b00'30.000''", -30.0f / 3600.0f},
        {true, "-0.5", -0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("text: " + c.text);
        const std::optional<float> read = geo_text_to_degrees(c.latitude, c.text);
        // ASSERT leaves the test at once, which keeps the next line from reading an empty
        // optional.
        ASSERT_TRUE(read.has_value());
        EXPECT_NEAR(*read, c.value, 1e-5f);
    }
    // Every text the writer makes reads back.
    for (const float value : {47.5f, -33.9f, 0.0f, -89.99f})
        EXPECT_NEAR(*geo_text_to_degrees(true, degrees_to_dms_text(true, value)), value, 1e-4f);
}

TEST(GeoText, RefusesWhatIsNoAngle) {
    struct Case {
        bool latitude;
        std::string text;
    };
    // The letter must fit the axis, and a minus together with S or W is refused, unlike in the
    // lenient reader above. Latitude ends at 90 and longitude at 180, minutes must stay below 60,
    // and a number may not hold both a comma and a point.
    const Case cases[] = {
        {true, ""},
        {true, "north"},
        {true, "47.5 E"},
        {false, "3.2 N"},
        {true, "-47.5 S"},
        {true, "91"},
        {false, "180.5"},
        {true, "1,000.5"},
        {true, "47\u00b0x"},
        {true, "47\u00b075'"},
        {true, "x\u00b030'N"},
        {true, "nan"},
        {false, "-0\u00b030'W"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("text: " + c.text);
        EXPECT_FALSE(geo_text_to_degrees(c.latitude, c.text).has_value());
    }
}

} // namespace
} // namespace tv
