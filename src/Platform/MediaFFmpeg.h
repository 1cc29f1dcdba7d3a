#pragma once

// Internal to the media layer: owning handles over FFmpeg objects and the one way files are
// opened. Nothing outside src/Platform/Media* includes this header.

#include "Platform/MediaError.h"

#include <QByteArray>
#include <QString>
#include <QTransform>

#include <expected>
#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/frame.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace MediaFFmpeg {

struct InputCloser {
    void operator()(AVFormatContext* c) const { avformat_close_input(&c); }
};
struct CodecCloser {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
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

void configureOnce();

QString errorText(int averror);

FramePtr makeFrame();
PacketPtr makePacket();

// The "file:" URL of a local path, made absolute. Anything that names a scheme or protocol
// ("http://…", "concat:…", "pipe:…") is refused, so a path can only ever mean a local file.
std::expected<QByteArray, MediaError> localUrl(const QString& path);

// Opens and probes a local file with the protocol whitelist in force.
std::expected<InputPtr, MediaError> openInput(const QString& path);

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

// threads 0 lets the decoder use every core: for a whole film read in one pass. Single frames
// grabbed here and there keep one thread, since many readers run at once on the worker pool.
std::expected<CodecPtr, MediaError> openDecoder(const AVStream* stream, const QString& path, int threads = 1);

// Converts what `decoder` gives to interleaved float samples at `sampleRate` with `channels`.
std::expected<SwrPtr, MediaError> openResampler(const AVCodecContext* decoder, int sampleRate, int channels,
                                                const QString& path);

double seconds(int64_t timestamp, AVRational timeBase);

}  // namespace MediaFFmpeg
