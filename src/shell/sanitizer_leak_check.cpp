#include "shell/sanitizer_leak_check.h"

#if defined(__SANITIZE_ADDRESS__)
#define TV_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TV_LEAK_CHECK 1
#endif
#endif

#ifdef TV_LEAK_CHECK

#include <dlfcn.h>
#include <link.h>
#include <sanitizer/lsan_interface.h>

#include <cstddef>
#include <string>
#include <vector>

// Read by the sanitizer's run-time at start. A block is left out when a frame of the stack that
// made it lies in one of these libraries.
extern "C" const char* __lsan_default_suppressions() {
    return
        // The session bus client keeps blocks for the life of the process: only dbus_shutdown
        // frees them, which the libraries that use it do not call.
        "leak:libdbus-1.so\n"
        // Mesa's drivers keep state of a context after the context is gone.
        "leak:_dri.so\n";
}

// What was left out is not listed at exit either: a clean run ends silently. LSAN_OPTIONS set by
// the user still wins.
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}

namespace tv {

void keep_libraries_for_leak_check() {
    // The loader's list is read first and the libraries opened afterwards: opening one while the
    // list is being read would wait for the lock that reading holds.
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* p_info, std::size_t, void* p_names) {
            if (p_info->dlpi_name != nullptr && p_info->dlpi_name[0] != '\0')
                static_cast<std::vector<std::string>*>(p_names)->emplace_back(p_info->dlpi_name);
            return 0;
        },
        &names);
    // Opened once more and never closed, marked to stay even when every other handle is closed.
    for (const std::string& name : names)
        dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

} // namespace tv

#else

namespace tv {

void keep_libraries_for_leak_check() {}

} // namespace tv

#endif
