// Independent readers of the files our writers make: a python3 script from the Debian packages
// reads the file and writes what it found (or raises), and the test compares that with what was
// written.
#pragma once

#include <string>
#include <vector>

namespace tv::test {

struct ReaderReport {
    bool ok = false;
    // The script's report when it succeeded; otherwise why it failed, with its error output.
    std::string text;
    // The interpreter or a Python module the script needs is not installed (the script exits
    // with kReaderModuleMissing); a test may skip then, saying so with text.
    bool missing = false;
};

// The exit code of a reader script whose Python module is not installed.
inline constexpr int kReaderModuleMissing = 77;

// Runs "python3 p_script <report file> p_args..." and waits for it (two minutes at most).
ReaderReport run_reader_script(const std::string& p_script, const std::vector<std::string>& p_args);

// The lines of a report, split at "\n".
std::vector<std::string> report_lines(const std::string& p_text);

} // namespace tv::test
