// Short straight segments with their midpoints, normals and lengths: the segment mesh of a curve.
#pragma once

#include "foundation/listes.h"
#include "foundation/types.h"

#include <cstdint>

namespace tv {

// One segment. The list does not compute these fields; whoever fills it does.
struct t_Segment {
    t_vect2 Pt1{};
    t_vect2 Pt2{};
    t_vect2 milieu{};  // midpoint
    t_vect2 Normale{}; // unit normal
    float Longueur = 0.0f;
};

// Owns its records (appended with Add); destroying the list frees them.
class t_liste_segments : public TOwnedList<t_Segment> {
public:
    // A copy of record p_indice; an index outside the list raises EListError.
    t_Segment get_element(int32_t p_indice) const { return *Items(p_indice); }
};

} // namespace tv
