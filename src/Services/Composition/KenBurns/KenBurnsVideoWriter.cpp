#include "Services/Composition/KenBurns/KenBurnsVideoWriter.h"

#include "Platform/FrameBudget.h"
#include "Platform/ImageRecycler.h"
#include "Platform/Media/MediaCompositionPlanes.h"
#include "Platform/Media/MediaWriter.h"
#include "Platform/OrderedFrameQueue.h"
#include "Services/Composition/Job/StillPicture.h"
#include "Services/Composition/KenBurns/FrameDrawer.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using WriterError = KenBurnsVideoWriter::WriterError;
using DrawnFrame = std::expected<MediaVideoFrame, WriterError>;

// Frames come in time order, so a segment that ends before the next frame to be encoded is
// never drawn again: its still or its card can go, once.
void releasePassedSegments(const RenderTimeline& timeline, double nextTime, std::vector<bool>& released)
{
    const QList<RenderSegment>& segments = timeline.segments();
    for (qsizetype i = 0; i < segments.size(); ++i) {
        const RenderSegment& segment = segments[i];
        if (released[size_t(i)] || segment.startTime + segment.duration > nextTime)
            continue;
        released[size_t(i)] = true;
        if (segment.still)
            segment.still->release();
        if (segment.releaseFrameSource)
            segment.releaseFrameSource();
    }
}

// How far ahead of the frames being drawn a still is decoded: a photo takes tens of
// milliseconds to decode, and every worker that reaches its first frame would otherwise wait
// for it while the encoder waits for them.
constexpr double kDecodeLead = 1.5;

// Starts decoding, on a worker, the stills of the segments that begin by `until`, from
// `next` on; segments are in time order.
void decodeAhead(const RenderTimeline& timeline, double until, qsizetype& next, std::stop_token stop)
{
    const QList<RenderSegment>& segments = timeline.segments();
    for (; next < segments.size() && segments[next].startTime <= until; ++next) {
        // The task holds the still itself, so it may end after the film without harm.
        if (std::shared_ptr<const StillPicture> still = segments[next].still)
            OrderedFrames::start([still = std::move(still), stop] {
                if (!stop.stop_requested())
                    (void)still->image();
            });
    }
}

// Frames run ahead of the encoder by what each holds (`FrameDrawer::heldBytes`), within the
// frame budget's share for them: a frame made on its stills' planes holds only its converted
// picture, so many fit, where a frame that blends a card into a still may hold a canvas, the
// card's picture on its background and the converted picture (some 28 MB at 1080p) while it is
// made, and only a few are made at once; once made, each holds its converted picture alone.
// Whatever the cores, no more than eight: frames are made in a small part of the time x264 takes
// them (with eight in hand it waits for 2 % of the film), while the pictures of every frame once
// in flight stay with the film to be used again, and each worker that makes one keeps memory of
// its own.
constexpr int kMostFramesAhead = 8;

int framesAhead(QSize size)
{
    return std::min(OrderedFrames::defaultWindow(FrameBudget::convertedFrameBytes(size)), kMostFramesAhead);
}

}  // namespace

QString KenBurnsVideoWriter::WriterError::description() const
{
    switch (kind) {
    case Kind::setupFailed:
        return QStringLiteral("Video writer setup failed: ") + message;
    case Kind::writeFailed:
        return QStringLiteral("Video write failed: ") + message;
    case Kind::cancelled:
        return QStringLiteral("The render was cancelled.");
    case Kind::stillUnreadable:
        return QStringLiteral("Couldn't load image: ") + message;
    }
    return message;
}

qint64 KenBurnsVideoWriter::frameCount(const RenderTimeline& timeline, int fps)
{
    const double frames = timeline.totalDuration() * fps;
    if (!std::isfinite(frames) || frames <= 0)
        return 0;
    return qint64(std::floor(frames));
}

qint64 KenBurnsVideoWriter::bitRate(QSize renderSize)
{
    const qint64 scaled = qint64(double(renderSize.width()) * renderSize.height() * 16'000'000.0 / 2'073'600.0);
    return std::max<qint64>(scaled, 16'000'000);
}

std::expected<void, KenBurnsVideoWriter::WriterError> KenBurnsVideoWriter::write(const RenderTimeline& timeline,
                                                                                  const QString& path,
                                                                                  const Progress& progress,
                                                                                  std::stop_token stop) const
{
    const qint64 frames = frameCount(timeline, fps);
    // A film of no frames would be a file that no player opens.
    if (frames < 1)
        return std::unexpected(WriterError::setupFailed(QStringLiteral("the film is shorter than one frame")));
    if (renderSize.isEmpty() || fps < 1)
        return std::unexpected(WriterError::setupFailed(QStringLiteral("no frame size or rate")));

    MediaWriterSettings settings;
    settings.videoSize = renderSize;
    settings.frameRate = fps;
    settings.videoBitRate = videoBitRate > 0 ? videoBitRate : bitRate(renderSize);
    settings.tags = tags;
    settings.expectedFrames = frames;
    if (sound) {
        settings.audioSampleRate = sound->sampleRate;
        settings.audioChannels = sound->channels;
        settings.audioBitRate = sound->bitRate;
    }
    auto writer = MediaWriter::create(path, settings);
    if (!writer)
        return std::unexpected(WriterError::setupFailed(writer.error().description()));

    // Sound is encoded up to the picture's time after each frame, so the muxer interleaves the
    // two as it goes and only a block of either is held.
    const auto pullSound = [&](std::optional<double> through) -> std::expected<void, WriterError> {
        if (!sound)
            return {};
        if (auto added = (*writer)->addAudioUntil(*sound, through, stop); !added)
            return std::unexpected(added.error().code == MediaError::Code::cancelled
                                       ? WriterError::cancelled()
                                       : WriterError::writeFailed(added.error().description()));
        return {};
    };

    const FrameDrawer drawer(*this, timeline);
    ImageRecycler images(renderSize);
    const MediaCompositionPlanes planes(renderSize);
    qsizetype decodedAhead = 0;
    const auto jobFor = [&](qint64 index) {
        decodeAhead(timeline, double(index) / fps + kDecodeLead, decodedAhead, stop);
        return [&, index]() -> DrawnFrame {
            if (stop.stop_requested())
                return std::unexpected(WriterError::cancelled());
            const double time = double(index) / fps;
            // Most frames of a stills film are its stills alone: made on their planes, they are
            // neither drawn nor converted.
            if (auto made = drawer.onPlanes(time, planes)) {
                // The canvases a card's frames were drawn on would otherwise be held until the next card.
                images.dropIdle();
                return std::move(*made);
            }
            // A card on its own is its picture: it needs no canvas of its own to be drawn onto.
            if (const QImage card = drawer.cardAlone(time); !card.isNull()) {
                auto converted = MediaVideoFrame::fromImage(card, &planes.pool());
                if (!converted)
                    return std::unexpected(WriterError::writeFailed(converted.error().description()));
                return std::move(*converted);
            }
            QImage image = images.take();
            drawer.draw(time, image);
            // A still that could not be decoded would leave its shot black: the film fails instead.
            for (const RenderTimeline::Visible& visible : timeline.visibleSegments(time)) {
                const auto& still = timeline.segments()[visible.index].still;
                if (still && still->failed())
                    return std::unexpected(WriterError::stillUnreadable(QFileInfo(still->path()).fileName(), still->failure()));
            }
            auto converted = MediaVideoFrame::fromImage(image, &planes.pool());
            images.give(std::move(image));
            if (!converted)
                return std::unexpected(WriterError::writeFailed(converted.error().description()));
            return std::move(*converted);
        };
    };
    // Declared after the drawer and the images its frames use, so that it waits for them before
    // those go, however this call ends.
    OrderedFrameQueue<DrawnFrame> drawn(frames, framesInFlight > 0 ? framesInFlight : framesAhead(renderSize), stop,
                                        FrameBudget::kFramesAheadBytes, FrameBudget::convertedFrameBytes(renderSize));
    const auto heldBytes = [&](qint64 index) { return drawer.heldBytes(double(index) / fps); };

    std::vector<bool> released(size_t(timeline.segments().size()), false);
    for (qint64 i = 0; i < frames; ++i) {
        std::optional<DrawnFrame> frame = drawn.next(jobFor, heldBytes);
        if (!frame)
            return std::unexpected(WriterError::cancelled());
        if (!*frame)
            return std::unexpected(frame->error());
        if (auto added = (*writer)->addFrame(std::move(**frame)); !added)
            return std::unexpected(WriterError::writeFailed(added.error().description()));
        if (auto pulled = pullSound(double(i + 1) / fps); !pulled)
            return std::unexpected(pulled.error());
        releasePassedSegments(timeline, double(i + 1) / fps, released);
        if (progress && i % 30 == 0)
            progress(double(i) / double(frames));
    }
    if (auto pulled = pullSound(std::nullopt); !pulled)
        return std::unexpected(pulled.error());
    if (stop.stop_requested())
        return std::unexpected(WriterError::cancelled());
    if (auto finished = (*writer)->finish(); !finished)
        return std::unexpected(WriterError::writeFailed(finished.error().description()));
    if (progress)
        progress(1.0);
    return {};
}
