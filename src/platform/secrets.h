// Where passwords live: never in a settings file, the registry copy, a backup or a log, but in a
// secret store keyed by a text (the settings use root + group + value name). The desktop
// keyring (Secret Service through libsecret) serves when the session has a message bus and the
// service answers; otherwise a per-user file of mode 0600 beside the registry file. Tests
// install a store of their own.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace tv {

class SecretStore {
public:
    virtual ~SecretStore() = default;
    // The secret kept under key; none when nothing is kept or the store cannot answer.
    virtual std::optional<std::string> Lookup(const std::string& key) = 0;
    // Keeps value under key; an empty value clears the key. False when the store refuses.
    virtual bool Store(const std::string& key, const std::string& value) = 0;
};

// A file only its owner may read or write (mode 0600, in a folder created with mode 0700).
// Every Store rewrites the file atomically; a file with wider permissions is narrowed first.
// Without a path, the file is CurrentUserFile() at the time of each call.
class FileSecretStore : public SecretStore {
public:
    explicit FileSecretStore(std::string file_path = {});
    std::optional<std::string> Lookup(const std::string& key) override;
    bool Store(const std::string& key, const std::string& value) override;

    std::string GetFilePath() const { return f_filePath.empty() ? CurrentUserFile() : f_filePath; }
    // "secrets.xml" beside the current user's registry file.
    static std::string CurrentUserFile();

private:
    // The secrets of the file; false when it exists but cannot be read.
    static bool read(const std::string& path, std::map<std::string, std::string>& secrets);

    std::string f_filePath;
};

// Secrets kept in memory only; can be told to refuse, as a store that cannot be written does.
class MemorySecretStore : public SecretStore {
public:
    std::optional<std::string> Lookup(const std::string& key) override;
    bool Store(const std::string& key, const std::string& value) override;

    std::map<std::string, std::string> f_secrets;
    bool f_refuse = false;
};

// The desktop keyring, or nullptr when the session has no message bus
// (DBUS_SESSION_BUS_ADDRESS unset or empty) or the Secret Service does not answer.
std::unique_ptr<SecretStore> make_keyring_secret_store();

// The process-wide store: the one installed by set_secret_store, else the keyring when
// make_keyring_secret_store gives one, else the FileSecretStore of the current user (chosen once).
SecretStore& current_secret_store();
// Installs a store (nullptr goes back to the choice above) and returns the one installed
// before. The caller keeps ownership and keeps the store alive while it is installed.
SecretStore* set_secret_store(SecretStore* store);

class ScopedSecretStore {
public:
    explicit ScopedSecretStore(SecretStore& store) : f_previous(set_secret_store(&store)) {}
    ~ScopedSecretStore() { set_secret_store(f_previous); }
    ScopedSecretStore(const ScopedSecretStore&) = delete;
    ScopedSecretStore& operator=(const ScopedSecretStore&) = delete;

private:
    SecretStore* f_previous;
};

} // namespace tv
