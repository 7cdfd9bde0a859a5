/*
 * Turns sun angles into a scene vector, converts date-times between a named zone, universal time
 * and a minute slider, and prepares and reads a time-zone look-up without sending the request
 * itself. Date-times are doubles counted in days, and time_of_day_ms is the shared way to their
 * time of day. In a look-up, time_zone_lookup_url gives the address, time_zone_id_of_answer takes
 * the zone name from the reply and find_time_zone turns that name into an index.
 */
#include "view/windows/sun_position_params.h"

#include "foundation/date_text.h"
#include "foundation/units.h"
#include "platform/http_client.h"
#include "platform/text_utils.h"
#include "platform/xml_file.h"

#include <date/tz.h>
#include <pugixml.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>

namespace tv {

namespace {

// Days from 30/12/1899 to 01/01/1970.
constexpr double kUnixEpochDays = 25569.0;
constexpr double kMillisecondsPerDay = 86400000.0;

struct SunVector {
    double x, y, z;
};

SunVector sun_cross(const SunVector& a, const SunVector& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// v turned by p_degrees about the unit axis k (right-handed).
SunVector sun_rotate(const SunVector& v, const SunVector& k, double p_degrees) {
    // Rodrigues' formula: v cos + (k x v) sin + k (k.v)(1 - cos). It holds only for a k of length
    // 1, so sun_direction normalises its second axis before the call.
    const double angle = p_degrees * std::numbers::pi / 180.0;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const SunVector kv = sun_cross(k, v);
    const double dot = k.x * v.x + k.y * v.y + k.z * v.z;
    return {v.x * c + kv.x * s + k.x * dot * (1 - c), v.y * c + kv.y * s + k.y * dot * (1 - c),
            v.z * c + kv.z * s + k.z * dot * (1 - c)};
}

// The whole days and the time of day (milliseconds) of a date-time: before 30/12/1899 the days
// count down while the time still counts forward from midnight.
std::chrono::milliseconds time_of_day_ms(double p_dateTime) {
    // fabs lets the time count forward on both sides of day 0: 2.25 and -1.25 both give 0.25,
    // which is 21600000 ms or 06:00. Rounding absorbs the binary error of the fraction, so a
    // fraction just below 1 can give the full 86400000.
    const double fraction = std::fabs(p_dateTime - std::trunc(p_dateTime));
    return std::chrono::milliseconds(std::llround(fraction * kMillisecondsPerDay));
}

} // namespace

// Azimuth 90 turns (0, 0, -1) into (1, 0, 0), so angles run clockwise from north seen from above;
// a height of 90 then ends at (0, 1, 0). The first turn stays horizontal, so its cross product
// with the vertical has a length of about 1 and the division by it holds for each finite azimuth.
t_vect3 sun_direction(double p_azimuth, double p_height) {
    const SunVector north{0, 0, -1};
    const SunVector turned = sun_rotate(north, {0, -1, 0}, p_azimuth);
    SunVector axis = sun_cross(turned, {0, 1, 0});
    const double length = std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
    axis = {axis.x / length, axis.y / length, axis.z / length};
    const SunVector result = sun_rotate(turned, axis, p_height);
    return {static_cast<float>(result.x), static_cast<float>(result.y), static_cast<float>(result.z)};
}

int32_t time_slider_position(double p_dateTime) {
    // Seconds are cut off, not rounded. 0.5 gives 43200000 ms and so minute 720, while 0.25 gives
    // minute 360, which the clamp raises to 600.
    const auto minutes = static_cast<int32_t>(time_of_day_ms(p_dateTime).count() / 60000);
    return std::clamp(minutes, kTimeSliderMin, kTimeSliderMax);
}

double time_of_slider_position(int32_t p_minutes) {
    return static_cast<double>(p_minutes) / 1440.0;
}

std::vector<std::string> time_zone_names() {
    std::vector<std::string> names;
    for (const date::time_zone& zone : date::get_tzdb().zones)
        names.push_back(zone.name());
    return names;
}

double local_to_universal_time(const std::string& p_zone, double p_localDateTime) {
    using namespace std::chrono;
    // trunc pairs with time_of_day_ms: the whole part names the day before day 0 too. 25569.5
    // becomes day 0 of the Unix epoch at 12:00.
    const auto days =
        static_cast<int64_t>(std::trunc(p_localDateTime)) - static_cast<int64_t>(kUnixEpochDays);
    const date::local_time<milliseconds> local =
        date::local_days(date::days(days)) + time_of_day_ms(p_localDateTime);
    date::sys_time<milliseconds> universal;
    try {
        const date::time_zone* zone = date::locate_zone(p_zone);
        const date::local_info info = zone->get_info(local);
        // A repeated hour is read in standard time; a skipped one is the database's error.
        universal = info.result == date::local_info::ambiguous ? zone->to_sys(local, date::choose::latest)
                                                               : zone->to_sys(local);
    } catch (const std::exception& e) {
        throw Exception(e.what());
    }
    const int64_t ms = universal.time_since_epoch().count();
    // Integer division cuts towards zero, so instants before 1970 need their own rounding down: -1
    // ms belongs to day -1, with 86399999 ms left over for the fraction.
    const int64_t day = ms >= 0 ? ms / 86400000 : -((-ms + 86399999) / 86400000);
    const double fraction = static_cast<double>(ms - day * 86400000) / kMillisecondsPerDay;
    const double wholeDays = static_cast<double>(day) + kUnixEpochDays;
    // Before 30/12/1899 the fraction still counts forward from midnight of a day counted down.
    return wholeDays >= 0 ? wholeDays + fraction : wholeDays - fraction;
}

std::string sun_status_text(double p_universalDateTime, double p_azimuth, double p_height) {
    const auto whole = [](double p_value) { return std::to_string(std::lround(p_value)); };
    return "UTC Date/Time: " + date_to_text(p_universalDateTime) + " " +
           time_to_text(true, p_universalDateTime) + "  / Sun azimut & height: " + whole(p_azimuth) +
           "\xC2\xB0 / " + whole(p_height) + "\xC2\xB0";
}

std::string time_zone_query_number(double p_degrees) {
    return format_number(8, false, 0, p_degrees, 0, 0, false, false);
}

std::string time_zone_lookup_url(const TimeZoneService& p_service, double p_latitude, double p_longitude) {
    return http_make_url(p_service.secure, p_service.host, "timezone",
                         {{"lat", time_zone_query_number(p_latitude)},
                          {"lng", time_zone_query_number(p_longitude)},
                          {"username", p_service.user}});
}

std::string time_zone_id_of_answer(const std::string& p_answer) {
    pugi::xml_document document;
    std::string problem;
    if (!load_xml_answer(document, p_answer, problem))
        throw Exception(problem);
    // child() on a null node gives a null node again, so the single test below covers both missing
    // elements. The name of the root is not checked.
    const pugi::xml_node id = document.document_element().child("timezone").child("timezoneId");
    if (!id)
        return {};
    return ascii_upper(trim_text(id.text().get()));
}

std::string time_zone_lookup_failure(const std::string& p_reason) {
    return std::string(kTimeZoneLookupError) + "\n" + p_reason;
}

std::string time_zone_unreachable(const std::string& p_host, const std::string& p_error) {
    return "The time-zone service " + p_host + " could not be reached: " + p_error;
}

std::string time_zone_status_failure(const std::string& p_host, long p_status) {
    return "The time-zone service " + p_host + " answered with the HTTP status " + std::to_string(p_status) +
           ".";
}

int32_t find_time_zone(const std::vector<std::string>& p_upperNames, const std::string& p_upperName) {
    // A reply without a zone id arrives here as an empty name and counts as not found, whatever
    // the list holds.
    if (p_upperName.empty())
        return -1;
    const auto found = std::find(p_upperNames.begin(), p_upperNames.end(), p_upperName);
    return found == p_upperNames.end() ? -1 : static_cast<int32_t>(found - p_upperNames.begin());
}

} // namespace tv
