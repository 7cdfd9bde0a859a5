// Formulas turned into programs and run on the script engine, with the host functions they may
// call, and formulas written to break out of them.
#include "seams/formula_evaluator.h"

#include "foundation/listes.h"
#include "platform/script/script_program.h"
#include "platform/string_list.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace tv {
namespace {

struct Variable {
    const char* name;
    float value;
};

std::string substituted(const std::string& formula, const std::vector<Variable>& variables,
                        const std::vector<std::string>& unchecked = {}) {
    TStringList names, uncheckedNames;
    t_liste_reels values;
    for (const auto& v : variables) {
        names.Add(v.name);
        values.Ajouter(v.value);
    }
    for (const auto& u : unchecked)
        uncheckedNames.Add(u);
    t_VariableFormulaEvaluator evaluator;
    evaluator.FFormula = formula;
    evaluator.ReplaceVariables(names, values, &uncheckedNames);
    return evaluator.FFormula;
}

struct Outcome {
    float result;
    bool ok;
};

Outcome evaluate(const std::string& formula, int typeInput = 0) {
    t_VariableFormulaEvaluator evaluator;
    evaluator.FFormula = formula;
    evaluator.FTypeInput = typeInput;
    const float result = evaluator.ReturnResult();
    return {result, evaluator.GetLastRunOk()};
}

// A Pascal string literal of the text.
std::string pascal_literal(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        out += c;
        if (c == '\'')
            out += '\'';
    }
    return out + "'";
}

TEST(FormulaSubstitution, ValuesEnterAsFixedTextWithDecimalsByMagnitude) {
    struct Case {
        const char* formula;
        std::vector<Variable> variables;
        std::vector<std::string> unchecked;
        const char* expected;
    } cases[] = {
        {"[a]*2", {{"a", 1.5f}}, {}, "1.50000000*2"},
        {"[a]", {{"a", 250.0f}}, {}, "250.00"},
        {"[a]", {{"a", 12.3456f}}, {}, "12.346"}, // the lossy text is what formulas have always seen
        {"[a]+[a]", {{"a", 1500.0f}}, {}, "1500.0+1500.0"},
        {"[a]", {{"a", 25000.4f}}, {}, "25000"},
        {"[a]", {{"a", -2.0f}}, {}, "-2.00000000"},
        {"[A]*[Width]", {{"a", 1.0f}, {"WIDTH", 3.0f}}, {}, "1.00000000*3.00000000"},
        {"[b]+[a]", {{"a", 1.0f}}, {}, "[b]+1.00000000"},
        {"[a]+[b]", {{"a", 1.0f}, {"b", 2.0f}}, {"B"}, "1.00000000+[b]"},
        {"IfCond('[a]>1', [a], 0)", {{"a", 2.0f}}, {}, "IfCond('2.00000000>1', 2.00000000, 0)"},
        {"[Luff:1]*2", {{"[Luff:1]", 4.0f}}, {}, "4.00000000*2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formula);
        EXPECT_EQ(substituted(c.formula, c.variables, c.unchecked), c.expected);
    }
}

TEST(FormulaProgram, FourLinesAssigningAResultNameTheFormulaLacks) {
    struct Case {
        const char* formula;
        int typeInput;
        const char* name;
        const char* statement;
    } cases[] = {
        {"1.50000000*2", 0, "TNVARFORMULA", "TNVARFORMULA:=(1.50000000*2);"},
        {"TNVARFORMULA+1", 0, "TNVARFORMULA0", "TNVARFORMULA0:=(TNVARFORMULA+1);"},
        {"TNVARFORMULA0+TNVARFORMULA", 0, "TNVARFORMULA00", "TNVARFORMULA00:=(TNVARFORMULA0+TNVARFORMULA);"},
        {"2>1;", 1, "TNVARFORMULA", "If (2>1) then TNVARFORMULA:=1.0 else TNVARFORMULA:=0.0;"},
        {"(2>1) and (1<3)", 1, "TNVARFORMULA",
         "If ((2>1) and (1<3)) then TNVARFORMULA:=1.0 else TNVARFORMULA:=0.0;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formula);
        t_VariableFormulaEvaluator evaluator;
        evaluator.FFormula = c.formula;
        evaluator.FTypeInput = c.typeInput;
        std::string name, text;
        evaluator.InitScript(name, text);
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(evaluator.FCurrentVariableName, c.name);
        EXPECT_EQ(text, std::string("Program Compute;\r\nbegin\r\n") + c.statement + "\r\nend.\r\n");
    }
}

TEST(FormulaEvaluation, ExpressionsConditionsAndHostFunctions) {
    const double pi = std::numbers::pi;
    struct Case {
        const char* formula;
        int typeInput;
        double expected;
    } cases[] = {
        {"1.50000000*2", 0, 3.0},
        {"3>2", 1, 1.0},
        {"(3>2) and (1>2);", 1, 0.0},
        {"'abc' = 'abc'", 1, 1.0},
        {"IfCond('2.5>1', 10, 20)", 0, 10.0},
        {"IfCond('2.5<1', 10, 20)", 0, 20.0},
        {"IfCond('IfCond(''1>2'', 1, 0) > 0.5', 10, 20)", 0, 20.0},
        {"IfCond('IfCondString(''1<2'', ''port'', ''starboard'') = ''port''', 7, 8)", 0, 7.0},
        {"IfCond('1 >', 5, 6)", 0, 6.0},
        {"IfCond('Unknown(1) > 0', 5, 6)", 0, 6.0},
        {"Cos(0) + Sin(0) + Tan(0)", 0, 1.0},
        {"ArcCos(1) + ArcSin(1) + ArcTan(1)", 0, pi / 2 + pi / 4},
        {"ArcTan2(1, 0)", 0, pi / 2},
        {"Ln(1) + Sqrt(16) + CoTan(ArcTan(0.5))", 0, 6.0},
        {"Hypot(3, 4) + Log10(1000) + Log2(8)", 0, 11.0},
        {"LogN(2, 8) + Power(2, 10)", 0, 1027.0},
        {"Min(2, 3) + Max(2, 3)", 0, 5.0},
        {"Floor(-1.5) + Ceil(1.2) + Floor(2.7)", 0, 2.0},
        {"Floor(7.5) / 2", 0, 3.5}, // a real, not an integer that would divide to 3
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formula);
        const Outcome run = evaluate(c.formula, c.typeInput);
        EXPECT_TRUE(run.ok);
        EXPECT_NEAR(run.result, c.expected, 1e-5);
    }
}

TEST(FormulaEvaluation, MinAndMaxOfEqualArgumentsPickTheirSides) {
    // Only the sign of zero tells equal arguments apart: Min gives A when A <= B, Max gives A
    // unless A < B.
    EXPECT_TRUE(std::signbit(evaluate("Min(-0.0, 0.0)").result));
    EXPECT_FALSE(std::signbit(evaluate("Min(0.0, -0.0)").result));
    EXPECT_TRUE(std::signbit(evaluate("Max(-0.0, 0.0)").result));
    EXPECT_FALSE(std::signbit(evaluate("Max(0.0, -0.0)").result));
    EXPECT_EQ(evaluate("Max(1, 2)").result, 2.0f);
    EXPECT_EQ(evaluate("Min(1, 2)").result, 1.0f);
}

TEST(FormulaEvaluation, FailuresGiveZeroAndAreToldApart) {
    struct Case {
        const char* formula;
        float result;
    } cases[] = {
        {"1.5*", 0.0f},
        {"Unknown(2)", 0.0f},
        {"1 div 0", 0.0f},              // a run-time error before the assignment
        {"'text'", 0.0f},               // a text is no number
        {"", 0.0f},                     // nothing to assign
        {"1); TNVARFORMULA:=(2", 0.0f}, // the second statement names a variable that does not exist
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formula);
        const Outcome run = evaluate(c.formula);
        EXPECT_FALSE(run.ok);
        EXPECT_EQ(run.result, c.result);
    }

    t_VariableFormulaEvaluator evaluator;
    evaluator.FFormula = "1); TNVARFORMULA:=(2";
    evaluator.ReturnResult();
    EXPECT_EQ(evaluator.FCurrentVariableName, "TNVARFORMULA0");
    EXPECT_FALSE(evaluator.GetLastError().empty());

    // Text after the program's end is never compiled: the formula can only give its first value.
    const Outcome ended = evaluate("1); end. begin TNVARFORMULA0:=(2");
    EXPECT_TRUE(ended.ok);
    EXPECT_EQ(ended.result, 1.0f);
}

TEST(FormulaEvaluation, OnlyTheSystemUnitIsOffered) {
    t_VariableFormulaEvaluator evaluator;
    evaluator.FCurrentVariableName = "TNVARFORMULA";
    ScriptCompiler compiler;
    compiler.SetID(&evaluator);
    compiler.SetOnUses(FormulaCompilerOnUses);
    EXPECT_TRUE(compiler.Compile("begin TNVARFORMULA := IfCond('1>0', Hypot(3, 4), 0); end."));
    EXPECT_FALSE(compiler.Compile("uses Classes; begin TNVARFORMULA := 1; end."));
    EXPECT_FALSE(evaluator.ScriptUses(compiler, "CLASSES"));

    ScriptCompiler detached; // no evaluator attached: nothing is offered, not even the system unit
    detached.SetOnUses(FormulaCompilerOnUses);
    EXPECT_FALSE(detached.Compile("begin end."));
}

TEST(FormulaEvaluation, MathDeclarationsAreAcceptedOnceEach) {
    ScriptCompiler compiler;
    EXPECT_TRUE(DeclareScriptMathFunctions(compiler));
    EXPECT_FALSE(DeclareScriptMathFunctions(compiler)) << "each name is already declared";
}

// IfCond runs its condition as a program of its own, from inside the running one. Conditions
// nested in conditions cannot go deeper than the engine lets runs nest: beyond, the condition
// does not run and IfCond gives its false value, and every run ends.
TEST(FormulaEvaluation, NestedConditionsStopAtTheEnginesRunNesting) {
    std::string condition = "1>0";
    for (int depth = 1; depth <= 20; ++depth) {
        SCOPED_TRACE(depth);
        const std::string formula = "IfCond(" + pascal_literal(condition) + ", 1, 0)";
        const Outcome run = evaluate(formula);
        // The formula runs at the first level, the innermost condition at level depth + 1.
        if (depth + 1 <= kScriptMaxRunNesting) {
            EXPECT_TRUE(run.ok);
            EXPECT_EQ(run.result, 1.0f);
        } else {
            EXPECT_EQ(run.result, 0.0f);
        }
        condition = formula + " > 0.5";
    }
}

} // namespace
} // namespace tv
