/*
 * Runs the dart plan computation on a fixture sail and checks the edges it lays out in the plane.
 * The first test wants four straight edges starting at the origin, each along its own axis, with
 * closed depth sections at the stations between the divisions. Both tests call the computation
 * again on the same result, since a later call has to replace what an earlier one left there.
 */
#include "surface/dart_plans.h"

#include "sail_surface_fixtures.h"

#include "curves/listes_polygones.h"
#include "curves/polygone_2d.h"
#include "zones/arbre_zones.h"

#include <gtest/gtest.h>

#include <cmath>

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
        // The cross product of the chord with the point's offset, divided by the chord length, is
        // the distance from the chord's line. For a chord from (0, 0) to (0, 2) and the point
        // (0.5, 1) it is |0 * 1 - 2 * 0.5| / 2 = 0.5. The two ends must differ, as L is the
        // divisor.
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
        // The dot product measures how far the edge runs in its expected direction, and the cross
        // product below how far it strays sideways. A foot ending at (-3, 0) gives 3 and 0; laid
        // along +x it would give -3 and fail here.
        EXPECT_GT(end[0] * e.along[0] + end[1] * e.along[1], 0.1f);
        EXPECT_NEAR(end[0] * e.along[1] - end[1] * e.along[0], 0.0f, 1e-3f);
        EXPECT_LT(depth(*e.edge), 1e-3f);
        // Four divisions leave three stations between them, the ends not counting.
        ASSERT_EQ(e.depths.GetCount(), 3);
        for (int32_t k = 0; k < 3; ++k) {
            const t_polygone_2d& s = *e.depths.get_element(k);
            // On a flat sail a section has no depth, so its first and last points coincide.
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
    // The same result object is passed again, and the assertion before made sure it held a foot
    // edge to drop.
    ComputeDartPlanAfterBroadseaming(nullptr, settings, result);
    EXPECT_EQ(result.f_planDePinceAfterBroadseaming, nullptr);
    EXPECT_EQ(result.f_BordureAfterBroadseaming, nullptr);
    EXPECT_EQ(result.f_listePolyCreuxBordureAfter.GetCount(), 0);
}

} // namespace
} // namespace tv
