/*
 * Checks the GEOGENOA genoa, whose forestay, track and sail corners come from triangles of
 * measured side lengths in a side view, with the tack fitting as origin, x forward and y up. The
 * first tests compare that plane geometry with values recomputed here, including measurements that
 * give no real triangle. Others place the sail on a mast support found by name in the same scene,
 * and the last ones cover reading, writing and scaling of the description block. Geometry is
 * computed on the next read after a value changes, so initOk has to be checked before such a read.
 */
#include "boat/positioning/boat_kinds.h"
#include "boat/positioning/support_triangu.h"
#include "boat/positioning/tri_genois3.h"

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

using GenoaLines = std::vector<std::string>;

// Radians in one degree; block text and the Update methods use degrees, stored fields radians.
constexpr double kGenoaDeg = std::numbers::pi / 180;

void genoa_read_scene(const GenoaLines& p_lines, t_elt3d_complexe& p_scene) {
    ElementKindRegistry registry;
    register_boat_kinds(registry);
    // Puts the boat kinds in force while the scene is read. It is destroyed before the registry it
    // refers to, because it is declared after it.
    ScopedElementKindRegistry scoped(registry);
    TStringList text;
    for (const std::string& line : p_lines)
        text.Add(line);
    ReadDesScene("", &text, p_scene, nullptr, nullptr, nullptr, "");
}

GenoaLines genoa_written(t_element3D& p_element) {
    TStringList text;
    p_element.Ecrire_DansStringList(text, "", nullptr, false, false);
    return test::lines_of(text);
}

// Looks an anchor up by name, so the tests do not depend on its position in the list. A missing
// name records a failure and gives a zero vector, which avoids reading the list at a negative
// index.
t_vect3 genoa_anchor(t_ElementRig& p_element, const std::string& p_nom) {
    const int32_t i = p_element.IndexOfAncrageInduit(p_nom);
    EXPECT_GE(i, 0) << p_nom;
    return i >= 0 ? p_element.GetAncragesInduits().Items(i) : t_vect3{};
}

t_vect2 genoa_minus(t_vect2 p_a, t_vect2 p_b) {
    return {p_a[0] - p_b[0], p_a[1] - p_b[1]};
}

bool genoa_finite(t_vect2 p_point) {
    return std::isfinite(p_point[0]) && std::isfinite(p_point[1]);
}

// The swivel over the deck line from the forestay and the two distances to the front track end.
t_vect2 genoa_swivel(double p_E, double p_A1, double p_S1) {
    // Heron's formula gives the area of the triangle, and twice the area over the deck side is the
    // swivel's height g. With 7.4, 3.3 and 7.2, s is 8.95, the area about 11.71 and g about 7.10.
    const double s = (p_E + p_A1 + p_S1) / 2;
    const double g = 2 * std::sqrt(s * (s - p_E) * (s - p_A1) * (s - p_S1)) / p_A1;
    // Pythagoras on the forestay gives the distance aft, sqrt(7.4² - 7.10²), about 2.09. The root
    // carries no sign, so the result holds for a forestay that leans aft from the fitting.
    return {float(-std::sqrt(p_E * p_E - g * g)), float(g)};
}

// ---- "GEOGENOA" ------------------------------------------------------------------------------------

TEST(GenoaTrackPositioning, DefaultsBuildTheForestayAndTrackTriangles) {
    test::RecordingNotifier notifier;
    t_tri_genois3 tri(nullptr);
    EXPECT_EQ(tri.GetpTri()->nom, "NewGenoaGeometry");
    EXPECT_EQ(tri.Getgenre(), "GEOGENOA");
    EXPECT_EQ(tri.GetClassName(), "t_tri_genois3");
    EXPECT_EQ(tri.GetNomTypeTriangulation(), "Genoa geometry");
    EXPECT_FALSE(tri.GetpositionnementGlobal());
    const t_vect2 swivel = genoa_swivel(7.4, 3.3, 7.2);
    // Fixed numbers check the helper itself, before its result is used to judge the element.
    EXPECT_NEAR(swivel[0], -2.09f, 0.01f);
    EXPECT_NEAR(swivel[1], 7.10f, 0.01f);
    EXPECT_THAT(tri.GetEmerillonDrisse(), test::NearVec(swivel, 1e-5));
    EXPECT_EQ(tri.GetAncEtai(), (t_vect2{0, 0}));
    EXPECT_EQ(tri.Getrail_avant(), (t_vect2{-3.3f, 0}));
    // The aft end is found from its distances to the fitting and the swivel, 4.25 and 7.42. A
    // point exactly on the deck at -4.25 would be about 7.419 from the swivel, so the track slopes
    // very slightly and the tolerance is wider here.
    EXPECT_THAT(tri.Getrail_arriere(), test::NearVec(t_vect2{-4.25f, 0}, 0.01));
    EXPECT_EQ(tri.Getcadenes(), (t_vect2{-2.1f, 0}));
    // The sail's tack and head 0.1 inside the forestay's ends, the clew LP aft of the forestay and
    // hs above the track.
    t_vect2 u = swivel;
    vect2_normalize(u);
    EXPECT_THAT(vect3_to_vect2(tri.GetAmure()), test::NearVec(vect2_scale(u, 0.1f), 1e-5));
    EXPECT_THAT(vect3_to_vect2(tri.GetDrisse()), test::NearVec(vect2_add_scaled(swivel, u, -0.1f), 1e-5));
    const t_vect2 clew = vect3_to_vect2(tri.GetEcoute());
    // u has length 1 and the forestay passes through the origin, so the cross product is the
    // clew's distance from the forestay. It is positive on the aft side.
    EXPECT_NEAR(vect2_cross(u, clew), 3.43f, 1e-4f);
    const t_vect2 track = genoa_minus(tri.Getrail_arriere(), tri.Getrail_avant());
    // The same distance measured from the track. The track vector points aft, which makes a point
    // above it negative, hence -0.25 for a clew 0.25 up.
    EXPECT_NEAR(vect2_cross(track, genoa_minus(clew, tri.Getrail_avant())) / vect2_length(track), -0.25f,
                1e-4f);
    EXPECT_NEAR(vect3_distance(tri.GetCorne(), tri.GetDrisse()), 0.02f, 1e-5f);
    // The traveller on the track, on the line from the aim point through the clew.
    const t_vect2 traveller = tri.GetposClewSurRail();
    // A zero cross product puts the traveller on the track's line, and the next one puts aim
    // point, clew and traveller on one line. Together they fix the point where the sheet meets the
    // track.
    EXPECT_NEAR(vect2_cross(track, genoa_minus(traveller, tri.Getrail_avant())), 0, 1e-4f);
    EXPECT_NEAR(vect2_cross(genoa_minus(clew, tri.GetclewDirSurLuff()), genoa_minus(traveller, clew)), 0,
                1e-4f);
    // The position is a fraction of the track's length counted from its front end, not a distance.
    EXPECT_NEAR(tri.GetPosEcouteSurRail(),
                vect2_distance(traveller, tri.Getrail_avant()) / vect2_length(track), 1e-5f);
    EXPECT_TRUE(tri.GetValide());
    // Compares the order too, which the lookups by name elsewhere would not notice.
    EXPECT_EQ(test::lines_of(tri.GetNomAncragesInduits()),
              (GenoaLines{"Clew", "Tack", "HeadFwd", "HeadAft", "HeadAnc", "TackAnc", "TrackFwd", "TrackAft",
                          "TrackTraveler", "Hound"}));
    EXPECT_EQ(genoa_anchor(tri, "TrackFwd"), (t_vect3{-3.3f, 0, 0}));
    // Nodes 0 to 17 and the dashed chainplates line: 18 and two nodes for each of nine dashes.
    EXPECT_EQ(tri.GetNoeuds().GetCount(), 18 + 1 + 18);
    // Each of the nine dashes is a row of its own with two nodes, in addition to nine rows for the
    // solid lines.
    EXPECT_EQ(tri.GetMailles().GetCount(), 9 + 9);
    EXPECT_TRUE(notifier.messages.empty());
}

TEST(GenoaTrackPositioning, ATrackOfNoLengthRunsFromTheTackFitting) {
    auto p = std::make_unique<t_ptri_genois3>();
    // Equal distances to the fitting and to the swivel place both track ends on the same point.
    p->f_Amure_RailArriere = p->f_Amure_RailAvant;
    p->f_EmerillonDrisse_RailArriere = p->f_EmerillonDrisse_RailAvant;
    t_tri_genois3 tri(std::move(p));
    EXPECT_THAT(tri.Getrail_arriere(), test::NearVec(tri.Getrail_avant(), 1e-5));
    // With no track length to divide by, the position must read 0 and not an undefined number.
    EXPECT_EQ(tri.GetPosEcouteSurRail(), 0.0f);
    // The track runs forward-aft along the deck from the fitting: the clew hs above the deck.
    EXPECT_NEAR(tri.GetEcoute()[1], 0.25f, 1e-4f);
    EXPECT_TRUE(tri.GetValide());
}

TEST(GenoaTrackPositioning, TheSheetAimsAlongTheLuffOrTheWholeForestay) {
    struct GenoaAimCase {
        int32_t mode;
        float tackMargin;
        float expected; // distance of the aim point from the fitting along the forestay
    };
    constexpr float E = 7.4f;
    // Mode 1 takes the fraction along the luff, which starts at the tack: 1 + 6.4 * 0.5 = 4.2 from
    // the fitting. Mode 0 takes it along the whole forestay: 7.4 * 0.5 = 3.7. With no tack margin
    // both give 3.7, so the last two cases are the ones that tell the modes apart.
    for (const GenoaAimCase& c : {GenoaAimCase{1, 0, E / 2}, GenoaAimCase{0, 0, E / 2},
                                  GenoaAimCase{1, 1, 1 + (E - 1) * 0.5f}, GenoaAimCase{0, 1, E * 0.5f}}) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", Tm " << c.tackMargin);
        auto p = std::make_unique<t_ptri_genois3>();
        p->f_marge_Amure = c.tackMargin;
        p->f_marge_Drisse = 0;
        p->f_AngleTire = 0.5f;
        p->f_angleTireMode = c.mode;
        t_tri_genois3 tri(std::move(p));
        const t_vect2 swivel = tri.GetEmerillonDrisse();
        // The fitting is the origin and the swivel lies 7.4 from it, so scaling the swivel by
        // expected / E gives the point at that distance along the forestay.
        EXPECT_THAT(tri.GetclewDirSurLuff(), test::NearVec(vect2_scale(swivel, c.expected / E), 1e-5));
    }
}

TEST(GenoaTrackPositioning, ImpossibleMeasurementsGiveNoNumbersAndNoMessage) {
    test::RecordingNotifier notifier;
    auto p = std::make_unique<t_ptri_genois3>();
    // Sides of 3.3 and 1.0 cannot span a forestay of 7.4, so Heron's product is negative and its
    // root is not a number.
    p->f_EmerillonDrisse_RailAvant = 1.0f;
    t_tri_genois3 tri(std::move(p));
    EXPECT_FALSE(tri.GetValide());
    // Valid and computed are separate states: an impossible figure is still marked as computed,
    // which keeps later reads from repeating the work.
    EXPECT_TRUE(tri.GetinitOk());
    EXPECT_FALSE(genoa_finite(tri.GetEmerillonDrisse()));
    EXPECT_FALSE(std::isfinite(tri.GetEcoute()[0]));
    EXPECT_EQ(tri.GetAncragesInduits().GetCount(), 0);
    EXPECT_TRUE(notifier.messages.empty());
    // Computed once: a second read leaves the element computed without running again.
    tri.GetDrisse();
    EXPECT_TRUE(tri.GetinitOk());
    // Back to a real triangle: valid again, anchors again.
    tri.SetParam(t_tri_genois3::EmerillonDrisse_RailAvant, 7.2f);
    // Must come before GetValide, which computes again and sets the flag.
    EXPECT_FALSE(tri.GetinitOk());
    EXPECT_TRUE(tri.GetValide());
    EXPECT_EQ(tri.GetAncragesInduits().GetCount(), 10);
}

TEST(GenoaTrackPositioning, ASheetingLineParallelToTheLpLineGivesNoClew) {
    test::RecordingNotifier notifier;
    // A forestay lying along the deck (8 = 3 + 5) over a track on the same line.
    auto p = std::make_unique<t_ptri_genois3>();
    // Flat triangles on both sides: 3 + 5 and 4 + 4 both equal 8, so the area is exactly 0 and the
    // swivel ends up on the deck at -8.
    p->f_longueur_etais = 8;
    p->f_Amure_RailAvant = 3;
    p->f_EmerillonDrisse_RailAvant = 5;
    p->f_Amure_RailArriere = 4;
    p->f_EmerillonDrisse_RailArriere = 4;
    t_tri_genois3 tri(std::move(p));
    EXPECT_EQ(tri.GetEmerillonDrisse(), (t_vect2{-8, 0}));
    // The line at the LP distance from the forestay and the line hs above the track are parallel
    // and never meet. Unlike an impossible triangle, this leaves the clew at zero instead of an
    // undefined number, so validity has to be asked for and cannot be judged from finite
    // coordinates.
    EXPECT_EQ(tri.GetEcoute(), (t_vect3{0, 0, 0}));
    EXPECT_FALSE(tri.GetValide());
    EXPECT_EQ(tri.GetAncragesInduits().GetCount(), 0);
    EXPECT_TRUE(notifier.messages.empty());
}

TEST(GenoaTrackPositioning, ValuesByIndexAndHeadAngles) {
    t_tri_genois3 tri(nullptr);
    EXPECT_FLOAT_EQ(tri.GetParam(t_tri_genois3::longueur_etais), 7.4f);
    EXPECT_FLOAT_EQ(tri.GetParam(t_tri_genois3::CapelageToEmerillon), 0);
    // The whole number is not a Single value; unknown indexes read 0.
    EXPECT_EQ(tri.GetParam(t_tri_genois3::angleTireMode), 0.0f);
    EXPECT_EQ(tri.GetParam(18), 0.0f);
    // Whole-number and decimal values have separate accessors, and each reads 0 for an index that
    // belongs to the other.
    EXPECT_EQ(tri.GetParamEntier(t_tri_genois3::angleTireMode), 1);
    EXPECT_EQ(tri.GetParamEntier(t_tri_genois3::Lp), 0);
    tri.GetTriangle();
    // Setting an unknown index still clears initOk, so GetTriangle runs before each attempt to set
    // it again.
    tri.SetParam(99, 5);
    EXPECT_FALSE(tri.GetinitOk());
    tri.GetTriangle();
    // The whole-number setter ignores a decimal index: the LP stays 3.43, although the element is
    // marked for a new computation.
    tri.SetParamEntier(t_tri_genois3::Lp, 0);
    EXPECT_FALSE(tri.GetinitOk());
    EXPECT_FLOAT_EQ(tri.GetParam(t_tri_genois3::Lp), 3.43f);
    tri.SetParamEntier(t_tri_genois3::angleTireMode, 0);
    EXPECT_EQ(tri.GetpTriGenois3().f_angleTireMode, 0);
    tri.SetParam(t_tri_genois3::Lp, 4);
    // Dividing the swivel by the forestay length 7.4 gives a unit vector, so the cross product is
    // the new LP of 4.
    EXPECT_NEAR(vect2_cross(vect2_scale(tri.GetEmerillonDrisse(), 1 / 7.4f), vect3_to_vect2(tri.GetEcoute())),
                4, 1e-4f);

    // The head angle goes to the twist and the foot angle to the incidence, both converted to
    // radians. The head angle proper stays 0.
    tri.UpdateAngleTetiere(10);
    tri.UpdateAngleBordure(20);
    float longueur = 0, angle = 0, twist = 0;
    tri.GetInfosTetieres(longueur, angle, twist);
    EXPECT_FLOAT_EQ(longueur, 0.02f);
    EXPECT_FLOAT_EQ(angle, 0);
    EXPECT_FLOAT_EQ(twist, float(10 * kGenoaDeg));
    EXPECT_FLOAT_EQ(tri.GetParam(t_tri_genois3::incidence), float(20 * kGenoaDeg));
    EXPECT_FLOAT_EQ(tri.GetangleBo(), float(20 * kGenoaDeg));
}

// ---- on a support ----------------------------------------------------------------------------------

t_tri_genois3& genoa_on_support(t_elt3d_complexe& p_scene, const std::string& p_description) {
    // The support comes first, so it is element 0 and the genoa element 1. The genoa names its
    // support by text in the 15th value of its description.
    genoa_read_scene({"[GEOCOMBINATION", "nom=SUP", "]", "[GEOGENOA", "nom=GEN", p_description, "]"},
                     p_scene);
    auto& tri = dynamic_cast<t_tri_genois3&>(*p_scene.Getelements().get_element(1));
    // Computes again once both elements are in the scene, as the support can be found by name only
    // then. The returned reference belongs to the scene, so the caller has to keep the scene
    // alive.
    tri.ReInitFromParams(true);
    return tri;
}

TEST(GenoaTrackPositioning, OnASupportTheForestayReachesTheMast) {
    t_elt3d_complexe scene;
    // The reference is written "sup" while the element is named "SUP"; it still matches because
    // the reader upper-cases it.
    t_tri_genois3& tri = genoa_on_support(
        scene, "description=(3.3,4.25,7.2,7.42,7.4,0.25,3.43,0.1,0.1,2.1,0.02,0,0,0,sup,1,40,1,0.5)");
    auto& support = dynamic_cast<t_SupportTriangu&>(*scene.Getelements().get_element(0));
    EXPECT_TRUE(tri.GetpositionnementGlobal());
    // The hounds, 7.9 from the fitting, on the mast's front face; the anchors in the scene's frame.
    const t_vect3 hound = genoa_anchor(tri, "Hound");
    // 7.9 is the forestay of 7.4 plus the 0.5 from swivel to hounds, the last value of the
    // description. The fitting stays at the origin, so the length of the vector is the distance.
    EXPECT_NEAR(vect3_length(hound), 7.9f, 1e-4f);
    EXPECT_TRUE(support.GetpolygoneAvantMat().PointIsOnPolygone(vect3_to_vect2(hound), 1e-3f));

    // Hounds 20 above the swivel: the circle misses the face, the point on the raked front line.
    t_elt3d_complexe loin;
    t_tri_genois3& haut = genoa_on_support(
        loin, "description=(3.3,4.25,7.2,7.42,7.4,0.25,3.43,0.1,0.1,2.1,0.02,0,0,0,SUP,1,40,1,20)");
    // The support block in the scene gives a name and no dimensions, so a default parameter block
    // has the same ones.
    const t_cotesSupport c = t_pSupportTriangu().cotes;
    const double d = 27.4;
    const double sinQ = std::sin(double(c.quete));
    // A point x up the mast line is (-J - x sin q, x cos q), and its squared distance from the
    // fitting is J² + 2 J x sin q + x². Setting this equal to d², with d = 7.4 + 20 = 27.4, and
    // keeping the larger root gives the point above the deck.
    const double x = -c.J * sinQ + std::sqrt(c.J * sinQ * c.J * sinQ - (c.J * c.J - d * d));
    const t_vect3 S{float(-c.J - x * sinQ), float(x * std::cos(double(c.quete))), 0};
    EXPECT_THAT(genoa_anchor(haut, "Hound"), test::NearVec(S, 1e-3));

    // The foot angle turns the placed sail about its luff: tack and head stay, the clew swings.
    t_elt3d_complexe tourne;
    t_tri_genois3& turned = genoa_on_support(
        tourne, "description=(3.3,4.25,7.2,7.42,7.4,0.25,3.43,0.1,0.1,2.1,0.02,0,0,30,SUP,1,40,1,0.5)");
    // Tack and head lie on the axis of the turn, so they must not move.
    EXPECT_THAT(genoa_anchor(turned, "Tack"), test::NearVec(genoa_anchor(tri, "Tack"), 1e-4));
    EXPECT_THAT(genoa_anchor(turned, "HeadFwd"), test::NearVec(genoa_anchor(tri, "HeadFwd"), 1e-4));
    const t_vect3 clew0 = genoa_anchor(tri, "Clew");
    const t_vect3 clew30 = genoa_anchor(turned, "Clew");
    EXPECT_NEAR(clew0[2], 0, 1e-5f);
    // The clew is 3.43 from the luff, so a turn of 30 degrees carries it about 3.43 * 0.5 = 1.7
    // sideways. The bound asks for much less because the side it goes to is not the point here.
    EXPECT_GT(std::fabs(clew30[2]), 0.5f);
    // A turn about the luff keeps the clew's distance to the tack; a shear or a shift would change
    // it.
    EXPECT_NEAR(vect3_distance(clew30, genoa_anchor(tri, "Tack")),
                vect3_distance(clew0, genoa_anchor(tri, "Tack")), 1e-4f);

    // A reference that names no support: placed by its own position.
    t_elt3d_complexe seul;
    genoa_read_scene({"[GEOGENOA", "position=(0,0,5)",
                      "description=(3.3,4.25,7.2,7.42,7.4,0.25,3.43,0.1,0.1,2.1,0.02,0,0,0,NOPE,1,40,1,0)",
                      "]"},
                     seul);
    auto& libre = dynamic_cast<t_tri_genois3&>(*seul.Getelements().get_element(0));
    // A name that matches nothing is not an error: the element falls back to its own position, and
    // the fitting, its local origin, lands on (0,0,5).
    EXPECT_FALSE(libre.PlacerSurSupport());
    libre.ReInitFromParams(true);
    EXPECT_THAT(genoa_anchor(libre, "TackAnc"), test::NearVec(t_vect3{0, 0, 5}, 1e-5));
}

// ---- description blocks and scaling -------------------------------------------------------------------

TEST(GenoaPositioningBlocks, RoundTrips) {
    struct GenoaBlockCase {
        const char* what;
        GenoaLines lines;
    };
    for (const GenoaBlockCase& c : {GenoaBlockCase{
             "track genoa",
             {"[GEOGENOA", "nom=G1", "visible=1", "couleur=(10,20,30,255)", "position=(1,2,3)",
              "angles=(10,-20,30)",
              "description=(3.1,4.2,7.3,7.5,7.6,0.3,3.5,0.2,0.15,2.2,0.05,5,6,7,sup,1,35,0,0.4)", "]"}}}) {
        SCOPED_TRACE(c.what);
        t_elt3d_complexe first;
        genoa_read_scene(c.lines, first);
        ASSERT_EQ(first.Getelements().GetCount(), 1);
        const GenoaLines once = genoa_written(*first.Getelements().get_element(0));
        t_elt3d_complexe second;
        genoa_read_scene(once, second);
        ASSERT_EQ(second.Getelements().GetCount(), 1);
        // The second text is compared with the first and not with the source, since reading
        // already changes the case of the support name.
        EXPECT_EQ(genoa_written(*second.Getelements().get_element(0)), once);
        EXPECT_EQ(once.size(), c.lines.size());
        EXPECT_EQ(once.front(), c.lines.front());
        // Texts upper-cased, whole numbers and percentages as written.
        if (std::string(c.what) == "track genoa") {
            EXPECT_NE(once[6].find(",SUP,1,35,0,"), std::string::npos) << once[6];
        }
    }
}

TEST(GenoaPositioningBlocks, ShortLinesTakeTheirDefaults) {
    t_ptri_genois3 genoa;
    // The line ends after the head mode, behind an empty support name. The sheet fraction then
    // falls back to 0.4 but its mode to 0, whereas a newly built element has mode 1.
    genoa.DES_InitFromLigneDescription(
        "description=(3.3,4.25,7.2,7.42,7.4,0.25,3.43,0.1,0.1,2.1,0.02,0,0,0,,1)");
    EXPECT_FLOAT_EQ(genoa.f_AngleTire, 0.4f);
    EXPECT_EQ(genoa.f_angleTireMode, 0);
    EXPECT_EQ(genoa.f_CapelageToEmerillon, 0.0f);
    EXPECT_EQ(genoa.f_ModeCalculCorne, 1);
    // The same block is read again with one value fewer. The head mode has to go from 1 back to 0,
    // so a missing value overwrites the old one instead of leaving it.
    genoa.DES_InitFromLigneDescription(
        "description=(3.3,4.25,7.2,7.42,7.4,0.25,3.43,0.1,0.1,2.1,0.02,10,0,0,a)");
    EXPECT_EQ(genoa.f_ModeCalculCorne, 0);
    EXPECT_EQ(genoa.f_RefSupport, "A");
    EXPECT_FLOAT_EQ(genoa.f_angle_corne, float(10 * kGenoaDeg));
}

TEST(GenoaPositioningBlocks, ScalingMultipliesTheLengthsOnly) {
    auto p = std::make_unique<t_ptri_genois3>();
    // This length is 0 by default and would look the same after scaling, so it is given a value;
    // the incidence is set to show that an angle keeps its own.
    p->f_CapelageToEmerillon = 0.5f;
    p->f_incidence = 0.1f;
    p->posi = {1, 0, 0};
    t_tri_genois3 genoa(std::move(p));
    const t_vect2 swivel = genoa.GetEmerillonDrisse();
    genoa.ScaleElem(2, nullptr);
    const t_ptri_genois3& g = genoa.GetpTriGenois3();
    // The pairs copy the fields after scaling. Lengths double, such as the LP from 3.43 to 6.86,
    // while the sheet fraction 0.4 and the incidence 0.1 stay.
    for (const auto& [champ, attendu] :
         {std::pair{g.f_longueur_corne, 0.04f}, std::pair{g.f_Amure_RailAvant, 6.6f},
          std::pair{g.f_Amure_RailArriere, 8.5f}, std::pair{g.f_EmerillonDrisse_RailAvant, 14.4f},
          std::pair{g.f_EmerillonDrisse_RailArriere, 14.84f}, std::pair{g.f_longueur_etais, 14.8f},
          std::pair{g.f_marge_Amure, 0.2f}, std::pair{g.f_marge_Drisse, 0.2f},
          std::pair{g.f_CapelageToEmerillon, 1.0f}, std::pair{g.f_hauteur_ecoute, 0.5f},
          std::pair{g.f_Lp, 6.86f}, std::pair{g.f_Amure_BasHaubans, 4.2f}, std::pair{g.f_AngleTire, 0.4f},
          std::pair{g.f_incidence, 0.1f}})
        EXPECT_FLOAT_EQ(champ, attendu);
    EXPECT_EQ(g.posi, (t_vect3{2, 0, 0}));
    // All sides of the triangle double, so its shape is kept and the swivel moves to twice its
    // earlier coordinates.
    EXPECT_THAT(genoa.GetEmerillonDrisse(), test::NearVec(vect2_scale(swivel, 2), 1e-4));
    // The fixed element keeps its position.
    genoa.ScaleElem(2, &genoa);
    EXPECT_EQ(g.posi, (t_vect3{2, 0, 0}));
}

} // namespace
} // namespace tv
