#include "Platform/MediaReadProcess.h"
#include "Platform/StillReadProcess.h"

// A benchmark lies in its own folder, away from the application's reader programss: it is named
// before main, so every clip a benchmark opens is read first as the application's would be.
namespace {

const bool benchReaderNamed = [] {
    MediaReadProcess::useProgram(QStringLiteral(QUINTARA_MEDIA_READ_PROGRAM));
    StillReadProcess::useProgram(QStringLiteral(QUINTARA_STILL_READ_PROGRAM));
    return true;
}();

}  // namespace
