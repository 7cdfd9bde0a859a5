// Small vector steps of the headsail constructions, most of which happen in the plane of the
// fore-triangle (x forward, y up); the kinds measured on the boat work in space.
#pragma once

#include "foundation/types.h"
#include "foundation/vect_math.h"
#include "foundation/vect_value.h"

#include <cmath>

namespace tv {

// A quarter turn clockwise.
inline t_vect2 plan_horaire(t_vect2 p_vecteur) {
    return {p_vecteur[1], -p_vecteur[0]};
}

// A quarter turn counter-clockwise.
inline t_vect2 plan_trigo(t_vect2 p_vecteur) {
    return {-p_vecteur[1], p_vecteur[0]};
}

// The height over the side p_base of the triangle of sides p_base, p_b and p_c (Heron); not a
// number when there is no such triangle.
inline double plan_hauteur_heron(double p_base, double p_b, double p_c) {
    const double s = (p_base + p_b + p_c) / 2;
    return 2 * std::sqrt(s * (s - p_base) * (s - p_b) * (s - p_c)) / p_base;
}

} // namespace tv
