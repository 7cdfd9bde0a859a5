#include "curves/arc_polylines.h"

#include "foundation/numeric.h"
#include "foundation/vect_math.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace tv {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// A full turn as a 32-bit float (6.2831855): the circles divide this, not the exact value.
constexpr float kFullTurnF = static_cast<float>(kTwoPi);
constexpr int32_t kCirclePieces = 360;

} // namespace

int32_t arc_piece_count(double p_angle) {
    if (!std::isfinite(p_angle))
        return 4;
    const double degrees = p_angle / kArcDegree;
    if (degrees >= kArcMaxPieces)
        return kArcMaxPieces;
    const int64_t n = Round(degrees);
    return n <= 1 ? 4 : static_cast<int32_t>(n);
}

double SweepWithinTurn(double p_sweep, double p_magnitude) {
    // No angle at all: the piece count makes the least of it.
    if (!std::isfinite(p_sweep))
        return p_sweep;
    double a = std::fmod(p_sweep, kTwoPi);
    if (a < 0.0)
        a += kTwoPi;
    // Angles held in single precision end a whole turn a few of their units short of it, or,
    // a turn apart, just past it; a tiny arc between two angles close together stays one.
    const double precision = 8.0 * std::numeric_limits<float>::epsilon() * std::max(p_magnitude, kTwoPi);
    if (a == 0.0 || a > kTwoPi - precision || (a < precision && std::fabs(p_sweep) > kTwoPi / 2.0))
        return kTwoPi;
    return a;
}

double ArcSweepDegrees(double p_debut, double p_fin) {
    constexpr double kRadian = std::numbers::pi / 180.0;
    return SweepWithinTurn((p_fin - p_debut) * kRadian,
                           std::max(std::fabs(p_debut), std::fabs(p_fin)) * kRadian);
}

double EllipseSweep(double p_debut, double p_fin) {
    return SweepWithinTurn(p_fin - p_debut, std::max(std::fabs(p_debut), std::fabs(p_fin)));
}

std::unique_ptr<t_polygone_3d> PolyArc3d(t_vect3 p_centre, t_vect3 p_debut, t_vect3 p_fin,
                                         t_vect3 p_normale) {
    double a = vect3_signed_angle(vect3_sub(p_centre, p_debut), vect3_sub(p_centre, p_fin), p_normale);
    while (a < 0.0)
        a += kTwoPi;
    return PolyArc3dSweep(p_centre, p_debut, p_fin, p_normale, a);
}

std::unique_ptr<t_polygone_3d> PolyArc3dSweep(t_vect3 p_centre, t_vect3 p_debut, t_vect3 p_fin,
                                              t_vect3 p_normale, double a) {
    const t_vect3 axis = vect3_unit(p_normale);
    const int32_t n = arc_piece_count(a);
    const double step = a / n;
    auto poly = std::make_unique<t_polygone_3d>();
    poly->SetCapacity(n + 1);
    poly->ajouter(p_debut);
    for (int32_t k = 1; k < n; ++k)
        poly->ajouter(vect3_rotate_axis(p_centre, axis, p_debut, static_cast<float>(k * step)));
    poly->ajouter(p_fin);
    return poly;
}

std::unique_ptr<t_polygone_3d> PolyArc3dFromBulge(t_vect3 p_debut, t_vect3 p_fin, t_vect3 p_normale,
                                                  float p_bulge) {
    // A bulge of 0 has no centre (the radius is infinite): the vertex pair is a straight line.
    if (p_bulge == 0.0f)
        return PolySegment3d(p_debut, p_fin);
    const double t = 2.0 * std::atan(double(p_bulge));
    const float c = vect3_distance(p_debut, p_fin);
    const float R = static_cast<float>(std::fabs(c / 2.0 / std::sin(t)));
    const float h = static_cast<float>(R * std::cos(t));
    const t_vect3 d = vect3_unit(vect3_sub(p_debut, p_fin));
    const t_vect3 side = vect3_cross_ordered(p_normale, d, p_bulge <= 0.0f);
    const t_vect3 centre = vect3_add_scaled(vect3_add_scaled(p_debut, d, c / 2.0f), side, h);
    if (p_bulge > 0.0f)
        return PolyArc3d(centre, p_debut, p_fin, p_normale);
    auto poly = PolyArc3d(centre, p_fin, p_debut, p_normale);
    poly->inverser();
    return poly;
}

std::unique_ptr<t_polygone_3d> PolyCircle3d(t_vect3 p_centre, t_vect3 p_debut, t_vect3 p_normale) {
    const t_vect3 axis = vect3_unit(p_normale);
    auto poly = std::make_unique<t_polygone_3d>();
    poly->SetCapacity(kCirclePieces + 1);
    poly->ajouter(p_debut);
    for (int32_t k = 1; k < kCirclePieces; ++k)
        poly->ajouter(
            vect3_rotate_axis(p_centre, axis, p_debut, static_cast<float>(k) * kFullTurnF / kCirclePieces));
    poly->ajouter(p_debut);
    return poly;
}

std::unique_ptr<t_polygone_2d> PolyCircle2d(t_vect2 p_centre, t_vect2 p_debut) {
    const t_vect2 r = vect2_sub(p_centre, p_debut);
    auto poly = std::make_unique<t_polygone_2d>();
    poly->SetCapacity(kCirclePieces + 1);
    poly->Ajouter(p_debut);
    for (int32_t k = 1; k < kCirclePieces; ++k)
        poly->Ajouter(
            vect2_add(p_centre, vect2_rotate(r, static_cast<float>(k) * kFullTurnF / kCirclePieces)));
    poly->Ajouter(p_debut);
    return poly;
}

std::unique_ptr<t_polygone_3d> PolyEllipseArc3d(t_vect3 p_centre, t_vect3 p_finGrandAxe, t_vect3 p_normale,
                                                float p_rapport, float p_paramDebut, float p_paramFin) {
    const t_vect3 axe = vect3_sub(p_centre, p_finGrandAxe);
    const t_vect3 u = vect3_unit(axe);
    const float L = vect3_length(axe);
    const t_vect3 e = vect3_unit(vect3_cross(vect3_unit(p_normale), u));
    const t_vect3 U = vect3_scale(u, L);
    const t_vect3 V = vect3_scale(e, L * p_rapport);
    const double sweep = EllipseSweep(p_paramDebut, p_paramFin);
    const int32_t m = arc_piece_count(sweep);
    auto poly = std::make_unique<t_polygone_3d>();
    poly->SetCapacity(m + 1);
    for (int32_t o = 0; o <= m; ++o) {
        const double t = p_paramDebut + o * sweep / m;
        const t_vect3 on_u = vect3_scale(U, static_cast<float>(std::cos(t)));
        const t_vect3 on_v = vect3_scale(V, static_cast<float>(std::sin(t)));
        poly->ajouter(vect3_add(vect3_add(p_centre, on_u), on_v));
    }
    return poly;
}

std::unique_ptr<t_polygone_3d> PolySegment3d(t_vect3 p_A, t_vect3 p_B) {
    auto poly = std::make_unique<t_polygone_3d>();
    poly->ajouter(p_A);
    poly->ajouter(p_B);
    return poly;
}

} // namespace tv
