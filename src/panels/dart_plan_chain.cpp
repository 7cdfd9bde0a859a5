/*
 * Lays developed panels one against another in the plane, gathers the two sides of the chain they
 * form, and measures edges against their chords. PanneauPinceDepuis yields an open outline with
 * corner indices in range, which the walks round the outline in ChainerPanneaux depend on.
 * ChainerPanneaux moves the panels in place, so where one is left decides where the next is laid.
 * PlacerSurAxe can then bring a side onto an axis for the station functions, and CalculerMiter
 * uses it to fit one edge onto another. The moves rely on vect2_sub(a, b) running from a to b.
 */
#include "panels/dart_plan_chain.h"

#include "curves/crossings2d.h"
#include "curves/listes_polygones.h"
#include "foundation/tolerances.h"
#include "foundation/vect_math.h"

#include <array>
#include <cmath>
#include <memory>

namespace tv {

namespace {

// ... and their spikes, where the path turns back by more than pi less this (radians).
constexpr float kAnglePointes = 0.017f;

// Turns the points about p_centre by p_angle, then moves them by p_deplacement.
void deplacer(t_polygone_2d& pv_poly, t_vect2 p_centre, float p_angle, t_vect2 p_deplacement) {
    // The centre comes by value, so it stays fixed even when it is a point of the outline being
    // turned.
    for (int32_t k = 0; k < pv_poly.GetCount(); ++k)
        pv_poly.set_element(
            k, vect2_add(vect2_rotate_about(p_centre, pv_poly.Items(k), p_angle), p_deplacement));
}

// The angle that turns direction p_de onto direction p_vers.
float angle_entre(t_vect2 p_de, t_vect2 p_vers) {
    // Signed, from -pi to pi, and neither vector needs unit length because cross and dot scale
    // alike: from (1, 0) to (0, 2) the cross is 2 and the dot 0, giving pi / 2.
    return std::atan2(vect2_cross(p_de, p_vers), vect2_dot(p_de, p_vers));
}

t_vect2 point(const PanneauPince& p, int32_t p_indice) {
    return p.contour.Items(p_indice);
}

// Whether pointmid_bas lies on the way from point1_bas to point2_bas by increasing indices.
bool sens_croissant(const PanneauPince& p) {
    const int32_t n = p.contour.GetCount();
    // The walk wraps past the last point: with n = 10, point1_bas = 8, pointmid_bas = 1 and
    // point2_bas = 3 it visits 8, 9, 0, 1 and answers true. It has no other stop than these two
    // corners, so the outline must not be empty and the indices must lie in 0 .. n - 1.
    for (int32_t k = p.coins.point1_bas;; k = (k + 1) % n) {
        if (k == p.coins.pointmid_bas)
            return true;
        if (k == p.coins.point2_bas)
            return false;
    }
}

// The outline from p_depart to the first upper corner, by decreasing indices with p_decroissant;
// pv_finPoint1 tells whether it ended at point1_haut.
t_polygone_2d piece_cote(const PanneauPince& p, int32_t p_depart, bool p_decroissant, bool& pv_finPoint1) {
    t_polygone_2d piece;
    const int32_t n = p.contour.GetCount();
    const int32_t pas = p_decroissant ? -1 : 1;
    int32_t k = p_depart;
    // At most n + 1 points are taken, so the walk ends even if no upper corner is met.
    for (int32_t compte = 0; compte <= n; ++compte) {
        piece.Ajouter(p.contour.Items(k));
        // The starting point is not tested, so a lower corner that shares its index with an upper
        // one still leaves along the outline.
        if (compte > 0 && (k == p.coins.point1_haut || k == p.coins.point2_haut))
            break;
        // Adding n keeps the remainder from going negative: stepping back from 0 with n = 10 gives
        // 9.
        k = (k + pas + n) % n;
    }
    pv_finPoint1 = k == p.coins.point1_haut;
    return piece;
}

void ajouter_points(t_polygone_2d& pv_cible, const t_polygone_2d& p_source) {
    for (int32_t k = 0; k < p_source.GetCount(); ++k)
        pv_cible.Ajouter(p_source.Items(k));
}

} // namespace

PanneauPince PanneauPinceDepuis(const t_ImageBase& p_panneau) {
    PanneauPince r;
    int32_t n = p_panneau.DerPtContour() + 1;
    if (p_panneau.GetCount() == 0)
        n = 0;
    for (int32_t k = 0; k < n; ++k)
        r.contour.Ajouter(p_panneau.get_pointXY(k));
    // The corner indices count points round an open outline, so a closing repeat would put an
    // extra stop in the walks. Two points at least are needed for a repeat to exist.
    if (n >= 2 && vect2_distance_sq(r.contour.premier(), r.contour.dernier()) < kQuasiDoublonCarre) {
        r.contour.supprimer_element(n - 1);
        --n;
    }
    r.coins = p_panneau.Getpoints_coutures();
    // Done after n has dropped, so an index on the removed repeat wraps to the first point: with
    // 10 points left, 10 becomes 0 and -1 becomes 9. An empty outline gets 0 for all six, which is
    // not a readable point.
    for (int32_t* indice : {&r.coins.point1_bas, &r.coins.point2_bas, &r.coins.point1_haut,
                            &r.coins.point2_haut, &r.coins.pointmid_bas, &r.coins.pointmid_haut})
        *indice = n > 0 ? ((*indice % n) + n) % n : 0;
    return r;
}

void ChainerPanneaux(std::vector<PanneauPince>& pv_panneaux, OrientationChaine p_orientation,
                     t_liste_polygone_2d* pv_contours, t_liste_polygone_2d* pv_coutures,
                     CotesChaine& pv_cotes) {
    // The sides start afresh on each call, whereas pv_contours and pv_coutures are appended to and
    // keep what they held.
    for (t_polygone_2d* poly :
         {&pv_cotes.cote1, &pv_cotes.cote2, &pv_cotes.extremites1, &pv_cotes.extremites2})
        poly->vider();
    pv_cotes.premiereCoutureHaute = {0.0f, 0.0f};
    bool coin1 = true;
    bool coin2 = false;
    for (size_t i = 0; i < pv_panneaux.size(); ++i) {
        PanneauPince& p = pv_panneaux[i];
        if (p.contour.GetCount() == 0)
            continue;
        const t_indice_points_coutures& c = p.coins;
        if (i == 0) {
            // Taken from point1_haut to point2_haut. With SelonCouture the turn is at most a
            // quarter turn: a seam of (-3, 1) goes to -x, and one with x exactly 0 goes to +x.
            const t_vect2 couture = vect2_sub(point(p, c.point1_haut), point(p, c.point2_haut));
            t_vect2 axe{1.0f, 0.0f};
            if (p_orientation == OrientationChaine::MoinsX ||
                (p_orientation == OrientationChaine::SelonCouture && couture[0] < 0.0f))
                axe = {-1.0f, 0.0f};
            deplacer(p.contour, point(p, c.point1_haut), angle_entre(couture, axe), {0.0f, 0.0f});
            // Read again after the turn, since the vector above still has the old direction.
            pv_cotes.premiereCoutureHaute = vect2_sub(point(p, c.point1_haut), point(p, c.point2_haut));
        } else {
            const PanneauPince& avant = pv_panneaux[i - 1];
            const t_vect2 cible = point(avant, avant.coins.point1_haut);
            // First corner on corner, which makes cible the right centre for the turn that
            // follows.
            p.contour.TranslateBy(vect2_sub(point(p, c.point1_bas), cible));
            const float angle = angle_entre(vect2_sub(point(p, c.point1_bas), point(p, c.point2_bas)),
                                            vect2_sub(cible, point(avant, avant.coins.point2_haut)));
            deplacer(p.contour, cible, angle, {0.0f, 0.0f});
            // The middles have the last word: if they are 0.1 apart after the turn, the whole
            // panel shifts by 0.1 and its first corner leaves cible by as much. The direction just
            // set is kept, as this is a pure translation.
            p.contour.TranslateBy(
                vect2_sub(point(p, c.pointmid_bas), point(avant, avant.coins.pointmid_haut)));
        }
        if (pv_contours != nullptr) {
            // Only the copy is closed; the panel's own outline must stay open for its indices to
            // wrap correctly.
            auto contour = std::make_unique<t_polygone_2d>(p.contour);
            contour->fermer();
            pv_contours->Ajouter(std::move(contour));
        }
        if (pv_coutures != nullptr)
            for (const auto& trois : {std::array<int32_t, 3>{c.point1_haut, c.pointmid_haut, c.point2_haut},
                                      std::array<int32_t, 3>{c.point1_bas, c.pointmid_bas, c.point2_bas}}) {
                auto couture = std::make_unique<t_polygone_2d>();
                for (int32_t k : trois)
                    couture->Ajouter(point(p, k));
                pv_coutures->Ajouter(std::move(couture));
            }

        // Found from the indices alone, so the translations made below for the sides do not change
        // it.
        const bool croissant = sens_croissant(p);
        const auto cote = [&](t_polygone_2d& pv_cote, t_polygone_2d& pv_extremites, bool& pv_coin,
                              int32_t p_departPanneau0) {
            // pv_coin carries the corner from panel to panel: a side that ended at point1_haut
            // resumes at point1_bas, the corner laid against it.
            const int32_t depart = i == 0 ? p_departPanneau0 : (pv_coin ? c.point1_bas : c.point2_bas);
            // The panel itself follows the side, so that the next panel is laid where the sides
            // left this one.
            if (i == 0)
                pv_extremites.Ajouter(point(p, depart));
            else
                p.contour.TranslateBy(vect2_sub(point(p, depart), pv_cote.dernier()));
            bool finPoint1 = false;
            // The side must leave the lower corner away from the lower seam. If pointmid_bas
            // follows point1_bas by increasing indices, the walk from point1_bas decreases and the
            // one from point2_bas increases; otherwise both are reversed.
            const t_polygone_2d piece = piece_cote(p, depart, pv_coin == croissant, finPoint1);
            // From the second panel on, the piece begins where the side ended, so the joint point
            // appears twice in the side.
            ajouter_points(pv_cote, piece);
            pv_extremites.Ajouter(piece.dernier());
            pv_coin = finPoint1;
        };
        // The order matters: the second call moves the panel again, and the next panel is laid on
        // that final position. Points already copied into cote1 stay put.
        cote(pv_cotes.cote1, pv_cotes.extremites1, coin1, c.point1_bas);
        cote(pv_cotes.cote2, pv_cotes.extremites2, coin2, c.point2_bas);
    }
}

bool DeuxCroisementsDistincts(const t_polygone_2d& p_contour, t_vect2 p_a, t_vect2 p_b,
                              t_res_idpoly& pv_res) {
    // pv_res is filled whatever the answer, so read it as a valid pair only when true is returned.
    IntersectLineWithPolyline(p_contour, p_a, vect2_sub(p_a, p_b), pv_res);
    return pv_res.nombre == 2 && vect2_distance(pv_res.point[0], pv_res.point[1]) > kCroisementsDistincts;
}

void RetirerQuasiDoublons(t_polygone_2d& pv_poly) {
    int32_t k = 1;
    while (k < pv_poly.GetCount()) {
        // k stays put after a removal, so the next point is compared with the same kept one.
        // Points at 0, 0.00006 and 0.00012 on a line lose the second but keep the third, which is
        // 0.00012 from the first.
        if (vect2_distance_sq(pv_poly.Items(k - 1), pv_poly.Items(k)) < kQuasiDoublonCarre)
            pv_poly.supprimer_element(k);
        else
            ++k;
    }
}

void PlacerSurAxe(t_polygone_2d& pv_poly, t_vect2 p_axe, t_polygone_2d* pv_points) {
    if (pv_poly.GetCount() == 0)
        return;
    // Copied before anything moves, because the same centre, angle and shift must serve both
    // polylines. For a polyline from (2, 1) to (2, 4) and the axis (1, 0), the last point turns to
    // (5, 1), then shifts to (3, 0).
    const t_vect2 origine = pv_poly.premier();
    const float angle = angle_entre(vect2_sub(origine, pv_poly.dernier()), p_axe);
    const t_vect2 versOrigine = vect2_sub(origine, t_vect2{0.0f, 0.0f});
    deplacer(pv_poly, origine, angle, versOrigine);
    if (pv_points != nullptr)
        deplacer(*pv_points, origine, angle, versOrigine);
}

namespace {

// The station at P: the two-point polyline from P to the crossing of the line along p_direction
// with the edge; false without the crossing asked for.
bool station(const t_polygone_2d& p_bord, t_vect2 P, t_vect2 p_direction, bool p_seulementUnique,
             t_liste_polygone_2d& pv_stations) {
    t_res_idpoly res;
    IntersectLineWithPolyline(p_bord, P, p_direction, res);
    // A skipped station leaves no placeholder, so positions in the list need not match the
    // division numbers.
    if (p_seulementUnique && res.nombre != 1)
        return false;
    auto s = std::make_unique<t_polygone_2d>();
    s->Ajouter(P);
    s->Ajouter(res.nombre >= 1 ? res.point[0] : P);
    pv_stations.Ajouter(std::move(s));
    return true;
}

} // namespace

void StationsCreux(const t_polygone_2d& p_bord, int32_t p_divisions, t_vect2 p_direction,
                   bool p_seulementUnique, t_liste_polygone_2d& pv_stations) {
    if (p_bord.GetCount() < 2)
        return;
    const t_vect2 corde = vect2_sub(p_bord.premier(), p_bord.dernier());
    // The chord's ends get no station: 4 divisions of a chord from (0, 0) to (0, 8) give P at y =
    // 2, 4 and 6, and 1 division gives none.
    for (int32_t k = 1; k < p_divisions; ++k)
        station(p_bord,
                vect2_add_scaled(p_bord.premier(), corde,
                                 static_cast<float>(k) / static_cast<float>(p_divisions)),
                p_direction, p_seulementUnique, pv_stations);
}

void StationsCreuxAuxPoints(const t_polygone_2d& p_bord, const t_polygone_2d& p_points, t_vect2 p_direction,
                            t_liste_polygone_2d& pv_stations) {
    if (p_bord.GetCount() < 2)
        return;
    for (int32_t k = 1; k + 1 < p_points.GetCount(); ++k)
        station(p_bord, vect2_foot_on_line(p_points.Items(k), p_bord.premier(), p_bord.dernier()),
                p_direction, false, pv_stations);
}

void CalculerMiter(const t_polygone_2d& p_F, const t_polygone_2d& p_G, bool p_moyenne,
                   t_polygone_2d& pv_miter) {
    pv_miter.vider();
    if (p_F.GetCount() < 2 || p_G.GetCount() < 2)
        return;
    t_polygone_2d F(p_F);
    t_polygone_2d G(p_G);
    // G laid on F's chord: along +x from the origin, stretched to F's chord, then onto F.
    PlacerSurAxe(G, {1.0f, 0.0f}, nullptr);
    const float longueurG = G.dernier()[0];
    const float longueurF = F.longueur_corde();
    // Only x, the position along the chord, is stretched; the offsets in y are kept. With chords
    // of 5 for G and 10 for F, (2, 0.3) becomes (4, 0.3). A zero chord is left alone to avoid
    // dividing by it.
    if (std::fabs(longueurG) > 0.0f)
        for (int32_t k = 0; k < G.GetCount(); ++k)
            G.set_element(k, {G.Items(k)[0] * longueurF / longueurG, G.Items(k)[1]});
    const t_vect2 u0 = F.VectCordeNorme();
    deplacer(G, {0.0f, 0.0f}, std::atan2(u0[1], u0[0]), vect2_sub(t_vect2{0.0f, 0.0f}, F.premier()));
    // Thinned after the fit, so G's threshold is based on its stretched chord.
    for (t_polygone_2d* poly : {&F, &G}) {
        const float seuil = kFractionCordeDoublons * poly->longueur_corde();
        poly->retirer_doublons_consecutif(seuil, false, true);
        poly->retirerPointesPolyOuvert(kAnglePointes);
    }
    if (F.GetCount() < 2)
        return;
    const t_vect2 u = F.VectCordeNorme();
    const t_vect2 v = vect2_perpendicular(u, true);
    pv_miter.Ajouter(F.premier());
    for (int32_t k = 1; k + 1 < F.GetCount(); ++k) {
        const t_vect2 P = F.Items(k);
        const t_vect2 pied = vect2_foot_on_line(P, F.premier(), F.dernier());
        // a and b are measured along the same v that carries the result, so the side v points to
        // does not matter. With a = 0.5 and b = 0.2 the point lands 0.3 from the chord, or 0.15
        // with p_moyenne; equal offsets put it on the chord.
        const float a = vect2_dot(vect2_sub(pied, P), v);
        float decalage = a;
        t_res_idpoly res;
        IntersectLineWithPolyline(G, P, v, res);
        if (res.nombre >= 1) {
            const float b = vect2_dot(vect2_sub(pied, res.point[0]), v);
            decalage = p_moyenne ? (a - b) / 2.0f : a - b;
        }
        pv_miter.Ajouter(vect2_add_scaled(pied, v, decalage));
    }
    pv_miter.Ajouter(F.dernier());
}

} // namespace tv
