/*
 * Exercises the mesh element that holds nodes, polylines, facets and colour lists: building on
 * demand, making facets and bands between polylines, smoothing normals and merging meshes.
 * TestMesh and SmoothedMesh count their builds, while HandMesh declares itself built so that a
 * test can fill its lists directly. A facet refers to normals and nodes by index, so many checks
 * follow how indices line up, shift or are refused. Helpers turn rows into plain vectors for
 * comparison.
 */
#include "scene/filaire_3d.h"

#include "foundation/mat44.h"
#include "foundation/vect_math.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace tv {
namespace {

constexpr float kPiFilaire3d = std::numbers::pi_v<float>;

// A mesh that builds a fixed geometry and counts its builds, and shows its colour lists.
class TestMesh : public t_3dFilaire {
public:
    TestMesh() = default;
    std::unique_ptr<t_element3D> get_copy() const override {
        return std::unique_ptr<t_element3D>(new TestMesh(*this));
    }
    // Appends to the lists without emptying them first, so nodes pile up if an invalidation has
    // left the old ones in place. Setting the flag tells later reads that no further build is
    // needed.
    void BuildMesh() override {
        ++builds;
        Allouer_Noeud({0, 0, 0});
        Allouer_Noeud({1, 0, 0});
        f_maillage_Ok = true;
    }
    int builds = 0;
    using t_3dFilaire::f_ListeCoulAmbiantesFacettes;
    using t_3dFilaire::f_ListeCoulAmbiantesNoeuds;
    using t_3dFilaire::f_ListeCoulDiffusesNoeuds;
    using t_3dFilaire::f_ListeCoulEmissionsFacettes;
    using t_3dFilaire::f_ListeCoulEmissionsNoeuds;
    using t_3dFilaire::f_ListeCoulSpeculairesNoeuds;

private:
    TestMesh(const TestMesh&) = default;
};

// A mesh filled by hand: its lists are its geometry, nothing is built.
class HandMesh : public t_3dFilaire {
public:
    // Marks the mesh as built, so that reading a list does not start a build on top of the nodes
    // put in by hand.
    HandMesh() { f_maillage_Ok = true; }
    explicit HandMesh(std::initializer_list<t_vect3> p_nodes) : HandMesh() {
        for (const t_vect3& p : p_nodes)
            Allouer_Noeud(p);
    }
    using t_3dFilaire::f_ListeCoulAmbiantesFacettes;
    using t_3dFilaire::f_ListeCoulDiffusesFacettes;
    using t_3dFilaire::f_ListeCoulSpeculairesFacettes;
};

// Copies the row. The index must name an existing row, since the pointer is used without a test.
std::vector<int32_t> row(const t_Mat_entiers& m, int32_t i) {
    const t_liste_entiers* r = m.Get_liste(i);
    return std::vector<int32_t>(r->begin(), r->end());
}

// The node indices of a facet row.
std::vector<int32_t> facet_nodes(t_3dFilaire& mesh, int32_t i) {
    // A row alternates normal index and node index for each corner. The row 0, 0, 0, 1, 0, 2
    // therefore gives nodes 0, 1, 2, read from the odd positions.
    const std::vector<int32_t> r = row(mesh.Getfacettes(), i);
    std::vector<int32_t> nodes;
    for (size_t k = 1; k < r.size(); k += 2)
        nodes.push_back(r[k]);
    return nodes;
}

// Reads the normal of the first corner. It stands for the whole facet as long as the three corners
// share one normal, which smoothing ends.
t_vect3 facet_normal(t_3dFilaire& mesh, int32_t i) {
    return mesh.GetNormales().get_element(mesh.Getfacettes().GET_valeur(i, 0));
}

void expect_near_vect(t_vect3 a, t_vect3 b, float tol = 1e-5f) {
    for (size_t k = 0; k < 3; ++k)
        EXPECT_NEAR(a[k], b[k], tol) << "component " << k;
}

TEST(Filaire3DTest, Defaults) {
    TestMesh mesh;
    EXPECT_EQ(mesh.GetPointSize(), -1.0f);
    EXPECT_EQ(mesh.GetLineWidth(), -1.0f);
    EXPECT_EQ(mesh.GetZOffset(), 0.0f);
    EXPECT_TRUE(mesh.GetViderContenuSiInvalidation());
    EXPECT_TRUE(mesh.GetDessinerFacettesCompletement());
    EXPECT_FALSE(mesh.Getmaillage_Ok());
    EXPECT_EQ(mesh.Getcouleur(), (t_coulRGB{255, 0, 0}));
    const t_projectionTexture& p = mesh.GetprojectionTexture();
    EXPECT_EQ(p.idTexture, -1);
    EXPECT_EQ(p.ratioTexture, 1.0f);
    EXPECT_EQ(p.sizeBitmap, (t_vect2{1, 1}));
    EXPECT_EQ(p.textureScale, 1.0f);
    EXPECT_EQ(p.ProjectiveDef_SrcSize, (t_vect2{1, 1}));
    EXPECT_EQ(p.ProjectiveDef_DstPt1, (t_vect2{1, 0}));
    EXPECT_EQ(p.ProjectiveDef_DstPt2, (t_vect2{0, 1}));
    EXPECT_EQ(p.ProjectiveDef_DstPt3, (t_vect2{1, 1}));
    // Looks at the member and not at the getter, because the getter would create the list that
    // must still be absent.
    EXPECT_EQ(mesh.f_ListeCoulAmbiantesNoeuds, nullptr);
    mesh.GetListeCoulAmbiantesNoeuds();
    EXPECT_NE(mesh.f_ListeCoulAmbiantesNoeuds, nullptr) << "created on first use";
    EXPECT_EQ(mesh.f_ListeCoulDiffusesNoeuds, nullptr);
}

TEST(Filaire3DTest, BuildsLazilyAndAgainAfterInvalidation) {
    TestMesh mesh;
    EXPECT_EQ(mesh.builds, 0);
    // The first read builds the mesh. The three reads that follow find it valid, so the count
    // stays at 1.
    EXPECT_EQ(mesh.GetNoeuds().GetCount(), 2);
    mesh.GetMailles();
    mesh.Getfacettes();
    mesh.GetPointsInt();
    EXPECT_EQ(mesh.builds, 1);

    mesh.GetListeCoulAmbiantesNoeuds().ajouter({1, 2, 3, 4});
    mesh.invalider3D();
    EXPECT_FALSE(mesh.Getmaillage_Ok());
    EXPECT_EQ(mesh.GetListeCoulAmbiantesNoeuds().GetCount(), 0);
    // Two nodes and not four, because the invalidation emptied the lists before the second build
    // added its nodes.
    EXPECT_EQ(mesh.GetNoeuds().GetCount(), 2) << "emptied, then built again";
    EXPECT_EQ(mesh.builds, 2);

    // From here an invalidation keeps the contents. The third build brings the nodes to 4 and the
    // fourth to 6.
    mesh.SetViderContenuSiInvalidation(false);
    mesh.invalider3D();
    // Builds because the mesh is invalid; the same call two lines further down finds it valid and
    // does nothing.
    mesh.Recalculer3DSiNecessaire();
    EXPECT_EQ(mesh.builds, 3);
    mesh.Recalculer3DSiNecessaire();
    EXPECT_EQ(mesh.builds, 3);
    mesh.invalider3D();
    EXPECT_EQ(mesh.GetNoeuds().GetCount(), 6) << "the old nodes stay and the next read builds again";
    EXPECT_EQ(mesh.builds, 4);
    // Builds although the mesh is valid, unlike the conditional call above.
    mesh.Recalculer3D();
    EXPECT_EQ(mesh.builds, 5);
}

TEST(Filaire3DTest, CopyIsDeepAndHasOnlyTheColourListsOfTheSource) {
    TestMesh mesh;
    // Called for its side effect: the mesh is built now, so the polyline added below refers to
    // nodes that exist and the copy starts out valid.
    mesh.GetNoeuds();
    mesh.GetListeCoulAmbiantesNoeuds().ajouter({1, 2, 3, 255});
    mesh.SetZOffset(0.5f);
    mesh.SetangleH(2);
    mesh.SetLineWidth(3);
    t_projectionTexture projection;
    projection.textureIdent = "sail.png";
    mesh.SetprojectionTexture(projection);
    const int32_t m[] = {0, 1};
    mesh.Allouer_maille(m);
    mesh.GetMailles_a_dessiner().ajouter(false);

    std::unique_ptr<t_element3D> copied = mesh.get_copy();
    auto& copy = dynamic_cast<TestMesh&>(*copied);
    EXPECT_TRUE(copy.Getmaillage_Ok());
    EXPECT_EQ(copy.GetNoeuds().GetCount(), 2);
    EXPECT_EQ(copy.GetZOffset(), 0.5f);
    EXPECT_EQ(copy.GetangleH(), 2.0f);
    EXPECT_EQ(copy.GetLineWidth(), 3.0f);
    EXPECT_EQ(copy.GetprojectionTexture().textureIdent, "sail.png");
    EXPECT_EQ(row(copy.GetMailles(), 0), (std::vector<int32_t>{0, 1}));
    EXPECT_FALSE(copy.GetMailles_a_dessiner().GET_valeur(0));
    ASSERT_NE(copy.f_ListeCoulAmbiantesNoeuds, nullptr);
    // The pointers must differ; a shared list would let a change in the copy reach the source.
    EXPECT_NE(copy.f_ListeCoulAmbiantesNoeuds.get(), mesh.f_ListeCoulAmbiantesNoeuds.get());
    EXPECT_EQ(copy.f_ListeCoulAmbiantesNoeuds->get_element(0), (t_coul4Byte{1, 2, 3, 255}));
    // A list absent from the source stays absent, so copying does not create empty colour lists.
    EXPECT_EQ(copy.f_ListeCoulDiffusesNoeuds, nullptr);

    copy.Allouer_Noeud({5, 5, 5});
    EXPECT_EQ(mesh.GetNoeuds().GetCount(), 2);
}

TEST(Filaire3DTest, NodesWithColours) {
    TestMesh mesh;
    // The first flag asks for diffuse and emission colours, the second for a specular one. The
    // plain colour is stored with alpha 255, and the emission entry is zero.
    mesh.Allouer_NoeudWithColor({0, 0, 0}, {10, 20, 30}, {1, 2, 3, 4}, true, true);
    ASSERT_NE(mesh.f_ListeCoulDiffusesNoeuds, nullptr);
    EXPECT_EQ(mesh.f_ListeCoulAmbiantesNoeuds->get_element(0), (t_coul4Byte{10, 20, 30, 255}));
    EXPECT_EQ(mesh.f_ListeCoulDiffusesNoeuds->get_element(0), (t_coul4Byte{10, 20, 30, 255}));
    EXPECT_EQ(mesh.f_ListeCoulEmissionsNoeuds->get_element(0), (t_coul4Byte{0, 0, 0, 0}));
    EXPECT_EQ(mesh.f_ListeCoulSpeculairesNoeuds->get_element(0), (t_coul4Byte{1, 2, 3, 4}));

    // Once ambient and diffuse are out of step, diffuse and emission are no longer added.
    mesh.Allouer_NoeudWithColor({1, 0, 0}, {40, 50, 60}, {0, 0, 0, 0}, false, false);
    // Before this call there are two ambient entries and one diffuse. A new diffuse entry would
    // land at position 1 and colour node 1 instead of node 2, so it is left out. Index 2 also
    // shows that adding nodes does not start a build, which would have put in two nodes of its
    // own.
    const int32_t index = mesh.Allouer_NoeudWithColor({2, 0, 0}, {70, 80, 90}, {0, 0, 0, 0}, true, false);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(mesh.f_ListeCoulAmbiantesNoeuds->GetCount(), 3);
    EXPECT_EQ(mesh.f_ListeCoulDiffusesNoeuds->GetCount(), 1);
    EXPECT_EQ(mesh.f_ListeCoulEmissionsNoeuds->GetCount(), 1);
    EXPECT_EQ(mesh.f_ListeCoulSpeculairesNoeuds->GetCount(), 1);

    HandMesh points;
    // Interior points have colour lists of their own, and the node lists stay empty.
    points.Allouer_PointIntWithColor({0, 0, 0}, {1, 1, 1}, {9, 9, 9, 9}, true, true);
    EXPECT_EQ(points.GetPointsInt().GetCount(), 1);
    EXPECT_EQ(points.GetListeCoulDiffusesPointsInt().GetCount(), 1);
    EXPECT_EQ(points.GetListeCoulSpeculairesPointsInt().get_element(0), (t_coul4Byte{9, 9, 9, 9}));
    EXPECT_EQ(points.GetListeCoulAmbiantesNoeuds().GetCount(), 0);
}

TEST(Filaire3DTest, FacetOfThreeNodes) {
    // Node 3 lies on the line through nodes 0 and 1, and node 4 is at the same place as node 1.
    // They serve the degenerate cases further down.
    HandMesh mesh{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {2, 0, 0}, {1, 0, 0}};
    mesh.SetcouleurAlpha(128);
    mesh.faireFacette(0, 1, 2, {10, 20, 30}, true, true);
    ASSERT_EQ(mesh.Getfacettes().GetCount(), 1);
    EXPECT_EQ(row(mesh.Getfacettes(), 0), (std::vector<int32_t>{0, 0, 0, 1, 0, 2}));
    // The normal points against the cross product of the two edges from the first node: (1,0,0) x
    // (0,1,0) is (0,0,1), and the facet gets (0,0,-1). Swapping two nodes would turn it over.
    expect_near_vect(facet_normal(mesh, 0), {0, 0, -1});
    // The alpha comes from the mesh, since the colour passed in has three components.
    EXPECT_EQ(mesh.f_ListeCoulAmbiantesFacettes->get_element(0), (t_coul4Byte{10, 20, 30, 128}));
    EXPECT_EQ(mesh.f_ListeCoulDiffusesFacettes->get_element(0), (t_coul4Byte{10, 20, 30, 128}));
    EXPECT_EQ(mesh.f_ListeCoulSpeculairesFacettes->get_element(0), (t_coul4Byte{50, 200, 50, 128}));

    // Collinear, repeated or missing nodes add neither a normal nor a row.
    mesh.faireFacette(0, 1, 3, {}, true, true);
    mesh.faireFacette(0, 1, 4, {}, true, true);
    mesh.faireFacette(0, 0, 2, {}, false, false);
    mesh.faireFacette(0, 1, 5, {}, false, false);
    mesh.faireFacette(-1, 1, 2, {}, false, false);
    EXPECT_EQ(mesh.Getfacettes().GetCount(), 1);
    EXPECT_EQ(mesh.GetNormales().GetCount(), 1);
    // The colours are refused together with the facet; otherwise colour i would no longer belong
    // to facet i.
    EXPECT_EQ(mesh.f_ListeCoulAmbiantesFacettes->GetCount(), 1);
}

// Two rows of five nodes: A along y = 0 (nodes 0..4), B along y = 1 (nodes 5..9).
HandMesh band_mesh(int b_count = 5) {
    HandMesh mesh;
    std::vector<int32_t> a;
    std::vector<int32_t> b;
    for (int i = 0; i < 5; ++i)
        a.push_back(mesh.Allouer_Noeud({static_cast<float>(i), 0, 0}));
    for (int i = 0; i < b_count; ++i)
        b.push_back(mesh.Allouer_Noeud({static_cast<float>(i), 1, 0}));
    mesh.Allouer_maille(a);
    mesh.Allouer_maille(b);
    return mesh;
}

TEST(Filaire3DTest, BandBetweenTwoPolylines) {
    HandMesh plain = band_mesh();
    // Each step joins two neighbouring nodes of A with the two opposite ones of B by two
    // triangles, so five nodes give 4 steps and 8 facets. Step 1 uses nodes 0, 1, 5 and 6 and is
    // cut along the diagonal 1-5.
    plain.faireFacettes_entreMailles(0, 1, false, false, false, false, 0);
    ASSERT_EQ(plain.Getfacettes().GetCount(), 8);
    EXPECT_EQ(facet_nodes(plain, 0), (std::vector<int32_t>{0, 1, 5}));
    EXPECT_EQ(facet_nodes(plain, 1), (std::vector<int32_t>{6, 5, 1}));
    EXPECT_EQ(facet_nodes(plain, 4), (std::vector<int32_t>{2, 3, 7})); // step 3, diagonal 3-7
    for (int32_t i = 0; i < 8; ++i)
        expect_near_vect(facet_normal(plain, i), {0, 0, -1});

    HandMesh symmetric = band_mesh();
    // The second half of the steps is cut along the other diagonal, which makes the pattern a
    // mirror image about the middle of the band. Of 4 steps, 3 and 4 change.
    symmetric.faireFacettes_entreMailles(0, 1, false, true, false, false, 0);
    ASSERT_EQ(symmetric.Getfacettes().GetCount(), 8);
    EXPECT_EQ(facet_nodes(symmetric, 2), (std::vector<int32_t>{1, 2, 6})); // step 2 unchanged
    EXPECT_EQ(facet_nodes(symmetric, 4), (std::vector<int32_t>{7, 2, 8})); // step 3, diagonal 2-8
    EXPECT_EQ(facet_nodes(symmetric, 5), (std::vector<int32_t>{3, 8, 2}));
    EXPECT_EQ(facet_nodes(symmetric, 6), (std::vector<int32_t>{8, 3, 9}));
    EXPECT_EQ(facet_nodes(symmetric, 7), (std::vector<int32_t>{4, 9, 3}));

    HandMesh closed = band_mesh();
    // The last step returns to the first node of each row: it joins 3 to 0 and 8 to 5. The end
    // nodes 4 and 9 are not used, and the count stays at 8.
    closed.faireFacettes_entreMailles(0, 1, false, false, true, false, 0);
    ASSERT_EQ(closed.Getfacettes().GetCount(), 8);
    EXPECT_EQ(facet_nodes(closed, 6), (std::vector<int32_t>{3, 0, 8}));
    EXPECT_EQ(facet_nodes(closed, 7), (std::vector<int32_t>{5, 8, 0}));

    HandMesh reversed = band_mesh();
    // The two rows change places, so the first triangle starts on B, and the normals point to the
    // other side.
    reversed.faireFacettes_entreMailles(0, 1, true, false, false, false, 0);
    EXPECT_EQ(facet_nodes(reversed, 0), (std::vector<int32_t>{5, 6, 0}));
}

TEST(Filaire3DTest, BandStopsAtTheShorterRowAndIgnoresBadIndices) {
    HandMesh shorter = band_mesh(3);
    // Three nodes in the shorter row allow two steps, hence 4 facets. The rest of the longer row
    // is ignored.
    shorter.faireFacettes_entreMailles(0, 1, false, false, false, false, 0);
    EXPECT_EQ(shorter.Getfacettes().GetCount(), 4);

    HandMesh bad = band_mesh();
    // No polyline 2 exists yet at this call. The index is given out a little later to the empty
    // row, which has to be harmless too.
    bad.faireFacettes_entreMailles(0, 2, false, false, false, false, 0);
    bad.faireFacettes_entreMailles(-1, 1, false, false, false, false, 0);
    const int32_t empty = bad.Allouer_maille(std::span<const int32_t>());
    bad.faireFacettes_entreMailles(0, empty, false, false, false, false, 0);
    const int32_t missing[] = {0, 1, 99};
    const int32_t far = bad.Allouer_maille(missing);
    bad.faireFacettes_entreMailles(far, 1, false, false, false, false, 0);
    // Step 2 names node 99: its two triangles are left out.
    EXPECT_EQ(bad.Getfacettes().GetCount(), 2);
}

TEST(Filaire3DTest, DegenerateBandNormalsTakeTheNearestSoundOne) {
    // Node 4 lies on node 1, so two triangles have no area.
    auto make = [] {
        // Triangle 1 has nodes 4, 3, 1 and triangle 2 has nodes 1, 2, 4. Both contain the
        // coinciding pair, so they lie between the sound triangles 0 and 3.
        HandMesh mesh{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}, {1, 0, 0}, {2, 1, 1}};
        const int32_t a[] = {0, 1, 2};
        const int32_t b[] = {3, 4, 5};
        mesh.Allouer_maille(a);
        mesh.Allouer_maille(b);
        return mesh;
    };
    HandMesh mesh = make();
    mesh.faireFacettes_entreMailles(0, 1, false, false, false, false, 0);
    ASSERT_EQ(mesh.Getfacettes().GetCount(), 4);
    const float h = std::sqrt(0.5f);
    expect_near_vect(facet_normal(mesh, 0), {0, 0, -1});
    expect_near_vect(facet_normal(mesh, 1), {0, 0, -1}); // the one before
    // Triangle 1 has been given a normal by mending, but that does not make it sound. If it
    // counted, triangle 2 would take (0,0,-1) from it.
    expect_near_vect(facet_normal(mesh, 2), {0, h, -h}); // the one before is degenerate: the one after
    expect_near_vect(facet_normal(mesh, 3), {0, h, -h});

    HandMesh skipping = make();
    skipping.faireFacettes_entreMailles(0, 1, false, false, false, true, 0);
    EXPECT_EQ(skipping.Getfacettes().GetCount(), 2);
    HandMesh wide = make();
    // Both triangles with an area have a side of length 1, which is below the limit of 1.5, so
    // they are skipped as well.
    wide.faireFacettes_entreMailles(0, 1, false, false, false, true, 1.5f); // every side is "short"
    EXPECT_EQ(wide.Getfacettes().GetCount(), 0);
}

// A band of 100 000 triangles, all without area but the last, after one sound facet: each
// degenerate normal takes the nearer of the two sound ones, the earlier on a tie. Mended by a
// search of the degenerate list at every step, such a band took hours; it also runs alone under a
// time limit (tests/scene/CMakeLists.txt).
TEST(Filaire3DTest, DegenerateBandOfAnySizeIsMendedInLinearTime) {
    constexpr int32_t n = 50001;
    HandMesh mesh{{0, 0, 0}, {0, 0, 1}, {0, 1, 0}};
    // Gives facet 0 a normal along x. The band lies in the plane z = 0, so its sound normal is at
    // right angles to it, and a mended normal shows which of the two it was taken from.
    mesh.faireFacette(0, 1, 2, {}, false, false);
    std::vector<int32_t> a;
    std::vector<int32_t> b;
    for (int32_t i = 0; i < n; ++i) {
        a.push_back(mesh.Allouer_Noeud({float(i), 0, 0}));
        // B lies on A except for its last node, which is raised to y = 1. That gives the very last
        // triangle an area.
        b.push_back(mesh.Allouer_Noeud({float(i), i + 1 == n ? 1.0f : 0.0f, 0}));
    }
    const int32_t rowA = mesh.Allouer_maille(a);
    const int32_t rowB = mesh.Allouer_maille(b);
    mesh.faireFacettes_entreMailles(rowA, rowB, false, false, false, false, 0);
    // The band has n - 1 = 50000 steps of two triangles and starts at facet 1, so its last facet
    // is number 100000.
    const int32_t last = 2 * (n - 1);
    ASSERT_EQ(mesh.Getfacettes().GetCount(), last + 1);
    const t_vect3 before = facet_normal(mesh, 0);
    const t_vect3 after = facet_normal(mesh, last);
    EXPECT_NEAR(vect3_dot(before, after), 0.0f, 1e-6f);
    // Facet 50000 is 50000 away from both ends, and facet 50001 is nearer to the last by two. The
    // search for a sound normal reaches back past the start of the band to facet 0.
    for (const int32_t f : {1, 2, n - 2, n - 1}) // n - 1 lies as far from either: the earlier wins
        expect_near_vect(facet_normal(mesh, f), before);
    for (const int32_t f : {n, n + 1, last - 2, last - 1})
        expect_near_vect(facet_normal(mesh, f), after);
}

// The unit cube as 12 triangles, two per face; node index x + 2y + 4z.
HandMesh cube() {
    HandMesh mesh;
    for (int i = 0; i < 8; ++i)
        mesh.Allouer_Noeud(
            {static_cast<float>(i & 1), static_cast<float>((i >> 1) & 1), static_cast<float>(i >> 2)});
    // The corners are listed in order around each face. Opposite faces run the same way round, so
    // their normals are equal and do not all point outwards. The three faces meeting at a corner
    // still have normals at right angles to each other, so their sum is not zero.
    const int faces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4},
                             {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
    for (const auto& f : faces) {
        mesh.faireFacette(f[0], f[1], f[2], {}, false, false);
        mesh.faireFacette(f[0], f[2], f[3], {}, false, false);
    }
    return mesh;
}

TEST(Filaire3DTest, SmoothingKeepsSharpCornersAboveTheThreshold) {
    HandMesh sharp = cube();
    ASSERT_EQ(sharp.Getfacettes().GetCount(), 12);
    std::vector<t_vect3> faces;
    for (int32_t f = 0; f < 12; ++f)
        faces.push_back(facet_normal(sharp, f));
    // Two triangles of one face have normals with a dot product of 1, and those of neighbouring
    // faces have 0. The limit of 0.5 lies between them, so smoothing stays within a face and
    // leaves each normal as it was.
    sharp.LisserNormalesFacettes(0.5f);
    // Each of the 36 corners gets a normal of its own, added after the 12 facet normals. That is
    // why the indices checked below start at 12.
    EXPECT_EQ(sharp.GetNormales().GetCount(), 12 + 36) << "old normals stay";
    for (int32_t f = 0; f < 12; ++f)
        for (int32_t k = 0; k < 3; ++k) {
            const int32_t n = sharp.Getfacettes().GET_valeur(f, 2 * k);
            EXPECT_GE(n, 12);
            expect_near_vect(sharp.GetNormales().get_element(n), faces[static_cast<size_t>(f)]);
        }

    HandMesh smooth = cube();
    // With -1 as the limit, facets at any angle are taken together.
    smooth.LisserNormalesFacettes(-1);
    for (int32_t f = 0; f < 12; ++f)
        for (int32_t k = 0; k < 3; ++k) {
            const int32_t node = smooth.Getfacettes().GET_valeur(f, 2 * k + 1);
            // Every facet at the node, each of area 1/2.
            t_vect3 sum{0, 0, 0};
            // Builds the expected normal by brute force from the facet normals saved before
            // smoothing. A face counts twice at the two corners on its diagonal, because both of
            // its triangles meet there.
            for (int32_t g = 0; g < 12; ++g) {
                const std::vector<int32_t> nodes = facet_nodes(smooth, g);
                if (std::find(nodes.begin(), nodes.end(), node) != nodes.end())
                    sum = vect3_add_scaled(sum, faces[static_cast<size_t>(g)], 0.5f);
            }
            vect3_normalize(sum);
            expect_near_vect(smooth.GetNormales().get_element(smooth.Getfacettes().GET_valeur(f, 2 * k)),
                             sum);
        }
}

// Element kinds smooth their normals while they build their mesh.
class SmoothedMesh : public t_3dFilaire {
public:
    void BuildMesh() override {
        ++builds;
        Allouer_Noeud({0, 0, 0});
        Allouer_Noeud({1, 0, 0});
        Allouer_Noeud({0, 1, 0});
        faireFacette(0, 1, 2, {}, false, false);
        // Runs while the mesh is still marked as not built. If smoothing read the lists through
        // the getters that build on demand, it would start BuildMesh again from within itself.
        LisserNormalesFacettes(-1);
        f_maillage_Ok = true;
    }
    int builds = 0;
};

TEST(Filaire3DTest, SmoothingInsideTheBuildDoesNotBuildAgain) {
    SmoothedMesh mesh;
    EXPECT_EQ(mesh.Getfacettes().GetCount(), 1);
    EXPECT_EQ(mesh.builds, 1);
    // One normal from the facet and one for each of its three corners.
    EXPECT_EQ(mesh.GetNormales().GetCount(), 4);
    expect_near_vect(mesh.GetNormales().get_element(3), {0, 0, -1});
}

TEST(Filaire3DTest, FacetsOfANode) {
    HandMesh mesh = cube();
    t_liste_liste_indice users;
    // Gives one list for each node, holding the facets that use it. The lengths add up to 12
    // facets x 3 corners = 36.
    mesh.FillListeIndicesFacettesConnecteesNoeuds(users);
    ASSERT_EQ(users.GetCount(), 8);
    int total = 0;
    for (int32_t i = 0; i < 8; ++i)
        total += users.get_liste(i)->GetCount();
    EXPECT_EQ(total, 36);
    EXPECT_EQ(users.get_liste(0)->get_valeur(0), 0);
}

HandMesh square(float z) {
    HandMesh mesh{{0, 0, z}, {1, 0, z}, {1, 1, z}, {0, 1, z}};
    mesh.faireFacette(0, 1, 2, {}, false, false);
    mesh.faireFacette(0, 2, 3, {}, false, false);
    // The first node is repeated at the end to close the outline, so the index shift can also be
    // checked on a repeated node.
    const int32_t outline[] = {0, 1, 2, 3, 0};
    mesh.Allouer_maille(outline);
    return mesh;
}

TEST(Filaire3DTest, MergingShiftsIndicesAndTransformsNormalsWithoutTranslation) {
    HandMesh first = square(0);
    HandMesh second = square(0);
    // A quarter turn about x, then 10 along x. Node 2 at (1,1,0) turns to (1,0,1) and ends at
    // (11,0,1). The normal (0,0,-1) turns to (0,1,0) and must not take on the 10.
    second.Setposition(mat44_from_angles_translation({kPiFilaire3d / 2, 0, 0}, {10, 0, 0}, true));
    HandMesh hidden = square(0);
    hidden.SetaDessiner(false);
    HandMesh dest;
    first.FusionnerDans3DFilaire(mat44_identity(), dest, true);
    second.FusionnerDans3DFilaire(mat44_identity(), dest, true);
    hidden.FusionnerDans3DFilaire(mat44_identity(), dest, true);
    ASSERT_EQ(dest.GetNoeuds().GetCount(), 8);
    ASSERT_EQ(dest.GetMailles().GetCount(), 2);
    EXPECT_EQ(row(dest.GetMailles(), 1), (std::vector<int32_t>{4, 5, 6, 7, 4}));
    ASSERT_EQ(dest.Getfacettes().GetCount(), 4);
    // Nodes and normals shift by different amounts: the first square brought 4 nodes and 2
    // normals, so normal 0 becomes 2 and node 0 becomes 4.
    EXPECT_EQ(row(dest.Getfacettes(), 2), (std::vector<int32_t>{2, 4, 2, 5, 2, 6}));
    EXPECT_EQ(row(dest.Getfacettes(), 3), (std::vector<int32_t>{3, 4, 3, 6, 3, 7}));
    expect_near_vect(dest.GetNoeuds().get_element(6), {11, 0, 1});
    expect_near_vect(dest.GetNormales().get_element(0), {0, 0, -1});
    expect_near_vect(dest.GetNormales().get_element(2), {0, 1, 0});

    // Global coordinates are taken as they are; undrawn polylines stay behind.
    HandMesh global = square(0);
    global.SetpositionnementGlobal(true);
    global.GetMailles_a_dessiner().ajouter(false);
    HandMesh dest2;
    // The mesh is marked as placed in global coordinates, so the shift by 5 is not applied to its
    // nodes.
    global.FusionnerDans3DFilaire(mat44_translation({5, 5, 5}), dest2, false);
    expect_near_vect(dest2.GetNoeuds().get_element(2), {1, 1, 0});
    EXPECT_EQ(dest2.GetMailles().GetCount(), 0);
}

TEST(Filaire3DTest, MergingLeavesOutIndicesOutsideTheMesh) {
    HandMesh broken{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    broken.faireFacette(0, 1, 2, {}, false, false);
    // The third corner names node 5 of a mesh with three nodes. The row below it names normal 3
    // where there is one normal.
    const int32_t bad_node[] = {0, 0, 0, 1, 0, 5};
    const int32_t bad_normal[] = {3, 0, 0, 1, 0, 2};
    broken.Allouer_facette(bad_node);
    broken.Allouer_facette(bad_normal);
    const int32_t outline[] = {0, 7, 1};
    broken.Allouer_maille(outline);
    HandMesh dest;
    broken.FusionnerDans3DFilaire(mat44_identity(), dest, false);
    // The second merge shows that the shift is right after something was left out: one facet was
    // kept the first time, so the new facet starts at normal 1 and node 3.
    broken.FusionnerDans3DFilaire(mat44_identity(), dest, false);
    ASSERT_EQ(dest.Getfacettes().GetCount(), 2);
    EXPECT_EQ(row(dest.Getfacettes(), 1), (std::vector<int32_t>{1, 3, 1, 4, 1, 5}));
    // A polyline loses just the bad index, whereas a facet with one is dropped as a whole. From 0,
    // 7, 1 remain 0 and 1, shifted by 3.
    EXPECT_EQ(row(dest.GetMailles(), 1), (std::vector<int32_t>{3, 4}));
}

TEST(Filaire3DTest, PointsInTheFrame) {
    HandMesh mesh{{1, 0, 0}, {0, 1, 0}};
    mesh.Setposition(mat44_translation({0, 0, 1}));
    t_liste_vect3 points;
    // The mesh's own position and the frame passed in are combined: (1,0,0) + (0,0,1) + (1,0,0) =
    // (2,0,1).
    mesh.FillListePoints(points, mat44_translation({1, 0, 0}), true);
    ASSERT_EQ(points.GetCount(), 2);
    expect_near_vect(points.get_element(0), {2, 0, 1});
    mesh.SetaDessiner(false);
    mesh.FillListePoints(points, mat44_identity(), true);
    EXPECT_EQ(points.GetCount(), 2);
    // The hidden mesh is included when visibility is not asked for, and its two points are added
    // to those already in the list.
    mesh.FillListePoints(points, mat44_identity(), false);
    EXPECT_EQ(points.GetCount(), 4);
}

TEST(Filaire3DTest, ColourListOperations) {
    t_liste_coul4Byte list;
    // The list does not grow to reach index 5; the colour becomes element 0. The next line
    // therefore replaces it, and the colour after that gets index 1.
    list.set_element(5, {1, 2, 3, 4}); // past the end appends
    EXPECT_EQ(list.GetCount(), 1);
    list.set_element(0, {5, 6, 7, 8});
    EXPECT_EQ(list.ajouter({9, 9, 9, 9}), 1);
    t_liste_coul4Byte copy(list);
    EXPECT_EQ(copy.get_element(0), (t_coul4Byte{5, 6, 7, 8}));
    EXPECT_THROW(copy.get_element(2), EListError);
    list.vider();
    EXPECT_EQ(list.GetCount(), 0);
    // Emptying the source leaves the two colours of the copy in place, so the elements are not
    // shared.
    EXPECT_EQ(copy.GetCount(), 2);
}

} // namespace
} // namespace tv
