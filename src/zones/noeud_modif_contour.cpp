/*
 * Edits and queries the ordered list of nodes along a zone outline. The methods share one vector
 * and address it by position, so adding or removing a record can change what a stored index refers
 * to. At is the bounds check behind the indexed reads, the removal and the corner comparison,
 * while the searches walk the vector directly. findIndicesDifference depends on both lists being
 * in outline order.
 */
#include "zones/noeud_modif_contour.h"

#include "platform/exceptions.h"

namespace tv {

const t_NoeudModifContour& t_liste_NoeudModifContour::At(int32_t p_indice) const {
    // The test is made on the signed index, since a negative one cast to size_t would become a
    // huge position.
    if (p_indice < 0 || p_indice >= GetCount())
        throw EListError::IndexOutOfBounds(p_indice);
    return f_noeuds[static_cast<size_t>(p_indice)];
}

void t_liste_NoeudModifContour::AjouterNoeudModifContour(int32_t p_indicePointav, int32_t p_indiceElemMC,
                                                         int32_t p_indiceExtremiteElemMC,
                                                         int32_t p_typeElemMC, t_vect2 p_Point2D,
                                                         t_vect2 p_Point2DDecale, t_couture* p_Elem,
                                                         float p_angleContourMC, float p_demiLargeurElem,
                                                         float p_posRelativeSurSegContour) {
    // The record is filled by field name because the parameters come in another order than the
    // fields.
    t_NoeudModifContour n;
    n.indicePointAv = p_indicePointav;
    n.indiceElemMC = p_indiceElemMC;
    n.indiceExtremiteElemMC = p_indiceExtremiteElemMC;
    n.ElemMC = p_Elem;
    n.Point2dMC = p_Point2D;
    n.Point2dMCDecale = p_Point2DDecale;
    n.typeElemMC = p_typeElemMC;
    n.angleContourMC = p_angleContourMC;
    n.demiLargeurElemMC = p_demiLargeurElem;
    n.posRelativeSurSegContour = p_posRelativeSurSegContour;
    f_noeuds.push_back(n);
}

t_NoeudModifContour t_liste_NoeudModifContour::get_NoeudMC(int32_t p_indice) const {
    return At(p_indice);
}

void t_liste_NoeudModifContour::set_NoeudMC(int32_t p_indice, const t_NoeudModifContour& p_Value) {
    if (p_indice < 0)
        throw EListError::IndexOutOfBounds(p_indice);
    // An append ignores the exact index: with three nodes, setting index 7 stores the record at 3.
    if (p_indice < GetCount())
        f_noeuds[static_cast<size_t>(p_indice)] = p_Value;
    else
        f_noeuds.push_back(p_Value);
}

void t_liste_NoeudModifContour::supprimer_Noeud(int32_t p_indice) {
    // Called only for its range check, since erasing outside the vector is undefined. Later nodes
    // move down by one.
    At(p_indice);
    f_noeuds.erase(f_noeuds.begin() + p_indice);
}

bool t_liste_NoeudModifContour::SameCorner(int32_t p_id1, int32_t p_id2) const {
    const t_NoeudModifContour& a = At(p_id1);
    const t_NoeudModifContour& b = At(p_id2);
    return a.typeElemMC == 1 && b.typeElemMC == 1 && a.indicePointAv == b.indicePointAv;
}

int32_t t_liste_NoeudModifContour::RetourneIndiceNoeudModifContour(int32_t p_indiceElemMC,
                                                                   int32_t p_indiceExtremiteElemMC,
                                                                   int32_t p_typeElemMC) const {
    for (int32_t i = 0; i < GetCount(); ++i) {
        const t_NoeudModifContour& n = f_noeuds[static_cast<size_t>(i)];
        if (n.indiceElemMC == p_indiceElemMC && n.indiceExtremiteElemMC == p_indiceExtremiteElemMC &&
            n.typeElemMC == p_typeElemMC)
            return i;
    }
    return -1;
}

std::unique_ptr<t_polygone_2d> t_liste_NoeudModifContour::ExportPoly2DMC() const {
    auto poly = std::make_unique<t_polygone_2d>();
    // Takes the points before their offset, not Point2dMCDecale.
    for (const t_NoeudModifContour& n : f_noeuds)
        poly->Ajouter(n.Point2dMC);
    return poly;
}

void t_liste_NoeudModifContour::findIndicesDifference(const t_liste_NoeudModifContour& p_reference,
                                                      int32_t& p_indice0, int32_t& p_indice1) const {
    p_indice0 = -1;
    p_indice1 = -1;
    // r is the last matched reference position. With reference A B C and this list A X B C, A sets
    // r to 0, X gives p_indice0 = 1, then B and C match and p_indice1 stays -1.
    int32_t r = -1;
    int32_t differences = 0;
    for (const t_NoeudModifContour& n : f_noeuds) {
        // An empty reference stops here at once, as -1 >= -1, leaving both results at -1.
        if (differences == 2 || r >= p_reference.GetCount() - 1)
            break;
        const t_NoeudModifContour& ref = p_reference.f_noeuds[static_cast<size_t>(r + 1)];
        // indiceElemMC is left out, so a seam whose index has changed still matches through its
        // pointer.
        if (n.indiceExtremiteElemMC == ref.indiceExtremiteElemMC && n.typeElemMC == ref.typeElemMC &&
            n.ElemMC == ref.ElemMC) {
            ++r;
            continue;
        }
        (differences == 0 ? p_indice0 : p_indice1) = r + 1;
        ++differences;
    }
}

} // namespace tv
