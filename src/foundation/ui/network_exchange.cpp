#include "foundation/ui/network_exchange.h"

#include "foundation/ui/input_gate.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QObject>
#include <QPointer>
#include <QProgressDialog>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <limits>
#include <mutex>
#include <thread>
#include <vector>

namespace tv {

struct ExchangeContext::State {
    std::atomic<bool> cancelled{false};
    std::mutex mutex;
    ExchangeProgress progress;
    bool changed = false;
    // What the work raised; read by the user-interface thread only once the worker has been joined.
    std::exception_ptr error;
};

bool ExchangeContext::Cancelled() const {
    return f_state->cancelled.load();
}

CancelCheck ExchangeContext::GetCancelCheck() const {
    return [state = f_state] { return state->cancelled.load(); };
}

void ExchangeContext::Report(std::uint64_t p_done, std::uint64_t p_total, const std::string& p_text) const {
    const std::lock_guard lock(f_state->mutex);
    f_state->progress.done = p_done;
    f_state->progress.total = p_total;
    if (!p_text.empty())
        f_state->progress.text = p_text;
    f_state->changed = true;
}

std::function<void(std::uint64_t, std::uint64_t)> ExchangeContext::ByteProgress() const {
    return
        [context = *this](std::uint64_t p_done, std::uint64_t p_total) { context.Report(p_done, p_total); };
}

namespace {

// How often the window looks at the work's progress.
constexpr int kExchangeTickMs = 100;
constexpr int kExchangeDialogSteps = 1000;

// The nearest shown window of the owner's chain: a dialog over a hidden window would float free.
QWidget* exchange_dialog_parent(QWidget* p_owner) {
    for (QWidget* widget = p_owner; widget != nullptr; widget = widget->parentWidget())
        if (widget->isVisible())
            return widget->window();
    return nullptr;
}

} // namespace

struct NetworkExchange::Impl : QObject, std::enable_shared_from_this<NetworkExchange::Impl> {
    QPointer<QWidget> owner;
    QPointer<QWidget> watched;
    QPointer<QWidget> progressWindow;
    std::string caption;
    std::string text;
    bool dialogShown = true;
    int dialogDelayMs = 500;
    std::function<void(const ExchangeProgress&)>* onProgress = nullptr;
    std::function<void(NetworkExchange::DialogStep)>* onDialogStep = nullptr;

    // The current run's: each run keeps its own, so that a run given up still tells its own end.
    std::shared_ptr<ExchangeContext::State> state;
    std::thread worker;
    // Which run the worker's end belongs to: an end that comes after its run was given up is
    // dropped.
    std::uint64_t generation = 0;
    bool running = false;
    bool modal = false;
    // Where Run waits for the current run's end.
    QEventLoop* loop = nullptr;
    std::function<void(std::exception_ptr)> done;
    // The dialog is a child of its window, which may take it along when it goes.
    QPointer<QProgressDialog> dialog;
    // An update of the dialog may run what ends the exchange (a modal dialog would run the events
    // there): a dialog let go of meanwhile waits here, hidden, until the outermost update has
    // returned.
    int dialogSteps = 0;
    std::vector<QPointer<QProgressDialog>> retiredDialogs;
    QTimer tickTimer;
    int waitedMs = 0;

    Impl() {
        tickTimer.setInterval(kExchangeTickMs);
        QObject::connect(&tickTimer, &QTimer::timeout, this, [this] { Tick(); });
    }

    ~Impl() override { Stop(); }

    bool eventFilter(QObject* p_watched, QEvent* p_event) override {
        if (running && modal && p_event->type() == QEvent::WindowActivate && Blocked(p_watched, *p_event))
            keep_display_in_front(Display(), p_watched, *p_event);
        if (running && modal && WaitsFor(p_watched, *p_event))
            return true;
        // The window closing ends what it started.
        if (p_event->type() == QEvent::Close && running && p_watched == watched.data())
            Cancel();
        return QObject::eventFilter(p_watched, p_event);
    }

    // While the command waits, the user's input goes to its dialog alone (also before the dialog
    // shows): no second command starts, no window closes under the wait. A window the user closes
    // meanwhile stays until the Run has returned (RunWork's UsersCloseHold); the program's own
    // closes go on. Whether the event is held back here.
    bool WaitsFor(QObject* p_watched, QEvent& p_event) const {
        const bool close = p_event.type() == QEvent::Close;
        if ((!close && !is_user_input(p_event)) || !Blocked(p_watched, p_event))
            return false;
        if (close)
            return UsersCloseHold::Hold(p_watched, p_event);
        keep_display_in_front(Display(), p_watched, p_event);
        // A key held back here is taken from the shortcuts as well, so that no action runs on it.
        if (p_event.type() == QEvent::ShortcutOverride)
            p_event.accept();
        else
            p_event.ignore();
        return true;
    }

    // What shows the wait: the dialog, or the caller's own progress window.
    QWidget* Display() const { return dialog != nullptr ? dialog.data() : progressWindow.data(); }

    // Input reaches the widgets through their windows: the widgets outside the progress display
    // are blocked. A shortcut goes to its action or shortcut object instead, which counts as the
    // widget it belongs to; an action of no widget belongs to no display and is blocked.
    bool Blocked(const QObject* p_object, const QEvent& p_event) const {
        const QWidget* widget = qobject_cast<const QWidget*>(p_object);
        if (widget == nullptr) {
            if (p_object == nullptr || p_event.type() != QEvent::Shortcut)
                return false;
            for (const QObject* parent = p_object->parent(); parent != nullptr && widget == nullptr;
                 parent = parent->parent())
                widget = qobject_cast<const QWidget*>(parent);
            if (widget == nullptr)
                return true;
        }
        const auto inside = [widget](const QWidget* p_display) {
            return p_display != nullptr && (widget == p_display || p_display->isAncestorOf(widget));
        };
        return !inside(dialog.data()) && !inside(progressWindow.data());
    }

    void Begin(const std::function<void(const ExchangeContext&)>& p_work, bool p_modal) {
        Stop();
        state = std::make_shared<ExchangeContext::State>();
        state->progress.text = text;
        running = true;
        modal = p_modal;
        waitedMs = 0;
        const std::uint64_t run = ++generation;
        QWidget* ownerWidget = owner.data();
        QWidget* window = ownerWidget != nullptr ? ownerWidget->window() : nullptr;
        if (watched.data() != window) {
            if (QWidget* previous = watched.data())
                previous->removeEventFilter(this);
            watched = window;
            if (window != nullptr)
                window->installEventFilter(this);
        }
        if (modal)
            QCoreApplication::instance()->installEventFilter(this);
        worker = std::thread([this, run, p_work, runState = state, context = ExchangeContext(state)] {
            try {
                p_work(context);
            } catch (...) {
                runState->error = std::current_exception();
            }
            QMetaObject::invokeMethod(
                this, [this, run] { Finished(run); }, Qt::QueuedConnection);
        });
        tickTimer.start();
    }

    void Cancel() {
        if (!running || !state)
            return;
        state->cancelled = true;
        if (dialog)
            dialog->setLabelText(QStringLiteral("Cancelling..."));
    }

    // The worker ended (a queued call from it).
    void Finished(std::uint64_t p_run) {
        if (p_run != generation || !running)
            return;
        // The callback may drop the exchange that owns this.
        const std::shared_ptr<Impl> keep = shared_from_this();
        End();
        // The last progress may run events, in which the exchange began other work: this run was
        // given up then, and what is here now is the other work's.
        if (p_run != generation)
            return;
        if (loop != nullptr) {
            loop->quit();
            return;
        }
        if (done) {
            std::function<void(std::exception_ptr)> callback = std::move(done);
            done = nullptr;
            callback(Outcome(*state));
        }
    }

    // What a run gives its caller once its worker has been joined: the cancel, the work's error or
    // nothing.
    static std::exception_ptr Outcome(const ExchangeContext::State& p_run) {
        if (p_run.cancelled)
            return std::make_exception_ptr(EExchangeCancelled());
        return p_run.error;
    }

    void End() {
        if (worker.joinable())
            worker.join();
        running = false;
        ReleaseInput();
        tickTimer.stop();
        const std::uint64_t run = generation;
        Tick();
        // Other work begun in the events of the last progress keeps its dialog.
        if (run == generation)
            HideDialog();
    }

    // Cancels a running worker and waits for it. A callback is not told; a Run that waits for the
    // run returns, as cancelled, once the events it runs in have returned: the run's queued end
    // will be dropped.
    void Stop() {
        // A run whose end was delivered keeps its outcome; one whose worker returned but whose end
        // is still queued is stopped as cancelled, as a Run waiting for it is told.
        if (running && state)
            state->cancelled = true;
        if (worker.joinable())
            worker.join();
        running = false;
        ReleaseInput();
        done = nullptr;
        tickTimer.stop();
        if (loop != nullptr) {
            loop->quit();
            loop = nullptr;
        }
        HideDialog();
    }

    void ReleaseInput() {
        if (QCoreApplication* application = QCoreApplication::instance())
            application->removeEventFilter(this);
    }

    void HideDialog() {
        QProgressDialog* shown = dialog.data();
        dialog = nullptr;
        if (shown == nullptr)
            return;
        shown->hide();
        if (dialogSteps > 0)
            retiredDialogs.emplace_back(shown);
        else
            delete shown;
    }

    // One update of the shown dialog; none when it is gone. The exchange (and whoever owns it) may
    // end during the update: the dialog and this stay alive until it has returned.
    void UpdateDialog(NetworkExchange::DialogStep p_step,
                      const std::function<void(QProgressDialog&)>& p_update) {
        QProgressDialog* shown = dialog.data();
        if (shown == nullptr)
            return;
        const std::shared_ptr<Impl> keep = weak_from_this().lock();
        ++dialogSteps;
        p_update(*shown);
        if (onDialogStep != nullptr && *onDialogStep) {
            // Copied: the call may drop the exchange that holds it.
            const std::function<void(NetworkExchange::DialogStep)> hook = *onDialogStep;
            hook(p_step);
        }
        if (--dialogSteps == 0) {
            for (const QPointer<QProgressDialog>& retired : retiredDialogs)
                delete retired.data();
            retiredDialogs.clear();
        }
    }

    void ShowDialog() {
        QWidget* parent = exchange_dialog_parent(owner.data());
        auto* shown =
            new QProgressDialog(QString::fromStdString(text), QStringLiteral("Cancel"), 0, 0, parent);
        shown->setObjectName("NetworkExchangeProgress");
        shown->setWindowTitle(QString::fromStdString(caption));
        shown->setAutoReset(false);
        shown->setAutoClose(false);
        shown->setMinimumDuration(0);
        // A Run's gate keeps the user's input from the other windows. A modal dialog would also
        // have the platform drop, unseen, a close asked of the windows it blocks (its parent's
        // window among them).
        shown->setWindowModality(Qt::NonModal);
        QObject::connect(shown, &QProgressDialog::canceled, this, [this] { Cancel(); });
        // Escape taken by the dialog itself (before it is the active window) rejects it: a dialog
        // gone from the screen cancels as its button does.
        QObject::connect(shown, &QDialog::rejected, this, [this] { Cancel(); });
        // A window takes its dialogs along when it goes, also while an update of the dialog runs:
        // the dialog is then taken out of it and goes once the update has returned. (A window
        // tells of its end before its children go.)
        if (parent != nullptr)
            QObject::connect(parent, &QObject::destroyed, shown,
                             [this, guarded = QPointer<QProgressDialog>(shown)] {
                                 if (dialogSteps == 0 || guarded.isNull())
                                     return;
                                 if (dialog == guarded)
                                     HideDialog();
                                 guarded->setParent(nullptr);
                             });
        dialog = shown;
        shown->show();
    }

    void Tick() {
        if (!state)
            return;
        // The dialog's updates may end the exchange and let go of this.
        const std::shared_ptr<Impl> keep = weak_from_this().lock();
        if (running) {
            waitedMs += kExchangeTickMs;
            if (dialogShown && !dialog && waitedMs >= dialogDelayMs && !state->cancelled)
                ShowDialog();
        }
        ExchangeProgress progress;
        {
            const std::lock_guard lock(state->mutex);
            if (!state->changed)
                return;
            state->changed = false;
            progress = state->progress;
        }
        // The updates' events may begin other work, which this progress is not about.
        const std::uint64_t run = generation;
        if (!state->cancelled) {
            UpdateDialog(NetworkExchange::DialogStep::Value, [&progress](QProgressDialog& p_dialog) {
                if (progress.total > 0) {
                    p_dialog.setRange(0, kExchangeDialogSteps);
                    const std::uint64_t part = std::min(progress.done, progress.total);
                    p_dialog.setValue(static_cast<int>(part * kExchangeDialogSteps / progress.total));
                } else {
                    p_dialog.setRange(0, 0);
                }
            });
            if (!progress.text.empty() && run == generation)
                UpdateDialog(NetworkExchange::DialogStep::Label, [&progress](QProgressDialog& p_dialog) {
                    p_dialog.setLabelText(QString::fromStdString(progress.text));
                });
        }
        if (run == generation && onProgress != nullptr && *onProgress)
            (*onProgress)(progress);
    }
};

NetworkExchange::NetworkExchange(QWidget* p_owner) : f_impl(std::make_shared<Impl>()) {
    f_impl->owner = p_owner;
    f_impl->onProgress = &f_onProgress;
    f_impl->onDialogStep = &f_onDialogStep;
}

NetworkExchange::~NetworkExchange() {
    f_impl->Stop();
    f_impl->onProgress = nullptr;
    f_impl->onDialogStep = nullptr;
    if (QWidget* watched = f_impl->watched.data())
        watched->removeEventFilter(f_impl.get());
}

void NetworkExchange::SetTexts(const std::string& p_caption, const std::string& p_text) {
    f_impl->caption = p_caption;
    f_impl->text = p_text;
}

void NetworkExchange::SetDialogShown(bool p_shown) {
    f_impl->dialogShown = p_shown;
}

void NetworkExchange::SetProgressWindow(QWidget* p_window) {
    f_impl->progressWindow = p_window;
}

void NetworkExchange::SetDialogDelay(int p_milliseconds) {
    f_impl->dialogDelayMs = p_milliseconds;
}

void NetworkExchange::RunWork(const std::function<void(const ExchangeContext&)>& p_work) {
    // Until the Run has returned: the windows the user closes meanwhile stay for its caller.
    const UsersCloseHold closeHold;
    // Held for the whole wait: the exchange's owner may drop it while events run.
    const std::shared_ptr<Impl> impl = f_impl;
    impl->Begin(p_work, true);
    // The events of the wait may stop this run and begin another one on the same exchange.
    const std::uint64_t run = impl->generation;
    const std::shared_ptr<ExchangeContext::State> state = impl->state;
    QEventLoop loop;
    impl->loop = &loop;
    loop.exec();
    if (impl->loop == &loop)
        impl->loop = nullptr;
    // The loop also ends when the program quits: the work is cancelled then.
    if (impl->generation == run && impl->running) {
        impl->Cancel();
        impl->End();
    }
    if (const std::exception_ptr outcome = Impl::Outcome(*state))
        std::rethrow_exception(outcome);
}

void NetworkExchange::Start(std::function<void(const ExchangeContext&)> p_work,
                            std::function<void(std::exception_ptr)> p_done) {
    f_impl->Begin(p_work, false);
    f_impl->done = std::move(p_done);
}

void NetworkExchange::Cancel() {
    f_impl->Cancel();
}

bool NetworkExchange::IsRunning() const {
    return f_impl->running;
}

QProgressDialog* NetworkExchange::GetDialog() const {
    return f_impl->dialog.data();
}

} // namespace tv
