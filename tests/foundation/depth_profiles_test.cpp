/*
 * Checks two depth profiles over the chord from 0 to 1, a parabolic one and a cubic spline, along
 * with the linear solver and mesh step. The spline is found by filling a right-hand side and a 7 x
 * 7 matrix from five positions and solving for seven coefficients. The tests evaluate those
 * coefficients independently in double, so that rounding in the check stays small beside the float
 * results.
 */
#include "foundation/depth_profiles.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tv {
namespace {

// Value and slope of the cubic profile from its knots and coefficients.
double cubic_value(const t_vect5& X, const t_vect7& c, double x) {
    // A quadratic plus one cubic term for each of the first four positions; the fifth is the end
    // of the chord and adds no term.
    double f = c[0] + c[1] * x + c[2] * x * x;
    for (int i = 0; i < 4; ++i) {
        // Cutting the distance off at 0 switches a term on only to the right of its knot. It
        // starts there with zero value, slope and curvature, so the curve stays smooth.
        const double d = std::max(x - X[i], 0.0);
        f += c[3 + i] * d * d * d;
    }
    return f;
}

double cubic_slope(const t_vect5& X, const t_vect7& c, double x) {
    double s = c[1] + 2 * c[2] * x;
    for (int i = 0; i < 4; ++i) {
        const double d = std::max(x - X[i], 0.0);
        s += 3 * c[3 + i] * d * d;
    }
    return s;
}

TEST(DepthProfilesTest, ParabolicProfileShape) {
    struct Case {
        float depth, p;
    };
    for (Case c : {Case{0.1f, 0.4f}, Case{0.25f, 0.5f}, Case{-0.05f, 0.3f}, Case{0.12f, 0.9f}}) {
        EXPECT_NEAR(parabolic_depth_at(0, c.depth, c.p), 0, 1e-7) << c.p;
        EXPECT_NEAR(parabolic_depth_at(1, c.depth, c.p), 0, 1e-6) << c.p;
        EXPECT_NEAR(parabolic_depth_at(c.p, c.depth, c.p), c.depth, 1e-6) << c.p;
        // The maximum: zero slope on both sides of p, and nowhere deeper.
        const float h = 1e-3f;
        // Equal depths at the same small distance on either side of p show that the curve is level
        // there.
        EXPECT_NEAR(parabolic_depth_at(c.p - h, c.depth, c.p), parabolic_depth_at(c.p + h, c.depth, c.p),
                    std::fabs(c.depth) * 1e-4)
            << c.p;
        for (float x = 0; x <= 1.0f; x += 0.05f)
            EXPECT_LE(std::fabs(parabolic_depth_at(x, c.depth, c.p)), std::fabs(c.depth) * (1 + 1e-6f)) << x;
    }
    // A maximum at or beyond an end of the chord yields a flat profile instead of a division by
    // zero.
    for (float p : {0.0f, 1.0f, -0.5f, 1.5f})
        for (float x : {0.0f, 0.3f, 1.0f})
            EXPECT_EQ(parabolic_depth_at(x, 0.2f, p), 0) << p << " " << x;
}

TEST(DepthProfilesTest, ParabolicValueFromCoefficients) {
    ParabolicDepth c;
    c.k1 = 1;
    c.k2 = 2;
    c.k3 = 3;
    c.p = 0.5f;
    // At 0.25, before p, the k3 term is off: 0.25 + 0.125 = 0.375. At 1 it adds 3 * 0.5 * 0.5,
    // giving 3.75.
    EXPECT_FLOAT_EQ(parabolic_depth_value(c, 0.25f), 0.25f + 2 * 0.0625f);
    EXPECT_FLOAT_EQ(parabolic_depth_value(c, 1.0f), 1 + 2 + 3 * 0.25f);
}

TEST(DepthProfilesTest, CubicProfilePassesThroughItsPointsWithItsSlopes) {
    struct Case {
        float Po, Va, c1, c2, tav, tar;
    };
    for (Case k : {Case{0.4f, 0.12f, 0.8f, 0.7f, 1.0f, 1.0f}, Case{0.5f, 1.0f, 0.6f, 0.6f, 1.3f, 0.8f},
                   Case{0.2f, 0.2f, 0.9f, 0.5f, 1.1f, 1.2f}, Case{0.95f, -0.1f, 0.5f, 0.9f, 0.7f, 1.5f}}) {
        float Po = k.Po;
        t_vect5 X{};
        t_vect7 c{};
        cubic_profile_coefficients(Po, k.Va, k.c1, k.c2, k.tav, k.tar, X, c);
        EXPECT_EQ(Po, k.Po);
        // The absolute part keeps the tolerance above zero for small depths.
        const double tol = 1e-4 * std::fabs(k.Va) + 1e-6;
        EXPECT_NEAR(cubic_value(X, c, 0), 0, tol) << k.Po;
        EXPECT_NEAR(cubic_value(X, c, Po / 2), k.c1 * k.Va, tol) << k.Po;
        EXPECT_NEAR(cubic_value(X, c, Po), k.Va, tol) << k.Po;
        EXPECT_NEAR(cubic_value(X, c, (Po + 1) / 2), k.c2 * k.Va, tol) << k.Po;
        EXPECT_NEAR(cubic_value(X, c, 1), 0, tol) << k.Po;
        // The end slopes are multiples of the straight line from each end to the nearest middle
        // point. In the first case that is 0.8 * 0.12 / 0.2 = 0.48 at the front and 0.7 * 0.12 /
        // -0.3 = -0.28 at the back.
        const double s_in = k.tav * k.c1 * k.Va / (Po / 2);
        const double s_out = k.tar * k.c2 * k.Va / ((Po + 1) / 2 - 1);
        EXPECT_NEAR(cubic_slope(X, c, 0), s_in, 1e-3 * std::fabs(s_in)) << k.Po;
        EXPECT_NEAR(cubic_slope(X, c, 1), s_out, 1e-3 * std::fabs(s_out)) << k.Po;
    }
}

TEST(DepthProfilesTest, CubicProfileClampsPositionInPlace) {
    struct Case {
        float in, out;
    };
    // At 0 or 1 two positions would coincide and the slope formulas would divide by 0. The
    // position is changed in the caller's variable, so it agrees with the knots returned.
    for (Case k : {Case{0, 0.001f}, Case{-3, 0.001f}, Case{1, 0.999f}, Case{2, 0.999f}}) {
        float Po = k.in;
        t_vect5 X{};
        t_vect7 c{};
        cubic_profile_coefficients(Po, 0.1f, 0.8f, 0.7f, 1, 1, X, c);
        EXPECT_EQ(Po, k.out);
        EXPECT_EQ(X[2], k.out);
        for (float v : c)
            EXPECT_TRUE(std::isfinite(v)) << k.in;
    }
}

TEST(DepthProfilesTest, RightHandSideAndMatrix) {
    t_vect5 X{};
    t_vect7 b{};
    cubic_profile_rhs(0.4f, 2, 0.5f, 0.25f, 2, 3, X, b);
    EXPECT_EQ(X, (t_vect5{0, 0.2f, 0.4f, 0.7f, 1}));
    EXPECT_FLOAT_EQ(b[1], 1);
    EXPECT_FLOAT_EQ(b[2], 2);
    EXPECT_FLOAT_EQ(b[3], 0.5f);
    // Rows 0 to 4 hold the depths at the five positions, rows 5 and 6 the end slopes: 2 * 1 / 0.2
    // = 10 and 3 * 0.5 / -0.3 = -5.
    EXPECT_FLOAT_EQ(b[5], 2 * 1 / 0.2f);
    EXPECT_FLOAT_EQ(b[6], 3 * 0.5f / -0.3f);
    const Mat77 a = cubic_profile_matrix(X);
    // Columns 3 to 6 belong to the knots 0 to 3, so this entry is the term of knot 1 at position
    // 3: 0.7 - 0.2 = 0.5, cubed.
    EXPECT_FLOAT_EQ(a[3][4], 0.5f * 0.5f * 0.5f); // (X3 - X1)^3
    EXPECT_EQ(a[1][5], 0);                        // knot 1 lies before knot 2
    EXPECT_EQ(a[5], (t_vect7{0, 1, 0, 0, 0, 0, 0}));
    EXPECT_FLOAT_EQ(a[6][6], 3 * 0.3f * 0.3f);
}

TEST(DepthProfilesTest, SolverPivotsAndLeavesInputsAlone) {
    // A zero leading entry needs a row exchange; the system is a permuted diagonal plus coupling.
    Mat77 a{};
    for (int i = 0; i < 7; ++i)
        a[i][(i + 1) % 7] = float(i + 2);
    // Column 0 now has 0.5 in row 3 and 8 in row 6 but 0 on the diagonal, so elimination without a
    // row exchange would divide by 0.
    a[3][0] = 0.5f;
    const Mat77 aCopy = a;
    const t_vect7 want = {1, -2, 3, -4, 5, -6, 7};
    t_vect7 b{};
    for (int i = 0; i < 7; ++i)
        for (int j = 0; j < 7; ++j)
            b[i] += a[i][j] * want[j];
    const t_vect7 bCopy = b;
    const t_vect7 x = solve_linear_7x7(a, b);
    for (int i = 0; i < 7; ++i)
        EXPECT_NEAR(x[i], want[i], 1e-5) << i;
    EXPECT_EQ(a, aCopy);
    EXPECT_EQ(b, bCopy);

    // A singular matrix raises no error; it shows as a non-finite result, which the caller has to
    // test for.
    Mat77 singular{};
    const t_vect7 y = solve_linear_7x7(singular, b);
    EXPECT_FALSE(std::isfinite(y[6]));
}

TEST(DepthProfilesTest, MeshStep) {
    EXPECT_FLOAT_EQ(curve_mesh_step(0), 0.01f);
    EXPECT_FLOAT_EQ(curve_mesh_step(1), 0.01f);
    EXPECT_NEAR(curve_mesh_step(0.4f), 0.09f, 1e-7);
    // The step peaks at 0.4 and shrinks towards both ends. 0.39 and 0.41 make sure the peak is not
    // a plateau.
    for (float x : {0.1f, 0.3f, 0.39f, 0.41f, 0.6f, 0.9f}) {
        EXPECT_LT(curve_mesh_step(x), 0.09f) << x;
        EXPECT_GT(curve_mesh_step(x), 0.01f) << x;
    }
}

} // namespace
} // namespace tv
