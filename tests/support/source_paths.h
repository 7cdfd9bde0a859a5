// Where the test programs find the source tree's data and the build's programs. The paths are found
// when the program runs, from its own place in the build folder, never compiled in: a compiled-in
// absolute path would differ in every clone and keep ccache from serving one clone's objects to
// another.
#pragma once

namespace tv::test {

// The file or folder at p_relative under the source root. The text lives as long as the program.
const char* SourcePath(const char* p_relative);

// The file or folder at p_relative under the build folder. The text lives as long as the program.
const char* BuildPath(const char* p_relative);

} // namespace tv::test
