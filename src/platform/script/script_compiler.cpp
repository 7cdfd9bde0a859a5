#include "platform/script/script_compiler.h"

#include "platform/exceptions.h"
#include "platform/script/script_lexer.h"

#include <utility>

namespace tv {

namespace {

// What the compiler knows of an expression. Single, Double and Extended all compute as Real; a
// Variant is typed at run time.
enum class SType { Integer, Real, Boolean, String, Variant, None };

SType static_type(TScriptBaseType t) {
    switch (t) {
    case TScriptBaseType::Integer:
        return SType::Integer;
    case TScriptBaseType::Single:
    case TScriptBaseType::Double:
    case TScriptBaseType::Extended:
        return SType::Real;
    case TScriptBaseType::Boolean:
        return SType::Boolean;
    case TScriptBaseType::String:
        return SType::String;
    case TScriptBaseType::Variant:
        return SType::Variant;
    }
    return SType::Variant;
}

bool is_numeric(SType t) {
    return t == SType::Integer || t == SType::Real;
}

// Pascal's assignment compatibility: an Integer widens to a real, never the reverse; a Variant
// takes anything and gives anything, checked when the program runs.
bool assignable(SType src, TScriptBaseType dst) {
    if (src == SType::None)
        return false;
    if (src == SType::Variant || dst == TScriptBaseType::Variant)
        return true;
    switch (dst) {
    case TScriptBaseType::Integer:
        return src == SType::Integer;
    case TScriptBaseType::Single:
    case TScriptBaseType::Double:
    case TScriptBaseType::Extended:
        return is_numeric(src);
    case TScriptBaseType::Boolean:
        return src == SType::Boolean;
    case TScriptBaseType::String:
        return src == SType::String;
    case TScriptBaseType::Variant:
        return true;
    }
    return false;
}

// The constants every program knows.
bool is_builtin_constant(const std::string& upper) {
    return upper == "TRUE" || upper == "FALSE";
}

} // namespace

class TScriptParser {
public:
    TScriptParser(TScriptCompiler& compiler, std::string_view text)
        : compiler_(compiler), lexer_(text), importOf_(compiler.functions_.size(), -1) {}

    TScriptProgram ParseProgram() {
        Next();
        if (token_.kind == TScriptTokenKind::KwProgram) {
            Next();
            Expect(TScriptTokenKind::Identifier);
            Expect(TScriptTokenKind::Semicolon);
        }
        if (token_.kind == TScriptTokenKind::KwUses) {
            Next();
            for (;;) {
                const TScriptToken unit = token_;
                Expect(TScriptTokenKind::Identifier);
                if (!compiler_.onUses_ || !compiler_.onUses_(compiler_, unit.upper))
                    Fail(unit, format_message("Unit '%s' is not available", {unit.text}));
                if (token_.kind != TScriptTokenKind::Comma)
                    break;
                Next();
            }
            Expect(TScriptTokenKind::Semicolon);
            importOf_.resize(compiler_.functions_.size(), -1);
        }
        Expect(TScriptTokenKind::KwBegin);
        ParseStatementList();
        Expect(TScriptTokenKind::KwEnd);
        // Whatever follows the final "end." is not part of the program.
        if (token_.kind != TScriptTokenKind::Dot)
            Fail(token_, Expected(TScriptTokenKind::Dot));
        Emit(TScriptOp::Halt, 0, token_);

        for (const auto& g : compiler_.globals_)
            program_.globals.push_back(g.decl);
        return std::move(program_);
    }

private:
    // Every recursion of the parser passes through one of these, so nested parentheses, operators
    // and statements all count against one bound and cannot exhaust the stack.
    class DepthGuard {
    public:
        DepthGuard(TScriptParser& parser, const TScriptToken& at) : parser_(parser) {
            if (parser_.depth_ >= kScriptMaxNestingDepth)
                parser_.Fail(at, "Program nested too deeply");
            ++parser_.depth_;
        }
        ~DepthGuard() { --parser_.depth_; }
        DepthGuard(const DepthGuard&) = delete;
        DepthGuard& operator=(const DepthGuard&) = delete;

    private:
        TScriptParser& parser_;
    };

    [[noreturn]] void Fail(const TScriptToken& at, const std::string& message) {
        throw TScriptSyntaxError(at.line, at.column, message);
    }

    std::string Expected(TScriptTokenKind kind) const {
        return format_message("%s expected but %s found",
                              {ScriptTokenKindText(kind), ScriptTokenDescription(token_)});
    }

    void Next() { token_ = lexer_.Next(); }

    void Expect(TScriptTokenKind kind) {
        if (token_.kind != kind)
            Fail(token_, Expected(kind));
        Next();
    }

    int Emit(TScriptOp op, int32_t a, const TScriptToken& at) {
        program_.code.push_back({op, a, at.line, at.column});
        return static_cast<int>(program_.code.size()) - 1;
    }

    int Here() const { return static_cast<int>(program_.code.size()); }
    void PatchTarget(int at, int target) { program_.code[static_cast<size_t>(at)].a = target; }

    int AddConstant(TScriptValue value) {
        program_.constants.push_back(std::move(value));
        return static_cast<int>(program_.constants.size()) - 1;
    }

    int FindGlobal(const std::string& upper) const {
        const auto& globals = compiler_.globals_;
        for (size_t i = 0; i < globals.size(); ++i)
            if (globals[i].upper == upper)
                return static_cast<int>(i);
        return -1;
    }

    int FindFunction(const std::string& upper) const {
        const auto& functions = compiler_.functions_;
        for (size_t i = 0; i < functions.size(); ++i)
            if (functions[i].upper == upper)
                return static_cast<int>(i);
        return -1;
    }

    int ImportIndex(int function) {
        int& slot = importOf_[static_cast<size_t>(function)];
        if (slot < 0) {
            program_.imports.push_back(compiler_.functions_[static_cast<size_t>(function)].decl);
            slot = static_cast<int>(program_.imports.size()) - 1;
        }
        return slot;
    }

    void ParseStatementList() {
        ParseStatement();
        while (token_.kind == TScriptTokenKind::Semicolon) {
            Next();
            ParseStatement();
        }
    }

    void ParseStatement() {
        const TScriptToken start = token_;
        DepthGuard guard(*this, start);
        switch (start.kind) {
        case TScriptTokenKind::KwBegin:
            Next();
            ParseStatementList();
            Expect(TScriptTokenKind::KwEnd);
            return;
        case TScriptTokenKind::KwIf: {
            Next();
            const TScriptToken condAt = token_;
            const SType cond = ParseExpression();
            if (cond != SType::Boolean && cond != SType::Variant)
                Fail(condAt, "Boolean expression expected");
            Expect(TScriptTokenKind::KwThen);
            const int jumpElse = Emit(TScriptOp::JumpIfFalse, 0, start);
            ParseStatement();
            if (token_.kind == TScriptTokenKind::KwElse) {
                const TScriptToken elseAt = token_;
                Next();
                const int jumpEnd = Emit(TScriptOp::Jump, 0, elseAt);
                PatchTarget(jumpElse, Here());
                ParseStatement();
                PatchTarget(jumpEnd, Here());
            } else {
                PatchTarget(jumpElse, Here());
            }
            return;
        }
        case TScriptTokenKind::Identifier:
            ParseAssignmentOrCall();
            return;
        case TScriptTokenKind::Semicolon:
        case TScriptTokenKind::KwEnd:
        case TScriptTokenKind::KwElse:
            return; // the empty statement
        default:
            Fail(start, format_message("Statement expected but %s found", {ScriptTokenDescription(start)}));
        }
    }

    void ParseAssignmentOrCall() {
        const TScriptToken name = token_;
        Next();
        const int global = FindGlobal(name.upper);
        if (global >= 0) {
            const TScriptToken assignAt = token_;
            Expect(TScriptTokenKind::Assign);
            const TScriptToken valueAt = token_;
            const SType value = ParseExpression();
            const TScriptBaseType target = compiler_.globals_[static_cast<size_t>(global)].decl.type;
            if (!assignable(value, target))
                Fail(valueAt, format_message("Type mismatch: cannot assign to '%s' of type %s",
                                             {name.text, ScriptBaseTypeName(target)}));
            Emit(TScriptOp::StoreGlobal, global, assignAt);
            return;
        }
        const int function = FindFunction(name.upper);
        if (function >= 0) {
            if (ParseCall(function, name) != SType::None)
                Emit(TScriptOp::Pop, 0, name);
            return;
        }
        if (is_builtin_constant(name.upper))
            Fail(name, "Variable expected");
        Fail(name, format_message("Unknown identifier '%s'", {name.text}));
    }

    // Parses the argument list after a function name; the value type of the call, None for a
    // procedure.
    SType ParseCall(int function, const TScriptToken& name) {
        const TScriptFunctionDecl decl = compiler_.functions_[static_cast<size_t>(function)].decl;
        size_t count = 0;
        if (token_.kind == TScriptTokenKind::LeftParen) {
            Next();
            if (token_.kind != TScriptTokenKind::RightParen) {
                for (;;) {
                    const TScriptToken argAt = token_;
                    const SType arg = ParseExpression();
                    if (count >= decl.params.size())
                        Fail(argAt, format_message("Invalid number of parameters for '%s'", {decl.name}));
                    if (!assignable(arg, decl.params[count]))
                        Fail(argAt, format_message("Type mismatch in parameter %d of '%s'",
                                                   {std::to_string(count + 1), decl.name}));
                    ++count;
                    if (token_.kind != TScriptTokenKind::Comma)
                        break;
                    Next();
                }
            }
            Expect(TScriptTokenKind::RightParen);
        }
        if (count != decl.params.size())
            Fail(name, format_message("Invalid number of parameters for '%s'", {decl.name}));
        Emit(TScriptOp::Call, ImportIndex(function), name);
        return decl.result ? static_type(*decl.result) : SType::None;
    }

    SType ParseExpression() {
        const SType left = ParseSimpleExpression();
        TScriptOp op;
        switch (token_.kind) {
        case TScriptTokenKind::Equal:
            op = TScriptOp::Equal;
            break;
        case TScriptTokenKind::NotEqual:
            op = TScriptOp::NotEqual;
            break;
        case TScriptTokenKind::Less:
            op = TScriptOp::Less;
            break;
        case TScriptTokenKind::Greater:
            op = TScriptOp::Greater;
            break;
        case TScriptTokenKind::LessEqual:
            op = TScriptOp::LessEqual;
            break;
        case TScriptTokenKind::GreaterEqual:
            op = TScriptOp::GreaterEqual;
            break;
        default:
            return left;
        }
        const TScriptToken opAt = token_;
        Next();
        const SType right = ParseSimpleExpression();
        const bool comparable = left == SType::Variant || right == SType::Variant ||
                                (is_numeric(left) && is_numeric(right)) ||
                                (left == right && (left == SType::String || left == SType::Boolean));
        if (!comparable)
            Fail(opAt, "Type mismatch in comparison");
        Emit(op, 0, opAt);
        return SType::Boolean;
    }

    SType ParseSimpleExpression() {
        SType left = ParseTerm();
        for (;;) {
            TScriptOp op;
            switch (token_.kind) {
            case TScriptTokenKind::Plus:
                op = TScriptOp::Add;
                break;
            case TScriptTokenKind::Minus:
                op = TScriptOp::Subtract;
                break;
            case TScriptTokenKind::KwOr:
                op = TScriptOp::Or;
                break;
            case TScriptTokenKind::KwXor:
                op = TScriptOp::Xor;
                break;
            default:
                return left;
            }
            left = ParseBinaryRight(op, left, &TScriptParser::ParseTerm);
        }
    }

    SType ParseTerm() {
        SType left = ParseFactor();
        for (;;) {
            TScriptOp op;
            switch (token_.kind) {
            case TScriptTokenKind::Star:
                op = TScriptOp::Multiply;
                break;
            case TScriptTokenKind::Slash:
                op = TScriptOp::Divide;
                break;
            case TScriptTokenKind::KwDiv:
                op = TScriptOp::IntDiv;
                break;
            case TScriptTokenKind::KwMod:
                op = TScriptOp::Mod;
                break;
            case TScriptTokenKind::KwAnd:
                op = TScriptOp::And;
                break;
            default:
                return left;
            }
            left = ParseBinaryRight(op, left, &TScriptParser::ParseFactor);
        }
    }

    // The operator token is current and the left operand's code is emitted; parses the right
    // operand and emits the operation.
    SType ParseBinaryRight(TScriptOp op, SType left, SType (TScriptParser::*operand)()) {
        const TScriptToken opAt = token_;
        Next();
        // Boolean "and" and "or" skip their right operand once the left one decides.
        int shortCut = -1;
        if (left == SType::Boolean && (op == TScriptOp::And || op == TScriptOp::Or))
            shortCut = Emit(
                op == TScriptOp::And ? TScriptOp::JumpIfFalseElsePop : TScriptOp::JumpIfTrueElsePop, 0, opAt);
        const SType right = (this->*operand)();
        const SType result = BinaryResult(op, left, right);
        if (result == SType::None)
            Fail(opAt, format_message("Type mismatch for operator %s", {ScriptTokenDescription(opAt)}));
        if (shortCut >= 0 && right == SType::Boolean) {
            PatchTarget(shortCut, Here());
        } else {
            if (shortCut >= 0)
                program_.code[static_cast<size_t>(shortCut)].op = TScriptOp::Nop;
            Emit(op, 0, opAt);
        }
        return result;
    }

    static SType BinaryResult(TScriptOp op, SType a, SType b) {
        if (a == SType::None || b == SType::None)
            return SType::None;
        if (a == SType::Variant || b == SType::Variant)
            return SType::Variant;
        const bool ints = a == SType::Integer && b == SType::Integer;
        switch (op) {
        case TScriptOp::Add:
            if (a == SType::String && b == SType::String)
                return SType::String;
            [[fallthrough]];
        case TScriptOp::Subtract:
        case TScriptOp::Multiply:
            if (ints)
                return SType::Integer;
            return is_numeric(a) && is_numeric(b) ? SType::Real : SType::None;
        case TScriptOp::Divide:
            return is_numeric(a) && is_numeric(b) ? SType::Real : SType::None;
        case TScriptOp::IntDiv:
        case TScriptOp::Mod:
            return ints ? SType::Integer : SType::None;
        case TScriptOp::And:
        case TScriptOp::Or:
        case TScriptOp::Xor:
            if (a == SType::Boolean && b == SType::Boolean)
                return SType::Boolean;
            return ints ? SType::Integer : SType::None;
        default:
            return SType::None;
        }
    }

    SType ParseFactor() {
        const TScriptToken at = token_;
        DepthGuard guard(*this, at);
        switch (at.kind) {
        case TScriptTokenKind::IntegerLiteral:
            Next();
            Emit(TScriptOp::PushConst, AddConstant(TScriptValue::FromInteger(at.intValue)), at);
            return SType::Integer;
        case TScriptTokenKind::RealLiteral:
            Next();
            Emit(TScriptOp::PushConst, AddConstant(TScriptValue::FromReal(at.realValue)), at);
            return SType::Real;
        case TScriptTokenKind::StringLiteral:
            Next();
            Emit(TScriptOp::PushConst, AddConstant(TScriptValue::FromString(at.text)), at);
            return SType::String;
        case TScriptTokenKind::LeftParen: {
            Next();
            const SType inner = ParseExpression();
            Expect(TScriptTokenKind::RightParen);
            return inner;
        }
        case TScriptTokenKind::KwNot: {
            Next();
            const SType operand = ParseFactor();
            if (operand != SType::Boolean && operand != SType::Integer && operand != SType::Variant)
                Fail(at, "Type mismatch for operator 'NOT'");
            Emit(TScriptOp::Not, 0, at);
            return operand;
        }
        case TScriptTokenKind::Minus:
        case TScriptTokenKind::Plus: {
            Next();
            const SType operand = ParseFactor();
            if (!is_numeric(operand) && operand != SType::Variant)
                Fail(at, format_message("Type mismatch for operator %s", {ScriptTokenDescription(at)}));
            if (at.kind == TScriptTokenKind::Minus)
                Emit(TScriptOp::Negate, 0, at);
            else if (operand == SType::Variant)
                Emit(TScriptOp::Plus, 0, at);
            return operand;
        }
        case TScriptTokenKind::Identifier: {
            Next();
            const int global = FindGlobal(at.upper);
            if (global >= 0) {
                Emit(TScriptOp::LoadGlobal, global, at);
                return static_type(compiler_.globals_[static_cast<size_t>(global)].decl.type);
            }
            const int function = FindFunction(at.upper);
            if (function >= 0) {
                const SType result = ParseCall(function, at);
                if (result == SType::None)
                    Fail(at, format_message("'%s' is a procedure and has no value", {at.text}));
                return result;
            }
            if (is_builtin_constant(at.upper)) {
                Emit(TScriptOp::PushConst, AddConstant(TScriptValue::FromBoolean(at.upper == "TRUE")), at);
                return SType::Boolean;
            }
            Fail(at, format_message("Unknown identifier '%s'", {at.text}));
        }
        default:
            Fail(at, format_message("Expression expected but %s found", {ScriptTokenDescription(at)}));
        }
    }

    TScriptCompiler& compiler_;
    TScriptLexer lexer_;
    TScriptToken token_;
    TScriptProgram program_;
    std::vector<int> importOf_;
    int depth_ = 0;
};

bool TScriptCompiler::IsDeclared(const std::string& upper) const {
    if (is_builtin_constant(upper))
        return true;
    for (const auto& f : functions_)
        if (f.upper == upper)
            return true;
    for (const auto& g : globals_)
        if (g.upper == upper)
            return true;
    return false;
}

bool TScriptCompiler::AddFunction(std::string_view declaration) {
    if (declaration.size() > kScriptMaxProgramLength)
        return false;
    try {
        TScriptLexer lexer(declaration);
        TScriptToken token = lexer.Next();
        auto word_is = [&](const char* upper) {
            return token.kind == TScriptTokenKind::Identifier && token.upper == upper;
        };
        auto expect = [&](TScriptTokenKind kind) {
            if (token.kind != kind)
                return false;
            token = lexer.Next();
            return true;
        };
        auto read_type = [&]() -> std::optional<TScriptBaseType> {
            if (token.kind != TScriptTokenKind::Identifier)
                return std::nullopt;
            auto type = ScriptBaseTypeFromName(token.text);
            token = lexer.Next();
            return type;
        };

        const bool isFunction = word_is("FUNCTION");
        if (!isFunction && !word_is("PROCEDURE"))
            return false;
        token = lexer.Next();
        if (token.kind != TScriptTokenKind::Identifier)
            return false;
        TScriptFunctionDecl decl;
        decl.name = token.text;
        const std::string upper = token.upper;
        token = lexer.Next();

        if (expect(TScriptTokenKind::LeftParen) && !expect(TScriptTokenKind::RightParen)) {
            for (;;) {
                // Parameters are values: the engine never hands a host a reference into the program.
                if (word_is("VAR") || word_is("OUT"))
                    return false;
                if (word_is("CONST"))
                    token = lexer.Next();
                size_t names = 0;
                for (;;) {
                    if (!expect(TScriptTokenKind::Identifier))
                        return false;
                    ++names;
                    if (!expect(TScriptTokenKind::Comma))
                        break;
                }
                if (!expect(TScriptTokenKind::Colon))
                    return false;
                const auto type = read_type();
                if (!type)
                    return false;
                decl.params.insert(decl.params.end(), names, *type);
                if (expect(TScriptTokenKind::Semicolon))
                    continue;
                if (expect(TScriptTokenKind::RightParen))
                    break;
                return false;
            }
        }
        if (isFunction) {
            if (!expect(TScriptTokenKind::Colon))
                return false;
            decl.result = read_type();
            if (!decl.result)
                return false;
        }
        expect(TScriptTokenKind::Semicolon);
        if (token.kind != TScriptTokenKind::End || IsDeclared(upper))
            return false;
        functions_.push_back({std::move(decl), upper, compiling_});
        return true;
    } catch (const TScriptSyntaxError&) {
        return false;
    }
}

bool TScriptCompiler::AddGlobalVariable(std::string_view name, std::string_view typeName,
                                        std::string_view exportName) {
    const auto type = ScriptBaseTypeFromName(typeName);
    if (!type || name.size() > kScriptMaxProgramLength)
        return false;
    try {
        TScriptLexer lexer(name);
        const TScriptToken token = lexer.Next();
        if (token.kind != TScriptTokenKind::Identifier || token.text.size() != name.size() ||
            IsDeclared(token.upper))
            return false;
        TScriptGlobalDecl decl;
        decl.name = token.text;
        decl.exportName = exportName.empty() ? token.text : std::string(exportName);
        decl.type = *type;
        globals_.push_back({std::move(decl), token.upper, compiling_});
        return true;
    } catch (const TScriptSyntaxError&) {
        return false;
    }
}

bool TScriptCompiler::Compile(std::string_view text) {
    if (compiling_) // a uses handler compiling with its own compiler
        return false;
    messages_.clear();
    output_.reset();
    auto error = [&](int32_t line, int32_t column, const std::string& message) {
        messages_.push_back(
            format_message("[Error] (%d:%d): %s", {std::to_string(line), std::to_string(column), message}));
        return false;
    };
    if (text.size() > kScriptMaxProgramLength)
        return error(1, 1,
                     format_message("Program text too long (%d bytes, at most %d)",
                                    {std::to_string(text.size()), std::to_string(kScriptMaxProgramLength)}));
    // A program compiled while a script runs (a condition evaluated by a host function) is paid
    // for from that run's steps, one per byte: passing a long text to a host function costs far
    // less than compiling it, so a formula could otherwise hand the same text over again and again
    // and keep the compiler busy long after its own step limit should have stopped it.
    if (!ChargeCurrentScriptRun(text.size()))
        return error(1, 1, "Step limit exceeded");
    std::erase_if(functions_, [](const TFunctionEntry& f) { return f.byHandler; });
    std::erase_if(globals_, [](const TGlobalEntry& g) { return g.byHandler; });
    struct CompilingFlag {
        bool& flag;
        explicit CompilingFlag(bool& f) : flag(f) { flag = true; }
        ~CompilingFlag() { flag = false; }
    } compiling(compiling_);
    try {
        // A compiler without a handler knows only the built-in unit, which offers nothing.
        if (onUses_ && !onUses_(*this, "SYSTEM"))
            return error(1, 1, "Unit 'SYSTEM' is not available");
        TScriptParser parser(*this, text);
        output_ = std::make_shared<const TScriptProgram>(parser.ParseProgram());
        return true;
    } catch (const TScriptSyntaxError& e) {
        return error(e.GetLine(), e.GetColumn(), e.what());
    } catch (const std::exception& e) {
        // A failing uses handler or an exhausted memory: the program is refused, not the caller.
        return error(1, 1, e.what());
    }
}

std::string TScriptCompiler::GetMessagesText() const {
    std::string out;
    for (const auto& m : messages_) {
        if (!out.empty())
            out += '\n';
        out += m;
    }
    return out;
}

} // namespace tv
