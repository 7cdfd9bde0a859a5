/*
 * Joins the OpenGL widget to its ViewerRenderer, which holds the scene and does the drawing.
 * Widget events go down to the renderer in device pixels, and its hooks come back up as the
 * widget's own callbacks or as repaint requests. Calls that come from outside a paint and touch
 * textures or frames hold a CurrentGuard for their duration. Mouse events reach the renderer first
 * and the user's handlers after it.
 */
#include "view/visionneuse3d.h"

#include "platform/number_text.h"

#include <QGuiApplication>

#include <cmath>

namespace tv {

TVisionneuse3D::TVisionneuse3D(QWidget* p_parent) : TOpenGLControl(p_parent) {
    // update() only schedules a repaint, so several invalidations before the next event loop pass
    // cost one paint.
    f_renderer.SetOnInvalidate([this] { update(); });
    // The three hooks look up the public callback when they fire, not now, so callers can assign
    // or replace it after construction.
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
    f_renderer.SetCurseur(&f_cursor);
    // The renderer asks for the context through this function and learns from the result whether
    // it can draw. Releasing always reports true; acquiring reports false, with nothing made
    // current, until set-up is done and the context is usable.
    f_renderer.SetMakeCurrent([this](bool p_current) {
        if (!p_current) {
            makeCurrent(false);
            return true;
        }
        // Before the first set-up, or on a context without the fixed-function pipeline, there is
        // nothing to draw a pick into.
        if (!Getinitialise() || !GetUsable())
            return false;
        makeCurrent(true);
        return true;
    });
    // The status bar and continuous selection follow the cursor without a button held.
    setMouseTracking(true);
    EnableGesture(true);
}

void TVisionneuse3D::EnableGesture(bool) {
    f_ownMouseHandling = true;
}

// The early return matters: a second hide would save the blank cursor as the one to restore, and
// the pointer would stay invisible.
void TVisionneuse3D::WidgetCursor::HideCursor() {
    if (f_hidden)
        return;
    f_saved = f_viewer.cursor();
    f_viewer.setCursor(Qt::BlankCursor);
    f_hidden = true;
}

void TVisionneuse3D::WidgetCursor::RestoreCursor() {
    if (!f_hidden)
        return;
    f_viewer.setCursor(f_saved);
    f_hidden = false;
}

// Takes device pixels, the inverse of DevicePoint, while Qt positions the cursor in logical ones.
// At a ratio of 1.5, x = 300 becomes 200 before it is mapped to the screen.
bool TVisionneuse3D::WidgetCursor::MoveCursor(int32_t p_x, int32_t p_y) {
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return false;
    const double ratio = f_viewer.devicePixelRatioF();
    const QPoint local(static_cast<int>(round_half_away(p_x / ratio)),
                       static_cast<int>(round_half_away(p_y / ratio)));
    QCursor::setPos(f_viewer.mapToGlobal(local));
    return true;
}

void TVisionneuse3D::OpenGLPaint() {
    // The light switch belongs to the control, so it is copied to the renderer before each paint;
    // a change shows at the next repaint.
    f_renderer.SetLightOn(GetLightOn());
    f_renderer.Paint(GetPixelWidth(), GetPixelHeight());
}

// While this body runs, virtual calls still reach this class's OpenGLFree. From the base
// destructor they no longer would.
TVisionneuse3D::~TVisionneuse3D() {
    // The free step needs the renderer, which goes before the base class.
    ShutDown();
}

TPoint TVisionneuse3D::LoadTextureFromBitmapAndReturnBitmap32(const std::string& p_filename,
                                                              TStream* p_stream, bool p_fond, bool p_crop,
                                                              bool p_FlipVertAxis, int32_t& p_idTexture,
                                                              t_vect2& p_offset, TPoint& p_BitmapSize,
                                                              RgbaPicture& p_Bitmap32Ok,
                                                              bool p_LoadOpenGLTexture) {
    // The guard is destroyed after the return value has been computed, so the whole renderer call
    // runs inside its scope. The other forwarding methods below rely on the same order.
    CurrentGuard current(*this);
    return f_renderer.LoadTextureFromBitmapAndReturnBitmap32(p_filename, p_stream, p_fond, p_crop,
                                                             p_FlipVertAxis, p_idTexture, p_offset,
                                                             p_BitmapSize, p_Bitmap32Ok, p_LoadOpenGLTexture);
}

TPoint TVisionneuse3D::LoadTextureFromBitmap(const std::string& p_filename, TStream* p_stream, bool p_fond,
                                             bool p_crop, bool p_FlipVertAxis, int32_t& p_idTexture,
                                             t_vect2& p_offset, TPoint& p_BitmapSize) {
    CurrentGuard current(*this);
    return f_renderer.LoadTextureFromBitmap(p_filename, p_stream, p_fond, p_crop, p_FlipVertAxis, p_idTexture,
                                            p_offset, p_BitmapSize);
}

TPoint TVisionneuse3D::LoadTextureFromBitmap(const std::string& p_filename, TStream* p_stream, bool p_fond,
                                             bool p_crop, bool p_FlipVertAxis, int32_t& p_idTexture) {
    CurrentGuard current(*this);
    return f_renderer.LoadTextureFromBitmap(p_filename, p_stream, p_fond, p_crop, p_FlipVertAxis,
                                            p_idTexture);
}

TPoint TVisionneuse3D::LoadTextureFromBitmap(const std::string& p_filename, TStream* p_stream, bool p_fond,
                                             bool p_crop, bool p_FlipVertAxis) {
    CurrentGuard current(*this);
    return f_renderer.LoadTextureFromBitmap(p_filename, p_stream, p_fond, p_crop, p_FlipVertAxis);
}

void TVisionneuse3D::LoadTextureDegrade() {
    CurrentGuard current(*this);
    f_renderer.LoadTextureDegrade();
}

void TVisionneuse3D::RemoveTextureFond() {
    CurrentGuard current(*this);
    f_renderer.RemoveTextureFond();
}

void TVisionneuse3D::RenderToBMP(RgbaPicture& BMP) {
    CurrentGuard current(*this);
    f_renderer.RenderToBMP(BMP);
}

void TVisionneuse3D::RenderPortionToBMP(RgbaPicture& BMP, int32_t p_x, int32_t p_y, int32_t p_width,
                                        int32_t p_height) {
    CurrentGuard current(*this);
    f_renderer.RenderPortionToBMP(BMP, p_x, p_y, p_width, p_height);
}

TPoint TVisionneuse3D::DevicePoint(const QMouseEvent& p_mouse) const {
    const double ratio = devicePixelRatioF();
    const QPointF p = p_mouse.position();
    return {static_cast<int32_t>(round_half_away(p.x() * ratio)),
            static_cast<int32_t>(round_half_away(p.y() * ratio))};
}

void TVisionneuse3D::Fire(const MouseEvent& p_event, const QMouseEvent& p_mouse) {
    if (!p_event)
        return;
    const TPoint p = DevicePoint(p_mouse);
    p_event(*this, p_mouse, p.x, p.y);
}

void TVisionneuse3D::mousePressEvent(QMouseEvent* p_event) {
    if (f_ownMouseHandling) {
        const Qt::KeyboardModifiers keys = p_event->modifiers();
        const TPoint p = DevicePoint(*p_event);
        // Buttons other than the right one all arrive as false here, so the renderer cannot tell
        // left from middle. A handler can, from the Qt event that Fire passes on.
        f_renderer.MouseDown(p_event->button() == Qt::RightButton, keys.testFlag(Qt::ControlModifier),
                             keys.testFlag(Qt::ShiftModifier), keys.testFlag(Qt::AltModifier), p.x, p.y);
    }
    Fire(onMouseDown, *p_event);
}

void TVisionneuse3D::mouseMoveEvent(QMouseEvent* p_event) {
    if (f_ownMouseHandling) {
        const TPoint p = DevicePoint(*p_event);
        // A false result from the renderer keeps the move from onMouseMove, unlike presses and
        // releases, which are passed on regardless.
        if (!f_renderer.MouseMove(p.x, p.y))
            return;
    }
    Fire(onMouseMove, *p_event);
}

void TVisionneuse3D::mouseReleaseEvent(QMouseEvent* p_event) {
    if (f_ownMouseHandling) {
        const TPoint p = DevicePoint(*p_event);
        f_renderer.MouseUp(p_event->modifiers().testFlag(Qt::ControlModifier), p.x, p.y);
    }
    Fire(onMouseUp, *p_event);
}

void TVisionneuse3D::mouseDoubleClickEvent(QMouseEvent* p_event) {
    if (onDblClick)
        onDblClick(*this);
    // Qt's default double-click handling calls mousePressEvent, so the second press still reaches
    // the renderer and onMouseDown, after onDblClick.
    QOpenGLWidget::mouseDoubleClickEvent(p_event);
}

} // namespace tv
