/*
 * Converts date-time values and geographic angles to fixed text and back. Date writers split a
 * value with decode and format the parts; date readers move a Scanner through read_date and
 * read_time and join the parts with encode, the inverse of decode. The checked readers first
 * normalise case and dots, then report failure through an error code, whereas text_to_date throws.
 * The angle functions are independent of the dates and take care to keep the sign apart from the
 * degrees, since 0 degrees cannot carry it.
 */
#include "foundation/date_text.h"

#include "foundation/numeric.h"
#include "foundation/units.h"
#include "platform/codecs.h"
#include "platform/exceptions.h"
#include "platform/number_text.h"
#include "platform/text_utils.h"

#include <cctype>
#include <chrono>
#include <cmath>
#include <optional>

namespace tv {

namespace {

using namespace std::chrono;

constexpr int64_t kMsPerDay = 86'400'000;
constexpr sys_days kEpoch = sys_days{year{1899} / December / 30};

struct DateTimeParts {
    year_month_day date;
    int64_t ms = 0; // of the day, 0..kMsPerDay-1
};

// The calendar date and the time of a value, rounded to the millisecond; nothing for a value
// outside years 1..9999.
std::optional<DateTimeParts> decode(double value) {
    // Generous bounds first so that the integer conversion below is defined.
    if (!std::isfinite(value) || value < -700000.0 || value > 3000000.0)
        return std::nullopt;
    // Truncation goes towards zero and the fraction loses its sign, so the time runs forward on
    // either side of day 0: -1.25 gives day -1 and 21,600,000 ms, which is 06:00.
    double whole = std::trunc(value);
    int64_t ms = Round(std::fabs(value - whole) * static_cast<double>(kMsPerDay));
    int64_t day = static_cast<int64_t>(whole);
    // Rounding can fill the whole day: 0.999999999 comes to 86,400,000 ms and becomes midnight of
    // day 1. Adding a day is right for negative values too, because their time also runs forward.
    if (ms >= kMsPerDay) {
        ms -= kMsPerDay;
        ++day;
    }
    const year_month_day ymd{kEpoch + days{day}};
    if (ymd.year() < year{1} || ymd.year() > year{9999})
        return std::nullopt;
    return DateTimeParts{ymd, ms};
}

double encode(const year_month_day& ymd, int64_t ms) {
    const auto day = (sys_days{ymd} - kEpoch).count();
    const double time = static_cast<double>(ms) / static_cast<double>(kMsPerDay);
    return day >= 0 ? static_cast<double>(day) + time : static_cast<double>(day) - time;
}

std::string two(unsigned n) {
    return int_to_padded_text(static_cast<int32_t>(n), 2);
}

std::string dmy_text(const year_month_day& d) {
    return two(unsigned{d.day()}) + "/" + two(unsigned{d.month()}) + "/" +
           int_to_padded_text(static_cast<int>(d.year()), 4);
}

std::string iso_date_text(const year_month_day& d) {
    return int_to_padded_text(static_cast<int>(d.year()), 4) + "-" + two(unsigned{d.month()}) + "-" +
           two(unsigned{d.day()});
}

// Expects ms within one day. Without milliseconds they are dropped, not rounded: 45,296,789 is
// "12:34:56.789" or "12:34:56".
std::string hms_text(bool milliseconds, int64_t ms) {
    const int64_t s = ms / 1000;
    std::string out = two(static_cast<unsigned>(s / 3600)) + ":" + two(static_cast<unsigned>(s / 60 % 60)) +
                      ":" + two(static_cast<unsigned>(s % 60));
    if (milliseconds)
        out += "." + int_to_padded_text(static_cast<int32_t>(ms % 1000), 3);
    return out;
}

// What the writers format when decode gives nothing, so that they still return well-formed text.
const DateTimeParts kZero{year{1899} / December / 30, 0};

// ---- reading -------------------------------------------------------------------------------

// A small cursor over the text being read.
struct Scanner {
    // Not owned: the string behind it must outlive the Scanner.
    std::string_view text;
    // Stays within text.size(), since it moves only past characters already matched; literal
    // relies on this because substr throws for a start beyond the end.
    size_t pos = 0;

    bool at_end() const { return pos >= text.size(); }
    void skip_blanks() {
        while (pos < text.size() && text[pos] == ' ')
            ++pos;
    }
    // Moves the cursor only on a full match, so a caller can try one literal and then another from
    // the same place.
    bool literal(std::string_view s) {
        if (text.substr(pos, s.size()) != s)
            return false;
        pos += s.size();
        return true;
    }
    // An unsigned number of min_digits..max_digits digits.
    std::optional<int> number(size_t min_digits, size_t max_digits) {
        size_t n = 0;
        int value = 0;
        while (pos + n < text.size() && n < max_digits && text[pos + n] >= '0' && text[pos + n] <= '9') {
            value = value * 10 + (text[pos + n] - '0');
            ++n;
        }
        // A further digit refuses the whole field instead of splitting it: with at most two digits
        // allowed, "123" is no number rather than 12 followed by a stray 3. The cursor stays put
        // on failure.
        if (n < min_digits || (pos + n < text.size() && text[pos + n] >= '0' && text[pos + n] <= '9'))
            return std::nullopt;
        pos += n;
        return value;
    }
};

enum class DateOrder { DayMonthYear, MonthDayYear, YearMonthDay };

// Leaves the cursor just after the last field, ready for a time. On failure it may stand in the
// middle of the date, so the callers give up rather than try another order with the same Scanner.
std::optional<year_month_day> read_date(Scanner& s, DateOrder order) {
    const bool year_first = order == DateOrder::YearMonthDay;
    const std::string_view sep = year_first ? "-" : "/";
    // The year takes four digits, the other fields one or two.
    const auto field = [&](bool is_year) { return is_year ? s.number(4, 4) : s.number(1, 2); };
    const auto a = field(year_first);
    if (!a || !s.literal(sep))
        return std::nullopt;
    const auto b = field(false);
    if (!b || !s.literal(sep))
        return std::nullopt;
    const auto c = field(!year_first);
    if (!c)
        return std::nullopt;
    int y = 0, m = 0, d = 0;
    switch (order) {
    case DateOrder::DayMonthYear:
        d = *a, m = *b, y = *c;
        break;
    case DateOrder::MonthDayYear:
        m = *a, d = *b, y = *c;
        break;
    case DateOrder::YearMonthDay:
        y = *a, m = *b, d = *c;
        break;
    }
    const year_month_day ymd{year{y}, month{static_cast<unsigned>(m)}, day{static_cast<unsigned>(d)}};
    // ok() knows month lengths and leap years, so 31/04 and 29/02/2023 fail here. Year 0 needs its
    // own test because chrono accepts it.
    if (y < 1 || !ymd.ok())
        return std::nullopt;
    return ymd;
}

// "h:nn[:ss[.z]]" in milliseconds of the day; hours 0..23, or 1..12 on a 12-hour clock.
std::optional<int64_t> read_time(Scanner& s, bool twelve_hour) {
    const auto h = s.number(1, 2);
    if (!h || !s.literal(":"))
        return std::nullopt;
    const auto n = s.number(1, 2);
    if (!n)
        return std::nullopt;
    int sec = 0;
    int ms = 0;
    if (s.literal(":")) {
        const auto v = s.number(1, 2);
        if (!v)
            return std::nullopt;
        sec = *v;
        // The digits after the full stop are a count of milliseconds, not a decimal fraction: ".5"
        // is 5 ms and ".500" is 500 ms.
        if (s.literal(".")) {
            const auto z = s.number(1, 3);
            if (!z)
                return std::nullopt;
            ms = *z;
        }
    }
    if (*n > 59 || sec > 59 || (twelve_hour ? (*h < 1 || *h > 12) : *h > 23))
        return std::nullopt;
    // 12:34:56.789 gives ((12 * 60 + 34) * 60 + 56) * 1000 + 789 = 45,296,789.
    return ((int64_t{*h} * 60 + *n) * 60 + sec) * 1000 + ms;
}

// Date, then a time: required on a 12-hour clock, where the marker follows it, else optional.
std::optional<double> read_datetime(std::string_view text, DateOrder order, bool twelve_hour,
                                    std::string_view am, std::string_view pm) {
    Scanner s{text};
    s.skip_blanks();
    const auto date = read_date(s, order);
    if (!date)
        return std::nullopt;
    s.skip_blanks();
    int64_t ms = 0;
    // A 24-hour text may end after the date and then means midnight. A 12-hour text always goes
    // through read_time, so a date followed by nothing but a marker fails.
    if (twelve_hour || !s.at_end()) {
        const auto t = read_time(s, twelve_hour);
        if (!t)
            return std::nullopt;
        ms = *t;
        if (twelve_hour) {
            s.skip_blanks();
            const bool is_pm = s.literal(pm);
            if (!is_pm && !s.literal(am))
                return std::nullopt;
            // 12 am is midnight, 12 pm noon.
            if (ms >= 12 * 3'600'000)
                ms -= 12 * 3'600'000;
            // Hour 12 has been brought down to 0 by now, so one addition serves all afternoon
            // hours: 12:30 pm goes from 45,000,000 to 1,800,000 and back to 45,000,000, while
            // 12:30 am stays at 1,800,000.
            if (is_pm)
                ms += 12 * 3'600'000;
        }
        s.skip_blanks();
        if (!s.at_end())
            return std::nullopt;
    }
    return encode(*date, ms);
}

// Lower case, and every "." before the 18th character a ":", so that times written with dots
// read like times with colons while milliseconds at the end keep their full stop.
std::string prepare(std::string_view text) {
    std::string t = ascii_lower(std::string(text));
    for (size_t p = t.find('.'); p != std::string::npos && p < 17; p = t.find('.'))
        t[p] = ':';
    return t;
}

// -1 is also the valid value of 29 December 1899 at midnight, so only the error code tells a
// failure from that date.
double checked(std::optional<double> value, int32_t& error) {
    error = value ? 0 : -1;
    return value ? *value : -1.0;
}

} // namespace

// Blanks may surround the date, but anything else after it, a time included, raises the exception.
double text_to_date(std::string_view text) {
    Scanner s{text};
    s.skip_blanks();
    const auto date = read_date(s, DateOrder::DayMonthYear);
    s.skip_blanks();
    if (!date || !s.at_end())
        throw EConvertError::InvalidDate(text);
    return encode(*date, 0);
}

std::string date_to_text(double date) {
    return dmy_text(decode(date).value_or(kZero).date);
}

std::string time_to_text(bool milliseconds, double value) {
    return hms_text(milliseconds, decode(value).value_or(kZero).ms);
}

void datetime_to_text_checked(bool milliseconds, double value, std::string& text, int32_t& error) {
    const auto parts = decode(value);
    error = parts ? 0 : -1;
    const DateTimeParts& p = parts ? *parts : kZero;
    text = dmy_text(p.date);
    // The test looks at the rounded milliseconds even when they are not shown: half a second past
    // midnight without milliseconds still adds " 00:00:00", while a time that rounds to 0 ms
    // leaves the date alone.
    if (p.ms != 0)
        text += " " + hms_text(milliseconds, p.ms);
}

std::string datetime_to_text(bool milliseconds, double value) {
    std::string text;
    int32_t error = 0;
    datetime_to_text_checked(milliseconds, value, text, error);
    return text;
}

std::string datetime_to_iso_text(int32_t& error, bool milliseconds, bool date_only, double value) {
    const auto parts = decode(value);
    error = parts ? 0 : -1;
    const DateTimeParts& p = parts ? *parts : kZero;
    std::string text = iso_date_text(p.date);
    if (!date_only && p.ms != 0)
        text += " " + hms_text(milliseconds, p.ms);
    return text;
}

double text_to_datetime_checked(std::string_view text, int32_t& error) {
    if (text.empty())
        return checked(std::nullopt, error);
    const std::string t = prepare(text);
    // The marker also decides the order of the fields: "05/06/2024 1:00 pm" is 6 May, whereas
    // "05/06/2024 13:00" is 5 June.
    if (t.find("am") != std::string::npos || t.find("pm") != std::string::npos)
        return checked(read_datetime(t, DateOrder::MonthDayYear, true, "am", "pm"), error);
    return checked(read_datetime(t, DateOrder::DayMonthYear, false, {}, {}), error);
}

// Drops the error code, so a caller that must tell a failure from 29 December 1899 needs the
// checked form.
double text_to_datetime(std::string_view text) {
    int32_t error = 0;
    return text_to_datetime_checked(text, error);
}

double text_to_datetime_any_checked(std::string_view text, int32_t& error) {
    if (text.empty())
        return checked(std::nullopt, error);
    // The markers "a.m." and "p.m." are looked for before dots turn into colons, which would
    // otherwise spoil a marker standing early in a short text.
    const std::string lower = ascii_lower(std::string(text));
    for (const std::string_view marker : {"a.m.", "p.m."}) {
        const size_t at = lower.find(marker);
        if (at == std::string::npos)
            continue;
        // Only the part before the marker has its dots changed, and the marker is rewritten to the
        // plain form that read_datetime matches. The tail is kept so that stray text after the
        // marker still fails. Unlike plain "am" and "pm", dotted markers go with day-first dates:
        // "05/06/2024 1:00 p.m." is 5 June.
        std::string t = prepare(lower.substr(0, at)) + (marker[0] == 'a' ? "am" : "pm") +
                        lower.substr(at + marker.size());
        return checked(read_datetime(t, DateOrder::DayMonthYear, true, "am", "pm"), error);
    }
    const std::string t = prepare(text);
    if (t.find("am") != std::string::npos || t.find("pm") != std::string::npos)
        return checked(read_datetime(t, DateOrder::MonthDayYear, true, "am", "pm"), error);
    return checked(read_datetime(t, DateOrder::YearMonthDay, false, {}, {}), error);
}

// ---- angles -------------------------------------------------------------------------------

void degrees_to_dms(bool latitude, float value, float& degrees, float& minutes, float& seconds,
                    char& letter) {
    letter = value >= 0.0f ? (latitude ? 'N' : 'E') : (latitude ? 'S' : 'W');
    // The letter alone carries the sign, so the parts come from the absolute value and are cut,
    // not rounded: longitude -3.25 gives 3, 15, 0 and 'W'.
    const float a = std::fabs(value);
    degrees = std::trunc(a);
    const float rest_minutes = (a - degrees) * 60.0f;
    minutes = std::trunc(rest_minutes);
    seconds = (rest_minutes - minutes) * 60.0f;
}

std::string degrees_to_dms_text(bool latitude, float value) {
    // A value that is no number has no angle text; it is written as 0.
    if (!std::isfinite(value))
        value = 0.0f;
    float degrees = 0, minutes = 0, seconds = 0;
    char letter = 'N';
    degrees_to_dms(latitude, value, degrees, minutes, seconds, letter);
    // Rounding to three decimals happens only here, so seconds of 59.9998 are written as 60.000;
    // geo_text_to_degrees accepts that 60 when reading.
    return fixed_number_text(degrees, 0) + "\u00B0" + fixed_number_text(minutes, 0) + "'" +
           fixed_number_text(seconds, 3) + "''" + letter;
}

// The parts run from smallest to largest, the reverse of how an angle is written, which is easy to
// swap in a call. Seconds 0, minutes 30 and degrees 47 give 47.5, or -47.5 with the letter S.
float dms_to_degrees(char32_t letter, float seconds, float minutes, float degrees) {
    const float v = (seconds / 60.0f + minutes) / 60.0f + degrees;
    switch (letter) {
    case U'W':
    case U'w':
    case U'O':
    case U'o':
    case U'S':
    case U's':
        return -v;
    default:
        return v;
    }
}

float dms_text_to_degrees(std::string_view text) {
    std::string_view rest = text;
    // Cuts rest at the first marker: the part before reads as a number; 0 without the marker.
    const auto take = [&rest](std::string_view marker) -> float {
        const size_t at = rest.find(marker);
        if (at == std::string_view::npos)
            return 0.0f;
        const float v = static_cast<float>(text_to_float(rest.substr(0, at), 0.0));
        rest = rest.substr(at + marker.size());
        return v;
    };
    // The order of these calls matters, as each one removes what it read along with its marker.
    // "47°30'0.000''N" yields 47, 30 and 0 and leaves "N" for the letter; a missing marker leaves
    // the rest untouched for the next search.
    const float degrees = take("\u00B0");
    const float minutes = take("'");
    float seconds = 0.0f;
    if (rest.find("''") != std::string_view::npos)
        seconds = take("''");
    else
        seconds = take("\"");
    const std::string letter_text = trim_text(rest);
    size_t pos = 0;
    // Without a letter a blank takes its place, which dms_to_degrees treats as positive.
    const char32_t letter = letter_text.empty() ? U' ' : utf8_next(letter_text, pos);
    // A leading minus applies to the whole angle: -0°30' lies as far west or south as 0°30' lies
    // east or north, which the degrees alone cannot say.
    if (trim_text(text).starts_with('-'))
        return -dms_to_degrees(letter, std::fabs(seconds), std::fabs(minutes), std::fabs(degrees));
    return dms_to_degrees(letter, seconds, minutes, degrees);
}

namespace {

// A number with "." or "," as its decimal separator, blanks around it allowed.
std::optional<double> geo_number(std::string_view text) {
    std::string number = trim_text(text);
    // A comma is taken as a decimal separator, never as a grouping mark.
    for (char& c : number)
        if (c == ',')
            c = '.';
    int32_t error = 0;
    const double value = text_to_float_checked(number, 0.0, error);
    if (number.empty() || error != 0 || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// The sign a hemisphere letter gives: -1 or 1; 0 for a letter that is not of the angle's kind.
int hemisphere_sign(bool latitude, char letter) {
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    if (latitude)
        return upper == 'N' ? 1 : upper == 'S' ? -1 : 0;
    return upper == 'E' ? 1 : upper == 'W' || upper == 'O' ? -1 : 0;
}

} // namespace

// Works inwards from both ends: the hemisphere letter is cut off the back and the sign noted at
// the front, then degrees, minutes and seconds are read in turn. Each part that is read leaves the
// text, so whatever remains at the end makes it invalid.
std::optional<float> geo_text_to_degrees(bool latitude, std::string_view text) {
    std::string rest = trim_text(text);
    // The hemisphere letter ends the text.
    int letterSign = 0;
    // The cast keeps UTF-8 bytes above 127 from reaching std::isalpha as negative values, for
    // which its behaviour is undefined.
    if (!rest.empty() && std::isalpha(static_cast<unsigned char>(rest.back()))) {
        letterSign = hemisphere_sign(latitude, rest.back());
        if (letterSign == 0)
            return std::nullopt;
        rest = trim_text(rest.substr(0, rest.size() - 1));
    }
    // A leading minus applies to the whole angle, whole degrees of 0 included.
    const bool negative = rest.starts_with('-');
    double degrees = 0;
    double minutes = 0;
    double seconds = 0;
    const size_t degreeSign = rest.find("\u00B0");
    // Without a degree sign the whole text has to be one decimal number; minutes and seconds are
    // looked for only after that sign.
    if (degreeSign == std::string::npos) {
        const std::optional<double> number = geo_number(rest);
        if (!number)
            return std::nullopt;
        degrees = *number;
    } else {
        const std::optional<double> whole = geo_number(rest.substr(0, degreeSign));
        if (!whole)
            return std::nullopt;
        degrees = *whole;
        // The sign is longer than one byte in UTF-8, so its own size is skipped rather than 1.
        rest = rest.substr(degreeSign + std::string_view("\u00B0").size());
        // Minutes end at a single apostrophe, seconds at two or at a double quote.
        const size_t minuteMark = rest.find('\'');
        // The comparison stops the first half of a seconds mark from being taken for minutes:
        // "47°12''" has no minutes and 12 seconds.
        if (minuteMark != std::string::npos && rest.compare(minuteMark, 2, "''") != 0) {
            const std::optional<double> part = geo_number(rest.substr(0, minuteMark));
            if (!part || *part < 0 || *part >= 60)
                return std::nullopt;
            minutes = *part;
            rest = rest.substr(minuteMark + 1);
        }
        size_t secondMark = rest.find("''");
        size_t markSize = 2;
        if (secondMark == std::string::npos) {
            secondMark = rest.find('"');
            markSize = 1;
        }
        if (secondMark != std::string::npos) {
            const std::optional<double> part = geo_number(rest.substr(0, secondMark));
            // 60 itself is what the writer makes of seconds that round up.
            if (!part || *part < 0 || *part > 60)
                return std::nullopt;
            seconds = *part;
            rest = rest.substr(secondMark + markSize);
        }
        // Catches numbers that lack their mark, such as the 30 in "47°30".
        if (!trim_text(rest).empty())
            return std::nullopt;
    }
    // A sign and a letter together are refused even where they would agree, as in "-3.2 W".
    if (letterSign != 0 && negative)
        return std::nullopt;
    // The degrees lose their sign before the parts are added, and the sum gets it back: "-0°30'"
    // makes 0.5 and then -0.5. "47°30'36''" is 47 + 0.5 + 0.01 = 47.51.
    const double magnitude = std::fabs(degrees) + minutes / 60.0 + seconds / 3600.0;
    const double value = (negative || letterSign < 0) ? -magnitude : magnitude;
    // The limits themselves are allowed, and the check also covers parts that are valid alone,
    // such as 90°0'1'' for a latitude.
    if (std::fabs(value) > (latitude ? 90.0 : 180.0))
        return std::nullopt;
    return static_cast<float>(value);
}

} // namespace tv
