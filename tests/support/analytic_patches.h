// Patches with exact shapes and normals, and a surface that meshes and links a grid of them.
#pragma once

#include "foundation/vect_math.h"
#include "surface/patch.h"
#include "surface/surface_tarv.h"

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace tv::test {

// A patch given by a function of (s, t) and its normal.
class AnalyticPatch : public t_patch {
public:
    using Shape = std::function<t_vect3(double, double)>;
    AnalyticPatch(int32_t p_id, Shape p_shape, Shape p_normal)
        : t_patch(p_id, 1), f_shape(std::move(p_shape)), f_normal(std::move(p_normal)) {}

    std::unique_ptr<t_patch> copie() const override { return std::make_unique<AnalyticPatch>(*this); }
    void calculerCoinsContour() override {
        f_CoinsContour->vider();
        const double corners[5][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 0}};
        for (int i = 0; i < 4; ++i) {
            f_CoinsContour->ajouter(f_shape(corners[i][0], corners[i][1]));
            f_CoinsContour->ajouter(
                f_shape((corners[i][0] + corners[i + 1][0]) / 2, (corners[i][1] + corners[i + 1][1]) / 2));
        }
    }
    void calculerContour() override {
        f_Contour->transfererFrom(GetCoinsContour());
        f_Contour->fermer();
    }
    t_vect3 Surface(long double s, long double t) const override {
        return f_shape(static_cast<double>(s), static_cast<double>(t));
    }
    t_vect3 calculNormale(long double s, long double t) const override {
        return f_normal(static_cast<double>(s), static_cast<double>(t));
    }

private:
    Shape f_shape;
    Shape f_normal;
};

inline t_vect3 v3(double x, double y, double z) {
    return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
}

// The plane z = 0 over [x0, x0 + w] x [y0, y0 + h]; t runs along x, s along y.
inline std::unique_ptr<AnalyticPatch> plane_patch(int32_t p_id, double x0, double y0, double w, double h) {
    return std::make_unique<AnalyticPatch>(
        p_id, [=](double s, double t) { return v3(x0 + t * w, y0 + s * h, 0); },
        [](double, double) { return v3(0, 0, 1); });
}

// A quarter of a cylinder of radius r about the y axis: t turns from x = r to z = r, s runs along y.
inline std::unique_ptr<AnalyticPatch> cylinder_patch(int32_t p_id, double r, double h, double turn) {
    return std::make_unique<AnalyticPatch>(
        p_id, [=](double s, double t) { return v3(r * std::cos(t * turn), s * h, r * std::sin(t * turn)); },
        [=](double, double t) { return v3(std::cos(t * turn), 0, std::sin(t * turn)); });
}

// A cap of the unit sphere around the z axis: s the polar angle up to p_polar, t the azimuth over
// p_azimuth.
inline std::unique_ptr<AnalyticPatch> sphere_cap_patch(int32_t p_id, double p_from, double p_polar,
                                                       double p_azimuth) {
    auto point = [=](double s, double t) {
        const double th = p_from + s * (p_polar - p_from);
        const double ph = t * p_azimuth;
        return v3(std::sin(th) * std::cos(ph), std::sin(th) * std::sin(ph), std::cos(th));
    };
    return std::make_unique<AnalyticPatch>(p_id, point, point);
}

struct Margins {
    t_info_recouvrement_patch bas, haut, gauche, droite;
};

// A surface over the given patches, perRow to a row, meshed and linked once; it is built from
// the start, so queries never rebuild it.
class ShapeSurface : public t_surface_tarv {
public:
    ShapeSurface(std::vector<std::unique_ptr<AnalyticPatch>> p_patches, int32_t p_perRow, int32_t p_nbS,
                 int32_t p_nbT, Margins p_margins = {}, bool p_link = true) {
        f_patch_liste = std::make_unique<TOwnedList<t_patch>>();
        f_nbPatchHorizontaux = p_perRow;
        f_nbPatchVerticaux = static_cast<int32_t>(p_patches.size()) / p_perRow;
        for (auto& p : p_patches) {
            p->genererMaillagePatchSurface(p_nbS, p_nbT, p_margins.bas, p_margins.haut, p_margins.gauche,
                                           p_margins.droite, false, {}, false, {});
            p->updateTrianglesList();
            f_patch_liste->Add(std::move(p));
        }
        if (p_link)
            lierTrianglesEntrePatchs();
        f_surface_is_OK = true;
    }
    std::string_view GetClassName() const override { return "ShapeSurface"; }
    void BuildSurface() override {}
};

// A band of the cylinder of radius p_r about the y axis: s runs along y from p_y0 to p_y1, t turns
// from the angle p_a0 to p_a1 (radians, from the x axis toward z).
inline std::unique_ptr<AnalyticPatch> cylinder_band(int32_t p_id, double p_r, double p_y0, double p_y1,
                                                    double p_a0, double p_a1) {
    auto angle = [=](double t) { return p_a0 + t * (p_a1 - p_a0); };
    return std::make_unique<AnalyticPatch>(
        p_id,
        [=](double s, double t) {
            return v3(p_r * std::cos(angle(t)), p_y0 + s * (p_y1 - p_y0), p_r * std::sin(angle(t)));
        },
        [=](double, double t) { return v3(std::cos(angle(t)), 0, std::sin(angle(t))); });
}

// A surface of p_perRow x p_rows patches, patch (row, column) made by p_make, each meshed with
// p_nbS x p_nbT points and linked to its neighbours.
inline std::unique_ptr<ShapeSurface>
patch_grid(int32_t p_perRow, int32_t p_rows, int32_t p_nbS, int32_t p_nbT,
           const std::function<std::unique_ptr<AnalyticPatch>(int32_t, int32_t, int32_t)>& p_make) {
    std::vector<std::unique_ptr<AnalyticPatch>> list;
    for (int32_t row = 0; row < p_rows; ++row)
        for (int32_t col = 0; col < p_perRow; ++col)
            list.push_back(p_make(row * p_perRow + col, row, col));
    return std::make_unique<ShapeSurface>(std::move(list), p_perRow, p_nbS, p_nbT);
}

// A surface that meshes an n x m grid of unit plane patches and links them.
class GridSurface : public t_surface_tarv {
public:
    std::string_view GetClassName() const override { return "GridSurface"; }
    void Mesh(int32_t p_perRow, int32_t p_rows, int32_t p_nbS, int32_t p_nbT) {
        FreePatches();
        f_patch_liste = std::make_unique<TOwnedList<t_patch>>();
        f_nbPatchHorizontaux = p_perRow;
        f_nbPatchVerticaux = p_rows;
        for (int32_t j = 0; j < p_rows; ++j)
            for (int32_t i = 0; i < p_perRow; ++i) {
                auto p = plane_patch(j * p_perRow + i, i, j, 1, 1);
                p->genererMaillagePatchSurface(p_nbS, p_nbT, {}, {}, {}, {}, false, {}, false, {});
                p->updateTrianglesList();
                f_patch_liste->Add(std::move(p));
            }
        lierTrianglesEntrePatchs();
        f_surface_is_OK = true;
    }
    void BuildSurface() override {
        t_surface_tarv::BuildSurface();
        Mesh(2, 2, 3, 4);
    }
};

} // namespace tv::test
