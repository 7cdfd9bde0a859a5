// The string-sail rebuild of a zone and the preparation every fibre script goes through before
// its passes are laid: its reference points resolved in the zone's reference plane, its support
// curves (smooth curves from the side-A end to the side-B end, one per shape curve), the
// correction of support curves that come too close or cross, the pass positions a density
// function gives, and the support section a pass lies in. Also the empty seams the fibre layout
// fills. Nothing is kept between calls: the caller owns every list.
#pragma once

#include "foundation/types.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace tv {

class t_arbre_zones;
class t_couture;
class t_ListeCourbes;
class t_ScriptStringSail;
class t_liste_Boolean;
class t_liste_indice;
class t_liste_liste_reels;
class t_liste_polygone_2d;
class t_liste_reels;
class t_liste_vect2;
class t_polygone_2d;
struct t_RefPointStringSailScript;

// Support curves are resampled into this many divisions of equal developed length.
inline constexpr int32_t kSupportCurveDivisions = 20;
// Density functions and the density reference line are sampled at this many intervals.
inline constexpr int32_t kDensitySampleIntervals = 50;
// A density at or below this counts as this.
inline constexpr float kDensityFloor = 0.01f;
// A developed length below this is a degenerate support polyline.
inline constexpr float kDegenerateSupportLength = 1e-6f;
// A density function that a vertical line does not cross exactly once at a pass position.
inline constexpr const char* kMsgDensityNotSmooth1 = "Error: Density curve not enough smooth (1)!";

// Lays the zone's fibre passes and tapes again from its string-sail scripts. Without script only
// the tape list is emptied and the seams stay; otherwise the seams are replaced by the passes laid
// for display, then the tapes are laid. With p_recurse branch A and branch B (when the zone is
// split) and every layer follow.
void Reconstruire_StringSail(t_arbre_zones& p_zone, bool p_recurse);

// The point of the zone's reference plane a script reference stands for: an end of a shape curve
// (PointIdOnRefObject 0 its first point, any other its last; the curve index past the last takes
// the last) or a projected corner (past the last: the last). None when the reference names
// nothing: no shape curve or corner at all, or a negative index.
std::optional<t_vect2> RecuperePointRef_StringSail(t_arbre_zones& p_zone,
                                                   const t_RefPointStringSailScript& p_ref);

// Cuts a shape-curve polyline to its run inside the zone's projected outline, keeping the first
// outside point at each cut so that the polyline still crosses the outline. The first inside point
// is looked for from the middle outwards; a polyline with none stays as it is.
void LimitShapeCurvePolyToZoneOutline(t_arbre_zones& p_zone, t_polygone_2d& p_poly);

// Appends the script's support curves (parameterised polar splines of 21 control points, from the
// side-A end to the side-B end), whether each came from a side of the outline, and the point at
// half the developed length of each; p_listePolyCourbeSupport (may be nil) receives the resampled
// polyline of each. A script with a single shape curve gets it twice. False, nothing appended,
// when a reference point or a shape-curve reference names nothing.
bool RecupereCourbesSupport_StringSail(t_arbre_zones& p_zone, const t_ScriptStringSail& p_script,
                                       t_ListeCourbes& p_liste_courbesSupport,
                                       t_liste_Boolean& p_liste_courbesSupport_is_outline,
                                       t_liste_vect2& p_liste_milieu_courbesSupport,
                                       t_liste_polygone_2d* p_listePolyCourbeSupport);

// Support curves on the outline are moved 0.001 off it (with p_decalleCourbesSupportOutline);
// then the first and the last support curve are kept at least p_distMin apart about their
// midline and uncrossed (nothing of that with a negative p_distMin).
inline constexpr float kSupportOutlineOffset = 0.001f;
void AdjustCourbesSupportTropProchesOuCroises_StringSail(
    t_arbre_zones& p_zone, t_ListeCourbes& p_liste_courbesSupport,
    const t_liste_Boolean& p_liste_courbesSupport_is_outline, float p_distMin,
    bool p_decalleCourbesSupportOutline);

// Appends the p_NbCourbes + 1 increasing pass positions from 0 to 1 that the density function
// p_densityCurve (points (position, density)) gives: the spacing is proportional to 1 / density.
// A position where the function is not crossed exactly once by a vertical takes density 1 and
// reports kMsgDensityNotSmooth1. An empty function is flat.
void RecupereFonctionDensite(const t_liste_vect2& p_densityCurve, int32_t p_NbCourbes,
                             t_liste_reels& p_ListePos);

// The density reference line through the support curves' middle points (51 samples): its
// cumulative developed lengths, its length and the sample standing for each support curve; and
// the pass positions of the script's density function.
void RecupereFonctionDensite_StringSail(const t_ScriptStringSail& p_script, int32_t p_NbCourbes,
                                        const t_liste_vect2& p_liste_milieu_courbesSupport,
                                        t_liste_reels& p_liste_pos_courbes,
                                        t_liste_reels& p_liste_ldev_poly_ref_densite,
                                        t_liste_indice& p_liste_indices_poles_ref_densite,
                                        float& p_ldev_poly_ref_densite);

// Several-curves mode: p_listeListePos emptied, then one position list per density curve of the
// script and that curve's position along the passes. A curve without a stored position is left
// out, so that both lists stay parallel.
void RecupereListeFonctionDensite_StringSail(const t_ScriptStringSail& p_script, int32_t p_NbCourbes,
                                             t_liste_liste_reels& p_listeListePos,
                                             t_liste_reels& p_listePosCourbesDensite);

// The section (pair of neighbouring support curves) in which the developed length p_paramGeneral
// along the density reference line falls, and the local parameter in it (0 over a section of
// length 1e-6 or less; beyond the last pole the last section, extrapolated).
void RechercheSectionEtPositionCourbe_StringSail(float p_paramGeneral,
                                                 const t_liste_vect2& p_liste_milieu_courbesSupport,
                                                 const t_liste_reels& p_liste_ldev_poly_ref_densite,
                                                 const t_liste_indice& p_liste_indices_poles_ref_densite,
                                                 int32_t& p_indiceSection, float& p_paramLocal);

// An empty seam of the zone, not added to it: geodesic with p_geod, else on a parameterised polar
// spline; no overlap, the default constraints, ends (0, 0) and (1, 0).
std::unique_ptr<t_couture> CreerCoutureVide(t_arbre_zones& p_zone, bool p_geod,
                                            bool p_AncragePossibleSurContourEtendu, bool p_CreeFromScript);

// The seam's curve runs through the polyline: its ends take the polyline's ends, and a seam that is
// not geodesic takes the inner points as inner control points in order.
void InitialiserCoutureAvecListePoints(t_couture& p_couture, const t_polygone_2d& p_liste_points);

} // namespace tv
