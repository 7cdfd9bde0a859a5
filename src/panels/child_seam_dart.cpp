// The dart of a zone seam: the panels on either side of it developed and laid against each other,
// or, when a seam of a branch ends on it, strips developed along it.
#include "zones/arbre_zones.h"

#include "curves/courbe.h"
#include "curves/crossings2d.h"
#include "curves/polygone_2d.h"
#include "curves/polygone_3d.h"
#include "curves/splines.h"
#include "flat_panels/image_base.h"
#include "foundation/tolerances.h"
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

namespace {

// The point that finds a branch's panel beside the zone seam moves this fraction of the seam's
// overlap into the branch, or kDecalagePanneauMin when the overlap is below kRecouvrementMin.
constexpr float kFractionRecouvrementPanneau = 0.1f;
constexpr float kDecalagePanneauMin = 0.0001f;
constexpr float kRecouvrementMin = 1e-5f;
// The lines the approximate dart is developed between start this fraction of the zone seam's
// chord away from it and come closer by kRapprochementLigne until they cross the outline at
// least kLongueurLigneMin chords apart, at most kEssaisLigne times.
constexpr float kEcartLigneInitial = 0.1f;
constexpr float kRapprochementLigne = 2.0f / 3.0f;
constexpr float kLongueurLigneMin = 0.75f;
constexpr int32_t kEssaisLigne = 11;
// Points of the seam copies the strips are developed between, and samples of the approximate
// dart (its two ends included).
constexpr int32_t kPointsBande = 50;
constexpr int32_t kEchantillonsPinceApprochee = 11;

// The crossings with p_contour of the line through p_depart + e p_normale along p_direction, e
// starting at kEcartLigneInitial p_corde (p_signe -1: on the other side, 0: the line through
// p_depart itself) and shrinking until the crossings lie more than kLongueurLigneMin p_corde apart;
// those of the last try when none do.
t_res_idpoly ligne_parallele(const t_polygone_2d& p_contour, t_vect2 p_depart, t_vect2 p_direction,
                             t_vect2 p_normale, float p_corde, float p_signe) {
    t_res_idpoly res;
    float e = kEcartLigneInitial * p_corde;
    for (int32_t essai = 0; essai < kEssaisLigne; ++essai) {
        IntersectLineWithPolyline(p_contour, vect2_add_scaled(p_depart, p_normale, p_signe * e), p_direction,
                                  res);
        if (res.nombre == 2 && vect2_distance(res.point[0], res.point[1]) > kLongueurLigneMin * p_corde)
            break;
        e *= kRapprochementLigne;
    }
    return res;
}

// The edge along the second row of a strip developed from two rows of stations, walked between its
// grain points the short way round the outline; empty when the strip gives no single shape.
t_polygone_2d bord_bande_developpee(const std::vector<t_vect3>& p_cote,
                                    const std::vector<t_vect3>& p_milieu) {
    t_polygone_2d bord;
    const std::unique_ptr<t_ImageBase> developpee = DevelopTwoRowStrip(p_cote, p_milieu);
    if (developpee == nullptr)
        return bord;
    const t_ImageBase& bande = *developpee;
    const int32_t n = bande.DerPtContour() + 1;
    const int32_t debut = bande.GetIdDroitFil1();
    const int32_t fin = bande.GetIdDroitFil2();
    if (n < 2 || debut < 0 || fin < 0 || debut >= n || fin >= n)
        return bord;
    const int32_t avant = (fin - debut + n) % n;
    const int32_t pas = avant <= n - avant ? 1 : -1;
    for (int32_t k = debut;; k = (k + pas + n) % n) {
        bord.Ajouter(bande.get_pointXY(k));
        if (k == fin)
            break;
    }
    return bord;
}

std::vector<t_vect3> points_de(const t_polygone_3d& p_poly) {
    std::vector<t_vect3> points;
    for (const t_vect3& p : p_poly)
        points.push_back(p);
    return points;
}

} // namespace

namespace {

// The edge along the zone seam of the panel beside it in branch p_branche, in the edge's frame: the
// split zone's whole panel when the seam separates split zones on that side, else the panel of the
// branch next to the seam's middle developed with the seam as its reference.
BordNormalise bord_cote_couture_fille(t_arbre_zones& p_zone, t_couture& p_couture, t_arbre_zones& p_branche,
                                      bool p_separation) {
    BordNormalise vide;
    if (p_separation) {
        t_arbre_zones* refendue = p_branche.FindZoneRefendueAdjacente(p_couture);
        if (refendue == nullptr)
            return vide;
        const std::unique_ptr<t_ImageBase> panneau =
            refendue->CalculerPanneauZoneRefendue(false, true, &p_couture, true);
        return normaliser_sur_bord(panneau.get(), false);
    }
    const t_polygone_3d& separation = p_couture.Getpolygone3d();
    if (separation.GetCount() == 0)
        return vide;
    const float recou = p_couture.Getrecouvrement();
    const float decalage =
        recou < kRecouvrementMin ? kDecalagePanneauMin : kFractionRecouvrementPanneau * recou;
    const t_vect3 milieu = separation.Items(separation.GetCount() / 2);
    const t_vect3 versBranche = vect3_sub(milieu, p_branche.Getcontour_zone()->GetBarycentre_coins());
    const float distance = vect3_length(versBranche);
    const t_vect3 point =
        distance > 0.0f ? vect3_add_scaled(milieu, versBranche, decalage / distance) : milieu;
    const t_vect2 u = p_zone.Getcontour_zone()->Projeter_Point3d_Sur_PlanRef(point);
    t_arbre_zones* zone = nullptr;
    const std::string ident = p_zone.Get_Ident_Zone(u, true, false, nullptr, nullptr);
    if (ident.empty() || !p_zone.rechercher_arbre_par_identificateurZone(ident, zone) || zone == nullptr)
        return vide;
    const int32_t indice = zone->Get_Id_Panneau(u, &p_zone);
    if (indice < 0)
        return vide;
    t_demandePanneauDeveloppe demande;
    demande.p_indicePanneau = indice;
    demande.p_suiviExtremitesCoutures = true;
    demande.p_coutureRef = &p_couture;
    demande.p_seuilAngleRechercheExtCoutures = kSeamEndCornerAngle;
    const std::unique_ptr<t_ImageBase> panneau = zone->DevelopperPanneau(demande);
    return normaliser_sur_bord(panneau.get(), true);
}

// The dart of the zone seam from two strips developed along it, one on each side, between copies of
// it laid on a temporary copy of the zone: the flat middle edge of one strip against the other's.
void pince_couture_fille_approchee(t_arbre_zones& p_zone, t_couture& p_coutureFille, t_polygone_2d& pv_poly) {
    pv_poly.vider();
    const t_courbe* courbeFille = p_coutureFille.Getcourbe();
    const t_contour_zone* contourZone = p_zone.Getcontour_zone();
    if (courbeFille == nullptr || contourZone == nullptr || contourZone->Getcoins() == nullptr ||
        contourZone->Getindices_coins() == nullptr || contourZone->Getpolygone() == nullptr)
        return;
    const t_courbe& courbe = *courbeFille;
    const t_vect2 p0{courbe.GetPoint1()[0], courbe.GetPoint1()[1]};
    const t_vect2 p1{courbe.GetPoint2()[0], courbe.GetPoint2()[1]};
    const float Lc = courbe.GetLc();
    t_vect2 t = vect2_sub(p0, p1);
    vect2_normalize(t);
    const t_vect2 n = vect2_perpendicular(t, true);

    const t_contour_zone& contour = *contourZone;
    auto provisoire = std::make_unique<t_arbre_zones>(
        std::make_unique<t_polygone_3d>(*contour.Getcoins()),
        std::make_unique<t_liste_indice>(*contour.Getindices_coins()),
        std::make_unique<t_polygone_3d>(*contour.Getpolygone()), p_zone.Getparent(), nullptr, nullptr);
    const t_polygone_2d& projete = provisoire->Getcontour_zone()->Getpolygone_projete();
    const t_res_idpoly lignes[3] = {ligne_parallele(projete, p0, t, n, Lc, 1.0f),
                                    ligne_parallele(projete, p0, t, n, Lc, 0.0f),
                                    ligne_parallele(projete, p0, t, n, Lc, -1.0f)};
    t_polygone_3d polys[3];
    for (int32_t k = 0; k < 3; ++k) {
        const t_res_idpoly& l = lignes[k];
        if (l.nombre < 2)
            return;
        std::unique_ptr<t_couture> copie = p_coutureFille.get_copie();
        copie->SetParent(provisoire.get());
        copie->set_p1_p2(l.point[0], l.point[1], l.indice[0], l.indice[1]);
        t_couture* posee = copie.get();
        // A line the zone cannot lay a seam on gives no band.
        if (provisoire->ajouter_couture(std::move(copie)) < 0)
            return;
        provisoire->reconstruireZone(t_type_invalidation::INVALIDE_COUTURES, true,
                                     t_mode_reconstruction::MR_CURRENTLAYER, posee, false, false);
        polys[k].transfererFrom(posee->Getpolygone3d());
        polys[k].ResampleEqualLength(kPointsBande);
    }
    const std::vector<t_vect3> milieu = points_de(polys[1]);
    t_polygone_2d haut = bord_bande_developpee(points_de(polys[0]), milieu);
    t_polygone_2d bas = bord_bande_developpee(points_de(polys[2]), milieu);
    if (haut.GetCount() < 2 || bas.GetCount() < 2)
        return;
    for (int32_t k = 0; k < bas.GetCount(); ++k)
        bas.set_element(k, {-bas.Items(k)[0], bas.Items(k)[1]});
    normaliser(haut);
    normaliser(bas);
    const float L = std::max(haut.dernier()[0], bas.dernier()[0]);
    for (int32_t k = 0; k < kEchantillonsPinceApprochee; ++k) {
        const float x = static_cast<float>(k) * L / static_cast<float>(kEchantillonsPinceApprochee - 1);
        pv_poly.Ajouter({x, hauteur_a(haut, x) - hauteur_a(bas, x)});
    }
}

} // namespace

const t_Spline& t_arbre_zones::GetSplinePinceCoutureFille() {
    f_splinePinceCoutureFille->RemplirAvec(t_liste_vect2{});
    f_splinePinceCoutureFilleIsApprox = true;
    if (!EstCoupee())
        return *f_splinePinceCoutureFille;
    const bool separationA = IsCoutureFilleFlatZoneSeparation(true, false);
    const bool separationB = IsCoutureFilleFlatZoneSeparation(false, true);
    const bool extremiteA = !separationA && ExtremiteSurCoutureFille(true, false);
    const bool extremiteB = !separationB && ExtremiteSurCoutureFille(false, true);
    t_polygone_2d pince;
    if (!extremiteA && !extremiteB) {
        const BordNormalise a = bord_cote_couture_fille(*this, *f_couture_fille, *f_branche_a, separationA);
        const BordNormalise b = bord_cote_couture_fille(*this, *f_couture_fille, *f_branche_b, separationB);
        if (a.bord.GetCount() > 0 && b.bord.GetCount() > 0 && a.contour.GetCount() > 0 &&
            b.contour.GetCount() > 0)
            CalculerPolyPince(pince, vect2_sub(a.barycentre, b.barycentre), a.bord, b.contour, a.contour,
                              b.bord, f_couture_fille->Getrecouvrement());
        f_splinePinceCoutureFilleIsApprox = false;
    } else {
        pince_couture_fille_approchee(*this, *f_couture_fille, pince);
    }
    f_splinePinceCoutureFille->RemplirAvec(pince);
    return *f_splinePinceCoutureFille;
}

} // namespace tv
