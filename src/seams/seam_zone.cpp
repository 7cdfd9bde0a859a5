#include "seams/seam_zone.h"

#include "curves/polygone_3d.h"

namespace tv {

namespace {

const t_liste_infosLatte& ListeVide() {
    static const t_liste_infosLatte vide;
    return vide;
}

} // namespace

const t_liste_infosLatte& ISeamZone::ListeInfosSlides() {
    return ListeVide();
}

const t_liste_infosLatte& ISeamZone::ListeInfosPenons() {
    return ListeVide();
}

t_vect3 ISeamZone::Point_PlanRef_To_Surface(
    t_vect2 /*p_Point*/, bool& pv_out, ptr_triangleSurface& pv_ptr_triangleSurface, bool& pv_interOnMould,
    t_vect3& /*pv_normale*/, bool /*p_UseNearestTriangleIfNoInterFound*/, bool /*p_flatVoileSk*/,
    bool /*p_forceCalculNonFlatZone*/, t_vect3 /*p_RefPlanOriginReplacementPoint*/,
    bool /*p_UseRefPlanOriginReplacementPoint*/, bool /*p_ExcludeSurfaceMargin*/) {
    pv_out = true;
    pv_ptr_triangleSurface = nullptr;
    pv_interOnMould = false;
    return {0.0f, 0.0f, 0.0f};
}

t_vect3 ISeamZone::Point_PlanRef_To_Surface(t_vect2 p_Point, bool& pv_out,
                                            ptr_triangleSurface& pv_ptr_triangleSurface,
                                            bool& pv_interOnMould, bool p_UseNearestTriangleIfNoInterFound,
                                            bool p_flatVoileSk, bool p_forceCalculNonFlatZone) {
    t_vect3 normale{};
    return Point_PlanRef_To_Surface(p_Point, pv_out, pv_ptr_triangleSurface, pv_interOnMould, normale,
                                    p_UseNearestTriangleIfNoInterFound, p_flatVoileSk,
                                    p_forceCalculNonFlatZone, {0.0f, 0.0f, 0.0f}, false, false);
}

t_vect3 ISeamZone::Point3d_To_Surface_WithLocalNormalVect(t_vect3 p_Point, bool& p_out,
                                                          ptr_triangleSurface& p_ptr_triangleSurface) {
    p_out = true;
    p_ptr_triangleSurface = nullptr;
    return p_Point;
}

t_vect3 ISeamZone::Point3d_To_Surface(t_vect3 p_Point, bool& p_out,
                                      ptr_triangleSurface& p_ptr_triangleSurface) {
    p_out = true;
    p_ptr_triangleSurface = nullptr;
    return p_Point;
}

std::unique_ptr<t_polygone_3d>
ISeamZone::geodesic(t_couture& /*p_couture*/, std::vector<ptr_triangleSurface>& p_refTriangle,
                    float /*p_precision*/, int32_t /*p_nbIterationMax*/, int32_t& p_methodUsed,
                    std::string& p_DebugInfoCalc, bool /*p_useLocalNormalVect*/, int32_t /*p_debugParam*/,
                    bool /*p_ForceHautePrecisionAuxExtremites*/, bool /*p_ForceMoyenne*/) {
    p_refTriangle.clear();
    p_methodUsed = 0;
    p_DebugInfoCalc.clear();
    return nullptr;
}

std::unique_ptr<t_polygone_3d> ISeamZone::ShootGeodesic(t_vect3 /*p_start*/, t_vect3 /*p_direction*/,
                                                        float /*p_length*/, t_liste_vect3* /*p_normals*/,
                                                        const t_polygone_3d* /*p_limit*/, bool /*p_stop*/,
                                                        float /*p_snap*/,
                                                        ptr_triangleSurface /*p_startTriangle*/) {
    return nullptr;
}

} // namespace tv
