// Batch mode ("TarvanoViewer batch [folder]"): picture requests served without a display. Each
// request file "*.tnvbatch" of the request folder names a project on its first line. The first
// request by name is served as soon as it is there: its project is read (no questions; a protected
// one is skipped), its boat drawn offscreen on a flat background, the picture cropped to its
// content and written as "<request>.gif" and "<request>.png" with the background transparent, and
// the request deleted. The next request is served right after; an empty folder is looked at again
// every two seconds.
#pragma once

#include "platform/notifier.h"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace tv {

class t_TarvanoViewerProject;

inline constexpr const char* kBatchRequestExtension = ".tnvbatch";
// The wait between two looks at an empty request folder.
inline constexpr int kBatchIntervalMilliseconds = 2000;

// The wait before the next batch step: none after a step that served a request (another may be
// waiting), the interval after one that found the folder empty.
int batch_step_delay_milliseconds(bool p_served);

// The request folder: the second parameter when it names an existing folder, else the documents
// folder's "TarvanoViewer/batch", created with mode 0700. Empty when it cannot be made.
std::string batch_request_folder(const std::vector<std::string>& p_parameters);
// Why the folder may not serve requests: another user owns it, or group or others may write in
// it. Empty when it may.
std::string batch_folder_refusal(const std::string& p_folder);

// The notifier of batch mode: every message, notice and log line goes to "batch.log" in the
// request folder (mode 0600) and to standard error; questions take their default answer; there is
// no progress.
class BatchNotifier : public Notifier {
public:
    explicit BatchNotifier(std::string p_folder) : f_folder(std::move(p_folder)) {}
    void ShowMessage(const std::string& p_text) override { Write(p_text); }
    TModalResult MessageDlg(const std::string& p_message, TMsgDlgType p_kind, const TMsgDlgButtons& p_buttons,
                            TMsgDlgBtn p_default) override;
    bool Progress(const std::string&, int) override { return true; }
    void ProgressEnd() override {}
    void Notice(const std::string& p_text) override { Write(p_text); }
    void Log(const std::string& p_text) override { Write(p_text); }

private:
    void Write(const std::string& p_text);
    std::string f_folder;
};

class TBatchMode {
public:
    explicit TBatchMode(std::string p_folder);
    ~TBatchMode();
    TBatchMode(const TBatchMode&) = delete;
    TBatchMode& operator=(const TBatchMode&) = delete;

    // One step: the first request by name is served and deleted; the log ends its account of it
    // with "gave <picture>" or "gave no picture". A request that cannot be deleted is set aside:
    // told once, and served again only once the file changes. False when there was none to serve.
    bool TimerBatchTimer();
    // Draws the loaded project, crops the picture and writes "<request name>.gif" and ".png" into
    // the request folder; false, told in the log, when there is no picture.
    bool RenderBatchPicture(const std::string& p_requestName);

    const std::string& GetFolder() const { return f_folder; }
    t_TarvanoViewerProject* GetProject() const { return f_project.get(); }

private:
    // The requests of the folder, by name, that this user owns; the others are told once.
    std::vector<std::string> Requests();
    // Reads the project into a new one and prepares it; false, told in the log, when it cannot.
    bool LoadProject(const std::string& p_fileName);

    // A request file as it was when it was set aside.
    struct RequestIdentity {
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        timespec modified{};
        static RequestIdentity Of(const struct stat& p_status) {
            return {p_status.st_dev, p_status.st_ino, p_status.st_size, p_status.st_mtim};
        }
        bool operator==(const RequestIdentity& p_other) const {
            return device == p_other.device && inode == p_other.inode && size == p_other.size &&
                   modified.tv_sec == p_other.modified.tv_sec && modified.tv_nsec == p_other.modified.tv_nsec;
        }
    };

    std::string f_folder;
    std::unique_ptr<t_TarvanoViewerProject> f_project;
    std::set<std::string> f_foreignRequestsTold;
    std::map<std::string, RequestIdentity> f_setAside;
};

// The program in batch mode: checks the request folder, then serves requests until it is ended.
// Returns the exit status (1 when the folder is refused).
int run_batch_mode(int p_argc, char** p_argv, const std::vector<std::string>& p_parameters);

} // namespace tv
