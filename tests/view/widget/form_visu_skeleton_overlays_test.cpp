// The 3D view window's overlays on a display: the measurement-rule overlay with its panel, list
// and tooltip, the "Parameters" items on a section window, the panel-check legend and the tape
// layer spreading.
#include "view/window3d/form_visu_skeleton.h"

#include "view/render/view_boat.h"

#include "measurement/records/gauge_display.h"
#include "scene/elt3d_complexe.h"
#include "settings/tarvano_software.h"
#include "surface/skeleton.h"
#include "view/windows/form_tooltip_gauge.h"
#include "view/windows/form_visu_section.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QSlider>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace tv {
namespace {

// Runs the event loop until p_done holds or p_milliseconds have passed; whether it holds.
bool overlay_wait_for(const std::function<bool()>& p_done, int p_milliseconds) {
    // The condition is tested before each pass over the events and once more on return, so one
    // that comes true in the last pass still counts as met. With a condition that never holds, the
    // call simply runs the event loop for the given time, as SetUp does for 50 ms.
    QElapsedTimer clock;
    clock.start();
    while (!p_done() && clock.elapsed() < p_milliseconds)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    return p_done();
}

// Sends the event straight to the widget, so its handler has run when this returns. The fifth
// argument is the state of the buttons after the event: the left one is held after a press and
// none is after a release, as Qt reports it.
void overlay_mouse(QWidget& p_widget, QEvent::Type p_type, QPoint p_at) {
    QMouseEvent event(p_type, QPointF(p_at), QPointF(p_widget.mapToGlobal(p_at)), Qt::LeftButton,
                      p_type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&p_widget, &event);
}

// An engine with two length rules; with points, one point it knows and one it does not.
class OverlayGauge : public IGaugeDisplay {
public:
    // The order matters: the list box takes its rows from it, and the tests address "Luff" as row
    // 0 and "Foot" as row 1.
    OverlayGauge() {
        f_names.Add("Luff");
        f_names.Add("Foot");
    }
    const t_markageCourbe* GetmarkageCourbe(int32_t) const override { return nullptr; }
    const t_markagePoint* GetmarkagePoint(int32_t) const override { return nullptr; }
    const t_liste_indice& GetindicesCourbesSelectionnes() const override { return f_none; }
    const t_liste_indice& GetindicesPointsSelectionnes() const override { return f_none; }
    const TStringList& GetnomsPolygoneUsedForGauge() const override { return f_names; }
    const TStringList& GetnomsPointsUsedForGauge() const override { return f_points; }
    t_plan_de_coupe* GetplanDeCoupeTempRef() const override { return nullptr; }
    std::string GetfilePathGauge() const override { return "/rules/Main.mrl"; }
    void setListIndexJaugeSelectedForView(const t_liste_indice&, bool) override {}
    // Keeps each sail it is given, so a test can tell how often the window bound the engine and to
    // which sail.
    void updateWithVoileSk(t_VoileSk* p_sail) override { f_bound.push_back(p_sail); }
    bool RetournePoint(const std::string& p_nom, t_vect3& pv_point) override {
        // An unknown name leaves pv_point as it was; the false result is what must keep the window
        // from drawing it.
        if (p_nom != "Clew")
            return false;
        pv_point = {1, 2, 0};
        return true;
    }
    bool RetourneValeurGauge(const std::string& p_nom, t_valeurGauge& pv_valeur) override {
        // Both rules are lengths in metres, which the large unit with its two digits turns into
        // "12.50 m" and "4.00 m". Only "Foot" sets a warning; for other names that field stays as
        // the caller passed it.
        pv_valeur.typeMesure = TM_LONGUEUR;
        pv_valeur.value = p_nom == "Luff" ? 12.5 : 4;
        if (p_nom == "Foot")
            pv_valeur.warning = "Too short";
        return true;
    }
    void CheckIfMRuleInBounds(const std::string&, t_TypeMesure, std::string&, double) override {}

    TStringList f_names;
    // Empty at first, so that showing the rules has no points to draw; a test adds names here to
    // get the other case.
    TStringList f_points;
    std::vector<t_VoileSk*> f_bound;

private:
    // The selection getters return references, so the empty list has to be a member that lives as
    // long as the engine.
    t_liste_indice f_none;
};

// Opens a real window on a two-sail boat with a stub rule engine, and counts the scene builds that
// each action causes. The window reaches the boat, the engine and the counter through pointers and
// callbacks into the fixture, so it has to go before they do.
class FormVisuOverlaysTest : public testing::Test {
protected:
    void SetUp() override {
        // The settings are shared by the whole process, so they are copied before the reset and
        // the changes below; TearDown writes the copy back for the tests that follow.
        f_saved = config();
        tarvano_software().ResetSettings("Software\\TarvanoViewerTests\\");
        config().confWindows.confFormVisuSkeleton = {false, 40, 53, 480, 400, 0};
        config().confWindows.isreset = true;
        config().confVisu.configArray.clear();
        config().confVisu.visuConfigEnCour = -1;
        // The expected texts and factors depend on these four values: 15 mm reads "15.0", an
        // entered "12" means 0.012 m, and 4 m reads "4.00 m".
        config().Units.Small = TU_MM;
        config().Units.DigitsSmall = 1;
        config().Units.Large = TU_M;
        config().Units.DigitsLarge = 2;
        config().View3D.PointSize = 6;
        config().View3D.DrawMrulesPointsTwice = false;
        config().Paths.MRulesPath = "/rules";
        f_boat = test::view_boat();
        f_boat.main->Getskeleton()->SetMRulesFilename("/rules/Main.mrl");
        tarvano_software().OnGetCurrentSail = [this] { return f_boat.main; };
        f_window = std::make_unique<TFormVisuSkeleton>();
        // The callbacks are set before the boat is given, so the engine is at hand and the builds
        // are counted from the first one on.
        f_window->OnGetGaugeDisplay = [this] { return &f_gauge; };
        f_window->GetScene().OnSceneBuilt = [this] { ++f_builds; };
        f_window->SetCurrentBoat(f_boat.boat.get());
        f_window->GetScene().f_noReframe = true;
        f_window->SetCurrentSail(f_boat.main);
        f_window->show();
        // The viewer becomes ready only while events run. If it does not within 5 seconds, the
        // fatal check keeps the test body from running, and TearDown still cleans up.
        ASSERT_TRUE(overlay_wait_for([this] { return f_window->GetViewer().Getinitialise(); }, 5000));
        overlay_wait_for([] { return false; }, 50);
        // The builds caused by opening the window are dropped here, after 50 ms more of events, so
        // that a test counts its own from 0.
        f_builds = 0;
    }
    void TearDown() override {
        // The window goes first, while the boat, the engine and the callbacks it may still use
        // exist. The hook captures the fixture, so it must not stay set after the test.
        f_window.reset();
        tarvano_software().OnGetCurrentSail = nullptr;
        config() = f_saved;
    }
    static t_configRecord& config() { return tarvano_software().GetSettings().f_config; }

    int RulePointElements() {
        int count = 0;
        const t_elt3d_complexe& scene = f_window->GetViewer().GetRenderer().GetScene();
        for (int32_t i = 0; i < scene.Getelements().GetCount(); ++i)
            if (scene.Getelements().get_element(i)->Getgenre() == "Mes Rule Pt") {
                // An element drawn for the point the engine refuses would carry another name and
                // fail here, even if the count happened to match.
                EXPECT_EQ(scene.Getelements().get_element(i)->Getidentificateur(), "Mes. Rule Pt: Clew");
                ++count;
            }
        return count;
    }

    test::ViewBoat f_boat;
    OverlayGauge f_gauge;
    // Declared after the boat and the engine: members are destroyed in reverse order, so the
    // window would still go before them without the reset in TearDown.
    std::unique_ptr<TFormVisuSkeleton> f_window;
    int f_builds = 0;

private:
    t_configRecord f_saved;
};

TEST_F(FormVisuOverlaysTest, RulesOverlayShowsTheListAndRebuildsOnlyForPoints) {
    TFormVisuSkeleton& w = *f_window;
    QAction* item = w.FindItem("M.Rules");
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(w.IsMRulesHidden());
    EXPECT_FALSE(w.GetTBXAlignmentPanelMRules()->isVisible());

    // Without points: the list is filled and the scene stays.
    item->trigger();
    EXPECT_FALSE(w.IsMRulesHidden());
    EXPECT_TRUE(item->isChecked());
    EXPECT_TRUE(w.GetTBXAlignmentPanelMRules()->isVisible());
    // The engine has no points yet, so there is nothing to add to the scene and a rebuild would be
    // wasted.
    EXPECT_EQ(f_builds, 0);
    ASSERT_EQ(f_gauge.f_bound.size(), 1u);
    EXPECT_EQ(f_gauge.f_bound[0], f_boat.main);
    QListWidget& list = *w.GetListBoxGaugeVS();
    ASSERT_EQ(list.count(), 2);
    // The engine's 12.5 is written with the two digits of the large unit, and the rows keep the
    // order of the engine's names.
    EXPECT_EQ(list.item(0)->text().toStdString(), "Luff = 12.50 m");
    EXPECT_EQ(list.item(1)->text().toStdString(), "Foot = 4.00 m");
    // The warnings run parallel to the rows: index 1 belongs to "Foot".
    EXPECT_EQ(w.GetRuleWarnings()[1], "Too short");
    // Taken from "/rules/Main.mrl", without folder and extension.
    EXPECT_EQ(w.GetTBXLabelMRules()->text().toStdString(), "Main");
    // The list is as high as its content, two rows of 14 pixels, so that no row is cut off.
    EXPECT_EQ(list.height(), 2 * 14);
    EXPECT_GE(list.width(), 58);

    // Hidden again: the scene is rebuilt and the panel goes.
    item->trigger();
    EXPECT_TRUE(w.IsMRulesHidden());
    EXPECT_FALSE(item->isChecked());
    EXPECT_FALSE(w.GetTBXAlignmentPanelMRules()->isVisible());
    EXPECT_EQ(f_builds, 1);
    EXPECT_EQ(RulePointElements(), 0);

    // With points: shown rebuilds, and the known point is drawn green and white.
    f_gauge.f_points.Add("Clew");
    f_gauge.f_points.Add("Unknown");
    w.MRulesClick();
    EXPECT_EQ(f_builds, 2);
    // One known point gives two elements, one for each colour. "Unknown" gives none, because
    // RetournePoint returns false for it.
    EXPECT_EQ(RulePointElements(), 2);

    // A sail whose skeleton names no rules file keeps the panel hidden.
    f_boat.main->Getskeleton()->SetMRulesFilename("");
    // The rules are still switched on from the click above, so it is the empty file name alone
    // that hides the panel.
    w.UpdateMRulesPanelVisibility();
    EXPECT_FALSE(w.GetTBXAlignmentPanelMRules()->isVisible());
}

TEST_F(FormVisuOverlaysTest, TooltipFollowsTheTimerAndTheRelease) {
    // Lives in the test body while the window lives until TearDown, hence the
    // SetToolTipGaugeWindow(nullptr) at the end: the window must not keep a pointer to it.
    TFormToolTipGauge tooltip;
    tooltip.OnGetGaugeDisplay = [this] { return &f_gauge; };
    TFormVisuSkeleton& w = *f_window;
    w.SetToolTipGaugeWindow(&tooltip);
    w.MRulesClick();
    QListWidget& list = *w.GetListBoxGaugeVS();
    // The rectangle of an item is in the coordinates of the viewport, so the mouse events go to
    // the viewport and not to the list itself.
    const QPoint second = list.visualItemRect(list.item(1)).center();
    overlay_mouse(*list.viewport(), QEvent::MouseButtonPress, second);
    // The press only starts the timer. The tooltip appears when the timer fires, and the timer is
    // then stopped, so it does not fire again while the button stays down.
    EXPECT_TRUE(w.GetTimerToolTip()->isActive());
    EXPECT_FALSE(tooltip.isVisible());
    EXPECT_TRUE(overlay_wait_for([&] { return tooltip.isVisible(); }, 2000));
    EXPECT_FALSE(w.GetTimerToolTip()->isActive());
    EXPECT_EQ(tooltip.GetWarning(), "Too short");
    overlay_mouse(*list.viewport(), QEvent::MouseButtonRelease, second);
    EXPECT_FALSE(tooltip.isVisible());

    // Nothing selected: the timer hides the tooltip.
    list.setCurrentRow(-1);
    w.ListBoxGaugeVSMouseDown(QPoint(10, 10));
    // Shown by hand so that the hiding can be seen; the timer's handler is then called directly
    // instead of waiting for it.
    tooltip.show();
    w.TimerToolTipTimer();
    EXPECT_FALSE(tooltip.isVisible());
    w.SetToolTipGaugeWindow(nullptr);
}

TEST_F(FormVisuOverlaysTest, ParametersItemsOpenTheSectionWindowInTheirMode) {
    // Also local to the test, so it is taken from the window again before the body ends.
    TFormVisuSection section;
    TFormVisuSkeleton& w = *f_window;
    w.SetSectionWindow(&section);
    // Connecting the two windows installs this callback, through which the section window asks for
    // a new scene.
    ASSERT_TRUE(static_cast<bool>(section.OnRebuildScene));
    EXPECT_EQ(section.GetlisteVoileSk(), &f_boat.boat->Getliste_voiles());
    // It shows the current sail, and each one made current after.
    EXPECT_EQ(section.GetVoileSk(), f_boat.main);
    w.SetCurrentSail(f_boat.genoa);
    EXPECT_EQ(section.GetVoileSk(), f_boat.genoa);
    w.SetCurrentSail(f_boat.main);
    EXPECT_EQ(section.GetVoileSk(), f_boat.main);
    const VisuSkeletonCommands& commands = w.GetCommands();
    const VisuSectionCommands& modes = section.GetCommands();
    // A menu item of the 3D window and the mode it must select in the section window.
    struct ParametersCase {
        QAction* item;
        QAction* mode;
    };
    for (const ParametersCase& c : {ParametersCase{commands.verticalsParameters, modes.verticals},
                                    ParametersCase{commands.curvaturesParameters, modes.curvatures},
                                    ParametersCase{commands.lmvCurvParameters, modes.curvaturesGauss},
                                    ParametersCase{commands.sectionsParameters, modes.sections}}) {
        const std::string name = c.item->objectName().toStdString();
        // Hidden again in each pass; otherwise the window opened by the previous item would
        // satisfy the visibility check.
        section.hide();
        c.item->trigger();
        EXPECT_TRUE(c.mode->isChecked()) << name;
        EXPECT_TRUE(c.mode->isVisible()) << name;
        EXPECT_TRUE(section.isVisible()) << name;
    }

    // A display toggle marks the section window invalid and, with "Verticals", reopens its mode.
    section.hide();
    // Another mode is selected first, so that "Verticals" can be checked afterwards only if the
    // toggle selected it.
    modes.sections->setChecked(true);
    section.Setinvalide(false);
    w.GetToggleItem(&VisuSkeletonToggles::Verticals)->trigger();
    EXPECT_TRUE(w.IsSectionOverlayOn());
    EXPECT_TRUE(modes.verticals->isChecked());
    EXPECT_TRUE(section.isVisible());
    EXPECT_GE(f_builds, 1);

    // The section window's rebuild reaches the scene.
    const int builds = f_builds;
    section.OnRebuildScene();
    EXPECT_EQ(f_builds, builds + 1);
    w.SetSectionWindow(nullptr);
    EXPECT_FALSE(static_cast<bool>(section.OnRebuildScene));
}

TEST_F(FormVisuOverlaysTest, PanelCheckLegendAndColourMap) {
    TFormVisuSkeleton& w = *f_window;
    // The slider counts in the small unit: 15 is 15 mm, which gives the top label, half of it
    // (7.5) in the middle and a threshold of 0.015 m.
    EXPECT_EQ(w.GetJvTrackBarMaxDistThreshold()->value(), 15);
    EXPECT_EQ(w.GetLabelValueDistThreshold()->text().toStdString(), "15.0");
    EXPECT_EQ(w.GetLabelMax()->text().toStdString(), ">=15.0");
    EXPECT_EQ(w.GetLabelMiddle()->text().toStdString(), "7.5");
    EXPECT_EQ(w.GetLabelMin()->text().toStdString(), "0");
    EXPECT_FLOAT_EQ(w.GetPanelCheckThreshold(), 0.015f);

    // The map runs from red in the top row to blue in the bottom one. The tolerance of 3 lets the
    // last row stop just short of pure blue.
    const QImage map = w.GetImageColorMap()->pixmap().toImage();
    EXPECT_EQ(map.pixelColor(0, 0), QColor(255, 0, 0));
    const QColor bottom = map.pixelColor(0, map.height() - 1);
    EXPECT_LE(bottom.red(), 3);
    EXPECT_GE(bottom.blue(), 252);

    // "Panel check" shows the legend at the bottom with the unit, and the sail takes the threshold.
    w.GetJvTrackBarMaxDistThreshold()->setValue(40);
    // The labels follow the slider at once, before the legend is switched on.
    EXPECT_EQ(w.GetLabelMax()->text().toStdString(), ">=40.0");
    w.GetToggleItem(&VisuSkeletonToggles::PanelCheck)->trigger();
    EXPECT_TRUE(w.GetPanelCheckPanels()->isVisible());
    EXPECT_EQ(w.GetLabelUniteDistThreshold()->text().toStdString(), "mm");
    const QWidget& legend = *w.GetPanelCheckPanels();
    // One row of pixels stays free between the legend and the lower edge of the view.
    EXPECT_EQ(legend.y() + legend.height() + 1, w.GetViewer().height());
    // 40 mm divided by 1000: the sail's cutting plan holds the threshold in metres.
    EXPECT_FLOAT_EQ(f_boat.main->GetPlanDeCoupe()->GetdistMouldPanelMax(), 0.04f);
}

TEST_F(FormVisuOverlaysTest, TapeSpreadingReadsALengthInTheSmallUnit) {
    TFormVisuSkeleton& w = *f_window;
    QAction* spreading = w.GetToggleItem(&VisuSkeletonToggles::TapeLayersSpreading);
    // Text that is not a number is refused as a whole: the factor keeps its initial 1, the display
    // stays off and nothing is rebuilt.
    EXPECT_FALSE(w.ApplyTapeSpreadingText("abc"));
    EXPECT_FLOAT_EQ(w.GetTapeSpreadingFactor(), 1.0f);
    EXPECT_FALSE(w.GetTapeSpreadingOn());
    EXPECT_EQ(f_builds, 0);

    // A length that reads does three things at once: 12 mm is stored as 0.012, the spreading is
    // switched on with its item checked, and the scene is rebuilt. The count of exactly 1 shows
    // that checking the item does not start a second build.
    EXPECT_TRUE(w.ApplyTapeSpreadingText("12"));
    EXPECT_FLOAT_EQ(w.GetTapeSpreadingFactor(), 0.012f);
    EXPECT_TRUE(w.GetTapeSpreadingOn());
    EXPECT_TRUE(spreading->isChecked());
    EXPECT_EQ(f_builds, 1);
    EXPECT_FLOAT_EQ(f_boat.main->GetPlanFibres()->GetFactEclatementTapes(), 0.012f);
    EXPECT_TRUE(f_boat.main->GetPlanFibres()->GetEclatementTapes());

    // The item works in the other direction too: it clears the window's state and passes the
    // change on to the sail's fibre plan.
    spreading->trigger();
    EXPECT_FALSE(w.GetTapeSpreadingOn());
    EXPECT_FALSE(spreading->isChecked());
    EXPECT_FALSE(f_boat.main->GetPlanFibres()->GetEclatementTapes());
}

} // namespace
} // namespace tv
