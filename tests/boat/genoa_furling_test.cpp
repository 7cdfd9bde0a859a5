/*
 * Rebuilds a genoa rig from distances measured on board and checks the points, drawn polylines and
 * anchorages that result. Most points follow from two distances, to the stem and to the maximum
 * hoist, plus an offset from the centre plane; the rig is then turned and raised to the sheer
 * heights. Tests edit a parameter block before the element takes it, or set parameters by index
 * and let the getters recompute. Expected values come from distances between nodes, which hold
 * whatever the tilt. Description text and scaling are covered last.
 */
#include "boat/positioning/boat_kinds.h"
#include "boat/positioning/tri_genois6.h"

#include "foundation/vect_math.h"
#include "platform/string_list.h"
#include "scene/des_reader.h"
#include "scene/element_kinds.h"
#include "scene/elt3d_complexe.h"
#include "support/float_matchers.h"
#include "support/recording_notifier.h"
#include "support/string_lists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace tv {
namespace {

using FurlingLines = std::vector<std::string>;
using FurlingPolyline = std::vector<int32_t>;

// The nodes of the rig's points.
enum FurlingNode : int32_t {
    // These indices are positions in the element's node list. Spreaders follow the same list in
    // pairs: spreader k has its base at 27 + 2k and its tip at 28 + 2k, so the fourth one uses 35
    // and 36.
    kFurlingStem = 4,
    kFurlingMastFront = 5,
    kFurlingMaxHoist = 6,
    kFurlingTrack1Front = 11,
    kFurlingTrack1Back = 12,
    kFurlingTrack2Front = 13,
    kFurlingCapShroud = 17,
    kFurlingLead1 = 19,
    kFurlingCar = 21,
    kFurlingMastAft = 22,
};

t_vect3 furling_node(t_tri_genois6& p_tri, int32_t p_node) {
    return p_tri.GetNoeuds().Items(p_node);
}

t_vect3 furling_minus(t_vect3 p_a, t_vect3 p_b) {
    return {p_a[0] - p_b[0], p_a[1] - p_b[1], p_a[2] - p_b[2]};
}

// Copies the ragged rows into plain vectors, one per drawn polyline, so that they can be compared
// as a whole. The node order inside a row is kept.
std::vector<FurlingPolyline> furling_polylines(t_tri_genois6& p_tri) {
    std::vector<FurlingPolyline> all;
    t_Mat_entiers& rows = p_tri.GetMailles();
    for (int32_t row = 0; row < rows.GetCount(); ++row) {
        FurlingPolyline nodes;
        for (int32_t i = 0; i < rows.GET_count(row); ++i)
            nodes.push_back(rows.GET_valeur(row, i));
        all.push_back(nodes);
    }
    return all;
}

// Needs the exact nodes in the exact order: a polyline stored in the reverse direction, or one
// holding further nodes, does not match.
bool furling_has_polyline(t_tri_genois6& p_tri, const FurlingPolyline& p_nodes) {
    const std::vector<FurlingPolyline> all = furling_polylines(p_tri);
    return std::find(all.begin(), all.end(), p_nodes) != all.end();
}

// Accepts only lambdas without captures, as the parameter is a function pointer. The block is
// complete before the element receives it, so no recomputation has to be requested.
std::unique_ptr<t_tri_genois6> furling_with(void (*p_change)(t_ptri_genois6&)) {
    auto p = std::make_unique<t_ptri_genois6>();
    p_change(*p);
    return std::make_unique<t_tri_genois6>(std::move(p));
}

FurlingLines furling_written(t_element3D& p_element) {
    TStringList text;
    p_element.Ecrire_DansStringList(text, "", nullptr, false, false);
    return test::lines_of(text);
}

void furling_read_scene(const FurlingLines& p_lines, t_elt3d_complexe& p_scene) {
    ElementKindRegistry registry;
    // The kinds must be registered before the scene is read, and the registry must outlive the
    // scoped object that refers to it; the order of the declarations ensures the latter.
    register_boat_kinds(registry);
    ScopedElementKindRegistry scoped(registry);
    TStringList text;
    for (const std::string& line : p_lines)
        text.Add(line);
    ReadDesScene("", &text, p_scene, nullptr, nullptr, nullptr, "");
}

// Distance to the infinite line through p_a and p_b, not to the segment. The cross product's
// length is the area of a parallelogram, and dividing by the base gives its height: for (0,3,0)
// and a line from the origin to (2,0,0) that is 6 / 2 = 3. The two line points must differ.
double furling_distance_to_line(t_vect3 p_point, t_vect3 p_a, t_vect3 p_b) {
    const t_vect3 d = furling_minus(p_b, p_a);
    return vect3_length(vect3_cross(furling_minus(p_point, p_a), d)) / vect3_length(d);
}

TEST(GenoaFurlingPositioning, DefaultsRebuildTheRigAtTheSheer) {
    test::RecordingNotifier notifier;
    t_tri_genois6 tri(nullptr);
    EXPECT_EQ(tri.GetpTri()->nom, "NewGenoaGeometry");
    EXPECT_EQ(tri.Getgenre(), "GEOGENOA6");
    EXPECT_EQ(tri.GetNomTypeTriangulation(), "Genoa geometry");
    EXPECT_FALSE(tri.GetpositionnementGlobal());
    EXPECT_FALSE(tri.PlacerSurSupport());
    EXPECT_TRUE(tri.GetValide());

    const t_vect3 stem = furling_node(tri, kFurlingStem);
    const t_vect3 hoist = furling_node(tri, kFurlingMaxHoist);
    // The stem stands at the height of the sheer there, 1 by default, and the whole rig is raised
    // with it.
    EXPECT_THAT(stem, test::NearVec(t_vect3{0, 1, 0}, 1e-6));
    EXPECT_EQ(hoist[2], 0.0f);
    // Equal sheer heights: the cap shroud chainplate level with the stem.
    EXPECT_NEAR(furling_node(tri, kFurlingCapShroud)[1], 1.0f, 1e-5f);
    // The turn and the raise keep every measured distance.
    EXPECT_NEAR(vect3_distance(hoist, stem), 9.7f, 1e-4f);
    EXPECT_NEAR(vect3_distance(furling_node(tri, kFurlingMastFront), stem), 3.1f, 1e-5f);
    EXPECT_NEAR(vect3_distance(hoist, furling_node(tri, kFurlingMastFront)), 8.9f, 1e-4f);
    EXPECT_NEAR(vect3_distance(furling_node(tri, kFurlingMastAft), furling_node(tri, kFurlingMastFront)),
                0.2f, 1e-5f);
    // Each row gives the distance to the stem, the distance to the maximum hoist and the offset
    // from the centre plane. Two spheres and a plane fix the point, so all three values must be
    // found again after the rig has been turned.
    for (const auto& [node, toStem, toHoist, offCentre] :
         {std::tuple{kFurlingTrack1Front, 2.8f, 9.2f, 1.05f}, std::tuple{kFurlingCapShroud, 3.6f, 9.1f, 1.2f},
          std::tuple{kFurlingLead1, 3.6f, 8.6f, 1.3f}}) {
        const t_vect3 point = furling_node(tri, node);
        EXPECT_NEAR(vect3_distance(point, stem), toStem, 1e-4f);
        EXPECT_NEAR(vect3_distance(point, hoist), toHoist, 1e-4f);
        EXPECT_FLOAT_EQ(point[2], offCentre);
    }
    // The car 0.9 along the first track; the sheet 0.3 long from it (no outboard lead).
    const t_vect3 car = furling_node(tri, kFurlingCar);
    EXPECT_NEAR(vect3_distance(car, furling_node(tri, kFurlingTrack1Front)), 0.9f, 1e-5f);
    EXPECT_NEAR(vect3_distance(tri.GetEcoute(), car), 0.3f, 1e-5f);
    // The sheet's anchorage is the last point it passes before the clew, here the car itself.
    EXPECT_EQ(tri.GetAncrageEcoute(), car);
    // The luff from the bottom shackle to M, 1.5 % shorter.
    EXPECT_NEAR(vect3_distance(tri.GetAmure(), stem), 0.05f, 1e-5f);
    // The bottom shackle sits 0.05 up the 9.7 forestay, which leaves 9.65. The 1.5 % reduction
    // then gives 0.985 * 9.65, about 9.505.
    EXPECT_NEAR(vect3_distance(tri.GetDrisse(), tri.GetAmure()), 0.985 * 9.65, 1e-4);
    EXPECT_NEAR(furling_distance_to_line(tri.GetDrisse(), stem, hoist), 0, 1e-5);

    EXPECT_EQ(tri.GetNoeuds().GetCount(), 44);
    EXPECT_EQ(furling_polylines(tri).size(), 20u);
    // With two spreaders the cap shroud runs from its chainplate over tips 30 and 32 to the
    // maximum hoist, and the shroud from node 15 ends at the first spreader's base, 29.
    EXPECT_TRUE(furling_has_polyline(tri, {17, 30, 32, 6}));
    EXPECT_TRUE(furling_has_polyline(tri, {15, 29}));
    EXPECT_TRUE(furling_has_polyline(tri, {39, 10, 38}));
    // The sheet, drawn straight from the car to node 0 as no outboard lead is in use.
    EXPECT_TRUE(furling_has_polyline(tri, {21, 0}));
    // Nine names are fixed and each spreader adds a base and a tip: 9 + 2 * 2 = 13. Lookups by
    // position depend on this order.
    EXPECT_EQ(test::lines_of(tri.GetNomAncragesInduits()),
              (FurlingLines{"Clew", "Tack", "HeadFwd", "HeadAft", "Stem", "MaxHoist", "BottomFurlingShackle",
                            "BottomShackle", "TopFurlingShackle", "Spreader1Base", "Spreader1TipStbd",
                            "Spreader2Base", "Spreader2TipStbd"}));
    TStringList refs;
    tri.GetRefElementDependants(refs, true, false, nullptr);
    tri.GetRefInterneElementDependants(refs, true, false);
    // Both calls fill the same list, so a single count shows that neither reports an element this
    // one depends on.
    EXPECT_EQ(refs.GetCount(), 0);
    EXPECT_TRUE(notifier.messages.empty());
}

TEST(GenoaFurlingPositioning, UnequalSheerHeightsTiltTheRig) {
    auto tri = furling_with([](t_ptri_genois6& p) {
        p.c_SheerAtStem = 0.8f;
        p.c_SheerAtCapShroud = 1.1f;
    });
    EXPECT_THAT(furling_node(*tri, kFurlingStem), test::NearVec(t_vect3{0, 0.8f, 0}, 1e-6));
    EXPECT_NEAR(furling_node(*tri, kFurlingCapShroud)[1], 1.1f, 1e-5f);
    // The 0.3 difference in height has to come from turning the rig as a rigid body. Moving the
    // chainplate alone would change its measured 3.6 to the stem.
    EXPECT_NEAR(vect3_distance(furling_node(*tri, kFurlingCapShroud), furling_node(*tri, kFurlingStem)), 3.6f,
                1e-4f);
}

TEST(GenoaFurlingPositioning, SpreaderCountShapesTheShrouds) {
    auto none = furling_with([](t_ptri_genois6& p) { p.c_nbSpreaders = 0; });
    EXPECT_EQ(none->GetNomAncragesInduits().GetCount(), 9);
    // Without spreaders the shrouds have nothing to pass over or end at, so all three go straight
    // to the maximum hoist.
    EXPECT_TRUE(furling_has_polyline(*none, {17, 6}));
    EXPECT_TRUE(furling_has_polyline(*none, {15, 6}));
    EXPECT_TRUE(furling_has_polyline(*none, {16, 6}));
    EXPECT_EQ(furling_polylines(*none).size(), 18u);

    // A count outside the handled range does not fail. It yields the nine fixed anchorages, as for
    // zero spreaders, but no cap shroud is drawn, hence 17 polylines instead of 18.
    auto unknown = furling_with([](t_ptri_genois6& p) { p.c_nbSpreaders = 5; });
    EXPECT_EQ(unknown->GetNomAncragesInduits().GetCount(), 9);
    for (int32_t k = 1; k <= 4; ++k) {
        // Spreader points that are not computed rest at the rig's origin, which the sheer height
        // has raised to y = 1. They are not left at zero.
        EXPECT_THAT(unknown->GetPtSpreaderBase(k), test::NearVec(t_vect3{0, 1, 0}, 1e-6));
        EXPECT_THAT(unknown->GetPtSpreaderTip(k), test::NearVec(t_vect3{0, 1, 0}, 1e-6));
    }
    for (const FurlingPolyline& polyline : furling_polylines(*unknown))
        EXPECT_FALSE(polyline.front() == 17 || polyline.front() == 29) << polyline.front();
    EXPECT_EQ(furling_polylines(*unknown).size(), 17u);

    auto four = furling_with([](t_ptri_genois6& p) { p.c_nbSpreaders = 4; });
    EXPECT_TRUE(furling_has_polyline(*four, {17, 30, 32, 34, 36, 6}));
    EXPECT_TRUE(furling_has_polyline(*four, {35, 36}));
    // Nine fixed anchorages plus a base and a tip for each of the four spreaders: 9 + 8 = 17.
    EXPECT_EQ(four->GetNomAncragesInduits().GetCount(), 17);
}

TEST(GenoaFurlingPositioning, SpreaderEstimateWhenTheSpheresDoNotMeet) {
    // One spreader, a tip 1 m from the tack pin and 4.65 m from M: the spheres do not meet.
    auto tri = furling_with([](t_ptri_genois6& p) {
        p.c_nbSpreaders = 1;
        p.c_Spreader1TipToTackPin = 1;
        // The distance to M is the bottom-to-hoist length less the unhook value, 9.65 - 5 = 4.65.
        // Together with 1 that spans 5.65, well short of the 9.65 between the two centres.
        p.c_Spreader1UnhookDownToTackPin = 5;
    });
    const t_vect3 front = furling_node(*tri, kFurlingMastFront);
    t_vect3 mast = furling_minus(furling_node(*tri, kFurlingMaxHoist), front);
    vect3_normalize(mast);
    const t_vect3 centre = vect3_middle(front, furling_node(*tri, kFurlingMastAft));
    const t_vect3 cap = furling_node(*tri, kFurlingCapShroud);
    // Projects the chainplate onto the mast's centre line, which lies midway between the front and
    // aft faces. The remaining offset is square to the mast and gives the estimated spreader its
    // direction and scale.
    const t_vect3 foot = vect3_add_scaled(centre, mast, vect3_dot(furling_minus(cap, centre), mast));
    const t_vect3 offset = furling_minus(cap, foot);
    // The estimate places the base at 0.515 of the 8.9 mast length, about 4.58 above the mast's
    // foot, and makes the spreader 1.073 times as long as the chainplate's offset.
    const t_vect3 base = vect3_add_scaled(centre, mast, 0.515f * 8.9f);
    EXPECT_THAT(tri->GetPtSpreaderBase(1), test::NearVec(base, 1e-4));
    EXPECT_THAT(tri->GetPtSpreaderTip(1), test::NearVec(vect3_add_scaled(base, offset, 1.073f), 1e-4));
    // With a count of one, spreader 2 is not computed and keeps the raised origin.
    EXPECT_EQ(tri->GetPtSpreaderTip(2), (t_vect3{0, 1, 0}));
}

TEST(GenoaFurlingPositioning, TheLargestUnhookGoesToTheHighestSpreader) {
    // Listed the other way round: spreader 1's slot holds the pair with 5.0.
    auto tri = furling_with([](t_ptri_genois6& p) {
        p.c_Spreader1TipToTackPin = 6.0f;
        p.c_Spreader1UnhookDownToTackPin = 5.0f;
        p.c_Spreader2TipToTackpin = 4.0f;
        p.c_Spreader2UnhookDownToTackPin = 2.0f;
    });
    const t_vect3 bottom = tri->GetAmure();
    const t_vect3 hoist = furling_node(*tri, kFurlingMaxHoist);
    // A larger unhook value means a tip nearer the hoist: 9.65 - 5 = 4.65 against 9.65 - 2 = 7.65.
    // The pair from slot 1 is therefore expected on spreader 2; the pairs move as a whole, so the
    // pin distance goes along.
    for (const auto& [k, toPin, unhook] : {std::tuple{2, 6.0f, 5.0f}, std::tuple{1, 4.0f, 2.0f}}) {
        const t_vect3 tip = tri->GetPtSpreaderTip(k);
        EXPECT_NEAR(vect3_distance(tip, bottom), toPin, 1e-3f) << k;
        EXPECT_NEAR(vect3_distance(tip, hoist), 9.65f - unhook, 1e-3f) << k;
        // The spheres meet in a circle, and the tip has to be taken on the positive z side, clear
        // of the centre plane.
        EXPECT_GT(tip[2], 0.1f);
        // The base on the mast line, square to the tip.
        const t_vect3 base = tri->GetPtSpreaderBase(k);
        const t_vect3 mast = furling_minus(hoist, furling_node(*tri, kFurlingMastFront));
        // Dividing by the mast's length turns the dot product into metres along the mast, so the
        // tolerance is a distance: base and tip must be level when measured along the mast.
        EXPECT_NEAR(vect3_dot(furling_minus(tip, base), mast) / vect3_length(mast), 0, 1e-4) << k;
    }
    EXPECT_GT(tri->GetPtSpreaderTip(2)[1], tri->GetPtSpreaderTip(1)[1]);
}

TEST(GenoaFurlingPositioning, FurlingGearAndTrackChoice) {
    auto furled = furling_with([](t_ptri_genois6& p) {
        p.c_modeFurling = 1;
        p.c_TackMargin = 0.1f;
        p.c_HeadMargin = 0.2f;
    });
    const t_vect3 stem = furling_node(*furled, kFurlingStem);
    t_vect3 forestay = furling_minus(furling_node(*furled, kFurlingMaxHoist), stem);
    vect3_normalize(forestay);
    // With furling gear the points are stepped along the forestay from the bottom shackle, still
    // 0.05 above the stem, and the tack margin is added from there.
    const t_vect3 bottom = vect3_add_scaled(stem, forestay, 0.05f);
    const t_vect3 top = vect3_add_scaled(bottom, forestay, 8.8f);
    EXPECT_THAT(furled->GetAmure(), test::NearVec(vect3_add_scaled(bottom, forestay, 0.1f), 1e-5));
    // Both margins come off the 8.8 between the furling shackles before the reduction is applied:
    // 0.985 * (8.8 - 0.1 - 0.2) = 0.985 * 8.5, about 8.37.
    EXPECT_NEAR(vect3_distance(furled->GetDrisse(), furled->GetAmure()), 0.985 * (8.8 - 0.3), 1e-4);
    // Position 8 is TopFurlingShackle in the list of anchorage names, and node 9 carries the same
    // point.
    EXPECT_THAT(furled->GetAncragesInduits().Items(8), test::NearVec(top, 1e-4));
    EXPECT_THAT(furled->GetNoeuds().Items(9), test::NearVec(top, 1e-4));

    t_tri_genois6 plain(nullptr);
    // Without furling gear node 9 falls back to the maximum hoist, so its meaning depends on the
    // mode.
    EXPECT_EQ(plain.GetNoeuds().Items(9), furling_node(plain, kFurlingMaxHoist));

    for (const auto& [used, frontNode] :
         {std::pair{1, kFurlingTrack2Front}, std::pair{0, kFurlingTrack1Front},
          std::pair{2, kFurlingTrack1Front}}) {
        auto tri = std::make_unique<t_tri_genois6>(nullptr);
        // The track index counts from 0, so 1 is the second track. Any value tried here other than
        // 1, such as 2, leads to the first track instead of an error. The change is made after
        // construction, and the next node read already reflects it.
        tri->SetParamEntier(t_tri_genois6::idTrackUsed, used);
        EXPECT_NEAR(vect3_distance(furling_node(*tri, kFurlingCar), furling_node(*tri, frontNode)), 0.9f,
                    1e-5f)
            << used;
    }
}

TEST(GenoaFurlingPositioning, SheetThroughAnOutboardLead) {
    // Lead indices count from 0 as well, and -1 stands for no lead. The lead then replaces the car
    // as the sheet's anchorage, and the 0.3 of sheet is measured from the lead.
    auto tri = furling_with([](t_ptri_genois6& p) { p.c_idOutBoardLeadUsed = 0; });
    EXPECT_NEAR(vect3_distance(tri->GetEcoute(), furling_node(*tri, kFurlingLead1)), 0.3f, 1e-5f);
    EXPECT_EQ(tri->GetAncrageEcoute(), furling_node(*tri, kFurlingLead1));
    EXPECT_TRUE(furling_has_polyline(*tri, {21, 19, 0}));
    EXPECT_TRUE(furling_has_polyline(*tri, {18, 19}));
}

TEST(GenoaFurlingPositioning, ClewByLp) {
    test::RecordingNotifier notifier;
    auto reached = furling_with([](t_ptri_genois6& p) { p.c_ClewMode = 1; });
    const t_vect3 stem = furling_node(*reached, kFurlingStem);
    const t_vect3 hoist = furling_node(*reached, kFurlingMaxHoist);
    // In this mode the clew's distance from the forestay is imposed, 2.7 by default, and the car
    // position becomes a result instead of an input.
    EXPECT_NEAR(furling_distance_to_line(reached->GetEcoute(), stem, hoist), 2.7, 1e-4);
    // The car moved onto the track where the sheet's plane crosses it.
    const t_vect3 front = furling_node(*reached, kFurlingTrack1Front);
    const t_vect3 back = furling_node(*reached, kFurlingTrack1Back);
    EXPECT_NEAR(furling_distance_to_line(furling_node(*reached, kFurlingCar), front, back), 0, 1e-4);

    // Out of reach: the clew stays at the raised front end of the track.
    auto far = furling_with([](t_ptri_genois6& p) {
        p.c_ClewMode = 1;
        // No point along the track lies 500 from the forestay, so the search has no solution. That
        // is treated as a fallback position, not as a failure, and no message is raised.
        p.c_LP = 500;
    });
    const t_vect3 farFront = furling_node(*far, kFurlingTrack1Front);
    const t_vect3 raised = furling_minus(far->GetEcoute(), farFront);
    EXPECT_NEAR(vect3_length(raised), 0.3f, 1e-5f);
    // The raise of 0.3 is square to the track and upward, not vertical, so it stays right for a
    // track that slopes.
    EXPECT_NEAR(vect3_dot(raised, furling_minus(furling_node(*far, kFurlingTrack1Back), farFront)), 0, 1e-5);
    EXPECT_GT(raised[1], 0);
    EXPECT_EQ(far->GetDichoPtFrontTrackDecClewHeight(), far->GetEcoute());
    EXPECT_TRUE(notifier.messages.empty());
}

TEST(GenoaFurlingPositioning, ValuesByIndexAndImpossibleMeasurements) {
    t_tri_genois6 tri(nullptr);
    EXPECT_FLOAT_EQ(tri.GetParam(t_tri_genois6::longueur_corne), 0.05f);
    EXPECT_FLOAT_EQ(tri.GetParam(t_tri_genois6::MaxHoistToStem), 9.7f);
    EXPECT_FLOAT_EQ(tri.GetParam(t_tri_genois6::OutBoardLead2ToCenterLine), 1.5f);
    EXPECT_FLOAT_EQ(tri.GetParam(t_tri_genois6::SheerAtCapShroud), 1.0f);
    EXPECT_FLOAT_EQ(tri.GetParam(t_tri_genois6::SheetDirVert), 0.42f);
    EXPECT_FLOAT_EQ(tri.GetParam(t_tri_genois6::ClewHeight), 0.3f);
    // Each getter serves its own type: an integer parameter reads 0 through the float getter, and
    // LP reads 0 through the integer one.
    EXPECT_EQ(tri.GetParam(t_tri_genois6::nbSpreaders), 0.0f);
    EXPECT_EQ(tri.GetParam(69), 0.0f);
    EXPECT_EQ(tri.GetParamEntier(t_tri_genois6::nbSpreaders), 2);
    EXPECT_EQ(tri.GetParamEntier(t_tri_genois6::idOutBoardLeadUsed), -1);
    EXPECT_EQ(tri.GetParamEntier(t_tri_genois6::LP), 0);
    tri.GetTriangle();
    // Even an index that holds no float value clears the ready state, so a write through SetParam
    // costs a recomputation whatever the index.
    tri.SetParam(69, 1);
    EXPECT_FALSE(tri.GetinitOk());
    tri.GetTriangle();
    tri.UpdateAngleBordure(10);
    // The foot angle is stored without clearing the ready state, whereas the head angle below
    // clears it because it feeds the twist parameter.
    EXPECT_TRUE(tri.GetinitOk());
    EXPECT_FLOAT_EQ(tri.GetangleBo(), float(10 * std::numbers::pi / 180));
    tri.UpdateAngleTetiere(5);
    EXPECT_FALSE(tri.GetinitOk());
    EXPECT_FLOAT_EQ(tri.GetParam(t_tri_genois6::twist_corne), float(5 * std::numbers::pi / 180));

    test::RecordingNotifier notifier;
    // A point 5 off the centre plane is at least 5 away from the stem, which lies in that plane,
    // so the measured 2.8 cannot be met.
    auto impossible = furling_with([](t_ptri_genois6& p) { p.c_Track1FrontToCenterLine = 5; });
    EXPECT_FALSE(impossible->GetValide());
    // The failed attempt is still marked as done, with no anchorages produced; validity has to be
    // asked for separately.
    EXPECT_TRUE(impossible->GetinitOk());
    EXPECT_EQ(impossible->GetAncragesInduits().GetCount(), 0);
    EXPECT_TRUE(notifier.messages.empty());
}

TEST(GenoaFurlingBlocks, RoundTripAndShortLines) {
    t_tri_genois6 source(nullptr);
    // These settings differ from the defaults, so finding them after the reading shows that they
    // came from the text and not from the constructor.
    source.SetParamEntier(t_tri_genois6::modeFurling, 1);
    source.SetParamEntier(t_tri_genois6::ClewMode, 1);
    source.SetParam(t_tri_genois6::Spreader3UnhookDownToTackPin, 1.5f);
    source.SetParam(t_tri_genois6::angle_corne, 0.1f);
    source.GetpTri()->nom = "G6";
    const FurlingLines lines = furling_written(source);
    t_elt3d_complexe first;
    furling_read_scene(lines, first);
    ASSERT_EQ(first.Getelements().GetCount(), 1);
    auto& tri = dynamic_cast<t_tri_genois6&>(*first.Getelements().get_element(0));
    const t_ptri_genois6& p = tri.GetpTriGenois6();
    EXPECT_EQ(p.c_modeFurling, 1);
    EXPECT_EQ(p.c_ClewMode, 1);
    EXPECT_EQ(p.c_idOutBoardLeadUsed, -1);
    EXPECT_FLOAT_EQ(p.c_Spreader3UnhookDownToTackPin, 1.5f);
    EXPECT_FLOAT_EQ(p.c_LuffReduc, 0.015f);
    EXPECT_FLOAT_EQ(p.c_SheetDirLat, float(15 * std::numbers::pi / 180));
    EXPECT_FLOAT_EQ(p.f_angle_corne, 0.1f);
    // The input was written by the element itself, so it is already in its final form and a single
    // pass must give back identical lines.
    EXPECT_EQ(furling_written(tri), lines);

    // Every missing value reads 0, so the sheet goes through the first lead; the LP goes to both.
    t_ptri_genois6 court;
    // Builds 3 + 43 + 2 = 48 values. The closing 3 and 1 land in the spreader count and the track
    // index, and everything after them is missing.
    std::string line = "description=(0.05,0,0";
    for (int32_t i = 0; i < 43; ++i)
        line += ",1";
    line += ",3,1)";
    court.DES_InitFromLigneDescription(line);
    EXPECT_EQ(court.c_SheerAtCapShroud, 1.0f);
    EXPECT_EQ(court.c_nbSpreaders, 3);
    EXPECT_EQ(court.c_idTrackUsed, 1);
    // A missing lead index becomes 0, which selects the first lead, and not the default -1, which
    // means none.
    EXPECT_EQ(court.c_idOutBoardLeadUsed, 0);
    EXPECT_EQ(court.c_LP, 0.0f);
    EXPECT_EQ(court.c_2DLP, 0.0f);
    EXPECT_EQ(court.f_ModeCalculCorne, 0);
    const auto description = std::find_if(lines.begin(), lines.end(), [](const std::string& p_line) {
        // Searching backwards from position 0 can only match at the start of the line, so this is
        // a prefix test.
        return p_line.rfind("description=", 0) == 0;
    });
    // Must stop the test here, because the iterator is dereferenced just below.
    ASSERT_NE(description, lines.end());
    // Reads into the block that already holds the short line's values, so the LP of 0 has to be
    // overwritten.
    court.DES_InitFromLigneDescription(*description);
    EXPECT_FLOAT_EQ(court.c_2DLP, 2.7f);
}

TEST(GenoaFurlingBlocks, ScalingKeepsSheetMarginsAndSpreaders) {
    auto tri = furling_with([](t_ptri_genois6& p) {
        p.c_HeadMargin = 0.1f;
        p.c_Spreader1TipToTackPin = 3;
        p.posi = {0, 1, 0};
    });
    // A full copy, needed because ScaleElem changes the element's own block and the unscaled
    // values would otherwise be lost.
    const t_ptri_genois6 before(tri->GetpTriGenois6());
    tri->ScaleElem(2, nullptr);
    const t_ptri_genois6& p = tri->GetpTriGenois6();
    // Walks the parameter enumeration in order, so a parameter inserted between these two bounds
    // is checked too and must be classed as doubled or kept. Integer parameters read 0 on both
    // sides and pass either way.
    for (int32_t index = t_tri_genois6::longueur_corne; index <= t_tri_genois6::Spreader4UnhookDownToTackPin;
         ++index) {
        const bool doubled = index == t_tri_genois6::longueur_corne ||
                             (index >= t_tri_genois6::MaxHoistToDeckMastInterFwd &&
                              index <= t_tri_genois6::SheerAtCapShroud) ||
                             index == t_tri_genois6::TrackPosFromFront || index == t_tri_genois6::LP ||
                             index == t_tri_genois6::ClewHeight;
        // A fresh element from the saved copy supplies the value before scaling, which spares a
        // table of expected numbers: the hoist distance of 9.7, for example, must read 19.4.
        t_tri_genois6 reference(std::make_unique<t_ptri_genois6>(before));
        EXPECT_FLOAT_EQ(tri->GetParam(index), reference.GetParam(index) * (doubled ? 2.0f : 1.0f)) << index;
    }
    // The second LP field is scaled together with c_LP, 2.7 * 2 = 5.4, so the two stay equal.
    EXPECT_FLOAT_EQ(p.c_2DLP, 5.4f);
    EXPECT_FLOAT_EQ(p.c_HeadMargin, 0.1f);
    EXPECT_FLOAT_EQ(p.c_Spreader1TipToTackPin, 3);
    EXPECT_EQ(p.posi, (t_vect3{0, 2, 0}));
}

} // namespace
} // namespace tv
