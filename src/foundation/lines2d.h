// 2D lines given by a point and a direction.
#pragma once

#include "foundation/types.h"
#include "platform/exceptions.h"

namespace tv {

// Raised by line2d_intersection for parallel or coincident lines (or a zero direction).
class Eintersection_droites_paralleles : public Exception {
public:
    Eintersection_droites_paralleles() : Exception("droite : intersection de droites paralleles") {}
};

// Foot of the perpendicular from P on the line (P0, D): P0 + D*(D.(P - P0)). D must be a unit
// vector; it is not normalised, so a longer D moves the result by the square of its length.
t_vect2 line2d_project_point(t_vect2 P0, t_vect2 D, t_vect2 P);
void line2d_project_point(t_vect2 P0, t_vect2 D, t_vect2 P, t_vect2& X);
// P0 + t*D
t_vect2 line2d_point_at(t_vect2 P0, t_vect2 D, float t);
void line2d_point_at(t_vect2 P0, t_vect2 D, float t, t_vect2& X);
// Intersection of the lines (P1, D1) and (P2, D2). When the directions are parallel (their cross
// product is exactly 0), X is set to (0, 0) and Eintersection_droites_paralleles is thrown.
void line2d_intersection(t_vect2 P1, t_vect2 D1, t_vect2 P2, t_vect2 D2, t_vect2& X);
t_vect2 line2d_intersection(t_vect2 P1, t_vect2 D1, t_vect2 P2, t_vect2 D2);
// |b - a| and |b - a|^2
float point2d_distance(t_vect2 a, t_vect2 b);
float point2d_distance_sq(t_vect2 a, t_vect2 b);

} // namespace tv
