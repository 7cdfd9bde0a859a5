// The scene the view tests draw, in the widget and in an offscreen context alike.
#pragma once

#include "view/render/viewer_renderer.h"

#include "scene/filaire_3d.h"

#include <memory>

namespace tv::test {

// A closed box between two corners, one colour, facets turned outwards.
std::unique_ptr<t_3dFilaire> box_mesh(t_vect3 p_min, t_vect3 p_max, t_coulRGB p_colour);

// A lit cube, a white polyline and two points, seen from a fixed camera.
void fill_reference_scene(ViewerRenderer& p_viewer);

} // namespace tv::test
