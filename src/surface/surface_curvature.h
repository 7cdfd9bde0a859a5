// The Gaussian curvature at the grid vertices of a surface mesh, by the angle defect of the
// triangles about each vertex, each vertex computed once per cache.
#pragma once

#include <cstdint>
#include <vector>

namespace tv {

class t_surface_tarv;

// The grid row and column of vertex p_vertex of triangle p_numero in a patch grid of p_colonnes
// columns.
void sommet_grille(int32_t p_numero, int32_t p_vertex, int32_t p_colonnes, int32_t& pv_rang, int32_t& pv_col);

class CourburesGauss {
public:
    // The surface must be built, and stay so while the cache is used.
    explicit CourburesGauss(t_surface_tarv& p_surface);

    // K at the grid vertex: (2 pi - the angles about it) x 3 / their triangles' area; 0 on the
    // surface border; next to a margin, the value of the vertex one step further inside.
    float Courbure(int32_t p_idPatch, int32_t p_rang, int32_t p_col);
    // The mean of K over the vertex and its eight grid neighbours, each taken only off the first
    // and last rows and columns of its patch (neighbours through margin triangles left out);
    // 0 when none qualifies.
    float CourbureLissee(int32_t p_idPatch, int32_t p_rang, int32_t p_col);

private:
    float Calculer(int32_t p_idPatch, int32_t p_rang, int32_t p_col, int32_t p_profondeur);
    float& Case(int32_t p_idPatch, int32_t p_rang, int32_t p_col);
    bool Interieur(int32_t p_idPatch, int32_t p_rang, int32_t p_col) const;

    t_surface_tarv& f_surface;
    std::vector<std::vector<float>> f_cache;
};

} // namespace tv
