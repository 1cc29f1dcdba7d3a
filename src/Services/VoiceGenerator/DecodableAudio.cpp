/*
 * Decides whether a byte array is playable audio by writing it to a temporary file, probing its
 * tracks and decoding a quarter of a second.
 */
#include "Services/VoiceGenerator/DecodableAudio.h"

#include "Platform/Media/MediaAudio.h"
#include "Platform/Media/MediaProbe.h"
#include "Support/AppPaths.h"

#include <QDir>
#include <QTemporaryFile>

namespace DecodableAudio {

bool check(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return false;
    QString folder = AppPaths::temporaryFolder();
    if (folder.isEmpty())
        folder = QDir::tempPath();
    QTemporaryFile file(folder + QStringLiteral("/quintara-audio-XXXXXX"));
    // The flush comes before the probe because Media::probe gets only the file name, so bytes
    // still in Qt's buffer would be missing from what it reads.
    if (!file.open() || file.write(bytes) != bytes.size() || !file.flush())
        return false;
    const auto info = Media::probe(file.fileName());
    if (!info || !info->hasAudio() || info->hasVideo())
        return false;
    MediaAudioRequest request;
    request.sampleRate = 44100;
    request.channels = 1;
    request.lengthSeconds = 0.25;
    const auto decoded = Media::decodeAudio(file.fileName(), request);
    return decoded && decoded->frameCount() > 0;
}

}  // namespace DecodableAudio
