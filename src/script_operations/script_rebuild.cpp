/*
 * Lays the seams of a zone again from the blocks of its cutting script. The rebuild removes the
 * present seams, then runs the blocks in order; each block repeats a step that looks up the
 * reference, starts a fresh correction, lays a seam or a pair and asks the stop test whether to go
 * on. A table indexed by kind decides how a step lays its seam, and the searches that find the
 * curves are called through GetScriptSeamSearches. The steps share the zone, the reference and the
 * count of seams laid in the block, so a seam that is taken back must also lower that count. Seam
 * k is treated as lying between panels k and k + 1, which makes panel NbCoutures() the part still
 * to be cut.
 */
#include "script_operations/script_rebuild.h"

#include "curves/courbe_spolaire.h"
#include "curves/polygone_2d.h"
#include "foundation/vect_math.h"
#include "platform/notifier.h"
#include "platform/string_list.h"
#include "script_operations/script_messages.h"
#include "script_operations/script_seam_searches.h"
#include "seams/couture.h"
#include "surface/contour_zone.h"
#include "surface/zone_enums.h"
#include "zones/arbre_zones.h"
#include "zones/info_panneau.h"
#include "zones/script_decoupe.h"

#include <array>
#include <cmath>
#include <exception>
#include <memory>
#include <string>
#include <utility>

namespace tv {

namespace {

using Family = ScriptPlacementFamily;
using Search = ScriptSeamSearch;

// The placement of every kind, in the order of their codes.
constexpr std::array<ScriptKindPlacement, 45> kScriptPlacements = {{
    {Family::IteratedSeam, Search::Radial},
    {Family::IteratedSeam, Search::Radial},
    {Family::IteratedSeam, Search::Radial},
    {Family::IteratedSeam, Search::Radial},
    {Family::IteratedSeam, Search::Parallel},
    {Family::IteratedSeam, Search::Parallel},
    {Family::IteratedSeam, Search::Parallel},
    {Family::IteratedSeam, Search::Parallel},
    {Family::IteratedSeam, Search::Radial},
    {Family::IteratedSeam, Search::Radial},
    {Family::IteratedSeam, Search::Radial},
    {Family::IteratedSeam, Search::Radial},
    {Family::SeamPair, Search::Star},
    {Family::SeamPair, Search::Star},
    {Family::SeamPair, Search::Star},
    {Family::SeamPair, Search::Star},
    {Family::PatchBlock, Search::PatchBlock},
    {Family::PatchBlock, Search::PatchBlock},
    {Family::PatchBlock, Search::PatchBlock},
    {Family::PatchBlock, Search::PatchBlock},
    {Family::IteratedSeam, Search::Distributed},
    {Family::IteratedSeam, Search::Distributed},
    {Family::IteratedSeam, Search::Distributed},
    {Family::IteratedSeam, Search::Distributed},
    {Family::SeamPair, Search::Finger},
    {Family::SeamPair, Search::Finger},
    {Family::SeamPair, Search::Finger},
    {Family::SeamPair, Search::Finger},
    {Family::IteratedSeam, Search::Custom},
    {Family::IteratedSeam, Search::CrossCut},
    {Family::AdvancedCrossCut, Search::CrossCut},
    {Family::IteratedSeam, Search::Parallel},
    {Family::IteratedSeam, Search::Parallel},
    {Family::IteratedSeam, Search::Parallel},
    {Family::IteratedSeam, Search::Parallel},
    {Family::IteratedSeam, Search::Parallel},
    {Family::IteratedSeam, Search::Distributed},
    {Family::IteratedSeam, Search::Distributed},
    {Family::IteratedSeam, Search::Distributed},
    {Family::IteratedSeam, Search::Distributed},
    {Family::IteratedSeam, Search::ShapeCurve},
    {Family::Strap, Search::None},
    {Family::Strap, Search::None},
    {Family::Strap, Search::None},
    {Family::Strap, Search::None},
}};

// The table of placements and the range tests below both work on this number, so reordering the
// enumerators changes which placement a kind gets.
int32_t rebuild_kind_code(T_TypeDecoupe p_kind) {
    return static_cast<int32_t>(p_kind);
}

// Both ends belong to the range, and the test relies on the kinds of a group having codes that
// follow one another.
bool rebuild_kind_between(T_TypeDecoupe p_kind, T_TypeDecoupe p_first, T_TypeDecoupe p_last) {
    return rebuild_kind_code(p_kind) >= rebuild_kind_code(p_first) &&
           rebuild_kind_code(p_kind) <= rebuild_kind_code(p_last);
}

// Parallel and cross-cut seams may be turned against the block's reference.
bool rebuild_kind_turns_seams(T_TypeDecoupe p_kind) {
    return rebuild_kind_between(p_kind, T_TypeDecoupe::TD_VerticalGD, T_TypeDecoupe::TD_HorizontalBH) ||
           p_kind == T_TypeDecoupe::TD_CrossCut ||
           rebuild_kind_between(p_kind, T_TypeDecoupe::TD_PatchVerticalGD,
                                T_TypeDecoupe::TD_PatchHorizontalBH);
}

// Called after each seam is added, removed or reshaped here, before the next width is measured, so
// that no width is read from the panels of an earlier try.
void rebuild_invalidate(t_arbre_zones& p_zone) {
    p_zone.invaliderZone(t_type_invalidation::INVALIDE_ALL_EXCEPT_CONTOURZONE, nullptr,
                         t_propagation_invalidation::PI_ALL);
}

// The panel record p_panel takes the block with the seam index p_seam; no record, nothing.
void rebuild_apply_block_to_panel(t_arbre_zones& p_zone, T_BlocScriptDecoupe& p_bloc, int32_t p_panel,
                                  int32_t p_seam) {
    // The list may be shorter than the panel index or hold a null entry, and both cases are passed
    // over silently. p_seam may be -1, meaning that no seam lies before the panel.
    t_listeInfoPanneau& infos = p_zone.Getliste_infosPanneaux();
    if (p_panel >= 0 && p_panel < infos.GetCount() && infos.get_InfoPanneau(p_panel) != nullptr)
        AppliquerBlocScriptSurInfoPanneau(*infos.get_InfoPanneau(p_panel), p_bloc, p_seam, p_zone);
}

// The grain width of panel p_panel; when it cannot be measured, p_message with the zone's
// identifiers and p_substitute.
float rebuild_panel_width(t_arbre_zones& p_zone, int32_t p_panel, const t_reference_decoupe* p_reference,
                          const char* p_message, float p_substitute) {
    // The caller picks the substitute so that a failed measurement leads to a definite decision.
    // With the target as substitute, a placed seam is accepted as exactly wide enough and an uncut
    // part is taken to need no further seam.
    try {
        return p_zone.LargeurPanneau(p_panel, p_reference, 0);
    } catch (const std::exception&) {
        ReportScriptZoneMessage(p_zone, p_message);
        return p_substitute;
    }
}

// Area of the polygon closed from its last point back to its first.
float rebuild_closed_area(const t_polygone_2d& p_polygon) {
    // Shoelace sum, kept in double so that large coordinates lose less when their products cancel.
    // For (0,0), (2,0), (2,1), (0,1) the terms are 0, 2, 2 and 0, which gives 4 / 2 = 2. A
    // repeated closing point adds a zero term, and an empty polygon gives 0.
    const int32_t n = p_polygon.GetCount();
    double sum = 0.0;
    for (int32_t i = 0; i < n; ++i) {
        const t_vect2 a = p_polygon.get_element(i);
        const t_vect2 b = p_polygon.get_element((i + 1) % n);
        sum += static_cast<double>(a[0]) * b[1] - static_cast<double>(b[0]) * a[1];
    }
    // The sign of the sum depends on the direction of travel, so the absolute value makes the area
    // the same for both.
    return static_cast<float>(std::fabs(sum) / 2.0);
}

// Adds the seam the block laid: its settings, its place in the zone, the records of the panels
// on both sides, the count; the seam stays reachable through the pointer returned. A seam the
// zone refuses is freed and counts as none (nullptr): the records around the place it would have
// taken are the panels of the seams before it.
t_couture* rebuild_add_seam(t_arbre_zones& p_zone, T_BlocScriptDecoupe& p_bloc,
                            std::unique_ptr<t_couture> p_seam, int32_t& pv_count, bool p_bothPanels) {
    // The raw pointer is taken first because p_seam is empty after the move. It may be used only
    // once the zone has accepted the seam.
    t_couture* seam = p_seam.get();
    AppliquerBlocScriptSurCouture(*seam, p_bloc);
    if (p_zone.AjouterCoutureOuLiberer(std::move(p_seam)) < 0)
        return nullptr;
    if (p_bothPanels) {
        // The new seam is now the last one. When the first seam of a zone goes in, panel 0 gets
        // seam index -1 and panel 1 gets seam index 0.
        rebuild_apply_block_to_panel(p_zone, p_bloc, p_zone.NbCoutures() - 1, p_zone.NbCoutures() - 2);
        rebuild_apply_block_to_panel(p_zone, p_bloc, p_zone.NbCoutures(), p_zone.NbCoutures() - 1);
    }
    // This is the count of the block, not of the zone. It rises only after the zone has accepted
    // the seam, so a refused seam leaves it unchanged.
    ++pv_count;
    rebuild_invalidate(p_zone);
    return seam;
}

// Undoes rebuild_add_seam for the seam and the count, but not for the panel records, which the
// next try writes again. The callers do not touch p_seam after this.
void rebuild_remove_seam(t_arbre_zones& p_zone, t_couture* p_seam, int32_t& pv_count) {
    p_zone.retirer_couture(p_seam, true);
    --pv_count;
    rebuild_invalidate(p_zone);
}

// A correction with the width it gave, when it was measured.
struct RebuildBracketPoint {
    // The fields are filled by position in braces, so their order matters. When measured is false
    // the correction found no seam, and width is a leftover that must not enter a calculation.
    bool exists = false;
    float correction = 0.0f;
    float width = 0.0f;
    bool measured = false;
};

// The iterated one-seam placement: tries with a correction that brackets the target width.
class RebuildIteratedPlacement {
public:
    // Keeps references to the caller's objects, so it must not outlive them. One object serves one
    // step, and its bracket starts empty for every seam.
    RebuildIteratedPlacement(t_arbre_zones& p_zone, t_reference_decoupe& p_reference,
                             T_BlocScriptDecoupe& p_bloc, int32_t& pv_count,
                             t_correction_decoupe& p_correction, Search p_search)
        : f_zone(p_zone), f_reference(p_reference), f_bloc(p_bloc), f_count(pv_count),
          f_correction(p_correction), f_search(p_search), f_mode(p_bloc.f_typeSeparationZone) {}

    // The placement status; the tries made and the straightening flag of the last try.
    int32_t Run(int32_t& pv_tries, bool& pv_straightOk);

private:
    // Looks for a seam with the current correction and hands over its ownership; nullptr means
    // that none was found or wanted.
    std::unique_ptr<t_couture> Find();
    // The judgement of a placed seam whose panel came out p_width wide: whether it stays.
    bool Judge(float p_width, float p_target);
    // No seam this try: whether to try again.
    bool AgainWithoutSeam();
    // Needs only the two corrections, so it also works when one end of the bracket has no measured
    // width.
    float Mid() const { return (f_lower.correction + f_upper.correction) / 2.0f; }
    // Linear interpolation between two measured ends whose widths differ; the callers fall back on
    // Mid when the widths are too close to divide by. With correction 0 giving 90, correction 30
    // giving 110 and a target of 100, the result is 0 + 30 * 10 / 20 = 15.
    float Secant(float p_target) const {
        return f_lower.correction + (f_upper.correction - f_lower.correction) * (p_target - f_lower.width) /
                                        (f_upper.width - f_lower.width);
    }
    float Correction() const { return f_correction.GetDecallageCorrection(); }
    void SetCorrection(float p_value) { f_correction.SetDecallageCorrection(p_value); }

    t_arbre_zones& f_zone;
    t_reference_decoupe& f_reference;
    T_BlocScriptDecoupe& f_bloc;
    int32_t& f_count;
    t_correction_decoupe& f_correction;
    const Search f_search;
    // Value 1 is the mode that aims each panel at a target width, and the only one in which a
    // placed seam may be judged and taken back.
    const int32_t f_mode;
    t_polygone_2d f_contourRestant;
    t_polygone_2d f_coinsRestant;
    // Raised at the start of each try, so it reads 1 during the first one.
    int32_t f_tries = 0;
    bool f_straightOk = true;
    // The latest correction whose panel was not too wide, or an unmeasured one below the upper end
    // that found no seam.
    RebuildBracketPoint f_lower;
    // The latest correction whose panel was too wide, or an unmeasured one that found no seam.
    RebuildBracketPoint f_upper;
    // The closest width so far that does not exceed its target. Unlike f_lower it is not replaced
    // by a later but worse try.
    RebuildBracketPoint f_best;
    // The width difference between the two ends, now and one update earlier. When it no longer
    // shrinks, Judge stops the search.
    float f_spread = kScriptInitialSpread;
    float f_previousSpread = kScriptInitialSpread;
    // Set once the tries are used up. The next try then runs with f_best and is kept even if its
    // panel comes out too wide, unless a range test is pending.
    bool f_useBest = false;
    // Answered on the first try and reused by the later tries of the same step.
    bool f_seamNecessary = true;
    bool f_remainingMeasured = false;
    // Reported by Run as kScriptLastSeamPlaced, which ends the block. The custom search can set
    // it, and so can a range test that comes out narrow enough.
    bool f_lastSeam = false;
    // Set by the custom search or after a try of it that found nothing. The next judged seam that
    // does not already stop the search consumes it.
    bool f_rangeTest = false;
};

int32_t RebuildIteratedPlacement::Run(int32_t& pv_tries, bool& pv_straightOk) {
    // The part still to be cut as it stands before the step; a zone without that panel gives
    // empty copies.
    try {
        f_contourRestant.transfererFrom(f_zone.get_contour_interne(f_zone.NbCoutures()));
        f_coinsRestant.transfererFrom(f_zone.get_coins_interne(f_zone.NbCoutures()));
    } catch (const std::exception&) {
        // Both are emptied because the first transfer may have succeeded before the second one
        // failed, and the searches should not get an outline without its corners.
        f_contourRestant.vider();
        f_coinsRestant.vider();
    }
    // The caps allow the last try with the best correction; a range test on that try may ask for
    // one more, which this bound refuses.
    constexpr int32_t kTryBound = kScriptMaxTriesPerSeam + 2;
    bool seamStays = false;
    for (;;) {
        ++f_tries;
        // Reset on each try so that a straightening failure on a seam that was taken back does not
        // count against the seam that stays.
        f_straightOk = true;
        std::unique_ptr<t_couture> found = Find();
        // Compares squared lengths, which spares a root. A seam whose ends nearly coincide is
        // dropped and handled as if none had been found.
        if (found && vect3_distance_sq(found->GetPDebut(), found->GetPFin()) < kScriptMinSeamLengthSq)
            found.reset();
        // The uncut part takes the block's settings even when no seam was found, because
        // AgainWithoutSeam measures its width and the grain settings have to be in place by then.
        rebuild_apply_block_to_panel(f_zone, f_bloc, f_zone.NbCoutures(), f_zone.NbCoutures() - 1);
        if (!found) {
            // AgainWithoutSeam runs first because it also prepares the next correction; the try
            // bound then ends the loop whatever it answers.
            if (!AgainWithoutSeam() || f_tries >= kTryBound)
                break;
            continue;
        }
        t_couture* seam = rebuild_add_seam(f_zone, f_bloc, std::move(found), f_count, true);
        if (seam == nullptr) {
            if (!AgainWithoutSeam() || f_tries >= kTryBound)
                break;
            continue;
        }
        const int32_t index = f_zone.NbCoutures() - 1;
        if (f_bloc.f_AjustementAngleCouture && rebuild_kind_turns_seams(f_bloc.f_typeDecoupe)) {
            int32_t turns = 0;
            f_zone.AjusterAngleCouture(index, *seam, turns, f_count, &f_reference, f_bloc);
            rebuild_invalidate(f_zone);
        }
        if (f_bloc.f_OneStraightEdge > 0) {
            f_zone.ConvertSeamTypeToSPolaire(seam);
            // Stays false when the seam's curve is not a t_courbe_spolaire, so a seam that could
            // not be converted counts as not straightened.
            bool ok = false;
            bool modified = false;
            int32_t turns = 0;
            if (auto* curve = dynamic_cast<t_courbe_spolaire*>(seam->Getcourbe()))
                f_zone.RedresserSPolaire(index, *curve, f_zone.GetSeuilStraightEdge(),
                                         f_bloc.f_OneStraightEdge == 1, *seam, modified, turns, ok);
            if (!ok)
                f_straightOk = false;
            rebuild_invalidate(f_zone);
        }
        // Outside mode 1, and for shape curves, there is no width to aim at, so the first seam
        // accepted by the zone is final.
        if (f_mode != 1 || f_search == Search::ShapeCurve) {
            seamStays = true;
            break;
        }
        // The seam is already counted, so the panel it closes has index f_count - 1 within the
        // block. It is also the last but one panel of the zone, just before the uncut part.
        const float target = f_bloc.GetLargeurEvolutivePanneau(f_count - 1);
        const float width = rebuild_panel_width(f_zone, f_zone.NbCoutures() - 1, &f_reference,
                                                kMsgPanelCalcErrorClosed, target);
        if (Judge(width, target)) {
            seamStays = true;
            break;
        }
        // The rejected seam has to go before the next search, which expects the zone as it was
        // before this step. Judge has already stored the correction for the next try.
        rebuild_remove_seam(f_zone, seam, f_count);
        // Replaces the correction proposed by Judge with the best one seen and allows a final try.
        // If no try ever came out narrow enough there is nothing to fall back on, and the step
        // ends without a seam.
        if (f_tries > kScriptMaxTriesPerSeam) {
            if (!f_best.exists)
                break;
            SetCorrection(f_best.correction);
            f_useBest = true;
        }
        if (f_tries >= kTryBound)
            break;
    }
    // Written on every way out of the loop, so the caller also gets the tries and the flag when no
    // seam stays.
    pv_tries = f_tries;
    pv_straightOk = f_straightOk;
    if (!seamStays)
        return kScriptNoSeam;
    return f_lastSeam ? kScriptLastSeamPlaced : kScriptSeamPlaced;
}

std::unique_ptr<t_couture> RebuildIteratedPlacement::Find() {
    const ScriptSeamSearches& searches = GetScriptSeamSearches();
    // Shared call for the searches with the same parameters. A search that is not set counts as
    // one that found nothing.
    const auto one = [&](const ScriptSeamSearches::OneSeamSearch& p_search) -> std::unique_ptr<t_couture> {
        if (!p_search)
            return nullptr;
        return p_search(f_zone, f_reference, f_correction, f_bloc, f_count, f_contourRestant, f_coinsRestant);
    };
    switch (f_search) {
    case Search::Radial:
    case Search::Parallel:
    case Search::Distributed:
    case Search::CrossCut:
        // The answer does not depend on the correction, so asking once per step is enough. In mode
        // 1 the call also measures the uncut part and raises f_remainingMeasured, which
        // AgainWithoutSeam reads.
        if (f_tries == 1)
            f_seamNecessary =
                Script_RechercheCoutureNecessaire(f_zone, f_reference, f_bloc, f_count, f_remainingMeasured);
        // Returning nothing on the first try makes AgainWithoutSeam answer no, so a part that
        // already fits ends the step.
        if (!f_seamNecessary)
            return nullptr;
        if (f_search == Search::Radial)
            return one(searches.Script_RechercherCoutureRadiale);
        if (f_search == Search::Distributed)
            return one(searches.Script_RechercherCoutureRepartie);
        if (f_search == Search::CrossCut)
            return one(searches.Script_RechercherCoutureCrossCut);
        // Called outside the shared helper because this search also reports straightening through
        // f_straightOk.
        if (!searches.Script_RechercherCoutureParallele)
            return nullptr;
        return searches.Script_RechercherCoutureParallele(f_zone, f_reference, f_correction, f_bloc, f_count,
                                                          f_contourRestant, f_coinsRestant, f_straightOk);
    case Search::Custom: {
        // This search writes f_lastSeam and f_rangeTest as well as returning a seam; Judge and
        // AgainWithoutSeam act on both afterwards.
        if (!searches.Script_RechercherCoutureCustom)
            return nullptr;
        bool outOfRange = false;
        return searches.Script_RechercherCoutureCustom(f_zone, f_reference, f_correction, f_bloc, f_count,
                                                       f_contourRestant, f_coinsRestant, f_lastSeam,
                                                       f_rangeTest, outOfRange);
    }
    case Search::ShapeCurve:
        return one(searches.Script_RechercherCoutureShapeCurve);
    default:
        // Strap kinds come here because they have no search of their own; they give a message and
        // no seam, while other kinds without a search give none silently.
        if (ScriptPlacementOfKind(f_bloc.f_typeDecoupe).family == Family::Strap)
            ReportScriptMessage(kMsgStrapKindNotHandled);
        return nullptr;
    }
}

// Narrows the bracket around the target and stores the correction for the next try. It is stored
// even when the seam stays, so afterwards the correction object may hold a value other than the
// one that laid the seam.
bool RebuildIteratedPlacement::Judge(float p_width, float p_target) {
    float correction = Correction();
    // The target is approached from below only: a panel within the tolerance but slightly too wide
    // is not accepted by this test.
    bool stop = std::fabs(p_width - p_target) < kScriptWidthTolerance && p_width <= p_target;
    if (f_lastSeam)
        stop = true;
    // A range test asks one question and leaves the bracket alone. A panel that fits becomes the
    // last one of the block; otherwise the correction drops by a tenth of the target, for example
    // from 0 to -10 with a target of 100.
    if (f_rangeTest && !stop) {
        f_rangeTest = false;
        if (p_width <= p_target) {
            f_lastSeam = true;
            stop = true;
        } else {
            correction -= p_target / 10.0f;
        }
    } else if (p_width <= p_target) {
        // Only a strictly closer width replaces the best one, so of two equally good tries the
        // earlier is kept.
        if (!f_best.exists || std::fabs(p_target - p_width) < std::fabs(p_target - f_best.width))
            f_best = {true, correction, p_width, true};
        f_lower = {true, correction, p_width, true};
        // Nothing too wide is known yet, so the correction grows by a third of the target to find
        // an upper end: from 0 to 30 with a target of 90.
        if (!f_upper.exists) {
            correction += p_target / 3.0f;
        } else if (f_upper.measured) {
            f_previousSpread = f_spread;
            f_spread = std::fabs(f_upper.width - f_lower.width);
            correction = f_spread < kScriptFlatSpread ? Mid() : Secant(p_target);
        } else {
            // The upper end found no seam and has no width, so interpolation is impossible and the
            // middle is taken.
            correction = Mid();
        }
        // The bracket no longer shrinks, so further tries would gain nothing and this seam, which
        // is not too wide, stays. Written as a negation, the test also stops on a spread that is
        // not a number.
        if (f_upper.exists && f_upper.measured && !(f_spread < f_previousSpread))
            stop = true;
        if (f_tries > kScriptMaxTriesPerSeam || f_useBest)
            stop = true;
    } else {
        f_upper = {true, correction, p_width, true};
        if (f_lower.exists && f_lower.measured) {
            f_previousSpread = f_spread;
            f_spread = std::fabs(p_width - f_lower.width);
            // Interpolation can creep along one side of the bracket, so from
            // kScriptSecantTriesLimit tries on the bracket is halved instead.
            correction =
                f_spread < kScriptFlatSpread || f_tries >= kScriptSecantTriesLimit ? Mid() : Secant(p_target);
        } else if (f_lower.exists) {
            correction = Mid();
        } else {
            // Nothing narrow enough is known yet, so the correction falls by a third of the target
            // to find a lower end.
            const float narrower = correction - p_target / 3.0f;
            // A first cross-cut seam may ask for a width of nothing or less; other kinds halve it.
            const bool firstCrossCut = (f_bloc.f_typeDecoupe == T_TypeDecoupe::TD_CrossCut ||
                                        f_bloc.f_typeDecoupe == T_TypeDecoupe::TD_AdvancedCrossCut) &&
                                       f_zone.NbCoutures() == 1;
            // The width asked for is target plus correction. With target 90 and correction -70
            // that is 20, and a third less would ask for -10; halving gives (90 - 70) / 2 - 90 =
            // -80, which asks for 10.
            correction = p_target + narrower < kScriptFlatSpread && !firstCrossCut
                             ? (p_target + correction) / 2.0f - p_target
                             : narrower;
        }
        // On the last regular try the next one goes back to the lower end of the bracket instead
        // of probing between the ends again.
        if (f_tries == kScriptMaxTriesPerSeam && f_lower.exists)
            correction = f_lower.correction;
        if (f_useBest)
            stop = true;
    }
    SetCorrection(correction);
    return stop;
}

// Decides from the earlier tries whether another correction is worth a try, and stores it. The
// meaning of the failure depends on what the bracket holds, so the order of the cases below
// matters.
bool RebuildIteratedPlacement::AgainWithoutSeam() {
    float correction = Correction();
    // Shape curves are not iterated on a correction, so a search without result is final.
    if (f_search == Search::ShapeCurve)
        return false;
    if (f_search == Search::Custom) {
        // No seam was added by this try, so f_count is itself the index of the panel to come, and
        // the panel measured is the uncut part.
        const float target = f_bloc.GetLargeurEvolutivePanneau(f_count);
        const float rest = rebuild_panel_width(f_zone, f_zone.NbCoutures(), &f_reference,
                                               kMsgPanelCalcErrorCustomRest, target);
        f_remainingMeasured = true;
        // The rest already fits into one panel, so no seam is needed. A failed measurement returns
        // the target and ends up here too.
        if (rest <= target)
            return false;
        f_upper.exists = true;
        f_upper.correction = correction;
        f_upper.measured = false;
        // The first miss raises the range test and keeps the correction for another try; a miss
        // with the test already raised lowers it by a tenth of the target. With target 100 the
        // corrections may run 0, 0, -10.
        if (!f_rangeTest)
            f_rangeTest = true;
        else
            SetCorrection(correction - target / 10.0f);
        return f_tries <= kScriptMaxTriesPerSeam;
    }
    if (f_tries == 1 || !f_remainingMeasured) {
        // Another try makes sense only in mode 1 and only if a seam was wanted; in the other modes
        // a first try without a seam ends the step.
        if (f_mode == 1 && (!f_remainingMeasured || f_seamNecessary)) {
            const float target = f_bloc.GetLargeurEvolutivePanneau(f_count);
            const float rest = rebuild_panel_width(f_zone, f_zone.NbCoutures(), &f_reference,
                                                   kMsgPanelCalcErrorRest, target);
            f_remainingMeasured = true;
            if (rest > target) {
                f_upper.exists = true;
                f_upper.correction = correction;
                f_upper.measured = false;
                // Halves the width asked for: with target 100 and correction 0 the next correction
                // is -50, so the request goes from 100 to 50.
                SetCorrection(correction - (target + correction) / 2.0f);
                return true;
            }
        }
        return false;
    }
    if (f_tries > kScriptMaxTriesPerSeam)
        return false;
    const float target = f_bloc.GetLargeurEvolutivePanneau(f_count - 1);
    if (f_mode == 2 || f_mode == 3)
        return false;
    if (f_mode != 1)
        return true;
    // Mend the bracket: the correction of this try found no seam, so it becomes the unmeasured
    // end on its side.
    if (f_lower.exists && f_upper.exists) {
        // With both ends measured, or neither, nothing tells which side the failed correction
        // belongs to, so the step gives up.
        if (f_lower.measured == f_upper.measured)
            return false;
        if (f_lower.measured)
            f_upper = {true, correction, f_upper.width, false};
        else
            f_lower = {true, correction, f_lower.width, false};
        // With a measured lower end at 0 and an unmeasured upper end at 30, a miss at 15 moves the
        // upper end to 15 and the next try uses 7.5.
        SetCorrection(Mid());
        return true;
    }
    if (f_upper.exists) {
        if (f_upper.measured) {
            // The known end was too wide and a smaller correction found nothing, so a usable one
            // is sought between them. With the upper end at 0 and a miss at -30 the next try is
            // -15.
            f_lower = {true, correction, f_lower.width, false};
            SetCorrection(Mid());
            return true;
        }
        // No try has laid a seam yet, so the correction keeps falling by a sixth of the target
        // until its size exceeds the target. With target 120 a miss at -60 leads to -80, -100,
        // -120 and -140, and a miss at -140 ends the step if the try cap has not done so before.
        f_upper = {true, correction, f_upper.width, false};
        if (!(std::fabs(correction) <= target))
            return false;
        SetCorrection(correction - target / 6.0f);
        return true;
    }
    if (f_lower.exists && f_lower.measured) {
        // The mirrored case: a panel that fits is known and the larger correction found nothing,
        // so the next try lies halfway between.
        f_upper = {true, correction, f_upper.width, false};
        SetCorrection(Mid());
        return true;
    }
    return false;
}

// Star and finger pairs: the pair is laid again with a grown correction until a finger comes
// out at its width.
int32_t rebuild_place_pair(t_arbre_zones& p_zone, t_reference_decoupe& p_reference,
                           T_BlocScriptDecoupe& p_bloc, int32_t& pv_count, int32_t& pv_tries,
                           t_correction_decoupe& p_correction) {
    const ScriptSeamSearches& searches = GetScriptSeamSearches();
    const bool finger = IsFingerKind(p_bloc.f_typeDecoupe);
    bool secondPlaced = false;
    pv_tries = 0;
    for (;;) {
        ++pv_tries;
        std::unique_ptr<t_couture> first;
        std::unique_ptr<t_couture> second;
        // Filled in by the finger search only; star pairs are not judged by width and leave it at
        // 0.
        float target = 0.0f;
        if (finger && searches.Script_RechercherCouturesDoigts)
            searches.Script_RechercherCouturesDoigts(p_zone, p_reference, p_correction, p_bloc, pv_count,
                                                     first, second, target);
        else if (!finger && searches.Script_RechercherCouturesEtoiles_old)
            searches.Script_RechercherCouturesEtoiles_old(p_zone, p_reference, p_correction, p_bloc, pv_count,
                                                          first, second);
        // The panel records are not written per seam here; only the last panel gets the block's
        // settings, once both seams have had their turn.
        t_couture* seam1 =
            first ? rebuild_add_seam(p_zone, p_bloc, std::move(first), pv_count, false) : nullptr;
        t_couture* seam2 =
            second ? rebuild_add_seam(p_zone, p_bloc, std::move(second), pv_count, false) : nullptr;
        if ((seam1 != nullptr || seam2 != nullptr) && p_zone.GetNbPanneaux() > 0)
            rebuild_apply_block_to_panel(p_zone, p_bloc, p_zone.GetNbPanneaux() - 1, p_zone.NbCoutures() - 1);
        // Only the second seam decides the result. If the first one alone was laid it stays in the
        // zone, but the step reports kScriptNoSeam and the block stops.
        secondPlaced = seam2 != nullptr;
        if (finger && p_bloc.f_typeSeparationZone == 1) {
            // The panel in the middle of the zone is measured: panel 1 with 2 seams, panel 2 with
            // 4.
            const float width = rebuild_panel_width(p_zone, p_zone.NbCoutures() / 2, &p_reference,
                                                    kMsgPanelCalcErrorClosed, target);
            // A pair is laid again only while its width is off and tries remain. A first seam
            // without a second is kept when its panel is too narrow, and retried only when it is
            // too wide.
            if (std::fabs(width - target) > kScriptWidthTolerance && pv_tries < kScriptMaxTriesPerPair &&
                (seam1 == nullptr || seam2 != nullptr || width > target)) {
                // The whole error goes into the correction: with target 50 and width 47 it grows
                // by 3.
                p_correction.SetDecallageCorrection(p_correction.GetDecallageCorrection() + target - width);
                // Both seams are taken out, the later one first, so that the next try starts from
                // the same zone and the same count.
                if (seam2 != nullptr)
                    rebuild_remove_seam(p_zone, seam2, pv_count);
                if (seam1 != nullptr)
                    rebuild_remove_seam(p_zone, seam1, pv_count);
                continue;
            }
        }
        break;
    }
    return secondPlaced ? kScriptSeamPlaced : kScriptNoSeam;
}

// Block patches: one try.
int32_t rebuild_place_patch_block(t_arbre_zones& p_zone, t_reference_decoupe& p_reference,
                                  T_BlocScriptDecoupe& p_bloc, int32_t& pv_count,
                                  t_correction_decoupe& p_correction) {
    const ScriptSeamSearches& searches = GetScriptSeamSearches();
    std::unique_ptr<t_couture> found;
    if (searches.Script_RechercherCouturePatchBloc)
        found =
            searches.Script_RechercherCouturePatchBloc(p_zone, p_reference, p_correction, p_bloc, pv_count);
    if (!found) {
        // Even without a seam the uncut part takes the block's settings. In a zone without seams
        // the index passed is -1, which selects the secondary fabric group if the block has one.
        rebuild_apply_block_to_panel(p_zone, p_bloc, p_zone.NbCoutures(), p_zone.NbCoutures() - 1);
        rebuild_invalidate(p_zone);
        return kScriptNoSeam;
    }
    t_couture* seam = found.get();
    AppliquerBlocScriptSurCouture(*seam, p_bloc);
    if (p_zone.AjouterCoutureOuLiberer(std::move(found)) < 0) {
        rebuild_apply_block_to_panel(p_zone, p_bloc, p_zone.NbCoutures(), p_zone.NbCoutures() - 1);
        rebuild_invalidate(p_zone);
        return kScriptNoSeam;
    }
    // The panel just closed gets this block's settings only for the first block or an empty
    // script. A later block leaves that record as it is and writes only the part still to be cut.
    const T_ScriptDecoupe& script = p_zone.GetscriptDecoupe();
    if (script.GetCount() == 0 || script.get_element(0) == &p_bloc)
        rebuild_apply_block_to_panel(p_zone, p_bloc, p_zone.NbCoutures() - 1, p_zone.NbCoutures() - 2);
    rebuild_apply_block_to_panel(p_zone, p_bloc, p_zone.NbCoutures(), p_zone.NbCoutures() - 1);
    ++pv_count;
    rebuild_invalidate(p_zone);
    return kScriptSeamPlaced;
}

// The first two seams of an advanced cross-cut, and the record of the part still to be cut
// given the block's settings directly (its grain kept as the block sets it).
int32_t rebuild_place_advanced_cross_cut_start(t_arbre_zones& p_zone, t_reference_decoupe& p_reference,
                                               T_BlocScriptDecoupe& p_bloc, int32_t& pv_count,
                                               bool& pv_straightOk, t_correction_decoupe& p_correction) {
    const ScriptSeamSearches& searches = GetScriptSeamSearches();
    std::unique_ptr<t_couture> diagonal;
    std::unique_ptr<t_couture> far;
    if (searches.Script_RechercherPremieresCouturesAdvancedCrossCut)
        searches.Script_RechercherPremieresCouturesAdvancedCrossCut(p_zone, p_reference, p_correction, p_bloc,
                                                                    pv_count, diagonal, far, pv_straightOk);
    // The result of this seam is not looked at; the step succeeds or fails on the far seam alone.
    if (diagonal)
        rebuild_add_seam(p_zone, p_bloc, std::move(diagonal), pv_count, true);
    // The pointer is tested before it is moved, so a search that found no far seam adds nothing.
    const bool farPlaced = far && rebuild_add_seam(p_zone, p_bloc, std::move(far), pv_count, true) != nullptr;
    t_listeInfoPanneau& infos = p_zone.Getliste_infosPanneaux();
    const int32_t rest = p_zone.NbCoutures();
    if (rest < infos.GetCount() && infos.get_InfoPanneau(rest) != nullptr) {
        t_infoPanneau& info = *infos.get_InfoPanneau(rest);
        // Written field by field instead of through AppliquerBlocScriptSurInfoPanneau, which would
        // turn a start-then-end grain into one of the two.
        info.f_positionDroitFil = p_bloc.f_positionDroitFil;
        info.f_directionDroitFil = p_bloc.f_directionDroitFil;
        info.f_offsetAngleDroitFil = p_bloc.f_offsetAngleDroitFil;
        info.f_GroupeTissu = p_bloc.f_groupeTissuScript;
        info.f_GroupeTissuFromScript = true;
        info.Set_NotInQuarnellScript();
        info.f_scriptSource = &p_bloc;
        info.f_QtyPanel = p_bloc.f_QtyDecoupe;
        info.f_ThreadPatch = p_bloc.f_ThreadPatches;
        info.f_FlipPanel = p_bloc.f_flipPanels;
        info.f_RotatePanel = p_bloc.f_RotatePanels;
    }
    return farPlaced ? kScriptSeamPlaced : kScriptNoSeam;
}

// The outline points from p_from to p_to walked forwards (or backwards), then the seam's
// points from its end back to its start, closed, points nearer than the merge distance merged.
t_polygone_2d rebuild_outline_piece(const t_polygone_2d& p_outline, int32_t p_from, int32_t p_to,
                                    bool p_forwards, const t_polygone_2d& p_seam) {
    int32_t n = p_outline.GetCount();
    // A closing repetition of the first point is not a vertex of its own.
    if (n > 1 &&
        vect2_distance(p_outline.get_element(0), p_outline.get_element(n - 1)) < kScriptPieceMergeDistance)
        --n;
    t_polygone_2d raw;
    if (n > 0) {
        // Brings any index into 0 to n - 1, negative ones too: with n = 5, -1 becomes 4 and 5
        // becomes 0.
        int32_t k = ((p_from % n) + n) % n;
        const int32_t end = ((p_to % n) + n) % n;
        raw.Ajouter(p_outline.get_element(k));
        // With n = 5, going from 1 to 3 gives 1, 2, 3 forwards and 1, 0, 4, 3 backwards. The step
        // bound keeps the walk to one round, and equal ends give a single point.
        for (int32_t step = 0; step < n && k != end; ++step) {
            k = p_forwards ? (k + 1) % n : (k + n - 1) % n;
            raw.Ajouter(p_outline.get_element(k));
        }
    }
    // The outline walk ends at the seam's exit, so the seam has to be followed from its end to its
    // start for the piece to form one ring.
    for (int32_t i = p_seam.GetCount() - 1; i >= 0; --i)
        raw.Ajouter(p_seam.get_element(i));
    t_polygone_2d piece;
    // Each point is compared with the last one kept, not with its raw neighbour, so a run of tiny
    // steps is thinned instead of vanishing altogether.
    for (int32_t i = 0; i < raw.GetCount(); ++i)
        if (piece.GetCount() == 0 || vect2_distance(piece.get_element(piece.GetCount() - 1),
                                                    raw.get_element(i)) >= kScriptPieceMergeDistance)
            piece.Ajouter(raw.get_element(i));
    // The first point is repeated only if the ring is still open. With fewer than three points
    // there is no area to enclose and nothing is added.
    if (piece.GetCount() > 2 &&
        vect2_distance(piece.get_element(0), piece.get_element(piece.GetCount() - 1)) >=
            kScriptPieceMergeDistance)
        piece.Ajouter(piece.get_element(0));
    return piece;
}

// The grain of a start-then-end block: at the end once the zone's part on panel 0's side of
// seam p_indiceCouture reaches the block's switch fraction of the zone.
t_positionDroitFil rebuild_switched_grain(t_arbre_zones& p_zone, const T_BlocScriptDecoupe& p_bloc,
                                          int32_t p_indiceCouture) {
    t_contour_zone* contour = p_zone.Getcontour();
    if (contour == nullptr)
        return t_positionDroitFil::PDF_DEBUT;
    const t_polygone_2d& outline = contour->Getpolygone_projete();
    // A polygon of its own, because LimiterAuContour changes it and supplies the entry and exit
    // indices used to walk the outline.
    t_polygone_2d seam(p_zone.get_couture(p_indiceCouture)->Getpolygone2d_projection());
    int32_t entry = 0;
    int32_t exit = 0;
    seam.LimiterAuContour(outline, entry, exit, false, false, false, true);
    const t_vect2 panel0 = p_zone.get_contour_interne(0).GetCentreInterieur();
    const bool panel0Side = seam.est_a_droite(panel0);
    const t_polygone_2d forwards = rebuild_outline_piece(outline, entry, exit, true, seam);
    // The seam splits the outline into two pieces and the walking direction does not tell which
    // one holds panel 0. The forward piece is tried first, and the other one is used when its
    // centre lies on the opposite side of the seam from panel 0.
    float pieceArea = rebuild_closed_area(forwards);
    if (seam.est_a_droite(forwards.GetCentreInterieur()) != panel0Side)
        pieceArea = rebuild_closed_area(rebuild_outline_piece(outline, entry, exit, false, seam));
    const float outlineArea = rebuild_closed_area(outline);
    // A nearly empty outline counts as a ratio of 0, which avoids dividing by almost nothing.
    const float ratio = outlineArea > kScriptMinOutlineArea ? pieceArea / outlineArea : 0.0f;
    // Reaching the fraction exactly is enough: a piece of 30 in an outline of 60 with a switch
    // fraction of 0.5 gives the end.
    return ratio >= p_bloc.f_switchDroitFil ? t_positionDroitFil::PDF_FIN : t_positionDroitFil::PDF_DEBUT;
}

// Runs p_action; what it raises is reported with the zone's identifiers and changes nothing more.
template <typename Action> void rebuild_guarded(t_arbre_zones& p_zone, Action&& p_action) {
    // What p_action had done before the exception is not undone. Only exceptions derived from
    // std::exception are caught; others pass through.
    try {
        p_action();
    } catch (const std::exception& e) {
        ReportScriptZoneMessage(p_zone, std::string(e.what()) + " - ");
    }
}

} // namespace

ScriptKindPlacement ScriptPlacementOfKind(T_TypeDecoupe p_kind) {
    // A negative code becomes a very large unsigned number, so the single comparison below catches
    // codes on both sides of the table.
    const auto code = static_cast<size_t>(rebuild_kind_code(p_kind));
    if (code < kScriptPlacements.size())
        return kScriptPlacements[code];
    // Search::None makes the iterated placement find no seam, so an unknown kind lays nothing.
    return {Family::IteratedSeam, Search::None};
}

// A step of these kinds lays two seams, which is why the stop test halves their seam count.
bool IsFingerKind(T_TypeDecoupe p_kind) {
    return rebuild_kind_between(p_kind, T_TypeDecoupe::TD_PatchDoigtsBG, T_TypeDecoupe::TD_PatchDoigtsHD);
}

bool IsPatchBlockKind(T_TypeDecoupe p_kind) {
    return rebuild_kind_between(p_kind, T_TypeDecoupe::TD_PatchBlocBG, T_TypeDecoupe::TD_PatchBlocHD);
}

// Copies values only and keeps no link to the block, unlike the panel record, which stores a
// pointer to it.
void AppliquerBlocScriptSurCouture(t_couture& p_couture, const T_BlocScriptDecoupe& p_BlocScript) {
    p_couture.SetcouleurMaillage(p_BlocScript.f_CouleurMaillageCouture);
    p_couture.SetrecouADroite(p_BlocScript.f_recouADroite);
    p_couture.Setrecou2Cotes(p_BlocScript.f_recou2Cotes);
    p_couture.SettraceRecous(p_BlocScript.f_traceRecous);
    p_couture.SetLinearMass(p_BlocScript.f_SeamsLinearMassKGpM);
}

void AppliquerBlocScriptSurInfoPanneau(t_infoPanneau& p_info, T_BlocScriptDecoupe& p_BlocScript,
                                       int32_t p_indiceCouture, t_arbre_zones& p_zone) {
    // Copied as the block has it first; a start-then-end grain is replaced at the end of the
    // function by the position that holds for this panel.
    p_info.f_positionDroitFil = p_BlocScript.f_positionDroitFil;
    p_info.f_directionDroitFil = p_BlocScript.f_directionDroitFil;
    p_info.f_offsetAngleDroitFil = p_BlocScript.f_offsetAngleDroitFil;
    // A negative seam index means that no seam lies before the panel. For patch blocks such a
    // panel takes the secondary fabric group, provided one is named.
    const bool secondary = IsPatchBlockKind(p_BlocScript.f_typeDecoupe) && p_indiceCouture < 0 &&
                           !p_BlocScript.f_groupeTissuScriptSecondaire.empty();
    p_info.f_GroupeTissu =
        secondary ? p_BlocScript.f_groupeTissuScriptSecondaire : p_BlocScript.f_groupeTissuScript;
    p_info.f_GroupeTissuFromScript = true;
    if (p_BlocScript.f_typeDecoupe == T_TypeDecoupe::TD_QuarnellDkCrossCut) {
        p_info.f_InQuarnellXCutScript = true;
        p_info.f_FilmWidth = p_BlocScript.f_FilmWidth;
        p_info.f_FilmOverlapWidth = p_BlocScript.f_FilmOverlapWidth;
        p_info.f_NumberOfFilmPanelsPerSection = p_BlocScript.f_NumberOfFilmPanelsPerSection;
        p_info.f_SectionOutlineMargin = p_BlocScript.f_SectionOutlineMargin;
    } else {
        p_info.Set_NotInQuarnellScript();
    }
    // A plain pointer to the block, so the record can be used for its source only as long as the
    // script keeps that block.
    p_info.f_scriptSource = &p_BlocScript;
    p_info.f_QtyPanel = p_BlocScript.f_QtyDecoupe;
    p_info.f_ThreadPatch = p_BlocScript.f_ThreadPatches;
    p_info.f_FlipPanel = p_BlocScript.f_flipPanels;
    p_info.f_RotatePanel = p_BlocScript.f_RotatePanels;
    if (p_BlocScript.f_positionDroitFil != t_positionDroitFil::PDF_DEBUT_PUIS_FIN)
        return;
    // Start is the answer for a panel without a valid seam before it. The index check also
    // protects rebuild_switched_grain, which fetches the seam without testing it.
    p_info.f_positionDroitFil = t_positionDroitFil::PDF_DEBUT;
    if (p_indiceCouture >= 0 && p_indiceCouture < p_zone.NbCoutures())
        p_info.f_positionDroitFil = rebuild_switched_grain(p_zone, p_BlocScript, p_indiceCouture);
}

bool Script_RechercheCoutureNecessaire(t_arbre_zones& p_zone, t_reference_decoupe& p_reference,
                                       T_BlocScriptDecoupe& p_BlocScript, int32_t p_NbCouturesPoseesDansBloc,
                                       bool& pv_tailleDernierPanneau_calculee) {
    // Only mode 1 can find a seam superfluous. The other modes leave
    // pv_tailleDernierPanneau_calculee as the caller set it.
    if (p_BlocScript.f_typeSeparationZone != 1)
        return true;
    // Has to come before the measurement, so that the width is taken with this block's grain
    // settings and not those of an earlier block.
    rebuild_apply_block_to_panel(p_zone, p_BlocScript, p_zone.NbCoutures(), p_zone.NbCoutures() - 1);
    const float target = p_BlocScript.GetLargeurEvolutivePanneau(p_NbCouturesPoseesDansBloc);
    const float rest =
        rebuild_panel_width(p_zone, p_zone.NbCoutures(), &p_reference, kMsgPanelCalcErrorRest, target);
    pv_tailleDernierPanneau_calculee = true;
    // A rest exactly as wide as the target needs no seam. A failed measurement yields the target,
    // so it answers no as well.
    return target < rest;
}

bool Script_ConditionArretBlocScriptRemplie(t_arbre_zones& p_zone, T_BlocScriptDecoupe& p_BlocScript,
                                            int32_t p_NbCouturesPoseesDansBloc, int32_t p_outputPoseCouture,
                                            int32_t /*p_NbIterationsPoseCouture*/) {
    const T_BlocScriptDecoupe& b = p_BlocScript;
    const int32_t n = p_NbCouturesPoseesDansBloc;
    // Tested before the outcome of the step, so a shape-curve block goes on even after a step
    // without a seam; the step limit in Script_PoserBlocScript bounds it.
    if (b.f_typeDecoupe == T_TypeDecoupe::TD_ShapeCurveScript)
        return b.f_idLastShapeCurve < 0;
    const bool finger = IsFingerKind(b.f_typeDecoupe);
    const int32_t mode = b.f_typeSeparationZone;
    if (b.f_criterePanelsNumberRatioUtilise && mode != 3) {
        // Adds up the finished panels and leaves out the last one, which is still to be cut. With
        // a ratio of 0.75 and a zone of 40, panels of 10 and 20 reach 30 and stop the block.
        // Without an outline the zone counts as 0 and the test holds at once.
        float cut = 0.0f;
        for (int32_t k = 0; k < p_zone.GetNbPanneaux() - 1; ++k)
            cut += rebuild_closed_area(p_zone.get_contour_interneSansRecou(k));
        t_contour_zone* contour = p_zone.Getcontour();
        const float zone = contour != nullptr ? rebuild_closed_area(contour->Getpolygone_projete()) : 0.0f;
        if (cut >= b.f_criterePanelsNumberRatio * zone)
            return true;
    }
    if (p_outputPoseCouture == kScriptLastSeamPlaced || p_outputPoseCouture == kScriptNoSeam)
        return true;
    // n seams make n + 1 panels, so a maximum of 5 panels is reached at 4 seams, or at 8 for
    // fingers, which lay two at a time.
    if (b.f_critereMaxNombrePanneauDansBlocUtilise && mode != 3 &&
        (finger ? n / 2 : n) >= b.f_critereMaxNombrePanneauDansBloc - 1)
        return true;
    // Looks ahead at the part still to be cut. If it cannot be measured the width becomes a
    // multiple of the criterion, so with a positive criterion a factor of 1 or more keeps the
    // block going.
    if (b.f_critereArretLargeurPanneauSuivantUtilise && mode != 3 && !finger) {
        const float criterion = b.f_critereArretLargeurPanneauSuivant;
        const float next =
            rebuild_panel_width(p_zone, p_zone.NbCoutures(), nullptr, kMsgPanelCalcErrorStopBloc,
                                kScriptStopWidthFailureFactor * criterion);
        if (next < criterion)
            return true;
    }
    // Mode 2 asks for a number of panels, and the number of seams is one less.
    const int32_t wanted = b.f_nombrePanneauDansZone - 1;
    if (!finger) {
        if (mode == 2 && p_outputPoseCouture == kScriptSeamPlaced && n >= wanted)
            return true;
        // In mode 3 the two division lists set the pace: the block goes on while either still has
        // an entry.
        if (mode == 3 && b.f_liste_Ext_Cout_radiales_div_edge1.GetCount() == 0 &&
            b.f_liste_Ext_Cout_radiales_div_edge2.GetCount() == 0)
            return true;
    } else if (mode == 2 && p_outputPoseCouture == kScriptSeamPlaced && n / 2 >= wanted) {
        return true;
    }
    if (n >= kScriptMaxSeamsPerBlock)
        return true;
    // For patch blocks the panel maximum also counts in mode 3, which the general test above
    // leaves out.
    if (IsPatchBlockKind(b.f_typeDecoupe) &&
        ((mode == 2 && n >= wanted) ||
         (b.f_critereMaxNombrePanneauDansBlocUtilise && n >= b.f_critereMaxNombrePanneauDansBloc - 1)))
        return true;
    return false;
}

void Script_InitialiserCorrection(t_arbre_zones& /*p_zone*/, const T_BlocScriptDecoupe& /*p_BlocScript*/,
                                  t_correction_decoupe& /*p_correction*/,
                                  const t_correction_decoupe* /*p_correctionFirstPanel*/,
                                  const t_correction_decoupe& /*p_correctionPrevPanel*/,
                                  int32_t /*p_nbCouturesPoseesDansBloc*/) {
    // Every placement step starts from a correction of 0: nothing is carried from the panels
    // before.
}

// Chooses the way to lay the next seam from the kind's family. The return value is true on every
// path; the outcome is in pv_out and the number of seams laid shows in
// pv_NbCouturesPoseesDansBloc.
bool Script_PoserCoutureSuivantReferenceEtScript(t_arbre_zones& p_zone, t_reference_decoupe& p_reference,
                                                 T_BlocScriptDecoupe& p_BlocScript,
                                                 int32_t& pv_NbCouturesPoseesDansBloc, int32_t& pv_out,
                                                 int32_t& pv_NbIterations, bool& pv_coutureRedresseOk,
                                                 t_correction_decoupe& p_correction) {
    const ScriptKindPlacement placement = ScriptPlacementOfKind(p_BlocScript.f_typeDecoupe);
    pv_coutureRedresseOk = true;
    switch (placement.family) {
    case Family::SeamPair:
        // In mode 2 the fingers are shared out by a search of their own, without the correction
        // and width loop of rebuild_place_pair.
        if (placement.search == Search::Finger && p_BlocScript.f_typeSeparationZone == 2) {
            const ScriptSeamSearches& searches = GetScriptSeamSearches();
            pv_NbIterations = 1;
            pv_out = searches.Script_PoserCouturesDoigtsReparties
                         ? searches.Script_PoserCouturesDoigtsReparties(p_zone, p_reference, p_BlocScript,
                                                                        pv_NbCouturesPoseesDansBloc)
                         : kScriptNoSeam;
            return true;
        }
        pv_out = rebuild_place_pair(p_zone, p_reference, p_BlocScript, pv_NbCouturesPoseesDansBloc,
                                    pv_NbIterations, p_correction);
        return true;
    case Family::PatchBlock:
        pv_NbIterations = 1;
        pv_out = rebuild_place_patch_block(p_zone, p_reference, p_BlocScript, pv_NbCouturesPoseesDansBloc,
                                           p_correction);
        return true;
    case Family::AdvancedCrossCut:
        // Only the opening seams need the special search. Once two are counted, the kind goes on
        // with the iterated cross-cut search below.
        if (pv_NbCouturesPoseesDansBloc < 2) {
            pv_NbIterations = 1;
            pv_out = rebuild_place_advanced_cross_cut_start(p_zone, p_reference, p_BlocScript,
                                                            pv_NbCouturesPoseesDansBloc, pv_coutureRedresseOk,
                                                            p_correction);
            return true;
        }
        break;
    case Family::IteratedSeam:
    case Family::Strap:
        break;
    }
    RebuildIteratedPlacement iterated(p_zone, p_reference, p_BlocScript, pv_NbCouturesPoseesDansBloc,
                                      p_correction, placement.search);
    pv_out = iterated.Run(pv_NbIterations, pv_coutureRedresseOk);
    return true;
}

ScriptBlockRun Script_PoserBlocScript(t_arbre_zones& p_zone, t_reference_decoupe& p_reference,
                                      T_BlocScriptDecoupe& p_BlocScript,
                                      std::unique_ptr<t_correction_decoupe>& pv_correctionFirstPanel,
                                      t_correction_decoupe& pv_correctionPrevPanel,
                                      std::unique_ptr<t_reference_decoupe>* pv_referenceDebutBloc,
                                      std::unique_ptr<t_reference_decoupe>* pv_lastReferenceUsed) {
    ScriptBlockRun run;
    p_zone.Script_PreparerPoseCoutureScript();
    // Set before the copies are made, so both snapshots carry the new-block flag.
    p_reference.SetNouveauBloc(true);
    if (pv_referenceDebutBloc != nullptr)
        *pv_referenceDebutBloc = std::make_unique<t_reference_decoupe>(p_reference);
    if (pv_lastReferenceUsed != nullptr)
        *pv_lastReferenceUsed = std::make_unique<t_reference_decoupe>(p_reference);
    // Every step that goes on lays a seam, and a block stops at its seam cap: one step more than
    // the cap ends a block whose steps lay nothing yet report a seam.
    for (int32_t step = 0; step <= kScriptMaxSeamsPerBlock; ++step) {
        // Stays true if anything below throws, so the block ends instead of repeating a failing
        // step.
        bool complete = true;
        try {
            p_zone.Script_RechercherReference(p_reference, p_BlocScript);
            t_correction_decoupe correction;
            Script_InitialiserCorrection(p_zone, p_BlocScript, correction, pv_correctionFirstPanel.get(),
                                         pv_correctionPrevPanel, run.nbCouturesPoseesDansBloc);
            Script_PoserCoutureSuivantReferenceEtScript(p_zone, p_reference, p_BlocScript,
                                                        run.nbCouturesPoseesDansBloc, run.output,
                                                        run.nbIterations, run.coutureRedresseOk, correction);
            // Filled once and then left alone. The rebuild passes the same pointer to every block,
            // so it keeps the correction of the first step of the whole script.
            if (!pv_correctionFirstPanel)
                pv_correctionFirstPanel = std::make_unique<t_correction_decoupe>(correction);
            pv_correctionPrevPanel.TransfererFrom(correction);
            // The flag of the run reflects the last step only; this one remembers a failure in any
            // step of the block.
            if (!run.coutureRedresseOk)
                run.toutesCouturesRedresseesOk = false;
            complete = Script_ConditionArretBlocScriptRemplie(
                p_zone, p_BlocScript, run.nbCouturesPoseesDansBloc, run.output, run.nbIterations);
        } catch (const std::exception& e) {
            // The seams placed so far stay; the block ends here.
            ReportScriptZoneMessage(p_zone, std::string(e.what()) + " - ");
            run.output = kScriptNoSeam;
        }
        // Done after a failed step too, so the caller gets the reference in the state in which
        // that step left it.
        if (pv_lastReferenceUsed != nullptr)
            *pv_lastReferenceUsed = std::make_unique<t_reference_decoupe>(p_reference);
        if (complete)
            break;
    }
    return run;
}

void Script_reconstruire_selon_script(t_arbre_zones& p_zone, bool p_recupManual_GroupTissu,
                                      const TStringList* p_stringListCurveIdsBackup) {
    // Both objects live until the function returns and so span the whole rebuild.
    const ScopedBusy busy;
    const ScopedScriptMessages messages;
    // The kept records are read for their groups only: their script sources may be gone.
    const t_listeInfoPanneau kept(p_zone.Getliste_infosPanneaux());
    // The ids are gathered before the seams are removed. A backup from the caller takes precedence
    // over the ids of the present seams.
    TStringList curveIds;
    if (p_stringListCurveIdsBackup != nullptr) {
        for (int i = 0; i < p_stringListCurveIdsBackup->GetCount(); ++i)
            curveIds.Add((*p_stringListCurveIdsBackup)[i]);
    } else {
        for (int32_t i = 0; i < p_zone.NbCoutures(); ++i)
            curveIds.Add(p_zone.get_couture(i)->GetCurveID());
    }
    // Goes from the last seam to the first, because removing one shifts those behind it: with 3
    // seams the order 2, 1, 0 keeps each index valid.
    for (int32_t i = p_zone.NbCoutures() - 1; i >= 0; --i)
        p_zone.retirer_couture(i, true);
    rebuild_invalidate(p_zone);

    // The reference and the corrections are declared outside the loop, so each block continues
    // from the state in which the previous one left them.
    t_reference_decoupe reference;
    t_correction_decoupe correctionPrevPanel;
    std::unique_ptr<t_correction_decoupe> correctionFirstPanel;
    // Created up front because both references are dereferenced later, the last one even when the
    // script holds no block at all.
    std::unique_ptr<t_reference_decoupe> referenceDebutBloc =
        std::make_unique<t_reference_decoupe>(reference);
    std::unique_ptr<t_reference_decoupe> lastReferenceUsed = std::make_unique<t_reference_decoupe>(reference);
    T_ScriptDecoupe& script = p_zone.GetscriptDecoupe();
    for (int32_t b = 0; b < script.GetCount(); ++b) {
        T_BlocScriptDecoupe* bloc = script.get_element(b);
        if (bloc == nullptr)
            continue;
        ScriptBlockRun run =
            Script_PoserBlocScript(p_zone, reference, *bloc, correctionFirstPanel, correctionPrevPanel,
                                   &referenceDebutBloc, &lastReferenceUsed);
        // Guarded for each block, so a failure while refining one is reported and the following
        // blocks are still laid.
        rebuild_guarded(p_zone, [&] {
            Script_ReaffinerLargeurDernierBloc(p_zone, run.nbCouturesPoseesDansBloc, *referenceDebutBloc,
                                               *lastReferenceUsed, *bloc, true, run.coutureRedresseOk);
        });
    }
    // The two adjustments share one guard: if the seams cannot be adjusted, the panel rotations
    // are skipped.
    rebuild_guarded(p_zone, [&] {
        Script_ReAjusterCouturesApresPoseScripts(p_zone, *lastReferenceUsed);
        Script_ReAjusterRotationPanneauxApresPoseScripts(p_zone);
    });

    if (p_recupManual_GroupTissu && kept.GetCount() > 0) {
        const t_listeInfoPanneau& infos = p_zone.Getliste_infosPanneaux();
        const t_infoPanneau& keptLast = *kept.get_InfoPanneau(kept.GetCount() - 1);
        for (int32_t k = 0; k < infos.GetCount(); ++k) {
            t_infoPanneau& info = *infos.get_InfoPanneau(k);
            // The script may now give more panels than before. With 3 kept records and 5 panels,
            // panels 3 and 4 look at record 2.
            const bool within = k < kept.GetCount();
            const t_infoPanneau& former = within ? *kept.get_InfoPanneau(k) : keptLast;
            // A group that came from the script is not restored, so the new script's choice
            // stands. An empty group set by hand returns to its own panel but is not spread to
            // additional ones.
            if (former.f_GroupeTissuFromScript || (!within && former.f_GroupeTissu.empty()))
                continue;
            info.f_GroupeTissu = former.f_GroupeTissu;
            // Marks the group as set by hand, so that the next rebuild restores it again.
            info.f_GroupeTissuFromScript = false;
        }
    }
    // Ids go back by position. Surplus ids are dropped, and seams beyond the list keep the id they
    // were given when laid.
    for (int32_t i = 0; i < curveIds.GetCount() && i < p_zone.NbCoutures(); ++i)
        p_zone.get_couture(i)->SetCurveID(curveIds[i]);
}

} // namespace tv
