// Running the triangulator: the private work folder, the exchange files, the program's runs and
// the refinement passes.
#include "surface/delaunay_ext.h"

#include "platform/folders.h"
#include "platform/notifier.h"
#include "platform/number_text.h"
#include "platform/process.h"
#include "platform/string_list.h"

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <poll.h>
#include <set>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tv {

namespace {

constexpr const char* kMsgModuleNotFound = "Triangulation error (V2) - Module not found!";
constexpr const char* kMsgProcessProblem = "Triangulation error (V2) - Process problem!";
constexpr const char* kMsgPause = "Press \"ok\" to run the process.";

// The runs are polled this often; nothing else happens while the caller waits.
constexpr std::chrono::milliseconds kPollInterval{200};

constexpr t_coulRGB kWhite{255, 255, 255};

std::atomic<int64_t> g_timeoutMs{kTriangulatorTimeout.count()};

// The private folder this process made inside each temporary folder it was given.
std::mutex g_foldersMutex;
std::map<std::string, std::string> g_privateFolders;

std::string error_text(int p_error) {
    return std::strerror(p_error);
}

// Creates the folder and the missing folders above it, each of mode 0700.
bool make_folders(const std::string& p_folder) {
    std::filesystem::path path(p_folder);
    std::filesystem::path partial;
    for (const auto& part : path) {
        partial /= part;
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) {
            Log("Triangulation: cannot create the folder " + partial.string() + ": " + error_text(errno));
            return false;
        }
    }
    struct stat info {};
    if (::stat(p_folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        Log("Triangulation: " + p_folder + " is not a folder");
        return false;
    }
    return true;
}

// A folder made by this process: not a link, ours, and closed to everybody else.
bool is_private_folder(const std::string& p_folder) {
    struct stat info {};
    return ::lstat(p_folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() &&
           (info.st_mode & 077) == 0;
}

// The private folder of this process inside the temporary folder, made on first use. Only this
// process writes there, so the files found in it (the results an earlier run may reuse) are its
// own, and no other user can plant or replace one. Empty on failure.
std::string private_folder_in(const std::string& p_tempPath) {
    std::error_code error;
    std::string key = std::filesystem::absolute(p_tempPath, error).lexically_normal().string();
    if (error || key.empty()) {
        Log("Triangulation: no temporary folder \"" + p_tempPath + "\"");
        return {};
    }
    key = without_trailing_slash(key);
    std::lock_guard lock(g_foldersMutex);
    auto found = g_privateFolders.find(key);
    if (found != g_privateFolders.end() && is_private_folder(found->second))
        return found->second;
    if (!make_folders(key))
        return {};
    std::string pattern = join_path(key, "tv-triangulation-XXXXXX");
    if (::mkdtemp(pattern.data()) == nullptr) {
        Log("Triangulation: cannot create a work folder in " + key + ": " + error_text(errno));
        return {};
    }
    g_privateFolders[key] = pattern;
    return pattern;
}

bool regular_file_exists(const std::string& p_path) {
    struct stat info {};
    return ::lstat(p_path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool write_text_file(const std::string& p_path, const std::string& p_text) {
    const int fd = ::open(p_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        Log("Triangulation: cannot write " + p_path + ": " + error_text(errno));
        return false;
    }
    const char* data = p_text.data();
    size_t left = p_text.size();
    bool ok = true;
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            ok = false;
            break;
        }
        data += written;
        left -= static_cast<size_t>(written);
    }
    if (::close(fd) != 0)
        ok = false;
    if (!ok)
        Log("Triangulation: cannot write " + p_path + ": " + error_text(errno));
    return ok;
}

// The lines of a regular file; none when it is missing, a link or cannot be read.
TStringList read_lines(const std::string& p_path) {
    TStringList lines;
    const int fd = ::open(p_path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return lines;
    struct stat info {};
    std::string bytes;
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    char buffer[65536];
    while (ok) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        bytes.append(buffer, static_cast<size_t>(got));
    }
    ::close(fd);
    if (ok)
        lines.LoadFromBytes(bytes);
    return lines;
}

std::string lines_as_text(const TStringList& p_lines) {
    std::string text;
    for (int i = 0; i < p_lines.GetCount(); ++i) {
        text += p_lines[i];
        text += '\n';
    }
    return text;
}

std::string triangulator_path() {
    const std::string program = join_path(executable_folder(), kTriangulatorProgram);
    struct stat info {};
    if (::stat(program.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || ::access(program.c_str(), X_OK) != 0)
        return {};
    return program;
}

// The program's serving mode: started with this argument it writes the greeting line, then reads
// one run's arguments a line and answers each with a line holding its exit status, written once
// the run's files are in place.
constexpr const char* kServeArgument = "--serve";
constexpr const char* kServeGreeting = "tv-triangulator serving";

// How long a server that was told to end may take before it is stopped.
constexpr std::chrono::milliseconds kServerEndGrace{1000};

// Arguments a request line carries as they are: no blanks inside, none empty.
bool plain_arguments(const std::vector<std::string>& p_args) {
    for (const std::string& arg : p_args)
        if (arg.empty() || arg.find_first_of(" \t\r\n") != std::string::npos)
            return false;
    return true;
}

} // namespace

// The servers of one thread's outermost scope, by program and folder, and the pairs whose program
// does not serve.
class TriangulatorRunsShared::Servers {
    // One started server, with what it has answered and not yet been read.
    class Server {
    public:
        Server(const Server&) = delete;
        Server& operator=(const Server&) = delete;

        // A server of p_program in p_folder, greeted; none when the program does not serve runs.
        static std::unique_ptr<Server> start(const std::string& p_program, const std::string& p_folder) {
            const ConnectedProcess started = spawn_connected_process(p_program, {kServeArgument}, p_folder);
            if (started.pid < 0) {
                Log("Triangulation: cannot start " + p_program + ": " + error_text(started.error));
                return nullptr;
            }
            std::unique_ptr<Server> server(new Server(started.pid, started.socket));
            std::string greeting;
            if (server->read_line(greeting) != Reply::Line || greeting != kServeGreeting) {
                server->stop();
                return nullptr;
            }
            return server;
        }

        enum class Reply { Line, TimedOut, Lost };

        // Hands one run to the server and waits for its answer, as long as a started run may take.
        Reply run(const std::vector<std::string>& p_args) {
            std::string request;
            for (const std::string& arg : p_args)
                request += (request.empty() ? "" : " ") + arg;
            request += '\n';
            for (size_t sent = 0; sent < request.size();) {
                const ssize_t n =
                    ::send(f_socket, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0)
                    return Reply::Lost;
                sent += static_cast<size_t>(n);
            }
            std::string answer;
            return read_line(answer);
        }

        // Stops the server at once, with what it started: a run that ran over, or a server that no
        // longer answers.
        void stop() {
            stop_started_process(f_pid);
            f_stopped = true;
        }

        // Closes the server's requests, which ends it, and reaps it; stops it when it lingers.
        ~Server() {
            if (!f_stopped) {
                ::shutdown(f_socket, SHUT_WR);
                const WaitResult ended = wait_for_process(f_pid, kServerEndGrace, {}, kServerEndGrace);
                if (ended.status == WaitStatus::TimedOut)
                    stop_started_process(f_pid);
            }
            ::close(f_socket);
        }

    private:
        Server(pid_t p_pid, int p_socket) : f_pid(p_pid), f_socket(p_socket) {}

        // The next line the server writes, within the time a run may take.
        Reply read_line(std::string& p_line) {
            const auto deadline =
                std::chrono::steady_clock::now() + std::chrono::milliseconds(g_timeoutMs.load());
            for (;;) {
                const size_t end = f_pending.find('\n');
                if (end != std::string::npos) {
                    p_line = f_pending.substr(0, end);
                    f_pending.erase(0, end + 1);
                    return Reply::Line;
                }
                const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    deadline - std::chrono::steady_clock::now());
                if (left.count() < 0)
                    return Reply::TimedOut;
                pollfd entry{f_socket, POLLIN, 0};
                const int ready = ::poll(&entry, 1, static_cast<int>(left.count()) + 1);
                if (ready < 0 && errno == EINTR)
                    continue;
                if (ready < 0)
                    return Reply::Lost;
                if (ready == 0)
                    continue;
                char buffer[256];
                const ssize_t got = ::recv(f_socket, buffer, sizeof buffer, 0);
                if (got < 0 && errno == EINTR)
                    continue;
                if (got <= 0 || f_pending.size() > sizeof buffer * 16)
                    return Reply::Lost;
                f_pending.append(buffer, static_cast<size_t>(got));
            }
        }

        pid_t f_pid;
        int f_socket;
        bool f_stopped = false;
        std::string f_pending;
    };

public:
    // True when a server ran the command in time, false when it did not; none when no server
    // takes it (the caller starts the program for this run alone).
    std::optional<bool> run(const std::string& p_program, const std::string& p_folder,
                            const std::vector<std::string>& p_args) {
        if (!plain_arguments(p_args))
            return std::nullopt;
        const std::pair<std::string, std::string> key{p_program, p_folder};
        if (f_refused.count(key) != 0)
            return std::nullopt;
        std::unique_ptr<Server>& server = f_servers[key];
        if (!server) {
            server = Server::start(p_program, p_folder);
            if (!server) {
                f_servers.erase(key);
                f_refused.insert(key);
                return std::nullopt;
            }
        }
        const Server::Reply reply = server->run(p_args);
        if (reply == Server::Reply::Line)
            return true;
        // The run failed alone: the next one starts a server afresh.
        if (reply == Server::Reply::TimedOut)
            Log("Triangulation: " + p_program + " did not end in time and was stopped");
        else
            Log("Triangulation: " + p_program + " ended without answering");
        server->stop();
        f_servers.erase(key);
        return false;
    }

private:
    std::map<std::pair<std::string, std::string>, std::unique_ptr<Server>> f_servers;
    std::set<std::pair<std::string, std::string>> f_refused;
};

namespace {

thread_local TriangulatorRunsShared::Servers* t_sharedServers = nullptr;

// Runs the program on one input file of the folder. True when it ended in time; what it wrote is
// judged by the caller from the files.
bool run_triangulator(const std::string& p_program, const std::string& p_switches,
                      const std::string& p_folder, const std::string& p_inputName) {
    std::vector<std::string> args = split_arguments(p_switches);
    args.push_back(p_inputName);
    if (t_sharedServers != nullptr)
        if (const std::optional<bool> ran = t_sharedServers->run(p_program, p_folder, args))
            return *ran;
    const SpawnResult started = spawn_process(p_program, args, p_folder);
    if (started.pid < 0) {
        Log("Triangulation: cannot start " + p_program + ": " + error_text(started.error));
        return false;
    }
    const WaitResult waited =
        wait_for_process(started.pid, std::chrono::milliseconds(g_timeoutMs.load()), {}, kPollInterval);
    if (waited.status == WaitStatus::TimedOut) {
        stop_started_process(started.pid);
        Log("Triangulation: " + p_program + " did not end in time and was stopped");
        return false;
    }
    return waited.status == WaitStatus::Exited;
}

// The files a run named, removed at the end on request.
class RememberedFiles {
public:
    void remember(const std::string& p_path) {
        for (const std::string& known : f_paths)
            if (known == p_path)
                return;
        f_paths.push_back(p_path);
    }
    void remove_all() const {
        for (const std::string& path : f_paths)
            if (regular_file_exists(path))
                ::unlink(path.c_str());
    }

private:
    std::vector<std::string> f_paths;
};

} // namespace

void set_triangulator_timeout(std::chrono::milliseconds p_timeout) {
    g_timeoutMs.store(p_timeout.count());
}

TriangulatorRunsShared::TriangulatorRunsShared() {
    if (t_sharedServers == nullptr) {
        f_servers = std::make_unique<Servers>();
        t_sharedServers = f_servers.get();
    }
}

TriangulatorRunsShared::~TriangulatorRunsShared() {
    if (f_servers)
        t_sharedServers = nullptr;
}

bool t_delaunay_ext::GenererFichierArea(const std::string& p_fileName, float p_surfaceElemMax,
                                        const t_getCoefAtPoint2DEvent& p_GetRefineCoefMeshSizeAtPoint,
                                        bool p_debug) const {
    // The list runs from the last triangle read to the first; the file numbers them in read order.
    std::vector<const TNoeudTriang*> triangles;
    for (const TNoeudTriang* node = ListeTriang.LireTete(); node != nullptr; node = node->LireSuivant())
        triangles.push_back(node);
    std::string text = std::to_string(triangles.size()) + "\n";
    int32_t number = 0;
    for (auto it = triangles.rbegin(); it != triangles.rend(); ++it, ++number) {
        const t_vect2& p1 = *(*it)->LireTriP1()->NLirePtrPoint();
        const t_vect2& p2 = *(*it)->LireTriP2()->NLirePtrPoint();
        const t_vect2& p3 = *(*it)->LireTriP3()->NLirePtrPoint();
        const t_vect2 centroid{(p1[0] + p2[0] + p3[0]) * 0.33333334f, (p1[1] + p2[1] + p3[1]) * 0.33333334f};
        float coefficient = 1.0f;
        if (p_GetRefineCoefMeshSizeAtPoint)
            p_GetRefineCoefMeshSizeAtPoint(nullptr, centroid, 0, coefficient);
        const double area = double(p_surfaceElemMax) / (double(coefficient) * double(coefficient));
        // An unbounded area (a coefficient of 0) is written as 0, which is how the file says "no
        // bound". A bound too fine for four decimals would read as that too, so it gets four
        // significant digits instead.
        std::string area_text = std::isfinite(area) ? fixed_number_text(area, 4) : "0.0000";
        if (std::isfinite(area) && area > 0.0 && area < 0.00005)
            area_text = fixed_number_text(area, 3 - static_cast<int32_t>(std::floor(std::log10(area))));
        text += std::to_string(number) + " " + area_text + "\n";
        if (p_debug)
            Log("Triangulation area " + std::to_string(number) + ": centroid (" +
                shortest_number_text(double(centroid[0])) + ", " + shortest_number_text(double(centroid[1])) +
                "), coefficient " + shortest_number_text(double(coefficient)) + ", maximum area " +
                area_text);
    }
    return write_text_file(p_fileName, text);
}

bool t_delaunay_ext::TriangulerV2(const LineCanvas& p_Canvas, const std::string& p_tempPath,
                                  bool p_conformingDelaunay, int32_t p_RemoveSteinerPointsMode,
                                  bool p_useMethodeWithFilterAngle, float p_FilterAngleDeg, float p_scale,
                                  float p_offsetX, float p_offsetY, float p_surfaceElemMax,
                                  const std::string& p_customParams, bool p_ShowMessageIfError,
                                  bool p_PauseBeforeProcess, int32_t p_RefineSteps,
                                  const t_getCoefAtPoint2DEvent& p_GetRefineCoefMeshSizeAtPoint,
                                  const std::string& p_filesIdent, bool p_reUsePrevDelaunayResIfAvailable,
                                  bool p_deleteTempFilesAtTheEnd) {
    auto fail = [&](const std::string& p_why) {
        Log("Triangulation: " + p_why);
        if (p_ShowMessageIfError)
            ShowMessage(kMsgProcessProblem);
        ListeTriang.Afficher(kWhite, p_Canvas, p_offsetY, p_offsetX, p_scale);
        return false;
    };
    // What reaches the program's command line and the file names is checked before anything is
    // written or started.
    if (!triangulator_file_ident_acceptable(p_filesIdent))
        return fail("the file identifier \"" + p_filesIdent +
                    "\" may hold letters, digits, \"_\" and \"-\" only");
    if (!triangulator_switches_acceptable(p_customParams))
        return fail("the switches \"" + p_customParams +
                    "\" must be arguments of \"-\" followed by letters, digits and \".\" only");

    const std::string folder = private_folder_in(p_tempPath);
    if (folder.empty())
        return fail("no work folder");
    const std::string base = "input" + p_filesIdent;
    auto in_folder = [&folder](const std::string& p_name) { return join_path(folder, p_name); };
    auto numbered = [&base](int32_t p_pass, const char* p_extension) {
        return base + "." + std::to_string(p_pass) + p_extension;
    };

    const std::string program = triangulator_path();

    RememberedFiles remembered;
    const std::string poly_name = base + ".poly";
    std::string node_path = in_folder(numbered(1, ".node"));
    std::string ele_path = in_folder(numbered(1, ".ele"));
    const std::string out_poly_path = in_folder(numbered(1, ".poly"));
    for (const std::string& path : {in_folder(poly_name), node_path, ele_path, out_poly_path})
        remembered.remember(path);
    // Results left by an earlier run are what "reuse" reads; otherwise they must not pass for this
    // run's.
    if (!p_reUsePrevDelaunayResIfAvailable)
        for (const std::string& path : {node_path, ele_path, out_poly_path})
            ::unlink(path.c_str());
    TStringList poly;
    GenererFichierPoly(poly);
    const bool written = write_text_file(in_folder(poly_name), lines_as_text(poly));

    if (p_PauseBeforeProcess)
        ShowMessage(kMsgPause);

    bool result = false;
    if (program.empty()) {
        Log("Triangulation: no " + std::string(kTriangulatorProgram) + " in " + executable_folder());
        if (p_ShowMessageIfError)
            ShowMessage(kMsgModuleNotFound);
    } else {
        bool present = false;
        if (p_reUsePrevDelaunayResIfAvailable && regular_file_exists(node_path) &&
            regular_file_exists(ele_path)) {
            present = true;
        } else if (written) {
            const std::string switches =
                triangulator_switches(p_customParams, false, p_conformingDelaunay, p_RemoveSteinerPointsMode,
                                      p_useMethodeWithFilterAngle, p_FilterAngleDeg, p_surfaceElemMax, false);
            present = run_triangulator(program, switches, folder, poly_name) &&
                      regular_file_exists(node_path) && regular_file_exists(ele_path);
        }

        if (present) {
            for (int32_t pass = 1; pass <= p_RefineSteps; ++pass) {
                const std::string next_node = in_folder(numbered(pass + 1, ".node"));
                const std::string next_ele = in_folder(numbered(pass + 1, ".ele"));
                const std::string next_poly = in_folder(numbered(pass + 1, ".poly"));
                for (const std::string& path : {next_node, next_ele, next_poly}) {
                    remembered.remember(path);
                    ::unlink(path.c_str());
                }
                bool ready = true;
                bool area_file = false;
                if (!p_reUsePrevDelaunayResIfAvailable) {
                    // The area bounds come from the current mesh, read into a copy of the input so
                    // that this object still holds the input alone for the final read.
                    t_delaunay_ext current;
                    current.ListeListePoints.TransfererFrom(ListeListePoints);
                    current.LireFichierNode(read_lines(node_path));
                    current.LireFichierEle(read_lines(ele_path));
                    const std::string area_path = in_folder(numbered(pass, ".area"));
                    remembered.remember(area_path);
                    ready = current.GenererFichierArea(area_path, p_surfaceElemMax,
                                                       p_GetRefineCoefMeshSizeAtPoint, false);
                    area_file = true;
                }
                const std::string switches = triangulator_switches(
                    p_customParams, true, p_conformingDelaunay, p_RemoveSteinerPointsMode,
                    p_useMethodeWithFilterAngle, p_FilterAngleDeg, p_surfaceElemMax, area_file);
                // A pass that fails leaves the mesh of the passes before; the next pass would lack
                // its input.
                if (!ready || !run_triangulator(program, switches, folder, numbered(pass, ".poly")) ||
                    !regular_file_exists(next_node) || !regular_file_exists(next_ele)) {
                    Log("Triangulation: refinement pass " + std::to_string(pass) + " failed");
                    break;
                }
                node_path = next_node;
                ele_path = next_ele;
            }
            LireFichierNode(read_lines(node_path));
            const bool clean = LireFichierEle(read_lines(ele_path));
            result = clean && ListeTriang.LireTete() != nullptr;
            if (clean && !result) {
                Log("Triangulation: the triangulator gave no triangle");
                if (p_ShowMessageIfError)
                    ShowMessage(kMsgProcessProblem);
            }
        } else if (p_ShowMessageIfError) {
            ShowMessage(kMsgProcessProblem);
        }
    }

    ListeTriang.Afficher(kWhite, p_Canvas, p_offsetY, p_offsetX, p_scale);
    if (p_deleteTempFilesAtTheEnd)
        remembered.remove_all();
    return result;
}

} // namespace tv
