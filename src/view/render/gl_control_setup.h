// What the OpenGL control applies to a fresh context and at the start of every frame. The control
// and the viewer's renderer both use it; it knows nothing of scenes.
#pragma once

#include <cstdint>

namespace tv {

// Which primitives are antialiased.
struct TSmoothDefinition {
    bool smLine = false;
    bool smPolygon = false;
};

// The settings of the OpenGL control that its set-up applies to a fresh context.
struct GlControlSettings {
    TSmoothDefinition smooth;
    bool smoothOn = false;
    bool lightOn = false;
};

// The set-up of a fresh context: depth function, blending, antialiasing, colour material,
// lighting, viewport, black clear colour, identity projection and model-view matrices (the
// model-view one left selected).
void gl_control_setup(const GlControlSettings& p_settings, int32_t p_width, int32_t p_height);
// The start of every frame: clears colour, depth and stencil.
void gl_control_clear();

} // namespace tv
