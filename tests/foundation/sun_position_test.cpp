/*
 * Checks the solar azimuth and elevation, in degrees, that come back through the two output
 * arguments, first against expected values to within 0.1, then for range alone over a sweep of
 * hours and latitudes.
 */
#include "foundation/sun_position.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace tv {
namespace {

// Days since 30 December 1899 of 20 March and 21 June 2024.
constexpr double k20March2024 = 45371.0;
constexpr double k21June2024 = 45464.0;

TEST(SunPosition, ParisOnMidsummerDayThroughTheDay) {
    struct Case {
        double hour;
        float azimuth;
        float elevation;
    };
    // Azimuth grows clockwise from north: 97 is just past east in the morning, 185 just past south
    // at 12.
    for (Case c : {Case{8, 97.0f, 38.5f}, {12, 185.0f, 65.4f}, {16, 266.5f, 35.4f}, {0, 1.7f, -18.5f}}) {
        float azimuth = -1, elevation = -1;
        sun_position(azimuth, elevation, 48.0f, 2.0f, k21June2024 + c.hour / 24.0);
        EXPECT_NEAR(azimuth, c.azimuth, 0.1) << c.hour;
        EXPECT_NEAR(elevation, c.elevation, 0.1) << c.hour;
    }
}

TEST(SunPosition, EquatorAtEquinoxNoonIsNearlyOverhead) {
    float azimuth = -1, elevation = -1;
    sun_position(azimuth, elevation, 0.0f, 0.0f, k20March2024 + 0.5);
    // The sun stands 1.3 degrees from the zenith, where a tiny shift swings the azimuth widely, so
    // the azimuth is checked for range only.
    EXPECT_NEAR(elevation, 88.7f, 0.1);
    EXPECT_GE(azimuth, 0.0f);
    EXPECT_LE(azimuth, 360.0f);
}

TEST(SunPosition, AzimuthStaysDefinedAllDayAndNight) {
    for (int hour = 0; hour < 24; ++hour) {
        for (float lat : {-60.0f, 0.0f, 48.0f, 80.0f}) {
            float azimuth, elevation;
            sun_position(azimuth, elevation, lat, -5.0f, k21June2024 + hour / 24.0);
            EXPECT_FALSE(std::isnan(azimuth)) << lat << " " << hour;
            EXPECT_GE(azimuth, 0.0f);
            EXPECT_LE(azimuth, 360.0f);
            EXPECT_GE(elevation, -90.0f);
            EXPECT_LE(elevation, 90.0f);
        }
    }
}

} // namespace
} // namespace tv
