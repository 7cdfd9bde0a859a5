/*
 * Evaluates two curves as one over the parameter range 0 to 1, rescaling t for each part, and
 * measures how far a curve strays from its chord. RemplirAvec sets both parts and the split
 * together, and Point_a picks the part from them at each call. MaxDistanceFromChord needs only
 * Point_a, so it takes a joined curve as well as a simple one.
 */
#include "surface/courbes_jointes.h"

#include "foundation/vect_math.h"
#include "foundation/vect_value.h"

#include <cmath>
#include <utility>

namespace tv {

namespace {

// Samples of a curve between its ends when measuring its distance from its chord.
constexpr int32_t kChordSamples = 30;

} // namespace

T_CourbesJointes::T_CourbesJointes() : t_courbe({0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}) {}

T_CourbesJointes::~T_CourbesJointes() = default;

void T_CourbesJointes::RemplirAvec(OwnedOrBorrowed<t_courbe> p_courbe1, OwnedOrBorrowed<t_courbe> p_courbe2,
                                   float p_tempsSeparation) {
    // A part owned now and given back borrowed keeps its owner: the old reference moves in.
    auto keep_owned = [this](OwnedOrBorrowed<t_courbe>& pv_part) {
        if (pv_part.IsOwned() || pv_part.Get() == nullptr)
            return;
        for (OwnedOrBorrowed<t_courbe>* held : {&f_courbe1, &f_courbe2})
            if (held->IsOwned() && held->Get() == pv_part.Get()) {
                // Without this move, the assignments at the end would free the held curve while
                // the incoming reference still points to it. Searching both held parts also covers
                // curves that come back swapped.
                pv_part = std::move(*held);
                return;
            }
    };
    keep_owned(p_courbe1);
    keep_owned(p_courbe2);
    f_courbe1 = std::move(p_courbe1);
    f_courbe2 = std::move(p_courbe2);
    f_tempsSeparation = p_tempsSeparation;
}

t_vect3 T_CourbesJointes::Point_a(float t) const {
    if (f_courbe1.Get() != nullptr && f_courbe2.Get() != nullptr) {
        const float s = f_tempsSeparation;
        if (s <= 0.0f)
            return f_courbe2->Point_a(t);
        if (s >= 1.0f)
            return f_courbe1->Point_a(t);
        if (t < s)
            return f_courbe1->Point_a(t / s);
        // With s = 0.25, t = 0.1 reads the first part at 0.4 and t = 0.4 the second at 0.15 / 0.75
        // = 0.2; t = s is the start of the second.
        return f_courbe2->Point_a((t - s) / (1.0f - s));
    }
    if (f_courbe1.Get() != nullptr)
        return f_courbe1->Point_a(t);
    if (f_courbe2.Get() != nullptr)
        return f_courbe2->Point_a(t);
    return {0.0f, 0.0f, 0.0f};
}

float MaxDistanceFromChord(const t_courbe& p_courbe) {
    const t_vect3 P0 = p_courbe.Point_a(0.0f);
    const t_vect3 P1 = p_courbe.Point_a(1.0f);
    const t_vect3 D = point3d_sub(P1, P0);
    const bool pointChord = vect3_length_sq(D) == 0.0f;
    // Below any squared distance, so the first sample replaces it even at distance 0.
    float best = -1.0f;
    for (int32_t i = 1; i < kChordSamples; ++i) {
        const t_vect3 Q = p_courbe.Point_a(static_cast<float>(i) / static_cast<float>(kChordSamples));
        const t_vect3 F = pointChord ? P0 : vect3_project_on_line(Q, P0, D);
        const float d = vect3_distance_sq(Q, F);
        if (d > best)
            best = d;
    }
    return std::sqrt(best);
}

} // namespace tv
