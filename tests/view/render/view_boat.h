// A boat for the 3D view window's tests: a support, two chord positionings and two sails fitted
// on them, the main sail ("Main") on the first and the genoa ("Genoa") on the second.
#pragma once

#include "boat/bateau.h"
#include "boat/sail/voile_sk.h"
#include "view/render/visu_skeleton_scene.h"

#include <memory>

namespace tv::test {

struct ViewBoat {
    std::unique_ptr<t_bateau> boat;
    t_VoileSk* main = nullptr;
    t_VoileSk* genoa = nullptr;
};

ViewBoat view_boat();

// The boat's picture of the window tests: the view settings applied, the boat bound, the main sail current
// (its skeleton and seams shown), the scene built and the camera framed on the rig. The window and an
// offscreen context draw it alike.
void show_boat_picture(VisuSkeletonScene& p_scene, ViewBoat& p_boat);

} // namespace tv::test
