// What a mesh to develop carries per panel beyond its nodes: where seam overlaps lie, how the two
// seams of a panel are finished, which modifications the flat outline takes afterwards and which
// seam-to-seam-plus strips adjust it; and the points of a developed contour.
//
// A mesh node is named by its index and its node type (0 seam node, 1 extremity node, 2 internal
// node). Record lists keep private copies of the records given to them; the lists of lists and of
// objects own what they hold.
#pragma once

#include "curves/polygone_2d.h"
#include "foundation/listes.h"
#include "foundation/types.h"

#include <cstdint>
#include <memory>

namespace tv {

// An overlap (seam allowance) along a stretch of a panel's outline.
struct t_recouvrement {
    t_vect2 Vect2Debut{0, 0};
    t_vect2 Vect2Milieu{0, 0};
    t_vect2 Vect2Fin{0, 0};
    int32_t indiceDebut = 0;
    int32_t indiceMilieu = 0;
    int32_t indiceFin = 0;
    float Valeur = 0;
    int32_t TypeNoeudDebut = 0;
    int32_t TypeNoeudMilieu = 0;
    int32_t TypeNoeudFin = 0;
    bool PourRecouCouturesZone = false;
    friend bool operator==(const t_recouvrement&, const t_recouvrement&) = default;
};

// How the two seams of a panel (its first and second seam rows) are finished.
struct t_info_coutures {
    int32_t indiceNoeudDebutCouture1 = 0;
    int32_t TypeNoeudDebutCouture1 = 0;
    int32_t indiceNoeudFinCouture1 = 0;
    int32_t TypeNoeudFinCouture1 = 0;
    int32_t indiceNoeudMidCouture1 = 0;
    int32_t TypeNoeudMidCouture1 = 0;
    int32_t indiceNoeudDebutCouture2 = 0;
    int32_t TypeNoeudDebutCouture2 = 0;
    int32_t indiceNoeudFinCouture2 = 0;
    int32_t TypeNoeudFinCouture2 = 0;
    int32_t indiceNoeudMidCouture2 = 0;
    int32_t TypeNoeudMidCouture2 = 0;
    bool Couture1IsCouture = false;
    bool Couture2IsCouture = false;
    float RecouCouture1 = 0;
    float RecouCouture2 = 0;
    bool DoubleRecouCouture1 = false;
    bool DoubleRecouCouture2 = false;
    float DoubleRecouCouture1Longueur = 0;
    float DoubleRecouCouture2Longueur = 0;
    float DoubleRecouCouture1Largeur = 0;
    float DoubleRecouCouture2Largeur = 0;
    bool DoubleRecou2Couture1 = false;
    bool DoubleRecou2Couture2 = false;
    float DoubleRecou2Couture1Longueur = 0;
    float DoubleRecou2Couture2Longueur = 0;
    float DoubleRecou2Couture1Largeur = 0;
    float DoubleRecou2Couture2Largeur = 0;
    bool RecouADroiteCouture1 = false;
    bool RecouADroiteCouture2 = false;
    float TakeUpValueCouture1StartPt = 0;
    float TakeUpDistanceCouture1StartPt = 0;
    float TakeUpValueCouture1EndPt = 0;
    float TakeUpDistanceCouture1EndPt = 0;
    float TakeUpValueCouture2StartPt = 0;
    float TakeUpDistanceCouture2StartPt = 0;
    float TakeUpValueCouture2EndPt = 0;
    float TakeUpDistanceCouture2EndPt = 0;
    friend bool operator==(const t_info_coutures&, const t_info_coutures&) = default;
};

// A modification of the developed outline between two nodes; its producer sets the action code
// and what the parameters mean.
struct t_postModifPanneau {
    t_vect2 vect2Debut{0, 0};
    t_vect2 vect2Fin{0, 0};
    t_vect2 vect2Mid{0, 0};
    int32_t indiceNoeudDebut = 0;
    int32_t TypeNoeudDebut = 0;
    int32_t indiceNoeudFin = 0;
    int32_t TypeNoeudFin = 0;
    int32_t indiceNoeudMid = 0;
    int32_t TypeNoeudMid = 0;
    int32_t action = 0;
    float param1 = 0;
    float param2 = 0;
    friend bool operator==(const t_postModifPanneau&, const t_postModifPanneau&) = default;
};

// A point of a developed contour: its node, its 3D position, its position projected on the
// development's plane and its flat position.
struct t_PtContour {
    int32_t indice = 0;
    int32_t typeNoeud = 0;
    t_vect3 coord3d{0, 0, 0};
    t_vect2 coordProjete{0, 0};
    t_vect2 coordAPlat{0, 0};
    friend bool operator==(const t_PtContour&, const t_PtContour&) = default;
};

// A seam-to-seam-plus link of a panel: the nodes nearest to the outer and reference points on
// the side of its first (0) and second (1) seam row, and the flat strip between the two curves.
class t_info_seamToSeamPlus {
public:
    t_info_seamToSeamPlus();
    // The eight nodes and the flat strip's points with its cached measures; the copy owns its
    // own strip.
    t_info_seamToSeamPlus(const t_info_seamToSeamPlus& p_source);
    t_info_seamToSeamPlus& operator=(const t_info_seamToSeamPlus&) = delete;
    ~t_info_seamToSeamPlus();
    static std::unique_ptr<t_info_seamToSeamPlus> copie(const t_info_seamToSeamPlus& p_source) {
        return std::make_unique<t_info_seamToSeamPlus>(p_source);
    }

    int32_t IndiceMaille0Ext = 0;
    int32_t IndiceMaille1Ext = 0;
    int32_t TypeNoeudMaille0Ext = 0;
    int32_t TypeNoeudMaille1Ext = 0;
    int32_t IndiceMaille0Ref = 0;
    int32_t IndiceMaille1Ref = 0;
    int32_t TypeNoeudMaille0Ref = 0;
    int32_t TypeNoeudMaille1Ref = 0;
    std::unique_ptr<t_polygone_2d> PolyAPlat;
};

// ---------------------------------------------------------------------------------------------
// Lists of records, each entry a private copy
// ---------------------------------------------------------------------------------------------

// The shared behaviour of the record lists: getters hand out copies (EListError outside the
// list); setters copy into the entry, a negative index or one at or past the end appending.
template <class T> class TRecordList : protected TOwnedList<T> {
public:
    TRecordList() = default;
    TRecordList(const TRecordList& p_source) : TOwnedList<T>() {
        for (int32_t i = 0; i < p_source.GetCount(); ++i)
            this->Add(std::make_unique<T>(*p_source.Items(i)));
    }
    TRecordList& operator=(const TRecordList&) = delete;
    ~TRecordList() override = default;

    using TOwnedList<T>::GetCount;
    // Frees and removes the entry.
    void supprimer(int32_t p_indice) { this->Delete(p_indice); }
    // Frees every entry, from the last.
    void vider() { this->Clear(); }

protected:
    T GetRecord(int32_t p_indice) const { return *this->Items(p_indice); }
    void SetRecord(int32_t p_indice, const T& p_valeur) {
        if (p_indice < 0 || p_indice >= GetCount())
            this->Add(std::make_unique<T>(p_valeur));
        else
            *this->Items(p_indice) = p_valeur;
    }
};

class t_liste_recouvrement : public TRecordList<t_recouvrement> {
public:
    t_recouvrement get_recouvrement(int32_t p_indice) const { return GetRecord(p_indice); }
    void set_recouvrement(int32_t p_indice, const t_recouvrement& p_valeur) { SetRecord(p_indice, p_valeur); }
    void ajouter(const t_recouvrement& p_recou) { SetRecord(-1, p_recou); }
};

class t_liste_info_coutures : public TRecordList<t_info_coutures> {
public:
    t_info_coutures get_element(int32_t p_indice) const { return GetRecord(p_indice); }
    void set_element(int32_t p_indice, const t_info_coutures& p_valeur) { SetRecord(p_indice, p_valeur); }
};

class t_liste_postModifPanneau : public TRecordList<t_postModifPanneau> {
public:
    t_postModifPanneau get_element(int32_t p_indice) const { return GetRecord(p_indice); }
    void set_element(int32_t p_indice, const t_postModifPanneau& p_valeur) { SetRecord(p_indice, p_valeur); }
};

// The developed contour of a panel. It is built point by point and never copied.
class t_ContourDeveloppe : public TRecordList<t_PtContour> {
public:
    t_ContourDeveloppe() = default;
    t_ContourDeveloppe(const t_ContourDeveloppe&) = delete;

    t_PtContour get_PtContour(int32_t p_indice) const { return GetRecord(p_indice); }
    void set_PtContour(int32_t p_indice, const t_PtContour& p_valeur) { SetRecord(p_indice, p_valeur); }
    void Ajoute(int32_t p_indice, int32_t p_type, t_vect3 p_coord3d, t_vect2 p_coordProjete,
                t_vect2 p_coordAplat);
    // Before p_position (0..count; the count appends); EListError otherwise.
    void Insere(int32_t p_position, int32_t p_indice, int32_t p_type, t_vect3 p_coord3d,
                t_vect2 p_coordProjete, t_vect2 p_coordAplat);
};

// ---------------------------------------------------------------------------------------------
// Lists of lists and of objects, owning their entries
// ---------------------------------------------------------------------------------------------

// One overlap list per panel.
class t_liste_liste_recouvrement : protected TOwnedList<t_liste_recouvrement> {
public:
    t_liste_liste_recouvrement() = default;
    // Every overlap list copied.
    t_liste_liste_recouvrement(const t_liste_liste_recouvrement& p_source);
    t_liste_liste_recouvrement& operator=(const t_liste_liste_recouvrement&) = delete;

    using TOwnedList::GetCount;
    // The list itself, still owned here; EListError outside the list.
    t_liste_recouvrement* get_liste(int32_t p_indice) const { return Items(p_indice); }
    // A negative index or one at or past the end appends; otherwise the former list is freed and
    // the new one takes its place.
    void set_liste(int32_t p_indice, std::unique_ptr<t_liste_recouvrement> p_valeur);
    void supprimer(int32_t p_indice) { Delete(p_indice); }
    void vider() { Clear(); }
};

// One post-modification list per panel.
class t_liste_liste_postModifPanneau : protected TOwnedList<t_liste_postModifPanneau> {
public:
    t_liste_liste_postModifPanneau() = default;
    // Every list copied.
    t_liste_liste_postModifPanneau(const t_liste_liste_postModifPanneau& p_source);
    t_liste_liste_postModifPanneau& operator=(const t_liste_liste_postModifPanneau&) = delete;

    using TOwnedList::GetCount;
    // The list itself, still owned here; EListError outside the list.
    t_liste_postModifPanneau* get_element(int32_t p_indice) const { return Items(p_indice); }
    // A negative index or one at or past the end appends and gives back nothing; at a valid
    // index the new list takes the place of the former one, which is handed back to the caller.
    std::unique_ptr<t_liste_postModifPanneau> set_element(int32_t p_indice,
                                                          std::unique_ptr<t_liste_postModifPanneau> p_valeur);
    void supprimer(int32_t p_indice) { Delete(p_indice); }
    void vider() { Clear(); }
};

// The seam-to-seam-plus links of a mesh, two per panel.
class t_liste_info_seamToSeamPlus : protected TOwnedList<t_info_seamToSeamPlus> {
public:
    t_liste_info_seamToSeamPlus() = default;
    // Every link copied.
    t_liste_info_seamToSeamPlus(const t_liste_info_seamToSeamPlus& p_source);
    t_liste_info_seamToSeamPlus& operator=(const t_liste_info_seamToSeamPlus&) = delete;

    using TOwnedList::GetCount;
    // The link itself, still owned here; EListError outside the list.
    t_info_seamToSeamPlus* get_element(int32_t p_indice) const { return Items(p_indice); }
    void Ajouter(std::unique_ptr<t_info_seamToSeamPlus> p_info) { Add(std::move(p_info)); }
    void supprimer(int32_t p_indice) { Delete(p_indice); }
    void vider() { Clear(); }
};

} // namespace tv
