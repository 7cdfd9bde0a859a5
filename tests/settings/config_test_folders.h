// A private world for the settings tests: the documents, executable, configuration (it holds the
// registry file and the settings file) and cache folders all inside a temporary folder, so that
// no test touches the real settings or the real registry.
#pragma once

#include "platform/folders.h"
#include "support/temp_dir.h"
#include "support/text_files.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace tv::test {

inline const std::string kConfigRoot = "Software\\zqh\\Tarv2KViewer\\";

class ConfigFolders {
public:
    ConfigFolders()
        : documents(temp.file("documents")), executable(temp.file("program")), config(temp.file("config")),
          cache(temp.file("cache")) {
        for (const auto& folder : {documents, executable, config})
            std::filesystem::create_directories(folder);
        FolderOverrides overrides;
        overrides.home = temp.path();
        overrides.documents = documents;
        overrides.executable = executable;
        overrides.config_home = config;
        overrides.cache_home = cache;
        set_folder_overrides(overrides);
    }
    ~ConfigFolders() { clear_folder_overrides(); }
    ConfigFolders(const ConfigFolders&) = delete;
    ConfigFolders& operator=(const ConfigFolders&) = delete;

    TempDir temp;
    std::string documents;
    std::string executable;
    std::string config;
    std::string cache;
};

} // namespace tv::test
