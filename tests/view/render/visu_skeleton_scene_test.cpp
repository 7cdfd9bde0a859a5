// The 3D view window's scene without the window: what the scene holds for each set of toggles,
// the camera framed on a sail or on the rig, and the view settings applied to the viewer.
#include "view/render/visu_skeleton_scene.h"

#include "view/render/view_boat.h"

#include "boat/voile_sk_fixtures.h"

#include "boat/positioning/triangulation.h"
#include "boat/sail/proprietes_voile.h"
#include "foundation/mat44.h"
#include "platform/bmp_codec.h"
#include "platform/notifier.h"
#include "platform/offscreen_context.h"
#include "platform/stream.h"
#include "scene/elt3d_complexe.h"
#include "scene_objects/cone.h"
#include "scene_objects/cube.h"
#include "settings/tarvano_software.h"
#include "support/picture_compare.h"
#include "support/recording_notifier.h"
#include "support/source_paths.h"
#include "support/temp_dir.h"
#include "support/text_files.h"
#include "view/render/gl_control_setup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace tv {
namespace {

class SizedHost : public VisuSkeletonHost {
public:
    int32_t GetViewWidth() const override { return 400; }
    int32_t GetViewHeight() const override { return 300; }
    int refreshes = 0;
    void Refresh() override { ++refreshes; }
};

// The settings are the application's; each test starts from the defaults and leaves them so.
class VisuSkeletonSceneTest : public testing::Test {
protected:
    void SetUp() override {
        f_saved = tarvano_software().GetSettings().f_config;
        settings() = ConfigView3DGroup{};
        settings().RefScaleMultX = settings().RefScaleMultY = settings().RefScaleMultZ = 1;
    }
    void TearDown() override { tarvano_software().GetSettings().f_config = f_saved; }
    static ConfigView3DGroup& settings() { return tarvano_software().GetSettings().f_config.View3D; }

    SizedHost host;
    ViewerRenderer viewer;
    VisuSkeletonScene scene{viewer, host};

private:
    t_configRecord f_saved;
};

t_elt3d_complexe& scene_root(ViewerRenderer& p_viewer) {
    return p_viewer.GetScene();
}

int32_t count(ViewerRenderer& p_viewer) {
    return p_viewer.GetScene().Getelements().GetCount();
}

// The copy of a sail's representation is known by its placement.
bool is_copy_of(const t_element3D* p_element, const t_VoileSk& p_sail) {
    return p_element != nullptr && p_element->Getposition() == p_sail.GetPositionMaillage3dSansReCalcul() &&
           p_element->GetClassName() == "t_elt3d_complexe";
}

TEST_F(VisuSkeletonSceneTest, SceneContentForTheToggles) {
    test::ViewBoat b = test::view_boat();
    // Placed apart, so that their copies tell them apart.
    b.genoa->SetPositionMaillage_3D_sansLeCalculer(mat44_translation({3, 0, 0}));
    VisuSkeletonToggles& t = scene.GetToggles();

    // No boat: no sail, even with a current sail.
    scene.SetCurrentSail(b.main);
    scene.RebuildScene();
    EXPECT_EQ(count(viewer), 0);
    EXPECT_EQ(scene.GetRigCopy(), nullptr);
    EXPECT_FALSE(scene.f_rebuildOnShow);
    EXPECT_EQ(host.refreshes, 1);

    // Depth test off: the rig copy, the other sails, then the current sail.
    scene.SetCurrentBoat(b.boat.get());
    scene.RebuildScene();
    ASSERT_EQ(count(viewer), 3);
    const t_liste_elements_3d& elements = scene_root(viewer).Getelements();
    EXPECT_EQ(elements.get_element(0), scene.GetRigCopy());
    EXPECT_TRUE(is_copy_of(elements.get_element(1), *b.genoa));
    EXPECT_TRUE(is_copy_of(elements.get_element(2), *b.main));

    // Depth test on: the sails before the rig.
    t.DepthTest = true;
    scene.RebuildScene();
    ASSERT_EQ(count(viewer), 3);
    EXPECT_TRUE(is_copy_of(elements.get_element(0), *b.genoa));
    EXPECT_EQ(elements.get_element(2), scene.GetRigCopy());
    EXPECT_TRUE(viewer.GetDepthTest());

    // "All sails" off: the current sail alone; "Boat/Mast.." off: no rig.
    t.AllSails = false;
    t.BoatMast = false;
    scene.RebuildScene();
    ASSERT_EQ(count(viewer), 1);
    EXPECT_TRUE(is_copy_of(elements.get_element(0), *b.main));
    EXPECT_EQ(scene.GetRigCopy(), nullptr);
}

TEST_F(VisuSkeletonSceneTest, ABuildAskedForWhileOneRunsFollowsItOnce) {
    test::ViewBoat b = test::view_boat();
    scene.SetCurrentBoat(b.boat.get());
    scene.SetCurrentSail(b.main);
    test::RecordingNotifier notifier;
    int started = 0;
    int built = 0;
    int nested = 0;
    scene.OnSceneBuilt = [&] { ++built; };
    scene.OnBuildStarting = [&] {
        ++started;
        EXPECT_TRUE(scene.IsBuilding());
        EXPECT_GT(progress_depth(), 0);
        // What the progress of the first build lets run asks for builds, three times over.
        if (started == 1)
            for (int i = 0; i < 3; ++i) {
                report_progress("Meshing", 10 * i);
                scene.RequestRebuildScene();
                // Returned at once: the running build is still the only one.
                EXPECT_EQ(built, 0);
                ++nested;
            }
    };
    scene.RebuildScene();
    EXPECT_EQ(nested, 3);
    // One build after the running one, however often it was asked for.
    EXPECT_EQ(started, 2);
    EXPECT_EQ(built, 2);
    EXPECT_FALSE(scene.IsBuilding());
    EXPECT_FALSE(scene.f_rebuildOnShow);
    ASSERT_EQ(count(viewer), 3);
    // The builds shared one progress display, taken away once at the end.
    EXPECT_EQ(progress_depth(), 0);
    EXPECT_EQ(notifier.progress_ends, 1);

    // A plain build afterwards builds once.
    scene.RebuildScene();
    EXPECT_EQ(started, 3);
    EXPECT_EQ(built, 3);
}

// A part of a rig that counts the copies made of it.
class CountedCopies : public t_element3D {
public:
    explicit CountedCopies(int& p_copies) : f_copies(p_copies) {}
    std::unique_ptr<t_element3D> get_copy() const override {
        ++f_copies;
        return std::make_unique<CountedCopies>(f_copies);
    }

private:
    int& f_copies;
};

// A boat whose rig holds, besides its own parts, a frame of two parts that count their copies:
// the frames of the boats added to a project.
class CountedRig {
public:
    CountedRig() {
        auto frame = std::make_unique<t_repere_cplx>();
        frame->SetTranslation({1, 2, 3});
        frame->ajouter_element(std::make_unique<CountedCopies>(copies));
        frame->ajouter_element(std::make_unique<CountedCopies>(copies));
        rig.ajouter_element(std::move(frame));
        parts = plain_group_part_count(rig);
    }
    CountedRig(const CountedRig&) = delete;
    CountedRig& operator=(const CountedRig&) = delete;

    // The percents of the reports of the rig's work p_work ("Building", "Copying"), each report
    // checked for its part.
    std::vector<int> reports(const test::RecordingNotifier& p_notifier, const std::string& p_work) const {
        std::vector<int> percents;
        for (const test::RecordedProgress& report : p_notifier.progress_reports)
            if (report.text.starts_with(p_work + " the rig for the 3D view, part ")) {
                EXPECT_EQ(report.text, p_work + " the rig for the 3D view, part " +
                                           std::to_string(percents.size() + 1) + " of " +
                                           std::to_string(parts));
                percents.push_back(report.percent);
            }
        return percents;
    }

    // The scene's rig copy holds every part, the frame's with its placement.
    void expect_whole_copy(const VisuSkeletonScene& p_scene) const {
        ASSERT_NE(p_scene.GetRigCopy(), nullptr);
        const t_liste_elements_3d& copied = p_scene.GetRigCopy()->Getelements();
        ASSERT_EQ(copied.GetCount(), rig.Getelements().GetCount());
        const auto* frameCopy = dynamic_cast<const t_repere_cplx*>(copied.get_element(copied.GetCount() - 1));
        ASSERT_NE(frameCopy, nullptr);
        EXPECT_EQ(frameCopy->GetTranslation(), (t_vect3{1, 2, 3}));
        ASSERT_EQ(frameCopy->Getelements().GetCount(), 2);
        EXPECT_NE(frameCopy->Getelements().get_element(0), nullptr);
    }

    test::ViewBoat b = test::view_boat();
    t_elt3d_complexe& rig = b.boat->Getrig();
    int copies = 0;
    int32_t parts = 0;
};

// The rig the view draws is a copy of the boat's, built again first when the boat asks for it:
// seconds of work for a project that boats were added to. Both are made after the sails, so that
// a Cancel in them leaves every sail whole, part by part, and each part's share of the build's
// bar is sized by its work: the build's far larger than the copy's.
TEST_F(VisuSkeletonSceneTest, TheRigIsBuiltAndCopiedAfterTheSailsPartByPart) {
    CountedRig r;
    ASSERT_GE(r.parts, 3);
    scene.SetCurrentBoat(r.b.boat.get());
    scene.SetCurrentSail(r.b.main);
    test::RecordingNotifier notifier;
    scene.RebuildScene();
    const std::vector<int> built = r.reports(notifier, "Building");
    const std::vector<int> copied = r.reports(notifier, "Copying");
    ASSERT_EQ(static_cast<int32_t>(built.size()), r.parts);
    ASSERT_EQ(static_cast<int32_t>(copied.size()), r.parts);
    // The two sails' reports come first.
    ASSERT_GE(notifier.progress_reports.size(), 2u);
    EXPECT_TRUE(notifier.progress_reports[0].text.starts_with("Drawing Genoa, 1 of 2"));
    EXPECT_TRUE(notifier.progress_reports[1].text.starts_with("Drawing Main, 2 of 2"));
    for (size_t i = 1; i < notifier.progress_reports.size(); ++i)
        EXPECT_GE(notifier.progress_reports[i].percent, notifier.progress_reports[i - 1].percent);
    EXPECT_GT(copied.front() - built.front(), 5 * (100 - copied.front()));
}

// Each part copied, inside the frames of the boats added to the project as well, is reported as
// a share of the build's bar, and the copy is whole. A Cancel given before the copy still leaves
// the whole rig in the view.
TEST_F(VisuSkeletonSceneTest, TheRigCopyReportsEachPartAsAShareOfTheBuild) {
    CountedRig r;
    scene.SetCurrentBoat(r.b.boat.get());
    scene.SetCurrentSail(r.b.main);
    {
        test::RecordingNotifier notifier;
        scene.RebuildScene();
        r.expect_whole_copy(scene);
        EXPECT_EQ(r.copies, 2);
        const std::vector<int> copied = r.reports(notifier, "Copying");
        ASSERT_EQ(static_cast<int32_t>(copied.size()), r.parts);
        for (size_t i = 1; i < copied.size(); ++i)
            EXPECT_GE(copied[i], copied[i - 1]);
    }
    {
        test::RecordingNotifier notifier;
        notifier.cancel_at_percent = 1;
        scene.RebuildScene();
        EXPECT_TRUE(progress_cancelled());
        r.expect_whole_copy(scene);
        // Cancelled during the sails, with the rig built already: its copy is whole, unreported.
        EXPECT_TRUE(r.reports(notifier, "Building").empty());
        EXPECT_TRUE(r.reports(notifier, "Copying").empty());
    }
}

TEST_F(VisuSkeletonSceneTest, RigOrderPlacesEachSailAfterItsPositioning) {
    test::ViewBoat b = test::view_boat();
    VisuSkeletonToggles& t = scene.GetToggles();
    t.DepthTest = true;
    t.RigOrder = true;
    scene.SetCurrentBoat(b.boat.get());
    scene.SetCurrentSail(b.main);
    scene.RebuildScene();
    // The sails went into the rig copy, each right after its positioning.
    ASSERT_EQ(count(viewer), 1);
    t_elt3d_complexe& rig = *scene.GetRigCopy();
    t_element3D* positioning = rig.trouve_element("GV", true);
    ASSERT_NE(positioning, nullptr);
    t_elt3d_complexe* holder = rig.parent_element(positioning);
    ASSERT_NE(holder, nullptr);
    const t_liste_elements_3d& held = holder->Getelements();
    const int32_t after = held.indice(positioning);
    ASSERT_GE(after, 0);
    bool placed = false;
    for (int32_t i = after + 1; i < held.GetCount(); ++i) {
        auto* group = dynamic_cast<t_elt3d_complexe*>(held.get_element(i));
        if (group != nullptr && group->GetpositionnementGlobal() && group->Getelements().GetCount() == 1 &&
            is_copy_of(group->Getelements().get_element(0), *b.main))
            placed = true;
    }
    EXPECT_TRUE(placed);

    // A sail on its own native positioning has none in the rig: it goes to the scene itself.
    b.boat->Getliste_voiles().set_indiceTriBateau(0, -1);
    scene.RebuildScene();
    ASSERT_EQ(count(viewer), 2);
    EXPECT_TRUE(is_copy_of(scene_root(viewer).Getelements().get_element(1), *b.main));
}

TEST_F(VisuSkeletonSceneTest, SailOfAHiddenPositioningIsNotDrawn) {
    test::ViewBoat b = test::view_boat();
    scene.SetCurrentBoat(b.boat.get());
    scene.SetCurrentSail(b.main);
    // The first build recomputes the rig, which puts back the visibility its description gives.
    scene.RebuildScene();
    b.boat->Getliste_triangu().get_element(0)->SetaDessiner(false);
    scene.RebuildScene();
    ASSERT_EQ(count(viewer), 3);
    EXPECT_TRUE(scene_root(viewer).Getelements().get_element(2)->GetaDessiner());
    settings().HideSailsAssociatedToHiddenGeometries = true;
    scene.RebuildScene();
    const t_liste_elements_3d& elements = scene_root(viewer).Getelements();
    ASSERT_EQ(count(viewer), 3);
    EXPECT_TRUE(is_copy_of(elements.get_element(2), *b.main));
    EXPECT_FALSE(elements.get_element(2)->GetaDessiner());
    EXPECT_TRUE(elements.get_element(1)->GetaDessiner());
}

TEST_F(VisuSkeletonSceneTest, LogoTextureLoadedOnce) {
    OffscreenContext context(32, 32);
    test::ViewBoat b = test::view_boat();
    RgbaPicture logo;
    logo.width = 20;
    logo.height = 8;
    logo.pixels.assign(20 * 8 * 4, 255);
    auto stream = std::make_unique<TMemoryStream>();
    const std::vector<uint8_t> bytes = encode_bmp(logo);
    stream->WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    b.main->GetProprietesVoile().SetLogoBitmapMemoryStream(std::move(stream));
    scene.SetCurrentBoat(b.boat.get());
    scene.SetCurrentSail(b.main);
    scene.RebuildScene();
    const t_projectionTexture projection = b.main->GetProprietesVoile().GetprojectionTexture();
    EXPECT_GT(projection.idTexture, 0);
    EXPECT_FLOAT_EQ(projection.ratioTexture, 2.5f);
    EXPECT_EQ(projection.sizeBitmap, (t_vect2{20, 8}));
    // 20 x 8 in a 32 x 8 texture: 6 pixels of margin on each side.
    EXPECT_EQ(projection.offsetTexture, (t_vect2{6.0f / 32, 0}));
    scene.RebuildScene();
    EXPECT_EQ(viewer.GetListTextures().GetCount(), 1);
    EXPECT_EQ(b.main->GetProprietesVoile().GetprojectionTexture().idTexture, projection.idTexture);

    // A logo that does not read leaves the sail untextured and the scene built.
    auto damaged = std::make_unique<TMemoryStream>();
    damaged->WriteBuffer("BMxx", 4);
    b.genoa->GetProprietesVoile().SetLogoBitmapMemoryStream(std::move(damaged));
    scene.RebuildScene();
    EXPECT_LT(b.genoa->GetProprietesVoile().GetprojectionTexture().idTexture, 0);
    EXPECT_EQ(count(viewer), 3);
    viewer.FreeGL();
}

TEST(ReferencePlane, CellsAndWidth) {
    struct Case {
        float grid;
        bool shown;
        int32_t n;
        float width;
    };
    for (const Case& c :
         std::vector<Case>{{0.5f, true, 60, 60}, {2, true, 30, 60}, {7, true, 9, 63}, {2, false, 1, 60}}) {
        const ReferencePlaneCells cells = reference_plane_cells(c.grid, c.shown);
        EXPECT_EQ(cells.n, c.n) << c.grid;
        EXPECT_FLOAT_EQ(cells.W, c.width) << c.grid;
    }
}

TEST_F(VisuSkeletonSceneTest, ReferencePlaneWithItsRingsAndGrids) {
    // Red in the low byte.
    settings().ReferencePlanColor = 200 | (100 << 8) | (50 << 16);
    settings().ReferencePlanHeight = 0.5f;
    settings().ReferencePlanGridSize = 2;
    scene.RebuildScene();
    EXPECT_EQ(count(viewer), 0);

    scene.GetToggles().RefPlan = true;
    scene.RebuildScene();
    ASSERT_EQ(count(viewer), 1);

    settings().ReferencePlanShowGrid = true;
    settings().ReferencePlanShowSubGrid = true;
    settings().ReferencePlanShowHorizonCircles = true;
    scene.RebuildScene();
    const t_liste_elements_3d& elements = scene_root(viewer).Getelements();
    ASSERT_EQ(count(viewer), 1 + 41 + 2);

    const auto material = [](t_coulRGB p_colour, float p_alpha) {
        return t_coul4{p_colour.R / 255.0f, p_colour.G / 255.0f, p_colour.B / 255.0f, p_alpha};
    };
    const auto expect_part = [&](const t_element3D& p_part, t_coulRGB p_colour, float p_alpha,
                                 const char* p_what) {
        SCOPED_TRACE(p_what);
        EXPECT_EQ(p_part.Getgenre(), "");
        EXPECT_FALSE(p_part.GetestSelectionnable());
        EXPECT_EQ(p_part.GetCouleurAmbiante(), material(p_colour, p_alpha));
        EXPECT_EQ(p_part.GetCouleurDiffuse(), material(p_colour, p_alpha));
        EXPECT_EQ(p_part.GetCouleurSpeculaire(), (t_coul4{0, 0, 0, p_alpha}));
        EXPECT_EQ(p_part.GetCouleurEmission(), (t_coul4{0, 0, 0, 0}));
    };
    const t_coulRGB colour{200, 100, 50};
    // The square: one filled cell 60 wide (30 cells of 2) at the plane's height; then its grids.
    struct Square {
        size_t index;
        int32_t cells;
        bool gridOnly;
        float alpha;
    };
    for (const Square& q :
         {Square{0, 1, false, 0.1f}, Square{42, 30, true, 0.2f}, Square{43, 150, true, 0.1f}}) {
        const auto* square =
            dynamic_cast<const t_Carre*>(elements.get_element(static_cast<int32_t>(q.index)));
        ASSERT_NE(square, nullptr) << q.index;
        expect_part(*square, colour, q.alpha, "square");
        EXPECT_EQ(square->Getidentificateur(), "RefPlan");
        EXPECT_FLOAT_EQ(square->GetpCarre().largeur, 60);
        EXPECT_EQ(square->GetpCarre().nbCases, q.cells);
        EXPECT_EQ(square->GetpCarre().GrilleSeule, q.gridOnly);
        EXPECT_EQ(square->Getensemble_a_dessiner(), t_ensemble_a_dessiner::All());
        const t_vect3 origin = mat44_transform_point(square->Getposition(), {0, 0, 0});
        EXPECT_NEAR(origin[0], 0, 1e-6);
        EXPECT_NEAR(origin[1], 0.5, 1e-6);
        EXPECT_NEAR(origin[2], 0, 1e-6);
    }
    // The rings: flat at the plane's height, growing by half the plane's diagonal, darker outwards.
    t_ensemble_a_dessiner lines;
    lines.Include(DrawPart::DMAILLAGE);
    struct Ring {
        int32_t i;
        t_coulRGB colour;
    };
    for (const Ring& r : {Ring{0, {200, 100, 50}}, Ring{1, {133, 67, 33}}, Ring{40, {10, 5, 2}}}) {
        const auto* cone = dynamic_cast<t_Cone*>(elements.get_element(1 + r.i));
        ASSERT_NE(cone, nullptr) << r.i;
        expect_part(*cone, r.colour, 0.1f, "ring");
        EXPECT_EQ(cone->Getensemble_a_dessiner(), lines);
        const t_pCone& p = dynamic_cast<const t_pCone&>(*cone->GetpElt());
        const auto R = static_cast<float>(std::numbers::sqrt2 * 30 * (r.i / 2.0 + 1));
        EXPECT_FLOAT_EQ(p.SectionBase[0], R);
        EXPECT_FLOAT_EQ(p.SectionSommet[1], R);
        EXPECT_EQ(p.Npoints, 180);
        EXPECT_FLOAT_EQ(p.Longueur, 0.001f);
        EXPECT_EQ(cone->Getidentificateur(), "");
        const t_vect3 tip = mat44_transform_point(cone->Getposition(), {R, 0, 0.001f});
        EXPECT_NEAR(tip[0], R, 1e-3 * R);
        EXPECT_NEAR(std::fabs(tip[1] - 0.5f), 0.001f, 1e-5);
        EXPECT_NEAR(tip[2], 0, 1e-3);
    }
}

TEST_F(VisuSkeletonSceneTest, ReferenceScaleModel) {
    test::TempDir dir;
    const std::string file = dir.file("scale.des");
    test::write_text(file, "{\r\nnom=Figure\r\n{\r\nnom=Inner\r\n}\r\n}\r\n");
    settings().RefScaleModelFilename = "  " + file + " ";
    settings().RefScalePosX = 1;
    settings().RefScalePosY = 2;
    settings().RefScalePosZ = 3;
    settings().RefScaleRotZ = 90;
    scene.LoadReferenceScaleModel();
    t_elt3d_complexe* model = scene.GetRefScaleModel();
    ASSERT_NE(model, nullptr);
    const t_mat44 expected = mat44_multiply(mat44_translation({1, 2, 3}),
                                            mat44_from_angles({0, 0, std::numbers::pi_v<float> / 2}, true));
    for (size_t i = 0; i < 4; ++i)
        for (size_t j = 0; j < 4; ++j)
            EXPECT_NEAR(model->Getposition()[i][j], expected[i][j], 1e-6) << i << "," << j;
    ASSERT_EQ(model->Getelements().GetCount(), 1);
    EXPECT_EQ(model->Getelements().get_element(0)->Getidentificateur(), "");

    // Shown with "Ref. Scale", as a copy.
    scene.GetToggles().RefScale = true;
    scene.RebuildScene();
    ASSERT_EQ(count(viewer), 1);
    EXPECT_NE(scene_root(viewer).Getelements().get_element(0), model);

    settings().RefScaleModelFilename = dir.file("missing.des");
    scene.LoadReferenceScaleModel();
    EXPECT_EQ(scene.GetRefScaleModel(), nullptr);
}

void expect_vect(t_vect3 p_actual, t_vect3 p_expected, const char* p_what) {
    for (size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(p_actual[i], p_expected[i], 1e-4) << p_what << " [" << i << "]";
}

TEST_F(VisuSkeletonSceneTest, ReframedOnNothing) {
    scene.ReframeOnSailOrRig(false, false);
    expect_vect(viewer.GetPositionVisee().Getxyz(), {0, 0, 0}, "target");
    expect_vect(viewer.GetPositionOeil().Getxyz(), {0, 0, static_cast<float>(1.5 * std::sqrt(1800.0))},
                "eye");
    const float h = static_cast<float>(std::sqrt(0.5));
    expect_vect(viewer.GetPositionHaut().Getxyz(), {0, h, h}, "up");
    // 30 up on 300 pixels against 30 across on 400: the height decides.
    EXPECT_NEAR(viewer.GetLargeurChampOrtho(), 30.0 / 300 * 400 * 1.2, 1e-9);
}

// With nothing to show, the eye stands above the reference plane, wherever it lies, and looks a
// little down over it: the plane lies below the horizon instead of filling the view as a wall.
TEST_F(VisuSkeletonSceneTest, AnEmptySceneIsSeenFromAboveItsPlane) {
    for (const float height : {0.0f, -2.5f, 4.0f}) {
        settings().ReferencePlanHeight = height;
        scene.FrameEmptyScene();
        const t_vect3 eye = viewer.GetPositionOeil().Getxyz();
        const t_vect3 target = viewer.GetPositionVisee().Getxyz();
        EXPECT_GT(target[1], height);
        const t_vect3 look = vect3_sub(eye, target);
        const double down = std::atan2(-look[1], std::hypot(look[0], look[2])) * 180 / std::numbers::pi;
        EXPECT_GT(down, 5) << height;
        EXPECT_LT(down, 22.5) << "the horizon stays inside the 45 degrees of the view";
        expect_vect(viewer.GetPositionHaut().Getxyz(), {0, 1, 0}, "up");
    }
}

TEST_F(VisuSkeletonSceneTest, ReframedOnTheCurrentSail) {
    // The default corners: tack (0,0,0), clew (-5,0,0), head (-4.5,12,0), peak (-5,12,0).
    std::unique_ptr<t_VoileSk> sail = test::sail_with_plans();
    const t_mat44 turned =
        mat44_from_angles_translation({0, std::numbers::pi_v<float> / 2, 0}, {10, 0, 0}, true);
    sail->SetPositionMaillage_3D_sansLeCalculer(turned);
    scene.f_noReframe = true;
    scene.SetCurrentSail(sail.get());

    scene.ReframeOnSailOrRig(false, false);
    const t_vect3 target = mat44_transform_point(turned, {-2.5f, 6, 0});
    expect_vect(viewer.GetPositionVisee().Getxyz(), target, "target, mode 0");
    expect_vect(viewer.GetPositionOeil().Getxyz(), {target[0], target[1], target[2] + 18}, "eye");
    EXPECT_NEAR(viewer.GetLargeurChampOrtho(), std::sqrt(4.5 * 4.5 + 144) / 300 * 400 * 1.2, 1e-4);

    scene.ReframeOnSailOrRig(true, false);
    expect_vect(viewer.GetPositionOeil().Getxyz(), {target[0], target[1], target[2] - 18}, "eye behind");

    // Mode 1: the placed corners are framed across the screen plane.
    settings().PredefinedViewMode = 1;
    scene.ReframeOnSailOrRig(false, false);
    float z = 0;
    for (t_vect3 corner : {t_vect3{0, 0, 0}, t_vect3{-5, 0, 0}, t_vect3{-4.5f, 12, 0}, t_vect3{-5, 12, 0}})
        z += mat44_transform_point(turned, corner)[2] / 4;
    EXPECT_NEAR(viewer.GetPositionVisee().Getxyz()[2], z, 1e-4);
    EXPECT_NEAR(viewer.GetPositionVisee().Getxyz()[1], 6, 1e-4);

    // Preferring the rig frames the rig's box when it is usable.
    test::ViewBoat b = test::view_boat();
    scene.SetCurrentBoat(b.boat.get());
    scene.ReframeOnSailOrRig(false, true);
    EXPECT_GT(std::abs(viewer.GetPositionVisee().Getxyz()[2] - z), 1e-3);
}

TEST_F(VisuSkeletonSceneTest, CurrentSailReframesOnlyWhenAsked) {
    test::ViewBoat b = test::view_boat();
    scene.SetCurrentBoat(b.boat.get());
    viewer.GetPositionVisee().Setxyz({100, 100, 100});
    int changes = 0;
    scene.OnCurrentSailChanged = [&] { ++changes; };
    // Positionings in the boat and the setting off: the camera stays.
    scene.SetCurrentSail(b.main);
    expect_vect(viewer.GetPositionVisee().Getxyz(), {100, 100, 100}, "kept");
    settings().AutoScaleOnSailInDesign = true;
    scene.f_noReframe = true;
    scene.SetCurrentSail(b.genoa);
    expect_vect(viewer.GetPositionVisee().Getxyz(), {100, 100, 100}, "kept without reframing");
    scene.f_noReframe = false;
    scene.SetCurrentSail(b.genoa);
    EXPECT_LT(viewer.GetPositionVisee().Getxyz()[0], 50);
    EXPECT_EQ(changes, 3);
}

TEST_F(VisuSkeletonSceneTest, CentredSquareToTheSail) {
    std::unique_ptr<t_VoileSk> sail = test::sail_with_plans();
    sail->SetPositionMaillage_3D_sansLeCalculer(mat44_identity());
    scene.f_noReframe = true;
    scene.SetCurrentSail(sail.get());
    scene.CenterViewOnCurrentSailAndRefresh();
    // The right angle at the clew: the sail's plane is z = 0, q up along y, 12 high.
    const t_vect3 target = viewer.GetPositionVisee().Getxyz();
    EXPECT_NEAR(target[0], -2.5, 0.05);
    EXPECT_NEAR(target[1], 6, 0.05);
    EXPECT_NEAR(target[2], 0, 1e-4);
    const t_vect3 eye = viewer.GetPositionOeil().Getxyz();
    EXPECT_NEAR(eye[2] - target[2], 18, 0.1);
    EXPECT_NEAR(eye[0], target[0], 1e-4);
    expect_vect(viewer.GetPositionHaut().Getxyz(), {0, 1, 0}, "up");
    EXPECT_NEAR(viewer.GetLargeurChampOrtho(), std::sqrt(4.5 * 4.5 + 144) / 300 * 400 * 1.2, 1e-4);
    EXPECT_EQ(host.refreshes, 1);
}

TEST_F(VisuSkeletonSceneTest, ViewSettingsReachTheViewer) {
    OffscreenContext context(16, 16);
    settings().BackGroundColor = 0x0000FF;           // red
    settings().BackGroundColorShadingOff = 0xFF0000; // blue
    settings().NearClipPlanDist = 0.5f;
    settings().FarClipPlanDist = 80;
    settings().Selection3DActive = true;
    settings().Selection3DOpenGL = false;
    settings().Hint3DActive = true;
    settings().FactRotation = 2;
    settings().LineWidth = 3;
    settings().BackGroundShadingOff = true;
    scene.ApplyViewSettings(true, true);
    EXPECT_EQ(viewer.GetCouleurFond().R, 1);
    EXPECT_EQ(viewer.GetCouleurFond().B, 0);
    EXPECT_EQ(viewer.GetCouleurFondDegrade().B, 1);
    EXPECT_DOUBLE_EQ(viewer.GetNearClipPlanDist(), 0.5);
    EXPECT_DOUBLE_EQ(viewer.GetFarClipPlanDist(), 80);
    EXPECT_FALSE(viewer.GetSelection3DOpenGL());
    EXPECT_TRUE(viewer.GetSelectionContinue());
    EXPECT_FLOAT_EQ(viewer.GetFactRotation(), 2);
    EXPECT_DOUBLE_EQ(viewer.GetLineWidth(), 3);
    // No picture, shading on: the gradient.
    EXPECT_TRUE(viewer.HasBackGroundBitmap());
    EXPECT_EQ(host.refreshes, 1);
    settings().BackGroundShadingOff = false;
    scene.ApplyViewSettings(false, true);
    EXPECT_FALSE(viewer.HasBackGroundBitmap());
    EXPECT_EQ(host.refreshes, 1);
    viewer.FreeGL();
}

// Nothing is drawn that the scene does not hold: no marker of the lights, which would stay at one
// place of the screen whatever the camera.
TEST_F(VisuSkeletonSceneTest, AnEmptySceneDrawsOnlyItsBackground) {
    tarvano_software().ResetSettings("Software\\TarvanoViewerTests\\");
    OffscreenContext context(400, 300);
    GlControlSettings setup;
    setup.lightOn = true;
    viewer.SetLightOn(true);
    gl_control_setup(setup, context.GetWidth(), context.GetHeight());
    scene.ApplyViewSettings(false, false);
    viewer.SetTriedreVisible(false);
    scene.RebuildScene();
    viewer.SetModeProjection(t_modeProjection::MPPerspective);
    for (const bool lightMarkersToo : {false, true}) {
        SCOPED_TRACE(lightMarkersToo ? "markers asked for" : "the window's viewer");
        if (lightMarkersToo)
            viewer.SetLumiereVisible(true);
        viewer.InitGL();
        gl_control_clear();
        viewer.Paint(context.GetWidth(), context.GetHeight());
        const RgbaPicture picture = context.ReadPixels();
        int32_t drawn = 0;
        for (int32_t y = 0; y < picture.height; ++y)
            for (int32_t x = 0; x < picture.width; ++x)
                if (!std::equal(picture.At(x, y), picture.At(x, y) + 3, picture.At(0, 0)))
                    ++drawn;
        if (lightMarkersToo)
            EXPECT_GT(drawn, 0) << "the test sees a marker when there is one";
        else
            EXPECT_EQ(drawn, 0);
        viewer.FreeGL();
    }
}

TEST_F(VisuSkeletonSceneTest, BoatPicture) {
    tarvano_software().ResetSettings("Software\\TarvanoViewerTests\\");
    OffscreenContext context(400, 300);
    test::ViewBoat b = test::view_boat();
    GlControlSettings setup;
    setup.lightOn = true;
    viewer.SetLightOn(true);
    gl_control_setup(setup, context.GetWidth(), context.GetHeight());
    test::show_boat_picture(scene, b);
    viewer.InitGL();
    for (int frame = 0; frame < 2; ++frame) {
        gl_control_clear();
        viewer.Paint(context.GetWidth(), context.GetHeight());
    }
    const RgbaPicture picture = context.ReadPixels();
    viewer.FreeGL();
    EXPECT_TRUE(test::matches_reference(picture, std::string(TV_VIEW_TEST_DATA) + "/visu_skeleton_boat.png",
                                        "visu_skeleton_boat", 8));
}

} // namespace
} // namespace tv
