// The per-user registry: a tree of keys holding typed values, kept in one XML file under the
// user's configuration folder. Key and value names compare ignoring ASCII case and keep the case
// they were created with; keys and values keep their insertion order. Every change is written
// through at once, atomically, under a lock file, so that two running programs do not lose each
// other's changes; a change made by another process is picked up by the next operation. Many
// changes in a row go into a batch (RegistryBatch), which writes the file once.
//
// Key paths use '\' between names; empty names (a leading, trailing or doubled '\') are skipped,
// so every path is taken from the root. The empty value name is the key's default value.
#pragma once

#include "platform/exceptions.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

class ERegistryException : public Exception {
public:
    using Exception::Exception;
    // "Invalid data for '%s'"
    static ERegistryException InvalidData(std::string_view name);
    // "Invalid data type for '%s'"
    static ERegistryException InvalidDataType(std::string_view name);
    // "Failed to set data for '%s'"
    static ERegistryException CannotSetData(std::string_view name);
    // "Cannot write the registry file %s: %s" with the system's reason
    static ERegistryException CannotWriteFile(std::string_view file_path, std::string_view reason);
    // "The registry file %s is damaged: %s"
    static ERegistryException DamagedFile(std::string_view file_path, std::string_view reason);
    // "The registry file %s is already in a batch"
    static ERegistryException AlreadyInBatch(std::string_view file_path);
};

enum class RegistryValueType { String, DWord };

struct RegistryValue {
    RegistryValueType type = RegistryValueType::String;
    std::string text;   // the text of a String value
    uint32_t dword = 0; // the number of a DWord value
};

class Registry {
public:
    // A registry kept in the given file; nothing is read until the first operation.
    explicit Registry(std::string file_path);
    ~Registry();
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    // How many times any registry of this process has written its file.
    static uint64_t GetFileWriteCount();

    // The file of the current user's registry: "TarvanoViewer/registry.xml" in the XDG
    // configuration home.
    static std::string CurrentUserFile();

    const std::string& GetFilePath() const { return f_filePath; }

    bool KeyExists(std::string_view key_path);
    // Creates the key and its missing parents; false when the registry cannot be written.
    bool CreateKey(std::string_view key_path);
    // Deletes the key with all its subkeys and values; false when it does not exist or the
    // path names the root.
    bool DeleteKey(std::string_view key_path);
    // Names of the subkeys, or of the values, of a key in insertion order; empty for a missing key.
    std::vector<std::string> GetKeyNames(std::string_view key_path);
    std::vector<std::string> GetValueNames(std::string_view key_path);

    bool ValueExists(std::string_view key_path, std::string_view name);
    std::optional<RegistryValue> ReadValue(std::string_view key_path, std::string_view name);
    // Writes a value, creating the key when missing; a value of that name changes its type and
    // content but keeps its place. Raises ERegistryException when the registry cannot be written.
    void WriteString(std::string_view key_path, std::string_view name, std::string_view text);
    void WriteDWord(std::string_view key_path, std::string_view name, uint32_t value);
    // False when the key or the value does not exist.
    bool DeleteValue(std::string_view key_path, std::string_view name);

private:
    friend class RegistryBatch;
    struct State;
    std::string f_filePath;
    std::unique_ptr<State> f_state;
};

// One batch of a registry: while it lives, the lock on the file is held and the file has been
// read once; reads and changes work in memory. Commit writes the file once, atomically, when
// something changed. A batch dropped without Commit (an error on the way) forgets its changes
// and leaves the file as it was. Batches do not nest: a second one on the same registry raises.
class RegistryBatch {
public:
    explicit RegistryBatch(Registry& registry);
    ~RegistryBatch();
    RegistryBatch(const RegistryBatch&) = delete;
    RegistryBatch& operator=(const RegistryBatch&) = delete;

    // Raises ERegistryException when the file cannot be written; the changes are then dropped.
    void Commit();

private:
    Registry& f_registry;
    bool f_done = false;
};

// Splits a key path at '\' and drops the empty names.
std::vector<std::string> split_key_path(std::string_view key_path);

} // namespace tv
