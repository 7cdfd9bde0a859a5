/*
 * Small steps and measurements on single mesh triangles, for code that walks or searches the
 * linked mesh. Edge i runs from vertex i to vertex (i + 1) % 3, and neighbours[i] lies across it.
 * The functions keep no state and read triangles without changing them, so vertices and links must
 * be set beforehand.
 */
#include "surface/surface_triangles.h"

#include "foundation/intersections.h"
#include "foundation/vect_math.h"

namespace tv {

namespace {

// A vertex is shared by at most this many triangles of a grid mesh; a turn about it that has not
// come back by then is going round a broken mesh.
constexpr int32_t kMaxTurnSteps = 16;

size_t idx(int32_t i) {
    return static_cast<size_t>(i);
}

} // namespace

// Turns about the vertex numbered pv_edge, which becomes that vertex's number in the triangle
// returned. This relies on neighbours giving their shared edge the same number: forward from 0
// crosses edge 0 and gives 1, backward crosses edge 2 and gives 2. At a border the result is nil,
// yet pv_edge has still moved.
ptr_triangleSurface triangle_step_edge(ptr_triangleSurface p_triangle, int32_t& pv_edge, bool p_forward) {
    if (p_forward) {
        ptr_triangleSurface next = p_triangle->neighbours[idx(pv_edge)];
        pv_edge = (pv_edge + 1) % 3;
        return next;
    }
    pv_edge = (pv_edge + 2) % 3;
    return p_triangle->neighbours[idx(pv_edge)];
}

// Gives the start triangle back, margin or not, when the turn meets a border or finds nothing.
ptr_triangleSurface triangle_skip_margin(ptr_triangleSurface p_triangle, int32_t p_vertex) {
    ptr_triangleSurface current = p_triangle;
    int32_t edge = p_vertex;
    for (int32_t step = 0; step < kMaxTurnSteps; ++step) {
        current = triangle_step_edge(current, edge, true);
        if (current == nullptr || current == p_triangle)
            return p_triangle;
        if (!current->isTriangleMarge)
            return current;
    }
    return p_triangle;
}

// The limit is squared and strict: -1 when no vertex is closer, and the lowest index wins a tie.
int32_t triangle_nearest_vertex(const t_triangleSurface& p_triangle, t_vect3 P, float p_limitSq) {
    int32_t best = -1;
    float limit = p_limitSq;
    for (int32_t i = 0; i < 3; ++i) {
        const float d = vect3_distance_sq(P, *p_triangle.vertex[idx(i)]);
        if (d < limit) {
            limit = d;
            best = i;
        }
    }
    return best;
}

int32_t triangle_nearest_edge(const t_triangleSurface& p_triangle, t_vect3 P, bool p_onlyWithNeighbour,
                              float p_limitSq) {
    int32_t best = -1;
    float limit = p_limitSq;
    for (int32_t i = 0; i < 3; ++i) {
        // Skipping border edges leaves only edges a walk can cross.
        if (p_onlyWithNeighbour && p_triangle.neighbours[idx(i)] == nullptr)
            continue;
        const float d =
            vect3_distance_sq_to_segment(P, *p_triangle.vertex[idx(i)], *p_triangle.vertex[idx((i + 1) % 3)]);
        if (d < limit) {
            limit = d;
            best = i;
        }
    }
    return best;
}

t_vect3 triangle_edge_closest_point(const t_triangleSurface& p_triangle, t_vect3 P, int32_t p_edge) {
    return vect3_closest_point_on_segment(P, *p_triangle.vertex[idx(p_edge)],
                                          *p_triangle.vertex[idx((p_edge + 1) % 3)]);
}

// Uses the stored normal, which must match the current vertices.
bool line_triangle_intersection(t_vect3 P, t_vect3 D, const t_triangleSurface& p_triangle, t_vect3& X) {
    return line_triangle_intersection_edges(P, D, *p_triangle.vertex[0], p_triangle.edges(0),
                                            p_triangle.edges2inversee(), p_triangle.normal, X);
}

} // namespace tv
