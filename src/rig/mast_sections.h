// The rings of a mast's skin: one 2D ring per section, every ring with the same number of points,
// and point k of one ring on the same feature of its section (a corner, the front or back axis
// point) as point k of the next ring, so that the quads between rings do not twist.
//
// Custom outlines are matched corner to corner across sections: each section gets a signature
// (per corner, the angle of the corner seen from the section's centre and the angle of the
// outline's bisector there), signatures of neighbouring sections are paired greedily, and features
// that one section lacks are added to its neighbours so that all end with the same spans between
// corners. Symmetric methods work on the upper half of each outline and mirror the ring.
//
// Angles are in radians, measured from +x about the section's centre.
#pragma once

#include "curves/listes_polygones.h"
#include "curves/polygone_2d.h"
#include "foundation/listes.h"
#include "foundation/types.h"

#include <cstdint>
#include <vector>

namespace tv {

class t_pMat;

// Two vertices turning by more than this are corners of a section outline.
inline constexpr double kSectionCornerAngle = 0.39269908169872414; // pi / 8
// Windings of a closed outline about its centre beyond this (in magnitude) make matching
// impossible: the rings are then cast as rays from the centre.
inline constexpr double kSectionWindingLimit = 7.853981633974483; // 2.5 pi
// Signature pairs costing this or more are no match.
inline constexpr double kSectionMatchCostLimit = 1.5707963267948966; // pi / 2
// A half outline with fewer points than this is refined to about this many segments.
inline constexpr int32_t kHalfSectionSegments = 50;
// The spacing law of the graded methods: this share of equal segments, then a geometric ratio.
inline constexpr double kGradedEqualShare = 0.3;
inline constexpr double kGradedRatio = 0.85;
// A corner of the ray method must lie off the centre line by more than the outline's height over
// this.
inline constexpr double kRayCornerHeightDivisor = 200.0;

inline constexpr const char* kMsgSectionOptimization = "Section optimization problem!";
inline constexpr const char* kMsgMastSectionData = "Problem with mast section data.";

// Appends to pv_anneaux one ring of p_N points per section of p_params, in section order. Custom
// outlines that run clockwise are reversed in the parameters. Problems are told once each per call
// through the notifier; the rings are still built. p_N below 3 is taken as 3.
void DiscretiserSections(t_pMat& p_params, int32_t p_N, t_liste_polygone_2d& pv_anneaux);

// Replaces a closed outline by its upper half about the horizontal line through p_centre: from the
// crossing at the front (larger x), counter-clockwise, to the crossing at the back, refined when
// it has few points. False, and the outline unchanged, when that line does not cross it exactly
// twice.
bool ExtraireDemiSectionSymetrique(t_polygone_2d& pv_outline, t_vect2 p_centre);

// One candidate pairing of two signature points.
struct SignaturePair {
    double cout = 0.0;
    int32_t indiceA = 0;
    int32_t indiceB = 0;
};

// Every pair of a remaining index of A and one of B whose cost lies below the match limit,
// cheapest first (pairs of equal cost in the order of A, then B).
void ListerAppariementsSignatures(const t_liste_indice& p_restantsA, const t_liste_indice& p_restantsB,
                                  const t_liste_vect2& p_signatureA, std::vector<SignaturePair>& pv_candidats,
                                  const t_liste_vect2& p_signatureB);

// Matches the corners of every section from p_indice on. p_polys holds the prepared outline of
// each section, nil where a section has none; the other lists hold one entry per section.
void ApparierCoinsSections(const t_liste_polygone_2d& p_polys, const t_liste_vect2& p_centres,
                           int32_t p_indice, t_liste_indice& pv_starts,
                           std::vector<t_liste_vect2>& pv_signatures, t_liste_liste_indice& pv_coins);

// Recomputes the corner list of one section from its signature: each signature point takes the
// outline point nearest it in signature terms.
void RecalerCoinsSection(const t_liste_polygone_2d& p_polys, const t_liste_vect2& p_centres, int32_t p_indice,
                         t_liste_indice& pv_starts, std::vector<t_liste_vect2>& pv_signatures,
                         t_liste_liste_indice& pv_coins);

// Moves the entry at p_position of a sorted corner list by one (down, or up with p_versLeHaut),
// pushing its neighbours along, so that a duplicate goes to a free index. The first and last
// entries never move. False, and nothing changed, when there is no room that way.
bool DecalerIndiceCoin(t_liste_indice& pv_liste, int32_t p_position, bool p_versLeHaut);

// The relative lengths of p_n segments: equal ones at the end, growing towards them by the graded
// ratio from the start; they sum to 1.
void LoiRepartitionProgressive(int32_t p_n, t_liste_reels& pv_loi);

} // namespace tv
