// Marker cubes for tests of the displays that place them: while an object of this class lives,
// CreateCubeMarker makes a plain cube of wire edges (its eight corners on one mesh line) with the
// genre, name and colour asked for, and the edge of every cube asked for is recorded.
#pragma once

#include "scene/cube_marker.h"
#include "scene/filaire_3d.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tv::test {

class WireCubeMarkers {
public:
    WireCubeMarkers() {
        f_previous = SetCubeMarkerFactory([this](t_vect3 c, const std::string& genre, bool, float arete,
                                                 t_coulRGB couleur, const std::string& nom) {
            f_aretes.push_back(arete);
            auto cube = std::make_unique<t_3dFilaire>();
            cube->Setgenre(genre);
            cube->Setidentificateur(nom.empty() ? genre : nom);
            cube->Setcouleur(couleur);
            const float h = arete / 2;
            std::vector<int32_t> nodes;
            for (int k = 0; k < 8; ++k)
                nodes.push_back(cube->Allouer_Noeud(
                    {c[0] + (k & 1 ? h : -h), c[1] + (k & 2 ? h : -h), c[2] + (k & 4 ? h : -h)}));
            cube->Allouer_maille(nodes);
            return cube;
        });
    }
    ~WireCubeMarkers() { SetCubeMarkerFactory(f_previous); }
    WireCubeMarkers(const WireCubeMarkers&) = delete;
    WireCubeMarkers& operator=(const WireCubeMarkers&) = delete;

    std::vector<float> f_aretes;

private:
    CubeMarkerFactory f_previous;
};

} // namespace tv::test
