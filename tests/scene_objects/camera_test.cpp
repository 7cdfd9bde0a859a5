// Cameras that ride on the rig, and the sliding link's block and references.
#include "des_text.h"
#include "foundation/mat44.h"
#include "foundation/units.h"
#include "platform/string_list.h"
#include "rig_test_elements.h"
#include "scene/des_reader.h"
#include "scene/element_kinds.h"
#include "scene_objects/camera.h"
#include "scene_objects/glissement.h"
#include "scene_objects/scene_object_kinds.h"
#include "support/string_lists.h"

#include <gtest/gtest.h>

#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace tv {
namespace {

using Lines = std::vector<std::string>;
using test::add;
using test::read_last;
using test::written;

TEST(Camera, BlockRoundTrip) {
    const Lines block{"[CAMERA",
                      "nom=CAM",
                      "visible=1",
                      "couleur=(1,2,3,255)",
                      "position=(1,2,3)",
                      "angles=(0,0,0)",
                      "description=(0.5,1,2,boom,end,4,5,6,mast,top,0,0,1,90,1,12.5,1,p1,a1,p2,a2)",
                      "]"};
    t_elt3d_complexe scene;
    // Names are given in lower case and stored in upper case, which is why the block written back
    // differs from the one read.
    t_Camera& camera = read_last<t_Camera>(block, scene);
    const t_pCamera& p = camera.GetpCamera();
    EXPECT_EQ(p.f_ptOeil, (t_vect3{0.5f, 1, 2}));
    EXPECT_EQ(p.f_RefPtOeil, "BOOM");
    EXPECT_EQ(p.f_RefInternePtVisee, "TOP");
    EXPECT_EQ(p.f_vectHaut, (t_vect3{0, 0, 1}));
    // The block gives 90 degrees and the field holds radians, hence pi / 2.
    EXPECT_FLOAT_EQ(p.f_angleVision, std::numbers::pi_v<float> / 2);
    EXPECT_TRUE(p.f_DirectionInsteadOfTarget);
    EXPECT_FLOAT_EQ(p.f_largeurChampOrtho, 12.5f);
    EXPECT_TRUE(p.f_AutoUpdateFrom3DViewpointParams);
    EXPECT_EQ(p.f_PositionnementPt2RefInterne, "A2");
    EXPECT_EQ(camera.Getgenre(), "CAMERA");
    EXPECT_EQ(camera.GetPointsInt().GetCount(), 1);
    Lines upper = block;
    // The angle is kept in radians and written back from them.
    upper[6] = "description=(0.5,1,2,BOOM,END,4,5,6,MAST,TOP,0,0,1," +
               float_to_text(double(p.f_angleVision) * 180 / std::numbers::pi) + ",1,12.5,1,P1,A1,P2,A2)";
    EXPECT_EQ(written(camera), upper);

    // A short description: an up vector of zeros and the default field width.
    t_pCamera court;
    // Three values fill the eye and nothing more. The fields after it must still get defined
    // values, as checked below.
    court.DES_InitFromLigneDescription("description=(1,2,3)");
    EXPECT_EQ(court.f_vectHaut, (t_vect3{0, 0, 0}));
    EXPECT_FLOAT_EQ(court.f_largeurChampOrtho, 10);
    EXPECT_FLOAT_EQ(t_pCamera().f_angleVision, static_cast<float>(50 * std::numbers::pi / 180));
}

// A publisher "BOOM" turned 90 degrees about z at (1, 2, 3), with the anchor "TIP" at (1, 0, 0) of
// its own, and a camera beside it.
class CameraOnRig : public ::testing::Test {
protected:
    // A turn of 90 degrees takes TIP from (1, 0, 0) to (0, 1, 0), and the translation (1, 2, 3)
    // then puts it at (1, 3, 3), the value the tests below expect.
    CameraOnRig() {
        boom = &add(scene, std::make_unique<test::Publisher>(
                               "BOOM", std::vector<test::PublishedAnchor>{{"TIP", {1, 0, 0}}}));
        boom->Setposition(
            mat44_from_angles_translation({0, 0, std::numbers::pi_v<float> / 2}, {1, 2, 3}, true));
        scene.reassigne_scene(&scene);
    }
    // The position and f_ptOeil are given different values, so that a result shows which of the
    // two was used. The camera may go into a nested composite, but it is the whole scene that is
    // reassigned.
    t_Camera& Camera(t_elt3d_complexe& p_parent, const std::string& p_eye, const std::string& p_tip) {
        auto p = std::make_unique<t_pCamera>();
        p->nom = "CAM";
        p->posi = {7, 8, 9};
        p->f_ptOeil = {-1, -1, -1};
        p->f_ptViseeOuDir = {1, 0, 0};
        p->f_RefPtOeil = p_eye;
        p->f_RefInternePtOeil = p_tip;
        t_Camera& camera = add(p_parent, std::make_unique<t_Camera>(std::move(p)));
        scene.reassigne_scene(&scene);
        return camera;
    }

    t_elt3d_complexe scene;
    test::Publisher* boom = nullptr;
};

TEST_F(CameraOnRig, EyeAndTarget) {
    t_mat44 E = mat44_identity();
    {
        t_Camera& fixed = Camera(scene, "", "");
        // Without an eye reference the eye is the camera's position, not f_ptOeil.
        EXPECT_VECT(fixed.GetPosOeil(E), {7, 8, 9});
        // Starts as true, so that the false expected below has to be written by the call.
        bool found = true;
        EXPECT_VECT(fixed.GetPosVisee(found), {1, 0, 0});
        EXPECT_FALSE(found);
        // An unresolved target is the origin, and in direction mode the eye.
        fixed.GetpCamera().f_RefPtVisee = "NONE";
        EXPECT_VECT(fixed.GetPosVisee(found), {0, 0, 0});
        fixed.GetpCamera().f_DirectionInsteadOfTarget = true;
        EXPECT_VECT(fixed.GetPosVisee(found), {7, 8, 9});
        // A target on the boom's anchor.
        fixed.GetpCamera().f_RefPtVisee = "BOOM";
        // The lower-case name still finds TIP, so anchor lookup ignores letter case.
        fixed.GetpCamera().f_RefInternePtVisee = "tip";
        EXPECT_VECT(fixed.GetPosVisee(found), {1, 3, 3});
        EXPECT_TRUE(found);
    }
    // Emptying the scene destroys the boom and the first camera. The boom pointer must be set
    // again, and the inner block keeps the old camera reference from being used past this point.
    scene.vider_elements();
    boom = &add(scene, std::make_unique<test::Publisher>(
                           "BOOM", std::vector<test::PublishedAnchor>{{"TIP", {1, 0, 0}}}));
    boom->Setposition(mat44_from_angles_translation({0, 0, std::numbers::pi_v<float> / 2}, {1, 2, 3}, true));
    t_Camera& riding = Camera(scene, "BOOM", "TIP");
    EXPECT_VECT(riding.GetPosOeil(E), {1, 3, 3});
    t_pCamera& p = riding.GetpCamera();
    p.f_DirectionInsteadOfTarget = true;
    bool found = true;
    // In direction mode the target is the eye plus the direction, which is given in the boom's
    // frame. There (1, 0, 0) turns into (0, 1, 0), and (1, 3, 3) becomes (1, 4, 3).
    EXPECT_VECT(riding.GetPosVisee(found), {1, 4, 3});
    p.f_vectHaut = {1, 0, 0};
    // The up vector is turned with the boom but not moved by its translation, since it is a
    // direction.
    EXPECT_VECT(riding.GetVectHaut(), {0, 1, 0});
    // Without that anchor the boom's origin.
    p.f_RefInternePtOeil = "NONE";
    EXPECT_VECT(riding.GetPosOeil(E), {1, 2, 3});

    t_mat44 repere = mat44_identity();
    t_vect3 pos{0, 0, 0};
    EXPECT_TRUE(riding.GetPosEtRefOeil("boom", "TIP", repere, pos));
    EXPECT_VECT(pos, {1, 3, 3});
    // When the element is not found the call returns false and still fills pos, with the camera's
    // own position.
    EXPECT_FALSE(riding.GetPosEtRefOeil("NONE", "TIP", repere, pos));
    EXPECT_VECT(pos, {7, 8, 9});
}

TEST_F(CameraOnRig, FollowingTheEyeReference) {
    // Held by no composite of the scene: nothing changes.
    auto p = std::make_unique<t_pCamera>();
    p->posi = {7, 8, 9};
    p->f_RefPtOeil = "BOOM";
    p->f_RefInternePtOeil = "TIP";
    t_Camera outside(std::move(p));
    // The camera knows the scene but was never added to it, so there is no parent frame in which
    // to express the eye.
    outside.reassigne_scene(&scene);
    EXPECT_FALSE(outside.UpdatePosFromEyeReference());
    EXPECT_EQ(outside.GetpCamera().posi, (t_vect3{7, 8, 9}));

    auto& frame = add(scene, std::make_unique<t_repere_cplx>());
    frame.SetTranslation({10, 0, 0});
    // Rebuilds the frame's matrix from the translation just set; the camera's expected position
    // depends on it.
    frame.ReInitFromParams(false);
    t_Camera& inside = Camera(frame, "BOOM", "TIP");
    EXPECT_TRUE(inside.UpdatePosFromEyeReference());
    // The position is stored in the parent's frame: the eye at (1, 3, 3) in the scene, less the
    // frame's (10, 0, 0), gives (-9, 3, 3). The same value goes into f_ptOeil.
    EXPECT_VECT(inside.GetpCamera().posi, {-9, 3, 3});
    EXPECT_VECT(inside.GetpCamera().f_ptOeil, {-9, 3, 3});
    // Asking for the nodes brings the element's matrix up to date with the new position before it
    // is read.
    inside.GetNoeuds();
    EXPECT_VECT(mat44_transform_point(inside.Getposition(), {0, 0, 0}), {-9, 3, 3});

    // Plain scaling would turn this into (2, 2, 2). The eye reference has the last word, so the
    // position returns to the boom's anchor.
    inside.GetpCamera().posi = {1, 1, 1};
    inside.ScaleElem(2, nullptr);
    EXPECT_VECT(inside.GetpCamera().posi, {-9, 3, 3});
}

TEST(SlidingLink, BlockAndReferences) {
    t_Glissement fresh(std::make_unique<t_pGlissement>());
    const Lines lines = written(fresh);
    // The last line is the closing bracket, so the description is the one before it. A fresh link
    // writes an empty track, a count of 1 and one empty pair.
    EXPECT_EQ(lines.at(lines.size() - 2), "description=(, 1, , , 0,1000000)");
    {
        t_elt3d_complexe scene;
        t_Glissement& read = read_last<t_Glissement>(lines, scene);
        // The count of 1 keeps the empty pair as an entry when read back, which is what makes the
        // second writing match the first.
        EXPECT_EQ(test::lines_of(read.GetpGlissement().f_listeRefPt), (Lines{""}));
        EXPECT_EQ(written(read), lines);
    }
    t_elt3d_complexe scene;
    // The order is track, number of pairs, the element and anchor of each pair, the exclusion flag
    // and the coefficient. Spaces around a name are dropped, and names become upper case.
    t_Glissement& link = read_last<t_Glissement>(
        {"[GLISSEMENT", "nom=GL", "description=(mast, 2, boom, car, sail , slide1, 1,250)", "]"}, scene);
    const t_pGlissement& p = link.GetpGlissement();
    EXPECT_EQ(p.f_RefTrack, "MAST");
    EXPECT_EQ(test::lines_of(p.f_listeRefInternePt), (Lines{"CAR", "SLIDE1"}));
    EXPECT_TRUE(p.f_ExcludedFromTrimmingPreProcess);
    EXPECT_FLOAT_EQ(p.f_LinkingCoeff, 250);
    EXPECT_TRUE(link.GetpositionnementGlobal());

    TStringList refs;
    TStringList internes;
    TStringList owners;
    // Index 0 is the track and index i from 1 on is pair i - 1. The track has no inner anchor, so
    // an empty text holds its place and keeps the lists aligned.
    link.GetRefElementDependants(refs, false, false, &owners);
    link.GetRefInterneElementDependants(internes, false, false);
    EXPECT_EQ(test::lines_of(refs), (Lines{"MAST", "BOOM", "SAIL"}));
    EXPECT_EQ(test::lines_of(internes), (Lines{"", "CAR", "SLIDE1"}));
    EXPECT_EQ(test::lines_of(owners), (Lines{"GL", "GL", "GL"}));
    link.SetNomRefElementDependant(0, "TRACK");
    link.SetNomRefElementDependant(1, "SPAR");
    // Index 0 has no inner name to set, so the call has no effect. Index 2 reaches the second
    // pair, and index 9 lies past the end and is ignored.
    link.SetNomRefInterneElementDependant(0, "IGNORED");
    link.SetNomRefInterneElementDependant(2, "S2");
    link.SetNomRefElementDependant(9, "NOWHERE");
    EXPECT_EQ(p.f_RefTrack, "TRACK");
    EXPECT_EQ(test::lines_of(p.f_listeRefPt), (Lines{"SPAR", "SAIL"}));
    EXPECT_EQ(test::lines_of(p.f_listeRefInternePt), (Lines{"CAR", "S2"}));
    link.SetaDessiner(false);
    // The list still holds the three references from the earlier call, so it is emptied before the
    // count is checked for the hidden link.
    refs.Clear();
    link.GetRefElementDependants(refs, false, true, nullptr);
    EXPECT_EQ(refs.GetCount(), 0);
}

} // namespace
} // namespace tv
