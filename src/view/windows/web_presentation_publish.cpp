/*
 * Posts the files of a web presentation to a web server and works out what there is to send and
 * where it goes. The two upload functions each build one form part, from a path on disk or from
 * text in memory, and hand it to upload_part, which adds the target folder and turns a refusal
 * into an exception. ListFilesRecursive fills two parallel lists, a local path and the sub-folder
 * in the form the uploads take. The maker and the checker of remote folder names share one format
 * and must change together.
 */
#include "view/windows/web_presentation_publish.h"

#include "foundation/text_helpers.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace tv {

namespace {

namespace fs = std::filesystem;

// Without trailing delimiters, every "\" as "/".
std::string remote_path(std::string p_path) {
    // The replacement comes first so that a trailing "\" is stripped too: "a\b\" becomes "a/b/"
    // and then "a/b". A path of delimiters alone ends up empty.
    std::replace(p_path.begin(), p_path.end(), '\\', '/');
    while (!p_path.empty() && p_path.back() == '/')
        p_path.pop_back();
    return p_path;
}

// The entries of a folder in name order (a listing of the file system has no order of its own).
std::vector<fs::directory_entry> sorted_entries(const std::string& p_folder) {
    std::vector<fs::directory_entry> entries;
    std::error_code error;
    // A folder that cannot be opened gives an empty list, and an error midway ends the walk with
    // the entries found so far; neither raises.
    for (fs::directory_iterator it(p_folder, error), end; !error && it != end; it.increment(error))
        entries.push_back(*it);
    std::sort(entries.begin(), entries.end(),
              [](const fs::directory_entry& a, const fs::directory_entry& b) { return a.path() < b.path(); });
    return entries;
}

} // namespace

HttpOptions publish_http_options(bool p_upload) {
    HttpOptions options;
    // The server's scripts expect the headers of the client they were written for.
    options.headers = {{"Accept", "text/html, */*"},
                       {"User-Agent", "Mozilla/3.0 (compatible; Indy Library)"}};
    if (p_upload)
        options.timeout_ms = 300000;
    return options;
}

HttpAnswer HttpUploadFolderRequest(const std::string& p_folder, const std::string& p_address, bool p_secure,
                                   const HttpOptions& p_options) {
    // The status is not examined here, unlike in upload_part: the caller has to look at the
    // answer.
    return http_post_form(http_make_url(p_secure, p_address, ""),
                          {{"uploadsubfolder", remote_path(p_folder), {}, {}, {}}}, p_options);
}

std::string upload_sub_folder(const std::string& p_rootFolder, const std::string& p_subFolder) {
    const std::string root = remote_path(p_rootFolder);
    const std::string sub = remote_path(p_subFolder);
    // "R/" with "cfg\images" gives "R/cfg/images"; with an empty sub-folder it gives "R", without
    // a "/" at the end.
    if (root.empty())
        return sub;
    return sub.empty() ? root : root + "/" + sub;
}

namespace {

// Posts the file part with its "uploadsubfolder"; the path the file has on the site.
std::string upload_part(const HttpFormPart& p_file, const std::string& p_address,
                        const std::string& p_subFolder, bool p_secure, const std::string& p_rootFolder,
                        const HttpOptions& p_options) {
    const HttpAnswer answer = http_post_form(
        http_make_url(p_secure, p_address, ""),
        {{"uploadsubfolder", upload_sub_folder(p_rootFolder, p_subFolder), {}, {}, {}}, p_file}, p_options);
    // A file the server did not take must not count as published.
    if (!http_status_ok(answer.status))
        throw EHttpError("Error while publishing " + p_file.file_name + ": HTTP " +
                         std::to_string(answer.status));
    return kPublishedFolder + p_file.file_name;
}

} // namespace

std::string HttpUploadFile(const std::string& p_localFile, const std::string& p_address,
                           const std::string& p_subFolder, bool p_secure, const std::string& p_rootFolder,
                           const HttpOptions& p_options) {
    std::error_code error;
    // The error code keeps an unreachable path from raising. An empty result is distinct from
    // success, which starts with kPublishedFolder.
    if (!fs::is_regular_file(p_localFile, error))
        return {};
    const std::string name = fs::path(p_localFile).filename().string();
    return upload_part({"upload", {}, p_localFile, name, "multipart/form-data"}, p_address, p_subFolder,
                       p_secure, p_rootFolder, p_options);
}

std::string HttpUploadContent(const std::string& p_fileName, const std::string& p_content,
                              const std::string& p_address, const std::string& p_subFolder, bool p_secure,
                              const std::string& p_rootFolder, const HttpOptions& p_options) {
    return upload_part({"upload", p_content, {}, p_fileName, "multipart/form-data"}, p_address, p_subFolder,
                       p_secure, p_rootFolder, p_options);
}

void ListFilesRecursive(const std::string& p_root, const std::string& p_folder,
                        std::vector<std::string>& pv_files, std::vector<std::string>& pv_subFolders) {
    const fs::path root = fs::path(p_root).lexically_normal();
    const fs::path folder = fs::path(p_folder).lexically_normal();
    // Purely textual, hence the normalising above: root "web" and folder "web/cfg/images" give
    // "cfg/images", and the root itself gives ".", stored as empty.
    std::string relative = folder.lexically_relative(root).generic_string();
    if (relative == ".")
        relative.clear();
    relative = remote_path(relative);
    const std::vector<fs::directory_entry> entries = sorted_entries(p_folder);
    std::vector<std::string> subFolders;
    for (const fs::directory_entry& entry : entries) {
        std::error_code error;
        // Reports a link as a link, which matches neither branch below. Following it could also
        // recurse endlessly through a link to a parent folder.
        const fs::file_status status = entry.symlink_status(error);
        if (error)
            continue;
        if (fs::is_regular_file(status)) {
            pv_files.push_back(entry.path().string());
            pv_subFolders.push_back(relative);
        } else if (fs::is_directory(status)) {
            subFolders.push_back(entry.path().string());
        }
    }
    // Runs after the loop so that this folder's files come first. The root is passed on unchanged,
    // which keeps the relative folders counted from the top.
    for (const std::string& sub : subFolders)
        ListFilesRecursive(p_root, sub, pv_files, pv_subFolders);
}

std::string make_remote_folder_name(uint64_t p_installationNumber) {
    // 64 bits need at most 16 digits and the terminator, so 20 is enough; 42 prints as "002A".
    char number[20] = {};
    std::snprintf(number, sizeof number, "%04llX", static_cast<unsigned long long>(p_installationNumber));
    return std::string(number) + "_" + random_alnum_text(12);
}

bool is_remote_folder_name(const std::string& p_name) {
    // The first "_" ends the number. "002A_" and 12 characters has split 4 and size 17; a second
    // "_" falls in the tail and fails is_alnum.
    const size_t split = p_name.find('_');
    if (split == std::string::npos || split < 4 || split > 16 || p_name.size() != split + 13)
        return false;
    // Written-out ranges do not depend on the locale. Neither set holds a dot or a slash, so an
    // accepted name is one plain path element.
    const auto is_upper_hex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); };
    const auto is_alnum = [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    };
    return std::all_of(p_name.begin(), p_name.begin() + static_cast<std::ptrdiff_t>(split), is_upper_hex) &&
           std::all_of(p_name.begin() + static_cast<std::ptrdiff_t>(split) + 1, p_name.end(), is_alnum);
}

} // namespace tv
