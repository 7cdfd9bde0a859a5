/*
 * Scales the points to whole grid steps, has the library offset them as one closed path and scales
 * the first outline it gives back to floats; the form taking corners only builds a polygon for the
 * other.
 */
#include "clipper_offset.h"

#include "foundation/vect_math.h"

#include <polyclipping/clipper.hpp>

#include <cmath>

namespace tv::test {

namespace {

constexpr double kGrid = 1e6;
constexpr double kMiterLimit = 100.0;

} // namespace

t_polygone_2d clipper_offset(const t_polygone_2d& p_polygon, double p_delta) {
    ClipperLib::Path path;
    for (const t_vect2& p : p_polygon.Elements())
        path.push_back({ClipperLib::cInt(std::llround(double(p[0]) * kGrid)),
                        ClipperLib::cInt(std::llround(double(p[1]) * kGrid))});
    // The ends are compared after rounding, so a first and last point that fall on the same grid
    // step count as a repeat.
    if (path.size() > 1 && path.front() == path.back())
        path.pop_back();
    ClipperLib::ClipperOffset offset(kMiterLimit);
    offset.AddPath(path, ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
    ClipperLib::Paths solution;
    offset.Execute(solution, p_delta * kGrid);
    t_polygone_2d result;
    // An inward offset that swallows the polygon gives no outline, and the result is then an empty
    // polygon.
    if (!solution.empty())
        for (const ClipperLib::IntPoint& p : solution.front())
            result.Ajouter({float(double(p.X) / kGrid), float(double(p.Y) / kGrid)});
    return result;
}

t_polygone_2d clipper_offset(const std::vector<t_vect2>& p_corners, double p_delta) {
    t_polygone_2d polygon;
    for (const t_vect2& c : p_corners)
        polygon.Ajouter(c);
    return clipper_offset(polygon, p_delta);
}

bool has_vertex_near(const t_polygone_2d& p_polygon, t_vect2 p_point, double p_tolerance) {
    for (const t_vect2& v : p_polygon.Elements())
        if (double(vect2_distance(v, p_point)) <= p_tolerance)
            return true;
    return false;
}

} // namespace tv::test
