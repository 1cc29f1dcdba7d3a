#include "Services/Composition/MediaTools/ClipReverser.h"

#include "Platform/Media/MediaWindowReader.h"
#include "Platform/Media/MediaWriter.h"
#include "Services/Composition/MediaTools/ClipWindow.h"

#include <algorithm>
#include <optional>

namespace ClipReverser {

namespace {

using Kind = ReverseError::Kind;

// At most this much decoded picture is held at once, whatever the window's length.
constexpr double kChunkSeconds = 0.5;
// A remainder at the window's start this short is arithmetic residue: the chunk before it
// takes it in rather than leaving a frame unread.
constexpr double kResidue = 0.0005;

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
    const auto window = ClipWindow::open(source, start, length, destination);
    if (!window)
        return std::unexpected(ClipWindow::errorFor<ReverseError>(window.error()));
    auto reader = MediaWindowReader::open(source);
    if (!reader)
        return readFailure(reader.error());
    if (stop.stop_requested())
        return fail(Kind::cancelled);
    // The writer builds the file under a hidden name and moves it into place only when it is
    // whole, so a failure or a stop leaves nothing at the destination.
    auto writer = MediaWriter::create(destination, window->writerSettings);
    if (!writer)
        return writeFailure(writer.error());

    // The window is read backwards a chunk at a time. Output times mirror the source times
    // around the window's last frame, so the spacing of the frames is kept exactly, across
    // chunk edges too, and the first frame written lies at 0.
    std::optional<double> lastFrame;
    double chunkEnd = window->end;
    for (;;) {
        double chunkStart = std::max(window->start, chunkEnd - kChunkSeconds);
        if (chunkStart - window->start <= kResidue)
            chunkStart = window->start;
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
        if (chunkStart <= window->start)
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
