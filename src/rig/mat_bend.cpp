// The mast's bend: the bend curve built from the parameters, lengths along it, the image of a
// tube point on the bent tube and back, the conversions between the curve frame and the element
// frame, and the placement on the reference's anchor.
#include "curves/courbe_parabolik.h"
#include "curves/courbe_polyline3d.h"
#include "foundation/mat44.h"
#include "foundation/vect_math.h"
#include "foundation/vect_value.h"
#include "rig/mat.h"

#include <algorithm>
#include <cmath>

namespace tv {

namespace {

// The matrix whose columns are the three axes, without translation.
t_mat44 matrice_colonnes(t_vect3 p_x, t_vect3 p_y, t_vect3 p_z) {
    t_mat44 m = mat44_identity();
    for (size_t r = 0; r < 3; ++r) {
        m[r][0] = p_x[r];
        m[r][1] = p_y[r];
        m[r][2] = p_z[r];
    }
    return m;
}

} // namespace

bool t_Mat::IsDegenerate() const {
    const t_liste_vect3& sections = f_pMat->f_sectionsTube;
    const int32_t n = sections.GetCount();
    return n < 2 || !(sections.Items(n - 1)[2] > sections.Items(0)[2]);
}

void t_Mat::ConstruireCintre() {
    const t_pMat& p = *f_pMat;
    const int32_t n = p.f_sectionsTube.GetCount();
    const float z0 = n > 0 ? p.f_sectionsTube.Items(0)[2] : 0.0f;
    const float zN = n > 0 ? p.f_sectionsTube.Items(n - 1)[2] : 0.0f;
    const t_vect3 point1{0, z0, 0};
    const float longueurPolyligne = p.f_polylineCintre3d.longueur_dev();

    // A bend polyline of no length gives no shape: the parabolic bend stands in.
    if (p.f_typeCourbeCintre == 1 && longueurPolyligne > 0) {
        t_polygone_3d copie(p.f_polylineCintre3d);
        const float corde = vect3_distance(copie.Items(0), copie.Items(copie.GetCount() - 1));
        const t_vect3 point2{0, zN * corde / longueurPolyligne, 0};
        auto courbe = std::make_unique<t_courbe_polyline3dNonPlane>(
            point1, point2, t_vect3{vect3_distance(point1, point2), 0, 0});
        courbe->SetprecisionCourbe(kMatPrecisionCintre);
        courbe->SetCourbeParametree(true);
        courbe->SetIsPolyline(true);
        // Scaled to the tube's length, then turned a quarter about Z: the polyline's x runs up the
        // curve frame's Y.
        const float echelle = zN / longueurPolyligne;
        for (int32_t i = 0; i < copie.GetCount(); ++i) {
            const t_vect3 q = vect3_scale(copie.Items(i), echelle);
            copie.set_element(i, {-q[1], q[0], q[2]});
        }
        courbe->InitListePts3d(copie);
        f_cintre = std::move(courbe);
        return;
    }

    // The developed length of the same bend over a unit chord, so that the bend keeps the tube's
    // length.
    t_courbe_parabolik sonde({0, 0, 0}, {0, 1, 0}, {1, 0, 0});
    sonde.set_vapo(p.f_vaCintre, p.f_poCintre);
    const float dev = sonde.GetPolygone3d().longueur_dev();
    const t_vect3 point2{0, dev > 0 ? zN / dev : zN, 0};
    auto courbe =
        std::make_unique<t_courbe_parabolik>(point1, point2, t_vect3{vect3_distance(point1, point2), 0, 0});
    courbe->SetprecisionCourbe(kMatPrecisionCintre);
    courbe->set_vapo(p.f_vaCintre, p.f_poCintre);
    f_cintre = std::move(courbe);
}

t_vect3 t_Mat::PointCintre(float p_t) const {
    return f_cintre->Point_a(p_t);
}

float t_Mat::ParametreALongueur(float p_distance) const {
    if (!(p_distance > 0) || IsDegenerate())
        return 0.0f;
    const double pas = 1.0 / kMatPrecisionCintre;
    double cumul = 0;
    t_vect3 precedent = PointCintre(0.0f);
    for (int32_t i = 0; i < kMatPrecisionCintre; ++i) {
        const double t = i * pas;
        const t_vect3 suivant = PointCintre(static_cast<float>(t + pas));
        const double segment = vect3_distance(precedent, suivant);
        if (p_distance > cumul + segment) {
            cumul += segment;
            precedent = suivant;
            continue;
        }
        // The distance lies beyond the length walked, so this segment has a length.
        return static_cast<float>(std::min(1.0, t + pas * (p_distance - cumul) / segment));
    }
    return 1.0f;
}

t_vect3 t_Mat::GetImagePoint(t_vect3 p_point, bool p_peutDepasserLimites, float p_LdevCintre, float p_delta,
                             t_mat44& pv_rotationLocale, t_vect3& pv_dir) const {
    const float z = p_point[2];
    t_vect3 p;
    t_vect3 tangente;
    if (z > p_LdevCintre) {
        const t_vect3 p1 = PointCintre(1.0f);
        tangente = vect3_unit(point3d_sub(p1, PointCintre(1.0f - p_delta)));
        p = p_peutDepasserLimites ? vect3_add_scaled(p1, tangente, z - p_LdevCintre) : p1;
    } else if (z < 0) {
        const t_vect3 p0 = PointCintre(0.0f);
        tangente = vect3_unit(point3d_sub(PointCintre(p_delta), p0));
        p = p_peutDepasserLimites ? vect3_add_scaled(p0, tangente, z) : p0;
    } else {
        const float t = ParametreALongueur(z);
        p = PointCintre(t);
        tangente = t - p_delta < 0 ? point3d_sub(PointCintre(t + p_delta), p)
                                   : point3d_sub(p, PointCintre(t - p_delta));
    }
    const t_vect3 w = vect3_unit(vect3_cross(f_cintre->Getvectdir(), tangente));
    const t_vect3 b = vect3_unit(vect3_cross(tangente, w));
    const t_vect3 c = vect3_unit(vect3_cross(w, b));
    pv_dir = tangente;
    pv_rotationLocale = matrice_colonnes(b, c, w);
    return vect3_add(vect3_add_scaled(p, b, p_point[0]), vect3_scale(w, p_point[1]));
}

t_vect3 t_Mat::GetInverseImagePoint(t_vect3 p_point3d) const {
    if (IsDegenerate())
        return {0, 0, 0};
    const t_vect3 f = VersRepereCintre(p_point3d, f_PLowerCon, f_Orientation);
    const float longueur = f_cintre->GetPolygone3d().longueur_dev();
    const float largeurMin = longueur / kMatDivisionBissection;
    float bas = -longueur;
    float haut = 2 * longueur;
    t_mat44 rotation;
    t_vect3 tangente;
    // The halvings are bounded too, so that a length that is not a number cannot hang the search.
    for (int32_t n = 0; n < kMatMaxBisections && haut - bas >= largeurMin; ++n) {
        const float z = (bas + haut) / 2;
        const t_vect3 p = GetImagePoint({0, 0, z}, true, longueur, kMatPasTangente, rotation, tangente);
        const float r = vect3_dot(tangente, point3d_sub(f, p));
        if (r < 0) {
            haut = z;
        } else if (r > 0) {
            bas = z;
        } else {
            bas = z;
            haut = z;
        }
    }
    const float z = (bas + haut) / 2;
    const t_vect3 p = GetImagePoint({0, 0, z}, true, longueur, kMatPasTangente, rotation, tangente);
    const t_vect3 c = vect3_unit(vect3_cross(f_cintre->Getvectdir(), tangente));
    const t_vect3 b = vect3_unit(vect3_cross(tangente, c));
    const t_vect3 d = point3d_sub(f, p);
    return {vect3_dot(b, d), vect3_dot(c, d), z};
}

t_vect3 t_Mat::VersRepereElement(t_vect3 p_point, t_vect3 p_origine, float p_angle) {
    const t_vect3 d = point3d_sub(p_point, p_origine);
    return {d[0] * std::cos(p_angle) - d[1] * std::sin(p_angle),
            d[0] * std::sin(p_angle) + d[1] * std::cos(p_angle), d[2]};
}

t_vect3 t_Mat::VersRepereCintre(t_vect3 p_point, t_vect3 p_origine, float p_angle) {
    const t_vect3 r = TournerVecteurOrientation(p_point, -p_angle);
    return vect3_add(r, p_origine);
}

t_mat44 t_Mat::TournerRepereOrientation(const t_mat44& p_rotation, float p_angle) {
    return mat44_multiply(mat44_axis_angle({0, 0, 1}, p_angle), p_rotation);
}

t_vect3 t_Mat::TournerVecteurOrientation(t_vect3 p_vecteur, float p_angle) {
    return {p_vecteur[0] * std::cos(p_angle) - p_vecteur[1] * std::sin(p_angle),
            p_vecteur[0] * std::sin(p_angle) + p_vecteur[1] * std::cos(p_angle), p_vecteur[2]};
}

bool t_Mat::PlacerSurAncrageRef() {
    t_pMat& p = *f_pMat;
    return PlacerSurAncrageReference(p, p.f_RefPt1, p.f_RefInternePt1, p.f_UseRefOrientation, p.f_pt1, false);
}

} // namespace tv
