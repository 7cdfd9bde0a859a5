// Opening projects of the sample boat whose sails are cut into panels by seams across each root
// zone, added as a program adds them, and building a sail's panel display elements, plain and
// triangulated, at a loft's panel counts. Each figure comes with its time and with the peak
// memory the same work takes in a child process of its own (its high-water mark above what it
// held when it started), so that one case's memory does not hide another's. The ratios to read:
// against the project of one panel a sail (open_over_one), and per panel.
#include "boat/bateau.h"
#include "boat/positioning/boat_kinds.h"
#include "boat/project/project_loader.h"
#include "boat/project/viewer_project.h"
#include "boat/sail/voile_sk.h"
#include "curves/crossings2d.h"
#include "panels/panel_operations.h"
#include "platform/folders.h"
#include "platform/stream.h"
#include "rig/rig_kinds.h"
#include "sample_project/sample_project.h"
#include "scene/element_kinds.h"
#include "scene/elt3d_complexe.h"
#include "scene_objects/scene_object_kinds.h"
#include "script_operations/zone_surface_operations.h"
#include "seams/couture.h"
#include "seams/seam_dispositions.h"
#include "surface/contour_zone.h"
#include "zones/arbre_zones.h"
#include "zones/plan_de_coupe.h"

#include "side_by_side.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace tv {
namespace {

constexpr t_chaine8 kStamp{'0', '3', '0', '5', '2', '0', '2', '4', '\0'};

// The element kinds and operation tables of the program, for the life of the benchmark program.
struct Registration {
    Registration() : scoped(registry) {
        register_scene_object_kinds(registry);
        register_rig_kinds(registry);
        register_boat_kinds(registry);
        register_panel_operations();
        register_layout_script_operations();
    }
    ElementKindRegistry registry;
    ScopedElementKindRegistry scoped;
};

void registered() {
    static Registration r;
}

// The triangulated panels start the triangulator, which the program finds beside itself.
void triangulator_beside() {
    const std::filesystem::path beside =
        std::filesystem::read_symlink("/proc/self/exe").parent_path() / "tv-triangulator";
    std::error_code ignored;
    if (!std::filesystem::exists(beside))
        std::filesystem::create_symlink(TV_TRIANGULATOR_PROGRAM, beside, ignored);
}

// p_panels - 1 seams across the sail's panels-plan root zone at even heights of its projected
// outline, each where the line through (0, y) along -x crosses that outline.
void cut_into_panels(t_VoileSk& p_sail, int32_t p_panels) {
    t_arbre_zones& zone = *p_sail.GetPlanDeCoupe()->f_arbre_zones;
    const t_polygone_2d& outline = zone.Getcontour_zone()->Getpolygone_projete();
    float low = outline.Items(0)[1];
    float high = low;
    for (int32_t i = 1; i < outline.GetCount(); ++i) {
        low = std::min(low, outline.Items(i)[1]);
        high = std::max(high, outline.Items(i)[1]);
    }
    for (int32_t k = 1; k < p_panels; ++k) {
        t_res_idpoly crossings;
        IntersectLineWithPolyline(outline, {0.0f, low + (high - low) * float(k) / float(p_panels)},
                                  {-1.0f, 0.0f}, crossings);
        zone.ajouter_couture(std::make_unique<t_couture>(&zone, crossings, 0.0f, t_type_courbe::parabolik,
                                                         kDispoContraintesDefaut, false, true, false, 0));
    }
}

std::vector<uint8_t> bytes_of(t_TarvanoViewerProject& p_project) {
    TMemoryStream out;
    p_project.SaveToStream(out, kStamp, false, "03052024", "");
    return out.Bytes();
}

std::unique_ptr<t_TarvanoViewerProject> read(const std::vector<uint8_t>& p_bytes) {
    TMemoryStream in;
    in.WriteBuffer(p_bytes.data(), static_cast<int64_t>(p_bytes.size()));
    in.SetPosition(0);
    ProjectFileLoad file = load_project_file("panelled.xvk", &in);
    std::unique_ptr<t_TarvanoViewerProject> project = file.TakeAsNewProject(true);
    if (!project)
        throw std::runtime_error("the panelled project does not read: " + file.GetFailure());
    return project;
}

const t_liste_voiles& sails_of(const t_TarvanoViewerProject& p_project, int32_t p_boat = 0) {
    const t_bateau* boat = p_project.f_boats.get_bateau(p_boat);
    if (boat == nullptr)
        throw std::runtime_error("the project has no boat " + std::to_string(p_boat));
    return boat->Getliste_voiles();
}

// The sample project with every sail cut into p_panels panels, its boat added to it p_added
// times more (as the program adds a project's file to an open one), written as the program
// writes it.
const std::vector<uint8_t>& panelled_sample(int32_t p_panels, int32_t p_added) {
    static std::map<std::pair<int32_t, int32_t>, std::vector<uint8_t>> made;
    std::vector<uint8_t>& bytes = made[{p_panels, p_added}];
    if (!bytes.empty())
        return bytes;
    registered();
    std::unique_ptr<t_TarvanoViewerProject> sample = make_sample_project();
    const t_liste_voiles& sails = sails_of(*sample);
    for (int32_t i = 0; i < sails.GetCount(); ++i)
        cut_into_panels(*sails.get_voileSk(i), p_panels);
    bytes = bytes_of(*sample);
    if (p_added > 0) {
        std::unique_ptr<t_TarvanoViewerProject> project = read(bytes);
        for (int32_t k = 0; k < p_added; ++k) {
            TMemoryStream in;
            in.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
            in.SetPosition(0);
            load_project_file("added.xvk", &in).AddTo(*project, true);
        }
        bytes = bytes_of(*project);
    }
    return bytes;
}

// The wire elements under p_element: one per panel in a panel display element.
int32_t wires_under(t_element3D& p_element) {
    auto* complexe = dynamic_cast<t_elt3d_complexe*>(&p_element);
    if (complexe == nullptr)
        return 1;
    int32_t count = 0;
    for (int32_t i = 0; i < complexe->Getelements().GetCount(); ++i)
        count += wires_under(*complexe->Getelements().get_element(i));
    return count;
}

// What opening does before the view draws the panels: the project read, and every sail's panel
// display element built. Returns the panel elements built.
int32_t open_and_show(const std::vector<uint8_t>& p_bytes) {
    std::unique_ptr<t_TarvanoViewerProject> project = read(p_bytes);
    int32_t panels = 0;
    for (int32_t b = 0; b < project->f_boats.GetCount(); ++b) {
        const t_liste_voiles& sails = sails_of(*project, b);
        for (int32_t i = 0; i < sails.GetCount(); ++i)
            if (t_elt3d_complexe* shown = sails.get_voileSk(i)->GetPlanDeCoupe()->Getmaillage_panneaux())
                panels += wires_under(*shown);
    }
    return panels;
}

int64_t status_kB(const char* p_field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(p_field, 0) == 0)
            return std::stoll(line.substr(std::string(p_field).size()));
    return -1;
}

// The peak memory, in megabytes, that p_work adds to a child process of this one; -1 when the
// child could not be run.
template <class Work> double peak_MB(Work&& p_work) {
    int fds[2];
    if (::pipe(fds) != 0)
        return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        // Gives back what the parent freed, then resets the high-water mark to what the child
        // holds now.
        ::malloc_trim(0);
        std::ofstream("/proc/self/clear_refs") << "5";
        const int64_t before = status_kB("VmRSS:");
        p_work();
        const int64_t grown = status_kB("VmHWM:") - before;
        [[maybe_unused]] const ssize_t written = ::write(fds[1], &grown, sizeof grown);
        ::_exit(0);
    }
    ::close(fds[1]);
    int64_t grown = -1;
    if (child < 0 || ::read(fds[0], &grown, sizeof grown) != sizeof grown)
        grown = -1;
    ::close(fds[0]);
    if (child > 0)
        ::waitpid(child, nullptr, 0);
    return grown < 0 ? -1 : double(grown) / 1024.0;
}

// `open_over_one`: opening the sample (two sails) or the sample's boat added to itself ten times
// (22 sails), each sail cut into range(0) panels, over the same project of one panel a sail.
void BM_OpenPanelledProject(benchmark::State& state) {
    const int32_t panels = static_cast<int32_t>(state.range(0));
    const int32_t added = static_cast<int32_t>(state.range(1));
    const std::vector<uint8_t>& file = panelled_sample(panels, added);
    const std::vector<uint8_t>& one = panelled_sample(1, added);
    int32_t shown = 0;
    try {
        // What the program wrote, it must read.
        open_and_show(file);
    } catch (const std::exception& e) {
        const std::string failure =
            std::string(e.what()) + " (" + std::to_string(file.size() / 1024) + " kB)";
        state.SkipWithError(failure.c_str());
        return;
    }
    state.counters["peak_MB"] = peak_MB([&] { open_and_show(file); });
    state.counters["one_peak_MB"] = peak_MB([&] { open_and_show(one); });
    bench::run_side_by_side(
        state, "open", [&] { shown = open_and_show(file); }, "one", [&] { open_and_show(one); });
    state.counters["file_kB"] = double(file.size()) / 1024.0;
    state.counters["panel_elements"] = shown;
}
BENCHMARK(BM_OpenPanelledProject)
    ->ArgsProduct({{1, 100, 1000}, {0, 10}})
    ->ArgNames({"panels", "added"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The program the triangulated elements are compared with, when TV_BENCH_TRIANGULATOR_BEFORE names
// one (an earlier build's, which is started once a panel): a folder holding it under the name the
// sail geometry looks for, made once for the benchmark program; empty without it.
const std::string& triangulator_before_folder() {
    static const std::string folder = [] {
        const char* before = std::getenv("TV_BENCH_TRIANGULATOR_BEFORE");
        if (before == nullptr || *before == '\0')
            return std::string();
        const std::filesystem::path made =
            std::filesystem::temp_directory_path() / ("tv_bench_before_" + std::to_string(::getpid()));
        std::filesystem::create_directories(made);
        std::error_code ignored;
        std::filesystem::create_symlink(std::filesystem::absolute(before), made / "tv-triangulator", ignored);
        return made.string();
    }();
    return folder;
}

// The main sail's panel display elements built from its computed zone after a change (the
// plan's geometry dropped), range(0) panels: plain (range(1) 0) or triangulated on the surface
// (1). Gives the time per panel, to read across the panel counts: the plain element's in this
// thread's processor time; the triangulated one's in wall time, as the triangulator works in
// processes of its own, and, with TV_BENCH_TRIANGULATOR_BEFORE, beside the same build by that
// program in the same iterations (before_ms, tri_over_before) with its peak memory.
void BM_PanelElements(benchmark::State& state) {
    const int32_t panels = static_cast<int32_t>(state.range(0));
    const bool tri = state.range(1) != 0;
    if (tri)
        triangulator_beside();
    std::unique_ptr<t_TarvanoViewerProject> project = read(panelled_sample(panels, 0));
    t_plan_de_coupe& plan = *sails_of(*project).get_voileSk(0)->GetPlanDeCoupe();
    auto build = [&] {
        plan.invalider();
        t_elt3d_complexe* shown = tri ? plan.Getmaillage_panneaux_tri() : plan.Getmaillage_panneaux();
        return shown != nullptr ? wires_under(*shown) : 0;
    };
    const std::string before = tri ? triangulator_before_folder() : std::string();
    auto build_before = [&] {
        FolderOverrides overrides;
        overrides.executable = before;
        set_folder_overrides(overrides);
        const int32_t built = build();
        clear_folder_overrides();
        return built;
    };
    state.counters["peak_MB"] = peak_MB(build);
    if (!before.empty())
        state.counters["before_peak_MB"] = peak_MB(build_before);
    int32_t shown = 0;
    int32_t shown_before = 0;
    if (!before.empty()) {
        bench::run_side_by_side(
            state, "tri", [&] { shown = build(); }, "before", [&] { shown_before = build_before(); },
            bench::wall_seconds);
        state.counters["before_panel_elements"] = shown_before;
        state.counters["per_panel_ms"] = state.counters["tri_ms"] / double(panels);
    } else {
        double (*clock)() = tri ? bench::wall_seconds : bench::cpu_seconds;
        double seconds = 0;
        for (auto _ : state) {
            const double t0 = clock();
            shown = build();
            seconds += clock() - t0;
        }
        state.counters["per_panel_ms"] = seconds / double(state.iterations()) / double(panels) * 1e3;
    }
    state.counters["panel_elements"] = shown;
}
BENCHMARK(BM_PanelElements)
    ->ArgsProduct({{250, 1000, 2000}, {0, 1}})
    ->ArgNames({"panels", "tri"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
} // namespace tv
