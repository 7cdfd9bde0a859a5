// The rebuild of a zone's seams from its cutting script: the blocks run in order, each laying its
// seams one after another from its reference, every panel sized to the block's target width by a
// correction iterated from try to try, until the block's stop condition holds. The seams
// themselves come from the per-kind searches (script_seam_searches.h); the messages go through
// the rebuild's reporter (script_messages.h).
#pragma once

#include <cstdint>
#include <memory>

namespace tv {

class TStringList;
class t_arbre_zones;
class t_correction_decoupe;
class t_couture;
class t_infoPanneau;
class t_reference_decoupe;
class T_BlocScriptDecoupe;
enum class T_TypeDecoupe : uint8_t;

// The caps that bound a rebuild whatever the block values: tries per seam (and one more with
// the best correction from below), tries per finger or star pair, seams per block.
inline constexpr int32_t kScriptMaxTriesPerSeam = 30;
inline constexpr int32_t kScriptMaxTriesPerPair = 50;
inline constexpr int32_t kScriptMaxSeamsPerBlock = 100;
// From this try on, a bracket of two measured points is halved instead of cut by the secant.
inline constexpr int32_t kScriptSecantTriesLimit = 15;
// A panel within this of its target width is done; seam ends closer than this make no seam.
inline constexpr float kScriptWidthTolerance = 0.001f;
inline constexpr float kScriptMinSeamLengthSq = 1e-6f;
// Width spreads below this are flat: the bracket is halved. Spreads start at kScriptInitialSpread.
inline constexpr float kScriptFlatSpread = 1e-8f;
inline constexpr float kScriptInitialSpread = 1e8f;
// Outline pieces of the grain switch: points merged closer than this, outline areas not above
// this give a ratio of 0.
inline constexpr float kScriptPieceMergeDistance = 0.00001f;
inline constexpr float kScriptMinOutlineArea = 0.00001f;
// A next-panel width that cannot be measured counts as this many times the stop criterion.
inline constexpr float kScriptStopWidthFailureFactor = 10.0f;

// Placement status of a step: the seam (or the pair's second seam) stays, no seam stays, a custom
// block's last seam stays.
inline constexpr int32_t kScriptSeamPlaced = 0;
inline constexpr int32_t kScriptNoSeam = 1;
inline constexpr int32_t kScriptLastSeamPlaced = 3;

// How the placement step lays a kind's seams.
enum class ScriptPlacementFamily : uint8_t {
    // One seam per step, its panel sized by the width iteration.
    IteratedSeam,
    // Star and finger patches: a pair of seams per step (finger blocks by count: the whole block).
    SeamPair,
    // Block patches: one seam in one try.
    PatchBlock,
    // Advanced cross-cuts: the first two seams together, then as cross-cuts.
    AdvancedCrossCut,
    // Straps: no placement rule, no seam.
    Strap,
};

// The search a kind asks for its seams.
enum class ScriptSeamSearch : uint8_t {
    None,
    Radial,
    Parallel,
    Distributed,
    Star,
    PatchBlock,
    Finger,
    Custom,
    CrossCut,
    ShapeCurve,
};

struct ScriptKindPlacement {
    ScriptPlacementFamily family;
    ScriptSeamSearch search;
};

// The family and search of a kind; a kind outside the 45 known ones is placed one seam at a time
// and finds none.
ScriptKindPlacement ScriptPlacementOfKind(T_TypeDecoupe p_kind);
bool IsFingerKind(T_TypeDecoupe p_kind);
bool IsPatchBlockKind(T_TypeDecoupe p_kind);

// Lays the zone's seams again from its cutting script. The seams go first (their curve
// identifiers kept, or p_stringListCurveIdsBackup taken instead when given), then every block is
// run and refined, then the seams and panel rotations are readjusted. Seam i gets identifier i of
// the list, while the list lasts. With p_recupManual_GroupTissu the material groups set by hand
// on the former panels go back on the panels at the same places (beyond the former count, the
// former last panel's). Never aborts: a step that fails ends its block, the seams placed so far
// stay. One busy mark and one message reporter for the whole rebuild.
void Script_reconstruire_selon_script(t_arbre_zones& p_zone, bool p_recupManual_GroupTissu,
                                      const TStringList* p_stringListCurveIdsBackup);

// What the run of one block leaves: its seam count, the last step's status, tries and
// straightening flag, and whether every step straightened its seams.
struct ScriptBlockRun {
    int32_t nbCouturesPoseesDansBloc = 0;
    int32_t output = kScriptNoSeam;
    int32_t nbIterations = 0;
    bool coutureRedresseOk = true;
    bool toutesCouturesRedresseesOk = true;
};

// Runs one block from the start: prepares the zone, marks the reference as a new block (then
// pv_referenceDebutBloc, when given, receives a copy of it), and repeats the reference search, a
// correction at 0, the placement step and the stop condition until the block is complete or has
// made kScriptMaxSeamsPerBlock + 1 steps. The first correction of all goes into
// pv_correctionFirstPanel when it is empty, the last into pv_correctionPrevPanel;
// pv_lastReferenceUsed (may be nil) receives a copy of the reference after every step. A step
// that raises ends the block (its message reported with the zone's identifiers). No refinement.
ScriptBlockRun Script_PoserBlocScript(t_arbre_zones& p_zone, t_reference_decoupe& p_reference,
                                      T_BlocScriptDecoupe& p_BlocScript,
                                      std::unique_ptr<t_correction_decoupe>& pv_correctionFirstPanel,
                                      t_correction_decoupe& pv_correctionPrevPanel,
                                      std::unique_ptr<t_reference_decoupe>* pv_referenceDebutBloc,
                                      std::unique_ptr<t_reference_decoupe>* pv_lastReferenceUsed);

// The placement step: lays the block's next seam (or pair) from the reference with the
// correction, which it changes from try to try, adds it to the zone and counts it in
// pv_NbCouturesPoseesDansBloc. pv_out: kScriptSeamPlaced, kScriptNoSeam or
// kScriptLastSeamPlaced (finger blocks by count: their own result); pv_NbIterations the tries
// made; pv_coutureRedresseOk false when a straightening failed. Always true.
bool Script_PoserCoutureSuivantReferenceEtScript(t_arbre_zones& p_zone, t_reference_decoupe& p_reference,
                                                 T_BlocScriptDecoupe& p_BlocScript,
                                                 int32_t& pv_NbCouturesPoseesDansBloc, int32_t& pv_out,
                                                 int32_t& pv_NbIterations, bool& pv_coutureRedresseOk,
                                                 t_correction_decoupe& p_correction);

// Whether the block needs a further seam: always outside the evolving-width mode; in it, when the
// part still to be cut is wider than the target width (its panel record takes the block first).
// pv_tailleDernierPanneau_calculee tells that the part was measured.
bool Script_RechercheCoutureNecessaire(t_arbre_zones& p_zone, t_reference_decoupe& p_reference,
                                       T_BlocScriptDecoupe& p_BlocScript, int32_t p_NbCouturesPoseesDansBloc,
                                       bool& pv_tailleDernierPanneau_calculee);

// The block's stop condition after a placement step with the status p_outputPoseCouture.
bool Script_ConditionArretBlocScriptRemplie(t_arbre_zones& p_zone, T_BlocScriptDecoupe& p_BlocScript,
                                            int32_t p_NbCouturesPoseesDansBloc, int32_t p_outputPoseCouture,
                                            int32_t p_NbIterationsPoseCouture);

// Called before every placement step; the correction stays at 0.
void Script_InitialiserCorrection(t_arbre_zones& p_zone, const T_BlocScriptDecoupe& p_BlocScript,
                                  t_correction_decoupe& p_correction,
                                  const t_correction_decoupe* p_correctionFirstPanel,
                                  const t_correction_decoupe& p_correctionPrevPanel,
                                  int32_t p_nbCouturesPoseesDansBloc);

// The block's seam settings on a seam: mesh colour, overlap side, both sides, overlap traces,
// linear mass.
void AppliquerBlocScriptSurCouture(t_couture& p_couture, const T_BlocScriptDecoupe& p_BlocScript);

// The block's panel settings in a panel record: grain, material group (the secondary one for
// block patches before any seam), film settings, source, quantity, thread, flip and rotation. A
// grain at the start then the end is at the start until the part of the zone's outline on panel
// 0's side of seam p_indiceCouture reaches the block's switch fraction of its area, then at the
// end.
void AppliquerBlocScriptSurInfoPanneau(t_infoPanneau& p_info, T_BlocScriptDecoupe& p_BlocScript,
                                       int32_t p_indiceCouture, t_arbre_zones& p_zone);

// Removes the last p_NbCouturesPoseesDansDernierBloc seams of the zone (those of the block just
// laid), the last first, freeing each and invalidating the zone after each.
void RetirerCouturesDernierBloc(t_arbre_zones& p_zone, int32_t p_NbCouturesPoseesDansDernierBloc);
// Lays the block once more from p_reference with the rebuild's per-block loop (fresh corrections,
// no refinement).
ScriptBlockRun RePoserDernierBloc(t_arbre_zones& p_zone, t_reference_decoupe& p_reference,
                                  T_BlocScriptDecoupe& p_DernierBloc);

// Spreads a block's narrow last panel over its panels: when the block asks for it (evolving width,
// no stop criterion, plain or pair-delimited panels) and its last panel, measured with
// p_LastReferenceUsed, is narrower than the block's threshold fraction of the width, the block is
// laid again from p_ReferenceDebutBloc: pair-delimited panels with the width narrowed step by step
// (a tenth of the width over the panel count, at most 200 passes) until a panel more comes out,
// then with the last width that did not add one; plain panels once, with the width averaged with
// the last panel's and no more seams than before. p_NbCouturesPoseesDansDernierBloc receives the
// seams of the last run. Symmetrical finger blocks then have their seams mirrored. The block's
// stored settings are always restored; pv_coutureRedresseOk false when a re-run failed to
// straighten a seam. True when the block was laid again.
bool Script_ReaffinerLargeurDernierBloc(t_arbre_zones& p_zone, int32_t& p_NbCouturesPoseesDansDernierBloc,
                                        t_reference_decoupe& p_ReferenceDebutBloc,
                                        t_reference_decoupe& p_LastReferenceUsed,
                                        T_BlocScriptDecoupe& p_DernierBloc, bool p_EnCours,
                                        bool& pv_coutureRedresseOk);

// Makes a finger patch symmetrical about the sail's axis (the perpendicular to the foot through
// the foot's middle, or the head's when the zone lies nearer it): with an even panel count the
// middle seam ends on the axis, half the block's overlap off it; with an even seam count the
// second half of the seams become the mirror images of the first half. Nothing on a sail whose
// axis leans from the foot's perpendicular by a degree or more, nor on a zone not centred on the
// axis.
void Script_MoveSeamsToGetSymmetricalPatchDoigts(t_arbre_zones& p_zone, T_BlocScriptDecoupe& p_Bloc);

// After the last block, when it is a finger block with a thickness offset: the reference edge is
// the last panel's contour from its corner nearest the last reference point towards the side
// nearer the x axis, up to the next corner; every second seam from the last is laid along that
// edge moved into the zone by the block's thickness once per finger (up to the block's thickness
// count) where it crosses it once, its ends carried on to the outline along their tangents, as a
// Bezier polyline that replaces it.
void Script_ReAjusterCouturesApresPoseScripts(t_arbre_zones& p_zone,
                                              t_reference_decoupe& p_LastReferenceUsed);
// Turns the panels whose block allows a rotation adjustment: the panel developed flat, turned and
// flipped as its record says, has its corner-to-corner edge nearest the horizontal found; when
// that edge lies within the adjustment of the horizontal the panel's rotation grows by its angle
// (less it when the panel is flipped). A panel that does not develop keeps its rotation.
void Script_ReAjusterRotationPanneauxApresPoseScripts(t_arbre_zones& p_zone);

} // namespace tv
