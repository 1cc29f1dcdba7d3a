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
    ::malloc_trim(0);
}

}  // namespace ProcessMemory
