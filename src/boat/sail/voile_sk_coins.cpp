/*
 * Works out corner positions and lengths of a sail: its reference length, its corners when reefed,
 * the clew of its flattened triangle, the chords of its edge rounds and the spreader positions on
 * its leech. The methods start from the skeleton's triangle, and the reef ones replace two of its
 * corners with the ends of a reef seam. The flat clew rests on geodesics measured over the mould.
 * Where data is missing, the methods mostly fall back on the unreefed triangle, the 3D clew or an
 * unchanged list, and raise no error of their own.
 */
#include "boat/sail/voile_sk.h"

#include "boat/bateau.h"
#include "seams/couture.h"
#include "seams/infos_latte.h"

#include "foundation/tolerances.h"
#include "foundation/vect_math.h"
#include "foundation/vect_value.h"
#include "seams/seam_zone.h"
#include "surface/bicourbe.h"
#include "surface/contour.h"
#include "surface/contour_zone.h"
#include "surface/skeleton.h"
#include "surface/surface_coons.h"
#include "zones/arbre_zones.h"
#include "zones/plan_de_coupe.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace tv {

namespace {

// Geodesics between the corners: at least this precise.
constexpr float kCoinsGeodesiquePrecision = 0.001f;
// The fixed precision takes over at a distance of 0.2, since 0.2 / 200 is 0.001.
constexpr float kCoinsGeodesiquePrecisionParDistance = 1.0f / 200.0f;
// The length a geodesic that cannot be made counts for.
constexpr float kLongueurGeodesiqueManquante = 0.001f;
// Below this length a side of the flat triangle is taken as missing.
constexpr float kCoteTriangleAPlatMin = 0.01f;

} // namespace

// The longer diagonal of the corner quadrilateral: tack to aft head, or clew to forward head. The
// squares are compared so that one root is enough. The result is cached, the 0 given without a
// skeleton included, until f_LongueurRefVoileOk is cleared.
float t_VoileSk::GetLongueurRefVoile() {
    if (!f_LongueurRefVoileOk) {
        f_LongueurRefVoile = 0.0f;
        if (f_skeleton) {
            const t_triangle& t = f_skeleton->Gettriangle();
            f_LongueurRefVoile = std::sqrt(
                std::max(vect3_distance_sq(t.amure, t.corne), vect3_distance_sq(t.ecoute, t.drisse)));
        }
        f_LongueurRefVoileOk = true;
    }
    return f_LongueurRefVoile;
}

// Writes the four unreefed corners first, so each early return below leaves a complete answer. A
// reef then moves the tack and clew; the head points stay.
void t_VoileSk::GetCornerPointsFctRis(t_vect3& pv_Tack3D, t_vect3& pv_Clew3D, t_vect3& pv_HeadFwd3D,
                                      t_vect3& pv_HeadAft3D) const {
    const t_triangle t = f_skeleton ? f_skeleton->Gettriangle() : t_triangle{};
    pv_Tack3D = t.amure;
    pv_HeadFwd3D = t.drisse;
    pv_Clew3D = t.ecoute;
    pv_HeadAft3D = t.corne;
    // A reefed sail: its entry in a boat sits on a boat positioning with a reefed attachment.
    int32_t ris = -1;
    if (f_PointerBateau) {
        const t_liste_voiles& voiles = f_PointerBateau->Getliste_voiles();
        const int32_t indice = voiles.getIndiceVoile(this);
        // Attachment mode 2 stands for reef 0 and mode 3 for reef 1; lower modes end at -1, no
        // reef. An entry without a boat positioning is not taken as reefed, whatever its mode.
        if (indice >= 0 && voiles.get_indiceTriBateau(indice) >= 0)
            ris = std::max(voiles.get_element(indice)->AttachmentsMode - 2, -1);
    }
    t_arbre_zones* arbre = f_PlanHabillage ? f_PlanHabillage->Getarbre_zones() : nullptr;
    if (ris < 0 || !arbre)
        return;
    const t_liste_infosLatte& infos = arbre->ListeInfosRis();
    if (ris >= infos.GetCount())
        return;
    // The reef number indexes the reef information list, whose entry in turn gives the seam's
    // index in the zone tree.
    t_couture* couture = arbre->get_couture(infos.get_InfoLatte(ris).indiceElem);
    if (!couture)
        return;
    t_polygone_3d poly;
    couture->FillPolyLatteOrElemLongueurReelle(poly, nullptr, 0, 0);
    if (poly.GetCount() == 0)
        return;
    t_vect3 debut = poly.get_element(0);
    t_vect3 fin = poly.get_element(poly.GetCount() - 1);
    // A reef may be drawn either way. If it runs against the tack-to-clew direction its ends are
    // swapped, so that the tack gets the forward one.
    if (vect3_dot(vect3_sub(debut, fin), vect3_sub(t.amure, t.ecoute)) < 0)
        std::swap(debut, fin);
    pv_Tack3D = debut;
    pv_Clew3D = fin;
}

// Gives the skeleton's triangle with one side replaced by reef p_idRis, or unchanged if there is
// no such reef. The number counts through RemplirReefList, not through the information list used
// by GetCornerPointsFctRis.
t_triangle t_VoileSk::GetTriangleRis(int32_t p_idRis) const {
    t_triangle t = f_skeleton ? f_skeleton->Gettriangle() : t_triangle{};
    t_arbre_zones* arbre = f_PlanHabillage ? f_PlanHabillage->Getarbre_zones() : nullptr;
    if (!arbre || p_idRis < 0)
        return t;
    std::vector<t_couture*> ris;
    arbre->RemplirReefList(ris);
    if (p_idRis >= static_cast<int32_t>(ris.size()))
        return t;
    const t_vect3 S = ris[static_cast<size_t>(p_idRis)]->GetPDebut();
    const t_vect3 E = ris[static_cast<size_t>(p_idRis)]->GetPFin();
    const t_vect3 d = vect3_sub(S, E);
    const t_vect3 guindant = vect3_sub(t.amure, t.drisse);
    const t_vect3 bordure = vect3_sub(t.amure, t.ecoute);
    // The angle between an edge and the reef's line, whichever way the reef runs.
    auto angle_avec = [&d](t_vect3 p_bord) {
        // Turning the reef's direction to the edge's side keeps the angle at 90 degrees or less,
        // so the comparison below ignores the drawing direction.
        const t_vect3 sens = vect3_dot(p_bord, d) < 0 ? vect3_scale(d, -1) : d;
        return std::abs(vect3_angle(p_bord, sens));
    };
    const bool versBordure = vect3_dot(d, bordure) > 0;
    const bool versGuindant = vect3_dot(d, guindant) > 0;
    // The reef replaces the side it is most parallel to. At 5 degrees to the foot and 85 to the
    // luff it gives a new tack and clew and leaves the head. With a foot from (0,0) to (4,0) and a
    // reef from (4,1) to (0,1), the direction test fails, so E becomes the tack and S the clew.
    if (angle_avec(guindant) > angle_avec(bordure)) {
        t.amure = versBordure ? S : E;
        t.ecoute = versBordure ? E : S;
    } else {
        t.amure = versGuindant ? S : E;
        t.drisse = versGuindant ? E : S;
    }
    return t;
}

float t_VoileSk::LongueurGeodesiqueMoule(t_vect3 p_depart, t_vect3 p_arrivee, ISeamZone* p_zone) const {
    // Short distances get a finer precision: points 0.1 apart use 0.0005, points 0.2 or more apart
    // use 0.001.
    const float precision =
        std::min(vect3_distance(p_depart, p_arrivee) * kCoinsGeodesiquePrecisionParDistance,
                 kCoinsGeodesiquePrecision);
    const std::unique_ptr<t_polygone_3d> geodesique = GeodesiqueMoule(p_depart, p_arrivee, p_zone, precision);
    return geodesique ? geodesique->longueur_dev() : kLongueurGeodesiqueManquante;
}

// Places the clew so that its distances to tack and forward head equal the lengths measured over
// the mould, in the plane of the three given points and on the clew's side of the luff.
t_vect3 t_VoileSk::CalculerClew2D(t_vect3 p_Tack3D, t_vect3 p_HeadFwd3D, t_vect3 p_Clew3D) {
    float a = kLongueurGeodesiqueManquante;
    float b = kLongueurGeodesiqueManquante;
    if (f_SurfaceMoule && f_skeleton) {
        const t_plan_de_coupe temporaire(this, kPlanKindPanels);
        a = LongueurGeodesiqueMoule(p_Tack3D, p_Clew3D, temporaire.Getarbre_zones());
        b = LongueurGeodesiqueMoule(p_HeadFwd3D, p_Clew3D, temporaire.Getarbre_zones());
    }
    const t_vect3 luff = point3d_sub(p_HeadFwd3D, p_Tack3D);
    const float m = vect3_length(luff);
    // Written as a negated condition so that a NaN length also falls back on the 3D clew.
    if (!(a > kCoteTriangleAPlatMin && b > kCoteTriangleAPlatMin && m < a + b))
        return p_Clew3D;
    const t_vect3 u = vect3_scale(luff, 1.0f / m);
    // The double cross product leaves the part of tack-to-clew that is perpendicular to the luff,
    // pointing towards the clew.
    t_vect3 n = vect3_cross(vect3_cross(u, point3d_sub(p_Clew3D, p_Tack3D)), u);
    vect3_normalize(n);
    // The flat triangle of base m with the side a from the tack and b from the head.
    const double x = (double(m) * m + double(a) * a - double(b) * b) / (2.0 * m);
    const double s = (double(m) + a + b) / 2.0;
    // The floor at 0 keeps the root real when the triangle is flat or its sides do not close.
    const double aire = std::sqrt(std::max(0.0, s * (s - m) * (s - a) * (s - b)));
    const double h = 2.0 * aire / m;
    return vect3_add(p_Tack3D, vect3_add(vect3_scale(u, float(x)), vect3_scale(n, float(h))));
}

// Adds one pair per section: its chord as a percentage of the edge's chord, and the chord itself,
// both signed. For an edge of 10 and a section chord of (-2, 0) with p_cote = 1, the pair is (-20,
// -2). A null or empty section gives zeros, which keeps the pairs in step with the sections.
void DecrireRonds(const t_liste_polygone_2d& p_creux, const t_polygone_2d& p_bord, int32_t p_cote,
                  t_liste_vect2& pv_description) {
    auto corde = [](const t_liste_vect2& p_points) -> t_vect2 {
        if (p_points.GetCount() == 0)
            return {0, 0};
        const t_vect2 debut = p_points.premier();
        const t_vect2 fin = p_points.dernier();
        return point2d_difference(fin, debut);
    };
    const t_vect2 bord = corde(p_bord);
    const double longueurBord = std::hypot(double(bord[0]), double(bord[1]));
    for (int32_t i = 0; i < p_creux.GetCount(); ++i) {
        const t_polygone_2d* troncon = p_creux.get_element(i);
        const t_vect2 d = troncon != nullptr ? corde(*troncon) : t_vect2{0, 0};
        const float p = float(p_cote) * d[0];
        const double signe = p < 0.0f ? -1.0 : 1.0;
        const double c = std::hypot(double(d[0]), double(d[1]));
        // An edge too short to have a direction gives 0 percent and avoids the division.
        const double x =
            std::fabs(longueurBord) <= kNoDirectionLength ? 0.0 : 100.0 * c * signe / longueurBord;
        pv_description.Ajouter({float(x), float(c * signe)});
    }
}

// Appends one entry to each of the five lists for every measurement that yields a position; the
// lists are not cleared here. A measurement that yields none is skipped in all of them, so they
// stay parallel.
void t_VoileSk::GetSpreaderPosFromSpreaderPatchesMeasurements(
    ISeamZone* p_arbre, t_liste_vect3& p_listeSpreaderPos, t_liste_vect2& p_listeSpreaderPosProj,
    TStringList& p_listeSpreaderInfo, t_liste_indice& p_listeIdRis,
    t_liste_reels& p_listeSpreaderPatchWidth) const {
    const t_liste_vect3& mesures = f_ProprietesVoile->GetSpreaderPatchesMeasurements();
    if (mesures.GetCount() == 0 || !f_skeleton)
        return;
    const t_triangle& triangle = f_skeleton->Gettriangle();
    const t_vect3 amure = triangle.amure;
    t_vect3 u = vect3_sub(amure, triangle.drisse);
    if (vect3_normalize(u) <= 0.0f)
        return;
    const float hauteurMax = f_ProprietesVoile->GetSpreaderPatchesInfos_MaxHoist();
    const t_vect3 q = vect3_add_scaled(amure, u, hauteurMax);
    const float d = vect3_distance(amure, q);
    const t_polygone_3d& chute = f_skeleton->Getcontour().Getchute().GetPolygone3d();
    for (int32_t k = 0; k < mesures.GetCount(); ++k) {
        const t_vect3 mesure = mesures.get_element(k);
        // The circle where the sphere of radius x about the tack meets the one of radius M - y
        // about the point at the maximum hoist.
        const float r1 = mesure[0];
        const float r2 = hauteurMax - mesure[1];
        if (d <= 0.0f || d > r1 + r2)
            continue;
        // a is how far the circle's centre lies from the tack along the luff. With a maximum hoist
        // of 10, x = 6 and y = 2, the radii are 6 and 8, a is 3.6 and the circle's radius is 4.8.
        const float a = (d * d + r1 * r1 - r2 * r2) / (2.0f * d);
        const float rayon2 = r1 * r1 - a * a;
        // A negative square means that one sphere lies inside the other, so there is no circle.
        if (rayon2 < 0.0f)
            continue;
        const t_vect3 centre = vect3_add_scaled(amure, u, a);
        // The first crossing of the leech with the circle's plane.
        bool trouve = false;
        t_vect3 croisement{0, 0, 0};
        for (int32_t i = 0; i + 1 < chute.GetCount() && !trouve; ++i) {
            const t_vect3 p0 = chute.get_element(i);
            const t_vect3 p1 = chute.get_element(i + 1);
            // Signed heights of the segment's ends relative to the plane. Equal signs mean no
            // crossing; equal heights are skipped too, as they would divide by zero.
            const float d0 = vect3_dot(u, vect3_sub(centre, p0));
            const float d1 = vect3_dot(u, vect3_sub(centre, p1));
            if ((d0 > 0.0f && d1 > 0.0f) || (d0 < 0.0f && d1 < 0.0f) || d0 == d1)
                continue;
            // With heights -1 and 3 the ratio is 0.25, a quarter of the way from p0 to p1.
            croisement = vect3_add_scaled(p0, vect3_sub(p0, p1), d0 / (d0 - d1));
            trouve = true;
        }
        if (!trouve)
            continue;
        // The leech crossing gives just the direction; the position itself lies on the circle.
        t_vect3 direction = vect3_sub(centre, croisement);
        vect3_normalize(direction);
        const t_vect3 position = vect3_add_scaled(centre, direction, std::sqrt(rayon2));
        p_listeSpreaderPos.ajouter(position);
        t_contour_zone* contour = p_arbre != nullptr ? p_arbre->Getcontour_zone() : nullptr;
        p_listeSpreaderPosProj.Ajouter(contour != nullptr ? contour->Projeter_Point3d_Sur_PlanRef(position)
                                                          : t_vect2{0, 0});
        // The number follows the measurement, not the list: if the first one is skipped, the first
        // entry is "Spreader2".
        p_listeSpreaderInfo.Add("Spreader" + std::to_string(k + 1));
        p_listeIdRis.ajouter(-1);
        p_listeSpreaderPatchWidth.Ajouter(mesure[2]);
    }
}

} // namespace tv
