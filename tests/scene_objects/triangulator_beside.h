// Scene objects that triangulate in tests: the triangulator program beside the "executable", the
// documents folder and the cache (where the work folder is made), in a temporary folder for the
// holder's lifetime.
#pragma once

#include "platform/folders.h"
#include "support/source_paths.h"
#include "support/temp_dir.h"
#include "surface/delaunay_ext.h"

#include <filesystem>
#include <string>

namespace tv::test {

class TriangulatorBeside {
public:
    TriangulatorBeside() {
        std::filesystem::create_directories(f_temp.file("bin"));
        std::filesystem::create_directories(f_temp.file("docs"));
        std::filesystem::create_symlink(TV_TRIANGULATOR_PROGRAM,
                                        f_temp.file("bin") + "/" + kTriangulatorProgram);
        FolderOverrides overrides;
        overrides.executable = f_temp.file("bin");
        overrides.documents = f_temp.file("docs");
        overrides.home = f_temp.file("docs");
        overrides.cache_home = f_temp.file("cache");
        set_folder_overrides(overrides);
    }
    TriangulatorBeside(const TriangulatorBeside&) = delete;
    TriangulatorBeside& operator=(const TriangulatorBeside&) = delete;
    ~TriangulatorBeside() { clear_folder_overrides(); }

    // The documents folder given to the program.
    std::string Documents() const { return f_temp.file("docs"); }
    // The cache folder given to the program.
    std::string Cache() const { return f_temp.file("cache"); }

private:
    TempDir f_temp;
};

} // namespace tv::test
