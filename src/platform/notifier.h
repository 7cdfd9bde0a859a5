// How core code talks to the user: messages, questions with buttons, and progress of long work.
// The GUI installs a notifier with windows; batch runs and tests install their own. Until one is
// installed the default writes to standard error and takes the default answer, so nothing blocks.
#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tv {

// Runs pending user-interface work between the steps of a long computation, so that windows stay
// responsive (and a cancel button can be pressed). An empty pump does nothing.
using MessagePump = std::function<void()>;
// Asked between the steps of long work: true when the work should stop now. An empty check never
// cancels.
using CancelCheck = std::function<bool()>;

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

// In the order a dialog shows them.
enum TMsgDlgBtn {
    mbYes,
    mbNo,
    mbOK,
    mbCancel,
    mbAbort,
    mbRetry,
    mbIgnore,
    mbAll,
    mbNoToAll,
    mbYesToAll,
    mbHelp,
    mbClose
};

using TMsgDlgButtons = std::set<TMsgDlgBtn>;

// The answer of a dialog: which button closed it.
enum TModalResult : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
    mrClose = 8,
    mrHelp = 9,
    mrAll = 12,
    mrNoToAll = 13,
    mrYesToAll = 14,
};

TModalResult modal_result_of(TMsgDlgBtn button);

// The button a dialog starts on: the requested one when the dialog has it, else OK, Yes or Retry
// (the first the dialog has), else the first button; a dialog without buttons gets OK.
TMsgDlgBtn resolve_default_button(const TMsgDlgButtons& buttons, std::optional<TMsgDlgBtn> requested);

// The dialog title of a kind: "Warning", "Error", "Information", "Confirm", or empty for custom.
std::string dialog_kind_title(TMsgDlgType kind);

class Notifier {
public:
    virtual ~Notifier() = default;

    virtual void ShowMessage(const std::string& text) = 0;
    // Buttons is never empty and default_button is one of them (the free MessageDlg sees to it).
    virtual TModalResult MessageDlg(const std::string& message, TMsgDlgType kind,
                                    const TMsgDlgButtons& buttons, TMsgDlgBtn default_button) = 0;
    // A question whose buttons carry the caller's captions: captions[i] is the caption of the
    // i-th button in dialog order (buttons beyond the captions keep their own). By default it is
    // asked as a plain question, which a notifier without windows answers with its default button.
    // Buttons is never empty and default_button is one of them.
    virtual TModalResult MessageDlgCaptions(const std::string& message, TMsgDlgType kind,
                                            const TMsgDlgButtons& buttons,
                                            const std::vector<std::string>& captions,
                                            TMsgDlgBtn default_button);
    // Progress of long work, percent 0..100; returns false when the user asked to cancel. A
    // notifier that lets the user interface run meanwhile lets through only what cannot change
    // the work: drawing, and the cancelling of the work itself.
    virtual bool Progress(const std::string& text, int percent) = 0;
    // The work is over: the progress display goes away. Reached through end_progress and
    // ScopedProgress, never while a progress level is open (see ScopedProgress).
    virtual void ProgressEnd() = 0;
    // Lets a user interface answer input during long work; nothing to do without one.
    virtual void ProcessMessages() {}
    // A remark that must not interrupt the work in progress (no answer, no waiting). By default
    // one line on standard error.
    virtual void Notice(const std::string& text);
    // A line for the log only: what the user need not see (a value that had to be adjusted, a
    // detail for diagnosis). By default one line on standard error.
    virtual void Log(const std::string& text);
    // Long work that shows no progress begins and ends: a user interface shows that it is busy
    // (the wait cursor) in between. Calls come in pairs; nothing to do without a user interface.
    virtual void BeginBusy() {}
    virtual void EndBusy() {}
};

// Writes to standard error and answers every question with its default button.
class StderrNotifier : public Notifier {
public:
    void ShowMessage(const std::string& text) override;
    TModalResult MessageDlg(const std::string& message, TMsgDlgType kind, const TMsgDlgButtons& buttons,
                            TMsgDlgBtn default_button) override;
    bool Progress(const std::string& text, int percent) override;
    void ProgressEnd() override;

private:
    std::string f_lastText;
    int f_lastPercent = -1;
};

// The process-wide notifier. set_notifier returns the one it replaces; nullptr restores the
// default. The caller keeps ownership and keeps the notifier alive while it is installed.
Notifier& current_notifier();
Notifier* set_notifier(Notifier* notifier);

// Installs a notifier for the lifetime of the scope and puts the previous one back afterwards.
class ScopedNotifier {
public:
    explicit ScopedNotifier(Notifier& notifier) : f_previous(set_notifier(&notifier)) {}
    ~ScopedNotifier() { set_notifier(f_previous); }
    ScopedNotifier(const ScopedNotifier&) = delete;
    ScopedNotifier& operator=(const ScopedNotifier&) = delete;

private:
    Notifier* f_previous;
};

// Marks the current notifier busy for the lifetime of the scope. Nested marks leave the outermost
// in charge: only it begins and ends the busy display, on the notifier current when it began.
class ScopedBusy {
public:
    ScopedBusy();
    ~ScopedBusy();
    ScopedBusy(const ScopedBusy&) = delete;
    ScopedBusy& operator=(const ScopedBusy&) = delete;

private:
    Notifier* f_notifier = nullptr;
};

// A level of progress: long work that reports progress opens one for its duration, and the work
// it calls may open levels of its own inside it (a scene build meshing its sails' panels, each
// zone reporting). The levels open on a thread share one progress display: ending an inner level
// leaves it to the outer one, and only the end of the outermost level takes it away, on the
// notifier current when that level began.
//
// The outermost level is the step the user sees: its bar never goes back (a report below what
// the step has shown shows it as it stands), and it offers a Cancel unless it is opened with
// ProgressCancel::NotOffered, for work that cannot stop half way. Levels inside decide nothing.
enum class ProgressCancel { Offered, NotOffered };

class ScopedProgress {
public:
    explicit ScopedProgress(ProgressCancel p_cancel = ProgressCancel::Offered);
    ~ScopedProgress();
    ScopedProgress(const ScopedProgress&) = delete;
    ScopedProgress& operator=(const ScopedProgress&) = delete;

private:
    Notifier* f_notifier = nullptr;
};

// The progress levels open on this thread: above 0 while long work reports progress.
int progress_depth();

// Whether the step shown offers its Cancel (see ScopedProgress); true outside any level.
bool progress_cancel_offered();

// Whether the user cancelled the step in progress on this thread, or the last one that ended
// (a report answered false): work that can stop asks it before each part and stops, its callers
// after it. Cleared when the next step begins.
bool progress_cancelled();

// A share of the step in progress, for work made of parts (the sails of a boat, the zones of a
// cutting plan): while it lasts, the reports of the work inside it carry its text (unless it is
// empty: the text of the share around it then) and move the step's bar across the share, part
// p_index of p_count equal parts of the share around it. Reports without a level open go on as
// they are.
class ScopedProgressPart {
public:
    ScopedProgressPart(std::string p_text, int p_index, int p_count)
        : ScopedProgressPart(std::move(p_text), p_index, p_index + 1, p_count) {}
    // Parts p_first up to p_end (not included) of p_count: a share sized by its work.
    ScopedProgressPart(std::string p_text, int p_first, int p_end, int p_count);
    ~ScopedProgressPart();
    ScopedProgressPart(const ScopedProgressPart&) = delete;
    ScopedProgressPart& operator=(const ScopedProgressPart&) = delete;
};

// The text as one line of a log: control characters and bytes that are no UTF-8 become "\xHH" and
// a backslash "\\", so that nothing read from a file can break a line or hide in the terminal.
// Every line a notifier writes to a terminal or a log file goes through it.
std::string log_printable(std::string_view p_text);

// Calls through the current notifier.
void ShowMessage(const std::string& text);
// Tells the user of a typed value that was not taken, which changes nothing: what it was for
// ("The camera angle"), the text typed and what to type instead ("an angle in degrees, such as 45").
void say_not_read(const std::string& p_what, const std::string& p_text, const std::string& p_wanted);
TModalResult MessageDlg(const std::string& message, TMsgDlgType kind, const TMsgDlgButtons& buttons,
                        std::optional<TMsgDlgBtn> default_button = std::nullopt);
TModalResult MessageDlgCaptions(const std::string& message, TMsgDlgType kind, const TMsgDlgButtons& buttons,
                                const std::vector<std::string>& captions,
                                std::optional<TMsgDlgBtn> default_button = std::nullopt);
// Inside a level, the text and percent are those of the step (see ScopedProgressPart); false once
// the user cancelled the step.
bool report_progress(const std::string& text, int percent);
// The progress display goes away, unless a progress level is open: the end of the outermost one
// takes it away then.
void end_progress();
void ProcessMessages();
void Notice(const std::string& text);
void Log(const std::string& text);

} // namespace tv
