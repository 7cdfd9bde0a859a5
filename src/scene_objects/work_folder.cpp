/*
 * Picks a working folder: the configured one exactly as written, or, when that is blank after
 * trimming, the default for the running program.
 */
#include "scene_objects/work_folder.h"

#include "platform/text_utils.h"
#include "settings/config_record.h"
#include "settings/program_folders.h"
#include "settings/tarvano_software.h"

namespace tv {

std::string scene_objects_work_folder() {
    const std::string& reglage = tarvano_software().GetSettings().f_config.Paths.TempFolder;
    if (!trim_text(reglage).empty())
        return reglage;
    return program_temp_folder(tarvano_software().GetIsTarvanoViewer());
}

} // namespace tv
