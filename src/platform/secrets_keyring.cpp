// The desktop keyring through libsecret. Each secret is one item of the default collection,
// found by the attribute "key".
#include "platform/secrets.h"

#include <cstdlib>
#include <libsecret/secret.h>

namespace tv {

namespace {

// Built once, on the first call, so each later call hands libsecret the same pointer. The null
// name after "key" ends the attribute list.
const SecretSchema* schema() {
    static const SecretSchema value = [] {
        SecretSchema s{};
        s.name = "org.tarvano.TarvanoViewer.Secret";
        // With no flags set, libsecret matches the schema name as well as the attribute, so a
        // changed name would hide the items already stored.
        s.flags = SECRET_SCHEMA_NONE;
        s.attributes[0].name = "key";
        s.attributes[0].type = SECRET_SCHEMA_ATTRIBUTE_STRING;
        s.attributes[1].name = nullptr;
        return s;
    }();
    return &value;
}

class KeyringSecretStore : public SecretStore {
public:
    std::optional<std::string> Lookup(const std::string& key) override {
        GError* error = nullptr;
        // The trailing arguments are attribute name and value pairs, and the last nullptr ends
        // them.
        gchar* password = secret_password_lookup_sync(schema(), nullptr, &error, "key", key.c_str(), nullptr);
        if (error) {
            g_error_free(error);
            return std::nullopt;
        }
        if (!password)
            return std::nullopt;
        std::string result(password);
        // The password belongs to the caller, so it is copied first. This call wipes the memory
        // before freeing it.
        secret_password_free(password);
        return result;
    }

    bool Store(const std::string& key, const std::string& value) override {
        GError* error = nullptr;
        // An empty value removes the item, so a later Lookup gives nullopt. Removing a key that
        // has no item sets no error and counts as success.
        if (value.empty()) {
            secret_password_clear_sync(schema(), nullptr, &error, "key", key.c_str(), nullptr);
        } else {
            std::string label = "TarvanoViewer: " + key;
            secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), value.c_str(),
                                       nullptr, &error, "key", key.c_str(), nullptr);
        }
        if (error) {
            g_error_free(error);
            return false;
        }
        return true;
    }
};

} // namespace

std::unique_ptr<SecretStore> make_keyring_secret_store() {
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (!bus || !*bus)
        return nullptr;
    // The service answers when a lookup of a key nobody stores ends without an error.
    GError* error = nullptr;
    gchar* probe = secret_password_lookup_sync(schema(), nullptr, &error, "key", "", nullptr);
    // A null probe is a good answer too; only the error decides.
    if (probe)
        secret_password_free(probe);
    if (error) {
        g_error_free(error);
        return nullptr;
    }
    return std::make_unique<KeyringSecretStore>();
}

} // namespace tv
