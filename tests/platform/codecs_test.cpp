/*
 * Pins down the text conversions between UTF-8, Windows-1252 and UTF-16, the detection of byte
 * order marks, and the comparison, search and replacement that ignore case. Most tests run a table
 * of byte strings through a conversion and back, so the two directions check each other. Broken
 * input is expected to give a substitute and not an error: a question mark towards Windows-1252,
 * U+FFFD towards UTF-8, or the Windows-1252 reading in utf8_or_cp1252_to_utf8. Bytes are written
 * as escapes, so the results don't depend on the encoding of the source.
 */
#include "platform/codecs.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

std::string all_bytes() {
    std::string s;
    for (int b = 0; b < 256; ++b)
        s.push_back(static_cast<char>(b));
    return s;
}

TEST(Cp1252, EveryByteRoundTripsThroughUtf8) {
    // Holds the NUL byte as well, so the conversions have to go by length and not stop at a
    // terminator.
    std::string bytes = all_bytes();
    std::string utf8 = cp1252_to_utf8(bytes);
    EXPECT_EQ(utf8_to_cp1252(utf8), bytes);
    // Each byte on its own too, so that no byte depends on its neighbours.
    for (int b = 0; b < 256; ++b) {
        std::string one(1, static_cast<char>(b));
        EXPECT_EQ(utf8_to_cp1252(cp1252_to_utf8(one)), one) << "byte " << b;
    }
}

TEST(Cp1252, KnownCodePoints) {
    struct Case {
        uint8_t byte;
        char32_t cp;
        const char* utf8;
    };
    const Case cases[] = {
        {0x41, U'A', "A"},          {0x80, 0x20AC, "\xE2\x82\xAC"}, // euro sign
        {0x81, 0x0081, "\xC2\x81"}, // undefined bytes keep the C1 control of their number
        {0x8D, 0x008D, "\xC2\x8D"}, {0x8F, 0x008F, "\xC2\x8F"},     {0x90, 0x0090, "\xC2\x90"},
        {0x9D, 0x009D, "\xC2\x9D"}, {0x8A, 0x0160, "\xC5\xA0"}, // S with caron
        {0x9F, 0x0178, "\xC5\xB8"},                             // Y with diaeresis
        {0xA0, 0x00A0, "\xC2\xA0"}, {0xB0, 0x00B0, "\xC2\xB0"}, // degree sign
        {0xE9, 0x00E9, "\xC3\xA9"}, {0xFF, 0x00FF, "\xC3\xBF"},
    };
    for (const Case& c : cases) {
        // The cast makes the trace show a number; a uint8_t would print as a character.
        SCOPED_TRACE(int(c.byte));
        EXPECT_EQ(cp1252_to_unicode(c.byte), c.cp);
        EXPECT_EQ(cp1252_to_utf8(std::string(1, char(c.byte))), c.utf8);
        uint8_t back = 0;
        // The reverse direction reports success separately from the byte, because 0 is itself a
        // valid byte.
        EXPECT_TRUE(unicode_to_cp1252(c.cp, back));
        EXPECT_EQ(back, c.byte);
    }
}

TEST(Cp1252, TextWithoutAByteBecomesQuestionMarks) {
    // The literal is split because a hex escape takes every hex digit that follows: \x9E and b
    // together would be read as one escape.
    EXPECT_EQ(utf8_to_cp1252("a\xE2\x88\x9E"
                             "b"),
              "a?b");                                   // infinity sign
    EXPECT_EQ(utf8_to_cp1252("\xF0\x9F\x98\x80"), "?"); // outside the BMP
    EXPECT_EQ(utf8_to_cp1252("x\xFFy"), "x?y");         // malformed UTF-8
    EXPECT_EQ(utf8_to_cp1252("\xC3"), "?");             // cut sequence
    // Each byte of the overlong form gives its own mark, so it can't pass as a hidden NUL.
    EXPECT_EQ(utf8_to_cp1252("\xC0\x80"), "??");        // overlong NUL
    uint8_t b = 0;
    // Byte 0x80 is the euro sign, so U+0080 has nowhere to go, whereas U+0081 keeps byte 0x81
    // because the code page leaves that one undefined.
    EXPECT_FALSE(unicode_to_cp1252(0x0080, b)) << "C1 controls the code page defines otherwise have no byte";
}

TEST(Utf16, CodeUnitsAndLittleEndianBytes) {
    struct Case {
        const char* name;
        std::string utf8;
        std::string le;
    };
    // Strings with NUL bytes are built with an explicit length; from a plain literal they would
    // end at the first NUL. The pair for U+1F600 is D83D DE00, stored low byte first as 3D D8 00
    // DE.
    const Case cases[] = {
        {"empty", "", ""},
        {"ascii", "Ab", std::string("A\0b\0", 4)},
        {"latin", "\xC3\xA9", std::string("\xE9\0", 2)},
        {"euro", "\xE2\x82\xAC", "\xAC\x20"},
        {"surrogate pair", "\xF0\x9F\x98\x80", std::string("\x3D\xD8\x00\xDE", 4)},
        {"embedded nul", std::string("a\0b", 3), std::string("a\0\0\0b\0", 6)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(utf8_to_utf16le(c.utf8), c.le);
        EXPECT_EQ(utf16le_to_utf8(c.le), c.utf8);
        EXPECT_EQ(utf16_to_utf8(utf8_to_utf16(c.utf8)), c.utf8);
        std::string be = utf8_to_utf16be(c.utf8);
        ASSERT_EQ(be.size(), c.le.size());
        // Big-endian output must be the little-endian one with the two bytes of each unit
        // exchanged. The sizes were asserted equal first, so the indexing stays in range.
        for (size_t i = 0; i + 1 < be.size(); i += 2) {
            EXPECT_EQ(be[i], c.le[i + 1]);
            EXPECT_EQ(be[i + 1], c.le[i]);
        }
        EXPECT_EQ(utf16be_to_utf8(be), c.utf8);
    }
}

TEST(Utf16, BrokenInputBecomesReplacementCharacters) {
    const std::string fffd = "\xEF\xBF\xBD";
    EXPECT_EQ(utf16_to_utf8(u"\xD800"
                            u"a"),
              fffd + "a");                                     // lone high surrogate
    EXPECT_EQ(utf16_to_utf8(std::u16string(1, 0xDC00)), fffd); // lone low surrogate
    // Three bytes make one whole unit and a leftover byte, which becomes one replacement character
    // instead of being dropped.
    EXPECT_EQ(utf16le_to_utf8(std::string("a\0b", 3)), "a" + fffd);
}

TEST(Bom, DetectionAndMarks) {
    struct Case {
        const char* name;
        std::string bytes;
        TextEncoding encoding;
        size_t length;
    };
    const Case cases[] = {
        {"utf-8", "\xEF\xBB\xBFx", TextEncoding::UTF8, 3},
        {"utf-16le", std::string("\xFF\xFEx\0", 4), TextEncoding::UTF16LE, 2},
        {"utf-16be", std::string("\xFE\xFF\0x", 4), TextEncoding::UTF16BE, 2},
        {"none", "abc", TextEncoding::Ansi, 0},
        {"cut utf-8 mark", "\xEF\xBB", TextEncoding::Ansi, 0},
        {"empty", "", TextEncoding::Ansi, 0},
        {"ansi text starting with y-diaeresis", "\xFFz", TextEncoding::Ansi, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BomDetection d = detect_bom(c.bytes);
        EXPECT_EQ(d.encoding, c.encoding);
        EXPECT_EQ(d.bom_length, c.length);
        // The mark written for an encoding must be as long as the one detected; for Ansi that is
        // zero, which also covers the cut mark and the empty text.
        EXPECT_EQ(bom_bytes(c.encoding).size(), c.length);
    }
}

TEST(TextCodec, EncodeAndDecodeEachEncoding) {
    const std::string text = "Voile \xC3\xA9t\xC3\xA9 \xE2\x82\xAC"; // "Voile été €"
    for (TextEncoding e :
         {TextEncoding::Ansi, TextEncoding::UTF8, TextEncoding::UTF16LE, TextEncoding::UTF16BE}) {
        SCOPED_TRACE(int(e));
        // The text contains only characters that Windows-1252 has, otherwise the Ansi round trip
        // would lose some of them.
        EXPECT_EQ(decode_text(encode_text(text, e), e), text);
    }
    EXPECT_EQ(encode_text(text, TextEncoding::Ansi), "Voile \xE9t\xE9 \x80");
    // With UTF-8 stated outright, a stray byte becomes U+FFFD; it isn't read as Windows-1252 here.
    EXPECT_EQ(decode_text("a\xFF"
                          "b",
                          TextEncoding::UTF8),
              "a\xEF\xBF\xBD"
              "b");
}

TEST(TextCompare, CaseFoldingIsLocaleFree) {
    EXPECT_EQ(compare_text_ignore_case("Genoa", "gENOA"), 0);
    EXPECT_EQ(compare_text_ignore_case("\xC3\x89T\xC3\x89", "\xC3\xA9t\xC3\xA9"), 0); // ÉTÉ / été
    EXPECT_EQ(compare_text_ignore_case("\xC5\xA0", "\xC5\xA1"), 0);                   // Š / š
    // The capital lies outside Latin-1 (U+0178) and the small letter inside it (U+00FF), so a
    // fixed offset between cases can't serve this pair.
    EXPECT_EQ(compare_text_ignore_case("\xC5\xB8", "\xC3\xBF"), 0);                   // Ÿ / ÿ
    EXPECT_EQ(compare_text_ignore_case("\xD0\x96", "\xD0\xB6"), 0);                   // Ж / ж
    EXPECT_LT(compare_text_ignore_case("abc", "ABD"), 0);
    EXPECT_GT(compare_text_ignore_case("abcd", "ABC"), 0);
    // Without folding, the bytes decide: B is 0x42 and a is 0x61.
    EXPECT_LT(compare_text("B", "a"), 0);
    EXPECT_LT(compare_text("z", "\xC3\xA9"), 0) << "bytes above 0x7F sort after ASCII";
}

TEST(TextCompare, CapitalsAreTheInverseOfTheFolding) {
    // Every letter the folding lowers gets its capital back, and every capital folds to the
    // letter it came from, so upper-cased names match what the comparison matches.
    for (char32_t c = 0; c < 0x600; ++c) {
        SCOPED_TRACE(uint32_t(c));
        // Letters whose mapping would not lead back, such as several small forms sharing one
        // capital, have to be left unmapped for both checks to hold over this range.
        if (unicode_to_lower(c) != c) {
            EXPECT_EQ(unicode_to_upper(unicode_to_lower(c)), c);
        }
        if (unicode_to_upper(c) != c) {
            EXPECT_EQ(unicode_to_lower(unicode_to_upper(c)), c);
        }
    }
    EXPECT_EQ(text_to_upper("tiss\xC3\xA9 \xC3\xBF\xD0\xB6\xD1\x91"),
              "TISS\xC3\x89 \xC5\xB8\xD0\x96\xD0\x81");                               // tissé ÿжё
    // Text without a single-letter capital passes through unchanged, and so does the malformed
    // byte.
    EXPECT_EQ(text_to_upper("\xC3\x9F\xE5\xB8\x86\xFF"), "\xC3\x9F\xE5\xB8\x86\xFF"); // ß, 帆, a stray byte
}

TEST(TextCompare, SearchAndReplaceFoldCaseLikeTheComparison) {
    EXPECT_EQ(find_text_ignore_case("=[Width]*2", "[WIDTH]"), 1u);
    EXPECT_EQ(find_text_ignore_case("x\xC3\x89T\xC3\x89", "\xC3\xA9t"), 1u); // ÉT found by ét
    // The search starts at 1, past the first match, and the result 3 still counts from the
    // beginning of the text.
    EXPECT_EQ(find_text_ignore_case("[a][A]", "[a]", 1), 3u);
    EXPECT_EQ(find_text_ignore_case("abc", "abcd"), std::string_view::npos);
    // A start beyond the end means not found; it is no error.
    EXPECT_EQ(find_text_ignore_case("abc", "b", 4), std::string_view::npos);

    // [Wx] stays because the closing bracket is part of what is searched for.
    EXPECT_EQ(replace_text_ignore_case("[W]+[w]*[Wx]", "[w]", "[W2]"), "[W2]+[W2]*[Wx]");
    EXPECT_EQ(replace_text_ignore_case("aaa", "a", "aa"), "aaaaaa") << "what was put in is not searched";
    // An empty search text would match everywhere, so it replaces nothing.
    EXPECT_EQ(replace_text_ignore_case("abc", "", "x"), "abc");
    // A malformed byte is neither folded nor matched by a letter; positions stay the original's.
    EXPECT_EQ(replace_text_ignore_case("\xC3[\xD0\x96]", "[\xD0\xB6]", "[z]"), "\xC3[z]");
}

TEST(TextCodec, Utf8WithStrayBytesReadsThemAsWindows1252) {
    // C0 80 is read as two characters, C0 as À and 80 as the euro sign. In the last row the cut
    // sequence E2 82 likewise becomes â and a low quotation mark.
    const std::pair<const char*, const char*> cases[] = {
        {"plain \xC3\xA9t\xC3\xA9", "plain \xC3\xA9t\xC3\xA9"}, // valid UTF-8 stays
        {"\xE9t\xE9", "\xC3\xA9t\xC3\xA9"},                     // single bytes
        {"\xEF\xBF\xBD", "\xEF\xBF\xBD"},                       // a real replacement character
        {"\xC0\x80", "\xC3\x80\xE2\x82\xAC"},                   // an overlong form is two bytes
        {"\x81 \xE2\x82", "\xC2\x81 \xC3\xA2\xE2\x80\x9A"},     // undefined byte; a cut sequence
    };
    for (const auto& [bytes, expected] : cases) {
        const std::string text = utf8_or_cp1252_to_utf8(bytes);
        EXPECT_EQ(text, expected) << bytes;
        // The result is valid UTF-8, so a second pass must leave it alone; otherwise repeated
        // loading would garble accents.
        EXPECT_EQ(utf8_or_cp1252_to_utf8(text), text) << "read again unchanged: " << bytes;
    }
}

} // namespace
} // namespace tv
