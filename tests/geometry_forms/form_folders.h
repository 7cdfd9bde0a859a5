// The user's documents ("docs") and the program's folder ("prog") inside a test's temporary
// folder, where the boat library and its seed are looked for; the real folders come back after.
#pragma once

#include "platform/folders.h"
#include "support/temp_dir.h"

#include <filesystem>

namespace tv::test {

class FormFolders {
public:
    explicit FormFolders(const TempDir& p_temp) {
        FolderOverrides overrides;
        overrides.documents = p_temp.file("docs");
        overrides.executable = p_temp.file("prog");
        std::filesystem::create_directories(*overrides.documents);
        std::filesystem::create_directories(*overrides.executable);
        set_folder_overrides(overrides);
    }
    ~FormFolders() { clear_folder_overrides(); }
    FormFolders(const FormFolders&) = delete;
    FormFolders& operator=(const FormFolders&) = delete;
};

} // namespace tv::test
