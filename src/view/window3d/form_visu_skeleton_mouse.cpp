// The 3D view window's mouse over the viewer: the press, the moves with the status bar, the scene
// camera and the magnifier, and the release with its ray and its picked elements.
#include "platform/number_text.h"
#include "platform/rgba_picture.h"
#include "settings/tarvano_software.h"
#include "view/window3d/form_visu_skeleton.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cmath>

namespace tv {

// Mouse positions in device pixels drive the status bar, the scene camera, the magnifier and
// picking. ViewMouseDown arms f_mouseDownInView, a move to another position without Alt disarms
// it, and ViewMouseUp picks just while it is armed, so a drag does not count as a click. Moves and
// releases store their rays before the window's own handlers run. While the magnifier is visible,
// each move places it in the corner away from the cursor, as a square a third of the view's
// shorter side.
QRect magnifier_panel_rect(int32_t p_width, int32_t p_height, int32_t p_x, int32_t p_y) {
    const auto side = static_cast<int32_t>(round_half_away(std::min(p_width, p_height) / 3.0));
    const int32_t left = 2 * p_x > p_width ? 0 : p_width - side;
    const int32_t top = 2 * p_y > p_height ? 0 : p_height - side;
    return {left, top, side, side};
}

void TFormVisuSkeleton::ViewMouseDown(Qt::MouseButton, Qt::KeyboardModifiers p_shift, int32_t p_x,
                                      int32_t p_y) {
    f_mouseDownInView = true;
    f_lastMouseX = p_x;
    f_lastMouseY = p_y;
    f_mouseDownShift = p_shift;
    f_mouseDownPos = {p_x, p_y};
}

void TFormVisuSkeleton::ViewMouseMove(Qt::KeyboardModifiers p_shift, int32_t p_x, int32_t p_y) {
    // A move event at an unchanged position does not cancel the click.
    if (p_x != f_lastMouseX || p_y != f_lastMouseY) {
        UpdateStatusBar(p_x, p_y);
        if (!p_shift.testFlag(Qt::AltModifier))
            f_mouseDownInView = false;
    }
    f_scene->UpdateCameraFromView();
    f_lastMouseX = p_x;
    f_lastMouseY = p_y;
    f_viewer->GetRenderer().GetRayonSouris({p_x, p_y}, f_moveRay.origine, f_moveRay.direction);

    if (f_panelZoom->isVisible()) {
        // The panel in logical pixels; the picture in the frame's device pixels.
        const double ratio = f_viewer->devicePixelRatioF();
        // In a view of 800 by 600 at ratio 1, the cursor at (700, 100) gives the square (0, 400,
        // 200, 200), at the bottom left.
        const QRect place = magnifier_panel_rect(f_viewer->width(), f_viewer->height(),
                                                 static_cast<int32_t>(round_half_away(p_x / ratio)),
                                                 static_cast<int32_t>(round_half_away(p_y / ratio)));
        // The square counts from the viewer's corner, the panel's geometry from its parent, so the
        // viewer's offset is added.
        f_panelZoom->setGeometry(place.translated(f_viewer->pos()));
        const int32_t w = f_viewer->GetPixelWidth();
        const int32_t h = f_viewer->GetPixelHeight();
        const int32_t p = std::min({h, w, 50});
        RgbaPicture portion;
        // The portion is centred on the cursor with y counted from the bottom: for h = 600, p_y =
        // 100 and p = 50 it starts at 475.
        f_viewer->RenderPortionToBMP(portion, static_cast<int32_t>(round_half_away(p_x - p / 2.0)),
                                     static_cast<int32_t>(round_half_away(h - p_y - p / 2.0)), p, p);
        if (!portion.Empty()) {
            // The view shows its frame opaque, whatever alpha the drawing left in it.
            const QImage read(portion.pixels.data(), portion.width, portion.height, portion.width * 4,
                              QImage::Format_RGBX8888);
            // The image borrows portion's pixels, so portion must live until the pixmap is made.
            // Both are square, so scaling does not distort: 50 pixels shown on 200 are enlarged
            // four times.
            QPixmap picture = QPixmap::fromImage(read.scaled(place.size()));
            QPainter painter(&picture);
            painter.setPen(Qt::black);
            painter.drawLine(0, place.height() / 2, place.width(), place.height() / 2);
            painter.drawLine(place.width() / 2, 0, place.width() / 2, place.height());
            // Painting must end before the label takes the pixmap.
            painter.end();
            f_imageZoom->setPixmap(picture);
        }
    }

    if (f_OnViewMouseMove)
        f_OnViewMouseMove(*this, p_shift, p_x, p_y);
}

void TFormVisuSkeleton::ViewMouseUp(Qt::MouseButton p_button, Qt::KeyboardModifiers p_shift, int32_t p_x,
                                    int32_t p_y) {
    // Emptied before anything else, so that elements of an earlier click do not remain when this
    // release picks nothing.
    f_pickedElements.vider();
    ViewerRenderer& renderer = f_viewer->GetRenderer();
    renderer.GetRayonSouris({p_x, p_y}, f_clickRay.origine, f_clickRay.direction);
    UpdateStatusBar(p_x, p_y);
    if (f_mouseDownInView && !renderer.GetElemsSelect().empty())
        PickStep(p_button, p_shift, p_x, p_y);
    tarvano_software().NotifyViewMouseUp(this);
    // Disarmed after the pick, so a later release without its own press picks nothing.
    f_mouseDownInView = false;
    f_lastMouseX = p_x;
    f_lastMouseY = p_y;
    if (f_OnViewMouseUp)
        f_OnViewMouseUp(*this, p_button, p_shift, p_x, p_y);
    // Ctrl-click: the target comes to the depth of what was clicked.
    if (p_shift.testFlag(Qt::ControlModifier)) {
        renderer.UpdatePositionViseeApresClickSouris();
        f_scene->UpdateCameraFromView();
    }
    FinishViewMouseUp();
}

} // namespace tv
