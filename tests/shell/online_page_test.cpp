#include "shell_fixtures.h"

#include "shell/installation.h"
#include "shell/online_page.h"
#include "support/local_http_server.h"

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tv::test {
namespace {

using testing::MatchesRegex;

// The online window of a main window, with the pages it opens recorded.
struct OnlineSetup {
    explicit OnlineSetup(TFormTarvanoProjectViewer& p_window) : online(p_window) {
        online.f_openUrl = [this](const std::string& p_url) {
            opened.push_back(p_url);
            return true;
        };
        p_window.SetOnlineWindow(&online);
        p_window.f_internetConnected = [] { return true; };
    }
    TFormTarvanoViewerOnline online;
    std::vector<std::string> opened;
};

// The site points at p_site for the test and back at the maker's afterwards.
struct OnlineSiteGuard {
    explicit OnlineSiteGuard(std::string p_site) { set_online_site(std::move(p_site)); }
    ~OnlineSiteGuard() { set_online_site(kMakerSite); }
    OnlineSiteGuard(const OnlineSiteGuard&) = delete;
    OnlineSiteGuard& operator=(const OnlineSiteGuard&) = delete;
};

// Lets the events run until the window has p_count pages back (false after 15 s).
bool pages_returned(const TFormTarvanoViewerOnline& p_online, int p_count) {
    QElapsedTimer clock;
    clock.start();
    while (p_online.GetPagesReturned() < p_count && clock.elapsed() < 15000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return p_online.GetPagesReturned() >= p_count;
}

TEST(OnlinePageText, TitleAndDisplayDate) {
    EXPECT_EQ(html_page_title("<html><HEAD><Title lang=\"en\">\n  Tarvano-Viewer&#32;Online &amp;\t20250101 "
                              "</TITLE></head><title>second</title>"),
              "Tarvano-Viewer Online & 20250101");
    EXPECT_EQ(html_page_title("<p>no title</p>"), "");
    EXPECT_EQ(html_page_title("<title>&#x41;&lt;&unknown;&#xD800;</title>"), "A<&unknown;\xEF\xBF\xBD");
    EXPECT_EQ(display_date_from_digits("20250101"), "01 / January / 2025");
    EXPECT_EQ(display_date_from_digits("20251231"), "31 / December / 2025");
    // A month that is no month keeps its digits; a short text keeps the parts it has.
    EXPECT_EQ(display_date_from_digits("20251301"), "01 / 13 / 2025");
    EXPECT_EQ(display_date_from_digits("202512"), " / December / 2025");
}

TEST_F(MainWindowTest, VersionTitlesAnnounceOnlyALaterDate) {
    struct TitleCase {
        const char* title;
        bool display;
        const char* displayDate;
        bool announced;
        bool opened;
    };
    const TitleCase cases[] = {
        {"Tarvano-Viewer Online 20990101", false, "01 / January / 2099", true, false},
        {"Tarvano-Viewer Online 20990101", true, "01 / January / 2099", true, true},
        {"Tarvano-Viewer Online 20240506", true, "06 / May / 2024", false, true},
        {"Tarvano-Viewer Online 20200101", false, "06 / May / 2024", false, false},
        // Letters in place of the date announce nothing.
        {"Tarvano-Viewer Online abcdefgh", false, "06 / May / 2024", false, false},
        {"Tarvano-Viewer Online", true, "06 / May / 2024", false, true},
        // Without the prefix nothing changes and nothing opens, even when asked to show.
        {"Other site 20990101", true, "06 / May / 2024", false, false},
    };
    for (const TitleCase& c : cases) {
        SCOPED_TRACE(c.title);
        auto window = make_window();
        OnlineSiteGuard noSite("");
        OnlineSetup setup(*window);
        setup.online.Afficher(c.display, "Tarvano-Viewer", kOnlinePageName, false);
        setup.online.TitleChanged(c.title);
        EXPECT_EQ(window->GetDisplayDate(), c.displayDate);
        EXPECT_EQ(window->GetCommands().newVersion->isVisible(), c.announced);
        EXPECT_EQ(setup.opened.size(), c.opened ? 1u : 0u);
        window->SetOnlineWindow(nullptr);
    }
}

TEST_F(MainWindowTest, OnlinePagesFetchedFromTheSite) {
    LocalHttpServer server;
    server.SetScript([](const RecordedRequest&) {
        return ScriptedAnswer(200, "<html><head><title>Tarvano-Viewer Online 20990101</title></head></html>");
    });
    OnlineSiteGuard site(server.Url());
    auto window = make_window();
    OnlineSetup setup(*window);
    // At start: the version page, which carries the program's identification and nothing else.
    window->ShowOnlinePage(false);
    ASSERT_TRUE(pages_returned(setup.online, 1));
    std::vector<RecordedRequest> requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, "/TarvanoViewerOnline.php");
    EXPECT_THAT(requests[0].Query("alea"), MatchesRegex("[0-9]{9}"));
    EXPECT_EQ(requests[0].Query("Infos"), "TarvanoViewer-20240506");
    EXPECT_EQ(window->GetDisplayDate(), "01 / January / 2099");
    EXPECT_TRUE(window->GetCommands().newVersion->isVisible());
    EXPECT_TRUE(setup.opened.empty());

    // "News...": the online page, opened in the browser once its title came.
    window->GetCommands().news->trigger();
    ASSERT_TRUE(pages_returned(setup.online, 2));
    requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].Query("Infos"), "");
    ASSERT_EQ(setup.opened.size(), 1u);
    EXPECT_EQ(setup.opened[0], setup.online.GetPageAddress());
    EXPECT_THAT(setup.opened[0], testing::StartsWith(server.Url() + "TarvanoViewerOnline.php?alea="));

    // "Update..." shows the online page too, and writes no file for an updater.
    window->GetCommands().update->trigger();
    ASSERT_TRUE(pages_returned(setup.online, 3));
    EXPECT_EQ(setup.opened.size(), 2u);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(temp.path()))
        EXPECT_NE(entry.path().filename(), "data.dat");

    // Without a site nothing is requested, and no connection asks nothing either; each says so.
    EXPECT_TRUE(notifier.messages.empty());
    set_online_site("");
    window->GetCommands().news->trigger();
    set_online_site(server.Url());
    window->f_internetConnected = [] { return false; };
    window->GetCommands().update->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(server.Requests().size(), 3u);
    EXPECT_EQ(setup.online.GetPagesReturned(), 3);
    EXPECT_THAT(notifier.messages,
                testing::ElementsAre(
                    "The online page TarvanoViewerOnline.php could not be reached: no site is set for the "
                    "online pages.",
                    "The online page TarvanoViewerOnline.php could not be reached: this computer reports no "
                    "internet connection."));
    // The start's version check says nothing of either.
    notifier.messages.clear();
    window->ShowOnlinePage(false);
    set_online_site("");
    window->f_internetConnected = [] { return true; };
    window->ShowOnlinePage(false);
    EXPECT_TRUE(notifier.messages.empty());
    window->SetOnlineWindow(nullptr);
}

// A page asked for that does not come says what could not be reached and why; the version check
// at start stays quiet.
TEST_F(MainWindowTest, APageThatCannotBeHadIsSaid) {
    LocalHttpServer server;
    server.SetScript([](const RecordedRequest&) { return ScriptedAnswer(500, "<title>busy</title>"); });
    OnlineSiteGuard site(server.Url());
    auto window = make_window();
    OnlineSetup setup(*window);
    window->ShowOnlinePage(false);
    ASSERT_TRUE(pages_returned(setup.online, 1));
    EXPECT_TRUE(notifier.messages.empty());
    window->GetCommands().news->trigger();
    ASSERT_TRUE(pages_returned(setup.online, 2));
    EXPECT_THAT(
        notifier.messages,
        testing::ElementsAre("The online page " + server.Url() +
                             "TarvanoViewerOnline.php could not be reached: the site answered with the "
                             "HTTP status 500."));
    notifier.messages.clear();
    server.Stop();
    window->GetCommands().update->trigger();
    ASSERT_TRUE(pages_returned(setup.online, 3));
    ASSERT_EQ(notifier.messages.size(), 1u);
    EXPECT_THAT(notifier.messages[0], testing::StartsWith("The online page " + server.Url() +
                                                          "TarvanoViewerOnline.php could not be "
                                                          "reached: "));
    EXPECT_TRUE(setup.opened.empty());
    window->SetOnlineWindow(nullptr);
}

TEST_F(MainWindowTest, APageThatNeverComesIsCancelledWithTheWindow) {
    LocalHttpServer server;
    server.SetScript([](const RecordedRequest&) { return ScriptedAnswer(200, "", 600000); });
    OnlineSiteGuard site(server.Url());
    auto window = make_window();
    auto setup = std::make_unique<OnlineSetup>(*window);
    window->ShowOnlinePage(false);
    QElapsedTimer clock;
    clock.start();
    while (server.Requests().empty() && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(server.Requests().size(), 1u);
    window->SetOnlineWindow(nullptr);
    // The window's end cancels the fetch instead of waiting for its ten seconds.
    clock.restart();
    setup.reset();
    EXPECT_LT(clock.elapsed(), 5000);
}

} // namespace
} // namespace tv::test
