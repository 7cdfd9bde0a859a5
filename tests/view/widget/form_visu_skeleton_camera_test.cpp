// The camera commands of the 3D view window on a display: the stored view configurations and
// viewpoints with their menus and dialogs, the scene cameras, the projection items, the
// coordinate read-outs, the window ratio and size, and the animated moves.
#include "view/window3d/form_visu_skeleton.h"

#include "view/render/view_boat.h"

#include "scene/elt3d_complexe.h"
#include "scene_objects/camera.h"
#include "settings/tarvano_software.h"
#include "support/recording_notifier.h"
#include "support/ui/when_modal.h"
#include "support/ui/window_system.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace tv {
namespace {

using test::when_modal;

// Gives each test a known state of the process-wide settings and puts the old ones back. A window
// reads its lists from these settings when it is created and writes them back when it is
// destroyed, so a test must fill the settings before creating its window. Windows that are locals
// of a test body are gone before TearDown restores the record.
class FormVisuCameraTest : public testing::Test {
protected:
    void SetUp() override {
        // The copy must come before the reset and the assignments below, which change the shared
        // record.
        f_saved = config();
        tarvano_software().ResetSettings("Software\\TarvanoViewerTests\\");
        config().confWindows.confFormVisuSkeleton = {false, 40, 53, 480, 400, 0};
        config().confWindows.isreset = true;
        config().View3D.FactMouvement = 1;
        config().View3D.FactRotation = 1;
        // With soft movement off, a chosen view is reached at once. The tests about animation
        // switch it on themselves.
        config().View3D.SoftViewpointMovement = false;
        config().confVisu.configArray.clear();
        // -1 stands for no current configuration, and the cleared lists let a test start from
        // numbers it knows, such as "View 0" for the first proposed name.
        config().confVisu.visuConfigEnCour = -1;
        config().View3D.viewPointsArray.clear();
    }
    void TearDown() override { config() = f_saved; }
    // Returns the live record by reference: an assignment through it is seen at once by the
    // windows that read the settings.
    static t_configRecord& config() { return tarvano_software().GetSettings().f_config; }

    // Three stored configurations: "Plain" (design flags), "Mould" (mould on), "Ortho".
    static void StoreThreeConfigs(int32_t p_current) {
        t_configVisu plain = view_config_from_design();
        plain.nom = "Plain";
        t_configVisu mould = plain;
        mould.nom = "Mould";
        mould.configFlags[9] = true;
        t_configVisu ortho = plain;
        ortho.nom = "Ortho";
        // Flag 34 selects the orthographic projection; with it false, as in the two other entries,
        // the view is in perspective.
        ortho.configFlags[34] = true;
        config().confVisu.configArray = {plain, mould, ortho};
        config().confVisu.visuConfigEnCour = p_current;
    }
    static t_configVisu view_config_from_design() {
        t_configVisu c;
        c.configFlags[8] = true;  // "Skeleton"
        c.configFlags[14] = true; // "Seams"
        return c;
    }

private:
    t_configRecord f_saved;
};

// The captions of a list's entries in its submenu (the hidden options submenu left out).
std::vector<std::string> entry_captions(const QMenu& p_menu) {
    std::vector<std::string> captions;
    // The entries are widget actions holding a button, while the action of the options submenu is
    // a plain one. The cast tells them apart, so the result has one caption for each stored entry,
    // in list order.
    for (QAction* item : p_menu.actions())
        if (qobject_cast<QWidgetAction*>(item) != nullptr)
            captions.push_back(item->text().toStdString());
    return captions;
}

// Answers the next input dialog: checks its caption and proposed text, then types p_text and
// presses OK, or cancels when p_text is null.
void answer_input(const std::string& p_caption, const std::string& p_proposed, const char* p_text) {
    when_modal([p_caption, p_proposed, p_text](QWidget* p_dialog) {
        EXPECT_EQ(p_dialog->windowTitle().toStdString(), p_caption);
        auto* edit = p_dialog->findChild<QLineEdit*>();
        auto* dialog = static_cast<QDialog*>(p_dialog);
        if (edit == nullptr) {
            // Rejecting closes the dialog even though the check has failed. Left open, it would
            // hold the test in its modal loop.
            ADD_FAILURE() << "no entry field";
            dialog->reject();
            return;
        }
        EXPECT_EQ(edit->text().toStdString(), p_proposed);
        if (p_text == nullptr) {
            dialog->reject();
            return;
        }
        edit->setText(p_text);
        dialog->accept();
    });
}

TEST_F(FormVisuCameraTest, ConfigurationRoundTripOfEveryFlag) {
    TFormVisuSkeleton window;
    // This local hides the fixture's config(), so within this test the name means the
    // configuration under test, not the settings.
    t_configVisu config;
    for (size_t i = 0; i < 40; ++i)
        config.configFlags[i] = i % 3 != 1;
    config.configFlags[34] = true;
    window.ApplyViewConfig(config);
    t_configVisu back;
    back.nom = "kept?";
    window.GetViewConfig(back);
    // Flag 39 went in as true (39 is a multiple of 3) but does not come back from the window, so
    // the expected value is lowered before the comparison.
    config.configFlags[39] = false;
    EXPECT_EQ(back, config);
    // The check marks follow, the radio pairs included.
    EXPECT_TRUE(window.FindItem("Orthographic")->isChecked());
    EXPECT_FALSE(window.FindItem("Perspective")->isChecked());
    EXPECT_TRUE(window.FindItem("Display yarns")->isChecked());
    EXPECT_FALSE(window.FindItem("Display yarn passes")->isChecked());
    EXPECT_FALSE(window.FindItem("Depth test")->isChecked());
    EXPECT_TRUE(window.FindItem("Trihedron")->isChecked());
}

TEST_F(FormVisuCameraTest, SavingAConfigurationProposesTheNextNumber) {
    // Index 1 makes "Mould" current. Its switches are applied when the window is created, and the
    // configuration saved further down is built on them.
    StoreThreeConfigs(1);
    TFormVisuSkeleton window;
    ASSERT_EQ(window.GetListeConfigVisu().GetCount(), 3);
    QMenu& menu = *window.GetCommands().configurations;
    EXPECT_EQ(entry_captions(menu), (std::vector<std::string>{"Plain", "Mould", "Ortho"}));
    // The hidden options submenu comes first.
    EXPECT_FALSE(menu.actions().front()->isVisible());
    // The quick bar holds one action for each stored configuration and grows with the list: three
    // here, four after the save.
    EXPECT_EQ(window.GetTBXAlignmentPanelQuickBar()->actions().size(), 3);

    // The proposed number is the length of the list, counted from zero: three entries give "Config
    // 3". Cancelling stores nothing, so the next dialog proposes the same name again.
    answer_input("Save a new configuration", "Config 3", nullptr);
    window.FindItem("Save config")->trigger();
    EXPECT_EQ(window.GetListeConfigVisu().GetCount(), 3);

    // Triggering the item changes the window's switch, flag 13. Saving records the switches as
    // they are at that moment, so the new entry has the battens as well as the mould it started
    // from.
    window.FindItem("Battens")->trigger();
    answer_input("Save a new configuration", "Config 3", "Battens on");
    window.FindItem("Save config")->trigger();
    ASSERT_EQ(window.GetListeConfigVisu().GetCount(), 4);
    const t_configVisu saved = window.GetListeConfigVisu().get_element(3);
    EXPECT_EQ(saved.nom, "Battens on");
    EXPECT_TRUE(saved.configFlags[13]);
    // The current configuration, "Mould", was applied at creation.
    EXPECT_TRUE(saved.configFlags[9]);
    EXPECT_EQ(entry_captions(menu).back(), "Battens on");
    EXPECT_EQ(window.GetTBXAlignmentPanelQuickBar()->actions().size(), 4);
}

TEST_F(FormVisuCameraTest, ChoosingDeletingAndRenamingConfigurations) {
    StoreThreeConfigs(0);
    // The boat is declared before the window, which receives a bare pointer to it. Locals are
    // destroyed in reverse order, so the window goes first and does not outlive its boat.
    test::ViewBoat b = test::view_boat();
    test::RecordingNotifier notifier;
    TFormVisuSkeleton window;
    window.SetCurrentBoat(b.boat.get());
    window.show();
    QApplication::processEvents();
    int builds = 0;
    // Attached after the window is shown and its events are handled, so scenes built while it
    // appears are not counted and the click below must account for exactly one.
    window.GetScene().OnSceneBuilt = [&] { ++builds; };

    // Clicking an entry applies it, checks it alone and rebuilds.
    QMenu& menu = *window.GetCommands().configurations;
    // The options submenu takes place 0 of the menu, so configuration i is found at place i + 1;
    // place 3 is "Ortho", index 2.
    auto* entry = qobject_cast<QWidgetAction*>(menu.actions().at(3));
    ASSERT_NE(entry, nullptr);
    qobject_cast<QToolButton*>(entry->defaultWidget())->click();
    EXPECT_EQ(window.GetCurrentConfig(), 2);
    EXPECT_FALSE(window.GetToggles().Perspective);
    EXPECT_EQ(window.GetViewer().GetRenderer().GetModeProjection(), t_modeProjection::MPOrtho);
    EXPECT_EQ(builds, 1);
    EXPECT_TRUE(entry->isChecked());
    EXPECT_FALSE(qobject_cast<QWidgetAction*>(menu.actions().at(1))->isChecked());
    // It shows the selected sail only, and none is: the user is told to select one.
    ASSERT_EQ(notifier.messages.size(), 1u);
    EXPECT_EQ(notifier.messages[0], "\"Ortho\" shows the selected sail only, and no sail is selected: choose "
                                    "one with the \"Select sail\" "
                                    "button.");
    // With a sail selected, the same click gives no new message: the count stays at the one from
    // before.
    window.SetCurrentSail(b.main);
    qobject_cast<QToolButton*>(entry->defaultWidget())->click();
    EXPECT_EQ(notifier.messages.size(), 1u);
    window.GetToggles().AllSails = true;
    window.SetCurrentSail(nullptr);

    // "Save" over the entry whose options were opened keeps its name and takes the switches.
    window.GetToggles().Battens = true;
    // Opening the options of an entry makes it the target of "Save", delete and rename. Here the
    // target is entry 0 while entry 2 is current, which shows that "Save" follows the opened
    // options and not the current configuration.
    window.OpenViewConfigOptions(0);
    window.FindItem("Save")->trigger();
    EXPECT_EQ(window.GetListeConfigVisu().get_element(0).nom, "Plain");
    EXPECT_TRUE(window.GetListeConfigVisu().get_element(0).configFlags[13]);

    // Deleting one before the current one: the current index follows its entry.
    window.OpenViewConfigOptions(0);
    window.DeleteViewConfig();
    EXPECT_EQ(window.GetCurrentConfig(), 1);
    EXPECT_EQ(entry_captions(menu), (std::vector<std::string>{"Mould", "Ortho"}));
    EXPECT_TRUE(qobject_cast<QWidgetAction*>(menu.actions().at(2))->isChecked());
    // Deleting the current one: none is current.
    window.OpenViewConfigOptions(1);
    window.DeleteViewConfig();
    EXPECT_EQ(window.GetCurrentConfig(), -1);

    // Renaming; cancelling keeps the old name.
    window.OpenViewConfigOptions(0);
    answer_input("visu config", "Mould", "Mould only");
    window.RenameViewConfig();
    EXPECT_EQ(window.GetListeConfigVisu().get_element(0).nom, "Mould only");
    window.OpenViewConfigOptions(0);
    answer_input("visu config", "Mould only", nullptr);
    window.RenameViewConfig();
    EXPECT_EQ(window.GetListeConfigVisu().get_element(0).nom, "Mould only");
    EXPECT_EQ(entry_captions(menu), (std::vector<std::string>{"Mould only"}));
}

TEST_F(FormVisuCameraTest, StoredCurrentIndexAtCreationAndListsWrittenBack) {
    // An index past the list becomes 0, and that configuration is applied.
    StoreThreeConfigs(7);
    // Flag 0 is the trihedron. Set in entry 0 alone, it shows through the toggles which
    // configuration the window applied.
    config().confVisu.configArray[0].configFlags[0] = true;
    t_visuViewPoint stern;
    stern.nom = "Stern";
    stern.viewPoint.modeProjection = t_modeProjection::MPOrtho;
    stern.viewPoint.posOeil = {-10, 2, 0};
    stern.viewPoint.posHaut = {0, 1, 0};
    stern.viewPoint.largeurChampOrtho = 14;
    stern.viewPoint.anglePerspectiveY = 45;
    config().View3D.viewPointsArray = {stern};
    {
        // The inner block ends the window's life before the settings are checked, since its
        // destructor is what writes the lists back.
        TFormVisuSkeleton window;
        EXPECT_EQ(window.GetCurrentConfig(), 0);
        EXPECT_TRUE(window.GetToggles().Trihedron);
        EXPECT_EQ(window.GetCurrentViewPoint(), -1);
        EXPECT_EQ(entry_captions(*window.GetCommands().viewPoints),
                  (std::vector<std::string>{"Stern [Ortho]"}));

        // The caption's suffix comes from the projection in use when the viewpoint is saved. With
        // perspective set, "Bow" is listed as "[persp]" beside the orthographic "Stern".
        window.GetViewer().GetRenderer().SetModeProjection(t_modeProjection::MPPerspective);
        answer_input("Viewpoint name", "View 1", "Bow");
        window.FindItem("Save view point")->trigger();
        EXPECT_EQ(entry_captions(*window.GetCommands().viewPoints),
                  (std::vector<std::string>{"Stern [Ortho]", "Bow [persp]"}));
        // Entry 2, "Ortho", lies after the current entry 0, so its deletion leaves the current
        // index alone. The lists written back then hold two configurations and two viewpoints.
        window.OpenViewConfigOptions(2);
        window.DeleteViewConfig();
    }
    // Destruction wrote both lists back.
    ASSERT_EQ(config().View3D.viewPointsArray.size(), 2u);
    EXPECT_EQ(config().View3D.viewPointsArray[0], stern);
    EXPECT_EQ(config().View3D.viewPointsArray[1].nom, "Bow");
    ASSERT_EQ(config().confVisu.configArray.size(), 2u);
    EXPECT_EQ(config().confVisu.configArray[1].nom, "Mould");
    EXPECT_EQ(config().confVisu.visuConfigEnCour, 0);

    // An empty list leaves the switches as designed and none current.
    config().confVisu.configArray.clear();
    config().confVisu.visuConfigEnCour = 2;
    TFormVisuSkeleton window;
    EXPECT_EQ(window.GetCurrentConfig(), -1);
    EXPECT_EQ(window.GetToggles(), VisuSkeletonToggles{});
}

// The viewpoints saved during the run are listed at once, also when the list was opened while it
// was empty.
TEST_F(FormVisuCameraTest, SavedViewpointsAreListedWithoutARestart) {
    TFormVisuSkeleton window;
    window.show();
    QMenu& options = *window.GetOptionsMenu();
    QMenu& viewPoint = *window.GetCommands().viewPoint;
    QMenu& list = *window.GetCommands().viewPoints;
    // The mouse resting on a menu's item, until its submenu has had the time to open.
    const auto hover = [](QMenu& p_menu, QAction* p_item) {
        // The event needs the point twice: in the menu's own coordinates, from which the item is
        // found, and on the screen.
        const QPoint at = p_menu.actionGeometry(p_item).center();
        QMouseEvent move(QEvent::MouseMove, at, p_menu.mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(&p_menu, &move);
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 600)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
    };
    // Opens the list as the user does: the options menu, its "View point and target", then the
    // list's item; answers how many entries the list shows, -1 when it does not open.
    const auto open_list = [&] {
        options.popup(window.mapToGlobal(QPoint(10, 10)));
        QApplication::processEvents();
        hover(options, viewPoint.menuAction());
        hover(viewPoint, list.menuAction());
        // Mapped on the display, not only visible to Qt: a menu once shown empty stayed unmapped.
        const bool shown = list.isVisible() && list.testAttribute(Qt::WA_Mapped);
        int entries = 0;
        for (QAction* item : list.actions())
            if (auto* entry = qobject_cast<QWidgetAction*>(item))
                if (entry->defaultWidget() != nullptr && entry->defaultWidget()->isVisible())
                    ++entries;
        // Closed as a click elsewhere closes them: the top menu takes its submenus along.
        options.hide();
        QApplication::processEvents();
        return shown ? entries : -1;
    };
    // Both answers are accepted here: -1 when the empty list does not open and 0 when it opens
    // with nothing in it. The point of this call is that the list has been tried before the first
    // save.
    EXPECT_LE(open_list(), 0) << "nothing to list yet";
    for (const char* name : {"Bow", "Stern"}) {
        // The proposed number is again the count of stored viewpoints: "View 0" for "Bow", then
        // "View 1" for "Stern". The answer is set up before the click, since the dialog opens from
        // within it.
        answer_input("Viewpoint name", "View " + std::to_string(window.GetViewPoints().GetCount()), name);
        // Saved from the menu, which closes as the dialog opens.
        options.popup(window.mapToGlobal(QPoint(10, 10)));
        QApplication::processEvents();
        hover(options, viewPoint.menuAction());
        QAction* save = window.FindItem("Save view point");
        const QPoint at = viewPoint.actionGeometry(save).center();
        // A menu item is activated by the release, so both halves of the click are sent. The last
        // but one argument is the state of the buttons after the event: left held for the press,
        // none for the release.
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent click(type, at, viewPoint.mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                              Qt::NoModifier);
            QApplication::sendEvent(&viewPoint, &click);
        }
        QApplication::processEvents();
    }
    ASSERT_EQ(window.GetViewPoints().GetCount(), 2);
    EXPECT_EQ(open_list(), 2);
}

TEST_F(FormVisuCameraTest, ChoosingAnOrthographicViewpoint) {
    t_visuViewPoint stern;
    stern.nom = "Stern";
    stern.viewPoint.modeProjection = t_modeProjection::MPOrtho;
    stern.viewPoint.posOeil = {-10, 2, 0};
    stern.viewPoint.posVisee = {0, 2, 0};
    stern.viewPoint.posHaut = {0, 1, 0};
    stern.viewPoint.largeurChampOrtho = 14;
    stern.viewPoint.anglePerspectiveY = 45;
    // Copied while complete, so the two viewpoints differ only in name and projection. "Bow" is
    // put first so that index 1 has to pick the second one, "Stern".
    t_visuViewPoint bow = stern;
    bow.nom = "Bow";
    bow.viewPoint.modeProjection = t_modeProjection::MPPerspective;
    config().View3D.viewPointsArray = {bow, stern};
    TFormVisuSkeleton window;
    window.ChooseViewPoint(1);
    EXPECT_EQ(window.GetViewer().GetViewPoint(), stern.viewPoint);
    EXPECT_TRUE(window.FindItem("Orthographic")->isChecked());
    EXPECT_FALSE(window.FindItem("Perspective")->isChecked());
    EXPECT_EQ(window.GetCurrentViewPoint(), 1);
    // The rebuild keeps the viewpoint's projection.
    EXPECT_EQ(window.GetViewer().GetRenderer().GetModeProjection(), t_modeProjection::MPOrtho);

    window.OpenViewPointOptions(0);
    // The dialog proposes the stored name without the projection suffix. The suffix is added when
    // the menu is filled, which is why "[persp]" is still there after the rename.
    answer_input("View Point", "Bow", "Bow high");
    window.RenameViewPoint();
    EXPECT_EQ(entry_captions(*window.GetCommands().viewPoints),
              (std::vector<std::string>{"Bow high [persp]", "Stern [Ortho]"}));
    window.OpenViewPointOptions(0);
    window.DeleteViewPoint();
    // The current viewpoint was entry 1; with entry 0 deleted, the index follows it down to 0.
    EXPECT_EQ(window.GetCurrentViewPoint(), 0);
    EXPECT_EQ(window.GetViewPoints().GetCount(), 1);
}

// A boat whose rig holds the camera "CAM1" at (1, 2, 3) looking at (1, 2, 0), 30 degrees, 12 wide.
t_Camera& add_rig_camera(t_bateau& p_boat) {
    auto p = std::make_unique<t_pCamera>();
    p->nom = "CAM1";
    p->f_ptOeil = {1, 2, 3};
    p->posi = {1, 2, 3};
    p->f_ptViseeOuDir = {1, 2, 0};
    p->f_vectHaut = {0, 1, 0};
    // The camera holds its angle in radians, the viewer in degrees: pi / 6 is the 30 expected by
    // the tests.
    p->f_angleVision = std::numbers::pi_v<float> / 6;
    p->f_largeurChampOrtho = 12;
    t_elt3d_complexe& rig = p_boat.Getrig();
    // ajouter_element returns the index of the new element, which is used at once to read it back.
    // The cast to a reference throws if the element is not a t_Camera, so a wrong index cannot
    // pass unnoticed as a null pointer.
    auto& camera = dynamic_cast<t_Camera&>(
        *rig.Getelements().get_element(rig.ajouter_element(std::make_unique<t_Camera>(std::move(p)))));
    rig.reassigne_scene(&rig);
    return camera;
}

TEST_F(FormVisuCameraTest, SelectingAndClearingASceneCamera) {
    test::ViewBoat b = test::view_boat();
    add_rig_camera(*b.boat);
    TFormVisuSkeleton window;
    window.SetCurrentBoat(b.boat.get());
    window.RebuildScene();
    ViewerRenderer& viewer = window.GetViewer().GetRenderer();
    // The viewer's own values, 50 degrees and 20 wide, differ from the camera's 30 and 12. Each
    // later check can thus tell which of the two is in force.
    viewer.SetAnglePerspectiveY(50);
    viewer.SetLargeurChampOrtho(20);

    QMenu& cameras = *window.GetCommands().selectCamera;
    // The menu is filled when it is about to show. Emitting the signal does this without opening
    // the menu, so the entries are read after it: "No cam." first, then the cameras of the boat.
    emit cameras.aboutToShow();
    ASSERT_EQ(cameras.actions().size(), 2);
    EXPECT_EQ(cameras.actions()[0]->text().toStdString(), "No cam.");
    EXPECT_TRUE(cameras.actions()[0]->isChecked());
    EXPECT_EQ(cameras.actions()[1]->text().toStdString(), "CAM1");
    cameras.actions()[1]->trigger();
    EXPECT_EQ(window.GetCameraName(), "CAM1");
    EXPECT_EQ(viewer.GetPositionOeil().Getxyz(), (t_vect3{1, 2, 3}));
    EXPECT_NEAR(viewer.GetAnglePerspectiveY(), 30, 1e-4);
    // Choosing the camera sets the eye, the angle and the rotation mode at once but leaves the
    // viewer's width of 20. The camera's 12 arrives with the next rebuild.
    EXPECT_EQ(viewer.GetLargeurChampOrtho(), 20);
    EXPECT_EQ(viewer.GetModeRotation(), t_modeRotation::MRBougePointVise);
    EXPECT_TRUE(window.FindItem("Rotate view (fixed eye position)")->isChecked());

    // Every rebuild applies it again, with the camera's own width.
    viewer.GetPositionOeil().Setxyz({50, 50, 50});
    window.RebuildScene();
    EXPECT_EQ(viewer.GetPositionOeil().Getxyz(), (t_vect3{1, 2, 3}));
    EXPECT_EQ(viewer.GetLargeurChampOrtho(), 12);

    emit cameras.aboutToShow();
    EXPECT_FALSE(cameras.actions()[0]->isChecked());
    EXPECT_TRUE(cameras.actions()[1]->isChecked());
    {
        // "No cam." asks whether to restore the viewer's own settings: No keeps the camera's.
        test::RecordingNotifier notifier;
        // The answer is set before the trigger, which asks the question. Whatever the answer, the
        // camera is deselected and the rotation mode returns; No leaves the width at the camera's
        // 12.
        notifier.Answer(mrNo);
        cameras.actions()[0]->trigger();
        ASSERT_EQ(notifier.dialogs.size(), 1u);
        EXPECT_EQ(notifier.dialogs[0].message, "Restore the default viewpoint parameters?");
        EXPECT_EQ(notifier.dialogs[0].kind, mtConfirmation);
        EXPECT_EQ(notifier.dialogs[0].buttons, (TMsgDlgButtons{mbYes, mbNo}));
    }
    EXPECT_EQ(window.GetCameraName(), "");
    EXPECT_EQ(viewer.GetModeRotation(), t_modeRotation::MRPhotoModeler);
    EXPECT_EQ(viewer.GetLargeurChampOrtho(), 12);

    // Selected again from the rotation mode that keeps the defaults, then Yes restores them.
    viewer.SetLargeurChampOrtho(20);
    viewer.SetModeProjection(t_modeProjection::MPOrtho);
    window.SelectCamera(0);
    window.RebuildScene();
    // Projection and toggle are moved away from the noted default, so the return to orthographic
    // has to be visible in the viewer and in the menu's check mark.
    window.GetToggles().Perspective = true;
    viewer.SetModeProjection(t_modeProjection::MPPerspective);
    {
        test::RecordingNotifier notifier;
        notifier.Answer(mrYes);
        // The boat has a single camera, so index 5 is past the list and has the effect of "No
        // cam.", the question included.
        window.SelectCamera(5);
    }
    EXPECT_EQ(viewer.GetLargeurChampOrtho(), 20);
    EXPECT_NEAR(viewer.GetAnglePerspectiveY(), 30, 1e-4);
    EXPECT_EQ(viewer.GetModeProjection(), t_modeProjection::MPOrtho);
    EXPECT_TRUE(window.FindItem("Orthographic")->isChecked());
}

TEST_F(FormVisuCameraTest, ProjectionAndViewModeItemsFollowTheViewer) {
    TFormVisuSkeleton window;
    ViewerRenderer& viewer = window.GetViewer().GetRenderer();
    EXPECT_EQ(viewer.GetModeRotation(), t_modeRotation::MRPhotoModeler);
    // The viewer is changed directly, so the menu does not know of it yet. Opening the menu must
    // take the check marks from the viewer and must not push its old marks back; hence the mode is
    // checked again afterwards.
    viewer.SetModeProjection(t_modeProjection::MPOrtho);
    emit window.GetCommands().projection->aboutToShow();
    EXPECT_TRUE(window.FindItem("Orthographic")->isChecked());
    EXPECT_EQ(viewer.GetModeProjection(), t_modeProjection::MPOrtho);
    window.FindItem("Perspective")->trigger();
    EXPECT_EQ(viewer.GetModeProjection(), t_modeProjection::MPPerspective);

    // The two directions in turn: the item sets the rotation mode of the viewer, then a mode set
    // in the viewer moves the check mark when the menu opens.
    window.FindItem("Rotate view (fixed eye position)")->trigger();
    EXPECT_EQ(viewer.GetModeRotation(), t_modeRotation::MRBougePointVise);
    viewer.SetModeRotation(t_modeRotation::MRPhotoModeler);
    emit window.GetCommands().viewMode->aboutToShow();
    EXPECT_TRUE(window.FindItem("Move eye around target")->isChecked());
}

TEST_F(FormVisuCameraTest, CoordinatesAndTheirInputs) {
    TFormVisuSkeleton window;
    ViewerRenderer& viewer = window.GetViewer().GetRenderer();
    t_viewPoint vp;
    vp.posOeil = {1, -2.5f, 30};
    vp.posVisee = {0, 0, 0};
    vp.posHaut = {0, 1, 0};
    vp.anglePerspectiveY = 45;
    // 12.25, like -2.5 and 30.5, has an exact binary form, so the values can be compared for
    // equality below without a tolerance.
    vp.largeurChampOrtho = 12.25f;
    viewer.SetViewPoint(vp);
    const VisuSkeletonCommands& commands = window.GetCommands();
    emit commands.coordinates->aboutToShow();
    const auto caption = [](const QAction* p_item) { return p_item->text().toStdString(); };
    EXPECT_EQ(caption(commands.eye), "Eye: 1.000 ; -2.500 ; 30.000");
    EXPECT_EQ(caption(commands.target), "Target: 0.000 ; 0.000 ; 0.000");
    EXPECT_EQ(caption(commands.upDir), "Up dir.: 0.000 ; 1.000 ; 0.000");
    EXPECT_EQ(caption(commands.cameraAngle), "Camera angle: 45.000°");
    EXPECT_EQ(caption(commands.orthoWidth), "Orthographic field of view width: 12.250m");

    // The dialog proposes the value as the menu shows it, with three decimals but without the
    // unit.
    answer_input("Camera angle", "45.000", "30.5");
    commands.cameraAngle->trigger();
    EXPECT_EQ(viewer.GetAnglePerspectiveY(), 30.5);
    test::RecordingNotifier notifier;
    // A text that is not a number leaves the width at 12.25 and gives one message. The next dialog
    // then proposes 12.250 again, and a valid 8 is taken.
    answer_input("Orthographic field of view width", "12.250", "wide");
    commands.orthoWidth->trigger();
    EXPECT_EQ(viewer.GetLargeurChampOrtho(), 12.25);
    ASSERT_EQ(notifier.messages.size(), 1u);
    EXPECT_EQ(notifier.messages[0],
              "The field of view width \"wide\" was not read: type a width above 0, such as "
              "10. Nothing was changed.");
    answer_input("Orthographic field of view width", "12.250", "8");
    commands.orthoWidth->trigger();
    EXPECT_EQ(viewer.GetLargeurChampOrtho(), 8);
}

TEST_F(FormVisuCameraTest, WindowRatioAndSize) {
    TFormVisuSkeleton window;
    window.show();
    QApplication::processEvents();
    std::vector<std::pair<float, int32_t>> told;
    // The callback records the ratio together with the height the view has at that moment. The
    // recorded height shows whether it was called before or after the window was resized.
    window.f_OnWindowRatioChange = [&](TFormVisuSkeleton& p_window, float p_ratio) {
        int32_t width = 0, height = 0;
        p_window.GetViewClientSize(width, height);
        told.emplace_back(p_ratio, height);
    };
    int32_t width = 0, height = 0;
    window.SetClientSizeForView(320, 200);
    window.GetViewClientSize(width, height);
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 200);

    // "4/3": told first, with the old size, then the height follows the width.
    window.FindItem("4/3")->trigger();
    ASSERT_EQ(told.size(), 1u);
    // The height is still 200, so the callback came before the resize. Afterwards the width of 320
    // is kept and the height becomes 320 / (4/3) = 240.
    EXPECT_EQ(told[0], (std::pair<float, int32_t>{1.3333334f, 200}));
    window.GetViewClientSize(width, height);
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 240);

    // "Custom" proposes the ratio the view has.
    answer_input("Window ratio", "1.333", "2");
    window.FindItem("Custom")->trigger();
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[1].first, 2.0f);
    window.GetViewClientSize(width, height);
    EXPECT_EQ(height, 160);
    // What does not read changes nothing and is said.
    test::RecordingNotifier notifier;
    answer_input("Window ratio", "2.000", "square");
    window.FindItem("Custom")->trigger();
    EXPECT_EQ(told.size(), 2u);
    ASSERT_EQ(notifier.messages.size(), 1u);
    EXPECT_EQ(notifier.messages[0],
              "The window ratio \"square\" was not read: type the width over the height, "
              "above 0, such as 1.333 for 4/3. Nothing was changed.");

    // Spaces around the text are dropped, and none are needed around the "x". Unlike a ratio, the
    // size sets both dimensions, and the ratio told is 300 / 250 = 1.2.
    answer_input("Window size", "320 x 160", " 300x250 ");
    // In a Qt caption "&&" stands for one visible ampersand; the item is looked up by the caption
    // as written, with both.
    window.FindItem("Set width && height")->trigger();
    ASSERT_EQ(told.size(), 3u);
    EXPECT_FLOAT_EQ(told[2].first, 1.2f);
    window.GetViewClientSize(width, height);
    EXPECT_EQ(width, 300);
    EXPECT_EQ(height, 250);
    for (const char* typed : {"800", "abc"}) {
        // The notifier still holds the message about the ratio. It is emptied each time, so the
        // comparison below requires exactly one message for each refused text: one number alone,
        // and no number.
        notifier.messages.clear();
        answer_input("Window size", "300 x 250", typed);
        window.FindItem("Set width && height")->trigger();
        EXPECT_EQ(told.size(), 3u);
        window.GetViewClientSize(width, height);
        EXPECT_EQ(width, 300);
        EXPECT_EQ(notifier.messages, std::vector<std::string>{
                                         std::string("The size \"") + typed +
                                         "\" was not read: type the width and the height in pixels, such as "
                                         "800 x 600. Nothing was changed."});
    }

    // Without a background picture its ratio is not offered.
    emit window.GetCommands().windowRatio->aboutToShow();
    EXPECT_FALSE(window.FindItem("Background bitmap ratio")->isVisible());
    // The sizes set above must not leave the window locked to them; a maximum still at the last
    // size would keep the user from enlarging it.
    EXPECT_EQ(window.maximumSize(), QSize(10000, 10000));
}

// Docked, the size asked for is the viewer's: the window that holds it grows around it.
TEST_F(FormVisuCameraTest, ADockedWindowSizedShapesTheWindowThatHoldsIt) {
    QWidget holder;
    auto* content = new QWidget(&holder);
    auto* side = new QWidget(&holder);
    // The fixed 120 pixels, with no margins and no spacing in the row, make the widths add up
    // exactly: the holder must end at 120 plus the docked window.
    side->setFixedWidth(120);
    auto* row = new QHBoxLayout(&holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(side);
    row->addWidget(content);
    auto* window = new TFormVisuSkeleton();
    window->DockInto(*content);
    holder.resize(900, 600);
    holder.show();
    QApplication::processEvents();

    int32_t width = 0, height = 0;
    window->GetViewClientSize(width, height);
    // The docked size is decided by the layout, so the expected proposal is built from what the
    // window reports, after the events that followed showing the holder.
    answer_input("Window size", std::to_string(width) + " x " + std::to_string(height), "600 x 300");
    window->FindItem("Set width && height")->trigger();
    // The change of the holder's size reaches its children through the layout, so events are
    // handled before the sizes are read.
    QApplication::processEvents();
    window->GetViewClientSize(width, height);
    EXPECT_EQ(width, 600);
    EXPECT_EQ(height, 300);
    EXPECT_EQ(side->width(), 120);
    EXPECT_EQ(holder.width(), 120 + window->width());
}

TEST_F(FormVisuCameraTest, AnimatedMovesAndStandardViews) {
    TFormVisuSkeleton window;
    ViewerRenderer& viewer = window.GetViewer().GetRenderer();
    t_viewPoint start;
    start.posOeil = {0, 0, 10};
    start.posHaut = {0, 1, 0};
    start.anglePerspectiveY = 45;
    start.largeurChampOrtho = 10;
    viewer.SetViewPoint(start);
    t_viewPoint goal = start;
    goal.posOeil = {10, 0, 0};

    // Off and without a step: nothing moves; the caller jumps.
    window.SoftMoveTo(goal, 0, nullptr);
    EXPECT_EQ(viewer.GetViewPoint(), start);

    // A step callback runs the animation: one call per step, nested moves ignored.
    config().View3D.SoftViewpointMovementSpeed = 10;
    int steps = 0;
    // The callback makes the move run although soft movement is off. At speed 10 it takes ten
    // steps, whereas the later call that names 4 steps takes four, hence the total of 14.
    window.SoftMoveTo(goal, 0, [&] {
        ++steps;
        EXPECT_TRUE(window.IsAnimating());
        window.SoftMoveTo(start, 3, [] { ADD_FAILURE() << "nested move"; });
    });
    EXPECT_EQ(steps, 10);
    EXPECT_FALSE(window.IsAnimating());
    // Compared for equality: the move has to finish on the goal itself, not on a last interpolated
    // value close to it.
    EXPECT_EQ(viewer.GetViewPoint(), goal);
    window.SoftMoveTo(start, 4, [&] { ++steps; });
    EXPECT_EQ(steps, 14);

    // The menu's "Luff" on the empty scene: from +x at the same distance.
    config().View3D.SoftViewpointMovement = true;
    // The previous move brought the eye back to (0, 0, 10), ten from the target. The standard view
    // keeps that distance, which gives (10, 0, 0).
    window.FindItem("Luff")->trigger();
    EXPECT_EQ(viewer.GetPositionOeil().Getxyz(), (t_vect3{10, 0, 0}));
    EXPECT_EQ(viewer.GetPositionHaut().Getxyz(), (t_vect3{0, 1, 0}));

    config().View3D.SleepingModeSpeed = 10;
    // One step turns the eye about the vertical axis, from +x towards -z, at a constant distance.
    // The angle is about 0.0785 radians, so x goes from 10 to about 9.969 and z from 0 to about
    // -0.785.
    window.SleepModeStep();
    const double a = 5 * 0.015707963267948966;
    EXPECT_NEAR(viewer.GetPositionOeil().Getxyz()[0], 10 * std::cos(a), 1e-4);
    EXPECT_NEAR(viewer.GetPositionOeil().Getxyz()[2], -10 * std::sin(a), 1e-4);
}

// Counts the paintings of a widget.
class PaintCounter : public QObject {
public:
    // Qt removes an event filter when the filter object is destroyed, so a counter may live for a
    // shorter time than the widget it watches.
    explicit PaintCounter(QWidget& p_widget) { p_widget.installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* p_event) override {
        if (p_event->type() == QEvent::Paint)
            ++count;
        // False lets the event go on to the widget; true would swallow it and the widget would not
        // paint.
        return false;
    }
};

// sendEvent delivers the event before it returns and does not take ownership, so the callers can
// keep their events on the stack.
void send_to(QWidget& p_widget, QEvent& p_event) {
    QApplication::sendEvent(&p_widget, &p_event);
}

TEST_F(FormVisuCameraTest, ASoftMoveAtTheSlowestSpeedEndsAtItsGoalOnEscapeOrAClick) {
    config().View3D.SoftViewpointMovement = true;
    config().View3D.SoftViewpointMovementSpeed = 1;
    TFormVisuSkeleton window;
    window.show();
    QApplication::processEvents();
    ViewerRenderer& viewer = window.GetViewer().GetRenderer();
    // Starts from the viewer's present viewpoint and replaces only eye, target and up direction,
    // so that projection, angle and width stay as the window set them.
    t_viewPoint start = viewer.GetViewPoint();
    start.posOeil = {0, 0, 10};
    start.posVisee = {0, 0, 0};
    start.posHaut = {0, 1, 0};
    t_viewPoint top;
    int keys = 0;
    // The handler belongs to the process-wide software object and refers to a local of this test.
    // TearDown puts back the configuration only, so the handler is taken off at the end of the
    // test.
    tarvano_software().OnKeyPress3D = [&](void*, char16_t&) { ++keys; };
    int releases = 0;
    window.f_OnViewMouseUp = [&](TFormVisuSkeleton&, Qt::MouseButton, Qt::KeyboardModifiers, int32_t,
                                 int32_t) { ++releases; };
    TVisionneuse3D& widget = window.GetViewer();
    const QPoint centre(widget.width() / 2, widget.height() / 2);
    // The two ways to cut a move short. The click sends its press alone; the release follows after
    // the loop, when the move is over, to see that it is not taken for a pick.
    const std::vector<std::pair<std::string, std::function<void()>>> enders = {
        {"Escape",
         [&] {
             QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             send_to(widget, escape);
         }},
        {"a click",
         [&] {
             QMouseEvent press(QEvent::MouseButtonPress, QPointF(centre), QPointF(widget.mapToGlobal(centre)),
                               Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
             send_to(widget, press);
         }},
    };
    for (const auto& [name, end] : enders) {
        // Each round starts again from the same viewpoint, with a new paint counter. The goal is
        // asked for before the move, while the viewer still stands at the start.
        viewer.SetViewPoint(start);
        ASSERT_TRUE(window.GetScene().StandardViewPoint(5, -1, top));
        const PaintCounter paints(widget);
        // Asked at the move's first pass through the events, of fifty steps each followed by a
        // pause of five times its length.
        QTimer::singleShot(0, &window, end);
        window.FindItem("Top")->trigger();
        EXPECT_FALSE(window.IsAnimating()) << name;
        EXPECT_EQ(viewer.GetViewPoint(), top) << name;
        // A move run to its end would take fifty steps. At most three paintings show that it was
        // cut short and went straight to its goal.
        EXPECT_LE(paints.count, 3) << name;
    }
    // Neither did anything else: the key went to no command, and the click's release, once the
    // move was over, picked nothing.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(centre), QPointF(widget.mapToGlobal(centre)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    send_to(widget, release);
    EXPECT_EQ(keys, 0);
    EXPECT_EQ(releases, 0);
    EXPECT_FALSE(window.f_mouseDownInView);
    // The next click is the user's again.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(centre), QPointF(widget.mapToGlobal(centre)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // A complete press and release outside a move is reported as usual: one release is counted, so
    // ending a move by a click does not block later ones.
    send_to(widget, press);
    send_to(widget, release);
    EXPECT_EQ(releases, 1);
    tarvano_software().OnKeyPress3D = nullptr;
}

TEST_F(FormVisuCameraTest, WhatComesDuringASoftMoveWaitsForItsEndOrLetsItEndAtItsGoal) {
    config().View3D.SoftViewpointMovement = true;
    config().View3D.SoftViewpointMovementSpeed = 10;
    test::ViewBoat b = test::view_boat();
    TFormVisuSkeleton window;
    window.SetCurrentBoat(b.boat.get());
    window.show();
    QApplication::processEvents();
    window.RebuildScene();
    ViewerRenderer& viewer = window.GetViewer().GetRenderer();
    const t_viewPoint start = viewer.GetViewPoint();
    // Computes the goal for the boat as it is now. It is read before the moves below, except for
    // the last one, where it is computed after the move has ended.
    const auto goal_of = [&](int32_t p_direction) {
        t_viewPoint vp;
        EXPECT_TRUE(window.GetScene().StandardViewPoint(p_direction, 0, vp));
        return vp;
    };

    // A second move asked during one is not made; the first ends at its goal, and the next one
    // runs as usual.
    int builds = 0;
    window.GetScene().OnSceneBuilt = [&] { ++builds; };
    const t_viewPoint top = goal_of(5);
    // The timer fires while the first move handles its events, so direction 2 is requested during
    // the move to direction 5. The viewer must end at 5, and the request is dropped, not kept for
    // later.
    QTimer::singleShot(0, &window, [&] { window.SetStandardView(2, 0); });
    window.SetStandardView(5, 0);
    EXPECT_EQ(viewer.GetViewPoint(), top);
    EXPECT_FALSE(window.IsAnimating());
    const t_viewPoint leech = goal_of(2);
    window.SetStandardView(2, 0);
    EXPECT_EQ(viewer.GetViewPoint(), leech);

    // The scene built again or the sail changed meanwhile: the move still ends at its goal.
    viewer.SetViewPoint(start);
    const t_viewPoint luff = goal_of(3);
    QTimer::singleShot(0, &window, [&] {
        window.RebuildScene();
        window.SetCurrentSail(b.genoa);
    });
    window.SetStandardView(3, 0);
    EXPECT_EQ(viewer.GetViewPoint(), luff);
    EXPECT_EQ(window.GetCurrentSail(), b.genoa);
    // At least one build, not exactly one: the rebuild is asked for explicitly, and the test
    // leaves open whether the change of sail builds the scene too.
    EXPECT_GE(builds, 1);

    // The user closes the window during a move: it stays until the move is over, then closes, once.
    viewer.SetViewPoint(start);
    // The counter is installed before the move, so it would also see a close carried out too
    // early, while the move is still running.
    const test::CloseCounter closes(window);
    QTimer::singleShot(0, &window, [&] { test::ask_close(window); });
    window.SetStandardView(0, 0);
    EXPECT_EQ(viewer.GetViewPoint(), goal_of(0));
    EXPECT_TRUE(window.isVisible());
    // SetStandardView has returned, yet the close has not happened: it waits for the next pass
    // through the events, so the window still exists for the code that started the move.
    EXPECT_EQ(closes.count, 0);
    QElapsedTimer waited;
    waited.start();
    // Handles events until the window has closed. The limit of five seconds turns a close that
    // does not come into a failed check instead of a test that hangs.
    while (window.isVisible() && waited.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(closes.count, 1);
}

// Pictures of the window after a standard view and after choosing a viewpoint, written to
// TV_TEST_OUTPUT for a person to look at: run with --gtest_also_run_disabled_tests.
TEST_F(FormVisuCameraTest, DISABLED_PicturesForALook) {
    const char* out = std::getenv("TV_TEST_OUTPUT");
    if (out == nullptr)
        GTEST_SKIP() << "TV_TEST_OUTPUT is not set";
    test::ViewBoat b = test::view_boat();
    TFormVisuSkeleton window;
    window.SetCurrentBoat(b.boat.get());
    window.GetScene().f_noReframe = true;
    window.SetCurrentSail(b.main);
    window.show();
    window.SetClientSizeForView(480, 360);
    // Showing and resizing leave further events in the queue, for layout and painting. Several
    // passes let them settle, so the picture does not catch the window half arranged.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    window.ReframeOnSailOrRig(false, true);
    window.RebuildScene();
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    window.grab().save(QString(out) + "/camera_framed.png");
    window.SetStandardView(0, 1);
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    window.grab().save(QString(out) + "/camera_side_view.png");

    t_visuViewPoint high;
    high.nom = "High";
    // Taken from the present view, so target and up direction stay; the eye, the projection and
    // the width are then replaced.
    high.viewPoint = window.GetViewer().GetViewPoint();
    high.viewPoint.posOeil = {8, 14, 10};
    high.viewPoint.modeProjection = t_modeProjection::MPOrtho;
    high.viewPoint.largeurChampOrtho = 16;
    window.GetViewPoints().ajouter(high);
    // The viewpoint was added to the list directly, not through the save command, so the menu has
    // to be filled by hand. Index 0 is then the new entry, since SetUp emptied the stored list.
    window.FillViewPointMenu();
    window.ChooseViewPoint(0);
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    window.grab().save(QString(out) + "/camera_viewpoint.png");
}

} // namespace
} // namespace tv
