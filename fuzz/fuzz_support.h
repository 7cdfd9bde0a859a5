// What every fuzz program shares: a notifier that says nothing, a first corpus written by our own
// writers, and the stamps the readers are given.
#pragma once

#include "foundation/types.h"
#include "support/source_paths.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace tv::fuzz {

using Bytes = std::vector<uint8_t>;

// A seed: the byte that picks the reader, then the input. Sized once and copied into, since gcc -O2
// sees an overflow where a one-byte vector grows by insertion.
template <typename Range> Bytes with_first_byte(uint8_t p_first, const Range& p_rest) {
    Bytes out(1 + static_cast<size_t>(std::size(p_rest)));
    out[0] = p_first;
    std::copy(std::begin(p_rest), std::end(p_rest), out.begin() + 1);
    return out;
}

// Installs a notifier that drops every message, and, when the first folder on the command line
// is missing or empty, writes the seeds into it (seed-0, seed-1, ...) for libFuzzer to start from,
// then the inputs kept in fuzz/regressions/<program> (each under its own name): inputs a long run
// once found at fault, replayed with the seeds ever since.
void set_up_with_regressions(int* p_argc, char*** p_argv, const std::vector<Bytes>& p_seeds,
                             const char* p_regressions);

#ifndef TV_FUZZ_REGRESSIONS
#define TV_FUZZ_REGRESSIONS ""
#endif

inline void set_up(int* p_argc, char*** p_argv, const std::vector<Bytes>& p_seeds) {
    set_up_with_regressions(p_argc, p_argv, p_seeds, TV_FUZZ_REGRESSIONS);
}

// Adds the libFuzzer option p_option ("-name=value") to the command line unless an option of that
// name is given there: a default of the program's own, which the command line still overrides.
void default_option(int* p_argc, char*** p_argv, std::string_view p_option);

Bytes bytes_of(std::string_view p_text);

// The stamp of a date DDMMYYYY.
t_chaine8 stamp_of(std::string_view p_date);

// A file of this process's own to hand to readers that take a file name.
std::string scratch_file(const Bytes& p_bytes);
// Removes that file: each fuzz process names its own, and left behind they fill the temporary
// folder run after run.
void remove_scratch_file();
// Removes the scratch file when it goes out of scope, however the input's run ends.
struct ScratchFileRemoved {
    ScratchFileRemoved() = default;
    ScratchFileRemoved(const ScratchFileRemoved&) = delete;
    ScratchFileRemoved& operator=(const ScratchFileRemoved&) = delete;
    ~ScratchFileRemoved() { remove_scratch_file(); }
};

} // namespace tv::fuzz
