/*
 * Exports spreaders into a structural model and inspects the nodes, joints, beams and sections
 * that come out. A test sets the spreader's parameters, calls Export on the fixture, then looks
 * elements up by name and type in the root list of the current build. The build and the list of
 * exported names live on between calls, so a test that exports the same spreader afresh must reset
 * both. The model type and the rotation and deformation modes decide which elements appear. The
 * last tests need no model: they cover the arm names for IQ models and the mass and centre of
 * mass.
 */
#include "cst_tree_lines.h"
#include "foundation/mat44.h"
#include "platform/string_list.h"
#include "rig/bdf.h"
#include "rig/pbdf.h"
#include "rig/structural_elements.h"
#include "rig/structural_model.h"
#include "rig_test_elements.h"
#include "scene/elt3d_complexe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace tv {
namespace {

using test::add;
using test::Publisher;

// The t_Bdf takes over the parameters, so tests change them afterwards through GetpBdf(). The name
// becomes the prefix of the exported element names, such as "SPREADER1_1" for the arm with index
// 1.
std::unique_ptr<t_Bdf> spreader_for_model(const std::string& p_nom = "SPREADER1") {
    auto p = std::make_unique<t_pBdf>();
    p->nom = p_nom;
    return std::make_unique<t_Bdf>(std::move(p));
}

// A measured section at a distance from the root.
t_sectionProperties spreader_section(float p_hauteur, double p_ES, float p_ML) {
    // The stiffnesses have different divisors so that a mix-up of fields shows in the result: an
    // ES of 3e6 gives 3e5 for EIy, 1.5e5 for EIz and 1e5 for GJ.
    t_sectionProperties s;
    s.Sec_Height = p_hauteur;
    s.Sec_ES = p_ES;
    s.Sec_EIy = p_ES / 10;
    s.Sec_EIz = p_ES / 20;
    s.Sec_GJ = p_ES / 30;
    s.Sec_ML = p_ML;
    return s;
}

// The export of spreaders into one build of a type.
class SpreaderExport : public ::testing::Test {
protected:
    // Keeps the build while the model type stays the same, so a second call adds to the same root
    // list. A new type replaces the build but leaves the exported names alone, and a spreader
    // named there is not exported again.
    bool Export(t_Bdf& p_bdf, t_modelType p_type, t_elt3d_complexe* p_root = nullptr) {
        if (!suivi || suivi->f_modelType != p_type)
            suivi = std::make_unique<t_SuiviModelFile>(p_type, 1, false);
        return p_bdf.CompleterListeElementCSTFile(mat44_identity(), mat44_identity(), suivi.get(), &Root(),
                                                  true, nullptr, true, false, &exportes, p_root, nullptr,
                                                  nullptr, false);
    }
    // Valid only after a call to Export, which creates the build; before that, or right after
    // suivi.reset(), there is nothing to refer to.
    t_CST_listeObject& Root() { return suivi->GetListeObjRoot(); }
    std::vector<std::string> Tree() { return test::cst_tree_lines(Root()); }
    // Returns the first element that has both the type and the name, or null. The type matters
    // because a beam and a section can share a name, as SPREADER2_0_0 does. Look elements up again
    // after a reset, since earlier pointers come from the old build.
    template <class T = t_element3D> T* Find(const std::string& p_nom) {
        for (int32_t i = 0; i < Root().Getelements().GetCount(); ++i) {
            auto* e = dynamic_cast<T*>(Root().Getelements().get_element(i));
            if (e != nullptr && test::cst_name(e) == p_nom)
                return e;
        }
        return nullptr;
    }
    // Gives the position in export order, or -1 if the name is absent. As -1 is less than any real
    // position, an order check must first make sure that both elements exist.
    int32_t IndexOf(const std::string& p_nom) {
        for (int32_t i = 0; i < Root().Getelements().GetCount(); ++i)
            if (test::cst_name(Root().Getelements().get_element(i)) == p_nom)
                return i;
        return -1;
    }
    // Counts by dynamic_cast, so elements of classes derived from T are included.
    template <class T> int32_t Count() {
        int32_t n = 0;
        for (int32_t i = 0; i < Root().Getelements().GetCount(); ++i)
            n += dynamic_cast<T*>(Root().Getelements().get_element(i)) != nullptr ? 1 : 0;
        return n;
    }
    std::vector<std::string> Names(const ElementRefs& p_liste) {
        std::vector<std::string> noms;
        for (const t_element3D* e : p_liste)
            noms.push_back(test::cst_name(e));
        return noms;
    }

    std::unique_ptr<t_SuiviModelFile> suivi;
    TStringList exportes;
};

// Compares the whole tree with a stored listing first, then checks values of the joint and of one
// section directly.
TEST_F(SpreaderExport, DefaultSpreaderInAnEFModel) {
    auto s = spreader_for_model();
    ASSERT_TRUE(Export(*s, t_modelType::MT_EF));
    EXPECT_TRUE(test::matches_cst_listing(Tree(), "spreader_export_ef.txt"));
    // The joint turns about the chord with the default penalty of a 28 ft boat.
    const auto* con = Find<t_CST_PTD>("SPREADER1_0[**SPREADER_CON]");
    ASSERT_NE(con, nullptr);
    EXPECT_EQ(con->nbDegresLiberteRotation, 1);
    EXPECT_VECT(con->freeAxe1, {1, 0, 0});
    EXPECT_NEAR(con->penalizationBlocageRotation, 28e6 / 30, 0.1);
    const auto* section = Find<t_CST_SCM>("SPREADER1_0_0");
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(section->liste.GetCount(), 8);
    EXPECT_EQ(section->liste2.GetCount(), 8);
    EXPECT_TRUE(section->alreadyInitialised);

    // Exported once per list of exported names.
    const int32_t n = Root().Getelements().GetCount();
    // The first export entered the spreader's name in exportes, so the second returns false and
    // must add no element.
    EXPECT_FALSE(Export(*s, t_modelType::MT_EF));
    EXPECT_EQ(Root().Getelements().GetCount(), n);
}

// A bent arm needs intermediate nodes even when no subdivision is asked for: here 5 nodes bound 4
// segments, with one section for each segment.
TEST_F(SpreaderExport, BentArmsAndSubElements) {
    auto bent = spreader_for_model();
    bent->GetpBdf().f_cintreMax = 0.1f;
    ASSERT_TRUE(Export(*bent, t_modelType::MT_EF));
    const auto* beam = Find<t_CST_PhysicalBeam>("SPREADER1_1");
    ASSERT_NE(beam, nullptr);
    EXPECT_EQ(beam->listeNodes.size(), 5u);
    EXPECT_EQ(Names({beam->listeSections.begin(), beam->listeSections.end()}),
              (std::vector<std::string>{"SPREADER1_1_0", "SPREADER1_1_1", "SPREADER1_1_2", "SPREADER1_1_3"}));
    // The bent tip lies where the mesh puts it, and the middle station is off the straight line.
    EXPECT_VECT(GetCSTPointAbsolutePos(beam->listeNodes.back()),
                mat44_transform_point(suivi->f_MatMiseEnPlaceCST, bent->TransformerPointBras({0, 0, -1}, 1)));
    EXPECT_GT(std::fabs(GetCSTPointAbsolutePos(beam->listeNodes[2])[0]), 0.05f);

    // Beams of the other model types, one per segment, suffixed when there are several.
    struct SubElementCase {
        int32_t sub;
        std::vector<std::string> beams;
    };
    // Subdividing into n segments gives n beams and n + 1 stations. With 3, the beams end in _0 to
    // _2 and the last section in _3; with 1, the beam keeps the arm's plain name and the sections
    // are still numbered _0 and _1.
    for (const SubElementCase& c : {SubElementCase{3, {"SPREADER2_0_0", "SPREADER2_0_1", "SPREADER2_0_2"}},
                                    SubElementCase{1, {"SPREADER2_0"}}}) {
        SCOPED_TRACE(c.sub);
        // Both cases use the same spreader name, so without clearing the names the second export
        // would return false, and without a new build the first case's beams would be counted
        // again.
        suivi.reset();
        exportes.Clear();
        auto s = spreader_for_model("SPREADER2");
        s->GetpBdf().f_BDFStructureSubElemNumber = c.sub;
        ASSERT_TRUE(Export(*s, t_modelType::MT_ZIZURODU));
        std::vector<std::string> noms;
        // The source names the arm a beam was made from, so this filter leaves out the beams of
        // the other arm and keeps the export order.
        for (int32_t i = 0; i < Root().Getelements().GetCount(); ++i)
            if (const auto* prl = dynamic_cast<const t_CST_PRL*>(Root().Getelements().get_element(i)))
                if (prl->source == "SPREADER2_0")
                    noms.push_back(prl->nomCST);
        EXPECT_EQ(noms, c.beams);
        // A section per station, the stations on the arm's nodes.
        EXPECT_NE(Find("SPREADER2_0_" + std::to_string(c.sub)), nullptr);
        const auto* premier = Find<t_CST_PRL>(c.beams.front());
        ASSERT_NE(premier, nullptr);
        EXPECT_EQ(test::cst_name(premier->lienP1), "SPREADER2_0[**SPREADER_BASE]");
        EXPECT_EQ(test::cst_name(premier->lienSec1), "SPREADER2_0_0");
        // The joint's lock refers to the arm's first beam.
        const auto* verrou = Find<t_CST_LSQ>("SPREADER2_0 - SPREADERROTLINK");
        ASSERT_NE(verrou, nullptr);
        EXPECT_EQ(verrou->PRL, premier);
        EXPECT_EQ(verrou->typeBlocage, 2);
    }
}

// Two segments have their middles at 0.25 and 0.75 of the arm. ES goes from 1e6 to 3e6, which
// gives 1.5e6 and 2.5e6, and the linear mass goes from 0.2 to 0.4, which gives 0.25 and 0.35.
TEST_F(SpreaderExport, DeformableArmsTakeTheirSectionsAtSegmentMiddles) {
    auto s = spreader_for_model();
    t_pBdf& p = s->GetpBdf();
    p.f_BDFStructureDeformationMode = 1;
    p.f_BDFStructureRotationMode = 0;
    p.f_BDFStructureSubElemNumber = 2;
    // A half-width other than zero separates the two roots; without it both arms would share one
    // root node and the check on the name of the first node would fail.
    p.Ecartement = 0.1f;
    p.SectionBase = {0.03f, 0.01f};
    p.SectionSommet = {0.03f, 0.01f};
    // Cleared first, so that the two sections added next are the only ones to interpolate between.
    p.f_sectionsProperties.vider();
    p.f_sectionsProperties.ajouter(spreader_section(0, 1e6, 0.2f));
    p.f_sectionsProperties.ajouter(spreader_section(1, 3e6, 0.4f));
    ASSERT_TRUE(Export(*s, t_modelType::MT_EF));
    const auto* s0 = Find<t_CST_SCM>("SPREADER1_1_0");
    const auto* s1 = Find<t_CST_SCM>("SPREADER1_1_1");
    ASSERT_NE(s0, nullptr);
    ASSERT_NE(s1, nullptr);
    EXPECT_NEAR(s0->ES, 1.5e6, 1);
    EXPECT_NEAR(s1->ES, 2.5e6, 1);
    // Bending and torsion interpolate by compliance: 1 / (1/1e5 + 0.75 (1/3e5 - 1/1e5)).
    EXPECT_NEAR(s1->EIy, 2e5, 1);
    // The torsional stiffnesses are 1e6 / 30 and 3e6 / 30, in the same ratio as the bending ones,
    // so interpolating by compliance again gives twice the root value.
    EXPECT_NEAR(s1->GJ, 2e6 / 30, 1);
    EXPECT_NEAR(s0->Ml, 0.25f, 1e-6);
    EXPECT_NEAR(s1->Ml, 0.35f, 1e-6);
    // Clamped: each arm on a root node of its own, then free nodes to the tip.
    const auto* beam = Find<t_CST_PhysicalBeam>("SPREADER1_1");
    ASSERT_NE(beam, nullptr);
    EXPECT_EQ(test::cst_name(beam->listeNodes[0]), "SPREADER1_1[**SPREADER_BASE]");
    const auto* tip = dynamic_cast<const t_CST_PTS*>(beam->listeNodes.back());
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->Liberte, 1);
    ASSERT_NE(tip->lienPAssoc, nullptr);

    // A rigid arm keeps the default stiffnesses and takes the mean linear mass.
    suivi.reset();
    exportes.Clear();
    p.f_BDFStructureDeformationMode = 0;
    ASSERT_TRUE(Export(*s, t_modelType::MT_EF));
    const auto* rigide = Find<t_CST_SCM>("SPREADER1_1_0");
    ASSERT_NE(rigide, nullptr);
    // Compared with a newly built section rather than a written number, so the test follows the
    // class if its default changes.
    EXPECT_EQ(rigide->ES, t_CST_SCM().ES);
    EXPECT_NEAR(rigide->Ml, p.get_MasseLineaireMoyenne(), 1e-6);
}

// The roots of both arms fall on the same point, so the second arm makes no base node. Its beam
// must start on the very node of the first arm, which is why pointers are compared and not names.
TEST_F(SpreaderExport, ArmsWithoutHalfWidthShareTheirRoot) {
    auto s = spreader_for_model();
    s->GetpBdf().f_BDFStructureDeformationMode = 1;
    s->GetpBdf().f_BDFStructureRotationMode = 0;
    ASSERT_TRUE(Export(*s, t_modelType::MT_EF));
    EXPECT_EQ(Find("SPREADER1_1[**SPREADER_BASE]"), nullptr);
    const auto* beam = Find<t_CST_PhysicalBeam>("SPREADER1_1");
    ASSERT_NE(beam, nullptr);
    EXPECT_EQ(beam->listeNodes[0], Find("SPREADER1_0[**SPREADER_BASE]"));
}

TEST_F(SpreaderExport, NastranModelWithAJointExportsNoArm) {
    auto s = spreader_for_model();
    ASSERT_TRUE(Export(*s, t_modelType::MT_NASTRAN));
    // Lists the class names in export order, so an extra, missing or moved element fails the test.
    // No beam or section class is among them.
    std::vector<std::string> classes;
    for (int32_t i = 0; i < Root().Getelements().GetCount(); ++i)
        classes.emplace_back(Root().Getelements().get_element(i)->GetClassName());
    EXPECT_EQ(classes, (std::vector<std::string>{"t_CST_NUL", "t_CST_PTS", "t_CST_PTS", "t_CST_NUL",
                                                 "t_CST_PTS", "t_CST_PTS", "t_CST_PTD", "t_CST_NUL"}));
}

// The mast publishes an anchor "Pos" and the spreader refers to it by name. Both must be in the
// scene, and the scene assigned, before ReInitFromParams can work out the reference.
TEST_F(SpreaderExport, HangsOnTheReferenceNodeAndReusesItForTheCentre) {
    t_elt3d_complexe scene;
    add(scene, std::make_unique<Publisher>("MAST", std::vector<test::PublishedAnchor>{{"Pos", {0, 1, 0}}}));
    auto s = spreader_for_model();
    s->GetpBdf().f_RefPt1 = "MAST";
    s->GetpBdf().f_RefInternePt1 = "Pos";
    t_Bdf& bdf = add(scene, std::move(s));
    scene.reassigne_scene(&scene);
    bdf.ReInitFromParams(true);
    ASSERT_TRUE(Export(bdf, t_modelType::MT_EF, &scene));
    // The mast was not exported beforehand: exporting the spreader brings it in, and its name
    // comes first in the list. The spreader then needs no anchor node of its own.
    EXPECT_EQ(exportes.IndexOf("MAST"), 0);
    EXPECT_EQ(Find("SPREADER1 - SPREADERANCHORAGEREF"), nullptr);
    const auto* axe = Find<t_CST_PTD>("SPREADER1_0[**SPREADER_AXIS]");
    ASSERT_NE(axe, nullptr);
    EXPECT_EQ(test::cst_name(axe->lienP), "MAST - POS");
    // The anchor's scene position (0, 1, 0) becomes (0, 0, 1) here, since the scene's y is the
    // model's z. The centre below is checked with GetPos, which is relative to its parent, and is
    // therefore zero.
    EXPECT_VECT(GetCSTPointAbsolutePos(axe), {0, 0, 1});
    const auto* centre = Find<t_CST_PTD>("SPREADER1 - ANC_C");
    ASSERT_NE(centre, nullptr);
    EXPECT_EQ(test::cst_name(centre->lienP), "MAST - POS");
    EXPECT_VECT(centre->GetPos(), {0, 0, 0});
}

// Each of the two joints frees one rotation, about the chord and then about the normal, so no
// rotation is left about the arm itself. They form a chain: the axis node carries axis1, and axis1
// carries the connection.
TEST_F(SpreaderExport, TwoStackedJointsWithoutTwist) {
    auto s = spreader_for_model();
    s->GetpBdf().f_BDFStructureRotationMode = 2;
    ASSERT_TRUE(Export(*s, t_modelType::MT_EF));
    const auto* axe1 = Find<t_CST_PTD>("SPREADER1_0[**SPREADER_CON]_axis1");
    const auto* con = Find<t_CST_PTD>("SPREADER1_0[**SPREADER_CON]");
    ASSERT_NE(axe1, nullptr);
    ASSERT_NE(con, nullptr);
    // A parent must be exported before the node that hangs on it. The null checks above matter
    // here, since a missing axis1 would give -1 and pass the comparison.
    EXPECT_LT(IndexOf("SPREADER1_0[**SPREADER_CON]_axis1"), IndexOf("SPREADER1_0[**SPREADER_CON]"));
    EXPECT_EQ(test::cst_name(axe1->lienP), "SPREADER1_0[**SPREADER_AXIS]");
    EXPECT_EQ(con->lienP, axe1);
    EXPECT_VECT(axe1->freeAxe1, {1, 0, 0}); // the chord
    EXPECT_VECT(con->freeAxe1, {0, 0, 1});  // the normal: the scene's y
    EXPECT_EQ(axe1->nbDegresLiberteRotation, 1);
    EXPECT_EQ(con->penalizationBlocageRotation, axe1->penalizationBlocageRotation);
}

// Rotation mode 3 replaces the single axis node with a front and an aft axis, each a short beam.
// The release setting picks the axis that ends on a separate pivot node: none for 0, the aft one
// for 1 and the front one for 2.
TEST_F(SpreaderExport, TwoConnectionAxesAndTheirRelease) {
    struct ReleaseCase {
        int32_t release;
        const char* frontEnd;
        const char* aftEnd;
    };
    for (const ReleaseCase& c :
         {ReleaseCase{0, "SPREADER1_0[**SPREADER_PtBase_Front]", "SPREADER1_0[**SPREADER_PtBase_Aft]"},
          ReleaseCase{1, "SPREADER1_0[**SPREADER_PtBase_Front]", "SPREADER1_0[**SPREADER_PtBase_Aft2_Pivot]"},
          ReleaseCase{2, "SPREADER1_0[**SPREADER_PtBase_Front2_Pivot]",
                      "SPREADER1_0[**SPREADER_PtBase_Aft]"}}) {
        SCOPED_TRACE(c.release);
        suivi.reset();
        exportes.Clear();
        auto s = spreader_for_model();
        t_pBdf& p = s->GetpBdf();
        p.f_BDFStructureRotationMode = 3;
        p.f_ReleaseDOFOnAxis = c.release;
        p.SectionBase = {0.04f, 0.01f};
        ASSERT_TRUE(Export(*s, t_modelType::MT_EF));
        EXPECT_EQ(Find("SPREADER1_0[**SPREADER_AXIS]"), nullptr);
        const auto* front = Find<t_CST_PhysicalBeam>("SPREADER1_0_TubeAxisFront");
        const auto* aft = Find<t_CST_PhysicalBeam>("SPREADER1_0_TubeAxisAft");
        ASSERT_NE(front, nullptr);
        ASSERT_NE(aft, nullptr);
        EXPECT_EQ(Names(front->listeNodes),
                  (std::vector<std::string>{"SPREADER1_0[**SPREADER_AXIS_FRONT2]", c.frontEnd}));
        EXPECT_EQ(Names(aft->listeNodes),
                  (std::vector<std::string>{"SPREADER1_0[**SPREADER_AXIS_AFT2]", c.aftEnd}));
        // The axes end where the connection axes of the arm's root put them.
        EXPECT_NEAR(aft->listeLongueursNaturelles.Items(0), 0.01f, 1e-6);
        // The arm hangs on its free root node; the joints at the mast side are ball joints.
        const auto* beam = Find<t_CST_PhysicalBeam>("SPREADER1_0");
        ASSERT_NE(beam, nullptr);
        EXPECT_EQ(test::cst_name(dynamic_cast<const t_CST_PTD*>(beam->listeNodes[0])->lienP),
                  "SPREADER1_0[**SPREADER_PtBase]");
        EXPECT_EQ(Find<t_CST_PTD>("SPREADER1_0[**SPREADER_AXIS_AFT2]")->nbDegresLiberteRotation, 3);
        // The compression cables carry the axial load: the axis section takes none.
        const auto* section = Find<t_CST_SCM>("SPREADER1_0_CONAXIS");
        ASSERT_NE(section, nullptr);
        EXPECT_EQ(section->ES, 0.0);
        EXPECT_EQ(section->Ml, 0.0f);
        EXPECT_NEAR(section->liste.Items(1)[1], 0.004f, 1e-7);
        const auto* tfl = Find<t_CST_TFL>("SPREADER1_0_CableAxisFront");
        ASSERT_NE(tfl, nullptr);
        EXPECT_LT(tfl->RigiditeEA_N, 0.0f);
        const auto* cable = Find<t_CST_SFT>("SPREADER1_0_CableAxisAft");
        ASSERT_NE(cable, nullptr);
        EXPECT_EQ(test::cst_name(cable->lienP1), "SPREADER1_0[**SPREADER_AXIS_AFT]");
        EXPECT_EQ(test::cst_name(cable->lienP2), "SPREADER1_0[**SPREADER_PtBase_Aft]");
        EXPECT_GT(cable->longueurNaturelleInitiale, 0.0f);
    }
}

TEST_F(SpreaderExport, TwoAxisSpringsFollowTheLowestSection) {
    // Asks a throwaway build of the same type for its stiffness limit, so the expected values
    // below follow that limit instead of repeating a number.
    const double cap = [] {
        t_SuiviModelFile s(t_modelType::MT_ZIZURODU, 1, false);
        return GetCSTMaxSpringStiffness(s);
    }();
    struct StiffnessCase {
        int32_t deformation;
        double spring;
    };
    // With deformation mode 1 the spring follows the arm: 1.6e7 is four times 4e6, the ES of the
    // section at height 0, although that section is added after the one at 0.5. Modes 0 and 2
    // ignore the sections and take twice the limit.
    for (const StiffnessCase& c :
         {StiffnessCase{1, 1.6e7}, StiffnessCase{0, 2 * cap}, StiffnessCase{2, 2 * cap}}) {
        SCOPED_TRACE(c.deformation);
        suivi.reset();
        exportes.Clear();
        auto s = spreader_for_model();
        t_pBdf& p = s->GetpBdf();
        p.f_BDFStructureRotationMode = 3;
        p.f_BDFStructureDeformationMode = c.deformation;
        p.f_UseCompressionCablesForConAxis = false;
        p.f_sectionsProperties.vider();
        p.f_sectionsProperties.ajouter(spreader_section(0.5f, 1e7, 0.1f));
        p.f_sectionsProperties.ajouter(spreader_section(0, 4e6, 0.1f));
        ASSERT_TRUE(Export(*s, t_modelType::MT_ZIZURODU));
        // The three names cover both arms and both ends of the connection axes, and the same
        // stiffness is expected on each.
        for (const char* nom :
             {"SPREADER1_0 - SPREADERPOSLINKCRANEFRONT", "SPREADER1_1 - SPREADERPOSLINKCRANEAFT",
              "SPREADER1_0 - SPREADERPOSLINKANCFRONT2"}) {
            const auto* ressort = Find<t_CST_LSN>(nom);
            ASSERT_NE(ressort, nullptr) << nom;
            EXPECT_DOUBLE_EQ(ressort->raideurLiaison, c.spring) << nom;
        }
        // Without compression cables the axis section takes the position stiffness.
        EXPECT_DOUBLE_EQ(Find<t_CST_SCM>("SPREADER1_0_CONAXIS")->ES, c.spring / 2);
        // In this model type the axis is a t_CST_PRL and not a physical beam. Each of its ends has
        // a second link, to an element named after the end node with _QTR added.
        const auto* front = Find<t_CST_PRL>("SPREADER1_0_TubeAxisFront");
        ASSERT_NE(front, nullptr);
        EXPECT_EQ(test::cst_name(front->lienP2), "SPREADER1_0[**SPREADER_PtBase_Front2]");
        EXPECT_EQ(test::cst_name(front->lienPR2), "SPREADER1_0[**SPREADER_PtBase_Front2_QTR]");
        EXPECT_EQ(test::cst_name(front->lienPR1), "SPREADER1_0[**SPREADER_AXIS_FRONT2_QTR]");
    }
}

// In an IQ model the arms are rigid bodies, one per arm, so neither sections nor beams are
// exported. The system "Sail_1_" gives index 0.
TEST_F(SpreaderExport, RigidArmsInAnIQModel) {
    auto s = spreader_for_model("Spreader1");
    s->GetpBdf().f_IQ_System = "Sail_1_";
    ASSERT_TRUE(Export(*s, t_modelType::MT_IQ));
    EXPECT_EQ(Count<t_CST_SCM>(), 0);
    EXPECT_EQ(Count<t_CST_PRL>(), 0);
    const auto* attache = Find<t_CST_PTD>("Spreader1SB|TubePoint_Attachment");
    ASSERT_NE(attache, nullptr);
    EXPECT_EQ(attache->IQ_PTD_Mode, t_IQ_PTD_Mode::IQPTDMode_RigidBody);
    EXPECT_EQ(attache->iSailSystem, 0);
    const auto* tip = Find<t_CST_PTD>("Spreader1SB[**SPREADER_TIP]");
    ASSERT_NE(tip, nullptr);
    // The tip takes the anchor's names: it lies on it.
    EXPECT_EQ(tip->nomsCST.GetCount(), 4);
    EXPECT_EQ(tip->nomsCST[1], "iq_Spreaderoutestribor1");
    EXPECT_EQ(tip->nomsCST[2], "iq_Anc_0");
    EXPECT_EQ(tip->nomsCST[3], "iq_Spreader1|Anc_0");
    const auto* corps = Find<t_CST_IQRigidBody>("Spreader1");
    ASSERT_NE(corps, nullptr);
    // The body hangs on the axis node and may turn about y only as far as these flags tell: Y is
    // released and X is held.
    EXPECT_EQ(test::cst_name(corps->PTSConnectedTo), "Spreader1SB[**SPREADER_AXIS]");
    EXPECT_TRUE(corps->ReleaseY);
    EXPECT_FALSE(corps->ReleaseX);
    EXPECT_EQ(Count<t_CST_IQRigidBody>(), 2);

    // An IQ model of an undefined system leaves the spreader out.
    suivi.reset();
    exportes.Clear();
    s->GetpBdf().f_IQ_System = "Undefined";
    EXPECT_FALSE(Export(*s, t_modelType::MT_IQ));
    // The reset above gives Export a new build, so an empty root list shows that this refused
    // export added nothing, not even an anchor node.
    EXPECT_EQ(Root().Getelements().GetCount(), 0);
}

// For a spreader the side goes in before the last digit, and only that one digit moves:
// "SPREADER12" gives "SPREADER1outestribor2". Other names, and names without a final digit, simply
// get the side appended.
TEST(SpreaderIQNames, ArmNames) {
    EXPECT_EQ(NomIQBras("Spreader1", "outbabor"), "Spreaderoutbabor1");
    EXPECT_EQ(NomIQBras("SPREADER12", "outestribor"), "SPREADER1outestribor2");
    EXPECT_EQ(NomIQBras("Jumper1", "outbabor"), "Jumper1outbabor");
    EXPECT_EQ(NomIQBras("Spreader", "outbabor"), "Spreaderoutbabor");
}

// A straight spreader of 1 m arms weighing 0.5 kg/m.
std::unique_ptr<t_Bdf> weighed_spreader() {
    // A single section at the root sets the linear mass for the whole arm, as there is no second
    // one to interpolate with.
    auto s = spreader_for_model();
    t_pBdf& p = s->GetpBdf();
    p.f_sectionsProperties.vider();
    p.f_sectionsProperties.ajouter(spreader_section(0, 1e6, 0.5f));
    return s;
}

// Two arms of 1 m at 0.5 kg/m weigh 1 kg, and being symmetrical they balance at the origin. The
// centre starts at 9 so that a result left unwritten would be noticed.
TEST(SpreaderMass, ArmsWeighTheirBeams) {
    auto s = weighed_spreader();
    float masse = 0;
    t_vect3 centre{9, 9, 9};
    s->CalculeMasseEtBarycentre(mat44_identity(), 0, nullptr, masse, centre);
    EXPECT_NEAR(masse, 1.0f, 1e-5);
    EXPECT_VECT(centre, {0, 0, 0});

    // Placed, then seen from a turned frame.
    s->GetpBdf().posi = {0, 2, 0};
    // The new position takes effect only once the spreader is set up again from its parameters.
    s->ReInitFromParams(true);
    const t_mat44 tourne =
        mat44_from_angles_translation({0, 0, std::numbers::pi_v<float> / 2}, {1, 0, 0}, true);
    s->CalculeMasseEtBarycentre(tourne, 0, nullptr, masse, centre);
    EXPECT_NEAR(masse, 1.0f, 1e-5);
    // The mass does not depend on the frame, while the centre goes through the same matrix as any
    // other point.
    EXPECT_VECT(centre, mat44_transform_point(tourne, {0, 2, 0}));

    // A spreader that is not drawn weighs nothing. Both results are set to zero, replacing the
    // values of the previous call, and the centre is the plain origin rather than the origin of
    // the turned frame.
    s->SetaDessiner(false);
    s->CalculeMasseEtBarycentre(tourne, 0, nullptr, masse, centre);
    EXPECT_EQ(masse, 0.0f);
    EXPECT_VECT(centre, {0, 0, 0});
}

} // namespace
} // namespace tv
