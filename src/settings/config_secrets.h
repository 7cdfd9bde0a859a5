// Passwords among the settings (the SMTP password, the DQ account password) never stay in the
// settings file, the registry copy or their backups: the settings store them empty and the
// secret store of platform/secrets.h keeps them, keyed by root + group key + section.
#pragma once

#include "settings/config_io.h"

#include <string>
#include <vector>

namespace tv {

struct ConfigSecretValue {
    const char* group;   // the group key under the root
    const char* section; // the section (and name of the secret) within the group
    const char* name;    // the value name within the section
    std::string& (*field)(t_configRecord&);
};

const std::vector<ConfigSecretValue>& config_secret_values();

// The key of a secret in the secret store.
std::string config_secret_key(const std::string& root, const ConfigSecretValue& secret);

// Called with the secret's group key open, after its table was read (the field holds what the
// store held): a text stored in clear moves into the secret store and the session notes it;
// an empty one takes the secret kept for it.
void load_config_secret(ConfigSession& session, const ConfigSecretValue& secret);
// Keeps the field in the secret store (an empty field clears it); the settings store got an
// empty value from the table. When the secret store refuses, the password lives for this run
// only and the user is told once.
void save_config_secret(ConfigSession& session, const ConfigSecretValue& secret);

// Writes every password held in clear by a store as an empty text. True when one was found;
// raises what the store raises.
bool blank_config_secrets(t_LmvIniFile& store, const std::string& root);

} // namespace tv
