// The sun position window's computations: the direction towards the sun, the time slider, local
// to universal time in a named zone, the status text and the time-zone look-up's address and
// answer.
#include "view/windows/sun_position_params.h"

#include "foundation/date_text.h"
#include "platform/http_client.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tv {
namespace {

// The expected vectors have length 1, with azimuth 0 along -z, 90 along +x and 180 along +z, and
// the height raising them towards +y. They follow x = sin A cos H, y = sin H, z = -cos A cos H:
// for A 0 and H 30 that is 0, 0.5 and -0.866.
TEST(SunPositionParams, DirectionTowardsTheSun) {
    struct SunDirectionCase {
        double azimuth, height;
        t_vect3 expected;
    };
    const std::vector<SunDirectionCase> cases = {
        {0, 0, {0, 0, -1}},
        {90, 0, {1, 0, 0}},
        {180, 0, {0, 0, 1}},
        {270, 0, {-1, 0, 0}},
        {0, 90, {0, 1, 0}},
        {0, 30, {0, 0.5f, -0.8660254f}},
        {90, 45, {0.7071068f, 0.7071068f, 0}},
    };
    for (const SunDirectionCase& c : cases) {
        const t_vect3 v = sun_direction(c.azimuth, c.height);
        for (size_t i = 0; i < 3; ++i)
            EXPECT_NEAR(v[i], c.expected[i], 1e-6) << "A " << c.azimuth << " H " << c.height << " axis " << i;
    }
}

TEST(SunPositionParams, TheTimeSliderAndThePickedTimeFollowEachOther) {
    // The slider counts minutes from midnight: 780 / 60 = 13 hours.
    EXPECT_EQ(time_to_text(true, text_to_date("05/06/2024") + time_of_slider_position(780)), "13:00:00.000");
    EXPECT_EQ(time_slider_position(text_to_datetime("05/06/2024 09:00:00")), kTimeSliderMin);
    EXPECT_EQ(time_slider_position(text_to_datetime("05/06/2024 20:00:00")), kTimeSliderMax);
    // 13 x 60 + 7 = 787: the 59 seconds are dropped, not rounded up.
    EXPECT_EQ(time_slider_position(text_to_datetime("05/06/2024 13:07:59")), 787);
}

TEST(SunPositionParams, LocalTimeOfANamedZoneToUniversalTime) {
    const std::vector<std::string> names = time_zone_names();
    // Only one known name is looked for, since the full list can differ between machines.
    EXPECT_NE(std::find(names.begin(), names.end(), "Europe/Paris"), names.end());
    // Summer and winter time.
    EXPECT_EQ(datetime_to_text(
                  true, local_to_universal_time("Europe/Paris", text_to_datetime("05/06/2024 14:00:00"))),
              "05/06/2024 12:00:00.000");
    // Five hours behind in winter, so 23:30 becomes 04:30 and the date moves on to the 16th.
    EXPECT_EQ(datetime_to_text(
                  true, local_to_universal_time("America/New_York", text_to_datetime("15/01/2024 23:30:00"))),
              "16/01/2024 04:30:00.000");
    // The repeated hour is read in standard time.
    EXPECT_EQ(datetime_to_text(
                  true, local_to_universal_time("Europe/Paris", text_to_datetime("27/10/2024 02:30:00"))),
              "27/10/2024 01:30:00.000");
    // The skipped hour does not exist.
    EXPECT_THROW(local_to_universal_time("Europe/Paris", text_to_datetime("31/03/2024 02:30:00")), Exception);
    EXPECT_THROW(local_to_universal_time("Nowhere/City", text_to_datetime("31/03/2024 02:30:00")), Exception);
}

TEST(SunPositionParams, StatusText) {
    // Both angles are rounded to whole degrees: 179.6 gives 180, and -0.4 gives 0 without a minus
    // sign. The time keeps its milliseconds, and the degree sign is the two bytes C2 B0 in UTF-8.
    EXPECT_EQ(sun_status_text(text_to_datetime("05/06/2024 12:00:00.250"), 179.6, -0.4),
              "UTC Date/Time: 05/06/2024 12:00:00.250  / Sun azimut & height: 180\xC2\xB0 / 0\xC2\xB0");
}

TEST(SunPositionParams, TheLookUpAddressCarriesThePlaceAndTheEncodedAccount) {
    const TimeZoneService service{"tz.example.org", "our app&co", true};
    // The more digits before the point, the fewer after it: 47.5 is sent as 47.500, but
    // -2.123456789 as -2.12345679. In the account name the space becomes + and the & becomes %26;
    // left as it is, the & would start another parameter.
    EXPECT_EQ(time_zone_lookup_url(service, 47.5, -2.123456789),
              "https://tz.example.org/timezone?lat=47.500&lng=-2.12345679&username=our+app%26co");
    EXPECT_EQ(time_zone_query_number(-122.41941550), "-122.42");
    EXPECT_EQ(time_zone_query_number(0.5), "0.50000000");
    // Without a host no address can be formed, so the call throws instead of returning a partial
    // one.
    EXPECT_THROW(time_zone_lookup_url({"", "user", true}, 0, 0), EHttpError);
}

TEST(SunPositionParams, TheAnswerGivesTheZoneName) {
    // The name is trimmed and put in upper case, ready for a look-up in a list of upper-case
    // names.
    EXPECT_EQ(time_zone_id_of_answer("<geonames><timezone><timezoneId>  europe/paris </timezoneId></timezone>"
                                     "</geonames>"),
              "EUROPE/PARIS");
    // A well-formed answer without a zone gives an empty name, also when it holds a status message
    // instead. Only text that is not well-formed XML throws.
    EXPECT_EQ(
        time_zone_id_of_answer("<geonames><timezone><countryCode>FR</countryCode></timezone></geonames>"),
        "");
    EXPECT_EQ(time_zone_id_of_answer("<geonames><status message=\"limit\"/></geonames>"), "");
    EXPECT_THROW(time_zone_id_of_answer("<geonames><timezone>"), Exception);
    // An entity of the document's own is never read from outside.
    EXPECT_EQ(time_zone_id_of_answer("<!DOCTYPE g [<!ENTITY x SYSTEM \"file:///etc/hostname\">]>"
                                     "<g><timezone><timezoneId>&x;</timezoneId></timezone></g>"),
              "&X;");

    const std::vector<std::string> upper = {"AFRICA/ABIDJAN", "EUROPE/PARIS"};
    EXPECT_EQ(find_time_zone(upper, "EUROPE/PARIS"), 1);
    EXPECT_EQ(find_time_zone(upper, "EUROPE/ATLANTIS"), -1);
    // An answer without a zone leads here with an empty name, which must not match an entry.
    EXPECT_EQ(find_time_zone(upper, ""), -1);
}

} // namespace
} // namespace tv
