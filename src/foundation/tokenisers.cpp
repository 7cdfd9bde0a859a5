#include "foundation/tokenisers.h"

#include "foundation/units.h"
#include "platform/number_text.h"
#include "platform/text_utils.h"

namespace tv {

namespace {

constexpr char kBlank = ' ';

bool is_leading_separator(char c) {
    switch (c) {
    case '\t':
    case '\n':
    case '#':
    case '(':
    case ')':
    case ',':
    case ':':
    case '[':
    case '{':
        return true;
    default:
        return false;
    }
}

void drop_blanks(std::string& line) {
    const size_t first = line.find_first_not_of(kBlank);
    line.erase(0, first == std::string::npos ? line.size() : first);
}

// Takes the text before the first of `terminators` off the line.
std::string take_until(std::string& line, std::string_view terminators) {
    const size_t end = line.find_first_of(terminators);
    const size_t len = end == std::string::npos ? line.size() : end;
    std::string token = line.substr(0, len);
    line.erase(0, len);
    return token;
}

void drop_through_equals(std::string& line) {
    const size_t eq = line.find('=');
    if (eq != std::string::npos)
        line.erase(0, eq + 1);
}

int32_t decimal_token_or(std::string_view token, int32_t default_value) {
    size_t i = 0;
    if (i < token.size() && (token[i] == '+' || token[i] == '-'))
        ++i;
    if (i == token.size())
        return default_value;
    for (; i < token.size(); ++i)
        if (token[i] < '0' || token[i] > '9')
            return default_value;
    return text_to_int(token, default_value);
}

} // namespace

std::string next_token(std::string& line) {
    if (line.empty())
        return {};
    drop_blanks(line);
    size_t seps = 0;
    while (seps < line.size() && is_leading_separator(line[seps]))
        ++seps;
    line.erase(0, seps);
    drop_blanks(line);
    return take_until(line, std::string_view(";,)\t \r\n"));
}

void next_token_ex(std::string& line, bool blank_ends, bool bracket_ends, bool leading_semicolon,
                   std::string& token) {
    token.clear();
    if (line.empty())
        return;
    drop_blanks(line);
    if (!line.empty() && (is_leading_separator(line.front()) || (leading_semicolon && line.front() == ';')))
        line.erase(0, 1);
    drop_blanks(line);
    std::string terminators = ";,)\t\r\n";
    if (blank_ends)
        terminators += ' ';
    if (bracket_ends)
        terminators += '(';
    token = take_until(line, terminators);
}

std::string next_expression_token(std::string& line) {
    drop_blanks(line);
    if (!line.empty()) {
        switch (line.front()) {
        case '\t':
        case '#':
        case '(':
        case ')':
        case ',':
        case '/':
        case ':':
        case '[':
        case '{':
            line.erase(0, 1);
            break;
        default:
            break;
        }
    }
    drop_blanks(line);

    size_t end = line.find_first_of(";,");
    if (end == std::string::npos)
        end = line.size();
    int depth = 0;
    for (size_t i = 0; i < end; ++i) {
        if (line[i] == '(') {
            ++depth;
        } else if (line[i] == ')') {
            if (depth == 0) {
                end = i;
                break;
            }
            --depth;
        }
    }
    const size_t tab = line.find('\t');
    if (tab != std::string::npos && tab < end)
        end = tab;
    std::string token = line.substr(0, end);
    line.erase(0, end);
    return token;
}

std::string next_word_before_bracket(std::string& line) {
    drop_blanks(line);
    return take_until(line, "(");
}

bool skip_to_open_bracket(std::string& line) {
    const size_t open = line.find('(');
    if (open == std::string::npos)
        return false;
    line.erase(0, open);
    return true;
}

double read_line_real(std::string& line) {
    drop_through_equals(line);
    return text_to_float(next_token(line), 0.0);
}

namespace {

thread_local int64_t t_refused_floats = 0;

// A number too large even for a double is still a number, refused for its size.
bool beyond_double(std::string_view token) {
    long double wide = 0;
    return read_decimal_text(trim_view(token), wide) == 0;
}

} // namespace

float read_line_float(std::string& line, bool skip, float default_value) {
    if (skip)
        drop_through_equals(line);
    const std::string token = next_token(line);
    int32_t error = 0;
    const double value = text_to_float_checked(token, default_value, error);
    if (error == 0 && fits_float(value))
        return static_cast<float>(value);
    if (error == 0 || beyond_double(token))
        ++t_refused_floats;
    return default_value;
}

int64_t refused_float_count() {
    return t_refused_floats;
}

double read_line_double(std::string& line, double default_value) {
    drop_through_equals(line);
    int32_t error = 0;
    const double value = text_to_float_checked(next_token(line), default_value, error);
    return error == 0 ? value : default_value;
}

bool read_line_bool(std::string& line, bool default_value, bool skip) {
    if (skip)
        drop_through_equals(line);
    return text_to_bool(next_token(line), default_value);
}

int32_t read_line_int(std::string& line, int32_t default_value) {
    drop_through_equals(line);
    return decimal_token_or(next_token(line), default_value);
}

int32_t read_line_int_opt(std::string& line, bool trim, int32_t default_value, bool skip) {
    if (skip && line.find('=') != std::string::npos) {
        drop_through_equals(line);
        if (trim)
            line = std::string(trim_view(line, is_space));
    }
    return decimal_token_or(next_token(line), default_value);
}

std::string read_line_token(std::string& line, bool blank_ends, bool upper_case, bool skip) {
    if (skip)
        drop_through_equals(line);
    std::string token;
    next_token_ex(line, blank_ends, false, false, token);
    if (upper_case)
        return ascii_upper(token);
    return token;
}

std::string read_line_rest(std::string& line, bool upper_case) {
    drop_through_equals(line);
    const std::string_view rest = trim_view(line, is_space);
    return upper_case ? ascii_upper(rest) : std::string(rest);
}

int32_t count_open_parentheses(std::string_view text) {
    int32_t count = 0;
    for (char c : text)
        if (c == '(')
            ++count;
    return count;
}

bool char_in_text(char c, std::string_view text) {
    return text.find(c) != std::string_view::npos;
}

bool ends_with_char(char c, std::string_view text) {
    return !text.empty() && text.back() == c;
}

char first_non_blank_char(std::string_view text) {
    const size_t i = text.find_first_not_of(kBlank);
    return i == std::string_view::npos ? kBlank : text[i];
}

char last_non_blank_char(std::string_view text) {
    const size_t i = text.find_last_not_of(kBlank);
    return i == std::string_view::npos ? kBlank : text[i];
}

int32_t first_non_blank_position(std::string_view text) {
    const size_t i = text.find_first_not_of(kBlank);
    return i == std::string_view::npos ? 1 : static_cast<int32_t>(i) + 1;
}

} // namespace tv
