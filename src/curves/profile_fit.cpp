// Fitting a profile curve to a section polyline.
#include "curves/profile_fit.h"

#include "curves/bezier.h"
#include "curves/courbe_bezier.h"
#include "curves/courbe_cubik.h"
#include "curves/polygone_2d.h"
#include "curves/splines.h"
#include "foundation/tolerances.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace tv {

namespace {

constexpr int32_t kMaxTangentSteps = 1000;
// A turn at the second (or next-to-last) point sharper than twice the turn at the next point
// and than 5 degrees is a measuring artefact at the end, and the point is dropped.
constexpr float kEndTurnMin = 0.0872664626f;
// The mode whose curve is two Bezier pieces joined at the maximum depth.
constexpr int32_t kModeTwoBezier = 3;
// Sections with fewer points than this are smoothed by a spline when asked.
constexpr int32_t kSmoothMaxPoints = 99;
constexpr int32_t kSmoothSamples = 200;
constexpr int32_t kFitLoops = 200;

// A value >= limit becomes limit - 0.01; a value <= -limit, or not a number, -(limit - 0.01).
float clamp_factor(float p_value, float p_limit) {
    const float inside = p_limit - 0.01f;
    if (p_value >= p_limit)
        return inside;
    if (!(p_value > -p_limit))
        return -inside;
    return p_value;
}

struct DirectFit {
    bool tangentIter;
    bool keepPo;
    float toleranceKeepPo;
    bool clampFactors;
    bool clampTangents;
    bool setTav;
    bool setTar;
    int32_t mode;
};

struct ProfileValues {
    float front = 0.0f;
    float draft = 0.0f;
    float camber = 0.0f;
    float back = 0.0f;
    float entryDeg = 0.0f;
    float exitDeg = 0.0f;
    float camber50 = 0.0f;
    float front2 = 0.0f;
    float back2 = 0.0f;

    void measure(const t_polygone_2d& p_poly, bool p_fixedDraft) {
        p_poly.SortirValeurPreciseComplet(front, draft, camber, back, entryDeg, exitDeg, camber50, front2,
                                          back2, p_fixedDraft, 0);
    }
};

// Moves one tangent factor until the curve's depth at p_x meets p_target, halving the step each
// time the depth crosses the target.
template <typename Get, typename Set>
void iterate_tangent(const t_courbe_cubik& p_curve, float p_x, float p_target, float p_sign,
                     float p_tolerance, Get p_get, Set p_set) {
    float step = 0.1f;
    float y = p_curve.Creux_a(p_x);
    float yPrev = y - 0.5f;
    for (int32_t i = 0; i < kMaxTangentSteps && std::fabs(y - p_target) > p_tolerance; ++i) {
        const bool below = y <= p_target;
        if (below != (yPrev <= p_target))
            step /= 2.0f;
        p_set(below ? p_get() + step * p_sign : p_get() - step * p_sign);
        yPrev = y;
        y = p_curve.Creux_a(p_x);
    }
}

void direct_fit(t_courbe_cubik& p_curve, const t_polygone_2d& W, const DirectFit& p_fit) {
    const float poCurrent = p_curve.GetPo();
    ProfileValues v;
    v.measure(W, false);
    float tolerance = std::fabs(v.camber) / 10000.0f;
    if (!(tolerance > kMinDepthTolerance))
        tolerance = kMinDepthTolerance;
    if (std::fabs(v.camber) < kFlatCamber) {
        v.draft = 0.5f;
        v.measure(W, true);
    }
    if (p_fit.keepPo && std::fabs(poCurrent - v.draft) > p_fit.toleranceKeepPo) {
        v.draft = poCurrent;
        v.measure(W, true);
    }
    if (p_fit.clampFactors) {
        constexpr float kFactorLimit = 20.0f;
        v.front = clamp_factor(v.front, kFactorLimit);
        v.back = clamp_factor(v.back, kFactorLimit);
        v.front2 = clamp_factor(v.front2, kFactorLimit);
        v.back2 = clamp_factor(v.back2, kFactorLimit);
    }
    if (v.camber < 0.0f) {
        v.entryDeg = -v.entryDeg;
        v.exitDeg = -v.exitDeg;
    }
    float tav = ProfileAngleToCubikTangent(p_fit.mode, v.entryDeg, v.camber, v.draft, v.front, 1.0f);
    float tar = ProfileAngleToCubikTangent(p_fit.mode, v.exitDeg, v.camber, 1.0f - v.draft, v.back, 1.0f);
    if (p_fit.clampTangents) {
        constexpr float kTangentLimit = 50.0f;
        tav = clamp_factor(tav, kTangentLimit);
        tar = clamp_factor(tar, kTangentLimit);
    }
    p_curve.SetVa(v.camber);
    p_curve.SetPo(v.draft);
    p_curve.SetC1(v.front);
    p_curve.SetC2(v.back);
    p_curve.SetPoTav(1.0f);
    p_curve.SetPoTar(1.0f);
    if (p_fit.setTav)
        p_curve.SetTav(tav);
    if (p_fit.setTar)
        p_curve.SetTar(tar);
    if (!p_fit.tangentIter)
        return;
    // The step direction that deepens the curve near the end: reversed for a curve on the other
    // side of the chord and again for a reversed shape factor.
    auto sign = [&](float p_factor) {
        float s = 1.0f;
        if (p_curve.GetVa() < 0.0f)
            s = -s;
        if (p_factor < 0.0f)
            s = -s;
        return s;
    };
    if (p_fit.setTav)
        iterate_tangent(
            p_curve, v.draft / 6.0f, v.front2, sign(p_curve.GetC1()), tolerance,
            [&] { return p_curve.GetTav(); }, [&](float t) { p_curve.SetTav(t); });
    if (p_fit.setTar)
        iterate_tangent(
            p_curve, 1.0f - (1.0f - v.draft) / 6.0f, v.back2, sign(p_curve.GetC2()), tolerance,
            [&] { return p_curve.GetTar(); }, [&](float t) { p_curve.SetTar(t); });
}

// Drops the second point (p_first) or the next-to-last point when it turns sharper than twice the
// turn of its inner neighbour and than 5 degrees.
void drop_sharp_end_turn(t_polygone_2d& D, bool p_first) {
    const int32_t n = D.GetCount();
    const int32_t vertex = p_first ? 1 : n - 2;
    const int32_t neighbour = p_first ? 2 : n - 3;
    const float threshold = std::max(2.0f * std::fabs(D.AngleAuPoint(neighbour, false, false)), kEndTurnMin);
    if (std::fabs(D.AngleAuPoint(vertex, false, false)) > threshold)
        D.supprimer_element(vertex);
}

void fit_two_bezier(t_courbe_cubik& p_curve, const t_polygone_2d& W, const t_polygone_2d* S) {
    if (W.GetCount() < 3) {
        p_curve.set_point_controle_adim(1, {0.5f, 0.0f});
        p_curve.set_point_controle_adim(3, {0.4f, 0.0f});
        p_curve.set_point_controle_adim(4, {0.6f, 0.0f});
        p_curve.set_point_controle_adim(5, {0.1f, 0.0f});
        p_curve.set_point_controle_adim(6, {0.9f, 0.0f});
        return;
    }
    t_polygone_2d D(W);
    D.SetAdim();
    constexpr int32_t kMinPointsForEndTurns = 6;
    if (D.GetCount() >= kMinPointsForEndTurns) {
        drop_sharp_end_turn(D, true);
        drop_sharp_end_turn(D, false);
    }
    int32_t k = 0;
    if (S != nullptr) {
        // The smooth curve places the maximum depth better than the raw points.
        t_polygone_2d smoothAdim(*S);
        smoothAdim.SetAdim();
        const t_vect2 deepest = smoothAdim.Items(smoothAdim.iPointCreuxMax());
        k = D.trouveIndicePointPlusProche(deepest);
        D.set_element(k, deepest);
    } else {
        k = D.iPointCreuxMax();
    }
    // The maximum depth ends the front and starts the back.
    t_polygone_2d frontPoly;
    t_polygone_2d backPoly;
    for (int32_t i = 0; i < D.GetCount(); ++i) {
        if (i <= k)
            frontPoly.Ajouter(D.Items(i));
        if (i >= k)
            backPoly.Ajouter(D.Items(i));
    }
    t_element_bezier front;
    t_element_bezier back;
    front.FitPolyMethod3(frontPoly, kFitLoops, kFitLoops, true, false, false);
    back.FitPolyMethod3(backPoly, kFitLoops, kFitLoops, true, false, false);
    p_curve.set_point_controle_adim(1, front.get_point_controle(3));
    p_curve.set_point_controle_adim(3, front.get_point_controle(2));
    p_curve.set_point_controle_adim(4, back.get_point_controle(1));
    p_curve.set_point_controle_adim(5, front.get_point_controle(1));
    p_curve.set_point_controle_adim(6, back.get_point_controle(2));
}

void scan_po(t_courbe_cubik& p_curve, const t_polygone_2d& W, DirectFit p_fit) {
    p_fit.tangentIter = true;
    p_fit.keepPo = true;
    p_fit.toleranceKeepPo = 0.0f;
    constexpr int32_t kFirstPercent = 10;
    constexpr int32_t kLastPercent = 90;
    float bestError = 1e10f;
    float bestPo = 0.5f;
    for (int32_t i = kFirstPercent; i <= kLastPercent; ++i) {
        const float po = static_cast<float>(i) / 100.0f;
        p_curve.SetPo(po);
        direct_fit(p_curve, W, p_fit);
        const float error = FitErrorProfile(W, p_curve);
        if (error < bestError) {
            bestError = error;
            bestPo = po;
        }
    }
    p_curve.SetPo(bestPo);
    direct_fit(p_curve, W, p_fit);
}

void fit_cubik(t_courbe_cubik& p_curve, const t_polygone_2d& p_poly, const DirectFit& p_fit,
               bool p_customResidual, bool p_smooth, bool p_scanPo) {
    p_curve.SetMode(p_fit.mode);
    // The residual replaces an added profile already present, so that one is dropped before the
    // fit: measured against it, the fit and the residual would follow the section less the old
    // profile, and every fit again (each reading of an edge-adapted seam) would give another curve.
    if (!p_customResidual)
        p_curve.SetTypeCourbeCustomAjouteAdim(0);
    p_curve.DefineCustomData(nullptr);
    std::unique_ptr<t_polygone_2d> smooth;
    const int32_t n = p_poly.GetCount();
    if (p_smooth && n >= 3 && n <= kSmoothMaxPoints) {
        T_NaturalSpline2d spline(BT2_FREE);
        spline.RemplirAvec(p_poly);
        smooth = spline.PolyCourbe(kSmoothSamples);
    }
    const bool twoBezier = p_fit.mode == kModeTwoBezier;
    const t_polygone_2d& W = smooth && !twoBezier ? *smooth : p_poly;
    if (twoBezier)
        fit_two_bezier(p_curve, W, smooth.get());
    else if (!p_scanPo || p_customResidual)
        direct_fit(p_curve, W, p_fit);
    else
        scan_po(p_curve, W, p_fit);
    p_curve.invalider_courbe();
    if (!p_customResidual)
        return;
    t_polygone_2d residual(W);
    residual.SetAdim();
    if (p_curve.GetTypeCourbeCustomAjouteAdim() < 0)
        p_curve.SetTypeCourbeCustomAjouteAdim(0);
    {
        auto editor = residual.Edit();
        std::vector<t_vect2>& points = editor.Points();
        for (size_t i = 1; i + 1 < points.size(); ++i)
            points[i][1] -= p_curve.Creux_a(points[i][0]);
    }
    p_curve.DefineCustomData(&residual);
    p_curve.invalider_courbe();
}

} // namespace

float ProfileAngleToCubikTangent(int32_t p_mode, float p_angleDeg, float p_camber, float p_draft,
                                 float p_front, float p_scale) {
    if (std::fabs(p_front) <= kFactorEpsilon || std::fabs(p_camber) <= kFactorEpsilon)
        return 0.0f;
    const double a = std::tan(double(p_angleDeg) * std::numbers::pi / 180.0);
    double result = 0.0;
    switch (p_mode) {
    case 0:
    case 1:
        result = a * (double(p_draft) / 2.0) / p_camber / p_front;
        break;
    case 2:
    case 4:
        result = a * (double(p_draft) * p_scale / 2.0) / p_camber / p_front;
        break;
    case kModeTwoBezier:
        result = a * p_scale * p_draft / p_camber;
        break;
    default:
        break;
    }
    return static_cast<float>(result);
}

float FitErrorProfile(const t_polygone_2d& p_poly, const t_courbe& p_courbe) {
    constexpr int32_t kIntervals = 40;
    const bool measured = p_poly.GetCount() >= 3;
    const double chord = p_courbe.GetLc();
    float sum = 0.0f;
    for (int32_t i = 1; i < kIntervals; ++i) {
        const float t = static_cast<float>(i) / kIntervals;
        const double curveDepth = chord * p_courbe.Creux_a(t);
        const double e = measured ? p_poly.Creux_a(t) - curveDepth : curveDepth;
        sum = static_cast<float>(sum + e * e);
    }
    return sum;
}

bool FitCourbeToProfilePoly(t_courbe& p_courbe, const t_polygone_2d& p_poly, bool p_tangentIter,
                            bool p_keepPo, float p_toleranceKeepPo, bool p_clampFactors, bool p_clampTangents,
                            bool p_customResidual, bool p_setTav, bool p_setTar, int32_t p_mode,
                            bool p_smooth, bool p_scanPo) {
    // Without a chord there is no frame to measure the section in: the curve keeps its shape.
    if (p_poly.GetCount() < 2 || !(p_poly.longueur_corde() >= kNoDirectionLength))
        return false;
    if (auto* cubik = dynamic_cast<t_courbe_cubik*>(&p_courbe)) {
        const DirectFit fit{p_tangentIter,   p_keepPo, p_toleranceKeepPo, p_clampFactors,
                            p_clampTangents, p_setTav, p_setTar,          p_mode};
        fit_cubik(*cubik, p_poly, fit, p_customResidual, p_smooth, p_scanPo);
        return true;
    }
    if (auto* bezier = dynamic_cast<t_courbe_bezier*>(&p_courbe)) {
        t_polygone_2d adim(p_poly);
        adim.SetAdim();
        bezier->InitFromPolyAdim(adim);
        return true;
    }
    return false;
}

} // namespace tv
