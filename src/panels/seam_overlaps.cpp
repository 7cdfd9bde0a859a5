// The seam overlaps of a panel contour: the panel is cut half a seam's overlap beyond the seam
// line, so the stretch of contour along each bounding seam is replaced by the edge the overlap
// reaches, laid on the sail and fitted to the zone outline at both ends. The corner lists and
// the seam positions follow, so that the contour with overlaps has its own corners (where the
// edge meets the outline among them) and its own seam positions.
#include "curves/crossings2d.h"
#include "foundation/tolerances.h"
#include "foundation/vect_math.h"
#include "panels/panel_contour.h"
#include "platform/number_text.h"
#include "seams/couture.h"
#include "seams/surface_on_seams.h"
#include "surface/contour_zone.h"
#include "surface/sail_context.h"
#include "surface/surface_tarv.h"
#include "zones/arbre_zones.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <vector>

namespace tv {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// The side tests step this far from the seam, as a fraction of the half overlap.
constexpr float kFractionDecalageTest = 0.1f;
// A two-point seam is tested closer and closer, down to this many tenths of the half overlap.
constexpr int32_t kEssaisDecalageSeamDroite = 10;
// Close points of the edge: a fraction of the seam's length, and the least distance.
constexpr float kFractionPointsProches = 1.0f / 5000.0f;
// The geodesic that extends an end stops within this fraction of the half overlap of the outline
// and is prolonged by this other fraction.
constexpr float kFractionArretGeodesique = 1.0f / 1000.0f;
constexpr float kFractionProlongementGeodesique = 0.1f;
// A point moved off a coinciding crossing: a hundredth of the way, of the half overlap, at most
// this far, and as a fraction kept inside the segment.
constexpr float kDistanceDecollement = 1e-5f;
constexpr float kFractionDecollementMin = 1e-6f;
constexpr float kFractionDecollementMax = 0.999999f;
// A turn above this (10 degrees) close to the crossing (a twentieth of the way) is smoothed,
// unless the point moves a tenth of the half overlap or more.
constexpr float kAngleLissage = 0.1745329f;
constexpr float kFractionLissage = 0.05f;
constexpr float kFractionDeplacementLissageMax = 0.1f;

t_vect2 sur_plan(t_contour_zone& p_contour, t_vect3 p_point) {
    return p_contour.Projeter_Point3d_Sur_PlanRef(p_point);
}

// The side of the panel along seam p_couture: true when the left side of the seam (from its
// first point to its last, in the reference plane) lies inside the contour.
bool gauche_dans_panneau(t_couture& p_couture, const t_polygone_2d& p_C2, float p_h,
                         t_contour_zone& p_contour) {
    const t_polygone_3d& poly = p_couture.Getpolygone3d();
    const int32_t n = poly.GetCount();
    bool trouve = false;
    bool gauche = true;
    const auto tester = [&](t_vect2 M, t_vect2 direction, float decalage) {
        vect2_normalize(direction);
        const t_vect2 v = vect2_scale(vect2_perpendicular(direction, true), decalage);
        const bool dansGauche = p_C2.est_interieur(vect2_add(M, v));
        const bool dansDroite = p_C2.est_interieur(vect2_add(M, vect2_scale(v, -1.0f)));
        if (dansGauche != dansDroite) {
            trouve = true;
            gauche = dansGauche;
        }
    };
    if (n == 2) {
        const t_vect2 M = sur_plan(p_contour, vect3_middle(poly.premier(), poly.dernier()));
        const t_vect2 direction =
            vect2_sub(sur_plan(p_contour, poly.premier()), sur_plan(p_contour, poly.dernier()));
        float decalage = p_h;
        for (int32_t essai = 0; essai < kEssaisDecalageSeamDroite && !trouve; ++essai) {
            decalage *= kFractionDecalageTest;
            tester(M, direction, decalage);
        }
    } else if (n > 2) {
        const auto test_en = [&](int32_t k) {
            const t_vect2 avant = sur_plan(p_contour, poly.get_element(std::max(k - 1, 0)));
            const t_vect2 apres = sur_plan(p_contour, poly.get_element(std::min(k + 1, n - 1)));
            const t_vect2 M = n <= 4 ? sur_plan(p_contour, poly.PointaRel(0.5f, poly.longueur_dev(), false))
                                     : sur_plan(p_contour, poly.get_element(k));
            tester(M, vect2_sub(avant, apres), kFractionDecalageTest * p_h);
        };
        const int32_t milieu = n / 2;
        for (int32_t k = milieu; !trouve && k < n - 1; ++k)
            test_en(k);
        for (int32_t k = milieu; !trouve && k >= 1; --k)
            test_en(k);
    }
    if (!trouve && n >= 2) {
        // No pair straddles the contour: its centroid tells the side.
        const t_vect2 A = sur_plan(p_contour, poly.premier());
        const t_vect2 B = sur_plan(p_contour, poly.dernier());
        gauche = !vect2_right_of_line(A, B, p_C2.GetBaryCentre());
    }
    return gauche;
}

// The edge the overlap of the seam reaches on the side away from the panel, run in the seam's
// sense along the contour; none when the zone's sail has no surface to lay it on.
std::unique_ptr<t_polygone_3d> bord_recouvrement(t_couture& p_couture, bool p_gaucheDansPanneau, bool p_sens,
                                                 float p_h, t_arbre_zones& p_zone, t_contour_zone& p_plan) {
    if (p_zone.GetZoneRefendue() || p_zone.GetParentZoneRefendue()) {
        t_polygone_2d ligne;
        for (const t_vect3& P : p_couture.Getpolygone3d().Elements())
            ligne.Ajouter({P[0], P[1]});
        t_polygone_2d decale;
        ligne.RecupererPolyRecouvrement(p_h, !p_gaucheDansPanneau, &decale);
        if (!p_sens)
            decale.inverser();
        auto bord = std::make_unique<t_polygone_3d>();
        for (const t_vect2& P : decale.Elements())
            bord->ajouter({P[0], P[1], 0.0f});
        return bord;
    }
    ISailContext* voile = p_zone.GetVoile();
    t_surface_tarv* surface =
        voile != nullptr ? voile->GetSurfaceSuivantType(p_zone.GetSurfaceReferenceType()) : nullptr;
    // Without the surface the overlap cannot be laid: the seam line stays.
    if (surface == nullptr)
        return nullptr;
    // The surface lays the edge to the right of the seam about its own normal: a surface facing
    // away from the reference plane has its sides the other way round.
    bool droite = p_gaucheDansPanneau;
    const std::vector<ptr_triangleSurface>& triangles = p_couture.GetRefTrianglesSurface();
    if (!triangles.empty() && triangles.front() != nullptr &&
        vect3_dot(triangles.front()->normal, p_plan.GetPlanRef_Normale()) < 0.0f)
        droite = !droite;
    return PoserRecouvrementCouture(*surface, p_couture, droite, p_sens);
}

// Takes off an end point where the edge turns back on itself (the last, then the first).
void retirer_retours_extremites(t_polygone_3d& pv_bord) {
    const float demiTour = kPi / 2.0f;
    if (pv_bord.GetCount() >= 3 &&
        std::fabs(pv_bord.AngleAuPoint(pv_bord.GetCount() - 2, false, false) - kPi) < demiTour)
        pv_bord.supprimer_element(pv_bord.GetCount() - 1);
    if (pv_bord.GetCount() >= 3 && std::fabs(pv_bord.AngleAuPoint(1, false, false) - kPi) < demiTour)
        pv_bord.supprimer_element(0);
}

void decaler(t_liste_indice& pv_liste, int32_t p_delta) {
    for (int32_t k = 0; k < pv_liste.GetCount(); ++k)
        pv_liste.SET_valeur(k, pv_liste.get_valeur(k) + p_delta);
}

// One crossing of the overlap edge with the zone outline.
struct Croisement {
    int32_t segmentContour;
    int32_t segmentBord;
    t_vect2 point;
};

// Whether the outline segment lies on the ascending stretch from p_a0 to p_a1.
bool sur_troncon_croissant(int32_t p_s, int32_t p_a0, int32_t p_a1) {
    return p_a0 < p_a1 ? p_a0 <= p_s && p_s <= p_a1 : p_s > p_a0 || p_s < p_a1;
}

} // namespace

void PlaceSeamOverlaps(PanelContourLists& pv_lists, bool p_sensParcours, const std::vector<bool>& p_sens,
                       const std::vector<t_couture*>& p_coutures, t_arbre_zones& p_zone,
                       const ZoneOutlineLists& p_outline) {
    t_contour_zone& plan = p_outline.f_contour;
    t_polygone_2d& C2 = pv_lists.f_contour2d;
    t_polygone_3d& C3 = pv_lists.f_contour3d;
    t_liste_indice& S = pv_lists.f_debutsCoutures;
    t_liste_indice& E = pv_lists.f_finsCoutures;
    const int32_t nbCoutures = std::min({static_cast<int32_t>(p_coutures.size()),
                                         static_cast<int32_t>(p_sens.size()), S.GetCount(), E.GetCount()});
    for (int32_t j = 0; j < nbCoutures; ++j) {
        t_couture& couture = *p_coutures[static_cast<size_t>(j)];
        const float h = couture.Getrecouvrement() / 2.0f;
        if (!(h > 0.0f))
            continue;
        const bool sens = p_sens[static_cast<size_t>(j)];
        const float L = couture.Getpolygone3d().longueur_dev();
        const bool gauche = gauche_dans_panneau(couture, C2, h, plan);

        const int32_t s = S.get_valeur(j);
        const int32_t e = E.get_valeur(j);
        if (s < 0 || s > e || e >= C2.GetCount())
            continue;
        std::unique_ptr<t_polygone_3d> bord3d = bord_recouvrement(couture, gauche, sens, h, p_zone, plan);
        if (bord3d == nullptr)
            continue;
        bord3d->retirer_doublons(false);
        retirer_retours_extremites(*bord3d);
        t_polygone_2d bord2d;
        for (const t_vect3& P : bord3d->Elements())
            bord2d.Ajouter(sur_plan(plan, P));

        int32_t a = 0;
        int32_t b = 0;
        t_liste_indice coinsRel;
        t_liste_indice coinsRecouRel;
        if (bord2d.GetCount() >= 2) {
            bool debutProlonge = false;
            bool finProlonge = false;
            const size_t k = static_cast<size_t>(j);
            FitOverlapToZoneOutline(p_zone, p_outline, debutProlonge, finProlonge, coinsRecouRel, coinsRel, b,
                                    a, *bord3d, bord2d, h, L, pv_lists.f_ancresFin[k],
                                    pv_lists.f_ancresDebut[k], p_sensParcours);
            if (bord2d.GetCount() > 0) {
                if (!vect2_equal_tol(bord2d.premier(), C2.get_element(s), geom_tolerance)) {
                    bord2d.inserer(C2.get_element(s), 0);
                    bord3d->inserer(C3.get_element(s), 0);
                    if (a != b)
                        ++a;
                    ++b;
                    decaler(coinsRel, 1);
                    decaler(coinsRecouRel, 1);
                }
                if (!vect2_equal_tol(bord2d.dernier(), C2.get_element(e), geom_tolerance)) {
                    bord2d.Ajouter(C2.get_element(e));
                    bord3d->ajouter(C3.get_element(e));
                }
            }
        }

        // The seam's stretch gives way to the edge.
        const int32_t retires = e - s + 1;
        {
            auto edit2 = C2.Edit();
            auto edit3 = C3.Edit();
            edit2->erase(edit2->begin() + s, edit2->begin() + e + 1);
            edit3->erase(edit3->begin() + s, edit3->begin() + e + 1);
            edit2->insert(edit2->begin() + s, bord2d.Elements().begin(), bord2d.Elements().end());
            edit3->insert(edit3->begin() + s, bord3d->Elements().begin(), bord3d->Elements().end());
        }
        const int32_t delta = bord2d.GetCount() - retires;

        t_liste_indice& K = pv_lists.f_coins;
        for (int32_t i = 0; i < K.GetCount(); ++i) {
            const int32_t c = K.get_valeur(i);
            if (c <= s || (j == 1 && c - s <= 1))
                continue;
            K.SET_valeur(i, std::max(c + delta, 0));
        }
        t_liste_indice& KR = pv_lists.f_coinsRecou;
        for (int32_t i = 0; i < KR.GetCount(); ++i)
            if (KR.get_valeur(i) > s)
                KR.SET_valeur(i, std::max(KR.get_valeur(i) + delta, 0));
        for (int32_t i = 0; i < coinsRel.GetCount(); ++i)
            K.ajouter(coinsRel.get_valeur(i) + s);
        for (int32_t i = 0; i < coinsRecouRel.GetCount(); ++i)
            KR.ajouter(coinsRecouRel.get_valeur(i) + s);
        a = std::max(a, 0);
        b = std::max(b, 0);
        S.SET_valeur(j, s + a);
        E.SET_valeur(j, s + b);
        for (int32_t l = j + 1; l < S.GetCount(); ++l)
            S.SET_valeur(l, S.get_valeur(l) + delta);
        for (int32_t l = j + 1; l < E.GetCount(); ++l)
            E.SET_valeur(l, E.get_valeur(l) + delta);
    }
}

namespace {

// The working state of FitOverlapToZoneOutline: the zone and its outline, the overlap edge in 3D
// and on the reference plane (changed point for point together) and the half overlap.
struct AjustementBord {
    t_arbre_zones& zone;
    const ZoneOutlineLists& outline;
    t_polygone_3d& bord3d;
    t_polygone_2d& bord2d;
    float h;

    void retirer(int32_t i) {
        bord2d.supprimer_element(i);
        bord3d.supprimer_element(i);
    }
};

// Points of the edge within p_tol of an earlier one are taken out.
void retirer_points_proches(AjustementBord& p_aj, float p_tol) {
    t_polygone_2d& bord2d = p_aj.bord2d;
    for (int32_t i = 0; i + 1 < bord2d.GetCount() - 1; ++i)
        for (int32_t j = bord2d.GetCount() - 1; j > i; --j)
            if (vect2_equal_tol(bord2d.get_element(j), bord2d.get_element(i), p_tol))
                p_aj.retirer(j);
}

// The edge is cut at the switchbacks in its first and last thirds: from the first one of the end
// on, then up to the last one of the start.
void couper_rebroussements(AjustementBord& p_aj) {
    t_polygone_2d& bord2d = p_aj.bord2d;
    const int32_t n = bord2d.GetCount();
    const int32_t m = static_cast<int32_t>(Round(n / 3.0));
    int32_t debut1 = 1;
    int32_t debut2 = m - 1;
    int32_t fin1 = n - m;
    int32_t fin2 = n - 2;
    if (n > 3 && n < 6) {
        debut2 = 1;
        fin1 = n - 2;
    }
    const auto rebrousse = [&](int32_t i) {
        if (i < 1 || i + 1 >= bord2d.GetCount())
            return false;
        const t_vect2 P = bord2d.get_element(i);
        return std::fabs(vect2_angle(vect2_sub(P, bord2d.get_element(i - 1)),
                                     vect2_sub(P, bord2d.get_element(i + 1)))) < kPi / 2.0f;
    };
    for (int32_t i = std::max(fin1, 1); i <= fin2; ++i)
        if (rebrousse(i)) {
            while (bord2d.GetCount() > i)
                p_aj.retirer(bord2d.GetCount() - 1);
            break;
        }
    for (int32_t i = std::min(debut2, bord2d.GetCount() - 2); i >= debut1; --i)
        if (rebrousse(i)) {
            for (int32_t k = 0; k <= i; ++k)
                p_aj.retirer(0);
            break;
        }
}

// The crossings of the edge with the outline, in order along the edge.
std::vector<Croisement> croisements_avec_contour(const AjustementBord& p_aj) {
    std::vector<Croisement> croisements;
    if (p_aj.bord2d.GetCount() > 1) {
        t_liste_indice idsContour;
        t_liste_indice idsBord;
        t_liste_vect2 points;
        PolylineCrossingsWithPolygon(p_aj.outline.f_polygone2d, p_aj.bord2d, idsContour, idsBord, points);
        for (int32_t i = 0; i < points.GetCount(); ++i)
            croisements.push_back({idsContour.get_valeur(i), idsBord.get_valeur(i), points.get_element(i)});
    }
    return croisements;
}

// The crossing that the geodesic shot on the sail from the end point p_iFin, away from point
// p_iAvant, meets on the outline; none off the surface or when the geodesic meets nothing.
bool croisement_par_geodesique(AjustementBord& p_aj, int32_t p_iFin, int32_t p_iAvant,
                               Croisement& pv_croisement) {
    const t_polygone_2d& O = p_aj.outline.f_polygone2d;
    bool dehors = true;
    ptr_triangleSurface triangle = nullptr;
    const t_vect3 S =
        p_aj.zone.Point3d_To_Surface_WithLocalNormalVect(p_aj.bord3d.get_element(p_iFin), dehors, triangle);
    if (dehors || triangle == nullptr)
        return false;
    t_vect3 N = triangle->normal;
    vect3_normalize(N);
    const t_vect3 D = vect3_sub(p_aj.bord3d.get_element(p_iAvant), p_aj.bord3d.get_element(p_iFin));
    t_vect3 tangente = vect3_cross(vect3_cross(N, D), N);
    vect3_normalize(tangente);
    std::unique_ptr<t_polygone_3d> geodesique =
        p_aj.zone.ShootGeodesic(S, tangente, 2.0f * p_aj.h, nullptr, &p_aj.outline.f_polygone3d, true,
                                p_aj.h * kFractionArretGeodesique, triangle);
    if (geodesique == nullptr || geodesique->GetCount() < 2)
        return false;
    t_polygone_2d chemin;
    for (const t_vect3& P : geodesique->Elements())
        chemin.Ajouter(sur_plan(p_aj.outline.f_contour, P));
    chemin.prolongerDe(p_aj.h * kFractionProlongementGeodesique, false, true);
    t_res_idpoly res;
    FirstCrossingAlongPolyline(O, chemin, res);
    if (res.nombre < 1)
        return false;
    pv_croisement = {res.indice[0], 0, res.point[0]};
    return true;
}

// The crossing an end of the edge reaches when extended outwards: along the sail for a zone that
// is not split, else (or when that meets nothing) straight on the reference plane.
bool croisement_prolongeant(AjustementBord& p_aj, bool p_debut, Croisement& pv_croisement) {
    const t_polygone_2d& bord2d = p_aj.bord2d;
    const int32_t n = bord2d.GetCount();
    const int32_t iFin = p_debut ? 0 : n - 1;
    const int32_t pas = p_debut ? 1 : -1;
    int32_t iAvant = p_debut ? n - 1 : 0;
    for (int32_t i = iFin + pas; i >= 0 && i < n; i += pas)
        if (vect2_distance_sq(bord2d.get_element(i), bord2d.get_element(iFin)) >= kDirectionExtremiteSq) {
            iAvant = i;
            break;
        }
    const t_vect2 bout = bord2d.get_element(iFin);
    const t_vect2 dir2d = vect2_sub(bord2d.get_element(iAvant), bout);
    if (!p_aj.zone.GetZoneRefendue() && !p_aj.zone.GetParentZoneRefendue() &&
        croisement_par_geodesique(p_aj, iFin, iAvant, pv_croisement))
        return true;
    t_res_idpoly res;
    IntersectLineWithPolyline(p_aj.outline.f_polygone2d, bout, dir2d, res);
    if (res.nombre != 2)
        return false;
    const int32_t devant = vect2_dot(vect2_sub(res.point[0], res.point[1]), dir2d) >= 0.0f ? 1 : 0;
    pv_croisement = {res.indice[static_cast<size_t>(devant)], 0, res.point[static_cast<size_t>(devant)]};
    return true;
}

// Ends left inside the outline are extended to it; the crossing each reaches is put first or
// last among the crossings.
void prolonger_extremites(AjustementBord& p_aj, std::vector<Croisement>& pv_croisements,
                          bool& pv_debutProlonge, bool& pv_finProlonge) {
    const t_polygone_2d& O = p_aj.outline.f_polygone2d;
    const t_polygone_2d& bord2d = p_aj.bord2d;
    if (bord2d.GetCount() < 2)
        return;
    const int32_t n = bord2d.GetCount();
    const bool debutDedans = O.est_interieur(bord2d.premier());
    const bool finDedans = O.est_interieur(bord2d.dernier());
    const bool peu = pv_croisements.size() <= 1;
    const bool prolongerDebut = debutDedans || (peu && O.est_interieur_eps(bord2d.premier(), kBordContour));
    const bool prolongerFin = finDedans || (peu && O.est_interieur_eps(bord2d.dernier(), kBordContour));
    Croisement c{};
    if (prolongerDebut && croisement_prolongeant(p_aj, true, c)) {
        c.segmentBord = -1;
        std::vector<Croisement> avecDebut{c};
        avecDebut.insert(avecDebut.end(), pv_croisements.begin(), pv_croisements.end());
        pv_croisements.swap(avecDebut);
        pv_debutProlonge = true;
    }
    if (prolongerFin && croisement_prolongeant(p_aj, false, c)) {
        c.segmentBord = n - 1;
        pv_croisements.push_back(c);
        pv_finProlonge = true;
    }
}

// Crossings off the stretch between the anchors take a neighbour's segment.
void ramener_sur_troncon(std::vector<Croisement>& pv_croisements, int32_t p_ancreFin, int32_t p_ancreDebut,
                         bool p_sens) {
    for (size_t q = 0; q < pv_croisements.size(); ++q) {
        const int32_t s = pv_croisements[q].segmentContour;
        if (s == p_ancreDebut || s == p_ancreFin)
            continue;
        if (sur_troncon_croissant(s, p_ancreDebut, p_ancreFin) == p_sens)
            continue;
        pv_croisements[q].segmentContour = q == 0 ? p_ancreDebut
                                           : q + 1 == pv_croisements.size()
                                               ? p_ancreFin
                                               : pv_croisements[q - 1].segmentContour;
    }
}

// A crossing point appended to the joined edge: in 3D at the same place along the outline
// segment, laid on the surface when it can be.
void ajouter_croisement(const AjustementBord& p_aj, PanelContourLists& pv_r, const Croisement& c) {
    const t_polygone_2d& O = p_aj.outline.f_polygone2d;
    const t_polygone_3d& O3 = p_aj.outline.f_polygone3d;
    const int32_t s = std::clamp(c.segmentContour, 0, std::max(O.GetCount() - 2, 0));
    const t_vect2 A = O.get_element(s);
    const t_vect2 B = O.get_element(std::min(s + 1, O.GetCount() - 1));
    const t_vect2 AB = vect2_sub(A, B);
    const t_vect2 AP = vect2_sub(A, c.point);
    float t = 0.0f;
    if (std::fabs(AB[0]) >= kEtendueSegmentNulle || std::fabs(AB[1]) >= kEtendueSegmentNulle)
        t = std::fabs(AB[1]) > std::fabs(AB[0]) ? AP[1] / AB[1] : AP[0] / AB[0];
    const t_vect3 A3 = O3.get_element(s);
    const t_vect3 P3 =
        vect3_add_scaled(A3, vect3_sub(A3, O3.get_element(std::min(s + 1, O3.GetCount() - 1))), t);
    bool dehors = true;
    ptr_triangleSurface triangle = nullptr;
    const t_vect3 surSurface = p_aj.zone.Point3d_To_Surface_WithLocalNormalVect(P3, dehors, triangle);
    pv_r.f_contour2d.Ajouter(c.point);
    pv_r.f_contour3d.ajouter(dehors ? P3 : surSurface);
}

// The edge joined to the anchors along the outline: the outline walked from each crossing to the
// next, the edge's own points between them. pv_a is the count of outline points before the
// first crossing, pv_b the index of the last crossing point.
void joindre_aux_ancres(const AjustementBord& p_aj, const std::vector<Croisement>& p_croisements,
                        PanelContourLists& pv_r, int32_t& pv_b, int32_t& pv_a, int32_t p_ancreFin,
                        int32_t p_ancreDebut, bool p_sens) {
    const auto dernier = [&] { return pv_r.f_contour2d.GetCount() - 1; };
    int32_t precedent = p_ancreDebut;
    for (size_t q = 0; q < p_croisements.size(); ++q) {
        const bool estDernier = q + 1 == p_croisements.size();
        if (estDernier)
            pv_b = dernier();
        const int32_t avant = pv_r.f_contour2d.GetCount();
        WalkZoneOutline(pv_r, p_sens, estDernier ? p_ancreFin : p_croisements[q].segmentContour, precedent,
                        p_aj.outline);
        if (q == 0)
            pv_a = pv_r.f_contour2d.GetCount() - avant;
        if (estDernier)
            break;
        const Croisement& suivant = p_croisements[q + 1];
        ajouter_croisement(p_aj, pv_r, p_croisements[q]);
        pv_r.f_coinsRecou.ajouter(dernier());
        for (int32_t i = p_croisements[q].segmentBord + 1; i <= suivant.segmentBord; ++i)
            if (i >= 0 && i < p_aj.bord2d.GetCount()) {
                pv_r.f_contour2d.Ajouter(p_aj.bord2d.get_element(i));
                pv_r.f_contour3d.ajouter(p_aj.bord3d.get_element(i));
            }
        ajouter_croisement(p_aj, pv_r, suivant);
        if (q + 2 == p_croisements.size())
            pv_r.f_coinsRecou.ajouter(dernier());
        precedent = suivant.segmentContour;
    }
}

// Smoothing where an end was extended: the crossing i0 and the two points after it (before it at
// the end). A point on the crossing is moved off it; a sharp turn close to it is straightened.
void lisser_extremite(PanelContourLists& pv_r, int32_t i0, int32_t i1, int32_t i2, float p_h) {
    const int32_t n = pv_r.f_contour2d.GetCount();
    if (i0 < 0 || i1 < 0 || i2 < 0 || i0 >= n || i1 >= n || i2 >= n)
        return;
    const t_vect3 P0 = pv_r.f_contour3d.get_element(i0);
    const t_vect3 P2 = pv_r.f_contour3d.get_element(i2);
    const t_vect2 Q0 = pv_r.f_contour2d.get_element(i0);
    const t_vect2 Q1 = pv_r.f_contour2d.get_element(i1);
    const t_vect2 Q2 = pv_r.f_contour2d.get_element(i2);
    const auto placer = [&](float f) {
        pv_r.f_contour2d.set_element(i1, vect2_add_scaled(Q0, vect2_sub(Q0, Q2), f));
        pv_r.f_contour3d.set_element(i1, vect3_add_scaled(P0, vect3_sub(P0, P2), f));
    };
    if (vect3_equal_tol(pv_r.f_contour3d.get_element(i1), P0, kPointsConfondus3d) ||
        vect3_equal_tol(P2, P0, kPointsConfondus3d)) {
        const float longueur = vect3_distance(P0, P2);
        const float d = std::min({longueur / 100.0f, p_h / 100.0f, kDistanceDecollement});
        const float f = longueur > 0.0f ? d / longueur : 0.5f;
        placer(std::clamp(f, kFractionDecollementMin, kFractionDecollementMax));
        return;
    }
    const float l02 = vect2_distance(Q0, Q2);
    if (l02 <= 0.0f || std::fabs(vect2_turn_angle(Q0, Q1, Q2)) <= kAngleLissage)
        return;
    const float f = vect2_distance(Q0, Q1) / l02;
    if (f >= kFractionLissage)
        return;
    if (vect2_distance(vect2_add_scaled(Q0, vect2_sub(Q0, Q2), f), Q1) >=
        p_h * kFractionDeplacementLissageMax)
        return;
    placer(f);
}

} // namespace

void FitOverlapToZoneOutline(t_arbre_zones& p_zone, const ZoneOutlineLists& p_outline, bool& pv_debutProlonge,
                             bool& pv_finProlonge, t_liste_indice& pv_coinsRecouRel,
                             t_liste_indice& pv_coinsRel, int32_t& pv_b, int32_t& pv_a,
                             t_polygone_3d& pv_bord3d, t_polygone_2d& pv_bord2d, float p_h, float p_L,
                             int32_t p_ancreFin, int32_t p_ancreDebut, bool p_sens) {
    AjustementBord aj{p_zone, p_outline, pv_bord3d, pv_bord2d, p_h};
    retirer_points_proches(aj, std::max(p_L * kFractionPointsProches, geom_tolerance));
    couper_rebroussements(aj);
    std::vector<Croisement> croisements = croisements_avec_contour(aj);
    prolonger_extremites(aj, croisements, pv_debutProlonge, pv_finProlonge);
    ramener_sur_troncon(croisements, p_ancreFin, p_ancreDebut, p_sens);

    PanelContourLists r;
    if (croisements.empty()) {
        WalkZoneOutline(r, p_sens, p_ancreFin, p_ancreDebut, p_outline);
        pv_a = 0;
        pv_b = r.f_contour2d.GetCount() - 1;
    } else {
        joindre_aux_ancres(aj, croisements, r, pv_b, pv_a, p_ancreFin, p_ancreDebut, p_sens);
        if (pv_debutProlonge)
            lisser_extremite(r, pv_a, pv_a + 1, pv_a + 2, p_h);
        if (pv_finProlonge)
            lisser_extremite(r, pv_b, pv_b - 1, pv_b - 2, p_h);
    }
    pv_coinsRel.transfererFrom(r.f_coins);
    pv_coinsRecouRel.transfererFrom(r.f_coinsRecou);
    pv_bord2d.transfererFrom(r.f_contour2d);
    pv_bord3d.transfererFrom(r.f_contour3d);
}

} // namespace tv
