// The camera commands of the 3D view without the window: standard views on the scene and on a
// sail, the steps of an animated move, the turn about the vertical, the sleep-mode pace, the
// window-size text, the stored view configurations and the cameras of the scene.
#include "view/render/visu_camera.h"
#include "view/render/visu_lists.h"
#include "view/render/visu_skeleton_scene.h"

#include "boat/voile_sk_fixtures.h"

#include "boat/bateau.h"
#include "foundation/mat44.h"
#include "platform/exceptions.h"
#include "scene/elt3d_complexe.h"
#include "scene_objects/camera.h"
#include "scene_objects/cube.h"
#include "settings/tarvano_software.h"
#include "surface/skeleton.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace tv {
namespace {

constexpr float kCamTol = 1e-4f;

#define EXPECT_CAM_VECT(actual, ...)                                                                         \
    do {                                                                                                     \
        const t_vect3 cam_a = (actual);                                                                      \
        const t_vect3 cam_e = __VA_ARGS__;                                                                   \
        for (size_t cam_i = 0; cam_i < 3; ++cam_i)                                                           \
            EXPECT_NEAR(cam_a[cam_i], cam_e[cam_i], kCamTol) << "component " << cam_i;                       \
    } while (false)

class CameraViewHost : public VisuSkeletonHost {
public:
    int32_t GetViewWidth() const override { return 400; }
    int32_t GetViewHeight() const override { return 300; }
};

class VisuCameraTest : public testing::Test {
protected:
    void SetUp() override {
        f_saved = tarvano_software().GetSettings().f_config;
        settings() = ConfigView3DGroup{};
    }
    void TearDown() override { tarvano_software().GetSettings().f_config = f_saved; }
    static ConfigView3DGroup& settings() { return tarvano_software().GetSettings().f_config.View3D; }

    // The viewer looking from p_eye at p_target, orthographic, 7 wide, at 30 degrees.
    void Look(t_vect3 p_eye, t_vect3 p_target, t_vect3 p_up = {0, 1, 0}) {
        t_viewPoint vp;
        vp.modeProjection = t_modeProjection::MPOrtho;
        vp.posOeil = p_eye;
        vp.posVisee = p_target;
        vp.posHaut = p_up;
        vp.largeurChampOrtho = 7;
        vp.anglePerspectiveY = 30;
        viewer.SetViewPoint(vp);
    }

    CameraViewHost host;
    ViewerRenderer viewer;
    VisuSkeletonScene scene{viewer, host};

private:
    t_configRecord f_saved;
};

std::unique_ptr<t_CUBE> box(const std::string& p_name, t_vect3 p_corner, t_vect3 p_edges, bool p_visible) {
    auto p = std::make_unique<t_pCube>();
    p->nom = p_name;
    p->posi = p_corner;
    p->arete1 = p_edges[0];
    p->arete2 = p_edges[1];
    p->arete3 = p_edges[2];
    p->visible = p_visible;
    return std::make_unique<t_CUBE>(std::move(p));
}

TEST_F(VisuCameraTest, StandardViewsOnTheScene) {
    // The shown box's corners average to (1, 2, 3); the hidden box far away does not count.
    t_bateau boat;
    boat.Getrig().ajouter_element(box("SHOWN", {0, 0, 0}, {2, 4, 6}, true));
    boat.Getrig().ajouter_element(box("HIDDEN", {100, 100, 100}, {1, 1, 1}, false));
    scene.SetCurrentBoat(&boat);
    Look({0, 0, 5}, {0, 0, 0});

    struct SceneViewCase {
        int32_t code;
        t_vect3 eye;
        t_vect3 up;
    };
    for (const SceneViewCase& c :
         {SceneViewCase{0, {1, 2, 8}, {0, 1, 0}}, SceneViewCase{2, {-4, 2, 3}, {0, 1, 0}},
          SceneViewCase{3, {6, 2, 3}, {0, 1, 0}}, SceneViewCase{4, {1, -3, 3}, {0, 0, 1}},
          SceneViewCase{5, {1, 7, 3}, {0, 0, 1}}}) {
        SCOPED_TRACE(c.code);
        t_viewPoint vp;
        ASSERT_TRUE(scene.StandardViewPoint(c.code, -1, vp));
        EXPECT_CAM_VECT(vp.posVisee, {1, 2, 3});
        EXPECT_CAM_VECT(vp.posOeil, c.eye);
        EXPECT_CAM_VECT(vp.posHaut, c.up);
        // Projection, width and angle stay the viewer's.
        EXPECT_EQ(vp.modeProjection, t_modeProjection::MPOrtho);
        EXPECT_EQ(vp.largeurChampOrtho, 7);
        EXPECT_EQ(vp.anglePerspectiveY, 30);
    }
    t_viewPoint untouched;
    untouched.largeurChampOrtho = -1;
    for (int32_t code : {1, 6, -1}) {
        EXPECT_FALSE(scene.StandardViewPoint(code, -1, untouched));
        EXPECT_EQ(untouched.largeurChampOrtho, -1);
    }
    // Without a boat the target is the origin.
    scene.SetCurrentBoat(nullptr);
    t_viewPoint vp;
    ASSERT_TRUE(scene.StandardViewPoint(3, -1, vp));
    EXPECT_CAM_VECT(vp.posOeil, {5, 0, 0});
}

TEST_F(VisuCameraTest, StandardViewsOnARightAngledSail) {
    // Tack at the origin, clew 4 along x, head and peak 8 up; the sail turned a quarter about the
    // vertical, so that its clew lies at z = -4 and it faces along x.
    std::unique_ptr<t_VoileSk> sail = test::sail_with_plans();
    t_triangle corners;
    corners.amure = {0, 0, 0};
    corners.ecoute = {4, 0, 0};
    corners.drisse = {0, 8, 0};
    corners.corne = {0, 8, 0};
    sail->Getskeleton()->Settriangle(corners);
    const t_mat44 turn =
        mat44_from_angles_translation({0, std::numbers::pi_v<float> / 2, 0}, {0, 0, 0}, true);
    ASSERT_NEAR(mat44_transform_point(turn, {4, 0, 0})[2], -4, kCamTol);
    sail->SetPositionMaillage_3D_sansLeCalculer(turn);
    scene.SetCurrentSail(sail.get());
    Look({0, 0, 10}, {0, 0, 0});

    // World axes: from +z, up the vertical, centred on the outline as seen (edge-on).
    t_viewPoint world;
    ASSERT_TRUE(scene.StandardViewPoint(0, 0, world));
    EXPECT_CAM_VECT(world.posVisee, {0, 4, -1});
    EXPECT_CAM_VECT(world.posOeil, {0, 4, 9});
    EXPECT_CAM_VECT(world.posHaut, {0, 1, 0});

    // The sail's axes: square to the sail, up along the luff, centred on its outline.
    t_viewPoint own;
    ASSERT_TRUE(scene.StandardViewPoint(0, 1, own));
    EXPECT_CAM_VECT(own.posVisee, {0, 4, -2});
    EXPECT_CAM_VECT(own.posOeil, {-10, 4, -2});
    EXPECT_CAM_VECT(own.posHaut, {0, 1, 0});
    t_viewPoint top;
    ASSERT_TRUE(scene.StandardViewPoint(5, 1, top));
    EXPECT_CAM_VECT(top.posHaut, {-1, 0, 0});
    EXPECT_CAM_VECT(vect3_sub(top.posVisee, top.posOeil),
                    {0, static_cast<float>(80 / std::sqrt(68.0)), static_cast<float>(20 / std::sqrt(68.0))});

    // The setting decides only for mode -1: the main window's side view stays on world axes.
    settings().PredefinedViewMode = 1;
    t_viewPoint fromSetting, forced;
    ASSERT_TRUE(scene.StandardViewPoint(0, -1, fromSetting));
    ASSERT_TRUE(scene.StandardViewPoint(0, 0, forced));
    EXPECT_EQ(fromSetting, own);
    EXPECT_EQ(forced, world);

    // The sail's default orientation turns the side view's up vector about the view.
    sail->Getskeleton()->SetdefaultSailOrientation(std::numbers::pi_v<float> / 2);
    t_viewPoint turned;
    ASSERT_TRUE(scene.StandardViewPoint(0, 1, turned));
    EXPECT_CAM_VECT(turned.posHaut, {0, 0, 1});
    EXPECT_CAM_VECT(vect3_sub(turned.posVisee, turned.posOeil), {-10, 0, 0});
}

TEST(SoftMove, StepCountsAndPauses) {
    struct StepCountCase {
        int32_t speed;
        int32_t count;
        int32_t steps;
    };
    for (const StepCountCase& c :
         {StepCountCase{6, 0, 50}, StepCountCase{7, 0, 25}, StepCountCase{8, 0, 17}, StepCountCase{9, 0, 12},
          StepCountCase{10, 0, 10}, StepCountCase{3, 0, 50}, StepCountCase{11, 0, 50}, StepCountCase{9, 5, 5},
          StepCountCase{1, 36, 36}})
        EXPECT_EQ(soft_move_step_count(c.speed, c.count), c.steps) << c.speed << " " << c.count;
    // Speed 3: three times the step's time; none with a count or above speed 5.
    EXPECT_EQ(soft_move_pause_ms(3, false, 20), 60);
    EXPECT_EQ(soft_move_pause_ms(5, false, 20), 20);
    EXPECT_EQ(soft_move_pause_ms(3, true, 20), 0);
    EXPECT_EQ(soft_move_pause_ms(6, false, 20), 0);
}

t_viewPoint view_point(t_vect3 p_eye, t_vect3 p_target, t_vect3 p_up, float p_width = 10, float p_angle = 40,
                       t_modeProjection p_mode = t_modeProjection::MPPerspective) {
    t_viewPoint vp;
    vp.modeProjection = p_mode;
    vp.posOeil = p_eye;
    vp.posVisee = p_target;
    vp.posHaut = p_up;
    vp.largeurChampOrtho = p_width;
    vp.anglePerspectiveY = p_angle;
    return vp;
}

TEST(SoftMove, OppositeDirectionsTurnAboutTheUpVectorAndEndOnTheGoal) {
    const t_viewPoint from = view_point({0, 0, 10}, {0, 0, 0}, {0, 1, 0});
    const t_viewPoint to = view_point({0, 0, -10}, {0, 0, 0}, {0, 1, 0}, 10, 40, t_modeProjection::MPOrtho);
    const std::vector<t_viewPoint> steps = soft_move_steps(from, to, 4);
    ASSERT_EQ(steps.size(), 4u);
    // Halfway the eye has gone a quarter turn about the vertical, at the same distance.
    EXPECT_CAM_VECT(steps[1].posOeil, {10, 0, 0});
    EXPECT_CAM_VECT(steps[1].posHaut, {0, 1, 0});
    EXPECT_EQ(steps[1].modeProjection, t_modeProjection::MPPerspective);
    EXPECT_EQ(steps.back(), to);
}

TEST(SoftMove, TargetWidthAngleLinearAndUpTwisted) {
    const t_viewPoint from = view_point({0, 0, 10}, {0, 0, 0}, {0, 1, 0}, 10, 40);
    const t_viewPoint to = view_point({4, 0, 10}, {4, 0, 0}, {1, 0, 0}, 20, 60);
    const std::vector<t_viewPoint> steps = soft_move_steps(from, to, 4);
    ASSERT_EQ(steps.size(), 4u);
    EXPECT_CAM_VECT(steps[0].posVisee, {1, 0, 0});
    EXPECT_CAM_VECT(steps[0].posOeil, {1, 0, 10});
    EXPECT_FLOAT_EQ(steps[0].largeurChampOrtho, 12.5f);
    EXPECT_FLOAT_EQ(steps[0].anglePerspectiveY, 45);
    // The up vector twists by a quarter turn about the view over the move.
    const float h = std::sqrt(0.5f);
    EXPECT_CAM_VECT(steps[1].posHaut, {h, h, 0});
    EXPECT_EQ(steps.back(), to);
    // One step is the goal itself.
    EXPECT_EQ(soft_move_steps(from, to, 1), std::vector<t_viewPoint>{to});
}

TEST_F(VisuCameraTest, SleepModeTurnsTheEyeAboutTheVerticalThroughTheTarget) {
    struct SleepFactorCase {
        int32_t speed;
        double factor;
    };
    for (const SleepFactorCase& c :
         {SleepFactorCase{0, 0.1}, SleepFactorCase{1, 0.25}, SleepFactorCase{2, 0.5}, SleepFactorCase{3, 0.6},
          SleepFactorCase{4, 0.8}, SleepFactorCase{5, 1}, SleepFactorCase{6, 1.25}, SleepFactorCase{7, 1.5},
          SleepFactorCase{8, 2}, SleepFactorCase{9, 3}, SleepFactorCase{10, 5}, SleepFactorCase{11, 1},
          SleepFactorCase{-1, 1}})
        EXPECT_EQ(sleep_mode_factor(c.speed), c.factor) << c.speed;

    Look({1, 0, 10}, {1, 0, 0}, {1, 0, 0});
    const double a = sleep_mode_factor(5) * kSleepModeStepAngle;
    EXPECT_EQ(a, 0.015707963267948966);
    scene.RotateViewAboutVertical(a);
    EXPECT_CAM_VECT(viewer.GetPositionOeil().Getxyz(),
                    {static_cast<float>(1 + 10 * std::sin(a)), 0, static_cast<float>(10 * std::cos(a))});
    EXPECT_CAM_VECT(viewer.GetPositionVisee().Getxyz(), {1, 0, 0});
    EXPECT_CAM_VECT(viewer.GetPositionHaut().Getxyz(),
                    {static_cast<float>(std::cos(a)), 0, static_cast<float>(-std::sin(a))});
}

TEST(WindowSizeText, WidthAndHeight) {
    struct SizeTextCase {
        const char* text;
        bool read;
        int32_t width;
        int32_t height;
    };
    for (const SizeTextCase& c :
         {SizeTextCase{"800 x 600", true, 800, 600}, SizeTextCase{" 800x600 ", true, 800, 600},
          SizeTextCase{"1024 by 7 68", true, 1024, 768}, SizeTextCase{"800", false, 0, 0},
          SizeTextCase{"a x b", false, 0, 0}, SizeTextCase{"800 x 0", false, 0, 0},
          SizeTextCase{"x 600", false, 0, 0}, SizeTextCase{"", false, 0, 0}}) {
        int32_t width = -5, height = -5;
        EXPECT_EQ(parse_window_size(c.text, width, height), c.read) << c.text;
        EXPECT_EQ(width, c.read ? c.width : -5) << c.text;
        EXPECT_EQ(height, c.read ? c.height : -5) << c.text;
    }
    double value = 3;
    EXPECT_TRUE(read_user_number(" 1.5 ", value));
    EXPECT_EQ(value, 1.5);
    for (const char* text : {"1,5", "abc", "nan", "inf", ""}) {
        EXPECT_FALSE(read_user_number(text, value)) << text;
        EXPECT_EQ(value, 1.5);
    }
}

TEST(ViewConfiguration, EachFlagRoundTripsThroughTheSwitches) {
    // Flag 32 is "Display yarns" and flag 34 "Orthographic": the second items of their pairs.
    const t_configVisu design = view_config_from_toggles(VisuSkeletonToggles{});
    EXPECT_FALSE(design.configFlags[32]);
    EXPECT_FALSE(design.configFlags[34]);
    EXPECT_TRUE(design.configFlags[8]);
    for (size_t flag = 0; flag < 40; ++flag) {
        t_configVisu config;
        config.nom = "one";
        config.configFlags[flag] = true;
        VisuSkeletonToggles toggles;
        apply_view_config_flags(config, toggles);
        t_configVisu back = view_config_from_toggles(toggles);
        EXPECT_EQ(back.nom, "");
        back.nom = "one";
        if (flag == 39)
            config.configFlags[39] = false;
        EXPECT_EQ(back, config) << flag;
    }
    t_configVisu yarns;
    yarns.configFlags[32] = true;
    VisuSkeletonToggles toggles;
    apply_view_config_flags(yarns, toggles);
    EXPECT_FALSE(toggles.DisplayYarnPasses);
    EXPECT_TRUE(toggles.Perspective);
    // Switches outside the table keep their state.
    toggles.QuickConfigMenu = false;
    apply_view_config_flags(t_configVisu{}, toggles);
    EXPECT_FALSE(toggles.QuickConfigMenu);
}

TEST(ViewConfigurationList, CopiesInAndOut) {
    t_listeConfigVisu list;
    t_configVisu a;
    a.nom = "A";
    list.set_element(0, a);
    t_configVisu b;
    b.nom = "B";
    // Past the end: appended, not placed at that index.
    list.set_element(7, b);
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.get_element(1).nom, "B");
    // What comes out is a copy.
    t_configVisu out = list.get_element(0);
    out.nom = "changed";
    EXPECT_EQ(list.get_element(0).nom, "A");
    list.set_element(0, out);
    EXPECT_EQ(list.get_element(0).nom, "changed");
    EXPECT_THROW(list.get_element(2), EListError);
    EXPECT_THROW(list.supprimer(-1), EListError);
    EXPECT_THROW(list.set_element(-1, a), EListError);
    list.supprimer(0);
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.get_element(0).nom, "B");
    list.vider();
    EXPECT_EQ(list.GetCount(), 0);
}

// A camera of the rig: eye at p_eye, looking at p_target, 45 degrees, field 12 wide.
t_Camera& add_camera(t_elt3d_complexe& p_rig, const std::string& p_name, t_vect3 p_eye, t_vect3 p_target) {
    auto p = std::make_unique<t_pCamera>();
    p->nom = p_name;
    p->f_ptOeil = p_eye;
    p->posi = p_eye;
    p->f_ptViseeOuDir = p_target;
    p->f_vectHaut = {0, 1, 0};
    p->f_angleVision = std::numbers::pi_v<float> / 4;
    p->f_largeurChampOrtho = 12;
    auto& camera = dynamic_cast<t_Camera&>(
        *p_rig.Getelements().get_element(p_rig.ajouter_element(std::make_unique<t_Camera>(std::move(p)))));
    p_rig.reassigne_scene(&p_rig);
    return camera;
}

TEST_F(VisuCameraTest, SceneCameraAppliedAfterEveryBuild) {
    t_bateau boat;
    add_camera(boat.Getrig(), "CAM1", {1, 2, 3}, {1, 2, 0});
    add_camera(boat.Getrig(), "CAM2", {5, 5, 5}, {0, 0, 0});
    scene.SetCurrentBoat(&boat);
    Look({0, 0, 50}, {0, 0, 0});
    scene.RebuildScene();
    // No camera selected: the view stays.
    EXPECT_CAM_VECT(viewer.GetPositionOeil().Getxyz(), {0, 0, 50});
    const std::vector<t_Camera*> cameras = scene.SceneCameras();
    ASSERT_EQ(cameras.size(), 2u);
    EXPECT_EQ(cameras[0]->Getidentificateur(), "CAM1");

    // A viewpoint for the select command keeps the viewer's width; the build takes the camera's.
    const t_viewPoint selected = scene.SceneCameraViewPoint(*cameras[1], false);
    EXPECT_CAM_VECT(selected.posOeil, {5, 5, 5});
    EXPECT_EQ(selected.largeurChampOrtho, 7);
    EXPECT_FLOAT_EQ(selected.anglePerspectiveY, 45);

    scene.f_cameraName = "CAM1";
    scene.RebuildScene();
    EXPECT_CAM_VECT(viewer.GetPositionOeil().Getxyz(), {1, 2, 3});
    EXPECT_CAM_VECT(viewer.GetPositionVisee().Getxyz(), {1, 2, 0});
    EXPECT_DOUBLE_EQ(viewer.GetLargeurChampOrtho(), 12);
    EXPECT_NEAR(viewer.GetAnglePerspectiveY(), 45, 1e-4);
    EXPECT_EQ(viewer.GetModeProjection(), t_modeProjection::MPPerspective);

    // A camera no longer in the scene is ignored.
    Look({0, 0, 50}, {0, 0, 0});
    scene.f_cameraName = "GONE";
    scene.RebuildScene();
    EXPECT_CAM_VECT(viewer.GetPositionOeil().Getxyz(), {0, 0, 50});
}

TEST_F(VisuCameraTest, ViewWrittenBackIntoAFollowingCamera) {
    // The camera's eye rides on the origin of a box at (10, 0, 0).
    t_bateau boat;
    boat.Getrig().ajouter_element(box("BOX", {10, 0, 0}, {1, 1, 1}, true));
    t_Camera& camera = add_camera(boat.Getrig(), "CAM", {0, 0, 0}, {0, 0, 0});
    t_pCamera& p = camera.GetpCamera();
    p.f_RefPtOeil = "BOX";
    p.f_RefPtVisee = "BOX";
    p.f_RefInternePtVisee = "TIP";
    scene.SetCurrentBoat(&boat);
    Look({10, 0, 0}, {10, 0, -5}, {0, 1, 0});
    viewer.SetAnglePerspectiveY(30);
    viewer.SetLargeurChampOrtho(8);

    // Not following the view, or not selected: nothing written.
    scene.f_cameraName = "CAM";
    EXPECT_FALSE(scene.UpdateCameraFromView());
    EXPECT_EQ(p.f_RefPtVisee, "BOX");
    p.f_AutoUpdateFrom3DViewpointParams = true;
    scene.f_cameraName.clear();
    EXPECT_FALSE(scene.UpdateCameraFromView());

    scene.f_cameraName = "CAM";
    EXPECT_TRUE(scene.UpdateCameraFromView());
    EXPECT_TRUE(p.f_DirectionInsteadOfTarget);
    EXPECT_EQ(p.f_RefPtVisee, "");
    EXPECT_EQ(p.f_RefInternePtVisee, "");
    EXPECT_CAM_VECT(p.f_ptViseeOuDir, {0, 0, -5});
    EXPECT_CAM_VECT(p.f_vectHaut, {0, 1, 0});
    EXPECT_FLOAT_EQ(p.f_angleVision, std::numbers::pi_v<float> / 6);
    EXPECT_FLOAT_EQ(p.f_largeurChampOrtho, 8);
    // The camera now looks where the view did.
    bool found = false;
    EXPECT_CAM_VECT(camera.GetPosVisee(found), {10, 0, -5});

    // The same view again, or a change below the thresholds: not applied again.
    EXPECT_FALSE(scene.UpdateCameraFromView());
    viewer.SetLargeurChampOrtho(8 + 1e-7);
    EXPECT_FALSE(scene.UpdateCameraFromView());
    viewer.SetLargeurChampOrtho(8.01);
    EXPECT_TRUE(scene.UpdateCameraFromView());

    // An eye reference that does not resolve: nothing written.
    p.f_RefPtOeil = "NONE";
    viewer.SetLargeurChampOrtho(20);
    EXPECT_FALSE(scene.UpdateCameraFromView());
    EXPECT_FLOAT_EQ(p.f_largeurChampOrtho, 8.01f);
}

} // namespace
} // namespace tv
