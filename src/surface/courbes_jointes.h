// A curve made of two curves joined at a fixed parameter, and the largest distance of a curve
// from its chord. The joined curve serves the vertical curves of a sail whose foot is a profile:
// below the section nearest the clew they follow one curve, above it another.
#pragma once

#include "curves/courbe.h"

namespace tv {

class T_CourbesJointes : public t_courbe {
public:
    // No parts, separation 0.5, both parts owned once given. The base curve (0, 0, 0) to
    // (1, 0, 0) is never evaluated.
    T_CourbesJointes();
    T_CourbesJointes(const T_CourbesJointes&) = delete;
    // Frees the parts it owns.
    ~T_CourbesJointes() override;

    // Frees the parts it owns now (a part given again is kept), then takes the two curves, whether
    // it owns each, and the parameter at which the first part ends.
    void RemplirAvec(t_courbe* p_courbe1, bool p_freeCourbe1OnDestroy, t_courbe* p_courbe2,
                     bool p_freeCourbe2OnDestroy, float p_tempsSeparation);

    // Below the separation the first part at t / separation, from it on the second part at
    // (t - separation) / (1 - separation). A separation at or below 0 leaves only the second part,
    // at or above 1 only the first, each then read at t (the formulas would divide by zero). One
    // part alone is read at t; no part gives the origin.
    t_vect3 Point_a(float t) const override;

    t_courbe* Getcourbe1() const { return f_courbe1; }
    t_courbe* Getcourbe2() const { return f_courbe2; }
    bool GetfreeCourbe1OnDestroy() const { return f_freeCourbe1OnDestroy; }
    bool GetfreeCourbe2OnDestroy() const { return f_freeCourbe2OnDestroy; }
    float GettempsSeparation() const { return f_tempsSeparation; }

private:
    void LibererParties(const t_courbe* p_garder1, const t_courbe* p_garder2);

    // Each part is owned when its flag is set, borrowed otherwise.
    t_courbe* f_courbe1 = nullptr;
    bool f_freeCourbe1OnDestroy = true;
    t_courbe* f_courbe2 = nullptr;
    bool f_freeCourbe2OnDestroy = true;
    float f_tempsSeparation = 0.5f;
};

// The largest distance from the line through the curve's points at 0 and 1 of its points at
// i / 30, i = 1 .. 29. When both ends coincide, the distance from that end point.
float MaxDistanceFromChord(const t_courbe& p_courbe);

} // namespace tv
