#include "view/visionneuse3d.h"

#include "platform/number_text.h"

#include <cmath>

namespace tv {

TVisionneuse3D::TVisionneuse3D(QWidget* p_parent) : TOpenGLControl(p_parent) {
    f_renderer.SetOnInvalidate([this] { update(); });
    f_renderer.onOpenGLInit = [this] {
        if (onOpenGLInit)
            onOpenGLInit(*this);
    };
    f_renderer.onOpenGLFree = [this] {
        if (onOpenGLFree)
            onOpenGLFree(*this);
    };
    f_renderer.onOpenGLPaint = [this] {
        if (onOpenGLPaint)
            onOpenGLPaint(*this);
    };
}

void TVisionneuse3D::OpenGLPaint() {
    f_renderer.SetLightOn(GetLightOn());
    f_renderer.Paint(GetPixelWidth(), GetPixelHeight());
}

TVisionneuse3D::~TVisionneuse3D() {
    // The free step needs the renderer, which goes before the base class.
    ShutDown();
}

void TVisionneuse3D::Fire(const MouseEvent& p_event, const QMouseEvent& p_mouse) {
    if (!p_event)
        return;
    const double ratio = devicePixelRatioF();
    const QPointF p = p_mouse.position();
    p_event(*this, p_mouse, static_cast<int32_t>(round_half_away(p.x() * ratio)),
            static_cast<int32_t>(round_half_away(p.y() * ratio)));
}

void TVisionneuse3D::mousePressEvent(QMouseEvent* p_event) {
    Fire(onMouseDown, *p_event);
}

void TVisionneuse3D::mouseMoveEvent(QMouseEvent* p_event) {
    Fire(onMouseMove, *p_event);
}

void TVisionneuse3D::mouseReleaseEvent(QMouseEvent* p_event) {
    Fire(onMouseUp, *p_event);
}

void TVisionneuse3D::mouseDoubleClickEvent(QMouseEvent* p_event) {
    if (onDblClick)
        onDblClick(*this);
    QOpenGLWidget::mouseDoubleClickEvent(p_event);
}

} // namespace tv
