// The per-kind seam searches of the cutting-script rebuild. The rebuild asks them for the next
// seam (or pair of seams) of a block and does the rest itself: it adds the seams to the zone,
// gives them the block's settings and judges the panel they close. Each search has an entry of
// its own; the start-up installs the searches that exist, tests install their own through the
// scoped guard. An empty entry finds no seam (a nil seam, or both seams nil; the finger count
// placement lays none and answers 1).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

namespace tv {

class t_arbre_zones;
class t_couture;
class t_correction_decoupe;
class t_polygone_2d;
class t_reference_decoupe;
class T_BlocScriptDecoupe;

struct ScriptSeamSearches {
    // The arguments of a one-seam search: the reference and correction of the placement step,
    // the block, the seams it laid so far, and copies of the internal contour and corners of the
    // part still to be cut, taken when the step began. A new seam not in the zone, or nil.
    using OneSeamSearch = std::function<std::unique_ptr<t_couture>(
        t_arbre_zones& p_zone, t_reference_decoupe& p_reference, t_correction_decoupe& p_correction,
        T_BlocScriptDecoupe& p_BlocScript, int32_t p_NbCouturesPoseesDansBloc,
        const t_polygone_2d& p_contourInterneRestant, const t_polygone_2d& p_coinsInterneRestant)>;

    // Radial kinds and radial patches.
    OneSeamSearch Script_RechercherCoutureRadiale;
    // Parallel kinds, parallel patches and the film cross-cut; pv_coutureRedresseOk false when
    // the straightening of its trial seam failed.
    std::function<std::unique_ptr<t_couture>(
        t_arbre_zones& p_zone, t_reference_decoupe& p_reference, t_correction_decoupe& p_correction,
        T_BlocScriptDecoupe& p_BlocScript, int32_t p_NbCouturesPoseesDansBloc,
        const t_polygone_2d& p_contourInterneRestant, const t_polygone_2d& p_coinsInterneRestant,
        bool& pv_coutureRedresseOk)>
        Script_RechercherCoutureParallele;
    // Distributed kinds and distributed patches.
    OneSeamSearch Script_RechercherCoutureRepartie;
    // Cross-cuts, and advanced cross-cuts once their first two seams are laid.
    OneSeamSearch Script_RechercherCoutureCrossCut;
    // Custom blocks: the rebuild's last-seam and range-test flags; p_outOfParamsRange tells that
    // the tracks gave no valid ends (the rebuild does not read it).
    std::function<std::unique_ptr<t_couture>(
        t_arbre_zones& p_zone, t_reference_decoupe& p_reference, t_correction_decoupe& p_correction,
        T_BlocScriptDecoupe& p_BlocScript, int32_t p_NbCouturesPoseesDansBloc,
        const t_polygone_2d& p_contourInterneRestant, const t_polygone_2d& p_coinsInterneRestant,
        bool p_poseDerniereCouture, bool p_testLimiteRangeParams, bool& p_outOfParamsRange)>
        Script_RechercherCoutureCustom;
    // Shape-curve blocks: one seam per selected fibre path.
    OneSeamSearch Script_RechercherCoutureShapeCurve;
    // Star patches: the two seams of the next ray (either may be nil).
    std::function<void(t_arbre_zones& p_zone, t_reference_decoupe& p_reference,
                       t_correction_decoupe& p_correction, T_BlocScriptDecoupe& p_BlocScript,
                       int32_t p_NbCouturesPoseesDansBloc, std::unique_ptr<t_couture>& pv_cout1,
                       std::unique_ptr<t_couture>& pv_cout2)>
        Script_RechercherCouturesEtoiles_old;
    // Finger patches: the two seams of the next finger (either may be nil) and the finger width
    // it aimed at.
    std::function<void(t_arbre_zones& p_zone, t_reference_decoupe& p_reference,
                       t_correction_decoupe& p_correction, T_BlocScriptDecoupe& p_BlocScript,
                       int32_t p_NbCouturesPoseesDansBloc, std::unique_ptr<t_couture>& pv_cout1,
                       std::unique_ptr<t_couture>& pv_cout2, float& pv_largeurPanneauCible)>
        Script_RechercherCouturesDoigts;
    // Finger patches by count: lays the whole block into the zone itself, counting its seams in
    // p_NbCouturesPoseesDansBloc; 0 when the last pair had a second seam, else 1.
    std::function<int32_t(t_arbre_zones& p_zone, t_reference_decoupe& p_reference,
                          T_BlocScriptDecoupe& p_BlocScript, int32_t& p_NbCouturesPoseesDansBloc)>
        Script_PoserCouturesDoigtsReparties;
    // Block patches: the next patch's seam, or nil.
    std::function<std::unique_ptr<t_couture>(
        t_arbre_zones& p_zone, t_reference_decoupe& p_reference, t_correction_decoupe& p_correction,
        T_BlocScriptDecoupe& p_BlocScript, int32_t p_NbCouturesPoseesDansBloc)>
        Script_RechercherCouturePatchBloc;
    // Advanced cross-cuts: the diagonal seam (pv_cout1) and the far seam (pv_cout2) that start
    // the block, either may be nil; pv_coutureRedresseOk false when a straightening failed.
    std::function<void(t_arbre_zones& p_zone, t_reference_decoupe& p_reference,
                       t_correction_decoupe& p_correction, T_BlocScriptDecoupe& p_BlocScript,
                       int32_t p_NbCouturesPoseesDansBloc, std::unique_ptr<t_couture>& pv_cout1,
                       std::unique_ptr<t_couture>& pv_cout2, bool& pv_coutureRedresseOk)>
        Script_RechercherPremieresCouturesAdvancedCrossCut;
};

// Installs the table (an empty entry removes that search) and reads the installed one. Called at
// start-up before any thread runs, and by tests.
void SetScriptSeamSearches(ScriptSeamSearches p_searches);
const ScriptSeamSearches& GetScriptSeamSearches();

// Installs a table for the lifetime of the scope and puts the one before back afterwards.
class ScopedScriptSeamSearches {
public:
    explicit ScopedScriptSeamSearches(ScriptSeamSearches p_searches) : f_previous(GetScriptSeamSearches()) {
        SetScriptSeamSearches(std::move(p_searches));
    }
    ~ScopedScriptSeamSearches() { SetScriptSeamSearches(std::move(f_previous)); }
    ScopedScriptSeamSearches(const ScopedScriptSeamSearches&) = delete;
    ScopedScriptSeamSearches& operator=(const ScopedScriptSeamSearches&) = delete;

private:
    ScriptSeamSearches f_previous;
};

} // namespace tv
