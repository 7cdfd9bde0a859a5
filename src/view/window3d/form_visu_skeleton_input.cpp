// The 3D view window's input: the wheel's zoom and roll, the move-speed keys previewed for every
// control, the status bar, dropped files and activation.
#include "view/window3d/form_visu_skeleton.h"

#include "foundation/vect_math.h"
#include "settings/tarvano_software.h"

#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QString>
#include <QUrl>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

namespace tv {

namespace {

// The move factor after "+" (p_faster) or "-": times or divided by 1.5 within its caps, two
// decimals, and exactly 1 near 1 so that the normal speed is easy to get back to.
float input_next_move_factor(float p_factor, bool p_faster) {
    // From 1, "+" gives 1.5, 2.25, 3.38 and "-" gives 0.67, 0.44. The lower cap 0.08779 is rounded
    // to 0.09.
    double value = p_faster ? std::min(p_factor * 1.5, 25.63) : std::max(p_factor / 1.5, 0.08779);
    value = std::round(value * 100) / 100;
    // Results strictly between 0.75 and 1.25 become 1: 0.67 times 1.5 is about 1.01 and snaps. One
    // step away from 1 lands on 1.5 or 0.67, outside this range, so the factor cannot get stuck at
    // 1.
    if (std::fabs(value - 1) < 0.25)
        value = 1;
    return static_cast<float>(value);
}

// p_format must take exactly one double. Text beyond 63 characters is cut, not overrun.
std::string input_format(const char* p_format, double p_value) {
    char text[64];
    std::snprintf(text, sizeof text, p_format, p_value);
    return text;
}

} // namespace

// Rolls the camera by p_angle radians while the eye stays in place, either about the ray under the
// cursor or about the line from eye to target. p_mousePos matters just for the former.
void TFormVisuSkeleton::RollView(bool p_aboutCursorRay, TPoint p_mousePos, double p_angle) {
    ViewerRenderer& renderer = f_viewer->GetRenderer();
    // With a named scene camera the roll is ten times finer: a wheel notch of 2 degrees becomes
    // 0.2.
    if (!f_scene->f_cameraName.empty())
        p_angle /= 10;
    t_viewPoint vp = renderer.GetViewPoint();
    const t_vect3 eye = vp.posOeil;
    // The rotation works on points about an axis through the eye, so the up vector is turned as
    // the point at its tip and then made a vector again.
    const t_vect3 upTip = vect3_add(eye, vp.posHaut);
    const auto angle = static_cast<float>(p_angle);
    if (p_aboutCursorRay) {
        t_vect3 point{};
        t_vect3 direction{};
        renderer.GetRayonSouris(p_mousePos, point, direction);
        // A direction of zero length gives no axis to turn about, so the view is left as it was.
        if (vect3_normalize(direction) == 0)
            return;
        vp.posHaut = vect3_sub(eye, vect3_rotate_axis(eye, direction, upTip, angle));
        // The target usually lies off the cursor's ray and has to turn with the up vector. In the
        // other branch it lies on the axis and stays where it is.
        vp.posVisee = vect3_rotate_axis(eye, direction, vp.posVisee, angle);
    } else {
        t_vect3 direction = vect3_sub(eye, vp.posVisee);
        if (vect3_normalize(direction) == 0)
            return;
        vp.posHaut = vect3_sub(eye, vect3_rotate_axis(eye, direction, upTip, angle));
    }
    renderer.SetViewPoint(vp);
    Refresh();
    f_scene->UpdateCameraFromView();
}

// Takes the wheel just with Shift held; false lets wheelEvent go on to the zoom. Ctrl in addition
// rolls about the cursor's ray.
bool TFormVisuSkeleton::MouseWheel(Qt::KeyboardModifiers p_modifiers, int32_t p_delta, TPoint p_mousePos) {
    if (!p_modifiers.testFlag(Qt::ShiftModifier))
        return false;
    // The usual wheel notch of 120 gives 2 degrees, about 0.035 radians.
    RollView(p_modifiers.testFlag(Qt::ControlModifier), p_mousePos, p_delta / 60.0 * std::numbers::pi / 180);
    return true;
}

bool TFormVisuSkeleton::MouseWheelDown(TPoint p_mousePos) {
    // Without the inversion setting, wheel down zooms in. MouseWheelUp passes the opposite value,
    // so the two directions stay opposed under either setting.
    return WheelStep(p_mousePos, !tarvano_software().GetSettings().f_config.Misc.InvertMouseWheelZoom);
}

bool TFormVisuSkeleton::MouseWheelUp(TPoint p_mousePos) {
    return WheelStep(p_mousePos, tarvano_software().GetSettings().f_config.Misc.InvertMouseWheelZoom);
}

bool TFormVisuSkeleton::WheelStep(TPoint p_mousePos, bool p_zoomIn) {
    ViewerRenderer& renderer = f_viewer->GetRenderer();
    const bool handled = p_zoomIn ? renderer.WheelZoomIn(p_mousePos) : renderer.WheelZoomOut(p_mousePos);
    f_viewer->update();
    f_scene->UpdateCameraFromView();
    // Comes after the zoom because the status bar shows the field width or angle, which the zoom
    // can change.
    UpdateStatusBar(p_mousePos.x, p_mousePos.y);
    return handled;
}

// The key is passed by reference so that the application can set it to 0 once it has used it. "+"
// and "-" are dealt with here and are not forwarded.
void TFormVisuSkeleton::KeyPress(char16_t& p_key) {
    if (p_key == u'+' || p_key == u'-') {
        ViewerRenderer& renderer = f_viewer->GetRenderer();
        renderer.SetFactMouvement(input_next_move_factor(renderer.GetFactMouvement(), p_key == u'+'));
        const QPoint mouse = f_viewer->mapFromGlobal(QCursor::pos());
        UpdateStatusBar(mouse.x(), mouse.y());
        return;
    }
    tarvano_software().ForwardKeyPress(this, p_key);
}

void TFormVisuSkeleton::UpdateStatusBar(int32_t p_x, int32_t p_y) {
    ViewerRenderer& renderer = f_viewer->GetRenderer();
    const bool ortho = renderer.GetModeProjection() == t_modeProjection::MPOrtho;
    std::string picked;
    if (ortho) {
        // The scene point under the cursor in the target's plane.
        const t_viewPoint vp = renderer.GetViewPoint();
        // At least 1, so that a frame without size does not cause a division by zero.
        const double w = std::max(renderer.GetFrameWidth(), 1);
        const double h = std::max(renderer.GetFrameHeight(), 1);
        const double k = renderer.GetLargeurChampOrtho() / w;
        const t_vect3 c = vect3_sub(vp.posOeil, vp.posVisee);
        t_vect3 r = vect3_cross(c, vp.posHaut);
        vect3_normalize(r);
        // The up vector need not be square to the view line; this second cross product gives an up
        // direction that is, so the point stays in the target's plane.
        t_vect3 v = vect3_cross(r, c);
        vect3_normalize(v);
        // With a frame of 800 by 600 and a field 40 wide, k is 0.05: the cursor at (500, 200) is 5
        // to the right of the target and 5 above it. Screen y grows downwards, hence h / 2 - p_y.
        t_vect3 point = vect3_add_scaled(vp.posVisee, r, static_cast<float>(k * (p_x - w / 2)));
        point = vect3_add_scaled(point, v, static_cast<float>(k * (h / 2 - p_y)));
        picked = input_format("%0.4f", point[0]) + ";" + input_format("%0.4f", point[1]) + ";" +
                 input_format("%0.4f", point[2]) + " / ";
    }
    // Named as the pick popup names them: every sail's panels have the same identifiers.
    const std::vector<t_element3D*>& selected = renderer.GetElemsSelect();
    const std::vector<std::string> captions =
        PickCaptions(std::vector<const t_element3D*>(selected.begin(), selected.end()));
    for (size_t i = 0; i < captions.size(); ++i)
        picked += (i > 0 ? " | " : "") + captions[i];
    f_statusPanels[2]->setText(QString::fromStdString(picked));
    // The viewer hides the cursor during some drags and shows it again at their end.
    if (!renderer.GetDeplacementEnCours()) {
        // The arrow shows just when elements are picked and GetSelectionContinue is true;
        // otherwise the cross returns.
        const bool overPicked = !renderer.GetElemsSelect().empty() && renderer.GetSelectionContinue();
        f_viewer->setCursor(overPicked ? QCursor(Qt::ArrowCursor) : f_crossCursor);
    }
    f_statusPanels[0]->setText(
        QString::fromStdString("x" + input_format("%0.2f", renderer.GetFactMouvement())));
    f_statusPanels[1]->setText(
        ortho ? QString::fromStdString(input_format("%0.2f", renderer.GetLargeurChampOrtho()) + "m")
              : QString::fromStdString(input_format("%0.2f", renderer.GetAnglePerspectiveY())) +
                    QString::fromUtf8("°"));
}

void TFormVisuSkeleton::wheelEvent(QWheelEvent* p_event) {
    bool handled = false;
    Guarded("the wheel", [&] {
        const QPointF local = f_viewer->mapFromGlobal(p_event->globalPosition());
        const double ratio = f_viewer->devicePixelRatioF();
        // Qt gives logical pixels, while the renderer works in device pixels: at a ratio of 1.5,
        // 100 becomes 150.
        const TPoint mouse{static_cast<int32_t>(std::lround(local.x() * ratio)),
                           static_cast<int32_t>(std::lround(local.y() * ratio))};
        const int32_t delta = p_event->angleDelta().y();
        handled = MouseWheel(p_event->modifiers(), delta, mouse);
        // A purely sideways wheel has delta 0, so without Shift neither zoom runs and the event
        // goes to QMainWindow.
        if (!handled && delta < 0)
            handled = MouseWheelDown(mouse);
        else if (!handled && delta > 0)
            handled = MouseWheelUp(mouse);
    });
    if (handled)
        p_event->accept();
    else
        QMainWindow::wheelEvent(p_event);
}

void TFormVisuSkeleton::WatchKeysOf(QWidget& p_root) {
    p_root.installEventFilter(this);
    // Reaches nested children too, but just those that exist now: controls added later need
    // another call.
    for (QWidget* control : p_root.findChildren<QWidget*>()) {
        // A menu's letters choose its items: the menus keep their keys.
        if (qobject_cast<QMenu*>(control) == nullptr)
            control->installEventFilter(this);
    }
}

bool TFormVisuSkeleton::PreviewKey(QKeyEvent& p_event) {
    // A key a control leaves goes on to its parents, each of which this window watches too.
    if (&p_event == f_previewedKey && p_event.timestamp() == f_previewedKeyTime)
        return false;
    // Stored before the key is handled, so that the same event coming back through a parent is not
    // acted on twice. The time is compared as well because a later event can have the same
    // address.
    f_previewedKey = &p_event;
    f_previewedKeyTime = p_event.timestamp();
    const QString text = p_event.text();
    // Arrows, function keys and the like have no single character, so they stay with the control.
    if (text.size() != 1)
        return false;
    char16_t key = text.at(0).unicode();
    // Read before KeyPress, which may change key.
    const bool ours = key == u'+' || key == u'-';
    Guarded("a key", [&] { KeyPress(key); });
    // The application may have taken the key (it then sets it to 0).
    return ours || key == 0;
}

void TFormVisuSkeleton::dragEnterEvent(QDragEnterEvent* p_event) {
    if (p_event->mimeData()->hasUrls())
        p_event->acceptProposedAction();
}

void TFormVisuSkeleton::dropEvent(QDropEvent* p_event) {
    std::vector<std::string> files;
    for (const QUrl& url : p_event->mimeData()->urls())
        if (url.isLocalFile())
            files.push_back(url.toLocalFile().toStdString());
    // Links that are not local files pass dragEnterEvent but end here, without the drop being
    // accepted.
    if (files.empty())
        return;
    p_event->acceptProposedAction();
    Guarded("dropped files", [&] {
        TMessage message;
        message.Msg = kMessageDropFiles;
        // The message carries the address of a local vector, valid just until dropEvent returns: a
        // receiver must read or copy the names during ForwardMessage.
        message.LParam = reinterpret_cast<intptr_t>(&files);
        tarvano_software().ForwardMessage(message);
    });
}

void TFormVisuSkeleton::changeEvent(QEvent* p_event) {
    QMainWindow::changeEvent(p_event);
    if (p_event->type() != QEvent::ActivationChange)
        return;
    if (isActiveWindow())
        Guarded("activating the window", [this] { tarvano_software().NotifyViewActivated(this); });
    else
        f_deactivated = true;
}

} // namespace tv
