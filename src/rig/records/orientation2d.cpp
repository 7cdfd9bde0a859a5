// Side tests of points against directed lines.
#include "rig/records/orientation2d.h"

#include <cmath>

namespace tv {

namespace {

// Subtracts in double and rounds only the final cross product to float, whose sign the two tests
// read: (0,0), (2,0), (0,1) gives 2 * 1 - 0 * 0 = 2, counterclockwise.
double signed_double_area(const t_vect2& a, const t_vect2& b, const t_vect2& c) {
    const double abx = double{b[0]} - double{a[0]};
    const double aby = double{b[1]} - double{a[1]};
    const double acx = double{c[0]} - double{a[0]};
    const double acy = double{c[1]} - double{a[1]};
    return abx * acy - acx * aby;
}

} // namespace

float SignedDoubleArea2D(const t_vect2& a, const t_vect2& b, const t_vect2& c) {
    return static_cast<float>(signed_double_area(a, b, c));
}

bool IsCounterClockwise2D(const t_vect2& a, const t_vect2& b, const t_vect2& c) {
    const float area = SignedDoubleArea2D(a, b, c);
    // The explicit test is needed because comparing a NaN with 0 is false either way.
    return std::isnan(area) || area > 0.0f;
}

bool IsClockwise2D(const t_vect2& a, const t_vect2& b, const t_vect2& c) {
    const float area = SignedDoubleArea2D(a, b, c);
    return std::isnan(area) || area < 0.0f;
}

} // namespace tv
