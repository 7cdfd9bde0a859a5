// The point and geodesic actions of the measurement-rule engine, and the conventions every
// geometric action shares: geodesics solved on the mould with the temporary plan's zone tree and
// accepted near their ends, points and geodesics tested for leaving the sail, result records.
#include "measurement/gauge_parameters.h"

#include "boat/sail/voile_sk.h"
#include "curves/listes_polygones.h"
#include "foundation/scalar.h"
#include "foundation/tolerances.h"
#include "foundation/vect_math.h"
#include "foundation/vect_value.h"
#include "platform/number_text.h"
#include "platform/text_utils.h"
#include "seams/seam_dispositions.h"
#include "surface/contour.h"
#include "surface/skeleton.h"
#include "surface/surface_coons.h"
#include "zones/arbre_zones.h"
#include "zones/plan_de_coupe.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace tv {

namespace {

// Distances (plain) and squared distances of the actions.
constexpr float kActGeodesicPrecision = 0.001f; // distance
// Upper limit of iterations handed to the geodesic solver in GeodesiqueAcceptee.
constexpr int32_t kActGeodesicIterations = 30;
// Dividing the squared chord by 10000 allows an end to miss by 1 percent of the chord: 0.05 for
// points 5 apart.
constexpr float kActAcceptanceDivisor = 10000.0f;       // squared tolerance = chord^2 / this
// Looser than the general divisor: 1/400 of the square is 5 percent of the distance, so 0.1 for
// points 2 apart.
constexpr float kActDistanceAcceptanceDivisor = 400.0f; // squared tolerance of the distance search
// Kept squared; GeodesiqueHorsVoile takes its root, about 0.032, before passing it on as a
// distance.
constexpr float kActTangentNeighbourSq = 0.001f;        // squared distance
constexpr float kActSliceCleanAngle = 0.001f;           // radians
constexpr float kActSearchTolerance = 0.0001f;          // distance
constexpr int32_t kActSearchEvaluations = 200;
constexpr float kActBattenTolMin = 0.0001f; // distance
constexpr float kActBattenTolMax = 0.01f;   // distance

// The colours are written blue, green, red from the high byte down, so blue is 0xFF0000 and red
// 0x0000FF.
constexpr int32_t kActBlue = 0xFF0000;
constexpr int32_t kActRed = 0x0000FF;
constexpr int32_t kActPurple = 0x800080;

// Guards both ends of the work: points are tested before they reach the solver and again before
// they are stored, because one NaN coordinate would spread through every later length.
bool act_finite(t_vect3 v) {
    return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}

// The point at developed distance d along the polyline and in pv_indice the segment it lies on:
// past the end along the last segment, before the start back along the first one (index -1).
t_vect3 act_point_a_distance(const t_polygone_3d& p_poly, float p_distance, int32_t& pv_indice) {
    const int32_t n = p_poly.GetCount();
    pv_indice = 0;
    // An empty polyline gives the origin and a single vertex gives itself, both with index 0,
    // since neither has a segment to walk along.
    if (n == 0)
        return {0, 0, 0};
    if (n == 1)
        return p_poly.Items(0);
    // The distance is negative, so adding it along the first segment's direction steps back before
    // the start. Index -1 tells AjouterMorceaux that no vertex of the curve comes before the
    // point.
    if (p_distance < 0.0f) {
        pv_indice = -1;
        const t_vect3 a = p_poly.Items(0);
        const t_vect3 u = vect3_unit(point3d_sub(p_poly.Items(1), a));
        return vect3_add_scaled(a, u, p_distance);
    }
    float parcouru = 0.0f;
    for (int32_t i = 0; i + 1 < n; ++i) {
        const t_vect3 a = p_poly.Items(i);
        const t_vect3 b = p_poly.Items(i + 1);
        const float l = vect3_length(point3d_sub(b, a));
        // The last segment is taken whatever the distance, which extends the curve in a straight
        // line. With vertices at 0, 2 and 5, distance 3 falls on segment 1 at a third of its
        // length, and distance 6 on the same segment at four thirds. A distance of exactly 2 stays
        // on segment 0.
        if (parcouru + l >= p_distance || i + 2 == n) {
            pv_indice = i;
            // Two vertices at the same place would make the division below one by zero.
            if (l <= 0.0f)
                return a;
            return vect3_add_scaled(a, point3d_sub(b, a), (p_distance - parcouru) / l);
        }
        parcouru += l;
    }
    return p_poly.Items(n - 1);
}

// Where the point lies on the curve for the common-curve piece: the segment whose start vertex is
// within its length of the point, from p_debut on; -1 when none.
int32_t act_segment_proche(const t_polygone_3d& p_poly, t_vect3 p_point, int32_t p_debut) {
    // Compares squares to spare the roots. The test looks at the distance to the start vertex and
    // not at the direction, so it relies on the point already lying on the curve.
    for (int32_t i = std::max(p_debut, 0); i + 1 < p_poly.GetCount(); ++i) {
        const float segment = vect3_length_sq(point3d_sub(p_poly.Items(i + 1), p_poly.Items(i)));
        if (vect3_length_sq(point3d_sub(p_poly.Items(i), p_point)) <= segment)
            return i;
    }
    return -1;
}

bool act_meme_point(t_vect3 a, t_vect3 b) {
    // Each coordinate is compared separately, so the tolerance is a small box around the point and
    // not a sphere.
    return std::fabs(a[0] - b[0]) <= kGaugeSameCoordinate && std::fabs(a[1] - b[1]) <= kGaugeSameCoordinate &&
           std::fabs(a[2] - b[2]) <= kGaugeSameCoordinate;
}

// The piece of a curve between two points lying on it; nil when either cannot be placed. Points
// that lie on the curve in the other order than it runs are placed on the curve walked backwards
// (p_inverse): placed forwards, no vertex lies between them and the piece would measure nothing.
std::unique_ptr<t_polygone_3d> act_morceau_commun(const t_polygone_3d& p_poly, t_vect3 p_dep, t_vect3 p_arr,
                                                  bool p_inverse = false) {
    const int32_t n = p_poly.GetCount();
    if (n == 0)
        return nullptr;
    // Accepts a point close to one of the curve's two end vertices. On a closed curve both ends
    // match, and the order then decides: the departure prefers the first vertex and the arrival
    // the last, so the piece runs the whole way round.
    const auto surSommet = [&](t_vect3 p_point, bool p_premierDabord) {
        const int32_t ordre[2] = {p_premierDabord ? 0 : n - 1, p_premierDabord ? n - 1 : 0};
        for (int32_t k : ordre)
            if (vect3_length_sq(point3d_sub(p_poly.Items(k), p_point)) <= kGaugeVertexSnapSq)
                return k;
        return -1;
    };
    int32_t premier = -1;
    // The first vertex to copy is the one after the departure's segment, and the last is the start
    // of the arrival's segment. With vertices at 0, 1, 2 and 3, a departure at 0.5 and an arrival
    // at 2.5 give vertices 1 to 2, and the piece becomes 0.5, 1, 2, 2.5.
    const int32_t segDep = act_segment_proche(p_poly, p_dep, 0);
    if (segDep >= 0)
        premier = segDep + 1;
    else
        premier = surSommet(p_dep, true);
    int32_t dernier = -1;
    const int32_t segArr = act_segment_proche(p_poly, p_arr, segDep >= 0 ? segDep + 1 : 0);
    if (segArr >= 0)
        dernier = segArr;
    else
        dernier = surSommet(p_arr, false);
    if (premier < 0 || dernier < 0)
        return nullptr;
    // The arrival comes before the departure, so the same search runs once on the reversed curve;
    // the flag stops a second reversal. With vertices at 0, 1, 2 and 3, going from 2.5 to 0
    // reverses them to 3, 2, 1, 0 and yields 2.5, 2, 1, 0.
    if (dernier < premier) {
        if (p_inverse)
            return nullptr;
        t_polygone_3d inverse;
        for (int32_t i = n - 1; i >= 0; --i)
            inverse.ajouter(p_poly.Items(i));
        return act_morceau_commun(inverse, p_dep, p_arr, true);
    }
    auto morceau = std::make_unique<t_polygone_3d>();
    // The departure, and below it the arrival, is added only where it differs from the
    // neighbouring vertex, so that the piece does not begin or end with a doubled point.
    if (premier > n - 1 || !act_meme_point(p_dep, p_poly.Items(std::min(premier, n - 1))))
        morceau->ajouter(p_dep);
    for (int32_t i = premier; i <= dernier; ++i)
        morceau->ajouter(p_poly.Items(i));
    if (!act_meme_point(p_arr, p_poly.Items(dernier)))
        morceau->ajouter(p_arr);
    return morceau;
}

std::unique_ptr<t_polygone_3d> act_segment(t_vect3 a, t_vect3 b) {
    auto poly = std::make_unique<t_polygone_3d>();
    poly->ajouter(a);
    poly->ajouter(b);
    return poly;
}

} // namespace

// ---- shared conventions ------------------------------------------------------------------------

ISeamZone* t_gaugeParameters::ArbreReference() const {
    // Nil without a temporary plan. The callers test for it and then go without a geodesic.
    return f_planDeCoupeTempRef ? f_planDeCoupeTempRef->Getarbre_zones() : nullptr;
}

t_surface_tarv* t_gaugeParameters::SurfaceMoule() const {
    return f_voileSk != nullptr ? f_voileSk->GetsurfaceMoule() : nullptr;
}

std::unique_ptr<t_polygone_3d> t_gaugeParameters::GeodesiqueAcceptee(t_vect3 p_depart, t_vect3 p_arrivee,
                                                                     float p_precision,
                                                                     float p_toleranceCarre) const {
    // Solves one geodesic and returns it only if it can be trusted as a measurement: both ends
    // near the requested points and every vertex finite. Nil stands for every kind of failure,
    // including a missing mould or zone tree, so callers have a single case to handle.
    t_surface_tarv* surface = SurfaceMoule();
    ISeamZone* arbre = ArbreReference();
    if (surface == nullptr || arbre == nullptr || !act_finite(p_depart) || !act_finite(p_arrivee))
        return nullptr;
    std::vector<ptr_triangleSurface> triangles;
    int32_t methode = 0;
    std::string informations;
    std::unique_ptr<t_polygone_3d> geodesique =
        surface->geodesic_M1(p_depart, p_arrivee, arbre, triangles, p_precision, kActGeodesicIterations,
                             methode, informations, true, 0, false, false, false);
    if (!geodesique || geodesique->GetCount() < 2)
        return nullptr;
    // A negative tolerance asks for the default, 1 percent of the chord: for points 2 apart the
    // squared limit is 0.0004, a miss of 0.02. When both points coincide the limit is 0 and just
    // an exact hit passes.
    const float tolerance = p_toleranceCarre >= 0.0f
                                ? p_toleranceCarre
                                : vect3_length_sq(point3d_sub(p_arrivee, p_depart)) / kActAcceptanceDivisor;
    if (vect3_length_sq(point3d_sub(geodesique->premier(), p_depart)) > tolerance ||
        vect3_length_sq(point3d_sub(geodesique->dernier(), p_arrivee)) > tolerance)
        return nullptr;
    // Needed even after the end test: a comparison with NaN is false, so a NaN end is not rejected
    // above, and a bad vertex in the middle is not looked at there.
    for (int32_t i = 0; i < geodesique->GetCount(); ++i)
        if (!act_finite(geodesique->Items(i)))
            return nullptr;
    return geodesique;
}

std::unique_ptr<t_polygone_3d> t_gaugeParameters::GeodesiqueDansLesDeuxSens(t_vect3 p_depart,
                                                                            t_vect3 p_arrivee,
                                                                            float p_precision,
                                                                            float p_toleranceCarre) const {
    // The solver can fail in one direction and succeed in the other, so the second direction is
    // tried before giving up.
    std::unique_ptr<t_polygone_3d> geodesique =
        GeodesiqueAcceptee(p_depart, p_arrivee, p_precision, p_toleranceCarre);
    if (geodesique)
        return geodesique;
    geodesique = GeodesiqueAcceptee(p_arrivee, p_depart, p_precision, p_toleranceCarre);
    if (!geodesique)
        return nullptr;
    // The curve was solved from arrival to departure. It is turned round so that its first point
    // is again the departure, which callers rely on when they name the start or end in a warning.
    auto inverse = std::make_unique<t_polygone_3d>();
    for (int32_t i = geodesique->GetCount() - 1; i >= 0; --i)
        inverse->ajouter(geodesique->Items(i));
    return inverse;
}

bool t_gaugeParameters::PointHorsVoile(t_vect3 p_point) const {
    t_surface_tarv* surface = SurfaceMoule();
    // Without a mould or skeleton nothing can be proved, and the point counts as outside.
    // GeodesiqueHorsVoile takes the opposite default and returns false.
    if (surface == nullptr || f_voileSk->Getskeleton() == nullptr)
        return true;
    surface->resetCurrentTriangle();
    t_vect3 intersection{};
    ptr_triangleSurface triangle = nullptr;
    bool surMoule = false;
    const bool trouve = surface->GetIntersectionLaPlusProche(
        p_point, {0, 0, 1}, intersection, triangle, surMoule,
        f_voileSk->Getskeleton()->GetSeuilPointSurfaceCarre(), false, false);
    // Both are needed: an intersection along z has to be found, and it has to be reported as lying
    // on the mould.
    return !trouve || !surMoule;
}

bool t_gaugeParameters::GeodesiqueHorsVoile(const t_polygone_3d& p_geodesique) const {
    // Tests the curve at a quarter, half and three quarters of its length. At each place the mould
    // is sliced square to the curve between the two crossings of the contour, and the curve is
    // outside when its point lies off that slice. A place where a step fails is skipped, so the
    // answer is true on positive evidence alone.
    t_surface_tarv* surface = SurfaceMoule();
    if (surface == nullptr || f_voileSk->Getskeleton() == nullptr || p_geodesique.GetCount() < 3)
        return false;
    const t_polygone_3d* contour = surface->GetContour3D();
    if (contour == nullptr)
        return false;
    const t_triangle& triangle = f_voileSk->Getskeleton()->Gettriangle();
    t_vect3 D = point3d_sub(triangle.ecoute, triangle.amure);
    const float angle = vect3_angle(D, point3d_sub(p_geodesique.Items(1), p_geodesique.Items(0)));
    // D must not run along the curve, or its cross product with the tangent vanishes. When the
    // first segment is nearly parallel to it in either sense, the triangle's other side from the
    // same corner is used.
    if (angle < kGaugeFlatAngle || angle > std::numbers::pi_v<float> - kGaugeFlatAngle)
        D = point3d_sub(triangle.drisse, triangle.amure);
    D = vect3_unit(D);
    const float longueur = p_geodesique.longueur_dev();
    for (int32_t quart = 1; quart <= 3; ++quart) {
        // On a geodesic of length 8 the three places are at 2, 4 and 6.
        const t_vect3 P = p_geodesique.PointaDev(longueur * static_cast<float>(quart) / 4.0f, false, false);
        const int32_t proche = p_geodesique.trouveIndicePointPlusProche(P, 0.0f);
        if (proche < 0)
            continue;
        const t_vect3 T =
            vect3_unit(p_geodesique.TrouveTgteAtIndice(proche, std::sqrt(kActTangentNeighbourSq)));
        // N is square to the curve and to D. Q is what remains of D once its part along the
        // tangent is removed, so it lies in the cutting plane and gives the contour crossings an
        // order.
        const t_vect3 N = vect3_cross(T, D);
        const t_vect3 Q = vect3_unit(vect3_cross(N, T));
        t_res_idpoly3d coupe;
        // The plane through P with the tangent as normal: its first three coefficients are T and
        // the last is minus T dot P. Two crossings are needed, one at each side of the sail.
        contour->IntersectPlaneCoefs(Q, coupe, T[0], T[1], T[2], -vect3_dot(T, P), 2);
        if (coupe.nombre < 2)
            continue;
        t_vect3 E = point3d_sub(coupe.point[1], coupe.point[0]);
        // Turning E to the side of Q gives the cross product of T and E the same sense as N,
        // whichever crossing the contour returned first.
        if (vect3_dot(E, Q) < 0.0f)
            E = vect3_scale(E, -1.0f);
        // Two crossings almost on top of each other give no reliable direction between them, so N
        // takes over.
        const t_vect3 direction = vect3_unit(vect3_length(E) > kGaugeCrossingSpanMin ? vect3_cross(T, E) : N);
        t_vect3 p1{};
        t_vect3 p2{};
        ptr_triangleSurface t1 = nullptr;
        ptr_triangleSurface t2 = nullptr;
        bool surMoule = false;
        const float seuil = f_voileSk->Getskeleton()->GetSeuilPointSurfaceCarre();
        surface->resetCurrentTriangle();
        // Each contour crossing is carried onto the mould along the direction, which also finds
        // the triangle where the slice has to start or end. The current triangle is reset before
        // both searches so that the second does not continue from the first.
        if (!surface->GetIntersectionLaPlusProche(coupe.point[0], direction, p1, t1, surMoule, seuil, true,
                                                  false))
            continue;
        surface->resetCurrentTriangle();
        if (!surface->GetIntersectionLaPlusProche(coupe.point[1], direction, p2, t2, surMoule, seuil, true,
                                                  false))
            continue;
        const std::unique_ptr<t_polygone_3d> tranche =
            surface->getSlice(p1, p2, direction, t1, t2, kActSliceCleanAngle);
        if (!tranche || tranche->GetCount() < 2)
            continue;
        const int32_t s = tranche->trouveIndicePointPlusProche(P, 0.0f);
        if (s < 0)
            continue;
        // The slice's tangent at its vertex nearest to P, and the offset O from that vertex to P,
        // decide the rest.
        t_vect3 t = tranche->calculTangente(s);
        const t_vect3 O = point3d_sub(P, tranche->Items(s));
        const float d2 = vect3_length_sq(O);
        // An offset this small means the point is on the slice, and its direction would carry no
        // information.
        if (d2 <= kGaugeSliceOffsetSq)
            continue;
        // When the nearest vertex is an end of the slice, the sign tells on which side P lies:
        // before the first vertex or after the last one means it has passed the contour.
        if (s == 0) {
            if (vect3_dot(O, t) < 0.0f)
                return true;
        } else if (s == tranche->GetCount() - 1) {
            if (vect3_dot(O, t) > 0.0f)
                return true;
        } else {
            // Inside the slice some offset along the tangent is normal, because P can fall between
            // two vertices. Flipping the tangent removes its sense, and more than 45 degrees means
            // P is mainly off the surface: an offset of 0.1 along and 0.3 across is about 72
            // degrees and counts as outside.
            if (vect3_dot(O, t) < 0.0f)
                t = vect3_scale(t, -1.0f);
            if (vect3_angle(O, t) > std::numbers::pi_v<float> / 4.0f)
                return true;
        }
    }
    return false;
}

// ---- records -------------------------------------------------------------------------------------

void t_gaugeParameters::AjouterPoint(const std::string& p_nom, t_vect3 p_position, bool p_dessiner,
                                     int32_t p_couleur) {
    t_markagePoint point;
    point.Nom = p_nom;
    // The point is recorded even if its calculation failed, at the origin, so that later actions
    // still find its name.
    point.Position = act_finite(p_position) ? p_position : t_vect3{0, 0, 0};
    point.Dessiner = p_dessiner;
    point.Color = p_couleur;
    f_markagesPoints.SET_valeur(f_markagesPoints.GetCount(), point);
}

t_markageCourbe t_gaugeParameters::NouvelleCourbe(const std::string& p_nom,
                                                  std::unique_ptr<t_polygone_3d> p_poly,
                                                  const std::string& p_depart, const std::string& p_arrivee,
                                                  bool p_dessiner, bool p_nommer, int32_t p_couleur,
                                                  bool p_surMoule) const {
    // Builds the record without storing it, so that callers can add a warning or parent name
    // before AjouterCourbe. It takes over the polyline; a nil one leaves a named curve without
    // geometry, which other actions test for.
    t_markageCourbe courbe;
    courbe.Nom = p_nom;
    if (p_poly)
        courbe.Polygone = std::shared_ptr<t_polygone_3d>(std::move(p_poly));
    courbe.NomPointDep = p_depart;
    courbe.NomPointArr = p_arrivee;
    // Held by a shared pointer, so copies of the record refer to one list. The actions that add a
    // point to a fetched curve's list depend on this.
    courbe.NomsPointsAssocies = std::make_shared<TStringList>();
    courbe.NomsPointsAssocies->Add(p_depart);
    courbe.NomsPointsAssocies->Add(p_arrivee);
    courbe.Dessiner = p_dessiner;
    courbe.AfficherNomCourbe = p_nommer;
    courbe.Color = p_couleur;
    courbe.IsCourbeSurMoule = p_surMoule;
    return courbe;
}

void t_gaugeParameters::AjouterCourbe(t_markageCourbe p_courbe) {
    f_markagesCourbes.SET_valeur(f_markagesCourbes.GetCount(), p_courbe);
}

void t_gaugeParameters::AjouterMorceaux(const t_markageCourbe& p_parent, const std::string& p_nomParent,
                                        t_vect3 p_point, const std::string& p_nomPoint, int32_t p_indice,
                                        const std::string& p_nomSub1, const std::string& p_nomSub2,
                                        int32_t p_couleur, const std::string& p_warning) {
    std::unique_ptr<t_polygone_3d> morceau1;
    std::unique_ptr<t_polygone_3d> morceau2;
    if (p_parent.Polygone) {
        const t_polygone_3d& parent = *p_parent.Polygone;
        // The split comes after this vertex. With four vertices, index 1 gives 0, 1, P and P, 2,
        // 3; index -1 leaves P alone in the first piece, and index 3 leaves P alone in the second.
        // The limits keep both loops inside the curve.
        const int32_t indice = std::clamp(p_indice, -1, parent.GetCount() - 1);
        morceau1 = std::make_unique<t_polygone_3d>();
        morceau2 = std::make_unique<t_polygone_3d>();
        for (int32_t i = 0; i <= indice; ++i)
            morceau1->ajouter(parent.Items(i));
        morceau1->ajouter(p_point);
        morceau2->ajouter(p_point);
        for (int32_t i = indice + 1; i < parent.GetCount(); ++i)
            morceau2->ajouter(parent.Items(i));
    }
    // Both pieces are recorded even when the parent has no polyline; they then exist by name
    // without geometry. The new point ends the first and starts the second, and the parent's own
    // end names are passed on.
    t_markageCourbe sub1 = NouvelleCourbe(p_nomSub1, std::move(morceau1), p_parent.NomPointDep, p_nomPoint,
                                          false, false, p_couleur, p_parent.IsCourbeSurMoule);
    t_markageCourbe sub2 = NouvelleCourbe(p_nomSub2, std::move(morceau2), p_nomPoint, p_parent.NomPointArr,
                                          false, false, p_couleur, p_parent.IsCourbeSurMoule);
    sub1.NomCourbeParent = p_nomParent;
    sub2.NomCourbeParent = p_nomParent;
    sub1.Warning = p_warning;
    sub2.Warning = p_warning;
    AjouterCourbe(std::move(sub1));
    AjouterCourbe(std::move(sub2));
}

bool t_gaugeParameters::NombreOuRegle(const std::string& p_texte, float& pv_valeur) {
    // A plain number is tried first, and other text is evaluated as a rule expression. The result
    // must be finite; on failure the function returns false and leaves the output untouched. The
    // unit and kind found with a rule value are not passed on.
    const std::string texte = trim_text(p_texte);
    double nombre = 0.0;
    if (!texte.empty() && read_decimal_text(texte, nombre) == 0 && std::isfinite(nombre)) {
        pv_valeur = static_cast<float>(nombre);
        return true;
    }
    float valeur = 0.0f;
    std::string unite;
    t_TypeMesure type = TM_SANSUNITE;
    if (texte.empty() || !RetourneValeurGauge(texte, valeur, unite, type) || !std::isfinite(valeur))
        return false;
    pv_valeur = valeur;
    return true;
}

bool t_gaugeParameters::LongueurDuTexte(const std::string& p_texte, const std::string& p_uniteRef,
                                        const std::string& p_uniteDest, float& pv_valeur) {
    t_Unite uniteRef = TU_M;
    t_Unite uniteDest = TU_M;
    // Both unit names are checked before the text is read, so an unknown unit fails even where a
    // rule value would not use it.
    if (!unit_from_name(p_uniteRef, uniteRef) || !unit_from_name(p_uniteDest, uniteDest))
        return false;
    const std::string texte = trim_text(p_texte);
    double nombre = 0.0;
    if (!texte.empty() && read_decimal_text(texte, nombre) == 0 && std::isfinite(nombre)) {
        // A plain number is in the reference unit and goes through the internal unit to the
        // destination: 1500 in millimetres with metres as destination gives 1.5.
        const t_Unite interne = internal_unit_of_measure(TM_LONGUEUR);
        const double enInterne = convert_unit_inverse(interne, uniteRef, TM_LONGUEUR, nombre);
        const double converti = convert_unit(interne, uniteDest, TM_LONGUEUR, enInterne);
        if (!std::isfinite(converti))
            return false;
        pv_valeur = static_cast<float>(converti);
        return true;
    }
    float valeur = 0.0f;
    std::string unite;
    t_TypeMesure type = TM_SANSUNITE;
    if (texte.empty() || !RetourneValeurGauge(texte, valeur, unite, type) || !std::isfinite(valeur))
        return false;
    // The value of a rule expression is taken as returned, without the conversion applied to plain
    // numbers.
    pv_valeur = valeur;
    return true;
}

// ---- geodesic and straight line between two points ----------------------------------------------

void t_gaugeParameters::calculGeodesicCurveBetweenPoints(const std::string& p_nomPointDep,
                                                         const std::string& p_nomPointArr,
                                                         const std::string& p_nomNouvelleCourbe) {
    // Measures between two named points along the mould, as a geodesic or as a piece of a curve
    // that both points belong to, whichever is shorter. A record is added in every case; when a
    // point is unknown it has no polyline and carries the error text.
    bool erreurDep = false;
    bool erreurArr = false;
    const t_vect3 dep = f_markagesPoints.GetMarkagePoint(p_nomPointDep, erreurDep).Position;
    const t_vect3 arr = f_markagesPoints.GetMarkagePoint(p_nomPointArr, erreurArr).Position;
    std::unique_ptr<t_polygone_3d> poly;
    std::string warning = "Error, problem with the geodesik curve calculation.";
    if (!erreurDep && !erreurArr) {
        warning.clear();
        // A piece of a curve both points lie on.
        std::unique_ptr<t_polygone_3d> morceau;
        const std::unique_ptr<TStringList> courbesDep =
            f_markagesCourbes.getListNomCourbeAssociesAuPoint(p_nomPointDep);
        const std::unique_ptr<TStringList> courbesArr =
            f_markagesCourbes.getListNomCourbeAssociesAuPoint(p_nomPointArr);
        for (int i = 0; i < courbesDep->GetCount() && !morceau; ++i)
            for (int j = 0; j < courbesArr->GetCount() && !morceau; ++j) {
                if ((*courbesDep)[i] != (*courbesArr)[j])
                    continue;
                bool erreur = false;
                const t_markageCourbe commune = f_markagesCourbes.GetMarkageCourbe((*courbesDep)[i], erreur);
                // A shared name without a polyline, or of a curve off the mould such as a straight
                // line, is passed over and the search goes on.
                if (erreur || !commune.Polygone || !commune.IsCourbeSurMoule)
                    continue;
                morceau = act_morceau_commun(*commune.Polygone, dep, arr);
                // The first pair of the same name decides, piece or not.
                i = courbesDep->GetCount();
                break;
            }
        // Short distances get a finer precision: 0.1 apart gives 0.0005, while from 0.2 upwards
        // the limit of 0.001 applies.
        const float precision = std::min(vect3_length(point3d_sub(arr, dep)) / 200.0f, kActGeodesicPrecision);
        std::unique_ptr<t_polygone_3d> geodesique = GeodesiqueDansLesDeuxSens(dep, arr, precision);
        if (!geodesique) {
            warning = "Error, problem with the geodesik curve calculation.";
        } else {
            // The ends are judged first, and the costlier test along the curve runs just when both
            // are inside and a common piece exists to compare with. The warning is about the
            // geodesic, and stays on the record when the common piece is chosen below.
            const bool debutHors = PointHorsVoile(geodesique->premier());
            const bool finHors = PointHorsVoile(geodesique->dernier());
            if (debutHors && finHors)
                warning = "Warning, the geodesik start and end points may be out of the sail.";
            else if (debutHors)
                warning = "Warning, the geodesik start point may be out of the sail.";
            else if (finHors)
                warning = "Warning, the geodesik end point may be out of the sail.";
            else if (morceau && GeodesiqueHorsVoile(*geodesique))
                warning = "Warning, the geodesik measurement may be out of the sail.";
        }
        // The piece wins when it is strictly shorter or there is no geodesic; at equal length the
        // geodesic is kept. With neither, the curve stays without a polyline.
        if (morceau && (!geodesique || morceau->longueur_dev() < geodesique->longueur_dev()))
            poly = std::move(morceau);
        else
            poly = geodesique ? std::move(geodesique) : std::move(morceau);
    }
    t_markageCourbe courbe = NouvelleCourbe(p_nomNouvelleCourbe, std::move(poly), p_nomPointDep,
                                            p_nomPointArr, true, true, kActBlue, true);
    courbe.Warning = warning;
    AjouterCourbe(std::move(courbe));
    // The action is logged with its inputs and then the names it created, whatever the outcome.
    // The other actions here end the same way.
    f_actions->AddAction(GEODESIC_BETWEEN_POINT, {p_nomPointDep, p_nomPointArr}, {p_nomNouvelleCourbe});
}

void t_gaugeParameters::calculStraightLineBetweenPoints(const std::string& p_nomPointDep,
                                                        const std::string& p_nomPointArr,
                                                        const std::string& p_nomNouvelleCourbe) {
    bool erreurDep = false;
    bool erreurArr = false;
    const t_vect3 dep = f_markagesPoints.GetMarkagePoint(p_nomPointDep, erreurDep).Position;
    const t_vect3 arr = f_markagesPoints.GetMarkagePoint(p_nomPointArr, erreurArr).Position;
    // An unknown point gives a curve without a polyline. The last argument marks the line as off
    // the mould, which keeps calculGeodesicCurveBetweenPoints from using it as a common curve.
    AjouterCourbe(NouvelleCourbe(p_nomNouvelleCourbe,
                                 erreurDep || erreurArr ? nullptr : act_segment(dep, arr), p_nomPointDep,
                                 p_nomPointArr, true, true, kActPurple, false));
    f_actions->AddAction(STRAIGHT_LINE, {p_nomPointDep, p_nomPointArr}, {p_nomNouvelleCourbe});
}

// ---- a point along a curve ---------------------------------------------------------------------

void t_gaugeParameters::positionnerPointSurCourbe(
    const std::string& p_nomCourbeRef, const std::string& p_valueStr, const std::string& p_modeStr,
    const std::string& p_uniteRefStr, const std::string& p_uniteDestStr,
    const std::string& p_adjustPointPosition, const std::string& p_findCornerPointAngleThresholdDeg,
    const std::string& p_nomNouveauPoint, const std::string& p_nomNouvelleCourbeSub1,
    const std::string& p_nomNouvelleCourbeSub2) {
    bool erreurCourbe = false;
    const t_markageCourbe ref = f_markagesCourbes.GetMarkageCourbe(p_nomCourbeRef, erreurCourbe);
    std::string texte = trim_text(p_valueStr);
    // A leading minus means counted from the curve's end. It is cut off here, so the rest is read
    // as a positive amount or as a rule expression.
    const bool depuisFin = !texte.empty() && texte.front() == '-';
    if (depuisFin)
        texte = texte.substr(1);
    bool erreur = erreurCourbe || !ref.Polygone;
    float distance = 0.0f;
    if (!erreur) {
        const float longueur = ref.Polygone->longueur_dev();
        if (p_modeStr == "0") {
            float valeur = 0.0f;
            if (!LongueurDuTexte(texte, p_uniteRefStr, p_uniteDestStr, valeur))
                erreur = true;
            // On a curve of length 10, "-2" gives 10 - 2 = 8. The absolute value covers a rule
            // expression that itself turns out negative.
            distance = depuisFin ? longueur - std::fabs(valeur) : valeur;
        } else {
            t_Unite u1 = TU_M;
            t_Unite u2 = TU_M;
            if (!unit_from_name(p_uniteRefStr, u1) || !unit_from_name(p_uniteDestStr, u2))
                erreur = true;
            float pourcent = 0.0f;
            // Text that cannot be read counts as 0 percent, which is the start of the curve, or
            // its end when the text began with a minus.
            if (!NombreOuRegle(texte, pourcent))
                pourcent = 0.0f;
            float fraction = pourcent / 100.0f;
            // More than the whole curve is refused in percent mode. Otherwise "-25" on a length of
            // 8 becomes the fraction 0.75 and the distance 6.
            if (std::fabs(fraction) > 1.0f)
                erreur = true;
            if (depuisFin)
                fraction = 1.0f - std::fabs(fraction);
            distance = fraction * longueur;
        }
    }
    t_vect3 point{0, 0, 0};
    int32_t indice = 0;
    if (ref.Polygone && ref.Polygone->GetCount() > 0) {
        const t_polygone_3d& poly = *ref.Polygone;
        // After an error the point falls back to the curve's first vertex; if the curve has no
        // polyline at all it stays at the origin.
        if (erreur || !std::isfinite(distance)) {
            point = poly.Items(0);
        } else {
            point = act_point_a_distance(poly, distance, indice);
            if (p_adjustPointPosition == "1") {
                double seuilDeg = 0.0;
                const std::string seuilTexte = trim_text(p_findCornerPointAngleThresholdDeg);
                if (read_decimal_text(seuilTexte, seuilDeg) == 0 && std::isfinite(seuilDeg)) {
                    const float seuil = static_cast<float>(seuilDeg * std::numbers::pi / 180.0);
                    const int32_t n = poly.GetCount();
                    // Looks for a corner outwards from the vertex nearest to the requested
                    // position, earlier side first: from vertex 5 the order is 5, 4, 6, 3, 7. The
                    // first angle above the threshold wins, so the nearest corner is preferred to
                    // the sharpest.
                    const int32_t proche = poly.trouveIndicePointPlusProche(point, 0.0f);
                    int32_t trouve = -1;
                    for (int32_t pas = 0; proche >= 0 && trouve < 0; ++pas) {
                        const int32_t avant = proche - pas;
                        const int32_t apres = proche + pas;
                        // Both sides have run off the curve, so no corner qualifies and the point
                        // stays where the distance put it.
                        if (avant < 0 && apres >= n)
                            break;
                        if (avant >= 0 && poly.AngleAuPoint(avant, true, false) > seuil)
                            trouve = avant;
                        else if (pas > 0 && apres < n && poly.AngleAuPoint(apres, true, false) > seuil)
                            trouve = apres;
                    }
                    if (trouve >= 0) {
                        point = poly.Items(trouve);
                        // The split must follow the point to its new vertex, or the pieces
                        // recorded below would be cut at the old position.
                        indice = trouve;
                    }
                }
            } else if (p_adjustPointPosition == "2" && f_voileSk != nullptr &&
                       f_voileSk->GetPlanDeLattes() != nullptr &&
                       f_voileSk->GetPlanDeLattes()->Getarbre_zones() != nullptr && poly.GetCount() >= 2) {
                t_liste_polygone_3d lattes;
                f_voileSk->GetPlanDeLattes()->Getarbre_zones()->RemplirListePolysCoutures(
                    nullptr, &lattes, nullptr, nullptr, nullptr, kTypesLatte, nullptr, nullptr);
                // Half the mean segment length, held between the two limits: a curve of length 1
                // with 101 vertices gives 0.005. The condition above asks for two vertices so that
                // the divisor is not zero.
                const float tolerance =
                    std::clamp(poly.longueur_dev() / static_cast<float>(poly.GetCount() - 1) / 2.0f,
                               kActBattenTolMin, kActBattenTolMax);
                float meilleure = 1e10f;
                t_vect3 choisi = point;
                for (int32_t k = 0; k < lattes.GetCount(); ++k) {
                    const t_polygone_3d* latte = lattes.get_element(k);
                    if (latte == nullptr || latte->GetCount() == 0)
                        continue;
                    for (const t_vect3 bout : {latte->premier(), latte->dernier()}) {
                        // A batten end counts when it lies on the curve within the tolerance.
                        // Among those, the one closest to the requested position is chosen, and
                        // without any the position is kept.
                        if (poly.calculerDistanceMinPtPoly(bout, false) > tolerance)
                            continue;
                        const float d2 = vect3_length_sq(point3d_sub(bout, point));
                        if (d2 < meilleure) {
                            meilleure = d2;
                            choisi = bout;
                        }
                    }
                }
                point = choisi;
            }
        }
    }
    AjouterPoint(p_nomNouveauPoint, point, true, kActBlue);
    AjouterMorceaux(ref, ref.Nom, point, p_nomNouveauPoint, indice, p_nomNouvelleCourbeSub1,
                    p_nomNouvelleCourbeSub2, kActBlue, "");
    // The fetched record is a constant copy, but its list is shared, so the new name also reaches
    // the other holders of that list.
    if (!erreurCourbe && ref.NomsPointsAssocies)
        ref.NomsPointsAssocies->Add(p_nomNouveauPoint);
    f_actions->AddAction(POSITION_POINT_ON_CURVE,
                         {p_nomCourbeRef, p_valueStr, p_modeStr, p_uniteRefStr, p_uniteDestStr,
                          p_adjustPointPosition, p_findCornerPointAngleThresholdDeg},
                         {p_nomNouveauPoint, p_nomNouvelleCourbeSub1, p_nomNouvelleCourbeSub2});
}

void t_gaugeParameters::positionnerPointSurCourbeDistantAutrePoint(const std::string& p_nomCourbeRef,
                                                                   const std::string& p_valueStr,
                                                                   const std::string& p_nomPointRef,
                                                                   const std::string& p_uniteRefStr,
                                                                   const std::string& p_uniteDestStr,
                                                                   const std::string& p_nomNouveauPoint) {
    bool erreurCourbe = false;
    bool erreurPoint = false;
    const t_markageCourbe ref = f_markagesCourbes.GetMarkageCourbe(p_nomCourbeRef, erreurCourbe);
    const t_vect3 origine = f_markagesPoints.GetMarkagePoint(p_nomPointRef, erreurPoint).Position;
    float cible = 0.0f;
    t_vect3 point{0, 0, 0};
    if (!erreurCourbe && !erreurPoint && ref.Polygone && ref.Polygone->GetCount() > 0 &&
        LongueurDuTexte(p_valueStr, p_uniteRefStr, p_uniteDestStr, cible)) {
        // These members carry the search's inputs to the function below and are cleared
        // afterwards. The raw curve pointer stays valid because the local record holds the
        // polyline throughout.
        f_DichoCalculeDistancePointCourbe_PtOrigine = origine;
        f_DichoCalculeDistancePointCourbe_CourbeRef = ref.Polygone.get();
        f_DichoCalculeDistancePointCourbe_BaryCourbeRef = ref.Polygone->GetBaryPoints();
        // The value the search drives to the target: the geodesic length from the reference point
        // to the position p_d along the curve. It is negative when that position lies on the far
        // side of the reference point from the curve's barycentre, so 3 away on either side reads
        // as 3 or -3.
        const auto distanceSignee = [this](float p_d) {
            const t_polygone_3d& courbe = *f_DichoCalculeDistancePointCourbe_CourbeRef;
            int32_t indice = 0;
            const t_vect3 surCourbe = act_point_a_distance(courbe, p_d, indice);
            const t_vect3 de = f_DichoCalculeDistancePointCourbe_PtOrigine;
            const float tolerance =
                vect3_length_sq(point3d_sub(surCourbe, de)) / kActDistanceAcceptanceDivisor;
            const std::unique_ptr<t_polygone_3d> geodesique =
                GeodesiqueAcceptee(de, surCourbe, kActGeodesicPrecision, tolerance);
            // No accepted geodesic reads as distance 0, which keeps the function finite for the
            // search.
            if (!geodesique)
                return 0.0f;
            const float longueur = geodesique->longueur_dev();
            const float sens = vect3_dot(point3d_sub(f_DichoCalculeDistancePointCourbe_BaryCourbeRef, de),
                                         point3d_sub(surCourbe, de));
            return sens < 0.0f ? -longueur : longueur;
        };
        int32_t echec = 0;
        int32_t iterations = 0;
        // The search runs over the whole curve, from 0 to its developed length, with a limit on
        // the number of evaluations because each one solves a geodesic.
        const float d = find_parameter_for_value(true, true, kActSearchEvaluations, distanceSignee, cible,
                                                 kActSearchTolerance, 0.0f, ref.Polygone->longueur_dev(),
                                                 echec, iterations);
        int32_t indice = 0;
        // A result that is not finite falls back to the start of the curve.
        point = act_point_a_distance(*ref.Polygone, std::isfinite(d) ? d : 0.0f, indice);
        f_DichoCalculeDistancePointCourbe_PtOrigine = {0, 0, 0};
        f_DichoCalculeDistancePointCourbe_CourbeRef = nullptr;
        f_DichoCalculeDistancePointCourbe_BaryCourbeRef = {0, 0, 0};
    }
    AjouterPoint(p_nomNouveauPoint, point, true, kActBlue);
    f_actions->AddAction(POSITION_POINT_ON_CURVE_DIST_POINT,
                         {p_nomCourbeRef, p_valueStr, p_nomPointRef, p_uniteRefStr, p_uniteDestStr},
                         {p_nomNouveauPoint});
}

// ---- shortest geodesic to a curve and projection ------------------------------------------------

void t_gaugeParameters::positionnerMinimumGeoSurCourbe(
    const std::string& p_nomCourbeRef, const std::string& p_nomPointDep, const std::string& p_HighAccuracy,
    const std::string& p_nomNouvelleCourbe, const std::string& p_nomNouveauPointArrivee,
    const std::string& p_nomNouvelleCourbeSub1, const std::string& p_nomNouvelleCourbeSub2) {
    bool erreurCourbe = false;
    bool erreurPoint = false;
    const t_markageCourbe ref = f_markagesCourbes.GetMarkageCourbe(p_nomCourbeRef, erreurCourbe);
    const t_vect3 depart = f_markagesPoints.GetMarkagePoint(p_nomPointDep, erreurPoint).Position;
    std::unique_ptr<t_polygone_3d> geodesique;
    int32_t indice = 0;
    if (!erreurCourbe && !erreurPoint && ref.Polygone && f_voileSk != nullptr &&
        ArbreReference() != nullptr) {
        // The call also sets the index after which the reference curve is split at the arrival
        // point.
        geodesique = f_voileSk->calculShortestGeodesicDistance(ArbreReference(), depart, ref.Polygone.get(),
                                                               p_HighAccuracy == "1", indice);
        // An empty curve has no last point to read as the arrival, so it is treated like a failed
        // one.
        if (geodesique && geodesique->GetCount() == 0)
            geodesique.reset();
    }
    t_vect3 arrivee{0, 0, 0};
    std::string warning;
    if (geodesique) {
        arrivee = geodesique->dernier();
        // Just the start needs testing here: the arrival is sought on the reference curve.
        if (PointHorsVoile(geodesique->premier()))
            warning = "Warning, the geodesik start point may be out of the sail.";
    } else {
        warning = "Warning, invalid geodesik curve.";
    }
    AjouterPoint(p_nomNouveauPointArrivee, arrivee, true, kActBlue);
    t_markageCourbe courbe = NouvelleCourbe(p_nomNouvelleCourbe, std::move(geodesique), p_nomPointDep,
                                            p_nomNouveauPointArrivee, true, true, kActBlue, true);
    courbe.Warning = warning;
    AjouterCourbe(std::move(courbe));
    // Any warning on the geodesic, including the one about its start, marks both pieces, since
    // they were cut at a point that depends on it.
    AjouterMorceaux(ref, ref.Nom, arrivee, p_nomNouveauPointArrivee, indice, p_nomNouvelleCourbeSub1,
                    p_nomNouvelleCourbeSub2, kActBlue,
                    warning.empty() ? std::string() : "Warning, invalid parent construction curve.");
    if (!erreurCourbe && ref.NomsPointsAssocies)
        ref.NomsPointsAssocies->Add(p_nomNouveauPointArrivee);
    f_actions->AddAction(
        GEODESIC_BETWEEN_POINT_AND_CURVE, {p_nomCourbeRef, p_nomPointDep, p_HighAccuracy},
        {p_nomNouvelleCourbe, p_nomNouveauPointArrivee, p_nomNouvelleCourbeSub1, p_nomNouvelleCourbeSub2});
}

// Projects a point onto one curve, square to another: the direction of p_nomCourbeRef near the
// point is the normal of a plane through the point, and the first crossing of that plane with
// p_nomCourbeToJoin is the result. Without a crossing the point is recorded at the origin and the
// curves without polylines.
void t_gaugeParameters::projeterPointSurCourbe(
    const std::string& p_nomCourbeToJoin, const std::string& p_nomPointRef, const std::string& p_nomCourbeRef,
    const std::string& p_nomNouveauPoint, const std::string& p_nomNouvelleCourbe,
    const std::string& p_nomNouvelleCourbeSub1, const std::string& p_nomNouvelleCourbeSub2) {
    bool erreurJoin = false;
    bool erreurRef = false;
    bool erreurPoint = false;
    const t_markageCourbe aJoindre = f_markagesCourbes.GetMarkageCourbe(p_nomCourbeToJoin, erreurJoin);
    const t_markageCourbe ref = f_markagesCourbes.GetMarkageCourbe(p_nomCourbeRef, erreurRef);
    const t_vect3 pointRef = f_markagesPoints.GetMarkagePoint(p_nomPointRef, erreurPoint).Position;
    t_vect3 point{0, 0, 0};
    bool croise = false;
    int32_t indice = 0;
    if (!erreurJoin && !erreurRef && !erreurPoint && ref.Polygone && aJoindre.Polygone) {
        // Works on a copy, because removing doubled vertices would otherwise alter the stored
        // curve. Doubled vertices would give a segment without direction.
        t_polygone_3d copie(*ref.Polygone);
        copie.retirer_doublons(true);
        const int32_t n = copie.GetCount();
        int32_t segment = -1;
        // The product is zero or negative when the segment's ends are seen from the point at 90
        // degrees or more, which means the point is beside the segment. With ends at 0 and 4 a
        // point at 1 gives -3, while one at -1 gives 5 and is rejected.
        for (int32_t i = 0; i + 1 < n && segment < 0; ++i)
            if (vect3_dot(point3d_sub(copie.Items(i), pointRef), point3d_sub(copie.Items(i + 1), pointRef)) <=
                0.0f)
                segment = i;
        if (segment < 0 && n >= 2) {
            // Otherwise the segment starting at the nearest vertex serves. The last vertex starts
            // no segment, hence the step back.
            segment = copie.trouveIndicePointPlusProche(pointRef, 0.0f);
            if (segment == n - 1)
                --segment;
        }
        t_vect3 D{1, 0, 0};
        if (n >= 2 && segment >= 0)
            D = vect3_unit(point3d_sub(copie.Items(segment + 1), copie.Items(segment)));
        t_vect3 R{1, 0, 0};
        // R must not be parallel to the curve's direction, or the cross product below has no
        // length; the y axis replaces the x axis in that case.
        if (vect3_length(vect3_cross(R, D)) < kParallelUnitCross)
            R = {0, 1, 0};
        // Q and U are square to D and to each other, so together they span the plane perpendicular
        // to the reference curve.
        const t_vect3 Q = vect3_unit(vect3_cross(R, D));
        const t_vect3 U = vect3_unit(vect3_cross(Q, D));
        t_res_idpoly3d coupe;
        aJoindre.Polygone->IntersectPlanePointTwoVectors(pointRef, U, Q, coupe, 1);
        if (coupe.nombre >= 1 && act_finite(coupe.point[0])) {
            croise = true;
            point = coupe.point[0];
            // The crossing's index is the vertex after which the joined curve is split.
            indice = coupe.indice[0];
        }
    }
    AjouterPoint(p_nomNouveauPoint, point, true, kActRed);
    AjouterCourbe(NouvelleCourbe(p_nomNouvelleCourbe, croise ? act_segment(pointRef, point) : nullptr,
                                 p_nomPointRef, p_nomNouveauPoint, false, false, kActRed, false));
    // A copy of the record. Dropping its polyline after a failure makes both pieces empty and
    // leaves the stored curve's polyline in place.
    t_markageCourbe parent = aJoindre;
    if (!croise)
        parent.Polygone.reset();
    AjouterMorceaux(parent, aJoindre.Nom.empty() ? p_nomCourbeToJoin : aJoindre.Nom, point, p_nomNouveauPoint,
                    indice, p_nomNouvelleCourbeSub1, p_nomNouvelleCourbeSub2, kActRed, "");
    f_actions->AddAction(
        PROJECTION_POINT_ON_CURVE, {p_nomCourbeToJoin, p_nomPointRef, p_nomCourbeRef},
        {p_nomNouveauPoint, p_nomNouvelleCourbe, p_nomNouvelleCourbeSub1, p_nomNouvelleCourbeSub2});
}

// ---- extension -----------------------------------------------------------------------------------

void t_gaugeParameters::extendCurve(const std::string& p_nomCourbeRef, const std::string& p_valueStr,
                                    const std::string& p_modeStr, const std::string& p_extremiteStr,
                                    const std::string& p_uniteRefStr, const std::string& p_uniteDestStr,
                                    const std::string& p_nomNouvelleCourbe,
                                    const std::string& p_NomNouveauPointExt) {
    bool erreurCourbe = false;
    const t_markageCourbe ref = f_markagesCourbes.GetMarkageCourbe(p_nomCourbeRef, erreurCourbe);
    // Used as end names when the reference curve does not exist, so that the new record still has
    // two. Otherwise the extended end takes the new point's name and the other keeps the reference
    // curve's.
    std::string depart = p_nomNouvelleCourbe + "Xs";
    std::string arrivee = p_nomNouvelleCourbe + "Xe";
    if (!erreurCourbe) {
        if (p_extremiteStr == "0") {
            depart = p_NomNouveauPointExt;
            arrivee = ref.NomPointArr;
        } else {
            depart = ref.NomPointDep;
            arrivee = p_NomNouveauPointExt;
        }
    }
    std::unique_ptr<t_polygone_3d> copie;
    t_vect3 point{0, 0, 0};
    if (!erreurCourbe && ref.Polygone) {
        // The extension is made on a copy, so the reference curve keeps its length.
        copie = std::make_unique<t_polygone_3d>(*ref.Polygone);
        bool erreur = false;
        float distance = 0.0f;
        // Here "0" means percent and other modes a length, the reverse of
        // positionnerPointSurCourbe. Ten percent of a curve of length 8 extends it by 0.8.
        if (p_modeStr == "0") {
            float pourcent = 0.0f;
            if (!NombreOuRegle(p_valueStr, pourcent))
                pourcent = 0.0f;
            distance = pourcent / 100.0f * ref.Polygone->longueur_dev();
        } else {
            erreur = !LongueurDuTexte(p_valueStr, p_uniteRefStr, p_uniteDestStr, distance);
        }
        // Zero, negative and tiny distances leave the copy unextended; it is still recorded under
        // the new name. Extension needs "0" for the start or "1" for the end.
        if (!erreur && std::isfinite(distance) && distance > kGaugeExtendMin)
            copie->prolongerDe(distance, p_extremiteStr == "0", p_extremiteStr == "1", true);
        // Read after the extension, so the new point is the extended end; an empty polyline leaves
        // it at the origin.
        if (copie->GetCount() > 0)
            point = p_extremiteStr == "0" ? copie->premier() : copie->dernier();
    }
    AjouterPoint(p_NomNouveauPointExt, point, true, kActBlue);
    t_markageCourbe courbe =
        NouvelleCourbe(p_nomNouvelleCourbe, std::move(copie), depart, arrivee, true, true, kActBlue, true);
    // When the reference curve was not found, the requested name is recorded as the parent
    // instead.
    courbe.NomCourbeParent = erreurCourbe ? p_nomCourbeRef : ref.Nom;
    AjouterCourbe(std::move(courbe));
    f_actions->AddAction(
        EXTEND_CURVE, {p_nomCourbeRef, p_valueStr, p_modeStr, p_extremiteStr, p_uniteRefStr, p_uniteDestStr},
        {p_nomNouvelleCourbe, p_NomNouveauPointExt});
}

} // namespace tv
