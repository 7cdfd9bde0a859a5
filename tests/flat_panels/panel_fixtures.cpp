/*
 * Builds the two longer corner lists of the flat panel tests point by point, counter-clockwise
 * from the origin and without repeating the first point at the end.
 */
#include "panel_fixtures.h"

#include <cmath>
#include <numbers>

namespace tv::test {

std::vector<t_vect2> gentle_corners() {
    std::vector<t_vect2> corners = {{0.0f, 0.0f}};
    double x = 0.0;
    double y = 0.0;
    // The sines cancel, bringing y back to about 0.
    for (double heading : {-30.0, -10.0, 10.0, 30.0}) {
        const double a = heading * std::numbers::pi / 180.0;
        x += 2.0 * std::cos(a);
        y += 2.0 * std::sin(a);
        corners.push_back({float(x), float(y)});
    }
    const float right = corners.back()[0];
    corners.push_back({right, 3.0f});
    corners.push_back({0.0f, 3.0f});
    return corners;
}

std::vector<t_vect2> unit_rectangle_points() {
    std::vector<t_vect2> points;
    // Each loop leaves its end corner to the next.
    for (int i = 0; i < 10; ++i)
        points.push_back({float(i), 0.0f});
    for (int i = 0; i < 5; ++i)
        points.push_back({10.0f, float(i)});
    for (int i = 10; i > 0; --i)
        points.push_back({float(i), 5.0f});
    for (int i = 5; i > 0; --i)
        points.push_back({0.0f, float(i)});
    return points;
}

} // namespace tv::test
