/*
 * Works out what a project needs around its files, without touching any window.
 * prepare_loaded_project takes a project just read and brings boat 0 to a state ready for drawing:
 * folders and resources first, then the rig, then the sails fitted on it. The other functions are
 * independent lookups: a starting folder for dialogs, the display switches to open with, the sail
 * a material mapping means, and the lines of a measurement-rule file. Paths come from the shared
 * settings, and long work reports through the progress notifier, which can stop it.
 */
#include "shell/project_files.h"

#include "boat/bateau.h"
#include "boat/project/materials_mapping.h"
#include "boat/project/viewer_project.h"
#include "boat/sail/voile_sk.h"
#include "platform/folders.h"
#include "platform/notifier.h"
#include "platform/stream.h"
#include "platform/text_utils.h"
#include "scene/elt3d_complexe.h"
#include "settings/tarvano_software.h"
#include "view/render/visu_camera.h"
#include "zones/arbre_zones.h"
#include "zones/info_panneau.h"
#include "zones/plan_de_coupe.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tv {

namespace {

// Whether p_path is p_folder or lies inside it, both made absolute and normal.
bool lies_in(const std::filesystem::path& p_path, const std::string& p_folder) {
    // An empty folder setting holds nothing, so it excludes no path.
    if (p_folder.empty())
        return false;
    std::error_code error;
    // Only the folder is resolved here; p_path must already be canonical, as file_dialog_folder
    // makes it, or the comparison below could miss a match.
    const std::filesystem::path folder = std::filesystem::weakly_canonical(p_folder, error);
    if (error)
        return false;
    // Compares whole path components, not characters: /opt/app holds /opt/app itself and
    // /opt/app/data, but not /opt/app2, whose last component differs.
    const auto [end, rest] = std::mismatch(folder.begin(), folder.end(), p_path.begin(), p_path.end());
    return end == folder.end();
}

// The trimmed part after the first "/", or nothing without one.
std::optional<std::string> part_after_slash(const std::string& p_name) {
    // "Boat / Main" gives "Main" and "A/B/C" gives "B/C", since only the first slash counts.
    // "Main/" gives an empty text, which is not the same as nothing.
    const size_t slash = p_name.find('/');
    if (slash == std::string::npos)
        return std::nullopt;
    return trim_text(std::string_view(p_name).substr(slash + 1));
}

// Null when the plan is missing, has no zone tree or does not know the panel, so callers can try
// one plan after another. The index filled by the search is not used.
t_infoPanneau* panel_in(t_plan_de_coupe* p_plan, const std::string& p_panel) {
    if (p_plan == nullptr || p_plan->Getarbre_zones() == nullptr)
        return nullptr;
    int32_t index = -1;
    return p_plan->Getarbre_zones()->RechercheInfoPanneauOuPatchInterne(p_panel, index);
}

// The project's attached files, as the resources of the rig's elements.
std::shared_ptr<const ResourceSet> project_resources(t_TarvanoViewerProject& p_project) {
    auto resources = std::make_shared<ResourceSet>();
    for (int i = 0; i < p_project.f_resourceNames.GetCount(); ++i) {
        auto copy = std::make_unique<TMemoryStream>();
        const size_t index = static_cast<size_t>(i);
        // The names drive the loop. A name whose stream is absent, because the list is shorter or
        // the entry is null, is still added, with an empty stream.
        if (index < p_project.f_resourceStreams.size() && p_project.f_resourceStreams[index]) {
            TMemoryStream& source = *p_project.f_resourceStreams[index];
            // Rewound so that all GetSize() bytes lie ahead of the position; the copy is rewound
            // too, so its first reader starts at the beginning. The project keeps its own stream.
            source.SetPosition(0);
            copy->CopyFrom(source, source.GetSize());
            copy->SetPosition(0);
        }
        resources->Add(p_project.f_resourceNames[i], std::move(copy));
    }
    return resources;
}

} // namespace

std::string file_dialog_folder(const std::string& p_lastFile, const std::string& p_programFolder) {
    std::error_code error;
    if (!p_lastFile.empty()) {
        const std::filesystem::path folder =
            std::filesystem::weakly_canonical(std::filesystem::path(p_lastFile).parent_path(), error);
        // The error code is tested before the path is used, and any failure simply falls through
        // to the projects folder below.
        if (!error && !folder.empty() && std::filesystem::is_directory(folder, error) &&
            !lies_in(folder, p_programFolder) && !lies_in(folder, install_folder_for(p_programFolder)) &&
            !lies_in(folder, executable_folder()))
            return folder.string();
    }
    const std::string& projects = tarvano_software().GetSettings().f_config.Paths.ProjectsPath;
    if (projects.empty())
        return documents_folder();
    // With the error code passed, a failed creation does not throw, and the path is returned all
    // the same.
    std::filesystem::create_directories(projects, error);
    return projects;
}

void prepare_loaded_project(t_TarvanoViewerProject& p_project) {
    t_bateau* boat = p_project.GetBoat0();
    if (boat == nullptr)
        return;
    t_liste_voiles& sails = boat->Getliste_voiles();
    for (int32_t i = 0; i < sails.GetCount(); ++i)
        if (t_VoileSk* sail = sails.get_voileSk(i))
            sail->SetTempFolder(tarvano_software().GetSettings().f_config.Paths.TempFolder);
    t_elt3d_complexe& rig = boat->Getrig();
    // Removing before adding lets a project be prepared again: "Rig" and "Rig…" both end as
    // "Rig…".
    rig.Setidentificateur(AddEllipsis(RemoveEllipsis(rig.Getidentificateur())));
    rig.SetlisteRessources(project_resources(p_project));
    // Linked as the view links it before a build of its own, which this one spares it.
    rig.reassigne_scene(&rig);
    rig.reassigne_elementsAnnexes(rig.GetelementsAnnexes());
    rig.invalider3D();
    // Inside a step (the opening of a project), each part of the rig built and each sail fitted
    // is reported; a Cancel stops here, and the caller drops the project.
    const bool inStep = progress_depth() > 0;
    const int32_t parts = inStep ? plain_group_part_count(rig) : 0;
    // The parts and the sails share one percentage scale. With 3 parts and 2 sails there are 5
    // shares: the parts report 0, 20 and 40, the sails 60 and 80. The minimum of 1 avoids a
    // division by zero when there are neither.
    const int32_t shares = std::max(parts + sails.GetCount(), 1);
    if (!inStep) {
        rig.Recalculer3D();
    } else {
        // The boats added to a project each hold their parts in a frame of their own.
        int32_t built = 0;
        // The callback's result decides whether the build goes on. When it stops, the return
        // leaves the sails unfitted and the redraw flag below untouched.
        if (!build_part_by_part(rig, [&] {
                const bool goingOn = report_progress("Building the rig, part " + std::to_string(built + 1) +
                                                         " of " + std::to_string(parts),
                                                     built * 100 / shares);
                ++built;
                return goingOn;
            }))
            return;
    }
    for (int32_t i = 0; i < sails.GetCount(); ++i) {
        // Outside a step the first test fails, so nothing is reported and no Cancel can interrupt
        // the loop. The sails come after the rig because they are fitted to its built position.
        if (inStep && !report_progress("Fitting the sails on the rig, " + std::to_string(i + 1) + " of " +
                                           std::to_string(sails.GetCount()),
                                       (parts + i) * 100 / shares))
            return;
        boat->AjusterVoileSurTriangu(i, true, false, true, true);
    }
    // A part hanging on a sail (a sheet on its clew) was built with the sail where it stood
    // before the fit.
    boat->RecalculerElementsSurVoiles();
    // The view draws the rig built here, and builds it again only once something changes it.
    boat->SetrecalculerAvantDessin(false);
}

t_VoileSk* first_drawn_sail(const t_bateau& p_boat) {
    const t_liste_voiles& sails = p_boat.Getliste_voiles();
    for (int32_t i = 0; i < sails.GetCount(); ++i)
        if (t_VoileSk* sail = sails.get_voileSk(i); sail != nullptr && sail->GetaDessiner())
            return sail;
    return nullptr;
}

bool published_view_config(const t_TarvanoViewerProject& p_project, t_configVisu& pv_config) {
    // Both conditions are needed; when either fails, pv_config is left as the caller passed it.
    if (!p_project.GetDisplayFlag(100) || p_project.f_applyStoredConfiguration == 0)
        return false;
    // Starts from a fresh configuration so that nothing the caller had in it survives beside the
    // 39 switches (0 to 38) copied below.
    pv_config = t_configVisu{};
    pv_config.nom = "Designer";
    for (int32_t i = 0; i <= 38; ++i)
        pv_config.configFlags[static_cast<size_t>(i)] = p_project.GetDisplayFlag(i);
    return true;
}

VisuSkeletonToggles project_view_toggles(const ConfVisuGroup& p_configurations,
                                         const t_TarvanoViewerProject& p_project) {
    VisuSkeletonToggles toggles;
    const int32_t start = starting_view_config_index(
        p_configurations.visuConfigEnCour, static_cast<int32_t>(p_configurations.configArray.size()));
    // A negative index means there is no stored configuration to start with, and the default
    // toggles stay.
    if (start >= 0)
        apply_view_config_flags(p_configurations.configArray[static_cast<size_t>(start)], toggles);
    t_configVisu designer;
    // Applied after the stored configuration, so the project's value wins where both set the same
    // switch.
    if (published_view_config(p_project, designer))
        apply_view_config_flags(designer, toggles);
    return toggles;
}

t_VoileSk* sail_for_mapping(const t_liste_voiles& p_sails, const std::string& p_sailName) {
    // The full pass for an exact name comes first, so an exact match late in the list beats a
    // looser one earlier.
    for (int32_t i = 0; i < p_sails.GetCount(); ++i)
        if (t_VoileSk* sail = p_sails.get_voileSk(i);
            sail != nullptr && sail->Getidentificateur() == p_sailName)
            return sail;
    const std::optional<std::string> wanted = part_after_slash(p_sailName);
    const std::string key = wanted ? *wanted : p_sailName;
    for (int32_t i = 0; i < p_sails.GetCount(); ++i) {
        t_VoileSk* sail = p_sails.get_voileSk(i);
        if (sail == nullptr)
            continue;
        const std::optional<std::string> own = part_after_slash(sail->Getidentificateur());
        // "Boat A/Main" finds a sail named "Boat B/Main" or plain "Main", and "Main" finds "Boat
        // B/Main". A name without a slash is compared whole and untrimmed.
        if ((own ? *own : sail->Getidentificateur()) == key)
            return sail;
    }
    return nullptr;
}

int apply_material_mappings(t_bateau& p_boat, const t_MaterialsMappingList& p_mappings) {
    int changed = 0;
    for (int32_t m = 0; m < p_mappings.GetCount(); ++m) {
        const t_MaterialMapping& mapping = *p_mappings.get_MaterialMapping(m);
        t_VoileSk* sail = sail_for_mapping(p_boat.Getliste_voiles(), mapping.f_nomVoile);
        if (sail == nullptr)
            continue;
        for (int32_t pair = 0; pair < mapping.GetNbMapping(); ++pair) {
            std::string panel;
            std::string material;
            mapping.getMappingInfo(pair, panel, material);
            t_infoPanneau* info = panel_in(sail->GetPlanDeCoupe(), panel);
            if (info == nullptr)
                info = panel_in(sail->GetPlanDePatches(), panel);
            if (info != nullptr)
                info->f_GroupeTissu = material;
        }
        // Done once per mapping, after all its pairs, so that the next build of the sail sees
        // every new group. The count goes up with each mapping that found its sail, even if none
        // of its panels were known.
        sail->invaliderRepresentation3dVSk(false);
        ++changed;
    }
    return changed;
}

RuleLinesSource find_measurement_rule_lines(const t_TarvanoViewerProject* p_project,
                                            const std::string& p_fileName, TStringList& pv_lines) {
    // Cleared first, so a result of None comes with no lines left from an earlier call.
    pv_lines.Clear();
    if (p_project != nullptr) {
        const int index = p_project->f_measurementRuleFileNames.IndexOf(p_fileName);
        // Names and contents are parallel lists; the bound check covers a name without contents,
        // which then falls back to the file on disk.
        if (index >= 0 && static_cast<size_t>(index) < p_project->f_measurementRuleFiles.size()) {
            pv_lines = p_project->f_measurementRuleFiles[static_cast<size_t>(index)];
            return RuleLinesSource::ProjectCache;
        }
    }
    std::error_code error;
    // The error code keeps an unreadable path from throwing, and a directory of that name is not
    // accepted.
    if (!p_fileName.empty() && std::filesystem::is_regular_file(p_fileName, error)) {
        pv_lines.LoadFromFile(p_fileName);
        return RuleLinesSource::File;
    }
    return RuleLinesSource::None;
}

} // namespace tv
