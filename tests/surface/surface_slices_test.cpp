/*
 * Checks slicing, walking and offsetting of lines on triangle meshes against shapes whose answer
 * can be computed by hand: a flat grid, a cylinder and a cambered sail. Most tests take a point
 * with its triangle from on_flat or on_cylinder, hand the pair to the surface and compare the
 * result with a straight line, an arc or the mesh border. The triangle must belong to the surface
 * asked, since the search starts there. distance_to_triangle and expect_slice hold the checks that
 * several tests share.
 */
#include "mesh_lines.h"
#include "sail_surface_fixtures.h"

#include "support/analytic_patches.h"
#include "support/float_matchers.h"
#include "support/svg_debug.h"

#include "foundation/intersections.h"
#include "foundation/vect_math.h"
#include "surface/surface_slices.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace tv {
namespace {

using test::flat_grid;
using test::Line;
using test::NearVec;
using test::on_flat;
using test::place;
using test::Placed;
using test::v3;

constexpr double kPiSurfaceSlices = std::numbers::pi;
const t_vect3 kUpSurfaceSlices{0, 0, 1};

// The cylinder of radius 2 about the y axis from 50 to 130 degrees (facing +z), y from 0 to 2:
// 4 x 4 patches whose cells span 4 degrees and 0.125 along y.
constexpr double kRadius = 2.0;
constexpr double kCellAngle = 4.0 * kPiSurfaceSlices / 180.0;
std::unique_ptr<test::ShapeSurface> cylinder() {
    // Column 0 covers 50 to 70 degrees and column 3 covers 110 to 130. Six points along the angle
    // make 5 cells of 20 / 5 = 4 degrees; five along y make 4 cells of 0.5 / 4 = 0.125.
    return test::patch_grid(4, 4, 5, 6, [](int32_t id, int32_t row, int32_t col) {
        const double a0 = (50.0 + 20.0 * col) * kPiSurfaceSlices / 180.0;
        return test::cylinder_band(id, kRadius, 0.5 * row, 0.5 * (row + 1), a0,
                                   a0 + 20.0 * kPiSurfaceSlices / 180.0);
    });
}
// How far a point of the mesh may lie inside the circle: the sagitta of one cell.
const double kCylinderChordError = kRadius * (1.0 - std::cos(kCellAngle / 2.0));

Placed on_cylinder(t_surface_tarv& s, double p_degrees, float y) {
    const double a = p_degrees * kPiSurfaceSlices / 180.0;
    return place(s, {0, y, 0}, v3(std::cos(a), 0, std::sin(a)));
}

// The distance from P to the triangle.
double distance_to_triangle(t_vect3 P, const t_triangleSurface& T) {
    const t_vect3 A = *T.vertex[0];
    const t_vect3 B = *T.vertex[1];
    const t_vect3 C = *T.vertex[2];
    // h is the signed height of P above the triangle's plane, which needs a normal of unit length.
    // Taking h times the normal off P gives its foot Q in that plane.
    const double h = vect3_dot(point3d_sub(P, A), T.normal);
    const t_vect3 Q = vect3_add_scaled(P, T.normal, float(-h));
    // Q is inside when it lies on the inner side of the three edges, which needs vertices that
    // turn counterclockwise about the normal. The small negative limit lets a foot on an edge or
    // vertex count as inside despite rounding.
    const bool inside = vect3_dot(vect3_cross(point3d_sub(B, A), point3d_sub(Q, A)), T.normal) >= -1e-7f &&
                        vect3_dot(vect3_cross(point3d_sub(C, B), point3d_sub(Q, B)), T.normal) >= -1e-7f &&
                        vect3_dot(vect3_cross(point3d_sub(A, C), point3d_sub(Q, C)), T.normal) >= -1e-7f;
    if (inside)
        return std::fabs(h);
    return std::sqrt(std::min({vect3_distance_sq_to_segment(P, A, B), vect3_distance_sq_to_segment(P, B, C),
                               vect3_distance_sq_to_segment(P, C, A)}));
}

// What every slice keeps: one triangle per point, the given ends first and last, and every inner
// point on its triangle and in the cutting plane.
void expect_slice(const t_polygone_3d& p_slice, const std::vector<ptr_triangleSurface>& p_triangles,
                  const Placed& a, const Placed& b, t_vect3 p_v) {
    // A failing ASSERT leaves this helper alone and the calling test goes on. The counts are
    // compared first because the loop below reads p_triangles with indexes taken from the slice.
    ASSERT_EQ(std::ssize(p_triangles), p_slice.GetCount());
    ASSERT_GE(p_slice.GetCount(), 2);
    EXPECT_THAT(p_slice.premier(), NearVec(a.P, vect3_distance(a.P, b.P) / 1e5));
    EXPECT_THAT(p_slice.dernier(), NearVec(b.P, 0));
    // The cutting plane holds the chord and p_v, so its normal is their cross product. The ends
    // must differ and the chord must not run along p_v, or the product is zero and has no
    // direction.
    const t_vect3 n = vect3_unit(vect3_cross(point3d_sub(b.P, a.P), p_v));
    for (int32_t i = 1; i + 1 < p_slice.GetCount(); ++i) {
        const t_vect3 P = p_slice.Items(i);
        EXPECT_NEAR(vect3_dot(point3d_sub(P, a.P), n), 0, 1e-5) << "point " << i;
        ASSERT_NE(p_triangles[size_t(i)], nullptr) << "point " << i;
        EXPECT_LT(distance_to_triangle(P, *p_triangles[size_t(i)]), 1e-5) << "point " << i;
    }
}

// Plots x against y, or with p_side x against z. A slice at constant y on the cylinder is a flat
// line in the first view and an arc in the second.
void draw(test::SvgOnFailure& svg, const t_polygone_3d& p_slice, bool p_side = false) {
    std::vector<t_vect2> points;
    for (const t_vect3& P : p_slice.Elements())
        points.push_back(p_side ? t_vect2{P[0], P[2]} : t_vect2{P[0], P[1]});
    svg.Add("slice", points);
}

// ---------------------------------------------------------------------------------------------
// getSlice
// ---------------------------------------------------------------------------------------------

TEST(SurfaceSlice, OnAFlatGridTheSliceIsTheSegmentWhateverVerticesAndEdgesItMeets) {
    auto s = flat_grid();
    struct Case {
        const char* name;
        t_vect2 a, b;
    };
    const Case cases[] = {
        {"across patches", {0.1f, 0.3f}, {1.9f, 1.4f}},
        {"backwards", {1.9f, 1.4f}, {0.1f, 0.3f}},
        {"through vertices", {0.1f, 0.1f}, {1.9f, 1.9f}},
        {"along the diagonals", {0.1f, 1.9f}, {1.9f, 0.1f}},
        {"along a grid line", {0.1f, 0.5f}, {1.9f, 0.5f}},
        {"from a vertex to a vertex", {0.25f, 0.25f}, {1.75f, 1.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::SvgOnFailure svg(c.name);
        const Placed a = on_flat(*s, c.a[0], c.a[1]);
        const Placed b = on_flat(*s, c.b[0], c.b[1]);
        std::vector<ptr_triangleSurface> triangles;
        const auto slice = s->getSlice(a.P, b.P, kUpSurfaceSlices, a.T, b.T, triangles, false, 0.001f);
        draw(svg, *slice);
        expect_slice(*slice, triangles, a, b, kUpSurfaceSlices);
        // It got there through the mesh, a cell at a time, and its end entry holds the end (the
        // end triangle, or the one beside it when the end lies on their edge).
        ASSERT_NE(triangles.back(), nullptr);
        EXPECT_LT(distance_to_triangle(b.P, *triangles.back()), 1e-6);
        const t_vect3 chord = vect3_unit(point3d_sub(b.P, a.P));
        for (int32_t i = 1; i < slice->GetCount(); ++i) {
            const t_vect3 P = slice->Items(i);
            EXPECT_LT(vect3_distance_to_line(P, a.P, b.P), 1e-6) << i;
            // The advance along the chord must be positive, which rules out repeated points and
            // steps back. Its limit is the diagonal of a 0.25 cell, about 0.354, so a slice that
            // jumps over several cells fails.
            const float step = vect3_dot(point3d_sub(P, slice->Items(i - 1)), chord);
            EXPECT_GT(step, 0.0f) << i;
            EXPECT_LE(step, 0.25f * std::sqrt(2.0f) + 1e-5f) << i;
        }
    }
}

TEST(SurfaceSlice, EndsInOneTriangleOrWithoutAStartTriangleGiveTheTwoPoints) {
    auto s = flat_grid();
    const Placed a = on_flat(*s, 0.26f, 0.26f);
    const Placed b = on_flat(*s, 0.28f, 0.27f);
    ASSERT_EQ(a.T, b.T);
    // Three stale entries go in so that the comparison below proves the list is replaced: two
    // entries must come out, not five.
    std::vector<ptr_triangleSurface> triangles{nullptr, nullptr, nullptr};
    auto slice = s->getSlice(a.P, b.P, kUpSurfaceSlices, a.T, b.T, triangles, false, 0.001f);
    ASSERT_EQ(slice->GetCount(), 2);
    EXPECT_EQ(triangles, (std::vector<ptr_triangleSurface>{a.T, a.T}));

    // A start triangle that is nil, or not the surface's (here another mesh's), walks nothing.
    auto other = flat_grid();
    const Placed far = on_flat(*s, 1.8f, 1.7f);
    // The foreign triangle covers the same spot on an identical grid, so coordinates can't tell it
    // apart; it must be refused for belonging to the other surface. far.T is passed too, yet the
    // end's entry must stay nil.
    for (ptr_triangleSurface start : {ptr_triangleSurface(nullptr), on_flat(*other, 0.26f, 0.26f).T}) {
        slice = s->getSlice(a.P, far.P, kUpSurfaceSlices, start, far.T, triangles, true, 0.001f);
        ASSERT_EQ(slice->GetCount(), 2);
        EXPECT_THAT(slice->Items(0), NearVec(a.P, 0));
        EXPECT_THAT(slice->Items(1), NearVec(far.P, 0));
        EXPECT_EQ(triangles, (std::vector<ptr_triangleSurface>{nullptr, nullptr}));
    }
    // The short form keeps no triangles and gives the same points.
    const auto shortForm = s->getSlice(a.P, far.P, kUpSurfaceSlices, a.T, far.T, 0.001f);
    const auto longForm = s->getSlice(a.P, far.P, kUpSurfaceSlices, a.T, far.T, triangles, false, 0.001f);
    EXPECT_EQ(shortForm->Elements(), longForm->Elements());
}

TEST(SurfaceSlice, AWalkThatRunsOffTheMeshJoinsTheEndDirectly) {
    auto s = flat_grid();
    const Placed a = on_flat(*s, 0.3f, 1.1f);
    // The mesh ends at x = 2, so the walk from x = 0.3 along y = 1.1 stops 0.6 short of this
    // point.
    const t_vect3 beyond{2.6f, 1.1f, 0};
    for (const bool outOfMould : {false, true}) {
        std::vector<ptr_triangleSurface> triangles;
        const auto slice =
            s->getSlice(a.P, beyond, kUpSurfaceSlices, a.T, nullptr, triangles, outOfMould, 0.001f);
        ASSERT_GE(slice->GetCount(), 3);
        EXPECT_THAT(slice->Items(slice->GetCount() - 2), NearVec(t_vect3{2, 1.1f, 0}, 1e-6));
        EXPECT_THAT(slice->dernier(), NearVec(beyond, 0));
        ASSERT_EQ(std::ssize(triangles), slice->GetCount());
        // The end's entry: nil, or the last triangle walked when the ends may lie off the mould.
        EXPECT_EQ(triangles.back(), outOfMould ? triangles[triangles.size() - 2] : nullptr);
        EXPECT_NE(triangles[triangles.size() - 2], nullptr);
    }
}

TEST(SurfaceSlice, AtConstantHeightOnACylinderTheSliceFollowsTheCircle) {
    auto s = cylinder();
    for (const float y : {0.7f, 1.0f}) { // across cells, and along the patch border
        SCOPED_TRACE(y);
        test::SvgOnFailure svg("y " + std::to_string(y));
        const Placed a = on_cylinder(*s, 55, y);
        const Placed b = on_cylinder(*s, 125, y);
        std::vector<ptr_triangleSurface> triangles;
        const auto slice = s->getSlice(a.P, b.P, kUpSurfaceSlices, a.T, b.T, triangles, false, 0.001f);
        draw(svg, *slice, true);
        expect_slice(*slice, triangles, a, b, kUpSurfaceSlices);
        ASSERT_NE(triangles.back(), nullptr);
        EXPECT_LT(distance_to_triangle(b.P, *triangles.back()), 1e-6);
        // The integer division gives 17, so at least 18 points are needed. The path crosses the 17
        // cell lines from 58 to 122 degrees, which with the two ends already makes 19.
        EXPECT_GT(slice->GetCount(), 70 / 4);
        for (const t_vect3& P : slice->Elements()) {
            const double r = std::hypot(P[0], P[2]);
            EXPECT_LE(r, kRadius + 1e-5);
            // Vertices lie on the circle and the flat cells inside it. In the middle of a 4 degree
            // cell the gap is 2 * (1 - cos 2 degrees), about 0.0012.
            EXPECT_GE(r, kRadius - kCylinderChordError - 1e-5);
            EXPECT_NEAR(P[1], y, 1e-5);
        }
        const double arc = kRadius * 70.0 * kPiSurfaceSlices / 180.0;
        EXPECT_NEAR(slice->longueur_dev(), arc, 0.005 * arc);
    }
}

// ---------------------------------------------------------------------------------------------
// End cleaning
// ---------------------------------------------------------------------------------------------

TEST(SurfaceSlice, EndCleaningRemovesRepeatsAndTurnsBackNextToTheEnds) {
    const t_vect3 A{0, 0, 0};
    const t_vect3 S{1, 0, 0};
    // The slice goes on from S back toward A, turning by a half turn less eps.
    auto back_from_S = [&](double eps) {
        // With eps at 0 the point would be (0.5, 0, 0), exactly on the way back to A. A positive
        // eps lifts it off that line by that angle.
        return vect3_add_scaled(S, v3(-std::cos(eps), std::sin(eps), 0), 0.5f);
    };
    const t_vect3 under = back_from_S(0.0009); // within the cleaning angle of a half turn
    const t_vect3 over = back_from_S(0.0011);
    const t_vect3 up{0.5f, 1, 0};
    const t_vect3 far{0.5f, 2, 0};
    struct Case {
        const char* name;
        std::vector<t_vect3> points;
        std::vector<int32_t> kept;
    };
    // kept lists the indexes that survive. First and last stay in these cases, so {A, S, up, up}
    // loses index 2 and keeps 3. One removal can call for another: in {A, S, A, up, far} dropping
    // S leaves A next to A, so index 2 goes as well.
    const std::vector<Case> cases = {
        {"repeat at the start", {A, A, S, up}, {0, 2, 3}},
        {"repeat at the end", {A, S, up, up}, {0, 1, 3}},
        {"turn back at the start", {A, S, under, up}, {0, 2, 3}},
        {"turn back at the end", {up, under, S, A}, {0, 1, 3}},
        {"turn back just over the angle", {A, S, over, up}, {0, 1, 2, 3}},
        {"turn back onto the start", {A, S, A, up, far}, {0, 3, 4}},
        {"turn back onto the end", {far, up, A, S, A}, {0, 1, 4}},
        {"three points", {A, S, under}, {0, 2}},
        {"straight on", {A, S, {2, 0, 0}, {3, 0, 0}}, {0, 1, 2, 3}},
    };
    // The addresses of these empty triangles serve as labels. Equal points can't be told apart by
    // position, so the label shows which one was removed and that both lists lost the same entry.
    // The longest case has five points.
    std::array<t_triangleSurface, 5> markers{};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        t_polygone_3d slice;
        std::vector<ptr_triangleSurface> triangles;
        for (size_t i = 0; i < c.points.size(); ++i) {
            slice.ajouter(c.points[i]);
            triangles.push_back(&markers[i]);
        }
        clean_slice_ends(slice, triangles, 0.001f);
        ASSERT_EQ(slice.GetCount(), std::ssize(c.kept));
        for (size_t k = 0; k < c.kept.size(); ++k) {
            EXPECT_THAT(slice.Items(int32_t(k)), NearVec(c.points[size_t(c.kept[k])], 0)) << k;
            EXPECT_EQ(triangles[k], &markers[size_t(c.kept[k])]) << k;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// getSlices
// ---------------------------------------------------------------------------------------------

TEST(SurfaceSlices, HorizontalSectionsOfACamberedSail) {
    test::SailWithSurface sail;
    test::SkeletonSpec spec;
    spec.sections = {{0.25f, 0.25f, 0.1f}, {0.5f, 0.5f, 0.1f}, {0.75f, 0.75f, 0.1f}};
    sail.Prendre(test::skeleton_from(spec, &sail));
    t_surface_coons& s = sail.surface();
    t_liste_reels distribution;
    for (int32_t i = 0; i <= 10; ++i)
        distribution.Ajouter(float(i) / 10.0f);
    const t_vect3 up{0, 1, 0};
    const t_polygone_3d& outline = *s.GetContour3D();

    // One plane cuts at the first point only.
    auto one = s.getSlices({0, 3, 0}, {0, 9, 0}, up, distribution, 1);
    ASSERT_EQ(one->GetCount(), 1);
    ASSERT_EQ(one->get_element(0)->GetCount(), 11);
    for (const t_vect3& P : one->get_element(0)->Elements())
        EXPECT_NEAR(P[1], 3, 1e-4);

    // Planes from y = 1 to y = 15, four apart: the last misses the sail.
    auto slices = s.getSlices({0, 1, 0}, {0, 13, 0}, up, distribution, 4);
    // The first three sections are expected at y = 1 + 4 * k, so 1, 5 and 9: the 12 between the
    // given points is shared by three gaps. A plane that meets nothing keeps its place as an empty
    // polyline, so indexes still match planes.
    ASSERT_EQ(slices->GetCount(), 4);
    EXPECT_EQ(slices->get_element(3)->GetCount(), 0);
    for (int32_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const t_polygone_3d& section = *slices->get_element(k);
        ASSERT_EQ(section.GetCount(), 11);
        for (const t_vect3& P : section.Elements())
            EXPECT_NEAR(P[1], 1 + 4 * k, 1e-4);
        // From the tack side to the clew side, ending on the outline.
        EXPECT_GT(section.premier()[0], section.dernier()[0]);
        EXPECT_LT(outline.calculerDistanceMinPtPoly(section.premier(), false), 1e-4);
        EXPECT_LT(outline.calculerDistanceMinPtPoly(section.dernier(), false), 1e-4);
        // The camber: the middle of the section stands off the chord.
        EXPECT_GT(std::fabs(section.Items(5)[2]), 0.05f);
    }

    EXPECT_EQ(s.getSlices({0, 1, 0}, {0, 9, 0}, up, distribution, 0)->GetCount(), 0);
}

TEST(SurfaceSlices, WithoutTackAndClewEveryPlaneGivesAnEmptySection) {
    auto s = flat_grid();
    t_liste_reels distribution;
    distribution.Ajouter(0);
    distribution.Ajouter(1);
    auto slices = s->getSlices({0, 0.5f, 0}, {0, 1.5f, 0}, {0, 1, 0}, distribution, 3);
    // The list keeps one entry per plane even when no section can be made, so it can be indexed by
    // plane number.
    ASSERT_EQ(slices->GetCount(), 3);
    for (int32_t k = 0; k < 3; ++k)
        EXPECT_EQ(slices->get_element(k)->GetCount(), 0);
}

// ---------------------------------------------------------------------------------------------
// marcherSurSurface
// ---------------------------------------------------------------------------------------------

TEST(SurfaceWalk, OnAFlatGridTheWalkEndsAtTheStartPlusTheLength) {
    auto s = flat_grid();
    struct Case {
        const char* name;
        t_vect2 start, direction;
        float length;
        t_vect3 expected; // the end; the start plus the length along the direction when not given
        bool onBorder;
    };
    // expected is read just for the two cases that reach the border; for the others it is
    // computed. Running off the border counts as success: from (1.5, 1) along x the walk stops at
    // (2, 1), after 0.5 of the 2.0 asked for.
    const Case cases[] = {
        {"across cells and patches", {0.3f, 0.4f}, {1, 0.37f}, 1.1f, {}, false},
        {"through vertices", {0.1f, 0.1f}, {1, 1}, 2.0f, {}, false},
        {"along the diagonals", {0.1f, 1.9f}, {1, -1}, 2.2f, {}, false},
        {"along a grid line", {0.1f, 0.5f}, {1, 0}, 1.7f, {}, false},
        {"short, inside the start triangle", {0.3f, 0.3f}, {0, 1}, 0.01f, {}, false},
        {"off the border", {1.5f, 1.0f}, {1, 0}, 2.0f, {2, 1, 0}, true},
        {"off the border through a corner", {1.5f, 1.5f}, {1, 1}, 3.0f, {2, 2, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Placed a = on_flat(*s, c.start[0], c.start[1]);
        // A unit direction makes the length a true distance: (1, 1) over 2.0 from (0.1, 0.1) moves
        // about 1.414 in x and in y, ending near (1.514, 1.514).
        const t_vect3 u = vect3_unit({c.direction[0], c.direction[1], 0});
        t_vect3 end{};
        ptr_triangleSurface triangle = nullptr;
        ASSERT_TRUE(s->marcherSurSurface(a.T, a.P, u, kUpSurfaceSlices, c.length, end, triangle));
        const t_vect3 expected = c.onBorder ? c.expected : vect3_add_scaled(a.P, u, c.length);
        EXPECT_THAT(end, NearVec(expected, 1e-6));
        ASSERT_NE(triangle, nullptr);
        EXPECT_LT(distance_to_triangle(end, *triangle), 1e-6);
    }
}

TEST(SurfaceWalk, AWalkThatCannotStartFailsAtOnce) {
    auto s = flat_grid();
    const Placed a = on_flat(*s, 0.3f, 0.4f);
    t_vect3 end{};
    // Set to a real triangle beforehand, so that the check for nil below proves the failing call
    // wrote it.
    ptr_triangleSurface triangle = a.T;
    // Along the normal the walking plane holds no direction on the mesh.
    EXPECT_FALSE(s->marcherSurSurface(a.T, a.P, kUpSurfaceSlices, kUpSurfaceSlices, 1.0f, end, triangle));
    // A failed walk leaves (-1, -1, -1) as the end. That is also an ordinary position, so the
    // returned false is what tells failure.
    EXPECT_THAT(end, NearVec(t_vect3{-1, -1, -1}, 0));
    EXPECT_EQ(triangle, nullptr);
    EXPECT_FALSE(s->marcherSurSurface(nullptr, a.P, {1, 0, 0}, kUpSurfaceSlices, 1.0f, end, triangle));
    auto other = flat_grid();
    EXPECT_FALSE(s->marcherSurSurface(on_flat(*other, 0.3f, 0.4f).T, a.P, {1, 0, 0}, kUpSurfaceSlices, 1.0f,
                                      end, triangle));
}

TEST(SurfaceWalk, AStartJustBesideItsTriangleIsMovedIntoIt) {
    auto s = flat_grid();
    // The triangle of (0.3, 0.4) spans y from 0.25 up: the walking plane y = 0.2 misses it, and
    // the walk starts from its lower edge instead.
    const Placed a = on_flat(*s, 0.3f, 0.4f);
    t_vect3 end{};
    ptr_triangleSurface triangle = nullptr;
    ASSERT_TRUE(s->marcherSurSurface(a.T, {0.3f, 0.2f, 0}, {1, 0, 0}, kUpSurfaceSlices, 0.5f, end, triangle));
    // Progress along x still counts from 0.3, so 0.3 + 0.5 = 0.8, while y is the 0.25 of the
    // triangle's edge and not the 0.2 passed in.
    EXPECT_THAT(end, NearVec(t_vect3{0.8f, 0.25f, 0}, 1e-3));
    ASSERT_NE(triangle, nullptr);
    EXPECT_LT(distance_to_triangle(end, *triangle), 1e-6);
}

TEST(SurfaceWalk, ALongWalkOnAFineMeshRunsOutOfSteps) {
    // 1000 steps at most: a walk of 3000 cells of 0.001 does not get there.
    auto s = test::patch_grid(
        1, 1, 2, 3001, [](int32_t id, int32_t, int32_t) { return test::plane_patch(id, 0, 0, 3, 0.1); });
    // The start is the middle of the first 0.001 cell. Since 0.0005 + 2.9 stays short of the far
    // border at x = 3, the border can't end the long walk before the step limit does.
    const Placed a = on_flat(*s, 0.0005f, 0.05f);
    t_vect3 end{};
    ptr_triangleSurface triangle = nullptr;
    EXPECT_FALSE(s->marcherSurSurface(a.T, a.P, {1, 0, 0}, kUpSurfaceSlices, 2.9f, end, triangle));
    // This crosses about 200 cells. Even at two triangles a cell that is some 400 steps, under the
    // limit, so the same mesh and start succeed.
    EXPECT_TRUE(s->marcherSurSurface(a.T, a.P, {1, 0, 0}, kUpSurfaceSlices, 0.2f, end, triangle));
}

// ---------------------------------------------------------------------------------------------
// Overlap edge
// ---------------------------------------------------------------------------------------------

TEST(SurfaceOverlapEdge, OnAFlatGridTheEdgeIsTheParallelLineAtHalfTheOverlap) {
    auto s = flat_grid();
    Line line;
    for (int32_t i = 0; i <= 8; ++i)
        line.Add(on_flat(*s, 0.2f + 0.2f * float(i), 0.9f));
    line.Add(on_flat(*s, 1.8f, 0.9f)); // a repeat, left out
    // The side of tangent x normal, with the mesh's own normal.
    const t_vect3 side = vect3_unit(vect3_cross({1, 0, 0}, line.triangles[0]->normal));
    for (const bool sens : {true, false})
        for (const bool order : {true, false}) {
            SCOPED_TRACE(testing::Message() << sens << order);
            const auto edge = s->OverlapEdge(line.points, line.triangles, 0.2f, sens, order);
            ASSERT_EQ(edge->GetCount(), 9);
            for (int32_t i = 0; i < 9; ++i) {
                // sens picks the side of the line and order the direction of the result: with
                // order false, point 0 of the edge belongs to point 8 of the line.
                const int32_t k = order ? i : 8 - i;
                const t_vect3 expected = vect3_add_scaled(line.points.Items(k), side, sens ? 0.1f : -0.1f);
                EXPECT_THAT(edge->Items(i), NearVec(expected, 1e-6)) << i;
            }
        }
}

TEST(SurfaceOverlapEdge, OnACylinderTheEdgeLiesAtHalfTheOverlapAlongTheSurface) {
    auto s = cylinder();
    Line line;
    for (int32_t i = 0; i <= 8; ++i)
        line.Add(on_cylinder(*s, 83, 0.2f + 0.2f * float(i)));
    const auto edge = s->OverlapEdge(line.points, line.triangles, 0.2f, true, true);
    ASSERT_EQ(edge->GetCount(), 9);
    for (int32_t i = 0; i < 9; ++i) {
        const t_vect3 P = line.points.Items(i);
        const t_vect3 Q = edge->Items(i);
        EXPECT_NEAR(Q[1], P[1], 1e-5);
        // On a radius of 2 an arc of 0.1 is 0.05 radians, about 2.9 degrees, so the edge lies near
        // 80.1 or 85.9 degrees. The absolute value accepts both, since the side depends on the
        // mesh normal.
        const double arc = kRadius * std::fabs(std::atan2(Q[2], Q[0]) - std::atan2(P[2], P[0]));
        EXPECT_NEAR(arc, 0.1, 0.001) << i;
    }
}

TEST(SurfaceOverlapEdge, NearTheBorderThePointsEndOnIt) {
    auto s = flat_grid();
    Line line;
    for (int32_t i = 0; i <= 4; ++i)
        line.Add(on_flat(*s, 1.95f, 0.3f + 0.3f * float(i)));
    const t_vect3 normal = line.triangles[0]->normal;
    // Which value of sens leads to the border depends on the mesh normal. With the normal at +z
    // the product points to +x, toward the border at x = 2, and sens must be true.
    const bool towardsBorder = vect3_cross({0, 1, 0}, normal)[0] > 0;
    const auto edge = s->OverlapEdge(line.points, line.triangles, 0.2f, towardsBorder, true);
    // Half the overlap from x = 1.95 would reach 2.05, past the border. Such points are kept and
    // stop at x = 2; they are not dropped.
    ASSERT_EQ(edge->GetCount(), 5);
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_THAT(edge->Items(i), NearVec(t_vect3{2, line.points.Items(i)[1], 0}, 1e-6)) << i;
}

TEST(SurfaceOverlapEdge, ShortLinesAndMissingTrianglesGiveNothingForThem) {
    auto s = flat_grid();
    Line line;
    line.Add(on_flat(*s, 0.5f, 0.5f));
    line.Add(on_flat(*s, 0.5f, 0.5f));
    // Two equal points count as one, which gives the line no direction and so no side to offset
    // to.
    EXPECT_EQ(s->OverlapEdge(line.points, line.triangles, 0.2f, true, true)->GetCount(), 0);
    line.Add(on_flat(*s, 0.9f, 0.5f));
    line.Add(on_flat(*s, 1.3f, 0.5f));
    EXPECT_EQ(s->OverlapEdge(line.points, {}, 0.2f, true, true)->GetCount(), 0);
    // A nil triangle and a list one short: those points are left out.
    std::vector<ptr_triangleSurface> triangles = line.triangles;
    triangles[0] = nullptr;
    triangles.pop_back();
    const auto edge = s->OverlapEdge(line.points, triangles, 0.2f, true, true);
    // Of the points at 0.5, 0.5, 0.9 and 1.3, the first has a nil triangle, the second is a repeat
    // and the last has no entry in the shortened list. That leaves 0.9, whose x is unchanged
    // because the offset runs along y.
    ASSERT_EQ(edge->GetCount(), 1);
    EXPECT_NEAR(edge->Items(0)[0], 0.9f, 1e-6);
}

} // namespace
} // namespace tv
