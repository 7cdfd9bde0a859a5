/*
 * Moves passwords between the settings record and the secret store, and blanks the copies held by
 * a settings store. A table ties each password's stored place to its record field; loading and
 * saving take one row of it, while blanking walks them all. The secret's key is built from root,
 * group and section, so changing one of these loses sight of a password already kept.
 */
#include "settings/config_secrets.h"

#include "platform/notifier.h"
#include "platform/secrets.h"
#include "settings/ini_store.h"

#include <atomic>

namespace tv {

namespace {

std::atomic<bool> refusal_told{false};

void tell_refusal_once() {
    // exchange returns the former value, so only the first caller gets past, even with several
    // threads.
    if (refusal_told.exchange(true))
        return;
    ShowMessage("A password of the settings could not be kept in the secret store. It is kept for this run "
                "only and must be entered again next time.");
}

} // namespace

const std::vector<ConfigSecretValue>& config_secret_values() {
    static const std::vector<ConfigSecretValue> values = {
        {"EmailSettings", "SMTPPassword", "Value", TV_CONFIG_FIELD(EmailSettings.SMTPPassword)},
        {"DQ", "pss", "Value", TV_CONFIG_FIELD(DQ.pss)},
    };
    return values;
}

std::string config_secret_key(const std::string& root, const ConfigSecretValue& secret) {
    return root + secret.group + '\\' + secret.section;
}

void load_config_secret(ConfigSession& session, const ConfigSecretValue& secret) {
    std::string& field = secret.field(session.GetRecord());
    std::string key = config_secret_key(session.GetRoot(), secret);
    // A text in the field wins over the kept secret and replaces it.
    if (!field.empty()) {
        session.SetSecretsFoundInClear();
        if (!current_secret_store().Store(key, field))
            tell_refusal_once();
        return;
    }
    field = current_secret_store().Lookup(key).value_or(std::string());
}

void save_config_secret(ConfigSession& session, const ConfigSecretValue& secret) {
    if (!current_secret_store().Store(config_secret_key(session.GetRoot(), secret),
                                      secret.field(session.GetRecord())))
        tell_refusal_once();
}

bool blank_config_secrets(t_LmvIniFile& store, const std::string& root) {
    bool found = false;
    for (const auto& secret : config_secret_values()) {
        std::string section = root + secret.group + '\\' + secret.section;
        // Absent and empty values both read as empty, so neither is written.
        if (store.ReadString(section, secret.name, "").empty())
            continue;
        store.WriteString(section, secret.name, "");
        found = true;
    }
    return found;
}

} // namespace tv
