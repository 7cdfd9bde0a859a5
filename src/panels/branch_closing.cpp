// The outline of a branch of a cut zone, closed along the zone seam: the cut gives the branch
// the parent's outline on its side with the seam's two end points; the seam's inner points close
// it, and the seam's overlap moves that stretch out as for a panel.
#include "curves/crossings2d.h"
#include "foundation/tolerances.h"
#include "foundation/vect_math.h"
#include "panels/panel_contour.h"
#include "panels/panel_operations.h"
#include "seams/couture.h"
#include "surface/contour_zone.h"
#include "zones/arbre_zones.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace tv {

namespace {

// The segment of the parent outline at the seam's end p_fin (0: its first point, else its last):
// where the line from that end into the seam crosses the outline nearest to it; -1 when it does
// not.
int32_t ancre_sur_parent(const t_polygone_3d& p_seam, bool p_debut, t_contour_zone& p_parent) {
    // A single point gives no direction to extend, so there is no anchor.
    const int32_t n = p_seam.GetCount();
    if (n < 2)
        return -1;
    // With p_debut true the walk starts at the first point and goes forward; otherwise it starts
    // at the last and goes backward.
    const int32_t iBout = p_debut ? 0 : n - 1;
    const int32_t pas = p_debut ? 1 : -1;
    const t_vect2 bout = p_parent.Projeter_Point3d_Sur_PlanRef(p_seam.get_element(iBout));
    t_vect2 vers = bout;
    // Points that project onto the end itself are skipped, as they would leave the line without a
    // usable direction.
    for (int32_t i = iBout + pas; i >= 0 && i < n; i += pas) {
        vers = p_parent.Projeter_Point3d_Sur_PlanRef(p_seam.get_element(i));
        if (!vect2_equal_tol(vers, bout, geom_tolerance))
            break;
    }
    t_res_idpoly res;
    // The direction runs from inside the seam towards its end, so it points out of the seam. Only
    // the first two crossings are then compared by their distance to the end.
    IntersectLineWithPolyline(p_parent.Getpolygone_projete(), bout, vect2_sub(bout, vers), res);
    const int32_t nombre = std::min(res.nombre, 2);
    int32_t meilleur = -1;
    for (int32_t k = 0; k < nombre; ++k)
        if (meilleur < 0 || vect2_distance_sq(res.point[static_cast<size_t>(k)], bout) <
                                vect2_distance_sq(res.point[static_cast<size_t>(meilleur)], bout))
            meilleur = k;
    return meilleur < 0 ? -1 : res.indice[static_cast<size_t>(meilleur)];
}

// Copies the list without its final index, the one of the closing point: 0, 4, 9 becomes 0, 4. A
// null list gives an empty one.
t_liste_indice sans_dernier(const t_liste_indice* p_liste) {
    t_liste_indice r;
    if (p_liste != nullptr)
        for (int32_t i = 0; i + 1 < p_liste->GetCount(); ++i)
            r.ajouter(p_liste->get_valeur(i));
    return r;
}

std::unique_ptr<t_polygone_3d> points_aux(const t_polygone_3d& p_poly, const t_liste_indice& p_indices) {
    auto r = std::make_unique<t_polygone_3d>();
    for (int32_t i = 0; i < p_indices.GetCount(); ++i)
        r->ajouter(p_poly.get_element(p_indices.get_valeur(i)));
    return r;
}

} // namespace

void CloseBranchContourAlongZoneSeam(t_arbre_zones& p_branche, t_couture& p_couture,
                                     t_arbre_zones& p_zoneParent, bool p_option, float p_demiRecou) {
    t_contour_zone* contour = p_branche.f_contour_zone.get();
    if (contour == nullptr || contour->Getpolygone() == nullptr || contour->Getindices_coins() == nullptr)
        return;
    // The work is done on a copy, and the contour keeps its old outline until the setters at the
    // end. The closing point is removed first so that the seam can be appended after the last real
    // point.
    auto poly = std::make_unique<t_polygone_3d>(*contour->Getpolygone());
    if (poly->GetCount() > 0)
        poly->supprimer_element(poly->GetCount() - 1);
    if (poly->GetCount() == 0)
        return;

    // The seam runs on from the outline's last point.
    const t_polygone_3d& seam = p_couture.Getpolygone3d();
    const int32_t n = seam.GetCount();
    bool sens = true;
    if (n > 0) {
        const float versFin = vect3_distance_sq(seam.premier(), poly->dernier());
        const float versDebut = vect3_distance_sq(seam.premier(), poly->premier());
        // True when the seam's first point is nearer the outline's end than its start, so the seam
        // is read forward. Equal distances read it backward.
        sens = !(versFin >= versDebut);
    }
    t_liste_indice K = sans_dernier(contour->Getindices_coins());
    // Index of the outline point where the seam stretch begins, taken before the seam's points are
    // added.
    const int32_t debut = poly->GetCount() - 1;
    // The seam's two end points are already in the outline, so only the inner ones are added. For
    // a seam of 4 points this adds 1, 2 when read forward and 2, 1 when read backward.
    for (int32_t k = 1; k + 1 < n; ++k)
        poly->ajouter(seam.get_element(sens ? k : n - 1 - k));
    poly->fermer();
    if (poly->GetCount() == 1)
        poly->ajouter(poly->premier());
    const int32_t fermeture = poly->GetCount() - 1;
    K.ajouter(fermeture);

    // These copies serve when no overlap is placed. Seam points are only appended, so the earlier
    // corner indices stay valid and just the closing one needs correcting below. Missing overlap
    // lists start from the plain ones.
    auto indices = std::make_unique<t_liste_indice>(*contour->Getindices_coins());
    auto indicesRecou = std::make_unique<t_liste_indice>(
        contour->Getindices_coinsAvecRecou() != nullptr ? *contour->Getindices_coinsAvecRecou() : *indices);
    std::unique_ptr<t_polygone_3d> coins = std::make_unique<t_polygone_3d>(
        contour->Getcoins() != nullptr ? *contour->Getcoins() : t_polygone_3d());
    std::unique_ptr<t_polygone_3d> coinsRecou = std::make_unique<t_polygone_3d>(
        contour->GetcoinsAvecRecou() != nullptr ? *contour->GetcoinsAvecRecou() : *coins);

    t_contour_zone* parent = p_zoneParent.Getcontour();
    // Here the half overlap only decides whether the stretch is moved; its value is not passed on
    // to PlaceSeamOverlaps.
    if (p_demiRecou > 0.0f && parent != nullptr && parent->Getpolygone() != nullptr) {
        int32_t ancreDebut = ancre_sur_parent(seam, true, *parent);
        int32_t ancreFin = ancre_sur_parent(seam, false, *parent);
        // The anchors were found in the seam's own order. When the seam is read backward they are
        // exchanged, so that the start anchor goes with the stretch's first point.
        if (!sens)
            std::swap(ancreDebut, ancreFin);
        PanelContourLists w;
        // The projected outline is built while poly still holds its points, before they are
        // transferred to the working lists.
        for (const t_vect3& P : poly->Elements())
            w.f_contour2d.Ajouter(parent->Projeter_Point3d_Sur_PlanRef(P));
        w.f_contour3d.transfererFrom(*poly);
        w.f_coins.transfererFrom(K);
        w.f_coinsRecou.transfererFrom(sans_dernier(indicesRecou.get()));
        // One seam stretch is described, from the outline's old last point to the closing point,
        // with one entry in each of the start, end and anchor lists.
        w.f_debutsCoutures.ajouter(debut);
        w.f_finsCoutures.ajouter(fermeture);
        w.f_ancresDebut.push_back(ancreDebut);
        w.f_ancresFin.push_back(ancreFin);
        const ZoneOutlineLists outlineParent(*parent);
        PlaceSeamOverlaps(w, p_option, {sens}, {&p_couture}, p_zoneParent, outlineParent);
        poly->transfererFrom(w.f_contour3d);
        // Each corner index names its corner: the corners are taken where the indices point.
        w.f_coins.trierEtRetirerDoublon();
        w.f_coinsRecou.trierEtRetirerDoublon();
        // Placing the overlap can change the number of points, so the closing index is read again.
        // Indices at or past it are dropped and it is added once: with fin 9, corners 0, 4, 9, 11
        // become 0, 4, 9. This relies on the sorting just above.
        const int32_t fin = poly->GetCount() - 1;
        while (w.f_coins.GetCount() > 0 && w.f_coins.get_valeur(w.f_coins.GetCount() - 1) >= fin)
            w.f_coins.supprimer_element(w.f_coins.GetCount() - 1);
        while (w.f_coinsRecou.GetCount() > 0 &&
               w.f_coinsRecou.get_valeur(w.f_coinsRecou.GetCount() - 1) >= fin)
            w.f_coinsRecou.supprimer_element(w.f_coinsRecou.GetCount() - 1);
        w.f_coins.ajouter(fin);
        w.f_coinsRecou.ajouter(fin);
        indices = std::make_unique<t_liste_indice>(w.f_coins);
        indicesRecou = std::make_unique<t_liste_indice>(w.f_coinsRecou);
        coins = points_aux(*poly, *indices);
        coinsRecou = points_aux(*poly, *indicesRecou);
    }

    const int32_t closingIndex = poly->GetCount() - 1;
    // The last corner is the closing point. Without an overlap it still holds the old outline's
    // closing index: corners 0, 2, 4 become 0, 2, 6 if the outline now has 7 points. Empty lists
    // stay empty.
    for (t_liste_indice* liste : {indices.get(), indicesRecou.get()})
        if (liste->GetCount() > 0)
            liste->SET_valeur(liste->GetCount() - 1, closingIndex);
    // Makes the last point an exact copy of the first in the outline and both corner lists, so
    // that they close without a rounding gap.
    for (t_polygone_3d* p : {coins.get(), poly.get(), coinsRecou.get()})
        if (p->GetCount() > 0)
            p->set_element(p->GetCount() - 1, p->premier());
    // The outline, indices and corner points are handed over together once all are final, because
    // the indices only have meaning for this outline.
    contour->Setpolygone(std::move(poly));
    contour->Setindices_coins(std::move(indices));
    contour->Setcoins(std::move(coins));
    contour->Setindices_coinsAvecRecou(std::move(indicesRecou));
    contour->SetcoinsAvecRecou(std::move(coinsRecou));
}

} // namespace tv
