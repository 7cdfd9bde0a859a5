/*
 * Turns a panel's record number into the colour and material of a 3D element. group_colours reads
 * a group name from the record and looks it up in the group list, and panel_colours puts a fixed
 * set in place of a missing result. apply_panel_colours then scales the byte levels to floats and
 * hands them to paint_element, which sets the element's colour and material. Nothing is kept
 * between calls.
 */
#include "panels/panel_colours.h"

#include "foundation/colours.h"
#include "scene/element3d.h"
#include "surface/groupe_tissu.h"
#include "zones/info_panneau.h"

#include <string>

namespace tv {

namespace {

constexpr PanelColours kCouleursGroupeInconnu{{89, 89, 127}, 204, 242};
constexpr float kAlphaSpeculaire = 0.99f;

// Maps 0..255 onto 0..1: the fallback alpha of 204 becomes 0.8.
float unite(uint8_t p_valeur) {
    return static_cast<float>(p_valeur) / 255.0f;
}

} // namespace

std::optional<PanelColours> group_colours(const t_listeGroupTissu* p_groupes,
                                          const t_listeInfoPanneau* p_infos, int32_t p_indice) {
    if (p_groupes == nullptr)
        return std::nullopt;
    // The lookup runs even when no record supplies a name, so a missing record list does not by
    // itself give nullopt.
    std::string nom;
    if (p_infos != nullptr && p_indice >= 0 && p_indice < p_infos->GetCount())
        if (const t_infoPanneau* info = p_infos->get_InfoPanneau(p_indice))
            nom = info->f_GroupeTissu;
    const int32_t index = p_groupes->indexGroupe(nom);
    if (index < 0)
        return std::nullopt;
    const t_groupTissu groupe = p_groupes->get_GroupTissu(index);
    return PanelColours{color_to_coulRGB(groupe.couleur), groupe.couleurAlpha, groupe.couleurSpec};
}

PanelColours panel_colours(const t_listeGroupTissu* p_groupes, const t_listeInfoPanneau* p_infos,
                           int32_t p_indice) {
    return group_colours(p_groupes, p_infos, p_indice).value_or(kCouleursGroupeInconnu);
}

void paint_element(t_element3D& p_element, t_coulRGB p_couleur, t_coul4 p_ambianteDiffuse,
                   float p_speculaire) {
    p_element.Setcouleur(p_couleur);
    p_element.SetMatiere(p_ambianteDiffuse, p_ambianteDiffuse,
                         {p_speculaire, p_speculaire, p_speculaire, kAlphaSpeculaire},
                         {0.0f, 0.0f, 0.0f, 0.0f});
}

void apply_panel_colours(t_element3D& p_element, const PanelColours& p_colours) {
    const t_coulRGB c = p_colours.couleur;
    paint_element(p_element, c, {unite(c.R), unite(c.G), unite(c.B), unite(p_colours.alpha)},
                  unite(p_colours.speculaire));
}

} // namespace tv
