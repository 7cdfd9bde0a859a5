/*
 * Turns messages, questions and notices into non-fatal GoogleTest failures, so the test body runs
 * on and one run can show several. Progress returns true to let the work continue.
 */
#include "support/strict_notifier.h"

#include <gtest/gtest.h>

namespace tv::test {

void StrictNotifier::ShowMessage(const std::string& text) {
    ADD_FAILURE() << "unexpected message to the user: " << text;
}

TModalResult StrictNotifier::MessageDlg(const std::string& message, TMsgDlgType kind, const TMsgDlgButtons&,
                                        TMsgDlgBtn default_button) {
    ADD_FAILURE() << "unexpected question to the user (" << dialog_kind_title(kind) << "): " << message;
    // ADD_FAILURE does not leave the function, so the caller still needs an answer.
    return modal_result_of(default_button);
}

void StrictNotifier::Notice(const std::string& text) {
    ADD_FAILURE() << "unexpected notice to the user: " << text;
}

bool StrictNotifier::Progress(const std::string&, int) {
    return true;
}

void StrictNotifier::ProgressEnd() {}

void StrictNotifier::Log(const std::string&) {}

} // namespace tv::test
