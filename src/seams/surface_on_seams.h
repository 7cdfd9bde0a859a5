// The surface's work on a seam: its geodesic and the edge of its overlap. They read the seam, which
// lies above the surface, so they live beside the seams as functions of the surface.
#pragma once

#include "curves/polygone_3d.h"
#include "surface/surface_records.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tv {

class ISeamZone;
class t_couture;
class t_surface_tarv;

// The geodesic_M1 of p_surface for a seam: from its start to its end on the surface, their plane
// coordinates the ends of its curve; slice limits stay on the mould. Null without a zone or a
// curve.
std::unique_ptr<t_polygone_3d>
geodesic_M2(t_surface_tarv& p_surface, t_couture& p_couture, ISeamZone* p_arbreZone,
            std::vector<ptr_triangleSurface>& p_refTriangle, float p_precision, int32_t p_nbIterationMax,
            int32_t& p_methodUsed, std::string& p_DebugInfoCalc, bool p_useLocalNormalVect,
            int32_t p_debugParam, bool p_ForceHautePrecisionAuxExtremites, bool p_ForceMoyenne);

// The edge of the seam's overlap on p_surface: OverlapEdge of its 3D polyline (rebuilt first when
// out of date), with its triangles, over its overlap width.
std::unique_ptr<t_polygone_3d> PoserRecouvrementCouture(t_surface_tarv& p_surface, t_couture& p_couture,
                                                        bool p_sensNormal, bool p_sensNormalParcourCoutour);

} // namespace tv
