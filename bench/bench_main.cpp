// The main of every benchmark program: it sets the process up as the programs it stands for do,
// then runs the benchmarks.
#include "platform/heap.h"

#include <benchmark/benchmark.h>

int main(int argc, char** argv) {
    tv::set_up_heap();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
