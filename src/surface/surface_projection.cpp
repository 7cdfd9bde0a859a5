// A sail surface laid onto a mesh: the grid points of every patch moved along z onto it.
#include "scene/elt3d_complexe.h"
#include "surface/patch.h"
#include "surface/surface_coons.h"

namespace tv {

void t_patch::projeterMesh(t_elt3d_complexe* p_maillagePourProjection) {
    if (p_maillagePourProjection == nullptr)
        return;
    // The triangles still point at the moved grid: their boxes no longer hold them.
    f_triangleRunsOk = false;
    const t_mat44 identity = mat44_identity();
    for (t_vect3& point : f_vertex) {
        t_vect3 hit{};
        t_3dFilaire* mesh = nullptr;
        if (p_maillagePourProjection->intersection3dCplx(point, {0.0f, 0.0f, 1.0f}, hit, mesh, true, false,
                                                         identity))
            point = hit;
    }
}

void t_surface_coons::projeterMesh(t_elt3d_complexe* p_maillagePourProjection) {
    t_surface_tarv::projeterMesh(p_maillagePourProjection);
    if (p_maillagePourProjection == nullptr)
        return;
    for (int32_t i = 0; i < GetNbPatchs(); ++i) {
        t_patch* patch = GetPatch(i);
        patch->projeterMesh(p_maillagePourProjection);
        patch->updateTrianglesList();
    }
    // The triangles were rebuilt: whatever kept one (the start of the next query, a seam's
    // triangle list) must see that they changed, also when there is nothing to link.
    ForgetTriangles();
    lierTrianglesEntrePatchs();
    // The displays were drawn from the grids before they moved.
    InvaliderAffichages();
}

} // namespace tv
