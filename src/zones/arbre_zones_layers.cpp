// Layers of a zone: further zone trees laid over its outline, and the identifiers of a subtree.
#include "zones/arbre_zones.h"

#include "curves/polygone_3d.h"
#include "foundation/listes.h"
#include "seams/couture.h"
#include "surface/contour_zone.h"
#include "zones/plan_de_coupe.h"

#include <memory>
#include <string>
#include <utility>

namespace tv {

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

void t_arbre_zones::MAJIdentificateurs() {
    if (f_couture_fille && f_branche_a && f_branche_b) {
        f_branche_a->SetidentificateurZone(f_identificateurZone + "_A");
        f_branche_a->MAJIdentificateurs();
        f_branche_b->SetidentificateurZone(f_identificateurZone + "_B");
        f_branche_b->MAJIdentificateurs();
    }
    for (int32_t i = 0; i < f_layers->GetCount(); ++i) {
        t_arbre_zones& layer = *f_layers->get_element(i);
        layer.SetidentificateurZone(f_identificateurZone + "-" + std::to_string(i));
        layer.MAJIdentificateurs();
    }
}

} // namespace tv
