// The version stamps the curve stream tests write and read with.
#pragma once

#include "foundation/types.h"

#include <cstddef>

namespace tv::test {

// The stamp of the digits DDMMYYYY, zero-filled to the 9-byte field.
inline t_chaine8 stamp(const char* digits) {
    t_chaine8 s{};
    for (size_t i = 0; i < 8 && digits[i] != 0; ++i)
        s[i] = digits[i];
    return s;
}

} // namespace tv::test
