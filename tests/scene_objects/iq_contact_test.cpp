// The contact line-to-polyline element: its block, its references and the contact it adds to an
// IQ structural model built by hand.
#include "cst_tree_lines.h"
#include "des_text.h"
#include "foundation/mat44.h"
#include "listing.h"
#include "rig/structural_elements.h"
#include "rig/structural_model.h"
#include "rig_test_elements.h"
#include "scene_objects/iq_contact.h"
#include "support/source_paths.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tv {
namespace {

using Lines = std::vector<std::string>;

// Checks the text form in three ways: a hand-written block brought to the writer's form, that
// output read and written again unchanged, and a copy of the element giving the same lines.
TEST(IQContact, BlockRoundTrip) {
    // Names come in lower case and some values with extra blanks. The reader upper-cases and trims
    // them, so "sail_1_main" is stored as "SAIL_1_MAIN" and "  2 " as "2".
    const Lines block{"[ELEMIQCONTACTLINETOPOLYLINE", "nom=K", "code=Symetrique",
                      "description=(1, 7, 2, sail_1_main, 3,  2 , straight, trk, 0.05, 2500)", "]"};
    t_elt3d_complexe scene;
    auto& k = test::read_last<t_ElemIQContactLineToPolyline>(block, scene);
    const t_pElemIQContactLineToPolyline& p = k.pElemIQContactLineToPolyline();
    EXPECT_TRUE(k.GetExcludedFromTrimmingPreProcess());
    EXPECT_EQ(p.f_ContactLineID, 7);
    EXPECT_EQ(p.f_Polyline_ParentID, "SAIL_1_MAIN");
    EXPECT_EQ(p.f_Polyline_ElemID, "2");
    EXPECT_EQ(k.Getgenre(), "ELEMIQCONTACTLINETOPOLYLINE");
    // Lines absent from the input, such as the colour and the position, are written with their
    // default values. The 0.05 passes through single precision and is printed with 15 significant
    // digits, hence 0.0500000007450581, whereas 2500 is exact and stays short.
    const Lines expected{"[ELEMIQCONTACTLINETOPOLYLINE",
                         "nom=K",
                         "visible=1",
                         "couleur=(255,0,0,255)",
                         "position=(0,0,0)",
                         "angles=(0,0,0)",
                         "description=(1, 7, 2, SAIL_1_MAIN, 3, 2, STRAIGHT, TRK, 0.0500000007450581, 2500)",
                         "]"};
    // No mirror code is written.
    EXPECT_EQ(test::written(k), expected);
    // The second read gets a scene of its own, so the K read first has no part in the result.
    t_elt3d_complexe again;
    EXPECT_EQ(test::written(test::read_last<t_ElemIQContactLineToPolyline>(expected, again)), expected);
    EXPECT_EQ(test::written(*k.get_copy()), expected);
    // The element has nothing to show in 3D: it has no node at all, and its mesh still counts as
    // done.
    EXPECT_EQ(k.GetNoeuds().GetCount(), 0);
    EXPECT_TRUE(k.Getmaillage_Ok());

    // The line stops after three values. The contact line number is still taken from the second
    // one, and the radius and bulk modulus, which the line does not reach, come out as 0 and
    // 1000000.
    t_pElemIQContactLineToPolyline court;
    court.DES_InitFromLigneDescription("description=(0, 4, 1)");
    EXPECT_EQ(court.f_ContactLineID, 4);
    EXPECT_EQ(court.f_Radius, 0);
    EXPECT_EQ(court.f_BulkModulus, 1000000);
    // -1 stands for "no line number" in a record that has read no description, so 0 remains usable
    // as a number.
    EXPECT_EQ(t_pElemIQContactLineToPolyline().f_ContactLineID, -1);
}

// The element shows its references as a list of two entries that can be renamed by index. The
// names are always asked for in the same order, so an index obtained from the list can be given
// back to the setter.
TEST(IQContact, References) {
    auto p = std::make_unique<t_pElemIQContactLineToPolyline>();
    p->nom = "K";
    p->f_Polyline_ParentID = "MAIN";
    p->f_Polyline_ElemID = "-1";
    t_ElemIQContactLineToPolyline k(std::move(p));
    TStringList refs;
    TStringList correspondants;
    TStringList internes;
    // The fourth argument is filled in step with the references, one owner name for each entry, so
    // K appears twice even though the second reference is empty. The internal references also have
    // two entries, which keeps the indexes of the lists aligned.
    k.GetRefElementDependants(refs, false, false, &correspondants);
    k.GetRefInterneElementDependants(internes, false, false);
    // The "-1" given as f_Polyline_ElemID does not appear in the list; the second entry is empty.
    EXPECT_EQ(test::lines_of(refs), (Lines{"MAIN", ""}));
    EXPECT_EQ(test::lines_of(correspondants), (Lines{"K", "K"}));
    EXPECT_EQ(test::lines_of(internes), (Lines{"", ""}));
    k.SetNomRefElementDependant(0, "JIB");
    // Index 5 is past the two entries and still lands on the second one: the list read back below
    // is "JIB", "3". Setting the internal reference to "X" changes neither of them.
    k.SetNomRefElementDependant(5, "3");
    k.SetNomRefInterneElementDependant(0, "X");
    refs.Clear();
    k.GetRefElementDependants(refs, false, false, nullptr);
    EXPECT_EQ(test::lines_of(refs), (Lines{"JIB", "3"}));
    // With the third argument true, an element that is not to be drawn reports no reference. The
    // calls above pass false there.
    k.SetaDessiner(false);
    refs.Clear();
    k.GetRefElementDependants(refs, false, true, nullptr);
    EXPECT_EQ(refs.GetCount(), 0);
}

// An IQ model holding the sail "SAIL_1_MAIN" with three battens of two nodes, a straight cable
// "STRAIGHT", a cable "BENT" through an intermediate node, two track lines "TWIN" beside a cable
// "TWIN", a track line "RAIL" with nodes and one "BARE" without.
class ContactExport : public ::testing::Test {
protected:
    ContactExport() : suivi(t_modelType::MT_IQ, 1, false) {
        t_CST_listeObject& root = suivi.GetListeObjRoot();
        const auto node = [&](const std::string& p_nom) {
            auto n = std::make_unique<t_CST_PTS>();
            n->SetNomCST(p_nom);
            // The raw pointer is taken before the move, because n is null afterwards. The root
            // owns the node from then on, and the cables, battens and track lines only point to
            // it.
            t_CST_PTS* raw = n.get();
            root.ajouter_element(std::move(n));
            return raw;
        };
        // Each batten lists its luff node before its leech node, and the polyline expected from a
        // batten follows that order. The battens go in as entry 0 of the per-sail list, the same
        // position as the only sail record below.
        std::vector<ElementRefs> lattes;
        for (const char* latte : {"B0", "B1", "B2"})
            lattes.push_back({node(std::string(latte) + "_LUFF"), node(std::string(latte) + "_LEECH")});
        suivi.f_listePTSPTD_Battens_ParVoile.push_back(lattes);
        // The identifier is in mixed case while the description reader upper-cases its names; the
        // sail must be found all the same.
        sail.Setidentificateur("Sail_1_Main");
        auto record = std::make_unique<t_SuiviModelSail>();
        record->f_SailObject = &sail;
        suivi.f_SailsInfos.ajouter(std::move(record));
        // Intermediate nodes are created while the arguments are evaluated, so BENT_MID enters the
        // root before BENT_P1, BENT_P2 and the cable itself. Changing this changes the order of
        // the children in the tree.
        const auto cable = [&](const std::string& p_nom, ElementRefs p_milieu) {
            auto c = std::make_unique<t_CST_SFT>();
            c->nomCST = p_nom;
            c->lienP1 = node(p_nom + "_P1");
            c->lienP2 = node(p_nom + "_P2");
            c->PtsIntermediaires = std::move(p_milieu);
            root.ajouter_element(std::move(c));
        };
        cable("STRAIGHT", {});
        cable("BENT", {node("BENT_MID")});
        cable("TWIN", {node("TWIN_MID")});
        const auto rail = [&](const std::string& p_nom, ElementRefs p_noeuds) {
            auto r = std::make_unique<t_CST_RLS>();
            r->nomCST = p_nom;
            r->listePTDPTSRLS = std::move(p_noeuds);
            root.ajouter_element(std::move(r));
        };
        // Two track lines share the name TWIN, so the name does not single out one of them;
        // neither has nodes that could be mistaken for those of the cable TWIN.
        rail("TWIN", {});
        rail("TWIN", {});
        rail("RAIL", {node("RAIL_A"), node("RAIL_B")});
        rail("BARE", {});
    }

    // Exports a new element named K built from the description, and returns the contact it added
    // to the root, or null when the root did not grow. The outcome is judged by the child count,
    // independently of the returned flag, which goes to pv_resultat when asked for.
    t_CST_IQContactLineToPolyline* Export(const std::string& p_description, bool* pv_resultat = nullptr) {
        auto p = std::make_unique<t_pElemIQContactLineToPolyline>();
        p->nom = "K";
        p->DES_InitFromLigneDescription(p_description);
        elements.push_back(std::make_unique<t_ElemIQContactLineToPolyline>(std::move(p)));
        const size_t avant = static_cast<size_t>(suivi.GetListeObjRoot().Getelements().GetCount());
        // The list carries what was exported from one call to the next, so each new element starts
        // with an empty one. The repeat in StraightCableAgainstABatten leaves it filled and gets
        // nothing more.
        exportes.Clear();
        const bool resultat = elements.back()->CompleterListeElementCSTFile(
            mat44_identity(), mat44_identity(), &suivi, &suivi.GetListeObjRoot(), true, nullptr, false, false,
            &exportes, nullptr, nullptr, nullptr, true);
        if (pv_resultat != nullptr)
            *pv_resultat = resultat;
        const t_liste_elements_3d& enfants = suivi.GetListeObjRoot().Getelements();
        if (static_cast<size_t>(enfants.GetCount()) == avant)
            return nullptr;
        // The contact is expected as the last child. The cast also gives null if something else
        // was added last.
        return dynamic_cast<t_CST_IQContactLineToPolyline*>(enfants.get_element(enfants.GetCount() - 1));
    }

    static std::vector<std::string> Noms(const ElementRefs& p_noeuds) {
        std::vector<std::string> noms;
        for (const t_element3D* n : p_noeuds)
            noms.push_back(test::cst_name(n));
        return noms;
    }

    t_SuiviModelFile suivi;
    t_CST_NUL sail;
    TStringList exportes;
    // Keeps each exported element alive until the end of the test, so that back() can be exported
    // a second time.
    std::vector<std::unique_ptr<t_ElemIQContactLineToPolyline>> elements;
};

TEST_F(ContactExport, StraightCableAgainstABatten) {
    bool resultat = false;
    t_CST_IQContactLineToPolyline* k =
        Export("description=(0, 7, 0, sail_1_main, 0, 2, STRAIGHT, , 0.02, 5000)", &resultat);
    EXPECT_TRUE(resultat);
    ASSERT_NE(k, nullptr);
    // The straight cable is turned into a contact segment, and the line number 7 of the
    // description gives way to -1. The table in PolylineSources shows the two going together: 7
    // remains wherever there is no segment.
    EXPECT_EQ(k->idContactLine, -1);
    EXPECT_EQ(k->SailRef, "SAIL_1_MAIN");
    ASSERT_NE(k->ContactSegment, nullptr);
    EXPECT_FLOAT_EQ(k->ContactSegment->Radius, 0.02f);
    EXPECT_FLOAT_EQ(k->ContactSegment->BulkModulus, 5000);
    // Compares the whole tree, not just the contact, so an unwanted extra child or a changed node
    // would show up too.
    EXPECT_TRUE(
        test::matches_cst_listing(test::cst_tree_lines(suivi.GetListeObjRoot()),
                                  std::string(TV_SCENE_OBJECTS_TEST_DATA) + "/contact_export_iq.txt"));
    // The same element again: nothing more.
    const int32_t n = suivi.GetListeObjRoot().Getelements().GetCount();
    EXPECT_FALSE(elements.back()->CompleterListeElementCSTFile(
        mat44_identity(), mat44_identity(), &suivi, &suivi.GetListeObjRoot(), true, nullptr, false, false,
        &exportes, nullptr, nullptr, nullptr, true));
    EXPECT_EQ(suivi.GetListeObjRoot().Getelements().GetCount(), n);
}

// All cases export into the same model, so the root keeps growing. Earlier contacts do not disturb
// later cases, since Export looks only at the last child.
TEST_F(ContactExport, PolylineSources) {
    struct ContactSourceCase {
        const char* description;
        std::vector<std::string> noeuds;
        // Filled only when a batten is really found: the sail named with batten 5 leaves it empty,
        // although the sail exists.
        const char* sailRef;
        bool segment;
        int32_t idContactLine;
        bool rls;
    };
    // The sixth value picks a batten counted from 0: "0" gives B0, 5 is past the three battens,
    // and "abc" acts like -1. MAST is no sail of the model, so those cases depend on the track
    // name in eighth place.
    const std::vector<ContactSourceCase> cases{
        // A cable through an intermediate node makes no segment and keeps the line number.
        {"description=(0, 7, 0, SAIL_1_MAIN, 0, 0, BENT, , 0.02, 5000)",
         {"B0_LUFF", "B0_LEECH"},
         "SAIL_1_MAIN",
         false,
         7,
         false},
        // Past the battens, or no batten at all: no polyline.
        {"description=(0, 7, 0, SAIL_1_MAIN, 0, 5, STRAIGHT, , 0, 5000)", {}, "", true, -1, false},
        {"description=(0, 7, 0, SAIL_1_MAIN, 0, -1, BENT, , 0, 5000)", {}, "", false, 7, false},
        {"description=(0, 7, 0, SAIL_1_MAIN, 0, abc, BENT, , 0, 5000)", {}, "", false, 7, false},
        // Two track lines of that name: the cable of that name.
        {"description=(0, 7, 0, MAST, 0, -1, , TWIN, 0, 5000)",
         {"TWIN_P1", "TWIN_MID", "TWIN_P2"},
         "",
         false,
         7,
         false},
        // One track line: its nodes, or the line itself when it has none.
        {"description=(0, 7, 0, MAST, 0, -1, , RAIL, 0, 5000)", {"RAIL_A", "RAIL_B"}, "", false, 7, false},
        {"description=(0, 7, 0, MAST, 0, -1, , BARE, 0, 5000)", {}, "", false, 7, true},
        // Nothing of that name.
        {"description=(0, 7, 0, MAST, 0, -1, NONE, NONE, 0, 5000)", {}, "", false, 7, false},
    };
    for (const ContactSourceCase& c : cases) {
        SCOPED_TRACE(c.description);
        t_CST_IQContactLineToPolyline* k = Export(c.description);
        ASSERT_NE(k, nullptr);
        EXPECT_EQ(Noms(k->listePTSPTDPolyline), c.noeuds);
        EXPECT_EQ(k->SailRef, c.sailRef);
        EXPECT_EQ(k->ContactSegment != nullptr, c.segment);
        EXPECT_EQ(k->idContactLine, c.idContactLine);
        EXPECT_EQ(k->RLSPolyline != nullptr, c.rls);
        if (c.rls) {
            EXPECT_EQ(k->RLSPolyline->nomCST, "BARE");
        }
    }
}

} // namespace
} // namespace tv
