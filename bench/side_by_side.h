// Two pieces of work timed in the same iterations, alternating, so that the load of a shared
// machine weighs on both alike; their ratio is the figure to read.
#pragma once

#include <benchmark/benchmark.h>

#include <ctime>
#include <string>

namespace tv::bench {

// Processor time of the calling thread.
inline double cpu_seconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Wall time: for work done in threads other than the caller's (a software OpenGL driver renders
// in threads of its own), which the caller's processor time leaves out.
inline double wall_seconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Runs p_first then p_second in every iteration and sets the counters <first>_ms, <second>_ms
// and <first>_over_<second>, timed with p_clock (the calling thread's processor time unless
// given).
template <class First, class Second>
void run_side_by_side(benchmark::State& state, const std::string& p_first_name, First&& p_first,
                      const std::string& p_second_name, Second&& p_second,
                      double (*p_clock)() = cpu_seconds) {
    double first = 0;
    double second = 0;
    for (auto _ : state) {
        const double t0 = p_clock();
        p_first();
        const double t1 = p_clock();
        p_second();
        const double t2 = p_clock();
        first += t1 - t0;
        second += t2 - t1;
    }
    const double n = double(state.iterations());
    state.counters[p_first_name + "_ms"] = first / n * 1e3;
    state.counters[p_second_name + "_ms"] = second / n * 1e3;
    state.counters[p_first_name + "_over_" + p_second_name] = first / second;
}

} // namespace tv::bench
