/*
 * Gathers what an opened FFmpeg input holds into plain facts, decides whether that input may be
 * admitted, and turns either answer into compact JSON and back. `of` builds its facts stream by
 * stream through `streamFacts`, while `refusal` walks the same streams and stops at the first
 * reason against them. On the JSON side `streamJson` and `ReplyReader::stream` mirror each other,
 * so a key renamed or added in one must follow in the other. Reading is all or nothing: a getter
 * that meets a wrong value marks the reader failed and goes on, and `read` and `readStream` look
 * at that mark once at the end.
 */
#include "Platform/Media/MediaFacts.h"

#include "Platform/Media/MediaFFmpeg.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>

extern "C" {
#include <libavutil/dict.h>
#include <libavutil/pixdesc.h>
}

namespace MediaFacts {

namespace {

using namespace MediaFFmpeg;

// The aspect belongs to the stored width, so the stretch comes before the sides are swapped.
// Stored 1440 × 1080 with an aspect of 4:3 gives 1920 × 1080, and 1080 × 1920 when the rotation is
// 90.
QSize shownSize(const AVCodecParameters* par, int rotation)
{
    int width = par->width;
    const int height = par->height;
    const AVRational sar = par->sample_aspect_ratio;
    // FFmpeg gives 0 as the numerator of an unknown aspect: without the test the width would come
    // out as 0.
    if (sar.num > 0 && sar.den > 0 && sar.num != sar.den)
        width = int(std::lround(double(width) * sar.num / sar.den));
    return (rotation == 90 || rotation == 270) ? QSize(height, width) : QSize(width, height);
}

// Fields that a stream's kind does not fill keep the defaults of `MediaStreamInfo`; a stream that
// is neither picture nor sound gets its codec, duration and bit rate alone.
MediaStreamInfo streamFacts(const AVStream* stream)
{
    const AVCodecParameters* par = stream->codecpar;
    MediaStreamInfo info;
    info.codec = QString::fromLatin1(avcodec_get_name(par->codec_id));
    if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
        info.durationSeconds = seconds(stream->duration, stream->time_base);
    info.bitRate = std::max<int64_t>(par->bit_rate, 0);
    switch (par->codec_type) {
    case AVMEDIA_TYPE_VIDEO:
        info.codedSize = QSize(par->width, par->height);
        // Cover art arrives as a video stream with this flag set, so it is told apart before the
        // stream is taken for a clip's. It leaves with its coded size and none of the facts of
        // moving pictures.
        if (stream->disposition & AV_DISPOSITION_ATTACHED_PIC) {
            info.kind = MediaStreamInfo::Kind::coverPicture;
            break;
        }
        info.kind = MediaStreamInfo::Kind::video;
        info.rotation = displayRotation(stream);
        info.displaySize = shownSize(par, info.rotation);
        // Rotation 0 keeps the sides as stored: the aspect is applied, the turn is not.
        info.naturalSize = shownSize(par, 0);
        info.displayMatrix = displayMatrix(stream);
        // The descriptor is null for a pixel format FFmpeg does not know, and the bit depth then
        // keeps its default. The first component stands for the whole picture: 10 for yuv420p10.
        if (const AVPixFmtDescriptor* format = av_pix_fmt_desc_get(AVPixelFormat(par->format)))
            info.bitDepth = format->comp[0].depth;
        info.pictureBytes = pictureForm(par).bytes();
        // An unknown rate has a zero in it, which would make the quotient zero, infinite or no
        // number; `ReplyReader::number` refuses the last two. 30000/1001 gives about 29.97.
        if (stream->avg_frame_rate.num > 0 && stream->avg_frame_rate.den > 0)
            info.frameRate = av_q2d(stream->avg_frame_rate);
        info.frameCount = std::max<int64_t>(stream->nb_frames, 0);
        info.setup = setupOf(par);
        break;
    case AVMEDIA_TYPE_AUDIO:
        info.kind = MediaStreamInfo::Kind::audio;
        info.sampleRate = par->sample_rate;
        info.channels = par->ch_layout.nb_channels;
        break;
    default:
        break;
    }
    return info;
}

// The reply's kinds, in the order of the enumeration.
constexpr const char* kKindNames[] = {"video", "audio", "cover", "other"};

QJsonArray sizeJson(QSize size)
{
    return {size.width(), size.height()};
}

// Integers travel as decimal text: device and inode numbers use all 64 bits, past what a JSON
// number holds exactly.
QString integerText(qint64 value)
{
    return QString::number(value);
}

// The most pictures a decoder holds back before giving the first, and the most bits of a sample.
constexpr int kMostDecodingDelay = 64;
constexpr int kMostSampleBits = 64;

// A strict reading of one reply: the first value of a wrong type spoils the whole of it.
class ReplyReader {
public:
    // Set by the getters and never cleared, so one reader serves one reply. Whatever a getter
    // returned means something only while this is still false.
    bool failed = false;

    // A missing key gives back an undefined value, which Qt converts to empty or zero, so the
    // callers can read on without a branch of their own. A key that is there with the wrong type
    // passes here and is caught by the caller's own test.
    QJsonValue field(const QJsonObject& object, const char* key)
    {
        const QJsonValue value = object.value(QLatin1String(key));
        if (value.isUndefined())
            failed = true;
        return value;
    }
    double number(const QJsonObject& object, const char* key)
    {
        const QJsonValue value = field(object, key);
        if (!value.isDouble() || !std::isfinite(value.toDouble())) {
            failed = true;
            return 0;
        }
        return value.toDouble();
    }
    // The bound of 1e9 keeps the value within an int, so the cast at the end is defined. 2.5 and
    // 3e9 both fail and read as 0.
    int whole(const QJsonObject& object, const char* key)
    {
        const double value = number(object, key);
        if (value != std::floor(value) || std::abs(value) > 1e9) {
            failed = true;
            return 0;
        }
        return int(value);
    }
    // Takes text only: `toString` gives an empty string for a JSON number, which does not parse,
    // so "5" is read and a bare 5 fails.
    qint64 integer(const QJsonObject& object, const char* key)
    {
        const QJsonValue value = field(object, key);
        bool ok = false;
        const qint64 read = value.toString().toLongLong(&ok);
        failed |= !ok;
        return read;
    }
    // Device and inode numbers may lie at 2^63 or above, which `integer` would reject as too large
    // for a signed value.
    quint64 unsignedInteger(const QJsonObject& object, const char* key)
    {
        const QJsonValue value = field(object, key);
        bool ok = false;
        const quint64 read = value.toString().toULongLong(&ok);
        failed |= !ok;
        return read;
    }
    QString text(const QJsonObject& object, const char* key)
    {
        const QJsonValue value = field(object, key);
        failed |= !value.isString();
        return value.toString();
    }
    QSize size(const QJsonObject& object, const char* key)
    {
        // Anything but an array becomes an empty one here, and the test of the length below
        // refuses it.
        const QJsonArray pair = field(object, key).toArray();
        if (pair.size() != 2 || !pair[0].isDouble() || !pair[1].isDouble()) {
            failed = true;
            return {};
        }
        const double width = pair[0].toDouble();
        const double height = pair[1].toDouble();
        // Only the magnitude is bounded, so the -1 × -1 of a default QSize, as a sound stream has,
        // comes through the reply unchanged.
        if (width != std::floor(width) || height != std::floor(height) || std::abs(width) > 1e9 || std::abs(height) > 1e9) {
            failed = true;
            return {};
        }
        return QSize(int(width), int(height));
    }
    QTransform transform(const QJsonObject& object, const char* key)
    {
        const QJsonArray entries = field(object, key).toArray();
        double m[6] = {};
        if (entries.size() != 6) {
            failed = true;
            return {};
        }
        for (int i = 0; i < 6; ++i) {
            if (!entries[i].isDouble() || !std::isfinite(entries[i].toDouble())) {
                failed = true;
                return {};
            }
            m[i] = entries[i].toDouble();
        }
        // The entries stand in the order `streamJson` writes them: m11, m12, m21, m22, dx, dy.
        // This constructor makes the third column that of an affine transform, so it need not
        // travel.
        return QTransform(m[0], m[1], m[2], m[3], m[4], m[5]);
    }
    // Serves both a whole reply and a stream sent alone. It returns an info even when a field was
    // wrong, so the caller must look at `failed` before using it.
    MediaStreamInfo stream(const QJsonObject& object)
    {
        MediaStreamInfo info;
        const QString kind = text(object, "kind");
        const auto named = std::find_if(std::begin(kKindNames), std::end(kKindNames),
                                        [&](const char* name) { return kind == QLatin1String(name); });
        failed |= named == std::end(kKindNames);
        // The place in the table is the value of the enumeration: "audio" stands at index 1 and
        // becomes Kind(1). A name not in the table leaves the default kind and fails the reading.
        if (named != std::end(kKindNames))
            info.kind = MediaStreamInfo::Kind(named - std::begin(kKindNames));
        info.codec = text(object, "codec");
        info.codedSize = size(object, "coded");
        info.displaySize = size(object, "display");
        info.naturalSize = size(object, "natural");
        info.displayMatrix = transform(object, "matrix");
        info.rotation = whole(object, "rotation");
        info.frameRate = number(object, "frameRate");
        // This key, "pictureBytes" and "setup" may be absent, and their fields then keep their
        // defaults; when present they are held to their type like the rest.
        if (object.contains(QLatin1String("bitDepth")))
            info.bitDepth = whole(object, "bitDepth");
        if (object.contains(QLatin1String("pictureBytes")))
            info.pictureBytes = integer(object, "pictureBytes");
        info.frameCount = integer(object, "frameCount");
        info.bitRate = integer(object, "bitRate");
        info.sampleRate = whole(object, "sampleRate");
        info.channels = whole(object, "channels");
        info.durationSeconds = number(object, "duration");
        if (object.contains(QLatin1String("setup")))
            info.setup = setup(field(object, "setup").toObject());
        return info;
    }
    // Two outcomes are kept apart here. A value of the wrong type spoils the whole reading through
    // `failed`, while well-formed values outside the ranges below cost only the set-up, and the
    // stream's other facts stand.
    MediaStreamSetup setup(const QJsonObject& object)
    {
        MediaStreamSetup read;
        read.known = true;
        read.size = size(object, "size");
        read.pixelFormat = text(object, "pixelFormat");
        // The aspect is a pair of whole numbers, so it is read as a size: width for the numerator,
        // height for the denominator.
        const QSize aspect = size(object, "aspect");
        read.aspectNum = aspect.width();
        read.aspectDen = aspect.height();
        const QJsonArray numbers = field(object, "numbers").toArray();
        failed |= numbers.size() != qsizetype(read.numbers.size());
        // Bounded by both lengths: a longer array cannot write past the end of `read.numbers`, and
        // a shorter one is not read past its own. Either mismatch has already failed the reading
        // above.
        for (qsizetype i = 0; i < numbers.size() && i < qsizetype(read.numbers.size()); ++i) {
            const double value = numbers[i].toDouble();
            failed |= !numbers[i].isDouble() || value != std::floor(value) || std::abs(value) > 1e9;
            read.numbers[size_t(i)] = int(value);
        }
        // What the program's decoder would be set up with: a set-up outside what FFmpeg itself gives
        // is not put back, and the program's open looks at the stream as it did before.
        const auto& n = read.numbers;
        // The end is exclusive. The FFmpeg names ending in _NB already lie one past the last
        // value, while AV_FIELD_BT is itself a value and the two limits above are themselves
        // allowed, so those three get a + 1 below.
        const auto within = [](int value, int end) { return value >= 0 && value < end; };
        const bool sound = read.size.width() >= 1 && read.size.height() >= 1 && read.size.width() <= kMostPictureSide
            && read.size.height() <= kMostPictureSide
            && av_get_pix_fmt(read.pixelFormat.toLatin1().constData()) != AV_PIX_FMT_NONE && read.aspectNum >= 0
            && read.aspectDen >= 0 && within(n[0], AV_FIELD_BT + 1) && within(n[1], AVCOL_RANGE_NB)
            && within(n[2], AVCOL_PRI_NB) && within(n[3], AVCOL_TRC_NB) && within(n[4], AVCOL_SPC_NB)
            && within(n[5], AVCHROMA_LOC_NB) && within(n[8], kMostDecodingDelay + 1) && within(n[9], kMostSampleBits + 1);
        // The default set-up takes the place of one out of range, so `known` does not stay true
        // from the assignment at the top.
        return sound ? read : MediaStreamSetup{};
    }
};

// Counts 2^20 bytes to the megabyte and keeps one decimal: 1572864 bytes read "1.5".
QString megabytes(qint64 bytes)
{
    return QString::number(double(bytes) / (1 << 20), 'f', 1);
}

// Neither bound replaces the other: a long thin picture may keep within the pixels and a square
// one within the sides. The product is taken in 64 bits, as 50000 × 50000 already overflows an
// int.
bool isSideInBounds(QSize size)
{
    return size.width() > 0 && size.height() > 0 && size.width() <= kMostPictureSide && size.height() <= kMostPictureSide
        && qint64(size.width()) * size.height() <= kMostPicturePixels;
}

// The largest sample a stream needs: a picture a few times its raw size, a second of its
// sound at 64 bits a sample.
qint64 mostSampleBytes(const AVCodecParameters* par)
{
    // The first MiB is room for small streams, whose headers may outweigh their samples. Before
    // the cap, a 1920 × 1080 picture may take 2073600 × 6 + 1048576 = 13490176 bytes, stereo sound
    // at 48000 Hz 768000 + 1048576 = 1816576, and any other kind of stream 8 MiB.
    qint64 need = qint64(1) << 20;
    if (par->codec_type == AVMEDIA_TYPE_VIDEO)
        need += qint64(std::max(par->width, 0)) * std::max(par->height, 0) * 6;
    else if (par->codec_type == AVMEDIA_TYPE_AUDIO)
        need += qint64(std::max(par->sample_rate, 0)) * std::max(par->ch_layout.nb_channels, 0) * 8;
    else
        need *= 8;
    return std::min(need, kMostPacketBytes);
}

// The stream's samples as its index lists them: none larger than the stream needs, and no more
// of them within one second than any clip plays (samples of no duration pile up in no time).
std::optional<QString> indexRefusal(AVStream* stream)
{
    const qint64 most = mostSampleBytes(stream->codecpar);
    // Sound may come a sample a packet, as some QuickTime writers store it.
    const int perSecond = stream->codecpar->codec_type == AVMEDIA_TYPE_AUDIO ? kMostSampleRate : kMostSamplesPerSecond;
    // A stream without index entries has a count of 0 and passes: there is nothing here to hold
    // against it.
    const int count = avformat_index_get_entries_count(stream);
    const double tick = av_q2d(stream->time_base);
    for (int i = 0; i < count; ++i) {
        const AVIndexEntry* entry = avformat_index_get_entry(stream, i);
        if (!entry)
            break;
        if (entry->size > most)
            return QStringLiteral("it holds a sample of %1 MB, more than its stream needs").arg(megabytes(entry->size));
        // From here on a window slides over the index: entry i is set against the one `perSecond`
        // places before it. With a limit of 1000, entry 1000 is compared with entry 0; if they lie
        // 45000 ticks of 1/90000 apart, that is 0.5 s for 1001 samples, and the stream is refused.
        // Exactly one second apart passes.
        if (i < perSecond)
            continue;
        const AVIndexEntry* earlier = avformat_index_get_entry(stream, i - perSecond);
        if (earlier && double(entry->timestamp - earlier->timestamp) * tick < 1.0)
            return QStringLiteral("it holds more samples in one second than any clip or sound file plays");
    }
    return std::nullopt;
}

// Whether the stream's edit list leaves a sample of its index to show. One that starts past its
// last sample (at an hour in, or at a broadcast's start of 2^33 ticks a remuxer left) leaves
// every sample to be let go, and the clip has no picture at any time.
bool editShowsAPicture(AVStream* stream)
{
    const int count = avformat_index_get_entries_count(stream);
    for (int i = 0; i < count; ++i) {
        const AVIndexEntry* entry = avformat_index_get_entry(stream, i);
        // The demuxer sets this flag on samples the edit list leaves out, so a single entry
        // without it settles the question.
        if (entry && !(entry->flags & AVINDEX_DISCARD_FRAME))
            return true;
    }
    // Reached when no entry was found to show. An empty index says nothing about the edit, so it
    // does not count against the stream.
    return count == 0;
}

}  // namespace

// The first reason found is the answer, in the order of the streams. The first video and the first
// audio stream are held to more than the others: they must have a decoder and state their form,
// since those are the ones decoded.
std::optional<QString> refusal(AVFormatContext* input)
{
    const int video = firstVideoStream(input);
    const int audio = firstAudioStream(input);
    for (unsigned i = 0; i < input->nb_streams; ++i) {
        AVStream* stream = input->streams[i];
        const AVCodecParameters* par = stream->codecpar;
        if (par->extradata_size > kMostCoverBytes)
            return QStringLiteral("a stream's set-up is %1 MB, more than any stream needs").arg(megabytes(par->extradata_size));
        // A cover leaves the loop through the `continue` below, before the tests for clips.
        // Without that a PNG cover would be refused as PNG video.
        if (stream->disposition & AV_DISPOSITION_ATTACHED_PIC) {
            if (stream->attached_pic.size > kMostCoverBytes)
                return QStringLiteral("its cover picture is %1 MB, more than any cover needs")
                    .arg(megabytes(stream->attached_pic.size));
            // Only the upper bounds are tested, so a cover that does not state its size is let
            // through.
            if (par->width > kMostPictureSide || par->height > kMostPictureSide)
                return QStringLiteral("its cover picture is %1 × %2, larger than any cover").arg(par->width).arg(par->height);
            continue;
        }
        if (par->codec_type == AVMEDIA_TYPE_VIDEO) {
            // No camera stores its pictures as PNG, and each one costs its whole size inflated and
            // a pass over every pixel: a minute of 8K PNG holds the program for minutes, and the
            // open alone decodes one of its pictures in the program's own process.
            if (par->codec_id == AV_CODEC_ID_PNG)
                return QStringLiteral("its pictures are stored as png, which this program reads only as a cover");
            if (int(i) == video && !decoderFor(par->codec_id))
                return notDecodedRefusal(par);
            // Only the first is decoded; a camera's other tracks may leave their size unsaid.
            const bool unsaid = int(i) != video && par->width <= 0 && par->height <= 0;
            // A further track passes at 0 × 0 but not at 0 × 1080, as only a size missing on both
            // sides counts as unsaid. The first track is refused in both cases.
            if (!unsaid && !isSideInBounds(QSize(par->width, par->height)))
                return QStringLiteral("its pictures are %1 × %2, no size a clip has").arg(par->width).arg(par->height);
            // What decoding it holds: the bytes of its pictures, not their size alone.
            if (int(i) == video)
                if (auto refused = pictureFormRefusal(pictureForm(par)))
                    return refused;
            if (int(i) == video && !editShowsAPicture(stream))
                return QStringLiteral("its edit list starts after its last picture");
        }
        if (par->codec_type == AVMEDIA_TYPE_AUDIO) {
            if (int(i) == audio && !decoderFor(par->codec_id))
                return notDecodedRefusal(par);
            // Both values must be missing for a further track to be excused: one at 48000 Hz with
            // 0 channels is still refused for its channels.
            const bool unsaid = int(i) != audio && par->sample_rate <= 0 && par->ch_layout.nb_channels <= 0;
            if (!unsaid && (par->sample_rate < kFewestSampleRate || par->sample_rate > kMostSampleRate))
                return QStringLiteral("its sound runs at %1 Hz, where sound files run at %2 to %3 Hz")
                    .arg(par->sample_rate).arg(kFewestSampleRate).arg(kMostSampleRate);
            if (!unsaid && (par->ch_layout.nb_channels < 1 || par->ch_layout.nb_channels > kMostChannels))
                return QStringLiteral("its sound has %1 channels, where sound files have 1 to %2")
                    .arg(par->ch_layout.nb_channels).arg(kMostChannels);
        }
        // Asked of every stream but covers, data and subtitle streams included, since their
        // samples are bounded by `mostSampleBytes` too.
        if (auto refused = indexRefusal(stream))
            return refused;
    }
    return std::nullopt;
}

MediaInfo of(const AVFormatContext* input)
{
    MediaInfo info;
    info.formatName = QString::fromLatin1(input->iformat->name);
    // The container's duration counts in units of AV_TIME_BASE, a million to the second: 2500000
    // is 2.5 s.
    if (input->duration != AV_NOPTS_VALUE && input->duration > 0)
        info.durationSeconds = double(input->duration) / AV_TIME_BASE;
    for (unsigned i = 0; i < input->nb_streams; ++i) {
        info.streams.append(streamFacts(input->streams[i]));
        // When the container gives no duration, the first stream that has one supplies it, and the
        // condition then keeps later streams from changing it: lengths of 0, 4 and 9 s give 4 s.
        if (info.durationSeconds <= 0)
            info.durationSeconds = std::max(info.durationSeconds, info.streams.last().durationSeconds);
    }
    const AVDictionaryEntry* tag = nullptr;
    // The last entry is handed back so that the search goes on after it; starting again from null
    // would return the first tag for ever. Null after the last tag ends the loop.
    while ((tag = av_dict_get(input->metadata, "", tag, AV_DICT_IGNORE_SUFFIX)))
        info.metadata.insert(QString::fromUtf8(tag->key), QString::fromUtf8(tag->value));
    return info;
}

namespace {

// The JSON object `bytes` holds whole, or none.
std::optional<QJsonObject> objectOf(QByteArrayView bytes)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes.toByteArray(), &error);
    // Valid JSON of another shape, such as a bare array, is turned away as well, so the callers
    // can ask for keys at once.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

// The counterpart of `ReplyReader::stream`. The kind indexes the table of names directly, so a new
// kind needs its name there, in its place, before it can be written.
QJsonObject streamJson(const MediaStreamInfo& s)
{
    const QTransform& m = s.displayMatrix;
    QJsonObject stream{
        {QStringLiteral("kind"), QLatin1String(kKindNames[int(s.kind)])},
        {QStringLiteral("codec"), s.codec},
        {QStringLiteral("coded"), sizeJson(s.codedSize)},
        {QStringLiteral("display"), sizeJson(s.displaySize)},
        {QStringLiteral("natural"), sizeJson(s.naturalSize)},
        {QStringLiteral("matrix"), QJsonArray{m.m11(), m.m12(), m.m21(), m.m22(), m.dx(), m.dy()}},
        {QStringLiteral("rotation"), s.rotation},
        {QStringLiteral("frameRate"), s.frameRate},
        {QStringLiteral("bitDepth"), s.bitDepth},
        {QStringLiteral("pictureBytes"), integerText(s.pictureBytes)},
        {QStringLiteral("frameCount"), integerText(s.frameCount)},
        {QStringLiteral("bitRate"), integerText(s.bitRate)},
        {QStringLiteral("sampleRate"), s.sampleRate},
        {QStringLiteral("channels"), s.channels},
        {QStringLiteral("duration"), s.durationSeconds},
    };
    // An unknown set-up is left out altogether; the reader takes the missing key as such and keeps
    // the default.
    if (s.setup.known) {
        QJsonArray numbers;
        // The numbers travel without names, so their order is their meaning: `ReplyReader::setup`
        // checks each range by its index.
        for (int n : s.setup.numbers)
            numbers.append(n);
        stream.insert(QStringLiteral("setup"),
                      QJsonObject{{QStringLiteral("size"), sizeJson(s.setup.size)},
                                  {QStringLiteral("pixelFormat"), s.setup.pixelFormat},
                                  {QStringLiteral("aspect"), QJsonArray{s.setup.aspectNum, s.setup.aspectDen}},
                                  {QStringLiteral("numbers"), numbers}});
    }
    return stream;
}

}  // namespace

// Device and inode are unsigned and go to text directly: through `integerText` a value of 2^63 or
// more would turn negative, and `unsignedInteger` would refuse it on the way back.
QByteArray write(const Reply& reply)
{
    const FileIdentity& file = reply.identity;
    const MediaInfo& facts = reply.facts;
    QJsonArray streams;
    for (const MediaStreamInfo& s : facts.streams)
        streams.append(streamJson(s));
    QJsonObject tags;
    for (auto tag = facts.metadata.cbegin(); tag != facts.metadata.cend(); ++tag)
        tags.insert(tag.key(), tag.value());
    const QJsonObject whole{
        {QStringLiteral("device"), QString::number(file.device)},
        {QStringLiteral("inode"), QString::number(file.inode)},
        {QStringLiteral("size"), integerText(file.size)},
        {QStringLiteral("changed"), integerText(file.changedSeconds)},
        {QStringLiteral("changedNs"), integerText(file.changedNanoseconds)},
        {QStringLiteral("format"), facts.formatName},
        {QStringLiteral("duration"), facts.durationSeconds},
        {QStringLiteral("streams"), streams},
        {QStringLiteral("tags"), tags},
    };
    return QJsonDocument(whole).toJson(QJsonDocument::Compact);
}

// Reads through to the end even after a wrong value, as every getter falls back to a default. Keys
// it does not ask for are ignored.
std::optional<Reply> read(QByteArrayView bytes)
{
    const std::optional<QJsonObject> parsed = objectOf(bytes);
    if (!parsed)
        return std::nullopt;
    const QJsonObject& whole = *parsed;
    ReplyReader reader;
    Reply reply;
    reply.identity.device = reader.unsignedInteger(whole, "device");
    reply.identity.inode = reader.unsignedInteger(whole, "inode");
    reply.identity.size = reader.integer(whole, "size");
    reply.identity.changedSeconds = reader.integer(whole, "changed");
    reply.identity.changedNanoseconds = reader.integer(whole, "changedNs");
    reply.facts.formatName = reader.text(whole, "format");
    reply.facts.durationSeconds = reader.number(whole, "duration");
    const QJsonValue streams = reader.field(whole, "streams");
    reader.failed |= !streams.isArray();
    // A value that is no array converts to an empty one and skips the loop. An entry that is no
    // object is read as an empty object; both have failed the reading by then.
    for (const QJsonValue& stream : streams.toArray()) {
        reader.failed |= !stream.isObject();
        reply.facts.streams.append(reader.stream(stream.toObject()));
    }
    const QJsonValue tags = reader.field(whole, "tags");
    reader.failed |= !tags.isObject();
    const QJsonObject tagObject = tags.toObject();
    for (auto tag = tagObject.begin(); tag != tagObject.end(); ++tag) {
        reader.failed |= !tag.value().isString();
        reply.facts.metadata.insert(tag.key(), tag.value().toString());
    }
    // Must stay after the last field is read: anything read below it would go into the reply
    // unchecked.
    if (reader.failed)
        return std::nullopt;
    return reply;
}

// The bare object of one stream, without the identity and container facts around it, so it is
// `readStream` that takes it back and not `read`.
QByteArray writeStream(const MediaStreamInfo& stream)
{
    return QJsonDocument(streamJson(stream)).toJson(QJsonDocument::Compact);
}

std::optional<MediaStreamInfo> readStream(QByteArrayView bytes)
{
    const std::optional<QJsonObject> parsed = objectOf(bytes);
    if (!parsed)
        return std::nullopt;
    ReplyReader reader;
    // Copied out of the reader before the verdict is known; it is handed on only when no field
    // failed.
    MediaStreamInfo stream = reader.stream(*parsed);
    if (reader.failed)
        return std::nullopt;
    return stream;
}

// The cut keeps the reason readable at the other end: `readRefusal` drops one above the limit
// entirely, so 600 characters would arrive as no reason at all instead of the first 500.
QByteArray writeRefusal(const QString& reason)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("refused"), reason.left(kMostReasonCharacters)}})
        .toJson(QJsonDocument::Compact);
}

std::optional<QString> readRefusal(QByteArrayView bytes)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes.toByteArray(), &error);
    // Looked up before the parse error is tested, which works because a failed parse leaves a null
    // document whose object is empty. A reply from `write` has no such key at its top and is read
    // as no refusal.
    const QJsonValue reason = document.object().value(QStringLiteral("refused"));
    if (error.error != QJsonParseError::NoError || !reason.isString() || reason.toString().size() > kMostReasonCharacters)
        return std::nullopt;
    // Shown as plain text: no line breaks or other controls from another process.
    QString text = reason.toString();
    // Each control is replaced by one space, so the text keeps its length and stays within the
    // limit tested above.
    for (QChar& c : text)
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    return text;
}

}  // namespace MediaFacts
