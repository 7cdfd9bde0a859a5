/*
 * Locates, lists, clears and copies files, and joins paths as text. A search goes through a walk
 * that reads a folder into a list of entries with attribute bits and then applies the mask,
 * extension and attribute tests to it. Both copy forms end in one block loop and differ in whether
 * pending messages are processed. File system queries take an error code and turn a failure into
 * an empty or negative answer, while a failed copy raises an exception.
 */
#include "foundation/files.h"

#include "platform/exceptions.h"
#include "platform/folders.h"
#include "platform/notifier.h"
#include "platform/number_text.h"
#include "platform/stream.h"
#include "platform/string_list.h"
#include "platform/text_utils.h"

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tv {

namespace fs = std::filesystem;

namespace {

bool is_folder(const std::string& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

// An empty result means no override: a missing or unreadable file, a blank first line and a name
// that is no folder all come out the same, and the caller falls back to the usual documents
// folder.
std::string document_folder_override() {
    std::string file = join_path(executable_folder(), "DocFolder.txt");
    std::error_code error;
    if (!fs::is_regular_file(file, error))
        return {};
    try {
        TStringList lines;
        lines.LoadFromFile(file);
        if (lines.GetCount() == 0)
            return {};
        std::string folder = trim_text(lines[0]);
        if (folder.empty() || !is_folder(folder))
            return {};
        return without_trailing_slash(folder);
    } catch (const Exception&) {
        return {};
    }
}

// Wildcards '*' (any run of characters) and '?' (one character), ASCII case ignored.
bool mask_matches(std::string_view mask, std::string_view name) {
    // "*.*" needs this shortcut because the loop below would demand a real dot and so refuse a
    // name such as "README".
    if (mask == "*.*" || mask == "*")
        return true;
    size_t m = 0;
    size_t n = 0;
    // Only the last '*' is remembered. On a mismatch it takes in one more character and matching
    // resumes behind it: "*.txt" against "a.b.txt" tries ".txt" at positions 0, 1, 2 and 3 and
    // succeeds at 3.
    size_t star = std::string_view::npos;
    size_t resume = 0;
    while (n < name.size()) {
        if (m < mask.size() && (mask[m] == '?' || ascii_lower(mask[m]) == ascii_lower(name[n]))) {
            ++m;
            ++n;
        } else if (m < mask.size() && mask[m] == '*') {
            star = m++;
            resume = n;
        } else if (star != std::string_view::npos) {
            m = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == '*')
        ++m;
    return m == mask.size();
}

struct FoundEntry {
    std::string name;
    int attributes = 0;
    std::time_t modified = 0;
};

// The entries of a folder with their attributes; nothing when it cannot be read.
std::vector<FoundEntry> list_entries(const std::string& folder) {
    std::vector<FoundEntry> entries;
    std::error_code error;
    fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, error);
    if (error)
        return entries;
    for (; it != fs::directory_iterator(); it.increment(error)) {
        if (error)
            break;
        FoundEntry entry;
        entry.name = it->path().filename().string();
        std::string path = it->path().string();
        struct stat info {};
        // stat follows a link, so a link to a folder is listed as a folder; lstat steps in for a
        // link whose target is gone, which then counts as faArchive. An entry that neither can
        // read is left out.
        if (::stat(path.c_str(), &info) != 0 && ::lstat(path.c_str(), &info) != 0)
            continue;
        entry.attributes = S_ISDIR(info.st_mode) ? faDirectory : faArchive;
        if (!(info.st_mode & S_IWUSR))
            entry.attributes |= faReadOnly;
        if (!entry.name.empty() && entry.name[0] == '.')
            entry.attributes |= faHidden;
        entry.modified = info.st_mtim.tv_sec;
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::string local_time_text(std::time_t time) {
    std::tm local{};
    if (!::localtime_r(&time, &local))
        return std::to_string(static_cast<long long>(time));
    std::string text = two_digit_text(local.tm_mday) + "/" + two_digit_text(local.tm_mon + 1) + "/" +
                       std::to_string(local.tm_year + 1900);
    if (local.tm_hour != 0 || local.tm_min != 0 || local.tm_sec != 0)
        text += " " + two_digit_text(local.tm_hour) + ":" + two_digit_text(local.tm_min) + ":" +
                two_digit_text(local.tm_sec);
    return text;
}

// The last dot counts: "Photo.tar.GZ" gives ".gz". A name without a dot gives an empty text, which
// passes an extension list only when that list holds an empty entry.
std::string extension_of(const std::string& name) {
    size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? std::string() : ascii_lower(name.substr(dot));
}

void collect_matches(TStringList& result, const std::string& folder, const std::string& mask,
                     TStringList* dates, const TStringList* extensions, bool include_folders, int filter) {
    std::vector<std::time_t> times;
    for (const auto& entry : list_entries(folder)) {
        if (!mask_matches(mask, entry.name) || (entry.attributes & filter) == 0 || entry.name[0] == '.')
            continue;
        if (extensions && extensions->IndexOf(extension_of(entry.name)) < 0)
            continue;
        if ((entry.attributes & faDirectory) && !include_folders)
            continue;
        result.Add(join_path(folder, entry.name));
        if (dates)
            times.push_back(entry.modified);
    }
    if (dates)
        for (std::time_t time : times)
            dates->Add(local_time_text(time));
}

// Depth 0 is the starting folder, so a max_depth of 1 covers it and its direct sub-folders. A
// folder's own matches are added before those of its sub-folders, and dates grows in step with
// result because one call fills both for a folder.
void walk(TStringList& result, const std::string& folder, const std::string& mask, bool recursive,
          TStringList* dates, const TStringList* extensions, int max_depth, bool include_folders, int filter,
          int depth) {
    if (max_depth >= 0 && max_depth < depth)
        return;
    if (!recursive) {
        collect_matches(result, folder, mask, dates, extensions, include_folders, filter);
        return;
    }
    // When recursing, the attribute filter does not apply to the matches; it only chooses the
    // sub-folders to enter below. A filter of faArchive alone thus enters no folder, since folders
    // carry faDirectory instead.
    collect_matches(result, folder, mask, dates, extensions, include_folders, faAnyFile);
    for (const auto& entry : list_entries(folder)) {
        if ((entry.attributes & filter) == 0 || entry.name[0] == '.' || !(entry.attributes & faDirectory))
            continue;
        walk(result, join_path(folder, entry.name), mask, recursive, dates, extensions, max_depth,
             include_folders, filter, depth + 1);
    }
}

// Sole owner of a descriptor, which is closed on every way out, exceptions included. Copying is
// ruled out because two owners would close the same number twice.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : f_fd(fd) {}
    ~FileDescriptor() {
        if (f_fd >= 0)
            ::close(f_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return f_fd; }
    // Closes now so that a failing close (a full disk reported late) is seen.
    bool close() {
        int fd = f_fd;
        // Cleared before the call so that the destructor does not close the number again, which
        // may by then belong to another open file.
        f_fd = -1;
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int f_fd;
};

int open_flags_of(uint16_t mode) {
    // The low two bits alone choose the access, and a value other than write or read-write opens
    // for reading.
    switch (mode & 0x0003) {
    case fmOpenWrite:
        return O_WRONLY;
    case fmOpenReadWrite:
        return O_RDWR;
    default:
        return O_RDONLY;
    }
}

// The source is opened before the target is created, so a source that cannot be opened leaves an
// existing target as it was. An error later in the copy leaves the target with what was written so
// far.
int64_t block_copy(const std::string& source, const std::string& target, int source_flags, bool pump,
                   bool refuse_same_file) {
    int source_fd;
    do {
        source_fd = ::open(source.c_str(), source_flags | O_CLOEXEC);
    } while (source_fd < 0 && errno == EINTR);
    // Opening a folder for reading succeeds and only the read would fail, so a folder is turned
    // into the cannot-open error here. The descriptor has no owner yet, hence the explicit close.
    struct stat info {};
    if (source_fd >= 0 && ::fstat(source_fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(source_fd);
        source_fd = -1;
    }
    if (source_fd < 0)
        throw EFOpenError::CannotOpen(source);
    FileDescriptor in(source_fd);

    // Creating the target would empty the source itself.
    struct stat target_info {};
    // Device and inode together identify a file, so another spelling of the path or a link to the
    // source is caught as well.
    if (refuse_same_file && ::stat(target.c_str(), &target_info) == 0 && target_info.st_dev == info.st_dev &&
        target_info.st_ino == info.st_ino)
        throw EFOpenError::CannotCreate(target);

    int target_fd;
    do {
        target_fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    } while (target_fd < 0 && errno == EINTR);
    if (target_fd < 0)
        throw EFOpenError::CannotCreate(target);
    FileDescriptor out(target_fd);

    constexpr size_t block_size = 8192;
    auto buffer = std::make_unique<char[]>(block_size);
    int64_t total = 0;
    for (;;) {
        if (pump)
            ProcessMessages();
        // A block is read in full unless the file ends, so that a short read means the end.
        size_t got = 0;
        while (got < block_size) {
            ssize_t n = ::read(in.get(), buffer.get() + got, block_size - got);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                throw EReadError();
            }
            if (n == 0)
                break;
            got += static_cast<size_t>(n);
        }
        total += static_cast<int64_t>(got);
        size_t put = 0;
        while (put < got) {
            ssize_t n = ::write(out.get(), buffer.get() + put, got - put);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                throw EWriteError();
            }
            put += static_cast<size_t>(n);
        }
        // A file of 20000 bytes comes as 8192, 8192 and 3616; one of exactly 16384 needs a third,
        // empty read to end.
        if (got < block_size)
            break;
    }
    if (!out.close())
        throw EWriteError();
    return total;
}

// Failure is not reported here: creating the target then fails and raises the error. A bare file
// name has no parent to create.
void create_parent_folder(const std::string& target) {
    fs::path folder = fs::path(target).parent_path();
    std::error_code error;
    if (!folder.empty() && !fs::exists(folder, error))
        fs::create_directories(folder, error);
}

} // namespace

bool special_folder_path(int folder_id, std::string& path) {
    switch (folder_id) {
    case CSIDL_PERSONAL: {
        std::string replaced = document_folder_override();
        path = replaced.empty() ? documents_folder() : replaced;
        return true;
    }
    case CSIDL_APPDATA:
        path = config_home_folder();
        return true;
    case CSIDL_LOCAL_APPDATA:
        path = data_home_folder();
        return true;
    default:
        path.clear();
        return false;
    }
}

void clear_folder(const std::string& folder, bool recurse) {
    std::error_code error;
    fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, error);
    if (error)
        return;
    // The listing is completed before the first deletion, so removing entries cannot disturb the
    // iteration. A link to a folder sorts with the folders and therefore stays when recurse is
    // off.
    std::vector<fs::path> files;
    std::vector<fs::path> folders;
    for (; it != fs::directory_iterator(); it.increment(error)) {
        if (error)
            break;
        std::error_code type_error;
        if (it->is_directory(type_error))
            folders.push_back(it->path());
        else
            files.push_back(it->path());
    }
    for (const auto& file : files)
        fs::remove(file, error);
    if (recurse)
        for (const auto& sub : folders)
            fs::remove_all(sub, error); // a link to a folder goes as a link
}

void find_files(TStringList& result, const std::string& folder, const std::string& mask, bool recursive,
                TStringList* dates, const TStringList* extensions, int max_depth, bool include_folders,
                int attributes) {
    int filter = attributes < 0 ? faAnyFile : attributes;
    walk(result, without_trailing_slash(folder), mask, recursive, dates, extensions, max_depth,
         include_folders, filter, 0);
}

int64_t copy_file_chunked(const std::string& source, const std::string& target, uint16_t open_mode) {
    ProcessMessages();
    std::error_code error;
    std::string full_target = fs::absolute(target, error).lexically_normal().string();
    if (error)
        full_target = target;
    // A source that does not exist fails this test, so the block copy raises the cannot-open
    // exception instead of 0 being returned.
    if (fs::exists(full_target, error) && fs::equivalent(source, full_target, error) && !error)
        return 0;
    create_parent_folder(full_target);
    return block_copy(source, full_target, open_flags_of(open_mode), true, true);
}

int64_t copy_file_buffered(const std::string& source, const std::string& target) {
    create_parent_folder(target);
    return block_copy(source, target, O_RDONLY, false, true);
}

bool find_file_on_path(const std::string& file_name) {
    std::error_code error;
    if (!file_name.empty() && fs::exists(file_name, error))
        return true;
    if (file_name.empty())
        return false;
    const char* value = std::getenv("PATH");
    std::string path = value ? value : "";
    size_t start = 0;
    // With "/bin:/usr/bin" the entries start at 0 and 5; the next start, 14, is past the length 13
    // and ends the loop. Empty entries are skipped rather than read as the current folder.
    while (start <= path.size()) {
        size_t end = path.find(':', start);
        if (end == std::string::npos)
            end = path.size();
        std::string entry = trim_text(path.substr(start, end - start));
        if (!entry.empty() && fs::exists(join_path(entry, file_name), error))
            return true;
        start = end + 1;
    }
    return false;
}

std::string make_absolute_path(const std::string& path, const std::string& base_folder) {
    if (path.find(':') != std::string::npos || (!path.empty() && path[0] == '/'))
        return path;
    // One leading '\' goes because the base supplies the separator: "\logs\a.txt" under "/data"
    // becomes "/data/logs/a.txt".
    std::string relative = (!path.empty() && path[0] == '\\') ? path.substr(1) : path;
    for (char& c : relative)
        if (c == '\\')
            c = '/';
    std::string result = base_folder;
    if (result.empty() || result.back() != '/')
        result += '/';
    return result + relative;
}

std::string insert_subfolder_in_path(const std::string& path, const std::string& sub_folder, bool url) {
    (void)url; // URLs and file paths both separate with '/' here
    // "pics/a.png" with "small" gives "pics/small/a.png"; "C:a.png" splits after the colon and
    // gives "C:/small/a.png".
    size_t split = path.find_last_of("/\\:");
    std::string folder = split == std::string::npos ? std::string() : path.substr(0, split + 1);
    std::string file = split == std::string::npos ? path : path.substr(split + 1);
    auto ends_with_delimiter = [](const std::string& text) {
        return !text.empty() && (text.back() == '/' || text.back() == '\\');
    };
    std::string result = folder;
    if (!result.empty() && !ends_with_delimiter(result))
        result += '/';
    result += sub_folder;
    if (!ends_with_delimiter(result))
        result += '/';
    return result + file;
}

} // namespace tv
