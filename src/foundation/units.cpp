/*
 * Turns measured quantities into display text and back, and reads and writes the plain numbers,
 * booleans and names used in files. For display, format_measure converts from the internal unit
 * with convert_unit and hands the result to format_number, except for imperial lengths, which it
 * splits into feet, inches and sixteenths itself. Parsing runs the other way:
 * parse_measure_checked reads the number in the display unit, then calls convert_unit_inverse.
 * Both directions meet in convert_between, so a change to a factor or a special case there affects
 * what is shown as well as what is read. Nothing is remembered between calls except the items held
 * by the list objects.
 */
#include "foundation/units.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <numbers>
#include <span>

#include "foundation/numeric.h"
#include "platform/exceptions.h"
#include "platform/number_text.h"
#include "platform/text_utils.h"

namespace tv {

namespace {

constexpr long double kPi = std::numbers::pi_v<long double>;

// A decimal number after optional leading spaces; 0, or the 1-based position in `text` of the
// first character that does not fit.
int32_t read_decimal(std::string_view text, double& out) {
    // find_first_not_of gives npos for an empty or all-blank text, and substr would throw on that.
    // Capping it at the size passes an empty text to the reader instead.
    const size_t spaces = std::min(text.find_first_not_of(' '), text.size());
    const int32_t error = read_decimal_text(text.substr(spaces), out);
    // The reader counts from the first non-blank, so the skipped blanks are added back: position 1
    // after two blanks becomes 3 in the caller's text.
    return error == 0 ? 0 : error + static_cast<int32_t>(spaces);
}

// ---- unit factors ----

bool has_factor(t_Unite u) {
    // Tells convert_between which units take part in scaling. Metre, radian and metre per second
    // count as having a factor (it is 1), so areas in metres still pass through the root and
    // square steps.
    switch (u) {
    case TU_NOUNIT:
    case TU_PERCENT:
    case TU_MASS_GR:
    case TU_MASS_KG:
    case TU_MASS_OZ:
    case TU_MASS_LBS:
        return false;
    default:
        // The enumeration is a byte that may have been cast from stored data, so a value past the
        // last enumerator is treated as having no factor.
        return u <= TU_MASS_LBS;
    }
}

// Factors are worked out in extended precision and rounded once to double.
double factor_to_base(t_Unite u) {
    // Multiplying by the result gives metres, radians or metres per second. For example, 36 km/h
    // times 1/3.6 is 10 m/s. Units that already are the base fall to the default factor 1.
    long double f = 1.0L;
    switch (u) {
    case TU_MM:
        f = 0.001L;
        break;
    case TU_INCH:
    case TU_INCH_IMPERIAL:
        f = 25.4L / 1000.0L;
        break;
    case TU_FOOT:
    case TU_FOOT_IMPERIAL:
        f = 25.4L / 1000.0L * 12.0L;
        break;
    case TU_YARD:
        f = 25.4L / 1000.0L * 12.0L * 3.0L;
        break;
    case TU_DEGRE:
        f = kPi / 180.0L;
        break;
    case TU_KNOT:
        f = 1.852L * 1000.0L / 3600.0L;
        break;
    case TU_KMH:
        f = 1.0L / 3.6L;
        break;
    case TU_CM:
        f = 0.01L;
        break;
    default:
        f = 1.0L;
        break;
    }
    return static_cast<double>(f);
}

// Built from the constants again rather than as 1 / factor_to_base, which would divide by an
// already rounded double and round a second time. A unit added to one switch must be added to the
// other, or it silently gets factor 1 in one direction.
double factor_from_base(t_Unite u) {
    long double f = 1.0L;
    switch (u) {
    case TU_MM:
        f = 1000.0L;
        break;
    case TU_INCH:
    case TU_INCH_IMPERIAL:
        f = 1.0L / 25.4L * 1000.0L;
        break;
    case TU_FOOT:
    case TU_FOOT_IMPERIAL:
        f = 1.0L / 25.4L * 1000.0L / 12.0L;
        break;
    case TU_YARD:
        f = 1.0L / 25.4L * 1000.0L / 12.0L / 3.0L;
        break;
    case TU_DEGRE:
        f = 180.0L / kPi;
        break;
    case TU_KNOT:
        f = 1.0L / 1.852L / 1000.0L * 3600.0L;
        break;
    case TU_KMH:
        f = 3.6L;
        break;
    case TU_CM:
        f = 100.0L;
        break;
    default:
        f = 1.0L;
        break;
    }
    return static_cast<double>(f);
}

// The ounce and pound factors are the rounded trade values, not exact inverses of each other;
// files and sheets were computed with these, so both directions keep them.
double mass_to_kg(t_Unite u, double v) {
    // Together with mass_from_kg this makes kilogram the pivot for every pair of mass units. A
    // round trip is close but not exact: 1 kg becomes 2.204623 lbs, which comes back as about
    // 0.9999994 kg.
    switch (u) {
    case TU_MASS_GR:
        return v * 0.001;
    case TU_MASS_OZ:
        return v * 0.02835;
    case TU_MASS_LBS:
        return v * 0.453592;
    default:
        return v;
    }
}

double mass_from_kg(t_Unite u, double v) {
    switch (u) {
    case TU_MASS_GR:
        return v * 1000.0;
    case TU_MASS_OZ:
        return v * 35.273962;
    case TU_MASS_LBS:
        return v * 2.204623;
    default:
        return v;
    }
}

// Converts `value` from unit `from` to unit `to`. `display` is whichever of the two is the
// display unit; `inverse` tells the percent step which way it runs.
double convert_between(t_Unite from, t_Unite to, bool from_is_display, t_TypeMesure kind, double value,
                       bool inverse) {
    // Kinds without a dimension never reach the factors. Only the pair TU_NOUNIT inside and
    // TU_PERCENT on display is scaled, so 0.25 shows as 25 and 25 reads back as 0.25; every other
    // pair returns the value unchanged.
    if (kind == TM_SANSUNITE || kind == TM_TEXT) {
        const t_Unite internal = from_is_display ? to : from;
        const t_Unite display = from_is_display ? from : to;
        if (internal == TU_NOUNIT && display == TU_PERCENT)
            return inverse ? value / 100.0 : value * 100.0;
        return value;
    }
    // Must come before the factor steps: has_factor is false for mass units, so a mass would
    // otherwise fall through unconverted.
    if (kind == TM_MASS)
        return mass_from_kg(to, mass_to_kg(from, value));

    const bool area = kind == TM_SURFACE;
    // The reference binds to whichever parameter is the display side, so the replacement changes
    // the unit used below in either direction. unit_symbol and decimals_for_unit make the same
    // substitution; all three must agree, or the number and its symbol would describe different
    // units.
    if (area) {
        // Areas asked for in mm or cm are shown in square metres.
        t_Unite& display = from_is_display ? from : to;
        if (display == TU_MM || display == TU_CM)
            display = TU_M;
    }
    // The factors are for lengths, so an area is reduced to the side of an equal square, scaled,
    // and squared again after the second factor. For 4 square metres in inches: the root is 2,
    // times 39.3701 is 78.7402, and the square is about 6200 square inches.
    if (has_factor(from)) {
        if (area)
            value = std::sqrt(value);
        value *= factor_to_base(from);
    }
    if (has_factor(to)) {
        value *= factor_from_base(to);
        if (area)
            value = value * value;
    }
    return value;
}

// ---- number text ----

std::string non_finite_text(double value) {
    // NaN has to be tested first: it compares false with 0 and would otherwise come out as "INF".
    if (std::isnan(value))
        return "NAN";
    return value < 0 ? "-INF" : "INF";
}

// The whole part stays a double rather than being cast to an integer, so a very long length cannot
// overflow on the way to text.
std::string whole_text(double whole) {
    return fixed_number_text(whole, 0);
}

} // namespace

// ---- names ----

std::string unit_to_name(t_Unite unit) {
    switch (unit) {
    case TU_MM:
        return "TU_MM";
    case TU_M:
        return "TU_M";
    case TU_INCH:
        return "TU_INCH";
    case TU_FOOT:
        return "TU_FOOT";
    case TU_YARD:
        return "TU_YARD";
    case TU_RADIAN:
        return "TU_RADIAN";
    case TU_DEGRE:
        return "TU_DEGRE";
    case TU_FOOT_IMPERIAL:
        return "TU_FOOT_IMPERIAL";
    case TU_INCH_IMPERIAL:
        return "TU_INCH_IMPERIAL";
    case TU_PERCENT:
        return "TU_PERCENT";
    case TU_KNOT:
        return "TU_KNOT";
    case TU_KMH:
        return "TU_KMH";
    case TU_MS:
        return "TU_MS";
    case TU_CM:
        return "TU_CM";
    default:
        return {};
    }
}

bool unit_from_name(std::string_view name, t_Unite& unit) {
    // Without this test an empty name would match TU_NOUNIT, the first unit for which unit_to_name
    // returns an empty text.
    if (name.empty())
        return false;
    // Searching through unit_to_name keeps one table for both directions. The loop relies on the
    // unit values being contiguous from TU_MM to TU_MASS_LBS, so a unit added after the last one
    // needs a new upper bound.
    for (int u = TU_MM; u <= TU_MASS_LBS; ++u) {
        if (unit_to_name(static_cast<t_Unite>(u)) == name) {
            unit = static_cast<t_Unite>(u);
            return true;
        }
    }
    return false;
}

std::string measure_type_to_name(t_TypeMesure kind) {
    switch (kind) {
    case TM_SANSUNITE:
        return "NOUNIT";
    case TM_LONGUEUR:
        return "LENGTH";
    case TM_SURFACE:
        return "AREA";
    case TM_ANGLE:
        return "ANGLE";
    case TM_SPEED:
        return "SPEED";
    case TM_TEXT:
        return "TEXT";
    case TM_MASS:
        return "MASS";
    default:
        return "UNDEFINED";
    }
}

t_TypeMesure measure_type_from_name(std::string_view name) {
    const std::string upper = ascii_upper(trim_view(name));
    // TM_UNDEFINED lies inside the range, so the text "UNDEFINED" matches normally and gives the
    // same result as an unknown name; callers cannot tell the two apart.
    for (int k = TM_SANSUNITE; k <= TM_MASS; ++k)
        if (measure_type_to_name(static_cast<t_TypeMesure>(k)) == upper)
            return static_cast<t_TypeMesure>(k);
    return TM_UNDEFINED;
}

t_Unite internal_unit_of_measure(t_TypeMesure kind) {
    switch (kind) {
    case TM_SANSUNITE:
    case TM_TEXT:
        return TU_NOUNIT;
    case TM_ANGLE:
        return TU_RADIAN;
    case TM_SPEED:
        return TU_MS;
    case TM_MASS:
        return TU_MASS_KG;
    // Areas also get TU_M: convert_between applies the length factor twice for them, so the metre
    // here stands for the square metre.
    default:
        return TU_M;
    }
}

std::string size_flag_to_text(bool has_unit, bool flag) {
    if (has_unit)
        return flag ? "Large" : "Small";
    return flag ? "%" : "";
}

bool size_flag_from_text(std::string_view text) {
    // The caller does not say which of the two vocabularies was written, so both "true" words are
    // accepted. "Small", an empty text and anything unknown give false.
    const std::string upper = ascii_upper(trim_view(text));
    return upper == "LARGE" || upper == "%";
}

// ---- conversions ----

double convert_unit(t_Unite internal_unit, t_Unite display_unit, t_TypeMesure kind, double value) {
    // The two flags must agree: here the source is the internal unit and the percent step
    // multiplies by 100.
    return convert_between(internal_unit, display_unit, false, kind, value, false);
}

double convert_unit_inverse(t_Unite internal_unit, t_Unite display_unit, t_TypeMesure kind, double value) {
    // Callers pass the units in the same order as for convert_unit; the swap happens here, along
    // with both flags.
    return convert_between(display_unit, internal_unit, true, kind, value, true);
}

int32_t decimals_for_unit(t_Unite display_unit, int32_t decimals, t_TypeMesure kind) {
    if (kind == TM_SURFACE && (display_unit == TU_MM || display_unit == TU_CM))
        return 3;
    return decimals;
}

// ---- display text ----

std::string unit_symbol(t_Unite unit, t_TypeMesure kind, bool short_form, bool imperial_mark) {
    // Replaced before the symbol is chosen, so the text next to a converted area reads as square
    // metres, matching the value convert_between returns.
    if (kind == TM_SURFACE && (unit == TU_MM || unit == TU_CM))
        unit = TU_M;
    std::string symbol;
    switch (unit) {
    case TU_MM:
        symbol = "mm";
        break;
    case TU_M:
        symbol = "m";
        break;
    case TU_INCH:
    case TU_INCH_IMPERIAL:
        symbol = short_form ? "in" : "inch";
        break;
    case TU_FOOT:
    case TU_FOOT_IMPERIAL:
        symbol = "ft";
        break;
    case TU_YARD:
        symbol = "yd";
        break;
    case TU_RADIAN:
        symbol = "rd";
        break;
    case TU_DEGRE:
        symbol = "\xC2\xB0";
        break;
    case TU_PERCENT:
        symbol = "%";
        break;
    case TU_KNOT:
        symbol = "knt";
        break;
    case TU_KMH:
        symbol = "km/h";
        break;
    case TU_MS:
        symbol = "m/s";
        break;
    case TU_CM:
        symbol = "cm";
        break;
    case TU_MASS_GR:
        symbol = "gr";
        break;
    case TU_MASS_KG:
        symbol = "kg";
        break;
    case TU_MASS_OZ:
        symbol = "oz";
        break;
    case TU_MASS_LBS:
        symbol = "lbs";
        break;
    default:
        break;
    }
    // Imperial feet and inches share their symbols with the decimal units, so this suffix is the
    // only thing that tells them apart.
    if (imperial_mark && (unit == TU_FOOT_IMPERIAL || unit == TU_INCH_IMPERIAL))
        symbol += "(imp)";
    // For the kind without unit, whatever symbol the switch picked is dropped unless it is the
    // percent sign.
    if (kind == TM_SANSUNITE)
        return unit == TU_PERCENT ? symbol : std::string();
    if (kind == TM_SURFACE)
        symbol += "\xC2\xB2";
    return symbol;
}

std::string format_number(int32_t decimals, bool keep_decimals, int32_t scientific_decimals, double value,
                          float upper_limit, float lower_limit, bool significant, bool strip_zeros) {
    if (!std::isfinite(value))
        return non_finite_text(value);
    const double g = std::fabs(value);
    // A limit of 0 or less switches that test off. Zero itself is below any positive lower limit,
    // so it is excluded explicitly and stays in fixed notation.
    if ((upper_limit > 0 && g > upper_limit) || (lower_limit > 0 && g < lower_limit && value != 0)) {
        // A count outside 0 to 9 is not clamped to the nearest end but replaced by 4: asking for
        // 12 decimals gives 4.
        switch (scientific_decimals) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 5:
        case 6:
        case 7:
        case 8:
        case 9:
            return scientific_number_text(value, scientific_decimals);
        default:
            return scientific_number_text(value, 4);
        }
    }
    if (!keep_decimals) {
        int32_t cap = decimals;
        // The significant caps keep about ten digits in all, whole part included: 12345.678 has
        // five whole digits and gets at most 5 decimals. Below 1 no cap applies.
        if (significant) {
            if (g >= 1e9)
                cap = 0;
            else if (g >= 1e8)
                cap = 1;
            else if (g >= 1e7)
                cap = 2;
            else if (g >= 1e6)
                cap = 3;
            else if (g >= 1e5)
                cap = 4;
            else if (g >= 1e4)
                cap = 5;
            else if (g >= 1000)
                cap = 6;
            else if (g >= 100)
                cap = 7;
            else if (g >= 10)
                cap = 8;
            else if (g >= 1)
                cap = 9;
        } else {
            // The ordinary caps keep about five digits: 1234.567 asked for with 3 decimals is
            // limited to 1 and gives "1234.6". The comparisons are strict, so exactly 10 still
            // keeps all requested decimals.
            if (g > 10000)
                cap = 0;
            else if (g > 1000)
                cap = 1;
            else if (g > 100)
                cap = 2;
            else if (g > 10)
                cap = 3;
        }
        // The cap can only lower the count; a caller asking for fewer decimals than the magnitude
        // allows gets what was asked.
        if (cap < decimals)
            decimals = cap;
    }
    std::string text = fixed_number_text(value, decimals);
    // The search for the point protects whole numbers: without it "100" would be stripped to "1".
    // With it "1.50" becomes "1.5" and "2.00" becomes "2".
    if (strip_zeros && text.find('.') != std::string::npos) {
        while (!text.empty() && text.back() == '0')
            text.pop_back();
        if (!text.empty() && text.back() == '.')
            text.pop_back();
    }
    return text;
}

std::string format_measure(t_Unite internal_unit, t_Unite display_unit, t_TypeMesure kind, double value,
                           int32_t decimals, bool significant) {
    // Used only in the imperial forms, between inches and sixteenths. read_inch_part splits at the
    // same separator, so both sides must run with the same setting for the text to read back.
    const std::string sep(1, get_decimal_separator());
    if (kind == TM_LONGUEUR && (display_unit == TU_FOOT_IMPERIAL || display_unit == TU_INCH_IMPERIAL)) {
        const double v = convert_unit(internal_unit, display_unit, kind, value);
        if (!std::isfinite(v))
            return non_finite_text(v);
        const double g = std::fabs(v);
        // The sign is held apart and the split works on the magnitude. Minus half a foot has a
        // whole part of 0, which could not carry the sign, yet must give -0'6.00".
        const std::string sign = v >= 0 ? "" : "-";
        if (display_unit == TU_FOOT_IMPERIAL) {
            double feet = std::trunc(g);
            const double r = (g - feet) * 12.0;
            double inches = std::trunc(r);
            // Rounding can reach a full 16, so the carry runs upwards, sixteenths before inches.
            // For 2.999 feet: 2 feet, 11 inches and 15.8 sixteenths, which rounds to 16, making 12
            // inches and then 3'0.00".
            int64_t sixteenths = Round((r - inches) * 16.0);
            if (sixteenths >= 16) {
                sixteenths = 0;
                inches += 1;
            }
            if (inches >= 12) {
                inches = 0;
                feet += 1;
            }
            // The two digits count sixteenths and are not a decimal fraction: 5.53125 feet leaves
            // 6.375 inches, and 0.375 times 16 is 6, so the text is 5'6.06".
            return sign + whole_text(feet) + "'" + whole_text(inches) + sep +
                   two_digit_text(static_cast<int32_t>(sixteenths)) + "\"";
        }
        double inches = std::trunc(g);
        // Same carry as for feet, but inches are the largest part here and may grow past 12.
        int64_t sixteenths = Round((g - inches) * 16.0);
        if (sixteenths >= 16) {
            sixteenths = 0;
            inches += 1;
        }
        return sign + whole_text(inches) + sep + two_digit_text(static_cast<int32_t>(sixteenths)) + "\"";
    }
    // Both limits are 0, so a measure never switches to scientific notation, while the magnitude
    // caps do apply. The decimals are taken as given; callers wanting the area rule must call
    // decimals_for_unit first.
    return format_number(decimals, false, 4, convert_unit(internal_unit, display_unit, kind, value), 0, 0,
                         significant, false);
}

std::string format_fixed_width(double value, int32_t decimals, int32_t width) {
    // Files never hold "INF" or "NAN".
    std::string text = fixed_number_text(stored_number(value), decimals);
    // Compared as signed numbers, so a zero or negative width simply adds no padding; the
    // subtraction below is only reached when it is positive.
    if (static_cast<int32_t>(text.size()) < width)
        text.insert(0, static_cast<size_t>(width) - text.size(), ' ');
    return text;
}

namespace {

// Both vector formatters write each component the same way; only the component count differs.
std::string format_components(std::span<const float> v, int32_t decimals, bool keep_decimals,
                              float upper_limit, int32_t scientific_decimals, std::string_view separator,
                              std::string_view suffix) {
    std::string out;
    // The separator goes between components but the suffix follows each one, the last included: 1
    // and 2 with separator "; " and suffix "m" give "1m; 2m" at 0 decimals.
    for (size_t i = 0; i < v.size(); ++i) {
        if (i > 0)
            out += separator;
        out +=
            format_number(decimals, keep_decimals, scientific_decimals, v[i], upper_limit, 0, false, false);
        out += suffix;
    }
    return out;
}

} // namespace

std::string format_vect2(const t_vect2& v, int32_t decimals, bool keep_decimals, float upper_limit,
                         int32_t scientific_decimals, std::string_view separator, std::string_view suffix) {
    return format_components(v, decimals, keep_decimals, upper_limit, scientific_decimals, separator, suffix);
}

std::string format_vect3(const t_vect3& v, int32_t decimals, bool keep_decimals, float upper_limit,
                         int32_t scientific_decimals, std::string_view separator, std::string_view suffix) {
    return format_components(v, decimals, keep_decimals, upper_limit, scientific_decimals, separator, suffix);
}

// ---- parsing a measure ----

namespace {

// Splits an inch part into inches and sixteenths and reads them; the inches are read last, so
// they alone decide the error (a bad sixteenths part counts as none).
int32_t read_inch_part(std::string_view part, double& inches, double& sixteenths) {
    const char sep = get_decimal_separator();
    const size_t cut = part.find(sep);
    std::string_view whole = part;
    sixteenths = 0;
    int32_t error = 0;
    if (cut != std::string_view::npos) {
        whole = part.substr(0, cut);
        // The digits after the separator are read as a plain count, so "6.6" and "6.06" both mean
        // 6 inches and 6 sixteenths.
        error = read_decimal(part.substr(cut + 1), sixteenths);
        if (error != 0)
            sixteenths = 0;
    }
    inches = 0;
    error = read_decimal(whole, inches);
    if (error != 0)
        inches = 0;
    return error;
}

std::string_view cut_before_inch_mark(std::string_view s) {
    // The closing mark is optional, and whatever follows it is ignored.
    const size_t mark = s.find('"');
    return mark == std::string_view::npos ? s : s.substr(0, mark);
}

} // namespace

float parse_measure_checked(std::string_view text, t_Unite internal_unit, t_Unite display_unit,
                            t_TypeMesure kind, float default_value, int32_t& error) {
    std::string_view t = trim_view(text);
    if (t.empty()) {
        error = 1;
        return default_value;
    }
    error = 0;
    if (kind == TM_LONGUEUR && (display_unit == TU_FOOT_IMPERIAL || display_unit == TU_INCH_IMPERIAL)) {
        bool negative = false;
        // The sign is taken off first and applied to the finished length. Read as part of the
        // feet, -5'6" would become -5 + 0.5 instead of -5.5, and -0'6" would lose its sign.
        if (t.front() == '-') {
            negative = true;
            t.remove_prefix(1);
        }
        double length = 0;
        if (display_unit == TU_FOOT_IMPERIAL) {
            std::string_view feet_text = t;
            std::string_view inch_part;
            // Without a foot mark the whole text is taken as decimal feet, so 5.5 means five and a
            // half feet. An empty part before the mark counts as 0 feet.
            const size_t quote = t.find('\'');
            if (quote != std::string_view::npos) {
                feet_text = trim_view(t.substr(0, quote));
                inch_part = cut_before_inch_mark(trim_view(t.substr(quote + 1)));
            }
            double feet = 0;
            if (!feet_text.empty()) {
                // In the imperial forms the position counts from the piece being read, not from
                // the start of the text, so callers should rely only on whether it is zero.
                error = read_decimal(feet_text, feet);
                if (error != 0)
                    feet = 0;
            }
            double inches = 0;
            double sixteenths = 0;
            // The inches are skipped once the feet have failed; reading them would overwrite the
            // error and accept the text.
            if (!inch_part.empty() && error == 0)
                error = read_inch_part(inch_part, inches, sixteenths);
            // For 5'6.08" this is (8 / 16 + 6) / 12 + 5, about 5.5417 feet.
            length = (sixteenths / 16.0 + inches) / 12.0 + feet;
        } else {
            double inches = 0;
            double sixteenths = 0;
            const std::string_view inch_part = cut_before_inch_mark(t);
            if (!inch_part.empty())
                error = read_inch_part(inch_part, inches, sixteenths);
            length = sixteenths / 16.0 + inches;
        }
        if (error != 0)
            return default_value;
        if (negative)
            length = -length;
        return static_cast<float>(convert_unit_inverse(internal_unit, display_unit, kind, length));
    }
    double number = 0;
    error = read_decimal(t, number);
    if (error != 0)
        return default_value;
    // A value beyond the 32-bit float range cannot be held: a conversion error, not an infinity.
    constexpr double kFloatMax = std::numeric_limits<float>::max();
    // Checked before the cast because converting a double outside the float range to float is
    // undefined behaviour.
    if (std::fabs(number) > kFloatMax) {
        error = 1;
        return default_value;
    }
    const float shown = static_cast<float>(number);
    // The number is narrowed to float before the conversion, so the result carries float
    // precision. The range is tested again afterwards because a conversion can enlarge the value:
    // 3e38 metres with millimetres as internal unit would be 3e41.
    const double converted = convert_unit_inverse(internal_unit, display_unit, kind, shown);
    if (std::fabs(converted) > kFloatMax) {
        error = 1;
        return default_value;
    }
    return static_cast<float>(converted);
}

float parse_measure(std::string_view text, t_Unite internal_unit, t_Unite display_unit, t_TypeMesure kind,
                    float default_value) {
    // The error is dropped, so a failed read looks the same as a text that holds the default
    // value.
    int32_t error = 0;
    return parse_measure_checked(text, internal_unit, display_unit, kind, default_value, error);
}

// ---- plain number text ----

void float_to_text_checked(double value, std::string& text, int32_t& error) {
    error = 0;
    // What is written here goes into files: never "INF" or "NAN".
    text = general_number_text(stored_number(value), -4);
}

std::string float_to_text(double value) {
    std::string text;
    int32_t error = 0;
    float_to_text_checked(value, text, error);
    return text;
}

double text_to_float_checked(std::string_view text, double default_value, int32_t& error) {
    // Set to failure in advance and cleared only after a successful read, so each early return
    // reports -1. Unlike the measure and integer readers, this one gives no position.
    error = -1;
    // "NaN" and "Inf" in any letter case are no numbers: the decimal reader takes no letter but
    // an exponent's "e".
    if (text.empty())
        return default_value;
    double value = 0;
    // The trim is needed for blanks after the number; read_decimal itself skips only leading
    // spaces.
    if (read_decimal(trim_view(text), value) != 0)
        return default_value;
    error = 0;
    return value;
}

double text_to_float(std::string_view text, double default_value) {
    int32_t error = 0;
    return text_to_float_checked(text, default_value, error);
}

std::string int_to_padded_text(int32_t value, int32_t width) {
    std::string digits = std::to_string(value);
    std::string sign;
    // The minus is removed as text rather than by negating the number, since the smallest int32_t
    // has no positive counterpart.
    if (!digits.empty() && digits.front() == '-') {
        sign = "-";
        digits.erase(0, 1);
    }
    // The width includes the sign: for -5 in width 4, 4 - (1 + 1) leaves 2 zeros. Signed 64-bit
    // arithmetic lets a text longer than the width give a negative count instead of wrapping to a
    // huge one.
    const int64_t missing = static_cast<int64_t>(width) - static_cast<int64_t>(sign.size() + digits.size());
    if (missing > 0)
        digits.insert(0, static_cast<size_t>(missing), '0');
    return sign + digits;
}

void text_to_int_checked(std::string_view text, int32_t& value, int32_t& error) {
    // Same capping as in read_decimal: a blank text reaches the integer reader as an empty one,
    // and a reported position is shifted back by the skipped spaces.
    const size_t spaces = std::min(text.find_first_not_of(' '), text.size());
    IntegerText parsed;
    error = read_integer_text(text.substr(spaces), IntegerLimits::Of<int32_t>(), parsed);
    if (error != 0) {
        error += static_cast<int32_t>(spaces);
        return;
    }
    value = parsed.As<int32_t>();
}

int32_t text_to_int(std::string_view text, int32_t default_value) {
    int32_t value = default_value;
    int32_t error = 0;
    text_to_int_checked(text, value, error);
    return error == 0 ? value : default_value;
}

std::string bool_to_text(bool value) {
    return value ? "1" : "0";
}

bool text_to_bool(std::string_view text, bool default_value) {
    const std::string_view t = trim_view(text);
    if (t.empty())
        return default_value;
    // Matches only what bool_to_text writes for true; a word such as "true" therefore gives false,
    // not the default.
    return t == "1";
}

// ---- lists ----

namespace detail {

template <class T> T EnumValueList<T>::get_element(int32_t index) const {
    if (index < 0 || index >= GetCount())
        throw EListError::IndexOutOfBounds(index);
    return f_items[static_cast<size_t>(index)];
}

template <class T> void EnumValueList<T>::set_element(int32_t index, T value) {
    // Tested before the negative case, which is still caught below because a negative index is
    // less than any count. In a list of two, index 9 appends at index 2 and leaves no gap, so the
    // value may not land at the index passed.
    if (index >= GetCount()) {
        f_items.push_back(value);
        return;
    }
    if (index < 0)
        throw EListError::IndexOutOfBounds(index);
    f_items[static_cast<size_t>(index)] = value;
}

template <class T> void EnumValueList<T>::supprimer(int32_t index) {
    if (index < 0 || index >= GetCount())
        throw EListError::IndexOutOfBounds(index);
    // Later elements move down by one, so indexes kept by a caller for them are no longer valid.
    f_items.erase(f_items.begin() + index);
}

// The member bodies above are visible only in this source file, so each element type used
// elsewhere needs an instantiation here; a list of another enumeration would otherwise fail to
// link.
template class EnumValueList<t_TypeMesure>;
template class EnumValueList<t_Unite>;

} // namespace detail

} // namespace tv
