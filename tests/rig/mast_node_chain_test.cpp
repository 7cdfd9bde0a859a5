/*
 * Exercises the building of a tube's node chain, then of its sections, beams and beam releases,
 * over several model types and foot conditions. The fixture's Build makes a fresh model and chain
 * from the current parameters, and the tests compare the root's object tree, the chain's node list
 * and single objects with expected values written by hand. Parameters must be set before Build,
 * and the steps run in one order: node chain, sections and beams, releases. Parameters and
 * recorded notices last for a whole test, so a second Build inherits what the first one set.
 */
#include "rig/mast_node_chain.h"

#include "cst_tree_lines.h"
#include "foundation/mat44.h"
#include "foundation/vect_math.h"
#include "rig/pmat.h"
#include "rig/structural_attachment.h"
#include "rig/structural_elements.h"
#include "rig/structural_model.h"
#include "rig_test_elements.h"
#include "support/recording_notifier.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tv {
namespace {

using ChainLines = std::vector<std::string>;

// n stations of a straight tube along z, h apart from z0, chord along x, faces 0.1 m fore and
// aft of the neutral axis.
std::vector<t_TubeStationFrame> straight_tube(int n, float h, double es, float z0 = 0.0f) {
    std::vector<t_TubeStationFrame> stations(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        auto& s = stations[static_cast<size_t>(i)];
        // With n = 3, h = 1 and z0 = -1 the stations lie at z = -1, 0 and 1. Only the position,
        // the two faces and Sec_ES are filled in; every other field keeps the default of its type.
        s.S = {0, 0, z0 + h * static_cast<float>(i)};
        s.Fr = {0.1f, 0, s.S[2]};
        s.Af = {-0.1f, 0, s.S[2]};
        s.P.Sec_ES = es;
    }
    return stations;
}

// A square outline of half side 0.05 m, closed.
t_liste_vect2 square_outline() {
    t_liste_vect2 contour;
    // The first corner is given again at the end, so five points describe four faces.
    for (const t_vect2 p : {t_vect2{0.05f, 0.05f}, t_vect2{-0.05f, 0.05f}, t_vect2{-0.05f, -0.05f},
                            t_vect2{0.05f, -0.05f}, t_vect2{0.05f, 0.05f}})
        contour.Ajouter(p);
    return contour;
}

// straight_tube with outlines, heights and linear masses per station.
std::vector<t_TubeStationFrame> beam_tube(const std::vector<float>& p_masses, double p_es) {
    // The spacing is fixed at 1 m, so the Height set below equals the station's z and a segment's
    // mass equals its linear mass.
    auto stations = straight_tube(static_cast<int>(p_masses.size()), 1.0f, p_es);
    for (size_t i = 0; i < stations.size(); ++i) {
        stations[i].Outline.transfererFrom(square_outline());
        stations[i].Height = static_cast<float>(i);
        stations[i].P.Sec_ML = p_masses[i];
        stations[i].P.Sec_EIy = 2e4;
        stations[i].P.Sec_EIz = 3e4;
        stations[i].P.Sec_GJ = 4e4;
    }
    return stations;
}

// Sum over the physical beam's segments of length times linear mass.
float beam_mass(const t_CST_PhysicalBeam& p_poutre) {
    float masse = 0.0f;
    // Needs one more node than sections, since segment k runs from node k to node k + 1. Positions
    // are absolute because a linked node stores only an offset from its parent.
    for (size_t k = 0; k < p_poutre.listeSections.size(); ++k)
        masse += vect3_distance(GetCSTPointAbsolutePos(p_poutre.listeNodes[k]),
                                GetCSTPointAbsolutePos(p_poutre.listeNodes[k + 1])) *
                 p_poutre.listeSections[k]->Ml;
    return masse;
}

// Holds one build at a time. Nodes come back in pairs, so station i has its position node at entry
// 2i of StationNodes() and its rotation node at 2i + 1. Tree() prints the root first, so element k
// of the root is line k + 1 of the tree.
class TubeChain : public ::testing::Test {
protected:
    // Builds the chain of tube "T" in a fresh build of that type.
    t_CST_PT* Build(t_modelType p_type, std::vector<t_TubeStationFrame> p_stations, int32_t p_bas = 0,
                    bool p_withAttachment = false) {
        // Replaces the model of the previous Build, so node pointers taken from that one must not
        // be used afterwards. The parameters are left as they are.
        suivi = std::make_unique<t_SuiviModelFile>(p_type, 1, false);
        t_CST_PT* attache = nullptr;
        if (p_withAttachment) {
            t_CST_PTS& a = append_cst_pts(Root(), "DECK", "A", t_NaturePTS::NPTS_Pos, 0, {0, 0, 0}, -1);
            // The rotation node is tied to the position node here because the chain is handed the
            // position node alone and has to find its partner through it.
            a.lienPAssoc = &append_cst_pts(Root(), "DECK", "AR", t_NaturePTS::NPTS_Rot, 0, {0, 0, 0}, -1);
            attache = &a;
        }
        chain =
            std::make_unique<t_TubeNodeChain>("T", params, *suivi, Root(), std::move(p_stations), p_bas, 2);
        return chain->BuildTubeNodeChain(attache);
    }
    t_CST_listeObject& Root() { return suivi->GetListeObjRoot(); }
    ChainLines Tree() { return test::cst_tree_lines(Root()); }
    std::vector<std::string> NodeNames() {
        std::vector<std::string> noms;
        for (const t_element3D* e : chain->StationNodes())
            noms.push_back(test::cst_name(e));
        return noms;
    }

    t_pMat params;
    // Declared before the chain, so it is destroyed after it: the chain's nodes live in this
    // model's object list.
    std::unique_ptr<t_SuiviModelFile> suivi;
    std::unique_ptr<t_TubeNodeChain> chain;
    test::RecordingNotifier notifier;
};

// Without an attachment the chain makes its own pair of foot nodes and hangs station 1 on them
// with a zero offset. Stations 2 and 3 then add a position and a rotation node each, which gives 1
// + 2 + 1 + 4 = 8 tree lines.
TEST_F(TubeChain, DeformableTubeOnItsOwnFixedFoot) {
    params.f_StructureDeformationMode = 1;
    EXPECT_EQ(Build(t_modelType::MT_EF, straight_tube(3, 1.0f, 1e5)), nullptr);
    const std::string premier = std::string("1|t_CST_PTD|T - TUBEANCHORAGE_(POINT_1/3)|T|0,0,0|") +
                                "lienP=T - TUBEANCHORAGEREF;lienPr=T - TUBEANCHORAGEREFROT";
    EXPECT_EQ(Tree(),
              (ChainLines{"0|t_CST_listeObject|***ROOT***|||",
                          "1|t_CST_PTS|T - TUBEANCHORAGEREF|T|0,0,0|lienPAssoc=T - TUBEANCHORAGEREFROT",
                          "1|t_CST_PTS|T - TUBEANCHORAGEREFROT|T|0,0,0|", premier,
                          "1|t_CST_PTS|T - TUBEPOINT_2/3|T|0,0,1|lienPAssoc=", "1|t_CST_PTS||T|0,0,0|",
                          "1|t_CST_PTS|T - TUBEPOINT_3/3|T|0,0,2|lienPAssoc=", "1|t_CST_PTS||T|0,0,0|"}));
    // The foot station has no rotation node of its own: its entry 1 is the anchorage's rotation
    // node. The other rotation nodes carry no name, hence the empty strings.
    EXPECT_EQ(NodeNames(),
              (std::vector<std::string>{"T - TUBEANCHORAGE_(POINT_1/3)", "T - TUBEANCHORAGEREFROT",
                                        "T - TUBEPOINT_2/3", "", "T - TUBEPOINT_3/3", ""}));
    const auto& pied = dynamic_cast<const t_CST_PTS&>(*Root().Getelements().get_element(0));
    EXPECT_EQ(pied.Liberte, 0);
    // 2 is the last argument Build gives to the chain's constructor, carried through to the nodes
    // it creates.
    EXPECT_EQ(pied.iSailSystem, 2);
    // Entry 3 is the rotation node of station 2, a node in the free part of the tube.
    const auto& libre = dynamic_cast<const t_CST_PTS&>(*chain->StationNodes()[3]);
    EXPECT_EQ(libre.Nature, t_NaturePTS::NPTS_Rot);
    EXPECT_EQ(libre.Liberte, 1);
    EXPECT_TRUE(notifier.notices.empty());

    // Free in translation, the foot of its own is a free node.
    params.f_StructureTranslationMode = 1;
    Build(t_modelType::MT_EF, straight_tube(3, 1.0f, 1e5));
    EXPECT_EQ(dynamic_cast<const t_CST_PTS&>(*Root().Getelements().get_element(0)).Liberte, 1);
}

TEST_F(TubeChain, ChainGrowsDownThenUpFromTheLowerStart) {
    params.f_StructureDeformationMode = 1;
    // The foot is station index 1, at z = 0, with one station below it and one above.
    // StationNodes() stays in station order, while the tree shows the order of creation, which
    // starts at the foot.
    Build(t_modelType::MT_EF, straight_tube(3, 1.0f, 1e5, -1.0f), 1, true);
    EXPECT_EQ(NodeNames(), (std::vector<std::string>{"T - TUBEPOINT_1/3", "", "T - TUBEANCHORAGE_(POINT_2/3)",
                                                     "AR", "T - TUBEPOINT_3/3", ""}));
    // Hung on the attachment with a zero offset; station 1 (below) is made before station 3.
    const ChainLines lignes = Tree();
    ASSERT_EQ(lignes.size(), 8u);
    EXPECT_EQ(lignes[3], "1|t_CST_PTD|T - TUBEANCHORAGE_(POINT_2/3)|T|0,0,0|lienP=A;lienPr=AR");
    EXPECT_EQ(lignes[4], "1|t_CST_PTS|T - TUBEPOINT_1/3|T|0,0,-1|lienPAssoc=");
    EXPECT_EQ(lignes[6], "1|t_CST_PTS|T - TUBEPOINT_3/3|T|0,0,1|lienPAssoc=");
}

// In this mode the foot hangs on a chain of linked nodes instead of on the attachment's rotation
// node: one node per freed axis, then the foot station itself, which carries the 0.5 m offset.
// That is three linked nodes after A and AR, and four nodes for the other two stations.
TEST_F(TubeChain, RotationFreeFootInEFHangsOnAnchorageNodes) {
    params.f_StructureDeformationMode = 1;
    params.f_StructureRotationMode = 2;
    auto stations = straight_tube(3, 1.0f, 1e5, 0.5f);
    // Build takes the stations by value, so the local list is still there to compare the axes with
    // below.
    Build(t_modelType::MT_EF, stations, 0, true);
    const ChainLines lignes = Tree();
    ASSERT_EQ(lignes.size(), 10u);
    EXPECT_EQ(lignes[3], "1|t_CST_PTD|T - TUBEANCHORAGE (POINT 1/3)_AXIS1|T|0,0,0|lienP=A");
    EXPECT_EQ(lignes[4], "1|t_CST_PTD|T - TUBEANCHORAGE (POINT 1/3)|T|0,0,0|lienP=T - TUBEANCHORAGE (POINT "
                         "1/3)_AXIS1");
    EXPECT_EQ(lignes[5], "1|t_CST_PTD|T - TUBEPOINT_1/3|T|0,0,0.5|lienP=T - TUBEANCHORAGE (POINT 1/3)");
    const auto& copie = dynamic_cast<const t_CST_PTD&>(*Root().Getelements().get_element(2));
    const auto& E = dynamic_cast<const t_CST_PTD&>(*Root().Getelements().get_element(3));
    // Each node frees one rotation, A2 on the upper link and A1 on the next, so the two together
    // give the foot its two degrees of freedom.
    EXPECT_VECT(copie.freeAxe1, stations[0].A2);
    EXPECT_VECT(E.freeAxe1, stations[0].A1);
    EXPECT_EQ(E.nbDegresLiberteRotation, 1);
    EXPECT_FLOAT_EQ(E.penalizationBlocageRotation, 28e6f / 30.0f);
    // The foot's rotations live in the linked nodes, so its rotation entry is null. Code that
    // walks StationNodes() has to expect that.
    EXPECT_EQ(chain->StationNodes()[1], nullptr);

    // Modes 5 to 7 free the tube's tangent; mode 1 every rotation.
    params.f_StructureRotationMode = 5;
    // A coefficient that is set replaces the default 28e6 / 30 checked above. It also stays set
    // for the mode 1 build further down.
    params.f_StructureAttachmentRotationStiffnessCoeff = 500.0f;
    Build(t_modelType::MT_EF, straight_tube(3, 1.0f, 1e5), 0, true);
    const auto& tangente = dynamic_cast<const t_CST_PTD&>(*Root().Getelements().get_element(2));
    EXPECT_VECT(tangente.freeAxe1, (t_vect3{0, 0, 1}));
    EXPECT_FLOAT_EQ(tangente.penalizationBlocageRotation, 500.0f);
    params.f_StructureRotationMode = 1;
    Build(t_modelType::MT_EF, straight_tube(3, 1.0f, 1e5), 0, true);
    EXPECT_EQ(dynamic_cast<const t_CST_PTD&>(*Root().Getelements().get_element(2)).nbDegresLiberteRotation,
              3);
}

// No spring, lock or free node is made here: each station is linked straight to the attachment's
// two nodes with its full offset, 2 m for the second one. The stations' Sec_ES of zero does no
// harm, as nothing in the chain deforms.
TEST_F(TubeChain, RigidTubeHangsEveryStationOnTheFoot) {
    params.f_StructureDeformationMode = 0;
    EXPECT_EQ(Build(t_modelType::MT_EF, straight_tube(2, 2.0f, 0.0), 0, true), nullptr);
    EXPECT_EQ(Tree(), (ChainLines{"0|t_CST_listeObject|***ROOT***|||",
                                  "1|t_CST_PTS|A|DECK|0,0,0|lienPAssoc=AR", "1|t_CST_PTS|AR|DECK|0,0,0|",
                                  "1|t_CST_PTD|T - TUBEPOINT_1/2|T|0,0,0|lienP=A;lienPr=AR",
                                  "1|t_CST_PTD|T - TUBEPOINT_2/2|T|0,0,2|lienP=A;lienPr=AR"}));
    // The step of 2 visits the position nodes, entries 0 and 2 for two stations.
    for (size_t i = 0; i < 4; i += 2)
        EXPECT_EQ(dynamic_cast<const t_CST_PTD&>(*chain->StationNodes()[i]).IQ_PTD_Mode,
                  t_IQ_PTD_Mode::IQPTDMode_RigidBody);

    // In an IQ model the chain hangs on an attachment node of its own, which is handed back.
    t_CST_PT* attacheIQ = Build(t_modelType::MT_IQ, straight_tube(2, 2.0f, 0.0), 0, true);
    ASSERT_NE(attacheIQ, nullptr);
    EXPECT_EQ(test::cst_name(attacheIQ), "T|TubePoint_Attachment");
    EXPECT_EQ(dynamic_cast<const t_CST_PTD&>(*chain->StationNodes()[2]).lienP, attacheIQ);
    EXPECT_EQ(test::cst_name(chain->StationNodes()[1]), "T|TubeAnchorageRot");
}

// Here the foot station is an ordinary free pair of nodes. A linked node with a zero offset from
// it takes the end of the spring, and a separate lock object restrains the rotations.
TEST_F(TubeChain, FreeFootInOtherModelsGetsSpringAndLock) {
    params.f_StructureDeformationMode = 1;
    params.f_StructureRotationMode = 3;
    Build(t_modelType::MT_ZIZURODU, straight_tube(2, 1.0f, 3e5, 1.0f), 0, true);
    const ChainLines lignes = Tree();
    ASSERT_EQ(lignes.size(), 10u);
    EXPECT_EQ(lignes[3], "1|t_CST_PTS|T - TUBEPOINT_1/2|T|0,0,1|lienPAssoc=");
    EXPECT_EQ(lignes[5], "1|t_CST_PTD|T - TUBEANCHORAGE_(POINT_1/2)|T|0,0,0|lienP=T - TUBEPOINT_1/2;lienPr=");
    const auto& lien = dynamic_cast<const t_CST_LSN&>(*Root().Getelements().get_element(5));
    EXPECT_EQ(lien.nomCST, "T - LIAISONTUBE");
    EXPECT_EQ(lien.lienP2, Root().Getelements().get_element(4));
    // Twice the stations' Sec_ES of 3e5. The station spacing and the distance from the attachment
    // to the foot are both 1 m, so a length in the formula would not show in this number.
    EXPECT_DOUBLE_EQ(lien.raideurLiaison, 6e5);
    // The lock already exists after the node chain; its link to the first beam is filled in only
    // when the beams are built.
    const t_CST_LSQ* verrou = chain->FootLock();
    ASSERT_NE(verrou, nullptr);
    EXPECT_EQ(verrou->nomCST, "T - BLOCAGEROTATIONTUBE");
    EXPECT_EQ(verrou->typeBlocage, 2);
    // Fr - Af is (0.2, 0, 0) and its cross product with (0, 0, 1) is (0, -0.2, 0), so the expected
    // vector is the normalised one.
    EXPECT_EQ(verrou->VecteurLiaisonAxis, 2);
    // (Fr - Af) x tube axis = x x z.
    EXPECT_VECT(verrou->VecteurLiaison, (t_vect3{0, -1, 0}));
    // The same default stiffness as for the linked foot in the EF model, since this test sets no
    // rotation coefficient.
    EXPECT_FLOAT_EQ(verrou->Kpenalisation, 28e6f / 30.0f);
    // Element 1 is AR, the attachment's rotation node.
    EXPECT_EQ(verrou->lienPR1, Root().Getelements().get_element(1));

    // A set translation coefficient is the spring's stiffness.
    params.f_StructureAttachmentTranslationStiffnessCoeff = 7.0f;
    // The elements keep their order in this model type too, so the spring is again element 5.
    Build(t_modelType::MT_NASTRAN, straight_tube(2, 1.0f, 3e5, 1.0f), 0, true);
    ASSERT_NE(chain->FootLock(), nullptr);
    EXPECT_DOUBLE_EQ(dynamic_cast<const t_CST_LSN&>(*Root().Getelements().get_element(5)).raideurLiaison,
                     7.0);
}

TEST_F(TubeChain, IQFootOnTheAttachmentDropsTheCraneNode) {
    params.f_StructureDeformationMode = 1;
    params.f_StructureRotationMode = 1;
    Build(t_modelType::MT_IQ, straight_tube(2, 1.0f, 3e5), 0, true);
    // The tube's first node lies on the attachment: the spring joins them directly.
    const ChainLines lignes = Tree();
    // One line fewer than with the foot away from the attachment in the previous test: the
    // intermediate linked node is gone.
    ASSERT_EQ(lignes.size(), 9u);
    EXPECT_EQ(lignes[3], "1|t_CST_PTS|T|TubePoint_1/2|T|0,0,0|lienPAssoc=");
    EXPECT_EQ(lignes[5], "1|t_CST_LSN|T|LiaisonTube|T||lienP1=A;lienP2=T|TubePoint_1/2");
    const t_CST_LSQ* verrou = chain->FootLock();
    ASSERT_NE(verrou, nullptr);
    // Rotation mode 1 gives a lock of type 0 with no stiffness, where mode 3 gave type 2 with the
    // default one. The lock object is made in both cases.
    EXPECT_EQ(verrou->typeBlocage, 0);
    EXPECT_FLOAT_EQ(verrou->Kpenalisation, 0.0f);

    // Away from the attachment the crane node stays and blocks the rotations of its mode about
    // the tube axis and the fore-and-aft axis.
    params.f_StructureRotationMode = 3;
    // Moving the foot to z = 1 separates it from the attachment at the origin, which brings the
    // intermediate node back as element 4.
    Build(t_modelType::MT_IQ, straight_tube(2, 1.0f, 3e5, 1.0f), 0, true);
    const auto& K = dynamic_cast<const t_CST_PTD&>(*Root().Getelements().get_element(4));
    EXPECT_EQ(test::cst_name(&K), "T|TubeAnchorage_(Point_1/2)");
    EXPECT_EQ(K.IQ_PTD_Mode, t_IQ_PTD_Mode::IQPTDMode_RigidCrane);
    ASSERT_NE(K.blocageRotPoint_IQ, nullptr);
    EXPECT_VECT(K.blocageRotPoint_IQ->AxeLocalX, (t_vect3{0, 0, 1}));
    EXPECT_VECT(K.blocageRotPoint_IQ->AxeLocalY, (t_vect3{1, 0, 0}));
    // X lies along the tube and Y fore and aft, so the rotation left free is about the direction
    // square to both, here y. It is the line along which the lock's vector pointed in the other
    // model type.
    EXPECT_TRUE(K.blocageRotPoint_IQ->BlocageAxeLocalX);
    EXPECT_TRUE(K.blocageRotPoint_IQ->BlocageAxeLocalY);
    EXPECT_FALSE(K.blocageRotPoint_IQ->BlocageAxeLocalZ);
}

TEST_F(TubeChain, VeryStiffSectionsHangOnTheirNeighbourWithOneNotice) {
    params.f_StructureDeformationMode = 1;
    // With the model's flag left off, the same stiffness raises no notice. This has to hold first,
    // because notices add up over the test and the check below expects exactly one.
    Build(t_modelType::MT_EF, straight_tube(3, 1.0f, 1e13));
    EXPECT_TRUE(notifier.notices.empty());

    // Build cannot be used here: the flag belongs to the model and has to be set after the model
    // is made but before the chain is built.
    suivi = std::make_unique<t_SuiviModelFile>(t_modelType::MT_EF, 1, false);
    suivi->f_UtilisePTDPourSectionsMatTresRaides = true;
    chain =
        std::make_unique<t_TubeNodeChain>("T", params, *suivi, Root(), straight_tube(3, 1.0f, 1e13), 0, 2);
    chain->BuildTubeNodeChain(nullptr);
    EXPECT_TRUE(chain->UsedRigidLink());
    // Two segments are stiff enough to be replaced, but the notice is given once per chain.
    EXPECT_EQ(notifier.notices, (std::vector<std::string>{kTubeHighCompressionStiffnessWarning}));
    EXPECT_EQ(std::string(kTubeHighCompressionStiffnessWarning),
              "Warning (2014/05/22): One tube has a high compression stiffness. It requires the latest "
              "Zizurodu/ZURU update!");
    const auto& troisieme = dynamic_cast<const t_CST_PTD&>(*chain->StationNodes()[4]);
    // Station 3 hangs on station 2, its neighbour, and not on the foot as in a rigid tube. Its
    // absolute position still works out at z = 2.
    EXPECT_EQ(troisieme.lienP, chain->StationNodes()[2]);
    EXPECT_VECT(GetCSTPointAbsolutePos(&troisieme), (t_vect3{0, 0, 2}));
}

// The node chain fills the first eight tree lines, as in the test of the fixed foot, and the
// sections and the beam add three more. Sections can be built only once the nodes exist, since the
// beam refers to them.
TEST_F(TubeChain, EFTubeGetsOnePhysicalBeamOverSharedSections) {
    params.f_StructureDeformationMode = 1;
    params.f_StructureEFBeamModel = 2;
    Build(t_modelType::MT_EF, beam_tube({2.0f, 2.0f, 2.0f}, 1e5));
    chain->BuildTubeSectionsAndBeams();
    const ChainLines lignes = Tree();
    ASSERT_EQ(lignes.size(), 11u);
    EXPECT_EQ(lignes[8], "1|t_CST_SCM|T_0 // 0.000|T||");
    EXPECT_EQ(lignes[10], "1|t_CST_NUL||T||");
    const t_CST_PhysicalBeam* poutre = chain->PhysicalBeam();
    ASSERT_NE(poutre, nullptr);
    EXPECT_EQ(poutre->nomCST, "T");
    EXPECT_EQ(poutre->iModel, 2);
    EXPECT_EQ(poutre->listeNodes,
              (ElementRefs{chain->StationNodes()[0], chain->StationNodes()[2], chain->StationNodes()[4]}));
    ASSERT_EQ(poutre->listeSections.size(), 2u);
    // The three stations are alike, so both segments point to one section object. A change made to
    // it through one segment shows in the other.
    EXPECT_EQ(poutre->listeSections[0], poutre->listeSections[1]);
    const t_CST_SCM& section = *poutre->listeSections[0];
    EXPECT_EQ(section.NbFaces, 4);
    EXPECT_EQ(section.liste.GetCount(), 4);
    EXPECT_EQ(section.liste2.GetCount(), 4);
    EXPECT_DOUBLE_EQ(section.ES, 1e5);
    EXPECT_DOUBLE_EQ(section.EIz, 3e4);
    // Two segments of 1 m at 2 kg/m.
    EXPECT_FLOAT_EQ(beam_mass(*poutre), 4.0f);
    // The segment frame: its first axis along the tube, its second along the chord.
    ASSERT_EQ(poutre->listeQuaternions.GetCount(), 2);
    const t_mat44 repere = quat_to_mat44(poutre->listeQuaternions.Items(1));
    // This is the z component of the first axis, which is 1 because the tube runs along z.
    EXPECT_NEAR(repere[2][0], 1.0f, 1e-6f);
    EXPECT_FLOAT_EQ(poutre->listeLongueursNaturelles.GET_valeur(1), 1.0f);
    // In the EF model the physical beam takes the place of the separate beams, so their list stays
    // empty.
    EXPECT_TRUE(chain->Beams().empty());
}

// By default a segment's section takes the mean of its two stations: (2 + 4) / 2 + (4 + 4) / 2 = 7
// kg. With constant sections it takes the lower station's values: 2 + 4 = 6 kg. In the rigid case
// a Sec_ES of zero becomes 1e6, while the bending stiffness, which is given, stays at 2e4.
TEST_F(TubeChain, SectionMeansAndRigidDefaults) {
    struct t_TubeSectionCase {
        bool rigide;
        bool constante;
        double es;
        float masse; // of the physical beam
        double esSection0;
        double eiySection0;
    };
    // Linear masses 2, 4, 4 kg/m over two 1 m segments.
    for (const t_TubeSectionCase c : {t_TubeSectionCase{false, false, 1e5, 7.0f, 1e5, 2e4},
                                      t_TubeSectionCase{false, true, 1e5, 6.0f, 1e5, 2e4},
                                      t_TubeSectionCase{true, false, 0.0, 7.0f, 1e6, 2e4}}) {
        SCOPED_TRACE(testing::Message() << c.rigide << c.constante);
        params.f_StructureDeformationMode = c.rigide ? 0 : 1;
        params.f_StructureUseConstantSectionBeamElements = c.constante;
        Build(t_modelType::MT_EF, beam_tube({2.0f, 4.0f, 4.0f}, c.es));
        chain->BuildTubeSectionsAndBeams();
        const t_CST_PhysicalBeam& poutre = *chain->PhysicalBeam();
        // The segments differ in linear mass, 3 and 4 or 2 and 4, so they cannot share a section.
        EXPECT_NE(poutre.listeSections[0], poutre.listeSections[1]);
        EXPECT_EQ(poutre.listeSections[1]->nomCST, "T_1 // 1.000");
        EXPECT_FLOAT_EQ(beam_mass(poutre), c.masse);
        EXPECT_DOUBLE_EQ(poutre.listeSections[0]->ES, c.esSection0);
        EXPECT_DOUBLE_EQ(poutre.listeSections[0]->EIy, c.eiySection0);
    }
}

// The jack takes over the axial stiffness of the lowest segment: that beam's section has ES 0, and
// a cable between the same two stations carries the 1e5 instead. The stations are alike, yet the
// first two beams therefore need different sections.
TEST_F(TubeChain, OtherModelsGetBeamsAndTheJackCable) {
    params.f_StructureDeformationMode = 1;
    params.f_StructureRotationMode = 2;
    params.f_StructureIntegratedMastJackSystem = 1;
    Build(t_modelType::MT_ZIZURODU, beam_tube({2.0f, 2.0f, 2.0f}, 1e5), 0, true);
    chain->BuildTubeSectionsAndBeams();
    ASSERT_EQ(chain->Beams().size(), 2u);
    const t_CST_PRL& premiere = *chain->Beams()[0];
    EXPECT_EQ(premiere.nomCST, "T_0");
    EXPECT_EQ(premiere.lienP1, chain->StationNodes()[0]);
    // Entry 3 is the rotation node of station 2: a beam refers to position and rotation nodes
    // separately.
    EXPECT_EQ(premiere.lienPR2, chain->StationNodes()[3]);
    ASSERT_NE(premiere.lienSec1, nullptr);
    EXPECT_DOUBLE_EQ(premiere.lienSec1->ES, 0.0);
    EXPECT_EQ(premiere.lienSec2, premiere.lienSec1);
    EXPECT_DOUBLE_EQ(chain->Beams()[1]->lienSec1->ES, 1e5);
    // The lock was made with the node chain, before any beam existed, so building the beams has to
    // complete this link.
    EXPECT_EQ(chain->FootLock()->PRL, &premiere);
    const auto* cable = Root().RechercheSFTByIdent("T-Jack", false, false);
    ASSERT_NE(cable, nullptr);
    EXPECT_EQ(cable->lienP1, chain->StationNodes()[0]);
    EXPECT_EQ(cable->lienP2, chain->StationNodes()[2]);
    EXPECT_FLOAT_EQ(cable->longueurNaturelleInitiale, 1.0f);
    ASSERT_NE(cable->lienTFL, nullptr);
    EXPECT_FLOAT_EQ(cable->lienTFL->RigiditeEA_N, -1e5f);
}

TEST_F(TubeChain, IQBeamReleasesAtBothEnds) {
    params.f_StructureDeformationMode = 1;
    // Each word gives one release. The last one is not a number and still makes a release, with
    // axis 0, rather than being skipped.
    params.f_IQ_BeamReleaseStart = "1 2 x";
    params.f_IQ_BeamReleaseEnd = "3";
    Build(t_modelType::MT_IQ, beam_tube({2.0f, 2.0f, 2.0f}, 1e5), 0, true);
    chain->BuildTubeSectionsAndBeams();
    // Has to follow the beams, because a release refers to the beam it acts on: the first for the
    // start, the last for the end.
    chain->CreateTubeBeamReleases();
    std::vector<std::string> vus;
    // Releases lie among all the other objects of the root, so the whole list is scanned and the
    // cast picks them out in order of creation.
    for (int32_t k = 0; k < Root().Getelements().GetCount(); ++k) {
        const auto* relache = dynamic_cast<const t_CST_IQBeamRelease*>(Root().Getelements().get_element(k));
        if (relache == nullptr)
            continue;
        const t_CST_IQBeamRelease& r = *relache;
        vus.push_back(r.nomCST + " " + std::to_string(r.AxeRelease) + " " + test::cst_name(r.PRLRef) +
                      (r.ReleaseStart ? " start" : " end"));
    }
    EXPECT_EQ(vus, (std::vector<std::string>{"T_BRStart 1 T_0 start", "T_BRStart 2 T_0 start",
                                             "T_BRStart 0 T_0 start", "T_BREnd 3 T_1 end"}));
}

} // namespace
} // namespace tv
