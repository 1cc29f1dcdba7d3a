#include "Platform/Media/MediaCompositionRenderer.h"

#include "Platform/FrameBudget.h"
#include "Platform/ImageRecycler.h"
#include "Platform/Media/MediaCompositionPlacer.h"
#include "Platform/Media/MediaCompositionPlanes.h"
#include "Platform/Media/MediaDrawnSource.h"
#include "Platform/Media/MediaFFmpeg.h"
#include "Platform/Media/MediaFrameReader.h"
#include "Platform/Media/MediaPictureScaler.h"
#include "Platform/Media/MediaReadProcess.h"
#include "Platform/Media/MediaReaderPictures.h"
#include "Platform/Media/MediaWriter.h"
#include "Platform/OrderedFrameQueue.h"
#include "Platform/ProcessMemory.h"
#include "Platform/Tasks.h"

#include <QPainter>
#include <QScopeGuard>

extern "C" {
#include <libavutil/buffer.h>
#include <libavutil/frame.h>
}

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <chrono>
#include <tuple>
#include <vector>

namespace {

// The clips that wait for another's decoder to go before they open theirs: they only wait, and
// each waits on a clip whose opening came before its own, so a few threads serve them in turn.
// Never torn down, as the frame workers are not.
Tasks& handoverWaits()
{
    static Tasks* pool = new Tasks(4);
    return *pool;
}

// The drawn sources being prepared: a still's preparing waits on its reader, a process of its own
// that decodes on a core, so as many run at once as there are cores, and at least two, so that
// one still a reader takes long over does not hold up the next shot's.
Tasks& preparations()
{
    static Tasks* pool = new Tasks(std::max(2, Tasks::cores()));
    return *pool;
}

using DrawnFrame = std::expected<MediaVideoFrame, MediaError>;

// The most frames composed ahead of the encoder, however many cores there are: the decoders walk
// their sources one frame after another, so more workers than this only wait their turn, and
// x264's frame threads hold frames enough of their own. Ten held a mixed film of grainy clips and
// photos some 30 MB higher at its peak than five, and it went no faster.
constexpr int kMostFramesInFlight = 5;

// The most frames in flight while clips are read in reader programs: half a second of a phone's
// 4K clips as x264 encodes them beside their readers on eight cores.
constexpr int kFramesAheadOfReaders = 24;

// The first frame after the last that shows a clip read in a reader program; 0 where none does.
template <typename Lanes>
qint64 readerClipsEnd(const Lanes& clips)
{
    qint64 end = 0;
    for (const auto* lane : clips)
        if (lane->readerPicture > 0)
            end = std::max(end, lane->lastFrame + 1);
    return end;
}

// What a frame holds while it is made: its picture for the encoder and up to two decoded
// sources; a drawn one also its canvas and the sources converted for drawing.
qint64 bytesWhileMade(QSize size, bool drawn)
{
    const qint64 converted = FrameBudget::convertedFrameBytes(size);
    return drawn ? qint64(size.width()) * size.height() * 4 * 3 + converted : converted * 3;
}

int defaultFramesInFlight(QSize size)
{
    return std::min(OrderedFrames::defaultWindow(FrameBudget::convertedFrameBytes(size)), kMostFramesInFlight);
}

// A source's frames are decoded one after another however many workers draw, and at most two
// sources play at once: without threads of its own, its decoder would hold every frame up.
constexpr int kDecodeThreads = 4;
// …but each frame thread holds a picture and tables of its own, some 60 MB more for two at 4K and
// 10 bits: a decoder that would hold more than this at four threads is the reader program's, or,
// where its pictures' bytes are not known, gets the frame budget's count here.
constexpr qint64 kLargeDecoderBytes = qint64(200) << 20;
// A clip decoded in the reader program gets as many decoder threads as the readers' share of the
// frame budget holds at one reader (FrameBudget::readersShare), up to one a core: for a phone's
// 4K HEVC clips at 10 bits, two on two cores, three on four, six on eight, nine on fifteen. Held
// to half the cores and at most five, a phone's film of such clips kept 2.7 of eight cores
// decoding with four and the encoder waited on its clips' pictures for a sixth of the film, with
// the share holding room for six.
int readerDecodeThreads(int cores, qint64 pictureBytes)
{
    return FrameBudget::readerThreadsWithin(pictureBytes, cores, FrameBudget::readersShare(pictureBytes, cores));
}

// What a ticket handed over shows: its picture placed on the frame's planes, or, where it could
// not be placed, as decoded.
struct HandedPicture {
    MediaFFmpeg::FramePtr placed;
    MediaFramePicture decoded;
};

struct TailShot {
    MediaFrameRequest request;
    QTransform transform;
    bool moving = false;
};

// One source as one track plays it. Frames ask for its pictures in film order, so its decoder
// only walks forward; each frame waits for its turn (its ticket), which keeps that order although
// frames are drawn on several workers. Tickets are handed out in frame order, so the earliest
// frame not yet drawn never waits, and no frame waits for ever. A drawn source has no decoder to
// keep in order: its frames are drawn side by side once it is prepared.
struct Lane {
    QString path;
    std::shared_ptr<const MediaDrawnSource> drawn;
    qint64 tickets = 0;  // how many frames use it: the last one lets the decoder go
    std::atomic<qint64> drawnFrames = 0;  // of a drawn source: the last lets what it keeps go
    bool prepared = false;                // of a drawn source, under `lock`
    qint64 preparedBytes = 0;             // of a drawn source: what preparing it holds till it is let go
    std::atomic<qint64>* stillsHeld = nullptr;  // of the film's drawn sources: this one's counted till then

    std::mutex lock;
    std::condition_variable turned;
    qint64 nextTicket = 0;
    std::unique_ptr<MediaFrameReader> reader;
    std::optional<MediaError> failed;
    std::atomic<int>* decodersOpen = nullptr;  // of the film's clips: this one's counted till it goes
    QSize frameSize;                           // of a clip: its stored pictures…
    int bitDepth = 8;                          // …and their samples' bits

    // The first frame that uses it, and what its first tickets ask of it.
    qint64 firstFrame = 0;
    std::vector<MediaFrameRequest> aheadRequests;
    // Opens the reader and picks the first tickets' pictures, on a worker ahead of their frames;
    // each of those turns waits for its picture and takes it, and later turns wait for the
    // worker to be done with the reader.
    std::future<void> opening;
    std::deque<std::expected<MediaFramePicture, MediaError>> ahead;  // under `lock`
    bool aheadDone = false;                                          // under `lock`

    // A large clip the next one crossfades with hands its decoder over: in the turn before the
    // crossfade it decodes the pictures of its tickets from `tailFrom` on all at once, places them
    // on planes of the frame's size, and lets its decoder go; the next clip's decoder opens only
    // then (`waitsFor`), so that two are never open together. A clip the next follows at a cut, or
    // after a stretch of the film without either, lets it open once its last picture is taken.
    int decodeThreads = kDecodeThreads;
    bool largeDecoder = false;  // of a clip: its decoder takes the large decoders' thread count
    QSize pictureBox;  // of a clip decoded in the reader program: its pictures fit it…
    qint64 readerPicture = 0;  // …and its decoder's pictures hold this each there
    double largestScale = 0;  // of a clip: the most its stored pixels are enlarged on the film
    QRectF shownPart;         // of a clip: the stored pixels any frame shows of it…
    QRectF band = kWholeStoredPicture;  // …and the part its reader program hands back, as fractions
    qint64 decoderBytes = 0;  // of a clip: what its decoder holds, as the frame budget counts it
    qint64 tailFrom = -1;     // -1: it hands nothing over
    qint64 lastFrame = 0;     // the last frame that uses it
    qint64 overlapFrame = 0;  // the first frame it shares with `next`
    std::vector<TailShot> tailShots;
    std::vector<HandedPicture> tail;  // under the turns
    Lane* next = nullptr;             // the clip after it on the film, of another track
    Lane* waitsFor = nullptr;         // the clip whose decoder goes before this one's opens
    bool letGo = false;               // under `lock`: a clip waiting for it may open

    Lane() = default;
    Lane(const Lane&) = delete;
    Lane& operator=(const Lane&) = delete;
    ~Lane()
    {
        if (opening.valid())
            opening.wait();
    }
};

// Opening a clip and decoding its first pictures takes a while: a tenth of a second for the first
// alone, and a grainy clip's first pictures can be a megabyte and more each, which its decoder's
// threads take a tenth of a second over. The encoder waited for them at every clip's start, nine
// seconds of a 40-second film of twelve such clips. So each clip is opened this long of the film
// before its first frame is asked for (the film is made three times as fast as it plays, or more)…
constexpr double kClipOpenAheadSeconds = 4.0;
// …but only one clip at a time beyond the frames already asked for, so that a film of short
// clips does not hold a decoder open for each clip of the coming seconds, and no clip while two
// clips' decoders are open (a crossfade's, say): a third held a film of crossfading clips 40 MB
// higher at its peak…
constexpr size_t kSourcesOpenedAhead = 1;
constexpr int kMostDecodersOpenAhead = 2;
// …and a clip opened while no other clip's decoder is open goes on to decode its first pictures,
// as many as these hold, while the film before it is still being made. Together they took that
// film's waits from nine seconds to four; sixteen pictures took them to one, for 45 MB more at its
// peak. Beside another decoder they would add to the film's highest moments, so there it decodes
// only its first picture ahead.
constexpr size_t kMostPicturesAhead = 8;
constexpr qint64 kAheadPicturesBytes = qint64(25) << 20;
// A clip that follows another after this much of the film without either (a photo between them,
// say) opens once the one before has let its decoder go, and then decodes its first pictures
// ahead as the first clip does: the film's frames in between give it the time, and its decoder
// never stands beside another's. In a film of grainy 1080p clips with photos between them, the
// two decoders together were its highest moments, 60 MB above the rest.
constexpr double kGapForOpeningAloneSeconds = 1.0;
// Drawn sources are prepared by what they hold, not by film time: in the order of their first
// frames, as many at once as the frame budget's share for stills ahead holds, counted from their
// start to their last frame. A phone's HEIC photo costs its reader a second or more, as long as
// its shot takes to make on a large machine; prepared a few seconds of the film ahead and two at a
// time, one still reader ran at a time through the photos of a phone's film and the encoder waited
// on it. Time told nothing of what a photo costs (a 48 MP photo takes its reader twice as long as
// a 12 MP one), and a film made fast needs its photos further ahead in film time than a slow one.
qint64 stillsAheadBudget(int decodersOpen, bool largeDecoders)
{
    if (decodersOpen == 0)
        return FrameBudget::kStillsAheadBytes;
    return largeDecoders ? 0 : FrameBudget::kStillsAheadBesideClipsBytes;
}

// What a decoded picture holds: the buffers its planes are in (a picture has no more planes
// than `buf` names).
qint64 pictureBytes(const AVFrame* frame)
{
    qint64 bytes = 0;
    for (const AVBufferRef* buffer : frame->buf)
        if (buffer)
            bytes += qint64(buffer->size);
    return bytes;
}

class Turn {
public:
    Turn(Lane& lane, qint64 ticket)
        : m_lane(lane)
    {
        std::unique_lock guard(lane.lock);
        lane.turned.wait(guard, [&] { return lane.nextTicket == ticket; });
    }
    ~Turn()
    {
        {
            std::lock_guard guard(m_lane.lock);
            ++m_lane.nextTicket;
        }
        m_lane.turned.notify_all();
    }
    Turn(const Turn&) = delete;
    Turn& operator=(const Turn&) = delete;

private:
    Lane& m_lane;
};

// One layer of one frame, as the instruction places it.
struct Layer {
    int track = 0;
    const MediaCompositionSegment* segment = nullptr;
    QTransform transform;
    double opacity = 1;
    bool moving = false;  // its transform changes somewhere in the instruction
};

// The layers a frame draws, bottom first. Invisible layers and tracks in a gap are left out,
// so nothing is decoded for them.
std::vector<Layer> layersAt(const MediaComposition& composition, qint64 tick)
{
    std::vector<Layer> layers;
    const MediaCompositionInstruction* instruction = composition.instructionAt(tick);
    if (!instruction)
        return layers;
    for (auto it = instruction->layers.crbegin(); it != instruction->layers.crend(); ++it) {
        if (it->track < 0 || it->track >= composition.tracks.size())
            continue;
        const MediaCompositionSegment* segment = composition.tracks[it->track].segmentAt(tick);
        const double opacity = it->opacityAt(tick);
        if (!segment || opacity <= 0)
            continue;
        const bool moving = std::any_of(it->transforms.begin(), it->transforms.end(),
                                        [](const MediaRamp<QTransform>& ramp) { return ramp.from != ramp.to; });
        layers.push_back({it->track, segment, it->transformAt(tick), opacity, moving});
    }
    return layers;
}

qint64 frameTick(qint64 index, int frameRate)
{
    return qint64(std::llround(double(index) * MediaTimeRange::ticksPerSecond / frameRate));
}

// The box a picture is decoded into: no larger than the transform shows it, so a 4K source in a
// small film is not converted at full size first.
QSize decodeBox(const QSize& frameSize, const QTransform& transform)
{
    const double scale = std::max(std::hypot(transform.m11(), transform.m12()), std::hypot(transform.m21(), transform.m22()));
    if (!(scale > 0) || scale >= 1 || frameSize.isEmpty())
        return {};
    return QSize(int(std::ceil(frameSize.width() * scale)) + 1, int(std::ceil(frameSize.height() * scale)) + 1);
}

struct Need {
    Lane* lane = nullptr;
    qint64 ticket = 0;
    Layer layer;
};

MediaFrameRequest requestFor(const Layer& layer, qint64 tick)
{
    MediaFrameRequest request;
    request.seconds = layer.segment->sourceSecondsAt(tick);
    request.storedOrientation = true;
    request.maxSize = decodeBox(layer.segment->frameSize, layer.transform);
    return request;
}

// What one layer of a frame shows: a decoded picture, one placed on the frame's planes already
// (whose layer's transform it then carries), or what its drawn source made.
struct Picked {
    MediaFramePicture decoded;
    MediaFFmpeg::FramePtr placed;
    MediaDrawnPicture drawn;

    const AVFrame* planes() const
    {
        return placed ? placed.get() : drawn.planes ? drawn.planes->picture() : decoded.decoded();
    }
    // The part of its source's stored picture that `planes` or the picture's image holds.
    QRectF shows() const { return placed || drawn.planes ? kWholeStoredPicture : decoded.shows(); }
};

// Lets the clip waiting for this one's decoder open its own.
void letGo(Lane& lane)
{
    {
        std::lock_guard guard(lane.lock);
        lane.letGo = true;
    }
    lane.turned.notify_all();
}

// Lets a clip's decoder go, and the clip waiting for it open its own. What the decoder freed goes
// back to the system first: its tables lie in the arenas between blocks still in use, where the
// next decoder's threads need not find them, and a portrait 4K HEVC film peaked at 729 to 836 MB
// with them kept and at 692 to 699 MB with them given back.
void closeDecoder(Lane& lane)
{
    lane.reader.reset();
    ProcessMemory::giveBackFreed();
    --*lane.decodersOpen;
    letGo(lane);
}

// The transform that shows a picture of `pictureSize` as its layer does, from its pixels into the
// frame's: the picture holds the part `shows` of its clip's stored picture.
QTransform pictureToFrame(QSize pictureSize, const QRectF& shows, QSize frameSize, const QTransform& layer)
{
    const QSizeF whole = frameSize.isEmpty() ? QSizeF(pictureSize.width() / shows.width(), pictureSize.height() / shows.height())
                                             : QSizeF(frameSize);
    const QRectF part(shows.x() * whole.width(), shows.y() * whole.height(), shows.width() * whole.width(),
                      shows.height() * whole.height());
    return QTransform::fromScale(part.width() / pictureSize.width(), part.height() / pictureSize.height())
        * QTransform::fromTranslate(part.x(), part.y()) * layer;
}
QTransform pictureToFrame(const AVFrame& decoded, const QRectF& shows, QSize frameSize, const QTransform& layer)
{
    return pictureToFrame(QSize(decoded.width, decoded.height), shows, frameSize, layer);
}

// The stored pixels of its clip a layer shows on a frame of `size`, and a few about them for the
// scalers' neighbourhoods.
QRectF shownOf(const Layer& layer, QSize size)
{
    const QSize stored = layer.segment->frameSize;
    bool invertible = false;
    const QTransform toStored = layer.transform.inverted(&invertible);
    const QRectF all(QPointF(0, 0), QSizeF(stored));
    if (!invertible || stored.isEmpty())
        return all;
    constexpr double kAbout = 16;
    return toStored.mapRect(QRectF(QPointF(0, 0), QSizeF(size))).adjusted(-kAbout, -kAbout, kAbout, kAbout) & all;
}

// The band of a clip's stored pictures its reader program hands back: what its frames show of them,
// where that is far less than the whole (a portrait clip filling a landscape film shows a third of
// its rows), so that the reader scales, and this program takes, no more.
QRectF readerBand(const QRectF& shownPart, QSize stored)
{
    constexpr double kWorthABand = 0.75;
    if (stored.isEmpty() || shownPart.isEmpty()
        || shownPart.width() * shownPart.height() > kWorthABand * stored.width() * stored.height())
        return kWholeStoredPicture;
    return MediaPictureWire::partOf(shownPart, stored) & kWholeStoredPicture;
}

// A picture the planes cannot take as it is (colours past BT.709's, as a phone's HLG clip comes
// back from its reader), drawn on the frame's planes as a frame of it alone is drawn: where it
// covers the whole frame, what the crossfade shows of it is the same. Null where it does not.
MediaFFmpeg::FramePtr drawnOnPlanes(const MediaFramePicture& picture, QSize frameSize, const QTransform& layer,
                                    const MediaCompositionPlanes& planes)
{
    const QSize size = planes.pool().size();
    auto image = picture.toImage();
    if (!image || image->isNull() || size.isEmpty())
        return nullptr;
    const QTransform toFrame = pictureToFrame(image->size(), picture.shows(), frameSize, layer);
    const QRectF covered = toFrame.mapRect(QRectF(QPointF(0, 0), QSizeF(image->size())));
    if (covered.left() > 0.5 || covered.top() > 0.5 || covered.right() < size.width() - 0.5
        || covered.bottom() < size.height() - 0.5)
        return nullptr;
    QImage canvas(size, QImage::Format_RGB32);
    if (canvas.isNull())
        return nullptr;
    canvas.fill(Qt::black);
    {
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setTransform(toFrame);
        painter.drawImage(0, 0, *image);
    }
    auto converted = MediaVideoFrame::fromImage(canvas, &planes.pool());
    if (!converted || !converted->picture())
        return nullptr;
    return MediaFFmpeg::FramePtr(av_frame_clone(converted->picture()));
}

// Decodes the tickets' pictures from `tailFrom` on, places each on the frame's planes and lets the
// decoder go. In a turn of the lane, with the reader the lane's alone.
// Pictures that cannot be placed (colours of another matrix, say) would be held as decoded, larger
// than the decoder: the clip then keeps its decoder, and the next opens beside it. A clip decoded
// in the reader program draws them on the planes instead, since the next clip's reader would
// otherwise decode beside its own, past what the readers may hold together.
void handOver(Lane& lane, const MediaCompositionPlanes& planes)
{
    for (const TailShot& shot : lane.tailShots) {
        auto picture = lane.reader->pick(shot.request);
        if (!picture) {
            lane.failed = picture.error();
            break;
        }
        const AVFrame* decoded = picture->decoded();
        MediaFFmpeg::FramePtr frame;
        if (decoded && decoded->width > 0 && decoded->height > 0) {
            const QTransform toFrame = pictureToFrame(*decoded, picture->shows(), lane.frameSize, shot.transform);
            if (MediaCompositionPlacer::suits(*decoded, toFrame, planes.pool().size())) {
                frame = planes.pool().take();
                if (frame && !MediaCompositionPlacer::place(*decoded, toFrame, *frame))
                    frame.reset();
            } else if (!lane.pictureBox.isEmpty()) {
                frame = drawnOnPlanes(*picture, lane.frameSize, shot.transform, planes);
            }
        }
        if (!frame && lane.tail.empty()) {
            // Picked again in the tickets' own turns: the reader is where it was.
            lane.tailFrom = -1;
            letGo(lane);
            return;
        }
        HandedPicture handed;
        handed.placed = std::move(frame);
        if (!handed.placed)
            handed.decoded = std::move(*picture);
        lane.tail.push_back(std::move(handed));
    }
    closeDecoder(lane);
}

// Started before any frame that uses the lane.
void startOpening(Lane& lane, std::stop_token stop)
{
    if (lane.drawn) {
        auto task = std::make_shared<std::packaged_task<void()>>([&lane, stop] {
            if (!stop.stop_requested())
                lane.drawn->prepare();
            {
                std::lock_guard guard(lane.lock);
                lane.prepared = true;
            }
            lane.turned.notify_all();
        });
        lane.opening = task->get_future();
        preparations().run([task](std::stop_token) { (*task)(); });
        return;
    }
    auto task = std::make_shared<std::packaged_task<void()>>([&lane, stop] {
        const auto give = [&lane](std::expected<MediaFramePicture, MediaError> picture) {
            {
                std::lock_guard guard(lane.lock);
                lane.ahead.push_back(std::move(picture));
            }
            lane.turned.notify_all();
        };
        if (Lane* before = lane.waitsFor) {
            std::unique_lock guard(before->lock);
            while (!before->letGo && !stop.stop_requested())
                before->turned.wait_for(guard, std::chrono::milliseconds(50));
        }
        if (stop.stop_requested()) {
            give(std::unexpected(MediaError{MediaError::Code::cancelled, lane.path, {}}));
        } else if (auto opened = MediaFrameReader::open(
                       lane.path, lane.decodeThreads, stop,
                       MediaDecodingPlace{lane.pictureBox, 0, 0, lane.band});
                   !opened) {
            give(std::unexpected(opened.error()));
        } else {
            lane.reader = std::move(*opened);
            // Beside another clip's decoder, only the first picture: the later tickets pick theirs
            // once the worker is done with the reader.
            const bool alone = *lane.decodersOpen <= 1;
            qint64 held = 0;
            for (const MediaFrameRequest& request : lane.aheadRequests) {
                auto picture = lane.reader->pick(request);
                const bool failed = !picture;
                const qint64 bytes = failed ? 0 : pictureBytes(picture->decoded());
                held += bytes;
                give(std::move(picture));
                // The next picture is about as large as this one: stop before it would pass the bytes.
                if (failed || !alone || held + bytes > kAheadPicturesBytes)
                    break;
            }
        }
        {
            std::lock_guard guard(lane.lock);
            lane.aheadDone = true;
        }
        lane.turned.notify_all();
    });
    lane.opening = task->get_future();
    // A clip waiting for another's decoder to go waits on a pool of its own, not on a frame
    // worker that the clip before it needs to finish.
    if (lane.waitsFor)
        handoverWaits().run([task](std::stop_token) { (*task)(); });
    else
        OrderedFrames::start([task] { (*task)(); });
}


// The picture a drawn source makes for a layer, on planes of the frame's size when the frame may
// be made on planes; the source lets go of what it keeps after its lane's last frame.
std::expected<MediaDrawnPicture, MediaError> draw(Lane& lane, const Need& need, qint64 tick,
                                                  const MediaCompositionPlanes* planes, std::stop_token stop)
{
    {
        std::unique_lock guard(lane.lock);
        lane.turned.wait(guard, [&] { return lane.prepared; });
    }
    std::expected<MediaDrawnPicture, MediaError> picture =
        stop.stop_requested() ? std::unexpected(MediaError{MediaError::Code::cancelled, lane.path, {}})
                              : lane.drawn->picture(need.layer.segment->sourceSecondsAt(tick), planes);
    if (++lane.drawnFrames == lane.tickets) {
        lane.drawn->release();
        if (lane.stillsHeld)
            *lane.stillsHeld -= lane.preparedBytes;
    }
    return picture;
}

// The picture a layer shows, picked in its lane's turn and converted after it, so that the next
// frame's decoding need not wait for this one's scaling; a handed-over ticket's was made already.
std::expected<Picked, MediaError> pick(Lane& lane, const Need& need, qint64 tick, const MediaCompositionPlanes& planes,
                                       std::stop_token stop)
{
    Turn turn(lane, need.ticket);
    // Whatever ends this turn, a clip waiting for this one's decoder is let go once no more of its
    // pictures are to come from it.
    const auto failing = [&](const MediaError& error) -> std::expected<Picked, MediaError> {
        letGo(lane);
        return std::unexpected(error);
    };
    const bool last = need.ticket == lane.tickets - 1;
    if (lane.tailFrom >= 0 && need.ticket >= lane.tailFrom) {
        if (stop.stop_requested())
            return failing(MediaError{MediaError::Code::cancelled, lane.path, {}});
        if (lane.failed)
            return failing(*lane.failed);
        const size_t at = size_t(need.ticket - lane.tailFrom);
        if (at >= lane.tail.size())
            return failing(MediaError{MediaError::Code::decodeFailed, lane.path, QStringLiteral("no picture")});
        Picked picked;
        picked.placed = std::move(lane.tail[at].placed);
        picked.decoded = std::move(lane.tail[at].decoded);
        return picked;
    }
    std::optional<std::expected<MediaFramePicture, MediaError>> picture;
    if (size_t(need.ticket) < lane.aheadRequests.size()) {
        std::unique_lock guard(lane.lock);
        lane.turned.wait(guard, [&] { return !lane.ahead.empty() || lane.aheadDone; });
        if (!lane.ahead.empty()) {
            picture = std::move(lane.ahead.front());
            lane.ahead.pop_front();
        }
    }
    const bool handsOver = lane.tailFrom > 0 && need.ticket == lane.tailFrom - 1;
    if (!picture || last || handsOver)
        lane.opening.wait();  // the worker is done with the reader
    if (stop.stop_requested())
        return failing(MediaError{MediaError::Code::cancelled, lane.path, {}});
    if (lane.failed)
        return failing(*lane.failed);
    if (!picture)
        picture = lane.reader->pick(requestFor(need.layer, tick));
    if (last)
        closeDecoder(lane);
    if (!*picture) {
        lane.failed = picture->error();
        return failing(picture->error());
    }
    if (handsOver)
        handOver(lane, planes);
    Picked picked;
    picked.decoded = std::move(**picture);
    return picked;
}

// A layer's picture for drawing in RGB: a drawn source that made it on planes draws it again as an
// image, since its planes were made for a frame that turned out to need drawing.
std::expected<QImage, MediaError> pictureImage(const Need& need, const Picked& picked, qint64 tick)
{
    if (picked.placed) {
        // Drawn at the frame's size, where its layer's transform has put it already.
        thread_local MediaPictureScaler scaler;
        auto image = scaler.scaled(picked.placed.get(), QSize(picked.placed->width, picked.placed->height));
        if (!image)
            return std::unexpected(MediaError{MediaError::Code::decodeFailed, need.lane->path, image.error()});
        return std::move(*image);
    }
    if (!need.lane->drawn)
        return picked.decoded.toImage();
    if (!picked.drawn.image.isNull() || !picked.drawn.planes)
        return picked.drawn.image;
    auto again = need.lane->drawn->picture(need.layer.segment->sourceSecondsAt(tick), nullptr);
    if (!again)
        return std::unexpected(again.error());
    return std::move(again->image);
}

// A layer that is the whole frame as it was decoded: its picture can go to the encoder as it
// is, with neither drawing nor a round trip through RGB.
bool showsWholeFrame(const Layer& layer, QSize size)
{
    return layer.opacity >= 1 && layer.transform.isIdentity() && layer.segment->frameSize == size;
}

// The frame composed on the decoded planes when its layers allow it: none when they do not. A
// picture the planes cannot show as it is (10-bit, shrunk, turned, cropped from a larger one) is
// first placed on planes of the frame's own in one scaling pass. One that moves is left to drawing:
// placing crops on whole pixels, and a pan would step by them.
std::optional<MediaVideoFrame> onPlanes(const MediaCompositionPlanes& planes, const std::vector<Need>& needs,
                                        const std::vector<Picked>& picked)
{
    std::vector<MediaPlaneLayer> layers;
    std::vector<MediaFFmpeg::FramePtr> placed;
    for (size_t k = 0; k < needs.size(); ++k) {
        const AVFrame* decoded = picked[k].planes();
        const Layer& layer = needs[k].layer;
        if (!decoded || decoded->width < 1 || decoded->height < 1)
            return std::nullopt;
        if (picked[k].placed) {
            layers.push_back({decoded, QTransform(), layer.opacity});
            continue;
        }
        MediaPlaneLayer planeLayer{
            decoded, pictureToFrame(*decoded, picked[k].shows(), layer.segment->frameSize, layer.transform), layer.opacity};
        if (!planes.suits({planeLayer})) {
            if (layer.moving || !MediaCompositionPlacer::suits(*decoded, planeLayer.toFrame, planes.pool().size()))
                return std::nullopt;
            MediaFFmpeg::FramePtr frame = planes.pool().take();
            if (!frame || !MediaCompositionPlacer::place(*decoded, planeLayer.toFrame, *frame))
                return std::nullopt;
            planeLayer = {frame.get(), QTransform(), layer.opacity};
            placed.push_back(std::move(frame));
        }
        layers.push_back(planeLayer);
    }
    if (layers.size() == 1 && layers.front().opacity >= 1 && (!placed.empty() || picked.front().placed))
        return MediaVideoFrame::fromDecoded(*layers.front().picture);
    if (!planes.suits(layers))
        return std::nullopt;
    return planes.compose(layers);
}

}  // namespace

std::expected<void, MediaError> MediaCompositionRenderer::write(const MediaComposition& composition,
                                                                const QString& path, const Progress& progress,
                                                                std::stop_token stop) const
{
    const auto invalid = [&](const QString& why) {
        return std::unexpected(MediaError{MediaError::Code::invalidRequest, path, why});
    };
    const QSize size = composition.renderSize;
    if (size.isEmpty() || composition.frameRate < 1)
        return invalid(QStringLiteral("no frame size or rate"));
    const qint64 frames = composition.frameCount();
    if (frames < 1)
        return invalid(QStringLiteral("the film is shorter than one frame"));
    if (stop.stop_requested())
        return std::unexpected(MediaError{MediaError::Code::cancelled, path, {}});

    // Which decoders the film needs and how many frames use each, so that each goes as soon as
    // its last frame has its picture.
    std::atomic<int> decodersOpen = 0;
    std::atomic<qint64> stillsHeld = 0;  // by the drawn sources prepared or being prepared, till they are let go
    std::map<std::tuple<int, QString, const MediaDrawnSource*>, std::unique_ptr<Lane>> lanes;
    const auto laneFor = [&](const Layer& layer) -> Lane& {
        auto& lane = lanes[{layer.track, layer.segment->path, layer.segment->drawn.get()}];
        if (!lane) {
            lane = std::make_unique<Lane>();
            lane->path = layer.segment->path;
            lane->drawn = layer.segment->drawn;
            lane->decodersOpen = &decodersOpen;
            lane->frameSize = layer.segment->frameSize;
            lane->bitDepth = layer.segment->bitDepth;
            if (lane->drawn) {
                lane->preparedBytes = std::max<qint64>(0, lane->drawn->preparedBytes());
                lane->stillsHeld = &stillsHeld;
            } else {
                // Counted by its pictures' bytes where they are known: 4:2:2, 4:4:4 and alpha hold
                // more than their size at 4:2:0 says.
                const qint64 picture = layer.segment->pictureBytes;
                const qint64 stored =
                    picture > 0 ? picture : FrameBudget::storedPictureBytes(lane->frameSize, lane->bitDepth);
                lane->largeDecoder = FrameBudget::clipDecoderBytes(stored, kDecodeThreads) > kLargeDecoderBytes;
                const bool dwarfing = !lane->largeDecoder && FrameBudget::picturesDwarfFrame(lane->frameSize, size);
                if (lane->largeDecoder)
                    lane->decodeThreads = FrameBudget::largeClipDecodeThreads(Tasks::cores());
                else if (dwarfing)
                    lane->decodeThreads = FrameBudget::dwarfingClipDecodeThreads(Tasks::cores());
                lane->decoderBytes = FrameBudget::clipDecoderBytes(stored, lane->decodeThreads);
                // Such pictures are held by the frames being made till they are placed, far more
                // than those frames' own: counted with their decoder, so that the encoder gives up
                // what they hold.
                if (dwarfing)
                    lane->decoderBytes = FrameBudget::dwarfingClipDecoderBytes(stored, lane->decodeThreads)
                        + FrameBudget::kDwarfingPicturesWhileMade * stored;
                // A large decoder (4K at 10 bits), and past what even one thread's decoder may hold
                // here (8K), is the reader program's: the clip costs the film only the pictures it
                // hands back, and the encoder keeps its threads. With fewer threads of its own here
                // (two to four), a phone's film of 4K clips at 10 bits gave x264 three threads and
                // took 1.5 times what x264 alone and decoding the clips took.
                if (picture > 0 && (lane->largeDecoder || !FrameBudget::isDecodedHere(picture))) {
                    lane->pictureBox = QSize(1, 1);  // sized below, once every layer is known
                    lane->largeDecoder = false;
                    lane->decodeThreads = readerDecodeThreads(Tasks::cores(), picture);
                    lane->readerPicture = picture;
                }
            }
        }
        return *lane;
    };
    std::vector<Lane*> byFirstFrame;
    const auto shownScale = [](const QTransform& t) {
        return std::max(std::hypot(t.m11(), t.m12()), std::hypot(t.m21(), t.m22()));
    };
    for (qint64 i = 0; i < frames; ++i) {
        const qint64 tick = frameTick(i, composition.frameRate);
        for (const Layer& layer : layersAt(composition, tick)) {
            Lane& lane = laneFor(layer);
            if (lane.tickets++ == 0) {
                lane.firstFrame = i;
                byFirstFrame.push_back(&lane);
            }
            lane.lastFrame = i;
            lane.largestScale = std::max(lane.largestScale, shownScale(layer.transform));
            if (!lane.drawn)
                lane.shownPart |= shownOf(layer, size);
            if (!lane.drawn && lane.aheadRequests.size() < kMostPicturesAhead)
                lane.aheadRequests.push_back(requestFor(layer, tick));
        }
        // A clip shown beside one that started after it hands its decoder over from this ticket on.
        const std::vector<Layer> layers = layersAt(composition, tick);
        for (const Layer& earlier : layers)
            for (const Layer& later : layers) {
                Lane& a = laneFor(earlier);
                Lane& b = laneFor(later);
                if (&a == &b || a.drawn || b.drawn || b.firstFrame <= a.firstFrame)
                    continue;
                if (a.tailFrom < 0) {
                    a.tailFrom = a.tickets - 1;
                    a.next = &b;
                    a.overlapFrame = i;
                }
            }
        for (const Layer& layer : layers)
            if (Lane& lane = laneFor(layer); lane.tailFrom >= 0)
                lane.tailShots.push_back({requestFor(layer, tick), layer.transform, layer.moving});
    }
    // A clip decoded in the reader comes back at the largest size the film shows it, as a square box
    // (its turn is the reader's to apply): a portrait clip filling a landscape film is shown far
    // larger than the film's height.
    for (Lane* lane : byFirstFrame)
        if (!lane->pictureBox.isEmpty() && !lane->drawn) {
            const double scale = std::min(1.0, lane->largestScale * 1.05);
            const int side = std::max(2, int(std::ceil(std::max(lane->frameSize.width(), lane->frameSize.height()) * scale)));
            lane->pictureBox = QSize(side, side);
            lane->decoderBytes = MediaReaderPictures::heldBytes(lane->frameSize, lane->pictureBox, lane->bitDepth);
            lane->band = readerBand(lane->shownPart, lane->frameSize);
        }
    // Where two clips' decoders together hold more than the frame budget's share for them, the later
    // waits for the earlier's to go: handed over before a crossfade, or after its last picture.
    std::vector<Lane*> clips;
    for (Lane* lane : byFirstFrame)
        if (!lane->drawn)
            clips.push_back(lane);
    const qint64 usualPair =
        decodersBytes > 0 ? decodersBytes : 2 * FrameBudget::clipDecoderBytes(QSize(1920, 1080), 8, kDecodeThreads);
    const qint64 tailPicture = FrameBudget::convertedFrameBytes(size);
    qint64 openAtOnce = clips.empty() ? 0 : clips.front()->decoderBytes;
    const qint64 gapForOpeningAlone = std::llround(kGapForOpeningAloneSeconds * composition.frameRate);
    // Two clips decoded in reader programs one after the other share the readers' share of the
    // frame budget: where both readers do not fit it, they take turns as large decoders do, or,
    // where the film shows both at once and cannot hand over, decode on fewer threads.
    std::vector<int> readerThreads(clips.size(), 0);
    for (size_t k = 0; k < clips.size(); ++k)
        readerThreads[k] = clips[k]->decodeThreads;
    for (size_t k = 0; k + 1 < clips.size(); ++k) {
        Lane& a = *clips[k];
        Lane& b = *clips[k + 1];
        const bool readers = a.readerPicture > 0 && b.readerPicture > 0;
        const auto turnsOf = [&](bool mayTakeTurns) {
            return FrameBudget::readerTurns(a.readerPicture, b.readerPicture, a.decodeThreads, Tasks::cores(),
                                            mayTakeTurns);
        };
        const bool readersApart = readers && turnsOf(true).laterWaits;
        const bool large = a.decoderBytes + b.decoderBytes > usualPair || readersApart;
        // What handing over saves: the earlier clip's decoder, here or in its reader.
        const qint64 aHolds = a.decoderBytes
            + (a.readerPicture > 0 ? FrameBudget::readerBytes(a.readerPicture, a.decodeThreads) : 0);
        // Only into the later clip's first frame, so that the turn before comes before any of it.
        // Drawn over, a frame of the crossfade draws the handed pictures again; a reader's clip hands
        // them over all the same, since the other way both readers decode on fewer threads.
        const bool handsToB = a.next == &b && a.tailFrom > 0 && b.firstFrame == a.overlapFrame
            && (!drawOver || readersApart) && qint64(a.tailShots.size()) * tailPicture < aHolds / 2
            && std::none_of(a.tailShots.begin(), a.tailShots.end(), [](const TailShot& shot) { return shot.moving; });
        if (large && handsToB) {
            b.waitsFor = &a;
            openAtOnce = std::max(openAtOnce, qint64(a.tailShots.size()) * tailPicture + b.decoderBytes);
            continue;
        }
        a.tailFrom = -1;
        a.tailShots.clear();
        // Clips that overlap keep both decoders; one after the other at a cut, the next waits
        // when large, and after a gap that leaves it the time whatever its size.
        if (b.firstFrame > a.lastFrame && (large || b.firstFrame - a.lastFrame > gapForOpeningAlone))
            b.waitsFor = &a;
        if (readers && !b.waitsFor) {
            const FrameBudget::ReaderTurns together = turnsOf(false);
            readerThreads[k] = std::min(readerThreads[k], together.earlierThreads);
            readerThreads[k + 1] = std::min(readerThreads[k + 1], together.laterThreads);
        }
        openAtOnce = std::max(openAtOnce, b.waitsFor ? b.decoderBytes : a.decoderBytes + b.decoderBytes);
    }
    for (size_t k = 0; k < clips.size(); ++k)
        if (clips[k]->readerPicture > 0)
            clips[k]->decodeThreads = FrameBudget::readerThreadsWithin(
                clips[k]->readerPicture, readerThreads[k],
                FrameBudget::readersShare(clips[k]->readerPicture, Tasks::cores()));
    for (Lane* lane : clips) {
        if (lane != clips.back() || lane->tailFrom < 0)
            continue;
        lane->tailFrom = -1;
        lane->tailShots.clear();
    }
    for (Lane* lane : clips)
        if (lane->tailFrom >= 0 && qint64(lane->aheadRequests.size()) > lane->tailFrom)
            lane->aheadRequests.resize(size_t(lane->tailFrom));
    // A clip whose pictures are far larger than the film's frame (4K in a 1080p film, decoded here or
    // handed back by the reader program at the size a portrait clip filling a landscape film is
    // shown) holds its frames' pictures as a large decoder's do, each until it is placed.
    const qint64 framePicture = FrameBudget::convertedFrameBytes(size);
    const bool largeDecoders = std::any_of(clips.begin(), clips.end(), [&](const Lane* lane) {
        const QSize held =
            lane->pictureBox.isEmpty() ? lane->frameSize : MediaPictureWire::fittedSize(lane->frameSize, lane->pictureBox);
        return lane->largeDecoder || FrameBudget::convertedFrameBytes(held) > 2 * framePicture;
    });

    MediaWriterSettings settings;
    settings.videoSize = size;
    settings.frameRate = composition.frameRate;
    settings.videoBitRate = videoBitRate;
    settings.tags = tags;
    settings.expectedFrames = frames;
    // What the most decoders open at once hold is given from the encoder's share.
    if (!clips.empty()) {
        settings.heldBesideEncoder = FrameBudget::clipDecodersHeld(openAtOnce, kDecodeThreads);
        // Each clip's decoder goes as its last frame is made, before that frame reaches the writer.
        const qint64 afterClips = 1 + (*std::max_element(clips.begin(), clips.end(), [](const Lane* a, const Lane* b) {
                                          return a->lastFrame < b->lastFrame;
                                      }))->lastFrame;
        if (afterClips < frames)
            settings.heldBesideEncoderUntil = afterClips;
    }
    if (sound) {
        settings.audioSampleRate = sound->sampleRate;
        settings.audioChannels = sound->channels;
        settings.audioBitRate = sound->bitRate;
    }
    auto writer = MediaWriter::create(path, settings);
    if (!writer)
        return std::unexpected(writer.error());

    // Every lane is opened by startOpening in the order of its first frame: those of the frames
    // asked for so far, and ahead of them clips as far as kClipOpenAheadSeconds,
    // kSourcesOpenedAhead and kMostDecodersOpenAhead allow, drawn sources as far as the stills'
    // share holds (one at least, however much it holds, so that a large still is prepared ahead
    // too).
    size_t opened = 0;
    const qint64 clipOpenAhead = std::max<qint64>(1, std::llround(kClipOpenAheadSeconds * composition.frameRate));
    const auto openUpTo = [&](qint64 index) {
        for (; opened < byFirstFrame.size(); ++opened) {
            Lane& lane = *byFirstFrame[opened];
            if (lane.drawn) {
                const qint64 held = stillsHeld;
                if (lane.firstFrame > index && held > 0
                    && held + lane.preparedBytes > stillsAheadBudget(decodersOpen, largeDecoders))
                    break;
                stillsHeld += lane.preparedBytes;
                startOpening(lane, stop);
                continue;
            }
            size_t ahead = 0;  // clips opened, and no frame of theirs asked for yet
            for (size_t k = opened; k > 0 && byFirstFrame[k - 1]->firstFrame > index; --k)
                ahead += byFirstFrame[k - 1]->drawn ? 0 : 1;
            const bool decodersFull = decodersOpen >= kMostDecodersOpenAhead;
            if (lane.firstFrame > index
                && (lane.firstFrame > index + clipOpenAhead || ahead >= kSourcesOpenedAhead || decodersFull))
                break;
            // Counted from here, so that a clip opened beside this one decodes only its first picture
            // ahead; this one finds out as it opens, once any clip it waits for has gone.
            ++decodersOpen;
            startOpening(lane, stop);
        }
    };

    std::map<Lane*, qint64> issued;
    ImageRecycler canvases(size);
    const MediaCompositionPlanes planes(size);
    const auto jobFor = [&](qint64 index) {
        openUpTo(index);
        const qint64 tick = frameTick(index, composition.frameRate);
        std::vector<Need> needs;
        for (const Layer& layer : layersAt(composition, tick)) {
            Lane& lane = laneFor(layer);
            needs.push_back({&lane, issued[&lane]++, layer});
        }
        const bool whole = !drawOver && needs.size() == 1 && showsWholeFrame(needs.front().layer, size);
        return [this, &canvases, &planes, tick, size, whole, needs = std::move(needs), stop]() -> DrawnFrame {
            // Every turn is taken, whatever happens, so that later frames are not kept waiting.
            std::vector<Picked> picked;
            std::optional<MediaError> failure;
            const MediaCompositionPlanes* planesWanted = drawOver ? nullptr : &planes;
            for (const Need& need : needs) {
                Picked layer;
                if (need.lane->drawn) {
                    auto picture = draw(*need.lane, need, tick, planesWanted, stop);
                    if (!picture && !failure)
                        failure = picture.error();
                    if (picture)
                        layer.drawn = std::move(*picture);
                } else {
                    auto picture = pick(*need.lane, need, tick, planes, stop);
                    if (!picture && !failure)
                        failure = picture.error();
                    if (picture)
                        layer = std::move(*picture);
                }
                picked.push_back(std::move(layer));
            }
            if (failure)
                return std::unexpected(*failure);
            if (whole) {
                if (std::optional<MediaVideoFrame>& drawn = picked.front().drawn.planes;
                    drawn && drawn->size() == size)
                    return std::move(*drawn);
                const AVFrame* decoded = picked.front().decoded.decoded();
                if (decoded && QSize(decoded->width, decoded->height) == size
                    && picked.front().decoded.shows() == kWholeStoredPicture)
                    if (auto frame = MediaVideoFrame::fromDecoded(*decoded))
                        return std::move(*frame);
            }
            if (!drawOver) {
                if (auto frame = onPlanes(planes, needs, picked))
                    return std::move(*frame);
            }
            std::vector<QImage> pictures;
            std::vector<bool> placedAlready;
            std::vector<QRectF> shows;
            for (size_t k = 0; k < picked.size(); ++k) {
                auto image = pictureImage(needs[k], picked[k], tick);
                if (!image)
                    return std::unexpected(image.error());
                pictures.push_back(std::move(*image));
                placedAlready.push_back(bool(picked[k].placed));
                shows.push_back(picked[k].shows());
            }
            picked.clear();

            QImage frame = canvases.take();
            if (frame.isNull())
                return std::unexpected(MediaError{MediaError::Code::encodeFailed, {}, QStringLiteral("out of memory")});
            frame.fill(Qt::black);
            {
                QPainter painter(&frame);
                painter.setRenderHint(QPainter::SmoothPixmapTransform);
                for (size_t k = 0; k < needs.size(); ++k) {
                    const QImage& picture = pictures[k];
                    const Layer& layer = needs[k].layer;
                    if (picture.isNull())
                        continue;
                    painter.setTransform(placedAlready[k] ? QTransform()
                                                          : pictureToFrame(picture.size(), shows[k], layer.segment->frameSize,
                                                                           layer.transform));
                    painter.setOpacity(layer.opacity);
                    painter.drawImage(0, 0, picture);
                }
            }
            pictures.clear();
            if (drawOver)
                drawOver(frame, MediaTimeRange::seconds(tick));
            auto converted = MediaVideoFrame::fromImage(frame, &planes.pool());
            canvases.give(std::move(frame));
            return converted;
        };
    };
    // Declared after everything its frames refer to (the lanes, the tickets, the canvases), so that
    // it waits for them before those go, however this call ends.
    // As many frames are being made at once as the frame budget holds, and those made wait for
    // the encoder beside them up to the window.
    const int window = framesInFlight > 0 ? framesInFlight : defaultFramesInFlight(size);
    const qint64 aheadBytes = largeDecoders ? FrameBudget::kFramesAheadBesideLargeDecodersBytes : FrameBudget::kFramesAheadBytes;
    // While clips are read in reader programs, frames made run further ahead, as many as the window
    // holds, while as few are made at once as elsewhere: each clip's reader starts only once the
    // one before has gone, and its first picture takes it a fifth of a second or more (a key
    // picture of 4K HEVC at 10 bits, decoded on one thread), which the encoder would otherwise
    // spend waiting.
    const qint64 readersEnd = framesInFlight > 0 ? 0 : readerClipsEnd(clips);
    const qint64 madeBytes = FrameBudget::convertedFrameBytes(size);
    OrderedFrameQueue<DrawnFrame> drawn(frames, readersEnd > 0 ? kFramesAheadOfReaders : window, stop, aheadBytes,
                                        readersEnd > 0 ? 0 : madeBytes);
    const qint64 whileMade = bytesWhileMade(size, bool(drawOver));
    const auto heldBytes = [whileMade](qint64) { return whileMade; };
    // Gone before the queue: however the film ends, no clip's opening is left waiting for another's
    // decoder to go, and none is still opening when the lanes go.
    const auto noneWaiting = qScopeGuard([&] {
        for (const auto& [key, lane] : lanes)
            letGo(*lane);
        for (const auto& [key, lane] : lanes)
            if (lane->waitsFor && lane->opening.valid())
                lane->opening.wait();
    });

    for (qint64 i = 0; i < frames; ++i) {
        if (readersEnd > 0 && i == readersEnd)
            drawn.setLimits(window, aheadBytes, madeBytes);
        // Once the frames that ran further ahead are taken, the buffers they were made on go:
        // kept, they held a phone's film 80 MB higher through its photos.
        if (readersEnd > 0 && i == readersEnd + kFramesAheadOfReaders) {
            planes.pool().dropIdle();
            canvases.dropIdle();
        }
        std::optional<DrawnFrame> frame = drawn.next(jobFor, heldBytes);
        if (!frame)
            return std::unexpected(MediaError{MediaError::Code::cancelled, path, {}});
        if (!*frame)
            return std::unexpected(frame->error());
        if (auto added = (*writer)->addFrame(std::move(**frame)); !added)
            return std::unexpected(added.error());
        if (sound) {
            if (auto added = (*writer)->addAudioUntil(*sound, double(i + 1) / composition.frameRate, stop); !added)
                return std::unexpected(added.error());
        }
        if (progress && i % 30 == 0)
            progress(double(i) / double(frames));
    }
    if (sound) {
        if (auto added = (*writer)->addAudioUntil(*sound, std::nullopt, stop); !added)
            return std::unexpected(added.error());
    }
    if (stop.stop_requested())
        return std::unexpected(MediaError{MediaError::Code::cancelled, path, {}});
    if (auto finished = (*writer)->finish(); !finished)
        return std::unexpected(finished.error());
    if (progress)
        progress(1.0);
    return {};
}
