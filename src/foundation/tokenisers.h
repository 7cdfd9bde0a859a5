// Tokenisers of the line-oriented texts of the program (keyword=value, keyword=(v, v, v),
// name(arguments)). Each call takes one token off the front of the line held in the caller's
// variable and leaves the rest in it, so a reader calls them one after the other on one line.
// Each comes in two forms: on a view of the line, which shrinks from the front (the readers of
// long texts work on views of their lines and copy nothing), and on a string holding the line.
//
// A blank is the space character only; a tab is a separator.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tv {

// Drops blanks and any run of leading separators (tab, LF, '#', '(', ')', ',', ':', '[', '{'),
// then takes the text up to the first ';', ',', ')', tab, space, CR or LF. The line keeps what
// follows, starting with the character that ended the token.
std::string next_token(std::string& line);
std::string_view next_token(std::string_view& line);

// As next_token with one leading separator dropped (';' too when `leading_semicolon`); the token
// ends at ';', ',', ')', tab, CR, LF, and also at a space when `blank_ends`, at '(' when
// `bracket_ends`.
void next_token_ex(std::string& line, bool blank_ends, bool bracket_ends, bool leading_semicolon,
                   std::string& token);
std::string_view next_token_ex(std::string_view& line, bool blank_ends, bool bracket_ends,
                               bool leading_semicolon);

// One argument of an expression list: a comma always ends it; brackets only decide where a
// closing ')' belongs. A ';' followed by two hexadecimal digits (an escape of free text) does not
// end it.
std::string next_expression_token(std::string& line);
std::string_view next_expression_token(std::string_view& line);

// Free text as one value of a list that next_expression_token cuts: ',', ';', tab, CR, LF, a
// first character the tokeniser would drop (a blank, '#', '(', '/', ':', '[', '{') and the
// parentheses it would not pair up are each written as ';' and
// the character's byte in two hexadecimal digits; any other text is written as it stands.
std::string escape_list_text(std::string_view text);
// The escapes of a value undone.
std::string unescape_list_text(std::string_view token);
// next_expression_token with its escapes undone: free text written by escape_list_text.
std::string read_list_text(std::string_view& line);
std::string read_list_text(std::string& line);

// The text before the first '(' after leading blanks; the line keeps the '(' and what follows
// (empty when there is no '(').
std::string next_word_before_bracket(std::string& line);

// Cuts the line so that it starts at its first '('; false and the line unchanged when it has none.
bool skip_to_open_bracket(std::string& line);
bool skip_to_open_bracket(std::string_view& line);

// Readers of keyword=value lines. "Drop through '='" removes everything up to and including the
// first '=' when the line holds one.

// 0 when the token is not a number.
double read_line_real(std::string& line);
// A number no float holds is refused like one that does not parse: the default, and
// refused_float_count() goes up by one.
float read_line_float(std::string& line, bool skip, float default_value);
float read_line_float(std::string_view& line, bool skip, float default_value);
// The same number before it is rounded to a float, for a value the reader converts first (an
// angle in degrees kept in radians): rounded once after the conversion, a value written from a
// float reads back as that float.
double read_line_float_unrounded(std::string& line, bool skip, double default_value);
double read_line_float_unrounded(std::string_view& line, bool skip, double default_value);
// How many numbers read_line_float has refused on this thread so far: a reader compares the
// count before and after a line to say which lines lost a number.
int64_t refused_float_count();
double read_line_double(std::string& line, double default_value);
// "1" is true, any other non-empty token false, an empty token the default.
bool read_line_bool(std::string& line, bool default_value, bool skip);
bool read_line_bool(std::string_view& line, bool default_value, bool skip);
// Signed 32-bit decimal integer, else the default.
int32_t read_line_int(std::string& line, int32_t default_value);
int32_t read_line_int_opt(std::string& line, bool trim, int32_t default_value, bool skip);
int32_t read_line_int_opt(std::string_view& line, bool trim, int32_t default_value, bool skip);
std::string read_line_token(std::string& line, bool blank_ends, bool upper_case, bool skip);
std::string read_line_token(std::string_view& line, bool blank_ends, bool upper_case, bool skip);
// The line becomes the text after the first '=' (unchanged when none); the result is that text
// with blanks trimmed, upper-cased when asked.
std::string read_line_rest(std::string& line, bool upper_case);
std::string read_line_rest(std::string_view& line, bool upper_case);

int32_t count_open_parentheses(std::string_view text);
bool char_in_text(char c, std::string_view text);
// False for an empty text.
bool ends_with_char(char c, std::string_view text);
// A blank for an empty or all-blank text.
char first_non_blank_char(std::string_view text);
char last_non_blank_char(std::string_view text);
// 1-based; 1 for an empty or all-blank text.
int32_t first_non_blank_position(std::string_view text);

} // namespace tv
