// A geodesic shot: the straightest walk across the mesh from a point in a direction. In each
// triangle the direction is carried into the triangle's plane through the mean of the normals on
// either side of the edge crossed, and the walk follows the plane of that direction and the
// zone's normal.
#include "surface/surface_geodesic.h"
#include "surface/surface_tarv.h"

#include "foundation/vect_math.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

namespace tv {

namespace {

// Not a distance: the start of the best continuation about a vertex; a candidate must make more
// headway than this.
constexpr double kPivotProgressFloor = -1.0;
// How many triangles about a vertex are looked at on the first way round.
constexpr int32_t kShotFirstSide = 3;
// Steps in a row that add no point before a shot is taken as stuck. Turning about one vertex of
// a sound mesh takes a few; a shot pivoting on the same point for this many goes round for
// ever (seen on damaged moulds, where every such shot took the whole step budget). One that comes
// back to a triangle it entered since its last point is going round already.
constexpr size_t kMaxStalledSteps = 100;
const t_vect3 kAxisZ{0.0f, 0.0f, 1.0f};

bool finite_nonzero(t_vect3 v) {
    return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]) && vect3_length_sq(v) > 0.0f;
}

// The direction d carried into a triangle of normal n, coming from a triangle of normal
// p_previous.
t_vect3 carried(t_vect3 d, t_vect3 p_previous, t_vect3 n) {
    const t_vect3 m = vect3_unit(vect3_add(p_previous, n));
    return vect3_unit(vect3_cross(vect3_cross(m, d), n));
}

// The triangle's outline, closed, into p_outline: four points, whose storage serves every
// triangle a shot turns about.
const t_polygone_3d& outline_of(const t_triangleSurface& T, t_polygone_3d& p_outline) {
    for (int32_t i = 0; i <= 3; ++i) {
        const t_vect3& P = *T.vertex[static_cast<size_t>(i % 3)];
        if (i < p_outline.GetCount())
            p_outline.set_element(i, P);
        else
            p_outline.ajouter(P);
    }
    return p_outline;
}

} // namespace

std::unique_ptr<t_polygone_3d>
t_surface_tarv::TirGeodesic(t_vect3 p_dep, t_vect3 p_u, ptr_triangleSurface p_triangleStart, float p_aPlanRef,
                            float p_bPlanRef, float p_cPlanRef, float p_dPlanRef, t_vect3 p_normalContourZone,
                            std::vector<ptr_triangleSurface>& p_refTriangle, float p_longueur) {
    auto shot = std::make_unique<t_polygone_3d>();
    p_refTriangle.clear();
    ++f_debug.nbGeodesicShots;
    if (!f_surface_is_OK)
        BuildSurface();
    ptr_triangleSurface T = HoldsTriangle(p_triangleStart) ? p_triangleStart : nullptr;
    shot->ajouter(p_dep);
    p_refTriangle.push_back(T);
    t_vect3 d = vect3_unit(p_u);
    if (T == nullptr || !finite_nonzero(d))
        return shot;

    const bool lengthMode = p_longueur >= 0.0f;
    auto stopSide = [&](t_vect3 P) {
        return double(p_aPlanRef) * P[0] + double(p_bPlanRef) * P[1] + double(p_cPlanRef) * P[2] + p_dPlanRef;
    };
    t_vect3 previousNormal = T->normal;
    t_vect3 P = p_dep;
    int32_t entry = -1;
    double walked = 0.0;
    bool ranOff = false;
    bool arrived = false;
    // The triangle the last segment was walked in.
    ptr_triangleSurface walkedIn = T;
    t_polygone_3d outline;
    // The triangles entered since the last point.
    std::array<ptr_triangleSurface, kMaxStalledSteps> stalled{};
    size_t nbStalled = 0;
    for (int32_t step = 0; step < kMaxMeshWalkSteps && nbStalled < kMaxStalledSteps; ++step) {
        ++f_debug.nbGeodesicSteps;
        const t_vect3 n = T->normal;
        d = carried(d, previousNormal, n);
        if (!finite_nonzero(d))
            break;
        const CutPlane plane = CutPlane::Holding(P, d, p_normalContourZone);
        previousNormal = n;
        const TriangleCut cut = cut_triangle_by_plane(*T, plane, d, kShotCutRules);
        if (cut.count == 0)
            break;
        const int32_t count = shot->GetCount();
        const t_vect3 last = shot->Items(count - 1);
        ptr_triangleSurface next = nullptr;
        int32_t left = -1;
        t_vect3 X;
        if (cut.count == 2) {
            const int32_t k = cut.edge[1] == entry ? 0 : 1;
            X = cut.point[static_cast<size_t>(k)];
            if (count >= 2 &&
                vect3_dot(point3d_sub(X, last), point3d_sub(last, shot->Items(count - 2))) < 0.0f)
                break;
            left = cut.edge[static_cast<size_t>(k)];
            next = T->neighbours[static_cast<size_t>(left)];
        } else {
            // Through a vertex: on into the triangle about it where the carried direction makes
            // the most headway, seen in the vertical plane of that direction.
            X = cut.point[0];
            double best = kPivotProgressFloor;
            t_vect3 bestDirection = d;
            for (const TriangleAboutVertex& about :
                 triangles_about_vertex(T, cut.NearestVertex(0), true, kShotFirstSide)) {
                const t_vect3 direction = carried(d, previousNormal, about.triangle->normal);
                t_res_idpoly3d res;
                outline_of(*about.triangle, outline)
                    .IntersectPlanePointTwoVectors(X, direction, kAxisZ, res, 2);
                if (res.nombre == 0)
                    continue;
                const double progress =
                    vect3_dot(point3d_sub(res.point[res.nombre == 2 ? 1 : 0], X), direction);
                if (progress > best) {
                    best = progress;
                    next = about.triangle;
                    left = about.edge;
                    bestDirection = direction;
                }
            }
            if (next == nullptr)
                break;
            d = bestDirection;
        }
        entry = left;
        const double segment = vect3_distance(X, last);
        arrived = lengthMode ? walked + segment >= p_longueur : stopSide(X) < 0.0;
        // A plane along an edge of T meets T at that edge's far vertex only (the crossing at its
        // start is not taken), which may lie behind: the walk goes on about it, but the shot does
        // not step back to it.
        const bool behind = cut.count == 1 && vect3_dot(point3d_sub(X, last), d) < 0.0f;
        if (!behind && !vect3_equal_tol(X, last, geom_tolerance)) {
            shot->ajouter(X);
            p_refTriangle.push_back(next);
            walked += segment;
            walkedIn = T;
            nbStalled = 0;
        } else {
            const auto entered = stalled.begin() + static_cast<std::ptrdiff_t>(nbStalled);
            if (std::find(stalled.begin(), entered, next) != entered)
                break;
            stalled[nbStalled++] = next;
        }
        P = X;
        ranOff = next == nullptr;
        if (arrived || ranOff)
            break;
        T = next;
    }

    // A last point moved back onto the last segment, or left at the border, lies in the triangle
    // that segment was walked in (the triangle entered there may lie beyond it, or be none).
    bool lastInSegment = ranOff && p_refTriangle.back() == nullptr;
    const int32_t count = shot->GetCount();
    if (!lengthMode && !ranOff && count >= 2) {
        // Ends on the stop plane.
        const t_vect3 A = shot->Items(count - 2);
        const t_vect3 B = shot->Items(count - 1);
        const double a = stopSide(A);
        const double b = stopSide(B);
        if (a >= 0.0 && b < 0.0) {
            shot->set_element(count - 1, vect3_add_scaled(A, point3d_sub(B, A), float(a / (a - b))));
            lastInSegment = true;
        }
    }
    if (lengthMode) {
        shot->LimiterALongueurDev(p_longueur);
        p_refTriangle.resize(static_cast<size_t>(shot->GetCount()));
        lastInSegment = lastInSegment || arrived;
    }
    if (lastInSegment && p_refTriangle.size() >= 2)
        p_refTriangle.back() = walkedIn;
    return shot;
}

} // namespace tv
