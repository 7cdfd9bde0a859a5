/*
 * Covers the steps between reading a project file and drawing it: matching materials to sails,
 * finding measurement rules, choosing the view's switches and building the rig. Most tests put
 * together a small project by hand, while the last one loads a sample and follows it through
 * prepare_loaded_project into a scene. The rig tests rely on a part that adds to a counter owned
 * by the test whenever it is built. Copies of the part share that counter, so work done on a
 * copied rig is counted as well.
 */
#include "shell/project_files.h"

#include "boat/bateau.h"
#include "boat/positioning/tri_cordes.h"
#include "boat/project/materials_mapping.h"
#include "boat/project/project_loader.h"
#include "boat/project/viewer_project.h"
#include "boat/sail/voile_sk.h"
#include "platform/notifier.h"
#include "scene/elt3d_complexe.h"
#include "scene_objects/cable.h"
#include "settings/config_record.h"
#include "shell/start_up.h"
#include "support/recording_notifier.h"
#include "support/source_paths.h"
#include "support/temp_dir.h"
#include "support/text_files.h"
#include "view/render/viewer_renderer.h"
#include "view/render/visu_skeleton_scene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tv {
namespace {

// The sails keep the order of the names, so a position in p_names is also the index to pass to
// get_voileSk.
t_liste_voiles sails_named(const std::vector<std::string>& p_names) {
    t_liste_voiles sails;
    for (const std::string& name : p_names) {
        auto sail = std::make_unique<t_VoileSk>();
        sail->Setidentificateur(name);
        sails.ajouter(std::make_unique<t_elt_listeVoiles>(std::move(sail), nullptr, -1, "", 0, 0, 0));
    }
    return sails;
}

TEST(MaterialMapping, SailFoundByNameThenByThePartAfterTheSlash) {
    const t_liste_voiles sails = sails_named({"Main / J1", "Genoa", "Code 0/ J2"});
    struct Case {
        std::string mapping;
        int sail; // -1: none
    };
    // The whole name is tried first, then the part after the slash with spaces trimmed. "Genoa /
    // J1" matches no whole name, but its "J1" finds sail 0. "Genoa / J3" finds none although a
    // sail "Genoa" exists, because the part before the slash is not tried. Letter case counts, so
    // "genoa" finds nothing.
    for (const Case& c : {Case{"Genoa", 1}, Case{"Genoa / J1", 0}, Case{"Main / J1", 0}, Case{"J2", 2},
                          Case{"x/J2 ", 2}, Case{"genoa", -1}, Case{"Genoa / J3", -1}}) {
        t_VoileSk* found = sail_for_mapping(sails, c.mapping);
        EXPECT_EQ(found, c.sail < 0 ? nullptr : sails.get_voileSk(c.sail)) << c.mapping;
    }
}

TEST(MaterialMapping, MappingsOfNoSailChangeNothing) {
    t_bateau boat;
    for (const char* name : {"Main / J1", "Genoa"}) {
        auto sail = std::make_unique<t_VoileSk>();
        sail->Setidentificateur(name);
        boat.AjouterVoile(std::make_unique<t_elt_listeVoiles>(std::move(sail), nullptr, -1, "", 0, 0, 0));
    }
    t_MaterialsMappingList mappings;
    // The first mapping reaches the sail "Main / J1" through its part after the slash, not the
    // sail "Genoa"; the second reaches none.
    for (const char* name : {"Genoa / J1", "Spinnaker"}) {
        auto mapping = std::make_unique<t_MaterialMapping>();
        mapping->f_nomVoile = name;
        mapping->ajouterMapping("P1", "Dacron 8");
        mappings.ajouter(std::move(mapping));
    }
    EXPECT_EQ(apply_material_mappings(boat, mappings), 1);
}

TEST(MeasurementRules, TheProjectCacheBeforeTheFile) {
    test::TempDir dir;
    const std::string file = dir.file("main.mru");
    test::write_text(file, "from the file\r\n");
    t_TarvanoViewerProject project;
    TStringList lines;
    // Nothing is cached yet, so the lines come from the disk.
    EXPECT_EQ(find_measurement_rule_lines(&project, file, lines), RuleLinesSource::File);
    EXPECT_EQ(lines.GetText(), "from the file\r\n");

    // File names and contents are two parallel lists: entry i of one belongs to entry i of the
    // other, so both have to be extended together.
    project.f_measurementRuleFileNames.Add(file);
    TStringList cached;
    cached.Add("from the cache");
    project.f_measurementRuleFiles.push_back(cached);
    // The file is still on disk, but the cached lines win. They replace what the previous call
    // left in the same list and are not appended to it.
    EXPECT_EQ(find_measurement_rule_lines(&project, file, lines), RuleLinesSource::ProjectCache);
    EXPECT_EQ(lines.GetText(), "from the cache\r\n");

    // A name that is neither cached nor on disk also clears the list, so the caller is not left
    // with the lines of an earlier rule.
    EXPECT_EQ(find_measurement_rule_lines(&project, dir.file("none.mru"), lines), RuleLinesSource::None);
    EXPECT_EQ(lines.GetCount(), 0);
}

// A stored configuration with the given flags on.
t_configVisu configuration_with(const std::string& p_name, const std::vector<size_t>& p_flags) {
    t_configVisu config;
    config.nom = p_name;
    for (const size_t flag : p_flags)
        config.configFlags[flag] = true;
    return config;
}

TEST(ProjectViewSwitches, TheViewsStartingConfigurationThenThePublishedSwitches) {
    ConfVisuGroup stored;
    t_TarvanoViewerProject project;
    EXPECT_EQ(project_view_toggles(stored, project), VisuSkeletonToggles{}) << "no stored configuration";

    // The cloth (volume, panels, all sails, boat and mast), or the skeleton alone.
    stored.configArray = {configuration_with("Cloth", {4, 15, 23, 24}), configuration_with("Lines", {8})};
    struct Case {
        int32_t current;
        bool cloth;
    };
    // With two configurations stored, -1 and 2 are out of range, and both fall back to the first
    // one, the cloth.
    for (const Case c : {Case{0, true}, Case{1, false}, Case{-1, true}, Case{2, true}}) {
        stored.visuConfigEnCour = c.current;
        const VisuSkeletonToggles toggles = project_view_toggles(stored, project);
        EXPECT_EQ(toggles.Volume, c.cloth) << c.current;
        EXPECT_EQ(toggles.Panels, c.cloth) << c.current;
        EXPECT_EQ(toggles.BoatMast, c.cloth) << c.current;
        EXPECT_EQ(toggles.Skeleton, !c.cloth) << c.current;
    }

    // A project that publishes its switches (the skeleton alone) replaces the starting ones, unless
    // it asks for them to be left.
    stored.visuConfigEnCour = 0;
    project.SetDisplayFlag(100, true);
    project.SetDisplayFlag(8, true);
    t_configVisu published;
    ASSERT_TRUE(published_view_config(project, published));
    // The published configuration carries its own name and flag 8 alone; flag 100, set on the
    // project above, is not copied into it.
    EXPECT_EQ(published, configuration_with("Designer", {8}));
    VisuSkeletonToggles toggles = project_view_toggles(stored, project);
    EXPECT_TRUE(toggles.Skeleton);
    EXPECT_FALSE(toggles.Volume);
    // The flags are still set on the project but are now passed over, so the stored configuration
    // 0 applies again and the cloth returns.
    project.f_applyStoredConfiguration = 0;
    EXPECT_FALSE(published_view_config(project, published));
    toggles = project_view_toggles(stored, project);
    EXPECT_FALSE(toggles.Skeleton);
    EXPECT_TRUE(toggles.Volume);
}

// A part of a rig that counts its builds.
class CountedPart : public t_element3D {
public:
    // Only a reference is kept, so the counter has to outlive the part and every copy made of it.
    explicit CountedPart(int& p_builds) : f_builds(p_builds) {}
    // The copy is given the same counter instead of one of its own. A view that builds its copy of
    // the rig again is therefore noticed.
    std::unique_ptr<t_element3D> get_copy() const override { return std::make_unique<CountedPart>(f_builds); }
    void Recalculer3D() override {
        // The base class is still called, so the part is built like any other element and is not
        // merely counted.
        ++f_builds;
        t_element3D::Recalculer3D();
    }

private:
    int& f_builds;
};

// A project whose rig holds what was added to it, each boat in a frame of its own: inside the
// opening's step every part in the frames is built and reported as a share of the bar, forward,
// and a Cancel stops before the next part.
TEST(PreparingAProject, EachPartInTheRigsFramesIsAShareOfTheStep) {
    int builds = 0;
    // Four parts sit at three depths: two in the frame, one beside the frame and one directly
    // under the rig. The containers are not parts, so the step counts 4 of them. The counter is
    // captured by reference and has to outlive the projects made here.
    const auto project_with_frames = [&builds] {
        auto project = std::make_unique<t_TarvanoViewerProject>();
        project->f_boats.ajouter(std::make_unique<t_bateau>());
        t_elt3d_complexe& rig = project->GetBoat0()->Getrig();
        auto added = std::make_unique<t_elt3d_complexe>();
        auto frame = std::make_unique<t_repere_cplx>();
        frame->ajouter_element(std::make_unique<CountedPart>(builds));
        frame->ajouter_element(std::make_unique<CountedPart>(builds));
        added->ajouter_element(std::move(frame));
        added->ajouter_element(std::make_unique<CountedPart>(builds));
        rig.ajouter_element(std::move(added));
        rig.ajouter_element(std::make_unique<CountedPart>(builds));
        return project;
    };
    const auto reported = [](const test::RecordingNotifier& p_notifier) {
        std::vector<std::pair<std::string, int>> reports;
        for (const test::RecordedProgress& report : p_notifier.progress_reports)
            reports.emplace_back(report.text, report.percent);
        return reports;
    };
    using Report = std::pair<std::string, int>;
    {
        // Each half has a notifier of its own, so the reports and the Cancel of one do not carry
        // over to the other.
        test::RecordingNotifier notifier;
        const std::unique_ptr<t_TarvanoViewerProject> project = project_with_frames();
        {
            // The block closes the step before the reports are read.
            const ScopedProgress step;
            prepare_loaded_project(*project);
        }
        // A report comes before its part is built and gives the share already done: part 3 of 4
        // stands at 2 / 4, which is 50. The last one is therefore 75, and 100 is not reported.
        EXPECT_THAT(reported(notifier), ::testing::ElementsAre(Report{"Building the rig, part 1 of 4", 0},
                                                               Report{"Building the rig, part 2 of 4", 25},
                                                               Report{"Building the rig, part 3 of 4", 50},
                                                               Report{"Building the rig, part 4 of 4", 75}));
        EXPECT_EQ(builds, 4);
    }
    builds = 0;
    {
        test::RecordingNotifier notifier;
        // The third report is the one that reaches 50. It is sent before part 3 is built, so three
        // reports go with only two builds.
        notifier.cancel_at_percent = 50;
        const std::unique_ptr<t_TarvanoViewerProject> project = project_with_frames();
        {
            const ScopedProgress step;
            prepare_loaded_project(*project);
        }
        EXPECT_EQ(reported(notifier).size(), 3U);
        EXPECT_EQ(builds, 2) << "nothing built after the Cancel";
        EXPECT_TRUE(progress_cancelled());
    }
}

// Gives the scene a fixed size and refuses textures, so it can be built without a real window.
class SizedHost : public VisuSkeletonHost {
public:
    bool CanLoadTextures() const override { return false; }
    int32_t GetViewWidth() const override { return 400; }
    int32_t GetViewHeight() const override { return 300; }
};

// The last point of the cable named p_name under p_rig.
t_vect3 cable_end(t_elt3d_complexe& p_rig, const std::string& p_name) {
    // A cable that is missing or has no points gives a far-off point, so the comparison fails with
    // readable numbers and does not read past an empty list.
    auto* cable = dynamic_cast<t_Cable*>(p_rig.trouve_element(p_name, false));
    if (cable == nullptr || cable->GetpCable().f_listePts.GetCount() == 0)
        return {-1000, -1000, -1000};
    const t_polygone_3d& points = cable->GetpCable().f_listePts;
    return points.Items(points.GetCount() - 1);
}

// The rig is built once per open: the view draws the rig the opening built, the parts that hang
// on a sail built again once the sail is fitted, and builds it again only once something has
// changed it.
TEST(PreparingAProject, TheViewDrawsTheRigTheOpeningBuilt) {
    register_program_services();
    // Preparing has to give the same rig whether or not a progress step is open, since the step
    // only adds the reporting.
    for (const bool inStep : {true, false}) {
        SCOPED_TRACE(inStep ? "inside the opening's step" : "outside a step");
        ProjectFileLoad file = load_project_file(TV_SHELL_SAMPLE);
        // The project is moved out of the load result, and from here on the test owns it.
        const std::unique_ptr<t_TarvanoViewerProject> project = file.TakeAsNewProject(true);
        ASSERT_NE(project, nullptr);
        t_bateau& boat = *project->GetBoat0();
        int builds = 0;
        // This part hangs on no sail, so the second build of the parts that follow the fit must
        // not touch it; its count stays at one for each full build.
        boat.Getrig().ajouter_element(std::make_unique<CountedPart>(builds));
        // A sheet from the stern to the mainsail's clew, which the fit moves, and before it a line
        // from the bow to the sheet's end.
        t_VoileSk& main = *boat.Getliste_voiles().get_voileSk(0);
        main.Setidentificateur("Mainsail");
        TStringList lines;
        // TAIL is listed before SHEET although it ends where SHEET does. It can reach the clew
        // only if SHEET has been built again first, so the order in the list must not decide the
        // order of building.
        for (const char* line :
             {"[CABLE", "nom=TAIL", "description=(BOW, SHEET, , END, 0)", "]", "[CABLE", "nom=SHEET",
              "description=(STERN, Mainsail, , Clew, 0)", "ancragesinduits=(END,0,0,0,1)", "]"})
            lines.Add(line);
        boat.InitialiserWithStringList(&lines, "Rig", "", true, false);
        if (inStep) {
            const ScopedProgress step;
            prepare_loaded_project(*project);
        } else {
            prepare_loaded_project(*project);
        }
        EXPECT_EQ(builds, 1);
        // Read after the preparation because fitting the sail moves this point; an earlier reading
        // would be out of date.
        const t_vect3 clew = main.GetAncragesInduits().Items(main.IndexOfAncrageInduit("Clew"));

        SizedHost host;
        ViewerRenderer viewer;
        VisuSkeletonScene scene(viewer, host);
        scene.SetCurrentBoat(&boat);
        scene.SetCurrentSail(&main);
        scene.RebuildScene();
        // The counter is shared with the copy the scene holds, so a still count of 1 means that
        // the rig was copied as built.
        EXPECT_EQ(builds, 1) << "the view built the rig again";
        ASSERT_NE(scene.GetRigCopy(), nullptr);
        // Checked on the scene's copy and not on the boat's rig, because the copy is what the view
        // draws.
        EXPECT_EQ(cable_end(*scene.GetRigCopy(), "SHEET"), clew);
        EXPECT_EQ(cable_end(*scene.GetRigCopy(), "TAIL"), clew);

        // An edit of the rig marks it: the next build builds it.
        boat.SetrecalculerAvantDessin(true);
        scene.RebuildScene();
        // The mark leads to exactly one more build, and the cable must still end at the clew
        // afterwards.
        EXPECT_EQ(builds, 2);
        EXPECT_EQ(cable_end(*scene.GetRigCopy(), "SHEET"), clew);
    }
}

} // namespace
} // namespace tv
