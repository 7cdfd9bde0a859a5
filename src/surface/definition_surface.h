// The data from which a surface builds its patches. The sail owns the definition; the surface
// only points to it.
#pragma once

#include "curves/courbe.h"
#include "foundation/owned_or_borrowed.h"

#include <cstdint>
#include <vector>

namespace tv {

class ISailContext;

class t_definition_surface {
public:
    t_definition_surface() = default;
    t_definition_surface(const t_definition_surface&) = delete;
    t_definition_surface& operator=(const t_definition_surface&) = delete;
    virtual ~t_definition_surface() = default;

    ISailContext* f_parent = nullptr;
};

// The two families of curves of a Coons surface and the sampling and margin values of its edges.
// Each curve is owned by the definition (a curve built for it) or borrowed (the skeleton's own
// curves, which outlive it).
class t_definition_surface_coons : public t_definition_surface {
public:
    t_definition_surface_coons() = default;

    // Appends a curve: a unique_ptr hands it over, OwnedOrBorrowed<t_courbe>::Borrow lends it.
    void Ajouter_element_horiz(OwnedOrBorrowed<t_courbe> p_courbe);
    void Ajouter_element_vert(OwnedOrBorrowed<t_courbe> p_courbe);
    t_courbe* get_valeurHoriz(int32_t i) const;
    t_courbe* get_valeurVert(int32_t i) const;
    int32_t nbProfile_horizontaux() const { return static_cast<int32_t>(f_horiz_courbe_patch_list.size()); }
    int32_t nbProfile_verticaux() const { return static_cast<int32_t>(f_vert_courbe_patch_list.size()); }

    int32_t f_precisionContour3d = 0;
    float f_FacteurPrecisionPolyChute = 1.0f;
    float f_FacteurPrecisionPolyGuindant = 1.0f;
    float f_FacteurPrecisionPolyBordure = 1.0f;
    float f_FacteurPrecisionPolyCorne = 1.0f;
    std::vector<OwnedOrBorrowed<t_courbe>> f_horiz_courbe_patch_list;
    std::vector<OwnedOrBorrowed<t_courbe>> f_vert_courbe_patch_list;
    bool f_Mode_Profil_Sur_Corne = false;
    bool f_Mode_Profil_Sur_Bordure = false;
    float f_ValeurRecouvrementChute = 0.0f;
    float f_ValeurRecouvrementGuindantVariable = 0.0f;
    float f_ValeurRecouvrementGuindantFixe = 0.0f;
    float f_ValeurRecouvrementTetiere = 0.0f;
};

} // namespace tv
