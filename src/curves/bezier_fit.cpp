// Least-squares fit of one cubic Bezier element to a polyline, with a search of the parameter warp
// and Newton refinement of the point parameters.
//
// Sums are kept in 32-bit floats with every product formed in double, and the parameters and
// control points are stored as floats, so that the fit lands on the same figures wherever it runs.
#include "curves/bezier.h"

#include "foundation/numeric.h"
#include "foundation/tolerances.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tv {

namespace {

// The power search runs from this exponent ...
constexpr double kPowerFirst = 0.6;
// ... over this range.
constexpr double kPowerRange = 0.8;
// The simplification keeps points farther than this fraction of the developed length.
constexpr float kSimplifyFraction = 1.0f / 10000.0f;

struct Point2d {
    double x;
    double y;
};

Point2d lerp(Point2d a, Point2d b, double u) {
    return {a.x + (b.x - a.x) * u, a.y + (b.y - a.y) * u};
}

Point2d to_point(t_vect2 p) {
    return {double(p[0]), double(p[1])};
}

// Point, first and second derivative at u, each by de Casteljau.
struct Evaluation {
    Point2d B;
    Point2d D1;
    Point2d D2;
};

Evaluation evaluate(const t_4_points& p_P, double u) {
    const Point2d P0 = to_point(p_P[0]);
    const Point2d P1 = to_point(p_P[1]);
    const Point2d P2 = to_point(p_P[2]);
    const Point2d P3 = to_point(p_P[3]);
    const Point2d a = lerp(P0, P1, u);
    const Point2d b = lerp(P1, P2, u);
    const Point2d c = lerp(P2, P3, u);
    const Point2d ab = lerp(a, b, u);
    const Point2d bc = lerp(b, c, u);
    const Point2d D0{3.0 * (P1.x - P0.x), 3.0 * (P1.y - P0.y)};
    const Point2d Da{3.0 * (P2.x - P1.x), 3.0 * (P2.y - P1.y)};
    const Point2d Db{3.0 * (P3.x - P2.x), 3.0 * (P3.y - P2.y)};
    const Point2d E0{2.0 * (Da.x - D0.x), 2.0 * (Da.y - D0.y)};
    const Point2d E1{2.0 * (Db.x - Da.x), 2.0 * (Db.y - Da.y)};
    return {lerp(ab, bc, u), lerp(lerp(D0, Da, u), lerp(Da, Db, u), u), lerp(E0, E1, u)};
}

Point2d point_at(const t_4_points& p_P, double u) {
    return evaluate(p_P, u).B;
}

// Chord-length parameters of the points, warped by the power. Points that all coincide have no
// length to spread the parameters over: they all get 0.
void chord_parameters(const std::vector<t_vect2>& q, double p_power, std::vector<float>& u) {
    const size_t n = q.size();
    u[0] = 0.0f;
    double total = 0.0;
    for (size_t j = 1; j < n; ++j)
        total += std::hypot(double(q[j][0]) - double(q[j - 1][0]), double(q[j][1]) - double(q[j - 1][1]));
    double walked = 0.0;
    for (size_t j = 1; j < n; ++j) {
        walked += std::hypot(double(q[j][0]) - double(q[j - 1][0]), double(q[j][1]) - double(q[j - 1][1]));
        u[j] = total > 0.0 ? static_cast<float>(walked / total) : 0.0f;
    }
    for (size_t j = 0; j < n; ++j) {
        const double v = u[j];
        u[j] = static_cast<float>(p_power >= 1.0 ? std::pow(v, p_power)
                                                 : 1.0 - std::pow(1.0 - v, 2.0 - p_power));
    }
}

// One Newton step per point towards the foot of the point on the element; a zero denominator
// leaves the parameter alone. Parameters may leave 0..1.
void newton_parameters(const t_4_points& p_P, const std::vector<t_vect2>& q, std::vector<float>& u) {
    for (size_t j = 0; j < q.size(); ++j) {
        const Evaluation e = evaluate(p_P, u[j]);
        const double dx = e.B.x - double(q[j][0]);
        const double dy = e.B.y - double(q[j][1]);
        const double numerator = dx * e.D1.x + dy * e.D1.y;
        const double denominator = e.D1.x * e.D1.x + e.D1.y * e.D1.y + dx * e.D2.x + dy * e.D2.y;
        if (denominator != 0.0)
            u[j] = static_cast<float>(double(u[j]) - numerator / denominator);
    }
}

// P1 and P2 by least squares over the inner points, the ends fixed on the polyline's ends.
void least_squares(const std::vector<t_vect2>& q, const std::vector<float>& u, t_4_points& p_P) {
    const size_t n = q.size();
    const Point2d P0 = to_point(q.front());
    const Point2d P3 = to_point(q.back());
    float c11 = 0.0f;
    float c22 = 0.0f;
    float c12 = 0.0f;
    float X1x = 0.0f;
    float X1y = 0.0f;
    float X2x = 0.0f;
    float X2y = 0.0f;
    for (size_t j = 1; j + 1 < n; ++j) {
        const double t = u[j];
        const double s = 1.0 - t;
        const double b0 = s * s * s;
        const double b1 = 3.0 * t * s * s;
        const double b2 = 3.0 * t * t * s;
        const double b3 = t * t * t;
        c11 = static_cast<float>(c11 + b1 * b1);
        c22 = static_cast<float>(c22 + b2 * b2);
        c12 = static_cast<float>(c12 + b1 * b2);
        const double rx = double(q[j][0]) - b0 * P0.x - b3 * P3.x;
        const double ry = double(q[j][1]) - b0 * P0.y - b3 * P3.y;
        X1x = static_cast<float>(X1x + b1 * rx);
        X1y = static_cast<float>(X1y + b1 * ry);
        X2x = static_cast<float>(X2x + b2 * rx);
        X2y = static_cast<float>(X2y + b2 * ry);
    }
    p_P[0] = q.front();
    p_P[3] = q.back();
    const double det = double(c11) * c22 - double(c12) * c12;
    if (det == 0.0 || std::fabs(det) <= kSingularRatio * double(c11) * c22) {
        p_P[1] = p_P[0];
        p_P[2] = p_P[3];
        return;
    }
    p_P[1] = {static_cast<float>((double(c22) * X1x - double(c12) * X2x) / det),
              static_cast<float>((double(c22) * X1y - double(c12) * X2y) / det)};
    p_P[2] = {static_cast<float>((double(c11) * X2x - double(c12) * X1x) / det),
              static_cast<float>((double(c11) * X2y - double(c12) * X1y) / det)};
}

struct SubFit {
    int32_t iterations;
    double power;
    bool firstHoriz;
    bool lastHoriz;
};

// Runs the iterations on the element and returns the error of the last one: the sum of the
// distances between the points and the element at their parameters.
float sub_fit(t_element_bezier& p_element, const std::vector<t_vect2>& q, std::vector<float>& u,
              const SubFit& p_fit) {
    float error = 0.0f;
    for (int32_t k = 0; k < p_fit.iterations; ++k) {
        if (k == 0)
            chord_parameters(q, p_fit.power, u);
        else
            newton_parameters(p_element.GetP(), q, u);
        t_4_points P{};
        least_squares(q, u, P);
        if (p_fit.firstHoriz)
            P[1][1] = P[0][1];
        if (p_fit.lastHoriz)
            P[2][1] = P[3][1];
        // Through the setter, so that a straight element keeps its own rule for the inner points
        // and the next Newton step works on the element as it really stands.
        for (int32_t i = 0; i < 4; ++i)
            p_element.set_point_controle(i, P[static_cast<size_t>(i)]);
        if (k == p_fit.iterations - 1) {
            const t_4_points& fitted = p_element.GetP();
            for (size_t j = 0; j < q.size(); ++j) {
                const Point2d B = point_at(fitted, u[j]);
                error = static_cast<float>(error + std::hypot(B.x - double(q[j][0]), B.y - double(q[j][1])));
            }
        }
    }
    return error;
}

std::vector<t_vect2> points_to_fit(const t_polygone_2d& p_poly, bool p_simplify) {
    if (!p_simplify)
        return p_poly.Elements();
    const int32_t n = p_poly.GetCount();
    t_liste_Boolean fixed;
    for (int32_t i = 0; i < n; ++i)
        fixed.ajouter(i <= 1 || i >= n - 2);
    t_polygone_2d simplified;
    p_poly.DouglasPeucker(simplified, false, p_poly.longueur_dev() * kSimplifyFraction, 0.0f, &fixed,
                          nullptr);
    return simplified.Elements();
}

} // namespace

void t_element_bezier::FitPolyMethod3(const t_polygone_2d& p_poly, int32_t p_nbLoopPower, int32_t p_nbSubLoop,
                                      bool p_simplifyPolyBefore, bool p_constrainFirstTangentHoriz,
                                      bool p_constrainLastTangentHoriz) {
    const std::vector<t_vect2> q = points_to_fit(p_poly, p_simplifyPolyBefore);
    if (q.empty())
        return;
    std::vector<float> u(q.size(), 0.0f);
    const int32_t finalIterations = std::max(p_nbSubLoop, 1);
    if (p_nbLoopPower < 2) {
        // No range to search: the plain chord-length parameters.
        sub_fit(*this, q, u,
                {finalIterations, 1.0, p_constrainFirstTangentHoriz, p_constrainLastTangentHoriz});
        return;
    }
    const auto searchIterations = static_cast<int32_t>(std::max<int64_t>(Round(p_nbSubLoop / 2.0), 1));
    float bestError = 1e10f;
    double bestPower = 0.0;
    for (int32_t i = 0; i < p_nbLoopPower; ++i) {
        const double power = kPowerFirst + kPowerRange * i / (p_nbLoopPower - 1);
        const float error = sub_fit(*this, q, u, {searchIterations, power, false, false});
        if (error < bestError) {
            bestError = error;
            bestPower = power;
        }
    }
    sub_fit(*this, q, u,
            {finalIterations, bestPower, p_constrainFirstTangentHoriz, p_constrainLastTangentHoriz});
}

} // namespace tv
