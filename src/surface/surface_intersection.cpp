// Where a line meets the sail surface: a walk over the linked triangles from where the last query
// hit, then every triangle of the patches, then, on request, the plane of the triangle nearest the
// line.
#include "surface/surface_tarv.h"

#include "foundation/vect_math.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace tv {

namespace {

// A distance (squared 1e10): the bound of the start-patch choice and of the nearest outline.
constexpr float kStartBoundSq = 1e10f;
constexpr float kOutlineBound = 1e10f;
// A distance: the nearest triangle is looked for a little beyond the nearest outline.
constexpr float kNearestTriangleSlack = 0.02f;
// A distance: the bound of the nearest triangle when no outline is near (squared 1e20).
constexpr float kNearestTriangleBound = 1e10f;
// A distance: the bound of the nearest triangle for intersectionDroite (squared 1e22).
constexpr float kNearestTriangleBoundLine = 1e11f;
// A squared distance: a polyline point this near chooses its start patch when projected.
constexpr float kProjectionThresholdSq = 0.01f;

const t_vect3 kNoPoint{-1.0f, -1.0f, -1.0f};
const t_vect3 kVertical{0.0f, 0.0f, 1.0f};

// The line P + t D met by the plane of the triangle (its normal through its centre); false for a
// line parallel to that plane.
bool crossing_with_plane(t_vect3 P, t_vect3 D, const t_triangleSurface& p_triangle, t_vect3& X) {
    const double nd = vect3_dot(p_triangle.normal, D);
    if (nd == 0.0)
        return false;
    const double t = vect3_dot(p_triangle.normal, vect3_sub(P, p_triangle.centreGravite())) / nd;
    X = {float(P[0] + t * D[0]), float(P[1] + t * D[1]), float(P[2] + t * D[2])};
    return std::isfinite(X[0]) && std::isfinite(X[1]) && std::isfinite(X[2]);
}

// A direction with a value that is no number, or with none but zeros (the plane of a zone whose
// corners span no plane), crosses no triangle and no triangle's plane: every determinant taken
// with it is zero or no number. The search and its fall-back on the nearest triangle's plane would
// try every triangle of every patch in vain.
bool direction_meets_nothing(t_vect3 D) {
    return std::isnan(D[0]) || std::isnan(D[1]) || std::isnan(D[2]) ||
           (D[0] == 0.0f && D[1] == 0.0f && D[2] == 0.0f);
}

} // namespace

bool t_surface_tarv::HoldsTriangle(const t_triangleSurface* p_triangle) const {
    if (p_triangle == nullptr)
        return false;
    // Addresses only, never the triangle: it may belong to patches freed since, and new arrays may
    // have been placed where the old ones were, so the address must also fall on an element.
    const auto address = reinterpret_cast<std::uintptr_t>(p_triangle);
    for (int32_t i = 0; i < GetNbPatchs(); ++i) {
        const std::vector<t_triangleSurface>& triangles = f_patch_liste->Items(i)->f_triangles;
        if (triangles.empty())
            continue;
        const auto first = reinterpret_cast<std::uintptr_t>(triangles.data());
        const std::uintptr_t size = sizeof(t_triangleSurface);
        if (address >= first && address - first < triangles.size() * size && (address - first) % size == 0)
            return true;
    }
    return false;
}

int32_t t_surface_tarv::BeginLineCrossing() {
    if (!f_surface_is_OK)
        BuildSurface();
    ++f_debug.nbIntersectionAppele;
    ++f_debug.nbIterationMethodPCC;
    if (f_currentTriangle != nullptr && !HoldsTriangle(f_currentTriangle))
        f_currentTriangle = nullptr;
    return GetNbPatchs();
}

bool t_surface_tarv::EndLineCrossing(bool p_error, t_vect3 p_point, ptr_triangleSurface p_triangle,
                                     t_vect3& pv_point_res, ptr_triangleSurface& pv_triangle) {
    if (p_error) {
        p_point = kNoPoint;
        p_triangle = nullptr;
    }
    pv_point_res = p_point;
    pv_triangle = p_triangle;
    f_currentTriangle = p_triangle;
    return !p_error;
}

void t_surface_tarv::WalkToLineCrossing(t_vect3 p_point, t_vect3 p_dir, bool p_excludeMargin,
                                        const std::function<t_patch*()>& p_chooseStart,
                                        LineCrossing& pv_crossing) {
    LineCrossing& c = pv_crossing;
    t_patch* start = nullptr;
    if (f_currentTriangle != nullptr) {
        c.found = f_currentTriangle;
        start = GetPatch(0);
    } else {
        start = p_chooseStart();
        if (start == nullptr)
            return;
        c.found = nullptr;
    }
    c.X = start->intersectWithLine2(p_point, p_dir, c.error, c.iterations, c.found, p_excludeMargin);
}

void t_surface_tarv::SearchLineCrossing(t_vect3 p_point, t_vect3 p_dir, bool p_excludeMargin,
                                        const std::vector<t_patch*>& p_order, LineCrossing& pv_crossing) {
    LineCrossing& c = pv_crossing;
    --f_debug.nbIterationMethodPCC;
    ++f_debug.nbIterationRechercheBrutale;
    for (t_patch* patch : p_order) {
        c.found = nullptr;
        c.X = f_lineSearchByTree ? patch->intersectWithLine2_all(p_point, p_dir, c.error, c.iterations,
                                                                 c.found, p_excludeMargin)
                                 : patch->intersectWithLine2_inOrder(p_point, p_dir, c.error, c.iterations,
                                                                     c.found, p_excludeMargin);
        if (!c.error)
            break;
    }
}

ptr_triangleSurface t_surface_tarv::NearestTriangleOfAll(t_vect3 p_point, t_vect3 p_dir, float p_distance) {
    ptr_triangleSurface found = nullptr;
    for (int32_t i = 0; i < GetNbPatchs(); ++i)
        GetPatch(i)->findNearestTriangle(p_point, p_dir, p_distance, found);
    return found;
}

bool t_surface_tarv::GetIntersectionLaPlusProche(t_vect3 p_point, t_vect3 p_vectNorme, t_vect3& pv_point_res,
                                                 ptr_triangleSurface& pv_ptr_triangleSurface,
                                                 bool& pv_InterOnMould, float p_seuilDistanceCarre,
                                                 bool p_UseNearestTriangleIfNoInterFound,
                                                 bool p_ExcludeSurfaceMargin) {
    pv_InterOnMould = false;
    const int32_t count = BeginLineCrossing();

    LineCrossing c;
    c.X = kNoPoint;
    // Such a line would be tried against every triangle of every patch, in vain.
    if (count > 0 && !direction_meets_nothing(p_vectNorme)) {
        // 1. The walk.
        WalkToLineCrossing(
            p_point, p_vectNorme, p_ExcludeSurfaceMargin,
            [&]() -> t_patch* {
                t_patch* start = nullptr;
                float bound = kStartBoundSq;
                for (int32_t i = 0; i < count; ++i)
                    if (GetPatch(i)->ImAmTheNearestOfLineAndPoint(p_point, p_vectNorme, bound,
                                                                  p_seuilDistanceCarre))
                        start = GetPatch(i);
                if (start == nullptr) {
                    bound = kStartBoundSq;
                    for (int32_t i = 0; i < count; ++i)
                        if (GetPatch(i)->ImAmTheNearestOfLine(p_point, p_vectNorme, bound))
                            start = GetPatch(i);
                }
                return start;
            },
            c);
        // 2. Every triangle, the patches nearest the point first.
        if (c.error) {
            std::vector<std::pair<float, t_patch*>> byDistance;
            byDistance.reserve(static_cast<size_t>(count));
            for (int32_t i = 0; i < count; ++i)
                byDistance.emplace_back(GetPatch(i)->distanceCarreAuCentre(p_point), GetPatch(i));
            std::stable_sort(byDistance.begin(), byDistance.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
            std::vector<t_patch*> order;
            order.reserve(byDistance.size());
            for (const auto& entry : byDistance)
                order.push_back(entry.second);
            SearchLineCrossing(p_point, p_vectNorme, p_ExcludeSurfaceMargin, order, c);
        }
        f_debug.nbIterationTriangle += c.iterations;
        pv_InterOnMould = !c.error;
        // 3. The plane of the triangle nearest the line.
        if (c.error && p_UseNearestTriangleIfNoInterFound) {
            t_patch* nearestPatch = nullptr;
            float bound = kOutlineBound;
            for (int32_t i = 0; i < count; ++i) {
                // An outline whose box lies beyond the nearest outline found cannot be nearer.
                if (!(GetPatch(i)->DistanceMinDroiteContourPatch(p_point, p_vectNorme) < bound))
                    continue;
                const float d = GetPatch(i)->findDistanceDroiteContourPatch(p_point, p_vectNorme);
                if (d < bound) {
                    bound = d;
                    nearestPatch = GetPatch(i);
                }
            }
            c.found = nullptr;
            if (nearestPatch != nullptr) {
                float distance = bound + kNearestTriangleSlack;
                nearestPatch->findNearestTriangle(p_point, p_vectNorme, distance, c.found);
            } else {
                c.found = NearestTriangleOfAll(p_point, p_vectNorme, kNearestTriangleBound);
            }
            c.error = c.found == nullptr || !crossing_with_plane(p_point, p_vectNorme, *c.found, c.X);
        }
    }
    if (c.error)
        pv_InterOnMould = false;
    return EndLineCrossing(c.error, c.X, c.found, pv_point_res, pv_ptr_triangleSurface);
}

t_vect3 t_surface_tarv::Point_SurfaceLePlusProche(t_vect3 p_point3D, t_vect3 p_vecteurNorme, bool& pv_out,
                                                  ptr_triangleSurface& p_ptr_triangleSurface,
                                                  bool& p_interOnMould, float p_seuilDistanceCarre,
                                                  bool p_UseNearestTriangleIfNoInterFound,
                                                  bool p_ExcludeSurfaceMargin) {
    if (!f_surface_is_OK) {
        BuildSurface();
        f_surface_is_OK = true;
    }
    t_vect3 result{};
    pv_out = !GetIntersectionLaPlusProche(p_point3D, p_vecteurNorme, result, p_ptr_triangleSurface,
                                          p_interOnMould, p_seuilDistanceCarre,
                                          p_UseNearestTriangleIfNoInterFound, p_ExcludeSurfaceMargin);
    return result;
}

t_vect3 t_surface_tarv::Point_SurfaceLePlusProche(t_vect3 p_point3D, t_vect3 p_vecteurNorme, bool& pv_out,
                                                  bool& p_interOnMould, float p_seuilDistanceCarre,
                                                  bool p_UseNearestTriangleIfNoInterFound) {
    ptr_triangleSurface triangle = nullptr;
    return Point_SurfaceLePlusProche(p_point3D, p_vecteurNorme, pv_out, triangle, p_interOnMould,
                                     p_seuilDistanceCarre, p_UseNearestTriangleIfNoInterFound, false);
}

bool t_surface_tarv::intersectionDroite(t_vect3 p_point, t_vect3 p_vecteurNorme, t_vect3& p_point_res,
                                        ptr_triangleSurface& p_ptr_triangleSurface, bool) {
    const int32_t count = BeginLineCrossing();
    LineCrossing c;
    c.X = kNoPoint;
    if (count > 0 && !direction_meets_nothing(p_vecteurNorme)) {
        WalkToLineCrossing(
            p_point, p_vecteurNorme, false,
            [&] {
                t_patch* start = GetPatch(0);
                float bound = kStartBoundSq;
                for (int32_t i = 0; i < count; ++i)
                    if (GetPatch(i)->ImAmTheNearestOfLine(p_point, p_vecteurNorme, bound))
                        start = GetPatch(i);
                return start;
            },
            c);
        if (c.error) {
            std::vector<t_patch*> order;
            order.reserve(static_cast<size_t>(count));
            for (int32_t i = 0; i < count; ++i)
                order.push_back(GetPatch(i));
            SearchLineCrossing(p_point, p_vecteurNorme, false, order, c);
        }
        f_debug.nbIterationTriangle += c.iterations;
        if (c.error) {
            c.found = NearestTriangleOfAll(p_point, p_vecteurNorme, kNearestTriangleBoundLine);
            c.error = c.found == nullptr || !crossing_with_plane(p_point, p_vecteurNorme, *c.found, c.X);
        }
    }
    return EndLineCrossing(c.error, c.X, c.found, p_point_res, p_ptr_triangleSurface);
}

t_vect3 t_surface_tarv::CalculNormaleLocaleApprox(t_vect3 p_pointProcheSurface) {
    if (!f_surface_is_OK)
        BuildSurface();
    bool out = true;
    bool onMould = false;
    ptr_triangleSurface triangle = nullptr;
    Point_SurfaceLePlusProche(p_pointProcheSurface, kVertical, out, triangle, onMould, f_seuilDistanceCarre,
                              true, false);
    return triangle != nullptr ? triangle->normal : kVertical;
}

bool t_surface_tarv::ProjeterPoly3DSurSurface(t_polygone_3d& p_poly3D,
                                              std::vector<ptr_triangleSurface>& p_refTriangles) {
    p_refTriangles.clear();
    bool all = true;
    for (int32_t i = 0; i < p_poly3D.GetCount(); ++i) {
        bool out = true;
        bool onMould = false;
        ptr_triangleSurface triangle = nullptr;
        const t_vect3 P = Point_SurfaceLePlusProche(p_poly3D.Items(i), kVertical, out, triangle, onMould,
                                                    kProjectionThresholdSq, true, false);
        if (out) {
            p_refTriangles.push_back(nullptr);
            all = false;
        } else {
            p_poly3D.set_element(i, P);
            p_refTriangles.push_back(triangle);
        }
    }
    return all;
}

} // namespace tv
