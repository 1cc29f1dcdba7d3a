#include "Platform/MediaFrameReader.h"

#include "Platform/MediaPictureScaler.h"
#include "Platform/MediaVideoDecoder.h"

#include <QTransform>

#include <cmath>

using namespace MediaFFmpeg;

namespace {

// Beyond this many seconds ahead of what is decoded, seeking is cheaper than decoding on.
constexpr double kDecodeAheadLimit = 2.0;
// Times this close apart name the same frame.
constexpr double kSameFrame = 1e-7;
// The largest frame handed back without a box.
constexpr int kMaxFrameSide = 16384;

// What turning a decoded frame into a picture needs to know of its clip.
struct Shape {
    QString path;
    int rotation = 0;
    QSize display;
};

std::expected<QImage, MediaError> toImage(const AVFrame* frame, const MediaFrameRequest& request, const Shape& shape,
                                          MediaPictureScaler& scaler)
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
    const QSize stored = quarterTurn ? shown.transposed() : shown;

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

    MediaVideoDecoder decoder;
    int rotation = 0;
    QSize display;
    double duration = 0;

    MediaPictureScaler scaler;  // for the pictures this reader converts itself
    std::optional<MediaTimedFrame> previous;  // the last decoded frame before `last`
    std::optional<MediaTimedFrame> last;      // the most recently decoded frame
    bool ended = false;                       // the decoder has given its last frame
    double picked = 0;                        // the time of the frame the last request answered

    const QString& path() const { return decoder.path(); }
    Shape shape() const { return {decoder.path(), rotation, display}; }

    std::expected<void, MediaError> seekTo(double target)
    {
        if (auto sought = decoder.seek(target); !sought)
            return sought;
        previous.reset();
        last.reset();
        ended = false;
        return {};
    }
};

MediaFrameReader::MediaFrameReader() = default;

MediaFrameReader::~MediaFrameReader() = default;

std::expected<std::unique_ptr<MediaFrameReader>, MediaError> MediaFrameReader::open(const QString& path, int decodeThreads)
{
    auto decoder = MediaVideoDecoder::open(path, std::max(1, decodeThreads));
    if (!decoder)
        return std::unexpected(decoder.error());
    const AVStream* stream = decoder->stream();
    std::unique_ptr<MediaFrameReader> reader(new MediaFrameReader());
    reader->m = std::make_unique<State>(std::move(*decoder));
    State& s = *reader->m;
    s.rotation = displayRotation(stream);
    int width = stream->codecpar->width;
    const AVRational sar = stream->codecpar->sample_aspect_ratio;
    if (sar.num > 0 && sar.den > 0 && sar.num != sar.den)
        width = int(std::lround(double(width) * sar.num / sar.den));
    s.display = QSize(width, stream->codecpar->height);
    if (s.rotation == 90 || s.rotation == 270)
        s.display.transpose();
    if (s.decoder.input()->duration != AV_NOPTS_VALUE)
        s.duration = double(s.decoder.input()->duration) / AV_TIME_BASE;
    return reader;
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

// The decoded frame that answers the request: decodes on from where the last request stopped, or
// seeks first when the time is behind it or far ahead.
std::expected<const AVFrame*, MediaError> MediaFrameReader::select(const MediaFrameRequest& request)
{
    State& s = *m;
    const double target = std::max(0.0, request.seconds);
    const bool behind = s.previous ? target < s.previous->seconds : (s.last && target < s.last->seconds);
    const bool farAhead = s.last && !s.ended && target > s.last->seconds + kDecodeAheadLimit;
    const bool fresh = !s.last && !s.ended;
    if (fresh ? target > kDecodeAheadLimit : (behind || farAhead)) {
        if (auto sought = s.seekTo(target); !sought)
            return std::unexpected(sought.error());
    }

    const double wanted = request.notBefore ? target - kSameFrame : target;
    while (!s.ended && (!s.last || s.last->seconds < wanted)) {
        auto next = s.decoder.next();
        if (!next)
            return std::unexpected(next.error());
        if (!*next) {
            s.ended = true;
            break;
        }
        s.previous = std::move(s.last);
        s.last = std::move(**next);
    }
    if (!s.last)
        return std::unexpected(MediaError{MediaError::Code::noFrame, s.path(), QStringLiteral("the clip has no frames")});

    const MediaTimedFrame* best = &*s.last;
    if (request.notBefore) {
        if (s.last->seconds < target - kSameFrame)
            return std::unexpected(MediaError{MediaError::Code::noFrame, s.path(), QStringLiteral("no frame that late")});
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
    return best->frame.get();
}

std::expected<QImage, MediaError> MediaFrameReader::frame(const MediaFrameRequest& request)
{
    auto selected = select(request);
    if (!selected)
        return std::unexpected(selected.error());
    return toImage(*selected, request, m->shape(), m->scaler);
}

struct MediaFramePicture::Data {
    FramePtr frame;
    MediaFrameRequest request;
    Shape shape;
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
    FramePtr frame(av_frame_clone(*selected));
    if (!frame)
        return std::unexpected(MediaError{MediaError::Code::decodeFailed, m->path(), QStringLiteral("out of memory")});
    MediaFramePicture picture;
    picture.d = std::make_unique<MediaFramePicture::Data>(MediaFramePicture::Data{std::move(frame), request, m->shape()});
    return picture;
}

std::expected<QImage, MediaError> MediaFramePicture::toImage() const
{
    if (!d)
        return std::unexpected(MediaError{MediaError::Code::noFrame, {}, QStringLiteral("no picture")});
    // One scaler for each thread that converts: the workers of a film convert pictures of the
    // same few shapes over and over.
    thread_local MediaPictureScaler scaler;
    return ::toImage(d->frame.get(), d->request, d->shape, scaler);
}

namespace Media {

std::expected<QImage, MediaError> grabFrame(const QString& path, const MediaFrameRequest& request)
{
    auto reader = MediaFrameReader::open(path);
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
