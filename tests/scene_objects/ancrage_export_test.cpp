// The anchor point in a structural model.
#include "cst_tree_lines.h"
#include "foundation/mat44.h"
#include "platform/string_list.h"
#include "rig/repere_mat.h"
#include "rig/structural_elements.h"
#include "rig/structural_model.h"
#include "rig_test_elements.h"
#include "scene_objects/ancrage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tv {
namespace {

using Lines = std::vector<std::string>;
using test::add;

// A snapshot of one export. The lines are copies, so they remain valid after the next Export
// replaces the model.
struct Exported {
    bool result = false;
    Lines lines;
};

// An anchor at (1, 2, 3) of the scene, exported alone into a new model of the given type.
class AnchorExport : public ::testing::Test {
protected:
    // The scene owns the new anchor; the reference returned is valid until Clear removes it.
    t_Ancrage& Anchor(const std::string& p_nom, int32_t p_mode, const std::string& p_iq = "") {
        auto p = std::make_unique<t_pAncrage>();
        p->nom = p_nom;
        p->posi = {1, 2, 3};
        p->f_StructureAttachmentMode = p_mode;
        p->f_IQ_System = p_iq;
        t_Ancrage& a = add(scene, std::make_unique<t_Ancrage>(std::move(p)));
        scene.reassigne_scene(&scene);
        return a;
    }
    // Each call starts a new model, so references obtained from Node earlier are no longer valid.
    // The list of exported names is not reset here: an anchor exported once would be refused the
    // second time unless that list is cleared in between.
    Exported Export(t_Ancrage& p_anchor, t_modelType p_type) {
        suivi = std::make_unique<t_SuiviModelFile>(p_type, 1, false);
        Exported e;
        // Both matrices are the identity, so a difference between scene and model positions comes
        // from the axes of the model type alone.
        e.result = p_anchor.CompleterListeElementCSTFile(mat44_identity(), mat44_identity(), suivi.get(),
                                                         &suivi->GetListeObjRoot(), true, nullptr, false,
                                                         false, &exportes, &scene, nullptr, nullptr, false);
        e.lines = test::cst_tree_lines(suivi->GetListeObjRoot());
        return e;
    }
    void Clear() {
        // The first element is removed repeatedly because the indices shift down after each
        // removal.
        while (scene.Getelements().GetCount() > 0)
            scene.retirer_element_at_indice(0);
        exportes.Clear();
    }
    // Node 0 is the anchor's position node and node 1 its rotation node. The cast is to a
    // reference, so an object of another class throws and fails the test rather than giving a null
    // pointer.
    t_CST_PTS& Node(int32_t p_indice) {
        return dynamic_cast<t_CST_PTS&>(*suivi->GetListeObjRoot().Getelements().get_element(p_indice));
    }

    t_elt3d_complexe scene;
    std::unique_ptr<t_SuiviModelFile> suivi;
    // Names of the elements already exported. The export reads it to refuse a second pass and adds
    // to it on success.
    TStringList exportes;
};

// Each line holds the depth, class, name, source element, position and links, separated by bars.
// Names of IQ nodes can contain a bar themselves, as in A|quat, so a line cannot simply be split
// at the bars.
const std::string kRoot = "0|t_CST_listeObject|***ROOT***|||";

TEST_F(AnchorExport, FreeAndFixedNodes) {
    // The attachment mode decides freedom and blocked: mode 1 gives free nodes, modes 0 and 2 give
    // fixed ones, and the case with mode 2 also expects a rotation blocking.
    struct Case {
        const char* what;
        int32_t mode;
        t_modelType type;
        Lines lines;
        int32_t freedom;
        bool blocked;
    };
    // The EF model turns the scene's z up into its y; the IQ model turns x round.
    for (const Case& c :
         {Case{"free",
               1,
               t_modelType::MT_EF,
               {kRoot, "1|t_CST_PTS|A - |A|1,-3,2|lienPAssoc=A - QUAT", "1|t_CST_PTS|A - QUAT|A|0,0,0|"},
               1,
               false},
          Case{"fixed",
               0,
               t_modelType::MT_EF,
               {kRoot, "1|t_CST_PTS|A - |A|1,-3,2|lienPAssoc=A - QUAT", "1|t_CST_PTS|A - QUAT|A|0,0,0|"},
               0,
               false},
          Case{"fixed in IQ",
               2,
               t_modelType::MT_IQ,
               {kRoot, "1|t_CST_PTS|A|A|-1,2,3|lienPAssoc=A|quat", "1|t_CST_PTS|A|quat|A|0,0,0|"},
               0,
               true},
          Case{"free in IQ",
               1,
               t_modelType::MT_IQ,
               {kRoot, "1|t_CST_PTS|A|A|-1,2,3|lienPAssoc=A|quat", "1|t_CST_PTS|A|quat|A|0,0,0|"},
               1,
               false}}) {
        SCOPED_TRACE(c.what);
        // Every case reuses the name A, so the former anchor and its exported name must go first,
        // or the export would be refused.
        Clear();
        exportes.Clear();
        const Exported e = Export(Anchor("A", c.mode), c.type);
        EXPECT_TRUE(e.result);
        // The point (1, 2, 3) becomes (1, -3, 2) in the EF model, that is (x, -z, y), and (-1, 2,
        // 3) in the IQ model. The rotation node stays at zero because it carries no position.
        EXPECT_EQ(e.lines, c.lines);
        EXPECT_EQ(Node(0).Liberte, c.freedom);
        EXPECT_EQ(Node(1).Liberte, c.freedom);
        EXPECT_EQ(Node(1).Nature, t_NaturePTS::NPTS_Rot);
        // The name has no number after a colon, so the node gets no index.
        EXPECT_EQ(Node(0).indice, -1);
        const t_CST_BlocageRotPoint_IQ* blocking = Node(0).blocageRotPoint_IQ.get();
        ASSERT_EQ(blocking != nullptr, c.blocked);
        if (blocking != nullptr) {
            EXPECT_TRUE(blocking->BlocageAxeLocalX && blocking->BlocageAxeLocalY &&
                        blocking->BlocageAxeLocalZ);
            EXPECT_VECT(blocking->AxeLocalY, {0, 1, 0});
        }
        EXPECT_EQ(exportes.GetText(), "A\r\n");
    }
}

TEST_F(AnchorExport, NodeIndexAndSailSystem) {
    struct Case {
        const char* name;
        const char* iq;
        int32_t index;
        int32_t system;
    };
    // An index is read from a whole number after the colon: A:7 gives 7, but A:7a and A7 give -1.
    // Sail_2_ gives system 1, counted from zero, and suppresses the index. Sail_3_ is not taken as
    // a system, nor is sail_2_, since case matters; with the latter the index 7 is kept.
    for (const Case& c : {Case{"A:7", "", 7, -1}, Case{"A:7a", "", -1, -1}, Case{"A7", "Sail_3_", -1, -1},
                          Case{"A:7", "Sail_2_", -1, 1}, Case{"A:7", "sail_2_", 7, -1}}) {
        SCOPED_TRACE(std::string(c.name) + " " + c.iq);
        Clear();
        exportes.Clear();
        ASSERT_TRUE(Export(Anchor(c.name, 1, c.iq), t_modelType::MT_IQ).result);
        EXPECT_EQ(Node(0).indice, c.index);
        EXPECT_EQ(Node(0).iSailSystem, c.system);
        EXPECT_EQ(Node(1).iSailSystem, c.system);
    }
    // Outside IQ models an anchor's node has no index.
    Clear();
    exportes.Clear();
    ASSERT_TRUE(Export(Anchor("A:7", 0), t_modelType::MT_EF).result);
    EXPECT_EQ(Node(0).indice, -1);
}

TEST_F(AnchorExport, WhenNothingIsAdded) {
    // The word Undefined as sail system keeps an anchor out of IQ models. A refusal must leave
    // both the model and the exported names untouched.
    t_Ancrage& undefined = Anchor("U", 1, "Undefined");
    EXPECT_FALSE(Export(undefined, t_modelType::MT_IQ).result);
    EXPECT_EQ(test::cst_tree_lines(suivi->GetListeObjRoot()), Lines{kRoot});
    EXPECT_EQ(exportes.GetCount(), 0);
    // Other models export it.
    EXPECT_TRUE(Export(undefined, t_modelType::MT_EF).result);

    t_Ancrage& done = Anchor("DONE", 1);
    exportes.Clear();
    // Entering the name beforehand stands for an earlier export, which is enough to have the
    // anchor refused.
    exportes.Add("DONE");
    EXPECT_FALSE(Export(done, t_modelType::MT_EF).result);
    EXPECT_EQ(test::cst_tree_lines(suivi->GetListeObjRoot()), Lines{kRoot});
}

TEST(AnchorExportInFrame, RelativeNodeOnTheFramesFreeNode) {
    t_elt3d_complexe scene;
    scene.Setidentificateur("SCENE");
    // The mast publishes its anchor HOUNDS 10 above the origin. The frame refers to it, which puts
    // the frame's node at (0, -10, 0) in the model.
    add(scene, std::make_unique<test::Publisher>("MAST",
                                                 std::vector<test::PublishedAnchor>{{"HOUNDS", {0, 0, 10}}}));
    auto& boat = add(scene, std::make_unique<t_repere_cplx>());
    boat.Setidentificateur("BOAT");
    auto frameParams = std::make_unique<t_pRepere_Mat>();
    frameParams->nom = "FRAME";
    frameParams->f_RefPt1 = "MAST";
    frameParams->f_RefInternePt1 = "HOUNDS";
    frameParams->f_StructureRotationMode = 2;
    auto& frame = add(boat, std::make_unique<t_repere_mat>(std::move(frameParams)));
    auto anchorParams = std::make_unique<t_pAncrage>();
    anchorParams->nom = "A";
    anchorParams->posi = {0.5f, 0, 0};
    add(frame, std::make_unique<t_Ancrage>(std::move(anchorParams)));
    scene.reassigne_scene(&scene);
    scene.Recalculer3D();

    t_SuiviModelFile suivi(t_modelType::MT_EF, 1, false);
    TStringList exportes;
    ASSERT_TRUE(scene.CompleterListeElementCSTFile(mat44_identity(), mat44_identity(), &suivi,
                                                   &suivi.GetListeObjRoot(), true, nullptr, false, true,
                                                   &exportes, &scene, nullptr, nullptr, false));
    // The frame's part, its list and the anchor's node in it; the mast's nodes left out.
    std::vector<std::string> nodes;
    // Lines are kept when the source element is the frame or the anchor, which drops the mast's
    // nodes. Cutting at the first bar removes the depth, so the comparison does not depend on
    // nesting.
    for (const std::string& line : test::cst_tree_lines(suivi.GetListeObjRoot()))
        if (line.find("|FRAME|") != std::string::npos || line.find("|A|") != std::string::npos)
            nodes.push_back(line.substr(line.find('|') + 1));
    EXPECT_EQ(nodes, (Lines{"t_CST_PTS|FRAME - MOVEPT|FRAME|0,-10,0|lienPAssoc=FRAME - MOVEROT",
                            "t_CST_PTS|FRAME - MOVEROT|FRAME|0,0,0|",
                            "t_CST_LSN|FRAME - LINKPOS|FRAME||lienP1=MAST - HOUNDS;lienP2=FRAME - MOVEPT",
                            "t_CST_LSQ|FRAME - LINKROT|FRAME||lienPR1=MAST - QUAT;lienPR2=FRAME - MOVEROT",
                            "t_CST_listeObject|FRAME|||",
                            "t_CST_PTD|A - |A|0.5,-10,0|lienP=FRAME - MOVEPT;lienPr=FRAME - MOVEROT"}));
    const auto* relative =
        dynamic_cast<const t_CST_PTD*>(suivi.GetListeObjRoot().RecherchePTDByIdent("A - ", true, false));
    ASSERT_NE(relative, nullptr);
    // The node stores its position relative to the frame, (0.5, 0, 0), whereas the listing above
    // shows it in the model, at (0.5, -10, 0).
    EXPECT_VECT(relative->GetPos(), {0.5f, 0, 0});
}

} // namespace
} // namespace tv
