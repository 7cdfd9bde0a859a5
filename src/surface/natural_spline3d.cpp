/*
 * Fits and evaluates a cubic spline through 3D points, each segment being A + B*u + C*u^2 + D*u^3
 * with u measured from the start of the segment. RemplirAvec sets the parameters and the points,
 * then the free or clamped solver runs the forward pass of a tridiagonal system for C, and
 * BackSubstitute finishes it and fills B, C and D for Point_a. The two solvers share their
 * interior equations and differ in the first and last ones.
 */
#include "surface/natural_spline3d.h"

#include "foundation/vect_value.h"

#include <stdexcept>
#include <vector>

namespace tv {

namespace {

// The coefficient arithmetic stays in 32-bit floats, as the fitted values are stored.
t_vect3 add(t_vect3 a, t_vect3 b) {
    return {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
}
t_vect3 mul(t_vect3 a, float k) {
    return {a[0] * k, a[1] * k, a[2] * k};
}
t_vect3 div(t_vect3 a, float k) {
    return {a[0] / k, a[1] / k, a[2] / k};
}

} // namespace

T_NaturalSpline3d::T_NaturalSpline3d(BoundaryNaturalSplineType eType)
    : t_courbe({0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}), f_boundaryType(eType) {
    // A closed spline has no fit: refusing it here keeps a curve that never passes through its
    // points out of the program.
    if (eType == BoundaryNaturalSplineType::BT_CLOSED)
        throw std::logic_error("T_NaturalSpline3d: closed splines are not supported");
}

T_NaturalSpline3d::~T_NaturalSpline3d() = default;

// p_listePoints must not be the spline's own GetA list, which is emptied before the argument is
// read. B, C and D have to be cleared too, because BackSubstitute appends to them.
void T_NaturalSpline3d::RemplirAvec(const t_liste_vect3& p_listePoints) {
    m_akA.vider();
    m_akB.vider();
    m_akC.vider();
    m_akD.vider();
    m_afTime.vider();

    const int32_t m = p_listePoints.GetCount();
    const int32_t n = m - 1;
    // No point leaves -1 segments and one point leaves 0; neither reaches a solver. Five points
    // give 4 segments and the parameters 0, 0.25, 0.5, 0.75 and 1.
    m_iSegments = n;
    for (int32_t i = 0; i < m; ++i)
        // One point alone gets parameter 0 rather than 0 / 0.
        m_afTime.Ajouter(m > 1 ? static_cast<float>(i) / static_cast<float>(m - 1) : 0.0f);
    m_fTMin = m > 0 ? m_afTime.GET_valeur(0) : 0.0f;
    m_fTMax = m > 0 ? m_afTime.GET_valeur(n) : 0.0f;
    m_akA.transfererFrom(p_listePoints);

    if (m >= 2) {
        if (f_boundaryType == BoundaryNaturalSplineType::BT_FREE)
            ComputeFree();
        else if (f_boundaryType == BoundaryNaturalSplineType::BT_CLAMPED)
            ComputeClamped();
    }
    f_isOk = true;
    invalider_courbe();
}

namespace {

struct Common {
    std::vector<float> dt;    // n values
    std::vector<float> d2t;   // index 1 .. n - 1 used
    std::vector<t_vect3> alp; // index 1 .. n - 1 interior values
};

Common common_quantities(const t_liste_reels& p_time, const t_liste_vect3& A, int32_t n) {
    Common c;
    c.dt.resize(static_cast<size_t>(n));
    c.d2t.assign(static_cast<size_t>(n) + 1, 0.0f);
    c.alp.assign(static_cast<size_t>(n) + 1, t_vect3{});
    for (int32_t i = 0; i < n; ++i)
        c.dt[static_cast<size_t>(i)] = p_time.GET_valeur(i + 1) - p_time.GET_valeur(i);
    for (int32_t i = 1; i < n; ++i) {
        const auto u = static_cast<size_t>(i);
        c.d2t[u] = p_time.GET_valeur(i + 1) - p_time.GET_valeur(i - 1);
        // Three times the slope of the chord after the point less the slope of the chord before
        // it, put over one denominator. For the values 0, 1, 0 at 0, 0.5, 1 this is 3 * (-1) /
        // 0.25 = -12.
        const t_vect3 num = add(point3d_sub(mul(A.Items(i + 1), c.dt[u - 1]), mul(A.Items(i), c.d2t[u])),
                                mul(A.Items(i - 1), c.dt[u]));
        c.alp[u] = div(mul(num, 3.0f), c.dt[u - 1] * c.dt[u]);
    }
    return c;
}

} // namespace

// No curvature at the ends means C[0] = C[n] = 0, which the zeros in mu[0], z[0] and z[n] bring
// about. For the values 0, 1, 0 at 0, 0.5, 1: ell[1] = 2, mu[1] = 0.25, z[1] = -6, and the first
// segment gets B = 3, C = 0, D = -4.
void T_NaturalSpline3d::ComputeFree() {
    const int32_t n = m_iSegments;
    if (n < 1)
        return;
    const Common c = common_quantities(m_afTime, m_akA, n);
    std::vector<float> ell(static_cast<size_t>(n) + 1, 0.0f);
    std::vector<float> mu(static_cast<size_t>(n) + 1, 0.0f);
    std::vector<t_vect3> z(static_cast<size_t>(n) + 1, t_vect3{});
    ell[0] = 1.0f;
    for (int32_t i = 1; i < n; ++i) {
        const auto u = static_cast<size_t>(i);
        ell[u] = 2.0f * c.d2t[u] - c.dt[u - 1] * mu[u - 1];
        mu[u] = c.dt[u] / ell[u];
        z[u] = div(point3d_sub(c.alp[u], mul(z[u - 1], c.dt[u - 1])), ell[u]);
    }
    z[static_cast<size_t>(n)] = t_vect3{};
    BackSubstitute(c.dt, mu, z);
}

void T_NaturalSpline3d::ComputeClamped() {
    const int32_t n = m_iSegments;
    Common c = common_quantities(m_afTime, m_akA, n);
    const auto un = static_cast<size_t>(n);
    // The end derivative is the plain difference of the two end points, not divided by dt; 3 *
    // (difference / dt - difference) folds into this factor. With dt = 0.5 it is 3 * (2 - 1) = 3.
    c.alp[0] = mul(point3d_sub(m_akA.Items(1), m_akA.Items(0)), 3.0f * (1.0f / c.dt[0] - 1.0f));
    c.alp[un] = mul(point3d_sub(m_akA.Items(n), m_akA.Items(n - 1)), 3.0f * (1.0f - 1.0f / c.dt[un - 1]));
    std::vector<float> ell(un + 1, 0.0f);
    std::vector<float> mu(un + 1, 0.0f);
    std::vector<t_vect3> z(un + 1, t_vect3{});
    ell[0] = 2.0f * c.dt[0];
    mu[0] = 0.5f;
    z[0] = div(c.alp[0], ell[0]);
    for (int32_t i = 1; i < n; ++i) {
        const auto u = static_cast<size_t>(i);
        ell[u] = 2.0f * c.d2t[u] - c.dt[u - 1] * mu[u - 1];
        mu[u] = c.dt[u] / ell[u];
        z[u] = div(point3d_sub(c.alp[u], mul(z[u - 1], c.dt[u - 1])), ell[u]);
    }
    ell[un] = c.dt[un - 1] * (2.0f - mu[un - 1]);
    z[un] = div(point3d_sub(c.alp[un], mul(z[un - 1], c.dt[un - 1])), ell[un]);
    BackSubstitute(c.dt, mu, z);
}

// Runs downwards since C[i] needs C[i + 1], then appends in rising order. C keeps n + 1 entries,
// one more than B and D, because B and D of the last segment use C[n].
void T_NaturalSpline3d::BackSubstitute(const std::vector<float>& p_dt, const std::vector<float>& p_mu,
                                       const std::vector<t_vect3>& p_z) {
    const int32_t n = m_iSegments;
    std::vector<t_vect3> C(static_cast<size_t>(n) + 1, t_vect3{});
    std::vector<t_vect3> B(static_cast<size_t>(n), t_vect3{});
    std::vector<t_vect3> D(static_cast<size_t>(n), t_vect3{});
    C[static_cast<size_t>(n)] = p_z[static_cast<size_t>(n)];
    for (int32_t i = n - 1; i >= 0; --i) {
        const auto u = static_cast<size_t>(i);
        C[u] = point3d_sub(p_z[u], mul(C[u + 1], p_mu[u]));
        const t_vect3 chord = div(point3d_sub(m_akA.Items(i + 1), m_akA.Items(i)), p_dt[u]);
        B[u] = point3d_sub(chord, div(mul(add(C[u + 1], mul(C[u], 2.0f)), p_dt[u]), 3.0f));
        D[u] = div(point3d_sub(C[u + 1], C[u]), 3.0f * p_dt[u]);
    }
    for (const t_vect3& v : B)
        m_akB.ajouter(v);
    for (const t_vect3& v : C)
        m_akC.ajouter(v);
    for (const t_vect3& v : D)
        m_akD.ajouter(v);
}

t_vect3 T_NaturalSpline3d::Point_a(float p_t) const {
    const int32_t m = m_akA.GetCount();
    if (m == 0)
        return {0.0f, 0.0f, 0.0f};
    if (m == 1)
        return m_akA.Items(0);
    if (m == 2) {
        const t_vect3 a = m_akA.Items(0);
        return add(a, mul(point3d_sub(m_akA.Items(1), a), p_t));
    }
    const int32_t n = m_iSegments;
    int32_t seg = n - 1;
    float u = 0.0f;
    if (p_t <= m_afTime.GET_valeur(0)) {
        seg = 0;
    } else if (p_t >= m_afTime.GET_valeur(n)) {
        // The full length of the last segment, so that the cubic ends at the last point, up to
        // rounding.
        u = m_afTime.GET_valeur(n) - m_afTime.GET_valeur(n - 1);
    } else {
        // The time at n was read above: the walk stays inside the list without checking each
        // index again.
        const std::vector<float>& time = m_afTime.Elements();
        // The strict test gives a parameter equal to an inner knot to the segment starting there:
        // with five points, 0.5 takes segment 2 with u = 0.
        for (int32_t i = 0; i < n; ++i)
            if (p_t < time[static_cast<size_t>(i) + 1]) {
                seg = i;
                break;
            }
        u = p_t - time[static_cast<size_t>(seg)];
    }
    const t_vect3 a = m_akA.Items(seg);
    const t_vect3 b = m_akB.Items(seg);
    const t_vect3 c = m_akC.Items(seg);
    const t_vect3 d = m_akD.Items(seg);
    t_vect3 r{};
    for (size_t k = 0; k < 3; ++k)
        r[k] = ((d[k] * u + c[k]) * u + b[k]) * u + a[k];
    return r;
}

} // namespace tv
