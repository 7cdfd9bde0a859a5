// The per-kind seam searches of the cutting-script rebuild that the start-up installs in the
// search table (script_seam_searches.h). Each finds the block's next seam in the zone's reference
// plane and hands it, not yet in the zone, to the rebuild.
#pragma once

#include "foundation/types.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace tv {

class t_arbre_zones;
class t_couture;
class t_liste_polygone_2d;
class t_correction_decoupe;
class t_polygone_2d;
class t_reference_decoupe;
class T_BlocScriptDecoupe;
struct t_res_idpoly;

// A seam made without a polygon precision of its own.
inline constexpr int32_t kScriptNoSpecificPrecision = 0;

// Fan direction indices: the seam is laid perpendicular to the fan polygon for these.
inline constexpr int32_t kCrossCutFirstFanIndex = 12;
inline constexpr int32_t kCrossCutLastFanIndex = 16;
// The fan index that follows the zone's first string-sail curve; without one it is the first.
inline constexpr int32_t kCrossCutStringSailFanIndex = 16;

// The next straight seam of a cross-cut block: parallel to the reference chord (or perpendicular
// to the fan polygon for the fan indices) at the target offset plus the correction along the
// direction of advance, turned by the block's angles, between the two crossings of its line with
// the zone's projected outline. Nil when the panel-count mode has one panel or fewer left, or when
// the line misses the remaining part or the outline. In the panel-count mode the offset is the
// grain width of the zone's last panel shared among the panels left (the block width when that
// panel cannot be measured, after a message). The seam is geodesic, or a plain cubic seam when
// the block asks for a straight edge. p_coinsInterneRestant is not read.
std::unique_ptr<t_couture> Script_RechercherCoutureCrossCut(
    t_arbre_zones& p_zone, t_reference_decoupe& p_reference, t_correction_decoupe& p_correction,
    T_BlocScriptDecoupe& p_BlocScript, int32_t p_NbCouturesPoseesDansBloc,
    const t_polygone_2d& p_contourInterneRestant, const t_polygone_2d& p_coinsInterneRestant);

// The first two seams of an advanced cross-cut block: the far seam (pv_cout2) parallel to the
// reference chord at an offset from the sail's lower corners (half their extent along the
// direction of advance plus the block width across the foot; times the block's coefficient when
// that is positive), and the diagonal seam (pv_cout1) between it and the foot, placed by the
// block's method and position coefficient (at most 0.95). With a negative coefficient the pair is
// narrowed pass by pass (at most 71) until the two panels it cuts, developed flat and nested head
// to tail, fit across the block width less 0.002; the found coefficient is kept in the block,
// negative. Neither seam is in the zone on return; either may be nil; pv_coutureRedresseOk false
// when a straightening failed. The correction starts again from 0.
void Script_RechercherPremieresCouturesAdvancedCrossCut(
    t_arbre_zones& p_zone, t_reference_decoupe& p_reference, t_correction_decoupe& p_correction,
    T_BlocScriptDecoupe& p_BlocScript, int32_t p_NbCouturesPoseesDansBloc,
    std::unique_ptr<t_couture>& pv_cout1, std::unique_ptr<t_couture>& pv_cout2, bool& pv_coutureRedresseOk);

// The two crossings of the line through p_point along p_dir with p_poly, ordered along p_dir;
// false unless there are two. A line without direction crosses nothing.
bool ScriptLineCrossings(const t_polygone_2d& p_poly, t_vect2 p_point, t_vect2 p_dir, t_res_idpoly& pv_res);

// The block's seam between the two crossings p_ends, not in the zone: made from a script, with the
// default end constraints, not anchorable on the extended contour; a plain cubic seam with
// p_plainCubic, else geodesic with the zone's high-precision flag. The block's grain flags and
// linear mass; with p_withOverlap its overlap and overlap variable, else no overlap.
std::unique_ptr<t_couture> ScriptBlockSeam(t_arbre_zones& p_zone, const T_BlocScriptDecoupe& p_bloc,
                                           const t_res_idpoly& p_ends, bool p_plainCubic, bool p_withOverlap);

// The two seams of the next ray of a star patch, not in the zone. On a zone without seams one
// seam across the outline, half the width along the direction of advance and parallel to the
// reference chord, then to the chord's far end, in pv_cout2 (pv_cout1 nil). Afterwards the ray
// from the reference point towards the chord's far end turned by an eighth of a half turn (to the
// side of advance) ends at E on the outline, and both seams run to E from the outline crossings
// nearest the reference point of its parallels half the width either side: pv_cout1 on the back
// side, pv_cout2 on the side of advance. A miss leaves both nil, or pv_cout2 nil alone when only
// its line misses. The width is the evolving width plus the correction; the seams are geodesic
// without overlap.
void Script_RechercherCouturesEtoiles_old(t_arbre_zones& p_zone, t_reference_decoupe& p_reference,
                                          t_correction_decoupe& p_correction,
                                          T_BlocScriptDecoupe& p_BlocScript,
                                          int32_t p_NbCouturesPoseesDansBloc,
                                          std::unique_ptr<t_couture>& pv_cout1,
                                          std::unique_ptr<t_couture>& pv_cout2);

// The next radial seam of a block: from the convergence point (the reference point, moved on the
// zone's first seam by the block's centre offsets from the sharp vertex nearby, and from the
// second seam on by the script offset towards the outline) to the remaining part's far side,
// aimed at the evolving or fixed width laid off at the reference's far end along the direction
// of advance, at the fan angle shared among the panels left (panel-count mode), or at the next
// division point of side 2 (edge-division mode), and then across the zone's projected outline.
// Nil when one panel or none is left, when no division point is left, or when a line misses. On
// a zone without seams the block's convergence points take the reference point.
std::unique_ptr<t_couture> Script_RechercherCoutureRadiale(
    t_arbre_zones& p_zone, t_reference_decoupe& p_reference, t_correction_decoupe& p_correction,
    T_BlocScriptDecoupe& p_BlocScript, int32_t p_NbCouturesPoseesDansBloc,
    const t_polygone_2d& p_contourInterneRestant, const t_polygone_2d& p_coinsInterneRestant);

// Fills the block's division points of side p_cote (1 or 2) of the remaining part p_contour:
// the points that divide that side edge, measured on the sail, into the block's number of parts.
// Nothing once the block has laid a seam.
void FindPtsExtremitesCouturesModeEdgeDivision(t_arbre_zones& p_zone, t_reference_decoupe& p_reference,
                                               T_BlocScriptDecoupe& p_BlocScript,
                                               const t_polygone_2d& p_contour,
                                               int32_t p_NbCouturesPoseesDansBloc, int32_t p_cote);

// The next seam of a distributed block: a seam across the part left whose ends divide its two
// side edges in the same proportion. Its aiming line runs parallel to the reference chord at the
// target width plus the correction (evolving, fixed, or the panel count's share rescaled by a
// trial seam that is measured and taken out again), or between the next division points of the
// two sides (edge-division mode, at least two parts). The line's single crossing with one side
// edge of the part left gives the proportion; the seam joins the zone outline's two side edges
// (prolonged), always geodesic. Nil when nothing is left to lay or a side is not crossed once.
std::unique_ptr<t_couture> Script_RechercherCoutureRepartie(
    t_arbre_zones& p_zone, t_reference_decoupe& p_reference, t_correction_decoupe& p_correction,
    T_BlocScriptDecoupe& p_BlocScript, int32_t p_NbCouturesPoseesDansBloc,
    const t_polygone_2d& p_contourInterneRestant, const t_polygone_2d& p_coinsInterneRestant);

// Appends to p_destination the arc of the closed polygon p_polygone (its last point repeating its
// first) between indices p_i1 and p_i3 that avoids p_i2 and p_i4: from the smaller to the larger
// index, or, when either avoided index lies between them (inclusive), from the larger one forward
// through the polygon's end to the smaller one. The last point's index counts as 0 and the
// repeated last point is skipped; both ends are included.
void CopyContourArc(t_polygone_2d& p_destination, const t_polygone_2d& p_polygone, int32_t p_i1, int32_t p_i2,
                    int32_t p_i3, int32_t p_i4);
// Prolongs a polyline of two points or more at both ends by the distance between its ends, along
// the direction from its k-th point to its end (k = 1 to 4 as it has 2, 3, 4 or more points).
void ExtendArcEnds(t_polygone_2d& pv_polyline);

// The next seam of a parallel block: a straight line parallel to the reference chord at the
// target width plus the correction along the direction of advance, turned by the block's angles
// (on the first seam laid from the chord's far end when that lies farther from the line), or,
// when the block follows string-sail scripts, from the chord's middle along the direction that
// the fibre guides ahead and behind give. Targets: evolving, fixed, or the panel count's share of
// the last panel rescaled by a trial seam that is measured and taken out again (straightened
// first when the block asks; pv_coutureRedresseOk false when that failed). Nil when one panel is
// left, when the line misses, or when the seam would be too short.
std::unique_ptr<t_couture>
Script_RechercherCoutureParallele(t_arbre_zones& p_zone, t_reference_decoupe& p_reference,
                                  t_correction_decoupe& p_correction, T_BlocScriptDecoupe& p_BlocScript,
                                  int32_t p_NbCouturesPoseesDansBloc,
                                  const t_polygone_2d& p_contourInterneRestant,
                                  const t_polygone_2d& p_coinsInterneRestant, bool& pv_coutureRedresseOk);

// The direction of a seam through p_start among the fibre guides (2-point polylines): where the
// line through p_start along p_shift crosses them, the nearest guide ahead (positive position
// along p_shift) and the nearest behind give directions, interpolated by position; one side alone
// gives its own direction; none leaves p_dir.
t_vect2 ScriptGuidedDirection(const t_liste_polygone_2d& p_guides, t_vect2 p_start, t_vect2 p_shift,
                              t_vect2 p_dir);

// How the searches with a trial pass report their failed measures and treat their trial seam.
struct ScriptTrialPassSettings {
    const char* countFailure; // the last panel could not be measured
    const char* trialFailure; // the trial panel could not be measured
    bool straightenTrial;     // the trial seam is straightened when the block asks
};

// The target of a parallel or distributed seam and its passes: the evolving width (mode 1), the
// block width (other modes), or, in the panel-count mode with more than one panel left, the last
// panel's grain width shared equally or in geometric progression, then rescaled by T^2 / m with
// m the measured width of the panel that the first pass's seam closes (that trial seam is put in
// the zone, measured and taken out and freed on every way out). p_seamAt makes a pass's seam for a
// target; the last pass's seam is the result. Nil when one panel is left.
std::unique_ptr<t_couture>
ScriptSeamByTrialPasses(t_arbre_zones& p_zone, t_reference_decoupe& p_reference,
                        T_BlocScriptDecoupe& p_BlocScript, int32_t p_NbCouturesPoseesDansBloc,
                        const ScriptTrialPassSettings& p_settings, bool& pv_coutureRedresseOk,
                        const std::function<std::unique_ptr<t_couture>(float)>& p_seamAt);

// The next seam of a custom block, between its two tracks (each from a start corner to an end
// corner of the zone, both ends moved along the corner directions by their offsets; a track whose
// ends meet is one point where every seam ends). The seam line runs parallel to the last one at
// the target width plus the correction along the direction of advance (evolving width, block
// width, or the panel count's share of the last panel); its ends are brought to the same fraction
// of both tracks' remaining lengths, an exhausted track giving its start. With
// p_poseDerniereCouture or p_testLimiteRangeParams the seam joins the tracks' moved ends. Nil with
// p_outOfParamsRange false when a track runs parallel to the reference chord, with it true when
// the tracks give no valid ends. End corners out of the zone's corner list are brought into it.
// Always geodesic, with the block's overlap.
std::unique_ptr<t_couture> Script_RechercherCoutureCustom(
    t_arbre_zones& p_zone, t_reference_decoupe& p_reference, t_correction_decoupe& p_correction,
    T_BlocScriptDecoupe& p_BlocScript, int32_t p_NbCouturesPoseesDansBloc,
    const t_polygone_2d& p_contourInterneRestant, const t_polygone_2d& p_coinsInterneRestant,
    bool p_poseDerniereCouture, bool p_testLimiteRangeParams, bool& p_outOfParamsRange);

// The next seam of a shape-curve block (separation mode 0 only; nil otherwise): along the first
// fibre path of the sail's fibre plan, from the block's next path index on, whose script the block
// lists and which, projected on the zone's plane and prolonged a little at both ends, crosses the
// zone's outline exactly twice, the crossings apart by more than a few millimetres. The index
// restarts at 0 on the block's first seam and moves past the path used; -1 when none is left or
// the sail has no fibre plan. The seam is geodesic with the block's overlap.
std::unique_ptr<t_couture> Script_RechercherCoutureShapeCurve(
    t_arbre_zones& p_zone, t_reference_decoupe& p_reference, t_correction_decoupe& p_correction,
    T_BlocScriptDecoupe& p_BlocScript, int32_t p_NbCouturesPoseesDansBloc,
    const t_polygone_2d& p_contourInterneRestant, const t_polygone_2d& p_coinsInterneRestant);

// The next finger of a finger patch: two seams either side of the convergence point P (the
// reference point moved by the block's centre offsets), each along a line from near P to past
// the reference's far end L that touches the circle of half the finger width (plus the
// correction) around P; their bases lie at the block's finger ratio of the way to the tangent
// points. pv_cout2, the mirror image about P, is kept only when its line meets the outline first
// near its base. On a zone without seams only pv_cout2 is made and the convergence points take P.
// Nil seams when L is too close or the half width not below its distance. Kinds BD and HG swap
// their seams' ends. Geodesic, without overlap; the width used in pv_largeurPanneauCible.
void Script_RechercherCouturesDoigts(t_arbre_zones& p_zone, t_reference_decoupe& p_reference,
                                     t_correction_decoupe& p_correction, T_BlocScriptDecoupe& p_BlocScript,
                                     int32_t p_NbCouturesPoseesDansBloc, std::unique_ptr<t_couture>& pv_cout1,
                                     std::unique_ptr<t_couture>& pv_cout2, float& pv_largeurPanneauCible);

// Lays a whole finger block of the block's panel count into the zone: the finger width starts
// from the first panel's grain width shared by the count (plus the overlap) and is adjusted pass
// by pass (at most 100, each of at most 101 pairs, all seams taken out and freed between passes)
// until the pairs make the count and the last panel is close to the width, or the bounds found
// meet. The block's mode and grain settings are restored afterwards (the panels from the first
// new one take the saved grain settings); the block keeps the width found. 0 when the last pair
// had a second seam, else 1.
int32_t Script_PoserCouturesDoigtsReparties(t_arbre_zones& p_zone, t_reference_decoupe& p_reference,
                                            T_BlocScriptDecoupe& p_BlocScript,
                                            int32_t& p_NbCouturesPoseesDansBloc);

// The next layer's seam of a block patch: the reference polyline shrunk towards the convergence
// point (the reference point moved by the block's centre offsets) by the block's progression,
// geometric (cp^(n+1)) or linear (2 cp / (n + 2)) in the zone's seam count n, cp at most just
// under 1; its ends where the lines along the reference's end tangents through the shrunk end
// points leave the outline. The seam keeps the reference's shape in its chord frame: a polar
// spline, or a Bezier polyline when the reference turns sharply at an inner point. With a block
// thickness, a seam that crosses the offset reef portion once is laid along that portion instead.
// Nil below two panels or when an end line misses the outline. On a zone without seams the
// convergence points start at the patch's centre and the zone's panel reference point; the second
// then follows the outline point facing the seam's middle. Without overlap.
std::unique_ptr<t_couture> Script_RechercherCouturePatchBloc(t_arbre_zones& p_zone,
                                                             t_reference_decoupe& p_reference,
                                                             t_correction_decoupe& p_correction,
                                                             T_BlocScriptDecoupe& p_BlocScript,
                                                             int32_t p_NbCouturesPoseesDansBloc);

// Installs the searches above in the search table, keeping the other entries.
void register_script_seam_searches();

} // namespace tv
