/*
 * Builds media files of exact and often unusual shape: pictures that change size or format midway,
 * sound whose clock jumps, tags with large covers, boxes with altered values. writePackets is the
 * one way from an encoder into a file, for pictures and sound alike. encodeClip muxes straight
 * into its target, while toneSecond goes through a scratch file and hands back the bytes for its
 * callers to join, wrap or store. The patching functions work on a finished file's bytes and find
 * boxes by their four-letter type.
 */
#include "support/MediaShapes.h"

#include "Platform/Media/MediaFFmpeg.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <memory>
#include <tuple>
#include <utility>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
}

namespace MediaShapes {

namespace {

// Closes the file before freeing the context, which holds the only pointer to it. No trailer is
// written here, so a function that returns early leaves the file without one.
struct OutputCloser {
    void operator()(AVFormatContext* out) const
    {
        if (out && out->pb)
            avio_closep(&out->pb);
        avformat_free_context(out);
    }
};
// FFmpeg's free functions take the pointer's address to null it; here that is the parameter's
// copy, which is enough as the unique_ptr is done with its own.
struct EncoderCloser {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameCloser {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketCloser {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
using Output = std::unique_ptr<AVFormatContext, OutputCloser>;
using Encoder = std::unique_ptr<AVCodecContext, EncoderCloser>;
using Frame = std::unique_ptr<AVFrame, FrameCloser>;
using Packet = std::unique_ptr<AVPacket, PacketCloser>;

void makeParentOf(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
}

// A picture that changes from frame to frame and across its width, at the format's own depth.
bool fillPicture(AVFrame* frame, int index)
{
    // The buffers are sized from the frame's format, width and height, so the caller sets those
    // first.
    if (av_frame_get_buffer(frame, 0) < 0)
        return false;
    const auto format = AVPixelFormat(frame->format);
    const AVPixFmtDescriptor* desc = av_pix_fmt_desc_get(format);
    // Formats deeper than 8 bits store each sample in two bytes, so they are filled as 16-bit
    // values.
    const bool wide = desc->comp[0].depth > 8;
    for (int plane = 0; plane < av_pix_fmt_count_planes(format); ++plane) {
        // Planes 1 and 2 are chroma unless the format is RGB, and have fewer rows when it is
        // subsampled. The shift rounds up: 45 rows of 4:2:0 luma go with 23 of chroma.
        const int rows = (plane == 1 || plane == 2) && !(desc->flags & AV_PIX_FMT_FLAG_RGB)
                             ? AV_CEIL_RSHIFT(frame->height, desc->log2_chroma_h)
                             : frame->height;
        // The bytes that belong to the picture; the frame's own line size can be larger for
        // alignment and is used only to step between rows.
        const int bytes = av_image_get_linesize(format, frame->width, plane);
        for (int y = 0; y < rows; ++y) {
            uint8_t* line = frame->data[plane] + qsizetype(y) * frame->linesize[plane];
            if (wide) {
                auto* values = reinterpret_cast<uint16_t*>(line);
                // Starts at mid-level for the depth, so 10-bit samples run from 512 to 639 and fit
                // their range.
                for (int x = 0; x < bytes / 2; ++x)
                    values[x] = uint16_t((1 << (desc->comp[0].depth - 1)) + ((x + y + index * 8) % 128));
            } else {
                // Values run from 64 to 191 and move by 8 a frame, so the pattern returns after 16
                // frames.
                for (int x = 0; x < bytes; ++x)
                    line[x] = uint8_t(64 + (x + y + index * 8) % 128);
            }
        }
    }
    return true;
}

// Sends one frame and drains what the encoder has ready. A null frame flushes it, after which that
// encoder takes no more frames.
bool writePackets(AVCodecContext* encoder, AVFrame* frame, AVFormatContext* out, AVStream* stream)
{
    if (avcodec_send_frame(encoder, frame) < 0)
        return false;
    Packet packet(av_packet_alloc());
    for (;;) {
        const int rc = avcodec_receive_packet(encoder, packet.get());
        // Not errors: EAGAIN means the encoder wants another frame first, and EOF that the flush
        // is complete.
        if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF)
            return true;
        if (rc < 0)
            return false;
        // The encoder counts in its own time base, while the muxer may have given the stream
        // another one.
        av_packet_rescale_ts(packet.get(), encoder->time_base, stream->time_base);
        packet->stream_index = stream->index;
        // The muxer takes over the packet's data and leaves it blank, ready for the next round.
        if (av_interleaved_write_frame(out, packet.get()) < 0)
            return false;
    }
}

// The bytes an encoder wrote to its scratch file, which goes.
QByteArray takenScratch(const QString& scratch)
{
    QFile file(scratch);
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    file.close();
    // Closed before it is removed, as Windows does not delete an open file. A file that could not
    // be read gives empty bytes, which toneSecond's callers take as failure.
    QFile::remove(scratch);
    return bytes;
}

QByteArray bigEndian32(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

// Lowest byte first: 48000 is 0xBB80 and becomes 80 BB 00 00 in four bytes. `bytes` may be at most
// 4, since a 32-bit value cannot be shifted by 32 or more.
QByteArray littleEndian(quint32 value, int bytes)
{
    QByteArray out(bytes, '\0');
    for (int i = 0; i < bytes; ++i)
        out[i] = char((value >> (8 * i)) & 0xFF);
    return out;
}

// Seven bits to a byte with the top bit clear, the way ID3 tags store their size: 257 becomes 00
// 00 02 01. Four such bytes hold 28 bits, so a size has to stay below 256 MiB.
QByteArray syncSafe(quint32 value)
{
    QByteArray out(4, '\0');
    for (int i = 3; i >= 0; --i, value >>= 7)
        out[i] = char(value & 0x7F);
    return out;
}

// An encoder of tone at `rate` in `channels` for a stream of `out`, opened, and its stream.
std::pair<Encoder, AVStream*> toneEncoder(const AVCodec* codec, AVFormatContext* out, int rate, int channels)
{
    Encoder encoder(avcodec_alloc_context3(codec));
    encoder->sample_rate = rate;
    encoder->sample_fmt = codec->sample_fmts ? codec->sample_fmts[0] : AV_SAMPLE_FMT_S16P;
    av_channel_layout_default(&encoder->ch_layout, channels);
    // DTS runs at 768 kb/s on discs, and its encoder takes no rate as low as the others'.
    encoder->bit_rate = codec->id == AV_CODEC_ID_DTS ? 768000 : 64000 * channels;
    // One tick is one sample, which lets writeTone use sample positions as timestamps.
    encoder->time_base = AVRational{1, rate};
    // FFmpeg's DTS and TrueHD encoders are marked experimental; what they write is the real form.
    encoder->strict_std_compliance = FF_COMPLIANCE_EXPERIMENTAL;
    // Containers that keep the codec's set-up in their header need it from the encoder apart from
    // the packets, and it has to be asked for before the encoder is opened.
    if (out->oformat->flags & AVFMT_GLOBALHEADER)
        encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    AVStream* stream = avformat_new_stream(out, nullptr);
    // The parameters are copied after opening, because opening is what fills in the set-up data.
    // On failure the pair is empty and the stream, if made, still belongs to `out`.
    if (!stream || avcodec_open2(encoder.get(), codec, nullptr) < 0
        || avcodec_parameters_from_context(stream->codecpar, encoder.get()) < 0)
        return {};
    stream->time_base = encoder->time_base;
    return {std::move(encoder), stream};
}

// `samples` of a 440 Hz tone at half scale through the encoder into its stream, flushed.
// A steady 440 Hz tone, or with `clicksPerMinute`, 20 ms of it at each beat and silence between.
bool writeTone(AVCodecContext* encoder, AVFormatContext* out, AVStream* stream, int samples, double clicksPerMinute = 0,
               int jumpAt = 0, int jumpSamples = 0)
{
    const int rate = encoder->sample_rate;
    const int channels = encoder->ch_layout.nb_channels;
    Frame frame(av_frame_alloc());
    // Steps by whole encoder frames, so the encoder must have a fixed frame size, and the sound
    // may run a little over: 48,000 samples in frames of 1,024 take 47 frames, or 48,128 samples.
    for (int start = 0; start < samples; start += encoder->frame_size) {
        frame->nb_samples = encoder->frame_size;
        frame->format = encoder->sample_fmt;
        frame->sample_rate = rate;
        av_channel_layout_copy(&frame->ch_layout, &encoder->ch_layout);
        if (av_frame_get_buffer(frame.get(), 0) < 0)
            return false;
        // Planar formats keep a plane a channel; DTS's encoder takes its samples interleaved.
        const bool planar = av_sample_fmt_is_planar(encoder->sample_fmt);
        const AVSampleFormat packed = av_get_packed_sample_fmt(encoder->sample_fmt);
        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < frame->nb_samples; ++i) {
                const double t = (start + i) / double(rate);
                // At 120 clicks a minute a beat falls every 0.5 s, and only its first 0.02 s
                // sounds. Zero clicks leaves the tone on throughout, and the test comes first so
                // that nothing is divided by zero.
                const bool heard = clicksPerMinute <= 0 || std::fmod(t, 60 / clicksPerMinute) < 0.02;
                const double v = heard ? 0.5 * std::sin(2 * 3.14159265358979 * 440 * t) : 0;
                uint8_t* plane = frame->data[planar ? c : 0];
                const int at = planar ? i : i * channels + c;
                if (packed == AV_SAMPLE_FMT_FLT)
                    reinterpret_cast<float*>(plane)[at] = float(v);
                else if (packed == AV_SAMPLE_FMT_S32)
                    reinterpret_cast<int32_t*>(plane)[at] = int32_t(v * 2147483647.0);
                else
                    reinterpret_cast<int16_t*>(plane)[at] = int16_t(v * 32767);
            }
        // Only the timestamps jump; the tone itself runs on. The shift applies to frames that
        // start at `jumpAt` or later, so a frame already under way at that point keeps its time.
        frame->pts = start + (jumpSamples > 0 && start >= jumpAt ? jumpSamples : 0);
        if (!writePackets(encoder, frame.get(), out, stream))
            return false;
        // Drops the buffers and clears the frame's fields, which is why each round sets them
        // again.
        av_frame_unref(frame.get());
    }
    // The flush brings out the packets the encoder still holds, which have to be in the file
    // before the trailer.
    return writePackets(encoder, nullptr, out, stream);
}

// One second of tone in `channels`, encoded by `codecId` at `rate` into the bare frames of
// `muxer`, written with `muxerOptions`.
QByteArray toneSecond(const QString& scratch, const char* muxer, AVCodecID codecId, int rate, int channels,
                      std::initializer_list<std::pair<const char*, const char*>> muxerOptions = {}, double seconds = 1,
                      double clicksPerMinute = 0, double jumpAt = 0, double jumpSeconds = 0)
{
    MediaFFmpeg::configureOnce();
    const MediaFFmpeg::QuietLog quiet;
    const AVCodec* codec = avcodec_find_encoder(codecId);
    if (!codec)
        return {};
    const QByteArray target = QFile::encodeName(scratch);
    AVFormatContext* raw = nullptr;
    if (avformat_alloc_output_context2(&raw, nullptr, muxer, target.constData()) < 0)
        return {};
    Output out(raw);
    auto [encoder, stream] = toneEncoder(codec, out.get(), rate, channels);
    if (!encoder)
        return {};
    AVDictionary* options = nullptr;
    for (const auto& [key, value] : muxerOptions)
        av_dict_set(&options, key, value, 0);
    const bool opened = avio_open(&out->pb, target.constData(), AVIO_FLAG_WRITE) >= 0
                     && avformat_write_header(out.get(), &options) >= 0;
    // Freed before the outcome is looked at, so a failed start does not leak the options left
    // over.
    av_dict_free(&options);
    if (!opened)
        return {};
    if (!writeTone(encoder.get(), out.get(), stream, int(std::lround(rate * seconds)), clicksPerMinute,
                   int(std::lround(rate * jumpAt)), int(std::lround(rate * jumpSeconds)))
        || av_write_trailer(out.get()) < 0)
        return {};
    // Closes the file, so that all its bytes are on disk before they are read back.
    out.reset();
    return takenScratch(scratch);
}

// One second of tone as plain MP3 frames, no tag.
QByteArray mp3Frames(const QString& scratch)
{
    // The two options leave out the ID3 tag and the information frame at the start, so the bytes
    // can follow a tag written by hand.
    return toneSecond(scratch, "mp3", AV_CODEC_ID_MP3, 44100, 1, {{"id3v2_version", "0"}, {"write_xing", "0"}});
}

// One second of tone in `channels` as ADTS AAC frames.
QByteArray adtsSecond(const QString& scratch, int channels)
{
    return toneSecond(scratch, "adts", AV_CODEC_ID_AAC, 48000, channels);
}

// The position of the last box of `type` in the file's bytes, just past its size field.
qsizetype lastBox(const QByteArray& bytes, const char* type)
{
    // Answers -1 when the type does not occur, which the callers check before they read.
    return bytes.lastIndexOf(type);
}

// Opening for writing truncates, so nothing of a longer old content is left behind the new bytes.
bool rewrite(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// An unreadable file gives empty bytes, and the callers' searches then find no box and fail.
QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

// Each stretch has an encoder of its own, all feeding one stream under a header written once,
// after the first encoder is open. Timestamps run on from stretch to stretch: 10 frames and then 5
// get 0 to 9 and 10 to 14. An early return leaves all freeing to the owning pointers.
QString encodeClip(const QString& path, const EncodedClip& clip)
{
    // The encoders' reports of what they made are no part of a test's output.
    MediaFFmpeg::configureOnce();
    const MediaFFmpeg::QuietLog quiet;
    makeParentOf(path);
    const AVCodec* codec = avcodec_find_encoder_by_name(clip.encoder);
    const AVPixelFormat format = av_get_pix_fmt(clip.pixelFormat);
    if (!codec || format == AV_PIX_FMT_NONE || clip.stretches.isEmpty())
        return {};
    const QByteArray target = QFile::encodeName(path);
    AVFormatContext* raw = nullptr;
    if (avformat_alloc_output_context2(&raw, nullptr, clip.muxer, target.constData()) < 0)
        return {};
    Output out(raw);
    AVStream* stream = avformat_new_stream(out.get(), nullptr);
    if (!stream)
        return {};
    Encoder sound;
    AVStream* soundStream = nullptr;
    int64_t pts = 0;
    for (qsizetype part = 0; part < clip.stretches.size(); ++part) {
        const Stretch& stretch = clip.stretches[part];
        // A stretch may name a pixel format of its own; without one it takes the clip's.
        const AVPixelFormat stretchFormat = stretch.pixelFormat ? av_get_pix_fmt(stretch.pixelFormat) : format;
        if (stretchFormat == AV_PIX_FMT_NONE)
            return {};
        Encoder encoder(avcodec_alloc_context3(codec));
        encoder->width = stretch.size.width();
        encoder->height = stretch.size.height();
        encoder->pix_fmt = stretchFormat;
        encoder->time_base = AVRational{1, clip.frameRate};
        encoder->framerate = AVRational{clip.frameRate, 1};
        // These are defaults the clip's options can override, as avcodec_open2 applies those to
        // the context afterwards: a "g" of 15 replaces the 5.
        encoder->gop_size = 5;
        encoder->max_b_frames = 0;
        encoder->thread_count = 1;
        if (format == AV_PIX_FMT_YUVJ420P)
            encoder->color_range = AVCOL_RANGE_JPEG;
        // Only the first stretch's set-up goes in the file's header; later ones travel in band.
        if (part == 0 && (out->oformat->flags & AVFMT_GLOBALHEADER))
            encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if (clip.interlaced) {
            encoder->flags |= AV_CODEC_FLAG_INTERLACED_DCT | AV_CODEC_FLAG_INTERLACED_ME;
            encoder->field_order = AV_FIELD_TT;
        }
        AVDictionary* options = nullptr;
        for (auto option = clip.options.cbegin(); option != clip.options.cend(); ++option)
            av_dict_set(&options, option.key().constData(), option.value().constData(), 0);
        const int opened = avcodec_open2(encoder.get(), codec, &options);
        av_dict_free(&options);
        if (opened < 0)
            return {};
        if (part == 0) {
            // Writing the header needs every stream in place with its parameters, so the picture's
            // are copied from the opened encoder and the sound stream is added before it.
            if (avcodec_parameters_from_context(stream->codecpar, encoder.get()) < 0)
                return {};
            stream->time_base = encoder->time_base;
            if (clip.interlaced)
                stream->codecpar->field_order = AV_FIELD_TT;
            if (clip.soundEncoder) {
                const AVCodec* soundCodec = avcodec_find_encoder_by_name(clip.soundEncoder);
                if (!soundCodec)
                    return {};
                std::tie(sound, soundStream) = toneEncoder(soundCodec, out.get(), 48000, clip.soundChannels);
                if (!sound)
                    return {};
            }
            AVDictionary* muxing = nullptr;
            for (auto option = clip.muxerOptions.cbegin(); option != clip.muxerOptions.cend(); ++option)
                av_dict_set(&muxing, option.key().constData(), option.value().constData(), 0);
            const bool started = avio_open(&out->pb, target.constData(), AVIO_FLAG_WRITE) >= 0
                              && avformat_write_header(out.get(), &muxing) >= 0;
            av_dict_free(&muxing);
            if (!started)
                return {};
        }
        for (int i = 0; i < stretch.frames; ++i, ++pts) {
            // A new frame each time, because the encoder may still hold a reference to the one it
            // was sent before.
            Frame frame(av_frame_alloc());
            frame->format = stretchFormat;
            frame->width = encoder->width;
            frame->height = encoder->height;
            if (clip.interlaced) {
                frame->interlaced_frame = 1;
                frame->top_field_first = 1;
            }
            // Drawn from the running count, not the stretch's own, so the movement carries on
            // across a change of stretch.
            if (!fillPicture(frame.get(), int(pts)))
                return {};
            frame->pts = pts;
            if (!writePackets(encoder.get(), frame.get(), out.get(), stream))
                return {};
        }
        // Flushes this stretch's encoder before the next one opens, so packets it held back still
        // come before the next stretch's.
        if (!writePackets(encoder.get(), nullptr, out.get(), stream))
            return {};
    }
    // The sound lasts as long as all stretches together: 60 frames at 30 a second are 96,000
    // samples at 48,000 Hz. It is encoded after the last picture.
    if (sound && !writeTone(sound.get(), out.get(), soundStream, int(pts * 48000 / clip.frameRate)))
        return {};
    return av_write_trailer(out.get()) >= 0 ? path : QString();
}

QString writeWav(const QString& path, quint32 sampleRate, quint16 channels, int dataBytes)
{
    makeParentOf(path);
    // The bytes of one moment in all channels at 16 bits a sample: 4 for stereo, which makes
    // 192,000 bytes a second at 48,000 Hz.
    const quint16 blockAlign = quint16(channels * 2);
    QByteArray format = littleEndian(1, 2) + littleEndian(channels, 2) + littleEndian(sampleRate, 4)
                      + littleEndian(sampleRate * blockAlign, 4) + littleEndian(blockAlign, 2) + littleEndian(16, 2);
    // The sound is `dataBytes` of zeros, which is silence in signed 16-bit PCM.
    QByteArray body = QByteArray("WAVE") + "fmt " + littleEndian(quint32(format.size()), 4) + format + "data"
                    + littleEndian(quint32(dataBytes), 4) + QByteArray(dataBytes, '\0');
    // The RIFF size counts what follows its own eight bytes, so it is 36 more than the data: 100
    // bytes of sound give 136.
    const QByteArray bytes = QByteArray("RIFF") + littleEndian(quint32(body.size()), 4) + body;
    return rewrite(path, bytes) ? path : QString();
}

QString writeMp3WithCover(const QString& path, const QByteArray& cover, qint64 padding)
{
    makeParentOf(path);
    const QByteArray frames = mp3Frames(path + QStringLiteral(".frames.mp3"));
    if (frames.isEmpty())
        return {};
    // The picture frame's fields before the image: text encoding, MIME type closed by a NUL,
    // picture type 3 for the front cover, and an empty description.
    const QByteArray pictureHead = QByteArray(1, '\0') + "image/jpeg" + QByteArray(1, '\0') + QByteArray(1, '\x03')
                                 + QByteArray(1, '\0');
    // The padding counts as part of the picture, so a reader that trusts the sizes takes it in or
    // steps over it before the first MP3 frame. With a cover of 1,000 bytes and no padding this is
    // 14 + 1,000 = 1,014, and the whole tag 1,024.
    const qint64 pictureBytes = pictureHead.size() + cover.size() + padding;
    const QByteArray frameHead = QByteArray("APIC") + bigEndian32(quint32(pictureBytes)) + QByteArray(2, '\0');
    const qint64 tagBytes = frameHead.size() + pictureBytes;
    // Version 2.3 of the tag writes a frame's size as plain big-endian, as above, but the tag's
    // own size sync-safe. That size leaves out these ten bytes.
    const QByteArray tagHead = QByteArray("ID3") + QByteArray(1, '\x03') + QByteArray(2, '\0') + syncSafe(quint32(tagBytes));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(tagHead + frameHead + pictureHead + cover) < 0)
        return {};
    // The padding is a hole: the file reads as zeros there and takes no disk.
    if (!file.seek(file.pos() + padding) || file.write(frames) != frames.size())
        return {};
    return path;
}

QString writeAacOfChangingChannels(const QString& path)
{
    makeParentOf(path);
    MediaFFmpeg::configureOnce();
    const MediaFFmpeg::QuietLog quiet;
    // Each ADTS frame carries its own header with the channel count, so two runs set end to end
    // still read as one file: a second of stereo, then a second of mono.
    const QByteArray stereo = adtsSecond(path + QStringLiteral(".stereo.aac"), 2);
    const QByteArray mono = adtsSecond(path + QStringLiteral(".mono.aac"), 1);
    if (stereo.isEmpty() || mono.isEmpty())
        return {};
    return rewrite(path, stereo + mono) ? path : QString();
}

bool zeroSampleDurations(const QString& path)
{
    QByteArray bytes = contentOf(path);
    const qsizetype at = lastBox(bytes, "stts");
    if (at < 0 || at + 12 > bytes.size())
        return false;
    const quint32 entries = qFromBigEndian<quint32>(bytes.constData() + at + 8);
    // Counted from the type, the entries begin at 12, each a sample count and then a duration, so
    // the durations lie at 16, 24 and so on. The size check stops the loop if the count claims
    // more entries than the file has bytes.
    for (quint32 i = 0; i < entries && at + 20 + 8 * qsizetype(i) <= bytes.size(); ++i)
        qToBigEndian<quint32>(0, bytes.data() + at + 16 + 8 * qsizetype(i));
    return rewrite(path, bytes);
}

bool setFirstSampleSize(const QString& path, quint32 size)
{
    QByteArray bytes = contentOf(path);
    const qsizetype at = lastBox(bytes, "stsz");
    if (at < 0 || at + 20 > bytes.size())
        return false;
    // A size other than zero at 8 holds for all samples and no table follows, so changing it
    // changes every sample. Otherwise the table starts at 16, and only its first entry is changed.
    const bool constant = qFromBigEndian<quint32>(bytes.constData() + at + 8) != 0;
    qToBigEndian<quint32>(size, bytes.data() + at + (constant ? 8 : 16));
    return rewrite(path, bytes);
}

QString writeBareSound(const QString& path, const char* muxer, const char* encoder, double seconds, double clicksPerMinute,
                       double jumpAt, double jumpSeconds)
{
    makeParentOf(path);
    const AVCodec* codec = avcodec_find_encoder_by_name(encoder);
    if (!codec)
        return {};
    // At 48,000 Hz in stereo. The bytes are made beside the target, which is written only once
    // they are complete.
    const QByteArray bytes = toneSecond(path + QStringLiteral(".scratch"), muxer, codec->id, 48000, 2, {}, seconds,
                                        clicksPerMinute, jumpAt, jumpSeconds);
    return !bytes.isEmpty() && rewrite(path, bytes) ? path : QString();
}

QString writeDamagedThroughout(const QString& path)
{
    // Thirty pictures with all thirty zeroed, so no sample of the one-second clip keeps its data.
    return writeDamagedAtItsStart(path, 30, 30);
}

QString writeDamagedAtItsStart(const QString& path, int pictures, int zeroed)
{
    EncodedClip shape;
    shape.frameRate = 30;
    shape.stretches = {Stretch{QSize(160, 90), pictures}};
    // With "g" at 15 a key picture comes at least every 15 pictures, so after 20 zeroed ones a
    // decoder meets a fresh start by picture 30.
    shape.options = {{"preset", "ultrafast"}, {"g", "15"}};
    if (encodeClip(path, shape).isEmpty())
        return {};
    // Positions are read before the file is opened for writing. The zeros then cover each sample
    // at its old size, so the file's index still fits.
    const QList<QPair<qint64, int>> samples = samplesOf(path);
    QFile file(path);
    if (samples.isEmpty() || !file.open(QIODevice::ReadWrite))
        return {};
    // A count larger than the clip has samples simply takes them all.
    for (const auto& [offset, size] : samples.mid(0, zeroed))
        if (!file.seek(offset) || file.write(QByteArray(size, '\0')) != size)
            return {};
    return path;
}

QList<QPair<qint64, int>> samplesOf(const QString& path)
{
    QList<QPair<qint64, int>> samples;
    AVFormatContext* input = nullptr;
    if (avformat_open_input(&input, QFile::encodeName(path).constData(), nullptr, nullptr) < 0)
        return samples;
    AVPacket* packet = av_packet_alloc();
    while (packet && av_read_frame(input, packet) >= 0) {
        // Only the first stream counts, and packets whose place in the file is unknown are left
        // out, since the callers seek to these positions.
        if (packet->stream_index == 0 && packet->pos >= 0)
            samples.append({packet->pos, packet->size});
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    avformat_close_input(&input);
    return samples;
}

// Changes every third byte of the sample: one of 10 bytes at 100 has 100, 103, 106 and 109
// altered. The position is an offset into the file, so `bytes` has to be the whole file. The fixed
// starting state repeats the same damage on each run.
void garble(QByteArray& bytes, const QPair<qint64, int>& sample)
{
    quint32 state = 0x2545F491;
    for (qint64 at = sample.first; at < sample.first + sample.second; at += 3) {
        state = state * 1664525 + 1013904223;
        // The mask lies between 1 and 255 and is never zero, so each byte touched really changes.
        bytes[at] = char(bytes[at] ^ char(1 + (state >> 24) % 255));
    }
}

QByteArray withEditStartingAt(QByteArray bytes, qint64 mediaTime)
{
    const auto word = [&](qsizetype at) { return qFromBigEndian<quint32>(bytes.constData() + at); };
    // Steps back over the size field to the start of the box; a missing box gives -5 and fails the
    // next check.
    const qsizetype elst = bytes.indexOf("elst") - 4;
    // Only a version 0 box with a single entry is handled. From the box's start, the version is at
    // 8, the count at 12, the duration at 16, the start at 20 and the rate at 24.
    if (elst < 0 || bytes.at(elst + 8) != 0 || word(elst + 12) != 1)
        return {};
    // A start that fits in 32 signed bits is changed in place, and no box grows.
    if (mediaTime <= std::numeric_limits<qint32>::max()) {
        qToBigEndian<qint32>(qint32(mediaTime), bytes.data() + elst + 20);
        return bytes;
    }
    // Version 1: the segment's duration and its start in 64 bits each, the boxes around it grown.
    QByteArray wide(36, '\0');
    qToBigEndian<quint32>(36, wide.data());
    wide.replace(4, 4, "elst");
    wide[8] = 1;
    qToBigEndian<quint32>(1, wide.data() + 12);
    qToBigEndian<quint64>(word(elst + 16), wide.data() + 16);
    qToBigEndian<qint64>(mediaTime, wide.data() + 24);
    wide.replace(32, 4, bytes.mid(elst + 24, 4));  // the rate, kept
    // Taken before the replacement, because `word` reads the live bytes. A 28-byte box becomes 36,
    // so each box around it grows by 8.
    const quint32 grown = quint32(wide.size()) - word(elst);
    bytes.replace(elst, word(elst), wide);
    for (const char* parent : {"edts", "trak", "moov"}) {
        // The nearest match before the edit list is the box that encloses it. These boxes start
        // ahead of the replaced bytes, so their positions have not moved.
        const qsizetype at = bytes.lastIndexOf(parent, elst) - 4;
        if (at < 0)
            return {};
        qToBigEndian<quint32>(word(at) + grown, bytes.data() + at);
    }
    return bytes;
}

}  // namespace MediaShapes
