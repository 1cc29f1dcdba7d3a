#include "Features/Shared/MediaBackend.h"

#include <QMediaPlayer>
#include <QUrl>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <QtGlobal>

namespace MediaBackend {

void choose()
{
    if (!qEnvironmentVariableIsSet("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "ffmpeg");
}

}  // namespace MediaBackend

void MediaBackend::setSource(QMediaPlayer& player, const QUrl& source)
{
#if defined(__SANITIZE_ADDRESS__)
    __lsan_disable();
#endif
    player.setSource(source);
#if defined(__SANITIZE_ADDRESS__)
    __lsan_enable();
#endif
}
