// Sending a web presentation to the maker's web server: the two requests its scripts take (a new
// remote folder, one file at a time), the list of a configuration's files, and the remote folder
// names. Requests go through the HTTP client of the platform layer, which checks certificates and
// bounds every exchange in time and size.
#pragma once

#include "platform/http_client.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tv {

// The script that creates a presentation's folder, the one that receives a file, and the folder
// of published presentations, all on the maker's site.
inline constexpr const char* kCreateFolderScript = "CreateRF.php";
inline constexpr const char* kUploadScript = "uploadFormTN.php";
inline constexpr const char* kPublishedFolder = "upload/";

// The options of the publishing requests: the headers the server expects; the client's connect
// time-out and answer cap; its whole-request time-out, or five minutes for a file upload.
HttpOptions publish_http_options(bool p_upload = false);

// p_address: the site and the script's path, without scheme; p_secure selects https. Posts the
// field "uploadsubfolder" (the folder without trailing delimiter, "\" as "/"). Raises EHttpError
// when no answer comes.
HttpAnswer HttpUploadFolderRequest(const std::string& p_folder, const std::string& p_address, bool p_secure,
                                   const HttpOptions& p_options = publish_http_options());

// Posts the local file as the part "upload" under its own name, with the field "uploadsubfolder"
// made of the root folder and the sub-folder. Returns "upload/" and the file's name; nothing is
// sent and the result is empty when the file is gone. Raises EHttpError when no answer comes or
// the server refuses the file (a status other than 2xx).
std::string HttpUploadFile(const std::string& p_localFile, const std::string& p_address,
                           const std::string& p_subFolder, bool p_secure, const std::string& p_rootFolder,
                           const HttpOptions& p_options = publish_http_options(true));

// The same upload of a file made in memory: p_content sent under the name p_fileName.
std::string HttpUploadContent(const std::string& p_fileName, const std::string& p_content,
                              const std::string& p_address, const std::string& p_subFolder, bool p_secure,
                              const std::string& p_rootFolder,
                              const HttpOptions& p_options = publish_http_options(true));

// The "uploadsubfolder" of a file: root and sub-folder without trailing delimiters, joined by one
// "/" (either alone when the other is empty), every "\" as "/".
std::string upload_sub_folder(const std::string& p_rootFolder, const std::string& p_subFolder);

// Appends the regular files of p_folder and of its sub-folders to pv_files, each with its folder
// relative to p_root ("/"-separated) at the same index of pv_subFolders: a folder's files in name
// order before its sub-folders, walked in name order. Symbolic links are neither sent nor
// followed, so nothing outside the folder is listed.
void ListFilesRecursive(const std::string& p_root, const std::string& p_folder,
                        std::vector<std::string>& pv_files, std::vector<std::string>& pv_subFolders);

// A new remote folder name: the installation number in upper-case hexadecimal (at least four
// digits), "_" and 12 random letters and digits.
std::string make_remote_folder_name(uint64_t p_installationNumber);
// True for a name of that form (4 to 16 hexadecimal digits): the only remote folder a
// description file may point publishing back to.
bool is_remote_folder_name(const std::string& p_name);

} // namespace tv
