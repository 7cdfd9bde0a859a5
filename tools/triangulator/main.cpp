#include "platform/heap.h"
#include "triangulator/triangulator_app.h"

#include <iostream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

int main(int argc, char** argv) {
    tv::set_up_heap();
    if (argc == 2 && std::string_view(argv[1]) == tv::triangulator::kServeArgument) {
        // The answers keep the standard output of their own: whatever else would print there goes
        // to the messages, where it cannot pass for an answer.
        const int answers = ::dup(STDOUT_FILENO);
        if (answers < 0 || ::dup2(STDERR_FILENO, STDOUT_FILENO) < 0)
            return 1;
        return tv::triangulator::serve_triangulator(STDIN_FILENO, answers, std::cerr);
    }
    std::vector<std::string> args(argv + 1, argv + argc);
    return tv::triangulator::run_triangulator(args, std::cerr);
}
