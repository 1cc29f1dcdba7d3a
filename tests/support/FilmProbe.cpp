/*
 * Reads a film's facts from its container, its packets and its first raw bytes, and fetches single
 * pictures for colour checks. read() opens the file twice: through FFmpeg for streams, tags and
 * packet counts, then as plain bytes to see where the index lies. frameAt() supplies the pictures
 * that meanColor() and meanDifference() measure.
 */
#include "FilmProbe.h"

#include "Platform/Media/MediaFrameReader.h"

#include <QFile>

#include <cstdlib>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace FilmProbe {

Facts read(const QString& path)
{
    Facts facts;
    AVFormatContext* input = nullptr;
    // A failed open leaves no context behind, so there is nothing to close; `opened` stays false.
    if (avformat_open_input(&input, QFile::encodeName(path).constData(), nullptr, nullptr) != 0)
        return facts;
    if (avformat_find_stream_info(input, nullptr) < 0) {
        // Once opened, the context is ours and must be closed on each way out.
        avformat_close_input(&input);
        return facts;
    }
    facts.opened = true;
    const AVDictionaryEntry* tag = nullptr;
    // An empty key with this flag matches every tag, and passing the last entry back in moves on
    // to the next.
    while ((tag = av_dict_get(input->metadata, "", tag, AV_DICT_IGNORE_SUFFIX)))
        facts.tags.insert(QString::fromUtf8(tag->key), QString::fromUtf8(tag->value));
    // FFmpeg counts in units of 1/AV_TIME_BASE second, so 2500000 reads as 2.5. An unknown
    // duration is negative and reads as 0.
    facts.duration = input->duration > 0 ? double(input->duration) / AV_TIME_BASE : 0;
    int videoIndex = -1;
    for (unsigned i = 0; i < input->nb_streams; ++i) {
        const AVStream* stream = input->streams[i];
        const AVCodecParameters* p = stream->codecpar;
        // The first video stream is the one described and counted; of several audio streams, the
        // last one's facts remain.
        if (p->codec_type == AVMEDIA_TYPE_VIDEO && videoIndex < 0) {
            videoIndex = int(i);
            facts.h264High = p->codec_id == AV_CODEC_ID_H264 && p->profile == FF_PROFILE_H264_HIGH;
            facts.yuv420p = p->format == AV_PIX_FMT_YUV420P;
            facts.bt709 = p->color_primaries == AVCOL_PRI_BT709 && p->color_trc == AVCOL_TRC_BT709 &&
                          p->color_space == AVCOL_SPC_BT709;
            facts.size = QSize(p->width, p->height);
            facts.frameRate = av_q2d(stream->avg_frame_rate);
        } else if (p->codec_type == AVMEDIA_TYPE_AUDIO) {
            facts.hasAudio = true;
            facts.audioCodec = QString::fromLatin1(avcodec_get_name(p->codec_id));
            facts.audioRate = p->sample_rate;
            facts.audioChannels = p->ch_layout.nb_channels;
        }
    }
    AVPacket* packet = av_packet_alloc();
    while (av_read_frame(input, packet) >= 0) {
        // Without a video stream the index is still -1, which no packet carries, so the count
        // stays 0.
        if (packet->stream_index == videoIndex)
            ++facts.frames;
        // Each packet read holds a reference that must be dropped before the next, or its data
        // leaks.
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    avformat_close_input(&input);

    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        // Only the first MiB is searched. An index that starts beyond it reads as not first, while
        // "moov" found with no "mdat" in that range counts as first.
        const QByteArray head = file.read(1 << 20);
        const qsizetype moov = head.indexOf("moov");
        const qsizetype mdat = head.indexOf("mdat");
        facts.indexFirst = moov >= 0 && (mdat < 0 || moov < mdat);
    }
    return facts;
}

QImage frameAt(const QString& path, double seconds)
{
    MediaFrameRequest request;
    request.seconds = seconds;
    auto frame = Media::grabFrame(path, request);
    return frame ? *frame : QImage();
}

double meanDifference(const QImage& a, const QImage& b)
{
    // Both pictures must be non-empty, and `b` at least as large as `a`. A difference of 30 in red
    // alone at every pixel gives 10.
    double difference = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            difference += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return difference / (3.0 * a.width() * a.height());
}

QColor meanColor(const QImage& image, QRect area)
{
    if (image.isNull())
        return {};
    if (area.isEmpty())
        area = image.rect();
    // An area partly outside counts only its inside; one wholly outside leaves no pixels, and the
    // result is an invalid colour.
    area &= image.rect();
    // The cast below needs one 32-bit QRgb per pixel, which this format guarantees.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    qint64 r = 0, g = 0, b = 0, n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = area.left(); x <= area.right(); ++x) {
            r += qRed(line[x]);
            g += qGreen(line[x]);
            b += qBlue(line[x]);
            ++n;
        }
    }
    return n ? QColor(int(r / n), int(g / n), int(b / n)) : QColor();
}

}  // namespace FilmProbe
