/*
 * Builds small polylines whose geometry can be worked out by hand and checks how t_polygone_3d
 * relates them to planes, points and other polylines. The tests go from plane crossings to fitted
 * planes and normals, then to corners, distances and projections to 2D. Result records, indices
 * and lists are often reused from one call to the next, so an expectation also shows whether
 * earlier content is replaced, kept or extended. Results that depend on the order of points or on
 * a reference direction are checked with more than one order or direction.
 */
#include "curves/polygone_3d.h"

#include "curves/polygone_2d.h"
#include "foundation/vect_math.h"
#include "polygone_3d_test_shapes.h"
#include "support/float_matchers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace tv {
namespace {

using test::circle3;
using test::NearVec;
using test::poly3;
using test::square3;

constexpr double kPiPlanes = std::numbers::pi;
// Also serves as the null vector that is expected, with tolerance 0, when no mean normal can be
// found.
const t_vect3 kOrigin{0, 0, 0};

// Gives n points counter-clockwise from (a, 0). The loop stops one step short of the full turn, so
// the first point is not computed twice; closing the outline is left to fermer(). Angles stay in
// double and only the coordinates are narrowed to float.
t_polygone_3d ellipse3(int n, float a, float b) {
    t_polygone_3d p;
    for (int i = 0; i < n; ++i) {
        const double t = 2 * kPiPlanes * i / n;
        p.ajouter({float(a * std::cos(t)), float(b * std::sin(t)), 0});
    }
    p.fermer();
    return p;
}

// inverser() works in place, so the order is turned round on a copy and the caller's polyline
// keeps its own.
t_polygone_3d reversed(const t_polygone_3d& p) {
    t_polygone_3d r = p;
    r.inverser();
    return r;
}

TEST(Polygone3dPlanes, CrossingsOfAClosedSquareWithPlanes) {
    const t_polygone_3d sq = square3(1, 1); // (0,0) (1,0) (1,1) (0,1) (0,0)
    t_res_idpoly3d res;
    // Preset to a value the call must overwrite: position is expected to be back at 0 below.
    res.position = 7;
    // The plane x = 0.5 cuts segment 0 at the bottom and segment 2 at the top, while segments 1
    // and 3 run parallel to it. indice holds the number of the segment that is cut, not of a
    // crossing.
    EXPECT_TRUE(sq.IntersectPlanePointNormal({0.5f, 0.5f, 0}, {1, 0, 0}, res, 2));
    EXPECT_EQ(res.nombre, 2);
    EXPECT_TRUE(res.inter_Ok);
    EXPECT_THAT(res.point[0], NearVec(t_vect3{0.5f, 0, 0}, 1e-6));
    EXPECT_EQ(res.indice[0], 0);
    EXPECT_THAT(res.point[1], NearVec(t_vect3{0.5f, 1, 0}, 1e-6));
    EXPECT_EQ(res.indice[1], 2);
    EXPECT_EQ(res.position, 0.0f);

    // Ordered along the first spanning vector.
    EXPECT_TRUE(sq.IntersectPlanePointTwoVectors({0.5f, 0.5f, 0}, {0, -1, 0}, {0, 0, 1}, res, 2));
    // The plane is still x = 0.5, but measured from its point along (0, -1, 0) the top crossing
    // lies at -0.5 and the bottom one at 0.5. The top one therefore comes first, and the segment
    // indices change places with the points.
    EXPECT_THAT(res.point[0], NearVec(t_vect3{0.5f, 1, 0}, 1e-6));
    EXPECT_EQ(res.indice[0], 2);
    EXPECT_EQ(res.indice[1], 0);

    // Touching at a vertex shared by two segments: one crossing.
    EXPECT_FALSE(sq.IntersectPlaneCoefs({1, 0, 0}, res, 1, 1, 0, 0, 2));
    // The plane x + y = 0 meets the square only at (0, 0), the end of segment 3 and the start of
    // segment 0. The crossing is kept under index 0, and a single crossing leaves both the return
    // value and inter_Ok false.
    EXPECT_EQ(res.nombre, 1);
    EXPECT_FALSE(res.inter_Ok);
    EXPECT_THAT(res.point[0], NearVec(kOrigin, 1e-6));
    EXPECT_EQ(res.indice[0], 0);

    // Parallel to every segment.
    EXPECT_FALSE(sq.IntersectPlaneCoefs({1, 0, 0}, res, 0, 0, 1, -5, 2));
    // The record still held a crossing from the call before, so the count has to be reset even
    // when nothing is found.
    EXPECT_EQ(res.nombre, 0);
    // At most the number asked for, and never more than the record holds.
    EXPECT_FALSE(sq.IntersectPlanePointNormal({0.5f, 0.5f, 0}, {1, 0, 0}, res, 1));
    EXPECT_EQ(res.nombre, 1);
    // All three segments cross x = 1 and five crossings are asked for, yet only two may be
    // written.
    const t_polygone_3d zig = poly3({{0, 0, 0}, {2, 0, 0}, {0, 1, 0}, {2, 1, 0}});
    EXPECT_TRUE(zig.IntersectPlanePointNormal({1, 0, 0}, {1, 0, 0}, res, 5));
    EXPECT_EQ(res.nombre, 2);
}

TEST(Polygone3dPlanes, MeanPlaneNormalFollowsTheOrderOfThePoints) {
    const t_polygone_3d sq = square3(2, 2);
    t_vect3 G, U, V, N;
    // A plain average over the nine stored points, closing point included, would give 8/9 for x
    // and y. The expected centre (1, 1) needs the repeated point left out of the weighting.
    sq.GetPlanMoyen(G, U, V, N, true, 0, 0);
    EXPECT_THAT(G, NearVec(t_vect3{1, 1, 0}, 1e-6));
    EXPECT_THAT(N, NearVec(t_vect3{0, 0, 1}, 1e-6));
    // The four corners are equally far from the centre, so the tie goes to the first, (0, 0), and
    // U is (-1, -1) / sqrt(2). V is then N x U = (h, -h, 0), which keeps the frame right-handed.
    const float h = float(std::sqrt(0.5));
    EXPECT_THAT(U, NearVec(t_vect3{-h, -h, 0}, 1e-6)); // towards the first farthest point
    EXPECT_THAT(V, NearVec(t_vect3{h, -h, 0}, 1e-6));

    // The same points in clockwise order: the normal must turn over with them.
    reversed(sq).GetPlanMoyen(G, U, V, N, true, 0, 0);
    EXPECT_THAT(N, NearVec(t_vect3{0, 0, -1}, 1e-6));

    // Mode 1: along the widest extent, turned towards the chosen axis.
    const t_polygone_3d ell = ellipse3(40, 5, 1);
    struct Case {
        int32_t axe;
        t_vect3 U;
    };
    // The widest extent of the ellipse runs along x, which leaves two opposite directions for U.
    // Values 0 and 9 must give +x and value 3 must give -x; V is only required to be
    // perpendicular, so its sign stays open.
    for (Case c : {Case{0, {1, 0, 0}}, Case{3, {-1, 0, 0}}, Case{9, {1, 0, 0}}}) {
        ell.GetPlanMoyen(G, U, V, N, true, 1, c.axe);
        EXPECT_THAT(U, NearVec(c.U, 1e-5)) << c.axe;
        EXPECT_NEAR(vect3_dot(U, V), 0, 1e-6) << c.axe;
    }
    // The longer diagonal, from (4, -3) to (1, 4), is about 7.6 against 5.1 for the other, so the
    // widest extent is oblique. Only what value 4 decides is checked, a U that does not point
    // towards +y, along with its unit length.
    const t_polygone_3d tilted = poly3({{0, 0, 0}, {4, -3, 0}, {5, 1, 0}, {1, 4, 0}, {0, 0, 0}});
    tilted.GetPlanMoyen(G, U, V, N, true, 1, 4);
    EXPECT_LE(U[1], 0.0f);
    EXPECT_NEAR(vect3_length(U), 1, 1e-6);
}

TEST(Polygone3dPlanes, MeanNormalOfPlanarAndNoisyContours) {
    // A circle in a plane tilted by 0.5 rad about x.
    t_polygone_3d tilt = circle3(24, 3, true);
    tilt.rotate(0.5f, {1, 0, 0});
    // Turning (0, 0, 1) by 0.5 rad about x gives (0, -sin 0.5, cos 0.5), about (0, -0.479, 0.878).
    const t_vect3 n{0, -std::sin(0.5f), std::cos(0.5f)};
    const t_vect3 minusN{-n[0], -n[1], -n[2]};
    // Both methods must agree. The vector passed in only picks the side of the plane: its length
    // is not carried over, so (0, 0, -3) still yields the unit normal (0, 0, -1).
    for (bool newMethod : {false, true}) {
        SCOPED_TRACE(newMethod);
        EXPECT_THAT(tilt.GetNormaleMoyenne(newMethod, {0, 0, 1}), NearVec(n, 1e-5));
        EXPECT_THAT(tilt.GetNormaleMoyenne(newMethod, {0, 0, -1}), NearVec(minusN, 1e-5));
        // Many collinear points along the sides of a square.
        EXPECT_THAT(square3(3, 2).GetNormaleMoyenne(newMethod, {0, 0, -3}), NearVec(t_vect3{0, 0, -1}, 1e-5));
    }

    // A wavy outline close to the XY plane.
    t_polygone_3d noisy;
    // The ripple in z is at most 0.05 against radii of 4 and 3. Steps of 7 rad do not divide a
    // full turn, so the heights vary without following the outline.
    for (int i = 0; i < 40; ++i) {
        const double a = 2 * kPiPlanes * i / 40;
        noisy.ajouter({float(4 * std::cos(a)), float(3 * std::sin(a)), float(0.05 * std::sin(7.0 * i))});
    }
    noisy.fermer();
    for (bool newMethod : {false, true}) {
        const t_vect3 m = noisy.GetNormaleMoyenne(newMethod, {0, 0, 1});
        EXPECT_NEAR(vect3_length(m), 1, 1e-5);
        // The exact normal is not known here; 0.999 allows a tilt of about 2.6 degrees from z.
        EXPECT_GT(m[2], 0.999f) << newMethod;
    }

    // Long and thin: no triangle is well shaped, the normal still comes out.
    const t_polygone_3d thin = poly3({{0, 0, 0},
                                      {25, 0, 0},
                                      {50, 0, 0},
                                      {75, 0, 0},
                                      {100, 0, 0},
                                      {100, 1, 0},
                                      {75, 1, 0},
                                      {50, 1, 0},
                                      {25, 1, 0},
                                      {0, 1, 0},
                                      {0, 0, 0}});
    // Three of these points lie on one line or form a sliver 1 high on a base of at least 25, so a
    // method that accepts only well-shaped triangles needs a fallback.
    EXPECT_THAT(thin.GetNormaleMoyenne(true, {0, 0, 1}), NearVec(t_vect3{0, 0, 1}, 1e-5));

    // Too few points for any plane.
    EXPECT_THAT(poly3({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}).GetNormaleMoyenne(true, {0, 0, 1}),
                NearVec(kOrigin, 0));
}

TEST(Polygone3dPlanes, LocalProjectionFrameFollowsTheAxesPassedIn) {
    const t_polygone_3d ell = ellipse3(40, 5, 1);
    t_vect3 u{1, 0, 0}, v{0, 1, 0}, n{9, 9, 9};
    // u and v are read as well as written: they say which axis of the outline each result should
    // follow. n is output only, hence the meaningless 9s.
    ell.FindRepereProjectionLocale(u, v, n);
    EXPECT_THAT(u, NearVec(t_vect3{1, 0, 0}, 1e-5));
    EXPECT_THAT(v, NearVec(t_vect3{0, 1, 0}, 1e-5));
    EXPECT_THAT(n, NearVec(t_vect3{0, 0, 1}, 1e-5));

    // u leans towards y without being exact or of unit length, and must be snapped to the short
    // axis. v then takes the long one, and n = u x v = (0, 1, 0) x (1, 0, 0) = (0, 0, -1).
    u = {0.1f, 1, 0};
    v = {1, 0, 0};
    ell.FindRepereProjectionLocale(u, v, n);
    EXPECT_THAT(u, NearVec(t_vect3{0, 1, 0}, 1e-5));
    EXPECT_THAT(v, NearVec(t_vect3{1, 0, 0}, 1e-5));
    EXPECT_THAT(n, NearVec(t_vect3{0, 0, -1}, 1e-5));

    const t_vect3 u0{0.3f, 0.2f, 0.1f}, v0{1, 2, 3}, n0{4, 5, 6};
    u = u0;
    v = v0;
    n = n0;
    // A triangle has too few points for a frame, so all three vectors must come back untouched,
    // compared with tolerance 0.
    poly3({{0, 0, 0}, {5, 0, 0}, {5, 1, 0}, {0, 0, 0}}).FindRepereProjectionLocale(u, v, n);
    EXPECT_THAT(u, NearVec(u0, 0));
    EXPECT_THAT(v, NearVec(v0, 0));
    EXPECT_THAT(n, NearVec(n0, 0));
}

TEST(Polygone3dPlanes, Corners) {
    // Starts with a stray point: if the search appended instead of replacing, element 1 would be
    // (0, 0, 0) and not (3, 0, 0).
    t_polygone_3d coins = poly3({{9, 9, 9}});
    t_liste_indice indices;
    t_liste_reels angles;

    const t_polygone_3d open = poly3({{0, 0, 0}, {1, 0, 0}, {2, 0.01f, 0}, {3, 0, 0}});
    // The slight bump turns the line by about 0.02 rad at most, far below the threshold of 1 rad.
    // Only the two ends of the open polyline remain, and each gets an entry in angles too.
    open.RechercherCoinsPoly(&coins, &indices, 1.0f, false, false, &angles);
    ASSERT_EQ(indices.GetCount(), 2);
    EXPECT_EQ(indices.get_valeur(0), 0);
    EXPECT_EQ(indices.get_valeur(1), 3);
    EXPECT_THAT(coins.get_element(1), NearVec(t_vect3{3, 0, 0}, 0));
    EXPECT_EQ(angles.GetCount(), 2);

    const t_polygone_3d sq = square3(3, 1);
    sq.RechercherCoinsPoly(&coins, &indices, 0.5f, true, false, &angles);
    ASSERT_EQ(indices.GetCount(), 4);
    for (int32_t k = 0; k < 4; ++k) {
        // Three segments per side put the corners at 0, 3, 6 and 9. The closing point, index 12,
        // is corner 0 again and must not be reported.
        EXPECT_EQ(indices.get_valeur(k), 3 * k);
        EXPECT_NEAR(angles.GET_valeur(k), kPiPlanes / 2, 1e-6);
    }
    EXPECT_EQ(coins.GetCount(), 4);

    // A repeated corner is reported once.
    const t_polygone_3d dup = poly3({{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}});
    // The points and the angles may be left out by passing null. Points 1 and 2 coincide: 1 is
    // kept, 2 is skipped, and the next corner is 3.
    dup.RechercherCoinsPoly(nullptr, &indices, 0.5f, true, true, nullptr);
    ASSERT_EQ(indices.GetCount(), 4);
    EXPECT_EQ(indices.get_valeur(1), 1);
    EXPECT_EQ(indices.get_valeur(2), 3);
}

TEST(Polygone3dDistances, PointToPolyline) {
    const t_polygone_3d seg = poly3({{0, 0, 0}, {10, 0, 0}});
    int32_t idx = -7;
    EXPECT_FLOAT_EQ(seg.calculerDistanceMinPtPoly({0, 1, 0}, false), 1);
    // With the last argument true the squared distance is returned: 2 becomes 4.
    EXPECT_FLOAT_EQ(seg.calculerDistanceMinPtPoly({0, 2, 0}, true), 4);
    EXPECT_FLOAT_EQ(seg.calculerDistanceMinPtPoly({4, 0, 0}, false), 0);

    const t_polygone_3d l = poly3({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
    // A range of 0 to -1 runs to the end of the polyline. The nearest point is (10, 5, 0), on
    // segment 1.
    EXPECT_FLOAT_EQ(l.calculerDistanceMinPtPolyEtRetourneIndiceProche({10, 5, 1}, idx, 0, -1, false), 1);
    EXPECT_EQ(idx, 1);
    // Limited to the first segment.
    EXPECT_FLOAT_EQ(l.calculerDistanceMinPtPolyEtRetourneIndiceProche({10, 5, 1}, idx, 0, 1, true), 26);
    // With segment 1 out of the range the nearest point is (10, 0, 0), and the squared distance is
    // 25 + 1 = 26.
    EXPECT_EQ(idx, 0);
    // Nearest at the first point of the range.
    EXPECT_FLOAT_EQ(l.calculerDistanceMinPtPolyEtRetourneIndiceProche({-3, -4, 0}, idx, 0, -1, false), 5);
    EXPECT_EQ(idx, 0);

    // Without a segment there is nothing to measure: 1e10 is returned as a distance larger than
    // any real one, with index -1.
    EXPECT_FLOAT_EQ(
        t_polygone_3d().calculerDistanceMinPtPolyEtRetourneIndiceProche({1, 1, 1}, idx, 0, -1, false), 1e10f);
    EXPECT_EQ(idx, -1);
}

TEST(Polygone3dDistances, PolylineToPolyline) {
    int32_t i1 = -7, i2 = -7;
    t_vect3 p1, p2;
    const t_polygone_3d a = poly3({{-1, 0, 0}, {1, 0, 0}});
    const t_polygone_3d b = poly3({{0, -1, 0}, {0, 1, 0}});
    EXPECT_NEAR(a.calculerDistanceMinPolyPoly(b, i1, i2, p1, p2), 0, 1e-6);
    EXPECT_EQ(i1, 0);
    EXPECT_EQ(i2, 0);
    EXPECT_THAT(p1, NearVec(kOrigin, 1e-6));
    EXPECT_THAT(p2, NearVec(kOrigin, 1e-6));

    // Skew segments.
    const t_polygone_3d c = poly3({{0, 0, 0}, {10, 0, 0}});
    const t_polygone_3d d = poly3({{5, -5, 2}, {5, 5, 2}});
    // The nearest points lie inside both segments. Comparing only the ends of one with the other
    // would give sqrt(25 + 4), about 5.4, instead of 2.
    EXPECT_NEAR(c.calculerDistanceMinPolyPoly(d, i1, i2, p1, p2), 2, 1e-5);
    EXPECT_THAT(p1, NearVec(t_vect3{5, 0, 0}, 1e-5));
    EXPECT_THAT(p2, NearVec(t_vect3{5, 0, 2}, 1e-5));

    // The nearest approach from a vertex of the other polyline: the point on this one is the
    // foot on its segment, and the indices say which polyline is which.
    const t_polygone_3d l = poly3({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
    const t_polygone_3d far = poly3({{20, 5, 0}, {30, 5, 0}});
    EXPECT_NEAR(l.calculerDistanceMinPolyPoly(far, i1, i2, p1, p2), 10, 1e-5);
    EXPECT_EQ(i1, 1);
    EXPECT_EQ(i2, 0);
    EXPECT_THAT(p1, NearVec(t_vect3{10, 5, 0}, 1e-5));
    EXPECT_THAT(p2, NearVec(t_vect3{20, 5, 0}, 1e-5));
    EXPECT_NEAR(far.calculerDistanceMinPolyPoly(l, i1, i2, p1, p2), 10, 1e-5);
    EXPECT_EQ(i1, 0);
    EXPECT_EQ(i2, 1);

    EXPECT_EQ(t_polygone_3d().calculerDistanceMinPolyPoly(l, i1, i2, p1, p2), 1e10f);
    EXPECT_EQ(i1, -1);
    EXPECT_EQ(i2, -1);
}

TEST(Polygone3dDistances, SignedDistanceRangeToAPlane) {
    t_liste_vect3 pts;
    pts.ajouter({0, 0, 0});
    pts.ajouter({0, 0, 5});
    pts.ajouter({1, 1, -3});
    t_vect3 ptMin{}, ptMax{};
    float mn = 0, mx = 0;
    // The coefficients are not normalised: 2z - 2 has to be divided by 2, which gives -1, 4 and -4
    // for the three points. Without the division the range would be -8 to 8.
    PointsPlaneDistanceRange(pts, ptMin, ptMax, 0, 0, 2, -2, mn, mx); // z = 1
    EXPECT_FLOAT_EQ(mn, -4);
    EXPECT_FLOAT_EQ(mx, 4);
    EXPECT_THAT(ptMin, NearVec(t_vect3{1, 1, -3}, 0));
    EXPECT_THAT(ptMax, NearVec(t_vect3{0, 0, 5}, 0));
    // The range only widens.
    mn = -10;
    mx = 0;
    // mn and mx are read as well as written, so a range can be built up over several calls. The
    // points reach from -4 to 4: -10 stays and 0 rises to 4.
    PointsPlaneDistanceRange(pts, ptMin, ptMax, 0, 0, 1, -1, mn, mx);
    EXPECT_FLOAT_EQ(mn, -10);
    EXPECT_FLOAT_EQ(mx, 4);
}

TEST(Polygone3dProjections, ProjectionsToPlaneFrames) {
    const t_polygone_3d p = poly3({{3, 1, 5}, {1, 4, -2}});
    auto flat = p.ProjetePoly_Ortho_Sur_Plan_Retourne2D({1, 1, 1}, {0, 0, 1}, {2, 0, 0});
    ASSERT_EQ(flat->GetCount(), 2);
    // Relative to the origin (1, 1, 1) the point is (2, 0, 4). The axis (2, 0, 0) is brought to
    // unit length first, otherwise the coordinate would be 4.
    EXPECT_THAT(flat->get_element(0), NearVec(t_vect2{2, 0}, 1e-6));
    EXPECT_THAT(flat->get_element(1), NearVec(t_vect2{0, 3}, 1e-6));
    // The second axis is normal x first axis.
    flat = poly3({{3, 7, 5}}).ProjetePoly_Ortho_Sur_Plan_Retourne2D(kOrigin, {0, 1, 0}, {1, 0, 0});
    // (0, 1, 0) x (1, 0, 0) = (0, 0, -1), so a z of 5 becomes -5.
    EXPECT_THAT(flat->get_element(0), NearVec(t_vect2{3, -5}, 1e-6));

    // Axes used as given.
    auto framed = ProjectPoly3dOnPlaneFrame(p, kOrigin, {2, 0, 0}, {0, 1, 0}, {0, 0, 1});
    ASSERT_EQ(framed->GetCount(), 2);
    // The axis (2, 0, 0) is not normalised here, so x = 3 becomes 3 * 2 = 6.
    EXPECT_THAT(framed->get_element(0), NearVec(t_vect2{6, 1}, 1e-6));
    EXPECT_THAT(framed->get_element(1), NearVec(t_vect2{2, 4}, 1e-6));
    t_liste_vect2 list;
    list.Ajouter({9, 9});
    // Points are appended after the (9, 9) already in the list. Relative to (0, 0, 1) the first is
    // (3, 1, 4), and its components along y and z give (1, 4).
    ProjectPoints3dOnPlaneFrame({0, 0, 1}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}, p, list);
    ASSERT_EQ(list.GetCount(), 3);
    EXPECT_THAT(list.get_element(1), NearVec(t_vect2{1, 4}, 1e-6));
    EXPECT_THAT(list.get_element(2), NearVec(t_vect2{4, -3}, 1e-6));
}

} // namespace
} // namespace tv
