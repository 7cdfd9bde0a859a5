// A private world for the settings tests: the documents, executable and configuration folders
// (the last one holds the registry file) all inside a temporary folder, so that no test touches
// the real settings or the real registry.
#pragma once

#include "platform/folders.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace tv::test {

inline const std::string config_root = "Software\\zqh\\Tarv2KViewer\\";

class ConfigFolders {
public:
    ConfigFolders()
        : documents(temp.file("documents")), executable(temp.file("program")), config(temp.file("config")) {
        for (const auto& folder : {documents, executable, config})
            std::filesystem::create_directories(folder);
        FolderOverrides overrides;
        overrides.home = temp.path();
        overrides.documents = documents;
        overrides.executable = executable;
        overrides.config_home = config;
        set_folder_overrides(overrides);
    }
    ~ConfigFolders() { clear_folder_overrides(); }
    ConfigFolders(const ConfigFolders&) = delete;
    ConfigFolders& operator=(const ConfigFolders&) = delete;

    TempDir temp;
    std::string documents;
    std::string executable;
    std::string config;
};

inline void write_text_file(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

inline std::string read_text_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace tv::test
