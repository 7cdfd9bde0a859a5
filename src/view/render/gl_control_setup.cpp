/*
 * Brings the current context to the control's starting state and clears the buffers for a frame.
 * gl_control_setup only sets state, so gl_control_clear has to run before anything is drawn.
 */
#include "view/render/gl_control_setup.h"

#include "scene/gl_api.h"
#include "scene/gl_utilities.h"

#include <algorithm>

namespace tv {

void gl_control_setup(const GlControlSettings& p_settings, int32_t p_width, int32_t p_height) {
    GlApi& gl = gl_api();
    // Unlike OpenGL's default GL_LESS, this lets a surface drawn again at exactly the same depth
    // pass the test.
    gl.DepthFunc(GL_LEQUAL);
    gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl_set_antialiasing(p_settings.smoothOn, p_settings.smooth.smLine, p_settings.smooth.smPolygon);
    gl.Enable(GL_COLOR_MATERIAL);
    if (p_settings.lightOn)
        gl.Enable(GL_LIGHTING);
    else
        gl.Disable(GL_LIGHTING);
    gl.Viewport(0, 0, std::max(p_width, 1), std::max(p_height, 1));
    gl.ClearColor(0, 0, 0, 1);
    gl.MatrixMode(GL_PROJECTION);
    gl.LoadIdentity();
    gl.MatrixMode(GL_MODELVIEW);
    gl.LoadIdentity();
}

void gl_control_clear() {
    // Colour, depth and stencil: 0x4500.
    gl_api().Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

} // namespace tv
