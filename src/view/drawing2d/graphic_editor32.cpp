/*
 * Ties the chart model to Qt: a resize rebuilds the framing and the bitmap, painting copies the
 * bitmap, and mouse and wheel events go to the host's hooks. The model asks for repaints through
 * RequestRepaint; paintEvent draws nothing of the chart itself.
 */
#include "view/drawing2d/graphic_editor32.h"

#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QWheelEvent>

namespace tv {

TGraphicEditor32::TGraphicEditor32(QWidget* AOwner) : QWidget(AOwner) {
    // The bitmap covers the whole widget; hosts follow the mouse without a button held too.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

TGraphicEditor32::~TGraphicEditor32() = default;

void TGraphicEditor32::EditorResize() {
    ResizeBitmap(width(), height());
    // Comes before Redessiner, which would otherwise draw with the scales of the old size.
    InvalidateCadrage();
    Redessiner();
    if (FOnResize)
        FOnResize(*this);
}

void TGraphicEditor32::RequestRepaint(bool p_now) {
    // repaint paints before it returns; update lets Qt merge several requests into one paint
    // event.
    if (p_now)
        repaint();
    else
        update();
}

void TGraphicEditor32::paintEvent(QPaintEvent* /*p_event*/) {
    QPainter painter(this);
    if (GetBitmap().isNull())
        painter.fillRect(rect(), QColor::fromRgba(GetCouleurFond()));
    else
        painter.drawImage(0, 0, GetBitmap());
}

void TGraphicEditor32::resizeEvent(QResizeEvent* p_event) {
    QWidget::resizeEvent(p_event);
    EditorResize();
}

void TGraphicEditor32::SendMouse(const TMouseEvent& p_hook, Qt::MouseButtons p_buttons,
                                 QMouseEvent* p_event) {
    if (!p_hook) {
        // An ignored event goes on to the parent widget.
        p_event->ignore();
        return;
    }
    const QPoint at = p_event->position().toPoint();
    p_hook(*this, p_buttons, p_event->modifiers(), at.x(), at.y());
}

void TGraphicEditor32::mousePressEvent(QMouseEvent* p_event) {
    SendMouse(FOnMouseDown, p_event->button(), p_event);
}

void TGraphicEditor32::mouseMoveEvent(QMouseEvent* p_event) {
    // A move has no single button, so this passes the held ones, unlike press and release.
    SendMouse(FOnMouseMove, p_event->buttons(), p_event);
}

void TGraphicEditor32::mouseReleaseEvent(QMouseEvent* p_event) {
    SendMouse(FOnMouseUp, p_event->button(), p_event);
}

void TGraphicEditor32::wheelEvent(QWheelEvent* p_event) {
    const bool handled =
        FOnMouseWheel &&
        FOnMouseWheel(*this, p_event->modifiers(), p_event->angleDelta().y(), p_event->position().toPoint());
    if (handled)
        p_event->accept();
    else
        p_event->ignore();
}

} // namespace tv
