#include "App/ProcessEntry.h"
#include "Platform/Readers/LimitedProcess.h"
#include "Platform/Media/MediaLimits.h"
#include "Platform/ProcessMemory.h"

// Read only by a build with the address sanitizer. The embedded web engine is a library built
// without it whose own objects are freed with a size the sanitizer cannot know, which it would
// report as a fault of ours and end the program; everything else stays checked.
extern "C" const char* __asan_default_options()
{
    return "new_delete_type_mismatch=0";
}

// Read only by a build with the leak checker: once the lookup page has run, the web engine keeps
// its own objects (and fonts it asked for) to the end of the process.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libQt6WebEngineCore.so\nleak:libfontconfig.so\n";
}

int main(int argc, char** argv)
{
    LimitedProcess::openClosedStandardDescriptors();
    LimitedProcess::startLauncher();
    ProcessMemory::setUpAllocator();
    MediaLimits::apply();
    return ProcessEntry::run(argc, argv);
}
