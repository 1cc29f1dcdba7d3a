/*
 * Remuxes a film into a new container under fresh tags. TagCopier::run opens the source, open()
 * sets up the output with its streams and tags, copyPackets() moves the packets across, and
 * finishOutput ends the file. The stream map filled by open() routes each packet afterwards.
 * copyWithTags wraps a single run and deletes the destination after a failure, but only if the
 * copier got as far as creating it.
 */
#include "Platform/Media/MediaMetadata.h"

#include "Platform/Media/MediaStreamCopy.h"

#include <QFile>

#include <vector>

using namespace MediaFFmpeg;

namespace {

// Good for one run: the output stays open in m_output until the copier is destroyed, so its owner
// must let it go before touching the file.
class TagCopier {
public:
    TagCopier(const QString& source, const QString& destination) : m_source(source), m_destination(destination) {}

    std::expected<void, MediaError> run(const QList<ContainerTag>& tags, std::stop_token stop)
    {
        auto input = openInput(m_source);
        if (!input)
            return std::unexpected(input.error());
        AVFormatContext* in = input->get();
        if (auto opened = open(in, tags); !opened)
            return opened;
        if (auto copied = copyPackets(in, stop); !copied)
            return copied;
        if (auto finished = finishOutput(m_output.get()); !finished)
            return std::unexpected(error(finished.error()));
        return {};
    }

private:
    MediaError error(const QString& detail) const { return MediaError{MediaError::Code::encodeFailed, m_destination, detail}; }

    std::expected<void, MediaError> open(AVFormatContext* in, const QList<ContainerTag>& tags)
    {
        auto url = localUrl(m_destination);
        if (!url)
            return std::unexpected(url.error());
        // The iPod flavour of the MPEG-4 muxer marks the file as Apple M4V.
        auto output = allocateOutput("ipod", *url);
        if (!output)
            return std::unexpected(error(output.error()));
        m_output = std::move(*output);

        bool hasVideo = false;
        // Each input stream counts as left out until an output stream has been made for it.
        m_map.assign(in->nb_streams, -1);
        for (unsigned i = 0; i < in->nb_streams; ++i) {
            AVStream* from = in->streams[i];
            const AVMediaType type = from->codecpar->codec_type;
            // Cover art comes as a video stream too, marked as an attached picture. It is not the
            // film's picture, so a file with only sound and a cover ends in noVideoTrack.
            const bool picture = type == AVMEDIA_TYPE_VIDEO && !(from->disposition & AV_DISPOSITION_ATTACHED_PIC);
            if (!picture && type != AVMEDIA_TYPE_AUDIO) {
                from->discard = AVDISCARD_ALL;
                continue;
            }
            // Left out, the picture or the sound would be lost with the old file.
            if (avformat_query_codec(m_output->oformat, from->codecpar->codec_id, FF_COMPLIANCE_NORMAL) != 1)
                return std::unexpected(MediaError{MediaError::Code::invalidRequest, m_source,
                                                  QStringLiteral("the container cannot hold %1")
                                                      .arg(QString::fromLatin1(avcodec_get_name(from->codecpar->codec_id)))});
            // All side data: the display matrix above all.
            AVStream* to = addCopiedStream(m_output.get(), from, CopiedSideData::all);
            if (!to)
                return std::unexpected(error(QStringLiteral("out of memory")));
            to->disposition = from->disposition;
            if (const AVDictionaryEntry* language = av_dict_get(from->metadata, "language", nullptr, 0))
                av_dict_set(&to->metadata, "language", language->value, 0);
            // Output indexes close up over the streams left out: video, subtitles and sound in
            // that order give 0, -1, 1.
            m_map[i] = to->index;
            hasVideo = hasVideo || picture;
        }
        // The refusals up to here come before m_created can be set, so a file already at the
        // destination is left alone.
        if (!hasVideo)
            return std::unexpected(MediaError{MediaError::Code::noVideoTrack, m_source, {}});

        // The film keeps the date it was made; everything else of its old tags is replaced.
        if (const AVDictionaryEntry* made = av_dict_get(in->metadata, "creation_time", nullptr, 0))
            av_dict_set(&m_output->metadata, "creation_time", made->value, 0);
        setFilmTags(m_output.get(), tags);
        // Without a tool tag of ours the muxer would name itself in its place, even with no tags.
        m_output->flags |= tags.isEmpty() ? AVFMT_FLAG_BITEXACT : 0;

        auto opened = openWithIndexFirst(m_output.get(), *url);
        // Read before the error is looked at: opening can fail after the file exists, and that
        // file must still be removed.
        m_created = m_output->pb != nullptr;
        if (!opened)
            return std::unexpected(error(opened.error()));
        return {};
    }

    std::expected<void, MediaError> copyPackets(AVFormatContext* in, std::stop_token stop)
    {
        PacketPtr packet = makePacket();
        for (;;) {
            // Asked before each read, so a stop takes effect between packets.
            if (stop.stop_requested())
                return std::unexpected(MediaError{MediaError::Code::cancelled, m_destination, {}});
            int rc = av_read_frame(in, packet.get());
            if (rc == AVERROR_EOF)
                return {};
            if (rc < 0)
                return std::unexpected(MediaError{MediaError::Code::decodeFailed, m_source, errorText(rc)});
            // Some demuxers add streams while reading, after the map was sized. Their index lies
            // past its end, and their packets are skipped like those of streams left out.
            const int target = packet->stream_index < int(m_map.size()) ? m_map[size_t(packet->stream_index)] : -1;
            if (target < 0) {
                // The one packet is used for every read, so its data is released before the next.
                av_packet_unref(packet.get());
                continue;
            }
            // Packet times count in the input stream's time base, and the output stream may use
            // another, so both are handed over.
            rc = writeCopiedPacket(m_output.get(), packet.get(), in->streams[packet->stream_index]->time_base,
                                   m_output->streams[target]);
            if (rc < 0)
                return std::unexpected(error(errorText(rc)));
        }
    }

    QString m_source;
    QString m_destination;
    OutputPtr m_output;
    std::vector<int> m_map;  // input stream → output stream, -1: left out
    bool m_created = false;

public:
    bool created() const { return m_created; }
};

}  // namespace

namespace Media {

std::expected<void, MediaError> copyWithTags(const QString& source, const QString& destination,
                                             const QList<ContainerTag>& tags, std::stop_token stop)
{
    // Checked before the source is opened, so a refused path costs no reading.
    if (!localUrl(destination))
        return std::unexpected(MediaError{MediaError::Code::refusedPath, destination, {}});
    // Both outlive the block below, since the copier is gone by the time they are needed.
    std::expected<void, MediaError> result;
    bool created = false;
    {
        TagCopier copier(source, destination);
        result = copier.run(tags, stop);
        created = copier.created();
    }  // the output is closed before anything is removed
    if (!result && created)
        QFile::remove(destination);
    return result;
}

}  // namespace Media
