// A private temporary folder for a test, removed with everything in it afterwards.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace tv::test {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return f_path; }
    // The full path of a file or folder name inside the temporary folder (nothing is created).
    std::string file(const std::string& name) const;

private:
    std::string f_path;
};

// Base of test suites that need a temporary folder: each test gets a fresh one.
class TempDirTest : public ::testing::Test {
protected:
    TempDir temp;
};

} // namespace tv::test
