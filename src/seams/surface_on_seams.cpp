// The surface's work on a seam: its geodesic between its ends and the edge of its overlap.
#include "seams/surface_on_seams.h"

#include "curves/courbe.h"
#include "seams/couture.h"
#include "seams/seam_zone.h"
#include "surface/surface_geodesic.h"
#include "surface/surface_tarv.h"

namespace tv {

std::unique_ptr<t_polygone_3d> geodesic_M2(t_surface_tarv& p_surface, t_couture& p_couture,
                                           ISeamZone* p_arbreZone,
                                           std::vector<ptr_triangleSurface>& p_refTriangle, float p_precision,
                                           int32_t p_nbIterationMax, int32_t& p_methodUsed,
                                           std::string& p_DebugInfoCalc, bool p_useLocalNormalVect, int32_t,
                                           bool p_ForceHautePrecisionAuxExtremites, bool p_ForceMoyenne) {
    // Cleared before the checks, so a null return for a missing zone or curve leaves no triangles
    // or report of an earlier run.
    p_refTriangle.clear();
    p_DebugInfoCalc.clear();
    const t_courbe* courbe = p_couture.Getcourbe();
    if (p_arbreZone == nullptr || courbe == nullptr)
        return nullptr;
    // Parameters 0 and 1 are the two ends of the curve; only the first two coordinates go into the
    // ends below, paired with the seam's start and end points in the same order.
    const t_vect3 dep = courbe->Point_a(0.0f);
    const t_vect3 arr = courbe->Point_a(1.0f);
    const GeodesicEnds ends{p_couture.GetPDebut(), p_couture.GetPFin(), {dep[0], dep[1]}, {arr[0], arr[1]}};
    // The literal false is a fixed choice for seams, not one of this function's parameters; the
    // debug parameter is accepted but not passed on.
    return p_surface.resoudreGeodesique(ends, *p_arbreZone, p_refTriangle, p_precision, p_nbIterationMax,
                                        p_methodUsed, p_DebugInfoCalc, p_useLocalNormalVect, false,
                                        p_ForceHautePrecisionAuxExtremites, p_ForceMoyenne);
}

std::unique_ptr<t_polygone_3d> PoserRecouvrementCouture(t_surface_tarv& p_surface, t_couture& p_couture,
                                                        bool p_sensNormal, bool p_sensNormalParcourCoutour) {
    // Taken in a statement of its own because this call may rebuild the polyline: C++ leaves the
    // order of argument evaluation open, and the triangles must be read after the rebuild.
    const t_polygone_3d& line = p_couture.Getpolygone3d();
    return p_surface.OverlapEdge(line, p_couture.GetRefTrianglesSurface(), p_couture.Getrecouvrement(),
                                 p_sensNormal, p_sensNormalParcourCoutour);
}

} // namespace tv
