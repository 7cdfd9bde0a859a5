// The sail laid flat in virtual panels before broadseaming: across the sail for the leech, the
// luff and the miter, up the sail for the head and the foot.
#include "panels/dart_plans.h"

#include "curves/listes_polygones.h"
#include "curves/polygone_2d.h"
#include "curves/polygone_3d.h"
#include "flat_panels/image_base.h"
#include "foundation/tolerances.h"
#include "foundation/vect_math.h"
#include "panels/dart_plan_chain.h"
#include "script_operations/zone_seam_creation.h"
#include "script_operations/zone_surface_operations.h"
#include "seams/couture.h"
#include "seams/couture_geo.h"
#include "seams/seam_dispositions.h"
#include "surface/contour.h"
#include "surface/contour_zone.h"
#include "surface/sail_context.h"
#include "surface/skeleton.h"
#include "zones/arbre_zones.h"
#include "zones/plan_de_coupe.h"

#include <algorithm>
#include <array>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace tv {

namespace {

// The panels of the zone developed along their seams, p_av and p_ap standing for the missing
// seams below the first panel and above the last; none at all when one does not develop, as the
// chain needs every panel.
std::vector<PanneauPince> panneaux_developpes(t_arbre_zones& p_zone, const t_polygone_3d* p_av,
                                              const t_polygone_3d* p_ap) {
    std::vector<PanneauPince> panneaux;
    for (int32_t i = 0; i <= p_zone.NbCoutures(); ++i) {
        const std::unique_ptr<t_ImageBase> developpe =
            p_zone.PanneauDeveloppeSelonCoutures(i, true, p_av, p_ap);
        if (developpe == nullptr)
            return {};
        panneaux.push_back(PanneauPinceDepuis(*developpe));
    }
    return panneaux;
}

// Where p_point falls on the closed outline: the start of the nearest segment and the distance
// along the outline up to the point's foot on it.
struct PositionSurContour {
    int32_t segment = 0;
    float abscisse = 0.0f;
};

PositionSurContour position_sur_contour(const t_polygone_3d& p_contour, t_vect3 p_point) {
    PositionSurContour r;
    float meilleure = std::numeric_limits<float>::max();
    float cumul = 0.0f;
    for (int32_t k = 0; k + 1 < p_contour.GetCount(); ++k) {
        const t_vect3 a = p_contour.Items(k);
        const t_vect3 ab = vect3_sub(a, p_contour.Items(k + 1));
        const float longueur = vect3_length(ab);
        const float t =
            longueur > 0.0f
                ? std::clamp(vect3_dot(vect3_sub(a, p_point), ab) / (longueur * longueur), 0.0f, 1.0f)
                : 0.0f;
        const float d = vect3_distance_sq(p_point, vect3_add_scaled(a, ab, t));
        if (d < meilleure) {
            meilleure = d;
            r.segment = k;
            r.abscisse = cumul + t * longueur;
        }
        cumul += longueur;
    }
    return r;
}

// The arc of the zone's closed outline between the points nearest p_de and p_a, the shorter way
// round, from p_de to p_a; the pair itself when nothing is left of it.
t_polygone_3d arc_de_contour(const t_polygone_3d& p_contour, t_vect3 p_de, t_vect3 p_a) {
    t_polygone_3d arc;
    t_polygone_3d contour(p_contour);
    if (contour.GetCount() >= 2 && vect3_distance_sq(contour.premier(), contour.dernier()) > 0.0f)
        contour.fermer();
    // The outline's distinct vertices, the last one repeating the first.
    const int32_t n = contour.GetCount() - 1;
    if (n >= 2) {
        const PositionSurContour de = position_sur_contour(contour, p_de);
        const PositionSurContour a = position_sur_contour(contour, p_a);
        const float perimetre = contour.longueur_dev();
        const float enAvant =
            a.abscisse >= de.abscisse ? a.abscisse - de.abscisse : perimetre - de.abscisse + a.abscisse;
        const bool avant = enAvant <= perimetre - enAvant;
        arc.ajouter(p_de);
        // The vertices passed on the way, by increasing indices going forward.
        int32_t k = avant ? de.segment + 1 : de.segment;
        const int32_t fin = avant ? a.segment + 1 : a.segment;
        for (int32_t pas = 0; pas < n && k % n != fin % n; ++pas) {
            arc.ajouter(contour.Items(k % n));
            k = avant ? k + 1 : k - 1 + n;
        }
        arc.ajouter(p_a);
        arc.retirer_doublons_consecutifs_seuilCarre(kQuasiDoublon3dCarre);
    }
    if (arc.GetCount() < 2) {
        arc.vider();
        arc.ajouter(p_de);
        arc.ajouter(p_a);
    }
    return arc;
}

// One half of the sail laid flat: the branch cut across by seams between the points at k / N of
// p_cote1 and of p_cote2 (its luff-side and leech-side lines, foot to head), its panels developed
// between the outline's arcs at the foot and at the head and chained, outlines and sides shifted
// by p_decalage, the outlines added to pv_contours. False when a panel does not develop.
bool demi_chaine(t_arbre_zones& p_branche, const t_polygone_3d& p_cote1, const t_polygone_3d& p_cote2,
                 int32_t p_nbPanneaux, t_vect2 p_decalage, t_liste_polygone_2d& pv_contours,
                 CotesChaine& pv_cotes) {
    t_contour_zone* contourZone = p_branche.Getcontour_zone();
    if (contourZone == nullptr || p_cote1.GetCount() < 2 || p_cote2.GetCount() < 2)
        return false;
    const t_polygone_2d projete(contourZone->Getpolygone_projete());
    const float longueur1 = p_cote1.longueur_dev();
    const float longueur2 = p_cote2.longueur_dev();
    for (int32_t k = 1; k < p_nbPanneaux; ++k) {
        const float t = static_cast<float>(k) / static_cast<float>(p_nbPanneaux);
        t_res_idpoly res;
        if (DeuxCroisementsDistincts(
                projete, contourZone->Projeter_Point3d_Sur_PlanRef(p_cote1.PointaRel(t, longueur1, false)),
                contourZone->Projeter_Point3d_Sur_PlanRef(p_cote2.PointaRel(t, longueur2, false)), res))
            p_branche.AjouterCoutureOuLiberer(std::make_unique<t_couture_Geo>(
                &p_branche, res, 0.0f, kDispoContraintesDefaut, false, false, false, 0));
    }
    p_branche.reconstruireZone(t_type_invalidation::INVALIDE_ALL, true, t_mode_reconstruction::MR_ALL,
                               nullptr, true, false);
    const t_polygone_3d* contour3d = contourZone->Getpolygone();
    if (contour3d == nullptr)
        return false;
    const t_polygone_3d bas = arc_de_contour(*contour3d, p_cote1.premier(), p_cote2.premier());
    const t_polygone_3d haut = arc_de_contour(*contour3d, p_cote1.dernier(), p_cote2.dernier());
    std::vector<PanneauPince> panneaux = panneaux_developpes(p_branche, &bas, &haut);
    if (panneaux.empty())
        return false;
    t_liste_polygone_2d contours;
    ChainerPanneaux(panneaux, OrientationChaine::SelonCouture, &contours, nullptr, pv_cotes);
    for (int32_t k = 0; k < contours.GetCount(); ++k) {
        auto contour = std::make_unique<t_polygone_2d>(*contours.get_element(k));
        contour->TranslateBy(p_decalage);
        pv_contours.Ajouter(std::move(contour));
    }
    pv_cotes.cote1.TranslateBy(p_decalage);
    pv_cotes.cote2.TranslateBy(p_decalage);
    return true;
}

// The miter: the sail cut up its middle on a plan of its own (without the foot round unless
// p_avecRondBordure or symmetric), each half laid flat beside the main chain, d and 2 d along x.
// A symmetric sail's miter is the middle side of its leech half, whose leech side goes into
// pv_chuteDemiSpi; the other sails' is fitted between the middle sides of both halves. False when
// the sail cannot be cut or a half does not develop.
bool calculer_miter(ISailContext* p_voile, const t_skeleton& p_skeleton, int32_t p_nbPanneaux, float p_d,
                    bool p_moyenne, bool p_avecRondBordure, t_liste_polygone_2d& pv_contours,
                    t_polygone_2d& pv_miter, t_polygone_2d& pv_chuteDemiSpi) {
    t_plan_de_coupe plan(p_voile, kPlanKindBattens);
    t_arbre_zones* zone = plan.Getarbre_zones();
    if (zone == nullptr || zone->Getcontour_zone() == nullptr)
        return false;
    const bool symetrique = p_skeleton.GetSymetrique();
    if (!symetrique && !p_avecRondBordure)
        zone = &CreateZoneSansRondBordure(*zone);
    std::unique_ptr<t_couture> milieu;
    if (symetrique) {
        const t_cadre cadre = zone->Getcontour_zone()->Getcoins_projete().cadre(true);
        milieu = CreerCouture(*zone, 0.0f, t_type_courbe::parabolik,
                              {(cadre.minX + cadre.MaxX) / 2.0f, (cadre.minY + cadre.MaxY) / 2.0f},
                              {0.0f, 1.0f}, nullptr, false, false, 0, false);
    } else {
        milieu = FindVerticalCurveAtMidSail(*zone, 0.0f, kDispoContraintesDefaut, p_avecRondBordure);
    }
    if (milieu == nullptr)
        return false;
    const t_couture* coupe = milieu.get();
    const float recouvrement = milieu->Getrecouvrement();
    try {
        zone->Couper_Zone(std::move(milieu), recouvrement, true);
    } catch (const EZoneSeamOffOutline&) {
        return false;
    }
    zone->invaliderZone(t_type_invalidation::INVALIDE_COUTURES, coupe, t_propagation_invalidation::PI_ALL);
    zone->reconstruireZone(t_type_invalidation::INVALIDE_COUTURES, true, t_mode_reconstruction::MR_ALL,
                           zone->Getcouture_fille(), true, false);
    t_arbre_zones* brancheA = zone->Getbranche_a();
    t_arbre_zones* brancheB = zone->Getbranche_b();
    if (brancheA == nullptr || brancheB == nullptr || zone->Getcouture_fille() == nullptr)
        return false;
    const t_polygone_3d ligneMilieu(zone->Getcouture_fille()->Getpolygone3d());
    const t_Contour& bords = p_skeleton.Getcontour();
    const t_vect2 premiere{p_d, 0.0f};
    const t_vect2 seconde{2.0f * p_d, 0.0f};
    if (symetrique) {
        CotesChaine cotes;
        if (!demi_chaine(*brancheB, ligneMilieu, bords.GetPolygone_chute(), p_nbPanneaux, premiere,
                         pv_contours, cotes))
            return false;
        pv_miter.transfererFrom(cotes.cote1);
        pv_chuteDemiSpi.transfererFrom(cotes.cote2);
        return true;
    }
    t_arbre_zones& brancheF = p_avecRondBordure ? *brancheB : *brancheA;
    t_arbre_zones& brancheG = p_avecRondBordure ? *brancheA : *brancheB;
    CotesChaine F;
    CotesChaine G;
    if (!demi_chaine(brancheF, ligneMilieu, bords.GetPolygone_chute(), p_nbPanneaux, premiere, pv_contours,
                     F) ||
        !demi_chaine(brancheG, bords.GetPolygone_guindant(), ligneMilieu, p_nbPanneaux, seconde, pv_contours,
                     G))
        return false;
    CalculerMiter(F.cote1, G.cote2, p_moyenne, pv_miter);
    return true;
}

} // namespace

void ComputeDartPlanBeforeBroadseaming(ISailContext* p_voile, bool p_planHoriz, int32_t p_nbPanneaux,
                                       int32_t p_divisions, bool p_miterAvecMoyenne,
                                       bool p_miterAvecRondBordure, bool p_demiSpiPourChute,
                                       t_DartPlansBeforeBroadseaming& pv_resultats) {
    t_DartPlansBeforeBroadseaming& r = pv_resultats;
    const bool H = p_planHoriz;
    std::unique_ptr<t_plan_de_coupe>& sortiePlan =
        H ? r.f_planDePinceHorizBeforeBroadseaming : r.f_planDePinceVertBeforeBroadseaming;
    std::unique_ptr<t_polygone_2d>& sortieBord1 =
        H ? r.f_chuteBeforeBroadseaming : r.f_TetiereBeforeBroadSeaming;
    std::unique_ptr<t_polygone_2d>& sortieBord2 =
        H ? r.f_guindantBeforeBroadSeaming : r.f_BordureBeforeBroadSeaming;
    t_liste_polygone_2d& creux1 = H ? r.f_listePolyCreuxChuteBefore : r.f_listePolyCreuxTetiereBefore;
    t_liste_polygone_2d& creux2 = H ? r.f_listePolyCreuxGuindantBefore : r.f_listePolyCreuxBordureBefore;
    t_liste_polygone_2d& contours = H ? r.f_liste_polyResultBeforeHoriz : r.f_liste_polyResultBeforeVert;
    t_liste_polygone_2d& coutures = H ? r.f_liste_couturesDevBeforeHoriz : r.f_liste_couturesDevBeforeVert;
    sortiePlan.reset();
    sortieBord1.reset();
    sortieBord2.reset();
    for (t_liste_polygone_2d* liste : {&creux1, &creux2, &contours, &coutures})
        liste->vider();
    if (H) {
        r.f_miterBeforeBroadseaming.reset();
        r.f_listePolyCreuxMiterBefore.vider();
    }
    const t_skeleton* skeleton = p_voile != nullptr ? p_voile->Getskeleton() : nullptr;
    if (skeleton == nullptr)
        return;
    const float d = vect3_distance(skeleton->Gettriangle().amure, skeleton->Gettriangle().ecoute);

    auto plan = std::make_unique<t_plan_de_coupe>(p_voile, kPlanKindBattens);
    t_arbre_zones* zone = plan->Getarbre_zones();
    const auto fin = [&] { sortiePlan = std::move(plan); };
    if (zone == nullptr)
        return fin();
    zone->SetidMaillageUtilisePourCalculPince(1);
    zone->CreateSeamsForPlanBeforeBroadseaming(H, p_nbPanneaux - 1);

    // Up the sail the panels run from the luff to the leech, between those edges taken from the
    // head down, as their seams run.
    const t_Contour& bords = skeleton->Getcontour();
    t_polygone_3d guindantInverse(bords.GetPolygone_guindant());
    t_polygone_3d chuteInverse(bords.GetPolygone_chute());
    guindantInverse.inverser();
    chuteInverse.inverser();
    std::vector<PanneauPince> panneaux = H ? panneaux_developpes(*zone, nullptr, nullptr)
                                           : panneaux_developpes(*zone, &guindantInverse, &chuteInverse);
    if (panneaux.empty())
        return fin();
    CotesChaine cotes;
    ChainerPanneaux(panneaux, H ? OrientationChaine::MoinsX : OrientationChaine::PlusX, &contours, &coutures,
                    cotes);
    t_polygone_2d bord1(std::move(cotes.cote1));
    t_polygone_2d bord2(std::move(cotes.cote2));

    t_polygone_2d miter;
    t_polygone_2d chuteDemiSpi;
    const bool avecMiter = calculer_miter(p_voile, *skeleton, p_nbPanneaux, d, p_miterAvecMoyenne,
                                          p_miterAvecRondBordure, contours, miter, chuteDemiSpi);
    if (!avecMiter)
        miter.vider();
    if (avecMiter && skeleton->GetSymetrique() && p_demiSpiPourChute && chuteDemiSpi.GetCount() > 0) {
        // Both edges from the half's leech side, the second one turned down and mirrored.
        bord1.transfererFrom(chuteDemiSpi);
        bord2.transfererFrom(chuteDemiSpi);
        PlacerSurAxe(bord2, {0.0f, -1.0f}, nullptr);
        for (int32_t k = 0; k < bord2.GetCount(); ++k)
            bord2.set_element(k, {-bord2.Items(k)[0], bord2.Items(k)[1]});
    }
    for (const t_polygone_2d* bord : {&bord1, &bord2, &miter})
        if (bord->GetCount() > 0)
            contours.Ajouter(std::make_unique<t_polygone_2d>(*bord));

    // Placement: up +y across the sail, back along -x up it; mirrored when the first upper seam
    // was turned against the plan's test axis, which the fixed orientations always give.
    const t_vect2 axe = H ? t_vect2{0.0f, 1.0f} : t_vect2{-1.0f, 0.0f};
    const t_vect2 axeTest = H ? t_vect2{1.0f, 0.0f} : t_vect2{-1.0f, 0.0f};
    const t_vect2 directionStations = H ? t_vect2{1.0f, 0.0f} : t_vect2{0.0f, 1.0f};
    const bool miroir = vect2_dot(cotes.premiereCoutureHaute, axeTest) < 0.0f;
    const std::array<std::pair<t_polygone_2d*, t_liste_polygone_2d*>, 3> mesures{
        {{&bord1, &creux1}, {&bord2, &creux2}, {&miter, &r.f_listePolyCreuxMiterBefore}}};
    for (size_t k = 0; k < mesures.size(); ++k) {
        t_polygone_2d& bord = *mesures[k].first;
        // Up the sail the miter is dropped.
        if (bord.GetCount() == 0 || (k == 2 && !H))
            continue;
        RetirerQuasiDoublons(bord);
        PlacerSurAxe(bord, axe, nullptr);
        if (miroir)
            for (int32_t i = 0; i < bord.GetCount(); ++i)
                bord.set_element(i, H ? t_vect2{-bord.Items(i)[0], bord.Items(i)[1]}
                                      : t_vect2{bord.Items(i)[0], -bord.Items(i)[1]});
        StationsCreux(bord, p_divisions, directionStations, false, *mesures[k].second);
    }
    sortieBord1 = std::make_unique<t_polygone_2d>(std::move(bord1));
    sortieBord2 = std::make_unique<t_polygone_2d>(std::move(bord2));
    if (H && miter.GetCount() > 0)
        r.f_miterBeforeBroadseaming = std::make_unique<t_polygone_2d>(std::move(miter));
    fin();
}

} // namespace tv
