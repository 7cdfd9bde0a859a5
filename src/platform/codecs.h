// Text codecs at the byte boundary. Inside the program every std::string holds UTF-8; files hold
// Windows-1252 ("ANSI"), UTF-8 or UTF-16.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tv {

// Every one of the 256 bytes has a code point: the five bytes that Windows-1252 leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the C1 controls of the same number, so that any byte
// string decodes and encodes back unchanged.
char32_t cp1252_to_unicode(uint8_t byte);
// False (and '?' in byte) for a code point that has no byte.
bool unicode_to_cp1252(char32_t code_point, uint8_t& byte);

std::string cp1252_to_utf8(std::string_view bytes);
// Characters without a Windows-1252 byte, and malformed UTF-8, become '?'.
std::string utf8_to_cp1252(std::string_view utf8);
// How many bytes p_text begins with below 0x80, a run that reads the same in every encoding here.
size_t ascii_prefix_length(std::string_view p_text);

// UTF-16 as code units, and as little- or big-endian bytes. Unpaired surrogates and malformed
// UTF-8 become U+FFFD; an odd trailing byte of a byte string also becomes U+FFFD.
std::u16string utf8_to_utf16(std::string_view utf8);
std::string utf16_to_utf8(std::u16string_view units);
std::string utf8_to_utf16le(std::string_view utf8);
std::string utf16le_to_utf8(std::string_view bytes);
std::string utf8_to_utf16be(std::string_view utf8);
std::string utf16be_to_utf8(std::string_view bytes);

// Text said to be UTF-8 that may hold bytes of another encoding (a file edited by hand): every
// valid UTF-8 sequence stays as it is, and every byte that starts none is read as Windows-1252,
// the files' other encoding. The result is valid UTF-8 and saves and loads again unchanged.
std::string utf8_or_cp1252_to_utf8(std::string_view bytes);

// Decodes one code point at pos and advances pos; malformed sequences give U+FFFD and advance one byte.
char32_t utf8_next(std::string_view utf8, size_t& pos);
void utf8_append(std::string& out, char32_t code_point);

// Encodings a text file may have. Ansi is Windows-1252 without a byte-order mark.
enum class TextEncoding { Ansi, UTF8, UTF16LE, UTF16BE };

struct BomDetection {
    TextEncoding encoding = TextEncoding::Ansi;
    size_t bom_length = 0;
};

// Looks at the first bytes for a UTF-8, UTF-16LE or UTF-16BE byte-order mark; without one the
// text is Ansi.
BomDetection detect_bom(std::string_view bytes);
// The byte-order mark of an encoding; empty for Ansi.
std::string bom_bytes(TextEncoding encoding);

// Bytes of the encoding (without the mark) to UTF-8, and back.
std::string decode_text(std::string_view bytes, TextEncoding encoding);
std::string encode_text(std::string_view utf8, TextEncoding encoding);

// Simple case folding of the Latin, Greek and Cyrillic letters, locale-free; other code points
// are returned unchanged.
char32_t unicode_to_lower(char32_t code_point);
// The inverse of that folding: the capital of each letter unicode_to_lower folds to, so that a
// text and its capitals compare equal ignoring case. Other code points are returned unchanged.
char32_t unicode_to_upper(char32_t code_point);
// The UTF-8 text with every letter changed by unicode_to_upper; malformed bytes stay as they are.
std::string text_to_upper(std::string_view utf8);
// Compares two UTF-8 texts code point by code point after case folding: <0, 0 or >0.
int compare_text_ignore_case(std::string_view a, std::string_view b);
// Compares two UTF-8 texts code point by code point (byte order of UTF-8 is code point order).
int compare_text(std::string_view a, std::string_view b);

// Searching with the case folding of compare_text_ignore_case. The byte position of the first
// occurrence of `pattern` at or after `from`, or npos; an empty pattern is found at `from`.
size_t find_text_ignore_case(std::string_view text, std::string_view pattern, size_t from = 0);
// Every occurrence of `pattern` replaced by `replacement`, left to right, without looking again
// inside what was put in. An empty pattern changes nothing.
std::string replace_text_ignore_case(std::string_view text, std::string_view pattern,
                                     std::string_view replacement);

} // namespace tv
