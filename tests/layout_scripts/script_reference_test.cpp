/*
 * Checks three searches along a zone's outline: the walk to a given surface distance, the farthest
 * crossings of two lines, and the offset of a patch block from a corner. The tests share one flat
 * rectangle, built afresh for each use, and state their expectations as sail points. These go
 * through the zone's projection first, because the searches answer in its reference plane. The
 * last test also calls the offset through the zone, before and after the layout-script operations
 * are installed, so the order of its statements matters.
 */
#include "layout_scripts/script_reference.h"

#include "surface_zone_fixtures.h"

#include "curves/crossings2d.h"
#include "curves/polygone_2d.h"
#include "foundation/vect_math.h"
#include "surface/contour_zone.h"
#include "zones/arbre_zones.h"
#include "zones/script_decoupe.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace tv {
namespace {

// The rectangle x in [-4, 0], y in [1, 3] of the flat sail, its bottom edge through two more
// points: outline points 0 (-4, 1), 1 (-3, 1), 2 (-2, 1), 3 (0, 1), 4 (0, 3), 5 (-4, 3), 6 closes.
test::FlatSailZone rectangle() {
    return test::FlatSailZone({{-4, 1, 0}, {-3, 1, 0}, {-2, 1, 0}, {0, 1, 0}, {0, 3, 0}, {-4, 3, 0}});
}

// Using the zone's own projection keeps the checks independent of where the reference plane puts
// its origin and axes.
t_vect2 plane(t_arbre_zones& z, t_vect3 p_point) {
    return z.Getcontour_zone()->Projeter_Point3d_Sur_PlanRef(p_point);
}

void expect_near(t_vect2 p_actual, t_vect2 p_expected) {
    EXPECT_NEAR(p_actual[0], p_expected[0], 1e-4f);
    EXPECT_NEAR(p_actual[1], p_expected[1], 1e-4f);
}

TEST(ScriptReference, ContourWalkStopsAtTheSurfaceDistance) {
    test::FlatSailZone z = rectangle();
    const t_polygone_2d& O = z.zone().Getcontour_zone()->Getpolygone_projete();
    // The six points plus the closing repeat of point 0; the start indices below, 6 above all,
    // rely on this count.
    ASSERT_EQ(O.GetCount(), 7);
    // The expected results are outline vertices, not points cut between them: from point 0 a
    // distance of 1.5 passes point 1 at 1.0 and stops on point 2 at 2.0. Point 6 repeats point 0,
    // so the first real step backwards from 0 is point 5, and forwards from 6 it is point 1.
    const struct {
        const char* name;
        int32_t start;
        bool backwards;
        float distance;
        bool outline;
        t_vect3 expected;
    } cases[] = {
        {"forwards past a nearer vertex", 0, false, 1.5f, false, {-2, 1, 0}},
        {"outline mode passes the straight vertices", 0, false, 0.5f, true, {0, 1, 0}},
        {"backwards from vertex 0 to the last but one", 0, true, 1.0f, false, {-4, 3, 0}},
        {"forwards from the last vertex to vertex 1", 6, false, 0.5f, false, {-3, 1, 0}},
        {"a span longer than the polygon comes back to the start", 2, false, 100.0f, false, {-2, 1, 0}},
        {"backwards from the last vertex it ends on vertex 0", 6, true, 100.0f, false, {-4, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const t_vect3 start = z.zone().Getcontour_zone()->Getpolygone()->get_element(c.start);
        expect_near(
            WalkContourToSurfaceDistance(z.zone(), O, c.start, c.backwards, start, c.distance, c.outline),
            plane(z.zone(), c.expected));
    }
}

TEST(ScriptReference, FarthestCrossingOfEachOfTwoLines) {
    test::FlatSailZone z = rectangle();
    t_arbre_zones& zone = z.zone();
    const t_vect2 centre = plane(zone, {-2.5f, 2, 0});
    const t_vect2 outside = plane(zone, {-2.5f, 8, 0});
    // A difference of two projected points gives a direction in the plane, free of the plane's
    // origin.
    const t_vect2 right = vect2_sub(plane(zone, {0, 0, 0}), plane(zone, {1, 0, 0}));
    const t_vect2 down = vect2_sub(plane(zone, {0, 0, 0}), plane(zone, {0, -1, 0}));
    const struct {
        const char* name;
        t_vect2 point2;
        t_vect2 direction2;
        int32_t count;
    } cases[] = {
        {"both lines cross", centre, down, 2},
        {"the second line misses", outside, right, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        t_res_idpoly res;
        FarthestOutlineCrossingsOfTwoLines(zone, centre, c.point2, right, c.direction2, res);
        EXPECT_EQ(res.nombre, c.count);
        // One crossing is still counted and stored in slot 0, but inter_Ok needs both.
        EXPECT_EQ(res.inter_Ok, c.count == 2);
        // Along +x the right edge (segment 3), not the left one.
        expect_near(res.point[0], plane(zone, {0, 2, 0}));
        // Segment i starts at outline point i, so 3 runs from (0, 1) to (0, 3).
        EXPECT_EQ(res.indice[0], 3);
        if (c.count == 2) {
            expect_near(res.point[1], plane(zone, {-2.5f, 1, 0}));
            // x = -2.5 falls between points 1 (x = -3) and 2 (x = -2).
            EXPECT_EQ(res.indice[1], 1);
        }
    }
    t_res_idpoly none;
    FarthestOutlineCrossingsOfTwoLines(zone, outside, outside, right, right, none);
    EXPECT_EQ(none.nombre, 0);
    EXPECT_FALSE(none.inter_Ok);
}

TEST(ScriptReference, PatchBlockOffsetRunsAlongTheOutlineFromTheCorner) {
    const t_vect3 inside{-2, 2, 0};
    const t_vect3 corner{0, 1, 0};
    // The offset is the thickness 0.1 times the patches placed plus one, capped by a non-zero
    // limit: 2 placed give 3 × 0.1 = 0.3, a limit of 2 gives 0.2, and with none placed a limit of
    // 5 leaves 0.1.
    const struct {
        const char* name;
        bool insideFirst; // the reference polyline from the inner point to the corner
        int32_t placed;
        int32_t countLimit;
        float offset; // expected, along +y from the corner
    } cases[] = {
        {"first end on the reef, three thicknesses", true, 2, 0, 0.3f},
        {"last end on the reef, limited to two", false, 2, 2, 0.2f},
        {"a limit above the count changes nothing", true, 0, 5, 0.1f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::FlatSailZone z = rectangle();
        t_arbre_zones& zone = z.zone();
        t_reference_decoupe reference;
        reference.GetPolygone().Ajouter(plane(zone, c.insideFirst ? inside : corner));
        reference.GetPolygone().Ajouter(plane(zone, c.insideFirst ? corner : inside));
        reference.SetPoint(plane(zone, corner));
        T_BlocScriptDecoupe bloc;
        bloc.f_PatchDoigtsOuBlockThicknessOffset = 0.1f;
        bloc.f_PatchDoigtsOuBlockThicknessOffsetPanelCount = c.countLimit;

        // Both outputs start with values the call must replace, so one left untouched fails the
        // checks.
        bool onReef = !c.insideFirst;
        t_vect2 direction{9, 9};
        t_polygone_2d portion;
        Script_GetInfosOffsetPatchBloc(zone, reference, bloc, c.placed, onReef, direction, &portion);
        // The inner end lies away from the plan's outline: it is on the reef.
        EXPECT_EQ(onReef, c.insideFirst);
        const t_vect2 expected = vect2_sub(plane(zone, corner), plane(zone, {0, 1 + c.offset, 0}));
        expect_near(direction, expected);
        // From the corner back along the bottom edge to the point nearest the reef end, moved.
        ASSERT_EQ(portion.GetCount(), 2);
        expect_near(portion.get_element(0), plane(zone, {0, 1 + c.offset, 0}));
        expect_near(portion.get_element(1), plane(zone, {-2, 1 + c.offset, 0}));
    }

    // Through the zone only with the layout-script operations.
    test::FlatSailZone z = rectangle();
    t_reference_decoupe reference;
    reference.GetPolygone().Ajouter(plane(z.zone(), inside));
    reference.GetPolygone().Ajouter(plane(z.zone(), corner));
    reference.SetPoint(plane(z.zone(), corner));
    T_BlocScriptDecoupe bloc;
    bloc.f_PatchDoigtsOuBlockThicknessOffset = 0.1f;
    bool onReef = true;
    t_vect2 direction{9, 9};
    // With no operations installed, the zone's method still writes its outputs: false and a zero
    // direction.
    z.zone().Script_GetInfosOffsetPatchBloc(reference, bloc, 0, onReef, direction, nullptr);
    EXPECT_FALSE(onReef);
    EXPECT_EQ(direction, (t_vect2{0, 0}));
    // Has to come after the call above and outlive the one below; its destructor then puts the
    // earlier tables back for other tests.
    const test::ScopedLayoutScriptOperations operations;
    z.zone().Script_GetInfosOffsetPatchBloc(reference, bloc, 0, onReef, direction, nullptr);
    EXPECT_TRUE(onReef);
    expect_near(direction, vect2_sub(plane(z.zone(), corner), plane(z.zone(), {0, 1.1f, 0})));
}

} // namespace
} // namespace tv
