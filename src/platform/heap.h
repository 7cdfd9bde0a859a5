// How the C library's heap serves our programs. Clipping and meshing allocate and free the same
// few megabytes call after call; by default the heap hands freed memory at its top back to the
// system at once, and the next call faults it in again page by page, which costs more than the
// clipping itself. A program start-up decision, as it holds for the whole process.
#pragma once

#include <cstddef>

namespace tv {

// Freed memory at the top of the heap is kept up to this much for the next calls.
constexpr std::size_t kHeapKeptFree = std::size_t(16) << 20;
// Blocks below this size come from the heap rather than from a mapping of their own (the largest
// threshold the C library reaches by itself, set from the start).
constexpr std::size_t kHeapMappedBlock = std::size_t(32) << 20;

// Sets the heap up as above. Called once at the start of each program's main, before any thread
// starts; false where the C library or an instrumented allocator declined (nothing changes then).
bool set_up_heap();

} // namespace tv
