// The dart of a zone seam: the panels on either side of it developed and laid against each other,
// or, when a seam of a branch ends on it, strips developed along it.
#include "zones/arbre_zones.h"

#include "curves/polygone_2d.h"
#include "curves/polygone_3d.h"
#include "curves/splines.h"
#include "flat_panels/image_base.h"
#include "foundation/vect_math.h"
#include "panels/dart_splines.h"
#include "panels/panel_driver.h"
#include "seams/couture.h"
#include "seams/liste_coutures.h"
#include "surface/contour_zone.h"
#include "zones/zone_operations.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace tv {

namespace {

// A zone seam end lies on it within the larger of its overlap and this fraction of its chord.
constexpr float kToleranceCordeExtremite = 0.005f;

void ajouter_extremites(t_couture& p_couture, t_liste_vect3& pv_liste) {
    const t_polygone_3d& poly = p_couture.Getpolygone3d();
    if (poly.GetCount() >= 1)
        pv_liste.ajouter(poly.premier());
    if (poly.GetCount() >= 2)
        pv_liste.ajouter(poly.dernier());
}

} // namespace

void t_arbre_zones::FillListeExtremitesCoutures(t_liste_vect3& pv_liste, bool p_couturesFilles,
                                                bool p_recursif, bool p_coutures) {
    if (const auto& slot = GetZonePanelOperations().FillListeExtremitesCoutures) {
        slot(*this, pv_liste, p_couturesFilles, p_recursif, p_coutures);
        return;
    }
    if (p_coutures)
        for (int32_t i = 0; i < NbCoutures(); ++i)
            ajouter_extremites(*get_couture(i), pv_liste);
    if (f_couture_fille) {
        if (p_couturesFilles)
            ajouter_extremites(*f_couture_fille, pv_liste);
        if (p_recursif) {
            if (f_branche_a)
                f_branche_a->FillListeExtremitesCoutures(pv_liste, p_couturesFilles, p_recursif, p_coutures);
            if (f_branche_b)
                f_branche_b->FillListeExtremitesCoutures(pv_liste, p_couturesFilles, p_recursif, p_coutures);
        }
    }
    if (p_recursif)
        for (int32_t i = 0; i < f_layers->GetCount(); ++i)
            f_layers->get_element(i)->FillListeExtremitesCoutures(pv_liste, p_couturesFilles, p_recursif,
                                                                  p_coutures);
}

bool t_arbre_zones::ExtremiteSurCoutureFille(bool p_brancheA, bool p_brancheB) {
    if (!EstCoupee())
        return false;
    const t_polygone_3d& separation = f_couture_fille->Getpolygone3d();
    const float tolerance =
        std::max(f_couture_fille->Getrecouvrement(), kToleranceCordeExtremite * separation.longueur_corde());
    t_liste_vect3 extremites;
    if (p_brancheA)
        f_branche_a->FillListeExtremitesCoutures(extremites, true, true, true);
    if (p_brancheB)
        f_branche_b->FillListeExtremitesCoutures(extremites, true, true, true);
    return ExtremiteSurInterieur(separation, tolerance, extremites);
}

} // namespace tv
