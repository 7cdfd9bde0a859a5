/*
 * Remembers the last opened and saved file names in the settings record, derives a start folder
 * from them, and reads or stores solver versions. Opening and saving both update
 * LastOpenedOrSavedFile, so the later of the two decides the folder. The solver functions work on
 * a record passed in and share one lookup from method number to field.
 */
#include "settings/config_record.h"

#include "platform/folders.h"

#include <filesystem>
#include <system_error>

namespace tv {

t_configTarv2004::t_configTarv2004() {
    f_config.Misc.PrimaryMonitorScaleFactor = -1.0f;
}

std::string t_configTarv2004::ExtractOpenedOrSavedFilePath() const {
    const std::string& file = f_config.Paths.LastOpenedOrSavedFile;
    std::string folder;
    // "/a/b.tvk" gives "/a/"; a name without '/' leaves the folder empty, and the executable's
    // folder is used.
    if (auto slash = file.rfind('/'); slash != std::string::npos)
        folder = file.substr(0, slash + 1);
    std::error_code ec;
    if (folder.empty() || !std::filesystem::is_directory(folder, ec))
        folder = executable_folder();
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

void t_configTarv2004::SaveOpenedFileName(const std::string& p_filename) {
    f_config.Paths.LastOpenedFile = p_filename;
    f_config.Paths.LastOpenedOrSavedFile = p_filename;
}

void t_configTarv2004::SaveSavedFileName(const std::string& p_filename) {
    f_config.Paths.LastSavedFile = p_filename;
    f_config.Paths.LastOpenedOrSavedFile = p_filename;
}

namespace {

// The version field of a solver method, or nullptr for a method without one.
template <class Record>
auto fsi_version_field(Record& record, int32_t method) -> decltype(&record.FSI.FSIVersionZURU) {
    switch (method) {
    case 0:
        return &record.FSI.FSIVersionZURU;
    case 2:
        return &record.FSI.FSIVersionEF;
    case 3:
        return &record.FSI.FSIVersionIQ;
    default:
        return nullptr;
    }
}

} // namespace

int32_t GetFSIMethod(const t_configRecord& record) {
    return record.FSI.FSIMethod;
}

int32_t GetFSIVersion(const t_configRecord& record, int32_t method) {
    if (method < 0)
        method = record.FSI.FSIMethod;
    const int32_t* field = fsi_version_field(record, method);
    return field ? *field : 1;
}

void SetFSIVersion(int32_t value, t_configRecord& record, bool& changed) {
    changed = false;
    int32_t* field = fsi_version_field(record, record.FSI.FSIMethod);
    if (!field)
        return;
    // Must be worked out before the store on the next line, after which the two values would be
    // equal.
    changed = *field != value;
    *field = value;
}

} // namespace tv
