#include "App/ProcessEntry.h"
#include "Platform/ProcessMemory.h"

int main(int argc, char** argv)
{
    ProcessMemory::shareAllocatorArenas();
    return ProcessEntry::run(argc, argv);
}
