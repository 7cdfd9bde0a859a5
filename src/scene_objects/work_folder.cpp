#include "scene_objects/work_folder.h"

#include "platform/folders.h"
#include "platform/text_utils.h"
#include "settings/config_record.h"
#include "settings/tarvano_software.h"

#include <sys/stat.h>

#include <filesystem>

namespace tv {

std::string scene_objects_work_folder() {
    const std::string& reglage = tarvano_software().GetSettings().f_config.Paths.TempFolder;
    if (!trim_text(reglage).empty())
        return reglage;
    const std::string dossier = join_path(join_path(documents_folder(), "TarvanoViewer"), "Temp");
    std::error_code erreur;
    if (!std::filesystem::is_directory(dossier, erreur)) {
        std::filesystem::create_directories(std::filesystem::path(dossier).parent_path(), erreur);
        ::mkdir(dossier.c_str(), 0700);
    }
    return dossier;
}

} // namespace tv
