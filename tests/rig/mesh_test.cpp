// The rig mesh: its block read and written line by line, the mesh made from the rows, the node
// anchors, scaling and the mesh taken back into the parameters.
#include "rig/mesh.h"

#include "platform/string_list.h"
#include "rig/rig_kinds.h"
#include "rig_test_elements.h"
#include "scene/des_reader.h"
#include "scene/element_kinds.h"
#include "scene/elt3d_complexe.h"
#include "support/string_lists.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tv {
namespace {

// Reads the block and gives the mesh element it makes.
t_Mesh& read_mesh_block(const std::vector<std::string>& p_lines, t_elt3d_complexe& p_scene) {
    // The registry is declared before the scope object, so it outlives it. The registered kinds
    // must be in force while ReadDesScene runs, because the reader has to turn the MESH keyword
    // into an element.
    ElementKindRegistry registry;
    register_rig_kinds(registry);
    ScopedElementKindRegistry scoped(registry);
    TStringList text;
    for (const std::string& line : p_lines)
        text.Add(line);
    ReadDesScene("", &text, p_scene, nullptr, nullptr, nullptr, "");
    p_scene.reassigne_scene(&p_scene);
    // Only the first element is looked at, so a block passed here should describe the mesh first.
    // The cast gives null for an element of another kind, and the throw then fails the test with a
    // message instead of dereferencing null.
    auto* mesh = dynamic_cast<t_Mesh*>(p_scene.Getelements().get_element(0));
    if (mesh == nullptr)
        throw std::logic_error("no mesh read");
    // The mesh stays owned by the scene, so the caller has to keep p_scene alive for as long as it
    // uses the reference. This is why each test declares its scene before the call.
    return *mesh;
}

// A triangle of three nodes, one open polyline through them.
const std::vector<std::string> kRigMeshTriangleBlock{"[MESH",
                                                     "nom=Tri",
                                                     "visible=1",
                                                     "couleur=(10,20,30,255,0.5,0.25,0.125,1)",
                                                     "position=(1,2,3)",
                                                     "angles=(0,0,0)",
                                                     "distorsion=(1,1,1)",
                                                     "description=(3,1,1,0,0,0,0)/",
                                                     "(0,0,0)/",
                                                     "(1,0,0)/",
                                                     "(0,1,0)/",
                                                     "(3,0,1,2)/",
                                                     "(3,0,1,2)/",
                                                     "(end)",
                                                     "]"};

// Gives the block as a plain vector, so that a whole mesh can be compared with one EXPECT_EQ and a
// failure shows the differing lines.
std::vector<std::string> rig_mesh_lines(t_Mesh& p_mesh) {
    TStringList text;
    p_mesh.Ecrire_DansStringList(text, "", nullptr, false, false);
    return test::lines_of(text);
}

// The block constant serves as input and as expected output, so its lines must stay in the
// writer's own form, down to the number format and the closing slashes.
TEST(RigMesh, TriangleBlockReadsAndWritesBackTheSameLines) {
    t_elt3d_complexe scene;
    t_Mesh& mesh = read_mesh_block(kRigMeshTriangleBlock, scene);
    EXPECT_EQ(mesh.Getgenre(), "MESH");
    ASSERT_EQ(mesh.GetNoeuds().GetCount(), 3);
    ASSERT_EQ(mesh.GetMailles().GetCount(), 1);
    // A row opens with its own count: (3,0,1,2) is three indices, 0, 1 and 2. The polyline counts
    // one entry per node, while the facet made from an identical row counts 6, two per node.
    EXPECT_EQ(mesh.GetMailles().GET_count(0), 3);
    ASSERT_EQ(mesh.Getfacettes().GetCount(), 1);
    EXPECT_EQ(mesh.Getfacettes().GET_count(0), 6);
    // The sixth number of the couleur line, 0.25, lands here: four colour values come first, then
    // the specular ones.
    EXPECT_EQ(mesh.GetpMesh().coulSpec[1], 0.25f);
    EXPECT_EQ(rig_mesh_lines(mesh), kRigMeshTriangleBlock);
}

TEST(RigMesh, RowsShapeTheMesh) {
    t_pMesh p;
    p.f_pNoeuds = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    // All 12000 indices name node 1, which exists, so none can be dropped as out of range and the
    // count below tests length alone.
    p.f_pMailles.f_Matrice = {std::vector<int32_t>(12000, 1)};
    // A row of two values makes no facet.
    p.f_pFacettes.f_Matrice = {{0, 1}, {0, 1, 2}};
    p.f_nbCouleursNoeuds = 2;
    p.f_pCouleursNoeuds.f_Matrice = {{1, 2, 3, 4, 5, 6, 7, 8}, {9, 10, 11, 12, 13, 14, 15, 16}};
    p.f_nbCouleursFacettes = 1;
    // Row 0 of four values: no specular colours, whatever the declared count of the others.
    p.f_pCouleursFacettes.f_Matrice = {{300, 2, 3, 4}};
    // The mesh takes ownership of a copy of p and builds its lists from the rows while it is
    // constructed.
    t_Mesh mesh(std::make_unique<t_pMesh>(p));
    // A cell keeps every index its row has.
    EXPECT_EQ(mesh.GetMailles().GET_count(0), 12000);
    EXPECT_EQ(mesh.Getfacettes().GetCount(), 1);
    ASSERT_EQ(mesh.GetListeCoulAmbiantesNoeuds().GetCount(), 2);
    // An eight-value row splits in two: the first four are the ambient colour, the last four the
    // specular one. Row 1 therefore gives 9 to 12 here and 13 to 16 as specular.
    EXPECT_EQ(mesh.GetListeCoulAmbiantesNoeuds().get_element(1), (t_coul4Byte{9, 10, 11, 12}));
    ASSERT_EQ(mesh.GetListeCoulSpeculairesNoeuds().GetCount(), 2);
    EXPECT_EQ(mesh.GetListeCoulSpeculairesNoeuds().get_element(0), (t_coul4Byte{5, 6, 7, 8}));
    // Colour components are kept in one byte, so 300 wraps to 300 - 256 = 44.
    EXPECT_EQ(mesh.GetListeCoulAmbiantesFacettes().get_element(0), (t_coul4Byte{44, 2, 3, 4}));
    EXPECT_EQ(mesh.GetListeCoulSpeculairesFacettes().GetCount(), 0);

    // Written with 8 values per node colour and 4 per facet colour; read back the same.
    const std::vector<std::string> lines = rig_mesh_lines(mesh);
    t_elt3d_complexe scene;
    t_Mesh& lu = read_mesh_block(lines, scene);
    EXPECT_EQ(lu.GetListeCoulSpeculairesNoeuds().get_element(1), (t_coul4Byte{13, 14, 15, 16}));
    EXPECT_EQ(lu.GetListeCoulAmbiantesFacettes().get_element(0), (t_coul4Byte{44, 2, 3, 4}));
    EXPECT_EQ(rig_mesh_lines(lu), lines);
}

TEST(RigMesh, DeclaredCountsAllocateNothingAndBadIndicesAreDropped) {
    t_elt3d_complexe big;
    // The description declares a million nodes, one polyline and five colours of two sorts, but
    // only three rows follow. Rows go to the nodes first, so all three become nodes and nothing is
    // left for the polyline.
    t_Mesh& grand = read_mesh_block(
        {"[MESH", "description=(1000000,1,0,5,5,0,0)/", "(0,0,0)/", "(1,0,0)/", "(0,1,0)/", "(end)", "]"},
        big);
    EXPECT_EQ(grand.GetNoeuds().GetCount(), 3);
    EXPECT_EQ(grand.GetMailles().GetCount(), 0);
    EXPECT_TRUE(grand.GetpMesh().f_pMailles.f_Matrice.empty());

    // A polyline naming node 7 of three, a short colour row, a row count past its values.
    t_elt3d_complexe small;
    t_Mesh& court = read_mesh_block({"[MESH", "description=(3,1,1,1,0,0,0)/", "(0,0,0)/", "(1,0,0)/",
                                     "(0,1)/", "(4,0,7,2)/", "(1000000000,0,1,7)/", "(2,9)/", "(end)", "]"},
                                    small);
    // The third node row, (0,1), has no z, which is read as 0.
    EXPECT_EQ(court.GetNoeuds().get_element(2), (t_vect3{0, 1, 0}));
    ASSERT_EQ(court.GetMailles().GetCount(), 1);
    // The row (4,0,7,2) announces four indices and holds three. Node 7 does not exist and is
    // dropped, leaving 0 and 2.
    EXPECT_EQ(court.GetMailles().GET_count(0), 2);
    // The count of 1000000000 stops at the three values present, and 7 is dropped again. The two
    // indices left are too few for a facet, so the row stays in the parameters while the facet
    // list is empty.
    EXPECT_EQ(court.GetpMesh().f_pFacettes.f_Matrice[0], (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(court.Getfacettes().GetCount(), 0);
    // In (2,9) the 2 is the count and 9 the only value; the missing components become 0.
    EXPECT_EQ(court.GetListeCoulAmbiantesNoeuds().get_element(0), (t_coul4Byte{9, 0, 0, 0}));
}

TEST(RigMesh, NodeAnchors) {
    t_elt3d_complexe scene;
    std::vector<std::string> block = kRigMeshTriangleBlock;
    // Entry 7 of the block is its description line, and its sixth number is the flag that asks for
    // one anchor per node.
    block[7] = "description=(3,1,1,0,0,1,0)/";
    t_Mesh& mesh = read_mesh_block(block, scene);
    const TStringList& noms = mesh.GetNomAncragesInduits();
    EXPECT_EQ(test::lines_of(noms), (std::vector<std::string>{"Node_0", "Node_1", "Node_2"}));
    // Anchors are given in the mesh's own coordinates: the block's position (1,2,3) is not added
    // to the node (1,0,0).
    EXPECT_VECT(mesh.GetAncragesInduits().get_element(1), {1, 0, 0});
    // Without the flag, none.
    t_elt3d_complexe autre;
    EXPECT_EQ(read_mesh_block(kRigMeshTriangleBlock, autre).GetNomAncragesInduits().GetCount(), 0);
}

TEST(RigMesh, Scaling) {
    t_elt3d_complexe scene;
    t_Mesh& mesh = read_mesh_block(kRigMeshTriangleBlock, scene);
    t_Mesh other(std::make_unique<t_pMesh>());
    // Given another element, the call scales the nodes and the position: (1,0,0) becomes (2,0,0)
    // and (1,2,3) becomes (2,4,6).
    mesh.ScaleElem(2, &other);
    EXPECT_VECT(mesh.GetNoeuds().get_element(1), {2, 0, 0});
    EXPECT_VECT(mesh.GetpMesh().posi, {2, 4, 6});
    // Given the mesh itself, only the nodes double again; the position keeps its value.
    mesh.ScaleElem(2, &mesh);
    EXPECT_VECT(mesh.GetNoeuds().get_element(1), {4, 0, 0});
    EXPECT_VECT(mesh.GetpMesh().posi, {2, 4, 6});
    bool ok = false;
    // Each axis has its own factor, so x goes from 4 to 12 while y stays at 4. The flag starts
    // false, so the check that follows proves the call set it.
    mesh.ScaleElemVect3({3, 1, 1}, true, true, ok);
    EXPECT_TRUE(ok);
    EXPECT_VECT(mesh.GetNoeuds().get_element(1), {12, 0, 0});
    EXPECT_VECT(mesh.GetNoeuds().get_element(2), {0, 4, 0});
    EXPECT_VECT(mesh.GetpMesh().posi, {2, 4, 6});
}

TEST(RigMesh, MeshFilledDirectlyGoesIntoTheParametersAndCopies) {
    t_Mesh mesh(std::make_unique<t_pMesh>());
    // Nodes are numbered in the order they are added, from 0, and the polyline and facets below
    // refer to those numbers.
    for (const t_vect3& n : {t_vect3{0, 0, 0}, t_vect3{1, 0, 0}, t_vect3{0, 1, 0}, t_vect3{1, 1, 0}})
        mesh.Allouer_Noeud(n);
    const std::vector<int32_t> maille{0, 1, 3};
    mesh.Allouer_maille(maille);
    mesh.faireFacette(0, 1, 2, {1, 2, 3}, true, false);
    mesh.faireFacette(1, 3, 2, {4, 5, 6}, true, false);
    // Until here the test has filled the mesh's lists directly. This call turns them into
    // parameter rows, which the checks below and the written lines rely on.
    mesh.UpdateNoeudsMaillesFacettesPMesh();
    const t_pMesh& p = mesh.GetpMesh();
    EXPECT_TRUE(p.f_initok);
    EXPECT_EQ(p.f_NbNoeuds, 4);
    EXPECT_EQ(p.f_pMailles.f_Matrice, (std::vector<std::vector<int32_t>>{{0, 1, 3}}));
    EXPECT_EQ(p.f_pFacettes.f_Matrice, (std::vector<std::vector<int32_t>>{{0, 1, 2}, {1, 3, 2}}));
    ASSERT_EQ(p.f_nbCouleursFacettes, 2);
    // Colours were given with three components; the row gains a fourth, 255.
    EXPECT_EQ(p.f_pCouleursFacettes.f_Matrice[1], (std::vector<int32_t>{4, 5, 6, 255}));

    auto copie = mesh.get_copy();
    auto& c = dynamic_cast<t_Mesh&>(*copie);
    // The copy's mesh is rebuilt from its parameters before its nodes, facets and colours are
    // checked, so these show that the parameters alone are enough to restore them.
    c.RecalculerMaillage();
    EXPECT_EQ(c.GetNoeuds().GetCount(), 4);
    EXPECT_EQ(c.Getfacettes().GetCount(), 2);
    EXPECT_EQ(c.GetListeCoulAmbiantesFacettes().get_element(0), (t_coul4Byte{1, 2, 3, 255}));
    EXPECT_EQ(rig_mesh_lines(c), rig_mesh_lines(mesh));
}

} // namespace
} // namespace tv
