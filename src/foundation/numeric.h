// The numeric environment of the process and the one rounding rule of the whole program.
#pragma once

#include <cmath>
#include <cstdint>

namespace tv {

// Masks every floating-point trap, rounds to nearest with ties to even, and makes the C
// library's number text locale-free. Called once at start-up, before anything is read.
void init_numeric_environment();

// Rounds to the nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
// Every rounding of a float to an integer in the program goes through here, never std::round.
inline int64_t Round(double value) {
    // NaN, infinities and values beyond the 64-bit range give the "integer indefinite" value that
    // the processor itself returns with its traps masked, rather than an undefined conversion.
    if (!(value >= -9223372036854775808.0 && value < 9223372036854775808.0))
        return INT64_MIN;
    // std::nearbyint follows the current rounding mode, which the environment keeps at nearest-even;
    // doing the tie rule by hand keeps the result right even if a library changed the mode.
    double fl = std::floor(value);
    double diff = value - fl;
    if (diff > 0.5)
        fl += 1.0;
    else if (diff == 0.5 && std::fmod(fl, 2.0) != 0.0)
        fl += 1.0;
    return static_cast<int64_t>(fl);
}

// The program-wide number format: the decimal separator, and the thousands separator
// ('\0' for none). Set once at start-up to '.' and none; readers and writers rely on it.
void set_decimal_separator(char separator);
char get_decimal_separator();
void set_thousand_separator(char separator);
char get_thousand_separator();

} // namespace tv
