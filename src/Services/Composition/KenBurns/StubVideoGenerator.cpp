/*
 * Makes a clip from a start picture on this machine: the picture is decoded, put into a
 * one-segment timeline with a camera move, written to a temporary film by KenBurnsVideoWriter, and
 * the film's bytes are returned. A step that fails ends the call with an error, and a cancelled
 * write is told apart from a failed one.
 */
#include "Services/Composition/KenBurns/StubVideoGenerator.h"

#include "Platform/Files/RegularFile.h"
#include "Platform/Stills/StillReadProcess.h"
#include "Services/Composition/Job/RenderTimeline.h"
#include "Services/Composition/KenBurns/KenBurnsVideoWriter.h"
#include "Support/AppPaths.h"

#include <QFile>
#include <QSize>

#include <algorithm>
#include <cmath>

namespace {

// Larger than any frame the stub writes.
constexpr int kStubPictureSide = 4096;

}  // namespace

std::expected<QByteArray, VideoGeneratorError> StubVideoGenerator::generate(const ClipRequest& request,
                                                                            std::stop_token stop) const
{
    // The picture is decoded in the still reader, as every picture from outside the program is.
    const auto decoded = StillReadProcess::decodeBytes(request.imageJPEGData, kStubPictureSide, StillReadProcess::Formats::photos);
    const QImage image = decoded ? decoded->image : QImage();
    if (image.isNull())
        return std::unexpected(VideoGeneratorError::badResponse(QStringLiteral("stub could not decode image")));

    RenderSegment segment;
    segment.image = image;
    segment.duration = request.duration;
    // The first two numbers are equal at both ends, so only the third changes, from 1.0 to 1.07.
    segment.cameraMove = CameraMove{{0.5, 0.5, 1.0}, {0.5, 0.5, 1.07}, MoveEasing::smooth};
    const RenderTimeline timeline({segment}, 0, TransitionStyle::crossfade);

    const QString path = AppPaths::temporaryFile(QStringLiteral("stub-clip"), QStringLiteral("mp4"));
    if (path.isEmpty())
        return std::unexpected(VideoGeneratorError::localFailure(QStringLiteral("No temporary folder to write the clip in.")));
    KenBurnsVideoWriter writer;
    writer.renderSize = frameSize(request.ratio);
    if (auto written = writer.write(timeline, path, {}, stop); !written) {
        if (written.error().isCancelled())
            return std::unexpected(VideoGeneratorError::of(VideoGeneratorError::Kind::cancelled));
        return std::unexpected(VideoGeneratorError::localFailure(written.error().description()));
    }
    auto bytes = RegularFile::readAll(path);
    // Removed before the result is looked at, so the temporary film is cleared away after a failed
    // read too.
    QFile::remove(path);
    if (!bytes)
        return std::unexpected(VideoGeneratorError::localFailure(bytes.error().description()));
    return *bytes;
}

QSize StubVideoGenerator::frameSize(const QString& ratio)
{
    QList<double> numbers;
    // Pieces that are empty or not finite numbers are dropped before the count is checked, so
    // "16:9:x" still reads as 16 and 9, while "16" alone falls back to 1280 × 720.
    for (const QString& piece : ratio.split(u':', Qt::SkipEmptyParts)) {
        bool ok = false;
        const double number = piece.toDouble(&ok);
        if (ok && std::isfinite(number))
            numbers.append(number);
    }
    if (numbers.size() != 2)
        return QSize(1280, 720);
    // Walkthrough and b-roll requests name an aspect ("9:16") rather than pixels: such a clip
    // gets the size a service would make, 1280 on its long side.
    const double longer = std::max(numbers[0], numbers[1]);
    if (numbers[0] > 0 && numbers[1] > 0 && longer < 100) {
        // Rounding the half and then doubling it keeps both sides even. For "9:16" the longer is
        // 16, so 9 gives 2 × 360 = 720 and 16 gives 2 × 640 = 1280.
        const auto side = [longer](double n) { return 2 * int(std::lround(640 * n / longer)); };
        return QSize(side(numbers[0]), side(numbers[1]));
    }
    return QSize(int(numbers[0]), int(numbers[1]));
}
