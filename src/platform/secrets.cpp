/*
 * Keeps secrets by key in an XML file or in memory, and picks the store the process uses. The file
 * store caches nothing: each call reads the file again, and a change rewrites it whole from the
 * map just read. Folder and file are made private before the new contents are written, and that
 * order must stay. Installing and choosing the process-wide store share one mutex.
 */
#include "platform/secrets.h"

#include "platform/registry.h"
#include "platform/xml_file.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <pugixml.hpp>
#include <sys/stat.h>
#include <unistd.h>

namespace tv {

namespace {

// Reading and writing share these names. With another root name, existing files no longer read and
// Store refuses them; with another tag, their entries go unseen and the next rewrite drops them.
constexpr const char* kRootName = "secrets";
constexpr const char* kSecretTag = "secret";

// The folder of the file, created for its owner alone when missing.
bool make_private_folder(const std::string& file_path) {
    // A bare file name has no parent path; it lies in the working directory, and there is nothing
    // to create.
    std::filesystem::path folder = std::filesystem::path(file_path).parent_path();
    if (folder.empty())
        return true;
    std::error_code error;
    if (std::filesystem::is_directory(folder, error))
        return true;
    // Missing parents get default permissions; only the last folder is made with 0700. An error
    // here is not examined because mkdir then fails as well.
    std::filesystem::create_directories(folder.parent_path(), error);
    // EEXIST counts as success, since another process may have created the folder after the check
    // above.
    return ::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

// Creates the file empty with mode 0600 when missing, narrows it to 0600 when it is wider, so
// that the atomic rewrite (which keeps the target's mode) never exposes a secret.
bool make_private_file(const std::string& file_path) {
    // Without O_TRUNC the present contents survive until the rewrite replaces them. O_NOFOLLOW
    // makes the open fail when the file itself is a symbolic link.
    int fd = ::open(file_path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    struct stat info {};
    // The checks go through the descriptor, so they concern the very file that was opened. 077
    // masks the rights of group and others: 0644 leaves 044 and is narrowed, 0600 leaves 0 and is
    // not touched.
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
              ((info.st_mode & 077) == 0 || ::fchmod(fd, 0600) == 0);
    ::close(fd);
    return ok;
}

} // namespace

FileSecretStore::FileSecretStore(std::string file_path) : f_filePath(std::move(file_path)) {}

std::string FileSecretStore::CurrentUserFile() {
    return (std::filesystem::path(Registry::CurrentUserFile()).parent_path() / "secrets.xml").string();
}

bool FileSecretStore::read(const std::string& path, std::map<std::string, std::string>& secrets) {
    secrets.clear();
    struct stat info {};
    // A missing file is a store without secrets; any other failure of stat is a read error.
    if (::stat(path.c_str(), &info) != 0)
        return errno == ENOENT;
    // make_private_file leaves an empty file when the rewrite after it fails. The XML parser would
    // reject that, so it is taken as no secrets.
    if (info.st_size == 0)
        return true;
    pugi::xml_document document;
    if (!document.load_file(path.c_str(), pugi::parse_default, pugi::encoding_utf8))
        return false;
    pugi::xml_node root = document.child(kRootName);
    if (!root)
        return false;
    // When a key occurs twice, emplace keeps the first entry.
    for (pugi::xml_node node = root.child(kSecretTag); node; node = node.next_sibling(kSecretTag))
        secrets.emplace(node.attribute("key").value(), node.attribute("value").value());
    return true;
}

// An unreadable file and an unknown key look the same to the caller.
std::optional<std::string> FileSecretStore::Lookup(const std::string& key) {
    std::map<std::string, std::string> secrets;
    if (!read(GetFilePath(), secrets))
        return std::nullopt;
    auto found = secrets.find(key);
    if (found == secrets.end())
        return std::nullopt;
    return found->second;
}

bool FileSecretStore::Store(const std::string& key, const std::string& value) {
    // Fetched once, so that reading, preparing and writing concern the same file.
    std::string path = GetFilePath();
    std::map<std::string, std::string> secrets;
    // A file that does not read is not overwritten: it may hold what its owner still needs.
    if (!read(path, secrets))
        return false;
    if (value.empty()) {
        // Clearing a key that is not there succeeds without creating or rewriting anything.
        if (secrets.erase(key) == 0)
            return true;
    } else {
        secrets[key] = value;
    }
    if (!make_private_folder(path) || !make_private_file(path))
        return false;
    pugi::xml_document document;
    pugi::xml_node root = document.append_child(kRootName);
    for (const auto& [k, v] : secrets) {
        pugi::xml_node node = root.append_child(kSecretTag);
        node.append_attribute("key") = k.c_str();
        node.append_attribute("value") = v.c_str();
    }
    try {
        // Failures to save arrive as exceptions, but the interface reports a refusal through its
        // result.
        save_xml_atomically(document, path);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

std::optional<std::string> MemorySecretStore::Lookup(const std::string& key) {
    auto found = f_secrets.find(key);
    if (found == f_secrets.end())
        return std::nullopt;
    return found->second;
}

bool MemorySecretStore::Store(const std::string& key, const std::string& value) {
    // Checked first, so clearing a key is refused too; Lookup goes on answering.
    if (f_refuse)
        return false;
    if (value.empty())
        f_secrets.erase(key);
    else
        f_secrets[key] = value;
    return true;
}

namespace {

// Guards the pointer below, not the calls made on the store, which run after the lock is released.
std::mutex store_mutex;
SecretStore* installed_store = nullptr;

} // namespace

SecretStore& current_secret_store() {
    std::lock_guard<std::mutex> lock(store_mutex);
    if (installed_store)
        return *installed_store;
    // Chosen once per run: the keyring answers or it does not.
    static std::unique_ptr<SecretStore> chosen = [] {
        // Runs with store_mutex held, so making the keyring store must not call
        // current_secret_store or set_secret_store: the mutex is not recursive. While a store is
        // installed, this choice is not reached.
        std::unique_ptr<SecretStore> keyring = make_keyring_secret_store();
        if (keyring)
            return keyring;
        // Converted explicitly because both returns of the lambda must have the same type.
        return std::unique_ptr<SecretStore>(std::make_unique<FileSecretStore>());
    }();
    return *chosen;
}

// Returning the previous store allows nesting, as ScopedSecretStore does; nested stores must be
// restored in reverse order.
SecretStore* set_secret_store(SecretStore* store) {
    std::lock_guard<std::mutex> lock(store_mutex);
    SecretStore* previous = installed_store;
    installed_store = store;
    return previous;
}

} // namespace tv
