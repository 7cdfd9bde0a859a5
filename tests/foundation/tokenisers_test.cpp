/*
 * Tests readers that take values off the front of a line. The line is passed by reference and
 * keeps the unread rest, so many checks look at both the value and what is left. A terminator
 * stays in the line and the next call drops it as a leading separator, which is how repeated calls
 * walk a list. The writer for free text is tested against these readers, since what it has to
 * escape depends on what they would cut or drop.
 */
#include "foundation/tokenisers.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace tv {
namespace {

TEST(NextToken, WalksAValueList) {
    std::string line = "  (1.5, 2, 3)";
    EXPECT_EQ(next_token(line), "1.5");
    EXPECT_EQ(line, ", 2, 3)");
    EXPECT_EQ(next_token(line), "2");
    EXPECT_EQ(next_token(line), "3");
    EXPECT_EQ(line, ")");
    // This call finds no value but still uses up the bracket, so an empty token alone does not
    // show that the line was already empty.
    EXPECT_EQ(next_token(line), "");
    EXPECT_EQ(line, "");
    EXPECT_EQ(next_token(line), "");
}

TEST(NextToken, TerminatorsAndSeparatorsTable) {
    struct Case {
        const char* line;
        const char* token;
        const char* rest;
    };
    const Case cases[] = {
        {"abc;def", "abc", ";def"},
        // ';' is a terminator, never a leading separator: the token is empty and nothing moves.
        {";abc", "", ";abc"},
        {"\t#[{:(x y", "x", " y"},
        {"a\tb", "a", "\tb"},
        {"a\r\n", "a", "\r\n"},
        {"\n\nkey", "key", ""},
        // Blanks between separators are not dropped in the separator run, only around it.
        {", ( z)", "(", " z)"},
        {"  word", "word", ""},
        {"x=1", "x=1", ""},
    };
    for (const auto& c : cases) {
        std::string line = c.line;
        EXPECT_EQ(next_token(line), c.token) << c.line;
        EXPECT_EQ(line, c.rest) << c.line;
    }

    // A zero byte is text like any other, as in next_token_ex: the token runs on past it.
    std::string zero("a\0b;c", 5);
    EXPECT_EQ(next_token(zero), std::string("a\0b", 3));
    EXPECT_EQ(zero, ";c");
}

TEST(NextTokenEx, FlagsChooseTheTerminators) {
    struct Case {
        const char* line;
        bool blank_ends;
        bool bracket_ends;
        bool leading_semicolon;
        const char* token;
        const char* rest;
    };
    // A closing bracket ends the token even with bracket_ends off; the flag matters for the
    // opening one. Without leading_semicolon a line that starts with ';' does not move, so
    // repeating the call makes no progress.
    const Case cases[] = {
        {"ab cd", true, false, false, "ab", " cd"},
        {"ab cd", false, false, false, "ab cd", ""},
        {"Cable(1,2)", false, true, false, "Cable", "(1,2)"},
        {"Cable(1,2)", false, false, false, "Cable(1", ",2)"},
        {";x;y", false, false, true, "x", ";y"},
        {";x;y", false, false, false, "", ";x;y"},
        // Only one leading separator goes.
        {"((a)", false, false, false, "(a", ")"},
        {" , b\r\n", false, false, false, "b", "\r\n"},
        {"", true, true, true, "", ""},
    };
    for (const auto& c : cases) {
        std::string line = c.line;
        std::string token = "stale";
        next_token_ex(line, c.blank_ends, c.bracket_ends, c.leading_semicolon, token);
        EXPECT_EQ(token, c.token) << c.line;
        EXPECT_EQ(line, c.rest) << c.line;
    }
}

TEST(NextExpressionToken, BracketsAndCommas) {
    struct Case {
        const char* line;
        const char* token;
        const char* rest;
    };
    // One leading bracket is dropped, then brackets opened inside are counted: the one that closes
    // f(a) belongs to the token, and the next, which has no partner left, ends it.
    const Case cases[] = {
        {"(f(a)+2), 3", "f(a)+2", "), 3"},
        {"\tx+1, y", "x+1", ", y"},
        // A comma ends the argument even inside brackets.
        {"(max(a, b))", "max(a", ", b))"},
        {"/ 2*(3+4);rest", "2*(3+4)", ";rest"},
        {"a\tb", "a", "\tb"},
        {"", "", ""},
        // An escape of free text is part of the argument; any other ';' ends it.
        {"a;2Cb;3B, c", "a;2Cb;3B", ", c"},
        {"a;2x, c", "a", ";2x, c"},
    };
    for (const auto& c : cases) {
        std::string line = c.line;
        EXPECT_EQ(next_expression_token(line), c.token) << c.line;
        EXPECT_EQ(line, c.rest) << c.line;
    }
}

TEST(ListText, EscapesWhatWouldCutTheValueOnly) {
    struct Case {
        const char* text;
        const char* written;
    };
    // An escape is ';' and the character's code in two hex digits. Commas, semicolons, tabs and
    // line ends are escaped anywhere, a blank or a separator such as '#' only in first place, a
    // bracket when it has no partner. In "(a)b" the first bracket would be dropped as a separator,
    // so it is escaped; its partner then stands alone and is escaped too.
    const Case cases[] = {
        // Texts that always read back are written as they stand.
        {"Client (France)", "Client (France)"},
        {"C:\\jobs\\", "C:\\jobs\\"},
        {"a b #1 /x", "a b #1 /x"},
        {"", ""},
        {"Smith, Jones; UK", "Smith;2C Jones;3B UK"},
        {"tab\there", "tab;09here"},
        {"two\r\nlines", "two;0D;0Alines"},
        {" lead", ";20lead"},
        {"a)b(c", "a;29b;28c"},
        {"(a)b)", ";28a;29b;29"},
        {"f((x)", "f;28(x)"},
        {"a;2Cb", "a;3B2Cb"},
        {"#1", ";231"},
        {"/x:", ";2Fx:"},
        {"(a)b", ";28a;29b"},
        {"{[:", ";7B[:"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(escape_list_text(c.text), c.written) << c.text;

    // Any text comes back as written from any place in a list, whatever stands around it.
    std::vector<std::string> texts;
    for (const auto& c : cases)
        texts.emplace_back(c.text);
    texts.emplace_back("\xe9t\xe9;)(,\t");
    std::string line = "notes=(";
    for (size_t i = 0; i < texts.size(); ++i)
        line += (i > 0 ? ", " : "") + escape_list_text(texts[i]);
    line += ")";
    std::string_view view = line;
    ASSERT_TRUE(skip_to_open_bracket(view));
    for (const std::string& text : texts)
        EXPECT_EQ(read_list_text(view), text);
    // Had a value been read short or long, the ones after it would not match, or more than the
    // bracket would be left.
    EXPECT_EQ(view, ")");

    // A group read from inside its brackets loses the bracket before its first value (an empty
    // first value cannot be told from the separator after it).
    for (const std::string& text : texts) {
        if (text.empty())
            continue;
        std::string_view group_view;
        const std::string group = escape_list_text(text) + ",1";
        group_view = group;
        EXPECT_EQ(unescape_list_text(next_expression_token(group_view)), text);
    }
    // Small hex digits are accepted too, and a ';' without two hex digits after it stays as it is.
    EXPECT_EQ(unescape_list_text("a;2cb;zz;4"), "a,b;zz;4");
}

TEST(Brackets, WordBeforeBracketAndSkip) {
    std::string line = "  Cable(1,2)";
    EXPECT_EQ(next_word_before_bracket(line), "Cable");
    EXPECT_EQ(line, "(1,2)");
    line = "  NoBracket";
    // Without a bracket the word takes the rest and empties the line; skip_to_open_bracket leaves
    // such a line untouched and returns false.
    EXPECT_EQ(next_word_before_bracket(line), "NoBracket");
    EXPECT_EQ(line, "");

    line = "Mast name (a, b)";
    EXPECT_TRUE(skip_to_open_bracket(line));
    EXPECT_EQ(line, "(a, b)");
    line = "plain";
    EXPECT_FALSE(skip_to_open_bracket(line));
    EXPECT_EQ(line, "plain");
}

TEST(LineReaders, NumbersTable) {
    std::string line = "radius=12.5;x";
    EXPECT_FLOAT_EQ(read_line_float(line, true, -1), 12.5f);
    EXPECT_EQ(line, ";x");
    line = "radius=abc";
    EXPECT_FLOAT_EQ(read_line_float(line, true, -1), -1);
    // Without the skip flag the '=' stays part of the token.
    line = "radius=1";
    EXPECT_FLOAT_EQ(read_line_float(line, false, -1), -1);
    line = "(0.25, 1)";
    EXPECT_FLOAT_EQ(read_line_float(line, false, -1), 0.25f);

    line = "len= 1.5e3 ";
    EXPECT_DOUBLE_EQ(read_line_double(line, -1), 1500);
    line = "len=nan";
    // The text nan gives the default, although strtod would accept it.
    EXPECT_DOUBLE_EQ(read_line_double(line, -1), -1);
    line = "len=-2.5,";
    // read_line_real takes no default, so text that is no number gives 0, the same as a written 0.
    EXPECT_DOUBLE_EQ(read_line_real(line), -2.5);
    EXPECT_EQ(line, ",");
    line = "len=1,5";
    EXPECT_DOUBLE_EQ(read_line_real(line), 1);
    line = "len=x";
    EXPECT_DOUBLE_EQ(read_line_real(line), 0);

    struct IntCase {
        const char* line;
        int32_t expected;
    };
    // A number with a fraction is refused whole, not cut to 7; a line without '=' is read from its
    // start.
    const IntCase ints[] = {
        {"count=7", 7}, {"count=-12)", -12}, {"count=7.5", 99}, {"count=", 99}, {"count=$10", 99}, {"42", 42},
    };
    for (const auto& c : ints) {
        std::string l = c.line;
        EXPECT_EQ(read_line_int(l, 99), c.expected) << c.line;
    }

    line = "n =  8  ";
    EXPECT_EQ(read_line_int_opt(line, true, 99, true), 8);
    line = "n=5";
    EXPECT_EQ(read_line_int_opt(line, false, 99, false), 99);
    line = "(5, 6)";
    EXPECT_EQ(read_line_int_opt(line, true, 99, true), 5);
    EXPECT_EQ(line, ", 6)");
}

TEST(LineReaders, BooleansTokensAndRest) {
    // An empty value gives the default, true here, whereas the text yes is false and does not fall
    // back to it.
    const std::pair<const char*, bool> bools[] = {
        {"flag=", true}, {"flag=0", false}, {"flag=yes", false}, {"flag=1", true}, {"flag=(1)", true},
    };
    for (const auto& [text, expected] : bools) {
        std::string line = text;
        EXPECT_EQ(read_line_bool(line, true, true), expected) << text;
    }

    std::string line = "name=Main sail;";
    // This call runs over the blank up to the ';' and turns the token to capitals; the next stops
    // at the blank and keeps the case.
    EXPECT_EQ(read_line_token(line, false, true, true), "MAIN SAIL");
    EXPECT_EQ(line, ";");
    line = "name=Main sail";
    EXPECT_EQ(read_line_token(line, true, false, true), "Main");
    EXPECT_EQ(line, " sail");

    line = "name= Hello World ";
    EXPECT_EQ(read_line_rest(line, true), "HELLO WORLD");
    // The line loses only the name and the '='; trimming and capitals apply to the result alone.
    EXPECT_EQ(line, " Hello World ");
    line = "a=b=c";
    EXPECT_EQ(read_line_rest(line, false), "b=c");
    line = " no equals ";
    EXPECT_EQ(read_line_rest(line, false), "no equals");
    EXPECT_EQ(line, " no equals ");
}

TEST(CharacterTests, Table) {
    EXPECT_EQ(count_open_parentheses("f(g(x), (y))"), 3);
    EXPECT_EQ(count_open_parentheses(""), 0);
    EXPECT_TRUE(char_in_text('=', "a=b"));
    EXPECT_FALSE(char_in_text('=', "ab"));
    EXPECT_TRUE(ends_with_char(')', "f(x)"));
    EXPECT_FALSE(ends_with_char(')', "f(x) "));
    // An empty text has no last character, so the zero that ends a C string must not match.
    EXPECT_FALSE(ends_with_char('\0', ""));
    EXPECT_FALSE(ends_with_char('a', ""));
    // The tab is no blank here and counts as a character. A space is also the answer when there is
    // nothing else.
    EXPECT_EQ(first_non_blank_char("  \tx"), '\t');
    EXPECT_EQ(first_non_blank_char("   "), ' ');
    EXPECT_EQ(last_non_blank_char("ab  "), 'b');
    EXPECT_EQ(last_non_blank_char(""), ' ');
    EXPECT_EQ(first_non_blank_position("   k"), 4);
    // 1 is also the answer for a text without such a character, so it does not prove that one is
    // there.
    EXPECT_EQ(first_non_blank_position("  "), 1);
    EXPECT_EQ(first_non_blank_position(""), 1);
}

} // namespace
} // namespace tv
