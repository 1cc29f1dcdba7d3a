/*
 * Decodes the first audio stream of a file into one buffer of interleaved float samples at the
 * caller's rate and channel count, cut to the span asked for. Packets go from the demuxer to the
 * decoder, its frames through the resampler, and a local helper keeps the part of each converted
 * chunk that lies in the span. Positions are counted in output frames from the first decoded
 * frame's time, so a seek may land early without shifting the result. At the end of the file the
 * decoder is drained first and the resampler after it.
 */
#include "Platform/MediaAudio.h"

#include "Platform/MediaFFmpeg.h"

#include <algorithm>
#include <cmath>

using namespace MediaFFmpeg;

namespace {

constexpr int kMaxChannels = 16;
constexpr int kMinRate = 1000;
constexpr int kMaxRate = 384000;

}  // namespace

namespace Media {

// The result can be shorter than the length asked for: where the stream begins late or ends early,
// no silence is put in.
std::expected<MediaAudioBuffer, MediaError> decodeAudio(const QString& path, const MediaAudioRequest& request,
                                                        std::stop_token stop)
{
    if (request.channels < 1 || request.channels > kMaxChannels || request.sampleRate < kMinRate ||
        request.sampleRate > kMaxRate || request.startSeconds < 0 || (request.lengthSeconds && *request.lengthSeconds < 0))
        return std::unexpected(MediaError{MediaError::Code::invalidRequest, path, QStringLiteral("unsupported audio format")});

    auto input = openInput(path, ReadWatch{stop, {}});
    if (!input)
        return std::unexpected(input.error());
    const int index = firstAudioStream(input->get());
    if (index < 0)
        return std::unexpected(MediaError{MediaError::Code::noAudioTrack, path, {}});
    AVStream* stream = (*input)->streams[index];
    auto decoder = openDecoder(stream, path);
    if (!decoder)
        return std::unexpected(decoder.error());
    AVCodecContext* dec = decoder->get();

    auto resampler = openResampler(dec, request.sampleRate, request.channels, path);
    if (!resampler)
        return std::unexpected(resampler.error());
    SwrPtr swr = std::move(*resampler);

    // Request times count from the stream's own start, which need not be zero, so this is added
    // for the seek and taken off frame times.
    double streamStart = stream->start_time != AV_NOPTS_VALUE ? seconds(stream->start_time, stream->time_base) : 0;
    if (request.startSeconds > 0) {
        const int64_t ts = int64_t(std::floor((request.startSeconds + streamStart) / av_q2d(stream->time_base)));
        startStep(input->get());
        // The backward flag lands at or before the time wanted, and append drops the surplus. A
        // failed seek is therefore no error. After a successful one the decoder must forget what
        // it held from the old position.
        if (av_seek_frame(input->get(), index, ts, AVSEEK_FLAG_BACKWARD) >= 0)
            avcodec_flush_buffers(dec);
    }

    MediaAudioBuffer out;
    out.sampleRate = request.sampleRate;
    out.channels = request.channels;
    // Output position (in frames) of the first converted sample, from the first frame's time.
    std::optional<int64_t> firstFrameAt;
    // The span in output frames, end excluded: at 48000 Hz, a start of 1.5 s and a length of 0.5 s
    // give 72000 to 96000.
    const int64_t wantedFrom = int64_t(std::llround(request.startSeconds * request.sampleRate));
    const std::optional<int64_t> wantedTo =
        request.lengthSeconds ? std::optional<int64_t>(wantedFrom + std::llround(*request.lengthSeconds * request.sampleRate))
                              : std::nullopt;
    int64_t produced = 0;  // frames converted since firstFrameAt

    // Needs firstFrameAt to be set. With a span from 72000, a chunk of 1024 frames at 71500 loses
    // its first 500 and keeps 524. Null data with a count of 0 flushes the resampler.
    auto append = [&](const uint8_t** data, int count) -> bool {
        // An upper bound that includes samples held back earlier, so only `converted` tells how
        // much of the chunk is filled.
        const int capacity = swr_get_out_samples(swr.get(), count);
        if (capacity <= 0)
            return true;
        std::vector<float> chunk(size_t(capacity) * size_t(request.channels));
        uint8_t* dst[1] = {reinterpret_cast<uint8_t*>(chunk.data())};
        const int converted = swr_convert(swr.get(), dst, capacity, data, count);
        if (converted < 0)
            return false;
        const int64_t from = *firstFrameAt + produced;
        // Dropped frames count too, since the next chunk's position rests on this sum.
        produced += converted;
        // The chunk's frames inside the wanted span, appended at once.
        const int64_t first = std::clamp<int64_t>(wantedFrom - from, 0, converted);
        const int64_t last = wantedTo ? std::clamp<int64_t>(*wantedTo - from, first, converted) : converted;
        const size_t channels = size_t(request.channels);
        const float* frames = chunk.data();
        out.samples.insert(out.samples.end(), frames + size_t(first) * channels, frames + size_t(last) * channels);
        return true;
    };
    // False until a frame has been decoded, and without a length it stays false, so the loop then
    // runs to the end of the stream.
    auto done = [&] { return wantedTo && firstFrameAt && *firstFrameAt + produced >= *wantedTo; };

    PacketPtr packet = makePacket();
    FramePtr frame = makeFrame();
    bool draining = false;
    int rc = 0;
    while (!done()) {
        if (stop.stop_requested())
            return std::unexpected(MediaError{MediaError::Code::cancelled, path, {}});
        rc = avcodec_receive_frame(dec, frame.get());
        if (rc == 0) {
            // Only the first frame's timestamp is used; later chunks follow on by count.
            if (!firstFrameAt) {
                const int64_t pts = frame->best_effort_timestamp;
                const double at = pts != AV_NOPTS_VALUE ? seconds(pts, stream->time_base) - streamStart : 0;
                firstFrameAt = std::llround(std::max(0.0, at) * request.sampleRate);
            }
            if (!append(const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples))
                return std::unexpected(MediaError{MediaError::Code::decodeFailed, path, QStringLiteral("resampling failed")});
            av_frame_unref(frame.get());
            continue;
        }
        // While draining, a decoder that asks for more input has nothing left to give.
        if (rc == AVERROR_EOF || (rc == AVERROR(EAGAIN) && draining))
            break;
        if (rc != AVERROR(EAGAIN))
            return std::unexpected(MediaError{MediaError::Code::decodeFailed, path, errorText(rc)});
        if (!startStep(input->get()))
            return std::unexpected(failure(input->get(), MediaError::Code::decodeFailed, path, AVERROR_EXIT));
        rc = av_read_frame(input->get(), packet.get());
        if (rc == AVERROR_EOF) {
            draining = true;
            // A null packet starts the drain; the loop then goes on receiving the frames still
            // held in the decoder.
            avcodec_send_packet(dec, nullptr);
            continue;
        }
        if (rc < 0)
            return std::unexpected(failure(input->get(), MediaError::Code::decodeFailed, path, rc));
        if (packet->stream_index == index) {
            rc = avcodec_send_packet(dec, packet.get());
            // A damaged packet is passed over, so one bad spot does not end the whole decode.
            if (rc < 0 && rc != AVERROR(EAGAIN) && rc != AVERROR_INVALIDDATA) {
                av_packet_unref(packet.get());
                return std::unexpected(MediaError{MediaError::Code::decodeFailed, path, errorText(rc)});
            }
        }
        av_packet_unref(packet.get());
    }
    // Skipped when no frame was decoded, as append would read an unset firstFrameAt; the buffer is
    // then returned empty, not as an error.
    if (firstFrameAt && !done() && !append(nullptr, 0))  // what the resampler still holds
        return std::unexpected(MediaError{MediaError::Code::decodeFailed, path, QStringLiteral("resampling failed")});
    return out;
}

}  // namespace Media
