/*
 * Puts the process under a comma-decimal C locale and later restores the previous state. Installed
 * locales are tried first; failing that, one is compiled into a temporary folder and LOCPATH is
 * pointed there before a second try. The locale and LOCPATH belong to the whole process, so
 * lifetimes of these objects should nest and not overlap across threads.
 */
#include "support/comma_locale.h"

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace tv::test {

namespace {

constexpr const char* kNames[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "nl_NL.UTF-8"};

// A locale that loads but has another separator stays set while the next name is tried, so a false
// result can leave the locale changed. The destructor restores it in that case too.
bool set_comma_locale() {
    for (const char* name : kNames)
        if (std::setlocale(LC_ALL, name) != nullptr &&
            std::string_view(std::localeconv()->decimal_point) == ",")
            return true;
    return false;
}

// A folder holding a compiled "de_DE.UTF-8", made once per process and removed at its end; empty
// when the locale compiler or its sources are missing.
const std::string& compiled_locale_folder() {
    struct Folder {
        std::string path;
        Folder() {
            // mkdtemp replaces the six X characters in place, hence the writable string.
            std::string pattern = (std::filesystem::temp_directory_path() / "tv_locale_XXXXXX").string();
            if (::mkdtemp(pattern.data()) == nullptr)
                return;
            const std::string command =
                "localedef -i de_DE -f UTF-8 '" + pattern + "/de_DE.UTF-8' >/dev/null 2>&1";
            if (std::system(command.c_str()) == 0)
                path = pattern;
            else
                remove(pattern);
        }
        ~Folder() {
            if (!path.empty())
                remove(path);
        }
        static void remove(const std::string& folder) {
            std::error_code ec;
            std::filesystem::remove_all(folder, ec);
        }
    };
    // Built on the first call; a failed compile is remembered as an empty path and not tried
    // again.
    static const Folder folder;
    return folder.path;
}

} // namespace

CommaDecimalLocale::CommaDecimalLocale() {
    // Copied at once, because later setlocale calls may overwrite the returned text.
    if (const char* current = std::setlocale(LC_ALL, nullptr))
        f_previous = current;
    if (const char* locpath = std::getenv("LOCPATH"))
        f_previousLocPath = locpath;
    f_active = set_comma_locale();
    // The short circuit keeps localedef from running when an installed locale was found.
    if (!f_active && !compiled_locale_folder().empty()) {
        ::setenv("LOCPATH", compiled_locale_folder().c_str(), 1);
        f_active = set_comma_locale();
    }
}

CommaDecimalLocale::~CommaDecimalLocale() {
    // The optional tells an unset LOCPATH from an empty one. It is restored before setlocale,
    // which looks up named locales through it.
    if (f_previousLocPath)
        ::setenv("LOCPATH", f_previousLocPath->c_str(), 1);
    else
        ::unsetenv("LOCPATH");
    std::setlocale(LC_ALL, f_previous.empty() ? "C" : f_previous.c_str());
}

} // namespace tv::test
