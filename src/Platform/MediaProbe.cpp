#include "Platform/MediaProbe.h"

#include "Platform/MediaFFmpeg.h"
#include "Platform/Tasks.h"
#include "Platform/TextForms.h"

#include <algorithm>
#include <cmath>

extern "C" {
#include <libavutil/dict.h>
}

using namespace MediaFFmpeg;

namespace {

QSize displaySizeOf(const AVCodecParameters* par, int rotation)
{
    int width = par->width;
    const int height = par->height;
    const AVRational sar = par->sample_aspect_ratio;
    if (sar.num > 0 && sar.den > 0 && sar.num != sar.den)
        width = int(std::lround(double(width) * sar.num / sar.den));
    return (rotation == 90 || rotation == 270) ? QSize(height, width) : QSize(width, height);
}

MediaStreamInfo streamInfo(const AVStream* stream)
{
    const AVCodecParameters* par = stream->codecpar;
    MediaStreamInfo info;
    info.codec = QString::fromLatin1(avcodec_get_name(par->codec_id));
    if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
        info.durationSeconds = seconds(stream->duration, stream->time_base);
    info.bitRate = std::max<int64_t>(par->bit_rate, 0);
    switch (par->codec_type) {
    case AVMEDIA_TYPE_VIDEO:
        info.codedSize = QSize(par->width, par->height);
        if (stream->disposition & AV_DISPOSITION_ATTACHED_PIC) {
            info.kind = MediaStreamInfo::Kind::coverPicture;
            break;
        }
        info.kind = MediaStreamInfo::Kind::video;
        info.rotation = displayRotation(stream);
        info.displaySize = displaySizeOf(par, info.rotation);
        info.naturalSize = displaySizeOf(par, 0);
        info.displayMatrix = displayMatrix(stream);
        if (stream->avg_frame_rate.num > 0 && stream->avg_frame_rate.den > 0)
            info.frameRate = av_q2d(stream->avg_frame_rate);
        info.frameCount = std::max<int64_t>(stream->nb_frames, 0);
        break;
    case AVMEDIA_TYPE_AUDIO:
        info.kind = MediaStreamInfo::Kind::audio;
        info.sampleRate = par->sample_rate;
        info.channels = par->ch_layout.nb_channels;
        break;
    default:
        break;
    }
    return info;
}

// Each probe holds a decoder and a few decoded pictures: at 1080p some 20 MB while it runs.
constexpr int kProbesAtOnce = 8;

Tasks& probers()
{
    // Never torn down: a probe still running when the process ends is not waited for.
    static Tasks* pool = new Tasks(std::min(Tasks::cores(), kProbesAtOnce));
    return *pool;
}

}  // namespace

const MediaStreamInfo* MediaInfo::firstVideo() const
{
    for (const auto& s : streams)
        if (s.kind == MediaStreamInfo::Kind::video)
            return &s;
    return nullptr;
}

const MediaStreamInfo* MediaInfo::firstAudio() const
{
    for (const auto& s : streams)
        if (s.kind == MediaStreamInfo::Kind::audio)
            return &s;
    return nullptr;
}

std::optional<QSize> MediaInfo::displaySize() const
{
    if (const auto* video = firstVideo())
        return video->displaySize;
    return std::nullopt;
}

namespace Media {

std::expected<MediaInfo, MediaError> probe(const QString& path, std::stop_token stop)
{
    auto input = openInput(path, ReadWatch{std::move(stop), {}});
    if (!input)
        return std::unexpected(input.error());
    const AVFormatContext* ctx = input->get();

    MediaInfo info;
    info.formatName = QString::fromLatin1(ctx->iformat->name);
    if (ctx->duration != AV_NOPTS_VALUE && ctx->duration > 0)
        info.durationSeconds = double(ctx->duration) / AV_TIME_BASE;
    for (unsigned i = 0; i < ctx->nb_streams; ++i) {
        info.streams.append(streamInfo(ctx->streams[i]));
        if (info.durationSeconds <= 0)
            info.durationSeconds = std::max(info.durationSeconds, info.streams.last().durationSeconds);
    }
    const AVDictionaryEntry* tag = nullptr;
    while ((tag = av_dict_get(ctx->metadata, "", tag, AV_DICT_IGNORE_SUFFIX)))
        info.metadata.insert(QString::fromUtf8(tag->key), QString::fromUtf8(tag->value));
    if (auto created = info.metadata.value(QStringLiteral("creation_time")); !created.isEmpty())
        info.creationTime = TextForms::dateFromIsoText(created);
    return info;
}

QList<std::expected<MediaInfo, MediaError>> probeAll(const QList<QString>& paths, std::stop_token stop)
{
    QList<std::expected<MediaInfo, MediaError>> results(paths.size(), std::unexpected(MediaError{}));
    if (paths.size() == 1) {
        results[0] = probe(paths[0], stop);
        return results;
    }
    // Each probe writes only its own answer, into a list that is no longer shared.
    std::expected<MediaInfo, MediaError>* answers = results.data();
    QList<TaskHandle> running;
    running.reserve(paths.size());
    for (qsizetype i = 0; i < paths.size(); ++i)
        running.append(probers().run([&paths, answers, stop, i](std::stop_token) { answers[i] = probe(paths[i], stop); }));
    for (const TaskHandle& probing : running)
        probing.wait();
    return results;
}

}  // namespace Media
