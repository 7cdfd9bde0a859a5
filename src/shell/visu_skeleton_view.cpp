/*
 * Carries out the main window's view operations on the real 3D window, mostly by passing them on
 * to the window, its viewer or its renderer. What it adds is order and a little state. A
 * background picture waits on a timer until the viewer is initialised, the two screenshot calls
 * share three visibility flags, and the sun-position window is made on first use and kept by
 * pointer. Operations that change what the scene contains ask for a rebuild, while those that
 * change only the camera or the projection just ask the viewer to redraw.
 */
#include "shell/visu_skeleton_view.h"

#include "curves/polygone_3d.h"
#include "measurement/gauge_parameters.h"
#include "platform/bmp_codec.h"
#include "platform/notifier.h"
#include "platform/rgba_picture.h"
#include "platform/stream.h"
#include "settings/tarvano_software.h"
#include "view/render/guarded.h"
#include "view/window3d/form_visu_skeleton.h"
#include "view/window3d/form_visu_skeleton_windows.h"
#include "view/windows/form_sun_pos_params.h"
#include "view/windows/form_web_presentation.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QWheelEvent>

#include <exception>
#include <memory>

namespace tv {

namespace {

// The viewer's context is made at its first paint; a texture waits for it this many times 100 ms.
constexpr int kTextureAttempts = 50;

} // namespace

void VisuSkeletonView::DockInto(QWidget& p_container) {
    // The boat is shown as drawn: without the points and normals of its meshes, which are there
    // for checking a mesh, not for looking at a boat.
    ViewerRenderer& renderer = f_window.GetViewer().GetRenderer();
    renderer.SetDessinNormales(false);
    renderer.SetDessinPoints(false);
    f_window.DockInto(p_container);
    f_window.GetStatusBarVisuSkeleton()->hide();
    f_window.GetToggles().QuickConfigMenu = true;
    f_window.GetTBXAlignmentPanelQuickBar()->show();
    // The quick bar was shown directly, so its toggle is set by hand and the checks are refreshed
    // from the toggles; otherwise the menu could disagree with what is on screen.
    f_window.UpdateChecksFromToggles();
    // The rules list and points of the view come from the main window's measurement-rule engine.
    f_window.OnGetGaugeDisplay = []() -> IGaugeDisplay* {
        // Asked for at each call rather than kept, so that the view follows a change of the
        // current parameters.
        return tarvano_software().GetCurrentGaugeParameters();
    };
}

QMenu* VisuSkeletonView::GetConfigurationsMenu() {
    return f_window.GetCommands().configurations;
}

void VisuSkeletonView::SetCurrentBoat(t_bateau* p_boat) {
    if (p_boat == nullptr) {
        // The viewer's scene holds the boat's sails and copies of its rig: it lets go of them
        // before the boat may go.
        f_window.SetCurrentSail(nullptr);
        // Emptied after the sail is let go and before the window is given its null boat, so that
        // the scene holds nothing of the old boat at that point.
        f_window.GetViewer().vider_scene();
        f_window.GetViewer().update();
    }
    f_window.SetCurrentBoat(p_boat);
}

void VisuSkeletonView::SetCurrentSail(t_VoileSk* p_sail, bool p_keepCamera) {
    VisuSkeletonScene& scene = f_window.GetScene();
    // The flag is changed for this one call only: its former value is put back afterwards, so that
    // keeping the camera here does not affect later sail changes.
    const bool before = scene.f_noReframe;
    scene.f_noReframe = p_keepCamera;
    f_window.SetCurrentSail(p_sail);
    scene.f_noReframe = before;
}

void VisuSkeletonView::RefreshViews() {
    // The scene is rebuilt here: the section window does not ask for it again.
    f_window.RefreshSectionWindow(true, false);
    f_window.RequestRebuildScene();
}

void VisuSkeletonView::ApplyViewSettings() {
    f_window.ApplyViewSettings(true, false);
}

void VisuSkeletonView::ShowBackgroundPicture(const RgbaPicture& p_picture) {
    // The viewer loads a texture from a file name or from a stream, so a picture in memory is
    // encoded as a BMP stream and then takes the same path as a file.
    const std::vector<uint8_t> bmp = encode_bmp(p_picture);
    // Shared, because each waiting timer call holds the bytes after this method has returned.
    auto bytes = std::make_shared<TMemoryStream>();
    bytes->WriteBuffer(bmp.data(), static_cast<int64_t>(bmp.size()));
    LoadBackground({}, std::move(bytes), kTextureAttempts);
}

void VisuSkeletonView::LoadBackgroundPictureFile(const std::string& p_fileName) {
    LoadBackground(p_fileName, nullptr, kTextureAttempts);
}

// Loads the background now, or tries again later while the viewer has no context. Each retry
// passes on one attempt fewer: starting from 50, with 100 ms between tries, it gives up without a
// message after about 5 seconds.
void VisuSkeletonView::LoadBackground(const std::string& p_fileName, std::shared_ptr<TMemoryStream> p_bytes,
                                      int p_attempts) {
    TVisionneuse3D& viewer = f_window.GetViewer();
    if (!viewer.Getinitialise()) {
        // The window is the timer's context object, so Qt drops the pending call if the window is
        // destroyed first. The name and the bytes are captured by value, since the caller's own
        // may be gone by then.
        if (p_attempts > 0)
            QTimer::singleShot(100, &f_window, [this, p_fileName, p_bytes, p_attempts] {
                LoadBackground(p_fileName, p_bytes, p_attempts - 1);
            });
        return;
    }
    // Initialised but not usable is not a matter of waiting, so no further attempt is made.
    if (!viewer.GetUsable())
        return;
    try {
        // Writing left the position at the end of the stream; the loader has to read from the
        // start.
        if (p_bytes)
            p_bytes->SetPosition(0);
        viewer.LoadTextureFromBitmap(p_fileName, p_bytes.get(), true, true, false);
        viewer.update();
    } catch (const std::exception& e) {
        // Shown here rather than passed on: after a wait this runs from a timer, where no caller
        // could catch the exception.
        ShowMessage(e.what());
    }
}

void VisuSkeletonView::RemoveBackgroundTexture() {
    TVisionneuse3D& viewer = f_window.GetViewer();
    // The texture is touched only once the viewer is initialised; the redraw is asked for in
    // either case.
    if (viewer.Getinitialise())
        viewer.RemoveTextureFond();
    viewer.update();
}

void VisuSkeletonView::ReloadBackgroundGradient() {
    if (f_window.GetViewer().Getinitialise())
        f_window.ReloadBackgroundGradient();
}

void VisuSkeletonView::ShowLogo(const RgbaPicture* p_picture) {
    QWidget* panel = f_window.GetTBXAlignmentPanelLogo();
    // An empty picture counts as none, so the panel never shows a blank logo.
    if (p_picture == nullptr || p_picture->Empty()) {
        panel->hide();
        return;
    }
    // The image only wraps the caller's pixels, four bytes each with no padding between rows: a
    // width of 200 gives rows of 800 bytes.
    const QImage image(p_picture->pixels.data(), p_picture->width, p_picture->height, p_picture->width * 4,
                       QImage::Format_RGBA8888);
    // The deep copy cuts the link to the caller's buffer, which need not outlive this call.
    f_window.GetImageLogo()->setPixmap(QPixmap::fromImage(image.copy()));
    // The panel takes the size of the new picture before it is shown, and is then raised above its
    // sibling widgets.
    panel->adjustSize();
    panel->show();
    panel->raise();
}

void VisuSkeletonView::SetViewPoint(const t_viewPoint& p_viewPoint) {
    f_window.GetViewer().SetViewPoint(p_viewPoint);
    f_window.GetViewer().update();
}

void VisuSkeletonView::SetMeasurementRulesShown(bool p_shown) {
    if (QAction* item = f_window.GetToggleItem(&VisuSkeletonToggles::MRules))
        item->setVisible(p_shown);
    // The list is switched through the item's own handler, which also checks the item.
    if (f_window.IsMRulesHidden() == p_shown)
        f_window.MRulesClick();
}

void VisuSkeletonView::RefreshMeasurementRulesList() {
    f_window.RefreshMeasurementRulesList();
}

void VisuSkeletonView::SetPanRotateBarVisible(bool p_visible) {
    f_window.GetTBXAlignmentPanelPanRotate()->setVisible(p_visible);
    // Gestures are switched together with the bar, so that hiding the bar also turns them off in
    // the viewer.
    f_window.GetViewer().EnableGesture(p_visible);
}

// Qt reports a widget as not visible while one of its parents is hidden, so this can be false
// although the bar itself was switched on.
bool VisuSkeletonView::IsPanRotateBarVisible() const {
    return f_window.GetTBXAlignmentPanelPanRotate()->isVisible();
}

void VisuSkeletonView::SetContinuousSelection(bool p_on) {
    f_window.GetViewer().GetRenderer().SetSelectionContinue(p_on);
}

std::string VisuSkeletonView::PickCaption(const t_element3D& p_element) {
    return f_window.PickCaption(p_element);
}

void VisuSkeletonView::SleepModeStep() {
    f_window.SleepModeStep();
}

// The switches are set before the rebuild is asked for, since the rebuilt scene depends on them.
void VisuSkeletonView::ApplyViewConfig(const t_configVisu& p_config) {
    f_window.ApplyViewConfig(p_config);
    f_window.RequestRebuildScene();
}

void VisuSkeletonView::Wheel(QWheelEvent& p_event) {
    // The viewer gets a copy, because the original still belongs to the caller's event handling.
    // sendEvent delivers at once and does not take ownership, so the copy can be freed on return.
    std::unique_ptr<QWheelEvent> copy(p_event.clone());
    QCoreApplication::sendEvent(&f_window.GetViewer(), copy.get());
}

// The viewer's drawing, without the window's bars: what the window-ratio and size commands shape.
int VisuSkeletonView::GetViewWidth() const {
    int32_t width = 0, height = 0;
    f_window.GetViewClientSize(width, height);
    return width;
}

int VisuSkeletonView::GetViewHeight() const {
    int32_t width = 0, height = 0;
    f_window.GetViewClientSize(width, height);
    return height;
}

void VisuSkeletonView::SetViewMargins(int p_left, int p_top, int p_right, int p_bottom) {
    f_window.SetViewMargins(p_left, p_top, p_right, p_bottom);
}

int VisuSkeletonView::GetOptionsBarHeight() const {
    const QToolBar* bar = f_window.GetTBXToolbarOptions();
    return bar != nullptr ? bar->height() : 0;
}

void VisuSkeletonView::SetAspectRatioHook(std::function<void(float p_widthOverHeight)> p_hook) {
    // An empty hook clears the window's callback instead of being wrapped: the wrapper would look
    // set, and calling the empty function inside it would throw.
    if (p_hook)
        f_window.f_OnWindowRatioChange = [hook = std::move(p_hook)](TFormVisuSkeleton&, float p_ratio) {
            hook(p_ratio);
        };
    else
        f_window.f_OnWindowRatioChange = nullptr;
}

void VisuSkeletonView::GetViewConfig(t_configVisu& pv_config) const {
    f_window.GetViewConfig(pv_config);
}

t_viewPoint VisuSkeletonView::GetViewPoint() const {
    return f_window.GetViewer().GetViewPoint();
}

bool VisuSkeletonView::IsMeasurementRulesListVisible() const {
    const QWidget* list = f_window.GetTBXAlignmentPanelMRules();
    return list != nullptr && list->isVisible();
}

// Records what is visible before hiding anything, for RestoreAfterScreenshot. The two calls belong
// in pairs: a second call without a restore between them would record the bars as hidden, and they
// would then stay hidden.
void VisuSkeletonView::PrepareScreenshot(bool p_keepRulesList) {
    QWidget* quickBar = f_window.GetTBXAlignmentPanelQuickBar();
    QWidget* optionsBar = f_window.GetTBXToolbarOptions();
    QWidget* rules = f_window.GetTBXAlignmentPanelMRules();
    f_quickBarWasVisible = quickBar != nullptr && quickBar->isVisible();
    f_optionsBarWasVisible = optionsBar != nullptr && optionsBar->isVisible();
    // Recorded even when the list is kept on screen; showing it again at the restore then changes
    // nothing.
    f_rulesListWasVisible = rules != nullptr && rules->isVisible();
    if (f_quickBarWasVisible)
        quickBar->hide();
    if (f_optionsBarWasVisible)
        optionsBar->hide();
    if (f_rulesListWasVisible && !p_keepRulesList)
        rules->hide();
}

void VisuSkeletonView::RestoreAfterScreenshot() {
    if (f_quickBarWasVisible)
        f_window.GetTBXAlignmentPanelQuickBar()->show();
    if (f_optionsBarWasVisible)
        f_window.GetTBXToolbarOptions()->show();
    if (f_rulesListWasVisible)
        f_window.GetTBXAlignmentPanelMRules()->show();
    // Cleared so that a second restore does not show a bar that the user has hidden since.
    f_quickBarWasVisible = f_optionsBarWasVisible = f_rulesListWasVisible = false;
    f_window.GetViewer().update();
}

void VisuSkeletonView::RepaintView() {
    // repaint draws before it returns, whereas update would only schedule the drawing.
    f_window.GetViewer().repaint();
}

QImage VisuSkeletonView::GrabViewFrame(bool p_withRulesList) {
    TVisionneuse3D& viewer = f_window.GetViewer();
    QImage frame = viewer.grabFramebuffer();
    QWidget* rules = f_window.GetTBXAlignmentPanelMRules();
    if (p_withRulesList && rules != nullptr && rules->isVisible() && !frame.isNull()) {
        // The list is a widget over the viewer, not part of its frame: its own picture goes where
        // it shows.
        const qreal ratio = frame.devicePixelRatio();
        // Goes through screen coordinates, so that neither widget has to be the parent of the
        // other.
        const QPoint place = viewer.mapFromGlobal(rules->mapToGlobal(QPoint(0, 0)));
        QImage list = rules->grab().toImage();
        // The list must have the frame's ratio to keep its size. At a ratio of 2, a list of 100 by
        // 50 is grabbed as 200 by 100 pixels; with the ratio set it is drawn as 100 by 50 units,
        // which cover 200 by 100 pixels of the frame.
        list.setDevicePixelRatio(ratio);
        QPainter painter(&frame);
        painter.drawImage(QPointF(place), list);
    }
    return frame;
}

void VisuSkeletonView::ShowSunPosition(const std::string& p_latitude, const std::string& p_longitude,
                                       const std::string& p_utcOffset, const std::string& p_dateTime,
                                       bool p_takeValues) {
    // A window made by this call has no values yet, so it is filled whatever the caller asked for;
    // one that exists is filled only on request.
    bool take = p_takeValues;
    if (f_sunWindow == nullptr) {
        f_sunWindow = new TFormSunPosParams();
        f_sunWindow->f_viewer = &f_window.GetViewer().GetRenderer();
        f_sunWindow->f_OnRebuildScene = [this] { f_window.RequestRebuildScene(); };
        // The callback empties the pointer, so that the next call makes a new window instead of
        // using one that is gone.
        secondary_windows::keep(f_sunWindow, [this] { f_sunWindow = nullptr; });
        take = true;
    }
    if (take)
        f_sunWindow->SetParams(p_latitude, p_longitude, p_utcOffset, p_dateTime);
    f_sunWindow->show();
    f_sunWindow->raise();
}

// The window is hidden and not freed, so what the user applied in it is still there when it is
// shown again.
void VisuSkeletonView::CloseSunPosition() {
    if (f_sunWindow != nullptr)
        f_sunWindow->hide();
}

// The list is read first, because the menus are filled from it.
void VisuSkeletonView::ReloadViewConfigurations() {
    f_window.LoadViewConfigList();
    f_window.FillViewConfigMenu();
    f_window.FillViewPointMenu();
}

void VisuSkeletonView::ShowWebPresentation() {
    TFormWebPresentation& window = f_window.GetFormWebPresentation();
    window.show();
    window.raise();
    window.activateWindow();
}

int VisuSkeletonView::GetMeasurementRulesListBottom() const {
    const QWidget* list = f_window.GetTBXAlignmentPanelMRules();
    if (list == nullptr)
        return 0;
    // mapTo needs the window to be a parent of the list, directly or further up. With its top at
    // 40 and a height of 120, the result is 164 while the list shows and 40 while it is hidden.
    const int top = list->mapTo(&f_window, QPoint(0, 0)).y();
    return list->isVisible() ? top + list->height() + 4 : top;
}

// ---- the main window's measuring tools ------------------------------------------------------

void VisuSkeletonView::ClearMeasurePoints() {
    f_window.ClearMeasurePoints(0);
}

// List 0 is the first; any other number means the second, here and in GetMeasurePoints.
void VisuSkeletonView::AddMeasurePoint(int p_list, const t_vect3& p_point) {
    (p_list == 0 ? f_window.GetMeasurePoints() : f_window.GetMeasureSubPoints()).ajouter(p_point);
}

std::vector<t_vect3> VisuSkeletonView::GetMeasurePoints(int p_list) const {
    const t_polygone_3d& list = p_list == 0 ? f_window.GetMeasurePoints() : f_window.GetMeasureSubPoints();
    // The points are copied out, so the result stays valid after the window's lists are emptied.
    std::vector<t_vect3> points;
    for (int32_t i = 0; i < list.GetCount(); ++i)
        points.push_back(list.Items(i));
    return points;
}

void VisuSkeletonView::SetStandardView(int p_direction) {
    f_window.SetStandardView(p_direction, -1);
}

t_modeProjection VisuSkeletonView::GetProjectionMode() const {
    return f_window.GetViewer().GetRenderer().GetModeProjection();
}

void VisuSkeletonView::SetProjectionMode(t_modeProjection p_mode) {
    // The items follow the toggle without running its handler; the viewer is switched here.
    f_window.GetToggles().Perspective = p_mode == t_modeProjection::MPPerspective;
    f_window.UpdateChecksFromToggles();
    f_window.GetViewer().GetRenderer().SetModeProjection(p_mode);
    f_window.GetViewer().update();
}

void VisuSkeletonView::SetMeasuring2D(bool p_on) {
    // The renderer gets the opposite value: rotation is allowed only while measuring is off. The
    // window's own flag is set along with it, so that the two agree.
    f_window.GetViewer().GetRenderer().SetRotationAllowed(!p_on);
    f_window.f_measuring2D = p_on;
}

int VisuSkeletonView::GetPanRotateBarBottom() const {
    const QWidget* bar = f_window.GetTBXAlignmentPanelPanRotate();
    if (bar == nullptr)
        return 0;
    // As for the rule list but without a gap: a top of 30 and a height of 90 give 120, or 30 while
    // the bar is hidden.
    const int top = bar->mapTo(&f_window, QPoint(0, 0)).y();
    return bar->isVisible() ? top + bar->height() : top;
}

// Sets both callbacks of the window anew at each call; an empty function removes its callback, so
// passing two empty ones ends the measuring hooks. The rays are read from the window when the
// event happens, the click ray at a release and the move ray at a move, and handed over by value.
void VisuSkeletonView::SetMeasureMouseHooks(std::function<void(Qt::MouseButton, const MouseRay&)> p_up,
                                            std::function<void(bool p_buttonHeld, const MouseRay&)> p_move) {
    if (p_up)
        f_window.f_OnViewMouseUp = [up = std::move(p_up)](TFormVisuSkeleton& p_window,
                                                          Qt::MouseButton p_button, Qt::KeyboardModifiers,
                                                          int32_t, int32_t) {
            up(p_button, {p_window.f_clickRay.origine, p_window.f_clickRay.direction});
        };
    else
        f_window.f_OnViewMouseUp = nullptr;
    if (p_move)
        f_window.f_OnViewMouseMove = [move = std::move(p_move)](TFormVisuSkeleton& p_window,
                                                                Qt::KeyboardModifiers, int32_t, int32_t) {
            // The window's move callback carries no buttons, so their state is asked of the
            // application.
            move(QGuiApplication::mouseButtons() != Qt::NoButton,
                 {p_window.f_moveRay.origine, p_window.f_moveRay.direction});
        };
    else
        f_window.f_OnViewMouseMove = nullptr;
}

} // namespace tv
