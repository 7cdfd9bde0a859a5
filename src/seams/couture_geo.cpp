#include "seams/couture_geo.h"

#include "curves/crossings2d.h"
#include "curves/polygone_2d.h"
#include "foundation/tolerances.h"
#include "foundation/vect_math.h"
#include "seams/seam_zone.h"
#include "surface/contour_zone.h"

#include <cmath>
#include <cstddef>

namespace tv {

namespace {

// The geodesic asked of the zone: its precision (in high precision), its iteration budget and
// the debug value that asks for nothing.
constexpr float kPrecisionGeodesique = 0.0002f;
constexpr float kPrecisionGeodesiqueHaute = 0.00001f;
constexpr int32_t kIterationsGeodesique = 100;
constexpr int32_t kDebugGeodesiqueAucun = -1;
// An angle: a geodesic end turning more than this to reach the seam's end loses its last point.
constexpr float kAngleRaccordMax = 0.78539f;
// Thinning: the points closer than this in a strings plan; the angle, gap and deviation of the
// other plans.
constexpr float kDistanceRetraitFibres = 0.00001f;
constexpr float kAngleSimplification = 0.08726646f;
constexpr float kEcartSimplificationAucun = -1.0f;
constexpr float kDeviationSimplification = 0.0008f;
// An angle: a point brought back inside the zone that turns the line more than this is dropped.
constexpr float kAngleRetourMax = 2.51f;
// The end refinement: the squared distance as a share of the chord, and the angles above which
// the point next to an end goes (for a geodesic yarn pass, whose ends are checked closely).
constexpr float kFractionCordeAffinage = 1.0f / 1000.0f;
constexpr float kAngleAffinageYarn = 0.0139f;
constexpr float kAngleAffinage = 0.07854f;

} // namespace

t_couture_Geo::t_couture_Geo(ISeamZone* p_parent, const t_res_idpoly& p_res_idpoly, float p_recou,
                             const t_dispoContraintes& p_dispoContraintes, bool p_creeFromScript,
                             bool p_hautePrecision, bool p_ancragePossibleSurContourEtendu,
                             int32_t p_precision_polygone_specifique)
    : t_couture(p_parent, p_res_idpoly, p_recou, t_type_courbe::parabolik, p_dispoContraintes,
                p_creeFromScript, false, p_ancragePossibleSurContourEtendu, p_precision_polygone_specifique),
      f_hautePrecision(p_hautePrecision) {}

t_couture_Geo::t_couture_Geo(const t_couture& p_couture) : t_couture(p_couture) {
    if (const auto* geo = dynamic_cast<const t_couture_Geo*>(&p_couture)) {
        f_hautePrecision = geo->f_hautePrecision;
        f_methodUsedForGeodCalculation = geo->f_methodUsedForGeodCalculation;
        f_infoGeodCalc = geo->f_infoGeodCalc;
    }
}

std::unique_ptr<t_couture_Geo> t_couture_Geo::loadCouturefromStream(
    ISeamZone* p_parent, TStream& p_stream, const t_chaine8& p_version, bool p_ContourNonFlatZone,
    int32_t& p_ErrorCode, bool p_ancragePossibleSurContourEtendu, int32_t p_precision_polygone_specifique,
    bool p_useCornerIdsFromFile, bool /*p_sensRotationContourFromFileIsTrigo_UnUsedForTheMoment*/,
    const std::string& p_descriptionCouturePourMsgErreur) {
    std::unique_ptr<t_couture_Geo> couture(
        new t_couture_Geo(DepuisStream{}, p_parent, p_stream, p_version, p_ContourNonFlatZone, p_ErrorCode,
                          p_ancragePossibleSurContourEtendu, p_precision_polygone_specifique,
                          p_useCornerIdsFromFile, p_descriptionCouturePourMsgErreur));
    // Measured as a geodesic seam, now that it is one.
    couture->MesurerExtremitesLues();
    return couture;
}

std::unique_ptr<t_couture> t_couture_Geo::get_copie() const {
    return std::make_unique<t_couture_Geo>(*this);
}

void t_couture_Geo::SetCoutureHautePrecision(bool p_value) {
    f_hautePrecision = p_value;
    invaliderCouture();
}

// ---------------------------------------------------------------------------------------------
// The 3D polyline
// ---------------------------------------------------------------------------------------------

void t_couture_Geo::calculer_polygone3d() {
    if (f_polygone3d_Ok)
        return;
    f_refTrianglesSurface.clear();
    f_methodUsedForGeodCalculation = 0;
    f_infoGeodCalc.clear();
    if (f_parent != nullptr)
        f_polygone3d = f_parent->geodesic(
            *this, f_refTrianglesSurface, f_hautePrecision ? kPrecisionGeodesiqueHaute : kPrecisionGeodesique,
            kIterationsGeodesique, f_methodUsedForGeodCalculation, f_infoGeodCalc, true,
            kDebugGeodesiqueAucun, f_hautePrecision, false);
    if (!f_polygone3d) {
        f_polygone3d = std::make_unique<t_polygone_3d>();
        f_refTrianglesSurface.clear();
    }
    // The lists stay parallel whatever the zone handed back.
    f_refTrianglesSurface.resize(static_cast<size_t>(f_polygone3d->GetCount()), nullptr);

    RaccorderExtremites();
    if (!f_hautePrecision) {
        if (f_parent != nullptr && f_parent->GetType_Plan() == kTypePlanFibres)
            RetirerPointsTropProches(kDistanceRetraitFibres);
        else
            SimplifierPolygone3d(kAngleSimplification, kEcartSimplificationAucun, kDeviationSimplification);
    }
    if (f_parent != nullptr && !f_parent->EstZoneRacineDuPlan())
        GarderDansLaZone();
    AffinerExtremites();
    ProjeterPolygone3dSurMaillagePanneau();
    MemoriserGenerationTriangles();
    f_polygone3d_Ok = true;
}

namespace {

// Point and triangle lists edited together.
struct Ligne {
    std::vector<t_vect3>& points;
    std::vector<ptr_triangleSurface>& triangles;

    int32_t Count() const { return static_cast<int32_t>(points.size()); }
    t_vect3 At(int32_t i) const { return points[static_cast<size_t>(i)]; }
    void Retirer(int32_t i) {
        points.erase(points.begin() + i);
        triangles.erase(triangles.begin() + i);
    }
    // GCC 12 at -O3 sees a null pointer in std::vector's reallocation when one element goes in
    // at the front (it cannot tell that the new block is never empty): its own false alarm.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnull-dereference"
    void Inserer(int32_t i, t_vect3 p_point, ptr_triangleSurface p_triangle) {
        points.insert(points.begin() + i, p_point);
        triangles.insert(triangles.begin() + i, p_triangle);
    }
#pragma GCC diagnostic pop
    void Remplacer(int32_t i, t_vect3 p_point, ptr_triangleSurface p_triangle) {
        points[static_cast<size_t>(i)] = p_point;
        triangles[static_cast<size_t>(i)] = p_triangle;
    }
};

} // namespace

void t_couture_Geo::RaccorderExtremites() {
    if (f_polygone3d->GetCount() < 2)
        return;
    const t_vect3 fin = GetPFin();
    const t_vect3 debut = GetPDebut();
    auto edit = f_polygone3d->Edit();
    Ligne ligne{*edit, f_refTrianglesSurface};
    // The triangle under an end, or p_voisin when the zone finds it off the surface.
    auto triangleSous = [this](t_vect3 p_point, ptr_triangleSurface p_voisin) {
        bool dehors = true;
        ptr_triangleSurface triangle = nullptr;
        f_parent->Point3d_To_Surface(p_point, dehors, triangle);
        return dehors ? p_voisin : triangle;
    };
    // An end the geodesic falls short of is joined on; the last point goes when the join would
    // turn back too sharply.
    {
        const int32_t n = ligne.Count();
        const t_vect3 V = ligne.At(n - 1);
        const t_vect3 u = vect3_sub(ligne.At(n - 2), V);
        const t_vect3 w = vect3_sub(V, fin);
        if (vect3_distance_sq(V, fin) > kExtremiteAtteinteSq && vect3_dot(u, w) > 0.0f) {
            if (vect3_angle(u, w) > kAngleRaccordMax)
                ligne.Retirer(n - 1);
            const ptr_triangleSurface dernier = ligne.Count() > 0 ? ligne.triangles.back() : nullptr;
            ligne.Inserer(ligne.Count(), fin, f_parent != nullptr ? triangleSous(fin, dernier) : dernier);
        }
    }
    if (ligne.Count() < 2)
        return;
    {
        const t_vect3 V = ligne.At(0);
        const t_vect3 u = vect3_sub(ligne.At(1), V);
        const t_vect3 w = vect3_sub(V, debut);
        if (vect3_distance_sq(V, debut) > kExtremiteAtteinteSq && vect3_dot(u, w) > 0.0f) {
            if (vect3_angle(u, w) > kAngleRaccordMax)
                ligne.Retirer(0);
            const ptr_triangleSurface premier = ligne.Count() > 0 ? ligne.triangles.front() : nullptr;
            ligne.Inserer(0, debut, f_parent != nullptr ? triangleSous(debut, premier) : premier);
        }
    }
}

void t_couture_Geo::GarderDansLaZone() {
    t_contour_zone* contour = Get_ContourParent();
    if (contour == nullptr || f_polygone3d->GetCount() <= 2)
        return;
    const t_polygone_2d& projete = contour->Getpolygone_projete();
    auto plan = [contour](t_vect3 p_point) { return contour->Projeter_Point3d_Sur_PlanRef(p_point); };
    auto edit = f_polygone3d->Edit();
    Ligne ligne{*edit, f_refTrianglesSurface};
    t_vect3 precedent = ligne.At(0);
    int32_t i = 1;
    while (i < ligne.Count() - 1) {
        const t_vect3 P = ligne.At(i);
        const t_vect2 p = plan(P);
        bool retire = false;
        if (!projete.est_interieur(p)) {
            // Back onto the outline: the nearer of the crossings across the line and along it.
            const t_vect2 along = vect2_sub(plan(precedent), plan(ligne.At(i + 1)));
            t_res_idpoly travers;
            IntersectLineWithPolyline(projete, p, {-along[1], along[0]}, travers);
            if (travers.nombre < 2) {
                retire = true;
            } else {
                t_vect2 X{};
                t_vect2 loin{};
                int32_t iX = -1;
                int32_t iLoin = -1;
                bool ok = false;
                ResIdPolyNearestFirst(p, travers, X, loin, iX, iLoin, ok);
                t_res_idpoly long_;
                IntersectLineWithPolyline(projete, p, along, long_);
                if (long_.nombre >= 1) {
                    t_vect2 Y{};
                    ResIdPolyNearestFirst(p, long_, Y, loin, iX, iLoin, ok);
                    if (vect2_distance_sq(Y, p) <= vect2_distance_sq(X, p))
                        X = Y;
                }
                bool dehors = true;
                bool surMoule = false;
                ptr_triangleSurface triangle = nullptr;
                const t_vect3 S = f_parent->Point_PlanRef_To_Surface(X, dehors, triangle, surMoule, true,
                                                                     false, f_ContourNonFlatZone);
                if (dehors ||
                    (i >= 2 && std::fabs(vect3_angle(vect3_sub(ligne.At(i - 2), ligne.At(i - 1)),
                                                     vect3_sub(ligne.At(i - 1), S))) > kAngleRetourMax))
                    retire = true;
                else
                    ligne.Remplacer(i, S, triangle);
            }
        }
        if (retire)
            ligne.Retirer(i);
        else
            ++i;
        precedent = P;
    }
}

void t_couture_Geo::AffinerExtremites() {
    const int32_t count = f_polygone3d->GetCount();
    if (count < 2)
        return;
    const float corde =
        vect3_distance(f_polygone3d->premier(), f_polygone3d->dernier()) * kFractionCordeAffinage;
    const float d = corde * corde;
    const float e = f_NeedCheckAngleExtremiteYarnPassGeo ? kAngleAffinageYarn : kAngleAffinage;
    const t_vect3 fin = GetPFin();
    const t_vect3 debut = GetPDebut();
    auto edit = f_polygone3d->Edit();
    Ligne ligne{*edit, f_refTrianglesSurface};
    auto surSurface = [this](t_vect3 p_point, t_vect3& pv_point, ptr_triangleSurface& pv_triangle) {
        if (f_parent == nullptr)
            return false;
        bool dehors = true;
        pv_point = f_parent->Point3d_To_Surface_WithLocalNormalVect(p_point, dehors, pv_triangle);
        return !dehors;
    };
    t_vect3 S{};
    ptr_triangleSurface triangle = nullptr;
    // End 2: the seam's end on the surface; the point before it goes when the two are close and
    // the line turns there.
    if (surSurface(fin, S, triangle))
        ligne.Remplacer(ligne.Count() - 1, S, triangle);
    int32_t n = ligne.Count();
    if (n > 2 && vect3_distance_sq(ligne.At(n - 1), ligne.At(n - 2)) < d &&
        vect3_angle(vect3_sub(ligne.At(n - 3), ligne.At(n - 2)),
                    vect3_sub(ligne.At(n - 2), ligne.At(n - 1))) > e)
        ligne.Retirer(n - 2);
    // End 1 likewise.
    if (surSurface(debut, S, triangle))
        ligne.Remplacer(0, S, triangle);
    n = ligne.Count();
    if (n > 2 && vect3_distance_sq(ligne.At(0), ligne.At(1)) < d &&
        vect3_angle(vect3_sub(ligne.At(2), ligne.At(1)), vect3_sub(ligne.At(1), ligne.At(0))) > e)
        ligne.Retirer(1);
}

} // namespace tv
