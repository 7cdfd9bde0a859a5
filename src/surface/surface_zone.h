// What the surface sees of a zone: its outline and the way from its reference plane onto the
// surface. The surface's geodesics work on it; the seams' zone (ISeamZone) extends it, and the
// zone tree implements both. A service the zone does not give answers a point off the surface.
#pragma once

#include "foundation/types.h"
#include "surface/surface_records.h"

namespace tv {

class t_contour_zone;

class ISurfaceZone {
public:
    virtual ~ISurfaceZone() = default;

    // The zone's current outline: its own one, or the virtual outline of a split zone. Nil when
    // the zone has none. The outline belongs to the zone.
    virtual t_contour_zone* Getcontour() = 0;

    // The surface point of the reference-plane point p_Point, searched along the plane normal
    // (from the triangle given when the surface can start there). pv_out is set when the point
    // falls off the surface; pv_normale is the normal where it landed. With
    // p_UseRefPlanOriginReplacementPoint the plane is first moved along its normal through
    // p_RefPlanOriginReplacementPoint. A flat zone, or p_flatVoileSk, gives the plane point.
    virtual t_vect3
    Point_PlanRef_To_Surface(t_vect2 p_Point, bool& pv_out, ptr_triangleSurface& pv_ptr_triangleSurface,
                             bool& pv_interOnMould, t_vect3& pv_normale,
                             bool p_UseNearestTriangleIfNoInterFound, bool p_flatVoileSk,
                             bool p_forceCalculNonFlatZone, t_vect3 p_RefPlanOriginReplacementPoint,
                             bool p_UseRefPlanOriginReplacementPoint, bool p_ExcludeSurfaceMargin);
    // The full form without origin replacement or margin exclusion; the normal is dropped.
    t_vect3 Point_PlanRef_To_Surface(t_vect2 p_Point, bool& pv_out,
                                     ptr_triangleSurface& pv_ptr_triangleSurface, bool& pv_interOnMould,
                                     bool p_UseNearestTriangleIfNoInterFound, bool p_flatVoileSk,
                                     bool p_forceCalculNonFlatZone);
    // A 3D point taken onto the surface along the zone's local normal; p_out when it misses.
    virtual t_vect3 Point3d_To_Surface_WithLocalNormalVect(t_vect3 p_Point, bool& p_out,
                                                           ptr_triangleSurface& p_ptr_triangleSurface);
    // A 3D point taken onto the surface along the zone's plane normal; p_out when it misses.
    virtual t_vect3 Point3d_To_Surface(t_vect3 p_Point, bool& p_out,
                                       ptr_triangleSurface& p_ptr_triangleSurface);
};

} // namespace tv
