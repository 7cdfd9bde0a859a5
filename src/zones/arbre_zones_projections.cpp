// Projections between a zone's reference plane and the sail surface. Until the zone projects,
// each answers that the point is off the surface, as ISeamZone does.
#include "zones/arbre_zones.h"

namespace tv {

t_vect3 t_arbre_zones::Point_PlanRef_To_Surface(
    t_vect2 p_Point, bool& pv_out, ptr_triangleSurface& pv_ptr_triangleSurface, bool& pv_interOnMould,
    t_vect3& pv_normale, bool p_UseNearestTriangleIfNoInterFound, bool p_flatVoileSk,
    bool p_forceCalculNonFlatZone, t_vect3 p_RefPlanOriginReplacementPoint,
    bool p_UseRefPlanOriginReplacementPoint, bool p_ExcludeSurfaceMargin) {
    return ISeamZone::Point_PlanRef_To_Surface(p_Point, pv_out, pv_ptr_triangleSurface, pv_interOnMould,
                                               pv_normale, p_UseNearestTriangleIfNoInterFound, p_flatVoileSk,
                                               p_forceCalculNonFlatZone, p_RefPlanOriginReplacementPoint,
                                               p_UseRefPlanOriginReplacementPoint, p_ExcludeSurfaceMargin);
}

t_vect3 t_arbre_zones::Point3d_To_Surface_WithLocalNormalVect(t_vect3 p_Point, bool& p_out,
                                                              ptr_triangleSurface& p_ptr_triangleSurface) {
    return ISeamZone::Point3d_To_Surface_WithLocalNormalVect(p_Point, p_out, p_ptr_triangleSurface);
}

} // namespace tv
