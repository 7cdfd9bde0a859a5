// Which outline a zone's seams and panels work on, where the zone lies in its plan's tree, and the
// virtual outline of a split zone.
#include "zones/arbre_zones.h"

#include "curves/bezier.h"
#include "curves/polygone_2d.h"
#include "curves/polygone_3d.h"
#include "flat_panels/image_base.h"
#include "flat_panels/image_base_canvas.h"
#include "foundation/vect_math.h"
#include "platform/number_text.h"
#include "surface/contour_zone.h"
#include "surface/skeleton.h"
#include "zones/plan_de_coupe.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

namespace tv {

namespace {

// Straight-edge threshold of a zone without a plan.
constexpr float kSeuilStraightEdgeSansPlan = 0.0002f;
// Points of the developed outline closer than this are one point.
constexpr float kSeuilDoublonsContourDeveloppe = 0.00001f;
// A trace whose first density value is at least this marks an outline edge: the value less this,
// rounded, names the edge (0 leech, 1 head, 2 luff, 3 foot).
constexpr float kDensiteMarqueBord = 10.0f;
// The snapping tolerance of edge traces is the larger size of the outline's box divided by this.
constexpr float kDiviseurToleranceAccrochage = 200.0f;
// A corner that turns less than this is matched by distance alone.
constexpr float kAngleCoinDroit = 0.39269908f;
constexpr float kCoutHorsRayon = 1000000.0f;
// Edge traces snap onto the outline only where they run along it within this angle (5 degrees).
constexpr float kAngleAccrochage = 0.08726646f;
constexpr float kPi = std::numbers::pi_v<float>;

// The angle shifted by whole turns into p_reference - pi .. p_reference + pi.
float dans_demi_tour(float p_angle, float p_reference) {
    while (p_angle > p_reference + kPi)
        p_angle -= 2.0f * kPi;
    while (p_angle < p_reference - kPi)
        p_angle += 2.0f * kPi;
    return p_angle;
}

struct AnglesAuPoint {
    float virage = 0.0f;
    float bissectrice = 0.0f;
};

// The turning angle at point p_i of the closed polygon and the direction of the bisector of its
// two legs, from the nearest neighbours that do not coincide with it.
AnglesAuPoint angles_au_point(const t_polygone_2d& p_poly, int32_t p_i) {
    const t_vect2 point = p_poly.Items(p_i);
    const t_vect2 precedent = p_poly.PointPrecedentNonConfondu(p_i, true, true);
    const t_vect2 suivant = p_poly.PointSuivantNonConfondu(p_i, true, true);
    t_vect2 versPrecedent = vect2_sub(point, precedent);
    t_vect2 versSuivant = vect2_sub(point, suivant);
    vect2_normalize(versPrecedent);
    vect2_normalize(versSuivant);
    const t_vect2 somme = vect2_add(versPrecedent, versSuivant);
    return {vect2_turn_angle(precedent, point, suivant), polar_angle(somme[0], somme[1])};
}

float distance_carre(t_vect2 a, t_vect2 b) {
    return vect2_distance_sq(a, b);
}

// The point of segment a-b nearest p.
t_vect2 point_proche_segment(t_vect2 p, t_vect2 a, t_vect2 b) {
    const t_vect2 ab = vect2_sub(a, b);
    const float l2 = vect2_length_sq(ab);
    if (!(l2 > 0.0f))
        return a;
    float u = vect2_dot(vect2_sub(a, p), ab) / l2;
    u = u < 0.0f ? 0.0f : (u > 1.0f ? 1.0f : u);
    return vect2_add_scaled(a, ab, u);
}

// The unsigned angle between two vectors; 0 when either is null.
float angle_entre(t_vect2 a, t_vect2 b) {
    return std::fabs(vect2_angle(a, b));
}

// The nearest point of the polyline to p, when its nearest segment lies within p_poids.
bool offset_vers(const t_polygone_2d& p_poly, t_vect2 p, float p_poids, t_vect2& pv_offset) {
    float distance = 0.0f;
    const int32_t segment = p_poly.trouveIndiceDepSegmentPlusProche(p, distance);
    if (segment < 0 || segment + 1 >= p_poly.GetCount() || !(distance < p_poids))
        return false;
    pv_offset = vect2_sub(p, point_proche_segment(p, p_poly.Items(segment), p_poly.Items(segment + 1)));
    return true;
}

// Moves the points of the trace polyline onto the outline W where the trace runs along it within
// p_s: the ends within p_s, its middle within 2 p_s.
void accrocher_trace(t_polygone_2d& p_trace, const t_polygone_2d& p_W, float p_s) {
    std::vector<t_vect2> points;
    for (const t_vect2& p : p_trace)
        if (points.empty() || !(vect2_distance(points.back(), p) < p_s / 100.0f))
            points.push_back(p);
    p_trace.vider();
    for (const t_vect2& p : points)
        p_trace.Ajouter(p);
    if (points.size() < 2)
        return;
    t_vect2 U = vect2_sub(points.front(), points.back());
    const float L = vect2_length(U);
    if (L < 0.000001f)
        return;
    U = vect2_scale(U, 1.0f / L);
    const auto poids = [&](t_vect2 X) {
        const float u = vect2_dot(vect2_sub(points.front(), X), U) / L;
        return p_s * (1.0f + 2.0f * (0.5f - std::fabs(u - 0.5f)));
    };

    const size_t nbSegments = points.size() - 1;
    std::vector<bool> accrochable(nbSegments, false);
    std::vector<t_vect2> offsets(nbSegments, t_vect2{0.0f, 0.0f});
    for (size_t j = 0; j < nbSegments; ++j) {
        const t_vect2 a = points[j];
        const t_vect2 b = points[j + 1];
        const t_vect2 M = vect2_middle(a, b);
        float e = 0.0f;
        const int32_t k = p_W.trouveIndiceDepSegmentPlusProche(M, e);
        if (k < 0 || k + 1 >= p_W.GetCount() || !(e < poids(M)))
            continue;
        const t_vect2 direction = vect2_sub(a, b);
        t_vect2 directionW = vect2_sub(p_W.Items(k), p_W.Items(k + 1));
        if (vect2_dot(direction, directionW) < 0.0f)
            directionW = vect2_scale(directionW, -1.0f);
        if (!(angle_entre(direction, directionW) < kAngleAccrochage))
            continue;
        const t_vect2 offset = vect2_sub(M, point_proche_segment(M, p_W.Items(k), p_W.Items(k + 1)));
        t_vect2 normale = vect2_perpendicular(direction, true);
        if (vect2_dot(normale, offset) < 0.0f)
            normale = vect2_scale(normale, -1.0f);
        // A midpoint already on the outline has nothing to move by.
        if (vect2_length_sq(offset) > 0.0f && !(angle_entre(offset, normale) < kAngleAccrochage))
            continue;
        accrochable[j] = true;
        offsets[j] = offset;
    }

    for (size_t i = 0; i < points.size(); ++i) {
        const bool avant = i > 0 && accrochable[i - 1];
        const bool apres = i < nbSegments && accrochable[i];
        if (!avant && !apres)
            continue;
        t_vect2 offset{};
        if (!offset_vers(p_W, points[i], poids(points[i]), offset))
            continue;
        if (avant != apres) {
            const t_vect2 reference = avant ? offsets[i - 1] : offsets[i];
            if (!(angle_entre(offset, reference) < kAngleAccrochage))
                continue;
        }
        p_trace.set_element(static_cast<int32_t>(i), vect2_add(points[i], offset));
    }
}

void deplacer(t_polygone_2d& p_poly, t_vect2 p_deplacement) {
    for (int32_t i = 0; i < p_poly.GetCount(); ++i)
        p_poly.set_element(i, vect2_add(p_poly.Items(i), p_deplacement));
}

void tourner(t_polygone_2d& p_poly, t_vect2 p_centre, float p_angle) {
    for (int32_t i = 0; i < p_poly.GetCount(); ++i)
        p_poly.set_element(i, vect2_rotate_about(p_centre, p_poly.Items(i), p_angle));
}

std::unique_ptr<t_polygone_3d> en_3d(const t_polygone_2d& p_poly) {
    auto poly = std::make_unique<t_polygone_3d>();
    for (const t_vect2& p : p_poly)
        poly->ajouter({p[0], p[1], 0.0f});
    return poly;
}

// The index of the cheapest point of p_poly (its closing point left out) for a reference point
// with angles p_reference; the first of equal costs.
int32_t point_le_moins_cher(const t_polygone_2d& p_poly, t_vect2 p_point, AnglesAuPoint p_reference,
                            float p_R, bool p_coinDroit) {
    int32_t meilleur = 0;
    float coutMin = 0.0f;
    for (int32_t i = 0; i + 1 < p_poly.GetCount(); ++i) {
        const float q = distance_carre(p_poly.Items(i), p_point);
        float cout = kCoutHorsRayon;
        if (q < p_R) {
            cout = q / p_R;
            if (!p_coinDroit) {
                const AnglesAuPoint a = angles_au_point(p_poly, i);
                cout += std::fabs(dans_demi_tour(a.virage, p_reference.virage) - p_reference.virage) +
                        std::fabs(dans_demi_tour(a.bissectrice, p_reference.bissectrice) -
                                  p_reference.bissectrice);
            }
        }
        if (i == 0 || cout < coutMin) {
            meilleur = i;
            coutMin = cout;
        }
    }
    return meilleur;
}

} // namespace

t_contour_zone* t_arbre_zones::Getcontour() {
    if (!f_ZoneRefendue || f_construitContourRefendue)
        return f_contour_zone.get();
    if (!f_contour_zone_refendue) {
        f_construitContourRefendue = true;
        struct Fin {
            bool& drapeau;
            ~Fin() { drapeau = false; }
        } fin{f_construitContourRefendue};
        std::unique_ptr<t_ImageBase> panneau = CalculerPanneauZoneRefendue(false, false, nullptr, true);
        f_contour_zone_refendue = ConstruireContourZoneRefendue(panneau.get());
    }
    return f_contour_zone_refendue.get();
}

std::unique_ptr<t_contour_zone> t_arbre_zones::ConstruireContourZoneRefendue(const t_ImageBase* p_panneau) {
    std::array<std::unique_ptr<t_polygone_3d>*, 4> bords{
        &f_polyChuteVirtuelleZoneRefendue, &f_polyCorneVirtuelleZoneRefendue,
        &f_polyGuindantVirtuelleZoneRefendue, &f_polyBordureVirtuelleZoneRefendue};
    for (std::unique_ptr<t_polygone_3d>* bord : bords)
        *bord = std::make_unique<t_polygone_3d>();

    const auto copie_plate = [this] {
        std::unique_ptr<t_contour_zone> copie = t_contour_zone::copie(*f_contour_zone);
        copie->Setis_contour_FlatZone(true);
        return copie;
    };
    if (p_panneau == nullptr)
        return copie_plate();

    // The developed panel laid back in the sail frame.
    std::unique_ptr<t_ImageBase_canvas> toile = t_ImageBase_canvas::copie(*p_panneau, false);
    if (toile->Getcontour() == nullptr)
        toile->LireFromTypePoint(true, false);
    if (toile->Getcontour() == nullptr)
        return copie_plate();
    toile->Pivote(toile->Getangle_RepVoile());
    const t_vect2 origine = toile->Getorigine_RepVoile();
    toile->Translation(origine[0], origine[1]);

    t_polygone_2d W;
    for (const t_vect2& p : toile->Getcontour()->GetPolygone())
        if (W.GetCount() == 0 ||
            !(vect2_distance(W.Items(W.GetCount() - 1), p) < kSeuilDoublonsContourDeveloppe))
            W.Ajouter(p);
    if (W.GetCount() > 0 &&
        !(vect2_distance(W.Items(0), W.Items(W.GetCount() - 1)) < kSeuilDoublonsContourDeveloppe))
        W.Ajouter(W.Items(0));
    // Fewer than three distinct points: nothing to lay corners on.
    if (W.GetCount() < 4)
        return copie_plate();

    const t_cadre cadre = W.cadre(true);
    const float largeur = cadre.largeur;
    const float hauteur = cadre.hauteur;

    const float s = std::max(largeur, hauteur) / kDiviseurToleranceAccrochage;
    if (const t_liste_bezier* traces = toile->Gettraces_internes())
        for (int32_t i = 0; i < traces->GetCount(); ++i) {
            const t_bezier& trace = *traces->get_element(i);
            if (trace.GetCount() == 0 || !(trace.get_element(0)->GetDensiteP0Av() >= kDensiteMarqueBord))
                continue;
            const int64_t k =
                Round(static_cast<double>(trace.get_element(0)->GetDensiteP0Av() - kDensiteMarqueBord));
            if (k < 0 || k > 3)
                continue;
            t_polygone_2d points;
            trace.FillPolyWithControlPoints(points);
            accrocher_trace(points, W, s);
            for (const t_vect2& p : points)
                (*bords[static_cast<size_t>(k)])->ajouter({p[0], p[1], 0.0f});
        }

    t_contour_zone& propre = *f_contour_zone;
    const t_polygone_2d& projete = propre.Getpolygone_projete();
    if (W.SensRotationIsTrigo() != projete.SensRotationIsTrigo())
        W.inverser();
    const t_vect2 B = projete.GetBaryCentre();
    const t_vect2 C = W.GetBaryCentre();
    const float orientation = propre.GetskeletonParent() != nullptr
                                  ? propre.GetskeletonParent()->GetdefaultSailOrientation()
                                  : 0.0f;
    deplacer(W, vect2_sub(C, B));
    tourner(W, B, orientation);

    const float diagonaleCarre = largeur * largeur + hauteur * hauteur;
    const float R1 = diagonaleCarre / 8.0f;
    const float R2 = diagonaleCarre / 4.0f;
    const t_polygone_2d& coinsProjetes = propre.Getcoins_projete();
    std::vector<int32_t> indices;
    for (int32_t c = 0; c + 1 < coinsProjetes.GetCount(); ++c) {
        const AnglesAuPoint angles = angles_au_point(coinsProjetes, c);
        const int32_t i = point_le_moins_cher(projete, coinsProjetes.Items(c), angles, R1,
                                              std::fabs(angles.virage) < kAngleCoinDroit);
        indices.push_back(point_le_moins_cher(W, projete.Items(i), angles_au_point(projete, i), R2, false));
    }

    tourner(W, B, -orientation);
    deplacer(W, vect2_sub(B, C));

    const int32_t dernier = W.GetCount() - 1;
    if (!indices.empty()) {
        const int32_t depart = indices.front() == dernier ? 0 : indices.front();
        W.StartPolyFermeAtIndice(depart);
        for (int32_t& indice : indices) {
            indice -= depart;
            if (indice < 0)
                indice += dernier;
        }
    }

    t_polygone_2d coins;
    auto indicesCoins = std::make_unique<t_liste_indice>();
    for (int32_t indice : indices) {
        coins.Ajouter(W.Items(indice));
        indicesCoins->ajouter(indice);
    }
    coins.Ajouter(W.Items(0));
    indicesCoins->ajouter(dernier);
    auto contour = std::make_unique<t_contour_zone>(en_3d(coins), en_3d(W), std::move(indicesCoins), nullptr,
                                                    nullptr, propre.GetskeletonParent());
    contour->Setis_contour_FlatZone(true);
    return contour;
}

t_arbre_zones* t_arbre_zones::GetRefZoneRefendue() {
    return f_ParentZoneRefendue ? f_RefParentZoneRefendue : this;
}

float t_arbre_zones::GetSeuilStraightEdge() const {
    return f_parent != nullptr ? f_parent->GetSeuilStraightEdge() : kSeuilStraightEdgeSansPlan;
}

bool t_arbre_zones::ArbreIsChild(const t_arbre_zones* p_arbre, bool p_TestFirstLayers) const {
    if (p_arbre == this)
        return true;
    if ((f_branche_a && f_branche_a->ArbreIsChild(p_arbre, true)) ||
        (f_branche_b && f_branche_b->ArbreIsChild(p_arbre, true)))
        return true;
    if (p_TestFirstLayers)
        for (int32_t i = 0; i < f_layers->GetCount(); ++i)
            if (f_layers->get_element(i)->ArbreIsChild(p_arbre, true))
                return true;
    return false;
}

t_arbre_zones* t_arbre_zones::GetTopLayerReference() {
    t_arbre_zones* racine = f_parent != nullptr ? f_parent->Getarbre_zones() : nullptr;
    if (racine == nullptr)
        return nullptr;
    if (racine->ArbreIsChild(this, false))
        return racine;
    const t_Liste_arbre_zones& layers = racine->GetLayers();
    for (int32_t i = 0; i < layers.GetCount(); ++i)
        if (layers.get_element(i)->ArbreIsChild(this, true))
            return layers.get_element(i);
    // A temporary copy of a split zone stands for the zone named in its alias.
    const size_t longueurPrefixe = std::strlen(kPrefixeCopieZoneRefendue);
    if (f_alias_utilisateur.compare(0, longueurPrefixe, kPrefixeCopieZoneRefendue) != 0)
        return nullptr;
    t_arbre_zones* original = nullptr;
    if (!racine->rechercher_arbre_par_identificateurZone(f_alias_utilisateur.substr(longueurPrefixe),
                                                         original) ||
        original == nullptr || original == this)
        return nullptr;
    return original->GetTopLayerReference();
}

} // namespace tv
