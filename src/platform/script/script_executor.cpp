/*
 * Loads a compiled program and runs it as a stack machine: instructions push values, and operators
 * and calls take their operands from the stack and put results back. Loading pairs the imports
 * with registered host functions and gives the globals their starting values; a run then reaches
 * both by index. The helpers above the class methods hold the value rules: conversion, arithmetic,
 * logic and comparison. A thread-local step budget ties nested runs together, so a host function
 * that starts another run spends the steps of the run that called it. A program has to load
 * successfully before it can run, and its globals carry over from one run to the next until
 * another load.
 */
#include "platform/script/script_executor.h"

#include "platform/exceptions.h"
#include "platform/text_utils.h"

#include <algorithm>
#include <limits>

namespace tv {

namespace {

class ScriptRuntimeError : public Exception {
public:
    using Exception::Exception;
    // "Exception in function '%s'"
    static ScriptRuntimeError InFunction(std::string_view name) {
        return ScriptRuntimeError(format_message("Exception in function '%s'", {name}));
    }
    // "Exception in function '%s': %s"
    static ScriptRuntimeError InFunction(std::string_view name, std::string_view detail) {
        return ScriptRuntimeError(format_message("Exception in function '%s': %s", {name, detail}));
    }
};

// The run going on in this thread, so that a run started by a host function draws on the same
// step budget and the nesting of runs stays bounded.
struct RunContext {
    // Steps this run may still spend. While an inner run is going on, charges go to the inner
    // context, and this figure stays untouched until that run ends.
    uint64_t remaining = 0;
};
thread_local RunContext* t_currentRun = nullptr;
// Counts runs across executors on this thread, since one executor refuses to run inside itself and
// nesting therefore goes through several of them.
thread_local int t_runDepth = 0;

// Text work costs steps too: without loops a program can still copy or compare long texts many
// times, and that must end as surely as the instruction count does.
constexpr size_t kBytesPerStep = 64;

// Callers compute in 64 bits first, because signed overflow in 32 bits would be undefined. For
// example, 2147483647 + 1 arrives here as 2147483648 and leaves as -2147483648.
int32_t wrap32(int64_t v) {
    return static_cast<int32_t>(v);
} // modular since C++20, as Pascal's {$Q-}

// Empty passes as text, so an unassigned Variant can be joined to or compared with a string.
// Callers also require at least one real String, otherwise two Empty values would be treated as
// text instead of numbers.
bool is_texty(const ScriptValue& v) {
    return v.GetKind() == ScriptValue::Kind::String || v.GetKind() == ScriptValue::Kind::Empty;
}

bool is_booly(const ScriptValue& v) {
    return v.GetKind() == ScriptValue::Kind::Boolean || v.GetKind() == ScriptValue::Kind::Empty;
}

// A value as a number: integers stay integers so that Integer arithmetic keeps its type.
ScriptValue to_number(const ScriptValue& v) {
    switch (v.GetKind()) {
    case ScriptValue::Kind::Integer:
    case ScriptValue::Kind::Real:
        return v;
    case ScriptValue::Kind::Empty:
        return ScriptValue::FromInteger(0);
    case ScriptValue::Kind::Boolean:
        return ScriptValue::FromInteger(v.AsInteger());
    case ScriptValue::Kind::String:
        if (auto n = script_text_to_number(v.GetString()))
            return *n;
        (void)v.AsReal(); // throws the conversion error
        break;
    }
    return ScriptValue::FromInteger(0);
}

// Applied wherever a value gets a declared type: a store to a global, a call argument, a function
// result. A value that cannot be converted makes the accessor throw, which ends the run.
ScriptValue convert_to(const ScriptValue& v, ScriptBaseType type) {
    switch (type) {
    case ScriptBaseType::Integer:
        return v.GetKind() == ScriptValue::Kind::Integer ? v : ScriptValue::FromInteger(v.AsInteger());
    // The narrowing applies even to a value that is already Real: 0.1 becomes roughly 0.1000000015
    // and no longer equals the 0.1 it came from.
    case ScriptBaseType::Single:
        return ScriptValue::FromReal(static_cast<float>(v.AsReal()));
    case ScriptBaseType::Double:
        return ScriptValue::FromReal(static_cast<double>(v.AsReal()));
    case ScriptBaseType::Extended:
        return v.GetKind() == ScriptValue::Kind::Real ? v : ScriptValue::FromReal(v.AsReal());
    case ScriptBaseType::Boolean:
        return v.GetKind() == ScriptValue::Kind::Boolean ? v : ScriptValue::FromBoolean(v.AsBoolean());
    case ScriptBaseType::String:
        return v.IsString() ? v : ScriptValue::FromString(v.AsText());
    case ScriptBaseType::Variant:
        // A Variant keeps reals in double precision.
        if (v.GetKind() == ScriptValue::Kind::Real)
            return ScriptValue::FromReal(static_cast<double>(v.AsReal()));
        return v;
    }
    return v;
}

ScriptValue arithmetic(ScriptOp op, const ScriptValue& a, const ScriptValue& b) {
    // Joins only when neither side is a number or Boolean. '2' + 1 falls through to the numeric
    // path and gives 3, while 'a' + 1 ends in a conversion error.
    if (op == ScriptOp::Add && (a.IsString() || b.IsString()) && is_texty(a) && is_texty(b)) {
        if (a.GetString().size() + b.GetString().size() > kScriptMaxStringLength)
            throw ScriptRuntimeError("String too long");
        return ScriptValue::FromString(a.GetString() + b.GetString());
    }
    if (op == ScriptOp::IntDiv || op == ScriptOp::Mod) {
        // Both operands become integers before dividing, and the C++ operators truncate toward
        // zero: -7 div 2 is -3 and -7 mod 2 is -1.
        const int32_t x = a.AsInteger(), y = b.AsInteger();
        if (y == 0)
            throw ScriptRuntimeError("Division by zero");
        // The quotient 2147483648 does not fit in 32 bits, and C++ leaves both / and % undefined
        // for this pair, so Mod has to be stopped here as well.
        if (x == std::numeric_limits<int32_t>::min() && y == -1)
            throw ScriptRuntimeError("Integer overflow");
        return ScriptValue::FromInteger(op == ScriptOp::IntDiv ? x / y : x % y);
    }
    const ScriptValue x = to_number(a), y = to_number(b);
    // Divide is kept out so that it yields a Real even for two integers: 4 / 2 is the Real 2. The
    // other operators stay Integer when both sides are, and go to Real as soon as one side is.
    if (op != ScriptOp::Divide && x.GetKind() == ScriptValue::Kind::Integer &&
        y.GetKind() == ScriptValue::Kind::Integer) {
        // Products of two 32-bit values reach at most 2 to the power 62, so the 64-bit
        // intermediate cannot overflow before wrap32 cuts it down.
        const int64_t p = x.AsInteger(), q = y.AsInteger();
        switch (op) {
        case ScriptOp::Add:
            return ScriptValue::FromInteger(wrap32(p + q));
        case ScriptOp::Subtract:
            return ScriptValue::FromInteger(wrap32(p - q));
        default:
            return ScriptValue::FromInteger(wrap32(p * q));
        }
    }
    // Real arithmetic runs with floating-point exceptions masked: dividing by zero gives an
    // infinity or NaN, not an error.
    const long double p = x.AsReal(), q = y.AsReal();
    switch (op) {
    case ScriptOp::Add:
        return ScriptValue::FromReal(p + q);
    case ScriptOp::Subtract:
        return ScriptValue::FromReal(p - q);
    case ScriptOp::Multiply:
        return ScriptValue::FromReal(p * q);
    default:
        return ScriptValue::FromReal(p / q);
    }
}

ScriptValue logical(ScriptOp op, const ScriptValue& a, const ScriptValue& b) {
    // One Boolean operand is enough to make the operation logical, and the other side is then read
    // as a Boolean. Otherwise it works on bits: 6 and 3 is 2, 6 or 3 is 7, 6 xor 3 is 5.
    if (a.GetKind() == ScriptValue::Kind::Boolean || b.GetKind() == ScriptValue::Kind::Boolean) {
        const bool x = a.AsBoolean(), y = b.AsBoolean();
        return ScriptValue::FromBoolean(op == ScriptOp::And  ? (x && y)
                                        : op == ScriptOp::Or ? (x || y)
                                                             : (x != y));
    }
    const int32_t x = a.AsInteger(), y = b.AsInteger();
    return ScriptValue::FromInteger(op == ScriptOp::And ? (x & y) : op == ScriptOp::Or ? (x | y) : (x ^ y));
}

bool compare(ScriptOp op, const ScriptValue& a, const ScriptValue& b) {
    int order; // -1, 0, 1; 2 for unordered (NaN)
    // The order of these branches decides the meaning of a mixed pair: text first, then Boolean,
    // then numbers. A string against a number is compared by value, so '10' > 9 is true although
    // '1' sorts before '9'.
    if ((a.IsString() || b.IsString()) && is_texty(a) && is_texty(b)) {
        const int c = a.GetString().compare(b.GetString());
        order = c < 0 ? -1 : c > 0 ? 1 : 0;
    } else if ((a.GetKind() == ScriptValue::Kind::Boolean || b.GetKind() == ScriptValue::Kind::Boolean) &&
               is_booly(a) && is_booly(b)) {
        const int x = a.AsBoolean(), y = b.AsBoolean();
        order = x < y ? -1 : x > y ? 1 : 0;
    } else {
        const ScriptValue x = to_number(a), y = to_number(b);
        if (x.GetKind() == ScriptValue::Kind::Integer && y.GetKind() == ScriptValue::Kind::Integer) {
            const int32_t p = x.AsInteger(), q = y.AsInteger();
            order = p < q ? -1 : p > q ? 1 : 0;
        } else {
            const long double p = x.AsReal(), q = y.AsReal();
            // NaN fails the first three tests and gets 2, which matches none of the orders tested
            // below except through NotEqual. So NaN = NaN is false, NaN <> NaN is true, and NaN <=
            // 1 is false.
            order = p < q ? -1 : p > q ? 1 : p == q ? 0 : 2;
        }
    }
    switch (op) {
    case ScriptOp::Equal:
        return order == 0;
    case ScriptOp::NotEqual:
        return order != 0;
    case ScriptOp::Less:
        return order == -1;
    case ScriptOp::Greater:
        return order == 1;
    case ScriptOp::LessEqual:
        return order == -1 || order == 0;
    default:
        return order == 1 || order == 0;
    }
}

ScriptValue negate(const ScriptValue& v) {
    const ScriptValue n = to_number(v);
    // Widening before the minus sign matters for -2147483648, whose negation does not fit in 32
    // bits; it wraps back to itself.
    if (n.GetKind() == ScriptValue::Kind::Integer)
        return ScriptValue::FromInteger(wrap32(-static_cast<int64_t>(n.AsInteger())));
    return ScriptValue::FromReal(-n.AsReal());
}

ScriptValue logical_not(const ScriptValue& v) {
    // A string is read as a Boolean here, while numbers and Empty take the bitwise path below: not
    // 5 is -6.
    if (v.GetKind() == ScriptValue::Kind::Boolean || v.IsString())
        return ScriptValue::FromBoolean(!v.AsBoolean());
    return ScriptValue::FromInteger(~v.AsInteger());
}

} // namespace

bool charge_current_script_run(uint64_t steps) {
    RunContext* const run = t_currentRun;
    // Outside a run there is no budget to draw on, so the work costs nothing and is allowed.
    if (!run)
        return true;
    if (run->remaining < steps) {
        // Emptying the budget makes the refusal final: even if the host function ignores the false
        // answer, the next instruction of the run cannot pay its own step and the run stops.
        run->remaining = 0;
        return false;
    }
    run->remaining -= steps;
    return true;
}

// The pointer refers to an element of f_variables, so it stays valid only until the next accepted
// load or the end of the executor.
const ScriptVariable* ScriptExecutor::GetVariable(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= f_variables.size())
        return nullptr;
    return &f_variables[static_cast<size_t>(index)];
}

const ScriptVariable* ScriptExecutor::FindVariable(std::string_view exportName) const {
    const std::string upper = ascii_upper(exportName);
    // When several globals share an export name, the first in program order is returned.
    for (const auto& v : f_variables)
        if (ascii_upper(v.GetExportName()) == upper)
            return &v;
    return nullptr;
}

void ScriptExecutor::RegisterFunction(std::string_view name, HostFunction function) {
    std::string upper = ascii_upper(name);
    for (auto& r : f_registered)
        if (r.upper == upper) {
            r.function = std::move(function);
            return;
        }
    f_registered.push_back({std::move(upper), std::move(function)});
}

bool ScriptExecutor::LoadProgram(std::shared_ptr<const ScriptProgram> program) {
    if (f_running) {
        f_lastError = "The executor is running";
        return false;
    }
    // The old program goes before the new one is checked, so after a failed load there is nothing
    // to run and RunScript reports that no program is loaded.
    f_program.reset();
    f_resolved.clear();
    f_variables.clear();
    f_lastError.clear();
    if (!program) {
        f_lastError = "No compiled program";
        return false;
    }
    for (const auto& import : program->imports) {
        const std::string upper = ascii_upper(import.name);
        // A name registered with an empty function counts as missing, so the load fails here
        // rather than the call during a run.
        const auto it = std::find_if(f_registered.begin(), f_registered.end(),
                                     [&](const Registration& r) { return r.upper == upper && r.function; });
        if (it == f_registered.end()) {
            f_resolved.clear();
            f_lastError = format_message("Unable to find function '%s'", {import.name});
            return false;
        }
        // A copy is kept, in the order of the imports, so a Call's index selects both the
        // declaration and the function. Registering the name again, even from within that
        // function, leaves the loaded program unaffected.
        f_resolved.push_back(it->function);
    }
    // Built in the order of the program's globals, because load and store instructions address
    // f_variables by that index.
    for (const auto& g : program->globals) {
        ScriptValue initial;
        switch (g.type) {
        case ScriptBaseType::Integer:
            initial = ScriptValue::FromInteger(0);
            break;
        case ScriptBaseType::Single:
        case ScriptBaseType::Double:
        case ScriptBaseType::Extended:
            initial = ScriptValue::FromReal(0);
            break;
        case ScriptBaseType::Boolean:
            initial = ScriptValue::FromBoolean(false);
            break;
        case ScriptBaseType::String:
            initial = ScriptValue::FromString({});
            break;
        case ScriptBaseType::Variant:
            break;
        }
        f_variables.emplace_back(g, std::move(initial));
    }
    f_program = std::move(program);
    return true;
}

bool ScriptExecutor::RunScript() {
    if (f_running) {
        f_lastError = "The executor is running";
        return false;
    }
    f_lastError.clear();
    if (!f_program) {
        f_lastError = "No program loaded";
        return false;
    }
    if (t_runDepth >= kScriptMaxRunNesting) {
        f_lastError = "Too many nested script runs";
        return false;
    }

    RunContext run;
    // An inner run gets the smaller of its own limit and what the outer run has left, so nesting
    // cannot gain steps.
    run.remaining = t_currentRun ? std::min(f_stepLimit, t_currentRun->remaining) : f_stepLimit;
    const uint64_t budget = run.remaining;
    RunContext* const outer = t_currentRun;
    t_currentRun = &run;
    ++t_runDepth;
    f_running = true;
    // Undoes the bookkeeping on every way out, including errors, and bills the outer run. With
    // 1000 steps left outside and an inner limit of 300, an inner run that uses 120 leaves 880.
    // The subtraction cannot go below zero, since the inner budget was capped by the outer
    // remainder.
    struct Restore {
        RunContext* outer;
        RunContext& run;
        uint64_t budget;
        bool& running;
        ~Restore() {
            --t_runDepth;
            t_currentRun = outer;
            if (outer)
                outer->remaining -= budget - run.remaining;
            running = false;
        }
    } restore{outer, run, budget, f_running};

    const ScriptProgram& prog = *f_program;
    std::vector<ScriptValue> stack;
    std::vector<ScriptValue> args;
    size_t pc = 0;
    const ScriptInstruction* current = nullptr;

    auto charge = [&](uint64_t steps) {
        if (run.remaining < steps) {
            run.remaining = 0;
            throw ScriptRuntimeError("Step limit exceeded");
        }
        run.remaining -= steps;
    };
    // Whole steps only: a text of 200 bytes costs 3, and one under 64 bytes costs nothing beyond
    // its instruction.
    auto charge_text = [&](const ScriptValue& v) {
        if (v.IsString())
            charge(v.GetString().size() / kBytesPerStep);
    };
    auto push = [&](ScriptValue v) {
        if (stack.size() >= kScriptMaxStackDepth)
            throw ScriptRuntimeError("Evaluation stack overflow");
        charge_text(v);
        stack.push_back(std::move(v));
    };
    // Requires a value on the stack; the instruction sequence has to have pushed it.
    auto pop = [&]() {
        ScriptValue v = std::move(stack.back());
        stack.pop_back();
        return v;
    };

    try {
        for (;;) {
            if (pc >= prog.code.size())
                throw ScriptRuntimeError("Program ended without halting");
            // The position is recorded before the step is charged, so an exhausted limit is
            // reported at the instruction that could not be paid for. The counter already points
            // at the next instruction, and a jump simply overwrites it.
            current = &prog.code[pc++];
            charge(1);
            const ScriptInstruction& in = *current;
            switch (in.op) {
            case ScriptOp::PushConst:
                push(prog.constants[static_cast<size_t>(in.a)]);
                break;
            case ScriptOp::LoadGlobal:
                push(f_variables[static_cast<size_t>(in.a)].f_value);
                break;
            case ScriptOp::StoreGlobal: {
                ScriptVariable& var = f_variables[static_cast<size_t>(in.a)];
                // Conversion comes before the assignment, so when it throws the global keeps its
                // former value.
                var.f_value = convert_to(pop(), var.GetType());
                break;
            }
            case ScriptOp::Negate:
                stack.back() = negate(stack.back());
                break;
            case ScriptOp::Plus:
                stack.back() = to_number(stack.back());
                break;
            case ScriptOp::Not:
                stack.back() = logical_not(stack.back());
                break;
            case ScriptOp::Add:
            case ScriptOp::Subtract:
            case ScriptOp::Multiply:
            case ScriptOp::Divide:
            case ScriptOp::IntDiv:
            case ScriptOp::Mod: {
                // The right operand was pushed last and so comes off first; swapping the two would
                // reverse subtraction and division.
                ScriptValue b = pop(), a = pop();
                push(arithmetic(in.op, a, b));
                break;
            }
            case ScriptOp::And:
            case ScriptOp::Or:
            case ScriptOp::Xor: {
                ScriptValue b = pop(), a = pop();
                push(logical(in.op, a, b));
                break;
            }
            case ScriptOp::Equal:
            case ScriptOp::NotEqual:
            case ScriptOp::Less:
            case ScriptOp::Greater:
            case ScriptOp::LessEqual:
            case ScriptOp::GreaterEqual: {
                ScriptValue b = pop(), a = pop();
                // Comparing reads both texts, yet its Boolean result costs nothing to push, so the
                // operands are charged here. Two texts of 640 bytes cost 10 steps each.
                charge_text(a);
                charge_text(b);
                push(ScriptValue::FromBoolean(compare(in.op, a, b)));
                break;
            }
            case ScriptOp::Call: {
                const ScriptFunctionDecl& decl = prog.imports[static_cast<size_t>(in.a)];
                const size_t count = decl.params.size();
                args.clear();
                // Arguments lie in declaration order with the last on top: with 5 values on the
                // stack and 2 parameters, slots 3 and 4 are read. Converting outside the inner try
                // means that a bad argument is reported as a plain conversion error, not as a
                // failure of the function.
                for (size_t i = 0; i < count; ++i) {
                    ScriptValue& v = stack[stack.size() - count + i];
                    charge_text(v);
                    args.push_back(convert_to(v, decl.params[i]));
                }
                stack.resize(stack.size() - count);
                ScriptValue result;
                try {
                    result = f_resolved[static_cast<size_t>(in.a)](std::span<const ScriptValue>(args));
                } catch (const ScriptRuntimeError&) {
                    throw;
                } catch (const std::exception& e) {
                    throw ScriptRuntimeError::InFunction(decl.name, e.what());
                } catch (...) {
                    throw ScriptRuntimeError::InFunction(decl.name);
                }
                // A function leaves one value on the stack and a procedure leaves none, whatever
                // the host returned.
                if (decl.result) {
                    if (result.IsString() && result.GetString().size() > kScriptMaxStringLength)
                        throw ScriptRuntimeError("String too long");
                    push(convert_to(result, *decl.result));
                }
                break;
            }
            case ScriptOp::Pop:
                stack.pop_back();
                break;
            case ScriptOp::Jump:
                pc = static_cast<size_t>(in.a);
                break;
            case ScriptOp::JumpIfFalse:
                if (!pop().AsBoolean())
                    pc = static_cast<size_t>(in.a);
                break;
            case ScriptOp::JumpIfFalseElsePop:
                // On a jump the deciding value stays as the result of the whole expression;
                // otherwise it is dropped to make room for the right operand. Both paths thus end
                // with one value, as short-circuit evaluation needs.
                if (!stack.back().AsBoolean())
                    pc = static_cast<size_t>(in.a);
                else
                    stack.pop_back();
                break;
            case ScriptOp::JumpIfTrueElsePop:
                if (stack.back().AsBoolean())
                    pc = static_cast<size_t>(in.a);
                else
                    stack.pop_back();
                break;
            case ScriptOp::Nop:
                break;
            case ScriptOp::Halt:
                f_lastError.clear(); // a refused re-entry from a host function is not this run's error
                return true;
            }
        }
    } catch (const std::exception& e) {
        // No instruction has been fetched when the program has no code, and the position is then
        // given as 0:0.
        const int32_t line = current ? current->line : 0, column = current ? current->column : 0;
        f_lastError = format_message("Runtime error (%d:%d): %s",
                                     {std::to_string(line), std::to_string(column), e.what()});
        return false;
    }
}

} // namespace tv
