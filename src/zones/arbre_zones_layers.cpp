// Layers of a zone: further zone trees laid over its outline; the identifiers of a subtree and the
// searches by identifier and for a zone's parent.
#include "zones/arbre_zones.h"

#include "curves/polygone_3d.h"
#include "foundation/listes.h"
#include "seams/couture.h"
#include "seams/liste_coutures.h"
#include "surface/contour_zone.h"
#include "zones/plan_de_coupe.h"
#include "zones/script_decoupe.h"

#include <memory>
#include <string>
#include <utility>

namespace tv {

// Grows, shrinks and searches the layers of a zone, each a zone tree of its own that starts from a
// copy of the outline. CreateNewLayer hands the new tree over when p_AddToLayerList is false;
// otherwise f_layers owns it and the caller only borrows it. A layer's identifier holds its rank
// in the list, so adding or deleting one ends with MAJIdentificateurs, and an identifier kept from
// before may then name another zone. The searches go down through layers and branches and clear
// their output pointers on entry.
OwnedOrBorrowed<t_arbre_zones> t_arbre_zones::CreateNewLayer(bool p_AddToLayerList) {
    const t_contour_zone& source = p_AddToLayerList ? *Getcontour() : *f_contour_zone;
    const auto copie_poly = [](const t_polygone_3d* p) {
        return p != nullptr ? t_polygone_3d::copie(*p) : nullptr;
    };
    const auto copie_indices = [](const t_liste_indice* p) {
        return p != nullptr ? std::make_unique<t_liste_indice>(*p) : nullptr;
    };
    auto layer = std::make_unique<t_arbre_zones>(
        copie_poly(source.Getcoins()), copie_indices(source.Getindices_coins()),
        copie_poly(source.Getpolygone()), f_parent, copie_poly(source.GetcoinsAvecRecou()),
        copie_indices(source.Getindices_coinsAvecRecou()));

    layer->f_SurfaceReferenceType = f_SurfaceReferenceType;
    layer->f_LayerReference = this;
    layer->SetParentZoneRefendue(f_ParentZoneRefendue || f_ZoneRefendue);
    // A reference already inherited is passed on unchanged; this zone becomes the reference only
    // when it inherited none.
    if (f_ParentZoneRefendue)
        layer->SetRefParentZoneRefendue(f_RefParentZoneRefendue);
    else if (f_ZoneRefendue)
        layer->SetRefParentZoneRefendue(this);
    if (EstZoneRacineDuPlan()) {
        layer->f_useOutlineWithNegatives = f_parent->GetuseOutlineWithNegatives();
        layer->f_useOutlineWithMastSleeve = f_parent->GetuseOutlineWithMastSleeve();
    }

    // A zone without a guide leaves the layer its own default one.
    if (f_couture_mailleur) {
        std::unique_ptr<t_couture> guide = f_couture_mailleur->get_copie();
        // The copied guide must refer to the layer. The raw pointer stays good when the layer's
        // unique_ptr is moved into the list later.
        guide->SetParent(layer.get());
        layer->Setcouture_mailleur(std::move(guide));
    }
    layer->f_angle_decalage_generatrice = f_angle_decalage_generatrice;
    layer->SetMethodeMailleur(f_methodeMailleur);
    layer->Setfacteur_precision_maillage(f_facteur_precision_maillage);
    layer->SetSeamToSeamCornerAngleThresholdRad(f_SeamToSeamCornerAngleThresholdRad);

    if (!p_AddToLayerList)
        return layer;
    t_arbre_zones* ajoute = layer.get();
    f_layers->ajouter(std::move(layer));
    MAJIdentificateurs();
    return OwnedOrBorrowed<t_arbre_zones>::Borrow(ajoute);
}

// Works from the top down because a child's identifier is built from its parent's. The zone it is
// called on keeps its own. If that is "A", its layers become "A-0" and "A-1", and the first layer
// of "A-1" becomes "A-1-0".
void t_arbre_zones::MAJIdentificateurs() {
    if (EstCoupee()) {
        f_branche_a->SetidentificateurZone(GetIdentificateurBrancheA());
        f_branche_a->MAJIdentificateurs();
        f_branche_b->SetidentificateurZone(GetIdentificateurBrancheB());
        f_branche_b->MAJIdentificateurs();
    }
    for (int32_t i = 0; i < f_layers->GetCount(); ++i) {
        t_arbre_zones& layer = *f_layers->get_element(i);
        layer.SetidentificateurZone(f_identificateurZone + "-" + std::to_string(i));
        layer.MAJIdentificateurs();
    }
}

void t_arbre_zones::DeleteLayer(int32_t p_idLayer, bool /*p_keepSubLayers*/) {
    if (p_idLayer < 0 || p_idLayer >= f_layers->GetCount())
        return;
    // Its own layers take its place, in order, whatever the caller asks: every caller keeps them.
    t_Liste_arbre_zones& sousLayers = f_layers->get_element(p_idLayer)->GetLayers();
    // Inserting just after the layer keeps p_idLayer valid for the final removal. With layers L0,
    // L1, L2 and L1 holding S0 and S1, deleting 1 inserts at 2 and 3, and leaves L0, S0, S1, L2.
    int32_t position = p_idLayer + 1;
    while (sousLayers.GetCount() > 0) {
        // Detached first, so that it outlives the layer that held it; taking element 0 each time
        // keeps the order and ends the loop.
        std::unique_ptr<t_arbre_zones> sousLayer = sousLayers.supprimerSansDetruire(0);
        sousLayer->f_LayerReference = this;
        f_layers->inserer(std::move(sousLayer), position++);
    }
    f_layers->supprimer(p_idLayer);
    MAJIdentificateurs();
}

// Depth first, and the first match wins: the zone itself, then each layer with its subtree, then
// branch a and branch b.
bool t_arbre_zones::rechercher_arbre_par_identificateurZone(const std::string& p_identificateur,
                                                            t_arbre_zones*& pv_arbre) {
    const auto correspond = [&p_identificateur](t_arbre_zones& p_zone) {
        return p_zone.f_identificateurZone == p_identificateur ||
               p_zone.GetidentificateurZoneGlobal() == p_identificateur;
    };
    pv_arbre = nullptr;
    if (correspond(*this)) {
        pv_arbre = this;
        return true;
    }
    for (int32_t i = 0; i < f_layers->GetCount(); ++i) {
        t_arbre_zones& layer = *f_layers->get_element(i);
        if (correspond(layer)) {
            pv_arbre = &layer;
            return true;
        }
        if (layer.rechercher_arbre_par_identificateurZone(p_identificateur, pv_arbre))
            return true;
    }
    for (t_arbre_zones* branche : {f_branche_a.get(), f_branche_b.get()})
        if (branche != nullptr &&
            branche->rechercher_arbre_par_identificateurZone(p_identificateur, pv_arbre))
            return true;
    pv_arbre = nullptr;
    return false;
}

// Compares p_arbre by address with branches. When the parent lies deeper among the layer's
// branches, it is returned as it is, with pv_Layer null.
bool t_arbre_zones::rechercher_parent_arbre(const t_arbre_zones* p_arbre, t_arbre_zones*& pv_arbreParent,
                                            t_arbre_zones*& pv_Layer) {
    pv_arbreParent = nullptr;
    pv_Layer = nullptr;
    if (p_arbre == nullptr)
        return false;
    if (p_arbre == f_branche_a.get() || p_arbre == f_branche_b.get()) {
        pv_arbreParent = this;
        return true;
    }
    for (int32_t i = 0; i < f_layers->GetCount(); ++i) {
        t_arbre_zones* layer = f_layers->get_element(i);
        if (layer->rechercher_parent_arbre(p_arbre, pv_arbreParent, pv_Layer)) {
            // A branch of the layer hangs, through the layer, on this zone.
            if (pv_arbreParent == layer) {
                // This is repeated at each level: for a branch of layer M of layer L of zone Z, L
                // answers L with M, then Z answers Z with L.
                pv_arbreParent = this;
                pv_Layer = layer;
            }
            return true;
        }
    }
    for (t_arbre_zones* branche : {f_branche_a.get(), f_branche_b.get()})
        if (branche != nullptr && branche->rechercher_parent_arbre(p_arbre, pv_arbreParent, pv_Layer))
            return true;
    return false;
}

// Compares the local identifier, not the global one. Direct branches are tried first, then the
// layers, then the deeper branches.
bool t_arbre_zones::rechercher_parent_arbre_par_identificateurZone(const std::string& p_identificateur,
                                                                   t_arbre_zones*& pv_arbreParent,
                                                                   t_arbre_zones*& pv_Layer,
                                                                   bool /*p_SelfIsLayer*/) {
    pv_arbreParent = nullptr;
    pv_Layer = nullptr;
    for (t_arbre_zones* branche : {f_branche_a.get(), f_branche_b.get()})
        if (branche != nullptr && branche->f_identificateurZone == p_identificateur) {
            pv_arbreParent = this;
            return true;
        }
    for (int32_t i = 0; i < f_layers->GetCount(); ++i) {
        t_arbre_zones* layer = f_layers->get_element(i);
        if (layer->rechercher_parent_arbre_par_identificateurZone(p_identificateur, pv_arbreParent, pv_Layer,
                                                                  true)) {
            // A direct branch of the layer comes back with pv_Layer null. If the match was a
            // sublayer or its direct branch, pv_Layer is already set and the pair stays as the
            // layer returned it.
            if (pv_arbreParent == layer && pv_Layer == nullptr) {
                pv_arbreParent = this;
                pv_Layer = layer;
            }
            return true;
        }
        // The recursion above does not look at the layer's own identifier, so it is tested here.
        if (layer->f_identificateurZone == p_identificateur) {
            pv_arbreParent = this;
            pv_Layer = layer;
            return true;
        }
    }
    for (t_arbre_zones* branche : {f_branche_a.get(), f_branche_b.get()})
        if (branche != nullptr && branche->rechercher_parent_arbre_par_identificateurZone(
                                      p_identificateur, pv_arbreParent, pv_Layer, false))
            return true;
    return false;
}

t_bufferCopiePortionArbre::t_bufferCopiePortionArbre() = default;
t_bufferCopiePortionArbre::~t_bufferCopiePortionArbre() = default;

} // namespace tv
