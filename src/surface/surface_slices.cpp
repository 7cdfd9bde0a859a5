// Plane slices across the sail surface: a walk over the linked triangles from a start point to an
// end point, crossing each triangle where the plane cuts it, and the family of parallel sections
// of the whole surface.
#include "surface/surface_slices.h"

#include "curves/listes_polygones.h"
#include "foundation/tolerances.h"
#include "foundation/vect_math.h"
#include "surface/sail_context.h"
#include "surface/surface_tarv.h"
#include "surface/surface_triangles.h"

#include <cmath>
#include <numbers>

namespace tv {

namespace {

// Not a distance: the parameter along an edge beyond which a plane beside a triangle is taken to
// meet it nowhere.
constexpr double kExtrapolatedCrossingBound = 1e11;
// Not a distance: the start of the best continuation about a vertex; a candidate must make more
// headway than this.
constexpr double kPivotProgressFloor = -1.0;
// The number of triangles looked at about a vertex, and how many of them lie on the first side.
constexpr int32_t kTrianglesAboutVertex = 5;
constexpr int32_t kSliceFirstSide = 3;
// An angle in radians: the cleaning of the sections of getSlices.
constexpr float kSectionCleaningAngle = 0.001f;

t_vect3 point_at(t_vect3 P, t_vect3 E, double t) {
    return {float(P[0] + t * E[0]), float(P[1] + t * E[1]), float(P[2] + t * E[2])};
}

bool finite(t_vect3 v) {
    return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}

size_t idx(int32_t i) {
    return static_cast<size_t>(i);
}

// The walk of getSlice between the ends (steps 2 to 4 of the slice): fills the slice and its
// triangles from the start point on and returns the triangle at which it stopped (nil when it ran
// off the mesh or could go no further).
class SliceWalk {
public:
    SliceWalk(t_surface_tarv& p_surface, t_vect3 p_deb, t_vect3 p_fin, t_vect3 p_v, t_polygone_3d& p_slice,
              std::vector<ptr_triangleSurface>& p_triangles)
        : f_surface(p_surface), f_deb(p_deb), f_fin(p_fin), f_chord(point3d_sub(p_fin, p_deb)),
          f_tol(vect3_length(f_chord) / kSliceToleranceDivisor),
          f_plane(CutPlane::Holding(p_deb, f_chord, p_v)), f_slice(p_slice), f_triangles(p_triangles) {}

    ptr_triangleSurface Walk(ptr_triangleSurface p_start, ptr_triangleSurface p_end);

private:
    // The direction the cuts are ordered along: toward the middle of the cut, then, once past
    // it, from there toward the end.
    void AimTowardsTheMiddle();
    // The next triangle when the cut goes through a vertex of T: the one about it whose own
    // crossing lies furthest toward the end. pv_edge receives the edge crossed into it.
    ptr_triangleSurface ThroughVertex(ptr_triangleSurface T, const TriangleCut& p_cut,
                                      int32_t& pv_edge) const;
    // Appends C in T; false when the walk turns back there and must end.
    bool Append(t_vect3 C, ptr_triangleSurface T);

    t_surface_tarv& f_surface;
    t_vect3 f_deb;
    t_vect3 f_fin;
    t_vect3 f_chord;
    float f_tol;
    CutPlane f_plane;
    t_polygone_3d& f_slice;
    std::vector<ptr_triangleSurface>& f_triangles;
    t_vect3 f_w{};
    t_vect3 f_middle{};
    bool f_middleFound = false;
    bool f_switched = false;
};

void SliceWalk::AimTowardsTheMiddle() {
    f_w = f_chord;
    const t_vect3 across = vect3_unit(
        vect3_cross(vect3_unit({float(f_plane.n[0]), float(f_plane.n[1]), float(f_plane.n[2])}), f_chord));
    bool out = true;
    bool onMould = false;
    const t_vect3 M = f_surface.Point_SurfaceLePlusProche(vect3_middle(f_deb, f_fin), across, out, onMould,
                                                          f_surface.GetseuilDistanceCarre(), true);
    if (!out) {
        f_middle = M;
        f_middleFound = true;
        f_w = point3d_sub(M, f_deb);
    }
}

ptr_triangleSurface SliceWalk::ThroughVertex(ptr_triangleSurface T, const TriangleCut& p_cut,
                                             int32_t& pv_edge) const {
    const t_vect3 C = p_cut.point[0];
    ptr_triangleSurface best = nullptr;
    double bestProgress = kPivotProgressFloor;
    for (const TriangleAboutVertex& about :
         triangles_about_vertex(T, p_cut.NearestVertex(0), true, kSliceFirstSide)) {
        const TriangleCut cut = cut_triangle_by_plane(*about.triangle, f_plane, f_w, kSliceCutRules);
        if (cut.count == 0)
            continue;
        const double progress = vect3_dot(point3d_sub(cut.point[idx(cut.Forward())], C), f_chord);
        if (progress > bestProgress) {
            bestProgress = progress;
            best = about.triangle;
            pv_edge = about.edge;
        }
    }
    return best;
}

bool SliceWalk::Append(t_vect3 C, ptr_triangleSurface T) {
    const int32_t n = f_slice.GetCount();
    const t_vect3 last = f_slice.Items(n - 1);
    if (n >= 2 && vect3_dot(point3d_sub(C, last), point3d_sub(last, f_slice.Items(n - 2))) < 0.0f)
        return false;
    if (vect3_equal_tol(C, last, f_tol))
        f_slice.set_element(n - 1, C);
    else if (n >= 2 || vect3_dot(point3d_sub(C, last), f_w) > 0.0f) {
        f_slice.ajouter(C);
        f_triangles.push_back(T);
    }
    return true;
}

ptr_triangleSurface SliceWalk::Walk(ptr_triangleSurface p_start, ptr_triangleSurface p_end) {
    if (p_start == p_end)
        return p_end;
    AimTowardsTheMiddle();
    ptr_triangleSurface T = p_start;
    t_vect3 C = f_deb;
    int32_t entry = -1;
    for (int32_t step = 1;; ++step) {
        if (f_middleFound && !f_switched &&
            vect3_dot(point3d_sub(C, f_middle), point3d_sub(f_deb, f_middle)) < 0.0f) {
            f_w = point3d_sub(f_fin, f_middle);
            f_switched = true;
        }
        // Where the plane runs along mesh edges, the walk may pass the end point in a triangle
        // beside the end triangle: it ends there all the same.
        if (triangle_holds_point(*T, f_fin, f_tol))
            return T;
        const TriangleCut cut = cut_triangle_by_plane(*T, f_plane, f_w, kSliceCutRules);
        if (cut.count == 0)
            return nullptr;
        ptr_triangleSurface next = nullptr;
        int32_t left = -1;
        if (cut.count == 2) {
            const int32_t k = cut.edge[1] == entry ? 0 : 1;
            C = cut.point[idx(k)];
            left = cut.edge[idx(k)];
            next = T->neighbours[idx(left)];
        } else {
            C = cut.point[0];
            next = ThroughVertex(T, cut, left);
        }
        if (!Append(C, T))
            return T;
        entry = left;
        if (step >= kMaxMeshWalkSteps || vect3_equal_tol(C, f_fin, f_tol) || next == p_end || next == nullptr)
            return next;
        T = next;
    }
}

} // namespace

CutPlane CutPlane::Holding(t_vect3 P, t_vect3 a, t_vect3 b) {
    CutPlane plane;
    plane.n = {double(a[1]) * b[2] - double(a[2]) * b[1], double(a[2]) * b[0] - double(a[0]) * b[2],
               double(a[0]) * b[1] - double(a[1]) * b[0]};
    plane.d = -plane.Along(P);
    return plane;
}

bool triangle_holds_point(const t_triangleSurface& p_triangle, t_vect3 P, float p_tol) {
    if (std::fabs(vect3_dot(point3d_sub(P, *p_triangle.vertex[0]), p_triangle.normal)) > p_tol)
        return false;
    for (int32_t e = 0; e < 3; ++e) {
        const t_vect3 E = p_triangle.edges(e);
        // How far P lies inside the edge's line, times the edge's length.
        if (vect3_dot(vect3_cross(E, point3d_sub(P, *p_triangle.vertex[idx(e)])), p_triangle.normal) <
            -p_tol * vect3_length(E))
            return false;
    }
    return true;
}

int32_t TriangleCut::NearestVertex(int32_t i) const {
    const double p = position[idx(i)];
    const int32_t e = edge[idx(i)];
    return std::fabs(p) <= std::fabs(1.0 - p) ? e : (e + 1) % 3;
}

TriangleCut cut_triangle_by_plane(const t_triangleSurface& p_triangle, const CutPlane& p_plane,
                                  t_vect3 p_ordre, const TriangleCutRules& p_rules) {
    TriangleCut cut;
    // Set while the second crossing found is the first one's vertex seen from its other edge.
    bool sameVertex = false;
    for (int32_t e = 0; e < 3 && (cut.count < 2 || sameVertex); ++e) {
        const t_vect3 V = *p_triangle.vertex[idx(e)];
        const t_vect3 E = p_triangle.edges(e);
        const double h = p_plane.Along(E);
        if (!(std::fabs(h) > p_rules.parallelBound))
            continue;
        const double p = -p_plane.Value(V) / h;
        if (!(p > 0.0 && p <= 1.0))
            continue;
        t_vect3 X;
        double position;
        // Each point is computed from the nearer end of its edge, so that a crossing at a
        // vertex lands on it.
        if (p <= 0.5) {
            X = point_at(V, E, p);
            position = p;
        } else {
            const t_vect3 W = *p_triangle.vertex[idx((e + 1) % 3)];
            const double q = -p_plane.Value(W) / h;
            X = point_at(W, E, q);
            position = q + 1.0;
        }
        if (!finite(X))
            continue;
        const int32_t slot = cut.count == 2 ? 1 : cut.count;
        sameVertex = slot == 1 && p_rules.vertexDistanceSq >= 0.0 &&
                     vect3_distance_sq(X, cut.point[0]) < p_rules.vertexDistanceSq;
        cut.point[idx(slot)] = X;
        cut.edge[idx(slot)] = e;
        cut.position[idx(slot)] = position;
        cut.count = slot + 1;
    }
    if (cut.count == 0) {
        double nearest = kExtrapolatedCrossingBound;
        for (int32_t e = 0; e < 3; ++e) {
            const double h = p_plane.Along(p_triangle.edges(e));
            if (!(std::fabs(h) > p_rules.parallelBound))
                continue;
            const double p = -p_plane.Value(*p_triangle.vertex[idx(e)]) / h;
            const double away = std::min(std::fabs(p), std::fabs(1.0 - p));
            const t_vect3 X = point_at(*p_triangle.vertex[idx(e)], p_triangle.edges(e), p);
            if (away < nearest && finite(X)) {
                nearest = away;
                cut.point[0] = X;
                cut.edge[0] = e;
                cut.position[0] = p;
                cut.count = 1;
            }
        }
    }
    if (cut.count == 2 && vect3_equal_tol(cut.point[0], cut.point[1], p_rules.mergeDistance))
        cut.count = 1;
    if (cut.count == 2 && vect3_dot(point3d_sub(cut.point[1], cut.point[0]), p_ordre) < 0.0f) {
        std::swap(cut.point[0], cut.point[1]);
        std::swap(cut.edge[0], cut.edge[1]);
        std::swap(cut.position[0], cut.position[1]);
    }
    return cut;
}

std::vector<TriangleAboutVertex> triangles_about_vertex(ptr_triangleSurface p_triangle, int32_t p_vertex,
                                                        bool p_forwardFirst, int32_t p_firstSide) {
    std::vector<TriangleAboutVertex> found;
    auto turn = [&](bool p_forward, int32_t p_limit) {
        ptr_triangleSurface current = p_triangle;
        int32_t edge = p_vertex;
        for (int32_t step = 0; step < p_limit && std::ssize(found) < kTrianglesAboutVertex; ++step) {
            const int32_t crossed = p_forward ? edge : (edge + 2) % 3;
            current = triangle_step_edge(current, edge, p_forward);
            if (current == nullptr || current == p_triangle)
                return;
            // Round a vertex of few triangles the second way meets the first way's triangles.
            for (const TriangleAboutVertex& t : found)
                if (t.triangle == current)
                    return;
            found.push_back({current, crossed});
        }
    };
    turn(p_forwardFirst, p_firstSide);
    turn(!p_forwardFirst, kTrianglesAboutVertex);
    return found;
}

void clean_slice_ends(t_polygone_3d& p_slice, std::vector<ptr_triangleSurface>& p_triangles,
                      float p_seuilAngleNettoyageRd) {
    auto remove = [&](int32_t i) {
        p_slice.supprimer_element(i);
        if (i < std::ssize(p_triangles))
            p_triangles.erase(p_triangles.begin() + i);
    };
    auto repeats_at_start = [&] {
        while (p_slice.GetCount() >= 3 &&
               vect3_equal_tol(p_slice.Items(1), p_slice.Items(0), kSlicePointSameDistance))
            remove(1);
    };
    auto repeats_at_end = [&] {
        while (p_slice.GetCount() >= 3) {
            const int32_t n = p_slice.GetCount();
            if (!vect3_equal_tol(p_slice.Items(n - 2), p_slice.Items(n - 1), kSlicePointSameDistance))
                return;
            remove(n - 2);
        }
    };
    auto turns_back_at = [&](int32_t i) {
        return std::fabs(p_slice.AngleAuPoint(i, false, false) - std::numbers::pi_v<float>) <
               p_seuilAngleNettoyageRd;
    };
    repeats_at_start();
    repeats_at_end();
    while (p_slice.GetCount() >= 3 && turns_back_at(1)) {
        remove(1);
        repeats_at_start();
    }
    while (p_slice.GetCount() >= 3 && turns_back_at(p_slice.GetCount() - 2)) {
        remove(p_slice.GetCount() - 2);
        repeats_at_end();
    }
}

std::unique_ptr<t_polygone_3d> t_surface_tarv::getSlice(t_vect3 p_pointDeb, t_vect3 p_pointFin, t_vect3 p_v,
                                                        ptr_triangleSurface p_ptr_triangleDeb,
                                                        ptr_triangleSurface p_ptr_triangleFin,
                                                        std::vector<ptr_triangleSurface>& p_trianglesList,
                                                        bool p_AllowSliceLimitsOutOfMould,
                                                        float p_seuilAngleNettoyageRd) {
    auto slice = std::make_unique<t_polygone_3d>();
    p_trianglesList.clear();
    if (!f_surface_is_OK)
        BuildSurface();
    // Triangles of patches rebuilt since are not walked, nor handed back.
    const ptr_triangleSurface start = HoldsTriangle(p_ptr_triangleDeb) ? p_ptr_triangleDeb : nullptr;
    const ptr_triangleSurface end = HoldsTriangle(p_ptr_triangleFin) ? p_ptr_triangleFin : nullptr;
    slice->ajouter(p_pointDeb);
    p_trianglesList.push_back(start);
    ptr_triangleSurface reached = nullptr;
    if (start != nullptr) {
        reached = SliceWalk(*this, p_pointDeb, p_pointFin, p_v, *slice, p_trianglesList).Walk(start, end);
        if (reached == nullptr && p_AllowSliceLimitsOutOfMould)
            reached = p_trianglesList.back();
    }
    slice->ajouter(p_pointFin);
    p_trianglesList.push_back(reached);
    clean_slice_ends(*slice, p_trianglesList, p_seuilAngleNettoyageRd);
    return slice;
}

std::unique_ptr<t_polygone_3d> t_surface_tarv::getSlice(t_vect3 p_pointDeb, t_vect3 p_pointFin, t_vect3 p_v,
                                                        ptr_triangleSurface p_ptr_triangleDeb,
                                                        ptr_triangleSurface p_ptr_triangleFin,
                                                        float p_seuilAngleNettoyageRd) {
    std::vector<ptr_triangleSurface> triangles;
    return getSlice(p_pointDeb, p_pointFin, p_v, p_ptr_triangleDeb, p_ptr_triangleFin, triangles, false,
                    p_seuilAngleNettoyageRd);
}

std::unique_ptr<t_liste_polygone_3d> t_surface_tarv::getSlices(t_vect3 p_pointMinPlan, t_vect3 p_pointMaxPlan,
                                                               t_vect3 p_normalPlan,
                                                               const t_liste_reels& p_fonctionRepartion,
                                                               int32_t p_nbTranches) {
    auto slices = std::make_unique<t_liste_polygone_3d>();
    // The sections run from tack to clew, along the foot seen in the planes.
    t_vect3 u{};
    t_vect3 v{};
    t_vect3 amure{};
    t_vect3 ecoute{};
    const ISailContext* sail = GetSail();
    if (sail != nullptr && sail->GetTackAndClew(amure, ecoute)) {
        const t_vect3 N = vect3_unit(p_normalPlan);
        const t_vect3 foot = point3d_sub(ecoute, amure);
        u = vect3_unit(vect3_add_scaled(foot, N, -vect3_dot(foot, N)));
        v = vect3_unit(vect3_cross(p_normalPlan, u));
    }
    const bool axes = vect3_length_sq(u) > 0.0f && vect3_length_sq(v) > 0.0f;
    for (int32_t k = 0; k < p_nbTranches; ++k) {
        auto section = std::make_unique<t_polygone_3d>();
        const float f = p_nbTranches < 2 ? 0.0f : float(k) / float(p_nbTranches - 1);
        const t_vect3 O = vect3_add_scaled(p_pointMinPlan, point3d_sub(p_pointMaxPlan, p_pointMinPlan), f);
        t_res_idpoly3d res;
        if (axes)
            GetContour3D()->IntersectPlaneCoefs(u, res, p_normalPlan[0], p_normalPlan[1], p_normalPlan[2],
                                                -vect3_dot(p_normalPlan, O), 2);
        if (res.nombre == 1)
            section->ajouter(res.point[0]);
        if (res.nombre == 2) {
            const t_vect3 A = res.point[0];
            const t_vect3 B = res.point[1];
            t_vect3 c = point3d_sub(B, A);
            if (vect3_dot(c, u) < 0.0f)
                c = vect3_scale(c, -1.0f);
            t_vect3 across = v;
            if (vect3_length(c) > kSectionChordMin) {
                const t_vect3 cu = vect3_unit(c);
                across = vect3_add_scaled(v, cu, -vect3_dot(v, cu));
            }
            across = vect3_unit(across);
            t_vect3 PA{};
            t_vect3 PB{};
            ptr_triangleSurface TA = nullptr;
            ptr_triangleSurface TB = nullptr;
            if (intersectionDroite(A, across, PA, TA, false) &&
                intersectionDroite(B, across, PB, TB, false)) {
                section = getSlice(PA, PB, across, TA, TB, kSectionCleaningAngle);
                section->set_element(0, A);
                section->set_element(section->GetCount() - 1, B);
                section->ReEchantillonerSuivantCorde(p_fonctionRepartion, false);
            }
        }
        slices->ajouter(std::move(section));
    }
    return slices;
}

} // namespace tv
