#include "Platform/Media/AdmittedMedia.h"
#include "Platform/Log.h"
#include "Platform/Media/MediaAudio.h"
#include "Platform/Media/MediaDamage.h"
#include "Platform/Media/MediaFrameReader.h"
#include "Platform/Media/MediaVideoDecoder.h"
#include "Platform/Media/MediaWindowReader.h"
#include "support/MediaFixtures.h"
#include "support/MediaShapes.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtEndian>

#include <gtest/gtest.h>

#include <functional>

namespace {

bool rewriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The bytes of an MJPEG clip of `pictures` pictures of 16 x 16 written at `path`; none if it
// could not be made.
QByteArray smallMjpegClip(const QString& path, int pictures)
{
    MediaShapes::EncodedClip shape;
    shape.encoder = "mjpeg";
    shape.pixelFormat = "yuvj420p";
    shape.frameRate = 25;
    shape.stretches = {MediaShapes::Stretch{QSize(16, 16), pictures}};
    return MediaShapes::encodeClip(path, shape).isEmpty() ? QByteArray() : contentsOf(path);
}

// An MJPEG clip of `pictures` small pictures whose samples, from the second through
// `lastDamaged`, hold nothing past their start marker, sizes and times kept: each such sample
// costs the decoder a try and gives nothing.
QString clipWithDamagedPictures(const QString& path, int pictures, int lastDamaged)
{
    QByteArray bytes = smallMjpegClip(path, pictures);
    if (bytes.isEmpty())
        return {};
    const QByteArray start("\xff\xd8", 2);
    qsizetype at = bytes.indexOf(start, bytes.indexOf("mdat"));
    for (int picture = 0; picture <= lastDamaged && at >= 0; ++picture) {
        const qsizetype next = bytes.indexOf(start, at + 2);
        if (picture > 0 && next > at)
            bytes.replace(at + 2, next - at - 2, QByteArray(next - at - 2, '\0'));
        at = next;
    }
    return at >= 0 && rewriteFile(path, bytes) ? path : QString();
}

// An MJPEG clip of `pictures` small pictures whose samples after the first are `holeBytes` each
// and holes in the file, times kept: a file of a few kilobytes on disk whose samples the decoder
// must still scan one by one.
QString clipOfHoles(const QString& path, int pictures, quint32 holeBytes)
{
    QByteArray bytes = smallMjpegClip(path, pictures);
    if (bytes.isEmpty())
        return {};
    const auto word = [&](qsizetype at) { return qFromBigEndian<quint32>(bytes.constData() + at); };
    const qsizetype mdat = bytes.indexOf("mdat");  // the box's type; its size stands before it
    if (mdat < 4 || word(mdat - 4) < 8)
        return {};
    const qsizetype moov = mdat - 4 + word(mdat - 4);
    if (bytes.mid(moov + 4, 4) != "moov")
        return {};
    const qsizetype stsz = bytes.indexOf("stsz", moov);
    const qsizetype stco = bytes.indexOf("stco", moov);
    const qsizetype stsc = bytes.indexOf("stsc", moov);
    if (stsz < 0 || stco < 0 || stsc < 0 || word(stsz + 8) != 0 || word(stsz + 12) != quint32(pictures))
        return {};
    const quint32 firstSize = word(stsz + 16);
    const QByteArray first = bytes.mid(word(stco + 12), firstSize);
    const quint32 chunks = word(stco + 8);
    QList<quint32> samplesInChunk(chunks);
    const quint32 runs = word(stsc + 8);
    for (quint32 run = 0; run < runs; ++run) {
        const quint32 next = run + 1 < runs ? word(stsc + 12 + 12 * (run + 1)) : chunks + 1;
        for (quint32 chunk = word(stsc + 12 + 12 * run); chunk < next && chunk <= chunks; ++chunk)
            samplesInChunk[chunk - 1] = word(stsc + 16 + 12 * run);
    }
    for (int i = 1; i < pictures; ++i)
        qToBigEndian<quint32>(holeBytes, bytes.data() + stsz + 16 + 4 * i);
    // The samples lie end to end after the first, where the box's data begins.
    qint64 end = mdat + 4;
    int sample = 0;
    for (quint32 chunk = 0; chunk < chunks; ++chunk) {
        qToBigEndian<quint32>(quint32(end), bytes.data() + stco + 12 + 4 * chunk);
        for (quint32 k = 0; k < samplesInChunk[chunk]; ++k, ++sample)
            end += sample == 0 ? firstSize : holeBytes;
    }
    if (sample != pictures || end > 0xffffffffLL)
        return {};
    qToBigEndian<quint32>(quint32(end - (mdat - 4)), bytes.data() + mdat - 4);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes.left(mdat + 4)) != mdat + 4
        || file.write(first) != first.size() || !file.resize(end) || !file.seek(end))
        return {};
    const QByteArray tail = bytes.mid(moov);
    return file.write(tail) == tail.size() ? path : QString();
}


// The same MJPEG clip with every `every`th sample from the second on holding nothing past its
// start marker: damage spread through the clip, a whole picture between each two.
QString clipWithSpreadDamage(const QString& path, int pictures, int every)
{
    QByteArray bytes = smallMjpegClip(path, pictures);
    // The demuxer may hold back the last sample's place.
    const QList<QPair<qint64, int>> samples = MediaShapes::samplesOf(path);
    if (bytes.isEmpty() || samples.size() < pictures - 1)
        return {};
    for (int i = 1; i < samples.size(); i += every)
        bytes.replace(samples[i].first + 2, samples[i].second - 2, QByteArray(samples[i].second - 2, '\0'));
    return rewriteFile(path, bytes) ? path : QString();
}

class MediaHostileShapesTest : public MediaFixtures::ClipFolderTest {
protected:
    void SetUp() override { AdmittedMedia::forgetAll(); }
    void TearDown() override { AdmittedMedia::forgetAll(); }
};

// Four seconds of 160 × 90 at 30 a second, a key picture every 15, written by the ffmpeg program
// with `arguments` before the output's name; empty when it could not be.
QString madeByFfmpeg(const QString& ffmpeg, const QString& out, const QStringList& arguments)
{
    QProcess make;
    make.start(ffmpeg, QStringList{QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-f"),
                                   QStringLiteral("lavfi"), QStringLiteral("-i"),
                                   QStringLiteral("testsrc=size=160x90:rate=30:duration=4"), QStringLiteral("-c:v"),
                                   QStringLiteral("libx264"), QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"),
                                   QStringLiteral("-g"), QStringLiteral("15"), QStringLiteral("-keyint_min"),
                                   QStringLiteral("15"), QStringLiteral("-sc_threshold"), QStringLiteral("0")}
                           + arguments + QStringList{out});
    return make.waitForFinished(60000) && make.exitStatus() == QProcess::NormalExit && make.exitCode() == 0 ? out : QString();
}

// `in` copied to `out` by the ffmpeg program, its samples as they are, with `arguments` (a
// filter on its samples' times, a muxer's flags); empty when it could not be.
QString remuxedByFfmpeg(const QString& ffmpeg, const QString& in, const QString& out, const QStringList& arguments)
{
    QProcess make;
    make.start(ffmpeg, QStringList{QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-i"),
                                   in, QStringLiteral("-c"), QStringLiteral("copy")}
                           + arguments + QStringList{out});
    return make.waitForFinished(60000) && make.exitStatus() == QProcess::NormalExit && make.exitCode() == 0 ? out : QString();
}

// The times of a fragmented file's fragments from the `first` on moved by `seconds`, in place.
bool moveFragments(const QString& path, int first, double seconds)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    QByteArray bytes = file.readAll();
    const qsizetype mdhd = bytes.indexOf("mdhd");
    if (mdhd < 0)
        return false;
    const bool wide = bytes[mdhd + 4] == 1;
    const quint32 timescale = qFromBigEndian<quint32>(bytes.constData() + mdhd + 8 + (wide ? 16 : 8));
    int fragment = 0;
    for (qsizetype at = bytes.indexOf("tfdt"); at >= 0; at = bytes.indexOf("tfdt", at + 4), ++fragment) {
        if (fragment < first)
            continue;
        char* time = bytes.data() + at + 8;
        const qint64 moved = std::llround(seconds * timescale);
        if (bytes[at + 4] == 1)
            qToBigEndian<quint64>(quint64(qint64(qFromBigEndian<quint64>(time)) + moved), time);
        else
            qToBigEndian<quint32>(quint32(qint64(qFromBigEndian<quint32>(time)) + moved), time);
    }
    return fragment > first && file.seek(0) && file.write(bytes) == bytes.size();
}

}  // namespace

// A file whose samples after the first are all damaged stops being read with its reason, a few
// thousand samples in, rather than costing a decoder's try for every one of its samples (a 5 MB
// clip of ten hours of small pictures held a film for minutes).
TEST_F(MediaHostileShapesTest, aLongRunOfDamagedSamplesEndsTheReadingWithItsReason)
{
    const QString clip = clipWithDamagedPictures(path(QStringLiteral("damaged.mov")), 6000, 5998);
    ASSERT_FALSE(clip.isEmpty());
    auto reader = MediaWindowReader::open(clip);
    ASSERT_TRUE(reader.has_value()) << reader.error().description().toStdString();
    const auto frames = (*reader)->read(0, 240);
    ASSERT_FALSE(frames.has_value()) << "read " << frames->size() << " pictures";
    EXPECT_EQ(frames.error().code, MediaError::Code::decodeFailed);
    EXPECT_TRUE(frames.error().detail.contains(QLatin1String("in a row"))) << frames.error().detail.toStdString();

    // The same for sound: two seconds of it, then thousands of damaged ADTS frames.
    const QString sound = MediaShapes::writeAacOfChangingChannels(path(QStringLiteral("damaged.aac")));
    ASSERT_FALSE(sound.isEmpty());
    QByteArray bytes = contentsOf(sound);
    // 44.1 kHz stereo frames of 16 bytes, whose element the decoder refuses.
    const QByteArray frame = QByteArray("\xff\xf1\x50\x80\x02\x1f\xfc", 7) + QByteArray(9, '\x55');
    for (int i = 0; i < 8000; ++i)
        bytes += frame;
    ASSERT_TRUE(rewriteFile(sound, bytes));
    const auto decoded = Media::decodeAudio(sound, {});
    ASSERT_FALSE(decoded.has_value()) << decoded->durationSeconds() << " s";
    EXPECT_EQ(decoded.error().code, MediaError::Code::decodeFailed);
    EXPECT_TRUE(decoded.error().detail.contains(QLatin1String("in a row"))) << decoded.error().detail.toStdString();
}

// The same run counts what its samples hold: hundreds of samples of a megabyte that are holes
// in a small file stop the reading as thousands of small damaged ones do.
TEST_F(MediaHostileShapesTest, aRunOfLargeEmptySamplesEndsTheReadingWithItsReason)
{
    const QString clip = clipOfHoles(path(QStringLiteral("holes.mov")), 700, 1'000'000);
    ASSERT_FALSE(clip.isEmpty());
    auto reader = MediaWindowReader::open(clip);
    ASSERT_TRUE(reader.has_value()) << reader.error().description().toStdString();
    const auto frames = (*reader)->read(0, 28);
    ASSERT_FALSE(frames.has_value()) << "read " << frames->size() << " pictures";
    EXPECT_EQ(frames.error().code, MediaError::Code::decodeFailed);
    EXPECT_TRUE(frames.error().detail.contains(QLatin1String("in a row"))) << frames.error().detail.toStdString();
}

// A damaged stretch shorter than that, as a recording with a bad patch holds, is skipped and
// the pictures after it are still read.
TEST_F(MediaHostileShapesTest, aShortDamagedStretchIsSkipped)
{
    // Pictures 2 to 301 are damaged: 300 samples, then 99 whole ones.
    const QString clip = clipWithDamagedPictures(path(QStringLiteral("patch.mov")), 400, 300);
    ASSERT_FALSE(clip.isEmpty());
    auto reader = MediaWindowReader::open(clip);
    ASSERT_TRUE(reader.has_value());
    const auto frames = (*reader)->read(0, 16);
    ASSERT_TRUE(frames.has_value()) << frames.error().description().toStdString();
    ASSERT_GE(frames->size(), 90u);
    EXPECT_LE(frames->size(), 100u) << "the damaged pictures gave none";
    EXPECT_GT(frames->back().seconds(), 15.5);
}

namespace {

// How far a picture is from grey: the mean of each pixel's largest less smallest channel, 0 to 1.
double saturationOf(const QImage& image)
{
    double sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            const int r = qRed(pixel), g = qGreen(pixel), b = qBlue(pixel);
            sum += std::max({r, g, b}) - std::min({r, g, b});
        }
    return image.isNull() ? 0 : sum / (255.0 * image.width() * image.height());
}

}  // namespace

// A clip damaged part way costs at most its damage: its decoding goes on past every sample and
// picture the decoder refuses, marks as damaged or makes from a reference it lacks, the last good
// picture is held over the damage, and the log names the clip and how many pictures its damage
// cost; only a clip with no good picture at all is refused, saying from where. The same in this
// program and in the reader program. Each clip is two seconds of 160 x 90 (DNxHR: the least it
// encodes) at 30 a second, a key picture every 15 where the codec has others, of each codec
// taken, damaged as cameras, copies and transfers damage them.
TEST_F(MediaHostileShapesTest, aClipDamagedPartWayCostsAtMostItsDamage)
{
    using Samples = QList<QPair<qint64, int>>;
    MediaShapes::EncodedClip h264;
    h264.frameRate = 30;
    h264.stretches = {MediaShapes::Stretch{QSize(160, 90), 60}};
    h264.options = {{"preset", "ultrafast"}, {"g", "15"}};
    // The index before the samples, as phones write it, so a clip cut short keeps it.
    h264.muxerOptions = {{"movflags", "faststart"}};
    MediaShapes::EncodedClip fragmented = h264;
    fragmented.muxerOptions = {{"movflags", "frag_keyframe+empty_moov"}};
    MediaShapes::EncodedClip hevc = h264;
    hevc.encoder = "libx265";
    hevc.pixelFormat = "yuv420p10le";
    hevc.options = {{"preset", "ultrafast"},
                    {"x265-params", "keyint=15:min-keyint=15:scenecut=0:bframes=3:log-level=error"}};
    MediaShapes::EncodedClip mpeg2 = h264;
    mpeg2.encoder = "mpeg2video";
    mpeg2.options = {{"g", "15"}, {"bf", "2"}};
    MediaShapes::EncodedClip prores = h264;
    prores.encoder = "prores_ks";
    prores.pixelFormat = "yuv422p10le";
    prores.options = {};
    MediaShapes::EncodedClip cineform = prores;
    cineform.encoder = "cfhd";
    MediaShapes::EncodedClip dnxhr = prores;
    dnxhr.encoder = "dnxhd";
    dnxhr.pixelFormat = "yuv422p";
    dnxhr.options = {{"profile", "dnxhr_lb"}};
    dnxhr.stretches = {MediaShapes::Stretch{QSize(256, 144), 60}};  // the least it encodes
    MediaShapes::EncodedClip mjpeg = prores;
    mjpeg.encoder = "mjpeg";
    mjpeg.pixelFormat = "yuvj420p";
    struct Case {
        const char* name;
        const MediaShapes::EncodedClip* shape;
        std::function<void(QByteArray&, const Samples&)> damage;
        // The frame asked for at 1.8 s, and the one at `heldAt` that is no later than it: their
        // times, or none when the clip is refused.
        std::optional<double> late;
        double heldAt;
        std::optional<double> inDamage;
        const char* refusal;
        // What this program's decoder counts of the damage, reading to 1.8 s: none when it
        // passes none.
        const char* inProgram;
        // The span the reader program's decoder met in the runs those two asks take, which start
        // at key pictures, lies within this one, and the fewest damaged pictures it counts there,
        // each once: none when they pass no damage. A run let go part way has met only the damage
        // up to where it is.
        const char* inReader;
        int leastInReader;
    };
    const auto zero = [](QByteArray& bytes, const QPair<qint64, int>& sample, int kept) {
        bytes.replace(sample.first + kept, sample.second - kept, QByteArray(sample.second - kept, '\0'));
    };
    const auto garbage = [](QByteArray& bytes, const QPair<qint64, int>& sample, int kept) {
        bytes.replace(sample.first + kept, sample.second - kept, QByteArray(sample.second - kept, '\x55'));
    };
    const auto zeroed = [&](int first, int last) {
        return [=](QByteArray& b, const Samples& s) {
            for (int i = first; i <= std::min<int>(last, s.size() - 1); ++i)
                zero(b, s[i], 0);
        };
    };
    const double lastBefore = 14.0 / 30;
    const QList<Case> cases = {
        {"samples 15 to 44 zeroed", &h264, zeroed(15, 44), 1.8, 1.0, lastBefore, nullptr,
         "from 0.5 s to 1.5 s (30 pictures)", "from 0.5 s to 1.5 s", 30},
        // Its decoder marks the pictures it concealed, not the five after them that predict from
        // what it concealed: those are held too, to the key picture at 1.5 s.
        {"samples 15 to 39 garbage after their headers", &h264,
         [&](QByteArray& b, const Samples& s) { for (int i = 15; i <= 39; ++i) garbage(b, s[i], 5); }, 1.8, 1.0,
         std::nullopt, nullptr, "from 0.5 s to 1.5 s (30 pictures)", nullptr, 0},
        {"samples 15 to the end zeroed", &h264, zeroed(15, 59), lastBefore, 1.0, lastBefore, nullptr,
         "from 0.5 s to 2.0 s (45 pictures)", "from 0.5 s to 2.0 s", 40},
        // The index goes on past the file's end.
        {"cut short after sample 20", &h264, [&](QByteArray& b, const Samples& s) { b.truncate(s[20].first + s[20].second); },
         20.0 / 30, 1.0, std::nullopt, nullptr, "from 0.7 s to 1.9 s (39 pictures)", "from 0.7 s to 1.9 s", 39},
        // Its second fragment, samples 15 to 29, lost: the times of its third follow the first's.
        {"its second fragment lost", &fragmented,
         [&](QByteArray& b, const Samples&) {
             // The file keeps its length, the lost fragment's place a box of nothing.
             const qsizetype second = b.indexOf("moof", b.indexOf("moof") + 4) - 4;
             const qsizetype third = b.indexOf("moof", second + 8) - 4;
             QByteArray none(third - second, '\0');
             qToBigEndian<quint32>(quint32(none.size()), none.data());
             none.replace(4, 4, "free");
             b.replace(second, none.size(), none);
         },
         1.8, 0.9, lastBefore, nullptr, "from 0.5 s to 1.0 s (15 pictures)", "from 0.5 s to 1.0 s", 15},
        {"every sample zeroed", &h264, zeroed(0, 59), std::nullopt, 1.0, std::nullopt,
         "its pictures are damaged from 0.0 s on", nullptr, nullptr, 0},
        // Its decoder makes up the key picture it lost and predicts from that grey: each picture
        // decoded after it is held over, to the next key picture, and counted, and so are the
        // two still waiting to be shown when the decoder said so. The encoder reorders by three,
        // so the key picture at 0.5 s is sample 13.
        {"HEVC 10-bit, key picture at 0.5 s zeroed", &hevc, zeroed(13, 13),
         1.8, 0.9, 10.0 / 30, nullptr, "from 0.4 s to 1.0 s (19 pictures)", "from 0.4 s to 1.0 s", 14},
        // Its first key picture lost: nothing before the key picture at 0.5 s is shown.
        {"HEVC 10-bit, its first key picture zeroed", &hevc, zeroed(0, 0), 1.8, 0.3, 0.5, nullptr,
         "from 0.0 s to 0.5 s (15 pictures)", "from 0.0 s to 0.5 s", 14},
        // Its key picture at 1.5 s lost as well: held from the last good picture to the end.
        {"HEVC 10-bit, samples 15 to 44 zeroed", &hevc, zeroed(15, 44), 0.5, 1.0, 0.5, nullptr,
         "from 0.4 s to 2.0 s (46 pictures)", "from 0.4 s to 2.0 s", 40},
        // Its decoder finds nothing in a zeroed sample and says nothing: the picture of its time
        // never comes. Reordered by two, sample 20 is the picture at 19/30 s.
        {"MPEG-2, sample 20 zeroed", &mpeg2, zeroed(20, 20), 1.8, 19.0 / 30, 18.0 / 30, nullptr,
         "from 0.6 s to 0.6 s (1 picture)", "from 0.6 s to 0.6 s", 1},
        {"ProRes, sample 20 zeroed", &prores, zeroed(20, 20), 1.8, 20.0 / 30, 19.0 / 30, nullptr,
         "from 0.7 s to 0.7 s (1 picture)", "from 0.7 s to 0.7 s", 1},
        {"CineForm, sample 20 zeroed", &cineform, zeroed(20, 20), 1.8, 20.0 / 30, 19.0 / 30, nullptr,
         "from 0.7 s to 0.7 s (1 picture)", "from 0.7 s to 0.7 s", 1},
        {"DNxHR, sample 20 zeroed", &dnxhr, zeroed(20, 20), 1.8, 20.0 / 30, 19.0 / 30, nullptr,
         "from 0.7 s to 0.7 s (1 picture)", "from 0.7 s to 0.7 s", 1},
        {"MJPEG, sample 20 zeroed", &mjpeg, zeroed(20, 20), 1.8, 20.0 / 30, 19.0 / 30, nullptr,
         "from 0.7 s to 0.7 s (1 picture)", "from 0.7 s to 0.7 s", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = MediaShapes::encodeClip(path(QString::fromLatin1(c.name) + QStringLiteral(".mov")), *c.shape);
        ASSERT_FALSE(file.isEmpty());
        const Samples samples = MediaShapes::samplesOf(file);
        ASSERT_EQ(samples.size(), 60);
        QByteArray bytes = contentsOf(file);
        c.damage(bytes, samples);
        ASSERT_TRUE(rewriteFile(file, bytes));
        AdmittedMedia::forgetAll();
        // In the reader program, in runs of two pictures as a grab asks, and in one run to the
        // clip's end, as a film's shot asks and lets go before it ends.
        for (const MediaDecodingPlace& place :
             {MediaDecodingPlace{}, MediaDecodingPlace{QSize(160, 160), 0, 2}, MediaDecodingPlace{QSize(160, 160), 0, 0}}) {
            SCOPED_TRACE(place.box.isEmpty() ? "in this program" : "in the reader program");
            // A film's walk through the clip, decoding on several threads as a film's does, shows
            // no picture far from its neighbours in colour: every one is as colourful as the
            // clip's first whole one, none a made-up grey.
            if (c.late && place.picturesARun == 0) {
                auto walk = MediaFrameReader::open(file, 4, {}, place);
                ASSERT_TRUE(walk.has_value());
                MediaFrameRequest whole;
                whole.seconds = *c.late;
                whole.maxSize = QSize(160, 160);
                const auto wholeShown = (*walk)->frame(whole);
                ASSERT_TRUE(wholeShown.has_value());
                const double first = saturationOf(*wholeShown);
                for (int picture = 0; picture < 60; ++picture) {
                    MediaFrameRequest at = whole;
                    at.seconds = picture / 30.0;
                    at.notAfter = true;
                    const auto shown = (*walk)->frame(at);
                    ASSERT_TRUE(shown.has_value()) << picture << " " << shown.error().description().toStdString();
                    const double saturation = saturationOf(*shown);
                    EXPECT_GT(saturation, 0.4 * first) << "picture " << picture << " is near grey: " << saturation;
                }
            }
            Log::Capture log;
            std::stop_source render;
            const auto heard = std::make_shared<MediaDamageNotes::Collector>();
            const MediaDamageNotes::Listening listening(heard, render.get_token());
            {
                auto reader = MediaFrameReader::open(file, 1, render.get_token(), place);
                ASSERT_TRUE(reader.has_value()) << reader.error().description().toStdString();
                MediaFrameRequest late;
                late.seconds = 1.8;
                late.maxSize = QSize(160, 160);
                const auto frame = (*reader)->frame(late);
                if (!c.late) {
                    ASSERT_FALSE(frame.has_value());
                    EXPECT_EQ(frame.error().detail, QString::fromLatin1(c.refusal));
                } else {
                    ASSERT_TRUE(frame.has_value()) << frame.error().description().toStdString();
                    EXPECT_NEAR((*reader)->pickedSeconds(), *c.late, 0.01);
                    if (c.inDamage) {
                        MediaFrameRequest held = late;
                        held.seconds = c.heldAt;
                        held.notAfter = true;
                        ASSERT_TRUE((*reader)->frame(held).has_value());
                        EXPECT_NEAR((*reader)->pickedSeconds(), *c.inDamage, 0.01);
                    }
                }
            }
            // The log and the render that read it name the clip, and what its damage cost.
            const QStringList notes = heard->texts();
            const QString named = QStringLiteral("“%1.mov” ").arg(QString::fromLatin1(c.name));
            if (!c.late) {
                ASSERT_EQ(notes.size(), 1);
                EXPECT_EQ(notes[0], named + QStringLiteral("has no good picture to show: ") + QString::fromLatin1(c.refusal));
                EXPECT_TRUE(log.contains(QStringLiteral("has no good picture to show"))) << log.lines().join('\n').toStdString();
            } else if (place.box.isEmpty()) {
                if (!c.inProgram) {
                    EXPECT_TRUE(notes.isEmpty()) << notes.join('\n').toStdString();
                    continue;
                }
                ASSERT_EQ(notes.size(), 1);
                EXPECT_EQ(notes[0], named + QStringLiteral("is damaged %1: the pictures either side of the damage are shown over it")
                                                .arg(QString::fromLatin1(c.inProgram)))
                    << notes[0].toStdString();
                EXPECT_TRUE(log.contains(QStringLiteral("is damaged %1;").arg(QString::fromLatin1(c.inProgram))))
                    << log.lines().join('\n').toStdString();
            } else {
                // Damage the reader program met is named as the same damage met here is.
                if (!c.inReader) {
                    EXPECT_TRUE(notes.isEmpty()) << notes.join('\n').toStdString();
                    continue;
                }
                ASSERT_EQ(notes.size(), 1);
                const QRegularExpression said(QRegularExpression::escape(named)
                                              + QStringLiteral("is damaged (from (\\S+) s to (\\S+) s \\((\\d+) pictures?\\))")
                                              + QRegularExpression::escape(QStringLiteral(": the pictures either side of the damage are shown over it"))
                                              + QLatin1Char('$'));
                const QRegularExpression outer(QStringLiteral("^from (\\S+) s to (\\S+) s$"));
                const QRegularExpressionMatch match = said.match(notes[0]);
                const QRegularExpressionMatch within = outer.match(QString::fromLatin1(c.inReader));
                ASSERT_TRUE(match.hasMatch() && within.hasMatch()) << notes[0].toStdString();
                EXPECT_GE(match.captured(2).toDouble(), within.captured(1).toDouble()) << notes[0].toStdString();
                EXPECT_LE(match.captured(3).toDouble(), within.captured(2).toDouble()) << notes[0].toStdString();
                EXPECT_GE(match.captured(4).toInt(), c.leastInReader);
                EXPECT_TRUE(log.contains(QStringLiteral("is damaged %1;").arg(match.captured(1))))
                    << log.lines().join('\n').toStdString();
            }
        }
    }
}

// A clip whole for its first second and lost for the hundred after it, where a shot starts at
// its in-point: the shot holds the last good picture over the damage, read as far as the shot
// asks, not to the damage's end, and no count of samples without a picture fails it. In this
// program and in the reader program.
TEST_F(MediaHostileShapesTest, aLongDamagedStretchAfterAGoodStartHoldsItsLastGoodPicture)
{
    MediaShapes::EncodedClip shape;
    shape.frameRate = 30;
    shape.stretches = {MediaShapes::Stretch{QSize(160, 90), 3300}};
    shape.options = {{"preset", "ultrafast"}, {"g", "30"}};
    const QString file = MediaShapes::encodeClip(path(QStringLiteral("lost.mov")), shape);
    ASSERT_FALSE(file.isEmpty());
    const QList<QPair<qint64, int>> samples = MediaShapes::samplesOf(file);
    ASSERT_EQ(samples.size(), 3300);
    QByteArray bytes = contentsOf(file);
    for (int i = 30; i < 3230; ++i)
        bytes.replace(samples[i].first, samples[i].second, QByteArray(samples[i].second, '\0'));
    ASSERT_TRUE(rewriteFile(file, bytes));
    AdmittedMedia::forgetAll();
    for (const MediaDecodingPlace& place : {MediaDecodingPlace{}, MediaDecodingPlace{QSize(160, 160), 0, 0}}) {
        SCOPED_TRACE(place.box.isEmpty() ? "in this program" : "in the reader program");
        auto reader = MediaFrameReader::open(file, 1, {}, place);
        ASSERT_TRUE(reader.has_value()) << reader.error().description().toStdString();
        QImage lastGood;
        for (int frame = 0; frame < 150; ++frame) {
            MediaFrameRequest at;
            at.seconds = frame / 30.0;
            at.maxSize = QSize(160, 160);
            at.notAfter = true;
            const auto shown = (*reader)->frame(at);
            ASSERT_TRUE(shown.has_value()) << frame << " " << shown.error().description().toStdString();
            if (frame < 30) {
                EXPECT_NEAR((*reader)->pickedSeconds(), frame / 30.0, 1e-6) << frame;
                lastGood = *shown;
            } else {
                EXPECT_EQ(*shown, lastGood) << frame;
            }
        }
    }
}

// A decoder says a line for each damaged sample: of a clip of hundreds of them, standard error
// gets a few of each part of FFmpeg that speaks, and that it says no more, for as long as it is
// open: another clip's decoder opening and closing meanwhile (a thumbnail) leaves it silent.
TEST_F(MediaHostileShapesTest, ffmpegsOwnMessagesAboutADamagedClipAreCutShort)
{
    const QString clip = MediaShapes::writeDamagedAtItsStart(path(QStringLiteral("dead.mov")), 300, 300);
    const QString other = MediaShapes::writeDamagedAtItsStart(path(QStringLiteral("other.mov")), 30, 0);
    ASSERT_FALSE(clip.isEmpty());
    ASSERT_FALSE(other.isEmpty());
    const auto speakers = [](const QStringList& lines) {
        QMap<QString, int> bySpeaker;
        for (const QString& line : lines)
            if (line.startsWith(u'[') && line.contains(QLatin1String(" @ ")))
                ++bySpeaker[line.left(line.indexOf(u']') + 1)];
        return bySpeaker;
    };
    testing::internal::CaptureStderr();
    {
        auto reader = MediaWindowReader::open(clip);
        ASSERT_TRUE(reader.has_value());
        (void)(*reader)->read(0, 10);
    }
    const QStringList lines = QString::fromStdString(testing::internal::GetCapturedStderr()).split(u'\n', Qt::SkipEmptyParts);
    const QMap<QString, int> bySpeaker = speakers(lines);
    ASSERT_FALSE(bySpeaker.isEmpty()) << "the decoder said nothing of the damage";
    for (auto speaker = bySpeaker.cbegin(); speaker != bySpeaker.cend(); ++speaker)
        EXPECT_LE(speaker.value(), 21) << speaker.key().toStdString();
    EXPECT_TRUE(lines.filter(QStringLiteral("its further messages are left out")).size() >= 1) << lines.size();

    // A few samples at a time, another clip's decoder opened and closed between.
    testing::internal::CaptureStderr();
    {
        auto decoder = MediaVideoDecoder::open(clip, 1);
        ASSERT_TRUE(decoder.has_value());
        for (int turn = 0; turn < 6; ++turn) {
            (void)decoder->next(0.0);
            auto thumbnail = MediaVideoDecoder::open(other, 1);
            ASSERT_TRUE(thumbnail.has_value());
            (void)thumbnail->next();
        }
    }
    const QMap<QString, int> meanwhile =
        speakers(QString::fromStdString(testing::internal::GetCapturedStderr()).split(u'\n', Qt::SkipEmptyParts));
    ASSERT_FALSE(meanwhile.isEmpty()) << "the decoder said nothing of the damage";
    for (auto speaker = meanwhile.cbegin(); speaker != meanwhile.cend(); ++speaker)
        EXPECT_LE(speaker.value(), 21) << speaker.key().toStdString();
}

// Damage spread through a clip, a whole picture between each two damaged ones, costs the damaged
// pictures only, however many: thousands of them leave every whole picture read, and each
// damaged one is counted once.
TEST_F(MediaHostileShapesTest, damageSpreadThroughAClipCostsItsDamagedPicturesOnly)
{
    constexpr int kPictures = 10'004;
    const QString spread = clipWithSpreadDamage(path(QStringLiteral("spread.mov")), kPictures, 2);
    ASSERT_FALSE(spread.isEmpty());
    auto reader = MediaWindowReader::open(spread);
    ASSERT_TRUE(reader.has_value());
    const auto frames = (*reader)->read(0, 1000);
    ASSERT_TRUE(frames.has_value()) << frames.error().description().toStdString();
    EXPECT_GE(frames->size(), size_t(kPictures / 2 - 1));
    EXPECT_LE(frames->size(), size_t(kPictures / 2 + 1));
}

// A jump in a clip's times (a recording joined to another, a camera's clock set part way) or a
// step back is told as what it is, not as hours of damaged pictures or pictures lost; and a join
// where the pictures change size is no damage at all, though MPEG-2's decoder lets go of the
// picture it held there. In this program and in the reader program, whose words come over its
// wire.
TEST_F(MediaHostileShapesTest, aJumpInAClipsTimesIsToldAsOneAndASizeChangeIsNoDamage)
{
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty())
        GTEST_SKIP() << "ffmpeg is not installed";
    // From the key picture at 1.5 s on, ten hours later.
    const QString tenHoursOn = QStringLiteral("setts=pts=if(gte(N\\,45)\\,PTS+36000/TB\\,PTS):"
                                              "dts=if(gte(N\\,45)\\,DTS+36000/TB\\,DTS)");
    const QStringList plain{QStringLiteral("-preset"), QStringLiteral("ultrafast")};
    const QStringList fragments{QStringLiteral("-movflags"), QStringLiteral("frag_keyframe+empty_moov")};
    const QStringList reordered{QStringLiteral("-preset"), QStringLiteral("fast"), QStringLiteral("-bf"), QStringLiteral("2")};

    const QString source = madeByFfmpeg(ffmpeg, path(QStringLiteral("source.mp4")), plain);
    ASSERT_FALSE(source.isEmpty());
    const QString jumpMov =
        remuxedByFfmpeg(ffmpeg, source, path(QStringLiteral("jump.mov")), {QStringLiteral("-bsf:v"), tenHoursOn});
    const QString jumpMp4 = remuxedByFfmpeg(ffmpeg, source, path(QStringLiteral("jump.mp4")),
                                            fragments + QStringList{QStringLiteral("-bsf:v"), tenHoursOn});
    // Its fragments from 2.5 s on two seconds early, its pictures reordered.
    const QString back = madeByFfmpeg(ffmpeg, path(QStringLiteral("step back.mp4")), reordered + fragments);
    ASSERT_FALSE(jumpMov.isEmpty());
    ASSERT_FALSE(jumpMp4.isEmpty());
    ASSERT_FALSE(back.isEmpty());
    ASSERT_TRUE(moveFragments(back, 5, -2.0));
    MediaShapes::EncodedClip grows;
    grows.encoder = "mpeg2video";
    grows.frameRate = 30;
    grows.options = {{"g", "15"}, {"bf", "2"}};
    grows.stretches = {MediaShapes::Stretch{QSize(160, 90), 30}, MediaShapes::Stretch{QSize(320, 180), 30}};
    const QString sizes = MediaShapes::encodeClip(path(QStringLiteral("sizes.mov")), grows);
    ASSERT_FALSE(sizes.isEmpty());

    struct Case {
        QString file;
        QStringList notes;
    };
    const QList<Case> cases = {
        {jumpMov, {QStringLiteral("“jump.mov” has its times jump by 10 h at 1.5 s")}},
        {jumpMp4, {QStringLiteral("“jump.mp4” has its times jump by 10 h at 1.5 s")}},
        {back, {QStringLiteral("“step back.mp4” has its times step 2.0 s back at 2.5 s")}},
        {sizes, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        for (const MediaDecodingPlace& place : {MediaDecodingPlace{}, MediaDecodingPlace{QSize(320, 320), 0, 0}}) {
            SCOPED_TRACE(place.box.isEmpty() ? "in this program" : "in the reader program");
            Log::Capture log;
            std::stop_source render;
            const auto heard = std::make_shared<MediaDamageNotes::Collector>();
            const MediaDamageNotes::Listening listening(heard, render.get_token());
            {
                auto reader = MediaFrameReader::open(c.file, 1, render.get_token(), place);
                ASSERT_TRUE(reader.has_value()) << reader.error().description().toStdString();
                for (const double seconds : {0.5, 1.0, 2.0, 3.0}) {
                    MediaFrameRequest at;
                    at.seconds = seconds;
                    at.maxSize = QSize(320, 320);
                    const auto frame = (*reader)->frame(at);
                    ASSERT_TRUE(frame.has_value()) << seconds << " " << frame.error().description().toStdString();
                }
            }
            EXPECT_EQ(heard->texts(), c.notes) << heard->texts().join(u'\n').toStdString();
            EXPECT_FALSE(log.contains(QStringLiteral("is damaged"))) << log.lines().join(u'\n').toStdString();
        }
    }

    // Two cards' clips of one name in one render are two clips, each told with its own times.
    ASSERT_TRUE(QDir(path({})).mkpath(QStringLiteral("A")) && QDir(path({})).mkpath(QStringLiteral("B")));
    ASSERT_TRUE(QFile::copy(jumpMov, path(QStringLiteral("A/IMG_0001.MOV"))));
    ASSERT_TRUE(QFile::copy(back, path(QStringLiteral("B/IMG_0001.MOV"))));
    std::stop_source render;
    const auto heard = std::make_shared<MediaDamageNotes::Collector>();
    const MediaDamageNotes::Listening listening(heard, render.get_token());
    for (const char* card : {"A/IMG_0001.MOV", "B/IMG_0001.MOV", "A/IMG_0001.MOV"}) {
        auto reader = MediaFrameReader::open(path(QString::fromLatin1(card)), 1, render.get_token());
        ASSERT_TRUE(reader.has_value()) << reader.error().description().toStdString();
        for (const double seconds : {1.0, 2.0, 3.0}) {
            MediaFrameRequest at;
            at.seconds = seconds;
            at.maxSize = QSize(160, 160);
            ASSERT_TRUE((*reader)->frame(at).has_value());
        }
    }
    EXPECT_EQ(heard->texts(), (QStringList{QStringLiteral("“IMG_0001.MOV” has its times jump by 10 h at 1.5 s"),
                                           QStringLiteral("“IMG_0001.MOV” has its times step 2.0 s back at 2.5 s")}));
}
