// A mesh filled by hand for the tests of picking and projections: its lists are its geometry,
// nothing is built.
#pragma once

#include "scene/filaire_3d.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace tv::test {

class HandMesh : public t_3dFilaire {
public:
    explicit HandMesh(const std::string& p_name = "mesh") {
        Setidentificateur(p_name);
        f_maillage_Ok = true;
    }
    // One facet row (normal, node) x 3 through the three points.
    HandMesh& triangle(t_vect3 a, t_vect3 b, t_vect3 c) {
        const int32_t i = Allouer_Noeud(a);
        Allouer_Noeud(b);
        Allouer_Noeud(c);
        faireFacette(i, i + 1, i + 2, {}, false, false);
        return *this;
    }
    // The rectangle [x0, x1] x [y0, y1] cut into n x n cells of two facets, each corner at the
    // height the function gives.
    HandMesh& grid(float x0, float x1, float y0, float y1, int32_t n,
                   const std::function<float(float, float)>& z) {
        auto at = [&](int32_t i, int32_t j) {
            const float x = x0 + (x1 - x0) * float(i) / float(n);
            const float y = y0 + (y1 - y0) * float(j) / float(n);
            return t_vect3{x, y, z(x, y)};
        };
        for (int32_t i = 0; i < n; ++i)
            for (int32_t j = 0; j < n; ++j) {
                triangle(at(i, j), at(i + 1, j), at(i, j + 1));
                triangle(at(i + 1, j), at(i + 1, j + 1), at(i, j + 1));
            }
        return *this;
    }
    // The square [x0, x1] x [y0, y1] at height z, as two facets.
    HandMesh& square(float x0, float x1, float y0, float y1, float z) {
        return grid(x0, x1, y0, y1, 1, [z](float, float) { return z; });
    }
    HandMesh& polyline(t_vect3 a, t_vect3 b) {
        const int32_t i = Allouer_Noeud(a);
        Allouer_Noeud(b);
        const int32_t row[] = {i, i + 1};
        Allouer_maille(row);
        return *this;
    }
    // A facet row as given, checked by nothing.
    HandMesh& row(std::initializer_list<int32_t> p_row) {
        const std::vector<int32_t> r(p_row);
        Allouer_facette(r);
        return *this;
    }
    HandMesh& layer(uint8_t p_layer) {
        SetLayerEclatement(p_layer);
        return *this;
    }
    t_vect3 node(int32_t i) { return GetNoeuds().Items(i); }
};

} // namespace tv::test
