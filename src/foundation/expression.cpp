/*
 * Evaluates arithmetic text by recursive descent: an expression loops over terms, a term over
 * factors, and a factor is a number, a bracket or a signed factor. The levels share one read
 * position and one current character. A factor first steps past the current character and leaves
 * behind the first one it did not use, so the loops above it only inspect that character to find
 * their operator. For "7/8" the term reads 7, finds '/', reads 8 and returns 0.875.
 */
#include "foundation/expression.h"

#include "platform/codecs.h"
#include "platform/number_text.h"

#include <limits>
#include <string>
#include <vector>

namespace tv {

float expr_number_value(std::string_view digits) {
    // The longest prefix that reads as a decimal number counts: a second full stop ends it.
    double value = 0;
    bool out_of_range = false;
    read_fixed_prefix(digits, value, out_of_range);
    if (out_of_range) {
        // Too large when a digit before the full stop is not zero, else too small.
        const std::string_view whole = digits.substr(0, digits.find('.'));
        return whole.find_first_not_of('0') != std::string_view::npos ? std::numeric_limits<float>::infinity()
                                                                      : 0.0f;
    }
    return static_cast<float>(value);
}

namespace {

constexpr char32_t kEnd = U'\t';

class Parser {
public:
    explicit Parser(std::string_view text) {
        for (size_t pos = 0; pos < text.size();)
            f_text.push_back(utf8_next(text, pos));
    }

    float expr_expression() {
        float v = expr_term();
        // Equal operators group to the left: "8-2-1" gives 5.
        while (f_current == U'+' || f_current == U'-') {
            const char32_t op = f_current;
            const float t = expr_term();
            v = op == U'+' ? v + t : v - t;
        }
        return v;
    }

private:
    void expr_next_char() {
        do {
            // The position stays at the end, so further calls keep giving kEnd.
            if (f_position >= f_text.size()) {
                f_current = kEnd;
                return;
            }
            f_current = f_text[f_position++];
        } while (f_current == U' ');
    }

    float expr_term() {
        float v = expr_factor();
        while (f_current == U'*' || f_current == U'/') {
            const char32_t op = f_current;
            const float f = expr_factor();
            v = op == U'*' ? v * f : v / f;
        }
        return v;
    }

    float expr_factor() {
        expr_next_char();
        if (f_current >= U'0' && f_current <= U'9') {
            std::string digits;
            while ((f_current >= U'0' && f_current <= U'9') || f_current == U'.') {
                digits += static_cast<char>(f_current);
                expr_next_char();
            }
            return expr_number_value(digits);
        }
        if (f_current != U'(' && f_current != U'+' && f_current != U'-')
            return 0.0f;
        if (f_depth >= kMaxExpressionDepth)
            return 0.0f;
        // Each path below reaches the matching decrement, so the depth counts only the brackets
        // and signs still open.
        ++f_depth;
        float v = 0.0f;
        if (f_current == U'(') {
            v = expr_expression();
            expr_next_char();
        } else if (f_current == U'+') {
            v = expr_factor();
        } else {
            v = -expr_factor();
        }
        --f_depth;
        return v;
    }

    std::vector<char32_t> f_text;
    size_t f_position = 0;
    char32_t f_current = kEnd;
    int f_depth = 0;
};

} // namespace

float evaluate_expression(std::string_view text) {
    Parser parser(text);
    return parser.expr_expression();
}

} // namespace tv
