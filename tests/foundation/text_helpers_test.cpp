/*
 * Checks text helpers against literal inputs: cutting at a marker, splitting into lines or
 * numbers, column letters, accents, long paths and reading lines from a stream. The split and
 * number tests reuse one list for all rows, so anything an earlier row left behind would show in
 * the next. Two small converters turn a list or a stream into a vector, which lets one comparison
 * cover count, order and content.
 */
#include "foundation/text_helpers.h"

#include "foundation/listes.h"
#include "platform/stream.h"
#include "platform/string_list.h"
#include "support/string_lists.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace tv {
namespace {

using test::lines_of;

std::vector<int32_t> values_of(const t_liste_indice& list) {
    std::vector<int32_t> out;
    for (int32_t i = 0; i < list.GetCount(); ++i)
        out.push_back(list.Items(i));
    return out;
}

TEST(TextHelpers, CuttingAtAMarker) {
    // When the marker is missing the pairs differ: text_before gives nothing and
    // text_before_marker the whole text, while further down text_after gives the whole text and
    // text_after_marker nothing.
    EXPECT_EQ(text_before(":", "abc"), "");
    EXPECT_EQ(text_before_marker(":", "abc"), "abc");
    EXPECT_EQ(text_before(":", "ab:c:d"), "ab");
    EXPECT_EQ(text_after_marker("::", "a::b"), "b");
    // text_after goes on one character past the start of the marker whatever its length, so the
    // second colon stays; text_after_marker skips all of it.
    EXPECT_EQ(text_after("::", "a::b"), ":b");
    EXPECT_EQ(text_after(":", "a:b"), "b");
    EXPECT_EQ(text_after_marker(":", "abc"), "");
    EXPECT_EQ(text_after(":", "abc"), "abc");
    // A marker of several bytes still moves on by one character.
    EXPECT_EQ(text_after("\u00e9x", "a\u00e9xb"), "xb");

    TStringList lines;
    EXPECT_TRUE(text_contains_all_lines("anything", lines));
    lines.Add("bc");
    lines.Add("e");
    EXPECT_TRUE(text_contains_all_lines("abcde", lines));
    EXPECT_FALSE(text_contains_all_lines("abcd", lines));
}

TEST(TextHelpers, CharactersCountInCodePoints) {
    EXPECT_EQ(count_char("a\u00e9b\u00e9", U'\u00e9'), 2);
    // Positions start at 1 and count characters, not bytes: the two accented letters take four
    // bytes in UTF-8, yet b stands at 3. A missing character gives -1.
    EXPECT_EQ(last_char_position(U'b', "\u00e9\u00e9b"), 3);
    EXPECT_EQ(last_char_position(U'b', "abcb"), 4);
    EXPECT_EQ(last_char_position(U'x', "abc"), -1);
    EXPECT_EQ(last_char_position(U'x', ""), -1);
}

TEST(TextHelpers, GuessListSeparator) {
    TStringList lines;
    // The second argument picks the line to look at and the third a fallback line; with an empty
    // list neither exists and the answer is the semicolon.
    EXPECT_EQ(guess_list_separator(lines, 0, 0), ";");
    lines.Add("a,b;c,d");
    lines.Add("  ");
    lines.Add("a;b");
    EXPECT_EQ(guess_list_separator(lines, 0, 2), ",");
    EXPECT_EQ(guess_list_separator(lines, 2, 0), ";");
    EXPECT_EQ(guess_list_separator(lines, 1, 0), ","); // blank line: the fallback decides
    EXPECT_EQ(guess_list_separator(lines, 9, 0), ",");
    lines.Add("a,b,c;d");
    EXPECT_EQ(guess_list_separator(lines, 3, 0), ",");
    lines.Add("a,b;c;d,");
    EXPECT_EQ(guess_list_separator(lines, 4, 0), ";"); // a tie gives ";"

    EXPECT_EQ(swap_separator("a;b,c", ";"), "a,b,c");
    EXPECT_EQ(swap_separator("a;b,c", ","), "a;b;c");
    EXPECT_EQ(swap_separator("a;b,c", "\t"), "a;b,c");
}

TEST(TextHelpers, SplitText) {
    struct Case {
        std::string text;
        std::string separator;
        std::vector<std::string> lines;
    };
    // A trailing separator adds no empty last line, but two in a row give an empty one between
    // them. Pieces are trimmed only when the text was actually cut.
    const Case cases[] = {
        {"a;;b", ";", {"a", "", "b"}},
        {"a;", ";", {"a"}},
        {"", ";", {}},
        {" a ; b ;c ", ";", {"a", "b", "c"}},
        // A text without separator is added as it is.
        {" a ", ";", {" a "}},
        {"a::b", "::", {"a", "b"}},
        {"a;b", "", {"a;b"}},
    };
    TStringList lines;
    lines.Add("stale");
    for (const Case& c : cases) {
        SCOPED_TRACE("text: " + c.text);
        split_text(c.text, c.separator, lines);
        EXPECT_EQ(lines_of(lines), c.lines);
    }
}

TEST(TextHelpers, ParseIntList) {
    struct Case {
        std::string text;
        std::string separator;
        std::vector<int32_t> values;
    };
    // With a separator each piece keeps its place, and one that is empty or no number counts as 0.
    // Without one a minus is a sign only when a digit follows directly and none stands directly
    // before it: 3-4 gives 3 and 4, 3--4 gives 3 and -4.
    const Case cases[] = {
        {"3, x, 5", ",", {3, 0, 5}},
        {"1;-2;;4", ";", {1, -2, 0, 4}},
        {"12a34", "", {12, 34}},
        {"-5", "", {-5}},
        {"3-4", "", {3, 4}},
        {"3--4", "", {3, -4}},
        {"a-5 b", "", {-5}},
        {"1 2  3", "", {1, 2, 3}},
        {"1\u00e92", "", {1, 2}},
        {"- 5", "", {5}},
        {"99999999999 7", "", {7}}, // a number too large for 32 bits is skipped
        {"", "", {}},
    };
    t_liste_indice values;
    values.Add(42);
    for (const Case& c : cases) {
        SCOPED_TRACE("text: " + c.text);
        parse_int_list(c.text, c.separator, values);
        EXPECT_EQ(values_of(values), c.values);
    }
}

TEST(TextHelpers, RandomNamesAreAlphanumericAndDistinct) {
    std::set<std::string> seen;
    std::set<int> groups;
    // There are about 3.2e21 names of 12 characters out of 62, so an even draw would repeat one
    // among 10000 with a chance near 1.5e-14.
    for (int i = 0; i < 10000; ++i) {
        const std::string name = random_alnum_text(12);
        ASSERT_EQ(name.size(), 12u);
        for (char c : name) {
            ASSERT_TRUE((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) << name;
            groups.insert(c <= '9' ? 0 : c <= 'Z' ? 1 : 2);
        }
        seen.insert(name);
    }
    EXPECT_EQ(seen.size(), 10000u);
    EXPECT_EQ(groups.size(), 3u);

    const std::string digits = random_digit_text(1000);
    ASSERT_EQ(digits.size(), 1000u);
    EXPECT_EQ(digits.find_first_not_of("0123456789"), std::string::npos);
    EXPECT_EQ(random_alnum_text(0), "");
}

TEST(TextHelpers, ColumnLetters) {
    // The letters count in base 26 without a zero: AA is 1 * 26 + 1 = 27 and ZZ is 26 * 26 + 26 =
    // 702, so 703 needs a third letter.
    const std::pair<int32_t, const char*> cases[] = {{1, "A"},   {26, "Z"},   {27, "AA"},
                                                     {28, "AB"}, {702, "ZZ"}, {703, "AAA"}};
    for (const auto& [number, letters] : cases) {
        EXPECT_EQ(column_number_to_letters(number), letters);
        EXPECT_EQ(column_letters_to_number(letters), number);
    }
    EXPECT_EQ(column_number_to_letters(0), "");
    EXPECT_EQ(column_number_to_letters(-3), "");
    // Small letters count like capitals, 1 * 26 + 2 = 28; the digit in the next text adds -1,
    // giving 25.
    EXPECT_EQ(column_letters_to_number("ab"), 28);
    EXPECT_EQ(column_letters_to_number("A1"), 26 - 1);
    EXPECT_EQ(column_letters_to_number(""), 0);
}

TEST(TextHelpers, ReorderDateText) {
    EXPECT_EQ(reorder_date_text("20240506", true), "06-05-2024");
    EXPECT_EQ(reorder_date_text("06052024", false), "06-05-2024");
    EXPECT_EQ(reorder_date_text("2024056", true), "2024056");
    // This text is eight characters long too, so the digits matter and not just the length.
    EXPECT_EQ(reorder_date_text("2024-5-6", true), "2024-5-6");
}

TEST(TextHelpers, StripAccents) {
    EXPECT_EQ(strip_accents("\u00c6t\u00e9\u0153"), "AEteoe");
    EXPECT_EQ(strip_accents("\u00c0\u00c5\u00c7\u00d0\u00d1\u00d8\u00dd\u0178\u0160\u017d"), "AACDNOYYSZ");
    EXPECT_EQ(strip_accents("\u00e0\u00e6\u00f0\u00f8\u00fd\u00ff\u0152\u0161\u017e"), "aaedoyyOEsz");
    // Letters without a plain form stay as they are.
    EXPECT_EQ(strip_accents("\u00d7\u00de\u00df\u00f7\u00fe \u0107"),
              "\u00d7\u00de\u00df\u00f7\u00fe \u0107");
}

TEST(TextHelpers, CharacterClassesFollowUnicode) {
    EXPECT_TRUE(is_digit_char(U'7'));
    EXPECT_TRUE(is_digit_char(U'\u0663'));  // Arabic-Indic three
    EXPECT_FALSE(is_digit_char(U'\u00b2')); // superscript two is no decimal digit
    EXPECT_FALSE(is_digit_char(U'a'));
    for (char32_t c : {U'a', U'Z', U'\u00e9', U'\u01c5', U'\u02b0', U'\u4e2d'})
        EXPECT_TRUE(is_letter_char(c)) << static_cast<uint32_t>(c);
    for (char32_t c : {U'1', U' ', U'_', U'\u00d7'})
        EXPECT_FALSE(is_letter_char(c)) << static_cast<uint32_t>(c);
}

// An empty result marks the end of the stream. That is unambiguous because a blank line still
// comes back with its line-end character.
std::vector<std::string> all_lines(TStream& stream) {
    std::vector<std::string> out;
    for (;;) {
        std::string line = read_text_line(stream);
        if (line.empty())
            return out;
        out.push_back(line);
    }
}

TEST(TextHelpers, ReadTextLineKeepsShortAndEmptyLines) {
    struct Case {
        std::string data;
        std::vector<std::string> lines;
    };
    // A line keeps one line-end character. For a carriage return followed by a line feed that is
    // the carriage return, and the line feed is swallowed; in the opposite order they end two
    // lines.
    const Case cases[] = {
        {"a\r\nbb\r\n\r\nc", {"a\r", "bb\r", "\r", "c"}},
        {"a\nbb\n\nc\n", {"a\n", "bb\n", "\n", "c\n"}},
        {"a\rbb\r\rc", {"a\r", "bb\r", "\r", "c"}},
        {"x", {"x"}},
        {"\r\n\n", {"\r", "\n"}},
        {"\n\r\r\n", {"\n", "\r", "\r"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        TMemoryStream stream;
        stream.Write(c.data.data(), static_cast<int64_t>(c.data.size()));
        // Writing leaves the position at the end, where there would be nothing to read.
        stream.SetPosition(0);
        EXPECT_EQ(all_lines(stream), c.lines);
    }
}

TEST(TextHelpers, ReadTextLineFromAFile) {
    test::TempDir temp;
    const std::string path = temp.file("lines.txt");
    {
        TFileStream out(path, fmCreate);
        out.Write("1\r\n\r\n22\n3", 9);
    }
    TFileStream in(path, fmOpenRead);
    EXPECT_EQ(all_lines(in), (std::vector<std::string>{"1\r", "\r", "22\n", "3"}));
    EXPECT_EQ(read_text_line(in), "");
}

TEST(TextHelpers, WrapLongPath) {
    const std::string short_path = "/home/user/projects/sails/mainsail-2024/design.xvk"; // 50 characters
    EXPECT_EQ(wrap_long_path(short_path), short_path);

    const std::string dir(40, 'd');
    const std::string file(30, 'f');
    // The whole is 72 characters, over the limit of 60, and is cut before the separator, which
    // starts the indented next line.
    EXPECT_EQ(wrap_long_path("/" + dir + "/" + file), "/" + dir + "\r\n   /" + file);
    EXPECT_EQ(wrap_long_path("C:\\" + dir + "\\" + file), "C:\\" + dir + "\r\n   \\" + file);
    // Short pieces are gathered onto one line as long as it stays within 60 characters.
    const std::string a(20, 'a'), b(20, 'b'), c(20, 'c');
    // The first two pieces take 42 characters and a third would make 63, so the cut comes there;
    // the rest, 21 + 31 characters after the indent, fits.
    EXPECT_EQ(wrap_long_path("/" + a + "/" + b + "/" + c + "/" + file),
              "/" + a + "/" + b + "\r\n   /" + c + "/" + file);
    // Without a separator nothing can be cut.
    const std::string flat(80, 'x');
    EXPECT_EQ(wrap_long_path(flat), flat);
}

TEST(TextHelpers, HtmlEscape) {
    EXPECT_EQ(html_escape(R"(a<b> & "c")"), "a&lt;b&gt; &amp; &quot;c&quot;");
    EXPECT_EQ(html_escape("plain é"), "plain é");
    EXPECT_EQ(html_escape("x'y"), "x'y");
    EXPECT_EQ(html_escape_with_apostrophe(R"(x'y<"&)"), "x&#39;y&lt;&quot;&amp;");
}

} // namespace
} // namespace tv
