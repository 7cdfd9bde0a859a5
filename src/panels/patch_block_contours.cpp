// The panels of zones that are not cut into bands between seams: in a patch-block zone panel 0 is
// the whole zone and every seam cuts off one patch lying on it; in a fibres plan with straps each
// panel is the rectangle a strap covers. Neither has overlaps: the contours with and without them
// are the same.
#include "foundation/vect_math.h"
#include "panels/panel_contour.h"
#include "seams/couture.h"
#include "surface/contour_zone.h"
#include "zones/arbre_zones.h"

#include <cstdint>
#include <memory>

namespace tv {

namespace {

// The caches of one contour whose positions and contour are the same with and without overlaps.
PanelContourCaches caches_sans_recouvrement(const PanelContourLists& p_lists,
                                            const t_liste_entiers& p_positions) {
    // Each source list feeds both the plain and the without-overlap member, so the two variants
    // hold equal data and one position list indexes either contour.
    PanelContourCaches r;
    r.contour->transfererFrom(p_lists.f_contour2d);
    r.contourSansRecou->transfererFrom(p_lists.f_contour2d);
    r.contour3d->transfererFrom(p_lists.f_contour3d);
    r.contour3dSansRecou->transfererFrom(p_lists.f_contour3d);
    r.positions.transfererFrom(p_positions);
    r.positionsSansRecou.transfererFrom(p_positions);
    r.finsVirtuelles.transfererFrom(p_lists.f_finsVirtuelles);
    return r;
}

// The contour points at the indices, closed, each point after the first kept once.
void coins_uniques(const PanelContourLists& p_lists, const t_liste_indice& p_indices, t_polygone_2d& pv_coins,
                   t_polygone_3d& pv_coins3d) {
    // Each index is looked up in both contours, so the 2D and 3D corners stay parallel.
    for (int32_t k = 0; k < p_indices.GetCount(); ++k) {
        pv_coins.Ajouter(p_lists.f_contour2d.get_element(p_indices.get_valeur(k)));
        pv_coins3d.ajouter(p_lists.f_contour3d.get_element(p_indices.get_valeur(k)));
    }
    pv_coins.fermer();
    pv_coins3d.fermer();
    // Starting at 1 keeps the first point from being compared with its closing copy. Indices 0, 3,
    // 3, 5 give P0 P3 P3 P5 P0 once closed, and then P0 P3 P5 P0. Walking j downwards means a
    // removal shifts only entries already compared.
    for (int32_t i = 1; i < pv_coins.GetCount(); ++i)
        for (int32_t j = pv_coins.GetCount() - 1; j > i; --j)
            if (vect2_equal_tol(pv_coins.get_element(j), pv_coins.get_element(i), geom_tolerance)) {
                // Equality is tested in the plane only; the same index goes from both lists to
                // keep them in step.
                pv_coins.supprimer_element(j);
                pv_coins3d.supprimer_element(j);
            }
}

} // namespace

void t_arbre_zones::BuildPatchBlockPanelContour(int32_t p_indice, int32_t p_indicePointReference) {
    t_contour_zone* contour = Getcontour();
    if (contour == nullptr || contour->Getpolygone() == nullptr) {
        // Empty caches are stored even without an outline, so the panel's entry is still written.
        store_panel_contours(*this, p_indice, {});
        return;
    }
    const ZoneOutlineLists outline(*contour);
    PanelContourLists w;
    if (p_indice == 0) {
        w.f_contour2d.transfererFrom(outline.f_polygone2d);
        w.f_contour3d.transfererFrom(outline.f_polygone3d);
        virtual_ends_from_corners(*contour->Getindices_coins(), outline.f_polygone3d, w.f_finsVirtuelles);
        // No seam positions are passed for the whole zone; its corners come straight from the
        // zone's contour below instead of through coins_uniques.
        PanelContourCaches r = caches_sans_recouvrement(w, {});
        r.coins->transfererFrom(contour->Getcoins_projete());
        r.coinsRecou->transfererFrom(contour->Getcoins_projete());
        if (contour->Getcoins() != nullptr) {
            r.coins3d->transfererFrom(*contour->Getcoins());
            r.coins3dRecou->transfererFrom(*contour->Getcoins());
        }
        store_panel_contours(*this, p_indice, std::move(r));
        return;
    }

    // The patch cut off by seam i - 1, on the side facing the reference point.
    t_couture& s = *get_couture(p_indice - 1);
    const t_polygone_2d& poly2d = s.Getpolygone2d_projection();
    const t_polygone_3d& poly3d = s.Getpolygone3d();
    // The seam's points open the contour, so its ends are index 0 and dernier, each both a corner
    // and a seam position. A seam of 5 points gives 0 and 4.
    w.f_coins.ajouter(0);
    w.f_coinsRecou.ajouter(0);
    w.f_debutsCoutures.ajouter(0);
    // Stopping at the shorter polygon keeps one 3D point for each 2D point.
    for (int32_t k = 0; k < poly3d.GetCount() && k < poly2d.GetCount(); ++k) {
        w.f_contour2d.Ajouter(poly2d.get_element(k));
        w.f_contour3d.ajouter(poly3d.get_element(k));
    }
    const int32_t dernier = w.f_contour2d.GetCount() - 1;
    w.f_coins.ajouter(dernier);
    w.f_coinsRecou.ajouter(dernier);
    w.f_debutsCoutures.ajouter(dernier);

    const int32_t t = FindContourIndexFacingSeamMiddle(outline.f_polygone2d, s, p_indicePointReference);
    const int32_t ip1 = s.Getip1();
    const int32_t ip2 = s.Getip2();
    // True when t lies on the ascending cyclic walk from ip2 round to ip1. With ip1 = 2 and ip2 =
    // 8, t = 9 gives true and t = 5 false; with ip1 = 8 and ip2 = 2, t = 5 gives true.
    const bool croissant = (ip2 <= t && t <= ip1) || (t <= ip1 && ip1 <= ip2) || (ip1 <= ip2 && ip2 <= t);
    // Taken before the walk so that only the corners it adds become virtual ends, not the seam's
    // own two.
    const int32_t avant = w.f_coins.GetCount();
    WalkZoneOutline(w, croissant, ip1, ip2, outline);
    for (int32_t k = avant; k < w.f_coins.GetCount(); ++k)
        w.f_finsVirtuelles.ajouter(w.f_coins.get_valeur(k));
    w.f_contour2d.fermer();
    w.f_contour3d.fermer();
    // Done before the corners are built, because coins_uniques looks its indices up in these
    // contours.
    RemoveContourDuplicates(w);

    PanelContourCaches r = caches_sans_recouvrement(w, w.f_debutsCoutures);
    coins_uniques(w, w.f_coins, *r.coins, *r.coins3d);
    coins_uniques(w, w.f_coinsRecou, *r.coinsRecou, *r.coins3dRecou);
    store_panel_contours(*this, p_indice, std::move(r));
}

void t_arbre_zones::BuildStrapPanelContour(int32_t p_indice) {
    t_contour_zone* contour = Getcontour();
    t_couture& s = *get_couture(p_indice);
    const t_polygone_3d& poly = s.Getpolygone3d();
    // With fewer than two points the strap has no direction to build a rectangle from.
    if (contour == nullptr || poly.GetCount() < 2) {
        store_panel_contours(*this, p_indice, {});
        return;
    }
    const t_vect3 P0 = poly.premier();
    const t_vect3 P1 = poly.dernier();
    const float L = poly.longueur_dev();
    const float w = s.Getrecouvrement();
    // Unit direction from the strap's first point to its last; on a straight strap, bout below
    // coincides with P1.
    t_vect3 u = vect3_sub(P0, P1);
    vect3_normalize(u);
    // The normal at the first point alone sets the side direction, so the rectangle is flat.
    t_vect3 cote = vect3_cross(s.GetNormalePt(0), u);
    vect3_normalize(cote);
    // The seam's overlap is the strap's full width: 0.4 puts the long edges 0.2 either side of the
    // axis.
    const t_vect3 gauche = vect3_scale(cote, 0.5f * w);
    const t_vect3 droite = vect3_scale(cote, -0.5f * w);
    const t_vect3 milieu = vect3_add_scaled(P0, u, 0.5f * L);
    const t_vect3 bout = vect3_add_scaled(P0, u, L);
    PanelContourLists lists;
    for (const t_vect3& P :
         {P0, vect3_add(P0, gauche), vect3_add(milieu, gauche), vect3_add(bout, gauche), P1,
          vect3_add(bout, droite), vect3_add(milieu, droite), vect3_add(P0, droite), P0}) {
        lists.f_contour3d.ajouter(P);
        lists.f_contour2d.Ajouter(contour->Projeter_Point3d_Sur_PlanRef(P));
    }
    t_liste_entiers positions;
    // Points 0 and 4 of the loop are P0 and P1, the strap's two ends.
    positions.ajouter(0);
    positions.ajouter(4);
    PanelContourCaches r = caches_sans_recouvrement(lists, positions);
    // Skips 2 and 6, the middles of the long edges, and repeats 0 to close the polygon.
    for (int32_t k : {0, 1, 3, 4, 5, 7, 0}) {
        r.coins->Ajouter(lists.f_contour2d.get_element(k));
        r.coinsRecou->Ajouter(lists.f_contour2d.get_element(k));
        r.coins3d->ajouter(lists.f_contour3d.get_element(k));
        r.coins3dRecou->ajouter(lists.f_contour3d.get_element(k));
    }
    store_panel_contours(*this, p_indice, std::move(r));
}

} // namespace tv
