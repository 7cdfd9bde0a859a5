// The small 3D geometry of the viewer's movements: rotation matrices and rotated points, the foot
// of a perpendicular, line-sphere contacts, line-plane intersection, and the angle and axis that
// carry one point to another about a centre.
#pragma once

#include "foundation/types.h"
#include "view/render/opengl_values.h"

#include <array>
#include <cstdint>
#include <memory>

namespace tv {

// Where a line meets a sphere: 2 contacts, or 1 / 0 with both points on the sphere point nearest
// to the line.
struct t_resultat_contact_sphere_droite {
    int32_t nombre = 0;
    std::array<t_vect3, 2> point{};
};

// The 4 x 4 right-handed rotation by p_angle radians about the unit axis p_axe (last row and
// column 0 0 0 1).
std::unique_ptr<t_matrice_reel> matrice_rotation_axe(t_vect3 p_axe, double p_angle);
// Turns p_count points by p_angle about the axis through p_centre along p_axe (normalised here);
// a null axis leaves them.
void rotation_points_axe(t_vect3 p_centre, t_vect3 p_axe, double p_angle, t_vect3* p_points, int32_t p_count);
// The foot of the perpendicular from p_centre to the line through p_point along p_direction.
t_vect3 pied_perpendiculaire(t_vect3 p_centre, t_vect3 p_point, t_vect3 p_direction);
t_resultat_contact_sphere_droite contact_sphere_droite(t_vect3 p_centre, t_vect3 p_point, t_vect3 p_direction,
                                                       double p_rayon);
// The line through p_point along p_direction meets the plane through p_planePoint of normal
// p_normal; false, pv_out left as the caller prepared it, when they are parallel.
bool intersection_droite_plan(t_vect3 p_point, t_vect3 p_direction, t_vect3 p_planePoint, t_vect3 p_normal,
                              t_vect3& pv_out);
// The angle (0..pi) between p1 - centre and p2 - centre and the unit axis of their cross product
// (null when they are aligned).
void angle_et_axe(t_vect3 p_centre, t_vect3 p_p1, t_vect3 p_p2, double& pv_angle, t_vect3& pv_axe);

} // namespace tv
