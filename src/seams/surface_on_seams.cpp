// Members of the surface classes whose work reads a seam or the zone that holds it. The surface
// folder lies below the seams and includes nothing of theirs, so these bodies live here, above
// both: the cutting frame of the skeleton taken from the battens plan's root zone, and the
// overlap edge of a seam laid beside its polyline.
#include "curves/curve_helpers.h"
#include "foundation/vect_math.h"
#include "seams/couture.h"
#include "seams/seam_zone.h"
#include "surface/contour_zone.h"
#include "surface/sail_context.h"
#include "surface/skeleton.h"
#include "surface/surface_tarv.h"

#include <memory>

namespace tv {

using curve_helpers::diff;

void t_skeleton::CalculerRepereCoupes(t_polygone_2d& pv_contour2d, t_polygone_3d& pv_contour3d) {
    pv_contour2d.vider();
    pv_contour3d.vider();
    ISeamZone* lattes = f_parent != nullptr ? f_parent->GetPlanRootZone(kTypePlanLattes) : nullptr;
    t_contour_zone* contour = lattes != nullptr ? lattes->Getcontour() : nullptr;
    if (contour != nullptr && contour->Getpolygone() != nullptr) {
        f_OriginePlanCoupes = contour->GetBarycentre_coins();
        f_uPlanCoupes = contour->GetPlanRef_U();
        f_vPlanCoupes = contour->GetPlanRef_V();
        f_NormPlanCoupes = contour->GetPlanRef_Normale();
        for (const t_vect3& P : contour->Getpolygone()->Elements()) {
            const t_vect3 d = diff(P, f_OriginePlanCoupes);
            pv_contour2d.Ajouter({vect3_dot(d, f_uPlanCoupes), vect3_dot(d, f_vPlanCoupes)});
            pv_contour3d.ajouter(P);
        }
        return;
    }
    // Without a battens plan the cuts are laid in the xy plane under the middle of the corners.
    const t_triangle& t = f_triangle;
    t_vect3 centre{};
    for (const t_vect3& P : {t.ecoute, t.corne, t.drisse, t.amure})
        centre = vect3_add(centre, vect3_scale(P, 0.25f));
    f_OriginePlanCoupes = {centre[0], centre[1], 0.0f};
    f_uPlanCoupes = {1.0f, 0.0f, 0.0f};
    f_vPlanCoupes = {0.0f, 1.0f, 0.0f};
    f_NormPlanCoupes = {0.0f, 0.0f, 1.0f};
}

std::unique_ptr<t_polygone_3d> t_surface_tarv::PoserRecouvrementCouture(t_couture& p_couture,
                                                                        bool p_sensNormal,
                                                                        bool p_sensNormalParcourCoutour) {
    const t_polygone_3d& line = p_couture.Getpolygone3d();
    return OverlapEdge(line, p_couture.GetRefTrianglesSurface(), p_couture.Getrecouvrement(), p_sensNormal,
                       p_sensNormalParcourCoutour);
}

} // namespace tv
