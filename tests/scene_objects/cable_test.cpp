/*
 * Checks how a cable derives its points, mesh, own anchors, mass, report row and dependent
 * references from the elements that it names. The fixture builds a scene with a mast and two
 * anchor points, and its helpers add cables whose parameter block is filled before the block is
 * moved into the element. The scene is then reassigned to its elements, which lets references be
 * looked up by name. Tests that edit the block of an existing cable directly call Recalculer
 * before they read the geometry again. Expected values are worked out by hand from the fixture's
 * coordinates.
 */
#include "scene_objects/cable.h"

#include "foundation/mat44.h"
#include "platform/string_list.h"
#include "platform/text_utils.h"
#include "rig/mat.h"
#include "rig_test_elements.h"
#include "scene/des_vocabulary.h"
#include "scene_objects/ancrage.h"
#include "support/string_lists.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace tv {
namespace {

using Lines = std::vector<std::string>;
using test::add;

// A scene of a straight mast of 10 m standing at (0, 0, 1), an anchor point "BOW" at (5, 0, 0)
// and "STERN" at (-5, 0, 0), and the cables of the tests.
class CableScene : public ::testing::Test {
protected:
    CableScene() {
        auto p = std::make_unique<t_pMat>();
        for (const std::string& line :
             {std::string("nom=MAST"), std::string("sections=(0.1,0.08,0)(0.05,0.04,10)"),
              std::string("position=(0,0,1)")}) {
            // The reader gets a fresh view and a fresh flag for each line, so nothing carries over
            // from one parameter to the next.
            std::string_view copie = line;
            bool suite = false;
            p->LireParamValueFromLigneFichierDES(DesKeywordToParametre(line), copie, suite);
        }
        mast = &add(scene, std::make_unique<t_Mat>(std::move(p)));
        Anchor("BOW", {5, 0, 0});
        Anchor("STERN", {-5, 0, 0});
        scene.reassigne_scene(&scene);
    }
    // Does not reassign the scene itself. The constructor does so once after its two anchors, and
    // Cable does so after each cable, so a test adds its extra anchors before the cable that names
    // them.
    void Anchor(const std::string& p_nom, t_vect3 p_position) {
        auto p = std::make_unique<t_pAncrage>();
        p->nom = p_nom;
        p->posi = p_position;
        add(scene, std::make_unique<t_Ancrage>(std::move(p)));
    }
    // A cable through the references, each "element" or "element/anchor".
    t_Cable& Cable(const std::string& p_nom, const Lines& p_refs, int32_t p_type = 0,
                   float p_diametre = 0.005f) {
        auto p = std::make_unique<t_pCable>();
        p->nom = p_nom;
        p->f_listeRefPt.Clear();
        p->f_listeRefInternePt.Clear();
        for (const std::string& ref : p_refs) {
            // "MAST/ANC_1" splits into "MAST" and "ANC_1". Without a slash, substr(0, npos) keeps
            // the whole text and an empty anchor name is added, so both lists stay equally long
            // and can be matched by index.
            const size_t slash = ref.find('/');
            p->f_listeRefPt.Add(ref.substr(0, slash));
            p->f_listeRefInternePt.Add(slash == std::string::npos ? std::string() : ref.substr(slash + 1));
        }
        p->f_StructureCableType = p_type;
        p->f_diametreSection = p_diametre;
        // The block is moved away here, so its fields must be set before this. Later changes go
        // through GetpCable().
        t_Cable& cable = add(scene, std::make_unique<t_Cable>(std::move(p)));
        scene.reassigne_scene(&scene);
        return cable;
    }
    // The mast's top in scene coordinates.
    t_vect3 MastTop() {
        const int32_t i = mast->IndexOfAncrageInduit("Anc_1");
        EXPECT_GE(i, 0);
        t_mat44 m = mat44_identity();
        // The induced anchor is held in the mast's own frame; m receives the change from that
        // frame to the scene's, which adds the mast's offset of 1 in z.
        scene.trouve_chgt_repere_elem(mast, mat44_identity(), m);
        return mat44_transform_point(m, mast->GetAncragesInduits().Items(i));
    }
    // GetNoeuds is called for its effect and its result is dropped: the point list is read from
    // the parameter block only after the nodes have been asked for.
    static const t_polygone_3d& Points(t_Cable& p_cable) {
        p_cable.GetNoeuds();
        return p_cable.GetpCable().f_listePts;
    }

    t_elt3d_complexe scene;
    t_Mat* mast = nullptr;
};

TEST_F(CableScene, PointsFromTheReferencedElements) {
    t_Cable& stay = Cable("STAY", {"bow/anything", "mast/anc_1"});
    EXPECT_TRUE(stay.GetpositionnementGlobal());
    EXPECT_EQ(stay.Getgenre(), "CABLE");
    const t_polygone_3d& points = Points(stay);
    ASSERT_EQ(points.GetCount(), 2);
    // An anchor point gives its origin whatever anchor is named; the mast its anchor, found in
    // another letter case.
    EXPECT_VECT(points.Items(0), {5, 0, 0});
    const t_vect3 top = MastTop();
    // The mast's origin has y = 0, so this tells a real top from the origin that a failed anchor
    // lookup would give.
    EXPECT_GT(top[1], 9.5f);
    EXPECT_VECT(points.Items(1), top);

    // One missing element, one anchor point without an inner name and one missing anchor. An
    // unresolved reference keeps its place in the list, so three references still give three
    // points.
    t_Cable& lost = Cable("LOST", {"GHOST/X", "STERN", "MAST/NOPE"});
    const t_polygone_3d& lostPoints = Points(lost);
    ASSERT_EQ(lostPoints.GetCount(), 3);
    EXPECT_VECT(lostPoints.Items(0), {0, 0, 0});
    EXPECT_VECT(lostPoints.Items(1), {-5, 0, 0});
    // A missing anchor gives the mast's origin.
    EXPECT_VECT(lostPoints.Items(2), {0, 0, 1});
}

TEST_F(CableScene, MeshCounts) {
    // The counts are sums of axis, tube and balls. The plain cable has 2 + 22 = 24 nodes, and a
    // link adds two balls of 7 * 13 = 91 nodes each. At a diameter of 0.001 just the axis line is
    // left, even for a link.
    struct Case {
        const char* what;
        int32_t type;
        float diameter;
        int32_t nodes;
        int32_t polylines;
        int32_t facets;
    };
    // Rings of 11 (13) points and their band of two triangles per step; a link's balls have 7
    // latitudes of 13 points and 6 bands.
    for (const Case& c :
         {Case{"plain", 0, 0.005f, 2 + 2 * 11, 1 + 2, 2 * 10},
          Case{"link", 1, 0.005f, 2 + 2 * 13 + 2 * 91, 1 + 2 + 2 * 7, 2 * 12 + 2 * 6 * 2 * 12},
          Case{"welded link", 3, 0.005f, 2 + 2 * 13 + 2 * 91, 1 + 2 + 2 * 7, 2 * 12 + 2 * 6 * 2 * 12},
          Case{"weld", 2, 0.005f, 2 + 2 * 11, 1 + 2, 2 * 10}, Case{"thin", 1, 0.001f, 2, 1, 0}}) {
        SCOPED_TRACE(c.what);
        t_Cable& cable = Cable(c.what, {"BOW", "STERN"}, c.type, c.diameter);
        EXPECT_EQ(cable.GetNoeuds().GetCount(), c.nodes);
        EXPECT_EQ(cable.GetMailles().GetCount(), c.polylines);
        EXPECT_EQ(cable.Getfacettes().GetCount(), c.facets);
    }
    // The rings lie across the cable, at its radius.
    t_Cable& plain = Cable("RINGS", {"BOW", "STERN"});
    // Nodes 0 and 1 are the axis ends, so the two rings of 11 fill indices 2 to 23. The cable runs
    // along x, which makes the hypotenuse of y and z the radius, 0.005 / 2 = 0.0025.
    for (int32_t i = 2; i < 24; ++i) {
        const t_vect3 node = plain.GetNoeuds().Items(i);
        EXPECT_NEAR(std::hypot(node[1], node[2]), 0.0025f, 1e-6f) << i;
        EXPECT_NEAR(std::fabs(node[0]), 5.0f, 1e-6f) << i;
    }
    // A link's ball spans its diameter from pole to pole.
    t_Cable& link = Cable("BALLS", {"BOW", "STERN"}, 1);
    // The first ball starts after the axis and two rings of 13, at 2 + 26 = 28. Its 91 nodes end
    // at 28 + 90, and its poles lie along y.
    EXPECT_VECT(link.GetNoeuds().Items(28), {5, -0.0025f, 0});
    EXPECT_VECT(link.GetNoeuds().Items(28 + 90), {5, 0.0025f, 0});
}

TEST_F(CableScene, OwnAnchorsAlongTheCable) {
    t_Cable& cable = Cable("SHROUD", {"BOW", "STERN"});
    t_pCable& p = cable.GetpCable();
    p.f_internalPointSize = 0.05f;
    for (const char* name : {"LOW", "HIGH", "BEYOND"})
        p.listeNoms.Add(name);
    // Only the first coordinate counts, as a distance along the cable; the two sevens must have no
    // effect. The lists of names, points and directions are matched by index.
    p.listePoints.ajouter({2, 7, 7});
    p.listePoints.ajouter({2, 0, 0});
    p.listePoints.ajouter({12, 0, 0});
    p.listeRefPointsInverse.ajouter(false);
    p.listeRefPointsInverse.ajouter(true);
    p.listeRefPointsInverse.ajouter(false);
    // These lists stop after two entries while there are three anchors. The colour count below
    // matches that: 20 tube facets and 12 for each of two markers.
    p.listeCouleursDefault.ajouter(true);
    p.listeCouleursDefault.ajouter(false);
    p.listeCouleurs.ajouter({1, 2, 3, 4});
    p.listeCouleurs.ajouter({0, 255, 0, 255});
    // The block was changed behind the cable's back, so the derived geometry has to be rebuilt
    // before it is read.
    cable.Recalculer();

    EXPECT_EQ(test::lines_of(cable.GetNomAncragesInduits()), (Lines{"LOW", "HIGH", "BEYOND"}));
    // From the first point; from the last point; past the end, on the last segment's extension.
    EXPECT_VECT(cable.GetAncragesInduits().Items(0), {3, 0, 0});
    // Measured from BOW at x = 5, a distance of 2 gives 3. Measured from STERN at x = -5, it gives
    // -3. A distance of 12 from BOW gives -7, which is 2 m past STERN.
    EXPECT_VECT(cable.GetAncragesInduits().Items(1), {-3, 0, 0});
    EXPECT_VECT(cable.GetAncragesInduits().Items(2), {-7, 0, 0});
    EXPECT_EQ(cable.GetPointsInt().GetCount(), 3);
    EXPECT_VECT(cable.GetPointsInt().Items(2), {-7, 0, 0});
    // Only the second marker has a colour of its own; the items before it take the cable's.
    const t_liste_coul4Byte& colours = cable.GetListeCoulAmbiantesFacettes();
    ASSERT_EQ(colours.GetCount(), 20 + 2 * 12);
    EXPECT_EQ(colours.get_element(0), (t_coul4Byte{50, 50, 50, 255}));
    EXPECT_EQ(colours.get_element(20 + 12), (t_coul4Byte{0, 255, 0, 255}));

    // Without points there is nowhere to put them.
    p.f_listeRefPt.Clear();
    p.f_listeRefInternePt.Clear();
    cable.Recalculer();
    // The names are still in the parameter block; it is the derived list that has to come out
    // empty.
    EXPECT_EQ(cable.GetNomAncragesInduits().GetCount(), 0);
    EXPECT_EQ(cable.GetNoeuds().GetCount(), 0);
    EXPECT_EQ(cable.GetPointsInt().GetCount(), 0);
}

TEST_F(CableScene, Mass) {
    Anchor("P0", {0, 0, 0});
    Anchor("P1", {1, 0, 0});
    Anchor("P2", {1, 3, 0});
    t_Cable& cable = Cable("C", {"P0", "P1", "P2"});
    // The start values differ from the expected results, so an output that is left unwritten shows
    // up.
    float masse = -1;
    t_vect3 centre{9, 9, 9};
    cable.CalculeMasseEtBarycentre(mat44_translation({100, 0, 0}), 0, &scene, masse, centre);
    // The length is 1 + 3 = 4 m, and the default linear mass of 0.1 kg/m makes that 0.4 kg.
    EXPECT_NEAR(masse, 0.4f, 1e-6f);
    // Weighted 1:3 between the midpoints (0.5, 0, 0) and (1, 1.5, 0); the frame passed moves
    // nothing.
    EXPECT_VECT(centre, {0.875f, 1.125f, 0});

    // The exclusion takes effect when the second argument is 1; with 0 the cable still weighs its
    // 0.4 kg.
    cable.GetpCable().SetExcludedFromTrimmingPreProcess(true);
    cable.CalculeMasseEtBarycentre(mat44_identity(), 0, &scene, masse, centre);
    EXPECT_NEAR(masse, 0.4f, 1e-6f);
    cable.CalculeMasseEtBarycentre(mat44_identity(), 1, &scene, masse, centre);
    EXPECT_EQ(masse, 0.0f);
    EXPECT_VECT(centre, {0, 0, 0});

    cable.GetpCable().SetExcludedFromTrimmingPreProcess(false);
    // A cable that is not drawn weighs nothing, even with the argument 0 that ignored the
    // exclusion.
    cable.SetaDessiner(false);
    cable.CalculeMasseEtBarycentre(mat44_identity(), 0, &scene, masse, centre);
    EXPECT_EQ(masse, 0.0f);
    EXPECT_VECT(centre, {0, 0, 0});
}

TEST_F(CableScene, ReportRows) {
    struct Case {
        int32_t mode;
        float load;
        float deltaL;
        Lines dockTune;
    };
    // The mode picks the value that is reported: 1 the load, 2 the length change. Mode 0 leaves
    // both cells blank although a load is set.
    for (const Case& c : {Case{1, 1500.5f, 0.25f, {"Load (N)", "1500.5"}}, Case{0, 1500.5f, 0.0f, {"", ""}},
                          Case{2, 0.0f, -0.0125f, {"DeltaL (m)", "-0.012500"}}}) {
        SCOPED_TRACE(c.mode);
        t_Cable& cable = Cable("<FORESTAY>", {"BOW", "MAST/ANC_1"});
        t_pCable& p = cable.GetpCable();
        p.f_StructureCableReference = "1x19 <6mm>";
        p.f_StructureTrimmingMode = c.mode;
        p.f_StructureTrimmingInitialStressN = c.load;
        p.f_StructureTrimmingInitialDeltaL = c.deltaL;
        TStringList report;
        // The second argument asks for the header row, which is requested in mode 1 alone so that
        // both forms are covered.
        cable.ExportToReport(report, c.mode == 1);
        Lines headers, cells;
        for (const std::string& line : test::lines_of(report)) {
            const std::string cell = trim_text(line);
            // The opening tag has 4 characters and the closing one 5, so dropping 9 from the size
            // leaves the cell's text.
            if (cell.rfind("<th>", 0) == 0)
                headers.push_back(cell.substr(4, cell.size() - 9));
            else if (cell.rfind("<td>", 0) == 0)
                cells.push_back(cell.substr(4, cell.size() - 9));
        }
        if (c.mode == 1)
            EXPECT_EQ(headers, (Lines{"ID", "Reference", "Section (m)", "Stiffness (EA) (N)",
                                      "Linear mass (kg/m)", "Length (m)", "Dock tune mode", "Dock tune value",
                                      "Points", "X (m)", "Y (m)", "Z (m)"}));
        else
            EXPECT_TRUE(headers.empty());
        // From (5, 0, 0) to the mast's top at (0, 10, 1).
        EXPECT_EQ(cells, (Lines{"&lt;FORESTAY&gt;", "1x19 &lt;6mm&gt;", "0.005000", "25000000", "0.100",
                                "11.225", c.dockTune[0], c.dockTune[1], "BOW<br />MAST / ANC_1<br />",
                                "5.000000<br />0.000000<br />", "0.000000<br />10.000000<br />",
                                "0.000000<br />1.000000<br />"}));
    }
}

TEST_F(CableScene, ScalesCopiesAndRenames) {
    t_Cable& cable = Cable("C", {"BOW", "STERN"});
    t_pCable& p = cable.GetpCable();
    p.listePoints.ajouter({2, 1, 0.5f});
    p.listeNoms.Add("A");
    // Scaling doubles the lengths: diameter, marker size and anchor coordinates. Stiffness and
    // linear mass keep their values. BOW is not scaled, so the anchor now lies at 5 - 4 = 1.
    cable.ScaleElem(2, nullptr);
    EXPECT_EQ(p.f_diametreSection, 0.01f);
    EXPECT_EQ(p.f_internalPointSize, 0.02f);
    EXPECT_VECT(p.listePoints.Items(0), {4, 2, 1});
    EXPECT_EQ(p.f_StructureCableStiffnessN, 2.5e7f);
    EXPECT_EQ(p.f_StructureMasseLineaire, 0.1f);
    EXPECT_VECT(cable.GetAncragesInduits().Items(0), {1, 0, 0});

    const auto copy = cable.get_copy();
    auto& copied = dynamic_cast<t_Cable&>(*copy);
    // The copy owns a separate parameter block, so editing one cable leaves the other alone.
    EXPECT_NE(&copied.GetpCable(), &p);
    EXPECT_TRUE(copied.GetpositionnementGlobal());
    EXPECT_EQ(copied.GetpCable().f_diametreSection, 0.01f);

    cable.SetNomRefElementDependant(1, "BOW");
    cable.SetNomRefInterneElementDependant(0, "TOP");
    // The cable has two references, so index 5 is out of range and must change nothing.
    cable.SetNomRefElementDependant(5, "X");
    TStringList refs, internes, noms;
    // The optional last list receives the cable's own name once per reference, in step with the
    // references.
    cable.GetRefElementDependants(refs, false, false, &noms);
    cable.GetRefInterneElementDependants(internes, false, false);
    EXPECT_EQ(test::lines_of(refs), (Lines{"BOW", "BOW"}));
    EXPECT_EQ(test::lines_of(internes), (Lines{"TOP", ""}));
    EXPECT_EQ(test::lines_of(noms), (Lines{"C", "C"}));
    // With the last flag set, a cable that is not drawn reports no references.
    cable.SetaDessiner(false);
    TStringList none;
    cable.GetRefElementDependants(none, false, true, nullptr);
    cable.GetRefInterneElementDependants(none, false, true);
    EXPECT_EQ(none.GetCount(), 0);
}

} // namespace
} // namespace tv
