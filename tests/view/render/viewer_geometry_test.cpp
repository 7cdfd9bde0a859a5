/*
 * Checks the viewer's geometry helpers on cases that can be worked out by hand: rotations, line
 * contacts with a sphere and a plane, the foot of a perpendicular, and the angle and axis between
 * two points. Several inputs are deliberately not of unit length, and the degenerate cases check
 * what is left in the output.
 */
#include "view/render/viewer_geometry.h"

#include "foundation/vect_math.h"

#include <gtest/gtest.h>

#include <numbers>

namespace tv {
namespace {

void expect_near3(const t_vect3& p_actual, const t_vect3& p_expected) {
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(p_actual[i], p_expected[i], 1e-5) << i;
}

TEST(ViewerGeometry, QuarterTurnAboutZAsMatrixAndOnPoints) {
    const auto m = matrice_rotation_axe({0, 0, 1}, std::numbers::pi / 2);
    // Read by rows, this turns the column vector (1, 0, 0) into (0, 1, 0).
    const float expected[4][4]{{0, -1, 0, 0}, {1, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    for (int32_t i = 0; i < 4; ++i)
        for (int32_t j = 0; j < 4; ++j)
            EXPECT_NEAR(m->get_element(i, j), expected[i][j], 1e-6) << i << "," << j;
    // About the vertical through (1, 1, 0), the axis given unnormalised.
    t_vect3 points[2]{{2, 1, 5}, {1, 1, 3}};
    // Relative to the centre the first point is (1, 0) in the plane and turns to (0, 1), giving
    // (1, 2, 5). The second lies on the axis and stays.
    rotation_points_axe({1, 1, 0}, {0, 0, 4}, std::numbers::pi / 2, points, 2);
    expect_near3(points[0], {1, 2, 5});
    expect_near3(points[1], {1, 1, 3});
    // A null axis leaves them.
    rotation_points_axe({1, 1, 0}, {0, 0, 0}, 1, points, 2);
    expect_near3(points[0], {1, 2, 5});
}

TEST(ViewerGeometry, LineSphereContactsTwoOneNone) {
    // Along +x at height h above the centre of a sphere of radius 2.
    auto contacts = contact_sphere_droite({0, 0, 0}, {-5, 0, 1}, {3, 0, 0}, 2);
    EXPECT_EQ(contacts.nombre, 2);
    // Half the chord is the root of 2 * 2 - 1 * 1. The direction's length of 3 must not scale it.
    const float half = std::sqrt(3.0f);
    expect_near3(contacts.point[0], {-half, 0, 1}); // first towards -D
    expect_near3(contacts.point[1], {half, 0, 1});
    contacts = contact_sphere_droite({0, 0, 0}, {-5, 0, 2}, {1, 0, 0}, 2);
    EXPECT_EQ(contacts.nombre, 1);
    expect_near3(contacts.point[0], {0, 0, 2});
    contacts = contact_sphere_droite({0, 0, 0}, {-5, 0, 4}, {1, 0, 0}, 2);
    EXPECT_EQ(contacts.nombre, 0);
    expect_near3(contacts.point[0], {0, 0, 2}); // the sphere point nearest to the line
    expect_near3(contacts.point[1], {0, 0, 2});
    expect_near3(pied_perpendiculaire({1, 2, 3}, {0, 0, 0}, {0, 5, 0}), {0, 2, 0});
}

TEST(ViewerGeometry, LinePlaneAndParallelLeavesTheOutput) {
    t_vect3 out{7, 7, 7};
    // The height 5 - 2t reaches the plane z = 1 at t = 2, so x and y are unchanged.
    EXPECT_TRUE(intersection_droite_plan({1, 1, 5}, {0, 0, -2}, {0, 0, 1}, {0, 0, 1}, out));
    expect_near3(out, {1, 1, 1});
    out = {7, 7, 7};
    EXPECT_FALSE(intersection_droite_plan({1, 1, 5}, {1, 0, 0}, {0, 0, 1}, {0, 0, 1}, out));
    expect_near3(out, {7, 7, 7});
}

TEST(ViewerGeometry, AngleAndAxisAboutACentre) {
    double angle = 0;
    t_vect3 axis{};
    // From the centre the arms are (2, 0, 0) and (0, 0, 3). Their cross product (0, -6, 0) is
    // normalised to the expected axis.
    angle_et_axe({1, 1, 1}, {3, 1, 1}, {1, 1, 4}, angle, axis);
    EXPECT_NEAR(angle, std::numbers::pi / 2, 1e-6);
    expect_near3(axis, {0, -1, 0}); // x cross z
}

} // namespace
} // namespace tv
