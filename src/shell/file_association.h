// The per-user association of the project files with the program, after the desktop's own
// conventions: a desktop entry "<ext>_TarvanoViewer.desktop" that opens a file with the program,
// a MIME package giving the extension its type, and the program's icon, all under the XDG data
// home. Each file is written only when its content differs; when anything was written, the
// desktop's MIME and desktop-entry caches are brought up to date.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace tv {

// Runs a program with its arguments and tells whether it ran and succeeded.
using ProgramRunner =
    std::function<bool(const std::string& p_program, const std::vector<std::string>& p_arguments)>;

struct FileAssociationResult {
    // The files written, full paths, in the order written.
    std::vector<std::string> written;
    // The programs that did not run or failed.
    std::vector<std::string> failedPrograms;
};

// The MIME type given to the extension: "application/x-tarvano-project" for "xvk".
std::string association_mime_type(const std::string& p_extension);
// p_executable is the program's full path; an icon index below 0 writes no icon. A file that
// cannot be written raises the error of the write.
FileAssociationResult register_file_association(const std::string& p_extension, int p_iconIndex,
                                                const std::string& p_dataHome,
                                                const std::string& p_executable, const ProgramRunner& p_run);

// Starts the program without a shell and waits for it (at most 30 s).
bool run_program_and_wait(const std::string& p_program, const std::vector<std::string>& p_arguments);

} // namespace tv
