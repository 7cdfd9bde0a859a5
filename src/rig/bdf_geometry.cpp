// The spreader's arm geometry: the arm mapping, the bend, the section ring and the connection
// axes.
#include "curves/courbe_parabolik.h"
#include "foundation/tolerances.h"
#include "foundation/vect_math.h"
#include "rig/bdf.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tv {

namespace {

// Turns the spreader's parameters into points and axes. Arm 0 is laid out along +z and arm 1 along
// -z in a local frame, with signs flipped so that arm 1 mirrors arm 0 across z = 0. MakeBendCurve
// supplies the centre line, GetStationCentre samples it, and GetPointSection gives the outline to
// set around each centre. TransformerPointBras comes last and carries finished local points into
// the spreader's frame. The section ring cached in the parameters is the one thing changed here.
constexpr float kPi = std::numbers::pi_v<float>;
// Not a distance: a bend deepest within this of an end (a fraction of the arm length) leaves the
// arm straight.
constexpr float kBendMinEndDistance = 0.001f;
// The tangent at a station is taken over this fraction of a station step.
constexpr float kTangentStepFraction = 0.1f;

const t_vect3 kOrigin{0, 0, 0};
const t_vect3 kAxisX{1, 0, 0};
const t_vect3 kAxisY{0, 1, 0};
const t_vect3 kAxisZ{0, 0, 1};

} // namespace

// Scales the point, turns it about z, sweeps it about y, tilts it, then moves it out along z. A
// mirror across z = 0 reverses turns about x and y but not about z, so arm 1 negates the sweep
// and, outside mode 2, the tilt. The rotations do not commute, so their order is part of the
// result.
t_vect3 t_Bdf::TransformerPointBras(t_vect3 p_point, int32_t p_bras) const {
    const t_pBdf& p = *f_pBdf;
    const int32_t mode = p.ModeCalculDecalageAngulaire;
    t_vect3 q{p_point[0] * p.distorsion[0], p_point[1] * p.distorsion[1], p_point[2] * p.distorsion[2]};
    q = vect3_rotate_axis(kOrigin, kAxisZ, q, p.DecalageAngulaire[2]);
    float balayage = p_bras == 0 ? p.DecalageAngulaire[1] : -p.DecalageAngulaire[1];
    const float inclinaison = p_bras == 0 || mode == 2 ? p.DecalageAngulaire[0] : -p.DecalageAngulaire[0];
    if (balayage > kPi)
        balayage -= 2 * kPi;
    if (mode == 1) {
        // The two angles are measured in projection: the sweep becomes the rotation that gives
        // the arm both projected angles after the tilt.
        const double ta = std::tan(double(balayage));
        const double tb = std::tan(double(inclinaison));
        // With sweep and tilt both at 45 degrees, ta and tb are 1, q2 is the square root of 3 and
        // the sweep becomes about 35.3 degrees.
        const double q2 = std::sqrt(ta * ta + 1 + tb * tb);
        double n = std::asin(ta / q2);
        // An arcsine stays within a quarter turn of zero, so a wider sweep needs the other
        // solution: with no tilt and a sweep of 120 degrees it gives -60, which becomes 120 here.
        if (std::fabs(n - double(balayage)) > std::numbers::pi / 2)
            n = std::numbers::pi - std::asin(-ta / q2);
        balayage = static_cast<float>(n);
    }
    q = vect3_rotate_axis(kOrigin, kAxisY, q, balayage);
    q = vect3_rotate_axis(kOrigin, mode == 2 ? kAxisZ : kAxisX, q, inclinaison);
    // Shifting after the rotations keeps Ecartement independent of the arm's angles: the root
    // centre lands at z = +Ecartement or -Ecartement.
    q[2] += p_bras == 0 ? p.Ecartement : -p.Ecartement;
    return q;
}

// Mapping the origin as well and taking the difference cancels the Ecartement shift. Uneven
// distorsion changes the length, so a caller that needs a unit vector must normalize the result.
t_vect3 t_Bdf::TransformDirection(t_vect3 p_direction, int32_t p_bras) const {
    return vect3_sub(TransformerPointBras(kOrigin, p_bras), TransformerPointBras(p_direction, p_bras));
}

std::unique_ptr<t_courbe> t_Bdf::MakeBendCurve() const {
    const t_pBdf& p = *f_pBdf;
    // Written as a negated condition so that a NaN depth or position also gives a straight arm,
    // which callers receive as null.
    if (!(std::fabs(p.f_cintreMax) > kBendMinDepth && p.f_posCintreMax > kBendMinEndDistance &&
          p.f_posCintreMax < 1 - kBendMinEndDistance))
        return nullptr;
    const float l = p.Longueur;
    auto courbe = std::make_unique<t_courbe_parabolik>(kOrigin, t_vect3{0, 0, l}, t_vect3{l, 0, 0});
    courbe->set_vapo(p.f_cintreMax, p.f_posCintreMax);
    return courbe;
}

void t_Bdf::GetStationCentre(const t_courbe* p_cintre, int32_t p_k, int32_t p_n, int32_t p_bras,
                             t_vect3& pv_centre, float& pv_angle) const {
    // Both ends are stations, so n stations make n - 1 steps; a lone station sits at the root
    // instead of dividing by zero.
    const float t = p_n > 1 ? float(p_k) / float(p_n - 1) : 0.0f;
    if (p_cintre == nullptr) {
        const float z = f_pBdf->Longueur * t;
        pv_centre = {0, 0, p_bras == 0 ? z : -z};
        pv_angle = 0;
        return;
    }
    const t_vect3 c = p_cintre->Point_a(t);
    // The first station looks forward and the others look back, which keeps the samples within 0
    // to 1: with 11 stations the step is about 0.009 and the last station samples 0.991 and 1.
    const float pas = kTangentStepFraction / float(p_n);
    const t_vect3 d =
        p_k == 0 ? vect3_sub(c, p_cintre->Point_a(t + pas)) : vect3_sub(p_cintre->Point_a(t - pas), c);
    // The rotation about y that brings +z onto the tangent.
    float angle = -vect3_signed_angle(d, kAxisZ, kAxisY);
    pv_centre = c;
    // The curve describes arm 0. Mirroring it negates z and reverses the turn about y, so the two
    // must change together.
    if (p_bras == 1) {
        pv_centre[2] = -pv_centre[2];
        angle = -angle;
    }
    pv_angle = angle;
}

t_vect3 t_Bdf::GetPointSection(int32_t p_j, int32_t p_P, float p_epaisseur, float p_corde) {
    t_pBdf& p = *f_pBdf;
    t_polygone_2d& anneau = p.f_polySection2D;
    // The ring is closed, hence p_P + 1 points. It is kept between calls and remade when the flag
    // is cleared or the count differs; a new shape with the same count needs the flag cleared.
    if (!p.f_polySection2D_ok || anneau.GetCount() != p_P + 1) {
        anneau.vider();
        // Starting from at least kBdfCirclePoints lets a small p_P be resampled from a fine
        // circle.
        const int32_t m = std::max(p_P, kBdfCirclePoints);
        for (int32_t k = 0; k <= m; ++k) {
            const double a = 2 * std::numbers::pi * k / m;
            anneau.Ajouter({static_cast<float>(std::cos(a)), static_cast<float>(std::sin(a))});
        }
        anneau.discretiserSansTenirCompteDesCoins(p_P);
        p.f_polySection2D_ok = true;
    }
    const t_vect2 q = anneau.Items(std::clamp(p_j, 0, anneau.GetCount() - 1));
    // The circle made above has radius 1, so p_corde and p_epaisseur act as half-axes for it.
    return {q[0] * p_corde, q[1] * p_epaisseur, 0};
}

BdfConnectionAxes t_Bdf::CalculerAxesConnexion(t_vect3 p_O, t_vect3 p_Z, t_vect3 p_X, t_vect3 p_Y,
                                               int32_t p_modeAxe, bool p_miroir, int32_t p_bras) const {
    const t_pBdf& p = *f_pBdf;
    const float c = p.SectionBase[0];
    const auto valeur = [](float p_valeur, float p_defaut) {
        return t_pBdf::IsAxisValueSet(p_valeur) ? p_valeur : p_defaut;
    };
    // Unset values follow the root chord: with a chord of 0.2 the pivots sit at x = 0.1 and -0.1,
    // and each length is 0.05.
    const float avantPos = valeur(p.f_FrontAxisPos, c / 2);
    const float arrierePos = valeur(p.f_AftAxisPos, -c / 2);
    const float avantInt = valeur(p.f_FrontAxisIntLength, c / 4);
    const float arriereInt = valeur(p.f_AftAxisIntLength, c / 4);
    const float avantExt = valeur(p.f_FrontAxisExtLength, c / 4);
    const float arriereExt = valeur(p.f_AftAxisExtLength, c / 4);
    float avantAngle = valeur(p.f_FrontAxisAngle, 0);
    float arriereAngle = valeur(p.f_AftAxisAngle, 0);
    // p_Y is the same for both arms while p_Z is reversed, so arm 1 needs opposite angles to
    // mirror arm 0.
    if (p_miroir && p_bras == 1) {
        avantAngle = -avantAngle;
        arriereAngle = -arriereAngle;
    }
    const t_vect3 f0 = vect3_add_scaled(p_O, p_X, avantPos);
    const t_vect3 a0 = vect3_add_scaled(p_O, p_X, arrierePos);
    BdfConnectionAxes axes;
    axes.F_in = vect3_add_scaled(f0, p_Z, avantInt);
    axes.A_in = vect3_add_scaled(a0, p_Z, arriereInt);
    // With a chord of 0.2, default lengths and no angle, mode 1 runs from 0.05 along p_Z back to
    // the pivot, while the other modes run from 0.05 to -0.05.
    if (p_modeAxe == 1) {
        // Each axis keeps its inner end on the arm and turns about it.
        axes.F_out =
            vect3_rotate_axis(axes.F_in, p_Y, vect3_add_scaled(axes.F_in, p_Z, -avantExt), avantAngle);
        axes.A_out =
            vect3_rotate_axis(axes.A_in, p_Y, vect3_add_scaled(axes.A_in, p_Z, -arriereExt), arriereAngle);
    } else {
        // Each axis turns about its pivot on the root.
        axes.F_out = vect3_rotate_axis(f0, p_Y, vect3_add_scaled(f0, p_Z, -avantExt), avantAngle);
        axes.F_in = vect3_rotate_axis(f0, p_Y, axes.F_in, avantAngle);
        axes.A_out = vect3_rotate_axis(a0, p_Y, vect3_add_scaled(a0, p_Z, -arriereExt), arriereAngle);
        axes.A_in = vect3_rotate_axis(a0, p_Y, axes.A_in, arriereAngle);
    }
    return axes;
}

} // namespace tv
