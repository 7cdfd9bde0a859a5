/*
 * Keeps a tree of named keys and typed values in an XML file that several processes may share.
 * Reads go through State::refresh, which parses the file again only when its signature has
 * changed. A change takes the file lock, refreshes, edits the pugixml document and saves, in that
 * order, so that it builds on the latest contents. A RegistryBatch holds the lock over many
 * changes: save then only marks the document, reads see the uncommitted edits, and Commit writes
 * once. Names are matched without regard to ASCII case through an index of node pointers that must
 * never outlive the nodes.
 */
#include "platform/registry.h"

#include "platform/folders.h"
#include "platform/number_text.h"
#include "platform/text_utils.h"
#include "platform/xml_file.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <pugixml.hpp>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>

namespace tv {

ERegistryException ERegistryException::InvalidData(std::string_view name) {
    return ERegistryException(format_message("Invalid data for '%s'", {name}));
}

ERegistryException ERegistryException::InvalidDataType(std::string_view name) {
    return ERegistryException(format_message("Invalid data type for '%s'", {name}));
}

ERegistryException ERegistryException::CannotSetData(std::string_view name) {
    return ERegistryException(format_message("Failed to set data for '%s'", {name}));
}

ERegistryException ERegistryException::CannotWriteFile(std::string_view file_path, std::string_view reason) {
    return ERegistryException(format_message("Cannot write the registry file %s: %s", {file_path, reason}));
}

ERegistryException ERegistryException::DamagedFile(std::string_view file_path, std::string_view reason) {
    return ERegistryException(format_message("The registry file %s is damaged: %s", {file_path, reason}));
}

ERegistryException ERegistryException::AlreadyInBatch(std::string_view file_path) {
    return ERegistryException(format_message("The registry file %s is already in a batch", {file_path}));
}

namespace {

constexpr const char* kRootName = "registry";
constexpr const char* kKeyTag = "key";
constexpr const char* kValueTag = "value";

// Shared by the Registry objects of the process, whichever file they use.
std::atomic<uint64_t> file_writes{0};

// Tells whether the file is still the one last read. Device and inode reveal a replacement that
// happens to have the same size and time; two missing files compare equal.
struct FileSignature {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};

    bool operator==(const FileSignature& other) const {
        return exists == other.exists && device == other.device && inode == other.inode &&
               size == other.size && modified.tv_sec == other.modified.tv_sec &&
               modified.tv_nsec == other.modified.tv_nsec;
    }
};

// When stat fails the default is returned, with exists false, and reload_if_changed then starts
// from an empty document.
FileSignature signature_of(const std::string& path) {
    FileSignature signature;
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) {
        signature.exists = true;
        signature.device = info.st_dev;
        signature.inode = info.st_ino;
        signature.size = info.st_size;
        signature.modified = info.st_mtim;
    }
    return signature;
}

// Holds an exclusive lock on "<file>.lock" while a change is read, made and written.
class WriteLock {
public:
    // Waits until the current holder lets go. The lock belongs to this object's own open
    // descriptor, so a second WriteLock on the same file waits even within one thread; hence
    // ChangeLock. Close-on-exec keeps started programs from inheriting the lock.
    explicit WriteLock(const std::string& file_path) {
        std::filesystem::path folder = std::filesystem::path(file_path).parent_path();
        std::error_code error;
        if (!folder.empty()) {
            std::filesystem::create_directories(folder, error);
            if (error)
                throw ERegistryException::CannotWriteFile(file_path, error.message());
        }
        std::string lock_path = file_path + ".lock";
        f_fd = ::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (f_fd < 0)
            throw ERegistryException::CannotWriteFile(file_path, std::strerror(errno));
        while (::flock(f_fd, LOCK_EX) != 0) {
            if (errno != EINTR) {
                // Saved because close may overwrite errno. The close is needed here, as the
                // destructor does not run for a constructor that throws.
                int saved = errno;
                ::close(f_fd);
                throw ERegistryException::CannotWriteFile(file_path, std::strerror(saved));
            }
        }
    }
    ~WriteLock() {
        ::flock(f_fd, LOCK_UN);
        ::close(f_fd);
    }
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;

private:
    int f_fd = -1;
};

} // namespace

struct Registry::State {
    pugi::xml_document document;
    FileSignature loaded;
    // Cleared to force the next reload_if_changed to read the file whatever its signature says,
    // which is how unsaved edits are thrown away.
    bool loaded_once = false;

    // The batch under way: its lock, and whether its document differs from the file.
    std::optional<WriteLock> batch_lock;
    bool batch_dirty = false;

    // The children of a key by lower-cased name, first match kept, so that finding a key or a
    // value does not walk every sibling. Built when a key is first searched; dropped when its
    // children go away, and all of it when the document is replaced or a subtree removed (the
    // nodes of the subtree are freed and their addresses may come back).
    struct Children {
        // The nodes belong to the document; these pointers only borrow them.
        std::unordered_map<std::string, pugi::xml_node_struct*> keys;
        std::unordered_map<std::string, pugi::xml_node_struct*> values;
    };
    std::unordered_map<pugi::xml_node_struct*, Children> index;

    // An element added here exists only in memory until something is saved.
    pugi::xml_node root() {
        pugi::xml_node node = document.child(kRootName);
        if (!node)
            node = document.append_child(kRootName);
        return node;
    }

    // The first search of a key fills its entry, skipping tags other than the two known ones.
    // emplace ignores a name already there, so of "Size" and "size" the earlier in the file is
    // found.
    Children& children_of(pugi::xml_node key) {
        auto [at, added] = index.try_emplace(key.internal_object());
        if (added)
            for (pugi::xml_node child : key.children()) {
                std::string_view tag = child.name();
                auto& names = tag == kKeyTag ? at->second.keys : at->second.values;
                if (tag == kKeyTag || tag == kValueTag)
                    names.emplace(ascii_lower(child.attribute("name").value()), child.internal_object());
            }
        return at->second;
    }

    pugi::xml_node find_child(pugi::xml_node parent, const char* tag, std::string_view name) {
        Children& children = children_of(parent);
        auto& names = std::string_view(tag) == kKeyTag ? children.keys : children.values;
        auto found = names.find(ascii_lower(std::string(name)));
        return found == names.end() ? pugi::xml_node() : pugi::xml_node(found->second);
    }

    pugi::xml_node append_child(pugi::xml_node parent, const char* tag, std::string_view name) {
        pugi::xml_node child = parent.append_child(tag);
        child.append_attribute("name") = std::string(name).c_str();
        // The name is set before this call because children_of may build the entry now and would
        // then already include the new child, making the emplace below a no-op. If the entry
        // existed, the emplace adds the child.
        Children& children = children_of(parent);
        (std::string_view(tag) == kKeyTag ? children.keys : children.values)
            .emplace(ascii_lower(std::string(name)), child.internal_object());
        return child;
    }

    // The key's whole entry is dropped, not just one name, so that the rebuild can find a later
    // duplicate the removed value was hiding.
    void remove_value(pugi::xml_node key, pugi::xml_node value) {
        index.erase(key.internal_object());
        key.remove_child(value);
    }

    // Must not be given the root element; DeleteKey turns empty paths away for that.
    void remove_key(pugi::xml_node key) {
        index.clear();
        key.parent().remove_child(key);
    }

    // Reloads the file when it changed since it was last read (or written) here. A batch has
    // read it once and holds the lock, so nobody else changes it meanwhile.
    void refresh(const std::string& path) {
        if (!batch_lock)
            reload_if_changed(path);
    }

    void reload_if_changed(const std::string& path) {
        // Taken before parsing: if the file is replaced in between, the stored signature is the
        // older one and the next call reads again.
        FileSignature now = signature_of(path);
        if (loaded_once && now == loaded)
            return;
        // Parsed apart from the live document, so a damaged file raises and leaves document, index
        // and signature as they were.
        pugi::xml_document fresh;
        if (now.exists) {
            pugi::xml_parse_result parsed =
                fresh.load_file(path.c_str(), pugi::parse_default, pugi::encoding_utf8);
            if (!parsed)
                throw ERegistryException::DamagedFile(path, parsed.description());
            if (!fresh.child(kRootName))
                throw ERegistryException::DamagedFile(path, "no registry element");
        }
        // Goes before the reset, which frees the nodes the index points to.
        index.clear();
        document.reset(fresh);
        loaded = now;
        loaded_once = true;
    }

    // Writes the document, or only marks it changed inside a batch.
    void save(const std::string& path) {
        if (batch_lock) {
            batch_dirty = true;
            return;
        }
        write(path);
    }

    // The caller holds the file lock. Taking the new signature afterwards keeps this object from
    // treating its own write as a foreign change; after a failure the next refresh goes back to
    // the file.
    void write(const std::string& path) {
        try {
            save_xml_atomically(document, path);
            ++file_writes;
        } catch (const Exception& error) {
            loaded_once = false; // what is in memory may differ from the file now
            throw ERegistryException(error.Message());
        }
        loaded = signature_of(path);
    }

    // An existing value keeps its place and the spelling of its name; only type and data are
    // replaced, so a string can become a dword.
    void set_value(pugi::xml_node key, std::string_view name, const char* type, const std::string& data) {
        pugi::xml_node node = find_child(key, kValueTag, name);
        if (!node) {
            node = append_child(key, kValueTag, name);
            node.append_attribute("type");
            node.append_attribute("data");
        }
        // A value found in the file may lack either attribute, and pugixml ignores an assignment
        // to a missing one.
        if (!node.attribute("type"))
            node.append_attribute("type");
        if (!node.attribute("data"))
            node.append_attribute("data");
        node.attribute("type") = type;
        node.attribute("data") = data.c_str();
    }

    // A path without names gives the root; a missing step gives a null node.
    pugi::xml_node find_key(std::string_view key_path) {
        pugi::xml_node node = root();
        for (const auto& name : split_key_path(key_path)) {
            node = find_child(node, kKeyTag, name);
            if (!node)
                return {};
        }
        return node;
    }

    // Reuses what is there and appends the rest: with A\B present, a\b\C adds only C below B. The
    // change is in memory until save.
    pugi::xml_node make_key(std::string_view key_path) {
        pugi::xml_node node = root();
        for (const auto& name : split_key_path(key_path)) {
            pugi::xml_node child = find_child(node, kKeyTag, name);
            if (!child)
                child = append_child(node, kKeyTag, name);
            node = child;
        }
        return node;
    }
};

// Takes the lock for one change, unless a batch holds it already.
class ChangeLock {
public:
    // Must be constructed before refresh and live past save. In a batch it stays empty, since a
    // second lock would wait for the batch's own.
    ChangeLock(const std::optional<WriteLock>& batch_lock, const std::string& file_path) {
        if (!batch_lock)
            f_lock.emplace(file_path);
    }

private:
    std::optional<WriteLock> f_lock;
};

std::vector<std::string> split_key_path(std::string_view key_path) {
    std::vector<std::string> names;
    size_t start = 0;
    while (start <= key_path.size()) {
        size_t end = key_path.find('\\', start);
        if (end == std::string_view::npos)
            end = key_path.size();
        if (end > start)
            names.emplace_back(key_path.substr(start, end - start));
        start = end + 1;
    }
    return names;
}

// Does not touch the file; the first operation reads it.
Registry::Registry(std::string file_path)
    : f_filePath(std::move(file_path)), f_state(std::make_unique<State>()) {}

// Defined here, where State is complete, as unique_ptr needs for deleting it.
Registry::~Registry() = default;

std::string Registry::CurrentUserFile() {
    return join_path(join_path(config_home_folder(), "TarvanoViewer"), "registry.xml");
}

bool Registry::KeyExists(std::string_view key_path) {
    f_state->refresh(f_filePath);
    return static_cast<bool>(f_state->find_key(key_path));
}

// An Exception on the way becomes false, where the other changing methods let it through. A key
// that exists already gives true without a write.
bool Registry::CreateKey(std::string_view key_path) {
    try {
        ChangeLock lock(f_state->batch_lock, f_filePath);
        f_state->refresh(f_filePath);
        if (f_state->find_key(key_path))
            return true;
        f_state->make_key(key_path);
        f_state->save(f_filePath);
        return true;
    } catch (const Exception&) {
        return false;
    }
}

bool Registry::DeleteKey(std::string_view key_path) {
    if (split_key_path(key_path).empty())
        return false;
    ChangeLock lock(f_state->batch_lock, f_filePath);
    f_state->refresh(f_filePath);
    pugi::xml_node key = f_state->find_key(key_path);
    if (!key)
        return false;
    f_state->remove_key(key);
    f_state->save(f_filePath);
    return true;
}

// Direct children in file order, spelled as stored. Duplicates are listed too, although a search
// reaches only the first. A missing key gives an empty list.
std::vector<std::string> Registry::GetKeyNames(std::string_view key_path) {
    f_state->refresh(f_filePath);
    std::vector<std::string> names;
    if (pugi::xml_node key = f_state->find_key(key_path))
        for (pugi::xml_node child = key.child(kKeyTag); child; child = child.next_sibling(kKeyTag))
            names.emplace_back(child.attribute("name").value());
    return names;
}

std::vector<std::string> Registry::GetValueNames(std::string_view key_path) {
    f_state->refresh(f_filePath);
    std::vector<std::string> names;
    if (pugi::xml_node key = f_state->find_key(key_path))
        for (pugi::xml_node child = key.child(kValueTag); child; child = child.next_sibling(kValueTag))
            names.emplace_back(child.attribute("name").value());
    return names;
}

// Looks at the name only; ReadValue may still reject the type or data.
bool Registry::ValueExists(std::string_view key_path, std::string_view name) {
    f_state->refresh(f_filePath);
    pugi::xml_node key = f_state->find_key(key_path);
    return key && f_state->find_child(key, kValueTag, name);
}

// nullopt means that the key or value is missing; contents that do not fit raise instead. A
// missing type attribute reads as empty text and so ends in InvalidDataType.
std::optional<RegistryValue> Registry::ReadValue(std::string_view key_path, std::string_view name) {
    f_state->refresh(f_filePath);
    pugi::xml_node key = f_state->find_key(key_path);
    if (!key)
        return std::nullopt;
    pugi::xml_node node = f_state->find_child(key, kValueTag, name);
    if (!node)
        return std::nullopt;
    RegistryValue value;
    std::string_view type = node.attribute("type").value();
    std::string_view data = node.attribute("data").value();
    if (type == "dword") {
        value.type = RegistryValueType::DWord;
        if (!read_plain_integer(data, value.dword))
            throw ERegistryException::InvalidData(name);
    } else if (type == "string") {
        value.text = std::string(data);
    } else {
        throw ERegistryException::InvalidDataType(name);
    }
    return value;
}

void Registry::WriteString(std::string_view key_path, std::string_view name, std::string_view text) {
    // The text reaches pugixml through c_str(), which would cut it at the first NUL. Refused
    // before the lock is taken or a key is made.
    if (text.find('\0') != std::string_view::npos)
        throw ERegistryException::CannotSetData(name);
    ChangeLock lock(f_state->batch_lock, f_filePath);
    f_state->refresh(f_filePath);
    f_state->set_value(f_state->make_key(key_path), name, "string", std::string(text));
    f_state->save(f_filePath);
}

// Stored as decimal text. Missing keys on the path are created, and outside a batch the file is
// written even when the value is unchanged.
void Registry::WriteDWord(std::string_view key_path, std::string_view name, uint32_t value) {
    ChangeLock lock(f_state->batch_lock, f_filePath);
    f_state->refresh(f_filePath);
    f_state->set_value(f_state->make_key(key_path), name, "dword", std::to_string(value));
    f_state->save(f_filePath);
}

// False, without a write, when there is nothing to delete.
bool Registry::DeleteValue(std::string_view key_path, std::string_view name) {
    ChangeLock lock(f_state->batch_lock, f_filePath);
    f_state->refresh(f_filePath);
    pugi::xml_node key = f_state->find_key(key_path);
    if (!key)
        return false;
    pugi::xml_node node = f_state->find_child(key, kValueTag, name);
    if (!node)
        return false;
    f_state->remove_value(key, node);
    f_state->save(f_filePath);
    return true;
}

// Counts successful writes; a committed batch adds one, or none when nothing changed.
uint64_t Registry::GetFileWriteCount() {
    return file_writes.load();
}

// Waits for other holders of the file, but refuses a second batch on the same registry, which
// would wait for its own lock. The registry is held by reference and must outlive the batch.
RegistryBatch::RegistryBatch(Registry& registry) : f_registry(registry) {
    Registry::State& state = *registry.f_state;
    if (state.batch_lock)
        throw ERegistryException::AlreadyInBatch(registry.GetFilePath());
    state.batch_lock.emplace(registry.GetFilePath());
    state.batch_dirty = false;
    try {
        // Read under the lock, whatever was read before it was taken.
        state.loaded_once = false;
        state.reload_if_changed(registry.GetFilePath());
    } catch (...) {
        // The destructor will not run after a throw, so the lock has to be let go here.
        state.batch_lock.reset();
        throw;
    }
}

// Without a Commit the edits are dropped: nothing is written and the lock is released.
RegistryBatch::~RegistryBatch() {
    if (f_done)
        return;
    Registry::State& state = *f_registry.f_state;
    // Forget the changes: the next operation reads the file again.
    state.loaded_once = false;
    state.batch_dirty = false;
    state.batch_lock.reset();
}

void RegistryBatch::Commit() {
    if (f_done)
        return;
    Registry::State& state = *f_registry.f_state;
    // Set before writing, so the destructor leaves the state alone even when the write fails. A
    // failed commit drops the changes and cannot be repeated on this batch.
    f_done = true;
    try {
        if (state.batch_dirty)
            state.write(f_registry.GetFilePath());
    } catch (...) {
        state.loaded_once = false;
        state.batch_dirty = false;
        state.batch_lock.reset();
        throw;
    }
    state.batch_dirty = false;
    state.batch_lock.reset();
}

} // namespace tv
