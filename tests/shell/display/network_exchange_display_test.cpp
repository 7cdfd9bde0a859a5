// A window on a real display keeps painting while a network exchange it started waits for a server
// that never answers, and the exchange's Cancel ends the wait; the window manager's close of the
// window during the wait is carried out once the wait is over.
#include "window_manager.h"

#include "foundation/ui/network_exchange.h"
#include "platform/http_client.h"
#include "support/local_http_server.h"
#include "support/ui/window_system.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QPainter>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace tv {
namespace {

// Counts its paints; each paint draws the count.
class CountingWindow : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override {
        ++paints;
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        painter.drawText(rect(), Qt::AlignCenter, QString("painted %1 times").arg(paints));
    }
};

TEST(NetworkExchangeDisplay, TheWindowRepaintsWhileTheExchangeWaits) {
    test::LocalHttpServer silent;
    silent.SetScript([](const test::RecordedRequest&) { return test::ScriptedAnswer{200, "late", 600000}; });
    CountingWindow window;
    window.resize(320, 200);
    window.show();
    QApplication::processEvents();

    NetworkExchange exchange(&window);
    exchange.SetTexts("Exchange", "Waiting for a server that never answers...");
    exchange.SetDialogDelay(100);
    int paintsWhileWaiting = -1;
    // The window is asked to repaint throughout the wait, as a resize or an expose would.
    QTimer repaint;
    QObject::connect(&repaint, &QTimer::timeout, &window, [&window] { window.update(); });
    repaint.start(30);
    QTimer::singleShot(800, [&] {
        paintsWhileWaiting = window.paints;
        if (const char* out = std::getenv("TV_TEST_OUTPUT"))
            window.screen()->grabWindow(0).save(
                QString::fromStdString(std::string(out) + "/exchange_waiting.png"));
        QProgressDialog* dialog = exchange.GetDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->isVisible());
        dialog->findChild<QPushButton*>()->click();
    });
    const int paintsBefore = window.paints;
    const auto started = std::chrono::steady_clock::now();
    EXPECT_THROW(exchange.Run([&](const ExchangeContext& p_context) {
        HttpOptions options;
        options.timeout_ms = 120000;
        options.cancelled = p_context.GetCancelCheck();
        return http_get(silent.Url(), options).body;
    }),
                 EExchangeCancelled);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
    // Painted again and again while the request was waiting.
    EXPECT_GE(paintsWhileWaiting - paintsBefore, 5);
    EXPECT_FALSE(exchange.IsRunning());
}

TEST(NetworkExchangeDisplay, AWindowClosedByTheWindowManagerDuringARunClosesOnceTheRunHasReturned) {
    QWidget window;
    window.resize(320, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    test::CloseCounter asked(*window.windowHandle());
    test::CloseCounter closes(window);
    NetworkExchange exchange(&window);
    exchange.SetDialogDelay(0);
    // Once the dialog shows, Alt+F4 on the window; the work goes on until the close has come in.
    std::atomic<bool> released{false};
    bool sent = false;
    bool openDuringTheWait = false;
    QDeadlineTimer deadline(20000);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QProgressDialog* dialog = exchange.GetDialog();
        if (!sent && dialog != nullptr && dialog->isVisible()) {
            test::window_manager_close(window);
            sent = true;
        } else if (sent && (asked.count > 0 || deadline.hasExpired())) {
            poll.stop();
            openDuringTheWait = window.isVisible() && closes.count == 0;
            released = true;
        }
    });
    poll.start(10);
    EXPECT_EQ(exchange.Run([&](const ExchangeContext& p_context) {
        while (!released && !p_context.Cancelled())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return 42;
    }),
              42);
    EXPECT_EQ(asked.count, 1) << "the close reached the window";
    EXPECT_TRUE(openDuringTheWait);
    QDeadlineTimer closing(10000);
    while (window.isVisible() && !closing.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(closes.count, 1);
}

} // namespace
} // namespace tv
