// The wing mast in the structural model: its reference and attachment nodes, one chord membrane
// per part with its sail record, the free-edge rule and the anchors' nodes.
#include "cst_tree_lines.h"
#include "foundation/mat44.h"
#include "platform/string_list.h"
#include "rig/structural_elements.h"
#include "rig/structural_model.h"
#include "rig/wing.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tv {
namespace {

// Each section gets the same outline of chord 1, drawn as one side only from (0, 0) to (1, 0).
// Wings built from it do not taper, so the lengths expected below are plain fractions of 1.
std::unique_ptr<t_WingSection> export_section(int32_t p_level, int32_t p_part) {
    auto s = std::make_unique<t_WingSection>();
    s->f_idLevel = p_level;
    s->f_idPart = p_part;
    s->f_RefSection = "profile";
    for (const t_vect2& point : {t_vect2{0, 0}, t_vect2{0.1f, 0.08f}, t_vect2{0.4f, 0.1f}, t_vect2{1, 0}})
        s->f_PolySection.Ajouter(point);
    return s;
}

// A straight wing "W" of one part, levels at 0 and 10.
std::unique_ptr<t_Wing> export_wing(int32_t p_rings = 30) {
    auto p = std::make_unique<t_pWing>();
    p->nom = "W";
    p->f_WingNPtsPerSec = 12;
    // This counts the intervals between rings, not the rings: 30 gives 31 rings of nodes in the
    // model, as the node count in OneMembraneOfChordNodes shows.
    p->f_WingNbMeshSections = p_rings;
    p->f_sections.f_LevelHeights.Ajouter(0);
    p->f_sections.f_LevelHeights.Ajouter(10);
    p->f_sections.ajouterSection(export_section(0, 0));
    p->f_sections.ajouterSection(export_section(1, 0));
    return std::make_unique<t_Wing>(std::move(p));
}

class WingExport : public ::testing::Test {
protected:
    bool Export(t_Wing& p_wing) {
        // The model is made on the first call only. A second call in the same test meets the tree
        // and the exportes list as the first one left them, which the repeated export in
        // OneMembraneOfChordNodes depends on.
        if (!suivi)
            suivi = std::make_unique<t_SuiviModelFile>(t_modelType::MT_EF, 1, false);
        return p_wing.CompleterListeElementCSTFile(mat44_identity(), mat44_identity(), suivi.get(), &Root(),
                                                   true, nullptr, true, false, &exportes, nullptr, nullptr,
                                                   nullptr, false);
    }
    // Dereferences suivi, so Export must have run first; the same holds for Count and Find, which
    // go through here.
    t_CST_listeObject& Root() { return suivi->GetListeObjRoot(); }
    // Looks at the root's direct elements only and compares the class name exactly, so an object
    // of a derived class is not counted under its base, unlike with the dynamic_casts in the
    // tests.
    int32_t Count(std::string_view p_class, const std::string& p_nameHolds = "") {
        int32_t n = 0;
        for (int32_t i = 0; i < Root().Getelements().GetCount(); ++i) {
            const t_element3D* e = Root().Getelements().get_element(i);
            if (e->GetClassName() == p_class && test::cst_name(e).find(p_nameHolds) != std::string::npos)
                ++n;
        }
        return n;
    }
    // Returns the first element whose whole name matches, or null. A dynamic_cast of null is null
    // too, so one ASSERT_NE after the cast catches both a missing element and one of the wrong
    // type. The model keeps ownership.
    const t_element3D* Find(const std::string& p_name) {
        for (int32_t i = 0; i < Root().Getelements().GetCount(); ++i)
            if (test::cst_name(Root().Getelements().get_element(i)) == p_name)
                return Root().Getelements().get_element(i);
        return nullptr;
    }

    std::unique_ptr<t_SuiviModelFile> suivi;
    TStringList exportes;
};

TEST_F(WingExport, HeadOfTheListingWithTheRotationLock) {
    auto wing = export_wing(2);
    // Mode 2 yields the t_CST_LSQ lock checked below, whereas mode 1, in FreeLinkWithoutLock,
    // yields a t_CST_LSN and no lock.
    wing->GetpWing().f_StructureRotationMode = 2;
    ASSERT_TRUE(Export(*wing));
    std::vector<std::string> lines = test::cst_tree_lines(Root());
    // More than 12 lines are required first because resize would pad a shorter list with empty
    // lines; here it can only cut.
    ASSERT_GT(lines.size(), 12u);
    lines.resize(12);
    EXPECT_TRUE(test::matches_cst_listing(lines, "wing_export_head.txt"));
    const auto* lock = dynamic_cast<const t_CST_LSQ*>(Find("W - BLOCAGEROTATIONTUBE"));
    ASSERT_NE(lock, nullptr);
    // The spar axis in the model, whose z is the scene's y.
    EXPECT_NEAR(lock->VecteurLiaison[2], 1.0f, 1e-6f);
    EXPECT_FLOAT_EQ(lock->Kpenalisation, 28.0f * 1000000.0f / 30.0f);
    EXPECT_EQ(lock->typeBlocage, 1);
}

TEST_F(WingExport, OneMembraneOfChordNodes) {
    auto wing = export_wing();
    ASSERT_TRUE(Export(*wing));
    // 30 intervals make 31 rings, and 20 divisions of the chord make 21 nodes on each, 651 in all.
    // The 12 points per section set on the wing do not enter into it.
    EXPECT_EQ(Count("t_CST_PTD", "AEROPT_"), 31 * 21);
    // Each of the 30 x 20 = 600 cells between neighbouring nodes is split into two triangles, 1200
    // in all.
    EXPECT_EQ(Count("t_CST_T3L"), 30 * 20 * 2);
    EXPECT_EQ(Count("t_CST_VOI"), 1);
    EXPECT_EQ(Count("t_CST_LSN"), 0);
    ASSERT_EQ(suivi->f_WingsInfos.GetCount(), 1);
    EXPECT_EQ(suivi->f_WingsInfos.get_element(0)->f_nomSuivi, "W");
    EXPECT_EQ(suivi->f_WingsInfos.get_element(0)->f_WingMode, 1);
    // Names carry ring then node, both from 1, and end in the code. The four corners have -5, -4,
    // -2 and -3, the sides between them 3, 2, 0 and 1, and the interior -1; the table takes one
    // node of each kind.
    const std::vector<std::pair<std::string, int32_t>> kinds = {
        {"W - AEROPT_1_1_TYPE-5", -5},  {"W - AEROPT_1_2_TYPE3", 3},   {"W - AEROPT_1_21_TYPE-4", -4},
        {"W - AEROPT_2_1_TYPE2", 2},    {"W - AEROPT_2_9_TYPE-1", -1}, {"W - AEROPT_2_21_TYPE0", 0},
        {"W - AEROPT_31_1_TYPE-2", -2}, {"W - AEROPT_31_5_TYPE1", 1},  {"W - AEROPT_31_21_TYPE-3", -3},
    };
    for (const auto& [name, code] : kinds) {
        const auto* node = dynamic_cast<const t_CST_PTD*>(Find(name));
        ASSERT_NE(node, nullptr) << name;
        EXPECT_EQ(node->typePointTN, code) << name;
        EXPECT_EQ(node->typePointTNAero, code) << name;
    }
    // The first triangle's sides from its nodes: a twentieth of the chord along it.
    for (int32_t i = 0; i < Root().Getelements().GetCount(); ++i)
        if (const auto* t3 = dynamic_cast<const t_CST_T3L*>(Root().Getelements().get_element(i))) {
            EXPECT_NEAR(t3->L3, 1.0f / 20, 1e-4f);
            EXPECT_NE(t3->Tissu, nullptr);
            break;
        }
    // Once only.
    EXPECT_FALSE(Export(*wing));
    // The refused export must also leave the tree as it was, with no second sail record.
    EXPECT_EQ(Count("t_CST_VOI"), 1);
}

TEST_F(WingExport, FreeLinkWithoutLock) {
    auto wing = export_wing(2);
    wing->GetpWing().f_StructureRotationMode = 1;
    ASSERT_TRUE(Export(*wing));
    const auto* position = dynamic_cast<const t_CST_PTS*>(Find("W - TUBEANCHORAGE"));
    ASSERT_NE(position, nullptr);
    EXPECT_EQ(position->Liberte, 1);
    ASSERT_NE(position->lienPAssoc, nullptr);
    EXPECT_EQ(position->lienPAssoc->Liberte, 1);
    EXPECT_EQ(Count("t_CST_LSN"), 1);
    EXPECT_EQ(Count("t_CST_LSQ"), 0);
}

TEST_F(WingExport, FacingPartsAndAnchorSegments) {
    auto p = std::make_unique<t_pWing>();
    p->nom = "W";
    p->f_WingNPtsPerSec = 12;
    p->f_WingNbMeshSections = 2;
    p->f_sections.f_LevelHeights.Ajouter(0);
    p->f_sections.f_LevelHeights.Ajouter(10);
    for (int32_t level = 0; level < 2; ++level) {
        auto mast = export_section(level, 0);
        // With chords of 1, a connection 1.01 from the origin leaves a gap of 0.01 between the
        // parts, under the limit of 1 / 25 = 0.04 that decides f_WingMode below.
        mast->f_listeConnexions.Ajouter({-1.01f, 0});
        mast->f_listeConnexionsNames.Add("aft");
        p->f_sections.ajouterSection(std::move(mast));
        auto flap = export_section(level, 1);
        // The host has the lower part number: a part hung on one placed later is treated as having
        // no host, and would stand at its own origin.
        flap->f_ConnectedToPart = 0;
        flap->f_ConnectedToConnexion = "aft";
        p->f_sections.ajouterSection(std::move(flap));
    }
    p->listePoints.ajouter({0, 0, 5});
    p->listeNoms.Add("BLSEG1");
    p->listePoints.ajouter({0, 0, 6});
    // Differs from the first name only in case. The checks below expect one t_CST_BLSEG holding
    // one node, so this spelling adds neither a segment nor an entry. Names and points are
    // parallel lists and must be added in step.
    p->listeNoms.Add("blseg1");
    t_Wing wing(std::move(p));
    ASSERT_TRUE(Export(wing));
    ASSERT_EQ(suivi->f_WingsInfos.GetCount(), 2);
    // Part 0's opposite edge runs 0.01 from the flap's lead edge, within a twenty-fifth of the chord.
    EXPECT_EQ(suivi->f_WingsInfos.get_element(0)->f_WingMode, 0);
    EXPECT_EQ(suivi->f_WingsInfos.get_element(1)->f_WingMode, 1);

    EXPECT_NE(Find("W - BLSEG1"), nullptr);
    const auto* segment = dynamic_cast<const t_CST_BLSEG*>(Find("W_Anc_BLSEG1"));
    ASSERT_NE(segment, nullptr);
    // Stops the test before liste[0] is read from an empty list.
    ASSERT_EQ(segment->liste.size(), 1u);
    EXPECT_EQ(segment->liste[0], Find("W - BLSEG1"));
    EXPECT_EQ(Count("t_CST_BLSEG"), 1);
    EXPECT_EQ(Count("t_CST_PTD", "W - ANC_"), 2);
}

} // namespace
} // namespace tv
