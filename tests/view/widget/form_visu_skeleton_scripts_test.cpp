// The 3D view window and the string-script window on a display: "Yarns" and "Display / hide
// scripts" open it on the current sail, the warning of hidden scripts, and the end of a click in
// the view that brings it back to the front.
#include "view/window3d/form_visu_skeleton.h"

#include "view/render/view_boat.h"

#include "seams/script_string_sail.h"
#include "settings/tarvano_software.h"
#include "view/window3d/form_visu_skeleton_windows.h"
#include "view/windows/form_show_hide_string_scripts.h"
#include "zones/arbre_zones.h"
#include "zones/plan_de_coupe.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

namespace tv {
namespace {

class FormVisuScriptsTest : public testing::Test {
protected:
    void SetUp() override {
        f_saved = config();
        tarvano_software().ResetSettings("Software\\TarvanoViewerTests\\");
        config().confWindows.confFormVisuSkeleton = {false, 40, 53, 480, 400, 0};
        config().confWindows.confFormShowHideStringScripts = {false, -1, -1, -1, -1, 0};
        config().confWindows.isreset = true;
        config().confVisu.configArray.clear();
        config().confVisu.visuConfigEnCour = -1;
        f_boat = test::view_boat();
        t_arbre_zones& root = *f_boat.main->GetPlanFibres()->Getarbre_zones();
        root.f_ListeScriptStringSail = std::make_unique<t_liste_ScriptStringSail>();
        for (const char* name : {"Layer 1", "Layer 2"}) {
            auto script = std::make_unique<t_ScriptStringSail>();
            script->SetIdentificateur(name);
            f_scripts.push_back(script.get());
            root.f_ListeScriptStringSail->ajouter(std::move(script));
        }
        tarvano_software().OnGetCurrentSail = [this] { return f_boat.main; };
        f_window = std::make_unique<TFormVisuSkeleton>();
        f_window->SetCurrentBoat(f_boat.boat.get());
        f_window->GetScene().f_noReframe = true;
        f_window->SetCurrentSail(f_boat.main);
        f_window->show();
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }
    void TearDown() override {
        destroy_secondary_windows();
        f_window.reset();
        tarvano_software().OnGetCurrentSail = nullptr;
        config() = f_saved;
    }
    static t_configRecord& config() { return tarvano_software().GetSettings().f_config; }

    test::ViewBoat f_boat;
    std::vector<t_ScriptStringSail*> f_scripts;
    std::unique_ptr<TFormVisuSkeleton> f_window;

private:
    t_configRecord f_saved;
};

TEST_F(FormVisuScriptsTest, YarnsOpenTheScriptWindowAndHiddenScriptsAreWarnedOf) {
    TFormVisuSkeleton& w = *f_window;
    QLabel& warning = *w.GetPanelWarningYarnScriptHidden();
    // A hidden script is not told while the string-script window does not exist.
    f_scripts[1]->SetscriptVisible3D(false);
    w.RebuildScene();
    EXPECT_FALSE(warning.isVisible());
    EXPECT_EQ(ExistingFormShowHideStringScripts(), nullptr);

    // "Yarns" checked opens the window on the current sail, then rebuilds: the warning shows.
    w.GetToggleItem(&VisuSkeletonToggles::Yarns)->trigger();
    TFormShowHideStringScripts* scripts = ExistingFormShowHideStringScripts();
    ASSERT_NE(scripts, nullptr);
    EXPECT_TRUE(scripts->isVisible());
    EXPECT_EQ(scripts->GetVoileSk(), f_boat.main);
    EXPECT_EQ(scripts->GetListViewScripts()->topLevelItemCount(), 2);
    EXPECT_TRUE(warning.isVisible());
    EXPECT_EQ(warning.text().toStdString(), "Warning, some yarn scripts are not displayed");
    EXPECT_NEAR(warning.x() + warning.width() / 2.0, w.width() / 2.0, 1.0);

    // All shown again: the warning goes at the next build; unchecking "Yarns" opens nothing.
    f_scripts[1]->SetscriptVisible3D(true);
    scripts->hide();
    w.GetToggleItem(&VisuSkeletonToggles::Yarns)->trigger();
    EXPECT_FALSE(scripts->isVisible());
    EXPECT_FALSE(warning.isVisible());

    // "Display / hide scripts" opens it again.
    w.GetCommands().displayHideScripts->trigger();
    EXPECT_TRUE(scripts->isVisible());
}

TEST_F(FormVisuScriptsTest, EndOfAClickAfterDeactivationLeavesNoFocus) {
    TFormVisuSkeleton& w = *f_window;
    w.DisplayHideScriptsClick();
    w.GetListBoxGaugeVS()->setFocus();
    EXPECT_TRUE(w.f_deactivated);
    w.FinishViewMouseUp();
    EXPECT_FALSE(w.f_deactivated);
    EXPECT_EQ(w.focusWidget() != nullptr && w.focusWidget()->hasFocus(), false);
    EXPECT_TRUE(ExistingFormShowHideStringScripts()->isVisible());
}

} // namespace
} // namespace tv
