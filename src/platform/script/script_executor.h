// Executor of compiled scripts: runs a program against the host functions registered with it.
#pragma once

#include "platform/script/script_program.h"
#include "platform/script/script_value.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

// A global variable of a loaded program and its current value.
class ScriptVariable {
public:
    ScriptVariable(ScriptGlobalDecl decl, ScriptValue value)
        : f_decl(std::move(decl)), f_value(std::move(value)) {}

    const std::string& GetName() const { return f_decl.name; }
    const std::string& GetExportName() const { return f_decl.exportName; }
    ScriptBaseType GetType() const { return f_decl.type; }
    const ScriptValue& GetValue() const { return f_value; }

    // The value read as a real, an integer or a text; EConvertError when it is not one (a Variant
    // holding a text that is not a number, read as a real).
    long double GetReal() const { return f_value.AsReal(); }
    int32_t GetInteger() const { return f_value.AsInteger(); }
    std::string GetText() const { return f_value.AsText(); }

private:
    friend class ScriptExecutor;
    ScriptGlobalDecl f_decl;
    ScriptValue f_value;
};

class ScriptExecutor {
public:
    // A host function receives its arguments already converted to the declared parameter types
    // (reals as Real values, narrowed for Single and Double) and returns its result; the executor
    // converts the result to the declared result type. A procedure's result is ignored. An
    // exception thrown by the host function stops the run as a run-time error.
    using HostFunction = std::function<ScriptValue(std::span<const ScriptValue> args)>;

    ScriptExecutor() = default;
    ScriptExecutor(const ScriptExecutor&) = delete;
    ScriptExecutor& operator=(const ScriptExecutor&) = delete;

    // Names are matched without regard to case; a later registration of a name replaces the
    // earlier one. Registrations count for the programs loaded after them.
    void RegisterFunction(std::string_view name, HostFunction function);

    // Takes a compiled program and gives its globals their initial values (0, False, "" or
    // unassigned). False when there is no program or a host function it calls is not registered.
    // Loading and running are refused while this executor is running (from one of its own host
    // functions): the run in progress keeps its program and globals.
    bool LoadProgram(std::shared_ptr<const ScriptProgram> program);

    // Runs the loaded program. False on a run-time error (integer division by zero, a failed
    // conversion, a failing host function, the step limit): the run stops there and the globals
    // keep the values they had at that point. A run started from inside a host function shares
    // what is left of the outer run's steps.
    bool RunScript();

    void SetStepLimit(uint64_t steps) { f_stepLimit = steps; }
    uint64_t GetStepLimit() const { return f_stepLimit; }

    // Why the last load or run failed, with the place in the program text for run-time errors.
    const std::string& GetLastError() const { return f_lastError; }

    int GetVariableCount() const { return static_cast<int>(f_variables.size()); }
    // Null when the index is outside the globals.
    const ScriptVariable* GetVariable(int index) const;
    // The global exported under that name (any letter case), or null.
    const ScriptVariable* FindVariable(std::string_view exportName) const;

private:
    struct Registration {
        std::string upper;
        HostFunction function;
    };

    std::vector<Registration> f_registered;
    std::shared_ptr<const ScriptProgram> f_program;
    std::vector<HostFunction> f_resolved;
    std::vector<ScriptVariable> f_variables;
    uint64_t f_stepLimit = kScriptDefaultStepLimit;
    std::string f_lastError;
    bool f_running = false;
};

} // namespace tv
