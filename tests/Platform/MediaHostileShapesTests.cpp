#include "Platform/AdmittedMedia.h"
#include "Platform/MediaAudio.h"
#include "Platform/MediaWindowReader.h"
#include "support/MediaFixtures.h"
#include "support/MediaShapes.h"

#include <QFile>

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

// An MJPEG clip of `pictures` small pictures whose samples, from the second through
// `lastDamaged`, hold nothing past their start marker, sizes and times kept: each such sample
// costs the decoder a try and gives nothing.
QString clipWithDamagedPictures(const QString& path, int pictures, int lastDamaged)
{
    MediaShapes::EncodedClip shape;
    shape.encoder = "mjpeg";
    shape.pixelFormat = "yuvj420p";
    shape.frameRate = 25;
    shape.stretches = {MediaShapes::Stretch{QSize(16, 16), pictures}};
    if (MediaShapes::encodeClip(path, shape).isEmpty())
        return {};
    QByteArray bytes = contentsOf(path);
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
