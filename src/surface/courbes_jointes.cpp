#include "surface/courbes_jointes.h"

#include "foundation/vect_math.h"
#include "foundation/vect_value.h"

#include <cmath>

namespace tv {

namespace {

// Samples of a curve between its ends when measuring its distance from its chord.
constexpr int32_t kChordSamples = 30;

} // namespace

T_CourbesJointes::T_CourbesJointes() : t_courbe({0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}) {}

T_CourbesJointes::~T_CourbesJointes() {
    LibererParties(nullptr, nullptr);
}

void T_CourbesJointes::LibererParties(const t_courbe* p_garder1, const t_courbe* p_garder2) {
    auto liberer = [&](t_courbe*& pv_courbe, bool p_owned) {
        if (p_owned && pv_courbe != p_garder1 && pv_courbe != p_garder2)
            delete pv_courbe;
        pv_courbe = nullptr;
    };
    // One curve held as both parts is freed once.
    if (f_courbe1 == f_courbe2 && f_freeCourbe1OnDestroy && f_freeCourbe2OnDestroy)
        f_freeCourbe2OnDestroy = false;
    liberer(f_courbe1, f_freeCourbe1OnDestroy);
    liberer(f_courbe2, f_freeCourbe2OnDestroy);
}

void T_CourbesJointes::RemplirAvec(t_courbe* p_courbe1, bool p_freeCourbe1OnDestroy, t_courbe* p_courbe2,
                                   bool p_freeCourbe2OnDestroy, float p_tempsSeparation) {
    LibererParties(p_courbe1, p_courbe2);
    f_courbe1 = p_courbe1;
    f_freeCourbe1OnDestroy = p_freeCourbe1OnDestroy;
    f_courbe2 = p_courbe2;
    f_freeCourbe2OnDestroy = p_freeCourbe2OnDestroy;
    f_tempsSeparation = p_tempsSeparation;
}

t_vect3 T_CourbesJointes::Point_a(float t) const {
    if (f_courbe1 != nullptr && f_courbe2 != nullptr) {
        const float s = f_tempsSeparation;
        if (s <= 0.0f)
            return f_courbe2->Point_a(t);
        if (s >= 1.0f)
            return f_courbe1->Point_a(t);
        if (t < s)
            return f_courbe1->Point_a(t / s);
        return f_courbe2->Point_a((t - s) / (1.0f - s));
    }
    if (f_courbe1 != nullptr)
        return f_courbe1->Point_a(t);
    if (f_courbe2 != nullptr)
        return f_courbe2->Point_a(t);
    return {0.0f, 0.0f, 0.0f};
}

float MaxDistanceFromChord(const t_courbe& p_courbe) {
    const t_vect3 P0 = p_courbe.Point_a(0.0f);
    const t_vect3 P1 = p_courbe.Point_a(1.0f);
    const t_vect3 D = point3d_sub(P1, P0);
    const bool pointChord = vect3_length_sq(D) == 0.0f;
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
