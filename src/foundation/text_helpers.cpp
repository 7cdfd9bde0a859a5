/*
 * Cuts, splits, counts, converts and generates short UTF-8 texts. Functions that count or classify
 * characters step through the text with utf8_next, while searches for markers and separators work
 * on bytes, which is sound because one UTF-8 character never occurs inside another. Random texts
 * and numbers draw on a RandomSource created for each call, so calls share no state. Input that
 * does not fit is mostly answered with an empty or unchanged text; a failure of the kernel's
 * random source throws.
 */
#include "foundation/text_helpers.h"

#include "foundation/listes.h"
#include "foundation/units.h"
#include "platform/codecs.h"
#include "platform/exceptions.h"
#include "platform/stream.h"
#include "platform/string_list.h"
#include "platform/text_utils.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <sys/random.h>
#include <vector>

namespace tv {

namespace {

// Byte length of the UTF-8 character starting at pos (1 for a malformed one).
size_t char_length_at(std::string_view text, size_t pos) {
    size_t next = pos;
    utf8_next(text, next);
    return next - pos;
}

// Counts characters, not bytes: "é" in its two-byte form counts once. wrap_long_path measures its
// width this way.
size_t char_count(std::string_view text) {
    size_t n = 0;
    for (size_t pos = 0; pos < text.size(); ++n)
        utf8_next(text, pos);
    return n;
}

bool is_ascii_digit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

std::string text_before(std::string_view marker, std::string_view text) {
    // An empty marker would be found at position 0; here and in the next three functions it counts
    // as not found instead. This one then returns an empty text, where text_before_marker returns
    // the whole text.
    const size_t pos = marker.empty() ? std::string_view::npos : text.find(marker);
    return pos == std::string_view::npos ? std::string() : std::string(text.substr(0, pos));
}

std::string text_before_marker(std::string_view marker, std::string_view text) {
    const size_t pos = marker.empty() ? std::string_view::npos : text.find(marker);
    return std::string(pos == std::string_view::npos ? text : text.substr(0, pos));
}

std::string text_after_marker(std::string_view marker, std::string_view text) {
    const size_t pos = marker.empty() ? std::string_view::npos : text.find(marker);
    return pos == std::string_view::npos ? std::string() : std::string(text.substr(pos + marker.size()));
}

std::string text_after(std::string_view marker, std::string_view text) {
    const size_t pos = marker.empty() ? std::string_view::npos : text.find(marker);
    if (pos == std::string_view::npos)
        return std::string(text);
    // Skips the one character at the match, whatever the marker's length: marker "--" in "a--b"
    // leaves "-b", where text_after_marker leaves "b". A missing marker gives the whole text here
    // and an empty one there.
    return std::string(text.substr(pos + char_length_at(text, pos)));
}

// The lines may occur in any order and may overlap. An empty list gives true, and an empty line is
// found in any text.
bool text_contains_all_lines(std::string_view text, const TStringList& lines) {
    for (int i = 0; i < lines.GetCount(); ++i)
        if (text.find(lines[i]) == std::string_view::npos)
            return false;
    return true;
}

int32_t count_char(std::string_view text, char32_t c) {
    int32_t n = 0;
    for (size_t pos = 0; pos < text.size();)
        if (utf8_next(text, pos) == c)
            ++n;
    return n;
}

// Positions count characters from 1, because index is raised before the comparison; -1 means the
// character does not occur.
int32_t last_char_position(char32_t c, std::string_view text) {
    int32_t found = -1;
    int32_t index = 0;
    for (size_t pos = 0; pos < text.size();) {
        ++index;
        if (utf8_next(text, pos) == c)
            found = index;
    }
    return found;
}

std::string guess_list_separator(const TStringList& lines, int32_t line_index, int32_t fallback_index) {
    // An index outside the list reads as an empty line, so a bad line_index leads to the fallback
    // line and two bad ones to ";".
    const auto line_at = [&](int32_t i) {
        return i >= 0 && i < lines.GetCount() ? trim_text(lines[i]) : std::string();
    };
    std::string line = line_at(line_index);
    if (line.empty())
        line = line_at(fallback_index);
    const auto commas = std::count(line.begin(), line.end(), ',');
    const auto semicolons = std::count(line.begin(), line.end(), ';');
    // A tie goes to the semicolon, which helps with decimal commas: "1,5;2,5;3" has two of each
    // and gives ";".
    return commas > semicolons ? "," : ";";
}

// The separator argument names the one in use now, which is replaced by the other. Characters of
// the other kind already in the text stay, and any separator but these two leaves the text
// unchanged.
std::string swap_separator(std::string_view text, std::string_view separator) {
    std::string out(text);
    if (separator == ";")
        std::replace(out.begin(), out.end(), ';', ',');
    else if (separator == ",")
        std::replace(out.begin(), out.end(), ',', ';');
    return out;
}

// Empty pieces between separators are kept but none is added after a final one: "a;;b" gives "a",
// "" and "b", while "a;" gives just "a". Text without the separator, or with an empty one, becomes
// a single line, untrimmed.
void split_text(std::string_view text, std::string_view separator, TStringList& lines) {
    lines.Clear();
    std::string rest(text);
    while (!rest.empty()) {
        const size_t pos = separator.empty() ? std::string::npos : rest.find(separator);
        if (pos == std::string::npos) {
            lines.Add(rest);
            break;
        }
        lines.Add(trim_text(std::string_view(rest).substr(0, pos)));
        rest = trim_text(std::string_view(rest).substr(pos + separator.size()));
    }
}

void parse_int_list(std::string_view text, std::string_view separator, t_liste_indice& values) {
    values.Clear();
    // With a separator each piece adds exactly one value, so values keep the positions of their
    // pieces.
    if (!separator.empty()) {
        TStringList pieces;
        split_text(text, separator, pieces);
        for (int i = 0; i < pieces.GetCount(); ++i)
            values.Add(text_to_int(pieces[i], 0));
        return;
    }
    size_t i = 0;
    while (i < text.size()) {
        const size_t start = i;
        // A minus is a sign only directly before a digit and not directly after one. In "3-5" it
        // is skipped as the character ending the first run, giving 3 and 5; in "3,-5" the comma is
        // skipped instead, giving 3 and -5.
        if (text[i] == '-' && i + 1 < text.size() && is_ascii_digit(text[i + 1]) &&
            !(i > 0 && is_ascii_digit(text[i - 1])))
            ++i;
        while (i < text.size() && is_ascii_digit(text[i]))
            ++i;
        const std::string_view piece = text.substr(start, i - start);
        // Skips the whole character that ended the run, which may take several bytes. This also
        // guarantees progress when no digit was found.
        if (i < text.size())
            i += char_length_at(text, i);
        while (i < text.size() && static_cast<unsigned char>(text[i]) <= ' ')
            ++i;
        if (piece.empty() || piece == "-")
            continue;
        int32_t value = 0;
        int32_t error = 0;
        // A piece the conversion rejects adds nothing here, unlike a piece in the separator
        // branch.
        text_to_int_checked(piece, value, error);
        if (error == 0)
            values.Add(value);
    }
}

namespace {

// Random bytes from the kernel, refilled as needed.
class RandomSource {
public:
    uint8_t next_byte() {
        if (f_used == f_buffer.size()) {
            size_t filled = 0;
            // getrandom may deliver fewer bytes than asked or be interrupted by a signal, so the
            // loop goes on until the buffer is full. f_used is reset only afterwards: if this
            // throws, the next call tries to fill again.
            while (filled < f_buffer.size()) {
                const ssize_t n = getrandom(f_buffer.data() + filled, f_buffer.size() - filled, 0);
                if (n < 0) {
                    if (errno == EINTR)
                        continue;
                    throw Exception(std::string("No random numbers available: ") + std::strerror(errno));
                }
                filled += static_cast<size_t>(n);
            }
            f_used = 0;
        }
        return f_buffer[f_used++];
    }
    // Uniform in 0..n-1 (n at most 256): bytes beyond the largest multiple of n are drawn again.
    uint32_t below(uint32_t n) {
        // A plain remainder would favour small results. For n = 26 the limit is 256 - 22 = 234, so
        // bytes 234 to 255 are drawn again and each result comes from exactly nine byte values. n
        // must not be 0.
        const uint32_t limit = 256 - 256 % n;
        for (;;) {
            const uint32_t b = next_byte();
            if (b < limit)
                return b % n;
        }
    }

private:
    std::array<uint8_t, 256> f_buffer{};
    // Starts at the buffer's size, meaning used up, so the first next_byte fills the buffer before
    // reading it.
    size_t f_used = 256;
};

} // namespace

uint64_t random_uint64() {
    RandomSource random;
    uint64_t value = 0;
    for (int i = 0; i < 8; ++i)
        value = (value << 8) | random.next_byte();
    return value;
}

std::string random_alnum_text(int32_t length) {
    RandomSource random;
    std::string out;
    for (int32_t i = 0; i < length; ++i) {
        // The kind is drawn first, each with one chance in three, so a given digit (1 in 30) turns
        // up more often than a given letter (1 in 78). A length of 0 or less gives an empty text.
        switch (random.below(3)) {
        case 0:
            out += static_cast<char>('A' + random.below(26));
            break;
        case 1:
            out += static_cast<char>('a' + random.below(26));
            break;
        default:
            out += static_cast<char>('0' + random.below(10));
            break;
        }
    }
    return out;
}

std::string random_digit_text(int32_t length) {
    RandomSource random;
    std::string out;
    for (int32_t i = 0; i < length; ++i)
        out += static_cast<char>('0' + random.below(10));
    return out;
}

std::string column_number_to_letters(int32_t column) {
    std::string out;
    int64_t n = column;
    while (n > 0) {
        // There is no letter for zero, hence the n - 1 in both steps. For 28, 27 % 26 = 1 gives B
        // and 27 / 26 = 1 leaves A, so "AB"; 26 gives "Z" and stops. Zero and negative columns
        // give an empty text.
        out.insert(out.begin(), static_cast<char>('A' + (n - 1) % 26));
        n = (n - 1) / 26;
    }
    return out;
}

int32_t column_letters_to_number(std::string_view letters) {
    std::vector<char32_t> chars;
    for (size_t pos = 0; pos < letters.size();)
        chars.push_back(utf8_next(letters, pos));
    // Arithmetic wraps like the 32-bit integers of the stored sheets rather than overflowing.
    uint32_t sum = 0;
    uint32_t weight = 1;
    // Works from the last letter, whose weight is 1: "AB" is 2 + 1 * 26 = 28, the reverse of
    // column_number_to_letters. A character that is no ASCII letter counts as -1 times its weight,
    // so "A1" gives 25. An empty text gives 0.
    for (auto it = chars.rbegin(); it != chars.rend(); ++it) {
        const char32_t c = *it;
        uint32_t value = 0xFFFFFFFFu; // -1
        if (c >= 'a' && c <= 'z')
            value = c - 'a' + 1;
        else if (c >= 'A' && c <= 'Z')
            value = c - 'A' + 1;
        sum += value * weight;
        weight *= 26;
    }
    return static_cast<int32_t>(sum);
}

// Puts the year last in either case: "12345678" becomes "78-56-1234" with year_first and
// "12-34-5678" without. Just the eight digits are checked, not whether day and month exist; any
// other text comes back unchanged.
std::string reorder_date_text(std::string_view text, bool year_first) {
    if (text.size() != 8 || !std::all_of(text.begin(), text.end(), is_ascii_digit))
        return std::string(text);
    std::string out;
    if (year_first) {
        out.append(text.substr(6, 2))
            .append("-")
            .append(text.substr(4, 2))
            .append("-")
            .append(text.substr(0, 4));
    } else {
        out.append(text.substr(0, 2))
            .append("-")
            .append(text.substr(2, 2))
            .append("-")
            .append(text.substr(4, 4));
    }
    return out;
}

namespace {

// Replacements of the code points 192..255; null for those that stay.
constexpr std::array<const char*, 64> kLatin1Plain = {
    "A", "A", "A", "A", "A", "A", "AE", "C",     "E", "E", "E", "E", "I", "I", "I",     "I",     // 192..207
    "D", "N", "O", "O", "O", "O", "O",  nullptr, "O", "U", "U", "U", "U", "Y", nullptr, nullptr, // 208..223
    "a", "a", "a", "a", "a", "a", "ae", "c",     "e", "e", "e", "e", "i", "i", "i",     "i",     // 224..239
    "d", "n", "o", "o", "o", "o", "o",  nullptr, "o", "u", "u", "u", "u", "y", nullptr, "y",     // 240..255
};

const char* plain_of(char32_t c) {
    if (c >= 192 && c <= 255)
        return kLatin1Plain[c - 192];
    // The remaining ligatures and accented letters lie outside the table's range; 338, for
    // instance, is the ligature Œ.
    switch (c) {
    case 338:
        return "OE";
    case 339:
        return "oe";
    case 352:
        return "S";
    case 353:
        return "s";
    case 376:
        return "Y";
    case 381:
        return "Z";
    case 382:
        return "z";
    default:
        return nullptr;
    }
}

} // namespace

// Handles letters whose accent is part of the code point. A separate combining accent after a
// plain letter is not in the table and stays.
std::string strip_accents(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) {
        const size_t start = pos;
        const char32_t c = utf8_next(text, pos);
        if (const char* plain = plain_of(c))
            out += plain;
        else
            out.append(text.substr(start, pos - start));
    }
    return out;
}

// Accepts the decimal digits of every script, not just 0 to 9, so a true answer does not mean that
// the ASCII number parsing here can read the character.
bool is_digit_char(char32_t c) {
    return u_charType(static_cast<UChar32>(c)) == U_DECIMAL_DIGIT_NUMBER;
}

bool is_letter_char(char32_t c) {
    switch (u_charType(static_cast<UChar32>(c))) {
    case U_UPPERCASE_LETTER:
    case U_LOWERCASE_LETTER:
    case U_TITLECASE_LETTER:
    case U_MODIFIER_LETTER:
    case U_OTHER_LETTER:
        return true;
    default:
        return false;
    }
}

// The line ending is part of the result: '\n', or '\r' for both a lone '\r' and the pair "\r\n",
// whose '\n' is consumed but not added. A blank line is therefore never empty, and an empty result
// means the end of the stream.
std::string read_text_line(TStream& stream) {
    std::string line;
    const int64_t size = stream.GetSize();
    while (stream.GetPosition() < size) {
        char c = 0;
        stream.ReadBuffer(&c, 1);
        line += c;
        if (c == '\n')
            break;
        if (c == '\r') {
            if (stream.GetPosition() < size) {
                char next = 0;
                stream.ReadBuffer(&next, 1);
                // The byte after a lone '\r' belongs to the next line and is put back.
                if (next != '\n')
                    stream.Seek(-1, soCurrent);
            }
            break;
        }
    }
    return line;
}

std::string wrap_long_path(std::string_view text) {
    constexpr size_t kWidth = 60;
    // The pieces come from the end of the path: the lines are gathered last first.
    std::vector<std::string> lines;
    const auto add = [&](std::string piece) {
        // A piece joins the line gathered last if both fit in 60 characters together. A single
        // longer piece is not cut and gets a line of its own.
        if (lines.empty() || char_count(piece) + char_count(lines.back()) > kWidth)
            lines.push_back(std::move(piece));
        else
            lines.back() = piece + lines.back();
    };
    std::string rest(text);
    size_t cut = 0;
    // Each piece starts with its separator, so no character of the path is lost. With 70
    // characters ending in "/dir/name.txt", "/name.txt" and "/dir" are cut off and joined to 13
    // characters; the remaining 57 no longer fit beside them and form the first line.
    while (char_count(rest) > kWidth && (cut = rest.find_last_of("/\\")) != std::string::npos) {
        add(rest.substr(cut));
        rest.resize(cut);
    }
    if (!rest.empty())
        add(rest);
    std::string out;
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
        // The indent of continued lines comes on top of the 60 characters.
        if (line != lines.rbegin())
            out += "\r\n   ";
        out += *line;
    }
    return out;
}

namespace {

// Each input character is replaced once, so the '&' of an entity just written is not escaped
// again. Bytes of multi-byte characters match no case and pass unchanged.
std::string escape_for_html(std::string_view text, bool apostrophe) {
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        case '\'':
            escaped += apostrophe ? "&#39;" : "'";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

} // namespace

std::string html_escape(std::string_view text) {
    return escape_for_html(text, false);
}

std::string html_escape_with_apostrophe(std::string_view text) {
    return escape_for_html(text, true);
}

} // namespace tv
