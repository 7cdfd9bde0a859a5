// What the curves draw their control points into for the plan-view editor. The curves know no
// graphics library: the 3D view implements this with points, line strips and picking names.
#pragma once

#include "foundation/types.h"

#include <array>
#include <cstdint>
#include <vector>

namespace tv {

// Red, green and blue in 0..1.
using CurveColour = std::array<float, 3>;

class CurvePointSink {
public:
    virtual ~CurvePointSink() = default;
    // One control point at p_position under the picking name p_name.
    virtual void Point(int32_t p_name, const CurveColour& p_colour, t_vect2 p_position) = 0;
    // A line strip through p_points under the picking name p_name (the handles of pole curves).
    virtual void LineStrip(int32_t p_name, const CurveColour& p_colour,
                           const std::vector<t_vect2>& p_points) = 0;
};

} // namespace tv
