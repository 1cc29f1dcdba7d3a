/*
 * Keeps a film's size near a limit by turning the limit into a bit budget and spreading it over
 * the film's length. firstPassBitRate applies that budget before the first encode, and apply
 * checks the finished file and transcodes it again when it is still too large. apply works on a
 * temporary copy and swaps it in as the last step, so an earlier exit leaves the film as it was.
 */
#include "Services/Composition/MediaTools/FileSizeCap.h"

#include "Platform/Files/AtomicFile.h"
#include "Platform/Log.h"
#include "Platform/Media/MediaProbe.h"
#include "Platform/Media/MediaTranscoder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QUuid>

#include <algorithm>

namespace {

constexpr double kBytesPerMB = 1048576.0;
constexpr double kShareForVideoAndAudio = 0.88;  // the rest is headroom for the container and the encoder's swing
constexpr double kAudioBitRate = 96000;
constexpr double kMinBitRate = 1'000'000;
constexpr double kMaxBitRate = 1'000'000'000;  // what the writer accepts
constexpr double kShortestSeconds = 0.1;
// The size used when the film does not say how large its pictures are.
constexpr QSize kFallbackSize(1080, 1920);

void logLeftAlone(const QString& path, const QString& why)
{
    Log::warning(QStringLiteral("Quintara: file-size cap left %1 as it was: %2").arg(path, why));
}

// 4:2:0 pictures need even sides.
QSize evenSides(QSize size)
{
    // Clearing the lowest bit rounds an odd side down by one pixel: 1081 becomes 1080, and 1080
    // stays.
    return QSize(size.width() & ~1, size.height() & ~1);
}

}  // namespace

namespace FileSizeCap {

// For 100 MB, 60 s and sound, 88 % of the limit is 738,197,504 bits; 5,760,000 go to audio, and
// the rest over 60 s gives 12,207,291 bits/s. For 3600 s the same sum gives about 109,000, which
// is raised to 1,000,000. The clamp also catches a budget that audio alone has driven below zero.
qint64 bitrate(double capMB, double seconds, bool hasAudio)
{
    const double audio = hasAudio ? kAudioBitRate : 0;
    const double budget = capMB * kBytesPerMB * 8 * kShareForVideoAndAudio - seconds * audio;
    return qint64(std::clamp(budget / std::max(seconds, kShortestSeconds), kMinBitRate, kMaxBitRate));
}

qint64 firstPassBitRate(std::optional<double> capMB, double seconds, qint64 nominal, qint64 audioBitRate)
{
    // The negated comparisons also turn away NaN, which a plain `<= 0` would let through.
    if (!capMB || !(*capMB > 0) || !(seconds > 0))
        return nominal;
    const double budget = *capMB * kBytesPerMB * 8 * kShareForVideoAndAudio - seconds * double(std::max<qint64>(audioBitRate, 0));
    const double fits = std::clamp(budget / std::max(seconds, kShortestSeconds), kMinBitRate, kMaxBitRate);
    return std::min(nominal, qint64(fits));
}

void apply(const QString& path, double capMB, std::stop_token stop)
{
    const QFileInfo file(path);
    if (!file.exists()) {
        logLeftAlone(path, QStringLiteral("its size cannot be read"));
        return;
    }
    // Checked before the probe, so a film within its limit costs only a file lookup. A film of
    // exactly the limit is left alone.
    if (!(double(file.size()) > capMB * kBytesPerMB))
        return;
    const auto info = Media::probe(path);
    if (!info) {
        logLeftAlone(path, info.error().description());
        return;
    }
    const double seconds = info->durationSeconds;
    if (!(seconds > kShortestSeconds))
        return;
    const MediaStreamInfo* video = info->firstVideo();
    if (!video) {
        logLeftAlone(path, QStringLiteral("it has no video"));
        return;
    }

    MediaTranscodeSettings settings;
    settings.videoSize = video->codedSize.isEmpty() ? kFallbackSize : evenSides(video->codedSize);
    settings.videoBitRate = bitrate(capMB, seconds, info->hasAudio());
    settings.audioSampleRate = info->hasAudio() ? 44100 : 0;
    settings.audioChannels = 2;
    // Has to be the same rate that bitrate() subtracted, or the video's share no longer matches
    // what the audio takes.
    settings.audioBitRate = int(kAudioBitRate);

    const QString temporary = file.dir().filePath(
        QStringLiteral(".cap-%1.mp4").arg(QUuid::createUuid().toString(QUuid::WithoutBraces)));
    // Covers the failure and cancel returns below; it is dismissed only once the commit has
    // succeeded.
    auto removeTemporary = qScopeGuard([&] { QFile::remove(temporary); });
    const auto made = Media::transcode(path, temporary, settings, stop);
    if (!made) {
        if (!made.error().isCancelled())
            logLeftAlone(path, made.error().description());
        return;
    }
    // A stop can arrive after the transcode has already succeeded; the film must still stay as it
    // was.
    if (stop.stop_requested())
        return;
    if (auto replaced = AtomicFile::commit(temporary, path); !replaced) {
        logLeftAlone(path, replaced.error().description());
        return;
    }
    removeTemporary.dismiss();
}

}  // namespace FileSizeCap
