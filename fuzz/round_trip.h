// The check every fuzz program of a reader with a writer makes: what is read is written, read
// again and written again, and the two writes must agree. A round trip that changes data is a
// fault as a crash is, and ends the run the same way.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace tv::fuzz {

inline void same_writes(const std::vector<uint8_t>& p_first, const std::vector<uint8_t>& p_second,
                        const char* p_what) {
    if (p_first == p_second)
        return;
    size_t at = 0;
    while (at < p_first.size() && at < p_second.size() && p_first[at] == p_second[at])
        ++at;
    // Both writes kept for a look, when asked for.
    if (const char* folder = std::getenv("TV_FUZZ_DUMP")) {
        for (const auto& [name, bytes] :
             {std::pair{"first.bin", &p_first}, std::pair{"second.bin", &p_second}}) {
            const std::string path = std::string(folder) + "/" + name;
            if (FILE* f = std::fopen(path.c_str(), "wb")) {
                std::fwrite(bytes->data(), 1, bytes->size(), f);
                std::fclose(f);
            }
        }
    }
    std::fprintf(stderr, "%s: the second write differs from the first at byte %zu (%zu and %zu bytes)\n",
                 p_what, at, p_first.size(), p_second.size());
    std::abort();
}

// Ends the run when a read of what our own writer made fails.
[[noreturn]] inline void written_not_read(const char* p_what, const char* p_why) {
    std::fprintf(stderr, "%s: what the writer made does not read back: %s\n", p_what, p_why);
    std::abort();
}

} // namespace tv::fuzz
