// Hostile programs: run-time errors, oversized texts, deep nesting, runaway work and nested runs.
#include "platform/exceptions.h"
#include "platform/script/script_compiler.h"
#include "platform/script/script_executor.h"

#include <gtest/gtest.h>

#include <functional>

namespace tv {
namespace {

// Globals A and B (Integer), X (Single) and V (Variant); optional extra declarations.
std::unique_ptr<ScriptCompiler> MakeCompiler(std::vector<std::string> declarations = {}) {
    auto compiler = std::make_unique<ScriptCompiler>();
    // The callback holds its own copy of the declarations, because it runs during Compile, long
    // after MakeCompiler and its argument are gone.
    compiler->SetOnUses([declarations](ScriptCompiler& sender, const std::string& unit) {
        // The test programs have no uses clause and still see A, B, X and V, so the compiler asks
        // for SYSTEM by itself. A unit of another name is refused.
        if (unit != "SYSTEM")
            return false;
        for (const auto& d : declarations)
            sender.AddFunction(d);
        // The && chain stops at the first variable that is refused, and the unit then counts as
        // not found.
        return sender.AddGlobalVariable("A", "Integer") && sender.AddGlobalVariable("B", "Integer") &&
               sender.AddGlobalVariable("X", "Single") && sender.AddGlobalVariable("V", "Variant");
    });
    return compiler;
}

TEST(ScriptSafety, RunTimeErrorsStopTheRunAndKeepTheGlobalsOfThatPoint) {
    // Each row is a statement and the error text it must cause. B is 2, so B - 2 makes the mod
    // divide by zero. The quotient of -2147483648 and -1 is 2147483648, one more than a 32-bit
    // Integer holds, which gives the overflow row.
    struct Case {
        const char* statements;
        const char* error;
    } cases[] = {
        {"A := A div 0", "Division by zero"},
        {"A := 7 mod (B - 2)", "Division by zero"},
        {"A := (-2147483647 - 1) div -1", "Integer overflow"},
        {"V := 'abc'; X := V * 2", "Could not convert variant of type (String) into type (Double)"},
        {"V := 'abc'; A := V", "Could not convert variant of type (String) into type (Integer)"},
        {"V := 1E30; A := V", "Could not convert variant of type (Double) into type (Integer)"},
        {"V := 'maybe'; if V then A := 3", "Could not convert variant of type (String) into type (Boolean)"},
        {"V := 'abc'; X := Fail(1)", "Exception in function 'Fail': host refused"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.statements);
        auto compiler = MakeCompiler({"function Fail(N: Integer): Single;"});
        const std::string program = std::string("Program Compute;\nbegin\n  A := 1; B := 2; X := 1.5;\n  ") +
                                    c.statements + ";\n  A := 99;\nend.";
        ASSERT_TRUE(compiler->Compile(program)) << compiler->GetMessagesText();
        ScriptExecutor executor;
        // The return type is spelled out because the body only throws; without it the lambda would
        // be deduced to return void and would not yield a ScriptValue.
        executor.RegisterFunction(
            "Fail", [](std::span<const ScriptValue>) -> ScriptValue { throw EConvertError("host refused"); });
        ASSERT_TRUE(executor.LoadProgram(compiler->GetOutput()));
        EXPECT_FALSE(executor.RunScript());
        EXPECT_NE(executor.GetLastError().find(c.error), std::string::npos) << executor.GetLastError();
        // rfind with start 0 can match at the very beginning only, so this is a prefix test. The
        // column after "4:" differs from row to row and stays open.
        EXPECT_EQ(executor.GetLastError().rfind("Runtime error (4:", 0), 0u) << executor.GetLastError();
        // A is still 1, which shows two things at once: the failing statement stored no partial
        // result, and A := 99 after it did not run.
        EXPECT_EQ(executor.FindVariable("A")->GetInteger(), 1);
        EXPECT_EQ(executor.FindVariable("B")->GetInteger(), 2);
        // Exact comparison is sound here because 1.5 has an exact binary form, so passing through
        // a Single loses nothing.
        EXPECT_EQ(executor.FindVariable("X")->GetReal(), 1.5L);
    }
}

TEST(ScriptSafety, AHostExceptionOfAnyKindIsARunTimeError) {
    auto compiler = MakeCompiler({"procedure Odd;"});
    ASSERT_TRUE(compiler->Compile("begin A := 5; Odd; A := 6 end."));
    ScriptExecutor executor;
    // An int carries no message text, so the error ends after the function name, while an
    // exception such as the EConvertError above adds its own text after a colon.
    executor.RegisterFunction("Odd", [](std::span<const ScriptValue>) -> ScriptValue { throw 42; });
    ASSERT_TRUE(executor.LoadProgram(compiler->GetOutput()));
    EXPECT_FALSE(executor.RunScript());
    // Column 15 is where the call starts: "begin A := 5; " takes the first 14 characters of the
    // line.
    EXPECT_EQ(executor.GetLastError(), "Runtime error (1:15): Exception in function 'Odd'");
    EXPECT_EQ(executor.FindVariable("A")->GetInteger(), 5);
}

TEST(ScriptSafety, ProgramTextIsBoundedInLength) {
    const std::string head = "begin A := 1;", tail = "end.";
    // The filler makes the text exactly as long as the limit, so the limit itself is still
    // accepted. Head and tail take 13 + 4 = 17 bytes, which leaves 1048576 - 17 = 1048559 spaces.
    std::string atLimit = head + std::string(kScriptMaxProgramLength - head.size() - tail.size(), ' ') + tail;
    auto compiler = MakeCompiler();
    EXPECT_TRUE(compiler->Compile(atLimit)) << compiler->GetMessagesText();

    const std::string megabytes = head + std::string(8u << 20, ' ') + tail;
    EXPECT_FALSE(compiler->Compile(megabytes));
    // The same compiler has just compiled atLimit successfully. A refused text must drop that
    // earlier output, or a caller could go on running the old program.
    EXPECT_EQ(compiler->GetOutput(), nullptr);
    // The reported length is the whole text: 8 * 1048576 = 8388608 spaces plus the 17 bytes of
    // head and tail give 8388625.
    EXPECT_NE(compiler->GetMessagesText().find("Program text too long (8388625 bytes, at most 1048576)"),
              std::string::npos)
        << compiler->GetMessagesText();
}

std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

TEST(ScriptSafety, NestingIsBoundedWhenCompiling) {
    const int deep = 50000; // deep enough to overflow any stack, short enough to be compiled
    // Each row nests through another construct, so a depth check missing in one parsing path shows
    // up. The longest row has 50000 * 13 = 650000 bytes of "if True then ", still below the length
    // limit, so depth alone decides. The last row lacks its closing brackets: the depth error has
    // to come before the parser gets to that mistake.
    const std::string programs[] = {
        "begin A := " + Repeat("(", deep) + "1" + Repeat(")", deep) + " end.",
        "begin A := " + Repeat("-", deep) + "1 end.",
        "begin if " + Repeat("not ", deep) + "False then A := 1 end.",
        "begin " + Repeat("if True then ", deep) + "A := 1 end.",
        "begin " + Repeat("begin ", deep) + "A := 1" + Repeat(" end", deep) + " end.",
        "begin A := " + Repeat("Id(", deep) + "1" + Repeat(")", deep) + " end.",
        "begin A := " + Repeat("(", deep) + " end.",
    };
    for (const auto& program : programs) {
        // The trace is cut to 40 characters because the programs run to hundreds of kilobytes.
        SCOPED_TRACE(program.substr(0, 40));
        auto compiler = MakeCompiler({"function Id(N: Integer): Integer;"});
        EXPECT_FALSE(compiler->Compile(program));
        EXPECT_NE(compiler->GetMessagesText().find("Program nested too deeply"), std::string::npos)
            << compiler->GetMessagesText();
    }

    // Nesting that real formulas use compiles and runs.
    auto compiler = MakeCompiler();
    // The expression starts from 1 and each of the 40 bracket levels adds 1, so A becomes 41. The
    // 20 nested if and begin pairs then copy it to B, which proves that the innermost statement
    // was reached.
    ASSERT_TRUE(compiler->Compile("begin A := " + Repeat("(", 40) + "1" + Repeat(" + 1)", 40) + "; " +
                                  Repeat("if True then begin ", 20) + "B := A" + Repeat(" end", 20) +
                                  " end."));
    ScriptExecutor executor;
    ASSERT_TRUE(executor.LoadProgram(compiler->GetOutput()));
    ASSERT_TRUE(executor.RunScript());
    EXPECT_EQ(executor.FindVariable("B")->GetInteger(), 41);
}

TEST(ScriptSafety, StepLimitEndsARunPartWay) {
    auto compiler = MakeCompiler();
    std::string program = "begin ";
    for (int i = 1; i <= 50; ++i)
        program += "A := " + std::to_string(i) + "; ";
    ASSERT_TRUE(compiler->Compile(program + "end."));
    ScriptExecutor executor;
    // Thirty steps are too few for fifty assignments, yet enough for at least one.
    executor.SetStepLimit(30);
    ASSERT_TRUE(executor.LoadProgram(compiler->GetOutput()));
    EXPECT_FALSE(executor.RunScript());
    EXPECT_NE(executor.GetLastError().find("Step limit exceeded"), std::string::npos);
    // A holds the number of the last assignment that ran. The test asks for a range only, so it
    // does not depend on how many steps one assignment costs.
    const int32_t reached = executor.FindVariable("A")->GetInteger();
    EXPECT_GT(reached, 0);
    EXPECT_LT(reached, 50);

    // The program stays loaded after the failed run. Raising the limit and running again starts
    // from the first statement with a fresh count, and A reaches 50.
    executor.SetStepLimit(kScriptDefaultStepLimit);
    EXPECT_TRUE(executor.RunScript());
    EXPECT_EQ(executor.FindVariable("A")->GetInteger(), 50);
}

TEST(ScriptSafety, TextsCannotGrowWithoutBoundOrBeCopiedEndlessly) {
    // Doubling a text 25 times would give 32 MB.
    auto doubling = MakeCompiler();
    ASSERT_TRUE(doubling->Compile("begin V := 'ab'; " + Repeat("V := V + V; ", 25) + "end."));
    ScriptExecutor executor;
    ASSERT_TRUE(executor.LoadProgram(doubling->GetOutput()));
    EXPECT_FALSE(executor.RunScript());
    EXPECT_NE(executor.GetLastError().find("String too long"), std::string::npos) << executor.GetLastError();
    // The refused doubling leaves V at its last accepted value. That value has exactly the maximum
    // length, so a text of the full limit is allowed and the next doubling is the first one
    // refused.
    EXPECT_EQ(executor.FindVariable("V")->GetText().size(), kScriptMaxStringLength);

    // Comparing a long text again and again counts its bytes against the step limit.
    auto comparing = MakeCompiler();
    // V grows to 2 * 2^18 = 524288 bytes, below the length limit since this run ends on steps
    // instead. The 2000 comparisons would read about a billion bytes, although the number of
    // statements is small.
    ASSERT_TRUE(comparing->Compile("begin V := 'ab'; " + Repeat("V := V + V; ", 18) + "A := 0; " +
                                   Repeat("if V = V then A := A + 1; ", 2000) + "end."));
    // The executor is used again after its failed run; loading another program replaces the old
    // one and its variables.
    ASSERT_TRUE(executor.LoadProgram(comparing->GetOutput()));
    EXPECT_FALSE(executor.RunScript());
    EXPECT_NE(executor.GetLastError().find("Step limit exceeded"), std::string::npos)
        << executor.GetLastError();
    // A counts the comparisons that were finished, so the run must have stopped among them, not
    // while the text was still being built.
    EXPECT_GT(executor.FindVariable("A")->GetInteger(), 0);
    EXPECT_LT(executor.FindVariable("A")->GetInteger(), 2000);
}

// A host function that compiles and runs another script from inside a run, the way conditions
// are evaluated from formulas.
struct Reentrant {
    // High-water mark of depth, kept because depth is back at 0 once the outer run has ended.
    int deepest = 0;
    // Number of Nest calls that are on the stack at this moment.
    int depth = 0;
    // First failure seen at any level. The innermost call returns first, so later failures further
    // out do not overwrite the cause.
    std::string innerError;
    std::string innerProgram;

    // Each call builds its own compiler and executor, since an engine that is busy refuses to be
    // started again. A failure is not thrown but answered with -1, so the calling script carries
    // on with that number.
    ScriptValue Nest() {
        ++depth;
        deepest = std::max(deepest, depth);
        auto compiler = MakeCompiler({"function Nest: Integer;"});
        int32_t result = -1;
        if (compiler->Compile(innerProgram)) {
            ScriptExecutor executor;
            // The inner program can call Nest again through this registration, which makes the
            // recursion; without a bound in the executor it would not end.
            executor.RegisterFunction("Nest", [this](std::span<const ScriptValue>) { return Nest(); });
            if (executor.LoadProgram(compiler->GetOutput()) && executor.RunScript())
                result = executor.FindVariable("A")->GetInteger();
            else if (innerError.empty())
                innerError = executor.GetLastError();
        } else if (innerError.empty()) {
            innerError = compiler->GetMessagesText();
        }
        --depth;
        return ScriptValue::FromInteger(result);
    }
};

TEST(ScriptSafety, RunsStartedByHostFunctionsAreBoundedInDepth) {
    Reentrant host;
    host.innerProgram = "begin A := Nest + 1 end.";
    auto compiler = MakeCompiler({"function Nest: Integer;"});
    ASSERT_TRUE(compiler->Compile(host.innerProgram));
    ScriptExecutor executor;
    executor.RegisterFunction("Nest", [&](std::span<const ScriptValue>) { return host.Nest(); });
    ASSERT_TRUE(executor.LoadProgram(compiler->GetOutput()));
    ASSERT_TRUE(executor.RunScript()) << executor.GetLastError();
    // The outer run counts as the first level. The Nest call at depth d tries to start run d + 1,
    // so the call at depth kScriptMaxRunNesting is the first to be refused. Were the limit 3, the
    // third call would return -1 and the runs would end with A at 0, 1 and 2 from the inside out.
    EXPECT_EQ(host.deepest, kScriptMaxRunNesting);
    EXPECT_EQ(host.innerError, "Too many nested script runs");
    // The innermost refused run answers -1; every level above adds one.
    EXPECT_EQ(executor.FindVariable("A")->GetInteger(), kScriptMaxRunNesting - 1);
}

TEST(ScriptSafety, RunsStartedByHostFunctionsShareTheOuterStepBudget) {
    Reentrant host;
    // A hundred assignments do not fit into the 50 steps set on the outer executor. The inner
    // executor gets no limit of its own from Nest, so the outer budget is what stops it.
    host.innerProgram = "begin " + Repeat("A := 1; ", 100) + "end.";
    auto compiler = MakeCompiler({"function Nest: Integer;"});
    ASSERT_TRUE(compiler->Compile("begin B := Nest; A := 2 end."));
    ScriptExecutor executor;
    executor.RegisterFunction("Nest", [&](std::span<const ScriptValue>) { return host.Nest(); });
    executor.SetStepLimit(50);
    ASSERT_TRUE(executor.LoadProgram(compiler->GetOutput()));
    // The inner run stops at the outer limit; the outer one then has no steps left either.
    EXPECT_FALSE(executor.RunScript());
    EXPECT_NE(host.innerError.find("Step limit exceeded"), std::string::npos) << host.innerError;
    EXPECT_NE(executor.GetLastError().find("Step limit exceeded"), std::string::npos);
    // Nest did return -1 to the outer script, but that run was out of steps before it could store
    // the result, so B keeps its starting 0.
    EXPECT_EQ(executor.FindVariable("B")->GetInteger(), 0);
}

TEST(ScriptSafety, CompilingFromAHostFunctionIsPaidFromTheRunsSteps) {
    // Handing a long condition to a host function is cheap; compiling it is not. Each compile
    // costs a step per byte, so the run stops after a few instead of compiling it a hundred times.
    const std::string condition = "False and (" + Repeat("1+", 20000) + "1 = 0)";
    // The outer program is compiled before any run has started, so its long text is not charged to
    // the step limit set below.
    auto compiler = MakeCompiler({"function Check(S: String): Integer;"});
    ASSERT_TRUE(
        compiler->Compile("begin V := '" + condition + "'; " + Repeat("A := Check(V); ", 100) + "end."));
    int compiled = 0;
    std::string refusal;
    ScriptExecutor executor;
    executor.RegisterFunction("Check", [&](std::span<const ScriptValue> args) {
        auto inner = MakeCompiler();
        // The inner program has 9 + 40017 + 17 = 40043 bytes. Four compiles cost 160172 steps and
        // fit into 200000, a fifth would need 200215, hence the upper bound of 4 below.
        if (inner->Compile("begin if " + args[0].GetString() + " then A := 1 end."))
            ++compiled;
        else
            refusal = inner->GetMessagesText();
        return ScriptValue::FromInteger(compiled);
    });
    executor.SetStepLimit(200000);
    ASSERT_TRUE(executor.LoadProgram(compiler->GetOutput()));
    EXPECT_FALSE(executor.RunScript());
    EXPECT_NE(executor.GetLastError().find("Step limit exceeded"), std::string::npos)
        << executor.GetLastError();
    // The inner compiler reports the spent budget as an ordinary message at the start of the text.
    // The callback returns normally after it, and the outer run then ends with its own step error.
    EXPECT_EQ(refusal, "[Error] (1:1): Step limit exceeded");
    EXPECT_GT(compiled, 0);
    EXPECT_LE(compiled, 4);
}

TEST(ScriptSafety, AnEngineCannotBeReenteredFromItsOwnCallbacks) {
    ScriptCompiler compiler;
    // Starts as true, so the check below also fails if the callback was not called at all.
    bool innerCompiled = true;
    compiler.SetOnUses([&](ScriptCompiler& sender, const std::string&) {
        // The refused inner Compile must leave the running one intact: the same sender takes
        // declarations right after it.
        innerCompiled = sender.Compile("begin end.");
        return sender.AddFunction("function Again: Integer;") && sender.AddGlobalVariable("A", "Integer");
    });
    ASSERT_TRUE(compiler.Compile("begin A := 1; A := Again; A := 3 end."));
    EXPECT_FALSE(innerCompiled);

    ScriptExecutor executor;
    std::vector<bool> answers;
    // Both calls come while this executor is inside RunScript. Loading would replace the program
    // that is being executed, so each must answer false and change nothing.
    executor.RegisterFunction("Again", [&](std::span<const ScriptValue>) {
        answers.push_back(executor.RunScript());
        answers.push_back(executor.LoadProgram(compiler.GetOutput()));
        return ScriptValue::FromInteger(2);
    });
    ASSERT_TRUE(executor.LoadProgram(compiler.GetOutput()));
    ASSERT_TRUE(executor.RunScript()) << executor.GetLastError();
    EXPECT_EQ(answers, (std::vector<bool>{false, false}));
    // A refused call leaves no error text behind, and A = 3 shows that the outer run went on past
    // the call to its last statement.
    EXPECT_EQ(executor.GetLastError(), "");
    EXPECT_EQ(executor.FindVariable("A")->GetInteger(), 3);
}

} // namespace
} // namespace tv
