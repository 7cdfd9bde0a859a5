/*
 * Tests how a mast tube becomes structural data: the stations planned along its height, the frame
 * and section properties at each of them, the objects written into a model, and the mass with its
 * centre. Tubes are read from description lines and then adjusted through their parameters before
 * anything is computed. PlanTubeStations needs the parameters alone, while ComputeTubeStations
 * works on a whole tube and a placement. The export fixture starts a new model on each call but
 * keeps its list of exported names, which a test has to clear before it exports the same tube
 * again.
 */
#include "cst_tree_lines.h"
#include "foundation/mat44.h"
#include "foundation/vect_math.h"
#include "platform/string_list.h"
#include "rig/mast_export.h"
#include "rig/mat.h"
#include "rig/pmat.h"
#include "rig/structural_elements.h"
#include "rig/structural_model.h"
#include "rig_test_elements.h"
#include "scene/des_vocabulary.h"
#include "scene/elt3d_complexe.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tv {
namespace {

using test::add;
using test::Publisher;

// A tube "T" read from its description lines.
std::unique_ptr<t_Mat> export_tube(const std::vector<std::string>& p_lignes,
                                   const std::string& p_sections = "sections=(0.05,0.03,0)(0.05,0.03,2)") {
    auto p = std::make_unique<t_pMat>();
    // Name and sections go in ahead of the caller's lines, so those are read into a tube that
    // already has its shape.
    std::vector<std::string> lignes{"nom=T", p_sections};
    lignes.insert(lignes.end(), p_lignes.begin(), p_lignes.end());
    for (const std::string& ligne : lignes) {
        // The view and the flag are new for each line, so nothing left over from one line reaches
        // the next.
        std::string_view copie = ligne;
        bool suite = false;
        p->LireParamValueFromLigneFichierDES(DesKeywordToParametre(ligne), copie, suite);
    }
    // The tube takes over the parameters; from here on the tests change them through GetpMat.
    return std::make_unique<t_Mat>(std::move(p));
}

// Points and names are two lists matched by index, so both must grow together. The point lies on
// the axis, at p_z.
void name_point(t_pMat& p_params, const std::string& p_nom, float p_z) {
    p_params.listePoints.ajouter({0, 0, p_z});
    p_params.listeNoms.Add(p_nom);
}

// The export of one tube into a fresh build of that type.
class MastExport : public ::testing::Test {
protected:
    // Returns whether the tube took part in the export, which is not the same as having written
    // something: a tube without length gives true and an empty tree.
    bool Export(t_Mat& p_tube, t_modelType p_type, const t_mat44& p_repere = mat44_identity()) {
        // Replaces the model of the export before it, so pointers obtained from Find must not be
        // used after another Export.
        suivi = std::make_unique<t_SuiviModelFile>(p_type, 1, false);
        return p_tube.CompleterListeElementCSTFile(p_repere, mat44_identity(), suivi.get(), &Root(), true,
                                                   nullptr, true, false, &exportes, nullptr, nullptr, nullptr,
                                                   false);
    }
    // Valid only after a first Export, as suivi is null until then.
    t_CST_listeObject& Root() { return suivi->GetListeObjRoot(); }
    std::vector<std::string> Tree() { return test::cst_tree_lines(Root()); }
    // Looks through the top level of the model and compares first structural names, exactly and
    // with case. The result is null when nothing matches, which the dynamic_casts in the tests
    // pass on.
    const t_element3D* Find(const std::string& p_nom) {
        for (int32_t i = 0; i < Root().Getelements().GetCount(); ++i)
            if (test::cst_name(Root().Getelements().get_element(i)) == p_nom)
                return Root().Getelements().get_element(i);
        return nullptr;
    }

    std::unique_ptr<t_SuiviModelFile> suivi;
    // Names of the tubes that took part. It outlives the model, so a name in it also affects the
    // next Export.
    TStringList exportes;
};

TEST_F(MastExport, DeformableTubeInAnEFModel) {
    auto tube = export_tube({});
    t_pMat& p = tube->GetpMat();
    p.f_StructureDeformationMode = 1;
    // Two sub-elements on a tube of height 2 give three stations, at 0, 1 and 2.
    p.f_StructureSubElemsNumber = 2;
    ASSERT_TRUE(Export(*tube, t_modelType::MT_EF));
    EXPECT_TRUE(test::matches_cst_listing(Tree(), "mast_export_ef.txt"));
    EXPECT_EQ(exportes.IndexOf("T"), 0);
    // The generatrices: one per outline point and the neutral axis, one point per station.
    const t_liste_polygone_3d& generatrices = tube->GetlistePolysGeneratrices3DPourIQ();
    // An outline of 2 * half - 1 points, plus one line for the neutral axis, makes 2 * half.
    ASSERT_EQ(generatrices.GetCount(), 2 * p.f_StructureNbPtsToDescribeHalfSection);
    EXPECT_EQ(generatrices.get_element(generatrices.GetCount() - 1)->GetCount(), 3);
    // The neutral axis is the last line, and its third point is the top of the tube.
    EXPECT_VECT(generatrices.get_element(generatrices.GetCount() - 1)->Items(2), {0, 0, 2});

    // Once only.
    EXPECT_FALSE(tube->CompleterListeElementCSTFile(mat44_identity(), mat44_identity(), suivi.get(), &Root(),
                                                    true, nullptr, true, false, &exportes, nullptr, nullptr,
                                                    nullptr, false));
}

TEST_F(MastExport, TubesThatWriteNothing) {
    // No sail system in an IQ model: left out of the walk.
    auto iq = export_tube({});
    // Set after reading, so this tube differs from the others in its sail system alone.
    iq->GetpMat().f_IQ_System = "Undefined";
    EXPECT_FALSE(Export(*iq, t_modelType::MT_IQ));
    EXPECT_EQ(Root().Getelements().GetCount(), 0);
    EXPECT_EQ(exportes.IndexOf("T"), -1);

    // No length: it takes part in the walk and adds nothing.
    auto plat = export_tube({}, "sections=(0.05,0.03,2)(0.05,0.03,2)");
    // Both sections lie at height 2. The tube is still noted by name, at index 0 because the tube
    // before it was not.
    EXPECT_TRUE(Export(*plat, t_modelType::MT_EF));
    EXPECT_EQ(Root().Getelements().GetCount(), 0);
    EXPECT_EQ(exportes.IndexOf("T"), 0);
}

TEST_F(MastExport, GlobalTubeTakesTheModelPlacementAlone) {
    auto tube = export_tube({"position=(5,0,0)"});
    // A single sub-element leaves foot and top, which is why the top node is called 2/2 below.
    tube->GetpMat().f_StructureSubElemsNumber = 1;
    ASSERT_TRUE(Export(*tube, t_modelType::MT_EF, mat44_translation({0, 0, 1})));
    // Scene (x, y, z) is model (x, -z, y).
    EXPECT_VECT(GetCSTPointAbsolutePos(Find("T - TUBEANCHORAGEREF")), {5, -1, 0});

    tube->SetpositionnementGlobal(true);
    // The tube's name is noted from the first export and would keep it out of the second.
    exportes.Clear();
    ASSERT_TRUE(Export(*tube, t_modelType::MT_EF, mat44_translation({0, 0, 1})));
    // Neither the tube's position (5, 0, 0) nor the given frame counts any more, so the foot is at
    // the origin. The top, 2 up in scene y, becomes z = 2 in the model.
    EXPECT_VECT(GetCSTPointAbsolutePos(Find("T - TUBEANCHORAGEREF")), {0, 0, 0});
    EXPECT_VECT(GetCSTPointAbsolutePos(Find("T - TUBEPOINT_2/2")), {0, 0, 2});
}

TEST_F(MastExport, AnchorsOnTheirStations) {
    auto tube = export_tube({});
    t_pMat& p = tube->GetpMat();
    p.f_StructureDeformationMode = 1;
    p.f_StructureSubElemsNumber = 2;
    // 1.2 is off the regular stations 0, 1 and 2, so a node moved to the nearest one would show.
    name_point(p, "BLSEG_Luff", 1.2f);
    ASSERT_TRUE(Export(*tube, t_modelType::MT_EF));
    // The node's name is in capitals, while the segment looked up below keeps the spelling of the
    // anchor. The cast gives null for a missing object and for one of another type, and the
    // assertion covers both.
    const auto* noeud = dynamic_cast<const t_CST_PTD*>(Find("T - BLSEG_LUFF"));
    ASSERT_NE(noeud, nullptr);
    EXPECT_VECT(GetCSTPointAbsolutePos(noeud), {0, 0, 1.2f});
    const auto* segment = dynamic_cast<const t_CST_BLSEG*>(Find("T_Anc_BLSEG_Luff"));
    ASSERT_NE(segment, nullptr);
    ASSERT_EQ(segment->liste.size(), 1u);
    // The segment must link the node object itself, not another node at the same place.
    EXPECT_EQ(segment->liste[0], noeud);

    // In an IQ model an anchor on a station node names that node.
    exportes.Clear();
    // An IQ model needs a sail system, or the tube is left out of the walk. This one is expected
    // as index 0 on the node.
    p.f_IQ_System = "Sail_1_";
    ASSERT_TRUE(Export(*tube, t_modelType::MT_IQ));
    const t_CST_PT* pied = Root().RecherchePTDPTSByIdent("Anc_0", false, true, false);
    ASSERT_NE(pied, nullptr);
    // The node keeps its other names; the anchor's name is one more in its list.
    EXPECT_GE(pied->nomsCST.IndexOf("iq_Anc_0"), 0);
    EXPECT_EQ(pied->iSailSystem, 0);
}

// ---- stations ------------------------------------------------------------------------------------

struct MastStationCase {
    const char* name;
    std::vector<float> sections;
    // Runs after the sections and a sub-element count of 1 are set, so a row can override that
    // count.
    std::function<void(t_pMat&)> setup;
    // Expected stations from foot to top; forced holds the matching flags by index.
    std::vector<float> heights;
    std::vector<bool> forced;
};

// Each row changes one thing on a plain tube. Heights of named points count from the first
// section, not from zero: with sections at 1 and 3, a point at 2 falls on height 3, the top, and
// adds no station.
TEST(MastStations, Table) {
    const std::vector<MastStationCase> cases{
        {"named points forced or merged",
         {0, 20},
         [](t_pMat& p) {
             // The blanks around S3 do not matter: it is forced, and so is X+. The point +Z adds
             // an unforced station, and Y, just 0.1 above the foot, is merged into it.
             name_point(p, " S3 ", 5);
             name_point(p, "X+", 12);
             name_point(p, "Y", 0.1f);
             name_point(p, "+Z", 15);
         },
         {0, 5, 12, 15, 20},
         {true, true, true, false, true}},
        {"forced ones 5 mm apart both stay",
         {0, 1},
         [](t_pMat& p) {
             // Being forced outweighs being close: neither point is merged, although they are much
             // nearer to each other than Y is to the foot in the first row.
             name_point(p, "s1", 0.5f);
             name_point(p, "s2", 0.505f);
         },
         {0, 0.5f, 0.505f, 1},
         {true, true, true, true}},
        {"forced at one height: the second goes",
         {0, 1},
         [](t_pMat& p) {
             // The heights differ by about 0.0000003, which counts as the same place even for
             // forced points.
             name_point(p, "s1", 0.5f);
             name_point(p, "s2", 0.5000003f);
         },
         {0, 0.5f, 1},
         {true, true, true}},
        {"forced at the last one's height: the first goes",
         {0, 1},
         [](t_pMat& p) { name_point(p, "s1", 0.9999996f); },
         {0, 1},
         {true, true}},
        {"a point at the top gives none",
         {1, 3},
         [](t_pMat& p) { name_point(p, "s1", 2); },
         {1, 3},
         {true, true}},
        {"unforced ones: the one nearer its outer neighbour stays",
         {0, 10},
         [](t_pMat& p) {
             // Without force, points 0.05 apart are too close and one has to go; 5 stays here.
             name_point(p, "a", 5);
             name_point(p, "b", 5.05f);
         },
         {0, 5, 10},
         {true, false, true}},
        {"the jack point",
         {0, 20},
         [](t_pMat& p) { p.f_StructureIntegratedMastJackSystem = 1; },
         {0, 0.2f, 20},
         {true, true, true}},
        {"sections forced on request",
         {0, 1, 2},
         [](t_pMat& p) { p.f_StructureForceBeamDivisionAtUserDefinedSections = true; },
         {0, 1, 2},
         {true, true, true}},
        {"no sub-elements count as one",
         {0, 20},
         [](t_pMat& p) { p.f_StructureSubElemsNumber = -3; },
         {0, 20},
         {true, true}},
        {"two sub-elements split the gap",
         {0, 20},
         [](t_pMat& p) { p.f_StructureSubElemsNumber = 2; },
         {0, 10, 20},
         {true, false, true}},
    };
    for (const MastStationCase& c : cases) {
        SCOPED_TRACE(c.name);
        t_pMat p;
        for (const float z : c.sections)
            p.f_sectionsTube.ajouter({0.05f, 0.03f, z});
        // The default count would put stations every few decimetres and hide the ones a row is
        // about.
        p.f_StructureSubElemsNumber = 1;
        c.setup(p);
        const t_TubeStationPlan plan = PlanTubeStations(p);
        std::vector<float> hauteurs;
        std::vector<bool> forcees;
        for (const t_TubeStation& s : plan.stations) {
            hauteurs.push_back(s.h);
            forcees.push_back(s.forced);
        }
        // Compared without tolerance, so the expected heights have to be the very floats the plan
        // produces.
        EXPECT_EQ(hauteurs, c.heights);
        EXPECT_EQ(forcees, c.forced);
    }
}

TEST(MastStations, DefaultTubeHasFiftyOneStations) {
    t_pMat p;
    p.f_sectionsTube.ajouter({0.05f, 0.03f, 0});
    p.f_sectionsTube.ajouter({0.05f, 0.03f, 20});
    const t_TubeStationPlan plan = PlanTubeStations(p);
    ASSERT_EQ(plan.stations.size(), 51u);
    for (size_t i = 0; i < plan.stations.size(); ++i) {
        // The default divides the tube into 50 parts: 20 / 50 = 0.4 between stations. Foot and top
        // alone are forced.
        EXPECT_NEAR(plan.stations[i].h, 0.4 * double(i), 1e-4);
        EXPECT_EQ(plan.stations[i].forced, i == 0 || i == 50);
    }
}

// A sub-element count read as a huge number once inserted stations without end; the export
// divides the tube as the skin does, at most kMatMaxSousElements times.
TEST(MastStations, SubElementsBoundedAsTheSkin) {
    t_pMat p;
    p.f_sectionsTube.ajouter({0.05f, 0.03f, 0});
    p.f_sectionsTube.ajouter({0.05f, 0.03f, 20});
    // The largest signed 32-bit value, for which even count + 1 would overflow in that type.
    p.f_StructureSubElemsNumber = 0x7FFFFFFF;
    // n parts have n + 1 ends, hence one station more than the bound.
    EXPECT_EQ(PlanTubeStations(p).stations.size(), size_t(kMatMaxSousElements) + 1);
}

TEST(MastStations, LowerConnectionNamedByAPoint) {
    t_pMat p;
    p.f_sectionsTube.ajouter({0.05f, 0.03f, 1});
    p.f_sectionsTube.ajouter({0.05f, 0.03f, 11});
    p.f_StructureSubElemsNumber = 1;
    name_point(p, "foot", 2);
    p.f_SpecificLowerConnection = true;
    // Written in another case than the point's name, which must not prevent the match.
    p.f_SpecificLowerConnectionRef = "FOOT";
    // Planning also writes to the parameters: it stores the point it found in f_LowerConnection,
    // checked next.
    const t_TubeStationPlan plan = PlanTubeStations(p);
    EXPECT_VECT(p.f_LowerConnection, {0, 0, 2});
    // The point's height 2 counts from the first section at 1, so the connection lies at 3. It
    // adds a forced station between the ends 1 and 11.
    EXPECT_FLOAT_EQ(plan.hLowerStart, 3.0f);
    ASSERT_EQ(plan.stations.size(), 3u);
    EXPECT_FLOAT_EQ(plan.stations[1].h, 3.0f);
    EXPECT_TRUE(plan.stations[1].forced);
}

TEST(MastStations, ConstantSectionsTakeTheSectionAbove) {
    for (const bool constante : {false, true}) {
        SCOPED_TRACE(constante);
        auto tube = export_tube({}, "sections=(0.05,0.03,0)(0.05,0.03,1)(0.05,0.03,2)");
        t_pMat& p = tube->GetpMat();
        // Heights 0, 0.5, 1, 1.5 and 2: stations 1 and 3 fall between two sections, station 2 on
        // one.
        p.f_StructureSubElemsNumber = 4;
        p.f_StructureUseConstantSectionBeamElements = constante;
        for (int32_t i = 0; i < 3; ++i)
            p.f_sectionsProperties.Items(i)->Sec_ML = float(i + 1);
        const t_TubeStationSet set = tube->ComputeTubeStations(mat44_identity());
        ASSERT_EQ(set.stations.size(), 5u);
        EXPECT_FLOAT_EQ(set.stations[1].Height, 0.5f);
        // Halfway between the values 1 and 2, interpolation gives 1.5. Constant sections keep 1,
        // the value of the section at height 0.
        EXPECT_FLOAT_EQ(set.stations[1].P.Sec_ML, constante ? 1.0f : 1.5f);
        // On a section both modes agree; this is where the constant value steps from 1 to 2.
        EXPECT_FLOAT_EQ(set.stations[2].P.Sec_ML, 2.0f);
        EXPECT_FLOAT_EQ(set.stations[3].P.Sec_ML, constante ? 2.0f : 2.5f);
    }
}

TEST(MastStations, FrameAndFacesOfAStraightTube) {
    auto tube = export_tube({});
    tube->GetpMat().f_StructureSubElemsNumber = 2;
    const t_TubeStationSet set = tube->ComputeTubeStations(mat44_identity());
    ASSERT_EQ(set.stations.size(), 3u);
    // The outline goes around the tube with 2 * half - 1 points. The aft point has index half - 1:
    // with half = 5 there are 9 points, front at 0 and aft at 4.
    EXPECT_EQ(set.w, 2 * tube->GetpMat().f_StructureNbPtsToDescribeHalfSection - 1);
    EXPECT_EQ(set.front, 0);
    EXPECT_EQ(set.aft, (set.w - 1) / 2);
    // Element frame: the tube runs up y, chord along x.
    const t_TubeStationFrame& milieu = set.stations[1];
    EXPECT_VECT(milieu.S, {0, 1, 0});
    EXPECT_VECT(milieu.T, {0, 1, 0});
    EXPECT_VECT(milieu.A1, {1, 0, 0});
    // Completes the axes as S x A1 = (0, 1, 0) x (1, 0, 0) = (0, 0, -1).
    EXPECT_VECT(milieu.A2, {0, 0, -1});
    // The section's first value, 0.05, is the reach along the chord to either side of the axis,
    // here at height 1.
    EXPECT_VECT(milieu.Fr, {0.05f, 1, 0});
    EXPECT_VECT(milieu.Af, {-0.05f, 1, 0});
    // The half section runs from the front to the aft point.
    ASSERT_GE(milieu.HalfSection.GetCount(), 2);
    EXPECT_VECT(milieu.HalfSection.Items(0), milieu.Fr);
    EXPECT_VECT(milieu.HalfSection.Items(milieu.HalfSection.GetCount() - 1), milieu.Af);
    // Both end points are included, from index 0 up to aft.
    EXPECT_EQ(milieu.HalfSection.GetCount(), set.aft + 1);

    // Method 4 swaps the faces.
    tube->GetpMat().f_SectionDiscretizationMethod = 4;
    const t_TubeStationSet swapped = tube->ComputeTubeStations(mat44_identity());
    EXPECT_EQ(swapped.front, (set.w - 1) / 2);
    EXPECT_EQ(swapped.aft, 0);
}

// ---- mass --------------------------------------------------------------------------------------------

std::unique_ptr<t_Mat> weighed_tube(float p_mlBas, float p_mlHaut) {
    // Ten units long, with a mass per length for each end; the masses expected below are the mean
    // of the two times 10.
    auto tube = export_tube({}, "sections=(0.05,0.03,0)(0.05,0.03,10)");
    tube->GetpMat().f_sectionsProperties.Items(0)->Sec_ML = p_mlBas;
    tube->GetpMat().f_sectionsProperties.Items(1)->Sec_ML = p_mlHaut;
    return tube;
}

TEST(MastMass, SumOfTheBeamSegments) {
    auto tube = weighed_tube(2.5f, 2.5f);
    float masse = 0;
    t_vect3 centre{};
    tube->CalculeMasseEtBarycentre(mat44_identity(), 0, nullptr, masse, centre);
    EXPECT_NEAR(masse, 25.0f, 1e-3);
    // An even tube has its centre halfway up, at y = 5 in the element frame.
    EXPECT_VECT(centre, {0, 5, 0});
    tube->CalculeMasseEtBarycentre(mat44_translation({1, 2, 3}), 0, nullptr, masse, centre);
    EXPECT_NEAR(masse, 25.0f, 1e-3);
    // The given placement moves the centre, (0, 5, 0) + (1, 2, 3), and leaves the mass alone.
    EXPECT_VECT(centre, {1, 7, 3});

    tube = weighed_tube(2, 4);
    tube->CalculeMasseEtBarycentre(mat44_identity(), 0, nullptr, masse, centre);
    // The mass per length runs from 2 to 4, on average 3, over a length of 10.
    EXPECT_NEAR(masse, 30.0f, 1e-3);

    tube = weighed_tube(0, 0);
    tube->CalculeMasseEtBarycentre(mat44_identity(), 0, nullptr, masse, centre);
    EXPECT_EQ(masse, 0.0f);
    // With no mass there is nothing to divide by, so the centre is reported as zero.
    EXPECT_VECT(centre, {0, 0, 0});
}

TEST(MastMass, TubesThatDoNotCount) {
    // Start values that no result here equals, so outputs left unwritten would be noticed.
    float masse = -1;
    t_vect3 centre{1, 1, 1};
    auto cachee = weighed_tube(2.5f, 2.5f);
    cachee->SetaDessiner(false);
    cachee->CalculeMasseEtBarycentre(mat44_identity(), 0, nullptr, masse, centre);
    EXPECT_EQ(masse, 0.0f);
    EXPECT_VECT(centre, {0, 0, 0});

    auto exclue = weighed_tube(2.5f, 2.5f);
    exclue->GetpMat().f_ExcludedFromTrimmingPreProcess = true;
    // The exclusion depends on the second argument: with 1 the tube is skipped, with 0 it weighs
    // its full 25.
    exclue->CalculeMasseEtBarycentre(mat44_identity(), 1, nullptr, masse, centre);
    EXPECT_EQ(masse, 0.0f);
    exclue->CalculeMasseEtBarycentre(mat44_identity(), 0, nullptr, masse, centre);
    EXPECT_NEAR(masse, 25.0f, 1e-3);

    // The sections run downwards from 3 to 1, so the length is negative. It is given a mass per
    // length so that the zero result comes from the length.
    auto plat = export_tube({}, "sections=(0.05,0.03,3)(0.05,0.03,1)");
    plat->GetpMat().f_sectionsProperties.Items(0)->Sec_ML = 2.5f;
    plat->CalculeMasseEtBarycentre(mat44_identity(), 0, nullptr, masse, centre);
    EXPECT_EQ(masse, 0.0f);
    EXPECT_VECT(centre, {0, 0, 0});
}

TEST(MastMass, StandingOnADeckPoint) {
    t_elt3d_complexe scene;
    add(scene, std::make_unique<Publisher>("DECK", std::vector<test::PublishedAnchor>{{"Step", {0, 1, 0}}}));
    auto tube = weighed_tube(2.5f, 2.5f);
    tube->GetpMat().f_RefPt1 = "DECK";
    tube->GetpMat().f_RefInternePt1 = "Step";
    t_Mat& mat = add(scene, std::move(tube));
    // The scene must be known before ReInitFromParams, which places the tube on the deck point it
    // finds by name.
    scene.reassigne_scene(&scene);
    mat.ReInitFromParams(true);
    float masse = 0;
    t_vect3 centre{};
    mat.CalculeMasseEtBarycentre(mat44_identity(), 0, &scene, masse, centre);
    EXPECT_NEAR(masse, 25.0f, 1e-3);
    // The deck point lifts the tube by 1, so the centre moves from y = 5 to y = 6.
    EXPECT_VECT(centre, {0, 6, 0});
}

} // namespace
} // namespace tv
