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

TPoint TVisionneuse3D::LoadTextureFromBitmapAndReturnBitmap32(const std::string& p_filename,
                                                              TStream* p_stream, bool p_fond, bool p_crop,
                                                              bool p_FlipVertAxis, int32_t& p_idTexture,
                                                              t_vect2& p_offset, TPoint& p_BitmapSize,
                                                              RgbaPicture& p_Bitmap32Ok,
                                                              bool p_LoadOpenGLTexture) {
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
