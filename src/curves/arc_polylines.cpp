#include "curves/arc_polylines.h"

#include "foundation/numeric.h"
#include "foundation/vect_math.h"

#include <algorithm>
#include <array>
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

double Arc3dSweep(t_vect3 p_centre, t_vect3 p_debut, t_vect3 p_fin, t_vect3 p_normale) {
    double a = vect3_signed_angle(vect3_sub(p_centre, p_debut), vect3_sub(p_centre, p_fin), p_normale);
    while (a < 0.0)
        a += kTwoPi;
    return a;
}

namespace {

// The points of each curve below, handed one by one to p_point in their order: the polyline and
// its box are made of the same numbers, worked out the same way.
template <class Point>
void arc_points(t_vect3 p_centre, t_vect3 p_debut, t_vect3 p_fin, t_vect3 p_normale, double a,
                Point&& p_point) {
    const t_vect3 axis = vect3_unit(p_normale);
    const int32_t n = arc_piece_count(a);
    const double step = a / n;
    p_point(p_debut);
    for (int32_t k = 1; k < n; ++k)
        p_point(vect3_rotate_axis(p_centre, axis, p_debut, static_cast<float>(k * step)));
    p_point(p_fin);
}

// Every circle turns by the same angles: their cosines and sines, as vect3_rotate_axis takes
// them, are worked out once.
struct CircleTerms {
    std::array<float, kCirclePieces> c{};
    std::array<float, kCirclePieces> s{};
};

const CircleTerms& circle_terms() {
    static const CircleTerms terms = [] {
        CircleTerms t;
        for (int32_t k = 0; k < kCirclePieces; ++k) {
            const float angle = static_cast<float>(k) * kFullTurnF / kCirclePieces;
            t.c[static_cast<size_t>(k)] = float(std::cos(double(angle)));
            t.s[static_cast<size_t>(k)] = float(std::sin(double(angle)));
        }
        return t;
    }();
    return terms;
}

template <class Point>
void circle_points(t_vect3 p_centre, t_vect3 p_debut, t_vect3 p_normale, Point&& p_point) {
    const t_vect3 axis = vect3_unit(p_normale);
    const CircleTerms& terms = circle_terms();
    p_point(p_debut);
    for (size_t k = 1; k < static_cast<size_t>(kCirclePieces); ++k)
        p_point(vect3_rotate_axis_by(p_centre, axis, p_debut, terms.c[k], terms.s[k]));
    p_point(p_debut);
}

template <class Point>
void ellipse_points(t_vect3 p_centre, t_vect3 p_finGrandAxe, t_vect3 p_normale, float p_rapport,
                    float p_paramDebut, float p_paramFin, Point&& p_point) {
    const t_vect3 axe = vect3_sub(p_centre, p_finGrandAxe);
    const t_vect3 u = vect3_unit(axe);
    const float L = vect3_length(axe);
    const t_vect3 e = vect3_unit(vect3_cross(vect3_unit(p_normale), u));
    const t_vect3 U = vect3_scale(u, L);
    const t_vect3 V = vect3_scale(e, L * p_rapport);
    const double sweep = EllipseSweep(p_paramDebut, p_paramFin);
    const int32_t m = arc_piece_count(sweep);
    for (int32_t o = 0; o <= m; ++o) {
        const double t = p_paramDebut + o * sweep / m;
        const t_vect3 on_u = vect3_scale(U, static_cast<float>(std::cos(t)));
        const t_vect3 on_v = vect3_scale(V, static_cast<float>(std::sin(t)));
        p_point(vect3_add(vect3_add(p_centre, on_u), on_v));
    }
}

template <class Walk> std::unique_ptr<t_polygone_3d> polyline_of(int32_t p_pieces, Walk&& p_walk) {
    auto poly = std::make_unique<t_polygone_3d>();
    poly->SetCapacity(p_pieces + 1);
    p_walk([&](t_vect3 p) { poly->ajouter(p); });
    return poly;
}

template <class Walk> t_box3 box_of(Walk&& p_walk) {
    t_box3 box;
    bool any = false;
    p_walk([&](t_vect3 p) {
        for (size_t k = 0; k < 3; ++k) {
            box.mini[k] = any ? std::min(box.mini[k], p[k]) : p[k];
            box.maxi[k] = any ? std::max(box.maxi[k], p[k]) : p[k];
        }
        any = true;
    });
    return box;
}

} // namespace

std::unique_ptr<t_polygone_3d> PolyArc3d(t_vect3 p_centre, t_vect3 p_debut, t_vect3 p_fin,
                                         t_vect3 p_normale) {
    return PolyArc3dSweep(p_centre, p_debut, p_fin, p_normale,
                          Arc3dSweep(p_centre, p_debut, p_fin, p_normale));
}

std::unique_ptr<t_polygone_3d> PolyArc3dSweep(t_vect3 p_centre, t_vect3 p_debut, t_vect3 p_fin,
                                              t_vect3 p_normale, double a) {
    return polyline_of(arc_piece_count(a),
                       [&](auto&& p_point) { arc_points(p_centre, p_debut, p_fin, p_normale, a, p_point); });
}

t_box3 BoxOfArc3dSweep(t_vect3 p_centre, t_vect3 p_debut, t_vect3 p_fin, t_vect3 p_normale, double p_sweep) {
    return box_of([&](auto&& p_point) { arc_points(p_centre, p_debut, p_fin, p_normale, p_sweep, p_point); });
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
    return polyline_of(kCirclePieces,
                       [&](auto&& p_point) { circle_points(p_centre, p_debut, p_normale, p_point); });
}

t_box3 BoxOfCircle3d(t_vect3 p_centre, t_vect3 p_debut, t_vect3 p_normale) {
    return box_of([&](auto&& p_point) { circle_points(p_centre, p_debut, p_normale, p_point); });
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
    return polyline_of(arc_piece_count(EllipseSweep(p_paramDebut, p_paramFin)), [&](auto&& p_point) {
        ellipse_points(p_centre, p_finGrandAxe, p_normale, p_rapport, p_paramDebut, p_paramFin, p_point);
    });
}

t_box3 BoxOfEllipseArc3d(t_vect3 p_centre, t_vect3 p_finGrandAxe, t_vect3 p_normale, float p_rapport,
                         float p_paramDebut, float p_paramFin) {
    return box_of([&](auto&& p_point) {
        ellipse_points(p_centre, p_finGrandAxe, p_normale, p_rapport, p_paramDebut, p_paramFin, p_point);
    });
}

std::unique_ptr<t_polygone_3d> PolySegment3d(t_vect3 p_A, t_vect3 p_B) {
    auto poly = std::make_unique<t_polygone_3d>();
    poly->ajouter(p_A);
    poly->ajouter(p_B);
    return poly;
}

} // namespace tv
