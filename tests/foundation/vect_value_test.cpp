/*
 * Checks the point2d_ and point3d_ routines, partly against fixed values and partly against their
 * vect2_ and vect3_ counterparts. The two families look interchangeable but disagree on the order
 * of a difference, on the angle of opposite vectors and on the angle of a zero vector, so
 * replacing one by the other can change results. Where they must agree, the comparison is exact
 * down to the sign of zero. The remaining cases cover ties in the scalar helpers and the precision
 * of the 2D cross product.
 */
#include "foundation/vect_math.h"
#include "foundation/vect_value.h"

#include "support/float_matchers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace tv {
namespace {

using test::NearVec;
constexpr float kPiVect = std::numbers::pi_v<float>;

TEST(VectValue, Atan2AndAngleBetween2D) {
    struct Case {
        float x, y, angle;
    };
    // The arguments come as x, y, while std::atan2 takes y first. The negative x axis gives -pi
    // here, where std::atan2(0.0, -1.0) gives +pi, and the origin gives 0.
    const Case atan2Cases[] = {
        {0, 0, 0},
        {1e-31f, 1, kPiVect / 2},
        {1e-31f, -1, -kPiVect / 2},
        {-1, 0, -kPiVect},
        {-1, 1, 3 * kPiVect / 4},
        {-1, -1, -3 * kPiVect / 4},
        {1, -1, -kPiVect / 4},
        {2, 0, 0},
    };
    for (const Case& c : atan2Cases)
        EXPECT_NEAR(point2d_atan2(c.x, c.y), c.angle, 1e-6) << c.x << "," << c.y;

    struct AngleCase {
        t_vect2 a, b;
        float angle;
    };
    // The angle runs from a to b, positive to the left. Two zero vectors give 0, and opposite
    // vectors give -pi as in the table above.
    const AngleCase angleCases[] = {
        {{1, 0}, {-1, 0}, -kPiVect},     {{1, 0}, {0, 1}, kPiVect / 2}, {{0, 0}, {0, 0}, 0},
        {{1, 0}, {0, -1}, -kPiVect / 2}, {{2, 0}, {1, 1}, kPiVect / 4},
    };
    for (const AngleCase& c : angleCases)
        EXPECT_NEAR(point2d_angle_between(c.a, c.b), c.angle, 1e-6);
}

TEST(VectValue, OppositeVectorsDifferBetweenTheTwoFamilies) {
    const t_vect2 a = make_vect2(1, 0), b = make_vect2(-1, 0);
    EXPECT_NEAR(point2d_angle_between(a, b), -kPiVect, 1e-6);
    EXPECT_NEAR(vect2_angle(a, b), kPiVect, 1e-6);

    const t_vect3 p = make_vect3(1, 1, 1), q = make_vect3(0, 0, 1);
    // point3d_sub takes the second argument from the first, (1 - 0, 1 - 0, 1 - 1), while vect3_sub
    // on the same arguments runs the other way.
    EXPECT_EQ(point3d_sub(p, q), make_vect3(1, 1, 0));
    EXPECT_EQ(point3d_vector_to(p, q), make_vect3(-1, -1, 0));
    EXPECT_EQ(vect3_sub(p, q), make_vect3(-1, -1, 0));
    EXPECT_EQ(point2d_difference(make_vect2(3, 4), make_vect2(1, 1)), make_vect2(2, 3));
    EXPECT_EQ(point2d_vector_to(make_vect2(3, 4), make_vect2(1, 1)), make_vect2(-2, -3));

    // A zero vector: 3.14 here, 0 in the other family.
    EXPECT_EQ(point3d_angle_between(make_vect3(0, 0, 0), make_vect3(1, 2, 3)), 3.14f);
    EXPECT_EQ(point3d_angle_between(make_vect3(1, 2, 3), make_vect3(0, 0, 0)), 3.14f);
    // Truly opposite vectors give pi, about 0.0016 more than the 3.14f returned for a zero vector,
    // so the exact comparisons above tell the two apart.
    EXPECT_NEAR(point3d_angle_between(make_vect3(1, 0, 0), make_vect3(-1, 0, 0)), kPiVect, 1e-6);
    EXPECT_NEAR(point3d_angle_between(make_vect3(2, 0, 0), make_vect3(1, 1, 0)), kPiVect / 4, 1e-6);
    EXPECT_EQ(point3d_angle_between(make_vect3(2, 0, 0), make_vect3(1, 0, 0)), 0.0f);
}

// The difference of points reads as written, a - b, and is exactly the vector from b to a: the
// same float subtraction, so code may move between the spellings without a changed bit.
TEST(VectValue, DifferenceOfPointsReadsAsWritten) {
    // The second row mixes magnitudes so that the subtraction has to round; the third holds zeros
    // of both signs and two equal values.
    const t_vect3 cases3[][2] = {
        {{5, 7, -2}, {1, 2, 3}},
        {{0.1f, 1e-8f, 3.0e7f}, {0.3f, -1e-8f, 1.5f}},
        {{-0.0f, 0, 1}, {0, -0.0f, 1}},
    };
    EXPECT_EQ(point3d_sub(cases3[0][0], cases3[0][1]), make_vect3(4, 5, -5));
    for (const auto& c : cases3) {
        const t_vect3 d = point3d_sub(c[0], c[1]);
        const t_vect3 v = vect3_sub(c[1], c[0]);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(d[i], c[0][i] - c[1][i]);
            // EXPECT_EQ treats -0 and +0 as equal, so the sign needs its own check. In the third
            // row 1 - 1 is +0, but computing it as -(b - a) would give -0.
            EXPECT_EQ(std::signbit(d[i]), std::signbit(v[i]));
        }
        EXPECT_EQ(d, v);
    }
    const t_vect2 a = make_vect2(0.7f, -2.5f), b = make_vect2(0.2f, 1e-9f);
    EXPECT_EQ(point2d_difference(make_vect2(5, 7), make_vect2(1, 2)), make_vect2(4, 5));
    // The operands are exchanged because the two routines subtract in opposite orders.
    EXPECT_EQ(point2d_difference(a, b), vect2_sub(b, a));
}

TEST(VectValue, NormalizeLeavesZeroVectors) {
    EXPECT_EQ(point2d_normalize(make_vect2(0, 0)), make_vect2(0, 0));
    EXPECT_THAT(point2d_normalize(make_vect2(3, 4)), NearVec(make_vect2(0.6f, 0.8f), 1e-7));
    t_vect3 v = make_vect3(0, 0, 0);
    // The 3D form changes its argument, while the 2D form above returns the result. Both leave a
    // zero vector at zero.
    point3d_normalize(v);
    EXPECT_EQ(v, make_vect3(0, 0, 0));
    v = make_vect3(0, 3, 4);
    point3d_normalize(v);
    EXPECT_THAT(v, NearVec(make_vect3(0, 0.6f, 0.8f), 1e-7));
}

TEST(VectValue, Scalars) {
    // On equality the first argument comes back; -0 and +0 compare equal, so the sign shows it.
    EXPECT_TRUE(std::signbit(min_single(-0.0f, 0.0f)));
    // The same two zeros in the other order: now +0 comes first, so +0 must come back.
    EXPECT_FALSE(std::signbit(min_single(0.0f, -0.0f)));
    EXPECT_TRUE(std::signbit(max_single(-0.0f, 0.0f)));
    EXPECT_EQ(min_single(2, 3), 2.0f);
    EXPECT_EQ(max_single(2, 3), 3.0f);
    EXPECT_EQ(min_int(-4, 7), -4);
    EXPECT_EQ(max_int(-4, 7), 7);
    // The limit lies between 9e-31 and 1e-29, far below the geometric tolerance of 1e-5, so this
    // tests for practically nothing, not for closeness.
    EXPECT_TRUE(real_near_zero(9e-31f));
    EXPECT_FALSE(real_near_zero(1e-29f));
}

TEST(VectValue, ProductsAndLengths) {
    EXPECT_EQ(point2d_dot(make_vect2(1, 2), make_vect2(3, 4)), 11.0f);
    EXPECT_EQ(point2d_cross(make_vect2(1, 2), make_vect2(3, 4)), -2.0f);
    // The exact form keeps what the 32-bit product would lose.
    const t_vect2 a = make_vect2(1.0f + 1e-7f, 1.0f), b = make_vect2(1.0f, 1.0f - 1e-7f);
    // The inputs are stored as a[0] = 1 + 2^-23 and b[1] = 1 - 2^-23, so their product is 1 -
    // 2^-46 and the result is -2^-46. A float product would round to 1 and leave 0. A double holds
    // the product of two floats exactly.
    const double exact = double(a[0]) * b[1] - double(a[1]) * b[0];
    EXPECT_EQ(point2d_cross_exact(a, b), exact);
    // The float form must match the exact value rounded once at the end; float arithmetic
    // throughout would return 0 here.
    EXPECT_EQ(point2d_cross(a, b), float(exact));
    EXPECT_EQ(point2d_length(make_vect2(3, 4)), 5.0f);
    EXPECT_EQ(point2d_length_sq(make_vect2(3, 4)), 25.0f);
    EXPECT_EQ(point3d_make(1, 2, 3), make_vect3(1, 2, 3));
    EXPECT_EQ(point3d_add(make_vect3(1, 2, 3), make_vect3(1, 1, 1)), make_vect3(2, 3, 4));
    EXPECT_EQ(point3d_scale(make_vect3(1, 2, 3), 2), make_vect3(2, 4, 6));
    EXPECT_EQ(point3d_cross(make_vect3(0, 1, 0), make_vect3(0, 0, 1)), make_vect3(1, 0, 0));
    EXPECT_EQ(point3d_dot(make_vect3(1, 2, 3), make_vect3(4, 5, 6)), 32.0f);
    EXPECT_EQ(point3d_length(make_vect3(2, 3, 6)), 7.0f);
    EXPECT_EQ(point3d_length_sq(make_vect3(2, 3, 6)), 49.0f);
}

} // namespace
} // namespace tv
