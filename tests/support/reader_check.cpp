#include "support/reader_check.h"

#include "support/temp_dir.h"
#include "support/text_files.h"

#include "platform/process.h"

#include <chrono>
#include <cstring>
#include <sstream>

namespace tv::test {

namespace {

// The interpreter the Debian packages (meshio, numpy, ezdxf) are installed for; a python3 found
// first on PATH may be another one.
constexpr const char* kPython = "/usr/bin/python3";
constexpr std::chrono::minutes kReaderTimeout{2};

} // namespace

ReaderReport run_reader_script(const std::string& p_script, const std::vector<std::string>& p_args) {
    TempDir dir;
    const std::string report = dir.file("report.txt");
    const std::string errors = dir.file("errors.txt");
    // A small wrapper binds the script's error output to a file (the process's own output is not
    // captured) and runs the script with its arguments.
    std::vector<std::string> args{"-c",
                                  "import runpy, sys\n"
                                  "sys.stderr = open(sys.argv[1], 'w')\n"
                                  "script = sys.argv[2]\n"
                                  "sys.argv = sys.argv[2:]\n"
                                  "runpy.run_path(script, run_name='__main__')\n",
                                  errors, p_script, report};
    args.insert(args.end(), p_args.begin(), p_args.end());
    const SpawnResult started = spawn_process(kPython, args);
    if (started.pid < 0)
        return {false, std::string("python3 could not be started: ") + std::strerror(started.error), true};
    const WaitResult waited = wait_for_process(started.pid, kReaderTimeout);
    if (waited.status != WaitStatus::Exited) {
        stop_started_process(started.pid);
        return {false, p_script + " did not end in time"};
    }
    if (waited.exit_code == kReaderModuleMissing)
        return {false, read_text(errors), true};
    if (waited.exit_code != 0)
        return {false,
                p_script + " failed (exit " + std::to_string(waited.exit_code) + "):\n" + read_text(errors)};
    return {true, read_text(report)};
}

std::vector<std::string> report_lines(const std::string& p_text) {
    std::vector<std::string> lines;
    std::istringstream in(p_text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

} // namespace tv::test
