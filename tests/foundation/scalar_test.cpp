#include "foundation/scalar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace tv {
namespace {

TEST(Scalar, TruncSnapped) {
    struct Case {
        double x;
        int64_t expected;
    };
    // 2.9999999999 lies 1.00000008e-10 below 3 once stored in a double, just outside the snapping
    // distance, so it truncates; one more nine snaps.
    for (const Case& c : {Case{2.99999999999, 3},
                          {2.9999999999, 2},
                          {3.00000000009, 3},
                          {2.7, 2},
                          {-2.7, -2},
                          {-2.99999999999, -3},
                          {2.5, 2},
                          {-2.5, -2},
                          {3.5, 3},
                          {0.0, 0},
                          {-0.2, 0},
                          {7.0, 7},
                          {2.99999999, 2},
                          {-1.00000000001, -1}})
        EXPECT_EQ(trunc_snapped(c.x), c.expected) << c.x;
}

TEST(Scalar, SmallFunctions) {
    EXPECT_EQ(sign_of(0), 1);
    EXPECT_EQ(sign_of(-0.001), -1);
    EXPECT_EQ(sign_of(3), 1);
    EXPECT_EQ(hyperbolic_arccosine(1), 0.0);
    EXPECT_EQ(hyperbolic_arccosine(0.5), 0.0);
    EXPECT_NEAR(hyperbolic_arccosine(hyperbolic_cosine(1.5)), 1.5, 1e-12);
    EXPECT_DOUBLE_EQ(hyperbolic_cosine(0), 1.0);
    EXPECT_EQ(power_positive(0, 2), 0.0);
    EXPECT_EQ(power_positive(-8, 2), 0.0);
    EXPECT_NEAR(float(power_positive(8, 1.0 / 3)), 2.0f, 1e-6);
    EXPECT_EQ(max_of_two(1, 2), 2.0);
    EXPECT_EQ(max_of_four(1, 9, -3, 4), 9.0);
    EXPECT_EQ(max_of_four(1, 2, 3, 4), 4.0);
    int32_t a = 1, b = 2;
    swap_int32(a, b);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 1);
    int x = 0, y = 0;
    int *p = &x, *q = &y;
    swap_int32(p, q);
    EXPECT_EQ(p, &y);
}

TEST(Scalar, SolveQuadratic) {
    float x1 = 99, x2 = 99;
    EXPECT_EQ(solve_quadratic(1, -3, 2, x1, x2), 1);
    EXPECT_EQ(x1, 1.0f);
    EXPECT_EQ(x2, 2.0f);
    x1 = x2 = 99;
    EXPECT_EQ(solve_quadratic(1, 0, 1, x1, x2), 0);
    EXPECT_EQ(x1, 99.0f);
    EXPECT_EQ(x2, 99.0f);
    EXPECT_EQ(solve_quadratic(-2, 0, 8, x1, x2), 1); // a < 0 keeps the formula's order
    EXPECT_EQ(x1, 2.0f);
    EXPECT_EQ(x2, -2.0f);
    EXPECT_EQ(solve_quadratic(0, 1, 1, x1, x2), 1); // a = 0: non-finite roots
    EXPECT_FALSE(std::isfinite(x1) && std::isfinite(x2));
}

struct Recorder {
    std::vector<float> xs;
    std::function<float(float)> f;
    ScalarFunction fn() {
        return [this](float x) {
            xs.push_back(x);
            return f(x);
        };
    }
};

TEST(RootFinder, SearchesTheIntervalThenBisects) {
    Recorder r{{}, [](float x) { return x; }};
    int32_t failed = -1, iterations = -1;
    float last = 0;
    const float x =
        find_parameter_for_value_ex(false, false, 50, r.fn(), 5, 1e-3f, 0, 1, failed, iterations, last);
    // F(0), F(1), then four more search steps to b = 5, where F equals the target and the
    // bisection of (0, 5) closes in on it.
    ASSERT_GE(r.xs.size(), 6u);
    EXPECT_EQ(std::vector<float>(r.xs.begin(), r.xs.begin() + 6), (std::vector<float>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(r.xs[6], 2.5f);
    EXPECT_EQ(failed, 0);
    EXPECT_NEAR(x, 5, 1e-3);
    EXPECT_EQ(last, r.f(x));
    EXPECT_EQ(iterations, int32_t(r.xs.size()) - 6);
}

TEST(RootFinder, RegulaFalsiHitsALinearTargetAtOnce) {
    Recorder r{{}, [](float x) { return 2 * x + 1; }};
    int32_t failed = -1, iterations = -1;
    const float x = find_parameter_for_value(true, true, 50, r.fn(), 7, 1e-4f, 0, 10, failed, iterations);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(iterations, 1);
    EXPECT_FLOAT_EQ(x, 3);
}

TEST(RootFinder, SearchesTheOtherWayWhenTheFirstStepMovesAway) {
    Recorder r{{}, [](float x) { return x * x * x; }};
    int32_t failed = -1, iterations = -1;
    const float x = find_parameter_for_value(false, false, 50, r.fn(), -8, 1e-4f, 0, 1, failed, iterations);
    EXPECT_EQ(r.xs[1], 1.0f);
    EXPECT_EQ(r.xs[2], -1.0f);
    EXPECT_EQ(r.xs[3], -2.0f);
    EXPECT_EQ(failed, 0);
    EXPECT_NEAR(x, -2, 1e-4);
}

TEST(RootFinder, Failures) {
    int32_t failed = -1, iterations = -1;
    float last = 0;
    // No interval within the allowed steps: x0 back, F(x0) as the last value.
    Recorder far{{}, [](float x) { return x + 100; }};
    float x =
        find_parameter_for_value_ex(false, false, 3, far.fn(), 0, 1e-3f, 0.5f, 1, failed, iterations, last);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(iterations, 0);
    EXPECT_EQ(x, 0.5f);
    EXPECT_EQ(last, 100.5f);

    // F stays a hair above the target: the two differences are tiny but of one sign, so there is
    // no interval, however small their product.
    Recorder hair{{}, [](float) { return 1e-30f; }};
    x = find_parameter_for_value_ex(false, false, 3, hair.fn(), 0, 1e-3f, 0.5f, 1, failed, iterations, last);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(iterations, 0);
    EXPECT_EQ(x, 0.5f);

    // F turns back before reaching the target: stop_on_turn ends the search at the turn.
    Recorder hill{{}, [](float t) { return -(t - 3) * (t - 3); }};
    x = find_parameter_for_value_ex(false, false, 100, hill.fn(), 5, 1e-3f, 0, 1, failed, iterations, last,
                                    {}, {}, true);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(hill.xs.back(), 4.0f);

    // A given interval that does not hold the target is refined anyway and ends in failure.
    Recorder line{{}, [](float t) { return t; }};
    x = find_parameter_for_value_ex(true, false, 10, line.fn(), 50, 1e-3f, 0, 10, failed, iterations, last);
    EXPECT_EQ(failed, 1);
    EXPECT_LE(iterations, 10);
}

TEST(RootFinder, CancelFlag) {
    const CancelCheck set = [] { return true; };
    int32_t failed = -1, iterations = -1;
    float last = 0;
    // The first search step does not enclose the target: the solver stops right after it.
    Recorder r{{}, [](float x) { return x; }};
    float x =
        find_parameter_for_value_ex(false, false, 50, r.fn(), 5, 1e-3f, 0, 1, failed, iterations, last, set);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(r.xs, (std::vector<float>{0, 1, 2}));

    // The first step already encloses it: one refinement step, then the stop.
    Recorder q{{}, [](float t) { return t; }};
    x = find_parameter_for_value_ex(false, false, 50, q.fn(), 0.7f, 1e-6f, 0, 1, failed, iterations, last,
                                    set);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(iterations, 1);
    EXPECT_EQ(x, 0.5f);

    // A flag set from the message pump while the solver runs.
    bool flag = false;
    int pumps = 0;
    Recorder p{{}, [](float t) { return t * t; }};
    find_parameter_for_value_ex(
        true, false, 100, p.fn(), 2, 1e-7f, 0, 2, failed, iterations, last, [&] { return flag; },
        [&] {
            if (++pumps == 7)
                flag = true;
        });
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(iterations, 3);
}

} // namespace
} // namespace tv
