/*
 * Shrinks decoded pictures to fit a box, lays runs of them out as bytes and builds them again from
 * those bytes. Scaler::scaled makes 4:2:0 pictures of eight or ten bits; say() puts a run into
 * bytes for write(), writeRecord() and sendRecord() alike. RecordReader gathers arriving bytes,
 * cuts them by the length before each record and passes each run to read(), which checks it and
 * takes picture memory from a PicturePool. say() and read() must keep the same order of fields.
 * Numbers are in the machine's own byte order, so both ends must share it.
 */
#include "Platform/Media/MediaPictureWire.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

extern "C" {
#include <libavutil/buffer.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
}

namespace MediaPictureWire {

namespace {

constexpr char kMagic[4] = {'Q', 'P', 'I', 'C'};
constexpr int kPictureWords = 8;  // width, height, format, space, range, primaries, transfer, chroma site
constexpr qint64 kMostRefusalBytes = 64 << 10;
// Far past any clip admission takes, so that a damaged span said by the reader is a time of one.
constexpr double kMostDamageSeconds = 1e7;

// The two formats that Scaler::scaled produces. Both have three planes with chroma halved each
// way, which the plane loops in say() and read() count on.
bool isWireFormat(int format)
{
    return format == AV_PIX_FMT_YUV420P || format == AV_PIX_FMT_YUV420P10LE;
}

class WireReader {
public:
    explicit WireReader(QByteArrayView bytes) : m_bytes(bytes) {}
    bool take(void* into, qsizetype size)
    {
        // Compares with what is left instead of adding to the position, so a huge size cannot
        // overflow. A failed take moves nothing and leaves `into` as it was.
        if (size < 0 || m_bytes.size() - m_at < size)
            return false;
        std::memcpy(into, m_bytes.data() + m_at, size_t(size));
        m_at += size;
        return true;
    }
    bool word(qint32& value) { return take(&value, sizeof value); }
    bool atEnd() const { return m_at == m_bytes.size(); }

private:
    QByteArrayView m_bytes;
    qsizetype m_at = 0;
};

}  // namespace

// Keeps the shape, never enlarges, and rounds both sides down to even numbers for 4:2:0 chroma.
// 4096 × 2160 in a box of 1920 × 1080 scales by 0.46875, which gives 1920 × 1012. A side under 2
// in either size gives 2 × 2.
QSize fittedSize(QSize stored, QSize box)
{
    if (stored.width() < 2 || stored.height() < 2 || box.width() < 2 || box.height() < 2)
        return QSize(2, 2);
    const double scale = std::min({1.0, double(box.width()) / stored.width(), double(box.height()) / stored.height()});
    const auto even = [](double side) { return std::max(2, int(side) & ~1); };
    return QSize(even(stored.width() * scale), even(stored.height() * scale));
}

// Pixels to fractions of the picture, the form that isPart() checks and that travels with each
// picture. `whole` must have no side of zero, as both divide.
QRectF partOf(const QRectF& pixels, QSize whole)
{
    return QRectF(pixels.x() / whole.width(), pixels.y() / whole.height(), pixels.width() / whole.width(),
                  pixels.height() / whole.height());
}

bool isPart(const QRectF& part)
{
    // Left plus width, both rounded fractions, may come out a hair above 1 for a part that ends at
    // the picture's edge.
    constexpr double kRounding = 1e-9;
    return std::isfinite(part.x()) && std::isfinite(part.y()) && std::isfinite(part.width()) && std::isfinite(part.height())
        && part.left() >= 0 && part.top() >= 0 && part.width() > 0 && part.height() > 0 && part.right() <= 1 + kRounding
        && part.bottom() <= 1 + kRounding;
}

// Widens a band given in fractions to whole blocks. A band from 0.25 to 0.5 each way of 1920 ×
// 1080 spans 480 to 960 and 270 to 540, and becomes 448 to 960 and 256 to 544. An empty answer
// means there is no band worth cutting, and Scaler::scaled takes an empty crop as the whole
// picture.
QRect bandPixels(QSize stored, const QRectF& band)
{
    // Whole blocks of chroma samples (4:2:0's, 4:2:2's, 4:1:1's), so that the band scales as the same
    // part of the whole picture does; across, as many as keep each plane's rows where the scaler's
    // vector loads want them at every depth.
    constexpr int kAcross = 64;
    constexpr int kDown = 16;
    if (stored.width() < kAcross || stored.height() < kDown || !band.isValid() || band.contains(kWholeStoredPicture))
        return {};
    const auto down = [](double at, int block) { return int(std::floor(at / block)) * block; };
    const auto up = [](double at, int block) { return int(std::ceil(at / block)) * block; };
    const int left = std::clamp(down(band.left() * stored.width(), kAcross), 0, stored.width());
    const int top = std::clamp(down(band.top() * stored.height(), kDown), 0, stored.height());
    // The clamp matters where the picture is no multiple of the block: 1080 rounds up to 1088 and
    // is brought back to 1080.
    const int right = std::clamp(up(band.right() * stored.width(), kAcross), 0, stored.width());
    const int bottom = std::clamp(up(band.bottom() * stored.height(), kDown), 0, stored.height());
    const QRect pixels(left, top, right - left, bottom - top);
    if (pixels.width() < 2 || pixels.height() < 2 || pixels.size() == stored)
        return {};
    return pixels;
}

// Luma plus two quarter-size chroma planes make one and a half samples a pixel, without row
// padding. 1920 × 1080 takes 3,110,400 bytes at eight bits and twice that at ten.
qint64 pictureBytes(QSize size, int bitDepth)
{
    return qint64(size.width()) * size.height() * 3 / 2 * (bitDepth > 8 ? 2 : 1);
}

Scaler::~Scaler()
{
    sws_freeContext(m_context);
}

// Answers a new frame of the whole picture or of the band `crop`, or null when the format cannot
// be read, the crop lies outside the picture, or a step fails. `whole` itself is not changed. The
// swscale context is kept between calls, so one Scaler must not be used by two threads at once.
MediaFFmpeg::FramePtr Scaler::scaled(const AVFrame* whole, QSize box, QRect crop)
{
    const AVPixFmtDescriptor* described = av_pix_fmt_desc_get(AVPixelFormat(whole->format));
    // Hardware frames have no planes in memory to read, and palette and bitstream formats do not
    // hold whole samples in their bytes.
    if (!described || (described->flags & (AV_PIX_FMT_FLAG_HWACCEL | AV_PIX_FMT_FLAG_PAL | AV_PIX_FMT_FLAG_BITSTREAM)))
        return nullptr;
    const QSize stored(whole->width, whole->height);
    QSize size = fittedSize(stored, box);
    // The band as a picture of its own, its planes the whole one's.
    MediaFFmpeg::FramePtr band;
    if (!crop.isEmpty()) {
        // The clone is a new reference to the same planes, so cropping moves its pointers without
        // copying pixels or touching `whole`.
        if (!QRect(QPoint(0, 0), stored).contains(crop) || !(band = MediaFFmpeg::FramePtr(av_frame_clone(whole))))
            return nullptr;
        band->crop_left = size_t(crop.left());
        band->crop_top = size_t(crop.top());
        // QRect::right() is the last column inside, hence the 1: a crop from 448 and 512 wide in a
        // picture of 1920 has right() 959 and leaves 960 to cut.
        band->crop_right = size_t(stored.width() - crop.right() - 1);
        band->crop_bottom = size_t(stored.height() - crop.bottom() - 1);
        // The unaligned flag makes the crop exact; without it FFmpeg may round the left edge to
        // suit its alignment.
        if (av_frame_apply_cropping(band.get(), AV_FRAME_CROP_UNALIGNED) < 0)
            return nullptr;
        const auto even = [](double side) { return std::max(2, int(std::lround(side / 2)) * 2); };
        // The band gets its share of the fitted size, so it is scaled as the whole would be: with
        // 1920 × 1080 fitted to 960 × 540, a band of 512 × 288 becomes 256 × 144. Sides are
        // rounded to even numbers and never exceed the whole's.
        size = QSize(std::min(size.width(), even(double(crop.width()) * size.width() / stored.width())),
                     std::min(size.height(), even(double(crop.height()) * size.height() / stored.height())));
    }
    const AVFrame* frame = band ? band.get() : whole;
    MediaFFmpeg::FramePtr out = MediaFFmpeg::makeFrame();
    if (!out)
        return nullptr;
    // Ten bits only where the film's conversion needs them, for light past SDR's or colours past
    // BT.709's: the film is made at eight, and a 4K phone clip's pictures at ten are twice the bytes
    // to hand over and to hold.
    const bool wide = frame->color_trc == AVCOL_TRC_SMPTE2084 || frame->color_trc == AVCOL_TRC_ARIB_STD_B67
        || frame->color_primaries == AVCOL_PRI_BT2020;
    out->format = described->comp[0].depth > 8 && wide ? AV_PIX_FMT_YUV420P10LE : AV_PIX_FMT_YUV420P;
    out->width = size.width();
    out->height = size.height();
    if (av_frame_get_buffer(out.get(), 0) < 0)
        return nullptr;
    const int from[3] = {frame->width, frame->height, frame->format};
    const int to[3] = {out->width, out->height, out->format};
    // Building a context is costly, so it is kept while sizes and formats stay the same. Matrix
    // and range are not part of this test because they are set again for each frame below.
    if (!m_context || !std::equal(from, from + 3, m_from) || !std::equal(to, to + 3, m_to)) {
        sws_freeContext(m_context);
        m_context = sws_alloc_context();
        if (!m_context)
            return nullptr;
        const std::pair<const char*, int64_t> options[] = {
            {"srcw", frame->width}, {"srch", frame->height}, {"src_format", frame->format},
            {"dstw", out->width},   {"dsth", out->height},   {"dst_format", out->format},
            {"sws_flags", SWS_AREA}, {"threads", m_threads},
        };
        // The options must be in place before sws_init_context, which builds the scaler from them.
        for (const auto& [name, value] : options)
            if (av_opt_set_int(m_context, name, value, 0) < 0) {
                // Leaves the member null, so the next call builds anew and the destructor does not
                // free the context twice.
                sws_freeContext(std::exchange(m_context, nullptr));
                return nullptr;
            }
        if (sws_init_context(m_context, nullptr, nullptr) < 0) {
            sws_freeContext(std::exchange(m_context, nullptr));
            return nullptr;
        }
        // Noted only after the context is ready, so these values describe a context that works.
        std::copy(from, from + 3, m_from);
        std::copy(to, to + 3, m_to);
    }
    // Scaled only: the picture keeps its matrix and range, which the program reads from its tags.
    const bool full = frame->color_range == AVCOL_RANGE_JPEG || frame->format == AV_PIX_FMT_YUVJ420P
        || frame->format == AV_PIX_FMT_YUVJ422P || frame->format == AV_PIX_FMT_YUVJ444P;
    const int* coefficients = sws_getCoefficients(frame->colorspace == AVCOL_SPC_UNSPECIFIED ? SWS_CS_DEFAULT : frame->colorspace);
    // The same matrix and range on both sides keep swscale from converting colours between them.
    // Without this call a reused context would keep the previous frame's settings.
    sws_setColorspaceDetails(m_context, coefficients, full, coefficients, full, 0, 1 << 16, 1 << 16);
    if (sws_scale_frame(m_context, out.get(), frame) < 0)
        return nullptr;
    // The YUVJ formats tell their range by format, but the output is a plain YUV one, so the tag
    // has to carry it.
    out->color_range = full ? AVCOL_RANGE_JPEG : AVCOL_RANGE_MPEG;
    out->colorspace = frame->colorspace;
    out->color_primaries = frame->color_primaries;
    out->color_trc = frame->color_trc;
    out->chroma_location = frame->chroma_location;
    return out;
}

namespace {

// Says a run to `put`, a part at a time, straight from the pictures' planes.
template <typename Put>
void say(const std::vector<Picture>& pictures, bool ended, double resume, const MediaDamage& damage, Put&& put)
{
    // The bytes go out exactly as they lie in memory, four to a word, and read() takes them back
    // the same way.
    const auto word = [&](qint32 value) { put(reinterpret_cast<const char*>(&value), sizeof value); };
    put(kMagic, sizeof kMagic);
    word(qint32(pictures.size()));
    word(ended ? 1 : 0);
    put(reinterpret_cast<const char*>(&resume), sizeof resume);
    const double pictureSeconds = damage.pictureSeconds();
    put(reinterpret_cast<const char*>(&pictureSeconds), sizeof pictureSeconds);
    word(qint32(damage.runs().size()));
    for (const MediaDamage::Run& run : damage.runs()) {
        put(reinterpret_cast<const char*>(&run.first), sizeof run.first);
        put(reinterpret_cast<const char*>(&run.second), sizeof run.second);
    }
    word(qint32(damage.jumps().size()));
    for (const MediaDamage::Jump& jump : damage.jumps()) {
        put(reinterpret_cast<const char*>(&jump.at), sizeof jump.at);
        put(reinterpret_cast<const char*>(&jump.by), sizeof jump.by);
    }
    for (const Picture& picture : pictures) {
        const AVFrame* f = picture.frame.get();
        for (const int value : {f->width, f->height, f->format, int(f->colorspace), int(f->color_range),
                                int(f->color_primaries), int(f->color_trc), int(f->chroma_location)})
            word(value);
        put(reinterpret_cast<const char*>(&picture.seconds), sizeof picture.seconds);
        for (const double side : {picture.shows.x(), picture.shows.y(), picture.shows.width(), picture.shows.height()})
            put(reinterpret_cast<const char*>(&side), sizeof side);
        // Ten-bit samples take two bytes each, so widths from here on are in bytes, not pixels.
        const int sample = f->format == AV_PIX_FMT_YUV420P10LE ? 2 : 1;
        for (int plane = 0; plane < 3; ++plane) {
            const int width = (plane == 0 ? f->width : f->width / 2) * sample;
            const int rows = plane == 0 ? f->height : f->height / 2;
            // With no padding between rows the plane goes out in one piece. Otherwise the rows go
            // one at a time, so that padding never travels: read() expects bare rows.
            if (f->linesize[plane] == width) {
                put(reinterpret_cast<const char*>(f->data[plane]), qsizetype(width) * rows);
                continue;
            }
            for (int y = 0; y < rows; ++y)
                put(reinterpret_cast<const char*>(f->data[plane] + qsizetype(y) * f->linesize[plane]), width);
        }
    }
}

}  // namespace

QByteArray write(const std::vector<Picture>& pictures, bool ended, double resume, const MediaDamage& damage)
{
    QByteArray out;
    say(pictures, ended, resume, damage, [&](const char* bytes, qsizetype size) { out.append(bytes, size); });
    return out;
}

// Writes the same bytes as writeRecord(), but straight from the planes, without first gathering
// the run in memory. The frames must stay unchanged during the call, since they are walked twice.
bool sendRecord(std::FILE* out, const std::vector<Picture>& pictures, bool ended, double resume,
                const MediaDamage& damage)
{
    qint64 length = 0;
    // A first pass that only counts, because the length has to stand before the bytes it measures
    // and does not include itself.
    say(pictures, ended, resume, damage, [&](const char*, qsizetype size) { length += size; });
    bool sent = std::fwrite(&length, sizeof length, 1, out) == 1;
    say(pictures, ended, resume, damage, [&](const char* bytes, qsizetype size) {
        // Once a write fails `sent` stays false and the remaining parts are passed over.
        sent = sent && std::fwrite(bytes, 1, size_t(size), out) == size_t(size);
    });
    // Flushing hands over what stdio still buffers, so the record does not wait for the next one.
    return sent && std::fflush(out) == 0;
}

// Rebuilds a run from the bytes of write(). Anything out of place gives no run at all: a short or
// overlong input, more than `most` pictures, a number that is not finite, an unknown tag or a
// picture larger than the box. With a null `pool` each frame gets a buffer of its own.
std::optional<Run> read(QByteArrayView bytes, QSize box, int most, PicturePool* pool)
{
    WireReader reader(bytes);
    char magic[4] = {};
    qint32 count = 0;
    qint32 ended = 0;
    if (!reader.take(magic, sizeof magic) || std::memcmp(magic, kMagic, sizeof kMagic) != 0 || !reader.word(count)
        || !reader.word(ended) || count < 0 || count > most || (ended != 0 && ended != 1))
        return std::nullopt;
    Run run;
    run.ended = ended == 1;
    if (!reader.take(&run.resume, sizeof run.resume) || !std::isfinite(run.resume))
        return std::nullopt;
    double pictureSeconds = 0;
    qint32 runs = 0;
    if (!reader.take(&pictureSeconds, sizeof pictureSeconds) || !reader.word(runs) || runs < 0
        || runs > MediaDamage::kMostRuns)
        return std::nullopt;
    // The count was checked against its limit just before, so a damaged count cannot ask for a
    // huge allocation here.
    std::vector<MediaDamage::Run> damagedRuns(size_t(runs), MediaDamage::Run{});
    for (MediaDamage::Run& damaged : damagedRuns)
        if (!reader.take(&damaged.first, sizeof damaged.first) || !reader.take(&damaged.second, sizeof damaged.second))
            return std::nullopt;
    std::optional<MediaDamage> damage = MediaDamage::fromRuns(pictureSeconds, std::move(damagedRuns), kMostDamageSeconds);
    qint32 jumpCount = 0;
    if (!damage || !reader.word(jumpCount) || jumpCount < 0 || jumpCount > MediaDamage::kMostJumps)
        return std::nullopt;
    std::vector<MediaDamage::Jump> jumps(size_t(jumpCount), MediaDamage::Jump{});
    for (MediaDamage::Jump& jump : jumps)
        if (!reader.take(&jump.at, sizeof jump.at) || !reader.take(&jump.by, sizeof jump.by))
            return std::nullopt;
    std::optional<std::vector<MediaDamage::Jump>> checked = MediaDamage::checkedJumps(std::move(jumps));
    if (!checked)
        return std::nullopt;
    damage->setJumps(std::move(*checked));
    run.damage = std::move(*damage);
    // Fitting the box to itself rounds its sides down to even numbers: 1921 × 1081 gives 1920 ×
    // 1080.
    const QSize largest = fittedSize(box, box);
    for (qint32 i = 0; i < count; ++i) {
        qint32 words[kPictureWords] = {};
        for (qint32& word : words)
            if (!reader.word(word))
                return std::nullopt;
        double seconds = 0;
        if (!reader.take(&seconds, sizeof seconds) || !std::isfinite(seconds))
            return std::nullopt;
        double part[4] = {};
        for (double& side : part)
            if (!reader.take(&side, sizeof side))
                return std::nullopt;
        const QRectF shows(part[0], part[1], part[2], part[3]);
        if (!isPart(shows))
            return std::nullopt;
        // The order in which say() writes the eight words.
        const auto [width, height, format, space, range, primaries, transfer, site] = words;
        // Settled before the frame is made: the sizes bound the allocation, and the tags must lie
        // within FFmpeg's enums before they are cast to them. Odd sides are turned away because
        // half of them would drop a chroma column or row.
        if (!isWireFormat(format) || width < 2 || height < 2 || width % 2 || height % 2 || width > largest.width() + 1
            || height > largest.height() + 1 || space < 0 || space >= AVCOL_SPC_NB || range < 0 || range >= AVCOL_RANGE_NB
            || primaries < 0 || primaries >= AVCOL_PRI_NB || transfer < 0 || transfer >= AVCOL_TRC_NB || site < 0
            || site >= AVCHROMA_LOC_NB)
            return std::nullopt;
        MediaFFmpeg::FramePtr frame = MediaFFmpeg::makeFrame();
        if (!frame)
            return std::nullopt;
        frame->format = format;
        frame->width = width;
        frame->height = height;
        frame->colorspace = AVColorSpace(space);
        frame->color_range = AVColorRange(range);
        frame->color_primaries = AVColorPrimaries(primaries);
        frame->color_trc = AVColorTransferCharacteristic(transfer);
        frame->chroma_location = AVChromaLocation(site);
        // Size and format have to be set on the frame by now, since both ways of getting memory
        // work out the planes from them.
        if (pool ? !pool->give(frame.get()) : av_frame_get_buffer(frame.get(), 0) < 0)
            return std::nullopt;
        const int sample = format == AV_PIX_FMT_YUV420P10LE ? 2 : 1;
        for (int plane = 0; plane < 3; ++plane) {
            const int rowBytes = (plane == 0 ? width : width / 2) * sample;
            const int rows = plane == 0 ? height : height / 2;
            for (int y = 0; y < rows; ++y) {
                // Rows arrive without padding but the frame's own rows may have some, so each is
                // placed by the frame's stride.
                uint8_t* line = frame->data[plane] + qsizetype(y) * frame->linesize[plane];
                if (!reader.take(line, rowBytes))
                    return std::nullopt;
                // Samples of ten bits, whatever another process wrote: the conversions index tables by them.
                if (sample == 2) {
                    auto* values = reinterpret_cast<uint16_t*>(line);
                    for (int x = 0; x < rowBytes / 2; ++x)
                        values[x] &= 0x3ff;
                }
            }
        }
        frame->best_effort_timestamp = AV_NOPTS_VALUE;
        run.pictures.push_back(Picture{std::move(frame), seconds, shows});
    }
    // Bytes left over mean that the two ends do not agree on the layout, so the run is not used.
    if (!reader.atEnd())
        return std::nullopt;
    return run;
}

// Puts the byte count of the run, as eight bytes, before the run itself. RecordReader::take uses
// it to find where the record ends.
QByteArray writeRecord(const std::vector<Picture>& pictures, bool ended, double resume, const MediaDamage& damage)
{
    const QByteArray run = write(pictures, ended, resume, damage);
    const qint64 length = run.size();
    return QByteArray(reinterpret_cast<const char*>(&length), sizeof length) + run;
}

PicturePool::~PicturePool()
{
    av_buffer_pool_uninit(&m_pool);  // freed once the last picture lets its planes go
}

// Gives `frame` planes from a pooled buffer, so that pictures of one size reuse memory instead of
// allocating anew. The frame must have its format and size set and hold no buffer yet, as buf[0]
// is simply overwritten.
bool PicturePool::give(AVFrame* frame)
{
    constexpr int kAlign = 64;
    const AVPixelFormat format = AVPixelFormat(frame->format);
    const int bytes = av_image_get_buffer_size(format, frame->width, frame->height, kAlign);
    if (bytes <= 0)
        return false;
    // A pool hands out buffers of a single size, so another picture size needs a new one. Pictures
    // still using the old pool keep their buffers.
    if (!m_pool || m_bytes != bytes) {
        av_buffer_pool_uninit(&m_pool);
        // The extra 64 bytes leave room to move the start forward to a boundary without running
        // past the end.
        m_pool = av_buffer_pool_init(size_t(bytes) + kAlign, nullptr);
        m_bytes = bytes;
        if (!m_pool)
            return false;
    }
    // The frame holds the reference from here on, so the buffer goes back to the pool when the
    // frame is freed, even if a later step fails.
    frame->buf[0] = av_buffer_pool_get(m_pool);
    if (!frame->buf[0])
        return false;
    // The pool's buffers are only as aligned as malloc's; the planes start at the next boundary.
    uint8_t* start = frame->buf[0]->data;
    // An address 16 past a boundary moves on by 48; one already on a boundary moves by (64 - 0) %
    // 64, which is 0.
    start += (kAlign - reinterpret_cast<uintptr_t>(start) % kAlign) % kAlign;
    return av_image_fill_arrays(frame->data, frame->linesize, start, format, frame->width, frame->height, kAlign) >= 0;
}

// A refusal is told from a run only by its negative length, so it needs at least one byte.
// RecordReader::take accepts at most kMostRefusalBytes of it.
QByteArray writeRefusalRecord(const QByteArray& refusal)
{
    QByteArray out;
    const qint64 length = -qint64(refusal.size());
    out.append(reinterpret_cast<const char*>(&length), sizeof length);
    out.append(refusal);
    return out;
}

// The limit is for a run of one picture at ten bits, the larger of the two formats. For a box of
// 1920 × 1080 that is 6,220,800 bytes of planes, 32 of words, 40 of doubles and 96 more:
// 6,220,968.
RecordReader::RecordReader(QSize box)
    : m_box(box)
    , m_mostRecordBytes(96 + sizeof(qint32) * kPictureWords + 5 * sizeof(double) + pictureBytes(fittedSize(box, box), 10))
{
}

// Takes bytes in pieces of any length and calls `onRun` for each run that is complete, in order.
// False means a malformed record, anything after a refusal, or that `onRun` wanted no more. The
// reader must not be used after that, because the records already handled are still in m_pending.
// `onRun` must not call take() on the same reader, as the loop is still working on that buffer.
bool RecordReader::take(QByteArrayView said, const std::function<bool(Run&&)>& onRun)
{
    m_pending.append(said);
    qsizetype at = 0;
    while (m_pending.size() - at >= qsizetype(sizeof(qint64))) {
        qint64 length = 0;
        std::memcpy(&length, m_pending.constData() + at, sizeof length);
        const qint64 bytes = length < 0 ? -length : length;
        // Checked as soon as the length is known, so an oversized record is turned away without
        // waiting for its bytes.
        if (m_refusal || bytes > m_mostRecordBytes || (length < 0 && bytes > kMostRefusalBytes))
            return false;
        // The record is not all here yet. It stays in m_pending with its length, which is read
        // again on the next call.
        if (m_pending.size() - at - qsizetype(sizeof length) < bytes)
            break;
        // A view into m_pending, valid until the remove below. read() copies the samples into
        // frames, so a run does not depend on it.
        const QByteArrayView record(m_pending.constData() + at + sizeof length, qsizetype(bytes));
        if (length < 0) {
            m_refusal = record.toByteArray();
        } else {
            auto run = read(record, m_box, 1, &m_pictures);
            if (!run || !onRun(std::move(*run)))
                return false;
        }
        at += qsizetype(sizeof length) + qsizetype(bytes);
    }
    // Drops the finished records in one go, so the remaining bytes are moved once and not after
    // each record.
    m_pending.remove(0, at);
    return true;
}

}  // namespace MediaPictureWire
