#include "Platform/ProcessMemory.h"

#include <malloc.h>
#include <sys/prctl.h>

namespace ProcessMemory {

void setUpAllocator()
{
    mallopt(M_ARENA_MAX, 4);
    mallopt(M_MMAP_THRESHOLD, 16 << 20);
    (void)::prctl(PR_SET_THP_DISABLE, 1, 0, 0, 0);
}

void giveBackFreed()
{
#ifndef __SANITIZE_ADDRESS__
    ::malloc_trim(0);
#endif
    // Under the address sanitizer the heap is the sanitizer's, not the C library's: trimming the
    // library's unused arenas there from two threads at once crashes inside the library, and
    // gives nothing back. The Release program's self-test rows run the trim.
}

}  // namespace ProcessMemory
