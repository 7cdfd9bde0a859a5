/*
 * Checks 4x4 float matrices, angle triples and quaternions against hand-worked results and against
 * each other. Matrices are indexed [row][column] and act on column vectors, with the translation
 * in column 3. Small helpers build inputs and compare whole matrices row by row. Many tests go
 * there and back: angles to matrix to angles, or matrix to quaternion to matrix, and the inverse
 * is judged by its product with the source. Exact comparisons are kept for results that must come
 * out bit for bit, such as writing over an input.
 */
#include "foundation/mat44.h"

#include "support/float_matchers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace tv {
namespace {

using test::NearVec;

constexpr float kPiMat44 = std::numbers::pi_v<float>;

// The 16 values are row-major: element (r, c) comes from e[4 * r + c], so e[3], e[7] and e[11]
// become the translation.
t_mat44 rows(std::array<float, 16> e) {
    t_mat44 m;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m[r][c] = e[4 * r + c];
    return m;
}

// EXPECT does not stop at the first mismatch, so one call can report several differing rows.
void expect_mat_near(const t_mat44& a, const t_mat44& b, float tol) {
    for (int r = 0; r < 4; ++r)
        EXPECT_THAT(a[r], NearVec(b[r], tol)) << "row " << r;
}

t_mat44 identity() {
    return mat44_translation(t_vect3{0, 0, 0});
}

// The helpers Rx, Ry and Rz set one angle of the triple and leave the flag true; a test that needs
// the other y direction must call mat44_from_angles itself.
t_mat44 Rx(float a) {
    return mat44_from_angles({a, 0, 0}, true);
}
t_mat44 Ry(float a) {
    return mat44_from_angles({0, a, 0}, true);
}
t_mat44 Rz(float a) {
    return mat44_from_angles({0, 0, a}, true);
}

TEST(Mat44Test, ElementaryRotationsFollowTheRightHandRule) {
    // A quarter turn about z takes x to y, about x takes y to z, about y takes z to x.
    EXPECT_THAT(mat44_transform_point(Rz(kPiMat44 / 2), {1, 0, 0}), NearVec(t_vect3{0, 1, 0}, 1e-6));
    EXPECT_THAT(mat44_transform_point(Rx(kPiMat44 / 2), {0, 1, 0}), NearVec(t_vect3{0, 0, 1}, 1e-6));
    EXPECT_THAT(mat44_transform_point(Ry(kPiMat44 / 2), {0, 0, 1}), NearVec(t_vect3{1, 0, 0}, 1e-6));
    // With the flag clear the y rotation runs the other way.
    EXPECT_THAT(mat44_transform_point(mat44_from_angles({0, kPiMat44 / 2, 0}, false), {0, 0, 1}),
                NearVec(t_vect3{-1, 0, 0}, 1e-6));
}

TEST(Mat44Test, AnglesComposeAsRxRyRzAfterTranslation) {
    const t_vect3 angles{0.3f, -0.7f, 1.1f};
    const t_vect3 t{1, -2, 3};
    for (bool ysign : {true, false}) {
        // Only the y factor depends on the flag, so Rx and Rz can serve for both values. In the
        // product below, Rz stands rightmost and acts on a point first, and the translation acts
        // last.
        const t_mat44 yRot = mat44_from_angles({0, angles[1], 0}, ysign);
        const t_mat44 expected = mat44_multiply(
            mat44_translation(t), mat44_multiply(Rx(angles[0]), mat44_multiply(yRot, Rz(angles[2]))));
        expect_mat_near(mat44_from_angles_translation(angles, t, ysign), expected, 1e-6f);
        // Exact equality holds because t goes into column 3 unchanged; a rotation applied to it
        // would alter the numbers.
        EXPECT_EQ(mat44_get_translation(mat44_from_angles_translation(angles, t, ysign)), t);
        expect_mat_near(mat44_from_angles_translation({0, 0, 0}, t, ysign), mat44_translation(t), 0);
    }
}

TEST(Mat44Test, AngleRoundTrips) {
    // The y angles stay inside ±pi/2. Beyond that the triple is not unique: (x + pi, pi - y, z +
    // pi) describes the same rotation as (x, y, z), so the input could not be expected back.
    const std::vector<t_vect3> cases = {
        {0.1f, 0.2f, 0.3f}, {-1.2f, 0.9f, 2.5f}, {3.0f, -1.4f, -3.0f}, {0, 0, 0}};
    for (const t_vect3& a : cases)
        for (bool ysign : {true, false}) {
            const t_vect3 back = mat44_to_angles(mat44_from_angles(a, ysign), ysign);
            EXPECT_THAT(back, NearVec(a, 2e-6)) << ysign;
        }
}

TEST(Mat44Test, GimbalLockPutsTheWholeTurnInZ) {
    // ay = pi/2 makes m2 = 1: x and z rotate about the same axis, only their sum is known.
    for (bool ysign : {true, false}) {
        // Clearing the flag reverses the y turn, so the angle changes sign too and both passes
        // reach m[0][2] = 1.
        const float ay = ysign ? kPiMat44 / 2 : -kPiMat44 / 2;
        const t_mat44 m = mat44_from_angles({0.4f, ay, 0.3f}, ysign);
        ASSERT_NEAR(m[0][2], 1, 1e-6);
        const t_vect3 back = mat44_to_angles(m, ysign);
        EXPECT_EQ(back[0], 0);
        // The angle is ill-conditioned here: a sine one float step below 1, about 6e-8 less,
        // already moves it by about 3.5e-4 rad, hence the wide tolerance.
        EXPECT_NEAR(back[1], ay, 1e-3);
        // At this lock m[1][0] is sin(x + z) and m[1][1] is cos(x + z), so atan2 yields 0.4 + 0.3
        // = 0.7 while x is reported as 0.
        EXPECT_FLOAT_EQ(back[2], std::atan2(m[1][0], m[1][1]));
        EXPECT_NEAR(back[2], 0.7f, 1e-5);
        // The angles read back rebuild the same rotation.
        expect_mat_near(mat44_from_angles(back, ysign), m, 1e-3f);
    }
    // An m2 slightly beyond 1 from rounding is clamped, not NaN.
    t_mat44 m = identity();
    // Only the elements that matter at the lock are set; row 2 stays as in the identity, so this
    // is no true rotation. atan2(1, 0) gives the expected z of pi/2.
    m[0][0] = 0;
    m[0][2] = 1.0000001f;
    m[1][0] = 1;
    m[1][1] = 0;
    const t_vect3 back = mat44_to_angles(m, true);
    EXPECT_THAT(back, NearVec(t_vect3{0, kPiMat44 / 2, kPiMat44 / 2}, 1e-6));
}

TEST(Mat44Test, MultiplyIntoAnInput) {
    const t_mat44 A = mat44_from_angles_translation({0.2f, 0.5f, -0.4f}, {1, 2, 3}, true);
    const t_mat44 B = mat44_from_angles_translation({-0.6f, 0.1f, 0.9f}, {-3, 0, 2}, true);
    const t_mat44 expected = mat44_multiply(A, B);
    // The output may be either operand. Elements written early must not be read back as input for
    // later ones, or the result would differ from the one computed into a separate matrix.
    t_mat44 a = A;
    mat44_multiply(a, B, a);
    EXPECT_EQ(a, expected);
    t_mat44 b = B;
    mat44_multiply(A, b, b);
    EXPECT_EQ(b, expected);
}

TEST(Mat44Test, TransformsDivideByW) {
    t_mat44 m = mat44_translation({1, 2, 3});
    // With w = 2, the point (1, 1, 1) moves to (2, 3, 4) and is then halved to (1, 1.5, 2).
    m[3][3] = 2;
    EXPECT_THAT(mat44_transform_point(m, {1, 1, 1}), NearVec(t_vect3{1, 1.5f, 2}, 0));
    EXPECT_THAT(mat44_transform_point2d(m, {1, 1}), NearVec(t_vect2{1, 1.5f}, 0));
    // A w of 0 is not special-cased: 2 / 0 gives infinity, which callers have to expect.
    m[3][3] = 0;
    const t_vect3 inf = mat44_transform_point(m, {1, 1, 1});
    EXPECT_TRUE(std::isinf(inf[0]));
    EXPECT_EQ(mat44_without_translation(mat44_translation({4, 5, 6})), identity());
}

TEST(Mat44Test, InverseOfPlacementsAndOfZeroDiagonal) {
    const std::vector<t_mat44> cases = {
        mat44_from_angles_translation({0.3f, -0.2f, 1.2f}, {5, -1, 2}, true),
        rows({2, 0, 0, 1, 0, 4, 0, 2, 0, 0, 0.5f, 3, 0, 0, 0, 1}),
        // m0 is exactly 0 but the matrix is a quarter turn: the general inversion takes over.
        rows({0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}),
        mat44_from_angles_translation({0, kPiMat44 / 2, 0}, {1, 1, 1}, true),
    };
    // Each inverse is checked through its product with the source, then computed again over its
    // own input, which must give identical bits.
    for (size_t k = 0; k < cases.size(); ++k) {
        const t_mat44 inv = mat44_inverse(cases[k]);
        expect_mat_near(mat44_multiply(cases[k], inv), identity(), 2e-6f);
        t_mat44 inPlace = cases[k];
        mat44_inverse(inPlace, inPlace);
        EXPECT_EQ(inPlace, inv) << k;
    }
    const t_mat44 quarter = rows({0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    expect_mat_near(mat44_inverse(quarter), rows({0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}), 0);
}

TEST(Mat44Test, AxisAngleAndFrames) {
    const t_mat44 r = mat44_axis_angle({0, 0, 1}, kPiMat44 / 2);
    EXPECT_THAT(mat44_transform_point(r, {2, 0, 0}), NearVec(t_vect3{0, 2, 0}, 1e-6));
    // The axis has unit length: 3 * s * s = 1. A third of a turn about this diagonal carries x to
    // y.
    const float s = 1 / std::sqrt(3.0f);
    const t_mat44 third = mat44_axis_angle({s, s, s}, 2 * kPiMat44 / 3);
    EXPECT_THAT(mat44_transform_point(third, {1, 0, 0}), NearVec(t_vect3{0, 1, 0}, 1e-6));
    EXPECT_THAT(third[3], NearVec(t_vect4{0, 0, 0, 1}, 0));

    expect_mat_near(mat44_from_frame({1, 2, 3}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}),
                    mat44_translation({1, 2, 3}), 0);
    // A frame whose axes are the images of x, y, z under a rotation is that rotation, placed at O.
    const t_mat44 rot = mat44_from_angles({0.4f, 0.8f, -0.3f}, true);
    // The images of x, y and z are the columns of the matrix, so each axis is read down a column,
    // not along a row.
    const t_vect3 u{rot[0][0], rot[1][0], rot[2][0]};
    const t_vect3 v{rot[0][1], rot[1][1], rot[2][1]};
    const t_vect3 w{rot[0][2], rot[1][2], rot[2][2]};
    t_mat44 expected = rot;
    expected[0][3] = 7;
    expected[1][3] = 8;
    expected[2][3] = 9;
    expect_mat_near(mat44_from_frame({7, 8, 9}, u, v, w), expected, 1e-6f);
}

TEST(Mat44Test, QuaternionFromMatrixBranches) {
    struct Case {
        const char* name;
        t_mat44 m;
        t_vect4 q;
    };
    // The scalar part comes first, so the identity is (1, 0, 0, 0). In the three half turns it is
    // cos(pi/2) = 0, and the result must be built from the largest vector term instead of dividing
    // by the scalar.
    const std::vector<Case> cases = {
        {"identity", identity(), {1, 0, 0, 0}},
        {"Rz(pi), z largest", Rz(kPiMat44), {0, 0, 0, 1}},
        {"Rx(pi), x largest", Rx(kPiMat44), {0, 1, 0, 0}},
        {"Ry(pi), y largest", Ry(kPiMat44), {0, 0, 1, 0}},
    };
    for (const Case& c : cases) {
        const t_vect4 q = quat_from_mat33(mat44_to_mat33(c.m), kQuatMethodLargestTerm);
        // A quaternion and its negative are the same rotation.
        const float sign = (q[0] + q[1] + q[2] + q[3]) < 0 ? -1.0f : 1.0f;
        EXPECT_THAT((t_vect4{sign * q[0], sign * q[1], sign * q[2], sign * q[3]}), NearVec(c.q, 1e-6))
            << c.name;
    }
}

TEST(Mat44Test, QuaternionRoundTripReproducesTheRotation) {
    // The list includes turns of exactly and nearly pi, where the scalar part is close to 0.
    // Comparing matrices avoids the sign ambiguity of the quaternion.
    const std::vector<t_vect3> angles = {{0.1f, 0.2f, 0.3f},  {3.0f, 0.1f, -0.2f}, {0.2f, 3.1f, 0.0f},
                                         {-2.0f, 1.0f, 2.9f}, {kPiMat44, 0, 0},    {0, 0, kPiMat44}};
    for (const t_vect3& a : angles) {
        const t_mat44 R = mat44_from_angles(a, true);
        const t_vect4 q = quat_from_mat33(mat44_to_mat33(R), kQuatMethodLargestTerm);
        expect_mat_near(quat_to_mat44(q), R, 2e-6f);
        // The axes form gives the same quaternion.
        const t_vect3 u{R[0][0], R[1][0], R[2][0]};
        const t_vect3 v{R[0][1], R[1][1], R[2][1]};
        const t_vect3 w{R[0][2], R[1][2], R[2][2]};
        EXPECT_EQ(quat_from_axes(u, v, w, kQuatMethodLargestTerm), q);
    }
}

TEST(Mat44Test, QuaternionFromVectorPart) {
    // The scalar part is rebuilt as sqrt(1 - |v|²): 1 - 0.36 = 0.64 gives 0.8. For (1, 1, 0) the
    // radicand is -1, and the result is NaN rather than a clamped 0.
    EXPECT_THAT(quat_from_vector_part({0.6f, 0, 0}), NearVec(t_vect4{0.8f, 0.6f, 0, 0}, 1e-6));
    EXPECT_THAT(quat_from_vector_part({0, 0, 0}), NearVec(t_vect4{1, 0, 0, 0}, 0));
    EXPECT_TRUE(std::isnan(quat_from_vector_part({1, 1, 0})[0]));
}

TEST(Mat44Test, Mat33KeepsTheUpperBlock) {
    const t_mat44 m = rows({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    EXPECT_EQ(mat44_to_mat33(m), (Mat33{1, 2, 3, 5, 6, 7, 9, 10, 11}));
}

} // namespace
} // namespace tv
