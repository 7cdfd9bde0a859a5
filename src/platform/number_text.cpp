/*
 * Turns numbers into text and back through std::to_chars and std::from_chars, which ignore the
 * locale. The general and scientific writers let to_chars do the rounding, then rebuild the text
 * from its digits and exponent. The decimal reader tries from_chars first and scans the text by
 * hand only when that fast attempt fails; the scan supplies the error position and tells overflow
 * from underflow. The decimal and plain readers fill a local and assign the caller's value only on
 * success, while the integer reader with limits fills its result as it goes. Nothing is kept
 * between calls, so they may come in any order.
 */
#include "platform/number_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <system_error>

namespace tv {

namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// Takes the special values first, so the code after them can rely on a finite, non-zero number
// with a leading digit and an exponent. The zero test also catches negative zero, which therefore
// loses its sign.
template <class Real> std::string general_text(Real value, int lowest_fixed_exponent) {
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    if (value == 0)
        return "0";

    // The scientific form with 15 significant digits gives the rounded digits and the exponent.
    std::array<char, 64> buf{};
    // Rounding comes before the choice of notation, because it can raise the exponent:
    // 999999999999999.9 becomes 1.00000000000000e+15, so the exponent is 15 and the result is
    // "1E15", not sixteen digits in fixed notation.
    const auto res =
        std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::scientific, 14);
    std::string_view sci(buf.data(), static_cast<size_t>(res.ptr - buf.data()));
    const bool negative = sci.front() == '-';
    if (negative)
        sci.remove_prefix(1);
    const size_t e = sci.find('e');
    std::string digits;
    for (char c : sci.substr(0, e))
        if (is_digit(c))
            digits.push_back(c);
    // from_chars accepts a "-" but no "+", and to_chars writes "e+03"; with the plus left in, the
    // parse would fail and the exponent would stay 0.
    std::string_view exponent_text = sci.substr(e + 1);
    if (!exponent_text.empty() && exponent_text.front() == '+')
        exponent_text.remove_prefix(1);
    int exponent = 0;
    std::from_chars(exponent_text.data(), exponent_text.data() + exponent_text.size(), exponent);
    // Stops at one digit so that digits.front() below has something to read.
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    std::string out = negative ? "-" : "";
    if (exponent >= lowest_fixed_exponent && exponent < 15) {
        if (exponent < 0) {
            // The first significant digit stands at decimal place -exponent, so one zero fewer
            // goes before it: 0.00123 has exponent -3 and digits "123", giving "0." + "00" +
            // "123".
            out += "0.";
            out.append(static_cast<size_t>(-exponent - 1), '0');
            out += digits;
        } else {
            // An exponent of 3 means four digits before the point. 1200 has the digits "12" and is
            // padded back to "1200"; 1234.5 has "12345" and is split into "1234" and "5".
            const size_t int_len = static_cast<size_t>(exponent) + 1;
            if (digits.size() <= int_len) {
                out += digits;
                out.append(int_len - digits.size(), '0');
            } else {
                out += digits.substr(0, int_len);
                out += '.';
                out += digits.substr(int_len);
            }
        }
    } else {
        out += digits.front();
        if (digits.size() > 1) {
            out += '.';
            out += digits.substr(1);
        }
        out += 'E';
        out += std::to_string(exponent);
    }
    return out;
}

// The shape of a decimal number; see read_decimal_text.
struct DecimalShape {
    // 0 when the text has the right form, else the 1-based position of the first character that
    // does not fit. The exponent fields are complete only when this is 0.
    int32_t error = 0;
    size_t body = 0;              // first character after the sign
    size_t first_significant = 0; // index of the first non-zero digit, or npos
    int64_t point_exponent = 0;   // decimal exponent of the first non-zero digit, exponent part aside
    int64_t written_exponent = 0; // the exponent part, saturated
    bool negative = false;
};

// Checks the form of the text without computing its value. It also finds the decimal exponent of
// the first non-zero digit, which is enough to tell a number that is too large from one that is
// too small.
DecimalShape scan_decimal(std::string_view text) {
    DecimalShape shape;
    size_t i = 0;
    const size_t n = text.size();
    if (i < n && (text[i] == '+' || text[i] == '-'))
        shape.negative = text[i++] == '-';
    shape.body = i;
    shape.first_significant = std::string_view::npos;
    size_t digits = 0;
    int64_t int_digits_after_first = 0;
    while (i < n && is_digit(text[i])) {
        if (shape.first_significant == std::string_view::npos && text[i] != '0')
            shape.first_significant = i;
        if (shape.first_significant != std::string_view::npos)
            ++int_digits_after_first;
        ++i;
        ++digits;
    }
    // The first non-zero digit of "1234" has exponent 3. With no such digit before the point this
    // gives -1, a placeholder that the fraction loop replaces once it meets one: "0.00123" ends
    // with -3.
    shape.point_exponent = int_digits_after_first - 1;
    if (i < n && text[i] == '.') {
        ++i;
        int64_t place = -1;
        while (i < n && is_digit(text[i])) {
            if (shape.first_significant == std::string_view::npos && text[i] != '0') {
                shape.first_significant = i;
                shape.point_exponent = place;
            }
            --place;
            ++i;
            ++digits;
        }
    }
    // A sign or a point alone is no number. For "." this reports 2, the length + 1, and for "abc"
    // it reports 1.
    if (digits == 0) {
        shape.error = static_cast<int32_t>(i + 1);
        return shape;
    }
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool exponent_negative = false;
        if (i < n && (text[i] == '+' || text[i] == '-'))
            exponent_negative = text[i++] == '-';
        size_t exponent_digits = 0;
        int64_t exponent = 0;
        while (i < n && is_digit(text[i])) {
            // Further digits are still consumed but no longer counted, so the value stays below
            // 10^10 and a very long exponent cannot overflow the 64-bit sum made from it later.
            if (exponent < 1'000'000'000)
                exponent = exponent * 10 + (text[i] - '0');
            ++i;
            ++exponent_digits;
        }
        if (exponent_digits == 0) {
            shape.error = static_cast<int32_t>(i + 1);
            return shape;
        }
        shape.written_exponent = exponent_negative ? -exponent : exponent;
    }
    if (i < n)
        shape.error = static_cast<int32_t>(i + 1);
    return shape;
}

// Returns 0 or a 1-based error position, and leaves value alone on any error. A text that fails
// the quick attempt is scanned from the start, so the position reported comes from scan_decimal
// unless the form is right and only the range is not.
template <class Real> int32_t read_decimal(std::string_view text, Real& value, DecimalUnderflow underflow) {
    // Most numbers are plain: after the sign a digit, and from_chars takes every character and
    // finds the value in range. From a digit on, what it takes is exactly the form checked below,
    // and below it would read the same characters again: the check is kept for the rest.
    {
        const bool sign = !text.empty() && (text.front() == '-' || text.front() == '+');
        const std::string_view digits = text.substr(sign ? 1 : 0);
        // Asking for a digit here keeps out "inf" and "nan", which from_chars would take, and a
        // second sign as in "+-5".
        if (!digits.empty() && is_digit(digits.front())) {
            Real read = 0;
            const auto res = std::from_chars(digits.data(), digits.data() + digits.size(), read);
            if (res.ec == std::errc() && res.ptr == digits.data() + digits.size()) {
                value = text.front() == '-' ? -read : read;
                return 0;
            }
        }
    }
    const DecimalShape shape = scan_decimal(text);
    if (shape.error != 0)
        return shape.error;
    // from_chars takes neither a "+" nor a bare "." before the digits: give it the digits alone,
    // copied only to put a "0" before a bare ".".
    std::string_view digits = text.substr(shape.body);
    // Declared outside the if because digits may point into it until from_chars has run.
    std::string led;
    if (digits.front() == '.') {
        led = "0" + std::string(digits);
        digits = led;
    }
    Real read = 0;
    const auto res = std::from_chars(digits.data(), digits.data() + digits.size(), read);
    constexpr int32_t number_start = 1;
    // from_chars gives the same error for both ends of the range, so the sign of the total
    // exponent decides. "1e-400" gives 0 - 400, too small; "0.001e400" gives -3 + 400, too large.
    if (res.ec == std::errc::result_out_of_range) {
        // Beyond the range either way: too large always fails, too small only when asked.
        const bool too_small = shape.first_significant != std::string_view::npos &&
                               shape.point_exponent + shape.written_exponent < 0;
        if (!too_small || underflow == DecimalUnderflow::IsError)
            return number_start;
        read = 0;
    } else if (res.ec != std::errc() || res.ptr != digits.data() + digits.size()) {
        return number_start;
    }
    value = shape.negative ? -read : read;
    return 0;
}

} // namespace

std::string general_number_text(double value, int lowest_fixed_exponent) {
    return general_text(value, lowest_fixed_exponent);
}

std::string general_number_text(long double value, int lowest_fixed_exponent) {
    return general_text(value, lowest_fixed_exponent);
}

int32_t read_decimal_text(std::string_view text, double& value, DecimalUnderflow underflow) {
    return read_decimal(text, value, underflow);
}

int32_t read_decimal_text(std::string_view text, long double& value, DecimalUnderflow underflow) {
    return read_decimal(text, value, underflow);
}

bool fits_float(double value) {
    // Half a unit in the last place above the largest float: from there on, rounding to a float
    // gives an infinity. Not a number fails the comparison too.
    constexpr double kFloatOverflow = 0x1.ffffffp127;
    // The comparison is strict because the limit itself is a tie, and a tie rounds to the even
    // side, which here is infinity.
    return std::fabs(value) < kFloatOverflow;
}

double stored_number(double value) {
    if (std::isnan(value))
        return 0;
    // Only infinities are replaced; a finite value comes back unchanged, whatever its size.
    if (std::isinf(value))
        return std::copysign(static_cast<double>(std::numeric_limits<float>::max()), value);
    return value;
}

// The prefix picks the base and, with the sign, the limit; the digits are then added one at a time
// with the limit checked before each. On an error parsed holds what was read so far, so use it
// only after a return of 0.
int32_t read_integer_text(std::string_view text, const IntegerLimits& limits, IntegerText& parsed) {
    parsed = IntegerText{};
    size_t i = 0;
    const size_t n = text.size();
    if (i < n && (text[i] == '+' || text[i] == '-'))
        parsed.negative = text[i++] == '-';
    if (i < n && text[i] == '$') {
        parsed.hexadecimal = true;
        // A lone "0" fails the i + 1 < n test and is read as decimal, while "0x" with nothing
        // after it is an error at position 3.
        ++i;
    } else if (i + 1 < n && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        parsed.hexadecimal = true;
        i += 2;
    }
    if (i >= n)
        return static_cast<int32_t>(i + 1);
    const uint64_t base = parsed.hexadecimal ? 16 : 10;
    const uint64_t limit =
        parsed.hexadecimal ? limits.hexadecimal : (parsed.negative ? limits.negative : limits.positive);
    for (; i < n; ++i) {
        const char c = text[i];
        uint64_t digit = 0;
        if (is_digit(c))
            digit = static_cast<uint64_t>(c - '0');
        else if (parsed.hexadecimal && c >= 'a' && c <= 'f')
            digit = static_cast<uint64_t>(c - 'a' + 10);
        else if (parsed.hexadecimal && c >= 'A' && c <= 'F')
            digit = static_cast<uint64_t>(c - 'A' + 10);
        else
            return static_cast<int32_t>(i + 1);
        // magnitude * base + digit > limit, asked without overflowing.
        if (digit > limit || parsed.magnitude > (limit - digit) / base)
            return static_cast<int32_t>(i + 1);
        parsed.magnitude = parsed.magnitude * base + digit;
    }
    return 0;
}

// The largest double has 309 digits before the point; with a sign, the point and 60 decimals that
// makes 371 characters, within the 400 of the buffer.
std::string fixed_number_text(double value, int32_t decimals) {
    // Beyond 60 decimals a double has nothing left to show; the cap keeps the buffer bounded.
    decimals = std::clamp(decimals, 0, 60);
    // Left as it is: to_chars writes what is read of it, and clearing 400 bytes for every number
    // cost a writer of many numbers more than the writing.
    std::array<char, 400> buf;
    const auto res =
        std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::fixed, decimals);
    if (res.ec != std::errc())
        return {};
    std::string text(buf.data(), res.ptr);
    // A value that rounds to zero is written without a sign.
    if (!text.empty() && text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos)
        text.erase(0, 1);
    return text;
}

// Splits the to_chars text at its "e", trims the mantissa and writes the exponent anew, without a
// plus or leading zeros: 1.5e+20 gives "1.5E20" and 2e-07 gives "2E-7". When the decimals asked
// for do not fit the buffer, to_chars fails and the text is empty.
std::string scientific_number_text(double value, int32_t decimals) {
    if (decimals < 0)
        decimals = 0;
    std::array<char, 64> buf{};
    const auto res =
        std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::scientific, decimals);
    if (res.ec != std::errc())
        return {};
    const std::string_view text(buf.data(), static_cast<size_t>(res.ptr - buf.data()));
    const size_t e = text.find('e');
    std::string mantissa(text.substr(0, e));
    std::string_view exponent_text = e == std::string_view::npos ? std::string_view() : text.substr(e + 1);
    if (!exponent_text.empty() && exponent_text.front() == '+')
        exponent_text.remove_prefix(1);
    int32_t exponent = 0;
    std::from_chars(exponent_text.data(), exponent_text.data() + exponent_text.size(), exponent);
    // Trimming only when there is a point keeps the "0" written with no decimals from being
    // emptied. The point also ends the loop: "2.00" shrinks to "2." and then to "2".
    if (mantissa.find('.') != std::string::npos) {
        while (mantissa.back() == '0')
            mantissa.pop_back();
        if (mantissa.back() == '.')
            mantissa.pop_back();
    }
    if (mantissa == "-0" || mantissa == "0") {
        mantissa = "0";
        exponent = 0;
    }
    return mantissa + "E" + std::to_string(exponent);
}

std::string two_digit_text(int32_t value) {
    return (value < 10 ? "0" : "") + std::to_string(value);
}

// Given neither format nor precision, to_chars takes the shorter of the fixed and scientific forms
// that read back exactly: 1e20 becomes "1e+20", not 21 digits.
std::string shortest_number_text(double value) {
    std::array<char, 32> buf{};
    // 32 characters always hold the shortest form of a double.
    const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), value);
    return std::string(buf.data(), res.ptr);
}

double round_to_integral(double value) {
    constexpr double kAllIntegral = 0x1p52;
    // Written as a negated "less than" so that NaN, which fails every comparison, also returns
    // here. What goes on is far inside the 64-bit range of Round.
    if (!(std::fabs(value) < kAllIntegral))
        return value;
    // The integer from Round has no negative zero, so the sign is put back: -0.3 gives -0.0.
    return std::copysign(static_cast<double>(Round(value)), value);
}

// Requires from_chars to reach the end of the text, so "12x" is refused although 12 was read;
// empty text fails as well.
template <class Int> bool read_plain_integer(std::string_view text, Int& value) {
    Int read{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), read);
    if (error != std::errc() || end != text.data() + text.size())
        return false;
    value = read;
    return true;
}
// The template body is visible only here, so each type that callers use needs its instantiation
// here, matching an extern line in the header. long long is listed because it is a distinct type
// where int64_t is long.
template bool read_plain_integer(std::string_view, int32_t&);
template bool read_plain_integer(std::string_view, uint32_t&);
template bool read_plain_integer(std::string_view, int64_t&);
template bool read_plain_integer(std::string_view, uint64_t&);
template bool read_plain_integer(std::string_view, long long&);

bool read_plain_real(std::string_view text, double& value) {
    double read = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), read);
    if (error != std::errc() || end != text.data() + text.size())
        return false;
    value = read;
    return true;
}

// The fixed format leaves an exponent unread: "12.5e3" gives 12.5 and returns 4, with "e3" left to
// the caller.
size_t read_fixed_prefix(std::string_view text, double& value, bool& out_of_range) {
    double read = 0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), read, std::chars_format::fixed);
    out_of_range = error == std::errc::result_out_of_range;
    // A number out of range still returns its length, so the caller can step over it; 0 with
    // out_of_range false means that no number starts here.
    if (error != std::errc())
        return out_of_range ? static_cast<size_t>(end - text.data()) : 0;
    value = read;
    return static_cast<size_t>(end - text.data());
}

} // namespace tv
