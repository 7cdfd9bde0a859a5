// The sail's edges laid flat after broadseaming: a strip of the surface along each edge developed
// flat, the edge read off it.
#include "panels/dart_plans.h"

#include "curves/courbe.h"
#include "curves/courbe_spolaire.h"
#include "curves/crossings2d.h"
#include "curves/polygone_2d.h"
#include "curves/polygone_3d.h"
#include "flat_panels/image_base.h"
#include "foundation/vect_math.h"
#include "panels/dart_plan_chain.h"
#include "panels/panel_driver.h"
#include "platform/notifier.h"
#include "seams/couture.h"
#include "seams/couture_geo.h"
#include "seams/seam_dispositions.h"
#include "surface/contour.h"
#include "surface/contour_zone.h"
#include "surface/sail_context.h"
#include "surface/skeleton.h"
#include "zones/arbre_zones.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace tv {

namespace {

// Seams laid across the sail to find the inner ends of the strips.
constexpr int32_t kCouturesConstruction = 7;
// Chords measuring a strip's width along the foot.
constexpr int32_t kCordesLargeur = 10;
// Intervals along each side of a strip.
constexpr int32_t kDivisionsBande = 50;

// The sum of the chords between the points of f at kCordesLargeur + 1 evenly spaced parameters
// from p_t0 to p_t1.
float largeur(const std::function<t_vect3(float)>& f, float p_t0, float p_t1) {
    float somme = 0.0f;
    t_vect3 avant = f(p_t0);
    for (int32_t j = 1; j <= kCordesLargeur; ++j) {
        const t_vect3 p =
            f(p_t0 + (p_t1 - p_t0) * static_cast<float>(j) / static_cast<float>(kCordesLargeur));
        somme += vect3_distance(avant, p);
        avant = p;
    }
    return somme;
}

// A seam of the zone between the crossings, of a polar spline curve through p_interieurs (plane
// points) when given, else geodesic.
std::unique_ptr<t_couture> couture_entre(t_arbre_zones& p_zone, const t_res_idpoly& p_res, bool p_geodesique,
                                         const t_polygone_2d* p_interieurs) {
    if (p_geodesique)
        return std::make_unique<t_couture_Geo>(&p_zone, p_res, 0.0f, kDispoContraintesDefaut, false, false,
                                               false, 0);
    auto couture = std::make_unique<t_couture>(&p_zone, p_res, 0.0f, t_type_courbe::spolaire,
                                               kDispoContraintesDefaut, false, true, false, 0);
    if (p_interieurs != nullptr)
        for (int32_t k = 1; k + 1 < p_interieurs->GetCount(); ++k)
            couture->Getcourbe()->InsererPoint(p_interieurs->Items(k), k);
    couture->invaliderCouture();
    return couture;
}

// The point at p_distance along the polyline from its first point (p_depuisFin: from its last),
// its far end when the polyline is shorter.
t_vect3 point_a_distance(const t_polygone_3d& p_poly, float p_distance, bool p_depuisFin) {
    const float longueur = p_poly.longueur_dev();
    if (p_distance >= longueur)
        return p_depuisFin ? p_poly.premier() : p_poly.dernier();
    return p_poly.PointaDev(p_depuisFin ? longueur - p_distance : p_distance, true, true);
}

// The strip between two rows of stations developed flat, and its edge along the second row read
// backwards from the grain line's first point to its second; empty when it gives no single panel.
std::unique_ptr<t_polygone_2d> bord_developpe(const std::vector<t_vect3>& p_rang1,
                                              const std::vector<t_vect3>& p_rang2) {
    const std::unique_ptr<t_ImageBase> developpee = DevelopTwoRowStrip(p_rang1, p_rang2);
    if (developpee == nullptr)
        return nullptr;
    const t_ImageBase& bande = *developpee;
    const int32_t n = bande.DerPtContour() + 1;
    const int32_t debut = bande.GetIdDroitFil1();
    const int32_t fin = bande.GetIdDroitFil2();
    if (n < 1 || debut < 0 || fin < 0 || debut >= n || fin >= n)
        return nullptr;
    auto bord = std::make_unique<t_polygone_2d>();
    for (int32_t k = debut;; k = (k - 1 + n) % n) {
        bord->Ajouter(bande.get_pointXY(k));
        if (k == fin)
            break;
    }
    RetirerQuasiDoublons(*bord);
    return bord;
}

// Moves the polyline so that the point p_origine comes to the origin.
void amener_a_l_origine(t_polygone_2d& pv_poly, t_vect2 p_origine) {
    pv_poly.TranslateBy(vect2_sub(p_origine, t_vect2{0.0f, 0.0f}));
}

} // namespace

void ComputeDartPlanAfterBroadseaming(ISailContext* p_voile, const t_DartPlanSettings& p_reglages,
                                      t_DartPlanAfterBroadseaming& pv_resultats) {
    t_DartPlanAfterBroadseaming& r = pv_resultats;
    r.f_planDePinceAfterBroadseaming.reset();
    r.f_ChuteAfterBroadseaming.reset();
    r.f_GuindantAfterBroadseaming.reset();
    r.f_BordureAfterBroadseaming.reset();
    r.f_TetiereAfterBroadseaming.reset();
    for (t_liste_polygone_2d* liste : {&r.f_listePolyCreuxChuteAfter, &r.f_listePolyCreuxGuindantAfter,
                                       &r.f_listePolyCreuxBordureAfter, &r.f_listePolyCreuxTetiereAfter})
        liste->vider();
    const t_skeleton* skeleton = p_voile != nullptr ? p_voile->Getskeleton() : nullptr;
    if (skeleton == nullptr)
        return;
    const t_Contour& bords = skeleton->Getcontour();
    const bool symetrique = skeleton->GetSymetrique();

    auto plan = std::make_unique<t_plan_de_coupe>(p_voile, kPlanKindBattens);
    t_arbre_zones& zone = *plan->Getarbre_zones();
    t_contour_zone& contourZone = *zone.Getcontour_zone();
    const t_polygone_2d contour(contourZone.Getpolygone_projete());

    // Strip widths along the foot, and the first points of the strip lines.
    const auto pied = [&](float t) { return bords.Pt_Bordure_a(t); };
    const float debutGu = symetrique ? 0.5f : 0.0f;
    const float wGu = largeur(pied, debutGu, debutGu + p_reglages.f_scaleGu);
    const float wCh = largeur(pied, 1.0f, 1.0f - p_reglages.f_scaleCh);
    t_polygone_3d ligneGu;
    t_polygone_3d ligneCh;
    t_polygone_3d ligneCentre;
    ligneGu.ajouter(pied(debutGu + p_reglages.f_scaleGu));
    ligneCh.ajouter(pied(1.0f - p_reglages.f_scaleCh));
    if (symetrique)
        ligneCentre.ajouter(pied(0.5f));
    t_polygone_3d ligneBo;
    ligneBo.ajouter(bords.Pt_Guindant_a(p_reglages.f_scaleBo));
    ligneBo.ajouter(bords.Pt_Chute_a(p_reglages.f_scaleBo));
    t_polygone_3d ligneTe;
    ligneTe.ajouter(bords.Pt_Guindant_a(1.0f - p_reglages.f_scaleTe));
    ligneTe.ajouter(bords.Pt_Chute_a(1.0f - p_reglages.f_scaleTe));

    // The inner ends of the strips along seams laid across the sail, then along the head.
    const float ratio = p_reglages.f_limiteLargeurPanneauRatioCorde;
    const auto prendre_points = [&](const t_polygone_3d& p_poly) {
        const float longueur = p_poly.longueur_dev();
        const auto plafonner = [&](float d) { return ratio > 0.0f ? std::min(d, ratio * longueur) : d; };
        if (symetrique) {
            ligneGu.ajouter(point_a_distance(p_poly, 0.5f * longueur + wGu, false));
            ligneCentre.ajouter(p_poly.PointaDev(0.5f * longueur, true, true));
        } else {
            ligneGu.ajouter(point_a_distance(p_poly, plafonner(wGu), false));
        }
        ligneCh.ajouter(point_a_distance(p_poly, plafonner(wCh), true));
    };
    for (int32_t k = 1; k <= kCouturesConstruction; ++k) {
        const float h = static_cast<float>(k) / static_cast<float>(kCouturesConstruction + 1);
        t_res_idpoly res;
        if (!DeuxCroisementsDistincts(contour,
                                      contourZone.Projeter_Point3d_Sur_PlanRef(bords.Pt_Guindant_a(h)),
                                      contourZone.Projeter_Point3d_Sur_PlanRef(bords.Pt_Chute_a(h)), res))
            continue;
        const int32_t indice = zone.AjouterCoutureOuLiberer(couture_entre(zone, res, false, nullptr));
        if (indice < 0)
            continue;
        prendre_points(zone.get_couture(indice)->Getpolygone3d());
        zone.retirer_couture(indice, true);
    }
    prendre_points(bords.GetPolygone_corne());

    // The boundary seams along the projected lines.
    const auto projeter = [&](const t_polygone_3d& p_ligne) {
        return contourZone.Projeter_Poly3d_Sur_PlanRef(p_ligne);
    };
    const auto poser = [&](const t_polygone_2d& p_ligne, bool p_geodesique) -> t_couture* {
        t_res_idpoly res;
        if (p_ligne.GetCount() < 2 ||
            !DeuxCroisementsDistincts(contour, p_ligne.premier(), p_ligne.dernier(), res))
            return nullptr;
        const int32_t indice = zone.AjouterCoutureOuLiberer(couture_entre(zone, res, p_geodesique, &p_ligne));
        return indice >= 0 ? zone.get_couture(indice) : nullptr;
    };
    const bool geodesiqueCotes = !p_reglages.f_modePliBandeParallele;
    t_couture* coutureCh = poser(*projeter(ligneCh), geodesiqueCotes);
    t_couture* coutureGu = poser(*projeter(ligneGu), geodesiqueCotes);
    t_couture* coutureBo = poser(*projeter(ligneBo), true);
    t_couture* coutureTe = poser(*projeter(ligneTe), true);
    t_couture* coutureCentre = symetrique ? poser(*projeter(ligneCentre), false) : nullptr;

    // The strips: the boundary seam's row, then the sail edge's.
    bool horsSurface = false;
    const auto sur_surface = [&](t_vect3 p_plan) {
        bool dehors = false;
        bool surMoule = false;
        const t_vect3 p =
            zone.Point_PlanRef_To_Surface({p_plan[0], p_plan[1]}, dehors, surMoule, true, false, false);
        horsSurface = horsSurface || dehors;
        return p;
    };
    const auto stations = [&](const std::function<t_vect3(float)>& f) {
        std::vector<t_vect3> rang;
        for (int32_t i = 0; i <= kDivisionsBande; ++i)
            rang.push_back(f(static_cast<float>(i) / static_cast<float>(kDivisionsBande)));
        return rang;
    };
    const auto le_long_de_la_courbe = [&](t_couture* p_couture) {
        return stations([&](float t) { return sur_surface(p_couture->Getcourbe()->Point_a(t)); });
    };
    const auto le_long_du_polygone = [&](t_couture* p_couture) {
        const t_polygone_3d& poly = p_couture->Getpolygone3d();
        const float longueur = poly.longueur_dev();
        return stations([&](float t) { return poly.PointaRel(t, longueur, false); });
    };
    const auto developper = [&](t_couture* p_couture, bool p_parCourbe, const std::vector<t_vect3>& p_bord) {
        if (p_couture == nullptr || p_couture->Getcourbe() == nullptr)
            return std::unique_ptr<t_polygone_2d>();
        return bord_developpe(p_parCourbe ? le_long_de_la_courbe(p_couture) : le_long_du_polygone(p_couture),
                              p_bord);
    };
    r.f_ChuteAfterBroadseaming =
        developper(coutureCh, true, stations([&](float t) { return bords.Pt_Chute_a(t); }));
    r.f_GuindantAfterBroadseaming =
        developper(coutureGu, true,
                   coutureCentre != nullptr && coutureCentre->Getcourbe() != nullptr
                       ? le_long_de_la_courbe(coutureCentre)
                       : stations([&](float t) { return bords.Pt_Guindant_a(t); }));
    r.f_BordureAfterBroadseaming =
        developper(coutureBo, false, stations([&](float t) { return bords.Pt_Bordure_a(t); }));
    r.f_TetiereAfterBroadseaming =
        developper(coutureTe, false, stations([&](float t) { return bords.Pt_Corne_a(t); }));
    if (horsSurface)
        Notice(kPointHorsSurfaceMessage);

    // Placement: leech and luff up +y from their first point, foot and head along +x back to
    // their last point; the luff and the head mirrored, the foot and the head from their first.
    const t_vect2 versY{0.0f, 1.0f};
    for (t_polygone_2d* bord : {r.f_ChuteAfterBroadseaming.get(), r.f_GuindantAfterBroadseaming.get()})
        if (bord != nullptr && bord->GetCount() > 0)
            PlacerSurAxe(*bord, versY, nullptr);
    for (t_polygone_2d* bord : {r.f_BordureAfterBroadseaming.get(), r.f_TetiereAfterBroadseaming.get()}) {
        if (bord == nullptr || bord->GetCount() == 0)
            continue;
        // Last point at the origin, first point along +x: the reversed edge laid along -x.
        const t_vect2 fin = bord->dernier();
        const float angle = std::atan2(bord->premier()[1] - fin[1], bord->premier()[0] - fin[0]);
        for (int32_t k = 0; k < bord->GetCount(); ++k)
            bord->set_element(k, vect2_rotate(vect2_sub(fin, bord->Items(k)), -angle));
    }
    if (r.f_GuindantAfterBroadseaming)
        for (int32_t k = 0; k < r.f_GuindantAfterBroadseaming->GetCount(); ++k)
            r.f_GuindantAfterBroadseaming->set_element(
                k, {-r.f_GuindantAfterBroadseaming->Items(k)[0], r.f_GuindantAfterBroadseaming->Items(k)[1]});
    if (r.f_TetiereAfterBroadseaming)
        for (int32_t k = 0; k < r.f_TetiereAfterBroadseaming->GetCount(); ++k)
            r.f_TetiereAfterBroadseaming->set_element(
                k, {r.f_TetiereAfterBroadseaming->Items(k)[0], -r.f_TetiereAfterBroadseaming->Items(k)[1]});
    for (t_polygone_2d* bord : {r.f_BordureAfterBroadseaming.get(), r.f_TetiereAfterBroadseaming.get()})
        if (bord != nullptr && bord->GetCount() > 0)
            amener_a_l_origine(*bord, bord->premier());

    // Depth stations.
    const int32_t n = p_reglages.f_edgesDivisionCount;
    const t_vect2 versX{1.0f, 0.0f};
    const std::array<std::pair<const t_polygone_2d*, t_liste_polygone_2d*>, 4> mesures{
        {{r.f_ChuteAfterBroadseaming.get(), &r.f_listePolyCreuxChuteAfter},
         {r.f_GuindantAfterBroadseaming.get(), &r.f_listePolyCreuxGuindantAfter},
         {r.f_BordureAfterBroadseaming.get(), &r.f_listePolyCreuxBordureAfter},
         {r.f_TetiereAfterBroadseaming.get(), &r.f_listePolyCreuxTetiereAfter}}};
    for (size_t k = 0; k < mesures.size(); ++k)
        if (mesures[k].first != nullptr)
            StationsCreux(*mesures[k].first, n, k < 2 ? versX : versY, true, *mesures[k].second);

    r.f_planDePinceAfterBroadseaming = std::move(plan);
}

} // namespace tv
