// The symmetric spinnaker entry form: controls to sheet and back, the size by mid girth or area,
// the standard measurements from I and J, the boat's defaults and the pictures.
#include "geometry_forms/form_geometry_spi_lmv.h"

#include "form_units.h"
#include "measurement/boat_sheet.h"
#include "measurement/spinnaker_sheets.h"

#include <QEnterEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace tv {
namespace {

// Each test starts with a new sheet and form. The form holds the address of the sheet, so the
// sheet is declared before it: members are destroyed in reverse order, and the form goes first.
class SpinnakerFormTest : public ::testing::Test {
protected:
    // Metres with three decimals and degrees with one decide the texts expected below: an area of
    // 60 reads "60.000" and an angle of 40 reads "40.0".
    SpinnakerFormTest() : units(TU_M, 3, TU_DEGRE, 1) {}

    // Copies the sheet into the controls, so a test sets its sheet fields before this call. The
    // errors are dropped because these tests look at the controls.
    void open() {
        form.f_geometry = &sheet;
        std::string errors;
        form.FillInterfaceWithGeometry(errors);
    }
    // Reads the controls back into a second sheet and leaves the fixture's own alone. The copy
    // takes the sheet's values first, so a control whose text can't be used leaves the former
    // value in the result instead of a default.
    std::unique_ptr<t_SpiLmvOD> stored() {
        auto out = std::make_unique<t_SpiLmvOD>();
        out->TransfererFrom(sheet);
        form.FillGeometryObjWithInterface(*out);
        return out;
    }
    void type_i_j(const char* p_i, const char* p_j) {
        form.LabeledEditISpi->setText(p_i);
        form.LabeledEditJSpi->setText(p_j);
    }

    test::FormUnits units;
    t_SpiLmvOD sheet;
    TFormGeometrySpiLmv form;
};

TEST_F(SpinnakerFormTest, ControlsGoIntoTheirFields) {
    struct SpiFieldCase {
        // Pointers to members pair a control with its sheet field, so one row serves both loops:
        // the first types the text, the second compares the field.
        QLineEdit* TFormGeometrySpiLmv::*edit;
        const char* text;
        float t_SpiLmvOD::*field;
        float expected;
    };
    // Both values are set before opening to be seen again at the end: 1.5 must survive the
    // unusable text "x", and the flag 1 must come back as 0.
    sheet.f_SpiLmv_PoleHeight = 1.5f;
    sheet.f_ISBOATMEASUREMENT = 1;
    open();
    const SpiFieldCase cases[] = {
        {&TFormGeometrySpiLmv::EditSMG, "5.4", &t_SpiLmvOD::f_SpiLmv_SMG, 5.4f},
        {&TFormGeometrySpiLmv::EditSurface, "51.3", &t_SpiLmvOD::f_SpiLmv_Surface, 51.3f},
    };
    for (const SpiFieldCase& c : cases)
        (form.*c.edit)->setText(c.text);
    const std::pair<TLabeledEdit*, const char*> typed[] = {
        {form.LabeledEditISpi, "10"},        {form.LabeledEditJSpi, "3"},
        {form.LabeledEditSL, "9.9"},         {form.LabeledEditSF, "5.5"},
        {form.LabeledEditHeadMargin, "0.2"}, {form.LabeledEditTackMargin, "0.1"},
        {form.LabeledEditPoleLength, "3.2"}, {form.LabeledEditPoleHeight, "x"},
        {form.LabeledEditPoleAngle, "35"}};
    for (const auto& [edit, text] : typed)
        edit->setText(text);
    // The blanks around the name are cut off when it is stored. The comment on the next line
    // changes its line ends from "\n" to "\r\n".
    form.LabeledEditMeasurementID->setText(" Spi A ");
    form.MemoComment->setPlainText("a\nb");
    const auto out = stored();
    for (const SpiFieldCase& c : cases)
        EXPECT_FLOAT_EQ((*out).*c.field, c.expected) << c.text;
    EXPECT_FLOAT_EQ(out->f_SpiLmv_I, 10);
    EXPECT_FLOAT_EQ(out->f_SpiLmv_J, 3);
    EXPECT_FLOAT_EQ(out->f_SpiLmv_SL, 9.9f);
    EXPECT_FLOAT_EQ(out->f_SpiLmv_SF, 5.5f);
    EXPECT_FLOAT_EQ(out->f_SpiLmv_HeadMargin, 0.2f);
    EXPECT_FLOAT_EQ(out->f_SpiLmv_TackMargin, 0.1f);
    EXPECT_FLOAT_EQ(out->f_SpiLmv_PoleLength, 3.2f);
    EXPECT_FLOAT_EQ(out->f_SpiLmv_PoleHeight, 1.5f); // not a number: the former value
    EXPECT_FLOAT_EQ(out->f_SpiLmv_PoleAngle, 35);
    // Both size edits were filled from code, the area last, and the parameter is still 0. Setting
    // a text doesn't switch the radio button; a mouse click does, as the next test shows.
    EXPECT_EQ(out->f_SpiLmv_SizeParameter, 0);
    EXPECT_EQ(out->f_identificateur, "Spi A");
    EXPECT_EQ(out->f_COMMENT, "a\r\nb");
    EXPECT_EQ(out->f_ISBOATMEASUREMENT, 0);
}

TEST_F(SpinnakerFormTest, SizeParameterChoosesTheRadio) {
    // 1 means that the area gives the size, 0 the mid girth.
    sheet.f_SpiLmv_SizeParameter = 1;
    sheet.f_SpiLmv_Surface = 60;
    open();
    EXPECT_TRUE(form.RadioButtonSurface->isChecked());
    EXPECT_EQ(form.EditSurface->text(), "60.000");
    // A click into a size edit selects the radio button beside it, so the stored parameter follows
    // the edit the user works in.
    QTest::mouseClick(form.EditSMG, Qt::LeftButton);
    EXPECT_TRUE(form.RadioButtonSMG->isChecked());
    EXPECT_EQ(stored()->f_SpiLmv_SizeParameter, 0);
    QTest::mouseClick(form.EditSurface, Qt::LeftButton);
    EXPECT_EQ(stored()->f_SpiLmv_SizeParameter, 1);
}

// The expected figures for I = 10 and J = 3 fit these sums: SL = 0.95 × √(100 + 9) = 9.918, both
// widths 1.8 × 3 = 5.400, and the area 0.95 × 10 × 1.8 × 3 = 51.300.
TEST_F(SpinnakerFormTest, StandardMeasurementsFromIAndJ) {
    open();
    type_i_j("10", "3");
    form.ButtonCalculateStandardMeasurements->click();
    EXPECT_EQ(form.LabeledEditSL->text(), "9.918");
    EXPECT_EQ(form.LabeledEditSF->text(), "5.400");
    EXPECT_EQ(form.EditSMG->text(), "5.400");
    EXPECT_EQ(form.EditSurface->text(), "51.300");

    // Without J nothing changes.
    type_i_j("12", "");
    form.LaunchActionsModeAuto(0);
    EXPECT_EQ(form.LabeledEditSL->text(), "9.918");
    EXPECT_EQ(form.EditSurface->text(), "51.300");
}

TEST_F(SpinnakerFormTest, SurfaceIsAnAreaInFeet) {
    // Built before open() so that the sheet's values are already written in feet, here with two
    // decimals.
    test::FormUnits feet(TU_FOOT, 2, TU_DEGRE, 1);
    // An area takes the foot factor twice: 100 × 0.3048² is about 9.29 square metres and reads
    // 100.00. Converted as a length it would read 30.48.
    sheet.f_SpiLmv_Surface = 0.3048f * 0.3048f * 100;
    open();
    EXPECT_EQ(form.EditSurface->text(), "100.00");
    form.EditSurface->setText("200");
    EXPECT_NEAR(stored()->f_SpiLmv_Surface, 200 * 0.3048f * 0.3048f, 1e-4);
    type_i_j("10", "3"); // feet: the area 51.3 square feet
    form.CalculateStandardMeasurements();
    EXPECT_EQ(form.EditSurface->text(), "51.30");
    EXPECT_EQ(form.LabeledEditSL->text(), "9.92");
    form.show();
    EXPECT_EQ(form.RadioButtonSurface->text(),
              QString::fromStdString("Surface (" + unit_symbol(TU_FOOT, TM_SURFACE, true, false) + ")"));
    EXPECT_EQ(form.LabeledEditISpi->EditLabel->text(),
              QString::fromStdString("I (" + unit_symbol(TU_FOOT, TM_LONGUEUR, true, false) + ")"));
}

// A value of 0.01 or 0 counts as not filled in and is replaced, while 0.02 is kept, so the limit
// lies between them. J = 4 stays although the boat has 4.5, and the empty pole length takes the
// boat's J, not the 4 in the form.
TEST_F(SpinnakerFormTest, BoatFillsOnlySmallValues) {
    sheet.f_SpiLmv_I = 0.01f;
    sheet.f_SpiLmv_J = 4;
    sheet.f_SpiLmv_PoleLength = 0;
    sheet.f_SpiLmv_PoleHeight = 0.02f;
    open();
    t_BoatGenOD boat;
    boat.f_I = 14;
    boat.f_J = 4.5f;
    boat.f_BASRoof = 1.1f;
    form.GetDefaultValuesFromBoatPC(&boat);
    EXPECT_EQ(form.LabeledEditISpi->text(), "14.000");
    EXPECT_EQ(form.LabeledEditJSpi->text(), "4.000");
    EXPECT_EQ(form.LabeledEditPoleLength->text(), "4.500");
    EXPECT_EQ(form.LabeledEditPoleHeight->text(), "0.020");
    form.InitValuesFromBoatPC(&boat);
    // Addresses are compared: the form refers to the caller's boat and holds no copy.
    EXPECT_EQ(form.f_PCBoat, &boat);
}

TEST_F(SpinnakerFormTest, ChecksAndOrderParameters) {
    open();
    form.LabeledEditMeasurementID->setText(" S1 ");
    std::string errors;
    std::string ident;
    const bool valid = form.CheckInputValues(errors, ident);
    // The verdict and the messages aren't written out here. A second sheet filled from the same
    // controls supplies them, so the test still holds when the validity rules change.
    t_SpiLmvOD same;
    form.FillGeometryObjWithInterface(same);
    std::string expected_errors;
    EXPECT_EQ(valid, same.IsValid(expected_errors));
    EXPECT_EQ(errors, expected_errors);
    EXPECT_EQ(ident, "S1");

    // The four lists run in parallel: entry i of each describes the same order parameter, so they
    // must grow together.
    TStringList names;
    TStringList values;
    t_listeUniteMesure units_list;
    t_listeTypeMesure types;
    const struct {
        const char* name;
        const char* value;
        t_TypeMesure type;
    } entries[] = {
        {"Guindant", "11", TM_LONGUEUR}, {"foot", "6", TM_LONGUEUR}, {"Surface", "70", TM_SURFACE}};
    for (const auto& e : entries) {
        names.Add(e.name);
        values.Add(e.value);
        units_list.ajouter(TU_M);
        types.ajouter(e.type);
    }
    form.InitFromInfosTNParamValues(&names, &values, &units_list, &types);
    EXPECT_EQ(form.LabeledEditSL->text(), "11.000");
    EXPECT_EQ(form.LabeledEditSF->text(), "6.000");
    EXPECT_EQ(form.EditSurface->text(), "70.000");
    // The order brought an area, so the radio button moves to it from the mid girth that a new
    // sheet selects.
    EXPECT_TRUE(form.RadioButtonSurface->isChecked());
}

TEST_F(SpinnakerFormTest, MouseShowsThePictureOfWhatItIsOver) {
    open();
    // The event goes straight to the widget, without a real pointer or a visible window. For the
    // same reason the checks use isHidden(): isVisible() would be false for everything in a window
    // that isn't shown.
    auto enter = [](QWidget* widget) {
        QEnterEvent event(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QCoreApplication::sendEvent(widget, &event);
    };
    enter(form.ButtonCalculateStandardMeasurements);
    EXPECT_FALSE(form.ImageSpiFormulas->isHidden());
    EXPECT_TRUE(form.ImageSpiBoat->isHidden());
    enter(form.LabeledEditPoleAngle);
    EXPECT_TRUE(form.ImageSpiFormulas->isHidden());
    EXPECT_FALSE(form.ImageSpiBoat->isHidden());
    // The panel has no picture of its own, so entering it clears the last one.
    enter(form.PanelMeasurements);
    EXPECT_TRUE(form.ImageSpiFormulas->isHidden());
    EXPECT_TRUE(form.ImageSpiBoat->isHidden());
}

TEST_F(SpinnakerFormTest, HintsCaptionAndSampleValues) {
    TStringList keys;
    TStringList texts;
    keys.Add("#Spi_Surface");
    texts.Add("Area of the sail");
    keys.Add("#Spi_CalculateStandardMeasurements");
    texts.Add("From I and J");
    form.set_Hints(&keys, &texts);
    EXPECT_EQ(form.EditSurface->toolTip(), "Area of the sail");
    EXPECT_EQ(form.ButtonCalculateStandardMeasurements->toolTip(), "From I and J");
    EXPECT_EQ(form.windowTitle(), "Spi measurement");
    EXPECT_EQ(form.f_identificateurGeo, "Spi");

    open();
    type_i_j("10", "3");
    QTest::mouseClick(form.LabeledEditISpi, Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(form.LabeledEditSF->text(), "5.400");
    EXPECT_EQ(form.LabeledEditPoleLength->text(), "3.1");
    EXPECT_EQ(form.LabeledEditHeadMargin->text(), "0.15");
    EXPECT_EQ(form.LabeledEditPoleAngle->text(), "40.0");
}

} // namespace
} // namespace tv
