// The walk of a scene that fills a structural model, with leaves that write one separator each.
#include "cst_tree_lines.h"
#include "platform/string_list.h"
#include "rig/structural_elements.h"
#include "rig/structural_model.h"
#include "rig_test_elements.h"
#include "scene/elt3d_complexe.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tv {
namespace {

using Lines = std::vector<std::string>;

// A leaf that refers to the elements named in refs and writes one separator named after itself,
// once per model.
class Leaf : public t_element3D {
public:
    explicit Leaf(const std::string& p_nom) { Setidentificateur(p_nom); }
    std::unique_ptr<t_element3D> get_copy() const override { return std::make_unique<Leaf>(*this); }
    // Answers with a plain field, so a test can decide whether the leaf belongs to the pre-process
    // model or the main one.
    bool GetExcludedFromTrimmingPreProcess() const override { return excluded; }
    // The names go in unchecked: a test may list an element that does not exist, an empty name or
    // the leaf itself, and the walk has to cope with it.
    void GetRefElementDependants(TStringList& pv_noms, bool, bool, TStringList*) override {
        for (const std::string& ref : refs)
            pv_noms.Add(ref);
    }

    std::vector<std::string> refs;
    bool excluded = false;

    // get_copy goes through make_unique, which needs a copy constructor it can reach from outside
    // the class.
    Leaf(const Leaf&) = default;

protected:
    // Does not ask for a structural list, so a leaf can get as far as ExportCSTObjects with
    // another kind of list; the null check there covers that case.
    bool RefusesCSTExport(const CSTExportContext& p_export) const override {
        return IsCSTExportRefused(*this, p_export, {.needsStructuralList = false});
    }
    // Returns true once the separator is in the list and false when the target is no structural
    // list, in which case nothing is written.
    bool ExportCSTObjects(const CSTExportContext& p_export) override {
        auto* liste = GetCSTList(p_export);
        if (liste == nullptr)
            return false;
        auto nul = std::make_unique<t_CST_NUL>();
        nul->nomCST = Getidentificateur();
        // The list takes ownership of the separator, so nul is empty after this line.
        liste->ajouter_element(std::move(nul));
        return true;
    }
};

using test::add;

// The defaults describe an unforced pre-process export of the whole scene. A test names just the
// fields it changes, as in Export({.single = &c}).
struct Options {
    bool trim = true;
    bool force = false;
    bool iq = false;
    t_element3D* single = nullptr;
    // Held as a bare pointer, so the set has to outlive the Export call that uses it.
    const ElementRefs* exclus = nullptr;
};

class Walk : public ::testing::Test {
protected:
    Walk() { scene.Setidentificateur("SCENE"); }

    // The scene's elements know it as their scene.
    Lines Export(const Options& p_options = {}) {
        // Has to come after the test has added its elements and before the walk, because the
        // elements look up their scene during the export.
        scene.reassigne_scene(&scene);
        // The tree and the recorded names live in the fixture, so a second Export in one test adds
        // to the result of the first instead of starting afresh.
        scene.CompleterListeElementCSTFile(mat44_identity(), mat44_identity(), &suivi,
                                           &suivi.GetListeObjRoot(), p_options.trim, p_options.exclus,
                                           p_options.force, true, &exportes, &scene, p_options.single,
                                           nullptr, p_options.iq);
        return test::cst_tree_lines(suivi.GetListeObjRoot());
    }

    t_elt3d_complexe scene;
    t_SuiviModelFile suivi{t_modelType::MT_EF, 1, false};
    // Names of the elements already exported, in the order they were recorded. A name found here
    // keeps its element from being written again.
    TStringList exportes;
};

// Each expected line starts with the depth in the tree, then the type and the name. The root list
// has depth 0 and the scene's own list depth 1.
const std::string kRoot = "0|t_CST_listeObject|***ROOT***|||";
const std::string kSceneList = "1|t_CST_listeObject|SCENE|||";

// Builds the line expected for a separator: nul(2, "A") gives "2|t_CST_NUL|A|||".
std::string nul(int p_profondeur, const std::string& p_nom) {
    return std::to_string(p_profondeur) + "|t_CST_NUL|" + p_nom + "|||";
}

// Calls the leaf directly to see its return value. In the cases below, a visible leaf enters the
// pre-process model unless it is excluded and the IQ flag is off; it enters the main model when it
// is excluded or forced. A hidden leaf stays out even when forced.
TEST_F(Walk, WhichLeavesTakePart) {
    struct Case {
        const char* what;
        bool visible;
        bool excluded;
        Options options;
        bool takesPart;
    };
    const std::vector<Case> cases{
        {"visible, pre-process model", true, false, {}, true},
        {"hidden", false, false, {}, false},
        {"hidden, forced", false, false, {.force = true}, false},
        {"excluded from the pre-process", true, true, {}, false},
        {"excluded, main model", true, true, {.trim = false}, true},
        {"not excluded, main model", true, false, {.trim = false}, false},
        {"forced into the main model", true, false, {.trim = false, .force = true}, true},
        {"IQ, pre-process", true, true, {.iq = true}, true},
        {"IQ, main model", true, false, {.trim = false, .iq = true}, false},
    };
    // Scene, model and name list are built anew for each case, since a name recorded by one case
    // would keep the leaf out of the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        t_elt3d_complexe fresh;
        t_SuiviModelFile build(t_modelType::MT_EF, 1, false);
        TStringList names;
        fresh.Setidentificateur("SCENE");
        Leaf& leaf = add(fresh, std::make_unique<Leaf>("A"));
        leaf.SetaDessiner(c.visible);
        leaf.excluded = c.excluded;
        fresh.reassigne_scene(&fresh);
        const bool result = leaf.CompleterListeElementCSTFile(
            mat44_identity(), mat44_identity(), &build, &build.GetListeObjRoot(), c.options.trim, nullptr,
            c.options.force, true, &names, &fresh, nullptr, nullptr, c.options.iq);
        EXPECT_EQ(result, c.takesPart);
        // The name is recorded exactly when the call reports success, so a leaf that was turned
        // away can still be exported later.
        EXPECT_EQ(names.IndexOf("A") >= 0, c.takesPart);
    }
}

TEST_F(Walk, CompositesOpenListsAndDropEmptyOnes) {
    add(scene, std::make_unique<Leaf>("A"));
    auto& frame = add(scene, std::make_unique<t_repere_cplx>());
    frame.Setidentificateur("FRAME");
    add(frame, std::make_unique<Leaf>("B"));
    auto& empty = add(scene, std::make_unique<t_repere_cplx>());
    empty.Setidentificateur("EMPTY");
    // The one child of EMPTY is hidden, so the list of EMPTY would hold nothing and must not show
    // up in the tree.
    add(empty, std::make_unique<Leaf>("HIDDEN")).SetaDessiner(false);
    // A composite whose polylines are not drawn opens nothing.
    auto& undrawn = add(scene, std::make_unique<t_elt3d_complexe>());
    t_ensemble_a_dessiner parts = t_ensemble_a_dessiner::All();
    parts.Exclude(DrawPart::DMAILLAGE);
    undrawn.Setensemble_a_dessiner(parts);
    add(undrawn, std::make_unique<Leaf>("C"));

    // A and the list of FRAME sit side by side at depth 2, and B is one level deeper. EMPTY leaves
    // no line, and neither does C, whose parent is not drawn.
    EXPECT_EQ(Export(), (Lines{kRoot, kSceneList, nul(2, "A"), "2|t_CST_listeObject|FRAME|||", nul(3, "B")}));
    // Composites that merely open a list are not recorded: FRAME is missing here although its list
    // was written. GetText ends each name with a carriage return and a line feed.
    EXPECT_EQ(exportes.GetText(), "A\r\nB\r\n");
}

TEST_F(Walk, ExcludedChildrenAreLeftOut) {
    Leaf& a = add(scene, std::make_unique<Leaf>("A"));
    add(scene, std::make_unique<Leaf>("B"));
    // The set holds addresses, not names, so it excludes this very object.
    const ElementRefs exclus{&a};
    EXPECT_EQ(Export({.exclus = &exclus}), (Lines{kRoot, kSceneList, nul(2, "B")}));
}

TEST_F(Walk, ReferencesFirstAndNothingTwice) {
    Leaf& a = add(scene, std::make_unique<Leaf>("A"));
    // One reference that resolves, one that names no element and one that is empty. The last two
    // must neither stop the export of A nor leave a line.
    a.refs = {"ANCHOR", "MISSING", ""};
    add(scene, std::make_unique<Leaf>("ANCHOR"));

    // The anchor is exported first, as the single element of a walk of the scene.
    const Lines once{kRoot, kSceneList, "2|t_CST_listeObject|SCENE|||", nul(3, "ANCHOR"), nul(2, "A")};
    // ANCHOR is also a child of the scene and would come after A. Having been written for the
    // reference, it is passed over when the walk reaches it.
    EXPECT_EQ(Export(), once);
    // The second walk finds both names recorded and adds nothing, not even an empty list for the
    // scene.
    EXPECT_EQ(Export(), once);
}

// A frame with a part of its own, written once per model.
class Holder : public t_repere_cplx {
public:
    explicit Holder(const std::string& p_nom) { Setidentificateur(p_nom); }
    // Writes into the list that holds the frame, not into the frame's own list, so the LOCAL line
    // stands at the same depth as the frame's list and before it.
    void CompleterListeElementCSTFileLocal(const t_mat44&, const t_mat44&, t_SuiviModelFile*,
                                           t_elt3d_complexe* p_liste, bool, const ElementRefs*, bool, bool,
                                           TStringList* p_exportes, t_elt3d_complexe*, t_element3D*,
                                           t_elt3d_complexe*, bool) override {
        // The walk may come by the same frame more than once while it follows a single element;
        // the recorded name keeps the part from being written twice.
        if (p_exportes->IndexOf(Getidentificateur()) >= 0)
            return;
        p_exportes->Add(Getidentificateur());
        auto nul = std::make_unique<t_CST_NUL>();
        nul->nomCST = Getidentificateur() + " LOCAL";
        p_liste->ajouter_element(std::move(nul));
    }
};

TEST_F(Walk, SingleElementBringsTheCompositesHoldingIt) {
    add(scene, std::make_unique<Leaf>("A"));
    auto& outer = add(scene, std::make_unique<Holder>("OUTER"));
    auto& frame = add(outer, std::make_unique<Holder>("FRAME"));
    add(frame, std::make_unique<Leaf>("B"));
    Leaf& c = add(frame, std::make_unique<Leaf>("C"));

    // A and B are left out because they are not the single element. OUTER and FRAME hold C, so
    // each writes its own part first and then opens the list that leads to C.
    EXPECT_EQ(Export({.single = &c}),
              (Lines{kRoot, kSceneList, nul(2, "OUTER LOCAL"), "2|t_CST_listeObject|OUTER|||",
                     nul(3, "FRAME LOCAL"), "3|t_CST_listeObject|FRAME|||", nul(4, "C")}));
    EXPECT_EQ(exportes.GetText(), "OUTER\r\nFRAME\r\nC\r\n");
}

TEST_F(Walk, SingleElementExportedAloneExportsItsHolders) {
    auto& outer = add(scene, std::make_unique<Holder>("OUTER"));
    auto& frame = add(outer, std::make_unique<Holder>("FRAME"));
    Leaf& c = add(frame, std::make_unique<Leaf>("C"));
    scene.reassigne_scene(&scene);
    // Starts at the leaf instead of the scene, with the leaf itself as the single element and the
    // root as its target list.
    EXPECT_TRUE(c.CompleterListeElementCSTFile(mat44_identity(), mat44_identity(), &suivi,
                                               &suivi.GetListeObjRoot(), true, nullptr, false, false,
                                               &exportes, &scene, &c, nullptr, false));
    // C lands at depth 1, directly in the root list it was given, after the SCENE list with the
    // parts of its holders. FRAME has no list here, as C was not written inside it.
    EXPECT_EQ(test::cst_tree_lines(suivi.GetListeObjRoot()),
              (Lines{kRoot, kSceneList, nul(2, "OUTER LOCAL"), "2|t_CST_listeObject|OUTER|||",
                     nul(3, "FRAME LOCAL"), nul(1, "C")}));
}

// A starts first and asks for B, which asks for A again. A is still under way and is not started a
// second time, so B is written, then A.
TEST_F(Walk, ReferenceCyclesEndEachElementOnce) {
    Leaf& a = add(scene, std::make_unique<Leaf>("A"));
    Leaf& b = add(scene, std::make_unique<Leaf>("B"));
    a.refs = {"B"};
    b.refs = {"A"};
    // A element referring to itself.
    add(scene, std::make_unique<Leaf>("SELF")).refs = {"SELF"};

    // B stands in the nested SCENE list because it was fetched as a reference. When the outer walk
    // reaches B it is already recorded and gets no second line.
    EXPECT_EQ(Export(), (Lines{kRoot, kSceneList, "2|t_CST_listeObject|SCENE|||", nul(3, "B"), nul(2, "A"),
                               nul(2, "SELF")}));
    EXPECT_EQ(exportes.GetText(), "B\r\nA\r\nSELF\r\n");
    // The mark for an export under way has to be cleared on both elements once the walk is over,
    // also when they refer to each other.
    EXPECT_FALSE(a.GetExportCSTEnCours());
    EXPECT_FALSE(b.GetExportCSTEnCours());
}

// An element kind that writes structural objects, with the refusals it is given; it counts the
// times it is asked to write.
class Writer : public t_element3D {
public:
    explicit Writer(const std::string& p_nom) { Setidentificateur(p_nom); }
    std::unique_ptr<t_element3D> get_copy() const override { return std::make_unique<Writer>(*this); }

    CSTRefusals refusals;
    // Tells a refusal before writing, where it stays 0, from a call that got as far as
    // ExportCSTObjects.
    int writes = 0;

protected:
    // Passes on the refusals set by the test, so the cases exercise the shared check and not logic
    // of this class.
    bool RefusesCSTExport(const CSTExportContext& p_export) const override {
        return IsCSTExportRefused(*this, p_export, refusals);
    }
    bool ExportCSTObjects(const CSTExportContext&) override {
        ++writes;
        return true;
    }
};

// With default refusals an element needs a model state and a structural list. The IQ system
// matters in an IQ model alone, and an element already exported is refused even when it needs no
// list.
TEST(StructuralRefusals, RefusedKindsNeitherEnterTheWalkNorWrite) {
    // The cases keep pointers to these two strings in iqSystem, so they have to live as long as
    // the table.
    const std::string undefined = "Undefined";
    const std::string sail = "Sail_1_";
    enum class Into { Model, NoModel, PlainList };
    struct Case {
        const char* what;
        CSTRefusals refusals;
        t_modelType type;
        Into into;
        bool alreadyExported;
        bool takesPart;
    };
    const std::vector<Case> cases{
        {"a structural list", {}, t_modelType::MT_EF, Into::Model, false, true},
        {"already exported", {}, t_modelType::MT_EF, Into::Model, true, false},
        {"already exported, no list needed",
         {.needsStructuralList = false},
         t_modelType::MT_EF,
         Into::Model,
         true,
         false},
        {"no model state", {}, t_modelType::MT_EF, Into::NoModel, false, false},
        {"a list that is no structural list", {}, t_modelType::MT_EF, Into::PlainList, false, false},
        {"no list needed", {.needsStructuralList = false}, t_modelType::MT_EF, Into::PlainList, false, true},
        {"IQ model, sail system Undefined",
         {.iqSystem = &undefined},
         t_modelType::MT_IQ,
         Into::Model,
         false,
         false},
        {"IQ model, a sail system", {.iqSystem = &sail}, t_modelType::MT_IQ, Into::Model, false, true},
        {"EF model, sail system Undefined",
         {.iqSystem = &undefined},
         t_modelType::MT_EF,
         Into::Model,
         false,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        t_elt3d_complexe scene;
        scene.Setidentificateur("SCENE");
        Writer& writer = add(scene, std::make_unique<Writer>("W"));
        writer.refusals = c.refusals;
        scene.reassigne_scene(&scene);
        t_SuiviModelFile suivi(c.type, 1, false);
        // An ordinary composite used as the target list: it accepts elements but is no structural
        // list.
        t_elt3d_complexe plain;
        TStringList names;
        // Puts the name in beforehand, as if an earlier walk had exported the element.
        if (c.alreadyExported)
            names.Add("W");
        // For NoModel just the model state is null; the list passed is still the structural root,
        // so the refusal comes from the missing state.
        const bool result = writer.CompleterListeElementCSTFile(
            mat44_identity(), mat44_identity(), c.into == Into::NoModel ? nullptr : &suivi,
            c.into == Into::PlainList ? &plain : &suivi.GetListeObjRoot(), true, nullptr, false, true, &names,
            &scene, nullptr, nullptr, false);
        EXPECT_EQ(result, c.takesPart);
        EXPECT_EQ(writer.writes, c.takesPart ? 1 : 0);
        // A refused element is not recorded (again).
        EXPECT_EQ(names.GetText(), c.takesPart || c.alreadyExported ? "W\r\n" : "");
    }
}

TEST_F(Walk, DeformedRigReachesEveryChild) {
    // The base keeps nothing; the composite only passes the call on.
    class Keeper : public Leaf {
    public:
        using Leaf::Leaf;
        void setListeObjRigDeforme(t_elt3d_complexe* p_liste, const t_liste_PointsAndQuats*, const t_mat44&,
                                   int32_t p_type) override {
            liste = p_liste;
            type = p_type;
        }
        t_elt3d_complexe* liste = nullptr;
        int32_t type = 0;
    };
    auto& frame = add(scene, std::make_unique<t_repere_cplx>());
    Keeper& keeper = add(frame, std::make_unique<Keeper>("K"));
    // The frame lies between the scene and the leaf, so the values must pass through two
    // composites. The 3 is there to be recognised at the other end.
    scene.setListeObjRigDeforme(&suivi.GetListeObjRoot(), nullptr, mat44_identity(), 3);
    // Compares addresses: the leaf must get the caller's own list, not a copy.
    EXPECT_EQ(keeper.liste, &suivi.GetListeObjRoot());
    EXPECT_EQ(keeper.type, 3);
}

} // namespace
} // namespace tv
