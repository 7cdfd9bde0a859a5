// The 3D view window's touch gestures over the viewer and the pan/rotate bar that chooses what a
// one-finger drag does.
#include "platform/number_text.h"
#include "view/window3d/form_visu_skeleton.h"

#include <QColor>
#include <QGestureEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPanGesture>
#include <QPinchGesture>
#include <QPixmap>

#include <cmath>
#include <numbers>

namespace tv {

namespace {

// Touch gestures on the viewer become camera moves. GestureEvent takes Qt's pan and pinch, turns
// them into a device pixel position, a finger distance and an angle in radians, and hands these to
// GesturePan, GestureZoom and GestureRotate. A gesture's first call sets the starting value that
// the later ones are measured from, so the begin call has to come first. f_gestureRotate, set by a
// click on the bar, decides whether a pan slides or turns the scene, and the bar's two pictures
// follow it.
constexpr int kPanRotateImageSide = 64;

// The bar's pictures by index: 0 pan active, 1 pan inactive, 2 rotate active, 3 rotate inactive.
QPixmap pan_rotate_image(int p_index) {
    const bool active = p_index == 0 || p_index == 2;
    const bool rotate = p_index >= 2;
    QPixmap picture(kPanRotateImageSide, kPanRotateImageSide);
    // A new pixmap has undefined content, so without this the corners outside the rounded square
    // could show garbage.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(30, 30, 30), 2));
    painter.setBrush(active ? QColor(90, 160, 230) : QColor(200, 200, 200));
    painter.drawRoundedRect(QRectF(3, 3, 58, 58), 10, 10);
    const QColor ink = active ? Qt::white : QColor(110, 110, 110);
    painter.setPen(QPen(ink, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(ink);
    if (rotate) {
        // Three quarters of a circle ending in an arrow head.
        painter.setBrush(Qt::NoBrush);
        // Qt counts arcs in sixteenths of a degree, counter-clockwise from 3 o'clock. This one
        // starts at the top, (32, 16), where the head points right, and runs round by the left to
        // 3 o'clock.
        painter.drawArc(QRectF(16, 16, 32, 32), 90 * 16, 270 * 16);
        painter.setBrush(ink);
        QPainterPath head;
        head.moveTo(32, 9);
        head.lineTo(41, 16);
        head.lineTo(32, 23);
        head.closeSubpath();
        painter.drawPath(head);
    } else {
        // A cross of four arrows.
        painter.drawLine(QPointF(32, 14), QPointF(32, 50));
        painter.drawLine(QPointF(14, 32), QPointF(50, 32));
        const QPointF tips[4]{{32, 10}, {54, 32}, {32, 54}, {10, 32}};
        for (int i = 0; i < 4; ++i) {
            const double angle = i * std::numbers::pi / 2;
            // The tips go clockwise from the top, so a quarter turn per step fits them. For i = 0,
            // back is (0, 7) and side is (6, 0): tip (32, 10), base corners (38, 17) and (26, 17).
            const QPointF back(-std::sin(angle) * 7, std::cos(angle) * 7);
            const QPointF side(std::cos(angle) * 6, std::sin(angle) * 6);
            QPainterPath head;
            head.moveTo(tips[i]);
            head.lineTo(tips[i] + back + side);
            head.lineTo(tips[i] + back - side);
            head.closeSubpath();
            painter.drawPath(head);
        }
    }
    painter.end();
    return picture;
}

} // namespace

void TFormVisuSkeleton::GesturePan(bool p_begin, TPoint p_location) {
    ViewerRenderer& renderer = f_viewer->GetRenderer();
    if (f_gestureRotate) {
        if (p_begin)
            renderer.StartRotationScene(p_location.x, p_location.y);
        else
            renderer.RotationScene(p_location.x, p_location.y, false, 0.5f);
    } else {
        if (p_begin)
            renderer.StartPanScene(p_location.x, p_location.y);
        else
            renderer.PanScene(p_location.x, p_location.y);
    }
}

void TFormVisuSkeleton::GestureZoom(bool p_begin, int32_t p_distance) {
    if (!p_begin) {
        // The zoom takes the step since the last call, not the total: fingers going from 100 to
        // 120 pass -20.
        f_viewer->GetRenderer().ZoomVue3D(static_cast<float>(f_gestureZoomDistance - p_distance), false, 0,
                                          0);
        Refresh();
        f_scene->UpdateCameraFromView();
    }
    f_gestureZoomDistance = p_distance;
}

void TFormVisuSkeleton::GestureRotate(bool p_begin, float p_angle) {
    if (p_begin) {
        f_gestureAngle = 0;
        return;
    }
    // p_angle is the total since the start, while RollView adds to the current view, so just the
    // difference goes on: totals of 0.1 and then 0.15 roll by 0.1 and then 0.05.
    RollView(false, {}, p_angle - f_gestureAngle);
    f_gestureAngle = p_angle;
}

bool TFormVisuSkeleton::GestureEvent(QGestureEvent& p_event) {
    const double ratio = f_viewer->devicePixelRatioF();
    bool handled = false;
    if (auto* pan = static_cast<QPanGesture*>(p_event.gesture(Qt::PanGesture))) {
        // The hot spot is where the fingers went down, on the screen; the offset is the way since.
        const QPointF local = f_viewer->mapFromGlobal(pan->hotSpot() + pan->offset());
        const TPoint at{static_cast<int32_t>(round_half_away(local.x() * ratio)),
                        static_cast<int32_t>(round_half_away(local.y() * ratio))};
        Guarded("a pan gesture", [&] { GesturePan(pan->state() == Qt::GestureStarted, at); });
        p_event.accept(pan);
        handled = true;
    }
    // Not an else: one event can carry a pan and a pinch together. gesture() returns null for a
    // kind the event lacks.
    if (auto* pinch = static_cast<QPinchGesture*>(p_event.gesture(Qt::PinchGesture))) {
        const bool begin = pinch->state() == Qt::GestureStarted;
        // At the start both parts run whatever the flags say, because zoom and rotation each need
        // their starting value.
        const QPinchGesture::ChangeFlags changed = pinch->changeFlags();
        // As from fingers 100 pixels apart at the start.
        if (begin || changed.testFlag(QPinchGesture::ScaleFactorChanged)) {
            const auto distance = static_cast<int32_t>(Round(100 * pinch->totalScaleFactor()));
            Guarded("a zoom gesture", [&] { GestureZoom(begin, distance); });
        }
        if (begin || changed.testFlag(QPinchGesture::RotationAngleChanged)) {
            const auto angle = static_cast<float>(pinch->totalRotationAngle() * std::numbers::pi / 180);
            Guarded("a rotation gesture", [&] { GestureRotate(begin, angle); });
        }
        p_event.accept(pinch);
        handled = true;
    }
    return handled;
}

void TFormVisuSkeleton::SetPanRotateBarVisible(bool p_on) {
    f_viewer->EnableGesture(p_on);
    f_panelPanRotate->setVisible(p_on);
    if (p_on)
        f_panelPanRotate->raise();
    UpdatePanRotateImages();
}

bool TFormVisuSkeleton::IsPanRotateBarVisible() const {
    // isHidden tells whether the bar itself was hidden; isVisible would also be false while the
    // window is not shown.
    return !f_panelPanRotate->isHidden();
}

void TFormVisuSkeleton::PanRotateBarClick(bool p_rotate) {
    f_gestureRotate = p_rotate;
    UpdatePanRotateImages();
}

void TFormVisuSkeleton::UpdatePanRotateImages() {
    // The two indexes change together so that exactly one picture is drawn active: 2 and 1 for
    // rotate, 3 and 0 for pan.
    f_imageRotate->setPixmap(pan_rotate_image(f_gestureRotate ? 2 : 3));
    f_imagePan->setPixmap(pan_rotate_image(f_gestureRotate ? 1 : 0));
}

} // namespace tv
