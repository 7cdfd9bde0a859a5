// The parameters of one induced anchorage of a track or a hull (a point, a segment, a parabola or
// an arc along which anchors are spread, with its travellers), and their owning list.
#pragma once

#include "foundation/listes.h"
#include "foundation/types.h"
#include "platform/string_list.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tv {

class t_param_ancrage_induit {
public:
    // One traveller at 0 with an empty name.
    t_param_ancrage_induit();
    t_param_ancrage_induit(const t_param_ancrage_induit&) = delete;
    t_param_ancrage_induit& operator=(const t_param_ancrage_induit&) = delete;

    void RAZ();
    void TransfererFrom(const t_param_ancrage_induit& p_param_source);

    const t_liste_reels& GetListeTravelerPosition() const { return f_listeTravelerPosition; }
    t_liste_reels& GetListeTravelerPosition() { return f_listeTravelerPosition; }
    const TStringList& GetListeTravelerNames() const { return f_listeTravelerNames; }
    TStringList& GetListeTravelerNames() { return f_listeTravelerNames; }
    // The first traveller position; 0 when there is none.
    float GetTravelerPosition() const;
    // Replaces the first traveller position, or appends it to an empty list.
    void SetTravelerPosition(float p_position);

    std::string nom;               // blank: the publishing element's identifier is used
    int32_t modeAncrageInduit = 0; // 0 point, 1 segment, 2 parabola, 3 arc through three points
    int32_t nb = 1;                // anchors spread along the path in modes 1 to 3
    t_vect3 PtRail1{};
    t_vect3 PtRail2{};
    t_vect3 PtRailInter{};

private:
    t_liste_reels f_listeTravelerPosition;
    TStringList f_listeTravelerNames;
};

class t_liste_param_ancrage_induit : public TOwnedList<t_param_ancrage_induit> {
public:
    t_liste_param_ancrage_induit() = default;
    // copie: a new parameter set per source item, filled by TransfererFrom.
    t_liste_param_ancrage_induit(const t_liste_param_ancrage_induit& p_source);

    // Takes ownership; returns the index.
    int32_t ajouter(std::unique_ptr<t_param_ancrage_induit> p_param) { return Add(std::move(p_param)); }
    t_param_ancrage_induit* get_param_ancrage_induit(int32_t p_indice) const { return Items(p_indice); }
    void supprimer_param(int32_t p_indice) { Delete(p_indice); }
    void vider() { Clear(); }
};

} // namespace tv
