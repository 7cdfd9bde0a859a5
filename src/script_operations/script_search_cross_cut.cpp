/*
 * Computes straight cross-cut seams by moving and tilting the block's reference line, intersecting
 * it with the zone outline and building a seam between the crossings. The simple search does this
 * once per seam. The advanced one lays a far seam and a diagonal, and with a negative width
 * coefficient repeats with a shrinking offset until the two developed panels, nested head to tail,
 * fit the cloth width. That trial needs both seams in the zone, so a scope guard inserts them and
 * takes them back before each pass ends. The registration at the end publishes these searches
 * along with those of the other kinds.
 */
#include "script_operations/script_searches.h"

#include "curves/courbe.h"
#include "curves/courbe_spolaire.h"
#include "curves/crossings2d.h"
#include "curves/polygone_2d.h"
#include "flat_panels/image_base.h"
#include "foundation/vect_math.h"
#include "script_operations/script_messages.h"
#include "script_operations/script_seam_searches.h"
#include "seams/couture.h"
#include "seams/couture_geo.h"
#include "seams/seam_dispositions.h"
#include "surface/contour_zone.h"
#include "surface/zone_enums.h"
#include "zones/arbre_zones.h"
#include "zones/info_panneau.h"
#include "zones/script_decoupe.h"
#include "zones/zone_operations.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <numbers>
#include <utility>

namespace tv {

namespace {

// The panel-count separation mode: the zone's remaining part is shared among the panels left.
constexpr int32_t kCrossCutPanelCountMode = 2;

// p_v turned counter-clockwise by p_angle (radians).
t_vect2 cross_cut_turned(t_vect2 p_v, float p_angle) {
    // A positive angle takes (1, 0) towards (0, 1); the callers pass the negated script angle, so
    // a positive script angle tilts the seam clockwise.
    const float c = std::cos(p_angle);
    const float s = std::sin(p_angle);
    return {p_v[0] * c - p_v[1] * s, p_v[0] * s + p_v[1] * c};
}

// The seam keeps the panel to be laid on the side of advance: D is reversed when its right-hand
// normal points back against the reference direction.
t_vect2 cross_cut_oriented(t_vect2 p_dir, t_vect2 p_advance) {
    // With an advance of (1, 0), a direction of (0, -1) has the right-hand normal (-1, 0); the dot
    // product is -1, so (0, 1) is returned. A direction parallel to the advance gives 0 and stays
    // as it is.
    const t_vect2 right{p_dir[1], -p_dir[0]};
    return vect2_dot(right, p_advance) < 0.0f ? vect2_scale(p_dir, -1.0f) : p_dir;
}

// Turns D perpendicular to the fan polygon where the line (S, D) crosses it once, and moves S
// onto that crossing; D and S stay as they are otherwise.
void cross_cut_follow_fan(const t_polygone_2d& p_fan, t_vect2& pv_point, t_vect2& pv_dir) {
    // The fallback tangent below reads points 0 and 1, so a fan of fewer than two points has to
    // stop here.
    if (p_fan.GetCount() < 2 || vect2_length_sq(pv_dir) == 0.0f)
        return;
    t_res_idpoly crossing;
    LineExtremeCrossingsWithPolyline(p_fan, pv_point, pv_dir, crossing);
    if (crossing.nombre != 1)
        return;
    // The crossed segment runs from the crossing's start index to the next point.
    const int32_t end = crossing.indice[0] + 1;
    // An index that falls outside the fan's edges uses the first edge. The sign of the tangent
    // doesn't matter, because the normal is matched to the old direction just below.
    const t_vect2 tangent = end <= 0 || end >= p_fan.GetCount()
                                ? vect2_sub(p_fan.get_element(0), p_fan.get_element(1))
                                : vect2_sub(p_fan.get_element(end - 1), p_fan.get_element(end));
    t_vect2 normal = vect2_perpendicular(tangent, true);
    // Keeps the seam running the way it ran before, so following the fan doesn't swap its two
    // ends.
    if (vect2_dot(normal, pv_dir) < 0.0f)
        normal = vect2_scale(normal, -1.0f);
    pv_dir = normal;
    pv_point = crossing.point[0];
}

// The advanced cross-cut's constants: passes of the width search, the cap of the position
// coefficient, the cloth margin the nested pair must keep, the share of the offset a failed pass
// takes off, the seam-end angle of the developments, the slide steps of the nesting (fractions of
// the panel's height) and a bound on slide steps.
constexpr int32_t kAdvancedMaxPasses = 71;
constexpr float kAdvancedMaxPositionCoefficient = 0.95f;
constexpr float kAdvancedClothMargin = 0.002f;
constexpr float kAdvancedCorrectionDivisor = 80.0f;
constexpr float kAdvancedSeamEndAngle = 0.0349f;
constexpr float kAdvancedSlideFraction = 0.1f;
constexpr int32_t kAdvancedMaxSlideSteps = 10000;
// The diagonal seam's placement method that takes the half angle.
constexpr int32_t kAdvancedHalfAngleMethod = 1;

// The index of p_seam among the zone's seams; -1 when it is not one of them.
int32_t advanced_seam_index(t_arbre_zones& p_zone, const t_couture* p_seam) {
    // Compares addresses, not shapes. The index found also serves as the number of the panel
    // before the seam, which is how the panel helpers below use it.
    for (int32_t i = 0; i < p_zone.NbCoutures(); ++i)
        if (p_zone.get_couture(i) == p_seam)
            return i;
    return -1;
}

// The width search holds references to the zone's corners and outline across its passes, so this
// uses the invalidation kind that excepts the contour zone.
void advanced_invalidate(t_arbre_zones& p_zone) {
    p_zone.invaliderZone(t_type_invalidation::INVALIDE_ALL_EXCEPT_CONTOURZONE, nullptr,
                         t_propagation_invalidation::PI_ALL);
}

// The seams of a pass put into the zone, taken out again (not freed) on every way out of the
// scope, a failing development included; the pointers are followed when a straightening replaces
// a seam. A pair the zone does not take whole is no pair: both seams are freed on the way out.
class AdvancedPairInZone {
public:
    AdvancedPairInZone(t_arbre_zones& p_zone, std::unique_ptr<t_couture>& pv_first,
                       std::unique_ptr<t_couture>& pv_second)
        : f_zone(p_zone), f_owners{&pv_first, &pv_second} {
        for (size_t i = 0; i < f_seams.size(); ++i) {
            // The raw pointer has to be read before the move on the next line empties the owner;
            // it is what finds the seam again when the scope closes.
            f_seams[i] = f_owners[i]->get();
            if (f_zone.ajouter_couture(std::move(*f_owners[i])) < 0)
                f_inZone = false;
        }
    }
    // Gives each seam back to the caller's own pointer, so after the scope the caller holds the
    // straightened seams and not the ones it passed in. The zone is invalidated last, once the
    // seams are out, so that nothing computed with the trial pair is kept.
    ~AdvancedPairInZone() {
        for (size_t i = 0; i < f_seams.size(); ++i)
            if (f_seams[i] != nullptr)
                *f_owners[i] = f_zone.retirer_couture(f_seams[i], false);
        if (!f_inZone)
            for (std::unique_ptr<t_couture>* owner : f_owners)
                owner->reset();
        advanced_invalidate(f_zone);
    }
    // A copy would withdraw the same two seams a second time when it is destroyed.
    AdvancedPairInZone(const AdvancedPairInZone&) = delete;
    AdvancedPairInZone& operator=(const AdvancedPairInZone&) = delete;
    // Returns the stored pointer by reference, so a conversion that replaces the seam updates it
    // here and the destructor withdraws the replacement.
    t_couture*& seam(size_t p_i) { return f_seams[p_i]; }
    bool InZone() const { return f_inZone; }

private:
    t_arbre_zones& f_zone;
    // Points at the caller's own unique_ptrs, which must therefore outlive the guard.
    std::array<std::unique_ptr<t_couture>*, 2> f_owners;
    std::array<t_couture*, 2> f_seams{};
    bool f_inZone = true;
};

// The panel before p_seam takes the block's grain, material group and source.
void advanced_panel_info(t_arbre_zones& p_zone, T_BlocScriptDecoupe& p_bloc, const t_couture* p_seam) {
    // The seam must already be in the zone: its index picks the panel entry, and a seam that isn't
    // found leaves the infos untouched.
    const int32_t index = advanced_seam_index(p_zone, p_seam);
    t_listeInfoPanneau& infos = p_zone.Getliste_infosPanneaux();
    if (index < 0 || index >= infos.GetCount() || infos.get_InfoPanneau(index) == nullptr)
        return;
    t_infoPanneau& info = *infos.get_InfoPanneau(index);
    info.f_positionDroitFil = p_bloc.f_positionDroitFil;
    info.f_directionDroitFil = p_bloc.f_directionDroitFil;
    info.f_offsetAngleDroitFil = p_bloc.f_offsetAngleDroitFil;
    info.f_GroupeTissu = p_bloc.f_groupeTissuScript;
    info.f_GroupeTissuFromScript = true;
    info.Set_NotInQuarnellScript();
    // Stores the block's address, not a copy, so the block has to stay where it is for as long as
    // the panel info refers to it.
    info.f_scriptSource = &p_bloc;
}

// The outline of the flat panel before p_seam (with seam overlaps and hems), turned by a half
// turn when asked, moved so that its smallest x is 0 and its y-centre 0; empty when the panel
// does not develop.
t_polygone_2d advanced_flat_outline(t_arbre_zones& p_zone, const t_reference_decoupe& p_reference,
                                    const t_couture* p_seam, bool p_halfTurn) {
    // An empty outline is the failure answer of this function; the nesting turns it into a
    // negative height, which the width search counts as a pass that doesn't fit.
    t_demandePanneauDeveloppe request;
    request.p_indicePanneau = advanced_seam_index(p_zone, p_seam);
    request.p_avecRecouvrementCouture = true;
    request.p_avecOurlets = true;
    request.p_AvecTracesRecouvrements = true;
    request.p_reference = &p_reference;
    request.p_seuilAngleRechercheExtCoutures = kAdvancedSeamEndAngle;
    std::unique_ptr<t_ImageBase> panel = p_zone.DevelopperPanneau(request);
    t_polygone_2d outline;
    if (panel == nullptr)
        return outline;
    // Turned before the outline is read, so the bounds below are those of the turned panel. The
    // centre of rotation has no effect on the result, since the outline is moved to a fixed
    // position afterwards.
    if (p_halfTurn)
        panel->RotationAngle(std::numbers::pi_v<float>);
    std::unique_ptr<t_polygone_2d> points = panel->GetPolyContourType1Mode1(nullptr);
    if (points == nullptr || points->GetCount() < 3)
        return outline;
    float minX = points->get_element(0)[0];
    float minY = points->get_element(0)[1];
    float maxY = minY;
    for (int32_t i = 1; i < points->GetCount(); ++i) {
        minX = std::min(minX, points->get_element(i)[0]);
        minY = std::min(minY, points->get_element(i)[1]);
        maxY = std::max(maxY, points->get_element(i)[1]);
    }
    // For x from 1 to 4 and y from 2 to 6 the move is (-1, -4), which leaves x from 0 to 3 and y
    // from -2 to 2. Both panels of a pair thus start flush at x = 0 and centred on the same
    // height.
    const t_vect2 move{-minX, -(minY + maxY) / 2.0f};
    for (int32_t i = 0; i < points->GetCount(); ++i)
        outline.Ajouter(vect2_add(points->get_element(i), move));
    return outline;
}

// Only widens the range it is given, so the caller must seed it with a real point; calling it for
// two polygons in turn gives their joint span.
void advanced_span_y(const t_polygone_2d& p_poly, float& pv_min, float& pv_max) {
    for (int32_t i = 0; i < p_poly.GetCount(); ++i) {
        pv_min = std::min(pv_min, p_poly.get_element(i)[1]);
        pv_max = std::max(pv_max, p_poly.get_element(i)[1]);
    }
}

void advanced_shift_y(t_polygone_2d& pv_poly, float p_dy) {
    for (int32_t i = 0; i < pv_poly.GetCount(); ++i)
        pv_poly.set_element(i, vect2_add(pv_poly.get_element(i), {0.0f, p_dy}));
}

// Asked in both directions, so that the answer doesn't depend on which polygon comes first.
bool advanced_overlap(const t_polygone_2d& p_a, const t_polygone_2d& p_b) {
    return p_a.OverlapsPolygon(p_b) || p_b.OverlapsPolygon(p_a);
}

// The height of the two flat panels nested head to tail: the first slid along y (up for a grain
// at the start, down otherwise) until it just clears the second. Negative when a panel does not
// develop.
float advanced_nested_height(t_polygone_2d p_first, const t_polygone_2d& p_second, bool p_up) {
    if (p_first.GetCount() < 3 || p_second.GetCount() < 3)
        return -1.0f;
    float low = p_first.get_element(0)[1];
    float high = low;
    advanced_span_y(p_first, low, high);
    const float step = (high - low) * kAdvancedSlideFraction * (p_up ? 1.0f : -1.0f);
    // A first panel without height gives a zero step, which could never separate the two, so the
    // slide is skipped.
    if (step != 0.0f) {
        int32_t steps = 0;
        // The overlap is tested before the counter is raised, so only real moves count; the bound
        // ends the loop when the panels never separate.
        while (advanced_overlap(p_first, p_second) && ++steps < kAdvancedMaxSlideSteps)
            advanced_shift_y(p_first, step);
        steps = 0;
        while (!advanced_overlap(p_first, p_second) && ++steps < kAdvancedMaxSlideSteps)
            advanced_shift_y(p_first, -step / 10.0f);
        steps = 0;
        while (advanced_overlap(p_first, p_second) && ++steps < kAdvancedMaxSlideSteps)
            advanced_shift_y(p_first, step / 100.0f);
    }
    // The range is seeded afresh from the moved outline, then widened by the second panel. A first
    // panel now at 0.4 to 2.4 over a second at -1 to 1 gives a height of 3.4.
    low = p_first.get_element(0)[1];
    high = low;
    advanced_span_y(p_first, low, high);
    advanced_span_y(p_second, low, high);
    return high - low;
}

} // namespace

bool ScriptLineCrossings(const t_polygone_2d& p_poly, t_vect2 p_point, t_vect2 p_dir, t_res_idpoly& pv_res) {
    // Cleared first because callers reuse one result for several lines; a zero direction must not
    // leave the crossings of the previous line standing.
    pv_res.nombre = 0;
    pv_res.inter_Ok = false;
    if (vect2_length_sq(p_dir) == 0.0f)
        return false;
    IntersectLineWithPolyline(p_poly, p_point, p_dir, pv_res);
    return pv_res.inter_Ok;
}

std::unique_ptr<t_couture> ScriptBlockSeam(t_arbre_zones& p_zone, const T_BlocScriptDecoupe& p_bloc,
                                           const t_res_idpoly& p_ends, bool p_plainCubic,
                                           bool p_withOverlap) {
    // Without overlap the width is zero and the variable overlap further down isn't applied
    // either.
    const float overlap = p_withOverlap ? p_bloc.f_recouvrement : 0.0f;
    std::unique_ptr<t_couture> seam;
    // The plain cubic seam is the kind the straight-edge option asks for, and the advanced search
    // later converts it for straightening; otherwise a geodesic-type seam is built with the zone's
    // own precision setting.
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
        // With 5 panels asked and 2 seams laid, 3 panels are left and the offset is a third of the
        // measured width. With 4 seams laid only the last panel remains, which needs no further
        // seam, so the search ends.
        const int32_t left = p_BlocScript.f_nombrePanneauDansZone - k;
        if (left <= 1)
            return nullptr;
        // The block's own panel width stands in if the measurement below throws, so the search
        // reports the error and still proposes a seam.
        float grainWidth = p_BlocScript.f_largeurPanneau;
        try {
            grainWidth = p_zone.LargeurPanneau(p_zone.NbCoutures(), &p_reference, 0);
        } catch (const std::exception&) {
            ReportScriptZoneMessage(p_zone, kMsgPanelCalcErrorCrossCut);
        }
        offset = grainWidth / static_cast<float>(left);
    }

    // Made unit length so that the offset plus the correction is a true distance along the
    // advance.
    t_vect2 advance = p_reference.GetDirection();
    vect2_normalize(advance);
    // A reference polyline of a single point gives a zero direction here, which the crossing test
    // further down turns into no seam.
    t_vect2 dir = vect2_sub(chord.premier(), chord.dernier());
    t_vect2 shift = vect2_scale(advance, offset + p_correction.GetDecallageCorrection());
    // The first seam of the block takes the script's starting angle; the later ones take the angle
    // between successive seams.
    const float angle =
        k > 0 ? p_BlocScript.f_decallageAngulaireEntreCoutures : p_BlocScript.f_decallageScript;
    shift = cross_cut_turned(shift, -angle);
    dir = cross_cut_turned(dir, -angle);
    t_vect2 point = vect2_add(p_reference.GetPoint(), shift);

    int32_t fanIndex = p_BlocScript.f_indiceDirectionCrossCut;
    // A fan taken from the string-sail curves needs at least one such curve; without any, the
    // first fan index is used instead.
    if (fanIndex == kCrossCutStringSailFanIndex && p_zone.NbCourbeStringSail() == 0)
        fanIndex = kCrossCutFirstFanIndex;
    if (fanIndex >= kCrossCutFirstFanIndex && fanIndex <= kCrossCutLastFanIndex) {
        // When the line crosses the fan once, the direction set above is replaced by the fan's
        // normal, so the angles are added again from there, this time accumulated. A starting
        // angle of 0.02 and a step of 0.01 give 0.05 for the seam laid after three others.
        cross_cut_follow_fan(p_reference.GetPolygoneFanProjete(), point, dir);
        const float turn = k > 0 ? p_BlocScript.f_decallageScript +
                                       static_cast<float>(k) * p_BlocScript.f_decallageAngulaireEntreCoutures
                                 : p_BlocScript.f_decallageScript;
        dir = cross_cut_turned(dir, -turn);
    }

    t_res_idpoly crossings;
    // This first test only decides whether the seam still cuts the remaining part; its crossings
    // are overwritten below by those with the whole zone outline, which become the seam's ends.
    if (!ScriptLineCrossings(p_contourInterneRestant, point, dir, crossings))
        return nullptr;
    // Oriented before the second intersection, so that the ends handed to the seam are computed
    // along the final direction.
    dir = cross_cut_oriented(dir, p_reference.GetDirection());
    if (!ScriptLineCrossings(contour->Getpolygone_projete(), point, dir, crossings))
        return nullptr;
    return ScriptBlockSeam(p_zone, p_BlocScript, crossings, p_BlocScript.f_OneStraightEdge > 0, true);
}

void Script_RechercherPremieresCouturesAdvancedCrossCut(
    t_arbre_zones& p_zone, t_reference_decoupe& p_reference, t_correction_decoupe& p_correction,
    T_BlocScriptDecoupe& p_BlocScript, int32_t p_NbCouturesPoseesDansBloc,
    std::unique_ptr<t_couture>& pv_cout1, std::unique_ptr<t_couture>& pv_cout2, bool& pv_coutureRedresseOk) {
    // Outputs are cleared before the first early return, so a search that can't start reports no
    // seams and no straightening failure.
    pv_cout1.reset();
    pv_cout2.reset();
    pv_coutureRedresseOk = true;
    t_contour_zone* contour = p_zone.Getcontour_zone();
    const t_polygone_2d& chord = p_reference.GetPolygone();
    if (contour == nullptr || chord.GetCount() < 1)
        return;
    const t_polygone_2d& corners = contour->Getcoins_projete();
    const t_polygone_2d& outline = contour->Getpolygone_projete();
    if (corners.GetCount() < 2)
        return;

    // The sail's lower corners: A lower right, B lower left (the first of equal ones).
    t_vect2 a = corners.get_element(0);
    t_vect2 b = a;
    // A has the smallest y - x and B the smallest x + y. For corners (0, 0), (4, 0), (3, 8), (1,
    // 8) that gives A = (4, 0) and B = (0, 0). The strict comparisons keep the first of equal
    // corners.
    for (int32_t i = 1; i < corners.GetCount(); ++i) {
        const t_vect2 p = corners.get_element(i);
        if (p[1] - p[0] < a[1] - a[0])
            a = p;
        if (p[0] + p[1] < b[0] + b[1])
            b = p;
    }
    t_vect2 advance = p_reference.GetDirection();
    vect2_normalize(advance);
    const t_vect2 chordDir = vect2_sub(chord.premier(), chord.dernier());
    const t_vect2 foot = vect2_sub(a, b);
    // Reversed if needed to point the same way as the reference line, which keeps the cosine used
    // below from going negative.
    const t_vect2 footOriented = vect2_dot(foot, chordDir) < 0.0f ? vect2_scale(foot, -1.0f) : foot;
    const float theta = vect2_angle(chordDir, footOriented);
    const float extent = vect2_distance(b, vect2_foot_on_line(a, b, vect2_add(b, advance)));
    const float width = p_BlocScript.f_largeurPanneau;
    const float geometric = extent / 2.0f + width * std::cos(theta);
    const float coefficient = p_BlocScript.f_CoeffLargeurAdvancedXcutScript;
    // The sign of the coefficient selects the mode: positive scales the geometric offset, zero
    // takes it as it is, and negative takes it as the starting point of the width search.
    const float offset = coefficient > 0.0f ? coefficient * geometric : geometric;
    const float position =
        std::min(p_BlocScript.f_CoeffPosPremiereCoutureAdvancedXcutScript, kAdvancedMaxPositionCoefficient);
    // The correction accumulates over the passes below, so it must start from zero and not from an
    // earlier step's value.
    p_correction.SetDecallageCorrection(0.0f);
    const bool plainCubic = p_BlocScript.f_OneStraightEdge > 0;
    const float angle = p_NbCouturesPoseesDansBloc > 0 ? p_BlocScript.f_decallageAngulaireEntreCoutures
                                                       : p_BlocScript.f_decallageScript;
    const t_vect2 dirFar = vect2_rotate(chordDir, -angle);

    // Passes repeat only in the width search; otherwise the first pass returns. If none fits, the
    // loop ends with the last pass's pair still in the outputs and the block's coefficient
    // unchanged.
    for (int32_t pass = 0; pass < kAdvancedMaxPasses; ++pass) {
        pv_cout1.reset();
        pv_cout2.reset();
        bool straightOk = true;
        // The far seam at the offset plus the correction.
        const t_vect2 shift =
            vect2_rotate(vect2_scale(advance, offset + p_correction.GetDecallageCorrection()), -angle);
        const t_vect2 start = vect2_add(p_reference.GetPoint(), shift);
        t_res_idpoly crossings;
        // If the line no longer meets the outline, both outputs are already empty from the start
        // of the pass, so the caller gets no pair.
        if (!ScriptLineCrossings(outline, start, dirFar, crossings))
            return;
        if (!ScriptLineCrossings(outline, start, cross_cut_oriented(dirFar, p_reference.GetDirection()),
                                 crossings))
            return;
        pv_cout2 = ScriptBlockSeam(p_zone, p_BlocScript, crossings, plainCubic, true);
        // Sorts the far seam's ends by x whatever its orientation. The two points are copied
        // because the crossings are reused for the diagonal.
        const bool firstRight = crossings.point[0][0] > crossings.point[1][0];
        const t_vect2 up = firstRight ? crossings.point[0] : crossings.point[1];
        const t_vect2 vp = firstRight ? crossings.point[1] : crossings.point[0];

        // The diagonal seam between the far seam and the foot.
        t_vect2 diagonalPoint{};
        t_vect2 diagonalDir{};
        // This method aims the diagonal along the bisector between the foot and the far seam, and
        // works from the lower corner nearer to its end of the far seam: with 1.0 on the left and
        // 1.5 on the right, from B.
        if (p_BlocScript.f_MethodeCalculAdvancedXcutScript == kAdvancedHalfAngleMethod) {
            diagonalDir = vect2_rotate(foot, vect2_angle(foot, vect2_sub(up, vp)) / 2.0f);
            diagonalPoint = vect2_distance_sq(vp, b) < vect2_distance_sq(up, a)
                                ? vect2_add_scaled(b, vect2_sub(b, vp), position)
                                : vect2_add_scaled(a, vect2_sub(a, up), position);
        } else {
            diagonalPoint = vect2_add_scaled(a, vect2_sub(a, up), position);
            // The other method runs the diagonal through its point and the middle of the left side
            // between the far seam and B.
            diagonalDir = vect2_sub(diagonalPoint, vect2_middle(vp, b));
        }
        if (ScriptLineCrossings(outline, diagonalPoint,
                                cross_cut_oriented(diagonalDir, p_reference.GetDirection()), crossings))
            pv_cout1 = ScriptBlockSeam(p_zone, p_BlocScript, crossings, plainCubic, true);
        // Stops when a seam is missing, in which case the other may still be returned, or when
        // there is nothing to straighten or measure.
        if (pv_cout1 == nullptr || pv_cout2 == nullptr || (coefficient >= 0.0f && !plainCubic))
            return;

        // Both seams in the zone for the straightening and the measure, out again afterwards.
        bool fits = false;
        {
            // The guard's block must close before the pair is returned or the next pass resets the
            // outputs, since until then the zone owns the seams.
            AdvancedPairInZone pair(p_zone, pv_cout1, pv_cout2);
            if (!pair.InZone())
                return;
            // Set only after insertion, as the panel entries are found through the seams' indices;
            // the development that follows then works with the block's grain and cloth.
            advanced_panel_info(p_zone, p_BlocScript, pair.seam(0));
            advanced_panel_info(p_zone, p_BlocScript, pair.seam(1));
            advanced_invalidate(p_zone);
            if (plainCubic) {
                for (size_t i = 0; i < 2; ++i) {
                    t_couture*& seam = pair.seam(i);
                    // May replace the seam object, so the reference into the guard is used here
                    // and the index is looked up again for the straightening.
                    p_zone.ConvertSeamTypeToSPolaire(seam);
                    bool ok = false;
                    bool modified = false;
                    int32_t turns = 0;
                    // A seam whose curve isn't of the expected type after conversion leaves ok
                    // false and so counts as a failed straightening.
                    if (auto* curve = dynamic_cast<t_courbe_spolaire*>(seam->Getcourbe()))
                        p_zone.RedresserSPolaire(
                            advanced_seam_index(p_zone, seam), *curve, p_zone.GetSeuilStraightEdge(),
                            p_BlocScript.f_OneStraightEdge == 1, *seam, modified, turns, ok);
                    if (!ok)
                        straightOk = false;
                }
                advanced_invalidate(p_zone);
            }
            pv_coutureRedresseOk = straightOk;
            // Without a width search the straightened pair is final; leaving the block hands both
            // seams back to the outputs.
            if (coefficient >= 0.0f)
                return;
            // The width search: the two flat panels nested head to tail across the cloth.
            const bool slideUp =
                p_BlocScript.f_positionDroitFil == t_positionDroitFil::PDF_DEBUT ||
                p_BlocScript.f_positionDroitFil == t_positionDroitFil::PDF_DEBUT_OU_EXTREMITE;
            // Only the diagonal's panel gets the half turn, which is what sets the two head to
            // tail.
            const float height = advanced_nested_height(
                advanced_flat_outline(p_zone, p_reference, pair.seam(0), true),
                advanced_flat_outline(p_zone, p_reference, pair.seam(1), false), slideUp);
            // The lower bound rejects the -1 of a panel that didn't develop. For a cloth width of
            // 1.5 the nested height has to be under 1.498.
            fits = height >= 0.0f && height < width - kAdvancedClothMargin;
        }
        if (fits) {
            // Saved for the block's first pair only, as the ratio of the offset found to the
            // geometric one. Four failed passes take off 4/80, so -0.95 is stored; the minus sign
            // keeps the block in width-search mode for later calls. The test on geometric also
            // avoids a division by zero.
            if (p_NbCouturesPoseesDansBloc == 0 && geometric > 0.0f)
                p_BlocScript.f_CoeffLargeurAdvancedXcutScript =
                    -std::fabs((offset + p_correction.GetDecallageCorrection()) / geometric);
            return;
        }
        // Each step is a fixed share of the starting offset, not of the reduced one, so the last
        // of the 71 passes works with 10/80, an eighth, of it.
        p_correction.SetDecallageCorrection(p_correction.GetDecallageCorrection() -
                                            offset / kAdvancedCorrectionDivisor);
    }
}

void register_script_seam_searches() {
    // Starts from the installed table and puts it back whole, so an entry not assigned below would
    // keep its present search.
    ScriptSeamSearches searches = GetScriptSeamSearches();
    searches.Script_RechercherCoutureRadiale = &Script_RechercherCoutureRadiale;
    searches.Script_RechercherCoutureCrossCut = &Script_RechercherCoutureCrossCut;
    searches.Script_RechercherCoutureRepartie = &Script_RechercherCoutureRepartie;
    searches.Script_RechercherCoutureParallele = &Script_RechercherCoutureParallele;
    searches.Script_RechercherCouturesEtoiles_old = &Script_RechercherCouturesEtoiles_old;
    searches.Script_RechercherCoutureShapeCurve = &Script_RechercherCoutureShapeCurve;
    searches.Script_RechercherCoutureCustom = &Script_RechercherCoutureCustom;
    searches.Script_RechercherCouturesDoigts = &Script_RechercherCouturesDoigts;
    searches.Script_PoserCouturesDoigtsReparties = &Script_PoserCouturesDoigtsReparties;
    searches.Script_RechercherCouturePatchBloc = &Script_RechercherCouturePatchBloc;
    searches.Script_RechercherPremieresCouturesAdvancedCrossCut =
        &Script_RechercherPremieresCouturesAdvancedCrossCut;
    SetScriptSeamSearches(std::move(searches));
}

} // namespace tv
