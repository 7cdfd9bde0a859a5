// The 3D viewer component: an OpenGL control that shows a scene of 3D elements. Its state and
// drawing live in a ViewerRenderer, which this widget feeds with the control's events.
#pragma once

#include "view/opengl_control.h"
#include "view/render/viewer_renderer.h"

#include <QCursor>
#include <QMouseEvent>

#include <cstdint>
#include <functional>
#include <string>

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

    // Textures and frame capture of the renderer, each with the context made current.
    TPoint LoadTextureFromBitmapAndReturnBitmap32(const std::string& p_filename, TStream* p_stream,
                                                  bool p_fond, bool p_crop, bool p_FlipVertAxis,
                                                  int32_t& p_idTexture, t_vect2& p_offset,
                                                  TPoint& p_BitmapSize, RgbaPicture& p_Bitmap32Ok,
                                                  bool p_LoadOpenGLTexture);
    TPoint LoadTextureFromBitmap(const std::string& p_filename, TStream* p_stream, bool p_fond, bool p_crop,
                                 bool p_FlipVertAxis, int32_t& p_idTexture, t_vect2& p_offset,
                                 TPoint& p_BitmapSize);
    TPoint LoadTextureFromBitmap(const std::string& p_filename, TStream* p_stream, bool p_fond, bool p_crop,
                                 bool p_FlipVertAxis, int32_t& p_idTexture);
    TPoint LoadTextureFromBitmap(const std::string& p_filename, TStream* p_stream, bool p_fond, bool p_crop,
                                 bool p_FlipVertAxis);
    void LoadTextureDegrade();
    void RemoveTextureFond();
    void RenderToBMP(RgbaPicture& BMP);
    void RenderPortionToBMP(RgbaPicture& BMP, int32_t p_x, int32_t p_y, int32_t p_width, int32_t p_height);

    // The control's onOpenGLInit, onOpenGLPaint and onOpenGLFree fire from within the renderer's
    // handling of those steps.
    // Attaches the viewer's own mouse handling (the drags) to the control's mouse events; the
    // argument changes nothing: the handling stays attached either way.
    void EnableGesture(bool p_enable);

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
    // Hides and moves the widget's cursor for the rotations.
    class WidgetCursor : public t_curseurVisionneuse {
    public:
        explicit WidgetCursor(TVisionneuse3D& p_viewer) : f_viewer(p_viewer) {}
        void HideCursor() override;
        void RestoreCursor() override;
        // False on a Wayland session, where a program cannot move the cursor.
        bool MoveCursor(int32_t p_x, int32_t p_y) override;

    private:
        TVisionneuse3D& f_viewer;
        bool f_hidden = false;
        QCursor f_saved;
    };

    void Fire(const MouseEvent& p_event, const QMouseEvent& p_mouse);
    // The event's position in device pixels.
    TPoint DevicePoint(const QMouseEvent& p_mouse) const;

    ViewerRenderer f_renderer;
    WidgetCursor f_cursor{*this};
    bool f_ownMouseHandling = false;
};

} // namespace tv
