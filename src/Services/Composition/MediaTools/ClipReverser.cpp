#include "Services/Composition/MediaTools/ClipReverser.h"

#include "Platform/MediaProbe.h"
#include "Platform/MediaWindowReader.h"
#include "Platform/MediaWriter.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <optional>

namespace ClipReverser {

namespace {

using Kind = ReverseError::Kind;

// At most this much decoded picture is held at once, whatever the window's length.
constexpr double kChunkSeconds = 0.5;
// Windows this short or shorter are refused.
constexpr double kShortestWindow = 0.05;
// A remainder at the window's start this short is arithmetic residue: the chunk before it
// takes it in rather than leaving a frame unread.
constexpr double kResidue = 0.0005;
constexpr qint64 kLeastBitRate = 10'000'000;
constexpr qint64 kMostBitRate = 1'000'000'000;

std::unexpected<ReverseError> fail(Kind kind, const QString& detail = {})
{
    return std::unexpected(ReverseError{kind, detail});
}

std::unexpected<ReverseError> readFailure(const MediaError& error)
{
    return error.isCancelled() ? fail(Kind::cancelled) : fail(Kind::readFailed, error.description());
}

std::unexpected<ReverseError> writeFailure(const MediaError& error)
{
    return error.isCancelled() ? fail(Kind::cancelled) : fail(Kind::writeFailed, error.description());
}

double nonNegative(double value)
{
    return std::isnan(value) ? 0 : std::max(value, 0.0);
}

// H.264 in 4:2:0 needs even sides.
int evenSide(int side)
{
    return std::max(2, (side + 1) / 2 * 2);
}

}  // namespace

QString ReverseError::description() const
{
    switch (kind) {
    case Kind::noVideoTrack:
        return QStringLiteral("%1 has no video track to reverse.").arg(detail);
    case Kind::readFailed:
        return QStringLiteral("Reading the clip for reverse failed: %1").arg(detail);
    case Kind::writeFailed:
        return QStringLiteral("Writing the reversed clip failed: %1").arg(detail);
    case Kind::emptyWindow:
        return QStringLiteral("The trimmed window is too short to reverse.");
    case Kind::cancelled:
        return QStringLiteral("Reversing the clip was cancelled.");
    }
    return detail;
}

std::expected<void, ReverseError> reverse(const QString& source, double start, double length,
                                          const QString& destination, std::stop_token stop)
{
    // Whatever lies at the destination goes first, so that a failure anywhere below leaves
    // nothing there; the source itself is never what gets removed.
    const QFileInfo sourceFile(source);
    if (sourceFile.exists() && sourceFile.canonicalFilePath() == QFileInfo(destination).canonicalFilePath())
        return fail(Kind::writeFailed, QStringLiteral("the destination is the clip itself"));
    QFile::remove(destination);

    const auto info = Media::probe(source);
    if (!info)
        return readFailure(info.error());
    const MediaStreamInfo* video = info->firstVideo();
    if (!video)
        return fail(Kind::noVideoTrack, sourceFile.fileName());

    const double windowStart = nonNegative(start);
    const double windowEnd = std::min(windowStart + nonNegative(length), info->durationSeconds);
    // The tolerance keeps a window that is 0.05 s long in decimal from passing on rounding.
    if (!(windowEnd - windowStart > kShortestWindow + 1e-9))
        return fail(Kind::emptyWindow);

    auto reader = MediaWindowReader::open(source);
    if (!reader)
        return readFailure(reader.error());
    if (stop.stop_requested())
        return fail(Kind::cancelled);

    MediaWriterSettings settings;
    settings.videoSize = QSize(evenSide(video->naturalSize.width()), evenSide(video->naturalSize.height()));
    settings.frameRate = (*reader)->frameRate();
    settings.frameRateDenominator = (*reader)->frameRateDenominator();
    settings.videoBitRate = std::clamp((*reader)->bitRate(), kLeastBitRate, kMostBitRate);
    settings.rotation = video->rotation;
    // The writer builds the file under a hidden name and moves it into place only when it is
    // whole, so a failure or a stop leaves nothing at the destination.
    auto writer = MediaWriter::create(destination, settings);
    if (!writer)
        return writeFailure(writer.error());

    // The window is read backwards a chunk at a time. Output times mirror the source times
    // around the window's last frame, so the spacing of the frames is kept exactly, across
    // chunk edges too, and the first frame written lies at 0.
    std::optional<double> lastFrame;
    double chunkEnd = windowEnd;
    for (;;) {
        double chunkStart = std::max(windowStart, chunkEnd - kChunkSeconds);
        if (chunkStart - windowStart <= kResidue)
            chunkStart = windowStart;
        auto frames = (*reader)->read(chunkStart, chunkEnd, stop);
        if (!frames)
            return readFailure(frames.error());
        for (auto frame = frames->rbegin(); frame != frames->rend(); ++frame) {
            if (stop.stop_requested())
                return fail(Kind::cancelled);
            if (!lastFrame)
                lastFrame = frame->seconds();
            if (auto written = frame->writeTo(**writer, std::max(*lastFrame - frame->seconds(), 0.0)); !written)
                return writeFailure(written.error());
        }
        if (chunkStart <= windowStart)
            break;
        chunkEnd = chunkStart;
    }
    if (!lastFrame)
        return fail(Kind::readFailed, QStringLiteral("the window holds no frames"));
    if (auto finished = (*writer)->finish(); !finished)
        return writeFailure(finished.error());
    return {};
}

}  // namespace ClipReverser
