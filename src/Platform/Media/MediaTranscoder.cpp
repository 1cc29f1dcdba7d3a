/*
 * Re-encodes a film in a single pass. transcode() checks the request, opens the source, its
 * decoders, the writer and the resampler, and hands them to a Transcoder. There each packet goes
 * to its track's decoder, and the frames that come out go on at once: pictures to the writer with
 * their time, sound through the resampler first. Every stage may hold data back, so at the end
 * they are emptied in that same order: decoders, resampler, writer.
 */
#include "Platform/Media/MediaTranscoder.h"

#include "Platform/Media/MediaFFmpeg.h"
#include "Platform/Media/MediaFiniteSamples.h"
#include "Platform/Media/MediaWriter.h"

#include <vector>

using namespace MediaFFmpeg;

namespace {

// One decoded track of the source.
struct Track {
    // No packet has stream index -1, so a track left at its defaults receives nothing.
    int index = -1;
    // Borrowed from the input, which must stay open as long as the track is used.
    AVStream* stream = nullptr;
    CodecPtr decoder;
};

// One pass over the source's packets in file order, so the two tracks reach the writer
// interleaved as they were stored and nothing piles up on either side.
class Transcoder {
public:
    // `audio` and `resampler` are empty for a film without audio.
    Transcoder(const QString& source, AVFormatContext* input, MediaWriter& writer, Track video, Track audio,
               SwrPtr resampler, int audioChannels)
        : m_video(std::move(video)), m_audio(std::move(audio)), m_resampler(std::move(resampler)),
          m_audioChannels(audioChannels), m_source(source), m_input(input), m_writer(writer)
    {
    }

    std::expected<void, MediaError> run(std::stop_token stop)
    {
        PacketPtr packet = makePacket();
        for (;;) {
            // Looked at once for each packet, so a stop takes effect after the packet in hand has
            // been decoded and written.
            if (stop.stop_requested())
                return std::unexpected(MediaError{MediaError::Code::cancelled, m_source, {}});
            const int rc = av_read_frame(m_input, packet.get());
            if (rc == AVERROR_EOF)
                break;
            if (rc < 0)
                return std::unexpected(failed(rc));
            auto sent = send(packet.get());
            // Released before the result is looked at, so its data is let go on failure too.
            av_packet_unref(packet.get());
            if (!sent)
                return sent;
        }
        for (Track* track : {&m_video, &m_audio}) {
            if (!track->decoder)
                continue;
            // A null packet tells the decoder that no more will come; drain() then gets the frames
            // it held back, until it answers AVERROR_EOF.
            avcodec_send_packet(track->decoder.get(), nullptr);
            if (auto drained = drain(*track); !drained)
                return drained;
        }
        // Only after the audio decoder is drained, since its last frames still pass through the
        // resampler.
        if (m_resampler) {
            if (auto rest = resample(nullptr, 0); !rest)
                return rest;
        }
        return m_writer.finish();
    }

private:
    MediaError failed(int averror) const
    {
        return MediaError{MediaError::Code::decodeFailed, m_source, errorText(averror)};
    }

    std::expected<void, MediaError> send(const AVPacket* packet)
    {
        Track* track = packet->stream_index == m_video.index ? &m_video
                       : packet->stream_index == m_audio.index ? &m_audio
                                                              : nullptr;
        // Packets of other streams can still arrive here, and are passed over without an error.
        if (!track || !track->decoder)
            return {};
        // The drain() after the packet before left the decoder wanting input, so it has room for
        // this one and a negative code is a real failure.
        if (const int rc = avcodec_send_packet(track->decoder.get(), packet); rc < 0)
            return std::unexpected(failed(rc));
        return drain(*track);
    }

    // Hands every frame the decoder has ready to the writer.
    std::expected<void, MediaError> drain(Track& track)
    {
        for (;;) {
            const int rc = avcodec_receive_frame(track.decoder.get(), m_frame.get());
            // The first means that another packet is needed, the second that a flushed decoder is
            // empty; neither is a failure.
            if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF)
                return {};
            if (rc < 0)
                return std::unexpected(failed(rc));
            // The track is told by its address, so `track` must be one of the two members and not
            // a copy.
            auto written = &track == &m_video ? writePicture() : resampleFinite();
            av_frame_unref(m_frame.get());
            if (!written)
                return written;
        }
    }

    std::expected<void, MediaError> writePicture()
    {
        const AVStream* stream = m_video.stream;
        const int64_t pts = m_frame->best_effort_timestamp;
        // Times are counted from the stream's own start: in units of 1/90000, a start of 9000 (0.1
        // s) and a picture at 12600 (0.14 s) give 0.04 s.
        const double start = stream->start_time != AV_NOPTS_VALUE ? seconds(stream->start_time, stream->time_base) : 0;
        const double at = pts != AV_NOPTS_VALUE ? seconds(pts, stream->time_base) - start : 0;
        return m_writer.addFrame(*m_frame, at);
    }

    std::expected<void, MediaError> resampleFinite()
    {
        // Done before resampling, whose filter would spread one NaN over the samples around it.
        MediaFiniteSamples::silenceNonFinite(m_frame.get());
        return resample(m_frame->extended_data, m_frame->nb_samples);
    }

    // Null data flushes what the resampler still holds.
    std::expected<void, MediaError> resample(uint8_t** data, int count)
    {
        // An upper bound for each channel, which counts the samples still held from earlier calls
        // as well as the new ones.
        const int capacity = swr_get_out_samples(m_resampler.get(), count);
        if (capacity <= 0)
            return {};
        // 1024 samples from 48000 to 44100 Hz make about 941 for each channel, so stereo needs
        // room for some 1882 floats, and more for what was held.
        m_samples.resize(size_t(capacity) * size_t(m_audioChannels));
        // One plane only: the resampler must have been opened for interleaved float output.
        uint8_t* out[1] = {reinterpret_cast<uint8_t*>(m_samples.data())};
        const int converted = swr_convert(m_resampler.get(), out, capacity, const_cast<const uint8_t**>(data), count);
        if (converted < 0)
            return std::unexpected(failed(converted));
        // What was converted may be less than the capacity, so just that part of the buffer is
        // passed on.
        return m_writer.addAudio(std::span<const float>(m_samples.data(), size_t(converted) * size_t(m_audioChannels)));
    }

    Track m_video;
    Track m_audio;
    SwrPtr m_resampler;
    int m_audioChannels;
    QString m_source;
    AVFormatContext* m_input;
    // The input and the writer are borrowed; transcode() owns both and keeps them until run() has
    // returned.
    MediaWriter& m_writer;
    FramePtr m_frame = makeFrame();
    std::vector<float> m_samples;
};

// The source's descriptive tags, to be written again: a film encoded anew is still the same
// film. The container's own keys are the muxer's to write, and a tool tag naming FFmpeg itself
// was never one of ours.
QList<ContainerTag> descriptiveTags(const AVDictionary* metadata)
{
    QList<ContainerTag> tags;
    const AVDictionaryEntry* entry = nullptr;
    // An empty key with this flag matches every entry, and handing back the last entry continues
    // after it.
    while ((entry = av_dict_get(metadata, "", entry, AV_DICT_IGNORE_SUFFIX))) {
        const QString key = QString::fromUtf8(entry->key);
        const QString value = QString::fromUtf8(entry->value);
        if (key == QLatin1String("major_brand") || key == QLatin1String("minor_version")
            || key == QLatin1String("compatible_brands"))
            continue;
        if (key == QLatin1String("encoder")) {
            // A tool of another name is kept under the key that setFilmTags() looks for.
            if (!value.startsWith(QLatin1String("Lavf")))
                tags.append({QStringLiteral("encoding_tool"), value});
            continue;
        }
        tags.append({key, value});
    }
    return tags;
}

std::expected<Track, MediaError> openTrack(AVFormatContext* input, int index, const QString& path)
{
    Track track;
    track.index = index;
    track.stream = input->streams[index];
    auto decoder = openDecoder(track.stream, path, 0);
    if (!decoder)
        return std::unexpected(decoder.error());
    track.decoder = std::move(*decoder);
    return track;
}

}  // namespace

namespace Media {

std::expected<void, MediaError> transcode(const QString& source, const QString& destination,
                                          const MediaTranscodeSettings& settings, std::stop_token stop)
{
    // Checked before anything is opened, so a bad request touches no file. Default settings are
    // refused too, having neither size nor bitrate.
    if (!settings.videoSize.isValid() || settings.videoSize.isEmpty() || settings.videoBitRate <= 0)
        return std::unexpected(MediaError{MediaError::Code::invalidRequest, destination, QStringLiteral("no video size or bitrate")});
    auto input = openInput(source);
    if (!input)
        return std::unexpected(input.error());
    AVFormatContext* context = input->get();
    const int videoIndex = firstVideoStream(context);
    if (videoIndex < 0)
        return std::unexpected(MediaError{MediaError::Code::noVideoTrack, source, {}});
    auto video = openTrack(context, videoIndex, source);
    if (!video)
        return std::unexpected(video.error());
    // A sample rate of 0 or less leaves the sound out even when the source has some.
    const int audioIndex = settings.audioSampleRate > 0 ? firstAudioStream(context) : -1;
    // An empty track stands for a film without sound, which the code below tells by its null
    // decoder. Sound that is there but cannot be opened ends the whole request.
    std::expected<Track, MediaError> audio = Track{};
    if (audioIndex >= 0)
        audio = openTrack(context, audioIndex, source);
    if (!audio)
        return std::unexpected(audio.error());

    MediaWriterSettings out;
    out.videoSize = settings.videoSize;
    // Kept as a fraction, so that a rate such as 30000/1001 is not rounded.
    const AVRational rate = frameRate(video->stream);
    out.frameRate = rate.num;
    out.frameRateDenominator = rate.den;
    out.videoBitRate = settings.videoBitRate;
    out.tags = descriptiveTags(context->metadata);
    if (audio->decoder) {
        out.audioSampleRate = settings.audioSampleRate;
        out.audioChannels = settings.audioChannels;
        out.audioBitRate = settings.audioBitRate;
    }
    auto writer = MediaWriter::create(destination, out);
    if (!writer)
        return std::unexpected(writer.error());

    // Spares the demuxer packets nobody decodes. With video at 0 and sound at 1 and 2, stream 2 is
    // discarded, and stream 1 as well when no sound is wanted.
    for (unsigned i = 0; i < context->nb_streams; ++i)
        if (int(i) != videoIndex && !(audio->decoder && int(i) == audioIndex))
            context->streams[i]->discard = AVDISCARD_ALL;

    SwrPtr resampler;
    if (audio->decoder) {
        // Takes the rate and channels from the writer's settings, so the samples match what the
        // writer was created for.
        auto opened = openResampler(audio->decoder.get(), out.audioSampleRate, out.audioChannels, source);
        if (!opened)
            return std::unexpected(opened.error());
        resampler = std::move(*opened);
    }
    Transcoder transcoder(source, context, **writer, std::move(*video), std::move(*audio), std::move(resampler),
                          out.audioChannels);
    return transcoder.run(stop);
}

}  // namespace Media
