#include "App/ProcessEntry.h"
#include "Platform/MediaLimits.h"
#include "Platform/ProcessMemory.h"

int main(int argc, char** argv)
{
    ProcessMemory::shareAllocatorArenas();
    MediaLimits::apply();
    return ProcessEntry::run(argc, argv);
}
