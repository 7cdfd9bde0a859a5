/*
 * Checks the binary streams over memory and over files. Values are written and read through one
 * shared position, so most tests write, move the position back and read. Read errors carry the
 * position they refer to, and the tests compare it along with the error type. The memory tests
 * also cover growth, shrinking and reuse of large blocks, using byte patterns that reveal
 * misplaced or leftover data. The file tests work in a temporary folder and close each stream by
 * leaving its block before the file is opened again.
 */
#include "platform/exceptions.h"
#include "platform/stream.h"
#include "support/temp_dir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <sys/stat.h>

namespace tv {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

std::vector<uint8_t> bytes_of(TMemoryStream& s) {
    return s.Bytes();
}

TEST(StreamValues, WriteLittleEndianBytesAndReadThemBack) {
    TMemoryStream s;
    s.WriteInt8(-2);
    s.WriteInt16(-2);
    s.WriteInt32(0x01020304);
    s.WriteInt64(-2);
    s.WriteUInt8(0xAB);
    s.WriteUInt16(0xABCD);
    s.WriteUInt32(0xDEADBEEF);
    s.WriteUInt64(0x0102030405060708ULL);
    s.WriteSingle(1.0f);
    s.WriteDouble(-2.0);
    s.WriteBoolean(true);
    s.WriteBoolean(false);

    // Comparing the raw bytes fixes the stored format. A round trip alone would also pass if
    // writer and reader shared the same wrong byte order.
    EXPECT_THAT(bytes_of(s), ElementsAreArray<uint8_t>({
                                 0xFE,                                           // int8 -2
                                 0xFE, 0xFF,                                     // int16 -2
                                 0x04, 0x03, 0x02, 0x01,                         // int32
                                 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, // int64 -2
                                 0xAB,                                           // uint8
                                 0xCD, 0xAB,                                     // uint16
                                 0xEF, 0xBE, 0xAD, 0xDE,                         // uint32
                                 0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01, // uint64
                                 0x00, 0x00, 0x80, 0x3F,                         // single 1.0
                                 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, // double -2.0
                                 0x01, 0x00,                                     // booleans
                             }));

    // The writes left the position at the end of the 44 bytes. Reading starts from 0 and must
    // follow the order of the writes, since the stream stores no type marks.
    s.SetPosition(0);
    EXPECT_EQ(s.ReadInt8(), -2);
    EXPECT_EQ(s.ReadInt16(), -2);
    EXPECT_EQ(s.ReadInt32(), 0x01020304);
    EXPECT_EQ(s.ReadInt64(), -2);
    EXPECT_EQ(s.ReadUInt8(), 0xAB);
    EXPECT_EQ(s.ReadUInt16(), 0xABCD);
    EXPECT_EQ(s.ReadUInt32(), 0xDEADBEEFu);
    EXPECT_EQ(s.ReadUInt64(), 0x0102030405060708ULL);
    EXPECT_EQ(s.ReadSingle(), 1.0f);
    EXPECT_EQ(s.ReadDouble(), -2.0);
    EXPECT_TRUE(s.ReadBoolean());
    EXPECT_FALSE(s.ReadBoolean());
    EXPECT_EQ(s.Remaining(), 0);
}

TEST(StreamValues, SpecialFloatsKeepTheirBits) {
    TMemoryStream s;
    s.WriteSingle(std::numeric_limits<float>::quiet_NaN());
    s.WriteSingle(-0.0f);
    s.WriteDouble(std::numeric_limits<double>::infinity());
    s.WriteUInt8(7); // any non-zero byte is a true Boolean
    s.SetPosition(0);
    // NaN is not equal to itself, so it can be recognised only with isnan.
    EXPECT_TRUE(std::isnan(s.ReadSingle()));
    float negative_zero = s.ReadSingle();
    // Negative zero compares equal to 0.0f; the sign bit is what shows that it survived.
    EXPECT_TRUE(negative_zero == 0.0f && std::signbit(negative_zero));
    EXPECT_EQ(s.ReadDouble(), std::numeric_limits<double>::infinity());
    EXPECT_TRUE(s.ReadBoolean());
}

TEST(StreamErrors, EveryReaderRaisesAtTheEndOfData) {
    struct Case {
        const char* name;
        int width;
        std::function<void(TStream&)> read;
    };
    const Case cases[] = {
        {"Int8", 1, [](TStream& s) { s.ReadInt8(); }},
        {"Int16", 2, [](TStream& s) { s.ReadInt16(); }},
        {"Int32", 4, [](TStream& s) { s.ReadInt32(); }},
        {"Int64", 8, [](TStream& s) { s.ReadInt64(); }},
        {"UInt16", 2, [](TStream& s) { s.ReadUInt16(); }},
        {"UInt64", 8, [](TStream& s) { s.ReadUInt64(); }},
        {"Single", 4, [](TStream& s) { s.ReadSingle(); }},
        {"Double", 8, [](TStream& s) { s.ReadDouble(); }},
        {"Boolean", 1, [](TStream& s) { s.ReadBoolean(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One byte before the value, one byte short after it: the error tells where the read began.
        TMemoryStream s;
        // With the position at 1, width - 1 bytes remain. For Int32 that is 3 of the 4 bytes
        // needed, and for a one-byte value nothing is left.
        s.SetSize(c.width);
        s.SetPosition(1);
        try {
            c.read(s);
            // Reached only if the read did not throw. Without it a reader that returned some value
            // would pass unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const EReadError& e) {
            EXPECT_EQ(e.Message(), "Stream read error");
            EXPECT_EQ(e.GetPosition(), 1);
        }
    }
}

TEST(StreamErrors, ReadBufferNeedsEveryByteAndReadMovesWhatThereIs) {
    TMemoryStream s;
    s.WriteUInt32(0x04030201);
    s.SetPosition(1);
    uint8_t buf[8] = {};
    // Three bytes remain after position 1, so a request for four is refused as a whole.
    EXPECT_THROW(s.ReadBuffer(buf, 4), EReadError);

    // Set again so that the next read starts at 1 wherever the refused one left the position.
    s.SetPosition(1);
    EXPECT_EQ(s.Read(buf, 8), 3);
    EXPECT_THAT(std::vector<uint8_t>(buf, buf + 3), ElementsAre(2, 3, 4));
    EXPECT_EQ(s.Read(buf, 8), 0);
    // A position beyond the end is allowed. Reading there moves nothing and returns 0, as at the
    // end itself.
    s.SetPosition(100);
    EXPECT_EQ(s.Read(buf, 1), 0);
}

TEST(StreamErrors, ReadBytesRefusesACountBeyondTheDataWithoutAllocating) {
    TMemoryStream s;
    s.WriteUInt16(0x0201);
    s.SetPosition(0);
    // The count has to be compared with the remaining data before a buffer is made; trying to
    // allocate 2^60 bytes would fail with another kind of error.
    EXPECT_THROW(s.ReadBytes(int64_t(1) << 60), EReadError);
    // The refused read did not move, so the two bytes can still be read from the start.
    EXPECT_EQ(s.GetPosition(), 0);
    EXPECT_THAT(s.ReadBytes(2), ElementsAre(1, 2));
    // Zero bytes may be asked for even at the end of the data.
    EXPECT_TRUE(s.ReadBytes(0).empty());
}

TEST(StreamErrors, ReadCountChecksTheItemsAgainstWhatRemains) {
    // A count of three 4-byte items: 12 bytes must follow the count.
    for (int extra : {11, 12}) {
        TMemoryStream s;
        s.WriteInt32(3);
        for (int i = 0; i < extra; ++i)
            s.WriteUInt8(0);
        s.SetPosition(0);
        if (extra < 12) {
            EXPECT_THROW(s.ReadCount(4), EReadError);
        } else {
            // Twelve bytes for three items is just enough. The count itself is consumed and the
            // position stands on the first item.
            EXPECT_EQ(s.ReadCount(4), 3);
            EXPECT_EQ(s.GetPosition(), 4);
        }
    }
    // A negative count is no count; a huge one cannot overflow the check.
    TMemoryStream s;
    s.WriteInt32(-5);
    // INT32_MAX items of 4 bytes make 8589934588 bytes, which does not fit into 32 bits.
    s.WriteInt32(INT32_MAX);
    s.SetPosition(0);
    // Both errors name the position just after the four-byte count: 4 for -5 and 8 for INT32_MAX.
    // The second read starts at 4 because a refused count has still been consumed.
    for (int64_t after_count : {4, 8}) {
        try {
            s.ReadCount(4);
            ADD_FAILURE() << "no error";
        } catch (const EReadError& e) {
            EXPECT_EQ(e.GetPosition(), after_count);
        }
    }
    // The product would be 2^102, too large even for 64 bits, so the check cannot rest on a plain
    // multiplication.
    EXPECT_THROW(s.CheckCount(int64_t(1) << 62, int64_t(1) << 40), EReadError);
    EXPECT_NO_THROW(s.CheckCount(0, 8));
}

TEST(StreamErrors, ReadBoundedRefusesValuesOutsideTheirBoundsAtTheirPosition) {
    TMemoryStream s;
    // The integers lie at 0, 4, 8 and 12 and the floats at 16, 20 and 24. Those offsets are the
    // positions expected in the errors below.
    for (int32_t v : {0, 10, 11, -1})
        s.WriteInt32(v);
    for (float v : {2.5f, 2.6f, std::numeric_limits<float>::quiet_NaN()})
        s.WriteSingle(v);
    s.SetPosition(0);
    EXPECT_EQ(s.ReadBounded(0, 10), 0);
    EXPECT_EQ(s.ReadBounded(0, 10), 10);
    // Offset 8 holds 11 and offset 12 holds -1. The error names the start of the value, yet the
    // stream moves past it, otherwise the second pass would report 8 again.
    for (int64_t at : {8, 12}) {
        try {
            s.ReadBounded(0, 10);
            ADD_FAILURE() << "no error at " << at;
        } catch (const EReadError& e) {
            EXPECT_EQ(e.GetPosition(), at);
        }
    }
    EXPECT_EQ(s.ReadBounded(-1.0f, 2.5f), 2.5f);
    EXPECT_THROW(s.ReadBounded(-1.0f, 2.5f), EReadError);
    // NaN compares false with both bounds, so a test for "below the low or above the high bound"
    // would accept it. The check has to be written so that NaN fails.
    EXPECT_THROW(s.ReadBounded(-std::numeric_limits<float>::infinity(), 2.5f), EReadError) << "NaN";
}

TEST(MemoryStream, SeekOriginsSizesAndGaps) {
    TMemoryStream s;
    s.WriteBytes({1, 2, 3, 4});
    // With four bytes in the stream the position goes to 4 - 1 = 3, then 3 - 2 = 1, then 2. From 2
    // a step of -5 would give -3; it is refused and the position stays at 2.
    EXPECT_EQ(s.Seek(-1, soEnd), 3);
    EXPECT_EQ(s.Seek(-2, soCurrent), 1);
    EXPECT_EQ(s.Seek(2, soBeginning), 2);
    EXPECT_EQ(s.Seek(-5, soCurrent), -1) << "a position before the start is refused";
    EXPECT_EQ(s.Seek(std::numeric_limits<int64_t>::max(), soEnd), -1) << "an overflowing position is refused";
    EXPECT_EQ(s.GetPosition(), 2);

    // Writing beyond the end fills the gap with zeros.
    s.Seek(6, soBeginning);
    s.WriteUInt8(9);
    EXPECT_THAT(s.Bytes(), ElementsAre(1, 2, 3, 4, 0, 0, 9));

    // Shrinking pulls the position back to the new end; growing adds zeros.
    s.SetSize(2);
    EXPECT_EQ(s.GetPosition(), 2);
    s.SetSize(3);
    // The third byte is 0 and not the 3 that stood there before: bytes cut off by shrinking do not
    // come back.
    EXPECT_THAT(s.Bytes(), ElementsAre(1, 2, 0));
    EXPECT_EQ(s.Memory()[1], 2);

    s.Clear();
    EXPECT_EQ(s.GetSize(), 0);
    EXPECT_EQ(s.GetPosition(), 0);
}

TEST(MemoryStream, CopyFromCopiesAPartOrTheWholeSource) {
    TMemoryStream src;
    src.WriteBytes({1, 2, 3, 4, 5});

    TMemoryStream part;
    src.SetPosition(1);
    // A positive count copies from the current position of the source and leaves the source just
    // after the part, here at 1 + 3 = 4.
    EXPECT_EQ(part.CopyFrom(src, 3), 3);
    EXPECT_THAT(part.Bytes(), ElementsAre(2, 3, 4));
    EXPECT_EQ(src.GetPosition(), 4);

    TMemoryStream whole;
    EXPECT_EQ(whole.CopyFrom(src, 0), 5) << "count 0 copies the whole source from its start";
    EXPECT_THAT(whole.Bytes(), ElementsAre(1, 2, 3, 4, 5));

    TMemoryStream too_much;
    src.SetPosition(3);
    // Two bytes remain after position 3, so a copy of three is an error and not a shorter copy.
    EXPECT_THROW(too_much.CopyFrom(src, 3), EReadError);
}

TEST(MemoryStream, CopyFromCrossesBufferBlocks) {
    TMemoryStream src;
    std::vector<uint8_t> big(200000);
    // The i / 256 term shifts the pattern every 256 bytes. Without it the bytes would repeat with
    // that period, and a block copied to the wrong place could look right.
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<uint8_t>(i * 7 + i / 256);
    src.WriteBytes(big);
    TMemoryStream dst;
    dst.CopyFrom(src, 0);
    EXPECT_EQ(dst.Bytes(), big);
}

// Growing from a small block to large ones and on, in steps that each keep what was written.
TEST(MemoryStream, LargeBlocksKeepTheirBytesAsTheyGrowAndSwap) {
    TMemoryStream s;
    std::vector<uint8_t> expected;
    // The steps bring the total to 1000, 901000, 1201000, 4346728 and 9589608 bytes, so the buffer
    // has to be enlarged several times with data already in it.
    for (const size_t step :
         {size_t{1000}, size_t{900000}, size_t{300000}, size_t{3u << 20}, size_t{5u << 20}}) {
        std::vector<uint8_t> chunk(step);
        // Each byte depends on its offset in the whole stream, not in its chunk, so bytes moved or
        // lost while growing show up.
        for (size_t i = 0; i < step; ++i)
            chunk[i] = static_cast<uint8_t>((expected.size() + i) * 13 + (expected.size() + i) / 4096);
        s.WriteBytes(chunk);
        expected.insert(expected.end(), chunk.begin(), chunk.end());
        // The whole contents are compared after each step, and the test stops at the first
        // difference, which names the size where it arose.
        ASSERT_EQ(s.Bytes(), expected) << expected.size();
    }
    // Shrunk and grown again: the bytes gained are zeros.
    s.SetSize(10);
    s.SetSize(2u << 20);
    EXPECT_TRUE(std::equal(expected.begin(), expected.begin() + 10, s.Memory()));
    // The memory past byte 10 held pattern bytes before the shrink, so the zeros counted here must
    // have been written when the stream grew.
    EXPECT_EQ(std::count(s.Memory() + 10, s.Memory() + s.GetSize(), 0), s.GetSize() - 10);
    // Loaded from another stream, and cleared.
    TMemoryStream other;
    other.WriteBytes(expected);
    // The position of other is at its end after the write, and still the whole contents arrive:
    // loading does not depend on where the source stands.
    s.LoadFromStream(other);
    EXPECT_EQ(s.Bytes(), expected);
    s.Clear();
    EXPECT_EQ(s.GetSize(), 0);
    // After Clear the stream starts again at 0 and shows nothing of the large contents it had.
    s.WriteBytes({4, 5});
    EXPECT_THAT(s.Bytes(), ElementsAre(4, 5));
}

// Large blocks go back to a pool when their stream is freed and serve the next ones, larger or
// smaller, with the pages of earlier streams: a new stream sees only its own bytes, and zeros where
// it grew without writing.
TEST(MemoryStream, LargeBlocksServeLaterStreamsWithTheirOwnBytesOnly) {
    for (const size_t freed : {size_t{3u << 20}, size_t{9u << 20}}) {
        TMemoryStream s;
        // The fill byte is not zero, so a leftover in a reused block can be told from a properly
        // cleared one. Each stream is freed at the end of its pass.
        s.WriteBytes(std::vector<uint8_t>(freed, 0xAB));
    }
    for (const size_t size : {size_t{2u << 20}, size_t{12u << 20}, size_t{5u << 20}}) {
        TMemoryStream s;
        std::vector<uint8_t> expected;
        for (size_t written = 0; written < size; written += 700000) {
            // The last chunk is cut to fit: 2 MiB is written as 700000, 700000 and 697152 bytes.
            std::vector<uint8_t> chunk(std::min<size_t>(700000, size - written));
            for (size_t i = 0; i < chunk.size(); ++i)
                chunk[i] = static_cast<uint8_t>((written + i) * 7 + size);
            s.WriteBytes(chunk);
            expected.insert(expected.end(), chunk.begin(), chunk.end());
        }
        ASSERT_EQ(s.Bytes(), expected) << size;
        // Growing by 3 MiB without writing exposes memory that may come from an earlier stream, so
        // each of those 3145728 bytes must read as zero.
        s.SetSize(static_cast<int64_t>(size + (3u << 20)));
        EXPECT_EQ(std::count(s.Memory() + size, s.Memory() + s.GetSize(), 0), 3 << 20) << size;
    }
}

class FileStreamTest : public test::TempDirTest {};

TEST_F(FileStreamTest, CreateWriteReopenAndRead) {
    std::string name = temp.file("data.bin");
    {
        TFileStream f(name, fmCreate);
        f.WriteInt32(42);
        f.WriteDouble(0.5);
        EXPECT_EQ(f.GetSize(), 12);
    }
    {
        TFileStream f(name, fmOpenRead | fmShareDenyWrite);
        EXPECT_EQ(f.GetSize(), 12);
        EXPECT_EQ(f.ReadInt32(), 42);
        EXPECT_EQ(f.ReadDouble(), 0.5);
        // Both values have been read, so the position is at 12 and one more byte is already too
        // many.
        EXPECT_THROW(f.ReadUInt8(), EReadError);
        EXPECT_THROW(f.WriteUInt8(1), EWriteError) << "a file opened for reading takes no writes";
    }
    {
        TFileStream f(name, fmOpenReadWrite);
        f.Seek(4, soBeginning);
        // Replaces the first byte of the double at offset 4 and leaves the position at 5. Cutting
        // the file to 6 bytes keeps that position, since it is still inside.
        f.WriteUInt8(0xFF);
        f.SetSize(6);
        EXPECT_EQ(f.GetPosition(), 5);
        f.Seek(0, soEnd);
        EXPECT_EQ(f.GetPosition(), 6);
    }
    TMemoryStream m;
    m.LoadFromFile(name);
    // What remains is the integer 42, the changed byte and the second byte of 0.5, which is 0.
    EXPECT_THAT(m.Bytes(), ElementsAre(42, 0, 0, 0, 0xFF, 0));

    {
        TFileStream f(name, fmCreate);
        EXPECT_EQ(f.GetSize(), 0) << "create empties an existing file";
    }
}

TEST_F(FileStreamTest, OpenFailuresNameTheFile) {
    struct Case {
        std::string name;
        uint16_t mode;
        const char* start;
    };
    // Opening for reading and writing must not create a missing file; fmCreate makes the file but
    // not the folders above it. A folder can be opened for reading at system level, so that row
    // needs a refusal by the stream itself.
    const Case cases[] = {
        {temp.file("missing.bin"), fmOpenRead, "Cannot open file \""},
        {temp.file("missing.bin"), fmOpenReadWrite, "Cannot open file \""},
        {temp.file("no/such/folder.bin"), fmCreate, "Cannot create file \""},
        {temp.path(), fmOpenRead, "Cannot open file \""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            TFileStream f(c.name, c.mode);
            ADD_FAILURE() << "opened";
        } catch (const EFOpenError& e) {
            // The start text ends with the opening quote, so the full path, the closing quote and
            // a full stop must follow. The reason after that comes from the system and is not
            // compared.
            EXPECT_THAT(e.Message(), ::testing::StartsWith(c.start + c.name + "\". "));
        }
    }
    EXPECT_FALSE(std::filesystem::exists(temp.file("missing.bin")));
}

TEST_F(FileStreamTest, MemoryStreamFileRoundTripReplacesAtomically) {
    std::string name = temp.file("out.bin");
    TMemoryStream first;
    first.WriteBytes({1, 2, 3});
    first.SaveToFile(name);
    ::chmod(name.c_str(), 0640);

    // The file now has mode 0640, which differs from what a newly created file usually gets, so
    // the later check can tell whether the second save carried it over.
    TMemoryStream second;
    second.WriteBytes({9, 8});
    second.SaveToFile(name);

    TMemoryStream back;
    // The stream holds four bytes beforehand. Loading two must replace them all and put the
    // position back at 0.
    back.WriteBytes({7, 7, 7, 7});
    back.LoadFromFile(name);
    EXPECT_THAT(back.Bytes(), ElementsAre(9, 8));
    EXPECT_EQ(back.GetPosition(), 0);

    struct stat st {};
    ASSERT_EQ(::stat(name.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u) << "replacing a file keeps its permissions";
    // Saving through a second file and renaming it could leave that file in the folder; the count
    // shows that out.bin is alone.
    int entries = 0;
    for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(temp.path()))
        ++entries;
    EXPECT_EQ(entries, 1) << "no temporary file is left behind";
}

TEST_F(FileStreamTest, FailedSaveAndLoadLeaveThingsAsTheyWere) {
    TMemoryStream s;
    s.WriteBytes({1, 2});
    EXPECT_THROW(s.SaveToFile(temp.file("no/folder/out.bin")), EFOpenError);
    EXPECT_THROW(s.SaveToFile(temp.path()), EFOpenError) << "a folder is not replaced by a file";
    EXPECT_TRUE(std::filesystem::is_directory(temp.path()));

    try {
        // The file has to be opened before the old contents are dropped, so a failed load leaves
        // the two bytes as they were.
        s.LoadFromFile(temp.file("absent.bin"));
        ADD_FAILURE() << "loaded";
    } catch (const EFOpenError& e) {
        EXPECT_THAT(e.Message(), HasSubstr("absent.bin"));
    }
    EXPECT_THAT(s.Bytes(), ElementsAre(1, 2));
}

TEST_F(FileStreamTest, ReadFailuresAreErrorsNotTheEndOfData) {
    std::string name = temp.file("write_only.bin");
    {
        TFileStream f(name, fmCreate);
        f.WriteBytes({1, 2, 3});
    }
    TFileStream f(name, fmOpenWrite);
    uint8_t byte = 0;
    // -1 stands for a failed read and 0 for the end of the data. A caller that treated both alike
    // would take an unreadable file for an empty one.
    EXPECT_EQ(f.Read(&byte, 1), -1) << "a file opened for writing cannot be read";
    // ReadBuffer has no return value to tell the cases apart and raises an error for a failed read
    // as well.
    EXPECT_THROW(f.ReadBuffer(&byte, 1), EReadError);

    // The kernel refuses to read the unmapped start of a process's memory.
    EXPECT_THROW(read_file_bytes("/proc/self/mem"), EReadError);
}

TEST_F(FileStreamTest, LoadFromStreamAndSaveToStream) {
    TMemoryStream src;
    src.WriteBytes({5, 6, 7});
    TMemoryStream copy;
    // The source is at its end after writing, yet all of it is copied, and the copy is left at 0,
    // ready to be read.
    copy.LoadFromStream(src);
    EXPECT_THAT(copy.Bytes(), ElementsAre(5, 6, 7));
    EXPECT_EQ(copy.GetPosition(), 0);

    std::string name = temp.file("s.bin");
    {
        TFileStream f(name, fmCreate);
        f.WriteUInt8(1);
        // The bytes go to the current position of the target, here after the 1 already written,
        // and do not replace what the file holds.
        copy.SaveToStream(f);
    }
    EXPECT_THAT(read_file_bytes(name), ElementsAre(1, 5, 6, 7));
}

} // namespace
} // namespace tv
