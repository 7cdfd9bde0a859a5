// Seams kept straight on one of their panels: the seam's curve becomes a polar spline of 40
// control points, which are moved across the seam until the panel's developed edge along it is
// straight.
#include "zones/arbre_zones.h"

#include "curves/courbe_spolaire.h"
#include "curves/crossings2d.h"
#include "curves/polygone_2d.h"
#include "curves/polygone_3d.h"
#include "curves/splines.h"
#include "flat_panels/image_base.h"
#include "foundation/vect_math.h"
#include "panels/dart_splines.h"
#include "panels/panel_driver.h"
#include "seams/couture.h"
#include "seams/couture_geo.h"
#include "surface/contour_zone.h"
#include "zones/zone_operations.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace tv {

namespace {

// Control points of a straightened seam curve, its two ends included.
constexpr int32_t kPointsControleRedressement = 40;
// Rounds of corrections at most (the first one is counted 1).
constexpr int32_t kIterationsMax = 350;
// Rounds after which the inner points are no longer laid again on the seam.
constexpr int32_t kIterationsReplacement = 4;
// A round whose largest deviation exceeds the best one by this factor diverges.
constexpr float kFacteurDivergence = 10.0f;
// A correction never moves a point farther across the seam than this fraction of its chord.
constexpr float kCorrectionMax = 0.5f;
// A point is in tolerance when its deviation is below the threshold divided by this.
constexpr float kDiviseurSeuil = 1.5f;
// How far the development of the straightened panel looks for the seam ends around a corner, in
// radians; wider than the ten times smaller angle other developments use.
constexpr float kSeuilAngleRedressement = 0.349f;
// The best deviation before any round.
constexpr float kMeilleurInitial = 1e20f;

// Identifier of inner control point k (0-based) of a polar spline curve.
int32_t id_point(int32_t p_k) {
    return (p_k + 1) * 10;
}

// Lays inner control point k of the curve on point k + 1 of the seam's 3D polyline resampled to
// as many points as the curve has control points, so that the points share the seam's length.
void replacer_points_sur_couture(t_arbre_zones& p_zone, t_couture& p_couture, t_courbe_spolaire& p_courbe) {
    p_couture.invaliderCouture();
    t_polygone_3d poly(p_couture.Getpolygone3d());
    poly.ResampleEqualLength(kPointsControleRedressement);
    t_contour_zone& contour = *p_zone.Getcontour_zone();
    const int32_t m = p_courbe.GetNbPointsControle() - 2;
    for (int32_t k = 0; k < m && k + 1 < poly.GetCount(); ++k)
        p_courbe.set_point_controle(id_point(k), contour.Projeter_Point3d_Sur_PlanRef(poly.Items(k + 1)));
    p_couture.invaliderCouture();
}

// Whether the seam's polyline, as the zone projects it, runs between the curve's ends (either way
// round), within this fraction of the chord.
constexpr float kEcartExtremitesMax = 0.01f;
bool polyligne_entre_extremites(t_arbre_zones& p_zone, t_couture& p_couture, t_courbe_spolaire& p_courbe) {
    const t_polygone_3d& poly = p_couture.Getpolygone3d();
    if (poly.GetCount() < 2)
        return false;
    t_contour_zone& contour = *p_zone.Getcontour_zone();
    const t_vect2 a = p_courbe.get_point_controle(0);
    const t_vect2 b = p_courbe.get_point_controle(2);
    const float tolerance = kEcartExtremitesMax * vect2_distance(a, b);
    const t_vect2 debut = contour.Projeter_Point3d_Sur_PlanRef(poly.Items(0));
    const t_vect2 fin = contour.Projeter_Point3d_Sur_PlanRef(poly.Items(poly.GetCount() - 1));
    const auto pres = [tolerance](t_vect2 p, t_vect2 q) { return vect2_distance(p, q) <= tolerance; };
    return (pres(debut, a) && pres(fin, b)) || (pres(debut, b) && pres(fin, a));
}

// The largest distance, relative to the chord, of the inner poles from the chord between the first
// and the last.
float ecart_relatif_max(const t_polygone_2d& p_poles) {
    float ecart = 0.0f;
    for (int32_t k = 1; k + 1 < p_poles.GetCount(); ++k) {
        float v = 0.0f;
        float u = 0.0f;
        SegmentFrameCoordsAdim(p_poles.premier(), p_poles.dernier(), p_poles.Items(k), v, u);
        ecart = std::max(ecart, std::fabs(v));
    }
    return ecart;
}

} // namespace

void t_arbre_zones::ConvertSeamTypeToSPolaire(t_couture*& pv_couture) {
    if (const auto& slot = GetZonePanelOperations().ConvertSeamTypeToSPolaire) {
        slot(*this, pv_couture);
        return;
    }
    if (pv_couture == nullptr || pv_couture->Getcourbe() == nullptr)
        return;
    std::unique_ptr<t_courbe_spolaire> courbe = t_courbe_spolaire::convertir(*pv_couture->Getcourbe());
    courbe->SetCourbeParametree(false);
    if (dynamic_cast<t_couture_Geo*>(pv_couture) == nullptr) {
        pv_couture->Setcourbe(std::move(courbe));
        pv_couture->invaliderCouture();
        return;
    }
    // The plain copy takes the geodesic seam's place; the one handed back is the geodesic seam.
    auto copie = std::make_unique<t_couture>(*pv_couture);
    copie->Setcourbe(std::move(courbe));
    copie->invaliderCouture();
    t_couture* nouvelle = copie.get();
    std::unique_ptr<t_couture> ancienne = RemplacerCouture(pv_couture, std::move(copie));
    if (ancienne != nullptr)
        pv_couture = nouvelle;
}

bool t_arbre_zones::CalcSplinePincePourRedressementCouture(int32_t p_indiceCouture, t_Spline& pv_spline,
                                                           bool /*p_debug*/, bool p_coteAvant,
                                                           t_polygone_2d& pv_poles) {
    pv_spline.RemplirAvec(t_liste_vect2{});
    pv_poles.vider();
    if (GetTypeDelimitationPanneau() == 1)
        return false;
    std::unique_ptr<t_ImageBase> panneau;
    bool bas = false;
    if (p_indiceCouture < 0) {
        if (!EstCoupee())
            return false;
        t_contour_zone& contour = *Getcontour_zone();
        const t_polygone_2d& seam = f_couture_fille->Getpolygone2d_projection();
        if (seam.GetCount() < 2)
            return false;
        // The mean of branch A's corners (the closing one repeats the first).
        const t_polygone_3d* coins = f_branche_a->Getcontour_zone()->Getcoins();
        const int32_t nbCoins = coins != nullptr ? coins->GetCount() - 1 : 0;
        if (nbCoins < 1)
            return false;
        t_vect2 centre{0.0f, 0.0f};
        for (int32_t c = 0; c < nbCoins; ++c)
            centre = vect2_add(centre, contour.Projeter_Point3d_Sur_PlanRef(coins->Items(c)));
        centre = vect2_scale(centre, 1.0f / static_cast<float>(nbCoins));
        const t_vect2 corde = seam.VectCorde();
        const t_vect2 versCentre = vect2_sub(seam.premier(), centre);
        const bool aDroite = corde[0] * versCentre[1] - corde[1] * versCentre[0] < 0.0f;
        t_arbre_zones& branche = aDroite == p_coteAvant ? *f_branche_a : *f_branche_b;
        t_arbre_zones* refendue = branche.FindZoneRefendueAdjacente(*f_couture_fille);
        if (refendue == nullptr)
            return false;
        panneau = refendue->CalculerPanneauZoneRefendue(false, true, f_couture_fille.get(), true);
    } else {
        t_demandePanneauDeveloppe demande;
        demande.p_indicePanneau = p_coteAvant ? p_indiceCouture : p_indiceCouture + 1;
        // The edge's frame is placed by the seam ends the development follows.
        demande.p_suiviExtremitesCoutures = true;
        demande.p_seuilAngleRechercheExtCoutures = kSeuilAngleRedressement;
        panneau = DevelopperPanneau(demande);
        bas = !p_coteAvant;
    }
    if (panneau == nullptr)
        return false;
    pv_poles.transfererFrom(normaliser_sur_bord(panneau.get(), bas).bord);
    pv_spline.RemplirAvec(pv_poles);
    return true;
}

void t_arbre_zones::RedresserSPolaire(int32_t p_indiceCouture, t_courbe_spolaire& p_courbe, float p_seuil,
                                      bool p_coteAvant, t_couture& p_couture, bool& pv_courbeModifiee,
                                      int32_t& pv_nbIterations, bool& pv_succes) {
    pv_courbeModifiee = false;
    pv_nbIterations = 0;
    pv_succes = false;
    if (const auto& slot = GetZonePanelOperations().RedresserSPolaire) {
        slot(*this, p_indiceCouture, p_courbe, p_seuil, p_coteAvant, p_couture, pv_courbeModifiee,
             pv_nbIterations, pv_succes);
        return;
    }
    // A seam whose polyline lies elsewhere than its curve's ends, as this zone projects it (a zone
    // seam of a mirrored branch in a tree not yet settled, laid in the branch's frame), gives the
    // straightening nothing to measure: its points, laid on that polyline, came out a chord off
    // the seam, and the next reading, straightening that curve again, wrote another.
    if (!polyligne_entre_extremites(*this, p_couture, p_courbe))
        return;
    const bool coutureFille = p_indiceCouture < 0;
    const float Lc = p_courbe.GetLc();
    const float tolerance = p_seuil / kDiviseurSeuil;
    T_Spolaire spline;
    t_polygone_2d poles;

    if (p_courbe.GetNbPointsControle() == kPointsControleRedressement) {
        // A curve this straightening made, beside a panel that cannot be developed along it, stays
        // as it came: laid again on its seam, it came out in other last bits at each reading.
        if (!CalcSplinePincePourRedressementCouture(p_indiceCouture, spline, false, p_coteAvant, poles) ||
            poles.GetCount() < 3)
            return;
        if (ecart_relatif_max(poles) * Lc < tolerance) {
            pv_succes = true;
            return;
        }
    }

    const auto invalider_zone = [&] {
        invaliderZone(t_type_invalidation::INVALIDE_ALL_EXCEPT_CONTOURZONE, &p_couture,
                      t_propagation_invalidation::PI_ALL);
        if (coutureFille)
            reconstruireZone(t_type_invalidation::INVALIDE_ALL_EXCEPT_CONTOURZONE, false,
                             t_mode_reconstruction::MR_CURRENTLAYER, &p_couture, false, false);
    };

    while (p_courbe.GetNbPointsControle() >= 3)
        p_courbe.suppression_point(id_point(0));
    for (int32_t k = 1; k <= kPointsControleRedressement - 2; ++k)
        p_courbe.diviser(static_cast<float>(k) / static_cast<float>(kPointsControleRedressement - 1));
    const int32_t m = p_courbe.GetNbPointsControle() - 2;
    replacer_points_sur_couture(*this, p_couture, p_courbe);
    invalider_zone();

    std::vector<float> r(static_cast<size_t>(m), 0.0f);
    std::vector<bool> dansTolerance(static_cast<size_t>(m), false);
    std::vector<t_vect2> sauvegarde;
    float meilleur = kMeilleurInitial;
    float bombe = 0.0f;
    bool diverge = false;
    bool dansSeuil = false;
    // What went wrong in the run, cleared at each improvement.
    int32_t diagnostic = 0;
    const auto tous_dans_tolerance = [&] {
        return std::all_of(dansTolerance.begin(), dansTolerance.end(), [](bool b) { return b; });
    };

    for (int32_t iteration = 1;; ++iteration) {
        pv_nbIterations = iteration;
        const bool mesure =
            CalcSplinePincePourRedressementCouture(p_indiceCouture, spline, false, p_coteAvant, poles) &&
            poles.GetCount() >= 3;
        if (!mesure) {
            std::fill(dansTolerance.begin(), dansTolerance.end(), false);
            ++diagnostic;
        } else {
            if (iteration == 1) {
                float front = 0.0f, draft = 0.0f, camber = 0.0f, back = 0.0f, entree = 0.0f, sortie = 0.0f,
                      camber50 = 0.0f;
                poles.SortirValeurPrecise(front, draft, camber, back, entree, sortie, camber50, 0);
                bombe = 2.0f * camber;
            }
            const t_polygone_3d& poly = p_couture.Getpolygone3d();
            const float longueur = poly.longueur_dev();
            const float longueurPoles = poles.longueur_dev();
            float ecartMax = 0.0f;
            for (int32_t k = 0; k < m; ++k) {
                bool valide = false;
                const t_vect2 plan = p_courbe.get_point_controle_valide(id_point(k), valide);
                bool dehors = false;
                bool surMoule = false;
                t_vect3 point = Point_PlanRef_To_Surface(plan, dehors, surMoule, true, false, false);
                if (dehors)
                    point = Getcontour_zone()->Coord3D_PointProjete(plan);
                const float u = longueur > 0.0f ? poly.Longueur_Dev_jusqua_Point(point) / longueur : 0.0f;
                const t_vect2 P = poles.PointaRel(u, longueurPoles, false);
                float v = 0.0f;
                float x = 0.0f;
                SegmentFrameCoordsAdim(poles.premier(), poles.dernier(), P, v, x);
                r[static_cast<size_t>(k)] = v;
                const float ecart = std::fabs(v) * Lc;
                dansTolerance[static_cast<size_t>(k)] = ecart < tolerance;
                ecartMax = std::max(ecartMax, ecart);
            }
            if (ecartMax < meilleur) {
                meilleur = ecartMax;
                sauvegarde.clear();
                for (int32_t k = 0; k < m; ++k)
                    sauvegarde.push_back(p_courbe.get_point_controle_adim(id_point(k)));
                dansSeuil =
                    std::all_of(r.begin(), r.end(), [&](float v) { return std::fabs(v) * Lc <= p_seuil; });
                diagnostic =
                    static_cast<int32_t>(std::count(dansTolerance.begin(), dansTolerance.end(), false));
            } else if (ecartMax > kFacteurDivergence * meilleur) {
                diverge = true;
                ++diagnostic;
            }
        }
        const bool arret = iteration > kIterationsMax || diverge || tous_dans_tolerance();
        if (mesure && !arret) {
            for (int32_t k = 0; k < m; ++k) {
                if (dansTolerance[static_cast<size_t>(k)])
                    continue;
                const t_vect2 adim = p_courbe.get_point_controle_adim(id_point(k));
                const float c =
                    std::clamp(adim[1] - r[static_cast<size_t>(k)], -kCorrectionMax, kCorrectionMax);
                if (std::fabs(c) > std::fabs(bombe)) {
                    diverge = true;
                    ++diagnostic;
                }
                p_courbe.set_point_controle_adim(id_point(k), {adim[0], c});
            }
            p_couture.invaliderCouture();
            if (iteration <= kIterationsReplacement)
                replacer_points_sur_couture(*this, p_couture, p_courbe);
        }
        if (arret)
            break;
        invalider_zone();
        if (!mesure)
            break;
    }

    if (!tous_dans_tolerance() && static_cast<int32_t>(sauvegarde.size()) == m) {
        for (int32_t k = 0; k < m; ++k)
            p_courbe.set_point_controle_adim(id_point(k), sauvegarde[static_cast<size_t>(k)]);
        p_couture.invaliderCouture();
        invalider_zone();
    }
    if (coutureFille)
        reconstruireZone(t_type_invalidation::INVALIDE_ALL_EXCEPT_CONTOURZONE, false,
                         t_mode_reconstruction::MR_CURRENTLAYER, &p_couture, false, false);
    pv_courbeModifiee = true;
    pv_succes = diagnostic == 0 || dansSeuil;
}

} // namespace tv
