#include "foundation/expression.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace tv {
namespace {

TEST(EvaluateExpression, Table) {
    struct Case {
        std::string text;
        float value;
    };
    const Case cases[] = {
        {"", 0},
        {"   ", 0},
        {"7/8", 0.875f},
        {"1+2*3", 7},
        {"(1+2)*3", 9},
        {"8/4/2", 1},
        {"10-4-3", 3},
        {"-2*3", -6},
        {"2*-3", -6},
        {"2--3", 5},
        {"+-+2", -2},
        {"1 2", 12},
        {"3 . 5", 3.5f},
        {".5", 0},
        {"0.5", 0.5f},
        {"2x", 2},
        {"3)+4", 3},
        {"(1+2", 3},
        {"(2]*3", 6},
        {"1e5", 1},
        {"1.2.3", 1.2f},
        {"1..2", 1},
        {"1\t+2", 1},
        {"*3", 0},
        {"16777217", 16777216.0f},
        {" 7 / 8 ", 0.875f},
        {"(2\u00e9*3", 6}, // any one character, however many bytes, closes a bracket
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("text: " + c.text);
        EXPECT_EQ(evaluate_expression(c.text), c.value);
    }
}

TEST(EvaluateExpression, DivisionByZeroFollowsTheFloatingPointRules) {
    EXPECT_EQ(evaluate_expression("1/0"), INFINITY);
    EXPECT_TRUE(std::isnan(evaluate_expression("0/0")));
}

TEST(EvaluateExpression, EveryStepIsRoundedToFloat) {
    // 16777216 + 1 is lost in a float, so the sum stays 16777216 before the subtraction.
    EXPECT_EQ(evaluate_expression("16777216+1-16777216"), 0.0f);
    EXPECT_EQ(evaluate_expression("0.1*3"), 0.1f * 3.0f);
}

TEST(EvaluateExpression, DeepNestingCountsZeroInsteadOfOverflowingTheStack) {
    EXPECT_EQ(evaluate_expression(std::string(100000, '(')), 0.0f);
    // Signs beyond the limit count 0 and the rest is read on as a new subtraction.
    EXPECT_TRUE(std::isfinite(evaluate_expression(std::string(100000, '-') + "1")));
    // Within the limit the nesting is read as usual.
    std::string nested = std::string(kMaxExpressionDepth, '(') + "5" + std::string(kMaxExpressionDepth, ')');
    EXPECT_EQ(evaluate_expression(nested), 5.0f);
    EXPECT_EQ(evaluate_expression(std::string(kMaxExpressionDepth, '-') + "2"), 2.0f);
}

TEST(ExprNumberValue, ReadsUpToASecondFullStop) {
    EXPECT_EQ(expr_number_value("1.2.3"), 1.2f);
    EXPECT_EQ(expr_number_value("1."), 1.0f);
    EXPECT_EQ(expr_number_value(std::string(400, '9')), INFINITY);
    EXPECT_EQ(expr_number_value("0." + std::string(400, '0') + "1"), 0.0f);
}

} // namespace
} // namespace tv
