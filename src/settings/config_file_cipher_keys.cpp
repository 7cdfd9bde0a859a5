// The keys of the ciphers that scramble the design, project and material mapping files.
#include "settings/config_io.h"
#include "settings/config_key_macros.h"

namespace tv {

// The step name given here must match the "FileCiphers" entry of config_save_steps, or loading and
// saving both pass the group over.
void add_file_cipher_config_groups(std::vector<ConfigGroup>& groups) {
    using K = ConfigFileCiphersGroup;
    // No hooks are set, so the rows alone decide what is read and written, each as a text with its
    // own default.
    groups.push_back(config_group(
        "FileCiphers", "FileCiphers",
        {
            TV_VALUE_KEY(Str, FileCiphers, DesignXorKey, K::kDefaultDesignXorKey),
            TV_VALUE_KEY(Str, FileCiphers, DesignKey, K::kDefaultDesignKey),
            TV_VALUE_KEY(Str, FileCiphers, ProjectXorKey, K::kDefaultProjectXorKey),
            TV_VALUE_KEY(Str, FileCiphers, ProjectKey, K::kDefaultProjectKey),
            TV_VALUE_KEY(Str, FileCiphers, MaterialMappingXorKey, K::kDefaultMaterialMappingXorKey),
            TV_VALUE_KEY(Str, FileCiphers, MaterialMappingKey, K::kDefaultMaterialMappingKey),
        }));
}

} // namespace tv
