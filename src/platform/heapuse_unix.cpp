#include "platform/heapuse.h"

#include <cstdlib> // defines __GLIBC__ where the C library is glibc

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace HeapUse {

void keepCompact()
{
#ifdef __GLIBC__
    mallopt(M_ARENA_MAX, 1);
    // Fixing the threshold at its usual start keeps it from rising, as it would once a large
    // block is freed, after which window buffers and pictures would stay in the heap.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

} // namespace HeapUse
