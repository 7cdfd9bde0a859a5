// Development jobs: one cylinder panel of radius 2, its rows 1.5 apart, unrolled strip by strip;
// a flat panel whose outline piles thousands of points together, beside the same panel without;
// and the quality of the flat map of four panels (flat, cylinder, cone, sphere band) against
// CGAL's ARAP and LSCM parameterizations of the same dense mesh, when CGAL and Eigen are found.
//
// The map of a panel: its two rows unrolled by a development job, the inner vertices of a dense
// grid over the panel (twice the columns, nine rows) placed by the job's inner-point lay-off.
// Each map reports, over every edge of the dense grid, the mean and largest strain |l'/l - 1|,
// the flat area over the 3D area, and the larger relative length error of the two rows.
#include "side_by_side.h"

#include "seams/mizaplat.h"
#include "seams/rectangle_panels.h"

#include "curves/polygone_2d.h"
#include "foundation/vect_math.h"

#include <benchmark/benchmark.h>

#if defined(TV_BENCH_WITH_CGAL)
#include <CGAL/Polygon_mesh_processing/measure.h>
#include <CGAL/Simple_cartesian.h>
#include <CGAL/Surface_mesh.h>
#include <CGAL/Surface_mesh_parameterization/ARAP_parameterizer_3.h>
#include <CGAL/Surface_mesh_parameterization/LSCM_parameterizer_3.h>
#include <CGAL/Surface_mesh_parameterization/parameterize.h>
#endif

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

std::unique_ptr<tv::t_3dAdevelopper> cylinder_panel(int32_t p_colonnes) {
    auto mesh = std::make_unique<tv::t_3dAdevelopper>();
    for (const float y : {1.5f, 0.0f}) {
        auto row = std::make_unique<tv::t_liste_Infopoint>();
        for (int32_t i = 0; i < p_colonnes; ++i) {
            const float angle = 1.2f * float(i) / float(p_colonnes - 1);
            row->Ajouter_element_Infopoint(mesh->GetNoeuds_coutures().GetCount(), 1, 1, 0, 0, 1);
            mesh->Ajouter_Noeud_coutures({2 * std::cos(angle), y, 2 * std::sin(angle)});
        }
        mesh->Ajouter_Maille_coutures(std::move(row));
    }
    mesh->ajout_infozones(2);
    return mesh;
}

void BM_Developpe(benchmark::State& state) {
    const std::unique_ptr<tv::t_3dAdevelopper> source = cylinder_panel(int32_t(state.range(0)));
    for (auto _ : state) {
        tv::t_mizaplat job(tv::t_3dAdevelopper::copie(*source));
        job.Developpe(false, 0.0349f, false);
        benchmark::DoNotOptimize(job.GetNb_laizes());
    }
}
BENCHMARK(BM_Developpe)->Arg(40)->Arg(400)->Arg(4000)->Unit(benchmark::kMicrosecond);

// A panel whose rows pile thousands of nodes on one point (the tests' piled panel) developed with
// an internal node, beside the same panel with its nodes spread: its projected outline, which the
// internal elements are laid in, holds thousands of points together.
void BM_DeveloppePiledOutline(benchmark::State& state) {
    const auto with_node = [](std::unique_ptr<tv::t_3dAdevelopper> p_mesh) {
        p_mesh->Ajouter_Noeud_interne({-0.5f, 0.5f, 0.0f}, {0, 0, 1}, 0);
        return p_mesh;
    };
    const int32_t colonnes = int32_t(state.range(0));
    const auto piled = with_node(tv::test::PiledPanel(colonnes, int32_t(state.range(1))));
    const auto spread = with_node(tv::test::PiledPanel(colonnes, 0));
    const auto develop = [](const tv::t_3dAdevelopper& p_mesh) {
        tv::t_mizaplat job(tv::t_3dAdevelopper::copie(p_mesh));
        job.Developpe(false, 0.0349f, false);
        benchmark::DoNotOptimize(job.GetNb_laizes());
    };
    tv::bench::run_side_by_side(
        state, "piled", [&] { develop(*piled); }, "spread", [&] { develop(*spread); });
}
BENCHMARK(BM_DeveloppePiledOutline)
    ->ArgNames({"columns", "pile"})
    ->Args({4000, 3800})
    ->Unit(benchmark::kMillisecond);

// ---- map quality --------------------------------------------------------------------------------

using Point3 = std::array<double, 3>;
using Point2 = std::array<double, 2>;

// A panel as a map of (u, v) in [0, 1]²: u along the rows, v across, v = 0 the first row and
// v = 1 the second; lines of constant u are straight on the developable panels.
struct Panel {
    const char* name;
    std::function<Point3(double, double)> at;
};

const std::array<Panel, 4> kPanels{{
    {"flat",
     [](double u, double v) {
         return Point3{-6.0 * u, 1.0 - v, 0.0};
     }},
    {"cylinder",
     [](double u, double v) {
         return Point3{2.0 * std::cos(1.2 * u), 1.5 * (1.0 - v), 2.0 * std::sin(1.2 * u)};
     }},
    // Slant radii 3 (first row) to 1, half angle 30 degrees, 1.2 radians round the axis.
    {"cone",
     [](double u, double v) {
         const double s = 3.0 - 2.0 * v;
         const double phi = std::numbers::pi / 6.0;
         return Point3{s * std::sin(phi) * std::cos(1.2 * u), s * std::sin(phi) * std::sin(1.2 * u),
                       s * std::cos(phi)};
     }},
    // Radius 3, between the latitudes 0.5 (first row) and 0, 1.2 radians of longitude.
    {"sphere band",
     [](double u, double v) {
         const double lat = 0.5 * (1.0 - v);
         return Point3{3.0 * std::cos(lat) * std::cos(1.2 * u), 3.0 * std::cos(lat) * std::sin(1.2 * u),
                       3.0 * std::sin(lat)};
     }},
}};

constexpr int32_t kColonnesPanneau = 40;
constexpr int32_t kColonnesGrille = 2 * (kColonnesPanneau - 1) + 1;
constexpr int32_t kRangsGrille = 9;

// The dense grid: vertex k + K j at (u, v) = (k / (K - 1), j / (R - 1)), each cell cut into two
// triangles along the same diagonal, wound the same way.
struct Grid {
    std::vector<Point3> points;
    std::vector<std::array<int32_t, 3>> triangles;
    int32_t index(int32_t k, int32_t j) const { return k + kColonnesGrille * j; }
};

Grid make_grid(const Panel& p_panel) {
    Grid g;
    for (int32_t j = 0; j < kRangsGrille; ++j)
        for (int32_t k = 0; k < kColonnesGrille; ++k)
            g.points.push_back(p_panel.at(double(k) / (kColonnesGrille - 1), double(j) / (kRangsGrille - 1)));
    for (int32_t j = 0; j + 1 < kRangsGrille; ++j) {
        for (int32_t k = 0; k + 1 < kColonnesGrille; ++k) {
            g.triangles.push_back({g.index(k, j), g.index(k + 1, j), g.index(k + 1, j + 1)});
            g.triangles.push_back({g.index(k, j), g.index(k + 1, j + 1), g.index(k, j + 1)});
        }
    }
    return g;
}

double distance(const Point3& a, const Point3& b) {
    return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

double distance(const Point2& a, const Point2& b) {
    return std::hypot(a[0] - b[0], a[1] - b[1]);
}

Point3 cross(const Point3& a, const Point3& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

Point3 minus(const Point3& a, const Point3& b) {
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

double signed_area(const Point2& a, const Point2& b, const Point2& c) {
    return 0.5 * ((b[0] - a[0]) * (c[1] - a[1]) - (c[0] - a[0]) * (b[1] - a[1]));
}

// Every edge of the grid once: along the rows, across them, and the cells' diagonals.
std::vector<std::array<int32_t, 2>> grid_edges(const Grid& p_grid) {
    std::vector<std::array<int32_t, 2>> edges;
    for (int32_t j = 0; j < kRangsGrille; ++j) {
        for (int32_t k = 0; k < kColonnesGrille; ++k) {
            if (k + 1 < kColonnesGrille)
                edges.push_back({p_grid.index(k, j), p_grid.index(k + 1, j)});
            if (j + 1 < kRangsGrille)
                edges.push_back({p_grid.index(k, j), p_grid.index(k, j + 1)});
            if (k + 1 < kColonnesGrille && j + 1 < kRangsGrille)
                edges.push_back({p_grid.index(k, j), p_grid.index(k + 1, j + 1)});
        }
    }
    return edges;
}

struct Quality {
    double strainMean = 0;
    double strainMax = 0;
    double areaRatio = 0;
    double rowError = 0;
};

Quality measure(const Grid& p_grid, const std::vector<Point2>& p_flat) {
    Quality q;
    const std::vector<std::array<int32_t, 2>> edges = grid_edges(p_grid);
    for (const auto& e : edges) {
        const double l = distance(p_grid.points[size_t(e[0])], p_grid.points[size_t(e[1])]);
        const double lFlat = distance(p_flat[size_t(e[0])], p_flat[size_t(e[1])]);
        const double strain = std::fabs(lFlat / l - 1.0);
        q.strainMean += strain;
        q.strainMax = std::max(q.strainMax, strain);
    }
    q.strainMean /= double(edges.size());
    double area3d = 0;
    double areaFlat = 0;
    for (const auto& t : p_grid.triangles) {
        const Point3& a = p_grid.points[size_t(t[0])];
        const Point3 n = cross(minus(p_grid.points[size_t(t[1])], a), minus(p_grid.points[size_t(t[2])], a));
        area3d += 0.5 * std::hypot(n[0], n[1], n[2]);
        areaFlat += signed_area(p_flat[size_t(t[0])], p_flat[size_t(t[1])], p_flat[size_t(t[2])]);
    }
    q.areaRatio = std::fabs(areaFlat) / area3d;
    for (const int32_t j : {0, kRangsGrille - 1}) {
        double l = 0;
        double lFlat = 0;
        for (int32_t k = 0; k + 1 < kColonnesGrille; ++k) {
            const int32_t a = p_grid.index(k, j);
            const int32_t b = p_grid.index(k + 1, j);
            l += distance(p_grid.points[size_t(a)], p_grid.points[size_t(b)]);
            lFlat += distance(p_flat[size_t(a)], p_flat[size_t(b)]);
        }
        q.rowError = std::max(q.rowError, std::fabs(lFlat / l - 1.0));
    }
    return q;
}

tv::t_vect3 to_vect3(const Point3& p) {
    return {float(p[0]), float(p[1]), float(p[2])};
}

// Our map: the panel's two rows of kColonnesPanneau nodes unrolled by a development job, every
// other grid vertex laid off from the strip's triangles.
std::vector<Point2> developed_map(const Panel& p_panel, const Grid& p_grid) {
    auto mesh = std::make_unique<tv::t_3dAdevelopper>();
    for (const double v : {0.0, 1.0}) {
        auto row = std::make_unique<tv::t_liste_Infopoint>();
        for (int32_t i = 0; i < kColonnesPanneau; ++i) {
            row->Ajouter_element_Infopoint(mesh->GetNoeuds_coutures().GetCount(), 1, 1, 0, 0, 1);
            mesh->Ajouter_Noeud_coutures(to_vect3(p_panel.at(double(i) / (kColonnesPanneau - 1), v)));
        }
        mesh->Ajouter_Maille_coutures(std::move(row));
    }
    mesh->ajout_infozones(2);
    tv::t_mizaplat job(std::move(mesh));
    job.SetCreePolyDev(true);
    job.Developpe(false, 0.0349f, false);
    // The development polyline holds each column's first-row and second-row positions in turn.
    const tv::t_polygone_2d& dev = *job.Get_PolyDev(0);
    tv::t_liste_vect2 haut;
    tv::t_liste_vect2 bas;
    for (int32_t i = 0; i + 1 < dev.GetCount(); i += 2) {
        haut.Ajouter(dev.Items(i));
        bas.Ajouter(dev.Items(i + 1));
    }
    if (haut.GetCount() != kColonnesPanneau)
        throw std::runtime_error("the development gave no polyline of every column");

    // Looked at along the panel's mean normal, in the frame fitted to it.
    Point3 n{0, 0, 0};
    for (const auto& t : p_grid.triangles) {
        const Point3& a = p_grid.points[size_t(t[0])];
        const Point3 c = cross(minus(p_grid.points[size_t(t[1])], a), minus(p_grid.points[size_t(t[2])], a));
        n = {n[0] + c[0], n[1] + c[1], n[2] + c[2]};
    }
    tv::t_vect3 N{};
    tv::t_vect3 U{};
    tv::t_vect3 V{};
    tv::RepereDepuisNormale(to_vect3(n), N, U, V);
    const tv::t_vect3 origine = to_vect3(p_grid.points[0]);
    const float taille =
        float(distance(p_grid.points[0], p_grid.points[size_t(kColonnesGrille - 1)]) +
              distance(p_grid.points[0], p_grid.points[size_t(p_grid.index(0, kRangsGrille - 1))])) /
        2.0f;

    std::vector<Point2> flat;
    for (int32_t j = 0; j < kRangsGrille; ++j) {
        for (int32_t k = 0; k < kColonnesGrille; ++k) {
            tv::t_vect2 p{};
            if (k % 2 == 0 && (j == 0 || j == kRangsGrille - 1)) {
                p = (j == 0 ? haut : bas).Items(k / 2);
            } else {
                const tv::t_vect3 P = to_vect3(p_grid.points[size_t(p_grid.index(k, j))]);
                p = job.trouve_coord_point_interne(P, tv::ProjeterDansRepere(P, origine, N, V, U), 0, haut,
                                                   bas, origine, N, U, V, taille, true, true, false);
            }
            flat.push_back({double(p[0]), double(p[1])});
        }
    }
    return flat;
}

#if defined(TV_BENCH_WITH_CGAL)

namespace SMP = CGAL::Surface_mesh_parameterization;
using Kernel = CGAL::Simple_cartesian<double>;
using Mesh = CGAL::Surface_mesh<Kernel::Point_3>;

template <class Parameterizer>
std::vector<Point2> cgal_map(const Grid& p_grid, Parameterizer p_parameterizer) {
    Mesh mesh;
    std::vector<Mesh::Vertex_index> vertices;
    for (const Point3& p : p_grid.points)
        vertices.push_back(mesh.add_vertex(Kernel::Point_3(p[0], p[1], p[2])));
    for (const auto& t : p_grid.triangles)
        mesh.add_face(vertices[size_t(t[0])], vertices[size_t(t[1])], vertices[size_t(t[2])]);
    auto uv = mesh.add_property_map<Mesh::Vertex_index, Kernel::Point_2>("v:uv").first;
    const Mesh::Halfedge_index bord = CGAL::Polygon_mesh_processing::longest_border(mesh).first;
    if (SMP::parameterize(mesh, p_parameterizer, bord, uv) != SMP::OK)
        throw std::runtime_error("CGAL could not parameterize the panel");
    std::vector<Point2> flat;
    for (const Mesh::Vertex_index v : vertices)
        flat.push_back({uv[v].x(), uv[v].y()});
    return flat;
}

// LSCM leaves the scale free: the one that fits the edge lengths best in least squares.
void fit_scale(const Grid& p_grid, std::vector<Point2>& pv_flat) {
    double ll = 0;
    double l2 = 0;
    for (const auto& e : grid_edges(p_grid)) {
        const double l = distance(p_grid.points[size_t(e[0])], p_grid.points[size_t(e[1])]);
        const double lFlat = distance(pv_flat[size_t(e[0])], pv_flat[size_t(e[1])]);
        ll += l * lFlat;
        l2 += lFlat * lFlat;
    }
    const double s = l2 > 0 ? ll / l2 : 1.0;
    for (Point2& p : pv_flat)
        p = {p[0] * s, p[1] * s};
}

#endif

enum Method : int64_t { kDevelopment, kArap, kLscm };

std::vector<Point2> map_of(Method p_method, const Panel& p_panel, const Grid& p_grid) {
    switch (p_method) {
    case kDevelopment:
        return developed_map(p_panel, p_grid);
#if defined(TV_BENCH_WITH_CGAL)
    case kArap:
        return cgal_map(p_grid, SMP::ARAP_parameterizer_3<Mesh>());
    case kLscm: {
        std::vector<Point2> flat = cgal_map(p_grid, SMP::LSCM_parameterizer_3<Mesh>());
        fit_scale(p_grid, flat);
        return flat;
    }
#endif
    default:
        throw std::runtime_error("no such map");
    }
}

// Times one map of one panel and reports its quality as counters, side by side with the others.
void BM_MapQuality(benchmark::State& state) {
    const Panel& panel = kPanels[size_t(state.range(0))];
    const auto method = Method(state.range(1));
    const Grid grid = make_grid(panel);
    std::vector<Point2> flat;
    for (auto _ : state) {
        flat = map_of(method, panel, grid);
        benchmark::DoNotOptimize(flat.data());
    }
    const Quality q = measure(grid, flat);
    static const char* const kNames[] = {"development", "ARAP", "LSCM"};
    state.SetLabel(std::string(panel.name) + " / " + kNames[method]);
    state.counters["strain_mean"] = q.strainMean;
    state.counters["strain_max"] = q.strainMax;
    state.counters["area_ratio"] = q.areaRatio;
    state.counters["row_error"] = q.rowError;
}

void MapQualityArgs(benchmark::internal::Benchmark* b) {
#if defined(TV_BENCH_WITH_CGAL)
    const std::vector<int64_t> methods{kDevelopment, kArap, kLscm};
#else
    const std::vector<int64_t> methods{kDevelopment};
#endif
    for (int64_t panel = 0; panel < int64_t(kPanels.size()); ++panel)
        for (const int64_t method : methods)
            b->Args({panel, method});
}
BENCHMARK(BM_MapQuality)->Apply(MapQualityArgs)->Unit(benchmark::kMillisecond);

} // namespace
