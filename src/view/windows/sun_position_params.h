// What the sun position window computes, without the window: the direction towards the sun, the
// time slider's rules, local time of a named zone to universal time (the date/tz library over the
// system's zone files), and the time-zone look-up at the geographic web service (its address and
// the reading of its answer).
#pragma once

#include "foundation/types.h"
#include "platform/exceptions.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tv {

// The direction towards the sun for an azimuth and a height in degrees: (0, 0, -1) (north, the
// scene's Z pointing south) turned by the azimuth about (0, -1, 0), then by the height about the
// normalised cross product of that direction with (0, 1, 0).
t_vect3 sun_direction(double p_azimuth, double p_height);

// The time slider: minutes of the day from 600 (10:00) to 1140 (19:00), ticks every 15.
inline constexpr int32_t kTimeSliderMin = 600;
inline constexpr int32_t kTimeSliderMax = 1140;
inline constexpr int32_t kTimeSliderTick = 15;
// The slider's position for a date-time's time of day, clamped to the slider's range.
int32_t time_slider_position(double p_dateTime);
// The time of day (fraction of a day) of a slider position: its hours and minutes, seconds and
// milliseconds 0.
double time_of_slider_position(int32_t p_minutes);

// The zone names of the time-zone database, in its own order.
std::vector<std::string> time_zone_names();
// The universal date-time of a local date-time (days since 30/12/1899) in the named zone. A local
// time that occurs twice takes its standard-time meaning (the later instant). Raises Exception
// with the database's message for a local time that does not exist in the zone or an unknown zone.
double local_to_universal_time(const std::string& p_zone, double p_localDateTime);

// "UTC Date/Time: dd/MM/yyyy hh:nn:ss.zzz  / Sun azimut & height: A° / H°" (whole degrees).
std::string sun_status_text(double p_universalDateTime, double p_azimuth, double p_height);

// The geographic web service of the time-zone look-up, as the settings give it.
struct TimeZoneService {
    std::string host;
    std::string user;
    bool secure = true;
};
// A latitude or longitude for the query: 8 decimals, fewer for larger magnitudes, "." separator.
std::string time_zone_query_number(double p_degrees);
// The service's "timezone" address with "lat", "lng" and "username", URL-encoded. Raises
// EHttpError when the host does not make a web address.
std::string time_zone_lookup_url(const TimeZoneService& p_service, double p_latitude, double p_longitude);
// The text of the answer's root > "timezone" > "timezoneId", upper-cased and trimmed; empty when
// an element is missing. Raises Exception with the XML reader's description when the answer does
// not parse.
std::string time_zone_id_of_answer(const std::string& p_answer);
// The index of p_upperName in the upper-cased list; -1 when it is not there.
int32_t find_time_zone(const std::vector<std::string>& p_upperNames, const std::string& p_upperName);

// The message of every look-up that gives no known zone.
inline constexpr const char* kTimeZoneLookupError = "Error getting time zone from geolocation.";
// Why a look-up could not even ask.
inline constexpr const char* kTimeZoneNoService =
    "No time-zone service is set: give its host and account name in Tools > Setup, page \"Misc.\".";
// The look-up's message followed by the reason on a line of its own.
std::string time_zone_lookup_failure(const std::string& p_reason);
// The reason when the service could not be reached, and when it answered with an error status.
std::string time_zone_unreachable(const std::string& p_host, const std::string& p_error);
std::string time_zone_status_failure(const std::string& p_host, long p_status);
// An answer of the service is never larger than this.
inline constexpr std::size_t kTimeZoneAnswerCap = 64 * 1024;

} // namespace tv
