/*
 * Drives real dialogs, notices and progress displays in a running Qt application. A modal call
 * returns only when its dialog has ended, so a test first leaves a handler with when_modal, then
 * opens the dialog, and the handler inspects and closes it meanwhile. A ScopedNotifier puts the
 * QtNotifier behind free functions such as ShowMessage, Notice and report_progress for the length
 * of a test. The progress tests queue clicks, timers and closes beforehand, because a progress
 * step handles waiting events and lets them run inside it.
 */
#include "foundation/ui/dialogs.h"

#include "support/ui/when_modal.h"
#include "support/ui/window_system.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCursor>
#include <QDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace tv {
namespace {

using test::when_modal;

// Matches the text exactly, including an '&' that marks a key. When nothing matches it records the
// failure and returns null, so that the caller can go on.
QPushButton* button_with_text(QWidget* dialog, const QString& text) {
    for (QPushButton* b : dialog->findChildren<QPushButton*>())
        if (b->text() == text)
            return b;
    ADD_FAILURE() << "no button " << text.toStdString();
    return nullptr;
}

// A null is ignored because button_with_text has already recorded the failure.
void click(QPushButton* button) {
    if (button)
        button->click();
}

TEST(InputQuery, CancelKeepsTheDefaultEvenAfterTyping) {
    when_modal([](QWidget* dialog) {
        auto* edit = dialog->findChild<QLineEdit*>();
        // A fatal assertion leaves only this handler; the test body goes on once the dialog has
        // ended.
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->text(), "Genoa");
        // The default comes selected whole, so that the first key typed replaces it.
        EXPECT_EQ(edit->selectedText(), "Genoa");
        EXPECT_EQ(edit->maxLength(), 255);
        edit->setText("Code zero");
        click(button_with_text(dialog, "Cancel"));
    });
    EXPECT_EQ(input_query_text("Rename", "New name:", "Genoa", 180), "Genoa");

    when_modal([](QWidget* dialog) {
        dialog->findChild<QLineEdit*>()->setText("Code zero");
        click(button_with_text(dialog, "OK"));
    });
    EXPECT_EQ(input_query_text("Rename", "New name:", "Genoa", 180), "Code zero");

    std::string text = "kept";
    when_modal([](QWidget* dialog) {
        dialog->findChild<QLineEdit*>()->setText("typed");
        dialog->close();
    });
    // Closing the window counts as Cancel. This form reports it by false and leaves the caller's
    // string alone, whereas input_query_text can only return the default.
    EXPECT_FALSE(input_query_dialog("Rename", "New name:", text, 180));
    EXPECT_EQ(text, "kept");
}

// The prompt reads as a caption: a doubled ampersand shows once, a single one marks a key.
TEST(InputQuery, ThePromptShowsItsAmpersandsAsACaptionDoes) {
    // Ampersands are read in pairs from the left: of the three in the last prompt two show as one
    // and the third marks the blank after it, and the one at the end disappears.
    const struct {
        const char* prompt;
        const char* shown;
    } cases[] = {{"Window width && height", "Window width & height"},
                 {"&Name:", "Name:"},
                 {"A && B &&& C&", "A & B & C"}};
    for (const auto& c : cases) {
        QString shown;
        when_modal([&shown](QWidget* dialog) {
            // The label's own text is compared, so the ampersands have to be resolved before the
            // label gets the prompt.
            shown = dialog->findChild<QLabel*>()->text();
            dialog->close();
        });
        input_query_text("Window size", c.prompt, "", 180);
        EXPECT_EQ(shown.toStdString(), c.shown);
    }
}

TEST(InputQuery, GeometryInDialogUnitsOfTheDialogFont) {
    for (int width : {180, 300}) {
        SCOPED_TRACE(width);
        when_modal([width](QWidget* dialog) {
            const QSize cs = average_char_size(dialog->fontMetrics());
            ASSERT_GT(cs.width(), 0);
            // Dialog units are a quarter of the average character width and an eighth of its
            // height; adding half the divisor rounds to the nearest pixel. With characters 7 wide,
            // 50 units are (350 + 2) / 4 = 88 pixels.
            const auto dx = [cs](int u) { return (u * cs.width() + 2) / 4; };
            const auto dy = [cs](int u) { return (u * cs.height() + 4) / 8; };
            // The field keeps its share of 164 in 180 units, rounded before the change to pixels:
            // for a width of 300 that is 49290 / 180, so 273 units.
            const int field = dx((width * 164 + 90) / 180);
            auto* label = dialog->findChild<QLabel*>();
            auto* edit = dialog->findChild<QLineEdit*>();
            QPushButton* ok = button_with_text(dialog, "OK");
            QPushButton* cancel = button_with_text(dialog, "Cancel");
            ASSERT_TRUE(label && edit && ok && cancel);

            EXPECT_EQ(dialog->width(), dx(width));
            EXPECT_EQ(label->pos(), QPoint(dx(8), dy(8)));
            EXPECT_LE(label->width(), field);
            EXPECT_EQ(edit->x(), dx(8));
            // The rows below are checked from the measured label, because its height depends on
            // how the prompt wraps in the current font.
            EXPECT_EQ(edit->y(), label->y() + label->height() + 5);
            EXPECT_EQ(edit->width(), field);
            // The buttons are placed from the right edge. At 180 units OK takes 38 to 88 and
            // Cancel 92 to 142, which leaves 38 on both sides; at 300 the 38 on the right remains
            // and the pair moves over.
            EXPECT_EQ(ok->geometry(),
                      QRect(dx(width - 142), edit->y() + edit->height() + 15, dx(50), dy(14)));
            EXPECT_EQ(cancel->geometry(), QRect(dx(width - 88), ok->y(), dx(50), dy(14)));
            EXPECT_TRUE(ok->isDefault());
            EXPECT_EQ(dialog->height(), cancel->y() + cancel->height() + 13);
            click(cancel);
        });
        input_query_text(
            "Caption", "A prompt long enough to be wrapped over more than one line of the dialog", "", width);
    }
}

TEST(InputQuery, OpensCentredOnTheWindowThatAsks) {
    QWidget owner;
    owner.setGeometry(40, 60, 500, 300);
    owner.show();
    owner.activateWindow();
    // Activation comes from the window system some time after the request, so the test waits for
    // it before the dialog opens.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));
    QPoint centre;
    when_modal([&centre](QWidget* dialog) {
        centre = dialog->frameGeometry().center();
        dialog->close();
    });
    input_query_text("Window ratio", "Window ratio", "1", 180);
    const QPoint wanted = owner.frameGeometry().center();
    // The frames are compared, title bars included; halving odd sizes can shift a centre by a
    // pixel in each direction, hence the 2.
    EXPECT_LE((centre - wanted).manhattanLength(), 2) << centre.x() << "," << centre.y();
}

// Holds copies, since the buttons themselves are not to be used once the dialog has ended.
struct ButtonShape {
    QString text;
    QRect geometry;
    bool is_default;
};

// The order is that of findChildren, which run_custom relies on too: press_index and the index
// into the shapes mean the same button.
std::vector<ButtonShape> shapes_of(QWidget* dialog) {
    std::vector<ButtonShape> out;
    for (QPushButton* b : dialog->findChildren<QPushButton*>())
        out.push_back({b->text(), b->geometry(), b->isDefault()});
    return out;
}

// Shows the dialog, records its buttons and presses the one at press_index.
TModalResult run_custom(const TMsgDlgButtons& buttons, const std::vector<std::string>& captions,
                        const std::vector<int>& widths, TModalResult default_result,
                        std::vector<ButtonShape>& shapes, int& client_width, size_t press_index) {
    when_modal([&, press_index](QWidget* dialog) {
        shapes = shapes_of(dialog);
        client_width = dialog->width();
        auto list = dialog->findChildren<QPushButton*>();
        ASSERT_LT(press_index, static_cast<size_t>(list.size()));
        list[static_cast<qsizetype>(press_index)]->click();
    });
    return message_dialog_custom_buttons("A project is open.", mtConfirmation, buttons, captions, widths,
                                         default_result);
}

TEST(MessageDialogCustomButtons, OneCaptionRenamesOnlyTheFirstButton) {
    std::vector<ButtonShape> plain, custom;
    int plain_width = 0, custom_width = 0;
    // The run without captions gives the platform's own layout as the reference, so no pixel
    // numbers have to be written down.
    EXPECT_EQ(run_custom({mbYes, mbNo}, {}, {}, mrYes, plain, plain_width, 1), mrNo);
    // A new caption does not change the answer: the first button still gives mrYes.
    EXPECT_EQ(run_custom({mbYes, mbNo}, {"Add project"}, {}, mrYes, custom, custom_width, 0), mrYes);
    ASSERT_EQ(plain.size(), 2u);
    ASSERT_EQ(custom.size(), 2u);
    EXPECT_EQ(plain[0].text, "&Yes");
    EXPECT_EQ(custom[0].text, "Add project");
    EXPECT_EQ(custom[0].geometry, plain[0].geometry);
    EXPECT_EQ(custom[1].text, "&No");
    EXPECT_EQ(custom[1].geometry, plain[1].geometry);
    EXPECT_EQ(custom_width, plain_width);
}

TEST(MessageDialogCustomButtons, CaptionsWidthsPlacementAndDefault) {
    std::vector<ButtonShape> plain, custom;
    int plain_width = 0, custom_width = 0;
    run_custom({mbYes, mbNo, mbCancel}, {}, {}, mrYes, plain, plain_width, 2);
    // Only the captions, the widths, the default and the button pressed differ from the plain run,
    // so the shifts can be worked out from its geometry.
    EXPECT_EQ(run_custom({mbYes, mbNo, mbCancel}, {"Add project", "Replace", "Cancel"}, {240, 0, 300}, mrNo,
                         custom, custom_width, 1),
              mrNo);
    ASSERT_EQ(custom.size(), 3u);
    const int left = plain[0].geometry.x();
    EXPECT_EQ(custom[0].geometry, QRect(left, plain[0].geometry.y(), 240, plain[0].geometry.height()));
    // A width of 0 keeps the platform's width.
    EXPECT_EQ(custom[1].geometry, QRect(left + 240 + 10, plain[1].geometry.y(), plain[1].geometry.width(),
                                        plain[1].geometry.height()));
    // QRect::right() is the last column inside, x + width - 1, so the + 1 gives the true edge
    // before the gap of 10.
    EXPECT_EQ(custom[2].geometry.x(), custom[1].geometry.right() + 1 + 10);
    EXPECT_EQ(custom[2].geometry.width(), 300);
    // Widened so that the last button keeps the first one's margin on its right.
    EXPECT_EQ(custom_width, custom[2].geometry.right() + 1 + left);
    // The default follows the result asked for, mrNo, and not the button's place.
    EXPECT_FALSE(custom[0].is_default);
    EXPECT_TRUE(custom[1].is_default);
    EXPECT_FALSE(custom[2].is_default);
    EXPECT_EQ(custom[1].text, "Replace");
}

TEST(MessageDialogCustomButtons, MessageLinesAndEscape) {
    when_modal([](QWidget* dialog) {
        bool found = false;
        // A message box may hold other labels, such as the one for its icon, so all are searched;
        // the line ends must have become single line feeds.
        for (QLabel* label : dialog->findChildren<QLabel*>())
            if (label->text() == "first line\nsecond line")
                found = true;
        EXPECT_TRUE(found);
        // reject() is what QDialog calls on Escape; the answer is Cancel where there is such a
        // button, and No in the Yes/No box below.
        static_cast<QDialog*>(dialog)->reject();
    });
    EXPECT_EQ(message_dialog_custom_buttons("first line\r\nsecond line", mtWarning, {mbYes, mbNo, mbCancel},
                                            {}, {}, mrYes),
              mrCancel);
    when_modal([](QWidget* dialog) { static_cast<QDialog*>(dialog)->reject(); });
    EXPECT_EQ(message_dialog_custom_buttons("?", mtConfirmation, {mbYes, mbNo}, {}, {}, mrYes), mrNo);
}

TEST(EnablePanelAndChildren, ReachesNestedControls) {
    QWidget panel;
    auto* inner = new QWidget(&panel);
    auto* nested = new QLineEdit(inner);
    auto* direct = new QCheckBox(&panel);

    enable_panel_and_children(&panel, false);
    // WA_ForceDisabled marks a widget disabled by its own call, unlike one that is only disabled
    // through its parent, so each level is shown to have been set. The casts give the list one
    // pointer type.
    for (QWidget* w : {&panel, inner, static_cast<QWidget*>(nested), static_cast<QWidget*>(direct)})
        EXPECT_TRUE(w->testAttribute(Qt::WA_ForceDisabled));

    // Enabling only the panel again leaves what was disabled inside it disabled.
    panel.setEnabled(true);
    EXPECT_FALSE(nested->isEnabled());
    EXPECT_FALSE(direct->isEnabled());

    enable_panel_and_children(&panel, true);
    EXPECT_TRUE(nested->isEnabled());
    EXPECT_TRUE(direct->isEnabled());
    EXPECT_TRUE(inner->isEnabled());
}

TEST(QtNotifier, MessagesAndQuestions) {
    QtNotifier notifier;
    ScopedNotifier scoped(notifier);

    when_modal([](QWidget* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), "Saved <b>x</b>");
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
        box->button(QMessageBox::Ok)->click();
    });
    ShowMessage("Saved <b>x</b>");

    when_modal([](QWidget* dialog) {
        for (QPushButton* b : dialog->findChildren<QPushButton*>())
            if (b->isDefault()) {
                EXPECT_EQ(b->text(), "&No");
                b->click();
                // The click has ended the dialog; returning here skips the failure after the loop.
                return;
            }
        ADD_FAILURE() << "no default button";
        dialog->close();
    });
    EXPECT_EQ(MessageDlg("Replace the project?", mtConfirmation, {mbYes, mbNo}, mbNo), mrNo);
}

// A window that takes dropped files.
class DropTarget : public QWidget {
public:
    DropTarget() { setAcceptDrops(true); }

protected:
    void dragEnterEvent(QDragEnterEvent* p_event) override { p_event->acceptProposedAction(); }
    void dropEvent(QDropEvent* p_event) override { p_event->acceptProposedAction(); }
};

TEST(QtNotifier, EveryMessageOpensOverTheWindowOfTheUsersLatestAct) {
    QtNotifier notifier;
    ScopedNotifier scoped(notifier);
    QWidget main;
    main.setGeometry(10, 10, 300, 200);
    DropTarget other;
    // The windows are apart, with centres near (160, 110) and (590, 440), so the tolerance of 4
    // below cannot mistake one for the other.
    other.setGeometry(400, 300, 380, 280);
    main.show();
    other.show();
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));

    // Where each kind of message stood, and over which window.
    QWidget* parent = nullptr;
    QPoint centre;
    const auto look_then_close = [&](QWidget* p_dialog) {
        parent = p_dialog->parentWidget();
        centre = p_dialog->frameGeometry().center();
        p_dialog->close();
    };
    const std::vector<std::pair<const char*, std::function<void()>>> messages = {
        {"a message", [] { ShowMessage("Refused."); }},
        {"a question",
         [] {
             MessageDlg("Reset?", mtConfirmation, {mbYes, mbNo}, mbNo);
         }},
        {"a question with its own captions",
         [] {
             MessageDlgCaptions("Add or replace?", mtConfirmation, {mbYes, mbNo}, {"Add", "Replace"}, mbYes);
         }},
        {"an entry", [] { input_query_text("Window ratio", "Window ratio", "1", 180); }},
    };
    const auto expect_over = [&](QWidget& p_window, const char* p_why) {
        for (const auto& [what, show] : messages) {
            // Cleared so that a handler that did not run shows as a failure and not as the parent
            // of the message before.
            parent = nullptr;
            when_modal(look_then_close);
            show();
            EXPECT_EQ(parent, &p_window) << what << ", " << p_why;
            EXPECT_LE((centre - p_window.frameGeometry().center()).manhattanLength(), 4)
                << what << ", " << p_why << ": " << centre.x() << "," << centre.y();
        }
        // A notice does not block, so no modal handler can look at it; it is found among the
        // visible top-level windows instead.
        Notice("Not taken.");
        QWidget* notice = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(widget); box != nullptr && box->isVisible())
                notice = box;
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->parentWidget(), &p_window) << "a notice, " << p_why;
        notice->close();
    };

    // Files dropped on a window that is not the active one: the refusal is about it.
    QMimeData files;
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    // The events go straight to the window and do not activate it. The main window was activated
    // last, so choosing the parent by the active window would fail here.
    QApplication::sendEvent(&other, &enter);
    QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&other, &drop);
    expect_over(other, "after a drop");
    // A click in the other window: its messages are about it.
    QTest::mouseClick(&main, Qt::LeftButton);
    expect_over(main, "after a click");
}

// A notice told during a step stands over the window the step is about, not over the step's
// display, which would take it away when the step ends: though the display was the window pressed.
TEST(QtNotifier, ANoticeToldDuringAStepOutlivesTheStep) {
    QtNotifier notifier;
    ScopedNotifier scoped(notifier);
    QWidget main;
    main.setGeometry(10, 10, 300, 200);
    main.show();
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    ASSERT_TRUE(notifier.Progress("Building the rig", 10));
    QProgressDialog* display = notifier.GetProgressDialog();
    ASSERT_NE(display, nullptr);
    // A progress dialog shows itself only after its minimum duration, too late for the click.
    display->show();
    QTest::mouseClick(display, Qt::LeftButton);
    Notice("A spreader stands off the mast.");
    // QPointer turns null when the box is deleted, so the check after ProgressEnd can tell a
    // deleted notice from a living one.
    QPointer<QMessageBox> notice;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(widget); box != nullptr && box->isVisible())
            notice = box;
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->parentWidget(), &main);
    notifier.ProgressEnd();
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isVisible());
    notice->close();
}

TEST(QtNotifier, NoticesDoNotBlock) {
    QtNotifier notifier;
    ScopedNotifier scoped(notifier);
    Notice("Spline error");
    QMessageBox* shown = nullptr;
    // No handler is set: Notice has returned and its box is still open.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w);
            box && box->isVisible() && box->text() == "Spline error")
            shown = box;
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->windowModality(), Qt::NonModal);
    shown->close();
}

TEST(QtNotifier, LogLinesOnTheTerminalAreEscapedAsBatchModeWritesThem) {
    QtNotifier notifier;
    ScopedNotifier scoped(notifier);
    // The stamp of a damaged file: bytes that are no text, one of them a terminal's escape.
    const std::string failure = std::string("The project file a.xvk did not read: stamp \x1B[2J\xFF") + '\0';
    ::testing::internal::CaptureStderr();
    // The zero byte was appended as a character since one inside the literal would have ended it;
    // it must come out as an escape and not cut the line.
    Log(failure);
    const std::string written = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(written, "The project file a.xvk did not read: stamp \\x1B[2J\\xFF\\x00\n");
    EXPECT_EQ(written, log_printable(failure) + "\n");
}

TEST(QtNotifier, BusyMarksShowTheWaitCursorAndPutTheFormerBack) {
    QtNotifier notifier;
    ScopedNotifier scoped(notifier);
    // A cursor left over from elsewhere would make the last check meaningless.
    ASSERT_EQ(QApplication::overrideCursor(), nullptr);
    {
        const ScopedBusy outer;
        {
            const ScopedBusy inner;
            ASSERT_NE(QApplication::overrideCursor(), nullptr);
            EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        }
        // Ending the inner mark must not end the wait: the cursor goes back when the outer one
        // ends.
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(QtNotifier, ProgressCanBeCancelled) {
    QtNotifier notifier;
    EXPECT_TRUE(notifier.Progress("Reading", 10));
    ASSERT_NE(notifier.GetProgressDialog(), nullptr);
    EXPECT_EQ(notifier.GetProgressDialog()->value(), 10);
    EXPECT_EQ(notifier.GetProgressDialog()->labelText(), "Reading");
    EXPECT_TRUE(notifier.Progress("Reading", 150));
    EXPECT_EQ(notifier.GetProgressDialog()->value(), 100);

    auto* cancel = notifier.GetProgressDialog()->findChild<QPushButton*>();
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->text(), "Cancel");
    // Cancel is only noted here; the work learns of it from the false that the next Progress call
    // returns.
    cancel->click();
    EXPECT_FALSE(notifier.Progress("Reading", 60));
    notifier.ProgressEnd();
    EXPECT_EQ(notifier.GetProgressDialog(), nullptr);
    // New work starts without the old cancellation.
    EXPECT_TRUE(notifier.Progress("Writing", 0));
    notifier.ProgressEnd();
}

// Work that cannot stop half way shows no Cancel; a closed dialog does not stop it.
TEST(QtNotifier, AStepThatCannotStopOffersNoCancel) {
    QtNotifier notifier;
    ScopedNotifier scoped(notifier);
    {
        const ScopedProgress step(ProgressCancel::NotOffered);
        EXPECT_TRUE(report_progress("Curvature", 10));
        ASSERT_NE(notifier.GetProgressDialog(), nullptr);
        EXPECT_EQ(notifier.GetProgressDialog()->findChild<QPushButton*>(), nullptr);
        // Without a button the dialog can still be cancelled by closing it; the level's choice has
        // to overrule that in the report and in progress_cancelled.
        notifier.GetProgressDialog()->cancel();
        EXPECT_TRUE(report_progress("Curvature", 20));
        EXPECT_FALSE(progress_cancelled());
    }
    // The choice belonged to the level that ended; a new level offers Cancel by default.
    const ScopedProgress step;
    EXPECT_TRUE(report_progress("Meshing", 10));
    EXPECT_NE(notifier.GetProgressDialog()->findChild<QPushButton*>(), nullptr);
}

// A step run from a modal form (its Apply): the dialog stays above the form and its Cancel takes
// the user's click, not above a window the form blocks.
TEST(QtNotifier, AStepInsideAModalFormStaysAboveTheForm) {
    QtNotifier notifier;
    ScopedNotifier scoped(notifier);
    QWidget main;
    main.resize(300, 200);
    main.show();
    QDialog form(&main);
    bool aboveTheForm = false;
    bool reachable = false;
    // The timer fires inside form.exec(), so the step runs while the form is modal.
    QTimer::singleShot(0, &form, [&] {
        {
            const ScopedProgress step;
            report_progress("Applying", 10);
            QProgressDialog* dialog = notifier.GetProgressDialog();
            dialog->show();
            // The transient parent is the window that the window system keeps this one above.
            aboveTheForm = dialog->windowHandle()->transientParent() == form.windowHandle();
            // Its Cancel clicked as the window system brings a click: the platform drops it on a
            // window the form blocks.
            auto* cancel = dialog->findChild<QPushButton*>();
            QTest::mouseClick(dialog->windowHandle(), Qt::LeftButton, {},
                              cancel->mapTo(dialog, cancel->rect().center()));
            // A false report means that the click arrived as a cancellation.
            reachable = !report_progress("Applying", 100);
        }
        form.accept();
    });
    form.exec();
    EXPECT_TRUE(aboveTheForm);
    EXPECT_TRUE(reachable);
}

// A press and a release of the left button at the widget's centre, posted: the event loop of a
// progress step delivers them, unless it holds them back.
void post_click(QWidget& p_widget) {
    const QPointF at(p_widget.width() / 2.0, p_widget.height() / 2.0);
    const QPointF global = p_widget.mapToGlobal(at);
    // Posted events are deleted by the event queue, so they have to come from new. The buttons
    // argument is the state after the event: left held on the press, none on the release.
    QCoreApplication::postEvent(&p_widget, new QMouseEvent(QEvent::MouseButtonPress, at, global,
                                                           Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(&p_widget, new QMouseEvent(QEvent::MouseButtonRelease, at, global,
                                                           Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
}

TEST(QtNotifier, NestedProgressKeepsTheOuterLevelsDialog) {
    QtNotifier notifier;
    ScopedNotifier scoped(notifier);
    {
        const ScopedProgress outer;
        EXPECT_TRUE(report_progress("Building", 10));
        QProgressDialog* dialog = notifier.GetProgressDialog();
        ASSERT_NE(dialog, nullptr);
        // Its own window: no other window's end can take it away.
        EXPECT_EQ(dialog->parentWidget(), nullptr);
        {
            const ScopedProgress inner;
            EXPECT_TRUE(report_progress("Meshing", 50));
            // Called inside a nested level, this must leave the outer level's display alone.
            end_progress();
        }
        EXPECT_EQ(notifier.GetProgressDialog(), dialog);
        // The outer level's text comes back only with its next report.
        EXPECT_EQ(dialog->labelText(), "Meshing");
        EXPECT_TRUE(report_progress("Building", 80));
        EXPECT_EQ(notifier.GetProgressDialog(), dialog);
    }
    EXPECT_EQ(notifier.GetProgressDialog(), nullptr);
}

TEST(QtNotifier, ProgressStepSurvivesTheDisplayEndedMeanwhile) {
    QtNotifier notifier;
    ScopedNotifier scoped(notifier);
    // Something the step lets run ends the display without a level (as a nested piece of work
    // reporting on its own would): the step returns without touching the dialog it had.
    QTimer::singleShot(0, [] { end_progress(); });
    // The timer runs inside this call, as a step handles waiting events. A display that ended is
    // not a cancellation, so the report is still true.
    EXPECT_TRUE(report_progress("Building", 10));
    EXPECT_EQ(notifier.GetProgressDialog(), nullptr);
    // The next step makes a new display.
    EXPECT_TRUE(report_progress("Building", 20));
    EXPECT_NE(notifier.GetProgressDialog(), nullptr);
    end_progress();
}

TEST(QtNotifier, ProgressStepLetsOnlyItsDialogHaveTheUsersInput) {
    QtNotifier notifier;
    ScopedNotifier scoped(notifier);
    QWidget window;
    auto* command = new QPushButton("Open", &window);
    command->resize(80, 30);
    int commands = 0;
    QObject::connect(command, &QPushButton::clicked, [&] { ++commands; });
    window.show();
    int timers = 0;
    {
        const ScopedProgress work;
        ASSERT_TRUE(report_progress("Building", 10));
        QProgressDialog* dialog = notifier.GetProgressDialog();
        ASSERT_NE(dialog, nullptr);
        dialog->show();
        // A click and a key meant for another window are held back, a timer still fires.
        post_click(*command);
        QCoreApplication::postEvent(command,
                                    new QKeyEvent(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " "));
        QTimer::singleShot(0, [&] { ++timers; });
        // The queued click, key and timer all come up in this step; only the timer may take
        // effect.
        EXPECT_TRUE(report_progress("Building", 20));
        EXPECT_EQ(commands, 0);
        EXPECT_EQ(timers, 1);
        // The dialog's Cancel gets through.
        auto* cancel = dialog->findChild<QPushButton*>();
        ASSERT_NE(cancel, nullptr);
        post_click(*cancel);
        // The click is handled during this step, so already this report is false; the next shows
        // that the cancellation lasts.
        EXPECT_FALSE(report_progress("Building", 30));
        EXPECT_FALSE(report_progress("Building", 40));
    }
    EXPECT_EQ(notifier.GetProgressDialog(), nullptr);
    // Outside a progress step the window has its input again.
    post_click(*command);
    QCoreApplication::processEvents();
    // One, not two: the click held back during the step was dropped, not kept for later.
    EXPECT_EQ(commands, 1);
}

// The step's dialog is no child of the window it works for, yet stays above it; when the window
// manager makes that window active, by a click in it or on its title bar, the dialog gets the focus
// back.
TEST(QtNotifier, TheWindowMadeActiveDuringAStepGivesTheDialogTheFocusBack) {
    for (const bool click : {true, false}) {
        SCOPED_TRACE(click ? "a click in the window" : "the window made active");
        QtNotifier notifier;
        ScopedNotifier scoped(notifier);
        QWidget window;
        window.resize(300, 200);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        // Declared after the notifier and the window, so the level ends first, while both still
        // exist.
        const ScopedProgress work;
        ASSERT_TRUE(report_progress("Building", 10));
        QProgressDialog* dialog = notifier.GetProgressDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->parentWidget(), nullptr);
        ASSERT_NE(dialog->windowHandle(), nullptr);
        // A transient parent only orders the windows; unlike a QObject parent it does not delete
        // the dialog with it.
        EXPECT_EQ(dialog->windowHandle()->transientParent(), window.windowHandle());
        dialog->show();
        dialog->activateWindow();
        // Activation takes the window system an unknown time, and each report handles waiting
        // events, so a bounded number of steps is tried.
        for (int step = 0; step < 20 && QApplication::activeWindow() != dialog; ++step)
            EXPECT_TRUE(report_progress("Building", 10));
        ASSERT_EQ(QApplication::activeWindow(), dialog);
        bool acted = false;
        QTimer::singleShot(0, [&] {
            window.activateWindow();
            if (click)
                QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(50, 50));
            acted = true;
        });
        // The window has the focus a moment, then the dialog again.
        bool windowActive = false;
        // Ends as soon as the focus has gone to the window and back; otherwise it gives up after
        // 40 rounds with pauses of 5 ms.
        for (int step = 0; step < 40 && !(windowActive && QApplication::activeWindow() == dialog); ++step) {
            EXPECT_TRUE(report_progress("Building", 20 + step));
            // Kept once seen, because the window may lose the focus again before the next round
            // looks.
            windowActive = windowActive || QApplication::activeWindow() == &window;
            QTest::qSleep(5);
        }
        EXPECT_TRUE(acted);
        EXPECT_TRUE(windowActive);
        EXPECT_EQ(QApplication::activeWindow(), dialog);
    }
}

// A window that counts the closes that reach it.
class CountingWindow : public QWidget {
public:
    int closes = 0;

protected:
    void closeEvent(QCloseEvent* p_event) override {
        ++closes;
        // The base class accepts the close, so the window does go when the event reaches it.
        QWidget::closeEvent(p_event);
    }
};

TEST(QtNotifier, AWindowTheUserClosesDuringProgressClosesOnceTheProgressEnds) {
    QtNotifier notifier;
    ScopedNotifier scoped(notifier);
    CountingWindow window;
    QWidget other;
    window.show();
    other.show();
    {
        const ScopedProgress work;
        ASSERT_TRUE(report_progress("Building", 10));
        notifier.GetProgressDialog()->show();
        // The dialog holds no window: a close the window system brings another one is not dropped
        // on its way.
        EXPECT_EQ(QGuiApplication::modalWindow(), nullptr);
        // The user asks twice; the program closes a window of its own.
        QTimer::singleShot(0, [&] {
            // False because the close is put off. The program's own close of the other window
            // takes effect at once.
            EXPECT_FALSE(test::ask_close(window));
            EXPECT_FALSE(test::ask_close(window));
            other.close();
        });
        EXPECT_TRUE(report_progress("Building", 20)) << "the work goes on";
        EXPECT_FALSE(other.isVisible());
        EXPECT_TRUE(window.isVisible());
        EXPECT_TRUE(report_progress("Building", 30));
        EXPECT_TRUE(window.isVisible());
        // The event was held before the window saw it, not refused by the window.
        EXPECT_EQ(window.closes, 0);
    }
    // Progress that follows before the event loop runs again keeps it until its own end.
    {
        const ScopedProgress next;
        EXPECT_TRUE(report_progress("Drawing", 50));
        EXPECT_TRUE(window.isVisible());
    }
    EXPECT_TRUE(window.isVisible()) << "closed from the event loop";
    // The close put off is carried out by the event loop, once though it was asked twice.
    QCoreApplication::processEvents();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.closes, 1);
    // Nothing is left to close later.
    window.show();
    // A second close still waiting would hide the window again here.
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.isVisible());
}

} // namespace
} // namespace tv
