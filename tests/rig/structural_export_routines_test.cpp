/*
 * Checks the routines that turn a rig scene into structural nodes and read a deformed result back.
 * Small trees are built by hand, a routine is called, and the chosen node, stored axes or returned
 * matrix is compared with values worked out beforehand. The deformed-rig tests share a fixture
 * whose scene, node tree and result tables must agree on node indices and on the mast's place.
 * Where notices matter, the recording notifier is created before the call that raises them.
 */
#include "rig/structural_export_routines.h"

#include "cst_tree_lines.h"
#include "foundation/mat44.h"
#include "foundation/vect_math.h"
#include "rig/repere_mat.h"
#include "rig/structural_attachment.h"
#include "rig_test_elements.h"
#include "support/recording_notifier.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace tv {
namespace {

using Lines = std::vector<std::string>;
using test::add;
using test::Publisher;

// A relative node at an offset from a fixed parent, both named for the model type.
t_CST_PTD& relative_node(t_SuiviModelFile& p_suivi, t_vect3 p_offset) {
    t_CST_listeObject& root = p_suivi.GetListeObjRoot();
    auto& parent = append_cst_pts(root, "MAST", MakeCSTNodeIdent("MAST", "BASE", p_suivi.f_modelType),
                                  t_NaturePTS::NPTS_Pos, 0, {0, 0, 1}, -1);
    auto node = std::make_unique<t_CST_PTD>();
    node->SetNomCST(MakeCSTNodeIdent("MAST", "HOUNDS", p_suivi.f_modelType));
    node->lienP = &parent;
    // The position is an offset from lienP: with the parent at (0, 0, 1), an offset of (0, 0, 1)
    // puts the node at (0, 0, 2).
    node->SetPos(p_offset, false);
    t_CST_PTD& ref = *node;
    root.ajouter_element(std::move(node));
    return ref;
}

// An IQ model answers with the parent when the offset is tiny: 0.0005 gives the parent, 0.002 the
// node itself, so the limit lies between them. An EF model gives the node even at 0.0005.
TEST(AttachmentNode, NamedOrThroughTheFrame) {
    struct Case {
        t_modelType type;
        t_vect3 offset;
        bool parent;
    };
    for (const Case& c :
         {Case{t_modelType::MT_IQ, {0.0005f, 0, 0}, true}, Case{t_modelType::MT_IQ, {0.002f, 0, 0}, false},
          Case{t_modelType::MT_EF, {0.0005f, 0, 0}, false}}) {
        SCOPED_TRACE(c.offset[0]);
        t_SuiviModelFile suivi(c.type, 1, false);
        t_CST_PTD& node = relative_node(suivi, c.offset);
        const t_CST_PT* expected = c.parent ? dynamic_cast<const t_CST_PT*>(node.lienP) : &node;
        // Names compare without regard to case.
        EXPECT_EQ(FindCSTAttachmentNode(suivi, nullptr, "mast", "hounds"), expected);
    }

    // Without an element name, through the spar's mast frame.
    t_elt3d_complexe scene;
    // The frame names its attachment by element and point. A lookup without an element name takes
    // both from here, whether it starts from the frame itself or from a spar held in it.
    auto params = std::make_unique<t_pRepere_Mat>();
    params->nom = "FRAME";
    params->f_RefPt1 = "MAST";
    params->f_RefInternePt1 = "HOUNDS";
    auto& frame = add(scene, std::make_unique<t_repere_mat>(std::move(params)));
    auto& spar = add(frame, std::make_unique<Publisher>("SPREADER"));
    auto& lone = add(scene, std::make_unique<Publisher>("LONE"));
    scene.reassigne_scene(&scene);
    t_SuiviModelFile suivi(t_modelType::MT_EF, 1, false);
    t_CST_PTD& hounds = relative_node(suivi, {0, 0, 1});
    auto& movePt = append_cst_pts(suivi.GetListeObjRoot(), "FRAME", "FRAME - MOVEPT", t_NaturePTS::NPTS_Pos,
                                  1, {0, 0, 0}, -1);
    EXPECT_EQ(FindCSTAttachmentNode(suivi, &spar, "", "ignored"), &hounds);
    EXPECT_EQ(FindCSTAttachmentNode(suivi, &frame, "", ""), &hounds);
    // With mode 1 the same spar resolves to the node called after the frame, "FRAME - MOVEPT", and
    // no longer to the frame's reference point.
    frame.GetpRepere_Mat().f_StructureRotationMode = 1;
    EXPECT_EQ(FindCSTAttachmentNode(suivi, &spar, "", ""), &movePt);
    // LONE has no mast frame above it, so there is nothing to resolve. The next call shows that an
    // unknown element name does not fall back on the frame.
    EXPECT_EQ(FindCSTAttachmentNode(suivi, &lone, "", ""), nullptr);
    EXPECT_EQ(FindCSTAttachmentNode(suivi, &spar, "GHOST", "X"), nullptr);
}

// Whether a blocking is stored depends on the node. A fixed node drops it when no axis is blocked;
// a free node and a rigid-body node drop it when all three are; a beam node keeps it in both
// extremes.
TEST(RotationBlocking, WhenItIsKept) {
    struct Case {
        const char* what;
        std::function<std::unique_ptr<t_element3D>()> make;
        bool x, y, z;
        bool kept;
    };
    // The cases hold factories because std::function needs a copyable callable, and a lambda that
    // captured a unique_ptr would not be one.
    const auto pts = [](int32_t p_liberte) {
        return [p_liberte] {
            auto node = std::make_unique<t_CST_PTS>();
            node->Liberte = p_liberte;
            return std::unique_ptr<t_element3D>(std::move(node));
        };
    };
    const auto ptd = [](t_IQ_PTD_Mode p_mode) {
        return [p_mode] {
            auto node = std::make_unique<t_CST_PTD>();
            node->IQ_PTD_Mode = p_mode;
            return std::unique_ptr<t_element3D>(std::move(node));
        };
    };
    const std::vector<Case> cases{
        {"fixed, none blocked", pts(0), false, false, false, false},
        {"fixed, one blocked", pts(0), false, true, false, true},
        {"free, all blocked", pts(1), true, true, true, false},
        {"free, two blocked", pts(1), true, true, false, true},
        {"rigid body, all blocked", ptd(t_IQ_PTD_Mode::IQPTDMode_RigidBody), true, true, true, false},
        {"rigid body, none blocked", ptd(t_IQ_PTD_Mode::IQPTDMode_RigidBody), false, false, false, true},
        {"beam, all blocked", ptd(t_IQ_PTD_Mode::IQPTDMode_Beam), true, true, true, true},
        {"beam, none blocked", ptd(t_IQ_PTD_Mode::IQPTDMode_Beam), false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<t_element3D> node = c.make();
        // Whatever blocking the node had goes.
        SetCSTPointRotationBlocking(node.get(), {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, true, false, true);
        // Axes and flags differ from those of the first call, so a blocking left behind cannot
        // pass for a new one. Where null is expected, the first call's blocking must be gone.
        SetCSTPointRotationBlocking(node.get(), {0, 1, 0}, {0, 0, 1}, {1, 0, 0}, c.x, c.y, c.z);
        const t_CST_BlocageRotPoint_IQ* blocage = nullptr;
        if (auto* p = dynamic_cast<t_CST_PTS*>(node.get()))
            blocage = p->blocageRotPoint_IQ.get();
        else
            blocage = dynamic_cast<t_CST_PTD&>(*node).blocageRotPoint_IQ.get();
        ASSERT_EQ(blocage != nullptr, c.kept);
        if (blocage != nullptr) {
            EXPECT_VECT(blocage->AxeLocalX, {0, 1, 0});
            EXPECT_VECT(blocage->AxeLocalZ, {1, 0, 0});
            EXPECT_EQ(blocage->BlocageAxeLocalX, c.x);
            EXPECT_EQ(blocage->BlocageAxeLocalY, c.y);
            EXPECT_EQ(blocage->BlocageAxeLocalZ, c.z);
        }
    }
    // Another kind of element and a null pointer are both accepted. Nothing is compared: the calls
    // only have to return.
    t_CST_NUL other;
    SetCSTPointRotationBlocking(&other, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, true, true, true);
    SetCSTPointRotationBlocking(nullptr, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, true, true, true);
}

TEST(LocalFrameOnPolyline, PerpendicularUnitAxes) {
    t_polygone_3d axe;
    for (const t_vect3& p : {t_vect3{0, 0, 0}, t_vect3{0, 0, 1}, t_vect3{0.2f, 0, 2}, t_vect3{0.5f, 0.1f, 3}})
        axe.ajouter(p);
    t_liste_vect3 refs;
    for (int i = 0; i < 4; ++i)
        refs.ajouter({1, 0.3f * float(i), 0});
    t_CST_PTS node;
    // One position lies below the foot, two beside the axis and one far off, so the frame must
    // stay orthonormal beyond the ends of the polyline too.
    for (const t_vect3& at :
         {t_vect3{0, 0, -1}, t_vect3{0.1f, 0, 1.1f}, t_vect3{0.25f, 0, 2.1f}, t_vect3{9, 9, 9}}) {
        node.Pos = at;
        t_vect3 x, y, z;
        GetCSTLocalFrameOnPolyline(&node, axe, refs, x, y, z);
        for (const t_vect3& v : {x, y, z})
            EXPECT_NEAR(vect3_length(v), 1, 1e-5);
        EXPECT_NEAR(vect3_dot(x, y), 0, 1e-5);
        EXPECT_NEAR(vect3_dot(y, z), 0, 1e-5);
        EXPECT_NEAR(vect3_dot(z, x), 0, 1e-5);
        // Right-handed, y on the side of the reference vector.
        EXPECT_VECT(vect3_cross(x, y), z);
    }
    // At the foot the tangent runs up the axis: z across it and the reference (1, 0, 0).
    node.Pos = {0, 0, 0};
    // Traced: x = (0, 0, 1), z = x cross (1, 0, 0) = (0, 1, 0), and y = z cross x = (1, 0, 0). y
    // equals the reference because that was already perpendicular to the tangent.
    t_vect3 x, y, z;
    GetCSTLocalFrameOnPolyline(&node, axe, refs, x, y, z);
    EXPECT_VECT(x, {0, 0, 1});
    EXPECT_VECT(y, {1, 0, 0});
    EXPECT_VECT(z, {0, 1, 0});
    // A reference along the tangent leaves y and z zero.
    refs.set_element(0, {0, 0, 2});
    // (0, 0, 1) cross (0, 0, 2) is zero and has no direction to normalise, so a caller has to be
    // ready for null axes.
    GetCSTLocalFrameOnPolyline(&node, axe, refs, x, y, z);
    EXPECT_VECT(y, {0, 0, 0});
    EXPECT_VECT(z, {0, 0, 0});
}

// The body's node list starts with the reference node, followed by the relative nodes of the parts
// and then of the extra list. The plain t_CST_PTS in both lists is passed over without a notice.
TEST(IQRigidBody, ReleasesPartsAndOrphans) {
    t_CST_listeObject liste;
    auto& ref = append_cst_pts(liste, "", "REF", t_NaturePTS::NPTS_Pos, 0, {0, 0, 0}, -1);
    auto& connected = append_cst_pts(liste, "", "CNX", t_NaturePTS::NPTS_Pos, 0, {0, 0, 0}, -1);
    // The vector owns these nodes, not liste. The raw pointers handed out stay valid when it
    // grows, since only the unique_ptrs move.
    std::vector<std::unique_ptr<t_CST_PTD>> nodes;
    const auto ptd = [&](const std::string& p_nom, t_element3D* p_parent) {
        nodes.push_back(std::make_unique<t_CST_PTD>());
        nodes.back()->SetNomCST(p_nom);
        nodes.back()->lienP = p_parent;
        return nodes.back().get();
    };
    t_CST_PTD* a = ptd("A", &ref);
    t_CST_PTD* b = ptd("B", &ref);
    t_CST_PTD* c = ptd("C", a);
    t_CST_PTD* orphan = ptd("D", &connected);
    t_CST_PTS stray;
    const ElementRefs parts{a, &stray, b};
    const ElementRefs extra{c, orphan, &stray};
    t_liste_polygone_3d generatrices;
    generatrices.ajouter(std::make_unique<t_polygone_3d>());

    test::RecordingNotifier notifier;
    t_CST_IQRigidBody& body = AddCSTIQRigidBody(&connected, &ref, parts, liste, "BODY", &generatrices,
                                                {1, 2, 3}, 4.5f, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 2, &extra);
    EXPECT_EQ(notifier.notices, (std::vector<std::string>{"Warning, Orphen node! (Elem: BODY)"}));
    EXPECT_EQ(liste.Getelements().get_element(2), &body);
    EXPECT_EQ(body.source, "BODY");
    EXPECT_EQ(body.nomCST, "BODY");
    EXPECT_EQ(body.PTSConnectedTo, &connected);
    EXPECT_EQ(body.idPTSRef, 0);
    // D hangs on CNX, which is not among these nodes, so it is left out and causes the single
    // notice above. C hangs on A and is accepted.
    EXPECT_EQ(body.listePTS, (ElementRefs{&ref, a, b, c}));
    ASSERT_EQ(body.Parts.GetCount(), 2);
    const auto part = [&](int32_t i) {
        std::vector<int32_t> v;
        for (int32_t k = 0; k < body.Parts.get_liste(i)->GetCount(); ++k)
            v.push_back(body.Parts.get_liste(i)->Items(k));
        return v;
    };
    // Parts hold indices into listePTS. Part 0 is REF, A and B; C hangs on A, so part 1 joins
    // index 1 to index 3.
    EXPECT_EQ(part(0), (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(part(1), (std::vector<int32_t>{1, 3}));
    EXPECT_EQ(body.ListePolysGeneratrices3D.GetCount(), 1);
    EXPECT_EQ(body.MassKg, 4.5f);
    EXPECT_VECT(body.GravityCenterPosition, {1, 2, 3});
    EXPECT_VECT(body.AxeReleaseY, {0, 1, 0});

    struct Release {
        int32_t code;
        bool x, y, z;
    };
    // Code 1 releases all three axes, codes 2 to 4 leave X held, and codes 5 to 7 release X alone
    // or with one other. 8, past the last code, releases nothing, just like 0.
    for (const Release& r :
         {Release{0, false, false, false}, Release{1, true, true, true}, Release{2, false, true, true},
          Release{3, false, false, true}, Release{4, false, true, false}, Release{5, true, false, false},
          Release{6, true, false, true}, Release{7, true, true, false}, Release{8, false, false, false}}) {
        const t_CST_IQRigidBody& other =
            AddCSTIQRigidBody(nullptr, &ref, {}, liste, "R", nullptr, {0, 0, 0}, 0, {1, 0, 0}, {0, 1, 0},
                              {0, 0, 1}, r.code, nullptr);
        EXPECT_EQ(other.ReleaseX, r.x) << r.code;
        EXPECT_EQ(other.ReleaseY, r.y) << r.code;
        EXPECT_EQ(other.ReleaseZ, r.z) << r.code;
        EXPECT_EQ(other.ListePolysGeneratrices3D.GetCount(), 0);
    }
}

// ---- deformed rig ---------------------------------------------------------------------------------

// A mast "MAST" at (0, 0, 1) in a scene frame moved to (10, 0, 0); the deformed rig holds its
// relative node "MAST - HOUNDS" (index 7) on a parent (index 3) with a rotation node.
class DeformedAnchor : public ::testing::Test {
protected:
    DeformedAnchor() {
        auto& frame = add(scene, std::make_unique<t_repere_cplx>());
        frame.SetTranslation({10, 0, 0});
        frame.ReInitFromParams(false);
        mast = &add(frame, std::make_unique<Publisher>("MAST"));
        // In the scene the mast stands at (10, 0, 0) + (0, 0, 1) = (10, 0, 1), the same place as
        // the parent node below, so an undeformed offset from that node reads directly as mast
        // coordinates.
        mast->Setposition(mat44_translation({0, 0, 1}));
        scene.reassigne_scene(&scene);

        t_CST_listeObject& root = suivi.GetListeObjRoot();
        parent = &append_cst_pts(root, "MAST", "MAST - BASE", t_NaturePTS::NPTS_Pos, 0, {10, 0, 1}, -1);
        parent->indice = 3;
        auto node = std::make_unique<t_CST_PTD>();
        node->SetNomCST("MAST - HOUNDS");
        node->lienP = parent;
        node->SetPos({0, 0, 5}, false);
        node->indice = 7;
        hounds = node.get();
        root.ajouter_element(std::move(node));

        // Undeformed, HOUNDS is at (10, 0, 1) + (0, 0, 5) = (10, 0, 6); the result moves it by 1
        // along y.
        results.f_listePoints->ajouter({10, 1, 6});
        // This table maps a node index to a row of f_listePoints, with -1 for no result. Seven
        // fillers take indices 0 to 6, so index 7 leads to row 0.
        for (int32_t i = 0; i < 7; ++i)
            results.f_listeIndicePointsIds->ajouter(-1);
        results.f_listeIndicePointsIds->ajouter(0);
    }

    // A result quaternion for a node index; by default a quarter turn about z, which the solver's
    // axes store about -y.
    void AddQuaternion(int32_t p_indice, t_vect4 p_quat = {std::sqrt(0.5f), 0, -std::sqrt(0.5f), 0}) {
        results.f_listeQuats->ajouter(p_quat);
        // The table grows with -1 until the index exists, then points to the row just added. A
        // first call for index 3 gives {-1, -1, -1, 0}; a second one adds row 1 and redirects the
        // entry, leaving row 0 unused.
        while (results.f_listeIndiceQuatsIds->GetCount() <= p_indice)
            results.f_listeIndiceQuatsIds->ajouter(-1);
        results.f_listeIndiceQuatsIds->SET_valeur(p_indice, results.f_listeQuats->GetCount() - 1);
    }

    bool Get(const t_liste_PointsAndQuats* p_results, t_vect3& pv_position, t_mat44& pv_rotation) {
        return GetDeformedInducedAnchor("HOUNDS", mat44_identity(), &scene, "t_Mat", "MAST", false,
                                        t_modelType::MT_EF, mat44_identity(), p_results,
                                        &suivi.GetListeObjRoot(), *mast, pv_position, pv_rotation);
    }

    t_elt3d_complexe scene;
    Publisher* mast = nullptr;
    t_SuiviModelFile suivi{t_modelType::MT_EF, 1, false};
    t_CST_PTS* parent = nullptr;
    t_CST_PTD* hounds = nullptr;
    t_liste_PointsAndQuats results;
};

TEST_F(DeformedAnchor, FromTheSolverResults) {
    t_vect3 position{-1, -1, -1};
    t_mat44 rotation = mat44_translation({5, 5, 5});
    // The point alone, without its quaternion or its parent's: not found, nothing changed.
    EXPECT_FALSE(Get(&results, position, rotation));
    EXPECT_VECT(position, {-1, -1, -1});

    // Index 3 is the parent node, whose quaternion serves when the node has none of its own. The
    // position is (10, 1, 6) less the mast's (10, 0, 1), giving (0, 1, 5).
    AddQuaternion(3);
    ASSERT_TRUE(Get(&results, position, rotation));
    // Back in the mast's frame.
    EXPECT_VECT(position, {0, 1, 5});
    // A quarter turn about z, the solver's axes turned back.
    EXPECT_VECT(mat44_transform_point(mat44_without_translation(rotation), {1, 0, 0}), {0, 1, 0});
    EXPECT_VECT(mat44_transform_point(mat44_without_translation(rotation), {0, 0, 1}), {0, 0, 1});

    // The node's own quaternion comes first.
    AddQuaternion(3, {1, 0, 0, 0});
    // The parent now has the identity, which would leave (1, 0, 0) where it is, so the expected
    // (0, 1, 0) can only come from the entry for index 7.
    AddQuaternion(7);
    ASSERT_TRUE(Get(&results, position, rotation));
    EXPECT_VECT(mat44_transform_point(mat44_without_translation(rotation), {1, 0, 0}), {0, 1, 0});
}

TEST_F(DeformedAnchor, FromTheModelItself) {
    test::RecordingNotifier notifier;
    t_vect3 position;
    t_mat44 rotation;
    ASSERT_TRUE(Get(nullptr, position, rotation));
    EXPECT_VECT(position, {0, 0, 5});
    // lienPr is not set yet, so the rotation falls back on the identity, without translation, and
    // a notice reports the missing rotation node.
    for (size_t r = 0; r < 4; ++r)
        for (size_t c = 0; c < 4; ++c)
            EXPECT_NEAR(rotation[r][c], r == c ? 1 : 0, 1e-6);
    EXPECT_EQ(notifier.notices,
              (std::vector<std::string>{"Admin: t_Mat.AjouterAncrageInduit / l_CST_PTS_Rot=nil"}));

    // A rotation node stored about the solver's -y: a turn about z.
    const float h = std::sqrt(0.5f);
    // Pos of a rotation node holds the vector part of a quaternion. With (0, -h, 0) the scalar
    // part is sqrt(1 - 0.5), which makes a quarter turn.
    auto& spin =
        append_cst_pts(suivi.GetListeObjRoot(), "MAST", "SPIN", t_NaturePTS::NPTS_Rot, 1, {0, -h, 0}, -1);
    hounds->lienPr = &spin;
    ASSERT_TRUE(Get(nullptr, position, rotation));
    EXPECT_EQ(notifier.notices.size(), 1u);
    EXPECT_VECT(mat44_transform_point(mat44_without_translation(rotation), {1, 0, 0}), {0, 1, 0});
    EXPECT_VECT(mat44_transform_point(mat44_without_translation(rotation), {0, 0, 1}), {0, 0, 1});
}

TEST_F(DeformedAnchor, NotFound) {
    t_vect3 position{};
    t_mat44 rotation{};
    t_elt3d_complexe plain;
    // Three ways to fail, each answered with false: a tree that is not a node list, a point name
    // that no node bears, and a null tree.
    EXPECT_FALSE(GetDeformedInducedAnchor("HOUNDS", mat44_identity(), &scene, "t_Mat", "MAST", false,
                                          t_modelType::MT_EF, mat44_identity(), nullptr, &plain, *mast,
                                          position, rotation));
    EXPECT_FALSE(GetDeformedInducedAnchor("TOP", mat44_identity(), &scene, "t_Mat", "MAST", false,
                                          t_modelType::MT_EF, mat44_identity(), nullptr,
                                          &suivi.GetListeObjRoot(), *mast, position, rotation));
    EXPECT_FALSE(GetDeformedInducedAnchor("HOUNDS", mat44_identity(), &scene, "t_Mat", "MAST", false,
                                          t_modelType::MT_EF, mat44_identity(), nullptr, nullptr, *mast,
                                          position, rotation));
}

} // namespace
} // namespace tv
