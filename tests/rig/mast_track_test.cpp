/*
 * Tubes are built from description lines, adjusted through their parameters and exported into a
 * structural model, whose elements are then counted and measured. Export replaces the model on
 * each call, and Root, All and CountNamed read the latest one, so they need a prior Export and
 * pointers they returned must not be used after the next. The MastAero tests skip the model and
 * call the membrane's free functions directly, with distances, type codes and sizes worked out by
 * hand.
 */
#include "rig/mast_track.h"

#include "cst_tree_lines.h"
#include "foundation/mat44.h"
#include "foundation/vect_math.h"
#include "platform/string_list.h"
#include "rig/mat.h"
#include "rig/pmat.h"
#include "rig/structural_elements.h"
#include "rig/structural_model.h"
#include "rig_test_elements.h"
#include "scene/des_vocabulary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace tv {
namespace {

// A tube read from its description lines: "T" of two sections at 0 and 2 m unless told.
std::unique_ptr<t_Mat> track_tube(const std::vector<std::string>& p_lignes,
                                  const std::string& p_sections = "sections=(0.05,0.03,0)(0.05,0.03,2)") {
    auto p = std::make_unique<t_pMat>();
    // The extra lines are read last, so a second "nom=" among them can replace T, as the gooseneck
    // test needs.
    std::vector<std::string> lignes{"nom=T", p_sections};
    lignes.insert(lignes.end(), p_lignes.begin(), p_lignes.end());
    for (const std::string& ligne : lignes) {
        // The view points into lignes, which outlives the call; the view and the flag start afresh
        // for each line, so nothing carries over from the line before.
        std::string_view copie = ligne;
        bool suite = false;
        p->LireParamValueFromLigneFichierDES(DesKeywordToParametre(ligne), copie, suite);
    }
    // The tube takes ownership and p is null from here on, so later settings must go through
    // GetpMat().
    auto tube = std::make_unique<t_Mat>(std::move(p));
    tube->GetpMat().f_StructureDeformationMode = 1;
    // Two sub-elements over the default 2 m put stations at 0, 1 and 2 m, which the lengths and
    // point counts expected below rely on.
    tube->GetpMat().f_StructureSubElemsNumber = 2;
    return tube;
}

class MastTrack : public ::testing::Test {
protected:
    // The ASSERT inside leaves only this function when it fails; the calling test carries on with
    // its own checks.
    void Export(t_Mat& p_tube, t_modelType p_type) {
        suivi = std::make_unique<t_SuiviModelFile>(p_type, 1, false);
        exportes.Clear();
        ASSERT_TRUE(p_tube.CompleterListeElementCSTFile(mat44_identity(), mat44_identity(), suivi.get(),
                                                        &Root(), true, nullptr, true, false, &exportes,
                                                        nullptr, nullptr, nullptr, false));
    }
    t_CST_listeObject& Root() { return suivi->GetListeObjRoot(); }
    // Keeps the order of the root list and looks at its direct elements only. The pointers are not
    // owned, and an element of a class derived from T is returned too.
    template <class T> std::vector<const T*> All() {
        std::vector<const T*> objets;
        for (int32_t i = 0; i < Root().Getelements().GetCount(); ++i)
            if (const auto* o = dynamic_cast<const T*>(Root().Getelements().get_element(i)))
                objets.push_back(o);
        return objets;
    }
    int32_t CountNamed(const std::string& p_debut) {
        int32_t n = 0;
        // Only a point's first name counts, and rfind with position 0 makes it a prefix test.
        // Points without a name are skipped before nomsCST[0] is read.
        for (const t_CST_PT* noeud : All<t_CST_PT>())
            n += noeud->nomsCST.GetCount() > 0 && noeud->nomsCST[0].rfind(p_debut, 0) == 0 ? 1 : 0;
        return n;
    }

    // Null until the first Export.
    std::unique_ptr<t_SuiviModelFile> suivi;
    TStringList exportes;
};

TEST_F(MastTrack, AftTrackAndMembraneInAnEFModel) {
    auto tube = track_tube({});
    t_pMat& p = tube->GetpMat();
    // These two modes are what sets this tube apart from the one in
    // DefaultTubeAddsNothingOfTheTrack, which gets neither track line nor membrane.
    p.f_StructureTrackMode = 2;
    p.f_StructureAeroMode = 0;
    Export(*tube, t_modelType::MT_EF);
    EXPECT_TRUE(test::matches_cst_listing(test::cst_tree_lines(Root()), "mast_track_ef.txt"));
    const auto lignes = All<t_CST_RLS>();
    ASSERT_EQ(lignes.size(), 1u);
    // In an EF model the line's section count follows the tube's half-section setting; the other
    // model type tested below expects 1.
    EXPECT_EQ(lignes[0]->nSection, p.f_StructureNbPtsToDescribeHalfSection);
    const auto voiles = All<t_CST_VOI>();
    ASSERT_EQ(voiles.size(), 1u);
    // The same 11 and 17 that SailRecordSize expects for a first argument of 7 and a factor of 1.
    EXPECT_EQ(voiles[0]->Nx, 11);
    EXPECT_EQ(voiles[0]->Ny, 17);
    ASSERT_EQ(suivi->f_WingsInfos.GetCount(), 1);
    EXPECT_EQ(suivi->f_WingsInfos.get_element(0)->f_nomSuivi, "T");
    EXPECT_EQ(suivi->f_WingsInfos.get_element(0)->f_WingMode, 0);
    const auto tissus = All<t_CST_TIS>();
    ASSERT_EQ(tissus.size(), 1u);
    // The fabric has no surface mass, so the membrane itself adds no weight to the model.
    EXPECT_EQ(tissus[0]->MasseSurfaciqueKgM2, 0.0f);
    const auto triangles = All<t_CST_T3L>();
    ASSERT_FALSE(triangles.empty());
    // L1 = |P3 - P2|, L2 = |P1 - P3|, L3 = |P2 - P1|: the first triangle runs front, middle, middle
    // of the next station.
    EXPECT_NEAR(triangles[0]->L1, 1.0f, 1e-5);
    // Stations are 1 m apart and front to middle is 0.05, half the chord of 0.1, so the diagonal
    // is sqrt(1 + 0.0025).
    EXPECT_NEAR(triangles[0]->L2, std::sqrt(1.0025f), 1e-5);
    EXPECT_NEAR(triangles[0]->L3, 0.05f, 1e-5);
    for (const t_CST_PT* noeud : All<t_CST_PT>()) {
        if (noeud->nomsCST.GetCount() > 0 && noeud->nomsCST[0].find("**") != std::string::npos) {
            EXPECT_EQ(noeud->typePointTN, 99);
            EXPECT_EQ(noeud->typePointTNAero, 99);
        }
    }
}

// Guards against track or membrane elements leaking into a plain deformable tube; the model type
// is the same as in the test above, so only the modes differ.
TEST_F(MastTrack, DefaultTubeAddsNothingOfTheTrack) {
    auto tube = track_tube({});
    Export(*tube, t_modelType::MT_EF);
    EXPECT_TRUE(All<t_CST_RLS>().empty());
    EXPECT_EQ(CountNamed("T - AEROPT"), 0);
    EXPECT_EQ(CountNamed("T - **"), 0);
    EXPECT_EQ(suivi->f_WingsInfos.GetCount(), 0);
}

TEST_F(MastTrack, TrackLineOnTheBeamsOfOtherModels) {
    auto tube = track_tube({});
    tube->GetpMat().f_StructureTrackMode = 1;
    Export(*tube, t_modelType::MT_ZIZURODU);
    const auto lignes = All<t_CST_RLS>();
    ASSERT_EQ(lignes.size(), 1u);
    EXPECT_EQ(lignes[0]->nSection, 1);
    // Three stations give two beams but three line points, one per station.
    ASSERT_EQ(lignes[0]->listePRL.size(), 2u);
    EXPECT_EQ(lignes[0]->listePRL[0]->nomCST, "T_0");
    ASSERT_EQ(lignes[0]->listePtsRLS.GetCount(), 3);
    // The last point lies at the top, z = 2, and 0.05 along x, the section's half chord, rather
    // than on the axis.
    EXPECT_VECT(lignes[0]->listePtsRLS.Items(2), {0.05f, 0, 2});
    EXPECT_EQ(lignes[0]->listePtsRLSMatSource.GetCount(), 3);
    EXPECT_EQ(lignes[0]->listePtsRLSMatSource[2], "T");
    // The points of the neutral axis are the reference of mode 3; NASTRAN has no track line.
    Export(*tube, t_modelType::MT_NASTRAN);
    // All reads the NASTRAN model here; lignes still holds pointers taken from the model that this
    // export replaced.
    EXPECT_TRUE(All<t_CST_RLS>().empty());
}

TEST_F(MastTrack, MastHalfWidthFromTheGooseneck) {
    const std::string sections = "sections=(0.1,0.05,0)(0.07,0.04,5)(0.04,0.03,10)";
    auto mast = track_tube({"nom=Mast"}, sections);
    // A point and its name are matched by index, so both lists must grow together.
    mast->GetpMat().listePoints.ajouter({0, 0, 4});
    mast->GetpMat().listeNoms.Add("gooseneck");
    Export(*mast, t_modelType::MT_EF);
    // With the gooseneck at 4 m the width is that of the section at 5 m, 0.07; interpolating
    // between 0.1 and 0.07 would give 0.076.
    EXPECT_FLOAT_EQ(suivi->f_IQ_HalfWidthMast, 0.07f);

    auto sans = track_tube({"nom=mast"}, sections);
    Export(*sans, t_modelType::MT_EF);
    // Without a gooseneck the first section's 0.1 is used, and the lower-case name is still
    // accepted as a mast.
    EXPECT_FLOAT_EQ(suivi->f_IQ_HalfWidthMast, 0.1f);

    auto autre = track_tube({"nom=Boom"}, sections);
    Export(*autre, t_modelType::MT_EF);
    // Each export starts a new model, so the 0.1 of the previous tube cannot linger here.
    EXPECT_FLOAT_EQ(suivi->f_IQ_HalfWidthMast, 0.0f);
}

TEST_F(MastTrack, RigidTubeInAnIQModelIsOneRigidBody) {
    auto tube = track_tube({});
    t_pMat& p = tube->GetpMat();
    p.f_StructureDeformationMode = 0;
    p.f_IQ_System = "Sail_1_";
    // A linear mass of 3 at both ends over 2 m gives the 6 kg expected of the body.
    for (int32_t i = 0; i < 2; ++i)
        p.f_sectionsProperties.Items(i)->Sec_ML = 3.0f;
    // Above the top: no station there, a node of its own on the top station.
    p.listePoints.ajouter({0, 0, 2.5f});
    p.listeNoms.Add("Hounds");
    Export(*tube, t_modelType::MT_IQ);
    const auto corps = All<t_CST_IQRigidBody>();
    ASSERT_EQ(corps.size(), 1u);
    EXPECT_EQ(corps[0]->nomCST, "T");
    EXPECT_NEAR(corps[0]->MassKg, 6.0f, 1e-3);
    const t_CST_PT* attache = Root().RecherchePTDPTSByIdent("T|TubePoint_Attachment", false, false, false);
    ASSERT_NE(attache, nullptr);
    const t_CST_PT* hounds = Root().RecherchePTDPTSByIdent("T|Hounds", false, false, false);
    ASSERT_NE(hounds, nullptr);
    // Compares addresses, not coordinates: the body must hold the very nodes found in the model,
    // not copies at the same place.
    const auto dans = [&](const t_element3D* e) {
        return std::find(corps[0]->listePTS.begin(), corps[0]->listePTS.end(), e) != corps[0]->listePTS.end();
    };
    EXPECT_TRUE(dans(attache));
    EXPECT_TRUE(dans(hounds));
    EXPECT_EQ(corps[0]->ListePolysGeneratrices3D.GetCount(),
              tube->GetlistePolysGeneratrices3DPourIQ().GetCount());
    // No sections for a rigid IQ tube.
    EXPECT_TRUE(All<t_CST_SCM>().empty());
}

// ---- the membrane's rules ------------------------------------------------------------------------

struct MastAeroSpacingCase {
    const char* name;
    // A negative value asks for spacing along the section's outline instead of the chord, subject
    // to TubeAeroOutlineMode.
    int32_t d;
    bool merged;
    // The part of the chord that is covered: 0.5 on a chord of 2 with d = 2 gives 0, 0.5 and 1.
    float ratio;
    std::vector<float> distances; // along the chord of length 2, or along the half section
};

// The developed distance of a point along the half section (0,0,0) -> (0,1,0) -> (2,1,0).
float along_half_section(t_vect3 p_point) {
    // The first leg has x = 0 and length 1, so y is the distance there; past the corner it is 1 +
    // x, so (1,1,0) gives 2. The small threshold keeps rounding noise in x from moving a first-leg
    // point to the second.
    return p_point[0] > 1e-6f ? 1.0f + p_point[0] : p_point[1];
}

TEST(MastAero, PointSpacing) {
    // Steps grow as 1/8, 1/4, 1/2 and then whole steps, 31/8 = 3.875 in all. The merged case
    // leaves out the end point, so its last point, 23/8 of a step, stops one whole step short of
    // 2.
    const float G6 = 2.0f / 3.875f; // the coarse step of a merged chord of 2 at r = 6
    const float Gc = 3.0f / 3.875f; // the same along the half section of length 3
    // Steps of 1, 2, 4, 4, 2 and 1 times c7 add up to 14 c7 = 3, fine at both ends and coarse in
    // the middle.
    const float c7 = 1.5f / 7.0f;   // the grading step of the half section at r = 7
    const std::vector<MastAeroSpacingCase> cases{
        {"not merged, d = 4", 4, false, 1.0f, {0, 1.0f / 3, 1, 5.0f / 3, 2}},
        {"merged, d = 3", 3, true, 1.0f, {0, 0.2f, 0.5f}},
        {"merged, d = 1", 1, true, 1.0f, {0, 0.25f}},
        {"merged, d = 4", 4, true, 1.0f, {0, 0.1f, 0.3f, 0.7f}},
        {"merged, d = 6", 6, true, 1.0f, {0, G6 / 8, 3 * G6 / 8, 7 * G6 / 8, 15 * G6 / 8, 23 * G6 / 8}},
        {"chord ratio 0.5", 2, false, 0.5f, {0, 0.5f, 1}},
        {"outline mode, not merged", -6, false, 1.0f, {0, c7, 3 * c7, 7 * c7, 11 * c7, 13 * c7, 3}},
        {"outline mode, merged",
         -6,
         true,
         1.0f,
         {0, Gc / 8, 3 * Gc / 8, 7 * Gc / 8, 15 * Gc / 8, 23 * Gc / 8}},
    };
    t_polygone_3d demi;
    for (const t_vect3 q : {t_vect3{0, 0, 0}, t_vect3{0, 1, 0}, t_vect3{2, 1, 0}})
        demi.ajouter(q);
    for (const MastAeroSpacingCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<t_vect3> points =
            TubeAeroStationPoints({0, 0, 0}, {2, 0, 0}, demi, c.d, c.merged, c.ratio);
        // Must stop the test on a mismatch, since the loop indexes distances with the positions of
        // points.
        ASSERT_EQ(points.size(), c.distances.size());
        const bool contour = TubeAeroOutlineMode(c.d, c.merged);
        for (size_t k = 0; k < points.size(); ++k)
            EXPECT_NEAR(contour ? along_half_section(points[k]) : points[k][0], c.distances[k], 1e-5) << k;
    }
}

TEST(MastAero, OrientationAndTypeCodes) {
    EXPECT_EQ(TubeAeroOrientation({3, 0, 0.1f}), t_TubeAeroOrientation::Horizontal);
    EXPECT_EQ(TubeAeroOrientation({-3, 0.5f, 0}), t_TubeAeroOrientation::HorizontalReversed);
    EXPECT_EQ(TubeAeroOrientation({0, 0, 10}), t_TubeAeroOrientation::Vertical);
    // A slope of exactly 45 degrees counts as vertical.
    EXPECT_EQ(TubeAeroOrientation({1, 0, 1}), t_TubeAeroOrientation::Vertical);
    // Corners of the first and last stations, and a single station taking the first row.
    struct MastAeroCodeCase {
        t_TubeAeroOrientation o;
        // i is the station out of n and k the point on it, out of the 3 passed to the call below.
        int32_t i, n, k, code;
    };
    for (const MastAeroCodeCase c :
         std::vector<MastAeroCodeCase>{{t_TubeAeroOrientation::Horizontal, 0, 5, 0, -4},
                                       {t_TubeAeroOrientation::Horizontal, 4, 5, 2, -2},
                                       {t_TubeAeroOrientation::HorizontalReversed, 0, 5, 2, -5},
                                       {t_TubeAeroOrientation::HorizontalReversed, 4, 5, 0, -3},
                                       {t_TubeAeroOrientation::Vertical, 2, 5, 1, -1},
                                       {t_TubeAeroOrientation::Vertical, 0, 1, 2, -4}})
        EXPECT_EQ(TubeAeroPointType(c.o, c.i, c.n, c.k, 3), c.code) << c.i << " " << c.k;
    EXPECT_EQ(TubeAeroPointCount(2, false), 3);
    // Too small a request is raised to a minimum: 3 points when not merged, 2 when merged.
    EXPECT_EQ(TubeAeroPointCount(1, false), 3);
    EXPECT_EQ(TubeAeroPointCount(0, true), 2);
    EXPECT_TRUE(TubeAeroOutlineMode(-3, false)); // r = 5
    // Outline mode needs a negative d and enough points: 5 are enough, 3 are not, whether or not
    // the ends are merged.
    EXPECT_FALSE(TubeAeroOutlineMode(-3, true)); // r = 3
    EXPECT_FALSE(TubeAeroOutlineMode(5, false));
    EXPECT_TRUE(TubeAeroOutlineMode(-5, true));
}

TEST(MastAero, SailRecordSize) {
    int32_t nx = 0;
    int32_t ny = 0;
    TubeAeroMeshSize(3, 1.5f, nx, ny);
    EXPECT_EQ(nx, 22);
    EXPECT_EQ(ny, 38);
    // Both outputs are overwritten, so nothing of the first call's 22 and 38 may remain.
    TubeAeroMeshSize(7, 1.0f, nx, ny);
    EXPECT_EQ(nx, 11);
    EXPECT_EQ(ny, 17);
}

} // namespace
} // namespace tv
