/*
 * Lays the fibre passes and webbings of a zone's string-sail scripts and hands the resulting seams
 * to marking and export. PoserCoutures_StringSail walks the scripts; for each one that qualifies,
 * lay_script_passes collects the support curves, derives pass positions from the density settings
 * and picks one of four layouts: jellyfish, scrim, webbings on seams or ordinary passes. Each
 * layout builds 2D polylines and sends them through pass_seam_from_polyline, which turns them into
 * seams. Ownership depends on the mode: in representation mode the zone keeps the seams it
 * accepts, while in production they live in the pass list and are freed once their script has been
 * exported. Layouts also write back into the script, for example its pass counts.
 */
#include "script_operations/string_sail_passes.h"

#include "curves/courbe.h"
#include "curves/courbe_polyline3d.h"
#include "curves/crossings2d.h"
#include "curves/listes_polygones.h"
#include "curves/polygone_2d.h"
#include "curves/polygone_3d.h"
#include "curves/splines.h"
#include "foundation/colours.h"
#include "foundation/listes.h"
#include "foundation/tolerances.h"
#include "foundation/vect_math.h"
#include "layout_scripts/tapes.h"
#include "platform/exceptions.h"
#include "platform/notifier.h"
#include "platform/string_list.h"
#include "script_operations/geodesic_shooting.h"
#include "script_operations/script_messages.h"
#include "script_operations/string_sail_support.h"
#include "script_operations/zone_surface_operations.h"
#include "seams/couture.h"
#include "seams/script_string_sail.h"
#include "seams/seam_dispositions.h"
#include "seams/seam_marking.h"
#include "surface/contour_zone.h"
#include "surface/sail_context.h"
#include "zones/arbre_zones.h"
#include "zones/info_panneau.h"
#include "zones/plan_de_coupe.h"
#include "zones/zone_marking.h"
#include "zones/zone_operations.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <utility>

namespace tv {

namespace {

// The kinds of seam that count as battens or slides when a jellyfish is attached to one.
inline constexpr int32_t kJellyfishOnBatten = 0;
inline constexpr int32_t kJellyfishOnSlide = 1;
// The plans the layout reads besides its own: the main plan (webbings) and the battens plan.
inline constexpr int32_t kMainPlanKind = 0;
inline constexpr int32_t kBattensPlanKind = 1;
// The direction point of a jellyfish on a batten lies this fraction along it from the centre.
inline constexpr float kJellyfishDirectionStep = 0.1f;

// The passes of one script, one entry per pass index; a nil entry where no seam was laid. The
// entry owns its seam in production mode; in representation mode the zone does.
struct FibrePass {
    // Usable in both modes, whoever owns the seam, so readers test this pointer and not the owner
    // below.
    t_couture* seam = nullptr;
    // Filled in production, and in representation mode for a seam the zone refused. It frees the
    // seam when the pass list is destroyed, so nothing may keep the raw pointer longer than that
    // list.
    std::unique_ptr<t_couture> owned;
};
using FibrePassList = std::vector<FibrePass>;

// What one script's layout needs besides the script.
struct FibreLayoutContext {
    t_arbre_zones& zone;
    // Not const, because layouts store results in the script: the scrim and jellyfish pass counts,
    // and the batten length a jellyfish was attached to.
    t_ScriptStringSail& script;
    bool representation;
    const t_polygone_2d& outline;
};

// The extension flags of a pass between C1 and C2: an end is extended keeping its curvature
// where the two curves' ends there lie farther apart than the shorter chord.
void pass_extension_flags(const t_courbe& p_C1, const t_courbe& p_C2, bool& pv_debut, bool& pv_fin) {
    // Control points 0 and 2 are the two ends of a support curve, so this distance is its chord.
    // Interior control points are numbered 10, 20 and so on, as the pass builders below rely on.
    const float chord1 = vect2_distance(p_C1.get_point_controle(0), p_C1.get_point_controle(2));
    const float chord2 = vect2_distance(p_C2.get_point_controle(0), p_C2.get_point_controle(2));
    const float shorter = std::min(chord1, chord2);
    // With chords of 3 and 5 the shorter is 3: starts lying 4 apart set the flag, starts lying 2
    // apart do not. The comparison is strict, so a gap equal to the shorter chord leaves the end
    // unflagged.
    pv_debut = shorter < vect2_distance(p_C1.get_point_controle(0), p_C2.get_point_controle(0));
    pv_fin = shorter < vect2_distance(p_C1.get_point_controle(2), p_C2.get_point_controle(2));
}

// The y where the vertical through p_x crosses p_poly once; none otherwise.
std::optional<float> pass_single_crossing(const t_polygone_2d& p_poly, float p_x) {
    t_res_idpoly crossing;
    IntersectLineWithPolyline(p_poly, {p_x, 0.0f}, {0.0f, 1.0f}, crossing);
    // No crossing and several crossings are treated alike, because neither gives one definite
    // height. The caller chooses the fallback.
    if (crossing.nombre != 1)
        return std::nullopt;
    return crossing.point[0][1];
}

// The two end points of a polyline, in place.
void pass_keep_ends(t_polygone_2d& pv_poly) {
    // A polyline of two points or fewer is already reduced, and an empty one has no first or last
    // point to read.
    if (pv_poly.GetCount() <= 2)
        return;
    t_polygone_2d ends;
    ends.Ajouter(pv_poly.premier());
    ends.Ajouter(pv_poly.dernier());
    pv_poly.transfererFrom(ends);
}

// The midpoint of the closest pair between {p_a0, p_a1} and {p_b0, p_b1} (squared distances).
t_vect2 pass_common_end(t_vect2 p_a0, t_vect2 p_a1, t_vect2 p_b0, t_vect2 p_b1) {
    float best = 1e10f;
    t_vect2 middle{};
    for (t_vect2 a : {p_a0, p_a1})
        for (t_vect2 b : {p_b0, p_b1}) {
            const float d = vect2_distance_sq(a, b);
            // The strict test keeps the first of equally close pairs, so the result does not
            // change from one layout to the next.
            if (d < best) {
                best = d;
                middle = vect2_middle(a, b);
            }
        }
    return middle;
}

// Turns the polyline so that it starts at its end nearer p_point.
void pass_start_near(t_polygone_2d& pv_poly, t_vect2 p_point) {
    // The count is tested first so that the ends are read only when there are at least two points.
    // An end exactly as far away as the other leaves the direction unchanged.
    if (pv_poly.GetCount() > 1 &&
        vect2_distance_sq(pv_poly.dernier(), p_point) < vect2_distance_sq(pv_poly.premier(), p_point))
        pv_poly.inverser();
}

// Turns a polyline into a pass seam appended to p_passes (a nil entry when it cannot become one),
// added to the zone in representation mode, and rebuilt on the zone's outline with p_rebuild.
void pass_seam_from_polyline(const FibreLayoutContext& p_ctx, t_polygone_2d p_poly, bool p_rebuild,
                             FibrePassList& p_passes) {
    // The nil entry keeps the list in step with the pass index: the ordinary layout appends one
    // entry per index, and marking later looks up neighbours by position in this list.
    if (p_poly.GetCount() < 2) {
        p_passes.emplace_back();
        return;
    }
    t_ScriptStringSail& script = p_ctx.script;
    p_poly.RetirerPointsTropProchesLimites(kPassEndPointsFraction);
    std::unique_ptr<t_couture> seam = CreerCoutureVide(p_ctx.zone, script.f_GeodesikFibrePasses, false, true);
    seam->SetScriptSource(&script);
    seam->SetAllowFibreOutsideOutline(script.f_AllowFibreOutsideOutline);
    seam->SetcouleurMaillage(color_to_coulRGB(script.f_FiberColor));
    // A webbing script turns the seam into a webbing of the script's width; the other scripts keep
    // the type the empty seam was created with.
    if (script.f_IsScriptSangles) {
        seam->SetTypeCouture(t_TypeCouture::H_Sangle);
        seam->Setrecouvrement(script.f_LargeurSangle);
    }
    InitialiserCoutureAvecListePoints(*seam, p_poly);
    if (script.f_GeodesikFibrePasses)
        seam->SetNeedCheckAngleExtremiteYarnPassGeo(true);
    else
        seam->AjusterPointsTropProchesLimites(kPassEndControlFactor);

    FibrePass pass;
    // The raw pointer is taken before ownership moves to the zone or to the pass entry, as the
    // local owner is empty after either move.
    pass.seam = seam.get();
    if (p_ctx.representation) {
        const int32_t index = p_ctx.zone.ajouter_couture(std::move(seam));
        // A pass the zone refuses stays the layout's, as a pass laid for production: it is laid
        // out with the others and goes with them, not kept aside by the zone at every layout.
        if (index < 0)
            pass.owned = p_ctx.zone.retirer_couture(pass.seam, false);
        t_listeInfoPanneau& infos = p_ctx.zone.Getliste_infosPanneaux();
        // The panel information is written at the index the zone returned for the seam. A refused
        // seam has a negative index and is skipped, as is an index beyond the end of the list.
        if (script.f_IsScriptSangles && index >= 0 && index < infos.GetCount()) {
            t_infoPanneau& info = *infos.get_InfoPanneau(index);
            info.f_GroupeTissuFromScript = true;
            info.f_GroupeTissu = script.f_SanglesGroupeTissu;
            info.f_QtyPanel = script.f_QteExportSangle;
        }
    } else {
        // The production precision is set before the rebuild below, so the rebuild already runs
        // with it.
        seam->Setprecision_polygone_specifique(kPassProductionPrecision);
        pass.owned = std::move(seam);
    }
    if (p_rebuild) {
        bool rebuilt = false;
        // A failed rebuild is contained here: an exception is logged and then handled like a false
        // result, so one bad pass does not stop the remaining passes or scripts.
        try {
            rebuilt = pass.seam->reconstruireCouture(p_ctx.zone.Getcontour());
        } catch (const Exception& e) {
            Log(std::string("Fibre pass not laid: ") + e.what());
        }
        if (!rebuilt) {
            // The seam was handed to the zone before the rebuild, so it has to be taken out again
            // here. In production the local entry still owns it and frees it on return.
            if (p_ctx.representation)
                p_ctx.zone.retirer_couture(pass.seam, true);
            p_passes.emplace_back();
            return;
        }
    }
    p_passes.push_back(std::move(pass));
}

// The ordinary passes: one per pass index between the support curves, at the positions.
void lay_ordinary_passes(const FibreLayoutContext& p_ctx, const t_ListeCourbes& p_curves, int32_t p_N,
                         const t_liste_reels& p_positions, const t_liste_liste_reels& p_listePositions,
                         const t_liste_reels& p_densityCurvePositions, const t_liste_vect2& p_middles,
                         const t_liste_reels& p_lineLengths, const t_liste_indice& p_poles,
                         float p_lineLength, FibrePassList& p_passes) {
    const t_ScriptStringSail& script = p_ctx.script;
    const bool webbing = script.f_IsScriptSangles;
    const int32_t count = p_curves.GetCount();
    // The point where the outer support curves come closest end to end. Webbings are turned to
    // start near it, so that the webbings of one script run the same way.
    t_vect2 commonEnd{};
    if (count > 0) {
        const t_courbe& first = p_curves.get_Courbe(0);
        const t_courbe& last = p_curves.get_Courbe(count - 1);
        commonEnd = pass_common_end(first.get_point_controle(0), first.get_point_controle(2),
                                    last.get_point_controle(0), last.get_point_controle(2));
    }
    // Both bounds are included, and an index that is not laid still gets a nil entry. The caller
    // has already raised the last index for excluded ends: 5 passes with both ends excluded arrive
    // as 6, indices 0 and 6 are skipped, and 1 to 5 are laid.
    for (int32_t j = 0; j <= p_N; ++j) {
        bool laid = !(j == 0 && !script.f_IncludePathAtBeginningOfGroup) &&
                    !(j == p_N && !script.f_IncludePathAtEndOfGroup);
        // The caller doubled the pass count for these modes, so filtering by parity brings the
        // number back. With 4 passes doubled to 8 and both ends included, indices run from 0 to 7
        // and mode 1 lays 1, 3, 5 and 7. Webbings are not filtered.
        if (!webbing && script.f_ModeOddEven == 1)
            laid = laid && j % 2 == 1;
        else if (!webbing && script.f_ModeOddEven == 2)
            laid = laid && j % 2 == 0;
        if (!laid || count < 1) {
            p_passes.emplace_back();
            continue;
        }
        bool extendStart = false;
        bool extendEnd = false;
        std::unique_ptr<t_polygone_2d> poly;
        // With several density curves the relative position can change along the pass, so it is
        // worked out point by point. Otherwise a single position holds for the whole pass and only
        // the section it falls in has to be found.
        if (script.f_MultiDensityCurvesMode) {
            poly = RechercherCoutureMultiDensityCurvesMode_StringSail(
                p_curves, j, p_listePositions, p_densityCurvePositions, extendStart, extendEnd);
        } else {
            int32_t section = 0;
            float local = 0.0f;
            const float position = j < p_positions.GetCount() ? p_positions.GET_valeur(j) : 1.0f;
            // The relative position becomes a distance along the line through the middles of the
            // support curves: 0.5 on a line of length 8 is looked up at 4. The lookup returns the
            // section between two curves and the local parameter inside it.
            RechercheSectionEtPositionCourbe_StringSail(position * p_lineLength, p_middles, p_lineLengths,
                                                        p_poles, section, local);
            poly = RechercherCouture_StringSail(p_curves, section, local, extendStart, extendEnd);
        }
        // Webbings are straight, so interior points are dropped and only the two ends go on to be
        // clipped.
        if (webbing) {
            pass_start_near(*poly, commonEnd);
            pass_keep_ends(*poly);
        }
        int32_t ip1 = 0;
        int32_t ip2 = 0;
        // The two flags found while building the polyline are used here: they tell the clipping
        // which ends to extend with their curvature kept when the pass has to reach the outline.
        poly->LimiterAuContour(p_ctx.outline, ip1, ip2, script.f_AllowFibreOutsideOutline, extendStart,
                               extendEnd, true);
        poly->retirerPointesPolyOuvert(kPassSpikeAngle);
        // Repeated after clipping and spike removal, so that the webbing is two points again
        // whatever those steps left.
        if (webbing)
            pass_keep_ends(*poly);
        // The length test applies to two-point passes; one with more points is kept even if its
        // ends lie close together, since its chord says little about its length.
        if (poly->GetCount() == 2 && poly->longueur_corde() < kPassMinChord) {
            p_passes.emplace_back();
            continue;
        }
        pass_seam_from_polyline(p_ctx, std::move(*poly), true, p_passes);
    }
}

// Scrim: passes parallel on the surface to the first support curve at the head's width.
void lay_scrim_passes(const FibreLayoutContext& p_ctx, const t_ListeCourbes& p_curves, int32_t p_P,
                      FibrePassList& p_passes) {
    t_ScriptStringSail& script = p_ctx.script;
    // The first support curve alone guides the scrim; further curves are not used. Without one no
    // pass is laid, yet the counts below are still written.
    if (p_curves.GetCount() > 0) {
        ParallelPassesOptions options;
        options.noRetry = true;
        options.clipToOutline = true;
        options.extremeIntersections = script.f_AllowFibreOutsideOutline;
        options.maxPasses = script.f_ScrimMode >= 1 ? p_P : 0;
        options.margin = script.GetHeadWidth();
        // The step is one head width plus the average gap on the head, so neighbouring passes
        // leave that gap between them: a width of 0.3 with a gap of 0.1 gives 0.4.
        options.spacing = script.GetHeadWidth() + script.GetAverageSpaceBetweenFiberOnHead();
        t_liste_polygone_2d polylines;
        BuildParallelPasses(p_ctx.zone, polylines, &p_curves.get_Courbe(0), options, nullptr, nullptr);
        for (int32_t i = 0; i < polylines.GetCount(); ++i)
            pass_seam_from_polyline(p_ctx, *polylines.get_element(i), true, p_passes);
    }
    // The number of passes follows from the geometry, so it is known only now. Both counts take
    // the size of the list, which includes nil entries for polylines that could not become a seam.
    script.f_NbPassesReel = static_cast<int32_t>(p_passes.size());
    script.f_NbPassesRepresentation = script.f_NbPassesReel;
}

// Where a jellyfish script is attached: named points of the sail, else a batten or slide of the
// battens plan's root zone.
JellyfishAttachment jellyfish_attachment(t_arbre_zones& p_zone, t_ScriptStringSail& p_script,
                                         int32_t p_index) {
    JellyfishAttachment attachment;
    const int32_t type = p_script.f_JellyfishAttachToType;
    ISailContext* sail = p_zone.GetVoile();
    // Any other attachment type, or a zone without a sail, returns the attachment as constructed,
    // and the fan is then laid with that.
    if ((type != kJellyfishOnBatten && type != kJellyfishOnSlide) || sail == nullptr)
        return attachment;
    const t_liste_vect3* points = sail->GetlistePtsRefPanneau3d2d();
    const TStringList* names = sail->GetlisteNomPtsRefPanneau3d2d();
    // Once the sail has a list of reference points, that list alone decides: if a name is missing
    // the function returns there, and the battens plan is not searched.
    if (points != nullptr) {
        // The names combine the zone identifier and the script's index. For zone A and script 2
        // the centre is looked up as #RefPt#A_RosetteScriptRef_2. Changing the order of the
        // scripts therefore changes which points they find.
        const std::string stem = "#RefPt#" + p_zone.GetidentificateurZone();
        const std::string suffix = std::to_string(p_index);
        const auto find = [&](const std::string& p_name) -> std::optional<t_vect3> {
            if (names == nullptr)
                return std::nullopt;
            // A name and its point share an index, so the search stops at the end of the shorter
            // list.
            for (int i = 0; i < names->GetCount() && i < points->GetCount(); ++i)
                if ((*names)[i] == p_name)
                    return points->Items(i);
            return std::nullopt;
        };
        const std::optional<t_vect3> centre = find(stem + "_RosetteScriptRef_" + suffix);
        const std::optional<t_vect3> direction = find(stem + "_Rosette2ScriptRef_" + suffix);
        // Both points are required, because a centre alone gives the fan no direction.
        if (centre && direction) {
            attachment.found = true;
            attachment.centre = *centre;
            attachment.directionPoint = *direction;
        }
        return attachment;
    }
    t_plan_de_coupe* battens = sail->GetPlanOfKind(kBattensPlanKind);
    t_arbre_zones* root = battens != nullptr ? battens->Getarbre_zones() : nullptr;
    if (root == nullptr)
        return attachment;
    int32_t counted = 0;
    for (int32_t i = 0; i < root->NbCoutures(); ++i) {
        t_couture& seam = *root->get_couture(i);
        const t_TypeCouture kind = seam.GetTypeCouture();
        const bool counts = type == kJellyfishOnBatten
                                ? kind == t_TypeCouture::H_Batten || kind == t_TypeCouture::H_FullBatten
                                : kind == t_TypeCouture::H_Slide;
        if (!counts)
            continue;
        // The script's index counts matching seams only, not the zone's seams. With a batten, a
        // slide and a full batten in that order, index 1 on battens picks the third seam.
        if (counted++ != p_script.f_JellyfishAttachToIndex)
            continue;
        const std::unique_ptr<t_polygone_3d> batten = seam.get_polygone_3d_latte();
        // The chosen seam has no usable 3D line, so the search ends without an attachment instead
        // of moving on to the next batten.
        if (!batten || batten->GetCount() == 0)
            return attachment;
        const float length = batten->longueur_dev();
        const float pos = p_script.f_JellyfishAttachToPos;
        // On a batten the direction point steps towards the farther end, which keeps it on the
        // batten: 0.5 looks to 0.6 and 0.8 looks to 0.7. On a slide the step is forward at every
        // position, so the direction does not flip past the middle.
        const float towards = pos <= 0.5f || type == kJellyfishOnSlide ? pos + kJellyfishDirectionStep
                                                                       : pos - kJellyfishDirectionStep;
        attachment.found = true;
        attachment.centre = batten->PointaRel(pos, length, true);
        attachment.directionPoint = batten->PointaRel(towards, length, true);
        // The length is kept in the script for battens only; a slide leaves the stored value as it
        // was.
        if (type == kJellyfishOnBatten)
            p_script.f_JellyfishLongueurLatteRef = length;
        return attachment;
    }
    return attachment;
}

// Jellyfish: the fan of passes from one centre, not rebuilt at creation.
void lay_jellyfish_passes(const FibreLayoutContext& p_ctx, const t_ListeCourbes& p_curves, int32_t p_index,
                          int32_t p_N, FibrePassList& p_passes) {
    t_ScriptStringSail& script = p_ctx.script;
    if (p_curves.GetCount() > 0) {
        const JellyfishAttachment attachment = jellyfish_attachment(p_ctx.zone, script, p_index);
        JellyfishFan fan;
        fan.angleIni = script.f_JellyfishAngleIni;
        fan.angleFin = script.f_JellyfishAngleFin;
        fan.autoAlignOnSailOutline = script.f_JellyfishAutoAlignOnSailOutline;
        // The value received is the last pass index, so the fan has one pass more than that.
        fan.nbPasses = p_N + 1;
        fan.attachToPos = script.f_JellyfishAttachToPos;
        fan.diameter = script.f_JellyfishDiameter;
        fan.diameter2 = script.f_JellyfishDiameter2;
        t_liste_polygone_2d polylines;
        PoserJellyfish_StringSail(p_ctx.zone, polylines, &p_curves.get_Courbe(0), attachment, fan);
        for (int32_t i = 0; i < polylines.GetCount(); ++i)
            pass_seam_from_polyline(p_ctx, *polylines.get_element(i), false, p_passes);
    }
    script.f_NbPassesReel = static_cast<int32_t>(p_passes.size());
    script.f_NbPassesRepresentation = script.f_NbPassesReel;
}

// The corner of p_corners nearest p_point; p_point itself without corners.
t_vect3 webbing_nearest_corner(const t_polygone_3d* p_corners, t_vect3 p_point) {
    // Returning the point itself gives callers a usable corner without a special case. When
    // corners are equally near, the first one wins.
    if (p_corners == nullptr || p_corners->GetCount() == 0)
        return p_point;
    float best = 1e20f;
    t_vect3 nearest = p_point;
    for (int32_t i = 0; i < p_corners->GetCount(); ++i) {
        const float d = vect3_distance_sq(p_corners->Items(i), p_point);
        if (d < best) {
            best = d;
            nearest = p_corners->Items(i);
        }
    }
    return nearest;
}

// Webbings on seams: along the final seams of the main plan's panel zone under this zone.
void lay_webbings_on_seams(const FibreLayoutContext& p_ctx, FibrePassList& p_passes) {
    t_arbre_zones& zone = p_ctx.zone;
    ISailContext* sail = zone.GetVoile();
    t_contour_zone* contour = zone.Getcontour();
    t_plan_de_coupe* main = sail != nullptr ? sail->GetPlanOfKind(kMainPlanKind) : nullptr;
    t_arbre_zones* root = main != nullptr ? main->Getarbre_zones() : nullptr;
    if (root == nullptr || contour == nullptr || root->Getcontour() == nullptr)
        return;
    // This zone and the main plan's root zone each have their own flat reference plane, so a 2D
    // point of one means nothing in the other. The outline's barycentre goes through 3D to find
    // which panel zone lies under this one.
    const t_vect3 centre = contour->Coord3D_PointProjete(p_ctx.outline.GetBaryCentre());
    const t_vect2 onRoot = root->Getcontour()->Projeter_Point3d_Sur_PlanRef(centre);
    t_arbre_zones* panelZone = nullptr;
    const std::string ident = root->Get_Ident_Zone(onRoot, true, true, nullptr, nullptr);
    // No identifier at that place, or one that leads to no zone, means there is no panel to
    // follow, and the script lays nothing.
    if (ident.empty() || !root->rechercher_arbre_par_identificateurZone(ident, panelZone) ||
        panelZone == nullptr)
        return;
    std::vector<t_couture*> seams;
    panelZone->RemplirListFinalSeams(seams);

    // The seams are cut on this margin polygon first and clipped to the real outline later. Fewer
    // than three points enclose no area, so there is nothing to cut against.
    const std::unique_ptr<t_polygone_2d> margin = p_ctx.outline.get_polygone_marge2(
        kWebbingMargin, true, true, true, true, 0.001f, static_cast<float>(std::numbers::pi / 20), 0.001f,
        static_cast<float>(std::numbers::pi / 36));
    if (!margin || margin->GetCount() < 3)
        return;

    // Stays zero unless the panel zone or its parent is split and the panel has at least two
    // seams. It then shifts the projected seams to make up for the offset between the panel's
    // corner and this zone's corner.
    t_vect2 T{0.0f, 0.0f};
    if ((panelZone->GetZoneRefendue() || panelZone->GetParentZoneRefendue()) && seams.size() >= 2 &&
        panelZone->Getcontour() != nullptr) {
        const t_polygone_3d& a = seams.front()->Getpolygone3d();
        const t_polygone_3d& b = seams.back()->Getpolygone3d();
        if (a.GetCount() > 0 && b.GetCount() > 0) {
            float best = 1e10f;
            t_vect3 middle{};
            // The closest ends of the first and last seams show where the seams run together. The
            // panel corner nearest that place is chosen, then the zone corner nearest to the panel
            // corner, and the offset is measured between those two in this zone's plane.
            for (t_vect3 p : {a.premier(), a.dernier()})
                for (t_vect3 q : {b.premier(), b.dernier()})
                    if (const float d = vect3_distance_sq(p, q); d < best) {
                        best = d;
                        middle = vect3_middle(p, q);
                    }
            const t_vect3 panelCorner = webbing_nearest_corner(panelZone->Getcontour()->Getcoins(), middle);
            const t_vect3 zoneCorner = webbing_nearest_corner(contour->Getcoins(), panelCorner);
            T = vect2_sub(contour->Projeter_Point3d_Sur_PlanRef(panelCorner),
                          contour->Projeter_Point3d_Sur_PlanRef(zoneCorner));
        }
    }

    std::vector<t_polygone_2d> webbings;
    for (t_couture* seam : seams) {
        std::unique_ptr<t_polygone_2d> poly = contour->Projeter_Poly3d_Sur_PlanRef(seam->Getpolygone3d());
        if (!poly)
            continue;
        poly->retirer_doublons(kFlatLineDuplicate);
        {
            // The inner block ends the edit before the polyline is measured and extended below.
            auto edit = poly->Edit();
            for (t_vect2& p : edit.Points())
                p = vect2_add(p, T);
        }
        if (poly->GetCount() < 2)
            continue;
        // The extension lets a seam that stops just short of the margin polygon still cross it. It
        // grows with the seam: a chord of 4 is extended by 1.
        poly->prolongerDe(poly->longueur_corde() / 4.0f, true, true);
        // Exactly two crossings give the two ends of a straight webbing. A seam that crosses once,
        // not at all or more than twice is dropped without a nil entry, so positions in this list
        // do not match positions in the seam list.
        const t_res_idpoly crossings = IntersectPolylines(*margin, *poly);
        if (crossings.nombre != 2)
            continue;
        t_polygone_2d webbing;
        webbing.Ajouter(crossings.point[0]);
        webbing.Ajouter(crossings.point[1]);
        webbings.push_back(std::move(webbing));
    }
    // The common end needs two webbings to compare; a single one keeps the direction of its seam.
    // The outermost webbings that survived the cut are used, not the outermost seams.
    if (webbings.size() >= 2) {
        const t_vect2 common = pass_common_end(webbings.front().premier(), webbings.front().dernier(),
                                               webbings.back().premier(), webbings.back().dernier());
        for (t_polygone_2d& webbing : webbings)
            pass_start_near(webbing, common);
    }
    for (t_polygone_2d& webbing : webbings) {
        int32_t ip1 = 0;
        int32_t ip2 = 0;
        // Neither end asks for a curvature extension, as these webbings are straight. The ends are
        // kept again afterwards because the result must stay a two-point line.
        webbing.LimiterAuContour(p_ctx.outline, ip1, ip2, p_ctx.script.f_AllowFibreOutsideOutline, false,
                                 false, true);
        pass_keep_ends(webbing);
        pass_seam_from_polyline(p_ctx, std::move(webbing), true, p_passes);
    }
}

// The pass count of a script before the odd/even doubling: in representation mode the sail's
// share of the real passes (at least 1, at most the sail's maximum when it has one), stored in the
// script.
int32_t pass_count(t_arbre_zones& p_zone, t_ScriptStringSail& p_script, bool p_representation) {
    // Production lays the real count and leaves the stored representation count untouched.
    if (!p_representation)
        return p_script.f_NbPassesReel;
    const ISailContext* sail = p_zone.GetVoile();
    // Without a sail the share is the full count and no maximum applies, since -1 fails the test
    // below.
    const float ratio = sail != nullptr ? sail->Getratio_fibreRepresentation() : 100.0f;
    const int32_t maximum = sail != nullptr ? sail->GetmaxNumberDisplayedPasses() : -1;
    // Halves go to the even neighbour, as the default rounding mode does; a share that is not a
    // count (a wild or unset ratio) is held within the integers.
    float share = static_cast<float>(p_script.f_NbPassesReel) / 100.0f * ratio;
    // The comparison is false for a value that is not a number, which therefore becomes 0 and then
    // 1 pass. The upper bound of 2.0e9 fits a 32-bit integer, so the conversion below stays
    // defined.
    share = share > 0.0f ? std::min(share, 2.0e9f) : 0.0f;
    // For 50 real passes, a ratio of 5 gives 2.5 and rounds to 2, while a ratio of 7 gives 3.5 and
    // rounds to 4. The minimum of 1 is applied before the sail's maximum, which is itself at least
    // 1 when used.
    int32_t P = std::max(1, static_cast<int32_t>(std::nearbyint(share)));
    if (maximum >= 1)
        P = std::min(P, maximum);
    p_script.f_NbPassesRepresentation = P;
    return P;
}

// Moves the first and last positions of each list off the outline by p_k of their spacing.
void offset_outline_positions(t_liste_reels& pv_positions, bool p_first, bool p_last, float p_k) {
    // A single position has no neighbour to measure a spacing from, and an empty list has nothing
    // to move.
    const int32_t n = pv_positions.GetCount();
    if (n < 2)
        return;
    // Each end moves towards its neighbour. With positions 0, 0.25, 0.5, 0.75 and 1 and a factor
    // of 0.25, the first becomes 0.0625 and the last 0.9375; the inner ones stay.
    if (p_first) {
        const float p0 = pv_positions.GET_valeur(0);
        pv_positions.SET_valeur(0, p0 + (pv_positions.GET_valeur(1) - p0) * p_k);
    }
    if (p_last) {
        const float last = pv_positions.GET_valeur(n - 1);
        pv_positions.SET_valeur(n - 1, last - (last - pv_positions.GET_valeur(n - 2)) * p_k);
    }
}

// The passes of script p_index of the zone, as its kind lays them.
FibrePassList lay_script_passes(t_arbre_zones& p_zone, t_ScriptStringSail& p_script, int32_t p_index,
                                bool p_representation) {
    FibrePassList passes;
    t_contour_zone* contour = p_zone.Getcontour();
    if (contour == nullptr)
        return passes;
    int32_t P = pass_count(p_zone, p_script, p_representation);
    // Twice as many indices are laid out because the ordinary layout then skips every second one.
    // This comes before the last index is derived, so 5 passes become 10 and the last index is 9.
    if (p_script.f_ModeOddEven >= 1)
        P *= 2;
    int32_t N = P - 1;

    t_ListeCourbes curves;
    t_liste_Boolean outline;
    t_liste_vect2 middles;
    // A script whose references cannot be resolved is logged and returns an empty list, so the
    // zone's other scripts are still laid.
    if (!RecupereCourbesSupport_StringSail(p_zone, p_script, curves, outline, middles, nullptr)) {
        Log("String-sail script " + std::to_string(p_index) + " of zone " + p_zone.GetidentificateurZone() +
            " refers to a shape curve or corner the zone does not have: not laid");
        return passes;
    }
    AdjustCourbesSupportTropProchesOuCroises_StringSail(p_zone, curves, outline, p_script.f_MinimumWidth,
                                                        false);

    if (!p_script.f_Scrim) {
        // Each excluded end takes up an index without giving a pass, so the range grows by one for
        // it and the number of passes laid stays the one asked for. Positions must be computed
        // after this, as they are spread over the enlarged range.
        N += p_script.f_IncludePathAtBeginningOfGroup ? 0 : 1;
        N += p_script.f_IncludePathAtEndOfGroup ? 0 : 1;
    }
    t_liste_reels positions;
    t_liste_liste_reels listPositions;
    t_liste_reels densityCurvePositions;
    t_liste_reels lineLengths;
    t_liste_indice poles;
    float lineLength = 0.0f;
    // Only one of the two forms is filled: a list of positions per density curve, or a single list
    // with the line it is measured on. The one left empty passes through the offset step below
    // unchanged.
    if (p_script.f_MultiDensityCurvesMode)
        RecupereListeFonctionDensite_StringSail(p_script, N, listPositions, densityCurvePositions);
    else
        RecupereFonctionDensite_StringSail(p_script, N, middles, positions, lineLengths, poles, lineLength);

    // A pass that would lie on the sail outline lies a little inside it.
    const float k =
        p_script.f_OffsetPathOnSailOutline ? 0.25f : (N > 0 ? 0.001f / static_cast<float>(N) : 0.001f);
    const int32_t count = outline.GetCount();
    // An end position moves only if that pass is laid and the support curve there lies on the sail
    // outline. The flags follow the support curves, so the first and last entries belong to the
    // outer curves.
    const bool offsetFirst = p_script.f_IncludePathAtBeginningOfGroup && count > 0 && outline.GET_valeur(0);
    const bool offsetLast = p_script.f_IncludePathAtEndOfGroup && count > 0 && outline.GET_valeur(count - 1);
    offset_outline_positions(positions, offsetFirst, offsetLast, k);
    for (int32_t i = 0; i < listPositions.GetCount(); ++i)
        offset_outline_positions(*listPositions.get_liste_reels(i), offsetFirst, offsetLast, k);

    const FibreLayoutContext ctx{p_zone, p_script, p_representation, contour->Getpolygone_projete()};
    // The order of these tests sets the priority when a script has several of the flags: jellyfish
    // first, then scrim, then webbings on seams. A webbing script that does not follow seams goes
    // through the ordinary layout.
    if (p_script.f_JellyFish)
        lay_jellyfish_passes(ctx, curves, p_index, N, passes);
    else if (p_script.f_Scrim)
        lay_scrim_passes(ctx, curves, P, passes);
    else if (p_script.f_IsScriptSangles && p_script.f_SanglesSurCoutures)
        lay_webbings_on_seams(ctx, passes);
    else
        lay_ordinary_passes(ctx, curves, N, positions, listPositions, densityCurvePositions, middles,
                            lineLengths, poles, lineLength, passes);
    return passes;
}

// Decides whether a script takes part in this run. Invalid scripts and tape scripts are left out,
// and construction-line scripts need the caller's consent. The patch selector then filters: -1
// lays nothing, 1 keeps scripts not plotted on patches, 2 keeps those that are, and other values
// keep both.
bool script_is_laid(const t_ScriptStringSail& p_script, bool p_UseAlsoConstructionLineScripts,
                    int32_t p_plotPatchesThreadScript) {
    // Required by the validity check; its text is not used, so a script is skipped here without a
    // message.
    std::string error;
    if (!p_script.IsValid(error) || p_script.IsTapeScript())
        return false;
    if (p_script.f_IsConstructionLine && !p_UseAlsoConstructionLineScripts)
        return false;
    switch (p_plotPatchesThreadScript) {
    case -1:
        return false;
    case 1:
        return !p_script.f_PlotOnPatches;
    case 2:
        return p_script.f_PlotOnPatches;
    default:
        return true;
    }
}

// Adapts the zone's generic operation to the long argument list of PoserCoutures_StringSail. Marks
// are made only when the caller supplies both a mesh list and marking options; if either is
// missing, default options and no mesh list are passed. Construction-line scripts are included
// exactly when no marks are made, and the patch filter then falls back to 0, which admits all
// scripts.
void poser_coutures_slot(t_arbre_zones& p_zone, bool p_modeRepresentation,
                         const StringSailPathOutputs& p_outputs) {
    const bool marking = p_outputs.meshes != nullptr && p_outputs.marking != nullptr;
    const SeamMarkingOptions o = marking ? p_outputs.marking->seams : SeamMarkingOptions{};
    PoserCoutures_StringSail(
        p_zone, p_modeRepresentation, marking ? p_outputs.meshes : nullptr, o.p_calculs2d, o.p_typePlanSource,
        o.p_typePlanDest, o.p_IntegrateBattenStripe, o.p_IntegrateReefStripe, o.p_DoubleMarksForReefEyelets,
        o.p_MarkToCross, o.p_UseDifferentMarks, o.p_CrossSize, p_outputs.paths, p_outputs.normals,
        p_outputs.layerIds, p_outputs.scripts, p_outputs.sections, p_outputs.passes, !marking,
        marking && o.p_PlotOnlyFiberPassesStartAndEnd,
        marking ? p_outputs.marking->p_plotPatchesThreadScript : 0, marking && o.p_flipped);
}

} // namespace

// Builds one pass by interpolating between matching control points of the two curves that bound
// the section, using one local parameter for the whole pass. At parameter 0 the pass lies on the
// section's first curve. Without support curves it returns an empty polyline and both extension
// flags false.
std::unique_ptr<t_polygone_2d> RechercherCouture_StringSail(const t_ListeCourbes& p_liste_courbesSupport,
                                                            int32_t p_indiceSection, float p_paramLocal,
                                                            bool& p_prolongerDebutEnConservantCourbure,
                                                            bool& p_prolongerFinEnConservantCourbure) {
    auto poly = std::make_unique<t_polygone_2d>();
    p_prolongerDebutEnConservantCourbure = false;
    p_prolongerFinEnConservantCourbure = false;
    const int32_t count = p_liste_courbesSupport.GetCount();
    if (count == 0)
        return poly;
    // The section is held within the list, and the second curve stops at the last one. If the
    // section is the last curve, both references are the same curve and the pass follows it
    // whatever the parameter.
    const int32_t s = std::clamp(p_indiceSection, 0, count - 1);
    const t_courbe& C1 = p_liste_courbesSupport.get_Courbe(s);
    const t_courbe& C2 = p_liste_courbesSupport.get_Courbe(std::min(s + 1, count - 1));
    const int32_t n1 = C1.GetNbPointsControle();
    const int32_t n2 = C2.GetNbPointsControle();
    const auto between = [&](t_vect2 a, t_vect2 b) {
        return vect2_add_scaled(a, vect2_sub(a, b), p_paramLocal);
    };
    poly->Ajouter(between(C1.get_point_controle(0), C2.get_point_controle(0)));
    // The curve with fewer control points limits the pass, as each point needs a partner on the
    // other curve. Curves with 5 and 4 control points give 2 inner points, numbered 10 and 20, and
    // 4 points in all.
    const int32_t inner = std::min(n1, n2) - 2;
    for (int32_t k = 1; k <= inner; ++k)
        poly->Ajouter(between(C1.get_point_controle(k * 10), C2.get_point_controle(k * 10)));
    poly->Ajouter(between(C1.get_point_controle(2), C2.get_point_controle(2)));
    pass_extension_flags(C1, C2, p_prolongerDebutEnConservantCourbure, p_prolongerFinEnConservantCourbure);
    return poly;
}

// Builds one pass between the first and last support curves with a parameter that varies along it;
// curves in between are not used. Each density curve gives this pass's position at one place, a
// spline joins those values, and each control point reads its own parameter from the spline. The
// result is empty without support curves.
std::unique_ptr<t_polygone_2d> RechercherCoutureMultiDensityCurvesMode_StringSail(
    const t_ListeCourbes& p_liste_courbesSupport, int32_t p_idCouture,
    const t_liste_liste_reels& p_listeListePos, const t_liste_reels& p_listePosCourbeDensite,
    bool& p_prolongerDebutEnConservantCourbure, bool& p_prolongerFinEnConservantCourbure) {
    auto poly = std::make_unique<t_polygone_2d>();
    p_prolongerDebutEnConservantCourbure = false;
    p_prolongerFinEnConservantCourbure = false;
    const int32_t count = p_liste_courbesSupport.GetCount();
    if (count == 0)
        return poly;
    const t_courbe& C1 = p_liste_courbesSupport.get_Courbe(0);
    const t_courbe& C2 = p_liste_courbesSupport.get_Courbe(count - 1);

    // The pass's relative position along it: a natural spline through (density curve's place, the
    // pass's position by that curve), flat beyond both ends.
    t_liste_vect2 points;
    // The two lists run in parallel, one entry per density curve. A density curve with no position
    // for this pass is left out, and the spline is drawn through the others.
    for (int32_t c = 0; c < p_listeListePos.GetCount() && c < p_listePosCourbeDensite.GetCount(); ++c) {
        const t_liste_reels& positions = *p_listeListePos.get_liste_reels(c);
        if (p_idCouture >= 0 && p_idCouture < positions.GetCount())
            points.Ajouter({p_listePosCourbeDensite.GET_valeur(c), positions.GET_valeur(p_idCouture)});
    }
    t_polygone_2d relative;
    if (points.GetCount() > 0) {
        T_NaturalSpline2d spline(BT2_FREE);
        spline.RemplirAvec(points);
        t_liste_vect2 samples;
        // The spline is sampled as a polyline because the crossing search works on polylines. Both
        // ends of the parameter range are included, hence one sample more than there are
        // intervals.
        for (int32_t i = 0; i <= kDensitySampleIntervals; ++i)
            samples.Ajouter(spline.SplinePoint_a(static_cast<float>(i) / kDensitySampleIntervals));
        // The flat pieces reach x = -1 and x = 2 so that the lookups from 0 to 1 still meet the
        // line when the density curves lie further in. With density curves at 0.2 and 0.8, the
        // start of the pass takes the value found at 0.2.
        relative.Ajouter({-1.0f, samples.premier()[1]});
        for (int32_t i = 0; i < samples.GetCount(); ++i)
            relative.Ajouter(samples.Items(i));
        relative.Ajouter({2.0f, samples.dernier()[1]});
    }

    const int32_t inner = std::min(C1.GetNbPointsControle(), C2.GetNbPointsControle()) - 2;
    std::vector<std::string> places;
    // Reads the parameter at one place along the pass. Where the line is crossed several times, as
    // when the spline folds back on itself, or not at all, the place is noted for the message and
    // 1 is used, so the pass still gets all its points.
    const auto y_at = [&](float p_x, const std::string& p_place) {
        const std::optional<float> y = pass_single_crossing(relative, p_x);
        if (y)
            return *y;
        places.push_back(p_place);
        return 1.0f;
    };
    const auto between = [](t_vect2 a, t_vect2 b, float t) {
        return vect2_add_scaled(a, vect2_sub(a, b), t);
    };
    poly->Ajouter(between(C1.get_point_controle(0), C2.get_point_controle(0), y_at(0.0f, "Limit1")));
    for (int32_t k = 1; k <= inner; ++k) {
        // Inner points are treated as evenly spaced along the pass, whatever their real distances:
        // three of them are read at 0.25, 0.5 and 0.75.
        const float x = static_cast<float>(k) / static_cast<float>(inner + 1);
        poly->Ajouter(between(C1.get_point_controle(k * 10), C2.get_point_controle(k * 10),
                              y_at(x, "Pt" + std::to_string(k))));
    }
    poly->Ajouter(between(C1.get_point_controle(2), C2.get_point_controle(2), y_at(1.0f, "Limit2")));
    pass_extension_flags(C1, C2, p_prolongerDebutEnConservantCourbure, p_prolongerFinEnConservantCourbure);
    // All doubtful places of the pass go into one message, joined by semicolons, for example
    // Limit1;Pt2.
    if (!places.empty()) {
        std::string text = std::string(kMsgDensityNotSmooth2) + "\r\nPts: ";
        for (size_t i = 0; i < places.size(); ++i)
            text += (i > 0 ? ";" : "") + places[i];
        ReportScriptMessage(text);
    }
    return poly;
}

// Lays every qualifying script of the zone and feeds whichever outputs the caller asked for. The
// export lists are optional and independent, and each one supplied grows by one entry per seam
// laid, nil passes excluded. Entries at the same place therefore describe the same seam, provided
// the lists had equal lengths on entry.
void PoserCoutures_StringSail(
    t_arbre_zones& p_zone, bool p_modeRepresentation, t_liste_3dAdevelopper* p_liste_maillage,
    bool p_calculs2d, int32_t p_typePlanSource, int32_t p_typePlanDest, bool p_IntegrateBattenStripe,
    bool p_IntegrateReefStripe, bool p_DoubleMarksForReefEyelets, bool p_MarkToCross,
    bool p_UseDifferentMarks, float p_CrossSize, t_liste_polygone_3d* p_listePoly3dExport,
    t_liste_polygone_3d* p_listePoly3dNormalesExport, TStringList* p_listeLayerIdent,
    std::vector<t_ScriptStringSail*>* p_listeRefScript, t_liste_indice* p_listeIdSection,
    t_liste_indice* p_listeIdPass, bool p_UseAlsoConstructionLineScripts,
    bool p_PlotOnlyFiberPassesStartAndEnd, int32_t p_plotPatchesThreadScript, bool p_flipped) {
    // The density messages are told once per rebuild, not once per pass position.
    std::optional<ScopedScriptMessages> messages;
    // A scope is opened only if no caller has one, so that messages join the caller's collection
    // when there is one. It is held until the function returns and so covers all scripts.
    if (!ScriptMessagesReporterOpen())
        messages.emplace();
    // The zone's tapes are emptied at every call, even if no script is laid afterwards; tape
    // scripts themselves are skipped by the loop below.
    p_zone.GetListe_tape().vider();
    t_liste_ScriptStringSail& scripts = *p_zone.f_ListeScriptStringSail;
    for (int32_t i = 0; i < scripts.GetCount(); ++i) {
        t_ScriptStringSail& script = *scripts.get_ScriptStringSail(i);
        if (!script_is_laid(script, p_UseAlsoConstructionLineScripts, p_plotPatchesThreadScript))
            continue;
        // The list lives for one turn of the loop. Whatever must outlast a production seam has to
        // be copied out before the turn ends.
        FibrePassList passes = lay_script_passes(p_zone, script, i, p_modeRepresentation);
        const std::string layer = GetIdentScriptForLayers(p_zone, i, false);
        const t_coulRGB colour = color_to_coulRGB(script.f_FiberColor);
        for (const FibrePass& pass : passes)
            if (pass.seam != nullptr)
                pass.seam->Setref_fuseau_maillage(layer);
        for (size_t j = 0; j < passes.size(); ++j) {
            t_couture* seam = passes[j].seam;
            if (seam == nullptr)
                continue;
            // Marks belong to production only; in representation mode a mesh list is ignored.
            if (!p_modeRepresentation && p_liste_maillage != nullptr) {
                SeamMarkingOptions options;
                options.p_calculs2d = p_calculs2d;
                options.p_typePlanSource = p_typePlanSource;
                options.p_typePlanDest = p_typePlanDest;
                options.p_IntegrateBattenStripe = p_IntegrateBattenStripe;
                options.p_IntegrateReefStripe = p_IntegrateReefStripe;
                options.p_ReefStripePosition = 0;
                options.p_DoubleMarksForReefEyelets = p_DoubleMarksForReefEyelets;
                options.p_PlotOnlyExtremitiesOfShapeStripes = false;
                options.p_PlotOnlyExtremitiesOfBattens = false;
                options.p_PlotOnlyCornersOfWindows = false;
                options.p_MarkToCross = p_MarkToCross;
                options.p_UseDifferentMarks = p_UseDifferentMarks;
                options.p_IncludeDetailMark = 0;
                options.p_CoteBattenStripe = 0;
                options.p_CrossSize = p_CrossSize;
                options.p_CornersOfWindowsMaxSize = 0.01f;
                options.p_PlotOnlyFiberPassesStartAndEnd = p_PlotOnlyFiberPassesStartAndEnd;
                options.p_flipped = p_flipped;
                options.p_PlotBattenPocketMarks = false;
                options.p_PlotWindows = true;
                options.p_PatchDetails = false;
                options.p_exportSettingsPoseMarquage = true;
                options.p_plotOnlyExtremities = false;
                // Neighbours are the entries directly beside this one, not the nearest seams laid.
                // Next to a skipped index, or at either end of the list, the marking receives null
                // for that side.
                t_couture* before = j > 0 ? passes[j - 1].seam : nullptr;
                t_couture* after = j + 1 < passes.size() ? passes[j + 1].seam : nullptr;
                seam->Ajouter_points_marquage_couture(*p_liste_maillage, -1, options, layer,
                                                      before != nullptr ? &before->Getpolygone3d() : nullptr,
                                                      after != nullptr ? &after->Getpolygone3d() : nullptr,
                                                      colour);
            }
            // Exported as a copy, because a production seam is destroyed with the pass list at the
            // end of this turn.
            if (p_listePoly3dExport != nullptr)
                p_listePoly3dExport->ajouter(std::make_unique<t_polygone_3d>(seam->Getpolygone3d()));
            if (p_listePoly3dNormalesExport != nullptr)
                p_listePoly3dNormalesExport->ajouter(seam->GetCopyPolyNormales());
            if (p_listeLayerIdent != nullptr)
                p_listeLayerIdent->Add(layer);
            // These pointers refer to scripts held by the zone's own list, so they are valid only
            // as long as that list keeps the scripts.
            if (p_listeRefScript != nullptr)
                p_listeRefScript->push_back(&script);
            // Section and pass numbers are both 0 for every seam here; the entries keep these
            // lists as long as the others.
            if (p_listeIdSection != nullptr)
                p_listeIdSection->ajouter(0);
            if (p_listeIdPass != nullptr)
                p_listeIdPass->ajouter(0);
        }
        // Production seams go with the list; representation seams stay the zone's.
    }
}

// Reads the current set of operations, replaces the two string-sail entries and writes the set
// back, so operations registered by others are kept.
void register_string_sail_operations() {
    ZoneScriptOperations operations = GetZoneScriptOperations();
    operations.Reconstruire_StringSail = &Reconstruire_StringSail;
    operations.PoserCoutures_StringSail = &poser_coutures_slot;
    SetZoneScriptOperations(std::move(operations));
}

} // namespace tv
