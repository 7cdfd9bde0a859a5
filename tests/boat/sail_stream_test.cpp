/*
 * Pins down the container format of sail files and how t_sailStream behaves on it. A current file
 * is a 9-byte stamp, a compression flag, a run of entries with kind and length, and an end entry;
 * older stamps use smaller headers or an offset table. The tests write small text blocks with a
 * stand-alone codec, compare raw bytes built by hand, and reopen the stream to see what was really
 * stored. Damaged input should give the codec's empty result and a message, while refused or
 * failed writes raise and leave the stream unchanged.
 */
#include "boat/sail/sail_stream.h"

#include "settings/config_record.h"
#include "support/byte_builder.h"
#include "support/recording_notifier.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace tv {
namespace {

using test::ByteBuilder;
using test::RecordingNotifier;

// A block of our own: an Int32 byte count and the bytes of a text. What the reader was handed is
// kept so that tests can look at it.
struct FakeBlock {
    std::string text;
    std::string stamp;
    // Size of the stream the codec was given, which shows whether the reader is confined to its
    // own block.
    int64_t window = 0;
};

// The contents are as simple as possible so that lengths can be worked out by hand: "skel" takes 4
// + 4 = 8 bytes. The read side also records the stamp and the stream size it was given.
TSailBlockCodec<FakeBlock> fake_codec() {
    TSailBlockCodec<FakeBlock> codec;
    codec.read = [](TStream& s, ISailContext*, const t_chaine8& stamp, bool) {
        auto block = std::make_unique<FakeBlock>();
        block->window = s.GetSize();
        block->stamp = std::string(stamp.data());
        const int32_t n = s.ReadCount(1);
        block->text.resize(static_cast<size_t>(n));
        s.ReadBuffer(block->text.data(), n);
        return block;
    };
    codec.write = [](const FakeBlock& b, TStream& s, const t_chaine8&) {
        s.WriteInt32(static_cast<int32_t>(b.text.size()));
        s.WriteBuffer(b.text.data(), static_cast<int64_t>(b.text.size()));
    };
    // A marker no test writes as text, so a missing or unreadable block cannot be mistaken for one
    // that holds an empty string.
    codec.empty = [] { return std::make_unique<FakeBlock>(FakeBlock{"<empty>", "", 0}); };
    return codec;
}

// Opens a new container for the read, so the result rests on the bytes in the stream and not on a
// block list some writer still has in memory.
std::string read_text(TStream& stream, uint8_t kind) {
    t_sailStream reader(stream, "", false, nullptr);
    return reader.ReadBlock(kind, fake_codec())->text;
}

void write_text(t_sailStream& writer, uint8_t kind, const std::string& text) {
    const FakeBlock block{text, "", 0};
    writer.WriteBlock(kind, &block, fake_codec());
}

TEST(SailStream, WritesStampFlagBlocksAndEndEntryAndReadsThemBack) {
    TMemoryStream stream;
    {
        t_sailStream writer(stream, "", false, nullptr);
        write_text(writer, kBlockSkeletonAlias, "skel");
        write_text(writer, kBlockSleeve, "sleeve");
        writer.WriteBlock<FakeBlock>(kBlockPanels, nullptr, fake_codec());
    }
    // An entry's length includes its own header of one kind byte and an Int64, so "skel" is stored
    // as 9 + 4 + 4 = 17. The directory ends with kind 8 and length -1. The null panels block
    // leaves no trace.
    const ByteBuilder expected = ByteBuilder()
                                     .stamp("03052024")
                                     .u8(0)
                                     .u8(0)
                                     .i64(9 + 4 + 4)
                                     .i32(4)
                                     .raw("skel")
                                     .u8(3)
                                     .i64(9 + 4 + 6)
                                     .i32(6)
                                     .raw("sleeve")
                                     .u8(8)
                                     .i64(-1);
    EXPECT_EQ(stream.Bytes(), expected.data());

    t_sailStream reader(stream, "", false, nullptr);
    EXPECT_EQ(reader.GetVersionText(), "03052024");
    std::unique_ptr<FakeBlock> skeleton = reader.ReadBlock(kBlockSkeleton, fake_codec());
    EXPECT_EQ(skeleton->text, "skel");
    EXPECT_EQ(skeleton->stamp, "03052024");
    EXPECT_EQ(skeleton->window, 8); // the reader sees its block only
    EXPECT_EQ(reader.ReadBlock(kBlockSleeve, fake_codec())->text, "sleeve");
    // Each read is a new object; an absent block gives the empty result.
    EXPECT_NE(reader.ReadBlock(kBlockSleeve, fake_codec()).get(), nullptr);
    EXPECT_EQ(reader.ReadBlock(kBlockPanels, fake_codec())->text, "<empty>");
}

TEST(SailStream, CompressedBlocksAreDeflatedThenEnciphered) {
    TMemoryStream stream;
    const std::string text(2000, 'x');
    {
        t_sailStream writer(stream, "", true, nullptr);
        write_text(writer, kBlockSailProperties, text);
    }
    const std::vector<uint8_t> bytes = stream.Bytes();
    // Stamp and flag take 10 bytes and the entry header 9, so the contents start at byte 19. The
    // last 9 bytes are the end entry, which stays readable, as entry headers are neither
    // compressed nor enciphered.
    ASSERT_GT(bytes.size(), 10u + 9 + 9);
    EXPECT_EQ(bytes[9], 1);
    EXPECT_LT(bytes.size(), 200u);
    // The contents are not a plain zlib stream (0x78 first) but its enciphered form.
    EXPECT_NE(bytes[19], 0x78);
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 9, bytes.end()), ByteBuilder().u8(8).i64(-1).data());
    EXPECT_EQ(read_text(stream, kBlockSailProperties), text);
}

TEST(SailStream, TheBlocksAreEncipheredWithTheKeysTheContainerIsHanded) {
    ConfigFileCiphersGroup ciphers;
    ciphers.DesignKey = "other";
    TMemoryStream stream;
    {
        t_sailStream writer(stream, "", true, nullptr, &ciphers);
        write_text(writer, kBlockSleeve, "sleeve");
    }
    t_sailStream own_keys(stream, "", false, nullptr, &ciphers);
    EXPECT_EQ(own_keys.ReadBlock(kBlockSleeve, fake_codec())->text, "sleeve");
    // The program's keys (the stored files' own) cannot read it.
    RecordingNotifier notifier;
    // This helper passes no keys of its own, so the block is deciphered with the wrong ones. That
    // ends as an ordinary section error with one message, not as an exception.
    EXPECT_EQ(read_text(stream, kBlockSleeve), "<empty>");
    EXPECT_EQ(notifier.messages.size(), 1u);
}

TEST(SailStream, RewritingABlockReplacesItAlsoInAReopenedStream) {
    for (bool compressed : {false, true}) {
        TMemoryStream stream;
        {
            t_sailStream writer(stream, "", compressed, nullptr);
            write_text(writer, kBlockSkeletonAlias, "first");
            write_text(writer, kBlockSleeve, "sleeve");
            // Replacing means removing the old entry and adding the new one at the end, so the
            // order is now sleeve, skeleton. The alias kind is listed as kBlockSkeleton.
            write_text(writer, kBlockSkeletonAlias, "second");
        }
        {
            // The new container has to list the existing entries first, or it would add a second
            // skeleton instead of replacing "second".
            t_sailStream reopened(stream, "", compressed, nullptr);
            write_text(reopened, kBlockSkeletonAlias, "third");
            write_text(reopened, kBlockDetails, "details");
        }
        t_sailStream reader(stream, "", false, nullptr);
        reader.GetBlocks();
        const t_liste_infoBlocs& list = reader.GetBlockList();
        ASSERT_EQ(list.GetCount(), 4) << compressed;
        EXPECT_EQ(list.get_element(0).kind, kBlockSleeve);
        EXPECT_EQ(list.get_element(1).kind, kBlockSkeleton);
        EXPECT_EQ(list.get_element(2).kind, kBlockDetails);
        // The list ends with a default entry that stands for the end of the directory, so three
        // blocks give a count of 4.
        EXPECT_EQ(list.get_element(3), t_infoBloc{});
        EXPECT_EQ(reader.ReadBlock(kBlockSkeleton, fake_codec())->text, "third");
        EXPECT_EQ(reader.ReadBlock(kBlockSleeve, fake_codec())->text, "sleeve");
        EXPECT_EQ(reader.ReadBlock(kBlockDetails, fake_codec())->text, "details");
        const std::vector<uint8_t> bytes = stream.Bytes();
        EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 9, bytes.end()), ByteBuilder().u8(8).i64(-1).data());
    }
}

TEST(SailStream, RemovingABlockMovesALongFollowingBlockWhole) {
    // The block after the one replaced is longer than the 1 MiB chunk the bytes are moved in.
    std::string sleeve(1048576 + 777, '\0');
    // The pattern repeats after 23 bytes, which does not divide the chunk size, so a chunk moved
    // to the wrong place or copied twice changes the text.
    for (size_t i = 0; i < sleeve.size(); ++i)
        sleeve[i] = static_cast<char>('a' + i % 23);
    TMemoryStream stream;
    {
        t_sailStream writer(stream, "", false, nullptr);
        write_text(writer, kBlockSkeletonAlias, "first skeleton");
        write_text(writer, kBlockSleeve, sleeve);
        write_text(writer, kBlockSkeletonAlias, "second");
    }
    EXPECT_EQ(read_text(stream, kBlockSleeve), sleeve);
    EXPECT_EQ(read_text(stream, kBlockSkeleton), "second");
    // Stamp and flag, the moved sleeve, the new skeleton "second" and the end entry: 10 + 1049366
    // + 19 + 9 = 1049404 bytes. Leftovers of the removed block would make it longer.
    EXPECT_EQ(stream.GetSize(), 10 + (9 + 4 + static_cast<int64_t>(sleeve.size())) + (9 + 4 + 6) + 9);
}

TEST(SailStream, AWriterThatFailsLeavesTheStreamAsItWas) {
    // Writes four bytes before it throws, so there is partial output that must not reach the
    // stream.
    const auto failing_writer = [](TStream& s) {
        s.WriteInt32(1);
        throw EWriteError("no room");
    };
    for (bool compressed : {false, true}) {
        TMemoryStream stream;
        t_sailStream writer(stream, "", compressed, nullptr);
        EXPECT_THROW(writer.WriteBlockContents(kBlockSleeve, failing_writer), EWriteError);
        // Not even the stamp may be written: a new stream stays empty until the first block's
        // contents are complete.
        EXPECT_EQ(stream.GetSize(), 0) << compressed;
        write_text(writer, kBlockSkeletonAlias, "skeleton");
        write_text(writer, kBlockSleeve, "sleeve");
        const std::vector<uint8_t> before = stream.Bytes();
        // Here an older skeleton exists. It must not be removed until the new contents are ready,
        // or the failure would lose it.
        EXPECT_THROW(writer.WriteBlockContents(kBlockSkeletonAlias, failing_writer), EWriteError);
        EXPECT_EQ(stream.Bytes(), before) << compressed;
        EXPECT_EQ(read_text(stream, kBlockSkeleton), "skeleton");
    }
}

TEST(SailStream, TheSixCharacterStampWithItsOffsetTable) {
    // Int32 6, "010199", ten offsets, then the skeleton's contents at offset 50 up to the end.
    ByteBuilder b;
    // Length, six characters and ten Int32 offsets take 4 + 6 + 40 = 50 bytes, which is why the
    // first offset is 50. The two-digit year 99 is widened to 1999 in the version text.
    b.i32(6).raw("010199").i32(50);
    for (int i = 1; i < 10; ++i)
        b.i32(0);
    b.i32(3).raw("abc").raw("tail");
    std::unique_ptr<TMemoryStream> stream = b.stream();
    t_sailStream reader(*stream, "", false, nullptr);
    EXPECT_EQ(reader.GetVersionText(), "01011999");
    std::unique_ptr<FakeBlock> skeleton = reader.ReadBlock(kBlockSkeleton, fake_codec());
    EXPECT_EQ(skeleton->text, "abc");
    // With no other offset to end it, the skeleton runs to the end of the data: 4 + 3 + 4 = 11
    // bytes, "tail" included. The codec simply stops reading earlier.
    EXPECT_EQ(skeleton->window, 11);
    EXPECT_EQ(reader.ReadBlock(kBlockPanels, fake_codec())->text, "<empty>");
    // That form is never written.
    EXPECT_THROW(write_text(reader, kBlockPanels, "x"), EWriteError);
}

TEST(SailStream, OffsetTableExtentsDecideWhichBlocksArePresent) {
    // Stamp at offset 0 (its first Int32 is neither 6 nor 9), then the table at 9: skeleton 49,
    // panels 60, battens 60 (so the panels have no extent), sleeve 70.
    ByteBuilder b;
    // The table fills bytes 9 to 48. The skeleton takes 6 bytes from 49 and five dashes pad it to
    // 60; the next block takes 5 and is padded to 70. Panels and battens share offset 60, so the
    // panels span 60 to 60 and count as absent, although readable bytes lie there.
    b.stamp("15032001").i32(49).i32(60).i32(60).i32(70);
    for (int i = 4; i < 10; ++i)
        b.i32(0);
    b.i32(2).raw("sk").raw("-----").i32(1).raw("b").raw("12345").i32(2).raw("sl");
    std::unique_ptr<TMemoryStream> stream = b.stream();
    t_sailStream reader(*stream, "", false, nullptr);
    EXPECT_EQ(reader.ReadBlock(kBlockSkeleton, fake_codec())->text, "sk");
    EXPECT_EQ(reader.ReadBlock(kBlockPanels, fake_codec())->text, "<empty>");
    EXPECT_EQ(reader.ReadBlock(kBlockSleeve, fake_codec())->text, "sl");
}

TEST(SailStream, Int32EntryHeadersUpTo07072002) {
    TMemoryStream written;
    {
        t_sailStream writer(written, "01012002", false, nullptr);
        write_text(writer, kBlockPanels, "pan");
    }
    // Under this stamp an entry header is one kind byte and an Int32, 5 bytes in all, and no flag
    // byte follows the stamp. The panels entry is therefore 5 + 4 + 3 = 12 long and starts at byte
    // 9.
    const ByteBuilder expected =
        ByteBuilder().stamp("01012002").u8(1).i32(5 + 4 + 3).i32(3).raw("pan").u8(8).i32(-1);
    EXPECT_EQ(written.Bytes(), expected.data());
    EXPECT_EQ(read_text(written, kBlockPanels), "pan");
    // Writing at or before 31042001 is refused.
    TMemoryStream old;
    t_sailStream writer(old, "31042001", false, nullptr);
    EXPECT_THROW(write_text(writer, kBlockPanels, "x"), EWriteError);
    // The refusal comes before anything is written, so the stream does not even get a stamp.
    EXPECT_EQ(old.GetSize(), 0);
    // In an existing file the file's own stamp decides, not the one the container was made with.
    {
        // Handing over the refused stamp has no effect here: the stream already carries 01012002,
        // and the sleeve is added with that stamp's Int32 header.
        t_sailStream reopened(written, "31042001", false, nullptr);
        write_text(reopened, kBlockSleeve, "sl");
    }
    EXPECT_EQ(read_text(written, kBlockPanels), "pan");
    EXPECT_EQ(read_text(written, kBlockSleeve), "sl");
}

struct DamagedDirectory {
    const char* name;
    // The bytes that follow stamp and flag. Most cases hold an intact sleeve and then a damaged
    // skeleton entry.
    ByteBuilder entries;
    // Tells whether the damaged entry still gets into the directory. Being listed does not mean
    // that it can be read.
    bool skeleton_listed;
    bool sleeve_read;
};

TEST(SailStream, DamagedDirectoriesEndWithoutLoopingOrGoingBack) {
    const auto sleeve = [] { return ByteBuilder().u8(3).i64(9 + 4 + 2).i32(2).raw("sl"); };
    const auto cat = [](ByteBuilder a, const ByteBuilder& b) { return a.raw(b.str()); };
    // A length below the 9-byte header, be it negative, 0 or 8, cannot lead forward, so listing
    // stops there. A length past the data is listed and cut. In the last case the oversized sleeve
    // swallows the good one behind it, leaving one sleeve that cannot be read.
    const std::vector<DamagedDirectory> cases = {
        {"negative length", cat(sleeve(), ByteBuilder().u8(0).i64(-20).i32(0)), false, true},
        {"zero length", cat(sleeve(), ByteBuilder().u8(0).i64(0)), false, true},
        {"shorter than a header", cat(sleeve(), ByteBuilder().u8(0).i64(8).i32(0)), false, true},
        {"truncated header", cat(sleeve(), ByteBuilder().u8(0).i32(5)), false, true},
        {"past the data", cat(sleeve(), ByteBuilder().u8(0).i64(INT64_MAX).i32(1).raw("x")), true, true},
        {"past the data first", cat(ByteBuilder().u8(3).i64(int64_t{2147483647}).i32(2).raw("sl"), sleeve()),
         false, false},
    };
    for (const DamagedDirectory& c : cases) {
        RecordingNotifier notifier;
        std::unique_ptr<TMemoryStream> stream =
            ByteBuilder().stamp("03052024").u8(0).raw(c.entries.str()).stream();
        t_sailStream reader(*stream, "", false, nullptr);
        reader.GetBlocks();
        EXPECT_EQ(reader.IsPresent(kBlockSkeleton), c.skeleton_listed) << c.name;
        EXPECT_EQ(reader.ReadBlock(kBlockSkeleton, fake_codec())->text, "<empty>") << c.name;
        EXPECT_EQ(reader.ReadBlock(kBlockSleeve, fake_codec())->text, c.sleeve_read ? "sl" : "<empty>")
            << c.name;
        // A block that is listed but unreadable gives one message and an absent one gives none. In
        // "past the data" that is the skeleton, and in "past the data first" the sleeve, so both
        // expect 1.
        const size_t expected_messages = (c.skeleton_listed ? 1u : 0u) + (c.sleeve_read ? 0u : 1u);
        EXPECT_EQ(notifier.messages.size(), expected_messages) << c.name;
        // A new block goes where the readable directory ends.
        write_text(reader, kBlockPanels, "new");
        // The new panels must be found by a fresh reader, so they have to replace the damaged tail
        // rather than follow it, where listing would not reach them.
        EXPECT_EQ(read_text(*stream, kBlockPanels), "new") << c.name;
        EXPECT_EQ(read_text(*stream, kBlockSleeve), c.sleeve_read ? "sl" : "<empty>") << c.name;
        // Rewriting the damaged block itself, in a stream that lists it afresh.
        t_sailStream rewriter(*stream, "", false, nullptr);
        write_text(rewriter, kBlockSkeleton, "sk");
        EXPECT_EQ(read_text(*stream, kBlockSkeleton), "sk") << c.name;
        EXPECT_EQ(read_text(*stream, kBlockSleeve), c.sleeve_read ? "sl" : "<empty>") << c.name;
    }
}

// A directory whose block runs past the data, in both header forms, with a block of another kind
// before it: the block is cut to the bytes present and reads as damaged; writing it again moves
// nothing it does not own and leaves a directory that reads back whole.
TEST(SailStream, ABlockRunningPastTheDataIsCutAndRewrittenInPlace) {
    struct Case {
        const char* name;
        const char* stamp;
        int64_t length;
    };
    // The first length would overflow an Int64 if the block's position were added to it. The
    // second claims 9 + 4 + 2 = 15 bytes where 14 are present, the smallest possible overrun. The
    // third is the largest value the short header can hold.
    for (const Case& c : std::vector<Case>{{"Int64 near its largest", "03052024", INT64_MAX - 3},
                                           {"Int64 one byte past", "03052024", 9 + 4 + 2},
                                           {"Int32 at its largest", "01012002", INT32_MAX}}) {
        const bool wide = std::string(c.stamp) == "03052024";
        ByteBuilder b;
        b.stamp(c.stamp);
        if (wide)
            b.u8(0);
        // Entry headers take 9 bytes under the newer stamp and 5 under the 2002 one, which also
        // has no flag byte.
        const int64_t header = wide ? 9 : 5;
        auto entry = [&](uint8_t kind, int64_t length) -> ByteBuilder& {
            b.u8(kind);
            return wide ? b.i64(length) : b.i32(static_cast<int32_t>(length));
        };
        entry(kBlockSleeve, header + 4 + 2).i32(2).raw("sl");
        entry(kBlockFibres, c.length).i32(1).raw("x");
        std::unique_ptr<TMemoryStream> stream = b.stream();
        const int64_t size = stream->GetSize();

        RecordingNotifier notifier;
        t_sailStream writer(*stream, "", false, nullptr);
        writer.GetBlocks();
        const t_infoBloc fibres = writer.GetBlockList().GetBlockInfo(kBlockFibres);
        // The cut flag records that the stored length was not believed. Position and length now
        // end exactly at the end of the data, so later moves can rely on them.
        EXPECT_TRUE(fibres.cut) << c.name;
        EXPECT_EQ(fibres.position + fibres.length, size) << c.name;
        EXPECT_EQ(writer.ReadBlock(kBlockFibres, fake_codec())->text, "<empty>") << c.name;
        EXPECT_EQ(notifier.messages.size(), 1u) << c.name;

        // Uses the container that listed the cut block, so the removal works with the shortened
        // length. Working with the stored one would reach beyond the stream.
        write_text(writer, kBlockFibres, "fibres");
        EXPECT_EQ(read_text(*stream, kBlockFibres), "fibres") << c.name;
        EXPECT_EQ(read_text(*stream, kBlockSleeve), "sl") << c.name;
        t_sailStream reread(*stream, "", false, nullptr);
        reread.GetBlocks();
        EXPECT_FALSE(reread.GetBlockList().GetBlockInfo(kBlockFibres).cut) << c.name;
        // Sleeve, fibres and the end entry: the damaged entry is gone rather than kept beside the
        // new one.
        EXPECT_EQ(reread.GetBlockList().GetCount(), 3) << c.name;
    }
}

TEST(SailStream, LengthsTheEntryHeaderCannotHoldAreRefused) {
    // The first argument is the header size. A 5-byte header stores the length as Int32, so
    // 2147483647 is the last one accepted and 2147483648 is refused. The 9-byte header has room
    // for far more, and -1 must pass because the end entry uses it.
    EXPECT_NO_THROW(check_entry_length(5, INT32_MAX));
    EXPECT_NO_THROW(check_entry_length(5, -1));
    EXPECT_NO_THROW(check_entry_length(9, int64_t{1} << 40));
    EXPECT_THROW(check_entry_length(5, int64_t{INT32_MAX} + 1), EWriteError);
    EXPECT_THROW(check_entry_length(5, int64_t{1} << 40), EWriteError);
}

// The entry starts at byte 9, so its end would be 9 + 2147483647 = 2147483656, more than an Int32
// can hold. The sum has to be formed in a wider type, or the block would seem to end before it
// begins.
TEST(SailStream, Int32LengthOfTwoToThe31MinusOneRunsPastTheData) {
    RecordingNotifier notifier;
    std::unique_ptr<TMemoryStream> stream =
        ByteBuilder().stamp("01012002").u8(5).i32(INT32_MAX).i32(1).raw("x").stream();
    EXPECT_EQ(read_text(*stream, kBlockFibres), "<empty>");
    EXPECT_EQ(notifier.messages,
              std::vector<std::string>{"Corrupted file: Error reading file section (P-Fibers)! Some design "
                                       "information may be missing."});
}

TEST(SailStream, LaterEntriesOfAKindReplaceEarlierOnes) {
    // Kinds 10 and 0 both stand for the skeleton, so the second entry replaces the first. What
    // remains is one block and the end entry.
    std::unique_ptr<TMemoryStream> stream = ByteBuilder()
                                                .stamp("03052024")
                                                .u8(0)
                                                .u8(10)
                                                .i64(9 + 4 + 1)
                                                .i32(1)
                                                .raw("a")
                                                .u8(0)
                                                .i64(9 + 4 + 1)
                                                .i32(1)
                                                .raw("b")
                                                .u8(8)
                                                .i64(-1)
                                                .stream();
    t_sailStream reader(*stream, "", false, nullptr);
    EXPECT_EQ(reader.ReadBlock(kBlockSkeleton, fake_codec())->text, "b");
    EXPECT_EQ(reader.GetBlockList().GetCount(), 2);
}

TEST(SailStream, FailingReadersShowTheirSectionMessageAndGiveTheEmptyResult) {
    TMemoryStream stream;
    {
        t_sailStream writer(stream, "", true, nullptr);
        // Kind 7 has no section name, so its message shows the number instead, as "P-7".
        for (uint8_t kind : {kBlockSkeleton, kBlockSleeve, kBlockPatches, kBlockPanelGroups,
                             kBlockMaterialGroups, kBlockSailProperties, uint8_t{7}})
            write_text(writer, kind, "x");
    }
    TSailBlockCodec<FakeBlock> failing = fake_codec();
    failing.read = [](TStream& s, ISailContext*, const t_chaine8&, bool) -> std::unique_ptr<FakeBlock> {
        s.ReadInt64(); // past the 5 bytes of the block
        return nullptr;
    };
    // Without an empty function there is nothing to put in place of the failed block, and
    // ReadBlock returns null.
    failing.empty = nullptr;
    RecordingNotifier notifier;
    t_sailStream reader(stream, "", false, nullptr);
    for (uint8_t kind : {kBlockSkeleton, kBlockSleeve, kBlockPatches, kBlockPanelGroups, kBlockMaterialGroups,
                         kBlockSailProperties, uint8_t{7}})
        EXPECT_EQ(reader.ReadBlock(kind, failing), nullptr);
    const std::string tail = ")! Some design information may be missing.";
    const std::string head = "Corrupted file: Error reading file section (";
    EXPECT_EQ(
        notifier.messages,
        (std::vector<std::string>{
            head + "S" + tail, head + "F" + tail, head + "P-Patches" + tail, head + "GL" + tail,
            head + "TG" + tail,
            "Corrupted file: Error reading file properties section! Some design information may be missing.",
            head + "P-7" + tail}));
}

TEST(SailStream, BrokenCompressedContentsAreASectionError) {
    // Flag 1, one block whose contents are not an enciphered zlib stream, and one whose length
    // claims more bytes than the file has.
    for (const ByteBuilder& entry :
         {ByteBuilder().u8(1).i64(9 + 4).i32(77), ByteBuilder().u8(1).i64(9 + 4000).i32(77)}) {
        RecordingNotifier notifier;
        std::unique_ptr<TMemoryStream> stream =
            ByteBuilder().stamp("03052024").u8(1).raw(entry.str()).stream();
        // Bad compressed data and a length beyond the file are both caught while reading the
        // block, so each leads to the empty result and one message instead of an exception.
        EXPECT_EQ(read_text(*stream, kBlockPanels), "<empty>");
        EXPECT_EQ(notifier.messages.size(), 1u);
    }
}

TEST(SailStream, ABlockTheWriterMadeReadsBackHoweverFarItInflates) {
    // Twenty megabytes of zeros compress a thousandfold.
    const std::string zeros(size_t{20} << 20, '\0');
    TMemoryStream stream;
    {
        t_sailStream writer(stream, "", true, nullptr);
        write_text(writer, kBlockPanels, zeros);
    }
    // Makes sure the case is as extreme as intended: the stored stream has to be less than a
    // hundredth of the text.
    ASSERT_LT(stream.GetSize() * 100, static_cast<int64_t>(zeros.size()));
    RecordingNotifier notifier;
    EXPECT_EQ(read_text(stream, kBlockPanels), zeros);
    EXPECT_TRUE(notifier.messages.empty());
}

TEST(SailStream, ANewerStampWarnsOnceAndANonDigitStampIsAReadError) {
    RecordingNotifier notifier;
    // The stamp is one day later than the program's own. The block is still read, and the warning
    // is tied to the container, so the second read does not repeat it.
    std::unique_ptr<TMemoryStream> stream =
        ByteBuilder().stamp("04052024").u8(0).u8(2).i64(9 + 4 + 1).i32(1).raw("b").u8(8).i64(-1).stream();
    t_sailStream reader(*stream, "", false, nullptr);
    EXPECT_EQ(reader.ReadBlock(kBlockBattens, fake_codec())->text, "b");
    EXPECT_EQ(reader.ReadBlock(kBlockBattens, fake_codec())->text, "b");
    EXPECT_EQ(notifier.messages,
              std::vector<std::string>{
                  "This version of the program is too old to read this file. [Program:03052024 "
                  "/ File:04052024]"});

    // Eight characters and a zero byte form the stamp. With an "x" among the digits no layout can
    // be chosen, so listing the blocks raises instead of giving a section message.
    std::unique_ptr<TMemoryStream> bad = ByteBuilder().raw("0305x024").u8(0).u8(0).u8(8).i64(-1).stream();
    t_sailStream bad_reader(*bad, "", false, nullptr);
    EXPECT_THROW(bad_reader.GetBlocks(), EReadError);
}

TEST(SailStream, TheVersionTextReplacesTheStartOfTheNewStamp) {
    TMemoryStream stream;
    // The four characters given overwrite the first four of the program's stamp 03052024: day and
    // month become 1501 and the year 2024 stays.
    t_sailStream writer(stream, "1501", false, nullptr);
    EXPECT_EQ(writer.GetVersionText(), "15012024");
    // Before 23012013 there is no flag byte.
    TMemoryStream old;
    // Compression is asked for, but this stamp has no flag byte to record it, so the block is
    // stored plain. Its header already has the Int64 length, as the stamp is later than 07072002,
    // and the entry is 9 + 4 + 1 = 14 bytes long.
    t_sailStream old_writer(old, "10102010", true, nullptr);
    write_text(old_writer, kBlockPanels, "p");
    EXPECT_EQ(old.Bytes(),
              ByteBuilder().stamp("10102010").u8(1).i64(9 + 4 + 1).i32(1).raw("p").u8(8).i64(-1).data());
}

} // namespace
} // namespace tv
