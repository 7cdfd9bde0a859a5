/*
 * Checks where a 3D point lands on the flattened panel when it lies in, on or beyond a strip
 * between two seam rows. StripJob takes the x and y of the 3D nodes as their flat positions, so a
 * correctly placed point comes back with its own x and y. Some tests overwrite chosen flat
 * positions before calling Place, and the result then tells which node or triangle was used. The
 * last test covers the helpers that build a frame from a normal and project onto it.
 */
#include "seams/mizaplat.h"

#include "foundation/listes.h"
#include "foundation/vect_math.h"
#include "strip_fixtures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace tv {
namespace {

// A job on a strip whose rows lie flat at the given positions; the point is looked at along +z
// in the frame of the first node.
struct StripJob {
    t_mizaplat job;
    t_liste_vect2 haut;
    t_liste_vect2 bas;
    explicit StripJob(std::unique_ptr<t_3dAdevelopper> p_mesh) : job(std::move(p_mesh)) {
        // Reads the mesh back through the job, because p_mesh is empty once moved. Row 0 fills
        // haut and row 1 fills bas, so index i in either list is column i.
        const t_3dAdevelopper& mesh = job.Getmaillage();
        for (int32_t r = 0; r < 2; ++r)
            for (const t_infoPoint& point : mesh.GetMailles_coutures().GetMaille(r)->Elements()) {
                const t_vect3 node = mesh.GetNoeuds_coutures().Items(point.numero);
                (r == 0 ? haut : bas).Ajouter({node[0], node[1]});
            }
    }
    t_vect2 Place(t_vect3 p_point, bool p_wholeTriangle, bool p_seamToSeamPlus = false) const {
        const t_vect3 origin = job.Getmaillage().GetNoeuds_coutures().Items(0);
        const t_vect3 n{0, 0, 1};
        const t_vect3 u{1, 0, 0};
        const t_vect3 v{0, 1, 0};
        // The projection takes v before u, the placing call u before v; the projected x is the one
        // along u.
        return job.trouve_coord_point_interne(p_point, ProjeterDansRepere(p_point, origin, n, v, u), 0, haut,
                                              bas, origin, n, u, v, 10.0f, p_wholeTriangle, true,
                                              p_seamToSeamPlus);
    }
};

void expect_near2(t_vect2 p_a, t_vect2 p_b, float p_tol = 1e-5f) {
    EXPECT_NEAR(p_a[0], p_b[0], p_tol);
    EXPECT_NEAR(p_a[1], p_b[1], p_tol);
}

TEST(InnerPoint, PointOnANodeTakesItsFlatPositionExactly) {
    StripJob strip(flat_band(8));
    // Column 5 of the first row is at (-5, 1) and column 2 of the second at (-2, 0), the two
    // points asked for below.
    strip.haut.set_element(5, {10, 20});
    strip.bas.set_element(2, {-7, 3});
    EXPECT_EQ(strip.Place({-5, 1, 0}, false), (t_vect2{10, 20}));
    EXPECT_EQ(strip.Place({-2, 0, 0}, true), (t_vect2{-7, 3}));
}

TEST(InnerPoint, InsideAFlatStripEitherLayOffKeepsThePosition) {
    StripJob strip(flat_band(8));
    for (const t_vect3 p : {t_vect3{-2.4f, 0.3f, 0}, t_vect3{-0.2f, 0.9f, 0}, t_vect3{-6.7f, 0.5f, 0}}) {
        expect_near2(strip.Place(p, false), {p[0], p[1]});
        expect_near2(strip.Place(p, true), {p[0], p[1]});
    }
}

TEST(InnerPoint, PointBeyondASeamStaysOutside) {
    StripJob strip(flat_band(8));
    // Beyond the first row near its middle, and beyond the second row past it.
    for (const t_vect3 p : {t_vect3{-3.3f, 1.05f, 0}, t_vect3{-3.3f, -0.05f, 0}, t_vect3{-5.6f, 1.02f, 0}}) {
        SCOPED_TRACE(p[0]);
        expect_near2(strip.Place(p, false), {p[0], p[1]});
    }
}

TEST(InnerPoint, SeamToSeamPlusSkipsTrianglesOffTheSeams) {
    auto mesh = flat_band(3);
    t_liste_Infopoint& first = *mesh->GetMailles_coutures().GetMaille(0);
    t_infoPoint start = first.get_element(0);
    // get_element is read into a copy, so the cleared flag has to be written back, and before the
    // job takes the mesh.
    start.isPtMailleCouture = 0;
    first.set_element(0, start);
    StripJob strip(std::move(mesh));
    // A wrong flat position on the excluded point shows which triangle placed the point.
    strip.haut.set_element(0, {5, 5});
    const t_vect3 p{-0.2f, 0.6f, 0};
    expect_near2(strip.Place(p, false, true), {-0.2f, 0.6f});
    const t_vect2 fromExcluded = strip.Place(p, false, false);
    // The bound is a squared distance, so the point must be off by more than about 0.32.
    EXPECT_GT(vect2_distance_sq(fromExcluded, {-0.2f, 0.6f}), 0.1f);
}

TEST(InnerPoint, StripOfNullTrianglesAnswersTheNearestNode) {
    StripJob strip(strip_mesh(
        4,
        [](int32_t) {
            return t_vect3{1, 1, 0};
        },
        [](int32_t) {
            return t_vect3{1, 1, 0};
        }));
    // All eight nodes share one position and tie as nearest; the distinct flat positions show that
    // column 0 of the first row wins.
    for (int32_t i = 0; i < 4; ++i) {
        strip.haut.set_element(i, {static_cast<float>(i), 0});
        strip.bas.set_element(i, {static_cast<float>(i), 9});
    }
    EXPECT_EQ(strip.Place({3, 3, 0}, false), (t_vect2{0, 0}));
}

TEST(LocalFrames, FrameOfANormalAndProjection) {
    t_vect3 n{};
    t_vect3 u{};
    t_vect3 v{};
    RepereDepuisNormale({0, 0, 2}, n, u, v);
    EXPECT_EQ(n, (t_vect3{0, 0, 1}));
    EXPECT_EQ(v, (t_vect3{0, 1, 0}));
    EXPECT_EQ(u, (t_vect3{1, 0, 0}));
    // A normal along x leaves v and u null, so this frame cannot be projected onto.
    RepereDepuisNormale({3, 0, 0}, n, u, v);
    EXPECT_EQ(v, (t_vect3{0, 0, 0}));
    EXPECT_EQ(u, (t_vect3{0, 0, 0}));
    expect_near2(ProjeterDansRepere({2, 5, 7}, {1, 1, 1}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0}), {1, 4});
}

} // namespace
} // namespace tv
