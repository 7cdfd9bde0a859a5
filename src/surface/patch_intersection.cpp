// Where a line meets the triangle mesh of a patch, and which triangle lies nearest a line.
#include "surface/patch.h"

#include "foundation/intersections.h"
#include "foundation/tolerances.h"
#include "foundation/triangle3d.h"
#include "foundation/vect_math.h"
#include "surface/surface_triangles.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tv {

namespace {

// A walk that has not met the line after this many triangles has gone astray.
constexpr int32_t kMaxWalkSteps = 26;
// A squared distance: the walk by centres moves only to a neighbour whose centre lies nearer
// the line than this.
constexpr float kWalkCentreBoundSq = 1e6f;
// A distance: the outline bound before any segment is measured (squared 1e10).
constexpr double kOutlineBoundSq = 1e10;

const t_vect3 kNoPoint{-1.0f, -1.0f, -1.0f};
// What a box's distance bound is lowered by, far beyond the rounding of a distance measured in
// single precision: a share of the bound, and a share of the coordinates' size (the rounding of
// the differences taken); no bound at all for coordinates beyond a size no sail reaches.
constexpr double kBoxDistanceSlack = 1e-2;
constexpr double kBoxDistanceRounding = 1e-4;
constexpr double kBoxDistanceMaxScale = 1e9;
// Triangles of a run of the exhaustive search: a row of cells is cut into runs of about this many.
constexpr int32_t kRunTriangles = 16;
constexpr float kInf = std::numeric_limits<float>::infinity();

size_t idx(int32_t i) {
    return static_cast<size_t>(i);
}

// True when the point of the edge line (start P, vector E) nearest the line (A, unit u) lies on
// the edge itself.
bool nearest_point_within_edge(t_vect3 P, t_vect3 E, t_vect3 A, t_vect3 u) {
    const t_vect3 n = vect3_cross(E, u);
    if (vect3_length_sq(n) <= kParallelCrossSq)
        return false;
    const t_vect3 m = vect3_cross(u, n);
    // m . (A - P), written with vect3_sub(P, A) = A - P.
    const float s = vect3_dot(m, vect3_sub(P, A));
    return s >= 0.0f && s <= vect3_dot(m, E);
}

// The squared distance of P from the line (A, unit u).
float distance_sq_to_line(t_vect3 P, t_vect3 A, t_vect3 u) {
    return vect3_distance_sq_to_line_dir(P, A, u);
}

// A lower bound of the distance between the line (A, u) and the points of the box [lo, hi], as the
// searches below measure it: the distance to the box's centre less its half diagonal, lowered
// again so that the distances measured to the points inside, with their rounding, never fall
// below it. 0 when the line may pass through the box, for a box that is empty or holds a value
// that is no number, and for coordinates beyond kBoxDistanceMaxScale.
double distance_min_to_box(t_vect3 A, t_vect3 u, t_vect3 lo, t_vect3 hi) {
    double w[3];
    double r2 = 0.0;
    double uu = 0.0;
    double wu = 0.0;
    double scale = 0.0;
    for (size_t i = 0; i < 3; ++i) {
        w[i] = (double(lo[i]) + double(hi[i])) / 2.0 - double(A[i]);
        const double h = (double(hi[i]) - double(lo[i])) / 2.0;
        r2 += h * h;
        uu += double(u[i]) * double(u[i]);
        wu += w[i] * double(u[i]);
        scale =
            std::max({scale, std::fabs(double(A[i])), std::fabs(double(lo[i])), std::fabs(double(hi[i]))});
    }
    // Beyond that size the squares of the single-precision measures overflow, and may come out as 0.
    if (!(uu > 0.0) || !(scale <= kBoxDistanceMaxScale))
        return 0.0;
    double d2 = 0.0;
    for (size_t i = 0; i < 3; ++i) {
        const double p = w[i] - wu / uu * double(u[i]);
        d2 += p * p;
    }
    // A vertex's distance is measured as |(A - P) x u|, which a direction shorter than unit scales
    // down.
    const double bound =
        (std::sqrt(d2) - std::sqrt(r2)) * std::sqrt(std::min(uu, 1.0)) * (1.0 - kBoxDistanceSlack) -
        kBoxDistanceRounding * scale;
    return std::isfinite(bound) && bound > 0.0 ? bound : 0.0;
}

// True when no point that went into the box had a number on one of the axes: the box is built with
// min and max, which pass over a value that is no number.
bool box_without_numbers(t_vect3 p_lo, t_vect3 p_hi) {
    return !(p_lo[0] <= p_hi[0]) || !(p_lo[1] <= p_hi[1]) || !(p_lo[2] <= p_hi[2]);
}

t_vect3 walk_failure(bool& pv_error, ptr_triangleSurface& pv_triangle) {
    pv_error = true;
    pv_triangle = nullptr;
    return kNoPoint;
}

} // namespace

t_vect3 t_patch::intersectWithLine2(t_vect3 p_A, t_vect3 p_uNorme, bool& pv_error, int32_t& pv_nbIteration,
                                    ptr_triangleSurface& pv_triangleIntersection,
                                    bool p_ExcludeSurfaceMargin) {
    ptr_triangleSurface current =
        pv_triangleIntersection != nullptr ? pv_triangleIntersection : f_currentTriangle;
    if (current == nullptr)
        return walk_failure(pv_error, pv_triangleIntersection);
    bool byCentres = true;
    int32_t previousNumero = -1;
    int32_t entryEdge = -1;
    t_vect3 reference{};
    for (int32_t step = 0; step < kMaxWalkSteps; ++step) {
        f_currentTriangle = current;
        ++pv_nbIteration;
        t_vect3 X{};
        if ((!p_ExcludeSurfaceMargin || !current->isTriangleMarge) &&
            line_triangle_intersection(p_A, p_uNorme, *current, X)) {
            pv_error = false;
            pv_triangleIntersection = current;
            return X;
        }
        if (byCentres) {
            ptr_triangleSurface best = nullptr;
            int32_t bestEdge = -1;
            float bound = kWalkCentreBoundSq;
            for (int32_t e = 0; e < 3; ++e) {
                ptr_triangleSurface n = current->neighbours[idx(e)];
                if (n == nullptr || (p_ExcludeSurfaceMargin && n->isTriangleMarge))
                    continue;
                const float d = distance_sq_to_line(n->centreGravite(), p_A, p_uNorme);
                if (d < bound) {
                    bound = d;
                    best = n;
                    bestEdge = e;
                }
            }
            if (best != nullptr && best->numero != previousNumero) {
                previousNumero = current->numero;
                entryEdge = bestEdge;
                current = best;
                continue;
            }
            // Going back where it came from: the centres alone cannot reach the line from here.
            byCentres = false;
            reference = current->centreGravite();
        }
        // Straight on in the plane that holds the line and the reference point.
        const t_vect3 H = vect3_project_on_line(reference, p_A, p_uNorme);
        t_vect3 towardLine = vect3_sub(reference, H);
        vect3_normalize(towardLine);
        t_polygone_3d outline;
        for (int32_t v = 0; v <= 3; ++v)
            outline.ajouter(*current->vertex[idx(v % 3)]);
        t_res_idpoly3d crossings;
        if (!outline.IntersectPlanePointTwoVectors(reference, towardLine, p_uNorme, crossings, 2))
            return walk_failure(pv_error, pv_triangleIntersection);
        int32_t slot = crossings.indice[1] == entryEdge ? 0 : 1;
        entryEdge = crossings.indice[idx(slot)];
        reference = crossings.point[idx(slot)];
        current = current->neighbours[idx(entryEdge)];
        if (current == nullptr || (p_ExcludeSurfaceMargin && current->isTriangleMarge))
            return walk_failure(pv_error, pv_triangleIntersection);
    }
    return walk_failure(pv_error, pv_triangleIntersection);
}

void t_patch::BuildTriangleRuns() {
    f_triangleRuns.clear();
    const auto n = static_cast<int32_t>(f_triangles.size());
    const int32_t cols = f_tailleMaillageForT;
    const int32_t rows = f_tailleMaillageForS;
    // Runs never straddle two rows of cells, where they would span the patch's width twice.
    int32_t rowLength = kRunTriangles;
    if (rows >= 2 && cols >= 2 && n == 2 * (rows - 1) * (cols - 1))
        rowLength = 2 * (cols - 1);
    const int32_t perRow = (rowLength + kRunTriangles - 1) / kRunTriangles;
    const int32_t runLength = (rowLength + perRow - 1) / perRow;
    auto add = [](TriangleRun& r, const TriangleRun& p) {
        for (size_t c = 0; c < 3; ++c) {
            r.lo[c] = std::min(r.lo[c], p.lo[c]);
            r.hi[c] = std::max(r.hi[c], p.hi[c]);
        }
        r.edgeL1 = std::max(r.edgeL1, p.edgeL1);
        for (size_t c = 0; c < 3; ++c) {
            r.crossLo[c] = std::min(r.crossLo[c], p.crossLo[c]);
            r.crossHi[c] = std::max(r.crossHi[c], p.crossHi[c]);
        }
        r.count += p.count;
        r.notMargin += p.notMargin;
        if (p.lastNotMargin >= 0)
            r.lastNotMargin = p.lastNotMargin;
    };
    constexpr double kInfD = std::numeric_limits<double>::infinity();
    TriangleRun empty;
    empty.lo = {kInf, kInf, kInf};
    empty.hi = {-kInf, -kInf, -kInf};
    empty.crossLo = {kInfD, kInfD, kInfD};
    empty.crossHi = {-kInfD, -kInfD, -kInfD};
    f_allTriangles = empty;
    f_crossableRuns.clear();
    f_crossable.assign(idx(n), 0);
    for (int32_t rowStart = 0; rowStart < n; rowStart += rowLength) {
        const int32_t rowEnd = std::min(n, rowStart + rowLength);
        for (int32_t first = rowStart; first < rowEnd; first += runLength) {
            TriangleRun run = empty;
            run.first = first;
            TriangleRun crossable = empty;
            crossable.first = first;
            for (int32_t i = first; i < std::min(rowEnd, first + runLength); ++i) {
                const t_triangleSurface& t = f_triangles[idx(i)];
                TriangleRun one = empty;
                one.count = 1;
                if (!t.isTriangleMarge) {
                    one.notMargin = 1;
                    one.lastNotMargin = i;
                }
                bool finite = true;
                bool noNumber = false;
                for (const t_vect3* v : t.vertex) {
                    if (v == nullptr) {
                        finite = false;
                        continue;
                    }
                    for (size_t c = 0; c < 3; ++c) {
                        finite = finite && std::isfinite((*v)[c]);
                        noNumber = noNumber || std::isnan((*v)[c]);
                        one.lo[c] = std::min(one.lo[c], (*v)[c]);
                        one.hi[c] = std::max(one.hi[c], (*v)[c]);
                    }
                }
                // A vertex difference is no longer, as a sum of magnitudes, than the box's sides.
                one.edgeL1 = (one.hi[0] - one.lo[0]) + (one.hi[1] - one.lo[1]) + (one.hi[2] - one.lo[2]);
                if (!finite || !std::isfinite(one.edgeL1))
                    one.edgeL1 = kInf; // always tried
                else
                    one.crossLo = one.crossHi = triangle_edges_cross(t.edges(0), t.edges2inversee());
                add(run, one);
                // A vertex that is no number makes an edge and the determinant no number: the test
                // rejects such a triangle whatever the line (a mould built from a damaged design
                // may hold nothing else).
                f_crossable[idx(i)] = noNumber ? 0 : 1;
                if (!noNumber)
                    add(crossable, one);
            }
            f_triangleRuns.push_back(run);
            f_crossableRuns.push_back(crossable);
            add(f_allTriangles, run);
        }
    }
    f_notMarginBefore.assign(idx(n) + 1, 0);
    for (int32_t i = 0; i < n; ++i)
        f_notMarginBefore[idx(i) + 1] =
            f_notMarginBefore[idx(i)] + (f_triangles[idx(i)].isTriangleMarge ? 0 : 1);
    f_runTree.clear();
    if (!f_triangleRuns.empty()) {
        f_runTree.reserve(2 * f_triangleRuns.size());
        BuildRunTree(0, static_cast<int32_t>(f_triangleRuns.size()));
    }
    f_triangleRunsOk = true;
}

int32_t t_patch::BuildRunTree(int32_t p_first, int32_t p_last) {
    const auto at = static_cast<int32_t>(f_runTree.size());
    f_runTree.emplace_back();
    RunTreeNode node;
    if (p_last - p_first == 1) {
        // The run's triangles that the line may cross.
        const TriangleRun& run = f_crossableRuns[idx(p_first)];
        node.crossable = run.count;
        node.lo = run.lo;
        node.hi = run.hi;
        node.edgeL1 = run.edgeL1;
        node.crossLo = run.crossLo;
        node.crossHi = run.crossHi;
        node.run = p_first;
    } else {
        // Halves in index order: the search visits the earlier half first.
        const int32_t middle = p_first + (p_last - p_first) / 2;
        const RunTreeNode a = f_runTree[idx(BuildRunTree(p_first, middle))];
        const RunTreeNode b = f_runTree[idx(BuildRunTree(middle, p_last))];
        for (size_t c = 0; c < 3; ++c) {
            node.lo[c] = std::min(a.lo[c], b.lo[c]);
            node.hi[c] = std::max(a.hi[c], b.hi[c]);
        }
        node.edgeL1 = std::max(a.edgeL1, b.edgeL1);
        node.crossable = a.crossable + b.crossable;
        for (size_t c = 0; c < 3; ++c) {
            node.crossLo[c] = std::min(a.crossLo[c], b.crossLo[c]);
            node.crossHi[c] = std::max(a.crossHi[c], b.crossHi[c]);
        }
    }
    node.next = static_cast<int32_t>(f_runTree.size());
    f_runTree[idx(at)] = node;
    return at;
}

int32_t t_patch::TriedUpTo(int32_t p_index, bool p_ExcludeSurfaceMargin) const {
    return p_ExcludeSurfaceMargin ? f_notMarginBefore[idx(p_index) + 1] : p_index + 1;
}

void t_patch::PassOverRun(const TriangleRun& p_run, bool p_ExcludeSurfaceMargin, int32_t& pv_nbIteration) {
    const int32_t last = p_ExcludeSurfaceMargin ? p_run.lastNotMargin : p_run.first + p_run.count - 1;
    if (p_run.count > 0 && last >= 0)
        f_currentTriangle = &f_triangles[idx(last)];
    pv_nbIteration += p_ExcludeSurfaceMargin ? p_run.notMargin : p_run.count;
}

t_vect3 t_patch::intersectWithLine2_all(t_vect3 p_A, t_vect3 p_uNorme, bool& pv_error,
                                        int32_t& pv_nbIteration, ptr_triangleSurface& pv_triangleIntersection,
                                        bool p_ExcludeSurfaceMargin) {
    if (!f_triangleRunsOk)
        BuildTriangleRuns();
    // The subtrees come in index order, so the first hit met is the loop's: the triangles before
    // it were tried or lie in boxes the line misses, which hold no triangle it could hit (the box
    // test is the runs' own, sound for any triangles inside a box with edges no longer).
    size_t i = 0;
    while (i < f_runTree.size()) {
        const RunTreeNode& node = f_runTree[i];
        // Nor can the line cross triangles that all lie parallel to it, which a line along a flat
        // stretch of the surface meets by the hundred.
        if (node.crossable == 0 ||
            !line_may_meet_triangles_in_box(p_A, p_uNorme, node.lo, node.hi, node.edgeL1) ||
            !line_may_cross_planes_in_box(p_uNorme, node.crossLo, node.crossHi, node.edgeL1)) {
            i = idx(node.next);
            continue;
        }
        if (node.run < 0) {
            ++i;
            continue;
        }
        const TriangleRun& run = f_triangleRuns[idx(node.run)];
        for (int32_t k = run.first; k < run.first + run.count; ++k) {
            t_triangleSurface& t = f_triangles[idx(k)];
            if ((p_ExcludeSurfaceMargin && t.isTriangleMarge) || f_crossable[idx(k)] == 0)
                continue;
            t_vect3 X{};
            if (line_triangle_intersection(p_A, p_uNorme, t, X)) {
                f_currentTriangle = &t;
                pv_nbIteration += TriedUpTo(k, p_ExcludeSurfaceMargin);
                pv_error = false;
                pv_triangleIntersection = &t;
                return X;
            }
        }
        i = idx(node.next);
    }
    PassOverRun(f_allTriangles, p_ExcludeSurfaceMargin, pv_nbIteration);
    return walk_failure(pv_error, pv_triangleIntersection);
}

t_vect3 t_patch::intersectWithLine2_inOrder(t_vect3 p_A, t_vect3 p_uNorme, bool& pv_error,
                                            int32_t& pv_nbIteration,
                                            ptr_triangleSurface& pv_triangleIntersection,
                                            bool p_ExcludeSurfaceMargin) {
    if (!f_triangleRunsOk)
        BuildTriangleRuns();
    // Runs the line cannot hit are passed over as if each of their triangles had been tried.
    auto missed = [&](const TriangleRun& r) {
        return r.count > 0 && !line_may_meet_triangles_in_box(p_A, p_uNorme, r.lo, r.hi, r.edgeL1);
    };
    if (missed(f_allTriangles)) {
        PassOverRun(f_allTriangles, p_ExcludeSurfaceMargin, pv_nbIteration);
        return walk_failure(pv_error, pv_triangleIntersection);
    }
    for (const TriangleRun& run : f_triangleRuns) {
        if (missed(run)) {
            PassOverRun(run, p_ExcludeSurfaceMargin, pv_nbIteration);
            continue;
        }
        for (int32_t i = run.first; i < run.first + run.count; ++i) {
            t_triangleSurface& t = f_triangles[idx(i)];
            if (p_ExcludeSurfaceMargin && t.isTriangleMarge)
                continue;
            f_currentTriangle = &t;
            ++pv_nbIteration;
            t_vect3 X{};
            if (line_triangle_intersection(p_A, p_uNorme, t, X)) {
                pv_error = false;
                pv_triangleIntersection = &t;
                return X;
            }
        }
    }
    return walk_failure(pv_error, pv_triangleIntersection);
}

void t_patch::findNearestTriangle(t_vect3 p_A, t_vect3 p_uNorme, float& pv_distMinFound,
                                  ptr_triangleSurface& pv_triangleIntersection) {
    // Squared bounds may exceed the float range (a bound of 1e20 is asked for).
    double bound = double(pv_distMinFound) * double(pv_distMinFound);
    if (!f_triangleRunsOk)
        BuildTriangleRuns();
    for (const TriangleRun& run : f_triangleRuns) {
        // A run whose vertices all hold a coordinate that is no number measures no distance.
        if (box_without_numbers(run.lo, run.hi))
            continue;
        // No triangle of a run whose box lies beyond the nearest found can be nearer.
        const double beyond = distance_min_to_box(p_A, p_uNorme, run.lo, run.hi);
        if (beyond * beyond > bound)
            continue;
        for (int32_t i = run.first; i < run.first + run.count; ++i)
            NearerTriangle(f_triangles[idx(i)], p_A, p_uNorme, bound, pv_triangleIntersection);
    }
    pv_distMinFound = static_cast<float>(std::sqrt(bound));
}

void t_patch::NearerTriangle(t_triangleSurface& t, t_vect3 p_A, t_vect3 p_uNorme, double& pv_bound,
                             ptr_triangleSurface& pv_triangleIntersection) {
    for (int32_t e = 0; e < 3; ++e) {
        const t_vect3 P = *t.vertex[idx(e)];
        const t_vect3& E = t.edges(e);
        const double d = vect3_line_line_distance_sq(p_A, p_uNorme, P, E);
        if (d < pv_bound && nearest_point_within_edge(P, E, p_A, p_uNorme)) {
            pv_bound = d;
            pv_triangleIntersection = &t;
        }
    }
    for (int32_t v = 0; v < 3; ++v) {
        const double d = distance_sq_to_line(*t.vertex[idx(v)], p_A, p_uNorme);
        if (d < pv_bound) {
            pv_bound = d;
            pv_triangleIntersection = &t;
        }
    }
}

float t_patch::DistanceMinDroiteContourPatch(t_vect3 p_A, t_vect3 p_uNorme) {
    const t_polygone_3d& contour = GetContour();
    if (!f_contourBoxOk) {
        f_contourLo = {kInf, kInf, kInf};
        f_contourHi = {-kInf, -kInf, -kInf};
        for (int32_t i = 0; i < contour.GetCount(); ++i) {
            const t_vect3 p = contour.Items(i);
            for (size_t c = 0; c < 3; ++c) {
                f_contourLo[c] = std::min(f_contourLo[c], p[c]);
                f_contourHi[c] = std::max(f_contourHi[c], p[c]);
            }
        }
        f_contourBoxOk = true;
    }
    // An outline without segments measures as the bound the search starts from.
    if (contour.GetCount() < 2)
        return 0.0f;
    // So does one whose points all hold a coordinate that is no number: each of its distances is
    // no number, and the measure stays at its starting bound.
    if (box_without_numbers(f_contourLo, f_contourHi))
        return static_cast<float>(std::sqrt(kOutlineBoundSq));
    // The measure stops at its starting bound.
    return static_cast<float>(
        std::min(distance_min_to_box(p_A, p_uNorme, f_contourLo, f_contourHi), std::sqrt(kOutlineBoundSq)));
}

float t_patch::findDistanceDroiteContourPatch(t_vect3 p_A, t_vect3 p_uNorme) {
    const t_polygone_3d& contour = GetContour();
    double bound = kOutlineBoundSq;
    for (int32_t i = 0; i + 1 < contour.GetCount(); ++i) {
        const t_vect3 P = contour.Items(i);
        const t_vect3 E = vect3_sub(P, contour.Items(i + 1));
        const double d = vect3_line_line_distance_sq(p_A, p_uNorme, P, E);
        if (d < bound && nearest_point_within_edge(P, E, p_A, p_uNorme)) {
            bound = d;
        } else {
            const double end = distance_sq_to_line(contour.Items(i + 1), p_A, p_uNorme);
            if (end < bound)
                bound = end;
        }
    }
    return static_cast<float>(std::sqrt(bound));
}

bool t_patch::ImAmTheNearestOfLine(t_vect3 p_A, t_vect3 p_uNorme, float& p_distCarre) {
    if (f_triangles.empty()) {
        f_currentTriangle = nullptr;
        return false;
    }
    f_currentTriangle = &f_triangles[f_triangles.size() / 2];
    const float d = distance_sq_to_line(*f_currentTriangle->vertex[0], p_A, p_uNorme);
    if (d < p_distCarre) {
        p_distCarre = d;
        return true;
    }
    return false;
}

bool t_patch::ImAmTheNearestOfLineAndPoint(t_vect3 p_A, t_vect3 p_uNorme, float& p_distCarreLine,
                                           float p_seuilDistPointCarre) {
    if (f_triangles.empty()) {
        f_currentTriangle = nullptr;
        return false;
    }
    const t_vect3 middle = *f_triangles[f_triangles.size() / 2].vertex[0];
    if (!(vect3_distance_sq(middle, p_A) < p_seuilDistPointCarre))
        return false;
    return ImAmTheNearestOfLine(p_A, p_uNorme, p_distCarreLine);
}

} // namespace tv
