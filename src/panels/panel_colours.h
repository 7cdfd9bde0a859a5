// The display colours of a panel: those of the material group its record names in the sail's
// list, else the colours of a panel whose group is unknown.
#pragma once

#include "foundation/types.h"

#include <cstdint>

namespace tv {

class t_element3D;
class t_listeGroupTissu;
class t_listeInfoPanneau;

struct PanelColours {
    t_coulRGB couleur;
    uint8_t alpha;
    uint8_t speculaire;
};

// The colours of the group named by record p_indice of p_infos (an empty name past its end) in
// p_groupes; the unknown-group colours without a list or when the group is not in it.
PanelColours panel_colours(const t_listeGroupTissu* p_groupes, const t_listeInfoPanneau* p_infos,
                           int32_t p_indice);
// The colours as the element's colour and as its material: ambient and diffuse the colour with
// the alpha, specular the specular level in every component, no emission.
void apply_panel_colours(t_element3D& p_element, const PanelColours& p_colours);

} // namespace tv
