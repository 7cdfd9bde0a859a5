// Constrained Delaunay triangulation of a planar straight-line graph with optional quality
// refinement (minimum angle, maximum area, conforming Delaunay, segments kept whole), or the
// refinement of an earlier mesh.
#pragma once

#include "triangulator/switches.h"
#include "triangulator/triangle_io.h"

#include <string>
#include <vector>

namespace tv::triangulator {

// Refinement with a larger minimum angle may not end: requests above it are lowered to it.
constexpr double kLargestMinimumAngle = 20.7;

struct MeshInput {
    bool refine = false;
    NodeTable nodes;               // every vertex keeps its place, attributes and marker in the result
    std::vector<Segment> segments; // indices into `nodes`
    std::vector<Point2> holes;
    // Refinement: the earlier mesh over `nodes`; its union is the region to mesh and `holes` are
    // not used. Empty for a fresh triangulation.
    std::vector<Triangle> mesh;
    std::vector<double> mesh_max_area; // per triangle of `mesh` (0: no bound), or empty
};

struct MeshOptions {
    bool quality = false; // refine for the minimum angle (which may be 0: segments are still split)
    double min_angle = 0; // degrees, with quality
    bool conforming = false;
    double max_area = 0; // 0 for none
    SteinerLimit steiner = SteinerLimit::None;
    // Refinement stops with an error past this many vertices, rather than exhausting memory on a
    // tiny maximum area.
    size_t max_vertices = 4'000'000;
};

struct MeshResult {
    // The input vertices first, in their order, then the vertices the mesher added, with
    // interpolated attributes. Markers follow the exchange format's rules: a non-zero input marker
    // stays, else the marker of a segment the vertex lies on, else 1 on the mesh boundary, else 0.
    NodeTable nodes;
    std::vector<Triangle> triangles;
    std::vector<Segment> segments;  // the pieces of the input segments that border the mesh
    std::vector<std::string> notes; // what the caller should hear about: limits applied, quality not met
};

MeshResult triangulate(const MeshInput& input, const MeshOptions& options);

} // namespace tv::triangulator
