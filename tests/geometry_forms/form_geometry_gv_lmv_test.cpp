// The mainsail entry form: controls to sheet and back, the max leech and boom angle pair, final
// lengths and margins, the custom roach, the rule girths, the layout by method, the estimates
// from the boat and the checks.
#include "geometry_forms/form_geometry_gv_lmv.h"

#include "form_units.h"
#include "measurement/boat_sheet.h"
#include "measurement/mainsail_sheet.h"
#include "support/recording_notifier.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <tuple>

namespace tv {
namespace {

// Fixture for the mainsail form tests, used as a round trip: fields set on the sheet, open(),
// changes to the controls, then stored(). Copying that result back into the sheet and opening
// again checks the way back. The units member comes before the form, so it is in place while the
// form is built.
class MainsailFormTest : public ::testing::Test {
protected:
    MainsailFormTest() : units(TU_M, 3, TU_DEGRE, 1) {}

    // Shows the sheet in the form.
    void open() {
        // The pointer has to be set first, since the fill reads the sheet through it. Calling
        // open() again reloads the controls and replaces what was typed.
        form.f_geometry = &sheet;
        std::string errors;
        form.FillInterfaceWithGeometry(errors);
        // Filling must not report errors, even for the default sheet that many tests open.
        EXPECT_EQ(errors, "");
    }
    // The sheet as the form would write it.
    std::unique_ptr<t_GvLmvOD> stored() {
        auto out = std::make_unique<t_GvLmvOD>();
        // Starting from the sheet's values is what lets an unreadable control keep the old number:
        // the form skips that field and the copied value remains.
        out->TransfererFrom(sheet);
        form.FillGeometryObjWithInterface(*out);
        return out;
    }

    test::FormUnits units;
    t_GvLmvOD sheet;
    TFormGeometryGvLmv form;
};

TEST_F(MainsailFormTest, ControlsGoIntoTheirFields) {
    // Ties a control to the field it writes. Both are pointers to members, so the table does not
    // depend on a particular form or sheet object.
    struct FieldCase {
        TLabeledEdit* TFormGeometryGvLmv::*edit;
        const char* text;
        float t_GvLmvOD::*field;
        float expected;
    };
    // Gives the maximum foot a known value, so the "not a number" case can show that unreadable
    // text leaves 3.0 and does not store 0.
    sheet.f_B_MAXFOOT = 3.0f;
    const FieldCase cases[] = {
        {&TFormGeometryGvLmv::LabeledEditMaxLuff, "10.3", &t_GvLmvOD::f_B_MAXLUFF, 10.3f},
        {&TFormGeometryGvLmv::LabeledEditMaxFoot, "not a number", &t_GvLmvOD::f_B_MAXFOOT, 3.0f},
        {&TFormGeometryGvLmv::LabeledEditHead_b, "0.2", &t_GvLmvOD::f_B_HEAD, 0.2f},
        {&TFormGeometryGvLmv::LabeledEditHeadMargin, "0.05", &t_GvLmvOD::f_B_HEADMARGIN, 0.05f},
        {&TFormGeometryGvLmv::LabeledEditClewMargin, "0.07", &t_GvLmvOD::f_B_CLEWMARGIN, 0.07f},
        {&TFormGeometryGvLmv::LabeledEditSheetingAngle, "4.5", &t_GvLmvOD::f_B_SHEETINGANGLE, 4.5f},
        {&TFormGeometryGvLmv::LabeledEditSlidesOffset, "0.02", &t_GvLmvOD::f_B_SLIDESOFFSET, 0.02f},
        {&TFormGeometryGvLmv::LabeledEditLuff, "11", &t_GvLmvOD::f_S_LUFF, 11.0f},
        {&TFormGeometryGvLmv::LabeledEditLeech, "11.5", &t_GvLmvOD::f_S_LEECH, 11.5f},
        {&TFormGeometryGvLmv::LabeledEditFoot, "3.9", &t_GvLmvOD::f_S_FOOT, 3.9f},
        {&TFormGeometryGvLmv::LabeledEditHead, "0.15", &t_GvLmvOD::f_S_HEAD, 0.15f},
        {&TFormGeometryGvLmv::LabeledEditLeechRoachMaxCamberValue, "0.3", &t_GvLmvOD::f_BS_LEECHROACHCAMBER,
         0.3f},
        {&TFormGeometryGvLmv::LabeledEditLeechRoachMaxCamberPosition, "7.1",
         &t_GvLmvOD::f_BS_LEECHROACHCAMBERPOS, 7.1f},
        {&TFormGeometryGvLmv::LabeledEditM_78, "1.1", &t_GvLmvOD::f_M_78, 1.1f},
        {&TFormGeometryGvLmv::LabeledEditM_34, "1.9", &t_GvLmvOD::f_M_34, 1.9f},
        {&TFormGeometryGvLmv::LabeledEditM_12, "2.6", &t_GvLmvOD::f_M_12, 2.6f},
        {&TFormGeometryGvLmv::LabeledEditM_14, "3.1", &t_GvLmvOD::f_M_14, 3.1f},
        {&TFormGeometryGvLmv::LabeledEditM_P, "12", &t_GvLmvOD::f_M_P, 12.0f},
        {&TFormGeometryGvLmv::LabeledEditM_E, "4", &t_GvLmvOD::f_M_E, 4.0f},
    };
    // Has to come before the texts are set, because filling the form would overwrite them.
    open();
    for (const FieldCase& c : cases)
        (form.*c.edit)->setText(c.text);
    form.LabeledEditCrane->setText("0.25");
    form.LabeledEditTackToBackstay->setText("4");
    form.LabeledEditMaxLuffTopMast->setText("0.3");
    form.LabeledEditMeasurementID->setText("  Main 1 ");
    form.ComboBoxJauge->setEditText("IRC");
    form.CheckBoxMeasurementRules->setChecked(true);
    // Line ends differ on the two sides: the control uses "\n" and the sheet stores "\r\n". The
    // second open() below checks that they are turned back.
    form.MemoComment->setPlainText("one\ntwo");
    const auto out = stored();
    for (const FieldCase& c : cases)
        EXPECT_FLOAT_EQ((*out).*c.field, c.expected) << (form.*c.edit)->objectName().toStdString() << c.text;
    EXPECT_FLOAT_EQ(out->f_B_CRANE, 0.25f);
    EXPECT_FLOAT_EQ(out->f_B_TACKBACKSTAY, 4.0f);
    EXPECT_FLOAT_EQ(out->f_B_MAXLUFFTOTOPMAST, 0.3f);
    EXPECT_EQ(out->f_identificateur, "Main 1");
    EXPECT_EQ(out->f_NomJauge, "IRC");
    EXPECT_EQ(out->f_ISMEASUREDSAIL, 1);
    EXPECT_EQ(out->f_COMMENT, "one\r\ntwo");
    // The form is still in boat mode, yet the sail fields of the table were stored too. The mode
    // does not limit which values are written.
    EXPECT_EQ(out->f_ISBOATMEASUREMENT, 1);

    // Shown again as stored, in the large unit with its digits.
    sheet.TransfererFrom(*out);
    open();
    EXPECT_EQ(form.LabeledEditMaxLuff->text(), "10.300");
    EXPECT_EQ(form.LabeledEditSheetingAngle->text(), "4.5");
    EXPECT_EQ(form.MemoComment->toPlainText(), "one\ntwo");
    EXPECT_TRUE(form.CheckBoxMeasurementRules->isChecked());
}

TEST_F(MainsailFormTest, LengthsReadAndShowInFeet) {
    // Takes over from the fixture's metre settings for the rest of this test. The sheet itself
    // stays in metres: 10 ft typed is stored as 3.048.
    test::FormUnits feet(TU_FOOT, 2, TU_DEGRE, 1);
    open();
    form.LabeledEditMaxLuff->setText("10");
    EXPECT_NEAR(stored()->f_B_MAXLUFF, 3.048f, 1e-5);
    // The opposite direction: 3.048 m in the sheet must read 10.00, with the 2 decimals asked for
    // above.
    sheet.f_B_MAXLUFF = 3.048f;
    open();
    EXPECT_EQ(form.LabeledEditMaxLuff->text(), "10.00");
    form.show();
    // The caption carries the unit symbol, built here with the same function so that the test does
    // not fix how feet are written.
    EXPECT_EQ(form.LabeledEditMaxLuff->EditLabel->text(),
              QString::fromStdString("Max-luff (" + unit_symbol(TU_FOOT, TM_LONGUEUR, true, false) + ")"));
    EXPECT_EQ(form.RadioButtonBoomAngle->text(), "Boom angle (°)");
}

TEST_F(MainsailFormTest, MaxLeechAndBoomAngleFollowEachOther) {
    sheet.f_B_MAXLUFF = 10;
    sheet.f_B_MAXFOOT = 3;
    // A max leech of 0 counts as not given, so the form opens on the boom angle and works out the
    // leech from it, with the foot and luff as the two sides.
    sheet.f_B_MAXLEECH = 0;
    sheet.f_B_BOOMANGLE = 85;
    open();
    EXPECT_TRUE(form.RadioButtonBoomAngle->isChecked());
    EXPECT_EQ(form.LabeledEditBoomAngle->text(), "85.0");
    EXPECT_EQ(form.LabeledEditMaxLeech->text(),
              large_length_text(t_GvLmvOD::TriangleSideFromAngle(85, 3, 10)));

    form.LabeledEditMaxLeech->clear();
    // Real key strokes, because typing makes a line edit emit textEdited and setText() does not.
    // The number is chosen for a right angle: √(10² + 3²) = √109, so the angle must become 90.0.
    QTest::keyClicks(form.LabeledEditMaxLeech, QString::number(std::sqrt(109.0), 'f', 4));
    EXPECT_TRUE(form.RadioButtonMaxLeech->isChecked());
    EXPECT_EQ(form.LabeledEditBoomAngle->text(), "90.0");
    const auto out = stored();
    EXPECT_NEAR(out->f_B_MAXLEECH, std::sqrt(109.0f), 1e-3);
    // The value that was not chosen is stored as -1. This is how the next open() knows that the
    // max leech is the one entered.
    EXPECT_FLOAT_EQ(out->f_B_BOOMANGLE, -1);

    // A stored max leech opens on its radio with the angle computed.
    sheet.TransfererFrom(*out);
    open();
    EXPECT_TRUE(form.RadioButtonMaxLeech->isChecked());
    EXPECT_EQ(form.LabeledEditBoomAngle->text(), "90.0");
}

TEST_F(MainsailFormTest, FinalLengthsGiveTheMargins) {
    // An index beyond the list must not leave the combo box without a selection. It opens on 1,
    // and 1 is also what is stored afterwards.
    sheet.f_B_MeasurementMethod = 5; // above 1 shows the last method
    open();
    EXPECT_EQ(form.ComboBoxMeasurementMethod->currentIndex(), 1);
    form.LabeledEditMaxLuff->setText("10.3");
    form.LabeledEditMaxFoot->setText("3.2");
    // In this method the margins are not typed but derived: 10.3 - 10.25 = 0.05 at the head and
    // 3.2 - 3.1 = 0.1 at the clew.
    form.LabeledEditFinalLuff->setText("10.25");
    form.LabeledEditFinalFoot->setText("3.1");
    const auto out = stored();
    EXPECT_NEAR(out->f_B_HEADMARGIN, 0.05f, 1e-5);
    EXPECT_NEAR(out->f_B_CLEWMARGIN, 0.1f, 1e-5);
    EXPECT_EQ(out->f_B_MeasurementMethod, 1);
    // The final lengths have to survive a save and reload: the luff reads 10.250 again, next to
    // its margin of 0.050.
    sheet.TransfererFrom(*out);
    open();
    EXPECT_EQ(form.LabeledEditFinalLuff->text(), "10.250");
    EXPECT_EQ(form.LabeledEditHeadMargin->text(), "0.050");
}

TEST_F(MainsailFormTest, UncheckedCustomRoachStoresNoPosition) {
    sheet.f_BS_LEECHROACHCAMBER = 0.3f;
    // A stored position is what opens the form with the custom roach checked. A position of -1
    // opens it unchecked, as shown further down.
    sheet.f_BS_LEECHROACHCAMBERPOS = 7.1f;
    open();
    EXPECT_TRUE(form.CheckBoxCustomLeechRoach->isChecked());
    EXPECT_FALSE(form.PanelLeechRoachValues->isHidden());
    // Unchecking resets the values and does not just hide them: the camber goes to 0 and the
    // position to -1, the mark for no custom roach.
    form.CheckBoxCustomLeechRoach->click();
    EXPECT_EQ(form.LabeledEditLeechRoachMaxCamberValue->text(), "0.000");
    EXPECT_EQ(form.LabeledEditLeechRoachMaxCamberPosition->text(), "-1.0");
    EXPECT_TRUE(form.PanelLeechRoachValues->isHidden());
    // The temporary sheet lives until the end of this statement, so its values are copied before
    // it is destroyed.
    sheet.TransfererFrom(*stored());
    EXPECT_FLOAT_EQ(sheet.f_BS_LEECHROACHCAMBERPOS, -1);
    open();
    EXPECT_FALSE(form.CheckBoxCustomLeechRoach->isChecked());
    // Checking the box again must not bring the -1 into view as if it were a length. The position
    // starts from 0.
    form.CheckBoxCustomLeechRoach->click();
    EXPECT_EQ(form.LabeledEditLeechRoachMaxCamberPosition->text(), "0.000");
}

TEST_F(MainsailFormTest, RuleNamesTheGirths) {
    // Captions run from the top girth down to the bottom one. The empty rule follows IRC, so it
    // also shows that the plain names come back, and an unlisted rule such as SRS gets the same
    // plain names.
    const struct {
        const char* rule;
        QStringList captions;
    } cases[] = {
        {"IMS", {"MGT (7/8)", "MGU (3/4)", "MGM (1/2)", "MGL (1/4)"}},
        {"IRC", {"MUW (7/8)", "MTW (3/4)", "MHW (1/2)", "MLW (1/4)"}},
        {"", {"Top girth (7/8)", "Upper girth (3/4)", "Middle girth (1/2)", "Bottom girth (1/4)"}},
        {"SRS", {"Top girth (7/8)", "Upper girth (3/4)", "Middle girth (1/2)", "Bottom girth (1/4)"}},
    };
    for (const auto& c : cases) {
        // The rule is entered as free text, so a name that is not in the list can be tried too.
        form.ComboBoxJauge->setEditText(c.rule);
        EXPECT_EQ(
            (QStringList{form.LabeledEditM_78->EditLabel->text(), form.LabeledEditM_34->EditLabel->text(),
                         form.LabeledEditM_12->EditLabel->text(), form.LabeledEditM_14->EditLabel->text()}),
            c.captions)
            << c.rule;
    }
}

TEST_F(MainsailFormTest, PanelsFollowTheMethods) {
    open();
    // Snapshot of the parts that depend on the method. Comparing the whole set catches a panel
    // left over from the previous method as well as a missing one.
    struct Shown {
        bool rig1, rig2, rig3, rig4, sail, estimate, maxCamber;
    };
    auto shown = [&] {
        // isHidden() looks at the widget's own state, so it works although the form is never shown
        // in this test. isVisible() would be false throughout.
        return Shown{!form.PanelRig1->isHidden(),
                     !form.PanelRig2->isHidden(),
                     !form.PanelRig3->isHidden(),
                     !form.PanelRig4->isHidden(),
                     !form.PanelSail->isHidden(),
                     !form.PanelEstimate->isHidden(),
                     !form.ButtonEstimateMaxCamber->isHidden()};
    };
    // Takes the snapshot once and compares it field by field, with the text naming the step that
    // failed.
    auto expect = [&](Shown s, const char* what) {
        const Shown now = shown();
        EXPECT_EQ(now.rig1, s.rig1) << what;
        EXPECT_EQ(now.rig2, s.rig2) << what;
        EXPECT_EQ(now.rig3, s.rig3) << what;
        EXPECT_EQ(now.rig4, s.rig4) << what;
        EXPECT_EQ(now.sail, s.sail) << what;
        EXPECT_EQ(now.estimate, s.estimate) << what;
        EXPECT_EQ(now.maxCamber, s.maxCamber) << what;
    };
    // State right after opening: boat measurements with margins, so the third rig panel is shown
    // and the second, for final lengths, is not.
    expect({true, false, true, true, false, false, true}, "rig, margins");
    EXPECT_TRUE(form.PanelRig1->isEnabled());
    EXPECT_FALSE(form.ImageMainsailMeasurementBoat->isHidden());
    EXPECT_TRUE(form.ImageMainsailMeasurementFloor->isHidden());

    form.ComboBoxMeasurementMethod->setCurrentIndex(1);
    // Setting the index from code does not emit activated, which Qt keeps for a choice made by the
    // user, so the test emits it itself.
    emit form.ComboBoxMeasurementMethod->activated(1);
    expect({true, true, false, true, false, false, true}, "rig, final lengths");

    form.RadioButtonSailMeasurements->click();
    expect({false, false, false, false, true, true, false}, "sail");
    // The rig panel is disabled as well as hidden, and the sail panel takes its place as the
    // enabled one.
    EXPECT_FALSE(form.PanelRig1->isEnabled());
    EXPECT_TRUE(form.PanelSail->isEnabled());
    EXPECT_TRUE(form.ImageMainsailMeasurementBoat->isHidden());
    EXPECT_FALSE(form.ImageMainsailMeasurementFloor->isHidden());

    EXPECT_TRUE(form.PanelRules->isHidden());
    // The rules panel depends on its own check box, whichever measurement method is in use.
    form.CheckBoxMeasurementRules->click();
    EXPECT_FALSE(form.PanelRules->isHidden());
}

TEST_F(MainsailFormTest, EstimatesComeFromTheBoat) {
    test::RecordingNotifier notifier;
    open();
    // Called before InitValuesFromBoatPC, so the form has no boat yet. It must return without
    // touching the luff.
    form.EstimateMeasurements(); // no boat: nothing
    EXPECT_EQ(form.LabeledEditLuff->text(), "0.000");

    t_BoatGenOD boat;
    boat.f_P = 10.3f;
    boat.f_E = 3.2f;
    form.InitValuesFromBoatPC(&boat);
    // Set on purpose, so that the check below shows the estimate turning the custom roach off.
    form.CheckBoxCustomLeechRoach->setChecked(true);
    // The luff takes P and the foot takes E. The leech is the hypotenuse, √(10.3² + 3.2²), about
    // 10.786, and the head of 0.103 is a hundredth of the luff.
    form.LaunchActionsModeAuto(0);
    EXPECT_TRUE(form.RadioButtonSailMeasurements->isChecked());
    EXPECT_EQ(form.LabeledEditLuff->text(), "10.300");
    EXPECT_EQ(form.LabeledEditFoot->text(), "3.200");
    EXPECT_EQ(form.LabeledEditLeech->text(), large_length_text(std::sqrt(10.3f * 10.3f + 3.2f * 3.2f)));
    EXPECT_EQ(form.LabeledEditHead->text(), "0.103");
    EXPECT_FALSE(form.CheckBoxCustomLeechRoach->isChecked());
    EXPECT_TRUE(form.RadioButtonModeIJPE->isChecked());
    EXPECT_EQ(stored()->f_ModeIJPE, 1);

    // The head depends on the type passed in: with 6 it becomes a third of the foot, 3.2 / 3,
    // about 1.067, instead of the small head above.
    form.LaunchActionsModeAuto(6);
    EXPECT_EQ(form.LabeledEditHead->text(), large_length_text(3.2f / 3));

    // Leaving quotation mode is a reminder.
    form.RadioButtonMeasurementMode->click();
    // The whole list is compared, so this also proves that none of the earlier estimates sent a
    // message.
    EXPECT_EQ(notifier.messages,
              (std::vector<std::string>{"Please check that you don't leave some estimated measurements."}));

    form.UsePClick();
    form.UseEClick();
    EXPECT_EQ(form.LabeledEditFinalLuff->text(), "10.300");
    EXPECT_EQ(form.LabeledEditFinalFoot->text(), "3.200");
}

TEST_F(MainsailFormTest, BoatFillsOnlyEmptyValues) {
    // One value is already filled and the others are not. The boat's E of 3.5 must not replace
    // this 4, while the empty max luff takes P.
    sheet.f_B_MAXFOOT = 4;
    open();
    t_BoatGenOD boat;
    boat.f_P = 12;
    boat.f_E = 3.5f;
    boat.f_jauge = "IMS";
    form.GetDefaultValuesFromBoatPC(&boat);
    EXPECT_EQ(form.LabeledEditMaxLuff->text(), "12.000");
    EXPECT_EQ(form.LabeledEditMaxFoot->text(), "4.000");
    // The rule comes from the boat as well, and the girth captions have to follow it just as they
    // do when it is typed.
    EXPECT_EQ(form.ComboBoxJauge->currentText(), "IMS");
    EXPECT_EQ(form.LabeledEditM_78->EditLabel->text(), "MGT (7/8)");
}

TEST_F(MainsailFormTest, ChecksGoThroughATemporarySheet) {
    open();
    form.RadioButtonSailMeasurements->click();
    form.LabeledEditMeasurementID->setText(" Main 2 ");
    // Text already present must be kept, with the new errors added behind it. The rfind() call at
    // position 0 checks that the string still begins with it.
    std::string errors = "before";
    std::string ident;
    EXPECT_FALSE(form.CheckInputValues(errors, ident));
    EXPECT_EQ(ident, "Main 2");
    EXPECT_NE(errors.find("Luff"), std::string::npos) << errors;
    EXPECT_EQ(errors.rfind("before", 0), 0u) << errors;
    // The edited sheet is left as it was.
    EXPECT_EQ(sheet.f_ISBOATMEASUREMENT, 1);

    form.LabeledEditLuff->setText("10");
    form.LabeledEditLeech->setText("10.5");
    form.LabeledEditFoot->setText("3");
    form.LabeledEditHead->setText("0.1");
    // Errors are appended, so the old text has to go before an empty result can mean that nothing
    // was found.
    errors.clear();
    EXPECT_TRUE(form.CheckInputValues(errors, ident));
    EXPECT_EQ(errors, "");
}

TEST_F(MainsailFormTest, OrderParametersPresetTheSailMeasurements) {
    open();
    TStringList names;
    TStringList values;
    t_listeUniteMesure units_list;
    t_listeTypeMesure types;
    // An order parameter is spread over four parallel lists: name, value, unit and type.
    // "Guindant" fills the luff and the lower-case "foot" fills the foot. The unit is applied on
    // the way in: 12000 mm shows as 12.000 m.
    for (const auto& [name, value, unit] : {std::tuple{"Guindant", "12000", TU_MM},
                                            std::tuple{"foot", "4", TU_M}, std::tuple{"Leech", "0", TU_M}}) {
        names.Add(name);
        values.Add(value);
        units_list.ajouter(unit);
        types.ajouter(TM_LONGUEUR);
    }
    form.InitFromInfosTNParamValues(&names, &values, &units_list, &types);
    EXPECT_EQ(form.LabeledEditLuff->text(), "12.000");
    EXPECT_EQ(form.LabeledEditFoot->text(), "4.000");
    EXPECT_EQ(form.LabeledEditLeech->text(), "0.000"); // not above 0.001: left
    // The list of values may be null. No expectation follows, so the test passes here as long as
    // the call returns normally.
    form.InitFromInfosTNParamValues(&names, nullptr, &units_list, &types);
}

TEST_F(MainsailFormTest, HintKeysReachTheirControls) {
    TStringList keys;
    TStringList texts;
    // Three keys from different parts of the form stand for the rest. The girth key ends in 25 and
    // belongs to the quarter girth, the control M_14.
    for (const auto& [key, text] : {std::pair{"#Main_BM_MaxLuff", "Luff on the mast"},
                                    std::pair{"#Main_MeasurementRules_Girth_25", "Quarter girth"},
                                    std::pair{"#Main_Comment", "Anything else"}}) {
        keys.Add(key);
        texts.Add(text);
    }
    form.set_Hints(&keys, &texts);
    EXPECT_EQ(form.LabeledEditMaxLuff->toolTip(), "Luff on the mast");
    EXPECT_EQ(form.LabeledEditM_14->toolTip(), "Quarter girth");
    EXPECT_EQ(form.MemoComment->toolTip(), "Anything else");
    EXPECT_EQ(form.f_identificateurGeo, "Mainsail");
    EXPECT_EQ(form.windowTitle(), "Mainsail information");
}

TEST_F(MainsailFormTest, ShiftControlClickFillsSampleValues) {
    open();
    // A click with Shift and Control on a sail field fills the sail samples, including the roach.
    // The texts are put in as they are, hence "10.7" and not "10.700".
    QTest::mouseClick(form.LabeledEditLuff, Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(form.LabeledEditLeech->text(), "10.7");
    EXPECT_EQ(form.LabeledEditLeechRoachMaxCamberPosition->text(), "7.1");
    // The same click on a boat field fills the rig samples instead. They include a boom angle, so
    // its radio must be checked as well.
    QTest::mouseClick(form.LabeledEditMaxLuff, Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(form.LabeledEditBoomAngle->text(), "88.0");
    EXPECT_TRUE(form.RadioButtonBoomAngle->isChecked());
    EXPECT_EQ(form.LabeledEditFinalLuff->text(), "10.25");
    EXPECT_EQ(form.LabeledEditTackToBackstay->text(), "4.0");
}

} // namespace
} // namespace tv
