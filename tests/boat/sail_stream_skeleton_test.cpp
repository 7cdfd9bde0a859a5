/*
 * Checks how a sail container stores its skeleton: writing again replaces the block, also through
 * a second container on the same stream, and reading gives a fresh object. Since a skeleton has
 * many parts, equality is judged by serialising both sides under the same stamp. A damaged block
 * and an absent one both give null, but just the damaged one shows a message.
 */
#include "boat/sail/sail_stream.h"

#include "support/recording_notifier.h"
#include "surface/skeleton.h"
#include "surface/skeleton_fixtures.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

std::vector<uint8_t> block_bytes(const t_skeleton& p_skeleton, const t_chaine8& p_stamp) {
    TMemoryStream s;
    p_skeleton.ecrire_sur_stream(s, p_stamp);
    return s.Bytes();
}

TEST(SailStreamSkeleton, ASkeletonWrittenTwiceIsOneBlockThatReadsBack) {
    for (bool compressed : {false, true}) {
        const std::unique_ptr<t_skeleton> first = test::assemble(test::default_corners());
        test::LawDepths depths;
        // The second skeleton differs from the first in this depth, so the comparison below can
        // tell which of them was kept.
        depths.chute = 0.3f;
        const std::unique_ptr<t_skeleton> second = test::assemble(test::default_corners(), depths);
        TMemoryStream stream;
        {
            t_sailStream writer(stream, "", compressed, nullptr);
            writer.WriteSkeleton(first.get());
            // Writing null adds no block: the list later holds the skeleton and the end entry,
            // which makes 2.
            writer.WriteSkeleton(nullptr);
        }
        {
            t_sailStream reopened(stream, "", compressed, nullptr);
            reopened.WriteSkeleton(second.get());
        }
        t_sailStream reader(stream, "", false, nullptr);
        std::unique_ptr<t_skeleton> read = reader.ReadSkeleton();
        ASSERT_NE(read, nullptr) << compressed;
        EXPECT_EQ(reader.GetBlockList().GetCount(), 2);
        EXPECT_EQ(reader.GetBlockList().get_element(0).kind, kBlockSkeleton);
        EXPECT_EQ(block_bytes(*read, reader.GetStamp()), block_bytes(*second, reader.GetStamp()));
        // Each read builds a skeleton of its own.
        std::unique_ptr<t_skeleton> again = reader.ReadSkeleton();
        ASSERT_NE(again, nullptr);
        EXPECT_NE(again.get(), read.get());
    }
}

TEST(SailStreamSkeleton, ADamagedSkeletonBlockShowsItsMessageAndGivesNone) {
    TMemoryStream stream;
    {
        t_sailStream writer(stream, "", false, nullptr);
        // The block holds nothing but the Int32 -7, which is no valid start of a skeleton.
        writer.WriteBlockContents(kBlockSkeleton, [](TStream& s) { s.WriteInt32(-7); });
    }
    test::RecordingNotifier notifier;
    t_sailStream reader(stream, "", false, nullptr);
    EXPECT_EQ(reader.ReadSkeleton(), nullptr);
    EXPECT_EQ(notifier.messages,
              std::vector<std::string>{
                  "Corrupted file: Error reading file section (S)! Some design information may be missing."});
    // Absent: none, without a message.
    TMemoryStream empty;
    t_sailStream none(empty, "", false, nullptr);
    EXPECT_EQ(none.ReadSkeleton(), nullptr);
    EXPECT_EQ(notifier.messages.size(), 1u);
}

} // namespace
} // namespace tv
