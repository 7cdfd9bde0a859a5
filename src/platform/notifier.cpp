/*
 * Sends messages, questions, progress, busy marks and log lines to the notifier in force: the
 * installed one, or a standard-error one while the installed pointer is null. That pointer is
 * shared by the whole process, while the busy depth, the progress levels and the step with its
 * shares are kept per thread. The free functions first put the arguments in order (buttons,
 * default, percent), so a notifier can rely on them. ScopedProgress opens a step,
 * ScopedProgressPart narrows the stretch of bar in use, and report_progress turns a local percent
 * into the step's percent.
 */
#include "platform/notifier.h"

#include "platform/codecs.h"
#include "platform/contracts.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <utility>

namespace tv {

namespace {

const char* button_caption(TMsgDlgBtn button) {
    switch (button) {
    case mbYes:
        return "Yes";
    case mbNo:
        return "No";
    case mbOK:
        return "OK";
    case mbCancel:
        return "Cancel";
    case mbAbort:
        return "Abort";
    case mbRetry:
        return "Retry";
    case mbIgnore:
        return "Ignore";
    case mbAll:
        return "All";
    case mbNoToAll:
        return "No to All";
    case mbYesToAll:
        return "Yes to All";
    case mbHelp:
        return "Help";
    case mbClose:
        return "Close";
    }
    return "";
}

// The newline is added after the escaping, so one inside the text comes out as \x0A and the entry
// stays a single line.
void write_line(const std::string& line) {
    std::string out = log_printable(line) + "\n";
    std::fwrite(out.data(), 1, out.size(), stderr);
    std::fflush(stderr);
}

StderrNotifier& default_notifier() {
    static StderrNotifier instance;
    return instance;
}

// Null stands for the default notifier; the object pointed to is not owned here.
std::atomic<Notifier*> installed{nullptr};

} // namespace

std::string log_printable(std::string_view p_text) {
    std::string printable;
    size_t pos = 0;
    while (pos < p_text.size()) {
        const size_t start = pos;
        const char32_t c = utf8_next(p_text, pos);
        // utf8_next reads one byte of a sequence that is no UTF-8 as the replacement character.
        const bool malformed = c == 0xFFFD && pos - start == 1;
        // Doubling the backslash keeps a typed "\x41" apart from an escaped byte.
        if (c == U'\\') {
            printable += "\\\\";
        } else if (malformed || c < 0x20 || (c >= 0x7F && c < 0xA0)) {
            static constexpr char kHex[] = "0123456789ABCDEF";
            // Escapes each byte of the sequence, not the code point: U+0085 is stored as C2 85 and
            // comes out as \xC2\x85. A real U+FFFD takes three bytes, so it is not taken for
            // malformed and passes unchanged.
            for (size_t i = start; i < pos; ++i) {
                const auto byte = static_cast<unsigned char>(p_text[i]);
                printable += "\\x";
                printable += kHex[byte >> 4];
                printable += kHex[byte & 0xF];
            }
        } else {
            printable.append(p_text.substr(start, pos - start));
        }
    }
    return printable;
}

// A table, not a cast: the two enumerations number their members differently (mbYes is 0, mrYes is
// 6).
TModalResult modal_result_of(TMsgDlgBtn button) {
    switch (button) {
    case mbYes:
        return mrYes;
    case mbNo:
        return mrNo;
    case mbOK:
        return mrOk;
    case mbCancel:
        return mrCancel;
    case mbAbort:
        return mrAbort;
    case mbRetry:
        return mrRetry;
    case mbIgnore:
        return mrIgnore;
    case mbAll:
        return mrAll;
    case mbNoToAll:
        return mrNoToAll;
    case mbYesToAll:
        return mrYesToAll;
    case mbHelp:
        return mrHelp;
    case mbClose:
        return mrClose;
    }
    return mrNone;
}

TMsgDlgBtn resolve_default_button(const TMsgDlgButtons& buttons, std::optional<TMsgDlgBtn> requested) {
    if (buttons.empty())
        return mbOK;
    if (requested && buttons.count(*requested))
        return *requested;
    // The order of this list decides, not the dialog's: with Yes and OK both present, OK wins
    // although Yes is shown first.
    for (TMsgDlgBtn b : {mbOK, mbYes, mbRetry})
        if (buttons.count(b))
            return b;
    // The set is sorted by enumerator, so No and Cancel give No. The test for an empty set above
    // is what allows this dereference.
    return *buttons.begin();
}

std::string dialog_kind_title(TMsgDlgType kind) {
    switch (kind) {
    case mtWarning:
        return "Warning";
    case mtError:
        return "Error";
    case mtInformation:
        return "Information";
    case mtConfirmation:
        return "Confirm";
    case mtCustom:
        break;
    }
    return {};
}

TModalResult Notifier::MessageDlgCaptions(const std::string& message, TMsgDlgType kind,
                                          const TMsgDlgButtons& buttons,
                                          const std::vector<std::string>& /*captions*/,
                                          TMsgDlgBtn default_button) {
    // Without windows the captions change nothing: the question goes as a plain one.
    return MessageDlg(message, kind, buttons, default_button);
}

void Notifier::Notice(const std::string& text) {
    write_line(text);
}

void Notifier::Log(const std::string& text) {
    write_line(text);
}

void StderrNotifier::ShowMessage(const std::string& text) {
    write_line(text);
}

// Writes the question with its answer, such as "Confirm: Save? [Yes/No] -> Yes", and returns at
// once. A custom kind has no title, so its line starts with the message.
TModalResult StderrNotifier::MessageDlg(const std::string& message, TMsgDlgType kind,
                                        const TMsgDlgButtons& buttons, TMsgDlgBtn default_button) {
    TV_EXPECTS(buttons.contains(default_button));
    std::string line;
    std::string title = dialog_kind_title(kind);
    if (!title.empty())
        line = title + ": ";
    line += message + " [";
    bool first = true;
    for (TMsgDlgBtn b : buttons) {
        if (!first)
            line += "/";
        line += button_caption(b);
        first = false;
    }
    line += std::string("] -> ") + button_caption(default_button);
    write_line(line);
    return modal_result_of(default_button);
}

bool StderrNotifier::Progress(const std::string& text, int percent) {
    // Clamped before the comparison, so reports of 100 and 120 with the same text count as one.
    percent = std::clamp(percent, 0, 100);
    // A line per change, not per call: long loops report far more often than anything moves.
    if (text != f_lastText || percent != f_lastPercent) {
        f_lastText = text;
        f_lastPercent = percent;
        write_line(text + " " + std::to_string(percent) + "%");
    }
    return true;
}

void StderrNotifier::ProgressEnd() {
    f_lastText.clear();
    // No clamped percent equals -1, so the next report is written even if it repeats the last one.
    f_lastPercent = -1;
}

Notifier& current_notifier() {
    // Loaded once into a local, so a change by another thread between the test and the use cannot
    // yield null.
    Notifier* n = installed.load();
    return n ? *n : default_notifier();
}

Notifier* set_notifier(Notifier* notifier) {
    Notifier* previous = installed.exchange(notifier);
    // Gives the default's address rather than null, so the caller can always call through the
    // result or install it again.
    return previous ? previous : &default_notifier();
}

namespace {
// The busy marks open on this thread: only the outermost reaches the notifier.
thread_local int busy_depth = 0;
// The progress levels open on this thread: only the end of the outermost reaches the notifier.
thread_local int progress_levels = 0;

// A share of the step, as fractions of the whole bar.
struct ProgressShare {
    std::string text;
    double from = 0.0;
    double to = 1.0;
};

// The step in progress on this thread: its shares open, innermost last, the furthest its bar has
// gone, whether it offers Cancel and whether the user took it.
struct ProgressStep {
    std::vector<ProgressShare> shares;
    int shown = 0;
    bool cancelOffered = true;
    bool cancelled = false;
};

thread_local ProgressStep progress_step;

} // namespace

// Only the level that finds the count at 0 sets f_notifier; a non-null pointer later tells the
// destructor that it is the outermost. Open shares are left alone, since they belong to their
// ScopedProgressPart objects.
ScopedProgress::ScopedProgress(ProgressCancel p_cancel) {
    if (progress_levels++ == 0) {
        f_notifier = &current_notifier();
        progress_step.shown = 0;
        progress_step.cancelled = false;
        progress_step.cancelOffered = p_cancel == ProgressCancel::Offered;
    }
}

ScopedProgress::~ScopedProgress() {
    --progress_levels;
    if (f_notifier != nullptr) {
        f_notifier->ProgressEnd();
        // The cancelled mark stays set, so callers can still ask for it after the step has ended.
        progress_step.cancelOffered = true;
    }
}

int progress_depth() {
    return progress_levels;
}

bool progress_cancel_offered() {
    return progress_step.cancelOffered;
}

bool progress_cancelled() {
    return progress_step.cancelled;
}

// Starts from a copy of the enclosing share, or the whole bar without one, so an empty text
// inherits the outer text. The clamps keep the share inside it and never reversed; a count below 1
// is taken as 1.
ScopedProgressPart::ScopedProgressPart(std::string p_text, int p_first, int p_end, int p_count) {
    ProgressShare share;
    if (!progress_step.shares.empty())
        share = progress_step.shares.back();
    if (!p_text.empty())
        share.text = std::move(p_text);
    const double width = share.to - share.from;
    const int count = std::max(p_count, 1);
    const int first = std::clamp(p_first, 0, count);
    const int end = std::clamp(p_end, first, count);
    // The end is computed first because both lines need the old start. Inside a share 0.5..1.0,
    // part 1 of 4 becomes 0.625..0.75.
    share.to = share.from + width * end / count;
    share.from += width * first / count;
    progress_step.shares.push_back(std::move(share));
}

ScopedProgressPart::~ScopedProgressPart() {
    // Removes the innermost share whichever object asks, so parts must end in reverse order of
    // opening, on the thread that opened them.
    progress_step.shares.pop_back();
}

ScopedBusy::ScopedBusy() {
    if (busy_depth++ == 0) {
        f_notifier = &current_notifier();
        f_notifier->BeginBusy();
    }
}

ScopedBusy::~ScopedBusy() {
    // The depth drops for every mark, but only the one holding a notifier ends the busy display.
    --busy_depth;
    if (f_notifier != nullptr)
        f_notifier->EndBusy();
}

void ShowMessage(const std::string& text) {
    current_notifier().ShowMessage(text);
}

void say_not_read(const std::string& p_what, const std::string& p_text, const std::string& p_wanted) {
    ShowMessage(p_what + " \"" + p_text + "\" was not read: type " + p_wanted + ". Nothing was changed.");
}

TModalResult MessageDlg(const std::string& message, TMsgDlgType kind, const TMsgDlgButtons& buttons,
                        std::optional<TMsgDlgBtn> default_button) {
    // The set is filled before the default is chosen, so the default is always one of the buttons
    // shown.
    TMsgDlgButtons shown = buttons.empty() ? TMsgDlgButtons{mbOK} : buttons;
    return current_notifier().MessageDlg(message, kind, shown, resolve_default_button(shown, default_button));
}

TModalResult MessageDlgCaptions(const std::string& message, TMsgDlgType kind, const TMsgDlgButtons& buttons,
                                const std::vector<std::string>& captions,
                                std::optional<TMsgDlgBtn> default_button) {
    TMsgDlgButtons shown = buttons.empty() ? TMsgDlgButtons{mbOK} : buttons;
    return current_notifier().MessageDlgCaptions(message, kind, shown, captions,
                                                 resolve_default_button(shown, default_button));
}

bool report_progress(const std::string& text, int percent) {
    percent = std::clamp(percent, 0, 100);
    bool going_on = true;
    // Without a level, shares and the furthest point do not apply: the bar may go back.
    if (progress_levels == 0) {
        going_on = current_notifier().Progress(text, percent);
    } else {
        ProgressStep& step = progress_step;
        const std::string* shown_text = &text;
        if (!step.shares.empty()) {
            const ProgressShare& share = step.shares.back();
            if (!share.text.empty())
                shown_text = &share.text;
            // At 50 percent, a share 0.625..0.75 gives 68.75, shown as 68. The small addition
            // makes up for rounding: 0.29 * 100.0 falls just under 29 and would otherwise show 28.
            percent = static_cast<int>(
                std::floor((share.from + (share.to - share.from) * percent / 100.0) * 100.0 + 1e-9));
        }
        // After 68 has been shown, a report that works out at 40 is shown as 68.
        step.shown = std::max(step.shown, std::clamp(percent, 0, 100));
        going_on = current_notifier().Progress(*shown_text, step.shown);
    }
    if (!going_on)
        progress_step.cancelled = true;
    // Once cancelled, a step stays so until it ends, whatever the display answers after.
    return progress_levels == 0 ? going_on : going_on && !progress_step.cancelled;
}

void end_progress() {
    // Inside a level the display is the outermost level's to take away.
    if (progress_levels == 0) {
        current_notifier().ProgressEnd();
        // Without a level no new step may come to clear the mark, so it is cleared here.
        progress_step.cancelled = false;
    }
}

void ProcessMessages() {
    current_notifier().ProcessMessages();
}

void Notice(const std::string& text) {
    current_notifier().Notice(text);
}

void Log(const std::string& text) {
    current_notifier().Log(text);
}

} // namespace tv
