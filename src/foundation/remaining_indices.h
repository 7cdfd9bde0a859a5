// The indices 0 .. n - 1 of a list that are still in play, in order, as they leave it one at a
// time: the first and the last, and the neighbours of any that remains, each found at once, where
// erasing from the list itself would move everything after each one that leaves.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tv {

class RemainingIndices {
public:
    explicit RemainingIndices(size_t p_count) : f_next(p_count), f_previous(p_count) {
        for (size_t i = 0; i < p_count; ++i) {
            f_next[i] = i + 1 < p_count ? static_cast<int32_t>(i + 1) : -1;
            f_previous[i] = static_cast<int32_t>(i) - 1;
        }
        f_first = p_count > 0 ? 0 : -1;
        f_last = static_cast<int32_t>(p_count) - 1;
    }

    bool Empty() const { return f_first < 0; }
    // -1 when none remains.
    int32_t First() const { return f_first; }
    int32_t Last() const { return f_last; }
    // The index after (before) p_index, which must remain; -1 past the last (before the first).
    int32_t Next(int32_t p_index) const { return f_next[static_cast<size_t>(p_index)]; }
    int32_t Previous(int32_t p_index) const { return f_previous[static_cast<size_t>(p_index)]; }
    // p_index must remain.
    void Remove(int32_t p_index) {
        const int32_t before = Previous(p_index);
        const int32_t after = Next(p_index);
        (before >= 0 ? f_next[static_cast<size_t>(before)] : f_first) = after;
        (after >= 0 ? f_previous[static_cast<size_t>(after)] : f_last) = before;
    }

private:
    std::vector<int32_t> f_next;
    std::vector<int32_t> f_previous;
    int32_t f_first = -1;
    int32_t f_last = -1;
};

} // namespace tv
