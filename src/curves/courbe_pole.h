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
    // Frees every pole but the first, the last p_derniersInterieurs inner ones and the last, in one
    // pass: what freeing pole 1 until those are left leaves.
    void GarderExtremites(int32_t p_derniersInterieurs = 0);
    // Divides the depth (y) of every point of every pole by p_k: the stretch along the chord.
    void DivideDepths(float p_k);
    // The inner poles mirrored about the middle of the chord, as when the curve runs the other
    // way: pole j takes the points of pole n - 1 - j, each (x, y) becoming (1 - x, -y) with 1 - x
    // kept within 0..1; with p_swapHandles the handles before and after change places too.
    void MirrorInnerPoles(bool p_swapHandles);
};

class t_courbe;

// The identifiers every pole curve shares: 0 the chord's start, 1 the point at the active
// position, 2 the chord's end. False, and nothing, for any other identifier.
bool PoleCurveEndPoint(const t_courbe& p_curve, int32_t p_idCourbe, t_vect2& pv_point);

// The identifiers of a curve whose control points are its pole nodes (p_count of them): curve
// identifier 0 the start, 2 the end and 10 k the node of pole k; global identifier k is node k.
// The pole k of a curve identifier 10 k, or -1.
int32_t PoleOfNodeId(int32_t p_idCourbe, int32_t p_count);
// The same for an inner pole only (0 < k < p_count - 1), the poles a curve may lose; else -1.
int32_t InnerPoleOfNodeId(int32_t p_idCourbe, int32_t p_count);
// Global identifier -> curve identifier; -1 beyond the last node.
int32_t NodeIdCourbeOfGlobal(int32_t p_idGlobal, int32_t p_count);
// Curve identifier -> global identifier; -1 for an identifier that names no node.
int32_t NodeIdGlobalOfCourbe(int32_t p_idCourbe, int32_t p_count);
// The nodes in the order the adjustment takes them: the ends first, then the inner ones in order.
void AppendNodesInAdjustOrder(int32_t p_count, t_liste_indice& p_list);

// Replaces p_poles by the poles of a block: an Int32 count of at least 2 whose poles fit in the
// bytes left (anything else raises EReadError, "Stream read error", before anything is
// allocated), then per pole three Single pairs, handle before, node, handle after.
void ReadPoles(TStream& p_stream, t_liste_poles& p_poles);
// The count, then every pole.
void WritePoles(TStream& p_stream, const t_liste_poles& p_poles);

} // namespace tv
