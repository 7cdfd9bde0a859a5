// Closed-form depth (camber) shapes of a curve along its chord. Abscissas are relative: 0 at the
// start of the chord, 1 at its end.
#pragma once

#include "foundation/types.h"

#include <array>

namespace tv {

// The two parabolic arcs of a profile whose maximum depth sits at relative position p:
// f(x) = k1*x + k2*x^2 + k3*max(x - p, 0)^2.
struct ParabolicDepth {
    float k1 = 0;
    float k2 = 0;
    float k3 = 0;
    float p = 0;
};

// Depth at x of the profile of maximum depth `depth` at position p; 0 everywhere when p is not
// strictly between 0 and 1.
float parabolic_depth_at(float x, float depth, float p);
float parabolic_depth_value(const ParabolicDepth& coefficients, float x);

using Mat77 = std::array<t_vect7, 7>;

// The Po the cubic profile is computed with: clamped to [0.001, 0.999] (no number stays so).
float cubic_profile_po(float Po);
// The five-knot cubic profile f(x) = c0 + c1*x + c2*x^2 + sum_i c(3+i)*max(x - X_i, 0)^3 through
// (0, 0), (Po/2, c1*Va), (Po, Va), ((Po+1)/2, c2*Va), (1, 0), with the end slopes tav and tar
// times the slopes of the chords to the quarter points. Po is clamped in place to
// [0.001, 0.999]; X receives the knots and c the seven coefficients.
void cubic_profile_coefficients(float& Po, float Va, float c1, float c2, float tav, float tar, t_vect5& X,
                                t_vect7& c);
// The knots and the right-hand side (values at the knots, entry and exit slopes), Po as given.
void cubic_profile_rhs(float Po, float Va, float c1, float c2, float tav, float tar, t_vect5& X, t_vect7& b);
// Rows 0..4: value at each knot; row 5: slope at X0; row 6: slope at X4.
Mat77 cubic_profile_matrix(const t_vect5& X);

// Gauss elimination with partial pivoting (the last of equal pivots wins) and back substitution,
// in 32-bit floats. A zero pivot yields non-finite values.
t_vect7 solve_linear_7x7(const Mat77& matrix, const t_vect7& b);

// Sampling step of a curve's evaluation mesh at x: 0.01 at both ends, 0.09 at x = 0.4.
float curve_mesh_step(float x);

} // namespace tv
