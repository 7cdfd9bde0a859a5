// Scenes read from description text with the rig and scene-object kinds, and their pictures.
#pragma once

#include "platform/offscreen_context.h"
#include "scene/elt3d_complexe.h"

#include <cstdint>

namespace tv::test {

// Reads the description into the scene and builds it.
void read_scene(const char* p_texte, t_elt3d_complexe& p_scene);

// What a picture shows: the orthographic box seen after turning the scene about x, then about y
// (degrees).
struct PictureView {
    int32_t width = 0;
    int32_t height = 0;
    double left = 0, right = 0, bottom = 0, top = 0;
    float tiltX = 0;
    float turnY = 0;
};

// The scene drawn opaque and lit as the 3D view lights it.
RgbaPicture draw_scene(t_elt3d_complexe& p_scene, const PictureView& p_vue);

} // namespace tv::test
