/*
 * Tests how scene elements are found by a line and by a four-sided frustum, how facets are checked
 * for crossing, and how the exploded view pulls layers apart. Small meshes with known coordinates
 * are put under composites and queried, and the answers are compared with points and distances
 * worked out by hand. A helper hands each mesh to its parent yet keeps a reference for later
 * checks, and another builds the planes of a selection rectangle. The table of scene cases runs
 * through both the line and the frustum query, so the two must agree on what can be picked.
 */
#include "scene/elt3d_complexe.h"
#include "scene/filaire_3d.h"

#include "curves/listes_polygones.h"
#include "foundation/listes.h"
#include "foundation/mat44.h"
#include "foundation/vect_math.h"
#include "foundation/vect_value.h"
#include "support/float_matchers.h"
#include "support/hand_mesh.h"
#include "support/recording_notifier.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tv {
namespace {

using test::NearVec;

using PickMesh = test::HandMesh;

// The reference is taken before the move because p_child is empty afterwards. The parent owns the
// child from then on, so the reference is good for no longer than the parent keeps it.
template <class T> T& add(t_elt3d_complexe& p_parent, std::unique_ptr<T> p_child) {
    T& child = *p_child;
    p_parent.ajouter_element(std::move(p_child));
    return child;
}

const t_mat44 kIdentity = mat44_identity();
// A placement with a rotation about every axis and a translation.
const t_mat44 kPlaced = mat44_from_angles_translation({0.3f, -0.5f, 1.1f}, {2, -1, 3}, true);

// A direction must not pick up the translation of F, so it is taken as the difference of two
// transformed points. With a translation by {0, 0, 3}, d = {0, 0, -1} gives {0, 0, 2} - {0, 0, 3}
// = {0, 0, -1}.
t_vect3 direction_through(const t_mat44& F, t_vect3 d) {
    return point3d_sub(mat44_transform_point(F, d), mat44_transform_point(F, {0, 0, 0}));
}

// ---------------------------------------------------------------------------------------------
// The line against one mesh
// ---------------------------------------------------------------------------------------------

struct RayCase {
    const char* name;
    // A and d are given in the mesh's space, like the hit. The test carries them through the frame
    // before the call.
    t_vect3 A;
    t_vect3 d;
    // True tries the facets alone, false the polylines alone: the call receives this flag and its
    // negation.
    bool facettes;
    bool ortho;
    float epsilon;
    // Without clip the near and far values play no part. The cases leave both at 0 and still
    // expect hits at depth 5.
    bool clip;
    float near;
    float far;
    std::optional<t_vect3> hit; // in the mesh's space
};

// The cases run once in the mesh's own space and once with the line carried through kPlaced. The
// same table serves both rounds because the expected points can be carried through the same
// matrix.
TEST(Intersection3dFilaire, LineCasesAlsoThroughAPlacedFrame) {
    // The unit triangle, and polylines along y at x = 0.004 and 0.006 above z = 0, and at x = 0.02
    // and 0.03 for the perspective view from 5 above (angles 0.004 and 0.006).
    const RayCase cases[] = {
        {"down onto the facet",
         {0.25f, 0.25f, 5},
         {0, 0, -1},
         true,
         false,
         1e-6f,
         false,
         0,
         0,
         t_vect3{0.25f, 0.25f, 0}},
        {"parallel to the facet", {0.25f, 0.25f, 5}, {1, 0, 0}, true, false, 1e-6f, false, 0, 0, {}},
        {"upwards, the whole line",
         {0.25f, 0.25f, 5},
         {0, 0, 1},
         true,
         false,
         1e-6f,
         false,
         0,
         0,
         t_vect3{0.25f, 0.25f, 0}},
        {"upwards, near plane 0", {0.25f, 0.25f, 5}, {0, 0, 1}, true, false, 1e-6f, true, 0, 100, {}},
        {"outside the edge x = 0 within epsilon",
         {-5e-4f, 0.25f, 5},
         {0, 0, -1},
         true,
         false,
         1e-3f,
         false,
         0,
         0,
         t_vect3{-5e-4f, 0.25f, 0}},
        {"outside the edge x = 0 beyond epsilon",
         {-2e-3f, 0.25f, 5},
         {0, 0, -1},
         true,
         false,
         1e-3f,
         false,
         0,
         0,
         {}},
        {"outside the long edge within epsilon",
         {0.5f, 0.5005f, 5},
         {0, 0, -1},
         true,
         false,
         1e-3f,
         false,
         0,
         0,
         t_vect3{0.5f, 0.5005f, 0}},
        {"a hit at depth 0.5 before the near plane 1",
         {0.25f, 0.25f, 0.5f},
         {0, 0, -1},
         true,
         false,
         1e-6f,
         true,
         1,
         10,
         {}},
        {"a hit at depth 5 between the planes",
         {0.25f, 0.25f, 5},
         {0, 0, -1},
         true,
         false,
         1e-6f,
         true,
         1,
         10,
         t_vect3{0.25f, 0.25f, 0}},
        {"orthographic polyline 0.004 away",
         {0, 0.5f, 5},
         {0, 0, -1},
         false,
         true,
         1e-6f,
         false,
         0,
         0,
         t_vect3{0.004f, 0.5f, 0}},
        {"orthographic polyline 0.006 away",
         {0.01f, -0.5f, 5},
         {0, 0, -1},
         false,
         true,
         1e-6f,
         false,
         0,
         0,
         {}},
        {"perspective polyline at angle 0.004",
         {0, 2.5f, 5},
         {0, 0, -1},
         false,
         false,
         1e-6f,
         false,
         0,
         0,
         t_vect3{0.02f, 2.5f, 0}},
        {"perspective polyline at angle 0.006",
         {0, 3.5f, 5},
         {0, 0, -1},
         false,
         false,
         1e-6f,
         false,
         0,
         0,
         {}},
    };
    for (bool placed : {false, true}) {
        PickMesh mesh;
        mesh.triangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
        // The polylines have separate ranges of y, so a polyline case comes near just one of them.
        // The tolerance passed is 0.005. Seen orthographically it is a distance: the line at x =
        // 0.01 is 0.006 from the polyline at x = 0.016 and misses. In perspective it is an angle:
        // 0.02 / 5 = 0.004 hits, 0.03 / 5 = 0.006 misses.
        mesh.polyline({0.004f, 0, 0}, {0.004f, 1, 0});
        mesh.polyline({0.016f, -1, 0}, {0.016f, 0, 0});
        mesh.polyline({0.02f, 2, 0}, {0.02f, 3, 0});
        mesh.polyline({0.03f, 3, 0}, {0.03f, 4, 0});
        const t_mat44& F = placed ? kPlaced : kIdentity;
        for (const RayCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (placed ? ", placed" : ""));
            // The value -7 occurs in no expected result, so a miss that wrote to the hit point
            // would show up below.
            t_vect3 hit{-7, -7, -7};
            float distance = -7;
            // The flag placed tells the call whether F counts. In the first round it is false and
            // F is the identity.
            const bool found = mesh.intersection3dFilaire(
                mat44_transform_point(F, c.A), direction_through(F, c.d), hit, distance, false, placed, F,
                c.epsilon, c.facettes, !c.facettes, c.ortho, 0.005f, c.clip, c.near, c.far);
            // This has to be an ASSERT: a wrong hit would otherwise go on to read c.hit, which is
            // empty for a case that expects a miss.
            ASSERT_EQ(found, c.hit.has_value());
            if (!found) {
                EXPECT_THAT(hit, NearVec(t_vect3{-7, -7, -7}, 0));
                continue;
            }
            EXPECT_THAT(hit, NearVec(mat44_transform_point(F, *c.hit), 1e-5));
            // The distance is measured between the untransformed points in both rounds, since a
            // rotation with a translation keeps lengths.
            EXPECT_NEAR(distance, vect3_distance(c.A, *c.hit), 1e-5);
        }
    }
}

TEST(Intersection3dFilaire, NearestModeAndRowsThatAreSkipped) {
    PickMesh mesh;
    // The lower square is added first, so the order of the facets and the order along the line
    // from z = 5 are opposite and the two modes give different answers.
    mesh.square(0, 1, 0, 1, 0).square(0, 1, 0, 1, 1);
    t_vect3 hit{};
    float distance = 0;
    auto ray = [&](bool nearest) {
        return mesh.intersection3dFilaire({0.25f, 0.25f, 5}, {0, 0, -1}, hit, distance, nearest, false,
                                          kIdentity, 1e-6f, true, false, false, 0.005f, false, 0, 0);
    };
    // First-hit mode stops at the square added first, z = 0, although the one at z = 1 is nearer.
    ASSERT_TRUE(ray(false));
    EXPECT_THAT(hit, NearVec(t_vect3{0.25f, 0.25f, 0}, 1e-6));
    ASSERT_TRUE(ray(true));
    EXPECT_THAT(hit, NearVec(t_vect3{0.25f, 0.25f, 1}, 1e-6));
    // The line starts at z = 5 and meets the nearer square at z = 1, hence 4.
    EXPECT_NEAR(distance, 4, 1e-6);

    // Rows of five entries, rows naming a node or a normal past the lists, polylines naming a
    // missing node: none is read, none is hit.
    PickMesh broken;
    broken.triangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    // The nodes and the normal of the triangle stay in their lists. Just the rows that use them
    // go, so what follows is tested against faulty rows alone.
    broken.GetMailles().Clear();
    broken.Getfacettes().Clear();
    // A row has six entries, a normal and a node in turn. The first row here is one short, the
    // second names node 99 and the third normal 42.
    broken.row({0, 0, 0, 1, 0}).row({0, 0, 0, 1, 0, 99}).row({42, 0, 0, 1, 0, 2});
    const int32_t polyline[] = {0, 77};
    broken.Allouer_maille(polyline);
    // The line passes about 0.35 from node 0, well inside the tolerance of 1.0, so the miss is due
    // to the missing node and not to the distance.
    EXPECT_FALSE(broken.intersection3dFilaire({0.25f, 0.25f, 5}, {0, 0, -1}, hit, distance, true, false,
                                              kIdentity, 1e-6f, true, true, true, 1.0f, false, 0, 0));
    // A stored normal in the plane of the line gives no hit point.
    broken.row({0, 0, 0, 1, 0, 2});
    // The direction {0, 0, -1} is at right angles to this normal, so their dot product is 0 and
    // the line has no single crossing with the plane. The nodes themselves would give a hit at
    // {0.25, 0.25, 0}, which shows that the stored normal is the one used.
    broken.GetNormales().set_element(0, {1, 0, 0});
    EXPECT_FALSE(broken.intersection3dFilaire({0.25f, 0.25f, 5}, {0, 0, -1}, hit, distance, true, false,
                                              kIdentity, 1e-6f, true, false, true, 0.005f, false, 0, 0));
}

// ---------------------------------------------------------------------------------------------
// The first crossing below a composite
// ---------------------------------------------------------------------------------------------

TEST(Intersection3dCplx, NearestFirstAndWhatIsReached) {
    // The order of insertion matters for first-hit mode: low at z = 0, then the group with high at
    // z = 1, then the frame with a square at z = 2.
    t_elt3d_complexe root;
    PickMesh& low = add(root, std::make_unique<PickMesh>("low"));
    low.square(0, 1, 0, 1, 0);
    auto& group = add(root, std::make_unique<t_elt3d_complexe>());
    PickMesh& high = add(group, std::make_unique<PickMesh>("high"));
    high.square(0, 1, 0, 1, 1);
    // Placements below are not applied: the mesh is met where its nodes are.
    high.Setposition(mat44_translation({0, 0, 10}));
    group.Setposition(mat44_translation({0, 0, 10}));
    // A frame is not entered, though its mesh lies nearer still.
    auto& frame = add(root, std::make_unique<t_repere_cplx>());
    add(frame, std::make_unique<PickMesh>("framed")).square(0, 1, 0, 1, 2);

    t_vect3 hit{};
    t_3dFilaire* mesh = nullptr;
    // The mesh pointer is null on entry, so the search starts from the tree alone. If the two
    // placements were applied, high would lie at z = 1 + 10 + 10 = 21, 16 away from the line's
    // start, and low at distance 5 would win.
    ASSERT_TRUE(root.intersection3dCplx({0.25f, 0.25f, 5}, {0, 0, -1}, hit, mesh, true, false, kIdentity));
    EXPECT_EQ(mesh, &high);
    EXPECT_THAT(hit, NearVec(t_vect3{0.25f, 0.25f, 1}, 1e-6));

    // First-hit mode: the mesh passed in first, then the tree in order.
    mesh = &high;
    // The pointer is both input and output. Without the hint low would be met first, as the next
    // call shows.
    ASSERT_TRUE(root.intersection3dCplx({0.25f, 0.25f, 5}, {0, 0, -1}, hit, mesh, false, false, kIdentity));
    EXPECT_EQ(mesh, &high);
    // The pointer still holds high from the last call and has to be cleared, or high would be
    // tried first again.
    mesh = nullptr;
    ASSERT_TRUE(root.intersection3dCplx({0.25f, 0.25f, 5}, {0, 0, -1}, hit, mesh, false, false, kIdentity));
    EXPECT_EQ(mesh, &low);
    EXPECT_THAT(hit, NearVec(t_vect3{0.25f, 0.25f, 0}, 1e-6));

    // Nothing met: false, the outputs as they were.
    mesh = nullptr;
    hit = {9, 9, 9};
    // The point x = 5, y = 5 lies outside the unit squares, so nothing can be met whatever the
    // height.
    EXPECT_FALSE(root.intersection3dCplx({5, 5, 5}, {0, 0, -1}, hit, mesh, true, false, kIdentity));
    EXPECT_EQ(mesh, nullptr);
    EXPECT_THAT(hit, NearVec(t_vect3{9, 9, 9}, 0));

    // With the frame, the line is brought into the meshes' space.
    const t_mat44 up = mat44_translation({0, 0, 3});
    // The start of the line at z = 5 becomes z = 2 in the meshes' space. The nearest square there
    // is at z = 1, and the hit is handed back in the caller's space as 1 + 3 = 4.
    ASSERT_TRUE(root.intersection3dCplx({0.25f, 0.25f, 5}, {0, 0, -1}, hit, mesh, true, true, up));
    EXPECT_THAT(hit, NearVec(t_vect3{0.25f, 0.25f, 4}, 1e-6));
}

// ---------------------------------------------------------------------------------------------
// Slots 71 and 72: picking in a scene
// ---------------------------------------------------------------------------------------------

// A frustum over the rectangle [x0, x1] x [y0, y1] of the plane z = 0: orthographic along z, or
// seen from the eye. Plane k runs through corner k along the side to the next corner.
SelectionFrustum frustum(float x0, float x1, float y0, float y1, std::optional<t_vect3> eye = {}) {
    SelectionFrustum f;
    // The corners go round the rectangle in order, so that (k + 1) % 4 is the neighbour of corner
    // k and the last side closes the loop.
    f.points = {t_vect3{x0, y0, 0}, t_vect3{x1, y0, 0}, t_vect3{x1, y1, 0}, t_vect3{x0, y1, 0}};
    const t_vect3 centre{(x0 + x1) / 2, (y0 + y1) / 2, 0};
    for (size_t k = 0; k < 4; ++k) {
        const t_vect3 P = f.points[k];
        const t_vect3 Q = f.points[(k + 1) % 4];
        const t_vect3 toward = eye ? point3d_sub(*eye, P) : t_vect3{0, 0, 1};
        // The cross product of the side and the direction toward the viewer is at right angles to
        // the plane holding both. The side must have some length for this to give a normal.
        t_vect3 n = vect3_cross(point3d_sub(Q, P), toward);
        vect3_normalize(n);
        // The normals have to point inward, so one that faces away from the centre is turned
        // round. For the side from (x0, y0) to (x1, y0) seen along z, the cross product points
        // along -y, the centre lies on the +y side, and the normal ends up as {0, 1, 0}.
        if (vect3_dot(n, point3d_sub(centre, P)) < 0)
            n = {-n[0], -n[1], -n[2]};
        f.normals[k] = n;
    }
    return f;
}

struct SceneCase {
    // The defaults below describe a visible, unlocked, selectable mesh whose facet is hit. A case
    // names just what differs from that.
    const char* name;
    bool meshHidden = false;
    bool groupHidden = false;
    bool groupLocked = false;
    bool groupSelectable = true;
    // In the cases below this flag decides the result when the group is locked and selectLocked is
    // on. In an unlocked group the mesh is found even with the flag off.
    bool meshSelectable = true;
    bool selectLocked = false;
    // Left empty, the mesh keeps the set of parts it was built with.
    std::optional<t_ensemble_a_dessiner> parts = std::nullopt;
    bool outline = false;
    // A case that gives its own switches replaces this whole initialiser, so filaire then takes
    // the default of PickSwitches and not the true written here.
    PickSwitches switches{.filaire = true};
    // 0: not found; otherwise the height of the hit (0 the facet, 1 the polyline).
    std::optional<float> hitZ = 0.0f;
};

t_ensemble_a_dessiner parts_of(std::initializer_list<DrawPart> p_parts) {
    t_ensemble_a_dessiner s;
    for (DrawPart p : p_parts)
        s.Include(p);
    return s;
}

TEST(ScenePicking, VisibilityLocksPartsAndSwitchesForTheLineAndTheFrustum) {
    const SceneCase cases[] = {
        {.name = "plain"},
        {.name = "mesh hidden", .meshHidden = true, .hitZ = {}},
        {.name = "group hidden", .groupHidden = true, .hitZ = {}},
        {.name = "group not selectable", .groupSelectable = false, .hitZ = {}},
        {.name = "locked", .groupLocked = true, .hitZ = {}},
        {.name = "locked, select-locked", .groupLocked = true, .selectLocked = true},
        {.name = "locked, select-locked, mesh not selectable",
         .groupLocked = true,
         .meshSelectable = false,
         .selectLocked = true,
         .hitZ = {}},
        {.name = "unlocked, mesh not selectable", .meshSelectable = false},
        {.name = "volume", .switches = {.volume = true}},
        {.name = "polylines switch", .switches = {.mailles = true}, .hitZ = 1.0f},
        {.name = "points and normals", .switches = {.points = true, .normales = true}, .hitZ = {}},
        {.name = "polylines only, wire", .parts = parts_of({DrawPart::DMAILLAGE}), .hitZ = {}},
        {.name = "facet edges, volume",
         .parts = parts_of({DrawPart::DFACETTESFILAIRES, DrawPart::DMAILLAGE}),
         .switches = {.volume = true}},
        {.name = "polylines, volume, no outline",
         .parts = parts_of({DrawPart::DMAILLAGE}),
         .switches = {.volume = true},
         .hitZ = {}},
        {.name = "polylines, volume, outline",
         .parts = parts_of({DrawPart::DMAILLAGE}),
         .outline = true,
         .switches = {.volume = true},
         .hitZ = 1.0f},
    };
    for (const SceneCase& c : cases) {
        SCOPED_TRACE(c.name);
        t_elt3d_complexe root;
        // The root's own placement has to show in the results: a hit at height h in the mesh lies
        // at h - 2 in the scene, at distance 5 - (h - 2) = 7 - h.
        root.Setposition(mat44_translation({0, 0, -2}));
        auto& group = add(root, std::make_unique<t_elt3d_complexe>());
        group.SetaDessiner(!c.groupHidden);
        group.Setlocked(c.groupLocked);
        group.SetestSelectionnable(c.groupSelectable);
        PickMesh& mesh = add(group, std::make_unique<PickMesh>());
        // The facet at z = 0 under a polyline at z = 1 (in the scene: z = -2 and -1).
        mesh.triangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}).polyline({0.25f, -1, 1}, {0.25f, 1, 1});
        mesh.SetaDessiner(!c.meshHidden);
        mesh.SetestSelectionnable(c.meshSelectable);
        if (c.parts)
            mesh.Setensemble_a_dessiner(*c.parts);
        mesh.SetDraw3dOutline(c.outline);

        // The list starts with one null entry so that appending can be told from overwriting. The
        // point and distance lists start empty, so the hit's data stand at index 0 while its
        // element stands at index 1.
        ElementRefs elements{nullptr};
        t_liste_vect3 points;
        t_liste_reels distances;
        root.FillIntersectionAvecDroite(kIdentity, {0.25f, 0.25f, 5}, {0, 0, -1}, c.selectLocked, true,
                                        elements, points, distances, 1e-6f, true, 0.01f, false, 0, 0,
                                        c.switches);
        // The caller's list is appended to.
        ASSERT_EQ(elements.size(), c.hitZ ? 2u : 1u);
        EXPECT_EQ(elements[0], nullptr);
        if (c.hitZ) {
            EXPECT_EQ(elements[1], &mesh);
            ASSERT_EQ(points.GetCount(), 1);
            EXPECT_THAT(points.Items(0), NearVec(t_vect3{0.25f, 0.25f, *c.hitZ - 2}, 1e-5));
            EXPECT_NEAR(distances.Items(0), 7 - *c.hitZ, 1e-5);
        }

        ElementRefs inFrustum;
        int32_t samples = 0;
        // Round the facet's edge x = 0 and the polyline.
        const SelectionFrustum f = frustum(-0.1f, 0.3f, 0.2f, 0.3f);
        // The triangle has no corner inside the rectangle, so it has to be found along its edge x
        // = 0. The polyline at x = 0.25 runs through as well. The view is orthographic along z, so
        // the root's shift by -2 changes nothing here.
        root.FillIntersectionAvecConeBaseRect(kIdentity, f, c.selectLocked, true, inFrustum, true, false, 0,
                                              0, c.switches, 0.1f, samples);
        EXPECT_EQ(inFrustum.size(), c.hitZ ? 1u : 0u);
    }
}

TEST(ScenePicking, FrustumAtSceneScaleOrthographicAndPerspective) {
    PickMesh triangle;
    triangle.triangle({2, 1, 0}, {3, 1, 0}, {2, 2, 0});
    // A globally placed mesh has its nodes in scene space already. The matrix handed in below
    // would move it by 100 along each axis and out of the rectangles, so the picks succeed just
    // because it is ignored.
    triangle.SetpositionnementGlobal(true);
    PickMesh edge;
    edge.polyline({-10, 0.5f, 0}, {10, 0.5f, 0});
    edge.SetpositionnementGlobal(true);
    const t_mat44 anywhere = mat44_translation({100, 100, 100});
    // The empty eye stands for the orthographic view. The meshes lie in the plane z = 0, where the
    // rectangle is given, so both views must give the same answers.
    for (std::optional<t_vect3> eye : {std::optional<t_vect3>{}, std::optional<t_vect3>{t_vect3{0, 0, 20}}}) {
        SCOPED_TRACE(eye ? "perspective" : "orthographic");
        const bool ortho = !eye.has_value();
        auto picks = [&](PickMesh& p_mesh, const SelectionFrustum& p_frustum, int32_t& pv_samples) {
            ElementRefs found;
            p_mesh.FillIntersectionAvecConeBaseRect(anywhere, p_frustum, false, true, found, ortho, false, 0,
                                                    0, {.filaire = true, .mailles = true}, 0.1f, pv_samples);
            return found.size() == 1;
        };
        int32_t samples = 0;
        EXPECT_TRUE(picks(triangle, frustum(1.8f, 3.2f, 0.8f, 2.2f, eye), samples));
        EXPECT_FALSE(picks(triangle, frustum(4, 5, 0.8f, 2.2f, eye), samples));
        // Inside no corner of the rectangle, its ends outside the left and right planes.
        EXPECT_TRUE(picks(edge, frustum(-0.1f, 0.1f, 0.4f, 0.6f, eye), samples));
    }
    // Orthographic sample counts: 51 samples along the long edge, found at the 26th; an edge with
    // both ends above the top plane is not sampled; a short edge past a corner (0.0113 long over a
    // side of 0.2) gets Round(8.49) + 1 samples.
    int32_t samples = 0;
    // The 51 samples cut the edge of length 20 into steps of 0.4. The 26th lies at -10 + 25 * 0.4
    // = 0, inside the rectangle, while its neighbours at -0.4 and 0.4 are outside -0.1 to 0.1. The
    // search stops there, which gives the count of 26.
    EXPECT_TRUE(edge.intersection3dFilaireAvecConeBaseRect(frustum(-0.1f, 0.1f, 0.4f, 0.6f), false, kIdentity,
                                                           false, true, true, false, 0, 0, 0.1f, samples));
    EXPECT_EQ(samples, 26);
    PickMesh above;
    // The short edge has its first end above the top plane and its second beyond the right one, so
    // no single plane rules it out. Its points satisfy x + y = 0.705 while the corner (0.1, 0.6)
    // gives 0.7, so it passes outside and its nine samples are tried in vain. The long edge adds
    // none.
    above.polyline({-10, 5, 0}, {10, 5, 0}).polyline({0.0985f, 0.6065f, 0}, {0.1065f, 0.5985f, 0});
    samples = 0;
    EXPECT_FALSE(above.intersection3dFilaireAvecConeBaseRect(
        frustum(-0.1f, 0.1f, 0.4f, 0.6f), false, kIdentity, false, true, true, false, 0, 0, 0.1f, samples));
    EXPECT_EQ(samples, 9);
    // A frustum without a side holds nothing.
    samples = 0;
    SelectionFrustum flat = frustum(-0.1f, 0.1f, 0.4f, 0.6f);
    // The normals stay those of the rectangle while the four corners fall together, so the sides
    // have length 0. The common point lies on the edge, so the miss comes from the missing sides
    // and not from the position.
    flat.points.fill({0, 0.5f, 0});
    EXPECT_FALSE(edge.intersection3dFilaireAvecConeBaseRect(flat, false, kIdentity, false, true, true, false,
                                                            0, 0, 0.1f, samples));
    EXPECT_EQ(samples, 0);
}

// ---------------------------------------------------------------------------------------------
// Crossing facets and the exploded view
// ---------------------------------------------------------------------------------------------

TEST(CrossingFacets, TrianglesAndMeshesInTheirFrames) {
    PickMesh floor;
    floor.square(0, 1, 0, 1, 0);
    t_liste_polygone_3d debug;
    // Two corners of the triangle are above the floor and one below. It cuts z = 0 from (0.5, 0.5)
    // to (0.55, 0.35), well inside the square.
    EXPECT_TRUE(floor.TriangleIntersecteFacettes(kIdentity, {0.5f, 0.5f, -1}, {0.5f, 0.5f, 1},
                                                 {0.6f, 0.2f, 1}, &debug));
    ASSERT_EQ(debug.GetCount(), 1);
    EXPECT_EQ(debug.Items(0)->GetCount(), 3);
    // The whole triangle is now at z = 1 or higher, above the floor. The last argument is
    // optional, and null asks for no record of the crossing.
    EXPECT_FALSE(floor.TriangleIntersecteFacettes(kIdentity, {0.5f, 0.5f, 1}, {0.5f, 0.5f, 2},
                                                  {0.6f, 0.2f, 2}, nullptr));
    // The floor's own placement counts, or the identity when it is placed globally.
    floor.Setposition(mat44_translation({0, 0, 1.5f}));
    EXPECT_TRUE(floor.TriangleIntersecteFacettes(kIdentity, {0.5f, 0.5f, 1}, {0.5f, 0.5f, 2}, {0.6f, 0.2f, 2},
                                                 nullptr));
    // The placement at z = 1.5 is still stored but no longer counts, so the floor is back at z = 0
    // and the triangle between z = 1 and 2 clears it.
    floor.SetpositionnementGlobal(true);
    EXPECT_FALSE(floor.TriangleIntersecteFacettes(kIdentity, {0.5f, 0.5f, 1}, {0.5f, 0.5f, 2},
                                                  {0.6f, 0.2f, 2}, nullptr));

    PickMesh wall;
    wall.triangle({0.5f, 0.2f, -0.5f}, {0.5f, 0.8f, -0.5f}, {0.5f, 0.5f, 0.5f});
    // The floor is still placed globally at z = 0. The wall cuts it at x = 0.5 from y = 0.35 to
    // 0.65, halfway up its sides.
    EXPECT_TRUE(wall.FacettesElementIntersecteFacettes(kIdentity, floor, kIdentity));
    EXPECT_FALSE(wall.FacettesElementIntersecteFacettes(mat44_translation({5, 0, 0}), floor, kIdentity));
}

// A floor on layer 0 and a wall on layer 1 standing through it from z = -0.35 to 0.65.
struct Exploded {
    Exploded() {
        root.Setposition(mat44_translation({0, 0, 7}));
        // Both pointers refer to meshes owned by root, so they are valid as long as the struct
        // lives. The wall sits one level deeper than the floor, so the walk has to go down into a
        // composite and still compare the two.
        floor = &add(root, std::make_unique<PickMesh>("floor"));
        floor->square(0, 1, 0, 1, 0).layer(0);
        auto& group = add(root, std::make_unique<t_elt3d_complexe>());
        wall = &add(group, std::make_unique<PickMesh>("wall"));
        wall->triangle({0.5f, 0.2f, -0.35f}, {0.5f, 0.8f, -0.35f}, {0.5f, 0.5f, 0.65f}).layer(1);
    }
    t_elt3d_complexe root;
    PickMesh* floor = nullptr;
    PickMesh* wall = nullptr;
};

TEST(ExplodedView, AHigherLayerMovesOneStepPerPassUntilApart) {
    Exploded scene;
    int32_t calls = 0;
    const TFunctionVect3Parameter up = [&](t_vect3 p_point) {
        // The foot nodes arrive at z = 7 - 0.35 = 6.65 and the top at 7.65, so comparing with 7
        // tells which height to expect.
        ++calls;
        // The function is asked at the nodes in the caller's space.
        EXPECT_NEAR(p_point[2], 7 - 0.35f + (p_point[2] > 7 ? 1.0f : 0.0f), 1e-5);
        return t_vect3{0, 0, 1};
    };
    scene.root.Eclater(kIdentity, &scene.root, up, 0.1f);
    // Four steps: the wall's foot at -0.25, -0.15, -0.05 still crosses, at 0.05 it is clear.
    EXPECT_THAT(scene.wall->node(0), NearVec(t_vect3{0.5f, 0.2f, 0.05f}, 1e-5));
    // The top moves by the same 0.4 as the foot, from 0.65 to 1.05, so the wall keeps its shape.
    EXPECT_THAT(scene.wall->node(2), NearVec(t_vect3{0.5f, 0.5f, 1.05f}, 1e-5));
    // The directions are asked once per node and kept.
    EXPECT_EQ(calls, 3);
    for (int32_t i = 0; i < 6; ++i)
        EXPECT_EQ(scene.floor->node(i)[2], 0.0f) << i;
}

TEST(ExplodedView, AZeroStepOrDirectionsThatDoNotPartStopWithALogLine) {
    for (float step : {0.0f, 0.1f}) {
        SCOPED_TRACE(step);
        Exploded scene;
        // The notifier must exist before the call in order to collect its log line. A new one for
        // each step keeps the count at one.
        test::RecordingNotifier notifier;
        // Along the floor: the wall never leaves it.
        scene.wall->Eclater(
            scene.root.Getposition(), &scene.root,
            [](t_vect3) {
                // With a step of 0.1 the wall moves 1e-6 per pass. Even 1000 passes shift it by
                // just 0.001, so it still stands through the floor and the limit on passes has to
                // end the loop.
                return t_vect3{0, 1e-5f, 0};
            },
            step);
        ASSERT_EQ(notifier.logs.size(), 1u);
        EXPECT_THAT(notifier.logs[0], testing::HasSubstr("\"wall\""));
        EXPECT_THAT(notifier.logs[0], testing::HasSubstr("\"floor\""));
        // A step of 0 could not change anything, so it stops before the first pass. The other step
        // runs up to the limit.
        EXPECT_THAT(notifier.logs[0], testing::HasSubstr(step == 0 ? " 0 steps" : " 1000 steps"));
        EXPECT_NEAR(scene.wall->node(0)[1], 0.2f + (step == 0 ? 0 : 1000 * 1e-6f), 1e-5);
        // The direction has no z part, so the height must be exactly unchanged and no tolerance is
        // needed.
        EXPECT_EQ(scene.wall->node(0)[2], -0.35f);
    }
}

} // namespace
} // namespace tv
