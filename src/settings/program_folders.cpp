/*
 * Builds the paths of the program's own folders by joining the edition's folder name to the
 * documents, config, data and cache folders; only program_temp_folder creates anything on disk.
 */
#include "settings/program_folders.h"

#include "foundation/files.h"
#include "platform/folders.h"

#include <sys/stat.h>

#include <filesystem>

namespace tv {

const char* program_folder_name(bool p_isTarvanoViewer) {
    return p_isTarvanoViewer ? "TarvanoViewer" : "Tarvano";
}

std::string program_documents_folder(bool p_isTarvanoViewer) {
    std::string documents;
    // The home folder stands in when the documents folder is unknown or empty.
    if (!special_folder_path(CSIDL_PERSONAL, documents) || documents.empty())
        documents = home_folder();
    return join_path(documents, program_folder_name(p_isTarvanoViewer));
}

std::string program_config_folder(bool p_isTarvanoViewer) {
    return join_path(config_home_folder(), program_folder_name(p_isTarvanoViewer));
}

std::string program_data_folder(bool p_isTarvanoViewer) {
    return join_path(data_home_folder(), program_folder_name(p_isTarvanoViewer));
}

std::string program_cache_folder(bool p_isTarvanoViewer) {
    return join_path(cache_home_folder(), program_folder_name(p_isTarvanoViewer));
}

std::string program_temp_folder(bool p_isTarvanoViewer) {
    const std::string parent = program_cache_folder(p_isTarvanoViewer);
    const std::string folder = join_path(parent, "Temp");
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        // The parents come first because mkdir makes a single level and gives 0700 to "Temp"
        // alone. The path is returned even when creating it fails.
        std::filesystem::create_directories(parent, error);
        ::mkdir(folder.c_str(), 0700);
    }
    return folder;
}

bool is_former_temp_folder(const std::string& p_folder, bool p_isTarvanoViewer) {
    const std::string former = join_path(program_documents_folder(p_isTarvanoViewer), "Temp");
    // Apart from a trailing slash in p_folder, the texts must be equal.
    return without_trailing_slash(p_folder) == former;
}

} // namespace tv
