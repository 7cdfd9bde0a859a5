// The seams, internal patches, paired seams and string-sail curves of a zone, and the panel, dart,
// patch and contour modification entries that follow them; evenly spread seams for the plans the
// broadseams are worked out on.
#include "zones/arbre_zones.h"

#include "curves/crossings2d.h"
#include "curves/listes_polygones.h"
#include "foundation/tolerances.h"
#include "foundation/vect_math.h"
#include "platform/contracts.h"
#include "platform/notifier.h"
#include "seams/couture_geo.h"
#include "seams/liste_coutures.h"
#include "seams/seam_dispositions.h"
#include "surface/contour.h"
#include "surface/contour_zone.h"
#include "surface/sail_context.h"
#include "surface/skeleton.h"
#include "zones/couture3dl.h"
#include "zones/info_panneau.h"
#include "zones/modif_contour.h"
#include "zones/noeud_modif_contour.h"
#include "zones/plan_de_coupe.h"

#include <algorithm>
#include <string>
#include <utility>

namespace tv {

namespace {

// The kind of the contour modification a battens-plan zone without any gets for a batten.
constexpr int32_t kTypeCourbeModifContourNouvelle = 0;

// These kinds get their placement check in ajouter_couture and their panel and dart entries one
// seam at a time in InsererCouture and retirer_couture. A fibres plan is left out because it has
// its own branch in both.
bool plan_a_panneaux_entre_coutures(int32_t p_typePlan) {
    return p_typePlan == kPlanKindPanels || p_typePlan == kPlanKindBattens || p_typePlan == kPlanKindPatches;
}

// A geodesic seam between the two crossings, of no overlap, laid by hand.
std::unique_ptr<t_couture> couture_geodesique(ISeamZone* p_zone, const t_res_idpoly& p_croisements,
                                              const t_dispoContraintes& p_dispo) {
    return std::make_unique<t_couture_Geo>(p_zone, p_croisements, 0.0f, p_dispo, false, false, false, 0);
}

} // namespace

// Joins points at equal parameters on two facing edges, then lays a geodesic seam along each line
// that crosses the outline. With a count of zero, or without a skeleton or contour, no seam is
// added but the zone is still rebuilt.
void t_arbre_zones::CreateSeamsForPlanBeforeBroadseaming(bool p_planHoriz, int32_t p_NbSeams) {
    const ISailContext* voile = GetVoile();
    const t_skeleton* skeleton = voile != nullptr ? voile->Getskeleton() : nullptr;
    t_contour_zone* contour = Getcontour();
    if (skeleton != nullptr && contour != nullptr) {
        const t_Contour& bords = skeleton->Getcontour();
        const t_polygone_2d& projete = contour->Getpolygone_projete();
        for (int32_t k = 1; k <= p_NbSeams; ++k) {
            // Dividing by the count plus one keeps the seams off the two ends: 3 seams fall at
            // 0.25, 0.5 and 0.75.
            const float t = static_cast<float>(k) / static_cast<float>(p_NbSeams + 1);
            const t_vect3 A = p_planHoriz ? bords.Pt_Guindant_a(t) : bords.Pt_Corne_a(t);
            const t_vect3 B = p_planHoriz ? bords.Pt_Chute_a(t) : bords.Pt_Bordure_a(t);
            // The crossings are sought in the projected outline, so both edge points must first be
            // brought into the same reference plane.
            const t_vect2 a = contour->Projeter_Point3d_Sur_PlanRef(A);
            const t_vect2 b = contour->Projeter_Point3d_Sur_PlanRef(B);
            t_res_idpoly croisements;
            IntersectLineWithPolyline(projete, a, vect2_sub(a, b), croisements);
            // A line that misses the outline is skipped and a seam that cannot be placed is freed
            // at once, so fewer seams than asked for may result.
            if (croisements.inter_Ok)
                AjouterCoutureOuLiberer(couture_geodesique(this, croisements, kDispoContraintesDefaut));
        }
    }
    // One rebuild after the loop covers all the new seams.
    reconstruireZone(t_type_invalidation::INVALIDE_ALL, true, t_mode_reconstruction::MR_ALL, nullptr, true,
                     false);
}

// Returns a text to show when the seam cannot be placed, and an empty string when it can or when
// there is too little geometry to judge. Callers treat empty as accepted.
std::string t_arbre_zones::RaisonCoutureNonPlacable(const t_couture& p_couture) {
    const t_contour_zone* contour = Getcontour_zone();
    if (contour == nullptr || p_couture.Getcourbe() == nullptr)
        return {};
    const int32_t points = f_contour_zone->Getpolygone_projete().GetCount();
    if (points < 2)
        return {};
    // With 5 outline points, an anchor of -1 or 5 is refused while 0 to 4 pass this test.
    for (const int32_t anchor : {p_couture.Getip1(), p_couture.Getip2()})
        if (anchor < 0 || anchor >= points)
            return "an end lies on no segment of the zone's outline (outline segment " +
                   std::to_string(anchor) + " of " + std::to_string(points - 1) + ")";
    const t_vect3 debut = p_couture.Getcourbe()->Point_a(0.0f);
    const t_vect3 fin = p_couture.Getcourbe()->Point_a(1.0f);
    // The first two coordinates alone are compared, so ends that differ just in the third count as
    // one point.
    if (vect2_equal_tol({debut[0], debut[1]}, {fin[0], fin[1]}, geom_tolerance))
        return "its two ends are one point";
    return {};
}

// Takes ownership in both outcomes. An accepted seam gives its index in the seam list. A refused
// one gives -1 and goes to the refused list, without touching panels, darts or contour
// modifications.
int32_t t_arbre_zones::ajouter_couture(std::unique_ptr<t_couture> p_couture) {
    TV_EXPECTS(p_couture != nullptr);
    if (plan_a_panneaux_entre_coutures(GetType_Plan())) {
        const std::string raison = RaisonCoutureNonPlacable(*p_couture);
        if (!raison.empty()) {
            Log("Seam refused" + (f_identificateurZone.empty() ? "" : " by zone " + f_identificateurZone) +
                ": " + raison);
            // The refused seam is kept alive, so a pointer the caller still holds stays valid
            // until retirer_couture takes the seam out by that pointer.
            f_couturesRefusees.push_back(std::move(p_couture));
            return -1;
        }
    }
    return InsererCouture(std::move(p_couture));
}

int32_t t_arbre_zones::AjouterCoutureOuLiberer(std::unique_ptr<t_couture> p_couture) {
    // The raw pointer is taken before the move empties p_couture; it is the key by which a refused
    // seam is found again and destroyed.
    const t_couture* couture = p_couture.get();
    const int32_t indice = ajouter_couture(std::move(p_couture));
    if (indice < 0)
        retirer_couture(couture, true);
    return indice;
}

// Inserts the seam even when a reason against it is found, unlike ajouter_couture, and leaves the
// reason in pv_raison for the caller. pv_raison is overwritten on each call and is empty when
// there is nothing to report.
int32_t t_arbre_zones::AjouterCoutureLue(std::unique_ptr<t_couture> p_couture, std::string& pv_raison) {
    TV_EXPECTS(p_couture != nullptr);
    pv_raison =
        plan_a_panneaux_entre_coutures(GetType_Plan()) ? RaisonCoutureNonPlacable(*p_couture) : std::string();
    return InsererCouture(std::move(p_couture));
}

// Adds the seam without any placement check and brings the dependent entries into step. The order
// matters: the batten nodes are copied before the insertion, the panels and darts follow it, and
// the contour modifications come last from the difference between the two node lists.
int32_t t_arbre_zones::InsererCouture(std::unique_ptr<t_couture> p_couture) {
    const int32_t typePlan = GetType_Plan();
    // Must be a copy: the zone's own node list is marked stale below and read again with the new
    // seam in it.
    std::unique_ptr<t_liste_NoeudModifContour> reference;
    if (typePlan == kPlanKindBattens)
        reference = std::make_unique<t_liste_NoeudModifContour>(GetListeNoeudPourModifContour());
    // Without this, AjouterModifsContourLatte would compare the old node list with its own copy
    // and find no new node.
    f_ListeNoeudPourModifContour_ok = false;
    const int32_t indice = f_coutures->ajouter(std::move(p_couture));
    OublierInfosBords();

    if (plan_a_panneaux_entre_coutures(typePlan)) {
        InvaliderPanneau(f_contoursEtCoinsInternes_ok->GetCount() - 1);
        // With delimitation 1 each pair of seams bounds one panel, and seams get no darts.
        const int32_t delimitation = GetTypeDelimitationPanneau();
        // The count already includes the new seam. With delimitation 1, going from 1 seam to 2
        // adds a panel and going from 2 to 3 adds none.
        if (delimitation != 1 || NbCoutures() % 2 == 0)
            AjouterPanneau();
        if (delimitation != 1)
            AjouterPince();
    } else if (typePlan == kPlanKindFibres) {
        InvaliderPanneaux();
        // Read after the insertion, so a first strap already counts in the kind; retirer_couture
        // reads it before the removal for the same reason.
        if (GetTypeDelimitationPanneau() == 3) {
            AjouterPanneau();
            AjouterPince();
        }
    }
    if (typePlan == kPlanKindBattens)
        AjouterModifsContourLatte(*reference);
    return indice;
}

// Finds the two nodes the new batten brought by comparing the current node list with p_reference,
// then adds one contour modification for each. p_reference must date from before the seam was
// inserted.
void t_arbre_zones::AjouterModifsContourLatte(const t_liste_NoeudModifContour& p_reference) {
    int32_t i0 = -1;
    int32_t i1 = -1;
    GetListeNoeudPourModifContour().findIndicesDifference(p_reference, i0, i1);
    t_liste_modifContour& modifs = *f_coutures_modifs_contour;
    // The stretch a new node splits keeps its shape on both sides: the new modification copies
    // the one before the node, or the last one.
    const auto nouvelle_modif = [&](int32_t p_position) -> std::unique_ptr<t_modifContour> {
        // Counted again at each call, so the second node sees the modification added for the
        // first.
        const int32_t n = modifs.GetCount();
        if (n == 0)
            return std::make_unique<t_modifContour>(this, kTypeCourbeModifContourNouvelle);
        // Position 3 copies modification 2. Position 0 has none before it and falls through to the
        // last one, as does a negative position.
        if (p_position > 0 && p_position - 1 < n)
            return modifs.get_element(p_position - 1)->get_copie();
        return modifs.get_element(n - 1)->get_copie();
    };
    // A node past the last modification counts as at the end.
    const auto placer = [&](int32_t p_position, std::unique_ptr<t_modifContour> p_modif) {
        // The test uses the length at the time of the call, so a position equal to the count
        // appends.
        if (p_position < 0 || p_position >= modifs.GetCount())
            modifs.Add(std::move(p_modif));
        else
            modifs.Insert(p_position, std::move(p_modif));
    };
    placer(i0, nouvelle_modif(i0));
    // The first insertion made the list one longer, so the second position moves up by one: 2 and
    // 4 become 2 and 5. When the first node was not found its modification went to the end, and
    // nothing shifts.
    if (i0 >= 0 && i1 >= 0)
        ++i1;
    placer(i1, nouvelle_modif(i1));
}

// Undoes InsererCouture for one index. Returns the seam to the caller, or null when
// p_DestroyCouture is set or the index is out of range, so null alone does not tell a failure from
// a destroyed seam.
std::unique_ptr<t_couture> t_arbre_zones::retirer_couture(int32_t p_indexCouture, bool p_DestroyCouture) {
    if (p_indexCouture < 0 || p_indexCouture >= NbCoutures())
        return nullptr;
    const int32_t typePlan = GetType_Plan();
    const int32_t delimitationAvant = GetTypeDelimitationPanneau();
    // The batten's nodes are looked up while it is still in the list: a node list rebuilt after
    // the removal would number the next batten's nodes with this index.
    int32_t j0 = -1;
    int32_t j1 = -1;
    if (typePlan == kPlanKindBattens) {
        const t_liste_NoeudModifContour& noeuds = GetListeNoeudPourModifContour();
        j0 = noeuds.RetourneIndiceNoeudModifContour(p_indexCouture, 0, 0);
        j1 = noeuds.RetourneIndiceNoeudModifContour(p_indexCouture, 1, 0);
    }

    // From here on NbCoutures and the seam indices are those after the removal, while
    // p_indexCouture still names the old place.
    std::unique_ptr<t_couture> couture = f_coutures->Extract(p_indexCouture);
    OublierInfosBords();
    if (p_DestroyCouture)
        couture.reset();

    if (plan_a_panneaux_entre_coutures(typePlan)) {
        const int32_t delimitation = GetTypeDelimitationPanneau();
        // Mirrors the insertion: with delimitation 1, going from 4 seams to 3 drops a panel and
        // going from 3 to 2 does not.
        if (delimitation != 1 || NbCoutures() % 2 == 1) {
            // The two panels on either side of the seam become one.
            const int32_t k = delimitation != 1 ? p_indexCouture : (p_indexCouture + 1) / 2;
            // Both neighbours are marked stale while their old indices still hold. Outside
            // delimitation 1, removing seam 2 marks panels 2 and 3, then drops entry 2.
            InvaliderPanneau(k);
            if (delimitation != 1)
                InvaliderPanneau(k + 1);
            SupprimerPanneau(k);
        }
        if (delimitation != 1) {
            SupprimerPince(p_indexCouture);
            // After the deletion this index belongs to the dart that followed the removed one.
            InvaliderPince(p_indexCouture);
        }
    } else if (typePlan == kPlanKindFibres) {
        InvaliderPanneaux();
        // Removing the only strap leaves no strap, so the kind is taken from before.
        if (delimitationAvant == 3) {
            SupprimerPanneau(p_indexCouture);
            SupprimerPince(p_indexCouture);
            InvaliderPince(p_indexCouture);
        }
    }
    // Uses the node positions looked up before the extraction.
    if (typePlan == kPlanKindBattens)
        RetirerModifsContourLatte(j0, j1);
    return couture;
}

// Searches the zone's seams first, then the refused ones. This is how a seam that ajouter_couture
// refused can be taken back or freed; a pointer found in neither gives null.
std::unique_ptr<t_couture> t_arbre_zones::retirer_couture(const t_couture* p_couture, bool p_DestroyCouture) {
    const int32_t indice = GetIndiceCouture(p_couture);
    if (indice >= 0)
        return retirer_couture(indice, p_DestroyCouture);
    const auto refusee =
        std::find_if(f_couturesRefusees.begin(), f_couturesRefusees.end(),
                     [&](const std::unique_ptr<t_couture>& p_c) { return p_c.get() == p_couture; });
    if (refusee == f_couturesRefusees.end())
        return nullptr;
    // Ownership is moved out before the erase, which would otherwise destroy the seam. No panel,
    // dart or contour entry needs undoing, since a refused seam had none.
    std::unique_ptr<t_couture> couture = std::move(*refusee);
    f_couturesRefusees.erase(refusee);
    if (p_DestroyCouture)
        couture.reset();
    return couture;
}

// Removes the two contour modifications that a batten's nodes brought. The positions may come in
// either order.
void t_arbre_zones::RetirerModifsContourLatte(int32_t p_j0, int32_t p_j1) {
    // The lower position goes first, so the shift of the higher one is known: for 5 and 2, entry 2
    // is removed, then entry 4.
    int32_t j0 = std::min(p_j0, p_j1);
    int32_t j1 = std::max(p_j0, p_j1);
    t_liste_modifContour& modifs = *f_coutures_modifs_contour;
    // A node that is not found (or lies past the modifications) takes the last modification.
    const auto retirer = [&](int32_t p_position) {
        // The list may run out between the two removals, and the fallback index would then be -1.
        if (modifs.GetCount() == 0)
            return;
        modifs.supprimer(p_position >= 0 && p_position < modifs.GetCount() ? p_position
                                                                           : modifs.GetCount() - 1);
    };
    retirer(j0);
    if (j0 >= 0)
        --j1;
    retirer(j1);
    // The node list was read while the batten was still in place, so it has to be rebuilt at the
    // next use.
    f_ListeNoeudPourModifContour_ok = false;
}

// Appends the patch and one matching entry to every list that runs parallel to the patches. A new
// patch starts with a single sub-patch whose outlines are empty. A list added to this set also
// needs its line in retirer_couture_patchInterne.
int32_t t_arbre_zones::ajouter_couture_patchInterne(std::unique_ptr<t_couture> p_couture) {
    TV_EXPECTS(p_couture != nullptr);
    const int32_t indice = f_patchesInternes->ajouter(std::move(p_couture));
    auto drapeaux = std::make_unique<t_liste_Boolean>();
    // False marks the outline and corners of the sub-patch as still to be worked out.
    drapeaux->ajouter(false);
    f_contoursEtCoinsPatchesInternes_ok->ajouter(std::move(drapeaux));
    for (t_liste_liste_polygone_2d* listes :
         {f_contoursPatchesInternes.get(), f_coinsPatchesInternes.get()}) {
        auto liste = std::make_unique<t_liste_polygone_2d>();
        liste->Ajouter(std::make_unique<t_polygone_2d>());
        listes->ajouter(std::move(liste));
    }
    for (t_liste_liste_polygone_3d* listes :
         {f_contoursPatchesInternes3D.get(), f_coinsPatchesInternes3D.get()}) {
        auto liste = std::make_unique<t_liste_polygone_3d>();
        liste->ajouter(std::make_unique<t_polygone_3d>());
        listes->ajouter(std::move(liste));
    }
    for (t_liste_Mat_entiers* matrices : {f_indicesPositionsCoutureSurPatchInterne.get(),
                                          f_indicesPositionCoutureVirtuelleSurPatchInterne.get()}) {
        auto matrice = std::make_unique<t_Mat_entiers>();
        matrice->Ajouter_liste(std::make_unique<t_liste_entiers>());
        matrices->Add(std::move(matrice));
    }
    auto support = std::make_unique<t_liste_indice>();
    // No supporting panel is known yet; -1 is not a valid index.
    support->ajouter(-1);
    f_indicesPanneauxSupport->ajouter(std::move(support));
    // Writing at the current count appends. These records form one flat list with an entry per
    // sub-patch, unlike the lists above, which have one entry per patch.
    f_liste_infosPatchesInternes->set_InfoPanneau(f_liste_infosPatchesInternes->GetCount(),
                                                  std::make_unique<t_infoPanneau>());
    f_liste_nbInfosPatch_par_CoutPatchInterne->ajouter(1);
    return indice;
}

void t_arbre_zones::retirer_couture_patchInterne(int32_t p_indexCouture) {
    if (p_indexCouture < 0 || p_indexCouture >= NbPatchesInternes())
        return;
    // Taken before the lists shrink, because afterwards this index would describe the next patch.
    const int32_t nbSousPatches = get_NbContourPatchInterne(p_indexCouture);
    f_patchesInternes->supprimerCouture(p_indexCouture);
    // The bounds test lets a list that is shorter than the others pass untouched.
    const auto retirer = [p_indexCouture](auto& p_liste) {
        if (p_indexCouture < p_liste.GetCount())
            p_liste.Delete(p_indexCouture);
    };
    retirer(*f_contoursEtCoinsPatchesInternes_ok);
    retirer(*f_contoursPatchesInternes);
    retirer(*f_coinsPatchesInternes);
    retirer(*f_contoursPatchesInternes3D);
    retirer(*f_coinsPatchesInternes3D);
    retirer(*f_indicesPositionsCoutureSurPatchInterne);
    retirer(*f_indicesPositionCoutureVirtuelleSurPatchInterne);
    retirer(*f_indicesPanneauxSupport);
    retirer(*f_liste_nbInfosPatch_par_CoutPatchInterne);
    const int32_t premier =
        Get_IndicePatchInterneInduit_With_IndiceCoutPatch_IndiceSousPatch(p_indexCouture, 0);
    // Each deletion moves the following records down, so the same index is deleted repeatedly:
    // from 2 with 3 sub-patches, the former records 2, 3 and 4 go.
    for (int32_t k = 0; k < nbSousPatches && premier < f_liste_infosPatchesInternes->GetCount(); ++k)
        f_liste_infosPatchesInternes->supprimer(premier);
}

// Takes ownership and returns the index. Paired seams have no panel or dart entries to update
// here.
int32_t t_arbre_zones::ajouter_couture3DL(std::unique_ptr<t_couture3DL> p_couture3DL) {
    TV_EXPECTS(p_couture3DL != nullptr);
    return f_coutures3DL->Add(std::move(p_couture3DL));
}

// An index out of range is ignored.
void t_arbre_zones::retirer_couture3DL(int32_t p_indexCouture3DL) {
    if (p_indexCouture3DL >= 0 && p_indexCouture3DL < f_coutures3DL->GetCount())
        f_coutures3DL->Supprimer(p_indexCouture3DL);
}

// Takes ownership and returns the index; the placement check and the panel entries of ordinary
// seams do not apply to these curves.
int32_t t_arbre_zones::ajouter_courbeStringSail(std::unique_ptr<t_couture> p_courbeStringSail) {
    TV_EXPECTS(p_courbeStringSail != nullptr);
    return f_courbesStringSail->ajouter(std::move(p_courbeStringSail));
}

} // namespace tv
