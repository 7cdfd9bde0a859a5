// Small scalar routines and the one-dimensional solver that moves a design variable until a
// measured quantity reaches its target.
#pragma once

#include "platform/notifier.h"

#include <cstdint>
#include <functional>

namespace tv {

// x rounded to the nearest integer (ties to even) when it lies within 1e-10 of it, so that values
// like 2.9999999999 left by float noise count as 3; otherwise the integer part toward zero.
int64_t trunc_snapped(double x);
// (e^x + e^-x) / 2
double hyperbolic_cosine(double x);
// ln(x + sqrt(x*x - 1)) for x > 1, else 0.
double hyperbolic_arccosine(double x);
// base^exponent through exp and ln for base > 0, else 0.
double power_positive(double base, double exponent);
double max_of_two(double a, double b);
double max_of_four(double a, double b, double c, double d);
// 1 for x >= 0 (0 included), else -1.
int32_t sign_of(double x);
// Real roots of a*x^2 + b*x + c = 0: returns 1 with x1 = (-b - sqrt(disc)) / 2a and
// x2 = (-b + sqrt(disc)) / 2a, or 0 when the discriminant is negative, leaving x1 and x2 as they
// were. a = 0 is not treated apart: the roots are then infinite or NaN.
int32_t solve_quadratic(float a, float b, float c, float& x1, float& x2);
void swap_int32(int32_t& a, int32_t& b);
template <class T> void swap_int32(T*& a, T*& b) {
    T* t = a;
    a = b;
    b = t;
}

// The function whose parameter the solver moves.
using ScalarFunction = std::function<float(float)>;

// Finds x with |target - F(x)| < tolerance and returns it.
//
// bracket_given: x0 and x1 are the two ends of an interval taken to hold the solution (not
// checked). Otherwise x0 is a start value and x1 a step: the interval is searched by stepping from
// x0 in the direction that moves F toward the target, at most max_iterations steps, stopping
// early at a turn of F when stop_on_turn is set. The interval is then refined by false position
// (regula_falsi) or bisection, at most max_iterations steps.
//
// failed is set to 1 when no interval is found (x = x0, iterations = 0, last_value = F(x0)), when
// the refinement stalls or runs out of steps, or when cancel answers true; else 0. iterations is
// the number of refinement steps, last_value the last value of F computed, and the result the
// last point evaluated. pump_messages, when given, runs between evaluations; cancel, when given,
// is read after each search step and at the end of each refinement step.
float find_parameter_for_value_ex(bool bracket_given, bool regula_falsi, int32_t max_iterations,
                                  const ScalarFunction& F, float target, float tolerance, float x0, float x1,
                                  int32_t& failed, int32_t& iterations, float& last_value,
                                  const CancelCheck& cancel = {}, const MessagePump& pump_messages = {},
                                  bool stop_on_turn = false);

// find_parameter_for_value_ex without the last value.
float find_parameter_for_value(bool bracket_given, bool regula_falsi, int32_t max_iterations,
                               const ScalarFunction& F, float target, float tolerance, float x0, float x1,
                               int32_t& failed, int32_t& iterations, const CancelCheck& cancel = {},
                               const MessagePump& pump_messages = {}, bool stop_on_turn = false);

} // namespace tv
