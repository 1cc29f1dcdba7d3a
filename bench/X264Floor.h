#pragma once

// x264 alone as a user's ffmpeg runs it: libavcodec's libx264 fed ready 4:2:0 pictures, at the
// films' preset and rate control, with the thread count x264 picks itself (ffmpeg asks for
// "auto") or with one given. No muxer and no file: what is left is the encoder, the floor a film
// cannot go below however well it keeps the encoder fed.

#include "ProcessCpu.h"

#include <QDir>
#include <QImage>
#include <QScopeGuard>
#include <QSize>
#include <QString>
#include <QtGlobal>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <chrono>
#include <memory>
#include <vector>

namespace X264Floor {

struct FrameFree {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
using Picture = std::shared_ptr<AVFrame>;

// `image` (RGB32 or premultiplied ARGB32, opaque) as a BT.709 studio-range 4:2:0 picture, as the
// films' writer converts it.
inline Picture picture(const QImage& image)
{
    const QImage source = image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32_Premultiplied
                              ? image
                              : image.convertToFormat(QImage::Format_RGB32);
    Picture made(av_frame_alloc(), FrameFree{});
    made->format = AV_PIX_FMT_YUV420P;
    made->width = source.width();
    made->height = source.height();
    if (av_frame_get_buffer(made.get(), 0) < 0)
        return {};
    SwsContext* scale = sws_getContext(source.width(), source.height(), AV_PIX_FMT_BGRA, source.width(), source.height(),
                                       AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!scale)
        return {};
    const int* bt709 = sws_getCoefficients(SWS_CS_ITU709);
    sws_setColorspaceDetails(scale, bt709, 1, bt709, 0, 0, 1 << 16, 1 << 16);
    const uint8_t* planes[1] = {source.constBits()};
    const int strides[1] = {int(source.bytesPerLine())};
    sws_scale(scale, planes, strides, 0, source.height(), made->data, made->linesize);
    sws_freeContext(scale);
    return made;
}

// The pictures of a long film lie in a file of their own, mapped: a phone's film of two minutes is
// some 10 GB of 1080p pictures, which the machine's page cache holds or reads back as x264 goes, where
// the process's own memory could not. The mapping goes with the last picture that lies in it.
struct SpilledPictures {
    int file = -1;
    qint64 written = 0;
    struct Spilled {
        qint64 offset = 0;
        int width = 0;
        int height = 0;
        AVColorSpace colorspace = AVCOL_SPC_UNSPECIFIED;
        AVColorRange range = AVCOL_RANGE_UNSPECIFIED;
    };
    std::vector<Spilled> pictures;

    explicit SpilledPictures(const QString& folder)
    {
        const QByteArray name = QDir(folder).filePath(QStringLiteral("spilled-pictures")).toLocal8Bit();
        file = ::open(name.constData(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (file >= 0)
            ::unlink(name.constData());
    }
    ~SpilledPictures()
    {
        if (file >= 0)
            ::close(file);
    }
    // A picture not written whole (a disk without the room) spoils the spill: mapped, the pictures
    // would reach past the file's end, where x264 faults.
    bool failed = false;

    bool add(const AVFrame& picture)
    {
        if (file < 0 || failed)
            return false;
        const Spilled spilled{written, picture.width, picture.height, picture.colorspace, picture.color_range};
        for (int plane = 0; plane < 3; ++plane) {
            const int width = plane ? picture.width / 2 : picture.width;
            const int height = plane ? picture.height / 2 : picture.height;
            for (int y = 0; y < height; ++y)
                if (::write(file, picture.data[plane] + qint64(y) * picture.linesize[plane], size_t(width)) != width) {
                    failed = true;
                    return false;
                }
            written += qint64(width) * height;
        }
        pictures.push_back(spilled);
        return true;
    }
    // None where the spill failed.
    std::vector<Picture> mapped() const
    {
        std::vector<Picture> made;
        if (file < 0 || failed || written <= 0)
            return made;
        void* at = ::mmap(nullptr, size_t(written), PROT_READ, MAP_SHARED, file, 0);
        if (at == MAP_FAILED)
            return made;
        const qint64 length = written;
        auto* mapping = new std::shared_ptr<void>(at, [length](void* base) { ::munmap(base, size_t(length)); });
        for (const Spilled& spilled : pictures) {
            Picture picture(av_frame_alloc(), FrameFree{});
            auto* base = static_cast<uint8_t*>(at) + spilled.offset;
            const qint64 bytes = qint64(spilled.width) * spilled.height * 3 / 2;
            picture->buf[0] = av_buffer_create(
                base, size_t(bytes), [](void* held, uint8_t*) { delete static_cast<std::shared_ptr<void>*>(held); },
                new std::shared_ptr<void>(*mapping), AV_BUFFER_FLAG_READONLY);
            picture->format = AV_PIX_FMT_YUV420P;
            picture->width = spilled.width;
            picture->height = spilled.height;
            picture->colorspace = spilled.colorspace;
            picture->color_range = spilled.range;
            picture->data[0] = base;
            picture->data[1] = base + qint64(spilled.width) * spilled.height;
            picture->data[2] = picture->data[1] + qint64(spilled.width / 2) * (spilled.height / 2);
            picture->linesize[0] = spilled.width;
            picture->linesize[1] = picture->linesize[2] = spilled.width / 2;
            made.push_back(std::move(picture));
        }
        delete mapping;
        return made;
    }
};

// The first `frames` pictures of the film at `path`, decoded as a user's ffmpeg decodes it before
// encoding it again; fewer when it has fewer. Given a folder, they are spilled there (SpilledPictures).
inline std::vector<Picture> decodeFilm(const QString& path, qint64 frames, const QString& spillFolder = {})
{
    std::optional<SpilledPictures> spill;
    if (!spillFolder.isEmpty())
        spill.emplace(spillFolder);
    qint64 spilled = 0;
    std::vector<Picture> pictures;
    AVFormatContext* input = nullptr;
    if (avformat_open_input(&input, path.toUtf8().constData(), nullptr, nullptr) < 0)
        return pictures;
    const auto closeInput = qScopeGuard([&] { avformat_close_input(&input); });
    if (avformat_find_stream_info(input, nullptr) < 0)
        return pictures;
    const AVCodec* codec = nullptr;
    const int stream = av_find_best_stream(input, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (stream < 0 || !codec)
        return pictures;
    AVCodecContext* decoder = avcodec_alloc_context3(codec);
    const auto closeDecoder = qScopeGuard([&] { avcodec_free_context(&decoder); });
    if (!decoder || avcodec_parameters_to_context(decoder, input->streams[stream]->codecpar) < 0)
        return pictures;
    decoder->thread_count = 0;
    if (avcodec_open2(decoder, codec, nullptr) < 0)
        return pictures;
    AVPacket* packet = av_packet_alloc();
    const auto freePacket = qScopeGuard([&] { av_packet_free(&packet); });
    const auto drain = [&] {
        for (;;) {
            Picture decoded(av_frame_alloc(), FrameFree{});
            if (avcodec_receive_frame(decoder, decoded.get()) < 0)
                return;
            if (qint64(pictures.size()) + spilled >= frames || decoded->format != AV_PIX_FMT_YUV420P)
                continue;
            if (spill)
                spilled += spill->add(*decoded) ? 1 : 0;
            else
                pictures.push_back(std::move(decoded));
        }
    };
    while (qint64(pictures.size()) < frames && av_read_frame(input, packet) >= 0) {
        if (packet->stream_index == stream && avcodec_send_packet(decoder, packet) >= 0)
            drain();
        av_packet_unref(packet);
    }
    avcodec_send_packet(decoder, nullptr);
    drain();
    return spill ? spill->mapped() : pictures;
}

// The frame threads x264 picks itself for pictures of `size` on `cores` cores: one and a half a
// core, two rows of blocks each at least.
inline int ownPick(QSize size, int cores)
{
    return std::max(1, std::min(cores * 3 / 2, (size.height() + 15) / 16 / 2));
}

struct Figures {
    double seconds = 0;     // 0: the encoder could not be opened
    double cpuSeconds = 0;  // the whole process's, which does nothing else meanwhile
    int threads = 0;        // the frame threads asked for; 0: x264's own pick
    double busyCores() const { return seconds > 0 ? cpuSeconds / seconds : 0; }
};

// x264 encoding `frames` frames of `size` at `bitRate` (held by the films' rate buffer) with
// `threads` frame threads (0: x264's own pick), going back and forth through `ready` so that the
// motion never jumps.
inline Figures encode(const std::vector<Picture>& ready, QSize size, qint64 frames, qint64 bitRate, int threads)
{
    Figures figures;
    if (ready.empty())
        return figures;
    const double cpuBefore = BenchProcess::cpuSeconds();
    const auto started = std::chrono::steady_clock::now();
    const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
    if (!codec)
        return figures;
    AVCodecContext* encoder = avcodec_alloc_context3(codec);
    const auto closeEncoder = qScopeGuard([&] { avcodec_free_context(&encoder); });
    encoder->width = size.width();
    encoder->height = size.height();
    encoder->time_base = AVRational{1, 30};
    encoder->framerate = AVRational{30, 1};
    encoder->gop_size = 60;
    encoder->pix_fmt = AV_PIX_FMT_YUV420P;
    encoder->thread_count = threads;
    encoder->color_primaries = AVCOL_PRI_BT709;
    encoder->color_trc = AVCOL_TRC_BT709;
    encoder->colorspace = AVCOL_SPC_BT709;
    encoder->color_range = AVCOL_RANGE_MPEG;
    encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    encoder->bit_rate = bitRate;
    encoder->rc_max_rate = bitRate * 3 / 2;
    encoder->rc_buffer_size = int(bitRate * 2);
    AVDictionary* options = nullptr;
    if (qEnvironmentVariable("QUINTARA_FASTEST_ENCODE") == QLatin1String("1")) {
        av_dict_set(&options, "preset", "ultrafast", 0);
        av_dict_set(&options, "x264-params", "8x8dct=1", 0);
    } else {
        av_dict_set(&options, "preset", "veryfast", 0);
    }
    av_dict_set(&options, "profile", "high", 0);
    const int opened = avcodec_open2(encoder, codec, &options);
    av_dict_free(&options);
    if (opened < 0)
        return figures;
    figures.threads = threads;
    AVPacket* packet = av_packet_alloc();
    const auto freePacket = qScopeGuard([&] { av_packet_free(&packet); });
    Picture sent(av_frame_alloc(), FrameFree{});
    const auto drain = [&] {
        while (avcodec_receive_packet(encoder, packet) >= 0)
            av_packet_unref(packet);
    };
    const qint64 period = 2 * qint64(ready.size()) - 2;
    for (qint64 i = 0; i < frames; ++i) {
        const qint64 phase = period > 0 ? i % period : 0;
        const Picture& next = ready[size_t(phase < qint64(ready.size()) ? phase : period - phase)];
        if (av_frame_ref(sent.get(), next.get()) < 0)
            return figures;
        sent->pts = i;
        sent->pict_type = AV_PICTURE_TYPE_NONE;
        const int accepted = avcodec_send_frame(encoder, sent.get());
        av_frame_unref(sent.get());
        if (accepted < 0)
            return figures;
        drain();
    }
    avcodec_send_frame(encoder, nullptr);
    drain();
    figures.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    figures.cpuSeconds = BenchProcess::cpuSeconds() - cpuBefore;
    return figures;
}

}  // namespace X264Floor
