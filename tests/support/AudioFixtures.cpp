/*
 * Makes test sounds from a Tone and reads written media back for comparison. samples() computes
 * the values that writeWav() stores as 16-bit PCM by hand and writeAac() passes to the media
 * writer; both return the path, or an empty string on failure. For checking results, videoStream()
 * copies out the stored packets without decoding them, while rms() decodes the sound and measures
 * its level.
 */
#include "support/AudioFixtures.h"

#include "Platform/Media/MediaAudio.h"
#include "Platform/Media/MediaWriter.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <numbers>

extern "C" {
#include <libavformat/avformat.h>
}

namespace AudioFixtures {

std::vector<float> samples(const Tone& tone)
{
    // Rounded to whole frames: 0.5 s at 48000 Hz gives 24000.
    const auto frames = qsizetype(std::llround(tone.seconds * tone.sampleRate));
    std::vector<float> out(size_t(frames) * size_t(tone.channels));
    for (qsizetype i = 0; i < frames; ++i) {
        double v = tone.amplitude;
        // A rising tone divides by the frame count, so it stops one step short of the amplitude:
        // four frames at 0.5 give 0, 0.125, 0.25 and 0.375.
        if (tone.shape == Tone::Shape::sine)
            v = tone.amplitude * std::sin(2 * std::numbers::pi * tone.frequency * double(i) / tone.sampleRate);
        else if (tone.shape == Tone::Shape::rising)
            v = tone.amplitude * double(i) / double(frames);
        for (int c = 0; c < tone.channels; ++c)
            out[size_t(i) * size_t(tone.channels) + size_t(c)] = float(v);
    }
    return out;
}

QString writeWav(const QString& path, const Tone& tone)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    const std::vector<float> values = samples(tone);
    QByteArray data;
    data.reserve(qsizetype(values.size() * 2));
    for (const float v : values) {
        // 0.5 becomes 16384. Full scale, 1.0, would be 32768, one more than 16 bits hold, and is
        // clamped to 32767.
        const auto s = qint16(std::clamp<long>(std::lround(v * 32768.0), -32768, 32767));
        data.append(char(s & 0xff)).append(char((s >> 8) & 0xff));
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    QDataStream out(&file);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the fmt chunk and 8 for
    // the data chunk's header make 36.
    out << quint32(36 + data.size());
    out.writeRawData("WAVEfmt ", 8);
    // A 16-byte format chunk: PCM, channels, sample rate, bytes per second, bytes per frame, bits
    // per sample. Stereo at 48000 Hz gives 192000 and 4.
    out << quint32(16) << quint16(1) << quint16(tone.channels) << quint32(tone.sampleRate)
        << quint32(tone.sampleRate * tone.channels * 2) << quint16(tone.channels * 2) << quint16(16);
    out.writeRawData("data", 4);
    out << quint32(data.size());
    out.writeRawData(data.constData(), int(data.size()));
    // Flushing here brings out write errors that buffering would otherwise hide until the file
    // closes.
    return out.status() == QDataStream::Ok && file.flush() ? path : QString();
}

QString writeAac(const QString& path, const Tone& tone)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    MediaWriterSettings settings;
    settings.audioSampleRate = tone.sampleRate;
    settings.audioChannels = tone.channels;
    auto writer = MediaWriter::create(path, settings);
    if (!writer || !(*writer)->addAudio(samples(tone)))
        return {};
    // The path is returned only if finish() succeeds too.
    return (*writer)->finish() ? path : QString();
}

VideoStreamDump videoStream(const QString& path)
{
    VideoStreamDump dump;
    AVFormatContext* input = nullptr;
    if (avformat_open_input(&input, QFile::encodeName(path).constData(), nullptr, nullptr) < 0)
        return dump;
    // Either failure becomes -1, so the input is closed in one place below.
    const int index = avformat_find_stream_info(input, nullptr) >= 0
                          ? av_find_best_stream(input, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0)
                          : -1;
    if (index >= 0) {
        const AVStream* stream = input->streams[index];
        const AVCodecParameters* par = stream->codecpar;
        dump.extradata = QByteArray(reinterpret_cast<const char*>(par->extradata), par->extradata_size);
        dump.primaries = par->color_primaries;
        dump.transfer = par->color_trc;
        dump.matrix = par->color_space;
        const double base = av_q2d(stream->time_base);
        AVPacket* packet = av_packet_alloc();
        // Packets of other streams are read as well and must also be released. The bytes are
        // copied into the dump before the unref frees them.
        while (av_read_frame(input, packet) >= 0) {
            if (packet->stream_index == index)
                dump.packets.append({QByteArray(reinterpret_cast<const char*>(packet->data), packet->size),
                                     bool(packet->flags & AV_PKT_FLAG_KEY), double(packet->pts) * base,
                                     double(packet->dts) * base});
            av_packet_unref(packet);
        }
        av_packet_free(&packet);
    }
    avformat_close_input(&input);
    return dump;
}

// Takes all decoded samples together, whatever their channel. A level tone of 0.5 measures about
// 0.5, a sine of that amplitude about 0.354.
double rms(const QString& path, double start, double length)
{
    MediaAudioRequest request;
    request.startSeconds = start;
    request.lengthSeconds = length;
    const auto decoded = Media::decodeAudio(path, request);
    // A root mean square is never negative, so -1 can't be mistaken for silence, which gives 0.
    if (!decoded || decoded->samples.empty())
        return -1;
    double sum = 0;
    for (const float v : decoded->samples)
        sum += double(v) * v;
    return std::sqrt(sum / double(decoded->samples.size()));
}

}  // namespace AudioFixtures
