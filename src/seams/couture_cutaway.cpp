// Cut-away seams: a seam that cuts a sail corner A off, from D on one edge to B on the other
// through an inner point C, placed from the developed distances AD and AB and the distances BC and
// DC, and measured back from where it lies.
#include "seams/couture.h"

#include "curves/courbe.h"
#include "curves/crossings2d.h"
#include "foundation/vect_math.h"
#include "seams/couture_points_controle.h"
#include "seams/seam_dispositions.h"
#include "seams/seam_zone.h"
#include "surface/contour.h"
#include "surface/contour_zone.h"
#include "surface/sail_context.h"
#include "surface/skeleton.h"

#include <cmath>

namespace tv {

namespace {

// How BC and DC are measured: straight from C to the ends, or from C to the edge lines there.
constexpr int8_t kCutAwayDistancesDroites = 0;
constexpr int8_t kCutAwayDistancesAuxBords = 1;
// The side of the chord C lies on.
constexpr int8_t kCutAwayCoteIndique = 1;
// The adjustment of C: its rounds, first step, step factor and the distance it stops within.
constexpr int32_t kCutAwayToursMax = 151;
constexpr float kCutAwayPasInitial = 0.02f;
constexpr float kCutAwayFacteurPas = 0.95f;
constexpr float kCutAwayPrecision = 0.00001f;
// A distance along an edge: the second point that gives the edge's direction at B or D.
constexpr float kCutAwayPasDirection = 0.001f;
// Where a pole curve is divided to make its inner point.
constexpr float kCutAwayDivision = 0.5f;

// Whether sides of these lengths close a triangle of some height, each shorter than the other two
// together. The sums are exact in double: a side that only equals the other two (C on the chord's
// line) closes none, whatever rounding leaves of the height computed from them.
bool TriangleOuvert(float p_a, float p_b, float p_c) {
    const double a = p_a;
    const double b = p_b;
    const double c = p_c;
    return a < b + c && b < a + c && c < a + b;
}

// The distance mode an end of a cut-away is placed by: each end's distance runs from A, which ends
// the side of D and starts the side of B, except at the tack, where the sides run the other way.
uint8_t ModeCutAway(t_TypeCouture p_type, int p_extremite) {
    const bool depuisDebut = (p_extremite == 0) == (p_type == t_TypeCouture::H_CutAwayTack);
    return depuisDebut ? 1 : 2;
}

// The control point standing for C; false when the curve has none.
bool PointIntermediaire(const t_courbe& p_courbe, int32_t& pv_id) {
    if (EstCourbePointMilieu(p_courbe)) {
        pv_id = kPointControleMilieu;
        return true;
    }
    if (EstCourbePoles(p_courbe) && p_courbe.GetNbPointsControle() > 2) {
        pv_id = kPointControlePole1;
        return true;
    }
    return false;
}

// The two edges of a cut-away, each running from the corner A: E1 holds D (end 1), E2 holds B.
struct BordsCutAway {
    t_polygone_3d E1;
    t_polygone_3d E2;
};

bool Bords(const t_Contour& p_contour, t_TypeCouture p_type, BordsCutAway& pv_bords) {
    auto depuisA = [](const t_polygone_3d& p_bord, bool p_aALaFin, t_polygone_3d& pv_bord) {
        pv_bord.transfererFrom(p_bord);
        if (p_aALaFin)
            pv_bord.inverser();
    };
    switch (p_type) {
    case t_TypeCouture::H_CutAwayClew:
        depuisA(p_contour.GetPolygone_bordure(), true, pv_bords.E1);
        depuisA(p_contour.GetPolygone_chute(), false, pv_bords.E2);
        return true;
    case t_TypeCouture::H_CutAwayTack:
        depuisA(p_contour.GetPolygone_bordure(), false, pv_bords.E1);
        depuisA(p_contour.GetPolygone_guindant(), false, pv_bords.E2);
        return true;
    case t_TypeCouture::H_CutAwayHead:
        depuisA(p_contour.GetPolygone_corne(), false, pv_bords.E1);
        depuisA(p_contour.GetPolygone_guindant(), true, pv_bords.E2);
        return true;
    default:
        return false;
    }
}

// The first point of the edge at least p_distance from A in a straight line (its last point when
// none is; the origin for an empty edge).
t_vect3 PremierPointAuMoins(const t_polygone_3d& p_bord, float p_distance) {
    if (p_bord.GetCount() == 0)
        return {};
    const t_vect3 A = p_bord.premier();
    for (const t_vect3& P : p_bord.Elements())
        if (vect3_distance(A, P) >= p_distance)
            return P;
    return p_bord.dernier();
}

// Where a cut-away lays its ends before their distances: across the corner, halfway along the
// shorter edge's chord, the line between them crossing the zone's outline (end 1 first). False
// without sail or outline, for another kind, or when the line does not cross the outline twice.
bool CroisementsProvisoires(ISailContext* p_voile, t_contour_zone& p_contour, t_TypeCouture p_type,
                            BordsCutAway& pv_bords, t_res_idpoly& pv_res) {
    const t_skeleton* skeleton = p_voile != nullptr ? p_voile->Getskeleton() : nullptr;
    if (skeleton == nullptr || !Bords(skeleton->Getcontour(), p_type, pv_bords))
        return false;
    const float l = std::fmin(pv_bords.E1.longueur_corde(), pv_bords.E2.longueur_corde());
    const t_vect2 q1 = p_contour.Projeter_Point3d_Sur_PlanRef(PremierPointAuMoins(pv_bords.E1, l / 2.0f));
    const t_vect2 q2 = p_contour.Projeter_Point3d_Sur_PlanRef(PremierPointAuMoins(pv_bords.E2, l / 2.0f));
    IntersectLineWithPolyline(p_contour.Getpolygone_projete(), q1, vect2_sub(q1, q2), pv_res);
    return pv_res.inter_Ok;
}

// A cut-away end's distance from A brought onto the side after corner p_coinAvant, as reading
// brings an end placed by its mode there; a distance within the side is left to the bit.
void BornerAuCote(t_contour_zone& p_contour, int32_t p_coinAvant, uint8_t p_mode, float& pv_distance) {
    const t_liste_indice* coins = p_contour.Getindices_coins();
    if (coins == nullptr || p_coinAvant < 0 || p_coinAvant + 1 >= coins->GetCount())
        return;
    float L = 0.0f;
    float inutilise = 0.0f;
    p_contour.get_PositionPointParRapportAuxCoinsDonnes({}, -1, p_coinAvant, p_coinAvant + 1, false, false, L,
                                                        inutilise);
    float s = seam_end_distance(p_mode, L, 0.0f, 0.0f, 0.0f, pv_distance, L);
    if (!(s >= 0.0f))
        s = 0.0f;
    else if (s > L)
        s = L;
    else
        return;
    pv_distance = seam_end_measured_distance(p_mode, L, s, 0.0f, 0.0f);
}

} // namespace

void t_couture::DirectionsContourAuxExtremites(t_vect3& pv_sommetP1, t_vect3& pv_sommetP2,
                                               t_vect3& pv_directionP2, t_vect3& pv_directionP1) const {
    const t_contour_zone* contour = Get_ContourParent();
    const t_polygone_3d* poly = contour != nullptr ? contour->Getpolygone() : nullptr;
    if (poly == nullptr || poly->GetCount() < 2) {
        pv_sommetP1 = {};
        pv_sommetP2 = {};
        pv_directionP1 = {1.0f, 1.0f, 1.0f};
        pv_directionP2 = {1.0f, 1.0f, 1.0f};
        return;
    }
    const int32_t n = poly->GetCount();
    const t_liste_indice* coins = contour->Getindices_coins();
    auto estCoin = [coins](int32_t p_indice) {
        if (coins != nullptr)
            for (int32_t k = 0; k < coins->GetCount(); ++k)
                if (coins->Items(k) == p_indice)
                    return true;
        return false;
    };
    // The vertex and the direction of the outline segment arriving at it; at a corner, where the
    // segment arriving belongs to the other side, the one leaving it.
    auto sommet = [poly, n, &estCoin](int32_t p_indice, t_vect3& pv_sommet, t_vect3& pv_direction) {
        const int32_t i = p_indice < n ? p_indice : n - 1;
        pv_sommet = poly->Items(i < 0 ? 0 : i);
        if (i <= 0 || (estCoin(i) && i + 1 < n))
            pv_direction = i <= 0 ? vect3_sub(poly->Items(0), poly->Items(1))
                                  : vect3_sub(poly->Items(i), poly->Items(i + 1));
        else
            pv_direction = vect3_sub(poly->Items(i - 1), poly->Items(i));
    };
    sommet(f_ip1, pv_sommetP1, pv_directionP1);
    sommet(f_ip2, pv_sommetP2, pv_directionP2);
}

void t_couture::GetPositionPtCutAway(float& pv_BC, float& pv_DC, int8_t& pv_paramPositionnement) {
    pv_BC = 0.0f;
    pv_DC = 0.0f;
    pv_paramPositionnement = 0;
    int32_t id = 0;
    if (f_parent == nullptr || !f_courbe || !PointIntermediaire(*f_courbe, id))
        return;
    const t_vect2 C = f_courbe->get_point_controle(id);
    bool dehors = true;
    bool surMoule = false;
    ptr_triangleSurface triangle = nullptr;
    const t_vect3 M =
        f_parent->Point_PlanRef_To_Surface(C, dehors, triangle, surMoule, true, false, f_ContourNonFlatZone);
    if (dehors) {
        pv_BC = vect2_distance(C, f_courbe->get_point_controle(2));
        pv_DC = vect2_distance(C, f_courbe->get_point_controle(0));
    } else if (f_CutAwayModeDefinition != kCutAwayDistancesDroites) {
        t_vect3 sommet1{};
        t_vect3 sommet2{};
        t_vect3 direction1{};
        t_vect3 direction2{};
        DirectionsContourAuxExtremites(sommet1, sommet2, direction2, direction1);
        pv_BC = vect3_distance_to_line(M, sommet2, vect3_add(sommet2, direction2));
        pv_DC = vect3_distance_to_line(M, sommet1, vect3_add(sommet1, direction1));
    } else {
        pv_BC = vect3_distance(M, GetPFin());
        pv_DC = vect3_distance(M, GetPDebut());
    }
    const float y = f_courbe->get_point_controle_adim(id)[1];
    const bool cote = f_TypeCouture == t_TypeCouture::H_CutAwayTack
                          ? y < 0.0f
                          : kTypesCutAway.Contains(f_TypeCouture) && y > 0.0f;
    pv_paramPositionnement = cote ? kCutAwayCoteIndique : 0;
}

bool t_couture::CutAwayCTenu(float p_BC, float p_DC, int8_t p_paramPositionnement) {
    int32_t id = 0;
    // A pole curve keeps a single inner pole only: any other is reduced to one.
    if (!f_courbe || !PointIntermediaire(*f_courbe, id) ||
        (EstCourbePoles(*f_courbe) && f_courbe->GetNbPointsControle() != 3))
        return false;
    float bc = 0.0f;
    float dc = 0.0f;
    int8_t cote = 0;
    GetPositionPtCutAway(bc, dc, cote);
    return std::fabs(bc - p_BC) < kCutAwayPrecision && std::fabs(dc - p_DC) < kCutAwayPrecision &&
           cote == p_paramPositionnement;
}

bool t_couture::PlacerCutAway(t_TypeCouture p_type, int8_t p_modeDefinition, int8_t p_paramPositionnement,
                              int8_t p_modeTracage, float p_DC, float p_AD, float p_BC, float p_AB,
                              bool p_borner) {
    // 1. Provisional ends across the corner.
    t_contour_zone* contour = Get_ContourParent();
    BordsCutAway bords;
    t_res_idpoly res;
    if (contour == nullptr || !f_courbe ||
        !CroisementsProvisoires(GetVoileZone(), *contour, p_type, bords, res))
        return false;
    const bool tack = p_type == t_TypeCouture::H_CutAwayTack;

    // 2. The dispositions: each end its distance from A.
    t_dispoContraintes d = kDispoContraintesDefaut;
    d.modeP1 = ModeCutAway(p_type, 0);
    d.modeP2 = ModeCutAway(p_type, 1);
    d.longDevToP1 = p_AD;
    d.longDevToP2 = p_AB;

    // 3. The ends at their distances.
    set_p1_p2(res.point[0], res.point[1], res.indice[0], res.indice[1]);
    // An old block's AD and AB come from its ends, which reading brought onto their sides: a
    // distance past its side's end laid the end on the next side, where the writer measured it
    // from that side's corner, and the next reading took that for another distance.
    if (p_borner && !f_AncragePossibleSurContourEtendu) {
        int32_t avant[2] = {-1, -1};
        int32_t apres[2] = {-1, -1};
        get_indiceCoinAvantEtApres(avant[0], avant[1], apres[1], apres[0]);
        BornerAuCote(*contour, avant[0], d.modeP1, d.longDevToP1);
        BornerAuCote(*contour, avant[1], d.modeP2, d.longDevToP2);
        p_AD = d.longDevToP1;
        p_AB = d.longDevToP2;
    }
    f_courbe->SetIsPolyline(true);
    SetDispoContraintes(d);
    CalculerPointsDebFin({f_courbe->GetPoint1()[0], f_courbe->GetPoint1()[1]},
                         {f_courbe->GetPoint2()[0], f_courbe->GetPoint2()[1]});
    SetTypeCouture(p_type);
    f_CutAwayModeDefinition = p_modeDefinition;
    f_CutAwayParamPositionnementPtIntermediaire = p_paramPositionnement;
    f_CutAwayModeTracage = p_modeTracage;
    f_CutAwayDC = p_DC;
    f_CutAwayAD = p_AD;
    f_CutAwayBC = p_BC;
    f_CutAwayAB = p_AB;

    // 4. The inner point C. One that already meets BC and DC on the side asked for stays where it
    // lies: set again from the distances it comes back some units in the last place off, and an
    // old block, measured and placed at each reading, then wrote another curve at every save.
    if (CutAwayCTenu(p_BC, p_DC, p_paramPositionnement))
        return true;
    const float s = p_paramPositionnement == kCutAwayCoteIndique ? -1.0f : 1.0f;
    if (EstCourbePoles(*f_courbe)) {
        SupprimerPolesInterieurs(*f_courbe);
        f_courbe->diviser(kCutAwayDivision);
    }
    int32_t id = 0;
    if (!PointIntermediaire(*f_courbe, id))
        return true;

    // 5. Where C starts, in chord coordinates: C is (x, f y), y growing away from the chord on
    // the side asked for.
    float x = 0.0f;
    float y = 0.0f;
    float f = tack ? s : -s;
    if (p_modeDefinition == kCutAwayDistancesDroites) {
        const float c = vect3_distance(GetPDebut(), GetPFin());
        const float w = (c * c + p_BC * p_BC - p_DC * p_DC) / (2.0f * c);
        const float h2 = p_BC * p_BC - w * w;
        // A C on the chord's line builds no triangle, though rounding may leave h2 a hair above 0:
        // the adjustment then started off the chord, could not meet a DC or BC of 0 and ran far
        // off, and an old block, measured again at each reading, moved its C at every save.
        if (!(w > 0.0f && c - w > 0.0f && h2 > 0.0f) || !TriangleOuvert(c, p_BC, p_DC))
            return true;
        x = (c - w) / c;
        y = std::sqrt(h2) / c;
    } else if (p_modeDefinition == kCutAwayDistancesAuxBords) {
        // B and D on their edges, and the edges' directions there, away from A.
        auto surBord = [contour](const t_polygone_3d& p_bord, float p_distance, t_vect2& pv_point,
                                 t_vect2& pv_direction) {
            pv_point = contour->Projeter_Point3d_Sur_PlanRef(p_bord.PointaDev(p_distance, false, false));
            pv_direction = vect2_sub(pv_point, contour->Projeter_Point3d_Sur_PlanRef(p_bord.PointaDev(
                                                   p_distance + kCutAwayPasDirection, false, false)));
            vect2_normalize(pv_direction);
        };
        t_vect2 B{};
        t_vect2 u2{};
        t_vect2 D{};
        t_vect2 u1{};
        surBord(bords.E2, p_AB, B, u2);
        surBord(bords.E1, p_AD, D, u1);
        auto gauche = [](t_vect2 p_v) { return t_vect2{-p_v[1], p_v[0]}; };
        auto droite = [](t_vect2 p_v) { return t_vect2{p_v[1], -p_v[0]}; };
        const t_vect2 B2 = vect2_add_scaled(B, tack ? gauche(u2) : droite(u2), p_BC);
        const t_vect2 D1 = vect2_add_scaled(D, tack ? droite(u1) : gauche(u1), p_DC);
        // The crossing of the two moved lines, or the middle of B and D when they do not cross.
        t_vect2 I = vect2_middle(B, D);
        const float det = vect2_cross(u2, u1);
        if (det != 0.0f)
            I = vect2_add_scaled(B2, u2, vect2_cross(vect2_sub(B2, D1), u1) / det);
        // The two distances fix C, whatever the side asked for; y grows away from the corner, as
        // the distances to the edge lines do.
        const t_vect2 Iadim = f_courbe->Plan_to_adim(I);
        const float coin =
            f_courbe->Plan_to_adim(contour->Projeter_Point3d_Sur_PlanRef(bords.E1.premier()))[1];
        f = coin < 0.0f ? 1.0f : -1.0f;
        x = Iadim[0];
        y = Iadim[1] * f;
    } else {
        return true;
    }

    // 6. C moved until BC and DC are met.
    float v = kCutAwayPasInitial;
    int precedent = 0;
    for (int32_t tour = 0; tour < kCutAwayToursMax; ++tour) {
        f_courbe->set_point_controle_adim(id, {x, f * y});
        invaliderCouture();
        float bc = 0.0f;
        float dc = 0.0f;
        int8_t cote = 0;
        GetPositionPtCutAway(bc, dc, cote);
        if (std::fabs(bc - p_BC) < kCutAwayPrecision && std::fabs(dc - p_DC) < kCutAwayPrecision)
            break;
        // Each move halves the step when it undoes the one before.
        int mouvement = 0;
        int inverse = 0;
        if (!(bc > p_BC) && !(dc > p_DC)) {
            mouvement = 2;
            inverse = 1;
        } else if (!(bc > p_BC)) {
            mouvement = 4;
            inverse = 3;
        } else if (!(dc > p_DC)) {
            mouvement = 3;
            inverse = 4;
        } else {
            mouvement = 1;
            inverse = 2;
        }
        if (precedent == inverse)
            v /= 2.0f;
        switch (mouvement) {
        case 1:
            y -= v;
            break;
        case 2:
            y += v;
            break;
        case 3:
            x += v;
            break;
        default:
            x -= v;
            break;
        }
        precedent = mouvement;
        v *= kCutAwayFacteurPas;
    }
    return true;
}

} // namespace tv

namespace tv {

bool t_couture::PlacerCutAwaySelonChamps(bool p_borner) {
    return kTypesCutAway.Contains(f_TypeCouture) &&
           PlacerCutAway(f_TypeCouture, f_CutAwayModeDefinition, f_CutAwayParamPositionnementPtIntermediaire,
                         f_CutAwayModeTracage, f_CutAwayDC, f_CutAwayAD, f_CutAwayBC, f_CutAwayAB, p_borner);
}

void t_couture::MesurerCutAway() {
    if (!kTypesCutAway.Contains(f_TypeCouture))
        return;
    // An end held in the distance mode the cut-away places it by has its distance from A in the
    // dispositions. Any other end (one of a block older than the cut-away's values, drawn in
    // another mode) has there a distance never read nor measured: placed by it, the seam would
    // move. Its distance is measured where it lies, as a distance mode measures it; the cut-away
    // is placed with no reference element on its sides.
    const t_dispoContraintes& d = f_dispoContraintes;
    float distance[2] = {d.longDevToP1, d.longDevToP2};
    const bool tenue[2] = {d.modeP1 == ModeCutAway(f_TypeCouture, 0),
                           d.modeP2 == ModeCutAway(f_TypeCouture, 1)};
    if ((!tenue[0] || !tenue[1]) && Get_ContourParent() != nullptr) {
        MesureExtremites m;
        int32_t coins[4] = {-1, -1, -1, -1};
        get_PositionExtremitesParRapportAuxCoinsEtRetourneIndicesCoins(
            m.position[0], m.longueurCote[0], m.position[1], m.longueurCote[1], coins[0], coins[1], coins[2],
            coins[3]);
        const bool sansPolyligne = Polygone3dVide();
        for (int k = 0; k < 2; ++k) {
            if (tenue[k])
                continue;
            if (sansPolyligne)
                MesurerPositionSansPolyligne(k, m);
            distance[k] = seam_end_measured_distance(ModeCutAway(f_TypeCouture, k), m.longueurCote[k],
                                                     m.position[k], 0.0f, 0.0f);
        }
    }
    f_CutAwayAD = distance[0];
    f_CutAwayAB = distance[1];
    GetPositionPtCutAway(f_CutAwayBC, f_CutAwayDC, f_CutAwayParamPositionnementPtIntermediaire);
}

bool t_couture::ExtremiteHorsDuCoteCutAway(int p_extremite, int32_t& pv_coin, float& pv_distance) {
    const uint8_t mode = p_extremite == 0 ? f_dispoContraintes.modeP1 : f_dispoContraintes.modeP2;
    t_contour_zone* contour = Get_ContourParent();
    BordsCutAway bords;
    t_res_idpoly res;
    if (!kTypesCutAway.Contains(f_TypeCouture) || mode != ModeCutAway(f_TypeCouture, p_extremite) ||
        contour == nullptr || !CroisementsProvisoires(GetVoileZone(), *contour, f_TypeCouture, bords, res))
        return false;
    int32_t coteCutAway = -1;
    int32_t coteIci = -1;
    int32_t apres = -1;
    contour->get_indiceCoinAvantEtApres(res.indice[size_t(p_extremite)], coteCutAway, apres);
    contour->get_indiceCoinAvantEtApres(p_extremite == 0 ? f_ip1 : f_ip2, coteIci, apres);
    if (coteIci == coteCutAway)
        return false;
    pv_coin = coteCutAway;
    pv_distance = p_extremite == 0 ? f_CutAwayAD : f_CutAwayAB;
    return true;
}

} // namespace tv
