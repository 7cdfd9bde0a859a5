// The camera commands of the 3D view window: standard views, animated moves, the scene's cameras,
// projection and rotation modes, the coordinate read-outs, the window ratio and size, the
// sleep-mode step, and the stored view configurations and viewpoints with their menus.
#include "view/window3d/form_visu_skeleton.h"

#include "boat/bateau.h"
#include "foundation/ui/dialogs.h"
#include "foundation/ui/input_gate.h"
#include "platform/notifier.h"
#include "platform/number_text.h"
#include "scene_objects/camera.h"
#include "settings/tarvano_software.h"
#include "view/render/visu_camera.h"

#include <QAction>
#include <QElapsedTimer>
#include <QLayout>
#include <QMenu>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

#include <cstdio>
#include <string>

namespace tv {

namespace {

using CT = VisuSkeletonToggles;

// Returns a reference into the live settings, so a changed movement or sleep-mode speed counts
// from the next call on. It is const: the one writer of View3D here, StoreViewLists, fetches the
// settings for itself.
const ConfigView3DGroup& camera_settings() {
    return tarvano_software().GetSettings().f_config.View3D;
}

// A number of the read-outs and dialogs.
std::string coordinate_text(double p_value) {
    // Three decimals are kept, so 1.23456 becomes "1.235". The minimum width of 3 adds no padding,
    // since even "0.000" is five characters long. snprintf cuts a text that would pass 63
    // characters instead of running over the buffer.
    char text[64];
    std::snprintf(text, sizeof text, "%3.3f", p_value);
    return text;
}

std::string point_text(t_vect3 p_point) {
    return coordinate_text(p_point[0]) + " ; " + coordinate_text(p_point[1]) + " ; " +
           coordinate_text(p_point[2]);
}

// Closes the menus that hold a widget, as choosing an item does.
void close_menus_of(QWidget* p_widget) {
    // The walk starts at the widget itself and goes up to the top-level parent without stopping at
    // the first menu, so a submenu and the menu it was opened from are both hidden. A widget with
    // no menu above it, such as a tool bar's button, hides nothing.
    for (QWidget* w = p_widget; w != nullptr; w = w->parentWidget())
        if (auto* menu = qobject_cast<QMenu*>(w))
            menu->hide();
}

} // namespace

// ---- the menu ---------------------------------------------------------------------------------

void TFormVisuSkeleton::BuildCameraCommands() {
    // The submenus made below are stored back through this reference into f_commands.
    // FillViewPointMenu and FillViewConfigMenu dereference them, so this method has to run before
    // LoadViewListsAtCreation or either fill.
    VisuSkeletonCommands& c = f_commands;
    // The first number of each pair is the direction handed to StandardViewPoint; 1 is not bound
    // here. The lambda takes its own copy d, because the command runs long after the loop variable
    // is gone.
    for (const auto& [item, direction] : {std::pair{c.sideView, 0}, std::pair{c.leech, 2},
                                          std::pair{c.luff, 3}, std::pair{c.bottom, 4}, std::pair{c.top, 5}})
        Connect(item, [this, d = direction] { SetStandardView(d, -1); });

    // The texts are set as the menu is about to open, so they show the camera of that moment
    // without having to be updated on every move.
    QObject::connect(c.coordinates, &QMenu::aboutToShow, this,
                     [this] { Guarded("a menu", [this] { FillCoordinates(); }); });
    Connect(c.cameraAngle, [this] { AskCameraAngle(); });
    Connect(c.orthoWidth, [this] { AskOrthoWidth(); });

    QObject::connect(c.selectCamera, &QMenu::aboutToShow, this,
                     [this] { Guarded("a menu", [this] { FillSelectCameraMenu(); }); });

    // The marks are read back from the renderer at each opening, because the projection can also
    // change by another way, such as choosing a stored viewpoint.
    QObject::connect(c.projection, &QMenu::aboutToShow, this, [this] {
        Guarded("a menu", [this] { SetProjectionChecks(f_viewer->GetRenderer().GetModeProjection()); });
    });
    QObject::connect(c.viewMode, &QMenu::aboutToShow, this, [this] {
        Guarded("a menu", [this] { SetRotationChecks(f_viewer->GetRenderer().GetModeRotation()); });
    });

    // Without a background picture there is no ratio to take, so the item is hidden.
    // ApplyBackgroundRatio still checks the texture index itself.
    QObject::connect(c.windowRatio, &QMenu::aboutToShow, this, [this] {
        f_commands.backgroundRatio->setVisible(f_viewer->GetRenderer().HasBackGroundBitmap());
    });
    // The float nearest to 4/3: a view 800 pixels wide gets a height of 600 once ApplyWindowRatio
    // has rounded.
    Connect(c.ratio4By3, [this] { ApplyWindowRatio(1.3333334f); });
    Connect(c.customRatio, [this] { AskCustomRatio(); });
    Connect(c.backgroundRatio, [this] { ApplyBackgroundRatio(); });
    Connect(c.windowSize, [this] { AskWindowSize(); });

    // The viewpoints and the configurations, each with its hidden options submenu first.
    Connect(c.saveViewPoint, [this] { SaveViewPoint(); });
    // The hidden submenu holds the option commands that MakeEntryButton puts into the menu of each
    // viewpoint entry. They carry no index of their own: the entry's menu writes f_menuViewPoint
    // as it opens, and Delete and Rename read it.
    c.viewPointOptions = c.viewPoints->addMenu("--options views invisible");
    c.viewPointOptions->setObjectName("TBXSubmenuViewPointOptions");
    c.viewPointOptions->menuAction()->setVisible(false);
    c.deleteViewPoint = AddCommand(
        *c.viewPointOptions, "Delete", [this] { DeleteViewPoint(); }, "TBXItemDeleteViewPoint");
    c.renameViewPoint = AddCommand(
        *c.viewPointOptions, "Rename", [this] { RenameViewPoint(); }, "TBXItemRenameViewPoint");

    Connect(c.saveConfig, [this] { SaveViewConfig(); });
    c.configOptions = c.configurations->addMenu("--options config invisible");
    c.configOptions->setObjectName("TBXSubmenuConfigOptions");
    c.configOptions->menuAction()->setVisible(false);
    // These three act on f_menuConfig, the entry whose options were opened last, and not on
    // f_currentConfig, the one in use.
    c.saveConfigOver = AddCommand(
        *c.configOptions, "Save", [this] { SaveViewConfigOver(); }, "TBXItemSaveConfigOver");
    c.deleteConfig = AddCommand(
        *c.configOptions, "Delete", [this] { DeleteViewConfig(); }, "TBXItemDeleteConfig");
    c.renameConfig = AddCommand(
        *c.configOptions, "Rename", [this] { RenameViewConfig(); }, "TBXItemRenameConfig");
}

// A null item is passed over, so a command without a menu item needs no test by the caller. The
// connection has this window as its context and ends with it, and the command runs through Guarded
// like the menu fills.
void TFormVisuSkeleton::Connect(QAction* p_item, std::function<void()> p_command) {
    if (p_item == nullptr)
        return;
    QObject::connect(p_item, &QAction::triggered, this,
                     [this, command = std::move(p_command)] { Guarded("a command", command); });
}

// The renderer is marked as out of date before the paint is asked for. update() only queues the
// paint, so several calls in one command can end in a single redraw; SoftMoveTo uses repaint()
// where it needs the picture at once.
void TFormVisuSkeleton::Refresh() {
    f_viewer->GetRenderer().Invalidate();
    f_viewer->update();
}

// ---- standard views, animated moves, the turn about the vertical -----------------------------

void TFormVisuSkeleton::SetStandardView(int32_t p_direction, int32_t p_mode) {
    // When the scene gives no viewpoint for this direction, the view stays as it is.
    t_viewPoint vp;
    if (!f_scene->StandardViewPoint(p_direction, p_mode, vp))
        return;
    // SoftMoveTo may return without moving, when soft movement is off or another move is running.
    // Setting the viewpoint afterwards brings the camera to its goal in either case; SelectCamera
    // and ChooseViewPoint use the same pair.
    SoftMoveTo(vp, 0, nullptr);
    f_viewer->SetViewPoint(vp);
    Refresh();
}

// Moves the camera through intermediate viewpoints, drawing at each one. Without p_step it is a
// visual effect that the settings can turn off and the user can cut short. With p_step it runs
// whatever that setting says, and the callback is called after each frame is painted.
void TFormVisuSkeleton::SoftMoveTo(const t_viewPoint& p_viewPoint, int32_t p_stepCount,
                                   const std::function<void()>& p_step) {
    const ConfigView3DGroup& settings = camera_settings();
    // The pauses below let events through, so a second move could be asked for while this one
    // runs. f_animating turns it away, and its caller goes on without an animation.
    if ((!settings.SoftViewpointMovement && !p_step) || f_animating)
        return;
    f_animating = true;
    // The destructor lowers the flag on every way out, including an exception from p_step. A flag
    // left up would turn away all later moves of this window.
    struct EndAnimation {
        bool& animating;
        ~EndAnimation() { animating = false; }
    } end{f_animating};
    const int32_t speed = settings.SoftViewpointMovementSpeed;
    ViewerRenderer& viewer = f_viewer->GetRenderer();
    // The path is computed once, from the camera's position now to the goal, before the loop
    // starts to change the viewer's viewpoint.
    const std::vector<t_viewPoint> steps =
        soft_move_steps(viewer.GetViewPoint(), p_viewPoint, soft_move_step_count(speed, p_stepCount));
    // The window keeps drawing and answering while it moves, and takes no command: Escape or a
    // click ends the move at its goal; a close waits for its end. A move whose steps are a
    // series' frames goes through all of them.
    AnimationGate gate;
    for (const t_viewPoint& step : steps) {
        // Tested before a step is drawn, so a request made during the last pause skips the
        // remaining steps. With a callback the request does not shorten the series.
        if (gate.EndAsked() && !p_step)
            break;
        // Started before the drawing, so that the pause is worked out with the time this frame has
        // already taken.
        QElapsedTimer clock;
        clock.start();
        viewer.SetViewPoint(step);
        viewer.Invalidate();
        // repaint() paints before it returns, where update() would wait for the event loop; p_step
        // therefore finds the frame of its own step on the widget.
        if (p_step) {
            f_viewer->repaint();
            f_viewer->repaint();
            gate.Pause(0);
            p_step();
        } else {
            f_viewer->repaint();
            gate.Pause(soft_move_pause_ms(speed, p_stepCount > 0, clock.elapsed()));
        }
    }
    // A move that was cut short stops at an intermediate step, so the goal is set here. SoftMoveTo
    // then ends at the goal even for a caller that does not set the viewpoint itself.
    if (gate.EndAsked()) {
        viewer.SetViewPoint(p_viewPoint);
        Refresh();
    }
}

void TFormVisuSkeleton::RotateViewAboutVertical(double p_angle) {
    f_scene->RotateViewAboutVertical(p_angle);
}

// Makes one turn step per call and leaves the repetition to its caller. The speed is read again
// each time, so a change in the settings shows at the next step.
void TFormVisuSkeleton::SleepModeStep() {
    RotateViewAboutVertical(sleep_mode_factor(camera_settings().SleepingModeSpeed) * kSleepModeStepAngle);
    // A close asked meanwhile waits for the step's end, as in any command.
    process_command_events();
}

// ---- scene cameras ------------------------------------------------------------------------------

void TFormVisuSkeleton::FillSelectCameraMenu() {
    // actions() returns a list by value, so taking items out of the menu does not disturb the
    // loop. deleteLater() puts off the deletion until control is back in the event loop.
    for (QAction* item : f_commands.selectCamera->actions()) {
        f_commands.selectCamera->removeAction(item);
        item->deleteLater();
    }
    // The tag is the camera's position in SceneCameras(), or -1 for none. It is captured by value,
    // since the command runs after this method has returned.
    const auto add = [this](const QString& p_caption, int32_t p_tag, bool p_checked) {
        QAction* item = f_commands.selectCamera->addAction(p_caption);
        item->setData(p_tag);
        item->setCheckable(true);
        item->setChecked(p_checked);
        Connect(item, [this, p_tag] { SelectCamera(p_tag); });
    };
    // The mark is decided by the stored name, not by an index, so it stays with its camera when
    // the order of the scene's cameras changes. An empty name means that no camera is chosen.
    add("No cam.", -1, f_scene->f_cameraName.empty());
    const std::vector<t_Camera*> cameras = f_scene->SceneCameras();
    for (size_t i = 0; i < cameras.size(); ++i) {
        const std::string name = cameras[i]->Getidentificateur();
        add(QString::fromStdString(name), static_cast<int32_t>(i), name == f_scene->f_cameraName);
    }
}

// The list is fetched again, as it may differ from the one the menu was filled with. An index
// outside it, including the -1 of "No cam.", leads to ClearSceneCamera.
void TFormVisuSkeleton::SelectCamera(int32_t p_index) {
    const std::vector<t_Camera*> cameras = f_scene->SceneCameras();
    if (p_index < 0 || static_cast<size_t>(p_index) >= cameras.size()) {
        ClearSceneCamera();
        return;
    }
    t_Camera& camera = *cameras[static_cast<size_t>(p_index)];
    f_scene->f_cameraName = camera.Getidentificateur();
    ViewerRenderer& viewer = f_viewer->GetRenderer();
    // The values are saved only when the view comes from MRPhotoModeler, and before the camera's
    // viewpoint replaces them. Choosing camera A sets MRBougePointVise further down, so going on
    // to camera B skips this block and the values from before A remain the ones to restore.
    if (viewer.GetModeRotation() == t_modeRotation::MRPhotoModeler) {
        f_savedProjection = viewer.GetModeProjection();
        f_savedAngle = static_cast<float>(viewer.GetAnglePerspectiveY());
        f_savedWidth = static_cast<float>(viewer.GetLargeurChampOrtho());
        f_cameraDefaultsSaved = true;
    }
    const t_viewPoint vp = f_scene->SceneCameraViewPoint(camera, false);
    SoftMoveTo(vp, 0, nullptr);
    f_viewer->SetViewPoint(vp);
    // Set after the save above, which tests the old mode. The checks follow separately, as
    // SetRotationChecks works on the toggles and not on the renderer.
    viewer.SetModeRotation(t_modeRotation::MRBougePointVise);
    SetRotationChecks(t_modeRotation::MRBougePointVise);
    Refresh();
}

// Drops the camera's name and goes back to the rotation mode that SelectCamera saves from. The eye
// and the target stay where the camera left them.
void TFormVisuSkeleton::ClearSceneCamera() {
    f_scene->f_cameraName.clear();
    ViewerRenderer& viewer = f_viewer->GetRenderer();
    viewer.SetModeRotation(t_modeRotation::MRPhotoModeler);
    SetRotationChecks(t_modeRotation::MRPhotoModeler);
    // The question comes up only if SelectCamera has saved something. On "No" the projection, the
    // angle and the width of the moment are kept.
    if (f_cameraDefaultsSaved &&
        MessageDlg("Restore the default viewpoint parameters?", mtConfirmation, {mbYes, mbNo}) == mrYes) {
        viewer.SetModeProjection(f_savedProjection);
        viewer.SetAnglePerspectiveY(f_savedAngle);
        viewer.SetLargeurChampOrtho(f_savedWidth);
        SetProjectionChecks(f_savedProjection);
    }
    Refresh();
}

// ---- projection and rotation modes, coordinates -----------------------------------------------

void TFormVisuSkeleton::SetProjectionChecks(t_modeProjection p_mode) {
    // The flag is down while the checks are rewritten from the toggles and up again afterwards, as
    // in ApplyViewConfig. This method makes no call to the renderer: its callers have set the
    // projection there or have just read it from there.
    f_projectionGuard = false;
    GetToggles().Perspective = p_mode == t_modeProjection::MPPerspective;
    UpdateChecksFromToggles();
    f_projectionGuard = true;
}

// One toggle stands for two modes: true for MRPhotoModeler, false for MRBougePointVise. A mode
// that is neither leaves the toggle and the marks alone, since it could not be shown by them.
void TFormVisuSkeleton::SetRotationChecks(t_modeRotation p_mode) {
    if (p_mode != t_modeRotation::MRPhotoModeler && p_mode != t_modeRotation::MRBougePointVise)
        return;
    GetToggles().MoveEyeAroundTarget = p_mode == t_modeRotation::MRPhotoModeler;
    UpdateChecksFromToggles();
}

// Writes the current values into the captions of the items. cameraAngle and orthoWidth are also
// commands, which open a dialog to change the value they show.
void TFormVisuSkeleton::FillCoordinates() {
    const ViewerRenderer& viewer = f_viewer->GetRenderer();
    const t_viewPoint vp = viewer.GetViewPoint();
    const auto caption = [](QAction* p_item, const std::string& p_text) {
        p_item->setText(QString::fromStdString(p_text));
    };
    const VisuSkeletonCommands& c = f_commands;
    caption(c.eye, "Eye: " + point_text(vp.posOeil));
    caption(c.target, "Target: " + point_text(vp.posVisee));
    caption(c.upDir, "Up dir.: " + point_text(vp.posHaut));
    caption(c.cameraAngle, "Camera angle: " + coordinate_text(viewer.GetAnglePerspectiveY()) + "°");
    caption(c.orthoWidth,
            "Orthographic field of view width: " + coordinate_text(viewer.GetLargeurChampOrtho()) + "m");
}

// The dialog starts from the current angle and cancelling changes nothing. The proposal has three
// decimals, so accepting it untouched sets the rounded value: 45.12345 is shown as 45.123 and
// becomes 45.123.
void TFormVisuSkeleton::AskCameraAngle() {
    ViewerRenderer& viewer = f_viewer->GetRenderer();
    std::string text = coordinate_text(viewer.GetAnglePerspectiveY());
    double angle = 0;
    if (!input_query_dialog("Camera angle", "Enter new camera angle (default:45°)", text, 180))
        return;
    // A perspective needs an opening between nothing and a half turn.
    if (!read_user_number(text, angle) || angle <= 0 || angle >= 180) {
        say_not_read("The camera angle", text, "an angle in degrees above 0 and below 180, such as 45");
        return;
    }
    viewer.SetAnglePerspectiveY(angle);
    Refresh();
}

// Works like AskCameraAngle, with a lower limit but no upper one. The width is set whichever
// projection is in use.
void TFormVisuSkeleton::AskOrthoWidth() {
    ViewerRenderer& viewer = f_viewer->GetRenderer();
    std::string text = coordinate_text(viewer.GetLargeurChampOrtho());
    double width = 0;
    if (!input_query_dialog("Orthographic field of view width", "Enter the new field of view width", text,
                            180))
        return;
    // A field of no width shows nothing.
    if (!read_user_number(text, width) || width <= 0) {
        say_not_read("The field of view width", text, "a width above 0, such as 10");
        return;
    }
    viewer.SetLargeurChampOrtho(width);
    Refresh();
}

// ---- window ratio and size ----------------------------------------------------------------------

void TFormVisuSkeleton::GetViewClientSize(int32_t& pv_width, int32_t& pv_height) const {
    // A pending layout is carried out first; otherwise the viewer could still report its size from
    // before the last resize or change of panels.
    if (QLayout* frame = layout())
        frame->activate();
    pv_width = f_viewer->width();
    pv_height = f_viewer->height();
}

// Gives the viewer the asked size by resizing the window around it by the difference. With a view
// of 800 x 500 in a window of 1000 x 700, asking for 800 x 600 makes the window 1000 x 800.
void TFormVisuSkeleton::SetClientSizeForView(int32_t p_width, int32_t p_height) {
    int32_t width = 0, height = 0;
    GetViewClientSize(width, height);
    // The window grows by what the viewer must grow: its bars and panels keep their size. Docked
    // in its container's layout, the window that holds it grows instead, around the same panels.
    const QWidget* container = parentWidget();
    // All of these must hold for the outer window to be resized: docked, in a container, and
    // placed in that container's layout. Otherwise no layout there sets this widget's size, and it
    // can be resized directly.
    const bool laidOut = f_docked && container != nullptr && container->layout() != nullptr &&
                         container->layout()->indexOf(this) >= 0;
    QWidget* grown = laidOut ? window() : this;
    // resize() keeps within the widget's minimum and maximum sizes, so the viewer can end up with
    // another size than the one asked for.
    grown->resize(grown->width() + p_width - width, grown->height() + p_height - height);
    // The layouts are carried out from the outside in, because each one sets the room that the
    // next one shares out. After this GetViewClientSize reads the new size without waiting for the
    // event loop.
    if (laidOut && grown->layout() != nullptr)
        grown->layout()->activate();
    if (laidOut)
        container->layout()->activate();
    if (QLayout* frame = layout())
        frame->activate();
}

// Keeps the width and changes the height: 1200 pixels wide at a ratio of 1.5 gives 800 high. The
// ratio is a divisor, and the callers here check that theirs is above 0.
void TFormVisuSkeleton::ApplyWindowRatio(float p_ratio) {
    if (f_OnWindowRatioChange)
        f_OnWindowRatioChange(*this, p_ratio);
    // Docked, the window fills its container, whose window has just shaped itself around the
    // view: a size of its own would stay until the container's next layout.
    if (f_docked)
        return;
    // Measured after the callback, which may have changed the window's size.
    int32_t width = 0, height = 0;
    GetViewClientSize(width, height);
    SetClientSizeForView(width, static_cast<int32_t>(Round(static_cast<float>(width) / p_ratio)));
}

void TFormVisuSkeleton::AskCustomRatio() {
    // The ratio the view has now is proposed: the user changes it from there.
    int32_t width = 0, height = 0;
    GetViewClientSize(width, height);
    // The cast avoids a whole-number division, which would turn 800 / 600 into 1 instead of 1.333.
    // A view without height gets "1" as the proposal, as there is nothing to divide by.
    std::string text = height > 0 ? coordinate_text(static_cast<double>(width) / height) : "1";
    double ratio = 0;
    if (!input_query_dialog("Window ratio", "Window ratio", text, 180))
        return;
    // Width over height: a ratio of zero or less has no height.
    if (!read_user_number(text, ratio) || ratio <= 0) {
        say_not_read("The window ratio", text, "the width over the height, above 0, such as 1.333 for 4/3");
        return;
    }
    ApplyWindowRatio(static_cast<float>(ratio));
}

// Takes the ratio from the background picture's original size, so 1920 x 1080 gives about 1.778.
// Without a valid texture index, or with a size of zero or less, nothing changes.
void TFormVisuSkeleton::ApplyBackgroundRatio() {
    const ViewerRenderer& viewer = f_viewer->GetRenderer();
    const int32_t index = viewer.GetindiceTextureFond();
    if (index < 0 || index >= viewer.GetListTextures().GetCount())
        return;
    const t_textureInfo texture = viewer.GetListTextures().get_Element(index);
    if (texture.OriginalTexWidth <= 0 || texture.OriginalTexHeight <= 0)
        return;
    ApplyWindowRatio(static_cast<float>(texture.OriginalTexWidth) /
                     static_cast<float>(texture.OriginalTexHeight));
}

// Proposes the present size as text, such as "800 x 600". The same two variables then receive the
// size that was read.
void TFormVisuSkeleton::AskWindowSize() {
    int32_t width = 0, height = 0;
    GetViewClientSize(width, height);
    std::string text = std::to_string(width) + " x " + std::to_string(height);
    if (!input_query_dialog("Window size", "Window width && height", text, 180))
        return;
    if (!parse_window_size(text, width, height)) {
        say_not_read("The size", text, "the width and the height in pixels, such as 800 x 600");
        return;
    }
    const float ratio = static_cast<float>(width) / static_cast<float>(height);
    if (f_OnWindowRatioChange)
        f_OnWindowRatioChange(*this, ratio);
    // Unlike ApplyWindowRatio, this goes on when the window is docked: the callback receives a
    // ratio only, and the size in pixels still has to be set. The height passes through the ratio
    // and back: 800 x 600 gives 1.3333334, and 800 divided by that rounds to 600.
    SetClientSizeForView(width, static_cast<int32_t>(Round(static_cast<float>(width) / ratio)));
}

// ---- view configurations ------------------------------------------------------------------------

void TFormVisuSkeleton::GetViewConfig(t_configVisu& pv_config) const {
    // The whole structure is replaced, so a caller sets the name after this call, as
    // SaveViewConfig and SaveViewConfigOver do.
    pv_config = view_config_from_toggles(f_scene->GetToggles());
}

// Copies the configuration into the toggles and then brings the marks into line with them. It does
// not rebuild the scene; ChooseViewConfig does that once this has returned.
void TFormVisuSkeleton::ApplyViewConfig(const t_configVisu& p_config) {
    apply_view_config_flags(p_config, GetToggles());
    f_projectionGuard = false;
    UpdateChecksFromToggles();
    f_projectionGuard = true;
    if (GetToggles().Verticals || GetToggles().Sections)
        RefreshSectionWindow(false, true);
}

// Replaces the window's list by the stored one. The current index is dropped because it referred
// to the old list, and the menu is not refilled here.
void TFormVisuSkeleton::LoadViewConfigList() {
    f_listeConfigVisu.vider();
    for (const t_configVisu& config : tarvano_software().GetSettings().f_config.confVisu.configArray)
        f_listeConfigVisu.ajouter(config);
    f_currentConfig = -1;
}

// Copies the stored viewpoints and configurations into the window's own lists, then applies the
// starting configuration.
void TFormVisuSkeleton::LoadViewListsAtCreation() {
    const t_configRecord& config = tarvano_software().GetSettings().f_config;
    f_viewPoints.vider();
    for (const t_visuViewPoint& vp : config.View3D.viewPointsArray)
        f_viewPoints.ajouter(vp);
    FillViewPointMenu();
    LoadViewConfigList();
    // Must follow LoadViewConfigList, which resets the current index to -1 and provides the count
    // used here. A negative result means that no configuration is applied.
    f_currentConfig =
        starting_view_config_index(config.confVisu.visuConfigEnCour, f_listeConfigVisu.GetCount());
    if (f_currentConfig >= 0)
        ApplyViewConfig(f_listeConfigVisu.get_element(f_currentConfig));
}

// Saving, renaming and deleting change the window's own lists; it is here that they are written to
// the settings, together with the index of the current configuration.
void TFormVisuSkeleton::StoreViewLists() {
    t_configTarv2004& settings = tarvano_software().GetSettings();
    settings.f_config.View3D.viewPointsArray = f_viewPoints.ToVector();
    settings.SetConfigVisu(f_listeConfigVisu.ToVector(), f_currentConfig);
}

// Builds a button with two parts: its text chooses the entry, its arrow opens the options. p_popup
// runs as the options are about to show, so the index of the entry is noted before an option can
// be triggered.
QToolButton* TFormVisuSkeleton::MakeEntryButton(QWidget* p_parent, const QString& p_caption, bool p_checked,
                                                QMenu& p_options, std::function<void()> p_click,
                                                std::function<void()> p_popup) {
    auto* button = new QToolButton(p_parent);
    button->setText(p_caption);
    button->setCheckable(true);
    button->setChecked(p_checked);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setPopupMode(QToolButton::MenuButtonPopup);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The entry's own copy of the options, so that opening it tells which entry it is for.
    auto* options = new QMenu(button);
    // The menu is new but the actions are the shared ones, so Delete or Rename is the same QAction
    // under each entry. A QMenu does not own actions added this way, and they outlive the button.
    options->addActions(p_options.actions());
    button->setMenu(options);
    QObject::connect(options, &QMenu::aboutToShow, this,
                     [this, popup = std::move(p_popup)] { Guarded("a menu", popup); });
    // A click on a widget inside a menu does not close the menu, so it is closed by hand. This
    // comes before the command, which may run an animated move or open a message.
    QObject::connect(button, &QToolButton::clicked, this, [this, button, click = std::move(p_click)] {
        close_menus_of(button);
        Guarded("a command", click);
    });
    return button;
}

// Rebuilds the entries from nothing, with each entry's position in p_captions as its tag. Tags
// thus match the list's indexes again after a deletion, provided the caller refills the menu.
void TFormVisuSkeleton::FillEntries(QMenu& p_menu, std::vector<QWidgetAction*>& pv_entries, QMenu& p_options,
                                    const std::vector<QString>& p_captions, int32_t p_checked,
                                    const std::function<void(int32_t)>& p_click,
                                    const std::function<void(int32_t)>& p_popup) {
    for (QWidgetAction* entry : pv_entries) {
        p_menu.removeAction(entry);
        // Deletion must wait: Delete and Rename are triggered from the options menu of one of
        // these buttons and come back here, so deleting at once would destroy a widget still
        // handling its click.
        entry->deleteLater();
    }
    pv_entries.clear();
    for (size_t i = 0; i < p_captions.size(); ++i) {
        const auto tag = static_cast<int32_t>(i);
        auto* entry = new QWidgetAction(&p_menu);
        entry->setText(p_captions[i]);
        entry->setData(tag);
        entry->setCheckable(true);
        entry->setChecked(tag == p_checked);
        // The action takes ownership of the button and with it of the button's options menu, so
        // deleting the entry removes them too. Both callbacks are copied into the lambdas, as the
        // caller's objects end with this call.
        entry->setDefaultWidget(MakeEntryButton(
            &p_menu, p_captions[i], tag == p_checked, p_options, [p_click, tag] { p_click(tag); },
            [p_popup, tag] { p_popup(tag); }));
        p_menu.addAction(entry);
        pv_entries.push_back(entry);
    }
    // A list without entries is not opened: shown once with nothing in it, a menu of zero size
    // is never mapped on the display again.
    p_menu.menuAction()->setEnabled(!p_captions.empty());
}

// Sets the mark on both the action and its button. A checkable button flips its own state when
// clicked, so a click on the entry already in use would uncheck it; this puts the mark back and
// clears the others.
void TFormVisuSkeleton::CheckEntry(const std::vector<QWidgetAction*>& p_entries, int32_t p_tag) {
    for (QWidgetAction* entry : p_entries) {
        const bool checked = entry->data().toInt() == p_tag;
        entry->setChecked(checked);
        if (auto* button = qobject_cast<QToolButton*>(entry->defaultWidget()))
            button->setChecked(checked);
    }
}

// Fills the menu and the quick bar from one list of captions, so a tag means the same
// configuration in both. Opening an entry's options in either place sets f_menuConfig.
void TFormVisuSkeleton::FillViewConfigMenu() {
    std::vector<QString> captions;
    for (int32_t i = 0; i < f_listeConfigVisu.GetCount(); ++i)
        captions.push_back(QString::fromStdString(f_listeConfigVisu.get_element(i).nom));
    const auto click = [this](int32_t p_tag) { ChooseViewConfig(p_tag); };
    const auto popup = [this](int32_t p_tag) { f_menuConfig = p_tag; };
    FillEntries(*f_commands.configurations, f_configEntries, *f_commands.configOptions, captions,
                f_currentConfig, click, popup);

    // The quick bar holds the same entries.
    for (QAction* entry : f_quickEntries) {
        f_quickBar->removeAction(entry);
        entry->deleteLater();
    }
    f_quickEntries.clear();
    for (size_t i = 0; i < captions.size(); ++i) {
        const auto tag = static_cast<int32_t>(i);
        QAction* entry = f_quickBar->addWidget(MakeEntryButton(
            f_quickBar, captions[i], tag == f_currentConfig, *f_commands.configOptions,
            [click, tag] { click(tag); }, [popup, tag] { popup(tag); }));
        // ChooseViewConfig compares this number with the chosen tag to set the marks on the quick
        // bar.
        entry->setData(tag);
        f_quickEntries.push_back(entry);
    }
}

// The projection is added to the caption only, giving for example "View 0 [persp]"; the stored
// name stays without it, so renaming does not meet the suffix.
void TFormVisuSkeleton::FillViewPointMenu() {
    std::vector<QString> captions;
    for (int32_t i = 0; i < f_viewPoints.GetCount(); ++i) {
        const t_visuViewPoint vp = f_viewPoints.get_element(i);
        const bool ortho = vp.viewPoint.modeProjection == t_modeProjection::MPOrtho;
        captions.push_back(QString::fromStdString(vp.nom + " " + (ortho ? "[Ortho]" : "[persp]")));
    }
    FillEntries(
        *f_commands.viewPoints, f_viewPointEntries, *f_commands.viewPointOptions, captions,
        f_currentViewPoint, [this](int32_t p_tag) { ChooseViewPoint(p_tag); },
        [this](int32_t p_tag) { f_menuViewPoint = p_tag; });
}

// The toggles are read before the dialog opens. The proposed name uses the count before the
// addition: with three stored configurations it is "Config 3". Names are not compared with each
// other, as entries are told apart by index. The new one does not become the current one.
void TFormVisuSkeleton::SaveViewConfig() {
    t_configVisu config;
    GetViewConfig(config);
    std::string name = "Config " + std::to_string(f_listeConfigVisu.GetCount());
    if (!input_query_dialog("Save a new configuration", "Enter a name", name, 180))
        return;
    config.nom = name;
    f_listeConfigVisu.ajouter(config);
    FillViewConfigMenu();
}

// Applies the toggles first and rebuilds the scene after, so that the scene is built with the new
// configuration. An index outside the list does nothing.
void TFormVisuSkeleton::ChooseViewConfig(int32_t p_tag) {
    if (p_tag < 0 || p_tag >= f_listeConfigVisu.GetCount())
        return;
    ApplyViewConfig(f_listeConfigVisu.get_element(p_tag));
    f_currentConfig = p_tag;
    CheckEntry(f_configEntries, p_tag);
    for (QAction* entry : f_quickEntries)
        if (auto* button = qobject_cast<QToolButton*>(f_quickBar->widgetForAction(entry)))
            button->setChecked(entry->data().toInt() == p_tag);
    RebuildScene();
    // A configuration of the selected sail alone shows no sail while none is selected. The main
    // window's button that chooses one reads "Select sail" then.
    const t_bateau* boat = GetCurrentBoat();
    // The message appears only if the boat has at least one sail; with no sails there would be
    // none to choose.
    if (!GetToggles().AllSails && GetCurrentSail() == nullptr && boat != nullptr &&
        boat->Getliste_voiles().GetCount() > 0)
        ShowMessage("\"" + f_listeConfigVisu.get_element(p_tag).nom +
                    "\" shows the selected sail only, and no sail is selected: choose one with the \"Select "
                    "sail\" button.");
}

// Stores the present toggles in the entry whose options were opened and keeps its name. Captions
// and indexes do not change, so the menu needs no refill.
void TFormVisuSkeleton::SaveViewConfigOver() {
    if (f_menuConfig < 0 || f_menuConfig >= f_listeConfigVisu.GetCount())
        return;
    t_configVisu config;
    GetViewConfig(config);
    config.nom = f_listeConfigVisu.get_element(f_menuConfig).nom;
    f_listeConfigVisu.set_element(f_menuConfig, config);
}

// With entry 3 current, deleting entry 1 makes the current index 2, deleting entry 3 makes it -1,
// and deleting entry 4 leaves it at 3. The index is corrected before the refill, which uses it to
// place the mark.
void TFormVisuSkeleton::DeleteViewConfig() {
    if (f_menuConfig < 0 || f_menuConfig >= f_listeConfigVisu.GetCount())
        return;
    f_listeConfigVisu.supprimer(f_menuConfig);
    // The current index follows its configuration: none when it went, one less when one before it
    // went, so that the check mark never lands on the entry that took its place.
    if (f_currentConfig == f_menuConfig)
        f_currentConfig = -1;
    else if (f_currentConfig > f_menuConfig)
        --f_currentConfig;
    FillViewConfigMenu();
}

// Changes a copy and writes it back under the same index, so the current index stays right.
// f_menuConfig is then cleared, and the commands that use it do nothing until an entry's options
// are opened again.
void TFormVisuSkeleton::RenameViewConfig() {
    if (f_menuConfig < 0 || f_menuConfig >= f_listeConfigVisu.GetCount())
        return;
    t_configVisu config = f_listeConfigVisu.get_element(f_menuConfig);
    config.nom = input_query_text("visu config", "New name", config.nom, 180);
    f_listeConfigVisu.set_element(f_menuConfig, config);
    f_menuConfig = -1;
    FillViewConfigMenu();
}

// ---- viewpoints -------------------------------------------------------------------------------

void TFormVisuSkeleton::SaveViewPoint() {
    // The proposed name follows the count, as for the configurations. The viewpoint is read after
    // the dialog has closed, and it carries the projection mode that FillViewPointMenu shows.
    std::string name = "View " + std::to_string(f_viewPoints.GetCount());
    if (!input_query_dialog("Viewpoint name", "Enter a name for this viewpoint: ", name, 180))
        return;
    t_visuViewPoint vp;
    vp.viewPoint = f_viewer->GetViewPoint();
    vp.nom = name;
    f_viewPoints.ajouter(vp);
    FillViewPointMenu();
}

// Works on its own copy of the entry while the move lets events through. The viewpoint brings its
// own projection mode, so the projection marks are updated after it is set, and the scene is
// rebuilt last.
void TFormVisuSkeleton::ChooseViewPoint(int32_t p_tag) {
    if (p_tag < 0 || p_tag >= f_viewPoints.GetCount())
        return;
    const t_visuViewPoint vp = f_viewPoints.get_element(p_tag);
    SoftMoveTo(vp.viewPoint, 0, nullptr);
    f_viewer->SetViewPoint(vp.viewPoint);
    SetProjectionChecks(vp.viewPoint.modeProjection);
    f_currentViewPoint = p_tag;
    CheckEntry(f_viewPointEntries, p_tag);
    RebuildScene();
}

// Removes the entry whose options were opened. With viewpoint 2 current, deleting viewpoint 0
// makes the current index 1.
void TFormVisuSkeleton::DeleteViewPoint() {
    if (f_menuViewPoint < 0 || f_menuViewPoint >= f_viewPoints.GetCount())
        return;
    f_viewPoints.supprimer(f_menuViewPoint);
    // As for the configurations: the check mark stays with its viewpoint.
    if (f_currentViewPoint == f_menuViewPoint)
        f_currentViewPoint = -1;
    else if (f_currentViewPoint > f_menuViewPoint)
        --f_currentViewPoint;
    FillViewPointMenu();
}

// The entry keeps its index, so the check mark stays where it was; the refill is needed because
// the caption contains the name.
void TFormVisuSkeleton::RenameViewPoint() {
    if (f_menuViewPoint < 0 || f_menuViewPoint >= f_viewPoints.GetCount())
        return;
    t_visuViewPoint vp = f_viewPoints.get_element(f_menuViewPoint);
    vp.nom = input_query_text("View Point", "New name", vp.nom, 180);
    f_viewPoints.set_element(f_menuViewPoint, vp);
    FillViewPointMenu();
}

} // namespace tv
