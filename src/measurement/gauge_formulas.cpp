// Formula rules: an expression over other rule values, run as a one-statement program on the
// sandboxed script engine (no loops, no input or output, bounded steps and nesting), so that a
// rule file received with a project cannot hang the program.
#include "measurement/gauge_parameters.h"

#include "platform/exceptions.h"
#include "platform/notifier.h"
#include "platform/number_text.h"
#include "platform/script/script_compiler.h"
#include "platform/script/script_executor.h"
#include "platform/text_case.h"
#include "platform/text_utils.h"
#include "seams/formula_evaluator.h"

#include <span>

namespace tv {

namespace {

// Base names of the two result variables. formula_variable_name lengthens one whenever the rule
// text already holds it, so an expression cannot read or overwrite the variable that receives its
// own result.
constexpr std::string_view kFormulaVariable = "TEMPFORMULANAME";
constexpr std::string_view kConditionVariable = "TEMPFORMULACONDNAME";

// A plain substring search that ignores case, not a word search: a name found inside a longer
// identifier counts too. For choosing a variable name this errs towards one more "0".
bool formula_contains(const std::string& p_texte, const std::string& p_motif) {
    return text_to_lower(p_texte).find(text_to_lower(p_motif)) != std::string::npos;
}

// The name of a program's result variable: the base name, with "0" appended while the program's
// own text holds it.
std::string formula_variable_name(std::string_view p_base, const std::string& p_texte) {
    // A text holding "tempformulaname" yields "TEMPFORMULANAME0", and one that also holds that
    // name yields "TEMPFORMULANAME00". The loop ends because the name grows until it is longer
    // than the text.
    std::string nom(p_base);
    while (formula_contains(p_texte, nom))
        nom += "0";
    return nom;
}

// The result variable after a run: by its name, else the first global.
const ScriptVariable* formula_result(const ScriptExecutor& p_executor, const std::string& p_nom) {
    // The result may still be null when the program has no global at all, so both callers test it.
    const ScriptVariable* variable = p_executor.FindVariable(p_nom);
    return variable ? variable : p_executor.GetVariable(0);
}

} // namespace

// References are replaced by numbers in the text before compiling, so the script engine has no
// knowledge of rule names. A reference to a rule not yet in f_markagesCourbes stays in brackets,
// which is why rules must be added after those they use.
std::string t_gaugeParameters::SubstituteRuleValues(const std::string& p_texte) {
    std::string texte = p_texte;
    const auto remplacer = [&](const std::string& p_reference, float p_valeur) {
        if (!formula_contains(texte, p_reference))
            return;
        texte = replace_text_ignore_case(texte, p_reference, fixed_number_text(p_valeur, 8));
    };
    // Built-in quantities come before the curves and so take precedence over a curve of the same
    // name. Without a sail they are replaced by 0 rather than left in the text.
    for (const char* nom :
         {"Area", "Mould-area", "Sail-area", "Ratio", "GeometryHeadAngle", "GeometryHeadTwist"}) {
        float valeur = 0.0f;
        t_TypeMesure type = TM_SANSUNITE;
        ValeurPredefinie(nom, valeur, type);
        remplacer("[" + std::string(nom) + "]", valeur);
    }
    for (int32_t i = 0; i < f_markagesCourbes.GetCount(); ++i) {
        const t_markageCourbe* courbe = f_markagesCourbes.Get(i);
        // A curve stored as "[Luff]" is looked for as it stands, one stored as "Width" as
        // "[Width]".
        const std::string reference =
            !courbe->Nom.empty() && courbe->Nom.front() == '[' ? courbe->Nom : "[" + courbe->Nom + "]";
        // Tested before the value is fetched, so that curves the text does not name are not
        // measured.
        if (!formula_contains(texte, reference))
            continue;
        t_gaugeValue valeur;
        // Passing the record itself skips the search by name; the name still matters there for the
        // sign of "[Head]".
        RetourneValeurGauge(courbe, courbe->Nom, valeur);
        // Just the number is used: a rule whose result is text enters another formula as 0.
        remplacer(reference, valeur.value);
    }
    return texte;
}

// Computes the rule at once, then appends a record and an action whether or not the evaluation
// worked. Later formulas read the stored result and do not run this one again.
void t_gaugeParameters::AjouterFormule(const std::string& p_nomFormule, const std::string& p_formule,
                                       const std::string& p_outputUnit, t_TypeMesure p_outputTypeMesure,
                                       const std::string& p_sMin, const std::string& p_sMax) {
    std::string expression = trim_text(SubstituteRuleValues(p_formule));
    // An assignment needs a right-hand side, so an empty numeric rule becomes the program for 0.
    if (p_outputTypeMesure != TM_TEXT && expression.empty())
        expression = "0";
    // Chosen after the substitution, because the name must be absent from the text that is really
    // compiled.
    const std::string variable = formula_variable_name(kFormulaVariable, expression);
    FCurrentVariableName = variable;
    // The program text stays UTF-8: the engine reads its strings as they are.
    std::string program = "Program Compute;\r\nbegin\r\n" + variable + ":=" + expression;
    // "1+2" and "1+2;" thus give the same program. The test for an empty expression comes first
    // because back() needs a character.
    if (expression.empty() || expression.back() != ';')
        program += ";";
    program += "\r\nend.";

    float valeur = 0.0f;
    std::string texte;
    bool evalue = false;
    ScriptCompiler compiler;
    // Declares what a formula may call. The function names must match those registered with the
    // executor below, or a program that compiles would find nothing to run.
    compiler.SetOnUses([this, variable](ScriptCompiler& p_compiler, const std::string& p_unit) {
        if (p_unit != "SYSTEM")
            return false;
        // The condition is passed as a string and compiled as a program of its own by IfCond.
        // References inside the quotes were already replaced: with [Luff] worth 6, '[Luff]>5'
        // arrives as a comparison of 6 with 5.
        p_compiler.AddFunction(
            "function IfCond(p_cond: string; p_valIfTrue:Single; p_valIfFalse:Single): Single;");
        p_compiler.AddFunction(
            "function IfCondString(p_cond: string; p_valIfTrue:String; p_valIfFalse:String): String;");
        DeclareScriptMathFunctions(p_compiler);
        // Variant lets the same program yield a number or a text; the kind is found out after the
        // run.
        return p_compiler.AddGlobalVariable(variable, "Variant", variable);
    });
    if (compiler.Compile(program)) {
        ScriptExecutor executor;
        executor.RegisterFunction("IfCond", [this](std::span<const ScriptValue> p_args) {
            return ScriptValue::FromReal(IfCond(p_args[0].AsText(), static_cast<float>(p_args[1].AsReal()),
                                                static_cast<float>(p_args[2].AsReal())));
        });
        executor.RegisterFunction("IfCondString", [this](std::span<const ScriptValue> p_args) {
            return ScriptValue::FromString(
                IfCondString(p_args[0].AsText(), p_args[1].AsText(), p_args[2].AsText()));
        });
        RegisterScriptMathFunctions(this, executor);
        if (executor.LoadProgram(compiler.GetOutput()) && executor.RunScript()) {
            // Set as soon as the run succeeds: a program that ran but offers no result variable
            // reads 0 without a warning.
            evalue = true;
            if (const ScriptVariable* resultat = formula_result(executor, variable)) {
                const ScriptValue& v = resultat->GetValue();
                if (v.IsString()) {
                    texte = v.GetString();
                } else {
                    // A value that is neither a string nor convertible to a number is kept in its
                    // text form, with 0 as its number.
                    try {
                        valeur = static_cast<float>(v.AsReal());
                    } catch (const Exception&) {
                        valeur = 0.0f;
                        texte = v.AsText();
                    }
                }
            }
        } else {
            Log("Measurement rule " + p_nomFormule + ": the formula did not run: " + executor.GetLastError());
        }
    } else {
        Log("Measurement rule " + p_nomFormule +
            ": the formula did not compile: " + compiler.GetMessagesText());
    }

    // The record gets no Polygone, and that is how RetourneValeurGauge knows to return the Formula
    // fields instead of a length.
    t_markageCourbe courbe;
    courbe.Nom = p_nomFormule;
    courbe.NomsPointsAssocies = std::make_shared<TStringList>();
    courbe.FormulaValue = evalue ? valeur : 0.0f;
    courbe.FormulaValueText = evalue ? texte : std::string();
    courbe.FormulaUnit = p_outputUnit;
    courbe.FormulaTypeMesure = p_outputTypeMesure;
    // The formula as written, with its references, not the text after substitution.
    courbe.Comment = p_formule;
    courbe.Color = 0xFF0000;
    // A formula that could not be evaluated still reads 0, on which later rules rely, but says so.
    if (!evalue)
        courbe.Warning = kGaugeFormulaErrorWarning;
    // An index equal to the count makes SET_valeur append, so an earlier rule of the same name is
    // not overwritten.
    f_markagesCourbes.SET_valeur(f_markagesCourbes.GetCount(), courbe);
    // The order of these names is the one EvaluerAction reads back when the list is replayed. The
    // unsubstituted formula is stored so that a replay picks up new values.
    f_actions->AddAction(
        FORMULA, {p_formule},
        {p_nomFormule, p_outputUnit, measure_type_to_name(p_outputTypeMesure), p_sMin, p_sMax});
}

namespace {

// x of a condition program, 0 when it does not compile, load or run.
double gauge_condition_value(const std::string& p_condition, const std::string& p_variable) {
    // The condition goes between parentheses, where a final ";" would break the statement.
    std::string condition = p_condition;
    if (!condition.empty() && condition.back() == ';')
        condition.pop_back();
    const std::string program = "Program Compute;\r\nbegin\r\nIf (" + condition + ") then " + p_variable +
                                ":=1.0 else " + p_variable + ":=0.0;\r\nend.";
    ScriptCompiler compiler;
    // IfCond and IfCondString are not added here, unlike in AjouterFormule.
    compiler.SetOnUses([p_variable](ScriptCompiler& p_compiler, const std::string& p_unit) {
        if (p_unit != "SYSTEM")
            return false;
        DeclareScriptMathFunctions(p_compiler);
        return p_compiler.AddGlobalVariable(p_variable, "Single", p_variable);
    });
    if (!compiler.Compile(program))
        return 0.0;
    ScriptExecutor executor;
    RegisterScriptMathFunctions(nullptr, executor);
    if (!executor.LoadProgram(compiler.GetOutput()) || !executor.RunScript())
        return 0.0;
    const ScriptVariable* resultat = formula_result(executor, p_variable);
    if (resultat == nullptr)
        return 0.0;
    try {
        return static_cast<double>(resultat->GetReal());
    } catch (const Exception&) {
        return 0.0;
    }
}

} // namespace

// A condition that fails to compile or run counts as false, since gauge_condition_value then gives
// 0. The program yields 1.0 or 0.0, so 0.5 separates the two.
float t_gaugeParameters::IfCond(const std::string& p_cond, float p_valIfTrue, float p_valIfFalse) {
    std::string condition = trim_text(SubstituteRuleValues(p_cond));
    if (condition.empty())
        condition = "0";
    FCurrentVariableNameCond = formula_variable_name(kConditionVariable, condition);
    return gauge_condition_value(condition, FCurrentVariableNameCond) > 0.5 ? p_valIfTrue : p_valIfFalse;
}

std::string t_gaugeParameters::IfCondString(const std::string& p_cond, const std::string& p_valIfTrue,
                                            const std::string& p_valIfFalse) {
    // Repeated here because a condition can be put together while the formula runs, or come from a
    // direct call, and may still hold references.
    std::string condition = trim_text(SubstituteRuleValues(p_cond));
    if (condition.empty())
        condition = "0";
    FCurrentVariableNameCond = formula_variable_name(kConditionVariable, condition);
    return gauge_condition_value(condition, FCurrentVariableNameCond) > 0.5 ? p_valIfTrue : p_valIfFalse;
}

} // namespace tv
