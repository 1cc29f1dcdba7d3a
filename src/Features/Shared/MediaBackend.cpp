#include "Features/Shared/MediaBackend.h"

#include "Platform/MediaHardwareDecoding.h"
#include "Platform/MediaProbe.h"

#include <QMediaPlayer>
#include <QUrl>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <QtGlobal>

#include <atomic>
#include <mutex>

namespace {

std::atomic<QtMessageHandler> gBeforeQuietProbe{nullptr};

// The debug lines Qt 6.4's FFmpeg backend prints each time it sets up a video decoder, as it
// looks for a hardware device: where the process knows none can be had, they say only that.
bool isHardwareProbeLine(const QString& text)
{
    static const QLatin1StringView beginnings[] = {
        QLatin1StringView("Checking HW acceleration for decoder"),
        QLatin1StringView("Checking HW context:"),
        QLatin1StringView("Could not create hw context:"),
        QLatin1StringView("No HW accelerators found"),
    };
    const QString line = text.trimmed();
    for (const QLatin1StringView beginning : beginnings)
        if (line.startsWith(beginning))
            return true;
    return false;
}

void dropHardwareProbeLines(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtDebugMsg && isHardwareProbeLine(text))
        return;
    if (const QtMessageHandler before = gBeforeQuietProbe.load())
        before(type, context, text);
}

void quietHardwareProbe()
{
    static std::once_flag once;
    std::call_once(once, [] {
        if (!MediaHardwareDecoding::available())
            gBeforeQuietProbe.store(qInstallMessageHandler(&dropHardwareProbeLines));
    });
}

}  // namespace

namespace MediaBackend {

void choose()
{
    if (!qEnvironmentVariableIsSet("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "ffmpeg");
}

}  // namespace MediaBackend

void MediaBackend::setSource(QMediaPlayer& player, const QUrl& source)
{
    // Qt's player reads the file with FFmpeg in this process, past any limit: it is handed only
    // a file the reader program has opened first (at once when that is known already).
    const bool refused = source.isLocalFile() && !Media::probe(source.toLocalFile());
    if (refused) {
        setSource(player, QUrl());
        return;
    }
    if (!source.isEmpty())
        quietHardwareProbe();
#if defined(__SANITIZE_ADDRESS__)
    __lsan_disable();
#endif
    player.setSource(source);
#if defined(__SANITIZE_ADDRESS__)
    __lsan_enable();
#endif
}
