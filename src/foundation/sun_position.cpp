#include "foundation/sun_position.h"

#include "foundation/numeric.h"
#include "foundation/scalar.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace tv {

namespace {

constexpr double kDegToRad = std::numbers::pi / 180.0;
constexpr double kRadToDeg = 180.0 / std::numbers::pi;
// The date-time value 0 (30 December 1899, midnight) as a Julian date.
constexpr double kJulianDateOfZero = 2415018.5;
constexpr double kMillisecondsPerDay = 86400000.0;

double sin_deg(double a) {
    return std::sin(a * kDegToRad);
}
double cos_deg(double a) {
    return std::cos(a * kDegToRad);
}

} // namespace

void sun_position(float& p_azimuth, float& p_elevation, float p_latitude, float p_longitude,
                  double p_dateTimeUTC) {
    // Negative date-times count days backwards while their fraction still runs forwards.
    const double dayPart = std::trunc(p_dateTimeUTC);
    const double timeFraction = std::fabs(p_dateTimeUTC - dayPart);

    const int64_t milliseconds = Round(timeFraction * kMillisecondsPerDay);
    const int64_t seconds = milliseconds / 1000;
    const int64_t wholeHours = seconds / 3600; // the clock's hour, truncated on purpose
    const double H = static_cast<double>(wholeHours);
    const double M = static_cast<double>((seconds / 60) % 60);
    const double S = static_cast<double>(seconds % 60);

    const double julianDate = kJulianDateOfZero + dayPart + timeFraction;
    const double d = julianDate - 2451545.0;

    const double g = 357.529 + 0.98560028 * d;
    const double q = 280.459 + 0.98564736 * d;
    const double L = q + 1.915 * sin_deg(g) + 0.020 * sin_deg(2.0 * g);
    const double e = 23.439 - 0.00000036 * d;

    const double cosL = cos_deg(L);
    const double sinL = sin_deg(L);
    double AR = std::atan(cos_deg(e) * sinL / cosL) * 57.29577951308232 / 15.0;
    if (cosL < 0)
        AR += 12.0;
    else if (cosL > 0 && sinL < 0)
        AR += 24.0;

    const double D = std::asin(sin_deg(e) * sinL) * kRadToDeg;

    const double T = d / 36525.0;
    const double G = (24110.54841 + 8640184.812866 * T + 0.093104 * T * T - 0.0000062 * T * T * T) / 3600.0;
    const double I = static_cast<double>(trunc_snapped(G / 24.0));
    const double F = (G / 24.0 - I) * 24.0;
    const double A0 = 360.0 * F / 23.9344;

    const double A1 = ((H - 12.0) + M / 60.0 + S / 3600.0) * 360.0 / 23.9344;

    // Measured from the lower meridian, half a turn off the usual hour angle: the elevation
    // formula below carries the matching sign.
    const double h = A1 + A0 - 15.0 * AR + p_longitude;

    const double lat = p_latitude;
    const double el =
        std::asin(sin_deg(D) * sin_deg(lat) - cos_deg(D) * cos_deg(lat) * cos_deg(h)) * kRadToDeg;
    // Rounding can push the cosine a hair beyond 1 when the sun stands on the meridian; that
    // must read as due north or south, not as an undefined azimuth.
    const double cosN =
        std::clamp((sin_deg(D) - sin_deg(lat) * sin_deg(el)) / (cos_deg(lat) * cos_deg(el)), -1.0, 1.0);
    const double N = std::acos(cosN) * kRadToDeg;

    const double s = cos_deg(D) * sin_deg(h) / cos_deg(el);
    const double azimuth = (s >= 0) ? N : 360.0 - N;

    p_azimuth = static_cast<float>(azimuth);
    p_elevation = static_cast<float>(el);
}

} // namespace tv
