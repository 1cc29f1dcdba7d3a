#include "Platform/MediaMetadata.h"

#include "Platform/MediaFFmpeg.h"

#include <QFile>

#include <vector>

using namespace MediaFFmpeg;

namespace {

// Stream side data (the display matrix above all) travels with the copied packets' stream.
bool copySideData(const AVStream* from, AVStream* to)
{
    for (int i = 0; i < from->nb_side_data; ++i) {
        const AVPacketSideData& side = from->side_data[i];
        uint8_t* copy = av_stream_new_side_data(to, side.type, side.size);
        if (!copy)
            return false;
        std::copy(side.data, side.data + side.size, copy);
    }
    return true;
}

class TagCopier {
public:
    TagCopier(const QString& source, const QString& destination) : m_source(source), m_destination(destination) {}

    std::expected<void, MediaError> run(const QList<MediaTag>& tags, std::stop_token stop)
    {
        auto input = openInput(m_source);
        if (!input)
            return std::unexpected(input.error());
        AVFormatContext* in = input->get();
        if (auto opened = open(in, tags); !opened)
            return opened;
        if (auto copied = copyPackets(in, stop); !copied)
            return copied;
        if (const int rc = av_write_trailer(m_output.get()); rc < 0)
            return std::unexpected(error(errorText(rc)));
        if (const int rc = avio_closep(&m_output->pb); rc < 0)
            return std::unexpected(error(errorText(rc)));
        return {};
    }

private:
    MediaError error(const QString& detail) const { return MediaError{MediaError::Code::encodeFailed, m_destination, detail}; }

    std::expected<void, MediaError> open(AVFormatContext* in, const QList<MediaTag>& tags)
    {
        auto url = localUrl(m_destination);
        if (!url)
            return std::unexpected(url.error());
        AVFormatContext* raw = nullptr;
        // The iPod flavour of the MPEG-4 muxer marks the file as Apple M4V.
        int rc = avformat_alloc_output_context2(&raw, nullptr, "ipod", url->constData());
        if (rc < 0 || !raw)
            return std::unexpected(error(errorText(rc)));
        m_output.reset(raw);
        m_output->protocol_whitelist = av_strdup(kProtocolWhitelist);  // also for the faststart rewrite

        bool hasVideo = false;
        m_map.assign(in->nb_streams, -1);
        for (unsigned i = 0; i < in->nb_streams; ++i) {
            AVStream* from = in->streams[i];
            const AVMediaType type = from->codecpar->codec_type;
            const bool picture = type == AVMEDIA_TYPE_VIDEO && !(from->disposition & AV_DISPOSITION_ATTACHED_PIC);
            if ((!picture && type != AVMEDIA_TYPE_AUDIO)
                || avformat_query_codec(m_output->oformat, from->codecpar->codec_id, FF_COMPLIANCE_NORMAL) != 1) {
                from->discard = AVDISCARD_ALL;
                continue;
            }
            AVStream* to = avformat_new_stream(m_output.get(), nullptr);
            if (!to || avcodec_parameters_copy(to->codecpar, from->codecpar) < 0 || !copySideData(from, to))
                return std::unexpected(error(QStringLiteral("out of memory")));
            to->codecpar->codec_tag = 0;  // the muxer picks its own
            to->time_base = from->time_base;
            to->avg_frame_rate = from->avg_frame_rate;
            to->r_frame_rate = from->r_frame_rate;
            to->disposition = from->disposition;
            if (const AVDictionaryEntry* language = av_dict_get(from->metadata, "language", nullptr, 0))
                av_dict_set(&to->metadata, "language", language->value, 0);
            m_map[i] = to->index;
            hasVideo = hasVideo || picture;
        }
        if (!hasVideo)
            return std::unexpected(MediaError{MediaError::Code::noVideoTrack, m_source, {}});

        // The film keeps the date it was made; everything else of its old tags is replaced.
        if (const AVDictionaryEntry* made = av_dict_get(in->metadata, "creation_time", nullptr, 0))
            av_dict_set(&m_output->metadata, "creation_time", made->value, 0);
        bool namesTool = false;
        for (const auto& [key, value] : tags) {
            av_dict_set(&m_output->metadata, key.toUtf8().constData(), value.toUtf8().constData(), 0);
            namesTool = namesTool || key == QLatin1String("encoding_tool");
        }
        // Without a tool tag of ours the muxer would name itself in its place.
        if (!namesTool)
            m_output->flags |= AVFMT_FLAG_BITEXACT;

        AVDictionary* ioOptions = nullptr;
        av_dict_set(&ioOptions, "protocol_whitelist", kProtocolWhitelist, 0);
        rc = avio_open2(&m_output->pb, url->constData(), AVIO_FLAG_WRITE, nullptr, &ioOptions);
        av_dict_free(&ioOptions);
        if (rc < 0)
            return std::unexpected(error(errorText(rc)));
        m_created = true;
        AVDictionary* muxOptions = nullptr;
        av_dict_set(&muxOptions, "movflags", "+faststart", 0);
        rc = avformat_write_header(m_output.get(), &muxOptions);
        av_dict_free(&muxOptions);
        if (rc < 0)
            return std::unexpected(error(errorText(rc)));
        return {};
    }

    std::expected<void, MediaError> copyPackets(AVFormatContext* in, std::stop_token stop)
    {
        PacketPtr packet = makePacket();
        for (;;) {
            if (stop.stop_requested())
                return std::unexpected(MediaError{MediaError::Code::cancelled, m_destination, {}});
            int rc = av_read_frame(in, packet.get());
            if (rc == AVERROR_EOF)
                return {};
            if (rc < 0)
                return std::unexpected(MediaError{MediaError::Code::decodeFailed, m_source, errorText(rc)});
            const int target = packet->stream_index < int(m_map.size()) ? m_map[size_t(packet->stream_index)] : -1;
            if (target < 0) {
                av_packet_unref(packet.get());
                continue;
            }
            AVStream* to = m_output->streams[target];
            av_packet_rescale_ts(packet.get(), in->streams[packet->stream_index]->time_base, to->time_base);
            packet->stream_index = target;
            packet->pos = -1;
            rc = av_interleaved_write_frame(m_output.get(), packet.get());  // takes the packet's data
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
                                             const QList<MediaTag>& tags, std::stop_token stop)
{
    if (!localUrl(destination))
        return std::unexpected(MediaError{MediaError::Code::refusedPath, destination, {}});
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
