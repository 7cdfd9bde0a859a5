/*
 * Checks how an element finds the structural nodes of the mast frame above it, and how new nodes
 * are tied to what was found. The fixture builds a small scene and an empty structural model; a
 * test puts nodes in the model's root list, by hand or through the frame's export, and then runs
 * the search, which matches nodes by name. The result holds a node, a position and a rotation, and
 * whether it counts as fixed decides if a new node gets its own clamped pair or hangs on the found
 * one. The last tests cover two numeric helpers, the mass of a polyline and a linear
 * interpolation.
 */
#include "rig/structural_attachment.h"

#include "cst_tree_lines.h"
#include "foundation/mat44.h"
#include "rig/repere_mat.h"
#include "rig/section_properties.h"
#include "rig/structural_elements.h"
#include "rig/structural_model.h"
#include "rig_test_elements.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tv {
namespace {

using Lines = std::vector<std::string>;
using test::add;
using test::Publisher;

// An element "X" in a frame of the scene: a plain frame, or a mast frame whose mode and reference
// the test sets.
class Attachment : public ::testing::Test {
protected:
    // The model type is set when the tracker is built, so fixtures for other types derive from
    // this one and pass theirs.
    explicit Attachment(t_modelType p_type = t_modelType::MT_EF) : suivi(p_type, 1, false) {
        auto params = std::make_unique<t_pRepere_Mat>();
        params->nom = "FRAME";
        // The two references together give the name of the node to look for, "MAST - HOUNDS",
        // which the reference tests below put in the model.
        params->f_RefPt1 = "MAST";
        params->f_RefInternePt1 = "HOUNDS";
        frame = &add(scene, std::make_unique<t_repere_mat>(std::move(params)));
        // Held by a plain composite inside the mast frame: the search climbs through it.
        auto& inner = add(*frame, std::make_unique<t_repere_cplx>());
        element = &add(inner, std::make_unique<Publisher>("X"));
        add(scene, std::make_unique<Publisher>("LONE"));
        // Done last, once the whole tree is in place.
        scene.reassigne_scene(&scene);
    }

    t_CST_listeObject& Root() { return suivi.GetListeObjRoot(); }
    Lines Tree() { return test::cst_tree_lines(Root()); }

    t_elt3d_complexe scene;
    // Both pointers look into the tree that the scene owns. They stay valid because adding moves
    // the owning pointer, not the element.
    t_repere_mat* frame = nullptr;
    t_element3D* element = nullptr;
    t_SuiviModelFile suivi;
};

// The search starts at the element itself, so a mast frame is its own answer. An element directly
// in the scene, one outside any scene and a null pointer give null.
TEST_F(Attachment, ParentMastFrame) {
    EXPECT_EQ(FindParentMastFrame(element), frame);
    EXPECT_EQ(FindParentMastFrame(frame), frame);
    EXPECT_EQ(FindParentMastFrame(scene.trouve_element("LONE", false)), nullptr);
    EXPECT_EQ(FindParentMastFrame(nullptr), nullptr);
    Publisher outside("OUT");
    EXPECT_EQ(FindParentMastFrame(&outside), nullptr);
}

TEST_F(Attachment, NoFrameGivesFixedPointsOfItsOwn) {
    t_element3D& lone = *scene.trouve_element("LONE", false);
    const CSTAttachment none = FindCSTMastFrameAttachment(lone, suivi, Root());
    EXPECT_EQ(none.noeud, nullptr);
    EXPECT_EQ(none.position, nullptr);
    EXPECT_EQ(none.rotation, nullptr);
    // An attachment with nothing in it counts as fixed, so this test alone does not tell that
    // there are nodes to use.
    EXPECT_TRUE(IsCSTAttachmentFixed(none));

    // With no frame to hang on, the call makes a position node at the given point and a rotation
    // node linked through lienPAssoc. The final 1 ends up as iSailSystem on both.
    const CSTAttachment made = GetOrCreateCSTAttachmentPoints(lone, suivi, Root(), {1, 2, 3}, "P", 1);
    EXPECT_EQ(Tree(), (Lines{"0|t_CST_listeObject|***ROOT***|||",
                             "1|t_CST_PTS|LONE - P|LONE|1,2,3|lienPAssoc=LONE - QUAT",
                             "1|t_CST_PTS|LONE - QUAT|LONE|0,0,0|"}));
    // The position node plays both parts, as no relative node stands in between.
    EXPECT_EQ(made.noeud, made.position);
    ASSERT_NE(made.rotation, nullptr);
    const auto& p = dynamic_cast<const t_CST_PTS&>(*made.position);
    EXPECT_EQ(p.Liberte, 0);
    EXPECT_EQ(p.iSailSystem, 1);
    EXPECT_EQ(made.rotation->Nature, t_NaturePTS::NPTS_Rot);
    EXPECT_EQ(made.rotation->Liberte, 0);
    EXPECT_EQ(made.rotation->iSailSystem, 1);
    EXPECT_TRUE(IsCSTAttachmentFixed(made));

    // A node tied to a fixed attachment is clamped with its own rotation node.
    t_SuiviModelFile other(t_modelType::MT_EF, 1, false);
    // A second model is used so that its tree shows just what this call adds. The point (4, 5, 6)
    // is kept as an absolute position, not as an offset from the attachment at (1, 2, 3).
    const CSTAttachedNode tied =
        add_cst_node_on_attachment(lone, other, other.GetListeObjRoot(), made, {4, 5, 6}, "Q", 0);
    EXPECT_EQ(
        test::cst_tree_lines(other.GetListeObjRoot()),
        (Lines{"0|t_CST_listeObject|***ROOT***|||", "1|t_CST_PTS|LONE - Q|LONE|4,5,6|lienPAssoc=LONE - QUAT",
               "1|t_CST_PTS|LONE - QUAT|LONE|0,0,0|"}));
    EXPECT_NE(tied.rotation, nullptr);
}

TEST_F(Attachment, RotationModeFrameGivesItsFreeNode) {
    frame->GetpRepere_Mat().f_StructureRotationMode = 2;
    TStringList exportes;
    // This must run before the search: the root list is empty until the frame's export writes the
    // MOVEPT and MOVEROT nodes into it.
    frame->CompleterListeElementCSTFileLocal(mat44_identity(), mat44_identity(), &suivi, &Root(), true,
                                             nullptr, false, false, &exportes, &scene, nullptr, nullptr,
                                             false);
    const CSTAttachment a = FindCSTMastFrameAttachment(*element, suivi, Root());
    ASSERT_NE(a.noeud, nullptr);
    EXPECT_EQ(test::cst_name(a.noeud), "FRAME - MOVEPT");
    EXPECT_EQ(a.position, a.noeud);
    EXPECT_EQ(test::cst_name(a.rotation), "FRAME - MOVEROT");
    EXPECT_FALSE(IsCSTAttachmentFixed(a));

    // A node tied to it hangs on the free node at its offset.
    const t_vect3 at = GetCSTPointAbsolutePos(a.noeud);
    // The step from the free node is not zero, so a node placed on top of it by mistake would fail
    // the position check.
    const t_vect3 wanted{at[0] + 1, at[1], at[2] + 2};
    const CSTAttachedNode tied = add_cst_node_on_attachment(*element, suivi, Root(), a, wanted, "P", 0);
    const auto& node = dynamic_cast<const t_CST_PTD&>(*tied.noeud);
    // No rotation node is made here: the new node turns with the found one through lienPr. Code
    // that uses the result must allow for this null.
    EXPECT_EQ(tied.rotation, nullptr);
    EXPECT_EQ(test::cst_name(&node), "X - P");
    EXPECT_EQ(node.lienP, a.noeud);
    EXPECT_EQ(node.lienPr, a.rotation);
    EXPECT_EQ(node.iSailSystem, 0);
    EXPECT_VECT(GetCSTPointAbsolutePos(&node), wanted);
    // The new node goes at the end of the list, after the nodes it refers to.
    EXPECT_EQ(Root().Getelements().get_element(Root().Getelements().GetCount() - 1), &node);
}

// The rotation mode is left at its initial value here, and the frame finds its node by the
// reference name.
TEST_F(Attachment, ReferenceModeOnARelativeNode) {
    const CSTFixedPoints base =
        CreateCSTFixedAttachmentPoints(*element, suivi, Root(), {0, 0, 1}, "BASE", -1);
    auto& spin = append_cst_pts(Root(), "MAST", "SPIN", t_NaturePTS::NPTS_Rot, 1, {0, 0, 0}, -1);
    auto hounds = std::make_unique<t_CST_PTD>();
    hounds->SetNomCST("MAST - HOUNDS");
    hounds->lienP = base.position;
    hounds->lienPr = &spin;
    hounds->SetPos({0, 0, 9}, false);
    // The reference is taken before the list receives ownership, since the unique_ptr is empty
    // afterwards.
    t_CST_PTD& ref = *hounds;
    Root().ajouter_element(std::move(hounds));

    const CSTAttachment a = FindCSTMastFrameAttachment(*element, suivi, Root());
    EXPECT_EQ(a.noeud, &ref);
    // The found node is relative and has no freedom of its own, so the position is the node it
    // hangs from, at (0, 0, 1), while noeud stays the relative node.
    EXPECT_EQ(a.position, base.position);
    EXPECT_EQ(a.rotation, &spin);
    EXPECT_FALSE(IsCSTAttachmentFixed(a));
    // Free to turn, the relative node carries its own degrees of freedom.
    ref.nbDegresLiberteRotation = 1;
    EXPECT_EQ(FindCSTMastFrameAttachment(*element, suivi, Root()).position, &ref);
}

class AttachmentZizurodu : public Attachment {
protected:
    AttachmentZizurodu() : Attachment(t_modelType::MT_ZIZURODU) {}
};

// The search is not a pure lookup in this model type: two calls leave two "X - QUAT" nodes in the
// tree. Code that needs the same rotation twice has to keep the first result.
TEST_F(AttachmentZizurodu, APositionNodeWithoutRotationGivesANewOneEachCall) {
    append_cst_pts(Root(), "MAST", "MAST - HOUNDS", t_NaturePTS::NPTS_Pos, 0, {0, 0, 9}, 2);
    const CSTAttachment first = FindCSTMastFrameAttachment(*element, suivi, Root());
    const CSTAttachment second = FindCSTMastFrameAttachment(*element, suivi, Root());
    ASSERT_NE(first.rotation, nullptr);
    EXPECT_NE(first.rotation, second.rotation);
    // The new rotation node takes over the 2 of the position node that was found, though it is
    // named after the element X and not after the mast.
    EXPECT_EQ(first.rotation->iSailSystem, 2);
    EXPECT_EQ(Tree(), (Lines{"0|t_CST_listeObject|***ROOT***|||", "1|t_CST_PTS|MAST - HOUNDS|MAST|0,0,9|",
                             "1|t_CST_PTS|X - QUAT|X|0,0,0|", "1|t_CST_PTS|X - QUAT|X|0,0,0|"}));
    // Not linked: the found node is no fixed attachment.
    EXPECT_FALSE(IsCSTAttachmentFixed(first));
}

TEST_F(Attachment, APositionNodeWithoutRotationInAnEFModel) {
    append_cst_pts(Root(), "MAST", "MAST - HOUNDS", t_NaturePTS::NPTS_Pos, 0, {0, 0, 9}, -1);
    const CSTAttachment a = FindCSTMastFrameAttachment(*element, suivi, Root());
    EXPECT_NE(a.noeud, nullptr);
    EXPECT_EQ(a.rotation, nullptr);
    // Unlike the case above, the missing rotation stays null and the list is left as it was.
    EXPECT_EQ(Root().Getelements().GetCount(), 1);
}

class AttachmentNastran : public Attachment {
protected:
    AttachmentNastran() : Attachment(t_modelType::MT_NASTRAN) {}
};

TEST_F(AttachmentNastran, NodesWithoutNamesAreNeverFound) {
    append_cst_pts(Root(), "MAST", "", t_NaturePTS::NPTS_Pos, 0, {0, 0, 9}, -1);
    // Neither the lookup by reference nor the one for the frame's own free node may match a node
    // whose name is empty.
    for (int32_t mode : {0, 2}) {
        frame->GetpRepere_Mat().f_StructureRotationMode = mode;
        EXPECT_EQ(FindCSTMastFrameAttachment(*element, suivi, Root()).noeud, nullptr) << mode;
    }
}

// To be fixed, an attachment needs a position node of type t_CST_PTS linked to the very rotation
// node passed in, with Liberte 0 and an empty LiberteCustom on both. The checks break one
// condition at a time and restore it before the next, so a failure points to one cause.
TEST(CSTAttachmentFixed, Cases) {
    t_CST_listeObject liste;
    t_CST_PTS& rotation = append_cst_pts(liste, "", "R", t_NaturePTS::NPTS_Rot, 0, {0, 0, 0}, -1);
    t_CST_PTS& other = append_cst_pts(liste, "", "O", t_NaturePTS::NPTS_Rot, 0, {0, 0, 0}, -1);
    t_CST_PTS& node = append_cst_pts(liste, "", "P", t_NaturePTS::NPTS_Pos, 0, {0, 0, 0}, -1);
    node.lienPAssoc = &rotation;
    t_CST_PTD relative;
    EXPECT_TRUE(IsCSTAttachmentFixed(&node, nullptr, &rotation));
    EXPECT_FALSE(IsCSTAttachmentFixed(&node, nullptr, &other));
    EXPECT_FALSE(IsCSTAttachmentFixed(&relative, nullptr, &rotation));
    node.LiberteCustom = "x";
    EXPECT_FALSE(IsCSTAttachmentFixed(&node, nullptr, &rotation));
    node.LiberteCustom.clear();
    node.Liberte = 1;
    EXPECT_FALSE(IsCSTAttachmentFixed(&node, nullptr, &rotation));
    node.Liberte = 0;
    rotation.Liberte = 1;
    EXPECT_FALSE(IsCSTAttachmentFixed(&node, nullptr, &rotation));
    rotation.Liberte = 0;
    rotation.LiberteCustom = "y";
    EXPECT_FALSE(IsCSTAttachmentFixed(&node, nullptr, &rotation));
}

t_polygone_3d polyline(std::initializer_list<t_vect3> p_points) {
    t_polygone_3d p;
    for (const t_vect3& point : p_points)
        p.ajouter(point);
    return p;
}

TEST(PolylineMass, MidpointRule) {
    t_listeSectionProperties props;
    t_sectionProperties record;
    // Records go with the points by index, not by height: the linear mass is 1 at the first point
    // and 3 at the second.
    record.Sec_ML = 1;
    props.ajouter(record);
    record.Sec_ML = 3;
    props.ajouter(record);
    float masse = 0;
    t_vect3 centre{};
    // Not the exact 7/12 m: the rule weighs ten midpoints.
    ComputePolylineMassAndCentre(polyline({{0, 0, 0}, {1, 0, 0}}), &props, 0, masse, centre);
    EXPECT_NEAR(masse, 2, 1e-6);
    // At x the linear mass is 1 + 2x. Over the midpoints 0.05 to 0.95 the mean of x squared is
    // 0.3325 instead of 1/3, so the centre is (0.5 + 2 * 0.3325) / 2 = 0.5825.
    EXPECT_VECT(centre, {0.5825f, 0, 0});

    // A constant linear mass; a repeated point adds nothing and no NaN.
    ComputePolylineMassAndCentre(polyline({{0, 0, 0}, {0, 0, 2}, {0, 0, 2}, {0, 2, 2}}), nullptr, 0.5f, masse,
                                 centre);
    EXPECT_NEAR(masse, 2, 1e-6);
    // The two real segments weigh 0.5 * 2 = 1 each, with centres (0, 0, 1) and (0, 1, 2); the
    // centre of mass lies halfway.
    EXPECT_VECT(centre, {0, 0.5f, 1.5f});

    // Points past the section records take the constant.
    ComputePolylineMassAndCentre(polyline({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}), &props, 3, masse, centre);
    // The third point has no record and takes 3, so the segments weigh (1 + 3) / 2 = 2 and (3 + 3)
    // / 2 = 3.
    EXPECT_NEAR(masse, 5, 1e-5);

    // With no mass there is nothing to divide by: the centre falls back to the first point, or to
    // the origin when the polyline is empty.
    ComputePolylineMassAndCentre(polyline({{1, 2, 3}, {4, 5, 6}}), nullptr, 0, masse, centre);
    EXPECT_EQ(masse, 0);
    EXPECT_VECT(centre, {1, 2, 3});
    ComputePolylineMassAndCentre(polyline({{1, 2, 3}}), nullptr, 7, masse, centre);
    EXPECT_EQ(masse, 0);
    EXPECT_VECT(centre, {1, 2, 3});
    ComputePolylineMassAndCentre(polyline({}), nullptr, 7, masse, centre);
    EXPECT_EQ(masse, 0);
    EXPECT_VECT(centre, {0, 0, 0});
}

TEST(InterpolateVect2, AtValue) {
    struct Case {
        float s, sA, sB;
        t_vect2 expected;
    };
    // Values outside sA to sB are extrapolated, not clamped: s = 4 on 0 to 2 gives 1 + 2 * 2 = 5.
    // With sA equal to sB, as in the last case, the first vector is returned and nothing is
    // divided by zero.
    for (const Case& c : {Case{1, 0, 2, {2, 3}}, Case{0, 0, 2, {1, 2}}, Case{4, 0, 2, {5, 6}},
                          Case{-2, 0, 2, {-1, 0}}, Case{5, 1, 1, {1, 2}}}) {
        const t_vect2 p = InterpolateVect2AtValue({1, 2}, {3, 4}, c.s, c.sA, c.sB);
        EXPECT_FLOAT_EQ(p[0], c.expected[0]) << c.s;
        EXPECT_FLOAT_EQ(p[1], c.expected[1]) << c.s;
    }
}

} // namespace
} // namespace tv
