#include "Platform/AdmittedMedia.h"
#include "Platform/MediaAudio.h"
#include "Platform/MediaWindowReader.h"
#include "support/MediaFixtures.h"
#include "support/MediaShapes.h"

#include <QFile>
#include <QtEndian>

#include <gtest/gtest.h>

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

class MediaHostileShapesTest : public MediaFixtures::ClipFolderTest {
protected:
    void SetUp() override { AdmittedMedia::forgetAll(); }
    void TearDown() override { AdmittedMedia::forgetAll(); }
};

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
