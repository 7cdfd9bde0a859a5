// Polylines built for the 3D polygon tests.
#pragma once

#include "curves/polygone_3d.h"

#include <cmath>
#include <initializer_list>
#include <numbers>

namespace tv::test {

inline t_polygone_3d poly3(std::initializer_list<t_vect3> points) {
    t_polygone_3d p;
    for (const t_vect3& v : points)
        p.ajouter(v);
    return p;
}

// Circle of radius r about the origin in the XY plane, counter-clockwise seen from +z. With
// closed the n-th point repeats the first one (n + 1 points), otherwise n points.
inline t_polygone_3d circle3(int n, float r, bool closed) {
    t_polygone_3d p;
    for (int i = 0; i < n; ++i) {
        const double a = 2.0 * std::numbers::pi * i / n;
        p.ajouter({float(r * std::cos(a)), float(r * std::sin(a)), 0.0f});
    }
    if (closed)
        p.fermer();
    return p;
}

// Closed square (0,0)-(side,0)-(side,side)-(0,side) in the XY plane, counter-clockwise, with
// perSide points on each side starting at the corner (0,0): 4 * perSide + 1 points.
inline t_polygone_3d square3(int perSide, float side) {
    t_polygone_3d p;
    const t_vect3 corners[4] = {{0, 0, 0}, {side, 0, 0}, {side, side, 0}, {0, side, 0}};
    for (int c = 0; c < 4; ++c) {
        const t_vect3 a = corners[c];
        const t_vect3 b = corners[(c + 1) % 4];
        for (int k = 0; k < perSide; ++k) {
            const float t = float(k) / float(perSide);
            p.ajouter({a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, 0.0f});
        }
    }
    p.fermer();
    return p;
}

// Helix about z: n points over the given number of turns, radius r, rising by pitch per turn.
inline t_polygone_3d helix3(int n, float r, float turns, float pitch) {
    t_polygone_3d p;
    for (int i = 0; i < n; ++i) {
        const double u = double(turns) * i / (n - 1);
        const double a = 2.0 * std::numbers::pi * u;
        p.ajouter({float(r * std::cos(a)), float(r * std::sin(a)), float(pitch * u)});
    }
    return p;
}

} // namespace tv::test
