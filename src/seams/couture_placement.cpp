// Placing a seam's ends on its zone's outline: along the outline from a corner, from the points
// that battens, reefs and slides publish, by a corner patch or a spreader patch, and the inner
// points and tangent handles such placements give the curve.
#include "seams/couture.h"

#include "curves/courbe.h"
#include "curves/courbe_bezier.h"
#include "curves/courbe_spolaire.h"
#include "curves/crossings2d.h"
#include "curves/polygone_2d.h"
#include "foundation/tolerances.h"
#include "foundation/vect_math.h"
#include "platform/string_list.h"
#include "platform/text_utils.h"
#include "seams/couture_points_controle.h"
#include "seams/seam_zone.h"
#include "surface/contour_zone.h"
#include "surface/sail_context.h"
#include "surface/skeleton.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

namespace tv {

namespace {

// Distances into a published element from its ends, and the tolerance of the end tangents.
constexpr float kRetraitRis = 0.005f;
constexpr float kRetraitLatte = 0.001f;
constexpr float kToleranceTangente = 0.001f;
// The half angle of the clew patch's inner points about its bisector (10 degrees).
constexpr float kDemiAnglePatchPointEcoute = 0.17453292f;
// The clew patch's size as a share of the shorter of its two edges.
constexpr float kEchellePatchPointEcoute = 1.0f / 10000.0f;
// Where a pole curve is divided for the inner points of a spreader patch.
constexpr float kDivisionPatchSpreader1 = 0.33333334f;
constexpr float kDivisionPatchSpreader2 = 0.6666667f;
// A Bezier curve's handle after its first node and handle before its last.
constexpr int32_t kPoigneeDebutBezier = 3;
constexpr int32_t kPoigneeFinBezier = 4;

// Pole p_pole of a Bezier curve with its node on p_point and its handles carried along, in chord
// coordinates: the node takes the point's own coordinates and the handles move by as much, so
// that a pole whose node is already there stays as it is, to the last bit (a move through the
// plane and back shifted handles far from a short chord at every reading).
void PlacerPoleBezier(t_courbe& p_courbe, int32_t p_pole, t_vect2 p_point) {
    const int32_t noeud = 10 * p_pole;
    const t_vect2 cible = p_courbe.Plan_to_adim(p_point);
    const t_vect2 avant = p_courbe.get_point_controle_adim(noeud);
    // A move of 0 leaves a coordinate alone (-0 + 0 would be +0).
    const auto deplace = [&](t_vect2 p) {
        t_vect2 q = p;
        for (size_t a = 0; a < 2; ++a)
            if (cible[a] != avant[a])
                q[a] = p[a] + (cible[a] - avant[a]);
        return q;
    };
    // The handles one by one (identifiers 10 k + 6 and + 7), then the node alone (10 k + 5).
    for (int32_t poignee : {1, 2})
        p_courbe.set_point_controle_adim(noeud + poignee + 5,
                                         deplace(p_courbe.get_point_controle_adim(noeud + poignee)));
    p_courbe.set_point_controle_adim(noeud + 5, cible);
}

// Whether a curve between these ends can be laid through these inner points: the ends apart, each
// point within the chord lengths a stored curve may stand off its chord, from either end, so that
// the curve holds whichever way round it is laid.
bool PointsInterieursTenables(t_vect2 p_1, t_vect2 p_2, std::initializer_list<t_vect2> p_interieurs) {
    const float corde = vect2_distance(p_1, p_2);
    if (!(corde * corde >= kExtremitesConfonduesSq))
        return false;
    const float ecartMax = kEcartCourbeMaxEnCordes * corde;
    return std::all_of(p_interieurs.begin(), p_interieurs.end(), [&](t_vect2 P) {
        return vect2_distance(P, p_1) <= ecartMax && vect2_distance(P, p_2) <= ecartMax;
    });
}

const char* MotElemRef(int32_t p_idTypeElemRef) {
    switch (p_idTypeElemRef) {
    case kElemRefLatte:
        return "Batten";
    case kElemRefRis:
        return "Reef";
    case kElemRefSlide:
        return "Slide";
    default:
        return nullptr;
    }
}

std::string NomPointRef(const char* p_mot, int32_t p_idElem, int32_t p_idPoint) {
    return std::string("#RefPt#") + p_mot + "_" + std::to_string(p_idElem) + "_" + std::to_string(p_idPoint);
}

// The crossing of the line with the polygon that has the smaller coordinate p_axe (the second of
// two that tie); false without crossing.
bool CroisementPlusPetit(const t_polygone_2d& p_poly, t_vect2 p_depart, t_vect2 p_direction, int p_axe,
                         t_vect2& pv_point, int32_t& pv_indice) {
    t_res_idpoly res;
    IntersectLineWithPolyline(p_poly, p_depart, p_direction, res);
    if (res.nombre < 1)
        return false;
    size_t k = 0;
    if (res.nombre >= 2 && !(res.point[0][size_t(p_axe)] < res.point[1][size_t(p_axe)]))
        k = 1;
    pv_point = res.point[k];
    pv_indice = res.indice[k];
    return true;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Named reference points
// ---------------------------------------------------------------------------------------------

bool t_couture::GetListesPtsReference(const t_liste_vect3*& pv_listePts,
                                      const TStringList*& pv_listeNoms) const {
    pv_listePts = nullptr;
    pv_listeNoms = nullptr;
    ISailContext* voile = GetVoileZone();
    if (voile == nullptr)
        return false;
    pv_listePts = voile->GetlistePtsRefPanneau3d2d();
    pv_listeNoms = voile->GetlisteNomPtsRefPanneau3d2d();
    return pv_listePts != nullptr && pv_listeNoms != nullptr;
}

bool t_couture::ChercherPointRefElement(int32_t p_idTypeElemRef, int32_t p_idElemRef,
                                        int32_t p_idElemRefInterne, const t_liste_vect3* p_listePts,
                                        const TStringList* p_listeNoms, t_vect3& pv_point) const {
    const char* mot = MotElemRef(p_idTypeElemRef);
    if (mot == nullptr)
        return false;
    if (p_listePts != nullptr && p_listeNoms != nullptr) {
        const std::string nom = NomPointRef(mot, p_idElemRef, p_idElemRefInterne);
        for (int i = 0; i < p_listeNoms->GetCount() && i < p_listePts->GetCount(); ++i)
            if (same_text_ascii(p_listeNoms->GetStrings(i), nom)) {
                pv_point = p_listePts->Items(i);
                return true;
            }
        return false;
    }

    // Without the lists, the element itself, in the sail's battens or dressing plan.
    ISailContext* voile = GetVoileZone();
    ISeamZone* racine =
        voile != nullptr
            ? voile->GetPlanRootZone(p_idTypeElemRef == kElemRefRis ? kTypePlanHabillage : kTypePlanLattes)
            : nullptr;
    if (racine == nullptr || p_idElemRef < 0)
        return false;
    t_setTypeCouture types;
    if (p_idTypeElemRef == kElemRefLatte)
        types = kTypesLatte;
    else if (p_idTypeElemRef == kElemRefRis)
        types = {t_TypeCouture::H_Ris};
    else
        types = {t_TypeCouture::H_Slide};
    std::vector<t_couture*> elements;
    racine->RemplirListePolysCoutures(types, elements);
    if (size_t(p_idElemRef) >= elements.size() || elements[size_t(p_idElemRef)] == nullptr)
        return false;
    t_couture& element = *elements[size_t(p_idElemRef)];
    auto extremite = [&pv_point](const t_polygone_3d& p_poly, bool p_premier) {
        if (p_poly.GetCount() == 0)
            return false;
        pv_point = p_premier ? p_poly.premier() : p_poly.dernier();
        return true;
    };
    if (p_idElemRefInterne == 0 || p_idElemRefInterne == 1)
        return extremite(element.Getpolygone3d(), p_idElemRefInterne == 0);
    if ((p_idElemRefInterne == 2 || p_idElemRefInterne == 3) && p_idTypeElemRef == kElemRefLatte) {
        const std::unique_ptr<t_polygone_3d> latte = element.get_polygone_3d_latte();
        return latte && extremite(*latte, p_idElemRefInterne == 2);
    }
    return false;
}

bool t_couture::FindPosRefPointOnEdge(int32_t p_idTypeElemRef, int32_t p_idElemRef,
                                      int32_t p_idElemRefInterne,
                                      const t_liste_vect3* p_listePtsReferenceSource,
                                      const TStringList* p_listePtsReferenceIDSource,
                                      const t_polygone_3d& p_polyContour, int32_t p_idCoinDebSurContour,
                                      int32_t p_idCoinFinSurContour, float& p_posFromDeb,
                                      float& p_posFromFin) const {
    p_posFromDeb = 0.0f;
    p_posFromFin = 0.0f;
    t_vect3 P{};
    if (p_idTypeElemRef <= 0 ||
        !ChercherPointRefElement(p_idTypeElemRef, p_idElemRef, p_idElemRefInterne, p_listePtsReferenceSource,
                                 p_listePtsReferenceIDSource, P))
        return false;
    if (p_idCoinDebSurContour < 0 || p_idCoinFinSurContour <= p_idCoinDebSurContour ||
        p_idCoinFinSurContour >= p_polyContour.GetCount())
        return false;
    t_polygone_3d cote;
    for (int32_t i = p_idCoinDebSurContour; i <= p_idCoinFinSurContour; ++i)
        cote.ajouter(p_polyContour.Items(i));
    const float Lt = cote.longueur_dev();
    const float t = PiedSurPolyligne(cote, P).distance;
    p_posFromDeb = t;
    p_posFromFin = Lt - t;
    return true;
}

void t_couture::Remplir_liste_point_marquage_reference(t_liste_vect3& p_listePts, TStringList& p_listeRefPts,
                                                       int32_t p_idElem) {
    auto publier = [&](const t_polygone_3d& p_poly, bool p_debut, const char* p_mot, int32_t p_k,
                       float p_retrait) {
        const int32_t n = p_poly.GetCount();
        if (n < 2)
            return;
        const int32_t i = p_debut ? 0 : n - 1;
        t_vect3 tangente = p_poly.TrouveTgteAtIndice(i, kToleranceTangente);
        vect3_normalize(tangente);
        p_listePts.ajouter(vect3_add_scaled(p_poly.Items(i), tangente, p_debut ? p_retrait : -p_retrait));
        p_listeRefPts.Add(NomPointRef(p_mot, p_idElem, p_k));
    };
    if (f_TypeCouture == t_TypeCouture::H_Ris) {
        const t_polygone_3d& poly = Getpolygone3d();
        publier(poly, true, "Reef", 0, kRetraitRis);
        publier(poly, false, "Reef", 1, kRetraitRis);
    } else if (kTypesLatte.Contains(f_TypeCouture)) {
        // The polyline is copied: the batten polyline below is built from the seam's own.
        const t_polygone_3d poly = Getpolygone3d();
        publier(poly, true, "Batten", 0, kRetraitLatte);
        publier(poly, false, "Batten", 1, kRetraitLatte);
        if (const std::unique_ptr<t_polygone_3d> latte = get_polygone_3d_latte()) {
            publier(*latte, true, "Batten", 2, kRetraitLatte);
            publier(*latte, false, "Batten", 3, kRetraitLatte);
        }
    } else if (f_TypeCouture == t_TypeCouture::H_Slide) {
        publier(Getpolygone3d(), true, "Slide", 0, kRetraitLatte);
    }
}

// ---------------------------------------------------------------------------------------------
// Along the outline
// ---------------------------------------------------------------------------------------------

bool t_couture::PlacerPointSurContour(t_contour_zone& p_contour, int32_t p_idDebut, int32_t p_idFin,
                                      float p_distance, t_vect3& pv_point, int32_t& pv_indiceSegment,
                                      t_vect3& pv_direction3d, t_vect2& pv_direction2d,
                                      bool& pv_ancreSurContourEtendu) const {
    const t_polygone_3d* polygone = p_contour.Getpolygone();
    if (polygone == nullptr || polygone->GetCount() < 2)
        return false;
    const t_polygone_3d& poly = *polygone;
    const t_polygone_2d& projete = p_contour.Getpolygone_projete();
    const int32_t n = poly.GetCount();
    float x = p_distance;
    if (std::fabs(x) < kDistanceMinSurContour)
        x = kDistanceMinSurContour;
    const bool ancrage = f_AncragePossibleSurContourEtendu;
    bool ancre = false;
    const int32_t debut = std::clamp(p_idDebut, 0, n - 1);

    // The segment holding the distance, and the length walked to its end.
    int32_t i = debut;
    double q = 0.0;
    if (!ancrage || x >= 0.0f) {
        while (i + 1 < n) {
            q += double(vect3_distance(poly.Items(i), poly.Items(i + 1)));
            ++i;
            if (!(double(x) > q) || (ancrage && i >= p_idFin))
                break;
        }
        i = std::max(i - 1, 0);
    }
    if (i + 1 >= n)
        i = n - 2;

    const t_vect3 A = poly.Items(i);
    const t_vect3 B = poly.Items(i + 1);
    const double AB = double(vect3_distance(A, B));
    t_vect3 direction = vect3_sub(A, B);
    vect3_normalize(direction);
    t_vect2 direction2d{};
    if (i + 1 < projete.GetCount()) {
        direction2d = vect2_sub(projete.Items(i), projete.Items(i + 1));
        vect2_normalize(direction2d);
    }
    // The segment as the reference plane sees it, back in 3D: the outline's extension beyond a
    // corner runs straight on in the plane.
    auto dansPlan = [&p_contour](t_vect3 p_point) {
        return p_contour.Coord3D_PointProjete(p_contour.Projeter_Point3d_Sur_PlanRef(p_point));
    };
    t_vect3 point;
    if (ancrage && (x < 0.0f || double(x) > q)) {
        const t_vect3 Ap = dansPlan(A);
        const t_vect3 Bp = dansPlan(B);
        direction = vect3_sub(Ap, Bp);
        vect3_normalize(direction);
        point = x < 0.0f ? vect3_add_scaled(Ap, direction, x)
                         : vect3_add_scaled(Bp, direction, float(double(x) - q));
        ancre = true;
    } else if (q < double(x)) {
        point = poly.dernier();
    } else if (i != debut || x >= kDistanceHorsCoin) {
        point = vect3_add_scaled(A, direction, float(double(x) - (q - AB)));
    } else {
        point = A;
    }
    if (f_CoutureDansPlanProjection)
        point = dansPlan(point);

    pv_point = point;
    pv_indiceSegment = i;
    pv_direction3d = direction;
    pv_direction2d = direction2d;
    pv_ancreSurContourEtendu = ancre;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Corner patches and spreader patches
// ---------------------------------------------------------------------------------------------

t_vect2 t_couture::CoinCommunDesCotes() const {
    t_contour_zone* contour = Get_ContourParent();
    if (contour == nullptr)
        return {};
    const t_polygone_2d& coins = contour->Getcoins_projete();
    auto coin = [&coins](int32_t p_indice) {
        return p_indice >= 0 && p_indice < coins.GetCount() ? coins.Items(p_indice) : t_vect2{};
    };
    const t_vect2 A1 = coin(f_indiceCoinAv1);
    const t_vect2 B1 = coin(f_indiceCoinAv1 + 1);
    const t_vect2 A2 = coin(f_indiceCoinAv2);
    const t_vect2 B2 = coin(f_indiceCoinAv2 + 1);
    if (vect2_distance_sq(A2, B1) <= vect2_distance_sq(A1, B2))
        return vect2_middle(A2, B1);
    return vect2_middle(A1, B2);
}

bool t_couture::PlacerSelonDefinitionPatch(t_vect2 p_autre, float p_angle1, float p_distance, float p_angle2,
                                           t_vect2& pv_extremite, int32_t& pv_indiceSegment,
                                           t_vect2& pv_pointInterieur) const {
    t_contour_zone* contour = Get_ContourParent();
    if (contour == nullptr)
        return false;
    const t_polygone_2d& projete = contour->Getpolygone_projete();
    const t_vect2 C = CoinCommunDesCotes();
    t_vect2 M0 = vect2_rotate_about(C, p_autre, p_angle1);
    if (!projete.est_interieur(M0))
        M0 = vect2_rotate_about(C, p_autre, -p_angle1);
    const t_vect2 M = vect2_add_scaled(C, vect2_sub(C, M0), p_distance);
    float angle2 = p_angle2;
    if (!(vect2_angle(vect2_sub(M, p_autre), vect2_sub(M, C)) > 0.0f))
        angle2 = -angle2;
    const t_vect2 D = vect2_rotate(vect2_sub(M, p_autre), angle2);
    t_res_idpoly res;
    LineExtremeCrossingsWithPolyline(projete, M, D, res);
    if (res.nombre < 1)
        return false;
    size_t k = 0;
    if (res.nombre >= 2) {
        // The crossing that goes on turning round the corner the way the patch turns.
        const float tour1 = vect2_angle(vect2_sub(C, p_autre), vect2_sub(C, M));
        const float tour2 = vect2_angle(vect2_sub(C, M), vect2_sub(C, res.point[0]));
        if (!(tour1 * tour2 >= 0.0f))
            k = 1;
    }
    // A patch whose end comes back onto the other end, or whose inner point stands too many chords
    // off, bounds nothing: its curve, laid through that point once the tree placed the ends, was
    // written so and refused by the next reading. The end stays where its value placed it.
    if (!PointsInterieursTenables(p_autre, res.point[k], {M}))
        return false;
    pv_extremite = res.point[k];
    pv_indiceSegment = res.indice[k];
    pv_pointInterieur = M;
    return true;
}

bool t_couture::PlacerPatchSpreader(int32_t p_idSpreader, float p_frontOffset, float p_lowerSideAngle,
                                    t_vect2& pv_p1, t_vect2& pv_p2, int32_t& pv_ip1, int32_t& pv_ip2,
                                    t_vect2& pv_U, t_vect2& pv_V) const {
    ISailContext* voile = GetVoileZone();
    t_contour_zone* contour = Get_ContourParent();
    if (voile == nullptr || contour == nullptr)
        return false;
    const t_polygone_2d& projete = contour->Getpolygone_projete();
    auto placer = [&](t_vect2 U, t_vect2 V, t_vect2 p_dir1, int p_axe1, t_vect2 p_dir2, int p_axe2) {
        t_vect2 p1{};
        t_vect2 p2{};
        int32_t i1 = -1;
        int32_t i2 = -1;
        if (!CroisementPlusPetit(projete, U, p_dir1, p_axe1, p1, i1) ||
            !CroisementPlusPetit(projete, V, p_dir2, p_axe2, p2, i2) ||
            !PointsInterieursTenables(p1, p2, {U, V}))
            return false;
        pv_p1 = p1;
        pv_p2 = p2;
        pv_ip1 = i1;
        pv_ip2 = i2;
        pv_U = U;
        pv_V = V;
        return true;
    };
    const t_vect2 versAvant{-1.0f, 0.0f};

    t_liste_vect3 positions;
    t_liste_vect2 positionsProjetees;
    TStringList infos;
    t_liste_indice idRis;
    t_liste_reels largeurs;
    voile->GetSpreaderPosFromSpreaderPatchesMeasurements(f_parent, positions, positionsProjetees, infos,
                                                         idRis, largeurs);
    if (p_idSpreader >= 0 && p_idSpreader < positions.GetCount() && p_idSpreader < largeurs.GetCount()) {
        const t_vect2 S = contour->Projeter_Point3d_Sur_PlanRef(positions.Items(p_idSpreader));
        const float w = largeurs.Items(p_idSpreader);
        const t_vect2 U{S[0] + p_frontOffset * w, S[1] + w / 2.0f};
        const t_vect2 V{S[0] + p_frontOffset * w, S[1] - w / 2.0f};
        if (projete.est_interieur(U) && projete.est_interieur(V) &&
            placer(U, V, versAvant, 0, vect2_rotate(versAvant, p_lowerSideAngle), 0))
            return true;
    }

    // No usable spreader: a small patch at the clew.
    const t_skeleton* skeleton = voile->Getskeleton();
    if (skeleton == nullptr)
        return false;
    const t_triangle& t = skeleton->Gettriangle();
    const t_vect2 K = contour->Projeter_Point3d_Sur_PlanRef(t.ecoute);
    const t_vect2 T = contour->Projeter_Point3d_Sur_PlanRef(t.amure);
    const t_vect2 P = contour->Projeter_Point3d_Sur_PlanRef(t.corne);
    t_vect2 versT = vect2_sub(K, T);
    t_vect2 versP = vect2_sub(K, P);
    const float KT = vect2_normalize(versT);
    const float KP = vect2_normalize(versP);
    t_vect2 b = vect2_add(versT, versP);
    vect2_normalize(b);
    b = vect2_scale(b, std::min(KT, KP) * kEchellePatchPointEcoute);
    const t_vect2 G = vect2_add(K, b);
    const t_vect2 demi = vect2_scale(b, 0.5f);
    const t_vect2 U = vect2_add(G, vect2_rotate(demi, kDemiAnglePatchPointEcoute));
    const t_vect2 V = vect2_add(G, vect2_rotate(demi, -kDemiAnglePatchPointEcoute));
    return placer(U, V, versAvant, 0, t_vect2{0.0f, -1.0f}, 1);
}

// ---------------------------------------------------------------------------------------------
// Points given to the curve
// ---------------------------------------------------------------------------------------------

bool t_couture::CalculerTangenteBezier(const t_dispoContraintesTgteBezier& p_dispo, t_vect2 p_extremite,
                                       t_vect2& pv_pointTangente) const {
    t_contour_zone* contour = Get_ContourParent();
    const t_liste_indice* coins = contour != nullptr ? contour->Getindices_coins() : nullptr;
    const t_polygone_3d* polygone = contour != nullptr ? contour->Getpolygone() : nullptr;
    const int32_t k = p_dispo.idPolySupport;
    if (coins == nullptr || polygone == nullptr || k < 0 || k >= coins->GetCount() - 1)
        return false;
    const int32_t I = coins->Items(k);
    const int32_t J = coins->Items(k + 1);
    if (I < 0 || J >= polygone->GetCount())
        return false;
    const float b = polygone->longueur_dev_entre(I, J) * p_dispo.posPolySupportPercentLDev;
    t_vect3 P{};
    int32_t segment = -1;
    t_vect3 direction3d{};
    t_vect2 direction2d{};
    bool ancre = false;
    if (!PlacerPointSurContour(*contour, I, J, b, P, segment, direction3d, direction2d, ancre))
        return false;
    const t_vect2 R = contour->Projeter_Point3d_Sur_PlanRef(P);
    const t_vect2 poignee = vect2_add_scaled(p_extremite, vect2_sub(p_extremite, R), p_dispo.ratio);
    // A handle the curve cannot hold (too many chords off, once the ends came closer) leaves the
    // one the curve has.
    if (!f_courbe || !PointsInterieursTenables(f_courbe->get_point_controle(0),
                                               f_courbe->get_point_controle(2), {poignee}))
        return false;
    pv_pointTangente = poignee;
    return true;
}

void SupprimerPolesInterieurs(t_courbe& p_courbe, int32_t p_garder) {
    if (p_courbe.GetType_courbe() == t_type_courbe::bezier)
        static_cast<t_courbe_bezier&>(p_courbe).SupprimerPolesInterieurs(p_garder);
    else if (p_courbe.GetType_courbe() == t_type_courbe::spolaire)
        static_cast<t_courbe_spolaire&>(p_courbe).SupprimerPolesInterieurs(p_garder);
}

void t_couture::AppliquerPointPatch(t_vect2 p_point) {
    if (!f_courbe)
        return;
    t_courbe& c = *f_courbe;
    if (EstCourbePointMilieu(c)) {
        c.set_point_controle(kPointControleMilieu, p_point);
    } else if (EstCourbePoles(c)) {
        SupprimerPolesInterieurs(c, 1);
        if (c.GetNbPointsControle() <= 2)
            c.diviser(0.5f);
        c.set_point_controle(kPointControlePole1, p_point);
    }
    invaliderCouture();
}

void t_couture::AppliquerPointsPatchSpreader(t_vect2 p_U, t_vect2 p_V) {
    if (!f_courbe)
        return;
    t_courbe& c = *f_courbe;
    if (EstCourbePointMilieu(c)) {
        c.set_point_controle(kPointControleMilieu, p_U);
    } else if (EstCourbePoles(c)) {
        // Dividing a Bezier curve shortens the handles beside the new pole, and removing that pole
        // gives them nothing back: rebuilt at every reading, the curve a reading wrote came back
        // otherwise at the next. Two inner poles already there are moved, not made again.
        const bool bezier = c.GetType_courbe() == t_type_courbe::bezier;
        if (!bezier || c.GetNbPointsControle() != 4) {
            // The end handles stay as they came, as when the inner poles are kept: a tangent
            // disposition sets its end's handle again before each reading's patch, and a handle
            // the division had shortened came back full length at the next reading, and stayed.
            const t_vect2 poigneeDebut = bezier ? c.get_point_controle_adim(kPoigneeDebutBezier) : t_vect2{};
            const t_vect2 poigneeFin = bezier ? c.get_point_controle_adim(kPoigneeFinBezier) : t_vect2{};
            SupprimerPolesInterieurs(c);
            c.diviser(kDivisionPatchSpreader1);
            c.diviser(kDivisionPatchSpreader2);
            if (bezier) {
                // Moved alone (10 k + 7 and 10 k + 6): the nodes and the inner handles stay as the
                // division made them.
                c.set_point_controle_adim(7, poigneeDebut);
                c.set_point_controle_adim(10 * (c.GetNbPointsControle() - 1) + 6, poigneeFin);
            }
        }
        if (bezier) {
            PlacerPoleBezier(c, 1, p_U);
            PlacerPoleBezier(c, 2, p_V);
        } else {
            c.set_point_controle(kPointControlePole1, p_U);
            c.set_point_controle(kPointControlePole2, p_V);
        }
    }
    invaliderCouture();
}

t_vect2 t_couture::GetPointControleMilieu() const {
    if (!f_courbe)
        return {};
    const t_courbe& c = *f_courbe;
    if (EstCourbePointMilieu(c))
        return c.get_point_controle(kPointControleMilieu);
    if (EstCourbePoles(c) && c.GetNbPointsControle() >= 3)
        return c.get_point_controle(kPointControlePole1);
    return vect2_middle(c.get_point_controle(kPointControleDebut), c.get_point_controle(kPointControleFin));
}

t_PiedSurPolyligne PiedSurPolyligne(const t_polygone_3d& p_poly, t_vect3 p_point) {
    int32_t k = 0;
    p_poly.calculerDistanceMinPtPolyEtRetourneIndiceProche(p_point, k, 0, -1, true);
    k = std::clamp(k, 0, p_poly.GetCount() - 2);
    const t_vect3 A = p_poly.Items(k);
    const t_vect3 AB = vect3_sub(A, p_poly.Items(k + 1));
    const float ab2 = vect3_length_sq(AB);
    const float u = ab2 > 0.0f ? std::clamp(vect3_dot(vect3_sub(A, p_point), AB) / ab2, 0.0f, 1.0f) : 0.0f;
    t_PiedSurPolyligne r;
    r.point = vect3_add_scaled(A, AB, u);
    r.segment = k;
    r.distance = p_poly.longueur_dev_entre(0, k) + u * std::sqrt(ab2);
    return r;
}

} // namespace tv
