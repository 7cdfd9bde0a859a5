// The control points of a seam's curve that placements address: ends, middle point and poles.
#pragma once

#include "curves/courbe.h"

#include <cstdint>

namespace tv {

inline constexpr int32_t kPointControleDebut = 0;
inline constexpr int32_t kPointControleMilieu = 1;
inline constexpr int32_t kPointControleFin = 2;
inline constexpr int32_t kPointControlePole1 = 10;
inline constexpr int32_t kPointControlePole2 = 20;

// Curves of poles (Bezier and polar spline), whose inner points are their poles 10, 20, ...
inline bool EstCourbePoles(const t_courbe& p_courbe) {
    const t_type_courbe t = p_courbe.GetType_courbe();
    return t == t_type_courbe::bezier || t == t_type_courbe::spolaire;
}

// A curve of poles without its inner poles but the last p_garder, as removing pole 1 until those
// are left makes it, in one pass: one at a time, each removal straightened every pole of a
// polyline, and the tens of thousands of a geodesic seam's took minutes at a reading.
void SupprimerPolesInterieurs(t_courbe& p_courbe, int32_t p_garder = 0);

// Curves with a middle point (parabolic and cubic), control point 1.
inline bool EstCourbePointMilieu(const t_courbe& p_courbe) {
    const t_type_courbe t = p_courbe.GetType_courbe();
    return t == t_type_courbe::parabolik || t == t_type_courbe::cubik;
}

} // namespace tv
