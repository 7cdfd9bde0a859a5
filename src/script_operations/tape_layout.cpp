// The tape layout of a zone: for every tape script, its paths in the zone's plane cut into pieces
// at the scarf lines of the panel plan, each straight stretch laid on the surface as one tape,
// then the centre lines, staggered ends, extensions and minimum lengths of all the zone's tapes,
// their marks and exports.
#include "script_operations/tape_layout.h"

#include "curves/courbe_polyline3d.h"
#include "curves/crossings2d.h"
#include "curves/listes_polygones.h"
#include "curves/polygone_2d.h"
#include "curves/polygone_3d.h"
#include "foundation/colours.h"
#include "foundation/listes.h"
#include "foundation/tolerances.h"
#include "foundation/vect_math.h"
#include "layout_scripts/tapes.h"
#include "platform/string_list.h"
#include "script_operations/string_sail_support.h"
#include "script_operations/tape_paths.h"
#include "script_operations/zone_surface_operations.h"
#include "seams/couture.h"
#include "seams/script_string_sail.h"
#include "seams/seam_dispositions.h"
#include "surface/contour_zone.h"
#include "surface/sail_context.h"
#include "surface/skeleton.h"
#include "zones/arbre_zones.h"
#include "zones/plan_de_coupe.h"
#include "zones/zone_marking.h"
#include "zones/zone_operations.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace tv {

namespace {

// The widest tape is searched from this.
constexpr float kNoTapeWidth = -1e10f;
// Without a skeleton, and as the corner distances' share.
constexpr float kDefaultTolerance = 0.001f;
// Multiplies the longer of the two corner distances measured from amure, so a longest distance of
// 12 gives a tolerance of 0.012. Without a skeleton the fixed default stays in force.
constexpr float kToleranceShare = 1.0f / 1000.0f;
// A scarf seam is extended at both ends by its length, at least this.
constexpr float kScarfSeamMinExtension = 0.5f;
// The outward margins of the root outline and the zone outline.
constexpr float kMarginCopyBelow = 1e-5f;
// Floor for the zone margin only. It lies above kMarginCopyBelow, so the zone outline is really
// grown even when the widest tape has no width, while the root margin has no floor and then
// becomes a plain copy.
constexpr float kZoneMarginMin = 0.001f;
constexpr float kMarginOptimisationDistance = 0.001f;
constexpr float kMarginOptimisationAngle = 0.034906585f;
constexpr float kMarginArcDistance = 0.01f;
constexpr float kMarginArcAngle = 0.0872665f;
// Parallel paths lose the inner points this close (share of the chord) to their ends.
constexpr float kParallelEndPointsShare = 0.01f;
// Above this, a tape extension is laid.
constexpr float kExtensionMin = 0.001f;
// A rosette's second attachment point lies this far along its batten or slide.
constexpr float kRosetteSecondPointOffset = 0.1f;

// Differs from the plain density layout only after the tapes are laid, when keep_tape_passes thins
// them. Any mode other than parallel and rosette, this one included, takes the density branch of
// lay_script_paths.
constexpr int32_t kModeDensityKeepPasses = 1;
constexpr int32_t kModeParallel = 2;
constexpr int32_t kModeRosette = 3;

// The scarf lines of one script and the polylines they point at.
struct TapeScarfLines {
    // Three polylines per scarf line: the line, its right and its left boundary. The entries of
    // lines hold raw pointers to them, so this vector must live as long as any geometry that
    // refers to those lines. Growing it is harmless, because only the unique_ptrs move and not the
    // polylines.
    std::vector<std::unique_ptr<t_polygone_2d>> owned;
    std::vector<TapeScarfLine> lines;
};

// What is prepared once per call and shared by every script.
struct TapeLayoutSetup {
    // Set by the caller before prepare_layout, which leaves it alone. It is handed to every
    // projection and centre line call, so that one layout never mixes plane points with surface
    // points.
    bool flat = false;
    // Stays at the start value when no valid tape script is found. In that case prepare_layout
    // returns before it builds a margin from it.
    float maxWidth = kNoTapeWidth;
    float tolerance = kDefaultTolerance;
    std::vector<std::unique_ptr<t_polygone_2d>> scarfSeams;
    // Null when the zone's plan has no root zone, contour or outline. rootMargin is then null too,
    // and finish_tapes skips the minimum length step.
    std::unique_ptr<t_polygone_2d> rootOutline;
    std::unique_ptr<t_polygone_2d> rootMargin;
    std::unique_ptr<t_polygone_2d> zoneMargin;
};

// Widths below the copy limit, negative ones included, give the outline itself. When the margin
// calculation yields nothing, an empty polygon is returned in place of null.
std::unique_ptr<t_polygone_2d> outward_margin(const t_polygone_2d& p_outline, float p_width) {
    if (p_width < kMarginCopyBelow)
        return t_polygone_2d::copie(p_outline);
    std::unique_ptr<t_polygone_2d> margin =
        p_outline.get_polygone_marge2(p_width, false, true, true, true, kMarginOptimisationDistance,
                                      kMarginOptimisationAngle, kMarginArcDistance, kMarginArcAngle);
    return margin != nullptr ? std::move(margin) : std::make_unique<t_polygone_2d>();
}

// The width search, the laying loop and the cut-back of converging ends share this test, so they
// work on the same scripts. The text that IsValid writes is dropped.
bool is_valid_tape_script(const t_ScriptStringSail& p_script) {
    std::string message;
    return p_script.IsTapeScript() && p_script.IsValid(message);
}

t_arbre_zones* plan_root(ISailContext* p_sail, int32_t p_kind) {
    t_plan_de_coupe* plan = p_sail != nullptr ? p_sail->GetPlanOfKind(p_kind) : nullptr;
    return plan != nullptr ? plan->Getarbre_zones() : nullptr;
}

// Gathers what does not depend on a single script, all of it in the plane of the zone's contour,
// so that seams, outlines and paths can be compared directly. Without a valid script or a contour
// it returns early with no seams and null margins; the main loop skips the scripts on the same two
// conditions, so nothing is laid against them.
void prepare_layout(t_arbre_zones& p_zone, ISailContext* p_sail, TapeLayoutSetup& pv_setup) {
    const t_liste_ScriptStringSail& scripts = *p_zone.f_ListeScriptStringSail;
    bool anyValid = false;
    // The margins are shared by all scripts, so they must suit the widest tape among the valid
    // ones. Invalid scripts and scripts of other kinds do not widen them.
    for (int32_t h = 0; h < scripts.GetCount(); ++h) {
        const t_ScriptStringSail& script = *scripts.get_ScriptStringSail(h);
        if (is_valid_tape_script(script)) {
            anyValid = true;
            pv_setup.maxWidth = std::max(pv_setup.maxWidth, script.f_tapeWidth);
        }
    }
    t_contour_zone* contour = p_zone.Getcontour();
    if (!anyValid || contour == nullptr)
        return;

    const t_skeleton* skeleton = p_sail != nullptr ? p_sail->Getskeleton() : nullptr;
    if (skeleton != nullptr) {
        const t_triangle& corners = skeleton->Gettriangle();
        pv_setup.tolerance = std::max(vect3_distance(corners.amure, corners.ecoute),
                                      vect3_distance(corners.amure, corners.drisse)) *
                             kToleranceShare;
    }

    // Each seam of the panel plan is projected into the zone's plane and lengthened at both ends,
    // so that it also reaches paths running past its own ends. A seam of length 3 grows by 3 at
    // each end to 9; one of 0.2 grows by the minimum 0.5 at each end to 1.2. Seams that project to
    // fewer than two points have no direction and are left out.
    if (t_arbre_zones* panels = plan_root(p_sail, kPlanKindPanels))
        for (int32_t i = 0; i < panels->NbCoutures(); ++i) {
            std::unique_ptr<t_polygone_2d> seam =
                contour->Projeter_Poly3d_Sur_PlanRef(panels->get_couture(i)->Getpolygone3d());
            if (seam == nullptr || seam->GetCount() < 2)
                continue;
            seam->prolongerDe(std::max(seam->longueur_dev(), kScarfSeamMinExtension), true, true);
            pv_setup.scarfSeams.push_back(std::move(seam));
        }

    // The root outline belongs to the plan this zone is part of, not to the panel plan used above.
    // It is projected onto this zone's plane because the paths trimmed against its margin are in
    // that plane.
    const t_plan_de_coupe* ownPlan = p_zone.Getparent();
    t_arbre_zones* ownRoot = ownPlan != nullptr ? ownPlan->Getarbre_zones() : nullptr;
    t_contour_zone* rootContour = ownRoot != nullptr ? ownRoot->Getcontour() : nullptr;
    if (rootContour != nullptr && rootContour->Getpolygone() != nullptr) {
        pv_setup.rootOutline = contour->Projeter_Poly3d_Sur_PlanRef(*rootContour->Getpolygone());
        if (pv_setup.rootOutline != nullptr)
            pv_setup.rootMargin = outward_margin(*pv_setup.rootOutline, pv_setup.maxWidth);
    }
    pv_setup.zoneMargin =
        outward_margin(contour->Getpolygone_projete(), std::max(pv_setup.maxWidth, kZoneMarginMin));
}

// The scarf lines beside the seams of the panel plan, all turned one way, with their boundaries.
void build_scarf_lines(const TapeLayoutSetup& p_setup, const t_ScriptStringSail& p_script,
                       TapeScarfLines& pv_lines) {
    const auto& seams = p_setup.scarfSeams;
    // The common direction is taken from the first and the last seam, so a single seam gives none
    // and the script gets no scarf lines.
    if (seams.size() < 2)
        return;
    const auto middle = [](const t_polygone_2d& p_seam) {
        return p_seam.PointaRel(0.5f, p_seam.longueur_dev(), false);
    };
    // The vector between the middles of the outer seams, turned by a right angle, gives a
    // direction along the seams. With middles at (2,0) and (2,10), across is (0,-10) and direction
    // is (-10,0).
    const t_vect2 across = vect2_sub(middle(*seams.front()), middle(*seams.back()));
    const t_vect2 direction{across[1], -across[0]};
    const float halfOverlap = p_script.f_tapeScarfOverlap / 2;
    for (const auto& seam : seams) {
        auto oriented = t_polygone_2d::copie(*seam);
        // The chord runs from the last point to the first. Continuing the example, a seam from
        // (0,5) to (4,5) has chord (-4,0) and dot product 40, so it is kept; the same seam drawn
        // from (4,5) to (0,5) gives -40 and is reversed. The offsets below choose their side by a
        // flag alone, so without this step seams drawn in opposite directions would get their
        // scarf lines on opposite sides.
        const t_vect2 chord = vect2_sub(oriented->Items(0), oriented->Items(oriented->GetCount() - 1));
        if (vect2_dot(chord, direction) < 0)
            oriented->inverser();
        auto line = std::make_unique<t_polygone_2d>();
        // The scarf line is the seam moved sideways by the scarf offset, and its boundaries lie
        // half the overlap to either side of that line. With an offset of 0.1 and an overlap of
        // 0.04, the line lies 0.1 from the seam, the right boundary 0.12 and the left one 0.08.
        oriented->RecupererPolyRecouvrement(p_script.f_tapeScarfOffset, false, line.get());
        auto right = std::make_unique<t_polygone_2d>();
        auto left = std::make_unique<t_polygone_2d>();
        line->RecupererPolyRecouvrement(halfOverlap, false, right.get());
        line->RecupererPolyRecouvrement(halfOverlap, true, left.get());
        // The raw pointers must be taken before the moves below, since a moved-from unique_ptr
        // holds null.
        pv_lines.lines.push_back({line.get(), right.get(), left.get()});
        pv_lines.owned.push_back(std::move(line));
        pv_lines.owned.push_back(std::move(right));
        pv_lines.owned.push_back(std::move(left));
    }
}

// The mean of the first density list, 1 without density positions.
float mean_tape_density(const t_ScriptStringSail& p_script) {
    // A density of 1 is neutral: the parallel spacing, width divided by density, is then one tape
    // width. It also covers an empty first list, which would otherwise divide by zero. For
    // densities 1, 2 and 3 the result is 2.
    if (p_script.f_tapeDensitiesPos.GetCount() == 0 || p_script.f_tapeDensities.GetCount() == 0)
        return 1.0f;
    const t_liste_reels* first = p_script.f_tapeDensities.get_liste_reels(0);
    if (first == nullptr || first->GetCount() == 0)
        return 1.0f;
    double sum = 0;
    for (int32_t i = 0; i < first->GetCount(); ++i)
        sum += first->GET_valeur(i);
    return static_cast<float>(sum / first->GetCount());
}

// Where a rosette or parallel script attaches: two points, the batten's length when they come
// from a batten of the battens plan.
struct TapeAttachment {
    // While this is false the two points are just zeros and must not be used as positions.
    bool found = false;
    t_vect3 first{};
    t_vect3 second{};
    bool onBatten = false;
    float battenLength = 0.0f;
};

// Looks for the points in one of two places. If the sail carries a list of named reference points,
// that list alone decides; otherwise the points are measured along a seam of the battens plan.
// Only the second way adds to pv_refPoints and pv_refNames and fills in the batten length.
TapeAttachment find_attachment(t_arbre_zones& p_zone, ISailContext* p_sail,
                               const t_ScriptStringSail& p_script, int32_t p_scriptIndex, bool p_rosette,
                               t_polygone_3d& pv_refPoints, std::vector<std::string>& pv_refNames) {
    TapeAttachment result;
    const std::string zoneId = p_zone.GetidentificateurZone();
    const std::string name1 =
        tape_reference_point_name(zoneId, p_rosette ? kRosetteRefRole1 : kParallelRefRole1, p_scriptIndex);
    const std::string name2 =
        tape_reference_point_name(zoneId, p_rosette ? kRosetteRefRole2 : kParallelRefRole2, p_scriptIndex);
    const t_liste_vect3* named = p_sail != nullptr ? p_sail->GetlistePtsRefPanneau3d2d() : nullptr;
    const TStringList* names = p_sail != nullptr ? p_sail->GetlisteNomPtsRefPanneau3d2d() : nullptr;
    // The search ends here even if one of the names is absent: the result is then not found, with
    // no fallback to the battens plan. Both indices are checked against the point list as well,
    // because names and points are separate lists that could differ in length.
    if (named != nullptr) {
        const int i1 = names != nullptr ? names->IndexOf(name1) : -1;
        const int i2 = names != nullptr ? names->IndexOf(name2) : -1;
        if (i1 >= 0 && i2 >= 0 && i1 < named->GetCount() && i2 < named->GetCount()) {
            result.found = true;
            result.first = named->Items(i1);
            result.second = named->Items(i2);
        }
        return result;
    }
    t_arbre_zones* battens = plan_root(p_sail, kPlanKindBattens);
    if (battens == nullptr)
        return result;
    // The caller only comes here for attachment types 0 and 1, so anything but a slide means a
    // batten, full or not.
    const bool slide = p_script.f_tapeAttachToType == 1;
    int32_t count = 0;
    for (int32_t i = 0; i < battens->NbCoutures(); ++i) {
        t_couture* seam = battens->get_couture(i);
        const t_TypeCouture type = seam->GetTypeCouture();
        const bool matches = slide ? type == t_TypeCouture::H_Slide
                                   : type == t_TypeCouture::H_Batten || type == t_TypeCouture::H_FullBatten;
        if (!matches)
            continue;
        // The attachment index counts matching seams only, not all seams of the plan. Among a
        // batten, a slide and a full batten, in that order, batten index 1 is the full batten and
        // slide index 0 is the slide.
        if (count++ != p_script.f_tapeAttachToIndex)
            continue;
        std::unique_ptr<t_polygone_3d> line = seam->get_polygone_3d_latte();
        // A chosen seam without a usable line ends the search as not found; the next matching seam
        // is not tried in its place.
        if (line == nullptr || line->GetCount() < 2)
            return result;
        const float length = line->longueur_dev();
        const float pos1 = p_script.f_tapeAttachToPos;
        float pos2 = p_script.f_tapeAttachToPos2;
        // A rosette ignores the script's second position and derives it from the first. On a
        // batten it steps towards the farther end, so 0.3 gives 0.4 and 0.8 gives 0.7, which keeps
        // it on the line for any first position from 0 to 1. On a slide it always steps forward,
        // so 0.8 gives 0.9.
        if (p_rosette)
            pos2 =
                pos1 <= 0.5f || slide ? pos1 + kRosetteSecondPointOffset : pos1 - kRosetteSecondPointOffset;
        result.found = true;
        result.first = line->PointaDev(pos1 * length, false, false);
        result.second = line->PointaDev(pos2 * length, false, false);
        result.onBatten = !slide;
        result.battenLength = length;
        // Points and names are added in pairs and in the same order, because the reference marks
        // at the end of PoserTapes_StringSail match them by index.
        pv_refPoints.ajouter(result.first);
        pv_refNames.push_back(name1);
        pv_refPoints.ajouter(result.second);
        pv_refNames.push_back(name2);
        return result;
    }
    return result;
}

// Brings the ends of a path that lie on the first or last edge onto the zone's outline.
void adjust_path_to_outline(t_polygone_2d& pv_path, int32_t p_endCode, const t_polygone_2d& p_outline) {
    if (pv_path.GetCount() < 2)
        return;
    // Code 0 means the start lies on the first edge, 1 that the end lies on the last edge, and 2
    // both; with any other code the path is unchanged. The start is treated first and may change
    // the number of points, which is why the count is tested again for the end.
    for (const bool start : {true, false}) {
        const bool handled = start ? p_endCode == 0 || p_endCode == 2 : p_endCode == 1 || p_endCode == 2;
        if (!handled || pv_path.GetCount() < 2)
            continue;
        const t_vect2 end = start ? pv_path.Items(0) : pv_path.Items(pv_path.GetCount() - 1);
        // An end inside the outline is too short and is extended to it. An end that is not inside
        // is cut back at a crossing, and if the path does not cross the outline at all it stays as
        // it is.
        if (p_outline.est_interieur(end)) {
            pv_path.ProlongerJusquAuContour(start, p_outline, true);
            continue;
        }
        const t_res_idpoly crossings = IntersectPolylines(pv_path, p_outline);
        if (crossings.nombre <= 0)
            continue;
        // Of two crossings, the one nearer the treated end is used: the lower index for the start,
        // the higher for the end.
        int32_t index = crossings.indice[0];
        if (crossings.nombre >= 2)
            index = start ? std::min(crossings.indice[0], crossings.indice[1])
                          : std::max(crossings.indice[0], crossings.indice[1]);
        const float n = static_cast<float>(pv_path.GetCount());
        // The cut is made only if the crossing lies in the quarter of the points next to this end.
        // With 20 points the start needs an index below 5 and the end one above 15; a crossing in
        // the middle would otherwise cost the path a large part of its length.
        if (start ? static_cast<float>(index) < n / 4 : static_cast<float>(index) > 3 * n / 4)
            pv_path.LimiterAuContourSansProlonger(p_outline, kOutlineCutTolerance, start, !start);
    }
}

// The counts of tape ends on the first and last edges and their mean points on the surface.
void write_convergence(t_arbre_zones& p_zone, bool p_flat, t_ScriptStringSail& pv_script, int32_t p_count0,
                       t_vect2 p_sum0, int32_t p_count1, t_vect2 p_sum1) {
    // Counts and points are written every time, so an edge without tape ends gets zeros and not
    // the values of an earlier layout. The mean is formed in the plane and projected afterwards,
    // because a mean of surface points would in general lie off a curved surface. Ends at (0,0),
    // (2,0) and (4,3) give (2,1) before projection. The count tests also prevent a division by
    // zero.
    pv_script.f_OutputTapeQtyCote0Percent = p_count0;
    pv_script.f_OutputTapeQtyCote100Percent = p_count1;
    pv_script.f_OutputTapePtConvergenceCote0Percent = {0, 0, 0};
    pv_script.f_OutputTapePtConvergenceCote100Percent = {0, 0, 0};
    if (p_count0 > 0)
        pv_script.f_OutputTapePtConvergenceCote0Percent =
            project_tape_point(p_zone, vect2_scale(p_sum0, 1.0f / static_cast<float>(p_count0)), p_flat)
                .point;
    if (p_count1 > 0)
        pv_script.f_OutputTapePtConvergenceCote100Percent =
            project_tape_point(p_zone, vect2_scale(p_sum1, 1.0f / static_cast<float>(p_count1)), p_flat)
                .point;
}

// A path of code 2 counts on both edges, so paths with codes 0, 2 and 1 give two ends on the first
// edge and two on the last. Empty paths have no end point and are passed over.
void count_path_ends(t_arbre_zones& p_zone, bool p_flat, const std::vector<TapeLayoutPath>& p_paths,
                     t_ScriptStringSail& pv_script) {
    int32_t count0 = 0;
    int32_t count1 = 0;
    t_vect2 sum0{0, 0};
    t_vect2 sum1{0, 0};
    for (const TapeLayoutPath& path : p_paths) {
        if (path.points->GetCount() == 0)
            continue;
        if (path.endCode == 0 || path.endCode == 2) {
            ++count0;
            sum0 = vect2_add(sum0, path.points->Items(0));
        }
        if (path.endCode == 1 || path.endCode == 2) {
            ++count1;
            sum1 = vect2_add(sum1, path.points->Items(path.points->GetCount() - 1));
        }
    }
    write_convergence(p_zone, p_flat, pv_script, count0, sum0, count1, sum1);
}

// Repeats the count from the laid tapes once some have been dropped, and overwrites what
// count_path_ends wrote for the paths. The tape ends are surface points, so they are brought back
// into the zone's plane before they are summed.
void count_tape_ends(t_arbre_zones& p_zone, bool p_flat, const std::vector<std::unique_ptr<t_tape>>& p_tapes,
                     t_ScriptStringSail& pv_script) {
    t_contour_zone* contour = p_zone.Getcontour();
    int32_t count0 = 0;
    int32_t count1 = 0;
    t_vect2 sum0{0, 0};
    t_vect2 sum1{0, 0};
    for (const auto& tape : p_tapes) {
        const int32_t code = tape->f_tapeIsExtreme;
        if (code == 0 || code == 2) {
            ++count0;
            sum0 = vect2_add(sum0, contour->Projeter_Point3d_Sur_PlanRef(tape->f_Pt1));
        }
        if (code == 1 || code == 2) {
            ++count1;
            sum1 = vect2_add(sum1, contour->Projeter_Point3d_Sur_PlanRef(tape->f_Pt2));
        }
    }
    write_convergence(p_zone, p_flat, pv_script, count0, sum0, count1, sum1);
}

// The paths of one script by its mode.
void lay_script_paths(t_arbre_zones& p_zone, ISailContext* p_sail, const TapeLayoutSetup& p_setup,
                      t_ScriptStringSail& pv_script, int32_t p_scriptIndex, const t_courbe* p_support,
                      const t_courbe* p_lastSupport, const TapeScarfLines& p_scarf, bool p_onlyReferences,
                      t_polygone_3d& pv_refPoints, std::vector<std::string>& pv_refNames,
                      std::vector<TapeLayoutPath>& pv_paths) {
    // With p_onlyReferences the rosette and parallel modes still look up their attachment, since
    // that is what fills the reference points, but no mode adds a path.
    const int32_t mode = pv_script.f_tapeScriptMode;
    const bool attaches = pv_script.f_tapeAttachToType == 0 || pv_script.f_tapeAttachToType == 1;
    if (mode == kModeRosette) {
        // Without an attachment the rosette sits on its support curve.
        TapeAttachment attachment;
        if (attaches)
            attachment =
                find_attachment(p_zone, p_sail, pv_script, p_scriptIndex, true, pv_refPoints, pv_refNames);
        // The length is stored only if the attachment was measured on a batten. For a slide, for
        // named points or without an attachment, the script keeps the value it had.
        if (!p_onlyReferences && p_support != nullptr && attachment.found && attachment.onBatten)
            pv_script.f_tapeRosetteLongueurLatteRef = attachment.battenLength;
        if (!p_onlyReferences && p_support != nullptr)
            lay_rosette_tape_paths(p_zone, pv_script, *p_support,
                                   {attachment.found, attachment.first, attachment.second},
                                   mean_tape_density(pv_script), p_setup.flat, pv_paths);
        return;
    }
    if (mode == kModeParallel) {
        const float density = mean_tape_density(pv_script);
        TapeAttachment attachment;
        if (attaches)
            attachment =
                find_attachment(p_zone, p_sail, pv_script, p_scriptIndex, false, pv_refPoints, pv_refNames);
        // The support curve is required even when two attachment points were found and the curve
        // itself is not handed on below.
        if (p_onlyReferences || p_support == nullptr)
            return;
        ParallelPassesOptions options;
        // Between two attachment points the passes' base runs from point2 to point1: from the
        // first attachment to the second. Without them the first support curve is the base.
        options.useTwoPoints = attachment.found;
        options.point2 = attachment.first;
        options.point1 = attachment.second;
        options.noRetry = false;
        options.clipToOutline = pv_script.f_tapeAdjustToZoneOutline;
        options.keepMode = pv_script.f_tapeKeepPasses;
        options.flatSail = p_setup.flat;
        options.geodesicPasses = pv_script.f_GeodesikFibrePasses;
        options.extremeIntersections = pv_script.f_tapeAdjustToZoneOutline;
        options.maxPasses = pv_script.f_tapeNbPathMax;
        options.margin = pv_script.f_tapeWidth;
        // The spacing shrinks as the density grows: a width of 0.05 at density 2 puts the passes
        // 0.025 apart. A zero density gives spacing 0 instead of a division by zero.
        options.spacing = density != 0 ? pv_script.f_tapeWidth / density : 0.0f;
        t_liste_polygone_2d scarfPolylines;
        // The list takes ownership of what is added, so it gets copies; the originals belong to
        // the script's scarf lines and are needed again when the paths are cut into pieces.
        for (const TapeScarfLine& line : p_scarf.lines)
            scarfPolylines.Ajouter(t_polygone_2d::copie(*line.line));
        t_liste_polygone_2d passes;
        BuildParallelPasses(p_zone, passes, attachment.found ? nullptr : p_support, options, nullptr,
                            &scarfPolylines);
        // Each pass is taken out of the list with its ownership, from the front, so the paths keep
        // the order in which the passes were built.
        while (passes.GetCount() > 0) {
            std::unique_ptr<t_polygone_2d> pass = passes.RetirerElementSansDetruire(0);
            if (pass == nullptr)
                continue;
            pass->RetirerPointsTropProchesLimites(kParallelEndPointsShare);
            // Both ends of a parallel pass count as lying on the edges. It is therefore adjusted
            // at both ends if the script asks for that, and enters both convergence means.
            pv_paths.push_back({std::move(pass), 2});
        }
        return;
    }
    // The paths are laid from the first to the last support curve. With a single support curve
    // both pointers name the same one.
    if (!p_onlyReferences && p_support != nullptr && p_lastSupport != nullptr)
        lay_density_tape_paths(p_zone, pv_script, *p_support, *p_lastSupport, p_setup.flat, pv_paths);
}

// The pieces and tapes of one script's paths; the tapes go to pv_tapes in order.
void lay_script_tapes(t_arbre_zones& p_zone, const TapeLayoutSetup& p_setup, t_ScriptStringSail& pv_script,
                      const TapeScarfLines& p_scarf, std::vector<TapeLayoutPath>& pv_paths,
                      bool p_pourMiseAPlat2D, std::vector<std::unique_ptr<t_tape>>& pv_tapes) {
    // A rosette keeps its paths as they were laid: they are neither fitted to the outline nor cut
    // at scarf lines.
    const bool rosette = pv_script.f_tapeScriptMode == kModeRosette;
    t_contour_zone* contour = p_zone.Getcontour();
    const t_polygone_2d& outline = contour->Getpolygone_projete();
    if (!rosette && pv_script.f_tapeAdjustToZoneOutline)
        for (TapeLayoutPath& path : pv_paths)
            adjust_path_to_outline(*path.points, path.endCode, outline);
    // Must follow the adjustment to the outline, so that the convergence points are means of the
    // adjusted ends. Paths dropped by the debug filter below are still counted here.
    count_path_ends(p_zone, p_setup.flat, pv_paths, pv_script);

    // Holds plain pointers into the setup, the scarf lines and the contour, so it must not outlive
    // this call. A margin that was not built is passed on as null.
    TapePathGeometry geometry;
    geometry.scarfLines = &p_scarf.lines;
    geometry.rootMargin = p_setup.rootMargin.get();
    geometry.zoneOutline = &outline;
    geometry.zoneMargin = p_setup.zoneMargin.get();
    geometry.tolerance = p_setup.tolerance;
    geometry.flatSail = p_setup.flat;
    // Counts pieces through the whole script and does not restart for each path. If the first path
    // gives two pieces and the second three, their pass numbers are 0, 1 and 2, 3, 4. A path that
    // is filtered out uses up no number, and the next script starts again at 0.
    int32_t pieceNumber = 0;
    for (size_t i = 0; i < pv_paths.size(); ++i) {
        if (!tape_debug_keeps_path(pv_script.f_tapeDebug, static_cast<int32_t>(i)))
            continue;
        const TapeLayoutPath& path = pv_paths[i];
        std::vector<TapeLaidPiece> pieces;
        if (rosette) {
            // The whole path becomes one piece in section 0 without extensions. A single point has
            // no stretch to lay and gives no piece.
            if (path.points->GetCount() >= 2)
                pieces.push_back({t_polygone_2d::copie(*path.points), 0, {0, 0}});
        } else {
            pieces = lay_tape_path_pieces(p_zone, *path.points, path.endCode, pv_script, geometry);
        }
        const auto count = static_cast<int32_t>(pieces.size());
        for (int32_t k = 0; k < count; ++k) {
            const TapeLaidPiece& piece = pieces[static_cast<size_t>(k)];
            std::vector<TapeSurfacePoint> points;
            for (int32_t j = 0; j < piece.piece->GetCount(); ++j)
                points.push_back(project_tape_point(p_zone, piece.piece->Items(j), p_setup.flat));
            TapePieceInfo info;
            // Only the outer pieces inherit an edge from the path: a path of code 2 cut into three
            // gives the codes 0, -1 and 1. An inner piece must not be taken for one that reaches
            // an edge.
            info.endCode = tape_piece_end_code(path.endCode, k, count);
            info.extensions = piece.extensions;
            info.idPass = pieceNumber++;
            // Sections are kept only for the flattening; otherwise all tapes carry -1.
            info.idSection = p_pourMiseAPlat2D ? piece.section : -1;
            append_piece_tapes(points, info, pv_script, pv_tapes);
        }
    }
    // Thinning comes after laying because it compares the middles of finished tapes. The ends are
    // then counted again, as the dropped tapes would otherwise still weigh on the convergence
    // points used by finish_tapes.
    if (pv_script.f_tapeScriptMode == kModeDensityKeepPasses && pv_script.f_tapeKeepPasses > 0) {
        keep_tape_passes(pv_tapes, pv_script.f_tapeKeepPasses);
        count_tape_ends(p_zone, p_setup.flat, pv_tapes, pv_script);
    }
}

// Centre lines, staggered ends, extensions, minimum lengths and clean-up of the zone's tapes.
void finish_tapes(t_arbre_zones& p_zone, ISailContext* p_sail, const TapeLayoutSetup& p_setup) {
    t_liste_tape& tapes = p_zone.GetListe_tape();
    // Comes first because the steps below read and change these lines.
    compute_tape_centre_lines(tapes, p_setup.flat, p_sail, p_zone);

    // Remember which tapes had their start or their end cut back. The extension loop leaves that
    // end alone, as lengthening it would undo the stagger; the other end of the same tape may
    // still be extended.
    std::unordered_set<const t_tape*> startGroup;
    std::unordered_set<const t_tape*> endGroup;
    const t_liste_ScriptStringSail& scripts = *p_zone.f_ListeScriptStringSail;
    for (int32_t h = 0; h < scripts.GetCount(); ++h) {
        const t_ScriptStringSail& script = *scripts.get_ScriptStringSail(h);
        if (!is_valid_tape_script(script))
            continue;
        // These lists only gather tapes that belong to the zone's list. They end with this pass of
        // the loop, while the tapes are still needed afterwards, so they must not own them.
        t_liste_tape starts(t_liste_tape::Ownership::Gathers);
        t_liste_tape ends(t_liste_tape::Ownership::Gathers);
        // Relies on the convergence points written during laying, so every script must have been
        // laid and counted before this runs.
        cut_back_converging_tape_ends(script, tapes, true, starts,
                                      script.f_OutputTapePtConvergenceCote0Percent);
        cut_back_converging_tape_ends(script, tapes, false, ends,
                                      script.f_OutputTapePtConvergenceCote100Percent);
        // The cut-back changes the gathered tapes, so their centre lines are computed again before
        // anything is added to them.
        compute_tape_centre_lines(starts, p_setup.flat, p_sail, p_zone);
        compute_tape_centre_lines(ends, p_setup.flat, p_sail, p_zone);
        for (int32_t i = 0; i < starts.GetCount(); ++i)
            startGroup.insert(starts.get_tape(i));
        for (int32_t i = 0; i < ends.GetCount(); ++i)
            endGroup.insert(ends.get_tape(i));
    }

    t_contour_zone* contour = p_zone.Getcontour();
    for (int32_t i = 0; i < tapes.GetCount(); ++i) {
        t_tape& tape = *tapes.get_tape(i);
        t_polygone_3d& line = tape.GetPolyPointsLigneCentrale();
        if (line.GetCount() < 2)
            continue;
        // The end point of the tape is set again from the lengthened line so that the two stay in
        // step. Extensions up to the minimum are ignored.
        if (tape.f_prolongationTape[0] > kExtensionMin && startGroup.count(&tape) == 0) {
            line.prolongerDe(tape.f_prolongationTape[0], true, false, false);
            tape.f_Pt1 = line.Items(0);
        }
        if (tape.f_prolongationTape[1] > kExtensionMin && endGroup.count(&tape) == 0) {
            line.prolongerDe(tape.f_prolongationTape[1], false, true, false);
            tape.f_Pt2 = line.Items(line.GetCount() - 1);
        }
        // Runs after the extensions, so the length they added already counts towards the minimum
        // and only the rest is made up. The line's ends are projected into the plane because the
        // root outline they are compared with lies there.
        if (p_setup.rootOutline != nullptr && p_setup.rootOutline->GetCount() >= 2 &&
            tape.f_SourceScript != nullptr)
            extend_tape_to_min_length(tape, tape.f_SourceScript->f_tapeMinLength,
                                      contour->Projeter_Point3d_Sur_PlanRef(line.Items(0)),
                                      contour->Projeter_Point3d_Sur_PlanRef(line.Items(line.GetCount() - 1)),
                                      *p_setup.rootOutline);
        // Comes last, so that points brought close together by the lengthening are thinned as
        // well.
        remove_close_centre_line_points(tape);
    }
}

// Compares addresses, not contents, so two scripts with equal settings keep their own indices. A
// null or unlisted script gives -1.
int32_t script_index(const t_liste_ScriptStringSail& p_scripts, const t_ScriptStringSail* p_script) {
    for (int32_t h = 0; h < p_scripts.GetCount(); ++h)
        if (p_scripts.get_ScriptStringSail(h) == p_script)
            return h;
    return -1;
}

} // namespace

void PoserTapes_StringSail(t_arbre_zones& p_zone, bool p_modeRepresentation,
                           t_liste_3dAdevelopper* p_liste_maillage, bool p_calculs2d, int32_t p_type,
                           bool /*p_IntegrateBattenStripe*/, bool /*p_IntegrateReefStripe*/,
                           bool /*p_DoubleMarksForReefEyelets*/, bool /*p_MarkToCross*/,
                           bool /*p_UseDifferentMarks*/, float /*p_CrossSize*/,
                           t_liste_polygone_3d* p_listePoly3dExport,
                           t_liste_polygone_3d* p_listePoly3dNormalesExport, TStringList* p_listeLayerIdent,
                           std::vector<t_ScriptStringSail*>* p_listeRefScript,
                           t_liste_indice* p_listeIdSection, t_liste_indice* p_listeIdPass,
                           bool p_plotOnlyPtsReferences, bool p_pourMiseAPlat2D) {
    ISailContext* sail = p_zone.GetVoile();
    TapeLayoutSetup setup;
    // Must be known before any projection, as it decides whether points stay in the zone's plane
    // or go to the surface.
    setup.flat = is_flat_sail(sail != nullptr ? sail->Getskeleton() : nullptr);
    t_polygone_3d refPoints;
    std::vector<std::string> refNames;
    // Drops the tapes of the previous layout before new ones are added. A call for reference
    // points only must leave them in place.
    if (!p_plotOnlyPtsReferences)
        p_zone.GetListe_tape().vider();
    prepare_layout(p_zone, sail, setup);

    t_liste_ScriptStringSail& scripts = *p_zone.f_ListeScriptStringSail;
    const bool laysTapes = !p_plotOnlyPtsReferences && p_zone.Getcontour() != nullptr;
    for (int32_t h = 0; h < scripts.GetCount(); ++h) {
        t_ScriptStringSail& script = *scripts.get_ScriptStringSail(h);
        // Reset ahead of the validity test, so a script that is no longer valid does not keep
        // results from an earlier layout.
        script.f_OutputTapeQtyCote0Percent = 0;
        script.f_OutputTapeQtyCote100Percent = 0;
        script.f_OutputTapePtConvergenceCote0Percent = {0, 0, 0};
        script.f_OutputTapePtConvergenceCote100Percent = {0, 0, 0};
        if (!is_valid_tape_script(script) || p_zone.Getcontour() == nullptr)
            continue;
        if (p_modeRepresentation) {
            // At least one pass is shown, and the sail's limit applies only if positive. With 12
            // real passes and a limit of 8, 8 are shown; with 0 real passes, 1; without a sail or
            // a positive limit the real number stands.
            int32_t shown = std::max(1, script.f_NbPassesReel);
            const int32_t limit = sail != nullptr ? sail->GetmaxNumberDisplayedPasses() : -1;
            if (limit > 0)
                shown = std::min(shown, limit);
            script.f_NbPassesRepresentation = shown;
        }
        // The support curves, those from the outline moved off it, kept apart by the minimum width.
        t_ListeCourbes supports;
        t_liste_Boolean supportsOnOutline;
        t_liste_vect2 supportMiddles;
        if (RecupereCourbesSupport_StringSail(p_zone, script, supports, supportsOnOutline, supportMiddles,
                                              nullptr))
            AdjustCourbesSupportTropProchesOuCroises_StringSail(p_zone, supports, supportsOnOutline,
                                                                script.f_MinimumWidth, true);
        // Taken after the adjustment above, which works on the list itself. Both pointers lead
        // into supports and are valid only within this pass of the loop.
        const t_courbe* firstSupport = supports.GetCount() > 0 ? &supports.get_Courbe(0) : nullptr;
        const t_courbe* lastSupport =
            supports.GetCount() > 0 ? &supports.get_Courbe(supports.GetCount() - 1) : nullptr;
        TapeScarfLines scarf;
        build_scarf_lines(setup, script, scarf);
        std::vector<TapeLayoutPath> paths;
        lay_script_paths(p_zone, sail, setup, script, h, firstSupport, lastSupport, scarf,
                         p_plotOnlyPtsReferences, refPoints, refNames, paths);
        // In a call for reference points only, the attachment lookup just done was all that was
        // needed from this script.
        if (!laysTapes)
            continue;
        std::vector<std::unique_ptr<t_tape>> tapes;
        lay_script_tapes(p_zone, setup, script, scarf, paths, p_pourMiseAPlat2D, tapes);
        // Ownership passes to the zone's list here. The tapes stand there by script, then path,
        // then piece, and the exports below follow that order.
        for (auto& tape : tapes)
            p_zone.GetListe_tape().ajouter(std::move(tape));
    }

    if (laysTapes) {
        // Runs once after the loop and not per script, since it works on the whole tape list of
        // the zone and on all convergence points.
        finish_tapes(p_zone, sail, setup);
        t_liste_tape& tapes = p_zone.GetListe_tape();
        for (int32_t i = 0; i < tapes.GetCount(); ++i) {
            const t_tape& tape = *tapes.get_tape(i);
            const std::string layer =
                GetIdentScriptForLayers(p_zone, script_index(scripts, tape.f_SourceScript), true);
            // The script is needed for the colour, so a tape without one is not marked. It still
            // goes to the export lists below: each list given receives one entry per tape, which
            // keeps the same index on the same tape in all of them.
            if (!p_modeRepresentation && p_liste_maillage != nullptr && tape.f_SourceScript != nullptr)
                tape.Ajouter_points_marquage(*p_liste_maillage, p_calculs2d, p_type, layer,
                                             color_to_coulRGB(tape.f_SourceScript->f_FiberColor));
            if (p_listePoly3dExport != nullptr)
                p_listePoly3dExport->ajouter(t_polygone_3d::copie(tape.GetPolyPointsLigneCentrale()));
            if (p_listePoly3dNormalesExport != nullptr)
                p_listePoly3dNormalesExport->ajouter(
                    t_polygone_3d::copie(tape.GetPolyNormalesPointsLigneCentrale()));
            if (p_listeLayerIdent != nullptr)
                p_listeLayerIdent->Add(layer);
            if (p_listeRefScript != nullptr)
                p_listeRefScript->push_back(tape.f_SourceScript);
            if (p_listeIdSection != nullptr)
                p_listeIdSection->ajouter(tape.f_idSection);
            if (p_listeIdPass != nullptr)
                p_listeIdPass->ajouter(tape.f_idPass);
        }
    }

    // Marks only the points that find_attachment measured on the battens plan. Points read from
    // the sail's named list are not added to refPoints, so they are not marked again.
    if (p_plotOnlyPtsReferences && !p_calculs2d && !p_modeRepresentation && p_liste_maillage != nullptr)
        for (int32_t i = 0; i < refPoints.GetCount(); ++i)
            p_zone.AddSurfaceMarkPoint(*p_liste_maillage, p_type, refPoints.Items(i),
                                       refNames[static_cast<size_t>(i)]);
}

void PoserTapes_StringSail_ForZone(t_arbre_zones& p_zone, bool p_modeRepresentation, bool p_pourMiseAPlat2D,
                                   const StringSailPathOutputs& p_outputs) {
    // Meshes and marking options are used together or not at all. If either is missing, the call
    // gets a null mesh and default options, cannot be a call for reference points only, and so
    // lays the tapes and fills whichever export lists are given.
    const ZoneMarkingOptions* marking = p_outputs.meshes != nullptr ? p_outputs.marking : nullptr;
    const SeamMarkingOptions seams = marking != nullptr ? marking->seams : SeamMarkingOptions{};
    PoserTapes_StringSail(p_zone, p_modeRepresentation, marking != nullptr ? p_outputs.meshes : nullptr,
                          seams.p_calculs2d, seams.p_typePlanDest, seams.p_IntegrateBattenStripe,
                          seams.p_IntegrateReefStripe, seams.p_DoubleMarksForReefEyelets, seams.p_MarkToCross,
                          seams.p_UseDifferentMarks, seams.p_CrossSize, p_outputs.paths, p_outputs.normals,
                          p_outputs.layerIds, p_outputs.scripts, p_outputs.sections, p_outputs.passes,
                          marking != nullptr && marking->p_plotOnlyPtsReferences, p_pourMiseAPlat2D);
}

} // namespace tv
