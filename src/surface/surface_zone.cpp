/*
 * Gives the default answers of a zone that does not place points on the surface: the point counts
 * as off it and the triangle comes back nil. The short form of Point_PlanRef_To_Surface goes
 * through the virtual long form, so a zone that overrides the long form is reached from both.
 */
#include "surface/surface_zone.h"

namespace tv {

t_vect3 ISurfaceZone::Point_PlanRef_To_Surface(
    t_vect2 /*p_Point*/, bool& pv_out, ptr_triangleSurface& pv_ptr_triangleSurface, bool& pv_interOnMould,
    t_vect3& /*pv_normale*/, bool /*p_UseNearestTriangleIfNoInterFound*/, bool /*p_flatVoileSk*/,
    bool /*p_forceCalculNonFlatZone*/, t_vect3 /*p_RefPlanOriginReplacementPoint*/,
    bool /*p_UseRefPlanOriginReplacementPoint*/, bool /*p_ExcludeSurfaceMargin*/) {
    // Only the flags and the triangle are set; the caller's normal keeps the value it came with.
    pv_out = true;
    pv_ptr_triangleSurface = nullptr;
    pv_interOnMould = false;
    return {0.0f, 0.0f, 0.0f};
}

t_vect3 ISurfaceZone::Point_PlanRef_To_Surface(t_vect2 p_Point, bool& pv_out,
                                               ptr_triangleSurface& pv_ptr_triangleSurface,
                                               bool& pv_interOnMould, bool p_UseNearestTriangleIfNoInterFound,
                                               bool p_flatVoileSk, bool p_forceCalculNonFlatZone) {
    // Taken by the long form as an output and dropped on return.
    t_vect3 normale{};
    return Point_PlanRef_To_Surface(p_Point, pv_out, pv_ptr_triangleSurface, pv_interOnMould, normale,
                                    p_UseNearestTriangleIfNoInterFound, p_flatVoileSk,
                                    p_forceCalculNonFlatZone, {0.0f, 0.0f, 0.0f}, false, false);
}

t_vect3 ISurfaceZone::Point3d_To_Surface_WithLocalNormalVect(t_vect3 p_Point, bool& p_out,
                                                             ptr_triangleSurface& p_ptr_triangleSurface) {
    // The point comes back unmoved, so p_out alone tells the caller that nothing was found.
    p_out = true;
    p_ptr_triangleSurface = nullptr;
    return p_Point;
}

t_vect3 ISurfaceZone::Point3d_To_Surface(t_vect3 p_Point, bool& p_out,
                                         ptr_triangleSurface& p_ptr_triangleSurface) {
    p_out = true;
    p_ptr_triangleSurface = nullptr;
    return p_Point;
}

} // namespace tv
