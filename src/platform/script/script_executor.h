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
class TScriptVariable {
public:
    TScriptVariable(TScriptGlobalDecl decl, TScriptValue value)
        : decl_(std::move(decl)), value_(std::move(value)) {}

    const std::string& GetName() const { return decl_.name; }
    const std::string& GetExportName() const { return decl_.exportName; }
    TScriptBaseType GetType() const { return decl_.type; }
    const TScriptValue& GetValue() const { return value_; }

    // The value read as a real, an integer or a text; EConvertError when it is not one (a Variant
    // holding a text that is not a number, read as a real).
    long double GetReal() const { return value_.AsReal(); }
    int32_t GetInteger() const { return value_.AsInteger(); }
    std::string GetText() const { return value_.AsText(); }

private:
    friend class TScriptExecutor;
    TScriptGlobalDecl decl_;
    TScriptValue value_;
};

class TScriptExecutor {
public:
    // A host function receives its arguments already converted to the declared parameter types
    // (reals as Real values, narrowed for Single and Double) and returns its result; the executor
    // converts the result to the declared result type. A procedure's result is ignored. An
    // exception thrown by the host function stops the run as a run-time error.
    using THostFunction = std::function<TScriptValue(std::span<const TScriptValue> args)>;

    TScriptExecutor() = default;
    TScriptExecutor(const TScriptExecutor&) = delete;
    TScriptExecutor& operator=(const TScriptExecutor&) = delete;

    // Names are matched without regard to case; a later registration of a name replaces the
    // earlier one. Registrations count for the programs loaded after them.
    void RegisterFunction(std::string_view name, THostFunction function);

    // Takes a compiled program and gives its globals their initial values (0, False, "" or
    // unassigned). False when there is no program or a host function it calls is not registered.
    // Loading and running are refused while this executor is running (from one of its own host
    // functions): the run in progress keeps its program and globals.
    bool LoadProgram(std::shared_ptr<const TScriptProgram> program);

    // Runs the loaded program. False on a run-time error (integer division by zero, a failed
    // conversion, a failing host function, the step limit): the run stops there and the globals
    // keep the values they had at that point. A run started from inside a host function shares
    // what is left of the outer run's steps.
    bool RunScript();

    void SetStepLimit(uint64_t steps) { stepLimit_ = steps; }
    uint64_t GetStepLimit() const { return stepLimit_; }

    // Why the last load or run failed, with the place in the program text for run-time errors.
    const std::string& GetLastError() const { return lastError_; }

    int GetVariableCount() const { return static_cast<int>(variables_.size()); }
    // Null when the index is outside the globals.
    const TScriptVariable* GetVariable(int index) const;
    // The global exported under that name (any letter case), or null.
    const TScriptVariable* FindVariable(std::string_view exportName) const;

private:
    struct Registration {
        std::string upper;
        THostFunction function;
    };

    std::vector<Registration> registered_;
    std::shared_ptr<const TScriptProgram> program_;
    std::vector<THostFunction> resolved_;
    std::vector<TScriptVariable> variables_;
    uint64_t stepLimit_ = kScriptDefaultStepLimit;
    std::string lastError_;
    bool running_ = false;
};

} // namespace tv
