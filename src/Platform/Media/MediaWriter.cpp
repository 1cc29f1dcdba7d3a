#include "Platform/Media/MediaWriter.h"

#include "Platform/Media/AdmittedMedia.h"
#include "Platform/Files/AtomicFile.h"
#include "Platform/Files/FileName.h"
#include "Platform/FrameBudget.h"
#include "Platform/Media/MediaColorConversion.h"
#include "Platform/Media/MediaAacEncoder.h"
#include "Platform/Media/MediaFFmpeg.h"
#include "Platform/Media/MediaFramePool.h"
#include "Platform/Media/MediaStreamCopy.h"
#include "Platform/ProcessMemory.h"
#include "Platform/Tasks.h"
#include "EncoderBuild.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include <cerrno>
#include <ctime>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/display.h>
#include <libavutil/opt.h>
}

using namespace MediaFFmpeg;

namespace {

constexpr int kMaxSide = 8192;
constexpr qint64 kMaxBitRate = 1'000'000'000;
// Room for the index of a film whose frames are known: about three times what the muxer's
// tables take for each video frame (size, time, composition offset, sync mark, chunk) and each
// AAC packet (some 14 bytes a sample in all), and a margin for the headers and tags. What is
// left over stays in the file as a free box.
constexpr qint64 kIndexBytesPerFrame = 40;
constexpr qint64 kIndexBytesPerAudioPacket = 32;
constexpr qint64 kIndexBaseBytes = 32 * 1024;
// Two thirds of a second of a 30 fps film. Every two seconds, an 84 s composed film of twenty
// noisy clips held 815 to 818 MB at its peak and 753 to 761 MB at this; the time the call takes
// is lost in what the encoder's threads do meanwhile.
constexpr qint64 kFramesBetweenGiveBacks = 20;
constexpr int kAacFrameSamples = 1024;

qint64 indexRoom(const MediaWriterSettings& settings, double rate)
{
    if (settings.expectedFrames <= 0 || !(rate > 0))
        return 0;
    const double seconds = double(settings.expectedFrames) / rate;
    const qint64 audioPackets =
        settings.audioSampleRate > 0 ? qint64(std::ceil(seconds * settings.audioSampleRate / kAacFrameSamples)) + 16 : 0;
    const qint64 room = kIndexBaseBytes + settings.expectedFrames * kIndexBytesPerFrame + audioPackets * kIndexBytesPerAudioPacket;
    return room <= std::numeric_limits<int>::max() ? room : 0;
}

// x264's fastest preset instead of the film's own: the sanitized build's, where x264 is not
// instrumented and its search would be most of every suite, and a run of the shipped program
// told so by "QUINTARA_FASTEST_ENCODE=1" (the self-test rows in CI, which check what the program
// does with its frames rather than how well x264 packs them).
bool fastestEncode()
{
#if QUINTARA_FASTEST_ENCODE
    return true;
#else
    static const bool told = qEnvironmentVariable("QUINTARA_FASTEST_ENCODE") == QLatin1String("1");
    return told;
#endif
}

int blockRows(QSize videoSize)
{
    return std::max(1, (videoSize.height() + 15) / 16);
}

// The frame threads x264 picks itself: one and a half a core, two rows of blocks each at least.
int x264OwnThreads(QSize videoSize, int cores)
{
    return std::max(1, std::min(std::max(1, cores) * 3 / 2, blockRows(videoSize) / 2));
}

MediaError failure(MediaError::Code code, const QString& path, const QString& detail)
{
    return MediaError{code, path, detail};
}

// A staging file's name: ".<film>.<16 hex digits>.quintara-render", the film's name cut to 96
// bytes where a character ends, so that the whole fits where the film's own name does. The
// program's other writers stage their files under names that end in ".partial", and no file of a
// user's is named so: a sweep takes nothing but what a writer of films left.
constexpr QLatin1StringView kStagingEnd(".quintara-render");
constexpr qsizetype kStagingDigits = 16;

QString stagingPathFor(const QFileInfo& destination)
{
    const QString random = QStringLiteral("%1").arg(QRandomGenerator::global()->generate64(), int(kStagingDigits), 16, QChar(u'0'));
    return destination.dir().filePath(u'.' + FileName::cutToBytes(destination.fileName(), 96) + u'.' + random + kStagingEnd);
}

bool isStagingName(const QString& name)
{
    if (!name.startsWith(u'.') || !name.endsWith(kStagingEnd))
        return false;
    const QStringView body = QStringView(name).sliced(1, name.size() - 1 - kStagingEnd.size());
    if (body.size() < kStagingDigits + 2 || body[body.size() - kStagingDigits - 1] != u'.')
        return false;
    for (const QChar c : body.last(kStagingDigits))
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f')))
            return false;
    return true;
}

// The writer holds a lock on its staging file for as long as it writes it; the kernel lets go
// of it when the process ends, however it ends.
bool lockStaging(int fd)
{
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    return ::fcntl(fd, F_OFD_SETLK, &whole) == 0;
}

bool lockContended() { return errno == EAGAIN || errno == EACCES; }

// A lock alone does not tell a dead run's file: on a network share another machine's locks may
// not be seen here, and some file systems keep none. A film being written changes all the time,
// so one untouched this long is a dead run's; one changed since, or dated ahead of this
// machine's clock, may be a live writer's.
constexpr qint64 kStagingQuietSeconds = 10 * 60;

bool quietLongEnough(const struct stat& file)
{
    struct timespec now {};
    if (::clock_gettime(CLOCK_REALTIME, &now) != 0)
        return false;
    return qint64(now.tv_sec) - qint64(file.st_mtim.tv_sec) >= kStagingQuietSeconds;
}

// A staging file of ours, made new and held: -1 when it cannot be made, with errno EEXIST when
// another name should be tried (this one is taken, or was lost to a sweep).
int makeStaging(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return -1;
    // Another writer's sweep of the folder may take it between its making and its lock: the
    // sweep then holds it, or has already unlinked it, and a fresh name is tried. A folder whose
    // file system keeps no such locks is written unheld; its sweeps go by the file's time alone.
    const bool held = lockStaging(fd);
    const bool contended = !held && lockContended();
    struct stat made {}, named {};
    if (contended || ::fstat(fd, &made) != 0 || ::lstat(native.constData(), &named) != 0
        || made.st_dev != named.st_dev || made.st_ino != named.st_ino) {
        ::close(fd);
        errno = EEXIST;
        return -1;
    }
    return fd;
}

}  // namespace

void MediaWriter::sweepDeadStaging(const QString& folder)
{
    const QDir listed(folder);
    const QStringList names =
        listed.entryList({QStringLiteral(".*") + kStagingEnd}, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QString& name : names) {
        if (!isStagingName(name))
            continue;
        const QByteArray native = QFile::encodeName(listed.filePath(name));
        const int fd = ::open(native.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat held {}, named {};
        // Ours, a plain file, untouched for long, held by no writer (or on a file system that
        // keeps no locks), and still the file of that name.
        if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && held.st_uid == ::geteuid() && quietLongEnough(held)
            && (lockStaging(fd) || !lockContended())
            && ::lstat(native.constData(), &named) == 0 && held.st_dev == named.st_dev && held.st_ino == named.st_ino)
            ::unlink(native.constData());
        ::close(fd);
    }
}

void MediaWriter::sweepDeadStagingBelow(const QString& base, std::stop_token stop)
{
    sweepDeadStaging(base);
    const QDir listed(base);
    // Hidden folders too: an address that began with a dot once named a listing's folder so.
    for (const QString& folder : listed.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks)) {
        if (stop.stop_requested())
            return;
        sweepDeadStaging(listed.filePath(folder));
    }
}

struct MediaWriter::State {
    QString path;
    QString partialPath;
    int staging = -1;  // the staging file, held while it is written
    MediaWriterSettings settings;
    OutputPtr output;
    CodecPtr video;
    std::unique_ptr<MediaAacEncoder> audio;
    AVStream* videoStream = nullptr;
    SwsPtr pictureSws;  // for decoded pictures, remade when their size or format changes
    FramePtr videoFrame;
    std::unique_ptr<MediaFramePool> pictures;  // for the drawn frames given to the writer
    PacketPtr packet;
    int64_t nextVideoPts = 0;
    qint64 frames = 0;
    bool globalHeader = false;
    bool headerWritten = false;
    bool soundEnded = false;
    bool finished = false;
    bool failed = false;

    MediaError error(const QString& detail) const { return failure(MediaError::Code::encodeFailed, path, detail); }

    // An H.264 encoder of the film's settings on `threads` frame threads.
    std::expected<CodecPtr, MediaError> openVideoEncoder(int threads) const
    {
        const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
        if (!codec)
            return std::unexpected(error(QStringLiteral("no H.264 encoder")));
        CodecPtr encoder(avcodec_alloc_context3(codec));
        if (!encoder)
            return std::unexpected(error(QStringLiteral("out of memory")));
        AVCodecContext* v = encoder.get();
        const QSize size = settings.videoSize;
        const double rate = double(settings.frameRate) / settings.frameRateDenominator;
        v->width = size.width();
        v->height = size.height();
        v->time_base = AVRational{settings.frameRateDenominator, settings.frameRate};
        v->framerate = AVRational{settings.frameRate, settings.frameRateDenominator};
        v->gop_size = std::max(1, int(std::lround(rate * 2)));
        v->pix_fmt = AV_PIX_FMT_YUV420P;
        v->thread_count = threads;
        v->color_primaries = AVCOL_PRI_BT709;
        v->color_trc = AVCOL_TRC_BT709;
        v->colorspace = AVCOL_SPC_BT709;
        v->color_range = AVCOL_RANGE_MPEG;
        if (globalHeader)
            v->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        AVDictionary* options = nullptr;
        QByteArray x264Params = "lookahead-threads=" + QByteArray::number(encoderLookaheadThreads(size, Tasks::cores()));
        if (fastestEncode()) {
            // The fastest preset drops the 8×8 transform, and with it the High profile.
            av_dict_set(&options, "preset", "ultrafast", 0);
            x264Params += ":8x8dct=1";
        } else {
            av_dict_set(&options, "preset", settings.preset.toUtf8().constData(), 0);
        }
        av_dict_set(&options, "x264-params", x264Params.constData(), 0);
        av_dict_set(&options, "profile", "high", 0);
        if (settings.videoBitRate > 0) {
            // A buffer of two seconds lets the rate swing with the picture while the file as a
            // whole stays near the average.
            v->bit_rate = settings.videoBitRate;
            v->rc_max_rate = settings.videoBitRate * 3 / 2;
            v->rc_buffer_size = int(settings.videoBitRate * 2);
        } else {
            av_dict_set_int(&options, "crf", settings.crf, 0);
        }
        const int rc = avcodec_open2(v, codec, &options);
        av_dict_free(&options);
        if (rc < 0)
            return std::unexpected(error(errorText(rc)));
        return encoder;
    }

    // Once what was held beside the encoder has gone, the film goes on in an encoder of the
    // threads it would have had without it: x264 fixes its threads when it opens, so the first
    // gives out its last frames and goes, and the second starts at a key picture of the same
    // stream. Their headers are the same (the frame threads are not in them); were they not, the
    // film goes on at the threads it had.
    std::expected<void, MediaError> regainThreads()
    {
        const int threads = encoderThreads(settings.videoSize, Tasks::cores());
        if (threads <= video->thread_count)
            return {};
        const int had = video->thread_count;
        if (auto flushed = encode(video.get(), videoStream, nullptr); !flushed)
            return flushed;
        video.reset();
        ProcessMemory::giveBackFreed();
        const auto sameHeaders = [this](const AVCodecContext& encoder) {
            const AVCodecParameters& stream = *videoStream->codecpar;
            return encoder.extradata_size == stream.extradata_size
                && (stream.extradata_size == 0
                    || std::equal(encoder.extradata, encoder.extradata + encoder.extradata_size, stream.extradata));
        };
        for (const int tried : {threads, had}) {
            auto encoder = openVideoEncoder(tried);
            if (!encoder)
                return std::unexpected(encoder.error());
            if (sameHeaders(**encoder)) {
                video = std::move(*encoder);
                return {};
            }
        }
        return std::unexpected(error(QStringLiteral("the encoder's stream headers changed")));
    }

    // Sends one frame (null flushes) and writes every packet that comes out.
    std::expected<void, MediaError> encode(AVCodecContext* codec, AVStream* stream, const AVFrame* frame)
    {
        int rc = avcodec_send_frame(codec, frame);
        if (rc < 0)
            return std::unexpected(error(errorText(rc)));
        for (;;) {
            rc = avcodec_receive_packet(codec, packet.get());
            if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF)
                return {};
            if (rc < 0)
                return std::unexpected(error(errorText(rc)));
            av_packet_rescale_ts(packet.get(), codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            rc = av_interleaved_write_frame(output.get(), packet.get());  // takes the packet's data
            if (rc < 0)
                return std::unexpected(error(errorText(rc)));
        }
    }

    // The frame-rate grid's step nearest `seconds`, never before the next free one.
    int64_t ptsAt(double seconds) const
    {
        const double steps = seconds / av_q2d(video->time_base);
        if (!std::isfinite(steps) || steps < double(nextVideoPts))
            return nextVideoPts;
        return std::max(nextVideoPts, int64_t(std::llround(std::min(steps, 1e15))));
    }

    std::expected<void, MediaError> canAddVideo() const
    {
        if (finished || failed || !video)
            return std::unexpected(failure(MediaError::Code::invalidRequest, path, QStringLiteral("no video track open")));
        // The index's room at the front was kept for that many.
        if (settings.expectedFrames > 0 && frames >= settings.expectedFrames)
            return std::unexpected(failure(MediaError::Code::invalidRequest, path, QStringLiteral("more frames than announced")));
        return {};
    }

    // A converted picture at `seconds` on the grid, or right after the frame before without one.
    std::expected<void, MediaError> sendConverted(AVFrame* picture, std::optional<double> seconds)
    {
        if (auto open = canAddVideo(); !open)
            return open;
        if (!picture || QSize(picture->width, picture->height) != settings.videoSize)
            return std::unexpected(failure(MediaError::Code::invalidRequest, path, QStringLiteral("frame size differs from the video size")));
        return sendVideo(seconds ? ptsAt(*seconds) : nextVideoPts, picture);
    }

    // Encodes `picture` (videoFrame unless given) at `pts`.
    std::expected<void, MediaError> sendVideo(int64_t pts, AVFrame* picture = nullptr)
    {
        if (!picture)
            picture = videoFrame.get();
        if (settings.heldBesideEncoderUntil > 0 && frames == settings.heldBesideEncoderUntil) {
            if (auto regained = regainThreads(); !regained) {
                failed = true;
                return regained;
            }
        }
        picture->pts = pts;
        nextVideoPts = pts + 1;
        ++frames;
        auto sent = encode(video.get(), videoStream, picture);
        if (!sent)
            failed = true;
        if (frames % kFramesBetweenGiveBacks == 0)
            ProcessMemory::giveBackFreed();
        return sent;
    }

    ~State()
    {
        video.reset();
        audio.reset();
        output.reset();  // closes the file
        if (!finished && !partialPath.isEmpty() && staging >= 0)
            QFile::remove(partialPath);
        if (staging >= 0)
            ::close(staging);
    }
};

struct MediaVideoFrame::Data {
    FramePtr frame;
};

MediaVideoFrame::MediaVideoFrame() = default;
MediaVideoFrame::~MediaVideoFrame() = default;
MediaVideoFrame::MediaVideoFrame(MediaVideoFrame&&) noexcept = default;
MediaVideoFrame& MediaVideoFrame::operator=(MediaVideoFrame&&) noexcept = default;

QSize MediaVideoFrame::size() const
{
    return d ? QSize(d->frame->width, d->frame->height) : QSize();
}

const AVFrame* MediaVideoFrame::picture() const
{
    return d ? d->frame.get() : nullptr;
}

MediaVideoFrame MediaVideoFrame::sharedCopy() const
{
    MediaVideoFrame copy;
    if (FramePtr clone{d ? av_frame_clone(d->frame.get()) : nullptr}) {
        copy.d = std::make_unique<Data>();
        copy.d->frame = std::move(clone);
    }
    return copy;
}

std::expected<MediaVideoFrame, MediaError> MediaVideoFrame::fromImage(const QImage& image, const MediaFramePool* pool)
{
    const auto fail = [](const QString& detail) {
        return std::unexpected(MediaError{MediaError::Code::encodeFailed, {}, detail});
    };
    const QSize size = image.size();
    if (size.isEmpty() || size.width() % 2 || size.height() % 2 || size.width() > kMaxSide || size.height() > kMaxSide)
        return fail(QStringLiteral("unsupported frame size"));
    const QImage bgra = image.format() == QImage::Format_ARGB32_Premultiplied || image.format() == QImage::Format_RGB32
                            ? image
                            : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    FramePtr frame = pool && pool->size() == size ? pool->take() : makeBt709Frame(size);
    if (!frame || (!frame->buf[0] && av_frame_get_buffer(frame.get(), 0) < 0))
        return fail(QStringLiteral("out of memory"));
    MediaColorConversion::bgraToBt709I420(bgra.constBits(), int(bgra.bytesPerLine()), size.width(), size.height(),
                                          frame->data[0], frame->linesize[0], frame->data[1], frame->linesize[1],
                                          frame->data[2], frame->linesize[2]);
    MediaVideoFrame result;
    result.d = std::make_unique<Data>();
    result.d->frame = std::move(frame);
    return result;
}

std::optional<MediaVideoFrame> MediaVideoFrame::fromDecoded(const AVFrame& picture)
{
    // Untagged HD is BT.709 by convention, as the frame reader takes it too.
    const bool bt709 = picture.colorspace == AVCOL_SPC_BT709
        || (picture.colorspace == AVCOL_SPC_UNSPECIFIED && picture.height >= 720);
    if (picture.format != AV_PIX_FMT_YUV420P || !bt709 || picture.color_range == AVCOL_RANGE_JPEG
        || picture.width % 2 || picture.height % 2 || !picture.buf[0])
        return std::nullopt;
    // The planes alone: the decoder's frame type and side data would steer the encoder.
    FramePtr frame = makeFrame();
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = picture.width;
    frame->height = picture.height;
    frame->color_primaries = AVCOL_PRI_BT709;
    frame->color_trc = AVCOL_TRC_BT709;
    frame->colorspace = AVCOL_SPC_BT709;
    frame->color_range = AVCOL_RANGE_MPEG;
    for (int i = 0; i < AV_NUM_DATA_POINTERS; ++i) {
        if (!picture.buf[i])
            continue;
        frame->buf[i] = av_buffer_ref(picture.buf[i]);
        if (!frame->buf[i])
            return std::nullopt;
    }
    for (int i = 0; i < 3; ++i) {
        frame->data[i] = picture.data[i];
        frame->linesize[i] = picture.linesize[i];
    }
    frame->extended_data = frame->data;
    MediaVideoFrame result;
    result.d = std::make_unique<Data>();
    result.d->frame = std::move(frame);
    return result;
}

MediaWriter::MediaWriter()
    : m(std::make_unique<State>())
{
}

MediaWriter::~MediaWriter()
{
    m.reset();
    // The encoder's frames and a film's pictures come to hundreds of MB, and once freed the
    // allocator keeps them for the process: a window that has rendered a film would go on holding
    // them, and the next film's would be laid beside them rather than in them.
    ProcessMemory::giveBackFreed();
}

qint64 MediaWriter::framesWritten() const
{
    return m->frames;
}

int MediaWriter::encoderThreads(QSize videoSize, int cores, qint64 heldBesideEncoder)
{
    const qint64 pixels = std::max<qint64>(1, qint64(videoSize.width()) * videoSize.height());
    const qint64 fullShare = pixels > FrameBudget::kLargestFullShareFramePixels ? FrameBudget::kLargeFrameEncoderThreadsBytes
                                                                                 : FrameBudget::kEncoderThreadsBytes;
    const qint64 share = std::max<qint64>(0, fullShare - std::max<qint64>(0, heldBesideEncoder));
    const qint64 byMemory = std::max<qint64>(2, 1 + share / (FrameBudget::kEncoderBytesPerThreadPixel * pixels));
    return int(std::max<qint64>(1, std::min<qint64>(x264OwnThreads(videoSize, cores), byMemory)));
}

int MediaWriter::encoderLookaheadThreads(QSize videoSize, int cores)
{
    const int mostSlices = std::min(std::max(1, blockRows(videoSize) / 4), 16);
    return std::clamp(std::min(x264OwnThreads(videoSize, cores) / 3, videoSize.height() / 128), 1, mostSlices);
}

std::expected<std::unique_ptr<MediaWriter>, MediaError> MediaWriter::create(const QString& path,
                                                                            const MediaWriterSettings& settings)
{
    configureOnce();
    if (!localUrl(path))
        return std::unexpected(failure(MediaError::Code::refusedPath, path, {}));
    const bool hasVideo = settings.videoSize.isValid() && !settings.videoSize.isEmpty();
    const bool hasAudio = settings.audioSampleRate > 0;
    const QSize size = settings.videoSize;
    if (!hasVideo && !hasAudio)
        return std::unexpected(failure(MediaError::Code::invalidRequest, path, QStringLiteral("no video and no audio")));
    const double rate = settings.frameRateDenominator > 0 ? double(settings.frameRate) / settings.frameRateDenominator : 0;
    if (hasVideo && (size.width() % 2 || size.height() % 2 || size.width() > kMaxSide || size.height() > kMaxSide ||
                     rate < 1 || rate > 240 || settings.videoBitRate < 0 || settings.videoBitRate > kMaxBitRate))
        return std::unexpected(failure(MediaError::Code::invalidRequest, path, QStringLiteral("unsupported video size or rate")));
    if (settings.rotation % 90 != 0)
        return std::unexpected(failure(MediaError::Code::invalidRequest, path, QStringLiteral("rotation is not a quarter turn")));
    if (hasAudio && (settings.audioChannels < 1 || settings.audioChannels > 8 || settings.audioSampleRate > 192000))
        return std::unexpected(failure(MediaError::Code::invalidRequest, path, QStringLiteral("unsupported audio format")));

    std::unique_ptr<MediaWriter> writer(new MediaWriter());
    State& s = *writer->m;
    s.path = path;
    s.settings = settings;
    if (hasVideo)
        s.pictures = std::make_unique<MediaFramePool>(size);
    const QFileInfo destination(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    // What a killed run left beside its film goes before this one writes there.
    sweepDeadStaging(destination.absolutePath());
    // Its own name, so that two writers of one destination never write one file.
    for (int attempt = 0; attempt < 32 && s.staging < 0; ++attempt) {
        s.partialPath = stagingPathFor(destination);
        s.staging = makeStaging(s.partialPath);
        if (s.staging < 0 && errno != EEXIST)
            break;
    }
    if (s.staging < 0)
        return std::unexpected(s.error(errorText(AVERROR(errno ? errno : EEXIST))));
    const QByteArray url = *localUrl(s.partialPath);

    AVFormatContext* raw = nullptr;
    int rc = avformat_alloc_output_context2(&raw, nullptr, filmMuxer(settings.tags), url.constData());
    if (rc < 0 || !raw)
        return std::unexpected(s.error(errorText(rc)));
    s.output.reset(raw);
    s.output->protocol_whitelist = av_strdup(kProtocolWhitelist);  // also for the faststart rewrite
    for (auto it = settings.metadata.begin(); it != settings.metadata.end(); ++it)
        av_dict_set(&s.output->metadata, it.key().toUtf8().constData(), it.value().toUtf8().constData(), 0);
    setFilmTags(s.output.get(), settings.tags);
    s.globalHeader = s.output->oformat->flags & AVFMT_GLOBALHEADER;
    s.packet = makePacket();

    if (hasVideo) {
        // libavcodec's default is one thread; x264 is the cost of every film, so it gets every core,
        // as many threads as it would pick itself up to what its frames may hold.
        auto encoder = s.openVideoEncoder(encoderThreads(size, Tasks::cores(), settings.heldBesideEncoder));
        if (!encoder)
            return std::unexpected(encoder.error());
        s.video = std::move(*encoder);
        AVCodecContext* v = s.video.get();
        s.videoStream = avformat_new_stream(s.output.get(), nullptr);
        if (!s.videoStream || avcodec_parameters_from_context(s.videoStream->codecpar, v) < 0)
            return std::unexpected(s.error(QStringLiteral("out of memory")));
        s.videoStream->time_base = v->time_base;
        s.videoStream->avg_frame_rate = v->framerate;
        if (settings.rotation % 360 != 0) {
            auto* matrix = reinterpret_cast<int32_t*>(
                av_stream_new_side_data(s.videoStream, AV_PKT_DATA_DISPLAYMATRIX, 9 * sizeof(int32_t)));
            if (!matrix)
                return std::unexpected(s.error(QStringLiteral("out of memory")));
            // FFmpeg sets display matrices clockwise and reads them back counter-clockwise.
            av_display_rotation_set(matrix, double(settings.rotation));
        }
        s.videoFrame = makeFrame();
        s.videoFrame->format = AV_PIX_FMT_YUV420P;
        s.videoFrame->width = size.width();
        s.videoFrame->height = size.height();
        s.videoFrame->color_primaries = AVCOL_PRI_BT709;
        s.videoFrame->color_trc = AVCOL_TRC_BT709;
        s.videoFrame->colorspace = AVCOL_SPC_BT709;
        s.videoFrame->color_range = AVCOL_RANGE_MPEG;
        if (av_frame_get_buffer(s.videoFrame.get(), 0) < 0)
            return std::unexpected(s.error(QStringLiteral("out of memory")));
    }

    if (hasAudio) {
        auto audio = MediaAacEncoder::create(s.output.get(), settings.audioSampleRate, settings.audioChannels,
                                             settings.audioBitRate, path);
        if (!audio)
            return std::unexpected(audio.error());
        s.audio = std::move(*audio);
    }

    AVDictionary* ioOptions = nullptr;
    av_dict_set(&ioOptions, "protocol_whitelist", kProtocolWhitelist, 0);
    rc = avio_open2(&s.output->pb, url.constData(), AVIO_FLAG_WRITE, nullptr, &ioOptions);
    av_dict_free(&ioOptions);
    if (rc < 0)
        return std::unexpected(s.error(errorText(rc)));
    AVDictionary* muxOptions = nullptr;
    // Either way the index ends up at the front; kept room spares moving the whole film there.
    if (const qint64 room = hasVideo ? indexRoom(settings, rate) : 0; room > 0)
        av_dict_set_int(&muxOptions, "moov_size", room, 0);
    else
        av_dict_set(&muxOptions, "movflags", "+faststart", 0);
    rc = avformat_write_header(s.output.get(), &muxOptions);
    av_dict_free(&muxOptions);
    if (rc < 0)
        return std::unexpected(s.error(errorText(rc)));
    s.headerWritten = true;
    return writer;
}

std::expected<void, MediaError> MediaWriter::addFrame(const QImage& frame)
{
    State& s = *m;
    if (auto open = s.canAddVideo(); !open)
        return open;
    if (frame.size() != s.settings.videoSize)
        return std::unexpected(failure(MediaError::Code::invalidRequest, s.path, QStringLiteral("frame size differs from the video size")));
    auto prepared = MediaVideoFrame::fromImage(frame, s.pictures.get());
    if (!prepared)
        return std::unexpected(s.error(prepared.error().detail));
    return addFrame(std::move(*prepared));
}

std::expected<void, MediaError> MediaWriter::addFrame(MediaVideoFrame frame)
{
    return m->sendConverted(frame.d ? frame.d->frame.get() : nullptr, std::nullopt);
}

std::expected<void, MediaError> MediaWriter::addFrame(MediaVideoFrame frame, double seconds)
{
    return m->sendConverted(frame.d ? frame.d->frame.get() : nullptr, seconds);
}

std::expected<void, MediaError> MediaWriter::addFrame(const AVFrame& picture, double seconds)
{
    State& s = *m;
    if (auto open = s.canAddVideo(); !open)
        return open;
    const QSize size = s.settings.videoSize;
    s.pictureSws.reset(sws_getCachedContext(s.pictureSws.release(), picture.width, picture.height,
                                            AVPixelFormat(picture.format), size.width(), size.height(),
                                            AV_PIX_FMT_YUV420P, SWS_BICUBIC | SWS_ACCURATE_RND, nullptr, nullptr, nullptr));
    if (!s.pictureSws)
        return std::unexpected(s.error(QStringLiteral("unsupported picture format")));
    if (av_frame_make_writable(s.videoFrame.get()) < 0)
        return std::unexpected(s.error(QStringLiteral("out of memory")));
    sws_scale(s.pictureSws.get(), picture.data, picture.linesize, 0, picture.height, s.videoFrame->data,
              s.videoFrame->linesize);
    return s.sendVideo(s.ptsAt(seconds));
}

std::expected<void, MediaError> MediaWriter::addAudio(std::span<const float> samples)
{
    State& s = *m;
    if (s.finished || s.failed || !s.audio)
        return std::unexpected(failure(MediaError::Code::invalidRequest, s.path, QStringLiteral("no audio track open")));
    auto sent = s.audio->add(samples);
    if (!sent && sent.error().code != MediaError::Code::invalidRequest)
        s.failed = true;
    return sent;
}

std::expected<void, MediaError> MediaWriter::addAudioUntil(const MediaRemuxAudio& sound, std::optional<double> seconds,
                                                         std::stop_token stop)
{
    State& s = *m;
    if (s.finished || s.failed || !s.audio)
        return std::unexpected(failure(MediaError::Code::invalidRequest, s.path, QStringLiteral("no audio track open")));
    while (!s.soundEnded && (!seconds || s.audio->secondsAdded() <= *seconds)) {
        if (stop.stop_requested())
            return std::unexpected(failure(MediaError::Code::cancelled, s.path, {}));
        auto block = sound.nextBlock ? sound.nextBlock()
                                     : std::expected<std::span<const float>, MediaError>(std::span<const float>());
        if (!block)
            return std::unexpected(block.error());
        if (block->empty()) {
            s.soundEnded = true;
            break;
        }
        if (auto added = addAudio(*block); !added)
            return added;
    }
    return {};
}

std::expected<void, MediaError> MediaWriter::finish()
{
    State& s = *m;
    if (s.finished || s.failed)
        return std::unexpected(failure(MediaError::Code::invalidRequest, s.path, QStringLiteral("the writer has ended")));
    s.failed = true;  // until everything below succeeds
    if (s.video) {
        if (auto flushed = s.encode(s.video.get(), s.videoStream, nullptr); !flushed)
            return flushed;
    }
    if (s.audio) {
        if (auto flushed = s.audio->finish(); !flushed)
            return flushed;
    }
    int rc = av_write_trailer(s.output.get());
    if (rc < 0)
        return std::unexpected(s.error(errorText(rc)));
    rc = avio_closep(&s.output->pb);
    if (rc < 0)
        return std::unexpected(s.error(errorText(rc)));
    if (auto committed = AtomicFile::commit(s.partialPath, s.path); !committed)
        return std::unexpected(s.error(committed.error().reason));
    // Our own film: read back for its checks and its covers without a first open in the reader.
    AdmittedMedia::admitWritten(s.path);
    s.finished = true;
    s.failed = false;
    return {};
}
