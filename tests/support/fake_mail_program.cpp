/*
 * Replaces programs found through the PATH for the lifetime of an object. One class writes a shell
 * script that records its arguments in a file, which the accessors read back; the other leaves a
 * single folder to search. Both change the environment of the whole process and put the old PATH
 * back, so nested objects must end in reverse order.
 */
#include "support/fake_mail_program.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace tv::test {

namespace {

std::string current_path_variable() {
    // getenv gives null for an unset variable, which a std::string cannot be built from.
    const char* path = std::getenv("PATH");
    return path != nullptr ? path : "";
}

} // namespace

FakeMailProgram::FakeMailProgram(const std::string& folder, int exit_status)
    : f_record((std::filesystem::path(folder) / "xdg-email.args").string()),
      f_oldPath(current_path_variable()) {
    const std::filesystem::path bin = std::filesystem::path(folder) / "fake-bin";
    std::filesystem::create_directories(bin);
    const std::filesystem::path script = bin / "xdg-email";
    {
        // The block closes the stream, so the script is completely written before anything can run
        // it.
        std::ofstream out(script, std::ios::binary);
        // The script empties the record first: a run without arguments still leaves a file for
        // Ran, and a second run replaces the first. The quoted "$@" keeps an argument with spaces
        // on one line.
        out << "#!/bin/sh\n"
            << ": > '" << f_record << "'\n"
            << "for a in \"$@\"; do printf '%s\\n' \"$a\" >> '" << f_record << "'; done\n"
            << "exit " << exit_status << "\n";
    }
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    setenv("PATH", (bin.string() + ":" + f_oldPath).c_str(), 1);
}

FakeMailProgram::~FakeMailProgram() {
    setenv("PATH", f_oldPath.c_str(), 1);
}

bool FakeMailProgram::Ran() const {
    // Goes by the file alone, so the folder should hold no record from before.
    return std::filesystem::exists(f_record);
}

std::vector<std::string> FakeMailProgram::Arguments() const {
    std::vector<std::string> arguments;
    // A missing record fails to open, and the loop then yields no arguments.
    std::ifstream in(f_record, std::ios::binary);
    std::string line;
    while (std::getline(in, line))
        arguments.push_back(line);
    return arguments;
}

EmptyPath::EmptyPath(const std::string& folder) : f_oldPath(current_path_variable()) {
    std::filesystem::create_directories(folder);
    setenv("PATH", folder.c_str(), 1);
}

EmptyPath::~EmptyPath() {
    setenv("PATH", f_oldPath.c_str(), 1);
}

} // namespace tv::test
