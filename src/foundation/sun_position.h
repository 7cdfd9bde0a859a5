// Where the sun stands for a place and an instant.
#pragma once

namespace tv {

// Azimuth (degrees, 0..360 from north through east) and elevation above the horizon (degrees,
// -90..90) of the sun seen from the given latitude and longitude (degrees, north and east
// positive) at the given instant. The instant is a date-time in universal time: days since
// 30 December 1899 at midnight, the fraction being the time of day; milliseconds are ignored
// for the time of day. A simplified solar model, kept as the program has always computed it so
// that sun directions agree with those of stored projects: its positions differ from the
// standard solar equations by up to about two degrees, enough for lighting and shading views,
// not for surveying.
void sun_position(float& p_azimuth, float& p_elevation, float p_latitude, float p_longitude,
                  double p_dateTimeUTC);

} // namespace tv
