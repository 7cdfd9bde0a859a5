// The section view window: the section lines across the sail outline and their colours, what the
// skeleton and the surfaces receive, the verticals band and distribution, the curvature settings,
// the refresh rules, what the window takes back from the sails, and its stored settings.
#include "view/windows/form_visu_section.h"

#include "boat/voile_sk_fixtures.h"
#include "support/flat_sails.h"

#include "boat/bateau.h"
#include "settings/tarvano_software.h"
#include "surface/surface_tarv.h"
#include "view/drawing2d/graphic_editor32.h"
#include "zones/plan_de_coupe.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QRadioButton>
#include <QSlider>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace tv {
namespace {

// The settings are global to the process, so each test starts from fixed values and puts the old
// ones back. Windows take their sliders from these settings when built, so a test that needs other
// values sets them before make_window.
class FormVisuSectionTest : public testing::Test {
protected:
    void SetUp() override {
        // Must come before the reset and the assignments below, or TearDown would restore the test
        // values.
        f_saved = config();
        tarvano_software().ResetSettings("Software\\TarvanoViewerTests\\");
        // The negative numbers stand for no stored placement; with them the window opens at x = 0,
        // y = 400.
        config().confWindows.confFormVisuSection = {false, -1, -1, -1, -1, 0};
        ConfigView3DGroup& view = config().View3D;
        view.SectionsAngle = 90;
        view.SectionsNumber = 10;
        view.SectionsScale = 20;
        view.VerticalsStart = 0;
        view.VerticalsEnd = 100;
        view.VerticalsScale = 0;
        view.VerticalsNumber = 10;
    }
    void TearDown() override { config() = f_saved; }
    static t_configRecord& config() { return tarvano_software().GetSettings().f_config; }

    // The window with its rebuild hook counted.
    std::unique_ptr<TFormVisuSection> make_window() {
        auto window = std::make_unique<TFormVisuSection>();
        // The hook writes to the fixture, so a window must not outlive the test. The tests keep
        // theirs in local variables.
        window->OnRebuildScene = [this] { ++f_rebuilds; };
        return window;
    }
    // Finds a child by type and object name. A renamed control, or one of another type, is
    // reported by the name that was looked for.
    template <class W> static W& control(TFormVisuSection& p_window, const char* p_name) {
        W* widget = p_window.findChild<W*>(p_name);
        EXPECT_NE(widget, nullptr) << p_name;
        return *widget;
    }
    static QSlider& slider(TFormVisuSection& p_window, const char* p_name) {
        return control<QSlider>(p_window, p_name);
    }
    static TColor colour_of(TFormVisuSection& p_window, int32_t p_element) {
        return p_window.GetGraphicEditorSections()->GetListeElements().get_element(p_element).CouleurCourbe;
    }
    // The distribution the sail's mould surface holds, and its factor and volume flag.
    static const t_liste_reels* held_distribution(const t_VoileSk& p_sail, float* p_factor = nullptr,
                                                  bool* p_volume = nullptr) {
        t_liste_reels* repartition = nullptr;
        float factor = 0.0f;
        bool volume = false;
        // Fills all three by reference. The pointer is returned as held, so tests can compare
        // addresses and tell a lent list from a copied one. Null means that the surface holds
        // none.
        p_sail.GetsurfaceMoule()->GetProprietesVerticales(repartition, factor, volume);
        if (p_factor != nullptr)
            *p_factor = factor;
        if (p_volume != nullptr)
            *p_volume = volume;
        return repartition;
    }
    static std::vector<float> values(const t_liste_reels& p_liste) {
        std::vector<float> result;
        for (int32_t i = 0; i < p_liste.GetCount(); ++i)
            result.push_back(p_liste.GET_valeur(i));
        return result;
    }
    // Lays the sail's batten plan on a root zone through p_points (in the plane z = 0).
    static void lay_batten_outline(t_VoileSk& p_sail, const std::vector<t_vect3>& p_points) {
        t_plan_de_coupe& plan = *p_sail.GetPlanDeLattes();
        // Replaces the plan's zone tree, from which the window gets the sail's outline. Do it
        // before the sail is handed over and MAJ runs.
        plan.f_arbre_zones = test::polygon_zone(&plan, p_points);
    }

    // Rebuilds asked for so far. MAJ asks for one too, so tests set it to 0 just before the step
    // they count.
    int f_rebuilds = 0;

private:
    t_configRecord f_saved;
};

TEST_F(FormVisuSectionTest, LinesAcrossTheOutlineWithTheirColoursAndWhatTheSkeletonGets) {
    // The flat sail spans 5 units along x: at 90 degrees the lines run along y, 0.5 apart, through
    // the centre of its corners (x = -3.421) and at whole steps from it on both sides.
    auto sail = test::sail_with_plans();
    // Declared after the sail, so destroyed before it: the window takes its lists back from a sail
    // that still exists.
    auto window = make_window();
    window->SetVoileSk(sail.get());
    window->MAJ();

    // Width over number of sections: 5 / 10 = 0.5.
    EXPECT_NEAR(window->GetPasSections(), 0.5f, 1e-5f);
    // The centre at -3.421 leaves 1.579 to the clew side and 3.421 to the tack side. Divided by
    // 0.5 and rounded down, that gives 3 and 6 lines.
    EXPECT_EQ(window->GetnbSectionsADroite(), 3);
    EXPECT_EQ(window->GetnbSectionsAGauche(), 6);
    const t_listeDroitesSections& lines = window->GetlisteDroitesSections();
    // The central line comes first, then the three of one side at 1 to 3, then the six of the
    // other at 4 to 9: 1 + 3 + 6 = 10.
    ASSERT_EQ(lines.size(), 10u);
    // The positions are relative to the centre, so the central line is at 0 and not at -3.421.
    EXPECT_NEAR(lines[0][0][0], 0.0f, 1e-5f);
    EXPECT_NEAR(lines[1][0][0], -0.5f, 1e-5f);
    EXPECT_NEAR(lines[3][0][0], -1.5f, 1e-5f);
    EXPECT_NEAR(lines[4][0][0], 0.5f, 1e-5f);
    EXPECT_NEAR(lines[9][0][0], 3.0f, 1e-5f);

    // Element 0 the outline in red, 1 the central line in blue with its ends marked, then one
    // side from blue-red to red, the other from blue-green to green.
    const t_liste_GraphicElement& elements = window->GetGraphicEditorSections()->GetListeElements();
    ASSERT_EQ(elements.GetCount(), 11);
    EXPECT_EQ(colour_of(*window, 0), 0x0000FF);
    EXPECT_FALSE(elements.get_element(0).DessinerPointControle);
    EXPECT_EQ(colour_of(*window, 1), 0xFF0000);
    EXPECT_TRUE(elements.get_element(1).DessinerPointControle);
    EXPECT_TRUE(elements.get_element(1).Editer);
    EXPECT_FALSE(elements.get_element(2).DessinerPointControle);
    EXPECT_FALSE(elements.get_element(2).Editer);
    // Each side has its own colour step, 200 divided by its number of lines in whole numbers.
    // Three lines give 66: the first has red 66 and blue 200 - 66 = 134, the third red 198 and
    // blue 2.
    EXPECT_EQ(colour_of(*window, 2), 66 | (134 << 16));
    EXPECT_EQ(colour_of(*window, 4), 198 | (2 << 16));
    // Six lines give a step of 200 / 6 = 33: green 33 and blue 167 for the first, green 198 and
    // blue 2 for the sixth.
    EXPECT_EQ(colour_of(*window, 5), (33 << 8) | (167 << 16));
    EXPECT_EQ(colour_of(*window, 10), (198 << 8) | (2 << 16));

    EXPECT_EQ(control<QLabel>(*window, "LabelAngle").text(), QString("90") + QChar(0x00B0));
    EXPECT_EQ(control<QLabel>(*window, "LabelPas").text(), " 10");
    t_skeleton& skeleton = *sail->Getskeleton();
    // The skeleton holds the address of the window's own list and no copy, so the window must take
    // it back before the list goes.
    EXPECT_EQ(skeleton.GetPointeurListeDroites(), &lines);
    // The skeleton gets the slider's 20 as a hundredth part, 0.2.
    EXPECT_FLOAT_EQ(skeleton.GetScaleCoupes(), 0.2f);

    // The count reaches the skeleton at the refresh, which "Auto refresh" runs.
    control<QCheckBox>(*window, "CheckBoxAutoRefresh").setChecked(false);
    // With the automatic refresh off, the move changes the label and marks the sections as
    // modified, but the skeleton keeps 10 until the button is clicked.
    slider(*window, "TrackBarPas").setValue(7);
    EXPECT_EQ(control<QLabel>(*window, "LabelPas").text(), " 07");
    EXPECT_EQ(skeleton.GetProprietes_Coupes().nombre, 10);
    EXPECT_TRUE(window->GetsectionsModifiees());
    control<QToolButton>(*window, "BitBtnRefreshCoupe").click();
    EXPECT_EQ(skeleton.GetProprietes_Coupes().nombre, 7);
    EXPECT_EQ(window->GetProprietes_Coupes().nombre, 7);
    EXPECT_FALSE(window->GetsectionsModifiees());
}

TEST_F(FormVisuSectionTest, StepRaisedToItsFloorAndAnOutlineTheCentralLineMisses) {
    auto sail = test::sail_with_plans();
    auto window = make_window();
    // An outline 0.2 across the lines: fifty sections would be 0.004 apart.
    lay_batten_outline(*sail, {{0, 0, 0}, {0.2f, 0, 0}, {0.2f, 12, 0}, {0, 12, 0}});
    slider(*window, "TrackBarPas").setValue(50);
    window->SetVoileSk(sail.get());
    window->MAJ();
    // 0.2 / 50 = 0.004 lies under the floor, so the step becomes 0.01.
    EXPECT_NEAR(window->GetPasSections(), 0.01f, 1e-7f);
    EXPECT_EQ(window->GetlisteDroitesSections().size(),
              size_t(1 + window->GetnbSectionsADroite() + window->GetnbSectionsAGauche()));
    // About 20 steps of 0.01 fit into 0.2. Rounding down on both sides can lose one each, which
    // leaves at least 18 lines and the central one.
    EXPECT_GE(window->GetlisteDroitesSections().size(), 19u);

    // A flat outline along y: the central line along y meets it nowhere twice, so there are no
    // lines at all, and the skeleton gets the empty list.
    lay_batten_outline(*sail, {{0, 0, 0}, {0, 6, 0}, {0, 12, 0}});
    // The same sail is handed over again after its outline changed. Passing null in between makes
    // the next call a real change of sail.
    window->SetVoileSk(nullptr);
    window->SetVoileSk(sail.get());
    window->MAJ();
    // The outline itself is there, so the empty list of lines comes from the central line and not
    // from a missing contour.
    EXPECT_GE(window->GetpolyContourProjete().GetCount(), 3);
    EXPECT_TRUE(window->GetlisteDroitesSections().empty());
    EXPECT_EQ(window->GetnbSectionsADroite(), 0);
    EXPECT_EQ(window->GetnbSectionsAGauche(), 0);
    // The outline is still drawn, with no line over it.
    EXPECT_EQ(window->GetGraphicEditorSections()->GetListeElements().GetCount(), 1);
    EXPECT_EQ(sail->Getskeleton()->GetPointeurListeDroites(), &window->GetlisteDroitesSections());
}

TEST_F(FormVisuSectionTest, WithoutASailTheThumbnailIsEmptyAndRefreshDoesNothing) {
    auto window = make_window();
    window->MAJ();
    EXPECT_EQ(window->GetGraphicEditorSections()->GetListeElements().GetCount(), 0);
    EXPECT_TRUE(window->GetlisteDroitesSections().empty());
    control<QToolButton>(*window, "BitBtnRefreshCoupe").click();
    EXPECT_EQ(f_rebuilds, 0);
    // The click leaves the sections marked as modified, so the change is not lost for a sail set
    // later.
    EXPECT_TRUE(window->GetsectionsModifiees());
    EXPECT_EQ(control<QLabel>(*window, "LabelAngle").text(), QString("90") + QChar(0x00B0));
}

TEST_F(FormVisuSectionTest, VerticalsBandFollowsStartEndAndTheConstantBand) {
    auto window = make_window();
    QSlider& start = slider(*window, "TrackBarOffsetVerticales");
    QSlider& end = slider(*window, "TrackBarVerticalInterval");
    QCheckBox& constant = control<QCheckBox>(*window, "CheckBoxConstBand");
    // Sets a band with the lock off, then locks it. Start goes to 0 first so that End can take its
    // value without pulling Start along. The width is taken when the lock goes on: 60 - 20 = 40.
    auto band = [&](int p_start, int p_end) {
        if (constant.isChecked())
            constant.click();
        start.setValue(0);
        end.setValue(p_end);
        start.setValue(p_start);
        constant.click();
        EXPECT_EQ(window->GetsizeBandVerticales(), p_end - p_start);
    };

    band(20, 60);
    // Keeping the width of 40 would put Start at 30 - 40 = -10. Start stops at 0 and End is pushed
    // back to 40.
    end.setValue(30);
    EXPECT_EQ(end.value(), 40);
    EXPECT_EQ(start.value(), 0);

    band(20, 60);
    // There is room here, so Start simply follows: 90 - 40 = 50.
    end.setValue(90);
    EXPECT_EQ(start.value(), 50);
    EXPECT_EQ(end.value(), 90);

    // Without the constant band, Start never passes End, and End pulls Start back below it.
    constant.click();
    start.setValue(20);
    end.setValue(60);
    // 80 is beyond End, so Start stops at 60. In the next step End at 30 takes Start to 30
    // exactly; the two may be equal.
    start.setValue(80);
    EXPECT_EQ(start.value(), 60);
    end.setValue(30);
    EXPECT_EQ(start.value(), 30);
}

TEST_F(FormVisuSectionTest, VerticalsDistributionReachesTheCurrentSailsSurface) {
    auto sail = test::sail_with_plans();
    auto window = make_window();
    // The sliders are set before there is a sail, so the values can reach its surface just through
    // SetVoileSk and MAJ.
    slider(*window, "TrackBarOffsetVerticales").setValue(20);
    slider(*window, "TrackBarVerticalInterval").setValue(60);
    slider(*window, "TrackBarNbVert").setValue(3);
    slider(*window, "TrackBarAmplificationVerticales").setValue(15);
    window->SetVoileSk(sail.get());
    window->MAJ();

    float factor = 0.0f;
    bool volume = true;
    // Compares addresses: the surface uses the window's own list, so later changes of the list
    // show there without another copy.
    EXPECT_EQ(held_distribution(*sail, &factor, &volume), &window->GetrepartitionVerticales());
    // The factor is 1 + 15 / 10 = 2.5, the same as in the label.
    EXPECT_FLOAT_EQ(factor, 2.5f);
    EXPECT_FALSE(volume);
    const std::vector<float> fwd = values(window->GetrepartitionVerticales());
    // Three verticals with both ends included: (60% - 20%) / 2 gives a step of 20%, hence 0.2, 0.4
    // and 0.6.
    ASSERT_EQ(fwd.size(), 3u);
    EXPECT_NEAR(fwd[0], 0.2f, 1e-6f);
    EXPECT_NEAR(fwd[1], 0.4f, 1e-6f);
    EXPECT_NEAR(fwd[2], 0.6f, 1e-6f);
    EXPECT_EQ(control<QLabel>(*window, "LabelIntervalVerticales").text(), "20% -> 60%");
    EXPECT_EQ(control<QLabel>(*window, "LabelAmplificationVerticales").text(), "x 2.5");
    EXPECT_EQ(control<QLabel>(*window, "LabelOffsetVerticales").text(), "20%");
    EXPECT_EQ(control<QLabel>(*window, "LabelNbVert").text(), "3");

    // Aft measures from the other edge: each value becomes 1 - value, and the list still rises.
    // 0.6 gives 0.4, 0.4 gives 0.6 and 0.2 gives 0.8.
    control<QRadioButton>(*window, "RadioButtonAft").click();
    const std::vector<float> aft = values(window->GetrepartitionVerticales());
    ASSERT_EQ(aft.size(), 3u);
    EXPECT_NEAR(aft[0], 0.4f, 1e-6f);
    EXPECT_NEAR(aft[1], 0.6f, 1e-6f);
    EXPECT_NEAR(aft[2], 0.8f, 1e-6f);

    // "Surface": thirty verticals whatever the number slider says, and the slider is off.
    control<QRadioButton>(*window, "RadioButtonVolume").click();
    EXPECT_FALSE(slider(*window, "TrackBarNbVert").isEnabled());
    EXPECT_EQ(window->GetrepartitionVerticales().GetCount(), 30);
    held_distribution(*sail, &factor, &volume);
    EXPECT_TRUE(volume);
    control<QRadioButton>(*window, "RadioButtonCurves").click();
    EXPECT_TRUE(slider(*window, "TrackBarNbVert").isEnabled());
    // Three again: the number slider kept its value while it was off.
    EXPECT_EQ(window->GetrepartitionVerticales().GetCount(), 3);
}

TEST_F(FormVisuSectionTest, CurvatureSettingsReachTheSurfaceAndRebuildOnce) {
    auto sail = test::sail_with_plans();
    auto window = make_window();
    window->SetVoileSk(sail.get());
    window->MAJ();
    t_surface_tarv& surface = *sail->GetsurfaceMoule();

    f_rebuilds = 0;
    slider(*window, "TrackBarAmplMaxCurbure").setValue(100);
    EXPECT_EQ(f_rebuilds, 1);
    // The slider counts in fortieths: 100 / 40 = 2.5.
    EXPECT_FLOAT_EQ(surface.GetamplituteAffichageCourburesPrincipales(), 2.5f);
    EXPECT_EQ(control<QLabel>(*window, "LabelAmplMaxCurbure").text(), "2.5");

    QSlider& minimum = slider(*window, "TrackBarGaussRangeOrMin");
    QSlider& maximum = slider(*window, "TrackBarGaussOffsetOrMax");
    EXPECT_EQ(minimum.minimum(), -200);
    EXPECT_EQ(maximum.maximum(), 2000);
    EXPECT_EQ(maximum.tickInterval(), 100);
    f_rebuilds = 0;
    minimum.setValue(50);
    EXPECT_EQ(f_rebuilds, 1);
    maximum.setValue(500);
    EXPECT_EQ(f_rebuilds, 2);
    // The Gauss sliders count in ten-thousandths, so 50 is 0.005 and 500 is 0.05. The label needs
    // its four decimals for that.
    EXPECT_FLOAT_EQ(surface.Get_MinAffichageCourburesGauss(), 0.005f);
    EXPECT_FLOAT_EQ(surface.Get_MaxAffichageCourburesGauss(), 0.05f);
    EXPECT_EQ(control<QLabel>(*window, "LabelGaussOffsetOrMax").text(), "0.0500");

    // "Small range" keeps the minimum and clamps the maximum into -10 .. 100, then rebuilds once.
    f_rebuilds = 0;
    control<QCheckBox>(*window, "CheckBoxGaussSmallRange").click();
    EXPECT_EQ(minimum.maximum(), 100);
    EXPECT_EQ(minimum.minimum(), -10);
    EXPECT_EQ(minimum.value(), 50);
    // The new range ends at 100, so 500 is cut to 100, which is 0.01 on the surface. Both sliders
    // get new limits, yet a single rebuild follows.
    EXPECT_EQ(maximum.value(), 100);
    EXPECT_FLOAT_EQ(surface.Get_MaxAffichageCourburesGauss(), 0.01f);
    EXPECT_EQ(f_rebuilds, 1);

    // The set-to-0 shapes, the "..." toggle of "Smooth" and the smoothing itself.
    QCheckBox& smooth = control<QCheckBox>(*window, "CheckBoxGaussSmooth");
    EXPECT_TRUE(smooth.isHidden());
    QLabel& advanced = control<QLabel>(*window, "LabelCurvaturesAdvancedParams");
    // Sent with sendEvent, which handles the event at once and doesn't take ownership, so this one
    // local object can serve for both widgets.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&advanced, &release);
    EXPECT_FALSE(smooth.isHidden());
    QApplication::sendEvent(window->findChild<QWidget*>("ShapeGaussSetMax0"), &release);
    EXPECT_EQ(maximum.value(), 0);
    smooth.click();
    // Compared with the box and not with a fixed value, so the check holds whatever state the box
    // starts in.
    EXPECT_EQ(surface.Get_AffichageCourburesGaussSmoothed(), smooth.isChecked());

    // The caller that rebuilds the scene itself asks for no rebuild from the refresh.
    f_rebuilds = 0;
    // With this flag MAJ still refreshes the window's data but leaves the scene alone, so a caller
    // that rebuilds anyway doesn't get it done twice.
    window->SetRefreshGlobalDemande(true);
    window->MAJ();
    EXPECT_EQ(f_rebuilds, 0);
    window->SetRefreshGlobalDemande(false);
    window->MAJ();
    EXPECT_EQ(f_rebuilds, 1);
}

// The skeleton and the surface hold bare pointers into the window. A sail that kept them after the
// window's end would read freed memory, so both ways of parting are checked.
TEST_F(FormVisuSectionTest, WhatWasLentIsTakenBackWhenTheSailChangesAndWhenTheWindowGoes) {
    auto first = test::sail_with_plans();
    auto second = test::sail_with_plans();
    {
        auto window = make_window();
        window->SetVoileSk(first.get());
        window->MAJ();
        ASSERT_NE(first->Getskeleton()->GetPointeurListeDroites(), nullptr);
        ASSERT_NE(held_distribution(*first), nullptr);

        window->SetVoileSk(second.get());
        // Taken back at the change itself, without waiting for MAJ. The new sail, in turn, gets
        // its pointers at MAJ.
        EXPECT_EQ(first->Getskeleton()->GetPointeurListeDroites(), nullptr);
        EXPECT_EQ(held_distribution(*first), nullptr);
        window->MAJ();
        EXPECT_NE(second->Getskeleton()->GetPointeurListeDroites(), nullptr);
        EXPECT_NE(held_distribution(*second), nullptr);
    }
    // The window was destroyed at the end of the block, and its destructor has cleared what the
    // second sail held.
    EXPECT_EQ(second->Getskeleton()->GetPointeurListeDroites(), nullptr);
    EXPECT_EQ(held_distribution(*second), nullptr);
}

TEST_F(FormVisuSectionTest, TheSailListTakesTheSettingsInPlaceOfTheCurrentSail) {
    auto current = test::sail_with_plans();
    t_liste_voiles liste;
    auto entry = std::make_unique<t_elt_listeVoiles>();
    entry->VoileSk = test::sail_with_plans();
    // The reference is taken before the entry moves into the list. Moving the owner doesn't move
    // the sail, so it stays valid.
    t_VoileSk& listed = *entry->VoileSk;
    liste.ajouter(std::move(entry));

    // Built after the current sail and the list, so it is destroyed while both can still give its
    // pointers back.
    auto window = make_window();
    window->SetVoileSk(current.get());
    window->SetlisteVoileSk(&liste);
    window->MAJ();
    EXPECT_EQ(held_distribution(listed), &window->GetrepartitionVerticales());
    // While a list is set, the current sail gets nothing, even though it was set first.
    EXPECT_EQ(held_distribution(*current), nullptr);
    slider(*window, "TrackBarAmplMaxCurbure").setValue(80);
    // 80 / 40 = 2.0 reaches the listed sail, and the current one keeps its own value.
    EXPECT_FLOAT_EQ(listed.GetsurfaceMoule()->GetamplituteAffichageCourburesPrincipales(), 2.0f);
    EXPECT_NE(current->GetsurfaceMoule()->GetamplituteAffichageCourburesPrincipales(), 2.0f);

    // Without the list the current sail takes them again, and the listed sail gives them back.
    window->SetlisteVoileSk(nullptr);
    // Clearing the list takes the pointers back at once; the current sail has to wait for the next
    // MAJ.
    EXPECT_EQ(held_distribution(listed), nullptr);
    window->MAJ();
    EXPECT_EQ(held_distribution(*current), &window->GetrepartitionVerticales());
}

TEST_F(FormVisuSectionTest, SlidersRestoredRoundedAndStoredWithThePlacement) {
    ConfigView3DGroup& view = config().View3D;
    // Halves round to the even neighbour: 44.5 gives 44 and 70.5 gives 70. Other values go to the
    // nearest: 12.6 gives 13 and 10.4 gives 10.
    view.SectionsAngle = 44.5f;
    view.SectionsNumber = 12;
    view.SectionsScale = 12.6f;
    view.VerticalsStart = 10.4f;
    view.VerticalsEnd = 70.5f;
    view.VerticalsScale = 33.0f;
    view.VerticalsNumber = 7;
    {
        auto window = make_window();
        EXPECT_EQ(window->x(), 0);
        EXPECT_EQ(window->y(), 400);
        EXPECT_EQ(slider(*window, "TrackBarAngle").value(), 44);
        EXPECT_EQ(slider(*window, "TrackBarPas").value(), 12);
        EXPECT_EQ(slider(*window, "TrackBarAmplificationCoupes").value(), 13);
        EXPECT_EQ(slider(*window, "TrackBarOffsetVerticales").value(), 10);
        EXPECT_EQ(slider(*window, "TrackBarVerticalInterval").value(), 70);
        EXPECT_EQ(slider(*window, "TrackBarAmplificationVerticales").value(), 33);
        EXPECT_EQ(slider(*window, "TrackBarNbVert").value(), 7);
        // The labels set at creation.
        EXPECT_EQ(control<QLabel>(*window, "LabelAmplificationCoupes").text(), "x 2.3");
        // The label on creation shows 1.0, which is 40 on a slider that counts in fortieths.
        EXPECT_EQ(control<QLabel>(*window, "LabelAmplMaxCurbure").text(), "1.0");

        // Changed with no sail and no refresh: the values are stored when the window is destroyed
        // at the end of this block.
        slider(*window, "TrackBarAngle").setValue(120);
        slider(*window, "TrackBarNbVert").setValue(20);
        window->move(30, 50);
    }
    EXPECT_FLOAT_EQ(view.SectionsAngle, 120.0f);
    // What is stored is the slider's value, so the 12.6 read at the start comes back as 13
    // although nobody moved that slider.
    EXPECT_FLOAT_EQ(view.SectionsScale, 13.0f);
    EXPECT_EQ(view.VerticalsNumber, 20);
    const t_configWindow& record = config().confWindows.confFormVisuSection;
    // The record began with -1 here, so a width of 0 or more shows that the placement was written.
    EXPECT_GE(record.width, 0);
    EXPECT_EQ(record.left, 30);
    EXPECT_EQ(record.top, 50);
}

TEST_F(FormVisuSectionTest, ModeItemsShowTheirPanel) {
    auto window = make_window();
    // Asks isHidden and not isVisible: the window is never shown in this test, so isVisible would
    // be false for each panel.
    auto shown = [&](const char* p_panel) { return !control<QWidget>(*window, p_panel).isHidden(); };
    EXPECT_TRUE(shown("PanelSections"));
    EXPECT_FALSE(shown("PanelVerticals"));
    // The Gauss item starts out invisible, but triggering it below still opens its panel.
    EXPECT_FALSE(window->GetCommands().curvaturesGauss->isVisible());
    window->GetCommands().verticals->trigger();
    EXPECT_FALSE(shown("PanelSections"));
    EXPECT_TRUE(shown("PanelVerticals"));
    // The refresh panel stays in view with the verticals; it is not tied to the sections mode.
    EXPECT_TRUE(shown("PanelRefresh"));
    window->GetCommands().curvaturesGauss->trigger();
    EXPECT_TRUE(shown("PanelCurvaturesGauss"));
    EXPECT_FALSE(shown("PanelVerticals"));
    EXPECT_EQ(window->windowTitle(), "Sections / Verticals / Curvatures");
}

} // namespace
} // namespace tv
