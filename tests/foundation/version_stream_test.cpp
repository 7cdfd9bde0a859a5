/*
 * Fixes the byte layout of version-gated records, short strings, counted strings and string lists,
 * and the behaviour of compressing a stream in place. The format tests write to a TMemoryStream,
 * compare the raw bytes, rewind to position 0 and read back, so a writer and reader that changed
 * together would still be caught. Date stamps decide whether a later field is present, so both
 * sides must ask the same question of the same stamp. The damaged-input tests check that counts
 * are held against what the stream still contains, and the compression tests that a failure leaves
 * the former content in place.
 */
#include "foundation/version_stream.h"

#include <vector>

#include <gtest/gtest.h>
#include <zlib.h>

#include "platform/stream.h"
#include "platform/string_list.h"
#include "support/stamps.h"
#include "support/temp_dir.h"

namespace tv {
namespace {

using Bytes = std::vector<uint8_t>;

using test::stamp_of;

void load(TMemoryStream& stream, const Bytes& bytes) {
    // Clearing first keeps the tail of a longer earlier content from surviving, and the final
    // rewind lets the next read start at the first byte.
    stream.Clear();
    stream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    stream.SetPosition(0);
}

TEST(VersionGate, DatesTable) {
    struct Case {
        const char* reference;
        const char* stamp_digits;
        bool after;
    };
    // Dates are written day, month, year. The answer is true only when the stamp is strictly later
    // than the reference; the same day gives false. As plain numbers 31121999 exceeds 01012000,
    // but year first they are 19991231 and 20000101, the right order.
    const Case cases[] = {
        {"31082011", "03052024", true},
        {"03052024", "03052024", false},
        {"02052024", "03052024", true},
        {"04052024", "03052024", false},
        // Day, month and year are compared as a date, not as the digits they are written in.
        {"31121999", "01012000", true},
        {"01022024", "31012024", false},
        // Six characters are DDMMYY of the 1900s.
        {"020598", "01012000", true},
        {"020598", "01011998", false},
    };
    for (const auto& c : cases) {
        const t_chaine8 s = stamp_of(c.stamp_digits);
        EXPECT_EQ(version_is_after(c.reference, s), c.after) << c.reference << " vs " << c.stamp_digits;
    }
    // The converted stamp and the literal date give the same answers as the texts.
    const VersionStamp converted(stamp_of("03052024"));
    EXPECT_TRUE(version_is_after("31082011", converted));
    EXPECT_TRUE(version_is_after("02052024", converted));
    EXPECT_FALSE(version_is_after("03052024", converted));
    EXPECT_FALSE(version_is_after("04052024", converted));
    EXPECT_TRUE(version_is_after("31121999", VersionStamp(stamp_of("01012000"))));
    EXPECT_FALSE(version_is_after("01022024", VersionStamp(stamp_of("31012024"))));
    EXPECT_TRUE(date_text_is_after("311299", "01012000"));
    // Both dates have six characters: 1 January 1970 against 31 December 1969, so the second is
    // the earlier one.
    EXPECT_FALSE(date_text_is_after("010170", "311269"));
    // Characters after the eighth are ignored.
    EXPECT_FALSE(date_text_is_after("03052024", std::string_view("03052024\0xyz", 12)));
}

TEST(VersionGate, NonDigitsRaiseTheConversionError) {
    try {
        date_text_is_after("3108201a", "03052024");
        // Reached only if nothing was thrown; without it a missing exception would pass unnoticed.
        FAIL();
    } catch (const EConvertError& e) {
        // The message quotes the text after it was rearranged to year, month, day: 3108201a
        // becomes 201a 08 31.
        EXPECT_EQ(e.Message(), "'201a0831' is not a valid integer value");
    }
    // Here the stamp is damaged and the reference is sound, so the error has to come from the
    // other argument.
    t_chaine8 damaged = stamp_of("0305 024");
    EXPECT_THROW(version_is_after("31082011", damaged), EConvertError);
    // Converting the stamp alone does not raise: the error comes at the first gate, as above.
    const VersionStamp converted(damaged);
    EXPECT_THROW(version_is_after("31082011", converted), EConvertError);
}

// Reference dates are checked when the program is compiled: VersionDate("1506201a") or a
// seven-digit literal does not compile. The check itself:
static_assert(is_version_date_text("15062015"));
// One case for each way to be refused: a character that is no digit, one digit too few and one too
// many.
static_assert(!is_version_date_text("1506201a"));
static_assert(!is_version_date_text("1506201"));
static_assert(!is_version_date_text("150620155"));
// The number is year * 10000 + month * 100 + day, so comparing two integers compares two dates.
static_assert(VersionDate("15062015").GetNumber() == 20150615);
static_assert(VersionDate("31121999").GetNumber() < VersionDate("01012000").GetNumber());

// A record whose second field arrived with a later format: older stamps neither write nor read it.
void write_record(TStream& s, const t_chaine8& version) {
    // The stamp goes first because the reader needs it before it can decide whether the optional
    // field follows. The reader takes the same nine bytes.
    s.WriteBuffer(version.data(), 9);
    s.WriteInt32(42);
    if (version_is_after("15062015", version))
        write_string_to_stream(s, "added later");
    s.WriteInt32(7);
}

TEST(VersionGate, RecordRoundTripsOnBothSidesOfTheGate) {
    // A stamp after, on and before the gate date. The one on the date itself does not get the
    // field.
    for (const char* digits : {"03052024", "15062015", "01012010"}) {
        TMemoryStream s;
        write_record(s, stamp_of(digits));
        s.SetPosition(0);
        t_chaine8 read_stamp{};
        s.ReadBuffer(read_stamp.data(), 9);
        const VersionStamp version(read_stamp);
        EXPECT_EQ(s.ReadInt32(), 42);
        // The reader asks with the same date as the writer. The writer passed the raw stamp and
        // the reader a converted one, so the two overloads have to agree here as well.
        const bool has_group = version_is_after("15062015", version);
        EXPECT_EQ(has_group, std::string(digits) == "03052024");
        if (has_group) {
            EXPECT_EQ(read_string_from_stream(s), "added later");
        }
        // The closing 7 shows that the reader is still aligned; a gate decided differently would
        // read it from the bytes of the text or from past the end.
        EXPECT_EQ(s.ReadInt32(), 7);
        EXPECT_EQ(s.Remaining(), 0) << digits;
    }
}

TEST(ShortString, LayoutAndRoundTrip) {
    TMemoryStream s;
    write_short_string(s, "Ab");
    // A record takes 256 bytes whatever the text: one length byte, then 255 bytes of text filled
    // up with zeros.
    Bytes expected(256, 0);
    expected[0] = 2;
    expected[1] = 0x41;
    expected[2] = 0x62;
    EXPECT_EQ(s.Bytes(), expected);

    // Windows-1252 on disk, one byte per character.
    s.Clear();
    write_short_string(s, "\xC3\xA9\xE2\x82\xAC");
    EXPECT_EQ(s.GetSize(), 256);
    // Five UTF-8 bytes go in, but the length counts the two converted characters.
    EXPECT_EQ(s.Memory()[0], 2);
    EXPECT_EQ(s.Memory()[1], 0xE9);
    EXPECT_EQ(s.Memory()[2], 0x80);
    s.SetPosition(0);
    EXPECT_EQ(read_short_string(s), "\xC3\xA9\xE2\x82\xAC");
    EXPECT_EQ(s.Remaining(), 0);

    s.Clear();
    // The length byte cannot exceed 255, so the last 45 of the 300 characters are dropped. The
    // empty text after it still takes a full record, which makes 512 bytes.
    write_short_string(s, std::string(300, 'q'));
    write_short_string(s, "");
    EXPECT_EQ(s.GetSize(), 512);
    s.SetPosition(0);
    EXPECT_EQ(read_short_string(s), std::string(255, 'q'));
    EXPECT_EQ(read_short_string(s), "");
}

TEST(ShortString, ReaderIgnoresTrailingBytesAndRefusesATruncatedRecord) {
    // The bytes after the text are filled with z instead of zeros to show that the length byte
    // alone ends the text.
    Bytes record(256, 'z');
    record[0] = 3;
    record[1] = 'k';
    record[2] = 'e';
    record[3] = 'y';
    TMemoryStream s;
    load(s, record);
    EXPECT_EQ(read_short_string(s), "key");

    // The length byte says 1 and that character is present, yet the read is refused because the
    // record has fewer than 256 bytes.
    load(s, Bytes(100, 1));
    EXPECT_THROW(read_short_string(s), EReadError);
}

TEST(CountedString, ByteLayouts) {
    struct Case {
        const char* text;
        Bytes bytes;
    };
    // The count has four bytes, lowest first, and counts 16-bit code units, not bytes or
    // characters. The units follow in the same byte order, with no terminator.
    const Case cases[] = {
        {"", {0, 0, 0, 0}},
        {"Ab", {2, 0, 0, 0, 0x41, 0, 0x62, 0}},
        // A character outside the basic plane is two code units.
        {"\xF0\x9F\x98\x80", {2, 0, 0, 0, 0x3D, 0xD8, 0x00, 0xDE}},
        {"\xC3\xA9", {1, 0, 0, 0, 0xE9, 0}},
    };
    for (const auto& c : cases) {
        TMemoryStream s;
        write_string_to_stream(s, c.text);
        EXPECT_EQ(s.Bytes(), c.bytes) << c.text;
        s.SetPosition(0);
        EXPECT_EQ(read_string_from_stream(s), c.text);
        EXPECT_EQ(s.Remaining(), 0);
    }
}

TEST(CountedString, ShortAndDamagedStreams) {
    TMemoryStream s;
    // A stream that ends before the count gives the empty text.
    load(s, {5, 0});
    EXPECT_EQ(read_string_from_stream(s), "");
    // A negative count is the empty text.
    load(s, {0xFF, 0xFF, 0xFF, 0xFF, 0x41, 0});
    EXPECT_EQ(read_string_from_stream(s), "");
    // Text running past the end.
    load(s, {3, 0, 0, 0, 0x41, 0, 0x62, 0});
    // Three units need 6 bytes and only 4 follow. Unlike a cut-off count, a cut-off text raises an
    // error.
    EXPECT_THROW(read_string_from_stream(s), EReadError);
    // A count far beyond the stream must be refused before anything is allocated.
    load(s, {0xFF, 0xFF, 0xFF, 0x7F, 0x41, 0});
    // The count is 2147483647 units, about 4 GB, with 2 bytes left. An allocation failure would be
    // another exception type and would not be caught here.
    try {
        read_string_from_stream(s);
        FAIL();
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Message(), "Stream read error");
    }
}

TEST(StringListField, ByteLayouts) {
    TMemoryStream s;
    TStringList empty;
    write_strings_to_stream(empty, s);
    // An empty list is an eight-byte zero count and nothing else.
    EXPECT_EQ(s.Bytes(), Bytes(8, 0));

    s.Clear();
    TStringList one;
    one.Add("x");
    write_strings_to_stream(one, s);
    // The count is in bytes and includes the line break that follows the last line too: x, CR and
    // LF make 3.
    EXPECT_EQ(s.Bytes(), (Bytes{3, 0, 0, 0, 0, 0, 0, 0, 0x78, 0x0D, 0x0A}));

    s.Clear();
    TStringList lines;
    lines.Add("caf\xC3\xA9");
    lines.Add("");
    lines.Add("end");
    write_strings_to_stream(lines, s);
    // 4 + 2 for the first line, whose accented letter takes one byte on disk, 2 for the empty line
    // and 3 + 2 for the last: 13.
    const Bytes count{13, 0, 0, 0, 0, 0, 0, 0};
    const Bytes text{'c', 'a', 'f', 0xE9, 0x0D, 0x0A, 0x0D, 0x0A, 'e', 'n', 'd', 0x0D, 0x0A};
    Bytes expected = count;
    expected.insert(expected.end(), text.begin(), text.end());
    EXPECT_EQ(s.Bytes(), expected);
    s.SetPosition(0);
    TStringList back;
    read_strings_from_stream(back, s);
    EXPECT_EQ(back.GetText(), lines.GetText());
    EXPECT_EQ(s.Remaining(), 0);
}

TEST(StringListField, UnicodeListKeepsItsEncodingAndMark) {
    TStringList loaded;
    // The literal is split after \xFE because the following a would otherwise be read as another
    // hex digit. The length 8 is given explicitly, as the text contains zero bytes that would end
    // it early.
    loaded.LoadFromBytes(std::string("\xFF\xFE"
                                     "a\0\r\0\n\0",
                                     8));
    ASSERT_EQ(loaded.GetEncoding(), TextEncoding::UTF16LE);

    TMemoryStream s;
    write_strings_to_stream(loaded, s);
    // The count of 8 covers the two-byte mark as well as the three 16-bit units, so the reader can
    // recognize the encoding from the content.
    EXPECT_EQ(s.Bytes(), (Bytes{8, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFE, 'a', 0, 0x0D, 0, 0x0A, 0}));
    s.SetPosition(0);
    TStringList back;
    read_strings_from_stream(back, s);
    EXPECT_EQ(back.GetEncoding(), TextEncoding::UTF16LE);
    ASSERT_EQ(back.GetCount(), 1);
    EXPECT_EQ(back[0], "a");
}

TEST(StringListField, CountsThatLeaveTheListUnchanged) {
    TStringList list;
    list.Add("keep");
    TMemoryStream s;
    // A zero count does not clear the list, so a caller that reads into a list already in use
    // keeps its old lines.
    load(s, Bytes(8, 0));
    read_strings_from_stream(list, s);
    EXPECT_EQ(list.GetText(), "keep\r\n");

    // The count is negative (-10) and is treated like zero, although a byte follows it.
    load(s, {0xF6, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 'z'});
    read_strings_from_stream(list, s);
    EXPECT_EQ(list.GetText(), "keep\r\n");

    // The count says 4 bytes, 3 remain.
    load(s, {4, 0, 0, 0, 0, 0, 0, 0, 'a', 0x0D, 0x0A});
    EXPECT_THROW(read_strings_from_stream(list, s), EReadError);
    // The refusal must come before the list is touched, so the old line is still there.
    EXPECT_EQ(list.GetText(), "keep\r\n");

    // A positive count far beyond the single byte that follows: it must end in a read error, not
    // in an attempt to allocate that much.
    load(s, {0, 0, 0, 0, 0, 0, 0, 0x7F, 'a'});
    EXPECT_THROW(read_strings_from_stream(list, s), EReadError);
    EXPECT_EQ(list.GetText(), "keep\r\n");
}

Bytes sample_bytes(size_t size) {
    Bytes bytes(size);
    // A fixed start value makes the bytes the same in each run, and the unsigned arithmetic wraps
    // by definition. The top eight bits are used because the low bits of such a generator repeat
    // after short periods.
    uint32_t x = 12345;
    for (size_t i = 0; i < size; ++i) {
        x = x * 1103515245u + 12345u;
        // Half noise, half runs, so that the data neither fits one block nor compresses to nothing.
        bytes[i] = (i / 1000) % 2 ? static_cast<uint8_t>(x >> 24) : static_cast<uint8_t>(i / 1000);
    }
    return bytes;
}

// Reads the checksum that closes zlib data, highest byte first. The input must hold at least four
// bytes. Widening before the shift keeps a byte of 0x80 or more out of the sign bit of an int.
uint32_t big_endian_tail(const Bytes& bytes) {
    const size_t n = bytes.size();
    return uint32_t{bytes[n - 4]} << 24 | uint32_t{bytes[n - 3]} << 16 | uint32_t{bytes[n - 2]} << 8 |
           uint32_t{bytes[n - 1]};
}

TEST(CompressInPlace, RoundTripKeepsTheStreamAndWritesZlibFormat) {
    // A single byte, exactly 32 KB, and a size that needs several blocks and is no multiple of 32
    // KB.
    for (size_t size : {size_t{1}, size_t{32 * 1024}, size_t{200000}}) {
        const Bytes original = sample_bytes(size);
        TMemoryStream s;
        load(s, original);
        s.SetPosition(size / 2); // wherever the caller left it, the whole content is compressed
        TStream* const identity = &s;

        compress_stream_in_place(s);
        const Bytes packed = s.Bytes();
        // Two header bytes and four checksum bytes are the least possible. This has to be an
        // ASSERT, since the lines below index into the data.
        ASSERT_GE(packed.size(), 6u);
        EXPECT_EQ(packed[0], 0x78);
        EXPECT_EQ(packed[1], 0x9C); // level 6
        // The checksum covers the original bytes, not the packed ones. The inner adler32 call with
        // a null buffer supplies the start value.
        EXPECT_EQ(big_endian_tail(packed),
                  adler32(adler32(0, nullptr, 0), original.data(), static_cast<uInt>(original.size())));
        // The position is left at the end, so a caller that wants to read the packed data must
        // rewind first.
        EXPECT_EQ(s.GetPosition(), s.GetSize());

        // Any zlib reader takes it.
        Bytes check(original.size());
        // uncompress takes the capacity of the buffer in this variable and writes back the number
        // of bytes produced.
        uLongf check_size = static_cast<uLongf>(check.size());
        ASSERT_EQ(uncompress(check.data(), &check_size, packed.data(), static_cast<uLong>(packed.size())),
                  Z_OK);
        EXPECT_EQ(check, original);

        decompress_stream_in_place(*identity);
        EXPECT_EQ(s.Bytes(), original) << size;
        EXPECT_EQ(s.GetPosition(), static_cast<int64_t>(size));
    }
}

TEST(CompressInPlace, EmptyStream) {
    TMemoryStream s;
    compress_stream_in_place(s);
    // Nothing compresses to eight bytes, not to an empty stream: header, an empty block and the
    // checksum 1 of no data.
    EXPECT_EQ(s.Bytes(), (Bytes{0x78, 0x9C, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01}));
    decompress_stream_in_place(s);
    EXPECT_EQ(s.GetSize(), 0);
    EXPECT_EQ(s.GetPosition(), 0);
}

TEST(CompressInPlace, DamagedDataRaisesAndLeavesTheContent) {
    TMemoryStream s;
    load(s, sample_bytes(5000));
    compress_stream_in_place(s);
    const Bytes packed = s.Bytes();

    // A stream of zero bytes counts as damaged, since even empty content packs to eight bytes.
    const std::pair<const char*, Bytes> cases[] = {
        {"not zlib", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}},
        {"empty", {}},
        {"truncated", Bytes(packed.begin(), packed.begin() + static_cast<long>(packed.size() / 2))},
        {"bad checksum",
         [&] {
             Bytes b = packed;
             // Only the last checksum byte changes, so the data inflates to the end before the
             // error shows. The packed content has to survive even then.
             b.back() ^= 0xFF;
             return b;
         }()},
    };
    for (const auto& [name, bytes] : cases) {
        load(s, bytes);
        EXPECT_THROW(decompress_stream_in_place(s), EZDecompressionError) << name;
        EXPECT_EQ(s.Bytes(), bytes) << name;
    }
}

TEST(CompressInPlace, AStreamThatCannotBeReadKeepsItsContent) {
    test::TempDir temp;
    const std::string name = temp.file("write_only.bin");
    {
        // The inner scope closes the file before it is opened again below.
        TFileStream f(name, fmCreate);
        f.WriteBytes(sample_bytes(100));
    }
    {
        // fmOpenWrite allows no reading, so the first read fails. The file must not have been
        // shortened or overwritten by then.
        TFileStream f(name, fmOpenWrite);
        EXPECT_THROW(compress_stream_in_place(f), EReadError);
    }
    EXPECT_EQ(read_file_bytes(name), sample_bytes(100));
}

TEST(CompressInPlace, InflatingIsBounded) {
    TMemoryStream s;
    load(s, Bytes(1 << 20, 0));
    compress_stream_in_place(s);
    const Bytes packed = s.Bytes();
    EXPECT_LT(packed.size(), 2000u);
    // The limit is half the inflated size, so the call is refused and the packed bytes stay. The
    // call below shows that a limit equal to the size is accepted.
    EXPECT_THROW(decompress_stream_in_place(s, 1 << 19), EZDecompressionError);
    EXPECT_EQ(s.Bytes(), packed);
    decompress_stream_in_place(s, 1 << 20);
    EXPECT_EQ(s.GetSize(), 1 << 20);
}

TEST(CompressInPlace, OnlyTheInflatedSizeIsBoundedAndTheWriterRefusesWhatPassesIt) {
    // Zeros compress about a thousandfold: past 16 MB too, what was compressed inflates again.
    TMemoryStream s;
    s.SetSize(int64_t{20} << 20);
    compress_stream_in_place(s);
    ASSERT_LT(s.GetSize() * 100, int64_t{20} << 20);
    // Called without a limit, so the default bound has to allow at least these 20 MB.
    decompress_stream_in_place(s);
    EXPECT_EQ(s.GetSize(), int64_t{20} << 20);

    // One byte past the bound: refused before anything is compressed, with both sizes.
    TMemoryStream over;
    load(over, Bytes((1 << 20) + 1, 7));
    try {
        compress_stream_in_place(over, 1 << 20);
        ADD_FAILURE() << "compressed";
    } catch (const EZCompressionError& e) {
        EXPECT_EQ(e.Message(), "The data to compress holds 1048577 bytes, more than the 1048576 bytes it "
                               "may inflate to when it is read");
    }
    EXPECT_EQ(over.Bytes(), Bytes((1 << 20) + 1, 7));
    // A bound equal to the size passes here as well. The content is now valid packed data that
    // exceeds only the smaller bound used for reading it.
    compress_stream_in_place(over, (1 << 20) + 1);
    try {
        decompress_stream_in_place(over, 1 << 20);
        ADD_FAILURE() << "inflated";
    } catch (const EZDecompressionError& e) {
        EXPECT_EQ(e.Message(), "Decompressed data exceeds the size limit of 1048576 bytes");
    }
}

// A stream over memory that throws once, from the read or the write that reaches a given byte. It
// is no memory stream, so the inflater writes to it chunk by chunk.
class FailingStream : public TStream {
public:
    enum class Failing { Read, Write };
    FailingStream(Failing p_failing, int64_t p_at) : f_failing(p_failing), f_at(p_at) {}

    int64_t Read(void* buffer, int64_t count) override {
        // Trip runs before the bytes move, so the call that throws transfers nothing.
        Trip(Failing::Read, count);
        return f_bytes.Read(buffer, count);
    }
    int64_t Write(const void* buffer, int64_t count) override {
        Trip(Failing::Write, count);
        return f_bytes.Write(buffer, count);
    }
    // Seeking and resizing are passed on without being counted and do not fail here.
    int64_t Seek(int64_t offset, TSeekOrigin origin) override { return f_bytes.Seek(offset, origin); }
    void SetSize(int64_t new_size) override { f_bytes.SetSize(new_size); }
    // Fills the inner stream directly, so the preparation does not count towards the failure
    // point.
    void Load(const Bytes& bytes) { load(f_bytes, bytes); }
    Bytes Content() const { return f_bytes.Bytes(); }

private:
    void Trip(Failing p_which, int64_t p_count) {
        // Only calls of the chosen kind are counted, and after the one failure the stream works
        // normally.
        if (p_which != f_failing || f_tripped)
            return;
        // Adds the bytes asked for, not the bytes delivered, so a short read at the end counts in
        // full.
        f_done += p_count;
        if (f_done >= f_at) {
            // Set before the throw: putting the old content back writes to this same stream, and
            // that must succeed.
            f_tripped = true;
            // The same type is thrown for reads too. The read test expects EWriteError, which
            // shows that the exception passes through the compressor unchanged.
            throw EWriteError("injected failure");
        }
    }

    TMemoryStream f_bytes;
    Failing f_failing;
    int64_t f_at;
    int64_t f_done = 0;
    bool f_tripped = false;
};

// What leaks here, zlib's state above all, fails the run under the leak checker.
TEST(CompressInPlace, AStreamThrowingHalfwayLeaksNothingAndKeepsItsContent) {
    const Bytes original = sample_bytes(300000);
    TMemoryStream source;
    load(source, original);
    compress_stream_in_place(source);
    const Bytes packed = source.Bytes();

    // Compressing reads in blocks while zlib works: the third read throws.
    FailingStream reading(FailingStream::Failing::Read, 3 * 32 * 1024);
    reading.Load(original);
    // Reads of 32768 bytes bring the tally to 32768, 65536 and then 98304, which meets the limit.
    // About two thirds of the 300000 bytes are still unread at that point.
    EXPECT_THROW(compress_stream_in_place(reading), EWriteError);
    EXPECT_EQ(reading.Content(), original);

    // Inflating writes chunk after chunk: a write well inside the result throws, the content comes
    // back.
    FailingStream writing(FailingStream::Failing::Write, static_cast<int64_t>(packed.size()) + 100000);
    writing.Load(packed);
    EXPECT_THROW(decompress_stream_in_place(writing), EWriteError);
    EXPECT_EQ(writing.Content(), packed);
    // The stream has already failed once and does not fail again, so the restored content must
    // inflate completely.
    decompress_stream_in_place(writing);
    EXPECT_EQ(writing.Content(), original);
}

} // namespace
} // namespace tv
