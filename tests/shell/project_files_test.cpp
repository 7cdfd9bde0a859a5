#include "shell/project_files.h"

#include "boat/bateau.h"
#include "boat/positioning/tri_cordes.h"
#include "boat/project/materials_mapping.h"
#include "boat/project/viewer_project.h"
#include "boat/sail/voile_sk.h"
#include "settings/config_record.h"
#include "support/temp_dir.h"
#include "support/text_files.h"
#include "view/render/visu_skeleton_scene.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tv {
namespace {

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
    EXPECT_EQ(find_measurement_rule_lines(&project, file, lines), RuleLinesSource::File);
    EXPECT_EQ(lines.GetText(), "from the file\r\n");

    project.f_measurementRuleFileNames.Add(file);
    TStringList cached;
    cached.Add("from the cache");
    project.f_measurementRuleFiles.push_back(cached);
    EXPECT_EQ(find_measurement_rule_lines(&project, file, lines), RuleLinesSource::ProjectCache);
    EXPECT_EQ(lines.GetText(), "from the cache\r\n");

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
    EXPECT_EQ(published, configuration_with("Designer", {8}));
    VisuSkeletonToggles toggles = project_view_toggles(stored, project);
    EXPECT_TRUE(toggles.Skeleton);
    EXPECT_FALSE(toggles.Volume);
    project.f_applyStoredConfiguration = 0;
    EXPECT_FALSE(published_view_config(project, published));
    toggles = project_view_toggles(stored, project);
    EXPECT_FALSE(toggles.Skeleton);
    EXPECT_TRUE(toggles.Volume);
}

} // namespace
} // namespace tv
