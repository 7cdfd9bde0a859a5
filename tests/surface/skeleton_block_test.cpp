#include "skeleton_block.h"
#include "skeleton_fixtures.h"
#include "support/byte_builder.h"
#include "support/float_matchers.h"
#include "support/recording_notifier.h"

#include "foundation/version_stream.h"
#include "platform/exceptions.h"
#include "platform/stream.h"
#include "surface/skeleton.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace tv {
namespace {

using test::NearVec;
using test::stamp_of;

using test::Block;
using test::Section;

std::vector<uint8_t> written(const t_skeleton& sk, const std::string& p_date) {
    TMemoryStream s;
    sk.ecrire_sur_stream(s, stamp_of(p_date));
    s.SetPosition(0);
    std::vector<uint8_t> out(static_cast<size_t>(s.GetSize()));
    s.ReadBuffer(out.data(), s.GetSize());
    return out;
}

Block everything_set() {
    Block b;
    b.surCorne = true;
    b.surBordure = true;
    b.interpolation = false;
    b.modeCalculChute = 3;
    b.facteurs = {1.5f, 2, 2.5f, 3};
    b.headPennant = 0.2f;
    b.tetiere = 0.1f;
    b.guindant = 0.05f;
    b.bordure = 0.07f;
    b.ajoute = false;
    b.luffTape = 0.03f;
    b.sections = {{0.2f, 0.25f, 0.01f, 0.1f}, {0.6f, 0.65f, -0.02f, 0.12f}};
    b.kscz = 1.25f;
    b.values = {1, 2, 3};
    b.names = {"Va", "Po", "C1"};
    b.mrules = "rules.mr";
    b.symetrique = true;
    b.couleur = {10, 20, 30};
    b.orientation = 0.5f;
    b.methode = 2;
    return b;
}

TEST(SkeletonBlock, CurrentStampReadsEveryFieldAndWritesTheSameBytes) {
    const Block b = everything_set();
    auto sk = b.read();
    EXPECT_TRUE(sk->GetMode_Profil_Sur_Corne());
    EXPECT_TRUE(sk->GetMode_Profil_Sur_Bordure());
    EXPECT_FALSE(sk->GetInterpolationSectionsInduitesSurValeursReelles());
    EXPECT_EQ(sk->GetmodeCalculChute(), 3);
    EXPECT_FLOAT_EQ(sk->GetFacteurPrecisionPolyChute(), 1.5f);
    EXPECT_FLOAT_EQ(sk->GetFacteurPrecisionPolyCorne(), 3.0f);
    EXPECT_FLOAT_EQ(sk->GetHeadPennantLength(), 0.2f);
    EXPECT_FLOAT_EQ(sk->GetRecouvrementMaillageTetiere(), 0.1f);
    EXPECT_FLOAT_EQ(sk->GetRecouvrementMaillageGuindant(), 0.05f);
    EXPECT_FLOAT_EQ(sk->GetRecouvrementMaillageBordure(), 0.07f);
    EXPECT_FALSE(sk->GetAjouteProfilesInduits());
    EXPECT_FLOAT_EQ(sk->GetLuffTapeOffset(), 0.03f);
    EXPECT_EQ(sk->Gettriangle(), test::default_corners());
    ASSERT_EQ(sk->GetNbSectionsDeControle(), 2);
    EXPECT_FLOAT_EQ(sk->get_sectionDeControle(1)->GethauteurCh(), 0.65f);
    EXPECT_FLOAT_EQ(sk->get_sectionDeControle(1)->Getinclinaison(), -0.02f);
    EXPECT_FLOAT_EQ(sk->get_sectionDeControle(1)->GetVa(), 0.12f);
    EXPECT_FLOAT_EQ(sk->Getinfos_lois().KSCz, 1.25f);
    EXPECT_EQ(sk->Getinfos_lois().nom_loi.GetStrings(2), "C1");
    EXPECT_FLOAT_EQ(sk->Getinfos_lois().valeur_loi.GET_valeur(2), 3.0f);
    EXPECT_EQ(sk->GetMRulesFilename(), "rules.mr");
    EXPECT_TRUE(sk->GetSymetrique());
    EXPECT_EQ(sk->Getcouleur_Squelette(), (t_coulRGB{10, 20, 30}));
    EXPECT_FLOAT_EQ(sk->GetdefaultSailOrientation(), 0.5f);
    EXPECT_EQ(sk->GetMethodForNormaleMoyenneZone(), 2);
    EXPECT_FLOAT_EQ(sk->Getfacteur_raideur_surface(), 1.0f);
    EXPECT_EQ(sk->GetProprietes_Coupes().nombre, 10);
    // The induced sections are there as soon as the block is read.
    EXPECT_EQ(sk->GetNbSectionsInduite(), 2);
    EXPECT_EQ(sk->get_sectionInduite(2), nullptr);
    EXPECT_EQ(sk->get_sectionInduite(-1), nullptr);
    EXPECT_EQ(written(*sk, b.date), b.bytes().data());
}

TEST(SkeletonBlock, RowsFollowTheirDates) {
    struct Case {
        const char* date;
        bool surCorne, surBordure, symetrique, mrules;
        int32_t methode;
    };
    // Written with every flag set and method 2: what a stamp does not carry keeps its default.
    const Case cases[] = {
        {"05062012", true, false, true, true, 1}, // row 1, not row 2
        {"07072003", false, false, false, false, 1}, {"08072003", false, false, false, true, 1},
        {"07012004", false, false, false, true, 1},  {"08012004", false, false, true, true, 1},
        {"23062013", true, true, true, true, 1}, // no row 22
        {"31082014", true, true, true, true, 1}, // one byte: 2 reads 1
        {"01092014", true, true, true, true, 2}, // an Int32
    };
    for (const Case& c : cases) {
        Block b = everything_set();
        b.date = c.date;
        auto sk = b.read();
        EXPECT_EQ(sk->GetMode_Profil_Sur_Corne(), c.surCorne) << c.date;
        EXPECT_EQ(sk->GetMode_Profil_Sur_Bordure(), c.surBordure) << c.date;
        EXPECT_EQ(sk->GetSymetrique(), c.symetrique) << c.date;
        EXPECT_EQ(sk->GetMRulesFilename().empty(), !c.mrules) << c.date;
        EXPECT_EQ(sk->GetMethodForNormaleMoyenneZone(), c.methode) << c.date;
        // An old block has the defaults of the newer rows.
        if (std::string(c.date) == "07072003") {
            EXPECT_TRUE(sk->GetInterpolationSectionsInduitesSurValeursReelles());
            EXPECT_FLOAT_EQ(sk->GetRecouvrementMaillageGuindant(), -1.0f);
            EXPECT_EQ(sk->Getcouleur_Squelette(), (t_coulRGB{0, 0, 0}));
        }
    }
}

TEST(SkeletonBlock, NamesAreCutOrPaddedToTheValues) {
    Block b = everything_set();
    b.date = "21092003";
    b.values = {1, 2};
    EXPECT_EQ(b.read()->Getinfos_lois().nom_loi.GetCount(), 0);

    b.date = "22092003";
    b.names = {"a", "b", "c"};
    auto cut = b.read();
    ASSERT_EQ(cut->Getinfos_lois().nom_loi.GetCount(), 2);
    EXPECT_EQ(cut->Getinfos_lois().nom_loi.GetStrings(1), "b");

    b.names = {"a"};
    auto padded = b.read();
    ASSERT_EQ(padded->Getinfos_lois().nom_loi.GetCount(), 2);
    EXPECT_EQ(padded->Getinfos_lois().nom_loi.GetStrings(1), "");
}

TEST(SkeletonBlock, ValuesReadWithoutNamesAreWrittenWithAnEmptyNameEach) {
    // A block from before the names holds values only; the current stamp's reader gives each value
    // a name, so the block is written with them and reads back to the same bytes.
    Block old;
    old.date = "21092003";
    old.values = {1, 2};
    Block current;
    current.values = {1, 2};
    current.names = {"", ""};
    const std::vector<uint8_t> first = written(*old.read(), current.date);
    EXPECT_EQ(first, current.bytes().data());
    TMemoryStream s;
    s.WriteBuffer(first.data(), static_cast<int64_t>(first.size()));
    s.SetPosition(0);
    EXPECT_EQ(written(*t_skeleton::loadfromStream(nullptr, s, stamp_of(current.date)), current.date), first);
}

TEST(SkeletonBlock, OlderStampsWriteWhatTheReaderReads) {
    auto sk = everything_set().read();
    // 1 January 2010: no rows 1 to 10, 21, 22; the colour is there.
    Block at2010 = everything_set();
    at2010.date = "01012010";
    EXPECT_EQ(written(*sk, "01012010"), at2010.bytes().data());
    // 1 January 2003: no names, rules file or symmetry either, and it reads back.
    const std::vector<uint8_t> old = written(*sk, "01012003");
    TMemoryStream s;
    s.WriteBuffer(old.data(), static_cast<int64_t>(old.size()));
    s.SetPosition(0);
    auto back = t_skeleton::loadfromStream(nullptr, s, stamp_of("01012003"));
    EXPECT_EQ(s.GetPosition(), s.GetSize());
    EXPECT_EQ(back->Gettriangle(), sk->Gettriangle());
    EXPECT_EQ(back->GetNbSectionsDeControle(), 2);
    EXPECT_FALSE(back->GetSymetrique());
}

TEST(SkeletonBlock, SectionsComeBackSortedByLuffHeight) {
    Block b;
    b.sections = {{0.7f, 0.7f, 0, 0.1f}, {0.1f, 0.1f, 0, 0.1f}, {0.4f, 0.4f, 0, 0.1f}};
    auto sk = b.read();
    ASSERT_EQ(sk->GetNbSectionsDeControle(), 3);
    EXPECT_FLOAT_EQ(sk->get_sectionDeControle(0)->GethauteurGu(), 0.1f);
    EXPECT_FLOAT_EQ(sk->get_sectionDeControle(1)->GethauteurGu(), 0.4f);
    EXPECT_FLOAT_EQ(sk->get_sectionDeControle(2)->GethauteurGu(), 0.7f);
    // Read with both chord ends at the origin, then placed between the luff and the leech.
    EXPECT_THAT(sk->get_sectionDeControle(0)->GetPoint2(), NearVec(sk->Pt_Chute_Spec(0.1f), 0));
}

TEST(SkeletonBlock, SectionsAtTheFootKeepTheirOrderThroughSaveAndLoad) {
    // Two sections at luff height 0, told apart by their leech heights: the rebuild raises the
    // first to the lowest height, and the list must come back in the same order every time.
    Block b;
    b.sections = {{0, 0.3f, 0, 0.1f}, {0, 0.6f, 0, 0.1f}, {0.5f, 0.5f, 0, 0.1f}};
    auto sk = b.read();
    auto heights = [](const t_skeleton& s) {
        std::vector<std::pair<float, float>> out;
        for (int32_t i = 0; i < s.GetNbSectionsDeControle(); ++i)
            out.emplace_back(s.get_sectionDeControle(i)->GethauteurGu(),
                             s.get_sectionDeControle(i)->GethauteurCh());
        return out;
    };
    const std::vector<std::pair<float, float>> first = heights(*sk);
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(first[0], std::make_pair(kFirstSectionMinHeight, 0.3f));
    EXPECT_EQ(first[1], std::make_pair(0.0f, 0.6f));
    for (int round = 0; round < 2; ++round) {
        TMemoryStream s;
        sk->ecrire_sur_stream(s, stamp_of("03052024"));
        s.SetPosition(0);
        sk = t_skeleton::loadfromStream(nullptr, s, stamp_of("03052024"));
        EXPECT_EQ(heights(*sk), first) << "after save and load " << round + 1;
    }
}

TEST(SkeletonBlock, SectionsWithLuffHeightsThatAreNoNumbersKeepTheirOrderThroughSaveAndLoad) {
    // The rebuild raises a first section whose height is no number to the lowest height; the
    // sections after it in the list as read (another such height, one below the foot) must stay
    // after it, or the next reading sorts them first. Their depths tell them apart in the bytes.
    // Splines through such heights fail, with notices.
    test::RecordingNotifier notifier;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<std::vector<float>> cases = {
        {nan, nan, -2, 0, 0.5f}, {nan, -0.5f}, {nan, 0, nan}, {0, nan, -3e-7f}, {0.3f, nan, -1, nan}};
    for (const std::vector<float>& heights : cases) {
        Block b;
        for (size_t i = 0; i < heights.size(); ++i)
            b.sections.push_back({heights[i], heights[i], 0, 0.01f * static_cast<float>(i + 1)});
        auto sk = b.read();
        const std::vector<uint8_t> first = written(*sk, "03052024");
        TMemoryStream s;
        s.WriteBuffer(first.data(), static_cast<int64_t>(first.size()));
        s.SetPosition(0);
        sk = t_skeleton::loadfromStream(nullptr, s, stamp_of("03052024"));
        EXPECT_EQ(written(*sk, "03052024"), first) << "sections " << ::testing::PrintToString(heights);
    }
}

TEST(SkeletonBlock, CornersThatAreNotNumbersAreRepairedWithOneMessage) {
    test::RecordingNotifier notifier;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Block b;
    b.corners.ecoute = {nan, nan, nan};
    b.corners.amure = {nan, 0, 0};
    auto sk = b.read();
    ASSERT_EQ(notifier.messages.size(), 1u);
    EXPECT_EQ(notifier.messages[0],
              "Error during geometry loading. Invalid parameters for the point(s): Clew, Tack\r\n"
              "Please check the geometry parameters of the sail.");
    EXPECT_EQ(sk->Gettriangle(), test::default_corners());

    // Clew, tack and head forward at the origin: the small default sail, without a word.
    notifier.messages.clear();
    Block small;
    small.corners.ecoute = small.corners.amure = small.corners.drisse = {0, 0, 0};
    const t_triangle t = small.read()->Gettriangle();
    EXPECT_TRUE(notifier.messages.empty());
    EXPECT_THAT(t.ecoute, NearVec(t_vect3{-1, 0, 0}, 0));
    EXPECT_THAT(t.drisse, NearVec(t_vect3{-0.5f, 1.2f, 0}, 1e-7));
    EXPECT_THAT(t.corne, NearVec(t_vect3{-0.505f, 1.2f, 0}, 1e-7));
}

TEST(SkeletonBlock, HostileBlocksRaiseTheReadError) {
    Block unknown;
    unknown.lawTag = 7;
    Block negSections;
    negSections.sectionCount = -1;
    Block hugeSections;
    hugeSections.sectionCount = 0x7fffffff;
    Block negValues;
    negValues.valueCount = -5;
    Block hugeValues;
    hugeValues.valueCount = 0x7fffffff;
    Block hugeNames;
    hugeNames.nameCount = 0x7fffffff;
    // Outline factors that would multiply an edge's intervals past any outline.
    Block hugeFactor;
    hugeFactor.facteurs[2] = 1.5e7f;
    Block factorPastBound;
    factorPastBound.facteurs[0] = std::nextafter(kMaxOutlinePrecisionFactor, 1e9f);
    Block nanFactor;
    nanFactor.facteurs[3] = std::numeric_limits<float>::quiet_NaN();
    for (const Block* b : {&unknown, &negSections, &hugeSections, &negValues, &hugeValues, &hugeNames,
                           &hugeFactor, &factorPastBound, &nanFactor}) {
        auto s = b->bytes().stream();
        EXPECT_THROW(t_skeleton::loadfromStream(nullptr, *s, stamp_of(b->date)), EReadError);
    }
    // At the bound, and below 0, factors read as stored.
    Block edgeFactors;
    edgeFactors.facteurs = {kMaxOutlinePrecisionFactor, -2.0f, 0.0f, 1.0f};
    const auto edgeStream = edgeFactors.bytes().stream();
    const auto edgeSkeleton = t_skeleton::loadfromStream(nullptr, *edgeStream, stamp_of(edgeFactors.date));
    EXPECT_EQ(edgeSkeleton->GetFacteurPrecisionPolyChute(), kMaxOutlinePrecisionFactor);
    EXPECT_EQ(edgeSkeleton->GetFacteurPrecisionPolyGuindant(), -2.0f);

    // A block cut anywhere.
    const Block full = everything_set();
    const std::vector<uint8_t> bytes = full.bytes().data();
    for (size_t n = 0; n < bytes.size(); n += 3) {
        TMemoryStream s;
        s.WriteBuffer(bytes.data(), static_cast<int64_t>(n));
        s.SetPosition(0);
        EXPECT_THROW(t_skeleton::loadfromStream(nullptr, s, stamp_of(full.date)), EReadError) << n;
    }
}

} // namespace
} // namespace tv
