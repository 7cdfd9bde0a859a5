// The cubic profile curve: the shape of each evaluation mode, the added custom profile and the
// piecewise cubic through points with end tangents.
#include "curves/courbe_cubik.h"
#include "curves/splines.h"

#include "foundation/depth_profiles.h"
#include "foundation/matrice.h"
#include "foundation/vect_math.h"

#include <cmath>

namespace tv {

namespace {

// Points of the mode-4 dense polyline and of the sampled custom splines.
constexpr int32_t kDensePolylinePoints = 1000;
constexpr int32_t kCustomSplineSamples = 500;

// The end conditions of the piecewise cubic take three times the end tangent over the end
// segment's length.
constexpr float kEndTangentFactor = 3.0f;
// Mode-2 path: handle reach of the maximum-depth node and of the side nodes (fractions of the
// node's distance to the nearer end), the backward handle's share, and how far before or after a
// side node the path is probed for its direction.
constexpr float kMode2HandleDivisor = 7.5f;
constexpr float kMode2SideReach = 1.4f;
constexpr float kMode2BackShare = 0.87f;
constexpr float kMode2ProbeDivisor = 100.0f;
// The mode-1 interpolation points give the tangent points a quarter of their depth.
constexpr float kMode1TangentDepth = 0.25f;

// This truncated cube is zero up to its knot, and its first and second derivatives start from zero
// there too. A term built on it can therefore change the mode-0 profile beyond a knot without a
// jump in value, slope or curvature at the knot.
float cube_plus(float u) {
    return u > 0.0f ? u * u * u : 0.0f;
}

// x or y of piece p of the piecewise cubic at t.
float piece_value(const t_liste_vect2& p_coefs, int32_t p, size_t axis, float t) {
    // Each piece owns four consecutive entries in rising powers of t, and each entry holds the x
    // and the y coefficient, so piece 2 reads entries 8 to 11. The parameter t is the global one
    // over the whole curve, not one restarted at each piece.
    const float a0 = p_coefs.get_element(4 * p)[axis];
    const float a1 = p_coefs.get_element(4 * p + 1)[axis];
    const float a2 = p_coefs.get_element(4 * p + 2)[axis];
    const float a3 = p_coefs.get_element(4 * p + 3)[axis];
    return a0 + a1 * t + a2 * t * t + a3 * t * t * t;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Dispatch
// ---------------------------------------------------------------------------------------------

float t_courbe_cubik::Creux_a(float t) const {
    // The range is tested before anything is computed, so the default branch of the switch below
    // stands for mode 4 alone.
    if (f_mode < 0 || f_mode > 4)
        return 0.0f;
    // This must come before the switch: the branches dereference lists, a path and a polyline that
    // are created only there.
    Calculer();
    switch (f_mode) {
    case 0: {
        // One cubic holds from the start, and each truncated term joins in past its own knot. With
        // X[1] at 0.2, t = 0.15 leaves c[4] out, while t = 0.3 adds c[4] times 0.001.
        const t_vect5& X = f_Xsup;
        const t_vect7& c = f_cdf;
        const float y = c[0] + c[1] * t + c[2] * t * t + c[3] * t * t * t + c[4] * cube_plus(t - X[1]) +
                        c[5] * cube_plus(t - X[2]) + c[6] * cube_plus(t - X[3]);
        return y + ProfilAjoute(t);
    }
    case 1:
        return polar_spline_value(*f_listePoles, *f_ListeCoefs, t);
    case 2:
    case 3:
        return f_bezier->Creux_at(t);
    default: {
        const t_polygone_2d& hd = *f_polyHD;
        const int32_t n = hd.GetCount();
        int32_t i = 0;
        // The scan stops at the first segment whose end reaches t. The bound leaves i on the last
        // segment at most, so i + 1 stays a valid index, and a t outside the polyline is answered
        // by prolonging the first or the last segment.
        while (i < n - 2 && !(t <= hd.get_element(i + 1)[0]))
            ++i;
        const t_vect2 a = hd.get_element(i);
        const t_vect2 b = hd.get_element(i + 1);
        // Two dense points at the same chord position: the later one holds.
        const float y = b[0] == a[0] ? b[1] : [&] {
            // The segment is read as a line with slope s. From (0.2, 0.1) to (0.4, 0.3) the slope
            // is 1 and the intercept -0.1, so t = 0.3 gives 0.2.
            const float s = (b[1] - a[1]) / (b[0] - a[0]);
            return t * s + (a[1] - a[0] * s);
        }();
        return y + ProfilAjoute(t);
    }
    }
}

t_vect3 t_courbe_cubik::Point_a(float t) const {
    // Only modes 2 to 4 with the parametric flag set take t as a position along the curve itself.
    // Everything else goes to the base class.
    if (!GetCourbeParametree() || f_mode < 2 || f_mode > 4)
        return t_courbe::Point_a(t);
    Calculer();
    if (f_mode != 4) {
        const t_vect2 p = f_bezier->coordonnees(t);
        return Creux_to_point(p[0], p[1]);
    }
    // The position is relative to the developed length, which CalculerMode4 measured when it built
    // the polyline.
    t_vect2 Q = f_polyHD->PointaRel(t, f_polyHD_LDev, false);
    // The added profile is a function of chord position, while t here runs along the curve. Q is
    // therefore projected onto the line from the first to the last dense point to find where to
    // read it. With ends (0, 0) and (1, 0), u is (-1, 0) and a Q at x = 0.3 gives x_r = 0.3. A
    // chord too short to have a direction reads the profile at 0 instead of dividing by L.
    if (f_polyCustomAjouteAdim) {
        const t_vect2 first = f_polyHD->premier();
        t_vect2 u = vect2_sub(first, f_polyHD->dernier());
        const float L = vect2_normalize(u);
        const float x_r = L <= kNoDirectionLength ? 0.0f : vect2_dot(u, vect2_sub(first, Q)) / L;
        Q[1] += ProfilAjoute(x_r);
    }
    return Creux_to_point(Q[0], Q[1]);
}

// ---------------------------------------------------------------------------------------------
// Coefficients on first use
// ---------------------------------------------------------------------------------------------

void t_courbe_cubik::Calculer() const {
    // The results are kept between evaluations, so a change to a parameter has no effect on the
    // shape until this flag is cleared.
    if (f_equation_calcule)
        return;
    switch (f_mode) {
    case 0:
        cubic_profile_coefficients(f_Po, f_Va, f_c1, f_c2, f_tav, f_tar, f_Xsup, f_cdf);
        ConstruireProfilAjoute();
        break;
    case 1: {
        const float Po = f_Po;
        const float Va = f_Va;
        // The poles are listed from start to end along the chord, with each side pole halfway
        // between an end and the maximum. With Po at 0.4 and both f_PoTav and f_PoTar at 1, their
        // abscissas are 0, 0.067, 0.2, 0.4, 0.7, 0.9 and 1.
        f_listePoles = std::make_unique<t_liste_vect2>();
        for (const t_vect2& p :
             {t_vect2{0.0f, 0.0f},
              t_vect2{Po / 2.0f * f_PoTav / 3.0f, Va * f_c1 * f_tav * kMode1TangentDepth},
              t_vect2{Po / 2.0f, Va * f_c1}, t_vect2{Po, Va}, t_vect2{1.0f - (1.0f - Po) / 2.0f, Va * f_c2},
              t_vect2{1.0f - (1.0f - Po) / 2.0f * f_PoTar / 3.0f, Va * f_c2 * f_tar * kMode1TangentDepth},
              t_vect2{1.0f, 0.0f}})
            f_listePoles->Ajouter(p);
        f_ListeCoefs = std::make_unique<t_liste_reels>();
        if (!polar_spline_coefficients(*f_listePoles, 0.0f, *f_ListeCoefs))
            NoticeOnce(kSplineErrorText);
        break;
    }
    case 2:
    case 3:
        CalculerMode2Et3();
        break;
    case 4:
        CalculerMode4();
        break;
    default:
        break;
    }
    // The flag is set after a failed solve as well, so the solve is not repeated at every
    // evaluation.
    f_equation_calcule = true;
}

void t_courbe_cubik::CalculerMode2Et3() const {
    const float Po = f_Po;
    const float Va = f_Va;
    f_bezier = std::make_unique<t_bezier>();
    t_bezier& bez = *f_bezier;
    // Mode 2 has three inner nodes and thus four elements; mode 3 has only the maximum-depth node
    // and two elements. Inner node k has the identifier 10k, with handles 10k + 6 and 10k + 7,
    // while 3 and 4 are the handles of the two ends.
    for (int32_t i = 0; i < (f_mode == 2 ? 4 : 2); ++i)
        bez.ajoute(std::make_unique<t_element_bezier>());
    if (f_mode == 3) {
        bez.set_point_controle(0, {0.0f, 0.0f});
        bez.set_point_controle(1, {1.0f, 0.0f});
        bez.set_point_controle(10, {Po, Va});
        bez.set_point_controle(3, {Po * f_PoTav, Va * f_tav});
        bez.set_point_controle(4, {1.0f - (1.0f - Po) * f_PoTar, Va * f_tar});
        // Both handles sit at the node's own depth Va, which makes the path parallel to the chord
        // at Po. Here f_c1 and f_c2 set how far the handles reach, whereas in mode 2 they set the
        // depth of the side nodes.
        bez.set_point_controle(16, {Po - Po * f_c1, Va});
        bez.set_point_controle(17, {Po + (1.0f - Po) * f_c2, Va});
        return;
    }
    const t_vect2 N1{Po / 2.0f, Va * f_c1};
    const t_vect2 N2{Po, Va};
    const t_vect2 N3{1.0f - (1.0f - Po) / 2.0f, Va * f_c2};
    bez.set_point_controle(0, {0.0f, 0.0f});
    bez.set_point_controle(1, {1.0f, 0.0f});
    bez.set_point_controle(10, N1);
    bez.set_point_controle(20, N2);
    bez.set_point_controle(30, N3);
    bez.set_point_controle(3, {Po / 2.0f * f_PoTav / 3.0f, Va * f_c1 * f_tav / 3.0f});
    bez.set_point_controle(4, {1.0f - (1.0f - Po) / 2.0f * f_PoTar / 3.0f, Va * f_c2 * f_tar / 3.0f});
    // The reach follows the distance to the end on the same side. With Po at 0.3 the handles lie
    // at 0.3 - 0.04 = 0.26 and at about 0.3 + 0.093 = 0.393, both at depth Va.
    bez.set_point_controle(26, {Po - Po / kMode2HandleDivisor, Va});
    bez.set_point_controle(27, {Po + (1.0f - Po) / kMode2HandleDivisor, Va});

    // The side nodes' handles: turned from the direction towards the maximum-depth node by the
    // slope between that node and the side node, against the direction the path takes just
    // beside the side node.
    const auto side_handle = [&](t_vect2 N, float angle, float probe, float reach) {
        // The vector r has length 2 and v below has length 1, so their difference is at least 1
        // long and always has a direction, provided that N differs from both N2 and P.
        const t_vect2 r = vect2_scale(vect2_rotate(vect2_unit(vect2_sub(N, N2)), angle), 2.0f);
        // The probe reads the path as it stands at this moment. The nodes, the end handles and the
        // handles of N2 must already be placed, and moving these calls around can change the
        // resulting shape.
        const t_vect2 P = bez.GetPolygone_precis().PointaPos(probe, true);
        const t_vect2 v = vect2_unit(vect2_sub(N, P));
        const t_vect2 w = vect2_unit(vect2_sub(v, r));
        return vect2_add_scaled(N, w, reach);
    };
    // With Po at 0.4, Va at 0.2 and f_c1 at 0.5 the slope is 0.1 / 0.2, so the angle is about
    // 0.464 radians. The path is then probed at 0.2 - 0.004 = 0.196, and the handle reaches about
    // 0.075 from N1.
    const float a1 = std::atan((Va - Va * f_c1) / (Po / 2.0f));
    const t_vect2 H17 =
        side_handle(N1, a1, Po / 2.0f - Po / kMode2ProbeDivisor, Po / kMode2HandleDivisor * kMode2SideReach);
    bez.set_point_controle(17, H17);
    bez.set_point_controle(16, vect2_add_scaled(N1, vect2_sub(H17, N1), kMode2BackShare));
    // The angle changes sign because N3 lies on the other side of the maximum, and the probe
    // likewise moves to just after the node: 0.7 + 0.006 = 0.706 for Po at 0.4.
    const float a3 = -std::atan((Va - Va * f_c2) / ((1.0f - Po) / 2.0f));
    const t_vect2 H36 = side_handle(N3, a3, 1.0f - (1.0f - Po) / 2.0f + (1.0f - Po) / kMode2ProbeDivisor,
                                    (1.0f - Po) / kMode2HandleDivisor * kMode2SideReach);
    bez.set_point_controle(36, H36);
    bez.set_point_controle(37, vect2_add_scaled(N3, vect2_sub(H36, N3), kMode2BackShare));
}

void t_courbe_cubik::CalculerMode4() const {
    const float Po = f_Po;
    const float Va = f_Va;
    t_liste_vect2 points;
    // The identifiers are given in the order in which the curve passes through the points, because
    // the solver joins consecutive entries.
    for (int32_t id : {0, 3, 1, 4, 2}) {
        t_vect2 p{};
        PointAdim(id, p);
        points.Ajouter(p);
    }
    const t_vect2 tangent5{Po / 2.0f * f_PoTav / 3.0f, f_c1 * Va * f_tav / 3.0f};
    const t_vect2 tangent6{1.0f - (1.0f - Po) / 2.0f * f_PoTar / 3.0f, f_c2 * Va * f_tar / 3.0f};
    const t_vect2 start = vect2_sub(t_vect2{0.0f, 0.0f}, tangent5);
    const t_vect2 end = vect2_sub(tangent6, t_vect2{1.0f, 0.0f});
    f_CoefsCubikMorceauXY = std::make_unique<t_liste_vect2>();
    f_PosT = std::make_unique<t_liste_reels>();
    if (!CalculerCoefsCubiquesParMorceaux(points, start, end, *f_CoefsCubikMorceauXY, *f_PosT))
        NoticeOnce(kSplineErrorText);

    f_polyHD = std::make_unique<t_polygone_2d>();
    const t_liste_reels& T = *f_PosT;
    const int32_t pieces = T.GetCount() - 1;
    int32_t i = 0;
    float next = T.GET_valeur(1);
    for (int32_t s = 0; s < kDensePolylinePoints; ++s) {
        // Dividing by the number of points less one makes the last sample fall exactly on t = 1,
        // so the polyline reaches the end of the curve.
        const float t = static_cast<float>(s) / static_cast<float>(kDensePolylinePoints - 1);
        // The samples rise, so the piece index only moves forward. Five points give four pieces,
        // and the bound stops i at 3, the last of them.
        if (t > next && i < T.GetCount() - 2) {
            next = T.GET_valeur(i + 2);
            ++i;
        }
        const int32_t p = i < pieces ? i : pieces - 1;
        f_polyHD->Ajouter(
            {piece_value(*f_CoefsCubikMorceauXY, p, 0, t), piece_value(*f_CoefsCubikMorceauXY, p, 1, t)});
    }
    f_polyHD_LDev = f_polyHD->longueur_dev();
    ConstruireProfilAjoute();
}

// ---------------------------------------------------------------------------------------------
// The added custom profile
// ---------------------------------------------------------------------------------------------

void t_courbe_cubik::ConstruireProfilAjoute() const {
    // The old profile is dropped first, so a curve without custom points, or with an unlisted
    // type, ends up with no added profile.
    RemplacerProfilAjoute(nullptr);
    const t_polygone_2d* points = f_PtsControlCourbeCustomAjouteAdim.get();
    if (!points)
        return;
    switch (f_TypeCourbeCustomAjouteAdim) {
    case 0:
        // The polygon is copied, so the profile stays independent of the control points it came
        // from.
        RemplacerProfilAjoute(std::make_unique<t_polygone_2d>(*points));
        break;
    case 1: {
        T_NaturalSpline2d spline(BT2_FREE);
        spline.RemplirAvec(*points);
        RemplacerProfilAjoute(spline.PolyCourbe(kCustomSplineSamples));
        break;
    }
    case 2: {
        T_Spolaire spline;
        spline.RemplirAvec(*points);
        RemplacerProfilAjoute(spline.PolyCourbe(kCustomSplineSamples));
        break;
    }
    default:
        break;
    }
}

void t_courbe_cubik::RemplacerProfilAjoute(std::unique_ptr<t_polygone_2d> p_profil) const {
    // The profile and its index must change together: positions kept from the former polygon would
    // answer for the new one.
    f_polyCustomAjouteAdim = std::move(p_profil);
    f_positionsProfilAjoute.reset();
}

float t_courbe_cubik::ProfilAjoute(float t) const {
    // Zero without a profile lets the callers add the result unconditionally.
    if (!f_polyCustomAjouteAdim)
        return 0.0f;
    // Read at every sample of the curve, hundreds of points each time: indexed on first use.
    if (!f_positionsProfilAjoute)
        f_positionsProfilAjoute = std::make_unique<const t_positions_corde>(*f_polyCustomAjouteAdim);
    return f_positionsProfilAjoute->Creux_a(t);
}

// ---------------------------------------------------------------------------------------------
// Piecewise cubic through points with end tangents
// ---------------------------------------------------------------------------------------------

bool CalculerCoefsCubiquesParMorceaux(const t_liste_vect2& p_points, t_vect2 p_tgteDebut, t_vect2 p_tgteFin,
                                      t_liste_vect2& p_coefs, t_liste_reels& p_posT) {
    // Each piece has four unknown coefficients, found from one linear system. Five points give 16
    // unknowns and 16 equations: 8 for passing through the points, 6 for equal first and second
    // derivatives at the 3 inner points, and 2 for the end tangents.
    const int32_t m = p_points.GetCount();
    p_posT.vider();
    float total = 0.0f;
    std::vector<float> along(static_cast<size_t>(m), 0.0f);
    for (int32_t i = 1; i < m; ++i) {
        total += vect2_distance(p_points.get_element(i - 1), p_points.get_element(i));
        along[static_cast<size_t>(i)] = total;
    }
    // The parameter of a point is its share of the summed straight distances: (0, 0), (3, 4) and
    // (6, 8) get 0, 0.5 and 1. If all the points coincide, each gets 0.
    for (int32_t i = 0; i < m; ++i)
        p_posT.Ajouter(total > 0.0f ? along[static_cast<size_t>(i)] / total : 0.0f);
    // With fewer than two points there is no piece to solve; the positions are filled and p_coefs
    // is left untouched.
    if (m < 2)
        return true;

    const int32_t size = 4 * (m - 1);
    t_matrice M;
    M.remplir(size, size, 0.0f);
    // The equations for x and y differ only in their right-hand sides, so one matrix and one
    // inverse serve both.
    t_liste_reels rhs[2];
    int32_t row = 0;
    const auto set_row = [&](int32_t p, float c0, float c1, float c2, float c3) {
        // The row is written without moving on; only push_rhs advances it. Two set_row calls
        // before one push_rhs therefore build a single equation that spans two pieces.
        M.SET_valeur(row, 4 * p, c0);
        M.SET_valeur(row, 4 * p + 1, c1);
        M.SET_valeur(row, 4 * p + 2, c2);
        M.SET_valeur(row, 4 * p + 3, c3);
    };
    const auto push_rhs = [&](float x, float y) {
        rhs[0].Ajouter(x);
        rhs[1].Ajouter(y);
        ++row;
    };
    for (int32_t p = 0; p <= m - 2; ++p) {
        const float t0 = p_posT.GET_valeur(p);
        const float t1 = p_posT.GET_valeur(p + 1);
        const t_vect2 P0 = p_points.get_element(p);
        const t_vect2 P1 = p_points.get_element(p + 1);
        if (p == 0) {
            const float len = vect2_distance(P0, P1);
            set_row(p, 0.0f, 1.0f, 2.0f * t0, 3.0f * t0 * t0);
            push_rhs(kEndTangentFactor * p_tgteDebut[0] / len, kEndTangentFactor * p_tgteDebut[1] / len);
        }
        set_row(p, 1.0f, t0, t0 * t0, t0 * t0 * t0);
        push_rhs(P0[0], P0[1]);
        set_row(p, 1.0f, t1, t1 * t1, t1 * t1 * t1);
        push_rhs(P1[0], P1[1]);
        if (p < m - 2) {
            // The first derivative of piece p less that of piece p + 1 must be zero at their
            // common point; the next pair of rows asks the same of the second derivatives.
            set_row(p, 0.0f, 1.0f, 2.0f * t1, 3.0f * t1 * t1);
            set_row(p + 1, 0.0f, -1.0f, -2.0f * t1, -3.0f * t1 * t1);
            push_rhs(0.0f, 0.0f);
            set_row(p, 0.0f, 0.0f, 2.0f, 6.0f * t1);
            set_row(p + 1, 0.0f, 0.0f, -2.0f, -6.0f * t1);
            push_rhs(0.0f, 0.0f);
        } else {
            const float len = vect2_distance(P0, P1);
            set_row(p, 0.0f, 1.0f, 2.0f * t1, 3.0f * t1 * t1);
            push_rhs(kEndTangentFactor * p_tgteFin[0] / len, kEndTangentFactor * p_tgteFin[1] / len);
        }
    }

    uint8_t error = 0;
    const std::unique_ptr<t_matrice> inverse = M.InverserMatrice(error);
    std::unique_ptr<t_liste_reels> solution[2];
    bool ok = error == 0 && inverse != nullptr;
    for (size_t axis = 0; ok && axis < 2; ++axis) {
        solution[axis] = inverse->Mul_Vecteur(rhs[axis]);
        ok = solution[axis]->GetCount() == size;
        // A zero-length end segment makes the divisions by len above yield values that are not
        // finite; a solution containing such values is refused here.
        for (int32_t k = 0; ok && k < size; ++k)
            ok = std::isfinite(solution[axis]->GET_valeur(k));
    }
    // The coefficients are filled even when the solve fails, so the caller can still evaluate a
    // curve after a false result.
    for (int32_t k = 0; k < size; ++k) {
        t_vect2 value{};
        if (ok) {
            value = {solution[0]->GET_valeur(k), solution[1]->GET_valeur(k)};
        } else {
            // The straight segment between the piece's points, in the global parameter.
            const int32_t p = k / 4;
            const float t0 = p_posT.GET_valeur(p);
            const float dt = p_posT.GET_valeur(p + 1) - t0;
            const t_vect2 P0 = p_points.get_element(p);
            const t_vect2 P1 = p_points.get_element(p + 1);
            for (size_t axis = 0; axis < 2; ++axis) {
                const float slope = dt > 0.0f ? (P1[axis] - P0[axis]) / dt : 0.0f;
                // The line is rewritten for the global t. A piece from t0 = 0.25 to 0.5 rising
                // from 1 to 2 has slope 4 and constant term 1 - 4 * 0.25 = 0, which gives back 1
                // and 2 at its ends. A piece of zero length stays constant at P0.
                value[axis] = k % 4 == 0 ? P0[axis] - slope * t0 : (k % 4 == 1 ? slope : 0.0f);
            }
        }
        p_coefs.set_element(k, value);
    }
    return ok;
}

} // namespace tv
