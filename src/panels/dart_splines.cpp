// The dart splines of a zone's seams: each panel developed, its edges along its lower and upper
// seams brought into one frame, and the gap between neighbouring edges sampled along the seam.
#include "panels/dart_splines.h"

#include "curves/crossings2d.h"
#include "curves/polygone_2d.h"
#include "curves/splines.h"
#include "flat_panels/image_base.h"
#include "foundation/listes.h"
#include "foundation/tolerances.h"
#include "foundation/vect_math.h"
#include "panels/panel_driver.h"
#include "platform/number_text.h"
#include "seams/couture.h"
#include "zones/arbre_zones.h"
#include "zones/zone_operations.h"

#include <cmath>
#include <memory>

namespace tv {

namespace {

// The chord length taken for an edge of fewer than two points.
constexpr float kCordeAbsente = 1e10f;
// The dart is the gap between the edges times this.
constexpr float kFacteurPince = 1.0f;

t_vect2 normale_gauche(const t_polygone_2d& p_poly) {
    return vect2_perpendicular(vect2_sub(p_poly.premier(), p_poly.dernier()), true);
}

// The edge p_edge set off by p_demi into its own panel (to its left with p_gauche) and trimmed
// back where its ends turn back, then cut to the panel's outline p_contour.
t_polygone_2d decaler_bord(const t_polygone_2d& p_edge, float p_demi, bool p_gauche,
                           const t_polygone_2d& p_contour) {
    t_polygone_2d decale;
    p_edge.RecupererPolyRecouvrement(p_demi, p_gauche, &decale);
    const int32_t n = decale.GetCount();
    // With two points or fewer there is no inner point to trim, so the offset goes back as it is,
    // without the cut to the outline.
    if (n <= 2)
        return decale;
    // With three or four points there is no trimming: if the first or last segment runs against
    // the overall chord, the offset has folded, and the edge is returned where it was, not set
    // off.
    if (n <= 4) {
        const t_vect2 corde = vect2_sub(decale.premier(), decale.dernier());
        const t_vect2 premier = vect2_sub(decale.Items(0), decale.Items(1));
        const t_vect2 dernier = vect2_sub(decale.Items(n - 2), decale.Items(n - 1));
        if (vect2_dot(premier, corde) < 0.0f || vect2_dot(dernier, corde) < 0.0f)
            return t_polygone_2d(p_edge);
    } else {
        // Index of the point both trims measure from; nine points give m = 4. The loop bounds
        // below keep this point in the polyline.
        int32_t m = static_cast<int32_t>(Round(static_cast<double>(n - 1) / 2.0));
        // Ends that turn back towards the middle are taken off, the last first.
        while (decale.GetCount() - 2 > m) {
            const int32_t k = decale.GetCount() - 1;
            const t_vect2 segment = vect2_sub(decale.Items(k - 1), decale.Items(k));
            const t_vect2 depuisMilieu = vect2_sub(decale.Items(m), decale.Items(k - 1));
            if (!(vect2_dot(segment, depuisMilieu) < 0.0f))
                break;
            // The end point stays and its neighbour goes, so the last segment is redrawn from one
            // point further in and tested again.
            decale.supprimer_element(k - 1);
        }
        while (m > 1) {
            const t_vect2 segment = vect2_sub(decale.Items(1), decale.Items(0));
            const t_vect2 depuisMilieu = vect2_sub(decale.Items(m), decale.Items(1));
            if (!(vect2_dot(segment, depuisMilieu) < 0.0f))
                break;
            decale.supprimer_element(1);
            // Taking out element 1 shifts the middle point down by one, so m must follow it.
            --m;
        }
    }
    decale.LimiterAuContourSansProlonger(p_contour, kSeuilDecoupe, true, true);
    return decale;
}

} // namespace

void CalculerPolyPince(t_polygone_2d& pv_poly, t_vect2 p_direction, const t_polygone_2d& p_A,
                       const t_polygone_2d& p_contourB, const t_polygone_2d& p_contourA,
                       const t_polygone_2d& p_B, float p_recouvrement) {
    pv_poly.vider();
    const float corde = p_A.GetCount() >= 2 ? vect2_distance(p_A.premier(), p_A.dernier()) : kCordeAbsente;
    // The chord is tested first so that a null one is not divided by. Edges used as they stand
    // also skip the cut to the outlines.
    const bool telsQuels = corde <= kCordeNulle || p_recouvrement / corde <= kDartRecouvrementNegligeable;
    // Each edge is set off into its own panel, away from the other one.
    const auto preparer = [&](const t_polygone_2d& p_bord, bool p_estA, const t_polygone_2d& p_contour) {
        if (telsQuels || p_bord.GetCount() < 2)
            return t_polygone_2d(p_bord);
        // p_direction has to be in the same frame as the edges passed in, since it is compared
        // with their normals here, before they are normalised.
        const float versB = vect2_dot(normale_gauche(p_bord), p_direction);
        // A moves against p_direction and B along it. The two comparisons are complementary, so
        // for edges running the same way a product of exactly 0 still sends them to opposite
        // sides. Each moves by half the overlap: 0.02 gives 0.01 apiece.
        const bool gauche = p_estA ? versB < 0.0f : versB >= 0.0f;
        return decaler_bord(p_bord, p_recouvrement / 2.0f, gauche, p_contour);
    };
    t_polygone_2d a = preparer(p_A, true, p_contourA);
    t_polygone_2d b = preparer(p_B, false, p_contourB);
    if (a.GetCount() < 2 || b.GetCount() < 2) {
        pv_poly.Ajouter({0.0f, 0.0f});
        return;
    }
    // Setting off and trimming may have moved the ends, so both edges are laid on their own chords
    // again before their heights are compared.
    normaliser(a);
    normaliser(b);
    const float L = a.dernier()[0];
    const float xB = b.dernier()[0];
    // An edge B of no chord cannot be laid along A.
    if (!(std::fabs(xB) > kCordeNulle)) {
        pv_poly.Ajouter({0.0f, 0.0f});
        return;
    }
    // B is stretched in x alone so that both edges end at L; heights are kept. With L = 2 and xB =
    // 1.6, a point at x = 0.8 moves to x = 1.
    for (int32_t k = 0; k < b.GetCount(); ++k)
        b.set_element(k, {b.Items(k)[0] * L / xB, b.Items(k)[1]});
    pv_poly.Ajouter({0.0f, 0.0f});
    // The inner stations divide L into 19 equal steps: L = 1.9 puts k = 1 at x = 0.1 and k = 18 at
    // x = 1.8. Both edges meet the axis at 0 and L, so the end gaps are written as 0 without
    // sampling.
    for (int32_t k = 1; k < kDartSamples - 1; ++k) {
        const float x = static_cast<float>(k) * L / static_cast<float>(kDartSamples - 1);
        const float ya = hauteur_a(a, x);
        const float yb = hauteur_a(b, x);
        float pince = std::fabs(yb - ya) * kFacteurPince;
        // Of p_direction, just the sign of its y matters here, not its length; with a y of 0 the
        // gap stays positive.
        if (p_direction[1] * (ya - yb) < 0.0f)
            pince = -pince;
        pv_poly.Ajouter({x, pince});
    }
    pv_poly.Ajouter({L, 0.0f});
}

float hauteur_a(const t_polygone_2d& p_poly, float p_x) {
    t_res_idpoly res;
    IntersectLineWithPolyline(p_poly, {p_x, 0.0f}, {0.0f, 1.0f}, res);
    // Several crossings also read as 0, so a station where the edge doubles back counts as lying
    // on the chord.
    return res.nombre == 1 ? res.point[0][1] : 0.0f;
}

void normaliser(t_polygone_2d& pv_poly) {
    // Held by value, because the loop overwrites the first point on its first pass. An edge from
    // (1, 1) to (1, 3) ends up from (0, 0) to (2, 0).
    const t_vect2 origine = pv_poly.premier();
    const t_vect2 corde = vect2_sub(origine, pv_poly.dernier());
    const float angle = -std::atan2(corde[1], corde[0]);
    for (int32_t k = 0; k < pv_poly.GetCount(); ++k)
        pv_poly.set_element(k, vect2_rotate(vect2_sub(origine, pv_poly.Items(k)), angle));
}

BordNormalise normaliser_sur_bord(const t_ImageBase* p_panneau, bool p_bas) {
    BordNormalise r;
    if (p_panneau == nullptr)
        return r;
    const t_indice_points_coutures& c = p_panneau->Getpoints_coutures();
    const int32_t debut = p_bas ? c.point1_bas : c.point1_haut;
    const int32_t milieu = p_bas ? c.pointmid_bas : c.pointmid_haut;
    const int32_t fin = p_bas ? c.point2_bas : c.point2_haut;
    const int32_t n = p_panneau->DerPtContour() + 1;
    // The three indices must lie on the outline: the walks below stop on meeting them and would
    // otherwise not end.
    if (n < 2 || debut < 0 || fin < 0 || milieu < 0 || debut >= n || fin >= n || milieu >= n)
        return r;
    const t_vect2 origine = p_panneau->get_pointXY(debut);
    const t_vect2 corde = vect2_sub(origine, p_panneau->get_pointXY(fin));
    const float angle = -std::atan2(corde[1], corde[0]);
    const auto repere = [&](t_vect2 p) { return vect2_rotate(vect2_sub(origine, p), angle); };
    // The walk from the start that meets the middle before the end.
    const auto passe = [&](int32_t pas) {
        for (int32_t k = debut;; k = (k + pas + n) % n) {
            if (k == milieu)
                return true;
            if (k == fin)
                return false;
        }
    };
    // The outline is a closed ring, so if the end comes before the middle one way, the other way
    // meets the middle first. With n = 12, start 4, middle 1 and end 10, stepping up reaches 10
    // first, so the walk goes 4, 3, 2, 1, 0, 11, 10. Adding n before the modulo keeps the step
    // down from 0 valid.
    const int32_t pas = passe(1) ? 1 : -1;
    for (int32_t k = debut;; k = (k + pas + n) % n) {
        r.bord.Ajouter(repere(p_panneau->get_pointXY(k)));
        if (k == fin)
            break;
    }
    for (int32_t k = 0; k < n; ++k)
        r.contour.Ajouter(repere(p_panneau->get_pointXY(k)));
    // Its y tells on which side of the edge the panel lies, which the frame itself does not fix.
    r.barycentre = repere(p_panneau->Barycentre());
    return r;
}

namespace {

// The list is not grown: an index past its end or a null entry is skipped.
void remplir(T_ListeSpline& p_liste, int32_t p_indice, const t_polygone_2d& p_poly) {
    if (t_Spline* spline = p_indice < p_liste.GetCount() ? p_liste.get_element(p_indice) : nullptr)
        spline->RemplirAvec(p_poly);
}

} // namespace

// The n seams separate n + 1 panels, developed in order. Panel i closes seam i - 1 with its lower
// edge and opens seam i with its upper one, so one pass fills the darts of the whole zone.
void t_arbre_zones::CalculerSplinesPince() {
    if (GetTypeDelimitationPanneau() == 1)
        return;
    const int32_t n = NbCoutures();
    auto haut = std::make_unique<BordNormalise>();
    for (int32_t i = 0; i <= n; ++i) {
        std::unique_ptr<t_ImageBase> panneau;
        if (f_idMaillageUtilisePourCalculPince != 0) {
            panneau = PanneauDeveloppeSelonCoutures(i, true, nullptr, nullptr);
        } else {
            t_demandePanneauDeveloppe demande;
            demande.p_indicePanneau = i;
            demande.p_suiviExtremitesCoutures = true;
            demande.p_seuilAngleRechercheExtCoutures = kSeamEndCornerAngle;
            panneau = DevelopperPanneau(demande);
        }
        // This must run before haut is replaced below: it still holds the upper edge of panel i -
        // 1. A panel that did not develop gives empty edges, hence the single-point dart (0, 0),
        // and the seam is still marked as computed.
        if (i > 0) {
            const BordNormalise bas = normaliser_sur_bord(panneau.get(), true);
            remplir(*f_listeSplinePinceApres, i - 1, bas.bord);
            t_polygone_2d pince;
            // The outline of B's panel comes before that of A's in the argument list. Both
            // barycentres are in frames laid on the shared seam, which makes their difference
            // usable as a direction.
            CalculerPolyPince(pince, vect2_sub(haut->barycentre, bas.barycentre), haut->bord, bas.contour,
                              haut->contour, bas.bord, get_couture(i - 1)->Getrecouvrement());
            remplir(*f_listeSplinePince, i - 1, pince);
            if (i - 1 < f_pince_ok->GetCount())
                f_pince_ok->SET_valeur(i - 1, true);
        }
        if (i < n) {
            haut = std::make_unique<BordNormalise>(normaliser_sur_bord(panneau.get(), false));
            remplir(*f_listeSplinePinceAvant, i, haut->bord);
        }
    }
}

const t_Spline* t_arbre_zones::get_SplinePince(int32_t p_indiceCouture) {
    // A seam the zone does not hold has an empty dart.
    static const T_Spolaire vide;
    if (p_indiceCouture < 0 || p_indiceCouture >= f_listeSplinePince->GetCount())
        return &vide;
    // One stale seam recomputes the darts of the whole zone, so reads of its other seams then find
    // theirs ready.
    if (p_indiceCouture >= f_pince_ok->GetCount() || !f_pince_ok->GET_valeur(p_indiceCouture))
        CalculerSplinesPince();
    // The spline stays the zone's own and is refilled in place by a later computation, so the
    // caller must not free it.
    const t_Spline* spline = f_listeSplinePince->get_element(p_indiceCouture);
    return spline != nullptr ? spline : &vide;
}

} // namespace tv
