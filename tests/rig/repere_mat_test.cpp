/*
 * Checks a frame that takes its place from an anchor published by another element and that can add
 * nodes and links to a structural model. The MastFrame tests read a scene from text, add the mast
 * afterwards and let Recalculer3D move the frame. The FrameExport tests build the scene in code,
 * run the export and compare the resulting object tree as text lines. The remaining tests cover
 * the description line, writing, scaling, copying, renaming and a frame that holds its own
 * reference.
 */
#include "rig/repere_mat.h"

#include "cst_tree_lines.h"
#include "foundation/mat44.h"
#include "foundation/vect_math.h"
#include "platform/string_list.h"
#include "rig/rig_kinds.h"
#include "rig/structural_elements.h"
#include "rig/structural_model.h"
#include "rig_test_elements.h"
#include "scene/des_reader.h"
#include "scene/element_kinds.h"
#include "support/string_lists.h"

#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <vector>

namespace tv {
namespace {

using Lines = std::vector<std::string>;
using test::add;
using test::Publisher;

// In radians, as the matrix functions and SetRotation take it; the scene text gives the same turn
// as 90 degrees.
constexpr float kQuarterTurn = std::numbers::pi_v<float> / 2;

// Compares with a tolerance because the cosine of a float quarter turn is not exactly zero. A
// failure prints the row and column concerned.
void expect_mat(const t_mat44& p_actual, const t_mat44& p_expected) {
    for (size_t r = 0; r < 4; ++r)
        for (size_t c = 0; c < 4; ++c)
            EXPECT_NEAR(p_actual[r][c], p_expected[r][c], 1e-5) << r << "," << c;
}

// A boat frame turned a quarter about z and moved along x, holding mast frames; a mast beside it
// publishing "HOUNDS" ten metres up, its axes turned a quarter about x.
class MastFrame : public ::testing::Test {
protected:
    // Reads the boat, then adds the mast, so no anchor exists while the frame is being read and it
    // keeps its written place until Recalculer3D. The parameters vary the reference, the anchor
    // name and the orientation flag.
    void Read(const Lines& p_plus, bool p_orientation = true, const std::string& p_ref = "MAST",
              const std::string& p_anchor = "HOUNDS") {
        ElementKindRegistry registry;
        register_rig_kinds(registry);
        ScopedElementKindRegistry scoped(registry);
        const std::string description =
            "description=(" + p_ref + "," + p_anchor + "," + (p_orientation ? "1" : "0") + ",0,1,0,0)";
        // FRAME sits inside BOAT and CHILD inside FRAME, so a wrong placement of the frame also
        // shows in the child.
        Lines text{"{",          "nom=BOAT",  "translation=(1,0,0)", "rotation=(0,0,90)",
                   "{REPEREMAT", "nom=FRAME", "translation=(5,5,5)", description,
                   "{",          "nom=CHILD", "translation=(0,0,1)", "}",
                   "}",          "}"};
        // These lines come after the brace that closes BOAT, so their elements are held by the
        // scene root.
        text.insert(text.end(), p_plus.begin(), p_plus.end());
        TStringList lines;
        for (const std::string& line : text)
            lines.Add(line);
        ReadDesScene("", &lines, scene, nullptr, nullptr, nullptr, "");
        add(scene, std::make_unique<Publisher>(
                       "MAST",
                       std::vector<test::PublishedAnchor>{
                           {"HOUNDS", {0, 0, 10}, mat44_axis_angle({1, 0, 0}, kQuarterTurn)}}))
            .Setposition(mat44_translation({2, 0, 0}));
        // Called once the mast is in, so that it covers the elements read from text and the one
        // added in code.
        scene.reassigne_scene(&scene);
        frame = dynamic_cast<t_repere_mat*>(scene.trouve_element("FRAME", false));
        // This assertion can only be used in a function that returns void, so Read hands the frame
        // over through the member.
        ASSERT_NE(frame, nullptr);
    }

    // Gives the element's placement in scene axes, with the frames above it included. A failed
    // search is reported without stopping the test, since the function has to return a matrix.
    t_mat44 SceneFrame(const std::string& p_nom) {
        t_mat44 m = mat44_identity();
        EXPECT_TRUE(scene.trouve_chgt_repere_elem(scene.trouve_element(p_nom, false), mat44_identity(), m));
        return m;
    }

    t_elt3d_complexe scene;
    // Points at an element of the scene. It is set again by each Read, and the old value must not
    // be used once the elements have been removed.
    t_repere_mat* frame = nullptr;
};

// The anchor's place in the scene: the mast at (2,0,0) plus the anchor's own (0,0,10).
const t_vect3 kHounds{2, 0, 10};

TEST_F(MastFrame, ReadWithItsParameters) {
    Read({});
    EXPECT_EQ(frame->Getgenre(), "REPEREMAT");
    // Both accessors must lead to one parameter object, or a change made through one would not be
    // seen through the other.
    EXPECT_EQ(frame->GetpElt(), &frame->GetpRepere_Mat());
    const t_pRepere_Mat& p = frame->GetpRepere_Mat();
    EXPECT_EQ(p.nom, "FRAME");
    EXPECT_EQ(p.f_RefPt1, "MAST");
    EXPECT_EQ(p.f_RefInternePt1, "HOUNDS");
    EXPECT_TRUE(p.f_UseRefOrientation);
    EXPECT_EQ(p.f_StructureRotationMode, 0);
    EXPECT_VECT(p.f_StructureAxis, {1, 0, 0});
    // Read and closed before the mast joined the scene: the written translation stands.
    EXPECT_VECT(frame->GetTranslation(), {5, 5, 5});
}

TEST_F(MastFrame, FollowsTheAnchorWithItsAxes) {
    Read({});
    // From the boat's origin (1,0,0) the anchor (2,0,10) lies at (1,0,10). Turned back a quarter
    // about z this is (0,-1,10), which replaces the written (5,5,5).
    scene.Recalculer3D();
    // In the boat's frame, turned back a quarter about z.
    EXPECT_VECT(frame->GetTranslation(), {0, -1, 10});
    // In scene axes the frame takes the anchor's axes exactly, so the boat's own turn must have
    // been cancelled in the frame's local rotation.
    t_mat44 expected = mat44_multiply(mat44_translation(kHounds), mat44_axis_angle({1, 0, 0}, kQuarterTurn));
    expect_mat(SceneFrame("FRAME"), expected);
    // The child lies 1 along the frame's z axis. The quarter turn about x sends that axis to -y,
    // so (2,0,10) becomes (2,-1,10).
    EXPECT_VECT(mat44_get_translation(SceneFrame("CHILD")), {2, -1, 10});
}

TEST_F(MastFrame, WithoutTheOrientationOnlyThePositionFollows) {
    Read({}, false);
    scene.Recalculer3D();
    const t_mat44 m = SceneFrame("FRAME");
    EXPECT_VECT(mat44_get_translation(m), kHounds);
    // The boat's quarter turn, the frame's own rotation being none.
    expect_mat(mat44_without_translation(m), mat44_axis_angle({0, 0, 1}, kQuarterTurn));
    // The boat's turn about z leaves the child's offset (0,0,1) as it is, so the child lies right
    // above the anchor.
    EXPECT_VECT(mat44_get_translation(SceneFrame("CHILD")), {2, 0, 11});
}

TEST_F(MastFrame, ReferencesThatCannotPlaceIt) {
    struct Case {
        const char* ref;
        const char* anchor;
        // Where the frame's origin must end up in scene axes, not in the boat's.
        t_vect3 sceneOrigin;
    };
    // The boat's placement of the written translation (5, 5, 5).
    const t_vect3 written{-4, 5, 5};
    // The boat turns (5,5,5) into (-5,5,5) and moves it by 1 along x, which gives (-4,5,5). An
    // unknown anchor on a known mast falls back to the mast's origin, (2,0,0); without a known
    // element the written place stands.
    for (const Case& c :
         {Case{"MAST", "NOPE", {2, 0, 0}}, Case{"", "HOUNDS", written}, Case{"GHOST", "HOUNDS", written}}) {
        SCOPED_TRACE(std::string(c.ref) + "/" + c.anchor);
        // Removes the boat and the mast of the previous case. The second call uses index 0 again
        // because the mast has moved up by then. On the first pass the scene is still empty and
        // there is nothing to remove.
        scene.retirer_element_at_indice(0);
        scene.retirer_element_at_indice(0);
        Read({}, true, c.ref, c.anchor);
        scene.Recalculer3D();
        EXPECT_VECT(mat44_get_translation(SceneFrame("FRAME")), c.sceneOrigin);
    }
}

TEST_F(MastFrame, HeldByTheSceneRootItStays) {
    Read({"{REPEREMAT", "nom=ROOTFRAME", "translation=(3,0,0)", "description=(MAST,HOUNDS,1,0,1,0,0)", "}"});
    auto* root = dynamic_cast<t_repere_mat*>(scene.trouve_element("ROOTFRAME", false));
    ASSERT_NE(root, nullptr);
    scene.Recalculer3D();
    // The mast and the anchor exist and place FRAME in the same scene, so the refusal comes from
    // where this frame is held, not from a failed search.
    EXPECT_FALSE(root->PlacerSurAncrageRef());
    EXPECT_VECT(root->GetTranslation(), {3, 0, 0});
}

TEST(MastFrameParams, DescriptionLine) {
    struct Case {
        const char* line;
        const char* ref;
        const char* anchor;
        bool orientation;
        int32_t mode;
        t_vect3 axis;
    };
    // Names are trimmed and put in capitals. An empty field keeps its position, so in the third
    // line X is still the anchor and 2 still the y of the axis. Values that are missing or not
    // numeric read as zero or false.
    for (const Case& c :
         {Case{"description=( mast , hounds ,1,2,0,1,0)", "MAST", "HOUNDS", true, 2, {0, 1, 0}},
          Case{"description=(MAST,HOUNDS)", "MAST", "HOUNDS", false, 0, {0, 0, 0}},
          Case{"description=(,X,,x,a,2)", "", "X", false, 0, {0, 2, 0}},
          Case{"description=", "", "", false, 0, {0, 0, 0}}}) {
        SCOPED_TRACE(c.line);
        // A new object for each line, so that no value from the previous case can hide one that
        // was not read.
        t_pRepere_Mat p;
        p.DES_InitFromLigneDescription(c.line);
        EXPECT_EQ(p.f_RefPt1, c.ref);
        EXPECT_EQ(p.f_RefInternePt1, c.anchor);
        EXPECT_EQ(p.f_UseRefOrientation, c.orientation);
        EXPECT_EQ(p.f_StructureRotationMode, c.mode);
        EXPECT_VECT(p.f_StructureAxis, c.axis);
    }
    // Names that hold the list's separators come back, and the values after them stay in place.
    t_pRepere_Mat written;
    // Both names are in capitals already, since reading changes the case and the comparison below
    // is exact.
    written.f_RefPt1 = "MAST,1)";
    written.f_RefInternePt1 = "HOUNDS;\t(2";
    written.f_StructureRotationMode = 2;
    written.f_StructureAxis = {0, 0, 1};
    t_pRepere_Mat read;
    // Writer and reader are tested as a pair, so the way separators are protected inside a name
    // may change as long as both sides agree.
    read.DES_InitFromLigneDescription(repere_mat_description_line(written));
    EXPECT_EQ(read.f_RefPt1, written.f_RefPt1);
    EXPECT_EQ(read.f_RefInternePt1, written.f_RefInternePt1);
    EXPECT_EQ(read.f_StructureRotationMode, 2);
    EXPECT_VECT(read.f_StructureAxis, (t_vect3{0, 0, 1}));
}

TEST(MastFrameElement, WritesScalesCopiesAndRenames) {
    auto params = std::make_unique<t_pRepere_Mat>();
    params->nom = "FRAME";
    params->f_RefPt1 = "MAST";
    params->f_RefInternePt1 = "HOUNDS";
    params->f_StructureRotationMode = 2;
    params->f_StructureAxis = {0, 0.5f, 1};
    params->f_pt1 = {1, 2, 3};
    t_repere_mat frame(std::move(params));
    frame.SetTranslation({1.5f, 0, -2});
    frame.ReInitFromParams(false);
    auto child = std::make_unique<t_repere_cplx>();
    child->Setidentificateur("CHILD");
    frame.ajouter_element(std::move(child));

    TStringList lines;
    frame.Ecrire_DansStringList(lines, "", nullptr, false, false);
    // The child's block is nested inside the frame's, after the description. The point in f_pt1
    // does not appear in the text, so a written scene does not carry it.
    EXPECT_EQ(test::lines_of(lines),
              (Lines{"{REPEREMAT", "nom=FRAME", "visible=1", "translation=(1.5,0,-2)", "rotation=(0,0,0)",
                     "description=(MAST,HOUNDS,0,2,0,0.5,1)", "{", "nom=CHILD", "visible=1",
                     "translation=(0,0,0)", "rotation=(0,0,0)", "}", "}"}));

    frame.ScaleElem(2, nullptr);
    EXPECT_VECT(frame.GetpRepere_Mat().f_pt1, {2, 4, 6});
    EXPECT_VECT(frame.GetTranslation(), {3, 0, -4});

    const auto copy = frame.get_copy();
    auto& copied = dynamic_cast<t_repere_mat&>(*copy);
    // The copy has its own parameters, so editing one frame leaves the other alone. The child is
    // copied along with it.
    EXPECT_NE(&copied.GetpRepere_Mat(), &frame.GetpRepere_Mat());
    EXPECT_EQ(copied.GetpRepere_Mat().f_StructureRotationMode, 2);
    EXPECT_EQ(copied.Getelements().GetCount(), 1);

    // The frame has a single reference, at index 0. Index 1 must be ignored and leave the names as
    // they were.
    frame.SetNomRefElementDependant(1, "OTHER");
    frame.SetNomRefInterneElementDependant(1, "OTHER");
    EXPECT_EQ(frame.GetpRepere_Mat().f_RefPt1, "MAST");
    frame.SetNomRefElementDependant(0, "SPAR");
    frame.SetNomRefInterneElementDependant(0, "TOP");
    // The first and third lists are filled side by side: each reference found, and the name of the
    // element that depends on it.
    TStringList refs, internes, noms;
    frame.GetRefElementDependants(refs, true, false, &noms);
    frame.GetRefInterneElementDependants(internes, true, false);
    EXPECT_EQ(refs.GetText(), "SPAR\r\n");
    EXPECT_EQ(internes.GetText(), "TOP\r\n");
    EXPECT_EQ(noms.GetText(), "FRAME\r\n");
    frame.SetaDessiner(false);
    TStringList none;
    // With the third argument true, a hidden frame reports no reference. The calls above passed
    // false.
    frame.GetRefElementDependants(none, true, true, nullptr);
    EXPECT_EQ(none.GetCount(), 0);
}

// ---- the frame in a structural model ----------------------------------------------------------------

class FrameExport : public ::testing::Test {
protected:
    // The scene holds no MAST although the frame names one. The frame is therefore placed by hand
    // at (0,0,10), and the tests decide whether a node for the anchor exists in the model. The
    // boat is turned but not moved.
    FrameExport() {
        scene.Setidentificateur("SCENE");
        auto& boat = add(scene, std::make_unique<t_repere_cplx>());
        boat.Setidentificateur("BOAT");
        boat.SetRotation({0, 0, kQuarterTurn});
        boat.ReInitFromParams(false);
        auto params = std::make_unique<t_pRepere_Mat>();
        params->nom = "FRAME";
        params->f_RefPt1 = "MAST";
        params->f_RefInternePt1 = "HOUNDS";
        params->f_StructureRotationMode = 2;
        frame = &add(boat, std::make_unique<t_repere_mat>(std::move(params)));
        frame->SetTranslation({0, 0, 10});
        frame->ReInitFromParams(false);
        scene.reassigne_scene(&scene);
    }

    // Calls the local export directly, so the boat's matrix, which a walk through the scene would
    // supply, is passed by hand. The tracker and the list of names are shared by the whole test,
    // so a further call adds to what is already there.
    Lines Export() {
        frame->CompleterListeElementCSTFileLocal(boatFrame(), mat44_identity(), &suivi,
                                                 &suivi.GetListeObjRoot(), true, nullptr, false, false,
                                                 &exportes, &scene, nullptr, nullptr, false);
        return test::cst_tree_lines(suivi.GetListeObjRoot());
    }
    t_mat44 boatFrame() { return scene.trouve_element("BOAT", false)->Getposition(); }
    // Finds an object by its place under the root, counted from 0, so index 0 is the second line
    // of the printed tree. A wrong type throws and fails the test.
    template <class T> T& Object(int32_t p_indice) {
        return dynamic_cast<T&>(*suivi.GetListeObjRoot().Getelements().get_element(p_indice));
    }

    t_elt3d_complexe scene;
    t_repere_mat* frame = nullptr;
    t_SuiviModelFile suivi{t_modelType::MT_EF, 1, false};
    TStringList exportes;
};

TEST_F(FrameExport, RotationModeWithoutAReferenceNode) {
    // The frame's origin lies on the z axis, which the boat's turn leaves in place, so only the
    // placement matrix has to be applied.
    const t_vect3 g0 = mat44_transform_point(suivi.f_MatMiseEnPlaceCST, {0, 0, 10});
    // Positions apart: the model frame's, checked below.
    Lines lines;
    for (std::string line : Export()) {
        // Finds the fourth bar and removes the text up to the fifth, which is the position field.
        // For a node, what is left reads name, owner, two bars and the links.
        const size_t start = line.find('|', line.find('|', line.find('|', line.find('|') + 1) + 1) + 1);
        line.erase(start + 1, line.find('|', start + 1) - start - 1);
        lines.push_back(line);
    }
    // Two pairs of nodes are made, one for the reference and one that moves, each a position node
    // tied to a rotation node. One link then joins the two positions and another the two
    // rotations. The nodes come first because the links refer to them.
    EXPECT_EQ(lines,
              (Lines{"0|t_CST_listeObject|***ROOT***|||",
                     "1|t_CST_PTS|FRAME - REFPT|FRAME||lienPAssoc=FRAME - REFROT",
                     "1|t_CST_PTS|FRAME - REFROT|FRAME||",
                     "1|t_CST_PTS|FRAME - MOVEPT|FRAME||lienPAssoc=FRAME - MOVEROT",
                     "1|t_CST_PTS|FRAME - MOVEROT|FRAME||",
                     "1|t_CST_LSN|FRAME - LINKPOS|FRAME||lienP1=FRAME - REFPT;lienP2=FRAME - MOVEPT",
                     "1|t_CST_LSQ|FRAME - LINKROT|FRAME||lienPR1=FRAME - REFROT;lienPR2=FRAME - MOVEROT"}));
    EXPECT_VECT(GetCSTPointAbsolutePos(&Object<t_CST_PTS>(0)), g0);
    EXPECT_VECT(Object<t_CST_PTS>(2).Pos, g0);
    // The reference node is fixed and the moving nodes are free, so the links alone hold the frame
    // to its reference.
    EXPECT_EQ(Object<t_CST_PTS>(0).Liberte, 0);
    EXPECT_EQ(Object<t_CST_PTS>(0).lienPAssoc, &Object<t_CST_PTS>(1));
    EXPECT_EQ(Object<t_CST_PTS>(2).Liberte, 1);
    EXPECT_EQ(Object<t_CST_PTS>(3).Liberte, 1);
    EXPECT_EQ(Object<t_CST_PTS>(3).Nature, t_NaturePTS::NPTS_Rot);

    // Near 9.33e8 neighbouring floats are 64 apart, so the tolerance of 1000 spans a few steps of
    // rounding.
    EXPECT_NEAR(Object<t_CST_LSN>(4).raideurLiaison, 28e9 / 30, 1e3);
    const auto& lock = Object<t_CST_LSQ>(5);
    EXPECT_EQ(lock.typeBlocage, 2);
    // Near 933333 neighbouring floats are 0.0625 apart, so 0.1 allows little more than one step.
    EXPECT_NEAR(lock.Kpenalisation, 28e6f / 30, 0.1f);
    // The frame's x axis, turned a quarter with the boat, in model axes (the placement has no
    // translation).
    t_vect3 axis = mat44_transform_point(suivi.f_MatMiseEnPlaceCST, {0, 1, 0});
    // Brought to unit length so that a scale in the placement matrix does not affect the
    // comparison.
    vect3_normalize(axis);
    EXPECT_VECT(lock.VecteurLiaison, axis);
    EXPECT_EQ(exportes.GetText(), "FRAME\r\n");
}

TEST_F(FrameExport, RotationModeOnAReferenceNode) {
    const CSTFixedPoints hounds = CreateCSTFixedAttachmentPoints(*scene.trouve_element("BOAT", false), suivi,
                                                                 suivi.GetListeObjRoot(), {1, 2, 3}, "x", -1);
    // The frame finds its reference node by name, made of the element, a dash and the anchor. The
    // rotation node's name is free, as it is reached through the position node.
    hounds.position->SetNomCST("MAST - HOUNDS");
    hounds.rotation->SetNomCST("MAST - HOUNDS ROT");
    const Lines lines = Export();
    // The first three lines are the root and the two attachment nodes. The moving node is made at
    // the reference node's (1,2,3), not at the frame's own place, so the link starts with no gap.
    EXPECT_EQ(
        Lines(lines.begin() + 3, lines.end()),
        (Lines{"1|t_CST_PTS|FRAME - MOVEPT|FRAME|1,2,3|lienPAssoc=FRAME - MOVEROT",
               "1|t_CST_PTS|FRAME - MOVEROT|FRAME|0,0,0|",
               "1|t_CST_LSN|FRAME - LINKPOS|FRAME||lienP1=MAST - HOUNDS;lienP2=FRAME - MOVEPT",
               "1|t_CST_LSQ|FRAME - LINKROT|FRAME||lienPR1=MAST - HOUNDS ROT;lienPR2=FRAME - MOVEROT"}));

    // A reference without a rotation node gets one of the frame's, not linked to it.
    t_SuiviModelFile other(t_modelType::MT_EF, 1, false);
    hounds.position->lienPAssoc = nullptr;
    // A separate list is needed: exportes already holds FRAME from the first export, and a name
    // found there stops the frame from being exported again.
    TStringList names;
    auto& bare = append_cst_pts(other.GetListeObjRoot(), "MAST", "MAST - HOUNDS", t_NaturePTS::NPTS_Pos, 0,
                                {0, 0, 0}, -1);
    frame->CompleterListeElementCSTFileLocal(boatFrame(), mat44_identity(), &other, &other.GetListeObjRoot(),
                                             true, nullptr, false, false, &names, &scene, nullptr, nullptr,
                                             false);
    const Lines second = test::cst_tree_lines(other.GetListeObjRoot());
    // The seven lines are the root, the bare reference node, the frame's REFROT, its two moving
    // nodes and the two links.
    ASSERT_EQ(second.size(), 7u);
    EXPECT_EQ(second[2], "1|t_CST_PTS|FRAME - REFROT|FRAME|0,0,0|");
    EXPECT_EQ(bare.lienPAssoc, nullptr);
}

// Each case changes one condition of a frame that would otherwise export: its mode, its visibility
// or its absence from the list of names.
TEST_F(FrameExport, WhenItAddsNothing) {
    struct Case {
        const char* what;
        int32_t mode;
        bool visible;
        bool exported;
    };
    for (const Case& c : {Case{"reference mode", 0, true, false}, Case{"hidden", 2, false, false},
                          Case{"already exported", 2, true, true}}) {
        SCOPED_TRACE(c.what);
        // The tracker is shared by the cases, so its tree is emptied first; only the root line may
        // remain after the export.
        suivi.RAZSuiviCST();
        exportes.Clear();
        if (c.exported)
            exportes.Add("FRAME");
        frame->GetpRepere_Mat().f_StructureRotationMode = c.mode;
        frame->SetaDessiner(c.visible);
        EXPECT_EQ(Export(), (Lines{"0|t_CST_listeObject|***ROOT***|||"}));
    }
    // A current list that is no structural list takes nothing either.
    frame->GetpRepere_Mat().f_StructureRotationMode = 2;
    frame->SetaDessiner(true);
    exportes.Clear();
    // The mode, the visibility and the list of names are all set so that the frame would export.
    // Only the type of the receiving list can stop it.
    t_elt3d_complexe plain;
    frame->CompleterListeElementCSTFileLocal(boatFrame(), mat44_identity(), &suivi, &plain, true, nullptr,
                                             false, false, &exportes, &scene, nullptr, nullptr, false);
    EXPECT_EQ(plain.Getelements().GetCount(), 0);
}

// The frame refers to an anchor on a mast that is its own child, so following the reference leads
// back into the frame. The export must end and write each object once.
TEST(FrameExportCycles, AFrameHungOnAMastItHolds) {
    t_elt3d_complexe scene;
    scene.Setidentificateur("SCENE");
    auto params = std::make_unique<t_pRepere_Mat>();
    params->nom = "FRAME";
    params->f_RefPt1 = "MAST";
    params->f_RefInternePt1 = "HOUNDS";
    params->f_StructureRotationMode = 1;
    auto& frame = add(scene, std::make_unique<t_repere_mat>(std::move(params)));
    add(frame,
        std::make_unique<Publisher>("MAST", std::vector<test::PublishedAnchor>{{"HOUNDS", {0, 0, 10}}}));
    scene.reassigne_scene(&scene);

    t_SuiviModelFile suivi(t_modelType::MT_EF, 1, false);
    TStringList exportes;
    ASSERT_TRUE(scene.CompleterListeElementCSTFile(mat44_identity(), mat44_identity(), &suivi,
                                                   &suivi.GetListeObjRoot(), true, nullptr, false, true,
                                                   &exportes, &scene, nullptr, nullptr, false));
    // Each name appears once, the frame's first, so neither element was exported a second time
    // through the other.
    EXPECT_EQ(exportes.GetText(), "FRAME\r\nMAST\r\n");
    std::vector<std::string> objects;
    // Leaves out the list objects and keeps depth, type and name. The search from index 2 skips
    // the bar after the depth, which works while the depth has one digit.
    for (const std::string& line : test::cst_tree_lines(suivi.GetListeObjRoot()))
        if (line.find("t_CST_listeObject") == std::string::npos)
            objects.push_back(line.substr(0, line.find('|', line.find('|', 2) + 1)));
    // The frame's nodes before the mast's, each once.
    EXPECT_EQ(objects,
              (Lines{"3|t_CST_PTS|FRAME - REFPT", "3|t_CST_PTS|FRAME - REFROT", "3|t_CST_PTS|FRAME - MOVEPT",
                     "3|t_CST_PTS|FRAME - MOVEROT", "3|t_CST_LSN|FRAME - LINKPOS",
                     "3|t_CST_LSQ|FRAME - LINKROT", "4|t_CST_PTS|MAST - HOUNDS", "4|t_CST_PTS|MAST - QUAT"}));
}

} // namespace
} // namespace tv
