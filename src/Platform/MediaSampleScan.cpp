#include "Platform/MediaSampleScan.h"

#include <cerrno>
#include <cmath>

namespace MediaSampleScan {

namespace {

// A damaged sample is skipped by the demuxer and by a decoder alike, and a recording cut off part
// way fails every sample past its end. A player reads on past any run of them, so the watches do
// too: only a demuxer that fails without end is left, after this many in a row (a failed read
// costs microseconds), and a short run no longer hides the samples after it.
constexpr int kMostFailedScanReadsInARow = 100'000;

bool isScanStoppedByTheMachine(int averror)
{
    return averror == AVERROR(ENOMEM) || averror == AVERROR(EIO) || averror == AVERROR(EAGAIN)
        || averror == AVERROR(EINTR) || averror == AVERROR(ETIMEDOUT);
}

QString keyPictureRefusal(qint64 pictures, const AVStream* stream)
{
    const double seconds = double(pictures) / av_q2d(MediaFFmpeg::frameRate(stream));
    return QStringLiteral("it has only one key picture every %1 s, more pictures than a seek in it may decode")
        .arg(QString::number(seconds, 'f', seconds < 10 ? 1 : 0));
}

}  // namespace

Outcome scan(AVFormatContext* input, const std::function<void(qint64 samples)>& read)
{
    const int video = MediaFFmpeg::firstVideoStream(input);
    const int audio = MediaFFmpeg::firstAudioStream(input);
    for (unsigned i = 0; i < input->nb_streams; ++i)
        if (int(i) != video && int(i) != audio)
            input->streams[i]->discard = AVDISCARD_ALL;

    MediaFFmpeg::PictureSizeWatch sizes;
    MediaFFmpeg::SampleWatch videoSamples;
    MediaFFmpeg::SampleWatch audioSamples;
    if (video >= 0) {
        sizes = MediaFFmpeg::PictureSizeWatch(input->streams[video]);
        videoSamples = MediaFFmpeg::SampleWatch(input->streams[video]->time_base);
    }
    if (audio >= 0)
        audioSamples = MediaFFmpeg::SampleWatch(input->streams[audio]->time_base, MediaFFmpeg::kMostSampleRate);
    KeyPictureRuns runs;

    MediaFFmpeg::PacketPtr packet = MediaFFmpeg::makePacket();
    if (!packet)
        return Outcome{std::nullopt, AVERROR(ENOMEM)};
    int failedInARow = 0;
    qint64 samples = 0;
    for (;;) {
        const int got = av_read_frame(input, packet.get());
        if (got == AVERROR_EOF)
            break;
        if (got < 0) {
            if (isScanStoppedByTheMachine(got))
                return Outcome{std::nullopt, got};
            if (++failedInARow > kMostFailedScanReadsInARow)
                break;
            continue;
        }
        failedInARow = 0;
        if (read && ++samples % kSamplesBetweenCounts == 0)
            read(samples);
        if (packet->stream_index == video) {
            if (!videoSamples.admits(packet.get()))
                return Outcome{videoSamples.refusal(), 0};
            if (!sizes.admits(packet.get()))
                return Outcome{sizes.refusal(), 0};
            runs.add(packet->flags & AV_PKT_FLAG_KEY);
        } else if (packet->stream_index == audio && !audioSamples.admits(packet.get())) {
            return Outcome{audioSamples.refusal(), 0};
        }
        av_packet_unref(packet.get());
    }
    if (read)
        read(samples);
    if (video >= 0) {
        const AVCodecParameters* par = input->streams[video]->codecpar;
        const qint64 pixels = qint64(std::max(par->width, 1)) * std::max(par->height, 1) + kPictureDecodingOverhead;
        if (runs.longest() > kMostPixelsBetweenKeyPictures / pixels)
            return Outcome{keyPictureRefusal(runs.longest(), input->streams[video]), 0};
    }
    return {};
}

}  // namespace MediaSampleScan
