#include "panels/dart_plans.h"

#include "surface/sail_surface_fixtures.h"

#include "curves/listes_polygones.h"
#include "curves/polygone_2d.h"
#include "platform/stream.h"
#include "support/stamps.h"
#include "zones/arbre_zones.h"
#include "zones/plan_de_coupe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace tv {
namespace {

// The largest distance of the edge's points from its chord.
float depth(const t_polygone_2d& p_edge) {
    float d = 0.0f;
    const t_vect2 a = p_edge.premier();
    const t_vect2 b = p_edge.dernier();
    const float L = std::hypot(b[0] - a[0], b[1] - a[1]);
    for (int32_t k = 0; k < p_edge.GetCount(); ++k) {
        const t_vect2 p = p_edge.Items(k);
        d = std::max(d, std::fabs((b[0] - a[0]) * (p[1] - a[1]) - (b[1] - a[1]) * (p[0] - a[0])) / L);
    }
    return d;
}

TEST(DartPlanAfterBroadseaming, AFlatSailLaysItsEdgesStraightOnTheirAxes) {
    auto sail = test::sail_with(test::SkeletonSpec{});
    t_DartPlanSettings settings;
    settings.f_edgesDivisionCount = 4;
    t_DartPlanAfterBroadseaming result;
    ComputeDartPlanAfterBroadseaming(sail.get(), settings, result);
    ASSERT_NE(result.f_planDePinceAfterBroadseaming, nullptr);
    // The boundary seams stay in the plan: leech, luff, foot and head.
    EXPECT_EQ(result.f_planDePinceAfterBroadseaming->Getarbre_zones()->NbCoutures(), 4);

    const struct {
        const char* name;
        const t_polygone_2d* edge;
        const t_liste_polygone_2d& depths;
        t_vect2 along; // where the chord runs from the origin
    } edges[] = {
        {"leech", result.f_ChuteAfterBroadseaming.get(), result.f_listePolyCreuxChuteAfter, {0, 1}},
        {"luff", result.f_GuindantAfterBroadseaming.get(), result.f_listePolyCreuxGuindantAfter, {0, 1}},
        // Laid back from their last point along +x, then moved to start at the origin.
        {"foot", result.f_BordureAfterBroadseaming.get(), result.f_listePolyCreuxBordureAfter, {-1, 0}},
        {"head", result.f_TetiereAfterBroadseaming.get(), result.f_listePolyCreuxTetiereAfter, {-1, 0}},
    };
    for (const auto& e : edges) {
        SCOPED_TRACE(e.name);
        ASSERT_NE(e.edge, nullptr);
        ASSERT_GE(e.edge->GetCount(), 2);
        EXPECT_NEAR(e.edge->premier()[0], 0.0f, 1e-4f);
        EXPECT_NEAR(e.edge->premier()[1], 0.0f, 1e-4f);
        const t_vect2 end = e.edge->dernier();
        EXPECT_GT(end[0] * e.along[0] + end[1] * e.along[1], 0.1f);
        EXPECT_NEAR(end[0] * e.along[1] - end[1] * e.along[0], 0.0f, 1e-3f);
        EXPECT_LT(depth(*e.edge), 1e-3f);
        ASSERT_EQ(e.depths.GetCount(), 3);
        for (int32_t k = 0; k < 3; ++k) {
            const t_polygone_2d& s = *e.depths.get_element(k);
            EXPECT_NEAR(std::hypot(s.dernier()[0] - s.premier()[0], s.dernier()[1] - s.premier()[1]), 0.0f,
                        1e-3f);
        }
    }

    // One division or none: no stations; the edges are still laid.
    settings.f_edgesDivisionCount = 1;
    ComputeDartPlanAfterBroadseaming(sail.get(), settings, result);
    EXPECT_NE(result.f_ChuteAfterBroadseaming, nullptr);
    EXPECT_EQ(result.f_listePolyCreuxChuteAfter.GetCount(), 0);
    EXPECT_EQ(result.f_listePolyCreuxTetiereAfter.GetCount(), 0);
}

TEST(DartPlanAfterBroadseaming, WithoutASailEverythingIsDropped) {
    auto sail = test::sail_with(test::SkeletonSpec{});
    t_DartPlanSettings settings;
    t_DartPlanAfterBroadseaming result;
    ComputeDartPlanAfterBroadseaming(sail.get(), settings, result);
    ASSERT_NE(result.f_BordureAfterBroadseaming, nullptr);
    ComputeDartPlanAfterBroadseaming(nullptr, settings, result);
    EXPECT_EQ(result.f_planDePinceAfterBroadseaming, nullptr);
    EXPECT_EQ(result.f_BordureAfterBroadseaming, nullptr);
    EXPECT_EQ(result.f_listePolyCreuxBordureAfter.GetCount(), 0);
}

// ---- the theoretical plans before broadseaming -------------------------------------------------

float station_length(const t_polygone_2d& p_station) {
    return std::hypot(p_station.dernier()[0] - p_station.premier()[0],
                      p_station.dernier()[1] - p_station.premier()[1]);
}

struct Edge {
    const char* name;
    const t_polygone_2d* edge;
    const t_liste_polygone_2d* depths;
    t_vect2 along; // where the chord runs from the origin
    float length;
};

// Starts at the origin, ends along p_e.along at the edge's length.
void expect_placed(const Edge& p_e) {
    SCOPED_TRACE(p_e.name);
    ASSERT_NE(p_e.edge, nullptr);
    ASSERT_GE(p_e.edge->GetCount(), 2);
    EXPECT_NEAR(p_e.edge->premier()[0], 0.0f, 1e-4f);
    EXPECT_NEAR(p_e.edge->premier()[1], 0.0f, 1e-4f);
    const t_vect2 end = p_e.edge->dernier();
    EXPECT_NEAR(end[0] * p_e.along[0] + end[1] * p_e.along[1], p_e.length, 0.02f);
    EXPECT_NEAR(end[0] * p_e.along[1] - end[1] * p_e.along[0], 0.0f, 1e-3f);
}

// The default sail: leech 12, luff 12.82, head 0.5, foot 5, all straight.
TEST(DartPlanBeforeBroadseaming, AFlatSailLaysStraightEdgesOnTheirAxes) {
    auto sail = test::sail_with(test::SkeletonSpec{});
    t_DartPlansBeforeBroadseaming r;
    ComputeDartPlanBeforeBroadseaming(sail.get(), true, 3, 4, true, false, false, r);
    ComputeDartPlanBeforeBroadseaming(sail.get(), false, 3, 4, true, false, false, r);
    ASSERT_NE(r.f_planDePinceHorizBeforeBroadseaming, nullptr);
    ASSERT_NE(r.f_planDePinceVertBeforeBroadseaming, nullptr);
    // The plans keep their N - 1 seams.
    EXPECT_EQ(r.f_planDePinceHorizBeforeBroadseaming->Getarbre_zones()->NbCoutures(), 2);
    EXPECT_EQ(r.f_planDePinceVertBeforeBroadseaming->Getarbre_zones()->NbCoutures(), 2);
    // Upper and lower seam of each panel.
    EXPECT_EQ(r.f_liste_couturesDevBeforeHoriz.GetCount(), 6);
    EXPECT_EQ(r.f_liste_couturesDevBeforeVert.GetCount(), 6);
    // The main chain, both half chains and the three edges.
    EXPECT_EQ(r.f_liste_polyResultBeforeHoriz.GetCount(), 3 + 3 + 3 + 3);

    const float luff = std::hypot(4.5f, 12.0f);
    const Edge edges[] = {
        {"leech", r.f_chuteBeforeBroadseaming.get(), &r.f_listePolyCreuxChuteBefore, {0, 1}, 12.0f},
        {"luff", r.f_guindantBeforeBroadSeaming.get(), &r.f_listePolyCreuxGuindantBefore, {0, 1}, luff},
        {"head", r.f_TetiereBeforeBroadSeaming.get(), &r.f_listePolyCreuxTetiereBefore, {-1, 0}, 0.5f},
        {"foot", r.f_BordureBeforeBroadSeaming.get(), &r.f_listePolyCreuxBordureBefore, {-1, 0}, 5.0f},
    };
    for (const Edge& e : edges) {
        expect_placed(e);
        SCOPED_TRACE(e.name);
        EXPECT_LT(depth(*e.edge), 1e-3f);
        ASSERT_EQ(e.depths->GetCount(), 3);
        for (int32_t k = 0; k < 3; ++k)
            EXPECT_LT(station_length(*e.depths->get_element(k)), 1e-3f);
    }
    // The miter of a flat sail is straight too, up +y.
    ASSERT_NE(r.f_miterBeforeBroadseaming, nullptr);
    expect_placed({"miter",
                   r.f_miterBeforeBroadseaming.get(),
                   &r.f_listePolyCreuxMiterBefore,
                   {0, 1},
                   r.f_miterBeforeBroadseaming->dernier()[1]});
    EXPECT_GT(r.f_miterBeforeBroadseaming->dernier()[1], 11.9f);
    EXPECT_LT(depth(*r.f_miterBeforeBroadseaming), 1e-3f);
    EXPECT_EQ(r.f_listePolyCreuxMiterBefore.GetCount(), 3);

    // One virtual panel: its sides are the edges; one division: no stations.
    ComputeDartPlanBeforeBroadseaming(sail.get(), true, 1, 1, true, false, false, r);
    EXPECT_EQ(r.f_planDePinceHorizBeforeBroadseaming->Getarbre_zones()->NbCoutures(), 0);
    EXPECT_EQ(r.f_liste_couturesDevBeforeHoriz.GetCount(), 2);
    EXPECT_EQ(r.f_liste_polyResultBeforeHoriz.GetCount(), 1 + 1 + 1 + 3);
    // Leech and luff as chained, before placement: points of the panel's outline.
    const t_polygone_2d& panel = *r.f_liste_polyResultBeforeHoriz.get_element(0);
    for (int32_t i = 3; i < 5; ++i) {
        const t_polygone_2d& side = *r.f_liste_polyResultBeforeHoriz.get_element(i);
        ASSERT_GE(side.GetCount(), 2);
        for (int32_t k = 0; k < side.GetCount(); ++k) {
            bool onPanel = false;
            for (int32_t j = 0; j < panel.GetCount(); ++j)
                onPanel = onPanel || vect2_distance(panel.Items(j), side.Items(k)) < 1e-4f;
            EXPECT_TRUE(onPanel) << i << " " << k;
        }
    }
    for (const Edge& e :
         {Edge{"leech", r.f_chuteBeforeBroadseaming.get(), &r.f_listePolyCreuxChuteBefore, {0, 1}, 12.0f},
          Edge{"luff",
               r.f_guindantBeforeBroadSeaming.get(),
               &r.f_listePolyCreuxGuindantBefore,
               {0, 1},
               luff}}) {
        expect_placed(e);
        EXPECT_EQ(e.depths->GetCount(), 0);
    }
    EXPECT_EQ(r.f_listePolyCreuxMiterBefore.GetCount(), 0);
    // The vertical plan's results stay as they were.
    EXPECT_EQ(r.f_listePolyCreuxBordureBefore.GetCount(), 3);
}

TEST(DartPlanBeforeBroadseaming, ACamberedSailShowsDepthAndTheAverageHalvesTheMiterOffset) {
    auto sail = test::sail_with(test::cambered_spec());
    t_DartPlansBeforeBroadseaming plain;
    t_DartPlansBeforeBroadseaming averaged;
    ComputeDartPlanBeforeBroadseaming(sail.get(), true, 3, 4, false, false, false, plain);
    ComputeDartPlanBeforeBroadseaming(sail.get(), true, 3, 4, true, false, false, averaged);
    ASSERT_NE(plain.f_chuteBeforeBroadseaming, nullptr);
    EXPECT_GT(depth(*plain.f_chuteBeforeBroadseaming), 0.02f);
    EXPECT_GT(depth(*plain.f_guindantBeforeBroadSeaming), 0.02f);
    ASSERT_EQ(plain.f_listePolyCreuxMiterBefore.GetCount(), 3);
    ASSERT_EQ(averaged.f_listePolyCreuxMiterBefore.GetCount(), 3);
    for (int32_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const float a = station_length(*averaged.f_listePolyCreuxMiterBefore.get_element(k));
        EXPECT_GT(a, 0.005f);
        EXPECT_NEAR(station_length(*plain.f_listePolyCreuxMiterBefore.get_element(k)), 2.0f * a, 0.05f * a);
    }
}

// A symmetric sail of height 12 on a foot of 5.
test::SkeletonSpec symmetric_spec() {
    test::SkeletonSpec spec = test::cambered_spec();
    spec.symetrique = true;
    spec.coins.corne = {-2.6f, 12, 0};
    spec.coins.drisse = {-2.4f, 12, 0};
    return spec;
}

// Entry p_entry of the outline list (an edge as chained) runs along the panels of the half chain
// (entries 3 to 5), its first piece on their corners, the next ones moved onto the end of the one
// before by the few millimetres the half's seams differ.
void expect_on_half(const t_liste_polygone_2d& p_outlines, int32_t p_entry) {
    SCOPED_TRACE(p_entry);
    ASSERT_EQ(p_outlines.GetCount(), 9);
    const t_polygone_2d& edge = *p_outlines.get_element(p_entry);
    ASSERT_GE(edge.GetCount(), 2);
    for (int32_t k = 0; k < edge.GetCount(); ++k) {
        float nearest = 1e30f;
        for (int32_t i = 3; i < 6; ++i)
            for (int32_t j = 0; j < p_outlines.get_element(i)->GetCount(); ++j)
                nearest =
                    std::min(nearest, vect2_distance(p_outlines.get_element(i)->Items(j), edge.Items(k)));
        EXPECT_LT(nearest, k < 2 ? 1e-4f : 0.01f) << k;
    }
}

TEST(DartPlanBeforeBroadseaming, ASymmetricSailsMiterIsASideOfItsHalf) {
    auto sail = test::sail_with(symmetric_spec());
    t_DartPlansBeforeBroadseaming r;
    ComputeDartPlanBeforeBroadseaming(sail.get(), true, 3, 4, true, false, false, r);
    ASSERT_NE(r.f_miterBeforeBroadseaming, nullptr);
    // The main chain, one half chain, then leech, luff and miter as chained.
    // Its points are corners of the half's panels, each piece after the first moved onto the end
    // of the one before by the few millimetres its seams differ.
    expect_on_half(r.f_liste_polyResultBeforeHoriz, 8);
    // Up the middle: as long as the sail is high, not as the leech.
    EXPECT_NEAR(r.f_miterBeforeBroadseaming->dernier()[1], 12.0f, 0.1f);
    EXPECT_GT(r.f_chuteBeforeBroadseaming->dernier()[1], 12.15f);

    // The half's leech side gives both edges, the luff as the leech's mirror.
    ComputeDartPlanBeforeBroadseaming(sail.get(), true, 3, 4, true, false, true, r);
    const t_polygone_2d& leech = *r.f_chuteBeforeBroadseaming;
    const t_polygone_2d& luff = *r.f_guindantBeforeBroadSeaming;
    ASSERT_EQ(luff.GetCount(), leech.GetCount());
    expect_on_half(r.f_liste_polyResultBeforeHoriz, 6);
    for (int32_t k = 0; k < leech.GetCount(); ++k) {
        EXPECT_NEAR(luff.Items(k)[0], -leech.Items(k)[0], 1e-4f) << k;
        EXPECT_NEAR(luff.Items(k)[1], leech.Items(k)[1], 1e-4f) << k;
    }
}

TEST(DartPlanBeforeBroadseaming, WithoutASailThePlansResultsAreDropped) {
    auto sail = test::sail_with(test::SkeletonSpec{});
    t_DartPlansBeforeBroadseaming r;
    ComputeDartPlanBeforeBroadseaming(sail.get(), true, 2, 4, true, false, false, r);
    ComputeDartPlanBeforeBroadseaming(sail.get(), false, 2, 4, true, false, false, r);
    ASSERT_NE(r.f_miterBeforeBroadseaming, nullptr);
    ComputeDartPlanBeforeBroadseaming(nullptr, true, 2, 4, true, false, false, r);
    EXPECT_EQ(r.f_planDePinceHorizBeforeBroadseaming, nullptr);
    EXPECT_EQ(r.f_chuteBeforeBroadseaming, nullptr);
    EXPECT_EQ(r.f_miterBeforeBroadseaming, nullptr);
    EXPECT_EQ(r.f_liste_polyResultBeforeHoriz.GetCount(), 0);
    EXPECT_EQ(r.f_listePolyCreuxMiterBefore.GetCount(), 0);
    // The other plan's are not.
    EXPECT_NE(r.f_BordureBeforeBroadSeaming, nullptr);
    ComputeDartPlanBeforeBroadseaming(nullptr, false, 2, 4, true, false, false, r);
    EXPECT_EQ(r.f_planDePinceVertBeforeBroadseaming, nullptr);
    EXPECT_EQ(r.f_BordureBeforeBroadSeaming, nullptr);
    EXPECT_EQ(r.f_liste_couturesDevBeforeVert.GetCount(), 0);
}

// ---- the real plan ---------------------------------------------------------------------------

// A panel of height 1 from y = p_y: lower seam (0, y) (1, y) (2, y), upper seam from (p_top, y + 1)
// through (1, y + 1) to (2 - p_top, y + 1); with p_swapped its seams are given the other way
// round (the upper one as lower, corners reversed).
PanneauPince panel_at(float p_y, float p_top, bool p_swapped) {
    PanneauPince p;
    for (const t_vect2 q : {t_vect2{0, p_y}, t_vect2{1, p_y}, t_vect2{2, p_y}, t_vect2{2 - p_top, p_y + 1},
                            t_vect2{1, p_y + 1}, t_vect2{p_top, p_y + 1}})
        p.contour.Ajouter(q);
    p.coins = {0, 2, 5, 3, 1, 4};
    if (p_swapped)
        p.coins = {3, 5, 2, 0, 4, 1};
    return p;
}

TEST(RealDartPlan, PanelsTakenFromTheLowestUpSeamsInOrderStationsAtTheSeamEnds) {
    std::vector<PanneauPince> panels;
    panels.push_back(panel_at(5.0f, 0.0f, false));
    panels.push_back(panel_at(0.0f, 0.2f, true));
    t_RealDartPlanBeforeBroadseaming result;
    ChainerPlanReel(panels, 0, result);
    ASSERT_EQ(result.f_liste_polyResultBeforeHorizReel.GetCount(), 2);
    // The lower panel comes first: the chain starts on its foot.
    EXPECT_NEAR(result.f_liste_polyResultBeforeHorizReel.get_element(0)->premier()[1], 0.0f, 1e-5f);
    for (const auto& [edge, stations] :
         {std::pair{result.f_chuteBeforeBroadseamingReel.get(), &result.f_listePolyCreuxChuteBeforeReel},
          std::pair{result.f_guindantBeforeBroadSeamingReel.get(),
                    &result.f_listePolyCreuxGuindantBeforeReel}}) {
        ASSERT_NE(edge, nullptr);
        // Foot corner, seam end, head corner: up +y from the origin.
        ASSERT_EQ(edge->GetCount(), 3);
        EXPECT_NEAR(edge->premier()[0], 0.0f, 1e-5f);
        EXPECT_NEAR(edge->dernier()[0], 0.0f, 1e-5f);
        EXPECT_GT(edge->dernier()[1], 1.9f);
        // One station, at the inner seam end, reaching it across the chord.
        ASSERT_EQ(stations->GetCount(), 1);
        const t_polygone_2d& s = *stations->get_element(0);
        EXPECT_NEAR(s.dernier()[0], edge->Items(1)[0], 1e-4f);
        EXPECT_NEAR(s.dernier()[1], edge->Items(1)[1], 1e-4f);
        EXPECT_NEAR(s.premier()[0], 0.0f, 1e-4f);
        EXPECT_GT(std::fabs(s.dernier()[0]), 0.05f);
    }
    // Stations at a count of divisions instead.
    std::vector<PanneauPince> again{panel_at(0.0f, 0.2f, false), panel_at(3.0f, 0.0f, false)};
    t_RealDartPlanBeforeBroadseaming divided;
    ChainerPlanReel(again, 4, divided);
    EXPECT_EQ(divided.f_listePolyCreuxChuteBeforeReel.GetCount(), 3);
}

// The flat default sail with a panels plan of its own.
class SailWithPlan : public test::SailWithSurface {
public:
    t_plan_de_coupe* GetPlanOfKind(int32_t p_type) const override {
        return p_type == kPlanKindPanels ? plan.get() : nullptr;
    }
    std::unique_ptr<t_plan_de_coupe> plan;
};

TEST(RealDartPlan, TheSailsPlanIsCopiedAndLeftAsItIs) {
    SailWithPlan sail;
    sail.Prendre(test::skeleton_from(test::SkeletonSpec{}, &sail));
    sail.plan = std::make_unique<t_plan_de_coupe>(&sail, kPlanKindPanels);
    const auto bytes = [&] {
        TMemoryStream s;
        sail.plan->EcrirePlanToStream(s, test::stamp_of("03052024"), false);
        return std::vector<uint8_t>(static_cast<const uint8_t*>(s.Memory()),
                                    static_cast<const uint8_t*>(s.Memory()) + s.GetSize());
    };
    const std::vector<uint8_t> before = bytes();
    t_RealDartPlanBeforeBroadseaming result;
    ComputeRealDartPlanBeforeBroadseaming(&sail, false, 4, result);
    EXPECT_EQ(bytes(), before);
    ASSERT_NE(result.f_planDePinceBeforeBroadseamingReel, nullptr);
    EXPECT_NE(result.f_planDePinceBeforeBroadseamingReel.get(), sail.plan.get());
    EXPECT_EQ(result.f_planDePinceBeforeBroadseamingReelAvecRecou, nullptr);
    // With overlaps only that plan is made; the rest stays.
    ComputeRealDartPlanBeforeBroadseaming(&sail, true, 4, result);
    EXPECT_NE(result.f_planDePinceBeforeBroadseamingReelAvecRecou, nullptr);
    EXPECT_NE(result.f_planDePinceBeforeBroadseamingReel, nullptr);
    // Without a sail everything the run makes is dropped.
    ComputeRealDartPlanBeforeBroadseaming(nullptr, false, 4, result);
    EXPECT_EQ(result.f_planDePinceBeforeBroadseamingReel, nullptr);
    EXPECT_EQ(result.f_listePolyCreuxChuteBeforeReel.GetCount(), 0);
}

} // namespace
} // namespace tv
