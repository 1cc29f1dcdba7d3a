#include "Services/Composition/MediaTools/ClipEffectsBaker.h"

#include "Platform/Media/MediaFramePool.h"
#include "Platform/Media/MediaFrameReader.h"
#include "Platform/Media/MediaWriter.h"
#include "Platform/OrderedFrameQueue.h"
#include "Services/Composition/MediaTools/ClipEffects.h"
#include "Services/Composition/MediaTools/ClipWindow.h"
#include "Services/Composition/MediaTools/ImageOps.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace ClipEffectsBaker {

namespace {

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
    const auto clipWindow = ClipWindow::open(source, start, length, destination);
    if (!clipWindow)
        return std::unexpected(ClipWindow::errorFor<BakeError>(clipWindow.error()));
    const double from = clipWindow->start;
    const double to = clipWindow->end;
    // The look and the rates see the window as the clip sets it, not as held inside the file.
    const ClipEffects::Window window{start, start + length};

    // Under the render's stop: a stop ends a decoding, and the render hears what the reader met.
    auto reader = MediaFrameReader::open(source, kDecodeThreads, stop);
    if (!reader)
        return std::unexpected(stop.stop_requested() ? failure(Kind::cancelled)
                                                     : failure(Kind::readFailed, reader.error().description()));
    const MediaWriterSettings& settings = clipWindow->writerSettings;
    const QSize size = settings.videoSize;
    const double fps = double(settings.frameRate) / settings.frameRateDenominator;
    auto writer = MediaWriter::create(destination, settings);
    if (!writer)
        return std::unexpected(failure(Kind::writeFailed, writer.error().description()));

    const bool history = keepsHistory(blurAmount, ramp, sections);
    const QSize natural = clipWindow->video.naturalSize;
    const int cap = std::max(natural.width(), natural.height()) > kLargeSide ? kLargeHistory : kHistory;
    // Frames are decoded here in order and looked at on several workers at once; the looked
    // frames come back in order for the encoder.
    QList<QImage> held;
    bool ended = false;
    MediaFrameRequest request;
    request.storedOrientation = true;  // the rotation stays a tag, as in the source
    request.notBefore = true;
    request.seconds = from;
    const MediaFramePool pictures(size);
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
            auto converted = MediaVideoFrame::fromImage(looked, &pictures);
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
