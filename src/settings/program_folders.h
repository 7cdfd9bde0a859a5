// Where the program keeps what is its own, and where the user's work goes. What only the program
// reads (its settings file, the file to open at the next start, temporary work) lives in the
// user's XDG base folders, out of sight; what the user works with (projects, layouts, exports,
// batch requests) lives in the program's folder of the documents folder. Earlier versions kept
// everything in that documents folder: their settings file and start file are read from there
// while no new one exists.
#pragma once

#include <string>

namespace tv {

// "TarvanoViewer" for the viewer edition, "Tarvano" for the other.
const char* program_folder_name(bool p_isTarvanoViewer);
// <documents>/<name>, the documents folder as "DocFolder.txt" may set it.
std::string program_documents_folder(bool p_isTarvanoViewer);
// <XDG config>/<name>: the settings file.
std::string program_config_folder(bool p_isTarvanoViewer);
// <XDG data>/<name>: what the program keeps between runs.
std::string program_data_folder(bool p_isTarvanoViewer);
// <XDG cache>/<name>: what the program makes and throws away.
std::string program_cache_folder(bool p_isTarvanoViewer);
// <XDG cache>/<name>/Temp, created for the user alone (mode 0700) when missing.
std::string program_temp_folder(bool p_isTarvanoViewer);
// Whether p_folder is the temporary folder earlier versions made in the documents folder.
bool is_former_temp_folder(const std::string& p_folder, bool p_isTarvanoViewer);

} // namespace tv
