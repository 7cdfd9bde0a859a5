/*
 * Checks the lookup of named entries and text lists in a resource stream built by resource_stream,
 * first on well-formed bytes and then on damaged ones. A missing name or an empty stream gives a
 * null or false result, whereas positions, counts and lengths that do not fit the stream raise
 * EReadError. The damaged cases patch single fields of one small valid stream, so their positions
 * depend on the layout of that builder.
 */
#include "measurement/order_resources.h"
#include "order_fixtures.h"
#include "platform/exceptions.h"
#include "support/byte_builder.h"

#include <gtest/gtest.h>

#include <limits>
#include <utility>

namespace tv {
namespace {

using test::resource_stream;

TEST(SpecResources, EntriesAndTextLists) {
    const std::vector<uint8_t> bytes =
        resource_stream({{"Mould.lmv", "first"}, {"MOULD.LMV", "second"}, {"cut.lmv", std::string(3, '\0')}},
                        {{"Rules.txt", "L=1\r\n"}, {"rules.txt", "L=2\r\nM=3\r\n"}});
    auto in = test::bytes_stream(bytes);
    const SailSpecResourceHeader header = ReadSailSpecResourceHeader(*in);
    EXPECT_EQ(std::string(header.stamp.data()), "01022024");
    EXPECT_EQ(header.binaryTable, 25);

    // Entry names ignore case and the first match wins, so this finds Mould.lmv and not MOULD.LMV.
    std::unique_ptr<TMemoryStream> entry = ReadSailSpecResourceStream("mould.LMV", *in);
    ASSERT_TRUE(entry);
    // The returned stream is left at its end; a caller that wants to read it must rewind first.
    EXPECT_EQ(entry->GetPosition(), 5);
    EXPECT_EQ(entry->Bytes(), (std::vector<uint8_t>{'f', 'i', 'r', 's', 't'}));
    EXPECT_EQ(ReadSailSpecResourceStream("cut.lmv", *in)->GetSize(), 3);
    EXPECT_EQ(ReadSailSpecResourceStream("sail.lmv", *in), nullptr);

    TStringList lines;
    lines.Add("kept");
    // Text list names are compared with case, so the second list is found here, and its lines
    // replace the one already present.
    EXPECT_TRUE(ReadSailSpecResourceStringList("rules.txt", *in, lines));
    EXPECT_EQ(lines.GetText(), "L=2\r\nM=3\r\n");
    EXPECT_FALSE(ReadSailSpecResourceStringList("RULES.TXT", *in, lines));
    // A failed lookup leaves the caller's lines as they were.
    EXPECT_EQ(lines.GetCount(), 2);

    TMemoryStream empty;
    EXPECT_EQ(ReadSailSpecResourceStream("x", empty), nullptr);
    EXPECT_FALSE(ReadSailSpecResourceStringList("x", empty, lines));
}

TEST(SpecResources, HostileStreamsFailAtOnce) {
    const std::vector<uint8_t> good = resource_stream({{"a", "data"}}, {{"l", "x\r\n"}});
    // Works on a fresh copy of the valid bytes and overwrites a field with the lowest byte first.
    // A value of -1 with width 4 writes four bytes of 255.
    const auto patched = [&](size_t p_at, int64_t p_value, size_t p_width) {
        std::vector<uint8_t> bytes = good;
        for (size_t i = 0; i < p_width; ++i)
            bytes.at(p_at + i) = static_cast<uint8_t>(static_cast<uint64_t>(p_value) >> (8 * i));
        return bytes;
    };
    const size_t table = 25;
    // Past the 4-byte count and the one name, which takes 256 bytes, the offset is at 285 and the
    // entry's length at 293.
    const size_t offsets = table + 4 + 256;
    const size_t data = offsets + 8;
    struct HostileResource {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // Positions 9 and 17 are the two header fields after the stamp. The bad text position must
    // raise even though an entry is being looked up. The last case ends 100 bytes into the table,
    // within the name.
    const HostileResource cases[] = {
        {"entry table past the end", patched(9, 1 << 30, 8)},
        {"text table before the start", patched(17, -8, 8)},
        {"entry count -1", patched(table, -1, 4)},
        {"entry count 2^31-1", patched(table, std::numeric_limits<int32_t>::max(), 4)},
        {"entry offset past the end", patched(offsets, int64_t{1} << 40, 8)},
        {"entry length past the end", patched(data, int64_t{1} << 40, 8)},
        {"truncated names",
         std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(table) + 100)},
    };
    for (const HostileResource& c : cases) {
        SCOPED_TRACE(c.what);
        auto in = test::bytes_stream(c.bytes);
        EXPECT_THROW(ReadSailSpecResourceStream("a", *in), EReadError);
    }
    // Counting back from the end, 3 bytes of text, 8 of length, 256 of name and 4 of count lead to
    // the start of the text lists. The huge count must raise although the list asked for is
    // intact.
    auto in =
        test::bytes_stream(patched(good.size() - 3 - 8 - 256 - 4, std::numeric_limits<int32_t>::max(), 4));
    TStringList lines;
    EXPECT_THROW(ReadSailSpecResourceStringList("l", *in, lines), EReadError);
}

} // namespace
} // namespace tv
