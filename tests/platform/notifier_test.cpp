/*
 * Checks how messages, questions, progress and busy marks reach whichever notifier is current.
 * Free functions such as ShowMessage, MessageDlg and report_progress pass their calls to one
 * shared notifier, so many of the tests install a recording one, call those functions and read
 * what arrived. A RecordingNotifier takes over when it is constructed and gives way to the one
 * before it when destroyed, so block scopes decide who receives a call. Progress depth, the
 * cancelled state and busy nesting are shared in the same way and outlive a single notifier.
 */
#include "platform/notifier.h"
#include "support/recording_notifier.h"

#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace tv {
namespace {

using ::testing::HasSubstr;

// The choice falls through in order: the requested button if it is among those shown, then OK, Yes
// or Retry, then the first button. For Abort, Retry and Ignore with no request the answer is
// therefore Retry, although Abort comes first. An empty set still yields OK, so a caller gets a
// usable answer.
TEST(Notifier, DefaultButtonResolution) {
    struct Case {
        const char* name;
        TMsgDlgButtons buttons;
        std::optional<TMsgDlgBtn> requested;
        TMsgDlgBtn expected;
    };
    const Case cases[] = {
        {"requested and present", {mbYes, mbNo, mbCancel}, mbNo, mbNo},
        {"requested but absent falls back to Yes", {mbYes, mbNo}, mbCancel, mbYes},
        {"OK before Yes", {mbOK, mbYes}, std::nullopt, mbOK},
        {"Retry", {mbAbort, mbRetry, mbIgnore}, std::nullopt, mbRetry},
        {"else the first button", {mbNo, mbCancel}, std::nullopt, mbNo},
        {"no buttons", {}, std::nullopt, mbOK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(resolve_default_button(c.buttons, c.requested), c.expected);
    }
}

TEST(Notifier, DefaultNotifierWritesToStandardErrorAndTakesTheDefault) {
    // A null argument brings in the default notifier, which writes to standard error. The call
    // returns the one it displaced, kept here because the later tests rely on getting it back.
    Notifier* installed = set_notifier(nullptr);
    ::testing::internal::CaptureStderr();
    ShowMessage("Panel calc. error. (-7.SRCP) - ");
    TModalResult r = MessageDlg("The project is not saved. Do you want to close it without saving?",
                                mtConfirmation, {mbYes, mbNo}, mbNo);
    // With no buttons the default resolves to OK, and so the result is mrOk.
    TModalResult ok = MessageDlg("Done", mtInformation, {});
    // Three reports leave two lines: the repeated 40 prints nothing, and 140 is limited to 100
    // before it is printed.
    bool go_on = report_progress("Meshing", 40);
    report_progress("Meshing", 40);
    report_progress("Meshing", 140);
    end_progress();
    ProcessMessages();
    std::string err = ::testing::internal::GetCapturedStderr();
    set_notifier(installed);

    EXPECT_EQ(r, mrNo);
    EXPECT_EQ(ok, mrOk);
    EXPECT_TRUE(go_on);
    EXPECT_THAT(err, HasSubstr("Panel calc. error. (-7.SRCP) - \n"));
    EXPECT_THAT(err, HasSubstr("Confirm: The project is not saved. Do you want to close it without saving? "
                               "[Yes/No] -> No\n"));
    EXPECT_THAT(err, HasSubstr("Meshing 40%\nMeshing 100%\n"))
        << "one line per change, percent kept in range";
}

// Control bytes and bytes that are not valid UTF-8 become \x and two upper-case hex digits, while
// accented letters in valid UTF-8 stay as they are. A backslash is doubled, so an escape in the
// log cannot be confused with the same characters in the original text. The explicit length 10 in
// the second case is needed because the text holds a zero byte, which would otherwise end it.
TEST(LogPrintable, LinesArePrintable) {
    struct Case {
        std::string text;
        std::string line;
    };
    const Case cases[] = {
        {"The project a.xvk is newer (9999\x01\n9) than",
         "The project a.xvk is newer (9999\\x01\\x0A9) than"},
        {std::string("stamp \xFF\xFE\0z", 10), "stamp \\xFF\\xFE\\x00z"},
        {"G\u00e9nois / \u00e9t\u00e9", "G\u00e9nois / \u00e9t\u00e9"},
        {"a\\b\tc\x7f", "a\\\\b\\x09c\\x7F"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(log_printable(c.text), c.line) << c.line;
}

// Depends on the test program having installed a strict notifier beforehand.
// EXPECT_NONFATAL_FAILURE passes only if its statement raises exactly one non-fatal failure
// containing the given text, so a notifier that stayed silent would fail here.
TEST(Notifier, TestsRunWithAStrictNotifierThatFailsOnUnexpectedMessages) {
    EXPECT_NONFATAL_FAILURE(ShowMessage("Panel calc. error."),
                            "unexpected message to the user: Panel calc. error.");
    EXPECT_NONFATAL_FAILURE(Notice("Saved"), "unexpected notice to the user: Saved");
    static TModalResult answer = mrNone; // the failure check runs its statement out of this scope
    EXPECT_NONFATAL_FAILURE(answer = MessageDlg("Close?", mtConfirmation, {mbYes, mbNo}, mbNo),
                            "unexpected question to the user (Confirm): Close?");
    // The strict notifier still answers with the default button, so the code that asked can run on
    // after the failure.
    EXPECT_EQ(answer, mrNo);
    // Progress and the log are not messages.
    EXPECT_TRUE(report_progress("Meshing", 40));
    end_progress();
    Log("a value was adjusted");
}

TEST(Notifier, RecordingNotifierScriptsAnswersAndCancelsProgress) {
    test::RecordingNotifier rec;
    rec.Answer(mrYes);
    // The report of 10 lies below this mark and returns true; the one of 60 lies above it and
    // returns false, which asks the caller to stop.
    rec.cancel_at_percent = 50;

    ShowMessage("hello");
    EXPECT_EQ(MessageDlg("Replace?", mtWarning, {mbYes, mbNo, mbCancel}, mbCancel), mrYes);
    EXPECT_EQ(MessageDlg("Again?", mtWarning, {mbYes, mbNo, mbCancel}, mbCancel), mrCancel)
        << "script used up: the default answer";
    EXPECT_TRUE(report_progress("Step", 10));
    EXPECT_FALSE(report_progress("Step", 60));
    end_progress();
    ProcessMessages();

    EXPECT_THAT(rec.messages, ::testing::ElementsAre("hello"));
    ASSERT_EQ(rec.dialogs.size(), 2u);
    EXPECT_EQ(rec.dialogs[0].message, "Replace?");
    EXPECT_EQ(rec.dialogs[0].kind, mtWarning);
    EXPECT_EQ(rec.dialogs[0].buttons, (TMsgDlgButtons{mbYes, mbNo, mbCancel}));
    EXPECT_EQ(rec.dialogs[0].default_button, mbCancel);
    // The report that was answered with false is recorded too.
    ASSERT_EQ(rec.progress_reports.size(), 2u);
    EXPECT_EQ(rec.progress_reports[1].percent, 60);
    EXPECT_EQ(rec.progress_ends, 1);
    EXPECT_EQ(rec.pumps, 1);
}

TEST(Notifier, NestedProgressLevelsShareOneDisplayThatTheOutermostEnds) {
    test::RecordingNotifier rec;
    // A level left open by an earlier test would show up here.
    EXPECT_EQ(progress_depth(), 0);
    {
        const ScopedProgress build;
        EXPECT_EQ(progress_depth(), 1);
        EXPECT_TRUE(report_progress("Sail", 10));
        {
            // A zone meshed inside the build: its end, and an end asked for inside it, leave the
            // display to the build.
            const ScopedProgress zone;
            EXPECT_EQ(progress_depth(), 2);
            EXPECT_TRUE(report_progress("Zone", 50));
            end_progress();
            EXPECT_EQ(rec.progress_ends, 0);
        }
        EXPECT_EQ(progress_depth(), 1);
        EXPECT_EQ(rec.progress_ends, 0);
        EXPECT_TRUE(report_progress("Sail", 90));
        // The notifier may change inside: the outermost level still ends on its own.
        test::RecordingNotifier other;
        // This report goes to the other notifier, so rec keeps three: 10, 50 and 90. As the later
        // declaration, other is destroyed before build, and rec is current again when the
        // outermost level ends.
        EXPECT_TRUE(report_progress("Sail", 95));
    }
    EXPECT_EQ(progress_depth(), 0);
    EXPECT_EQ(rec.progress_ends, 1);
    ASSERT_EQ(rec.progress_reports.size(), 3u);
    EXPECT_EQ(rec.progress_reports[1].text, "Zone");
    // Without a level, an end takes the display away at once, as before.
    report_progress("Alone", 10);
    end_progress();
    EXPECT_EQ(rec.progress_ends, 2);
}

// A build of two sails, the second of two zones, each zone reporting 0..100: one text for each
// sail and one bar across the whole step, which never goes back.
TEST(Notifier, TheSharesOfAStepMoveOneBarForwardWithTheirText) {
    test::RecordingNotifier rec;
    {
        const ScopedProgress build;
        for (int sail = 0; sail < 2; ++sail) {
            // The text of this part replaces the "A" of the reports under it. Index and count set
            // its share of the bar: sail 0 covers 0 to 50, sail 1 covers 50 to 100.
            const ScopedProgressPart part("Meshing sail " + std::to_string(sail + 1), sail, 2);
            const int zones = sail + 1;
            for (int zone = 0; zone < zones; ++zone) {
                const ScopedProgressPart zonePart("", zone, zones);
                // Opened inside build, so leaving it neither ends the display nor sets the bar
                // back.
                const ScopedProgress level;
                for (int percent : {0, 50, 100})
                    EXPECT_TRUE(report_progress("A", percent));
            }
        }
        // Outside the shares the reports keep their text; a value below the bar leaves it.
        EXPECT_TRUE(report_progress("Drawing", 20));
    }
    std::vector<int> values;
    for (const test::RecordedProgress& report : rec.progress_reports)
        values.push_back(report.percent);
    // Sail 1 has one zone, which maps 0, 50, 100 to 0, 25, 50. The zones of sail 2 cover 50 to 75
    // and 75 to 100, so their midpoints 62.5 and 87.5 are cut to 62 and 87. The last value is the
    // report of 20, held at 100.
    EXPECT_THAT(values, ::testing::ElementsAre(0, 25, 50, 50, 62, 75, 75, 87, 100, 100));
    EXPECT_EQ(rec.progress_reports[0].text, "Meshing sail 1");
    EXPECT_EQ(rec.progress_reports[8].text, "Meshing sail 2");
    EXPECT_EQ(rec.progress_reports[9].text, "Drawing");
}

TEST(Notifier, ACancelledStepStaysCancelledUntilTheNextBegins) {
    test::RecordingNotifier rec;
    rec.cancel_at_percent = 50;
    {
        const ScopedProgress step;
        EXPECT_TRUE(progress_cancel_offered());
        EXPECT_TRUE(report_progress("Work", 10));
        EXPECT_FALSE(progress_cancelled());
        {
            const ScopedProgress inner(ProgressCancel::NotOffered);
            // The outermost level decides.
            EXPECT_TRUE(progress_cancel_offered());
            EXPECT_FALSE(report_progress("Work", 60));
        }
        EXPECT_TRUE(progress_cancelled());
        // The notifier would now accept any percent, so the false below comes from the remembered
        // cancellation.
        rec.cancel_at_percent.reset();
        EXPECT_FALSE(report_progress("Work", 70));
    }
    // Its callers see it after it ended.
    EXPECT_TRUE(progress_cancelled());
    {
        // Opening a new outermost level clears the cancellation, and its own argument now decides
        // whether cancelling is offered.
        const ScopedProgress next(ProgressCancel::NotOffered);
        EXPECT_FALSE(progress_cancelled());
        EXPECT_FALSE(progress_cancel_offered());
        EXPECT_TRUE(report_progress("Work", 10));
    }
    // With no level open, cancelling counts as offered again.
    EXPECT_TRUE(progress_cancel_offered());
}

TEST(Notifier, InstalledNotifiersNestAndRestore) {
    Notifier& outside = current_notifier();
    {
        test::RecordingNotifier outer;
        {
            test::RecordingNotifier inner;
            ShowMessage("to inner");
            EXPECT_EQ(&current_notifier(), &inner);
            EXPECT_TRUE(outer.messages.empty());
        }
        EXPECT_EQ(&current_notifier(), &outer);
        // Unlike a RecordingNotifier, this one does not install itself; ScopedNotifier does it and
        // puts outer back at the end of the block.
        StderrNotifier quiet;
        {
            ScopedNotifier scope(quiet);
            EXPECT_EQ(&current_notifier(), &quiet);
        }
        ShowMessage("to outer");
        EXPECT_THAT(outer.messages, ::testing::ElementsAre("to outer"));
    }
    EXPECT_EQ(&current_notifier(), &outside);
}

TEST(Notifier, NestedBusyMarksLeaveTheOutermostInCharge) {
    test::RecordingNotifier outer;
    {
        const ScopedBusy busy;
        EXPECT_EQ(outer.busy_begins, 1);
        // A notifier installed meanwhile sees nothing; the mark ends where it began.
        test::RecordingNotifier inner;
        { const ScopedBusy nested; }
        // The sum is zero only if the nested mark sent neither a begin nor an end.
        EXPECT_EQ(inner.busy_begins + inner.busy_ends, 0);
        EXPECT_EQ(outer.busy_ends, 0);
    }
    EXPECT_EQ(outer.busy_ends, 1);
    { const ScopedBusy again; }
    // Once the outermost mark has ended, the next one counts as outermost again and is passed on.
    EXPECT_EQ(outer.busy_begins, 2);
    EXPECT_EQ(outer.busy_ends, 2);
}

TEST(Notifier, ButtonsMapToTheirResults) {
    // Each pair is written out by name, so a lookup that is shifted by one entry shows up as a
    // wrong result.
    const std::pair<TMsgDlgBtn, TModalResult> cases[] = {
        {mbYes, mrYes},           {mbNo, mrNo},       {mbOK, mrOk},
        {mbCancel, mrCancel},     {mbAbort, mrAbort}, {mbRetry, mrRetry},
        {mbIgnore, mrIgnore},     {mbAll, mrAll},     {mbNoToAll, mrNoToAll},
        {mbYesToAll, mrYesToAll}, {mbHelp, mrHelp},   {mbClose, mrClose},
    };
    for (auto [button, result] : cases)
        EXPECT_EQ(modal_result_of(button), result) << button;
}

} // namespace
} // namespace tv
