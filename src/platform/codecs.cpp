/*
 * Converts text between UTF-8, Windows-1252 and UTF-16, and changes case, compares, searches and
 * replaces in UTF-8. Most of it goes through one pair: utf8_next takes a code point from a
 * position and utf8_append writes one. utf8_next moves at least one byte on every call, which is
 * what ends the loops built on it, but it must not be called at the end of the text. Reading a
 * file takes detect_bom first, then decode_text on the bytes after the mark, as decode_text does
 * not remove one. No state is kept between calls.
 */
#include "platform/codecs.h"
#include "platform/text_case.h"

#include <cstring>

namespace tv {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Code points of the bytes 0x80..0x9F; the rest of the code page equals Latin-1.
constexpr char32_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Bytes after the first in a UTF-8 sequence have 10 as their top two bits.
bool is_continuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Expects a code point as utf8_next returns it, neither a surrogate nor above 0x10FFFF; there is
// no check here. U+1F600 less 0x10000 is 0xF600, which splits into 0x3D and 0x200 and gives D83D
// DE00.
void utf16_append(std::u16string& out, char32_t cp) {
    if (cp >= 0x10000) {
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
        out.push_back(static_cast<char16_t>(cp));
    }
}

std::string units_to_bytes(const std::u16string& units, bool big_endian) {
    std::string out;
    out.reserve(units.size() * 2);
    for (char16_t u : units) {
        char lo = static_cast<char>(u & 0xFF);
        char hi = static_cast<char>(u >> 8);
        if (big_endian) {
            out.push_back(hi);
            out.push_back(lo);
        } else {
            out.push_back(lo);
            out.push_back(hi);
        }
    }
    return out;
}

std::string bytes_to_utf8(std::string_view bytes, bool big_endian) {
    std::u16string units;
    units.reserve(bytes.size() / 2);
    // The bound i + 1 stops before an odd last byte, which is dealt with after the whole units are
    // converted.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        auto a = static_cast<unsigned char>(bytes[i]);
        auto b = static_cast<unsigned char>(bytes[i + 1]);
        units.push_back(static_cast<char16_t>(big_endian ? (a << 8) | b : (b << 8) | a));
    }
    std::string out = utf16_to_utf8(units);
    if (bytes.size() % 2 != 0)
        utf8_append(out, kReplacement);
    return out;
}

} // namespace

char32_t cp1252_to_unicode(uint8_t byte) {
    if (byte >= 0x80 && byte < 0xA0)
        return kHighControls[byte - 0x80];
    return byte;
}

bool unicode_to_cp1252(char32_t cp, uint8_t& byte) {
    // Below 0x80 and from 0xA0 to 0xFF the byte equals the code point. The gap between has to go
    // through the table: U+20AC gives 0x80, while U+0080 itself is not in the table and has no
    // byte.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
        byte = static_cast<uint8_t>(cp);
        return true;
    }
    for (int i = 0; i < 32; ++i) {
        if (kHighControls[i] == cp) {
            byte = static_cast<uint8_t>(0x80 + i);
            return true;
        }
    }
    // The byte is set on failure as well, so a caller may ignore the result and still have
    // something to write.
    byte = '?';
    return false;
}

std::string cp1252_to_utf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 4);
    // Whole files pass through here: runs of ASCII, the same in both, are copied at once.
    size_t pos = 0;
    while (pos < bytes.size()) {
        size_t run = pos;
        while (run < bytes.size() && static_cast<uint8_t>(bytes[run]) < 0x80)
            ++run;
        out.append(bytes.substr(pos, run - pos));
        // The text ended in ASCII, so there is no byte at run left to convert.
        if (run == bytes.size())
            break;
        utf8_append(out, cp1252_to_unicode(static_cast<uint8_t>(bytes[run])));
        pos = run + 1;
    }
    return out;
}

std::string utf8_to_cp1252(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    size_t pos = 0;
    while (pos < utf8.size()) {
        // A run of ASCII is the same bytes in both: whole files of numbers and names are, and
        // copied a word at a time they cost a small part of a character by character walk.
        const size_t run = ascii_prefix_length(utf8.substr(pos));
        out.append(utf8.substr(pos, run));
        pos += run;
        // utf8_next needs a byte to read, and the run may have reached the end.
        if (pos == utf8.size())
            break;
        uint8_t byte;
        // The result is not needed, because byte is set either way. U+FFFD has no byte, so each
        // malformed byte comes out as one '?'.
        unicode_to_cp1252(utf8_next(utf8, pos), byte);
        out.push_back(static_cast<char>(byte));
    }
    return out;
}

size_t ascii_prefix_length(std::string_view p_text) {
    constexpr uint64_t kHighBits = 0x8080808080808080ULL;
    size_t at = 0;
    for (; at + 8 <= p_text.size(); at += 8) {
        uint64_t word = 0;
        // Copied instead of read through a cast pointer, as the text may start at any address. The
        // test asks only whether some byte has its top bit set, so byte order does not matter.
        std::memcpy(&word, p_text.data() + at, 8);
        if ((word & kHighBits) != 0)
            break;
    }
    // Finishes the last bytes that do not fill a word, or finds the exact place inside the word
    // that stopped the loop above. Three letters followed by an accented one in the same word give
    // 3.
    while (at < p_text.size() && (static_cast<unsigned char>(p_text[at]) & 0x80) == 0)
        ++at;
    return at;
}

// Example: in the bytes 61 E9 62 the E9 announces three bytes that are not there, so it is read as
// Windows-1252 and becomes C3 A9, while both letters are copied.
std::string utf8_or_cp1252_to_utf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (size_t pos = 0; pos < bytes.size();) {
        const size_t start = pos;
        const char32_t cp = utf8_next(bytes, pos);
        // A malformed sequence moves one byte and gives U+FFFD; the character itself takes three.
        if (cp == kReplacement && pos == start + 1)
            utf8_append(out, cp1252_to_unicode(static_cast<uint8_t>(bytes[start])));
        else
            out.append(bytes.substr(start, pos - start));
    }
    return out;
}

// Requires pos < s.size(). Every failure moves one byte, not the announced length, so that a valid
// character right after a broken sequence is still found.
char32_t utf8_next(std::string_view s, size_t& pos) {
    auto c0 = static_cast<unsigned char>(s[pos]);
    if (c0 < 0x80) {
        ++pos;
        return c0;
    }
    size_t len;
    char32_t cp;
    // The smallest code point that needs this length. C0 80 would decode to 0, below 0x80, and is
    // refused as overlong.
    char32_t min;
    if ((c0 & 0xE0) == 0xC0) {
        len = 2;
        cp = c0 & 0x1F;
        min = 0x80;
    } else if ((c0 & 0xF0) == 0xE0) {
        len = 3;
        cp = c0 & 0x0F;
        min = 0x800;
    } else if ((c0 & 0xF8) == 0xF0) {
        len = 4;
        cp = c0 & 0x07;
        min = 0x10000;
    } else {
        // A continuation byte without a start, or a byte from 0xF8 up, cannot begin a character.
        ++pos;
        return kReplacement;
    }
    // Tested before the loop, which reads all the announced bytes without looking at the length
    // again.
    if (pos + len > s.size()) {
        ++pos;
        return kReplacement;
    }
    for (size_t i = 1; i < len; ++i) {
        auto c = static_cast<unsigned char>(s[pos + i]);
        if (!is_continuation(c)) {
            ++pos;
            return kReplacement;
        }
        // Each further byte adds six bits: C3 A9 starts with 3 and becomes 3 * 64 + 0x29 = 0xE9.
        cp = (cp << 6) | (c & 0x3F);
    }
    // Overlong forms, surrogates and values above the Unicode range are not characters.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return kReplacement;
    }
    pos += len;
    return cp;
}

void utf8_append(std::string& out, char32_t cp) {
    // The replacement keeps what is appended valid UTF-8 for any input, and utf16_to_utf8 counts
    // on it for lone surrogates.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        cp = kReplacement;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        // U+20AC shows the split: 2, 2 and 0x2C in groups of four, six and six bits become E2 82
        // AC.
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::u16string utf8_to_utf16(std::string_view utf8) {
    std::u16string out;
    // Enough for any input: no sequence gives more units than it has bytes, and four bytes give
    // two.
    out.reserve(utf8.size());
    size_t pos = 0;
    while (pos < utf8.size())
        utf16_append(out, utf8_next(utf8, pos));
    return out;
}

std::string utf16_to_utf8(std::u16string_view units) {
    std::string out;
    out.reserve(units.size() * 2);
    for (size_t i = 0; i < units.size(); ++i) {
        char32_t u = units[i];
        // A high surrogate counts only with a low one right behind it. The length is checked
        // before that next unit is read.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            char32_t low = units[i + 1];
            // Undoes the split of utf16_append: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
            // 0x1F600.
            utf8_append(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
            // The low half is used up; without this step it would come round again as a lone
            // surrogate.
            ++i;
        } else {
            utf8_append(out, u); // a lone surrogate becomes U+FFFD there
        }
    }
    return out;
}

std::string utf8_to_utf16le(std::string_view utf8) {
    return units_to_bytes(utf8_to_utf16(utf8), false);
}
std::string utf16le_to_utf8(std::string_view bytes) {
    return bytes_to_utf8(bytes, false);
}
std::string utf8_to_utf16be(std::string_view utf8) {
    return units_to_bytes(utf8_to_utf16(utf8), true);
}
std::string utf16be_to_utf8(std::string_view bytes) {
    return bytes_to_utf8(bytes, true);
}

BomDetection detect_bom(std::string_view b) {
    auto at = [&](size_t i) { return static_cast<unsigned char>(b[i]); };
    // The lambda does not check its index, so each size test has to stand before the bytes it
    // covers.
    if (b.size() >= 3 && at(0) == 0xEF && at(1) == 0xBB && at(2) == 0xBF)
        return {TextEncoding::UTF8, 3};
    if (b.size() >= 2 && at(0) == 0xFF && at(1) == 0xFE)
        return {TextEncoding::UTF16LE, 2};
    if (b.size() >= 2 && at(0) == 0xFE && at(1) == 0xFF)
        return {TextEncoding::UTF16BE, 2};
    return {TextEncoding::Ansi, 0};
}

std::string bom_bytes(TextEncoding encoding) {
    switch (encoding) {
    case TextEncoding::UTF8:
        // None of the marks contains a zero byte, so building the string from a literal keeps its
        // whole length.
        return "\xEF\xBB\xBF";
    case TextEncoding::UTF16LE:
        return "\xFF\xFE";
    case TextEncoding::UTF16BE:
        return "\xFE\xFF";
    case TextEncoding::Ansi:
        break;
    }
    return {};
}

std::string decode_text(std::string_view bytes, TextEncoding encoding) {
    switch (encoding) {
    case TextEncoding::UTF8: {
        // Re-encoding drops malformed sequences in favour of U+FFFD, so the result is valid UTF-8.
        std::string out;
        out.reserve(bytes.size());
        size_t pos = 0;
        while (pos < bytes.size())
            utf8_append(out, utf8_next(bytes, pos));
        return out;
    }
    case TextEncoding::UTF16LE:
        return utf16le_to_utf8(bytes);
    case TextEncoding::UTF16BE:
        return utf16be_to_utf8(bytes);
    case TextEncoding::Ansi:
        break;
    }
    return cp1252_to_utf8(bytes);
}

std::string encode_text(std::string_view utf8, TextEncoding encoding) {
    switch (encoding) {
    case TextEncoding::UTF8:
        // Passed through unchecked: malformed bytes stay here, unlike in decode_text. No branch
        // adds a mark; bom_bytes supplies it separately.
        return std::string(utf8);
    case TextEncoding::UTF16LE:
        return utf8_to_utf16le(utf8);
    case TextEncoding::UTF16BE:
        return utf8_to_utf16be(utf8);
    case TextEncoding::Ansi:
        break;
    }
    return utf8_to_cp1252(utf8);
}

char32_t unicode_to_lower(char32_t c) {
    if (c < 0x80)
        return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    // The capitals 0xC0 to 0xDE lie 32 below their small letters. 0xD7 is the multiplication sign
    // and is left alone.
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return c + 32;
    // Here capitals are even and each small letter follows its capital, so setting the lowest bit
    // is enough: 0x100 gives 0x101, and 0x101 stays. 0x130 and 0x131 are outside the ranges
    // because they are not such a pair.
    if ((c >= 0x100 && c <= 0x12F) || (c >= 0x132 && c <= 0x137))
        return c | 1;
    // In this stretch the capitals are odd, so the bit trick would fail: 0x139 goes to 0x13A, and
    // even values are small already.
    if (c >= 0x139 && c <= 0x148)
        return (c & 1) ? c + 1 : c;
    if (c >= 0x14A && c <= 0x177)
        return c | 1;
    // The small form of this letter lies in Latin-1, away from its capital.
    if (c == 0x178)
        return 0xFF;
    if (c >= 0x179 && c <= 0x17E)
        return (c & 1) ? c + 1 : c;
    // 0x3A2 is not a letter; adding 32 would turn it into the final sigma, 0x3C2.
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2)
        return c + 32;
    if (c >= 0x410 && c <= 0x42F)
        return c + 32;
    // These Cyrillic capitals stand before the main alphabet and their small letters after it,
    // hence 80 instead of 32: 0x401 gives 0x451.
    if (c >= 0x400 && c <= 0x40F)
        return c + 80;
    return c;
}

char32_t unicode_to_upper(char32_t c) {
    if (c < 0x80)
        return (c >= 'a' && c <= 'z') ? c - 32 : c;
    // 0xF7 is the division sign. 0xFF is handled next, since 32 less would be 0xDF, a small letter
    // and not its capital.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return c - 32;
    if (c == 0xFF)
        return 0x178;
    if ((c >= 0x100 && c <= 0x12F) || (c >= 0x132 && c <= 0x137))
        return c & ~char32_t{1};
    // The mirror of the odd-capital range: 0x13A goes back to 0x139, and odd values are capitals
    // already.
    if (c >= 0x13A && c <= 0x148)
        return (c & 1) ? c : c - 1;
    if (c >= 0x14A && c <= 0x177)
        return c & ~char32_t{1};
    if (c >= 0x17A && c <= 0x17E)
        return (c & 1) ? c : c - 1;
    // The final sigma 0x3C2 keeps its form. Its capital 0x3A3 folds to 0x3C3, so changing it would
    // make a text differ from its own capitals when case is ignored.
    if (c >= 0x3B1 && c <= 0x3CB && c != 0x3C2)
        return c - 32;
    if (c >= 0x430 && c <= 0x44F)
        return c - 32;
    if (c >= 0x450 && c <= 0x45F)
        return c - 80;
    return c;
}

namespace {
// Every code point changed by p_map; code points it leaves alone (and malformed bytes) are copied.
std::string map_code_points(std::string_view utf8, char32_t (*p_map)(char32_t)) {
    std::string out;
    out.reserve(utf8.size());
    size_t pos = 0;
    while (pos < utf8.size()) {
        const size_t start = pos;
        const char32_t c = utf8_next(utf8, pos);
        const char32_t mapped = p_map(c);
        // Copies the source bytes instead of encoding c again. A malformed byte arrives as U+FFFD,
        // which neither case function changes, so the byte itself is kept.
        if (mapped == c)
            out.append(utf8.substr(start, pos - start));
        else
            utf8_append(out, mapped);
    }
    return out;
}
} // namespace

std::string text_to_upper(std::string_view utf8) {
    return map_code_points(utf8, unicode_to_upper);
}

std::string text_to_lower(std::string_view utf8) {
    return map_code_points(utf8, unicode_to_lower);
}

int compare_text_ignore_case(std::string_view a, std::string_view b) {
    size_t i = 0, j = 0;
    // Each text has its own position, as equal letters need not be at equal offsets. Malformed
    // bytes take part as U+FFFD.
    while (i < a.size() && j < b.size()) {
        char32_t ca = unicode_to_lower(utf8_next(a, i));
        char32_t cb = unicode_to_lower(utf8_next(b, j));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    // At most one text has anything left here. The one that ran out is a prefix of the other and
    // sorts first: "Abc" comes before "abcd".
    if (i < a.size())
        return 1;
    if (j < b.size())
        return -1;
    return 0;
}

int compare_text(std::string_view a, std::string_view b) {
    // The library compares chars as unsigned bytes, so bytes from 0x80 up sort after ASCII. Its
    // result may be any size and is reduced to -1, 0 or 1.
    int r = a.compare(b);
    return r < 0 ? -1 : r > 0 ? 1 : 0;
}

namespace {

// The text with every letter folded to lower case, byte for byte as long as the original: the
// folding of unicode_to_lower keeps the length of each letter's UTF-8 sequence, and malformed bytes
// stay as they are, so positions found in the folded text are positions in the original.
std::string fold_case_in_place_length(std::string_view text) {
    std::string folded;
    folded.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t start = pos;
        const char32_t c = utf8_next(text, pos);
        const size_t length = pos - start;
        if (length == 1 && static_cast<unsigned char>(text[start]) < 0x80) {
            folded.push_back(static_cast<char>(unicode_to_lower(c)));
            continue;
        }
        std::string lowered;
        utf8_append(lowered, unicode_to_lower(c));
        // The length test keeps both texts in step. A malformed byte would become the three bytes
        // of U+FFFD, so the original is kept. A letter whose small form had another length would
        // also stay unfolded, and its two cases would not match in a search; keep this in mind
        // when adding ranges to unicode_to_lower.
        if (lowered.size() == length)
            folded += lowered;
        else
            folded.append(text.substr(start, length));
    }
    return folded;
}

} // namespace

size_t find_text_ignore_case(std::string_view text, std::string_view pattern, size_t from) {
    // A start equal to the length is allowed, and there an empty pattern is found.
    if (from > text.size())
        return std::string_view::npos;
    return fold_case_in_place_length(text).find(fold_case_in_place_length(pattern), from);
}

std::string replace_text_ignore_case(std::string_view text, std::string_view pattern,
                                     std::string_view replacement) {
    // An empty key would be found at done again and again without moving it, and the loop below
    // would not end.
    if (pattern.empty())
        return std::string(text);
    const std::string folded = fold_case_in_place_length(text);
    const std::string key = fold_case_in_place_length(pattern);
    std::string out;
    size_t done = 0;
    // Positions come from the folded text and the pieces from the original, so untouched parts
    // keep their case. Searching goes on behind each match: "aAa" with "aa" replaced by "b"
    // matches at 0, moves done to 2 and gives "ba".
    for (size_t at = folded.find(key); at != std::string::npos; at = folded.find(key, done)) {
        out.append(text.substr(done, at - done));
        out.append(replacement);
        done = at + key.size();
    }
    // The rest after the last match, or the whole text when there was none.
    out.append(text.substr(done));
    return out;
}

} // namespace tv
