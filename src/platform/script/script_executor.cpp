#include "platform/script/script_executor.h"

#include "platform/exceptions.h"

#include <algorithm>
#include <limits>

namespace tv {

namespace {

std::string to_upper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

class ScriptRuntimeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The run going on in this thread, so that a run started by a host function draws on the same
// step budget and the nesting of runs stays bounded.
struct RunContext {
    uint64_t remaining = 0;
};
thread_local RunContext* t_currentRun = nullptr;
thread_local int t_runDepth = 0;

// Text work costs steps too: without loops a program can still copy or compare long texts many
// times, and that must end as surely as the instruction count does.
constexpr size_t kBytesPerStep = 64;

int32_t wrap32(int64_t v) {
    return static_cast<int32_t>(v);
} // modular since C++20, as Pascal's {$Q-}

bool is_texty(const TScriptValue& v) {
    return v.GetKind() == TScriptValue::Kind::String || v.GetKind() == TScriptValue::Kind::Empty;
}

bool is_booly(const TScriptValue& v) {
    return v.GetKind() == TScriptValue::Kind::Boolean || v.GetKind() == TScriptValue::Kind::Empty;
}

// A value as a number: integers stay integers so that Integer arithmetic keeps its type.
TScriptValue to_number(const TScriptValue& v) {
    switch (v.GetKind()) {
    case TScriptValue::Kind::Integer:
    case TScriptValue::Kind::Real:
        return v;
    case TScriptValue::Kind::Empty:
        return TScriptValue::FromInteger(0);
    case TScriptValue::Kind::Boolean:
        return TScriptValue::FromInteger(v.AsInteger());
    case TScriptValue::Kind::String:
        if (auto n = ScriptTextToNumber(v.GetString()))
            return *n;
        (void)v.AsReal(); // throws the conversion error
        break;
    }
    return TScriptValue::FromInteger(0);
}

TScriptValue convert_to(const TScriptValue& v, TScriptBaseType type) {
    switch (type) {
    case TScriptBaseType::Integer:
        return v.GetKind() == TScriptValue::Kind::Integer ? v : TScriptValue::FromInteger(v.AsInteger());
    case TScriptBaseType::Single:
        return TScriptValue::FromReal(static_cast<float>(v.AsReal()));
    case TScriptBaseType::Double:
        return TScriptValue::FromReal(static_cast<double>(v.AsReal()));
    case TScriptBaseType::Extended:
        return v.GetKind() == TScriptValue::Kind::Real ? v : TScriptValue::FromReal(v.AsReal());
    case TScriptBaseType::Boolean:
        return v.GetKind() == TScriptValue::Kind::Boolean ? v : TScriptValue::FromBoolean(v.AsBoolean());
    case TScriptBaseType::String:
        return v.IsString() ? v : TScriptValue::FromString(v.AsText());
    case TScriptBaseType::Variant:
        // A Variant keeps reals in double precision.
        if (v.GetKind() == TScriptValue::Kind::Real)
            return TScriptValue::FromReal(static_cast<double>(v.AsReal()));
        return v;
    }
    return v;
}

TScriptValue arithmetic(TScriptOp op, const TScriptValue& a, const TScriptValue& b) {
    if (op == TScriptOp::Add && (a.IsString() || b.IsString()) && is_texty(a) && is_texty(b)) {
        if (a.GetString().size() + b.GetString().size() > kScriptMaxStringLength)
            throw ScriptRuntimeError("String too long");
        return TScriptValue::FromString(a.GetString() + b.GetString());
    }
    if (op == TScriptOp::IntDiv || op == TScriptOp::Mod) {
        const int32_t x = a.AsInteger(), y = b.AsInteger();
        if (y == 0)
            throw ScriptRuntimeError("Division by zero");
        if (x == std::numeric_limits<int32_t>::min() && y == -1)
            throw ScriptRuntimeError("Integer overflow");
        return TScriptValue::FromInteger(op == TScriptOp::IntDiv ? x / y : x % y);
    }
    const TScriptValue x = to_number(a), y = to_number(b);
    if (op != TScriptOp::Divide && x.GetKind() == TScriptValue::Kind::Integer &&
        y.GetKind() == TScriptValue::Kind::Integer) {
        const int64_t p = x.AsInteger(), q = y.AsInteger();
        switch (op) {
        case TScriptOp::Add:
            return TScriptValue::FromInteger(wrap32(p + q));
        case TScriptOp::Subtract:
            return TScriptValue::FromInteger(wrap32(p - q));
        default:
            return TScriptValue::FromInteger(wrap32(p * q));
        }
    }
    // Real arithmetic runs with floating-point exceptions masked: dividing by zero gives an
    // infinity or NaN, not an error.
    const long double p = x.AsReal(), q = y.AsReal();
    switch (op) {
    case TScriptOp::Add:
        return TScriptValue::FromReal(p + q);
    case TScriptOp::Subtract:
        return TScriptValue::FromReal(p - q);
    case TScriptOp::Multiply:
        return TScriptValue::FromReal(p * q);
    default:
        return TScriptValue::FromReal(p / q);
    }
}

TScriptValue logical(TScriptOp op, const TScriptValue& a, const TScriptValue& b) {
    if (a.GetKind() == TScriptValue::Kind::Boolean || b.GetKind() == TScriptValue::Kind::Boolean) {
        const bool x = a.AsBoolean(), y = b.AsBoolean();
        return TScriptValue::FromBoolean(op == TScriptOp::And  ? (x && y)
                                         : op == TScriptOp::Or ? (x || y)
                                                               : (x != y));
    }
    const int32_t x = a.AsInteger(), y = b.AsInteger();
    return TScriptValue::FromInteger(op == TScriptOp::And  ? (x & y)
                                     : op == TScriptOp::Or ? (x | y)
                                                           : (x ^ y));
}

bool compare(TScriptOp op, const TScriptValue& a, const TScriptValue& b) {
    int order; // -1, 0, 1; 2 for unordered (NaN)
    if ((a.IsString() || b.IsString()) && is_texty(a) && is_texty(b)) {
        const int c = a.GetString().compare(b.GetString());
        order = c < 0 ? -1 : c > 0 ? 1 : 0;
    } else if ((a.GetKind() == TScriptValue::Kind::Boolean || b.GetKind() == TScriptValue::Kind::Boolean) &&
               is_booly(a) && is_booly(b)) {
        const int x = a.AsBoolean(), y = b.AsBoolean();
        order = x < y ? -1 : x > y ? 1 : 0;
    } else {
        const TScriptValue x = to_number(a), y = to_number(b);
        if (x.GetKind() == TScriptValue::Kind::Integer && y.GetKind() == TScriptValue::Kind::Integer) {
            const int32_t p = x.AsInteger(), q = y.AsInteger();
            order = p < q ? -1 : p > q ? 1 : 0;
        } else {
            const long double p = x.AsReal(), q = y.AsReal();
            order = p < q ? -1 : p > q ? 1 : p == q ? 0 : 2;
        }
    }
    switch (op) {
    case TScriptOp::Equal:
        return order == 0;
    case TScriptOp::NotEqual:
        return order != 0;
    case TScriptOp::Less:
        return order == -1;
    case TScriptOp::Greater:
        return order == 1;
    case TScriptOp::LessEqual:
        return order == -1 || order == 0;
    default:
        return order == 1 || order == 0;
    }
}

TScriptValue negate(const TScriptValue& v) {
    const TScriptValue n = to_number(v);
    if (n.GetKind() == TScriptValue::Kind::Integer)
        return TScriptValue::FromInteger(wrap32(-static_cast<int64_t>(n.AsInteger())));
    return TScriptValue::FromReal(-n.AsReal());
}

TScriptValue logical_not(const TScriptValue& v) {
    if (v.GetKind() == TScriptValue::Kind::Boolean || v.IsString())
        return TScriptValue::FromBoolean(!v.AsBoolean());
    return TScriptValue::FromInteger(~v.AsInteger());
}

} // namespace

bool ChargeCurrentScriptRun(uint64_t steps) {
    RunContext* const run = t_currentRun;
    if (!run)
        return true;
    if (run->remaining < steps) {
        run->remaining = 0;
        return false;
    }
    run->remaining -= steps;
    return true;
}

const TScriptVariable* TScriptExecutor::GetVariable(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= variables_.size())
        return nullptr;
    return &variables_[static_cast<size_t>(index)];
}

const TScriptVariable* TScriptExecutor::FindVariable(std::string_view exportName) const {
    const std::string upper = to_upper(exportName);
    for (const auto& v : variables_)
        if (to_upper(v.GetExportName()) == upper)
            return &v;
    return nullptr;
}

void TScriptExecutor::RegisterFunction(std::string_view name, THostFunction function) {
    std::string upper = to_upper(name);
    for (auto& r : registered_)
        if (r.upper == upper) {
            r.function = std::move(function);
            return;
        }
    registered_.push_back({std::move(upper), std::move(function)});
}

bool TScriptExecutor::LoadProgram(std::shared_ptr<const TScriptProgram> program) {
    if (running_) {
        lastError_ = "The executor is running";
        return false;
    }
    program_.reset();
    resolved_.clear();
    variables_.clear();
    lastError_.clear();
    if (!program) {
        lastError_ = "No compiled program";
        return false;
    }
    for (const auto& import : program->imports) {
        const std::string upper = to_upper(import.name);
        const auto it = std::find_if(registered_.begin(), registered_.end(),
                                     [&](const Registration& r) { return r.upper == upper && r.function; });
        if (it == registered_.end()) {
            resolved_.clear();
            lastError_ = format_message("Unable to find function '%s'", {import.name});
            return false;
        }
        resolved_.push_back(it->function);
    }
    for (const auto& g : program->globals) {
        TScriptValue initial;
        switch (g.type) {
        case TScriptBaseType::Integer:
            initial = TScriptValue::FromInteger(0);
            break;
        case TScriptBaseType::Single:
        case TScriptBaseType::Double:
        case TScriptBaseType::Extended:
            initial = TScriptValue::FromReal(0);
            break;
        case TScriptBaseType::Boolean:
            initial = TScriptValue::FromBoolean(false);
            break;
        case TScriptBaseType::String:
            initial = TScriptValue::FromString({});
            break;
        case TScriptBaseType::Variant:
            break;
        }
        variables_.emplace_back(g, std::move(initial));
    }
    program_ = std::move(program);
    return true;
}

bool TScriptExecutor::RunScript() {
    if (running_) {
        lastError_ = "The executor is running";
        return false;
    }
    lastError_.clear();
    if (!program_) {
        lastError_ = "No program loaded";
        return false;
    }
    if (t_runDepth >= kScriptMaxRunNesting) {
        lastError_ = "Too many nested script runs";
        return false;
    }

    RunContext run;
    run.remaining = t_currentRun ? std::min(stepLimit_, t_currentRun->remaining) : stepLimit_;
    const uint64_t budget = run.remaining;
    RunContext* const outer = t_currentRun;
    t_currentRun = &run;
    ++t_runDepth;
    running_ = true;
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
    } restore{outer, run, budget, running_};

    const TScriptProgram& prog = *program_;
    std::vector<TScriptValue> stack;
    std::vector<TScriptValue> args;
    size_t pc = 0;
    const TScriptInstruction* current = nullptr;

    auto charge = [&](uint64_t steps) {
        if (run.remaining < steps) {
            run.remaining = 0;
            throw ScriptRuntimeError("Step limit exceeded");
        }
        run.remaining -= steps;
    };
    auto charge_text = [&](const TScriptValue& v) {
        if (v.IsString())
            charge(v.GetString().size() / kBytesPerStep);
    };
    auto push = [&](TScriptValue v) {
        if (stack.size() >= kScriptMaxStackDepth)
            throw ScriptRuntimeError("Evaluation stack overflow");
        charge_text(v);
        stack.push_back(std::move(v));
    };
    auto pop = [&]() {
        TScriptValue v = std::move(stack.back());
        stack.pop_back();
        return v;
    };

    try {
        for (;;) {
            if (pc >= prog.code.size())
                throw ScriptRuntimeError("Program ended without halting");
            current = &prog.code[pc++];
            charge(1);
            const TScriptInstruction& in = *current;
            switch (in.op) {
            case TScriptOp::PushConst:
                push(prog.constants[static_cast<size_t>(in.a)]);
                break;
            case TScriptOp::LoadGlobal:
                push(variables_[static_cast<size_t>(in.a)].value_);
                break;
            case TScriptOp::StoreGlobal: {
                TScriptVariable& var = variables_[static_cast<size_t>(in.a)];
                var.value_ = convert_to(pop(), var.GetType());
                break;
            }
            case TScriptOp::Negate:
                stack.back() = negate(stack.back());
                break;
            case TScriptOp::Plus:
                stack.back() = to_number(stack.back());
                break;
            case TScriptOp::Not:
                stack.back() = logical_not(stack.back());
                break;
            case TScriptOp::Add:
            case TScriptOp::Subtract:
            case TScriptOp::Multiply:
            case TScriptOp::Divide:
            case TScriptOp::IntDiv:
            case TScriptOp::Mod: {
                TScriptValue b = pop(), a = pop();
                push(arithmetic(in.op, a, b));
                break;
            }
            case TScriptOp::And:
            case TScriptOp::Or:
            case TScriptOp::Xor: {
                TScriptValue b = pop(), a = pop();
                push(logical(in.op, a, b));
                break;
            }
            case TScriptOp::Equal:
            case TScriptOp::NotEqual:
            case TScriptOp::Less:
            case TScriptOp::Greater:
            case TScriptOp::LessEqual:
            case TScriptOp::GreaterEqual: {
                TScriptValue b = pop(), a = pop();
                charge_text(a);
                charge_text(b);
                push(TScriptValue::FromBoolean(compare(in.op, a, b)));
                break;
            }
            case TScriptOp::Call: {
                const TScriptFunctionDecl& decl = prog.imports[static_cast<size_t>(in.a)];
                const size_t count = decl.params.size();
                args.clear();
                for (size_t i = 0; i < count; ++i) {
                    TScriptValue& v = stack[stack.size() - count + i];
                    charge_text(v);
                    args.push_back(convert_to(v, decl.params[i]));
                }
                stack.resize(stack.size() - count);
                TScriptValue result;
                try {
                    result = resolved_[static_cast<size_t>(in.a)](std::span<const TScriptValue>(args));
                } catch (const ScriptRuntimeError&) {
                    throw;
                } catch (const std::exception& e) {
                    throw ScriptRuntimeError(
                        format_message("Exception in function '%s': %s", {decl.name, e.what()}));
                } catch (...) {
                    throw ScriptRuntimeError(format_message("Exception in function '%s'", {decl.name}));
                }
                if (decl.result) {
                    if (result.IsString() && result.GetString().size() > kScriptMaxStringLength)
                        throw ScriptRuntimeError("String too long");
                    push(convert_to(result, *decl.result));
                }
                break;
            }
            case TScriptOp::Pop:
                stack.pop_back();
                break;
            case TScriptOp::Jump:
                pc = static_cast<size_t>(in.a);
                break;
            case TScriptOp::JumpIfFalse:
                if (!pop().AsBoolean())
                    pc = static_cast<size_t>(in.a);
                break;
            case TScriptOp::JumpIfFalseElsePop:
                if (!stack.back().AsBoolean())
                    pc = static_cast<size_t>(in.a);
                else
                    stack.pop_back();
                break;
            case TScriptOp::JumpIfTrueElsePop:
                if (stack.back().AsBoolean())
                    pc = static_cast<size_t>(in.a);
                else
                    stack.pop_back();
                break;
            case TScriptOp::Nop:
                break;
            case TScriptOp::Halt:
                lastError_.clear(); // a refused re-entry from a host function is not this run's error
                return true;
            }
        }
    } catch (const std::exception& e) {
        const int32_t line = current ? current->line : 0, column = current ? current->column : 0;
        lastError_ = format_message("Runtime error (%d:%d): %s",
                                    {std::to_string(line), std::to_string(column), e.what()});
        return false;
    }
}

} // namespace tv
