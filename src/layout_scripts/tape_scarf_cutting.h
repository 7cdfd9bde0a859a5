// Steps of the tape layout that turn one piece of a tape path into straight tapes: the flat
// development of a line laid on the surface, and the division of a piece into straight stretches
// with the extensions that bring short tapes up to the script's minimum length.
#pragma once

#include "foundation/types.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace tv {

class t_polygone_2d;
class t_polygone_3d;

// Develops flat the narrow strip (half-width 0.005) along a polyline laid on the surface, p_normals
// holding one unit surface normal per point: each side point of the strip is placed in the plane
// at its 3D distances from the two side points placed before it. pv_developed (emptied first)
// receives the strip's centre, one point per polyline point, starting at the origin and running
// along +x. A side point whose distances make no triangle repeats the point placed last.
void develop_tape_polyline(const t_polygone_3d& p_points, const t_polygone_3d& p_normals,
                           t_polygone_2d& pv_developed);

// A scarf line beside a panel seam, with the boundaries the pieces cut at it are extended to: the
// pieces right of the line reach its left boundary, those left of it its right boundary.
struct TapeScarfLine {
    const t_polygone_2d* line = nullptr;
    const t_polygone_2d* rightBoundary = nullptr;
    const t_polygone_2d* leftBoundary = nullptr;
};

// One piece of a tape path with its section: the index of the scarf line it lies right of, or the
// number of scarf lines for the part left of all of them.
struct TapePathPiece {
    std::unique_ptr<t_polygone_2d> piece;
    int32_t section = 0;
};

// Cuts a tape path (in the zone's plane) where it crosses the scarf lines, in their order, when
// there is one and the overlap exceeds 0.001: the two sides of a crossing are extended to the
// boundaries, so that they overlap across the line, and cut back to p_rootMargin (when not empty).
// With p_scarfMode other than 0 nothing is cut, pieces only take the section of their side.
// Pieces are then trimmed to the root margin: the points outside it before the first inside
// point, and after the last, go but the one next to it; pieces left with fewer than two points
// go. A path wholly outside the margin gives no piece.
std::vector<TapePathPiece> cut_tape_path_at_scarf_lines(const t_polygone_2d& p_path,
                                                        const std::vector<TapeScarfLine>& p_lines,
                                                        const t_polygone_2d& p_rootMargin,
                                                        float p_scarfOverlap, int32_t p_scarfMode);

// The length by which one end of a piece (points in the zone's plane) is extended so that the
// tape's full width p_width reaches the zone's outline: 0 unless the end lies on p_outline
// (closed, within p_tolerance); else tan of the angle between the outline's normal there and the
// piece's outward direction, times half the width. The extended end stays left of
// p_rightBoundaryBefore and right of p_leftBoundaryAfter (the scarf boundaries around the piece's
// section, either may be null): a crossing shortens the extension, an end beyond one drops it.
// Last, it is cut at the zone's margin polygon, and dropped when it is outside without crossing it.
float tape_end_extension(const t_polygone_2d& p_piece, bool p_atStart, const t_polygone_2d& p_outline,
                         float p_tolerance, float p_width, const t_polygone_2d* p_rightBoundaryBefore,
                         const t_polygone_2d* p_leftBoundaryAfter, const t_polygone_2d& p_zoneMargin);

// How a piece is divided into straight tapes.
struct TapeStraightening {
    float sag = 0.0f;       // above 0: thinning tolerance on the developed piece; else bend angles
    float minLength = 0.0f; // the shortest tape
    float endAngle = 0.0f;  // radians: a bend past this starts a new tape
};

// Reduces pv_piece (points in the zone's plane) to the points where its tapes begin and end,
// p_developed being its flat development (one point per piece point). With a sag the developed
// piece is thinned by it, then segments are checked against the minimum length: the end segments
// lengthen their extensions (pv_extensions: past the start, past the end), a lone segment both,
// and a short middle segment loses a point. Without a sag a point is kept where the piece bends
// by more than the end angle at least the minimum length after the point kept before, and a last
// stretch shorter than the minimum length with the end extension joins the one before.
void straighten_tape_piece(t_polygone_2d& pv_piece, const t_polygone_2d& p_developed,
                           const TapeStraightening& p_rules, t_vect2& pv_extensions);

} // namespace tv
