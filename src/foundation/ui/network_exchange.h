// Network exchanges started from a window. The work runs on a worker thread while the window keeps
// painting and answering; its end comes back to the user-interface thread through a queued call. A
// progress dialog with a Cancel button shows when the work takes more than a moment (or the caller
// shows progress of its own and offers the cancel itself). The work sees the cancel through its
// context, whose check the HTTP client asks about ten times a second, so a cancel ends it promptly.
// No worker outlives its exchange: ending a NetworkExchange cancels the work and waits for it.
#pragma once

#include "platform/exceptions.h"
#include "platform/notifier.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

class QProgressDialog;
class QWidget;

namespace tv {

// The exchange ended because it was cancelled (the Cancel button, the window closed, the program
// ending): the caller does nothing more and tells nothing.
class EExchangeCancelled : public Exception {
public:
    EExchangeCancelled() : Exception("The exchange with the server was cancelled.") {}
};

// The work's progress as the window sees it.
struct ExchangeProgress {
    std::uint64_t done = 0;
    // 0 while the total is unknown.
    std::uint64_t total = 0;
    // The dialog's line; empty leaves it as it is.
    std::string text;
};

// What the work is given on its worker thread.
class ExchangeContext {
public:
    struct State;
    explicit ExchangeContext(std::shared_ptr<State> p_state) : f_state(std::move(p_state)) {}

    bool Cancelled() const;
    // The check to hand to a request (HttpOptions::cancelled).
    CancelCheck GetCancelCheck() const;
    // Progress for the window; a text replaces the dialog's line.
    void Report(std::uint64_t p_done, std::uint64_t p_total, const std::string& p_text = {}) const;
    // A request's byte counts as the progress (HttpOptions::on_progress, on_send_progress).
    std::function<void(std::uint64_t, std::uint64_t)> ByteProgress() const;

private:
    std::shared_ptr<State> f_state;
};

class NetworkExchange {
public:
    // p_owner: the window the exchange belongs to (its nearest shown window carries the dialog).
    explicit NetworkExchange(QWidget* p_owner);
    // Cancels work still running and waits for its thread.
    ~NetworkExchange();
    NetworkExchange(const NetworkExchange&) = delete;
    NetworkExchange& operator=(const NetworkExchange&) = delete;

    // The dialog's caption and line.
    void SetTexts(const std::string& p_caption, const std::string& p_text);
    // Without the dialog, the caller shows the progress (f_onProgress) and calls Cancel itself,
    // from its progress window, which alone keeps the user's input while Run waits.
    void SetDialogShown(bool p_shown);
    void SetProgressWindow(QWidget* p_window);
    // How long the work runs before the dialog shows, in milliseconds.
    void SetDialogDelay(int p_milliseconds);
    // Told the latest progress on the user-interface thread, a few times a second while it changes.
    std::function<void(const ExchangeProgress&)> f_onProgress;
    // The updates of the shown dialog: its value and its line.
    enum class DialogStep { Value, Label };
    // For tests: runs inside each update of the shown dialog, once the dialog has taken it, where
    // a modal dialog would run the pending events; it may end the exchange there.
    std::function<void(DialogStep)> f_onDialogStep;

    // Runs the work and waits for its end with the events processed, the user's input going to the
    // dialog alone. Answers what the work answers; raises what it raised, or EExchangeCancelled
    // when it was cancelled (the program ending while it waits, the exchange going or beginning
    // other work meanwhile cancel it too). The owner must outlive the call: a window the user
    // closes meanwhile stays until the Run has returned, and closes then, from the event loop.
    template <typename Work> auto Run(Work&& p_work) -> std::invoke_result_t<Work&, const ExchangeContext&> {
        using Result = std::invoke_result_t<Work&, const ExchangeContext&>;
        if constexpr (std::is_void_v<Result>) {
            RunWork(std::function<void(const ExchangeContext&)>(p_work));
        } else {
            std::optional<Result> result;
            RunWork([&](const ExchangeContext& p_context) { result.emplace(p_work(p_context)); });
            return std::move(*result);
        }
    }

    // Starts the work and returns at once, the user's input let through. p_done runs on the
    // user-interface thread when the work has ended, with what it raised, EExchangeCancelled after
    // a cancel, or null; it never runs once the NetworkExchange is gone. A running exchange is
    // cancelled and waited for first.
    void Start(std::function<void(const ExchangeContext&)> p_work,
               std::function<void(std::exception_ptr)> p_done);

    // Asks the running work to stop; its end still comes (as EExchangeCancelled).
    void Cancel();
    bool IsRunning() const;
    // The dialog while it shows, else null.
    QProgressDialog* GetDialog() const;

    struct Impl;

private:
    void RunWork(const std::function<void(const ExchangeContext&)>& p_work);

    std::shared_ptr<Impl> f_impl;
};

} // namespace tv
