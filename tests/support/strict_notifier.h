// The notifier every test program starts with: a message, question or notice to the user that a
// test did not expect fails the running test. Tests that expect one install a RecordingNotifier
// (support/recording_notifier.h) and check what it recorded.
#pragma once

#include "platform/notifier.h"

namespace tv::test {

class StrictNotifier : public Notifier {
public:
    void ShowMessage(const std::string& text) override;
    // Fails the test and takes the default button, as an unattended run would.
    TModalResult MessageDlg(const std::string& message, TMsgDlgType kind, const TMsgDlgButtons& buttons,
                            TMsgDlgBtn default_button) override;
    void Notice(const std::string& text) override;
    // Progress and log lines are not messages: they pass unseen.
    bool Progress(const std::string& text, int percent) override;
    void ProgressEnd() override;
    void Log(const std::string& text) override;
};

} // namespace tv::test
