// Formulas over design variables, run on the sandboxed script engine of the platform.
//
// A formula is an expression ("[Luff]*0.25") or a condition ("[Width] > 2") whose variables have
// been replaced by their values as text. The evaluator wraps it in a four-line program that
// assigns one result variable, compiles it with only the host functions declared here and runs it
// within the engine's limits: no loops, no input or output, a bounded program text, nesting and
// step budget. Formulas come from design files of other people; whatever they hold, a run ends.
#pragma once

#include "platform/script/script_compiler.h"
#include "platform/script/script_executor.h"

#include <cstdint>
#include <string>

namespace tv {

class TStringList;
class t_liste_reels;

class t_VariableFormulaEvaluator {
public:
    t_VariableFormulaEvaluator() = default;
    t_VariableFormulaEvaluator(const t_VariableFormulaEvaluator&) = delete;
    t_VariableFormulaEvaluator& operator=(const t_VariableFormulaEvaluator&) = delete;

    // Writes the value of every listed variable that the formula names between brackets into the
    // formula, as fixed-point text of 8 decimals (fewer for large magnitudes), matching names
    // without regard to case and inside string literals too, so that the conditions of IfCond see
    // the values. Variables named in a non-empty unchecked list keep their brackets.
    void ReplaceVariables(const TStringList& p_variableList, const t_liste_reels& p_variableValues,
                          const TStringList* p_listeVarsUnChecked);

    // The program text of the formula and the name of its result variable, which is chosen so
    // that the formula does not contain it.
    void InitScript(std::string& pv_nomFormuleTemp, std::string& pv_ScriptText);

    // Compiles and runs the formula and returns its result: the value of an expression, or 1.0
    // when a condition holds and 0.0 when not. 0 when the program does not compile or load; after
    // a run-time error, the value the run had left. GetLastRunOk tells these apart.
    float ReturnResult();

    // The host functions IfCond and IfCondString: the condition runs in an evaluator of its own.
    float ScriptIfCond(const std::string& p_cond, float p_valIfTrue, float p_valIfFalse);
    std::string ScriptIfCondString(const std::string& p_cond, const std::string& p_valIfTrue,
                                   const std::string& p_valIfFalse);

    // The compiler's uses handler: the unit "SYSTEM" gets the host functions and the result
    // variable; any other unit is refused.
    bool ScriptUses(ScriptCompiler& Sender, const std::string& Name);

    // Whether the last ReturnResult compiled, loaded and ran its program to the end.
    bool GetLastRunOk() const { return f_lastRunOk; }
    // Why the last ReturnResult did not, for the log; empty after a good run.
    const std::string& GetLastError() const { return f_lastError; }

    std::string FCurrentVariableName;
    std::string FFormula;
    // The type of the result variable: 0 Single, 1 Boolean, 2 String. Every evaluation sets 0.
    int32_t FTypeResult = 0;
    // 0: the formula is an expression; 1: it is a condition.
    int32_t FTypeInput = 0;

private:
    bool f_lastRunOk = false;
    std::string f_lastError;
};

// The uses handler installed on the compilers of formulas: it finds its evaluator through the
// compiler's GetID.
bool FormulaCompilerOnUses(ScriptCompiler& Sender, const std::string& Name);

// The 19 math functions that formulas and measurement rules may call (Cos, Sin, Tan, ArcCos,
// ArcSin, ArcTan, ArcTan2, Ln, Sqrt, CoTan, Hypot, Log10, Log2, LogN, Power, Min, Max, Floor,
// Ceil), declared to a compiler and registered with an executor. False when the compiler refuses
// a declaration (a name already declared).
bool DeclareScriptMathFunctions(ScriptCompiler& p_compiler);
// The owner stands for the object whose methods the functions are in callers that have one; the
// functions need none.
void RegisterScriptMathFunctions(const void* p_owner, ScriptExecutor& p_executor);

} // namespace tv
