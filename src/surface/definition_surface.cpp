#include "surface/definition_surface.h"

#include "curves/courbe.h"

namespace tv {

// The flags are kept beside the curves, one per curve, so their indices are always valid.
// NOLINTNEXTLINE(bugprone-exception-escape)
t_definition_surface_coons::~t_definition_surface_coons() {
    for (size_t i = 0; i < f_horiz_courbe_patch_list.size(); ++i)
        if (f_horiz_courbe_patch_list_destroy.GET_valeur(static_cast<int32_t>(i)))
            delete f_horiz_courbe_patch_list[i];
    for (size_t i = 0; i < f_vert_courbe_patch_list.size(); ++i)
        if (f_vert_courbe_patch_list_destroy.GET_valeur(static_cast<int32_t>(i)))
            delete f_vert_courbe_patch_list[i];
}

void t_definition_surface_coons::Ajouter_element_horiz(t_courbe* p_courbe, bool p_freeOnDestroy) {
    f_horiz_courbe_patch_list.push_back(p_courbe);
    f_horiz_courbe_patch_list_destroy.ajouter(p_freeOnDestroy);
}

void t_definition_surface_coons::Ajouter_element_vert(t_courbe* p_courbe, bool p_freeOnDestroy) {
    f_vert_courbe_patch_list.push_back(p_courbe);
    f_vert_courbe_patch_list_destroy.ajouter(p_freeOnDestroy);
}

t_courbe* t_definition_surface_coons::get_valeurHoriz(int32_t i) const {
    return f_horiz_courbe_patch_list.at(static_cast<size_t>(i));
}

t_courbe* t_definition_surface_coons::get_valeurVert(int32_t i) const {
    return f_vert_courbe_patch_list.at(static_cast<size_t>(i));
}

} // namespace tv
