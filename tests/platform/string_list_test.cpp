/*
 * Checks how TStringList turns bytes into lines and lines back into bytes, and how it handles
 * delimited text, name and value pairs, sorting, duplicates and bad indexes. In memory the lines
 * are UTF-8 whatever the source was: loading picks the encoding from the mark at the front of the
 * bytes, and the list keeps that encoding for the next save. Table-driven tests build a list for
 * each case, load or set it, and compare the lines as a vector or the saved bytes one for one. The
 * file tests do the same through a temporary folder and read the result back raw, so the list's
 * own loading cannot hide a wrong byte.
 */
#include "platform/exceptions.h"
#include "platform/stream.h"
#include "platform/string_list.h"
#include "support/string_lists.h"
#include "support/temp_dir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

namespace tv {
namespace {

using test::lines_of;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Adds the items in the order given to a list with default settings, so an item's position in the
// braces is its index in the list.
TStringList list_of(std::initializer_list<const char*> items) {
    TStringList list;
    for (const char* s : items)
        list.Add(s);
    return list;
}

// A break ends a line rather than separating two, so "a" and "a\r\n" give the same single line,
// while "\r\n\r\nx" gives two empty lines before the x. CR followed by LF counts once; LF followed
// by CR counts twice, which puts an empty line between a and b.
TEST(StringListText, SplitsAtEveryKindOfLineEnd) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"empty", "", {}},
        {"one line, no break", "a", {"a"}},
        {"final CR LF adds no line", "a\r\n", {"a"}},
        {"CR LF", "a\r\nb\r\n", {"a", "b"}},
        {"LF", "a\nb\n", {"a", "b"}},
        {"CR", "a\rb\r", {"a", "b"}},
        {"mixed", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"blank lines kept", "\r\n\r\nx\r\n\r\n", {"", "", "x", ""}},
        {"LF CR is two breaks", "a\n\rb", {"a", "", "b"}},
        {"blanks kept", "  a b \t\r\n", {"  a b \t"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TStringList list;
        // A line already present shows that SetText replaces the content: appending would leave
        // "old" in front in each case.
        list.Add("old");
        list.SetText(c.text);
        EXPECT_EQ(lines_of(list), c.lines);
    }
}

// The lines handed over as TStringList reads them, the bytes walked eight at a time: a line end
// or a Windows-1252 byte anywhere in a word of eight, and a walk stopped by the reader.
TEST(StringListText, EachLineOfTheBytesInOnePass) {
    // Ten leads move the special bytes through the eight offsets of a word and on into the next
    // one. The CR stands at offset lead and the first \xE9 at 2 * lead + 2: with lead 3 those are
    // offsets 3 and 8, the second being the first byte of the next word.
    for (size_t lead = 0; lead < 10; ++lead) {
        SCOPED_TRACE(testing::Message() << "lead " << lead);
        const std::string a(lead, 'a');
        const std::string bytes = a + "\r" + a + "x\xE9y" + a + "\r\n\n" + a + "ab\xE9\x80" + a + "\n" + a;
        std::vector<std::string> lines;
        ForEachTextLine(bytes, [&](std::string_view line) {
            lines.emplace_back(line);
            return true;
        });
        TStringList list;
        list.LoadFromBytes(bytes);
        EXPECT_EQ(lines, lines_of(list));
        // The Windows-1252 byte E9 becomes the two bytes C3 A9, and 80, the euro sign, becomes the
        // three bytes E2 82 AC. The empty string in the middle comes from the LF that follows the
        // CR LF.
        std::vector<std::string> expected{a, a + "x\xC3\xA9y" + a, "", a + "ab\xC3\xA9\xE2\x82\xAC" + a};
        // A final line end makes no empty last line.
        if (!a.empty())
            expected.push_back(a);
        EXPECT_EQ(lines, expected);
    }
    std::vector<std::string> first;
    // Returning false stops the walk after the line just handed over. The second call makes the
    // size 2, so "two" is still collected and "three" is not delivered.
    ForEachTextLine("one\ntwo\nthree", [&](std::string_view line) {
        first.emplace_back(line);
        return first.size() < 2;
    });
    EXPECT_EQ(first, (std::vector<std::string>{"one", "two"}));
}

// The last line gets its CR LF too. That keeps an empty list, which gives no text, apart from a
// list of one empty line, which gives "\r\n".
TEST(StringListText, JoinsEveryLineWithCrLf) {
    EXPECT_EQ(TStringList().GetText(), "");
    EXPECT_EQ(list_of({""}).GetText(), "\r\n");
    EXPECT_EQ(list_of({"a", "", "b"}).GetText(), "a\r\n\r\nb\r\n");
}

TEST(StringListEncoding, BytesRoundTripInEachEncodingWithItsMark) {
    const std::string text =
        "Grand-voile \xC3\xA9t\xC3\xA9\r\n\xE2\x82\xAC 12\r\n"; // "Grand-voile été", "€ 12"
    struct Case {
        const char* name;
        TextEncoding encoding;
        std::string bytes;
    };
    // The text ends with CR LF and uses no other kind of break, so saving can give back exactly
    // the bytes that were loaded. In the ANSI case é and € are one byte each, without a mark; the
    // other three cases begin with the mark that tells the loader their encoding.
    const Case cases[] = {
        {"ansi", TextEncoding::Ansi, "Grand-voile \xE9t\xE9\r\n\x80 12\r\n"},
        {"utf-8", TextEncoding::UTF8, "\xEF\xBB\xBF" + text},
        {"utf-16le", TextEncoding::UTF16LE, "\xFF\xFE" + utf8_to_utf16le(text)},
        {"utf-16be", TextEncoding::UTF16BE, "\xFE\xFF" + utf8_to_utf16be(text)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TStringList list;
        list.LoadFromBytes(c.bytes);
        EXPECT_EQ(list.GetEncoding(), c.encoding);
        EXPECT_THAT(lines_of(list), ElementsAre("Grand-voile \xC3\xA9t\xC3\xA9", "\xE2\x82\xAC 12"));
        EXPECT_EQ(list.SaveToBytes(), c.bytes);

        TMemoryStream stream;
        list.SaveToStream(stream);
        // The size counts the mark as well, so a stream holds the same bytes as SaveToBytes.
        EXPECT_EQ(stream.GetSize(), static_cast<int64_t>(c.bytes.size()));
        TStringList back;
        // Loading starts at the stream's current position. Without going back to the start, the
        // mark and the text just written would not be read.
        stream.SetPosition(0);
        back.LoadFromStream(stream);
        EXPECT_EQ(back.GetEncoding(), c.encoding);
        EXPECT_EQ(back.GetText(), list.GetText());
    }
}

// C3 A9 would be a single é in UTF-8, but without a mark each byte is taken as a character of its
// own: C3 becomes Ã and A9 becomes ©, both stored as two bytes. Saving reverses this, so the
// original pair comes back, followed by the line end that the list adds.
TEST(StringListEncoding, UtfEightWithoutMarkIsReadAsAnsi) {
    TStringList list;
    list.LoadFromBytes("\xC3\xA9");
    EXPECT_EQ(list.GetEncoding(), TextEncoding::Ansi);
    EXPECT_EQ(list[0], "\xC3\x83\xC2\xA9"); // two Windows-1252 characters
    EXPECT_EQ(list.SaveToBytes(), "\xC3\xA9\r\n");
}

// A list that was never loaded saves as ANSI: "x" gives just 78 0D 0A. An empty list writes no
// byte at all, not even a line end.
TEST(StringListEncoding, NewListsSaveAnsiWithoutMark) {
    TStringList list;
    list.Add("x");
    TMemoryStream s;
    list.SaveToStream(s);
    EXPECT_THAT(s.Bytes(), ElementsAre(0x78, 0x0D, 0x0A));
    TMemoryStream empty;
    TStringList().SaveToStream(empty);
    EXPECT_EQ(empty.GetSize(), 0);
}

// The two z bytes lie before position 2 and must not appear in the lines. The load consumes the
// rest of the stream, so nothing that follows the text in the same stream could be read
// afterwards.
TEST(StringListEncoding, LoadFromStreamReadsFromThePosition) {
    TMemoryStream s;
    s.WriteBytes({'z', 'z', 'a', '\n', 'b'});
    s.SetPosition(2);
    TStringList list;
    list.LoadFromStream(s);
    EXPECT_THAT(lines_of(list), ElementsAre("a", "b"));
    EXPECT_EQ(s.Remaining(), 0);
}

class StringListFileTest : public test::TempDirTest {};

// The bytes include NUL and the five codes that Windows-1252 leaves unassigned, so the conversion
// to UTF-8 and back must not drop or replace them. The file starts with byte 0, which begins none
// of the marks, and is therefore read as ANSI.
TEST_F(StringListFileTest, AnsiFileOfEveryByteRoundTripsUnchanged) {
    // Every byte but the line ends, in lines of 16, each line ended by CR LF.
    std::string bytes;
    for (int b = 0; b < 256; ++b) {
        // CR and LF are left out because the list would take them as breaks and save them as CR
        // LF, changing the bytes.
        if (b == '\r' || b == '\n')
            continue;
        bytes.push_back(static_cast<char>(b));
        // A full line takes 18 bytes, 16 of content and 2 for its end, so the remainder is 16
        // exactly when the current line is full. The 254 bytes make 15 full lines and a last one
        // of 14, whose end is added after the loop.
        if (bytes.size() % 18 == 16)
            bytes += "\r\n";
    }
    bytes += "\r\n";
    std::string name = temp.file("all.txt");
    write_file_atomically(name, bytes.data(), bytes.size());

    TStringList list;
    list.LoadFromFile(name);
    EXPECT_EQ(list.GetEncoding(), TextEncoding::Ansi);
    std::string copy = temp.file("copy.txt");
    list.SaveToFile(copy);
    std::vector<uint8_t> back = read_file_bytes(copy);
    EXPECT_EQ(std::string(back.begin(), back.end()), bytes);
}

TEST_F(StringListFileTest, FileLineEndsBecomeCrLfAndTheMarkStays) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string saved;
    };
    // The UTF-8 literals are split after the mark because a hex escape takes in as many hex digits
    // as follow: an a right after \xBF would become part of the escape. The last case has no lines
    // at all, yet its mark survives because the encoding belongs to the list and not to its lines.
    const Case cases[] = {
        {"LF without mark", "a\nb", "a\r\nb\r\n"},
        {"CR with utf-8 mark",
         "\xEF\xBB\xBF"
         "a\rb\r",
         "\xEF\xBB\xBF"
         "a\r\nb\r\n"},
        {"mixed utf-16le", "\xFF\xFE" + utf8_to_utf16le("a\nb\r\nc"),
         "\xFF\xFE" + utf8_to_utf16le("a\r\nb\r\nc\r\n")},
        {"only a utf-8 mark", "\xEF\xBB\xBF", "\xEF\xBB\xBF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string name = temp.file("t.txt");
        write_file_atomically(name, c.bytes.data(), c.bytes.size());
        TStringList list;
        list.LoadFromFile(name);
        // Saves over the file it was loaded from, so the load must have taken in the whole content
        // and let go of the file by then.
        list.SaveToFile(name);
        std::vector<uint8_t> back = read_file_bytes(name);
        EXPECT_EQ(std::string(back.begin(), back.end()), c.saved);
    }
}

// A load that cannot open its file must leave the old lines in place. Saving does not create
// missing folders: it raises the same exception type as loading.
TEST_F(StringListFileTest, MissingFileRaisesAndKeepsTheLines) {
    TStringList list = list_of({"keep"});
    EXPECT_THROW(list.LoadFromFile(temp.file("absent.txt")), EFOpenError);
    EXPECT_THAT(lines_of(list), ElementsAre("keep"));
    EXPECT_THROW(list.SaveToFile(temp.file("no/folder/x.txt")), EFOpenError);
}

// The first '=' splits a line, so "Foot=a=b" has the value "a=b". A line without '=' has neither
// name nor value, and a search for the empty name passes over "plain" at index 2 to find "=empty
// name" at index 3. An empty value alone does not tell "Leech=" from an absent name; IndexOfName
// does.
TEST(StringListValues, NamesAndValuesAroundTheFirstEqualsSign) {
    TStringList list = list_of({"Luff=12.5", "Foot=a=b", "plain", "=empty name", "Leech="});
    EXPECT_EQ(list.GetNames(0), "Luff");
    EXPECT_EQ(list.GetNames(1), "Foot");
    EXPECT_EQ(list.GetNames(2), "");
    EXPECT_EQ(list.GetValueFromIndex(1), "a=b");
    EXPECT_EQ(list.GetValueFromIndex(2), "") << "a line without '=' has no value";
    EXPECT_EQ(list.GetValueFromIndex(-1), "");
    EXPECT_EQ(list.GetValues("luff"), "12.5") << "names compare without case by default";
    EXPECT_EQ(list.GetValues(""), "empty name");
    EXPECT_EQ(list.GetValues("Leech"), "");
    EXPECT_EQ(list.GetValues("plain"), "");
    EXPECT_EQ(list.IndexOfName("LEECH"), 4);

    // Foot is replaced in place, Girth is not found and goes to the end, and Luff is deleted
    // because its new value is empty. Later indexes therefore refer to a list that starts with
    // Foot.
    list.SetValues("Foot", "3");
    list.SetValues("Girth", "7");
    list.SetValues("Luff", "");
    EXPECT_THAT(lines_of(list), ElementsAre("Foot=3", "plain", "=empty name", "Leech=", "Girth=7"));
    // Index 1 is "plain", which has no name, so it becomes "=v". Index -1 appends a line with an
    // empty name, and an empty value at index 0 deletes the Foot line. That deletion comes last
    // because it shifts the other indexes down.
    list.SetValueFromIndex(1, "v");
    list.SetValueFromIndex(-1, "new");
    list.SetValueFromIndex(0, "");
    EXPECT_THAT(lines_of(list), ElementsAre("=v", "=empty name", "Leech=", "Girth=7", "=new"));

    list.SetCaseSensitive(true);
    EXPECT_EQ(list.IndexOfName("girth"), -1);
    EXPECT_EQ(list.IndexOfName("Girth"), 3);
}

// Outside quotes a blank also separates items unless the list is strict. Blanks next to a
// delimiter add no empty item, so " a b ,c " gives a, b and c, while strict reading gives " a b "
// and "c ". Two delimiters in a row, or one at either end, do produce an empty item.
TEST(StringListDelimited, ReadingQuotesBlanksAndDelimiters) {
    struct Case {
        const char* name;
        std::string text;
        bool strict;
        char delimiter;
        std::vector<std::string> items;
    };
    const Case cases[] = {
        {"empty", "", false, ',', {}},
        {"plain", "a,b,c", false, ',', {"a", "b", "c"}},
        {"blanks separate", " a b ,c ", false, ',', {"a", "b", "c"}},
        {"strict keeps blanks", " a b ,c ", true, ',', {" a b ", "c "}},
        {"quoted keeps blanks and commas", "\"a b\",\"c,d\"", false, ',', {"a b", "c,d"}},
        {"doubled quote", "\"say \"\"hi\"\"\"", false, ',', {"say \"hi\""}},
        {"empty quoted", "\"\"", false, ',', {""}},
        {"empty items", "a,,b", false, ',', {"a", "", "b"}},
        {"trailing delimiter", "a,b,", false, ',', {"a", "b", ""}},
        {"leading delimiter", ",a", false, ',', {"", "a"}},
        {"unterminated quote takes the rest", "\"a,b", false, ',', {"a,b"}},
        {"text after a closing quote is an item", "\"a\"b,c", false, ',', {"a", "b", "c"}},
        {"other delimiter", "1;2 ;\"3;4\"", false, ';', {"1", "2", "3;4"}},
        {"strict other delimiter", "x y|z", true, '|', {"x y", "z"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TStringList list = list_of({"old"});
        list.SetStrictDelimiter(c.strict);
        list.SetDelimiter(c.delimiter);
        list.SetDelimitedText(c.text);
        EXPECT_EQ(lines_of(list), c.items);
    }
}

// An item is quoted only if it would otherwise be read back differently. A lone empty line needs
// quotes because empty text means no lines; beside another item the delimiter already marks it.
// Blanks need quotes only when the list is not strict.
TEST(StringListDelimited, WritingQuotesOnlyWhatNeedsIt) {
    struct Case {
        const char* name;
        std::vector<std::string> items;
        bool strict;
        std::string text;
    };
    const Case cases[] = {
        {"empty list", {}, false, ""},
        {"one empty line", {""}, false, "\"\""},
        {"plain", {"a", "b"}, false, "a,b"},
        {"blank inside", {"a b", "c"}, false, "\"a b\",c"},
        {"blank inside, strict", {"a b", "c"}, true, "a b,c"},
        {"delimiter and quote", {"x,y", "say \"hi\""}, true, "\"x,y\",\"say \"\"hi\"\"\""},
        {"empty among others", {"a", ""}, false, "a,"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TStringList list;
        for (const std::string& s : c.items)
            list.Add(s);
        list.SetStrictDelimiter(c.strict);
        EXPECT_EQ(list.GetDelimitedText(), c.text);
        TStringList back;
        // The reader needs the writer's setting: the strict text "a b,c" read without it would
        // give three items instead of two.
        back.SetStrictDelimiter(c.strict);
        back.SetDelimitedText(c.text);
        EXPECT_EQ(lines_of(back), c.items) << "reads back what it wrote";
    }
}

// Comma text works with a comma, double quotes and blanks as separators whatever the list is set
// to. The single quotes around z are thus ordinary characters that stay in the item, and the
// list's own ';' is still in place afterwards.
TEST(StringListDelimited, CommaTextIgnoresTheListsOwnDelimiterSettings) {
    TStringList list = list_of({"a b", "c"});
    list.SetDelimiter(';');
    list.SetQuoteChar('\'');
    list.SetStrictDelimiter(true);
    EXPECT_EQ(list.GetCommaText(), "\"a b\",c");
    EXPECT_EQ(list.GetDelimitedText(), "a b;c");
    list.SetCommaText("x y,'z'");
    EXPECT_THAT(lines_of(list), ElementsAre("x", "y", "'z'"));
    EXPECT_EQ(list.GetDelimiter(), ';');
}

TEST(StringListSorted, DuplicatesAndFind) {
    struct Case {
        TDuplicates duplicates;
        std::vector<std::string> after;
    };
    const Case cases[] = {
        {dupIgnore, {"apple", "Pear", "zest"}},
        {dupAccept, {"apple", "pear", "Pear", "zest"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.duplicates));
        TStringList list;
        list.SetSorted(true);
        list.SetDuplicates(c.duplicates);
        list.Add("zest");
        list.Add("Pear");
        list.Add("apple");
        // "pear" equals "Pear" when case is ignored. With dupIgnore nothing is added and the index
        // of the line already there comes back; with dupAccept the new line goes in before its
        // equal. Both give 1.
        int at = list.Add("pear");
        EXPECT_EQ(lines_of(list), c.after);
        EXPECT_EQ(at, 1);
    }

    TStringList list;
    list.SetSorted(true);
    list.SetDuplicates(dupError);
    list.Add("b");
    try {
        list.Add("B");
        ADD_FAILURE() << "duplicate accepted";
    } catch (const EStringListError& e) {
        EXPECT_EQ(e.Message(), "String list does not allow duplicates");
    }
    // On a miss Find sets the index to where the text would be inserted, which may equal the
    // count: "a" would go to 0 and "c" to 1. The 1 also shows that the refused "B" left a single
    // line in the list.
    int index = -1;
    EXPECT_FALSE(list.Find("a", index));
    EXPECT_EQ(index, 0);
    EXPECT_FALSE(list.Find("c", index));
    EXPECT_EQ(index, 1);
    EXPECT_TRUE(list.Find("B", index));
    EXPECT_EQ(index, 0);
}

// Each object must travel with its line when the list is reordered. Turning on case sensitivity
// sorts again at once, and "C" moves to the front because capitals then come before small letters.
TEST(StringListSorted, SortingMovesObjectsAndCaseSensitivityReorders) {
    int one = 1, two = 2, three = 3;
    TStringList list;
    list.AddObject("b", &two);
    list.AddObject("C", &three);
    list.AddObject("a", &one);
    list.SetSorted(true);
    EXPECT_THAT(lines_of(list), ElementsAre("a", "b", "C"));
    EXPECT_EQ(list.GetObjects(0), &one);
    EXPECT_EQ(list.GetObjects(2), &three);

    list.SetCaseSensitive(true);
    EXPECT_THAT(lines_of(list), ElementsAre("C", "a", "b"));
    EXPECT_EQ(list.IndexOf("c"), -1);
    EXPECT_EQ(list.IndexOf("C"), 0);

    // Placing or changing a line by index could break the order that Find depends on, so a sorted
    // list refuses both.
    EXPECT_THROW(list.Insert(0, "x"), EStringListError);
    EXPECT_THROW(list.SetStrings(0, "x"), EStringListError);
    try {
        list.Insert(0, "x");
    } catch (const EStringListError& e) {
        EXPECT_EQ(e.Message(), "Operation not allowed on sorted list");
    }
}

// An insert index equal to the count appends, as with Genoa at 3. Lines added without an object
// hold a null one. Deleting Main moves Jib to index 1, which is where the marker is then set.
TEST(StringListEditing, InsertDeleteIndexOfAndObjects) {
    int marker = 0;
    TStringList list = list_of({"Main", "Jib"});
    list.Insert(0, "Spinnaker");
    list.InsertObject(3, "Genoa", &marker);
    EXPECT_THAT(lines_of(list), ElementsAre("Spinnaker", "Main", "Jib", "Genoa"));
    EXPECT_EQ(list.GetObjects(3), &marker);
    EXPECT_EQ(list.GetObjects(0), nullptr);
    EXPECT_EQ(list.IndexOf("JIB"), 2);
    EXPECT_EQ(list.IndexOf("Jibs"), -1);
    list.SetCaseSensitive(true);
    EXPECT_EQ(list.IndexOf("JIB"), -1);
    list.Delete(1);
    list.SetStrings(0, "Code 0");
    list.SetObjects(1, &marker);
    EXPECT_THAT(lines_of(list), ElementsAre("Code 0", "Jib", "Genoa"));
    EXPECT_EQ(list.GetObjects(1), &marker);
    list.Clear();
    EXPECT_EQ(list.GetCount(), 0);
}

// The lambdas hold the list by reference and run only in the loop, all on the same one-line list.
// The message must carry the index that was asked for. Inserting at 1 would be valid, so 2 is the
// first index refused. The check after the loop shows that no failed call changed the list.
TEST(StringListEditing, IndexErrorsNameTheIndex) {
    TStringList list = list_of({"a"});
    struct Case {
        const char* name;
        std::function<void()> call;
        const char* message;
    };
    const Case cases[] = {
        {"get", [&] { list.GetStrings(1); }, "List index out of bounds (1)"},
        {"get negative", [&] { list.GetStrings(-1); }, "List index out of bounds (-1)"},
        {"set", [&] { list.SetStrings(2, "x"); }, "List index out of bounds (2)"},
        {"object", [&] { list.GetObjects(1); }, "List index out of bounds (1)"},
        {"delete", [&] { list.Delete(1); }, "List index out of bounds (1)"},
        {"insert past the end", [&] { list.Insert(2, "x"); }, "List index out of bounds (2)"},
        {"names", [&] { list.GetNames(5); }, "List index out of bounds (5)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.call();
            ADD_FAILURE() << "no error";
        } catch (const EListError& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
    }
    EXPECT_THAT(lines_of(list), ElementsAre("a"));
}

} // namespace
} // namespace tv
