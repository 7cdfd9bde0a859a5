/*
 * Measures the sail on its contour and mould, and carries variables between the layouts and their
 * callers. Corner angles and shortest geodesics are the building blocks; AjouterCalculatedVars
 * turns them, with edge lengths and the mould area, into named values. FillVariableListVSK gathers
 * the variables of the five layouts into sorted parallel lists, and UpdateVariables pushes edited
 * values back into the same layouts and rebuilds them. A measurement that cannot be made yields a
 * fixed substitute value or a null geodesic rather than an error.
 */
#include "boat/sail/voile_sk.h"

#include "foundation/units.h"
#include "foundation/vect_math.h"
#include "foundation/vect_value.h"
#include "platform/number_text.h"
#include "seams/variable_references.h"
#include "surface/contour.h"
#include "surface/contour_zone.h"
#include "surface/skeleton.h"
#include "surface/surface_coons.h"
#include "zones/arbre_zones.h"
#include "zones/plan_de_coupe.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tv {

namespace {

// The flat corner angles are measured this far along each edge from the corner (metres).
constexpr float kDistanceMesureAngleAPlat = 0.5f;
// Geodesics of the measurements and of the shortest-geodesic search.
constexpr float kMesureGeodesiquePrecision = 0.001f;
// Points along the geodesic between the two measuring points.
constexpr int32_t kPointsAngleAPlat = 15;
// The value of a measurement that cannot be made.
constexpr float kMesureManquante = 0.001f;
constexpr float kAngleManquant = -1.0f;
// The shortest-geodesic search: samples per pass, most passes, the spread that ends it.
constexpr int32_t kEchantillonsParPasse = 10;
constexpr int32_t kPassesMax = 16;
constexpr float kEcartLongueursSuffisant = 0.001f;
// Counted in sample steps: with 10 samples a window has 9 steps, so a pass without improvement is
// followed by a window 2.5/9, about 0.28, of its width.
constexpr float kFenetreSansMeilleur = 2.5f;

// The point at developed distance p_distance from the start of p_poly, or from its end walking
// backwards.
t_vect3 PointDepuis(const t_polygone_3d& p_poly, bool p_depuisDebut, float p_distance) {
    // For an edge 8 long and a distance of 0.5, this is the point at 0.5 from the start or at 7.5,
    // which is 0.5 before the end.
    return p_poly.PointaDev(p_depuisDebut ? p_distance : p_poly.longueur_dev() - p_distance, true, true);
}

} // namespace

// ---- corner angles --------------------------------------------------------------------------

float t_VoileSk::calculerAngleAPlat(const t_polygone_3d& p_polygone1, const t_polygone_3d& p_polygone2,
                                    bool p_sensNormalPolygone1, bool p_sensNormalPolygone2,
                                    const t_polygone_3d* p_PolyRef, bool p_sensNormalPolyRef,
                                    float p_distancePourMesureAngleAPlat) const {
    // Each direction flag is true when its edge starts at the corner and false when it ends there.
    // An edge without points, a missing batten zone or a failed geodesic gives kAngleManquant.
    if (p_polygone1.GetCount() == 0 || p_polygone2.GetCount() == 0)
        return kAngleManquant;
    const t_vect3 A = PointDepuis(p_polygone1, p_sensNormalPolygone1, p_distancePourMesureAngleAPlat);
    const t_vect3 B = PointDepuis(p_polygone2, p_sensNormalPolygone2, p_distancePourMesureAngleAPlat);
    ISeamZone* zone = GetPlanRootZone(kPlanKindBattens);
    if (zone == nullptr)
        return kAngleManquant;
    // The geodesic joins two points equally far from the corner, one on each edge, and so spans
    // the corner across the mould.
    const std::unique_ptr<t_polygone_3d> G = GeodesiqueMoule(A, B, zone, kMesureGeodesiquePrecision);
    if (!G)
        return kAngleManquant;
    const float longueur = G->longueur_dev();
    const float longueurRef = p_PolyRef != nullptr ? p_PolyRef->longueur_dev() : 0.0f;
    // Both edges meet at the corner, so the first edge alone is enough to locate it. It serves as
    // the fixed centre when no reference polyline is given.
    const t_vect3 coin = p_sensNormalPolygone1 ? p_polygone1.premier() : p_polygone1.dernier();
    // The ray from the centre to the geodesic at step i of 14. With a reference polyline the
    // centre moves along it at the same fraction: at i = 7 both points are halfway along their
    // curves.
    auto rayon = [&](int32_t i) {
        const float f = float(i) / float(kPointsAngleAPlat - 1);
        const t_vect3 g = G->PointaDev(f * longueur, true, true);
        const t_vect3 centre =
            p_PolyRef != nullptr ? PointDepuis(*p_PolyRef, p_sensNormalPolyRef, f * longueurRef) : coin;
        return point3d_sub(g, centre);
    };
    // Adds up the 14 angles between neighbouring rays. On a curved surface the rays do not stay in
    // one plane, and the single angle between the first and last would never exceed this sum;
    // adding small steps follows the surface as if the corner were laid flat.
    float somme = 0.0f;
    t_vect3 precedent = rayon(0);
    for (int32_t i = 1; i < kPointsAngleAPlat; ++i) {
        const t_vect3 suivant = rayon(i);
        somme += vect3_angle(precedent, suivant);
        precedent = suivant;
    }
    return somme;
}

// The angle between straight lines drawn from one end of each edge to the other, so the edges'
// curvature has no influence. The flags point both chords away from the corner; reversing just one
// would give the supplementary angle.
float t_VoileSk::calculerAngleCorde(const t_polygone_3d& p_polygone1, const t_polygone_3d& p_polygone2,
                                    bool p_sensNormalPolygone1, bool p_sensNormalPolygone2) const {
    auto corde = [](const t_polygone_3d& p_poly, bool p_sens) {
        if (p_poly.GetCount() == 0)
            return t_vect3{0, 0, 0};
        return p_sens ? point3d_sub(p_poly.dernier(), p_poly.premier())
                      : point3d_sub(p_poly.premier(), p_poly.dernier());
    };
    return vect3_angle(corde(p_polygone1, p_sensNormalPolygone1), corde(p_polygone2, p_sensNormalPolygone2));
}

// With p_aPlat the angle is measured across the mould near the corner; without it, between the
// chords of the whole edges.
float t_VoileSk::AngleCoin(t_CoinVoile p_coin, bool p_aPlat) const {
    if (!f_skeleton)
        return kAngleManquant;
    const t_Contour& c = f_skeleton->Getcontour();
    const t_polygone_3d& bordure = c.GetPolygone_bordure();
    const t_polygone_3d& guindant = c.GetPolygone_guindant();
    const t_polygone_3d& chute = c.GetPolygone_chute();
    const t_polygone_3d& corne = c.GetPolygone_corne();
    struct Bords {
        const t_polygone_3d* p1;
        bool s1;
        const t_polygone_3d* p2;
        bool s2;
        const t_polygone_3d* ref;
    };
    // Rows are picked by the numeric value of t_CoinVoile, so their order must match the
    // enumeration. The flags rely on the contour's directions: foot from tack to clew, luff and
    // leech upwards, head from luff to leech. The last row has no common corner, as the head lies
    // between luff and leech, so the head is the reference.
    const std::array<Bords, 5> kBords{{{&bordure, true, &guindant, true, nullptr},
                                       {&bordure, false, &chute, true, nullptr},
                                       {&guindant, false, &corne, true, nullptr},
                                       {&corne, false, &chute, false, nullptr},
                                       {&guindant, false, &chute, false, &corne}}};
    const Bords& b = kBords[static_cast<size_t>(p_coin)];
    if (!p_aPlat)
        return calculerAngleCorde(*b.p1, *b.p2, b.s1, b.s2);
    // The head is walked from its start, at the luff, so in the last row the luff must stay the
    // first edge: the geodesic starts there too, and the ray centres then advance in the same
    // direction.
    return calculerAngleAPlat(*b.p1, *b.p2, b.s1, b.s2, b.ref, true, kDistanceMesureAngleAPlat);
}

// ---- shortest geodesic ----------------------------------------------------------------------

std::unique_ptr<t_polygone_3d> t_VoileSk::calculShortestGeodesicDistance(ISeamZone* p_arbreRef,
                                                                         t_vect3 p_pointDep,
                                                                         const t_polygone_3d* p_polygoneArr,
                                                                         bool p_HighAccuracy,
                                                                         int32_t& p_indexOnPolyRef) const {
    // The search needs a target, a mould and a reference zone, and returns null without them.
    // p_indexOnPolyRef is then left as the caller set it, so it must not be read after a null
    // result.
    if (p_polygoneArr == nullptr || p_polygoneArr->GetCount() == 0 || !f_SurfaceMoule ||
        p_arbreRef == nullptr)
        return nullptr;
    t_contour_zone* contour = p_arbreRef->Getcontour_zone();
    if (contour == nullptr)
        return nullptr;
    // Points are brought onto the mould along the normal of the zone's reference plane, since the
    // geodesics run on the mould. A line that misses the mould gives no point.
    const t_vect3 N = contour->GetPlanRef_Normale();
    auto projeter = [this, &N](t_vect3 p_point) -> std::optional<t_vect3> {
        t_vect3 resultat{};
        ptr_triangleSurface triangle{};
        if (!f_SurfaceMoule->intersectionDroite(p_point, N, resultat, triangle, false))
            return std::nullopt;
        return resultat;
    };
    const std::optional<t_vect3> S = projeter(p_pointDep);
    if (!S)
        return nullptr;
    // A single point has no length to sample, so it is the only possible target.
    if (p_polygoneArr->GetCount() == 1) {
        const std::optional<t_vect3> cible = projeter(p_polygoneArr->premier());
        if (!cible)
            return nullptr;
        p_indexOnPolyRef = 0;
        return GeodesiqueMoule(*S, *cible, p_arbreRef, kMesureGeodesiquePrecision);
    }

    // The search samples a window [w0, w0 + W] of developed distance and narrows it around the
    // best sample. With L = 9 the first samples fall at 0, 1, ... 9; if the one at 4 is best, the
    // next window runs from 3 to 5 with a step of 2/9.
    const float L = p_polygoneArr->longueur_dev();
    float w0 = 0.0f;
    float W = L;
    const float tau = L / 10000.0f;
    float tau2 = L / 10000.0f;
    std::unique_ptr<t_polygone_3d> meilleure;
    float longueurMeilleure = 0.0f;
    // Before any sample reaches the target, the search widens around its middle.
    float positionMeilleure = L / 2.0f;
    for (int32_t passe = 1;; ++passe) {
        // The sample that set a new best during this pass, or -1 when none did; it decides the
        // next window.
        int32_t m = -1;
        float plusCourte = 1e10f;
        float plusLongue = -1e10f;
        float ecart = 1e10f;
        std::array<float, kEchantillonsParPasse> s{};
        for (int32_t i = 0; i < kEchantillonsParPasse; ++i) {
            s[size_t(i)] = w0 + float(i) * W / float(kEchantillonsParPasse - 1);
            int32_t j = 0;
            const t_vect3 point = p_polygoneArr->PointaDev(s[size_t(i)], j, true, true);
            const std::optional<t_vect3> cible = projeter(point);
            // A sample that misses the mould or has no geodesic is passed over, and the rest of
            // the pass goes on.
            if (!cible)
                continue;
            std::unique_ptr<t_polygone_3d> g =
                GeodesiqueMoule(*S, *cible, p_arbreRef, kMesureGeodesiquePrecision);
            if (!g)
                continue;
            const float longueur = g->longueur_dev();
            plusCourte = std::min(plusCourte, longueur);
            plusLongue = std::max(plusLongue, longueur);
            // Compared with the best of all passes, not just this one, so a later pass can never
            // replace the result with a longer geodesic.
            if (!meilleure || longueur < longueurMeilleure) {
                meilleure = std::move(g);
                longueurMeilleure = longueur;
                p_indexOnPolyRef = j;
                m = i;
                positionMeilleure = s[size_t(i)];
                // The second tolerance follows the best length: a twentieth of it, but at least
                // the geodesic precision. A length of 4 gives 0.2.
                tau2 = std::max(longueur / 20.0f, kMesureGeodesiquePrecision);
            }
        }
        const int32_t dernier = kEchantillonsParPasse - 1;
        if (m < 0) {
            // Nothing improved, so the window shrinks around the best position so far, or around
            // the middle if there is none yet. With L = 9 and no hit in the first pass, W becomes
            // 2.5 and w0 becomes 4.5 - 1.25 = 3.25.
            W = W * kFenetreSansMeilleur / float(dernier);
            w0 = std::max(positionMeilleure - W / 2.0f, 0.0f);
            // At the far end the window is shortened rather than shifted, so samples stay on the
            // polyline.
            if (w0 + W > L)
                W = L - w0;
        } else if (m == 0) {
            // A best sample at either end of the window has one neighbour only, so a single step
            // is kept instead of two.
            w0 = s[0];
            W = s[1] - s[0];
        } else if (m == dernier) {
            w0 = s[size_t(dernier - 1)];
            W = s[size_t(dernier)] - s[size_t(dernier - 1)];
        } else {
            w0 = s[size_t(m - 1)];
            W = s[size_t(m + 1)] - s[size_t(m - 1)];
        }
        // If no sample of this pass succeeded, the starting values are still in place and the
        // spread is huge, so the test on the spread cannot end the search.
        if (meilleure)
            ecart = std::abs(plusLongue - plusCourte);
        // The window must be below both tolerances, so the smaller one governs: L = 9 and a length
        // of 4 give 0.0009 and 0.2, and the search goes on until W is under 0.0009.
        if (passe >= kPassesMax || (W < tau && W < tau2))
            break;
        // Without high accuracy, nearly equal lengths across a pass are enough; the position along
        // the target may then still be coarse.
        if (!p_HighAccuracy && ecart < kEcartLongueursSuffisant)
            break;
    }
    return meilleure;
}

std::unique_ptr<t_polygone_3d> t_VoileSk::calculShortestGeodesicDistance(t_vect3 p_pointDep,
                                                                         const t_polygone_3d* p_polygoneArr,
                                                                         bool p_HighAccuracy,
                                                                         int32_t& p_indexOnPolyRef) const {
    return calculShortestGeodesicDistance(GetPlanRootZone(kPlanKindPanels), p_pointDep, p_polygoneArr,
                                          p_HighAccuracy, p_indexOnPolyRef);
}

// ---- computed measurements ------------------------------------------------------------------

bool t_VoileSk::TestEcoutePourLP() const {
    // Dereferences f_skeleton without a test, so the caller must have checked it, as the "LP"
    // measurement does.
    const t_Contour& c = f_skeleton->Getcontour();
    const t_polygone_3d& guindant = c.GetPolygone_guindant();
    const t_polygone_3d& chute = c.GetPolygone_chute();
    if (guindant.GetCount() < 2 || chute.GetCount() == 0)
        return false;
    t_polygone_3d T;
    T.transfererFrom(c.GetPolygone_bordure());
    // The foot's end points lie at the corners, where the distance to a plane through the clew can
    // be close to zero and its sign unreliable. They are dropped when at least two points remain.
    if (T.GetCount() > 3) {
        T.supprimer_element(T.GetCount() - 1);
        T.supprimer_element(0);
    }
    const t_vect3 C = chute.premier();
    const int32_t k = guindant.trouveIndicePointPlusProche(C, 0.0f);
    if (k < 0)
        return false;
    // The luff direction at the point nearest the clew. The last point has no following segment
    // and takes the preceding one, which exists because the luff has at least two points.
    const t_vect3 t = k + 1 < guindant.GetCount()
                          ? point3d_sub(guindant.get_element(k + 1), guindant.get_element(k))
                          : point3d_sub(guindant.get_element(k), guindant.get_element(k - 1));
    t_vect3 tangente = t;
    vect3_normalize(tangente);
    // w runs from the clew to the luff. Crossing it twice gives n, perpendicular to w and opposed
    // to the luff's direction: for w = (-1,0,0) and a tangent (0,1,0), wt is (0,0,-1) and n is
    // (0,-1,0). As the luff runs upwards, positive distances lie on the tack side.
    t_vect3 w = point3d_sub(guindant.get_element(k), C);
    vect3_normalize(w);
    t_vect3 wt = vect3_cross(w, tangente);
    vect3_normalize(wt);
    t_vect3 n = vect3_cross(w, wt);
    vect3_normalize(n);
    // The foot must stay on the luff's side of the plane through the clew.
    for (int32_t i = 0; i + 1 < T.GetCount(); ++i) {
        // Signed distances of both ends of a foot segment to the plane. Strictly opposite signs
        // mean a crossing; a point exactly on the plane does not count as one.
        const float d0 = vect3_dot(n, point3d_sub(T.get_element(i), C));
        const float d1 = vect3_dot(n, point3d_sub(T.get_element(i + 1), C));
        if ((d0 < 0.0f && d1 > 0.0f) || (d0 > 0.0f && d1 < 0.0f))
            return false;
    }
    // With no crossing found, the middle point is enough to tell which side the foot is on. An
    // empty foot fails.
    return T.GetCount() > 0 && vect3_dot(n, point3d_sub(T.PointIndiceMilieu(), C)) >= 0.0f;
}

// Every predefined name is appended to p_variableList, but values are appended only for the names
// asked for. With a selection the value lists can thus be shorter than the name list, and
// positions match only when p_listeVarsToCalculate is null.
void t_VoileSk::AjouterCalculatedVars(TStringList& p_variableList, t_liste_reels* p_defaultValues,
                                      TStringList* p_defaultValuesText, t_liste_Boolean* p_variableNeedRecalc,
                                      TStringList* p_listeVarsToCalculate) {
    // This changes the caller's list, so that IndexOf below matches names regardless of case.
    if (p_listeVarsToCalculate != nullptr)
        p_listeVarsToCalculate->SetCaseSensitive(false);
    TStringList noms;
    FillPredefinedVariableNames(noms);
    // Shared by the luff, leech and half-width measurements, made on first use.
    std::optional<float> longueurGuindant, longueurChute;
    t_vect3 milieuGuindant{}, milieuChute{};
    // Also sets milieuGuindant, which has no meaning until this has run; chute does the same for
    // milieuChute.
    auto guindant = [&]() {
        if (!longueurGuindant) {
            const t_polygone_3d& poly = f_skeleton->Getcontour().GetPolygone_guindant();
            longueurGuindant = poly.longueur_dev();
            milieuGuindant = poly.PointaDev(*longueurGuindant / 2.0f, true, true);
        }
        return *longueurGuindant;
    };
    auto chute = [&]() {
        if (!longueurChute) {
            t_polygone_3d poly;
            FillPolysChute(nullptr, &poly, nullptr, nullptr, kPlanKindPanels);
            longueurChute = poly.longueur_dev();
            milieuChute = poly.PointaDev(*longueurChute / 2.0f, true, true);
        }
        return *longueurChute;
    };
    auto valeur = [&](const std::string& p_nom) -> float {
        if (!f_skeleton)
            return 0.0f;
        const t_Contour& c = f_skeleton->Getcontour();
        if (p_nom == "Luff")
            return guindant();
        if (p_nom == "Leech")
            return chute();
        if (p_nom == "Foot") {
            t_polygone_3d poly;
            FillPolysBordure(nullptr, &poly, nullptr, nullptr, kPlanKindPanels);
            return poly.longueur_dev();
        }
        if (p_nom == "Head")
            return c.GetPolygone_corne().longueur_dev();
        if (p_nom == "SHW") {
            // Called for the midpoints they set, not for the lengths they return.
            guindant();
            chute();
            const t_plan_de_coupe temporaire(this, kPlanKindPanels);
            return LongueurGeodesiqueMoule(milieuGuindant, milieuChute, temporaire.Getarbre_zones());
        }
        if (p_nom == "LP") {
            // The tests run in this order so that TestEcoutePourLP is reached only for an
            // asymmetric sail that has a leech. The measurement starts from the first leech point,
            // which is the clew.
            if (f_skeleton->GetSymetrique() || c.GetPolygone_chute().GetCount() == 0 || !TestEcoutePourLP())
                return kMesureManquante;
            int32_t indice = 0;
            const std::unique_ptr<t_polygone_3d> g = calculShortestGeodesicDistance(
                GetPlanRootZone(kPlanKindPanels), c.GetPolygone_chute().premier(), &c.GetPolygone_guindant(),
                false, indice);
            return g ? g->longueur_dev() : kMesureManquante;
        }
        if (p_nom == "MouldArea")
            return f_SurfaceMoule ? f_SurfaceMoule->superficie(false) : 0.0f;
        static constexpr std::array<std::pair<const char*, t_CoinVoile>, 5> kCoins{
            {{"TackAngle", t_CoinVoile::Amure},
             {"ClewAngle", t_CoinVoile::Ecoute},
             {"HeadFwdAngle", t_CoinVoile::DrisseAvant},
             {"HeadAftAngle", t_CoinVoile::CorneArriere},
             {"HeadAngle", t_CoinVoile::Tetiere}}};
        // Each corner answers to two names: "TackAngle" is measured flat on the mould and
        // "GeometryTackAngle" between the chords.
        for (const auto& [nom, coin] : kCoins) {
            if (p_nom == nom)
                return AngleCoin(coin, true);
            if (p_nom == std::string("Geometry") + nom)
                return AngleCoin(coin, false);
        }
        if (p_nom == "SailOrientation")
            return f_skeleton->GetdefaultSailOrientation();
        return 0.0f; // the lengths the caller measures on each use
    };
    for (int32_t i = 0; i < noms.GetCount(); ++i) {
        const std::string& nom = noms[i];
        p_variableList.Add(nom);
        const bool voulu = p_listeVarsToCalculate == nullptr || p_listeVarsToCalculate->IndexOf(nom) >= 0;
        if ((p_defaultValues != nullptr || p_defaultValuesText != nullptr) && voulu) {
            // Evaluated once for both lists, since a measurement may involve a geodesic search.
            const float v = valeur(nom);
            if (p_defaultValues != nullptr)
                p_defaultValues->Ajouter(v);
            if (p_defaultValuesText != nullptr)
                p_defaultValuesText->Add(fixed_number_text(v, 4));
        }
        // One flag per name, whether or not its value was asked for, so the flags follow
        // p_variableList. The names flagged true depend on where the variable is used and get 0
        // from valeur.
        if (p_variableNeedRecalc != nullptr)
            p_variableNeedRecalc->ajouter(nom == "CurveLength" || nom == "CurveChordLength" ||
                                          nom == "ElementLength" || nom == "BluePtEdgeDevLength" ||
                                          nom == "RedPtEdgeDevLength");
    }
}

// ---- layout variables -----------------------------------------------------------------------

void t_VoileSk::FillVariableListVSK(TStringList& p_variableList, t_liste_reels& p_defaultValues,
                                    TStringList& p_defaultValuesText, t_listeTypeMesure& p_typeMesureList,
                                    t_listeUniteMesure& p_uniteMesureList,
                                    t_liste_Boolean& p_UseLargeUnitList, t_liste_Boolean* p_VarFromFormula,
                                    TStringList* p_listeVarsUnChecked, TStringList* p_usedByNotSorted,
                                    t_liste_liste_reels* p_usedByValuesListNotSorted,
                                    t_liste_liste_Boolean* p_usedByInFormulaListNotSorted,
                                    TStringList* p_variableListNotSorted) {
    // The layouts in their order, with the reference their variables carry.
    const std::array<std::pair<t_plan_de_coupe*, const char*>, 5> layouts{
        {{f_PlanDeLattes.get(), "BattensLayout_ZoneA"},
         {f_PlanDeCoupe.get(), "SeamsLayout_ZoneA"},
         {f_PlanDePatches.get(), "PatchesLayout_ZoneA"},
         {f_PlanFibres.get(), "YarnsLayout_ZoneA"},
         {f_PlanHabillage.get(), "DetailsLayout_ZoneA"}}};
    // Parallel lists: position k describes the same variable in all of them. The layouts fill them
    // one after another, and sorting waits until all have contributed.
    TStringList noms;
    t_liste_reels valeurs;
    TStringList textes;
    t_listeTypeMesure types;
    t_listeUniteMesure unites;
    t_liste_Boolean grandes;
    t_liste_Boolean formules;
    t_VariableTables tables{noms, valeurs, textes, types, unites, grandes, formules};
    // The used-by lists are connected only when all three are supplied, because they too are read
    // together by position.
    if (p_usedByNotSorted != nullptr && p_usedByValuesListNotSorted != nullptr &&
        p_usedByInFormulaListNotSorted != nullptr) {
        p_usedByNotSorted->Clear();
        p_usedByValuesListNotSorted->Clear();
        p_usedByInFormulaListNotSorted->Clear();
        tables.usedByLabels = p_usedByNotSorted;
        tables.usedByValues = p_usedByValuesListNotSorted;
        tables.usedByInFormula = p_usedByInFormulaListNotSorted;
    }
    for (const auto& [plan, reference] : layouts) {
        t_arbre_zones* arbre = plan != nullptr ? plan->Getarbre_zones() : nullptr;
        if (arbre == nullptr)
            continue;
        arbre->FillVariableList(tables, true, reference);
    }
    for (int32_t i = 0; i < types.GetCount(); ++i)
        if (types.get_element(i) == TM_UNDEFINED)
            types.set_element(i, TM_SANSUNITE);

    // Only the name list is cleared. The other result lists are appended to, so the caller must
    // pass them empty for positions to match.
    p_variableList.Clear();
    for (int32_t i = 0; i < noms.GetCount(); ++i)
        p_variableList.Add(noms[i]);
    // Keeps the order of collection, which is also the order the used-by lists were filled in.
    if (p_variableListNotSorted != nullptr) {
        p_variableListNotSorted->Clear();
        for (int32_t i = 0; i < noms.GetCount(); ++i)
            p_variableListNotSorted->Add(noms[i]);
    }

    // Case is switched off before sorting, so that the order ignores it.
    p_variableList.SetCaseSensitive(false);
    p_variableList.Sort();
    for (int32_t i = 0; i < p_variableList.GetCount(); ++i) {
        // Finds each sorted name's original position so its data moves with it. With names b, A
        // the sorted list is A, b; k is 1 and then 0, and the values are added in that order.
        const int32_t k = noms.IndexOf(p_variableList[i]);
        if (k < 0)
            continue;
        p_defaultValues.Ajouter(valeurs.GET_valeur(k));
        p_defaultValuesText.Add(textes[k]);
        p_typeMesureList.ajouter(types.get_element(k));
        p_uniteMesureList.ajouter(unites.get_element(k));
        p_UseLargeUnitList.ajouter(grandes.GET_valeur(k));
        if (p_VarFromFormula != nullptr)
            p_VarFromFormula->ajouter(formules.GET_valeur(k));
    }
    if (p_listeVarsUnChecked != nullptr) {
        p_listeVarsUnChecked->Clear();
        for (int32_t i = 0; i < f_listeVariableNamesUnChecked->GetCount(); ++i)
            p_listeVarsUnChecked->Add((*f_listeVariableNamesUnChecked)[i]);
    }
}

void t_VoileSk::UpdateVariables(const TStringList& p_variableList, t_liste_reels& p_variableValues,
                                TStringList& p_variableValuesText,
                                const t_liste_Boolean& p_variableNeedRecalc,
                                const TStringList* p_listeVarsUnChecked) {
    // Must precede the loop, because the stored list is handed to each layout's update. A null
    // argument keeps the names stored earlier.
    if (p_listeVarsUnChecked != nullptr) {
        f_listeVariableNamesUnChecked->Clear();
        for (int32_t i = 0; i < p_listeVarsUnChecked->GetCount(); ++i)
            f_listeVariableNamesUnChecked->Add((*p_listeVarsUnChecked)[i]);
    }
    for (t_plan_de_coupe* plan : {f_PlanDeLattes.get(), f_PlanDeCoupe.get(), f_PlanDePatches.get(),
                                  f_PlanFibres.get(), f_PlanHabillage.get()}) {
        if (plan == nullptr)
            continue;
        // A recalculation reported by the first pass runs the update and the rebuild once more.
        bool recalcul = true;
        // Starting from true guarantees the first pass, and the limit of two ends the loop even if
        // the second pass asks for another recalculation.
        for (int32_t passe = 0; passe < 2 && recalcul; ++passe) {
            t_arbre_zones* arbre = plan->Getarbre_zones();
            if (arbre == nullptr)
                break;
            recalcul = false;
            arbre->UpdateVariables(p_variableList, p_variableValues, p_variableValuesText,
                                   p_variableNeedRecalc, true, recalcul, f_listeVariableNamesUnChecked.get());
            // The plan is invalidated before it is rebuilt, so the rebuild starts from the new
            // variable values.
            plan->invalider();
            plan->reconstruire();
        }
    }
    // Runs after all the plans have been rebuilt, so that the global identification reflects their
    // new content. The sail is marked modified even when no value differed.
    Raffraichir_identification_globale();
    SetVoileModified(true);
}

} // namespace tv
