// The 3D view's build of a loft's project, the sample's boat added to it and every sail cut into
// panels, opened as the program opens it: a Cancel in any step of the build leaves every sail in
// the view with what was made of it before, stops the work the remaining sails hold, and the next
// build makes the rest; the build's bar follows the work.
#include "display/panelled_project.h"

#include "boat/bateau.h"
#include "boat/project/project_loader.h"
#include "boat/project/viewer_project.h"
#include "boat/sail/voile_sk.h"
#include "platform/folders.h"
#include "platform/notifier.h"
#include "settings/tarvano_software.h"
#include "shell/project_files.h"
#include "shell/start_up.h"
#include "support/recording_notifier.h"
#include "support/source_paths.h"
#include "support/temp_dir.h"
#include "view/render/viewer_renderer.h"
#include "view/render/visu_skeleton_scene.h"
#include "zones/plan_de_coupe.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tv {
namespace {

constexpr int kSeams = 20;

// The sample with its boat added once (four sails) and each sail cut by kSeams seams, written
// once for the test program.
const std::string& loft_project() {
    static test::TempDir folder;
    static const std::string file = [] {
        register_program_services();
        MainWindowOptions options;
        options.programFolder = folder.path();
        options.runProgram = [](const std::string&, const std::vector<std::string>&) { return true; };
        return test::panelled_sample(folder, std::move(options), 1, kSeams, "loft.xvk", TV_SHELL_SAMPLE);
    }();
    return file;
}

class Host : public VisuSkeletonHost {
public:
    int32_t GetViewWidth() const override { return 400; }
    int32_t GetViewHeight() const override { return 300; }
};

// Records the build's reports and cancels it at the p_nth report whose text begins with p_prefix.
class CancellingNotifier : public test::RecordingNotifier {
public:
    bool Progress(const std::string& p_text, int p_percent) override {
        RecordingNotifier::Progress(p_text, p_percent);
        if (!prefix.empty() && p_text.starts_with(prefix) && ++seen == nth)
            cancelled = true;
        return !cancelled;
    }
    std::string prefix;
    int nth = 1;
    int seen = 0;
    bool cancelled = false;
};

class ViewBuildCancelTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(loft_project().empty());
        f_saved = tarvano_software().GetSettings().f_config;
        open();
    }
    void TearDown() override { tarvano_software().GetSettings().f_config = f_saved; }

    // The project opened as the program opens it, nothing of its sails made for display yet, and
    // bound to the view with its first sail current.
    void open() {
        ProjectFileLoad file = load_project_file(loft_project(), nullptr);
        project = file.TakeAsNewProject(true);
        ASSERT_NE(project, nullptr);
        prepare_loaded_project(*project);
        boat = project->GetBoat0();
        ASSERT_NE(boat, nullptr);
        ASSERT_EQ(boat->Getliste_voiles().GetCount(), 4);
        // The opening built the rig: the view does not build it again.
        ASSERT_FALSE(boat->GetrecalculerAvantDessin());
        scene.GetToggles().Panels = true;
        scene.SetCurrentBoat(boat);
        scene.f_noReframe = true;
        scene.SetCurrentSail(boat->Getliste_voiles().get_voileSk(0));
    }

    // The rig changed, as the rig's panel changes it: the view builds it again.
    void change_the_rig() {
        boat->Getrig().invalider3D();
        boat->SetrecalculerAvantDessin(true);
    }

    // The sails in the scene's order (the other sails in list order, the current one last),
    // each as the view shows it; every sail in the scene.
    std::vector<test::ShownSail> shown_sails() {
        EXPECT_EQ(test::sails_drawn(scene), 4);
        std::vector<test::ShownSail> sails;
        for (size_t i = 0; i < 4; ++i)
            sails.push_back(test::shown_of(sail_shown(i)));
        return sails;
    }

    // The sail shown at p_index in the scene's order.
    t_VoileSk& sail_shown(size_t p_index) {
        return *boat->Getliste_voiles().get_voileSk(p_index == 3 ? 0 : static_cast<int32_t>(p_index) + 1);
    }

    std::unique_ptr<t_TarvanoViewerProject> project;
    t_bateau* boat = nullptr;
    Host host;
    ViewerRenderer viewer;
    VisuSkeletonScene scene{viewer, host};

private:
    t_configRecord f_saved;
};

// Whatever step the Cancel falls in, every sail stays in the view: the sails made before it whole,
// the one in hand as far as it went, the others without the panels and seam lines they hold, none
// of which is made after the Cancel; the notice says so. The next build makes the rest.
TEST_F(ViewBuildCancelTest, ACancelInEachStepLeavesEverySailShownAndTheNextBuildMakesTheRest) {
    struct Case {
        const char* step;
        const char* prefix;
        int nth;
        bool panels;
        // The sails, in the scene's order, made whole before the Cancel; the next one is in hand.
        size_t wholeBefore;
        bool rigBuilt;
        // The panels shown by their distance to the mould as well, made from the panels meshed.
        bool panelCheck = false;
    };
    // The sails are made before the rig. In the meshing the Cancel falls after the second panel
    // of the second sail; the seam lines, long work of their own when the panels are not shown,
    // are reported every 16 seams: it falls after 16 of the second sail's.
    for (const Case& c :
         {Case{"rig build", "Building the rig for the 3D view", 2, true, 4, false},
          Case{"rig copy", "Copying the rig for the 3D view", 2, true, 4, true},
          Case{"panel meshing", "Meshing the panels of Main, 2 of 4", 3, true, 1, false, true},
          Case{"seam lines", "Drawing Main, 2 of 4", 2, false, 1, false}}) {
        SCOPED_TRACE(c.step);
        open();
        change_the_rig();
        scene.GetToggles().Panels = c.panels;
        scene.GetToggles().PanelCheck = c.panelCheck;
        std::vector<test::ShownSail> cancelled;
        {
            CancellingNotifier notifier;
            notifier.prefix = c.prefix;
            notifier.nth = c.nth;
            scene.RebuildScene();
            ASSERT_TRUE(notifier.cancelled);
            ASSERT_EQ(notifier.notices.size(), 1u);
            EXPECT_TRUE(notifier.notices[0].starts_with(
                "Cancelled: the view shows every sail with the panels and seams made before the Cancel"));
            cancelled = shown_sails();
            for (size_t i = c.wholeBefore + 1; i < cancelled.size(); ++i)
                EXPECT_FALSE(sail_shown(i).GetPlanDeCoupe()->GetSeamDisplayReady()) << i;
            // Cut short, or not begun, the rig's build is made by the next build.
            EXPECT_EQ(boat->GetrecalculerAvantDessin(), !c.rigBuilt);
            EXPECT_NE(scene.GetRigCopy(), nullptr);
        }
        test::RecordingNotifier notifier;
        scene.RebuildScene();
        EXPECT_TRUE(notifier.notices.empty());
        EXPECT_FALSE(boat->GetrecalculerAvantDessin());
        const std::vector<test::ShownSail> whole = shown_sails();
        ASSERT_EQ(cancelled.size(), 4u);
        ASSERT_EQ(whole.size(), 4u);
        for (size_t i = 0; i < whole.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(whole[i].panels, c.panels ? kSeams + 1 : 0);
            if (c.panelCheck) {
                EXPECT_EQ(test::wires_under(sail_shown(i).GetPlanDeCoupe()->f_maillage_check_panel.get()),
                          whole[i].panels);
            }
            EXPECT_GE(whole[i].seams, kSeams);
            if (i < c.wholeBefore) {
                EXPECT_EQ(cancelled[i].panels, whole[i].panels);
                EXPECT_EQ(cancelled[i].seams, whole[i].seams);
            } else if (i == c.wholeBefore) {
                EXPECT_LT(c.panels ? cancelled[i].panels : cancelled[i].seams,
                          c.panels ? whole[i].panels : whole[i].seams);
            } else {
                EXPECT_EQ(cancelled[i].panels, 0);
                EXPECT_EQ(cancelled[i].seams, 0);
            }
        }
    }
}

// The bar of a whole build goes forward in shares sized by their work: each sail's by its panels,
// the rig's copy, which comes after them, by its parts, a small part of the work here. The four
// sails are alike: sail n of 4 begins near (n - 1) / 4 of the sails' share, and the last one near
// three quarters of it.
TEST_F(ViewBuildCancelTest, TheBarFollowsTheWorkDone) {
    test::RecordingNotifier notifier;
    scene.RebuildScene();
    ASSERT_FALSE(notifier.progress_reports.empty());
    std::vector<int> sailStarts;
    int copyStart = -1;
    for (size_t i = 0; i < notifier.progress_reports.size(); ++i) {
        const test::RecordedProgress& report = notifier.progress_reports[i];
        if (i > 0) {
            EXPECT_GE(report.percent, notifier.progress_reports[i - 1].percent);
        }
        if (report.text.starts_with("Meshing the panels of ") &&
            (i == 0 || notifier.progress_reports[i - 1].text != report.text))
            sailStarts.push_back(report.percent);
        if (copyStart < 0 && report.text.starts_with("Copying the rig for the 3D view"))
            copyStart = report.percent;
    }
    ASSERT_EQ(sailStarts.size(), 4u);
    EXPECT_GT(copyStart, 80);
    for (size_t n = 0; n < sailStarts.size(); ++n)
        EXPECT_NEAR(sailStarts[n], copyStart * static_cast<double>(n) / 4, 2) << n;
    EXPECT_GE(notifier.progress_reports.back().percent, 95);
}

} // namespace
} // namespace tv
