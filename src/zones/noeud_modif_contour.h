// The nodes of a zone outline between which its contour modifications apply: the ends of battens
// and slides (or of zone seams) and the zone's corners. Modification k of a battens-plan zone
// governs the stretch of outline from node k to node k + 1.
#pragma once

#include "curves/polygone_2d.h"
#include "foundation/types.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace tv {

class t_couture;

struct t_NoeudModifContour {
    // The outline point before the node: the node lies on the segment from it to the next one.
    int32_t indicePointAv = 0;
    // The seam's index in the zone for a batten or slide end, the corner's number for a corner, 0
    // for a zone-seam end.
    int32_t indiceElemMC = 0;
    // 0 the element's start, 1 its end, -1 a corner.
    int32_t indiceExtremiteElemMC = 0;
    // The batten or slide seam; none for corners and zone-seam ends. Not owned.
    t_couture* ElemMC = nullptr;
    // The node on the projected outline, and after its offset along the outline.
    t_vect2 Point2dMC{};
    t_vect2 Point2dMCDecale{};
    // 0 an element end, 1 a zone corner.
    int32_t typeElemMC = 0;
    // Angle between the outline and the element at the node, radians in 0..pi.
    float angleContourMC = 0.0f;
    float demiLargeurElemMC = 0.0f;
    // Where the node projects on its outline segment: 0 at indicePointAv, 1 at the next point.
    float posRelativeSurSegContour = 0.0f;
};

// The nodes of an outline, in order; the list keeps its own copies of the records.
class t_liste_NoeudModifContour {
public:
    t_liste_NoeudModifContour() = default;
    // copie: copies of every record.
    t_liste_NoeudModifContour(const t_liste_NoeudModifContour& p_source) = default;
    t_liste_NoeudModifContour& operator=(const t_liste_NoeudModifContour&) = delete;
    ~t_liste_NoeudModifContour() = default;

    int32_t GetCount() const { return static_cast<int32_t>(f_noeuds.size()); }

    void AjouterNoeudModifContour(int32_t p_indicePointav, int32_t p_indiceElemMC,
                                  int32_t p_indiceExtremiteElemMC, int32_t p_typeElemMC, t_vect2 p_Point2D,
                                  t_vect2 p_Point2DDecale, t_couture* p_Elem, float p_angleContourMC,
                                  float p_demiLargeurElem, float p_posRelativeSurSegContour);
    void AjouterNMC(const t_NoeudModifContour& p_Noeud) { f_noeuds.push_back(p_Noeud); }
    // A copy of the record; EListError outside the list.
    t_NoeudModifContour get_NoeudMC(int32_t p_indice) const;
    // Overwrites the record; an index past the last one appends, a negative one raises EListError.
    void set_NoeudMC(int32_t p_indice, const t_NoeudModifContour& p_Value);
    // Removes the record; EListError outside the list.
    void supprimer_Noeud(int32_t p_indice);
    void vider() { f_noeuds.clear(); }

    // Both records are corners at the same outline point.
    bool SameCorner(int32_t p_id1, int32_t p_id2) const;
    // The first record of that element, end and kind; -1 when none.
    int32_t RetourneIndiceNoeudModifContour(int32_t p_indiceElemMC, int32_t p_indiceExtremiteElemMC,
                                            int32_t p_typeElemMC) const;
    // The nodes' points, in order, as a new polygon.
    std::unique_ptr<t_polygone_2d> ExportPoly2DMC() const;
    // The positions in p_reference (an earlier list of the same outline) before which this list
    // holds its first and second extra nodes; -1 when there is none. A node matches the next
    // unmatched reference node when they have the same element, end and kind. The walk ends after
    // two extra nodes, at the end of this list, or once the reference's last node is matched, so
    // nodes past the reference's end are not found.
    void findIndicesDifference(const t_liste_NoeudModifContour& p_reference, int32_t& p_indice0,
                               int32_t& p_indice1) const;

private:
    const t_NoeudModifContour& At(int32_t p_indice) const;

    std::vector<t_NoeudModifContour> f_noeuds;
};

} // namespace tv
