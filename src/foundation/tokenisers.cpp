/*
 * Cuts values one at a time off the front of a text line and turns them into words, numbers, truth
 * values or free text. The work is done on a string_view that shrinks as it is read; most string
 * forms pass through on_view, which runs the same kind of reader on a view and then cuts the
 * string to match. The character that ends a token stays in the line for the next call to deal
 * with, so calls must follow the order of the values. The only state kept between calls is a
 * per-thread count of refused floats.
 */
#include "foundation/tokenisers.h"

#include "foundation/units.h"
#include "platform/number_text.h"
#include "platform/text_utils.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace tv {

namespace {

constexpr char kBlank = ' ';

// A set of characters looked up by table: the tokenisers walk every character of long texts, and
// a search for the first of several characters would otherwise scan the set at each of them.
class CharSet {
public:
    constexpr explicit CharSet(std::string_view p_chars) {
        // The cast keeps bytes from 0x80 up, which are negative where char is signed, inside the
        // table. The sets below hold ASCII characters only, so a UTF-8 letter of several bytes is
        // never cut in the middle.
        for (const char c : p_chars)
            f_in[static_cast<uint8_t>(c)] = true;
    }
    constexpr bool Contains(char c) const { return f_in[static_cast<uint8_t>(c)]; }

private:
    std::array<bool, 256> f_in{};
};

// Tab, ',' and ')' are both here and in the end sets: the one that ended a token is dropped by the
// next call. ';' and CR end a token but are not dropped here, so reading stays in front of them.
constexpr CharSet kLeadingSeparators("\t\n#(),:[{");
constexpr CharSet kTokenEnds(";,)\t \r\n");
constexpr CharSet kTokenExEnds(";,)\t\r\n");
constexpr CharSet kTokenExEndsBlank(";,)\t\r\n ");
constexpr CharSet kTokenExEndsBracket(";,)\t\r\n(");
constexpr CharSet kTokenExEndsBlankBracket(";,)\t\r\n (");

// Free text in a value list: a character that would end or split the value, or be dropped, is
// written as ';' and its byte in two hexadecimal digits. No list that read back as written ever
// held a ';' (it ends a value and is never skipped), so no such list reads otherwise.
constexpr char kListEscape = ';';
constexpr size_t kListEscapeLength = 3;
constexpr CharSet kListTextEscaped(";,\t\r\n");
// The separators next_expression_token drops before a value.
constexpr CharSet kListLeadDropped("\t#(),/:[{");
constexpr CharSet kHexDigits("0123456789abcdefABCDEF");

// Expects a hexadecimal digit, which is_list_escape has checked. Setting bit 0x20 folds upper case
// to lower: 'A' (0x41) becomes 'a' (0x61) and gives 10.
int hex_digit_value(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    return (c | 0x20) - 'a' + 10;
}

bool is_list_escape(std::string_view text, size_t at) {
    // The length test must come first, as it keeps the two digit lookups inside the text when a
    // ';' stands at its end.
    return at + kListEscapeLength <= text.size() && text[at] == kListEscape &&
           kHexDigits.Contains(text[at + 1]) && kHexDigits.Contains(text[at + 2]);
}

bool is_leading_separator(char c) {
    return kLeadingSeparators.Contains(c);
}

void drop_blanks(std::string_view& line) {
    const size_t first = line.find_first_not_of(kBlank);
    line.remove_prefix(first == std::string_view::npos ? line.size() : first);
}

// Takes the text before the first of `terminators` off the line.
std::string_view take_until(std::string_view& line, const CharSet& terminators) {
    size_t len = 0;
    while (len < line.size() && !terminators.Contains(line[len]))
        ++len;
    // The terminator stays at the front of the line, and the token still points into the caller's
    // text, so it lives no longer than that text.
    const std::string_view token = line.substr(0, len);
    line.remove_prefix(len);
    return token;
}

// Stops at the first '=', so a value may hold one itself: "a=b=c" leaves "b=c". Without '=' the
// line stays whole, which lets a reader be called again for the next value of the same line.
void drop_through_equals(std::string_view& line) {
    const size_t eq = line.find('=');
    if (eq != std::string_view::npos)
        line.remove_prefix(eq + 1);
}

// Checks the form before converting: an optional sign, then digits up to the end. An empty token,
// a lone "-", "12.5" or "1e3" gives the default instead of a partly read number.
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

// Runs a reader on a view of the line and leaves the line holding what the reader left.
template <class Reader> auto on_view(std::string& line, Reader p_read) {
    // The reader's result must own its text, because the line is changed below and a view into it
    // would no longer hold. This is why the lambdas wrap tokens in std::string.
    std::string_view view = line;
    auto result = p_read(view);
    // When only the front was taken off, the string is shortened in place. A reader that also
    // trimmed the right end needs the copy, which is built in full before it replaces the text it
    // points into.
    if (view.data() + view.size() == line.data() + line.size())
        line.erase(0, line.size() - view.size());
    else
        line = std::string(view);
    return result;
}

} // namespace

// Drops a whole run of separators, so empty values vanish: "1,,3" reads as 1 and then 3. A blank
// inside the run stops it: "( ,5" gives an empty token first and leaves ",5".
std::string_view next_token(std::string_view& line) {
    if (line.empty())
        return {};
    drop_blanks(line);
    size_t seps = 0;
    while (seps < line.size() && is_leading_separator(line[seps]))
        ++seps;
    line.remove_prefix(seps);
    drop_blanks(line);
    return take_until(line, kTokenEnds);
}

std::string next_token(std::string& line) {
    return on_view(line, [](std::string_view& v) { return std::string(next_token(v)); });
}

// Drops at most one separator, so empty values keep their place: "1,,3" reads as 1, an empty token
// and 3. With `leading_semicolon` a reader can also go on past the ';' that ended the token
// before.
std::string_view next_token_ex(std::string_view& line, bool blank_ends, bool bracket_ends,
                               bool leading_semicolon) {
    if (line.empty())
        return {};
    drop_blanks(line);
    // Dropping the blanks may have emptied the line, and front() must not be called on an empty
    // view.
    if (!line.empty() && (is_leading_separator(line.front()) || (leading_semicolon && line.front() == ';')))
        line.remove_prefix(1);
    drop_blanks(line);
    const CharSet& terminators = blank_ends ? (bracket_ends ? kTokenExEndsBlankBracket : kTokenExEndsBlank)
                                            : (bracket_ends ? kTokenExEndsBracket : kTokenExEnds);
    return take_until(line, terminators);
}

void next_token_ex(std::string& line, bool blank_ends, bool bracket_ends, bool leading_semicolon,
                   std::string& token) {
    token = on_view(line, [&](std::string_view& v) {
        return std::string(next_token_ex(v, blank_ends, bracket_ends, leading_semicolon));
    });
}

// The token ends at the nearest of three places: a ';' or ',' that is not part of an escape, a ')'
// without a partner, or a tab. "f(1,2)" gives "f(1" and then "2", while "f(x))" gives "f(x)" and
// leaves ")". Blanks after the value stay in the token.
std::string_view next_expression_token(std::string_view& line) {
    drop_blanks(line);
    if (!line.empty()) {
        // These characters must match kListLeadDropped. One added only here would be lost from the
        // front of a text that escape_list_text wrote.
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
            line.remove_prefix(1);
            break;
        default:
            break;
        }
    }
    drop_blanks(line);

    // A ';' that begins an escape of free text is part of the token.
    size_t end = line.find_first_of(";,");
    // Each escape is passed over as a whole, three characters at a time. In "a;2Cb,c" the search
    // skips ";2C" and stops at the comma, so the token is "a;2Cb".
    while (end != std::string_view::npos && is_list_escape(line, end))
        end = line.find_first_of(";,", end + kListEscapeLength);
    if (end == std::string_view::npos)
        end = line.size();
    int depth = 0;
    for (size_t i = 0; i < end; ++i) {
        if (line[i] == '(') {
            ++depth;
        } else if (line[i] == ')') {
            // At depth 0 the ')' closes the list around the value, not a bracket opened inside it,
            // and is left in the line.
            if (depth == 0) {
                end = i;
                break;
            }
            --depth;
        }
    }
    // A tab ends the value even between brackets, but only if it comes before the end found so
    // far.
    const size_t tab = line.find('\t');
    if (tab != std::string_view::npos && tab < end)
        end = tab;
    const std::string_view token = line.substr(0, end);
    line.remove_prefix(end);
    return token;
}

std::string next_expression_token(std::string& line) {
    return on_view(line, [](std::string_view& v) { return std::string(next_expression_token(v)); });
}

std::string escape_list_text(std::string_view text) {
    // The parentheses the tokeniser would pair up are left as written; a ')' it would take as
    // the end of the list, or a '(' that would take the list's ')' as its own, is escaped.
    // A value read as the first of its group has its group's '(' already taken off, and the
    // tokeniser then drops one more separator: a first character it would take for one is
    // escaped, wherever the value stands, and a '(' escaped so has no partner to pair.
    const bool lost_lead =
        !text.empty() && (text.front() == kBlank || kListLeadDropped.Contains(text.front()));
    std::vector<bool> unpaired(text.size(), false);
    std::vector<size_t> open;
    // Pairs brackets as the tokeniser will see them. An escaped first '(' is left out, so its ')'
    // counts as unpaired too: "(a)" is written ";28a;29", while "f(x)" stays as it is.
    for (size_t i = lost_lead ? 1 : 0; i < text.size(); ++i) {
        if (text[i] == '(') {
            open.push_back(i);
        } else if (text[i] == ')') {
            if (open.empty())
                unpaired[i] = true;
            else
                open.pop_back();
        }
    }
    // Whatever is still on the stack never met its ')'.
    for (const size_t i : open)
        unpaired[i] = true;

    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // ';' itself is escaped as well, so a text that already holds ";2C" is written ";3B2C" and
        // reads back unchanged.
        if (kListTextEscaped.Contains(c) || unpaired[i] || (i == 0 && lost_lead)) {
            constexpr std::string_view kDigits = "0123456789ABCDEF";
            const auto byte = static_cast<uint8_t>(c);
            out += kListEscape;
            out += kDigits[byte >> 4];
            out += kDigits[byte & 0xF];
        } else {
            out += c;
        }
    }
    return out;
}

// Goes through the token once and never looks again at what it has written, so a restored ';'
// cannot start a new escape. "a;2Cb" gives "a,b", as 2 * 16 + 12 is 44, the comma. A ';' without
// two hexadecimal digits after it is copied as it stands.
std::string unescape_list_text(std::string_view token) {
    std::string out;
    out.reserve(token.size());
    for (size_t i = 0; i < token.size(); ++i) {
        if (is_list_escape(token, i)) {
            out += static_cast<char>(hex_digit_value(token[i + 1]) * 16 + hex_digit_value(token[i + 2]));
            i += kListEscapeLength - 1;
        } else {
            out += token[i];
        }
    }
    return out;
}

// The value is cut first and unescaped after; the other way round, a restored comma would end it
// too early.
std::string read_list_text(std::string_view& line) {
    return unescape_list_text(next_expression_token(line));
}

std::string read_list_text(std::string& line) {
    return on_view(line, [](std::string_view& v) { return read_list_text(v); });
}

// Blanks before the bracket stay in the word: "sin (x)" gives "sin " with its blank.
std::string next_word_before_bracket(std::string& line) {
    return on_view(line, [](std::string_view& v) {
        drop_blanks(v);
        const size_t open = std::min(v.find('('), v.size());
        const std::string word(v.substr(0, open));
        v.remove_prefix(open);
        return word;
    });
}

// The '(' itself stays, and the token readers above then drop it as a leading separator.
bool skip_to_open_bracket(std::string_view& line) {
    const size_t open = line.find('(');
    if (open == std::string_view::npos)
        return false;
    line.remove_prefix(open);
    return true;
}

bool skip_to_open_bracket(std::string& line) {
    return on_view(line, [](std::string_view& v) { return skip_to_open_bracket(v); });
}

double read_line_real(std::string& line) {
    return on_view(line, [](std::string_view& v) {
        drop_through_equals(v);
        return text_to_float(next_token(v), 0.0);
    });
}

namespace {

// Only goes up and is never reset, so a single reading means little; the difference between two
// readings on the same thread is what counts.
thread_local int64_t t_refused_floats = 0;

// A number too large even for a double is still a number, refused for its size.
bool beyond_double(std::string_view token) {
    // Only the return code matters here; the number read is thrown away.
    long double wide = 0;
    return read_decimal_text(trim_view(token), wide) == 0;
}

} // namespace

// '=' is not a separator, so with `skip` false a keyword still on the line becomes part of the
// token and the default comes back.
double read_line_float_unrounded(std::string_view& line, bool skip, double default_value) {
    if (skip)
        drop_through_equals(line);
    const std::string_view token = next_token(line);
    int32_t error = 0;
    const double value = text_to_float_checked(token, default_value, error);
    if (error == 0 && fits_float(value))
        return value;
    // Two cases count as refused: a number that parses but fits no float, such as 1e39 against a
    // maximum of about 3.4e38, and one too large for a double. A token that is no number gives the
    // default without being counted.
    if (error == 0 || beyond_double(token))
        ++t_refused_floats;
    return default_value;
}

double read_line_float_unrounded(std::string& line, bool skip, double default_value) {
    return on_view(line,
                   [&](std::string_view& v) { return read_line_float_unrounded(v, skip, default_value); });
}

// The cast stays in range, because values that fit no float were refused before it and the default
// is a float itself.
float read_line_float(std::string_view& line, bool skip, float default_value) {
    return static_cast<float>(read_line_float_unrounded(line, skip, default_value));
}

int64_t refused_float_count() {
    return t_refused_floats;
}

float read_line_float(std::string& line, bool skip, float default_value) {
    return on_view(line, [&](std::string_view& v) { return read_line_float(v, skip, default_value); });
}

// Unlike the float readers, this one leaves the refused count alone, so a caller cannot tell a bad
// number from the default.
double read_line_double(std::string& line, double default_value) {
    return on_view(line, [&](std::string_view& v) {
        drop_through_equals(v);
        int32_t error = 0;
        const double value = text_to_float_checked(next_token(v), default_value, error);
        return error == 0 ? value : default_value;
    });
}

bool read_line_bool(std::string_view& line, bool default_value, bool skip) {
    if (skip)
        drop_through_equals(line);
    return text_to_bool(next_token(line), default_value);
}

bool read_line_bool(std::string& line, bool default_value, bool skip) {
    return on_view(line, [&](std::string_view& v) { return read_line_bool(v, default_value, skip); });
}

int32_t read_line_int(std::string& line, int32_t default_value) {
    return on_view(line, [&](std::string_view& v) {
        drop_through_equals(v);
        return decimal_token_or(next_token(v), default_value);
    });
}

int32_t read_line_int_opt(std::string_view& line, bool trim, int32_t default_value, bool skip) {
    // Trimming happens only when an '=' was found and dropped. It shortens the line at its right
    // end too, which is the case on_view settles with a copy.
    if (skip && line.find('=') != std::string_view::npos) {
        drop_through_equals(line);
        if (trim)
            line = trim_view(line, is_space);
    }
    return decimal_token_or(next_token(line), default_value);
}

int32_t read_line_int_opt(std::string& line, bool trim, int32_t default_value, bool skip) {
    return on_view(line,
                   [&](std::string_view& v) { return read_line_int_opt(v, trim, default_value, skip); });
}

// Without `blank_ends` the token may hold spaces: "k=red car;x" gives "red car" and leaves ";x". A
// '(' does not end it, and a leading ';' is not dropped.
std::string read_line_token(std::string_view& line, bool blank_ends, bool upper_case, bool skip) {
    if (skip)
        drop_through_equals(line);
    const std::string_view token = next_token_ex(line, blank_ends, false, false);
    if (upper_case)
        return ascii_upper(token);
    return std::string(token);
}

std::string read_line_token(std::string& line, bool blank_ends, bool upper_case, bool skip) {
    return on_view(line,
                   [&](std::string_view& v) { return read_line_token(v, blank_ends, upper_case, skip); });
}

// The value is not taken off the line, so a second call reads it again and cuts at the next '=':
// "k=a=b" gives "a=b", then "b".
std::string read_line_rest(std::string_view& line, bool upper_case) {
    drop_through_equals(line);
    const std::string_view rest = trim_view(line, is_space);
    return upper_case ? ascii_upper(rest) : std::string(rest);
}

std::string read_line_rest(std::string& line, bool upper_case) {
    return on_view(line, [&](std::string_view& v) { return read_line_rest(v, upper_case); });
}

// Counts '(' alone, without regard to any ')', so the result says nothing about balance.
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
    // The test for empty must come first, since back() needs at least one character.
    return !text.empty() && text.back() == c;
}

// The blank returned when nothing is found cannot be mistaken for a hit, as a hit is by definition
// not a blank.
char first_non_blank_char(std::string_view text) {
    const size_t i = text.find_first_not_of(kBlank);
    return i == std::string_view::npos ? kBlank : text[i];
}

char last_non_blank_char(std::string_view text) {
    const size_t i = text.find_last_not_of(kBlank);
    return i == std::string_view::npos ? kBlank : text[i];
}

// The result is the number of leading blanks plus 1: three blanks and "x" give 4. A result of 1
// means either no leading blanks or nothing but blanks, so a caller that must tell them apart
// needs another test.
int32_t first_non_blank_position(std::string_view text) {
    const size_t i = text.find_first_not_of(kBlank);
    return i == std::string_view::npos ? 1 : static_cast<int32_t>(i) + 1;
}

} // namespace tv
