// Invalidating what a zone computes, rebuilding its seams, patches and curves after its outline or
// a setting changed, and the outline a layer takes from the zone under it or from the plan.
#include "zones/arbre_zones.h"

#include "curves/polygone_3d.h"
#include "foundation/listes.h"
#include "layout_scripts/tapes.h"
#include "platform/notifier.h"
#include "seams/couture.h"
#include "seams/liste_coutures.h"
#include "seams/script_string_sail.h"
#include "surface/contour_zone.h"
#include "zones/couture3dl.h"
#include "zones/modif_contour.h"
#include "zones/plan_de_coupe.h"
#include "zones/script_decoupe.h"

#include <functional>
#include <memory>
#include <string>

namespace tv {

namespace {

// Shown when a zone has no meshing guide to rebuild; the rest of the rebuild goes on.
constexpr const char* kMsgSansCoutureMailleur = "Be careful, can not create mesh seam (Err code:MSE_Z";

// Lowers the flags and keeps the list's length, so the indices of the items they describe stay
// valid.
void marquer_tout_faux(t_liste_Boolean& pv_drapeaux) {
    for (int32_t i = 0; i < pv_drapeaux.GetCount(); ++i)
        pv_drapeaux.SET_valeur(i, false);
}

} // namespace

// Visits the zone before its children, and reads the children after the visit, so a visitor that
// changes the branches or layers of the zone it receives has the walk follow the new state.
// Branches are skipped when there is no zone seam.
void parcourir_arbre(t_arbre_zones& p_zone, const std::function<void(t_arbre_zones&)>& p_visiter) {
    p_visiter(p_zone);
    if (p_zone.Getcouture_fille() != nullptr) {
        if (t_arbre_zones* a = p_zone.Getbranche_a())
            parcourir_arbre(*a, p_visiter);
        if (t_arbre_zones* b = p_zone.Getbranche_b())
            parcourir_arbre(*b, p_visiter);
    }
    const t_Liste_arbre_zones& layers = p_zone.GetLayers();
    for (int32_t i = 0; i < layers.GetCount(); ++i)
        parcourir_arbre(*layers.get_element(i), p_visiter);
}

// ---------------------------------------------------------------------------------------------
// Invalidation
// ---------------------------------------------------------------------------------------------

void t_arbre_zones::invaliderZone(t_type_invalidation p_typeInvalidation, const t_couture* p_elementModifie,
                                  t_propagation_invalidation p_propagationInvalidation) {
    using enum t_type_invalidation;
    // Internal patches can be invalidated alone. Seams, string-sail curves, panels and the outline
    // then keep their state, and what falls is the patch data, the outline modifications and the
    // edge information.
    const bool patchesSeulement = p_typeInvalidation == INVALIDE_PATCHES_INTERNES;
    if (!patchesSeulement) {
        f_liste_3dAdevelopperCoutures_ok = false;
        f_3dAdevelopperCoutures_ok = false;
        f_elt3d_complexe_panneaux_finaux_ok = false;
        f_elt3d_complexe_panneaux_finaux_tri_ok = false;
        f_elt3d_complexe_diff_moule_panneaux_finaux_ok = false;
        f_elt3d_complexe_AdditionalPanels_finaux_ok = false;
        f_elt3d_complexe_coutures_ok = false;
        // The modified seam is passed on to the seam list alone; the string-sail curves and the
        // patches are invalidated with no particular element.
        f_coutures->invalider(p_elementModifie);
        f_courbesStringSail->invalider(nullptr);
        f_RealStringSailsPathsValid = false;
        InvaliderCheminsStringSailsDuPlan();
    }

    f_elt3d_complexe_ContoursInternesLoc_ok = false;
    f_liste_3dAdevelopperPatchesInternes_ok = false;
    f_3dAdevelopperPatchesInternes_ok = false;
    f_elt3d_complexe_patchesInternes_finaux_ok = false;
    f_elt3d_complexe_patchesInternes_finaux_tri_ok = false;
    f_patchesInternes->invalider(nullptr);

    // Internal patches lie over the outline without changing it: their invalidation keeps it.
    if (p_typeInvalidation != INVALIDE_ALL_EXCEPT_CONTOURZONE && !patchesSeulement) {
        // The outline of the split zone is freed, not just marked, so a pointer or reference to it
        // taken before this call must not be used after it.
        f_contour_zone->invaliderContourZone();
        f_contour_zone_refendue.reset();
    }

    // Reached for every kind of invalidation, patches included, unlike the seams and panels around
    // it.
    f_coutures_modifs_contour->invalider();
    f_Polygone_Contour_modifie_ok = false;
    f_ListeNoeudPourModifContour_ok = false;

    if (!patchesSeulement) {
        if (f_couture_mailleur)
            f_couture_mailleur->invaliderCouture();
        if (f_couture_fille)
            f_couture_fille->invaliderCouture();
    }

    // The branches' outlines follow the zone seam: whatever changed here changes them entirely.
    if (p_propagationInvalidation != t_propagation_invalidation::PI_LOCAL) {
        // INVALIDE_ALL_EXCEPT_CONTOURZONE becomes INVALIDE_ALL here: this zone keeps its outline
        // while its branches lose theirs. A patch invalidation stays one. PI_ALL carries the call
        // on to the layers of the branches.
        const t_type_invalidation typeBranches = patchesSeulement ? INVALIDE_PATCHES_INTERNES : INVALIDE_ALL;
        if (f_branche_a)
            f_branche_a->invaliderZone(typeBranches, nullptr, t_propagation_invalidation::PI_ALL);
        if (f_branche_b)
            f_branche_b->invaliderZone(typeBranches, nullptr, t_propagation_invalidation::PI_ALL);
    }

    if (!patchesSeulement) {
        InvaliderPanneaux();
        invaliderPinces();
    }

    // A list of flag lists: each inner list is cleared in turn, and neither level is shortened.
    for (int32_t i = 0; i < f_contoursEtCoinsPatchesInternes_ok->GetCount(); ++i)
        marquer_tout_faux(*f_contoursEtCoinsPatchesInternes_ok->GET_valeur(i));
    if (f_parent != nullptr)
        f_parent->invaliderRepresentation3d(false);
    OublierInfosBords();

    // Layers need PI_ALL, while branches are reached by anything other than PI_LOCAL. Layers
    // receive the type unchanged, so an outline kept here is kept there too.
    if (p_propagationInvalidation == t_propagation_invalidation::PI_ALL)
        for (int32_t i = 0; i < f_layers->GetCount(); ++i)
            f_layers->get_element(i)->invaliderZone(p_typeInvalidation, nullptr,
                                                    t_propagation_invalidation::PI_ALL);
}

// Lighter than invaliderZone: it drops the 3D representations but leaves the outline, panels and
// darts as they are. It goes down through branches and layers without conditions, since there is
// no propagation argument to stop it.
void t_arbre_zones::invaliderRepresentation3d() {
    f_liste_3dAdevelopperCoutures_ok = false;
    f_3dAdevelopperCoutures_ok = false;
    f_liste_3dAdevelopperPatchesInternes_ok = false;
    f_3dAdevelopperPatchesInternes_ok = false;
    f_elt3d_complexe_panneaux_finaux_ok = false;
    f_elt3d_complexe_panneaux_finaux_tri_ok = false;
    f_elt3d_complexe_patchesInternes_finaux_ok = false;
    f_elt3d_complexe_patchesInternes_finaux_tri_ok = false;
    f_elt3d_complexe_diff_moule_panneaux_finaux_ok = false;
    f_elt3d_complexe_AdditionalPanels_finaux_ok = false;
    f_elt3d_complexe_coutures_ok = false;
    f_elt3d_complexe_ContoursInternesLoc_ok = false;
    for (int32_t i = 0; i < NbCoutures(); ++i)
        get_couture(i)->invaliderRepresentation3dCouture();
    if (f_couture_fille)
        f_couture_fille->invaliderRepresentation3dCouture();
    if (f_branche_a)
        f_branche_a->invaliderRepresentation3d();
    if (f_branche_b)
        f_branche_b->invaliderRepresentation3d();
    for (int32_t i = 0; i < f_layers->GetCount(); ++i)
        f_layers->get_element(i)->invaliderRepresentation3d();
}

// Marks every dart as out of date; the flags are lowered and no dart is removed.
void t_arbre_zones::invaliderPinces() {
    marquer_tout_faux(*f_pince_ok);
}

// ---------------------------------------------------------------------------------------------
// Rebuild
// ---------------------------------------------------------------------------------------------

void t_arbre_zones::reconstruireZone(t_type_invalidation p_typeInvalidation, bool p_IsZoneModified,
                                     t_mode_reconstruction p_ModeReconstruction, t_couture* p_elementModifie,
                                     bool p_rebuildChildElemsInZoneRefendueRecurse, bool p_moveUpperSlides) {
    // The order below matters: outline, meshing guide, seams, patches, paired seams, curves and
    // slides, then the zone seam with its cut, then the layers. Each step works on the outline and
    // on what earlier steps left.
    const bool patchesSeulement = p_typeInvalidation == t_type_invalidation::INVALIDE_PATCHES_INTERNES;
    const bool stringSail = f_ListeScriptStringSail->GetCount() > 0;
    // Rebuilds p_liste on the current outline, as moved or from the constraints.
    const auto reconstruire_liste = [&](t_liste_coutures& p_liste) {
        if (p_IsZoneModified)
            p_liste.reconstruireListeCoutures(Getcontour());
        else
            p_liste.reconstruireListeCouturesSelonContraintes(Getcontour());
    };

    // First, because it can replace the outline that the following steps read, and for a layer
    // that follows the plan it also invalidates the whole zone.
    ActualiserContourDepuisPlan();
    // The guide is tested again further down, so a creation that leaves none ends in a message and
    // not in a null access.
    if (!f_couture_mailleur)
        creerCoutureMailleurDefaut();
    // The string-sail rebuild lays the seams again.
    if (stringSail)
        for (int32_t i = NbCoutures() - 1; i >= 0; --i)
            retirer_couture(i, true);

    if (!patchesSeulement) {
        // When the zone has merely been modified, the meshing guide is rebuilt just for the plan
        // kinds from kPlanKindPanels to kPlanKindFibres. A rebuild from the constraints takes it
        // for every kind.
        const int32_t typePlan = GetType_Plan();
        const bool planACoutures = typePlan >= kPlanKindPanels && typePlan <= kPlanKindFibres;
        if (!p_IsZoneModified || planACoutures) {
            if (!f_couture_mailleur)
                ShowMessage(kMsgSansCoutureMailleur + f_identificateurZone + ")");
            else if (p_IsZoneModified)
                f_couture_mailleur->reconstruireCoutureEtPlacerUV(f_contour_zone.get());
            else
                f_couture_mailleur->reconstruireCoutureSelonContraintes(f_contour_zone.get());
        }
        // The seams of a split zone follow its own rebuild, which the caller asks for.
        if (p_rebuildChildElemsInZoneRefendueRecurse || (!f_ZoneRefendue && !f_ParentZoneRefendue)) {
            // A cutting script, when there is one, replaces the rebuild of the seam list: the
            // seams are laid by running it.
            if (f_scriptDecoupe->GetCount() == 0)
                reconstruire_liste(*f_coutures);
            else
                Script_reconstruire_selon_script(true, nullptr);
        }
    }

    // Done for every type of invalidation, and the main work left when the patches alone are
    // concerned.
    reconstruire_liste(*f_patchesInternes);
    // The guides are rebuilt on the outline before seams are interpolated between them.
    // OLD_reconstruire_3DL removes the zone's seams, so with at least one pair those rebuilt above
    // are replaced.
    f_coutures3DL->reconstruire(Getcontour());
    if (f_coutures3DL->GetCount() > 0)
        OLD_reconstruire_3DL();
    reconstruire_liste(*f_courbesStringSail);
    if (p_moveUpperSlides)
        AjusterPositionSlidesSuperieurs(p_elementModifie, Getcontour());
    AjusterShapeCurvesControlPointsWithVariables(!p_IsZoneModified, Getcontour());
    AjusterShapeCurvesAvecLienCourbes(!p_IsZoneModified, Getcontour(), false);
    // Tapes are kept just for zones with string-sail scripts; for the others the list is emptied
    // at each rebuild.
    if (stringSail)
        Reconstruire_StringSail(false);
    else
        f_liste_tape->vider();
    if (f_scriptSlidesActifs)
        Script_reconstruire_Slides();

    // The zone seam has to be rebuilt before the cut, which receives it together with its overlap.
    // A patch rebuild does neither, so the branches are not cut again.
    if (!patchesSeulement && f_couture_fille) {
        if (p_IsZoneModified) {
            f_couture_fille->reconstruireCoutureEtPlacerUV(Getcontour());
        } else
            f_couture_fille->reconstruireCoutureSelonContraintes(Getcontour());
        Couper_Zone(nullptr, f_couture_fille->Getrecouvrement(), p_rebuildChildElemsInZoneRefendueRecurse);
    }

    // Stops before the layers, so this mode leaves their outline and split state as they were.
    if (p_ModeReconstruction == t_mode_reconstruction::MR_CURRENTLAYER)
        return;
    // All layers receive their split state and outline before any of them is rebuilt. The
    // reference passed down is the topmost split zone: if A is split and its layer B is split as
    // well, a layer C of B gets A, not B.
    for (int32_t i = 0; i < f_layers->GetCount(); ++i) {
        t_arbre_zones& layer = *f_layers->get_element(i);
        layer.SetParentZoneRefendue(f_ParentZoneRefendue || f_ZoneRefendue);
        if (f_ParentZoneRefendue)
            layer.SetRefParentZoneRefendue(f_RefParentZoneRefendue);
        else if (f_ZoneRefendue)
            layer.SetRefParentZoneRefendue(this);
        // The copy also invalidates the layer and everything under it, so the rebuild that follows
        // starts from nothing computed on the former outline.
        layer.CopierContourZone(*this);
    }
    // MR_ALL takes the rebuild down to the layers of the layers. No modified element is passed and
    // upper slides are not moved, as both concern the zone where the rebuild began.
    for (int32_t i = 0; i < f_layers->GetCount(); ++i)
        f_layers->get_element(i)->reconstruireZone(p_typeInvalidation, p_IsZoneModified,
                                                   t_mode_reconstruction::MR_ALL, nullptr, true, false);
}

// ---------------------------------------------------------------------------------------------
// Outlines given to a layer
// ---------------------------------------------------------------------------------------------

void t_arbre_zones::CopierContourZone(t_arbre_zones& p_zone) {
    // Read through Getcontour, but written below to this zone's stored outline, f_contour_zone.
    const t_contour_zone& source = *p_zone.Getcontour();
    // Each zone owns its points and indices, so they are duplicated, and a part missing in the
    // source becomes null here too instead of keeping its former value.
    const auto copie_poly = [](const t_polygone_3d* p) {
        return p != nullptr ? t_polygone_3d::copie(*p) : nullptr;
    };
    const auto copie_indices = [](const t_liste_indice* p) {
        return p != nullptr ? std::make_unique<t_liste_indice>(*p) : nullptr;
    };
    t_contour_zone& contour = *f_contour_zone;
    contour.Setpolygone(copie_poly(source.Getpolygone()));
    contour.Setcoins(copie_poly(source.Getcoins()));
    contour.Setindices_coins(copie_indices(source.Getindices_coins()));
    contour.SetcoinsAvecRecou(copie_poly(source.GetcoinsAvecRecou()));
    contour.Setindices_coinsAvecRecou(copie_indices(source.Getindices_coinsAvecRecou()));
    // Comes after all five parts are in place, and reaches branches and layers, since their
    // outlines derive from this one.
    invaliderZone(t_type_invalidation::INVALIDE_ALL, nullptr, t_propagation_invalidation::PI_ALL);
}

void t_arbre_zones::ActualiserContourDepuisPlan() {
    // Applies to the top reference layer alone. The root zone, a zone without a plan and any other
    // layer return here with their outline unchanged.
    t_arbre_zones* racine = f_parent != nullptr ? f_parent->Getarbre_zones() : nullptr;
    if (racine == nullptr || racine == this || GetTopLayerReference() != this)
        return;
    const t_polygone_3d* polygone = nullptr;
    const t_liste_indice* indices = nullptr;
    // The mast sleeve is looked at first: with both options set, the negatives option has no
    // effect.
    if (f_useOutlineWithMastSleeve) {
        polygone = &f_parent->GetPolygoneContourAvecFourreauSansNegatifLatte();
        indices = &f_parent->GetIndicesCoinsContourAvecFourreauSansNegatifLatte();
    } else if (f_useOutlineWithNegatives) {
        polygone = &f_parent->GetPolygoneContourAvecNegatifLatte();
        indices = &f_parent->GetIndicesCoinsContourAvecNegatifLatte();
    } else {
        polygone = &f_parent->GetPolygoneContourSansNegatifLatte();
        indices = &f_parent->GetIndicesCoinsContourSansNegatifLatte();
    }
    // Copies first: the plan may answer the outline this zone is about to free.
    auto nouveauPolygone = t_polygone_3d::copie(*polygone);
    auto nouveauxIndices = std::make_unique<t_liste_indice>(*indices);
    std::unique_ptr<t_polygone_3d> coins;
    // The root's corners do not belong to the sleeve outline, so they are picked from the new
    // polygon: indices 0, 12 and 30 give its vertices 0, 12 and 30. Every index must therefore
    // exist in that polygon.
    if (f_useOutlineWithMastSleeve) {
        coins = std::make_unique<t_polygone_3d>();
        for (int32_t k : *nouveauxIndices)
            coins->ajouter(nouveauPolygone->Items(k));
    } else {
        // A root without corners gives an empty list, not null, because the list is dereferenced
        // just below.
        const t_polygone_3d* coinsRacine = racine->Getcontour()->Getcoins();
        coins =
            coinsRacine != nullptr ? t_polygone_3d::copie(*coinsRacine) : std::make_unique<t_polygone_3d>();
    }

    t_contour_zone& contour = *f_contour_zone;
    // The former parts are released here, once everything needed has been copied. From this point
    // to the last setter the outline is incomplete and must not be read.
    contour.FreeAndNilPolyAndIndices();
    // Copied before coins is moved into the outline two lines on; in the other order the pointer
    // would already be empty.
    contour.SetcoinsAvecRecou(t_polygone_3d::copie(*coins));
    contour.Setpolygone(std::move(nouveauPolygone));
    contour.Setcoins(std::move(coins));
    contour.Setindices_coins(std::move(nouveauxIndices));
    // The outline is complete again, so all that was computed from the former one, in this zone,
    // its branches and its layers, is dropped. reconstruireZone then carries on with the new
    // outline.
    invaliderZone(t_type_invalidation::INVALIDE_ALL, nullptr, t_propagation_invalidation::PI_ALL);
}

} // namespace tv
