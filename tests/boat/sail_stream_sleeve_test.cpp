/*
 * Checks the sleeve block of a sail container. A sleeve with changed values must come back byte
 * for byte, plain and compressed, while a damaged or absent block gives a new sleeve that belongs
 * to the sail. Damage is reported with the section message and absence is silent.
 */
#include "boat/sail/sail_stream.h"

#include "support/recording_notifier.h"
#include "support/stamps.h"
#include "zones/fourreau.h"
#include "zones/fourreau_fixtures.h"
#include "zones/info_panneau.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace tv {
namespace {

const std::string kSleeveMessage =
    "Corrupted file: Error reading file section (F)! Some design information may be missing.";

// Serialises a sleeve without the container around it. It serves to compare two sleeves and as raw
// material for the damaged blocks.
std::vector<uint8_t> payload(const t_fourreau& p_fourreau, const t_chaine8& p_stamp) {
    TMemoryStream s;
    p_fourreau.ecrire_sur_stream(s, p_stamp);
    return s.Bytes();
}

// A new sleeve of the sail, as the container gives for a block it has not got or cannot read.
void expect_default_sleeve(const t_fourreau* p_fourreau, ISailContext* p_sail) {
    ASSERT_NE(p_fourreau, nullptr);
    EXPECT_EQ(p_fourreau->Getparent(), p_sail);
    EXPECT_EQ(p_fourreau->Getcams().f_contraintes.GetCount(), 2);
    EXPECT_EQ(p_fourreau->Getliste_infosPanneaux().get_InfoPanneau(0)->f_GroupeTissu, "");
    EXPECT_EQ(p_fourreau->Getmast().f_sectionBase, 0.05f);
}

TEST(SailStreamSleeve, ASleeveBlockReadsBack) {
    test::VerticalLuffSail sail;
    t_fourreau f(&sail);
    // The cam constraint and the cloth group are moved away from their defaults, so a default
    // sleeve returned by mistake would fail the comparison.
    f.Getcams().f_contraintes.set_element(1, {4.0f, 0.2f, 0.0f});
    f.Getliste_infosPanneaux().get_InfoPanneau(0)->f_GroupeTissu = "Mylar";
    for (bool compressed : {false, true}) {
        SCOPED_TRACE(compressed);
        TMemoryStream stream;
        {
            t_sailStream writer(stream, "", compressed, &sail);
            writer.WriteBlock(kBlockSleeve, &f, sleeve_block_codec(&sail));
        }
        test::RecordingNotifier notifier;
        t_sailStream reader(stream, "", false, &sail);
        const std::unique_ptr<t_fourreau> read = reader.ReadBlock(kBlockSleeve, sleeve_block_codec(&sail));
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->Getparent(), &sail);
        EXPECT_TRUE(read->GetUseCamLine());
        EXPECT_EQ(payload(*read, reader.GetStamp()), payload(f, reader.GetStamp()));
        EXPECT_TRUE(notifier.messages.empty());
    }
}

TEST(SailStreamSleeve, ADamagedOrAbsentBlockGivesANewSleeve) {
    test::VerticalLuffSail sail;
    // The bytes of a default sleeve under the stamp a new container writes, so layout and reader
    // agree until the damage is done.
    const std::vector<uint8_t> whole = payload(t_fourreau(&sail), test::stamp_of("03052024"));
    // The first writer drops the last byte, and the second keeps the length but overwrites bytes
    // 48 to 51. Together they cover contents that end early and contents that are complete but
    // hold an impossible count.
    const std::vector<std::function<void(TStream&)>> damaged = {
        [&](TStream& s) { s.WriteBuffer(whole.data(), static_cast<int64_t>(whole.size()) - 1); },
        [&](TStream& s) {
            std::vector<uint8_t> bytes = whole;
            for (size_t k = 40 + 8; k < 40 + 12; ++k)
                bytes[k] = 0xFF; // a section count of -1
            s.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
        },
    };
    for (size_t i = 0; i < damaged.size(); ++i) {
        SCOPED_TRACE(i);
        TMemoryStream stream;
        {
            t_sailStream writer(stream, "", false, &sail);
            writer.WriteBlockContents(kBlockSleeve, damaged[i]);
        }
        test::RecordingNotifier notifier;
        t_sailStream reader(stream, "", false, &sail);
        expect_default_sleeve(reader.ReadBlock(kBlockSleeve, sleeve_block_codec(&sail)).get(), &sail);
        EXPECT_EQ(notifier.messages, std::vector<std::string>{kSleeveMessage});
    }

    // A stream without data has no directory to search, so the codec's empty result is used and no
    // message appears.
    TMemoryStream empty;
    test::RecordingNotifier notifier;
    t_sailStream none(empty, "", false, &sail);
    expect_default_sleeve(none.ReadBlock(kBlockSleeve, sleeve_block_codec(&sail)).get(), &sail);
    EXPECT_TRUE(notifier.messages.empty());
}

} // namespace
} // namespace tv
