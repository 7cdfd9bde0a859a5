// Induced anchorage parameters.
#include "rig/param_ancrage_induit.h"

namespace tv {

// Goes through RAZ because the member initialisers leave both traveller lists empty, while a new
// object must hold one traveller.
t_param_ancrage_induit::t_param_ancrage_induit() {
    RAZ();
}

void t_param_ancrage_induit::RAZ() {
    nom.clear();
    modeAncrageInduit = 0;
    nb = 1;
    PtRail1 = {0, 0, 0};
    PtRail2 = {0, 0, 0};
    PtRailInter = {0, 0, 0};
    // Positions and names are separate lists matched by index, so both are emptied and both get
    // one entry. Emptying first keeps repeated calls at exactly one traveller.
    f_listeTravelerPosition.vider();
    f_listeTravelerPosition.Ajouter(0.0f);
    f_listeTravelerNames.Clear();
    f_listeTravelerNames.Add("");
}

void t_param_ancrage_induit::TransfererFrom(const t_param_ancrage_induit& p_param_source) {
    if (this == &p_param_source)
        return;
    nom = p_param_source.nom;
    modeAncrageInduit = p_param_source.modeAncrageInduit;
    nb = p_param_source.nb;
    PtRail1 = p_param_source.PtRail1;
    PtRail2 = p_param_source.PtRail2;
    PtRailInter = p_param_source.PtRailInter;
    f_listeTravelerPosition.transfererFrom(p_param_source.f_listeTravelerPosition);
    f_listeTravelerNames = p_param_source.f_listeTravelerNames;
}

float t_param_ancrage_induit::GetTravelerPosition() const {
    return f_listeTravelerPosition.GetCount() > 0 ? f_listeTravelerPosition.Items(0) : 0.0f;
}

void t_param_ancrage_induit::SetTravelerPosition(float p_position) {
    // Only entry 0 changes: {2, 5} set to 3 becomes {3, 5}. The names are left alone, even when a
    // position is appended.
    if (f_listeTravelerPosition.GetCount() > 0)
        f_listeTravelerPosition.Items(0) = p_position;
    else
        f_listeTravelerPosition.Ajouter(p_position);
}

t_liste_param_ancrage_induit::t_liste_param_ancrage_induit(const t_liste_param_ancrage_induit& p_source)
    : TOwnedList<t_param_ancrage_induit>() {
    SetCapacity(p_source.GetCount());
    for (int32_t i = 0; i < p_source.GetCount(); ++i) {
        // The item class cannot be copy-constructed, so each item is created with its defaults and
        // then overwritten; the two lists share no items.
        auto copy = std::make_unique<t_param_ancrage_induit>();
        copy->TransfererFrom(*p_source.Items(i));
        Add(std::move(copy));
    }
}

} // namespace tv
