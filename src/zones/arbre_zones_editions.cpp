// Edits of every seam of a zone at once, optionally over its whole subtree: script layouts made
// hand-made, seam overlaps set to nothing, panel materials flagged as the script's.
#include "zones/arbre_zones.h"

#include "seams/couture.h"
#include "seams/script_string_sail.h"
#include "zones/info_panneau.h"
#include "zones/plan_de_coupe.h"
#include "zones/script_decoupe.h"

#include <functional>

namespace tv {

namespace {

// The four corner block kinds, which ScriptsManuelsApplicables leaves alone unless asked
// otherwise.
bool est_bloc_patch(T_TypeDecoupe p_type) {
    using enum T_TypeDecoupe;
    return p_type == TD_PatchBlocBG || p_type == TD_PatchBlocBD || p_type == TD_PatchBlocHG ||
           p_type == TD_PatchBlocHD;
}

// p_edit on branch A and branch B when the zone is cut, then on each layer.
void sur_sous_zones(t_arbre_zones& p_zone, const std::function<void(t_arbre_zones&)>& p_edit) {
    // A zone with a cutting seam must have both branches, since they are dereferenced without a
    // test.
    if (p_zone.Getcouture_fille() != nullptr) {
        p_edit(*p_zone.Getbranche_a());
        p_edit(*p_zone.Getbranche_b());
    }
    for (int32_t i = 0; i < p_zone.GetLayers().GetCount(); ++i)
        p_edit(*p_zone.GetLayers().get_element(i));
}

} // namespace

// Tells whether this zone's own scripts may be made manual. The two flags matter only for a zone
// whose parent holds a patches plan and which has at least one script block; in all other cases
// the answer is true.
bool t_arbre_zones::ScriptsManuelsApplicables(bool p_AlsoForBlocPatches,
                                              bool p_alsoForOtherPatchesWithNoSeams) const {
    if (f_parent == nullptr || f_parent->GetType_Plan() != kPlanKindPatches ||
        f_scriptDecoupe->GetCount() == 0)
        return true;
    // The first block alone decides the kind. It exists, because an empty script has already
    // returned above.
    const bool blocPatch = est_bloc_patch(f_scriptDecoupe->get_element(0)->f_typeDecoupe);
    // Each exclusion needs its own flag: a corner block without seams is accepted only when both
    // flags are set.
    return !((blocPatch && !p_AlsoForBlocPatches) ||
             (NbCoutures() == 0 && !p_alsoForOtherPatchesWithNoSeams));
}

// Edits this zone when allowed, then goes down the tree. A zone that is passed over still hands
// the call on to its branches and layers.
void t_arbre_zones::SetAllScriptsToManual(bool p_recurse, bool p_root, bool p_invalideEtReconstruit,
                                          bool p_AlsoForBlocPatches, bool p_alsoForOtherPatchesWithNoSeams) {
    if (ScriptsManuelsApplicables(p_AlsoForBlocPatches, p_alsoForOtherPatchesWithNoSeams)) {
        const int32_t typePlan = GetType_Plan();
        if (typePlan == kPlanKindPanels || typePlan == kPlanKindPatches) {
            for (int32_t i = 0; i < NbCoutures(); ++i)
                get_couture(i)->SetCreeFromScript(false);
            f_scriptDecoupe->Vider();
            // Panels keep their material group but lose the mark and the link that tie it to the
            // script.
            for (int32_t i = 0; i < f_liste_infosPanneaux->GetCount(); ++i) {
                t_infoPanneau& info = *f_liste_infosPanneaux->get_InfoPanneau(i);
                info.f_GroupeTissuFromScript = false;
                info.f_scriptSource = nullptr;
            }
        } else if (typePlan == kPlanKindFibres) {
            // In a fibres plan the seams carry the link to their script too, so it is cleared
            // here, before the string-sail scripts are emptied.
            for (int32_t i = 0; i < NbCoutures(); ++i) {
                get_couture(i)->SetCreeFromScript(false);
                get_couture(i)->SetScriptSource(nullptr);
            }
            f_ListeScriptStringSail->vider();
            SetGroupeTissuFromScript(false);
        }
        // Runs for all plan kinds, including those for which nothing was edited above. The
        // invalidation comes first so that the rebuild finds the seams stale.
        invaliderZone(t_type_invalidation::INVALIDE_COUTURES, nullptr, t_propagation_invalidation::PI_ALL);
        reconstruireZone(t_type_invalidation::INVALIDE_COUTURES, true, t_mode_reconstruction::MR_CURRENTLAYER,
                         nullptr, true, false);
    }
    if (p_recurse)
        sur_sous_zones(*this, [&](t_arbre_zones& p_zone) {
            // Passing false for p_root keeps the final rebuild out of the nested calls.
            p_zone.SetAllScriptsToManual(true, false, p_invalideEtReconstruit, p_AlsoForBlocPatches,
                                         p_alsoForOtherPatchesWithNoSeams);
        });
    // Split limits and symmetry are rebuilt once, by the outermost call, after the whole subtree
    // has been edited.
    if (p_invalideEtReconstruit && p_root)
        RebuildSplitLimitsAndSymmetry();
}

// Follows the same course as SetAllScriptsToManual, but without a filter: own seams first, then
// the subtree, then one rebuild at the root.
void t_arbre_zones::SetSeamWidthTo0(bool p_recurse, bool p_root, bool p_invalideEtReconstruit) {
    for (int32_t i = 0; i < NbCoutures(); ++i)
        get_couture(i)->Setrecouvrement(0.0f);
    // The seam that cuts the zone in two is held apart from the seam list, so the loop above does
    // not reach it.
    if (f_couture_fille)
        f_couture_fille->Setrecouvrement(0.0f);
    invaliderZone(t_type_invalidation::INVALIDE_COUTURES, nullptr, t_propagation_invalidation::PI_ALL);
    reconstruireZone(t_type_invalidation::INVALIDE_COUTURES, false, t_mode_reconstruction::MR_CURRENTLAYER,
                     nullptr, true, false);
    if (p_recurse)
        sur_sous_zones(*this, [&](t_arbre_zones& p_zone) {
            p_zone.SetSeamWidthTo0(true, false, p_invalideEtReconstruit);
        });
    if (p_invalideEtReconstruit && p_root)
        RebuildSplitLimitsAndSymmetry();
}

// Changes the mark on every panel record and leaves the group names as they are.
void t_arbre_zones::SetGroupeTissuFromScript(bool p_value) {
    for (int32_t i = 0; i < f_liste_infosPanneaux->GetCount(); ++i)
        f_liste_infosPanneaux->get_InfoPanneau(i)->f_GroupeTissuFromScript = p_value;
}

} // namespace tv
