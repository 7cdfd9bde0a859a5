// The language itself: literals, operators and precedence, types, statements, syntax errors.
#include "platform/script/script_compiler.h"
#include "platform/script/script_executor.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

using Kind = ScriptValue::Kind;

// Compiles a program over one Variant global "R" (which keeps the kind of what is assigned) and
// runs it.
struct Outcome {
    bool compiled = false;
    bool ran = false;
    std::string messages;
    // Keeps its default value when the program did not compile, so check the two flags before
    // reading it.
    ScriptValue r;
};

Outcome RunProgram(const std::string& text) {
    ScriptCompiler compiler;
    compiler.SetOnUses([](ScriptCompiler& sender, const std::string& unit) {
        if (unit != "SYSTEM")
            return false;
        sender.AddGlobalVariable("R", "Variant");
        sender.AddGlobalVariable("N", "Integer");
        sender.AddGlobalVariable("X", "Single");
        return true;
    });
    Outcome out;
    out.compiled = compiler.Compile(text);
    // Messages are taken before the early return, so a test can show them when a program is
    // refused.
    out.messages = compiler.GetMessagesText();
    if (!out.compiled)
        return out;
    ScriptExecutor executor;
    // These programs call no host functions, so nothing has to be registered and loading is
    // expected to succeed.
    EXPECT_TRUE(executor.LoadProgram(compiler.GetOutput()));
    out.ran = executor.RunScript();
    // The value is copied into the result because the executor and its variables are destroyed
    // when this function returns.
    out.r = executor.FindVariable("R")->GetValue();
    return out;
}

Outcome Evaluate(const std::string& expression) {
    // The expression sits on its own line between fixed text, so it must be complete in itself. A
    // line comment inside it has to end with a line break, or it would swallow what follows.
    return RunProgram("Program Test;\nbegin\n  R := " + expression + ";\nend.\n");
}

struct ValueCase {
    const char* expression;
    // Checked along with the text, because text alone cannot tell the Real result of 6 / 3 from
    // the Integer 2.
    Kind kind;
    const char* text;
};

// Division with "/" gives a Real even when it comes out even, while "div" drops the fraction
// towards zero: -7 div 2 is -3, not -4, and "mod" takes the sign of the left operand. Integers
// have 32 bits, so 2147483647 + 1 wraps to -2147483648, but the literal 3000000000 does not fit
// and is read as a Real. Texts compare by character code, which puts 'B' before 'a'.
TEST(ScriptLanguage, ExpressionsFollowPascalTypesAndPrecedence) {
    const ValueCase cases[] = {
        // precedence and associativity
        {"1 + 2 * 3", Kind::Integer, "7"},
        {"(1 + 2) * 3", Kind::Integer, "9"},
        {"2 - 3 - 4", Kind::Integer, "-5"},
        {"2 * -3", Kind::Integer, "-6"},
        {"-2 * 3 + 10", Kind::Integer, "4"},
        {"1 + 2 = 3", Kind::Boolean, "True"},
        {"True and not False", Kind::Boolean, "True"},
        {"(1 < 2) and (2 < 3)", Kind::Boolean, "True"},
        {"False or True and False", Kind::Boolean, "False"},
        {"True xor True", Kind::Boolean, "False"},
        // integer and real arithmetic
        {"7 div 2", Kind::Integer, "3"},
        {"-7 div 2", Kind::Integer, "-3"},
        {"-7 mod 2", Kind::Integer, "-1"},
        {"7 mod -2", Kind::Integer, "1"},
        {"7 / 2", Kind::Real, "3.5"},
        {"6 / 3", Kind::Real, "2"},
        {"1.50000000*2", Kind::Real, "3"},
        {"1 + 0.5", Kind::Real, "1.5"},
        {"0.1 + 0.2", Kind::Real, "0.3"},
        {"2147483647 + 1", Kind::Integer, "-2147483648"},
        {"3000000000", Kind::Real, "3000000000"},
        {"1.5E3", Kind::Real, "1500"},
        {"2.5e-3", Kind::Real, "0.0025"},
        {"1E20", Kind::Real, "1E20"},
        {"15E-8", Kind::Real, "1.5E-7"},
        {"0.00001", Kind::Real, "0.00001"},
        {"123456789012345678", Kind::Real, "1.23456789012346E17"},
        // real division by zero gives infinities and NaN, as with masked floating-point exceptions
        {"1 / 0", Kind::Real, "INF"},
        {"-1.5 / 0", Kind::Real, "-INF"},
        {"0 / 0", Kind::Real, "NAN"},
        {"0 / 0 = 0 / 0", Kind::Boolean, "False"},
        // integers as bit sets
        {"5 and 3", Kind::Integer, "1"},
        {"5 or 3", Kind::Integer, "7"},
        {"5 xor 3", Kind::Integer, "6"},
        {"not 0", Kind::Integer, "-1"},
        // texts
        {"'it''s' + ' ok'", Kind::String, "it's ok"},
        {"''", Kind::String, ""},
        {"'abc' < 'abd'", Kind::Boolean, "True"},
        {"'B' < 'a'", Kind::Boolean, "True"},
        {"'main' = 'Main'", Kind::Boolean, "False"},
        {"'x' <> 'y'", Kind::Boolean, "True"},
        {"'caf\xc3\xa9'", Kind::String, "caf\xc3\xa9"},
        // mixed comparisons, Booleans, case-insensitive words, comments
        {"1 < 2.5", Kind::Boolean, "True"},
        {"2 >= 2.0", Kind::Boolean, "True"},
        {"False < True", Kind::Boolean, "True"},
        {"TRUE AND true", Kind::Boolean, "True"},
        {"{a comment} 1 (* another *) + // to the end of the line\n 2", Kind::Integer, "3"},
        {"((((((((((1))))))))))", Kind::Integer, "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expression);
        const Outcome out = Evaluate(c.expression);
        // A fatal failure ends the whole test, so the cases after a program that does not compile
        // are not tried; the trace names the expression that stopped it.
        ASSERT_TRUE(out.compiled) << out.messages;
        ASSERT_TRUE(out.ran);
        EXPECT_EQ(out.r.GetKind(), c.kind);
        EXPECT_EQ(out.r.AsText(), c.text);
    }
}

TEST(ScriptLanguage, AssignmentsConvertToTheDeclaredType) {
    // Integer widens to Single; a Single keeps 32-bit precision; a Variant takes anything.
    const Outcome out = RunProgram("begin N := 7; X := N; X := X / 3; R := X end.");
    ASSERT_TRUE(out.compiled) << out.messages;
    ASSERT_TRUE(out.ran);
    // 7 / 3 is rounded to a float when it is stored in X. R is a Variant and could hold more
    // digits, so finding exactly the float value there shows that the precision was lost in X and
    // not in R.
    EXPECT_EQ(out.r.AsReal(), static_cast<long double>(static_cast<float>(7.0L / 3.0L)));
}

// An "else" goes with the closest "if". With False outside and True inside, the outer condition
// skips the inner statement together with its "else", so R stays 'none'; with the two swapped, the
// inner "else" runs and gives 'else'. When the "then" branch is empty and taken, R is not assigned
// and reads as empty text.
TEST(ScriptLanguage, StatementsBranchAndNest) {
    struct Case {
        const char* program;
        const char* r;
    } cases[] = {
        {"begin if 1 < 2 then R := 'yes' else R := 'no'; end.", "yes"},
        {"begin if 1 > 2 then R := 'yes' else R := 'no'; end.", "no"},
        // "else" belongs to the nearest "if"
        {"begin R := 'none'; if False then if True then R := 'inner' else R := 'else'; end.", "none"},
        {"begin if True then if False then R := 'inner' else R := 'else'; end.", "else"},
        {"begin if True then begin R := 'a'; R := R + 'b' end else begin R := 'c' end; end.", "ab"},
        // optional header, empty statements, any letter case, text after the final "end."
        {"BEGIN ; ; r := 'x';; END.", "x"},
        {"PrOgRaM p; BeGiN r := 'y' eNd. anything $ [ here is ignored", "y"},
        {"begin if True then else R := 'no'; end.", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        const Outcome out = RunProgram(c.program);
        ASSERT_TRUE(out.compiled) << out.messages;
        ASSERT_TRUE(out.ran);
        EXPECT_EQ(out.r.AsText(), c.r);
    }
}

// The first case pins the position: in "  R := 1 +;" the semicolon is at column 11, so the
// diagnostic points at the unexpected token and not at the operator before it. Comparisons do not
// chain, which is why the second "<" is met where END was expected. A semicolon before "else" has
// already closed the "if". A Real is not rounded to fit an Integer variable; the assignment is
// refused while compiling.
TEST(ScriptLanguage, InvalidProgramsAreRefusedWithAPlacedDiagnostic) {
    struct Case {
        const char* program;
        const char* message;
    } cases[] = {
        {"begin\n  R := 1 +;\nend.", "[Error] (2:11): Expression expected but ';' found"},
        {"begin R := 'a' + 1; end.", "Type mismatch for operator '+'"},
        {"begin R := 1 = 'a'; end.", "Type mismatch in comparison"},
        {"begin R := 7.5 div 2; end.", "Type mismatch for operator 'DIV'"},
        {"begin R := not 'x'; end.", "Type mismatch for operator 'NOT'"},
        {"begin R := -'x'; end.", "Type mismatch for operator '-'"},
        {"begin R := 1 < 2 < 3; end.", "'END' expected but '<' found"},
        {"begin R := Foo; end.", "Unknown identifier 'Foo'"},
        {"begin Foo := 1; end.", "Unknown identifier 'Foo'"},
        {"begin True := 1; end.", "Variable expected"},
        {"begin R := 'abc; end.", "Unterminated string"},
        {"begin R := 'line\nbreak'; end.", "Unterminated string"},
        {"begin R := [a]*2; end.", "Invalid character '['"},
        {"begin R := 1 {never closed; end.", "Unterminated comment"},
        {"begin R := 1e; end.", "Invalid number"},
        {"begin R := 12abc; end.", "Invalid number"},
        {"begin R := 1e99999; end.", "Invalid number"},
        {"begin R := 1 end", "'.' expected but end of program found"},
        {"Program T; R := 1; end.", "'BEGIN' expected"},
        {"begin if 1 then R := 1; end.", "Boolean expression expected"},
        {"begin if True then R := 1; else R := 2; end.", "'END' expected but 'ELSE' found"},
        {"begin N := 1.5; end.", "Type mismatch: cannot assign to 'N' of type Integer"},
        {"begin X := 'a'; end.", "Type mismatch: cannot assign to 'X' of type Single"},
        {"begin R; end.", "':=' expected"},
        {"begin R := (1; end.", "')' expected"},
        {"", "'BEGIN' expected but end of program found"},
        {"begin R := 1 \x7f end.", "Invalid character '#127'"},
        {"begin R := 'a' end\xc3\xa9.", "Invalid character '#195'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        // Characters are examined byte by byte: the two-byte letter after "end" is reported by its
        // first byte, 195, whereas inside a string such bytes are accepted.
        const Outcome out = RunProgram(c.program);
        EXPECT_FALSE(out.compiled);
        // Looks for part of the text, so most cases can leave out the position, and further
        // messages do not matter.
        EXPECT_NE(out.messages.find(c.message), std::string::npos) << out.messages;
    }
}

} // namespace
} // namespace tv
