// A stand-in for the desktop's "xdg-email": a script in a folder put first in the PATH for the
// lifetime of the object, which records its arguments (one a line) and exits with a chosen status.
#pragma once

#include <string>
#include <vector>

namespace tv::test {

class FakeMailProgram {
public:
    // folder: where the script and its record are written.
    FakeMailProgram(const std::string& folder, int exit_status);
    ~FakeMailProgram();
    FakeMailProgram(const FakeMailProgram&) = delete;
    FakeMailProgram& operator=(const FakeMailProgram&) = delete;

    // The arguments of the last run; none when it never ran.
    std::vector<std::string> Arguments() const;
    bool Ran() const;

private:
    std::string f_record;
    std::string f_oldPath;
};

// Puts only an empty folder in the PATH for its lifetime: no program is found there.
class EmptyPath {
public:
    explicit EmptyPath(const std::string& folder);
    ~EmptyPath();
    EmptyPath(const EmptyPath&) = delete;
    EmptyPath& operator=(const EmptyPath&) = delete;

private:
    std::string f_oldPath;
};

} // namespace tv::test
