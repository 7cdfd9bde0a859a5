// Searches around the reference of a cutting-script block: the walk along a zone polygon to a
// distance measured on the sail, the thickness offset of a patch block and the outline crossings
// of two lines.
#pragma once

#include "foundation/types.h"

#include <cstdint>

namespace tv {

class t_arbre_zones;
class t_polygone_2d;
class t_reference_decoupe;
class T_BlocScriptDecoupe;
struct t_res_idpoly;

// Finds the reference of the block's next placement step, or carries it forward from the last
// seam: the reference point and polyline, the second point that gives the side, the direction of
// advance and, for cross-cut blocks with a fan, the outline edge they fan from. Also sets how the
// zone's panels are delimited while the block is placed, the zone's grain reference for it, the
// block's reference point on the sail and the first reference the block remembers; a custom
// block's start corners are clamped to the zone's corners in the block. A kind the search does not
// know gives one notice per reference and no side; a working polygon of fewer than two points
// leaves the reference as it was.
void Script_RechercherReference(t_arbre_zones& p_zone, t_reference_decoupe& p_reference,
                                T_BlocScriptDecoupe& p_BlocScript);

// Walks the closed polygon p_polygone (a polygon of p_zone's plane) from vertex p_depart, to
// the previous vertices with p_arriere (before vertex 0 comes the last but one) or to the next
// ones (after the last comes vertex 1), and stops at the first vertex whose point on the sail
// lies at least p_distance from p_departSurface; in outline mode (p_modeContour) only at such a
// vertex that turns by more than 5 degrees. Back at the start vertex it stops there. The vertex
// where it stopped; the start vertex for a polygon of fewer than two points.
t_vect2 WalkContourToSurfaceDistance(t_arbre_zones& p_zone, const t_polygone_2d& p_polygone, int32_t p_depart,
                                     bool p_arriere, t_vect3 p_departSurface, float p_distance,
                                     bool p_modeContour);

// The offset of the next patch of a patch block, across the block's reference: along the
// zone's outline from its sharp corner near the reference point, away from the end of the
// reference polyline that lies on the reef (pv_PRefDebIsOnReef: its first end, the one farther
// from the outline of the plan's root zone), one block thickness per seam placed in the block
// plus one, at most the block's thickness count when it has one. With
// p_polyPortionContourReefAvecOffset, the outline from that corner to the point nearest the
// on-reef end, moved by the offset, is appended to it.
void Script_GetInfosOffsetPatchBloc(t_arbre_zones& p_zone, const t_reference_decoupe& p_reference,
                                    const T_BlocScriptDecoupe& p_BlocScript,
                                    int32_t p_NbCouturesPoseesDansBloc, bool& pv_PRefDebIsOnReef,
                                    t_vect2& pv_directionOffset,
                                    t_polygone_2d* p_polyPortionContourReefAvecOffset);

// For each of the two lines (a point and a direction), its crossing with p_zone's projected
// outline that lies farthest along its direction: point and segment in slot 0 for the first
// line, slot 1 for the second. nombre is the number of lines that crossed, inter_Ok whether both
// did.
void FarthestOutlineCrossingsOfTwoLines(t_arbre_zones& p_zone, t_vect2 p_point1, t_vect2 p_point2,
                                        t_vect2 p_direction1, t_vect2 p_direction2, t_res_idpoly& pv_res);

} // namespace tv
