/*
 * Writes already encoded packets into a new file through one AVFormatContext, which carries the
 * state from step to step. Tags and streams must be in place before openWithIndexFirst() writes
 * the header. Packets follow, and finishOutput() ends the file. Failures come back as FFmpeg's
 * text or code, or as null for a stream.
 */
#include "Platform/Media/MediaStreamCopy.h"

#include <algorithm>

namespace MediaFFmpeg {

namespace {

bool copySideData(const AVStream* from, AVStream* to, CopiedSideData which)
{
    for (int i = 0; i < from->nb_side_data; ++i) {
        const AVPacketSideData& side = from->side_data[i];
        if (which == CopiedSideData::displayMatrix && side.type != AV_PKT_DATA_DISPLAYMATRIX)
            continue;
        if (side.size == 0)
            continue;
        uint8_t* copy = av_stream_new_side_data(to, side.type, side.size);
        if (!copy)
            return false;
        std::copy(side.data, side.data + side.size, copy);
    }
    return true;
}

}  // namespace

std::expected<OutputPtr, QString> allocateOutput(const char* format, const QByteArray& url)
{
    AVFormatContext* raw = nullptr;
    const int rc = avformat_alloc_output_context2(&raw, nullptr, format, url.constData());
    if (rc < 0 || !raw)
        return std::unexpected(errorText(rc));
    OutputPtr output(raw);
    // Duplicated because the context frees this string itself when it is freed.
    output->protocol_whitelist = av_strdup(kProtocolWhitelist);  // also for the faststart rewrite
    return output;
}

const char* filmMuxer(const QList<ContainerTag>& tags)
{
    return tags.isEmpty() ? "mp4" : "ipod";
}

void setFilmTags(AVFormatContext* output, const QList<ContainerTag>& tags)
{
    bool namesTool = false;
    for (const auto& [key, value] : tags) {
        av_dict_set(&output->metadata, key.toUtf8().constData(), value.toUtf8().constData(), 0);
        namesTool = namesTool || key == QLatin1String("encoding_tool");
    }
    // A list with only a title sets the flag; an empty list leaves the muxer free to name itself.
    if (!tags.isEmpty() && !namesTool)
        output->flags |= AVFMT_FLAG_BITEXACT;
}

AVStream* addCopiedStream(AVFormatContext* output, const AVStream* from, CopiedSideData sideData)
{
    AVStream* to = avformat_new_stream(output, nullptr);
    if (!to || avcodec_parameters_copy(to->codecpar, from->codecpar) < 0 || !copySideData(from, to, sideData))
        return nullptr;
    to->codecpar->codec_tag = 0;  // the muxer picks its own
    // Only a hint: writing the header may change the stream's time base, so writeCopiedPacket()
    // reads it again for each packet.
    to->time_base = from->time_base;
    to->avg_frame_rate = from->avg_frame_rate;
    to->r_frame_rate = from->r_frame_rate;
    return to;
}

std::expected<void, QString> openWithIndexFirst(AVFormatContext* output, const QByteArray& url)
{
    AVDictionary* ioOptions = nullptr;
    av_dict_set(&ioOptions, "protocol_whitelist", kProtocolWhitelist, 0);
    int rc = avio_open2(&output->pb, url.constData(), AVIO_FLAG_WRITE, nullptr, &ioOptions);
    // Options that were not taken stay in the dictionary, so it is freed whether or not the
    // opening succeeded.
    av_dict_free(&ioOptions);
    if (rc < 0)
        return std::unexpected(errorText(rc));
    AVDictionary* muxOptions = nullptr;
    av_dict_set(&muxOptions, "movflags", "+faststart", 0);
    rc = avformat_write_header(output, &muxOptions);
    av_dict_free(&muxOptions);
    if (rc < 0)
        return std::unexpected(errorText(rc));
    return {};
}

int writeCopiedPacket(AVFormatContext* output, AVPacket* packet, AVRational from, const AVStream* to)
{
    // A time of 40 in units of 1/1000 becomes 3600 in units of 1/90000.
    av_packet_rescale_ts(packet, from, to->time_base);
    packet->stream_index = to->index;
    // The byte position belonged to the source file and means nothing in this one.
    packet->pos = -1;
    return av_interleaved_write_frame(output, packet);
}

std::expected<void, QString> finishOutput(AVFormatContext* output)
{
    if (const int rc = av_write_trailer(output); rc < 0)
        return std::unexpected(errorText(rc));
    // Closing flushes what is still buffered, so a write error may show only here.
    if (const int rc = avio_closep(&output->pb); rc < 0)
        return std::unexpected(errorText(rc));
    return {};
}

}  // namespace MediaFFmpeg
