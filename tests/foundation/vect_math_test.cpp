/*
 * Pins down the conventions of the 2D and 3D vector routines: which way a difference runs, which
 * turns are positive, what a zero or NaN input gives, and whether a tolerance includes its limit.
 * Inputs are mostly small integers whose results a float holds exactly, so those cases compare
 * with EXPECT_EQ; results that pass through pi or an inexact quotient use NearVec or EXPECT_NEAR.
 * The tests share no state apart from the constant kPi and can run in any order. Several routines
 * appear in two forms, one returning its result and one writing to a last output argument, and the
 * aliasing test holds the two against each other.
 */
#include "foundation/vect_math.h"

#include "support/float_matchers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace tv {
namespace {

using test::NearVec;
constexpr float kPi = std::numbers::pi_v<float>;

TEST(VectMath, DifferencesRunFromTheFirstArgumentToTheSecond) {
    // The first argument is the start point: (4 - 1, 7 - 2) = (3, 5). With the operands exchanged
    // the signs would flip.
    EXPECT_EQ(vect2_sub(make_vect2(1, 2), make_vect2(4, 7)), make_vect2(3, 5));
    EXPECT_EQ(vect3_sub(make_vect3(1, 1, 1), make_vect3(0, 0, 1)), make_vect3(-1, -1, 0));
}

TEST(VectMath, OutputMayAliasAnInput) {
    // Routines are called in place throughout the program: the result must not depend on whether
    // the output is a separate variable.
    const t_vect2 a = make_vect2(1, 2), b = make_vect2(-3, 5);
    // x begins as a copy of a, so the call reads and writes the same variable while a keeps the
    // value for the reference result.
    t_vect2 x = a;
    vect2_sub(x, b, x);
    EXPECT_EQ(x, vect2_sub(a, b));
    // Now the second operand is the output, which a routine that only guards its first operand
    // would get wrong.
    x = b;
    vect2_sub(a, x, x);
    EXPECT_EQ(x, vect2_sub(a, b));
    x = a;
    // With true, (x, y) becomes (-y, x). Storing -2 in the first coordinate before the old 1 has
    // been read would give (-2, -2) instead of (-2, 1).
    vect2_perpendicular(x, true, x);
    EXPECT_EQ(x, make_vect2(-2, 1));
    x = make_vect2(2, 0);
    // The offset from the centre is (1, 0); a quarter turn makes it (0, 1), and adding the centre
    // back gives (1, 1).
    vect2_rotate_about(make_vect2(1, 0), x, kPi / 2, x);
    EXPECT_THAT(x, NearVec(make_vect2(1, 1), 1e-6));

    t_vect3 p = make_vect3(1, 2, 3), q = make_vect3(4, 5, 6);
    // Computed into a separate variable before either input is overwritten: (2*6 - 3*5, 3*4 - 1*6,
    // 1*5 - 2*4) = (-3, 6, -3).
    const t_vect3 cross = vect3_cross(p, q);
    vect3_cross(p, q, p);
    EXPECT_EQ(p, cross);
    // The call above replaced p with the product, so p has to be restored before q takes its turn
    // as the output.
    p = make_vect3(1, 2, 3);
    vect3_cross(p, q, q);
    EXPECT_EQ(q, cross);
    t_vect3 r = make_vect3(2, 0, 0);
    vect3_rotate_axis(make_vect3(1, 0, 0), make_vect3(0, 0, 1), r, kPi / 2, r);
    EXPECT_THAT(r, NearVec(make_vect3(1, 1, 0), 1e-6));
}

TEST(VectMath, SignedAngle2D) {
    struct Case {
        t_vect2 a, b;
        float angle;
    };
    // The sign follows the cross product a[0]*b[1] - a[1]*b[0]. For (1, 0) and (-1, -1) both the
    // cross and the dot product are -1, which puts the angle at -3pi/4; with (-1, 1) the cross
    // product is +1 and the angle 3pi/4.
    const Case cases[] = {
        {{1, 0}, {-1, 0}, kPi},           // opposite: +pi, never -pi
        {{1, 0}, {0, -1}, -kPi / 2},      // dot 0, cross negative
        {{1, 0}, {0, 1}, kPi / 2},        // dot 0, cross positive
        {{0, 0}, {1, 0}, 0},              // zero vector
        {{1, 0}, {1e-13f, -1e-13f}, 0},   // both coordinates below 1e-12 count as zero
        {{1, 0}, {-1, 1}, 3 * kPi / 4},   // obtuse, left
        {{1, 0}, {-1, -1}, -3 * kPi / 4}, // obtuse, right
        {{2, 0}, {1, 1}, kPi / 4},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(vect2_angle(c.a, c.b), c.angle, 1e-6)
            << c.a[0] << "," << c.a[1] << " / " << c.b[0] << "," << c.b[1];
    // Turning angle: a left turn at B is positive.
    EXPECT_NEAR(vect2_turn_angle(make_vect2(0, 0), make_vect2(1, 0), make_vect2(1, 1)), kPi / 2, 1e-6);
    // The directions are A->B = (1, 0) and B->C = (0, -1); their cross product is -1, so the right
    // turn is negative.
    EXPECT_NEAR(vect2_turn_angle(make_vect2(0, 0), make_vect2(1, 0), make_vect2(1, -1)), -kPi / 2, 1e-6);
}

TEST(VectMath, PolarAngleCoversZeroToTwoPi) {
    struct Case {
        float x, y, angle;
    };
    // Results run from 0 up to 2pi instead of changing sign at pi: (1, -1) gives 7pi/4, not -pi/4.
    // The origin has no direction and answers pi, not 0.
    const Case cases[] = {
        {0, 0, kPi}, {1, -1, 7 * kPi / 4}, {-1, 0, kPi},         {0, -2, 3 * kPi / 2},  {0, 3, kPi / 2},
        {2, 0, 0},   {1, 1, kPi / 4},      {-1, 1, 3 * kPi / 4}, {-1, -1, 5 * kPi / 4},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(polar_angle(c.x, c.y), c.angle, 1e-6) << c.x << "," << c.y;
    // The loop above would accept a neighbouring float, since floats near 4.7 lie about 4.8e-7
    // apart. The exact comparison fixes the last bit as well.
    EXPECT_EQ(polar_angle(0, -2), 4.712389f);
}

TEST(VectMath, UnsignedAndSignedAngle3D) {
    const t_vect3 x = make_vect3(1, 0, 0);
    EXPECT_NEAR(vect3_angle(x, make_vect3(-1, 0, 0)), kPi, 1e-6);
    EXPECT_EQ(vect3_angle(x, x), 0.0f);
    EXPECT_NEAR(vect3_angle(x, make_vect3(0, 2, 0)), kPi / 2, 1e-6);
    EXPECT_NEAR(vect3_angle(x, make_vect3(-1, 1, 0)), 3 * kPi / 4, 1e-6);
    // The vectors lie on and to both sides of the direction opposite to x, where a sign could slip
    // in. A NaN would fail here too, because NaN >= 0 is false.
    for (const t_vect3& b :
         {make_vect3(-1, 0.001f, 0), make_vect3(-1, -0.001f, 0.001f), make_vect3(-1, 0, 0)})
        EXPECT_GE(vect3_angle(x, b), 0.0f);

    // The normal decides which turns are positive: x cross (0, -1, 0) is (0, 0, -1), whose dot
    // product with z is -1, so that angle is negative.
    const t_vect3 z = make_vect3(0, 0, 1);
    EXPECT_NEAR(vect3_signed_angle(x, make_vect3(0, 1, 0), z), kPi / 2, 1e-6);
    EXPECT_NEAR(vect3_signed_angle(x, make_vect3(0, -1, 0), z), -kPi / 2, 1e-6);
    // (a x b).N is exactly 0: the sign stays positive.
    EXPECT_NEAR(vect3_signed_angle(x, make_vect3(0, 1, 0), make_vect3(1, 0, 0)), kPi / 2, 1e-6);
    // Opposite vectors have a zero cross product whatever the normal, so the rule for an exact 0
    // applies and the result is +pi.
    EXPECT_NEAR(vect3_signed_angle(x, make_vect3(-1, 0, 0), z), kPi, 1e-6);
}

TEST(VectMath, NormalizeReturnsTheFormerLength) {
    // A zero vector returns 0 and stays as it was; dividing it by its length would leave NaN in
    // both coordinates.
    t_vect2 v = make_vect2(0, 0);
    EXPECT_EQ(vect2_normalize(v), 0.0f);
    EXPECT_EQ(v, make_vect2(0, 0));
    // The length of (3, 4) is exactly 5, while 0.6 and 0.8 have no exact float, hence the equality
    // on the length and the tolerance on the vector.
    v = make_vect2(3, 4);
    EXPECT_EQ(vect2_normalize(v), 5.0f);
    EXPECT_THAT(v, NearVec(make_vect2(0.6f, 0.8f), 1e-7));

    t_vect3 w = make_vect3(0, 0, 0);
    EXPECT_EQ(vect3_normalize(w), 0.0f);
    EXPECT_EQ(w, make_vect3(0, 0, 0));
    w = make_vect3(2, 3, 6);
    EXPECT_EQ(vect3_normalize(w), 7.0f);
    EXPECT_THAT(w, NearVec(make_vect3(2.f / 7, 3.f / 7, 6.f / 7), 1e-7));
}

// The two 2D unit vectors round differently, and callers keep whichever their stored results
// were made with: (1, 6) is a case where they part in the last bit.
TEST(VectMath, UnitVectorsByInverseAndByDivision) {
    const t_vect2 v = make_vect2(1, 6);
    t_vect2 normalized = v;
    vect2_normalize(normalized);
    EXPECT_EQ(vect2_unit(v), normalized);
    // Taken from the untouched v, since the length of the normalized copy would be about 1.
    const float length = vect2_length(v);
    EXPECT_EQ(vect2_unit_by_division(v), make_vect2(1 / length, 6 / length));
    // This fails as soon as one form is rewritten with the arithmetic of the other, a change that
    // a comparison with a tolerance would let through.
    EXPECT_NE(vect2_unit(v)[1], vect2_unit_by_division(v)[1]);

    EXPECT_EQ(vect2_unit(make_vect2(0, 0)), make_vect2(0, 0));
    EXPECT_EQ(vect2_unit_by_division(make_vect2(0, 0)), make_vect2(0, 0));
    // A NaN coordinate makes the length NaN, and the result is still the zero vector. A guard
    // written as length == 0 would not catch this, because a NaN compares equal to nothing.
    EXPECT_EQ(vect2_unit_by_division(make_vect2(std::nanf(""), 1)), make_vect2(0, 0));
    EXPECT_EQ(vect3_unit(make_vect3(0, 0, 0)), make_vect3(0, 0, 0));
}

TEST(VectMath, TolerancesAreStrict) {
    // The difference is exactly the tolerance, and that already counts as different.
    EXPECT_FALSE(vect2_equal_tol(make_vect2(0, 0), make_vect2(1e-5f, 0), 1e-5f));
    // The coordinates are judged one by one and by absolute value: the distance between these
    // points is about 1.27e-5, above the tolerance, yet each coordinate differs by only 0.9e-5.
    EXPECT_TRUE(vect2_within_tol(make_vect2(0, 0), make_vect2(0.9e-5f, -0.9e-5f), 1e-5f));
    // Floats just above 1 are about 1.19e-7 apart, so 1.00001f is stored as roughly 1.0000100136
    // and the difference falls slightly past 1e-5, not on it.
    EXPECT_FALSE(real_equal_eps(1.0f, 1.00001f));
    EXPECT_TRUE(real_equal_eps(1.0f, 1.000005f));
    EXPECT_EQ(geom_tolerance, 1e-5f);
    EXPECT_TRUE(vect3_equal_eps(make_vect3(1, 2, 3), make_vect3(1, 2, 3.000005f)));
    EXPECT_FALSE(vect3_equal_eps(make_vect3(1, 2, 3), make_vect3(1, 2.0001f, 3)));
    // 0.5 is exact in binary, so this difference meets the limit without rounding and tests
    // strictness alone.
    EXPECT_FALSE(vect3_within_tol(make_vect3(0, 0, 0), make_vect3(0, 0, 0.5f), 0.5f));
}

TEST(VectMath, LinesIn2D) {
    const t_vect2 A = make_vect2(0, 0), B = make_vect2(2, 0);
    // Below the x axis is right of A->B.
    EXPECT_NEAR(vect2_signed_distance_to_line(make_vect2(1, -3), A, B), 3, 1e-6);
    EXPECT_NEAR(vect2_signed_distance_to_line(make_vect2(1, 3), A, B), -3, 1e-6);
    // Equal points define no line; the answer is 0, not a NaN from dividing by a zero length.
    EXPECT_EQ(vect2_signed_distance_to_line(make_vect2(1, 3), A, A), 0.0f);
    // The abscissa is a length measured from A, not a fraction of AB: with AB = 2 a fraction would
    // be 2.5.
    EXPECT_NEAR(vect2_abscissa_on_line(make_vect2(5, 7), A, B), 5, 1e-6);
    EXPECT_EQ(vect2_abscissa_on_line(make_vect2(5, 7), A, A), 0.0f);
    EXPECT_TRUE(vect2_right_of_line(A, B, make_vect2(7, 0))); // on the line
    EXPECT_TRUE(vect2_right_of_line(A, B, make_vect2(1, -1)));
    EXPECT_FALSE(vect2_right_of_line(A, B, make_vect2(1, 1)));

    // The third argument is a direction, not a second point, and needs no unit length: dot 6 over
    // squared length 4 is 1.5, and 1.5 * (2, 0) = (3, 0).
    EXPECT_THAT(vect2_project_on_line(make_vect2(3, 4), A, make_vect2(2, 0)),
                NearVec(make_vect2(3, 0), 1e-6));
    // Unlike the two-point routines above, a zero direction gives NaN here, so callers have to
    // exclude it beforehand. The check uses isnan because NaN never equals itself.
    const t_vect2 nan = vect2_project_on_line(make_vect2(3, 4), A, make_vect2(0, 0));
    EXPECT_TRUE(std::isnan(nan[0]) && std::isnan(nan[1]));

    // Here the line is given by two points. A vertical, a diagonal and a horizontal line follow,
    // so that a slope-based formula would fail on the first.
    EXPECT_EQ(vect2_foot_on_line(make_vect2(5, 9), make_vect2(2, 0), make_vect2(2, 3)), make_vect2(2, 9));
    EXPECT_THAT(vect2_foot_on_line(make_vect2(0, 2), make_vect2(0, 0), make_vect2(1, 1)),
                NearVec(make_vect2(1, 1), 1e-6));
    EXPECT_THAT(vect2_foot_on_line(make_vect2(3, 5), make_vect2(0, 1), make_vect2(4, 1)),
                NearVec(make_vect2(3, 1), 1e-6));

    // Mirror across the line y = x through (1, 1).
    const float h = std::sqrt(0.5f);
    // The direction has unit length. The offset (2, 0) has the component 2h along it; twice that
    // component is the vector (2, 2), and (2, 2) - (2, 0) = (0, 2), which added to (1, 1) gives
    // (1, 3).
    EXPECT_THAT(vect2_mirror_across_line(make_vect2(3, 1), make_vect2(1, 1), make_vect2(h, h)),
                NearVec(make_vect2(1, 3), 1e-6));
}

TEST(VectMath, SmallOperations2D) {
    EXPECT_EQ(vect2_shorten(make_vect2(0, 0), 2), make_vect2(0, 0));
    // The second argument is the length to take away, not the length to reach: 5 - 2 = 3, and 3/5
    // of (3, 4) is (1.8, 2.4).
    EXPECT_THAT(vect2_shorten(make_vect2(3, 4), 2), NearVec(make_vect2(1.8f, 2.4f), 1e-6));
    EXPECT_THAT(vect2_triangle_centroid(make_vect2(0, 0), make_vect2(3, 0), make_vect2(0, 3)),
                NearVec(make_vect2(1, 1), 1e-6));
    EXPECT_EQ(vect2_perpendicular(make_vect2(1, 2), false), make_vect2(2, -1));
    EXPECT_EQ(vect2_cross(make_vect2(1, 0), make_vect2(0, 1)), 1.0f);
    EXPECT_EQ(vect2_add_scaled(make_vect2(1, 1), make_vect2(2, -1), 3), make_vect2(7, -2));
    EXPECT_EQ(vect2_distance(make_vect2(1, 1), make_vect2(4, 5)), 5.0f);
    EXPECT_THAT(vect2_rotate(make_vect2(1, 0), kPi / 2), NearVec(make_vect2(0, 1), 1e-6));
    // The flag true turns clockwise; false turns the same way as vect2_rotate.
    EXPECT_THAT(vect2_rotate_dir(make_vect2(1, 0), true, kPi / 2), NearVec(make_vect2(0, -1), 1e-6));
    EXPECT_THAT(vect2_rotate_dir(make_vect2(1, 0), false, kPi / 2), NearVec(make_vect2(0, 1), 1e-6));
    t_vect2 a = make_vect2(1, 2), b = make_vect2(3, 4);
    vect2_swap(a, b);
    EXPECT_EQ(a, make_vect2(3, 4));
    EXPECT_EQ(b, make_vect2(1, 2));
    // This relies on the swap above: a now holds (3, 4) and b holds (1, 2).
    vect2_add_in_place(a, b);
    EXPECT_EQ(a, make_vect2(4, 6));
    EXPECT_EQ(vect2_to_vect3(make_vect2(1, 2), 3), make_vect3(1, 2, 3));
    EXPECT_EQ(vect3_to_vect2(make_vect3(1, 2, 3)), make_vect2(1, 2));
}

TEST(VectMath, LinesAndPlanesIn3D) {
    const t_vect3 A = make_vect3(0, 0, 0), B = make_vect3(0, 0, 5);
    // The line has no ends: the point's height of 9 lies beyond B at 5, yet only the offset (3, 4)
    // counts.
    EXPECT_NEAR(vect3_distance_to_line(make_vect3(3, 4, 9), A, B), 5, 1e-6);
    EXPECT_EQ(vect3_distance_to_line(make_vect3(3, 4, 9), A, A), 0.0f);
    EXPECT_NEAR(vect3_distance_sq_to_line_dir(make_vect3(3, 4, 9), A, make_vect3(0, 0, 1)), 25, 1e-5);
    // The direction is not normalized, so its length enters the result squared: doubling it turns
    // 25 into 100. Callers that want a true distance must pass a unit vector.
    EXPECT_NEAR(vect3_distance_sq_to_line_dir(make_vect3(3, 4, 9), A, make_vect3(0, 0, 2)), 100, 1e-4);
    // The projection does divide the length out, so the same direction (0, 0, 2) still gives the
    // height 9.
    EXPECT_THAT(vect3_project_on_line(make_vect3(3, 4, 9), A, make_vect3(0, 0, 2)),
                NearVec(make_vect3(0, 0, 9), 1e-6));

    const t_vect3 O = make_vect3(0, 0, 1), N = make_vect3(0, 0, 1);
    EXPECT_THAT(vect3_project_on_plane(O, N, make_vect3(2, 3, 7)), NearVec(make_vect3(2, 3, 1), 1e-6));
    const t_vect3 onPlane = make_vect3(2, 3, 1);
    // For a point on the plane the offset along N is exactly 0, so the point comes back unchanged
    // to the bit.
    EXPECT_EQ(vect3_project_on_plane(O, N, onPlane), onPlane);
    // A point on the plane itself counts as being on the positive side.
    EXPECT_TRUE(vect3_on_positive_side(O, N, make_vect3(5, 5, 1)));
    EXPECT_TRUE(vect3_on_positive_side(O, N, make_vect3(5, 5, 2)));
    EXPECT_FALSE(vect3_on_positive_side(O, N, make_vect3(5, 5, 0.5f)));
}

TEST(VectMath, SmallOperations3D) {
    const t_vect3 a = make_vect3(1, 2, 3), b = make_vect3(4, 5, 6);
    EXPECT_EQ(vect3_cross(make_vect3(1, 0, 0), make_vect3(0, 1, 0)), make_vect3(0, 0, 1));
    // The flag true exchanges the operands, which reverses the product.
    EXPECT_EQ(vect3_cross_ordered(make_vect3(1, 0, 0), make_vect3(0, 1, 0), true), make_vect3(0, 0, -1));
    EXPECT_EQ(vect3_dot(a, b), 32.0f);
    EXPECT_EQ(vect3_multiply_components(a, b), make_vect3(4, 10, 18));
    EXPECT_EQ(vect3_middle(a, b), make_vect3(2.5f, 3.5f, 4.5f));
    EXPECT_EQ(vect3_add_scaled(a, b, 2), make_vect3(9, 12, 15));
    // Applying this twice restores the vector, since both the negation and the swap undo
    // themselves.
    EXPECT_EQ(vect3_flip_x_swap_yz(a), make_vect3(-1, 3, 2));
    EXPECT_THAT(vect3_rotate_z(make_vect3(1, 0, 7), kPi / 2), NearVec(make_vect3(0, 1, 7), 1e-6));
    EXPECT_EQ(vect3_distance_sq(a, b), 27.0f);
    t_vect3 p = a, q = b;
    vect3_swap(p, q);
    EXPECT_EQ(p, b);
    EXPECT_EQ(q, a);
}

TEST(VectMath, RotationAboutAnAxisFollowsTheRightHandRule) {
    // The arguments are a point on the axis, the axis direction, the point to turn and the angle.
    // The offset (1, 0, 0) turns about z into (0, 1, 0), giving (1, 1, 0).
    EXPECT_THAT(vect3_rotate_axis(make_vect3(1, 0, 0), make_vect3(0, 0, 1), make_vect3(2, 0, 0), kPi / 2),
                NearVec(make_vect3(1, 1, 0), 1e-6));
    // About the x axis, y goes to z.
    EXPECT_THAT(vect3_rotate_axis(make_vect3(0, 0, 0), make_vect3(1, 0, 0), make_vect3(3, 1, 0), kPi / 2),
                NearVec(make_vect3(3, 0, 1), 1e-6));
    // A full turn about a slanted axis comes back.
    const float k = 1 / std::sqrt(3.0f);
    // P lies off the axis; a point on it would come back even from a wrong rotation.
    const t_vect3 P = make_vect3(0.3f, -2, 5);
    EXPECT_THAT(vect3_rotate_axis(make_vect3(1, 1, 1), make_vect3(k, k, k), P, 2 * kPi), NearVec(P, 1e-5));
}

TEST(AngleFromCosSin, CoversTheFullTurn) {
    const float pi = std::numbers::pi_v<float>;
    struct Case {
        t_vect2 cs;
        float angle;
    };
    // The first element names Case because the list's element type is deduced from it; the bare
    // braces after it convert to that type.
    for (Case c : {Case{{1, 0}, 0},
                   {{0, 1}, pi / 2},
                   {{-1, 0}, pi},
                   {{0, -1}, 3 * pi / 2},
                   {{0.7071f, -0.7071f}, 7 * pi / 4},
                   {{-0.7071f, -0.7071f}, 5 * pi / 4},
                   {{-0.7071f, 0.7071f}, 3 * pi / 4}}) {
        // The inputs 0.7071 are rounded, which shifts the angle by about 1e-5, so the tolerance is
        // wider than in the tests above.
        EXPECT_NEAR(angle_from_cos_sin(c.cs), c.angle, 1e-4) << c.cs[0] << "," << c.cs[1];
    }
}

} // namespace
} // namespace tv
