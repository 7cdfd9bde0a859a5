/*
 * Finds the next seam of a block as a straight line one target width on from the reference, cut
 * where it meets the zone's outline. The line follows the reference's chord, or a direction
 * blended from nearby fibre paths when the block lists fibre scripts. ScriptSeamByTrialPasses sets
 * the target and calls back for a seam. In panel-count mode it briefly lays that seam in the zone,
 * measures the panel it closes and asks again with a corrected target. The fibre guides are kept
 * on the zone between calls, and the caller receives ownership of the resulting seam, which is not
 * added to the zone.
 */
#include "script_operations/script_searches.h"

#include "curves/courbe_spolaire.h"
#include "curves/crossings2d.h"
#include "curves/listes_polygones.h"
#include "curves/polygone_2d.h"
#include "curves/polygone_3d.h"
#include "foundation/listes.h"
#include "foundation/tolerances.h"
#include "foundation/vect_math.h"
#include "platform/notifier.h"
#include "platform/string_list.h"
#include "script_operations/script_messages.h"
#include "script_operations/script_rebuild.h"
#include "seams/couture.h"
#include "seams/script_string_sail.h"
#include "surface/contour_zone.h"
#include "surface/sail_context.h"
#include "surface/zone_enums.h"
#include "zones/arbre_zones.h"
#include "zones/info_panneau.h"
#include "zones/plan_de_coupe.h"
#include "zones/script_decoupe.h"

#include <cmath>
#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tv {

namespace {

// Separation modes of a block.
constexpr int32_t kTrialEvolvingWidthMode = 1;
// Here the block fixes how many panels the zone gets, and the target width is derived from the
// width still to be divided.
constexpr int32_t kTrialPanelCountMode = 2;
// The target of the panel-count mode before the last panel is measured: far beyond any zone.
constexpr float kTrialUnmeasuredTarget = 1000.0f;
// The sail's plan of fibres.
constexpr int32_t kFibrePlanKind = 3;
// Fibre paths are prolonged by this at both ends before they are crossed with the outline; their
// two crossings must lie farther apart than kGuideMinLength.
constexpr float kGuideExtension = 0.003f;
constexpr float kGuideMinLength = 0.005f;
// The positions the nearest guides ahead and behind start from.
constexpr float kGuideFarPosition = 1e6f;

// Must follow every change of the zone's seams or panel settings made here, before the next
// measure, so that the measure reflects the seams now in place.
void trial_invalidate(t_arbre_zones& p_zone) {
    p_zone.invaliderZone(t_type_invalidation::INVALIDE_ALL_EXCEPT_CONTOURZONE, nullptr,
                         t_propagation_invalidation::PI_ALL);
}

// A panel index out of range or without a record is skipped silently, so callers may pass
// neighbours of a seam without checking them.
void trial_apply_block_to_panel(t_arbre_zones& p_zone, T_BlocScriptDecoupe& p_bloc, int32_t p_panel,
                                int32_t p_seam) {
    t_listeInfoPanneau& infos = p_zone.Getliste_infosPanneaux();
    if (p_panel >= 0 && p_panel < infos.GetCount() && infos.get_InfoPanneau(p_panel) != nullptr)
        AppliquerBlocScriptSurInfoPanneau(*infos.get_InfoPanneau(p_panel), p_bloc, p_seam, p_zone);
}

// Takes a seam the search put into the zone out again and frees it, on every way out of the scope
// (a failing measure included). The pointer is followed when a straightening replaces the seam.
class TrialSeamInZone {
public:
    TrialSeamInZone(t_arbre_zones& p_zone, t_couture*& p_seam) : f_zone(p_zone), f_seam(p_seam) {}
    ~TrialSeamInZone() {
        if (f_seam != nullptr) {
            f_zone.retirer_couture(f_seam, true);
            f_seam = nullptr;
            trial_invalidate(f_zone);
        }
    }
    TrialSeamInZone(const TrialSeamInZone&) = delete;
    TrialSeamInZone& operator=(const TrialSeamInZone&) = delete;

private:
    t_arbre_zones& f_zone;
    t_couture*& f_seam;
};

// The target rescaled by the panel the trial seam closes: T^2 / m. The trial seam goes into the
// zone with the block's settings (straightened when asked), the panel is measured, and the seam
// is taken out and freed.
float trial_rescaled_target(t_arbre_zones& p_zone, t_reference_decoupe& p_reference,
                            T_BlocScriptDecoupe& p_bloc, std::unique_ptr<t_couture> p_trial, float p_target,
                            const ScriptTrialPassSettings& p_settings, bool& pv_coutureRedresseOk) {
    // Kept before the move below, because the zone owns the seam from then on and this raw pointer
    // is the only handle left here.
    t_couture* seam = p_trial.get();
    AppliquerBlocScriptSurCouture(*seam, p_bloc);
    const int32_t index = p_zone.AjouterCoutureOuLiberer(std::move(p_trial));
    if (index < 0) {
        // The zone refused the trial seam: nothing to measure.
        Log("Cutting script: a trial seam of zone " + p_zone.GetidentificateurZone() +
            " could not be placed; the target width stays " + std::to_string(p_target));
        return p_target;
    }
    // Created only after the refusal test: a refused seam is already freed and must not be taken
    // out of the zone. From here on, each return removes the trial seam.
    const TrialSeamInZone guard(p_zone, seam);
    // Both panels beside the trial seam take the block's settings. For a trial seam at index 0 the
    // first call passes seam -1.
    trial_apply_block_to_panel(p_zone, p_bloc, index, index - 1);
    trial_apply_block_to_panel(p_zone, p_bloc, index + 1, index);
    trial_invalidate(p_zone);
    if (p_settings.straightenTrial && p_bloc.f_OneStraightEdge > 0) {
        // The conversion has to come first, since the straightening needs a t_courbe_spolaire. If
        // the curve is still of another type, the cast gives null, ok stays false and the failure
        // is passed on.
        p_zone.ConvertSeamTypeToSPolaire(seam);
        bool ok = false;
        bool modified = false;
        int32_t turns = 0;
        if (auto* curve = dynamic_cast<t_courbe_spolaire*>(seam->Getcourbe()))
            p_zone.RedresserSPolaire(index, *curve, p_zone.GetSeuilStraightEdge(),
                                     p_bloc.f_OneStraightEdge == 1, *seam, modified, turns, ok);
        if (!ok)
            pv_coutureRedresseOk = false;
        // The straightening changes the seam's shape, so what was invalidated before it has to be
        // invalidated again ahead of the measure.
        trial_invalidate(p_zone);
    }
    // Starting from the target makes a measure that throws harmless: T * T / T gives the target
    // back.
    float measured = p_target;
    try {
        // The index is one less than that of the panel measured in ScriptSeamByTrialPasses: the
        // trial seam has split that last panel, and the part it closes comes before the remainder.
        measured = p_zone.LargeurPanneau(p_zone.NbCoutures() - 1, &p_reference, 0);
    } catch (const std::exception&) {
        ReportScriptZoneMessage(p_zone, p_settings.trialFailure);
    }
    // Written as a negated comparison so that NaN is caught too; the second test catches infinity.
    // Either would spoil the division below.
    if (!(measured > kTrialMinMeasure) || !std::isfinite(measured)) {
        Log("Cutting script: a trial panel of zone " + p_zone.GetidentificateurZone() + " measured " +
            std::to_string(measured) + "; the target width stays " + std::to_string(p_target));
        return p_target;
    }
    // The error is assumed proportional: a target of 0.5 that measures 0.4 becomes 0.25 / 0.4 =
    // 0.625, and one that measures too wide shrinks likewise.
    return p_target * p_target / measured;
}

// Whether p_point lies strictly on one side of the line (p_start, p_dir), and how far.
float parallel_side(t_vect2 p_start, t_vect2 p_dir, t_vect2 p_point) {
    // The value is the distance multiplied by the length of p_dir, so two results can be compared
    // only when they share the same direction.
    return vect2_cross(p_dir, vect2_sub(p_start, p_point));
}

// The fibre guides of the zone: each fibre path of a listed script, projected on the zone's
// plane and prolonged a little, cut to the zone's outline (or from its one crossing to its end
// inside the zone).
void parallel_build_guides(t_arbre_zones& p_zone, const T_BlocScriptDecoupe& p_bloc,
                           t_arbre_zones& p_fibres) {
    auto guides = std::make_unique<t_liste_polygone_2d>();
    t_contour_zone* contour = p_zone.Getcontour_zone();
    // The contour is used without a test because Script_RechercherCoutureParallele has already
    // returned for a zone that has none.
    const t_polygone_2d& outline = contour->Getpolygone_projete();
    const std::vector<t_polygone_3d*>& paths = p_fibres.GetRecurseRealStringSailsPaths();
    const std::vector<t_ScriptStringSail*>& scripts = p_fibres.GetRecurseRealStringSailsRefScript();
    for (size_t i = 0; i < paths.size() && i < scripts.size(); ++i) {
        if (paths[i] == nullptr || scripts[i] == nullptr || paths[i]->GetCount() < 2 ||
            p_bloc.f_listeScriptStringSailsUsed.IndexOf(scripts[i]->GetIdentificateur()) < 0)
            continue;
        t_polygone_2d path;
        for (int32_t k = 0; k < paths[i]->GetCount(); ++k)
            path.Ajouter(contour->Projeter_Point3d_Sur_PlanRef(paths[i]->get_element(k)));
        // The true ends are saved before the path is prolonged; the single-crossing case below
        // tests these, not the extended ones.
        const t_vect2 first = path.premier();
        const t_vect2 last = path.dernier();
        // Without the extension, a path ending just short of the outline would yield no crossing
        // there.
        path.prolongerDe(kGuideExtension, true, true);
        t_liste_indice onOutline;
        t_liste_indice onPath;
        t_liste_vect2 crossings;
        PolylineCrossingsWithPolygon(outline, path, onOutline, onPath, crossings);
        auto guide = std::make_unique<t_polygone_2d>();
        // Only the first two crossings count, so a path that meets the outline four times still
        // gives one straight two-point guide.
        if (crossings.GetCount() >= 2) {
            if (vect2_distance(crossings.get_element(0), crossings.get_element(1)) <= kGuideMinLength)
                continue;
            guide->Ajouter(crossings.get_element(0));
            guide->Ajouter(crossings.get_element(1));
        } else if (crossings.GetCount() == 1) {
            // The guide runs from the crossing to whichever end is inside, so its orientation
            // varies from path to path. ScriptGuidedDirection allows for that.
            guide->Ajouter(crossings.get_element(0));
            if (outline.est_interieur(first))
                guide->Ajouter(first);
            else if (outline.est_interieur(last))
                guide->Ajouter(last);
            else
                continue;
        } else {
            continue;
        }
        guides->Ajouter(std::move(guide));
    }
    // Stored even when empty: a non-null list tells parallel_seam_at that the build is done, and
    // later calls reuse it.
    p_zone.f_listepolyProjetePourRechercheCoutureParallele = std::move(guides);
}

// The line of a parallel seam for the target p_target, and the seam between its crossings with
// the zone's outline; nil on a miss or when the seam would be shorter than the minimum.
std::unique_ptr<t_couture> parallel_seam_at(t_arbre_zones& p_zone, t_reference_decoupe& p_reference,
                                            const t_correction_decoupe& p_correction,
                                            T_BlocScriptDecoupe& p_bloc, int32_t p_count,
                                            const t_polygone_2d& p_rest, float p_target) {
    const t_polygone_2d& chord = p_reference.GetPolygone();
    const t_vect2 first = chord.premier();
    const t_vect2 last = chord.dernier();
    t_vect2 advance = p_reference.GetDirection();
    vect2_normalize(advance);
    t_vect2 dir = vect2_sub(first, last);
    t_vect2 shift = vect2_scale(advance, p_target + p_correction.GetDecallageCorrection());
    t_vect2 start{};
    if (p_bloc.f_listeScriptStringSailsUsed.GetCount() == 0) {
        // The first seam of the block turns by the block's own offset angle, later ones by the
        // angle between successive seams.
        const float angle = p_count > 0 ? p_bloc.f_decallageAngulaireEntreCoutures : p_bloc.f_decallageScript;
        // Offset and line turn together, which keeps the angle between them, and so the spacing,
        // unchanged.
        shift = vect2_rotate(shift, -angle);
        dir = vect2_rotate(dir, -angle);
        start = vect2_add(p_reference.GetPoint(), shift);
        if (p_count == 0) {
            // The offset is laid from the chord's far end when that lies farther from the line.
            const float sideFirst = parallel_side(start, dir, first);
            const float sideLast = parallel_side(start, dir, last);
            // With sides 0.2 and 0.5 the start moves to the last point plus the offset; with 0.2
            // and -0.5 the line passes between the ends and the start stays.
            if (((sideFirst > 0.0f && sideLast > 0.0f) || (sideFirst < 0.0f && sideLast < 0.0f)) &&
                std::fabs(sideLast) > std::fabs(sideFirst))
                start = vect2_add(last, shift);
        }
    } else {
        // With fibre scripts listed, neither block angle applies. Should the sail have no fibre
        // plan, the line simply stays parallel to the chord.
        start = vect2_add(vect2_middle(first, last), shift);
        const ISailContext* sail = p_zone.GetVoile();
        t_plan_de_coupe* fibres = sail != nullptr ? sail->GetPlanOfKind(kFibrePlanKind) : nullptr;
        if (fibres != nullptr && fibres->Getarbre_zones() != nullptr) {
            if (p_zone.f_listepolyProjetePourRechercheCoutureParallele == nullptr)
                parallel_build_guides(p_zone, p_bloc, *fibres->Getarbre_zones());
            dir = ScriptGuidedDirection(*p_zone.f_listepolyProjetePourRechercheCoutureParallele, start, shift,
                                        dir);
        }
    }
    t_res_idpoly crossings;
    // This first search is only a test that the line meets the remaining contour. Its crossings
    // are overwritten by the search on the full outline below, which supplies the seam's ends.
    if (!ScriptLineCrossings(p_rest, start, dir, crossings))
        return nullptr;
    // Orients the line so that the advance lies on its right, whichever way a guide pointed. For
    // dir (0, 1) the right is (1, 0); if the advance is (-1, 0), dir becomes (0, -1).
    const t_vect2 right{dir[1], -dir[0]};
    if (vect2_dot(right, p_reference.GetDirection()) < 0.0f)
        dir = vect2_scale(dir, -1.0f);
    if (!ScriptLineCrossings(p_zone.Getcontour_zone()->Getpolygone_projete(), start, dir, crossings))
        return nullptr;
    if (vect2_distance_sq(crossings.point[0], crossings.point[1]) < kScriptMinSeamLengthSq)
        return nullptr;
    return ScriptBlockSeam(p_zone, p_bloc, crossings, p_bloc.f_OneStraightEdge >= 1, true);
}

} // namespace

// Picks the nearest guide on each side of the start, measured along the offset, and turns from one
// direction to the other in proportion to the start's place between them. Without a usable guide
// p_dir is returned as given. The result is not normalised and may point either way along the
// line.
t_vect2 ScriptGuidedDirection(const t_liste_polygone_2d& p_guides, t_vect2 p_start, t_vect2 p_shift,
                              t_vect2 p_dir) {
    bool ahead = false;
    bool behind = false;
    float aheadPosition = kGuideFarPosition;
    float behindPosition = -kGuideFarPosition;
    t_vect2 aheadDir{};
    t_vect2 behindDir{};
    for (int32_t i = 0; i < p_guides.GetCount(); ++i) {
        const t_polygone_2d* guide = p_guides.get_element(i);
        if (guide == nullptr || guide->GetCount() < 2)
            continue;
        const t_vect2 g0 = guide->premier();
        const t_vect2 along = vect2_sub(g0, guide->get_element(1));
        const float denominator = vect2_cross(p_shift, along);
        // A guide parallel to the offset never meets the line through the start, and dividing by
        // zero would follow.
        if (denominator == 0.0f)
            continue;
        // The crossing of the guide's line with the line through the start along the offset.
        const float t = vect2_cross(vect2_sub(p_start, g0), along) / denominator;
        const t_vect2 crossing = vect2_add_scaled(p_start, p_shift, t);
        // The sign of t puts this point on the mirror side of the start, so the difference is
        // positive for guides ahead. With start (0, 0), offset (1, 0) and a vertical guide at x =
        // 2, t is -2, the point (-2, 0) and the position 2. Positions scale with the offset's
        // length.
        const float position = vect2_dot(p_shift, vect2_sub(p_start, crossing));
        if (position > 0.0f) {
            if (position < aheadPosition) {
                aheadPosition = position;
                aheadDir = along;
                ahead = true;
            }
        } else if (position > behindPosition) {
            // A guide passing exactly through the start has position 0 and lands here; the
            // fraction below is then 0 and its direction is taken unchanged.
            behindPosition = position;
            behindDir = along;
            behind = true;
        }
    }
    if (!ahead && !behind)
        return p_dir;
    const bool oneSided = !ahead || !behind;
    if (!ahead) {
        aheadDir = behindDir;
        aheadPosition = behindPosition;
    } else if (!behind) {
        behindDir = aheadDir;
        behindPosition = aheadPosition;
    }
    // Guides carry no meaningful orientation, so one is flipped when they oppose; otherwise the
    // blend could swing through nearly half a turn.
    if (vect2_dot(aheadDir, behindDir) < 0.0f)
        aheadDir = vect2_scale(aheadDir, -1.0f);
    const float turn = vect2_angle(behindDir, aheadDir);
    // Positions -1 behind and 3 ahead give 1 / 4, a quarter of the turn away from the guide
    // behind. With guides on one side only both positions are equal, and the fixed 0 avoids
    // dividing by zero.
    const float fraction = oneSided ? 0.0f : -behindPosition / (aheadPosition - behindPosition);
    return vect2_rotate(behindDir, turn * fraction);
}

// Calls p_seamAt once, or a second time when panel-count mode has at least two panels left and the
// first call found a seam. Returns nil when no seam is needed or found; a failure to straighten
// the trial seam is reported through pv_coutureRedresseOk.
std::unique_ptr<t_couture>
ScriptSeamByTrialPasses(t_arbre_zones& p_zone, t_reference_decoupe& p_reference,
                        T_BlocScriptDecoupe& p_BlocScript, int32_t p_NbCouturesPoseesDansBloc,
                        const ScriptTrialPassSettings& p_settings, bool& pv_coutureRedresseOk,
                        const std::function<std::unique_ptr<t_couture>(float)>& p_seamAt) {
    const int32_t mode = p_BlocScript.f_typeSeparationZone;
    float target = p_BlocScript.f_largeurPanneau;
    // Stays -1 outside panel-count mode, so the last-panel test below cannot fire there.
    int32_t left = -1;
    int32_t passes = 1;
    if (mode == kTrialEvolvingWidthMode) {
        target = p_BlocScript.GetLargeurEvolutivePanneau(p_NbCouturesPoseesDansBloc);
    } else if (mode == kTrialPanelCountMode) {
        target = kTrialUnmeasuredTarget;
        // Five panels with two seams laid leave three. When fewer than one is left, the huge
        // target stays and a single pass is made with it.
        left = p_BlocScript.f_nombrePanneauDansZone - p_NbCouturesPoseesDansBloc;
        if (left > 1) {
            float grain = p_BlocScript.f_largeurPanneau;
            try {
                // The panel after the last seam is the one still to be divided. If measuring it
                // fails, the failure is reported and the block's panel width is used in its place.
                grain = p_zone.LargeurPanneau(p_zone.NbCoutures(), &p_reference, 0);
            } catch (const std::exception&) {
                ReportScriptZoneMessage(p_zone, p_settings.countFailure);
            }
            // Widths growing by a constant ratio form a geometric series. A grain of 7 with three
            // panels left and ratio 2 gives 7 * (1 - 2) / (1 - 8) = 1, hence panels of 1, 2 and 4.
            // A ratio close to 1 would give 0 / 0, so it divides equally.
            const float ratio = p_BlocScript.f_panelWidthEvolution;
            target = std::fabs(ratio - 1.0f) <= kEqualRatioTolerance
                         ? grain / static_cast<float>(left)
                         : grain * (1.0f - ratio) / (1.0f - std::pow(ratio, static_cast<float>(left)));
            passes = 2;
        }
    }
    // The last panel is closed by the zone itself and needs no seam.
    if (left == 1)
        return nullptr;
    std::unique_ptr<t_couture> seam = p_seamAt(target);
    if (passes == 2 && seam != nullptr) {
        target = trial_rescaled_target(p_zone, p_reference, p_BlocScript, std::move(seam), target, p_settings,
                                       pv_coutureRedresseOk);
        // The trial seam has left the zone by now, so this search sees the same seams as the first
        // one. It can still return nil if the corrected line misses.
        seam = p_seamAt(target);
    }
    return seam;
}

std::unique_ptr<t_couture> Script_RechercherCoutureParallele(
    t_arbre_zones& p_zone, t_reference_decoupe& p_reference, t_correction_decoupe& p_correction,
    T_BlocScriptDecoupe& p_BlocScript, int32_t p_NbCouturesPoseesDansBloc,
    const t_polygone_2d& p_contourInterneRestant, const t_polygone_2d& /*p_coinsInterneRestant*/,
    bool& pv_coutureRedresseOk) {
    // Set before the early return so the caller always gets a defined value; afterwards the trial
    // pass can only lower it to false.
    pv_coutureRedresseOk = true;
    if (p_zone.Getcontour_zone() == nullptr || p_reference.GetPolygone().GetCount() < 1)
        return nullptr;
    const ScriptTrialPassSettings settings{kMsgPanelCalcErrorParallelCount, kMsgPanelCalcErrorParallelTrial,
                                           true};
    // The lambda captures by reference, which holds because ScriptSeamByTrialPasses calls it
    // before returning and does not keep it.
    return ScriptSeamByTrialPasses(p_zone, p_reference, p_BlocScript, p_NbCouturesPoseesDansBloc, settings,
                                   pv_coutureRedresseOk, [&](float p_target) {
                                       return parallel_seam_at(p_zone, p_reference, p_correction,
                                                               p_BlocScript, p_NbCouturesPoseesDansBloc,
                                                               p_contourInterneRestant, p_target);
                                   });
}

} // namespace tv
