// Small helpers shared by the polyline sources of this folder. The program's vector operations
// are those of foundation/vect_math.h; these are the shorthands the polyline algorithms are
// written with, kept here once rather than in every source file.
#pragma once

#include "curves/polygone_2d.h"
#include "foundation/tolerances.h"
#include "foundation/vect_math.h"
#include "foundation/vect_value.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace tv::curve_helpers {

// A + (B - A) * t, with t kept in double.
inline t_vect3 lerp(t_vect3 A, t_vect3 B, double t) {
    return {float(A[0] + (double(B[0]) - A[0]) * t), float(A[1] + (double(B[1]) - A[1]) * t),
            float(A[2] + (double(B[2]) - A[2]) * t)};
}

// A + u * d
inline t_vect3 along(t_vect3 A, t_vect3 u, double d) {
    return {float(A[0] + u[0] * d), float(A[1] + u[1] * d), float(A[2] + u[2] * d)};
}

// Two points that differ by less than geom_tolerance in x and in y (the margins' notion).
inline bool near_equal(t_vect2 a, t_vect2 b) {
    return vect2_equal_tol(a, b, geom_tolerance);
}

// Two points closer than kCoincidentDistanceSq in squared distance are one point for the walks.
inline bool coincide(t_vect2 a, t_vect2 b) {
    return vect2_distance_sq(a, b) < kCoincidentDistanceSq;
}
inline bool coincide(t_vect3 a, t_vect3 b) {
    return vect3_distance_sq(a, b) < kCoincidentDistanceSq;
}

// The neighbours the corner searches measure vertex p_i's angle with, p_last being the last vertex
// they look at: before it, vertex p_last for the first vertex, else the vertex before (or, with
// p_skipDuplicates, the nearest one before that does not coincide with it); after it, the first
// vertex for the polygon's last, else the vertex after (or the nearest distinct one after).
template <class Polygon, class Point>
void corner_neighbours(const Polygon& p_poly, int32_t p_i, int32_t p_last, bool p_closed,
                       bool p_skipDuplicates, Point& pv_previous, Point& pv_next) {
    if (p_i == 0)
        pv_previous = p_poly.Items(p_last);
    else if (p_skipDuplicates)
        pv_previous = p_poly.PointPrecedentNonConfondu(p_i, p_closed, p_closed);
    else
        pv_previous = p_poly.Items(p_i - 1);
    if (p_i == p_poly.GetCount() - 1)
        pv_next = p_poly.Items(0);
    else if (p_skipDuplicates)
        pv_next = p_poly.PointSuivantNonConfondu(p_i, p_closed, p_closed);
    else
        pv_next = p_poly.Items(p_i + 1);
}

// The corner search of the 2D and 3D polylines: every vertex up to the last one that counts (a
// closed contour's repeated first point left out) whose turn p_turn(previous, point, next) exceeds
// p_threshold in magnitude and that does not coincide with the vertex before it, and both ends of
// an open polyline. Each corner's point, index and turn are appended, in order, to those of
// pv_corners, pv_indices and pv_turns that are given, each emptied first. The neighbours are those
// of corner_neighbours.
template <class Polygon, class Turn>
void collect_corners(const Polygon& p_poly, float p_threshold, bool p_closed, bool p_skipDuplicates,
                     Turn&& p_turn, Polygon* pv_corners, t_liste_indice* pv_indices,
                     t_liste_reels* pv_turns) {
    if (pv_corners != nullptr)
        pv_corners->vider();
    if (pv_indices != nullptr)
        pv_indices->vider();
    if (pv_turns != nullptr)
        pv_turns->vider();
    const int32_t n = p_poly.GetCount();
    const int32_t last = p_closed ? n - 2 : n - 1;
    for (int32_t i = 0; i <= last; ++i) {
        const auto P = p_poly.Items(i);
        auto previous = P;
        auto next = P;
        corner_neighbours(p_poly, i, last, p_closed, p_skipDuplicates, previous, next);
        const float turn = p_turn(previous, P, next);
        const bool corner = std::fabs(turn) > p_threshold && (i == 0 || !coincide(P, p_poly.Items(i - 1)));
        if (!corner && (p_closed || (i != 0 && i != last)))
            continue;
        if (pv_corners != nullptr) {
            if constexpr (requires { pv_corners->Ajouter(P); })
                pv_corners->Ajouter(P);
            else
                pv_corners->ajouter(P);
        }
        if (pv_indices != nullptr)
            pv_indices->ajouter(i);
        if (pv_turns != nullptr)
            pv_turns->Ajouter(turn);
    }
}

// The two places of the centre of a disk of radius p_r rolling about the vertex p_V (the centre
// on the circle of radius p_r about it) where the disk is tangent to the line through p_G along
// p_dir, one for each way of turning; false, and nothing, when p_V lies on the line.
inline bool roll_centres_tangent_to_line(t_vect2 p_V, t_vect2 p_G, t_vect2 p_dir, float p_r,
                                         std::array<t_vect2, 2>& pv_centres) {
    const t_vect2 F = vect2_project_on_line(p_V, p_G, p_dir);
    const float lambda = vect2_distance(p_V, F);
    if (!(lambda > 0.0f))
        return false;
    const t_vect2 versLigne = vect2_scale(vect2_sub(p_V, F), 1.0f / lambda);
    const float phi = std::acos(std::clamp((lambda - p_r) / p_r, -1.0f, 1.0f));
    pv_centres[0] = vect2_add_scaled(p_V, vect2_rotate(versLigne, phi), p_r);
    pv_centres[1] = vect2_add_scaled(p_V, vect2_rotate(versLigne, -phi), p_r);
    return true;
}

// Puts the two crossings held in p_res in order along p_dir (the one behind first) and keeps
// inter_Ok only when they are at least geom_tolerance apart in x or in y (points with a NaN
// coordinate are not).
inline void order_crossings_along(t_res_idpoly& p_res, t_vect2 p_dir) {
    if (vect2_dot(vect2_sub(p_res.point[0], p_res.point[1]), p_dir) < 0.0f) {
        std::swap(p_res.point[0], p_res.point[1]);
        std::swap(p_res.indice[0], p_res.indice[1]);
    }
    p_res.inter_Ok = std::fabs(p_res.point[1][0] - p_res.point[0][0]) >= geom_tolerance ||
                     std::fabs(p_res.point[1][1] - p_res.point[0][1]) >= geom_tolerance;
}

} // namespace tv::curve_helpers
