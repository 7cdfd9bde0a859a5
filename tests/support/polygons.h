// 2D polygons written out point by point, for the tests of the polygon operations.
#pragma once

#include "curves/polygone_2d.h"

#include <initializer_list>
#include <vector>

namespace tv::test {

inline t_polygone_2d poly(std::initializer_list<t_vect2> points) {
    t_polygone_2d p;
    for (const t_vect2& point : points)
        p.Ajouter(point);
    return p;
}

inline t_polygone_2d poly(const std::vector<t_vect2>& points) {
    t_polygone_2d p;
    for (const t_vect2& point : points)
        p.Ajouter(point);
    return p;
}

} // namespace tv::test
