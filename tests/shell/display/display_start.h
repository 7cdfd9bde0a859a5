// What every start of the main window on a display begins with: the user's folders in a temporary
// folder, the program's services registered, and settings of their own, the window placed at the
// top left with its designed size.
#pragma once

#include "platform/folders.h"
#include "settings/tarvano_software.h"
#include "shell/start_up.h"
#include "support/temp_dir.h"

namespace tv::test {

// The folders stay redirected until clear_folder_overrides().
inline void prepare_display_start(const TempDir& p_temp, const char* p_registryRoot) {
    FolderOverrides overrides;
    overrides.documents = p_temp.file("docs");
    overrides.data_home = p_temp.file("data");
    overrides.config_home = p_temp.file("config");
    overrides.cache_home = p_temp.file("cache");
    set_folder_overrides(overrides);
    register_program_services();
    tarvano_software().ResetSettings(p_registryRoot);
    tarvano_software().GetSettings().f_config.confWindows.confFormMainTarv2004.width = -1;
}

} // namespace tv::test
