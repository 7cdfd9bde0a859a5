#include "foundation/ui/network_exchange.h"

#include "platform/http_client.h"
#include "support/local_http_server.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>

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
    QProgressDialog* shown = nullptr;
    QTimer::singleShot(400, [&] {
        shown = exchange.GetDialog();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->labelText().toStdString(), "Waiting for the server...");
        EXPECT_EQ(shown->windowModality(), Qt::WindowModal);
        QPushButton* cancel = shown->findChild<QPushButton*>();
        ASSERT_NE(cancel, nullptr);
        cancel->click();
    });
    const auto started = std::chrono::steady_clock::now();
    EXPECT_THROW(
        exchange.Run([&](const ExchangeContext& p_context) { return silent_request(silent, p_context); }),
        EExchangeCancelled);
    // Ended by the cancel, long before the request's time-out.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
    EXPECT_NE(shown, nullptr);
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

} // namespace
} // namespace tv
