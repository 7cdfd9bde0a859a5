// Symmetric zones: a zone marked symmetric is the mirror image of its sister branch, rebuilt after
// every plan rebuild. The mark is kept off every zone below a symmetric one.
#include "zones/arbre_zones.h"

#include "foundation/vect_math.h"
#include "seams/couture.h"
#include "surface/contour_zone.h"
#include "zones/plan_de_coupe.h"

namespace tv {

namespace {

// The zone that p_zone is a branch of, found from the plan's root: the layer itself for a branch
// of a layer, since its zone seam cut it. None without plan or when p_zone is no branch.
t_arbre_zones* zone_mere(t_arbre_zones& p_zone) {
    t_plan_de_coupe* plan = p_zone.Getparent();
    t_arbre_zones* racine = plan != nullptr ? plan->Getarbre_zones() : nullptr;
    if (racine == nullptr)
        return nullptr;
    t_arbre_zones* parent = nullptr;
    t_arbre_zones* layer = nullptr;
    if (!racine->rechercher_parent_arbre(&p_zone, parent, layer))
        return nullptr;
    return layer != nullptr ? layer : parent;
}

} // namespace

t_arbre_zones* t_arbre_zones::RebuildZoneSymmetric(bool /*p_forced*/, t_arbre_zones* /*p_arbreRef*/) {
    if (!f_IsZoneSymmetric)
        return nullptr;
    t_arbre_zones* parent = zone_mere(*this);
    if (parent == nullptr || parent->Getcouture_fille() == nullptr)
        return nullptr;
    t_arbre_zones* soeur = parent->Getbranche_a() == this ? parent->Getbranche_b() : parent->Getbranche_a();
    if (soeur == nullptr)
        return nullptr;

    t_couture& coutureFille = *parent->Getcouture_fille();
    const t_vect3 debut = coutureFille.GetPDebut();
    t_vect3 direction = vect3_sub(debut, coutureFille.GetPFin());
    t_vect3 normaleMoyenne = parent->Getcontour()->GetNormale_Moyenne();
    if (vect3_normalize(direction) <= 0.0f || vect3_normalize(normaleMoyenne) <= 0.0f)
        return nullptr;
    t_vect3 normalePlan = vect3_cross(direction, normaleMoyenne);
    // A zone seam along the mean normal spans no plane.
    if (vect3_normalize(normalePlan) <= 0.0f)
        return nullptr;
    ReproduireSymetriquement(*soeur, debut, normalePlan);
    return this;
}

t_arbre_zones* t_arbre_zones::RebuildZoneSymmetricRecurse(bool p_forced, t_arbre_zones* p_arbreRef) {
    t_arbre_zones* premier = RebuildZoneSymmetric(p_forced, p_arbreRef);
    const auto garder_premier = [&premier](t_arbre_zones* p_reconstruite) {
        if (premier == nullptr)
            premier = p_reconstruite;
    };
    if (f_couture_fille) {
        garder_premier(f_branche_a->RebuildZoneSymmetricRecurse(p_forced, p_arbreRef));
        garder_premier(f_branche_b->RebuildZoneSymmetricRecurse(p_forced, p_arbreRef));
    }
    for (int32_t i = 0; i < f_layers->GetCount(); ++i)
        garder_premier(f_layers->get_element(i)->RebuildZoneSymmetricRecurse(p_forced, p_arbreRef));
    return premier;
}

bool t_arbre_zones::isParentSymmetricRecurse() {
    t_plan_de_coupe* plan = f_parent;
    t_arbre_zones* racine = plan != nullptr ? plan->Getarbre_zones() : nullptr;
    if (racine == nullptr)
        return false;
    const t_arbre_zones* zone = this;
    // Each step climbs to the zone the current one is a branch of (a branch of a layer passes
    // the layer, then the zone under it); a tree has fewer levels than it has zones.
    for (int32_t niveau = 0; niveau < kMaxZoneTreeDepth * 2; ++niveau) {
        t_arbre_zones* parent = nullptr;
        t_arbre_zones* layer = nullptr;
        if (!racine->rechercher_parent_arbre(zone, parent, layer))
            return false;
        if ((layer != nullptr && layer->f_IsZoneSymmetric) || parent->f_IsZoneSymmetric)
            return true;
        if (parent == racine)
            return false;
        zone = parent;
    }
    return false;
}

void t_arbre_zones::SetIsZoneSymmetric(bool p_value) {
    if (f_IsZoneSymmetric == p_value)
        return;
    if (p_value) {
        if (isParentSymmetricRecurse())
            return;
        SetChildsNotSymmetricRecurse();
    }
    f_IsZoneSymmetric = p_value;
    invaliderZone(t_type_invalidation::INVALIDE_ALL, nullptr, t_propagation_invalidation::PI_ALL);
}

void t_arbre_zones::SetChildsNotSymmetricRecurse() {
    if (!f_couture_fille)
        return;
    for (t_arbre_zones* branche : {f_branche_a.get(), f_branche_b.get()}) {
        branche->SetIsZoneSymmetric(false);
        branche->SetChildsNotSymmetricRecurse();
    }
}

void t_arbre_zones::RebuildSplitLimitsAndSymmetry() {
    bool coutureFilleModifiee = false;
    RebuildZoneRefendueRecurse(false, -1, coutureFilleModifiee, true, false);
    AdjustSeamLimitsRecurse(true, kSeamLimitsOwnSwitches, kSeamLimitsPlanThreshold, nullptr);
    RebuildZoneSymmetricRecurse(false, nullptr);
}

} // namespace tv
