// The triangulator program: command line, input files, meshing, output files.
#pragma once

#include "triangulator/switches.h"

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace tv::triangulator {

struct FileNames {
    std::string poly, node, ele, area;       // inputs
    std::string out_node, out_ele, out_poly; // outputs, beside the inputs
};

// Names from the input file as given ("dir/x.poly", "dir/x"): the outputs are "dir/x.1.*", and
// when refining "dir/x.k" they are "dir/x.(k+1).*".
FileNames file_names(const std::string& input, bool refine);

// Writes every file to a temporary name beside it, then renames them all into place: an existing
// file is replaced whole or not at all. Throws Error.
void write_files(const std::vector<std::pair<std::string, std::string>>& files);

// Runs the program on its arguments (without the program name); messages go to `err`. Returns the
// exit status: 0 with every output file written, 1 when the input or the meshing fails, 2 for a
// command line it cannot use.
int run_triangulator(const std::vector<std::string>& args, std::ostream& err);

// The argument that starts the program as a server of runs instead of running once.
inline constexpr const char* kServeArgument = "--serve";
// The line a server writes first, before it reads any request.
inline constexpr const char* kServeGreeting = "tv-triangulator serving";

// Serves runs one after another, so that a caller with many regions pays one start: writes the
// greeting line to `answers`, then, for each line read from `requests` (the arguments of one run
// separated by blanks), runs the program on them as run_triangulator does, in this process's
// folder, and answers with a line holding its exit status once every output file is in place.
// A request longer than kMaxServeRequest is answered 2 unread. Returns 0 at the end of the
// requests, 1 when `answers` cannot be written.
inline constexpr size_t kMaxServeRequest = 65536;
int serve_triangulator(int requests, int answers, std::ostream& err);

} // namespace tv::triangulator
