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

} // namespace tv::triangulator
