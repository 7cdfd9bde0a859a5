// Small text helpers shared by the file, process, registry and settings code. Names in those
// places compare like the file system and registry of the program's files do: ASCII letters
// without regard to case, every other byte as it is.
#pragma once

#include <string>
#include <string_view>

namespace tv {

inline char ascii_lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

inline std::string ascii_lower(std::string text) {
    for (char& c : text)
        c = ascii_lower(c);
    return text;
}

inline bool same_text_ascii(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (ascii_lower(a[i]) != ascii_lower(b[i]))
            return false;
    return true;
}

// Removes blanks and control characters at both ends.
inline std::string trim_text(std::string_view text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && static_cast<unsigned char>(text[begin]) <= ' ')
        ++begin;
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= ' ')
        --end;
    return std::string(text.substr(begin, end - begin));
}

} // namespace tv
