// The sun position window: the time slider and picker, applying with and without a zone, the
// skipped hour, shadows switched with the window, the settings kept at destruction, and the
// time-zone look-up against a scripted server on the loopback.
#include "view/windows/form_sun_pos_params.h"

#include "foundation/date_text.h"
#include "settings/tarvano_software.h"
#include "support/local_http_server.h"
#include "support/recording_notifier.h"
#include "view/drawing2d/graphic_editor32.h"
#include "view/render/viewer_renderer.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTest>
#include <QTime>
#include <QTimeEdit>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace tv {
namespace {

using test::LocalHttpServer;
using test::RecordedRequest;
using test::ScriptedAnswer;

// Each test gets a fresh window built from known settings: 48.4 N, 4.5 W, 5 June 2024 at 14:00,
// and a zone service on the loopback server. The tests drive the window's own controls and read
// the results from three places: the status text, the shadow direction held by f_viewer, and the
// messages gathered by f_notifier.
class SunPosWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // config() refers to a record that outlives the test, so the copy is taken before anything
        // below changes it.
        f_saved = config();
        tarvano_software().ResetSettings("Software\\TarvanoViewerTests\\");
        config().SunPosParams.ObsLatitude = degrees_to_dms_text(true, 48.4f);
        config().SunPosParams.ObsLongitude = degrees_to_dms_text(false, -4.5f);
        config().SunPosParams.ObsDateTime = "05/06/2024 14:00:00";
        config().SunPosParams.TimeZoneService = f_server.Site();
        // The space and the ampersand would break a query string that was not escaped; the look-up
        // test expects the name back whole.
        config().SunPosParams.TimeZoneServiceUser = "our app&co";
        config().SunPosParams.TimeZoneServiceUseSSL = false;
        // Comes last because the window takes its fields from the settings as it is built.
        Create();
    }
    void TearDown() override {
        // The window writes its settings when destroyed, so it has to go before the saved record
        // is put back. The other way round, the test's place and date would remain in the
        // settings.
        f_window.reset();
        config() = f_saved;
    }
    // Also called by tests that need a second window. make_unique builds the new window before the
    // assignment drops an old one, so a caller that wants the old window's settings carried over
    // must reset f_window first.
    void Create() {
        f_window = std::make_unique<TFormSunPosParams>();
        f_window->f_viewer = &f_viewer;
        // Counts the rebuilds asked for, which lets a test show that a refused entry applied
        // nothing.
        f_window->f_OnRebuildScene = [this] { ++f_rebuilds; };
        f_window->f_timeZoneHttpOptions.timeout_ms = 5000;
    }
    static t_configRecord& config() { return tarvano_software().GetSettings().f_config; }
    std::string Status() const { return f_window->GetStatusBar()->text().toStdString(); }
    void SelectZone(const std::string& p_name) {
        f_window->GetComboBoxTimeZone()->setCurrentText(QString::fromStdString(p_name));
    }
    // Dates are written day first, so "27/10/2024" is 27 October.
    void SetLocal(const std::string& p_date, const std::string& p_time) {
        f_window->WriteObservationDateTime(text_to_datetime(p_date + " " + p_time));
    }
    // The look-up's answer comes back through the event loop.
    void WaitForLookUp() {
        // At most 1000 rounds of 5 ms, so at least 5 seconds before giving up. Events have to be
        // processed here, or the answer would never be delivered and the look-up would seem to run
        // on.
        for (int i = 0; i < 1000 && f_window->IsLookupRunning(); ++i) {
            QApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // A failed ASSERT leaves only this helper; the calling test carries on with its next line.
        ASSERT_FALSE(f_window->IsLookupRunning());
    }

    LocalHttpServer f_server;
    test::RecordingNotifier f_notifier;
    ViewerRenderer f_viewer;
    // Declared after the server, the notifier and the viewer, so it is destroyed before them even
    // if TearDown has not released it.
    std::unique_ptr<TFormSunPosParams> f_window;
    int f_rebuilds = 0;

private:
    t_configRecord f_saved;
};

// The slider counts minutes since midnight: 14:00 is 840 and 780 is 13:00. It stops at 600 and
// 1140, that is 10:00 and 19:00, while the picker takes any time. Picking 9:00 therefore leaves
// the slider at 600, and that stop must not come back to the picker as 10:00.
TEST_F(SunPosWindow, TheSliderAndThePickedTimeFollowEachOther) {
    EXPECT_EQ(f_window->GetTrackBarTime()->value(), 14 * 60);
    f_window->GetTrackBarTime()->setValue(780);
    EXPECT_EQ(f_window->GetDateTimePickerTime()->time(), QTime(13, 0, 0));
    f_window->GetDateTimePickerTime()->setTime(QTime(9, 0, 0));
    EXPECT_EQ(f_window->GetTrackBarTime()->value(), 600);
    EXPECT_EQ(f_window->GetDateTimePickerTime()->time(), QTime(9, 0, 0));
    f_window->GetDateTimePickerTime()->setTime(QTime(20, 0, 0));
    EXPECT_EQ(f_window->GetTrackBarTime()->value(), 1140);
    EXPECT_EQ(f_window->GetDateTimePickerTime()->time(), QTime(20, 0, 0));
    // Three changes were made; the lower bound leaves room for a change that applies more than
    // once.
    EXPECT_GE(f_rebuilds, 3) << "each change applies";
}

TEST_F(SunPosWindow, ApplyingTurnsTheLocalTimeIntoUniversalTime) {
    // No zone: the local time is taken as universal time.
    f_window->GetComboBoxTimeZone()->setCurrentIndex(-1);
    f_window->Apply();
    // The first 38 characters are the 15 of the label and the 23 of the date and time, which
    // leaves out the sun's angles that follow.
    EXPECT_EQ(Status().substr(0, 38), "UTC Date/Time: 05/06/2024 14:00:00.000");
    EXPECT_NE(Status().find("  / Sun azimut & height: "), std::string::npos);

    SelectZone("Europe/Paris");
    // Paris goes through 02:30 twice that night, first at 00:30 and then at 01:30 universal time.
    // The expected 01:30 fixes the choice on the second one, in winter time.
    SetLocal("27/10/2024", "02:30:00");
    f_window->Apply();
    EXPECT_EQ(Status().substr(0, 38), "UTC Date/Time: 27/10/2024 01:30:00.000");
    const t_vect3 direction = f_viewer.GetVecteurShadows();

    // The skipped hour: the database's message, nothing applied.
    const int rebuilds = f_rebuilds;
    // Paris clocks jump from 02:00 to 03:00 that night, so 02:30 has no universal time. Setting
    // the time and applying it may give one message between them, and the status, direction and
    // rebuild count must stay those of the October date.
    SetLocal("31/03/2024", "02:30:00");
    f_window->Apply();
    ASSERT_EQ(f_notifier.messages.size(), 1U);
    EXPECT_FALSE(f_notifier.messages[0].empty());
    EXPECT_EQ(Status().substr(0, 38), "UTC Date/Time: 27/10/2024 01:30:00.000");
    EXPECT_EQ(f_viewer.GetVecteurShadows(), direction);
    EXPECT_EQ(f_rebuilds, rebuilds);
}

TEST_F(SunPosWindow, ShadowsAreDrawnWhileTheWindowIsShown) {
    f_window->show();
    EXPECT_TRUE(f_viewer.GetDrawShadows());
    const t_vect3 direction = f_viewer.GetVecteurShadows();
    EXPECT_NE(direction, (t_vect3{0, 1, 0}));
    f_window->hide();
    EXPECT_FALSE(f_viewer.GetDrawShadows());
    // A marker value: the second show has to replace it with the direction computed from the
    // unchanged fields.
    f_viewer.SetVecteurShadows({0, 1, 0});
    f_window->show();
    EXPECT_TRUE(f_viewer.GetDrawShadows());
    EXPECT_EQ(f_viewer.GetVecteurShadows(), direction) << "showing again computes the direction again";
}

TEST_F(SunPosWindow, EscapeClosesTheWindowAndItsMap) {
    // From the map, the map alone; from the window, where its focus is, the window and the map.
    TFormWorldPosition& map = *f_window->GetFormWorldPosition();
    f_window->show();
    f_window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f_window.get()));
    // Opens the map, which is a window of its own with its own focus.
    f_window->ButtonSelectPosClick();
    ASSERT_TRUE(map.isVisible());
    // The map takes the focus as it opens: the next key is its own.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&map));
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->window(), &map);
    // The key goes to the focused widget inside the map, as a real key press would, so it has to
    // travel up from there to close the map.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(map.isVisible());
    EXPECT_TRUE(f_window->isVisible());
    f_window->ButtonSelectPosClick();
    // The reopened map took the focus again, so the window is made active before Escape is sent
    // from one of its edits.
    f_window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f_window.get()));
    f_window->GetEditLatitude()->setFocus();
    QTest::keyClick(f_window->GetEditLatitude(), Qt::Key_Escape);
    EXPECT_FALSE(f_window->isVisible());
    EXPECT_FALSE(map.isVisible());
    EXPECT_FALSE(f_viewer.GetDrawShadows());
}

TEST_F(SunPosWindow, TheSettingsWrittenAtDestructionGiveTheSameWindowBack) {
    f_window->GetEditLatitude()->setText(QString::fromStdString(degrees_to_dms_text(true, -33.9f)));
    f_window->GetEditLongitude()->setText(QString::fromStdString(degrees_to_dms_text(false, 151.2f)));
    SelectZone("Australia/Sydney");
    // Midnight is the special case of the date text: it is stored as the date alone and has to be
    // read back as 00:00.
    SetLocal("24/12/2024", "00:00:00");
    const int zone = f_window->GetComboBoxTimeZone()->currentIndex();
    f_window.reset();
    EXPECT_EQ(config().SunPosParams.ObsDateTime, "24/12/2024") << "no time at midnight";
    EXPECT_EQ(config().SunPosParams.ObsUTCOffsetIndex, zone);

    Create();
    EXPECT_EQ(f_window->GetComboBoxTimeZone()->currentText().toStdString(), "Australia/Sydney");
    // The angle passes through degrees, minutes and seconds text and a float, so it is compared
    // within 0.001 degree, about 3.6 seconds of arc.
    EXPECT_NEAR(dms_text_to_degrees(f_window->GetEditLatitude()->text().toStdString()), -33.9f, 1e-3);
    EXPECT_NEAR(dms_text_to_degrees(f_window->GetEditLongitude()->text().toStdString()), 151.2f, 1e-3);
    EXPECT_EQ(datetime_to_text(true, f_window->ReadObservationDateTime()), "24/12/2024");
}

TEST_F(SunPosWindow, TheLookUpSelectsTheAnsweredZone) {
    // The answered name has spaces around it and is in lower case, yet has to match the list's
    // "Europe/Paris".
    f_server.SetScript([](const RecordedRequest&) {
        return ScriptedAnswer{
            200, "<geonames><timezone><timezoneId>  europe/paris </timezoneId></timezone></geonames>"};
    });
    // With no zone chosen beforehand, the one found afterwards can only come from the look-up.
    f_window->GetComboBoxTimeZone()->setCurrentIndex(-1);
    f_window->ButtonGetTimeZoneClick();
    f_window->ButtonGetTimeZoneClick(); // ignored while the first runs
    WaitForLookUp();
    EXPECT_EQ(f_window->GetComboBoxTimeZone()->currentText().toStdString(), "Europe/Paris");
    // Paris is two hours ahead in June, so 14:00 becomes 12:00. The test never calls Apply:
    // selecting the answered zone applies it.
    EXPECT_EQ(Status().substr(0, 38), "UTC Date/Time: 05/06/2024 12:00:00.000");
    EXPECT_TRUE(f_notifier.messages.empty());

    const auto requests = f_server.Requests();
    // One request for two clicks shows that the second click was dropped, not queued.
    ASSERT_EQ(requests.size(), 1U);
    EXPECT_EQ(requests[0].path, "/timezone");
    EXPECT_EQ(requests[0].Query("lat"),
              time_zone_query_number(dms_text_to_degrees(f_window->GetEditLatitude()->text().toStdString())));
    EXPECT_EQ(requests[0].Query("lng"), time_zone_query_number(dms_text_to_degrees(
                                            f_window->GetEditLongitude()->text().toStdString())));
    EXPECT_EQ(requests[0].Query("username"), "our app&co");
    EXPECT_EQ(requests[0].Header("User-Agent"), "JEDI-VCL");
}

TEST_F(SunPosWindow, ALookUpThatGivesNoKnownZoneSaysSo) {
    struct SunLookUpCase {
        const char* what;
        ScriptedAnswer answer;
        // The message, or what it holds after the look-up's own first line.
        std::string reason;
        // When true, the message is in the parser's own words: it must be non-empty and differ
        // from the general one, and reason is not looked at.
        bool parserMessage;
    };
    const std::string lookUp = std::string(kTimeZoneLookupError) + "\n";
    // An empty reason means the general message alone. The 500 answer carries a valid zone, so the
    // status has to be judged before the body. The oversized body is 102400 spaces plus 21
    // characters of tags and is reported like a service that could not be reached.
    const std::vector<SunLookUpCase> cases = {
        {"no timezoneId",
         {200, "<geonames><timezone><countryCode>FR</countryCode></timezone></geonames>"},
         "",
         false},
        {"unknown zone",
         {200, "<geonames><timezone><timezoneId>Europe/Atlantis</timezoneId></timezone></geonames>"},
         "",
         false},
        {"server error",
         {500, "<geonames><timezone><timezoneId>Europe/Paris</timezoneId></timezone></geonames>"},
         "answered with the HTTP status 500.",
         false},
        {"too large",
         {200, "<geonames>" + std::string(100 * 1024, ' ') + "</geonames>"},
         "could not be reached: ",
         false},
        {"unparsable", {200, "<geonames><timezone>"}, "", true},
    };
    for (const SunLookUpCase& c : cases) {
        f_notifier.messages.clear();
        // The case is captured by copy, so the script keeps its own answer whatever happens to the
        // loop's reference.
        f_server.SetScript([c](const RecordedRequest&) { return c.answer; });
        f_window->ButtonGetTimeZoneClick();
        WaitForLookUp();
        ASSERT_EQ(f_notifier.messages.size(), 1U) << c.what;
        const std::string& message = f_notifier.messages[0];
        if (c.parserMessage) {
            EXPECT_NE(message, kTimeZoneLookupError) << c.what;
            EXPECT_FALSE(message.empty()) << c.what;
        } else if (c.reason.empty()) {
            EXPECT_EQ(message, kTimeZoneLookupError) << c.what;
        } else {
            EXPECT_EQ(message.substr(0, lookUp.size()), lookUp) << c.what;
            EXPECT_NE(message.find(f_server.Site()), std::string::npos) << c.what << ": " << message;
            EXPECT_NE(message.find(c.reason), std::string::npos) << c.what << ": " << message;
        }
    }

    // No server: the message names the service it could not reach.
    f_notifier.messages.clear();
    f_server.Stop();
    f_window->ButtonGetTimeZoneClick();
    WaitForLookUp();
    ASSERT_EQ(f_notifier.messages.size(), 1U);
    EXPECT_EQ(f_notifier.messages[0].substr(0, lookUp.size()), lookUp);
    EXPECT_NE(f_notifier.messages[0].find(f_server.Site() + " could not be reached: "), std::string::npos)
        << f_notifier.messages[0];

    // No service set: said at once, nothing asked.
    f_notifier.messages.clear();
    // The same window is used, so the service is read from the settings at each click, not kept
    // from construction.
    config().SunPosParams.TimeZoneService = "";
    f_window->ButtonGetTimeZoneClick();
    EXPECT_FALSE(f_window->IsLookupRunning());
    EXPECT_EQ(f_notifier.messages, std::vector<std::string>{lookUp + kTimeZoneNoService});
}

TEST_F(SunPosWindow, DecimalDegreesAndDmsPutTheSunAtTheSamePlace) {
    f_window->GetComboBoxTimeZone()->setCurrentIndex(-1);
    SetLocal("21/06/2024", "12:00:00");
    // Returns the status text and the shadow direction together, so one comparison covers both
    // what is shown and what is drawn.
    const auto sun_for = [this](const char* p_latitude, const char* p_longitude) {
        f_window->GetEditLatitude()->setText(QString::fromUtf8(p_latitude));
        f_window->GetEditLongitude()->setText(QString::fromUtf8(p_longitude));
        f_window->Apply();
        return std::make_pair(Status(), f_viewer.GetVecteurShadows());
    };
    // 47 degrees 30 minutes is 47 + 30/60 = 47.5, and 3 degrees 12 minutes west is -(3 + 12/60) =
    // -3.2. The forms below write the same place with a sign, a decimal comma or a W.
    const auto dms = sun_for("47\u00b030'0.000''N", "3\u00b012'0.000''W");
    EXPECT_EQ(sun_for("47.5", "-3.2"), dms);
    EXPECT_EQ(sun_for("47,5", "3,2 W"), dms);
    // Not the sun of 0 N 0 E, which a decimal text once gave.
    EXPECT_NE(sun_for("0", "0").second, dms.second);
    EXPECT_TRUE(f_notifier.messages.empty());

    // A text that is no angle is refused and said once; nothing is applied, nothing is stored.
    sun_for("47.5", "-3.2");
    const int rebuilds = f_rebuilds;
    f_window->GetEditLatitude()->setText("forty-seven");
    f_window->Apply();
    // Moving the slider applies as well, so this is a second attempt with the same bad text; it
    // must not repeat the message.
    f_window->GetTrackBarTime()->setValue(700);
    EXPECT_EQ(f_notifier.messages, std::vector<std::string>{place_refusal(true, "forty-seven")});
    EXPECT_EQ(Status(), place_refusal(true, "forty-seven"));
    EXPECT_EQ(f_viewer.GetVecteurShadows(), dms.second);
    EXPECT_EQ(f_rebuilds, rebuilds);
    f_window.reset();
    EXPECT_EQ(config().SunPosParams.ObsLatitude, "forty-seven") << "kept as typed";
    // The valid field was entered as -3.2 and is stored in its degree form, while the refused one
    // keeps its typed text.
    EXPECT_EQ(config().SunPosParams.ObsLongitude, "3\u00b012'0.000''W");
    Create();
}

TEST_F(SunPosWindow, AProjectWithoutAPlaceShowsItsShadowsWithoutAWord) {
    f_window->GetComboBoxTimeZone()->setCurrentIndex(-1);
    SetLocal("21/06/2024", "12:00:00");
    f_window->GetEditLatitude()->setText("0");
    f_window->GetEditLongitude()->setText("0");
    f_window->Apply();
    // The status and direction of an explicit 0, 0 are the reference for the empty place below.
    const std::string atZero = Status();
    const t_vect3 zero = f_viewer.GetVecteurShadows();
    f_viewer.SetVecteurShadows({0, 1, 0});

    // A project whose shadows were never placed, opened twice: shown as the place 0, 0.
    for (int open = 0; open < 2; ++open) {
        // An empty latitude and a blank longitude count as no place, not as a bad angle, so no
        // refusal is expected. The second round would show anything the first had left behind.
        f_window->SetParams("", " ", "", "21/06/2024 12:00:00");
        f_window->show();
        EXPECT_EQ(Status(), atZero);
        EXPECT_EQ(f_viewer.GetVecteurShadows(), zero);
        f_window->hide();
    }
    EXPECT_TRUE(f_notifier.messages.empty());
    f_window.reset();
    EXPECT_EQ(config().SunPosParams.ObsLatitude, "") << "no place made up";
    Create();
}

TEST_F(SunPosWindow, ARefusalIsReadWithinTheWindowsWidth) {
    f_window->show();
    QApplication::processEvents();
    const QSize shown = f_window->size();
    QLabel& status = *f_window->GetStatusBar();
    // Events are processed first so the layout has settled. The label must be no wider than the
    // window, and at its width the wrapped text must need no more height than the label has.
    const auto whole_text_shown = [&] {
        QApplication::processEvents();
        return status.width() <= f_window->width() &&
               status.heightForWidth(status.width()) <= status.height();
    };
    f_window->GetEditLatitude()->setText("forty-seven degrees and a half, north of the equator");
    f_window->Apply();
    ASSERT_EQ(Status(), place_refusal(true, "forty-seven degrees and a half, north of the equator"));
    // Only the width is held here; the window may grow taller to fit the wrapped refusal.
    EXPECT_EQ(f_window->width(), shown.width());
    EXPECT_TRUE(whole_text_shown());
    if (const char* out = std::getenv("TV_TEST_OUTPUT"))
        f_window->grab().save(QString::fromStdString(std::string(out) + "/sun_position_refused.png"));

    // Corrected: the window is as it was, the sun's position on one line.
    f_window->GetEditLatitude()->setText("47.5");
    f_window->Apply();
    EXPECT_EQ(Status().rfind("UTC Date/Time: ", 0), 0u) << Status();
    EXPECT_TRUE(whole_text_shown());
    EXPECT_EQ(f_window->size(), shown);
    // At 10000 pixels wide the text fits on one line, so equal heights mean that it is on one line
    // at the real width too.
    EXPECT_EQ(status.heightForWidth(status.width()), status.heightForWidth(10000));
    f_window->hide();
}

TEST_F(SunPosWindow, ALookUpThatGetsNoAnswerEndsWithTheWindowOrItsCancel) {
    f_server.SetScript([](const RecordedRequest&) { return ScriptedAnswer{200, "", 600000}; });
    // Two minutes is far beyond the roughly five seconds of WaitForLookUp, so the look-up can only
    // end in time by being cancelled, not by its timeout.
    f_window->f_timeZoneHttpOptions.timeout_ms = 120000;
    f_window->show();
    const std::string zone = f_window->GetComboBoxTimeZone()->currentText().toStdString();
    f_window->ButtonGetTimeZoneClick();
    ASSERT_TRUE(f_window->IsLookupRunning());
    // Closing the window ends the look-up; nothing is told and the zone stays.
    f_window->close();
    WaitForLookUp();
    EXPECT_TRUE(f_notifier.messages.empty());
    EXPECT_EQ(f_window->GetComboBoxTimeZone()->currentText().toStdString(), zone);

    // The window going away while one runs waits for nothing.
    f_window->ButtonGetTimeZoneClick();
    ASSERT_TRUE(f_window->IsLookupRunning());
    const auto started = std::chrono::steady_clock::now();
    f_window.reset();
    // The limit is generous for a slow machine yet well under the 120 second timeout, so passing
    // means the destructor did not sit the request out.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
    Create();
}

TEST_F(SunPosWindow, PictureForALook) {
    const char* out = std::getenv("TV_TEST_OUTPUT");
    // Without the variable the test is skipped, as it checks nothing and only saves a picture.
    if (out == nullptr)
        GTEST_SKIP() << "TV_TEST_OUTPUT names the folder of the pictures";
    SelectZone("Europe/Paris");
    f_window->show();
    // Lets the window lay itself out and paint before it is grabbed.
    QApplication::processEvents();
    f_window->grab().save(QString::fromStdString(std::string(out) + "/sun_position.png"));
}

} // namespace
} // namespace tv
