/*
 * Derives triangle normals from vertices, reads and writes polyline points together with their
 * surface coordinates, and raises the error for unsupported operations.
 */
#include "surface/surface_records.h"

#include "foundation/tolerances.h"
#include "foundation/vect_math.h"

#include <cmath>
#include <string>

namespace tv {

namespace {} // namespace

void t_triangleSurface::CalculerGeometrie() {
    // Both edges leave vertex 0, so vertex order sets the side: (0,0,0), (1,0,0), (0,1,0) give
    // (0,0,1).
    t_vect3 n = vect3_cross(edges(0), edges2inversee());
    vect3_normalize(n);
    // A unit vector has a component of at least 0.57 in magnitude, so no properly normalised
    // normal is replaced.
    if (std::fabs(n[0]) < kDegenerateNormalComponent && std::fabs(n[1]) < kDegenerateNormalComponent &&
        std::fabs(n[2]) < kDegenerateNormalComponent)
        n = {0.0f, 0.0f, 1.0f};
    normal = n;
}

t_bicubicSurfPoint t_polygone_3d_bicubic_surf::get_element(int32_t i) const {
    t_bicubicSurfPoint p;
    p.coord = Items(i);
    p.s = f_s.GET_valeur(i);
    p.t = f_t.GET_valeur(i);
    p.indice = f_indicesPatch.get_valeur(i);
    return p;
}

void t_polygone_3d_bicubic_surf::set_element(int32_t i, const t_bicubicSurfPoint& p) {
    // The same index goes to all four lists, which keeps them parallel.
    t_polygone_3d::set_element(i, p.coord);
    f_s.SET_valeur(i, p.s);
    f_t.SET_valeur(i, p.t);
    f_indicesPatch.SET_valeur(i, p.indice);
}

void raise_not_provided(std::string_view p_class, std::string_view p_operation) {
    throw std::logic_error(std::string(p_class) + "." + std::string(p_operation) +
                           " is not provided by this class");
}

} // namespace tv
