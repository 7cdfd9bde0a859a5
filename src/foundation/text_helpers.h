// Small text operations shared by windows, readers and exporters: cutting at a marker, item lists
// and their separators, random names, accents, spreadsheet column letters, date text reordering,
// reading a line of a text file, breaking a long path for a message and escaping text for HTML.
//
// Texts are UTF-8; character positions count characters (code points) from 1.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tv {

class TStream;
class TStringList;
class t_liste_indice;

// The part before the first occurrence of the marker; empty when the marker is absent.
std::string text_before(std::string_view marker, std::string_view text);
// The part before the first occurrence of the marker; the whole text when the marker is absent.
std::string text_before_marker(std::string_view marker, std::string_view text);
// The part after the first occurrence of the whole marker; empty when the marker is absent.
std::string text_after_marker(std::string_view marker, std::string_view text);
// The text from the second character of the first occurrence of the marker on (for a
// one-character marker the part after it); the whole text when the marker is absent.
std::string text_after(std::string_view marker, std::string_view text);
// True when every line of the list occurs somewhere in the text (true for an empty list).
bool text_contains_all_lines(std::string_view text, const TStringList& lines);

int32_t count_char(std::string_view text, char32_t c);
// Position (from 1) of the last occurrence; -1 when absent.
int32_t last_char_position(char32_t c, std::string_view text);

// "," when the examined line holds more commas than semicolons, else ";". The examined line is the
// trimmed line at `line_index`, or the one at `fallback_index` when that is out of range or empty.
std::string guess_list_separator(const TStringList& lines, int32_t line_index, int32_t fallback_index);
// Separator ";" turns every ";" into ","; separator "," every "," into ";"; others change nothing.
std::string swap_separator(std::string_view text, std::string_view separator);
// Clears the list and adds the trimmed pieces between separators; an empty piece between two
// separators is kept, a trailing separator adds nothing, an empty text adds nothing.
void split_text(std::string_view text, std::string_view separator, TStringList& lines);
// Clears the list. With a separator: the pieces of split_text as integers, 0 for a piece that is
// not one. Without: every run of digits is a number and every other character separates, except
// that a "-" directly before a digit and not directly after one makes the number negative
// ("12a34" gives 12, 34; "-5" gives -5; "3-4" gives 3, 4).
void parse_int_list(std::string_view text, std::string_view separator, t_liste_indice& values);

// Random names that must not be guessed (they name web folders): drawn from the kernel's random
// source without bias. Each character of random_alnum_text first picks one of the groups A-Z,
// a-z, 0-9 with equal chance, then a character of it. Raise Exception when no random bytes come.
std::string random_alnum_text(int32_t length);
std::string random_digit_text(int32_t length);
// A number of 64 random bits from the same source.
uint64_t random_uint64();

// 1 gives "A", 27 "AA", 703 "AAA"; 0 or less the empty text.
std::string column_number_to_letters(int32_t column);
// Read from the right with weights 1, 26, 676, ...; a..z in either case count 1..26, any other
// character -1. "AA" gives 27.
int32_t column_letters_to_number(std::string_view letters);

// "DD-MM-YYYY" from "YYYYMMDD" (year_first) or "DDMMYYYY"; a text of other than 8 digits is
// returned unchanged.
std::string reorder_date_text(std::string_view text, bool year_first);

// Accented Latin letters of Latin-1 and Latin Extended-A replaced by plain ones ("Æ" by "AE");
// every other character unchanged.
std::string strip_accents(std::string_view text);

// By Unicode category: Nd for digits; Lu, Ll, Lt, Lm, Lo for letters.
bool is_digit_char(char32_t c);
bool is_letter_char(char32_t c);

// The next line of a CR, LF or CR LF text, ending in its CR (the LF of a CR LF is consumed with
// it) or LF; the last line may lack an end; an empty text at the end of the data.
std::string read_text_line(TStream& stream);

// Breaks a path longer than 60 characters at "/" and "\" into lines of at most 60 characters
// where it can, joined by CR LF and three blanks.
std::string wrap_long_path(std::string_view text);

// "&", "<", ">" and '"' written as character references, so that the text stands for itself in
// HTML or XML element text and double-quoted attribute values; every other byte unchanged.
std::string html_escape(std::string_view text);
// The same, and "'" as "&#39;" too, for text that may also land in single-quoted values.
std::string html_escape_with_apostrophe(std::string_view text);

} // namespace tv
