// Numbers as text and the one rounding rule of the whole program. Every reader and writer here
// is independent of the process locale: the decimal point is always ".", there is no grouping.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace tv {

namespace detail {
template <class Real> int64_t round_half_even(Real value) {
    // NaN, infinities and values beyond the 64-bit range give the "integer indefinite" value that
    // the processor itself returns with its traps masked, rather than an undefined conversion.
    if (!(value >= Real(-9223372036854775808.0) && value < Real(9223372036854775808.0)))
        return INT64_MIN;
    // std::nearbyint follows the current rounding mode; doing the tie rule by hand keeps the
    // result right even if a library changed the mode. Truncation to an integer and the way back
    // are exact in this range and ignore the mode as well. Without branches: coordinates by the
    // thousand are rounded in a row, and whether each one rounds up is a coin toss the processor
    // would mispredict half of the time.
    int64_t whole = static_cast<int64_t>(value);
    whole -= int64_t(Real(whole) > value); // floor
    const Real diff = value - Real(whole);
    const bool up = (diff > Real(0.5)) | ((diff == Real(0.5)) & ((whole & 1) != 0));
    // 2^63 - 1/2 in extended precision rounds to 2^63, which wraps to the indefinite value.
    return static_cast<int64_t>(static_cast<uint64_t>(whole) + uint64_t(up));
}
} // namespace detail

// Rounds to the nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
// Every rounding of a real to an integer in the program goes through here, never std::round.
inline int64_t Round(double value) {
    return detail::round_half_even(value);
}
// The same for extended reals, without first rounding them to double.
inline int64_t Round(long double value) {
    return detail::round_half_even(value);
}

// Rounds to the nearest integer, halves away from zero (2.5 -> 3, -2.5 -> -3). Only where a value
// must agree with what the window system computes that way (sizes and positions in device pixels);
// everything else rounds with Round. Out of range and NaN as Round.
inline int64_t round_half_away(double value) {
    if (!(value >= -9223372036854775808.0 && value < 9223372036854775808.0))
        return INT64_MIN;
    const auto whole = static_cast<int64_t>(value); // towards zero, exact in this range
    const double rest = value - static_cast<double>(whole);
    if (rest >= 0.5)
        return whole + 1;
    if (rest <= -0.5)
        return whole - 1;
    return whole;
}

// ---- writing ------------------------------------------------------------------------------------

// Up to 15 significant digits without trailing zeros: fixed notation when the decimal exponent e
// of the rounded value lies in lowest_fixed_exponent <= e < 15, else a mantissa and "E" with the
// exponent ("1.5E20", "-2E-7"). Zero gives "0" (also a negative zero), the values that are not
// finite "NAN", "INF" and "-INF".
std::string general_number_text(double value, int lowest_fixed_exponent);
std::string general_number_text(long double value, int lowest_fixed_exponent);

// ---- numbers kept in files ---------------------------------------------------------------------

// Files hold finite numbers, and none beyond what a float holds, since geometry is kept in floats.
// Readers refuse a number a float cannot hold (a warning that says where, the default kept) rather
// than store an infinity; writers never write "INF" or "NAN", but stored_number of the value.

// True when the value is finite and stays finite as a float (the largest float, 3.40282346638529E38,
// included).
bool fits_float(double value);
// What a writer puts in a file for a value: the value when it is finite, 0 for a value that is
// not a number, the largest float of its sign for an infinity.
double stored_number(double value);

// ---- reading ------------------------------------------------------------------------------------

// What reading a magnitude too small for the type gives.
enum class DecimalUnderflow {
    ToZero,  // zero or the nearest denormal, as a plain number
    IsError, // an error, like a magnitude too large
};

// Reads a decimal number and nothing else (callers trim what they allow around it): an optional
// sign, digits with an optional "." part (at least one digit in all, "5." and ".5" are numbers),
// an optional exponent "e"/"E" with optional sign and at least one digit. No "inf", "nan",
// hexadecimal or grouping. Returns 0 when read, else the 1-based position of the first character
// that does not fit (the length + 1 when the text ends too early), or of the number's first
// character when its magnitude is out of the type's range. `value` is set only when read.
int32_t read_decimal_text(std::string_view text, double& value,
                          DecimalUnderflow underflow = DecimalUnderflow::ToZero);
int32_t read_decimal_text(std::string_view text, long double& value,
                          DecimalUnderflow underflow = DecimalUnderflow::ToZero);

// An integer read from text: its magnitude, its sign and its base. Hexadecimal digits are a bit
// pattern: the value is the pattern, negated in two's complement after a minus sign.
struct IntegerText {
    uint64_t magnitude = 0;
    bool negative = false;
    bool hexadecimal = false;

    // The value in `Int`'s width: the magnitude with its sign, wrapped like the bit pattern it is.
    template <class Int> Int As() const {
        using Unsigned = std::make_unsigned_t<Int>;
        const auto bits = static_cast<Unsigned>(magnitude);
        return static_cast<Int>(negative ? static_cast<Unsigned>(Unsigned{0} - bits) : bits);
    }
};

// The largest magnitudes an integer reader accepts: of decimal text without and with a minus
// sign, and of hexadecimal text (a bit pattern, whatever the sign).
struct IntegerLimits {
    uint64_t positive;
    uint64_t negative;
    uint64_t hexadecimal;

    template <class Int> static constexpr IntegerLimits Of() {
        using Unsigned = std::make_unsigned_t<Int>;
        constexpr auto max = static_cast<uint64_t>(INT64_MAX) >> (64 - 8 * sizeof(Int));
        return {max, max + 1, static_cast<uint64_t>(static_cast<Unsigned>(~Unsigned{0}))};
    }
};

// Reads an integer and nothing else: an optional sign, then decimal digits, or "$" or "0x"/"0X"
// and hexadecimal digits. Returns 0 when read, else the 1-based position of the first character
// that does not fit: a character that is no digit, the digit that takes the magnitude beyond
// `limits`, or the length + 1 when no digit follows. `parsed` is complete only when read.
int32_t read_integer_text(std::string_view text, const IntegerLimits& limits, IntegerText& parsed);

// ---- exact forms ----------------------------------------------------------------------------------
// The shortest and the fixed forms of std::to_chars and the plain integers of std::from_chars,
// for the texts that must keep exactly those forms (units, dates, the triangulator's exchange
// files, stored counters). Locale-free like everything here.

// Fixed notation with `decimals` decimals (taken within 0..60), rounded to the nearest
// representable text; a value that rounds to zero is written without a sign ("0.00", not
// "-0.00"). Values that are not finite are the caller's to write.
std::string fixed_number_text(double value, int32_t decimals);

// A mantissa with up to `decimals` decimals (at least 0) and no trailing zeros, "E" and the
// exponent with a sign only when negative: "1.5E20", "-2E-7"; zero is "0E0". Values that are not
// finite are the caller's to write.
std::string scientific_number_text(double value, int32_t decimals);

// At least two digits, a leading zero below 10: "07", "12", "123".
std::string two_digit_text(int32_t value);

// The shortest text that reads back as the same double ("0.1", "1e+20", "-0").
std::string shortest_number_text(double value);

// Rounds to an integral value, halves to the even neighbour, keeping the double: values that are
// integral already (all of magnitude 2^52 or more), infinities and NaN come back as they are.
double round_to_integral(double value);

// Reads the whole of `text` as a decimal integer of type Int: digits, after a "-" for a signed
// type; no "+", no spaces, no other base. False, with `value` unchanged, when anything else is
// there or the value does not fit Int.
template <class Int> bool read_plain_integer(std::string_view text, Int& value);
extern template bool read_plain_integer(std::string_view, int32_t&);
extern template bool read_plain_integer(std::string_view, uint32_t&);
extern template bool read_plain_integer(std::string_view, int64_t&);
extern template bool read_plain_integer(std::string_view, uint64_t&);
extern template bool read_plain_integer(std::string_view, long long&);

// Reads the whole of `text` as a real in fixed or exponent notation, an optional "-" first ("inf"
// and "nan" are read too); no "+", no spaces, no hexadecimal. False, with `value` unchanged, when
// anything else is there or the magnitude is out of the double's range.
bool read_plain_real(std::string_view text, double& value);

// Reads the longest start of `text` that is a number in fixed notation (an optional "-", digits
// with an optional "." part) into `value`. Returns how many characters it took, 0 when none;
// `out_of_range` tells a magnitude beyond the double's range, `value` then being unchanged.
size_t read_fixed_prefix(std::string_view text, double& value, bool& out_of_range);

} // namespace tv
