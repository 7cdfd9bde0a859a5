// A notifier for tests: records what the code under test tells the user, answers questions from a
// script, and can cancel progress. It installs itself while it lives.
#pragma once

#include "platform/notifier.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace tv::test {

struct RecordedDialog {
    std::string message;
    TMsgDlgType kind;
    TMsgDlgButtons buttons;
    TMsgDlgBtn default_button;
};

struct RecordedProgress {
    std::string text;
    int percent;
};

class RecordingNotifier : public Notifier {
public:
    RecordingNotifier();
    ~RecordingNotifier() override;
    RecordingNotifier(const RecordingNotifier&) = delete;
    RecordingNotifier& operator=(const RecordingNotifier&) = delete;

    void ShowMessage(const std::string& text) override;
    // Gives the next scripted answer, or the default button's result once the script is used up.
    TModalResult MessageDlg(const std::string& message, TMsgDlgType kind, const TMsgDlgButtons& buttons,
                            TMsgDlgBtn default_button) override;
    // Returns false from the first call whose percent reaches cancel_at_percent.
    bool Progress(const std::string& text, int percent) override;
    void ProgressEnd() override;
    void ProcessMessages() override;
    void Notice(const std::string& text) override;
    void Log(const std::string& text) override;
    void BeginBusy() override { ++busy_begins; }
    void EndBusy() override { ++busy_ends; }

    // Queues the answers of the next dialogs, in order.
    void Answer(TModalResult result) { answers.push_back(result); }

    std::vector<std::string> messages;
    std::vector<std::string> notices;
    std::vector<std::string> logs;
    std::vector<RecordedDialog> dialogs;
    std::vector<RecordedProgress> progress_reports;
    std::deque<TModalResult> answers;
    std::optional<int> cancel_at_percent;
    int progress_ends = 0;
    int pumps = 0;
    int busy_begins = 0;
    int busy_ends = 0;

private:
    Notifier* f_previous;
};

} // namespace tv::test
