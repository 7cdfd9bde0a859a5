// The numeric environment of the process. The rounding rule, Round, is in platform/number_text.h.
#pragma once

#include <cstdint>

#include "platform/number_text.h"

namespace tv {

// Masks every floating-point trap, rounds to nearest with ties to even, and makes the C
// library's number text locale-free. Called once at start-up, before anything is read.
void init_numeric_environment();

// The program-wide number format: the decimal separator, and the thousands separator
// ('\0' for none). Set once at start-up to '.' and none; readers and writers rely on it.
void set_decimal_separator(char separator);
char get_decimal_separator();
void set_thousand_separator(char separator);
char get_thousand_separator();

} // namespace tv
