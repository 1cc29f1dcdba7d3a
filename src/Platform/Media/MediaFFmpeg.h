#pragma once

// Internal to the media layer: owning handles over FFmpeg objects and the one way files are
// opened. Nothing outside src/Platform/Media* and the reader program (src/MediaRead) includes it.

#include "Platform/Clock.h"
#include "Platform/Media/MediaError.h"
#include "Platform/Media/MediaPictureForm.h"
#include "Platform/Media/MediaProbe.h"
#include "Platform/Files/OpenedFile.h"

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QTransform>

#include <chrono>
#include <expected>
#include <memory>
#include <optional>
#include <stop_token>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/frame.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace MediaFFmpeg {

// Closes an input, and for one opened by openInput also its descriptor and what watches it.
struct InputCloser {
    void operator()(AVFormatContext* c) const;
};
// Frees a decoder and the bound on its pictures (openDecoder).
struct CodecCloser {
    void operator()(AVCodecContext* c) const;
};
struct FrameFreer {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketFreer {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct SwsFreer {
    void operator()(SwsContext* s) const { sws_freeContext(s); }
};
struct SwrFreer {
    void operator()(SwrContext* s) const { swr_free(&s); }
};
// An output being written: its file is closed along with it.
struct OutputFreer {
    void operator()(AVFormatContext* c) const
    {
        if (c && c->pb)
            avio_closep(&c->pb);
        avformat_free_context(c);
    }
};

using InputPtr = std::unique_ptr<AVFormatContext, InputCloser>;
using CodecPtr = std::unique_ptr<AVCodecContext, CodecCloser>;
using FramePtr = std::unique_ptr<AVFrame, FrameFreer>;
using PacketPtr = std::unique_ptr<AVPacket, PacketFreer>;
using SwsPtr = std::unique_ptr<SwsContext, SwsFreer>;
using SwrPtr = std::unique_ptr<SwrContext, SwrFreer>;
using OutputPtr = std::unique_ptr<AVFormatContext, OutputFreer>;

// The only protocol FFmpeg may use, for opening and for anything a file refers to.
inline constexpr const char* kProtocolWhitelist = "file";

// The demuxers outside media may be read with: clips (MOV, MP4, M4V) and the sound files of the
// music library, voices and imported tracks (M4A, MP3, WAV, AIFF, FLAC, Ogg, ADTS AAC, and the
// bare Dolby and DTS streams a disc or an editor's surround export leaves). Any other file is
// refused before a parser the program never needs reads it.
inline constexpr const char* kFormatWhitelist = "mov,mp3,wav,aiff,flac,ogg,aac,ac3,eac3,dts,truehd";
// The decoders of what those files carry: the pictures of cameras and phones (and the still a
// sound file holds as its cover), the intra codecs editors export (DNxHD and DNxHR, CineForm,
// uncompressed 4:2:2 at 10 bits) and the MPEG-2 and DV of broadcast cameras and camcorders, and
// their sound: a camera's Dolby Digital (AC-3, E-AC-3) or DTS surround, a camcorder's MPEG sound,
// a phone's AMR speech, QuickTime's and recorders' ADPCM.
inline constexpr const char* kDecoderWhitelist =
    "h264,hevc,prores,mjpeg,mpeg4,av1,libdav1d,vp9,libvpx-vp9,png,dnxhd,cfhd,v210,mpeg2video,dvvideo,"
    "aac,aac_fixed,alac,mp3float,mp3,flac,vorbis,libvorbis,opus,libopus,"
    "ac3,ac3_fixed,eac3,dca,truehd,mlp,mp1float,mp1,mp2float,mp2,amrnb,amrwb,"
    "adpcm_ima_qt,adpcm_ima_wav,adpcm_ms,gsm,gsm_ms,"
    "pcm_s16le,pcm_s16be,pcm_s24le,pcm_s24be,pcm_s32le,pcm_s32be,pcm_f32le,pcm_f32be,pcm_f64le,pcm_f64be,"
    "pcm_u8,pcm_s8,pcm_alaw,pcm_mulaw";
// The detail of a file refused by those lists.
inline constexpr const char* kNotReadableFormat = "it is not a clip or a sound file this program reads";
// A codec as its makers name it ("DNxHR", "CineForm", "AC-3"), else FFmpeg's long name for it.
QString makersName(const AVCodecParameters* par);
// Why a stream of a codec this program does not decode is refused, in its makers' name:
// "its pictures are stored as HAP, which this program does not decode: …".
QString notDecodedRefusal(const AVCodecParameters* par);

void configureOnce();

// While one lives, FFmpeg's log lines from the calling thread are dropped: for a try whose
// failure is an answer, not a fault.
class QuietLog {
public:
    QuietLog();
    ~QuietLog();
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;
};

// From now on FFmpeg's lines about setting up a hardware device are dropped on every thread:
// once the process knows none can be had, later tries (a player backend's) only repeat it.
void quietHardwareDeviceLines();

QString errorText(int averror);

FramePtr makeFrame();
PacketPtr makePacket();
// A frame described as what the encoder takes (planar 4:2:0, BT.709 at studio range) of `size`,
// with no buffer yet; none when memory ran out.
FramePtr makeBt709Frame(QSize size);

// The "file:" URL of a local path, made absolute. Anything that names a scheme or protocol
// ("http://…", "concat:…", "pipe:…") is refused, so a path can only ever mean a local file.
std::expected<QByteArray, MediaError> localUrl(const QString& path);

// How long opening and probing a file may take, and then each single read or seek: a damaged
// file can keep a demuxer busy for minutes, and the file is local, so anything near this is no
// longer reading but spinning.
inline constexpr std::chrono::milliseconds kReadLimit{20'000};

// What may end the reading of an input early: its stop token, and a limit on each step measured
// on the clock (the system clock when none is given).
struct ReadWatch {
    std::stop_token stop;
    std::shared_ptr<Clock> clock;
    Clock::Duration limit = kReadLimit;
};

// Opens and probes a local file for decoding. The file is opened once (OpenedFile: no final
// link, never a pipe or device) and FFmpeg reads that descriptor only; it may open nothing else.
// Only a file the reader program has opened first under its limits, or one this program wrote,
// is handed to FFmpeg here (AdmittedMedia); any other is read by the reader program first, and
// refused when that fails, so what a demuxer does with outside bytes is bounded by a process
// limit, even the indexing of fragments that waits on no read. Every read of the input, during
// the open and after it, ends with an error once the watch's stop token asks or the step's limit
// has passed; after the open, only steps begun with startStep have a limit. Only the formats and
// decoders of the lists above are used. Defined beside the reader program's runner.
std::expected<InputPtr, MediaError> openInput(const QString& path, ReadWatch watch = {});
// The same open of a file already opened, with no question whether it was admitted: for the
// reader program itself, and for files openInput has admitted. Given the set-up the reader found
// for the file's first video stream (`admittedVideo`, from its facts), an MP4 or QuickTime file
// whose samples' set-up and times its container holds has it put back, and no picture is decoded
// to learn it again.
std::expected<InputPtr, MediaError> openOpenedInput(OpenedFile file, ReadWatch watch = {},
                                                    const MediaStreamInfo* admittedVideo = nullptr);

// Gives the next step (a read or seek) on an input from openInput a full limit again; readers
// call it before each packet and seek. False when its stop token has asked: FFmpeg serves most
// packets from what it has buffered, without a read that would notice. Nothing (true) for
// other inputs.
bool startStep(AVFormatContext* input);
// Replaces the stop token of an input from openInput, for readers that get one per call.
void watchStop(AVFormatContext* input, std::stop_token stop);
// The error of a failed open, read or seek on an input from openInput: cancelled when its stop
// token asked, a time-out named as such when its limit passed, else `code` with FFmpeg's text.
MediaError failure(const AVFormatContext* input, MediaError::Code code, const QString& path, int averror);

// The largest single block FFmpeg may allocate: far above any frame or packet a real file needs
// (an 8K picture of 16-bit RGBA is 265 MB), far below what a damaged header can ask for.
inline constexpr size_t kMaxAllocationBytes = size_t(512) << 20;

// What the clips and sound files of cameras, phones and recorders hold, and no more: a file
// that declares past these is refused when it is first opened, and decoding holds every file to
// what its first open found.
inline constexpr int kMostPictureSide = 8192;
inline constexpr qint64 kMostPicturePixels = qint64(8192) * 4320;
// The largest decoded picture a film decodes: 8K DCI at 4:2:2 and 10 bits, as mirrorless cameras
// record it, whose samples take two bytes each. A decoder holds several of them at once, so 8K at
// 4:4:4, at 12 bits or with alpha, which no camera records, costs a film past its memory.
inline constexpr qint64 kMostDecodedPictureBytes = qint64(8192) * 4320 * 2 * 2;
inline constexpr int kFewestSampleRate = 8000;
inline constexpr int kMostSampleRate = 384000;
inline constexpr int kMostChannels = 16;
// Samples a decoded sound frame may hold in each channel: FLAC's largest block, twice.
inline constexpr int kMostSamplesPerFrame = 1 << 17;
// Samples of one stream of pictures (or of anything but sound, which may store a sample a packet)
// within any one second: slow motion at 960 frames a second, and room.
inline constexpr int kMostSamplesPerSecond = 1200;
// The largest single sample of any stream, and of a cover picture.
inline constexpr qint64 kMostPacketBytes = qint64(32) << 20;
inline constexpr qint64 kMostCoverBytes = qint64(16) << 20;

// The decoder this program uses for a stream of `id`, or null when it decodes none.
const AVCodec* decoderFor(AVCodecID id);
// The pictures a decoder may make from a stream stored at `size`: its pixels and a margin for
// the rows and columns codecs round up to.
qint64 picturePixels(QSize size);
// Whether a decoded picture of `picture` stays within a stream stored at `stored`.
bool pictureFits(QSize picture, QSize stored);
// The form of the pictures a video stream declares.
MediaPictureForm pictureForm(const AVCodecParameters* par);
// A video stream's set-up as its parameters hold it (MediaStreamSetup), and that set-up put back.
MediaStreamSetup setupOf(const AVCodecParameters* par);
void putBack(const MediaStreamSetup& setup, AVCodecParameters* par);
// Why a stream's pictures are more than a film decodes, or none.
std::optional<QString> pictureFormRefusal(const MediaPictureForm& form);

// Watches the picture size and form each sample declares, before the decoder sees it: a clip
// may switch to another size part way (H.264 and HEVC in parameter sets inside their samples, the
// others in their frame headers), or to another sampling or depth at the same size, and a decoder
// sets up every thread for it before any picture is made, as a player's decoder, which no limit
// of ours reaches, decodes it whole. A clip joined from clips of two sizes grows so: its first
// open reads every sample and admits it by the largest (largest(), largestBytes()), and its
// decoders are held to that. FFmpeg's parsers read H.264, HEVC and AV1 (and their pixel format);
// ProRes, MJPEG, VP9 and MPEG-4 are read by MediaPictureHeaders.
class PictureSizeWatch {
public:
    PictureSizeWatch() = default;
    // Pictures up to `most` (the stream's own size when invalid) of up to `mostBytes` each (the
    // stream's declared form at `most`, rounded up as coded pictures are, when 0).
    explicit PictureSizeWatch(const AVStream* stream, QSize most = {}, qint64 mostBytes = 0);
    ~PictureSizeWatch();
    PictureSizeWatch(PictureSizeWatch&& other) noexcept;
    PictureSizeWatch& operator=(PictureSizeWatch&& other) noexcept;
    PictureSizeWatch(const PictureSizeWatch&) = delete;
    PictureSizeWatch& operator=(const PictureSizeWatch&) = delete;

    // False once a sample declares pictures larger than the watch takes, or of more bytes.
    bool admits(const AVPacket* packet);
    // Why a picture or a sample was refused.
    QString refusal() const;
    QSize stored() const { return m_most; }
    // The largest size and the most bytes a picture any sample declared so far takes, the
    // stream's own declared ones included.
    QSize largest() const { return m_largest; }
    qint64 largestBytes() const { return m_largestBytes; }
    // The size a refused sample declared, when it was refused for its size.
    std::optional<QSize> refusedSize() const { return m_refusedSize; }

private:
    enum class Header { none, parser, prores, mjpeg, vp9, mpeg4, mpeg2 };
    QSize m_opened;
    QSize m_most;
    qint64 m_mostBytes = 0;
    MediaPictureForm m_openedForm;
    QSize m_largest;
    qint64 m_largestBytes = 0;
    std::optional<MediaPictureForm> m_refusedForm;  // a change of form past the bytes taken
    std::optional<QSize> m_refusedSize;
    Header m_header = Header::none;
    AVCodecParserContext* m_parser = nullptr;
    AVCodecContext* m_context = nullptr;
};

// Watches the samples of a stream as they are read, for what an index read at the open could
// not tell (fragments read later, formats without one): none larger than kMostPacketBytes, and
// no more than kMostSamplesPerSecond of them within one second of the stream's time.
// Sound may store a sample a packet, as some QuickTime writers do: its watch takes up to
// kMostSampleRate of them in a second.
class SampleWatch {
public:
    explicit SampleWatch(AVRational timeBase = {1, 1}, int mostPerSecond = kMostSamplesPerSecond)
        : m_timeBase(timeBase), m_mostPerSecond(mostPerSecond) {}
    bool admits(const AVPacket* packet);
    QString refusal() const { return m_refusal; }

private:
    AVRational m_timeBase;
    int m_mostPerSecond;
    int64_t m_windowStart = AV_NOPTS_VALUE;
    int m_inWindow = 0;
    QString m_refusal;
};

// Counts the samples sent to a decoder since it last gave something back: a small file of a
// million damaged samples, or of thousands of large ones that are holes in it, costs a decoder's
// try for each. Past `mostSamples` of them, or `mostBytes`, the stream counts as damaged past
// reading; a bad patch shorter than that is skipped as decoders skip it.
class BarrenRunWatch {
public:
    BarrenRunWatch(int mostSamples, qint64 mostBytes) : m_mostSamples(mostSamples), m_mostBytes(mostBytes) {}
    // False once the run is too long.
    bool admits(const AVPacket* packet)
    {
        m_bytes += packet->size;
        return ++m_samples <= m_mostSamples && m_bytes <= m_mostBytes;
    }
    void reset() { m_samples = 0, m_bytes = 0; }
    // Why the stream's reading ends, after `damaged` ("its sound is damaged").
    QString refusal(const QString& damaged) const
    {
        return QStringLiteral("%1: %2 samples in a row hold none").arg(damaged).arg(m_samples);
    }

private:
    int m_mostSamples;
    qint64 m_mostBytes;
    int m_samples = 0;
    qint64 m_bytes = 0;
};

// What a decoder says of a sample or picture it cannot make: damage, gone past as players go past
// it, not a failure of the machine (memory) or of the reading (a stop).
bool isDamage(int averror);

// The first real video stream: attached cover pictures do not count. -1 when there is none.
int firstVideoStream(const AVFormatContext* input);
int firstAudioStream(const AVFormatContext* input);

// The clockwise quarter-turn rotation (0, 90, 180 or 270) the stream's display matrix asks for.
int displayRotation(const AVStream* stream);
// The stream's display matrix as an affine transform of the stored picture (y down, in pixels),
// mirror and translation kept; identity when the stream has none.
QTransform displayMatrix(const AVStream* stream);

// The stream's frame rate as a fraction a writer can take: its average rate, else its base
// rate, else 30 per second.
AVRational frameRate(const AVStream* stream);

// Opened only for a stream within the bounds above; a video decoder makes no picture larger
// than its stream is stored at, nor of more bytes than the form it declares (a stream may switch
// to 4:4:4 or more bits part way), a sound decoder no frame longer than kMostSamplesPerFrame.
// threads 0 lets the decoder use every core: for a whole film read in one pass. Single frames
// grabbed here and there keep one thread, since many readers run at once on the worker pool.
// A video decoder may be given the largest picture its stream's first open found, and the bytes
// of it (a clip that grows part way): it is held to those instead of the stream's declared ones.
std::expected<CodecPtr, MediaError> openDecoder(const AVStream* stream, const QString& path, int threads = 1,
                                                QSize largest = {}, qint64 largestBytes = 0);
// Why a decoder refused to make a picture its bound does not take, once it has: "its pictures
// change part way to 4:2:2 at 10 bits, …"; none when it has refused none.
std::optional<QString> pictureBoundRefusal(const AVCodecContext* decoder);

// Converts what `decoder` gives to interleaved float samples at `sampleRate` with `channels`.
std::expected<SwrPtr, MediaError> openResampler(const AVCodecContext* decoder, int sampleRate, int channels,
                                                const QString& path);

// The same for sound of the given form, as a decoder's frame gives it.
std::expected<SwrPtr, MediaError> openResampler(const AVChannelLayout& layout, AVSampleFormat format, int rate,
                                                int sampleRate, int channels, const QString& path);

double seconds(int64_t timestamp, AVRational timeBase);

}  // namespace MediaFFmpeg
