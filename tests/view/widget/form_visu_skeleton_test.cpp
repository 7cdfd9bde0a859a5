// The 3D view window on a display: where it opens, which menu items it shows, what its toggles
// do to the viewer, what it stores when it goes, and the boat it draws.
#include "view/window3d/form_visu_skeleton.h"

#include "view/render/view_boat.h"

#include "qimage_picture.h"
#include "settings/tarvano_software.h"
#include "support/picture_compare.h"
#include "support/source_paths.h"
#include "support/temp_dir.h"
#include "support/text_files.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace tv {
namespace {

using T = VisuSkeletonToggles;

// Gives each test a known configuration and puts the earlier one back afterwards. A
// TFormVisuSkeleton reads the shared settings when it is built and writes to them when it is
// destroyed, so tests change the configuration before making a window, and use inner blocks to end
// one window before reading what it stored or building the next. A window local to a test body is
// gone before TearDown runs, so what it stored is overwritten too.
class FormVisuSkeletonTest : public testing::Test {
protected:
    void SetUp() override {
        // The copy has to be taken before ResetSettings, or TearDown would put back the reset
        // values.
        f_saved = config();
        tarvano_software().ResetSettings("Software\\TarvanoViewerTests\\");
        // A record of -1 values stands for a window that has no stored position or size yet.
        config().confWindows.confFormVisuSkeleton = {false, -1, -1, -1, -1, 0};
        // With isreset true the toolbar layout is not taken from the settings, which the layout
        // test relies on.
        config().confWindows.isreset = false;
        // The quick bar starts shown and both factors start at 1, so the different values stored
        // by a closing window can be told apart.
        config().View3D.ShowQuickBar = true;
        config().View3D.FactMouvement = 1;
        config().View3D.FactRotation = 1;
        // The menu as designed: no stored view configuration applied over it.
        config().confVisu.configArray.clear();
        f_viewerFlag = tarvano_software().GetIsTarvanoViewer();
    }
    void TearDown() override {
        config() = f_saved;
        tarvano_software().SetIsTarvanoViewer(f_viewerFlag);
    }
    static t_configRecord& config() { return tarvano_software().GetSettings().f_config; }

private:
    // Whole configuration as it was before SetUp, copied by value so that later changes do not
    // reach it.
    t_configRecord f_saved;
    bool f_viewerFlag = false;
};

using test::to_picture;

TEST_F(FormVisuSkeletonTest, FirstStartAndAWindowOffEveryMonitor) {
    {
        // This window lives in its own block because its destruction stores its geometry in the
        // record the second half of the test fills.
        TFormVisuSkeleton window;
        EXPECT_EQ(window.windowTitle().toStdString(), "Tarvano - 3D View");
        EXPECT_EQ(window.pos(), QPoint(40, 53));
        // Checked while the window is alive: building it must leave the record alone, whereas
        // destroying it would fill it in.
        EXPECT_EQ(window.size(), QSize(350, 350));
        // Nothing stored yet, nothing to correct.
        EXPECT_EQ(config().confWindows.confFormVisuSkeleton.width, -1);
    }
    const QRect first = QGuiApplication::screens().front()->geometry();
    // Wider than the first monitor by 500 and placed beyond both its right and bottom edges, so no
    // part of it could be seen.
    config().confWindows.confFormVisuSkeleton = {
        true, first.width() + 500, 200, first.bottom() + 1000, first.right() + 1000, 3};
    TFormVisuSkeleton window;
    const t_configWindow& record = config().confWindows.confFormVisuSkeleton;
    // The constructor corrects the stored record itself. On an 800 x 600 monitor at (0, 0), the
    // width 1300 is cut to 800, the height 200 fits and stays, left becomes 0, and top becomes 0 +
    // 300 - 100 = 200, which centres the window vertically. Visibility and screen number are left
    // as stored.
    EXPECT_EQ(record.width, first.width());
    EXPECT_EQ(record.height, 200);
    EXPECT_EQ(record.left, first.left());
    EXPECT_EQ(record.top, first.top() + first.height() / 2 - 100);
    EXPECT_TRUE(record.visible);
    EXPECT_EQ(record.screen, 3);
    EXPECT_EQ(window.pos(), QPoint(record.left, record.top));
}

TEST_F(FormVisuSkeletonTest, ItemsShownToTheViewer) {
    for (bool viewerEdition : {true, false}) {
        // Set before the window is built, so that each pass gets a window made for that edition.
        tarvano_software().SetIsTarvanoViewer(viewerEdition);
        TFormVisuSkeleton window;
        // The window is never shown here: isVisible on an action is the action's own property and
        // does not depend on its menu being open.
        for (const char* caption : {"Mast", "Socket", "Cam line", "Lmv curv.", "Draw twice", "Axis"})
            EXPECT_FALSE(window.FindItem(caption)->isVisible()) << caption;
        for (const char* caption : {"Zoom panel", "Misc. controls", "Nodes IDs", "Faces IDs", "Mould-panels",
                                    "Display yarns", "Display yarn passes", "Tape layers spreading param"})
            EXPECT_TRUE(window.FindItem(caption)->isVisible()) << caption;
        // These three items are the ones that depend on the edition: hidden when the flag is true,
        // offered when it is false.
        EXPECT_EQ(window.FindItem("Net")->isVisible(), !viewerEdition);
        EXPECT_EQ(window.FindItem("Mould control")->isVisible(), !viewerEdition);
        EXPECT_EQ(window.FindItem("Panel control")->isVisible(), !viewerEdition);
    }
}

// "Ref. Scale" is offered only with a model to draw, which the settings name.
TEST_F(FormVisuSkeletonTest, TheReferenceScaleIsOfferedWithAModel) {
    TFormVisuSkeleton window;
    QAction* refScale = window.FindItem("Ref. Scale");
    QMenu* controls = window.GetCommands().controls;
    // Emitted by hand to run what is connected to the opening of the menu, without a popup on the
    // display.
    emit controls->aboutToShow();
    EXPECT_FALSE(refScale->isVisible());

    test::TempDir dir;
    config().View3D.RefScaleModelFilename = dir.file("scale.des");
    config().View3D.RefScaleMultX = config().View3D.RefScaleMultY = config().View3D.RefScaleMultZ = 1;
    test::write_text(config().View3D.RefScaleModelFilename, "{\r\nnom=Figure\r\n}\r\n");
    // The file name is set after the window was built, so the settings are applied again before
    // the menu signal is repeated.
    window.ApplyViewSettings(false, false);
    emit controls->aboutToShow();
    EXPECT_TRUE(refScale->isVisible());
}

TEST_F(FormVisuSkeletonTest, MenuAsDesigned) {
    TFormVisuSkeleton window;
    EXPECT_EQ(window.GetOptionsMenu()->title().toStdString(), "   Options");
    // The item is looked up by the toggle member it drives, so the caption can be tested on its
    // own in the next line.
    QAction* perspective = window.GetToggleItem(&VisuSkeletonToggles::Perspective);
    EXPECT_EQ(perspective->text().toStdString(), "Perspective");
    EXPECT_TRUE(perspective->isChecked());
    EXPECT_EQ(window.GetCommands().orthographic->text().toStdString(), "Orthographic");
    EXPECT_TRUE(window.GetToggleItem(&VisuSkeletonToggles::Mailles)->isChecked());
    EXPECT_EQ(
        window.FindItem("Rig order")->toolTip().toStdString(),
        "The drawing sequence is defined by the rig structure. If unchecked the software defines its own "
        "drawing sequence.");
    EXPECT_EQ(window.FindItem("M.Rules")->toolTip().toStdString(), "(slow down calculations)");
    for (const char* on :
         {"Volume", "3D Outline", "Net", "Transparency", "Skeleton", "Seams", "All sails", "Boat/Mast..",
          "Quick config menu", "Move eye around target", "Display yarn passes"})
        EXPECT_TRUE(window.FindItem(on)->isChecked()) << on;
    for (const char* off : {"Depth test", "Trihedron", "Mould", "Panel check", "M.Rules", "Display yarns"})
        EXPECT_FALSE(window.FindItem(off)->isChecked()) << off;
    // The ampersand is doubled because Qt takes a single one as a mnemonic mark, and the lookup
    // uses the raw caption.
    ASSERT_NE(window.FindItem("Set width && height"), nullptr);
    ASSERT_NE(window.FindItem("Orthographic field of view width: 0m"), nullptr);
    EXPECT_EQ(window.GetStatusBarVisuSkeleton()->objectName().toStdString(), "StatusBarVisuSkeleton");
    EXPECT_EQ(window.GetStatusPanel(1)->minimumWidth(), 40);
    EXPECT_EQ(window.GetTBXAlignmentPanelPanRotate()->size(), QSize(64, 128));
    // The window is not shown, so isVisible would be false whatever the panel's state; isVisibleTo
    // tells whether it would appear along with the window.
    EXPECT_FALSE(window.GetTBXAlignmentPanelPanRotate()->isVisibleTo(&window));
    EXPECT_EQ(window.GetViewer().objectName().toStdString(), "Visionneuse3DSkeleton");
}

TEST_F(FormVisuSkeletonTest, TogglesReachTheViewer) {
    test::ViewBoat b = test::view_boat();
    TFormVisuSkeleton window;
    window.SetCurrentBoat(b.boat.get());
    window.show();
    QApplication::processEvents();
    int builds = 0;
    // Connected after the first show, so builds made while opening are not counted.
    window.GetScene().OnSceneBuilt = [&] { ++builds; };
    ViewerRenderer& viewer = window.GetViewer().GetRenderer();

    // It starts checked, so one trigger turns it off. The change reaches the viewer's scene
    // without a rebuild.
    window.FindItem("Transparency")->trigger();
    EXPECT_FALSE(window.GetToggles().Transparency);
    EXPECT_FALSE(viewer.GetScene().GetUseTransparency());
    EXPECT_EQ(builds, 0);

    window.FindItem("Depth test")->trigger();
    EXPECT_TRUE(viewer.GetDepthTest());
    EXPECT_EQ(builds, 1);

    window.FindItem("Adaptative D.T.")->trigger();
    EXPECT_EQ(viewer.GetDepthTestMode(), 1);
    EXPECT_EQ(builds, 2);

    // Volume and Trihedron change the viewer alone: the count stays at the 2 reached by the two
    // depth items.
    window.FindItem("Volume")->trigger();
    EXPECT_FALSE(viewer.GetDessinVolume());
    window.FindItem("Trihedron")->trigger();
    EXPECT_TRUE(viewer.GetTriedreVisible());
    EXPECT_EQ(builds, 2);

    // A drop-down item: the check mark and the toggle follow each other.
    window.GetToggleItem(&T::Panels)->trigger();
    EXPECT_TRUE(window.GetToggles().Panels);
    EXPECT_EQ(builds, 3);
    // The two projections exclude each other: choosing this one clears the Perspective toggle and
    // its check mark.
    window.FindItem("Orthographic")->trigger();
    EXPECT_FALSE(window.GetToggles().Perspective);
    EXPECT_FALSE(window.FindItem("Perspective")->isChecked());

    window.FindItem("Quick config menu")->trigger();
    EXPECT_FALSE(window.GetTBXAlignmentPanelQuickBar()->isVisible());

    // Toggles changed in code show in the menu.
    window.GetToggles().Mould = true;
    // Writing to a toggle directly does not touch the menu; this call copies the toggles to the
    // check marks. The count is still 3, so nothing since Panels has rebuilt the scene.
    window.UpdateChecksFromToggles();
    EXPECT_TRUE(window.FindItem("Mould")->isChecked());
    EXPECT_EQ(builds, 3);
}

TEST_F(FormVisuSkeletonTest, ShowRebuildsOnceWhenAsked) {
    test::ViewBoat b = test::view_boat();
    TFormVisuSkeleton window;
    int builds = 0;
    window.GetScene().OnSceneBuilt = [&] { ++builds; };
    window.SetCurrentBoat(b.boat.get());
    // On a hidden window the request only raises f_rebuildOnShow, and the build waits for the
    // first show.
    window.RequestRebuildScene();
    EXPECT_EQ(builds, 0);
    EXPECT_TRUE(window.GetScene().f_rebuildOnShow);
    window.show();
    // Forces a frame to be drawn, so the count does not depend on when the display asks for a
    // paint.
    window.GetViewer().grabFramebuffer();
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    EXPECT_EQ(builds, 1);
    EXPECT_FALSE(window.GetScene().f_rebuildOnShow);
    // A second show must not build again, which proves that the pending request was used up by the
    // first.
    window.hide();
    window.show();
    QApplication::processEvents();
    EXPECT_EQ(builds, 1);
    // Visible: a request rebuilds at once.
    window.RequestRebuildScene();
    EXPECT_EQ(builds, 2);
}

TEST_F(FormVisuSkeletonTest, DestructionStoresTheSettingsAndTheToolbarLayout) {
    {
        TFormVisuSkeleton window;
        window.resize(420, 380);
        window.move(30, 40);
        window.GetViewer().GetRenderer().SetFactMouvement(2.5f);
        window.GetViewer().GetRenderer().SetFactRotation(0.5f);
        window.FindItem("Quick config menu")->trigger();
        // Adding a toolbar the window already has moves it, here from the top to the bottom area.
        window.addToolBar(Qt::BottomToolBarArea, window.GetTBXAlignmentPanelQuickBar());
    }
    const t_configRecord& c = config();
    EXPECT_FALSE(c.View3D.ShowQuickBar);
    EXPECT_FLOAT_EQ(c.View3D.FactMouvement, 2.5f);
    EXPECT_FLOAT_EQ(c.View3D.FactRotation, 0.5f);
    EXPECT_EQ(c.confWindows.confFormVisuSkeleton.width, 420);
    EXPECT_EQ(c.confWindows.confFormVisuSkeleton.height, 380);
    EXPECT_EQ(c.confWindows.confFormVisuSkeleton.left, 30);
    EXPECT_EQ(c.confWindows.confFormVisuSkeleton.top, 40);
    {
        // A new window takes both the toolbar area and the quick bar's hidden state from what the
        // first one stored.
        TFormVisuSkeleton window;
        EXPECT_EQ(window.toolBarArea(window.GetTBXAlignmentPanelQuickBar()), Qt::BottomToolBarArea);
        EXPECT_FALSE(window.FindItem("Quick config menu")->isChecked());
    }
    // With the reset flag on, the toolbar returns to the top although the previous window had it
    // at the bottom.
    config().confWindows.isreset = true;
    TFormVisuSkeleton window;
    EXPECT_EQ(window.toolBarArea(window.GetTBXAlignmentPanelQuickBar()), Qt::TopToolBarArea);
}

TEST_F(FormVisuSkeletonTest, DockedWithoutStatusBar) {
    QWidget container;
    container.resize(500, 400);
    // Not deleted here: once docked it is a child of the container, and Qt destroys children with
    // their parent.
    auto* window = new TFormVisuSkeleton;
    window->DockInto(container);
    // A child is visible only when its parent is, so the container must be shown before the
    // visibility checks mean anything.
    container.show();
    QApplication::processEvents();
    EXPECT_TRUE(window->IsDocked());
    EXPECT_EQ(window->parentWidget(), &container);
    EXPECT_FALSE(window->GetStatusBarVisuSkeleton()->isVisible());
    EXPECT_TRUE(window->isVisible());
}

TEST_F(FormVisuSkeletonTest, BoatPicture) {
    test::ViewBoat b = test::view_boat();
    TFormVisuSkeleton window;
    window.show();
    QApplication::processEvents();
    TVisionneuse3D& viewer = window.GetViewer();
    // Grows the window by what the viewer lacks, as the bars around it keep their thickness. With
    // a window 350 wide and a viewer 340 wide, 350 + 400 - 340 gives 410. The window must already
    // be shown and laid out for the viewer's size to be real.
    window.resize(window.width() + 400 - viewer.width(), window.height() + 300 - viewer.height());
    QApplication::processEvents();
    // Stops the test here, since a picture of another size could not be compared with the
    // reference.
    ASSERT_EQ(viewer.size(), QSize(400, 300));
    test::show_boat_picture(window.GetScene(), b);
    viewer.grabFramebuffer();
    // Taken from a second frame, and before the menu is opened, so the optional captures below
    // cannot alter it.
    const RgbaPicture picture = to_picture(viewer.grabFramebuffer());
    // The whole window, menu open, to look at.
    if (const char* out = std::getenv("TV_TEST_OUTPUT")) {
        // Unlike exec, popup returns at once, so the test can go on and capture the open menu. It
        // expects screen coordinates, hence mapToGlobal.
        window.GetOptionsMenu()->popup(window.mapToGlobal(QPoint(window.width() - 200, 30)));
        QApplication::processEvents();
        window.grab().save(QString::fromStdString(std::string(out) + "/visu_skeleton_window.png"));
        // The menu is a top-level window of its own and does not appear in the window's grab, so
        // it gets its own picture.
        window.GetOptionsMenu()->grab().save(
            QString::fromStdString(std::string(out) + "/visu_skeleton_menu.png"));
        window.GetOptionsMenu()->close();
    }
    EXPECT_TRUE(test::matches_reference(picture, std::string(TV_VIEW_TEST_DATA) + "/visu_skeleton_boat.png",
                                        "visu_skeleton_boat_window", 8));
}

} // namespace
} // namespace tv
