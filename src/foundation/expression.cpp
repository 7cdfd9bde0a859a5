#include "foundation/expression.h"

#include "platform/codecs.h"

#include <charconv>
#include <limits>
#include <string>
#include <vector>

namespace tv {

float expr_number_value(std::string_view digits) {
    // The longest prefix that reads as a decimal number counts: a second full stop ends it.
    double value = 0;
    const auto result =
        std::from_chars(digits.data(), digits.data() + digits.size(), value, std::chars_format::fixed);
    if (result.ec == std::errc::result_out_of_range) {
        // Too large when a digit before the full stop is not zero, else too small.
        const std::string_view whole = digits.substr(0, digits.find('.'));
        return whole.find_first_not_of('0') != std::string_view::npos ? std::numeric_limits<float>::infinity()
                                                                      : 0.0f;
    }
    if (result.ec != std::errc())
        return 0.0f;
    return static_cast<float>(value);
}

namespace {

constexpr char32_t kEnd = U'\t';

class Parser {
public:
    explicit Parser(std::string_view text) {
        for (size_t pos = 0; pos < text.size();)
            text_.push_back(utf8_next(text, pos));
    }

    float expression() {
        float v = term();
        while (current_ == U'+' || current_ == U'-') {
            const char32_t op = current_;
            const float t = term();
            v = op == U'+' ? v + t : v - t;
        }
        return v;
    }

private:
    void next_char() {
        do {
            if (position_ >= text_.size()) {
                current_ = kEnd;
                return;
            }
            current_ = text_[position_++];
        } while (current_ == U' ');
    }

    float term() {
        float v = factor();
        while (current_ == U'*' || current_ == U'/') {
            const char32_t op = current_;
            const float f = factor();
            v = op == U'*' ? v * f : v / f;
        }
        return v;
    }

    float factor() {
        next_char();
        if (current_ >= U'0' && current_ <= U'9') {
            std::string digits;
            while ((current_ >= U'0' && current_ <= U'9') || current_ == U'.') {
                digits += static_cast<char>(current_);
                next_char();
            }
            return expr_number_value(digits);
        }
        if (current_ != U'(' && current_ != U'+' && current_ != U'-')
            return 0.0f;
        if (depth_ >= kMaxExpressionDepth)
            return 0.0f;
        ++depth_;
        float v = 0.0f;
        if (current_ == U'(') {
            v = expression();
            next_char();
        } else if (current_ == U'+') {
            v = factor();
        } else {
            v = -factor();
        }
        --depth_;
        return v;
    }

    std::vector<char32_t> text_;
    size_t position_ = 0;
    char32_t current_ = kEnd;
    int depth_ = 0;
};

} // namespace

float evaluate_expression(std::string_view text) {
    Parser parser(text);
    return parser.expression();
}

} // namespace tv
