#include "shell/start_file.h"

#include "foundation/files.h"
#include "platform/folders.h"
#include "platform/string_list.h"
#include "platform/text_utils.h"

#include <exception>
#include <filesystem>

namespace tv {

namespace {

constexpr const char* kFileName = "ftl.dat";

std::string documents_program_folder() {
    std::string documents;
    if (!special_folder_path(CSIDL_PERSONAL, documents) || documents.empty())
        return {};
    return join_path(documents, "TarvanoViewer");
}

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
        const std::string folder = documents_program_folder();
        const std::string inDocuments = folder.empty() ? std::string() : join_path(folder, kFileName);
        std::error_code error;
        if (!inDocuments.empty() && std::filesystem::is_regular_file(inDocuments, error))
            return project_named_in(inDocuments);
        return project_named_in(join_path(executable_folder(), kFileName));
    } catch (const std::exception&) {
        return {};
    }
}

void WriteFileToLoadAtStart(const std::string& p_fileName) {
    try {
        const std::string folder = documents_program_folder();
        if (folder.empty())
            return;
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
