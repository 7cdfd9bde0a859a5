/*
 * Turns a formula into a short Pascal-style program, runs it and reads one variable back.
 * Bracketed variables must be replaced before ReturnResult, which has InitScript choose the result
 * name and write the program. While compiling, the engine calls back through FormulaCompilerOnUses
 * into ScriptUses, which declares the functions and that same result name. The name is shared
 * through FCurrentVariableName, and after the run it serves to find the result. Conditions nested
 * in IfCond repeat the whole path in a separate evaluator.
 */
#include "seams/formula_evaluator.h"

#include "foundation/listes.h"
#include "foundation/units.h"
#include "platform/codecs.h"
#include "platform/string_list.h"

#include <cmath>
#include <exception>
#include <span>

namespace tv {

namespace {

const char kResultVariableName[] = "TNVARFORMULA";

// Each declaration needs a registration of the same name in RegisterScriptMathFunctions, with as
// many parameters as its wrapper reads.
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

using Real = long double;

// The function pointer is captured by value, so the closure stays valid after this helper returns.
// It reads args[0] unchecked and relies on the declared parameter count.
ScriptExecutor::HostFunction unary(Real (*f)(Real)) {
    return [f](std::span<const ScriptValue> args) { return ScriptValue::FromReal(f(args[0].AsReal())); };
}

ScriptExecutor::HostFunction binary(Real (*f)(Real, Real)) {
    // Arguments arrive in declared order, so ArcTan2 receives Y first and LogN its base first.
    return [f](std::span<const ScriptValue> args) {
        return ScriptValue::FromReal(f(args[0].AsReal(), args[1].AsReal()));
    };
}

// The substituted text of a variable's value: the digits a formula sees.
std::string substituted_value_text(float value) {
    return format_number(8, false, 0, value, 0.0f, 0.0f, false, false);
}

} // namespace

void t_VariableFormulaEvaluator::ReplaceVariables(const TStringList& p_variableList,
                                                  const t_liste_reels& p_variableValues,
                                                  const TStringList* p_listeVarsUnChecked) {
    // Replacement works on a copy that is stored at the end, so an exception on the way leaves
    // FFormula as it was.
    std::string formula = FFormula;
    for (int i = 0; i < p_variableList.GetCount(); ++i) {
        const std::string& name = p_variableList[i];
        // Names may be listed with or without brackets: Luff and [Luff] both search for [Luff].
        // The closing bracket keeps Luff from matching inside [Luff2].
        const std::string pattern = name.starts_with('[') ? name : "[" + name + "]";
        if (find_text_ignore_case(formula, pattern) == std::string::npos)
            continue;
        // The lookup uses the name as listed, not the bracketed pattern, so both lists must agree
        // on whether names carry brackets.
        if (p_listeVarsUnChecked && p_listeVarsUnChecked->GetCount() > 0 &&
            p_listeVarsUnChecked->IndexOf(name) >= 0)
            continue;
        // Values are paired with names by index, so the two lists must run in the same order.
        formula = replace_text_ignore_case(formula, pattern,
                                           substituted_value_text(p_variableValues.GET_valeur(i)));
    }
    FFormula = std::move(formula);
}

void t_VariableFormulaEvaluator::InitScript(std::string& pv_nomFormuleTemp, std::string& pv_ScriptText) {
    std::string name = kResultVariableName;
    // A formula that contains TNVARFORMULA but not TNVARFORMULA0 gets the latter. The loop ends
    // because the name grows until it is longer than the formula.
    while (FFormula.find(name) != std::string::npos)
        name += '0';
    FCurrentVariableName = name;
    pv_nomFormuleTemp = name;

    std::string statement;
    if (FTypeInput == 1) {
        std::string condition = FFormula;
        // A semicolon inside the parentheses would break the statement, so one at the very end is
        // dropped: "3 > 2;" becomes "If (3 > 2) then TNVARFORMULA:=1.0 else TNVARFORMULA:=0.0;".
        if (condition.ends_with(';'))
            condition.pop_back();
        statement = "If (" + condition + ") then " + name + ":=1.0 else " + name + ":=0.0;";
    } else {
        statement = name + ":=(" + FFormula + ");";
    }

    TStringList lines;
    lines.Add("Program Compute;");
    lines.Add("begin");
    lines.Add(statement);
    lines.Add("end.");
    pv_ScriptText = lines.GetText();
}

float t_VariableFormulaEvaluator::ReturnResult() {
    // Must precede the compilation, since ScriptUses picks the declared type from it and the
    // result is read back as a real.
    FTypeResult = 0;
    std::string resultName, program;
    InitScript(resultName, program);
    // Cleared up front so that each early return below reports a failed run.
    f_lastRunOk = false;
    f_lastError.clear();
    float result = 0.0f;

    ScriptCompiler compiler;
    // The uses handler gets back to this evaluator through the ID, so it is set before Compile.
    compiler.SetID(this);
    compiler.SetOnUses(FormulaCompilerOnUses);
    if (!compiler.Compile(program)) {
        f_lastError = compiler.GetMessagesText();
        return result;
    }

    ScriptExecutor executor;
    // The lambda captures this, which is sound because the executor is local and ends with this
    // call.
    executor.RegisterFunction("IfCond", [this](std::span<const ScriptValue> args) {
        return ScriptValue::FromReal(ScriptIfCond(args[0].GetString(), static_cast<float>(args[1].AsReal()),
                                                  static_cast<float>(args[2].AsReal())));
    });
    executor.RegisterFunction("IfCondString", [this](std::span<const ScriptValue> args) {
        return ScriptValue::FromString(
            ScriptIfCondString(args[0].GetString(), args[1].GetString(), args[2].GetString()));
    });
    RegisterScriptMathFunctions(this, executor);
    if (!executor.LoadProgram(compiler.GetOutput())) {
        f_lastError = executor.GetLastError();
        return result;
    }
    // A failed run does not return here: the variable is still read, and the flag set at the end
    // carries the failure.
    const bool ran = executor.RunScript();
    f_lastError = executor.GetLastError();
    const ScriptVariable* variable = executor.FindVariable(FCurrentVariableName);
    if (!variable)
        variable = executor.GetVariable(0);
    if (variable) {
        try {
            // The narrowing to float happens here; if the value cannot be read as a real, the
            // result stays 0 and the run counts as failed.
            result = static_cast<float>(variable->GetReal());
        } catch (const std::exception& e) {
            f_lastError = e.what();
            return result;
        }
    }
    f_lastRunOk = ran;
    return result;
}

float t_VariableFormulaEvaluator::ScriptIfCond(const std::string& p_cond, float p_valIfTrue,
                                               float p_valIfFalse) {
    // A fresh evaluator keeps the outer result name and error state intact during the nested run.
    // It knows no variables, so names in the condition must already be values.
    t_VariableFormulaEvaluator condition;
    condition.FTypeInput = 1;
    condition.FFormula = p_cond;
    // A condition yields 1.0 or 0.0, and 0.5 separates them. One that does not compile yields 0
    // and so selects p_valIfFalse.
    return condition.ReturnResult() > 0.5f ? p_valIfTrue : p_valIfFalse;
}

std::string t_VariableFormulaEvaluator::ScriptIfCondString(const std::string& p_cond,
                                                           const std::string& p_valIfTrue,
                                                           const std::string& p_valIfFalse) {
    t_VariableFormulaEvaluator condition;
    condition.FTypeInput = 1;
    condition.FFormula = p_cond;
    return condition.ReturnResult() > 0.5f ? p_valIfTrue : p_valIfFalse;
}

bool t_VariableFormulaEvaluator::ScriptUses(ScriptCompiler& Sender, const std::string& Name) {
    if (Name != "SYSTEM")
        return false;
    // The parameter order here is the order in which the lambdas in ReturnResult index their
    // arguments.
    Sender.AddFunction("function IfCond(p_cond: string; p_valIfTrue:Single; p_valIfFalse:Single): Single;");
    Sender.AddFunction(
        "function IfCondString(p_cond: string; p_valIfTrue:String; p_valIfFalse:String): String;");
    DeclareScriptMathFunctions(Sender);
    const char* type = FTypeResult == 1 ? "Boolean" : FTypeResult == 2 ? "String" : "Single";
    // Relies on InitScript having set the name; the assignment in the program needs this
    // declaration to compile.
    Sender.AddGlobalVariable(FCurrentVariableName, type, FCurrentVariableName);
    return true;
}

bool FormulaCompilerOnUses(ScriptCompiler& Sender, const std::string& Name) {
    // The ID must be null or point to a t_VariableFormulaEvaluator, as the cast checks nothing;
    // null refuses the unit.
    auto* evaluator = static_cast<t_VariableFormulaEvaluator*>(Sender.GetID());
    return evaluator && evaluator->ScriptUses(Sender, Name);
}

bool DeclareScriptMathFunctions(ScriptCompiler& p_compiler) {
    bool all = true;
    // The call stands left of && so that the remaining functions are still declared after one is
    // refused.
    for (const char* declaration : kMathDeclarations)
        all = p_compiler.AddFunction(declaration) && all;
    return all;
}

void RegisterScriptMathFunctions(const void* /*p_owner*/, ScriptExecutor& p_executor) {
    p_executor.RegisterFunction("Cos", unary([](Real x) { return std::cos(x); }));
    p_executor.RegisterFunction("Sin", unary([](Real x) { return std::sin(x); }));
    p_executor.RegisterFunction("Tan", unary([](Real x) { return std::tan(x); }));
    p_executor.RegisterFunction("ArcCos", unary([](Real x) { return std::acos(x); }));
    p_executor.RegisterFunction("ArcSin", unary([](Real x) { return std::asin(x); }));
    p_executor.RegisterFunction("ArcTan", unary([](Real x) { return std::atan(x); }));
    p_executor.RegisterFunction("ArcTan2", binary([](Real y, Real x) { return std::atan2(y, x); }));
    // Outside their domain the standard functions raise no C++ exception: the square root of -1 is
    // NaN.
    p_executor.RegisterFunction("Ln", unary([](Real x) { return std::log(x); }));
    p_executor.RegisterFunction("Sqrt", unary([](Real x) { return std::sqrt(x); }));
    p_executor.RegisterFunction("CoTan", unary([](Real x) { return 1.0L / std::tan(x); }));
    p_executor.RegisterFunction("Hypot", binary([](Real x, Real y) { return std::hypot(x, y); }));
    p_executor.RegisterFunction("Log10", unary([](Real x) { return std::log10(x); }));
    p_executor.RegisterFunction("Log2", unary([](Real x) { return std::log2(x); }));
    // Change of base by quotient: LogN(2, 8) is ln 8 / ln 2, or 3 up to rounding.
    p_executor.RegisterFunction("LogN",
                                binary([](Real base, Real x) { return std::log(x) / std::log(base); }));
    p_executor.RegisterFunction("Power",
                                binary([](Real base, Real exponent) { return std::pow(base, exponent); }));
    // Comparisons with NaN are false, so if either argument is NaN, Min returns its second and Max
    // its first.
    p_executor.RegisterFunction("Min", binary([](Real a, Real b) { return a <= b ? a : b; }));
    p_executor.RegisterFunction("Max", binary([](Real a, Real b) { return a < b ? b : a; }));
    // Floor and Ceil round toward minus and plus infinity and stay real: -2.5 gives -3 and -2.
    p_executor.RegisterFunction("Floor", unary([](Real x) { return std::floor(x); }));
    p_executor.RegisterFunction("Ceil", unary([](Real x) { return std::ceil(x); }));
}

} // namespace tv
