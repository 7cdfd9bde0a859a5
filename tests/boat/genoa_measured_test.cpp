/*
 * Checks the GEOGENOA5 genoa, whose corners are worked out from tape-measured distances between
 * deck, track and mast points. Tests either construct the element with default values, edit a
 * parameter block first through measured_with, or load a description block through the scene
 * reader. They then read nodes, corners and anchors and compare them with distances and angles
 * recomputed here. Results are computed on demand: a changed value clears initOk, and the next
 * read of the geometry computes again, so checks of initOk must come before such a read.
 */
#include "boat/positioning/boat_kinds.h"
#include "boat/positioning/tri_genois5.h"

#include "curves/triangle_tools.h"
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
#include <tuple>
#include <utility>
#include <vector>

namespace tv {
namespace {

using MeasuredLines = std::vector<std::string>;

// Radians in one degree; the element takes angles in degrees from text and from its Update methods
// but holds them in radians.
constexpr double kMeasuredDeg = std::numbers::pi / 180;

// The nodes of the computed points.
enum MeasuredNode : int32_t {
    // These values index GetNoeuds() directly, so they must follow the order in which the element
    // fills its node list.
    kMeasuredMastFoot = 5,
    kMeasuredMaxHoist = 6,
    kMeasuredForestayFoot = 7,
    kMeasuredTrackFront = 8,
    kMeasuredTrackAft = 9,
    kMeasuredCar = 10,
    kMeasuredBackstay = 16,
    kMeasuredChainplates = 17,
};

t_vect3 measured_node(t_tri_genois5& p_tri, int32_t p_node) {
    return p_tri.GetNoeuds().Items(p_node);
}

t_vect3 measured_minus(t_vect3 p_a, t_vect3 p_b) {
    return {p_a[0] - p_b[0], p_a[1] - p_b[1], p_a[2] - p_b[2]};
}

// Collects the node indexes of one mesh row in their stored order, so a test can check the
// direction of the line as well as its members.
std::vector<int32_t> measured_polyline(t_tri_genois5& p_tri, int32_t p_row) {
    std::vector<int32_t> nodes;
    for (int32_t i = 0; i < p_tri.GetMailles().GET_count(p_row); ++i)
        nodes.push_back(p_tri.GetMailles().GET_valeur(p_row, i));
    return nodes;
}

// The change is applied before the element exists, so its first computation already sees the
// edited values. Ownership of the block then passes to the element, and the block can afterwards
// be reached only through it.
std::unique_ptr<t_tri_genois5> measured_with(void (*p_change)(t_ptri_genois5&)) {
    auto p = std::make_unique<t_ptri_genois5>();
    p_change(*p);
    return std::make_unique<t_tri_genois5>(std::move(p));
}

MeasuredLines measured_written(t_element3D& p_element) {
    TStringList text;
    p_element.Ecrire_DansStringList(text, "", nullptr, false, false);
    return test::lines_of(text);
}

void measured_read_scene(const MeasuredLines& p_lines, t_elt3d_complexe& p_scene) {
    // The registry is declared before the scope object that refers to it, so it is destroyed after
    // it. Both have to stay alive until ReadDesScene returns, because the reader needs the boat
    // kinds to turn a block header into an element.
    ElementKindRegistry registry;
    register_boat_kinds(registry);
    ScopedElementKindRegistry scoped(registry);
    TStringList text;
    for (const std::string& line : p_lines)
        text.Add(line);
    ReadDesScene("", &text, p_scene, nullptr, nullptr, nullptr, "");
}

// The horizontal direction of a vector, as an angle about the vertical.
double measured_heading(t_vect3 p_v) {
    // The minus sign on z makes the angle grow with a positive turn about the y axis: x = (1,0,0)
    // turned by +90 degrees gives (0,0,-1), and atan2(1, 0) is +90 degrees.
    return std::atan2(-double(p_v[2]), double(p_v[0]));
}

TEST(GenoaMeasuredPositioning, DefaultsFromTheTapeMeasurements) {
    // Created before the element so that a message raised during construction or computation would
    // be recorded and fail the last check.
    test::RecordingNotifier notifier;
    t_tri_genois5 tri(nullptr);
    EXPECT_EQ(tri.GetpTri()->nom, "NewGenoaGeometry");
    EXPECT_EQ(tri.Getgenre(), "GEOGENOA5");
    EXPECT_EQ(tri.GetNomTypeTriangulation(), "Genoa geometry");
    EXPECT_FALSE(tri.GetpositionnementGlobal());
    EXPECT_FALSE(tri.PlacerSurSupport());
    EXPECT_EQ(tri.GetangleBo(), 0.0f);
    EXPECT_NEAR(tri.GetParam(t_tri_genois5::c25_SheetDirLat), 15 * kMeasuredDeg, 1e-7);
    EXPECT_TRUE(tri.GetValide());

    const t_vect3 foot = measured_node(tri, kMeasuredForestayFoot);
    EXPECT_EQ(foot, (t_vect3{0, 0.7f, 0}));
    const t_vect3 chainplates = measured_node(tri, kMeasuredChainplates);
    // The chainplates are 3.7 from the forestay foot, 0.9 off the centre plane and 0.1 lower (0.6
    // against 0.7). What is left of the distance runs aft: sqrt(13.69 - 0.81 - 0.01) is about
    // 3.587, negative because x points forward.
    EXPECT_THAT(
        chainplates,
        test::NearVec(t_vect3{float(-std::sqrt(3.7 * 3.7 - 0.9 * 0.9 - 0.1 * 0.1)), 0.6f, 0.9f}, 1e-5));
    // The maximum hoist in the centre plane, above the deck, c1 + c17 up from the forestay foot and c4
    // from the chainplates.
    const t_vect3 hoist = measured_node(tri, kMeasuredMaxHoist);
    EXPECT_EQ(hoist[2], 0.0f);
    EXPECT_GT(hoist[1], 9);
    // 9.5 is the 9.2 of c1 plus the 0.3 of c17, since the hoist is measured from the tack and not
    // from the forestay foot.
    EXPECT_NEAR(vect3_distance(hoist, foot), 9.5f, 1e-4f);
    EXPECT_NEAR(vect3_distance(hoist, chainplates), 8.95f, 1e-4f);
    // The track ends aft of the forestay at their measured distances and off-centre values.
    for (const auto& [node, fromFoot, fromHoist, offCentre] :
         {std::tuple{kMeasuredTrackFront, 4.0f, 9.0f, 0.93f},
          std::tuple{kMeasuredTrackAft, 5.0f, 9.2f, 0.93f}}) {
        const t_vect3 end = measured_node(tri, node);
        EXPECT_NEAR(vect3_distance(end, foot), fromFoot, 1e-4f);
        EXPECT_NEAR(vect3_distance(end, hoist), fromHoist, 1e-4f);
        EXPECT_FLOAT_EQ(end[2], offCentre);
        // Two distances and an off-centre value still leave two possible points, one on each side
        // of the plane through them; this bound picks the aft one.
        EXPECT_LT(end[0], -3);
    }
    EXPECT_THAT(measured_node(tri, kMeasuredMastFoot), test::NearVec(t_vect3{-3, 0.7f, 0}, 1e-6));
    EXPECT_THAT(measured_node(tri, kMeasuredBackstay), test::NearVec(t_vect3{-10, 0.6f, 0}, 1e-6));
    // The car 0.1 along the track from its front end.
    EXPECT_NEAR(vect3_distance(measured_node(tri, kMeasuredCar), measured_node(tri, kMeasuredTrackFront)),
                0.1f, 1e-5f);
    // Tack c17 up the forestay, head 1.5 % of the luff below the maximum hoist.
    EXPECT_NEAR(vect3_distance(tri.GetAmure(), foot), 0.3f, 1e-5f);
    // The reduction is a fraction of c1, not of the 9.5 from the foot: 0.015 * 9.2 = 0.138 below
    // the hoist.
    EXPECT_NEAR(vect3_distance(tri.GetDrisse(), hoist), 0.015f * 9.2f, 1e-4f);
    EXPECT_EQ(tri.GetAncrageAmure(), foot);
    EXPECT_EQ(tri.GetAncrageDrisse(), hoist);
    EXPECT_EQ(tri.GetAncrageEcoute(), measured_node(tri, kMeasuredCar));

    EXPECT_EQ(tri.GetNoeuds().GetCount(), 22);
    // An ASSERT, because the next check reads row 12, the last of the 13.
    ASSERT_EQ(tri.GetMailles().GetCount(), 13);
    // The deck line meets the chainplates before the aft track end.
    EXPECT_EQ(measured_polyline(tri, 12), (std::vector<int32_t>{7, 18, 19, 16}));
    EXPECT_EQ(test::lines_of(tri.GetNomAncragesInduits()),
              (MeasuredLines{"Clew", "Tack", "HeadFwd", "HeadAft"}));
    // With no support or other element named in its parameters, the element must report no
    // references, neither external nor internal.
    TStringList refs;
    tri.GetRefElementDependants(refs, true, false, nullptr);
    tri.GetRefInterneElementDependants(refs, true, false);
    EXPECT_EQ(refs.GetCount(), 0);
    EXPECT_TRUE(notifier.messages.empty());
}

TEST(GenoaMeasuredPositioning, TrackForwardOfTheChainplatesTurnsTheDeckLine) {
    auto tri = measured_with([](t_ptri_genois5& p) {
        // The aft end is now 3 from the forestay foot, less than the 3.7 of the chainplates, so it
        // falls forward of them. The hoist distances change along with it so that the measurements
        // still describe a real figure.
        p.c11_ForestayToFrontGenoaTrack = 2.0f;
        p.c12_ForestayToAftGenoaTrack = 3.0f;
        p.c2_MaxHoistToFrontGenoaTrack = 9.3f;
        p.c3_MaxHoistToAftGenoaTrack = 9.2f;
    });
    ASSERT_TRUE(tri->GetValide());
    EXPECT_GT(measured_node(*tri, kMeasuredTrackAft)[0], measured_node(*tri, kMeasuredChainplates)[0]);
    // Nodes 18 and 19 keep their meaning and swap places in the row, so the deck line still runs
    // steadily aft from the forestay foot (7) to the backstay (16).
    EXPECT_EQ(measured_polyline(*tri, 12), (std::vector<int32_t>{7, 19, 18, 16}));
}

TEST(GenoaMeasuredPositioning, LuffReductionAndSheeting) {
    auto noReduction = measured_with([](t_ptri_genois5& p) { p.c22_LuffReduc = 0; });
    EXPECT_THAT(noReduction->GetDrisse(),
                test::NearVec(measured_node(*noReduction, kMeasuredMaxHoist), 1e-6));

    // No lateral turn: the clew on the sheet line from the car to its aim, c18 above the track
    // across it; with c24 = 0 that aim is the tack.
    auto straight = measured_with([](t_ptri_genois5& p) {
        p.c25_SheetDirLat = 0;
        p.c24_SheetDirVert = 0;
    });
    const t_vect3 car = measured_node(*straight, kMeasuredCar);
    const t_vect3 toClew = measured_minus(straight->GetEcoute(), car);
    const t_vect3 toTack = measured_minus(straight->GetAmure(), car);
    // The length of the cross product divided by the length of toTack is the distance of the clew
    // from the line between car and tack.
    EXPECT_NEAR(vect3_length(vect3_cross(toClew, toTack)) / vect3_length(toTack), 0, 1e-5);
    // The cross product is also zero for a clew on the far side of the car, so the sign of the dot
    // product has to be checked too.
    EXPECT_GT(vect3_dot(toClew, toTack), 0);
    const t_vect3 track = measured_minus(measured_node(*straight, kMeasuredTrackAft),
                                         measured_node(*straight, kMeasuredTrackFront));
    // (track x up) x track is the up direction with its part along the track removed. It is
    // therefore square to the track and points upward even if the track slopes, which makes the
    // dot product below a height above the track.
    t_vect3 across = vect3_cross(vect3_cross(track, {0, 1, 0}), track);
    vect3_normalize(across);
    EXPECT_NEAR(vect3_dot(toClew, across), 0.1f, 1e-5f);

    // 15 degrees turns the clew by -15 degrees about the vertical through the car.
    auto aimed = measured_with([](t_ptri_genois5& p) { p.c25_SheetDirLat = 0; });
    t_tri_genois5 turned(nullptr);
    const t_vect3 before = measured_minus(aimed->GetEcoute(), car);
    const t_vect3 after = measured_minus(turned.GetEcoute(), car);
    EXPECT_NEAR(after[1], before[1], 1e-6);
    EXPECT_NEAR(std::hypot(after[0], after[2]), std::hypot(before[0], before[2]), 1e-6);
    // Subtracting two atan2 results is valid here because the clew is forward of the car in both
    // cases, well away from the jump at 180 degrees.
    EXPECT_NEAR(measured_heading(after) - measured_heading(before), -15 * kMeasuredDeg, 1e-5);
}

TEST(GenoaMeasuredPositioning, LuffTapeOffsetInTheSailPlane) {
    t_tri_genois5 plain(nullptr);
    auto offset = measured_with([](t_ptri_genois5& p) { p.f_LuffTapeOffset = 0.02f; });
    t_vect3 luff = measured_minus(plain.GetDrisse(), plain.GetAmure());
    // The normal comes from the element without offset, so it describes the sail plane before the
    // tape moves the luff.
    t_vect3 normal = vect3_cross(luff, measured_minus(plain.GetEcoute(), plain.GetAmure()));
    vect3_normalize(luff);
    vect3_normalize(normal);
    for (const auto& [moved, before, node] : {std::tuple{offset->GetAmure(), plain.GetAmure(), 20},
                                              std::tuple{offset->GetDrisse(), plain.GetDrisse(), 21}}) {
        const t_vect3 shift = measured_minus(moved, before);
        EXPECT_NEAR(vect3_length(shift), 0.02f, 1e-6f);
        EXPECT_NEAR(vect3_dot(shift, luff), 0, 1e-6);
        EXPECT_NEAR(vect3_dot(shift, normal), 0, 1e-6);
        // Length and the two zero dot products leave two opposite directions; the positive sign
        // shows that the shift goes from the luff toward the clew.
        EXPECT_GT(vect3_dot(shift, measured_minus(plain.GetEcoute(), before)), 0);
        // Nodes 20 and 21 hold the tack and head as they were before the offset.
        EXPECT_THAT(measured_node(*offset, node), test::NearVec(before, 1e-6));
    }
}

TEST(GenoaMeasuredPositioning, FootAngleAndSpreaderDistancesMoveNothing) {
    t_tri_genois5 tri(nullptr);
    // Reading the corners first makes the element compute, so the initOk check below shows that
    // the foot angle did not clear it.
    const t_triangle corners = tri.GetTriangle();
    const MeasuredLines written = measured_written(tri);
    tri.UpdateAngleBordure(10);
    EXPECT_FLOAT_EQ(tri.GetangleBo(), float(10 * kMeasuredDeg));
    EXPECT_TRUE(tri.GetinitOk());
    // The foot angle is not part of the written block, so the text stays identical.
    EXPECT_EQ(measured_written(tri), written);

    // The nodes are copied out now, because the list in the element is filled again after the
    // values change.
    const std::vector<t_vect3> nodes = [&] {
        std::vector<t_vect3> all;
        for (int32_t i = 0; i < tri.GetNoeuds().GetCount(); ++i)
            all.push_back(measured_node(tri, i));
        return all;
    }();
    // Indexes 5 to 8 are the spreader distances. Setting them clears initOk like other values, yet
    // the new computation must give exactly the same points, hence the comparisons without
    // tolerance.
    for (const int32_t index : {5, 6, 7, 8})
        tri.SetParam(index, 1.5f);
    EXPECT_FALSE(tri.GetinitOk());
    EXPECT_EQ(tri.GetTriangle().ecoute, corners.ecoute);
    EXPECT_EQ(tri.GetTriangle().corne, corners.corne);
    for (int32_t i = 0; i < tri.GetNoeuds().GetCount(); ++i)
        EXPECT_EQ(measured_node(tri, i), nodes[static_cast<size_t>(i)]) << i;
}

TEST(GenoaMeasuredPositioning, ValuesByIndexAndImpossibleMeasurements) {
    t_tri_genois5 tri(nullptr);
    EXPECT_FLOAT_EQ(tri.GetParam(t_tri_genois5::c1_MaxHoist), 9.2f);
    EXPECT_FLOAT_EQ(tri.GetParam(t_tri_genois5::Longueur_corne), 0.02f);
    EXPECT_FLOAT_EQ(tri.GetParam(t_tri_genois5::LuffTapeOffset), 0);
    // Indexes 0 and 30 lie outside the values readable as numbers and give 0 instead of failing.
    EXPECT_EQ(tri.GetParam(0), 0.0f);
    EXPECT_EQ(tri.GetParam(30), 0.0f);
    tri.GetTriangle();
    // An unknown index stores nothing that can be read back but still clears initOk. The
    // GetTriangle call just before sets it, so the check cannot pass by chance.
    tri.SetParam(30, 4);
    EXPECT_FALSE(tri.GetinitOk());
    // The head angle given in degrees ends up in the twist, not in Angle_corne.
    tri.UpdateAngleTetiere(10);
    EXPECT_FLOAT_EQ(tri.GetParam(t_tri_genois5::Twist_corne), float(10 * kMeasuredDeg));

    test::RecordingNotifier notifier;
    // 0.5 is shorter than the 0.9 the chainplates lie off centre: 0.25 - 0.81 - 0.01 is negative,
    // so no point fits. The element then counts as computed but not valid, offers no anchors and
    // raises no message.
    auto impossible = measured_with([](t_ptri_genois5& p) { p.c10_ForestayToChainplates = 0.5f; });
    EXPECT_FALSE(impossible->GetValide());
    EXPECT_TRUE(impossible->GetinitOk());
    EXPECT_EQ(impossible->GetAncragesInduits().GetCount(), 0);
    EXPECT_TRUE(notifier.messages.empty());
}

TEST(GenoaMeasuredBlocks, RoundTripHeadAnglesAndShortLines) {
    // The 22nd and 24th values are percentages (2 reads as 0.02, 45 as 0.45) and the 25th is in
    // degrees. The 27th to 29th are head angle 10, twist 5 and mode 0, and the last is the luff
    // tape offset.
    const MeasuredLines lines{
        "[GEOGENOA5",
        "nom=G5",
        "visible=1",
        "couleur=(10,20,30,255)",
        "position=(1,2,3)",
        "angles=(0,5,0)",
        std::string("description=(9.1,8.9,9.1,8.8,2,4,6,1,3.1,3.6,4.1,5.1,10.5,0.85,0.9,0.95,0.25,0.15,") +
            "0.75,0.65,0.55,2,0.2,45,12,0.03,10,5,0,0.01)",
        "]"};
    t_elt3d_complexe first;
    measured_read_scene(lines, first);
    ASSERT_EQ(first.Getelements().GetCount(), 1);
    auto& tri = dynamic_cast<t_tri_genois5&>(*first.Getelements().get_element(0));
    // A reference to the element's own block, so it shows the mode change that the computation
    // makes later.
    t_ptri_genois5& p = tri.GetpTriGenois5();
    EXPECT_FLOAT_EQ(p.c8_Spreader4ToChainplatesAtDeckLevel, 1);
    EXPECT_FLOAT_EQ(p.c22_LuffReduc, 0.02f);
    EXPECT_FLOAT_EQ(p.c24_SheetDirVert, 0.45f);
    EXPECT_FLOAT_EQ(p.c25_SheetDirLat, float(12 * kMeasuredDeg));
    EXPECT_FLOAT_EQ(p.f_LuffTapeOffset, 0.01f);
    EXPECT_EQ(p.f_ModeCalculCorne, 0);
    // Mode 0: the head angles are read in the measured convention and converted once.
    const float angle = p.f_angle_corne;
    const float twist = p.f_twist_corne;
    const t_triangle corners = tri.GetTriangle();
    EXPECT_EQ(p.f_ModeCalculCorne, 1);
    t_vect3 expected{0, 0, 0};
    TriangleFramePointFromAngles(corners.amure, corners.drisse, corners.ecoute, 0.03f, angle, twist, 2,
                                 expected);
    EXPECT_THAT(corners.corne, test::NearVec(expected, 1e-5));

    // Written after the conversion, so the text carries mode 1 and the converted angles. It
    // therefore matches the source in number of lines but not in content, and the second reading
    // is compared with this text instead.
    const MeasuredLines once = measured_written(tri);
    EXPECT_EQ(once.size(), lines.size());
    t_elt3d_complexe second;
    measured_read_scene(once, second);
    ASSERT_EQ(second.Getelements().GetCount(), 1);
    auto& again = dynamic_cast<t_tri_genois5&>(*second.Getelements().get_element(0));
    // Mode 1 stops a second conversion; converting again would move the head corner away from the
    // first result.
    EXPECT_EQ(again.GetpTriGenois5().f_ModeCalculCorne, 1);
    EXPECT_EQ(measured_written(again), once);
    EXPECT_THAT(again.GetCorne(), test::NearVec(corners.corne, 1e-5));

    // Every missing value reads 0.
    t_ptri_genois5 court;
    court.DES_InitFromLigneDescription("description=(9.2,9,9.2,8.95)");
    EXPECT_EQ(court.c9_ForedeckLength, 0.0f);
    EXPECT_EQ(court.c25_SheetDirLat, 0.0f);
    EXPECT_EQ(court.f_ModeCalculCorne, 0);
    EXPECT_EQ(court.f_LuffTapeOffset, 0.0f);
}

TEST(GenoaMeasuredBlocks, ScalingMultipliesTheLengthsOnly) {
    auto tri = measured_with([](t_ptri_genois5& p) {
        // The offset is 0 by default, and doubling 0 would prove nothing, so it gets a real value.
        // The reference below must be given the same values.
        p.f_LuffTapeOffset = 0.02f;
        p.f_angle_corne = 0.1f;
        p.posi = {0, 1, 0};
    });
    t_tri_genois5 reference(std::make_unique<t_ptri_genois5>());
    reference.SetParam(t_tri_genois5::LuffTapeOffset, 0.02f);
    reference.SetParam(t_tri_genois5::Angle_corne, 0.1f);
    tri->ScaleElem(2, nullptr);
    for (int32_t index = t_tri_genois5::c1_MaxHoist; index <= t_tri_genois5::LuffTapeOffset; ++index) {
        // These are fractions and angles, which have no length and must keep their value; the
        // remaining indexes double, for instance the offset from 0.02 to 0.04.
        const bool kept = index == t_tri_genois5::c22_LuffReduc || index == t_tri_genois5::c24_SheetDirVert ||
                          index == t_tri_genois5::c25_SheetDirLat || index == t_tri_genois5::Angle_corne ||
                          index == t_tri_genois5::Twist_corne;
        EXPECT_FLOAT_EQ(tri->GetParam(index), reference.GetParam(index) * (kept ? 1.0f : 2.0f)) << index;
    }
    // The position scales about the origin as well, as no fixed element is passed.
    EXPECT_EQ(tri->GetpTriGenois5().posi, (t_vect3{0, 2, 0}));
}

} // namespace
} // namespace tv
