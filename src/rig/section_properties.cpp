// Section property records along a spar.
#include "rig/section_properties.h"

#include "foundation/tolerances.h"

#include <cmath>
#include <memory>

namespace tv {

namespace {

// Stiffnesses at or below this are taken as not given.
constexpr double kStiffnessGiven = 0.001;

// dH / d, or 1 when d is not a real dimension.
float ratio(float p_dimH, float p_dim) {
    return p_dim > 0.0f ? p_dimH / p_dim : 1.0f;
}

float lerp(float p_a, float p_b, float p_t) {
    return p_a + p_t * (p_b - p_a);
}

// A side of zero or less, or NaN, gives 0, so the cubed factor of the inertias below cannot be
// negative.
double cube(double p_base) {
    return p_base > 0.0 ? p_base * p_base * p_base : 0.0;
}

// Second moments of the full rectangle of the dimensions.
double rect_iy(const t_vect2& p_d) {
    // Width times depth cubed over twelve: a section 0.2 wide and 0.3 deep gives 0.2 * 0.027 / 12
    // = 0.00045. Swapping the two indices would give the other axis, which is what rect_iz does.
    return cube(p_d[1]) * double{p_d[0]} / 12.0;
}
double rect_iz(const t_vect2& p_d) {
    return cube(p_d[0]) * double{p_d[1]} / 12.0;
}
// The polar moment is the sum of the two bending ones; it serves GJ the way rect_iy and rect_iz
// serve EIy and EIz.
double rect_ip(const t_vect2& p_d) {
    return rect_iy(p_d) + rect_iz(p_d);
}

// The effective modulus is interpolated through its inverse and applied to the rectangle
// inertia at h. Stiffnesses not given, or an inverse that is not positive, keep A's value.
double interpolate_stiffness(double p_stiffA, double p_stiffB, double p_inertiaA, double p_inertiaB,
                             double p_inertiaH, double p_t) {
    // Written as a negated test so that a NaN stiffness also ends here. Past this line both
    // divisors are above zero.
    if (!(p_stiffA > kStiffnessGiven && p_stiffB > kStiffnessGiven))
        return p_stiffA;
    // Inertia over stiffness is the inverse of a modulus. With inertia 2 and stiffness 4 at A, 3
    // and 12 at B, the inverses are 0.5 and 0.25; halfway gives 0.375, and an inertia of 2.4 at h
    // then yields 2.4 / 0.375 = 6.4.
    const double cA = p_inertiaA / p_stiffA;
    const double cB = p_inertiaB / p_stiffB;
    const double inverse = cA + p_t * (cB - cA);
    // The inverse is zero when both rectangles have no inertia, and can fall below zero when t
    // lies outside 0 to 1.
    if (!(inverse > 0.0))
        return p_stiffA;
    return p_inertiaH / inverse;
}

} // namespace

// The base starts empty and each record is duplicated, so the two lists own separate records and
// changing one leaves the other alone.
t_listeSectionProperties::t_listeSectionProperties(const t_listeSectionProperties& p_source)
    : TOwnedList<t_sectionProperties>() {
    SetCapacity(p_source.GetCount());
    for (int32_t i = 0; i < p_source.GetCount(); ++i)
        ajouter(*p_source.Items(i));
}

int32_t t_listeSectionProperties::ajouter(const t_sectionProperties& p_record) {
    return Add(std::make_unique<t_sectionProperties>(p_record));
}

// An index past the end does not leave a gap: index 7 on a list of three records stores the new
// one at index 3. A negative index appends too.
void t_listeSectionProperties::set_element(int32_t p_indice, const t_sectionProperties& p_record) {
    if (p_indice >= 0 && p_indice < GetCount())
        *Items(p_indice) = p_record;
    else
        ajouter(p_record);
}

// One pass over the unsorted list finds the neighbours and both extremes. For heights 5, 0, 10 and
// h = 6 the outputs are the records at 5 and 10; for h = 10 there is no upper one, so both are the
// record at 10.
bool t_listeSectionProperties::FindPropAvEtAp(float p_h, t_sectionProperties& p_avant,
                                              t_sectionProperties& p_apres) const {
    if (GetCount() == 0)
        return false;
    const t_sectionProperties* lower = nullptr;                // greatest height not above h
    const t_sectionProperties* upper = nullptr;                // least height above h
    const t_sectionProperties* lowest = f_items.front().get(); // least height overall
    const t_sectionProperties* highest = lowest;
    for (const auto& item : f_items) {
        const t_sectionProperties* r = item.get();
        if (r->Sec_Height <= p_h) {
            // The strict comparison keeps the first record met among equal heights.
            if (lower == nullptr || r->Sec_Height > lower->Sec_Height)
                lower = r;
        } else if (upper == nullptr || r->Sec_Height < upper->Sec_Height) {
            upper = r;
        }
        if (r->Sec_Height < lowest->Sec_Height)
            lowest = r;
        if (r->Sec_Height > highest->Sec_Height)
            highest = r;
    }
    if (lower != nullptr && upper != nullptr) {
        p_avant = *lower;
        p_apres = *upper;
    } else if (lower != nullptr) {
        p_avant = *highest;
        p_apres = *highest;
    } else {
        p_avant = *lowest;
        p_apres = *lowest;
    }
    return true;
}

t_sectionProperties t_listeSectionProperties::FindPropHMin() const {
    const t_sectionProperties* lowest = nullptr;
    for (const auto& item : f_items)
        if (lowest == nullptr || item->Sec_Height < lowest->Sec_Height)
            lowest = item.get();
    return lowest != nullptr ? *lowest : t_sectionProperties{};
}

// fmax passes over a NaN stiffness, and the maximum is narrowed to float only at the end.
float t_listeSectionProperties::GetESMax() const {
    double largest = 0.0;
    for (const auto& item : f_items)
        largest = std::fmax(largest, std::fabs(item->Sec_ES));
    return static_cast<float>(largest);
}

// The dimensions come in the order B, A, h, unlike the records and heights, where A comes first.
// The branches compare h with the heights stored in the records, while p_hA and p_hB serve only to
// compute t.
t_sectionProperties InterpolateSectionProperties(bool p_constantSection, const t_sectionProperties& p_A,
                                                 const t_sectionProperties& p_B, float p_h, float p_hA,
                                                 float p_hB, const t_vect2& p_dimB, const t_vect2& p_dimA,
                                                 const t_vect2& p_dimH) {
    t_sectionProperties result;
    if (p_constantSection)
        result = p_A;
    else if (p_h >= p_B.Sec_Height)
        result = p_B;
    else if (p_h <= p_A.Sec_Height || std::fabs(p_B.Sec_Height - p_A.Sec_Height) < kSameHeightDistance)
        result = p_A;
    else {
        const float rxA = ratio(p_dimH[0], p_dimA[0]);
        const float ryA = ratio(p_dimH[1], p_dimA[1]);
        const float rxB = ratio(p_dimH[0], p_dimB[0]);
        const float ryB = ratio(p_dimH[1], p_dimB[1]);
        // Heights too close together would make the quotient explode, so t stays at 0, the A end.
        const float t = std::fabs(p_hB - p_hA) < kSameHeightDistance ? 0.0f : (p_h - p_hA) / (p_hB - p_hA);

        // Each end is first rescaled to the dimensions at h, then the two are averaged with equal
        // weight; t plays no part. With equal depths and a width of 1 at h, an area of 100 at
        // width 2 becomes 50, one of 48 at width 0.8 becomes 60, and the result is 55.
        result.Sec_Area = (p_A.Sec_Area * rxA * ryA + p_B.Sec_Area * rxB * ryB) / 2.0f;
        result.Sec_I1 = (p_A.Sec_I1 * rxA * rxA * rxA * ryA + p_B.Sec_I1 * rxB * rxB * rxB * ryB) / 2.0f;
        result.Sec_I2 = (p_A.Sec_I2 * rxA * ryA * ryA * ryA + p_B.Sec_I2 * rxB * ryB * ryB * ryB) / 2.0f;
        result.Sec_J = (p_A.Sec_J * rxA * rxA * ryA * ryA + p_B.Sec_J * rxB * rxB * ryB * ryB) / 2.0f;
        result.Sec_I12 = 0.0f;
        const double td = t;
        result.Sec_ES = p_A.Sec_ES + td * (p_B.Sec_ES - p_A.Sec_ES);
        result.Sec_EIy = interpolate_stiffness(p_A.Sec_EIy, p_B.Sec_EIy, rect_iy(p_dimA), rect_iy(p_dimB),
                                               rect_iy(p_dimH), td);
        result.Sec_EIz = interpolate_stiffness(p_A.Sec_EIz, p_B.Sec_EIz, rect_iz(p_dimA), rect_iz(p_dimB),
                                               rect_iz(p_dimH), td);
        result.Sec_GJ = interpolate_stiffness(p_A.Sec_GJ, p_B.Sec_GJ, rect_ip(p_dimA), rect_ip(p_dimB),
                                              rect_ip(p_dimH), td);
        result.Sec_ML = lerp(p_A.Sec_ML, p_B.Sec_ML, t);
        result.Sec_kCisy = lerp(p_A.Sec_kCisy, p_B.Sec_kCisy, t);
        result.Sec_kCisz = lerp(p_A.Sec_kCisz, p_B.Sec_kCisz, t);
        result.Sec_BarySection = {lerp(p_A.Sec_BarySection[0], p_B.Sec_BarySection[0], t),
                                  lerp(p_A.Sec_BarySection[1], p_B.Sec_BarySection[1], t)};
        // A thickness missing at either end makes the result missing. Blending the marker -1 with
        // a thickness of 4 would give 1.5 halfway, which would pass for a real value.
        result.Sec_Thickness = (p_A.Sec_Thickness < 0.0f || p_B.Sec_Thickness < 0.0f)
                                   ? -1.0f
                                   : lerp(p_A.Sec_Thickness, p_B.Sec_Thickness, t);
    }
    // Set after the branches because the copied records bring their own height with them.
    result.Sec_Height = p_h;
    return result;
}

// Only lengths are scaled; areas, inertias, stiffnesses and linear masses keep their values.
void t_listeSectionProperties::ScaleLengths(float p_facteur) {
    for (int32_t i = 0; i < GetCount(); ++i) {
        t_sectionProperties& record = *Items(i);
        record.Sec_Height *= p_facteur;
        record.Sec_BarySection = {record.Sec_BarySection[0] * p_facteur,
                                  record.Sec_BarySection[1] * p_facteur};
        if (record.Sec_Thickness >= 0)
            record.Sec_Thickness *= p_facteur;
    }
}

} // namespace tv
