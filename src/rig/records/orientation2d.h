// Which side of a directed line a point lies on, for orienting triangles in the plane.
#pragma once

#include "foundation/types.h"

namespace tv {

// Twice the signed area of the triangle a, b, c: positive when c lies left of the line from a to
// b, negative right of it, 0 when the points are collinear. Computed in double.
float SignedDoubleArea2D(const t_vect2& a, const t_vect2& b, const t_vect2& c);

// Strictly positive area. An area that is not a number answers true in both tests, so that a
// broken triangle is never silently taken as flat.
bool IsCounterClockwise2D(const t_vect2& a, const t_vect2& b, const t_vect2& c);
// Strictly negative area (true as well for an area that is not a number).
bool IsClockwise2D(const t_vect2& a, const t_vect2& b, const t_vect2& c);

} // namespace tv
