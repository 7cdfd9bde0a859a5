// The engine driven the way formula rules, gauge formulas and the conditions of sail order forms drive it:
// one small generated program per evaluation, host condition functions that compile and run a
// program of their own, results read back by export name or as global 0.
#include "platform/exceptions.h"
#include "platform/script/script_compiler.h"
#include "platform/script/script_executor.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>

namespace tv {
namespace {

// The compiler's half of the math functions. RegisterMath supplies the other half, and the two
// must agree in name, number and order of parameters: a declared function without a registered one
// compiles but has nothing to run.
const char* const kMathDeclarations[] = {
    "function Cos(const X: Extended): Extended;",
    "function Sin(const X: Extended): Extended;",
    "function Tan(const X: Extended): Extended;",
    "function ArcCos(const X : Extended) : Extended;",
    "function ArcSin(const X : Extended) : Extended;",
    "function ArcTan(const X: Extended): Extended;",
    "function ArcTan2(const Y, X: Extended): Extended;",
    "function Ln(const X: Extended): Extended;",
    "function Sqrt(const X: Extended): Extended;",
    "function CoTan(const X: Extended): Extended;",
    "function Hypot(const X, Y: Extended): Extended;",
    "function Log10(const X: Extended): Extended;",
    "function Log2(const X: Extended): Extended;",
    "function LogN(const Base, X: Extended): Extended;",
    "function Power(const Base, Exponent: Extended): Extended;",
    "function Min(const A, B: Extended): Extended;",
    "function Max(const A, B: Extended): Extended;",
    "function Floor(const X: Extended): Extended;",
    "function Ceil(const X: Extended): Extended;",
};

// Called from the OnUses callbacks, while a program is being compiled. A declaration that is
// refused fails the test but does not stop the remaining ones.
void DeclareMath(ScriptCompiler& compiler) {
    for (const char* d : kMathDeclarations)
        EXPECT_TRUE(compiler.AddFunction(d)) << d;
}

void RegisterMath(ScriptExecutor& executor) {
    using F1 = long double (*)(long double);
    // Wraps a function of one number as a script function. It reads a[0] unchecked and relies on
    // the declaration to give the argument count. The pointer f is captured by value because the
    // stored function runs after this helper has returned.
    auto one = [&](const char* name, F1 f) {
        executor.RegisterFunction(
            name, [f](std::span<const ScriptValue> a) { return ScriptValue::FromReal(f(a[0].AsReal())); });
    };
    // The same for two numbers, passed on in the order of the declaration.
    auto two = [&](const char* name, long double (*f)(long double, long double)) {
        executor.RegisterFunction(name, [f](std::span<const ScriptValue> a) {
            return ScriptValue::FromReal(f(a[0].AsReal(), a[1].AsReal()));
        });
    };
    one("Cos", [](long double x) { return std::cos(x); });
    one("Sin", [](long double x) { return std::sin(x); });
    one("Tan", [](long double x) { return std::tan(x); });
    one("ArcCos", [](long double x) { return std::acos(x); });
    one("ArcSin", [](long double x) { return std::asin(x); });
    one("ArcTan", [](long double x) { return std::atan(x); });
    // Y comes first, as in the declaration and in std::atan2.
    two("ArcTan2", [](long double y, long double x) { return std::atan2(y, x); });
    one("Ln", [](long double x) { return std::log(x); });
    one("Sqrt", [](long double x) { return std::sqrt(x); });
    one("CoTan", [](long double x) { return 1 / std::tan(x); });
    two("Hypot", [](long double x, long double y) { return std::hypot(x, y); });
    one("Log10", [](long double x) { return std::log10(x); });
    one("Log2", [](long double x) { return std::log2(x); });
    // The base comes first: LogN(2, 8) is ln 8 / ln 2 = 3.
    two("LogN", [](long double b, long double x) { return std::log(x) / std::log(b); });
    two("Power", [](long double b, long double e) { return std::pow(b, e); });
    two("Min", [](long double a, long double b) { return a <= b ? a : b; });
    two("Max", [](long double a, long double b) { return a < b ? b : a; });
    one("Floor", [](long double x) { return std::floor(x); });
    one("Ceil", [](long double x) { return std::ceil(x); });
}

// A formula evaluator as formula rules build it: a Single result exported under its own name,
// the condition functions, the math functions; 0 when the program does not compile or load.
struct FormulaEvaluator {
    // Serves as the script variable's name and as its export name. ExpressionProgram spells the
    // same name out, so a change here has to be made there too.
    std::string resultName = "TNVARFORMULA";

    // Compiles the program, loads it into a new executor, runs it and reads the result variable
    // back. Compiler and executor are local to the call, so an evaluation started from inside
    // another one shares no state with it.
    float ReturnResult(const std::string& program) {
        ScriptCompiler compiler;
        // Runs during Compile, which is why it is set beforehand. For the unit SYSTEM it declares
        // what the program may use; for other units it returns false.
        compiler.SetOnUses([&](ScriptCompiler& sender, const std::string& unit) {
            if (unit != "SYSTEM")
                return false;
            sender.AddFunction(
                "function IfCond(p_cond: string; p_valIfTrue:Single; p_valIfFalse:Single): Single;");
            sender.AddFunction(
                "function IfCondString(p_cond: string; p_valIfTrue:String; p_valIfFalse:String): String;");
            DeclareMath(sender);
            sender.AddGlobalVariable(resultName, "Single", resultName);
            return true;
        });
        float result = 0;
        if (!compiler.Compile(program))
            return result;
        ScriptExecutor executor;
        // The condition arrives as text, and ScriptIfCond compiles and runs it as a separate
        // program while this one is still running.
        executor.RegisterFunction("IfCond", [](std::span<const ScriptValue> a) {
            return ScriptValue::FromReal(ScriptIfCond(a[0].GetString(), static_cast<float>(a[1].AsReal()),
                                                      static_cast<float>(a[2].AsReal())));
        });
        // Evaluates the condition to 1 or 0 and then picks one of the two texts, since
        // ScriptIfCond itself returns numbers.
        executor.RegisterFunction("IfCondString", [](std::span<const ScriptValue> a) {
            return ScriptValue::FromString(ScriptIfCond(a[0].GetString(), 1, 0) > 0.5f ? a[1].GetString()
                                                                                       : a[2].GetString());
        });
        RegisterMath(executor);
        if (executor.LoadProgram(compiler.GetOutput())) {
            // The outcome of the run is not looked at on purpose of the rule tested below: after a
            // run-time error the variable still holds its last assigned value, and that is
            // returned.
            executor.RunScript();
            // Looks the result up by its export name first and falls back on global 0.
            const ScriptVariable* v = executor.FindVariable(resultName);
            if (!v)
                v = executor.GetVariable(0);
            if (v)
                result = static_cast<float>(v->GetReal());
        }
        return result;
    }

    // Puts the condition into a small program that sets 1.0 or 0.0, and runs it in an evaluator of
    // its own. That evaluator offers IfCond again, so conditions can be nested. A condition that
    // does not compile gives 0, and with it valIfFalse.
    static float ScriptIfCond(const std::string& cond, float valIfTrue, float valIfFalse) {
        FormulaEvaluator inner;
        const float x =
            inner.ReturnResult("Program Compute;\r\nbegin\r\nIf (" + cond + ") then " + inner.resultName +
                               ":=1.0 else " + inner.resultName + ":=0.0;\r\nend.\r\n");
        // 0.5 lies midway between the two values the program can set, so no exact comparison is
        // needed.
        return x > 0.5f ? valIfTrue : valIfFalse;
    }
};

// The parentheses keep the formula together as one expression. A formula can also close them
// itself, as the test with the run-time error does to get two assignments.
std::string ExpressionProgram(const std::string& formula) {
    return "Program Compute;\r\nbegin\r\nTNVARFORMULA:=(" + formula + ");\r\nend.\r\n";
}

TEST(ScriptCallers, FormulaRulesComputeTheirPrograms) {
    // The fourth program adds 5 + 2 + 2 + 1024 = 1033. In the run-time error case the formula
    // closes the parenthesis early, so the program first assigns 2 and then fails on 1 div 0,
    // which leaves the 2 standing.
    struct Case {
        std::string program;
        float result;
    } cases[] = {
        // [a]*2 with a = 1.5, and with a = 250
        {ExpressionProgram("1.50000000*2"), 3.0f},
        {ExpressionProgram("250.00*2"), 500.0f},
        {ExpressionProgram("-1.25000000 + 0.5"), -0.75f},
        {ExpressionProgram("Hypot(3, 4) + Max(1, 2) + Floor(2.7) + Power(2, 10)"), 1033.0f},
        {ExpressionProgram("ArcTan2(1, 1) * 4"), static_cast<float>(std::atan2(1.0L, 1.0L) * 4)},
        {"Program Compute;\r\nbegin\r\nIf (1.50000000 > 2) then TNVARFORMULA:=1.0 else "
         "TNVARFORMULA:=0.0;\r\nend.\r\n",
         0.0f},
        {"Program Compute;\r\nbegin\r\nIf (2.50000000 > 2) then TNVARFORMULA:=1.0 else "
         "TNVARFORMULA:=0.0;\r\nend.\r\n",
         1.0f},
        // A run-time error leaves the result as the run left it.
        {ExpressionProgram("2); TNVARFORMULA:=(1 div 0"), 2.0f},
        // A leftover variable reference does not compile and gives 0.
        {ExpressionProgram("[b]*2"), 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        EXPECT_EQ(FormulaEvaluator().ReturnResult(c.program), c.result);
    }
}

TEST(ScriptCallers, ConditionFunctionsRunTheirOwnProgram) {
    // In the nested case the outer literal unquotes to IfCond('2 > 1', 5, 0) = 5. That text
    // becomes a second program, whose IfCond runs 2 > 1 in a third one and gives 5; 5 = 5 holds,
    // so the outermost call returns 1. An empty condition leaves empty parentheses after If, which
    // do not compile, so the value if false is returned.
    struct Case {
        std::string formula;
        float result;
    } cases[] = {
        {"IfCond('1.50000000 > 1', 10, 20) + 1", 11.0f},
        {"IfCond('1.50000000 > 2', 10, 20)", 20.0f},
        // A condition that does not compile gives the value if false.
        {"IfCond('1.50000000 >> 1', 10, 20)", 20.0f},
        {"IfCond('', 10, 20)", 20.0f},
        // Quotes doubled once per level reach a condition inside a condition.
        {"IfCond('IfCond(''2 > 1'', 5, 0) = 5', 1, 2)", 1.0f},
        {"IfCond('''main'' = ''main''', 7, 8)", 7.0f},
        {"IfCond('Sqrt(16) = 4', 3, 0)", 3.0f},
        {"IfCond('IfCondString(''2 > 1'', ''a'', ''b'') = ''a''', 4, 5)", 4.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formula);
        EXPECT_EQ(FormulaEvaluator().ReturnResult(ExpressionProgram(c.formula)), c.result);
    }
}

// A display condition of a sail order form: the substituted text lower-cased inside a fixed program with
// an Integer global; true only when it compiles, runs and sets 1.
bool EvalCondition(const std::string& condition) {
    // Lower-casing the condition, quoted texts included, makes comparisons ignore case: 'MAIN' =
    // 'main' holds. The cast to unsigned char is needed because std::tolower is undefined for
    // negative values other than EOF.
    std::string text = condition;
    for (char& ch : text)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    ScriptCompiler compiler;
    compiler.SetOnUses([](ScriptCompiler& sender, const std::string& unit) {
        if (unit != "SYSTEM")
            return false;
        // The result variable is all this compiler is given, so a condition here cannot call
        // IfCond or the math functions.
        sender.AddGlobalVariable("EvalCondition", "Integer", "EvalCondition");
        return true;
    });
    if (!compiler.Compile("Program Compute;\r\nbegin\r\nif (" + text +
                          ") then EvalCondition:=1 else EvalCondition:=0;\r\nend."))
        return false;
    ScriptExecutor executor;
    // Unlike in FormulaEvaluator, a failed run counts as false, whatever the variable holds by
    // then.
    if (!executor.LoadProgram(compiler.GetOutput()) || !executor.RunScript())
        return false;
    const ScriptVariable* v = executor.FindVariable("EvalCondition");
    if (!v)
        v = executor.GetVariable(0);
    return v && v->GetInteger() == 1;
}

TEST(ScriptCallers, SailSpecConditionsCompareQuotedTexts) {
    // The operands are texts, so '3' < '10' is false: the character 3 sorts after 1. In 'it's' the
    // apostrophe ends the text early, and the bracketed and the unknown name are not declared, so
    // these conditions do not compile and count as false.
    struct Case {
        const char* condition;
        bool result;
    } cases[] = {
        {"('main' = 'main') and not ('x' = 'y')", true},
        {"('MAIN' = 'main')", true},
        {"('main' = 'genoa')", false},
        {"('a' = 'b') or ('c' = 'c')", true},
        {"'' = ''", true},
        {"('3' < '10')", false},
        {"", false},
        {"('it's' = 'x')", false},
        {"[Sail] = 'main'", false},
        {"unknown = 'x'", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.condition);
        EXPECT_EQ(EvalCondition(c.condition), c.result);
    }
}

// A gauge formula: a Variant result, read as a real unless it holds a text.
struct GaugeResult {
    // compiled tells a formula that was refused from one that gave 0. text is filled when the
    // result cannot be read as a number, and value is 0 then.
    bool compiled = false;
    long double value = 0;
    std::string text;
};

GaugeResult RunGaugeFormula(const std::string& expression) {
    GaugeResult out;
    ScriptCompiler compiler;
    compiler.SetOnUses([](ScriptCompiler& sender, const std::string& unit) {
        if (unit != "SYSTEM")
            return false;
        DeclareMath(sender);
        // A Variant takes whichever type the expression yields, so one program form serves both
        // numbers and texts.
        sender.AddGlobalVariable("TEMPFORMULANAME", "Variant", "TEMPFORMULANAME");
        return true;
    });
    out.compiled =
        compiler.Compile("Program Compute;\r\nbegin\r\nTEMPFORMULANAME:=" + expression + ";\r\nend.\r\n");
    // Returns early with compiled false, before an executor is set up.
    if (!out.compiled)
        return out;
    ScriptExecutor executor;
    RegisterMath(executor);
    EXPECT_TRUE(executor.LoadProgram(compiler.GetOutput()));
    executor.RunScript();
    const ScriptVariable* v = executor.FindVariable("TEMPFORMULANAME");
    EXPECT_EQ(v->GetType(), ScriptBaseType::Variant);
    try {
        // Reading a number is tried first. A Variant holding a text such as Large sail throws
        // EConvertError, and the handler then fetches the text instead.
        out.value = v->GetReal();
    } catch (const EConvertError&) {
        out.value = 0;
        out.text = v->GetText();
    }
    return out;
}

TEST(ScriptCallers, GaugeFormulasGiveANumberOrAText) {
    // The root of 2.25 is 1.5, and both it and the product 3 are exact in binary, so the result
    // can be compared without a tolerance.
    const GaugeResult number = RunGaugeFormula("Sqrt(2.25) * 2");
    ASSERT_TRUE(number.compiled);
    EXPECT_EQ(number.value, 3.0L);
    EXPECT_EQ(number.text, "");

    const GaugeResult text = RunGaugeFormula("'Large' + ' sail'");
    ASSERT_TRUE(text.compiled);
    EXPECT_EQ(text.value, 0.0L);
    EXPECT_EQ(text.text, "Large sail");

    // The condition functions are not declared to this compiler.
    EXPECT_FALSE(RunGaugeFormula("IfCond('1 = 1', 1, 2)").compiled);
    // Nor is anything beyond what the host declares.
    EXPECT_FALSE(RunGaugeFormula("Length('abc')").compiled);
}

} // namespace
} // namespace tv
