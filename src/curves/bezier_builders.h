// Builders of Bezier paths from geometric descriptions: segments, polylines, circular and
// elliptic arcs, two tangent arcs through a point, a smooth continuation, and a path parallel to
// a portion of another one (hems and seam allowances along panel outlines).
//
// Every routine takes the target path last, changes it in place and creates the elements it adds.
#pragma once

#include "curves/bezier.h"
#include "curves/polygone_2d.h"
#include "foundation/types.h"

#include <memory>

namespace tv {

// Appends one straight element from p_debut to p_fin (inner points at the midpoint) whose end
// values DensiteP0Av, DensiteP0Ap, DensiteP3Av, DensiteP3Ap take the four values in that order.
void BezierAddSegment(t_vect2 p_debut, t_vect2 p_fin, t_bezier& p_bezier, float p_densiteP0Av,
                      float p_densiteP0Ap, float p_densiteP3Av, float p_densiteP3Ap);
// One straight element per polyline segment; nothing below two points.
void BezierFromPolyline(const t_polygone_2d& p_poly, t_bezier& p_bezier);
// The counter-clockwise circular arc about A from B to C as cubic pieces of at most pi/16 each
// (at most 32), run from B to C when p_direction is set, else from C to B. Appended, or with
// p_ajouter clear put in front of the existing elements in running order. C is expected on the
// circle through B; otherwise the pieces do not join. p_sweep, when above 0, is the arc's
// counter-clockwise angle from B to C in radians, which ends that coincide (a whole turn) do not
// give.
void BezierAddArc(t_vect2 A, t_vect2 B, t_vect2 C, bool p_direction, bool p_ajouter, t_bezier& p_bezier,
                  double p_sweep = 0.0);
// Four quarter elements forming the circle about p_centre whose radius is the distance to
// p_point, from the leftmost point clockwise, through the top first.
void BezierCircle(t_vect2 p_centre, t_vect2 p_point, t_bezier& p_bezier);
// The elliptic arc of a DXF ELLIPSE (centre and major-axis end at z = 0, ratio of minor to major
// axis, start and end parameters) as the straight elements of its one-per-degree polyline; it
// runs counter-clockwise, through 2 pi when the end parameter is below the start.
void BezierFromEllipseArc(t_vect2 p_centre, t_vect2 p_finGrandAxe, t_vect3 p_normale, float p_rapport,
                          float p_paramDebut, float p_paramFin, t_bezier& p_bezier);
// The two tangent arcs from A through C to B, meeting at C with a tangent parallel to AB; a
// straight element A->B when C lies on the chord (or the chord has no length).
void BezierArcsThroughPoint(t_vect2 A, t_vect2 B, t_vect2 C, t_bezier& p_bezier);
// One element from the path's end to P continuing the end tangent; nothing on an empty path.
void BezierAppendSmooth(t_vect2 P, t_bezier& p_bezier);
// A new path parallel to the portion of p_source between the nodes p_id1 and p_id2 (0 the start,
// 1 the end, 10n node n; both 0 or both 1: the whole path). Types 1 and 2 offset to the left of
// the running direction, 3 and 4 to the right; types 2 and 4 take the portion the other way
// round a closed path. Without p_ease the offset is p_D throughout; with it it goes from p_D at
// the start to p_E at the end (type 2: from p_E to p_D). The ends are trimmed where the new path
// crosses the source. Ids naming no node, or an empty source, give an empty path.
std::unique_ptr<t_bezier> BezierOffsetPortion(const t_bezier& p_source, int32_t p_id1, int32_t p_id2,
                                              float p_D, int32_t p_type, bool p_ease, float p_E);
// p_flag ? p_from + s^2 (p_to - p_from) : p_to
float EaseQuadratic(bool p_flag, float p_to, float p_from, float s);

} // namespace tv
