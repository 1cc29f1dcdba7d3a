#include "Features/Shared/MediaBackend.h"

#include <QtGlobal>

namespace MediaBackend {

void choose()
{
    if (!qEnvironmentVariableIsSet("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "ffmpeg");
}

}  // namespace MediaBackend
