#include "Platform/Media/MediaFrameReader.h"

#include "Platform/FrameBudget.h"
#include "Platform/Log.h"
#include "Platform/Media/MediaPictureScaler.h"
#include "Platform/Media/MediaReadProcess.h"
#include "Platform/Media/MediaReaderPictures.h"
#include "Platform/Media/MediaVideoDecoder.h"

#include <QTransform>

#include <algorithm>
#include <cmath>

using namespace MediaFFmpeg;

namespace {

// Beyond this many seconds ahead of what is decoded, seeking is cheaper than decoding on.
constexpr double kDecodeAheadLimit = 2.0;
// Times this close apart name the same frame.
constexpr double kSameFrame = 1e-7;
// The largest frame handed back without a box.
constexpr int kMaxFrameSide = 16384;
// A clip decoded in the reader program gets two threads there at least: its decoder's memory is
// the reader's, not this program's.
constexpr int kLeastReaderThreads = 2;

// What turning a decoded frame into a picture needs to know of its clip.
struct Shape {
    QString path;
    int rotation = 0;
    QSize display;
};

// A picture holding the part `shows` of its clip's stored picture comes back as that part of the
// whole at the size asked.
std::expected<QImage, MediaError> toImage(const AVFrame* frame, const MediaFrameRequest& request, const Shape& shape,
                                          MediaPictureScaler& scaler, const QRectF& shows)
{
    const QString& path = shape.path;
    const int rotation = shape.rotation;
    const QSize& display = shape.display;
    const int turn = request.storedOrientation ? 0 : rotation;
    const bool quarterTurn = turn == 90 || turn == 270;
    QSize shown = (request.storedOrientation && (rotation == 90 || rotation == 270)) ? display.transposed() : display;
    if (!request.maxSize.isValid() || request.maxSize.isEmpty()) {
        if (shown.width() > kMaxFrameSide || shown.height() > kMaxFrameSide)
            return std::unexpected(MediaError{MediaError::Code::invalidRequest, path, QStringLiteral("frame too large")});
    }
    shown = Media::fitSize(shown, request.maxSize, request.allowUpscale);
    QSize stored = quarterTurn ? shown.transposed() : shown;
    if (shows != kWholeStoredPicture)
        stored = QSize(int(std::lround(stored.width() * shows.width())), int(std::lround(stored.height() * shows.height())))
                     .expandedTo(QSize(1, 1));

    auto image = scaler.scaled(frame, stored);
    if (!image)
        return std::unexpected(MediaError{MediaError::Code::decodeFailed, path, image.error()});
    if (turn != 0)
        return image->transformed(QTransform().rotate(turn));
    return std::move(*image);
}

}  // namespace

struct MediaFrameReader::State {
    explicit State(MediaVideoDecoder opened)
        : decoder(std::move(opened))
    {
    }
    explicit State(MediaReaderPictures opened)
        : remote(std::move(opened))
    {
    }

    // The clip's pictures come from one or the other.
    std::optional<MediaVideoDecoder> decoder;
    std::optional<MediaReaderPictures> remote;
    std::stop_token stop;  // the work it serves: what it met is told to that work's notes
    int rotation = 0;
    QSize display;
    double duration = 0;

    MediaPictureScaler scaler;  // for the pictures this reader converts itself
    std::optional<MediaTimedFrame> previous;  // the last decoded frame before `last`
    std::optional<MediaTimedFrame> last;      // the most recently decoded frame
    std::optional<double> heldTo;             // damage reaches past this time from `last` on
    // Damage was met between `previous` and `last`: `previous` is held over every time up to
    // `last`'s own, however near `last` a time is.
    bool damagedBeforeLast = false;
    // The decoding began at the clip's start, and the time of its first picture once decoded: a
    // time before it is answered by it, not by seeking back again (a clip whose first key
    // picture is damaged has its first picture seconds in).
    bool fromClipStart = true;
    std::optional<double> firstPicture;
    bool ended = false;                       // the decoder has given its last frame
    double picked = 0;                        // the time of the frame the last request answered
    std::optional<QString> lostToDamage;      // why no picture of the clip could be shown, when damage is why

    const QString& path() const { return decoder ? decoder->path() : remote->path(); }
    // What the clip's decoder, here or in the reader program, concealed so far.
    MediaDamage damage() const { return decoder ? decoder->damage() : remote->damage(); }
    Shape shape() const { return {path(), rotation, display}; }

    std::expected<std::optional<MediaTimedFrame>, MediaError> nextPicture(std::optional<double> enough)
    {
        return decoder ? decoder->next(enough) : remote->next();
    }
    // How far the clip is read: its last picture, or the damage past it.
    double reached() const { return std::max(last ? last->seconds : 0.0, heldTo.value_or(0.0)); }

    std::expected<void, MediaError> seekTo(double target)
    {
        if (!decoder)
            remote->seek(target);
        else if (auto sought = decoder->seek(target); !sought)
            return sought;
        fromClipStart = !(target > 0);
        previous.reset();
        last.reset();
        heldTo.reset();
        damagedBeforeLast = false;
        ended = false;
        return {};
    }
};

MediaFrameReader::MediaFrameReader() = default;

MediaFrameReader::~MediaFrameReader()
{
    // Damage a clip's pictures concealed is told, so a film that shows held pictures says why;
    // and so are jumps in its times.
    if (!m)
        return;
    const QString& path = m->path();
    if (m->lostToDamage) {
        if (MediaDamageNotes::noteLost(m->stop, path, *m->lostToDamage))
            Log::warning(QStringLiteral("Quintara: clip “%1” has no good picture to show: %2").arg(path, *m->lostToDamage));
        return;
    }
    const MediaDamage damage = m->damage();
    if (!MediaDamageNotes::noteDamage(m->stop, path, damage))
        return;
    if (damage.any())
        Log::warning(QStringLiteral("Quintara: clip “%1” is damaged %2; the pictures either side of the damage are shown over it")
                         .arg(path, damage.span()));
    if (!damage.jumps().empty())
        Log::warning(QStringLiteral("Quintara: clip “%1” has its times %2").arg(path, damage.jumpsText()));
}

std::unique_ptr<MediaFrameReader::State> MediaFrameReader::decodedElsewhere(const QString& path, int threads,
                                                                           const std::stop_token& stop,
                                                                           const MediaDecodingPlace& place)
{
    if (place.box.width() < 2 || place.box.height() < 2)
        return nullptr;
    auto admitted = MediaReadProcess::openAdmitted(path, stop);
    if (!admitted)
        return nullptr;  // the open below says why
    const MediaStreamInfo* video = admitted->facts.firstVideo();
    if (!video || video->pictureBytes <= 0
        || FrameBudget::clipDecoderBytes(video->pictureBytes, threads) <= place.mostDecoderBytes)
        return nullptr;
    const bool quarterTurn = video->rotation == 90 || video->rotation == 270;
    auto state = std::make_unique<MediaFrameReader::State>(
        MediaReaderPictures(path, quarterTurn ? place.box.transposed() : place.box, video->codedSize, video->bitDepth,
                            place.picturesARun,
                            MediaReadProcess::pictureDecodeThreads(video->pictureBytes, std::max(kLeastReaderThreads, threads)),
                            place.band));
    state->rotation = video->rotation;
    state->display = video->displaySize;
    state->duration = admitted->facts.durationSeconds;
    state->remote->watchStop(stop);
    return state;
}

std::expected<std::unique_ptr<MediaFrameReader>, MediaError> MediaFrameReader::open(const QString& path, int decodeThreads,
                                                                                    std::stop_token stop,
                                                                                    MediaDecodingPlace place)
{
    if (auto remote = decodedElsewhere(path, std::max(1, decodeThreads), stop, place)) {
        std::unique_ptr<MediaFrameReader> reader(new MediaFrameReader());
        reader->m = std::move(remote);
        reader->m->stop = std::move(stop);
        return reader;
    }
    auto decoder = MediaVideoDecoder::open(path, std::max(1, decodeThreads), stop);
    if (!decoder)
        return std::unexpected(decoder.error());
    const AVStream* stream = decoder->stream();
    std::unique_ptr<MediaFrameReader> reader(new MediaFrameReader());
    reader->m = std::make_unique<State>(std::move(*decoder));
    State& s = *reader->m;
    s.stop = std::move(stop);
    const MediaVideoDecoder& opened = *s.decoder;
    s.rotation = displayRotation(stream);
    int width = stream->codecpar->width;
    const AVRational sar = stream->codecpar->sample_aspect_ratio;
    if (sar.num > 0 && sar.den > 0 && sar.num != sar.den)
        width = int(std::lround(double(width) * sar.num / sar.den));
    s.display = QSize(width, stream->codecpar->height);
    if (s.rotation == 90 || s.rotation == 270)
        s.display.transpose();
    if (opened.input()->duration != AV_NOPTS_VALUE)
        s.duration = double(opened.input()->duration) / AV_TIME_BASE;
    return reader;
}

void MediaFrameReader::watchStop(std::stop_token stop)
{
    m->stop = stop;
    if (m->decoder)
        m->decoder->watchStop(std::move(stop));
    else
        m->remote->watchStop(std::move(stop));
}

QSize MediaFrameReader::displaySize() const
{
    return m->display;
}

double MediaFrameReader::durationSeconds() const
{
    return m->duration;
}

double MediaFrameReader::pickedSeconds() const
{
    return m->picked;
}

MediaDamage MediaFrameReader::damage() const
{
    return m->damage();
}

// The decoded frame that answers the request: decodes on from where the last request stopped, or
// seeks first when the time is behind it or far ahead.
std::expected<const MediaTimedFrame*, MediaError> MediaFrameReader::select(const MediaFrameRequest& request)
{
    State& s = *m;
    const double target = std::max(0.0, request.seconds);
    const bool beforeFirst = s.firstPicture && s.last && s.last->seconds <= *s.firstPicture + kSameFrame;
    const bool behind = s.previous ? target < s.previous->seconds : (s.last && target < s.last->seconds && !beforeFirst);
    const bool farAhead = s.last && !s.ended && target > s.reached() + kDecodeAheadLimit;
    const bool fresh = !s.last && !s.ended;
    // A clip decoded in the reader program starts each run at its key picture anyway: its first
    // request seeks, however near the start.
    if (fresh ? (target > kDecodeAheadLimit || s.remote) : (behind || farAhead)) {
        if (auto sought = s.seekTo(target); !sought)
            return std::unexpected(sought.error());
    }

    const double wanted = request.notBefore ? target - kSameFrame : target;
    // Within damage, the last picture before it is the one for every time it reaches; a walk to
    // the earliest picture after a time reads on past it.
    const std::optional<double> enough = request.notBefore ? std::nullopt : std::optional<double>(wanted);
    while (!s.ended && (!s.last || s.last->seconds < wanted) && !(s.last && s.heldTo && *s.heldTo >= wanted)) {
        const qint64 damagedBefore = s.damage().pictures();
        auto next = s.nextPicture(s.last ? enough : std::nullopt);
        if (!next) {
            // Damage past what a clip may hold, here or in the reader program, leaves no picture to show.
            if (next.error().detail.startsWith(QLatin1String("its pictures are damaged")))
                s.lostToDamage = next.error().detail;
            return std::unexpected(next.error());
        }
        if (!*next) {
            s.ended = true;
            break;
        }
        if (!(*next)->frame) {
            s.heldTo = (*next)->seconds;
            continue;
        }
        if (!s.last && s.fromClipStart && !s.firstPicture)
            s.firstPicture = (*next)->seconds;
        s.damagedBeforeLast = s.last && (s.heldTo || s.damage().pictures() != damagedBefore);
        s.previous = std::move(s.last);
        s.last = std::move(**next);
        s.heldTo.reset();
    }
    if (!s.last) {
        if (s.damage().any()) {
            s.lostToDamage = QStringLiteral("its pictures are damaged from %1 s on")
                                 .arg(QString::number(s.damage().fromSeconds(), 'f', 1));
            return std::unexpected(MediaError{MediaError::Code::decodeFailed, s.path(), *s.lostToDamage});
        }
        return std::unexpected(MediaError{MediaError::Code::noFrame, s.path(), QStringLiteral("the clip has no frames")});
    }

    const MediaTimedFrame* best = &*s.last;
    if (request.notBefore) {
        if (s.last->seconds < target - kSameFrame)
            return std::unexpected(MediaError{MediaError::Code::noFrame, s.path(), QStringLiteral("no frame that late")});
    } else if (s.heldTo && s.last->seconds <= target) {
        // Held over the damage.
    } else if (s.damagedBeforeLast && s.previous && s.last->seconds > target + kSameFrame) {
        best = &*s.previous;  // held over the damage to the next whole picture's own time
    } else if (request.notAfter) {
        if (s.previous && s.last->seconds > target + 1e-9)
            best = &*s.previous;
    } else if (s.previous && std::abs(s.previous->seconds - target) <= std::abs(s.last->seconds - target)) {
        best = &*s.previous;
    }
    if (request.tolerance && std::abs(best->seconds - target) > *request.tolerance + 1e-9)
        return std::unexpected(MediaError{MediaError::Code::noFrame, s.path(),
                                          QStringLiteral("the nearest frame is at %1 s").arg(best->seconds, 0, 'f', 3)});
    s.picked = best->seconds;
    return best;
}

std::expected<QImage, MediaError> MediaFrameReader::frame(const MediaFrameRequest& request)
{
    auto selected = select(request);
    if (!selected)
        return std::unexpected(selected.error());
    return toImage((*selected)->frame.get(), request, m->shape(), m->scaler, (*selected)->shows);
}

struct MediaFramePicture::Data {
    FramePtr frame;
    MediaFrameRequest request;
    Shape shape;
    QRectF shows;
};

MediaFramePicture::MediaFramePicture() = default;
MediaFramePicture::~MediaFramePicture() = default;
MediaFramePicture::MediaFramePicture(MediaFramePicture&&) noexcept = default;
MediaFramePicture& MediaFramePicture::operator=(MediaFramePicture&&) noexcept = default;

std::expected<MediaFramePicture, MediaError> MediaFrameReader::pick(const MediaFrameRequest& request)
{
    auto selected = select(request);
    if (!selected)
        return std::unexpected(selected.error());
    // Another reference to the decoded picture, not a copy: the decoder may go on meanwhile.
    FramePtr frame(av_frame_clone((*selected)->frame.get()));
    if (!frame)
        return std::unexpected(MediaError{MediaError::Code::decodeFailed, m->path(), QStringLiteral("out of memory")});
    MediaFramePicture picture;
    picture.d = std::make_unique<MediaFramePicture::Data>(
        MediaFramePicture::Data{std::move(frame), request, m->shape(), (*selected)->shows});
    return picture;
}

std::expected<QImage, MediaError> MediaFramePicture::toImage() const
{
    if (!d)
        return std::unexpected(MediaError{MediaError::Code::noFrame, {}, QStringLiteral("no picture")});
    // One scaler for each thread that converts: the workers of a film convert pictures of the
    // same few shapes over and over.
    thread_local MediaPictureScaler scaler;
    return ::toImage(d->frame.get(), d->request, d->shape, scaler, d->shows);
}

namespace Media {

std::expected<QImage, MediaError> grabFrame(const QString& path, const MediaFrameRequest& request, std::stop_token stop)
{
    // The box as a square, the picture's orientation not yet known.
    const int side = request.maxSize.isValid() ? std::max(request.maxSize.width(), request.maxSize.height()) : 0;
    auto reader = MediaFrameReader::open(path, 1, std::move(stop), MediaDecodingPlace{QSize(side, side), kMostGrabDecoderBytes, 2});
    if (!reader)
        return std::unexpected(reader.error());
    return (*reader)->frame(request);
}

QSize fitSize(QSize source, QSize box, bool allowUpscale)
{
    if (source.isEmpty())
        return QSize(1, 1);
    if (!box.isValid() || box.isEmpty())
        return source;
    double scale = std::min(double(box.width()) / source.width(), double(box.height()) / source.height());
    if (!allowUpscale)
        scale = std::min(scale, 1.0);
    return QSize(std::max(1, int(std::lround(source.width() * scale))),
                 std::max(1, int(std::lround(source.height() * scale))));
}

}  // namespace Media

const AVFrame* MediaFramePicture::decoded() const
{
    return d ? d->frame.get() : nullptr;
}

QRectF MediaFramePicture::shows() const
{
    return d ? d->shows : kWholeStoredPicture;
}
