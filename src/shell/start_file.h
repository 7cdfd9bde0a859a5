// "ftl.dat": the project file to open at the next start. The loader writes it after each load
// (the name of a file too new for this program, so that it opens after an update; else an empty
// line); the start reads it when no file is given on the command line.
#pragma once

#include <string>

namespace tv {

// The extensions of project files, lower case with the dot.
bool is_project_extension(const std::string& p_lowerExtension);
// The lower-case extension of a file name, with its dot; empty without one.
std::string lower_extension(const std::string& p_fileName);

// The first line of "ftl.dat" (the program's data folder first, then the one an earlier version
// left in the documents folder's "TarvanoViewer", which goes once read, then the executable's
// folder) when it names an existing ".xvk" or ".xvka" file; empty otherwise and on any error.
std::string ReadFileToLoadAtStart();
// Writes the one-line file into the program's data folder, creating the folder; errors are
// ignored.
void WriteFileToLoadAtStart(const std::string& p_fileName);

} // namespace tv
