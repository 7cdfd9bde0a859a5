// A curve made of two curves joined at a fixed parameter, and the largest distance of a curve
// from its chord. The joined curve serves the vertical curves of a sail whose foot is a profile:
// below the section nearest the clew they follow one curve, above it another.
#pragma once

#include "curves/courbe.h"
#include "foundation/owned_or_borrowed.h"

namespace tv {

class T_CourbesJointes : public t_courbe {
public:
    // No parts, separation 0.5. The base curve (0, 0, 0) to (1, 0, 0) is never evaluated.
    T_CourbesJointes();
    T_CourbesJointes(const T_CourbesJointes&) = delete;
    ~T_CourbesJointes() override;

    // Takes the two parts, each owned (a unique_ptr) or borrowed (OwnedOrBorrowed::Borrow), and
    // the parameter at which the first part ends; the parts it owned before are freed. A part it
    // owns that comes back borrowed stays alive and owned.
    void RemplirAvec(OwnedOrBorrowed<t_courbe> p_courbe1, OwnedOrBorrowed<t_courbe> p_courbe2,
                     float p_tempsSeparation);

    // Below the separation the first part at t / separation, from it on the second part at
    // (t - separation) / (1 - separation). A separation at or below 0 leaves only the second part,
    // at or above 1 only the first, each then read at t (the formulas would divide by zero). One
    // part alone is read at t; no part gives the origin.
    t_vect3 Point_a(float t) const override;

    t_courbe* Getcourbe1() const { return f_courbe1.Get(); }
    t_courbe* Getcourbe2() const { return f_courbe2.Get(); }
    // Whether the part is freed with the joined curve: true unless it is borrowed (also where
    // there is no part).
    bool GetfreeCourbe1OnDestroy() const { return f_courbe1.IsOwned(); }
    bool GetfreeCourbe2OnDestroy() const { return f_courbe2.IsOwned(); }
    float GettempsSeparation() const { return f_tempsSeparation; }

private:
    OwnedOrBorrowed<t_courbe> f_courbe1;
    OwnedOrBorrowed<t_courbe> f_courbe2;
    float f_tempsSeparation = 0.5f;
};

// The largest distance from the line through the curve's points at 0 and 1 of its points at
// i / 30, i = 1 .. 29. When both ends coincide, the distance from that end point.
float MaxDistanceFromChord(const t_courbe& p_courbe);

} // namespace tv
