// Furling strips: the inner edge of the sun-protection strip of a furling sail, placed from the
// furling tube's diameter, what each turn of rolled sail adds to it, and margins. The strip runs
// along the leech (UV outline curve type 0), or along the foot or the head (type 3).
#include "seams/couture.h"

#include "curves/crossings2d.h"
#include "foundation/intersections.h"
#include "foundation/scalar.h"
#include "foundation/tolerances.h"
#include "foundation/vect_math.h"
#include "seams/couture_points_controle.h"
#include "seams/seam_zone.h"
#include "surface/contour.h"
#include "surface/contour_zone.h"
#include "surface/sail_context.h"
#include "surface/skeleton.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numbers>

namespace tv {

namespace {

constexpr int8_t kUVCourbeChute = 0;
constexpr int8_t kUVCourbeBordureOuTetiere = 3;
// The furling mode that measures the sail from the aft head point to the foot.
constexpr int32_t kUVModeDepuisCorne = 1;
// A geodesic this short or shorter gives no strip.
constexpr float kUVGeodesiqueMin = 0.001f;
// The edge walk: steps of a fiftieth of the edge, at most 40, then at most 40 halvings until the
// width is met within 0.001.
constexpr float kUVFractionPas = 1.0f / 50.0f;
constexpr int32_t kUVPasMax = 40;
constexpr int32_t kUVDichotomieMax = 40;
constexpr float kUVPrecisionLargeur = 0.001f;
// Fixed margins at or below this are none.
constexpr float kUVMargeMin = 0.0001f;
// The step of the edge tangents.
constexpr float kUVPasTangente = 0.001f;
// The second point, along the strip, that gives the surface direction at a crossing.
constexpr float kUVPasDirection = 0.001f;
// Where the leech direction is taken in the aft-head mode, as a fraction of the leech.
constexpr float kUVFractionChuteDepuisCorne = 0.99f;
// The fraction of the head that gives the surface direction across it.
constexpr float kUVFractionTetiere = 0.01f;

// The strip width W that walks along an edge, and the rolled length L when it exists.
struct GrandeursUV {
    float W = 0.0f;
    bool avecL = false;
    float L = 0.0f;
};

GrandeursUV Grandeurs(const t_UVParams& p_params, float p_k, float p_G) {
    const double pi = std::numbers::pi;
    const double D = p_params.f_UVParamsDiametreTubeEnroulement;
    const double d1 = p_params.f_UVParamsDeltaDiametrePremierTour;
    const double dm = p_params.f_UVParamsDeltaDiametreMoyen;
    GrandeursUV g;
    g.W = float((pi * D + (5.0 * d1 + dm) * pi / 6.0) * (1.0 + p_k));
    double L = 0.0;
    if (std::fabs(d1) <= kUVIncrementNul || std::fabs(dm) <= kUVIncrementNul) {
        L = pi * D;
        g.avecL = true;
    } else {
        const float a = float(pi * dm / 2.0);
        const float b = float(pi * D + (15.0 * d1 - 12.0 * dm) * pi / 6.0);
        const float c = float((dm - d1) * 10.0 * pi / 3.0 - double(p_G));
        float x1 = 0.0f;
        float x2 = 0.0f;
        if (solve_quadratic(a, b, c, x1, x2) != 0 && std::isfinite(x1) && std::isfinite(x2)) {
            const double n = std::max(x1, x2);
            L = pi * D + (15.0 * d1 + 21.0 * dm) * pi / 6.0 + pi * dm * (n - 6.0);
            g.avecL = true;
        }
    }
    g.L = float(L * (1.0 + p_k));
    return g;
}

// The edge walk: from the start of p_bord, the first point (by steps of a fiftieth of the edge,
// at most 40) at least p_W from p_cible, refined by halving steps; the result is the point of
// p_cible's nearest segment nearest that edge point. False when the steps never reach p_W.
bool MarcherLeLongDuBord(const t_polygone_3d& p_bord, const t_polygone_3d& p_cible, float p_W,
                         t_PiedSurPolyligne& pv_resultat) {
    if (p_bord.GetCount() < 2 || p_cible.GetCount() < 2)
        return false;
    const float pas = p_bord.longueur_dev() * kUVFractionPas;
    auto distance = [&](float p_s, t_vect3& pv_point) {
        pv_point = p_bord.PointaDev(p_s, true, true);
        return p_cible.calculerDistanceMinPtPoly(pv_point, false);
    };
    t_vect3 P{};
    float s = 0.0f;
    float d = 0.0f;
    bool atteint = false;
    for (int32_t k = 1; k <= kUVPasMax && !atteint; ++k) {
        s = float(k) * pas;
        d = distance(s, P);
        atteint = d >= p_W;
    }
    if (!atteint)
        return false;
    float h = pas;
    for (int32_t i = 0; i < kUVDichotomieMax && std::fabs(d - p_W) > kUVPrecisionLargeur; ++i) {
        h *= 0.5f;
        s += d < p_W ? h : -h;
        d = distance(s, P);
    }
    pv_resultat = PiedSurPolyligne(p_cible, P);
    return true;
}

// p_point of p_cible moved along it by p_marge over the sine of the angle between p_bord's
// tangent at its vertex nearest p_point and p_cible's tangent at vertex p_indiceTangente; its
// developed distance from p_cible's start grows with p_sens 1, shrinks with -1. Unmoved when the
// edges are parallel.
t_vect3 DecalerDepuisCoin(const t_polygone_3d& p_bord, const t_polygone_3d& p_cible,
                          const t_PiedSurPolyligne& p_point, int32_t p_indiceTangente, float p_marge,
                          float p_sens) {
    const int32_t iBord = p_bord.trouveIndicePointPlusProche(p_point.point, 0.0f);
    if (iBord < 0)
        return p_point.point;
    const t_vect3 tBord = p_bord.TrouveTgteAtIndice(iBord, kUVPasTangente);
    const t_vect3 tCible = p_cible.TrouveTgteAtIndice(p_indiceTangente, kUVPasTangente);
    const float sinus = std::sin(vect3_angle(tBord, tCible));
    if (!(std::fabs(sinus) >= kUVSinusMin))
        return p_point.point;
    return p_cible.PointaDev(p_point.distance + p_sens * p_marge / sinus, true, true);
}

} // namespace

// What both placements start from.
struct t_couture::ContexteUV {
    t_contour_zone* contour = nullptr;
    t_UVParams params;
    bool depuisCorne = false;
    t_polygone_3d guindant;
    t_polygone_3d chute;
    t_polygone_3d bordure;
    t_vect3 ecoute{};
    t_vect3 drisse{};
    t_vect3 corne{};
    std::unique_ptr<t_polygone_3d> geodesique;
    GrandeursUV grandeurs;
    // The control points of the ends far from and near the clew.
    int32_t idLoin = kPointControleFin;
    int32_t idProche = kPointControleDebut;

    t_vect2 Plan(t_vect3 p_point) const { return contour->Projeter_Point3d_Sur_PlanRef(p_point); }
};

bool t_couture::PreparerUV(bool p_pied, ContexteUV& pv_ctx) {
    ISailContext* voile = GetVoileZone();
    const t_skeleton* skeleton = voile != nullptr ? voile->Getskeleton() : nullptr;
    ISeamZone* racine = f_parent != nullptr ? f_parent->GetZoneRacinePlan() : nullptr;
    pv_ctx.contour = Get_ContourParent();
    if (skeleton == nullptr || racine == nullptr || pv_ctx.contour == nullptr || !f_courbe ||
        !racine->GetUVParams(pv_ctx.params))
        return false;
    const t_Contour& bords = skeleton->Getcontour();
    pv_ctx.guindant.transfererFrom(bords.GetPolygone_guindant());
    pv_ctx.chute.transfererFrom(bords.GetPolygone_chute());
    pv_ctx.bordure.transfererFrom(bords.GetPolygone_bordure());
    if (pv_ctx.guindant.GetCount() < 2 || pv_ctx.chute.GetCount() < 2 || pv_ctx.bordure.GetCount() < 2)
        return false;
    pv_ctx.ecoute = pv_ctx.chute.premier();
    pv_ctx.corne = pv_ctx.chute.dernier();
    pv_ctx.drisse = pv_ctx.guindant.dernier();
    pv_ctx.depuisCorne = pv_ctx.params.f_UVParamsFurlingMode == kUVModeDepuisCorne;

    int32_t indice = 0;
    pv_ctx.geodesique =
        pv_ctx.depuisCorne
            ? voile->calculShortestGeodesicDistance(pv_ctx.corne, &pv_ctx.bordure, false, indice)
            : voile->calculShortestGeodesicDistance(pv_ctx.ecoute, &pv_ctx.guindant, false, indice);
    const float G = pv_ctx.geodesique ? pv_ctx.geodesique->longueur_dev() : 0.0f;
    if (!(G > kUVGeodesiqueMin))
        return false;
    pv_ctx.grandeurs = Grandeurs(
        pv_ctx.params,
        p_pied ? pv_ctx.params.f_UVParamsCoeffMargeFoot : pv_ctx.params.f_UVParamsCoeffMargeLeech, G);

    const t_vect2 ecoute = pv_ctx.Plan(pv_ctx.ecoute);
    const bool premierPresEcoute =
        vect2_distance_sq(f_courbe->get_point_controle(kPointControleDebut), ecoute) <
        vect2_distance_sq(f_courbe->get_point_controle(kPointControleFin), ecoute);
    pv_ctx.idLoin = premierPresEcoute ? kPointControleFin : kPointControleDebut;
    pv_ctx.idProche = premierPresEcoute ? kPointControleDebut : kPointControleFin;
    return true;
}

void t_couture::PlacerPointControleUV(int32_t p_id, t_vect2 p_point) {
    f_courbe->set_point_controle(p_id, p_point);
    invaliderCouture();
}

void t_couture::ReconstruireApresPlacementUV(bool* pv_courbeDuBord) {
    // The rebuild takes the ends where the curve's end tangents cross the outline. A curve that
    // follows a sail edge still has the shape fitted between the ends it had before, at reading
    // those the file stored: fitted first between the placed points (the ends on the surface are
    // still the old ones), its tangents, and so where the ends land, come from the sail and the
    // settings alone, at every reading alike.
    const std::array<t_vect2, 2> places = {vect3_to_vect2(f_courbe->GetPoint1()),
                                           vect3_to_vect2(f_courbe->GetPoint2())};
    const bool courbeDuBord = AdapterAuBordVoile(&places);
    if (pv_courbeDuBord != nullptr)
        *pv_courbeDuBord = courbeDuBord;
    reconstruireCouture(nullptr);
}

t_couture::ValeursCutAway t_couture::GetValeursCutAway() const {
    return {f_CutAwayAD, f_CutAwayAB, f_CutAwayBC, f_CutAwayDC, f_CutAwayParamPositionnementPtIntermediaire};
}

void t_couture::SetValeursCutAway(const ValeursCutAway& p_valeurs) {
    f_CutAwayAD = p_valeurs.AD;
    f_CutAwayAB = p_valeurs.AB;
    f_CutAwayBC = p_valeurs.BC;
    f_CutAwayDC = p_valeurs.DC;
    f_CutAwayParamPositionnementPtIntermediaire = p_valeurs.cote;
}

void t_couture::AdapterAuBordPlacerUVEtOnduler(bool p_cutAwayPlace) {
    const bool courbeDuBord = AdapterAuBordVoile();
    bool placeeDuBord = false;
    // A cut-away that a furling strip lays anew keeps the values it was placed by. The strip moves
    // its ends and carries C along in chord coordinates, and the rebuild measured the cut-away
    // there: placed by those values at the next reading, C came out elsewhere on the cut-away's
    // chord, and the strip carried it elsewhere again (BC of 8.3 m measured back as 22.7 m).
    const ValeursCutAway valeurs = GetValeursCutAway();
    if (SetPositionForUVOutline(&placeeDuBord) && p_cutAwayPlace)
        SetValeursCutAway(valeurs);
    AppliquerWaveParams(courbeDuBord || placeeDuBord);
}

void t_couture::reconstruireCoutureEtPlacerUV(t_contour_zone* p_contour_zone) {
    const ValeursCutAway valeurs = GetValeursCutAway();
    reconstruireCouture(p_contour_zone);
    const bool bande =
        f_UVOutlineCurveType == kUVCourbeChute || f_UVOutlineCurveType == kUVCourbeBordureOuTetiere;
    if (bande && kTypesCutAway.Contains(f_TypeCouture)) {
        SetValeursCutAway(valeurs);
        AdapterAuBordPlacerUVEtOnduler(PlacerCutAwaySelonChamps());
        return;
    }
    // A strip fitted anew to its edge by its placement has lost the wave laid on it.
    bool courbeDuBord = false;
    if (SetPositionForUVOutline(&courbeDuBord) && courbeDuBord)
        AppliquerWaveParams(true);
}

bool t_couture::SetPositionForUVOutline(bool* pv_courbeDuBord) {
    switch (f_UVOutlineCurveType) {
    case kUVCourbeChute:
        return SetPositionForUVLeech(pv_courbeDuBord);
    case kUVCourbeBordureOuTetiere:
        return SetPositionForUVFootOrHead(pv_courbeDuBord);
    default:
        return false;
    }
}

bool t_couture::SetPositionForUVLeech(bool* pv_courbeDuBord) {
    ContexteUV ctx;
    if (!PreparerUV(false, ctx))
        return false;
    const t_UVParams& p = ctx.params;
    const GrandeursUV& g = ctx.grandeurs;

    // 1. The top of the strip, W from the luff (from the foot when measured from the aft head).
    t_polygone_3d chuteDepuisDepart(ctx.chute);
    if (!ctx.depuisCorne)
        chuteDepuisDepart.inverser();
    const t_polygone_3d& cible = ctx.depuisCorne ? ctx.bordure : ctx.guindant;
    t_PiedSurPolyligne haut;
    if (!MarcherLeLongDuBord(chuteDepuisDepart, cible, g.W, haut))
        return false;
    t_vect3 pointHaut = haut.point;
    if (p.f_UVParamsCoeffMargeFixeLeech > kUVMargeMin ||
        p.f_UVParamsCoeffMargeFixeExtraTopLeech > kUVMargeMin)
        pointHaut = DecalerDepuisCoin(
            ctx.chute, cible, haut, haut.segment,
            p.f_UVParamsCoeffMargeFixeLeech + p.f_UVParamsCoeffMargeFixeExtraTopLeech, -1.0f);
    PlacerPointControleUV(ctx.depuisCorne ? ctx.idProche : ctx.idLoin, ctx.Plan(pointHaut));

    // 2. The other end, on the line along the leech through the geodesic's point at L.
    if (!g.avecL)
        return false;
    const t_vect3 C0 = ctx.depuisCorne ? ctx.corne : ctx.ecoute;
    const t_vect3 R = ctx.chute.PointaDev(
        ctx.depuisCorne ? kUVFractionChuteDepuisCorne * ctx.chute.longueur_dev() : g.L, true, true);
    t_vect2 u = vect2_sub(ctx.Plan(C0), ctx.Plan(R));
    vect2_normalize(u);
    // Of the crossings nearest the point, the one further back along u.
    auto croisementArriere = [&](t_vect2 p_point, t_vect2& pv_croisement) {
        t_res_idpoly res;
        IntersectLineWithPolylineNearPoint(ctx.contour->Getpolygone_projete(), p_point, u, res);
        if (res.nombre < 1)
            return false;
        pv_croisement = res.point[0];
        return true;
    };
    t_vect2 bas{};
    if (!croisementArriere(ctx.Plan(ctx.geodesique->PointaDev(g.L, true, true)), bas))
        return false;

    // 3. The fixed margin, across the strip on the surface.
    if (p.f_UVParamsCoeffMargeFixeLeech > kUVMargeMin) {
        bool dehors = true;
        bool dehors2 = true;
        bool surMoule = false;
        ptr_triangleSurface triangle = nullptr;
        t_vect3 N{};
        const t_vect3 S = f_parent->Point_PlanRef_To_Surface(bas, dehors, triangle, surMoule, N, true, false,
                                                             f_ContourNonFlatZone, {}, false, false);
        triangle = nullptr;
        const t_vect3 S2 =
            f_parent->Point_PlanRef_To_Surface(vect2_add_scaled(bas, u, kUVPasDirection), dehors2, triangle,
                                               surMoule, true, false, f_ContourNonFlatZone);
        if (!dehors && !dehors2) {
            t_vect3 travers = vect3_cross(vect3_sub(S, S2), N);
            vect3_normalize(travers);
            const float marge =
                ctx.depuisCorne ? -p.f_UVParamsCoeffMargeFixeLeech : p.f_UVParamsCoeffMargeFixeLeech;
            if (!croisementArriere(ctx.Plan(vect3_add_scaled(S, travers, marge)), bas))
                return false;
        }
    }

    // 4.
    PlacerPointControleUV(ctx.depuisCorne ? ctx.idLoin : ctx.idProche, bas);
    f_UVOutlineCurveType = kUVCourbeChute;
    ReconstruireApresPlacementUV(pv_courbeDuBord);
    return true;
}

bool t_couture::SetPositionForUVFootOrHead(bool* pv_courbeDuBord) {
    ContexteUV ctx;
    if (!PreparerUV(true, ctx))
        return false;
    const GrandeursUV& g = ctx.grandeurs;
    const float marge = ctx.params.f_UVParamsCoeffMargeFixeFoot;

    if (ctx.depuisCorne) {
        // The head strip: across the sail, parallel to the head, L down the geodesic.
        if (!g.avecL)
            return false;
        t_vect3 P = ctx.geodesique->PointaDev(g.L, true, true);
        const t_vect2 H = ctx.Plan(ctx.drisse);
        const t_vect2 A = ctx.Plan(ctx.corne);
        const t_vect2 HA = vect2_sub(A, H);
        bool dehors = true;
        bool surMoule = false;
        ptr_triangleSurface triangle = nullptr;
        t_vect3 N{};
        const t_vect3 S = f_parent->Point_PlanRef_To_Surface(
            vect2_add_scaled(ctx.Plan(P), HA, kUVFractionTetiere), dehors, triangle, surMoule, N, true, false,
            f_ContourNonFlatZone, {}, false, false);
        if (!dehors) {
            t_vect3 travers = vect3_cross(vect3_sub(P, S), N);
            vect3_normalize(travers);
            P = vect3_add_scaled(P, travers, marge);
        }
        t_vect2 direction = HA;
        vect2_normalize(direction);
        t_res_idpoly res;
        IntersectLineWithPolylineNearPoint(ctx.contour->Getpolygone_projete(), ctx.Plan(P), direction, res);
        if (res.nombre < 2)
            return false;
        const bool premierPresEcoute = ctx.idProche == kPointControleDebut;
        PlacerPointControleUV(premierPresEcoute ? kPointControleDebut : kPointControleFin, res.point[0]);
        PlacerPointControleUV(premierPresEcoute ? kPointControleFin : kPointControleDebut, res.point[1]);
        f_UVOutlineCurveType = kUVCourbeBordureOuTetiere;
        ReconstruireApresPlacementUV(pv_courbeDuBord);
        return true;
    }

    // The foot strip. 1. Its end on the luff, W along the foot from the tack.
    t_PiedSurPolyligne surGuindant;
    if (!MarcherLeLongDuBord(ctx.bordure, ctx.guindant, g.W, surGuindant))
        return false;
    t_vect3 loin = surGuindant.point;
    if (marge > kUVMargeMin)
        loin = DecalerDepuisCoin(ctx.bordure, ctx.guindant, surGuindant, surGuindant.segment, marge, 1.0f);
    PlacerPointControleUV(ctx.idLoin, ctx.Plan(loin));

    // 2. Its end on the leech line at the clew, across from the geodesic's point at L.
    if (!g.avecL)
        return false;
    const t_vect2 ecoute = ctx.Plan(ctx.ecoute);
    const t_vect2 Q = ctx.Plan(ctx.geodesique->PointaDev(g.L, true, true));
    const t_vect2 u = vect2_sub(ecoute, ctx.Plan(ctx.chute.PointaDev(g.L, true, true)));
    const t_vect2 v =
        vect2_sub(ctx.Plan(ctx.bordure.PointaDev(ctx.bordure.longueur_dev() - g.L, true, true)), ecoute);
    t_vect2 X{};
    if (!vect2_line_vectors_intersection(ecoute, u, Q, v, X))
        return false;

    // 3. The fixed margin, up the leech.
    if (marge > kUVMargeMin) {
        bool dehors = true;
        bool surMoule = false;
        ptr_triangleSurface triangle = nullptr;
        const t_vect3 X3 = f_parent->Point_PlanRef_To_Surface(X, dehors, triangle, surMoule, true, false,
                                                              f_ContourNonFlatZone);
        if (!dehors) {
            const t_PiedSurPolyligne surChute = PiedSurPolyligne(ctx.chute, X3);
            const int32_t iChute = ctx.chute.trouveIndicePointPlusProche(X3, 0.0f);
            X = ctx.Plan(DecalerDepuisCoin(ctx.bordure, ctx.chute, surChute, iChute, marge, 1.0f));
        }
    }

    // 4.
    PlacerPointControleUV(ctx.idProche, X);
    f_UVOutlineCurveType = kUVCourbeBordureOuTetiere;
    ReconstruireApresPlacementUV(pv_courbeDuBord);
    return true;
}

} // namespace tv
