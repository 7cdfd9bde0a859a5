// The 3D viewer component: an OpenGL control that shows a scene of 3D elements. Its state and
// drawing live in a ViewerRenderer, which this widget feeds with the control's events.
#pragma once

#include "view/opengl_control.h"
#include "view/viewer_renderer.h"

#include <QMouseEvent>

#include <cstdint>
#include <functional>

namespace tv {

class TVisionneuse3D : public TOpenGLControl {
public:
    // Mouse position in device pixels from the top-left corner, the buttons and modifiers of Qt.
    using MouseEvent = std::function<void(TVisionneuse3D&, const QMouseEvent&, int32_t p_x, int32_t p_y)>;

    explicit TVisionneuse3D(QWidget* p_parent = nullptr);
    ~TVisionneuse3D() override;

    ViewerRenderer& GetRenderer() { return f_renderer; }
    t_elt3d_complexe& GetScene() { return f_renderer.GetScene(); }
    void vider_scene() { f_renderer.vider_scene(); }
    t_viewPoint GetViewPoint() const { return f_renderer.GetViewPoint(); }
    void SetViewPoint(const t_viewPoint& p_viewPoint) { f_renderer.SetViewPoint(p_viewPoint); }

    // The control's onOpenGLInit, onOpenGLPaint and onOpenGLFree fire from within the renderer's
    // handling of those steps.
    MouseEvent onMouseDown;
    MouseEvent onMouseMove;
    MouseEvent onMouseUp;
    std::function<void(TVisionneuse3D&)> onDblClick;

protected:
    void ContextCurrentChanged(bool p_current) override { f_renderer.SetContextCurrent(p_current); }
    void OpenGLInit() override { f_renderer.InitGL(); }
    void OpenGLPaint() override;
    void OpenGLFree() override { f_renderer.FreeGL(); }
    void mousePressEvent(QMouseEvent* p_event) override;
    void mouseMoveEvent(QMouseEvent* p_event) override;
    void mouseReleaseEvent(QMouseEvent* p_event) override;
    void mouseDoubleClickEvent(QMouseEvent* p_event) override;

private:
    void Fire(const MouseEvent& p_event, const QMouseEvent& p_mouse);

    ViewerRenderer f_renderer;
};

} // namespace tv
