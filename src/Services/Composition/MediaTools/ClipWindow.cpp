/*
 * Decides whether a window of a clip can be rewritten and derives the encoder settings for the new
 * file. The same-file test has to come before the removal, or the source itself would be deleted.
 * The removal precedes the probe, so an unreadable source also clears an earlier result.
 */
#include "Services/Composition/MediaTools/ClipWindow.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kShortestWindow = 0.05;
constexpr qint64 kLeastBitRate = 10'000'000;
constexpr qint64 kMostBitRate = 1'000'000'000;  // the writer's limit
constexpr double kFallbackFrameRate = 30;
constexpr double kMostFrameRate = 240;

// NaN is tested first because std::max(NaN, 0.0) returns NaN.
double nonNegative(double value)
{
    return std::isnan(value) ? 0 : std::max(value, 0.0);
}

// The encoder takes even sizes (4:2:0): an odd last row or column is left off.
QSize evenSize(QSize size)
{
    // 1081 becomes 1080; a side of 0 or 1 becomes 2.
    return QSize(std::max(2, size.width() - size.width() % 2), std::max(2, size.height() - size.height() % 2));
}

MediaWriterSettings settingsFor(const MediaStreamInfo& video)
{
    MediaWriterSettings settings;
    settings.videoSize = evenSize(video.naturalSize);
    const double fps = video.frameRate > 1 ? std::min(video.frameRate, kMostFrameRate) : kFallbackFrameRate;
    // Whole and NTSC rates (30, 30000/1001) both come out exact over 1001.
    settings.frameRate = int(std::lround(fps * 1001));
    settings.frameRateDenominator = 1001;
    // A 4 Mbit/s source is written at 10 Mbit/s.
    settings.videoBitRate = std::clamp(video.bitRate, kLeastBitRate, kMostBitRate);
    settings.rotation = video.rotation;
    return settings;
}

}  // namespace

std::expected<ClipWindow, ClipWindow::Refusal> ClipWindow::open(const QString& source, double start, double length,
                                                                const QString& destination)
{
    using Kind = Refusal::Kind;
    const QFileInfo sourceFile(source);
    const QFileInfo destinationFile(destination);
    // Canonical paths also catch a link to the source. They are empty for missing files, so
    // without the exists test two missing files would compare equal.
    if (destinationFile.absoluteFilePath() == sourceFile.absoluteFilePath() ||
        (sourceFile.exists() && destinationFile.canonicalFilePath() == sourceFile.canonicalFilePath()))
        return std::unexpected(Refusal{Kind::writeFailed, QStringLiteral("the destination is the clip itself")});
    QFile::remove(destination);

    const auto info = Media::probe(source);
    if (!info)
        return std::unexpected(Refusal{Kind::readFailed, info.error().description()});
    const MediaStreamInfo* video = info->firstVideo();
    if (!video)
        return std::unexpected(Refusal{Kind::noVideoTrack, sourceFile.fileName()});

    ClipWindow window;
    window.start = nonNegative(start);
    // Start -2 with length 5 gives 0 to 5, not 0 to 3. Start 12 in a 10 s clip gives an end before
    // the start, refused below.
    window.end = std::min(window.start + nonNegative(length), info->durationSeconds);
    // The tolerance keeps a window that is 0.05 s long in decimal from passing on rounding.
    if (!(window.end - window.start > kShortestWindow + 1e-9))
        return std::unexpected(Refusal{Kind::emptyWindow, {}});
    window.video = *video;
    window.writerSettings = settingsFor(*video);
    return window;
}
