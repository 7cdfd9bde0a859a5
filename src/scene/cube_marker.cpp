/*
 * Keeps one process-wide factory slot that callers install, replace or empty, and makes cube
 * markers through it on request.
 */
#include "scene/cube_marker.h"

#include "scene/element3d.h"

#include <utility>

namespace tv {

namespace {

CubeMarkerFactory& factory() {
    static CubeMarkerFactory instance;
    return instance;
}

} // namespace

CubeMarkerFactory SetCubeMarkerFactory(CubeMarkerFactory p_factory) {
    return std::exchange(factory(), std::move(p_factory));
}

std::unique_ptr<t_element3D> CreateCubeMarker(t_vect3 p_centre, const std::string& p_genre,
                                              bool p_dessinerCentre, float p_arete, t_coulRGB p_couleur,
                                              const std::string& p_nom) {
    // Calling an empty std::function throws std::bad_function_call, so an empty slot gives a null
    // marker instead.
    if (!factory())
        return nullptr;
    return factory()(p_centre, p_genre, p_dessinerCentre, p_arete, p_couleur, p_nom);
}

} // namespace tv
