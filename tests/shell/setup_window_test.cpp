/*
 * Drives the settings dialog as a user would and checks the record it hands back. A test fills the
 * window from a record with Initialise, finds controls by object name and edits them, then calls
 * TBXItemApplyClick and reads the result from f_config. Where the dialog runs modally, the steps
 * are queued with when_modal first, because the call that opens the window returns only after it
 * has closed. Tests that need a main window tie the dialog to it with SetSetupWindow and untie it
 * at the end.
 */
#include "shell_fixtures.h"
#include "support/ui/when_modal.h"

#include "settings/tarvano_software.h"
#include "shell/setup_window.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace tv::test {
namespace {

// The members are public because the case table's lambdas reach them through a SetupWindowTest
// reference, which protected access would not allow from the class a test generates. The dialog is
// a member, so it is built before SetUp redirects the folders and destroyed after TearDown.
class SetupWindowTest : public MainWindowTest {
public:
    // A miss is recorded as a failure that carries the name, and null is returned; the fatal form
    // of the check cannot be used in a function that returns a value.
    template <typename T> T* control(const char* p_name) {
        T* found = setup.findChild<T*>(p_name);
        EXPECT_NE(found, nullptr) << p_name;
        return found;
    }
    // Selecting the old text first makes the keys replace it. Keys also go through the edit's own
    // event handling, validators included, which setText would pass by.
    void type(const char* p_edit, const char* p_text) {
        QLineEdit* edit = control<QLineEdit>(p_edit);
        edit->selectAll();
        QTest::keyClicks(edit, p_text);
    }
    // A record with values the window shows in a form of its own.
    static t_configRecord sample_record() {
        // Fields not set here keep the record's defaults. The three solver versions differ (2, 4
        // and 3), so a test can tell from the number which solver's field was shown or stored.
        t_configRecord record;
        record.Units.Small = TU_MM;
        record.Units.Large = TU_M;
        record.Units.DigitsLarge = 3;
        record.View3D.LineWidth = 1.0f;
        record.View3D.PointSize = 5.0f;
        record.View3D.FactRotation = 1.0f;
        record.View3D.NearClipPlanDist = 0.1f;
        record.View3D.FarClipPlanDist = 100.0f;
        record.View3D.PredefinedViewMode = 1;
        record.EmailSettings.EmailSendingMode = 1;
        record.FSI.FSIMethod = 0;
        record.FSI.FSIVersionZURU = 2;
        record.FSI.FSIVersionEF = 4;
        record.FSI.FSIVersionIQ = 3;
        record.PersonalInformation.AgentName = "kept";
        record.MorvelConnection.ServerURL = "https://orders.example";
        return record;
    }

    TFormSetupTarvano setup;
};

// One row of the conversion table: prepare alters a fresh sample record, act works on the filled
// window, check reads the applied record. Only prepare may be null; act and check are called
// without a test, and an empty std::function throws.
struct SetupConversionCase {
    const char* name;
    std::function<void(t_configRecord&)> prepare;
    // Run on the filled window before Apply, with the window's own checks.
    std::function<void(SetupWindowTest&)> act;
    std::function<void(const t_configRecord&)> check;
};

// The rows share one window, and each starts from a fresh sample record and a new fill, so an edit
// made in one row does not reach the next. In a row, act looks at what is displayed and check at
// what is stored.
TEST_F(SetupWindowTest, ControlsConvertBetweenDisplayFormsAndRecord) {
    // The rotation slider counts eighths. A stored 3.0 would be 24 but shows as 19, which Apply
    // turns into 19 / 8 = 2.375; a stored 0 shows as 1 and becomes 0.125. Applying thus changes
    // such a record even if nobody touches the slider.
    const SetupConversionCase cases[] = {
        {"rotation 3.0 shows 19", [](t_configRecord& r) { r.View3D.FactRotation = 3.0f; },
         [](SetupWindowTest& t) { EXPECT_EQ(t.control<QSlider>("TrackBarFactRotation")->value(), 19); },
         [](const t_configRecord& r) { EXPECT_FLOAT_EQ(r.View3D.FactRotation, 2.375f); }},
        {"rotation 0 shows 1", [](t_configRecord& r) { r.View3D.FactRotation = 0.0f; },
         [](SetupWindowTest& t) { EXPECT_EQ(t.control<QSlider>("TrackBarFactRotation")->value(), 1); },
         [](const t_configRecord& r) { EXPECT_FLOAT_EQ(r.View3D.FactRotation, 0.125f); }},
        {"point size rounded", [](t_configRecord& r) { r.View3D.PointSize = 6.4f; },
         [](SetupWindowTest& t) { EXPECT_EQ(t.control<QSlider>("TrackBarPointSize")->value(), 6); },
         [](const t_configRecord& r) { EXPECT_EQ(r.View3D.PointSize, 6.0f); }},
        {"unreadable line width", nullptr, [](SetupWindowTest& t) { t.type("EditLineWidth", "abc"); },
         [](const t_configRecord& r) { EXPECT_EQ(r.View3D.LineWidth, 0.75f); }},
        {"unreadable clip distances", nullptr,
         [](SetupWindowTest& t) {
             t.type("EditNearClipPlanDist", "x");
             t.type("EditFarClipPlanDist", "x");
         },
         [](const t_configRecord& r) {
             // The sample record holds 0.1 and 100, so unreadable text gives fixed fallback values
             // here and does not bring back what was loaded.
             EXPECT_FLOAT_EQ(r.View3D.NearClipPlanDist, 0.02f);
             EXPECT_FLOAT_EQ(r.View3D.FarClipPlanDist, 500.0f);
         }},
        {"reference plane height in feet", [](t_configRecord& r) { r.Units.Large = TU_FOOT; },
         [](SetupWindowTest& t) {
             // The height is typed in the record's large unit and stored in metres: 10 ft x 0.3048
             // = 3.048.
             t.type("EditReferencePlanHeight", "10");
             EXPECT_EQ(t.control<QLabel>("LabelReferencePlanHeight")->text().toStdString(), "Height (ft):");
         },
         [](const t_configRecord& r) { EXPECT_NEAR(r.View3D.ReferencePlanHeight, 3.048f, 1e-5); }},
        {"unreadable grid size", [](t_configRecord& r) { r.View3D.ReferencePlanGridSize = 2.0f; },
         [](SetupWindowTest& t) { t.type("EditReferencePlanGridSize", "?"); },
         [](const t_configRecord& r) { EXPECT_EQ(r.View3D.ReferencePlanGridSize, 0.0f); }},
        {"cm stores its unit, not its item index", nullptr,
         [](SetupWindowTest& t) { t.control<QComboBox>("ComboBoxUnitSmall")->setCurrentIndex(1); },
         [](const t_configRecord& r) { EXPECT_EQ(r.Units.Small, TU_CM); }},
        {"unit outside the list keeps the stored unit", [](t_configRecord& r) { r.Units.Angle = TU_PERCENT; },
         [](SetupWindowTest& t) { EXPECT_EQ(t.control<QComboBox>("ComboBoxUnitAngle")->currentIndex(), -1); },
         [](const t_configRecord& r) { EXPECT_EQ(r.Units.Angle, TU_PERCENT); }},
        {"digits 7 show 4", [](t_configRecord& r) { r.Units.DigitsAngle = 7; },
         [](SetupWindowTest& t) { EXPECT_EQ(t.control<QSpinBox>("SpinEditDigitsAngle")->value(), 4); },
         [](const t_configRecord& r) { EXPECT_EQ(r.Units.DigitsAngle, 4); }},
        {"speed 15 shows 10", [](t_configRecord& r) { r.View3D.SoftViewpointMovementSpeed = 15; },
         [](SetupWindowTest& t) {
             EXPECT_EQ(t.control<QSlider>("TrackBarSoftViewpointMovementSpeed")->value(), 10);
         },
         [](const t_configRecord& r) { EXPECT_EQ(r.View3D.SoftViewpointMovementSpeed, 10); }},
        {"boat reference checked for mode 0, unchecked stores 1",
         [](t_configRecord& r) { r.View3D.PredefinedViewMode = 0; },
         [](SetupWindowTest& t) {
             QCheckBox* box = t.control<QCheckBox>("CheckBoxPredefinedViewMode");
             EXPECT_TRUE(box->isChecked());
             QTest::mouseClick(box, Qt::LeftButton);
         },
         [](const t_configRecord& r) { EXPECT_EQ(r.View3D.PredefinedViewMode, 1); }},
        {"unparsable solver version stores 1", [](t_configRecord& r) { r.FSI.FSIMethod = 2; },
         [](SetupWindowTest& t) {
             // Method 2 shows the EF version, 4 in the sample record. Text that is no number is
             // stored as 1 in the field of the chosen solver.
             QComboBox* version = t.control<QComboBox>("ComboBoxFSIVersion");
             EXPECT_EQ(version->currentText().toStdString(), "4");
             version->setEditText("v");
         },
         [](const t_configRecord& r) { EXPECT_EQ(r.FSI.FSIVersionEF, 1); }},
    };
    setup.show();
    for (const SetupConversionCase& item : cases) {
        SCOPED_TRACE(item.name);
        t_configRecord record = sample_record();
        if (item.prepare)
            item.prepare(record);
        setup.Initialise(record);
        item.act(*this);
        setup.TBXItemApplyClick();
        item.check(setup.f_config);
        EXPECT_TRUE(setup.f_valide);
        // Fields the window does not edit pass through.
        EXPECT_EQ(setup.f_config.PersonalInformation.AgentName, "kept");
        EXPECT_EQ(setup.f_config.FSI.FSIVersionIQ, 3);
    }
    // Apply shows the stored values again in their display form.
    EXPECT_EQ(control<QLineEdit>("EditLineWidth")->text().toStdString(), "1.00");
    // The fallback must replace the typed text in the field itself, so that the user sees 0.75,
    // the value that was stored, and not the unreadable entry.
    setup.Initialise(sample_record());
    type("EditLineWidth", "abc");
    setup.TBXItemApplyClick();
    EXPECT_EQ(control<QLineEdit>("EditLineWidth")->text().toStdString(), "0.75");
}

// The other platform's switches are not offered; their stored values go through Apply unchanged.
TEST_F(SetupWindowTest, SwitchesThatMeanNothingHereAreNotOfferedButKept) {
    // Both values are needed: a hidden box that Apply reads, but that the fill leaves at a fixed
    // state, would still agree with the record for one of the two.
    for (const bool stored : {true, false}) {
        t_configRecord record = sample_record();
        record.Misc.DisableLightOnDestroy = stored;
        record.Misc.ShowFontSizeWarning = stored;
        record.Misc.UseOldStyleDialogs = stored;
        record.Misc.AddProjectFolderToQuickAccess = stored;
        record.Admin.ReportMemoryLeaks = stored;
        setup.Initialise(record);
        setup.show();
        // isHidden tells a box that was hidden itself from one that merely sits on a page not in
        // front; isVisible would be false for both.
        for (const char* name :
             {"CheckBoxDisableLightOnDestroy", "CheckBoxShowFontSizeWarning", "CheckBoxUseOldStyleDialogs",
              "CheckBoxAddProjectFolderToQuickAccess", "CheckBoxReportMemoryLeaks"})
            EXPECT_TRUE(control<QCheckBox>(name)->isHidden()) << name;
        for (const char* name :
             {"CheckBoxActivateExceptions", "CheckBoxSaveErrorLog", "CheckBoxInvertMouseWheelZoom"})
            EXPECT_FALSE(control<QCheckBox>(name)->isHidden()) << name;
        setup.TBXItemApplyClick();
        const t_configRecord& applied = setup.f_config;
        EXPECT_EQ(applied.Misc.DisableLightOnDestroy, stored);
        EXPECT_EQ(applied.Misc.ShowFontSizeWarning, stored);
        EXPECT_EQ(applied.Misc.UseOldStyleDialogs, stored);
        EXPECT_EQ(applied.Misc.AddProjectFolderToQuickAccess, stored);
        EXPECT_EQ(applied.Admin.ReportMemoryLeaks, stored);
        setup.hide();
    }
}

// Choosing MAPI disables the six SMTP fields without emptying them. Apply reads them even when
// disabled, so a host and password typed before the switch still reach the record.
TEST_F(SetupWindowTest, MapiModeDisablesTheSmtpFieldsAndApplyStillWritesThem) {
    setup.show();
    setup.SetActivePage(kSetupPageEmail);
    setup.Initialise(sample_record());
    const char* edits[] = {"EditSMTPHost",     "EditSMTPPort",    "EditSMTPUsername",
                           "EditSMTPPassword", "EditSenderEmail", "EditSenderName"};
    for (const char* name : edits)
        EXPECT_TRUE(control<QLineEdit>(name)->isEnabled()) << name;
    type("EditSMTPHost", "smtp.example");
    type("EditSMTPPassword", "pw");
    EXPECT_EQ(control<QLineEdit>("EditSMTPPassword")->echoMode(), QLineEdit::Password);
    QRadioButton* mapi = control<QRadioButton>("RadioButtonUseMAPI");
    // A radio button reacts only on its indicator and caption, so the click goes 5 pixels from the
    // left edge; the centre of a button stretched by its layout may be empty space.
    QTest::mouseClick(mapi, Qt::LeftButton, {}, QPoint(5, mapi->height() / 2));
    for (const char* name : edits)
        EXPECT_FALSE(control<QLineEdit>(name)->isEnabled()) << name;
    setup.TBXItemApplyClick();
    EXPECT_EQ(setup.f_config.EmailSettings.EmailSendingMode, 0);
    EXPECT_EQ(setup.f_config.EmailSettings.SMTPHost, "smtp.example");
    EXPECT_EQ(setup.f_config.EmailSettings.SMTPPassword, "pw");

    // A mode the window does not know checks neither button and is kept.
    t_configRecord unknown = sample_record();
    unknown.EmailSettings.EmailSendingMode = 5;
    // The MAPI button is still checked from the step before, so this fill must also clear it. A
    // button of an exclusive group ignores a plain setChecked(false) while it is the checked one.
    setup.Initialise(unknown);
    EXPECT_FALSE(control<QRadioButton>("RadioButtonUseMAPI")->isChecked());
    EXPECT_FALSE(control<QRadioButton>("RadioButtonUseSMTP")->isChecked());
    setup.TBXItemApplyClick();
    EXPECT_EQ(setup.f_config.EmailSettings.EmailSendingMode, 5);
}

TEST_F(SetupWindowTest, TheTimeZoneServiceOfTheSunWindowIsSetOnTheMiscPage) {
    setup.show();
    setup.SetActivePage(kSetupPageMisc);
    t_configRecord record = sample_record();
    record.SunPosParams.TimeZoneService = "geo.example";
    record.SunPosParams.TimeZoneServiceUseSSL = true;
    setup.Initialise(record);
    EXPECT_EQ(control<QLineEdit>("EditTimeZoneService")->text(), "geo.example");
    EXPECT_TRUE(control<QLineEdit>("EditTimeZoneService")->isVisible());
    type("EditTimeZoneService", "tz.example");
    type("EditTimeZoneServiceUser", "loft");
    control<QCheckBox>("CheckBoxTimeZoneServiceUseSSL")->setChecked(false);
    setup.TBXItemApplyClick();
    EXPECT_EQ(setup.f_config.SunPosParams.TimeZoneService, "tz.example");
    EXPECT_EQ(setup.f_config.SunPosParams.TimeZoneServiceUser, "loft");
    EXPECT_FALSE(setup.f_config.SunPosParams.TimeZoneServiceUseSSL);
}

TEST_F(SetupWindowTest, ChoosingASolverSelectsItsVersion) {
    setup.Initialise(sample_record());
    QComboBox* method = control<QComboBox>("ComboBoxFSIM");
    QComboBox* version = control<QComboBox>("ComboBoxFSIVersion");
    ASSERT_EQ(method->count(), 4);
    EXPECT_EQ(method->itemText(3).toStdString(), "MT_IQ");
    EXPECT_EQ(version->currentText().toStdString(), "2");
    method->setCurrentIndex(3);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user, so
    // the handler is called by hand. It swaps the version shown from 2, that of method 0, to 3,
    // that of method 3.
    setup.ComboBoxFSIMChange();
    EXPECT_EQ(version->currentText().toStdString(), "3");
    setup.TBXItemApplyClick();
    EXPECT_EQ(setup.f_config.FSI.FSIMethod, 3);
    EXPECT_EQ(setup.f_config.FSI.FSIVersionIQ, 3);
    EXPECT_EQ(setup.f_config.FSI.FSIVersionZURU, 2);
}

TEST_F(SetupWindowTest, ApplyThroughTheMainWindowAndClosingKeepsWhatWasApplied) {
    auto window = make_window();
    window->SetSetupWindow(&setup);
    t_configRecord& settings = tarvano_software().GetSettings().f_config;
    settings.View3D.LineWidth = 1.0f;
    setup.Initialise(settings);

    // Ok: applied and closed.
    when_modal([this](QWidget*) {
        type("EditLineWidth", "2.5");
        setup.GetCommands().ok->trigger();
    });
    EXPECT_EQ(setup.exec(), QDialog::Accepted);
    EXPECT_EQ(settings.View3D.LineWidth, 2.5f);
    EXPECT_EQ(settings, setup.f_config);

    // Cancel right after Apply: the applied value stays, the unapplied edit is lost.
    when_modal([this](QWidget*) {
        type("EditLineWidth", "3");
        setup.TBXItemApplyClick();
        type("EditLineWidth", "4");
        setup.TBXItemCancelClick();
    });
    window->TBXItemSetupClick();
    EXPECT_EQ(settings.View3D.LineWidth, 3.0f);
    // Cancel clears the mark although the 3 was applied and stays in force, so a false f_valide
    // does not mean that the settings are unchanged.
    EXPECT_FALSE(setup.f_valide);

    // Closing by the frame leaves the mark set.
    when_modal([this](QWidget*) {
        setup.TBXItemApplyClick();
        setup.close();
    });
    window->TBXItemSetupClick();
    EXPECT_TRUE(setup.f_valide);
    window->SetSetupWindow(nullptr);
}

// Along one axis: whether the opened frame's centre is the main window's, or the frame was moved
// only as far as the screen's area needs.
bool centred_or_kept_on_screen(int p_opened, int p_main, int p_low, int p_high, int p_areaLow,
                               int p_areaHigh) {
    // Two pixels are allowed for the halves lost when a centre is computed in whole pixels. With
    // the main centre at 900, an opened centre of 899 passes; one of 700 passes only if the frame
    // touches either end of the area.
    return std::abs(p_opened - p_main) <= 2 || p_low == p_areaLow || p_high == p_areaHigh;
}

TEST_F(SetupWindowTest, OpensCentredOnTheMainWindowWithItsPagesWholeWithinTheScreen) {
    auto window = make_window();
    window->setGeometry(60, 40, 856, 537);
    window->show();
    // Made with the main window as parent and declared after it, so it is destroyed first; the
    // other way round the parent would delete an object that lives on the stack.
    TFormSetupTarvano own(window.get());
    window->SetSetupWindow(&own);
    const QRect area = window->screen()->availableGeometry();
    auto* pages = own.findChild<QStackedWidget*>();
    ASSERT_NE(pages, nullptr);
    // What each page asks for to show whole; the page that scrolls asks through its content.
    QSize needed;
    for (int i = 0; i < pages->count(); ++i) {
        const auto* scroll = qobject_cast<const QScrollArea*>(pages->widget(i));
        // The size starts invalid at -1 by -1, which expandedTo replaces with the first page's
        // hint. A scroll area caps its own hint, so its content is asked instead.
        needed = needed.expandedTo(scroll != nullptr ? scroll->widget()->sizeHint()
                                                     : pages->widget(i)->sizeHint());
    }
    // The last place brings the edge rule into play: at a width of 856 the main window's centre is
    // 428 from its left edge, so about 128 pixels past the right side of the area, where a centred
    // dialog would leave the screen.
    for (const QPoint place :
         {QPoint(60, 40), QPoint(20, 70), QPoint(area.right() - 300, area.bottom() - 200)}) {
        window->move(place);
        QRect opened;
        QSize shown;
        // Starts as true so that a dialog that never opened fails below: the empty rectangle is
        // not as large as the screen, while scrolled would claim that it is.
        bool scrolled = true;
        when_modal([&](QWidget* p_dialog) {
            opened = p_dialog->frameGeometry();
            shown = pages->size();
            const auto* scroll = own.findChild<QScrollArea*>();
            scrolled = scroll->horizontalScrollBar()->isVisible() || scroll->verticalScrollBar()->isVisible();
            own.TBXItemCancelClick();
        });
        window->TBXItemSetupClick();
        SCOPED_TRACE(std::to_string(opened.x()) + "," + std::to_string(opened.y()) + " " +
                     std::to_string(opened.width()) + " x " + std::to_string(opened.height()));
        // Every page whole, unless the screen is narrower or lower than that: the window then
        // takes all it has.
        EXPECT_TRUE(shown.width() >= needed.width() || opened.width() == area.width());
        EXPECT_TRUE(shown.height() >= needed.height() || opened.height() == area.height());
        // Scroll bars and a dialog as large as the screen go together: either both are there or
        // neither.
        EXPECT_EQ(scrolled, opened.width() == area.width() || opened.height() == area.height());
        EXPECT_TRUE(area.contains(opened));
        const QRect main = window->frameGeometry();
        EXPECT_TRUE(centred_or_kept_on_screen(opened.center().x(), main.center().x(), opened.left(),
                                              opened.right(), area.left(), area.right()));
        EXPECT_TRUE(centred_or_kept_on_screen(opened.center().y(), main.center().y(), opened.top(),
                                              opened.bottom(), area.top(), area.bottom()));
    }
    window->SetSetupWindow(nullptr);
}

// ShowOnPage opens the dialog modally on the given page, and that page stays the active one:
// neither the later Initialise nor exec returns to the 3D view.
TEST_F(SetupWindowTest, AWindowOpenedOnAPageWithoutTabReopensThere) {
    EXPECT_EQ(setup.GetActivePage(), kSetupPage3DView);
    setup.Initialise(sample_record());
    when_modal([this](QWidget*) {
        EXPECT_EQ(control<QLineEdit>("EditServerURL")->text().toStdString(), "https://orders.example");
        EXPECT_TRUE(control<QLineEdit>("EditServerURL")->isVisible());
        setup.TBXItemCancelClick();
    });
    setup.ShowOnPage(kSetupPageConnection);
    setup.Initialise(sample_record());
    EXPECT_EQ(setup.GetActivePage(), kSetupPageConnection);
    when_modal([this](QWidget*) {
        EXPECT_TRUE(control<QLineEdit>("EditServerURL")->isVisible());
        setup.TBXItemCancelClick();
    });
    setup.exec();
}

TEST_F(SetupWindowTest, MouseLinkWithoutServiceTellsAndStaysDisabledUntilTheNextFill) {
    setup.f_mouseServiceProbe = [] { return false; };
    setup.Initialise(sample_record());
    QLabel* link = control<QLabel>("TBXLinkRegister3DConnexionLibrary");
    EXPECT_EQ(control<QLabel>("LabelTdxInputStatus")->text().toStdString(),
              "3DConnexion library not registered!");
    EXPECT_TRUE(link->isEnabled());
    setup.TBXLinkRegister3DConnexionLibraryClick();
    ASSERT_EQ(notifier.messages.size(), 1u);
    EXPECT_EQ(notifier.messages[0], "The 3D mouse service spacenavd was not found!");
    EXPECT_FALSE(link->isEnabled());
    setup.f_mouseServiceProbe = [] { return true; };
    // Called directly, so the handler runs even though the link is disabled by now; the probe is
    // asked anew on this click.
    setup.TBXLinkRegister3DConnexionLibraryClick();
    EXPECT_EQ(notifier.messages.back(),
              "Please restart the software in order to use your 3DConnexion device!");
    setup.FillInterfaceFromConfig();
    EXPECT_TRUE(link->isEnabled());
    t_configRecord registered = sample_record();
    registered.View3D.TdxInputDLLRegistered = true;
    setup.Initialise(registered);
    EXPECT_FALSE(link->isEnabled());
    EXPECT_EQ(control<QLabel>("LabelTdxInputStatus")->text().toStdString(),
              "3DConnexion library already registered!");
}

TEST_F(SetupWindowTest, SwatchTakesTheChosenColourAsASettingsValue) {
    setup.show();
    setup.SetActivePage(kSetupPage3DView);
    setup.Initialise(sample_record());
    QColor offered;
    // Takes the place of the colour dialog. It refers to a local of this test while the window
    // lives on in the fixture; the assignment further down drops that reference.
    setup.f_colourChooser = [&offered](const QColor& p_initial) -> std::optional<QColor> {
        offered = p_initial;
        return QColor(0x11, 0x22, 0x33);
    };
    t_configRecord record = sample_record();
    record.View3D.BackGroundColor = 0x00FF0000; // blue
    setup.Initialise(record);
    QTest::mouseClick(control<SetupColourSwatch>("ShapeBgColor"), Qt::LeftButton);
    EXPECT_EQ(offered, QColor(0, 0, 0xFF));
    setup.TBXItemApplyClick();
    // The record keeps red in the lowest byte and blue in the third: the chosen 11, 22, 33 (hex)
    // becomes 0x00332211, just as 0x00FF0000 was offered as blue.
    EXPECT_EQ(setup.f_config.View3D.BackGroundColor, 0x00332211);
    // A cancelled choice keeps the colour.
    setup.f_colourChooser = [](const QColor&) -> std::optional<QColor> { return std::nullopt; };
    // The other swatch's colour is 0 in the sample record, so any other value would mean that the
    // empty answer was taken for a colour.
    setup.ShapeRefPlanColorMouseUp();
    setup.TBXItemApplyClick();
    EXPECT_EQ(setup.f_config.View3D.ReferencePlanColor, 0);
}

} // namespace
} // namespace tv::test
