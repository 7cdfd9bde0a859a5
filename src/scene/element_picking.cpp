// Picking: where a line meets the meshes of a scene, which meshes lie in a selection frustum, and
// the first crossing of a line with the meshes of a composite; then the meshes whose facets cross
// and the exploded view that moves them apart.
#include "curves/listes_polygones.h"
#include "foundation/intersections.h"
#include "foundation/listes.h"
#include "foundation/mat44.h"
#include "foundation/tolerances.h"
#include "foundation/triangle3d.h"
#include "foundation/vect_math.h"
#include "platform/notifier.h"
#include "platform/number_text.h"
#include "scene/element3d.h"
#include "scene/elt3d_complexe.h"
#include "scene/filaire_3d.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

namespace tv {

namespace {

// How many steps the exploded view moves a mesh against another before it gives up.
constexpr int32_t kMaxEclatementPasses = 1000;

// The margin the composites' line search asks of every mesh, beside kCplxEpsilon.
constexpr float kCplxMarge = 0.005f;
constexpr float kCplxNear = 0.01f;
constexpr float kCplxFar = 500.0f;

// The samples per frustum reference length, and the bounds of a segment's sample intervals.
constexpr double kSamplesPerReference = 150.0;
// The lower bound makes even the shortest segment test both ends and its middle. The upper bound
// is reached once a segment is a third of the reference length: 150 / 3 = 50.
constexpr int64_t kMinSampleIntervals = 2;
constexpr int64_t kMaxSampleIntervals = 50;

// Coordinates are stored as floats but worked on as doubles, so that the differences and products
// below lose less precision. They are narrowed again only by to_vect3.
struct V3 {
    double x = 0, y = 0, z = 0;
};

V3 v3(t_vect3 p) {
    return {p[0], p[1], p[2]};
}
t_vect3 to_vect3(V3 p) {
    return {float(p.x), float(p.y), float(p.z)};
}
V3 operator+(V3 a, V3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
V3 operator-(V3 a, V3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
V3 operator*(V3 a, double k) {
    return {a.x * k, a.y * k, a.z * k};
}
double dot(V3 a, V3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
V3 cross(V3 a, V3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double length_sq(V3 a) {
    return dot(a, a);
}

// The line in the mesh's space: the point and the direction brought through the inverse frame,
// the direction as the difference of two images (so that it is not made unit again).
struct LineInMesh {
    V3 A;
    // Unit length only if the frame keeps lengths: in a mesh scaled by 2 it is 0.5 long.
    V3 d;
};

// Makes the direction unit before it goes through the inverse frame. Subtracting the image of the
// origin removes the frame's translation: for a frame shifted by (10, 0, 0), the direction (0, 0,
// 1) maps to (-10, 0, 1) and the origin to (-10, 0, 0), which leaves (0, 0, 1).
LineInMesh line_in_mesh(t_vect3 p_A, t_vect3 p_direction, bool p_useRepere, const t_mat44& p_repere) {
    t_vect3 d = p_direction;
    vect3_normalize(d);
    if (!p_useRepere)
        return {v3(p_A), v3(d)};
    const t_mat44 inverse = mat44_inverse(p_repere);
    const V3 origin = v3(mat44_transform_point(inverse, {0.0f, 0.0f, 0.0f}));
    return {v3(mat44_transform_point(inverse, p_A)), v3(mat44_transform_point(inverse, d)) - origin};
}

bool valid_index(int32_t p_index, int32_t p_count) {
    return p_index >= 0 && p_index < p_count;
}

// The first triangle of a facet row: nodes at 1, 3 and 5, normal at 0. False for a row of five
// entries or fewer or one naming a node or normal outside the lists.
bool facet_triangle(const t_liste_entiers* p_row, const t_liste_vect3& p_noeuds,
                    const t_liste_vect3* p_normales, V3& pv_v0, V3& pv_v1, V3& pv_v2, V3* pv_normal) {
    if (p_row == nullptr || p_row->GetCount() <= 5)
        return false;
    const int32_t n = p_row->Items(0);
    const int32_t i0 = p_row->Items(1);
    const int32_t i1 = p_row->Items(3);
    const int32_t i2 = p_row->Items(5);
    const int32_t nodes = p_noeuds.GetCount();
    // These checks and the one on the normal come before the first write, so a refused row leaves
    // the outputs as they were.
    if (!valid_index(i0, nodes) || !valid_index(i1, nodes) || !valid_index(i2, nodes))
        return false;
    // The normal's index matters only to a caller that asks for the normal. The frustum and
    // crossing tests pass null and so accept a row whose normal index is out of range.
    if (pv_normal != nullptr) {
        if (p_normales == nullptr || !valid_index(n, p_normales->GetCount()))
            return false;
        *pv_normal = v3(p_normales->Items(n));
    }
    pv_v0 = v3(p_noeuds.Items(i0));
    pv_v1 = v3(p_noeuds.Items(i1));
    pv_v2 = v3(p_noeuds.Items(i2));
    return true;
}

bool within_clip(V3 p_point, const LineInMesh& p_line, bool p_useClipPlanes, float p_near, float p_far) {
    if (!p_useClipPlanes)
        return true;
    // With a unit direction this is the signed distance from A along the line, so a point behind A
    // has a negative depth and fails a near bound of zero or more. Both bounds are included.
    const double depth = dot(p_point - p_line.A, p_line.d);
    return depth >= double(p_near) && depth <= double(p_far);
}

// Whether a pick meets the mesh at all (visible, and not below a lock unless locked meshes are
// picked and this one is selectable), and which of its parts: facets when wire or volume is on,
// polylines when polylines are on or volume is on with the mesh's 3D outline.
bool pick_parts(const t_3dFilaire& p_mesh, bool p_selectLocked, bool p_parentUnlocked,
                const PickSwitches& p_switches, bool& pv_facettes, bool& pv_mailles) {
    if (!p_mesh.GetaDessiner() || (!p_parentUnlocked && !(p_selectLocked && p_mesh.GetestSelectionnable())))
        return false;
    const t_ensemble_a_dessiner parts = p_mesh.Getensemble_a_dessiner();
    pv_facettes = (parts.Contains(DrawPart::DFACETTE) || parts.Contains(DrawPart::DFACETTESFILAIRES)) &&
                  (p_switches.filaire || p_switches.volume);
    pv_mailles = parts.Contains(DrawPart::DMAILLAGE) &&
                 (p_switches.mailles || (p_switches.volume && p_mesh.GetDraw3dOutline()));
    // False when no part may be picked, so that the callers return before they compute a frame or
    // read the geometry.
    return pv_facettes || pv_mailles;
}

// Whether a pick enters the composite, as drawing for selection does (visible, selectable, and
// unlocked unless locked ones are picked), with the frame and the lock state of its children.
bool pick_enters(const t_elt3d_complexe& p_composite, const t_mat44& p_repere, bool p_selectLocked,
                 bool p_parentUnlocked, t_mat44& pv_frame, bool& pv_childrenUnlocked) {
    if (!p_composite.GetaDessiner())
        return false;
    // A lock is inherited: one locked composite locks everything below it, because the negated
    // value is handed to the children as their parent state.
    const bool locked = !p_parentUnlocked || p_composite.Getlocked();
    if (!p_composite.GetestSelectionnable() || (locked && !p_selectLocked))
        return false;
    // The outputs are set only when the composite is entered.
    pv_frame = p_composite.GetFrame(p_repere);
    pv_childrenUnlocked = !locked;
    return true;
}

} // namespace

// ---- the base: elements without a geometry hold nothing --------------------------------------

void t_element3D::FillIntersectionAvecDroite(const t_mat44&, t_vect3, t_vect3, bool, bool, ElementRefs&,
                                             t_liste_vect3&, t_liste_reels&, float, bool, float, bool, float,
                                             float, const PickSwitches&) {}

void t_element3D::FillIntersectionAvecConeBaseRect(const t_mat44&, const SelectionFrustum&, bool, bool,
                                                   ElementRefs&, bool, bool, float, float,
                                                   const PickSwitches&, float, int32_t&) {}

// ---- meshes ---------------------------------------------------------------------------------

bool t_3dFilaire::intersection3dFilaire(t_vect3 p_A, t_vect3 p_direction, t_vect3& pv_hit, float& pv_distance,
                                        bool p_nearest, bool p_useRepere, const t_mat44& p_repere,
                                        float p_epsilon, bool p_testFacettes, bool p_testMailles,
                                        bool p_ortho, float p_marge, bool p_useClipPlanes, float p_near,
                                        float p_far) {
    // The line is brought to the mesh instead of the nodes to the line, so one inverse serves all
    // facets and segments. The hit found here is in the mesh's space until the end of the method.
    const LineInMesh line = line_in_mesh(p_A, p_direction, p_useRepere, p_repere);
    const double eps = double(p_epsilon);
    bool found = false;
    V3 best{};
    double bestDistanceSq = 0.0;

    if (p_testFacettes) {
        for (int32_t r = 0; r < f_facettes.GetCount(); ++r) {
            V3 v0, v1, v2, normal;
            if (!facet_triangle(f_facettes.Items(r), f_Noeuds, &f_Normales, v0, v1, v2, &normal))
                continue;
            const V3 e1 = v1 - v0;
            const V3 e2 = v2 - v0;
            // Solves for the barycentric weights u of v1 and v2's weight v. With v0 (0, 0, 0), v1
            // (1, 0, 0), v2 (0, 1, 0), A (0.25, 0.25, 5) and d (0, 0, -1), p is (1, 0, 0), det is
            // 1, and u and v are both 0.25, so the line passes inside.
            const V3 p = cross(line.d, e2);
            const double det = dot(e1, p);
            // A determinant near zero means that the line runs along the facet's plane or that the
            // facet has almost no area. Leaving here also keeps the divisions below from blowing
            // up.
            if (det > -eps && det < eps)
                continue;
            const V3 t = line.A - v0;
            const double u = dot(t, p) / det;
            const double v = dot(line.d, cross(t, e1)) / det;
            // The tolerance widens the triangle slightly, so that a line through an edge shared by
            // two facets does not slip between them. The negated form also refuses a NaN.
            if (!(u >= -eps && v >= -eps && u + v <= 1.0 + eps))
                continue;
            // The hit lies on the plane through v0 that is perpendicular to the stored normal, not
            // on one derived from the three corners. The normal's length cancels in the quotient
            // below, but it does count in the comparison with the threshold.
            const double nd = dot(normal, line.d);
            if (!(std::fabs(nd) > kParallelNormalDot))
                continue;
            // In the example above, with normal (0, 0, 1), the quotient is -5 / -1 = 5 and the hit
            // is (0.25, 0.25, 0). A negative quotient is accepted too: this is a full line, and
            // only the clip planes can exclude what lies behind A.
            const V3 hit = line.A + line.d * (dot(normal, v0 - line.A) / nd);
            if (!within_clip(hit, line, p_useClipPlanes, p_near, p_far))
                continue;
            const double distanceSq = length_sq(hit - line.A);
            // On equal distances the later facet wins.
            if (!found || distanceSq <= bestDistanceSq) {
                found = true;
                best = hit;
                bestDistanceSq = distanceSq;
            }
            // Without nearest mode the first facet hit in row order is the answer, whatever its
            // distance.
            if (!p_nearest)
                break;
        }
    }

    // Polylines only when no facet was hit; the first polyline hit ends the search, also in
    // nearest mode.
    if (p_testMailles && !found) {
        const double margeSq = double(p_marge) * double(p_marge);
        const t_vect3 A = to_vect3(line.A);
        // The helper takes two points of the line, so the second is one direction vector beyond A.
        const t_vect3 A2 = to_vect3(line.A + line.d);
        const int32_t nodes = f_Noeuds.GetCount();
        for (int32_t r = 0; r < f_Mailles.GetCount() && !found; ++r) {
            const t_liste_entiers* row = f_Mailles.Items(r);
            // Each pair of neighbouring entries is one segment, so a row of n nodes gives n - 1
            // segments and a row of fewer than two gives none.
            for (int32_t k = 0; row != nullptr && k + 1 < row->GetCount(); ++k) {
                const int32_t i1 = row->Items(k);
                const int32_t i2 = row->Items(k + 1);
                if (!valid_index(i1, nodes) || !valid_index(i2, nodes))
                    continue;
                t_vect3 q1{};
                t_vect3 q2{};
                float tA = 0.0f;
                float tB = 0.0f;
                // Parallel segments give no closest points: they are not hit.
                if (!vect3_line_segment_closest_points(A, A2, f_Noeuds.Items(i1), f_Noeuds.Items(i2), q1, q2,
                                                       tA, tB))
                    continue;
                const V3 Q1 = v3(q1);
                const V3 Q2 = v3(q2);
                const double gapSq = length_sq(Q1 - Q2);
                bool hit = false;
                // In an orthogonal view the margin is a length in the mesh's space, the same at
                // any depth.
                if (p_ortho) {
                    hit = gapSq < margeSq;
                } else {
                    // In perspective the margin is a ratio of gap to distance from the eye, so the
                    // tolerance grows with depth: a margin of 0.005 accepts a gap below 0.05 at
                    // distance 10. Squares are compared to save the roots. The distance is checked
                    // first, which keeps a point at the eye out of the division.
                    const double eyeSq = length_sq(line.A - Q2);
                    hit = eyeSq > kEyeDistanceSq && gapSq / eyeSq < margeSq;
                }
                // A segment that passes the margin but falls outside the clip planes does not end
                // the search; the next segment is tried.
                if (hit && within_clip(Q2, line, p_useClipPlanes, p_near, p_far)) {
                    found = true;
                    best = Q2;
                    bestDistanceSq = length_sq(Q2 - line.A);
                    break;
                }
            }
        }
    }

    if (!found)
        return false;
    // The distance is measured in the mesh's space and equals the caller's only if p_repere keeps
    // lengths. The hit itself is brought back to the caller's space.
    pv_distance = float(std::sqrt(bestDistanceSq));
    pv_hit = p_useRepere ? mat44_transform_point(p_repere, to_vect3(best)) : to_vect3(best);
    return true;
}

// Samples points along the facet edges and polyline segments and tests them against the four side
// planes; the first sample inside all four ends the search. No near or far bound is applied.
bool t_3dFilaire::intersection3dFilaireAvecConeBaseRect(
    const SelectionFrustum& p_frustum, bool p_useRepere, const t_mat44& p_repere, bool p_testFacettes,
    bool p_testMailles, bool p_ortho, bool /*p_useClipPlanes*/, float /*p_near*/, float /*p_far*/,
    float /*p_distanceDiscretisationMoyenne*/, int32_t& pv_debugCount) {
    std::array<t_vect3, 4> points = p_frustum.points;
    std::array<t_vect3, 4> normals = p_frustum.normals;
    if (p_useRepere) {
        const t_mat44 inverse = mat44_inverse(p_repere);
        const V3 origin = v3(mat44_transform_point(inverse, {0.0f, 0.0f, 0.0f}));
        // Points take the whole inverse frame, while normals are directions and have the
        // translation removed, as in line_in_mesh.
        for (size_t i = 0; i < 4; ++i) {
            points[i] = mat44_transform_point(inverse, points[i]);
            normals[i] = to_vect3(v3(mat44_transform_point(inverse, normals[i])) - origin);
        }
    }
    // The frustum's side and opening: between the planes through A and C, or through B and D,
    // whichever pair opens less (the second on a tie).
    const auto negated = [](t_vect3 p) { return t_vect3{-p[0], -p[1], -p[2]}; };
    // Facing planes have opposite normals when the frustum does not open. Negating one of them
    // makes the angle zero in that case: (1, 0, 0) against (-1, 0, 0) negated gives 0, hence no
    // widening.
    const double angleAC = double(vect3_angle(normals[0], negated(normals[2])));
    const double angleBD = double(vect3_angle(normals[1], negated(normals[3])));
    const bool useBD = angleBD <= angleAC;
    const double angle = useBD ? angleBD : angleAC;
    // The side goes with the chosen pair: from point 0 to point 1 for B and D, from point 0 to
    // point 3 for A and C.
    const double side = std::sqrt(length_sq(v3(useBD ? points[1] : points[3]) - v3(points[0])));
    // A selection rectangle with almost no width selects nothing. This also keeps the side, a
    // divisor in the sample count, above zero.
    if (!(side > double(kFrustumSideMinLength)))
        return false;
    // The width gained per unit of distance from the base. An opening of 90 degrees gives 2 *
    // tan(45) = 2, so a side of 1 has become 21 at a distance of 10.
    const double widening = 2.0 * std::tan(angle / 2.0);
    // The middle of the diagonal stands for the centre of the base, from which the distance to a
    // segment is measured.
    const V3 middleAC = (v3(points[0]) + v3(points[2])) * 0.5;

    const auto inside = [&](t_vect3 p_point) {
        for (size_t i = 0; i < 4; ++i)
            if (!vect3_on_positive_side(points[i], normals[i], p_point))
                return false;
        return true;
    };
    const auto segment_inside = [&](t_vect3 p_P, t_vect3 p_Q) {
        // Quick refusal: if both ends lie outside the same plane, so does the whole segment.
        // Passing this test proves nothing yet, since the ends may be outside different planes and
        // the segment may still miss the frustum, so the samples decide.
        for (size_t i = 0; i < 4; ++i)
            if (!vect3_on_positive_side(points[i], normals[i], p_P) &&
                !vect3_on_positive_side(points[i], normals[i], p_Q))
                return false;
        const V3 P = v3(p_P);
        const V3 PQ = v3(p_Q) - P;
        // The frustum's width near the segment: constant in an orthogonal view, otherwise widened
        // by the distance of the segment's middle from the base. A segment far away thus gets
        // fewer samples than an equal one close by.
        double reference = side;
        if (!p_ortho)
            reference += widening * std::sqrt(length_sq((P + PQ * 0.5) - middleAC));
        // With a side of 2 in an orthogonal view, a segment of 0.4 gets 0.4 / 2 * 150 = 30
        // intervals. One of length 1 would get 75 and is held to 50, and one of zero length is
        // raised to 2.
        const int64_t n = std::clamp(Round(std::sqrt(length_sq(PQ)) / reference * kSamplesPerReference),
                                     kMinSampleIntervals, kMaxSampleIntervals);
        // Both ends are included, so n intervals give up to n + 1 samples.
        for (int64_t k = 0; k <= n; ++k) {
            // Counts the samples tested. It is never reset here, so the total runs on over all the
            // meshes of one pick.
            ++pv_debugCount;
            if (inside(to_vect3(P + PQ * (double(k) / double(n)))))
                return true;
        }
        return false;
    };

    const int32_t nodes = f_Noeuds.GetCount();
    if (p_testFacettes) {
        for (int32_t r = 0; r < f_facettes.GetCount(); ++r) {
            V3 v0, v1, v2;
            if (!facet_triangle(f_facettes.Items(r), f_Noeuds, nullptr, v0, v1, v2, nullptr))
                continue;
            const t_vect3 a = to_vect3(v0);
            const t_vect3 b = to_vect3(v1);
            const t_vect3 c = to_vect3(v2);
            // The three edges stand for the facet; its interior is not sampled.
            if (segment_inside(a, b) || segment_inside(b, c) || segment_inside(c, a))
                return true;
        }
    }
    if (p_testMailles) {
        for (int32_t r = 0; r < f_Mailles.GetCount(); ++r) {
            const t_liste_entiers* row = f_Mailles.Items(r);
            for (int32_t k = 0; row != nullptr && k + 1 < row->GetCount(); ++k) {
                const int32_t i1 = row->Items(k);
                const int32_t i2 = row->Items(k + 1);
                // A node index outside the list drops only the segments that use it, and the rest
                // of the row is still tested.
                if (valid_index(i1, nodes) && valid_index(i2, nodes) &&
                    segment_inside(f_Noeuds.Items(i1), f_Noeuds.Items(i2)))
                    return true;
            }
        }
    }
    return false;
}

void t_3dFilaire::FillIntersectionAvecDroite(const t_mat44& p_repere, t_vect3 p_point, t_vect3 p_direction,
                                             bool p_selectLocked, bool p_parentUnlocked,
                                             ElementRefs& pv_elements, t_liste_vect3& pv_points,
                                             t_liste_reels& pv_distances, float p_epsilon, bool p_ortho,
                                             float p_marge, bool p_useClipPlanes, float p_near, float p_far,
                                             const PickSwitches& p_switches) {
    bool facettes = false;
    bool mailles = false;
    if (!pick_parts(*this, p_selectLocked, p_parentUnlocked, p_switches, facettes, mailles))
        return;
    t_vect3 hit{};
    float distance = 0.0f;
    // Nearest mode is off, so the point recorded for a mesh is its first hit in row order. The
    // line is given in the space that p_repere starts from, and GetFrame adds the mesh's own
    // placement.
    if (intersection3dFilaire(p_point, p_direction, hit, distance, false, true, GetFrame(p_repere), p_epsilon,
                              facettes, mailles, p_ortho, p_marge, p_useClipPlanes, p_near, p_far)) {
        // The three lists grow together, so the same index in each describes one hit. A mesh adds
        // at most one entry, and the entries follow the order of the tree, not the distance.
        pv_elements.push_back(this);
        pv_points.ajouter(hit);
        pv_distances.Ajouter(distance);
    }
}

void t_3dFilaire::FillIntersectionAvecConeBaseRect(
    const t_mat44& p_repere, const SelectionFrustum& p_frustum, bool p_selectLocked, bool p_parentUnlocked,
    ElementRefs& pv_elements, bool p_ortho, bool p_useClipPlanes, float p_near, float p_far,
    const PickSwitches& p_switches, float p_distanceDiscretisationMoyenne, int32_t& pv_debugCount) {
    bool facettes = false;
    bool mailles = false;
    if (!pick_parts(*this, p_selectLocked, p_parentUnlocked, p_switches, facettes, mailles))
        return;
    // The mesh is added once, at its first sample inside the frustum.
    if (intersection3dFilaireAvecConeBaseRect(p_frustum, true, GetFrame(p_repere), facettes, mailles, p_ortho,
                                              p_useClipPlanes, p_near, p_far, p_distanceDiscretisationMoyenne,
                                              pv_debugCount))
        pv_elements.push_back(this);
}

// ---- composites -------------------------------------------------------------------------------

namespace {

// The meshes below a composite in the order of the search: composites of exactly the base class
// are entered, every mesh (or derived kind) is taken, anything else is passed over.
template <class Visit> bool visit_meshes(const t_elt3d_complexe& p_composite, Visit&& p_visit) {
    const t_liste_elements_3d& children = p_composite.Getelements();
    for (int32_t i = 0; i < children.GetCount(); ++i) {
        t_element3D* child = children.get_element(i);
        if (child == nullptr)
            continue;
        // The type is compared exactly, so a class derived from the composite is not entered here,
        // unlike in visit_meshes_with_frames.
        if (typeid(*child) == typeid(t_elt3d_complexe)) {
            // A true from the visitor travels up through every level and stops the whole walk.
            if (visit_meshes(static_cast<const t_elt3d_complexe&>(*child), p_visit))
                return true;
        } else if (auto* mesh = dynamic_cast<t_3dFilaire*>(child)) {
            if (p_visit(*mesh))
                return true;
        }
    }
    return false;
}

} // namespace

// Searches the meshes at every depth with the one frame p_repere. Outside nearest mode pv_maillage
// is also an input: it must be null or point to a live mesh, which is tried before the others. On
// failure both outputs keep their values.
bool t_elt3d_complexe::intersection3dCplx(t_vect3 p_A, t_vect3 p_direction, t_vect3& pv_hit,
                                          t_3dFilaire*& pv_maillage, bool p_nearest, bool p_useRepere,
                                          const t_mat44& p_repere) {
    const auto test = [&](t_3dFilaire& p_mesh, t_vect3& pv_meshHit, float& pv_distance) {
        // Only facets are tested and no clipping is done, so a mesh without usable facets is never
        // hit and a hit at any distance, on either side of p_A, counts.
        return p_mesh.intersection3dFilaire(p_A, p_direction, pv_meshHit, pv_distance, p_nearest, p_useRepere,
                                            p_repere, kCplxEpsilon, true, false, false, kCplxMarge, false,
                                            kCplxNear, kCplxFar);
    };
    t_vect3 hit{};
    float distance = 0.0f;
    if (p_nearest) {
        bool found = false;
        t_vect3 best{};
        float bestDistance = 0.0f;
        t_3dFilaire* bestMesh = nullptr;
        visit_meshes(*this, [&](t_3dFilaire& p_mesh) {
            // The comparison works across meshes as it does across facets: on equal distances the
            // later mesh wins.
            if (test(p_mesh, hit, distance) && (!found || distance <= bestDistance)) {
                found = true;
                best = hit;
                bestDistance = distance;
                bestMesh = &p_mesh;
            }
            // Returning false keeps the walk going, because every mesh must be seen before the
            // nearest is known.
            return false;
        });
        if (!found)
            return false;
        pv_hit = best;
        pv_maillage = bestMesh;
        return true;
    }
    t_3dFilaire* first = pv_maillage;
    // Successive searches often meet the same mesh, and a hit here saves the walk. The mesh is not
    // checked to be below this composite.
    if (first != nullptr && test(*first, hit, distance)) {
        pv_hit = hit;
        return true;
    }
    return visit_meshes(*this, [&](t_3dFilaire& p_mesh) {
        // The mesh given by the caller has already failed its test, so it is passed over.
        if (&p_mesh == first || !test(p_mesh, hit, distance))
            return false;
        pv_hit = hit;
        pv_maillage = &p_mesh;
        return true;
    });
}

void t_elt3d_complexe::FillIntersectionAvecDroite(const t_mat44& p_repere, t_vect3 p_point,
                                                  t_vect3 p_direction, bool p_selectLocked,
                                                  bool p_parentUnlocked, ElementRefs& pv_elements,
                                                  t_liste_vect3& pv_points, t_liste_reels& pv_distances,
                                                  float p_epsilon, bool p_ortho, float p_marge,
                                                  bool p_useClipPlanes, float p_near, float p_far,
                                                  const PickSwitches& p_switches) {
    t_mat44 frame{};
    bool unlocked = false;
    if (!pick_enters(*this, p_repere, p_selectLocked, p_parentUnlocked, frame, unlocked))
        return;
    // The children get this composite's frame and lock state in place of those received, so
    // placement and locks add up on the way down. The lists are shared by the whole tree.
    for (int32_t i = 0; i < f_elements.GetCount(); ++i)
        f_elements.get_element(i)->FillIntersectionAvecDroite(
            frame, p_point, p_direction, p_selectLocked, unlocked, pv_elements, pv_points, pv_distances,
            p_epsilon, p_ortho, p_marge, p_useClipPlanes, p_near, p_far, p_switches);
}

void t_elt3d_complexe::FillIntersectionAvecConeBaseRect(
    const t_mat44& p_repere, const SelectionFrustum& p_frustum, bool p_selectLocked, bool p_parentUnlocked,
    ElementRefs& pv_elements, bool p_ortho, bool p_useClipPlanes, float p_near, float p_far,
    const PickSwitches& p_switches, float p_distanceDiscretisationMoyenne, int32_t& pv_debugCount) {
    t_mat44 frame{};
    bool unlocked = false;
    if (!pick_enters(*this, p_repere, p_selectLocked, p_parentUnlocked, frame, unlocked))
        return;
    for (int32_t i = 0; i < f_elements.GetCount(); ++i)
        f_elements.get_element(i)->FillIntersectionAvecConeBaseRect(
            frame, p_frustum, p_selectLocked, unlocked, pv_elements, p_ortho, p_useClipPlanes, p_near, p_far,
            p_switches, p_distanceDiscretisationMoyenne, pv_debugCount);
}

// ---- crossing meshes and the exploded view ---------------------------------------------------

namespace {

// The corners of every facet of a mesh in a frame, in row order.
template <class Visit>
bool visit_facets(const t_Mat_entiers& p_facettes, const t_liste_vect3& p_noeuds, const t_mat44& p_frame,
                  Visit&& p_visit) {
    // Stops at the first facet for which the visitor returns true and returns that answer. Rows
    // that give no triangle are passed over. The corners are transformed for each facet, so the
    // visitor sees the nodes as they are at that moment.
    for (int32_t r = 0; r < p_facettes.GetCount(); ++r) {
        V3 v0, v1, v2;
        if (!facet_triangle(p_facettes.Items(r), p_noeuds, nullptr, v0, v1, v2, nullptr))
            continue;
        if (p_visit(mat44_transform_point(p_frame, to_vect3(v0)),
                    mat44_transform_point(p_frame, to_vect3(v1)),
                    mat44_transform_point(p_frame, to_vect3(v2))))
            return true;
    }
    return false;
}

// Every mesh below a composite with the frame its parent gives it, from the identity at the root.
template <class Visit>
void visit_meshes_with_frames(t_element3D& p_element, const t_mat44& p_repere, Visit&& p_visit) {
    // The cast also accepts classes derived from the composite, so their children are reached too.
    if (auto* composite = dynamic_cast<t_elt3d_complexe*>(&p_element)) {
        const t_mat44 frame = composite->GetFrame(p_repere);
        const t_liste_elements_3d& children = composite->Getelements();
        for (int32_t i = 0; i < children.GetCount(); ++i)
            if (t_element3D* child = children.get_element(i))
                visit_meshes_with_frames(*child, frame, p_visit);
    } else if (auto* mesh = dynamic_cast<t_3dFilaire*>(&p_element)) {
        // The mesh receives its parent's frame, without its own placement. The visitor must pass
        // it through GetFrame, as the crossing tests do.
        p_visit(*mesh, p_repere);
    }
}

} // namespace

void t_element3D::Eclater(const t_mat44&, t_elt3d_complexe*, const TFunctionVect3Parameter&, float) {}

// The triangle is given in the root's space and the facets are brought there, so the caller must
// have transformed its corners already. The search ends at the first crossing, so a call adds at
// most one polygon to pv_debug.
bool t_3dFilaire::TriangleIntersecteFacettes(const t_mat44& p_repere, t_vect3 p_A1, t_vect3 p_A2,
                                             t_vect3 p_A3, t_liste_polygone_3d* pv_debug) {
    // Comes before the facets and nodes are read, here and in the methods below.
    EnsureMesh();
    return visit_facets(f_facettes, f_Noeuds, GetFrame(p_repere), [&](t_vect3 a, t_vect3 b, t_vect3 c) {
        if (!triangles_intersect(a, b, c, p_A1, p_A2, p_A3))
            return false;
        if (pv_debug != nullptr) {
            auto polygon = std::make_unique<t_polygone_3d>();
            polygon->ajouter(a);
            polygon->ajouter(b);
            polygon->ajouter(c);
            pv_debug->ajouter(std::move(polygon));
        }
        return true;
    });
}

// Tests each facet of this mesh against those of the other until a pair crosses. Two meshes that
// do not cross cost the full product: 100 facets against 200 make 20000 triangle tests.
bool t_3dFilaire::FacettesElementIntersecteFacettes(const t_mat44& p_repere, t_3dFilaire& p_autre,
                                                    const t_mat44& p_repereAutre) {
    EnsureMesh();
    p_autre.EnsureMesh();
    return visit_facets(f_facettes, f_Noeuds, GetFrame(p_repere), [&](t_vect3 a, t_vect3 b, t_vect3 c) {
        return p_autre.TriangleIntersecteFacettes(p_repereAutre, a, b, c, nullptr);
    });
}

// Moves every node by one step. The steps are computed on the first call and kept in
// pv_directions, so that later calls repeat the same displacement and each node travels in a
// straight line. The caller must start each mesh with an empty list.
void t_3dFilaire::DecallerNoeudsPourEclatement(const t_mat44& p_repere,
                                               const TFunctionVect3Parameter& p_fonctionNormale, float p_pas,
                                               t_liste_vect3& pv_directions) {
    EnsureMesh();
    const int32_t count = f_Noeuds.GetCount();
    // The node count is the only sign that the list is filled. A list of the same length left over
    // from another mesh would be taken as valid.
    if (pv_directions.GetCount() != count) {
        // The function speaks in the frame of the root; the nodes move in the mesh's own space.
        const t_mat44 frame = GetFrame(p_repere);
        const t_mat44 inverse = mat44_inverse(frame);
        const V3 origin = v3(mat44_transform_point(inverse, {0.0f, 0.0f, 0.0f}));
        pv_directions.vider();
        for (int32_t i = 0; i < count; ++i) {
            // Without a function the direction stays zero and the nodes do not move.
            t_vect3 direction{0.0f, 0.0f, 0.0f};
            if (p_fonctionNormale)
                direction = p_fonctionNormale(mat44_transform_point(frame, f_Noeuds.Items(i)));
            const V3 step = v3(direction) * double(p_pas);
            // The step is turned into the mesh's space as a difference of two images, which drops
            // the translation. A direction (0, 0, 1) with a step of 0.5 becomes (0, 0, 0.25) in a
            // mesh scaled by 2, and so still moves it by 0.5 in the root's space.
            pv_directions.ajouter(to_vect3(v3(mat44_transform_point(inverse, to_vect3(step))) - origin));
        }
    }
    auto edit = f_Noeuds.Edit();
    for (int32_t i = 0; i < count; ++i) {
        t_vect3& node = (*edit)[static_cast<size_t>(i)];
        node = to_vect3(v3(node) + v3(pv_directions.Items(i)));
    }
}

// Pushes this mesh step by step until it no longer crosses the meshes of lower layers, taken one
// after the other. The others are visited from the identity, so p_repere must lead to that same
// root space.
void t_3dFilaire::Eclater(const t_mat44& p_repere, t_elt3d_complexe* p_autresElements,
                          const TFunctionVect3Parameter& p_fonctionNormale, float p_pas) {
    EnsureMesh();
    if (p_autresElements == nullptr)
        return;
    // Shared by all the meshes met below, so the directions come from the nodes' positions before
    // the first move and are computed once.
    t_liste_vect3 directions;
    visit_meshes_with_frames(
        *p_autresElements, mat44_identity(), [&](t_3dFilaire& p_autre, const t_mat44& p_repereAutre) {
            // Only a strictly lower layer pushes this mesh. A mesh of layer 2 moves away from
            // layers 0 and 1, while those stay put and two meshes of one layer leave each other
            // alone.
            if (&p_autre == this || p_autre.GetLayerEclatement() >= f_layerEclatement)
                return;
            // The count starts again for each other mesh, so each may cost up to the full number
            // of steps.
            int32_t passes = 0;
            // The crossing is tested again after every move and before the limit is checked, so a
            // mesh freed by the thousandth step counts as parted and nothing is logged.
            while (FacettesElementIntersecteFacettes(p_repere, p_autre, p_repereAutre)) {
                // A zero step, or directions that never part the meshes, would move for ever.
                if (p_pas == 0.0f || passes >= kMaxEclatementPasses) {
                    Log("Exploded view: \"" + Getidentificateur() + "\" still crosses \"" +
                        p_autre.Getidentificateur() + "\" after " + std::to_string(passes) + " steps of " +
                        shortest_number_text(double(p_pas)));
                    // Leaves only the visitor: the remaining meshes are still handled, and the
                    // steps already made are kept.
                    return;
                }
                DecallerNoeudsPourEclatement(p_repere, p_fonctionNormale, p_pas, directions);
                ++passes;
            }
        });
}

void t_elt3d_complexe::Eclater(const t_mat44& p_repere, t_elt3d_complexe* p_autresElements,
                               const TFunctionVect3Parameter& p_fonctionNormale, float p_pas) {
    // Hands each child the frame built so far. The children move in list order, so a later child
    // is tested against the new positions of earlier ones that are also below p_autresElements.
    const t_mat44 frame = GetFrame(p_repere);
    for (int32_t i = 0; i < f_elements.GetCount(); ++i)
        f_elements.get_element(i)->Eclater(frame, p_autresElements, p_fonctionNormale, p_pas);
}

} // namespace tv
