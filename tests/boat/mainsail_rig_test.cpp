/*
 * Checks the fuller mainsail positioning GEOMAIN4: its corners, boom edges, mast faces and
 * measurement marks, its typed values by index, its long description line and its scaling. Its
 * triangle is built on a luff of 10.1 and a foot of 3.85, not on P and E, which place the bands. A
 * computation also stores the mast's bend line, the backstay base and the frame on the
 * positioning. Fitting a sail hands the bend line, the base and the triangle on to it, which the
 * last test follows through a whole boat.
 */
#include "boat/bateau.h"
#include "boat/positioning/boat_kinds.h"
#include "boat/positioning/tri_cordes.h"
#include "boat/positioning/tri_gv4.h"

#include "foundation/mat44.h"
#include "foundation/vect_math.h"
#include "platform/string_list.h"
#include "scene/des_reader.h"
#include "scene/element_kinds.h"
#include "scene/elt3d_complexe.h"
#include "support/float_matchers.h"
#include "support/recording_notifier.h"
#include "support/string_lists.h"
#include "voile_sk_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

// Variadic so that a braced vector, which the preprocessor splits at its commas, arrives whole in
// t_vect3.
#define EXPECT_NEAR3(actual, tol, ...)                                                                       \
    EXPECT_THAT((actual), ::tv::test::NearVec(::tv::t_vect3(__VA_ARGS__), tol))

namespace tv {
namespace {

using RigSheetLines = std::vector<std::string>;

// Reads the lines into the scene with the boat's kinds registered for the length of the read.
// Locals are destroyed in reverse order, so the scoped registration ends before its registry does.
void rig_sheet_read_scene(const RigSheetLines& p_lines, t_elt3d_complexe& p_scene) {
    ElementKindRegistry registry;
    register_boat_kinds(registry);
    ScopedElementKindRegistry scoped(registry);
    TStringList text;
    for (const std::string& line : p_lines)
        text.Add(line);
    ReadDesScene("", &text, p_scene, nullptr, nullptr, nullptr, "");
}

RigSheetLines rig_sheet_written(t_element3D& p_element) {
    TStringList text;
    p_element.Ecrire_DansStringList(text, "", nullptr, false, false);
    return test::lines_of(text);
}

// Gives the node indexes of one polyline in drawing order, so that a test can tell which points a
// line joins.
std::vector<int32_t> rig_sheet_polyline(t_3dFilaire& p_element, int32_t p_indice) {
    const t_liste_entiers& row = *p_element.GetMailles().Items(p_indice);
    std::vector<int32_t> indexes;
    for (int32_t i = 0; i < row.GetCount(); ++i)
        indexes.push_back(row.Items(i));
    return indexes;
}

// The full sheet's description line: 75 values, whose texts, whole numbers and Booleans sit at
// the places of their fields.
std::string rig_sheet_line(const std::string& p_last) {
    return "description=(10,3.8,10.1,10.7,3.85,4.3,0.15,fractional,0.15,alu,swept,2,1,0,0,0,1,0,0,0,0,0,0,0,"
           "0,"
           "slug,1,2,1,0,hook,0.02,0.03,1,2,3,0,0.04,0.05,0,0,0,0,0,0,0,0,0,0,0,bolt,0,0,0,rope,0,0,0,0.1,0."
           "1,3,"
           "0.15,0,0,0,0,1,0,0,0,0,0" +
           p_last + ")";
}

TEST(MainsailRigSheet, DefaultsPlaceTheMarksAndTheBoom) {
    t_tri_gv4 tri(nullptr);
    EXPECT_EQ(tri.GetpTri()->nom, "NewMainsailGeometry");
    EXPECT_EQ(tri.Getgenre(), "GEOMAIN4");
    EXPECT_EQ(tri.GetNomTypeTriangulation(), "Mainsail geometry");
    EXPECT_FALSE(tri.GetpositionnementGlobal());
    EXPECT_FALSE(tri.PlacerSurSupport());
    // Heron on the luff 10.1, the foot 3.85 and the leech 10.7.
    const double s = (10.1 + 3.85 + 10.7) / 2;
    // With s = 12.325, h is about 3.848 and a about 9.984, so the boom end lies 10.1 - 9.984 =
    // 0.116 above the tack.
    const double h = 2 * std::sqrt(s * (s - 10.1) * (s - 3.85) * (s - 10.7)) / 10.1;
    const double a = std::sqrt(10.7 * 10.7 - h * h);
    const t_vect3 boom{float(-h), float(10.1 - a), 0};
    EXPECT_NEAR3(tri.GetextBomeTop3D(), 1e-4, boom);
    EXPECT_NEAR(vect3_length(boom), 3.85f, 1e-4f);
    t_vect3 p = boom;
    vect3_normalize(p);
    // p is now the boom's unit direction, and the clew lies 3.85 - 0.1 = 3.75 along it.
    EXPECT_NEAR3(tri.GetEcoute(), 1e-4, vect3_scale(p, 3.75f));
    EXPECT_NEAR3(tri.GetAmure(), 1e-6, {0, 0, 0});
    EXPECT_NEAR3(tri.GetDrisse(), 1e-5, {0, 10, 0});
    EXPECT_NEAR3(tri.GetCorne(), 1e-4, {-0.15f, 10, 0});
    EXPECT_NEAR3(tri.GetAncrageDrisse(), 1e-5, {0, 10.1f, 0});
    EXPECT_EQ(tri.GetAncrageEcoute(), tri.GetextBomeTop3D());
    EXPECT_TRUE(tri.GetValide());
    // The P bands 10 apart along the mast, the forward ones a mast width forward.
    EXPECT_THAT(tri.GetPMark_BottomAft(), test::NearVec(t_vect2{0, 0}, 1e-6));
    EXPECT_THAT(tri.GetPMark_TopAft(), test::NearVec(t_vect2{0, 10}, 1e-5));
    EXPECT_THAT(tri.GetPMark_TopFwd(), test::NearVec(t_vect2{0.15f, 10}, 1e-5));
    // The boom's lower edge half the mast width below the boom line.
    const t_vect3 q{-p[1], p[0], 0};
    EXPECT_NEAR3(tri.GetStartBomeBottom3d(), 1e-6, vect3_scale(q, 0.075f));
    EXPECT_LT(tri.GetStartBomeBottom3d()[1], -0.07f);
    EXPECT_NEAR3(tri.GetextBomeBottom3D(), 1e-5, vect3_add_scaled(boom, q, 0.075f));
    // The backstay base 4.3 along the boom line; both check points at their bases.
    EXPECT_THAT(tri.GetbasePatarasMat(), test::NearVec(t_vect2{4.3f * p[0], 4.3f * p[1]}, 1e-5));
    EXPECT_NEAR(tri.GetDistLuffBackStay(), 4.3f, 1e-5f);
    // The second P mark is computed below the tack but not drawn.
    EXPECT_THAT(tri.GetoverridePMark_TopAft(), test::NearVec(t_vect2{0, -1}, 1e-6));
    // 35 single nodes, then two curves of 101 points for the mast's two faces. The last polyline
    // joins the final points of both, 35 + 100 = 135 and 35 + 101 + 100 = 236, and so closes the
    // mast at the top.
    EXPECT_EQ(tri.GetNoeuds().GetCount(), 35 + 2 * 101);
    ASSERT_EQ(tri.GetMailles().GetCount(), 16);
    EXPECT_EQ(rig_sheet_polyline(tri, 10), (std::vector<int32_t>{18, 12}));
    EXPECT_EQ(rig_sheet_polyline(tri, 15), (std::vector<int32_t>{35 + 100, 35 + 201}));
    // Red: the bands saturated (red), the rest in the element colour.
    const t_liste_coul4Byte& couleurs = tri.GetListeCoulAmbiantesMailles();
    // One colour for each polyline, matched by index, so a polyline added to the mesh needs its
    // colour at the same place.
    ASSERT_EQ(couleurs.GetCount(), 16);
    EXPECT_EQ(couleurs.get_element(0), (t_coul4Byte{255, 0, 0, 255}));
    EXPECT_EQ(couleurs.get_element(12), (t_coul4Byte{255, 0, 0, 255}));
    EXPECT_EQ(test::lines_of(tri.GetNomAncragesInduits()),
              (RigSheetLines{"Clew", "Tack", "HeadFwd", "HeadAft", "BackStayPt", "LuffPt"}));
}

TEST(MainsailRigSheet, OverrideMarksAndColours) {
    auto params = std::make_unique<t_ptri_gV4>();
    params->f_overrideP = 9;
    params->f_overrideE = 3;
    params->teinte = {200, 100, 0};
    params->f_LuffBackStayEval_BackstayPercent = 0.5f;
    t_elt3d_complexe scene;
    // The scene takes over the positioning, and ajouter_element gives the index under which it is
    // found again. The reference is good only while the scene holds the element.
    auto& tri = dynamic_cast<t_tri_gv4&>(*scene.Getelements().get_element(
        scene.ajouter_element(std::make_unique<t_tri_gv4>(std::move(params)))));
    tri.reassigne_scene(&scene);
    tri.ReInitFromParams(true);
    // Three more than the default 16: the override band for P at index 10, the one for E at index
    // 11, and at 15 the check line, drawn because the backstay point has left its base.
    ASSERT_EQ(tri.GetMailles().GetCount(), 19);
    EXPECT_EQ(rig_sheet_polyline(tri, 10), (std::vector<int32_t>{31, 32}));
    EXPECT_EQ(rig_sheet_polyline(tri, 11), (std::vector<int32_t>{33, 34}));
    EXPECT_EQ(rig_sheet_polyline(tri, 15), (std::vector<int32_t>{9, 10}));
    const t_liste_coul4Byte& couleurs = tri.GetListeCoulAmbiantesMailles();
    // Polyline 0 follows the element's tint, while the override band and the ordinary band at
    // index 12 have colours that differ from it.
    EXPECT_EQ(couleurs.get_element(0), (t_coul4Byte{200, 100, 0, 255}));
    EXPECT_EQ(couleurs.get_element(10), (t_coul4Byte{0, 255, 255, 255}));
    EXPECT_EQ(couleurs.get_element(12), (t_coul4Byte{255, 0, 0, 255}));
    // One end of each override band is checked: 9 up the mast for P, and 3 from the tack for E.
    EXPECT_NEAR3(tri.GetNoeuds().Items(32), 1e-5, {0, 9, 0});
    EXPECT_NEAR(vect3_length(tri.GetNoeuds().Items(33)), 3, 1e-5f);
}

TEST(MainsailRigSheet, PreBendShapesTheMastLines) {
    auto params = std::make_unique<t_ptri_gV4>();
    params->f_SlidesOffset = 0.02f;
    t_tri_gv4 droit(std::move(params));
    // No pre-bend: the straight mast line, the front face a mast width forward, the luff 0.02 aft.
    const t_polygone_2d& arriere = droit.GetpolyEstimatedMastAft();
    ASSERT_EQ(arriere.GetCount(), 101);
    // The points are evenly spaced over the luff of 10.1, so index 25 is at a height of 2.525 and
    // index 100 at 10.1.
    for (const int32_t i : {0, 25, 50, 100}) {
        EXPECT_THAT(arriere.Items(i), test::NearVec(t_vect2{0, 10.1f * float(i) / 100}, 1e-5)) << i;
        EXPECT_THAT(droit.GetpolyEstimatedMastFwd().Items(i),
                    test::NearVec(t_vect2{0.15f, 10.1f * float(i) / 100}, 1e-5))
            << i;
        EXPECT_NEAR3(droit.GetpolyEstimatedMastAft3DWithSlideOffset().Items(i), 1e-5,
                     {-0.02f, 10.1f * float(i) / 100, 0});
    }

    auto bend = std::make_unique<t_ptri_gV4>();
    bend->f_MastBend_PreBend50 = 0.1f;
    bend->f_MastBend_PreBend75 = 0.06f;
    bend->f_MastBend_PreBend25 = 0.08f;
    t_tri_gv4 cintre(std::move(bend));
    // Deepest half way up, 0.1 forward.
    EXPECT_THAT(cintre.GetpolyEstimatedMastAft().Items(50), test::NearVec(t_vect2{0.1f, 5.05f}, 1e-4));
    // At three quarters just a range is checked, so the curve is not held to the 0.06 given there.
    // Half way up, both the bend of 0.1 and the height 10.1 / 2 = 5.05 are.
    EXPECT_LT(cintre.GetpolyEstimatedMastAft().Items(75)[0], 0.1f);
    EXPECT_GT(cintre.GetpolyEstimatedMastAft().Items(75)[0], 0.0f);
}

TEST(MainsailRigSheet, EveryComputationHandsOnTheMastInformation) {
    t_elt3d_complexe scene;
    rig_sheet_read_scene({"[GEOMAIN4", "nom=M4", "position=(1,0,0)", rig_sheet_line(",0,-1,-1"), "]"}, scene);
    auto& tri = dynamic_cast<t_tri_gv4&>(*scene.Getelements().get_element(0));
    // The result is dropped; the call is there to have the geometry computed before the getters
    // below read it.
    tri.GetTriangle();
    const t_vect2 base = tri.GetbasePatarasMat();
    EXPECT_EQ(tri.GetpolyCintreMat().GetCount(), 101);
    // The base is handed on together with a frame, which is the element's own position, here a
    // shift of 1 along x.
    EXPECT_EQ(tri.GetbasePataras(), (t_vect3{base[0], base[1], 0}));
    EXPECT_EQ(tri.GetrepInfosMatPataras(), tri.Getposition());
    EXPECT_EQ(tri.Getposition(), mat44_translation({1, 0, 0}));
    // Also when nothing changed.
    tri.SetbasePataras({9, 9, 9});
    tri.SetrepInfosMatPataras(mat44_identity());
    tri.calculer_triangulation();
    EXPECT_EQ(tri.GetpolyCintreMat().GetCount(), 101);
    EXPECT_EQ(tri.GetbasePataras(), (t_vect3{base[0], base[1], 0}));
    EXPECT_EQ(tri.GetrepInfosMatPataras(), tri.Getposition());
}

TEST(MainsailRigSheet, NoTriangleLeavesZeroCornersAndAnInvalidPositioning) {
    test::RecordingNotifier notifier;
    auto params = std::make_unique<t_ptri_gV4>();
    // Luff and foot make 10.1 + 3.85 = 13.95 and cannot meet a leech of 20.
    params->f_LeechMax = 20;
    t_tri_gv4 tri(std::move(params));
    const t_vect3 zero{0, 0, 0};
    EXPECT_EQ(tri.GetTriangle(), (t_triangle{zero, zero, zero, zero}));
    EXPECT_FALSE(tri.GetValide());
    EXPECT_EQ(tri.GetAncragesInduits().GetCount(), 0);
    EXPECT_TRUE(notifier.messages.empty());
}

TEST(MainsailRigSheet, ValuesByIndexAndTheirTypes) {
    t_tri_gv4 tri(nullptr);
    // The halyard attachment follows to 10.2 without a further call from the test, so setting a
    // value is enough to bring the geometry up to date.
    tri.SetSingleParam(3, 10.2f);
    EXPECT_EQ(tri.GetpTriGv4().f_Luff2Block, 10.2f);
    EXPECT_NEAR(tri.GetAncrageDrisse()[1], 10.2f, 1e-5f);
    EXPECT_EQ(tri.GetSingleParam(59), -1.0f);
    EXPECT_EQ(tri.GetSingleParam(107), 0.1f);
    EXPECT_EQ(tri.GetIntegerParam(12), 1);
    tri.SetIntegerParam(120, 1);
    EXPECT_EQ(tri.GetpTriGv4().f_SlidesOffsetMode, 1);
    tri.SetBooleanParam(16, true);
    EXPECT_TRUE(tri.GetpTriGv4().f_BabyStay);
    tri.SetTextParam(51, "BOLT");
    EXPECT_EQ(tri.GetTextParam(51), "BOLT");
    // An index of another type, or of no field, reads 0 or empty and stores nothing.
    EXPECT_EQ(tri.GetSingleParam(8), 0.0f);
    EXPECT_EQ(tri.GetSingleParam(109), 0.0f);
    EXPECT_EQ(tri.GetIntegerParam(1), 0);
    EXPECT_FALSE(tri.GetBooleanParam(12));
    EXPECT_EQ(tri.GetTextParam(1), "");
    // P is at index 1 and is a float, so the integer setter does not touch it, and index 0 has no
    // field: P stays at 10.
    tri.SetIntegerParam(1, 5);
    tri.SetSingleParam(0, 5);
    EXPECT_EQ(tri.GetSingleParam(1), 10.0f);
    EXPECT_EQ(tri.GetpTriGv4().f_NbLattes, 0);

    // The head twist and the foot angle from degrees.
    const t_vect3 corne = tri.GetCorne();
    tri.UpdateAngleTetiere(30);
    EXPECT_NE(tri.GetCorne(), corne);
    // Starting the angle at 1 makes the 0 expected below prove that the call wrote it.
    float longueur = 0, angle = 1, twist = 0;
    tri.GetInfosTetieres(longueur, angle, twist);
    EXPECT_FLOAT_EQ(twist, float(std::numbers::pi / 6));
    EXPECT_EQ(angle, 0.0f);
    tri.UpdateAngleBordure(10);
    // 10 degrees go in and pi / 18 radians are stored. GetangleBo gives this same parameter.
    EXPECT_FLOAT_EQ(tri.GetSingleParam(114), float(std::numbers::pi / 18));
    EXPECT_EQ(tri.GetangleBo(), tri.GetSingleParam(114));

    // No references.
    TStringList refs;
    tri.GetRefElementDependants(refs, true, false, nullptr);
    EXPECT_EQ(refs.GetCount(), 0);
}

TEST(MainsailRigSheet, DescriptionLines) {
    // Round trip of the full sheet.
    t_elt3d_complexe first;
    rig_sheet_read_scene({"[GEOMAIN4", "nom=M4", rig_sheet_line(",1,9.5,3.5"), "]"}, first);
    auto& tri = dynamic_cast<t_tri_gv4&>(*first.Getelements().get_element(0));
    const t_ptri_gV4& p = tri.GetpTriGv4();
    // The line has its texts in lower case; the upper case comes from reading it.
    EXPECT_EQ(p.f_RigType, "FRACTIONAL");
    EXPECT_EQ(p.f_SpreadersNumber, 2);
    EXPECT_TRUE(p.f_JumperSpreaders);
    EXPECT_FALSE(p.f_BabyStay);
    EXPECT_EQ(p.f_Boom_LuffReefAttachment, "HOOK");
    EXPECT_EQ(p.f_Reef3, 3);
    EXPECT_EQ(p.f_NbLattes, 3);
    EXPECT_EQ(p.f_ModeCalculCorne, 1);
    EXPECT_EQ(p.f_SlidesOffsetMode, 1);
    EXPECT_EQ(p.f_overrideP, 9.5f);
    EXPECT_EQ(p.f_overrideE, 3.5f);
    // Two written texts are compared, since the source line leaves out fields such as the colour
    // that writing may add, and its texts change case.
    const RigSheetLines once = rig_sheet_written(tri);
    t_elt3d_complexe second;
    rig_sheet_read_scene(once, second);
    EXPECT_EQ(rig_sheet_written(*second.Getelements().get_element(0)), once);

    // A line that stops after the tack offset: slides mode 1, no override marks, mode 0.
    t_ptri_gV4 court;
    // The last value is the tack offset 0.05, so the slides mode and both override lengths behind
    // it take their defaults. The 1.4 is rounded to 1, and the rake of 2 degrees is stored in
    // radians.
    court.DES_InitFromLigneDescription(
        "description=(10,3.8,10.1,10.7,3.85,4.3,0.15,,0.15,,,1,0,0,0,0,0,0,0,0,0,0,0,0,2,,0,0,0,0,,0,0,0,0,0,"
        "0,0,0,0,"
        "0,0,0,0,0,0,0,0,0,0,,0,0,0,,0,0,0,0.1,0.1,0,0.15,0,0,1.4,0,0,0,0,0,0,0.05)");
    EXPECT_EQ(court.f_SlidesOffsetMode, 1);
    EXPECT_EQ(court.f_overrideP, -1.0f);
    EXPECT_EQ(court.f_overrideE, -1.0f);
    EXPECT_EQ(court.f_ModeCalculCorne, 0);
    EXPECT_EQ(court.f_bome90deg, 1.0f);
    EXPECT_EQ(court.f_TackVertOffset, 0.05f);
    EXPECT_FLOAT_EQ(court.f_MastRakeRd, float(2 * std::numbers::pi / 180));

    // A comma in a text comes back as an underscore; Booleans as 1 or 0.
    t_ptri_gV4 texte;
    texte.f_MastConstruction = "Carbon, 2 spreaders";
    texte.f_BabyStay = true;
    // Commas separate the values, so one left inside a text would split it in two and move each
    // later value by one place. The spreader number 1 and the override -1, read back further down,
    // show that the places hold.
    const std::string ligne = texte.GetLigneDescription();
    EXPECT_NE(ligne.find(",Carbon_ 2 spreaders,"), std::string::npos) << ligne;
    t_ptri_gV4 relu;
    relu.DES_InitFromLigneDescription(ligne);
    EXPECT_EQ(relu.f_MastConstruction, "CARBON_ 2 SPREADERS");
    EXPECT_TRUE(relu.f_BabyStay);
    EXPECT_FALSE(relu.f_JumperSpreaders);
    EXPECT_EQ(relu.f_SpreadersNumber, 1);
    EXPECT_EQ(relu.f_overrideP, -1.0f);
}

TEST(MainsailRigSheet, ScalingKeepsTheHardwareAndTheMastWidth) {
    auto params = std::make_unique<t_ptri_gV4>();
    params->f_TackPinAft = 0.05f;
    params->f_ClewPinUp = 0.03f;
    params->f_MastBend_PreBend50 = 0.1f;
    params->f_RunnerHeight = 8;
    params->f_MastRakeRd = 0.02f;
    t_tri_gv4 tri(std::move(params));
    // The rig's dimensions double, including the unused override length, which goes from -1 to -2.
    // Pin offsets, mast width and the rake angle keep their values.
    tri.ScaleElem(2, &tri);
    const t_ptri_gV4& p = tri.GetpTriGv4();
    EXPECT_EQ(p.f_P, 20.0f);
    EXPECT_EQ(p.f_Luff2Block, 20.2f);
    EXPECT_EQ(p.f_LeechMax, 21.4f);
    EXPECT_EQ(p.f_BackMastToBackstayAtMaxHoist, 0.3f);
    EXPECT_EQ(p.f_MastBend_PreBend50, 0.2f);
    EXPECT_EQ(p.f_RunnerHeight, 16.0f);
    EXPECT_EQ(p.f_overrideP, -2.0f);
    EXPECT_EQ(p.f_longueur_corne, 0.3f);
    EXPECT_EQ(p.f_marge_Ecoute, 0.2f);
    EXPECT_EQ(p.f_MastWidth, 0.15f);
    EXPECT_EQ(p.f_TackPinAft, 0.05f);
    EXPECT_EQ(p.f_ClewPinUp, 0.03f);
    EXPECT_EQ(p.f_MastRakeRd, 0.02f);
    // 2 x 3.85 = 7.7: the geometry was computed again from the scaled values.
    EXPECT_NEAR(vect3_length(tri.GetextBomeTop3D()), 7.7f, 1e-4f);
}

// ---- a sail fitted on it ------------------------------------------------------------------------------

TEST(MainsailRigSheet, AFittedSailReceivesTheBendLineAndTheBackstayBase) {
    ElementKindRegistry registry;
    register_boat_kinds(registry);
    // The boat reads its rig from text below, so the kinds have to be registered by then.
    ScopedElementKindRegistry scoped(registry);
    test::RecordingNotifier notifier;
    t_bateau boat;
    TStringList rig;
    for (const char* line : {"[GEOMAIN4", "nom=M4", "]"})
        rig.Add(line);
    boat.InitialiserWithStringList(&rig, "Rig", "", false, false);
    ASSERT_EQ(boat.Getliste_triangu().GetCount(), 1);
    auto params = std::make_unique<t_ptri_cordes>();
    // The sail starts on a positioning of its own with other sizes, so the last comparison can
    // hold only once the fitting has given it the mainsail's triangle.
    params->f_Gu = 4;
    params->f_Ch = 5;
    params->f_Bo = 3;
    boat.AjouterVoile(std::make_unique<t_elt_listeVoiles>(
        test::sail_with_plans(), std::make_unique<t_tri_Cordes>(std::move(params)), 0, "", 1, 0, 1));
    t_elt_listeVoiles& entry = *boat.Getliste_voiles().get_element(0);
    entry.AttachmentsMode = 0;
    // Fits sail 0, the one just added, on the rig's positioning. The test asks for no computation
    // itself, so what the sail holds afterwards has come through this call.
    boat.AjusterVoileSurTriangu(0, true, true, true, false);
    EXPECT_TRUE(notifier.messages.empty());
    auto& tri = dynamic_cast<t_tri_gv4&>(*boat.Getliste_triangu().get_element(0));
    const t_vect2 base = tri.GetbasePatarasMat();
    EXPECT_EQ(entry.VoileSk->GetpolyCintreMatListe().GetCount(), 101);
    EXPECT_EQ(entry.VoileSk->GetBasePataras(), (t_vect3{base[0], base[1], 0}));
    EXPECT_EQ(entry.VoileSk->Getskeleton()->Gettriangle(), tri.GetTriangle());
}

} // namespace
} // namespace tv
