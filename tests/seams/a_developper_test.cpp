/*
 * Checks t_3dAdevelopper, a mesh whose panels are made of seam rows, end rows and internal nodes,
 * where rows refer to nodes by number. The tests go from the rows and their edits through copying
 * and searching to import from and export to wire elements. Many of them start from the mesh of
 * two_panels, and the node numbers they expect follow from the order in which it adds nodes.
 * Exports number nodes afresh: the single wire element puts the internal nodes after the seam
 * nodes, while the complex element gives each panel its own numbering from 0.
 */
#include "seams/a_developper.h"

#include "platform/exceptions.h"
#include "scene/elt3d_complexe.h"
#include "scene/filaire_3d.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace tv {
namespace {

// The fields besides the node number get fixed values, as the tests that use this helper look at
// numbers. An empty list gives an empty row, which stands for a panel end without nodes.
std::unique_ptr<t_liste_Infopoint> row_of(const std::vector<int32_t>& p_numbers) {
    auto row = std::make_unique<t_liste_Infopoint>();
    for (int32_t n : p_numbers)
        row->Ajouter_element_Infopoint(n, 1, 1, 0, 0, 1);
    return row;
}

// Two panels on z = 0, each of two seam rows of four nodes (y = 0 and 1, then y = 2 and 3), node
// numbers running on from panel to panel; the start extremity row of each panel is empty, its
// finish row holds one node. Two internal nodes lie inside the first panel, one near its start.
std::unique_ptr<t_3dAdevelopper> two_panels() {
    auto mesh = std::make_unique<t_3dAdevelopper>();
    for (int32_t panel = 0; panel < 2; ++panel) {
        // The node count before the panel is added is its first number, 0 and then 8. Panel 1,
        // side 1, column 2 is therefore node 8 + 4 + 2 = 14, at (2, 3).
        const int32_t first = mesh->GetNoeuds_coutures().GetCount();
        for (int32_t side = 0; side < 2; ++side) {
            const float y = static_cast<float>(2 * panel + side);
            std::vector<int32_t> numbers;
            for (int32_t c = 0; c < 4; ++c) {
                numbers.push_back(first + 4 * side + c);
                mesh->Ajouter_Noeud_coutures({static_cast<float>(c), y, 0});
            }
            mesh->Ajouter_Maille_coutures(row_of(numbers));
        }
        // Groups the two rows just added into one panel.
        mesh->ajout_infozones(2);
        // The end node lies half a unit past the last column at x = 3, midway between the panel's
        // rows.
        mesh->Ajouter_Noeud_extremites({3.5f, 2.0f * static_cast<float>(panel) + 0.5f, 0});
        // End rows come in pairs, start before finish, so panel p has rows 2p and 2p + 1. Their
        // numbers refer to the end nodes, which are counted apart from the seam nodes.
        mesh->Ajouter_Maille_extremites(row_of({}));
        mesh->Ajouter_Maille_extremites(row_of({panel}));
        mesh->Getinfo_Panneaux().Add(panel == 0 ? "P1" : "P2");
    }
    mesh->Ajouter_Noeud_interne({1.4f, 0.2f, 0}, {0, 0, 1}, 0);
    mesh->Ajouter_Noeud_interne({0.1f, 0.45f, 0}, {0, 0, 1}, 0);
    return mesh;
}

// Copies the row into a vector, which can be compared with a literal list and printed on failure.
std::vector<int32_t> values(const t_liste_entiers& p_row) {
    return {p_row.begin(), p_row.end()};
}

TEST(MeshRows, TolerantAccessorsAndEdits) {
    t_liste_Infopoint row;
    // Reading outside the row gives a default point rather than an exception; the same default is
    // expected past the end below.
    EXPECT_EQ(row.get_element(-1), (t_infoPoint{0, 1, 1, 0, 0, -1}));
    row.Ajouter_element_Infopoint(3, 1, 1, 0, 0, 1);
    row.Inserer_element_Infopoint(0, 2, 3, 1, 0.5f, 0.25f, 0);
    // Index 9 lies beyond a row of two points. The point is appended at index 2 and the gap is not
    // filled, so the count becomes 3.
    row.set_element(9, {7, 8, 1, 0, 0, -1});
    ASSERT_EQ(row.GetCount(), 3);
    EXPECT_EQ(row.get_element(0), (t_infoPoint{2, 3, 1, 0.5f, 0.25f, 0}));
    EXPECT_EQ(row.get_element(2).numero, 7);
    EXPECT_EQ(row.get_element(3), t_infoPoint{});
    row.Supprimer_element_Infopoint(0);
    EXPECT_EQ(row.get_element(0).numero, 3);

    t_mat_infoPoint rows;
    // Counting a missing row gives 0, whereas asking for its points or for the row itself throws.
    // Callers that are unsure of an index should count first.
    EXPECT_EQ(rows.GET_count(0), 0);
    rows.Add(std::make_unique<t_liste_Infopoint>(row));
    EXPECT_EQ(rows.GET_count(0), 2);
    EXPECT_EQ(rows.GET_count(1), 0);
    EXPECT_EQ(rows.GET_valeur(0, 1).numero, 7);
    EXPECT_THROW(rows.GET_valeur(0, 2), EListError);
    EXPECT_THROW(rows.GetMaille(1), EListError);
    // The matrix copy owns rows of its own: emptying row 0 of the copy must leave two points in
    // the source.
    t_mat_infoPoint copy(rows);
    copy.GetMaille(0)->vider();
    EXPECT_EQ(rows.GET_count(0), 2);
}

// A new mesh holds no nodes or rows, and these settings apply until a caller changes them. Floats
// are compared exactly because a stored default must equal the same literal.
TEST(Mesh, Defaults) {
    t_3dAdevelopper mesh;
    EXPECT_TRUE(mesh.GetposeRecouvrement());
    EXPECT_TRUE(mesh.GetposeRecouvrementZone());
    EXPECT_FALSE(mesh.GetMarkToCross());
    EXPECT_TRUE(mesh.GetUseDifferentMarks());
    EXPECT_EQ(mesh.GetCrossSize(), 0.005f);
    EXPECT_FALSE(mesh.GetlissageYarns());
    EXPECT_FALSE(mesh.GetlissageYarnsHautePrecision());
    EXPECT_EQ(mesh.GetcoeffLissage1(), 0.05f);
    EXPECT_EQ(mesh.GetcoeffLissage2(), 0.025f);
    EXPECT_EQ(mesh.GetminimumYarnLength(), -1);
    EXPECT_EQ(mesh.GetmaxNodeSpacingOnPasses(), -1);
    EXPECT_FALSE(mesh.GetAllowFiberPathToStopInTheMiddleOfAPanel());
    EXPECT_FALSE(mesh.GetZoneRefendue());
    EXPECT_EQ(mesh.GetRefZoneRefendue(), nullptr);
    EXPECT_FALSE(mesh.GetRemoveBroadseams());
    EXPECT_FALSE(mesh.GetRemoveNegativeBroadseams());
    EXPECT_FALSE(mesh.GetSmoothBroadseamsStart());
    EXPECT_FALSE(mesh.GetSmoothBroadseamsEnd());
    EXPECT_FALSE(mesh.GetProgressEvent());
    EXPECT_FALSE(mesh.GetforceUtilisationContourAvecMarge());
    EXPECT_FALSE(mesh.GetmodeExportCST());
    EXPECT_FALSE(mesh.GetForceInterSectionElemInterneContour());
    EXPECT_EQ(mesh.NbNoeudsCouturesExtremites(), 0);
    EXPECT_EQ(mesh.Getnoeuds_internes_count(), 0);
    EXPECT_EQ(mesh.GetMailles_coutures().GetCount(), 0);
    EXPECT_EQ(mesh.Getinfo_recouvrement().f_nbLignes, 0);
}

TEST(Mesh, CopyIsDeepButSharesTheCallback) {
    std::unique_ptr<t_3dAdevelopper> mesh = two_panels();
    mesh->SetProgressEvent([](t_mizaplat&) {});
    t_liste_reels overlaps;
    overlaps.Ajouter(0.01f);
    mesh->ajout_infoRecou(overlaps);
    auto overlapList = std::make_unique<t_liste_recouvrement>();
    overlapList->ajouter(t_recouvrement{});
    // Index -1 appends the list, which is then read back at index 0.
    mesh->Getliste_liste_recouvrement().set_liste(-1, std::move(overlapList));

    std::unique_ptr<t_3dAdevelopper> copy = t_3dAdevelopper::copie(*mesh);
    EXPECT_TRUE(copy->GetProgressEvent());
    // Two panels of eight seam nodes and one end node each: 16 + 2 = 18. Internal nodes are not
    // part of this count.
    EXPECT_EQ(copy->NbNoeudsCouturesExtremites(), 18);
    EXPECT_EQ(copy->Getinfo_recouvrement().GET_valeur(0, 0), 0.01f);
    // From here the copy is changed in several of its containers, and the checks after the blank
    // line look at the same places in the source. A container shared by mistake would show up
    // there.
    copy->GetMailles_coutures().GetMaille(0)->set_element(0, {99});
    copy->Getmailles_extremites().GetMaille(1)->vider();
    copy->Getliste_liste_recouvrement().get_liste(0)->vider();
    copy->Getinfo_Panneaux().SetStrings(0, "Q");
    copy->SetCrossSize(1);
    copy->ViderElementsInternes();

    EXPECT_EQ(mesh->GetMailles_coutures().GET_valeur(0, 0).numero, 0);
    EXPECT_EQ(mesh->Getmailles_extremites().GET_count(1), 1);
    EXPECT_EQ(mesh->Getliste_liste_recouvrement().get_liste(0)->GetCount(), 1);
    EXPECT_EQ(mesh->Getinfo_Panneaux()[0], "P1");
    EXPECT_EQ(mesh->GetCrossSize(), 0.005f);
    EXPECT_EQ(mesh->Getnoeuds_internes_count(), 2);
}

TEST(Mesh, InternalAddersAndEmptyingKeepTheListsInStep) {
    t_3dAdevelopper mesh;
    // The seed is fixed and the standard prescribes this generator's sequence, so a failing step
    // comes back at the same place in the next run.
    std::mt19937 random(83);
    for (int32_t step = 0; step < 300; ++step) {
        // Two cases in five add a node, two add a row and one empties everything, so the lists get
        // time to grow between resets.
        switch (random() % 5) {
        case 0:
        case 1:
            mesh.Ajouter_Noeud_interne({1, 2, 3}, {0, 0, 1}, step);
            break;
        case 2:
        case 3:
            // Nodes 0 and 1 may not exist when this row is added. That does not matter here, since
            // the test is about the lengths of the lists.
            mesh.Ajouter_Maille_Interne(row_of({0, 1}), 1.5f, "Mark_A", 0.1f, {1, 2, 3}, -1, "");
            break;
        default:
            mesh.ViderElementsInternes();
        }
        // What belongs to an internal row is spread over parallel lists that share its index. If
        // an adder or the emptying missed one of them, later rows would be paired with another
        // row's width, colour or identifier.
        const int32_t rows = mesh.Getmailles_internes().GetCount();
        ASSERT_EQ(mesh.Getprolonge_mailles_internes().GetCount(), rows);
        ASSERT_EQ(mesh.Getwidth_mailles_internes().GetCount(), rows);
        ASSERT_EQ(mesh.GetIdent_Mailles_internes().GetCount(), rows);
        ASSERT_EQ(mesh.Getcouleur_mailles_internes().GetCount(), rows);
        ASSERT_EQ(mesh.GetidSection_mailles_internes().GetCount(), rows);
        ASSERT_EQ(mesh.GetFiltrePanneauPourAjoutMarquage_mailles_internes().GetCount(), rows);
        // Internal nodes have parallel lists too, for normals and attributes, and their length is
        // independent of the number of rows.
        const int32_t nodes = mesh.Getnoeuds_internes_count();
        ASSERT_EQ(mesh.Getnormales_noeuds_internes().GetCount(), nodes);
        ASSERT_EQ(mesh.Getattributs_noeuds_internes().GetCount(), nodes);
    }
}

// The prefix mark_ is matched at the start and without regard to case, and the rest comes back
// with its case kept: MARK_kS gives kS. A shorter text, another word or a prefix further in gives
// an empty string.
TEST(Mesh, AssociatedTextOfMarkIdentifiers) {
    const std::pair<const char*, const char*> cases[] = {{"Mark_S", "S"},   {"mark_", ""}, {"Seam", ""},
                                                         {"MARK_kS", "kS"}, {"mar", ""},   {"xmark_A", ""}};
    for (const auto& [ident, text] : cases)
        EXPECT_EQ(t_3dAdevelopper::AssociatedTextFromMarkIdent(ident), text) << ident;
}

TEST(MeshSearch, NearestNodeOverTheSets) {
    std::unique_ptr<t_3dAdevelopper> mesh = two_panels();
    // An internal node on seam node 1, at the same distance from every point.
    mesh->Ajouter_Noeud_interne({1, 0, 0}, {0, 0, 1}, 0);
    // One search: the point, the sets to look in, the start indices, the optional side check with
    // its reference and direction, and the expected result. Type 0 is a seam node, 1 an end node
    // and 2 an internal node; the index counts within that set.
    struct Case {
        const char* what;
        t_vect3 point;
        bool seams, extremities, internals;
        int32_t seamStart, extremityStart;
        bool check;
        t_vect3 reference, direction;
        int32_t index, type;
    };
    // In the second case the nearest node to (1.1, 0.1) is node 1 at y = 0, but it lies behind the
    // reference at y = 0.5 facing +y, so node 5 at (1, 1) is expected. In the first case every
    // node lies behind, and the nearest one is still returned. In the tie, seam node 1 and
    // internal node 2 are both 0.5 away.
    const Case cases[] = {
        {"every node behind the reference",
         {1.1f, 0.1f, 0},
         true,
         true,
         true,
         0,
         0,
         true,
         {0, 0, 5},
         {0, 0, 1},
         1,
         0},
        {"the check skips the nearer row",
         {1.1f, 0.1f, 0},
         true,
         false,
         false,
         0,
         0,
         true,
         {0, 0.5f, 0},
         {0, 1, 0},
         5,
         0},
        {"seam wins a tie with an internal node", {1, -0.5f, 0}, true, true, true, 0, 0, false, {}, {}, 1, 0},
        {"internal node when seams are not searched",
         {1, -0.5f, 0},
         false,
         true,
         true,
         0,
         0,
         false,
         {},
         {},
         2,
         2},
        {"negative start searches from 0", {0, 0, 0}, true, false, false, -3, 0, false, {}, {}, 0, 0},
        {"start index skips earlier nodes", {0, 0, 0}, true, false, false, 8, 0, false, {}, {}, 8, 0},
        {"extremity node", {3.5f, 2.4f, 0}, true, true, false, 0, 0, false, {}, {}, 1, 1},
        {"extremity start past the set", {3.5f, 2.4f, 0}, false, true, false, 0, 2, false, {}, {}, 0, 0},
        {"nothing searched", {3, 3, 3}, false, false, false, 0, 0, false, {}, {}, 0, 0},
    };
    for (const Case& c : cases) {
        // -7 is no possible result, so an output that the search leaves unwritten is noticed. Even
        // a search over no set has to write 0 to both.
        int32_t index = -7;
        int32_t type = -7;
        const t_vect3 found = mesh->RechercheNoeudLePlusProche(c.point, c.seams, c.extremities, c.internals,
                                                               c.seamStart, c.extremityStart, 0, index, type,
                                                               c.check, c.reference, c.direction);
        EXPECT_EQ(index, c.index) << c.what;
        EXPECT_EQ(type, c.type) << c.what;
        if (!c.seams && !c.extremities && !c.internals) {
            EXPECT_EQ(found, (t_vect3{0, 0, 0})) << c.what;
        }
    }

    // An empty mesh gives the same answer as searching nothing: the origin, index 0 and type 0.
    // The point alone therefore cannot tell a caller that no node was found.
    t_3dAdevelopper empty;
    int32_t index = -1;
    int32_t type = -1;
    EXPECT_EQ(empty.RechercheNoeudLePlusProche({1, 1, 1}, true, true, true, 0, 0, 0, index, type, true, {},
                                               {1, 0, 0}),
              (t_vect3{0, 0, 0}));
    EXPECT_EQ(index, 0);
    EXPECT_EQ(type, 0);
}

TEST(MeshSearch, NearestColumnAndPointBetweenRows) {
    std::unique_ptr<t_3dAdevelopper> mesh = two_panels();
    float distance = 0;
    // (1.5, 0) is 0.5 away from both column 1 and column 2, and the lower column wins.
    EXPECT_EQ(mesh->iNoeud_plus_proche({1.5f, 0, 0}, 0, distance), 1);
    EXPECT_FLOAT_EQ(distance, 0.5f);
    EXPECT_EQ(mesh->iNoeud_plus_proche({2.9f, 4, 0}, 1, distance), 3);
    // The empty row becomes index 4, after the four seam rows. It has no nearest column, so the
    // search throws rather than returning a made-up index.
    mesh->GetMailles_coutures().Add(row_of({}));
    EXPECT_THROW(mesh->iNoeud_plus_proche({0, 0, 0}, 4, distance), EListError);

    // Both rows run the same way: the polygon crosses itself between them.
    EXPECT_TRUE(mesh->PtEntreLesMailles({1.4f, 0.2f, 0}, 0, 1));
    // This point lies between the rows but outside the crossed polygon. At x = 0.5 the polygon
    // covers y from 0 to about 0.17 and from about 0.83 to 1, which leaves 0.5 in the gap.
    EXPECT_FALSE(mesh->PtEntreLesMailles({0.5f, 0.5f, 0}, 0, 1));
    // The test is made in x and y: moving the point to z = -40 does not change the answer.
    EXPECT_TRUE(mesh->PtEntreLesMailles({1.4f, 0.2f, -40}, 0, 1));
    EXPECT_FALSE(mesh->PtEntreLesMailles({1.4f, 1.2f, 0}, 0, 1));
}

TEST(MeshImport, WireElementRowsBecomeSeamRows) {
    t_3dFilaire wire;
    for (int32_t i = 0; i < 6; ++i)
        wire.Allouer_Noeud({static_cast<float>(i), 0, 0});
    const int32_t rows[3][2] = {{0, 1}, {2, 3}, {4, 5}};
    for (const auto& row : rows)
        wire.Allouer_maille(row);
    // The list gives the number of rows per panel, so {3} puts the three imported rows into one
    // panel.
    std::unique_ptr<t_3dAdevelopper> mesh = t_3dAdevelopper::importer_depuis_3dFilaire(wire, {3});
    EXPECT_EQ(mesh->GetNoeuds_coutures().Elements(), wire.GetNoeuds().Elements());
    ASSERT_EQ(mesh->GetMailles_coutures().GetCount(), 3);
    // Imported points carry a node number and otherwise default values. The last point of the last
    // row is node 5, as nodes keep their order and numbers.
    EXPECT_EQ(mesh->GetMailles_coutures().GET_valeur(2, 1), (t_infoPoint{5, 1, 1, 0, 0, -1}));
    EXPECT_EQ(values(mesh->Getinfo_zones()), std::vector<int32_t>{3});
    EXPECT_EQ(mesh->Getmailles_extremites().GetCount(), 0);
    EXPECT_EQ(mesh->Getnoeuds_internes_count(), 0);
    EXPECT_TRUE(mesh->GetposeRecouvrement());
}

TEST(MeshExport, WireElementWithColumnsAndInternalTriangles) {
    std::unique_ptr<t_3dAdevelopper> mesh = two_panels();
    // Near the panel's start: outside the crossed polygon of the two rows, inside the strip.
    ASSERT_FALSE(mesh->PtEntreLesMailles({0.1f, 0.45f, 0}, 0, 1));
    std::unique_ptr<t_3dFilaire> wire = mesh->export_3dFilaire();
    EXPECT_TRUE(wire->Getmaillage_Ok());
    EXPECT_EQ(wire->Getfacettes().GetCount(), 18);
    EXPECT_EQ(wire->GetPointsInt().GetCount(), 2);
    // The row order matters to the indices below: 0 to 3 are the seam rows, 4 to 7 and 8 to 11 the
    // columns of the two panels, 12 and 13 the triangles of the internal nodes.
    const t_Mat_entiers& rows = wire->GetMailles();
    // Four rows, four columns per panel, one triangle per internal node.
    ASSERT_EQ(rows.GetCount(), 4 + 8 + 2);
    EXPECT_EQ(values(*rows.Items(3)), (std::vector<int32_t>{12, 13, 14, 15}));
    for (int32_t c = 0; c < 4; ++c) {
        // A column runs from the panel's second row back to its first, so column 0 of the first
        // panel is node 4, then node 0.
        EXPECT_EQ(values(*rows.Items(4 + c)), (std::vector<int32_t>{4 + c, c}));
        EXPECT_EQ(values(*rows.Items(8 + c)), (std::vector<int32_t>{12 + c, 8 + c}));
    }
    ASSERT_EQ(wire->GetNoeuds().GetCount(), 18);
    // The 16 seam nodes come first, so the internal nodes are numbered 16 and 17. The one at x =
    // 1.4 is joined to nodes 1 and 2 of the nearer row, the one at x = 0.1 to nodes 0 and 1.
    EXPECT_EQ(values(*rows.Items(12)), (std::vector<int32_t>{1, 16, 2}));
    EXPECT_EQ(values(*rows.Items(13)), (std::vector<int32_t>{0, 17, 1}));
    EXPECT_EQ(wire->GetNoeuds().Items(17), (t_vect3{0.1f, 0.45f, 0}));
}

TEST(MeshExport, InternalTriangleSkipsACoincidentNeighbour) {
    t_3dAdevelopper mesh;
    // The last two nodes of the first row are 0.000005 apart, close enough to count as one
    // position.
    const float xs[] = {0, 1, 2, 3, 3.000005f};
    for (float y : {0.0f, 1.0f})
        for (int32_t c = 0; c < 5; ++c)
            mesh.Ajouter_Noeud_coutures({y == 0 ? xs[c] : static_cast<float>(c), y, 0});
    mesh.Ajouter_Maille_coutures(row_of({0, 1, 2, 3, 4}));
    mesh.Ajouter_Maille_coutures(row_of({5, 6, 7, 8, 9}));
    mesh.ajout_infozones(2);
    mesh.Ajouter_Noeud_interne({3.05f, 0.1f, 0}, {0, 0, 1}, 0);
    std::unique_ptr<t_3dFilaire> wire = mesh.export_3dFilaire();
    const t_Mat_entiers& rows = wire->GetMailles();
    ASSERT_EQ(rows.GetCount(), 2 + 5 + 1);
    // Node 4 is nearest to the internal node 10 at x = 3.05. Its neighbour 3 practically coincides
    // with it and would leave a triangle without width, so the next one along, node 2, is taken.
    EXPECT_EQ(values(*rows.Items(7)), (std::vector<int32_t>{4, 10, 2}));
}

TEST(MeshExport, ComplexElementPerPanelClosedAtItsEnds) {
    std::unique_ptr<t_3dAdevelopper> mesh = two_panels();
    std::unique_ptr<t_elt3d_complexe> complexe = mesh->export_3dComplexe(false);
    ASSERT_EQ(complexe->Getelements().GetCount(), 2);
    // Casting to a reference throws if the element is of another type, so the test stops there
    // instead of going on with a null pointer.
    auto& first = dynamic_cast<t_3dFilaire&>(*complexe->Getelements().get_element(0));
    auto& second = dynamic_cast<t_3dFilaire&>(*complexe->Getelements().get_element(1));
    EXPECT_EQ(first.Getidentificateur(), "P1");
    EXPECT_EQ(second.Getidentificateur(), "P2");
    EXPECT_FALSE(first.GetDessinerFacettesCompletement());
    EXPECT_TRUE(first.Getmaillage_Ok());

    // The finish end: the extremity mesh and the chord through the midpoint of the rows' ends.
    const t_Mat_entiers& rows = first.GetMailles();
    // Two seam rows and two rows for the finish end. The empty start row adds nothing, neither an
    // end row nor a chord.
    ASSERT_EQ(rows.GetCount(), 4);
    EXPECT_EQ(values(*rows.Items(1)), (std::vector<int32_t>{4, 5, 6, 7}));
    // The end runs from the last node of the second row, 7, through the end node 8 to the last
    // node of the first row, 3. The chord takes the same way through node 9, halfway between (3,
    // 1) and (3, 0).
    EXPECT_EQ(values(*rows.Items(2)), (std::vector<int32_t>{7, 8, 3}));
    EXPECT_EQ(values(*rows.Items(3)), (std::vector<int32_t>{7, 9, 3}));
    EXPECT_EQ(first.GetNoeuds().Items(8), (t_vect3{3.5f, 0.5f, 0}));
    EXPECT_EQ(first.GetNoeuds().Items(9), (t_vect3{3, 0.5f, 0}));
    // Three cells between the two rows give six triangles; the other four belong to the finish
    // end.
    EXPECT_EQ(first.Getfacettes().GetCount(), 6 + 4);
    // Each element holds the nodes it draws: its rows' eight, renumbered in row order, and the
    // end's two. Both internal nodes lie in the first panel's strip and are drawn by it alone.
    EXPECT_EQ(first.GetNoeuds().GetCount(), 10);
    EXPECT_EQ(first.GetPointsInt().GetCount(), 2);
    EXPECT_EQ(second.GetNoeuds().GetCount(), 10);
    EXPECT_EQ(second.GetPointsInt().GetCount(), 0);
    ASSERT_EQ(second.GetMailles().GetCount(), 4);
    // The second element has its own numbering, so its nodes are compared by position with mesh
    // nodes 8 to 15, which belong to the second panel.
    for (int32_t r = 0; r < 2; ++r) {
        const t_liste_entiers& row = *second.GetMailles().Items(r);
        ASSERT_EQ(row.GetCount(), 4);
        for (int32_t c = 0; c < 4; ++c)
            EXPECT_EQ(second.GetNoeuds().Items(row.Items(c)), mesh->GetNoeuds_coutures().Items(8 + 4 * r + c))
                << r << " " << c;
    }
    // The false passed to the export reaches the row flags, so none of the four rows is marked for
    // drawing.
    for (int32_t m = 0; m < 4; ++m)
        EXPECT_FALSE(first.GetMailles_a_dessiner().GET_valeur(m)) << m;

    // Both extremity rows empty: only the seam rows and their facets.
    mesh->Getmailles_extremites().GetMaille(1)->vider();
    // Assigning the new export destroys the old one. The references first, second and rows end
    // here and must not be used below.
    complexe = mesh->export_3dComplexe(true);
    auto& bare = dynamic_cast<t_3dFilaire&>(*complexe->Getelements().get_element(0));
    EXPECT_EQ(bare.GetMailles().GetCount(), 2);
    EXPECT_EQ(bare.Getfacettes().GetCount(), 6);
    EXPECT_TRUE(bare.GetMailles_a_dessiner().GET_valeur(1));
}

TEST(MeshExport, ComplexElementsHoldOnlyTheNodesTheyDraw) {
    // A thousand strips side by side: every element holds its own eight nodes, whatever the panel
    // count, and an internal node goes to the strip that holds it, or to the first element.
    constexpr int32_t kPanels = 1000;
    t_3dAdevelopper mesh;
    for (int32_t panel = 0; panel < kPanels; ++panel) {
        for (int32_t side = 0; side < 2; ++side) {
            std::vector<int32_t> numbers;
            for (int32_t c = 0; c < 4; ++c) {
                // The number is read before the node is added, so it is the index the node is
                // about to get.
                numbers.push_back(mesh.GetNoeuds_coutures().GetCount());
                mesh.Ajouter_Noeud_coutures({static_cast<float>(c), static_cast<float>(2 * panel + side), 0});
            }
            mesh.Ajouter_Maille_coutures(row_of(numbers));
        }
        mesh.ajout_infozones(2);
    }
    // Strip 700 has its rows at y = 1400 and y = 1401. The first node, at 1400.5, lies inside it;
    // the second, at 1401.5, lies in the gap before strip 701 and so falls to element 0.
    mesh.Ajouter_Noeud_interne({1.5f, 2.0f * 700 + 0.5f, 0}, {0, 0, 1}, 0);
    mesh.Ajouter_Noeud_interne({1.5f, 2.0f * 700 + 1.5f, 0}, {0, 0, 1}, 0);
    std::unique_ptr<t_elt3d_complexe> complexe = mesh.export_3dComplexe(true);
    ASSERT_EQ(complexe->Getelements().GetCount(), kPanels);
    for (int32_t k = 0; k < kPanels; ++k) {
        auto& element = dynamic_cast<t_3dFilaire&>(*complexe->Getelements().get_element(k));
        ASSERT_EQ(element.GetNoeuds().GetCount(), 8) << k;
        // The position is looked up through the row's own number, which shows that rows and nodes
        // were renumbered together: the last node of the second row must be at (3, 2k + 1).
        EXPECT_EQ(element.GetNoeuds().Items(element.GetMailles().Items(1)->Items(3)),
                  (t_vect3{3, static_cast<float>(2 * k + 1), 0}))
            << k;
        EXPECT_EQ(element.GetPointsInt().GetCount(), k == 0 || k == 700 ? 1 : 0) << k;
    }
    auto& holder = dynamic_cast<t_3dFilaire&>(*complexe->Getelements().get_element(700));
    EXPECT_EQ(holder.GetPointsInt().Items(0), (t_vect3{1.5f, 1400.5f, 0}));
}

TEST(MeshExport, ComplexElementEndsRunFromTheLaterRow) {
    std::unique_ptr<t_3dAdevelopper> mesh = two_panels();
    // The first panel now has end node 1 at its start and end nodes 0 and 1 at its finish, so both
    // ends are closed and the finish has more than one node.
    mesh->Getmailles_extremites().GetMaille(0)->Ajouter_element_Infopoint(1, 1, 1, 0, 0, 0);
    mesh->Getmailles_extremites().GetMaille(1)->Ajouter_element_Infopoint(1, 1, 1, 0, 0, 0);
    std::unique_ptr<t_elt3d_complexe> complexe = mesh->export_3dComplexe(true);
    auto& first = dynamic_cast<t_3dFilaire&>(*complexe->Getelements().get_element(0));
    const t_Mat_entiers& rows = first.GetMailles();
    ASSERT_EQ(rows.GetCount(), 6);
    // Numbers are given out in the order of the rows: 0 to 7 for the seam rows, 8 for the start
    // end, 9 for its chord, 10 and 11 for the finish end, 12 and 13 for its chord.
    EXPECT_EQ(values(*rows.Items(2)), (std::vector<int32_t>{4, 8, 0}));
    EXPECT_EQ(values(*rows.Items(3)), (std::vector<int32_t>{4, 9, 0}));
    // The finish row is taken backwards; its chord has one node per extremity node.
    EXPECT_EQ(values(*rows.Items(4)), (std::vector<int32_t>{7, 10, 11, 3}));
    EXPECT_EQ(first.GetNoeuds().Items(10), (t_vect3{3.5f, 2.5f, 0}));
    EXPECT_EQ(first.GetNoeuds().Items(11), (t_vect3{3.5f, 0.5f, 0}));
    EXPECT_EQ(values(*rows.Items(5)), (std::vector<int32_t>{7, 12, 13, 3}));
    // Two chord nodes divide the line from (3, 1) down to (3, 0) into thirds, so y is 2/3 and then
    // 1/3.
    EXPECT_NEAR(first.GetNoeuds().Items(12)[1], 2.0f / 3, 1e-6);
    EXPECT_NEAR(first.GetNoeuds().Items(13)[1], 1.0f / 3, 1e-6);
    // With true passed, the row through the end nodes is drawn, but the chord beside it is not.
    EXPECT_TRUE(first.GetMailles_a_dessiner().GET_valeur(4));
    EXPECT_FALSE(first.GetMailles_a_dessiner().GET_valeur(5));
}

TEST(MeshExport, ComplexElementOfRowsBeyondTwo) {
    // Three rows: the third starts an element that no second row closes; one row: no element.
    t_3dAdevelopper mesh;
    for (int32_t r = 0; r < 4; ++r) {
        mesh.Ajouter_Noeud_coutures({0, static_cast<float>(r), 0});
        mesh.Ajouter_Maille_coutures(row_of({r}));
    }
    // The panel sizes 3 and 1 use up the four rows. Only the first two rows form a pair, hence a
    // single element.
    mesh.ajout_infozones(3);
    mesh.ajout_infozones(1);
    EXPECT_EQ(mesh.export_3dComplexe(true)->Getelements().GetCount(), 1);
}

TEST(MeshExport, LongRowsAreExportedWhole) {
    // Long enough to show up a fixed limit on the points of a row; in both exports the row must
    // keep its full length.
    constexpr int32_t kPoints = 12000;
    t_3dAdevelopper mesh;
    for (int32_t side = 0; side < 2; ++side) {
        std::vector<int32_t> numbers;
        for (int32_t c = 0; c < kPoints; ++c) {
            numbers.push_back(mesh.GetNoeuds_coutures().GetCount());
            mesh.Ajouter_Noeud_coutures({static_cast<float>(c), static_cast<float>(side), 0});
        }
        mesh.Ajouter_Maille_coutures(row_of(numbers));
    }
    mesh.ajout_infozones(2);
    std::unique_ptr<t_elt3d_complexe> complexe = mesh.export_3dComplexe(true);
    auto& element = dynamic_cast<t_3dFilaire&>(*complexe->Getelements().get_element(0));
    EXPECT_EQ(element.GetMailles().Items(1)->GetCount(), kPoints);
    // The exported element is a temporary that lives to the end of this statement, so reading its
    // row here is valid, but keeping a pointer to it would not be.
    EXPECT_EQ(mesh.export_3dFilaire()->GetMailles().Items(0)->GetCount(), kPoints);
}

} // namespace
} // namespace tv
