/*
 * Gives the owning lists their deep copies and their replacement rules. Entries are held by unique
 * pointers, so a copied list clones each entry and shares none with its source. The lists of lists
 * and of links do this through one helper, while a seam-to-seam-plus link clones its own flat
 * strip. Contour points are built on the heap and handed to the base list, which then owns them.
 */
#include "seams/development_records.h"

#include <utility>
#include <vector>

namespace tv {

namespace {

// Appends a copy of every entry of p_source, in order.
template <class T>
void append_copies(const std::vector<std::unique_ptr<T>>& p_source,
                   std::vector<std::unique_ptr<T>>& pv_dest) {
    // Appends without clearing first; the callers here pass a list just built empty, so the source
    // size is the full capacity needed.
    pv_dest.reserve(p_source.size());
    // Each entry is dereferenced, so a source list must hold no null pointer.
    for (const std::unique_ptr<T>& item : p_source)
        pv_dest.push_back(std::make_unique<T>(*item));
}

} // namespace

t_info_seamToSeamPlus::t_info_seamToSeamPlus() : PolyAPlat(std::make_unique<t_polygone_2d>()) {}

t_info_seamToSeamPlus::t_info_seamToSeamPlus(const t_info_seamToSeamPlus& p_source)
    : IndiceMaille0Ext(p_source.IndiceMaille0Ext), IndiceMaille1Ext(p_source.IndiceMaille1Ext),
      TypeNoeudMaille0Ext(p_source.TypeNoeudMaille0Ext), TypeNoeudMaille1Ext(p_source.TypeNoeudMaille1Ext),
      IndiceMaille0Ref(p_source.IndiceMaille0Ref), IndiceMaille1Ref(p_source.IndiceMaille1Ref),
      TypeNoeudMaille0Ref(p_source.TypeNoeudMaille0Ref), TypeNoeudMaille1Ref(p_source.TypeNoeudMaille1Ref),
      PolyAPlat(std::make_unique<t_polygone_2d>()) {
    // The strip is filled in place, which is why the initialiser creates an empty one first; the
    // source must have a strip too.
    PolyAPlat->transfererFrom(*p_source.PolyAPlat);
}

t_info_seamToSeamPlus::~t_info_seamToSeamPlus() = default;

void t_ContourDeveloppe::Ajoute(int32_t p_indice, int32_t p_type, t_vect3 p_coord3d, t_vect2 p_coordProjete,
                                t_vect2 p_coordAplat) {
    Add(std::make_unique<t_PtContour>(
        t_PtContour{p_indice, p_type, p_coord3d, p_coordProjete, p_coordAplat}));
}

void t_ContourDeveloppe::Insere(int32_t p_position, int32_t p_indice, int32_t p_type, t_vect3 p_coord3d,
                                t_vect2 p_coordProjete, t_vect2 p_coordAplat) {
    Insert(p_position, std::make_unique<t_PtContour>(
                           t_PtContour{p_indice, p_type, p_coord3d, p_coordProjete, p_coordAplat}));
}

t_liste_liste_recouvrement::t_liste_liste_recouvrement(const t_liste_liste_recouvrement& p_source)
    : TOwnedList() {
    append_copies(p_source.f_items, f_items);
}

void t_liste_liste_recouvrement::set_liste(int32_t p_indice, std::unique_ptr<t_liste_recouvrement> p_valeur) {
    // No gap is filled: with three lists, index 7 appends at position 3.
    if (p_indice < 0 || p_indice >= GetCount())
        Add(std::move(p_valeur));
    else
        f_items[static_cast<size_t>(p_indice)] = std::move(p_valeur);
}

t_liste_liste_postModifPanneau::t_liste_liste_postModifPanneau(const t_liste_liste_postModifPanneau& p_source)
    : TOwnedList() {
    append_copies(p_source.f_items, f_items);
}

std::unique_ptr<t_liste_postModifPanneau>
t_liste_liste_postModifPanneau::set_element(int32_t p_indice,
                                            std::unique_ptr<t_liste_postModifPanneau> p_valeur) {
    if (p_indice < 0 || p_indice >= GetCount()) {
        Add(std::move(p_valeur));
        return nullptr;
    }
    // The slot is refilled and its former list returned in one step; a caller that ignores the
    // result frees that list.
    return std::exchange(f_items[static_cast<size_t>(p_indice)], std::move(p_valeur));
}

t_liste_info_seamToSeamPlus::t_liste_info_seamToSeamPlus(const t_liste_info_seamToSeamPlus& p_source)
    : TOwnedList() {
    append_copies(p_source.f_items, f_items);
}

} // namespace tv
