/*
 * Searches for the next seam of two kinds of cutting-script block. The custom search runs a seam
 * between two tracks that join contour corners: it works out a target width, shifts the track
 * ends, finds the base from the reference chord, sets an end on both tracks and crosses the line
 * through them with the outline. The shape-curve search tries projected fibre paths in order and
 * keeps its place between calls in the script block, so a block must begin with a seam count of 0.
 * Both pass two outline crossings to ScriptBlockSeam, and return nullptr when their own steps
 * fail.
 */
#include "script_operations/script_searches.h"

#include "curves/crossings2d.h"
#include "curves/listes_polygones.h"
#include "curves/polygone_2d.h"
#include "curves/polygone_3d.h"
#include "foundation/listes.h"
#include "foundation/tolerances.h"
#include "foundation/vect_math.h"
#include "foundation/vect_value.h"
#include "platform/notifier.h"
#include "platform/string_list.h"
#include "script_operations/script_messages.h"
#include "seams/couture.h"
#include "seams/script_string_sail.h"
#include "surface/contour_zone.h"
#include "surface/sail_context.h"
#include "zones/arbre_zones.h"
#include "zones/plan_de_coupe.h"
#include "zones/script_decoupe.h"

#include <cmath>
#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace tv {

namespace {

// The sail's plan of fibres.
constexpr int32_t kShapeCurveFibrePlanKind = 3;
// The only separation mode that lays shape-curve seams.
constexpr int32_t kShapeCurveMode = 0;
// Fibre paths are prolonged by this at both ends before they are crossed with the outline; the
// two crossings must lie farther apart than kShapeCurveMinLength.
constexpr float kShapeCurveExtension = 0.003f;
constexpr float kShapeCurveMinLength = 0.005f;
// The path index written when no path gave a seam.
constexpr int32_t kShapeCurveNone = -1;

} // namespace

namespace {

// Separation modes of a custom block.
constexpr int32_t kCustomEvolvingWidthMode = 1;
constexpr int32_t kCustomPanelCountMode = 2;
// A crossing counts on a track when its parameter along it lies within these bounds.
constexpr float kCustomTrackLow = -1e-5f;
constexpr float kCustomTrackHigh = 1.00001f;

t_vect2 custom_plus(t_vect2 p_a, t_vect2 p_b, float p_scale) {
    return {p_a[0] + p_b[0] * p_scale, p_a[1] + p_b[1] * p_scale};
}

// The position along the line (p_point, p_dir) where it meets the line (p_other, p_otherDir);
// false when they are parallel.
bool custom_line_meets(t_vect2 p_point, t_vect2 p_dir, t_vect2 p_other, t_vect2 p_otherDir, float& pv_s) {
    // Cross products solve for the position in units of p_dir's length, so 0 to 1 spans a segment
    // when p_dir is its full vector. Point (0,0), direction (4,0) against point (1,-1), direction
    // (0,2) gives 2 / 8 = 0.25.
    const double denom = double(p_dir[0]) * p_otherDir[1] - double(p_dir[1]) * p_otherDir[0];
    if (denom == 0.0)
        return false;
    const t_vect2 w = point2d_difference(p_other, p_point);
    pv_s = float((double(w[0]) * p_otherDir[1] - double(w[1]) * p_otherDir[0]) / denom);
    // Nearly parallel lines can give a quotient too large for a float; that counts as no meeting.
    return std::isfinite(pv_s);
}

// A corner index read from a design file, brought into the closed corner list the way the
// reference search brings the start corners: out of range, it becomes the first corner, or the
// last one when the other index is the first.
int32_t custom_clamped_corner(int32_t p_index, int32_t p_other, int32_t p_last, bool& pv_clamped) {
    // The corner list repeats its first point at index p_last, so that index is out of range too.
    if (p_index >= 0 && p_index < p_last)
        return p_index;
    // The flag is set here but not cleared, so one variable can gather the result of several
    // calls.
    pv_clamped = true;
    return p_other != 0 ? 0 : p_last - 1;
}

// One end of a track moved by p_offset times the track's length along the unit corner direction,
// reversed at a start when it points along the track and at an end when it points against it.
t_vect2 custom_moved_end(const t_polygone_2d& p_corners, int32_t p_index, float p_offset, float p_length,
                         t_vect2 p_trackDir, bool p_atStart) {
    // The last entry repeats the first, so corner 0 has last - 1 as its neighbour. The index must
    // be below last, or the read of p_index + 1 leaves the list.
    const int32_t last = p_corners.GetCount() - 1;
    const t_vect2 x = p_corners.get_element(p_index);
    const t_vect2 prev = p_corners.get_element(p_index == 0 ? last - 1 : p_index - 1);
    const t_vect2 next = p_corners.get_element(p_index + 1);
    // The difference of the two unit vectors towards the neighbours runs across the corner's
    // bisector. With neighbours at (0,1) and (1,0) around (0,0) it is (-1,1) before being made
    // unit.
    t_vect2 t =
        vect2_unit_by_division(point2d_difference(vect2_unit_by_division(point2d_difference(prev, x)),
                                                  vect2_unit_by_division(point2d_difference(next, x))));
    // Only the sign of this product is used, so the track direction need not be unit. After the
    // flip a positive offset pushes a start backwards and an end forwards, lengthening the track.
    const float along = vect2_dot(t, p_trackDir);
    if ((p_atStart && along > 0.0f) || (!p_atStart && along < 0.0f))
        t = vect2_scale(t, -1.0f);
    return custom_plus(x, t, p_offset * p_length);
}

// Where the line (p_point, p_dir) crosses the segment p_from-p_to, within its tolerances.
bool custom_crosses_track(t_vect2 p_point, t_vect2 p_dir, t_vect2 p_from, t_vect2 p_to, t_vect2& pv_at) {
    const t_vect2 track = point2d_difference(p_to, p_from);
    float s = 0.0f;
    // The track is passed as the first line, so s is a fraction of its length and the bounds apply
    // to the track alone. The crossing line itself is unbounded, and pv_at is left untouched on
    // failure.
    if (!custom_line_meets(p_from, track, p_point, p_dir, s) || s < kCustomTrackLow || s > kCustomTrackHigh)
        return false;
    pv_at = custom_plus(p_from, track, s);
    return true;
}

} // namespace

// The next seam of a custom block. p_outOfParamsRange becomes true only when the target width
// finds no usable place on the tracks; the other nullptr returns leave it false, so a caller can
// tell the two apart.
std::unique_ptr<t_couture> Script_RechercherCoutureCustom(
    t_arbre_zones& p_zone, t_reference_decoupe& p_reference, t_correction_decoupe& p_correction,
    T_BlocScriptDecoupe& p_BlocScript, int32_t p_NbCouturesPoseesDansBloc,
    const t_polygone_2d& p_contourInterneRestant, const t_polygone_2d& /*p_coinsInterneRestant*/,
    bool p_poseDerniereCouture, bool p_testLimiteRangeParams, bool& p_outOfParamsRange) {
    p_outOfParamsRange = false;
    t_contour_zone* contour = p_zone.Getcontour_zone();
    const t_polygone_2d& chord = p_reference.GetPolygone();
    if (contour == nullptr || chord.GetCount() < 2)
        return nullptr;
    const t_polygone_2d& corners = contour->Getcoins_projete();
    const int32_t last = corners.GetCount() - 1;
    // A closed list needs at least two distinct corners besides its repeated end.
    if (last < 2)
        return nullptr;
    const int32_t k = p_NbCouturesPoseesDansBloc;

    // 1. The target width.
    float target = p_BlocScript.f_largeurPanneau;
    if (p_BlocScript.f_typeSeparationZone == kCustomEvolvingWidthMode) {
        target = p_BlocScript.GetLargeurEvolutivePanneau(k);
    } else if (p_BlocScript.f_typeSeparationZone == kCustomPanelCountMode) {
        // Panels still to lay, this one included; at zero the block has used up its count.
        const int32_t left = p_BlocScript.f_nombrePanneauDansZone - k;
        if (left <= 0)
            return nullptr;
        float grain = p_BlocScript.f_largeurPanneau;
        try {
            // If this throws, the block's own panel width stays in grain, the error is reported
            // and the search goes on.
            grain = p_zone.LargeurPanneau(p_zone.NbCoutures(), &p_reference, 0);
        } catch (const std::exception&) {
            ReportScriptZoneMessage(p_zone, kMsgPanelCalcErrorCustom);
        }
        // First term of a geometric series whose left terms add up to grain. With grain 7, ratio 2
        // and 3 panels left it is 7 * (-1) / (1 - 8) = 1, followed by 2 and 4. Near ratio 1 the
        // formula tends to 0 / 0, so the width is split evenly.
        const float ratio = p_BlocScript.f_panelWidthEvolution;
        target = std::fabs(ratio - 1.0f) <= kEqualRatioTolerance
                     ? grain / static_cast<float>(left)
                     : grain * (1.0f - ratio) / (1.0f - std::pow(ratio, static_cast<float>(left)));
    }

    // 2. The tracks between their corners.
    bool clamped = false;
    const int32_t s1 = custom_clamped_corner(p_BlocScript.f_indiceCoinDepart1,
                                             p_BlocScript.f_indiceCoinDepart2, last, clamped);
    // The second corner is checked against the already corrected first one, which keeps two bad
    // indices apart: with last = 4, indices 7 and -1 become 0 and 3.
    const int32_t s2 = custom_clamped_corner(p_BlocScript.f_indiceCoinDepart2, s1, last, clamped);
    const int32_t e1 =
        custom_clamped_corner(p_BlocScript.f_indiceCoinFin1, p_BlocScript.f_indiceCoinFin2, last, clamped);
    const int32_t e2 = custom_clamped_corner(p_BlocScript.f_indiceCoinFin2, e1, last, clamped);
    // Reported for the block's first seam only, so the message is not repeated for later ones.
    if (clamped && k == 0)
        Log("Custom cutting-script block: a track corner outside the zone's " + std::to_string(last) +
            " corners was brought into range");
    const t_vect2 cs1 = corners.get_element(s1);
    const t_vect2 ce1 = corners.get_element(e1);
    const t_vect2 cs2 = corners.get_element(s2);
    const t_vect2 ce2 = corners.get_element(e2);
    // A track that starts and ends at one corner has no direction or length of its own. It borrows
    // the other track's, so that its offsets still have a scale and a sense.
    const bool flat1 = vect2_length_sq(point2d_difference(ce1, cs1)) < kCustomDegenerateTrackSq;
    const bool flat2 = vect2_length_sq(point2d_difference(ce2, cs2)) < kCustomDegenerateTrackSq;
    const t_vect2 d1 = flat1 ? point2d_difference(ce2, cs2) : point2d_difference(ce1, cs1);
    const t_vect2 d2 = flat2 ? point2d_difference(ce1, cs1) : point2d_difference(ce2, cs2);
    const float l1 = vect2_length(d1);
    const float l2 = vect2_length(d2);

    // 3. The ends moved by their offsets.
    const t_vect2 S1 = custom_moved_end(corners, s1, p_BlocScript.f_decallageDepart1, l1, d1, true);
    const t_vect2 E1 = custom_moved_end(corners, e1, p_BlocScript.f_decallageFin1, l1, d1, false);
    const t_vect2 S2 = custom_moved_end(corners, s2, p_BlocScript.f_decallageDepart2, l2, d2, true);
    const t_vect2 E2 = custom_moved_end(corners, e2, p_BlocScript.f_decallageFin2, l2, d2, false);
    // Tested again after the offsets, since they can open a one-corner track into a real one or
    // shrink a track to a point.
    const bool point1 = vect2_length_sq(point2d_difference(E1, S1)) < kCustomDegenerateTrackSq;
    const bool point2 = vect2_length_sq(point2d_difference(E2, S2)) < kCustomDegenerateTrackSq;

    // 4. The base of the seam on both tracks.
    t_vect2 C = S1;
    t_vect2 D = S2;
    // The zone's seam count decides this, not the block's: a block that follows earlier seams
    // starts from the reference chord, while the zone's first seam starts from the track starts.
    // The meeting point may lie beyond a track's ends.
    if (p_zone.NbCoutures() > 0) {
        const t_vect2 r0 = chord.get_element(0);
        const t_vect2 r01 = point2d_difference(chord.get_element(1), r0);
        float s = 0.0f;
        if (!point1) {
            if (!custom_line_meets(S1, point2d_difference(E1, S1), r0, r01, s))
                return nullptr;
            C = custom_plus(S1, point2d_difference(E1, S1), s);
        }
        if (!point2) {
            if (!custom_line_meets(S2, point2d_difference(E2, S2), r0, r01, s))
                return nullptr;
            D = custom_plus(S2, point2d_difference(E2, S2), s);
        }
    }

    // 5. The new ends, at the same fraction of both tracks' remaining lengths.
    t_vect2 G = E1;
    t_vect2 I = E2;
    // For the last seam, or when testing the range limit, the track ends themselves stay the
    // seam's ends and no width is applied.
    if (!p_poseDerniereCouture && !p_testLimiteRangeParams) {
        const t_vect2 u = vect2_unit_by_division(p_reference.GetDirection());
        // The aiming line is parallel to the base C-D, moved from C along the reference direction
        // by the corrected target width.
        const t_vect2 point = custom_plus(C, u, target + p_correction.GetDecallageCorrection());
        const t_vect2 dir = point2d_difference(D, C);
        // A track reduced to a point counts as crossed at that point, whatever the aiming line
        // does.
        const bool on1 = point1 ? (G = S1, true) : custom_crosses_track(point, dir, S1, E1, G);
        const bool on2 = point2 ? (I = S2, true) : custom_crosses_track(point, dir, S2, E2, I);
        const float M = vect2_length(point2d_difference(C, E1));
        const float O = vect2_length(point2d_difference(D, E2));
        const float a = vect2_length(point2d_difference(C, G));
        const float b = vect2_length(point2d_difference(D, I));
        const bool out1 = M <= kCustomExhausted;
        const bool out2 = O <= kCustomExhausted;
        // A point track cannot justify a seam alone: if the real track is missed, the width is out
        // of range.
        const bool usable = (on1 && on2) || (on1 && !point1) || (on2 && !point2);
        if (!usable || (out1 && out2)) {
            p_outOfParamsRange = true;
            return nullptr;
        }
        // Exhausted tracks are dealt with first, so the fractions below divide only by lengths
        // above kCustomExhausted.
        if (out1) {
            G = S1;
        } else if (out2) {
            I = S2;
        } else if (on1 && on2) {
            if (b / O >= a / M) {
                if (!point2)
                    I = custom_plus(D, point2d_difference(E2, D), a / M);
            } else if (!point1) {
                G = custom_plus(C, point2d_difference(E1, C), b / O);
            }
        } else if (on1) {
            // Only the first track was crossed, so the second end takes the same fraction of its
            // own remaining length.
            I = custom_plus(D, point2d_difference(E2, D), a / M);
        } else {
            G = custom_plus(C, point2d_difference(E1, C), b / O);
        }
    }

    // 6. The seam's line across the part left, then across the outline.
    t_vect2 dir = point2d_difference(I, G);
    t_res_idpoly crossings;
    // The line must meet the part left before it is crossed with the zone's whole outline, which
    // gives the seam its ends.
    if (!ScriptLineCrossings(p_contourInterneRestant, G, dir, crossings))
        return nullptr;
    // Turns the line so that the reference direction lies on its right. For direction (0,1) the
    // right is (1,0); a reference direction of (-1,0) gives -1, so the line is reversed.
    const t_vect2 right{dir[1], -dir[0]};
    if (vect2_dot(right, p_reference.GetDirection()) < 0.0f)
        dir = vect2_scale(dir, -1.0f);
    if (!ScriptLineCrossings(contour->Getpolygone_projete(), G, dir, crossings))
        return nullptr;
    return ScriptBlockSeam(p_zone, p_BlocScript, crossings, false, true);
}

// The next seam of a shape-curve block, from the first remaining fibre path that qualifies.
// f_idLastShapeCurve holds the index to try next, or kShapeCurveNone once the search has ended.
std::unique_ptr<t_couture> Script_RechercherCoutureShapeCurve(
    t_arbre_zones& p_zone, t_reference_decoupe& /*p_reference*/, t_correction_decoupe& /*p_correction*/,
    T_BlocScriptDecoupe& p_BlocScript, int32_t p_NbCouturesPoseesDansBloc,
    const t_polygone_2d& /*p_contourInterneRestant*/, const t_polygone_2d& /*p_coinsInterneRestant*/) {
    if (p_BlocScript.f_typeSeparationZone != kShapeCurveMode)
        return nullptr;
    // A new block restarts at the first path; without this, the end marker left by an earlier run
    // would stop it at once.
    if (p_NbCouturesPoseesDansBloc == 0)
        p_BlocScript.f_idLastShapeCurve = 0;
    const ISailContext* sail = p_zone.GetVoile();
    t_plan_de_coupe* plan = sail != nullptr ? sail->GetPlanOfKind(kShapeCurveFibrePlanKind) : nullptr;
    if (plan == nullptr || plan->Getarbre_zones() == nullptr || p_BlocScript.f_idLastShapeCurve < 0) {
        p_BlocScript.f_idLastShapeCurve = kShapeCurveNone;
        return nullptr;
    }
    t_arbre_zones& fibres = *plan->Getarbre_zones();
    const std::vector<t_polygone_3d*>& paths = fibres.GetRecurseRealStringSailsPaths();
    const std::vector<t_ScriptStringSail*>& scripts = fibres.GetRecurseRealStringSailsRefScript();
    t_contour_zone* contour = p_zone.Getcontour_zone();
    const t_polygone_2d& outline = contour->Getpolygone_projete();
    // Paths and scripts are matched by index, so the loop stops at the shorter list.
    for (size_t i = static_cast<size_t>(p_BlocScript.f_idLastShapeCurve);
         i < paths.size() && i < scripts.size(); ++i) {
        // Only paths whose script identifier is in the block's used list are candidates; a path
        // needs two points to form a line.
        if (paths[i] == nullptr || scripts[i] == nullptr || paths[i]->GetCount() < 2 ||
            p_BlocScript.f_listeScriptStringSailsUsed.IndexOf(scripts[i]->GetIdentificateur()) < 0)
            continue;
        t_polygone_2d path;
        // The outline is flat, so the 3D path is projected into the same reference plane before
        // crossing.
        for (int32_t k = 0; k < paths[i]->GetCount(); ++k)
            path.Ajouter(contour->Projeter_Point3d_Sur_PlanRef(paths[i]->get_element(k)));
        // Lets a path that stops at the outline, or just short of it, still cross it.
        path.prolongerDe(kShapeCurveExtension, true, true);
        t_liste_indice onOutline;
        t_liste_indice onPath;
        t_liste_vect2 crossings;
        PolylineCrossingsWithPolygon(outline, path, onOutline, onPath, crossings);
        // One crossing does not span the zone and three or more leave the ends ambiguous, so
        // exactly two are required.
        if (crossings.GetCount() != 2 ||
            vect2_distance(crossings.get_element(0), crossings.get_element(1)) <= kShapeCurveMinLength)
            continue;
        t_res_idpoly ends;
        ends.point[0] = crossings.get_element(0);
        ends.point[1] = crossings.get_element(1);
        ends.indice[0] = onOutline.get_valeur(0);
        ends.indice[1] = onOutline.get_valeur(1);
        // Stored before the seam is built, so the next call moves on whatever ScriptBlockSeam
        // returns. Starting at 2, with path 2 skipped and path 3 accepted, it becomes 4.
        p_BlocScript.f_idLastShapeCurve = static_cast<int32_t>(i) + 1;
        return ScriptBlockSeam(p_zone, p_BlocScript, ends, false, true);
    }
    // No path is left: the negative marker makes later calls for this block return at once.
    p_BlocScript.f_idLastShapeCurve = kShapeCurveNone;
    return nullptr;
}

} // namespace tv
