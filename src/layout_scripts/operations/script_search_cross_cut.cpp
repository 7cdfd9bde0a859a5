/*
 * Finds where the next cross-cut seam of a script block goes and builds it. The search steps from
 * the reference by a panel's width along the direction of advance, turns the line by the block's
 * angles or squares it to a fan, then cuts it with the zone's contour to get the seam's ends. A
 * nil seam means that no further one fits. The line and seam helpers are kept apart from the
 * search, and the last function enters this search and its sister searches in the shared table.
 */
#include "layout_scripts/operations/script_searches.h"

#include "curves/courbe.h"
#include "curves/crossings2d.h"
#include "curves/polygone_2d.h"
#include "foundation/vect_math.h"
#include "layout_scripts/operations/script_messages.h"
#include "layout_scripts/operations/script_seam_searches.h"
#include "seams/couture.h"
#include "seams/couture_geo.h"
#include "seams/seam_dispositions.h"
#include "surface/contour_zone.h"
#include "zones/arbre_zones.h"
#include "zones/script_decoupe.h"

#include <cmath>
#include <exception>
#include <utility>

namespace tv {

namespace {

// The panel-count separation mode: the zone's remaining part is shared among the panels left.
constexpr int32_t kCrossCutPanelCountMode = 2;

// p_v turned counter-clockwise by p_angle (radians).
t_vect2 cross_cut_turned(t_vect2 p_v, float p_angle) {
    const float c = std::cos(p_angle);
    const float s = std::sin(p_angle);
    return {p_v[0] * c - p_v[1] * s, p_v[0] * s + p_v[1] * c};
}

// The seam keeps the panel to be laid on the side of advance: D is reversed when its right-hand
// normal points back against the reference direction.
t_vect2 cross_cut_oriented(t_vect2 p_dir, t_vect2 p_advance) {
    // For D = (0, 1) the right-hand normal is (1, 0); with an advance of (-1, 0) the product is -1
    // and D becomes (0, -1). A product of zero leaves D alone.
    const t_vect2 right{p_dir[1], -p_dir[0]};
    return vect2_dot(right, p_advance) < 0.0f ? vect2_scale(p_dir, -1.0f) : p_dir;
}

// Turns D perpendicular to the fan polygon where the line (S, D) crosses it once, and moves S
// onto that crossing; D and S stay as they are otherwise.
void cross_cut_follow_fan(const t_polygone_2d& p_fan, t_vect2& pv_point, t_vect2& pv_dir) {
    if (p_fan.GetCount() < 2 || vect2_length_sq(pv_dir) == 0.0f)
        return;
    t_res_idpoly crossing;
    LineExtremeCrossingsWithPolyline(p_fan, pv_point, pv_dir, crossing);
    if (crossing.nombre != 1)
        return;
    // The crossed segment runs from the crossing's start index to the next point.
    const int32_t end = crossing.indice[0] + 1;
    // An end index outside the polygon falls back on the first segment, which keeps both reads
    // within the points.
    const t_vect2 tangent = end <= 0 || end >= p_fan.GetCount()
                                ? vect2_sub(p_fan.get_element(0), p_fan.get_element(1))
                                : vect2_sub(p_fan.get_element(end - 1), p_fan.get_element(end));
    // The perpendicular may come out on either side; the test below keeps the one that goes the
    // way D went, so the seam does not flip.
    t_vect2 normal = vect2_perpendicular(tangent, true);
    if (vect2_dot(normal, pv_dir) < 0.0f)
        normal = vect2_scale(normal, -1.0f);
    pv_dir = normal;
    pv_point = crossing.point[0];
}

} // namespace

bool ScriptLineCrossings(const t_polygone_2d& p_poly, t_vect2 p_point, t_vect2 p_dir, t_res_idpoly& pv_res) {
    // Cleared first because a zero direction returns before the crossing is computed, and callers
    // reuse one result for several lines.
    pv_res.nombre = 0;
    pv_res.inter_Ok = false;
    if (vect2_length_sq(p_dir) == 0.0f)
        return false;
    IntersectLineWithPolyline(p_poly, p_point, p_dir, pv_res);
    return pv_res.inter_Ok;
}

// Builds a seam between two contour crossings with the block's settings: a plain cubic one, or a
// geodesic one that takes its precision from the zone. Without overlap the width is 0 and the
// block's variable overlap is not passed on either.
std::unique_ptr<t_couture> ScriptBlockSeam(t_arbre_zones& p_zone, const T_BlocScriptDecoupe& p_bloc,
                                           const t_res_idpoly& p_ends, bool p_plainCubic,
                                           bool p_withOverlap) {
    const float overlap = p_withOverlap ? p_bloc.f_recouvrement : 0.0f;
    std::unique_ptr<t_couture> seam;
    if (p_plainCubic)
        seam = std::make_unique<t_couture>(&p_zone, p_ends, overlap, t_type_courbe::cubik,
                                           kDispoContraintesDefaut, true, false, false,
                                           kScriptNoSpecificPrecision);
    else
        seam = std::make_unique<t_couture_Geo>(&p_zone, p_ends, overlap, kDispoContraintesDefaut, true,
                                               p_zone.GetCouturesHautePrecision(), false,
                                               kScriptNoSpecificPrecision);
    seam->SetDroitFilAvant(p_bloc.f_DroitFilAvantCouture);
    seam->SetDroitFilApres(p_bloc.f_DroitFilApresCouture);
    if (p_withOverlap)
        seam->SetVariableRecouvrement(p_bloc.f_VariableRecouvrement);
    seam->SetLinearMass(p_bloc.f_SeamsLinearMassKGpM);
    return seam;
}

std::unique_ptr<t_couture> Script_RechercherCoutureCrossCut(
    t_arbre_zones& p_zone, t_reference_decoupe& p_reference, t_correction_decoupe& p_correction,
    T_BlocScriptDecoupe& p_BlocScript, int32_t p_NbCouturesPoseesDansBloc,
    const t_polygone_2d& p_contourInterneRestant, const t_polygone_2d& /*p_coinsInterneRestant*/) {
    t_contour_zone* contour = p_zone.Getcontour_zone();
    const t_polygone_2d& chord = p_reference.GetPolygone();
    if (contour == nullptr || chord.GetCount() < 1)
        return nullptr;
    const int32_t k = p_NbCouturesPoseesDansBloc;

    // The offset of the seam from the reference point.
    float offset = p_BlocScript.f_largeurPanneau;
    if (p_BlocScript.f_typeSeparationZone == kCrossCutPanelCountMode) {
        // Panels still to come out of the remaining part. With 4 panels and 1 seam laid, 3 are
        // left and a remaining width of 12 gives an offset of 4; with 3 seams laid only 1 is left,
        // which needs no seam.
        const int32_t left = p_BlocScript.f_nombrePanneauDansZone - k;
        if (left <= 1)
            return nullptr;
        float grainWidth = p_BlocScript.f_largeurPanneau;
        try {
            // The panel index equals the zone's seam count, which is the panel after the last
            // seam, the part still to be divided.
            grainWidth = p_zone.LargeurPanneau(p_zone.NbCoutures(), &p_reference, 0);
        } catch (const std::exception&) {
            // A width that cannot be computed is reported but does not end the search: the block's
            // own panel width stays in use.
            ReportScriptZoneMessage(p_zone, kMsgPanelCalcErrorCrossCut);
        }
        offset = grainWidth / static_cast<float>(left);
    }

    t_vect2 advance = p_reference.GetDirection();
    vect2_normalize(advance);
    // A chord of one point gives a zero direction, which no turn changes, so the crossing test
    // further down fails and the result is nil.
    t_vect2 dir = vect2_sub(chord.premier(), chord.dernier());
    t_vect2 shift = vect2_scale(advance, offset + p_correction.GetDecallageCorrection());
    // The block's first seam takes the script's angle and later ones the step between seams. The
    // shift and the direction turn together, clockwise for a positive angle, so the angle between
    // them is kept.
    const float angle =
        k > 0 ? p_BlocScript.f_decallageAngulaireEntreCoutures : p_BlocScript.f_decallageScript;
    shift = cross_cut_turned(shift, -angle);
    dir = cross_cut_turned(dir, -angle);
    t_vect2 point = vect2_add(p_reference.GetPoint(), shift);

    int32_t fanIndex = p_BlocScript.f_indiceDirectionCrossCut;
    // The string sail fan needs string curves in the zone; without them the first fan is used.
    if (fanIndex == kCrossCutStringSailFanIndex && p_zone.NbCourbeStringSail() == 0)
        fanIndex = kCrossCutFirstFanIndex;
    if (fanIndex >= kCrossCutFirstFanIndex && fanIndex <= kCrossCutLastFanIndex) {
        cross_cut_follow_fan(p_reference.GetPolygoneFanProjete(), point, dir);
        // A direction taken from the fan carries no turn from earlier seams, so the whole sum is
        // applied: 0.1 for the script and 0.05 per seam give 0.2 at k = 2.
        const float turn = k > 0 ? p_BlocScript.f_decallageScript +
                                       static_cast<float>(k) * p_BlocScript.f_decallageAngulaireEntreCoutures
                                 : p_BlocScript.f_decallageScript;
        dir = cross_cut_turned(dir, -turn);
    }

    t_res_idpoly crossings;
    // This crossing only tells whether the line still meets the part left to cut; its points are
    // overwritten by the next one.
    if (!ScriptLineCrossings(p_contourInterneRestant, point, dir, crossings))
        return nullptr;
    dir = cross_cut_oriented(dir, p_reference.GetDirection());
    // The seam's ends come from the whole zone's contour, not from the remaining part.
    if (!ScriptLineCrossings(contour->Getpolygone_projete(), point, dir, crossings))
        return nullptr;
    return ScriptBlockSeam(p_zone, p_BlocScript, crossings, p_BlocScript.f_OneStraightEdge > 0, true);
}

void register_script_seam_searches() {
    // The table is copied, changed and stored back, so entries not set here keep their values.
    ScriptSeamSearches searches = GetScriptSeamSearches();
    searches.Script_RechercherCoutureRadiale = &Script_RechercherCoutureRadiale;
    searches.Script_RechercherCoutureCrossCut = &Script_RechercherCoutureCrossCut;
    searches.Script_RechercherCoutureRepartie = &Script_RechercherCoutureRepartie;
    searches.Script_RechercherCoutureParallele = &Script_RechercherCoutureParallele;
    searches.Script_RechercherCouturesEtoiles_old = &Script_RechercherCouturesEtoiles_old;
    SetScriptSeamSearches(std::move(searches));
}

} // namespace tv
