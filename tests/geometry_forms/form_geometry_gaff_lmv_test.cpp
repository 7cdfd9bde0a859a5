// The gaff sail entry form: controls to sheet and back with the optional lengths and angles, the
// head twist kept in radians, and the layout by method.
#include "geometry_forms/form_geometry_gaff_lmv.h"

#include "form_units.h"
#include "measurement/gaff_sheet.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <numbers>

namespace tv {
namespace {

// Checks the gaff sail form in both directions: typed controls are stored in a copy of the sheet,
// and that copy is loaded back and compared with the text shown. open() fills the controls from
// the fixture's sheet, and stored() returns what the form would write. The form can work by rig or
// by sail measurements, and the tests also cover which panel shows and what an optional value
// becomes when left out. Most tests never show the window, so they ask isHidden() about the
// panels.
class GaffFormTest : public ::testing::Test {
protected:
    GaffFormTest() : units(TU_M, 3, TU_DEGRE, 1) {}

    void open() {
        form.f_geometry = &sheet;
        std::string errors;
        form.FillInterfaceWithGeometry(errors);
    }
    std::unique_ptr<t_GaffGenOD> stored() {
        auto out = std::make_unique<t_GaffGenOD>();
        // An unreadable sail length falls back on the value copied here, so the copy has to come
        // before the form writes.
        out->TransfererFrom(sheet);
        form.FillGeometryObjWithInterface(*out);
        return out;
    }

    test::FormUnits units;
    t_GaffGenOD sheet;
    TFormGeometryGaffLmv form;
};

TEST_F(GaffFormTest, ControlsGoIntoTheirFieldsAndBack) {
    // Holds both halves of the trip: the value expected in the sheet and the text expected once
    // that sheet is shown again.
    struct GaffFieldCase {
        TLabeledEdit* TFormGeometryGaffLmv::*edit;
        const char* text;
        float t_GaffGenOD::*field;
        float stored;
        const char* shown;
    };
    // An omitted length is stored as 0 and an omitted boom angle as 100000, and both show as
    // blank. The rig's twist stays in degrees, while the sail's is kept in radians, so 20 is
    // stored as about 0.349 and shown as 20.0.
    const GaffFieldCase cases[] = {
        {&TFormGeometryGaffLmv::LabeledEditTackToThroat, "4", &t_GaffGenOD::f_B_LuffStraightLength, 4,
         "4.000"},
        {&TFormGeometryGaffLmv::LabeledEditTackToClew, "3.5", &t_GaffGenOD::f_B_FootStraightLength, 3.5f,
         "3.500"},
        {&TFormGeometryGaffLmv::LabeledEditClewToThroat, "", &t_GaffGenOD::f_B_ClewThroatStraightLength, 0,
         ""},
        {&TFormGeometryGaffLmv::LabeledEditBoomAngle, "", &t_GaffGenOD::f_B_BoomAngleVsVertDeg, 100000, ""},
        {&TFormGeometryGaffLmv::LabeledEditThroatToPeak, "4.2", &t_GaffGenOD::f_B_HeadStraightLength, 4.2f,
         "4.200"},
        {&TFormGeometryGaffLmv::LabeledEditGaffTwist, "10", &t_GaffGenOD::f_B_HeadTwistDeg, 10, "10.0"},
        {&TFormGeometryGaffLmv::LabeledEditTackToPeak, "", &t_GaffGenOD::f_B_TackToPeakStraightLength, 0, ""},
        {&TFormGeometryGaffLmv::LabeledEditClewtoPeak, "6", &t_GaffGenOD::f_B_LeechStraightLength, 6,
         "6.000"},
        {&TFormGeometryGaffLmv::LabeledEditGaffAngle, "45", &t_GaffGenOD::f_B_HeadAngleVsVertDeg, 45, "45.0"},
        {&TFormGeometryGaffLmv::LabeledEditSailLuff, "4.1", &t_GaffGenOD::f_S_LUFF, 4.1f, "4.100"},
        {&TFormGeometryGaffLmv::LabeledEditSailLeech, "6", &t_GaffGenOD::f_S_LEECH, 6, "6.000"},
        {&TFormGeometryGaffLmv::LabeledEditSailFoot, "not a number", &t_GaffGenOD::f_S_FOOT, 3, "3.000"},
        {&TFormGeometryGaffLmv::LabeledEditSailHead, "4", &t_GaffGenOD::f_S_HEAD, 4, "4.000"},
        {&TFormGeometryGaffLmv::LabeledEditSailClewThroat, "5.5", &t_GaffGenOD::f_S_CLEWTHROAT, 5.5f,
         "5.500"},
        {&TFormGeometryGaffLmv::LabeledEditSailHeadTwist, "20", &t_GaffGenOD::f_S_HEADTWIST,
         static_cast<float>(20 * std::numbers::pi / 180), "20.0"},
    };
    // The foot's text is unreadable, so this 3 is what has to come back.
    sheet.f_S_FOOT = 3;
    open();
    // All the edits are set before a single store, so two controls wired to the same field would
    // show up as a wrong value. Rig and sail fields are both stored, although only one panel is
    // shown.
    for (const GaffFieldCase& c : cases)
        (form.*c.edit)->setText(c.text);
    form.LabeledEditMeasurementID->setText(" Gaff 1 ");
    form.MemoComment->setPlainText("x\ny");
    const auto out = stored();
    for (const GaffFieldCase& c : cases)
        EXPECT_NEAR((*out).*c.field, c.stored, 1e-5) << c.text;
    EXPECT_EQ(out->f_identificateur, "Gaff 1");
    EXPECT_EQ(out->f_COMMENT, "x\r\ny");

    // Loading the stored values back replaces the typed text, so the texts compared below are the
    // form's own.
    sheet.TransfererFrom(*out);
    open();
    for (const GaffFieldCase& c : cases)
        EXPECT_EQ((form.*c.edit)->text(), c.shown) << c.text;
}

TEST_F(GaffFormTest, UnreadableOptionalValuesAreNotGiven) {
    // Real values are set first to show that an unreadable optional entry drops them, unlike the
    // sail foot, which keeps its old value.
    sheet.f_B_BoomAngleVsVertDeg = 80;
    sheet.f_B_ClewThroatStraightLength = 5;
    open();
    EXPECT_EQ(form.LabeledEditBoomAngle->text(), "80.0");
    form.LabeledEditBoomAngle->setText("abc");
    form.LabeledEditClewToThroat->setText("abc");
    const auto out = stored();
    EXPECT_FLOAT_EQ(out->f_B_BoomAngleVsVertDeg, 100000);
    EXPECT_FLOAT_EQ(out->f_B_ClewThroatStraightLength, 0);
    // A full turn is treated as not given when shown, just as 100000 is.
    sheet.f_B_BoomAngleVsVertDeg = 360;
    open();
    EXPECT_EQ(form.LabeledEditBoomAngle->text(), "");
}

TEST_F(GaffFormTest, MethodChoosesThePanel) {
    open();
    EXPECT_FALSE(form.PanelRig->isHidden());
    EXPECT_TRUE(form.PanelSail->isHidden());
    // The panel that is not in use is disabled as well as hidden, and the choice is stored as 0
    // for sail measurements.
    form.RadioButtonSailMeasurements->click();
    EXPECT_TRUE(form.PanelRig->isHidden());
    EXPECT_FALSE(form.PanelSail->isHidden());
    EXPECT_TRUE(form.PanelSail->isEnabled());
    EXPECT_FALSE(form.PanelRig->isEnabled());
    EXPECT_EQ(stored()->f_ISBOATMEASUREMENT, 0);
    // The form is still on the sail method here, so loading this sheet has to switch it back.
    sheet.f_ISBOATMEASUREMENT = 1;
    open();
    EXPECT_TRUE(form.RadioButtonBoatMeasurements->isChecked());
    EXPECT_TRUE(form.PanelSail->isHidden());
}

TEST_F(GaffFormTest, CaptionsChecksAndSampleValues) {
    form.show();
    EXPECT_EQ(form.windowTitle(), "Gaff sails measurement");
    EXPECT_EQ(form.f_identificateurGeo, "Gaff");
    EXPECT_EQ(form.LabeledEditBoomAngle->EditLabel->text(), "Boom angle (°)");
    EXPECT_EQ(form.LabeledEditSailHeadTwist->EditLabel->text(), "Head twist (°)");
    EXPECT_EQ(form.LabeledEditTackToThroat->EditLabel->text(), "Tack to throat (m)");

    open();
    form.LabeledEditMeasurementID->setText(" G2 ");
    std::string errors;
    std::string ident;
    const bool valid = form.CheckInputValues(errors, ident);
    // Filled from a fresh sheet, then judged by IsValid, so the form's verdict and error text are
    // compared with the sheet's own.
    t_GaffGenOD same;
    form.FillGeometryObjWithInterface(same);
    std::string expected_errors;
    EXPECT_EQ(valid, same.IsValid(expected_errors));
    EXPECT_EQ(errors, expected_errors);
    EXPECT_EQ(ident, "G2");

    // The rig samples leave the clew to throat length blank, which must still be stored as 0.
    QTest::mouseClick(form.LabeledEditTackToThroat, Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(form.LabeledEditGaffAngle->text(), "70.0");
    EXPECT_EQ(form.LabeledEditClewToThroat->text(), "");
    EXPECT_FLOAT_EQ(stored()->f_B_ClewThroatStraightLength, 0);
    // Switching the method enables the sail panel first; a disabled control would not receive the
    // click.
    form.RadioButtonSailMeasurements->click();
    QTest::mouseClick(form.LabeledEditSailLuff, Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(form.LabeledEditSailClewThroat->text(), "5.5");
    EXPECT_NEAR(stored()->f_S_HEADTWIST, 20 * std::numbers::pi / 180, 1e-5);
}

} // namespace
} // namespace tv
