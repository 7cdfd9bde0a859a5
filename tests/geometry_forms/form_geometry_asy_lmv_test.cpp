// The asymmetric spinnaker entry form: controls to sheet and back, the attachments shown as
// "Defaults", the three estimates from I and J, and the values taken from an order.
#include "geometry_forms/form_geometry_asy_lmv.h"

#include "form_units.h"
#include "measurement/asymmetric_sheet.h"
#include "measurement/boat_sheet.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <memory>
#include <numbers>

namespace tv {
namespace {

// Drives the asymmetric spinnaker form as a user would: a sheet is shown, controls are typed into
// or clicked, and the result is read from the controls or from a second sheet that the form fills.
// open() ties the fixture's sheet to the form, and stored() writes into a copy, so the shown sheet
// stays as the test set it. The expected texts depend on the units fixed here: metres with three
// decimals and degrees with one.
class AsymmetricFormTest : public ::testing::Test {
protected:
    AsymmetricFormTest() : units(TU_M, 3, TU_DEGRE, 1) {}

    void open() {
        form.f_geometry = &sheet;
        std::string errors;
        form.FillInterfaceWithGeometry(errors);
        // isVisible() is false for a child of a window that is not shown, so the visibility checks
        // depend on this call.
        form.show();
    }
    std::unique_ptr<t_AsyLmvOD> stored() {
        auto out = std::make_unique<t_AsyLmvOD>();
        // Copied first, so a field the form does not write keeps the shown sheet's value.
        out->TransfererFrom(sheet);
        form.FillGeometryObjWithInterface(*out);
        return out;
    }

    test::FormUnits units;
    t_AsyLmvOD sheet;
    TFormGeometryAsyLmv form;
};

TEST_F(AsymmetricFormTest, ControlsGoIntoTheirFields) {
    // A length of 0 shows as an empty edit, while the sheet direction is a fraction shown as a
    // percentage: 0.3 gives 30.0, and a typed 40 comes back as 0.4.
    sheet.f_headRefToMastBase = 0;
    sheet.f_tackRefToMastBase = 2.5f;
    sheet.f_directionEcoute = 0.3f;
    open();
    EXPECT_EQ(form.LabeledEditHeadRefToMastBase->text(), "");
    EXPECT_EQ(form.LabeledEditTackRefToMastBase->text(), "2.500");
    EXPECT_EQ(form.LabeledEditDirectionEcoute->text(), "30.0");
    form.LabeledEditTackRefToMastBase->setText("x");
    form.LabeledEditPulleyTack->setText("8.0");
    form.LabeledEditDirectionEcoute->setText("40");
    form.LabeledEditAngleEcoute->setText("30");
    form.EditClewDefSurface->setText("60");
    form.RadioButtonTackGenoa->setChecked(true);
    form.LabeledEditMeasurementID->setText(" A1 ");
    const auto out = stored();
    EXPECT_FLOAT_EQ(out->f_tackRefToMastBase, 0); // unreadable
    EXPECT_FLOAT_EQ(out->f_distpoulieamure, 8);
    EXPECT_FLOAT_EQ(out->f_MargeEcoute, 1.6f); // a fifth of the block-to-tack distance
    EXPECT_FLOAT_EQ(out->f_directionEcoute, 0.4f);
    EXPECT_NEAR(out->f_angleEcouteRad, std::numbers::pi / 6, 1e-5);
    EXPECT_FLOAT_EQ(out->f_ClewDefinitionSurface, 60);
    EXPECT_EQ(out->f_AsyAttachments, 0);
    EXPECT_EQ(out->f_AsyAttachmentsHead, 2);
    EXPECT_EQ(out->f_identificateur, "A1");

    std::string errors;
    std::string ident;
    std::string expected;
    // The check must agree with IsValid on the same values, in verdict and in error text; which
    // verdict that is stays open.
    EXPECT_EQ(form.CheckInputValues(errors, ident), out->IsValid(expected));
    EXPECT_EQ(errors, expected);
    EXPECT_EQ(ident, "A1");
}

TEST_F(AsymmetricFormTest, DefaultAttachmentsShowAsDefaults) {
    open();
    EXPECT_TRUE(form.LabelDefaults->isVisible());
    EXPECT_FALSE(form.PanelAttachmentsTack->isVisible());
    form.LinkEditAttachments->click();
    EXPECT_TRUE(form.PanelAttachmentsTack->isVisible());
    EXPECT_TRUE(form.PanelAttachmentsHead->isVisible());
    EXPECT_FALSE(form.LabelDefaults->isVisible());
    EXPECT_FALSE(form.LinkEditAttachments->isVisible());

    sheet.f_AsyAttachmentsHead = 1;
    // A second form is needed because the click above has already opened the panels of the first.
    TFormGeometryAsyLmv other;
    other.f_geometry = &sheet;
    std::string errors;
    other.FillInterfaceWithGeometry(errors);
    other.show();
    EXPECT_TRUE(other.PanelAttachmentsHead->isVisible());
    EXPECT_FALSE(other.LabelDefaults->isVisible());
    EXPECT_TRUE(other.RadioButtonHead2ndStay->isChecked());
}

TEST_F(AsymmetricFormTest, EstimatesFromIAndJ) {
    t_BoatGenOD boat;
    boat.f_I = 12;
    boat.f_J = 5;
    open();
    form.ButtonEstimateAsy->click(); // no boat: nothing
    EXPECT_EQ(form.LabeledEditLuff->text(), "0.000");
    form.InitValuesFromBoatPC(&boat);
    // With I 12 and J 5 the diagonal is √(144 + 25) = 13. Case 3 takes 1.05 and 0.85 of it for
    // luff and leech, case 4 takes 1 and 0.85, case 5 takes 1 and 0.95. The foot is 1.8 × J = 9.
    const std::tuple<int, const char*, const char*> cases[] = {
        {3, "13.650", "11.050"}, {4, "13.000", "11.050"}, {5, "13.000", "12.350"}};
    for (const auto& [param, luff, leech] : cases) {
        form.LaunchActionsModeAuto(param);
        EXPECT_EQ(form.LabeledEditLuff->text(), luff) << param;
        EXPECT_EQ(form.LabeledEditLeech->text(), leech) << param;
        EXPECT_EQ(form.LabeledEditFoot->text(), "9.000") << param;
    }
    EXPECT_TRUE(form.RadioButtonSailMeasurements->isChecked());
    EXPECT_TRUE(form.RadioButtonModeIJPE->isChecked());
    EXPECT_FALSE(form.ImageAsyMeasurementBoat->isVisible());
    // The bowsprit's J2 once measured; the genoa head's I by choice.
    boat.f_J2 = 6;
    form.RadioButtonHeadGenoa->setChecked(true);
    // The boat is not handed over again: the estimate reads J2 through the pointer at the click,
    // and 1.8 × 6 = 10.8.
    form.ButtonEstimateGennak->click();
    EXPECT_EQ(form.LabeledEditFoot->text(), "10.800");
    EXPECT_EQ(form.LabeledEditLuff->text(), "13.416"); // √(144 + 36)
}

TEST_F(AsymmetricFormTest, OrderValuesFillTheSailMeasurements) {
    open();
    TStringList names;
    TStringList values;
    t_listeUniteMesure unit_list;
    t_listeTypeMesure types;
    for (const auto& [name, value, unit, type] :
         {std::tuple{"Luff", "12.5", TU_M, TM_LONGUEUR}, std::tuple{"angle", "20", TU_DEGRE, TM_ANGLE}}) {
        // The four lists are parallel, so each pass must add one entry to each of them to keep the
        // indexes in step.
        names.Add(name);
        values.Add(value);
        unit_list.ajouter(unit);
        types.ajouter(type);
    }
    form.InitFromInfosTNParamValues(&names, &values, &unit_list, &types);
    EXPECT_EQ(form.LabeledEditLuff->text(), "12.500");
    EXPECT_EQ(form.LabeledEditSheetingAngle->text(), "20.0");
    // The order names no leech, so it keeps its zero.
    EXPECT_EQ(form.LabeledEditLeech->text(), "0.000");
    EXPECT_NEAR(stored()->f_S_SheetingAngleRad, std::numbers::pi / 9, 1e-5);
}

} // namespace
} // namespace tv
