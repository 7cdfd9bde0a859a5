// Files, folders and paths: the user's folders with the "DocFolder.txt" override, emptying a
// folder, searching files, block copies that keep the user interface responsive, the search
// path, and path joins. Paths use '/'; Windows-style names met in stored files are still
// recognised where a path is made absolute.
#pragma once

#include <cstdint>
#include <string>

namespace tv {

class TStringList;

// Identifiers of the special folders, numbered as the shell numbers them.
constexpr int CSIDL_PERSONAL = 0x0005;      // the user's documents
constexpr int CSIDL_APPDATA = 0x001A;       // per-user configuration (XDG configuration home)
constexpr int CSIDL_LOCAL_APPDATA = 0x001C; // per-user data (XDG data home)

// The path of a special folder, without a trailing '/'; false (and an empty path) for an unknown
// identifier. For the documents folder only, the first line of "DocFolder.txt" in the program's
// folder, trimmed, replaces it when it names an existing folder.
bool special_folder_path(int folder_id, std::string& path);

// Deletes every file directly in the folder and, with recurse, every sub-folder with all it
// holds; the folder itself stays. What cannot be deleted is left without an error. A symbolic
// link is removed as a link: nothing outside the folder is ever deleted.
void clear_folder(const std::string& folder, bool recurse);

// Attribute bits of directory entries, as the file search reports and filters them.
constexpr int faReadOnly = 0x01;  // the owner may not write
constexpr int faHidden = 0x02;    // the name starts with '.'
constexpr int faDirectory = 0x10; // a folder (also through a symbolic link)
constexpr int faArchive = 0x20;   // anything that is not a folder
constexpr int faAnyFile = 0x1FF;

// Appends to result (not cleared) the full paths folder + '/' + name of the entries matching
// mask ('*' and '?' wildcards, ASCII case ignored; "*.*" matches every name). Names starting
// with '.' are skipped. extensions, when given, keeps only entries whose lower-cased extension
// with its dot is in that list. Recursive mode walks the sub-folders whose attributes share a
// bit with the filter, down to max_depth levels below folder (negative: unlimited). Folders are
// added only with include_folders. attributes < 0 means every attribute. When dates is given,
// it receives, in the same order, the last-write time of each entry in local time as
// "dd/mm/yyyy hh:nn:ss" (the date alone at exactly midnight). Folders that cannot be read add
// nothing.
void find_files(TStringList& result, const std::string& folder, const std::string& mask, bool recursive,
                TStringList* dates, const TStringList* extensions, int max_depth, bool include_folders,
                int attributes);

// Copies source to target in blocks of 8192 bytes, processing pending user-interface messages
// before each block, and returns the number of bytes copied. Returns 0 and copies nothing when
// both name the same file. Creates the target's folder when missing. open_mode takes the
// fmOpen... values of the streams (the fmShare... flags are accepted and, as for the streams,
// lock nothing). Raises EFOpenError "Cannot open file %s" or "Cannot create file %s"; a read or
// write error during the copy raises EReadError or EWriteError.
int64_t copy_file_chunked(const std::string& source, const std::string& target, uint16_t open_mode);

// The same block copy without the same-file test, the source opened for reading, and the
// target's folder always created when missing. A target that is the source itself cannot be
// created (EFOpenError) rather than being emptied.
int64_t copy_file_buffered(const std::string& source, const std::string& target);

// True when the file exists as given, or in one of the folders of the search path (the
// environment variable "PATH", entries separated by ':', each trimmed).
bool find_file_on_path(const std::string& file_name);

// The path unchanged when it is absolute: it starts with '/' or holds ':' (a Windows-style name
// kept in a file). Otherwise base folder + '/' + path, without one leading '\' or '/' of the
// path, and with the '\' separators of a Windows-style relative path turned into '/'.
std::string make_absolute_path(const std::string& path, const std::string& base_folder);

// The folder part of path (up to and including its last '/', '\' or ':'), then sub_folder,
// then the file-name part; a '/' is added after a non-empty folder part and after the
// sub-folder name unless the text already ends with a delimiter. url selects URL paths; both
// forms use '/' here.
std::string insert_subfolder_in_path(const std::string& path, const std::string& sub_folder, bool url);

} // namespace tv
