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

} // namespace tv
