// Whole files of text written and read back by the tests, byte for byte.
#pragma once

#include <string>

namespace tv::test {

// Writes the bytes to the file, creating the folders above it first.
void write_text(const std::string& path, const std::string& text);
// The bytes of the file; empty when it cannot be read.
std::string read_text(const std::string& path);

} // namespace tv::test
