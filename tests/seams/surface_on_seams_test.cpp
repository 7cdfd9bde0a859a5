/*
 * Lays a known straight line into a seam whose own computation is switched off, then checks the
 * overlap edge built from it on a flat grid. The count and first point are compared for two
 * opposite flag settings, and input too poor to give an edge must yield no points.
 */
#include "seam_fixtures.h"

#include "surface/mesh_lines.h"

#include "support/float_matchers.h"

#include "foundation/vect_math.h"
#include "seams/couture.h"
#include "seams/surface_on_seams.h"
#include "surface/surface_tarv.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace tv {
namespace {

using test::flat_grid;
using test::Line;
using test::NearVec;
using test::on_flat;

// A seam laid by the test: its polyline and triangles stay as set.
class LaidSeam : public test::SeamProbe {
public:
    using SeamProbe::SeamProbe;
    // Left empty so that a recalculation cannot replace the polyline set by Lay.
    void calculer_polygone3d() override {}
    void Lay(const Line& p_line, float p_recouvrement) {
        f_polygone3d = std::make_unique<t_polygone_3d>(p_line.points);
        f_refTrianglesSurface = p_line.triangles;
        f_polygone3d_Ok = true;
        Setrecouvrement(p_recouvrement);
    }
};

TEST(SurfaceOverlapEdge, ASeamGivesTheEdgeOfItsOverlapBesideItsPolyline) {
    auto s = flat_grid();
    test::TestZone zone;
    LaidSeam seam(&zone, test::ends({0, 0}, 1, {1, 0}, 4), 0.01f, t_type_courbe::parabolik,
                  kDispoContraintesDefaut, false, false, false, 60);
    Line line;
    for (int32_t i = 0; i <= 4; ++i)
        line.Add(on_flat(*s, 0.3f + 0.3f * float(i), 1.2f));
    seam.Lay(line, 0.2f);
    // Taken from the triangle's normal, so the expected side holds whichever way the grid faces.
    const t_vect3 side = vect3_unit(vect3_cross({1, 0, 0}, line.triangles[0]->normal));
    auto edge = PoserRecouvrementCouture(*s, seam, true, true);
    ASSERT_EQ(edge->GetCount(), 5);
    // The edge lies half the overlap away: 0.2 / 2 = 0.1.
    EXPECT_THAT(edge->premier(), NearVec(vect3_add_scaled(line.points.premier(), side, 0.1f), 1e-6));
    // With both flags false the edge starts from the line's last point, x = 1.5, on the opposite
    // side.
    edge = PoserRecouvrementCouture(*s, seam, false, false);
    ASSERT_EQ(edge->GetCount(), 5);
    EXPECT_THAT(edge->premier(), NearVec(vect3_add_scaled(line.points.dernier(), side, -0.1f), 1e-6));

    // Without triangles, as a seam not yet placed on the surface, and with one point.
    seam.Lay(Line{line.points, {}}, 0.2f);
    EXPECT_EQ(PoserRecouvrementCouture(*s, seam, true, true)->GetCount(), 0);
    Line one;
    one.Add(on_flat(*s, 0.5f, 0.5f));
    // One point has no direction to offset from, even with its triangle.
    seam.Lay(one, 0.2f);
    EXPECT_EQ(PoserRecouvrementCouture(*s, seam, true, true)->GetCount(), 0);
}

} // namespace
} // namespace tv
