// The display colours of a panel: those of the material group its record names in the sail's
// list, else the colours of a panel whose group is unknown.
#pragma once

#include "foundation/types.h"

#include <cstdint>
#include <optional>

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
// p_groupes; none without a list or when the group is not in it.
std::optional<PanelColours> group_colours(const t_listeGroupTissu* p_groupes,
                                          const t_listeInfoPanneau* p_infos, int32_t p_indice);
// The group's colours, else those of a panel whose group is unknown.
PanelColours panel_colours(const t_listeGroupTissu* p_groupes, const t_listeInfoPanneau* p_infos,
                           int32_t p_indice);
// p_couleur as the element's colour, and its material: ambient and diffuse p_ambianteDiffuse,
// specular p_speculaire in every component, no emission.
void paint_element(t_element3D& p_element, t_coulRGB p_couleur, t_coul4 p_ambianteDiffuse,
                   float p_speculaire);
// The colours as the element's colour and material: ambient and diffuse the colour with the
// alpha, specular the specular level.
void apply_panel_colours(t_element3D& p_element, const PanelColours& p_colours);

} // namespace tv
