#include "foundation/numeric.h"

#include <atomic>
#include <cfenv>
#include <clocale>

namespace tv {

namespace {
// Atomic: number text is written on any thread, while the start-up may still set the format.
std::atomic<char> g_decimal_separator{'.'};
std::atomic<char> g_thousand_separator{'\0'};
} // namespace

void init_numeric_environment() {
    // All traps masked: 0/0 gives NaN and 1/0 infinity, and computations carry on.
    std::fenv_t env;
    std::feholdexcept(&env);
    std::fesetround(FE_TONEAREST);
    std::setlocale(LC_NUMERIC, "C");
    set_thousand_separator('\0');
    set_decimal_separator('.');
}

namespace {
// Set up once before main() as well, so that code running at static initialisation and programs
// without the shell's start-up (tools, tests) see the same environment.
[[maybe_unused]] const bool g_environment_ready = (init_numeric_environment(), true);
} // namespace

void set_decimal_separator(char separator) {
    g_decimal_separator.store(separator, std::memory_order_relaxed);
}
char get_decimal_separator() {
    return g_decimal_separator.load(std::memory_order_relaxed);
}
void set_thousand_separator(char separator) {
    g_thousand_separator.store(separator, std::memory_order_relaxed);
}
char get_thousand_separator() {
    return g_thousand_separator.load(std::memory_order_relaxed);
}

} // namespace tv
