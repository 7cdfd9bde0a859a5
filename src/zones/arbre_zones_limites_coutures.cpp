// Seam ends drawn or scripted near a sail corner, another seam's end or another zone seam's end
// are pulled onto that point and then onto the zone's outline, so that panels close without
// slivers. The snapping works in the zone's reference plane; the proximity test uses 3D points.
#include "zones/arbre_zones.h"

#include "curves/courbe.h"
#include "curves/crossings2d.h"
#include "curves/polygone_2d.h"
#include "curves/polygone_3d.h"
#include "foundation/intersections.h"
#include "foundation/tolerances.h"
#include "foundation/vect_math.h"
#include "seams/couture.h"
#include "seams/liste_coutures.h"
#include "seams/seam_records.h"
#include "surface/contour_zone.h"
#include "zones/info_panneau.h"
#include "zones/plan_de_coupe.h"

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace tv {

namespace {

// 20 degrees: a turn of the outline sharper than this is a corner the seams snap to.
constexpr float kAngleCoinContour = 0.34906584f;
// 45 degrees: a snap may not turn the seam this much or more.
constexpr float kAngleMaxSnap = 0.78539816f;
// Squared distance the search starts from: a candidate 1000 units away or more is not taken,
// whatever the threshold.
constexpr float kDistanceCarreeMaxDepart = 1000000.0f;
// Control points that hold the two ends of a seam's curve; the snapping moves these and leaves
// point 1 where it is.
constexpr int32_t kIndiceDebut = 0;
constexpr int32_t kIndiceFin = 2;

// The 3D point decides whether an end is near enough, its projection where the end goes.
// pointTangente has meaning only when tangente is true, which it is not for corners.
struct Candidat {
    t_vect3 point3d{};
    t_vect2 point2d{};
    bool tangente = false;
    t_vect2 pointTangente{};
};

// The points are gathered once, in the constructor, and do not follow seams moved afterwards. A
// rank in Liste() therefore names the same candidate for as long as the object lives.
class Candidats {
public:
    // p_reference gives the plane; the candidates of every zone of p_racine's tree, with the
    // seam ends of p_reference's own seams when p_extremitesPropres, and in zone-seam mode the
    // zone-seam ends of the other zones and only p_reference's corners.
    Candidats(t_arbre_zones& p_racine, t_arbre_zones& p_reference, bool p_extremitesPropres,
              bool p_modeCoutureFille)
        : f_reference(p_reference) {
        parcourir_arbre(p_racine, [&](t_arbre_zones& p_zone) {
            const bool estReference = &p_zone == &p_reference;
            if (p_modeCoutureFille && !estReference && p_zone.Getcouture_fille() != nullptr)
                AjouterExtremites(p_zone.Getcouture_fille()->Getpolygone3d());
            if (!p_modeCoutureFille || estReference)
                AjouterCoins(p_zone);
            // Seam ends are taken in both modes. Leaving out the reference zone's own keeps its
            // seams from being drawn to their own ends, at distance zero.
            if (p_extremitesPropres || !estReference)
                for (int32_t i = 0; i < p_zone.NbCoutures(); ++i)
                    AjouterExtremites(p_zone.get_couture(i)->Getpolygone3d());
        });
    }

    const std::vector<Candidat>& Liste() const { return f_liste; }

private:
    void Ajouter(t_vect3 p_point, const t_vect3* p_tangente) {
        t_contour_zone& contour = *f_reference.Getcontour();
        Candidat c;
        c.point3d = p_point;
        // Projected with the reference zone's contour whichever zone the point comes from, so that
        // the 2D candidates share one plane.
        c.point2d = contour.Projeter_Point3d_Sur_PlanRef(p_point);
        c.tangente = p_tangente != nullptr;
        if (c.tangente)
            c.pointTangente = contour.Projeter_Point3d_Sur_PlanRef(*p_tangente);
        f_liste.push_back(c);
    }

    void AjouterCoins(t_arbre_zones& p_zone) {
        const t_contour_zone& contour = *p_zone.Getcontour();
        if (const t_polygone_3d* coins = contour.GetcoinsAvecRecou())
            for (int32_t i = 0; i < coins->GetCount(); ++i)
                Ajouter(coins->Items(i), nullptr);
        const t_polygone_3d* polygone = contour.Getpolygone();
        if (polygone == nullptr)
            return;
        t_polygone_3d coins;
        polygone->RechercherCoinsPoly(&coins, nullptr, kAngleCoinContour, true, true, nullptr);
        for (int32_t i = 0; i < coins.GetCount(); ++i) {
            const t_vect3 coin = coins.Items(i);
            bool connu = false;
            // Compared with the whole list, seam ends included, so a detected corner that is
            // already covered is not offered twice.
            for (const Candidat& c : f_liste)
                connu = connu || vect3_distance_sq(c.point3d, coin) < kDistanceCarreeMemeCandidat;
            if (!connu)
                Ajouter(coin, nullptr);
        }
    }

    // Both ends of the polyline, each with the nearest point along it that lies apart from it.
    void AjouterExtremites(const t_polygone_3d& p_poly) {
        const int32_t n = p_poly.GetCount();
        if (n == 0)
            return;
        // Steps inward from an end, past points too close to it to give a direction. With 4
        // points, the last end tries 2, 1, then 0. If none is far enough, the end is added without
        // a tangent.
        const auto ajouter = [&](int32_t p_indice, int32_t p_pas) {
            const t_vect3 extremite = p_poly.Items(p_indice);
            for (int32_t j = p_indice + p_pas; j >= 0 && j < n; j += p_pas)
                if (vect3_distance_sq(p_poly.Items(j), extremite) >= kDistanceCarreeMemeCandidat) {
                    const t_vect3 tangente = p_poly.Items(j);
                    Ajouter(extremite, &tangente);
                    return;
                }
            Ajouter(extremite, nullptr);
        };
        ajouter(0, 1);
        ajouter(n - 1, -1);
    }

    t_arbre_zones& f_reference;
    std::vector<Candidat> f_liste;
};

// The candidate the end of p_couture (its start with p_debut) snaps to: within p_seuil of its
// polyline end on every axis, the nearest, turning the seam's chord by less than 45 degrees.
std::optional<int32_t> candidat_le_plus_proche(t_couture& p_couture, bool p_debut, float p_seuil,
                                               const std::vector<Candidat>& p_candidats) {
    const t_courbe& courbe = *p_couture.Getcourbe();
    const t_vect2 a = courbe.get_point_controle(kIndiceDebut);
    const t_vect2 b = courbe.get_point_controle(kIndiceFin);
    const t_vect2 corde = vect2_sub(a, b);
    const t_polygone_3d& polyligne = p_couture.Getpolygone3d();
    if (polyligne.GetCount() == 0)
        return std::nullopt;
    const t_vect3 extremite = p_debut ? polyligne.premier() : polyligne.dernier();
    std::optional<int32_t> meilleur;
    float distanceMin = kDistanceCarreeMaxDepart;
    for (size_t i = 0; i < p_candidats.size(); ++i) {
        const Candidat& c = p_candidats[i];
        const t_vect3 ecart = vect3_sub(extremite, c.point3d);
        // A box, not a sphere: with a threshold of 10, gaps of 9 on all three axes pass although
        // the distance is about 15.6. A threshold of zero or less accepts nothing.
        if (!(std::fabs(ecart[0]) < p_seuil && std::fabs(ecart[1]) < p_seuil &&
              std::fabs(ecart[2]) < p_seuil))
            continue;
        const float d = vect3_length_sq(ecart);
        if (!(d < distanceMin))
            continue;
        // Both vectors run from the seam's end to its start, so an unmoved end gives an angle of
        // 0. With a (0,0), b (10,0) and a candidate at (1,1) for the start, (-10,0) becomes
        // (-9,1), a turn of about 6 degrees, which is accepted.
        const t_vect2 nouvelleDirection = p_debut ? vect2_sub(c.point2d, b) : vect2_sub(a, c.point2d);
        if (!(std::fabs(vect2_angle(corde, nouvelleDirection)) < kAngleMaxSnap))
            continue;
        // Updated only after the angle test, so a near candidate refused for its angle does not
        // hide a farther one that fits.
        distanceMin = d;
        meilleur = static_cast<int32_t>(i);
    }
    return meilleur;
}

// Where an end snapped to p_candidat goes on the zone's projected outline.
t_vect2 position_ajustee(const Candidat& p_candidat, const t_polygone_2d& p_contourProjete) {
    const t_vect2 s = p_candidat.point2d;
    if (p_candidat.tangente) {
        t_res_idpoly croisements;
        // Follows the candidate seam's end direction to the outline. With s at (10,2) and
        // crossings at (10,0) and (10,50), the first is nearer and the result is halfway to it,
        // (10,1). Without a crossing, s is projected onto the outline instead.
        LineNearestCrossingsWithPolyline(p_contourProjete, s, vect2_sub(s, p_candidat.pointTangente),
                                         croisements);
        if (croisements.nombre >= 1) {
            t_vect2 croisement = croisements.point[0];
            if (croisements.nombre >= 2 &&
                !(vect2_distance_sq(croisements.point[0], s) < vect2_distance_sq(croisements.point[1], s)))
                croisement = croisements.point[1];
            return vect2_middle(s, croisement);
        }
    }
    return ProjectPointOnPolyline(s, p_contourProjete);
}

} // namespace

// Works in a fixed order: this zone's seams are snapped, crossing neighbours joined, the zone seam
// snapped and the zone rebuilt, and last the marked script seams removed. A p_forced of 0 or more
// brings in p_forcedThreshold; a negative one leaves the zone's own flags and threshold in charge.
// For the first step, p_arbreRef supplies the projection plane and lets its own seam ends count as
// candidates.
void t_arbre_zones::AdjustSeamLimits(bool p_checkNonCroisement, int32_t p_forced, float p_forcedThreshold,
                                     t_arbre_zones* p_arbreRef) {
    const bool force = p_forced >= 0;
    if (!force && !f_adjustSeamStart && !f_adjustSeamEnd)
        return;
    const float seuil = force ? p_forcedThreshold : f_SeamAdjustementThreshold;
    t_arbre_zones& racine =
        f_parent != nullptr && f_parent->Getarbre_zones() != nullptr ? *f_parent->Getarbre_zones() : *this;
    t_arbre_zones& reference = p_arbreRef != nullptr ? *p_arbreRef : *this;

    // When forced, a seam's own settings may decline, and missing settings count as consent. The
    // zone's flag is stronger: with f_adjustSeamStart set, the start is tried even if the seam
    // declines.
    const auto ajuster_debut = [&](const t_couture& p_couture) {
        const t_additionalSeamFSISettings* fsi = p_couture.GetAdditionalSeamFSISettings();
        return (force && (fsi == nullptr || fsi->f_AdjustSeamStartFSI)) || f_adjustSeamStart;
    };
    const auto ajuster_fin = [&](const t_couture& p_couture) {
        const t_additionalSeamFSISettings* fsi = p_couture.GetAdditionalSeamFSISettings();
        return (force && (fsi == nullptr || fsi->f_AdjustSeamEndFSI)) || f_adjustSeamEnd;
    };
    // Snaps one end; the candidate used, if any.
    const auto ajuster = [this, seuil](t_couture& p_couture, bool p_debut,
                                       const std::vector<Candidat>& p_candidats) -> std::optional<int32_t> {
        const std::optional<int32_t> k = candidat_le_plus_proche(p_couture, p_debut, seuil, p_candidats);
        if (!k)
            return std::nullopt;
        const t_vect2 position =
            position_ajustee(p_candidats[static_cast<size_t>(*k)], Getcontour()->Getpolygone_projete());
        p_couture.Getcourbe()->set_point_controle(p_debut ? kIndiceDebut : kIndiceFin, position);
        p_couture.invaliderCouture();
        return k;
    };

    // ---- the seams ----
    std::vector<const t_couture*> marquees;
    {
        const Candidats candidats(racine, reference, p_arbreRef != nullptr, false);
        // One flag per candidate: the second end to land on a candidate marks its seam. If seams 0
        // and 1 both snap to candidate 4, seam 1 is marked.
        std::vector<bool> utilise(candidats.Liste().size(), false);
        for (int32_t i = 0; i < NbCoutures(); ++i) {
            t_couture& couture = *get_couture(i);
            if (couture.Getcourbe() == nullptr)
                continue;
            // The start goes first, so the angle test for the end uses the chord with the start
            // already moved.
            for (bool debut : {true, false}) {
                if (!(debut ? ajuster_debut(couture) : ajuster_fin(couture)))
                    continue;
                if (const std::optional<int32_t> k = ajuster(couture, debut, candidats.Liste())) {
                    if (utilise[static_cast<size_t>(*k)])
                        marquees.push_back(&couture);
                    utilise[static_cast<size_t>(*k)] = true;
                }
            }
            // Checked even if no end moved, so a seam can be marked more than once.
            const t_courbe& courbe = *couture.Getcourbe();
            if (vect2_distance_sq(courbe.get_point_controle(kIndiceDebut),
                                  courbe.get_point_controle(kIndiceFin)) < kDistanceCarreeCoutureNulle)
                marquees.push_back(&couture);
        }
    }

    // ---- consecutive seams that cross are joined ----
    if (p_checkNonCroisement)
        for (int32_t i = 0; i + 1 < NbCoutures(); ++i) {
            // Only the second seam of a pair moves, and the next turn reads it as the first, in
            // its new place.
            t_courbe* premiere = get_couture(i)->Getcourbe();
            t_couture& suivante = *get_couture(i + 1);
            t_courbe* seconde = suivante.Getcourbe();
            if (premiere == nullptr || seconde == nullptr)
                continue;
            const t_vect2 B = premiere->get_point_controle(kIndiceDebut);
            const t_vect2 C = premiere->get_point_controle(kIndiceFin);
            const t_vect2 D = seconde->get_point_controle(kIndiceDebut);
            const t_vect2 E = seconde->get_point_controle(kIndiceFin);
            t_vect2 X{};
            if (!vect2_segments_intersection(B, C, D, E, X))
                continue;
            // The end of the first seam nearer to the crossing becomes the shared point, C on a
            // tie.
            const bool versC = !(vect2_distance_sq(X, C) > vect2_distance_sq(X, B));
            // Whether D or E is nearer to B tells which way the second seam runs, and so which of
            // its ends moves. With B (0,0), C (10,0), D (0,1) and E (10,-2), the crossing is near
            // x = 3.3, closer to B, and D is nearer B than E, so D moves onto B.
            if (!(vect2_distance_sq(D, B) > vect2_distance_sq(E, B)))
                seconde->set_point_controle(versC ? kIndiceFin : kIndiceDebut, versC ? C : B);
            else
                seconde->set_point_controle(versC ? kIndiceDebut : kIndiceFin, versC ? C : B);
            suivante.invaliderCouture();
        }

    // ---- the zone seam ----
    if (f_couture_fille && f_couture_fille->Getcourbe() != nullptr) {
        // Collected again because the seams may have moved. Here this zone is the reference even
        // when p_arbreRef is given.
        const Candidats candidats(racine, *this, false, true);
        t_couture& coutureFille = *f_couture_fille;
        if (ajuster_debut(coutureFille))
            ajuster(coutureFille, true, candidats.Liste());
        if (ajuster_fin(coutureFille))
            ajuster(coutureFille, false, candidats.Liste());
        coutureFille.reconstruireCouture(Getcontour());
        invaliderZone(t_type_invalidation::INVALIDE_ALL, nullptr, t_propagation_invalidation::PI_ALL);
        reconstruireZone(t_type_invalidation::INVALIDE_ALL, true, t_mode_reconstruction::MR_ALL,
                         f_couture_fille.get(), true, false);
    }

    // ---- script seams marked, from the last mark ----
    if (marquees.empty())
        return;
    // Copied before the removals, then put back by rank: with 5 panels saved and 3 left, panels 0
    // to 2 take from saved 0 to 2.
    const t_listeInfoPanneau sauvegarde(*f_liste_infosPanneaux);
    for (auto it = marquees.rbegin(); it != marquees.rend(); ++it) {
        // A seam marked twice is already gone: only seams still in the list are looked at.
        const int32_t indice = GetIndiceCouture(*it);
        // Marked seams that did not come from the script stay in the zone.
        if (indice >= 0 && get_couture(indice)->GetCreeFromScript())
            retirer_couture(indice, true);
    }
    for (int32_t i = 0; i < f_liste_infosPanneaux->GetCount() && i < sauvegarde.GetCount(); ++i)
        f_liste_infosPanneaux->get_InfoPanneau(i)->CopyFromPartiel(*sauvegarde.get_InfoPanneau(i), false);
    f_coutures->reconstruireListeCoutures(Getcontour());
    invaliderZone(t_type_invalidation::INVALIDE_ALL, nullptr, t_propagation_invalidation::PI_ALL);
}

// The zone goes before its branches and layers, so its zone seam is already adjusted and rebuilt
// when they are handled. A zone with its flags off returns early from AdjustSeamLimits without
// stopping the descent. A zone seam must come with both branches, which are used without a null
// test.
void t_arbre_zones::AdjustSeamLimitsRecurse(bool p_checkNonCroisement, int32_t p_forced,
                                            float p_forcedThreshold, t_arbre_zones* p_arbreRef) {
    AdjustSeamLimits(p_checkNonCroisement, p_forced, p_forcedThreshold, p_arbreRef);
    if (f_couture_fille) {
        f_branche_a->AdjustSeamLimitsRecurse(p_checkNonCroisement, p_forced, p_forcedThreshold, p_arbreRef);
        f_branche_b->AdjustSeamLimitsRecurse(p_checkNonCroisement, p_forced, p_forcedThreshold, p_arbreRef);
    }
    for (int32_t i = 0; i < f_layers->GetCount(); ++i)
        f_layers->get_element(i)->AdjustSeamLimitsRecurse(p_checkNonCroisement, p_forced, p_forcedThreshold,
                                                          p_arbreRef);
}

} // namespace tv
