#include "platform/heap.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace tv {

bool set_up_heap() {
#if defined(__GLIBC__)
    // Setting either value also stops the C library from moving the mapping threshold by itself,
    // hence both.
    bool kept = mallopt(M_TOP_PAD, int(kHeapKeptFree)) == 1;
    bool mapped = mallopt(M_MMAP_THRESHOLD, int(kHeapMappedBlock)) == 1;
    return kept && mapped;
#else
    return false;
#endif
}

} // namespace tv
