// Symmetric zones: a zone marked symmetric is the mirror image of its sister branch, rebuilt after
// every plan rebuild. The mark is kept off every zone below a symmetric one.
#include "zones/arbre_zones.h"

#include "foundation/vect_math.h"
#include "seams/couture.h"
#include "surface/contour_zone.h"
#include "zones/plan_de_coupe.h"

#include <vector>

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

// The split marks of p_zone and of every zone below it, in the order the passes visit them.
void marques_refendues(const t_arbre_zones& p_zone, std::vector<bool>& pv_marques) {
    pv_marques.push_back(p_zone.GetZoneRefendue());
    for (const t_arbre_zones* branche : {p_zone.Getbranche_a(), p_zone.Getbranche_b()})
        if (p_zone.Getcouture_fille() != nullptr && branche != nullptr)
            marques_refendues(*branche, pv_marques);
    const t_Liste_arbre_zones& layers = p_zone.GetLayers();
    for (int32_t i = 0; i < layers.GetCount(); ++i)
        marques_refendues(*layers.get_element(i), pv_marques);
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
    // A symmetric zone takes its split marks from its sister's only when it is mirrored, after the
    // split zones' seams were straightened. A tree whose marks the mirroring changed passes again,
    // as the next reading of its record would: a seam between a split zone and one that became
    // split is straightened now, not at the next save and reopen. The seam ends snap in the first
    // pass only, as in the one pass of that next reading: a snap moves an end to the middle of a
    // seam end and its tangent's crossing with the outline, and a second one moved it on again.
    for (int32_t passe = 0; passe < 2; ++passe) {
        bool coutureFilleModifiee = false;
        RebuildZoneRefendueRecurse(false, -1, coutureFilleModifiee, true, false);
        if (passe == 0)
            AdjustSeamLimitsRecurse(true, kSeamLimitsOwnSwitches, kSeamLimitsPlanThreshold, nullptr);
        std::vector<bool> marques;
        marques_refendues(*this, marques);
        if (RebuildZoneSymmetricRecurse(false, nullptr) == nullptr)
            return;
        std::vector<bool> apres;
        marques_refendues(*this, apres);
        if (apres == marques)
            return;
    }
}

} // namespace tv
