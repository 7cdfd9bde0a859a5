// The only translation unit that includes CGAL: its mesher templates cost about 20 s and 1 GB of
// memory to compile, so they are instantiated here once.
#include "triangulator/mesher.h"

#include "platform/number_text.h"
#include "triangulator/locator.h"

// CGAL's own checks stay on in release builds too: near-degenerate input (segments a few
// nanoradians apart) trips them, and without them the mesher goes on to crash.
#define CGAL_DEBUG
#include <CGAL/exceptions.h>

#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Constrained_triangulation_plus_2.h>
#include <CGAL/Delaunay_mesh_face_base_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Mesh_2/Refine_faces.h>
#include <CGAL/Spatial_sort_traits_adapter_2.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>
#include <CGAL/property_map.h>
#include <CGAL/spatial_sort.h>

// The visitor header relies on what the edge level brings in first.
#include <CGAL/Mesh_2/Refine_edges_with_clusters.h>

#include <CGAL/Mesh_2/Refine_edges_visitor.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <numbers>
#include <queue>
#include <unordered_set>

namespace tv::triangulator {

namespace {

using K = CGAL::Exact_predicates_inexact_constructions_kernel;
using Point = K::Point_2;

// Not a distance: the share of a squared radius given up to rounding, so that a vertex on the
// circle itself does not count as within it.
constexpr double kRadiusRoundingShare = 1e-9;
// Not a distance: two areas of a region that differ by no more than this share of the earlier one
// are the same region.
constexpr double kSameAreaShare = 1e-9;

struct VertexInfo {
    int id = -1;  // index among the input vertices, then among crossing points; -1 for added vertices
    int out = -1; // index in the result's vertex table
};

// A mesh face that knows whether it waits in the queue of bad faces, and under which entry.
template <class Base = CGAL::Delaunay_mesh_face_base_2<K>> class QueuedFace : public Base {
public:
    template <class Tds2> struct Rebind_TDS {
        using Other = QueuedFace<typename Base::template Rebind_TDS<Tds2>::Other>;
    };
    using Base::Base;

    uint64_t queue_entry = 0; // the number of its live entry in the queue; 0: not queued
    // When refining, the earlier mesh's triangle that this face was found to repeat; faces are
    // reshaped in place, so it is checked against the face's corners before use.
    int earlier = -1;
};

using Vb = CGAL::Triangulation_vertex_base_with_info_2<VertexInfo, K>;
using Fb = QueuedFace<>;
using Tds = CGAL::Triangulation_data_structure_2<Vb, Fb>;
// Exact_predicates_tag: crossing segments are split at a computed crossing point instead of failing.
using Cdt = CGAL::Constrained_Delaunay_triangulation_2<K, Tds, CGAL::Exact_predicates_tag>;
using CdtPlus = CGAL::Constrained_triangulation_plus_2<Cdt>;

uint64_t edge_key(int a, int b) {
    if (a > b)
        std::swap(a, b);
    return (uint64_t(uint32_t(a)) << 32) | uint32_t(b);
}

// The triangulation as the mesher sees it, with the set of segment pieces that must stay whole.
class Tr : public CdtPlus {
public:
    bool is_protected(Vertex_handle a, Vertex_handle b) const {
        if (protected_edges.empty() || a->info().id < 0 || b->info().id < 0)
            return false;
        return protected_edges.count(edge_key(a->info().id, b->info().id)) != 0;
    }
    bool protecting() const { return !protected_edges.empty(); }

    std::unordered_set<uint64_t> protected_edges; // keyed by the vertices' ids
    // Set while the mesher tries a face's centroid in place of a circumcenter it may not use.
    bool substitute_point = false;
};

using Vh = Tr::Vertex_handle;
using Fh = Tr::Face_handle;
using MeshZone = CGAL::Triangulation_mesher_level_traits_2<Tr>::Zone;

bool encroaches(const Point& a, const Point& b, const Point& p) {
    return CGAL::angle(a, p, b) != CGAL::ACUTE;
}

bool in_mesh(const Tr& tr, Fh f) {
    return !tr.is_infinite(f) && f->is_in_domain();
}

// Gabriel conformity of constrained edges, under which a protected edge always counts as
// conforming so that the mesher never queues it for splitting.
struct ProtectedGabriel {
    bool operator()(const Tr& tr, const Fh& fh, int i) const {
        Vh va = fh->vertex(Tr::cw(i)), vb = fh->vertex(Tr::ccw(i));
        if (tr.is_protected(va, vb))
            return true;
        Vh vi = fh->vertex(i), mvi = tr.tds().mirror_vertex(fh, i);
        return (tr.is_infinite(vi) || !encroaches(va->point(), vb->point(), vi->point())) &&
               (tr.is_infinite(mvi) || !encroaches(va->point(), vb->point(), mvi->point()));
    }
    bool operator()(const Tr& tr, const Vh& va, const Vh& vb) const {
        Fh fh;
        int i = 0;
        tr.is_edge(va, vb, fh, i);
        return (*this)(tr, fh, i);
    }
    bool operator()(const Tr& tr, const Fh& fh, int i, const Point& p) const {
        return (*this)(tr, fh->vertex(Tr::cw(i)), fh->vertex(Tr::ccw(i)), p);
    }
    bool operator()(const Tr& tr, const Vh& va, const Vh& vb, const Point& p) const {
        return tr.is_protected(va, vb) || !encroaches(va->point(), vb->point(), p);
    }
};

bool zone_has(const MeshZone& z, Fh f) {
    return std::find(z.faces.begin(), z.faces.end(), f) != z.faces.end();
}

// Whether a vertex lies closer to p than `radius` (less a rounding margin), seen from p or hidden
// behind segments: the faces that the disk around p overlaps are searched across segments too.
bool vertex_within(const Tr& tr, const Point& p, double radius, Fh start) {
    const double limit = radius * radius * (1 - kRadiusRoundingShare);
    std::vector<Fh> pending{start};
    std::unordered_set<const void*> seen{&*start};
    while (!pending.empty()) {
        Fh f = pending.back();
        pending.pop_back();
        for (int i = 0; i < 3; ++i) {
            Vh v = f->vertex(i);
            if (!tr.is_infinite(v) && CGAL::squared_distance(p, v->point()) < limit)
                return true;
        }
        for (int i = 0; i < 3; ++i) {
            Fh n = f->neighbor(i);
            if (tr.is_infinite(n) || seen.count(&*n))
                continue;
            K::Segment_2 edge(f->vertex(Tr::cw(i))->point(), f->vertex(Tr::ccw(i))->point());
            if (CGAL::squared_distance(p, edge) < radius * radius) {
                seen.insert(&*n);
                pending.push_back(n);
            }
        }
    }
    return false;
}

// Whether inserting p, with its conflict zone z, must be given up because segments are kept whole.
// The mesh is then not Gabriel, so a circumcenter may lie beyond a segment or outside the mesh,
// where the zone cannot take it; and its circle may hold vertices hidden behind a segment, so that
// it would land closer to them than its own triangle's corners. Such points pull refinement ever
// closer together across narrow gaps between kept segments, and it would never end; a circumcenter
// whose circle is truly empty keeps every new vertex farther from the others than the short edge
// of the triangle it mends, which is what makes refinement end. `radius`: the circle's radius, 0
// for a point that is no circumcenter.
bool blocked_by_protection(const Tr& tr, const K::Point_2& p, const MeshZone& z, double radius) {
    bool reachable = false;
    if (z.locate_type == Tr::FACE) {
        reachable = zone_has(z, z.fh) && in_mesh(tr, z.fh);
    } else if (z.locate_type == Tr::EDGE && !z.fh->is_constrained(z.i)) {
        Fh n = z.fh->neighbor(z.i);
        reachable = zone_has(z, z.fh) && zone_has(z, n) && in_mesh(tr, z.fh) && in_mesh(tr, n);
    } // on a vertex, on a segment or outside the triangulation: never
    if (!reachable)
        return true;
    return radius > 0 && vertex_within(tr, p, radius, z.fh);
}

class ProtectedEdgesBase : public CGAL::Mesh_2::Refine_edges_base_with_clusters<Tr, ProtectedGabriel> {
    using Super = CGAL::Mesh_2::Refine_edges_base_with_clusters<Tr, ProtectedGabriel>;

public:
    ProtectedEdgesBase(Tr& cdt, CGAL::Mesh_2::Clusters<Tr>& edge_clusters) : Super(cdt, edge_clusters) {}

    CGAL::Mesher_level_conflict_status test_point_conflict_from_superior_impl(const K::Point_2& p,
                                                                              MeshZone& z) {
        CGAL::Mesher_level_conflict_status status = Super::test_point_conflict_from_superior_impl(p, z);
        const Tr& cdt = this->triangulation_ref_impl();
        if (status != CGAL::NO_CONFLICT || !cdt.protecting())
            return status;
        double radius = cdt.substitute_point
                            ? 0.0
                            : std::sqrt(CGAL::squared_distance(p, z.parent_face->vertex(0)->point()));
        if (blocked_by_protection(cdt, p, z, radius))
            return CGAL::CONFLICT_AND_ELEMENT_SHOULD_BE_DROPPED;
        return CGAL::NO_CONFLICT;
    }
};

using EdgesLevel = CGAL::Mesh_2::Refine_edges_with_clusters<Tr, ProtectedGabriel, ProtectedEdgesBase>;

Point2 to_point2(const Point& p) {
    return {p.x(), p.y()};
}

// The maximum area at a point: the global bound, and the bound of the earlier mesh's triangle that
// holds the point.
struct AreaBound {
    double global = 0;
    const TriangleLocator* mesh = nullptr;
    const std::vector<double>* per_triangle = nullptr;

    // The earlier triangle found last: the points asked about come in runs close together (the
    // corners of a face, the faces around a new vertex), so it often holds the next one too.
    mutable int last = -1;
    mutable int last_centre = -1; // the one that held the centroid of the face sized last

    double at(Point2 p) const {
        double bound = global;
        if (mesh) {
            int t = last >= 0 && mesh->strictly_inside(last, p) ? last : mesh->FindNearest(p);
            last = t;
            if (t >= 0) {
                double b = (*per_triangle)[size_t(t)];
                if (b > 0 && (bound <= 0 || b < bound))
                    bound = b;
            }
        }
        return bound;
    }

    // The points whose bounds make a face's bound: its centroid and a point just inside each
    // corner. The earlier mesh is triangulated anew, so a face can straddle earlier triangles, and
    // its centroid alone may miss the one that asks for small triangles.
    static std::array<Point2, 4> samples(Point2 a, Point2 b, Point2 c) {
        Point2 g{(a.x + b.x + c.x) / 3.0, (a.y + b.y + c.y) / 3.0};
        return {g, Point2{a.x + (g.x - a.x) * 0.1, a.y + (g.y - a.y) * 0.1},
                Point2{b.x + (g.x - b.x) * 0.1, b.y + (g.y - b.y) * 0.1},
                Point2{c.x + (g.x - c.x) * 0.1, c.y + (g.y - c.y) * 0.1}};
    }

    // The bound of earlier triangle t, for points clear of its sides.
    double at_triangle(int t) const {
        double b = (*per_triangle)[size_t(t)];
        return b > 0 && (global <= 0 || b < global) ? b : global;
    }

    // The earlier triangle that face f repeats, or -1: where the earlier triangles do not overlap
    // (as with bounds from below), every point clear of its sides finds it, and so its bound is
    // the face's.
    int repeated(const Fh& f) const {
        const int earlier = f->earlier;
        const int ia = f->vertex(0)->info().id, ib = f->vertex(1)->info().id, ic = f->vertex(2)->info().id;
        // Faces made by refinement have an added corner (no input number) and a stale `earlier`.
        if (earlier < 0 || ia < 0 || ib < 0 || ic < 0 || !has_lower_bounds())
            return -1;
        for (int v : mesh->GetTriangles()[size_t(earlier)])
            if (v != ia && v != ib && v != ic)
                return -1;
        return earlier;
    }

    // A face's area over its bound, the smallest of the bounds at its sample points (0 where no
    // bound applies); or, where the bounds from below show that it cannot exceed 1, its area over
    // their smallest, which is no larger. A corner's point is not looked up either where its bound
    // from below is no smaller than the bound found so far. A face that repeats an earlier triangle
    // takes that triangle's bound.
    double size_of_face(Point2 a, Point2 b, Point2 c, double area, int repeats) const {
        if (repeats >= 0) {
            double bound = at_triangle(repeats);
            return bound > 0 ? area / bound : 0;
        }
        const auto s = samples(a, b, c);
        const bool lower_bounds = has_lower_bounds();
        std::array<double, 4> lower{};
        if (lower_bounds) {
            double smallest = global > 0 ? global : std::numeric_limits<double>::infinity();
            for (size_t k = 0; k < s.size(); ++k) {
                lower[k] = lower_at(s[k]);
                smallest = std::min(smallest, lower[k]);
            }
            if (std::isinf(smallest))
                return 0;
            if (area <= smallest)
                return area / smallest;
        }
        // Faces come in fans around a new vertex: the centroid is first tried in the triangle that
        // held the previous face's, and each corner's point in the one holding this centroid, which
        // gives no smaller bound. Where the earlier triangles do not overlap (as with bounds from
        // below), a point clear of a triangle's sides finds that triangle.
        if (lower_bounds && last_centre >= 0 && last_centre != last &&
            mesh->strictly_inside(last_centre, s[0]))
            last = last_centre;
        double bound = at(s[0]);
        const int centre = last;
        last_centre = centre;
        if (mesh)
            for (size_t k = 1; k < s.size(); ++k) {
                if (lower_bounds && bound > 0 && lower[k] >= bound)
                    continue;
                if (lower_bounds && centre >= 0 && centre != last && mesh->strictly_inside(centre, s[k]))
                    continue;
                double near_corner = at(s[k]);
                if (near_corner > 0 && (bound <= 0 || near_corner < bound))
                    bound = near_corner;
            }
        return bound > 0 ? area / bound : 0;
    }

    // Bounds from below, without lookups; only where set_up_lower_bounds was called.
    bool has_lower_bounds() const { return !lowest.empty(); }
    // No larger than the bound at p, if any: +infinity where p can get none.
    double lower_at(Point2 p) const {
        bool near_border = false;
        const Lowest& l = lowest[mesh->CellNear(p, near_border)];
        return near_border ? l.near : l.listed;
    }

    // A point of the region meshed now lies in an earlier triangle, which is listed in the point's
    // bucket. Rounding can leave the point a hair outside: the triangle's frame, and so its
    // bucket, is then still the point's unless the point lies at a bucket's border, and the nearest
    // triangle, which then gives the bound, lies among the neighbouring buckets. So the smallest
    // positive bound listed in a bucket bounds the lookups of points clear of its border from
    // below, and that over the bucket and its eight neighbours those of the others, as long as the
    // region meshed now lies within the earlier triangles, which the caller checks.
    void set_up_lower_bounds() {
        const size_t cells = mesh->GetCellCount();
        const long columns = mesh->GetColumns(), rows = long(cells) / std::max(columns, 1L);
        constexpr double none = std::numeric_limits<double>::infinity();
        std::vector<double> listed(cells, none);
        for (size_t c = 0; c < cells; ++c)
            for (int t : mesh->CellTriangles(c)) {
                double b = (*per_triangle)[size_t(t)];
                if (b > 0)
                    listed[c] = std::min(listed[c], b);
            }
        lowest.assign(cells, {});
        for (long y = 0; y < rows; ++y)
            for (long x = 0; x < columns; ++x) {
                double near = none;
                for (long ny = std::max(y - 1, 0L); ny <= std::min(y + 1, rows - 1); ++ny)
                    for (long nx = std::max(x - 1, 0L); nx <= std::min(x + 1, columns - 1); ++nx)
                        near = std::min(near, listed[size_t(ny * columns + nx)]);
                size_t c = size_t(y * columns + x);
                lowest[c] = {float_below(listed[c]), float_below(near)};
            }
    }

    // The largest float no larger than v: the bounds from below take half the memory, which the
    // refinement reads all over the region.
    static float float_below(double v) {
        if (std::isinf(v))
            return std::numeric_limits<float>::infinity();
        float f = float(std::min(v, double(std::numeric_limits<float>::max())));
        return double(f) > v ? std::nextafter(f, 0.0f) : f;
    }

    // Per bucket of the earlier mesh's locator, the smallest positive bound listed in it, and over
    // it and its neighbours.
    struct Lowest {
        float listed = 0, near = 0;
    };
    std::vector<Lowest> lowest;
};

struct Criteria {
    struct Quality {
        double sine = 1; // squared sine of the smallest angle
        double size = 0; // area over the area bound; above 1 the face must be split

        // True when *this goes first: oversized faces, largest first, then the worst shaped.
        bool operator<(const Quality& q) const {
            if (size > 1)
                return q.size > 1 ? size > q.size : true;
            if (q.size > 1)
                return false;
            return sine < q.sine;
        }
    };

    class Is_bad {
    public:
        Is_bad(double bound, const AreaBound* area) : f_bound(bound), f_area(area) {}

        CGAL::Mesh_2::Face_badness operator()(const Quality& q) const {
            if (q.size > 1)
                return CGAL::Mesh_2::IMPERATIVELY_BAD;
            return q.sine < f_bound ? CGAL::Mesh_2::BAD : CGAL::Mesh_2::NOT_BAD;
        }

        CGAL::Mesh_2::Face_badness operator()(const Fh& fh, Quality& q) const {
            const Point& pa = fh->vertex(0)->point();
            const Point& pb = fh->vertex(1)->point();
            const Point& pc = fh->vertex(2)->point();
            double area = CGAL::area(pa, pb, pc);
            // Within 1 the size only counts as not above it, which lets most faces, far below their
            // bound, go without lookups.
            q.size = 0;
            if (f_area) {
                q.size = f_area->size_of_face(to_point2(pa), to_point2(pb), to_point2(pc), area,
                                              f_area->repeated(fh));
            }
            if (q.size > 1) {
                q.sine = 1;
                return CGAL::Mesh_2::IMPERATIVELY_BAD;
            }
            double e[3] = {CGAL::squared_distance(pb, pc), CGAL::squared_distance(pc, pa),
                           CGAL::squared_distance(pa, pb)};
            std::sort(e, e + 3);
            // The smallest angle lies between the two longest edges.
            q.sine = 4 * area * area / (e[1] * e[2]);
            return (*this)(q);
        }

    private:
        double f_bound;
        const AreaBound* f_area;
    };

    double bound = 0; // squared sine of the minimum angle
    const AreaBound* area = nullptr;

    Is_bad is_bad_object() const { return Is_bad(bound, area); }
};

// The order of the queue of bad faces as one number: oversized faces first, the largest first
// (negative keys), then the worst shaped (the squared sine, from 0 up). Faces of equal key keep
// the order in which they were queued.
double queue_key(const Criteria::Quality& q) {
    return q.size > 1 ? -q.size : q.sine;
}

Criteria::Quality quality_of_key(double key) {
    Criteria::Quality q;
    if (key < 0) {
        q.size = -key;
        q.sine = 1;
    } else {
        q.sine = key;
    }
    return q;
}

// Face refinement that, when segments are protected and the circumcenter of an oversized face
// cannot be used, inserts the face's centroid instead, so that area bounds hold next to segments
// kept whole. Badly shaped faces whose circumcenter cannot be used are left as they are.
//
// It also keeps its own queue of bad faces: a binary heap of plain entries (key, number, face),
// where the library's ordered map compares faces by their corner points, which costs several
// cache misses per comparison and made the time per triangle double from 100,000 to 1,000,000
// triangles. A face knows the number of its live entry; an entry whose face no longer carries its
// number (the face was destroyed, or reused for another one) is skipped when it comes up.
template <class Previous>
class ProtectedFacesBase : public CGAL::Mesh_2::Refine_faces_base<Tr, Criteria, Previous> {
    using Super = CGAL::Mesh_2::Refine_faces_base<Tr, Criteria, Previous>;

public:
    ProtectedFacesBase(Tr& cdt, Criteria& face_criteria, Previous& previous_level)
        : Super(cdt, face_criteria, previous_level) {}

    K::Point_2 refinement_point_impl(const Fh& f) {
        Tr& cdt = this->triangulation_ref_impl();
        cdt.substitute_point = false;
        K::Point_2 c = cdt.circumcenter(f);
        if (!cdt.protecting() || this->current_badness != CGAL::Mesh_2::IMPERATIVELY_BAD)
            return c;
        double radius = std::sqrt(CGAL::squared_distance(c, f->vertex(0)->point()));
        if (!blocked_by_protection(cdt, c, this->conflicts_zone_impl(c, f), radius))
            return c;
        // Inside its own face the centroid always fits, and each one shrinks the face's area.
        cdt.substitute_point = true;
        return CGAL::centroid(f->vertex(0)->point(), f->vertex(1)->point(), f->vertex(2)->point());
    }

    // The queue's operations, in place of the library's.

    void scan_triangulation_impl() {
        f_queue.clear();
        f_alive.clear();
        f_live = 0;
        Tr& cdt = this->triangulation_ref_impl();
        for (auto f = cdt.finite_faces_begin(); f != cdt.finite_faces_end(); ++f) {
            f->queue_entry = 0;
            if (f->is_in_domain())
                push_if_bad(f);
        }
    }

    bool no_longer_element_to_refine_impl() {
        drop_stale_entries();
        return f_queue.empty();
    }

    Fh get_next_element_impl() {
        drop_stale_entries();
        const Entry& e = f_queue.front();
        this->current_badness = this->is_bad(quality_of_key(e.key));
        return e.face;
    }

    void pop_next_element_impl() {
        drop_stale_entries();
        forget(f_queue.front().face);
        pop();
    }

    void before_insertion_impl(const Fh&, const K::Point_2&, MeshZone& zone) {
        for (Fh f : zone.faces) {
            forget(f);
            f->set_in_domain(false);
        }
    }

    void after_insertion_impl(const Vh& v) {
        auto f = this->triangulation_ref_impl().incident_faces(v), start = f;
        do {
            f->set_in_domain(true);
        } while (++f != start);
        compute_new_bad_faces(v);
    }

    // Also called by the edge level after it split a segment.
    void compute_new_bad_faces(Vh v) {
        Tr& cdt = this->triangulation_ref_impl();
        auto f = cdt.incident_faces(v), start = f;
        do {
            if (!cdt.is_infinite(f) && f->is_in_domain())
                push_if_bad(f);
        } while (++f != start);
    }

private:
    struct Entry {
        double key;
        uint64_t number;
        Fh face;
    };
    // The heap's order: true when a comes out after b.
    static bool after(const Entry& a, const Entry& b) {
        return a.key != b.key ? a.key > b.key : a.number > b.number;
    }

    void push_if_bad(Fh f) {
        // A face is queued once: a live entry keeps its place.
        if (f->queue_entry != 0)
            return;
        Criteria::Quality q;
        if (this->is_bad(f, q) == CGAL::Mesh_2::NOT_BAD)
            return;
        f->queue_entry = ++f_numbered;
        ++f_live;
        if (f_alive.size() <= f_numbered / 64)
            f_alive.resize(f_numbered / 64 + 1, 0);
        f_alive[f_numbered / 64] |= uint64_t(1) << (f_numbered % 64);
        f_queue.push_back({queue_key(q), f_numbered, f});
        sift_up(f_queue.size() - 1);
    }

    // The face's entry, if it has one, no longer counts.
    void forget(Fh f) {
        uint64_t number = f->queue_entry;
        if (number == 0)
            return;
        f->queue_entry = 0;
        f_alive[number / 64] &= ~(uint64_t(1) << (number % 64));
        --f_live;
    }

    // Whether an entry still counts: told by a bit per entry number, so that dropping the stale
    // ones does not visit their faces.
    bool stale(const Entry& e) const { return !((f_alive[e.number / 64] >> (e.number % 64)) & 1); }

    // The heap has four children per node: half the depth of a binary heap, and the children of a
    // node lie side by side in memory.
    void sift_up(size_t i) {
        Entry e = f_queue[i];
        while (i > 0) {
            size_t parent = (i - 1) / 4;
            if (!after(f_queue[parent], e))
                break;
            f_queue[i] = f_queue[parent];
            i = parent;
        }
        f_queue[i] = e;
    }

    void sift_down(size_t i) {
        const size_t n = f_queue.size();
        Entry e = f_queue[i];
        for (;;) {
            size_t first = 4 * i + 1;
            if (first >= n)
                break;
            size_t best = first;
            for (size_t c = first + 1; c < std::min(first + 4, n); ++c)
                if (after(f_queue[best], f_queue[c]))
                    best = c;
            if (!after(e, f_queue[best]))
                break;
            f_queue[i] = f_queue[best];
            i = best;
        }
        f_queue[i] = e;
    }

    void pop() {
        f_queue.front() = f_queue.back();
        f_queue.pop_back();
        if (!f_queue.empty())
            sift_down(0);
    }

    void drop_stale_entries() {
        while (!f_queue.empty() && stale(f_queue.front()))
            pop();
        // Stale entries deep in the heap are dropped all at once when they outnumber the live ones,
        // so that the queue stays within twice its live size.
        if (f_queue.size() > 2 * f_live + 1024) {
            f_queue.erase(
                std::remove_if(f_queue.begin(), f_queue.end(), [this](const Entry& e) { return stale(e); }),
                f_queue.end());
            for (size_t i = f_queue.size() / 4 + 1; i-- > 0;)
                if (i < f_queue.size())
                    sift_down(i);
        }
    }

    std::vector<Entry> f_queue;
    std::vector<uint64_t> f_alive; // a bit per entry number: set while the entry counts
    size_t f_live = 0;             // entries that count
    uint64_t f_numbered = 0;       // the number of the last entry
};

using FacesLevel = CGAL::Mesh_2::Refine_faces<Tr, Criteria, EdgesLevel, ProtectedFacesBase<EdgesLevel>>;

void propagate_outside(Fh start) {
    std::queue<Fh> queue;
    start->set_in_domain(false);
    queue.push(start);
    while (!queue.empty()) {
        Fh f = queue.front();
        queue.pop();
        for (int i = 0; i < 3; ++i) {
            Fh n = f->neighbor(i);
            if (!f->is_constrained(i) && n->is_in_domain()) {
                n->set_in_domain(false);
                queue.push(n);
            }
        }
    }
}

// The vertices along a segment, its ends included, in order.
std::vector<Vh> chain(const Tr& tr, CdtPlus::Constraint_id id) {
    return std::vector<Vh>(tr.vertices_in_constraint_begin(id), tr.vertices_in_constraint_end(id));
}

std::string number_text(double value) {
    return format_number(round_to_integral(value * 100) / 100);
}

void refine(Tr& tr, Criteria& criteria, size_t max_added_vertices) {
    CGAL::Null_mesher_level null_level;
    CGAL::Null_mesh_visitor null_visitor;
    CGAL::Mesh_2::Clusters<Tr> clusters(tr);
    EdgesLevel edges(tr, clusters, null_level);
    FacesLevel faces(tr, criteria, edges);
    CGAL::Mesh_2::Refine_edges_visitor_from_faces<FacesLevel> visitor(faces, edges, null_visitor);
    clusters.create_clusters();
    edges.scan_triangulation();
    faces.scan_triangulation();
    size_t limit = tr.number_of_vertices() + max_added_vertices;
    while (!faces.is_algorithm_done()) {
        faces.one_step(visitor);
        if (tr.number_of_vertices() > limit)
            throw Error("refinement stopped after adding " + std::to_string(max_added_vertices) +
                        " vertices: ask for a larger maximum area or a smaller minimum angle");
    }
}

// Which edges of a mesh over `vertex_count` vertices belong to one triangle only, its outline:
// one flag per triangle side, side k of triangle i (from corner k to the next) at 3 * i + k. The
// sides are bucketed by their lower vertex, and each bucket sorted by the upper one.
std::vector<char> outline_edges(const std::vector<Triangle>& mesh, size_t vertex_count) {
    const size_t sides = 3 * mesh.size();
    auto ends = [&](size_t e) {
        const Triangle& t = mesh[e / 3];
        int a = t[e % 3], b = t[(e + 1) % 3];
        return std::pair<size_t, int>(size_t(std::min(a, b)), std::max(a, b));
    };
    std::vector<size_t> start(vertex_count + 1, 0);
    for (size_t e = 0; e < sides; ++e)
        ++start[ends(e).first + 1];
    for (size_t v = 0; v < vertex_count; ++v)
        start[v + 1] += start[v];
    std::vector<size_t> fill(start.begin(), start.end() - 1);
    std::vector<std::pair<int, size_t>> bucket(sides); // upper vertex, side
    for (size_t e = 0; e < sides; ++e) {
        auto [low, high] = ends(e);
        bucket[fill[low]++] = {high, e};
    }
    std::vector<char> outline(sides, 0);
    for (size_t v = 0; v < vertex_count; ++v) {
        auto first = bucket.begin() + std::ptrdiff_t(start[v]),
             last = bucket.begin() + std::ptrdiff_t(start[v + 1]);
        std::sort(first, last);
        for (auto run = first; run != last;) {
            auto next = run + 1;
            while (next != last && next->first == run->first)
                ++next;
            if (next - run == 1)
                outline[run->second] = 1;
            run = next;
        }
    }
    return outline;
}

// Squared distances and circumcenters multiply coordinates up to three times: beyond this size
// they overflow.
constexpr double kLargestCoordinate = 1e100;

MeshResult triangulate_checked_input(const MeshInput& in, const MeshOptions& options);

} // namespace

MeshResult triangulate(const MeshInput& in, const MeshOptions& options) {
    try {
        return triangulate_checked_input(in, options);
    } catch (const CGAL::Failure_exception& e) {
        throw Error(
            std::string("the mesher failed, most likely on segments or vertices that nearly coincide (") +
            e.what() + ")");
    }
}

namespace {

MeshResult triangulate_checked_input(const MeshInput& in, const MeshOptions& options) {
    MeshResult result;
    const NodeTable& nodes = in.nodes;
    const size_t n = nodes.size();
    const int attribute_count = nodes.attribute_count;
    if (nodes.attributes.size() != n * size_t(attribute_count) || nodes.markers.size() != n)
        throw Error("inconsistent vertex table");
    for (const Segment& s : in.segments)
        if (s.a < 0 || s.b < 0 || size_t(s.a) >= n || size_t(s.b) >= n)
            throw Error("segment endpoint out of range");
    for (const Triangle& t : in.mesh)
        for (int v : t)
            if (v < 0 || size_t(v) >= n)
                throw Error("triangle corner out of range");
    if (!in.mesh_max_area.empty() && in.mesh_max_area.size() != in.mesh.size())
        throw Error("one maximum area per triangle is needed");
    auto vertex_number = [&](size_t i) {
        return std::to_string(nodes.first_number + static_cast<long long>(i));
    };
    // Without three vertices there is no triangle, and the attribute count is then unchecked by any
    // vertex line.
    if (n < 3)
        throw Error("at least three vertices are needed, the input has " + std::to_string(n));
    for (size_t i = 0; i < n; ++i)
        if (!(std::abs(nodes.points[i].x) <= kLargestCoordinate &&
              std::abs(nodes.points[i].y) <= kLargestCoordinate))
            throw Error("vertex " + vertex_number(i) + " lies too far out: coordinates must stay within " +
                        format_number(kLargestCoordinate));

    double min_angle = options.quality ? std::max(0.0, options.min_angle) : 0.0;
    if (min_angle > kLargestMinimumAngle) {
        result.notes.push_back("minimum angle " + number_text(min_angle) + " degrees lowered to " +
                               number_text(kLargestMinimumAngle) +
                               " degrees, the largest for which refinement is sure to end");
        min_angle = kLargestMinimumAngle;
    }

    // Vertices. When refining, only those of the earlier mesh and of its segments are meshed
    // again; the others (duplicates, points in holes) keep their rows in the vertex table.
    std::vector<char> used(n, in.refine ? 0 : 1);
    if (in.refine) {
        for (const Triangle& t : in.mesh)
            for (int v : t)
                used[size_t(v)] = 1;
        for (const Segment& s : in.segments)
            used[size_t(s.a)] = used[size_t(s.b)] = 1;
    }
    // A fresh input is inserted in its own order, which follows its outlines. An earlier mesh lists
    // its vertices in an order that jumps across the region, so that each location would walk far
    // from the previous vertex: its vertices are inserted in spatial order (a Hilbert curve over
    // randomised rounds) instead. A vertex lying on an earlier one gives way to the one listed first.
    std::vector<size_t> order;
    order.reserve(n);
    for (size_t i = 0; i < n; ++i)
        if (used[i])
            order.push_back(i);
    std::vector<Point> points;
    if (in.refine) {
        points.reserve(n);
        for (const Point2& p : nodes.points)
            points.emplace_back(p.x, p.y);
        using SortTraits = CGAL::Spatial_sort_traits_adapter_2<K, CGAL::Pointer_property_map<Point>::type>;
        CGAL::spatial_sort(order.begin(), order.end(), SortTraits(CGAL::make_property_map(points)));
    }
    Tr tr;
    std::vector<Vh> handles(n);
    Vh hint;
    for (size_t i : order) {
        Point p(nodes.points[i].x, nodes.points[i].y);
        handles[i] = hint == Vh() ? tr.insert(p) : tr.insert(p, hint->face());
        hint = handles[i];
        int& id = handles[i]->info().id;
        if (id < 0 || int(i) < id)
            id = int(i);
    }
    for (size_t i = 0; i < n; ++i)
        if (used[i] && handles[i]->info().id != int(i))
            result.notes.push_back("vertex " + vertex_number(i) + " lies on vertex " +
                                   vertex_number(size_t(handles[i]->info().id)) + " and is left out");

    // Segments, with the earlier mesh's boundary edges when refining so that its outline holds.
    struct ConstraintRef {
        CdtPlus::Constraint_id id;
        int marker;
    };
    std::vector<ConstraintRef> constraints;
    for (size_t k = 0; k < in.segments.size(); ++k) {
        const Segment& s = in.segments[k];
        Vh a = handles[size_t(s.a)], b = handles[size_t(s.b)];
        if (a == b) {
            result.notes.push_back("segment " + vertex_number(k) +
                                   " joins a point to itself and is left out");
            continue;
        }
        CdtPlus::Constraint_id id = tr.insert_constraint(a, b);
        if (id != CdtPlus::Constraint_id(nullptr))
            constraints.push_back({id, s.marker});
    }
    if (in.refine) {
        std::vector<char> outline = outline_edges(in.mesh, n);
        for (size_t i = 0; i < in.mesh.size(); ++i)
            for (int k = 0; k < 3; ++k) {
                const Triangle& t = in.mesh[i];
                int a = t[k], b = t[(k + 1) % 3];
                if (!outline[3 * i + size_t(k)] || handles[size_t(a)] == handles[size_t(b)])
                    continue;
                CdtPlus::Constraint_id id = tr.insert_constraint(handles[size_t(a)], handles[size_t(b)]);
                if (id != CdtPlus::Constraint_id(nullptr))
                    constraints.push_back({id, 0});
            }
    }

    // Points where segments cross get ids after the input vertices, and attributes interpolated
    // along a segment through them.
    std::vector<Point2> field_points = nodes.points;
    std::vector<double> field_values = nodes.attributes;
    for (const ConstraintRef& c : constraints) {
        std::vector<Vh> vertices = chain(tr, c.id);
        if (vertices.size() < 2) // a constraint joins two vertices at least; nothing to number otherwise
            continue;
        Vh first = vertices.front(), last = vertices.back();
        Point2 a = to_point2(first->point()), b = to_point2(last->point());
        double length2 = (b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y);
        for (Vh v : vertices) {
            if (v->info().id >= 0)
                continue;
            v->info().id = int(field_points.size());
            Point2 p = to_point2(v->point());
            double t = length2 > 0 ? ((p.x - a.x) * (b.x - a.x) + (p.y - a.y) * (b.y - a.y)) / length2 : 0;
            t = std::clamp(t, 0.0, 1.0);
            const double* va = field_values.data() + size_t(first->info().id) * size_t(attribute_count);
            const double* vb = field_values.data() + size_t(last->info().id) * size_t(attribute_count);
            std::vector<double> values(static_cast<size_t>(attribute_count));
            for (int k = 0; k < attribute_count; ++k)
                values[size_t(k)] = (1 - t) * va[k] + t * vb[k];
            field_points.push_back(p);
            field_values.insert(field_values.end(), values.begin(), values.end());
        }
    }

    // The region to mesh: everything the outside and the holes cannot reach without crossing a
    // segment; when refining, the earlier mesh's triangles.
    std::unique_ptr<TriangleLocator> earlier_mesh;
    if (in.refine)
        earlier_mesh = std::make_unique<TriangleLocator>(nodes.points, in.mesh);
    bool has_faces = tr.dimension() == 2;
    bool earlier_listed_twice = false;
    if (has_faces) {
        // Infinite faces start inside too, so that the outside spreads through all of them. The
        // mesher needs its region closed by segments, which this guarantees even when refining.
        for (auto f = tr.all_faces_begin(); f != tr.all_faces_end(); ++f)
            f->set_in_domain(true);
        propagate_outside(tr.infinite_face());
        if (in.refine) {
            // The faces that repeat an earlier triangle (most of them, the earlier mesh being
            // Delaunay too) hold their centroids inside it, and later their bounds are its bound.
            for (size_t i = 0; i < in.mesh.size(); ++i) {
                const Triangle& t = in.mesh[i];
                Vh a = handles[size_t(t[0])], b = handles[size_t(t[1])], c = handles[size_t(t[2])];
                Fh f;
                if (a->info().id == t[0] && b->info().id == t[1] && c->info().id == t[2] && a != b &&
                    b != c && a != c && tr.is_face(a, b, c, f)) {
                    // A triangle listed twice overlaps itself, however small it is.
                    if (f->earlier >= 0)
                        earlier_listed_twice = true;
                    else
                        f->earlier = int(i);
                }
            }
            for (auto f = tr.finite_faces_begin(); f != tr.finite_faces_end(); ++f)
                if (f->is_in_domain() && f->earlier < 0) {
                    Point c =
                        CGAL::centroid(f->vertex(0)->point(), f->vertex(1)->point(), f->vertex(2)->point());
                    f->set_in_domain(earlier_mesh->Find(to_point2(c)) >= 0);
                }
        } else {
            for (const Point2& h : in.holes) {
                Fh f = tr.locate(Point(h.x, h.y));
                if (f != Fh() && in_mesh(tr, f))
                    propagate_outside(f);
            }
        }
        has_faces = false;
        for (auto f = tr.finite_faces_begin(); f != tr.finite_faces_end() && !has_faces; ++f)
            has_faces = f->is_in_domain();
    }
    if (!has_faces)
        result.notes.push_back("no region is enclosed by segments: the mesh has no triangle");

    // Attributes of added vertices are interpolated in the triangle of the first triangulation
    // (or of the earlier mesh) that they fall in.
    std::vector<Triangle> field_triangles;
    if (!in.refine && attribute_count > 0)
        for (auto f = tr.finite_faces_begin(); f != tr.finite_faces_end(); ++f)
            if (f->is_in_domain())
                field_triangles.push_back(
                    {f->vertex(0)->info().id, f->vertex(1)->info().id, f->vertex(2)->info().id});
    // When refining, the earlier mesh's locator serves: its triangles join input vertices only.
    std::unique_ptr<TriangleLocator> first_triangulation;
    if (!in.refine)
        first_triangulation = std::make_unique<TriangleLocator>(field_points, field_triangles);
    const TriangleLocator& field = in.refine ? *earlier_mesh : *first_triangulation;

    auto edge_sides = [&](Vh u, Vh v, bool& left, bool& right) {
        Fh f;
        int i = 0;
        // Below dimension 2 (all vertices on one line) edges have no faces on their sides.
        if (tr.dimension() < 2 || !tr.is_edge(u, v, f, i))
            return false;
        left = in_mesh(tr, f);
        right = in_mesh(tr, f->neighbor(i));
        return true;
    };

    // Segments to keep whole.
    if (options.steiner != SteinerLimit::None && has_faces) {
        size_t crossed = 0;
        for (const ConstraintRef& c : constraints) {
            bool protected_any = false, split = false;
            std::vector<Vh> vertices = chain(tr, c.id);
            for (size_t k = 0; k + 1 < vertices.size(); ++k) {
                Vh u = vertices[k], v = vertices[k + 1];
                bool left = false, right = false;
                if (!edge_sides(u, v, left, right) || (!left && !right))
                    continue;
                if (options.steiner == SteinerLimit::EverySegment || left != right) {
                    tr.protected_edges.insert(edge_key(u->info().id, v->info().id));
                    protected_any = true;
                }
                if (k > 0 && size_t(u->info().id) >= n)
                    split = true;
            }
            if (protected_any && split)
                ++crossed;
        }
        if (crossed > 0)
            result.notes.push_back(std::to_string(crossed) +
                                   " segments cross other segments and are split where they cross");
    }

    // Refinement.
    bool quality = options.quality;
    bool bounded = options.max_area > 0 || (in.refine && !in.mesh_max_area.empty());
    AreaBound area_bound;
    area_bound.global = options.max_area;
    if (in.refine && !in.mesh_max_area.empty()) {
        area_bound.mesh = earlier_mesh.get();
        area_bound.per_triangle = &in.mesh_max_area;
        // The lower bounds need the region meshed now to lie within the earlier triangles: its
        // faces lie within the outline of the earlier mesh, so it does when its area is that of
        // the earlier triangles together (overlapping triangles, which would count twice, leave
        // the lower bounds unused).
        if (has_faces) {
            double earlier_area = 0, region_area = 0;
            for (const Triangle& t : in.mesh) {
                const Point2 &a = nodes.points[size_t(t[0])], &b = nodes.points[size_t(t[1])],
                             &c = nodes.points[size_t(t[2])];
                earlier_area += std::abs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2;
            }
            for (auto f = tr.finite_faces_begin(); f != tr.finite_faces_end(); ++f)
                if (f->is_in_domain())
                    region_area +=
                        CGAL::area(f->vertex(0)->point(), f->vertex(1)->point(), f->vertex(2)->point());
            if (!earlier_listed_twice &&
                std::abs(earlier_area - region_area) <= kSameAreaShare * earlier_area)
                area_bound.set_up_lower_bounds();
        }
    }
    Criteria criteria;
    double sine = std::sin(min_angle * std::numbers::pi / 180.0);
    criteria.bound = sine * sine;
    criteria.area = bounded ? &area_bound : nullptr;
    if (has_faces && (quality || bounded || options.conforming)) {
        if (bounded) {
            // An estimate of the triangles the area bounds ask for, to refuse at once what could
            // only end at the vertex limit.
            double needed = 0;
            for (auto f = tr.finite_faces_begin(); f != tr.finite_faces_end(); ++f)
                if (f->is_in_domain()) {
                    const Point &a = f->vertex(0)->point(), &b = f->vertex(1)->point(),
                                &c = f->vertex(2)->point();
                    int repeats = area_bound.repeated(f);
                    double bound = repeats >= 0 ? area_bound.at_triangle(repeats)
                                                : area_bound.at(to_point2(CGAL::centroid(a, b, c)));
                    if (bound > 0)
                        needed += CGAL::area(a, b, c) / bound;
                }
            if (needed / 2 > double(options.max_vertices))
                throw Error("the maximum area is too small: the mesh would need about " +
                            format_number(round_to_integral(needed)) + " triangles");
        }
        refine(tr, criteria, options.max_vertices);
    }

    // Result: input vertices in their order, then the added vertices that belong to the mesh.
    NodeTable& out = result.nodes;
    out.first_number = nodes.first_number;
    out.attribute_count = attribute_count;
    out.has_markers = true;
    out.points = nodes.points;
    out.attributes = nodes.attributes;
    out.markers = nodes.markers;
    std::vector<double> values(static_cast<size_t>(attribute_count));
    for (auto v = tr.finite_vertices_begin(); v != tr.finite_vertices_end(); ++v) {
        int id = v->info().id;
        if (id >= 0 && size_t(id) < n) {
            v->info().out = id;
            continue;
        }
        if (!has_faces)
            continue;
        bool belongs = false;
        auto f = tr.incident_faces(v), start = f;
        do {
            belongs = in_mesh(tr, f);
        } while (!belongs && ++f != start);
        if (!belongs)
            continue;
        v->info().out = int(out.points.size());
        Point2 p = to_point2(v->point());
        out.points.push_back(p);
        if (id >= 0) {
            const double* known = field_values.data() + size_t(id) * size_t(attribute_count);
            out.attributes.insert(out.attributes.end(), known, known + attribute_count);
        } else {
            if (attribute_count > 0 && !field.Interpolate(p, field_values, attribute_count, values.data()))
                std::fill(values.begin(), values.end(), 0.0);
            out.attributes.insert(out.attributes.end(), values.begin(), values.end());
        }
        out.markers.push_back(0);
    }

    for (auto f = tr.finite_faces_begin(); f != tr.finite_faces_end(); ++f)
        if (f->is_in_domain())
            result.triangles.push_back(
                {f->vertex(0)->info().out, f->vertex(1)->info().out, f->vertex(2)->info().out});

    std::unordered_set<uint64_t> written;
    for (const ConstraintRef& c : constraints) {
        std::vector<Vh> vertices = chain(tr, c.id);
        for (size_t k = 0; k + 1 < vertices.size(); ++k) {
            bool left = false, right = false;
            if (!edge_sides(vertices[k], vertices[k + 1], left, right) || (!left && !right))
                continue;
            int a = vertices[k]->info().out, b = vertices[k + 1]->info().out;
            if (!written.insert(edge_key(a, b)).second)
                continue;
            int marker = c.marker != 0 ? c.marker : (left != right ? 1 : 0);
            result.segments.push_back({a, b, marker});
            for (int v : {a, b})
                if (out.markers[size_t(v)] == 0)
                    out.markers[size_t(v)] = c.marker;
        }
    }
    for (auto f = tr.finite_faces_begin(); f != tr.finite_faces_end(); ++f) {
        if (!f->is_in_domain())
            continue;
        for (int i = 0; i < 3; ++i)
            if (!in_mesh(tr, f->neighbor(i)))
                for (int k : {Tr::cw(i), Tr::ccw(i)}) {
                    int& marker = out.markers[size_t(f->vertex(k)->info().out)];
                    if (marker == 0)
                        marker = 1;
                }
    }

    // What could not be met.
    if (has_faces && min_angle > 0) {
        size_t below = 0;
        Criteria::Is_bad is_bad(criteria.bound, nullptr);
        for (auto f = tr.finite_faces_begin(); f != tr.finite_faces_end(); ++f) {
            Criteria::Quality q;
            if (f->is_in_domain() && is_bad(f, q) != CGAL::Mesh_2::NOT_BAD)
                ++below;
        }
        if (below > 0)
            result.notes.push_back(std::to_string(below) + " triangles keep an angle below " +
                                   number_text(min_angle) +
                                   " degrees, next to small input angles or segments kept whole");
    }
    if (has_faces && options.conforming && tr.protecting()) {
        // A segment kept whole between two triangles whose union is not Delaunay.
        size_t not_delaunay = 0;
        for (auto e = tr.finite_edges_begin(); e != tr.finite_edges_end(); ++e) {
            Fh f = e->first;
            int i = e->second;
            Fh g = f->neighbor(i);
            if (f->is_constrained(i) && tr.is_protected(f->vertex(Tr::cw(i)), f->vertex(Tr::ccw(i))) &&
                in_mesh(tr, f) && in_mesh(tr, g) &&
                tr.side_of_oriented_circle(f, g->vertex(g->index(f))->point()) == CGAL::ON_POSITIVE_SIDE)
                ++not_delaunay;
        }
        if (not_delaunay > 0)
            result.notes.push_back(std::to_string(not_delaunay) +
                                   " segments kept whole lie between triangles that are not Delaunay");
    }
    return result;
}

} // namespace

} // namespace tv::triangulator
