// Where the sun stands for a place and an instant, and the angle of a direction given by its
// cosine and sine.
#pragma once

#include "foundation/types.h"

namespace tv {

// Azimuth (degrees, 0..360 from north through east) and elevation above the horizon (degrees,
// -90..90) of the sun seen from the given latitude and longitude (degrees, north and east
// positive) at the given instant. The instant is a date-time in universal time: days since
// 30 December 1899 at midnight, the fraction being the time of day; milliseconds are ignored
// for the time of day. A low-precision solar model, good to a fraction of a degree.
void sun_position(float& p_azimuth, float& p_elevation, float p_latitude, float p_longitude,
                  double p_dateTimeUTC);

// The angle a in [0, 2 pi) of the direction (cos a, sin a) held in p_cosSin.
float angle_from_cos_sin(const t_vect2& p_cosSin);

} // namespace tv
