// What the host sees: declarations, the uses handler, host functions, loading and reading globals.
#include "platform/exceptions.h"
#include "platform/script/script_compiler.h"
#include "platform/script/script_executor.h"

#include <gtest/gtest.h>

#include <vector>

namespace tv {
namespace {

using Kind = ScriptValue::Kind;

// Declarations are accepted with or without the closing semicolon, and with or without empty
// parentheses when there are no parameters. Refused are "var" and "out" parameters, a function
// without a result type, a procedure with one, an unknown type such as TObject, a reserved word as
// name, and text left over after the declaration, even when that text is only an unterminated
// string.
TEST(ScriptHost, FunctionDeclarationsAreParsedOrRefused) {
    struct Case {
        const char* declaration;
        bool accepted;
    } cases[] = {
        {"function IfCond(p_cond: string; p_valIfTrue:Single; p_valIfFalse:Single): Single;", true},
        {"function IfCondString(p_cond: string; p_valIfTrue:String; p_valIfFalse:String): String;", true},
        {"function ArcCos(const X : Extended) : Extended;", true},
        {"function ArcTan2(const Y, X: Extended): Extended;", true},
        {"function Pi: Extended;", true},
        {"function NoArgs(): Integer", true},
        {"procedure Note(S: String; B: Boolean; V: Variant; D: Double; R: Real; L: LongInt);", true},
        {"function ByRef(var X: Integer): Integer;", false},
        {"function Out(out X: Integer): Integer;", false},
        {"function NoResult(X: Integer);", false},
        {"procedure WithResult(X: Integer): Integer;", false},
        {"function BadType(X: TObject): Integer;", false},
        {"function Trailing(X: Integer): Integer; extra", false},
        {"Missing(X: Integer): Integer;", false},
        {"function Unclosed(X: Integer: Integer;", false},
        {"function True: Boolean;", false},
        {"function Broken(X: Integer): Integer; 'unterminated", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.declaration);
        // A fresh compiler per case keeps one declaration from clashing with a name taken by an
        // earlier one.
        ScriptCompiler compiler;
        EXPECT_EQ(compiler.AddFunction(c.declaration), c.accepted);
    }

    // One compiler is shared from here on, because the clash between declarations is what matters
    // now.
    ScriptCompiler compiler;
    EXPECT_TRUE(compiler.AddFunction("function Twice(X: Integer): Integer;"));
    EXPECT_FALSE(compiler.AddFunction("function TWICE(X: Single): Single;")) << "names ignore case";
    // Functions and global variables share one set of names, so a variable cannot reuse the name
    // of a function, whatever its letter case.
    EXPECT_FALSE(compiler.AddGlobalVariable("twice", "Integer"));
}

TEST(ScriptHost, GlobalDeclarationsCheckNameAndType) {
    ScriptCompiler compiler;
    // Type names ignore letter case too, as "double" and "EXTENDED" show. The prefix gives each
    // variable a distinct name that is not itself a type name.
    for (const char* type : {"Single", "Integer", "Boolean", "String", "Variant", "double", "EXTENDED"})
        EXPECT_TRUE(compiler.AddGlobalVariable(std::string("V_") + type, type)) << type;
    EXPECT_FALSE(compiler.AddGlobalVariable("Other", "TObject"));
    // "V_Single" was declared in the loop above, so this name differs from it only in letter case.
    EXPECT_FALSE(compiler.AddGlobalVariable("v_single", "Single")) << "already declared";
    // A name has to be one whole identifier: empty text, a leading digit, a space, trailing
    // punctuation, a quoted string and reserved words are all turned down. "False" counts as
    // reserved here just like "begin".
    for (const char* name : {"", "1a", "a b", "a;", "begin", "False", "'x'"})
        EXPECT_FALSE(compiler.AddGlobalVariable(name, "Single")) << name;
}

// Compile asks the handler for "SYSTEM" first, even though the program does not name it, and then
// for the units of the uses clause in source order. The handler declares what a unit offers
// through the sender, and returning false refuses the unit and makes the compilation fail.
TEST(ScriptHost, UsesHandlerIsAskedForSystemAndMayRefuseOtherUnits) {
    std::vector<std::string> asked;
    ScriptCompiler compiler;
    compiler.SetOnUses([&](ScriptCompiler& sender, const std::string& unit) {
        asked.push_back(unit);
        // Unit names arrive in upper case, so the handler compares with upper-case literals:
        // "Extras" in the program comes in as "EXTRAS".
        if (unit == "SYSTEM")
            return sender.AddGlobalVariable("R", "Integer");
        if (unit == "EXTRAS")
            return sender.AddFunction("function Seven: Integer;");
        return false;
    });

    EXPECT_TRUE(compiler.Compile("Program P; uses Extras; begin R := Seven end."));
    EXPECT_EQ(asked, (std::vector<std::string>{"SYSTEM", "EXTRAS"}));

    asked.clear();
    // The same compiler is used a second time. The handler declares R and Seven again, which would
    // be refused as duplicates if the declarations of the first Compile were still in force, so
    // each Compile has to start with a clean set of names.
    EXPECT_FALSE(compiler.Compile("Program P;\nuses Extras, Classes;\nbegin R := 1 end."));
    EXPECT_EQ(asked, (std::vector<std::string>{"SYSTEM", "EXTRAS", "CLASSES"}));
    // The message keeps the spelling of the source although the handler saw "CLASSES". Position
    // 2:14 is the start of that name: "uses " takes columns 1 to 5, "Extras" 6 to 11, and the
    // comma and space 12 and 13.
    EXPECT_EQ(compiler.GetMessagesText(), "[Error] (2:14): Unit 'Classes' is not available");
    // The output of the successful compilation before this one is gone as well, so a failed
    // Compile cannot leave an older program to be loaded by mistake.
    EXPECT_EQ(compiler.GetOutput(), nullptr);

    ScriptCompiler refusing;
    refusing.SetOnUses([](ScriptCompiler&, const std::string&) { return false; });
    EXPECT_FALSE(refusing.Compile("begin end."));
    EXPECT_EQ(refusing.GetMessageCount(), 1);
    // "SYSTEM" has no place in the source, so its refusal is reported at 1:1.
    EXPECT_EQ(refusing.GetMessage(0), "[Error] (1:1): Unit 'SYSTEM' is not available");

    // Without a handler only the built-in unit exists, and it offers nothing.
    ScriptCompiler bare;
    EXPECT_TRUE(bare.Compile("begin if 1 < 2 then end."));
    EXPECT_FALSE(bare.Compile("uses Anything; begin end."));

    ScriptCompiler throwing;
    throwing.SetOnUses(
        [](ScriptCompiler&, const std::string&) -> bool { throw EConvertError("handler broke"); });
    // An exception thrown by the handler does not leave Compile. It becomes a failed compilation,
    // with the exception's text among the messages.
    EXPECT_FALSE(throwing.Compile("begin end."));
    EXPECT_NE(throwing.GetMessagesText().find("handler broke"), std::string::npos);
}

// A plain function as uses handler, reaching its object through the compiler's ID.
struct Declarer {
    std::string typeName;
    bool Uses(ScriptCompiler& sender, const std::string& unit) {
        return unit == "SYSTEM" && sender.AddGlobalVariable("Result", typeName);
    }
};
bool PlainUsesHandler(ScriptCompiler& sender, const std::string& unit) {
    // GetID hands back the pointer given to SetID without its type, so the cast is right only
    // while the attached object really is a Declarer. That object must also stay alive for as long
    // as Compile may call the handler.
    return static_cast<Declarer*>(sender.GetID())->Uses(sender, unit);
}

TEST(ScriptHost, UsesHandlerCanBeAPlainFunctionWithAnAttachedObject) {
    Declarer declarer{"Boolean"};
    ScriptCompiler compiler;
    compiler.SetID(&declarer);
    compiler.SetOnUses(&PlainUsesHandler);
    ASSERT_TRUE(compiler.Compile("begin Result := 1 < 2 end.")) << compiler.GetMessagesText();
    ScriptExecutor executor;
    ASSERT_TRUE(executor.LoadProgram(compiler.GetOutput()));
    ASSERT_TRUE(executor.RunScript());
    // Position 0 is the first variable declared, here "Result". A Boolean keeps its own type but
    // can be read as an integer, True giving 1.
    EXPECT_EQ(executor.GetVariable(0)->GetType(), ScriptBaseType::Boolean);
    EXPECT_EQ(executor.GetVariable(0)->GetInteger(), 1);
}

// Compiles a program with host functions over globals "R" (Variant) and "X" (Single).
struct Host {
    ScriptCompiler compiler;
    ScriptExecutor executor;
    // One entry per call, in the order the calls ran, holding the arguments as the host function
    // received them, after conversion to the parameter types.
    std::vector<std::vector<ScriptValue>> calls;

    explicit Host(std::vector<std::string> declarations) {
        // The list is captured by value because the handler runs later, inside Compile, when the
        // constructor's parameter no longer exists.
        compiler.SetOnUses([declarations](ScriptCompiler& sender, const std::string& unit) {
            if (unit != "SYSTEM")
                return false;
            for (const auto& d : declarations)
                EXPECT_TRUE(sender.AddFunction(d)) << d;
            sender.AddGlobalVariable("R", "Variant");
            sender.AddGlobalVariable("X", "Single");
            return true;
        });
    }
    void Register(const std::string& name, std::function<ScriptValue(std::span<const ScriptValue>)> f) {
        // The wrapper captures this, so a Host must stay at the same address once a function has
        // been registered; copying or moving it would leave the wrapper writing to the old object.
        executor.RegisterFunction(name, [this, f](std::span<const ScriptValue> args) {
            // The arguments are copied because a span does not own its elements, and they are
            // recorded before f runs, so a call that throws is still logged.
            calls.emplace_back(args.begin(), args.end());
            return f(args);
        });
    }
    // Functions have to be registered before this is called, since loading looks them up. A
    // compile error is reported here together with the compiler's messages, while a failed load
    // only shows in the return value.
    bool CompileAndLoad(const std::string& program) {
        if (!compiler.Compile(program)) {
            ADD_FAILURE() << compiler.GetMessagesText();
            return false;
        }
        return executor.LoadProgram(compiler.GetOutput());
    }
};

TEST(ScriptHost, ArgumentsAndResultsAreConvertedToTheDeclaredTypes) {
    Host host({"function Half(const X: Single): Single;", "function AsInt(V: Variant): Integer;",
               "function Join(A, B: String): String;", "function Wide(X: Extended): Extended;"});
    // The letter case differs on purpose between declaration, registration and call: "Half",
    // "half" and "HALF" all mean the same function.
    host.Register("half",
                  [](std::span<const ScriptValue> a) { return ScriptValue::FromReal(a[0].AsReal() / 2); });
    // Returns a real although the declaration says Integer, which leaves the rounding of the
    // result to the executor.
    host.Register("ASINT",
                  [](std::span<const ScriptValue> a) { return ScriptValue::FromReal(a[0].AsReal()); });
    host.Register("Join", [](std::span<const ScriptValue> a) {
        return ScriptValue::FromString(a[0].GetString() + "|" + a[1].GetString());
    });
    host.Register("Wide", [](std::span<const ScriptValue> a) { return a[0]; });
    // The calls are logged in this order: Half(3), Half(0.1), AsInt(2.5), AsInt('3.5'), Join('a',
    // 'b'), Join(R, '') and Wide(7). The indexes used below follow from it.
    ASSERT_TRUE(host.CompileAndLoad("begin R := HALF(3); X := Half(0.1); R := R + AsInt(2.5) + AsInt('3.5'); "
                                    "R := Join('a', 'b') + Join(R, ''); X := X + Wide(7) end."));
    ASSERT_TRUE(host.executor.RunScript()) << host.executor.GetLastError();

    ASSERT_EQ(host.calls.size(), 7u);
    // An Integer argument reaches a Single parameter as a real; a real is narrowed to 32 bits.
    EXPECT_EQ(host.calls[0][0].GetKind(), Kind::Real);
    EXPECT_EQ(host.calls[0][0].AsReal(), 3.0L);
    // The expected value goes through float first, because 0.1 as a float and 0.1 as a long double
    // are different numbers.
    EXPECT_EQ(host.calls[1][0].AsReal(), static_cast<long double>(0.1f));
    // A Variant parameter receives the value as it is.
    EXPECT_EQ(host.calls[2][0].GetKind(), Kind::Real);
    EXPECT_EQ(host.calls[3][0].GetKind(), Kind::String);
    // 1.5 + round(2.5) + round(3.5), halves to even
    EXPECT_EQ(host.calls[5][0].GetString(), "7.5");
    // Join gives "a|b" for the first call and "7.5|" for the second, which received R as text.
    // Truncation in AsInt would have made that 6.5, and rounding halves up 8.5.
    EXPECT_EQ(host.executor.FindVariable("R")->GetText(), "a|b7.5|");
    // X is a Single, so the expected value is narrowed after each step just as the script's
    // assignments do it.
    const float half = static_cast<float>(static_cast<long double>(0.1f) / 2);
    EXPECT_EQ(host.executor.FindVariable("X")->GetReal(), static_cast<long double>(half + 7.0f));
}

TEST(ScriptHost, CallsAreTypeCheckedWhenCompiling) {
    struct Case {
        const char* program;
        const char* message;
    } cases[] = {
        {"begin R := Half('a') end.", "Type mismatch in parameter 1 of 'Half'"},
        {"begin R := Half(1, 2) end.", "Invalid number of parameters for 'Half'"},
        {"begin R := Half end.", "Invalid number of parameters for 'Half'"},
        {"begin R := Half() end.", "Invalid number of parameters for 'Half'"},
        {"begin R := Note('a') end.", "'Note' is a procedure and has no value"},
        {"begin X := Join('a', 'b') end.", "Type mismatch: cannot assign to 'X' of type Single"},
        {"begin Half := 1 end.", "Invalid number of parameters for 'Half'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        // Only declarations are needed to compile, so no function is registered here. In the last
        // case of the table the name of a function on the left of ":=" is taken as a call without
        // arguments, which explains its message.
        Host host({"function Half(const X: Single): Single;", "procedure Note(S: String);",
                   "function Join(A, B: String): String;"});
        EXPECT_FALSE(host.compiler.Compile(c.program));
        EXPECT_NE(host.compiler.GetMessagesText().find(c.message), std::string::npos)
            << host.compiler.GetMessagesText();
    }
}

TEST(ScriptHost, ProceduresAndDiscardedResultsAreStatements) {
    Host host({"procedure Note(S: String);", "function Count: Integer;"});
    int counted = 0;
    host.Register("Note", [](std::span<const ScriptValue>) { return ScriptValue(); });
    // The counter is captured by reference and goes up with each call. The two discarded calls,
    // with and without parentheses, give 1 and 2, so R receives 3.
    host.Register("Count", [&](std::span<const ScriptValue>) { return ScriptValue::FromInteger(++counted); });
    ASSERT_TRUE(host.CompileAndLoad("begin Note('first'); Count; Count(); R := Count end."));
    ASSERT_TRUE(host.executor.RunScript());
    EXPECT_EQ(host.calls[0][0].GetString(), "first");
    EXPECT_EQ(host.executor.FindVariable("r")->GetInteger(), 3);
}

TEST(ScriptHost, BooleanOperatorsSkipTheRightOperandOnceDecided) {
    Host host({"function Boom: Boolean;"});
    // The function throws when it is called, so a run that succeeds shows that neither right
    // operand was evaluated. The return type is spelled out because a body that only throws would
    // be deduced as void, which does not fit the function type expected by Register.
    host.Register("Boom",
                  [](std::span<const ScriptValue>) -> ScriptValue { throw EConvertError("evaluated"); });
    ASSERT_TRUE(
        host.CompileAndLoad("begin R := (1 > 2) and Boom; X := 1; if (1 < 2) or Boom then X := 2 end."));
    ASSERT_TRUE(host.executor.RunScript()) << host.executor.GetLastError();
    EXPECT_EQ(host.executor.FindVariable("R")->GetText(), "False");
    EXPECT_EQ(host.executor.FindVariable("X")->GetReal(), 2.0L);
}

TEST(ScriptHost, LoadingNeedsEveryCalledFunctionRegistered) {
    Host host({"function Used: Integer;", "function Unused: Integer;"});
    ASSERT_TRUE(host.compiler.Compile("begin R := Used end."));
    // Compiling needs only the declaration, but loading needs an implementation for each function
    // the program calls. After the failure the executor holds no program, so running fails and
    // there are no variables.
    EXPECT_FALSE(host.executor.LoadProgram(host.compiler.GetOutput()));
    EXPECT_EQ(host.executor.GetLastError(), "Unable to find function 'Used'");
    EXPECT_FALSE(host.executor.RunScript());
    EXPECT_EQ(host.executor.GetVariableCount(), 0);

    host.Register("used", [](std::span<const ScriptValue>) { return ScriptValue::FromInteger(4); });
    // The same compiled output can be loaded again once the function is there; a failed load does
    // not use it up.
    ASSERT_TRUE(host.executor.LoadProgram(host.compiler.GetOutput())) << "an uncalled function needs nothing";
    ASSERT_TRUE(host.executor.RunScript());
    EXPECT_EQ(host.executor.GetVariable(0)->GetInteger(), 4);

    EXPECT_FALSE(host.executor.LoadProgram(nullptr));
}

TEST(ScriptHost, GlobalsAreFoundByExportNameOrPosition) {
    ScriptCompiler compiler;
    compiler.SetOnUses([](ScriptCompiler& sender, const std::string&) {
        // The third argument is the name under which the host finds the variable, while the script
        // goes on using "Inner". Without it, as for "Second", the variable is found under its
        // declared name.
        sender.AddGlobalVariable("Inner", "Single", "Exported");
        sender.AddGlobalVariable("Second", "String");
        return true;
    });
    ASSERT_TRUE(compiler.Compile("begin Inner := 2.5; Second := 'b' end."));
    ScriptExecutor executor;
    ASSERT_TRUE(executor.LoadProgram(compiler.GetOutput()));
    // Before a run the globals hold their initial values.
    EXPECT_EQ(executor.FindVariable("Exported")->GetReal(), 0.0L);
    EXPECT_EQ(executor.FindVariable("Second")->GetText(), "");
    ASSERT_TRUE(executor.RunScript());

    ASSERT_EQ(executor.GetVariableCount(), 2);
    EXPECT_EQ(executor.FindVariable("EXPORTED"), executor.GetVariable(0));
    EXPECT_EQ(executor.GetVariable(0)->GetName(), "Inner");
    EXPECT_EQ(executor.GetVariable(0)->GetReal(), 2.5L);
    // The declared name no longer finds the variable once it has an export name, although GetName
    // still returns it.
    EXPECT_EQ(executor.FindVariable("Inner"), nullptr);
    EXPECT_EQ(executor.GetVariable(1)->GetText(), "b");
    // Positions outside 0 to count - 1 give a null pointer on either side, not an exception.
    EXPECT_EQ(executor.GetVariable(2), nullptr);
    EXPECT_EQ(executor.GetVariable(-1), nullptr);
}

TEST(ScriptHost, GlobalsReadAsRealIntegerOrText) {
    struct Case {
        const char* type;
        const char* assigned;
        bool realOk;
        long double real;
        const char* text;
    } cases[] = {
        {"Single", "1 / 4", true, 0.25L, "0.25"},
        {"Integer", "-12", true, -12.0L, "-12"},
        {"Boolean", "True", true, 1.0L, "True"},
        {"String", "'abc'", false, 0, "abc"},
        {"Variant", "'abc'", false, 0, "abc"},
        {"Variant", "'12.5'", true, 12.5L, "12.5"},
        {"Variant", "2.5 * 3", true, 7.5L, "7.5"},
        {"Variant", "1 / 3", true, static_cast<long double>(1.0 / 3.0), "0.333333333333333"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " := " + c.assigned);
        ScriptCompiler compiler;
        compiler.SetOnUses([&](ScriptCompiler& sender, const std::string&) {
            // The handler can ignore the unit name, because a program without a uses clause asks
            // for "SYSTEM" alone.
            return sender.AddGlobalVariable("V", c.type);
        });
        ASSERT_TRUE(compiler.Compile(std::string("begin V := ") + c.assigned + " end."));
        ScriptExecutor executor;
        ASSERT_TRUE(executor.LoadProgram(compiler.GetOutput()));
        ASSERT_TRUE(executor.RunScript());
        const ScriptVariable* v = executor.FindVariable("v");
        // Text that is not a number makes GetReal throw instead of giving zero, while a Variant
        // holding '12.5' reads as 12.5. GetText works in both cases; reals are written with up to
        // 15 significant digits, as 1 / 3 shows.
        if (c.realOk)
            EXPECT_EQ(v->GetReal(), c.real);
        else
            EXPECT_THROW(v->GetReal(), EConvertError);
        EXPECT_EQ(v->GetText(), c.text);
    }
}

TEST(ScriptHost, UnassignedVariantReadsAsZeroAndEmptyText) {
    ScriptCompiler compiler;
    compiler.SetOnUses(
        [](ScriptCompiler& sender, const std::string&) { return sender.AddGlobalVariable("V", "Variant"); });
    // The assignment is compiled but its condition is false, so V still holds its initial value
    // after the run.
    ASSERT_TRUE(compiler.Compile("begin if False then V := 1 end."));
    ScriptExecutor executor;
    ASSERT_TRUE(executor.LoadProgram(compiler.GetOutput()));
    ASSERT_TRUE(executor.RunScript());
    // The kind stays Empty, which lets a host tell an unassigned Variant from one that holds 0 or
    // ''.
    EXPECT_EQ(executor.GetVariable(0)->GetValue().GetKind(), Kind::Empty);
    EXPECT_EQ(executor.GetVariable(0)->GetReal(), 0.0L);
    EXPECT_EQ(executor.GetVariable(0)->GetInteger(), 0);
    EXPECT_EQ(executor.GetVariable(0)->GetText(), "");
}

// The operand kinds of a Variant are known only while running, so the value decides. '12' + 1
// turns the text into a number and gives 13, but 'ab' + 'cd' joins two texts. An unassigned V
// counts as 0 in V + 1, and -V + 1 with V = 3 is (-3) + 1 = -2, not -(3 + 1).
TEST(ScriptHost, VariantsConvertAtRunTime) {
    struct Case {
        const char* program;
        const char* r;
    } cases[] = {
        {"V := '12'; R := V + 1", "13"},
        {"V := '1.5'; R := V * 2", "3"},
        {"V := 'ab'; R := V + 'cd'", "abcd"},
        {"V := 'abc'; R := V = 'abc'", "True"},
        {"V := 7; R := V div 2", "3"},
        {"V := 'true'; if V then R := 'yes'", "yes"},
        {"V := 0; if V then R := 'yes' else R := 'no'", "no"},
        {"V := True; R := V and False", "False"},
        {"V := 3; R := -V + 1", "-2"},
        {"R := V + 1", "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        ScriptCompiler compiler;
        compiler.SetOnUses([](ScriptCompiler& sender, const std::string&) {
            return sender.AddGlobalVariable("V", "Variant") && sender.AddGlobalVariable("R", "Variant");
        });
        ASSERT_TRUE(compiler.Compile(std::string("begin ") + c.program + " end."))
            << compiler.GetMessagesText();
        ScriptExecutor executor;
        ASSERT_TRUE(executor.LoadProgram(compiler.GetOutput()));
        ASSERT_TRUE(executor.RunScript()) << executor.GetLastError();
        EXPECT_EQ(executor.FindVariable("R")->GetText(), c.r);
    }
}

} // namespace
} // namespace tv
