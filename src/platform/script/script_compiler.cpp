/*
 * Turns program text into code for a stack machine in one pass, with no syntax tree between.
 * ScriptCompiler keeps the tables of declared functions and globals; ScriptParser looks names up
 * there, checks types and emits instructions as it reads. Host declarations must be added before
 * Compile, or by the uses handler while Compile runs. A syntax or type error travels as an
 * exception up to Compile, which records it as a message and returns false, leaving no program
 * behind.
 */
#include "platform/script/script_compiler.h"

#include "platform/exceptions.h"
#include "platform/script/script_lexer.h"

#include <utility>

namespace tv {

namespace {

// What the compiler knows of an expression. Single, Double and Extended all compute as Real; a
// Variant is typed at run time.
enum class SType { Integer, Real, Boolean, String, Variant, None };

// Folds a declared type into the coarser kind used for checking, so a Single and an Extended
// operand are treated alike.
SType static_type(ScriptBaseType t) {
    switch (t) {
    case ScriptBaseType::Integer:
        return SType::Integer;
    case ScriptBaseType::Single:
    case ScriptBaseType::Double:
    case ScriptBaseType::Extended:
        return SType::Real;
    case ScriptBaseType::Boolean:
        return SType::Boolean;
    case ScriptBaseType::String:
        return SType::String;
    case ScriptBaseType::Variant:
        return SType::Variant;
    }
    // A value outside the enumerators counts as Variant, which leaves its checks to run time.
    return SType::Variant;
}

bool is_numeric(SType t) {
    return t == SType::Integer || t == SType::Real;
}

// Pascal's assignment compatibility: an Integer widens to a real, never the reverse; a Variant
// takes anything and gives anything, checked when the program runs.
bool assignable(SType src, ScriptBaseType dst) {
    // None stands for a call without a value. It must be tested before the Variant rule, which
    // would otherwise let it pass into a Variant target.
    if (src == SType::None)
        return false;
    if (src == SType::Variant || dst == ScriptBaseType::Variant)
        return true;
    switch (dst) {
    case ScriptBaseType::Integer:
        return src == SType::Integer;
    case ScriptBaseType::Single:
    case ScriptBaseType::Double:
    case ScriptBaseType::Extended:
        return is_numeric(src);
    case ScriptBaseType::Boolean:
        return src == SType::Boolean;
    case ScriptBaseType::String:
        return src == SType::String;
    case ScriptBaseType::Variant:
        return true;
    }
    return false;
}

// The constants every program knows.
bool is_builtin_constant(const std::string& upper) {
    // Expects the name in upper case. IsDeclared asks here too, so a host cannot register a
    // function or variable called True or False.
    return upper == "TRUE" || upper == "FALSE";
}

} // namespace

// Recursive descent with one token of lookahead. Each Parse method starts with the first token of
// its construct in f_token and ends with the first token behind it there. Operands are emitted
// before their operator, so the order of the Emit calls is the order of execution. An instance
// serves one program, since ParseProgram moves the result out.
class ScriptParser {
public:
    // The import table starts with one free slot (-1) per function known now; ParseProgram
    // enlarges it when units add more.
    ScriptParser(ScriptCompiler& compiler, std::string_view text)
        : f_compiler(compiler), f_lexer(text), f_importOf(compiler.f_functions.size(), -1) {}

    ScriptProgram ParseProgram() {
        // Loads the first token; the constructor does not, and every check below looks at f_token.
        Next();
        // The heading is optional, and its name is checked for form but not kept.
        if (f_token.kind == ScriptTokenKind::KwProgram) {
            Next();
            Expect(ScriptTokenKind::Identifier);
            Expect(ScriptTokenKind::Semicolon);
        }
        if (f_token.kind == ScriptTokenKind::KwUses) {
            Next();
            for (;;) {
                const ScriptToken unit = f_token;
                Expect(ScriptTokenKind::Identifier);
                // The handler may add functions and globals to the compiler during this call, and
                // the statements below then find them. With no handler set, any uses clause is
                // refused.
                if (!f_compiler.f_onUses || !f_compiler.f_onUses(f_compiler, unit.upper))
                    Fail(unit, format_message("Unit '%s' is not available", {unit.text}));
                if (f_token.kind != ScriptTokenKind::Comma)
                    break;
                Next();
            }
            Expect(ScriptTokenKind::Semicolon);
            // Functions added by the handlers get free slots here, while existing slots keep their
            // values. Without this ImportIndex would reach past the end of the vector.
            f_importOf.resize(f_compiler.f_functions.size(), -1);
        }
        Expect(ScriptTokenKind::KwBegin);
        ParseStatementList();
        Expect(ScriptTokenKind::KwEnd);
        // Whatever follows the final "end." is not part of the program.
        if (f_token.kind != ScriptTokenKind::Dot)
            Fail(f_token, Expected(ScriptTokenKind::Dot));
        // A jump over the last statement is patched to the index after it, so this instruction
        // also gives such jumps something to land on.
        Emit(ScriptOp::Halt, 0, f_token);

        // Copies all globals, used or not, in table order, because LoadGlobal and StoreGlobal
        // carry the table index as operand.
        for (const auto& g : f_compiler.f_globals)
            f_program.globals.push_back(g.decl);
        return std::move(f_program);
    }

private:
    // Every recursion of the parser passes through one of these, so nested parentheses, operators
    // and statements all count against one bound and cannot exhaust the stack.
    class DepthGuard {
    public:
        // Fails before counting up. A constructor that throws gets no destructor call, so the
        // depth stays balanced.
        DepthGuard(ScriptParser& parser, const ScriptToken& at) : f_parser(parser) {
            if (f_parser.f_depth >= kScriptMaxNestingDepth)
                f_parser.Fail(at, "Program nested too deeply");
            ++f_parser.f_depth;
        }
        ~DepthGuard() { --f_parser.f_depth; }
        DepthGuard(const DepthGuard&) = delete;
        DepthGuard& operator=(const DepthGuard&) = delete;

    private:
        ScriptParser& f_parser;
    };

    // Does not return, which is why switch cases and functions ending in a call to it need no
    // return value.
    [[noreturn]] void Fail(const ScriptToken& at, const std::string& message) {
        throw ScriptSyntaxError::At(at.line, at.column, message);
    }

    // Describes the token that is current now, so it must be called before Next moves on.
    std::string Expected(ScriptTokenKind kind) const {
        return format_message("%s expected but %s found",
                              {script_token_kind_text(kind), script_token_description(f_token)});
    }

    void Next() { f_token = f_lexer.Next(); }

    // Consumes the token when it matches; otherwise raises an error at its position.
    void Expect(ScriptTokenKind kind) {
        if (f_token.kind != kind)
            Fail(f_token, Expected(kind));
        Next();
    }

    // Returns the index of the new instruction. Jumps are emitted with target 0 and keep this
    // index so that PatchTarget can fill in the target once it is known.
    int Emit(ScriptOp op, int32_t a, const ScriptToken& at) {
        f_program.code.push_back({op, a, at.line, at.column});
        return static_cast<int>(f_program.code.size()) - 1;
    }

    // The index the next emitted instruction will get, used as the target of forward jumps.
    int Here() const { return static_cast<int>(f_program.code.size()); }
    void PatchTarget(int at, int target) { f_program.code[static_cast<size_t>(at)].a = target; }

    // Equal constants are not merged: each literal in the text takes its own slot.
    int AddConstant(ScriptValue value) {
        f_program.constants.push_back(std::move(value));
        return static_cast<int>(f_program.constants.size()) - 1;
    }

    // Returns the table index, which doubles as the instruction operand, or -1. The name must be
    // in upper case, which makes the lookup ignore case.
    int FindGlobal(const std::string& upper) const {
        const auto& globals = f_compiler.f_globals;
        for (size_t i = 0; i < globals.size(); ++i)
            if (globals[i].upper == upper)
                return static_cast<int>(i);
        return -1;
    }

    int FindFunction(const std::string& upper) const {
        const auto& functions = f_compiler.f_functions;
        for (size_t i = 0; i < functions.size(); ++i)
            if (functions[i].upper == upper)
                return static_cast<int>(i);
        return -1;
    }

    // Gives a function its import number at its first call and the same number afterwards. Calls
    // to table entries 3, 1 and 3 yield imports 0, 1 and 0, so the program lists just the
    // functions it calls.
    int ImportIndex(int function) {
        int& slot = f_importOf[static_cast<size_t>(function)];
        if (slot < 0) {
            f_program.imports.push_back(f_compiler.f_functions[static_cast<size_t>(function)].decl);
            slot = static_cast<int>(f_program.imports.size()) - 1;
        }
        return slot;
    }

    // Semicolons separate statements. In "begin A; end" the one after A is followed by an empty
    // statement, which leaves "end" for the caller to consume.
    void ParseStatementList() {
        ParseStatement();
        while (f_token.kind == ScriptTokenKind::Semicolon) {
            Next();
            ParseStatement();
        }
    }

    void ParseStatement() {
        // A copy, since Next overwrites f_token while the position is still needed for the jump
        // and for errors.
        const ScriptToken start = f_token;
        DepthGuard guard(*this, start);
        switch (start.kind) {
        case ScriptTokenKind::KwBegin:
            Next();
            ParseStatementList();
            Expect(ScriptTokenKind::KwEnd);
            return;
        case ScriptTokenKind::KwIf: {
            Next();
            const ScriptToken condAt = f_token;
            const SType cond = ParseExpression();
            // A Variant condition is let through, as its type is known only at run time.
            if (cond != SType::Boolean && cond != SType::Variant)
                Fail(condAt, "Boolean expression expected");
            Expect(ScriptTokenKind::KwThen);
            // The target is patched below. For "if b then x := 1 else x := 2" at the start of a
            // program, the code is: 0 load b, 1 JumpIfFalse to 5, 2 and 3 push and store 1, 4 Jump
            // to 7, 5 and 6 push and store 2.
            const int jumpElse = Emit(ScriptOp::JumpIfFalse, 0, start);
            ParseStatement();
            // An "else" belongs to the nearest "if", because the inner ParseStatement sees it
            // before the outer one does.
            if (f_token.kind == ScriptTokenKind::KwElse) {
                const ScriptToken elseAt = f_token;
                Next();
                // Must be emitted before the first jump is patched, so that the false branch lands
                // behind it and not on it.
                const int jumpEnd = Emit(ScriptOp::Jump, 0, elseAt);
                PatchTarget(jumpElse, Here());
                ParseStatement();
                PatchTarget(jumpEnd, Here());
            } else {
                PatchTarget(jumpElse, Here());
            }
            return;
        }
        case ScriptTokenKind::Identifier:
            ParseAssignmentOrCall();
            return;
        case ScriptTokenKind::Semicolon:
        case ScriptTokenKind::KwEnd:
        case ScriptTokenKind::KwElse:
            return; // the empty statement
        default:
            Fail(start, format_message("Statement expected but %s found", {script_token_description(start)}));
        }
    }

    void ParseAssignmentOrCall() {
        const ScriptToken name = f_token;
        Next();
        // Globals are searched before functions. The order decides nothing, since IsDeclared keeps
        // a name from being registered twice.
        const int global = FindGlobal(name.upper);
        if (global >= 0) {
            const ScriptToken assignAt = f_token;
            Expect(ScriptTokenKind::Assign);
            const ScriptToken valueAt = f_token;
            const SType value = ParseExpression();
            const ScriptBaseType target = f_compiler.f_globals[static_cast<size_t>(global)].decl.type;
            if (!assignable(value, target))
                Fail(valueAt, format_message("Type mismatch: cannot assign to '%s' of type %s",
                                             {name.text, script_base_type_name(target)}));
            // Emitted after the value's code, so the value is already on the stack when the store
            // runs.
            Emit(ScriptOp::StoreGlobal, global, assignAt);
            return;
        }
        const int function = FindFunction(name.upper);
        if (function >= 0) {
            // A function called as a statement leaves its result on the stack; the Pop removes it
            // so that the stack is level between statements.
            if (ParseCall(function, name) != SType::None)
                Emit(ScriptOp::Pop, 0, name);
            return;
        }
        if (is_builtin_constant(name.upper))
            Fail(name, "Variable expected");
        Fail(name, format_message("Unknown identifier '%s'", {name.text}));
    }

    // Parses the argument list after a function name; the value type of the call, None for a
    // procedure.
    SType ParseCall(int function, const ScriptToken& name) {
        const ScriptFunctionDecl decl = f_compiler.f_functions[static_cast<size_t>(function)].decl;
        size_t count = 0;
        // The parentheses may be left out when there are no arguments: "F" and "F()" compile to
        // the same code.
        if (f_token.kind == ScriptTokenKind::LeftParen) {
            Next();
            if (f_token.kind != ScriptTokenKind::RightParen) {
                for (;;) {
                    const ScriptToken argAt = f_token;
                    const SType arg = ParseExpression();
                    // Checked for each argument before params is indexed, so a surplus argument
                    // never reads past its end.
                    if (count >= decl.params.size())
                        Fail(argAt, format_message("Invalid number of parameters for '%s'", {decl.name}));
                    if (!assignable(arg, decl.params[count]))
                        Fail(argAt, format_message("Type mismatch in parameter %d of '%s'",
                                                   {std::to_string(count + 1), decl.name}));
                    ++count;
                    if (f_token.kind != ScriptTokenKind::Comma)
                        break;
                    Next();
                }
            }
            Expect(ScriptTokenKind::RightParen);
        }
        // Surplus arguments were refused in the loop, so what remains here is too few, such as one
        // argument for two parameters.
        if (count != decl.params.size())
            Fail(name, format_message("Invalid number of parameters for '%s'", {decl.name}));
        // The arguments are on the stack from left to right by now. The operand is the import
        // number, not the index in the compiler's table.
        Emit(ScriptOp::Call, ImportIndex(function), name);
        return decl.result ? static_type(*decl.result) : SType::None;
    }

    // Takes at most one comparison: in "1 < 2 < 3" it stops at the second "<", which the caller
    // then refuses. Comparisons bind loosest, so "x > 0 and y > 0" reads as "x > (0 and y) > 0"
    // and needs parentheses around each comparison.
    SType ParseExpression() {
        const SType left = ParseSimpleExpression();
        ScriptOp op;
        switch (f_token.kind) {
        case ScriptTokenKind::Equal:
            op = ScriptOp::Equal;
            break;
        case ScriptTokenKind::NotEqual:
            op = ScriptOp::NotEqual;
            break;
        case ScriptTokenKind::Less:
            op = ScriptOp::Less;
            break;
        case ScriptTokenKind::Greater:
            op = ScriptOp::Greater;
            break;
        case ScriptTokenKind::LessEqual:
            op = ScriptOp::LessEqual;
            break;
        case ScriptTokenKind::GreaterEqual:
            op = ScriptOp::GreaterEqual;
            break;
        default:
            return left;
        }
        const ScriptToken opAt = f_token;
        Next();
        const SType right = ParseSimpleExpression();
        // Integer and Real may be mixed, String and Boolean compare with their own kind, and a
        // Variant on either side defers the check to run time.
        const bool comparable = left == SType::Variant || right == SType::Variant ||
                                (is_numeric(left) && is_numeric(right)) ||
                                (left == right && (left == SType::String || left == SType::Boolean));
        if (!comparable)
            Fail(opAt, "Type mismatch in comparison");
        Emit(op, 0, opAt);
        return SType::Boolean;
    }

    // The loop makes equal operators group from the left: "8 - 3 - 2" emits push 8, push 3,
    // subtract, push 2, subtract, giving 3.
    SType ParseSimpleExpression() {
        SType left = ParseTerm();
        for (;;) {
            ScriptOp op;
            switch (f_token.kind) {
            case ScriptTokenKind::Plus:
                op = ScriptOp::Add;
                break;
            case ScriptTokenKind::Minus:
                op = ScriptOp::Subtract;
                break;
            case ScriptTokenKind::KwOr:
                op = ScriptOp::Or;
                break;
            case ScriptTokenKind::KwXor:
                op = ScriptOp::Xor;
                break;
            default:
                return left;
            }
            left = ParseBinaryRight(op, left, &ScriptParser::ParseTerm);
        }
    }

    // Works like ParseSimpleExpression one level tighter. "and" sits here beside "*", so "a or b
    // and c" means "a or (b and c)".
    SType ParseTerm() {
        SType left = ParseFactor();
        for (;;) {
            ScriptOp op;
            switch (f_token.kind) {
            case ScriptTokenKind::Star:
                op = ScriptOp::Multiply;
                break;
            case ScriptTokenKind::Slash:
                op = ScriptOp::Divide;
                break;
            case ScriptTokenKind::KwDiv:
                op = ScriptOp::IntDiv;
                break;
            case ScriptTokenKind::KwMod:
                op = ScriptOp::Mod;
                break;
            case ScriptTokenKind::KwAnd:
                op = ScriptOp::And;
                break;
            default:
                return left;
            }
            left = ParseBinaryRight(op, left, &ScriptParser::ParseFactor);
        }
    }

    // The operator token is current and the left operand's code is emitted; parses the right
    // operand and emits the operation.
    SType ParseBinaryRight(ScriptOp op, SType left, SType (ScriptParser::*operand)()) {
        const ScriptToken opAt = f_token;
        Next();
        // Boolean "and" and "or" skip their right operand once the left one decides.
        int shortCut = -1;
        // The jump has to precede the right operand's code, although that operand's type is still
        // unknown; the steps below settle whether it stays. An Integer or Variant on the left gets
        // no jump, so both operands are then evaluated.
        if (left == SType::Boolean && (op == ScriptOp::And || op == ScriptOp::Or))
            shortCut = Emit(op == ScriptOp::And ? ScriptOp::JumpIfFalseElsePop : ScriptOp::JumpIfTrueElsePop,
                            0, opAt);
        const SType right = (this->*operand)();
        const SType result = BinaryResult(op, left, right);
        if (result == SType::None)
            Fail(opAt, format_message("Type mismatch for operator %s", {script_token_description(opAt)}));
        // With both sides Boolean no And or Or is emitted: the result is the left value when the
        // jump is taken and the right value otherwise.
        if (shortCut >= 0 && right == SType::Boolean) {
            PatchTarget(shortCut, Here());
        } else {
            // The right operand is a Variant, so the operation must run after all. The jump is
            // blanked instead of erased, because erasing it would shift the code behind it and
            // spoil jump targets already patched inside the right operand.
            if (shortCut >= 0)
                f_program.code[static_cast<size_t>(shortCut)].op = ScriptOp::Nop;
            Emit(op, 0, opAt);
        }
        return result;
    }

    // None means that the operator does not accept these operands. The caller turns it into an
    // error.
    static SType BinaryResult(ScriptOp op, SType a, SType b) {
        if (a == SType::None || b == SType::None)
            return SType::None;
        // One Variant is enough to pass, even in "'a' - v"; the mismatch can then show only at run
        // time.
        if (a == SType::Variant || b == SType::Variant)
            return SType::Variant;
        const bool ints = a == SType::Integer && b == SType::Integer;
        switch (op) {
        case ScriptOp::Add:
            if (a == SType::String && b == SType::String)
                return SType::String;
            // Two strings were handled above. Anything else must be numeric, so a String plus an
            // Integer ends as None.
            [[fallthrough]];
        case ScriptOp::Subtract:
        case ScriptOp::Multiply:
            if (ints)
                return SType::Integer;
            return is_numeric(a) && is_numeric(b) ? SType::Real : SType::None;
        case ScriptOp::Divide:
            // Division gives a Real even for two Integers, so "6 / 2" cannot be assigned to an
            // Integer variable; "6 div 2" can.
            return is_numeric(a) && is_numeric(b) ? SType::Real : SType::None;
        case ScriptOp::IntDiv:
        case ScriptOp::Mod:
            return ints ? SType::Integer : SType::None;
        case ScriptOp::And:
        case ScriptOp::Or:
        case ScriptOp::Xor:
            // The logical operators take two Booleans or two Integers; a mix of the two is
            // refused.
            if (a == SType::Boolean && b == SType::Boolean)
                return SType::Boolean;
            return ints ? SType::Integer : SType::None;
        default:
            return SType::None;
        }
    }

    SType ParseFactor() {
        const ScriptToken at = f_token;
        // Counts nested parentheses and also chains of signs or "not", which recurse straight into
        // this method.
        DepthGuard guard(*this, at);
        switch (at.kind) {
        case ScriptTokenKind::IntegerLiteral:
            Next();
            Emit(ScriptOp::PushConst, AddConstant(ScriptValue::FromInteger(at.intValue)), at);
            return SType::Integer;
        case ScriptTokenKind::RealLiteral:
            Next();
            Emit(ScriptOp::PushConst, AddConstant(ScriptValue::FromReal(at.realValue)), at);
            return SType::Real;
        case ScriptTokenKind::StringLiteral:
            Next();
            Emit(ScriptOp::PushConst, AddConstant(ScriptValue::FromString(at.text)), at);
            return SType::String;
        case ScriptTokenKind::LeftParen: {
            Next();
            const SType inner = ParseExpression();
            Expect(ScriptTokenKind::RightParen);
            return inner;
        }
        case ScriptTokenKind::KwNot: {
            Next();
            // "not" takes just the next factor, so "not a = b" means "(not a) = b".
            const SType operand = ParseFactor();
            if (operand != SType::Boolean && operand != SType::Integer && operand != SType::Variant)
                Fail(at, "Type mismatch for operator 'NOT'");
            Emit(ScriptOp::Not, 0, at);
            return operand;
        }
        case ScriptTokenKind::Minus:
        case ScriptTokenKind::Plus: {
            Next();
            // A sign also binds to one factor. Constants are not folded: "-5" becomes a push of 5
            // followed by Negate.
            const SType operand = ParseFactor();
            if (!is_numeric(operand) && operand != SType::Variant)
                Fail(at, format_message("Type mismatch for operator %s", {script_token_description(at)}));
            // A plus before a known number emits nothing. Before a Variant it becomes an
            // instruction, as whether the value is numeric is not known yet.
            if (at.kind == ScriptTokenKind::Minus)
                Emit(ScriptOp::Negate, 0, at);
            else if (operand == SType::Variant)
                Emit(ScriptOp::Plus, 0, at);
            return operand;
        }
        case ScriptTokenKind::Identifier: {
            Next();
            const int global = FindGlobal(at.upper);
            if (global >= 0) {
                Emit(ScriptOp::LoadGlobal, global, at);
                return static_type(f_compiler.f_globals[static_cast<size_t>(global)].decl.type);
            }
            const int function = FindFunction(at.upper);
            if (function >= 0) {
                const SType result = ParseCall(function, at);
                // A procedure is allowed as a statement, where ParseAssignmentOrCall accepts None,
                // but not inside an expression.
                if (result == SType::None)
                    Fail(at, format_message("'%s' is a procedure and has no value", {at.text}));
                return result;
            }
            if (is_builtin_constant(at.upper)) {
                Emit(ScriptOp::PushConst, AddConstant(ScriptValue::FromBoolean(at.upper == "TRUE")), at);
                return SType::Boolean;
            }
            Fail(at, format_message("Unknown identifier '%s'", {at.text}));
        }
        default:
            Fail(at, format_message("Expression expected but %s found", {script_token_description(at)}));
        }
    }

    // Not owned; it must outlive the parser. Its tables are addressed by index, which stays valid
    // when a handler's additions make them grow.
    ScriptCompiler& f_compiler;
    ScriptLexer f_lexer;
    // The current token, read but not yet consumed.
    ScriptToken f_token;
    ScriptProgram f_program;
    // Import number by function index, -1 until the first call of that function.
    std::vector<int> f_importOf;
    // The number of DepthGuards alive.
    int f_depth = 0;
};

// Constants, functions and globals share one namespace. The name must be given in upper case.
bool ScriptCompiler::IsDeclared(const std::string& upper) const {
    if (is_builtin_constant(upper))
        return true;
    for (const auto& f : f_functions)
        if (f.upper == upper)
            return true;
    for (const auto& g : f_globals)
        if (g.upper == upper)
            return true;
    return false;
}

// Reads a Pascal heading such as "function F(a, b: Integer; const c: String): Boolean", which
// yields the parameters Integer, Integer, String and the result Boolean. The table is changed only
// at the very end, so a refused declaration leaves it as it was.
bool ScriptCompiler::AddFunction(std::string_view declaration) {
    if (declaration.size() > kScriptMaxProgramLength)
        return false;
    try {
        ScriptLexer lexer(declaration);
        ScriptToken token = lexer.Next();
        auto word_is = [&](const char* upper) {
            return token.kind == ScriptTokenKind::Identifier && token.upper == upper;
        };
        // Unlike the parser's Expect, a mismatch raises nothing and consumes nothing, so this also
        // serves to probe for optional tokens.
        auto expect = [&](ScriptTokenKind kind) {
            if (token.kind != kind)
                return false;
            token = lexer.Next();
            return true;
        };
        auto read_type = [&]() -> std::optional<ScriptBaseType> {
            if (token.kind != ScriptTokenKind::Identifier)
                return std::nullopt;
            auto type = script_base_type_from_name(token.text);
            token = lexer.Next();
            return type;
        };

        const bool isFunction = word_is("FUNCTION");
        if (!isFunction && !word_is("PROCEDURE"))
            return false;
        token = lexer.Next();
        if (token.kind != ScriptTokenKind::Identifier)
            return false;
        ScriptFunctionDecl decl;
        decl.name = token.text;
        const std::string upper = token.upper;
        token = lexer.Next();

        // Without a parenthesis, or with an empty pair, the second test or the first ends the
        // matter and there are no parameters.
        if (expect(ScriptTokenKind::LeftParen) && !expect(ScriptTokenKind::RightParen)) {
            for (;;) {
                // Parameters are values: the engine never hands a host a reference into the program.
                if (word_is("VAR") || word_is("OUT"))
                    return false;
                if (word_is("CONST"))
                    token = lexer.Next();
                // The type comes after the names, so the names are counted first and the type is
                // then added once for each.
                size_t names = 0;
                for (;;) {
                    if (!expect(ScriptTokenKind::Identifier))
                        return false;
                    ++names;
                    if (!expect(ScriptTokenKind::Comma))
                        break;
                }
                if (!expect(ScriptTokenKind::Colon))
                    return false;
                const auto type = read_type();
                if (!type)
                    return false;
                decl.params.insert(decl.params.end(), names, *type);
                // A semicolon promises another group: "(a: Integer;)" is refused because no name
                // follows.
                if (expect(ScriptTokenKind::Semicolon))
                    continue;
                if (expect(ScriptTokenKind::RightParen))
                    break;
                return false;
            }
        }
        if (isFunction) {
            if (!expect(ScriptTokenKind::Colon))
                return false;
            decl.result = read_type();
            if (!decl.result)
                return false;
        }
        // The closing semicolon is optional, so the result is ignored on purpose.
        expect(ScriptTokenKind::Semicolon);
        if (token.kind != ScriptTokenKind::End || IsDeclared(upper))
            return false;
        // f_compiling is true while a uses handler runs. It marks the entry as the handler's, and
        // the next Compile removes it; entries added outside Compile stay.
        f_functions.push_back({std::move(decl), upper, f_compiling});
        return true;
    } catch (const ScriptSyntaxError&) {
        return false;
    }
}

bool ScriptCompiler::AddGlobalVariable(std::string_view name, std::string_view typeName,
                                       std::string_view exportName) {
    const auto type = script_base_type_from_name(typeName);
    if (!type || name.size() > kScriptMaxProgramLength)
        return false;
    try {
        ScriptLexer lexer(name);
        const ScriptToken token = lexer.Next();
        // The lengths must agree so that the whole name is one identifier: for " x" the token "x"
        // is shorter than the name, and the call returns false.
        if (token.kind != ScriptTokenKind::Identifier || token.text.size() != name.size() ||
            IsDeclared(token.upper))
            return false;
        ScriptGlobalDecl decl;
        decl.name = token.text;
        // Without an export name the variable is exported under its own name.
        decl.exportName = exportName.empty() ? token.text : std::string(exportName);
        decl.type = *type;
        f_globals.push_back({std::move(decl), token.upper, f_compiling});
        return true;
    } catch (const ScriptSyntaxError&) {
        return false;
    }
}

bool ScriptCompiler::Compile(std::string_view text) {
    // Returns before anything is cleared, so the messages of the compilation already under way
    // survive.
    if (f_compiling) // a uses handler compiling with its own compiler
        return false;
    f_messages.clear();
    // Dropped up front, so a failed compilation does not leave the previous program in place.
    f_output.reset();
    auto error = [&](int32_t line, int32_t column, const std::string& message) {
        f_messages.push_back(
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
    if (!charge_current_script_run(text.size()))
        return error(1, 1, "Step limit exceeded");
    // Removes what handlers added in the previous compilation. Otherwise a unit no longer used
    // would still offer its names, and a handler adding the same names again would be refused as
    // declaring duplicates.
    std::erase_if(f_functions, [](const FunctionEntry& f) { return f.byHandler; });
    std::erase_if(f_globals, [](const GlobalEntry& g) { return g.byHandler; });
    // Clears the flag on every way out, exceptions included. If it stayed set, each later Compile
    // would return false at once.
    struct CompilingFlag {
        bool& flag;
        explicit CompilingFlag(bool& f) : flag(f) { flag = true; }
        ~CompilingFlag() { flag = false; }
    } compiling(f_compiling);
    try {
        // A compiler without a handler knows only the built-in unit, which offers nothing.
        if (f_onUses && !f_onUses(*this, "SYSTEM"))
            return error(1, 1, "Unit 'SYSTEM' is not available");
        // Created after the handler call above, so that its import table covers the functions of
        // that unit.
        ScriptParser parser(*this, text);
        // Assigned only when the whole text has parsed; an error leaves f_output empty.
        f_output = std::make_shared<const ScriptProgram>(parser.ParseProgram());
        return true;
    } catch (const ScriptSyntaxError& e) {
        // Carries the position of the offending token. Errors without a position are reported at
        // 1:1 below.
        return error(e.GetLine(), e.GetColumn(), e.what());
    } catch (const std::exception& e) {
        // A failing uses handler or an exhausted memory: the program is refused, not the caller.
        return error(1, 1, e.what());
    }
}

// Joins the messages with line breaks between them and none at the end; empty when there are no
// messages.
std::string ScriptCompiler::GetMessagesText() const {
    std::string out;
    for (const auto& m : f_messages) {
        if (!out.empty())
            out += '\n';
        out += m;
    }
    return out;
}

} // namespace tv
