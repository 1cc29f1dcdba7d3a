#include "Platform/ProcessMemory.h"

#include <malloc.h>

namespace ProcessMemory {

void shareAllocatorArenas()
{
    mallopt(M_ARENA_MAX, 4);
}

}  // namespace ProcessMemory
