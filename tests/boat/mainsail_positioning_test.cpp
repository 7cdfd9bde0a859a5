/*
 * Checks two sail positionings, the GEOMAIN mainsail and the TRIWINDSURF windsurf sail: corners,
 * attachment points, drawn polylines, values by index, description blocks and scaling. Parameters
 * reach an element as a block handed to its constructor or as text lines read into a scene, and
 * its getters then give the computed geometry. Expected positions are worked out here from side
 * lengths, with the tack at the origin, +y up the mast and the sail towards -x. Angles are radians
 * in the parameters, but degrees in the text and in the Update calls.
 */
#include "boat/positioning/boat_kinds.h"
#include "boat/positioning/support_triangu.h"
#include "boat/positioning/tri_gv3.h"
#include "boat/positioning/tri_windsurf.h"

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
#include <vector>

// The tolerance comes before the expected vector because the commas of a braced vector split it
// into several macro arguments; the variadic tail joins them again inside t_vect3.
#define EXPECT_NEAR3(actual, tol, ...)                                                                       \
    EXPECT_THAT((actual), ::tv::test::NearVec(::tv::t_vect3(__VA_ARGS__), tol))

namespace tv {
namespace {

using MainsailLines = std::vector<std::string>;

constexpr double kMainsailDeg = std::numbers::pi / 180;

// Reads text lines into the scene as the contents of a file would be. The kinds have to be
// registered before the read, since headers such as [GEOMAIN become elements through them. The
// scoped registration is declared after the registry and so ends before the registry is destroyed.
// The elements live in the caller's scene and are used after both are gone.
void mainsail_read_scene(const MainsailLines& p_lines, t_elt3d_complexe& p_scene) {
    ElementKindRegistry registry;
    register_boat_kinds(registry);
    ScopedElementKindRegistry scoped(registry);
    TStringList text;
    for (const std::string& line : p_lines)
        text.Add(line);
    ReadDesScene("", &text, p_scene, nullptr, nullptr, nullptr, "");
}

// Writes one element back to text lines, which the round trips read again and compare.
MainsailLines mainsail_written(t_element3D& p_element) {
    TStringList text;
    p_element.Ecrire_DansStringList(text, "", nullptr, false, false);
    return test::lines_of(text);
}

// Uses EXPECT because ASSERT returns without a value and so compiles only in a void function. A
// wrong element type makes the reference cast throw std::bad_cast, which fails the test.
template <class Element> Element& mainsail_only_element(t_elt3d_complexe& p_scene) {
    EXPECT_EQ(p_scene.Getelements().GetCount(), 1);
    return dynamic_cast<Element&>(*p_scene.Getelements().get_element(0));
}

// Finds an anchor through the index of its name. A missing name records a failure and gives the
// zero vector, so the list is not read at a negative index.
t_vect3 anchor_of(t_ElementRig& p_element, const std::string& p_nom) {
    const int32_t i = p_element.IndexOfAncrageInduit(p_nom);
    EXPECT_GE(i, 0) << p_nom;
    return i >= 0 ? p_element.GetAncragesInduits().Items(i) : t_vect3{};
}

// The node indexes of one polyline of the mesh.
std::vector<int32_t> polyline_of(t_3dFilaire& p_element, int32_t p_indice) {
    const t_liste_entiers& row = *p_element.GetMailles().Items(p_indice);
    std::vector<int32_t> indexes;
    for (int32_t i = 0; i < row.GetCount(); ++i)
        indexes.push_back(row.Items(i));
    return indexes;
}

// Heron's height of the clew over the luff and the head-to-foot distance of that height, for the
// default P 10, E 3.8 and leech 10.7.
struct DefaultMainsailTriangle {
    double h = 0;
    double a = 0;
    DefaultMainsailTriangle() {
        // For sides 10, 3.8 and 10.7, s is 12.25, the area about 19 and h about 3.8. Then a is
        // about 10.0025, which puts the boom end 0.0025 below the tack: 10.7 squared is 114.49,
        // slightly more than 10 squared plus 3.8 squared, 114.44, so the angle at the tack is just
        // over 90 degrees.
        const double s = (10 + 3.8 + 10.7) / 2;
        h = 2 * std::sqrt(s * (s - 10) * (s - 3.8) * (s - 10.7)) / 10;
        a = std::sqrt(10.7 * 10.7 - h * h);
    }
};

// ---- "GEOMAIN" ------------------------------------------------------------------------------------

TEST(MainsailPositioning, DefaultsPlaceTheCornersOfTheTriangle) {
    // A null parameter block makes the positioning take its defaults, including the name checked
    // next.
    t_tri_gv3 tri(nullptr);
    EXPECT_EQ(tri.GetpTri()->nom, "NewMainsailGeometry");
    EXPECT_EQ(tri.Getgenre(), "GEOMAIN");
    EXPECT_EQ(tri.GetNomTypeTriangulation(), "Mainsail geometry");
    EXPECT_FALSE(tri.GetpositionnementGlobal());
    const DefaultMainsailTriangle m;
    // The boom end h aft of the vertical mast line, E from the tack; the sail's clew 0.1 inside it.
    const t_vect3 boom{float(-m.h), float(10 - m.a), 0};
    EXPECT_NEAR3(tri.GetextBome3D(), 1e-4, boom);
    EXPECT_NEAR(vect3_length(tri.GetextBome3D()), 3.8f, 1e-4f);
    EXPECT_NEAR3(tri.GetEcoute(), 1e-4, vect3_scale(boom, (3.8f - 0.1f) / 3.8f));
    EXPECT_NEAR3(tri.GetAmure(), 1e-6, {0, 0, 0});
    // The halyard corner sits a margin of 0.1 below the top of P, 10 - 0.1 = 9.9, while the
    // attachment point checked further down stays at 10.
    EXPECT_NEAR3(tri.GetDrisse(), 1e-5, {0, 9.9f, 0});
    // The head board 0.15 square to the luff towards the clew.
    EXPECT_NEAR3(tri.GetCorne(), 1e-5, {-0.15f, 9.9f, 0});
    EXPECT_NEAR3(tri.GetAncrageAmure(), 1e-6, {0, 0, 0});
    EXPECT_NEAR3(tri.GetAncrageDrisse(), 1e-5, {0, 10, 0});
    EXPECT_EQ(tri.GetAncrageEcoute(), tri.GetextBome3D());
    EXPECT_TRUE(tri.GetValide());
    // The rig points.
    EXPECT_THAT(tri.GetbasePotence(), test::NearVec(t_vect2{0, 10}, 1e-5));
    EXPECT_THAT(tri.GetextPotence(), test::NearVec(t_vect2{-0.15f, 10}, 1e-5));
    EXPECT_THAT(tri.GetbasePatarasMat(), test::NearVec(t_vect2{-4.3f, 0}, 1e-6));
    EXPECT_THAT(tri.GetPMark(), test::NearVec(t_vect2{-0.02f, 10}, 1e-5));
    EXPECT_NEAR3(tri.GetAmureAvSlidesOffset(), 1e-6, {0, 0, 0});
    EXPECT_NEAR3(tri.GetDrisseAvSlidesOffset(), 1e-5, {0, 9.9f, 0});
    // Both check points at their bases: no check line, the distance from the tack to the backstay.
    EXPECT_NEAR(tri.GetDistLuffBackStay(), 4.3f, 1e-5f);
    EXPECT_EQ(tri.GetMailles().GetCount(), 8);
    // 18 single points plus the 101 points of the mast's bend line.
    EXPECT_EQ(tri.GetNoeuds().GetCount(), 18 + 101);
    EXPECT_EQ(test::lines_of(tri.GetNomAncragesInduits()),
              (MainsailLines{"Clew", "Tack", "HeadFwd", "HeadAft", "BackStayPt", "LuffPt"}));
    EXPECT_NEAR3(anchor_of(tri, "BackStayPt"), 1e-6, {-4.3f, 0, 0});
}

TEST(MainsailPositioning, NoTriangleLeavesZeroCornersAndAnInvalidPositioning) {
    test::RecordingNotifier notifier;
    auto p = std::make_unique<t_ptri_gV3>();
    // Luff and foot together measure 10 + 3.8 = 13.8 and cannot meet a leech of 20.
    p->f_long_chute = 20;
    t_tri_gv3 tri(std::move(p));
    const t_vect3 zero{0, 0, 0};
    // The failure shows in zero corners, in GetValide and in an empty anchor list, but not in a
    // message, so a caller has to ask GetValide before using the corners.
    EXPECT_EQ(tri.GetTriangle(), (t_triangle{zero, zero, zero, zero}));
    EXPECT_EQ(tri.GetAncrageEcoute(), zero);
    EXPECT_FALSE(tri.GetValide());
    EXPECT_EQ(tri.GetAncragesInduits().GetCount(), 0);
    EXPECT_TRUE(notifier.messages.empty());
    // A leech shorter than the clew's distance from the luff: not numbers, invalid, no message.
    tri.SetParam(t_tri_gv3::long_chute, 3.5f);
    EXPECT_FALSE(tri.GetValide());
    tri.SetParam(t_tri_gv3::long_chute, 10.7f);
    EXPECT_TRUE(tri.GetValide());
    EXPECT_EQ(tri.GetAncragesInduits().GetCount(), 6);
    EXPECT_TRUE(notifier.messages.empty());
}

TEST(MainsailPositioning, SlidesOffsetSwingsWithTheBoomInMode1) {
    const DefaultMainsailTriangle m;
    const double boomSwing = 30 * kMainsailDeg;
    // The head turns by the boom's swing plus the head twist set below, 30 + 10 = 40 degrees.
    const double headSwing = 40 * kMainsailDeg;
    for (const int32_t mode : {0, 1}) {
        SCOPED_TRACE(mode);
        auto p = std::make_unique<t_ptri_gV3>();
        p->f_SlidesOffset = 0.05f;
        p->f_SlidesOffsetMode = mode;
        p->f_incidence = float(boomSwing);
        p->f_twist_corne = float(10 * kMainsailDeg);
        t_tri_gv3 tri(std::move(p));
        // The boom turns about the vertical luff (right hand about +y: -x goes to +z).
        EXPECT_NEAR3(tri.GetextBome3D(), 1e-4,
                     {float(-m.h * std::cos(boomSwing)), float(10 - m.a), float(m.h * std::sin(boomSwing))});
        // In mode 0 the 0.05 offset points straight aft at both ends. In mode 1 the tack offset
        // turns by 30 degrees to about (-0.0433, 0, 0.025), and the head offset by 40 degrees to
        // about (-0.0383, 9.9, 0.0321).
        const double tack = mode == 1 ? boomSwing : 0;
        const double head = mode == 1 ? headSwing : 0;
        EXPECT_NEAR3(tri.GetAmure(), 1e-5, {float(-0.05 * std::cos(tack)), 0, float(0.05 * std::sin(tack))});
        EXPECT_NEAR3(tri.GetDrisse(), 1e-5,
                     {float(-0.05 * std::cos(head)), 9.9f, float(0.05 * std::sin(head))});
        // The attachment points stay on the mast.
        EXPECT_NEAR3(tri.GetAncrageAmure(), 1e-6, {0, 0, 0});
        EXPECT_NEAR3(tri.GetAmureAvSlidesOffset(), 1e-6, {0, 0, 0});
    }
    // The tack moved up the offset luff.
    auto p = std::make_unique<t_ptri_gV3>();
    p->f_SlidesOffset = 0.05f;
    p->f_TackVertOffset = 0.3f;
    t_tri_gv3 tri(std::move(p));
    EXPECT_NEAR3(tri.GetAmure(), 1e-5, {-0.05f, 0.3f, 0});
}

TEST(MainsailPositioning, RakeBendAndCheckPoints) {
    auto p = std::make_unique<t_ptri_gV3>();
    // A positive rake moves the masthead towards +x, away from the sail: 10 sin 5 is about 0.872
    // and 10 cos 5 about 9.962.
    p->f_quete = float(5 * kMainsailDeg);
    p->f_EstimatedMastBend = 0.2f;
    p->f_EstimatedMastBendPosRelative = 0.5f;
    p->f_LuffBackStayEval_LuffPercent = 0.5f;
    p->f_LuffBackStayEval_BackstayPercent = 0.5f;
    t_tri_gv3 tri(std::move(p));
    // The mast turned clockwise by the rake: the top of P at 10 (sin 5, cos 5).
    const float s5 = float(std::sin(5 * kMainsailDeg));
    const float c5 = float(std::cos(5 * kMainsailDeg));
    EXPECT_NEAR3(tri.GetAncrageDrisse(), 1e-5, {10 * s5, 10 * c5, 0});
    // The rake turns the luff without stretching it. The triangle is built on the turned mast, so
    // the leech still measures 10.7 and the foot 3.8.
    EXPECT_NEAR(vect3_length(tri.GetDrisse()), 9.9f, 1e-5f);
    EXPECT_NEAR(vect3_distance(tri.GetAncrageDrisse(), tri.GetAncrageEcoute()), 10.7f, 1e-4f);
    EXPECT_NEAR(vect3_length(tri.GetAncrageEcoute()), 3.8f, 1e-4f);
    // 101 points from the tack to the top of P, 0.2 forward of the straight line half way up.
    const t_polygone_2d& cintre = tri.GetpolyEstimatedMast();
    ASSERT_EQ(cintre.GetCount(), 101);
    EXPECT_THAT(cintre.Items(0), test::NearVec(t_vect2{0, 0}, 1e-6));
    EXPECT_THAT(cintre.Items(100), test::NearVec(t_vect2{10 * s5, 10 * c5}, 1e-4));
    // The 0.2 is measured square to the raked mast, whose forward direction is (cos 5, -sin 5).
    // The middle moves from about (0.436, 4.981) to about (0.635, 4.964).
    const t_vect2 milieu{5 * s5 + 0.2f * c5, 5 * c5 - 0.2f * s5};
    EXPECT_THAT(cintre.Items(50), test::NearVec(milieu, 1e-4));
    EXPECT_NEAR(tri.GetPosMaxCamberMast(), 5, 1e-4f);
    // The luff check point half way along the bend line, the backstay one half way up to the crane.
    EXPECT_THAT(tri.GetLuffPt(), test::NearVec(milieu, 2e-3));
    const t_vect2 crane = tri.GetextPotence();
    // The backstay base is at (-4.3, 0), so the point half way up is the mean of the base and the
    // crane's end.
    EXPECT_THAT(tri.GetBackPt(), test::NearVec(t_vect2{(crane[0] - 4.3f) / 2, crane[1] / 2}, 1e-5));
    EXPECT_NEAR(tri.GetDistLuffBackStay(), vect2_distance(tri.GetLuffPt(), tri.GetBackPt()), 1e-6f);
    // The check line is drawn.
    EXPECT_EQ(tri.GetMailles().GetCount(), 9);
    EXPECT_EQ(polyline_of(tri, 7), (std::vector<int32_t>{9, 10}));
}

TEST(MainsailPositioning, ValuesByIndexAndHeadAngles) {
    t_tri_gv3 tri(nullptr);
    tri.SetParam(t_tri_gv3::E, 4);
    EXPECT_EQ(tri.GetParam(t_tri_gv3::E), 4.0f);
    EXPECT_NEAR(vect3_length(tri.GetextBome3D()), 4, 1e-4f);
    // A whole-number field takes the nearest integer from a float, 0.6 becoming 1, and can be read
    // through either getter.
    tri.SetParam(t_tri_gv3::SlidesOffsetMode, 0.6f);
    EXPECT_EQ(tri.GetParamEntier(t_tri_gv3::SlidesOffsetMode), 1);
    EXPECT_EQ(tri.GetParam(t_tri_gv3::SlidesOffsetMode), 1.0f);
    tri.SetParamEntier(t_tri_gv3::SlidesOffsetMode, 0);
    EXPECT_EQ(tri.GetpTriGv3().f_SlidesOffsetMode, 0);
    // An index the getter does not serve reads as 0 instead of failing, as does the float P when
    // asked for as an integer. Setting index 0 below likewise leaves P at 10.
    EXPECT_EQ(tri.GetParam(23), 0.0f);
    EXPECT_EQ(tri.GetParamEntier(t_tri_gv3::P), 0);
    tri.SetParam(0, 5);
    EXPECT_EQ(tri.GetParam(t_tri_gv3::P), 10.0f);

    const t_vect3 corne = tri.GetCorne();
    // For the mainsail this call sets the head twist and leaves the head angle at 0; the windsurf
    // positioning below changes the head angle instead.
    tri.UpdateAngleTetiere(30);
    EXPECT_NE(tri.GetCorne(), corne);
    // The angle starts at 1 so that the 0 expected below has to come from the call.
    float longueur = 0, angle = 1, twist = 0;
    tri.GetInfosTetieres(longueur, angle, twist);
    EXPECT_FLOAT_EQ(twist, float(30 * kMainsailDeg));
    EXPECT_EQ(longueur, 0.15f);
    EXPECT_EQ(angle, 0.0f);
    tri.UpdateAngleBordure(20);
    EXPECT_FLOAT_EQ(tri.GetParam(t_tri_gv3::incidence), float(20 * kMainsailDeg));
    EXPECT_EQ(tri.GetangleBo(), tri.GetParam(t_tri_gv3::incidence));

    // A copy keeps its bend line and computes again from its own parameters.
    const auto copy = tri.get_copy();
    auto& c = dynamic_cast<t_tri_gv3&>(*copy);
    EXPECT_FALSE(c.GetinitOk());
    EXPECT_EQ(c.GetpolyEstimatedMast().GetCount(), 101);
    EXPECT_FALSE(c.GetpositionnementGlobal());
    // Different addresses show separate parameter blocks, so that a change to one positioning does
    // not reach the other.
    EXPECT_NE(&c.GetpTriGv3(), &tri.GetpTriGv3());
    EXPECT_EQ(c.GetParam(t_tri_gv3::E), 4.0f);
}

TEST(MainsailPositioning, OnASupportAtTheBoomAlongTheAftFace) {
    t_elt3d_complexe scene;
    // The mainsail names its support in lower case; texts are upper-cased on reading, which makes
    // it match SUP. The support is element 0 and the mainsail element 1, in the order of the
    // blocks.
    mainsail_read_scene(
        {"[GEOCOMBINATION", "nom=SUP", "]", "[GEOMAIN", "nom=MAIN",
         "description=(10,3.8,4.3,0.15,0,10.7,0.1,0.1,0,0,0.15,0,0,0,0,sup,1,0,0,0,0,0,0,0,0.5)", "]"},
        scene);
    auto& tri = dynamic_cast<t_tri_gv3&>(*scene.Getelements().get_element(1));
    auto& support = dynamic_cast<t_SupportTriangu&>(*scene.Getelements().get_element(0));
    // The nodes are read directly further down, without asking for the triangle, so the
    // computation is run here first.
    tri.ReInitFromParams(true);
    EXPECT_TRUE(tri.GetpositionnementGlobal());
    const t_polygone_2d arriere = support.GetpolygoneArriereMat();
    int32_t avant = 0;
    // The expected boom point is worked out from the support's own aft face, at 1.0 along it, and
    // not taken from the mainsail.
    const t_vect2 boom = arriere.PointaAbs(1.0f, avant);
    // Node 6 the tack, node 11 the head attachment, in the scene's frame.
    const t_vect3 tack = tri.GetNoeuds().Items(6);
    const t_vect3 head = tri.GetNoeuds().Items(11);
    EXPECT_NEAR3(tack, 1e-4, {boom[0], boom[1], 0});
    // The head attachment is 10 from the tack in a straight line, not along the curved face, and
    // must still lie on that face.
    EXPECT_NEAR(vect3_distance(head, tack), 10, 1e-3f);
    EXPECT_TRUE(arriere.PointIsOnPolygone({head[0], head[1]}, 1e-3f));
    // The anchors stay in the positioning's own frame.
    EXPECT_NEAR3(anchor_of(tri, "Tack"), 1e-6, {0, 0, 0});

    // A reference that names no support: placed by its own position, but as a global element.
    t_elt3d_complexe seul;
    mainsail_read_scene(
        {"[GEOMAIN", "position=(0,0,5)",
         "description=(10,3.8,4.3,0.15,0,10.7,0.1,0.1,0,0,0.15,0,0,0,0,NOPE,1,0,0,0,0,0,0,0,0.5)", "]"},
        seul);
    auto& libre = mainsail_only_element<t_tri_gv3>(seul);
    // False means that no support was found. The positioning then falls back on its own position,
    // here 5 along z, and node 6 comes out in the scene's frame with that shift included.
    EXPECT_FALSE(libre.PlacerSurSupport());
    libre.ReInitFromParams(true);
    EXPECT_NEAR3(libre.GetNoeuds().Items(6), 1e-6, {0, 0, 5});
}

// ---- "TRIWINDSURF" -------------------------------------------------------------------------------------

TEST(WindsurfPositioning, CornersOnTheMastChord) {
    t_tri_windsurf tri(nullptr);
    EXPECT_EQ(tri.GetpTri()->nom, "NewWindsurfGeometry");
    EXPECT_EQ(tri.Getgenre(), "TRIWINDSURF");
    EXPECT_EQ(tri.GetNomTypeTriangulation(), "Windsurf geometry");
    EXPECT_FALSE(tri.GetpositionnementGlobal());
    EXPECT_FALSE(tri.PlacerSurSupport());
    EXPECT_NEAR3(tri.GetAmure(), 0, {0, 0, 0});
    EXPECT_NEAR3(tri.GetDrisse(), 1e-6, {0, 4.55f, 0});
    // The clew is given by its height on the mast chord, 1.5, and its distance from the chord,
    // 1.75. The wishbone point is the foot of that distance on the chord, so it has the same
    // height.
    EXPECT_NEAR3(tri.GetEcoute(), 1e-6, {-1.75f, 1.5f, 0});
    EXPECT_NEAR3(tri.GetWishPt(), 1e-6, {0, 1.5f, 0});
    EXPECT_EQ(tri.GetAncrageEcoute(), tri.GetEcoute());
    // The aft head corner is one head length from the forward one, whatever the head angle.
    EXPECT_NEAR(vect3_distance(tri.GetCorne(), tri.GetDrisse()), 0.7f, 1e-5f);
    EXPECT_EQ(tri.GetNoeuds().GetCount(), 13);
    EXPECT_EQ(tri.GetMailles().GetCount(), 9);
    EXPECT_EQ(polyline_of(tri, 8), (std::vector<int32_t>{9, 12}));
    EXPECT_EQ(test::lines_of(tri.GetNomAncragesInduits()),
              (MainsailLines{"Clew", "Tack", "HeadFwd", "HeadAft", "WishPt"}));

    // A clew above the head still makes a triangle, the wishbone point above the head.
    tri.SetParam(t_tri_windsurf::ClewHeightOnMastChord, 6);
    EXPECT_TRUE(tri.GetValide());
    EXPECT_NEAR3(tri.GetEcoute(), 1e-6, {-1.75f, 6, 0});
    EXPECT_NEAR3(anchor_of(tri, "WishPt"), 1e-6, {0, 6, 0});

    // The head angle, not the twist.
    tri.UpdateAngleTetiere(10);
    float longueur = 0, angle = 0, twist = 0;
    tri.GetInfosTetieres(longueur, angle, twist);
    EXPECT_FLOAT_EQ(angle, float(10 * kMainsailDeg));
    // The twist is still its default of 20 degrees, 0.349066 radians.
    EXPECT_FLOAT_EQ(twist, 0.349066f);
    EXPECT_EQ(tri.GetParam(8), 0.0f);
    // The foot angle is kept but swings nothing.
    tri.UpdateAngleBordure(30);
    EXPECT_EQ(tri.GetParam(t_tri_windsurf::incidence), 0.0f);
}

// ---- description blocks and scaling -------------------------------------------------------------------

TEST(MainsailPositioningBlocks, RoundTrips) {
    struct MainsailBlockCase {
        const char* what;
        MainsailLines lines;
    };
    for (const MainsailBlockCase& c :
         {MainsailBlockCase{
              "mainsail",
              {"[GEOMAIN", "nom=M1", "visible=1", "couleur=(10,20,30,255)", "position=(1,2,3)",
               "angles=(10,-20,30)",
               std::string("description=(11,4,4.5,0.2,0.3,11.5,0.12,0.13,3,4,0.16,5,6,1,7,sup,2,0.25,0.35,") +
                   "0.4,0.05,0.06,1,0.1,0.45)",
               "]"}},
          MainsailBlockCase{"windsurf",
                            {"[TRIWINDSURF", "nom=W1", "visible=1", "couleur=(10,20,30,255)",
                             "position=(0,0,0)", "angles=(0,0,0)", "description=(0.6,-12,15,4.7,1.8,1.6,5,1)",
                             "]"}}}) {
        SCOPED_TRACE(c.what);
        t_elt3d_complexe first;
        mainsail_read_scene(c.lines, first);
        // ASSERT leaves the test here, because element 0 is read next and an empty scene has none.
        ASSERT_EQ(first.Getelements().GetCount(), 1);
        // The first written text is the reference, not the source lines: reading already
        // upper-cases texts and brings numbers to single precision. Reading and writing once more
        // must then change nothing.
        const MainsailLines once = mainsail_written(*first.Getelements().get_element(0));
        t_elt3d_complexe second;
        mainsail_read_scene(once, second);
        ASSERT_EQ(second.Getelements().GetCount(), 1);
        EXPECT_EQ(mainsail_written(*second.Getelements().get_element(0)), once);
        EXPECT_EQ(once.size(), c.lines.size());
        EXPECT_EQ(once.front(), c.lines.front());
        // Texts upper-cased, whole numbers as written.
        if (std::string(c.what) == "mainsail") {
            EXPECT_NE(once[6].find(",4,"), std::string::npos) << once[6];
            EXPECT_NE(once[6].find(",SUP,2,"), std::string::npos) << once[6];
        }
        // 0.45 in single precision is written with 15 significant digits as 0.449999988079071,
        // hence the ending 71. The windsurf line ends with a whole number, which is written
        // without decimals.
        EXPECT_EQ(once[6].substr(once[6].size() - 3), c.what == std::string("mainsail") ? "71)" : ",1)");
    }
}

TEST(MainsailPositioningBlocks, ShortLinesTakeTheirDefaults) {
    t_ptri_gV3 main;
    // Gives 24 of the 25 values, so just the relative bend position falls back to 0.5, while the
    // slides mode 0 is kept as written. The 1.6 is rounded to 2.
    main.DES_InitFromLigneDescription(
        "description=(10,3.8,4.3,0.15,0,10.7,0.1,0.1,0,0,0.15,0,0,1.6,0,,1,0,0,0,0,0,"
        "0,0.1)");
    EXPECT_EQ(main.f_EstimatedMastBendPosRelative, 0.5f);
    EXPECT_EQ(main.f_EstimatedMastBend, 0.1f);
    EXPECT_EQ(main.f_SlidesOffsetMode, 0);
    EXPECT_EQ(main.f_bome90deg, 2.0f);
    // The same block is read again with 16 values. The slides mode goes from 0 to 1, which shows
    // that a short line gives missing fields their defaults instead of keeping what the object
    // held.
    main.DES_InitFromLigneDescription("description=(10,3.8,4.3,0.15,0,10.7,0.1,0.1,0,0,0.15,0,0,0,0,A)");
    EXPECT_EQ(main.f_RefSupport, "A");
    EXPECT_EQ(main.f_ModeCalculCorne, 0);
    EXPECT_EQ(main.f_SlidesOffsetMode, 1);
    EXPECT_EQ(main.f_EstimatedMastBendPosRelative, 0.5f);
    EXPECT_EQ(main.f_LuffBackStayEval_LuffPercent, 0.0f);

    t_ptri_windsurf windsurf;
    // Seven values leave out the last one, the corner mode, which becomes 0. The -16 is in degrees
    // here and in radians in the field.
    windsurf.DES_InitFromLigneDescription("description=(0.7,-16,20,4.55,1.75,1.5,0)");
    EXPECT_EQ(windsurf.f_ModeCalculCorne, 0);
    EXPECT_FLOAT_EQ(windsurf.f_angle_corne, float(-16 * kMainsailDeg));
}

TEST(MainsailPositioningBlocks, ScalingMultipliesTheLengthsOnly) {
    auto p = std::make_unique<t_ptri_gV3>();
    p->f_EstimatedMastBend = 0.2f;
    p->f_quete = 0.1f;
    p->f_SlidesOffset = 0.05f;
    p->posi = {1, 0, 0};
    t_tri_gv3 main(std::move(p));
    // Doubling also moves the position, from x = 1 to 2, and computes the geometry again, which
    // the boom length 2 x 3.8 = 7.6 shows. The rake, the relative bend position and the 0.2 bend
    // keep their values.
    main.ScaleElem(2, nullptr);
    const t_ptri_gV3& m = main.GetpTriGv3();
    EXPECT_EQ(m.f_P, 20.0f);
    EXPECT_EQ(m.f_E, 7.6f);
    EXPECT_EQ(m.f_long_chute, 21.4f);
    EXPECT_EQ(m.f_Dist_Amu_Pata, 8.6f);
    EXPECT_EQ(m.f_Long_potence, 0.3f);
    EXPECT_EQ(m.f_longueur_corne, 0.3f);
    EXPECT_EQ(m.f_marge_Drisse, 0.2f);
    EXPECT_EQ(m.f_SlidesOffset, 0.1f);
    EXPECT_EQ(m.f_EstimatedMastBend, 0.2f);
    EXPECT_EQ(m.f_quete, 0.1f);
    EXPECT_EQ(m.f_EstimatedMastBendPosRelative, 0.5f);
    EXPECT_EQ(m.posi, (t_vect3{2, 0, 0}));
    EXPECT_NEAR(vect3_length(main.GetextBome3D()), 7.6f, 1e-4f);

    t_tri_windsurf windsurf(nullptr);
    // The second argument is the element itself here and was null above; the lengths double in
    // both cases, while the head angle stays.
    windsurf.ScaleElem(2, &windsurf);
    const t_ptri_windsurf& w = windsurf.GetpTriWindsurf();
    EXPECT_EQ(w.f_longueur_corne, 1.4f);
    EXPECT_EQ(w.f_MastChordLength, 9.1f);
    EXPECT_EQ(w.f_ClewToMastChord, 3.5f);
    EXPECT_EQ(w.f_ClewHeightOnMastChord, 3.0f);
    EXPECT_EQ(w.f_angle_corne, -0.279253f);
    EXPECT_NEAR3(windsurf.GetDrisse(), 1e-5, {0, 9.1f, 0});
}

} // namespace
} // namespace tv
