/*
 * Drives the close and password dialogs through their own event loops, with simulated clicks and
 * keys. A test first queues its action with when_shown and then calls Execute, which blocks until
 * that action ends the dialog; queued later, the action would come too late. The checks then read
 * the return value, the output argument and the dialog's fields.
 */
#include "shell/close_dialog.h"
#include "shell/password_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace tv {
namespace {

// Runs p_act once the dialog's own event loop runs.
void when_shown(const std::function<void()>& p_act) {
    QTimer::singleShot(0, p_act);
}

TEST(CloseDialog, AnswersByButton) {
    struct Case {
        // Holds a pointer to a member function, called with the dialog as its object.
        std::function<QPushButton*(TFormCloseDialog&)> button;
        int answer;
        // Two of the buttons answer 6, so this flag is what tells them apart.
        bool closeAll;
    };
    for (const Case& c : {Case{&TFormCloseDialog::GetButtonSave, 5, false},
                          Case{&TFormCloseDialog::GetButtonCloseWithoutSaving, 6, false},
                          Case{&TFormCloseDialog::GetButtonCloseAll, 6, true},
                          Case{&TFormCloseDialog::GetButtonCancel, 2, false}}) {
        TFormCloseDialog dialog;
        when_shown([&] { QTest::mouseClick(c.button(dialog), Qt::LeftButton); });
        // Starts as the opposite of the expected value, so the check passes only if Execute writes
        // the flag.
        bool closeAll = !c.closeAll;
        EXPECT_EQ(dialog.Execute("File not saved", "Close?", true, 0, closeAll), c.answer);
        EXPECT_EQ(closeAll, c.closeAll);
        EXPECT_EQ(dialog.f_closeAllWithoutSavingPressed, c.closeAll);
    }
    // Closed by other means.
    TFormCloseDialog dialog;
    when_shown([&] { dialog.close(); });
    // Closing the dialog must answer 2, as Cancel does, and must also clear a flag that came in as
    // true.
    bool closeAll = true;
    EXPECT_EQ(dialog.Execute("File not saved", "Close?", false, 2, closeAll), 2);
    EXPECT_FALSE(closeAll);
}

TEST(CloseDialog, ButtonHeightsAndPicture) {
    for (bool showCloseAll : {false, true}) {
        TFormCloseDialog dialog;
        when_shown([&] { dialog.GetButtonCancel()->click(); });
        bool closeAll = false;
        // The picture argument changes along with the button: 1 must show a picture and 7 none.
        dialog.Execute("Caption", "Message", showCloseAll, showCloseAll ? 1 : 7, closeAll);
        EXPECT_EQ(dialog.windowTitle(), "Caption");
        const QRect without = dialog.GetButtonCloseWithoutSaving()->geometry();
        const QRect all = dialog.GetButtonCloseAll()->geometry();
        // The dialog has closed by now, so visibility is asked relative to it; isVisible would be
        // false either way.
        EXPECT_EQ(dialog.GetButtonCloseAll()->isVisibleTo(&dialog), showCloseAll);
        // QRect's bottom is top + height - 1, hence the + 1. With tops at 10 and 40 and heights of
        // 25, bottom is 64 and the span 64 - 10 + 1 = 55.
        const int expected = showCloseAll ? all.bottom() - without.top() + 1 : without.height();
        EXPECT_EQ(dialog.GetButtonSave()->height(), expected);
        EXPECT_EQ(dialog.GetButtonCancel()->height(), expected);
        EXPECT_EQ(dialog.GetButtonSave()->y(), without.top());
        EXPECT_EQ(dialog.GetPicture()->isVisibleTo(&dialog), showCloseAll);
    }
}

TEST(PasswordDialog, TypedTextHandedBackEitherWay) {
    struct Case {
        int key;
        bool ok;
    };
    // Escape refuses and Return accepts, yet the typed text must come back in both cases.
    for (const Case& c : {Case{Qt::Key_Escape, false}, Case{Qt::Key_Return, true}}) {
        TFormPasswordDlg dialog;
        EXPECT_EQ(dialog.windowTitle(), "Password");
        EXPECT_EQ(dialog.GetEdit()->echoMode(), QLineEdit::Password);
        when_shown([&] {
            QTest::keyClicks(dialog.GetEdit(), "s3cret");
            QTest::keyClick(dialog.GetEdit(), static_cast<Qt::Key>(c.key));
        });
        std::string typed;
        EXPECT_EQ(dialog.Execute(typed), c.ok);
        EXPECT_EQ(typed, "s3cret");
        EXPECT_EQ(dialog.f_sortieOk, c.ok);
    }
}

} // namespace
} // namespace tv
