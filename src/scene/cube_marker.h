// Small cubes that mark points in the displays (maximum-depth points, measurement points). The
// cube element belongs to the scene objects above the scene; it is reached through a factory
// that the start-up installs by an explicit call (the shell does, and so do tests), as the
// element kinds are registered. Until one is installed no marker is made.
#pragma once

#include "foundation/types.h"

#include <functional>
#include <memory>
#include <string>

namespace tv {

class t_element3D;

// A cube of edge p_arete centred on p_centre with the genre p_genre, named p_nom (the genre when
// the name is empty), of colour p_couleur; with p_dessinerCentre it also marks the centre.
using CubeMarkerFactory = std::function<std::unique_ptr<t_element3D>(
    t_vect3 p_centre, const std::string& p_genre, bool p_dessinerCentre, float p_arete, t_coulRGB p_couleur,
    const std::string& p_nom)>;

// Installs the factory (an empty one removes it); returns the one it replaces.
CubeMarkerFactory SetCubeMarkerFactory(CubeMarkerFactory p_factory);

// A new marker for the caller; nil while no factory is installed.
std::unique_ptr<t_element3D> CreateCubeMarker(t_vect3 p_centre, const std::string& p_genre,
                                              bool p_dessinerCentre, float p_arete, t_coulRGB p_couleur,
                                              const std::string& p_nom);

} // namespace tv
