/*
 * Turns interleaved float samples into AAC packets in a stream of an output owned elsewhere.
 * Samples wait in a pending buffer until they fill a codec frame, which is then split into planes,
 * stamped and encoded, its packets going straight to the muxer. Creation adds the stream, so it
 * must come before the output's header is written. The finishing call comes last: it encodes the
 * short remainder and drains the codec.
 */
#include "Platform/Media/MediaAacEncoder.h"

extern "C" {
#include <libavutil/channel_layout.h>
}

using namespace MediaFFmpeg;

std::expected<std::unique_ptr<MediaAacEncoder>, MediaError> MediaAacEncoder::create(AVFormatContext* output,
                                                                                    int sampleRate, int channels,
                                                                                    int bitRate, const QString& path)
{
    std::unique_ptr<MediaAacEncoder> encoder(new MediaAacEncoder());
    encoder->m_output = output;
    encoder->m_path = path;
    if (sampleRate <= 0 || sampleRate > 192000 || channels < 1 || channels > 8)
        return std::unexpected(MediaError{MediaError::Code::invalidRequest, path, QStringLiteral("unsupported audio format")});
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_AAC);
    if (!codec)
        return std::unexpected(encoder->error(QStringLiteral("no AAC encoder")));
    encoder->m_codec.reset(avcodec_alloc_context3(codec));
    AVCodecContext* a = encoder->m_codec.get();
    if (!a)
        return std::unexpected(encoder->error(QStringLiteral("out of memory")));
    // Planar float: each channel has its own plane, so interleaved input is split before encoding.
    a->sample_fmt = AV_SAMPLE_FMT_FLTP;
    a->sample_rate = sampleRate;
    av_channel_layout_default(&a->ch_layout, channels);
    a->bit_rate = bitRate;
    a->time_base = AVRational{1, sampleRate};
    // Some containers keep the codec's setup in their header instead of in the packets; the flag
    // has to be set before the codec is opened.
    if (output->oformat->flags & AVFMT_GLOBALHEADER)
        a->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (const int rc = avcodec_open2(a, codec, nullptr); rc < 0)
        return std::unexpected(encoder->error(errorText(rc)));
    encoder->m_stream = avformat_new_stream(output, nullptr);
    if (!encoder->m_stream || avcodec_parameters_from_context(encoder->m_stream->codecpar, a) < 0)
        return std::unexpected(encoder->error(QStringLiteral("out of memory")));
    encoder->m_stream->time_base = a->time_base;
    return encoder;
}

MediaError MediaAacEncoder::error(const QString& detail) const
{
    return MediaError{MediaError::Code::encodeFailed, m_path, detail};
}

// Counts what was handed in, including samples still pending: 96000 frames at 48000 Hz give 2.0.
double MediaAacEncoder::secondsAdded() const
{
    return double(m_framesAdded) / m_codec->sample_rate;
}

std::expected<void, MediaError> MediaAacEncoder::add(std::span<const float> samples)
{
    const auto channels = size_t(m_codec->ch_layout.nb_channels);
    // Checked before anything is stored, so a refused span changes nothing. Whole frames also keep
    // the loop in encodeFrames ending: a lone stereo float would give a count of 0 and never
    // advance.
    if (samples.size() % channels != 0)
        return std::unexpected(MediaError{MediaError::Code::invalidRequest, m_path, QStringLiteral("samples do not fill whole frames")});
    m_pending.insert(m_pending.end(), samples.begin(), samples.end());
    m_framesAdded += qint64(samples.size() / channels);
    return encodeFrames(false);
}

std::expected<void, MediaError> MediaAacEncoder::finish()
{
    if (auto rest = encodeFrames(true); !rest)
        return rest;
    // A null frame tells the codec that no more input comes, so it gives up the packets it still
    // holds.
    return send(nullptr);
}

std::expected<void, MediaError> MediaAacEncoder::encodeFrames(bool includePartial)
{
    const int channels = m_codec->ch_layout.nb_channels;
    const int frameSize = m_codec->frame_size > 0 ? m_codec->frame_size : 1024;
    size_t offset = 0;
    // With stereo and a frame size of 1024, 5000 pending floats are 2500 frames: two full turns
    // leave 452, which wait for more samples or, with includePartial, go out as a short last
    // frame.
    while (m_pending.size() - offset >= size_t(frameSize) * size_t(channels) ||
           (includePartial && m_pending.size() > offset)) {
        const int count = int(std::min<size_t>(size_t(frameSize), (m_pending.size() - offset) / size_t(channels)));
        FramePtr frame = makeFrame();
        frame->nb_samples = count;
        frame->format = m_codec->sample_fmt;
        frame->sample_rate = m_codec->sample_rate;
        if (av_channel_layout_copy(&frame->ch_layout, &m_codec->ch_layout) < 0 || av_frame_get_buffer(frame.get(), 0) < 0)
            return std::unexpected(error(QStringLiteral("out of memory")));
        for (int c = 0; c < channels; ++c) {
            auto* plane = reinterpret_cast<float*>(frame->extended_data[c]);
            for (int i = 0; i < count; ++i)
                plane[i] = m_pending[offset + size_t(i) * size_t(channels) + size_t(c)];
        }
        // Timestamps count samples per channel, as the codec's time base is one over the sample
        // rate.
        frame->pts = m_pts;
        m_pts += count;
        offset += size_t(count) * size_t(channels);
        if (auto sent = send(frame.get()); !sent)
            return sent;
    }
    m_pending.erase(m_pending.begin(), m_pending.begin() + std::ptrdiff_t(offset));
    return {};
}

std::expected<void, MediaError> MediaAacEncoder::send(const AVFrame* frame)
{
    int rc = avcodec_send_frame(m_codec.get(), frame);
    if (rc < 0)
        return std::unexpected(error(errorText(rc)));
    // One frame may yield no packet or several, so all that are ready are taken. EAGAIN means the
    // codec wants more input, EOF that it is drained; both are normal ends.
    for (;;) {
        rc = avcodec_receive_packet(m_codec.get(), m_packet.get());
        if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF)
            return {};
        if (rc < 0)
            return std::unexpected(error(errorText(rc)));
        // The muxer may change the stream's time base when it writes the header, so the codec's
        // times are converted for each packet.
        av_packet_rescale_ts(m_packet.get(), m_codec->time_base, m_stream->time_base);
        m_packet->stream_index = m_stream->index;
        rc = av_interleaved_write_frame(m_output, m_packet.get());  // takes the packet's data
        if (rc < 0)
            return std::unexpected(error(errorText(rc)));
    }
}
