#include "foundation/ui/network_exchange.h"

#include "foundation/ui/dialogs.h"
#include "foundation/ui/input_gate.h"
#include "platform/http_client.h"
#include "platform/notifier.h"
#include "support/local_http_server.h"
#include "support/ui/window_system.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>

namespace tv {
namespace {

using test::LocalHttpServer;
using test::RecordedRequest;
using test::ScriptedAnswer;

// A request to a server that never answers: only a cancel ends it.
std::string silent_request(const LocalHttpServer& p_server, const ExchangeContext& p_context) {
    HttpOptions options;
    options.timeout_ms = 120000;
    options.cancelled = p_context.GetCancelCheck();
    return http_get(p_server.Url(), options).body;
}

// Runs the action once on the exchange's dialog as soon as it shows, however long that takes on a
// slow machine.
class WhenTheDialogShows {
public:
    WhenTheDialogShows(const NetworkExchange& p_exchange, std::function<void(QProgressDialog&)> p_action) {
        QObject::connect(&f_poll, &QTimer::timeout, [this, &p_exchange, action = std::move(p_action)] {
            QProgressDialog* dialog = p_exchange.GetDialog();
            if (dialog == nullptr || !dialog->isVisible())
                return;
            f_poll.stop();
            action(*dialog);
        });
        f_poll.start(10);
    }

private:
    QTimer f_poll;
};

class NetworkExchangeTest : public ::testing::Test {
protected:
    NetworkExchangeTest() {
        silent.SetScript([](const RecordedRequest&) { return ScriptedAnswer{200, "late", 600000}; });
        window.resize(200, 100);
        window.show();
    }

    // Processes events until the condition holds or a few seconds passed.
    static bool wait_for(const std::function<bool()>& p_condition) {
        QElapsedTimer waited;
        waited.start();
        while (!p_condition() && waited.elapsed() < 10000)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        return p_condition();
    }

    LocalHttpServer silent;
    QWidget window;
};

TEST_F(NetworkExchangeTest, RunAnswersWhatTheWorkAnswersAndRaisesWhatItRaises) {
    NetworkExchange exchange(&window);
    std::thread::id worker;
    EXPECT_EQ(exchange.Run([&](const ExchangeContext&) {
        worker = std::this_thread::get_id();
        return 42;
    }),
              42);
    EXPECT_NE(worker, std::this_thread::get_id());
    EXPECT_THROW(exchange.Run([](const ExchangeContext&) { throw std::runtime_error("refused"); }),
                 std::runtime_error);
    EXPECT_FALSE(exchange.IsRunning());
}

TEST_F(NetworkExchangeTest, TheDialogsCancelEndsAWaitThatGetsNoAnswer) {
    NetworkExchange exchange(&window);
    exchange.SetTexts("Caption", "Waiting for the server...");
    exchange.SetDialogDelay(200);
    // The window's own controls take no input while its command waits, even before the dialog shows.
    auto* other = new QPushButton("Other command", &window);
    other->show();
    int others = 0;
    QObject::connect(other, &QPushButton::clicked, [&others] { ++others; });
    QTimer::singleShot(50, [other] { QTest::mouseClick(other, Qt::LeftButton); });
    bool shown = false;
    const WhenTheDialogShows cancel(exchange, [&](QProgressDialog& p_dialog) {
        shown = true;
        EXPECT_EQ(p_dialog.labelText().toStdString(), "Waiting for the server...");
        EXPECT_EQ(p_dialog.windowModality(), Qt::NonModal);
        QPushButton* button = p_dialog.findChild<QPushButton*>();
        EXPECT_NE(button, nullptr);
        if (button != nullptr)
            button->click();
        else
            exchange.Cancel();
    });
    // Ended by the cancel: the request's time-out would be an error of the exchange.
    EXPECT_THROW(
        exchange.Run([&](const ExchangeContext& p_context) { return silent_request(silent, p_context); }),
        EExchangeCancelled);
    EXPECT_TRUE(shown);
    EXPECT_EQ(exchange.GetDialog(), nullptr);
    EXPECT_FALSE(exchange.IsRunning());
    EXPECT_EQ(others, 0);
    QTest::mouseClick(other, Qt::LeftButton);
    EXPECT_EQ(others, 1);
}

TEST_F(NetworkExchangeTest, StartedWorkEndsOnTheWindowsThreadOrIsCancelledWithIt) {
    {
        NetworkExchange exchange(&window);
        exchange.SetDialogShown(false);
        std::vector<ExchangeProgress> seen;
        exchange.f_onProgress = [&](const ExchangeProgress& p_progress) { seen.push_back(p_progress); };
        bool ended = false;
        std::exception_ptr outcome;
        exchange.Start([](const ExchangeContext& p_context) { p_context.Report(3, 4, "three of four"); },
                       [&](std::exception_ptr p_outcome) {
                           ended = true;
                           outcome = p_outcome;
                       });
        EXPECT_TRUE(exchange.IsRunning());
        ASSERT_TRUE(wait_for([&] { return ended; }));
        EXPECT_FALSE(outcome);
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.back().done, 3u);
        EXPECT_EQ(seen.back().total, 4u);
        EXPECT_EQ(seen.back().text, "three of four");
    }
    {
        // Closing the window cancels what it started; the end still comes, as a cancel.
        NetworkExchange exchange(&window);
        std::exception_ptr outcome;
        exchange.Start([&](const ExchangeContext& p_context) { silent_request(silent, p_context); },
                       [&](std::exception_ptr p_outcome) { outcome = p_outcome; });
        window.close();
        ASSERT_TRUE(wait_for([&] { return !exchange.IsRunning(); }));
        ASSERT_TRUE(outcome);
        EXPECT_THROW(std::rethrow_exception(outcome), EExchangeCancelled);
    }
    {
        // An exchange that goes away first waits for its worker and tells nobody.
        bool told = false;
        auto exchange = std::make_unique<NetworkExchange>(&window);
        exchange->Start([&](const ExchangeContext& p_context) { silent_request(silent, p_context); },
                        [&](std::exception_ptr) { told = true; });
        QApplication::processEvents();
        exchange.reset();
        QApplication::processEvents();
        EXPECT_FALSE(told);
    }
}

// How the exchange is stopped while a Run waits for its work.
enum class RunStop { ExchangeGoes, ExchangeGoesInADialogUpdate, OtherWorkStarts };

// An exchange that goes, or begins other work, stops the work a Run waits for: the Run returns, as
// cancelled, and the other work ends and is told as any.
TEST_F(NetworkExchangeTest, ARunWhoseExchangeStopsReturnsAsCancelled) {
    const std::pair<const char*, RunStop> cases[] = {
        {"the exchange goes", RunStop::ExchangeGoes},
        {"the exchange goes inside an update of its dialog", RunStop::ExchangeGoesInADialogUpdate},
        {"the exchange starts other work", RunStop::OtherWorkStarts},
    };
    for (const auto& [name, how] : cases) {
        SCOPED_TRACE(name);
        auto exchange = std::make_unique<NetworkExchange>(&window);
        exchange->SetDialogDelay(0);
        bool otherTold = false;
        std::exception_ptr otherOutcome;
        const auto stop = [&, how = how] {
            if (how == RunStop::OtherWorkStarts)
                exchange->Start([](const ExchangeContext&) {},
                                [&](std::exception_ptr p_outcome) {
                                    otherTold = true;
                                    otherOutcome = p_outcome;
                                });
            else
                exchange.reset();
        };
        if (how == RunStop::ExchangeGoesInADialogUpdate)
            exchange->f_onDialogStep = [&stop](NetworkExchange::DialogStep) { stop(); };
        else
            QTimer::singleShot(0, stop);
        NetworkExchange& waited = *exchange;
        EXPECT_THROW(waited.Run([&](const ExchangeContext& p_context) {
            // Progress, so that the dialog updates.
            p_context.Report(0, 0, "Asking...");
            silent_request(silent, p_context);
        }),
                     EExchangeCancelled);
        if (how == RunStop::OtherWorkStarts) {
            ASSERT_TRUE(wait_for([&] { return otherTold; }));
            EXPECT_FALSE(otherOutcome);
            EXPECT_FALSE(exchange->IsRunning());
        } else {
            EXPECT_EQ(exchange, nullptr);
        }
    }
}

// Sets its flag when the thread that made it ends, after its work has told its end.
struct ThreadGone {
    std::atomic<bool>* flag = nullptr;
    ~ThreadGone() {
        if (flag != nullptr)
            *flag = true;
    }
};

// Work begun inside the last progress update of work that has ended (where a modal dialog runs the
// events) is the exchange's own: the run that ended answers what its work answered, and the other
// work is told its end once, when it comes.
TEST_F(NetworkExchangeTest, WorkBegunInTheLastUpdateOfEndedWorkIsToldItsOwnEnd) {
    NetworkExchange exchange(&window);
    exchange.SetDialogDelay(0);
    std::atomic<bool> released{false};
    std::atomic<bool> workerGone{false};
    std::atomic<bool> otherReleased{false};
    bool otherBegun = false;
    int otherTold = 0;
    std::exception_ptr otherOutcome;
    exchange.f_onDialogStep = [&](NetworkExchange::DialogStep p_step) {
        if (p_step != NetworkExchange::DialogStep::Value)
            return;
        if (exchange.IsRunning()) {
            if (released)
                return;
            // The events wait until the work has told its end: its last progress comes with it.
            released = true;
            while (!workerGone)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return;
        }
        if (std::exchange(otherBegun, true))
            return;
        exchange.Start(
            [&otherReleased](const ExchangeContext& p_context) {
                while (!otherReleased && !p_context.Cancelled())
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
            },
            [&](std::exception_ptr p_outcome) {
                ++otherTold;
                otherOutcome = p_outcome;
            });
    };
    EXPECT_EQ(exchange.Run([&](const ExchangeContext& p_context) {
        thread_local ThreadGone gone;
        gone.flag = &workerGone;
        p_context.Report(1, 2, "one");
        while (!released)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        p_context.Report(2, 2, "two");
        return 42;
    }),
              42);
    ASSERT_TRUE(otherBegun);
    EXPECT_TRUE(exchange.IsRunning());
    EXPECT_EQ(otherTold, 0);
    otherReleased = true;
    ASSERT_TRUE(wait_for([&] { return otherTold > 0; }));
    EXPECT_FALSE(otherOutcome);
    QApplication::processEvents();
    EXPECT_EQ(otherTold, 1);
}

// How the exchange is brought to its end inside an update of its dialog.
enum class ExchangeEnding { WorkEnds, CancelClicked, OwnerCloses };

struct DialogStepEndingCase {
    const char* name;
    bool started; // Start with a callback, else Run
    NetworkExchange::DialogStep step;
    ExchangeEnding ending;
};

// A modal dialog's update runs the pending events, where the work's end, the Cancel button or the
// owner window's closing may come: the exchange ends there and the update goes on with a dialog
// that must still be there. The dialog goes once the update has returned, and the result comes
// once.
TEST_F(NetworkExchangeTest, AnExchangeThatEndsInsideADialogUpdateKeepsTheDialogUntilTheUpdateReturns) {
    using Step = NetworkExchange::DialogStep;
    const DialogStepEndingCase cases[] = {
        {"run, work ends in the value", false, Step::Value, ExchangeEnding::WorkEnds},
        {"run, work ends in the line", false, Step::Label, ExchangeEnding::WorkEnds},
        {"run, cancel in the value", false, Step::Value, ExchangeEnding::CancelClicked},
        {"run, owner closes in the line", false, Step::Label, ExchangeEnding::OwnerCloses},
        {"start, work ends in the value", true, Step::Value, ExchangeEnding::WorkEnds},
        {"start, cancel in the line", true, Step::Label, ExchangeEnding::CancelClicked},
        {"start, owner closes in the value", true, Step::Value, ExchangeEnding::OwnerCloses},
    };
    for (const DialogStepEndingCase& item : cases) {
        SCOPED_TRACE(item.name);
        // The owner goes with its closing, and its dialog with it.
        QPointer<QWidget> owner = new QWidget;
        owner->setAttribute(Qt::WA_DeleteOnClose);
        owner->resize(200, 100);
        owner->show();
        auto exchange = std::make_unique<NetworkExchange>(owner.data());
        exchange->SetDialogDelay(0);
        std::atomic<bool> released{false};
        const auto work = [&released](const ExchangeContext& p_context) {
            p_context.Report(1, 2, "one of two");
            while (!released && !p_context.Cancelled())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return 42;
        };
        int results = 0;
        std::exception_ptr outcome;
        QPointer<QProgressDialog> dialog;
        bool aliveAfterTheEnd = false;
        bool goneAfterTheEnd = false;
        exchange->f_onDialogStep = [&](Step p_step) {
            if (p_step != item.step || dialog != nullptr)
                return;
            dialog = exchange->GetDialog();
            switch (item.ending) {
            case ExchangeEnding::WorkEnds:
                released = true;
                break;
            case ExchangeEnding::CancelClicked:
                dialog->findChild<QPushButton*>()->click();
                break;
            case ExchangeEnding::OwnerCloses:
                owner->close();
                break;
            }
            // As the modal dialog's update does: the events run until the end has come.
            EXPECT_TRUE(wait_for([&] { return results > 0 || (exchange && !exchange->IsRunning()); }));
            aliveAfterTheEnd = !dialog.isNull();
            goneAfterTheEnd = exchange == nullptr || exchange->GetDialog() == nullptr;
        };
        if (item.started) {
            exchange->Start([work](const ExchangeContext& p_context) { work(p_context); },
                            [&](std::exception_ptr p_outcome) {
                                ++results;
                                outcome = p_outcome;
                                // Its owner may drop the exchange when it is told.
                                exchange.reset();
                            });
            ASSERT_TRUE(wait_for([&] { return results > 0; }));
        } else {
            try {
                EXPECT_EQ(exchange->Run(work), 42);
                ++results;
            } catch (const EExchangeCancelled&) {
                ++results;
                outcome = std::current_exception();
            }
        }
        EXPECT_TRUE(aliveAfterTheEnd);
        EXPECT_TRUE(goneAfterTheEnd);
        EXPECT_TRUE(dialog.isNull());
        EXPECT_EQ(results, 1);
        EXPECT_EQ(outcome != nullptr, item.ending != ExchangeEnding::WorkEnds);
        if (outcome) {
            EXPECT_THROW(std::rethrow_exception(outcome), EExchangeCancelled);
        }
        // Nothing more comes.
        QApplication::processEvents();
        EXPECT_EQ(results, 1);
        exchange.reset();
        delete owner.data();
    }
}

// What a Run answers, or -1 when it was cancelled.
int answer_or_cancelled(NetworkExchange& p_exchange,
                        const std::function<int(const ExchangeContext&)>& p_work) {
    try {
        return p_exchange.Run(p_work);
    } catch (const EExchangeCancelled&) {
        return -1;
    }
}

// Work that ends when it is released, answering 42.
std::function<int(const ExchangeContext&)> released_work(const std::atomic<bool>& p_released) {
    return [&p_released](const ExchangeContext& p_context) {
        while (!p_released && !p_context.Cancelled())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return 42;
    };
}

// The window under a Run's wait stays while the Run waits, whoever asks: the user's close is kept
// and carried out once the Run has returned to the event loop; the program's own close of another
// window goes through at once.
TEST_F(NetworkExchangeTest, AWindowTheUserClosesDuringARunClosesOnceTheRunHasReturned) {
    QWidget owner;
    owner.resize(200, 100);
    owner.show();
    test::CloseCounter closes(owner);
    QWidget other;
    other.show();
    NetworkExchange exchange(&owner);
    exchange.SetDialogDelay(300);
    std::atomic<bool> released{false};
    bool heldBeforeTheDialog = false;
    bool heldWithTheDialog = false;
    // Before the dialog shows, then while it shows.
    QTimer::singleShot(0, [&] {
        EXPECT_FALSE(test::ask_close(owner));
        heldBeforeTheDialog = owner.isVisible() && closes.count == 0;
    });
    const WhenTheDialogShows onTheDialog(exchange, [&](QProgressDialog&) {
        // The dialog holds no window: a close the window system brings another one is not dropped
        // on its way.
        EXPECT_EQ(QGuiApplication::modalWindow(), nullptr);
        EXPECT_FALSE(test::ask_close(owner));
        other.close();
        EXPECT_FALSE(other.isVisible()) << "the program's own close goes through";
        heldWithTheDialog = owner.isVisible() && closes.count == 0;
        released = true;
    });
    EXPECT_EQ(answer_or_cancelled(exchange, released_work(released)), 42);
    EXPECT_TRUE(heldBeforeTheDialog);
    EXPECT_TRUE(heldWithTheDialog);
    EXPECT_TRUE(owner.isVisible()) << "closed from the event loop";
    QCoreApplication::processEvents();
    EXPECT_FALSE(owner.isVisible());
    EXPECT_EQ(closes.count, 1);
    // Nothing is left to close later.
    owner.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(owner.isVisible());
    // The dialog's own close is the user's cancel, as its button is.
    released = false;
    const WhenTheDialogShows closeTheDialog(exchange,
                                            [](QProgressDialog& p_dialog) { test::ask_close(p_dialog); });
    EXPECT_EQ(answer_or_cancelled(exchange, released_work(released)), -1);
    QCoreApplication::processEvents();
    EXPECT_TRUE(owner.isVisible());
}

// A modal form's own close asked during its command's Run, and during the events the command runs
// itself afterwards: the form closes once, from its own event loop, after the command has
// returned; a form that its command closes meanwhile takes the request along.
TEST_F(NetworkExchangeTest, AModalFormClosedDuringItsOwnRunClosesOnceAfterItsCommand) {
    for (const bool commandCloses : {false, true}) {
        SCOPED_TRACE(commandCloses ? "the command closes the form" : "the user's close");
        QDialog form(&window);
        form.resize(200, 100);
        test::CloseCounter closes(form);
        NetworkExchange exchange(&form);
        exchange.SetDialogShown(false);
        std::atomic<bool> released{false};
        bool openAfterTheRun = false;
        bool openAfterThePump = false;
        bool commandReturned = false;
        int closesAtTheReturn = -1;
        QTimer::singleShot(0, &form, [&] {
            QTimer::singleShot(0, [&] {
                EXPECT_FALSE(test::ask_close(form));
                released = true;
            });
            EXPECT_EQ(answer_or_cancelled(exchange, released_work(released)), 42);
            openAfterTheRun = form.isVisible() && closes.count == 0;
            QElapsedTimer pumping;
            pumping.start();
            while (pumping.elapsed() < 150)
                process_command_events(QEventLoop::AllEvents, 10);
            openAfterThePump = form.isVisible() && closes.count == 0;
            if (commandCloses)
                form.done(QDialog::Accepted);
            commandReturned = true;
            closesAtTheReturn = closes.count;
        });
        QTimer::singleShot(10000, &form, [&form] { form.done(5); });
        const int result = form.exec();
        EXPECT_TRUE(commandReturned);
        EXPECT_TRUE(openAfterTheRun);
        EXPECT_TRUE(openAfterThePump);
        EXPECT_EQ(closesAtTheReturn, 0);
        EXPECT_EQ(result, commandCloses ? QDialog::Accepted : QDialog::Rejected);
        EXPECT_EQ(closes.count, commandCloses ? 0 : 1);
    }
}

// How a progress step and a Run meet.
enum class StepAndRun { StepInsideTheRun, RunInsideTheStep, RunEndsInsideTheStep };

// A progress step and a Run, one inside the other (a redraw that rebuilds the scene while a Run
// waits; work with progress that asks a server): a window the user closes in the inner one stays
// until both are over, the Run's work is not cancelled for it, and it closes once, from the event
// loop.
TEST_F(NetworkExchangeTest, AWindowClosedWhileAProgressStepAndARunWaitClosesOnceBothAreOver) {
    QtNotifier notifier;
    ScopedNotifier useNotifier(notifier);
    const std::pair<const char*, StepAndRun> cases[] = {
        {"a step inside the Run", StepAndRun::StepInsideTheRun},
        {"a Run inside a step", StepAndRun::RunInsideTheStep},
        {"the Run's work ends inside a step", StepAndRun::RunEndsInsideTheStep},
    };
    for (const auto& [name, how] : cases) {
        SCOPED_TRACE(name);
        QWidget owner;
        owner.resize(200, 100);
        owner.show();
        test::CloseCounter closes(owner);
        NetworkExchange exchange(&owner);
        exchange.SetDialogShown(false);
        std::atomic<bool> released{false};
        bool openInside = false;
        int answer = 0;
        switch (how) {
        case StepAndRun::StepInsideTheRun:
            QTimer::singleShot(0, [&] {
                {
                    const ScopedProgress step;
                    QTimer::singleShot(0, [&] { test::ask_close(owner); });
                    report_progress("Building", 50);
                    report_progress("Building", 100);
                }
                // The step is over; the Run still waits.
                QTimer::singleShot(0, [&] {
                    openInside = owner.isVisible() && closes.count == 0;
                    released = true;
                });
            });
            answer = answer_or_cancelled(exchange, released_work(released));
            break;
        case StepAndRun::RunInsideTheStep: {
            const ScopedProgress step;
            report_progress("Building", 10);
            QTimer::singleShot(0, [&] {
                test::ask_close(owner);
                released = true;
            });
            answer = answer_or_cancelled(exchange, released_work(released));
            report_progress("Building", 100);
            openInside = owner.isVisible() && closes.count == 0;
            break;
        }
        case StepAndRun::RunEndsInsideTheStep:
            QTimer::singleShot(0, [&] {
                {
                    const ScopedProgress step;
                    released = true;
                    for (QDeadlineTimer deadline(10000); exchange.IsRunning() && !deadline.hasExpired();)
                        report_progress("Building", 50);
                    QTimer::singleShot(0, [&] { test::ask_close(owner); });
                    report_progress("Building", 100);
                }
                openInside = owner.isVisible() && closes.count == 0;
            });
            answer = answer_or_cancelled(exchange, released_work(released));
            break;
        }
        EXPECT_EQ(answer, 42);
        EXPECT_TRUE(openInside);
        EXPECT_TRUE(owner.isVisible());
        QCoreApplication::processEvents();
        EXPECT_FALSE(owner.isVisible());
        EXPECT_EQ(closes.count, 1);
    }
}

TEST_F(NetworkExchangeTest, AShortcutWaitsForTheExchangeWhileTheDialogsEscapeCancels) {
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    int opened = 0;
    auto* open = new QAction("Open", &window);
    open->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    window.addAction(open);
    QObject::connect(open, &QAction::triggered, [&opened] { ++opened; });

    NetworkExchange exchange(&window);
    exchange.SetDialogDelay(300);
    bool escaped = false;
    int openedWhileWaiting = -1;
    // Before the dialog shows, then on the dialog: Ctrl+O does not open; Escape cancels.
    QTimer::singleShot(50, [&] { QTest::keyClick(&window, Qt::Key_O, Qt::ControlModifier); });
    const WhenTheDialogShows onTheDialog(exchange, [&](QProgressDialog& p_dialog) {
        QTest::keyClick(&p_dialog, Qt::Key_O, Qt::ControlModifier);
        openedWhileWaiting = opened;
        QTest::keyClick(&p_dialog, Qt::Key_Escape);
        escaped = true;
    });
    // Work that only a cancel ends early.
    EXPECT_THROW(exchange.Run([](const ExchangeContext& p_context) {
        for (int waited = 0; waited < 10000 && !p_context.Cancelled(); ++waited)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }),
                 EExchangeCancelled);
    EXPECT_TRUE(escaped);
    EXPECT_EQ(openedWhileWaiting, 0);
    EXPECT_EQ(opened, 0);

    // Once the exchange has ended the shortcut runs its command.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(opened, 1);
}

} // namespace
} // namespace tv
