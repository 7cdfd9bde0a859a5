// The genoa entry form: controls to sheet and back with the not-measured values, the layout by
// track type and clew definition, the hints by track type, and the estimates from I and J.
#include "geometry_forms/form_geometry_ge_lmv.h"

#include "form_units.h"
#include "measurement/boat_sheet.h"
#include "measurement/genoa_sheet.h"
#include "support/recording_notifier.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace tv {
namespace {

// Fixture for the genoa form tests. A test sets fields on the sheet, calls open() to load them
// into the controls, changes the controls and reads the result back through stored(). The units
// member is declared ahead of the form, so it is built before the form and destroyed after it.
class GenoaFormTest : public ::testing::Test {
protected:
    // Lengths are in metres with 3 decimals and angles in degrees with 1, so the expected texts
    // below depend on these settings.
    GenoaFormTest() : units(TU_M, 3, TU_DEGRE, 1) {}

    void open() {
        // The form works on the fixture's own sheet through this pointer, so it has to be set
        // before the fill.
        form.f_geometry = &sheet;
        std::string errors;
        form.FillInterfaceWithGeometry(errors);
    }
    std::unique_ptr<t_GeLmvOD> stored() {
        auto out = std::make_unique<t_GeLmvOD>();
        // The copy starts from the sheet's values, so a field that the form leaves alone keeps
        // what the sheet held. The form then writes into the copy and the sheet stays as it was.
        out->TransfererFrom(sheet);
        form.FillGeometryObjWithInterface(*out);
        return out;
    }

    test::FormUnits units;
    t_GeLmvOD sheet;
    TFormGeometryGeLmv form;
};

TEST_F(GenoaFormTest, NotMeasuredValuesAndUnitsGoBothWays) {
    // The value that means "not measured" differs by field: -1 here, 0 for the chainplates and
    // -999 for the barber block position. The three show as an empty control.
    sheet.f_B_TOPMASTSTEPROOF = -1;
    sheet.f_B_TOPCHAINPLATES = 0;
    sheet.f_B_BarberBlockPosL = -999;
    // The sheeting direction is stored as a fraction and edited as a percentage: 0.25 shows as
    // 25.0, and 40 typed below comes back as 0.4.
    sheet.f_B_ClewDefSheetDir = 0.25f;
    open();
    EXPECT_EQ(form.LabeledEditTopMastStepRoof->text(), "");
    EXPECT_EQ(form.LabeledEditTopChainplates->text(), "");
    EXPECT_EQ(form.EditBarberBlockPosL->text(), "");
    EXPECT_EQ(form.LabeledEditClewDefSheetDir->text(), "25.0");

    // Pairs a control with the sheet field it feeds. The pointer to member lets one loop check
    // fields of any sheet made by stored().
    struct GenoaTextCase {
        QLineEdit* edit;
        const char* text;
        float t_GeLmvOD::*field;
        float expected;
    };
    // Empty text must return the field's own not-measured value, -1 or -999. The unreadable "x"
    // ends as 0, which is also what the sheet held. The lateral angle stays in degrees, unlike the
    // percentage just above it.
    const GenoaTextCase cases[] = {
        {form.LabeledEditTopMastStepRoof, "", &t_GeLmvOD::f_B_TOPMASTSTEPROOF, -1},
        {form.LabeledEditTopChainplates, "x", &t_GeLmvOD::f_B_TOPCHAINPLATES, 0},
        {form.LabeledEditTackChainplates, "3.45", &t_GeLmvOD::f_B_TACKCHAINPLATES, 3.45f},
        {form.LabeledEditTackToMastFwd, "", &t_GeLmvOD::f_B_TACKTOMASTFWD, -1},
        {form.EditBarberBlockPosV, "", &t_GeLmvOD::f_B_BarberBlockPosV, -999},
        {form.EditWinchPosS, "1.5", &t_GeLmvOD::f_B_WinchPosS, 1.5f},
        {form.LabeledEditClewDefSheetDir, "40", &t_GeLmvOD::f_B_ClewDefSheetDir, 0.4f},
        {form.LabeledEditClewDefSheetDirLat, "12.5", &t_GeLmvOD::f_B_ClewDefSheetDirLatDeg, 12.5f},
        {form.LabeledEditLuff, "11.2", &t_GeLmvOD::f_S_LUFF, 11.2f},
    };
    // The texts are set before a single stored() call, so a control that disturbed another one's
    // field would show up in the second loop.
    for (const GenoaTextCase& c : cases)
        c.edit->setText(c.text);
    form.RadioButtonClewDefCarPos->setChecked(true);
    form.LabeledEditClewDefClewMargin->setText("0.3");
    // One control serves as foot or LP. The checked radio decides which field receives its number,
    // and the other becomes -1.
    form.LabeledEditClewDefFootOrLP->setText("3.7");
    // The surrounding spaces are there to show that the identifier is trimmed.
    form.LabeledEditMeasurementID->setText(" G1 ");
    auto out = stored();
    for (const GenoaTextCase& c : cases)
        EXPECT_FLOAT_EQ((*out).*c.field, c.expected) << c.text;
    EXPECT_FLOAT_EQ(out->f_B_TACKMARGIN, 0);
    EXPECT_EQ(out->f_identificateur, "G1");
    // "Car position" keeps the clew margin and the LP; the foot is not measured.
    EXPECT_FLOAT_EQ(out->f_B_ClewDefClewMargin, 0.3f);
    EXPECT_FLOAT_EQ(out->f_B_ClewDefLP, 3.7f);
    EXPECT_FLOAT_EQ(out->f_B_ClewDefFoot, -1);
    // "Foot" writes the foot and clears the margins.
    form.RadioButtonClewDefFoot->setChecked(true);
    // No text has changed since the first stored() call, so the move of 3.7 from the LP to the
    // foot comes from the radio alone.
    out = stored();
    EXPECT_FLOAT_EQ(out->f_B_ClewDefFoot, 3.7f);
    EXPECT_FLOAT_EQ(out->f_B_ClewDefLP, -1);
    EXPECT_FLOAT_EQ(out->f_B_ClewDefClewMargin, 0);
    EXPECT_FLOAT_EQ(out->f_B_ClewDefDistanceRollerToRollerFwd, 0);
}

TEST_F(GenoaFormTest, BarberInAngleUnitWhenTheRingIsMeasuredByAngles) {
    // With this measurement method the block position fields hold radians instead of lengths, and
    // the controls show them in the angle unit: π/6 reads 30.0, and 10 typed is stored as π/18.
    sheet.f_B_BarberRingMeasurementMethod = 1;
    sheet.f_B_BarberBlockPosV = static_cast<float>(M_PI / 6);
    open();
    EXPECT_EQ(form.EditBarberBlockPosV->text(), "30.0");
    form.EditBarberBlockPosS->setText("10");
    EXPECT_NEAR(stored()->f_B_BarberBlockPosS, M_PI / 18, 1e-5);
}

TEST_F(GenoaFormTest, EqualTrackPairsGiveTheAftTackValueAMillimetreMore) {
    open();
    // The extra millimetre needs the top, tack and centre line pairs to be equal at the same time,
    // so the loop gives 2.0 to the six controls.
    for (auto [fwd, aft] :
         {std::pair{form.LabeledEditTopRollerFwd, form.LabeledEditTopRollerAft},
          std::pair{form.LabeledEditTackRollerFwd, form.LabeledEditTackRollerAft},
          std::pair{form.LabeledEditCenterLineRollerFwd, form.LabeledEditCenterLineRollerAft}}) {
        fwd->setText("2.0");
        aft->setText("2.0");
    }
    EXPECT_FLOAT_EQ(stored()->f_B_TACKROLLERAFT, 2.001f);
    // One pair that differs is enough to drop the correction: the tack value goes back to the 2.0
    // typed, although its own pair is still equal.
    form.LabeledEditTopRollerAft->setText("2.1");
    EXPECT_FLOAT_EQ(stored()->f_B_TACKROLLERAFT, 2.0f);
}

TEST_F(GenoaFormTest, FootLPOrOverlapOpensOnTheOneStored) {
    // The foot is marked as not measured while the overlap has a value, which is what makes the
    // form open on the overlap radio.
    sheet.f_S_FOOT = -1;
    sheet.f_S_OVERLAP = 130;
    sheet.f_ISBOATMEASUREMENT = 0;
    open();
    EXPECT_TRUE(form.RadioButtonOverlap->isChecked());
    EXPECT_EQ(form.LabeledEditFootOrLP->text(), "130");
    EXPECT_EQ(form.LabelFootUnit->text(), "%");
    // The choice that is checked keeps its value and the two others are written as -1, so the
    // sheet never holds two competing definitions here.
    auto out = stored();
    EXPECT_FLOAT_EQ(out->f_S_OVERLAP, 130);
    EXPECT_FLOAT_EQ(out->f_S_FOOT, -1);
    EXPECT_FLOAT_EQ(out->f_S_LPSAIL, -1);
    // click() acts like a user and emits clicked, which setChecked() does not. The unit caption
    // has to change from % to the length unit.
    form.RadioButtonLP->click();
    EXPECT_EQ(form.LabelFootUnit->text(), "m");
}

TEST_F(GenoaFormTest, TrackTypeAndBarberShapeTheClewDefinition) {
    // Expected layout for one track type. allMethods tells whether the foot choice stays on offer;
    // where it is false, the form must fall back to the car position choice.
    struct GenoaLayoutCase {
        int type;
        bool barber;
        bool allMethods;
        bool aftShown;
        bool centreAftShown;
        const char* frontCaption;
        const char* carCaption;
        const char* marginCaption;
        const char* ringLabel;
    };
    const GenoaLayoutCase cases[] = {
        {0, false, true, true, true, "... front track", "Car position", "Dist. roller to clew",
         "Barber block/ring pos. (from aft track)"},
        {1, false, false, true, true, "... outer track", "Car position", "Dist. roller to clew",
         "Barber block/ring pos. (from inner track)"},
        {2, true, false, true, false, "... outer track", "From block/ring", "Dist. ring to clew",
         "Barber block/ring pos. (from mid track)"},
        {3, true, false, false, false, "... barber anc.", "From block/ring", "Dist. ring to clew",
         "Barber block/ring pos. (from barber anc.)"},
    };
    sheet.f_B_ClewDefMode = 3;
    open();
    // isVisible() is true only when the parents are shown too, so without this call the visibility
    // checks below could not succeed.
    form.show();
    for (const GenoaLayoutCase& c : cases) {
        SCOPED_TRACE(c.type);
        form.CheckBoxBarberAndInhauler->setChecked(c.barber);
        // Foot is checked again on each pass before the type changes. For types 1 to 3 the form
        // then has to move the choice to car position by itself.
        form.RadioButtonClewDefFoot->setChecked(true);
        form.ComboBoxClewTrack->setCurrentIndex(c.type);
        EXPECT_EQ(form.RadioButtonClewDefFoot->isVisible(), c.allMethods);
        EXPECT_EQ(form.RadioButtonClewDefCarPos->isChecked(), !c.allMethods);
        EXPECT_EQ(form.LabeledEditTackRollerAft->isVisible(), c.aftShown);
        EXPECT_EQ(form.LabeledEditCenterLineRollerAft->isVisible(), c.centreAftShown);
        EXPECT_EQ(form.LabeledEditTackRollerFwd->EditLabel->text(), c.frontCaption);
        EXPECT_EQ(form.RadioButtonClewDefCarPos->text(), c.carCaption);
        EXPECT_EQ(form.LabeledEditClewDefClewMargin->EditLabel->text(), c.marginCaption);
        EXPECT_EQ(form.LabelBarberBlockPos->text(), c.ringLabel);
        EXPECT_EQ(form.PanelRing->isVisible(), c.barber);
        // The barber car has no track to run on with a fixed point.
        EXPECT_EQ(form.PanelBarberCar->isVisible(), c.barber && c.type != 3);
        // Of the four cases only type 1 without barber shows this panel: type 0 still offers the
        // other methods, and types 2 and 3 are tested with the barber on.
        EXPECT_EQ(form.PanelClewRollerToTrack->isVisible(), !c.barber && c.type != 3 && !c.allMethods);
    }
    // Only with the longitudinal track do the other methods remain: "LP" shows its panel and button.
    form.CheckBoxBarberAndInhauler->setChecked(false);
    // The loop ended on type 3 with the barber checked, so both are reset to get the other methods
    // back.
    form.ComboBoxClewTrack->setCurrentIndex(0);
    form.RadioButtonClewDefLP->click();
    EXPECT_EQ(form.LabeledEditClewDefFootOrLP->EditLabel->text(), "LP");
    EXPECT_TRUE(form.ButtonUseBoatLP->isVisible());
    EXPECT_FALSE(form.PanelClewMargin->isVisible());
    form.RadioButtonClewDefTackRefDist->click();
    EXPECT_EQ(form.LabeledEditClewDefFootOrLP->EditLabel->text(), "Dist. tack ref to clew");
    EXPECT_FALSE(form.ButtonUseBoatLP->isVisible());
}

TEST_F(GenoaFormTest, TrackHintsFollowTheTrackType) {
    TStringList keys;
    TStringList texts;
    // Keys and texts are parallel lists: the text at an index belongs to the key at the same
    // index.
    for (const auto& [key, text] :
         {std::pair{"#Genoa_BM_TopRollerFwd", "front"}, std::pair{"#Genoa_BM_TopRollerOuter", "outer"},
          std::pair{"#Genoa_BM_TopBarberAnc", "anchor"}, std::pair{"#Genoa_BM_TopRollerMid", "mid"},
          std::pair{"#Genoa_BM_ClewDefFromRing", "ring"}, std::pair{"#Genoa_BM_ClewDefCarPosition", "car"}}) {
        keys.Add(key);
        texts.Add(text);
    }
    // The same control takes its hint from a different key by type: the aft top roller uses the
    // mid track text for type 2. Type 3 without barber expects "car", so the ring hint depends on
    // the box and not just on the type.
    const std::tuple<int, bool, const char*, const char*, const char*> cases[] = {
        {0, false, "front", "", "car"}, {2, true, "outer", "mid", "ring"}, {3, false, "anchor", "", "car"}};
    for (const auto& [type, barber, fwd, aft, car] : cases) {
        form.ComboBoxClewTrack->setCurrentIndex(type);
        form.CheckBoxBarberAndInhauler->setChecked(barber);
        // The hints are set again after the type and the box have changed, so they are chosen for
        // the layout now in place.
        form.set_Hints(&keys, &texts);
        EXPECT_EQ(form.LabeledEditTopRollerFwd->toolTip(), fwd) << type;
        // An empty expectation means that the lists carry no text for that case, so the aft hint
        // is not checked.
        if (*aft) {
            EXPECT_EQ(form.LabeledEditTopRollerAft->toolTip(), aft) << type;
        }
        EXPECT_EQ(form.RadioButtonClewDefCarPos->toolTip(), car) << type;
    }
    EXPECT_EQ(form.f_identificateurGeo, "Genoa");
    EXPECT_EQ(form.windowTitle(), "Genoa geometry");
}

// Adds a boat with I = 10, J = 4 and LP = 3, and opens the form on sail measurements. The notifier
// records the messages, so a test can compare them with what it expects.
class GenoaEstimateTest : public GenoaFormTest {
protected:
    GenoaEstimateTest() {
        boat.f_I = 10;
        boat.f_J = 4;
        boat.f_LP = 3;
        // The form keeps the address of the boat, not a copy: a later test changes boat fields and
        // the next estimate uses them without another call.
        form.InitValuesFromBoatPC(&boat);
        sheet.f_ISBOATMEASUREMENT = 0;
        open();
        // A known starting leech. A test can tell an estimate that wrote nothing from one that
        // did.
        form.LabeledEditLeech->setText("7.0");
    }
    t_BoatGenOD boat;
    test::RecordingNotifier notifier;
};

TEST_F(GenoaEstimateTest, LeechFromFootLPOrOverlap) {
    // One estimate: the radio to check, the number typed, then the leech, number, radio state and
    // message expected afterwards. A null message means that none may be sent.
    struct GenoaLeechCase {
        QRadioButton* TFormGeometryGeLmv::*choice;
        const char* value;
        const char* leech;
        const char* valueAfter;
        bool overlapAfter;
        const char* message;
    };
    // With a luff of 10 leaning by atan(0.4), the head lies 3.714 aft of the tack and 9.285 above
    // it. A foot of 4 level with the tack gives √(0.286² + 9.285²) = 9.289. An overlap of 21 is a
    // foot of 0.84 and gives 9.719. The limits are exclusive: 21 and 399 pass, 20 and 400 do not.
    const GenoaLeechCase cases[] = {
        {&TFormGeometryGeLmv::RadioButtonFoot, "4", "9.289", "4", false, nullptr},
        {&TFormGeometryGeLmv::RadioButtonLP, "3", "9.297", "3", false, nullptr},
        {&TFormGeometryGeLmv::RadioButtonOverlap, "21", "9.719", "21", true, nullptr},
        {&TFormGeometryGeLmv::RadioButtonOverlap, "399", "15.368", "399", true, nullptr},
        // Refused values become an overlap of 100, the same as a foot of J.
        {&TFormGeometryGeLmv::RadioButtonOverlap, "20", "9.289", "100", true,
         "Overlap is not valid.\r(between 20 and 400%)"},
        {&TFormGeometryGeLmv::RadioButtonOverlap, "400", "9.289", "100", true,
         "Overlap is not valid.\r(between 20 and 400%)"},
        {&TFormGeometryGeLmv::RadioButtonFoot, "0", "9.289", "100", true, nullptr},
        {&TFormGeometryGeLmv::RadioButtonLP, "-2", "9.289", "100", true, "LP is not valid."},
    };
    for (const GenoaLeechCase& c : cases) {
        SCOPED_TRACE(c.value);
        // Messages pile up in the notifier, so they are cleared to make the count below belong to
        // this case.
        notifier.messages.clear();
        (form.*c.choice)->setChecked(true);
        form.LabeledEditFootOrLP->setText(c.value);
        form.EstimateLeech(true, 10);
        EXPECT_EQ(form.LabeledEditLeech->text(), c.leech);
        EXPECT_EQ(form.LabeledEditFootOrLP->text(), c.valueAfter);
        EXPECT_EQ(form.RadioButtonOverlap->isChecked(), c.overlapAfter);
        EXPECT_EQ(notifier.messages.size(), c.message ? 1U : 0U);
        // EXPECT_EQ does not stop the test on a failure, so the emptiness check keeps messages[0]
        // from being read when nothing was sent.
        if (c.message && !notifier.messages.empty()) {
            EXPECT_EQ(notifier.messages[0], c.message);
        }
    }
}

TEST_F(GenoaEstimateTest, FootShorterThanTheClewHeightLeavesTheLeech) {
    form.RadioButtonFoot->setChecked(true);
    // A foot of 0.1 cannot span a height of 0.195: 0.1² - 0.195² is negative and has no square
    // root. The estimate must then leave the 7.0 set by the fixture.
    form.LabeledEditFootOrLP->setText("0.1");
    // A luff just under the theoretical one puts the clew about 0.195 above the tack.
    form.EstimateLeech(false, 10.76f);
    EXPECT_EQ(form.LabeledEditLeech->text(), "7.0");
}

TEST_F(GenoaEstimateTest, TheoreticalLuffAndEstimatesFromIJ) {
    const auto upright = TFormGeometryGeLmv::TheoreticalLuff(10, 4, 0);
    EXPECT_NEAR(upright.luff, std::sqrt(116.0), 1e-4);
    EXPECT_NEAR(upright.omega, std::atan(0.4), 1e-5);
    // Rake is in radians and opens the angle between mast and base. The law of cosines adds 2 × 10
    // × 4 × sin(0.05), about 4.0, under the root, so the luff grows to about 10.954.
    const auto raked = TFormGeometryGeLmv::TheoreticalLuff(10, 4, 0.05f);
    EXPECT_NEAR(raked.luff, std::sqrt(116 + 80 * std::sin(0.05)), 1e-4);

    form.RadioButtonFoot->setChecked(true);
    form.LabeledEditFootOrLP->setText("4");
    form.CheckBoxCustomLeechRoach->click();
    // An assertion, because the check further down that the panel is hidden proves nothing unless
    // it was shown first.
    ASSERT_FALSE(form.PanelLeechRoachValues->isHidden());
    form.ButtonEstimateMeasurements->click();
    EXPECT_TRUE(form.RadioButtonModeIJPE->isChecked());
    EXPECT_EQ(form.LabeledEditLuff->text(), "10.232"); // 0.95 × √116
    // Same geometry as in the leech cases: a luff of 10.232 puts the head 3.8 aft and 9.5 up, and
    // with the foot at 4 the leech is √(0.2² + 9.5²) = 9.502.
    EXPECT_EQ(form.LabeledEditLeech->text(), "9.502");
    EXPECT_EQ(form.LabeledEditHead_s->text(), "0.010");
    EXPECT_FALSE(form.CheckBoxCustomLeechRoach->isChecked());
    EXPECT_TRUE(form.PanelLeechRoachValues->isHidden());
    EXPECT_TRUE(notifier.messages.empty());

    // The bowsprit's I2 and J2.
    boat.f_I2 = 12;
    // These are set after the form received the boat, and the estimate still sees them: 0.95 ×
    // √(12² + 5²) = 0.95 × 13 = 12.350.
    boat.f_J2 = 5;
    form.RadioButtonAttachBowsprit->setChecked(true);
    form.EstimateFromIJ(false);
    EXPECT_EQ(form.LabeledEditLuff->text(), "12.350");
}

TEST_F(GenoaEstimateTest, AutomaticActionsStartFromTheBoatLP) {
    // The automatic start switches to sail measurements and picks the LP, filled with the boat's 3
    // m, before it estimates. No radio has to be checked beforehand.
    form.LaunchActionsModeAuto(0);
    EXPECT_TRUE(form.RadioButtonSailMeasurements->isChecked());
    EXPECT_TRUE(form.RadioButtonLP->isChecked());
    EXPECT_EQ(form.LabeledEditFootOrLP->text(), "3.000");
    EXPECT_EQ(form.LabeledEditLuff->text(), "10.232");

    std::string errors;
    std::string ident;
    form.LabeledEditMeasurementID->setText("G2");
    const bool valid = form.CheckInputValues(errors, ident);
    EXPECT_EQ(ident, "G2");
    std::string expected;
    // The outcome is compared with the sheet's own check instead of a fixed answer, so this holds
    // whichever rules IsValid applies, as long as the form passes on the same result and text.
    EXPECT_EQ(valid, stored()->IsValid(expected));
    EXPECT_EQ(errors, expected);
}

} // namespace
} // namespace tv
