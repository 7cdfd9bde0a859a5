/*
 * Remembers one project file name between two runs of the program in a one-line file. The writer
 * stores the name as it is given; the checks are made when it is read, since the project may have
 * been moved or deleted in the meantime. The reader stops at the first folder that holds the file,
 * so an empty line there hides a name kept in a later folder. An exception on either side means
 * only that no project is opened.
 */
#include "shell/start_file.h"

#include "foundation/files.h"
#include "platform/folders.h"
#include "platform/string_list.h"
#include "platform/text_utils.h"
#include "settings/program_folders.h"

#include <exception>
#include <filesystem>

namespace tv {

namespace {

constexpr const char* kFileName = "ftl.dat";

// The first line of the file when it names an existing project file.
std::string project_named_in(const std::string& p_file) {
    std::error_code error;
    if (p_file.empty() || !std::filesystem::is_regular_file(p_file, error))
        return {};
    TStringList lines;
    lines.LoadFromFile(p_file);
    if (lines.GetCount() == 0)
        return {};
    const std::string& named = lines[0];
    // The extension is compared in lower case, so "Boat.XVK" gives ".xvk" and passes.
    if (named.empty() || !is_project_extension(lower_extension(named)) ||
        !std::filesystem::is_regular_file(named, error))
        return {};
    return named;
}

} // namespace

bool is_project_extension(const std::string& p_lowerExtension) {
    return p_lowerExtension == ".xvk" || p_lowerExtension == ".xvka";
}

std::string lower_extension(const std::string& p_fileName) {
    const std::filesystem::path path(p_fileName);
    return ascii_lower(path.extension().string());
}

std::string ReadFileToLoadAtStart() {
    try {
        std::error_code error;
        const std::string own = join_path(program_data_folder(true), kFileName);
        if (std::filesystem::is_regular_file(own, error))
            return project_named_in(own);
        // The one an earlier version left in the documents folder is read once, then goes.
        const std::string former = join_path(program_documents_folder(true), kFileName);
        if (std::filesystem::is_regular_file(former, error)) {
            const std::string named = project_named_in(former);
            // The file goes even when its name was refused; a failed removal is ignored and the
            // name is still returned.
            std::filesystem::remove(former, error);
            return named;
        }
        return project_named_in(join_path(executable_folder(), kFileName));
    } catch (const std::exception&) {
        return {};
    }
}

// An empty name is written too: it replaces the former one, which would otherwise be opened again.
void WriteFileToLoadAtStart(const std::string& p_fileName) {
    try {
        const std::string folder = program_data_folder(true);
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        TStringList lines;
        lines.Add(p_fileName);
        lines.SaveToFile(join_path(folder, kFileName));
    } catch (const std::exception&) {
        // The next start simply opens nothing.
    }
}

} // namespace tv
