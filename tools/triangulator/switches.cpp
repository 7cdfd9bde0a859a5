/*
 * Turns one argument of run-together switch letters into settings in a Switches object. The parser
 * walks the text letter by letter; for q and a it passes its position to a helper that cuts out
 * the digits behind the letter, and a second helper converts them or throws. Calls add up on the
 * same object: a later number replaces an earlier one, and a Y from an earlier argument counts
 * towards YY.
 */
#include "triangulator/switches.h"

#include "platform/number_text.h"
#include "triangulator/triangle_io.h"

#include <cmath>
#include <string>

namespace tv::triangulator {

namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// The number that follows a switch letter at `pos`, if any: digits and points, and for areas an
// exponent ("a1e-3"). Advances `pos` past it.
std::string_view take_number(std::string_view text, size_t& pos, bool allow_exponent) {
    size_t start = pos;
    while (pos < text.size() && (is_digit(text[pos]) || text[pos] == '.'))
        ++pos;
    // The exponent is taken only when a digit follows, so "a1e-3" yields "1e-3", while "a1e"
    // yields "1" and leaves the e to be refused as an unsupported letter.
    if (allow_exponent && pos > start && pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        size_t exponent = pos + 1;
        if (exponent < text.size() && (text[exponent] == '-' || text[exponent] == '+'))
            ++exponent;
        if (exponent < text.size() && is_digit(text[exponent])) {
            pos = exponent;
            while (pos < text.size() && is_digit(text[pos]))
                ++pos;
        }
    }
    return text.substr(start, pos - start);
}

// take_number accepts any run of digits and points, such as "1.2.3", so whether the run is a
// number gets decided here.
double to_number(std::string_view number, char letter, std::string_view argument) {
    double value = 0;
    if (!read_plain_real(number, value) || !std::isfinite(value))
        throw Error("bad number \"" + std::string(number) + "\" after -" + letter + " in \"" +
                    std::string(argument) + "\"");
    return value;
}

} // namespace

void parse_switches(std::string_view argument, Switches& s) {
    if (argument.empty() || argument.front() != '-')
        throw Error("switches must start with \"-\": \"" + std::string(argument) + "\"");
    int y_count = 0;
    size_t pos = 1;
    while (pos < argument.size()) {
        char letter = argument[pos++];
        switch (letter) {
        case 'p':
            s.poly = true;
            break;
        case 'r':
            s.refine = true;
            break;
        case 'D':
            s.conforming = true;
            break;
        case 'q': {
            s.quality = true;
            // A bare q leaves min_angle as it was: the default of 20, or the number from an
            // earlier q.
            std::string_view number = take_number(argument, pos, false);
            if (!number.empty())
                s.min_angle = to_number(number, letter, argument);
            break;
        }
        case 'a': {
            std::string_view number = take_number(argument, pos, true);
            if (number.empty()) {
                s.area_file = true;
            } else {
                s.max_area = to_number(number, letter, argument);
                // Zero is refused because max_area uses 0 to mean that no bound was given.
                if (!(s.max_area > 0))
                    throw Error("the maximum area after -a must be above 0 in \"" + std::string(argument) +
                                "\"");
            }
            break;
        }
        case 'Y':
            ++y_count;
            break;
        default:
            throw Error(std::string("unsupported switch \"") + letter + "\" in \"" + std::string(argument) +
                        "\" (supported: p r D q a Y YY)");
        }
    }
    // "-Y -Y" ends like "-YY": the first call sets Boundary and the second raises it. A Y after YY
    // matches neither branch, so the stricter limit stays.
    if (y_count == 1 && s.steiner == SteinerLimit::None)
        s.steiner = SteinerLimit::Boundary;
    else if (y_count >= 2 || (y_count == 1 && s.steiner == SteinerLimit::Boundary))
        s.steiner = SteinerLimit::EverySegment;
}

} // namespace tv::triangulator
