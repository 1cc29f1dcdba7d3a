/*
 * Turns a trim specification into a one-track composition and maps instants of it back to the
 * source clip. The source is probed first, then one of three layouts is chosen: forward playback,
 * reversed playback from a baked copy, or repeated passes that fill an extension target. Each
 * layout feeds the same writer, whose cursor places every piece directly after the last. When a
 * reversed copy is used, its path and origin are stored in the item, and the time lookups depend
 * on that pair to tell the copy from the source and to mirror its times.
 */
#include "Services/Composition/TrimPreview/TrimPreviewComposition.h"

#include "Platform/Media/MediaProbe.h"
#include "Services/Composition/TrimPreview/ReverseBakeCache.h"

#include <algorithm>
#include <cmath>

namespace TrimPreviewComposition {

namespace {

using Error = PreviewError;

std::unexpected<Error> previewFailure(Error::Kind kind, QString detail = {}, ClipReverser::ReverseError reverse = {})
{
    Error error;
    error.kind = kind;
    error.detail = std::move(detail);
    error.reverse = std::move(reverse);
    return std::unexpected(std::move(error));
}

// All three are seconds. Pieces no longer than kPieceFloor are skipped, an extension stops once no
// more than kPassFloor is left to fill, and kFreezeTail caps how much footage is stretched into a
// freeze.
constexpr double kPieceFloor = 0.0005;
constexpr double kPassFloor = 0.005;
constexpr double kFreezeTail = 0.08;

struct PreviewTrackWriter {
    MediaCompositionTrack track;
    qint64 cursor = 0;

    // Lays a … b of `path` at the cursor, retimed to last `seconds`.
    void append(const QString& path, QSize frameSize, double a, double b, double seconds)
    {
        // Both ends are converted to ticks before subtracting, so two pieces that share a boundary
        // in seconds also share its tick.
        const qint64 from = MediaTimeRange::ticks(std::max(a, 0.0));
        const qint64 to = MediaTimeRange::ticks(std::max(b, 0.0));
        const qint64 length = MediaTimeRange::ticks(std::max(seconds, 0.0));
        // A piece that rounds to nothing is dropped without moving the cursor, so it leaves no gap
        // in the track.
        if (to <= from || length <= 0)
            return;
        MediaCompositionSegment segment;
        segment.path = path;
        segment.source = {from, to - from};
        segment.target = {cursor, length};
        segment.frameSize = frameSize;
        track.segments.append(segment);
        // The cursor advances by whole ticks already rounded, which keeps neighbouring targets
        // touching without drift or overlap.
        cursor += length;
    }
};

struct PreviewVideo {
    QSize stored;
    QSize shown;
    double duration = 0;
    double frameSeconds = 1.0 / 30;
};

// Has three outcomes: an error when the file cannot be read, an empty optional when it reads but
// holds no video, and the measurements otherwise. Callers need the middle case, since a missing
// picture is fatal for some layouts and tolerated in ping-pong.
std::expected<std::optional<PreviewVideo>, Error> videoOf(const QString& path, std::stop_token stop)
{
    auto info = Media::probe(path, stop);
    // Tested before the probe's own error, so a probe that was interrupted is reported as
    // cancelled and not as an unreadable file.
    if (stop.stop_requested())
        return previewFailure(Error::Kind::cancelled);
    if (!info)
        return previewFailure(Error::Kind::readFailed, info.error().description());
    const MediaStreamInfo* video = info->firstVideo();
    if (!video)
        return std::nullopt;
    PreviewVideo found;
    found.stored = video->codedSize;
    found.shown = video->displaySize;
    // A stream without a usable duration borrows the container's; an unknown frame rate leaves the
    // default of 1/30 s per frame.
    found.duration = video->durationSeconds > 0 ? video->durationSeconds : info->durationSeconds;
    if (video->frameRate > 0)
        found.frameSeconds = 1 / video->frameRate;
    return found;
}

std::expected<QString, Error> reversedCopy(const TrimPreview::Spec& spec, ReverseBakeCache& cache, std::stop_token stop)
{
    // An inverted window asks for a length of zero, never a negative one.
    const double length = std::max(spec.windowEnd - spec.windowStart, 0.0);
    auto baked = cache.bakedPath(spec.path, spec.windowStart, length, stop);
    if (!baked) {
        if (baked.error().kind == ClipReverser::ReverseError::Kind::cancelled)
            return previewFailure(Error::Kind::cancelled);
        return previewFailure(Error::Kind::reverseFailed, {}, baked.error());
    }
    return *baked;
}

// The copy's frame at 0 is the window's last frame: its first frame plus the copy's length
// less one frame.
double originOf(const TrimPreview::Spec& spec, const PreviewVideo& copy)
{
    // For a window of 2 to 5 s and a 3 s copy at 30 fps this gives 2 + 3 − 1/30, about 4.967. The
    // copy's frame at 1 s then maps back to about 3.967 in the source.
    return spec.windowStart + std::max(copy.duration - copy.frameSeconds, 0.0);
}

}  // namespace

QString PreviewError::description() const
{
    switch (kind) {
    case Kind::noVideoTrack:
        return QStringLiteral("This clip has no video track to preview.");
    case Kind::readFailed:
        return detail;
    case Kind::reverseFailed:
        return reverse.description();
    case Kind::cancelled:
        return QStringLiteral("The preview was cancelled.");
    }
    return detail;
}

double Item::durationSeconds() const
{
    return MediaTimeRange::seconds(composition.durationTicks());
}

std::optional<Item::Picked> Item::at(double seconds) const
{
    if (composition.tracks.isEmpty())
        return std::nullopt;
    const MediaCompositionTrack& track = composition.tracks.first();
    const qint64 end = track.end();
    if (end <= 0)
        return std::nullopt;
    // The range stops one tick before the end, so asking for the exact end still finds the last
    // piece. Negative times give the start, and NaN or infinity counts as 0.
    const qint64 tick = std::clamp<qint64>(MediaTimeRange::ticks(std::isfinite(seconds) ? seconds : 0), 0, end - 1);
    const MediaCompositionSegment* segment = track.segmentAt(tick);
    if (!segment)
        return std::nullopt;
    return Picked{segment->path, segment->sourceSecondsAt(tick), !reversedPath.isEmpty() && segment->path == reversedPath};
}

double Item::sourceSeconds(const QString& path, double seconds) const
{
    // The test for an empty path keeps an item without a copy from mirroring a time when it is
    // given an empty path.
    if (!reversedPath.isEmpty() && path == reversedPath)
        return reversedOrigin - seconds;
    return seconds;
}

std::expected<Item, PreviewError> make(const TrimPreview::Spec& spec, ReverseBakeCache& cache, std::stop_token stop)
{
    auto source = videoOf(spec.path, stop);
    if (!source)
        return std::unexpected(source.error());
    if (!*source)
        return previewFailure(Error::Kind::noVideoTrack);
    const QSize frameSize = (*source)->stored;

    Item item;
    item.sourcePath = spec.path;
    item.composition.renderSize = (*source)->shown;
    PreviewTrackWriter writer;
    const double ws = spec.windowStart;
    const double we = spec.windowEnd;
    const double len = we - ws;
    const double target = spec.extendTarget;
    const double freeze = std::max(spec.freezeSec, 0.0);
    // The stretch held for a freeze is at most half the window: a 3 s window gives 0.08 s, a 0.1 s
    // window gives 0.05 s, an inverted one gives none.
    const double tail = len < 0 ? 0 : std::min(len / 2, kFreezeTail);

    if (spec.extend == ClipExtendMode::none && !spec.reversed) {
        for (const TrimPreview::Segment& s : TrimPreview::playbackSegments(spec))
            if (s.s1 - s.s0 > kPieceFloor && s.onScreen > kPieceFloor)
                writer.append(spec.path, frameSize, s.s0, s.s1, s.onScreen);
        // The freeze is the window's last moments slowed down, not a single frame: 0.08 s of
        // footage retimed to a 2 s freeze runs 25 times slower.
        if (freeze > kPieceFloor && tail > kPieceFloor)
            writer.append(spec.path, frameSize, we - tail, we, freeze);
    } else if (spec.extend == ClipExtendMode::none) {
        auto copyPath = reversedCopy(spec, cache, stop);
        if (!copyPath)
            return std::unexpected(copyPath.error());
        auto copy = videoOf(*copyPath, stop);
        if (!copy)
            return std::unexpected(copy.error());
        if (!*copy)
            return previewFailure(Error::Kind::noVideoTrack);
        const double d = (*copy)->duration;
        item.reversedPath = *copyPath;
        item.reversedOrigin = originOf(spec, **copy);
        for (const TrimPreview::Segment& s : TrimPreview::playbackSegments(spec)) {
            // Segment times are read on the copy's own clock here, and clamped because the probed
            // copy may be shorter than the window.
            const double a = std::min(s.s0, d);
            const double b = std::min(s.s1, d);
            if (b - a > kPieceFloor && s.onScreen > kPieceFloor)
                writer.append(*copyPath, (*copy)->stored, a, b, s.onScreen);
        }
        // The end of the copy shows the start of the window, so a reversed clip freezes on its
        // earliest footage.
        if (freeze > kPieceFloor && tail > kPieceFloor)
            writer.append(*copyPath, (*copy)->stored, d - tail, d, freeze);
    } else {
        // Extension passes run at natural speed; neither the freeze nor the playback segments are
        // used in this layout.
        std::optional<PreviewVideo> backward;
        QString backwardPath;
        if (spec.extend == ClipExtendMode::pingPong) {
            auto copyPath = reversedCopy(spec, cache, stop);
            if (!copyPath)
                return std::unexpected(copyPath.error());
            auto copy = videoOf(*copyPath, stop);
            if (!copy)
                return std::unexpected(copy.error());
            // A copy without a picture is no failure: every pass then plays forward.
            if (*copy) {
                backward = **copy;
                backwardPath = *copyPath;
                item.reversedPath = *copyPath;
                item.reversedOrigin = originOf(spec, **copy);
            }
        }
        const double w = std::max(len, 0.0);
        double remaining = target;
        bool forward = true;
        // A window too short to add anything would never use the target up.
        while (target > kPassFloor && w > kPieceFloor) {
            // A 3 s window with a 7 s target is laid as passes of 3, 3 and 1 s, the last one cut
            // short. In ping-pong the middle pass comes from the copy, starting at its 0, so it
            // picks up where the forward pass ended.
            const double piece = std::min(remaining, w);
            if (!forward && backward) {
                const double p = std::min(backward->duration, piece);
                if (p <= kPassFloor)
                    break;
                writer.append(backwardPath, backward->stored, 0, p, p);
            } else if (piece > kPieceFloor) {
                writer.append(spec.path, frameSize, ws, ws + piece, piece);
            }
            if (spec.extend == ClipExtendMode::pingPong)
                forward = !forward;
            remaining -= piece;
            if (remaining <= kPassFloor)
                break;
        }
    }
    // A stop that arrives while the pieces are being laid still discards the item, so a cancelled
    // build never returns a result.
    if (stop.stop_requested())
        return previewFailure(Error::Kind::cancelled);
    item.composition.tracks.append(writer.track);
    return item;
}

}  // namespace TrimPreviewComposition
