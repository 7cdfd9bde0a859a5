// The lines a panel is meshed along: the families of generatrices (straight lines across the
// panel, each joining the two nodes that face each other on the panel's two rows) for each
// meshing method, the crossing records the rows are built from, and the mesh plane.
#pragma once

#include "foundation/listes.h"
#include "foundation/types.h"

#include <cstdint>

namespace tv {

class t_courbe;
class t_polygone_2d;

// Where the panel is projected flat for meshing: origin, unit normal and two unit axes.
struct MeshPlane {
    t_vect3 O{0, 0, 0};
    t_vect3 N{0, 0, 1};
    t_vect3 U{1, 0, 0};
    t_vect3 V{0, 1, 0};
    // False when the zone's reference plane stands in (every method but the seam-following ones).
    bool defini = false;
};

// One entry per recorded generatrix, across the panel in order: for its first and its second
// crossing with the panel's 2D contour, the contour segment (start a, end b) and the fraction of
// the crossing along it.
struct GeneratrixCrossings {
    t_liste_entiers a1;
    t_liste_entiers b1;
    t_liste_entiers a2;
    t_liste_entiers b2;
    t_liste_reels f1;
    t_liste_reels f2;
    int32_t GetCount() const { return a1.GetCount(); }
    void vider();
};

// Stations along the guide: 40 per unit of the precision factor's magnitude, rounded halves to
// even, at least 10 and even, and at most kMaxMeshStations (the count of the largest factor a zone
// record may hold; a factor set beyond it, or not a number, gives that count or the least one).
inline constexpr int32_t kMaxMeshStations = 4000;
int32_t MeshStationCount(float p_facteurPrecision);

// Records the line through p_point along p_dir when it crosses the closed contour exactly twice:
// before the other records with p_avant, after them otherwise. False when not recorded.
bool RecordGeneratrix(const t_polygone_2d& p_contour, t_vect2 p_point, t_vect2 p_dir, bool p_avant,
                      GeneratrixCrossings& pv_records);

// Keeps a new chord (from pv_P1 along pv_d) from crossing its neighbour (from p_Q1 along p_e)
// inside the panel: when the new chord's segment meets the neighbour's line strictly between its
// ends, the new chord is rebuilt on one end of each. p_avant: the new station lies before the
// neighbour. True when the chord changed.
bool SeparateGeneratrixChords(t_vect2& pv_P1, t_vect2& pv_d, t_vect2 p_Q1, t_vect2 p_e, bool p_avant);

// p_nombre generatrices along p_D through points evenly spaced from the contour point lying
// farthest on one side of the line (p_R, p_D) to the one farthest on the other, recorded after
// the others.
void LayParallelFamily(const t_polygone_2d& p_contour, t_vect2 p_R, t_vect2 p_D, int32_t p_nombre,
                       GeneratrixCrossings& pv_records);

// Generatrices square to the guide curve at n + 1 stations from its middle outwards, chords kept
// apart, extended beyond both ends of the guide (extension lines turned by minus
// p_angleDecalage) until a line misses the panel; with fewer than two chords, two generatrices
// across the panel at a third and two thirds.
void LayOrthogonalGeneratrices(const t_polygone_2d& p_contour, const t_courbe& p_guide, int32_t p_n,
                               float p_angleDecalage, GeneratrixCrossings& pv_records);

// The direction of parallel meshing taken from the guide curve (a Bezier anchor's tangent, or
// the guide's crossing of the panel, or its run near it).
t_vect2 ParallelMeshDirection(const t_polygone_2d& p_contour, const t_courbe& p_guide);

// The direction square to the panel's seams: across the seam chords when the seam positions
// (0, 2 or 4 contour indices) give usable ones, else across the principal direction of the
// corners.
t_vect2 AutoMeshDirection(const t_polygone_2d& p_contour, const t_polygone_2d& p_coins,
                          const t_liste_entiers& p_positionsCoutures);

} // namespace tv
