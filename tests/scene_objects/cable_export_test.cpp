// The cable in a structural model.
#include "cst_tree_lines.h"
#include "foundation/mat44.h"
#include "platform/string_list.h"
#include "rig/mat.h"
#include "rig/pmat.h"
#include "rig/structural_elements.h"
#include "rig/structural_model.h"
#include "rig_test_elements.h"
#include "scene/des_vocabulary.h"
#include "scene_objects/ancrage.h"
#include "scene_objects/cable.h"
#include "support/source_paths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace tv {
namespace {

using test::add;

// A deck anchor point "DECK" at the origin with a mast of 2 m standing on it, anchor points
// "BOW" at (2, 0, 0) and "STERN" at (-2, 0, 0), and the cables of the tests.
class CableExport : public ::testing::Test {
protected:
    // The mast has sections at heights 0 and 2 and rests on DECK, so its top is at (0, 0, 2). The
    // lengths expected in the tests follow from that point and from BOW and STERN.
    CableExport() {
        Anchor("DECK", {0, 0, 0});
        auto p = std::make_unique<t_pMat>();
        // The mast's parameters go through the same keyword lookup and line reader as a scene
        // description, rather than being set field by field.
        for (const std::string& line :
             {std::string("nom=MAST"), std::string("sections=(0.05,0.03,0)(0.05,0.03,2)")}) {
            std::string_view copie = line;
            bool suite = false;
            p->LireParamValueFromLigneFichierDES(DesKeywordToParametre(line), copie, suite);
        }
        p->f_StructureSubElemsNumber = 1;
        p->f_RefPt1 = "DECK";
        add(scene, std::make_unique<t_Mat>(std::move(p)));
        Anchor("BOW", {2, 0, 0});
        Anchor("STERN", {-2, 0, 0});
        scene.reassigne_scene(&scene);
    }
    void Anchor(const std::string& p_nom, t_vect3 p_position) {
        auto p = std::make_unique<t_pAncrage>();
        p->nom = p_nom;
        p->posi = p_position;
        add(scene, std::make_unique<t_Ancrage>(std::move(p)));
    }
    // A cable through the references, each "element" or "element/anchor".
    t_Cable& Cable(const std::string& p_nom, const std::vector<std::string>& p_refs, int32_t p_type = 0) {
        auto p = std::make_unique<t_pCable>();
        p->nom = p_nom;
        // The two lists are parallel, index for index. Both are emptied so that they hold just the
        // references given here.
        p->f_listeRefPt.Clear();
        p->f_listeRefInternePt.Clear();
        for (const std::string& ref : p_refs) {
            const size_t slash = ref.find('/');
            p->f_listeRefPt.Add(ref.substr(0, slash));
            // A reference without a slash still adds an empty anchor name, otherwise the lists
            // would fall out of step. MAST/Anc_1 gives MAST and Anc_1; BOW gives BOW and an empty
            // name.
            p->f_listeRefInternePt.Add(slash == std::string::npos ? std::string() : ref.substr(slash + 1));
        }
        p->f_StructureCableType = p_type;
        t_Cable& cable = add(scene, std::make_unique<t_Cable>(std::move(p)));
        scene.reassigne_scene(&scene);
        return cable;
    }
    bool Export(t_Cable& p_cable, t_modelType p_type) {
        // The model is kept while the type stays the same, so that several cables can be exported
        // into one model and share nodes. Another type replaces it, which invalidates pointers
        // found earlier. The exported names survive either way and are cleared by the tests that
        // need it.
        if (!suivi || suivi->f_modelType != p_type)
            suivi = std::make_unique<t_SuiviModelFile>(p_type, 1, false);
        return p_cable.CompleterListeElementCSTFile(mat44_identity(), mat44_identity(), suivi.get(), &Root(),
                                                    true, nullptr, false, false, &exportes, &scene, nullptr,
                                                    nullptr, false);
    }
    // Valid only after a model exists, that is after a call to Export or an assignment to suivi.
    t_CST_listeObject& Root() { return suivi->GetListeObjRoot(); }
    // The first object of that class and name in the model, looked for in every list.
    template <class T = t_element3D> T* Find(const std::string& p_nom) { return FindIn<T>(Root(), p_nom); }
    // Searches depth first and tests an object before entering it as a list. The class is part of
    // the search because a cable's objects share its name: SHROUD names both a t_CST_TFL and a
    // t_CST_SFT. Returns null when nothing matches.
    template <class T> T* FindIn(t_CST_listeObject& p_liste, const std::string& p_nom) {
        for (int32_t i = 0; i < p_liste.Getelements().GetCount(); ++i) {
            t_element3D* e = p_liste.Getelements().get_element(i);
            if (auto* objet = dynamic_cast<T*>(e); objet != nullptr && test::cst_name(objet) == p_nom)
                return objet;
            if (auto* sous = dynamic_cast<t_CST_listeObject*>(e))
                if (T* trouve = FindIn<T>(*sous, p_nom))
                    return trouve;
        }
        return nullptr;
    }
    // Counts at the top level of the model only, unlike FindIn, which enters nested lists.
    template <class T> int32_t Count() {
        int32_t n = 0;
        for (int32_t i = 0; i < Root().Getelements().GetCount(); ++i)
            n += dynamic_cast<T*>(Root().Getelements().get_element(i)) != nullptr ? 1 : 0;
        return n;
    }
    // Keeps the order of the references, which several tests rely on.
    static std::vector<std::string> Names(const ElementRefs& p_liste) {
        std::vector<std::string> noms;
        for (const t_element3D* e : p_liste)
            noms.push_back(test::cst_name(e));
        return noms;
    }

    t_elt3d_complexe scene;
    std::unique_ptr<t_SuiviModelFile> suivi;
    TStringList exportes;
};

TEST_F(CableExport, ShroudAndLinkShareTheNodesTheyHangOn) {
    ASSERT_TRUE(Export(Cable("SHROUD", {"DECK", "MAST/Anc_1"}), t_modelType::MT_EF));
    t_Cable& etai = Cable("FORESTAY", {"BOW", "MAST/Anc_1"}, 1);
    // Set on the parameters after the cable has joined the scene; the export reads it from there.
    etai.GetpCable().f_StructureCableStiffnessN = 3e6f;
    ASSERT_TRUE(Export(etai, t_modelType::MT_EF));
    EXPECT_TRUE(test::matches_cst_listing(test::cst_tree_lines(Root()),
                                          std::string(TV_SCENE_OBJECTS_TEST_DATA) + "/cable_export_ef.txt"));
    // Type 1 turns the cable into a spring link between its two nodes, with the axial stiffness
    // taken over unchanged.
    const auto* ressort = Find<t_CST_LSN>("FORESTAY");
    ASSERT_NE(ressort, nullptr);
    EXPECT_DOUBLE_EQ(ressort->raideurLiaison, 3e6);
    // The cable's properties in SI units.
    const auto* tfl = Find<t_CST_TFL>("SHROUD");
    ASSERT_NE(tfl, nullptr);
    EXPECT_FLOAT_EQ(tfl->SectionArea, 78.54e-6f);
    EXPECT_FLOAT_EQ(tfl->TorsionalConstant, 9.82e-10f);
    EXPECT_FLOAT_EQ(tfl->RayonExt, 0.0025f);
    EXPECT_FLOAT_EQ(tfl->RigiditeEA_N, 2.5e7f);
    EXPECT_FLOAT_EQ(tfl->masseL, 0.1f);
    EXPECT_TRUE(tfl->alreadyInitialised);
    // The shroud runs from the deck at the origin to the top of the 2 m mast, hence a natural
    // length of 2.
    EXPECT_NEAR(Find<t_CST_SFT>("SHROUD")->longueurNaturelleInitiale, 2.0f, 1e-5);
}

TEST_F(CableExport, RefusalsAndNastranModels) {
    t_Cable& cable = Cable("C", {"BOW", "STERN"});
    // A name already in the list makes the export refuse before it adds anything, the end nodes
    // included.
    exportes.Add("C");
    EXPECT_FALSE(Export(cable, t_modelType::MT_EF));
    EXPECT_EQ(Root().Getelements().GetCount(), 0);
    exportes.Clear();
    // As with anchors, an undefined sail system excludes the cable from IQ models. Changing the
    // type here also makes Export start a new model.
    cable.GetpCable().f_IQ_System = "Undefined";
    EXPECT_FALSE(Export(cable, t_modelType::MT_IQ));
    EXPECT_EQ(Root().Getelements().GetCount(), 0);
    // Nastran: the walk runs (the ends are exported), the cable adds nothing of its own.
    EXPECT_TRUE(Export(cable, t_modelType::MT_NASTRAN));
    EXPECT_GE(exportes.IndexOf("C"), 0);
    EXPECT_GE(exportes.IndexOf("BOW"), 0);
    // Adding an empty std::string turns the expected name into a string object, so the text is
    // compared and not the address of a literal.
    for (int32_t i = 0; i < Root().Getelements().GetCount(); ++i)
        EXPECT_EQ(Root().Getelements().get_element(i)->GetClassName(), "t_CST_listeObject" + std::string())
            << "nothing but the ends' lists";
}

TEST_F(CableExport, WeldedLinksLockTheRotations) {
    // Type 3 cables are welded links: a t_CST_LSN ties the positions and a t_CST_LSQ locks the
    // rotations. The last case expects no lock, when the ends are nodes the cable makes itself in
    // a ZIZURODU model.
    struct WeldCase {
        t_modelType type;
        bool ownNodes; // the ends are nodes the cable makes
        bool locked;
    };
    for (const WeldCase& c :
         {WeldCase{t_modelType::MT_EF, true, true}, WeldCase{t_modelType::MT_IQ, true, true},
          WeldCase{t_modelType::MT_ZIZURODU, false, true}, WeldCase{t_modelType::MT_ZIZURODU, true, false}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // Assigned directly because Export would keep the model of the previous case when two
        // successive cases have the same type, as the last two do.
        suivi = std::make_unique<t_SuiviModelFile>(c.type, 1, false);
        exportes.Clear();
        // Relative nodes of elements the cable hangs on, each in the frame of its rotation node.
        std::vector<t_CST_PTS*> rotations;
        if (!c.ownNodes) {
            for (const char* element : {"P", "Q"}) {
                auto rotation = std::make_unique<t_CST_PTS>();
                rotation->Nature = t_NaturePTS::NPTS_Rot;
                auto noeud = std::make_unique<t_CST_PTD>();
                // The nodes are put in under the identifiers the cable will look for, so it finds
                // them instead of making its own.
                noeud->SetNomCST(MakeCSTNodeIdent(element, "A", c.type));
                // The link and the saved pointer are taken before ownership moves to the model.
                // They stay valid, since moving a unique_ptr does not move the object.
                noeud->lienPr = rotation.get();
                rotations.push_back(rotation.get());
                Root().ajouter_element(std::move(rotation));
                Root().ajouter_element(std::move(noeud));
            }
        }
        // Type and suffix make the name unique among the cases, because earlier cables remain in
        // the scene. Find then cannot return an object of another case.
        t_Cable& lien = Cable("WELD" + std::to_string(static_cast<int>(c.type)) + (c.ownNodes ? "a" : "b"),
                              {"P/A", "Q/A"}, 3);
        lien.GetpCable().f_StructureCableRotationStiffnessNm = 4e4f;
        ASSERT_TRUE(Export(lien, c.type));
        const auto* verrou = Find<t_CST_LSQ>(lien.Getidentificateur());
        ASSERT_EQ(verrou != nullptr, c.locked);
        // The position link must exist in every case, with or without the rotation lock.
        EXPECT_NE(Find<t_CST_LSN>(lien.Getidentificateur()), nullptr);
        if (verrou == nullptr)
            continue;
        const auto* ressort = Find<t_CST_LSN>(lien.Getidentificateur());
        // With nodes of its own the lock acts on the same two nodes as the link. With relative
        // nodes it has to act on the rotation nodes they refer to.
        if (c.ownNodes) {
            EXPECT_EQ(verrou->lienPR1, ressort->lienP1);
            EXPECT_EQ(verrou->lienPR2, ressort->lienP2);
        } else {
            EXPECT_EQ(verrou->lienPR1, rotations[0]);
            EXPECT_EQ(verrou->lienPR2, rotations[1]);
        }
        EXPECT_EQ(verrou->typeBlocage, 3);
        // The rotation stiffness of the cable becomes the penalty factor of the lock.
        EXPECT_FLOAT_EQ(verrou->Kpenalisation, 4e4f);
        EXPECT_EQ(verrou->VecteurLiaisonAxis, 0);
        EXPECT_EQ(verrou->PRL, nullptr);
    }
}

TEST_F(CableExport, CableThroughThreeElementsWithWindage) {
    t_Cable& cable = Cable("STAY", {"BOW", "MAST/Anc_1", "STERN"});
    cable.GetpCable().f_StructureCalculateDragCd0 = 0.8f;
    ASSERT_TRUE(Export(cable, t_modelType::MT_EF));
    // Three references still give a single cable: the ends are its first and last nodes and the
    // mast is an intermediate point, not the junction of two cables.
    EXPECT_EQ(Count<t_CST_TFL>(), 1);
    EXPECT_EQ(Count<t_CST_SFT>(), 1);
    const auto* sft = Find<t_CST_SFT>("STAY");
    ASSERT_NE(sft, nullptr);
    EXPECT_EQ(test::cst_name(sft->lienP1), "BOW - ");
    ASSERT_EQ(sft->PtsIntermediaires.size(), 1u);
    // The anchor part of a node name is in capitals in EF models, so Anc_1 is found as ANC_1. An
    // element exported as its own anchor has that part empty, as in "BOW - ".
    EXPECT_EQ(test::cst_name(sft->PtsIntermediaires[0]), "MAST - ANC_1");
    EXPECT_EQ(test::cst_name(sft->lienP2), "STERN - ");
    // From (2, 0, 0) to the mast top (0, 0, 2) is the square root of 8, about 2.83, and the other
    // side is the same, so about 5.66 in total.
    EXPECT_NEAR(sft->longueurNaturelleInitiale, 2 * std::sqrt(8.0f), 1e-5);
    const auto* fardage = Find<t_CST_Windage>("STAY");
    ASSERT_NE(fardage, nullptr);
    EXPECT_EQ(fardage->nGauss, 5);
    EXPECT_FLOAT_EQ(fardage->cd0, 0.8f);
    ASSERT_EQ(fardage->listeLiensCables.size(), 1u);
    // The windage refers to the cable object itself and not to a copy, so it follows the same
    // nodes.
    EXPECT_EQ(fardage->listeLiensCables[0], sft);
}

TEST_F(CableExport, CablesEndingOnOneAnchorShareItsNode) {
    // Ends the elements never exported: the first cable makes the node, the second finds it.
    ASSERT_TRUE(Export(Cable("C1", {"BOW", "NOWHERE/Top"}), t_modelType::MT_EF));
    ASSERT_TRUE(Export(Cable("C2", {"STERN", "NOWHERE/Top"}), t_modelType::MT_EF));
    const auto* c1 = Find<t_CST_SFT>("C1");
    const auto* c2 = Find<t_CST_SFT>("C2");
    ASSERT_NE(c1, nullptr);
    ASSERT_NE(c2, nullptr);
    // The pointers are compared, not the names: two nodes of equal name would leave the cables
    // unconnected.
    EXPECT_EQ(c1->lienP2, c2->lienP2);
    const auto* noeud = dynamic_cast<const t_CST_PTS*>(c1->lienP2);
    ASSERT_NE(noeud, nullptr);
    EXPECT_EQ(test::cst_name(noeud), "NOWHERE - TOP");
    // The source remains the cable that made the node, even after the second one uses it.
    EXPECT_EQ(noeud->source, "C1");
    EXPECT_EQ(noeud->Liberte, 0);
    ASSERT_NE(noeud->lienPAssoc, nullptr);
    // The node's position is held, while its associated rotation node is left free.
    EXPECT_EQ(noeud->lienPAssoc->Liberte, 1);
}

TEST_F(CableExport, IQSubElementsAndTrackLine) {
    t_Cable& cable = Cable("C", {"BOW", "STERN"});
    // Three sub-elements need two intermediate nodes, made by the cable between its ends.
    cable.GetpCable().f_SubElementNumber = 3;
    cable.GetpCable().f_IQ_System = "Sail_2_";
    ASSERT_TRUE(Export(cable, t_modelType::MT_IQ));
    const auto* sft = Find<t_CST_SFT>("C");
    ASSERT_NE(sft, nullptr);
    EXPECT_EQ(test::cst_name(sft->lienP1), "BOW");
    EXPECT_EQ(test::cst_name(sft->lienP2), "STERN");
    ASSERT_EQ(sft->PtsIntermediaires.size(), 2u);
    const auto* un = dynamic_cast<const t_CST_PTS*>(sft->PtsIntermediaires[0]);
    const auto* deux = dynamic_cast<const t_CST_PTS*>(sft->PtsIntermediaires[1]);
    ASSERT_NE(un, nullptr);
    ASSERT_NE(deux, nullptr);
    EXPECT_EQ(un->nomsCST[0], "C - PtInter1");
    EXPECT_EQ(un->nomsCST[1], "iq_Cmid");
    EXPECT_EQ(deux->nomsCST[0], "C - PtInter2");
    // Sail_2_ is stored as system 1, because systems are counted from zero.
    EXPECT_EQ(un->iSailSystem, 1);
    // The IQ model turns x round: the bow at model x -2, the stern at +2.
    EXPECT_VECT(un->Pos, {-2.0f / 3, 0, 0});
    // The cable is divided evenly: from -2 to 2 each part is 4/3 long, which puts the nodes at
    // -2/3 and 2/3.
    EXPECT_VECT(deux->Pos, {2.0f / 3, 0, 0});
    EXPECT_NEAR(sft->longueurNaturelleInitialeCableCompletForIQ, 4.0f, 1e-5);
    const auto* rail = Find<t_CST_RLS>("C");
    ASSERT_NE(rail, nullptr);
    // The track line lists the nodes from the first end to the last, including the intermediate
    // ones.
    EXPECT_EQ(Names(rail->listePTDPTSRLS),
              (std::vector<std::string>{"BOW", "C - PtInter1", "C - PtInter2", "STERN"}));
}

TEST_F(CableExport, IQCableWhoseEndElementWasNeverExported) {
    t_Cable& cable = Cable("C", {"BOW", "GHOST/Top", "STERN"});
    cable.GetpCable().f_SubElementNumber = 2;
    ASSERT_TRUE(Export(cable, t_modelType::MT_IQ));
    // Unlike the EF case, a missing element is not replaced by a new node in an IQ model. The
    // cable object is left out, and the track line runs through the nodes that were found.
    EXPECT_EQ(Count<t_CST_SFT>(), 0);
    EXPECT_EQ(Find("GHOST|Top"), nullptr);
    const auto* rail = Find<t_CST_RLS>("C");
    ASSERT_NE(rail, nullptr);
    EXPECT_EQ(Names(rail->listePTDPTSRLS), (std::vector<std::string>{"BOW", "STERN"}));
}

TEST_F(CableExport, HeadStayFillsTheLuffFromTheTop) {
    // The references run from the bow up to the mast, yet the luff list must come out with the
    // mast end first. The order in which a cable is described therefore does not carry over to
    // this list.
    ASSERT_TRUE(Export(Cable("HeadStay", {"BOW", "MAST/Anc_1"}), t_modelType::MT_EF));
    EXPECT_EQ(Names(suivi->f_IQ_listePTSPTD_LuffSpline2Points),
              (std::vector<std::string>{"MAST - ANC_1", "BOW - "}));
}

} // namespace
} // namespace tv
