// Lower-casing of UTF-8 texts with the locale-free folding of the codecs (unicode_to_lower).
#pragma once

#include <string>
#include <string_view>

namespace tv {

// The UTF-8 text with every letter changed by unicode_to_lower; malformed bytes stay as they are.
std::string text_to_lower(std::string_view utf8);

} // namespace tv
