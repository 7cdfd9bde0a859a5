// Sail-wide numbering of zones, panels and internal patches, the zones' sail-wide labels and the
// names of their panels.
#include "zones/arbre_zones.h"

#include "platform/codecs.h"
#include "platform/text_utils.h"
#include "seams/couture.h"
#include "zones/info_panneau.h"
#include "zones/plan_de_coupe.h"

#include <string>

namespace tv {

// Numbers zones, panels and internal patches across a sail by passing running counters by
// reference through the tree, each zone taking the next free values as it is visited. Zone labels
// are built from those numbers, and panel names from the labels or a user alias. The search by
// name rebuilds the names from the labels, so numbering has to come before naming and searching. A
// zone left out has index -1 and the label "-".
void t_arbre_zones::NumeroterZone(int32_t& pv_indiceZone) {
    f_indiceZoneDansVoile = pv_indiceZone++;
}

// Reserves one unbroken range: with the counter at 10 and three panels, the zone holds 10 to 12
// and the counter leaves at 13.
void t_arbre_zones::AttribuerPanneaux(int32_t& pv_indicePanneau) {
    const int32_t nbPanneaux = GetNbPanneaux();
    f_indicePanneau0DansVoile = pv_indicePanneau;
    f_nbPanneauxProduits = nbPanneaux;
    pv_indicePanneau += nbPanneaux;
}

void t_arbre_zones::Raffraichir_identification_globale_Coutures(int32_t& pv_indicePanneau,
                                                                int32_t& pv_indiceZone) {
    // Cleared first, so a zone skipped below does not keep an earlier number. The first panel
    // index is not cleared and means something only when the count is above 0.
    f_nbPanneauxProduits = 0;
    f_indiceZoneDansVoile = -1;
    const int32_t typePlan = GetType_Plan();
    const bool fibresAvecPanneaux = typePlan == kPlanKindFibres && GetNbPanneaux() >= 1;
    const bool coutures = NbCoutures() > 0 || f_scriptDecoupe->GetCount() > 0;
    const bool patches = NbPatchesInternesInduits() > 0;
    if (EstCoupee()) {
        if (fibresAvecPanneaux) {
            NumeroterZone(pv_indiceZone);
            AttribuerPanneaux(pv_indicePanneau);
        } else {
            // Internal patches alone earn a cut zone its number, which their names need, but no
            // range of panels.
            if (coutures || patches)
                NumeroterZone(pv_indiceZone);
            if (coutures)
                AttribuerPanneaux(pv_indicePanneau);
        }
        f_branche_a->Raffraichir_identification_globale_Coutures(pv_indicePanneau, pv_indiceZone);
        f_branche_b->Raffraichir_identification_globale_Coutures(pv_indicePanneau, pv_indiceZone);
    } else {
        // An uncut zone yields panels on a panel plan even without seams; on a patch plan it needs
        // seams or a script.
        const bool produitPanneaux = fibresAvecPanneaux || typePlan != kPlanKindPatches || coutures;
        if (produitPanneaux || patches)
            NumeroterZone(pv_indiceZone);
        if (produitPanneaux)
            AttribuerPanneaux(pv_indicePanneau);
    }
    for (int32_t i = 0; i < f_layers->GetCount(); ++i)
        f_layers->get_element(i)->Raffraichir_identification_globale_Coutures(pv_indicePanneau,
                                                                              pv_indiceZone);
}

void t_arbre_zones::Raffraichir_identification_globale_PatchesInternes(int32_t& pv_indicePanneau,
                                                                       int32_t& pv_indiceZone) {
    // The count is always reset, but the first index is written only when there are patches, so
    // test the count first. The zone counter passes through unchanged.
    f_nbPatchesInternesProduits = 0;
    const int32_t nbPatches = NbPatchesInternesInduits();
    if (nbPatches > 0) {
        f_indicePatchInterne0DansVoile = pv_indicePanneau;
        f_nbPatchesInternesProduits = nbPatches;
        pv_indicePanneau += nbPatches;
    }
    if (EstCoupee()) {
        f_branche_a->Raffraichir_identification_globale_PatchesInternes(pv_indicePanneau, pv_indiceZone);
        f_branche_b->Raffraichir_identification_globale_PatchesInternes(pv_indicePanneau, pv_indiceZone);
    }
}

std::string t_arbre_zones::GetidentificateurZoneGlobal() {
    if (f_indiceZoneDansVoile < 0)
        return "-";
    switch (GetType_Plan()) {
    case kPlanKindPanels:
        return "Z" + std::to_string(f_indiceZoneDansVoile);
    case kPlanKindPatches:
        return "P" + std::to_string(f_indiceZoneDansVoile);
    case kPlanKindFibres:
        return "S" + std::to_string(f_indiceZoneDansVoile);
    default:
        return "-";
    }
}

std::string t_arbre_zones::GetNomPanneau(int32_t p_idPanneauInterne, int32_t p_idSousPatch,
                                         bool p_patchInterne, bool p_UseAlias) {
    std::string nom;
    // A non-blank alias replaces the whole label, the "P" of an internal patch included.
    if (p_UseAlias && !trim_view(f_alias_utilisateur).empty())
        nom = f_alias_utilisateur;
    else
        nom = (p_patchInterne ? "P" : "") + GetidentificateurZoneGlobal();
    nom += "_" + std::to_string(p_idPanneauInterne);
    // A negative sub-patch means none. On a panel plan, zone 4, internal patch 2 and sub-patch 1
    // give "PZ4_2_1"; with -1 the name is "PZ4_2".
    if (p_idSousPatch >= 0)
        nom += "_" + std::to_string(p_idSousPatch);
    return nom;
}

t_infoPanneau* t_arbre_zones::RechercheInfoPanneauOuPatchInterne(const std::string& p_nom,
                                                                 int32_t& p_idPanneau) {
    // Only names built from the label are compared, so a name made from a user alias is not found
    // here.
    const std::string label = GetidentificateurZoneGlobal();
    t_infoPanneau* trouve = nullptr;
    for (int32_t i = 0; i < f_liste_infosPanneaux->GetCount(); ++i)
        if (compare_text_ignore_case(label + "_" + std::to_string(i), p_nom) == 0) {
            trouve = f_liste_infosPanneaux->get_InfoPanneau(i);
            p_idPanneau = i;
        }
    if (trouve == nullptr)
        for (int32_t k = 0; k < f_liste_infosPatchesInternes->GetCount() && trouve == nullptr; ++k) {
            int32_t couture = -1;
            int32_t sousPatch = -1;
            // Turns the running patch index k into a seam and a sub-patch; a negative seam means
            // no match for k, and it is skipped.
            IndicesCorrespondantPatchInterneInduit(k, couture, sousPatch);
            if (couture < 0)
                continue;
            std::string nom = "P" + label + "_" + std::to_string(couture);
            // The sub-patch is part of the name only for types other than 0. The loop stops at the
            // first match.
            if (get_PatchInterne(couture)->GetType_Couture_Patch_Interne() != 0)
                nom += "_" + std::to_string(sousPatch);
            if (compare_text_ignore_case(nom, p_nom) == 0) {
                trouve = f_liste_infosPatchesInternes->get_InfoPanneau(k);
                p_idPanneau = k;
            }
        }
    if (trouve != nullptr) {
        // Records which zone the information came from, since the match may lie deep in the tree.
        // The pointer still belongs to that zone's list.
        trouve->f_zoneSource = this;
        return trouve;
    }
    // The zone's own entries go first, then branch a, branch b and the layers; the first hit ends
    // the search. p_idPanneau is written on a hit only.
    for (t_arbre_zones* branche : {f_branche_a.get(), f_branche_b.get()})
        if (branche != nullptr)
            if (t_infoPanneau* info = branche->RechercheInfoPanneauOuPatchInterne(p_nom, p_idPanneau))
                return info;
    for (int32_t i = 0; i < f_layers->GetCount(); ++i)
        if (t_infoPanneau* info =
                f_layers->get_element(i)->RechercheInfoPanneauOuPatchInterne(p_nom, p_idPanneau))
            return info;
    return nullptr;
}

} // namespace tv
