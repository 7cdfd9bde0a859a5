#include "platform/heap.h"
#include "triangulator/triangulator_app.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    tv::set_up_heap();
    std::vector<std::string> args(argv + 1, argv + argc);
    return tv::triangulator::run_triangulator(args, std::cerr);
}
