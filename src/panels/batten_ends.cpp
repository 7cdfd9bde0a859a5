// The battens' ends on a panel's contour: nodes the panel mesh must hold.
#include "curves/polygone_2d.h"
#include "curves/polygone_3d.h"
#include "foundation/tolerances.h"
#include "foundation/vect_math.h"
#include "seams/couture.h"
#include "seams/liste_coutures.h"
#include "surface/contour_zone.h"
#include "surface/sail_context.h"
#include "zones/arbre_zones.h"
#include "zones/noeud_modif_contour.h"
#include "zones/plan_de_coupe.h"

#include <cmath>
#include <vector>

namespace tv {

namespace {

// The point of the outline whose projection lies nearest p_point; false for an empty outline.
bool point_contour_le_plus_proche(t_contour_zone& p_contour, t_vect2 p_point, t_vect3& pv_point) {
    // The outline and its projection are matched by index, so the search stops at the shorter of
    // the two. A missing outline counts as length 0 and ends in the false return.
    const t_polygone_3d* polygone = p_contour.Getpolygone();
    const t_polygone_2d& projete = p_contour.Getpolygone_projete();
    const int32_t n = std::min(projete.GetCount(), polygone != nullptr ? polygone->GetCount() : 0);
    int32_t meilleur = -1;
    float distance = 0.0f;
    for (int32_t i = 0; i < n; ++i) {
        const float d = vect2_distance_sq(projete.Items(i), p_point);
        // Only vertices are compared, not points along the segments. The strict comparison keeps
        // the lowest index when two vertices are equally near.
        if (meilleur < 0 || d < distance) {
            meilleur = i;
            distance = d;
        }
    }
    if (meilleur < 0)
        return false;
    pv_point = polygone->Items(meilleur);
    return true;
}

} // namespace

// Works in two passes: it gathers one candidate point per batten end, then walks p_contour and
// keeps the candidates that coincide with one of its vertices. The result therefore follows the
// contour's order, not the battens'. It is never null; without a batten plan or its seams it is
// empty.
std::unique_ptr<t_polygone_3d> t_arbre_zones::GetBattenEndsOnContour3D(const t_polygone_3d& p_contour) {
    auto resultat = std::make_unique<t_polygone_3d>();
    const ISailContext* voile = GetVoile();
    t_plan_de_coupe* planLattes = voile != nullptr ? voile->GetPlanOfKind(kPlanKindBattens) : nullptr;
    t_arbre_zones* racineLattes = planLattes != nullptr ? planLattes->Getarbre_zones() : nullptr;
    if (racineLattes == nullptr || !racineLattes->f_coutures)
        return resultat;
    t_arbre_zones* racine = f_parent != nullptr ? f_parent->Getarbre_zones() : nullptr;
    t_contour_zone* contourRacine = racine != nullptr ? racine->Getcontour_zone() : nullptr;
    t_liste_NoeudModifContour& noeuds = racineLattes->GetListeNoeudPourModifContour();

    std::vector<t_vect3> candidats;
    const t_liste_coutures& lattes = *racineLattes->f_coutures;
    for (int32_t i = 0; i < lattes.GetCount(); ++i) {
        t_couture& latte = *lattes.get_element(i);
        const t_vect2 decalage = latte.GetOffsetCoinModifContour();
        for (int32_t extremite = 0; extremite < 2; ++extremite) {
            // An end with no offset uses the batten's own first or last 3D point. With an offset,
            // the end is looked up among the contour modification nodes instead, which needs the
            // root contour.
            if (std::fabs(decalage[static_cast<size_t>(extremite)]) <= kDecalageNul) {
                const t_polygone_3d& poly = latte.Getpolygone3d();
                if (poly.GetCount() > 0)
                    candidats.push_back(extremite == 0 ? poly.premier() : poly.dernier());
                continue;
            }
            if (contourRacine == nullptr)
                continue;
            for (int32_t k = 0; k < noeuds.GetCount(); ++k) {
                const t_NoeudModifContour noeud = noeuds.get_NoeudMC(k);
                // A node belongs to this end only if both the batten and the extremity number (0
                // first, 1 last) match. The search stops at the first such node, even when it
                // yields no point.
                if (noeud.ElemMC != &latte || noeud.indiceExtremiteElemMC != extremite)
                    continue;
                t_vect3 point{};
                if (point_contour_le_plus_proche(*contourRacine, noeud.Point2dMC, point))
                    candidats.push_back(point);
                break;
            }
        }
    }

    // The last vertex is left out because on a closed contour it repeats the first.
    for (int32_t k = 0; k + 1 < p_contour.GetCount() && !candidats.empty(); ++k) {
        const t_vect3 c = p_contour.Items(k);
        for (auto it = candidats.begin(); it != candidats.end(); ++it) {
            // A matched candidate is removed, so it is returned once at most, and each vertex
            // takes one candidate at most. Leaving the loop right after the erase matters, since
            // the iterator is no longer valid.
            if (vect3_equal_tol(*it, c, geom_tolerance)) {
                resultat->ajouter(*it);
                candidats.erase(it);
                break;
            }
        }
    }
    return resultat;
}

std::unique_ptr<t_polygone_3d> t_arbre_zones::GetBattenEndsOnPanelContour3D(int32_t p_indice) {
    const t_polygone_3d* contour = nullptr;
    // A negative index means the zone's own outline; from 0 up it selects an inner contour. Having
    // no contour gives an empty polygon, not null.
    if (p_indice >= 0)
        contour = get_contour_interne3D(p_indice);
    else if (f_contour_zone != nullptr)
        contour = f_contour_zone->Getpolygone();
    return contour != nullptr ? GetBattenEndsOnContour3D(*contour) : std::make_unique<t_polygone_3d>();
}

std::unique_ptr<t_polygone_3d> t_arbre_zones::GetBattenEndsOnPatchContour3D(int32_t p_indiceCouturePatch,
                                                                            int32_t p_indicePatch) {
    return GetBattenEndsOnContour3D(get_contour_patchInterne3D(p_indiceCouturePatch, p_indicePatch));
}

} // namespace tv
