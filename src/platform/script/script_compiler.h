// Compiler of the embedded script language: the small Pascal subset of formula rules and conditions.
//
//   Program Compute;                 (optional header)
//   uses Unit1, Unit2;               (optional; each unit is offered to the uses handler)
//   begin
//     Result := (1.5 * 2);
//     if (a > b) and not (s = 'x') then Result := 1.0 else Result := 0.0;
//   end.
//
// Statements: assignment to a declared global, call of a declared host function, if/then/else
// and begin/end blocks. Expressions: Pascal's operators and precedence, integer, real and string
// literals, True and False. Nothing else exists: no loops, no declarations inside the program, no
// input or output; the host decides which functions and globals a program may use.
#pragma once

#include "platform/script/script_program.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

class ScriptCompiler {
public:
    // Asked for the unit "SYSTEM" at the start of every compilation and for each unit of a "uses"
    // clause, with the unit name in capitals. It declares what the unit offers and answers whether
    // the unit exists; an answer of false fails the compilation.
    using UsesHandler = std::function<bool(ScriptCompiler& sender, const std::string& unitName)>;

    ScriptCompiler() = default;
    ScriptCompiler(const ScriptCompiler&) = delete;
    ScriptCompiler& operator=(const ScriptCompiler&) = delete;

    void SetOnUses(UsesHandler handler) { f_onUses = std::move(handler); }
    // An object of the host attached to the compiler, for a uses handler that is a plain function.
    void SetID(void* id) { f_id = id; }
    void* GetID() const { return f_id; }

    // Declares a host function from its declaration text, for example
    // "function Hypot(const X, Y: Extended): Extended;". Parameters are passed by value ("const" is
    // accepted and changes nothing). False, and nothing declared, for a text that is not such a
    // declaration, a type the language lacks or a name already declared.
    bool AddFunction(std::string_view declaration);
    // Declares a global variable of a type named as in declarations ("Single", "Integer",
    // "Boolean", "String", "Variant", ...). The host finds it after a run by `exportName` (the
    // name itself when empty). False for an unknown type or a name already declared.
    bool AddGlobalVariable(std::string_view name, std::string_view typeName,
                           std::string_view exportName = {});

    // Compiles a program text. False when the text is longer than kScriptMaxProgramLength, a unit
    // is refused, or the text is not a valid program; the diagnostics say why. Compiling from a
    // host function during a run costs that run one step per byte of text, and fails with "Step
    // limit exceeded" when its steps do not cover them. What the uses
    // handler declared belongs to one compilation: the next one asks the handler again. A uses
    // handler cannot compile with the compiler that asks it.
    bool Compile(std::string_view text);

    // The result of the last successful compilation; null after a failed one.
    std::shared_ptr<const ScriptProgram> GetOutput() const { return f_output; }

    // Diagnostics of the last compilation, for logging: "[Error] (line:column): text".
    int GetMessageCount() const { return static_cast<int>(f_messages.size()); }
    const std::string& GetMessage(int index) const { return f_messages.at(static_cast<size_t>(index)); }
    std::string GetMessagesText() const;

    struct FunctionEntry {
        ScriptFunctionDecl decl;
        std::string upper;
        bool byHandler = false;
    };
    struct GlobalEntry {
        ScriptGlobalDecl decl;
        std::string upper;
        bool byHandler = false;
    };

private:
    friend class ScriptParser;
    bool IsDeclared(const std::string& upper) const;

    UsesHandler f_onUses;
    void* f_id = nullptr;
    std::vector<FunctionEntry> f_functions;
    std::vector<GlobalEntry> f_globals;
    std::vector<std::string> f_messages;
    std::shared_ptr<const ScriptProgram> f_output;
    bool f_compiling = false;
};

} // namespace tv
