#include "Platform/Media/MediaFFmpeg.h"

#include "Platform/Media/MediaPictureHeaders.h"
#include "Platform/Files/OpenedFile.h"
#include "Platform/StillSniff.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <atomic>
#include <cstdarg>
#include <cmath>
#include <cstring>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

extern "C" {
#include <libavutil/avstring.h>
#include <libavutil/channel_layout.h>
#include <libavutil/display.h>
#include <libavutil/error.h>
#include <libavutil/pixdesc.h>
}

namespace MediaFFmpeg {

namespace {

struct LayoutGuard {
    AVChannelLayout layout{};
    ~LayoutGuard() { av_channel_layout_uninit(&layout); }
};

constexpr int kBufferBytes = 64 * 1024;

// How many pictures of its stream's size a decoder's own working picture may hold: CineForm
// decodes its wavelet bands into one of up to four times the width of the picture it gives back.
int workingPictures(AVCodecID id)
{
    return id == AV_CODEC_ID_CFHD ? 4 : 1;
}

thread_local int tQuietLogs = 0;
std::atomic<bool> gQuietHardwareDevices{false};

bool isHardwareDevice(void* object)
{
    const AVClass* type = object ? *static_cast<const AVClass* const*>(object) : nullptr;
    return type && type->class_name && std::strcmp(type->class_name, "AVHWDeviceContext") == 0;
}

// A damaged clip makes its decoder say a line for each damaged sample, thousands of them: each
// decoder, demuxer or other part of FFmpeg says this many, then that it says no more.
constexpr int kMostLinesOfOne = 20;
constexpr size_t kMostPartsCounted = 1024;  // past it, the counts of parts not ours start again

int boundedPicture(AVCodecContext* context, AVFrame* frame, int flags);
struct Source;
Source* sourceOf(const AVFormatContext* input);

// The inputs and decoders this layer opens keep their counts while they are open, whatever else
// opens or closes meanwhile, so a thumbnail's close never lets a damaged clip's decoder speak
// again. The other parts of FFmpeg that speak (a parser or a probing decoder inside an input, an
// encoder), whose ends are not seen here, start again whenever one of ours closes: the next part
// opened may take a closed one's address.
struct LineCount {
    int said = 0;
    bool ours = false;
};
std::mutex gLinesLock;
std::unordered_map<const void*, LineCount> gLinesOf;  // under gLinesLock
std::unordered_map<const void*, int> gOurDecoders;    // under gLinesLock: open decoders and parsers, by lineOwner

// Whose count a line is of: a decoder's threads speak through copies of its context, which share
// its picture bound, and count as the decoder.
const void* lineOwner(const void* object)
{
    const AVClass* type = object ? *static_cast<const AVClass* const*>(object) : nullptr;
    if (type && type == avcodec_get_class()) {
        const auto* codec = static_cast<const AVCodecContext*>(object);
        if (codec->get_buffer2 == &boundedPicture && codec->opaque)
            return codec->opaque;
    }
    return object;
}

// Under gLinesLock.
bool countedAsOurs(const void* object, const void* owner)
{
    const AVClass* type = object ? *static_cast<const AVClass* const*>(object) : nullptr;
    if (type && type == avformat_get_class())
        return sourceOf(static_cast<const AVFormatContext*>(object)) != nullptr;
    return gOurDecoders.contains(owner);
}

void countLinesOf(const AVCodecContext* decoder)
{
    const std::lock_guard hold(gLinesLock);
    ++gOurDecoders[lineOwner(decoder)];
}

// An input or a decoder has closed, `owner` its lineOwner: its count goes, and those of parts whose
// ends are not seen.
void forgetLinesOf(const void* owner)
{
    const std::lock_guard hold(gLinesLock);
    if (auto ours = gOurDecoders.find(owner); ours != gOurDecoders.end() && --ours->second <= 0)
        gOurDecoders.erase(ours);
    gLinesOf.erase(owner);
    std::erase_if(gLinesOf, [](const auto& counted) { return !counted.second.ours; });
}

// Frees a context counted by countLinesOf that is no decoder's (a sample watch's parser's).
void freeCounted(AVCodecContext*& context)
{
    const void* owner = context;
    avcodec_free_context(&context);
    if (owner)
        forgetLinesOf(owner);
}

void defaultLine(void* object, int level, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    av_log_default_callback(object, level, format, arguments);
    va_end(arguments);
}

void logLine(void* object, int level, const char* format, va_list arguments)
{
    if (tQuietLogs > 0 || (gQuietHardwareDevices.load(std::memory_order_relaxed) && isHardwareDevice(object)))
        return;
    if (level > av_log_get_level())
        return;
    int said = 0;
    {
        const std::lock_guard hold(gLinesLock);
        const void* owner = lineOwner(object);
        if (gLinesOf.size() >= kMostPartsCounted && !gLinesOf.contains(owner))
            std::erase_if(gLinesOf, [](const auto& counted) { return !counted.second.ours; });
        LineCount& count = gLinesOf[owner];
        count.ours = countedAsOurs(object, owner);
        said = ++count.said;
    }
    if (said > kMostLinesOfOne)
        return;
    av_log_default_callback(object, level, format, arguments);
    if (said == kMostLinesOfOne)
        defaultLine(object, level, "(its further messages are left out)\n");
}

// The one file an input reads, and what may end its reading. Owned by the input once it is open.
struct Source {
    OpenedFile file;
    qint64 position = 0;
    std::stop_token stop;
    std::shared_ptr<Clock> clock;
    Clock::Duration limit;
    Clock::TimePoint deadline;
    bool expired = false;  // kept, so the error can say why a read failed
};

int interrupted(void* opaque)
{
    auto* source = static_cast<Source*>(opaque);
    if (source->stop.stop_requested())
        return 1;
    if (!source->expired && source->clock->monotonic() > source->deadline)
        source->expired = true;
    return source->expired ? 1 : 0;
}

int readPacket(void* opaque, uint8_t* buffer, int size)
{
    auto* source = static_cast<Source*>(opaque);
    if (interrupted(source))
        return AVERROR_EXIT;
    const qint64 count = source->file.readAt(source->position, reinterpret_cast<char*>(buffer), size);
    if (count < 0)
        return AVERROR(errno);
    if (count == 0)
        return AVERROR_EOF;
    source->position += count;
    return int(count);
}

int64_t seekTo(void* opaque, int64_t offset, int whence)
{
    auto* source = static_cast<Source*>(opaque);
    const qint64 size = source->file.size();
    switch (whence & ~AVSEEK_FORCE) {
    case AVSEEK_SIZE: return size;
    case SEEK_SET: break;
    case SEEK_CUR: offset += source->position; break;
    case SEEK_END: offset += size; break;
    default: return AVERROR(EINVAL);
    }
    if (offset < 0)
        return AVERROR(EINVAL);
    if (interrupted(source))
        return AVERROR_EXIT;
    source->position = offset;
    return offset;
}

// A file names other files (playlists, references, segments): none of them is opened.
int refuseNestedOpen(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**)
{
    return AVERROR(EPERM);
}

Source* sourceOf(const AVFormatContext* input)
{
    if (!input || input->interrupt_callback.callback != &interrupted)
        return nullptr;
    return static_cast<Source*>(input->interrupt_callback.opaque);
}

void freeIo(AVIOContext* io)
{
    if (!io)
        return;
    av_freep(&io->buffer);
    avio_context_free(&io);
}

// What a file no demuxer of the list reads is, by its first bytes, or one of a format it reads
// that cannot be opened (an MP4 whose index was never written): the demuxers' own words ("Invalid
// data found when processing input") say nothing of it.
QString notReadableReason(AVIOContext* io, bool readFormat)
{
    unsigned char head[StillSniff::kJudgedBytes];
    const int got = avio_seek(io, 0, SEEK_SET) < 0 ? 0 : avio_read(io, head, int(sizeof head));
    const StillSniff::Judged judged =
        StillSniff::judge(QByteArrayView(reinterpret_cast<const char*>(head), std::max(got, 0)));
    const bool media = judged.family == StillSniff::Family::clip || judged.family == StillSniff::Family::sound;
    if (readFormat && media)
        return QStringLiteral("it is %1 that is damaged or cut short").arg(judged.what);
    switch (judged.family) {
    case StillSniff::Family::clip:
    case StillSniff::Family::sound: return QStringLiteral("it is %1, which this program does not read").arg(judged.what);
    case StillSniff::Family::photo:
    case StillSniff::Family::picture:
    case StillSniff::Family::document:
        return QStringLiteral("it is %1, not a clip or a sound file").arg(judged.what);
    case StillSniff::Family::text:
    case StillSniff::Family::unknown: break;
    }
    return QString::fromLatin1(kNotReadableFormat);
}

}  // namespace

void InputCloser::operator()(AVFormatContext* c) const
{
    Source* source = sourceOf(c);
    AVIOContext* io = source && (c->flags & AVFMT_FLAG_CUSTOM_IO) ? c->pb : nullptr;
    const void* owner = c;
    avformat_close_input(&c);
    freeIo(io);
    delete source;
    forgetLinesOf(owner);
}

void configureOnce()
{
    static std::once_flag once;
    std::call_once(once, [] {
        av_log_set_level(AV_LOG_ERROR);
        av_log_set_callback(&logLine);
    });
}

QuietLog::QuietLog()
{
    ++tQuietLogs;
}

QuietLog::~QuietLog()
{
    --tQuietLogs;
}

void quietHardwareDeviceLines()
{
    configureOnce();
    gQuietHardwareDevices.store(true, std::memory_order_relaxed);
}

QString errorText(int averror)
{
    char buffer[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(averror, buffer, sizeof buffer);
    return QString::fromUtf8(buffer);
}

FramePtr makeFrame()
{
    return FramePtr(av_frame_alloc());
}

FramePtr makeBt709Frame(QSize size)
{
    FramePtr frame = makeFrame();
    if (!frame)
        return frame;
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = size.width();
    frame->height = size.height();
    frame->color_primaries = AVCOL_PRI_BT709;
    frame->color_trc = AVCOL_TRC_BT709;
    frame->colorspace = AVCOL_SPC_BT709;
    frame->color_range = AVCOL_RANGE_MPEG;
    return frame;
}

PacketPtr makePacket()
{
    return PacketPtr(av_packet_alloc());
}

std::expected<QByteArray, MediaError> localUrl(const QString& path)
{
    // A leading scheme ("http:", "concat:", "C:") names a protocol to FFmpeg, not a file.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.\\-]*:"));
    if (path.isEmpty() || path.contains(QChar(0)) || scheme.match(path).hasMatch())
        return std::unexpected(MediaError{MediaError::Code::refusedPath, path, {}});
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    return QByteArrayLiteral("file:") + QFile::encodeName(absolute);
}

namespace {

// Whether the reader's set-up of the input's first video stream stands for FFmpeg's look at its
// first pictures: that look fills in what the decoder reads off them, and finds the samples' times
// and the stream's set-up where the container does not hold them, as MP4 and QuickTime do.
bool setupStandsForTheLook(const AVFormatContext* input, const MediaStreamInfo& admitted)
{
    const int video = firstVideoStream(input);
    if (video < 0 || !admitted.setup.known || std::strcmp(input->iformat->name, "mov,mp4,m4a,3gp,3g2,mj2") != 0)
        return false;
    const AVStream* stream = input->streams[video];
    return stream->codecpar->extradata_size > 0 && stream->start_time != AV_NOPTS_VALUE
        && admitted.codec == QLatin1String(avcodec_get_name(stream->codecpar->codec_id))
        && av_get_pix_fmt(admitted.setup.pixelFormat.toLatin1().constData()) != AV_PIX_FMT_NONE
        && admitted.setup.size.width() > 0 && admitted.setup.size.height() > 0;
}

}  // namespace

MediaStreamSetup setupOf(const AVCodecParameters* par)
{
    MediaStreamSetup setup;
    const char* format = par->codec_type == AVMEDIA_TYPE_VIDEO ? av_get_pix_fmt_name(AVPixelFormat(par->format)) : nullptr;
    if (!format)
        return setup;
    setup.known = true;
    setup.size = QSize(par->width, par->height);
    setup.pixelFormat = QString::fromLatin1(format);
    setup.aspectNum = par->sample_aspect_ratio.num;
    setup.aspectDen = par->sample_aspect_ratio.den;
    setup.numbers = {int(par->field_order),     int(par->color_range),      int(par->color_primaries),
                     int(par->color_trc),       int(par->color_space),      int(par->chroma_location),
                     par->profile,              par->level,                 par->video_delay,
                     par->bits_per_raw_sample};
    return setup;
}

void putBack(const MediaStreamSetup& setup, AVCodecParameters* par)
{
    par->width = setup.size.width();
    par->height = setup.size.height();
    par->format = av_get_pix_fmt(setup.pixelFormat.toLatin1().constData());
    par->sample_aspect_ratio = AVRational{setup.aspectNum, setup.aspectDen};
    const auto& n = setup.numbers;
    par->field_order = AVFieldOrder(n[0]);
    par->color_range = AVColorRange(n[1]);
    par->color_primaries = AVColorPrimaries(n[2]);
    par->color_trc = AVColorTransferCharacteristic(n[3]);
    par->color_space = AVColorSpace(n[4]);
    par->chroma_location = AVChromaLocation(n[5]);
    par->profile = n[6];
    par->level = n[7];
    par->video_delay = n[8];
    par->bits_per_raw_sample = n[9];
}

std::expected<InputPtr, MediaError> openOpenedInput(OpenedFile file, ReadWatch watch, const MediaStreamInfo* admittedVideo)
{
    configureOnce();
    const QString path = file.path();
    auto url = localUrl(path);
    if (!url)
        return std::unexpected(url.error());

    auto source = std::make_unique<Source>(Source{std::move(file), 0, std::move(watch.stop),
                                                  watch.clock ? std::move(watch.clock) : Clock::system(), watch.limit, {}});
    source->deadline = source->clock->monotonic() + source->limit;
    auto* buffer = static_cast<unsigned char*>(av_malloc(kBufferBytes));
    AVIOContext* io = buffer ? avio_alloc_context(buffer, kBufferBytes, 0, source.get(), &readPacket, nullptr, &seekTo)
                             : nullptr;
    if (!io) {
        av_free(buffer);
        return std::unexpected(MediaError{MediaError::Code::openFailed, path, QStringLiteral("out of memory")});
    }
    const AVInputFormat* format = nullptr;
    const auto refused = [&](int averror) {
        const bool cancelled = source->stop.stop_requested();
        const bool expired = source->expired;
        const bool readFormat = format && av_match_list(format->name, kFormatWhitelist, ',') > 0;
        const QString reason = averror == AVERROR_INVALIDDATA ? notReadableReason(io, readFormat) : errorText(averror);
        freeIo(io);
        if (cancelled)
            return MediaError{MediaError::Code::cancelled, path, {}};
        if (expired)
            return MediaError{MediaError::Code::openFailed, path, QStringLiteral("reading it took too long")};
        return MediaError{MediaError::Code::openFailed, path, reason};
    };

    const int probed = av_probe_input_buffer2(io, &format, url->constData(), nullptr, 0, 0);
    if (probed < 0)
        return std::unexpected(refused(probed));
    if (av_match_list(format->name, kFormatWhitelist, ',') <= 0) {
        const QString reason = notReadableReason(io, false);
        freeIo(io);
        return std::unexpected(MediaError{MediaError::Code::openFailed, path, reason});
    }

    AVFormatContext* raw = avformat_alloc_context();
    if (!raw) {
        freeIo(io);
        return std::unexpected(MediaError{MediaError::Code::openFailed, path, QStringLiteral("out of memory")});
    }
    raw->pb = io;
    raw->flags |= AVFMT_FLAG_CUSTOM_IO;
    raw->interrupt_callback = AVIOInterruptCB{&interrupted, source.get()};
    raw->io_open = &refuseNestedOpen;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", kProtocolWhitelist, 0);
    av_dict_set(&options, "format_whitelist", kFormatWhitelist, 0);
    av_dict_set(&options, "codec_whitelist", kDecoderWhitelist, 0);
    const int opened = avformat_open_input(&raw, url->constData(), format, &options);
    av_dict_free(&options);
    if (opened < 0)  // avformat_open_input frees the context on failure, never a custom one
        return std::unexpected(refused(opened));
    source.release();  // the input owns it from here: InputCloser frees it
    InputPtr input(raw);
    if (admittedVideo && setupStandsForTheLook(input.get(), *admittedVideo)) {
        putBack(admittedVideo->setup, input->streams[firstVideoStream(input.get())]->codecpar);
        sourceOf(input.get())->deadline = Clock::TimePoint::max();
        return input;
    }
    // The look at a stream's first samples decodes some of them: their pictures are held to the
    // size the stream declares, as every later decoder's are.
    std::vector<AVDictionary*> streamOptions(input->nb_streams, nullptr);
    for (unsigned i = 0; i < input->nb_streams; ++i) {
        const AVCodecParameters* par = input->streams[i]->codecpar;
        if (par->codec_type == AVMEDIA_TYPE_VIDEO && par->width > 0 && par->height > 0)
            av_dict_set_int(&streamOptions[i], "max_pixels",
                            workingPictures(par->codec_id) * picturePixels(QSize(par->width, par->height)), 0);
    }
    const int found = avformat_find_stream_info(input.get(), streamOptions.data());
    for (AVDictionary*& left : streamOptions)
        av_dict_free(&left);
    if (found < 0 || sourceOf(input.get())->expired || sourceOf(input.get())->stop.stop_requested())
        return std::unexpected(failure(input.get(), MediaError::Code::openFailed, path, found < 0 ? found : AVERROR_EXIT));
    // Later steps are limited only when their reader asks (startStep): a long pass through a
    // whole film takes as long as it takes.
    sourceOf(input.get())->deadline = Clock::TimePoint::max();
    return input;
}

bool startStep(AVFormatContext* input)
{
    Source* source = sourceOf(input);
    if (!source)
        return true;
    source->expired = false;
    source->deadline = source->clock->monotonic() + source->limit;
    return !source->stop.stop_requested();
}

void watchStop(AVFormatContext* input, std::stop_token stop)
{
    if (Source* source = sourceOf(input))
        source->stop = std::move(stop);
}

MediaError failure(const AVFormatContext* input, MediaError::Code code, const QString& path, int averror)
{
    if (const Source* source = sourceOf(input)) {
        if (source->stop.stop_requested())
            return MediaError{MediaError::Code::cancelled, path, {}};
        if (source->expired)
            return MediaError{code, path, QStringLiteral("reading it took too long")};
    }
    return MediaError{code, path, errorText(averror)};
}

int firstVideoStream(const AVFormatContext* input)
{
    for (unsigned i = 0; i < input->nb_streams; ++i) {
        const AVStream* s = input->streams[i];
        if (s->codecpar->codec_type == AVMEDIA_TYPE_VIDEO && !(s->disposition & AV_DISPOSITION_ATTACHED_PIC))
            return int(i);
    }
    return -1;
}

int firstAudioStream(const AVFormatContext* input)
{
    for (unsigned i = 0; i < input->nb_streams; ++i)
        if (input->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO)
            return int(i);
    return -1;
}

int displayRotation(const AVStream* stream)
{
    size_t size = 0;
    const uint8_t* data = av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, &size);
    if (!data || size < 9 * sizeof(int32_t))
        return 0;
    const double counterClockwise = av_display_rotation_get(reinterpret_cast<const int32_t*>(data));
    if (std::isnan(counterClockwise))
        return 0;
    int clockwise = int(std::lround(-counterClockwise / 90.0)) * 90;
    clockwise %= 360;
    if (clockwise < 0)
        clockwise += 360;
    return clockwise;
}

QTransform displayMatrix(const AVStream* stream)
{
    size_t size = 0;
    const uint8_t* data = av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, &size);
    if (!data || size < 9 * sizeof(int32_t))
        return {};
    // a b u / c d v / x y w, with (p, q) → (a·p + c·q + x, b·p + d·q + y): the same mapping as a
    // QTransform's (m11 m12 / m21 m22 / dx dy). Entries are 16.16 fixed point; u, v, w are
    // the projective column, which films never use.
    const auto* m = reinterpret_cast<const int32_t*>(data);
    const auto fixed = [](int32_t value) { return double(value) / 65536.0; };
    const QTransform transform(fixed(m[0]), fixed(m[1]), fixed(m[3]), fixed(m[4]), fixed(m[6]), fixed(m[7]));
    if (!transform.isInvertible())
        return {};
    return transform;
}

AVRational frameRate(const AVStream* stream)
{
    for (const AVRational rate : {stream->avg_frame_rate, stream->r_frame_rate}) {
        int num = 0;
        int den = 0;
        if (rate.num > 0 && rate.den > 0 && av_reduce(&num, &den, rate.num, rate.den, 1 << 20))
            return AVRational{num, den};
    }
    return AVRational{30, 1};
}

const AVCodec* decoderFor(AVCodecID id)
{
    const AVCodec* codec = avcodec_find_decoder(id);
    return codec && av_match_list(codec->name, kDecoderWhitelist, ',') > 0 ? codec : nullptr;
}

qint64 picturePixels(QSize size)
{
    // Macroblocks and coding units round a side up by at most 64, and decoders align a row's
    // width to their stride. The MPEG video decoders' scratch lines are checked as a picture: a
    // row and its margins, 280 of them, whatever the picture's height.
    constexpr qint64 kScratchRows = 280;
    constexpr int kScratchMargins = 256;
    return std::max(qint64(size.width() + 128) * qint64(size.height() + 64),
                    qint64(2 * size.width() + kScratchMargins) * kScratchRows);
}

bool pictureFits(QSize picture, QSize stored)
{
    return picture.width() <= stored.width() + 64 && picture.height() <= stored.height() + 64;
}

MediaPictureForm pictureForm(const AVCodecParameters* par)
{
    return MediaPictureForm::of(QSize(par->width, par->height), par->format);
}

std::optional<QString> pictureFormRefusal(const MediaPictureForm& form)
{
    if (form.bytes() <= kMostDecodedPictureBytes)
        return std::nullopt;
    return QStringLiteral("its pictures are %1, more than a film decodes").arg(form.text());
}

PictureSizeWatch::PictureSizeWatch(const AVStream* stream, QSize most, qint64 mostBytes)
    : m_opened(stream->codecpar->width, stream->codecpar->height)
{
    m_most = most.isValid() ? most.expandedTo(m_opened) : m_opened;
    m_openedForm = pictureForm(stream->codecpar);
    // Coded pictures round their sides up, as pictureFits allows.
    MediaPictureForm atMost = m_openedForm;
    atMost.stored = QSize(m_most.width() + 128, m_most.height() + 64);
    m_mostBytes = mostBytes > 0 ? mostBytes : atMost.bytes();
    // A stream that does not declare its form is held to the most a film decodes, as its decoder is.
    if (m_openedForm.pixelFormat < 0)
        m_mostBytes = std::max(m_mostBytes, kMostDecodedPictureBytes);
    m_largest = m_opened;
    m_largestBytes = m_openedForm.bytes();
    switch (stream->codecpar->codec_id) {
    case AV_CODEC_ID_PRORES: m_header = Header::prores; return;
    case AV_CODEC_ID_MJPEG: m_header = Header::mjpeg; return;
    case AV_CODEC_ID_VP9: m_header = Header::vp9; return;
    case AV_CODEC_ID_MPEG4: m_header = Header::mpeg4; return;
    case AV_CODEC_ID_MPEG1VIDEO:
    case AV_CODEC_ID_MPEG2VIDEO: m_header = Header::mpeg2; return;
    case AV_CODEC_ID_H264:
    case AV_CODEC_ID_HEVC:
    case AV_CODEC_ID_AV1: break;
    default: return;
    }
    m_parser = av_parser_init(stream->codecpar->codec_id);
    m_context = avcodec_alloc_context3(nullptr);
    if (!m_parser || !m_context || avcodec_parameters_to_context(m_context, stream->codecpar) < 0) {
        av_parser_close(std::exchange(m_parser, nullptr));
        avcodec_free_context(&m_context);
        return;
    }
    m_parser->flags |= PARSER_FLAG_COMPLETE_FRAMES;
    m_header = Header::parser;
    // Its parser speaks of a damaged sample as the decoder does: counted as long as it is open.
    countLinesOf(m_context);
}

PictureSizeWatch::~PictureSizeWatch()
{
    av_parser_close(m_parser);
    freeCounted(m_context);
}

PictureSizeWatch::PictureSizeWatch(PictureSizeWatch&& other) noexcept
{
    *this = std::move(other);
}

PictureSizeWatch& PictureSizeWatch::operator=(PictureSizeWatch&& other) noexcept
{
    if (this != &other) {
        av_parser_close(m_parser);
        freeCounted(m_context);
        m_opened = other.m_opened;
        m_most = other.m_most;
        m_mostBytes = other.m_mostBytes;
        m_openedForm = other.m_openedForm;
        m_largest = other.m_largest;
        m_largestBytes = other.m_largestBytes;
        m_refusedForm = std::move(other.m_refusedForm);
        m_refusedSize = other.m_refusedSize;
        m_header = std::exchange(other.m_header, Header::none);
        m_parser = std::exchange(other.m_parser, nullptr);
        m_context = std::exchange(other.m_context, nullptr);
    }
    return *this;
}

bool PictureSizeWatch::admits(const AVPacket* packet)
{
    if (m_header == Header::none || !packet || packet->size <= 0)
        return true;
    std::optional<QSize> declared;
    int format = -1;
    switch (m_header) {
    case Header::parser: {
        uint8_t* out = nullptr;
        int outSize = 0;
        av_parser_parse2(m_parser, m_context, &out, &outSize, packet->data, packet->size, packet->pts, packet->dts,
                         packet->pos);
        declared = QSize(std::max(m_parser->coded_width, m_parser->width),
                         std::max(m_parser->coded_height, m_parser->height));
        format = m_parser->format;
        break;
    }
    case Header::prores: declared = MediaPictureHeaders::proresSize(packet->data, packet->size); break;
    case Header::mjpeg: declared = MediaPictureHeaders::mjpegSize(packet->data, packet->size); break;
    case Header::vp9: declared = MediaPictureHeaders::vp9Size(packet->data, packet->size); break;
    case Header::mpeg4: declared = MediaPictureHeaders::mpeg4Size(packet->data, packet->size); break;
    case Header::mpeg2: declared = MediaPictureHeaders::mpeg2Size(packet->data, packet->size); break;
    case Header::none: break;
    }
    // A sample whose size cannot be read is no picture any decoder makes (ProRes and JPEG state it
    // in every one): decoders refuse it as damaged, as they do any other damaged sample.
    if (!declared || declared->isEmpty())
        return true;
    if (!pictureFits(*declared, m_most)) {
        m_refusedSize = *declared;
        return false;
    }
    // The parser's pixel format is the form the decoder will make: at the size declared, its
    // bytes are what every picture the decoder keeps takes.
    MediaPictureForm form = format >= 0 ? MediaPictureForm::of(*declared, format) : m_openedForm;
    form.stored = *declared;
    const qint64 bytes = form.bytes();
    if (bytes > m_mostBytes) {
        m_refusedForm = form;
        return false;
    }
    // What is admitted is the picture as shown: coded sides round up to whole blocks.
    const QSize shown = m_header == Header::parser && m_parser->width > 0 && m_parser->height > 0
        ? QSize(m_parser->width, m_parser->height)
        : *declared;
    m_largest = m_largest.expandedTo(shown);
    m_largestBytes = std::max(m_largestBytes, bytes);
    return true;
}

QString PictureSizeWatch::refusal() const
{
    if (m_refusedForm) {
        const auto sampling = [](const MediaPictureForm& form) {
            const QString text = form.text();
            return text.mid(text.indexOf(QLatin1String(" in ")) + 4);
        };
        return QStringLiteral("its pictures change part way from %1 to %2 at %3 × %4, more than %5")
            .arg(sampling(m_openedForm), sampling(*m_refusedForm))
            .arg(m_refusedForm->stored.width())
            .arg(m_refusedForm->stored.height())
            .arg(m_mostBytes == kMostDecodedPictureBytes ? QStringLiteral("a film decodes")
                                                         : QStringLiteral("it was admitted for"));
    }
    if (m_most != m_opened)
        return QStringLiteral("its pictures grow past the %1 × %2 its first open found").arg(m_most.width()).arg(m_most.height());
    return QStringLiteral("its pictures grow past the %1 × %2 it was opened at").arg(m_most.width()).arg(m_most.height());
}

bool SampleWatch::admits(const AVPacket* packet)
{
    if (packet->size > kMostPacketBytes) {
        m_refusal = QStringLiteral("it holds a sample of %1 MB, more than its stream needs")
                        .arg(QString::number(double(packet->size) / (1 << 20), 'f', 1));
        return false;
    }
    const int64_t at = packet->dts != AV_NOPTS_VALUE ? packet->dts : packet->pts;
    if (at == AV_NOPTS_VALUE)
        return true;
    const double since = m_windowStart == AV_NOPTS_VALUE ? 1.0 : double(at - m_windowStart) * av_q2d(m_timeBase);
    // A seek back starts a new second too.
    if (since >= 1.0 || since < 0) {
        m_windowStart = at;
        m_inWindow = 0;
    }
    if (++m_inWindow > m_mostPerSecond) {
        m_refusal = QStringLiteral("it holds more samples in one second than any clip or sound file plays");
        return false;
    }
    return true;
}

namespace {

// The most bytes a picture of a decoder's may take, as its stream declared it (or its first open
// found it), carried in the decoder's opaque pointer: every picture the decoder keeps (its
// references, its threads' own) is asked for here, so a stream that switches to a larger form
// part way gets none. Decoders' threads ask at once, so what was refused is kept in atomics.
struct PictureBound {
    qint64 mostBytes = 0;
    MediaPictureForm declared;
    std::atomic<int> refusedFormat{-1};
    std::atomic<int> refusedWidth{0};
    std::atomic<int> refusedHeight{0};
};

int boundedPicture(AVCodecContext* context, AVFrame* frame, int flags)
{
    const AVPixFmtDescriptor* described = av_pix_fmt_desc_get(AVPixelFormat(frame->format));
    if (described && !(described->flags & AV_PIX_FMT_FLAG_HWACCEL)) {
        auto* bound = static_cast<PictureBound*>(context->opaque);
        const qint64 bytes = MediaPictureForm::of(QSize(frame->width, frame->height), frame->format).bytes();
        if (bytes <= 0 || bytes > bound->mostBytes) {
            bound->refusedWidth.store(frame->width, std::memory_order_relaxed);
            bound->refusedHeight.store(frame->height, std::memory_order_relaxed);
            bound->refusedFormat.store(frame->format, std::memory_order_release);
            return AVERROR_INVALIDDATA;
        }
    }
    return avcodec_default_get_buffer2(context, frame, flags);
}

struct MakersName {
    AVCodecID id;
    const char* name;
};

// Codecs as their makers and the editors that write them name them, where FFmpeg's short name
// is its own ("dnxhd", "cfhd", "dca").
constexpr MakersName kMakersNames[] = {
    {AV_CODEC_ID_H264, "H.264"}, {AV_CODEC_ID_HEVC, "HEVC"}, {AV_CODEC_ID_PRORES, "ProRes"},
    {AV_CODEC_ID_MJPEG, "Motion JPEG"}, {AV_CODEC_ID_MPEG4, "MPEG-4 Part 2"}, {AV_CODEC_ID_AV1, "AV1"},
    {AV_CODEC_ID_VP9, "VP9"}, {AV_CODEC_ID_VP8, "VP8"}, {AV_CODEC_ID_CFHD, "CineForm"},
    {AV_CODEC_ID_MPEG2VIDEO, "MPEG-2"}, {AV_CODEC_ID_DVVIDEO, "DV"}, {AV_CODEC_ID_V210, "uncompressed 4:2:2 at 10 bits"},
    {AV_CODEC_ID_HAP, "HAP"}, {AV_CODEC_ID_QTRLE, "QuickTime Animation"}, {AV_CODEC_ID_JPEG2000, "JPEG 2000"},
    {AV_CODEC_ID_FFV1, "FFV1"}, {AV_CODEC_ID_HUFFYUV, "HuffYUV"}, {AV_CODEC_ID_RAWVIDEO, "uncompressed video"},
    {AV_CODEC_ID_VC1, "VC-1"}, {AV_CODEC_ID_WMV3, "Windows Media Video 9"}, {AV_CODEC_ID_THEORA, "Theora"},
    {AV_CODEC_ID_H263, "H.263"}, {AV_CODEC_ID_CINEPAK, "Cinepak"}, {AV_CODEC_ID_SVQ3, "Sorenson Video 3"},
    {AV_CODEC_ID_R210, "uncompressed 10-bit RGB"}, {AV_CODEC_ID_PNG, "PNG"}, {AV_CODEC_ID_VVC, "H.266 (VVC)"},
    {AV_CODEC_ID_AAC, "AAC"}, {AV_CODEC_ID_ALAC, "Apple Lossless"}, {AV_CODEC_ID_MP3, "MP3"}, {AV_CODEC_ID_FLAC, "FLAC"},
    {AV_CODEC_ID_OPUS, "Opus"}, {AV_CODEC_ID_VORBIS, "Vorbis"}, {AV_CODEC_ID_AC3, "AC-3"}, {AV_CODEC_ID_EAC3, "E-AC-3"},
    {AV_CODEC_ID_DTS, "DTS"}, {AV_CODEC_ID_TRUEHD, "Dolby TrueHD"}, {AV_CODEC_ID_MLP, "MLP"},
    {AV_CODEC_ID_WMAV2, "Windows Media Audio"}, {AV_CODEC_ID_APE, "Monkey's Audio"}, {AV_CODEC_ID_WAVPACK, "WavPack"},
    {AV_CODEC_ID_AAC_LATM, "AAC in LATM"}, {AV_CODEC_ID_ATRAC3, "ATRAC3"}, {AV_CODEC_ID_QDM2, "QDesign Music 2"},
};

}  // namespace

bool isDamage(int averror)
{
    return averror != AVERROR(ENOMEM) && averror != AVERROR_EXIT && averror != AVERROR(EAGAIN) && averror != AVERROR_EOF;
}

void CodecCloser::operator()(AVCodecContext* c) const
{
    PictureBound* bound = c && c->get_buffer2 == &boundedPicture ? static_cast<PictureBound*>(c->opaque) : nullptr;
    const void* owner = lineOwner(c);
    avcodec_free_context(&c);
    // After the free: its threads may speak as they end.
    forgetLinesOf(owner);
    delete bound;
}

QString makersName(const AVCodecParameters* par)
{
    // DNxHR is DNxHD's larger profiles, under one codec id.
    if (par->codec_id == AV_CODEC_ID_DNXHD)
        return par->profile >= FF_PROFILE_DNXHR_LB && par->profile <= FF_PROFILE_DNXHR_444 ? QStringLiteral("DNxHR")
                                                                                            : QStringLiteral("DNxHD");
    for (const MakersName& known : kMakersNames)
        if (known.id == par->codec_id)
            return QString::fromLatin1(known.name);
    const AVCodecDescriptor* described = avcodec_descriptor_get(par->codec_id);
    if (described && described->long_name)
        return QString::fromLatin1(described->long_name);
    return QString::fromLatin1(avcodec_get_name(par->codec_id));
}

QString notDecodedRefusal(const AVCodecParameters* par)
{
    const bool pictures = par->codec_type == AVMEDIA_TYPE_VIDEO;
    // FFmpeg here may have no decoder for it at all; where it has one, this program leaves it out
    // of what it admits, and the user is told what to save the clip or sound as instead, which
    // every editor and converter writes.
    const QString why = avcodec_find_decoder(par->codec_id)
        ? (pictures ? QStringLiteral("save the clip again as H.264, HEVC or ProRes")
                    : QStringLiteral("save the sound again as AAC, MP3 or WAV"))
        : QStringLiteral("the FFmpeg it is built with has no decoder for it");
    return QStringLiteral("its %1 stored as %2, which this program does not decode: %3")
        .arg(pictures ? QStringLiteral("pictures are") : QStringLiteral("sound is"), makersName(par), why);
}

std::optional<QString> pictureBoundRefusal(const AVCodecContext* decoder)
{
    if (!decoder || decoder->get_buffer2 != &boundedPicture)
        return std::nullopt;
    const auto* bound = static_cast<const PictureBound*>(decoder->opaque);
    const int format = bound->refusedFormat.load(std::memory_order_acquire);
    if (format < 0)
        return std::nullopt;
    const MediaPictureForm refused = MediaPictureForm::of(
        QSize(bound->refusedWidth.load(std::memory_order_relaxed), bound->refusedHeight.load(std::memory_order_relaxed)),
        format);
    if (refused.stored != bound->declared.stored && refused.stored.width() * refused.stored.height()
                                                       > bound->declared.stored.width() * bound->declared.stored.height())
        return QStringLiteral("its pictures grow part way to %1, more than it was admitted for").arg(refused.text());
    const auto sampling = [](const MediaPictureForm& form) {
        const QString text = form.text();
        return text.mid(text.indexOf(QLatin1String(" in ")) + 4);
    };
    return QStringLiteral("its pictures change part way from %1 to %2, more than it was admitted for")
        .arg(sampling(bound->declared), sampling(refused));
}

std::expected<CodecPtr, MediaError> openDecoder(const AVStream* stream, const QString& path, int threads,
                                                QSize largest, qint64 largestBytes)
{
    const AVCodec* codec = decoderFor(stream->codecpar->codec_id);
    if (!codec)
        return std::unexpected(MediaError{MediaError::Code::decodeFailed, path, notDecodedRefusal(stream->codecpar)});
    const AVCodecParameters* par = stream->codecpar;
    const QSize declared(par->width, par->height);
    if (par->codec_type == AVMEDIA_TYPE_VIDEO
        && (declared.width() <= 0 || declared.height() <= 0 || declared.width() > kMostPictureSide
            || declared.height() > kMostPictureSide || qint64(declared.width()) * declared.height() > kMostPicturePixels))
        return std::unexpected(MediaError{MediaError::Code::decodeFailed, path,
                                          QStringLiteral("its pictures are %1 × %2, no size a clip has")
                                              .arg(declared.width()).arg(declared.height())});
    // A clip that grows part way is decoded at the largest its first open found.
    const QSize stored = largest.isValid() ? largest.expandedTo(declared) : declared;
    const MediaPictureForm form = pictureForm(par);
    if (par->codec_type == AVMEDIA_TYPE_VIDEO) {
        if (auto refused = pictureFormRefusal(form))
            return std::unexpected(MediaError{MediaError::Code::decodeFailed, path, *refused});
    }
    if (par->codec_type == AVMEDIA_TYPE_AUDIO
        && (par->sample_rate < kFewestSampleRate || par->sample_rate > kMostSampleRate || par->ch_layout.nb_channels < 1
            || par->ch_layout.nb_channels > kMostChannels))
        return std::unexpected(MediaError{MediaError::Code::decodeFailed, path,
                                          QStringLiteral("its sound of %1 channels at %2 Hz is no form sound files have")
                                              .arg(par->ch_layout.nb_channels).arg(par->sample_rate)});
    CodecPtr context(avcodec_alloc_context3(codec));
    if (!context)
        return std::unexpected(MediaError{MediaError::Code::decodeFailed, path, QStringLiteral("out of memory")});
    int rc = avcodec_parameters_to_context(context.get(), stream->codecpar);
    if (rc >= 0) {
        context->pkt_timebase = stream->time_base;
        context->thread_count = threads;
        // MPEG-4's decoder changes its picture size on one thread of frames only.
        if (stored != declared && par->codec_id == AV_CODEC_ID_MPEG4)
            context->thread_type = FF_THREAD_SLICE;
        if (par->codec_type == AVMEDIA_TYPE_VIDEO) {
            // A decoder that changes its size part way sets up its scratch pictures at the new
            // size with the old one's margins.
            const int working = workingPictures(par->codec_id);
            context->max_pixels = working * picturePixels(stored != declared ? stored + QSize(0, 64) : stored);
            // Coded pictures round their sides up (to 16 or 64), in the declared form or, where
            // none was declared, at most the largest a film decodes.
            MediaPictureForm rounded = form;
            rounded.stored = QSize(stored.width() + 128, stored.height() + 64);
            qint64 most = form.pixelFormat >= 0 ? rounded.bytes() : kMostDecodedPictureBytes;
            if (largestBytes > 0)
                most = std::max(most, largestBytes + (rounded.bytes() - MediaPictureForm::of(stored, form.pixelFormat).bytes()));
            auto bound = std::make_unique<PictureBound>();
            bound->mostBytes = working * most;
            bound->declared = form;
            context->opaque = bound.release();
            context->get_buffer2 = &boundedPicture;
        }
        if (par->codec_type == AVMEDIA_TYPE_AUDIO)
            context->max_samples = int64_t(kMostSamplesPerFrame) * par->ch_layout.nb_channels;
        countLinesOf(context.get());
        rc = avcodec_open2(context.get(), codec, nullptr);
    }
    if (rc < 0)
        return std::unexpected(MediaError{MediaError::Code::decodeFailed, path, errorText(rc)});
    return context;
}

std::expected<SwrPtr, MediaError> openResampler(const AVCodecContext* decoder, int sampleRate, int channels,
                                                const QString& path)
{
    return openResampler(decoder->ch_layout, AVSampleFormat(decoder->sample_fmt), decoder->sample_rate, sampleRate,
                         channels, path);
}

std::expected<SwrPtr, MediaError> openResampler(const AVChannelLayout& layout, AVSampleFormat format, int rate,
                                                int sampleRate, int channels, const QString& path)
{
    if (rate < kFewestSampleRate || rate > kMostSampleRate || layout.nb_channels > kMostChannels)
        return std::unexpected(MediaError{MediaError::Code::decodeFailed, path,
                                          QStringLiteral("its sound of %1 channels at %2 Hz is no form sound files have")
                                              .arg(layout.nb_channels).arg(rate)});
    LayoutGuard inLayout, outLayout;
    if (layout.order == AV_CHANNEL_ORDER_UNSPEC || av_channel_layout_copy(&inLayout.layout, &layout) < 0)
        av_channel_layout_default(&inLayout.layout, std::max(1, layout.nb_channels));
    av_channel_layout_default(&outLayout.layout, channels);
    SwrContext* raw = nullptr;
    int rc = swr_alloc_set_opts2(&raw, &outLayout.layout, AV_SAMPLE_FMT_FLT, sampleRate, &inLayout.layout, format, rate,
                                 0, nullptr);
    SwrPtr swr(raw);
    if (rc >= 0)
        rc = swr_init(swr.get());
    if (rc < 0)
        return std::unexpected(MediaError{MediaError::Code::decodeFailed, path, errorText(rc)});
    return swr;
}

double seconds(int64_t timestamp, AVRational timeBase)
{
    return double(timestamp) * av_q2d(timeBase);
}

}  // namespace MediaFFmpeg
