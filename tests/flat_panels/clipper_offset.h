// Offsets of closed polygons by the clipping library, as an independent reference for the
// offsets of panel outlines: mitred joins with a generous limit, on a grid of 1e-6.
#pragma once

#include "curves/polygone_2d.h"

#include <vector>

namespace tv::test {

// The outline at the distance |p_delta| outside (p_delta > 0) or inside a closed polygon (its
// first point may be repeated at the end), either way round; the first outline the library
// gives, without a repeated point.
t_polygone_2d clipper_offset(const t_polygone_2d& p_polygon, double p_delta);
// The same for the polygon through the corners.
t_polygone_2d clipper_offset(const std::vector<t_vect2>& p_corners, double p_delta);

// Whether a vertex of the polygon lies within p_tolerance of the point.
bool has_vertex_near(const t_polygone_2d& p_polygon, t_vect2 p_point, double p_tolerance);

} // namespace tv::test
