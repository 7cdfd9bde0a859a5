/*
 * Stores the two curve families of a Coons surface in the order of adding, taking over each
 * curve's ownership or loan; lookups lend a bare pointer and throw std::out_of_range for an index
 * outside the list.
 */
#include "surface/definition_surface.h"

#include <utility>

namespace tv {

void t_definition_surface_coons::Ajouter_element_horiz(OwnedOrBorrowed<t_courbe> p_courbe) {
    f_horiz_courbe_patch_list.push_back(std::move(p_courbe));
}

void t_definition_surface_coons::Ajouter_element_vert(OwnedOrBorrowed<t_courbe> p_courbe) {
    f_vert_courbe_patch_list.push_back(std::move(p_courbe));
}

t_courbe* t_definition_surface_coons::get_valeurHoriz(int32_t i) const {
    return f_horiz_courbe_patch_list.at(static_cast<size_t>(i)).Get();
}

t_courbe* t_definition_surface_coons::get_valeurVert(int32_t i) const {
    return f_vert_courbe_patch_list.at(static_cast<size_t>(i)).Get();
}

} // namespace tv
