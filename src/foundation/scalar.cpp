/*
 * Provides guarded scalar helpers and a solver that looks for the parameter at which a function
 * reaches a target value. The solver works in two phases: unless the caller supplies an interval,
 * it steps away from the start until the target is enclosed, then narrows that interval by
 * bisection or false position. Arithmetic is mostly done in double and stored as float, so the
 * interval can shrink no further than neighbouring floats. The message pump and the cancel check
 * run inside both phases.
 */
#include "foundation/scalar.h"

#include "foundation/numeric.h"
#include "foundation/tolerances.h"

#include <cmath>

namespace tv {

int64_t trunc_snapped(double x) {
    // Rounds first, then steps back toward zero if rounding went away from it. 2.7 rounds to 3 and
    // gives 2; -2.7 rounds to -3 and gives -2; 2.5 rounds to 2 and stays.
    const int64_t r = Round(x);
    const double rd = static_cast<double>(r);
    if (std::fabs(rd - x) <= kIntegerSnap)
        return r;
    if (x > 0.0 && rd > x)
        return r - 1;
    if (x <= 0.0 && rd < x)
        return r + 1;
    return r;
}

double hyperbolic_cosine(double x) {
    return (std::exp(x) + std::exp(-x)) / 2.0;
}

double hyperbolic_arccosine(double x) {
    if (x > 1.0)
        return std::log(x + std::sqrt(x * x - 1.0));
    return 0.0;
}

double power_positive(double base, double exponent) {
    // The logarithm needs a positive base, so a base of 0 gives 0 even when the exponent is 0.
    if (base > 0.0)
        return std::exp(exponent * std::log(base));
    return 0.0;
}

double max_of_two(double a, double b) {
    return a > b ? a : b;
}

double max_of_four(double a, double b, double c, double d) {
    return max_of_two(max_of_two(a, b), max_of_two(c, d));
}

int32_t sign_of(double x) {
    return x >= 0.0 ? 1 : -1;
}

int32_t solve_quadratic(float a, float b, float c, float& x1, float& x2) {
    // The result is a flag, not a count of roots: a double root also returns 1, with x1 equal to
    // x2. For a = 1, b = -3, c = 2 the roots are x1 = 1 and x2 = 2; with all signs reversed, the
    // negative divisor swaps them to 2 and 1.
    const float disc = float(double(b) * b - 4.0 * a * c);
    if (disc < 0.0f)
        return 0;
    const double root = std::sqrt(double(disc));
    x1 = float((-double(b) - root) / (2.0 * a));
    x2 = float((-double(b) + root) / (2.0 * a));
    return 1;
}

void swap_int32(int32_t& a, int32_t& b) {
    const int32_t t = a;
    a = b;
    b = t;
}

float find_parameter_for_value_ex(bool bracket_given, bool regula_falsi, int32_t max_iterations,
                                  const ScalarFunction& F, float target, float tolerance, float x0, float x1,
                                  int32_t& failed, int32_t& iterations, float& last_value,
                                  const CancelCheck& cancel, const MessagePump& pump_messages,
                                  bool stop_on_turn) {
    const auto pump = [&] {
        if (pump_messages)
            pump_messages();
    };
    const auto cancelled = [&] { return cancel && cancel(); };
    // The product is compared at full precision: rounded to 32 bits, two tiny differences of the
    // same sign underflow to 0 and would pass for a bracket that does not exist.
    const auto encloses = [&](float fa, float fb) {
        return (double(fa) - target) * (double(fb) - target) <= 0.0;
    };

    float a, b, fa, fb, x;
    if (bracket_given) {
        a = x0;
        b = x1;
        fa = F(a);
        fb = F(b);
        x = float((double(a) + b) / 2.0);
        last_value = fa;
    } else {
        a = x0;
        fa = F(a);
        float dir = 1.0f;
        b = float(double(x0) + x1);
        fb = F(b);
        // A first step that moves F away from the target, or not at all, turns the search to the
        // other side of x0.
        if ((double(fb) - fa) * (double(target) - fa) <= 0.0) {
            dir = -1.0f;
            b = float(double(x0) - x1);
            fb = F(b);
        }
        // Taken after the direction is settled, so its sign is the way F moves at the start; a
        // later change of opposite sign is a turn.
        const float d0 = fb - fa;
        last_value = fa;

        int32_t steps = 0;
        bool stop = false; // cancel seen or turn seen
        bool was_cancelled = false;
        // The end a stays at x0 while b moves outward, so the interval grows rather than slides.
        // With F(x) = x, target 3, x0 = 1 and a step of 0.5, b goes 1.5, 2, 2.5, 3 and encloses
        // the target after 3 steps.
        while (!encloses(fa, fb) && steps < max_iterations && !stop) {
            const float previous = fb;
            b = float(double(b) + double(dir) * x1);
            fb = F(b);
            ++steps;
            pump();
            if (cancelled()) {
                was_cancelled = true;
                stop = true;
            }
            if (stop_on_turn && (double(fb) - previous) * d0 < 0.0)
                stop = true;
        }
        // A turn seen on the very step that encloses the target still counts as success, whereas a
        // cancel discards the interval.
        if (!encloses(fa, fb) || was_cancelled) {
            failed = 1;
            iterations = 0;
            last_value = fa;
            return x0;
        }
        x = x0;
    }

    int32_t i = 0;
    for (;;) {
        pump();
        ++i;
        // False position takes the point where the straight line through both ends meets the
        // target: a = 0, b = 4, fa = 1, fb = 9 and target 3 give x = 1.
        if (regula_falsi)
            x = float(double(a) + (double(b) - a) / (double(fb) - fa) * (double(target) - fa));
        else
            x = float((double(a) + b) / 2.0);
        const float fx = F(x);
        pump();
        last_value = fx;

        const float s = float((double(target) - fa) * (double(target) - fx));
        if (s == 0.0f) {
            failed = 0;
            break;
        }
        // A negative product means the target lies between F(a) and F(x), so b moves in to x; a
        // positive one moves a instead.
        if (s < 0.0f) {
            // x has fallen on an end of the interval, so replacing that end would change nothing
            // and the same step would repeat until the limit.
            if (x == b) {
                failed = 1;
                break;
            }
            b = x;
            fb = fx;
        } else if (s > 0.0f) {
            if (x == a) {
                failed = 1;
                break;
            }
            a = x;
            fa = fx;
        }
        // Tested before the step limit, so the last allowed step can still succeed.
        if (std::fabs(double(target) - fx) < tolerance) {
            failed = 0;
            break;
        }
        if (i >= max_iterations || a == b) {
            failed = 1;
            break;
        }
        pump();
        if (cancelled()) {
            failed = 1;
            break;
        }
    }
    iterations = i;
    return x;
}

float find_parameter_for_value(bool bracket_given, bool regula_falsi, int32_t max_iterations,
                               const ScalarFunction& F, float target, float tolerance, float x0, float x1,
                               int32_t& failed, int32_t& iterations, const CancelCheck& cancel,
                               const MessagePump& pump_messages, bool stop_on_turn) {
    float last_value = 0.0f;
    return find_parameter_for_value_ex(bracket_given, regula_falsi, max_iterations, F, target, tolerance, x0,
                                       x1, failed, iterations, last_value, cancel, pump_messages,
                                       stop_on_turn);
}

} // namespace tv
