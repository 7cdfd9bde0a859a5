// Opening a project file, for the main window and batch mode alike: the file's bytes are read
// once into memory, deciphered and inflated there and parsed once; the project read is then taken
// as a new project or added to an open one. No questions and no messages: the caller asks for a
// password and tells the user what failed.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace tv {

class TMemoryStream;
class TStream;
class t_TarvanoViewerProject;

// What opening a project gives: the file was read; it is newer than this program reads; the
// password given is wrong (the caller's check); any other failure.
inline constexpr int kLoadSuccess = 0;
inline constexpr int kLoadTooNew = -1;
inline constexpr int kLoadWrongPassword = 2;
inline constexpr int kLoadInvalid = 1;
// The oldest stamp a project file may have.
inline constexpr std::string_view kOldestProjectStamp = "01012000";

// The whole file read straight into pv_bytes in blocks of 1 MiB, position 0; a file that cannot
// be read whole raises EReadError.
void read_project_file_bytes(const std::string& p_fileName, TMemoryStream& pv_bytes);

// A project file read and parsed, not yet taken into a project.
class ProjectFileLoad {
public:
    ProjectFileLoad();
    ~ProjectFileLoad();
    ProjectFileLoad(ProjectFileLoad&&) noexcept;
    ProjectFileLoad& operator=(ProjectFileLoad&&) noexcept;

    // kLoadSuccess, kLoadTooNew or kLoadInvalid; kLoadInvalid once a take failed.
    int GetResult() const { return f_result; }
    // The file's version stamp as text (empty when it has none).
    const std::string& GetVersionText() const { return f_versionText; }
    // What failed, for the log; empty while nothing did.
    const std::string& GetFailure() const { return f_failure; }
    // The file did not read because it ends before its project does (a copy or a download that
    // did not finish); any other failure is the file's damage.
    bool GetCutShort() const { return f_cutShort; }
    // The file asks for a password, and whether p_typed is it (compared exactly).
    bool GetPasswordProtected() const { return f_passwordProtected; }
    bool IsPassword(const std::string& p_typed) const { return p_typed == f_password; }

    // The file's project as a new project, its rig in a frame of its own with p_newFrame; nil
    // when the file did not read or was taken already.
    std::unique_ptr<t_TarvanoViewerProject> TakeAsNewProject(bool p_newFrame);
    // The file's project added to p_project (its boats' sails and rigs into p_project's boats,
    // in a frame of their own with p_newFrame; every other field becomes the file's). Returns the
    // result: kLoadSuccess, or the file's failure (kLoadInvalid when it was taken already or
    // cannot be added).
    int AddTo(t_TarvanoViewerProject& p_project, bool p_newFrame);

private:
    friend ProjectFileLoad load_project_file(const std::string& p_fileName, TStream* p_stream);
    // Takes the read project into p_into; false, with the failure kept, when it cannot be.
    bool Take(t_TarvanoViewerProject& p_into, bool p_newFrame, bool p_adding);

    int f_result = kLoadInvalid;
    std::string f_fileName;
    std::string f_versionText;
    std::string f_failure;
    bool f_cutShort = false;
    bool f_passwordProtected = false;
    std::string f_password;
    std::unique_ptr<t_TarvanoViewerProject> f_read;
};

// Opens the project file p_fileName, or the bytes of p_stream from its position when given (the
// file name then only names them). Bytes that do not read as a project give kLoadInvalid with the
// failure; a file or stream that cannot be read at all raises its error.
ProjectFileLoad load_project_file(const std::string& p_fileName, TStream* p_stream = nullptr);

} // namespace tv
