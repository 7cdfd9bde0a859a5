// Walking a given length across the sail surface from a point, straight ahead in the plane of the
// direction and the normal, and the overlap edge of a seam that such walks lay beside it.
#include "surface/surface_slices.h"
#include "surface/surface_tarv.h"
#include "surface/surface_triangles.h"

#include "foundation/tolerances.h"
#include "foundation/vect_math.h"
#include "platform/number_text.h"

#include <algorithm>
#include <cmath>

namespace tv {

namespace {

// The step budget: this many steps per shortest edge of the start triangle along the length, within
// the bounds below.
constexpr double kWalkStepsPerEdge = 3.0;
constexpr int64_t kWalkMinSteps = 30;
constexpr int64_t kWalkMaxSteps = 1000;
// Not a distance: a start point outside its triangle is moved this fraction of the way from the
// triangle's outline toward its centroid.
constexpr float kWalkNudge = 0.001f;

const t_vect3 kNoPoint{-1.0f, -1.0f, -1.0f};

size_t idx(int32_t i) {
    return static_cast<size_t>(i);
}

// Where the walk leaves a triangle: the point, the edge it leaves through and, for a crossing at a
// vertex, that vertex (-1 otherwise).
struct Exit {
    t_vect3 point{};
    int32_t edge = -1;
    int32_t vertex = -1;
};

// The crossing of the triangle by the plane through C that holds u and n lying furthest ahead
// along u, or C itself when all lie behind it; false when the plane misses the triangle.
bool furthest_crossing(const t_triangleSurface& R, t_vect3 C, t_vect3 u, t_vect3 n, Exit& pv_exit) {
    const CutPlane plane = CutPlane::Holding(C, u, n);
    const double mm = plane.n[0] * plane.n[0] + plane.n[1] * plane.n[1] + plane.n[2] * plane.n[2];
    bool found = false;
    t_vect3 heldMiddle{};
    for (int32_t i = 0; i < 3; ++i) {
        const t_vect3 S = *R.vertex[idx(i)];
        const t_vect3 E = R.edges(i);
        const double h = plane.Along(E);
        const double s = plane.Value(S);
        Exit x;
        if (std::fabs(h) <= kWalkParallelBound) {
            if (!(s * s / mm < kWalkInPlaneDistanceSq))
                continue;
            // An edge in the plane: its end ahead is the crossing, and the walk goes on from that
            // vertex.
            const bool startAhead = vect3_dot(E, u) <= 0.0f;
            x.vertex = startAhead ? i : (i + 1) % 3;
            x.point = *R.vertex[idx(x.vertex)];
            x.edge = x.vertex;
        } else {
            const double p = -s / h;
            if (!(p >= 0.0 && p < 1.0))
                continue;
            x.point = {float(S[0] + p * E[0]), float(S[1] + p * E[1]), float(S[2] + p * E[2])};
            x.edge = i;
            if (p < kWalkVertexParameter)
                x.vertex = i;
            else if (p > 1.0 - kWalkVertexParameter)
                x.vertex = (i + 1) % 3;
        }
        const t_vect3 middle = vect3_add_scaled(S, E, 0.5f);
        // A vertex is met from both of its edges: the edge further ahead decides.
        const bool ahead = vect3_distance_sq(x.point, pv_exit.point) < kCoincidentDistanceSq
                               ? vect3_dot(point3d_sub(middle, heldMiddle), u) > 0.0f
                               : vect3_dot(point3d_sub(x.point, pv_exit.point), u) > 0.0f;
        if (!found || ahead) {
            pv_exit = x;
            heldMiddle = middle;
            found = true;
        }
    }
    if (found && vect3_dot(point3d_sub(pv_exit.point, C), u) < 0.0f)
        pv_exit.point = C;
    return found;
}

// The point of the triangle's outline nearest P.
t_vect3 nearest_on_outline(const t_triangleSurface& R, t_vect3 P) {
    t_vect3 best = triangle_edge_closest_point(R, P, 0);
    for (int32_t e = 1; e < 3; ++e) {
        const t_vect3 Q = triangle_edge_closest_point(R, P, e);
        if (vect3_distance_sq(Q, P) < vect3_distance_sq(best, P))
            best = Q;
    }
    return best;
}

} // namespace

bool t_surface_tarv::marcherSurSurface(ptr_triangleSurface p_triangle, t_vect3 p_point, t_vect3 p_direction,
                                       t_vect3 p_normal, float p_longueur, t_vect3& pv_pointFin,
                                       ptr_triangleSurface& pv_triangleFin) {
    pv_pointFin = kNoPoint;
    pv_triangleFin = nullptr;
    if (!f_surface_is_OK)
        BuildSurface();
    if (!HoldsTriangle(p_triangle))
        return false;
    const t_vect3 u = vect3_unit(p_direction);
    const t_vect3 n = vect3_unit(p_normal);
    ptr_triangleSurface R = p_triangle;
    float shortest = vect3_length(R->edges(0));
    for (int32_t e = 1; e < 3; ++e)
        shortest = std::min(shortest, vect3_length(R->edges(e)));
    shortest = std::max(shortest, kWalkMinEdge);
    const int64_t budget =
        std::clamp(Round(kWalkStepsPerEdge * p_longueur / shortest), kWalkMinSteps, kWalkMaxSteps);

    t_vect3 C = p_point;
    double walked = 0.0;
    for (int64_t step = 0; step < budget; ++step) {
        Exit X;
        bool found = furthest_crossing(*R, C, u, n, X);
        if (!found && step == 0) {
            // A start just outside its triangle, as a point rounded onto the mesh may lie.
            const t_vect3 Q = nearest_on_outline(*R, C);
            C = vect3_add_scaled(Q, point3d_sub(R->centreGravite(), Q), kWalkNudge);
            found = furthest_crossing(*R, C, u, n, X);
        }
        if (!found)
            return false;
        const double s = vect3_distance(X.point, C);
        if (p_longueur <= walked + s) {
            const double f = s > 0.0 ? (p_longueur - walked) / s : 0.0;
            pv_pointFin = vect3_add_scaled(C, point3d_sub(X.point, C), float(f));
            pv_triangleFin = R;
            return true;
        }
        C = X.point;
        walked += s;
        ptr_triangleSurface next = nullptr;
        if (X.vertex >= 0) {
            double bestProgress = 0.0;
            for (const TriangleAboutVertex& about : triangles_about_vertex(R, X.vertex, false, 5)) {
                Exit Y;
                if (!furthest_crossing(*about.triangle, C, u, n, Y))
                    continue;
                const double progress = vect3_dot(point3d_sub(Y.point, C), u);
                if (progress > bestProgress) {
                    bestProgress = progress;
                    next = about.triangle;
                }
            }
        } else {
            next = R->neighbours[idx(X.edge)];
        }
        if (next == nullptr) {
            pv_pointFin = C;
            pv_triangleFin = R;
            return true;
        }
        R = next;
    }
    return false;
}

std::unique_ptr<t_polygone_3d>
t_surface_tarv::OverlapEdge(const t_polygone_3d& p_ligne, const std::vector<ptr_triangleSurface>& p_triangles,
                            float p_recouvrement, bool p_sensNormal, bool p_sensNormalParcourCoutour) {
    auto edge = std::make_unique<t_polygone_3d>();
    t_polygone_3d line(p_ligne);
    std::vector<ptr_triangleSurface> triangles(p_triangles);
    line.retirer_doublons(true, &triangles);
    const int32_t n = line.GetCount();
    if (n < 2)
        return edge;
    const float half = p_recouvrement / 2.0f;
    for (int32_t i = 0; i < n; ++i) {
        const ptr_triangleSurface T = i < std::ssize(triangles) ? triangles[idx(i)] : nullptr;
        if (!HoldsTriangle(T))
            continue;
        const t_vect3 tangent =
            point3d_sub(line.Items(std::min(i + 1, n - 1)), line.Items(std::max(i - 1, 0)));
        t_vect3 side = vect3_unit(vect3_cross(tangent, T->normal));
        if (!p_sensNormal)
            side = vect3_scale(side, -1.0f);
        t_vect3 P{};
        ptr_triangleSurface reached = nullptr;
        if (marcherSurSurface(T, line.Items(i), side, T->normal, half, P, reached))
            edge->ajouter(P);
    }
    if (!p_sensNormalParcourCoutour)
        edge->inverser();
    return edge;
}

} // namespace tv
