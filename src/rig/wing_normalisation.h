// The outlines of a wing mast are drawn freely: any number of points, either direction, open or
// closed, each part in its own drawing frame. Before the surface is interpolated between levels,
// each outline becomes a ring of the same point count starting at a corresponding point with its
// points spread by the same rule, and each part is placed on the part it hangs on.
#pragma once

#include "curves/polygone_2d.h"
#include "foundation/listes.h"
#include "foundation/types.h"
#include "rig/wing_sections.h"

#include <cstdint>

namespace tv {

// A vertex turning by more than this (radians, either way) is a corner.
inline constexpr float kWingCornerAngle = 0.785398163f;

// Whether a turning angle makes a corner.
bool IsWingCorner(float p_angle);

// The point count per half ring the normalisation works with: at least 4, at most
// kWingMaxPointsPerSection, and even, so that every ring has N + 1 points.
int32_t WingRingPointCount(int32_t p_N);

// The edge point E of an outline at its small-x end, the chord D from E to the farthest vertex,
// and whether the edge is blunt with two separate corners. The outline is made clockwise, closed
// and restarted at its vertex nearest (1000, 0); a blunt edge of two adjacent corners gets their
// midpoint inserted. Without an edge: E (0, 0), D (1, 0), false.
void FindSectionEdgeAndChord(t_polygone_2d& pv_outline, t_vect2& pv_E, t_vect2& pv_D, bool& pv_edge);

// n relative segment lengths summing to 1: Round(0.3 n) equal ones at the end, the others
// shrinking by 0.85 toward the start.
void BuildSpacingLaw(int32_t p_n, t_liste_reels& pv_law);
// Per part, the law of a half outline of b = Round((a + a mod 2) / 2) points (a = N + 1, N taken
// as WingRingPointCount), one segment fewer for a part with the edge flag; empty laws for
// symmetric sections.
void BuildPartsSpacingLaws(int32_t p_nbParts, int32_t p_a, bool p_sectionsSym, t_liste_liste_reels& pv_laws,
                           const t_liste_Boolean& p_edgeFlags);
// Per part, the edge flag of its level-0 outline; false for symmetric sections and for a part
// without a level-0 section.
void ComputePartsEdgeFlags(const t_WingSectionList& p_sections, bool p_sectionsSym,
                           t_liste_Boolean& pv_flags);
// The developed length of the last profile section met just after a mast part (or first), visiting
// levels upward and parts within them; 0 when none.
float ReferenceSectionLength(const t_WingSectionList& p_sections);
// The law of a mast part's half outline: the profile's absolute spacing (from Lref) over its first
// 98 percent, the remaining points spread evenly over its last 1.5 percent.
void AdaptSpacingLawToLength(const t_liste_reels& p_law, t_liste_reels& pv_law, const t_polygone_2d& p_half,
                             float p_Lref);
// The inner corners of a half outline turning left (upper) or right, bluntest first.
void ListSectionCorners(const t_polygone_2d& p_half, bool p_upper, t_liste_vect2& pv_corners);
// Each corner in turn moves the vertex nearest it onto it.
void SnapCornersToPoints(t_polygone_2d& pv_outline, const t_liste_vect2& p_corners);
// A free outline as a ring from its edge over one side to the far end and back: each half resampled
// by the law (adapted for a mast part, whose corners are kept), the corner beside a blunt edge kept.
void ResampleSection(const t_polygone_2d& p_outline, const t_liste_reels& p_law, bool p_edge, float p_Lref,
                     bool p_mastPart, t_polygone_2d& pv_ring);
// A symmetric outline as a ring of N + 1 points from (MaxX, 0) over the upper side and back under
// the mirrored lower side, its sharp corners kept, y measured from the mid-line.
void ResampleSymmetricSection(const t_polygone_2d& p_outline, int32_t p_N, t_polygone_2d& pv_ring);

// One normalised section per (level, part) of the input, in that order, into pv_out (emptied
// first, given the heights): the outline resampled, then placed: moved to the part's origin,
// turned when p_turn and moved onto the connection it hangs on when p_moveToConnection. A part
// hung on, or turned toward, a part not yet placed at its level has no host and no target.
void NormaliseSections(const t_WingSectionList& p_sections, t_WingSectionList& pv_out, int32_t p_N,
                       float p_Lref, const t_liste_liste_reels& p_laws, const t_liste_Boolean& p_edgeFlags,
                       bool p_sectionsSym, bool p_moveToConnection, bool p_turn);

} // namespace tv
