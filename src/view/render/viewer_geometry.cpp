/*
 * Rotates points about an axis and finds where lines meet spheres and planes, for the camera code.
 * rotation_points_axe applies the matrix of matrice_rotation_axe to each point, and
 * contact_sphere_droite starts from the foot that pied_perpendiculaire finds. The functions keep
 * no state between calls, and the argument order of vect3_sub matters throughout: it gives the
 * second point minus the first.
 */
#include "view/render/viewer_geometry.h"

#include "foundation/vect_math.h"

#include <cmath>

namespace tv {

std::unique_ptr<t_matrice_reel> matrice_rotation_axe(t_vect3 p_axe, double p_angle) {
    const double x = p_axe[0], y = p_axe[1], z = p_axe[2];
    const double c = std::cos(p_angle), s = std::sin(p_angle), t = 1 - c;
    const double m[3][3]{{c + x * x * t, x * y * t - z * s, x * z * t + y * s},
                         {y * x * t + z * s, c + y * y * t, y * z * t - x * s},
                         {z * x * t - y * s, z * y * t + x * s, c + z * z * t}};
    auto matrix = std::make_unique<t_matrice_reel>(4, 4);
    for (int32_t i = 0; i < 4; ++i)
        for (int32_t j = 0; j < 4; ++j)
            matrix->set_element(i, j, i < 3 && j < 3 ? static_cast<float>(m[i][j]) : (i == j ? 1.0f : 0.0f));
    return matrix;
}

void rotation_points_axe(t_vect3 p_centre, t_vect3 p_axe, double p_angle, t_vect3* p_points,
                         int32_t p_count) {
    if (vect3_normalize(p_axe) == 0)
        return;
    // The matrix needs a unit axis, hence the normalising above, and turns about the origin, so
    // each point is taken relative to p_centre and put back afterwards.
    const std::unique_ptr<t_matrice_reel> m = matrice_rotation_axe(p_axe, p_angle);
    for (int32_t k = 0; k < p_count; ++k) {
        const t_vect3 p = vect3_sub(p_centre, p_points[k]);
        const float v[4]{p[0], p[1], p[2], 1};
        float q[4]{};
        for (int32_t i = 0; i < 4; ++i)
            for (int32_t j = 0; j < 4; ++j)
                q[i] += m->get_element(i, j) * v[j];
        p_points[k] = vect3_add(p_centre, {q[0] / q[3], q[1] / q[3], q[2] / q[3]});
    }
}

t_vect3 pied_perpendiculaire(t_vect3 p_centre, t_vect3 p_point, t_vect3 p_direction) {
    vect3_normalize(p_direction);
    return vect3_add_scaled(p_point, p_direction, vect3_dot(vect3_sub(p_point, p_centre), p_direction));
}

t_resultat_contact_sphere_droite contact_sphere_droite(t_vect3 p_centre, t_vect3 p_point, t_vect3 p_direction,
                                                       double p_rayon) {
    t_resultat_contact_sphere_droite result;
    const t_vect3 foot = pied_perpendiculaire(p_centre, p_point, p_direction);
    const t_vect3 toFoot = vect3_sub(p_centre, foot);
    const double d = vect3_length(toFoot);
    if (p_rayon > d) {
        t_vect3 unit = p_direction;
        vect3_normalize(unit);
        // Half the chord by Pythagoras: radius 5 and distance 3 give 4, so the contacts lie 4
        // before and 4 after the foot along the unit direction. The strict test above keeps the
        // root real.
        const auto half = static_cast<float>(std::sqrt(p_rayon * p_rayon - d * d));
        result.nombre = 2;
        result.point = {vect3_add_scaled(foot, unit, -half), vect3_add_scaled(foot, unit, half)};
        return result;
    }
    // Radius 3 and distance 5 scale the way from centre to foot by 0.6, which puts both points on
    // the sphere.
    result.nombre = p_rayon == d ? 1 : 0;
    // A line through the centre of a null sphere touches it at the centre.
    const t_vect3 nearest =
        d == 0 ? p_centre : vect3_add_scaled(p_centre, toFoot, static_cast<float>(p_rayon / d));
    result.point = {nearest, nearest};
    return result;
}

bool intersection_droite_plan(t_vect3 p_point, t_vect3 p_direction, t_vect3 p_planePoint, t_vect3 p_normal,
                              t_vect3& pv_out) {
    const float nd = vect3_dot(p_normal, p_direction);
    if (nd == 0)
        return false;
    // Neither vector needs unit length: the normal's length cancels in the quotient, the
    // direction's in the product.
    pv_out =
        vect3_add_scaled(p_point, p_direction, vect3_dot(p_normal, vect3_sub(p_point, p_planePoint)) / nd);
    return true;
}

void angle_et_axe(t_vect3 p_centre, t_vect3 p_p1, t_vect3 p_p2, double& pv_angle, t_vect3& pv_axe) {
    const t_vect3 a = vect3_sub(p_centre, p_p1);
    const t_vect3 b = vect3_sub(p_centre, p_p2);
    pv_angle = vect3_angle(a, b);
    pv_axe = vect3_cross(a, b);
    vect3_normalize(pv_axe);
}

} // namespace tv
