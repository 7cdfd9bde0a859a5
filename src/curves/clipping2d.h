// Bounding frame arithmetic, and the intersection and union of two 2D polygons.
#pragma once

#include "curves/polygone_2d.h"

namespace tv {

// ---------------------------------------------------------------------------------------------
// Frames
// ---------------------------------------------------------------------------------------------

// Widens p_cadre to hold p_autre too.
void CadreUnion(t_cadre& p_cadre, const t_cadre& p_autre);
// Moves every side of p_cadre outwards by p_marge (inwards when negative).
void CadreInflate(t_cadre& p_cadre, float p_marge);
float CadreDiagonal(const t_cadre& p_cadre);
// Borders count as inside.
bool CadreContainsPoint(const t_cadre& p_cadre, t_vect2 p_point);

// ---------------------------------------------------------------------------------------------
// Clipping
// ---------------------------------------------------------------------------------------------
// Both polygons are taken as closed. They are clipped on an integer grid whose unit is one
// millionth of the larger frame diagonal, after removal of vertices within about 1.4 units of
// their neighbours or of the line through them. p_result (emptied first) receives one polygon
// only, the first outer polygon of the clipped result, in the clipping library's point order,
// closed by repeating its first point; further outer polygons and all holes are dropped, and
// callers rely on that single outline. Degenerate input (both frames reduced to a point) gives
// an empty result. Coordinates that do not fit the grid raise Exception.

// Intersection, both polygons filled by the even-odd rule.
void PolygonsIntersection2d(const t_polygone_2d& p_polyA, const t_polygone_2d& p_polyB,
                            t_polygone_2d& p_result);
// Union, both polygons filled by the non-zero rule.
void PolygonsUnion2d(const t_polygone_2d& p_polyA, const t_polygone_2d& p_polyB, t_polygone_2d& p_result);

} // namespace tv
