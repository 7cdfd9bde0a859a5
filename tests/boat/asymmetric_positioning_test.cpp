/*
 * Checks two kinds of asymmetric sail positioning, one computed from measured boat dimensions and
 * one from three chords. The helpers read text blocks into a scene through a temporary registry
 * and write elements back as lines, which gives the round-trip tests their input and output. The
 * other tests build an element directly or through a scene, let its getters compute attachments
 * and corners from the parameters, and compare them with distances worked out by hand. The last
 * tests cover the description format and which parameters scaling touches.
 */
#include "boat/positioning/boat_kinds.h"
#include "boat/positioning/support_triangu.h"
#include "boat/positioning/tri_asy2.h"
#include "boat/positioning/tri_cordes_asy.h"

#include "foundation/mat44.h"
#include "foundation/vect_math.h"
#include "platform/string_list.h"
#include "scene/des_reader.h"
#include "scene/element_kinds.h"
#include "scene/elt3d_complexe.h"
#include "support/float_matchers.h"
#include "support/recording_notifier.h"
#include "support/string_lists.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace tv {
namespace {

using AsyLines = std::vector<std::string>;

constexpr double kAsyDeg = std::numbers::pi / 180;

// The registry lives only as long as this call, while the elements it created stay in p_scene and
// are used afterwards. The kinds are needed during the reading itself, so they are registered
// before the text is parsed.
void asy_read_scene(const AsyLines& p_lines, t_elt3d_complexe& p_scene) {
    ElementKindRegistry registry;
    register_boat_kinds(registry);
    ScopedElementKindRegistry scoped(registry);
    TStringList text;
    for (const std::string& line : p_lines)
        text.Add(line);
    ReadDesScene("", &text, p_scene, nullptr, nullptr, nullptr, "");
}

AsyLines asy_written(t_element3D& p_element) {
    TStringList text;
    p_element.Ecrire_DansStringList(text, "", nullptr, false, false);
    return test::lines_of(text);
}

// Read, written, read and written again: the same lines; the lines written first.
AsyLines asy_round_trip(const AsyLines& p_lines) {
    t_elt3d_complexe first;
    asy_read_scene(p_lines, first);
    EXPECT_EQ(first.Getelements().GetCount(), 1);
    // The empty result makes the size assertions in the callers stop their test before any line is
    // picked by index.
    if (first.Getelements().GetCount() != 1)
        return {};
    const AsyLines once = asy_written(*first.Getelements().get_element(0));
    t_elt3d_complexe second;
    asy_read_scene(once, second);
    EXPECT_EQ(second.Getelements().GetCount(), 1);
    if (second.Getelements().GetCount() == 1) {
        EXPECT_EQ(asy_written(*second.Getelements().get_element(0)), once);
    }
    // The input has to spell out each line the writer emits, eight from the kind to the closing
    // bracket. A shorter block would be read correctly and still fail here.
    EXPECT_EQ(once.size(), p_lines.size());
    return once;
}

bool asy_finite(t_vect3 p_point) {
    return std::isfinite(p_point[0]) && std::isfinite(p_point[1]) && std::isfinite(p_point[2]);
}

// ---- "GEOASY2" -------------------------------------------------------------------------------------

TEST(AsymmetricPositioning, DefaultsFromTheSpinnakerSheet) {
    test::RecordingNotifier notifier;
    t_tri_Asy2 tri(nullptr);
    EXPECT_EQ(tri.GetpTri()->nom, "NewAsyGeometry");
    EXPECT_EQ(tri.Getgenre(), "GEOASY2");
    EXPECT_EQ(tri.GetNomTypeTriangulation(), "Asymmetrical geometry");
    EXPECT_FALSE(tri.GetpositionnementGlobal());
    EXPECT_FALSE(tri.PlacerSurSupport());
    EXPECT_TRUE(tri.GetValide());
    EXPECT_FLOAT_EQ(tri.GetParam(t_tri_Asy2::twistEcoute), float(20 * kAsyDeg));
    // The 4.5 from mast front to tack point is a slanted distance. The mast point is at height 1.4
    // and the tack point at 1, so the horizontal leg is the root of 20.25 - 0.16, about 4.482, on
    // the negative x side.
    EXPECT_NEAR(tri.GetFaceAvantPiedMat()[0], -std::sqrt(4.5 * 4.5 - 0.4 * 0.4), 1e-5);
    EXPECT_NEAR(tri.GetFaceAvantPiedMat()[0], -4.482f, 1e-3f);
    EXPECT_FLOAT_EQ(tri.GetFaceAvantPiedMat()[1], 1.4f);
    EXPECT_EQ(tri.GetAncrageAmure(), (t_vect3{0, 1, 0}));
    // The maximum hoist Hp from the tack point and Hc from the mast front.
    const t_vect3 hoist = tri.GetAncrageDrisse();
    EXPECT_NEAR(vect3_distance(hoist, {0, 1, 0}), 10.7f, 1e-4f);
    EXPECT_NEAR(vect3_distance(hoist, vect2_to_vect3(tri.GetFaceAvantPiedMat(), 0)), 9.2f, 1e-4f);
    // The sheet point off the centre line, Es from the tack point and Hs from the hoist.
    const t_vect3 sheet = tri.GetAncrageEcoute();
    EXPECT_FLOAT_EQ(sheet[2], 1.2f);
    EXPECT_NEAR(vect3_distance(sheet, {0, 1, 0}), 8.0f, 1e-4f);
    EXPECT_NEAR(vect3_distance(sheet, hoist), 9.7f, 1e-4f);
    // The margins hold the sail's corners off their attachments: 0.2 at the tack, 0.1 at the head
    // and 2 at the clew. The default twist of 20 degrees turns the clew's offset but leaves its
    // length at 2.
    EXPECT_NEAR(vect3_distance(tri.GetAmure(), {0, 1, 0}), 0.2f, 1e-5f);
    EXPECT_NEAR(vect3_distance(tri.GetDrisse(), hoist), 0.1f, 1e-5f);
    EXPECT_NEAR(vect3_distance(tri.GetEcoute(), sheet), 2.0f, 1e-4f);
    EXPECT_EQ(tri.GetAncrageCorne(), tri.GetCorne());
    EXPECT_EQ(tri.GetNoeuds().GetCount(), 20);
    EXPECT_EQ(tri.GetMailles().GetCount(), 8);
    EXPECT_EQ(test::lines_of(tri.GetNomAncragesInduits()), (AsyLines{"Clew", "Tack", "HeadFwd", "HeadAft"}));
    EXPECT_TRUE(notifier.messages.empty());
}

TEST(AsymmetricPositioning, NoMarginNorTwistPutsTheClewOnTheSheetPoint) {
    auto p = std::make_unique<t_ptri_Asy2>();
    // Both defaults have to be cleared, since the margin of 2 alone would already keep the clew
    // away from the sheet point.
    p->f_marge_Ecoute = 0;
    p->f_twistEcoute = 0;
    t_tri_Asy2 tri(std::move(p));
    EXPECT_THAT(tri.GetEcoute(), test::NearVec(tri.GetAncrageEcoute(), 1e-6));
}

TEST(AsymmetricPositioning, TheFootAngleIsKeptButNeverTurnsThePlacement) {
    t_elt3d_complexe scene;
    asy_read_scene({"[GEOASY2", "nom=ASY", "]"}, scene);
    auto& tri = dynamic_cast<t_tri_Asy2&>(*scene.Getelements().get_element(0));
    const t_mat44 avant = tri.Getposition();
    // The angle is given in degrees and stored in radians, so 10 reads back as about 0.1745. The
    // matrix is compared exactly, because the placement must not be recomputed with the new angle.
    tri.UpdateAngleBordure(10);
    EXPECT_FLOAT_EQ(tri.GetParam(t_tri_Asy2::incidence), float(10 * kAsyDeg));
    EXPECT_FLOAT_EQ(tri.GetangleBo(), float(10 * kAsyDeg));
    EXPECT_EQ(tri.Getposition(), avant);
}

TEST(AsymmetricPositioning, CornerMarksOfATinySail) {
    t_tri_Asy2 tri(nullptr);
    tri.ScaleElem(0.001f, &tri);
    // Makes sure the lower limit is what gets tested. The foot is at most 8 + 2 + 0.2 = 10.2
    // before scaling, so a twentieth of it is now about 0.0005 at most, yet the mark below must
    // still measure 0.01.
    ASSERT_LT(vect3_distance(tri.GetEcoute(), tri.GetAmure()) / 20, 0.01f);
    // Node 12 marks the tack towards the clew.
    EXPECT_NEAR(vect3_distance(tri.GetNoeuds().Items(12), tri.GetNoeuds().Items(0)), 0.01f, 1e-6f);
}

TEST(AsymmetricPositioning, TackFixingTextAndValuesByIndex) {
    t_tri_Asy2 tri(nullptr);
    tri.GetTriangle();
    // GetTriangle has already computed the geometry, so the state checked next is the work of this
    // call. Writing text to a numeric parameter stores nothing in the tack fixing, but still marks
    // the geometry as out of date.
    tri.SetParamTexte(t_tri_Asy2::PoleHeightAboveStem, "X");
    EXPECT_FALSE(tri.GetinitOk());
    EXPECT_EQ(tri.GetParamTexte(t_tri_Asy2::TacksTo), "");
    tri.SetParamTexte(t_tri_Asy2::TacksTo, "POLE");
    EXPECT_EQ(tri.GetParamTexte(t_tri_Asy2::TacksTo), "POLE");
    // Reading the text parameter as a number, or asking for index 21, gives 0 instead of failing.
    EXPECT_EQ(tri.GetParam(t_tri_Asy2::TacksTo), 0.0f);
    EXPECT_EQ(tri.GetParam(21), 0.0f);
    EXPECT_FLOAT_EQ(tri.GetParam(t_tri_Asy2::P4Area), 0);
    tri.SetParam(t_tri_Asy2::P4Area, 80);
    EXPECT_FLOAT_EQ(tri.GetParam(t_tri_Asy2::P4Area), 80);
}

// ---- "GEOCHORDASY" ---------------------------------------------------------------------------------

TEST(AsymmetricChordPositioning, DefaultsFromTheAttachmentTriangle) {
    t_tri_CordesAsy tri(nullptr);
    EXPECT_EQ(tri.GetpTri()->nom, "NewAsyChordGeometry");
    EXPECT_EQ(tri.Getgenre(), "GEOCHORDASY");
    EXPECT_EQ(tri.GetNomTypeTriangulation(), "AsyChord geometry");
    EXPECT_EQ(tri.GetpTriCordesAsy().f_RefTypeVoile, "GENOA");
    EXPECT_EQ(tri.GetAncrageEcoute(), (t_vect3{-3.4f, 0, 0}));
    // Heron's formula gives an area of about 16.14, hence a height h of 9.496 over the foot of
    // 3.4, and l is about 3.134. The halyard point lies at x = -l: at +l its distance to the sheet
    // point would be about 11.5 instead of the leech's 9.5.
    const double s = (10 + 9.5 + 3.4) / 2;
    const double h = 2 * std::sqrt(s * (s - 10) * (s - 9.5) * (s - 3.4)) / 3.4;
    const double l = std::sqrt(100 - h * h);
    // The halyard point on the side that gives the leech chord.
    EXPECT_THAT(tri.GetAncrageDrisse(), test::NearVec(t_vect3{float(-l), float(h), 0}, 1e-4));
    EXPECT_NEAR(vect3_distance(tri.GetAncrageDrisse(), tri.GetAncrageEcoute()), 9.5f, 1e-4f);
    // No margins, Cd 0: the sail's corners on the attachments.
    EXPECT_EQ(tri.GetAmure(), (t_vect3{0, 0, 0}));
    EXPECT_THAT(tri.GetEcoute(), test::NearVec(tri.GetAncrageEcoute(), 1e-6));
    EXPECT_EQ(tri.GetNoeuds().GetCount(), 7);
    EXPECT_EQ(tri.GetMailles().GetCount(), 4);
    EXPECT_EQ(test::lines_of(tri.GetNomAncragesInduits()), (AsyLines{"Clew", "Tack", "HeadFwd", "HeadAft"}));
}

TEST(AsymmetricChordPositioning, TackMarginMovesTheSailTackAlongTheLuff) {
    auto p = std::make_unique<t_ptri_cordesAsy>();
    p->f_marge_Amure = 0.3f;
    p->f_marge_Ecoute = 0.5f;
    p->f_dirEcoute = 0.5f;
    t_tri_CordesAsy tri(std::move(p));
    // The attachment stays at the origin; the margin moves only the sail's own tack, 0.3 along the
    // line to the halyard point.
    EXPECT_EQ(tri.GetAncrageAmure(), (t_vect3{0, 0, 0}));
    t_vect3 luff = tri.GetAncrageDrisse();
    vect3_normalize(luff);
    EXPECT_THAT(tri.GetAmure(), test::NearVec(vect3_scale(luff, 0.3f), 1e-5));
    // The clew 0.5 from the sheet point towards the middle of the sail's luff.
    const t_vect3 aim = vect3_middle(tri.GetAmure(), tri.GetDrisse());
    // The aim point is taken between the sail's own tack and head, so the tack margin shifts it as
    // well. The ratio 0.5 stands for the middle of that luff.
    t_vect3 towards = vect3_sub(tri.GetAncrageEcoute(), aim);
    vect3_normalize(towards);
    EXPECT_THAT(tri.GetEcoute(),
                test::NearVec(vect3_add_scaled(tri.GetAncrageEcoute(), towards, 0.5f), 1e-5));
}

TEST(AsymmetricChordPositioning, ImpossibleChordsGiveNoNumbersAndNoMessage) {
    test::RecordingNotifier notifier;
    auto p = std::make_unique<t_ptri_cordesAsy>();
    p->f_Gu = 10;
    p->f_Ch = 2;
    p->f_Bo = 3;
    t_tri_CordesAsy tri(std::move(p));
    // With 2 + 3 below 10, half the perimeter is 7.5 and the factor 7.5 - 10 is negative, so the
    // height has no real value. The calculation still counts as done, but the element is invalid
    // and offers no induced attachments.
    EXPECT_FALSE(asy_finite(tri.GetAncrageDrisse()));
    EXPECT_FALSE(asy_finite(tri.GetDrisse()));
    EXPECT_FALSE(tri.GetValide());
    EXPECT_TRUE(tri.GetinitOk());
    EXPECT_EQ(tri.GetAncragesInduits().GetCount(), 0);
    EXPECT_TRUE(notifier.messages.empty());
}

TEST(AsymmetricChordPositioning, OnASupportByTheSailType) {
    struct AsySupportCase {
        const char* type;
        bool genoa;
    };
    // The last type contains ASY and must still be treated as a mainsail, set on the aft side of
    // the mast. The other two have their tack at the scene's origin and their halyard point on the
    // front side.
    for (const AsySupportCase& c : {AsySupportCase{"ASY", true}, AsySupportCase{"GENOA", true},
                                    AsySupportCase{"MAINSAIL ASY", false}}) {
        SCOPED_TRACE(c.type);
        t_elt3d_complexe scene;
        asy_read_scene({"[GEOCOMBINATION", "nom=SUP", "]", "[GEOCHORDASY", "nom=A",
                        std::string("description=(10,9.5,3.4,0.01,0,0,0,SUP,") + c.type + ",0,0,0,0,0,1)",
                        "]"},
                       scene);
        auto& support = dynamic_cast<t_SupportTriangu&>(*scene.Getelements().get_element(0));
        auto& tri = dynamic_cast<t_tri_CordesAsy&>(*scene.Getelements().get_element(1));
        tri.ReInitFromParams(true);
        EXPECT_TRUE(tri.GetpositionnementGlobal());
        // Node 4 the tack fitting, node 5 the halyard point, in the scene's frame.
        const t_vect3 fitting = tri.GetNoeuds().Items(4);
        const t_vect3 halyard = tri.GetNoeuds().Items(5);
        // The luff chord of 10 holds whichever side of the support is used.
        EXPECT_NEAR(vect3_distance(fitting, halyard), 10, 1e-3f);
        if (c.genoa) {
            EXPECT_THAT(fitting, test::NearVec(t_vect3{0, 0, 0}, 1e-5));
            EXPECT_TRUE(support.GetpolygoneAvantMat().PointIsOnPolygone(vect3_to_vect2(halyard), 1e-3f));
        } else {
            int32_t avant = 0;
            const t_vect2 boom = support.GetpolygoneArriereMat().PointaAbs(1.0f, avant);
            EXPECT_THAT(fitting, test::NearVec(t_vect3{boom[0], boom[1], 0}, 1e-4));
            EXPECT_TRUE(support.GetpolygoneArriereMat().PointIsOnPolygone(vect3_to_vect2(halyard), 1e-3f));
        }
        // Induced attachment 1 is the tack, second in the order Clew, Tack, HeadFwd, HeadAft, and
        // it has to follow the sail's corner at node 3, not the fitting at node 4.
        EXPECT_THAT(tri.GetAncragesInduits().Items(1), test::NearVec(tri.GetNoeuds().Items(3), 1e-6));
    }
}

// ---- description blocks and scaling -------------------------------------------------------------------

TEST(AsymmetricPositioningBlocks, RoundTrips) {
    const AsyLines asy = asy_round_trip(
        {"[GEOASY2", "nom=A2", "visible=1", "couleur=(10,20,30,255)", "position=(1,2,3)", "angles=(0,0,0)",
         std::string(
             "description=(11,9.5,10,3.3,4.6,7.1,8.2,0.7,1.9,pole_ end,3.5,0.25,1.5,0.12,0.03,4,5,6,0.45,") +
             "15,1.3,1.1,1.5,0.9,12,6,11,6.5,60)",
         "]"});
    ASSERT_EQ(asy.size(), 8u);
    EXPECT_NE(asy[6].find(",POLE_ END,"), std::string::npos) << asy[6];
    // A comma in the tack's fixing is written as an underscore, the blank kept.
    t_tri_Asy2 fixe(nullptr);
    // The description separates its fields with commas, so a comma kept in this text would shift
    // the values after it.
    fixe.SetParamTexte(t_tri_Asy2::TacksTo, "POLE, END");
    const AsyLines ecritFixe = asy_written(fixe);
    t_ptri_Asy2 lu;
    // The closing bracket is the last line written, so the description is the one before it.
    lu.DES_InitFromLigneDescription(ecritFixe[ecritFixe.size() - 2]);
    EXPECT_EQ(lu.f_TacksTo, "POLE_ END");
    lu.DES_InitFromLigneDescription(asy[6]);
    // The block holds 15 degrees and the field about 0.2618 radians. The same object is filled a
    // second time here, so this value also shows that the earlier contents were replaced.
    EXPECT_FLOAT_EQ(lu.f_twistEcoute, float(15 * kAsyDeg));
    EXPECT_FLOAT_EQ(lu.f_P4Area, 60);

    const AsyLines chord = asy_round_trip(
        {"[GEOCHORDASY", "nom=C", "visible=1", "couleur=(10,20,30,255)", "position=(0,0,0)", "angles=(0,0,0)",
         "description=(10,9.5,3.4,0.02,3,4,5,sup,asy,0.1,0.2,0.3,0.4,6,1)", "]"});
    ASSERT_EQ(chord.size(), 8u);
    EXPECT_NE(chord[6].find(",SUP,ASY,"), std::string::npos) << chord[6];

    // Without the mode the head angles are converted once and mode 1 is written.
    t_elt3d_complexe scene;
    asy_read_scene({"[GEOCHORDASY", "description=(10,9.5,3.4,0.05,10,5,0,,GENOA,0,0,0,0.5,0)", "]"}, scene);
    auto& converti = dynamic_cast<t_tri_CordesAsy&>(*scene.Getelements().get_element(0));
    EXPECT_EQ(converti.GetpTriCordesAsy().f_ModeCalculCorne, 0);
    // Reading leaves the mode at 0, as the check above shows; the conversion happens when the
    // geometry is first computed. The mode then becomes 1, so a block written afterwards is not
    // converted again when it is read.
    converti.GetTriangle();
    EXPECT_EQ(converti.GetpTriCordesAsy().f_ModeCalculCorne, 1);
    const AsyLines ecrit = asy_written(converti);
    EXPECT_EQ(ecrit[ecrit.size() - 2].substr(ecrit[ecrit.size() - 2].size() - 3), ",1)");
}

TEST(AsymmetricPositioningBlocks, ScalingMultipliesTheLengthsOnly) {
    auto asy = std::make_unique<t_tri_Asy2>(nullptr);
    // A zero would stay zero under scaling, so a visible value is needed to show that P4Luff is
    // left alone.
    asy->SetParam(t_tri_Asy2::P4Luff, 12);
    asy->ScaleElem(2, nullptr);
    const t_ptri_Asy2& a = asy->GetpTriAsy2();
    // Each pair holds a field and its expected value after doubling, for instance 10.7 to 21.4.
    // The last three stay as they were: P4Luff, the clew direction, which is a ratio, and the
    // twist, which is an angle.
    for (const auto& [champ, attendu] : {std::pair{a.f_MaxHoistToPoleEndOrTackPoint, 21.4f},
                                         std::pair{a.f_MaxHoistToCabinTop, 18.4f},
                                         std::pair{a.f_MaxHoistToSheetPoint, 19.4f},
                                         std::pair{a.f_MeasuredJ, 6.4f},
                                         std::pair{a.f_FrontSideOfMastToTackPoint, 9.0f},
                                         std::pair{a.f_ForestayDeckToSheetPoint, 14.0f},
                                         std::pair{a.f_EndProdToSheetPoint, 16.0f},
                                         std::pair{a.f_BowPulpitHeight, 1.2f},
                                         std::pair{a.f_PoleHeightAboveStem, 3.6f},
                                         std::pair{a.f_SpinnakerPoleLength, 6.8f},
                                         std::pair{a.f_CenterLineToSheetPoint, 2.4f},
                                         std::pair{a.f_WaterLineDistToTackPoint, 2.0f},
                                         std::pair{a.f_WaterLineDistToCabinTop, 2.8f},
                                         std::pair{a.f_WaterLineDistToForestayDeck, 2.0f},
                                         std::pair{a.f_marge_Amure, 0.4f},
                                         std::pair{a.f_marge_Ecoute, 4.0f},
                                         std::pair{a.f_marge_Drisse, 0.2f},
                                         std::pair{a.f_longueur_corne, 0.04f},
                                         std::pair{a.f_P4Luff, 12.0f},
                                         std::pair{a.f_dirEcoute, 0.4f},
                                         std::pair{a.f_twistEcoute, float(20 * kAsyDeg)}})
        EXPECT_FLOAT_EQ(champ, attendu);

    t_tri_CordesAsy chord(nullptr);
    chord.SetParam(t_tri_CordesAsy::DirEcoute, 0.5f);
    chord.ScaleElem(2, &chord);
    const t_ptri_cordesAsy& c = chord.GetpTriCordesAsy();
    for (const auto& [champ, attendu] :
         {std::pair{c.f_Gu, 20.0f}, std::pair{c.f_Ch, 19.0f}, std::pair{c.f_Bo, 6.8f},
          std::pair{c.f_longueur_corne, 0.02f}, std::pair{c.f_dirEcoute, 0.5f}})
        EXPECT_FLOAT_EQ(champ, attendu);
    // The attachment is recomputed from the scaled foot, 2 x 3.4 = 6.8, so the geometry follows
    // the parameters.
    EXPECT_EQ(chord.GetAncrageEcoute(), (t_vect3{-6.8f, 0, 0}));
}

} // namespace
} // namespace tv
