/*
 * Serves picture requests from a folder, one per timer step, without a window. run_batch_mode
 * picks and checks the folder, installs the notifier, loads the settings and runs the event loop,
 * where a timeout calls TimerBatchTimer. That step loads the project named by the first request
 * into f_project and has RenderBatchPicture draw, crop and write it beside the request. f_setAside
 * and f_foreignRequestsTold last from step to step, so a file that stays is not served or reported
 * again and again. The folder must pass its check before the notifier opens a log in it.
 */
#include "shell/batch_mode.h"

#include "boat/bateau.h"
#include "boat/project/project_loader.h"
#include "boat/project/viewer_project.h"
#include "foundation/files.h"
#include "platform/folders.h"
#include "platform/gif_codec.h"
#include "platform/png_codec.h"
#include "platform/string_list.h"
#include "platform/text_utils.h"
#include "settings/tarvano_software.h"
#include "shell/batch/batch_picture.h"
#include "shell/installation.h"
#include "shell/project_files.h"
#include "shell/start_file.h"
#include "shell/start_up.h"
#include "view/render/visu_skeleton_scene.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstring>
#include <ctime>
#include <exception>
#include <fcntl.h>
#include <filesystem>
#include <iostream>
#include <sys/stat.h>
#include <unistd.h>

namespace tv {

namespace {

constexpr mode_t kPrivateFolderMode = 0700;
constexpr mode_t kPrivateFileMode = 0600;

std::string system_error(int p_error) {
    return std::strerror(p_error);
}

// Writes the file through a temporary file of mode 0600 in the same folder, renamed over it.
void write_private_file(const std::string& p_fileName, const std::vector<uint8_t>& p_bytes) {
    // The process id keeps two processes from sharing a temporary file; staying in the same folder
    // keeps the rename within one file system, where it replaces the target in one step.
    const std::string temporary = p_fileName + ".tmp" + std::to_string(::getpid());
    // The open fails if the temporary name is a symbolic link. A file left over under that name is
    // emptied but keeps its old mode, which is why fchmod sets 0600 afterwards.
    const int fd =
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, kPrivateFileMode);
    if (fd < 0)
        throw std::runtime_error("Cannot create " + temporary + ": " + system_error(errno));
    ::fchmod(fd, kPrivateFileMode);
    size_t written = 0;
    bool ok = true;
    // A write may take fewer bytes than asked, so the loop goes on from the count so far: of 10000
    // bytes with 4096 taken, the next call offers 5904. An interrupted call is repeated.
    while (ok && written < p_bytes.size()) {
        const ssize_t n = ::write(fd, p_bytes.data() + written, p_bytes.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        if (ok)
            written += static_cast<size_t>(n);
    }
    // The error of the write is kept here because fsync and close may change errno. Both calls
    // stand left of && so that they run even after a failed write.
    const int error = ok ? 0 : errno;
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    // The rename comes last, so a reader of the final name finds the earlier file or the complete
    // new one. On failure the temporary file is removed before the throw.
    if (!ok || ::rename(temporary.c_str(), p_fileName.c_str()) != 0) {
        const int failure = error != 0 ? error : errno;
        ::unlink(temporary.c_str());
        throw std::runtime_error("Cannot write " + p_fileName + ": " + system_error(failure));
    }
}

// Creates the folder with mode 0700 (its parents as usual) when it is missing.
bool make_private_folder(const std::string& p_folder) {
    std::error_code error;
    if (std::filesystem::is_directory(p_folder, error))
        return true;
    const std::filesystem::path path(p_folder);
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path(), error);
    // mkdir also fails when another process has made the folder since the first look; the second
    // look counts that as success. A folder that was already there keeps its mode.
    return ::mkdir(p_folder.c_str(), kPrivateFolderMode) == 0 ||
           std::filesystem::is_directory(p_folder, error);
}

std::string now_text() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof(text), "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

} // namespace

int batch_step_delay_milliseconds(bool p_served) {
    return p_served ? 0 : kBatchIntervalMilliseconds;
}

std::string batch_request_folder(const std::vector<std::string>& p_parameters) {
    std::error_code error;
    // A second parameter that names no existing folder is passed over without a message. The
    // absolute path no longer depends on the working directory.
    if (p_parameters.size() >= 2 && std::filesystem::is_directory(p_parameters[1], error))
        return without_trailing_slash(std::filesystem::absolute(p_parameters[1], error).string());
    std::string documents;
    if (!special_folder_path(CSIDL_PERSONAL, documents) || documents.empty())
        return {};
    const std::string folder = join_path(join_path(documents, "TarvanoViewer"), "batch");
    return make_private_folder(folder) ? folder : std::string();
}

std::string batch_folder_refusal(const std::string& p_folder) {
    struct stat status {};
    if (::stat(p_folder.c_str(), &status) != 0)
        return "The request folder \"" + p_folder + "\" cannot be read: " + system_error(errno);
    if (!S_ISDIR(status.st_mode))
        return "The request folder \"" + p_folder + "\" is no folder.";
    if (status.st_uid != ::geteuid())
        return "The request folder \"" + p_folder + "\" belongs to another user.";
    // Either bit is enough: mode 0775 is refused for its group bit, while 0755 passes.
    if ((status.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return "The request folder \"" + p_folder + "\" may be written by other users.";
    return {};
}

TModalResult BatchNotifier::MessageDlg(const std::string& p_message, TMsgDlgType p_kind,
                                       const TMsgDlgButtons&, TMsgDlgBtn p_default) {
    const std::string title = dialog_kind_title(p_kind);
    Write((title.empty() ? std::string() : title + ": ") + p_message);
    return modal_result_of(p_default);
}

void BatchNotifier::Write(const std::string& p_text) {
    const std::string line = now_text() + " " + log_printable(p_text) + "\n";
    std::cerr << line;
    const std::string log = join_path(f_folder, "batch.log");
    const int fd =
        ::open(log.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, kPrivateFileMode);
    if (fd < 0)
        return;
    const ssize_t written = ::write(fd, line.data(), line.size());
    (void)written;
    ::close(fd);
}

TBatchMode::TBatchMode(std::string p_folder) : f_folder(std::move(p_folder)) {}

// Defined here because the header only declares t_TarvanoViewerProject, and unique_ptr needs the
// complete type to delete it.
TBatchMode::~TBatchMode() = default;

std::vector<std::string> TBatchMode::Requests() {
    std::vector<std::string> requests;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(f_folder, error)) {
        const std::string name = entry.path().filename().string();
        if (ascii_lower(entry.path().extension().string()) != kBatchRequestExtension)
            continue;
        struct stat status {};
        if (::lstat(entry.path().c_str(), &status) != 0 || !S_ISREG(status.st_mode))
            continue;
        if (status.st_uid != ::geteuid()) {
            if (f_foreignRequestsTold.insert(name).second)
                Log("The request " + name + " belongs to another user: it is left alone.");
            continue;
        }
        if (const auto aside = f_setAside.find(name); aside != f_setAside.end()) {
            // The same device, inode, size and modification time mean that the file is still the
            // one that could not be deleted. Any difference drops the entry, and the request is
            // served again.
            if (aside->second == RequestIdentity::Of(status))
                continue;
            f_setAside.erase(aside);
        }
        requests.push_back(name);
    }
    // Directory order is unspecified, so the sort decides which request is first. It compares
    // characters: "10.tnvbatch" comes before "9.tnvbatch".
    std::sort(requests.begin(), requests.end());
    return requests;
}

bool TBatchMode::LoadProject(const std::string& p_fileName) {
    // The project stays local until the checks below have passed, so a refusal leaves f_project as
    // it was.
    std::unique_ptr<t_TarvanoViewerProject> project;
    ProjectFileLoad file;
    try {
        file = load_project_file(p_fileName);
        project = file.TakeAsNewProject(true);
    } catch (const std::exception& e) {
        Log("The project " + p_fileName + " did not read: " + e.what());
        return false;
    }
    // Tested before the null project, so that a file that is too new is reported with its version
    // and not as a general read failure.
    if (file.GetResult() == kLoadTooNew) {
        Log("The project " + p_fileName + " is newer (" + file.GetVersionText() +
            ") than this program reads (" + kFileVersion + ").");
        return false;
    }
    if (!project) {
        Log("The project " + p_fileName + " did not read: " + file.GetFailure());
        return false;
    }
    if (file.GetPasswordProtected()) {
        Log("The project " + p_fileName + " is protected by a password: no picture is made of it.");
        return false;
    }
    prepare_loaded_project(*project);
    f_project = std::move(project);
    return true;
}

bool TBatchMode::TimerBatchTimer() {
    const std::vector<std::string> requests = Requests();
    if (requests.empty())
        return false;
    const std::string& request = requests.front();
    const std::string requestFile = join_path(f_folder, request);
    bool pictured = false;
    // Exceptions from reading, loading or drawing end here, so that the closing line is still
    // logged and the request still removed. Otherwise the same failing request would come first at
    // the next step.
    try {
        TStringList lines;
        lines.LoadFromFile(requestFile);
        std::string project = lines.GetCount() > 0 ? trim_text(lines[0]) : std::string();
        // A relative path is taken from the request folder, not from the working directory.
        if (!project.empty() && std::filesystem::path(project).is_relative())
            project = join_path(f_folder, project);
        std::error_code error;
        if (project.empty() || !std::filesystem::is_regular_file(project, error))
            Log("The request " + request + " names no project file that exists (\"" + project + "\").");
        else if (LoadProject(project))
            pictured = RenderBatchPicture(request);
    } catch (const std::exception& e) {
        Log("The request " + request + " failed: " + e.what());
    }
    // Every request ends with one line that says how it went, which callers wait for.
    if (!pictured)
        Log("The request " + request + " gave no picture.");
    std::error_code error;
    // remove returns false without an error when the file is already gone; nothing needs to be set
    // aside then.
    if (!std::filesystem::remove(requestFile, error) && error) {
        // A request that stays would be served again at every look: it waits until it changes.
        struct stat status {};
        if (::lstat(requestFile.c_str(), &status) == 0)
            f_setAside[request] = RequestIdentity::Of(status);
        Log("The request " + request + " could not be deleted (" + error.message() +
            "): it is set aside until it changes.");
    }
    return true;
}

bool TBatchMode::RenderBatchPicture(const std::string& p_requestName) {
    t_bateau* boat = f_project ? f_project->GetBoat0() : nullptr;
    if (boat == nullptr) {
        Log("The project of " + p_requestName + " has no boat: no picture is made.");
        return false;
    }
    const RgbaPicture picture = render_boat_picture(
        *boat, first_drawn_sail(*boat),
        project_view_toggles(tarvano_software().GetSettings().f_config.confVisu, *f_project));
    if (!make_private_folder(f_folder)) {
        ShowMessage("Error creating folder: \"" + f_folder + "\"");
        return false;
    }
    // The scan and both encodings must use the colour the boat was drawn on. With another one the
    // whole picture would count as content and its background would stay opaque.
    const RgbaPicture cropped = crop_picture(picture, content_rectangle(picture, kBatchBackground));
    // stem drops only the last extension: "sloop.v2.tnvbatch" gives "sloop.v2.gif" and
    // "sloop.v2.png".
    const std::string base = join_path(f_folder, std::filesystem::path(p_requestName).stem().string());
    write_private_file(base + ".gif",
                       encode_gif_transparent_background(cropped, kBatchBackground.r, kBatchBackground.g,
                                                         kBatchBackground.b));
    write_private_file(base + ".png", encode_png(with_transparent_background(cropped, kBatchBackground)));
    Log("The request " + p_requestName + " gave " + base + ".png");
    return true;
}

int run_batch_mode(int p_argc, char** p_argv, const std::vector<std::string>& p_parameters) {
    // On Unix, Qt's application object takes the C locale from the environment, so the numeric
    // locale has to be set after it is created.
    QCoreApplication application(p_argc, p_argv);
    // Numbers are read and written with "." whatever the user's locale.
    std::setlocale(LC_NUMERIC, "C");
    const std::string folder = batch_request_folder(p_parameters);
    if (folder.empty()) {
        std::string documents;
        special_folder_path(CSIDL_PERSONAL, documents);
        std::cerr << "Error creating folder: \"" << join_path(documents, "TarvanoViewer/batch") << "\"\n";
        return 1;
    }
    if (const std::string refusal = batch_folder_refusal(folder); !refusal.empty()) {
        std::cerr << refusal << " Batch mode ends.\n";
        return 1;
    }
    BatchNotifier notifier(folder);
    ScopedNotifier useNotifier(notifier);
    register_program_services();
    t_TarvanoSoftware& software = tarvano_software();
    software.SetIsTarvanoViewer(true);
    software.LoadSettings(kRegistryRoot);
    Log("Batch mode serves the requests of " + folder);

    TBatchMode batch(folder);
    QTimer timer;
    // Single shot and restarted at the end of each step, so a long drawing does not pile up
    // timeouts and the delay counts from the end of the step.
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        bool served = false;
        // An exception must not pass through Qt's event loop. After one, served is still false, so
        // the next try waits 2000 milliseconds.
        try {
            served = batch.TimerBatchTimer();
        } catch (const std::exception& e) {
            Log(std::string("A batch step failed: ") + e.what());
        }
        timer.start(batch_step_delay_milliseconds(served));
    });
    // The requests already there are served at once.
    timer.start(0);
    const int status = QCoreApplication::exec();
    finalize_tarvano_software();
    return status;
}

} // namespace tv
