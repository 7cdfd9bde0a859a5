/*
 * Appends what the code under test reports to public lists and counters, and answers dialogs from
 * the front of a queue. The constructor installs the object and keeps the notifier it replaces,
 * which the destructor puts back, so nested recorders must end in reverse order.
 */
#include "support/recording_notifier.h"

namespace tv::test {

RecordingNotifier::RecordingNotifier() : f_previous(set_notifier(this)) {}

RecordingNotifier::~RecordingNotifier() {
    set_notifier(f_previous);
}

void RecordingNotifier::ShowMessage(const std::string& text) {
    messages.push_back(text);
}

TModalResult RecordingNotifier::MessageDlg(const std::string& message, TMsgDlgType kind,
                                           const TMsgDlgButtons& buttons, TMsgDlgBtn default_button) {
    dialogs.push_back({message, kind, buttons, default_button});
    if (answers.empty())
        return modal_result_of(default_button);
    TModalResult r = answers.front();
    answers.pop_front();
    return r;
}

bool RecordingNotifier::Progress(const std::string& text, int percent) {
    progress_reports.push_back({text, percent});
    // Nothing latches: with a limit of 50, 60 returns false and a later 40 returns true.
    return !(cancel_at_percent && percent >= *cancel_at_percent);
}

void RecordingNotifier::ProgressEnd() {
    ++progress_ends;
}

void RecordingNotifier::ProcessMessages() {
    ++pumps;
}

void RecordingNotifier::Notice(const std::string& text) {
    notices.push_back(text);
}

void RecordingNotifier::Log(const std::string& text) {
    logs.push_back(text);
}

} // namespace tv::test
