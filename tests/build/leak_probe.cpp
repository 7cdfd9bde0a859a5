// Leaks blocks the way its argument says, linked with the program's leak check settings (run with
// the stacks left out of the search for pointers, so that no stale copy of one hides a leak):
//   ours    a block of this program, which the report at exit must name;
//   system  blocks made by the session bus library, whose library is closed before the end, as
//           the GL driver is in the program; the report must leave them out.
#include "shell/sanitizer_leak_check.h"

#include <dlfcn.h>

#include <cstddef>
#include <cstdio>
#include <cstring>

namespace {

// The block's only pointer goes when the function returns.
__attribute__((noinline)) void leak_of_ours() {
    char* volatile block = new char[48];
    block[0] = 'x';
}

// A message of the session bus library that is never given back: its blocks are made inside
// the library.
__attribute__((noinline)) bool leak_of_the_session_bus_library() {
    void* library = dlopen("libdbus-1.so.3", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        std::fprintf(stderr, "libdbus-1.so.3 could not be opened: %s\n", dlerror());
        return false;
    }
    using NewSignal = void* (*)(const char*, const char*, const char*);
    auto new_signal = reinterpret_cast<NewSignal>(dlsym(library, "dbus_message_new_signal"));
    if (new_signal == nullptr || new_signal("/probe", "probe.Leak", "Kept") == nullptr)
        return false;
    tv::keep_libraries_for_leak_check();
    dlclose(library);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    if (std::strcmp(argv[1], "ours") == 0)
        leak_of_ours();
    else if (std::strcmp(argv[1], "system") != 0 || !leak_of_the_session_bus_library())
        return 2;
    return 0;
}
