// Speed of saving and loading the whole settings record, every registered group of keys, to
// the settings file and to the registry copy, with a growing list of stored viewpoints. Each
// run works in a private temporary folder.
#include "platform/folders.h"
#include "settings/config_record.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

const std::string kRoot = "Software\\zqh\\Tarv2KViewer\\";

// A temporary world: documents, configuration (holding the registry file) and the settings file.
class BenchFolders {
public:
    BenchFolders() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tv_settings_bench_XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        f_path = pattern;
        tv::FolderOverrides overrides;
        overrides.home = f_path;
        overrides.documents = f_path + "/documents";
        overrides.executable = f_path + "/program";
        overrides.config_home = f_path + "/config";
        tv::set_folder_overrides(overrides);
    }
    ~BenchFolders() {
        tv::clear_folder_overrides();
        std::error_code error;
        std::filesystem::remove_all(f_path, error);
    }
    BenchFolders(const BenchFolders&) = delete;
    BenchFolders& operator=(const BenchFolders&) = delete;

    std::string file() const { return f_path + "/cnfViewer.xml"; }

private:
    std::string f_path;
};

// The default settings with n stored viewpoints.
tv::t_configTarv2004 settings_with_viewpoints(const BenchFolders& folders, int64_t n) {
    tv::t_configTarv2004 settings;
    settings.LoadConfigTarv2004(kRoot, true, folders.file() + ".missing", true);
    settings.f_config.View3D.viewPointsArray.resize(static_cast<size_t>(n));
    for (int64_t i = 0; i < n; ++i) {
        auto& point = settings.f_config.View3D.viewPointsArray[static_cast<size_t>(i)];
        point.nom = "View " + std::to_string(i);
        point.viewPoint.posOeil = {static_cast<float>(i), 2.5f, 10.0f};
    }
    return settings;
}

void save(benchmark::State& state, bool to_file) {
    BenchFolders folders;
    tv::t_configTarv2004 settings = settings_with_viewpoints(folders, state.range(0));
    for (auto _ : state)
        settings.SaveConfigTarv2004(kRoot, to_file, folders.file());
    state.SetComplexityN(state.range(0));
}

void load(benchmark::State& state, bool from_file) {
    BenchFolders folders;
    tv::t_configTarv2004 settings = settings_with_viewpoints(folders, state.range(0));
    settings.SaveConfigTarv2004(kRoot, from_file, folders.file());
    for (auto _ : state) {
        tv::t_configTarv2004 loaded;
        loaded.LoadConfigTarv2004(kRoot, from_file, folders.file(), true);
        benchmark::DoNotOptimize(loaded.f_config.View3D.viewPointsArray.data());
    }
    state.SetComplexityN(state.range(0));
}

// The XML parse alone of the same settings file, the least a load must do.
void BM_ParseSettingsFile(benchmark::State& state) {
    BenchFolders folders;
    tv::t_configTarv2004 settings = settings_with_viewpoints(folders, state.range(0));
    settings.SaveConfigTarv2004(kRoot, true, folders.file());
    for (auto _ : state) {
        pugi::xml_document document;
        benchmark::DoNotOptimize(document.load_file(folders.file().c_str()).status);
    }
    state.SetComplexityN(state.range(0));
}

void BM_SaveSettingsFile(benchmark::State& state) {
    save(state, true);
}
void BM_LoadSettingsFile(benchmark::State& state) {
    load(state, true);
}
void BM_SaveRegistryCopy(benchmark::State& state) {
    save(state, false);
}
void BM_LoadRegistryCopy(benchmark::State& state) {
    load(state, false);
}

// The default settings alone, then with growing lists of viewpoints (how the time grows).
BENCHMARK(BM_SaveSettingsFile)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadSettingsFile)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseSettingsFile)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveRegistryCopy)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadRegistryCopy)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveSettingsFile)->Arg(10)->Arg(100)->Arg(1000)->Complexity()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadSettingsFile)->Arg(10)->Arg(100)->Arg(1000)->Complexity()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveRegistryCopy)->Arg(10)->Arg(100)->Arg(1000)->Complexity()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadRegistryCopy)->Arg(10)->Arg(100)->Arg(1000)->Complexity()->Unit(benchmark::kMillisecond);

} // namespace
