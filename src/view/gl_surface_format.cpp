/*
 * Starts from Qt's current default, so attributes not set here keep their values; contexts created
 * after the last call receive the result.
 */
#include "view/gl_surface_format.h"

#include <QSurfaceFormat>

namespace tv {

void set_default_gl_surface_format() {
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(8);
    QSurfaceFormat::setDefaultFormat(format);
}

} // namespace tv
