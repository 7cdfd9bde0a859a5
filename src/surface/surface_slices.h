// The pieces a plane slice is made of: the cut of one mesh triangle by a plane, the triangles
// about a vertex that a cut through that vertex may continue into, and the cleaning of the ends of
// a slice. The geodesic shots walk the mesh with the same pieces under their own rules.
#pragma once

#include "curves/polygone_3d.h"
#include "surface/surface_records.h"

#include <array>
#include <cstdint>
#include <vector>

namespace tv {

// A plane n . X + d = 0 in double precision; n need not be a unit vector.
struct CutPlane {
    std::array<double, 3> n{};
    double d = 0.0;

    // The plane through P that holds the directions a and b (its normal is a x b).
    static CutPlane Holding(t_vect3 P, t_vect3 a, t_vect3 b);
    // n . V: how fast a point moving along V leaves the plane.
    double Along(t_vect3 V) const { return n[0] * V[0] + n[1] * V[1] + n[2] * V[2]; }
    double Value(t_vect3 P) const { return Along(P) + d; }
};

// What may differ between the walks that cut triangles.
struct TriangleCutRules {
    // Edges whose dot product with the plane normal is not above this in magnitude are skipped.
    double parallelBound = 0.0;
    // A squared distance: a second crossing this near the first is the same vertex met from its
    // other edge, and the third edge is searched for the real second crossing. Negative: off.
    double vertexDistanceSq = -1.0;
    // A distance per coordinate: two crossings nearer than this in every coordinate are one.
    float mergeDistance = 0.0f;
};

// A distance per coordinate: the crossings of a slice, and its points at the ends, nearer than
// this are one point.
inline constexpr float kSlicePointSameDistance = 1e-10f;
inline constexpr TriangleCutRules kSliceCutRules{0.0, -1.0, kSlicePointSameDistance};
// Not a distance: a slice's tolerance (a distance per coordinate) is its chord divided by this.
inline constexpr float kSliceToleranceDivisor = 100000.0f;
// Not a distance: a walk across the mesh ends after this many triangles.
inline constexpr int32_t kMaxMeshWalkSteps = 2000;

// The cut of a triangle by a plane: up to two crossing points with the edge (vertex e to vertex
// e + 1) of each and its position along that edge (0 at its start vertex, 1 at its end vertex).
struct TriangleCut {
    std::array<t_vect3, 2> point{};
    std::array<int32_t, 2> edge{-1, -1};
    std::array<double, 2> position{};
    int32_t count = 0;

    // The crossing a walk goes on from: the second of two, else the only one.
    int32_t Forward() const { return count == 2 ? 1 : 0; }
    // The vertex of the edge of crossing i nearest that crossing.
    int32_t NearestVertex(int32_t i) const;
};

// Cuts the triangle edge by edge until two crossings are found (0 < p <= 1 along an edge; each
// point computed from the nearer end of its edge). Without any, the edge whose extrapolated
// crossing lies nearest one of its ends gives one (a plane just beside the triangle). Two
// crossings are ordered so that the second lies ahead of the first along p_ordre.
TriangleCut cut_triangle_by_plane(const t_triangleSurface& p_triangle, const CutPlane& p_plane,
                                  t_vect3 p_ordre, const TriangleCutRules& p_rules);

// Whether P lies on the triangle: within p_tol of its plane and not further than p_tol outside
// any of its edges.
bool triangle_holds_point(const t_triangleSurface& p_triangle, t_vect3 P, float p_tol);

// A triangle about a vertex, with the edge crossed to reach it (the same index in both triangles).
struct TriangleAboutVertex {
    ptr_triangleSurface triangle = nullptr;
    int32_t edge = -1;
};

// Up to five triangles about vertex p_vertex of p_triangle, p_triangle left out: first up to
// p_firstSide steps one way round (forward when p_forwardFirst), then, from p_triangle again, the
// other way until five are found; a way ends at the border.
std::vector<TriangleAboutVertex> triangles_about_vertex(ptr_triangleSurface p_triangle, int32_t p_vertex,
                                                        bool p_forwardFirst, int32_t p_firstSide);

// Cleans both ends of a slice, its triangle list kept in step: repeated points next to an end,
// then points where the slice turns back next to an end (the angle there within
// p_seuilAngleNettoyageRd of a half turn), each followed by the repeats again. The first and the
// last point always stay; a slice of three points may lose its middle one.
void clean_slice_ends(t_polygone_3d& p_slice, std::vector<ptr_triangleSurface>& p_triangles,
                      float p_seuilAngleNettoyageRd);

} // namespace tv
