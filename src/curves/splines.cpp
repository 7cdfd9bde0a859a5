// Chord splines and natural parametric splines.
#include "curves/splines.h"

#include "curves/courbe.h"
#include "curves/listes_polygones.h"
#include "curves/polygone_3d.h"
#include "foundation/matrice.h"
#include "foundation/tolerances.h"
#include "foundation/vect_math.h"
#include "platform/notifier.h"

#include <cmath>
#include <vector>

namespace tv {

namespace {

// The 1/3 of the coefficient formulas, as the 32-bit float the stored values were made with.
constexpr float kOneThird = 0.33333334f;
// Chords sampled for the developed length.
constexpr int32_t kLDevChords = 30;
// Intervals sampled for the profile values when none are asked for.
constexpr int32_t kDefaultProfileIntervals = 100;
// Points of the polyline written to DXF.
constexpr int32_t kDxfPoints = 100;

// p_s is a squared distance r * r, so the value is 2 * r^2 * ln(r). It tends to 0 as r does, which
// is why tiny arguments give 0 and log is not asked for the logarithm of 0.
double kernel(double s) {
    return s < kKernelMinSq ? 0.0 : s * std::log(s);
}

// Inverts p_matrix and multiplies by p_rhs; false when the inversion reports a failure or a
// result is not finite.
bool solve_by_inverse(const t_matrice& p_matrix, const t_liste_reels& p_rhs, t_liste_reels& p_result) {
    uint8_t error = 0;
    const std::unique_ptr<t_matrice> inverse = p_matrix.InverserMatrice(error);
    // The result is emptied before the failure test. After a failed inversion it is empty, while
    // after a non-finite value it still has its full length, so callers must go by the return
    // value and not by the count.
    p_result.vider();
    if (error != 0 || !inverse)
        return false;
    const std::unique_ptr<t_liste_reels> x = inverse->Mul_Vecteur(p_rhs);
    bool ok = true;
    for (int32_t i = 0; i < x->GetCount(); ++i) {
        ok = ok && std::isfinite(x->GET_valeur(i));
        p_result.Ajouter(x->GET_valeur(i));
    }
    return ok;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// t_Spline
// ---------------------------------------------------------------------------------------------

float t_Spline::GetLc() const {
    // nbPoles() is -1 for a spline that holds no list, so this test covers both the missing and
    // the empty list.
    if (nbPoles() < 1)
        return 0.0f;
    return vect2_distance(ListePoints(0), ListePoints(nbPoles() - 1));
}

// The length is that of 30 chords between points evenly spaced in the parameter, not an exact
// integral. The first chord starts at the first pole itself, the others at points evaluated on the
// curve.
float t_Spline::GetLDev() const {
    if (!EstOk())
        return 0.0f;
    t_vect2 previous = nbPoles() < 1 ? t_vect2{0.0f, 0.0f} : ListePoints(0);
    float length = 0.0f;
    for (int32_t i = 1; i <= kLDevChords; ++i) {
        const t_vect2 p = SplinePoint_a(static_cast<float>(i) / static_cast<float>(kLDevChords));
        length += vect2_distance(previous, p);
        previous = p;
    }
    return length;
}

std::unique_ptr<t_polygone_2d> t_Spline::PolyCourbe(int32_t p_nbPoints) const {
    auto poly = std::make_unique<t_polygone_2d>();
    FillPolyCourbe(p_nbPoints, *poly);
    return poly;
}

// Both ends of the parameter range are sampled: 5 points give t = 0, 0.25, 0.5, 0.75 and 1. A
// count of zero or less leaves the list empty.
void t_Spline::FillPolyCourbe(int32_t p_nbPoints, t_liste_vect2& p_poly) const {
    p_poly.vider();
    // A single point is handled apart because the step below divides by p_nbPoints - 1.
    if (p_nbPoints == 1)
        p_poly.Ajouter(SplinePoint_a(0.0f));
    for (int32_t k = 0; p_nbPoints > 1 && k < p_nbPoints; ++k)
        p_poly.Ajouter(SplinePoint_a(static_cast<float>(k) / static_cast<float>(p_nbPoints - 1)));
}

bool t_Spline::SortirValeur(float& pv_Front, float& pv_Draft, float& pv_Camber, float& pv_Back,
                            float& pv_EntryDeg, float& pv_ExitDeg, float& pv_camber50,
                            int32_t p_precisionSpline) const {
    const int32_t intervals = p_precisionSpline <= 0 ? kDefaultProfileIntervals : p_precisionSpline;
    t_polygone_2d poly;
    // One point more than the number of intervals, since both ends count: the default of 100
    // intervals samples 101 points. The polyline then does the measuring, so the precision of the
    // values depends on this sampling.
    FillPolyCourbe(intervals + 1, poly);
    poly.SortirValeurPrecise(pv_Front, pv_Draft, pv_Camber, pv_Back, pv_EntryDeg, pv_ExitDeg, pv_camber50, 0);
    return true;
}

void t_Spline::EcrireDansFichierDXF(const std::string& p_nomFichier) const {
    const std::unique_ptr<t_polygone_2d> points = PolyCourbe(kDxfPoints);
    auto poly = std::make_unique<t_polygone_3d>();
    // The DXF writer takes 3D polylines, so the plane points are lifted to z = 0.
    for (int32_t i = 0; i < points->GetCount(); ++i)
        poly->ajouter(t_vect3{points->get_element(i)[0], points->get_element(i)[1], 0.0f});
    t_liste_polygone_3d list;
    list.ajouter(std::move(poly));
    list.EcrireDansFichierDXF(p_nomFichier, false, "test", true, nullptr, t_courbe::kCurveDxfPrecision,
                              nullptr);
}

// ---------------------------------------------------------------------------------------------
// The chord spline
// ---------------------------------------------------------------------------------------------

bool polar_spline_coefficients(const t_liste_vect2& p_poles, float p_rho, t_liste_reels& p_coefs) {
    // The unknowns are one weight per pole, then a constant and a slope, hence n + 2. Row i < n
    // asks that the curve take the pole's ordinate at the pole's abscissa; the last two rows ask
    // that the weights, and the weights times the abscissas, sum to 0.
    const int32_t n = p_poles.GetCount();
    t_matrice M;
    M.remplir(n + 2, n + 2, 0.0f);
    t_liste_reels rhs;
    for (int32_t i = 0; i < n; ++i) {
        const t_vect2 pi = p_poles.get_element(i);
        // The diagonal holds p_rho because the kernel of a pole with itself is 0. With 0 the curve
        // passes through the poles; otherwise it misses pole i by p_rho times its weight, which
        // smooths it. Two poles with the same abscissa give identical matrix rows when p_rho is 0,
        // and the system is then singular.
        M.SET_valeur(i, i, p_rho);
        for (int32_t j = 0; j < n; ++j) {
            if (j == i)
                continue;
            // Only the abscissas enter the distance, so the solution is a depth as a function of
            // chord position, not a free curve in the plane. The difference is taken in double
            // before the entry is narrowed to float.
            const double dx = static_cast<double>(pi[0]) - static_cast<double>(p_poles.get_element(j)[0]);
            M.SET_valeur(i, j, static_cast<float>(kernel(dx * dx)));
        }
        M.SET_valeur(i, n, 1.0f);
        M.SET_valeur(n, i, 1.0f);
        M.SET_valeur(i, n + 1, pi[0]);
        M.SET_valeur(n + 1, i, pi[0]);
        rhs.Ajouter(pi[1]);
    }
    rhs.Ajouter(0.0f);
    rhs.Ajouter(0.0f);
    if (solve_by_inverse(M, rhs, p_coefs) && p_coefs.GetCount() == n + 2)
        return true;
    // On failure the list still gets its n + 2 entries, all 0, so that polar_spline_value accepts
    // it and returns a depth of 0 everywhere: the curve becomes the straight chord.
    p_coefs.vider();
    for (int32_t i = 0; i < n + 2; ++i)
        p_coefs.Ajouter(0.0f);
    return false;
}

float polar_spline_value(const t_liste_vect2& p_poles, const t_liste_reels& p_coefs, float t) {
    const int32_t n = p_poles.GetCount();
    if (n == 0 || p_coefs.GetCount() < n + 2)
        return 0.0f;
    // The order of the coefficients is fixed by the matrix columns: weights at 0 to n - 1, the
    // constant at n, the slope at n + 1.
    double f = static_cast<double>(p_coefs.GET_valeur(n + 1)) * t + p_coefs.GET_valeur(n);
    for (int32_t i = 0; i < n; ++i) {
        const double dx = static_cast<double>(p_poles.get_element(i)[0]) - t;
        const double s = dx * dx;
        if (s > kKernelMinSq)
            f += static_cast<double>(p_coefs.GET_valeur(i)) * kernel(s);
    }
    return static_cast<float>(f);
}

// The copy goes through TransfererFrom, which does not carry over f_errorReported: the copy keeps
// its own record of whether the solver error was announced.
T_Spolaire::T_Spolaire(const T_Spolaire& p_source) : t_Spline() {
    TransfererFrom(p_source);
}

float T_Spolaire::GetLc() const {
    // The stored end points are used instead of the poles, which are dimensionless here. They also
    // survive vider(), so the chord length stays available after it.
    return vect2_distance(f_PDebut, f_PFin);
}

bool T_Spolaire::EstOk() const {
    return f_listePoles && f_listePoles->GetCount() > 0;
}

// Changes the points into a frame along the chord, in fractions of its length. With a chord of 10,
// a point 4 along it and 1 to the side v points to becomes the pole (0.4, 0.1). The coefficients
// are not solved here but at the first evaluation.
void T_Spolaire::RemplirAvec(const t_liste_vect2& p_listePoints) {
    const int32_t count = p_listePoints.GetCount();
    if (count == 0) {
        vider();
        return;
    }
    f_equation_calcule = false;
    f_PDebut = p_listePoints.premier();
    f_PFin = p_listePoints.dernier();
    const t_vect2 chord = vect2_sub(f_PDebut, f_PFin);
    // Taken from the chord before u is normalised: the depths are stored divided by the chord
    // length, and SplinePoint_a and ListePoints multiply them by this vector to get back to real
    // size.
    f_vectDir = vect2_perpendicular(chord, true);
    t_vect2 u = chord;
    const float L = vect2_normalize(u);
    const t_vect2 v = vect2_perpendicular(u, true);
    // Coinciding end points give a chord of length 0; dividing by 1 instead keeps the poles free
    // of a division by zero.
    const float divisor = L == 0.0f ? 1.0f : L;
    if (!f_listePoles)
        f_listePoles = std::make_unique<t_liste_vect2>();
    f_listePoles->vider();
    // The end poles are written as exact values and the loop skips both end points, so rounding
    // cannot move the ends off 0 and 1. A single point gives only the first pole.
    f_listePoles->Ajouter({0.0f, 0.0f});
    for (int32_t i = 1; i < count - 1; ++i) {
        const t_vect2 q = vect2_sub(f_PDebut, p_listePoints.get_element(i));
        f_listePoles->Ajouter({vect2_dot(q, u) / divisor, vect2_dot(q, v) / divisor});
    }
    if (count >= 2)
        f_listePoles->Ajouter({1.0f, 0.0f});
}

// Solves on demand and keeps the result until f_equation_calcule is cleared. Whatever changes the
// poles or the smoothing must clear that flag, or evaluations go on using the old coefficients.
void T_Spolaire::CalculerCoefs() const {
    if (f_equation_calcule)
        return;
    if (!f_ListeCoefs)
        f_ListeCoefs = std::make_unique<t_liste_reels>();
    if (f_listePoles && !polar_spline_coefficients(*f_listePoles, f_RhoSpline, *f_ListeCoefs) &&
        !f_errorReported) {
        // Once the flag is set, later failures of this object are silent, so repeated evaluation
        // does not bring up the notice again.
        f_errorReported = true;
        Notice(kSplineErrorText);
    }
    // Set after a failure as well: the zero coefficients then stand, and the inversion is not
    // tried again at each evaluation.
    f_equation_calcule = true;
}

float T_Spolaire::SplineCreux_a(float p_t) const {
    if (!f_listePoles || f_listePoles->GetCount() == 0)
        return 0.0f;
    CalculerCoefs();
    return polar_spline_value(*f_listePoles, *f_ListeCoefs, p_t);
}

// For this spline the parameter is the chord position itself, so both depth functions agree. In
// T_NaturalSpline2d the parameter and the chord position differ.
float T_Spolaire::SplineCreux_a_t(float p_t) const {
    return SplineCreux_a(p_t);
}

t_vect2 T_Spolaire::SplinePoint_a(float p_t) const {
    const float f = SplineCreux_a(p_t);
    t_vect2 P = vect2_add_scaled(f_PDebut, vect2_sub(f_PDebut, f_PFin), p_t);
    P = vect2_add_scaled(P, f_vectDir, f);
    // The factor and the offset act on the finished point's y coordinate, not on the depth.
    // SplineCreux_a and ListePoints therefore return values without them.
    P[1] = P[1] * f_Fact0ffsetPoint_a[0] + f_Fact0ffsetPoint_a[1];
    return P;
}

void T_Spolaire::vider() {
    f_listePoles.reset();
    // The old coefficient list stays allocated, so the flag must be cleared for the next filling
    // to solve anew.
    f_equation_calcule = false;
}

// The inverse of the change of frame in RemplirAvec: returns the pole in the coordinates of the
// points it was filled with.
t_vect2 T_Spolaire::ListePoints(int32_t idPoint) const {
    if (!f_listePoles)
        return {0.0f, 0.0f};
    const t_vect2 pole = f_listePoles->get_element(idPoint);
    const t_vect2 P = vect2_add_scaled(f_PDebut, vect2_sub(f_PDebut, f_PFin), pole[0]);
    return vect2_add_scaled(P, f_vectDir, pole[1]);
}

int32_t T_Spolaire::nbPoles() const {
    return f_listePoles ? f_listePoles->GetCount() : -1;
}

std::unique_ptr<t_Spline> T_Spolaire::GetCopie() const {
    return std::make_unique<T_Spolaire>(*this);
}

void T_Spolaire::TransfererFrom(const t_Spline& p_source) {
    // A source of another spline class, or the object itself, leaves everything as it was.
    // Otherwise the lists are duplicated, so that the two splines share no data.
    const auto* source = dynamic_cast<const T_Spolaire*>(&p_source);
    if (!source || source == this)
        return;
    f_PDebut = source->f_PDebut;
    f_PFin = source->f_PFin;
    f_vectDir = source->f_vectDir;
    f_modeAutoScale = source->f_modeAutoScale;
    f_modeAutoScaleValue = source->f_modeAutoScaleValue;
    f_RhoSpline = source->f_RhoSpline;
    f_Fact0ffsetPoint_a = source->f_Fact0ffsetPoint_a;
    f_listePoles = source->f_listePoles ? std::make_unique<t_liste_vect2>(*source->f_listePoles) : nullptr;
    f_ListeCoefs = source->f_ListeCoefs ? std::make_unique<t_liste_reels>(*source->f_ListeCoefs) : nullptr;
    // SplineCreux_a dereferences the coefficient list as soon as CalculerCoefs returns, so the
    // flag may be taken over only together with a list.
    f_equation_calcule = source->f_equation_calcule && f_ListeCoefs;
}

void T_Spolaire::SetRhoSpline(float p_value) {
    f_RhoSpline = p_value;
    // The smoothing value sits on the diagonal of the matrix, so coefficients solved with the
    // former value no longer apply.
    f_equation_calcule = false;
}

void T_Spolaire::SetModeAutoScale(bool p_value) {
    f_modeAutoScale = p_value;
    f_equation_calcule = false;
}

// ---------------------------------------------------------------------------------------------
// The natural parametric spline
// ---------------------------------------------------------------------------------------------

namespace {

// One coordinate of the natural spline: values a and parameters t in, b, c, d out. False when a
// closed system could not be solved (the coefficients are then left for the caller).
struct Coordinate {
    // On segment i the coordinate is a + b*s + c*s^2 + d*s^3, where s is the parameter's distance
    // from the segment's start. With n segments, a and c have n + 1 entries, b and d have n.
    std::vector<float> a;
    std::vector<float> b;
    std::vector<float> c;
    std::vector<float> d;
};

// Back substitution shared by the free and clamped ends: c from z and mu, then b and d.
void back_substitute(Coordinate& k, const std::vector<float>& h, const std::vector<float>& mu,
                     const std::vector<float>& z) {
    const size_t n = h.size();
    // Runs from the last segment down to 0, because each c needs the one after it; c[n] must be
    // set by the caller. The test decrements an unsigned index, which avoids wrapping below 0.
    for (size_t jj = n; jj-- > 0;) {
        k.c[jj] = static_cast<float>(static_cast<long double>(z[jj]) -
                                     static_cast<long double>(mu[jj]) * k.c[jj + 1]);
        // Follows from making the piece end on the next point. For values 0, 1, 0 at t = 0, 0.5, 1
        // with free ends, c is 0, -6, 0, so b[0] = 2 + 1 = 3 and d[0] = -4; at s = 0.5 this gives
        // 1.5 - 0.5 = 1, the middle value.
        k.b[jj] =
            static_cast<float>((static_cast<long double>(k.a[jj + 1]) - k.a[jj]) / h[jj] -
                               static_cast<long double>(h[jj]) * (k.c[jj + 1] + 2.0L * k.c[jj]) * kOneThird);
        k.d[jj] = static_cast<float>((static_cast<long double>(k.c[jj + 1]) - k.c[jj]) * kOneThird / h[jj]);
    }
}

// Needs at least two parameters, strictly increasing, since the interval lengths are divisors. A
// forward elimination of the tridiagonal system for c is followed by the back substitution.
void tridiagonal_ends(Coordinate& k, const std::vector<float>& t, bool p_clamped) {
    const size_t n = t.size() - 1;
    std::vector<float> h(n);
    for (size_t i = 0; i < n; ++i)
        h[i] = t[i + 1] - t[i];
    // These starting values are already the free end: mu[0] and z[0] at 0 make c[0] = 0, and c[n]
    // stays 0 from its assignment, so the second derivative vanishes at both ends.
    std::vector<float> l(n + 1, 1.0f);
    std::vector<float> mu(n + 1, 0.0f);
    std::vector<float> z(n + 1, 0.0f);
    const long double first = static_cast<long double>(k.a[1]) - k.a[0];
    const long double last = static_cast<long double>(k.a[n]) - k.a[n - 1];
    if (p_clamped) {
        l[0] = 2.0f * h[0];
        mu[0] = 0.5f;
        // The imposed end slope is the difference of the first two values per unit of parameter,
        // not the slope of the first chord. With h = 0.5 and a difference of 2, the slope is 2
        // where the chord has 4, and z[0] = 3 * (2 - 1) * 2 / 1 = 6.
        z[0] = static_cast<float>(3.0L * (1.0L / h[0] - 1.0L) * first / l[0]);
    }
    for (size_t i = 1; i < n; ++i) {
        // Three times the change of chord slope at point i, brought to one fraction. It is 0 where
        // the neighbouring chords have equal slopes; values 0, 1, 0 spaced by 0.5 give 3 * (-1) /
        // 0.25 = -12.
        const long double alpha = 3.0L *
                                  (static_cast<long double>(k.a[i + 1]) * h[i - 1] -
                                   static_cast<long double>(k.a[i]) * (t[i + 1] - t[i - 1]) +
                                   static_cast<long double>(k.a[i - 1]) * h[i]) /
                                  (static_cast<long double>(h[i - 1]) * h[i]);
        l[i] = static_cast<float>(2.0L * (static_cast<long double>(t[i + 1]) - t[i - 1]) -
                                  static_cast<long double>(h[i - 1]) * mu[i - 1]);
        mu[i] = h[i] / l[i];
        z[i] = static_cast<float>((alpha - static_cast<long double>(h[i - 1]) * z[i - 1]) / l[i]);
    }
    k.c.assign(n + 1, 0.0f);
    k.b.assign(n, 0.0f);
    k.d.assign(n, 0.0f);
    if (p_clamped) {
        // The same slope rule at the other end. It has to follow the loop because it uses mu[n -
        // 1] and z[n - 1], and c[n] has to be set before the back substitution starts from it.
        const long double alpha_n = 3.0L * (1.0L - 1.0L / h[n - 1]) * last;
        l[n] = static_cast<float>(static_cast<long double>(h[n - 1]) * (2.0L - mu[n - 1]));
        z[n] = static_cast<float>((alpha_n - static_cast<long double>(h[n - 1]) * z[n - 1]) / l[n]);
        k.c[n] = z[n];
    }
    back_substitute(k, h, mu, z);
}

// The periodic system; false when it could not be solved.
bool closed_coefficients(Coordinate& k, const std::vector<float>& t) {
    const int32_t n = static_cast<int32_t>(t.size()) - 1;
    std::vector<float> h(static_cast<size_t>(n));
    for (size_t i = 0; i < h.size(); ++i)
        h[i] = t[i + 1] - t[i];
    const auto a = [&](int32_t i) { return static_cast<long double>(k.a[static_cast<size_t>(i)]); };
    const auto hh = [&](int32_t i) { return static_cast<long double>(h[static_cast<size_t>(i)]); };
    std::vector<double> m(static_cast<size_t>((n + 1) * (n + 1)), 0.0);
    const auto add = [&](int32_t row, int32_t col, long double v) {
        // Adds instead of assigning because columns can coincide in a short loop: with two
        // segments, the last row puts both hh(1) and hh(0) into column 1.
        m[static_cast<size_t>(row * (n + 1) + col)] += static_cast<double>(v);
    };
    t_liste_reels rhs;
    // The first row states c[0] = c[n], so the second derivative is the same on both sides of the
    // joint.
    add(0, 0, 1.0L);
    add(0, n, -1.0L);
    rhs.Ajouter(0.0f);
    for (int32_t i = 1; i < n; ++i) {
        add(i, i - 1, hh(i - 1));
        add(i, i, 2.0L * (hh(i - 1) + hh(i)));
        add(i, i + 1, hh(i));
        rhs.Ajouter(static_cast<float>(3.0L * ((a(i + 1) - a(i)) / hh(i) - (a(i) - a(i - 1)) / hh(i - 1))));
    }
    // The slope condition at the joint between the last and the first segment. It takes a(0) as
    // the value there, so the slopes match only if the last point repeats the first.
    add(n, n - 1, hh(n - 1));
    add(n, 0, 2.0L * (hh(n - 1) + hh(0)));
    add(n, 1, hh(0));
    rhs.Ajouter(static_cast<float>(3.0L * ((a(1) - a(0)) / hh(0) - (a(0) - a(n - 1)) / hh(n - 1))));
    t_matrice M;
    M.remplir(n + 1, n + 1, 0.0f);
    for (int32_t row = 0; row <= n; ++row)
        for (int32_t col = 0; col <= n; ++col)
            M.SET_valeur(row, col, static_cast<float>(m[static_cast<size_t>(row * (n + 1) + col)]));
    t_liste_reels c;
    const bool ok = solve_by_inverse(M, rhs, c) && c.GetCount() == n + 1;
    // After a failure c stays 0, which makes b the plain chord slopes and d 0 in the loop below.
    k.c.assign(static_cast<size_t>(n + 1), 0.0f);
    for (int32_t i = 0; ok && i <= n; ++i)
        k.c[static_cast<size_t>(i)] = c.GET_valeur(i);
    k.b.assign(static_cast<size_t>(n), 0.0f);
    k.d.assign(static_cast<size_t>(n), 0.0f);
    for (int32_t i = 0; i < n; ++i) {
        const size_t s = static_cast<size_t>(i);
        k.b[s] =
            static_cast<float>((a(i + 1) - a(i)) / hh(i) - hh(i) * (2.0L * k.c[s] + k.c[s + 1]) * kOneThird);
        k.d[s] = static_cast<float>((static_cast<long double>(k.c[s + 1]) - k.c[s]) * kOneThird / hh(i));
    }
    return ok;
}

} // namespace

T_NaturalSpline2d::T_NaturalSpline2d(BoundaryNaturalSplineType2 eType) : f_boundaryType(eType) {}

// The lists are emptied but kept, so the other methods have to test the count as well as the
// pointer.
void T_NaturalSpline2d::vider() {
    for (t_liste_vect2* list : {m_akA.get(), m_akB.get(), m_akC.get(), m_akD.get()})
        if (list)
            list->vider();
    for (t_liste_reels* list : {m_afTime.get(), m_afLength.get(), m_afAccumLength.get()})
        if (list)
            list->vider();
}

void T_NaturalSpline2d::RemplirAvec(const t_liste_vect2& p_listePoints) {
    vider();
    const int32_t count = p_listePoints.GetCount();
    if (count == 0)
        return;
    m_afLength.reset();
    m_afAccumLength.reset();
    m_akA = std::make_unique<t_liste_vect2>(p_listePoints);
    m_afTime = std::make_unique<t_liste_reels>();
    for (int32_t i = 0; i < count; ++i)
        m_afTime->Ajouter(count == 1 ? 0.0f : static_cast<float>(i) / static_cast<float>(count - 1));
    m_iSegments = count - 1;
    m_fTMin = m_afTime->GET_valeur(0);
    m_fTMax = m_afTime->GET_valeur(count - 1);
    // Must come after the points, parameters and segment count are stored, as the solver reads
    // them from the members.
    CalculerCoefs();
    f_isOk = true;
}

void T_NaturalSpline2d::CalculerCoefs() {
    m_akB = std::make_unique<t_liste_vect2>();
    m_akC = std::make_unique<t_liste_vect2>();
    m_akD = std::make_unique<t_liste_vect2>();
    const int32_t n = m_iSegments;
    // A single point has no segment; the coefficient lists stay empty and SplinePoint_a returns
    // the point itself.
    if (n < 1)
        return;
    std::vector<float> t(static_cast<size_t>(n + 1));
    for (int32_t i = 0; i <= n; ++i)
        t[static_cast<size_t>(i)] = m_afTime->GET_valeur(i);
    Coordinate xy[2];
    bool ok = true;
    for (size_t axis = 0; axis < 2; ++axis) {
        for (int32_t i = 0; i <= n; ++i)
            xy[axis].a.push_back(m_akA->get_element(i)[axis]);
        if (f_boundaryType == BT2_CLOSED)
            ok = closed_coefficients(xy[axis], t) && ok;
        else
            tridiagonal_ends(xy[axis], t, f_boundaryType == BT2_CLAMPED);
    }
    if (!ok) {
        // The closed polyline through the points: no curvature anywhere.
        for (Coordinate& k : xy) {
            std::fill(k.c.begin(), k.c.end(), 0.0f);
            std::fill(k.d.begin(), k.d.end(), 0.0f);
            for (int32_t i = 0; i < n; ++i) {
                const size_t s = static_cast<size_t>(i);
                k.b[s] = (k.a[s + 1] - k.a[s]) / (t[s + 1] - t[s]);
            }
        }
        // A failure in one coordinate straightens both, otherwise x could follow a curve while y
        // follows a line.
        if (!f_errorReported) {
            f_errorReported = true;
            Notice(kSplineErrorText);
        }
    }
    for (int32_t i = 0; i <= n; ++i) {
        const size_t s = static_cast<size_t>(i);
        m_akC->Ajouter({xy[0].c[s], xy[1].c[s]});
        // b and d belong to segments and have one entry fewer than c, which belongs to points.
        if (i < n) {
            m_akB->Ajouter({xy[0].b[s], xy[1].b[s]});
            m_akD->Ajouter({xy[0].d[s], xy[1].d[s]});
        }
    }
}

// Finds the segment holding p_t and the offset from its start. With 5 points, 0.6 lies in segment
// 2 at offset 0.1. Needs at least one segment, which SplinePoint_a checks first.
int32_t T_NaturalSpline2d::Segment(float p_t, float& pv_offset) const {
    const int32_t n = m_iSegments;
    // Written as a negation so that a value that is not a number also lands on the first point.
    if (!(p_t > m_afTime->GET_valeur(0))) {
        pv_offset = 0.0f;
        return 0;
    }
    if (p_t >= m_afTime->GET_valeur(n)) {
        // Past the end the offset is the whole last interval, so the evaluation stops at the last
        // point instead of extending the cubic.
        pv_offset = m_afTime->GET_valeur(n) - m_afTime->GET_valeur(n - 1);
        return n - 1;
    }
    for (int32_t i = 0; i < n; ++i) {
        if (m_afTime->GET_valeur(i) <= p_t && p_t < m_afTime->GET_valeur(i + 1)) {
            pv_offset = p_t - m_afTime->GET_valeur(i);
            return i;
        }
    }
    pv_offset = 0.0f;
    return 0;
}

t_vect2 T_NaturalSpline2d::SplinePoint_a(float p_t) const {
    if (!m_akA || m_akA->GetCount() == 0)
        return {0.0f, 0.0f};
    if (m_akA->GetCount() == 1 || !m_akB || m_akB->GetCount() < m_iSegments)
        return m_akA->get_element(0);
    float s = 0.0f;
    const int32_t i = Segment(p_t, s);
    const t_vect2 a = m_akA->get_element(i);
    const t_vect2 b = m_akB->get_element(i);
    const t_vect2 c = m_akC->get_element(i);
    const t_vect2 d = m_akD->get_element(i);
    t_vect2 P{};
    for (size_t k = 0; k < 2; ++k)
        P[k] = ((d[k] * s + c[k]) * s + b[k]) * s + a[k];
    return P;
}

t_vect2 T_NaturalSpline2d::ListePoints(int32_t idPoint) const {
    return m_akA ? m_akA->get_element(idPoint) : t_vect2{0.0f, 0.0f};
}

int32_t T_NaturalSpline2d::nbPoles() const {
    return m_akA ? m_akA->GetCount() : -1;
}

std::unique_ptr<t_Spline> T_NaturalSpline2d::GetCopie() const {
    auto copy = std::make_unique<T_NaturalSpline2d>(f_boundaryType);
    copy->TransfererFrom(*this);
    return copy;
}

// p_t is the spline's own parameter, not a position along the chord. The result is the signed
// distance from the chord divided by the chord's length, and 0 when the end points coincide.
float T_NaturalSpline2d::SplineCreux_a_t(float p_t) const {
    if (!m_akA || m_akA->GetCount() < 2)
        return 0.0f;
    const t_vect2 first = m_akA->premier();
    t_vect2 u = vect2_sub(first, m_akA->dernier());
    const float L = vect2_normalize(u);
    if (L == 0.0f)
        return 0.0f;
    const t_vect2 d = vect2_sub(first, SplinePoint_a(p_t));
    return (u[0] * d[1] - u[1] * d[0]) / L;
}

void T_NaturalSpline2d::TransfererFrom(const t_Spline& p_source) {
    const auto* source = dynamic_cast<const T_NaturalSpline2d*>(&p_source);
    if (!source || source == this)
        return;
    const auto copy2 = [](const std::unique_ptr<t_liste_vect2>& list) {
        return list ? std::make_unique<t_liste_vect2>(*list) : nullptr;
    };
    const auto copy1 = [](const std::unique_ptr<t_liste_reels>& list) {
        return list ? std::make_unique<t_liste_reels>(*list) : nullptr;
    };
    // The boundary kind is taken over with the coefficients, so a later RemplirAvec solves with
    // the source's end conditions. f_errorReported is not copied.
    f_boundaryType = source->f_boundaryType;
    f_isOk = source->f_isOk;
    m_akA = copy2(source->m_akA);
    m_akB = copy2(source->m_akB);
    m_akC = copy2(source->m_akC);
    m_akD = copy2(source->m_akD);
    m_iSegments = source->m_iSegments;
    m_afTime = copy1(source->m_afTime);
    m_afLength = copy1(source->m_afLength);
    m_afAccumLength = copy1(source->m_afAccumLength);
    m_fTMin = source->m_fTMin;
    m_fTMax = source->m_fTMax;
}

// ---------------------------------------------------------------------------------------------
// T_ListeSpline
// ---------------------------------------------------------------------------------------------

void T_ListeSpline::Ajouter(std::unique_ptr<t_Spline> p_spline) {
    Add(std::move(p_spline));
}

// The list keeps ownership; the pointer is good only until the element is replaced or removed.
t_Spline* T_ListeSpline::get_element(int32_t p_indice) const {
    return Items(p_indice);
}

void T_ListeSpline::set_element(int32_t p_indice, std::unique_ptr<t_Spline> p_valeur) {
    // An index at or past the end appends at the next free place: with 3 splines, index 7 stores
    // at 3. The check below is therefore left with negative indices. Replacing an element destroys
    // the spline that was there.
    if (p_indice >= GetCount()) {
        Add(std::move(p_valeur));
        return;
    }
    CheckIndex(p_indice);
    f_items[static_cast<size_t>(p_indice)] = std::move(p_valeur);
}

void T_ListeSpline::SupprimeElement(int32_t p_indice) {
    // An index out of range is ignored here, unlike in set_element, where it appends or goes to
    // the index check.
    if (p_indice >= 0 && p_indice < GetCount())
        Delete(p_indice);
}

} // namespace tv
