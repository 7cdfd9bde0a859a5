// The pole of the pole curves: a node with a handle before and a handle after, in chord
// coordinates, and the stream layout of a pole list shared by the kinds that store one.
#pragma once

#include "foundation/listes.h"
#include "foundation/types.h"

#include <array>
#include <cstdint>

namespace tv {

class TStream;

struct t_pole {
    // P[0] handle before the node, P[1] the node, P[2] handle after the node.
    std::array<t_vect2, 3> P{};
};
using ptr_pole = t_pole*;

// The three points of a pole set to one point.
inline t_pole pole_at(t_vect2 p_point) {
    return t_pole{{p_point, p_point, p_point}};
}

class t_liste_poles : public TOwnedList<t_pole> {
public:
    t_pole& pole(int32_t p_indice) const { return *Items(p_indice); }
    t_vect2 node(int32_t p_indice) const { return Items(p_indice)->P[1]; }
    // Appends or inserts a copy of p_pole and returns the stored pole.
    ptr_pole ajouter(const t_pole& p_pole);
    ptr_pole inserer(int32_t p_rang, const t_pole& p_pole);
    // The nodes in order.
    t_liste_vect2 nodes() const;
    // Replaces the content by copies of p_source's poles.
    void copier(const t_liste_poles& p_source);
    // Divides the depth (y) of every point of every pole by p_k: the stretch along the chord.
    void DivideDepths(float p_k);
};

// The pole count of a block: an Int32 of at least 2 whose poles (24 bytes each) fit in the bytes
// left; anything else raises EReadError ("Stream read error") before anything is allocated.
int32_t ReadPoleCount(TStream& p_stream);
// One pole: three Single pairs, handle before, node, handle after.
t_pole ReadPole(TStream& p_stream);
// The count, then every pole.
void WritePoles(TStream& p_stream, const t_liste_poles& p_poles);

} // namespace tv
