// Transverse sections of a hull drawn by hand: each an outline of points in its own plane (x across
// the hull, y up) at a position along the hull, with two flags per point. The section hull builds
// its surface from an ordered list of them, and adds sections between the drawn ones by following
// every outline point along the hull through its neighbours.
#pragma once

#include "curves/polygone_2d.h"
#include "foundation/listes.h"

#include <cstdint>
#include <memory>

namespace tv {

class t_sectionCoque {
public:
    // No point, position 0.
    t_sectionCoque() = default;
    // copie: the points, both flag lists and the position.
    t_sectionCoque(const t_sectionCoque& p_source);
    t_sectionCoque& operator=(const t_sectionCoque&) = delete;
    ~t_sectionCoque() = default;

    std::unique_ptr<t_sectionCoque> copie() const { return std::make_unique<t_sectionCoque>(*this); }
    // Lets the owning list copy its items.
    void TransfererFrom(const t_sectionCoque& p_source);

    // Appends the point and its two flags.
    void AjouterPoint(t_vect2 p_point, bool p_EstLisse, bool p_EstNeutre);
    // The position (the hull's X runs along it).
    void ScaleX(float p_coef);
    // The y of every point.
    void ScaleY(float p_coef);
    // The x of every point (the hull's Z runs across the section).
    void ScaleZ(float p_coef);
    // Pairs walked inwards from both ends (the middle point of an odd count with itself): x
    // mirrored and y equal within p_eps, both flags equal. True without points.
    bool IsSymetrique(float p_eps) const;
    void SetAllPtsLisses();

    t_polygone_2d f_listePoints;
    // Per point: the line along the hull runs smoothly through this section (false: a knuckle,
    // where the interpolation stops).
    t_liste_Boolean f_listePointEstLisse;
    // Per point: kept, copied, compared and written; no geometry reads it.
    t_liste_Boolean f_listePointEstNeutre;
    float f_posLongitudinale = 0;
};

// The sections in order along the hull; positions are expected to run one way.
class t_listeSectionsCoque : public TOwnedList<t_sectionCoque> {
public:
    t_listeSectionsCoque() = default;
    // copie: a copy of every section in order.
    t_listeSectionsCoque(const t_listeSectionsCoque& p_source);
    ~t_listeSectionsCoque() override = default;

    void copie(const t_listeSectionsCoque& p_source) { CopyItemsFrom(p_source); }
    t_sectionCoque* get_section(int32_t p_indice) const { return Items(p_indice); }
    // An index past the last appends; otherwise the section there is freed and replaced.
    void set_section(int32_t p_indice, std::unique_ptr<t_sectionCoque> p_section);
    void supprimer_section(int32_t p_indice) { Delete(p_indice); }
    void vider() { Clear(); }
    // Before p_indice (the count appends).
    void inserer_section(std::unique_ptr<t_sectionCoque> p_section, int32_t p_indice);

    // Where a section at p_pos belongs: k + 1 for the last consecutive pair (k, k + 1) whose
    // positions bracket p_pos, in either direction; 0 when none does or below two sections.
    int32_t GetIndiceNouvelleSectionAtPos(float p_pos) const;
    // A new section at p_pos (the caller inserts it at pv_indice): a copy of section 0 whose every
    // point follows its line along the hull. The line of point i runs through the sections on both
    // sides of p_pos and on through smooth points, up to and including the first knuckle each way;
    // its x and its y along the hull are fitted by two polar splines, sampled at 101 parameters and
    // cut by the plane of p_pos. A point whose line does not reach p_pos keeps section 0's value,
    // and "erreur" is noticed once per call (once across the calls sharing p_erreurDite). Sections with
    // fewer points than section 0 are left out of the lines of the points they lack. An empty list
    // gives an empty section at index 0.
    std::unique_ptr<t_sectionCoque> GetNouvelleSectionAtPos(int32_t& pv_indice, float p_pos,
                                                            bool* p_erreurDite = nullptr) const;
    // Every section symmetric; true for an empty list.
    bool IsSymetrique(float p_eps) const;
    void Scale(float p_coef);
    // Positions by x, the points' y by y, their x by z.
    void ScaleVect3(t_vect3 p_facteur);
};

} // namespace tv
