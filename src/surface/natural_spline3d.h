// A smooth curve through a list of 3D points: one cubic polynomial per segment, the points at
// uniform parameters from 0 to 1. Free ends have no curvature at the ends; clamped ends take the
// end chords as end derivatives. Only Point_a is provided; the other curve operations raise the
// curve base's error.
#pragma once

#include "curves/courbe.h"
#include "foundation/listes.h"

#include <cstdint>
#include <memory>

namespace tv {

enum class BoundaryNaturalSplineType : uint8_t { BT_FREE = 0, BT_CLAMPED = 1, BT_CLOSED = 2 };

class T_NaturalSpline3d : public t_courbe {
public:
    // Placed from (0, 0, 0) to (0, 1, 0) with direction (1, 0, 0), not fitted. BT_CLOSED has no
    // fit and raises std::logic_error.
    explicit T_NaturalSpline3d(BoundaryNaturalSplineType eType);
    ~T_NaturalSpline3d() override;

    // Fits the spline through the points, replacing any previous fit. One point gets parameter
    // 0; no point gives TMin = TMax = 0.
    void RemplirAvec(const t_liste_vect3& p_listePoints);
    bool EstOk() const { return f_isOk; }
    BoundaryNaturalSplineType GetboundaryType() const { return f_boundaryType; }

    // Three points or more: the cubic of the segment holding t, t kept within TMin..TMax. Two
    // points: the straight line through them, extended beyond. One: that point. None: origin.
    t_vect3 Point_a(float p_t) const override;

    int32_t GetSegments() const { return m_iSegments; }
    float GetTMin() const { return m_fTMin; }
    float GetTMax() const { return m_fTMax; }
    // The fitted data, empty before the first fit.
    const t_liste_vect3& GetA() const { return m_akA; }
    const t_liste_vect3& GetB() const { return m_akB; }
    const t_liste_vect3& GetC() const { return m_akC; }
    const t_liste_vect3& GetD() const { return m_akD; }
    const t_liste_reels& GetTime() const { return m_afTime; }

private:
    void ComputeFree();
    void ComputeClamped();
    // Back substitution shared by both end conditions, from C[n] down to 0.
    void BackSubstitute(const std::vector<float>& p_dt, const std::vector<float>& p_mu,
                        const std::vector<t_vect3>& p_z);

    BoundaryNaturalSplineType f_boundaryType = BoundaryNaturalSplineType::BT_FREE;
    bool f_isOk = false;
    t_liste_vect3 m_akA;
    t_liste_vect3 m_akB;
    t_liste_vect3 m_akC;
    t_liste_vect3 m_akD;
    int32_t m_iSegments = 0;
    t_liste_reels m_afTime;
    float m_fTMin = 0.0f;
    float m_fTMax = 0.0f;
};

} // namespace tv
