/*
 * Checks a track laid along named tubes, in three respects: the node line it computes, the line
 * object it adds to a structural model, and the text block it is written to and read from. The
 * scene tests call Track first, since it sets the rail that Nodes and Export work on. Line then
 * looks in the tree filled by the latest Export. Between calls the tests change the rail's
 * parameters in place and compare the new result with the earlier one.
 */
#include "rig/rail_custom.h"

#include "foundation/mat44.h"
#include "foundation/units.h"
#include "foundation/vect_math.h"
#include "platform/string_list.h"
#include "rig/mat.h"
#include "rig/pmat.h"
#include "rig/rig_kinds.h"
#include "rig/structural_elements.h"
#include "rig/structural_model.h"
#include "rig_test_elements.h"
#include "scene/des_reader.h"
#include "scene/des_vocabulary.h"
#include "scene/element_kinds.h"
#include "scene/elt3d_complexe.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tv {
namespace {

using test::add;
using test::Publisher;

// Builds a tube by passing one text line at a time through the description parser, so each test
// states its tube in the same form as a scene file. The two structure settings are then written
// straight into the parameters.
std::unique_ptr<t_Mat> rail_tube(const std::string& p_nom, const std::string& p_sections,
                                 const std::string& p_position = "position=(0,0,0)") {
    auto p = std::make_unique<t_pMat>();
    for (const std::string& ligne : {"nom=" + p_nom, p_sections, p_position}) {
        // The view owns no characters. It points into ligne and is valid only within this pass of
        // the loop.
        std::string_view copie = ligne;
        bool suite = false;
        p->LireParamValueFromLigneFichierDES(DesKeywordToParametre(ligne), copie, suite);
    }
    p->f_StructureDeformationMode = 1;
    // Two sub-elements cut the 10 m mast at 5 m, which gives the beams MAST_0 and MAST_1 that the
    // export tests name.
    p->f_StructureSubElemsNumber = 2;
    return std::make_unique<t_Mat>(std::move(p));
}

// The name and orientation lists run in parallel, so p_avant needs at least as many entries as
// p_tubes. Whatever is not set here keeps the default of t_pRailCustom.
std::unique_ptr<t_pRailCustom> rail_params(const std::vector<std::string>& p_tubes,
                                           const std::vector<bool>& p_avant) {
    auto p = std::make_unique<t_pRailCustom>();
    p->nom = "TRACK";
    for (size_t i = 0; i < p_tubes.size(); ++i) {
        p->listeNomsTubes.Add(p_tubes[i]);
        p->listeOrientationsTubes.ajouter(p_avant[i]);
    }
    return p;
}

// A scene of a mast "MAST" (10 m, at the origin), a boom "BOOM" (2 m, at x = 1) and a deck
// "DECK" that is no tube, and a track along the tubes named.
class RailCustomScene : public ::testing::Test {
protected:
    RailCustomScene() {
        mast = &add(scene, rail_tube("MAST", "sections=(0.05,0.03,0)(0.05,0.03,10)"));
        boom = &add(scene, rail_tube("BOOM", "sections=(0.05,0.03,0)(0.05,0.03,2)", "position=(1,0,0)"));
        add(scene, std::make_unique<Publisher>("DECK"));
    }
    // Adds the rail after the tubes and calls reassigne_scene only then, so that the call covers
    // the rail too. A second call would add a second rail and move the pointer to it.
    t_RailCustom& Track(const std::vector<std::string>& p_tubes, const std::vector<bool>& p_avant) {
        rail = &add(scene, std::make_unique<t_RailCustom>(rail_params(p_tubes, p_avant)));
        scene.reassigne_scene(&scene);
        return *rail;
    }
    std::vector<t_vect3> Nodes() {
        // The tests write into the parameters directly, so geometry computed earlier has to be
        // dropped before the nodes are asked for again.
        rail->invalider3D();
        const t_liste_vect3& noeuds = rail->GetNoeuds();
        // Returned as a copy, so that a test can keep the nodes of one setting and compare them
        // with those of the next.
        return {noeuds.Elements().begin(), noeuds.Elements().end()};
    }
    // Starts each export with a new tracker and an empty list of names. Pointers got from Line
    // before the call belong to the old tracker's tree and must be fetched again.
    bool Export(t_modelType p_type) {
        suivi = std::make_unique<t_SuiviModelFile>(p_type, 1, false);
        exportes.Clear();
        return rail->CompleterListeElementCSTFile(mat44_identity(), mat44_identity(), suivi.get(),
                                                  &suivi->GetListeObjRoot(), true, nullptr, true, false,
                                                  &exportes, &scene, nullptr, nullptr, false);
    }
    // Gives null unless exactly one line object carries the track's name, so a non-null result
    // also shows that the export made no duplicate.
    const t_CST_RLS* Line() {
        ElementRefs lignes;
        suivi->GetListeObjRoot().RechercheRLSByIdent("TRACK", true, lignes, false);
        return lignes.size() == 1 ? dynamic_cast<const t_CST_RLS*>(lignes[0]) : nullptr;
    }

    t_elt3d_complexe scene;
    t_Mat* mast = nullptr;
    t_Mat* boom = nullptr;
    t_RailCustom* rail = nullptr;
    std::unique_ptr<t_SuiviModelFile> suivi;
    TStringList exportes;
};

TEST_F(RailCustomScene, FollowsTheReferenceLineUpwards) {
    // A station every 10/49 m.
    mast->GetpMat().f_StructureSubElemsNumber = 50;
    // The station count was changed after the tube was built, so its geometry is dropped before
    // the track reads the reference line.
    mast->invalider3D();
    Track({"MAST"}, {true});
    const std::vector<t_vect3> noeuds = Nodes();
    const t_polygone_3d& ref = mast->Getpoly3dRefLine();
    ASSERT_EQ(static_cast<int32_t>(noeuds.size()), ref.GetCount());
    EXPECT_VECT(noeuds.front(), {0, 0, 0});
    // Mesh nodes carry height in y, while the exported points carry it in z: the mast top is
    // (0,10,0) here and (0,0,10) in the model.
    EXPECT_VECT(noeuds.back(), {0, 10, 0});
    EXPECT_EQ(rail->GetMailles().GetCount(), ref.GetCount() - 1);

    // A start offset of 0 drops the first point; the default -1 keeps it.
    rail->GetpRailCustom().f_CustomStartOffset = 0;
    const std::vector<t_vect3> sansPremier = Nodes();
    ASSERT_EQ(sansPremier.size(), noeuds.size() - 1);
    EXPECT_VECT(sansPremier.front(), noeuds[1]);

    // A range: beyond the start offset, shorter than the length that follows it.
    rail->GetpRailCustom().f_CustomStartOffset = 1;
    rail->GetpRailCustom().f_CustomLength = 4;
    for (const t_vect3& q : Nodes()) {
        EXPECT_GT(q[1], 1.0f);
        EXPECT_LT(q[1], 5.0f);
    }
    // Stations lie 10/49, about 0.204 m, apart. Number 4 is at 0.816 and number 5 at 1.020; number
    // 24 is at 4.898 and number 25 at 5.102. Between 1 and 5 that leaves numbers 5 to 24, which is
    // 20 nodes.
    EXPECT_EQ(Nodes().size(), 20u);
}

TEST_F(RailCustomScene, ReversedTubeComesFirstAndOthersAreSkipped) {
    Track({"MAST", "DECK", "BOOM"}, {true, true, false});
    const std::vector<t_vect3> noeuds = Nodes();
    const int32_t nBoom = boom->Getpoly3dRefLine().GetCount();
    const int32_t nMast = mast->Getpoly3dRefLine().GetCount();
    // DECK adds no node and causes no failure. The end nodes of both tubes are kept where the
    // track passes from one to the other.
    ASSERT_EQ(static_cast<int32_t>(noeuds.size()), nBoom + nMast);
    // The boom is listed last but its nodes lead, from its top (1,2,0) down to its foot (1,0,0),
    // and the mast follows from its own foot.
    EXPECT_VECT(noeuds[0], {1, 2, 0});
    EXPECT_VECT(noeuds[static_cast<size_t>(nBoom - 1)], {1, 0, 0});
    EXPECT_VECT(noeuds[static_cast<size_t>(nBoom)], {0, 0, 0});

    // Generatrix 0 gives no mesh.
    rail->GetpRailCustom().idSection = 0;
    EXPECT_TRUE(Nodes().empty());
}

TEST_F(RailCustomScene, GeneratrixAndOffsets) {
    Track({"MAST"}, {true});
    rail->GetpRailCustom().idSection = 1;
    std::vector<t_vect3> noeuds = Nodes();
    // Generatrix numbers count from 1: number 1 runs through the tube's node 0 and has one node
    // for each section. The value -1, set further down, goes back to the reference line.
    ASSERT_EQ(static_cast<int32_t>(noeuds.size()), mast->GetNbSecGlob());
    EXPECT_VECT(noeuds[0], mast->GetNoeuds().Items(0));

    // Along the section's fore-and-aft direction (towards the front face, +x) and across it.
    rail->GetpRailCustom().idSection = -1;
    rail->GetpRailCustom().f_SectionOffsetY = 0.1f;
    rail->GetpRailCustom().f_SectionOffsetZ = 0.2f;
    noeuds = Nodes();
    // From the foot at (0,0,0), the Y offset of 0.1 moves the node to +x and the Z offset of 0.2
    // moves it to -z. The height stays 0.
    EXPECT_VECT(noeuds[0], {0.1f, 0, -0.2f});
}

TEST_F(RailCustomScene, TrackLineOnThePhysicalBeamOfAnEFModel) {
    Track({"MAST", "BOOM"}, {true, false});
    rail->GetpRailCustom().f_SectionOffsetY = 0.1f;
    rail->GetpRailCustom().f_SectionOffsetZ = 0.2f;
    ASSERT_TRUE(Export(t_modelType::MT_EF));
    // The tubes first, then the track.
    EXPECT_GE(exportes.IndexOf("MAST"), 0);
    // The line refers to the tubes' objects, so these have to be exported before the track.
    EXPECT_EQ(exportes.IndexOf("TRACK"), exportes.GetCount() - 1);
    const t_CST_RLS* ligne = Line();
    ASSERT_NE(ligne, nullptr);
    ASSERT_NE(ligne->PhysicalBeam, nullptr);
    EXPECT_EQ(ligne->PhysicalBeam->nomCST, "MAST");
    EXPECT_EQ(ligne->nSection, -1);
    EXPECT_FLOAT_EQ(ligne->y, 0.1f);
    EXPECT_FLOAT_EQ(ligne->z, 0.2f);
    EXPECT_TRUE(ligne->listePRL.empty());

    // Nothing in a NASTRAN model.
    ASSERT_TRUE(Export(t_modelType::MT_NASTRAN));
    // The export still reports success. The tracker is new, so the line of the first export cannot
    // be found here.
    EXPECT_EQ(Line(), nullptr);
}

TEST_F(RailCustomScene, TrackLineOnTheBeamsOfOtherModels) {
    Track({"MAST", "DECK", "BOOM"}, {true, true, false});
    ASSERT_TRUE(Export(t_modelType::MT_ZIZURODU));
    const t_CST_RLS* ligne = Line();
    ASSERT_NE(ligne, nullptr);
    std::vector<std::string> poutres;
    for (const t_CST_PRL* poutre : ligne->listePRL)
        poutres.push_back(poutre->nomCST);
    // The boom's orientation is false, so its beams are listed from the top down, BOOM_1 before
    // BOOM_0. Unlike the mesh nodes, the beams keep the order of the tube list.
    EXPECT_EQ(poutres, (std::vector<std::string>{"MAST_0", "MAST_1", "BOOM_1", "BOOM_0"}));
    // The mast's neutral axis up, then the boom's down without its top, the joint point.
    ASSERT_EQ(ligne->listePtsRLS.GetCount(), 5);
    // The mast gives heights 0, 5 and 10. The boom gives 1 and 0, its top at 2 being left out,
    // which makes five points.
    EXPECT_VECT(ligne->listePtsRLS.Items(0), {0, 0, 0});
    EXPECT_VECT(ligne->listePtsRLS.Items(2), {0, 0, 10});
    EXPECT_VECT(ligne->listePtsRLS.Items(3), {1, 0, 1});
    EXPECT_VECT(ligne->listePtsRLS.Items(4), {1, 0, 0});
    ASSERT_EQ(ligne->listePtsRLSMatSource.GetCount(), 5);
    // This list runs parallel to the points and names the tube each came from, so index 2 is the
    // mast's last point and index 3 the boom's first.
    EXPECT_EQ(ligne->listePtsRLSMatSource[2], "MAST");
    EXPECT_EQ(ligne->listePtsRLSMatSource[3], "BOOM");

    // The range cuts beams and points alike: the first beam (from 0) and the first point go.
    rail->GetpRailCustom().f_CustomStartOffset = 0.5f;
    ASSERT_TRUE(Export(t_modelType::MT_ZIZURODU));
    ligne = Line();
    ASSERT_NE(ligne, nullptr);
    // A beam is judged by where it starts: MAST_0 starts at 0, short of 0.5, and goes as a whole,
    // while MAST_1 starts at 5 and stays.
    ASSERT_EQ(ligne->listePRL.size(), 3u);
    EXPECT_EQ(ligne->listePRL[0]->nomCST, "MAST_1");
    ASSERT_EQ(ligne->listePtsRLS.GetCount(), 4);
    EXPECT_VECT(ligne->listePtsRLS.Items(0), {0, 0, 5});
    EXPECT_EQ(ligne->listePtsRLSMatSource.GetCount(), 4);
}

// ---- the description block ---------------------------------------------------------------------------

TEST(RailCustomBlock, WrittenAndReadBack) {
    // The mixed case is deliberate input: names are written as given and come back in capitals.
    auto p = rail_params({"mast", "Boom"}, {true, false});
    p->idSection = 3;
    p->f_ExcludedFromTrimmingPreProcess = true;
    p->f_LinkingCoeff = 2500000;
    p->f_CustomStartOffset = 0.5f;
    p->f_CustomLength = 7;
    p->f_SectionOffsetY = 0.01f;
    p->f_SectionOffsetZ = -0.02f;
    t_RailCustom rail(std::move(p));
    TStringList texte;
    rail.Ecrire_DansStringList(texte, "", nullptr, false, false);
    // With three lines or more, the opening, the description and the closing line are distinct,
    // and the index counted back from the end is valid.
    ASSERT_GE(texte.GetCount(), 3);
    EXPECT_EQ(texte[0], "[RAILCUSTOM");
    EXPECT_EQ(texte[texte.GetCount() - 1], "]");
    // Single values are written widened, as every block writes them.
    EXPECT_EQ(texte[texte.GetCount() - 2], "description=(0,3,2,mast,1,Boom,0,1,2500000,0.5,7," +
                                               float_to_text(double(0.01f)) + "," +
                                               float_to_text(double(-0.02f)) + ")");

    ElementKindRegistry registry;
    register_rig_kinds(registry);
    // Makes the registry current while the block is read, so that RAILCUSTOM resolves to its
    // class. Being declared after the registry, it is destroyed before it.
    ScopedElementKindRegistry scoped(registry);
    t_elt3d_complexe scene;
    ReadDesScene("", &texte, scene, nullptr, nullptr, nullptr, "");
    ASSERT_EQ(scene.Getelements().GetCount(), 1);
    auto* lu = dynamic_cast<t_RailCustom*>(scene.Getelements().get_element(0));
    ASSERT_NE(lu, nullptr);
    const t_pRailCustom& q = lu->GetpRailCustom();
    EXPECT_EQ(lu->Getidentificateur(), "TRACK");
    EXPECT_EQ(lu->Getgenre(), "RAILCUSTOM");
    EXPECT_TRUE(lu->GetpositionnementGlobal());
    ASSERT_EQ(q.listeNomsTubes.GetCount(), 2);
    EXPECT_EQ(q.listeNomsTubes[0], "MAST");
    EXPECT_EQ(q.listeNomsTubes[1], "BOOM");
    EXPECT_TRUE(q.listeOrientationsTubes.GET_valeur(0));
    EXPECT_FALSE(q.listeOrientationsTubes.GET_valeur(1));
    EXPECT_EQ(q.idSection, 3);
    EXPECT_TRUE(q.GetExcludedFromTrimmingPreProcess());
    EXPECT_FLOAT_EQ(q.f_LinkingCoeff, 2500000.0f);
    EXPECT_FLOAT_EQ(q.f_CustomStartOffset, 0.5f);
    EXPECT_FLOAT_EQ(q.f_CustomLength, 7.0f);
    EXPECT_FLOAT_EQ(q.f_SectionOffsetY, 0.01f);
    EXPECT_FLOAT_EQ(q.f_SectionOffsetZ, -0.02f);
    EXPECT_EQ(q.teinte.R, rail.GetpRailCustom().teinte.R);
}

TEST(RailCustomBlock, ShortDescriptionKeepsTheDefaults) {
    t_pRailCustom p;
    EXPECT_EQ(p.teinte.R, 50);
    EXPECT_EQ(p.teinte.G, 50);
    EXPECT_EQ(p.teinte.B, 50);
    // Reads as generatrix 2, then a count of 1, then the pair mast and 1. The values after the
    // pairs are absent, so the defaults checked below must remain.
    p.DES_InitFromLigneDescription("description=(0,2,1,mast,1)");
    EXPECT_EQ(p.idSection, 2);
    ASSERT_EQ(p.listeNomsTubes.GetCount(), 1);
    EXPECT_EQ(p.listeNomsTubes[0], "MAST");
    EXPECT_FALSE(p.GetExcludedFromTrimmingPreProcess());
    EXPECT_FLOAT_EQ(p.f_LinkingCoeff, 1000000.0f);
    EXPECT_FLOAT_EQ(p.f_CustomStartOffset, -1.0f);
    EXPECT_FLOAT_EQ(p.f_CustomLength, -1.0f);
    EXPECT_FLOAT_EQ(p.f_SectionOffsetY, 0.0f);
    EXPECT_FLOAT_EQ(p.f_SectionOffsetZ, 0.0f);
    // A count beyond the line's values reads what is there.
    p.DES_InitFromLigneDescription("description=(0,-1,2000000000,mast,1)");
    // The count of two billion is bounded by the values present. The size of 1 also shows that a
    // second reading replaces the lists and does not append to them.
    EXPECT_EQ(p.listeNomsTubes.GetCount(), 1);
    EXPECT_EQ(p.listeOrientationsTubes.GetCount(), 1);
    p.DES_InitFromLigneDescription("description=(0,2,1,mast,1)");
    // A copy keeps everything.
    auto copie = p.get_copy();
    // A cast to a reference throws when the type does not match, so this line also checks that the
    // copy kept its class.
    EXPECT_EQ(dynamic_cast<const t_pRailCustom&>(*copie).listeNomsTubes[0], "MAST");
}

} // namespace
} // namespace tv
