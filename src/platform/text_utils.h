// Small text helpers shared by all the code: ASCII case and trimming. Names in the file, process,
// registry and settings code compare like the file system and registry of the program's files do: ASCII
// letters without regard to case, every other byte as it is.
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

inline char ascii_upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

inline std::string ascii_upper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = ascii_upper(c);
    return out;
}

inline bool same_text_ascii(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (ascii_lower(a[i]) != ascii_lower(b[i]))
            return false;
    return true;
}

// The space alone.
inline bool is_space(char c) {
    return c == ' ';
}

// Blanks and control characters: every byte up to ' '.
inline bool is_blank_or_control(char c) {
    return static_cast<unsigned char>(c) <= ' ';
}

// The white space around numbers and words in settings and scripts: space, tab, CR and LF.
inline bool is_white_space(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The text without the characters `is_trimmed` picks at both ends.
inline std::string_view trim_view(std::string_view text, bool (*is_trimmed)(char) = is_blank_or_control) {
    while (!text.empty() && is_trimmed(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && is_trimmed(text.back()))
        text.remove_suffix(1);
    return text;
}

// Removes blanks and control characters at both ends.
inline std::string trim_text(std::string_view text) {
    return std::string(trim_view(text));
}

} // namespace tv
