// The compiled form of a script, handed from the compiler to the executor, and the engine's limits.
#pragma once

#include "platform/script/script_value.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tv {

// Scripts come from project files of other people: every resource they can use is bounded.
inline constexpr size_t kScriptMaxProgramLength = 1u << 20;     // bytes of program text
inline constexpr int kScriptMaxNestingDepth = 128;              // parentheses, operators, statements
inline constexpr size_t kScriptMaxStringLength = 1u << 20;      // bytes of one text value
inline constexpr uint64_t kScriptDefaultStepLimit = 1ull << 22; // instructions of one run
inline constexpr int kScriptMaxRunNesting = 8;                  // runs started from host functions
inline constexpr size_t kScriptMaxStackDepth = 4096;            // values on the evaluation stack

// Charges work done on behalf of the script run in progress on this thread (a host function
// compiling a program of its own) against that run's steps. True when no run is in progress or its
// steps cover the work; false, with the run's steps used up, when they do not.
bool charge_current_script_run(uint64_t steps);

// A global variable of a compiled program. The program refers to it by `name`; the host finds it
// by `exportName`.
struct ScriptGlobalDecl {
    std::string name;
    std::string exportName;
    ScriptBaseType type = ScriptBaseType::Variant;
};

// A host function called by a compiled program; a procedure has no result type.
struct ScriptFunctionDecl {
    std::string name;
    std::vector<ScriptBaseType> params;
    std::optional<ScriptBaseType> result;
};

enum class ScriptOp : uint8_t {
    PushConst,   // a: constant index
    LoadGlobal,  // a: global index
    StoreGlobal, // a: global index; pops the value and converts it to the global's type
    Negate,
    Plus,
    Not,
    Add,
    Subtract,
    Multiply,
    Divide,
    IntDiv,
    Mod,
    And,
    Or,
    Xor,
    Equal,
    NotEqual,
    Less,
    Greater,
    LessEqual,
    GreaterEqual,
    Call, // a: import index; pops its arguments, pushes the result of a function
    Pop,
    Jump,               // a: target
    JumpIfFalse,        // a: target; pops the condition
    JumpIfFalseElsePop, // a: target; keeps a false condition as the value of "and"
    JumpIfTrueElsePop,  // a: target; keeps a true condition as the value of "or"
    Nop,
    Halt,
};

struct ScriptInstruction {
    ScriptOp op = ScriptOp::Nop;
    int32_t a = 0;
    // Where in the program text the instruction comes from, for run-time error messages.
    int32_t line = 0;
    int32_t column = 0;
};

// Immutable once the compiler has produced it; an executor loads it.
struct ScriptProgram {
    std::vector<ScriptInstruction> code;
    std::vector<ScriptValue> constants;
    std::vector<ScriptGlobalDecl> globals;
    std::vector<ScriptFunctionDecl> imports;
};

} // namespace tv
