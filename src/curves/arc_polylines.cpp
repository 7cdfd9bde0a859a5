#include "curves/arc_polylines.h"

#include "foundation/numeric.h"
#include "foundation/vect_math.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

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

// Every circle turns by the same angles: their cosines and sines, as vect3_rotate_axis takes
// them, are worked out once.
struct CircleTerms {
    std::array<float, kCirclePieces> c{};
    std::array<float, kCirclePieces> s{};
};

float circle_angle(int32_t k) {
    return static_cast<float>(k) * kFullTurnF / kCirclePieces;
}

const CircleTerms& circle_terms() {
    static const CircleTerms terms = [] {
        CircleTerms t;
        for (int32_t k = 0; k < kCirclePieces; ++k) {
            t.c[static_cast<size_t>(k)] = float(std::cos(double(circle_angle(k))));
            t.s[static_cast<size_t>(k)] = float(std::sin(double(circle_angle(k))));
        }
        return t;
    }();
    return terms;
}

// A curve's points as its polyline has them: First() (a given point, or none), Point(k) for k
// from Low() to High(), worked out at Angle(k), then Last() (or none). The points at the angles
// lie, one coordinate at a time, on base + along cos(angle) + across sin(angle) within Wave's
// error: that is how a box finds the few points that can hold its corners.
struct Wave {
    double along = 0;
    double across = 0;
    double error = 0;
    // Every point has the same value of that coordinate, to the bit.
    bool constant = false;
};

constexpr double kUnit = std::numeric_limits<float>::epsilon() / 2;

bool finite(t_vect3 p) {
    return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]);
}

// The arc, or the whole circle, that turns p_debut about the axis through p_centre.
struct Rotation {
    t_vect3 centre{};
    t_vect3 debut{};
    t_vect3 fin{};
    t_vect3 axis{};
    int32_t n = 0;
    double pas = 0;
    bool circle = false;

    bool HasFirst() const { return true; }
    bool HasLast() const { return true; }
    t_vect3 First() const { return debut; }
    t_vect3 Last() const { return fin; }
    int32_t Low() const { return 1; }
    int32_t High() const { return n - 1; }
    double Angle(int32_t k) const {
        return circle ? double(circle_angle(k)) : double(static_cast<float>(k * pas));
    }
    double Start() const { return 0.0; }
    double Step() const { return circle ? double(kFullTurnF) / kCirclePieces : pas; }
    t_vect3 Point(int32_t k) const {
        if (circle) {
            const CircleTerms& terms = circle_terms();
            return vect3_rotate_axis_by(centre, axis, debut, terms.c[static_cast<size_t>(k)],
                                        terms.s[static_cast<size_t>(k)]);
        }
        return vect3_rotate_axis(centre, axis, debut, static_cast<float>(k * pas));
    }
    bool Finite() const {
        return finite(centre) && finite(debut) && finite(fin) && finite(axis) && std::isfinite(pas);
    }
    // A point is centre + M(angle) (debut - centre) rounded in floats, its coordinate i the sum
    // of the rotated vector's and the centre's, which rounds monotonically in the first: the
    // corners come from the points where the rotated vector's coordinate is least and greatest.
    Wave Coordinate(size_t i) const {
        const t_vect3 q = vect3_sub(centre, debut);
        const std::array<double, 3> d{axis[0], axis[1], axis[2]};
        const std::array<double, 3> v{q[0], q[1], q[2]};
        Wave w;
        // A turn about a coordinate axis keeps that coordinate of a point in the plane of the
        // centre: each rotated vector's is +0 whatever the angle.
        const size_t j = (i + 1) % 3;
        const size_t l = (i + 2) % 3;
        if (d[j] == 0 && d[l] == 0 && std::fabs(d[i]) == 1 && v[i] == 0) {
            w.constant = true;
            return w;
        }
        const double dq = d[0] * v[0] + d[1] * v[1] + d[2] * v[2];
        w.along = v[i] - d[i] * dq;
        w.across = d[j] * v[l] - d[l] * v[j];
        const double m = std::max({1.0, std::fabs(d[0]), std::fabs(d[1]), std::fabs(d[2])});
        // The turn's terms, its products and sums in floats, each rounded once: some thirty units
        // of the last place of the vector's size; twice that, and the doubles' own rounding.
        w.error = (64 * kUnit + 1e-12) * m * m * (std::fabs(v[0]) + std::fabs(v[1]) + std::fabs(v[2]));
        return w;
    }
};

struct Ellipse {
    t_vect3 centre{};
    t_vect3 U{};
    t_vect3 V{};
    double debut = 0;
    double sweep = 0;
    int32_t m = 0;

    bool HasFirst() const { return false; }
    bool HasLast() const { return false; }
    t_vect3 First() const { return {}; }
    t_vect3 Last() const { return {}; }
    int32_t Low() const { return 0; }
    int32_t High() const { return m; }
    double Angle(int32_t o) const { return debut + o * sweep / m; }
    double Start() const { return debut; }
    double Step() const { return sweep / m; }
    t_vect3 Point(int32_t o) const {
        const double t = Angle(o);
        const t_vect3 on_u = vect3_scale(U, static_cast<float>(std::cos(t)));
        const t_vect3 on_v = vect3_scale(V, static_cast<float>(std::sin(t)));
        return vect3_add(vect3_add(centre, on_u), on_v);
    }
    bool Finite() const {
        return finite(centre) && finite(U) && finite(V) && std::isfinite(debut) && std::isfinite(sweep);
    }
    // A point is centre + U cos + V sin rounded in floats: its error grows with the centre's size.
    Wave Coordinate(size_t i) const {
        Wave w;
        // No extent along that axis: each point's coordinate is the centre's, but for a centre
        // at -0, which the sums may turn into +0.
        if (U[i] == 0 && V[i] == 0 && !(centre[i] == 0 && std::signbit(centre[i]))) {
            w.constant = true;
            return w;
        }
        w.along = U[i];
        w.across = V[i];
        w.error = (16 * kUnit + 1e-12) *
                  (std::fabs(double(centre[i])) + std::fabs(double(U[i])) + std::fabs(double(V[i])));
        return w;
    }
};

Ellipse make_ellipse(t_vect3 p_centre, t_vect3 p_finGrandAxe, t_vect3 p_normale, float p_rapport,
                     float p_paramDebut, float p_paramFin) {
    const t_vect3 axe = vect3_sub(p_centre, p_finGrandAxe);
    const t_vect3 u = vect3_unit(axe);
    const float L = vect3_length(axe);
    const t_vect3 e = vect3_unit(vect3_cross(vect3_unit(p_normale), u));
    Ellipse ellipse;
    ellipse.centre = p_centre;
    ellipse.U = vect3_scale(u, L);
    ellipse.V = vect3_scale(e, L * p_rapport);
    ellipse.debut = p_paramDebut;
    ellipse.sweep = EllipseSweep(p_paramDebut, p_paramFin);
    ellipse.m = arc_piece_count(ellipse.sweep);
    return ellipse;
}

Rotation make_arc(t_vect3 p_centre, t_vect3 p_debut, t_vect3 p_fin, t_vect3 p_normale, double a) {
    Rotation arc;
    arc.centre = p_centre;
    arc.debut = p_debut;
    arc.fin = p_fin;
    arc.axis = vect3_unit(p_normale);
    arc.n = arc_piece_count(a);
    arc.pas = a / arc.n;
    return arc;
}

Rotation make_circle(t_vect3 p_centre, t_vect3 p_debut, t_vect3 p_normale) {
    Rotation circle;
    circle.centre = p_centre;
    circle.debut = p_debut;
    circle.fin = p_debut;
    circle.axis = vect3_unit(p_normale);
    circle.n = kCirclePieces;
    circle.circle = true;
    return circle;
}

template <class Curve> std::unique_ptr<t_polygone_3d> polyline_of(const Curve& p_curve) {
    auto poly = std::make_unique<t_polygone_3d>();
    poly->SetCapacity(p_curve.High() - p_curve.Low() + 1 + int32_t(p_curve.HasFirst()) +
                      int32_t(p_curve.HasLast()));
    if (p_curve.HasFirst())
        poly->ajouter(p_curve.First());
    for (int32_t k = p_curve.Low(); k <= p_curve.High(); ++k)
        poly->ajouter(p_curve.Point(k));
    if (p_curve.HasLast())
        poly->ajouter(p_curve.Last());
    return poly;
}

// Marks the indices whose points may hold the greatest value of along cos + across sin (shifted
// by the coordinate's base); false when they cannot be told apart from the others (a wave within
// its error of flat, numbers that are no numbers, angles over more than a turn or so).
template <class Curve>
bool mark_greatest(const Curve& p_curve, double p_along, double p_across, double p_error,
                   std::vector<uint8_t>& pv_marks) {
    const double rho = std::hypot(p_along, p_across);
    const double phi = std::atan2(p_across, p_along);
    const double h = p_curve.Step();
    const int32_t lo = p_curve.Low();
    const int32_t hi = p_curve.High();
    if (!(rho > 0) || !std::isfinite(rho) || !std::isfinite(phi) || !(h > 0) || !std::isfinite(h))
        return false;
    const double start = p_curve.Start();
    const auto value = [&](int32_t k) {
        const double t = p_curve.Angle(k);
        return p_along * std::cos(t) + p_across * std::sin(t);
    };
    const auto nearest = [&](double t) {
        return static_cast<int32_t>(std::clamp(std::round((t - start) / h), double(lo), double(hi)));
    };
    // A value the greatest reaches at least: at either end, and where the angles come nearest
    // to phi.
    double least_greatest = std::max(value(lo), value(hi));
    // The angles are those of the indices, start + k h, within far less than a step (they are
    // rounded once or twice in floats): an index is told from its angle within two.
    const double first = p_curve.Angle(lo);
    const double last = p_curve.Angle(hi);
    if (!std::isfinite(first) || !std::isfinite(last) || last - first > 1.01 * kTwoPi ||
        !(16 * std::numeric_limits<float>::epsilon() * (std::fabs(first) + std::fabs(last)) < h))
        return false;
    const double jlo = std::floor((first - phi) / kTwoPi) - 1;
    const double jhi = std::ceil((last - phi) / kTwoPi) + 1;
    for (double j = jlo; j <= jhi; ++j)
        least_greatest = std::max(least_greatest, value(nearest(phi + kTwoPi * j)));
    // Every point whose value lies more than twice the error below it is below the greatest
    // point's: the others are marked, within a wide margin of angle and of index.
    const double tau = (least_greatest - 2 * p_error) / rho - 1e-9;
    if (!(tau > -1))
        return false;
    const double w = std::acos(std::min(1.0, tau)) + 1e-9;
    for (double j = jlo; j <= jhi; ++j) {
        const double from = std::floor((phi + kTwoPi * j - w - start) / h) - 2;
        const double to = std::ceil((phi + kTwoPi * j + w - start) / h) + 2;
        if (to < lo || from > hi)
            continue;
        const int32_t a = static_cast<int32_t>(std::max(from, double(lo)));
        const int32_t b = static_cast<int32_t>(std::min(to, double(hi)));
        for (int32_t k = a; k <= b; ++k)
            pv_marks[static_cast<size_t>(k - lo)] = 1;
    }
    return true;
}

// The box of the curve's polyline, worked out from the points that can hold its corners, taken
// in the polyline's order, as the polyline's box takes them: the same numbers to the bit.
template <class Curve> t_box3 box_of(const Curve& p_curve) {
    const int32_t lo = p_curve.Low();
    const int32_t hi = p_curve.High();
    std::vector<uint8_t> marks(static_cast<size_t>(std::max(0, hi - lo + 1)), 0);
    bool all = !p_curve.Finite();
    for (size_t i = 0; i < 3 && !all; ++i) {
        const Wave w = p_curve.Coordinate(i);
        if (w.constant) {
            if (!marks.empty())
                marks.front() = 1;
            continue;
        }
        all = !mark_greatest(p_curve, w.along, w.across, w.error, marks) ||
              !mark_greatest(p_curve, -w.along, -w.across, w.error, marks);
    }
    t_box3 box;
    bool any = false;
    const auto add = [&](t_vect3 p) {
        for (size_t k = 0; k < 3; ++k) {
            box.mini[k] = any ? std::min(box.mini[k], p[k]) : p[k];
            box.maxi[k] = any ? std::max(box.maxi[k], p[k]) : p[k];
        }
        any = true;
    };
    if (p_curve.HasFirst())
        add(p_curve.First());
    for (int32_t k = lo; k <= hi; ++k)
        if (all || marks[static_cast<size_t>(k - lo)] != 0)
            add(p_curve.Point(k));
    if (p_curve.HasLast())
        add(p_curve.Last());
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
    return polyline_of(make_arc(p_centre, p_debut, p_fin, p_normale, a));
}

t_box3 BoxOfArc3dSweep(t_vect3 p_centre, t_vect3 p_debut, t_vect3 p_fin, t_vect3 p_normale, double p_sweep) {
    return box_of(make_arc(p_centre, p_debut, p_fin, p_normale, p_sweep));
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
    return polyline_of(make_circle(p_centre, p_debut, p_normale));
}

t_box3 BoxOfCircle3d(t_vect3 p_centre, t_vect3 p_debut, t_vect3 p_normale) {
    return box_of(make_circle(p_centre, p_debut, p_normale));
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
    return polyline_of(make_ellipse(p_centre, p_finGrandAxe, p_normale, p_rapport, p_paramDebut, p_paramFin));
}

t_box3 BoxOfEllipseArc3d(t_vect3 p_centre, t_vect3 p_finGrandAxe, t_vect3 p_normale, float p_rapport,
                         float p_paramDebut, float p_paramFin) {
    return box_of(make_ellipse(p_centre, p_finGrandAxe, p_normale, p_rapport, p_paramDebut, p_paramFin));
}

std::unique_ptr<t_polygone_3d> PolySegment3d(t_vect3 p_A, t_vect3 p_B) {
    auto poly = std::make_unique<t_polygone_3d>();
    poly->ajouter(p_A);
    poly->ajouter(p_B);
    return poly;
}

} // namespace tv
