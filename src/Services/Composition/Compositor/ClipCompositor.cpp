#include "Services/Composition/Compositor/ClipCompositor.h"

#include "Platform/FrameBudget.h"
#include "Platform/Log.h"
#include "Platform/Media/MediaCompositionRenderer.h"
#include "Platform/Media/MediaDrawnSource.h"
#include "Platform/Media/MediaFrameReader.h"
#include "Platform/Media/MediaProbe.h"
#include "Platform/Tasks.h"
#include "Services/Composition/Audio/AudioMuxer.h"
#include "Services/Composition/Compositor/ClipFraming.h"
#include "Services/Composition/Compositor/ClipInstructions.h"
#include "Services/Composition/Compositor/ClipPlacement.h"
#include "Services/Composition/Compositor/CompositorOverlays.h"
#include "Services/Composition/Compositor/FreezeFrameClip.h"
#include "Services/Composition/KenBurns/KenBurnsVideoWriter.h"
#include "Services/Composition/MediaTools/FileSizeCap.h"

#include <QFileInfo>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace ClipCompositor {

namespace {

constexpr int kTracks = 2;
constexpr int kFrameRate = 30;
constexpr double kNegligibleFreeze = 0.0005;
constexpr int kDamageCheckSide = 64;  // the picture that shows a clip is not all damage is never drawn
constexpr double kSameSourceTime = 1e-6;

// One clip laid on a track of its own from tick 0, before its place in the film is known.
struct LaidClip {
    MediaCompositionTrack track;
    qint64 motion = 0;
    qint64 length = 0;  // motion and freeze tail
    std::optional<FreezeRequest> freeze;
    ClipFraming::Framing framing;
};

QString fileName(const QString& path)
{
    return QFileInfo(path).fileName();
}

std::expected<LaidClip, CompositorError> layClip(const ClipSource& clip, const ClipFacts& facts, int index)
{
    if (!facts.hasVideo)
        return std::unexpected(CompositorError::missingVideoTrack(fileName(clip.path)));
    std::optional<ClipPlacement::ReverseSource> reverse;
    if (clip.extend == ClipExtendMode::pingPong && facts.reverse)
        reverse = ClipPlacement::ReverseSource{facts.reverse->path, facts.reverse->seconds};

    LaidClip laid;
    const auto placement = ClipPlacement::place(clip, facts.seconds, facts.naturalSize, reverse, laid.track, 0);
    if (!placement)
        return std::unexpected(placement.error());
    laid.motion = placement->motion;
    for (MediaCompositionSegment& segment : laid.track.segments) {
        segment.bitDepth = facts.bitDepth;
        segment.pictureBytes = facts.pictureBytes;
    }
    laid.length = laid.motion;
    if (clip.drawn) {
        for (MediaCompositionSegment& segment : laid.track.segments)
            segment.drawn = clip.drawn;
        // A drawn clip holds its last picture itself: nothing need be written for it.
        if (placement->freezeOwed > kNegligibleFreeze) {
            const qint64 held = qint64(FreezeFrameClip::frameCount(placement->freezeOwed)) *
                                MediaTimeRange::ticksPerSecond / FreezeFrameClip::kFrameRate;
            const double windowEnd = std::max(clip.inPoint, 0.0) + clip.maxDuration.value_or(facts.seconds);
            const qint64 last = MediaTimeRange::ticks(std::min(windowEnd, facts.seconds));
            laid.track.segments.append({clip.path, {last, 0}, {laid.motion, held}, facts.naturalSize, clip.drawn});
            laid.length += held;
        }
        return laid;
    }
    if (placement->freezeOwed > kNegligibleFreeze) {
        // The held frame is the last of the window used.
        const double windowEnd = std::max(clip.inPoint, 0.0) + clip.maxDuration.value_or(facts.seconds);
        FreezeRequest freeze;
        freeze.clip = index;
        freeze.sourcePath = clip.path;
        freeze.frameSeconds = std::min(windowEnd, facts.seconds);
        freeze.naturalSize = facts.naturalSize;
        freeze.seconds = placement->freezeOwed;
        freeze.segment = laid.track.segments.size();
        // The written clip lasts its whole frames, so its length is known before it exists.
        const qint64 held = qint64(FreezeFrameClip::frameCount(freeze.seconds)) * MediaTimeRange::ticksPerSecond /
                            FreezeFrameClip::kFrameRate;
        laid.track.segments.append({QString(), {0, held}, {laid.motion, held}, facts.naturalSize, {}});
        laid.length += held;
        laid.freeze = freeze;
    }
    return laid;
}

// Each clip gives up one transition's length to each neighbour: a middle clip needs at least
// two, an end clip one. Where a clip is shorter, every transition is shortened to fit, so that
// a track never holds two clips at once.
qint64 fittedFade(const QList<ClipSource>& clips, const QList<LaidClip>& laid, qint64 fade)
{
    const qsizetype n = laid.size();
    if (n < 2 || fade <= 0)
        return fade;
    qint64 fitted = fade;
    qsizetype shortest = -1;
    for (qsizetype i = 0; i < n; ++i) {
        const bool end = i == 0 || i == n - 1;
        const qint64 room = end ? laid[i].length : laid[i].length / 2;
        if (room < fitted) {
            fitted = room;
            shortest = i;
        }
    }
    if (shortest >= 0)
        Log::info(QStringLiteral("Quintara: transitions shortened from %1 s to %2 s, since clip %3 (%4) lasts only %5 s")
                      .arg(MediaTimeRange::seconds(fade), 0, 'f', 3)
                      .arg(MediaTimeRange::seconds(fitted), 0, 'f', 3)
                      .arg(shortest + 1)
                      .arg(fileName(clips[shortest].path))
                      .arg(MediaTimeRange::seconds(laid[shortest].length), 0, 'f', 3));
    return fitted;
}

// What a look at a clip's in-point holds in the reader program that decodes it there: a decoder of
// the reader's fewest threads, with the pictures its stream refers to up to the in-point (its
// scaler's pictures are the look's tiny ones); none where the clip is decoded here. A portrait 4K
// HEVC clip at 10 bits held some 110 MB looked at from its first picture, 249 by this count.
qint64 lookReaderBytes(qint64 pictureBytes)
{
    if (pictureBytes <= 0 || FrameBudget::clipDecoderBytes(pictureBytes, 1) <= Media::kMostGrabDecoderBytes)
        return 0;
    return FrameBudget::clipDecoderBytes(pictureBytes, FrameBudget::kLeastReaderThreads);
}

// The looks' readers together within their share of the frame budget (FrameBudget::looksShare),
// as the film's own readers are within theirs: a look waits until those already looking leave it
// room, and two always go, since two looks hold less than one reader of the film's. A phone's
// twelve 4K clips at 10 bits looked at all at once held 1.3 to 1.8 GB of readers on fifteen cores.
class DamageLookShare {
public:
    explicit DamageLookShare(qint64 share)
        : m_share(share)
    {
    }
    // False, taking nothing, when stopped while waiting.
    bool take(qint64 bytes, std::stop_token stop)
    {
        std::unique_lock lock(m_mutex);
        if (!m_room.wait(lock, stop, [&] { return m_looking < kAlwaysLooking || m_held + bytes <= m_share; }))
            return false;
        m_held += bytes;
        ++m_looking;
        return true;
    }
    void give(qint64 bytes)
    {
        {
            std::lock_guard lock(m_mutex);
            m_held -= bytes;
            --m_looking;
        }
        m_room.notify_all();
    }

private:
    static constexpr int kAlwaysLooking = 2;
    const qint64 m_share;
    std::mutex m_mutex;
    std::condition_variable_any m_room;
    qint64 m_held = 0;
    int m_looking = 0;
};

CompositorError muxFailure(const AudioMuxer::MuxError& error)
{
    if (error.isCancelled())
        return CompositorError::cancelled();
    if (error.kind == AudioMuxer::MuxError::Kind::exportFailed)
        return CompositorError::exportFailed(error.detail);
    return CompositorError::exportFailed(error.description());
}

}  // namespace

std::expected<CompositionPlan, CompositorError> plan(const Request& request, const QList<ClipFacts>& facts)
{
    if (request.clips.isEmpty())
        return std::unexpected(CompositorError::emptyTimeline());
    if (facts.size() != request.clips.size())
        return std::unexpected(CompositorError::exportFailed(QStringLiteral("the clips' files were not all read")));

    QList<LaidClip> laid;
    for (qsizetype i = 0; i < request.clips.size(); ++i) {
        auto clip = layClip(request.clips[i], facts[i], int(i));
        if (!clip)
            return std::unexpected(clip.error());
        clip->framing = ClipFraming::framing(request.clips[i], facts[i].naturalSize, facts[i].preferredTransform,
                                             request.renderSize);
        laid.append(std::move(*clip));
    }

    CompositionPlan result;
    const qint64 requested = request.transitionStyle == TransitionStyle::cut
                                 ? 0
                                 : MediaTimeRange::ticks(std::max(request.crossfade, 0.0));
    result.fade = fittedFade(request.clips, laid, requested);
    MediaComposition& composition = result.composition;
    composition.renderSize = request.renderSize;
    composition.frameRate = kFrameRate;
    composition.tracks.resize(kTracks);

    qint64 cursor = 0;
    for (qsizetype i = 0; i < laid.size(); ++i) {
        const LaidClip& clip = laid[i];
        const int track = int(i % kTracks);
        QList<MediaCompositionSegment>& segments = composition.tracks[track].segments;
        if (clip.freeze) {
            FreezeRequest freeze = *clip.freeze;
            freeze.track = track;
            freeze.segment += segments.size();
            result.freezes.append(freeze);
        }
        for (MediaCompositionSegment segment : clip.track.segments) {
            segment.target.start += cursor;
            segments.append(segment);
        }
        result.placed.append({track, {cursor, clip.length}, {cursor, clip.motion}, clip.framing.start, clip.framing.end});
        cursor += clip.length - (i + 1 < laid.size() ? result.fade : 0);
    }
    composition.instructions = ClipInstructions::instructions(result.placed, result.fade, request.transitionStyle);

    result.overlays = CompositorOverlays::overlayTool(request.clips, result.placed, MediaTimeRange::seconds(result.fade),
                                                      request.overlays, result.totalSeconds(), request.renderSize);
    result.sound = request.sound;
    result.musicStart = request.musicStart;
    return result;
}

std::expected<QList<ClipFacts>, CompositorError> readFacts(const QList<ClipSource>& clips)
{
    QList<QString> paths;
    for (const ClipSource& clip : clips) {
        if (clip.drawn)
            continue;
        paths.append(clip.path);
        if (clip.extend == ClipExtendMode::pingPong && clip.pingPongReversePath)
            paths.append(*clip.pingPongReversePath);
    }
    const QList<std::expected<MediaInfo, MediaError>> probed = Media::probeAll(paths);
    qsizetype next = 0;
    QList<ClipFacts> all;
    for (const ClipSource& clip : clips) {
        if (clip.drawn) {
            ClipFacts facts;
            facts.seconds = clip.drawn->seconds();
            facts.naturalSize = clip.drawn->frameSize();
            all.append(facts);
            continue;
        }
        const auto& info = probed[next++];
        if (!info)
            return std::unexpected(CompositorError::fromMedia(info.error()));
        ClipFacts facts;
        const MediaStreamInfo* video = info->firstVideo();
        facts.hasVideo = video != nullptr;
        if (video) {
            facts.seconds = ClipFacts::pictureSeconds(*info, *video);
            facts.naturalSize = video->naturalSize;
            facts.bitDepth = video->bitDepth;
            facts.pictureBytes = video->pictureBytes;
            facts.preferredTransform = video->displayMatrix;
        }
        // A backward rendering without video is no error: the backward passes then play forward.
        if (clip.extend == ClipExtendMode::pingPong && clip.pingPongReversePath) {
            const auto& reverse = probed[next++];
            if (!reverse)
                return std::unexpected(CompositorError::fromMedia(reverse.error()));
            if (const MediaStreamInfo* reverseVideo = reverse->firstVideo())
                facts.reverse = ClipFacts::Reverse{
                    *clip.pingPongReversePath, ClipFacts::pictureSeconds(*reverse, *reverseVideo)};
        }
        all.append(facts);
    }
    return all;
}

std::optional<QString> lostToDamage(const ClipSpan& look, std::stop_token stop)
{
    MediaFrameRequest request;
    request.seconds = std::max(look.inPoint, 0.0);
    request.maxSize = QSize(kDamageCheckSide, kDamageCheckSide);
    request.notBefore = true;
    // The first picture from the in-point on answers, and a run of one at a key picture's own time
    // decodes that key picture alone.
    auto reader = MediaFrameReader::open(look.path, 1, std::move(stop),
                                         MediaDecodingPlace{request.maxSize, Media::kMostGrabDecoderBytes, 1});
    if (!reader)
        return std::nullopt;  // the film's own open says why
    const auto picture = (*reader)->pick(request);
    if (picture && (*reader)->pickedSeconds() <= look.outPoint + kSameSourceTime)
        return std::nullopt;
    if (!picture && picture.error().code == MediaError::Code::decodeFailed
        && picture.error().detail.startsWith(QLatin1String("its pictures are damaged")))
        return picture.error().detail;
    const MediaDamage damage = (*reader)->damage();
    if (!damage.any() || (!picture && picture.error().code != MediaError::Code::noFrame))
        return std::nullopt;
    return QStringLiteral("its pictures are damaged %1, and none from the in-point to the end of its shot is whole")
        .arg(damage.span());
}

std::vector<std::optional<QString>> lostToDamage(const QList<ClipSpan>& starts, std::stop_token stop,
                                                 QList<qint64> pictureBytes)
{
    std::vector<std::optional<QString>> lost(starts.size());
    if (starts.isEmpty())
        return lost;
    if (pictureBytes.size() != starts.size()) {
        QList<QString> paths;
        for (const ClipSpan& start : starts)
            paths.append(start.path);
        pictureBytes.clear();
        for (const auto& info : Media::probeAll(paths, stop)) {
            const MediaStreamInfo* video = info ? info->firstVideo() : nullptr;
            pictureBytes.append(video ? video->pictureBytes : 0);
        }
    }
    qint64 largest = 0;
    for (qint64 bytes : pictureBytes)
        if (lookReaderBytes(bytes) > 0)
            largest = std::max(largest, bytes);
    DamageLookShare share(FrameBudget::looksShare(largest, Tasks::cores()));
    Tasks checks(static_cast<int>(std::min<qsizetype>(starts.size(), std::max(Tasks::cores(), 1))));
    for (qsizetype i = 0; i < starts.size(); ++i)
        checks.run([&, i](std::stop_token) {
            const qint64 held = lookReaderBytes(pictureBytes[i]);
            if (!share.take(held, stop))
                return;
            lost[i] = lostToDamage(starts[i], stop);
            share.give(held);
        });
    checks.waitForAll();
    return lost;
}

std::expected<Composed, CompositorError> compose(const Request& request, const QString& outputPath,
                                                 const Progress& progress, std::stop_token stop)
{
    if (request.clips.isEmpty())
        return std::unexpected(CompositorError::emptyTimeline());
    if (stop.stop_requested())
        return std::unexpected(CompositorError::cancelled());
    const auto facts = readFacts(request.clips);
    if (!facts)
        return std::unexpected(facts.error());
    auto planned = plan(request, *facts);
    if (!planned)
        return std::unexpected(planned.error());

    // Found part way, a clip's damage would cost the whole written film: each clip shows a picture
    // at its in-point before the first frame is.
    QList<ClipSpan> starts;
    QList<qint64> pictureBytes;
    for (qsizetype i = 0; i < request.clips.size(); ++i) {
        const ClipSource& clip = request.clips[i];
        const double inPoint = std::max(clip.inPoint, 0.0);
        const ClipSpan start{clip.path, inPoint,
                             clip.maxDuration ? inPoint + *clip.maxDuration : std::numeric_limits<double>::infinity()};
        if (!clip.drawn && !starts.contains(start)) {
            starts.append(start);
            pictureBytes.append((*facts)[i].pictureBytes);
        }
    }
    const std::vector<std::optional<QString>> lost = lostToDamage(starts, stop, pictureBytes);
    if (stop.stop_requested())
        return std::unexpected(CompositorError::cancelled());
    for (qsizetype i = 0; i < starts.size(); ++i)
        if (lost[i])
            return std::unexpected(CompositorError::exportFailed(
                QStringLiteral("%1 has no usable footage at the chosen in-point: %2").arg(fileName(starts[i].path), *lost[i])));

    // A held frame is drawn in the film from one picture of its source.
    for (const FreezeRequest& freeze : planned->freezes) {
        MediaCompositionSegment& segment = planned->composition.tracks[freeze.track].segments[freeze.segment];
        segment.path = freeze.sourcePath;
        segment.drawn = FreezeFrameClip::source(freeze.sourcePath, freeze.frameSeconds, freeze.naturalSize);
    }

    // Picture, sound and tags go into the film in one pass: the film is written once.
    const int rate = planned->composition.frameRate;
    const double seconds = rate > 0 ? double(planned->composition.frameCount()) / rate : 0;
    auto sound = AudioMuxer::soundtrack(seconds, planned->sound, planned->musicStart, stop);
    if (!sound)
        return std::unexpected(muxFailure(sound.error()));
    MediaCompositionRenderer renderer;
    renderer.videoBitRate = FileSizeCap::firstPassBitRate(request.fileSizeCapMB, seconds,
                                                          KenBurnsVideoWriter::bitRate(request.renderSize),
                                                          sound->audio ? sound->audio->bitRate : 0);
    renderer.sound = sound->audio;
    renderer.tags = request.tags;
    if (planned->overlays)
        renderer.drawOver = [&overlays = *planned->overlays](QImage& frame, double seconds) {
            overlays.drawOver(frame, seconds);
        };
    if (auto written = renderer.write(planned->composition, outputPath, progress, stop); !written)
        return std::unexpected(CompositorError::fromMedia(written.error()));
    return Composed{sound->musicLeftOut};
}

}  // namespace ClipCompositor
