// A forgiving evaluator of short arithmetic texts (the rig fraction "7/8" of a rig-type text):
// numbers, + - * /, brackets and unary signs, blanks anywhere. It never fails: what it cannot
// read counts 0 or ends the expression. Every intermediate value is rounded to a 32-bit float.
#pragma once

#include <string_view>

namespace tv {

// Numbers start with a digit and hold digits and full stops only (no exponent); blanks inside a
// number are skipped. Any one character closes a bracket; a TAB or anything left unread after
// the expression ends it. Brackets and unary signs nest at most kMaxExpressionDepth deep; a
// deeper one counts 0, so hostile texts cannot exhaust the stack.
float evaluate_expression(std::string_view text);

// The value of a gathered number text with "." as decimal separator; a second full stop ends it
// ("1.2.3" reads 1.2).
float expr_number_value(std::string_view digits);

inline constexpr int kMaxExpressionDepth = 256;

} // namespace tv
