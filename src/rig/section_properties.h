// Structural cross-section records measured at a few heights along a spar, their lookups by
// height and the interpolation of a record between two of them.
#pragma once

#include "foundation/listes.h"
#include "foundation/types.h"

#include <cstdint>

namespace tv {

struct t_sectionProperties {
    float Sec_Height = 0.0f; // position along the spar; the key of the lookups
    float Sec_Area = 0.0f;
    float Sec_I1 = 0.0f;
    float Sec_I2 = 0.0f;
    float Sec_I12 = 0.0f;
    float Sec_J = 0.0f;
    double Sec_ES = 0.0;
    double Sec_EIy = 0.0;
    double Sec_EIz = 0.0;
    double Sec_GJ = 0.0;
    float Sec_ML = 0.0f;
    float Sec_kCisy = 0.5f;
    float Sec_kCisz = 0.5f;
    // Far away until a centroid is given.
    t_vect2 Sec_BarySection{1e10f, 1e10f};
    // Negative when not given.
    float Sec_Thickness = -1.0f;
};

// A list owning one record per entry, in the order added (not sorted by height).
class t_listeSectionProperties : public TOwnedList<t_sectionProperties> {
public:
    t_listeSectionProperties() = default;
    // copie: copies of the source's records, same order.
    t_listeSectionProperties(const t_listeSectionProperties& p_source);

    // Appends a copy; returns its index.
    int32_t ajouter(const t_sectionProperties& p_record);
    // A copy of the record at the index; an index outside the list raises EListError.
    t_sectionProperties get_element(int32_t p_indice) const { return *Items(p_indice); }
    // Overwrites below the count, appends a copy otherwise.
    void set_element(int32_t p_indice, const t_sectionProperties& p_record);
    void supprimer(int32_t p_indice) { Delete(p_indice); }
    void vider() { Clear(); }

    // The records around height h: the lower with the greatest height not above h, the upper
    // with the least height above h (first in list order among equals). Past either end both
    // outputs are the end record. False on an empty list, outputs untouched.
    bool FindPropAvEtAp(float p_h, t_sectionProperties& p_avant, t_sectionProperties& p_apres) const;
    // The record of the least height (first among equals); the default record when empty.
    t_sectionProperties FindPropHMin() const;
    // The largest absolute axial stiffness; 0 when empty.
    float GetESMax() const;
    // Heights, barycentres and the thicknesses that are set (not negative) times the factor.
    void ScaleLengths(float p_facteur);
};

// The record at height h between the lower record A and the upper record B, with area and
// inertias scaled by the spar's outer dimensions (x width, y depth) at A, B and h. The result's
// height is always h. A width or depth not above 0 takes its ratio as 1, and equal heights of
// A and B take A's values, so that the result stays finite.
t_sectionProperties InterpolateSectionProperties(bool p_constantSection, const t_sectionProperties& p_A,
                                                 const t_sectionProperties& p_B, float p_h, float p_hA,
                                                 float p_hB, const t_vect2& p_dimB, const t_vect2& p_dimA,
                                                 const t_vect2& p_dimH);

} // namespace tv
