/*
 * Decides whether a condition written as text holds for a set of order-form parameters. Each
 * parameter name found in brackets is replaced by its value as a quoted literal, the result is
 * wrapped in a one-statement script, and that script is compiled, run and read back through a
 * single global integer. A text that does not compile, does not run or leaves no integer result
 * counts as false.
 */
#include "measurement/sail_order.h"

#include "platform/codecs.h"
#include "platform/exceptions.h"
#include "platform/notifier.h"
#include "platform/script/script_compiler.h"
#include "platform/script/script_executor.h"
#include "platform/text_case.h"

namespace tv {

namespace {

constexpr std::string_view kConditionResult = "EvalCondition";
// A condition is one expression: a few hundred steps are plenty, and the bound keeps a hostile
// condition text from holding the window.
constexpr uint64_t kConditionStepLimit = 100000;

// The unit "SYSTEM" declares the result; any other unit fails the compilation.
bool condition_uses(ScriptCompiler& p_compiler, const std::string& p_unit) {
    if (p_unit != "SYSTEM")
        return false;
    return p_compiler.AddGlobalVariable(kConditionResult, "Integer", kConditionResult);
}

} // namespace

bool EvalSailSpecCondition(const std::string& p_condition, const t_ListeSailSpecParam& p_params,
                           const TStringList* p_values) {
    // Values are matched to parameters by position, so they are used only when both counts agree;
    // otherwise every tag found becomes the empty literal ''.
    const bool withValues = p_values && p_values->GetCount() == p_params.GetCount();
    std::string text = p_condition;
    for (int32_t i = 0; i < p_params.GetCount(); ++i) {
        const std::string tag = "[" + p_params.get_element(i)->f_Name + "]";
        if (text_to_lower(text).find(text_to_lower(tag)) == std::string::npos)
            continue;
        const std::string value = withValues ? (*p_values)[i] : std::string();
        text = replace_text_ignore_case(text, tag, "'" + value + "'");
    }
    // Values are lowered with the rest, so comparisons ignore case: [Cut]='Radial' with the value
    // RADIAL becomes 'radial'='radial' and gives 1.
    text = text_to_lower(text);
    const std::string program =
        "Program Compute;\r\nbegin\r\nif (" + text + ") then EvalCondition:=1 else EvalCondition:=0;\r\nend.";

    ScriptCompiler compiler;
    compiler.SetOnUses(condition_uses);
    if (!compiler.Compile(program)) {
        Log("Sail order form condition not compiled: " + p_condition + ": " + compiler.GetMessagesText());
        return false;
    }
    ScriptExecutor executor;
    executor.SetStepLimit(kConditionStepLimit);
    if (!executor.LoadProgram(compiler.GetOutput()) || !executor.RunScript()) {
        Log("Sail order form condition not run: " + p_condition + ": " + executor.GetLastError());
        return false;
    }
    const ScriptVariable* result = executor.FindVariable(kConditionResult);
    if (!result)
        result = executor.GetVariable(0);
    if (!result)
        return false;
    try {
        return result->GetInteger() == 1;
    } catch (const Exception&) {
        return false;
    }
}

} // namespace tv
