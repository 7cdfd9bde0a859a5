// tv-sample-project <file.xvk>: writes the sample project.
#include "sample_project/sample_project.h"
#include "shell/start_up.h"

#include <exception>
#include <iostream>

// Exits with 2 on a wrong argument count, 1 on a caught standard exception and 0 once the project
// is written.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: tv-sample-project <file.xvk>\n";
        return 2;
    }
    try {
        // Must precede the write, which needs the element kinds registered.
        tv::register_program_services();
        tv::write_sample_project(argv[1]);
    } catch (const std::exception& e) {
        std::cerr << "tv-sample-project: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
