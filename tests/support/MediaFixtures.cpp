/*
 * Makes small stills, clips and odd containers on disk and answers the path, with an empty string
 * when making a clip fails. Clips begin in writeClip, which feeds frames and then a tone to a
 * MediaWriter. The fragmented, cut and cover-bearing variants first write such a clip beside the
 * target as ".plain.mp4", move its packets into a new container with libavformat, and remove it.
 * Setting up the output comes before the packets, and the trailer after them, because the muxer
 * may change a stream's time base while writing its header.
 */
#include "support/MediaFixtures.h"

#include "Platform/Media/MediaWriter.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include <libheif/heif.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

extern "C" {
#include <libavformat/avformat.h>
}

namespace MediaFixtures {

namespace {

void makeParent(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
}

// A short write counts as a failure too, since the count written is compared with the whole size.
bool writeBytes(const QString& path, const QByteArray& bytes)
{
    makeParent(path);
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

void put16(QByteArray& out, quint16 v)  // little-endian, as the TIFF header says "II"
{
    out.append(char(v & 0xff));
    out.append(char(v >> 8));
}

// The low half goes first, so the whole value stays little-endian: 8 becomes 08 00 00 00.
void put32(QByteArray& out, quint32 v)
{
    put16(out, quint16(v & 0xffff));
    put16(out, quint16(v >> 16));
}

// An APP1 segment holding a TIFF block with one entry: the orientation.
QByteArray exifSegment(int orientation)
{
    // The explicit length keeps the NUL that ends the header's magic number; read as a plain C
    // string it would be dropped.
    QByteArray tiff("II*\0", 4);
    put32(tiff, 8);        // first IFD right after the header
    put16(tiff, 1);        // one entry
    put16(tiff, 0x0112);   // Orientation
    put16(tiff, 3);        // SHORT
    // One value of two bytes fits inside the entry itself, so it is stored there in place of an
    // offset, and the two zero bytes after it fill the four-byte field.
    put32(tiff, 1);
    put16(tiff, quint16(orientation));
    put16(tiff, 0);
    put32(tiff, 0);        // no next IFD
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray segment("\xff\xe1", 2);
    // A JPEG segment's length counts its own two bytes but not the marker, and is big-endian
    // unlike the TIFF block. Here the block is 4 + 4 + 2 + 12 + 4 = 26 bytes, the payload 32 and
    // the length 34, written as 00 22.
    const int length = int(payload.size()) + 2;
    segment.append(char(length >> 8));
    segment.append(char(length & 0xff));
    return segment + payload;
}

// Fills the whole picture with the right colour and paints the left half over it, so an odd width
// leaves its extra column on the right: 5 pixels become 2 left and 3 right.
QImage halves(QSize size, QColor left, QColor right)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(right);
    QPainter painter(&image);
    painter.fillRect(QRect(0, 0, size.width() / 2, size.height()), left);
    return image;
}

// Copies the packets of `in`'s one stream to `to` when all went well so far, writes the trailer,
// and closes both files and the packet; answers whether all went well.
bool finishCopy(AVFormatContext* in, AVFormatContext* out, const AVStream* to, AVPacket* packet, bool ok)
{
    // Also serves as the clean-up after a failed set-up: with `ok` false neither the loop nor the
    // trailer runs, so `to` may be null then, and so may `out`.
    while (ok && av_read_frame(in, packet) >= 0) {
        // The output stream's time base can differ from the input's once the header is written, so
        // the times are converted for each packet.
        av_packet_rescale_ts(packet, in->streams[0]->time_base, to->time_base);
        packet->stream_index = to->index;
        // The byte position belonged to the source file, so it is marked as unknown.
        packet->pos = -1;
        ok = av_interleaved_write_frame(out, packet) >= 0;
        av_packet_unref(packet);
    }
    // A trailer may only follow a written header, which is why an earlier failure skips it.
    ok = ok && av_write_trailer(out) >= 0;
    av_packet_free(&packet);
    if (out) {
        avio_closep(&out->pb);
        avformat_free_context(out);
    }
    avformat_close_input(&in);
    return ok;
}

// Fills from the last byte back, so the lowest eight bits end up last: 1000 in four bytes is 00 00
// 03 E8. Bits above the asked width are dropped.
QByteArray bigEndian(quint64 value, int bytes)
{
    QByteArray out(bytes, '\0');
    for (int i = bytes - 1; i >= 0; --i, value >>= 8)
        out[i] = char(value & 0xff);
    return out;
}

// Segment index boxes right after the header's "moov" (fragments locate their samples from
// their own start, so nothing after them moves), listing one-byte segments past the file's end.
bool insertStrayReferences(const QString& path, int references)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    file.close();
    // Walks the top-level boxes. Each begins with a 32-bit big-endian size, which counts the eight
    // bytes of size and type, and then the four-letter type.
    qint64 at = 0;
    qint64 afterMoov = -1;
    while (afterMoov < 0 && at + 8 <= bytes.size()) {
        const qint64 size = qint64(quint8(bytes[at])) << 24 | quint8(bytes[at + 1]) << 16 | quint8(bytes[at + 2]) << 8
                            | quint8(bytes[at + 3]);
        // Sizes 0 and 1 have special meanings in MP4 that this walk does not follow, and a size of
        // 0 would keep it in place for good.
        if (size < 8)
            return false;
        if (bytes.mid(at + 4, 4) == "moov")
            afterMoov = at + size;
        at += size;
    }
    if (afterMoov < 0)
        return false;
    QByteArray boxes;
    for (int done = 0, box = 0; done < references; ++box) {
        // The box counts its references in 16 bits, so longer lists are split: 70,000 references
        // make one box of 65,535 and one of 4,465.
        const int count = std::min(references - done, 0xFFFF);
        // In order: version and flags, reference id, timescale, earliest time, first offset,
        // reserved bytes and count. The first offset is 1 GiB plus 1 MiB for each box before, far
        // beyond a small file, and a box's one-byte segments fit within its own MiB, so the ranges
        // stay apart.
        QByteArray payload = bigEndian(0, 4) + bigEndian(1, 4) + bigEndian(1000, 4) + bigEndian(0, 4)
                             + bigEndian(quint64(1) << 30 | quint64(box) << 20, 4) + bigEndian(0, 2) + bigEndian(count, 2);
        // Each reference is one byte in size and one tick long, and is marked as starting with a
        // stream access point of type 1.
        for (int i = 0; i < count; ++i)
            payload += bigEndian(1, 4) + bigEndian(1, 4) + bigEndian(0x90000000u, 4);
        // The size covers the box's own eight-byte head: with one reference it is 24 + 12 + 8 =
        // 44.
        boxes += bigEndian(quint64(payload.size()) + 8, 4) + QByteArray("sidx") + payload;
        done += count;
    }
    return writeBytes(path, bytes.left(afterMoov) + boxes + bytes.mid(afterMoov));
}

// `muxer`'s container at `target`, its one stream taking `in`'s first as it is, its header
// written with `movflags` (none: the muxer's own). Null when a step failed; `out` is left for
// the caller to free either way.
AVStream* startCopyOutput(AVFormatContext* in, const QByteArray& target, const char* muxer, const char* movflags,
                          AVFormatContext*& out)
{
    if (avformat_alloc_output_context2(&out, nullptr, muxer, target.constData()) < 0)
        return nullptr;
    AVStream* video = avformat_new_stream(out, nullptr);
    if (!video || avcodec_parameters_copy(video->codecpar, in->streams[0]->codecpar) < 0)
        return nullptr;
    // The tag belongs to the container the stream came from; zero lets the new muxer pick one that
    // suits it.
    video->codecpar->codec_tag = 0;
    // Only a request: avformat_write_header may settle on another time base, so callers read it
    // from the stream afterwards.
    video->time_base = in->streams[0]->time_base;
    AVDictionary* flags = nullptr;
    if (movflags)
        av_dict_set(&flags, "movflags", movflags, 0);
    const bool started =
        avio_open(&out->pb, target.constData(), AVIO_FLAG_WRITE) >= 0 && avformat_write_header(out, &flags) >= 0;
    // The header call leaves the options it did not use in the dictionary, so it is freed whether
    // or not the start worked.
    av_dict_free(&flags);
    return started ? video : nullptr;
}

// The video of a clip made from `options`, copied as it is into `muxer`'s container.
QString copyVideoInto(const QString& path, const char* muxer, const char* movflags, const ClipOptions& options)
{
    ClipOptions videoOnly = options;
    // Without sound the clip has the single stream that startCopyOutput and finishCopy rely on
    // when they read stream 0.
    videoOnly.audioSampleRate = 0;
    const QString plain = writeClip(path + QStringLiteral(".plain.mp4"), videoOnly);
    if (plain.isEmpty())
        return {};
    const QByteArray source = QFile::encodeName(plain);
    const QByteArray target = QFile::encodeName(path);
    AVFormatContext* in = nullptr;
    if (avformat_open_input(&in, source.constData(), nullptr, nullptr) < 0)
        return {};
    AVFormatContext* out = nullptr;
    AVStream* video = avformat_find_stream_info(in, nullptr) >= 0 && in->nb_streams == 1
                          ? startCopyOutput(in, target, muxer, movflags, out)
                          : nullptr;
    // Runs after a failed set-up as well, because it is what closes the input and frees whatever
    // output was allocated.
    const bool ok = finishCopy(in, out, video, av_packet_alloc(), video != nullptr);
    QFile::remove(plain);
    return ok ? path : QString();
}

}  // namespace

QByteArray jpegBytes(QSize size, int orientation, QColor left, QColor right)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(95);
    writer.write(halves(size, left, right));
    // Only zero and below leave the EXIF block out; any other number is stored as given, also
    // outside the standard 1 to 8.
    if (orientation <= 0)
        return bytes;
    // After SOI and, when present, the JFIF APP0 segment.
    qsizetype at = 2;
    // Bytes 4 and 5 hold the segment's length without its marker, so the next segment starts at 2
    // for SOI, 2 for the marker and that length: a usual JFIF segment of 16 puts the EXIF block at
    // 20.
    if (bytes.size() > 6 && quint8(bytes[2]) == 0xff && quint8(bytes[3]) == 0xe0)
        at = 4 + ((quint8(bytes[4]) << 8) | quint8(bytes[5]));
    bytes.insert(at, exifSegment(orientation));
    return bytes;
}

QString writeJpeg(const QString& path, QSize size, int orientation, QColor left, QColor right)
{
    writeBytes(path, jpegBytes(size, orientation, left, right));
    return path;
}

QString writePng(const QString& path, QSize size, QColor color)
{
    makeParent(path);
    // The format has an alpha channel, so a translucent colour keeps its transparency in the PNG.
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    image.save(path, "png");
    return path;
}

QString writeHeic(const QString& path, QSize size, QColor color)
{
    // Asked before anything touches the disk, so a machine without the encoder leaves no folder or
    // file behind.
    if (!heif_have_encoder_for_format(heif_compression_HEVC))
        return {};
    makeParent(path);
#if defined(__SANITIZE_ADDRESS__)
    // The HEVC encoder keeps one allocation for the life of the process.
    __lsan::ScopedDisabler keptByEncoder;
#endif
    heif_context* context = heif_context_alloc();
    heif_encoder* encoder = nullptr;
    heif_image* image = nullptr;
    // The chain stops at the first failing step. Encoder and image start as null, so the releases
    // at the end free just what was made.
    bool ok = heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder).code == heif_error_Ok &&
              heif_image_create(size.width(), size.height(), heif_colorspace_RGB, heif_chroma_interleaved_RGB, &image)
                      .code == heif_error_Ok &&
              heif_image_add_plane(image, heif_channel_interleaved, size.width(), size.height(), 8).code == heif_error_Ok;
    if (ok) {
        int stride = 0;
        uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x) {
                // Rows lie `stride` bytes apart, which can be more than three bytes a pixel times
                // the width, so the row's start is not worked out from the width.
                uint8_t* p = plane + y * stride + x * 3;
                p[0] = uint8_t(color.red());
                p[1] = uint8_t(color.green());
                p[2] = uint8_t(color.blue());
            }
        heif_encoder_set_lossy_quality(encoder, 90);
        ok = heif_context_encode_image(context, image, encoder, nullptr, nullptr).code == heif_error_Ok &&
             heif_context_write_to_file(context, QFile::encodeName(path).constData()).code == heif_error_Ok;
    }
    if (image)
        heif_image_release(image);
    if (encoder)
        heif_encoder_release(encoder);
    heif_context_free(context);
    return ok ? path : QString();
}

QString writeSvg(const QString& path, QSize viewBox)
{
    // Each arg call replaces all occurrences of the lowest marker left, so the width fills every
    // %1 and then the height every %2. The rectangle therefore covers the whole view box.
    const QByteArray svg = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\" "
                                          "viewBox=\"0 0 %1 %2\"><rect width=\"%1\" height=\"%2\" fill=\"#c8a24a\"/></svg>")
                               .arg(viewBox.width())
                               .arg(viewBox.height())
                               .toUtf8();
    writeBytes(path, svg);
    return path;
}

// Climbs by 20 a frame from 20, so frame 3 is 80 and frame 10 is 220. From frame 11 on it stays at
// 235, and later frames can no longer be told apart by their grey.
int frameGrey(int index)
{
    return std::min(235, 20 + 20 * index);
}

QString writeClip(const QString& path, const ClipOptions& options)
{
    makeParent(path);
    MediaWriterSettings settings;
    settings.videoSize = options.size;
    settings.frameRate = options.frameRate;
    settings.frameRateDenominator = options.frameRateDenominator;
    settings.rotation = options.rotation;
    settings.audioSampleRate = options.audioSampleRate;
    settings.audioChannels = options.audioChannels;
    settings.metadata = options.metadata;
    auto writer = MediaWriter::create(path, settings);
    if (!writer)
        return {};
    const bool video = options.size.isValid() && !options.size.isEmpty();
    if (video) {
        // Rounded to whole frames: one second at 30000/1001 is 29.97 and gives 30.
        const int frames = int(std::lround(options.seconds * options.frameRate / options.frameRateDenominator));
        // The fixed seed makes the same noise on each run.
        QRandomGenerator noise(7);
        for (int i = 0; i < frames; ++i) {
            QImage frame(options.size, QImage::Format_RGB32);
            const int grey = frameGrey(i);
            frame.fill(QColor(grey, grey, grey));
            if (options.noise)
                for (int y = 0; y < frame.height(); ++y) {
                    auto* line = reinterpret_cast<QRgb*>(frame.scanLine(y));
                    for (int x = 0; x < frame.width(); ++x) {
                        // The draw is 0 to 80, so the noise reaches 40 either way and the clamp
                        // keeps it within a byte: around grey 20 the values run from 0 to 60. One
                        // value serves all three channels, which keeps the pixel grey.
                        const int g = std::clamp(grey + int(noise.bounded(81)) - 40, 0, 255);
                        line[x] = qRgb(g, g, g);
                    }
                }
            QPainter painter(&frame);
            painter.fillRect(QRect(0, 0, options.size.width() / 2, options.size.height() / 2), Qt::red);
            // The painter has to let go of the image before the writer gets it.
            painter.end();
            if (!(*writer)->addFrame(frame))
                return {};
        }
    }
    if (options.audioSampleRate > 0) {
        const qsizetype count = qsizetype(std::lround(options.seconds * options.audioSampleRate));
        // Interleaved, with the channels of one moment side by side: one second of stereo at
        // 48,000 Hz takes 96,000 values, and every channel gets the same tone.
        std::vector<float> samples(size_t(count) * options.audioChannels);
        for (qsizetype i = 0; i < count; ++i) {
            const float v = 0.5f * float(std::sin(2 * std::numbers::pi * 440.0 * double(i) / options.audioSampleRate));
            for (int c = 0; c < options.audioChannels; ++c)
                samples[size_t(i) * options.audioChannels + c] = v;
        }
        if (!(*writer)->addAudio(samples))
            return {};
    }
    return (*writer)->finish() ? path : QString();
}

QString writeAudioWithCover(const QString& path)
{
    // An AAC-only MP4 made by the writer, then copied packet by packet into a new MP4 that
    // also carries a JPEG cover.
    ClipOptions options;
    // An invalid size turns the picture off in writeClip, while the default sound settings stay,
    // so the plain file holds only audio.
    options.size = QSize();
    const QString plain = writeClip(path + QStringLiteral(".plain.mp4"), options);
    if (plain.isEmpty())
        return {};
    QByteArray cover;
    {
        QBuffer buffer(&cover);
        buffer.open(QIODevice::WriteOnly);
        halves(QSize(32, 32), Qt::red, Qt::blue).save(&buffer, "jpeg");
    }
    const QByteArray source = QFile::encodeName(plain);
    const QByteArray target = QFile::encodeName(path);
    AVFormatContext* in = nullptr;
    if (avformat_open_input(&in, source.constData(), nullptr, nullptr) < 0)
        return {};
    AVFormatContext* out = nullptr;
    bool ok = avformat_find_stream_info(in, nullptr) >= 0 &&
              avformat_alloc_output_context2(&out, nullptr, "mp4", target.constData()) >= 0;
    AVStream* audio = ok ? avformat_new_stream(out, nullptr) : nullptr;
    AVStream* picture = ok ? avformat_new_stream(out, nullptr) : nullptr;
    ok = ok && audio && picture && avcodec_parameters_copy(audio->codecpar, in->streams[0]->codecpar) >= 0;
    if (ok) {
        audio->codecpar->codec_tag = 0;
        audio->time_base = in->streams[0]->time_base;
        // No encoder stands behind this stream, so its parameters are set by hand; 32 × 32 has to
        // match the cover drawn above.
        picture->codecpar->codec_type = AVMEDIA_TYPE_VIDEO;
        picture->codecpar->codec_id = AV_CODEC_ID_MJPEG;
        picture->codecpar->width = 32;
        picture->codecpar->height = 32;
        picture->disposition = AV_DISPOSITION_ATTACHED_PIC;
        ok = avio_open(&out->pb, target.constData(), AVIO_FLAG_WRITE) >= 0 && avformat_write_header(out, nullptr) >= 0;
    }
    AVPacket* packet = av_packet_alloc();
    if (ok) {
        // The cover is a single key packet that goes out before the sound; finishCopy then sends
        // the input's packets to the audio stream alone.
        av_new_packet(packet, int(cover.size()));
        std::memcpy(packet->data, cover.constData(), size_t(cover.size()));
        packet->stream_index = picture->index;
        packet->flags |= AV_PKT_FLAG_KEY;
        ok = av_write_frame(out, packet) >= 0;
        av_packet_unref(packet);
    }
    ok = finishCopy(in, out, audio, packet, ok);
    QFile::remove(plain);
    return ok ? path : QString();
}

QString writeDamagedFragmentedClip(const QString& path, const ClipOptions& options)
{
    // With empty_moov the header stands complete at the front and each frame follows in its own
    // fragment, so a cut at the end spares the header and the earlier fragments.
    if (copyVideoInto(path, "mp4", "empty_moov+frag_every_frame", options).isEmpty())
        return {};
    QFile file(path);
    // Multiplied before divided, to lose at most a fraction of a byte: 9,000 bytes become 6,000.
    return file.resize(file.size() * 2 / 3) ? path : QString();
}

namespace {

// The IDR slices of an H.264 sample of four-byte lengths, its other units left out.
QByteArray keySliceOf(const AVPacket* packet)
{
    QByteArray slices;
    for (int at = 0; at + 4 < packet->size;) {
        const uint32_t length = uint32_t(packet->data[at]) << 24 | uint32_t(packet->data[at + 1]) << 16
                              | uint32_t(packet->data[at + 2]) << 8 | uint32_t(packet->data[at + 3]);
        // A length of zero, or one reaching past the packet, means the data is not laid out as
        // expected; the empty answer makes the caller stop.
        if (length == 0 || length > uint32_t(packet->size - at - 4))
            return {};
        // The low five bits of a unit's first byte are its type, and 5 is an IDR slice: 0x65 &
        // 0x1f is 5. The slice is kept with its length prefix, so it can be used as a sample
        // directly.
        if ((packet->data[at + 4] & 0x1f) == 5)
            slices.append(reinterpret_cast<const char*>(packet->data + at), int(length) + 4);
        at += 4 + int(length);
    }
    return slices;
}

}  // namespace

QString writeManyFragmentClip(const QString& path, int fragments, int strayReferences)
{
    ClipOptions tiny;
    tiny.size = QSize(16, 16);
    tiny.frameRate = 30;
    // Two frames exactly, as 2/30 of a second at 30 a second rounds to 2.
    tiny.seconds = 2.0 / 30;
    tiny.audioSampleRate = 0;
    const QString plain = writeClip(path + QStringLiteral(".plain.mp4"), tiny);
    if (plain.isEmpty())
        return {};
    const QByteArray source = QFile::encodeName(plain);
    const QByteArray target = QFile::encodeName(path);
    AVFormatContext* in = nullptr;
    if (avformat_open_input(&in, source.constData(), nullptr, nullptr) < 0)
        return {};
    std::vector<AVPacket*> frames;
    // Each frame keeps a packet of its own, as the first fragment and the key slice are taken from
    // them later. The packet that meets the end of the file holds nothing and is freed at once.
    for (AVPacket* packet = av_packet_alloc(); packet; packet = av_packet_alloc()) {
        if (av_read_frame(in, packet) < 0) {
            av_packet_free(&packet);
            break;
        }
        frames.push_back(packet);
    }
    AVFormatContext* out = nullptr;
    // frag_custom cuts a fragment only when the caller flushes, which the loop below does after
    // two samples; skip_trailer leaves out the index that would otherwise close the file.
    AVStream* video = frames.size() >= 2
                          ? startCopyOutput(in, target, "mp4", "empty_moov+frag_custom+default_base_moof+skip_trailer", out)
                          : nullptr;
    bool ok = video != nullptr;
    // One frame's length in the time base the muxer settled on: at 1/15360 it is 512 ticks.
    const int64_t step = ok ? av_rescale_q(1, AVRational{1, tiny.frameRate}, video->time_base) : 0;
    AVPacket* copy = av_packet_alloc();
    static constexpr uint8_t kDelimiter[] = {0, 0, 0, 2, 0x09, 0x10};  // a NAL unit of type 9
    for (int64_t fragment = 0; ok && fragment < fragments; ++fragment) {
        for (int64_t sample = 0; ok && sample < 2; ++sample) {
            if (fragment == 0) {
                ok = av_packet_ref(copy, frames[sample]) >= 0;
            } else if (sample == 0) {
                // Each fragment starts at a key picture, as an encoder's do: the first one's slice,
                // without the encoder's note of its settings, keeps the file small.
                const QByteArray slice = keySliceOf(frames[0]);
                ok = !slice.isEmpty() && av_new_packet(copy, int(slice.size())) >= 0;
                if (ok) {
                    std::memcpy(copy->data, slice.constData(), size_t(slice.size()));
                    copy->flags = AV_PKT_FLAG_KEY;
                }
            } else {
                ok = av_new_packet(copy, int(sizeof kDelimiter)) >= 0;
                if (ok)
                    std::memcpy(copy->data, kDelimiter, sizeof kDelimiter);
            }
            // Times run on over the whole file: the second sample of fragment 3 comes 3 × 2 + 1 =
            // 7 steps in.
            const int64_t at = (fragment * 2 + sample) * step;
            copy->pts = copy->dts = at;
            copy->duration = step;
            copy->stream_index = video->index;
            copy->pos = -1;
            // Written without interleaving, which leaves the packet with the caller, so it is
            // released here before its next use.
            ok = ok && av_write_frame(out, copy) >= 0;
            av_packet_unref(copy);
        }
        ok = ok && av_write_frame(out, nullptr) >= 0;  // ends the fragment
    }
    ok = ok && av_write_trailer(out) >= 0;
    av_packet_free(&copy);
    for (AVPacket* packet : frames)
        av_packet_free(&packet);
    if (out) {
        avio_closep(&out->pb);
        avformat_free_context(out);
    }
    avformat_close_input(&in);
    QFile::remove(plain);
    if (!ok)
        return {};
    // Has to wait until the output is closed, because the boxes are spliced into the finished file
    // as read back from disk.
    return strayReferences > 0 && !insertStrayReferences(path, strayReferences) ? QString() : path;
}

QString writeFragmentedClip(const QString& path, const char* movflags, const ClipOptions& options)
{
    return copyVideoInto(path, "mp4", movflags, options);
}

QString writeClipAs(const QString& path, const char* muxer, const ClipOptions& options)
{
    // The null flags leave "movflags" unset, an option of the MOV family of muxers.
    return copyVideoInto(path, muxer, nullptr, options);
}

QString writeRawVideoMov(const QString& path)
{
    makeParent(path);
    const QByteArray target = QFile::encodeName(path);
    AVFormatContext* out = nullptr;
    if (avformat_alloc_output_context2(&out, nullptr, "mov", target.constData()) < 0)
        return {};
    AVStream* video = avformat_new_stream(out, nullptr);
    bool ok = video != nullptr;
    if (ok) {
        video->codecpar->codec_type = AVMEDIA_TYPE_VIDEO;
        video->codecpar->codec_id = AV_CODEC_ID_RAWVIDEO;
        video->codecpar->format = AV_PIX_FMT_RGB24;
        video->codecpar->width = 16;
        video->codecpar->height = 16;
        video->time_base = AVRational{1, 10};
        ok = avio_open(&out->pb, target.constData(), AVIO_FLAG_WRITE) >= 0 && avformat_write_header(out, nullptr) >= 0;
    }
    AVPacket* packet = av_packet_alloc();
    for (int i = 0; ok && packet && i < 3; ++i) {
        // Three bytes a pixel and no padding between rows: 768 bytes a frame.
        ok = av_new_packet(packet, 16 * 16 * 3) >= 0;
        if (!ok)
            break;
        // Equal bytes in all three channels give the flat grey of writeClip's frames: 20, 40 and
        // 60.
        std::memset(packet->data, frameGrey(i), size_t(packet->size));
        packet->stream_index = video->index;
        packet->flags |= AV_PKT_FLAG_KEY;
        // Converted from tenths of a second, since writing the header may have replaced the time
        // base asked for.
        packet->pts = packet->dts = av_rescale_q(i, AVRational{1, 10}, video->time_base);
        packet->duration = av_rescale_q(1, AVRational{1, 10}, video->time_base);
        ok = av_write_frame(out, packet) >= 0;
        av_packet_unref(packet);
    }
    ok = ok && packet && av_write_trailer(out) >= 0;
    av_packet_free(&packet);
    avio_closep(&out->pb);
    avformat_free_context(out);
    return ok ? path : QString();
}

}  // namespace MediaFixtures
