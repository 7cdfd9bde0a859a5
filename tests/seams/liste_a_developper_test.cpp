/*
 * Checks a list that passes marking operations on to every mesh it holds: segments, crosses, end
 * marks of polylines and clearing. Each mesh numbers its internal nodes on its own, so the same
 * mark gets different node numbers from mesh to mesh. The tests call the list and then read the
 * nodes, rows and row attributes directly from the meshes. The list does not own the meshes, so
 * the fixture keeps them alive and the tests also check that they outlast a list.
 */
#include "seams/a_developper.h"

#include "curves/polygone_3d.h"
#include "platform/exceptions.h"
#include "strip_fixtures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace tv {
namespace {

// Meshes holding the given numbers of internal nodes, and a list of them.
struct MeshesWithInternalNodes {
    // The meshes are owned here and the list only holds their addresses. Declared first, they are
    // destroyed after the list.
    std::vector<std::unique_ptr<t_3dAdevelopper>> meshes;
    t_liste_3dAdevelopper list;
    explicit MeshesWithInternalNodes(const std::vector<int32_t>& p_counts) {
        for (int32_t count : p_counts) {
            // Each mesh has six seam nodes and no internal ones until the loop below adds them,
            // which sets the number its first mark will start from.
            meshes.push_back(flat_band(3));
            for (int32_t i = 0; i < count; ++i)
                meshes.back()->Ajouter_Noeud_interne({9, 9, 9}, {0, 0, 1}, 0);
            list.ajouter(meshes.back().get());
        }
    }
};

std::vector<int32_t> numbers(const t_liste_Infopoint& p_row) {
    std::vector<int32_t> result;
    for (const t_infoPoint& point : p_row.Elements())
        result.push_back(point.numero);
    return result;
}

// Checks what a mark writes beside its nodes. The row attributes sit in parallel lists, so the
// same index must be valid in all of them, and only the layer and the panel filter vary between
// marks.
void expect_mark_row(const t_3dAdevelopper& p_mesh, int32_t p_row, const std::string& p_layer,
                     const std::string& p_filter) {
    for (const t_infoPoint& point : p_mesh.Getmailles_internes().GetMaille(p_row)->Elements()) {
        EXPECT_EQ(point.tipePt, 3);
        EXPECT_EQ(point.modePt, 1);
        EXPECT_EQ(point.ecartFibreAv, 0);
        EXPECT_EQ(point.ecartFibreAp, 0);
        EXPECT_EQ(point.isPtMailleCouture, 0);
    }
    EXPECT_EQ(p_mesh.Getprolonge_mailles_internes().Items(p_row), -10);
    EXPECT_EQ(p_mesh.Getwidth_mailles_internes().Items(p_row), 0);
    EXPECT_EQ(p_mesh.Getcouleur_mailles_internes().Items(p_row), (t_coulRGB{100, 100, 100}));
    EXPECT_EQ(p_mesh.GetidSection_mailles_internes().Items(p_row), -1);
    EXPECT_EQ(p_mesh.GetIdent_Mailles_internes()[p_row], p_layer);
    EXPECT_EQ(p_mesh.GetFiltrePanneauPourAjoutMarquage_mailles_internes()[p_row], p_filter);
}

void expect_near3(t_vect3 p_a, t_vect3 p_b) {
    for (int32_t k = 0; k < 3; ++k)
        EXPECT_NEAR(p_a[k], p_b[k], 1e-6f) << "component " << k;
}

TEST(MeshList, SegmentRowsAddressEachMeshsOwnNodes) {
    MeshesWithInternalNodes fixture({5, 0, 12});
    fixture.list.Ajouter_Segment({0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 0, 1}, "L", 1);
    // A mesh with 5 internal nodes has used numbers 0 to 4, so the segment takes 5 and 6. The
    // empty mesh starts at 0 and the one with 12 at 12.
    const std::vector<std::vector<int32_t>> expected{{5, 6}, {0, 1}, {12, 13}};
    for (size_t m = 0; m < 3; ++m) {
        const t_3dAdevelopper& mesh = *fixture.meshes[m];
        EXPECT_EQ(numbers(*mesh.Getmailles_internes().GetMaille(0)), expected[m]);
        expect_near3(mesh.Getnoeuds_internes().Items(expected[m][1]), {1, 0, 0});
        EXPECT_EQ(mesh.Getattributs_noeuds_internes().Items(expected[m][0]), 1);
        expect_mark_row(mesh, 0, "L", "");
    }
    // Internal nodes do not count.
    EXPECT_EQ(fixture.list.GetTotalNbNoeuds(), 3 * 6);
}

TEST(MeshList, EmptyListConsumesTheRow) {
    t_liste_3dAdevelopper list;
    auto row = std::make_unique<t_liste_Infopoint>();
    row->Ajouter_element_Infopoint(0, 3, 1, 0, 0, 0);
    // With no mesh to receive it, the row is still taken over by the call. The cross that follows
    // must likewise do nothing.
    list.Ajouter_Maille_interne(std::move(row), -10, "L", 0, {}, -1, "");
    list.Ajouter_Croix({0, 0, 0}, {0, 0, 1}, 1, {1, 0, 0}, {0, 1, 0}, "L", 1);
    EXPECT_EQ(list.GetTotalNbNoeuds(), 0);
    EXPECT_THROW(list.get_valeur(0), EListError);
}

TEST(MeshList, CrossesAndHalfCrosses) {
    MeshesWithInternalNodes fixture({0});
    const t_3dAdevelopper& mesh = *fixture.meshes[0];
    fixture.list.Ajouter_DemiCroix({0, 0, 0}, {0, 0, 1}, 0.005f, {1, 0, 0}, {0, 1, 0}, "HC", 1);
    // The half cross has its centre, one arm along the first direction and both arms along the
    // second. The arm towards -x is missing, and the size is the length of one arm.
    const std::vector<t_vect3> half{{0, 0, 0}, {0.005f, 0, 0}, {0, -0.005f, 0}, {0, 0.005f, 0}};
    ASSERT_EQ(mesh.Getnoeuds_internes().GetCount(), 4);
    for (int32_t i = 0; i < 4; ++i)
        expect_near3(mesh.Getnoeuds_internes().Items(i), half[static_cast<size_t>(i)]);

    fixture.list.Ajouter_Croix({1, 1, 0}, {0, 0, 1}, 0.5f, {1, 0, 0}, {0, 1, 0}, "C", 1);
    // A full cross stores no centre: around {1, 1, 0} with arms of 0.5, the nodes lie at x 0.5 and
    // 1.5, then at y 0.5 and 1.5.
    const std::vector<t_vect3> cross{{0.5f, 1, 0}, {1.5f, 1, 0}, {1, 0.5f, 0}, {1, 1.5f, 0}};
    ASSERT_EQ(mesh.Getnoeuds_internes().GetCount(), 8);
    ASSERT_EQ(mesh.Getmailles_internes().GetCount(), 4);
    // The half cross already took numbers 0 to 3, so the nodes of the full cross start at 4 and
    // its second row is 6, 7.
    for (int32_t i = 0; i < 4; ++i)
        expect_near3(mesh.Getnoeuds_internes().Items(4 + i), cross[static_cast<size_t>(i)]);
    EXPECT_EQ(numbers(*mesh.Getmailles_internes().GetMaille(3)), (std::vector<int32_t>{6, 7}));
    // Each mark adds two rows, so the first two carry the layer of the half cross and the last two
    // that of the cross.
    for (int32_t r = 0; r < 4; ++r)
        expect_mark_row(mesh, r, r < 2 ? "HC" : "C", "");
}

TEST(MeshList, EndMarksOfAMarkingPolyline) {
    t_polygone_3d two;
    two.ajouter({0, 0, 0});
    two.ajouter({1, 0, 0});
    struct Case {
        uint8_t detail;
        bool oneSide;
        int32_t rows;
        int32_t nodes;
    };
    // Detail 0 draws nothing, 1 marks the start only and 2 marks both ends. Detail 3 on one side
    // gives two rows of four nodes each.
    for (const Case c :
         {Case{0, false, 0, 0}, Case{1, false, 1, 2}, Case{2, false, 2, 4}, Case{3, true, 2, 8}}) {
        SCOPED_TRACE(static_cast<int>(c.detail));
        MeshesWithInternalNodes fixture({0});
        const t_3dAdevelopper& mesh = *fixture.meshes[0];
        fixture.list.Ajouter_MailleMarquage(two, {0, 0, 1}, c.detail, "Mark_S", c.oneSide, {0, 3, 0}, "P1");
        ASSERT_EQ(mesh.Getmailles_internes().GetCount(), c.rows);
        ASSERT_EQ(mesh.Getnoeuds_internes().GetCount(), c.nodes);
        // Without a row there is nothing below to read, and indexing would go out of range.
        if (c.rows == 0)
            continue;
        expect_mark_row(mesh, 0, "Mark_S", "P1");
        const t_liste_vect3& nodes = mesh.Getnoeuds_internes();
        // Both marks lie on the only segment, 0.01 long and 0.01 from their end.
        expect_near3(nodes.Items(0), {0.01f, 0, 0});
        expect_near3(nodes.Items(1), {0.02f, 0, 0});
        if (c.rows == 2 && !c.oneSide) {
            // The mark at the far end runs inwards from x = 1, so its nodes come as 0.99 and then
            // 0.98.
            expect_near3(nodes.Items(2), {0.99f, 0, 0});
            expect_near3(nodes.Items(3), {0.98f, 0, 0});
        }
        if (c.oneSide) {
            // The side vector is {0, 3, 0}, but the offset towards it measures 0.001. The third
            // and fourth nodes coincide there.
            expect_near3(nodes.Items(2), {0.02f, 0.001f, 0});
            expect_near3(nodes.Items(3), {0.02f, 0.001f, 0});
            EXPECT_EQ(numbers(*mesh.Getmailles_internes().GetMaille(1)), (std::vector<int32_t>{4, 5, 6, 7}));
        }
    }
}

TEST(MeshList, MarksOfAShortOrDegeneratePolyline) {
    MeshesWithInternalNodes fixture({0});
    const t_3dAdevelopper& mesh = *fixture.meshes[0];
    t_polygone_3d poly;
    poly.ajouter({2, 2, 2});
    // A single point has no segment to lie on, so no mark is made even though both ends were asked
    // for.
    fixture.list.Ajouter_MailleMarquage(poly, {0, 0, 1}, 2, "Mark_B", false, {}, "");
    EXPECT_EQ(mesh.Getnoeuds_internes().GetCount(), 0);
    // Now there is a segment, but of zero length. The mark is still made, with both nodes on the
    // point itself, so the missing direction must not produce invalid coordinates.
    poly.ajouter({2, 2, 2});
    fixture.list.Ajouter_MailleMarquage(poly, {0, 0, 1}, 1, "Mark_B", false, {}, "");
    ASSERT_EQ(mesh.Getnoeuds_internes().GetCount(), 2);
    expect_near3(mesh.Getnoeuds_internes().Items(0), {2, 2, 2});
    expect_near3(mesh.Getnoeuds_internes().Items(1), {2, 2, 2});
}

TEST(MeshList, SharesMeshesWithoutOwningThem) {
    MeshesWithInternalNodes fixture({1, 2});
    fixture.meshes[1]->SetZoneRefendue(true);
    int32_t calls = 0;
    {
        t_liste_3dAdevelopper other;
        other.AjouterElementsListe(fixture.list);
        // Adding a list to itself must stop at the entries it had at the start: two become four,
        // and index 3 is the second mesh again.
        other.AjouterElementsListe(other);
        ASSERT_EQ(other.GetCount(), 4);
        EXPECT_EQ(other.get_valeur(3), fixture.meshes[1].get());
        other.SetProgressEvent([&calls](t_mizaplat&) { ++calls; });
        // Only the second mesh was flagged, so it alone loses its internal nodes, although both
        // meshes are in the list twice.
        other.ViderElementsInternesPanneauxDansZoneRefendue();
    }
    EXPECT_EQ(fixture.meshes[0]->Getnoeuds_internes_count(), 1);
    EXPECT_EQ(fixture.meshes[1]->Getnoeuds_internes_count(), 0);
    // The list that set the callback is gone by now, yet the mesh still has it: it is stored with
    // the mesh.
    EXPECT_TRUE(fixture.meshes[0]->GetProgressEvent());
    fixture.list.ViderElementsInternes();
    EXPECT_EQ(fixture.meshes[0]->Getnoeuds_internes_count(), 0);
    // Only the list is emptied. The mesh can still be read below, with its six seam nodes in
    // place.
    fixture.list.ViderSansDetruire();
    EXPECT_EQ(fixture.list.GetCount(), 0);
    EXPECT_EQ(fixture.meshes[0]->GetNoeuds_coutures().GetCount(), 6);
}

TEST(MeshList, RowNodesToPolygon) {
    auto mesh = flat_band(3);
    t_polygone_3d poly;
    // A point already in the polygon shows that the row is appended: it stays at position 0 and
    // the three nodes of the row follow from 1 to 3.
    poly.ajouter({7, 7, 7});
    mesh->GetMailles_coutures().GetMaille(1)->AppendNodesToPolygon(*mesh, poly);
    ASSERT_EQ(poly.GetCount(), 4);
    expect_near3(poly.Items(1), {0, 0, 0});
    expect_near3(poly.Items(3), {-2, 0, 0});
}

} // namespace
} // namespace tv
