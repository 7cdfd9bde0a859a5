// Where another program's own expansion of a drawing places its lines, arcs and circles, as the
// script tests/flat_panels/records/readers/placed_drawing.py reports it, and how far a point lies
// from them: what the DXF readers place is checked against it.
#pragma once

#include "foundation/types.h"
#include "support/reader_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace tv::test {

// A LINE from a to b, an ARC about a counter-clockwise from b to c, or a CIRCLE about a of radius r.
struct PlacedDxfEntity {
    std::string kind;
    t_vect2 a{0.0f, 0.0f};
    t_vect2 b{0.0f, 0.0f};
    t_vect2 c{0.0f, 0.0f};
    float r = 0.0f;
};

struct PlacedDxfDrawing {
    std::string file;
    std::vector<PlacedDxfEntity> entities;
};

// The report's lines: the drawing's path, then one entity a line.
inline PlacedDxfDrawing parse_placed_dxf(const std::vector<std::string>& p_lines) {
    PlacedDxfDrawing drawing;
    if (p_lines.empty())
        return drawing;
    drawing.file = p_lines.front();
    for (size_t i = 1; i < p_lines.size(); ++i) {
        std::istringstream in(p_lines[i]);
        PlacedDxfEntity e;
        in >> e.kind >> e.a[0] >> e.a[1];
        if (e.kind == "CIRCLE")
            in >> e.r;
        else
            in >> e.b[0] >> e.b[1];
        if (e.kind == "ARC") {
            in >> e.c[0] >> e.c[1];
            e.r = std::hypot(e.b[0] - e.a[0], e.b[1] - e.a[1]);
        }
        drawing.entities.push_back(e);
    }
    return drawing;
}

// Runs placed_drawing.py of the folder p_readers, which makes its drawing in p_folder, and reads
// its report into pv_drawing when it succeeds.
inline ReaderReport make_placed_drawing(const std::string& p_readers, const std::string& p_folder,
                                        PlacedDxfDrawing& pv_drawing) {
    ReaderReport made = run_reader_script(p_readers + "/placed_drawing.py", {p_folder});
    if (made.ok)
        pv_drawing = parse_placed_dxf(report_lines(made.text));
    return made;
}

inline float placed_distance(t_vect2 p, t_vect2 q) {
    return std::hypot(p[0] - q[0], p[1] - q[1]);
}

// The distance from p to the entity: to the segment, the circle, or the arc's run.
inline float placed_distance(const PlacedDxfEntity& e, t_vect2 p) {
    if (e.kind == "LINE") {
        const float dx = e.b[0] - e.a[0];
        const float dy = e.b[1] - e.a[1];
        const float length2 = dx * dx + dy * dy;
        const float t = length2 > 0
                            ? std::clamp(((p[0] - e.a[0]) * dx + (p[1] - e.a[1]) * dy) / length2, 0.0f, 1.0f)
                            : 0.0f;
        return placed_distance(p, {e.a[0] + t * dx, e.a[1] + t * dy});
    }
    const float onCircle = std::fabs(placed_distance(p, e.a) - e.r);
    if (e.kind == "CIRCLE")
        return onCircle;
    constexpr double kTour = 2 * std::numbers::pi;
    const auto angle = [&](t_vect2 q) { return std::atan2(q[1] - e.a[1], q[0] - e.a[0]); };
    const double sweep = std::fmod(angle(e.c) - angle(e.b) + 2 * kTour, kTour);
    const double at = std::fmod(angle(p) - angle(e.b) + 2 * kTour, kTour);
    if (at <= sweep + 1e-6)
        return onCircle;
    return std::min(placed_distance(p, e.b), placed_distance(p, e.c));
}

// A reader that turns the entities into points: every point lies on one of them, the ends of
// every line are points, and every arc and circle has points on it.
inline void expect_points_on_placed(const std::vector<t_vect2>& p_points, const PlacedDxfDrawing& p_drawing,
                                    float p_tolerance) {
    for (const t_vect2& p : p_points) {
        float nearest = 1e30f;
        for (const PlacedDxfEntity& e : p_drawing.entities)
            nearest = std::min(nearest, placed_distance(e, p));
        EXPECT_LT(nearest, p_tolerance) << "a point at " << p[0] << " " << p[1] << " lies on nothing";
    }
    const auto nearest_to = [&](auto p_distance) {
        float nearest = 1e30f;
        for (const t_vect2& p : p_points)
            nearest = std::min(nearest, p_distance(p));
        return nearest;
    };
    for (const PlacedDxfEntity& e : p_drawing.entities) {
        if (e.kind == "LINE")
            for (const t_vect2& end : {e.a, e.b})
                EXPECT_LT(nearest_to([&](t_vect2 p) { return placed_distance(p, end); }), p_tolerance)
                    << "no point at the line end " << end[0] << " " << end[1];
        else
            EXPECT_LT(nearest_to([&](t_vect2 p) { return placed_distance(e, p); }), p_tolerance)
                << "no point on the " << e.kind << " about " << e.a[0] << " " << e.a[1];
    }
}

} // namespace tv::test
