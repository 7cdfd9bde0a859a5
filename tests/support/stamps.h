// Version stamps for record fixtures: the date digits (up to 8) and zero bytes after them.
#pragma once

#include "foundation/types.h"

#include <algorithm>
#include <string_view>

namespace tv::test {

inline t_chaine8 stamp_of(std::string_view digits) {
    t_chaine8 stamp{};
    std::copy_n(digits.begin(), std::min<size_t>(digits.size(), 8), stamp.begin());
    return stamp;
}

} // namespace tv::test
