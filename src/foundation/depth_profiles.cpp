/*
 * Computes curves over x from 0 to 1: a parabola with a correction past a given point, a cubic
 * spline through five points, and a mesh step. For the spline, cubic_profile_coefficients limits
 * Po, has the knots and right-hand side filled, builds the matrix from those knots and solves for
 * the seven coefficients. Rows of the matrix and entries of the right-hand side must keep the same
 * order.
 */
#include "foundation/depth_profiles.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tv {

float parabolic_depth_value(const ParabolicDepth& c, float x) {
    // Zero up to p and squared beyond it, so the third term joins without a jump or a kink.
    const double m = std::max(double(x) - double(c.p), 0.0);
    return static_cast<float>(double(c.k1) * x + double(c.k2) * x * x + double(c.k3) * m * m);
}

float parabolic_depth_at(float x, float depth, float p) {
    if (p <= 0 || p >= 1)
        return 0;
    ParabolicDepth c;
    c.p = p;
    c.k1 = static_cast<float>(2.0 * depth / p);
    c.k2 = static_cast<float>(-double(depth) / (double(p) * p));
    // k1 and k2 put the value depth, with zero slope, at x = p; k3 brings the curve back to 0 at x
    // = 1. Depth 4 with p 0.5 gives 16, -16 and 0.
    c.k3 = static_cast<float>(-(double(c.k1) + c.k2) / ((1.0 - p) * (1.0 - p)));
    return parabolic_depth_value(c, x);
}

void cubic_profile_rhs(float Po, float Va, float c1, float c2, float tav, float tar, t_vect5& X, t_vect7& b) {
    X = {0.0f, Po / 2.0f, Po, (Po + 1.0f) / 2.0f, 1.0f};
    const float y1 = c1 * Va;
    const float y3 = c2 * Va;
    // The end slopes are chord slopes scaled by tav and tar.
    const float s_in = tav * (y1 - 0.0f) / (X[1] - X[0]);
    const float s_out = tar * (y3 - 0.0f) / (X[3] - X[4]);
    b = {0.0f, y1, Va, y3, 0.0f, s_in, s_out};
}

Mat77 cubic_profile_matrix(const t_vect5& X) {
    // Each cube is 0 left of its knot, which keeps the curve and its first two derivatives
    // continuous there.
    auto cube = [](float d) { return d > 0 ? d * d * d : 0.0f; };
    Mat77 a{};
    for (int k = 0; k < 5; ++k) {
        const float xk = X[k];
        a[k] = {1.0f, xk, xk * xk, cube(xk - X[0]), cube(xk - X[1]), cube(xk - X[2]), cube(xk - X[3])};
    }
    a[5] = {0.0f, 1.0f, 2.0f * X[0], 0.0f, 0.0f, 0.0f, 0.0f};
    const float x4 = X[4];
    a[6] = {0.0f,
            1.0f,
            2.0f * x4,
            3.0f * (x4 - X[0]) * (x4 - X[0]),
            3.0f * (x4 - X[1]) * (x4 - X[1]),
            3.0f * (x4 - X[2]) * (x4 - X[2]),
            3.0f * (x4 - X[3]) * (x4 - X[3])};
    return a;
}

t_vect7 solve_linear_7x7(const Mat77& matrix, const t_vect7& rhs) {
    Mat77 a = matrix;
    t_vect7 b = rhs;
    for (int k = 0; k < 6; ++k) {
        int pivot = k;
        float best = std::fabs(a[k][k]);
        for (int r = k + 1; r < 7; ++r) {
            const float v = std::fabs(a[r][k]);
            if (v >= best) {
                best = v;
                pivot = r;
            }
        }
        if (pivot != k) {
            std::swap(a[pivot], a[k]);
            std::swap(b[pivot], b[k]);
        }
        for (int r = k + 1; r < 7; ++r) {
            const float f = a[r][k] / a[k][k];
            // Entries below the diagonal are not cleared, because nothing reads them again.
            for (int c = k + 1; c < 7; ++c)
                a[r][c] -= f * a[k][c];
            b[r] -= f * b[k];
        }
    }
    t_vect7 x{};
    for (int k = 6; k >= 0; --k) {
        float s = b[k];
        for (int c = k + 1; c < 7; ++c)
            s -= a[k][c] * x[c];
        x[k] = s / a[k][k];
    }
    return x;
}

// Keeps the knots apart: at Po = 0 the first three would coincide and the chord slope would divide
// by zero.
float cubic_profile_po(float Po) {
    if (Po < 0.001f)
        return 0.001f;
    if (Po > 0.999f)
        return 0.999f;
    return Po;
}

void cubic_profile_coefficients(float& Po, float Va, float c1, float c2, float tav, float tar, t_vect5& X,
                                t_vect7& c) {
    Po = cubic_profile_po(Po);
    t_vect7 b{};
    cubic_profile_rhs(Po, Va, c1, c2, tav, tar, X, b);
    c = solve_linear_7x7(cubic_profile_matrix(X), b);
}

float curve_mesh_step(float x) {
    const double xd = x;
    // Reaches 1 at x = 0.4 from both sides and 0 at the ends, so the step runs from 0.01 up to
    // 0.09 and back.
    const double a = xd < 0.4 ? xd * xd / 0.16 : (1.0 - xd) * (1.0 - xd) / 0.36;
    return static_cast<float>(0.01 + 0.08 * a * std::exp(1.0 - a));
}

} // namespace tv
