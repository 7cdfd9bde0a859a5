// Fixed-format text of date-time values and of geographic angles, whatever the user's locale.
//
// A date-time value counts days since 30 December 1899 at midnight, the fraction being the time
// of day; before that day the whole days count down while the fraction still counts the time
// forward from midnight (-1.25 is 29 December 1899, 06:00).
//
// Readers take one or two digits for day, month, hour, minute and second and four for the year;
// a two-digit year or a field out of range is no date. Writers fail on NaN, infinities and years
// outside 1..9999, and round times to the millisecond (23:59:59.9996 is midnight of the next day).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tv {

// "dd/MM/yyyy"; raises EConvertError on a text that is no such date.
double text_to_date(std::string_view text);
// "dd/MM/yyyy" (05/06/2024); the text of 0 for a value that cannot be written.
std::string date_to_text(double date);
// "hh:nn:ss.zzz" with milliseconds, else "hh:nn:ss".
std::string time_to_text(bool milliseconds, double value);

// "dd/MM/yyyy", then, unless the time is exactly midnight, a blank and the time as time_to_text.
// Error 0; -1 and the text of the value 0 ("30/12/1899") when the value cannot be written.
void datetime_to_text_checked(bool milliseconds, double value, std::string& text, int32_t& error);
std::string datetime_to_text(bool milliseconds, double value);
// The sortable form "yyyy-MM-dd", then, unless date_only or the time is exactly midnight, a blank
// and the time. Error 0; -1 and "1899-12-30" when the value cannot be written.
std::string datetime_to_iso_text(int32_t& error, bool milliseconds, bool date_only, double value);

// Reads "MM/dd/yyyy hh:nn:ss am" (when the text holds "am" or "pm") or "dd/MM/yyyy" with an
// optional "hh:nn:ss.z" (milliseconds without leading zeros); dots before the 18th character
// count as colons ("12.30.15"). Case does not matter. -1 with error -1 when the text is neither.
double text_to_datetime_checked(std::string_view text, int32_t& error);
double text_to_datetime(std::string_view text);
// As text_to_datetime_checked, and also "dd/MM/yyyy hh:nn:ss a.m." / "p.m." and the sortable form
// "yyyy-MM-dd hh:nn:ss.z".
double text_to_datetime_any_checked(std::string_view text, int32_t& error);

// Letter 'N' or 'E' for a value >= 0, else 'S' or 'W'; whole degrees, whole minutes and the
// seconds of the absolute value, computed in 32-bit floats.
void degrees_to_dms(bool latitude, float value, float& degrees, float& minutes, float& seconds, char& letter);
// 47°30'0.000''N: seconds with three decimals, never carried into the minutes.
std::string degrees_to_dms_text(bool latitude, float value);
// Negative for the letters W, O (French west) and S in either case.
float dms_to_degrees(char32_t letter, float seconds, float minutes, float degrees);
// Reads what degrees_to_dms_text writes; a part that is missing or does not read counts 0, and
// a double quote may stand for the two apostrophes of the seconds.
float dms_text_to_degrees(std::string_view text);
// A latitude (latitude set) or a longitude as a user types it: the degrees-minutes-seconds text
// that degrees_to_dms_text writes, or decimal degrees ("47.5", "-3,2", "3.2 W"), "." or "," as the
// decimal separator. The hemisphere letter, when there is one, must be of the angle's kind (N or
// S; E, W or O) and excludes a minus sign. Nothing when the text is neither, or when the angle
// lies beyond 90 (latitude) or 180 degrees.
std::optional<float> geo_text_to_degrees(bool latitude, std::string_view text);

} // namespace tv
