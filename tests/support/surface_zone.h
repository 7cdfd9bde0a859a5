// A zone over a whole surface for the geodesic tests and benchmarks: its contour is the surface's
// outline, and its plane points are lifted onto the surface along the plane normal.
#pragma once

#include "foundation/vect_math.h"
#include "seams/seam_zone.h"
#include "surface/contour_zone.h"
#include "surface/surface_tarv.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace tv::test {

// A zone contour of the closed outline p_outline whose corners are its points p_corners (the
// last one the outline's closing point).
inline std::unique_ptr<t_contour_zone> contour_of(const t_polygone_3d& p_outline,
                                                  const std::vector<int32_t>& p_corners,
                                                  t_skeleton* p_skeleton = nullptr) {
    auto coins = std::make_unique<t_polygone_3d>();
    auto indices = std::make_unique<t_liste_indice>();
    for (const int32_t i : p_corners) {
        coins->ajouter(p_outline.Items(i));
        indices->ajouter(i);
    }
    return std::make_unique<t_contour_zone>(std::move(coins), std::make_unique<t_polygone_3d>(p_outline),
                                            std::move(indices), nullptr, nullptr, p_skeleton);
}

// The contour round the image of the unit square by p_shape, p_perSide points to a side, turned
// so that it runs counter-clockwise seen from +z (its normal then points to +z).
inline std::unique_ptr<t_contour_zone> contour_round(const std::function<t_vect3(double, double)>& p_shape,
                                                     int32_t p_perSide) {
    const double corners[5][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
    t_polygone_3d outline;
    std::vector<int32_t> indices;
    for (int side = 0; side < 4; ++side) {
        indices.push_back(outline.GetCount());
        for (int32_t k = 0; k < p_perSide; ++k) {
            const double f = double(k) / p_perSide;
            outline.ajouter(p_shape(corners[side][0] + f * (corners[side + 1][0] - corners[side][0]),
                                    corners[side][1] + f * (corners[side + 1][1] - corners[side][1])));
        }
    }
    outline.fermer();
    indices.push_back(outline.GetCount() - 1);
    double area = 0;
    for (int32_t i = 0; i + 1 < outline.GetCount(); ++i)
        area += double(outline.Items(i)[0]) * outline.Items(i + 1)[1] -
                double(outline.Items(i + 1)[0]) * outline.Items(i)[1];
    if (area < 0) {
        outline.inverser();
        for (int32_t& i : indices)
            i = outline.GetCount() - 1 - i;
        std::reverse(indices.begin(), indices.end());
    }
    return contour_of(outline, indices);
}

class SurfaceZone : public ISeamZone {
public:
    SurfaceZone(t_surface_tarv& p_surface, std::unique_ptr<t_contour_zone> p_contour)
        : f_surface(p_surface), f_contour(std::move(p_contour)) {}

    t_contour_zone* Getcontour() override { return f_contour.get(); }
    t_contour_zone* Getcontour_zone() override { return f_contour.get(); }

    using ISeamZone::Point_PlanRef_To_Surface;
    t_vect3 Point_PlanRef_To_Surface(t_vect2 p_Point, bool& pv_out,
                                     ptr_triangleSurface& pv_ptr_triangleSurface, bool& pv_interOnMould,
                                     t_vect3& pv_normale, bool p_UseNearestTriangleIfNoInterFound, bool, bool,
                                     t_vect3, bool, bool p_ExcludeSurfaceMargin) override {
        const t_vect3 n = f_contour->GetPlanRef_Normale();
        const t_vect3 S = f_surface.Point_SurfaceLePlusProche(
            f_contour->Coord3D_PointProjete(p_Point), n, pv_out, pv_ptr_triangleSurface, pv_interOnMould,
            f_surface.GetseuilDistanceCarre(), p_UseNearestTriangleIfNoInterFound, p_ExcludeSurfaceMargin);
        pv_normale = pv_ptr_triangleSurface != nullptr ? pv_ptr_triangleSurface->normal : n;
        return S;
    }
    t_vect3 Point3d_To_Surface_WithLocalNormalVect(t_vect3 p_Point, bool& p_out,
                                                   ptr_triangleSurface& p_ptr_triangleSurface) override {
        bool onMould = false;
        return f_surface.Point_SurfaceLePlusProche(p_Point, f_contour->GetPlanRef_Normale(), p_out,
                                                   p_ptr_triangleSurface, onMould,
                                                   f_surface.GetseuilDistanceCarre(), false, false);
    }

    t_surface_tarv& f_surface;
    std::unique_ptr<t_contour_zone> f_contour;
};

} // namespace tv::test
