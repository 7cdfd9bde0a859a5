/*
 * Builds fore-triangle genoa geometries and checks the points, nodes and parameters they compute.
 * A parameter block is edited first, then handed to the element; its getters are read for the rig
 * points, and expected positions are worked out again here from the forestay direction and the
 * measured lengths. The forestay foot is the origin and aft is negative x. Parameter changes after
 * construction clear the element's ready state, which GetTriangle sets again. The block tests at
 * the end pass elements through description text and through scaling.
 */
#include "boat/positioning/boat_kinds.h"
#include "boat/positioning/tri_genois4.h"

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

using ForeTriangleLines = std::vector<std::string>;

constexpr double kForeTriangleDeg = std::numbers::pi / 180;

// The nodes of the computed points: mast foot, mast head, tack point, highest head point, head
// point after the margin, front and aft track ends, traveller.
enum ForeTriangleNode : int32_t {
    kNodeMastFoot = 5,
    kNodeMastHead = 6,
    kNodeTackPoint = 7,
    kNodeHighestHead = 8,
    kNodeTrackFront = 10,
    kNodeTrackAft = 11,
};

t_vect2 fore_triangle_node(t_tri_genois4& p_tri, int32_t p_node) {
    return vect3_to_vect2(p_tri.GetNoeuds().Items(p_node));
}

t_vect2 fore_triangle_minus(t_vect2 p_a, t_vect2 p_b) {
    return {p_a[0] - p_b[0], p_a[1] - p_b[1]};
}

// The parameter is a plain function pointer, so a lambda passed here may not capture anything. The
// change runs while the block is still owned here; the element takes ownership afterwards and so
// starts from the edited values.
std::unique_ptr<t_tri_genois4> fore_triangle_with(void (*p_change)(t_ptri_genois4&)) {
    auto p = std::make_unique<t_ptri_genois4>();
    p_change(*p);
    return std::make_unique<t_tri_genois4>(std::move(p));
}

ForeTriangleLines fore_triangle_written(t_element3D& p_element) {
    TStringList text;
    p_element.Ecrire_DansStringList(text, "", nullptr, false, false);
    return test::lines_of(text);
}

void fore_triangle_read_scene(const ForeTriangleLines& p_lines, t_elt3d_complexe& p_scene) {
    ElementKindRegistry registry;
    register_boat_kinds(registry);
    // Declared after registry so that it is destroyed first, since locals die in reverse order. It
    // has to stay alive across the ReadDesScene call below, which must recognise the boat element
    // kinds.
    ScopedElementKindRegistry scoped(registry);
    TStringList text;
    for (const std::string& line : p_lines)
        text.Add(line);
    ReadDesScene("", &text, p_scene, nullptr, nullptr, nullptr, "");
}

TEST(GenoaForeTrianglePositioning, DefaultsAlongTheForestay) {
    // Declared before the element so that it exists while the geometry is built; the last check of
    // the test relies on that to show that the default rig raises no message.
    test::RecordingNotifier notifier;
    t_tri_genois4 tri(nullptr);
    EXPECT_EQ(tri.GetpTri()->nom, "NewGenoaGeometry");
    EXPECT_EQ(tri.Getgenre(), "GEOGENOA4");
    EXPECT_EQ(tri.GetNomTypeTriangulation(), "Genoa geometry");
    EXPECT_FALSE(tri.GetpositionnementGlobal());
    EXPECT_FALSE(tri.PlacerSurSupport());
    EXPECT_TRUE(tri.GetValide());
    EXPECT_THAT(fore_triangle_node(tri, kNodeMastFoot), test::NearVec(t_vect2{-4, -0.15f}, 1e-6));
    // The mast head is the mast foot raised by I: -0.15 + 11.8 = 11.65, at x = -J = -4.
    EXPECT_THAT(fore_triangle_node(tri, kNodeMastHead), test::NearVec(t_vect2{-4, 11.65f}, 1e-5));
    // The forestay starts at the origin, so the mast head's own coordinates give its direction.
    // Normalizing turns them into a unit vector, and along(d) is then the point d metres up the
    // stay.
    t_vect2 u = fore_triangle_node(tri, kNodeMastHead);
    vect2_normalize(u);
    const auto along = [&](float p_distance) { return vect2_scale(u, p_distance); };
    EXPECT_THAT(fore_triangle_node(tri, kNodeTackPoint), test::NearVec(along(0.3f), 1e-5));
    // The tack lies one strap length above the tack point: 0.3 + 0.04 = 0.34. The default
    // f_Estrope is 0 and adds nothing.
    EXPECT_THAT(vect3_to_vect2(tri.GetAmure()), test::NearVec(along(0.34f), 1e-5));
    EXPECT_THAT(fore_triangle_node(tri, kNodeHighestHead), test::NearVec(along(12.3f), 1e-4));
    // The highest head point is 0.3 + 12 = 12.3. The margin takes off 1.2 % of the maximum luff,
    // 0.012 * 12 = 0.144, and the strap another 0.04, which leaves 12.116.
    EXPECT_THAT(vect3_to_vect2(tri.GetDrisse()), test::NearVec(along(12.116f), 1e-4));
    EXPECT_EQ(tri.GetAncrageAmure(), (t_vect3{0, 0, 0}));
    // The track ends R from the tack point and D from the highest head point, aft of the forestay.
    for (const auto& [node, R, D] :
         {std::tuple{kNodeTrackFront, 5.0f, 11.3f}, std::tuple{kNodeTrackAft, 7.0f, 11.6f}}) {
        const t_vect2 end = fore_triangle_node(tri, node);
        EXPECT_NEAR(vect2_distance(end, along(0.3f)), R, 1e-4f);
        EXPECT_NEAR(vect2_distance(end, along(12.3f)), D, 1e-4f);
        // Two circles cross at two mirrored points. A positive cross product with the upward
        // forestay direction selects the one aft of the stay.
        EXPECT_GT(vect2_cross(u, end), 0);
    }
    // The clew LP aft of the forestay, 0.4 above the track.
    const t_vect2 clew = vect3_to_vect2(tri.GetEcoute());
    // Because u has length 1, the cross product is the perpendicular distance from the forestay in
    // metres, which is how LP is measured.
    EXPECT_NEAR(vect2_cross(u, clew), 5.6f, 1e-4f);
    const t_vect2 front = fore_triangle_node(tri, kNodeTrackFront);
    t_vect2 track = fore_triangle_minus(fore_triangle_node(tri, kNodeTrackAft), front);
    vect2_normalize(track);
    // The track vector runs aft, towards negative x, so a point above the track gives a negative
    // cross product; -0.4 therefore means 0.4 above.
    EXPECT_NEAR(vect2_cross(track, fore_triangle_minus(clew, front)), -0.4f, 1e-4f);
    EXPECT_EQ(test::lines_of(tri.GetNomAncragesInduits()),
              (ForeTriangleLines{"Clew", "Tack", "HeadFwd", "HeadAft"}));
    EXPECT_EQ(tri.GetNoeuds().GetCount(), 22);
    EXPECT_EQ(tri.GetMailles().GetCount(), 12);
    EXPECT_GT(tri.GetPosEcouteSurRail(), 0.0f);
    EXPECT_TRUE(notifier.messages.empty());
}

TEST(GenoaForeTrianglePositioning, TrackMeasuredFromTheDeckOrTheTackPoint) {
    // With a tack set of 0 the deck and the tack point coincide, so both references must give the
    // same track. That equality alone would also hold if the flag had no effect, which is why the
    // raised case follows.
    auto deck = fore_triangle_with([](t_ptri_genois4& p) {
        p.f_TackSet = 0;
        p.f_refMesureTrackIsDeck = 1;
    });
    auto tack = fore_triangle_with([](t_ptri_genois4& p) { p.f_TackSet = 0; });
    for (const int32_t node : {kNodeTrackFront, kNodeTrackAft})
        EXPECT_THAT(fore_triangle_node(*deck, node), test::NearVec(fore_triangle_node(*tack, node), 1e-6));
    // With a tack set the deck measure starts lower: other track ends.
    auto raised = fore_triangle_with([](t_ptri_genois4& p) { p.f_refMesureTrackIsDeck = 1; });
    t_tri_genois4 plain(nullptr);
    EXPECT_GT(vect2_distance(fore_triangle_node(*raised, kNodeTrackFront),
                             fore_triangle_node(plain, kNodeTrackFront)),
              1e-3f);
}

TEST(GenoaForeTrianglePositioning, TrackExtensionLowersTheTravellerAndIsDrawn) {
    t_tri_genois4 plain(nullptr);
    auto extended = fore_triangle_with([](t_ptri_genois4& p) { p.f_trackExt = 0.5f; });
    const float Lt =
        vect2_distance(fore_triangle_node(plain, kNodeTrackFront), fore_triangle_node(plain, kNodeTrackAft));
    // The sheet position is a fraction of the whole track, counted from the front end. The car
    // stays where it was while the length grows: with Lt about 2.0, an extension of 0.5 multiplies
    // the fraction by 2.0 / 2.5 = 0.8.
    EXPECT_NEAR(extended->GetPosEcouteSurRail(), plain.GetPosEcouteSurRail() * Lt / (Lt + 0.5f), 1e-5f);
    // The extension adds three nodes, 22 to 24, after the 22 ordinary ones, and two polylines.
    // Existing node indices do not shift, so the enum above stays usable.
    EXPECT_EQ(extended->GetNoeuds().GetCount(), 25);
    EXPECT_EQ(extended->GetMailles().GetCount(), 14);
    // The extension runs 0.5 on from the aft end along the track.
    const t_vect2 aft = fore_triangle_node(*extended, kNodeTrackAft);
    EXPECT_NEAR(vect2_distance(fore_triangle_node(*extended, 24), aft), 0.5f, 1e-5f);
    EXPECT_NEAR(vect2_distance(fore_triangle_node(*extended, 22), aft), 0.05f * Lt, 1e-5f);
    EXPECT_EQ(plain.GetNoeuds().GetCount(), 22);
}

TEST(GenoaForeTrianglePositioning, LuffTapeOffsetMovesTackAndHeadAft) {
    t_tri_genois4 plain(nullptr);
    auto offset = fore_triangle_with([](t_ptri_genois4& p) { p.f_LuffTapeOffset = 0.02f; });
    t_vect2 u = fore_triangle_node(plain, kNodeMastHead);
    vect2_normalize(u);
    // The forestay direction turned by a quarter turn, towards negative x. It keeps length 1, so
    // scaling it by 0.02 moves a point exactly 0.02 aft.
    const t_vect2 aft{-u[1], u[0]};
    for (const auto& [moved, before, node] : {std::tuple{offset->GetAmure(), plain.GetAmure(), 20},
                                              std::tuple{offset->GetDrisse(), plain.GetDrisse(), 21}}) {
        EXPECT_THAT(vect3_to_vect2(moved),
                    test::NearVec(vect2_add_scaled(vect3_to_vect2(before), aft, 0.02f), 1e-5));
        // The drawn mark from the sail's corner back to the forestay.
        EXPECT_THAT(fore_triangle_node(*offset, node), test::NearVec(vect3_to_vect2(before), 1e-5));
    }
}

TEST(GenoaForeTrianglePositioning, RakeAndHeadTwist) {
    auto raked = fore_triangle_with([](t_ptri_genois4& p) { p.f_Quete = float(2 * kForeTriangleDeg); });
    // The rake is held in radians and moves the head aft by tan(2°) * 11.8, about 0.412, giving x
    // near -4.412.
    EXPECT_NEAR(fore_triangle_node(*raked, kNodeMastHead)[0], -4 - std::tan(2 * kForeTriangleDeg) * 11.8,
                1e-5);
    // The twist swings the offset head out of the plane about the raw luff.
    auto twisted = fore_triangle_with([](t_ptri_genois4& p) { p.f_LuffTapeOffset = 0.02f; });
    twisted->UpdateAngleTetiere(10);
    // UpdateAngleTetiere takes degrees while the stored parameter is in radians.
    EXPECT_FLOAT_EQ(twisted->GetParam(t_tri_genois4::Twist_corne), float(10 * kForeTriangleDeg));
    // The head circles the luff at a radius equal to the offset, so it leaves the plane by 0.02 *
    // sin(10°), about 0.0035. With no offset it would lie on the axis and not move. The absolute
    // value leaves the side of the swing open.
    EXPECT_NEAR(std::fabs(twisted->GetDrisse()[2]), 0.02 * std::sin(10 * kForeTriangleDeg), 1e-6);
}

TEST(GenoaForeTrianglePositioning, ValuesByIndex) {
    t_tri_genois4 tri(nullptr);
    EXPECT_FLOAT_EQ(tri.GetParam(t_tri_genois4::LuffMax), 12);
    EXPECT_FLOAT_EQ(tri.GetParam(t_tri_genois4::LuffTapeOffset), 0);
    // The float getter answers 0 for an integer parameter, although its value is 1 as the integer
    // getter shows below. Index 25 reads 0 as well.
    EXPECT_EQ(tri.GetParam(t_tri_genois4::angleTireMode), 0.0f);
    EXPECT_EQ(tri.GetParam(25), 0.0f);
    EXPECT_EQ(tri.GetParamEntier(t_tri_genois4::angleTireMode), 1);
    EXPECT_EQ(tri.GetParamEntier(t_tri_genois4::refMesureTrackIsDeck), 0);
    // Brings the element to the ready state; without this call, finding it not ready after
    // SetParam would prove nothing.
    tri.GetTriangle();
    tri.SetParam(t_tri_genois4::LP, 6);
    EXPECT_FALSE(tri.GetinitOk());
    EXPECT_FLOAT_EQ(tri.GetParam(t_tri_genois4::LP), 6);
    tri.GetTriangle();
    // An integer write to a float parameter leaves the value at 6, yet it still clears the ready
    // state.
    tri.SetParamEntier(t_tri_genois4::LP, 3);
    EXPECT_FALSE(tri.GetinitOk());
    EXPECT_FLOAT_EQ(tri.GetParam(t_tri_genois4::LP), 6);
    tri.UpdateAngleBordure(15);
    EXPECT_FLOAT_EQ(tri.GetangleBo(), float(15 * kForeTriangleDeg));
}

TEST(GenoaForeTrianglePositioning, ImpossibleTrackGivesNoNumbersAndNoMessage) {
    test::RecordingNotifier notifier;
    // The circles about the tack point and the highest head point have centres 12 apart, but the
    // radii now reach only 0.5 + 11.3 = 11.8, so they cannot meet.
    auto tri = fore_triangle_with([](t_ptri_genois4& p) { p.f_R1 = 0.5f; });
    EXPECT_FALSE(tri->GetValide());
    // A failed computation still counts as done: ready is true while valid is false. Callers must
    // test GetValide before they use any point.
    EXPECT_TRUE(tri->GetinitOk());
    EXPECT_EQ(tri->GetAncragesInduits().GetCount(), 0);
    EXPECT_TRUE(notifier.messages.empty());
}

TEST(GenoaForeTriangleBlocks, RoundTripAndShortLines) {
    const ForeTriangleLines lines{
        "[GEOGENOA4",
        "nom=G4",
        "visible=1",
        "couleur=(10,20,30,255)",
        "position=(1,2,3)",
        "angles=(0,5,0)",
        std::string("description=(11,3.5,11.5,1.5,0.05,0.1,0.25,4.5,6.5,10.8,11.2,0.35,5.2,45,") +
            "2,0.03,4,5,6,sup,0.2,1,0.4,0,1,0.01)",
        "]"};
    t_elt3d_complexe first;
    fore_triangle_read_scene(lines, first);
    ASSERT_EQ(first.Getelements().GetCount(), 1);
    auto& tri = dynamic_cast<t_tri_genois4&>(*first.Getelements().get_element(0));
    const t_ptri_genois4& p = tri.GetpTriGenois4();
    // The text holds other units than the fields: 1.5 and 45 are percentages, stored as 0.015 and
    // 0.45, and the rake of 2 is in degrees, stored in radians. The support name is put in upper
    // case.
    EXPECT_FLOAT_EQ(p.f_MargeLuff, 0.015f);
    EXPECT_FLOAT_EQ(p.f_AngleTire, 0.45f);
    EXPECT_FLOAT_EQ(p.f_Quete, float(2 * kForeTriangleDeg));
    EXPECT_EQ(p.f_RefSupport, "SUP");
    EXPECT_EQ(p.f_refMesureTrackIsDeck, 1);
    EXPECT_EQ(p.f_angleTireMode, 0);
    EXPECT_FLOAT_EQ(p.f_LuffTapeOffset, 0.01f);
    const ForeTriangleLines once = fore_triangle_written(tri);
    // Only the number of lines is compared with the input, since the first pass already changes
    // text, such as sup to SUP. From then on reading and writing must reproduce the same lines.
    EXPECT_EQ(once.size(), lines.size());
    t_elt3d_complexe second;
    fore_triangle_read_scene(once, second);
    ASSERT_EQ(second.Getelements().GetCount(), 1);
    EXPECT_EQ(fore_triangle_written(*second.Getelements().get_element(0)), once);

    // Every missing number reads 0, the sheet aim too.
    t_ptri_genois4 court;
    // Thirteen values, so the line stops after LP. The constructor's defaults do not survive for
    // the rest: the sheet aim mode falls from 1 to 0 and the sheer height difference from 0.15 to
    // 0.
    court.DES_InitFromLigneDescription("description=(11.8,4,12,1.2,0.04,0,0.3,5,7,11.3,11.6,0.4,5.6)");
    EXPECT_EQ(court.f_AngleTire, 0.0f);
    EXPECT_EQ(court.f_angleTireMode, 0);
    EXPECT_EQ(court.f_ModeCalculCorne, 0);
    EXPECT_EQ(court.f_SheerlineHeightDiff, 0.0f);
    EXPECT_EQ(court.f_longueur_corne, 0.0f);
}

TEST(GenoaForeTriangleBlocks, ScalingMultipliesTheLengthsOnly) {
    auto tri = fore_triangle_with([](t_ptri_genois4& p) {
        // Offset, extension and rake are given values other than zero, because doubling a zero
        // would not show whether a field is scaled.
        p.f_LuffTapeOffset = 0.02f;
        p.f_trackExt = 0.5f;
        p.f_Quete = 0.1f;
        p.posi = {0, 1, 0};
    });
    tri->ScaleElem(2, nullptr);
    const t_ptri_genois4& p = tri->GetpTriGenois4();
    for (const auto& [champ, attendu] :
         {std::pair{p.f_longueur_corne, 0.04f}, std::pair{p.f_I, 23.6f}, std::pair{p.f_J, 8.0f},
          std::pair{p.f_SheerlineHeightDiff, 0.3f}, std::pair{p.f_LuffMax, 24.0f},
          std::pair{p.f_Sangle, 0.08f}, std::pair{p.f_Estrope, 0.0f}, std::pair{p.f_TackSet, 0.6f},
          std::pair{p.f_R1, 10.0f}, std::pair{p.f_R2, 14.0f}, std::pair{p.f_D1, 22.6f},
          std::pair{p.f_D2, 23.2f}, std::pair{p.f_HeightClewPt, 0.8f}, std::pair{p.f_LP, 11.2f},
          std::pair{p.f_LuffTapeOffset, 0.04f}, std::pair{p.f_trackExt, 1.0f},
          std::pair{p.f_MargeLuff, 0.012f}, std::pair{p.f_AngleTire, 0.4f}, std::pair{p.f_Quete, 0.1f}})
        EXPECT_FLOAT_EQ(champ, attendu);
    EXPECT_EQ(p.posi, (t_vect3{0, 2, 0}));
}

} // namespace
} // namespace tv
