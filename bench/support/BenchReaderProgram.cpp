#include "Platform/Readers/LimitedProcess.h"
#include "Platform/Media/MediaReadProcess.h"
#include "Platform/Stills/StillReadProcess.h"

// A benchmark lies in its own folder, away from the application's reader programs: it is named
// before main, so every clip a benchmark opens is read first as the application's would be. The
// readers' launcher starts here too, before the benchmark's main makes any thread.
namespace {

const bool benchReaderNamed = [] {
    LimitedProcess::startLauncher({QStringLiteral(QUINTARA_MEDIA_READ_PROGRAM), QStringLiteral(QUINTARA_STILL_READ_PROGRAM)});
    MediaReadProcess::useProgram(QStringLiteral(QUINTARA_MEDIA_READ_PROGRAM));
    StillReadProcess::useProgram(QStringLiteral(QUINTARA_STILL_READ_PROGRAM));
    return true;
}();

}  // namespace
