// The measurement elements of the 3D view: the polylines and points of the current measurement,
// drawn green over black, with red points over black ones, and for a distance between two points
// a small cone at the first point pointing along the measured line. Qt-free, so that the scene
// build and the tests make the same elements.
#pragma once

#include "foundation/types.h"

#include <array>
#include <cstdint>

namespace tv {

class t_elt3d_complexe;
class t_polygone_3d;

// The kind of a measurement: distance and angles between two points; any other value is drawn
// plainly.
inline constexpr int32_t kMeasureKindDistance = 1;
inline constexpr int32_t kMeasureConeNodes = 16;

// The unit axis (X, Y or Z) farthest from the direction p_v (smallest |v̂·â|, ties in the order
// X, Y, Z): crossed with v it never gives the null vector, so every measured line has a cone.
t_vect3 measurement_cone_axis(t_vect3 p_v);

// The cone's rim, relative to its apex at the first point: v̂·L/6 + r·L/12 turned about v̂ through
// 2πk/16 for k = 0 … 15, with L = |v| and r the unit direction square to v toward the axis.
std::array<t_vect3, kMeasureConeNodes> measurement_cone_rim(t_vect3 p_v);

// Adds the measurement elements to p_target: the two polylines (plain green, then black and
// thinner), the points (red, then black at half size), and, for a distance between exactly two
// points, the cone. p_measurePointSize below 0 takes p_pointSize (the setting PointSize).
void add_measurement_elements(t_elt3d_complexe& p_target, const t_polygone_3d& p_points,
                              const t_polygone_3d& p_subPoints, int32_t p_kind, float p_measurePointSize,
                              float p_pointSize);

} // namespace tv
