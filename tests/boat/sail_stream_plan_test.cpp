/*
 * Writes cutting plans of five kinds into a sail container and reads them back through the codec
 * made for their block. A table pairs the block byte with the plan kind and the name used in the
 * error message. Every row is run twice, once with a whole block and once with one too short to
 * read, where a default plan of the same kind must come back.
 */
#include "boat/sail/sail_stream.h"

#include "support/recording_notifier.h"
#include "surface/sail_surface_fixtures.h"
#include "zones/arbre_zones.h"
#include "zones/plan_de_coupe.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tv {
namespace {

TEST(SailStreamPlan, PlanBlocksReadBackUnderTheirKinds) {
    const struct {
        uint8_t block;
        int32_t kind;
        const char* name;
    } cases[] = {{kBlockPanels, kPlanKindPanels, "Panels"},
                 {kBlockBattens, kPlanKindBattens, "Battens"},
                 {kBlockPatches, kPlanKindPatches, "Patches"},
                 {kBlockFibres, kPlanKindFibres, "Fibers"},
                 {kBlockDetails, kPlanKindDetails, "Details"}};
    test::SailWithSurface sail;
    sail.Prendre(test::skeleton_from({}, &sail));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        t_plan_de_coupe plan(&sail, c.kind);
        // A new plan has this set to true, so false after reading proves that the value came from
        // the stream and not from a default.
        plan.f_DisplayOnTop = false;
        TMemoryStream stream;
        {
            t_sailStream writer(stream, "", true, &sail);
            writer.WriteBlock(c.block, &plan, plan_block_codec(&sail, c.block));
        }
        test::RecordingNotifier notifier;
        {
            // The plan was written compressed but the reader is opened with false: for an existing
            // stream, the flag stored in it decides.
            t_sailStream reader(stream, "", false, &sail);
            const auto read = reader.ReadBlock(c.block, plan_block_codec(&sail, c.block));
            ASSERT_NE(read, nullptr);
            EXPECT_EQ(read->GetType_Plan(), c.kind);
            EXPECT_EQ(read->Getparent(), &sail);
            EXPECT_FALSE(read->GetDisplayOnTop());
            EXPECT_TRUE(notifier.messages.empty());
        }

        // A block cut short gives a new plan of the kind and the message.
        TMemoryStream damaged;
        {
            t_sailStream writer(damaged, "", false, &sail);
            // A single zero byte is too little for a plan. The entry around it is well formed, so
            // the failure arises in the codec and not in the directory.
            writer.WriteBlockContents(c.block, [](TStream& s) { s.WriteUInt8(0); });
        }
        t_sailStream reader(damaged, "", false, &sail);
        const auto fresh = reader.ReadBlock(c.block, plan_block_codec(&sail, c.block));
        ASSERT_NE(fresh, nullptr);
        EXPECT_EQ(fresh->GetType_Plan(), c.kind);
        EXPECT_TRUE(fresh->GetDisplayOnTop());
        EXPECT_EQ(fresh->Getarbre_zones()->GetidentificateurZone(), "A");
        EXPECT_EQ(notifier.messages, std::vector<std::string>{
                                         "Corrupted file: Error reading file section (P-" +
                                         std::string(c.name) + ")! Some design information may be missing."});
    }
}

} // namespace
} // namespace tv
