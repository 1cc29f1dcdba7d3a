/*
 * Copies the first video stream of one file into a new one without decoding it and, when sound is
 * supplied, encodes an AAC track beside it. The entry point checks the destination path, then
 * hands a single-use worker object the whole job. The worker opens the source, writes into a
 * staged file, and commits that file as its very last step, so each earlier return leaves the
 * commit undone. The picture sets the pace: before a video packet is written, sound is pulled up
 * to that packet's time. Sound left over once the picture ends is drained afterwards.
 */
#include "Platform/Media/MediaRemuxer.h"

#include "Platform/Media/MediaAacEncoder.h"
#include "Platform/Media/MediaStreamCopy.h"
#include "Platform/Files/StagedFile.h"

using namespace MediaFFmpeg;

namespace {

// Serves one run() only: the output, the encoder and m_soundEnded carry state from step to step
// and are not reset. Failures to read the source name m_source, while error() and cancelled() name
// m_destination.
class Remuxer {
public:
    Remuxer(const QString& source, const QString& destination, const std::optional<MediaRemuxAudio>& audio,
            const QList<ContainerTag>& tags)
        : m_source(source), m_destination(destination), m_audio(audio), m_tags(tags)
    {
    }

    std::expected<void, MediaError> run(std::stop_token stop)
    {
        auto input = openInput(m_source);
        if (!input)
            return std::unexpected(input.error());
        AVFormatContext* in = input->get();
        const int videoIndex = firstVideoStream(in);
        if (videoIndex < 0)
            return std::unexpected(MediaError{MediaError::Code::noVideoTrack, m_source, {}});
        // Discarding lets the demuxer drop the other streams early; copyPicture() still checks
        // each packet's stream index.
        for (unsigned i = 0; i < in->nb_streams; ++i)
            if (int(i) != videoIndex)
                in->streams[i]->discard = AVDISCARD_ALL;
        const AVStream* picture = in->streams[videoIndex];

        // Staged only now, so a source that cannot be opened or has no video fails before there is
        // an output to create.
        auto staged = StagedFile::create(m_destination);
        if (!staged)
            return std::unexpected(error(staged.error().reason));
        if (auto opened = open(staged->path(), picture); !opened)
            return opened;
        if (auto copied = copyPicture(in, videoIndex, stop); !copied)
            return copied;
        // Sound may outlast the picture: with no time limit, pullSound() runs until the source's
        // empty block. finish() must come before finishOutput(), as the encoder's last packets
        // belong ahead of the file's end.
        if (m_encoder) {
            if (auto rest = pullSound(std::nullopt, stop); !rest)
                return rest;
            if (auto flushed = m_encoder->finish(); !flushed)
                return flushed;
        }
        if (auto finished = finishOutput(m_output.get()); !finished)
            return std::unexpected(error(finished.error()));
        if (auto committed = staged->commit(); !committed)
            return std::unexpected(error(committed.error().reason));
        return {};
    }

private:
    MediaError error(const QString& detail) const { return MediaError{MediaError::Code::encodeFailed, m_destination, detail}; }
    MediaError cancelled() const { return MediaError{MediaError::Code::cancelled, m_destination, {}}; }

    // Sets up the output at `path` with the copied picture stream and the sound track, and
    // writes its header.
    std::expected<void, MediaError> open(const QString& path, const AVStream* picture)
    {
        auto url = localUrl(path);
        if (!url)
            return std::unexpected(url.error());
        auto output = allocateOutput(filmMuxer(m_tags), *url);
        if (!output)
            return std::unexpected(error(output.error()));
        m_output = std::move(*output);
        setFilmTags(m_output.get(), m_tags);

        m_video = addCopiedStream(m_output.get(), picture, CopiedSideData::displayMatrix);
        if (!m_video)
            return std::unexpected(error(QStringLiteral("out of memory")));
        m_video->disposition = AV_DISPOSITION_DEFAULT;
        m_inputTimeBase = picture->time_base;
        // A stream need not start at zero, so its start is subtracted before picture time is
        // compared with sound time; an unknown start counts as zero.
        m_inputStart = picture->start_time != AV_NOPTS_VALUE ? picture->start_time : 0;

        // The encoder is given the output before the header is written, because a muxer takes no
        // new streams after that.
        if (m_audio) {
            auto encoder = MediaAacEncoder::create(m_output.get(), m_audio->sampleRate, m_audio->channels,
                                                   m_audio->bitRate, m_destination);
            if (!encoder)
                return std::unexpected(encoder.error());
            m_encoder = std::move(*encoder);
        }

        if (auto opened = openWithIndexFirst(m_output.get(), *url); !opened)
            return std::unexpected(error(opened.error()));
        return {};
    }

    std::expected<void, MediaError> copyPicture(AVFormatContext* in, int videoIndex, std::stop_token stop)
    {
        PacketPtr packet = makePacket();
        for (;;) {
            if (stop.stop_requested())
                return std::unexpected(cancelled());
            int rc = av_read_frame(in, packet.get());
            if (rc == AVERROR_EOF)
                return {};
            if (rc < 0)
                return std::unexpected(MediaError{MediaError::Code::decodeFailed, m_source, errorText(rc)});
            if (packet->stream_index != videoIndex) {
                av_packet_unref(packet.get());
                continue;
            }
            if (m_encoder) {
                // Decode time is preferred because packets arrive in that order, while
                // presentation times jump back and forth where pictures are reordered. With a time
                // base of 1/90000, a start of 9000 and a dts of 189000, sound is pulled through
                // 2.0 s. A packet with neither time asks for sound through 0 s.
                const int64_t at = packet->dts != AV_NOPTS_VALUE ? packet->dts : packet->pts;
                const double seconds = at != AV_NOPTS_VALUE ? MediaFFmpeg::seconds(at - m_inputStart, m_inputTimeBase) : 0;
                if (auto pulled = pullSound(seconds, stop); !pulled) {
                    av_packet_unref(packet.get());
                    return pulled;
                }
            }
            rc = writeCopiedPacket(m_output.get(), packet.get(), m_inputTimeBase, m_video);
            if (rc < 0)
                return std::unexpected(error(errorText(rc)));
        }
    }

    // Encodes sound until `through` seconds are covered (none: to its end) or it ends.
    std::expected<void, MediaError> pullSound(std::optional<double> through, std::stop_token stop)
    {
        // The comparison includes equality, so sound ends up strictly past `through`, by as much
        // as the last block overshoots. Once m_soundEnded is set, nextBlock is not called again.
        while (!m_soundEnded && (!through || m_encoder->secondsAdded() <= *through)) {
            if (stop.stop_requested())
                return std::unexpected(cancelled());
            // Starts out as a successful empty span, so a missing nextBlock callback reads as the
            // end of the sound.
            std::expected<std::span<const float>, MediaError> block;
            if (m_audio->nextBlock)
                block = m_audio->nextBlock();
            if (!block)
                return std::unexpected(block.error());
            if (block->empty()) {
                m_soundEnded = true;
                break;
            }
            if (auto added = m_encoder->add(*block); !added)
                return added;
        }
        return {};
    }

    QString m_source;
    QString m_destination;
    // Held by reference, as the tags are: the caller's objects must outlive run().
    const std::optional<MediaRemuxAudio>& m_audio;
    const QList<ContainerTag>& m_tags;
    OutputPtr m_output;
    AVStream* m_video = nullptr;
    AVRational m_inputTimeBase{1, 1};
    int64_t m_inputStart = 0;
    // Declared after m_output and so destroyed before it, since it was created on that output's
    // context.
    std::unique_ptr<MediaAacEncoder> m_encoder;  // none: no sound track
    bool m_soundEnded = false;
};

}  // namespace

namespace Media {

std::expected<void, MediaError> remuxWithAudio(const QString& videoPath, const QString& destination,
                                               const std::optional<MediaRemuxAudio>& audio, std::stop_token stop,
                                               const QList<ContainerTag>& tags)
{
    // Refused before the source is opened or anything is staged.
    if (!localUrl(destination))
        return std::unexpected(MediaError{MediaError::Code::refusedPath, destination, {}});
    return Remuxer(videoPath, destination, audio, tags).run(stop);
}

}  // namespace Media
