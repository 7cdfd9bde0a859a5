// Projections between a zone's reference plane and the sail surface, and the zone's geodesic. A
// split zone, and every zone under one, is flat: its points stay in its reference plane.
#include "zones/arbre_zones.h"

#include "curves/courbe.h"
#include "curves/polygone_2d.h"
#include "curves/polygone_3d.h"
#include "foundation/vect_math.h"
#include "platform/notifier.h"
#include "seams/couture.h"
#include "seams/surface_on_seams.h"
#include "surface/contour_zone.h"
#include "surface/sail_context.h"
#include "surface/skeleton.h"
#include "surface/surface_tarv.h"

#include <memory>
#include <string>
#include <vector>

namespace tv {

namespace {

// Nothing sets the twisted-reference projection; a zone that has it says so in the log and is
// projected all the same.
constexpr const char* kMsgTwistRef = "A voir";

// The straight geodesic of a flat zone: this many points, each this fraction of the way on from
// the one before.
constexpr int32_t kNbPointsGeodesiquePlate = 21;
// The 21 points leave 20 gaps and 20 x 0.05 = 1, so the two constants have to change together for
// the steps to span the whole line.
constexpr float kPasGeodesiquePlate = 0.05f;

// Where a search finds nothing to search on.
constexpr t_vect3 kPointHorsSurface{-1.0f, -1.0f, -1.0f};

} // namespace

// The force flag lifts the flatness that comes from the zone's own split, not the one inherited
// from a split zone above: with f_ParentZoneRefendue set the answer is true whatever is asked.
bool t_arbre_zones::EstZonePlate(bool p_forceCalculNonFlatZone) const {
    return (f_ZoneRefendue && !p_forceCalculNonFlatZone) || f_ParentZoneRefendue;
}

// Common first step of both Point_PlanRef_To_Surface overloads: it settles which outline serves as
// reference, whether the point stays in the plane, and where the point lies in 3D. Sharing it
// keeps the two overloads in agreement.
t_arbre_zones::PointDuPlan t_arbre_zones::PreparerProjection(t_vect2 p_Point, bool p_flatVoileSk,
                                                             bool p_forceCalculNonFlatZone) {
    PointDuPlan r;
    // When a split zone is forced to be treated as not flat, its own stored outline replaces the
    // one Getcontour answers.
    r.contour = p_forceCalculNonFlatZone && f_ZoneRefendue ? f_contour_zone.get() : Getcontour();
    // The mode is read on the outline just chosen, then that choice is replaced by Getcontour.
    // Neither the split state nor p_flatVoileSk is looked at in this case.
    if (r.contour->Getmode_projection() == t_mode_projection::MP_TWISTREF) {
        Log(kMsgTwistRef);
        r.tordu = true;
        r.contour = Getcontour();
    } else {
        r.dansLePlan = EstZonePlate(p_forceCalculNonFlatZone) || p_flatVoileSk;
    }
    // Comes after the choice of outline, because the 2D point has a 3D position only relative to
    // that outline's plane.
    r.point = r.contour->Coord3D_PointProjete(p_Point);
    return r;
}

// Ends in one of three ways: a flat zone answers the plane point with pv_out false, an outline
// without skeleton answers kPointHorsSurface with pv_out true, and otherwise the skeleton is
// searched from the plane point with the plane normal. Callers must read pv_out before using the
// point.
t_vect3 t_arbre_zones::Point_PlanRef_To_Surface(
    t_vect2 p_Point, bool& pv_out, ptr_triangleSurface& pv_ptr_triangleSurface, bool& pv_interOnMould,
    t_vect3& pv_normale, bool p_UseNearestTriangleIfNoInterFound, bool p_flatVoileSk,
    bool p_forceCalculNonFlatZone, t_vect3 p_RefPlanOriginReplacementPoint,
    bool p_UseRefPlanOriginReplacementPoint, bool p_ExcludeSurfaceMargin) {
    // Set before any return, so the early exits leave no triangle or mould flag from a previous
    // call in the caller's variables.
    pv_ptr_triangleSurface = nullptr;
    pv_interOnMould = false;
    PointDuPlan plan = PreparerProjection(p_Point, p_flatVoileSk, p_forceCalculNonFlatZone);
    const t_vect3 normalePlan = plan.contour->GetPlanRef_Normale();
    pv_normale = normalePlan;
    if (plan.dansLePlan) {
        pv_out = false;
        return plan.point;
    }
    // Moves the point along the normal and never sideways: with a unit normal, a replacement point
    // 3 away along it and 10 across it gives a shift of 3 in size. Flat zones have already
    // returned, so the replacement has no effect on them.
    if (p_UseRefPlanOriginReplacementPoint && !plan.tordu) {
        const float decalage = vect3_dot(
            normalePlan, vect3_sub(plan.contour->GetBarycentre_coins(), p_RefPlanOriginReplacementPoint));
        plan.point = vect3_add_scaled(plan.point, normalePlan, decalage);
    }
    const t_skeleton* squelette = plan.contour->GetskeletonParent();
    if (squelette == nullptr) {
        pv_out = true;
        return kPointHorsSurface;
    }
    const t_vect3 resultat = squelette->Point_Surface(
        f_SurfaceReferenceType, plan.point, normalePlan, pv_out, pv_ptr_triangleSurface, pv_interOnMould,
        p_UseNearestTriangleIfNoInterFound, p_ExcludeSurfaceMargin);
    // The normal of the triangle found is more local than that of the plane, which stays as the
    // answer when no triangle was found.
    if (pv_ptr_triangleSurface != nullptr)
        pv_normale = pv_ptr_triangleSurface->normal;
    return resultat;
}

// Shorter variant for callers that need neither triangle nor normal. It offers no replacement
// origin and no exclusion of the surface margin, but its flat and no-skeleton exits answer the
// same points as the full one.
t_vect3 t_arbre_zones::Point_PlanRef_To_Surface(t_vect2 p_Point, bool& pv_out, bool& pv_interOnMould,
                                                bool p_UseNearestTriangleIfNoInterFound, bool p_flatVoileSk,
                                                bool p_forceCalculNonFlatZone) {
    pv_interOnMould = false;
    const PointDuPlan plan = PreparerProjection(p_Point, p_flatVoileSk, p_forceCalculNonFlatZone);
    if (plan.dansLePlan) {
        pv_out = false;
        return plan.point;
    }
    const t_skeleton* squelette = plan.contour->GetskeletonParent();
    if (squelette == nullptr) {
        pv_out = true;
        return kPointHorsSurface;
    }
    return squelette->Point_Surface(f_SurfaceReferenceType, plan.point, plan.contour->GetPlanRef_Normale(),
                                    pv_out, pv_interOnMould, p_UseNearestTriangleIfNoInterFound);
}

void t_arbre_zones::Polygone_PlanRef_To_Surface(const t_polygone_2d& p_poly2dSource,
                                                t_polygone_3d& p_poly3dDest) {
    // The destination is emptied first, so an empty source gives an empty result.
    p_poly3dDest.vider();
    for (int32_t i = 0; i < p_poly2dSource.GetCount(); ++i) {
        bool horsSurface = false;
        bool surMoule = false;
        ptr_triangleSurface triangle = nullptr;
        const t_vect3 point = ISeamZone::Point_PlanRef_To_Surface(p_poly2dSource.Items(i), horsSurface,
                                                                  triangle, surMoule, true, false, false);
        // Points off the surface are dropped: five source points with one outside give four.
        // Indices in the two polylines therefore need not match.
        if (!horsSurface)
            p_poly3dDest.ajouter(point);
    }
}

// Search shared by the two Point3d methods. It does not test for a flat zone, so callers have to
// settle that first, and the mould flag is discarded.
t_vect3 t_arbre_zones::RechercherSurSurface(t_vect3 p_Point, bool& p_out,
                                            ptr_triangleSurface& p_ptr_triangleSurface) {
    p_ptr_triangleSurface = nullptr;
    t_contour_zone* contour = Getcontour();
    const t_skeleton* squelette = contour->GetskeletonParent();
    if (squelette == nullptr) {
        p_out = true;
        return kPointHorsSurface;
    }
    bool surMoule = false;
    return squelette->Point_Surface(f_SurfaceReferenceType, p_Point, contour->GetPlanRef_Normale(), p_out,
                                    p_ptr_triangleSurface, surMoule, true, false);
}

t_vect3 t_arbre_zones::Point3d_To_Surface(t_vect3 p_Point, bool& p_out,
                                          ptr_triangleSurface& p_ptr_triangleSurface) {
    // The twisted mode is tested before flatness, so a split zone in that mode is still searched
    // on the surface instead of returning its point unchanged.
    if (Getcontour()->Getmode_projection() == t_mode_projection::MP_TWISTREF) {
        Log(kMsgTwistRef);
    } else if (f_ZoneRefendue || f_ParentZoneRefendue) {
        p_out = false;
        p_ptr_triangleSurface = nullptr;
        return p_Point;
    }
    return RechercherSurSurface(p_Point, p_out, p_ptr_triangleSurface);
}

t_vect3 t_arbre_zones::Point3d_To_Surface_WithLocalNormalVect(t_vect3 p_Point, bool& p_out,
                                                              ptr_triangleSurface& p_ptr_triangleSurface) {
    t_contour_zone* contour = Getcontour();
    // In twisted mode the search goes through RechercherSurSurface and so uses the plane normal,
    // not the skeleton's local-normal search used at the end.
    if (contour->Getmode_projection() == t_mode_projection::MP_TWISTREF) {
        Log(kMsgTwistRef);
        return RechercherSurSurface(p_Point, p_out, p_ptr_triangleSurface);
    }
    p_ptr_triangleSurface = nullptr;
    if (f_ZoneRefendue || f_ParentZoneRefendue) {
        p_out = false;
        return p_Point;
    }
    const t_skeleton* squelette = contour->GetskeletonParent();
    if (squelette == nullptr) {
        p_out = true;
        return kPointHorsSurface;
    }
    return squelette->Point3d_To_Surface_WithLocalNormalVect(
        f_SurfaceReferenceType, p_Point, contour->GetPlanRef_Normale(), p_out, p_ptr_triangleSurface);
}

// Null when the zone has no sail, and possibly when the sail answers none for the type. Both
// callers below test for it and have their own fallback.
t_surface_tarv* t_arbre_zones::SurfaceDeReference() {
    ISailContext* voile = GetVoile();
    return voile != nullptr ? voile->GetSurfaceSuivantType(f_SurfaceReferenceType) : nullptr;
}

// Without a reference surface the normal of the reference plane stands in, the same one for every
// point.
t_vect3 t_arbre_zones::CalculNormaleLocaleApprox(t_vect3 p_pointProcheSurface) {
    t_surface_tarv* surface = SurfaceDeReference();
    if (surface == nullptr)
        return Getcontour()->GetPlanRef_Normale();
    return surface->CalculNormaleLocaleApprox(p_pointProcheSurface);
}

// On a zone that is not flat the work goes to geodesic_M2, or to the ISeamZone version when there
// is no reference surface. On a flat zone the shortest path is a straight line, built here from
// the ends of the seam; precision, iterations and the other settings then play no part.
std::unique_ptr<t_polygone_3d>
t_arbre_zones::geodesic(t_couture& p_couture, std::vector<ptr_triangleSurface>& p_refTriangle,
                        float p_precision, int32_t p_nbIterationMax, int32_t& p_methodUsed,
                        std::string& p_DebugInfoCalc, bool p_useLocalNormalVect, int32_t p_debugParam,
                        bool p_ForceHautePrecisionAuxExtremites, bool p_ForceMoyenne) {
    if (!f_ZoneRefendue && !f_ParentZoneRefendue) {
        t_surface_tarv* surface = SurfaceDeReference();
        if (surface == nullptr)
            return ISeamZone::geodesic(p_couture, p_refTriangle, p_precision, p_nbIterationMax, p_methodUsed,
                                       p_DebugInfoCalc, p_useLocalNormalVect, p_debugParam,
                                       p_ForceHautePrecisionAuxExtremites, p_ForceMoyenne);
        return geodesic_M2(*surface, p_couture, this, p_refTriangle, p_precision, p_nbIterationMax,
                           p_methodUsed, p_DebugInfoCalc, p_useLocalNormalVect, p_debugParam,
                           p_ForceHautePrecisionAuxExtremites, p_ForceMoyenne);
    }
    // Cleared before the curve is tested, so a seam without a curve returns an empty, non-null
    // line with no triangles and method 0.
    p_refTriangle.clear();
    p_methodUsed = 0;
    p_DebugInfoCalc.clear();
    auto ligne = std::make_unique<t_polygone_3d>();
    const t_courbe* courbe = p_couture.Getcourbe();
    if (courbe == nullptr)
        return ligne;
    const auto en_3d = [this](t_vect2 p) {
        bool horsSurface = false;
        bool surMoule = false;
        ptr_triangleSurface triangle = nullptr;
        return ISeamZone::Point_PlanRef_To_Surface(p, horsSurface, triangle, surMoule, true, false, false);
    };
    // Parameters 0 and 1 are the two ends. The shape of the curve between them does not count, and
    // just the first two coordinates are used, as a point of the reference plane.
    const t_vect3 debut = courbe->Point_a(0.0f);
    const t_vect3 fin = courbe->Point_a(1.0f);
    const t_vect3 premier = en_3d({debut[0], debut[1]});
    const t_vect3 dernier = en_3d({fin[0], fin[1]});
    const t_vect3 pas = vect3_scale(vect3_sub(premier, dernier), kPasGeodesiquePlate);
    ligne->ajouter(premier);
    t_vect3 courant = premier;
    // Runs from 1 to 19 and adds 19 inner points, which with the two ends makes 21. The last point
    // is added as computed rather than by a twentieth step, so rounding in the sums does not shift
    // the end.
    for (int32_t i = 1; i < kNbPointsGeodesiquePlate - 1; ++i) {
        courant = vect3_add(courant, pas);
        ligne->ajouter(courant);
    }
    ligne->ajouter(dernier);
    // Keeps one entry for each point of the line, so both can be read with the same index; the
    // entries are null because no surface triangle is involved.
    p_refTriangle.assign(static_cast<size_t>(kNbPointsGeodesiquePlate), nullptr);
    return ligne;
}

} // namespace tv
