#include "Services/Composition/MediaTools/ClipEffectsBaker.h"

#include "Platform/MediaFrameReader.h"
#include "Platform/MediaProbe.h"
#include "Platform/MediaWriter.h"
#include "Platform/OrderedFrameQueue.h"
#include "Services/Composition/MediaTools/ClipEffects.h"
#include "Services/Composition/MediaTools/ImageOps.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace ClipEffectsBaker {

namespace {

constexpr double kShortestWindow = 0.05;
constexpr qint64 kLeastBitRate = 10'000'000;
constexpr double kFallbackFrameRate = 30;
constexpr double kMostFrameRate = 240;
constexpr int kHistory = 15;
constexpr int kLargeHistory = 8;  // frames larger than kLargeSide on their longer side
constexpr int kLargeSide = 2200;
constexpr double kOpenShutter = 0.001;
constexpr double kFastSection = 1.001;
constexpr double kFastRamp = 1.0001;
// Between one frame's time and the next's: asking just past a frame reaches its successor.
constexpr double kPastFrame = 1e-4;
constexpr int kDecodeThreads = 2;
// The look chain's own speed blur is off: the shutter blends real frames instead.
constexpr double kNoChainBlur = 0;
constexpr double kShutterShoulder = 3;
// A frame in flight holds its picture and a few full-size float copies while its look is made.
constexpr qint64 kBytesPerLookedPixel = 4 * 20;

// One frame on its way to the encoder: its picture and source time, or the error that ends the
// bake, or neither at the end of the window.
struct Looked {
    std::optional<MediaVideoFrame> frame;
    double at = 0;
    std::optional<BakeError> error;
};

BakeError failure(BakeError::Kind kind, const QString& detail = {})
{
    return BakeError{kind, detail};
}

// The frame history is worth keeping only with an open shutter and a part that plays fast.
bool keepsHistory(double blurAmount, const std::optional<SpeedRamp>& ramp,
                  const std::optional<QList<SpeedSection>>& sections)
{
    if (!(blurAmount > kOpenShutter))
        return false;
    if (ramp && ramp->rate > kFastRamp && ramp->startSec < ramp->endSec)
        return true;
    return sections && std::any_of(sections->begin(), sections->end(),
                                   [](const SpeedSection& s) { return s.rate > kFastSection; });
}

// The encoder takes even sizes (4:2:0); an odd last row or column is left off rather than the
// picture scaled.
QSize evenSize(QSize size)
{
    return QSize(std::max(2, size.width() - size.width() % 2), std::max(2, size.height() - size.height() % 2));
}

// The source's data rate over its whole file: picture and sound together, which only ever errs
// towards a better picture.
qint64 bitRateFor(const QString& source, double duration)
{
    const qint64 bytes = QFileInfo(source).size();
    if (!(duration > 0) || bytes <= 0)
        return kLeastBitRate;
    return std::max(kLeastBitRate, qint64(std::min(double(bytes) * 8 / duration, 1e9)));
}

// The shutter's blend for a frame at `rate`: the mean of the last frames held, mixed in as the
// rate climbs from 1 to 2 and replacing the frame from 2 up.
QImage shuttered(const QImage& frame, const QList<QImage>& history, double rate, double blurAmount, double fps,
                 const ImageOps& ops)
{
    if (!(rate > kFastSection))
        return frame;
    const int count = ClipEffects::shutterSamples(blurAmount, rate, fps, int(history.size()));
    if (count < 2)
        return frame;
    const QImage mean = ops.average(history.mid(history.size() - count));
    if (mean.isNull())
        return frame;
    double mix = std::clamp(rate - 1, 0.0, 1.0);
    mix = mix * mix * (3 - 2 * mix);
    if (mix >= 0.999)
        return mean;
    if (mix > 0.001) {
        const QImage blended = ops.dissolve(frame, mean, mix);
        return blended.isNull() ? frame : blended;
    }
    return frame;
}

}  // namespace

QString BakeError::description() const
{
    switch (kind) {
    case Kind::noVideoTrack:
        return detail + QStringLiteral(" has no video track.");
    case Kind::readFailed:
        return QStringLiteral("Reading the clip for effects failed: ") + detail;
    case Kind::writeFailed:
        return QStringLiteral("Writing the corrected clip failed: ") + detail;
    case Kind::emptyWindow:
        return QStringLiteral("The trimmed window is too short.");
    case Kind::cancelled:
        return QStringLiteral("Baking the clip's look was cancelled.");
    }
    return detail;
}

std::expected<void, BakeError> bake(const QString& source, double start, double length,
                                    const std::optional<WhiteBalance>& whiteBalance,
                                    const std::optional<ClipLight>& light, const std::optional<ClipLens>& lens,
                                    double blurAmount, const std::optional<SpeedRamp>& ramp,
                                    const std::optional<QList<SpeedSection>>& sections, const QString& destination,
                                    std::stop_token stop)
{
    return bake(source, start, length, whiteBalance, light, lens, blurAmount, ramp, sections, destination,
                ClipEffects::cpuOps(), std::move(stop));
}

std::expected<void, BakeError> bake(const QString& source, double start, double length,
                                    const std::optional<WhiteBalance>& whiteBalance,
                                    const std::optional<ClipLight>& light, const std::optional<ClipLens>& lens,
                                    double blurAmount, const std::optional<SpeedRamp>& ramp,
                                    const std::optional<QList<SpeedSection>>& sections, const QString& destination,
                                    const ImageOps& ops, std::stop_token stop)
{
    using Kind = BakeError::Kind;
    if (QFileInfo(destination).absoluteFilePath() == QFileInfo(source).absoluteFilePath() ||
        (QFileInfo::exists(source) && QFileInfo(destination).canonicalFilePath() == QFileInfo(source).canonicalFilePath()))
        return std::unexpected(failure(Kind::writeFailed, QStringLiteral("the destination is the clip itself")));
    // Nothing from an earlier bake may stand in for this one, whichever way it ends.
    QFile::remove(destination);
    const auto info = Media::probe(source);
    if (!info)
        return std::unexpected(failure(Kind::readFailed, info.error().description()));
    const MediaStreamInfo* video = info->firstVideo();
    if (!video)
        return std::unexpected(failure(Kind::noVideoTrack, QFileInfo(source).fileName()));

    const double from = std::isnan(start) ? 0 : std::max(start, 0.0);
    const double to = std::min(from + (std::isnan(length) ? 0 : std::max(length, 0.0)), info->durationSeconds);
    if (!(to - from > kShortestWindow))
        return std::unexpected(failure(Kind::emptyWindow));
    // The look and the rates see the window as the clip sets it, not as held inside the file.
    const ClipEffects::Window window{start, start + length};

    auto reader = MediaFrameReader::open(source, kDecodeThreads);
    if (!reader)
        return std::unexpected(failure(Kind::readFailed, reader.error().description()));

    const double fps = video->frameRate > 1 ? std::min(video->frameRate, kMostFrameRate) : kFallbackFrameRate;
    const QSize size = evenSize(video->naturalSize);
    MediaWriterSettings settings;
    settings.videoSize = size;
    // Whole and NTSC rates (30, 30000/1001) both come out exact over 1001.
    settings.frameRate = int(std::lround(fps * 1001));
    settings.frameRateDenominator = 1001;
    settings.videoBitRate = bitRateFor(source, info->durationSeconds);
    settings.rotation = video->rotation;
    auto writer = MediaWriter::create(destination, settings);
    if (!writer)
        return std::unexpected(failure(Kind::writeFailed, writer.error().description()));

    const bool history = keepsHistory(blurAmount, ramp, sections);
    const int cap = std::max(video->naturalSize.width(), video->naturalSize.height()) > kLargeSide ? kLargeHistory
                                                                                                 : kHistory;
    // Frames are decoded here in order and looked at on several workers at once; the looked
    // frames come back in order for the encoder.
    QList<QImage> held;
    bool ended = false;
    MediaFrameRequest request;
    request.storedOrientation = true;  // the rotation stays a tag, as in the source
    request.notBefore = true;
    request.seconds = from;
    const auto jobFor = [&](qint64) -> std::function<Looked()> {
        if (ended)
            return [] { return Looked{}; };
        auto decoded = (*reader)->frame(request);
        if (!decoded || (*reader)->pickedSeconds() >= to) {
            ended = true;
            if (decoded || decoded.error().code == MediaError::Code::noFrame)
                return [] { return Looked{}; };
            return [error = failure(Kind::readFailed, decoded.error().description())] { return Looked{{}, 0, error}; };
        }
        const double t = (*reader)->pickedSeconds();
        request.seconds = t + kPastFrame;
        QImage frame = decoded->size() == size ? *decoded : decoded->copy(QRect(QPoint(0, 0), size));
        QList<QImage> recent;
        double rate = 1;
        if (history) {
            held.append(frame);
            while (held.size() > cap)
                held.removeFirst();
            rate = ClipEffects::localRate(t, ramp, sections, window, kShutterShoulder);
            recent = held;  // shared pictures, not copies
        }
        return [&, frame = std::move(frame), recent = std::move(recent), rate, t]() -> Looked {
            const QImage picture = history ? shuttered(frame, recent, rate, blurAmount, fps, ops) : frame;
            const QImage looked = ClipEffects::apply(picture, t, whiteBalance, light, lens, kNoChainBlur, ramp,
                                                     sections, window, ClipEffects::Motion::zoom(), ops);
            if (looked.size() != size)
                return Looked{{}, t, failure(Kind::writeFailed, QStringLiteral("frame size changed"))};
            auto converted = MediaVideoFrame::fromImage(looked);
            if (!converted)
                return Looked{{}, t, failure(Kind::writeFailed, converted.error().description())};
            return Looked{std::move(*converted), t, {}};
        };
    };
    const qint64 frameBytes = qint64(size.width()) * size.height() * kBytesPerLookedPixel;
    OrderedFrameQueue<Looked> queue(std::numeric_limits<qint64>::max(), OrderedFrames::defaultWindow(frameBytes),
                                    stop);
    for (;;) {
        std::optional<Looked> next = queue.next(jobFor);
        if (!next || stop.stop_requested())
            return std::unexpected(failure(Kind::cancelled));
        if (next->error)
            return std::unexpected(*next->error);
        if (!next->frame)
            break;
        if (auto written = (*writer)->addFrame(std::move(*next->frame), std::max(next->at - from, 0.0)); !written)
            return std::unexpected(failure(Kind::writeFailed, written.error().description()));
    }
    if ((*writer)->framesWritten() == 0)
        return std::unexpected(failure(Kind::readFailed, QStringLiteral("no frames in the window")));
    if (auto finished = (*writer)->finish(); !finished)
        return std::unexpected(failure(Kind::writeFailed, finished.error().description()));
    return {};
}

}  // namespace ClipEffectsBaker
