#include "Platform/Media/MediaSampleScan.h"

#include <algorithm>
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

QString keyPictureRefusal(const KeyPictureRuns& runs)
{
    const qint64 pictures = runs.longest();
    const std::optional<double> spans = runs.longestSeconds();
    // Pictures whose times span less than a second say the count alone.
    if (!spans || *spans < 1.0)
        return QStringLiteral("it has %1 pictures from one key picture to the next, more than a seek in it may decode")
            .arg(pictures);
    const double seconds = *spans;
    return QStringLiteral("it has only one key picture every %1 s, more pictures than a seek in it may decode")
        .arg(QString::number(seconds, 'f', seconds < 10 ? 1 : 0));
}

// Every codec's sample opens with its header (a length and a unit's type, a marker, a frame's
// size and name) well within this many bytes: zeros there are a sample that holds nothing, told
// without reading a sample of megabytes through.
constexpr int kSampleHeaderBytes = 64;

bool holdsNothing(const AVPacket* packet)
{
    const int head = std::clamp(packet->size, 0, kSampleHeaderBytes);
    return std::all_of(packet->data, packet->data + head, [](uint8_t byte) { return byte == 0; });
}

// A key picture by the file's own index, where it keeps one: the parser that reads a sample's
// headers takes its key flag away when damage garbles them, while the index still names the
// sample a key picture, and a seek starts from it as from any other.
bool indexedAsKey(AVStream* stream, const AVPacket* packet)
{
    if (packet->dts == AV_NOPTS_VALUE || packet->pos < 0)
        return false;
    const AVIndexEntry* entry =
        avformat_index_get_entry_from_timestamp(stream, packet->dts, AVSEEK_FLAG_ANY | AVSEEK_FLAG_BACKWARD);
    return entry && entry->pos == packet->pos && (entry->flags & AVINDEX_KEYFRAME);
}

// Why pictures a clip grows to part way are more than a film decodes, or none.
std::optional<QString> grownRefusal(QSize largest, qint64 bytes)
{
    if (largest.width() > MediaFFmpeg::kMostPictureSide || largest.height() > MediaFFmpeg::kMostPictureSide
        || qint64(largest.width()) * largest.height() > MediaFFmpeg::kMostPicturePixels)
        return QStringLiteral("its pictures grow part way to %1 × %2, no size a clip has").arg(largest.width()).arg(largest.height());
    if (bytes > MediaFFmpeg::kMostDecodedPictureBytes)
        return QStringLiteral("its pictures grow part way to %1 × %2, more than a film decodes").arg(largest.width()).arg(largest.height());
    return std::nullopt;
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
        // Pictures may grow part way to any size a clip has: the largest is what is admitted.
        sizes = MediaFFmpeg::PictureSizeWatch(input->streams[video],
                                              QSize(MediaFFmpeg::kMostPictureSide + 128, MediaFFmpeg::kMostPictureSide + 128),
                                              MediaFFmpeg::kMostDecodedPictureBytes);
        videoSamples = MediaFFmpeg::SampleWatch(input->streams[video]->time_base);
    }
    if (audio >= 0)
        audioSamples = MediaFFmpeg::SampleWatch(input->streams[audio]->time_base, MediaFFmpeg::kMostSampleRate);
    KeyPictureRuns runs;

    MediaFFmpeg::PacketPtr packet = MediaFFmpeg::makePacket();
    if (!packet)
        return Outcome{std::nullopt, AVERROR(ENOMEM), {}, 0};
    int failedInARow = 0;
    qint64 samples = 0;
    for (;;) {
        const int got = av_read_frame(input, packet.get());
        if (got == AVERROR_EOF)
            break;
        if (got < 0) {
            if (isScanStoppedByTheMachine(got))
                return Outcome{std::nullopt, got, {}, 0};
            if (++failedInARow > kMostFailedScanReadsInARow)
                break;
            continue;
        }
        failedInARow = 0;
        if (read && ++samples % kSamplesBetweenCounts == 0)
            read(samples);
        if (packet->stream_index == video) {
            if (!videoSamples.admits(packet.get()))
                return Outcome{videoSamples.refusal(), 0, {}, 0};
            if (!sizes.admits(packet.get())) {
                if (const std::optional<QSize> past = sizes.refusedSize())
                    return Outcome{grownRefusal(*past, 0).value_or(sizes.refusal()), 0, {}, 0};
                return Outcome{sizes.refusal(), 0, {}, 0};
            }
            // A sample that holds nothing (lost to damage, or a track that runs on empty beside
            // its sound) is no picture a seek decodes: the runs are of the pictures the file holds.
            const int64_t at = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
            if (!holdsNothing(packet.get()))
                runs.add((packet->flags & AV_PKT_FLAG_KEY) || indexedAsKey(input->streams[video], packet.get()),
                         at != AV_NOPTS_VALUE ? std::optional<double>(MediaFFmpeg::seconds(at, input->streams[video]->time_base))
                                              : std::nullopt);
        } else if (packet->stream_index == audio && !audioSamples.admits(packet.get())) {
            return Outcome{audioSamples.refusal(), 0, {}, 0};
        }
        av_packet_unref(packet.get());
    }
    if (read)
        read(samples);
    Outcome outcome;
    if (video >= 0) {
        const AVCodecParameters* par = input->streams[video]->codecpar;
        const QSize largest = sizes.largest().expandedTo(QSize(par->width, par->height));
        if (auto grown = grownRefusal(largest, sizes.largestBytes()))
            return Outcome{grown, 0, {}, 0};
        if (largest != QSize(par->width, par->height) || sizes.largestBytes() > MediaFFmpeg::pictureForm(par).bytes()) {
            outcome.largest = largest;
            outcome.largestBytes = sizes.largestBytes();
        }
        const qint64 pixels = qint64(std::max(largest.width(), 1)) * std::max(largest.height(), 1) + kPictureDecodingOverhead;
        if (runs.longest() > kMostPixelsBetweenKeyPictures / pixels)
            return Outcome{keyPictureRefusal(runs), 0, {}, 0};
    }
    return outcome;
}

}  // namespace MediaSampleScan
