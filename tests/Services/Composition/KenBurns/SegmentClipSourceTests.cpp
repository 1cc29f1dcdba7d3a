/*
 * Checks that a still drawn straight into the film matches the clip that would otherwise be
 * rendered from it. The comparison test builds a clip file and a drawn source from the same photo
 * and settings, then compares them at chosen frames, both as images and as planes. The grid test
 * needs no files and pins how a time becomes a frame number. The last test damages a picture on
 * disk so that the source can still be made but its pictures fail.
 */
#include "Services/Composition/KenBurns/SegmentClipSource.h"

#include "Platform/Media/MediaCompositionPlanes.h"
#include "Services/Composition/Stills/StillClips.h"
#include "Services/Composition/Stills/StillSegments.h"
#include "support/FilmProbe.h"
#include "support/MediaFixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QSize kDrawnSize(96, 54);

class SegmentClipSourceTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return QDir(m_dir.path()).filePath(name); }
    QTemporaryDir m_dir;
};

// Drawn in the film, a still shows the frames its clip would have held, whichever road the
// frame takes, only without the clip's own encoding.
TEST_F(SegmentClipSourceTest, aDrawnStillShowsTheFramesItsClipHolds)
{
    RenderJob::Photo photo;
    photo.kind = MediaKind::still;
    photo.path = MediaFixtures::writeJpeg(path(QStringLiteral("room.jpg")), QSize(240, 160));
    const QString clip = path(QStringLiteral("room.mp4"));
    // The clip and the drawn source below must get the same arguments; a setting changed in one
    // call only could make the frames differ for reasons unrelated to the drawing.
    ASSERT_TRUE(StillClips::renderStillClip(photo, 7, 1.0, MotionEnergy::energetic, kDrawnSize, true, clip));
    const auto drawn = StillClips::stillClipSource(photo, 7, 1.0, MotionEnergy::energetic, kDrawnSize, true);
    ASSERT_TRUE(drawn);
    EXPECT_EQ((*drawn)->frameSize(), kDrawnSize);
    EXPECT_DOUBLE_EQ((*drawn)->seconds(), FilmProbe::read(clip).frames / 30.0);

    (*drawn)->prepare();
    const MediaCompositionPlanes planes(kDrawnSize);
    for (const int frame : {0, 14, 29}) {
        SCOPED_TRACE(frame);
        const auto image = (*drawn)->picture(frame / 30.0, nullptr);
        ASSERT_TRUE(image);
        ASSERT_EQ(image->image.size(), kDrawnSize);
        EXPECT_FALSE(image->planes);
        // The clip has been through lossy encoding and the drawn image has not, so the two are
        // held to a small mean difference instead of equality.
        EXPECT_LT(FilmProbe::meanDifference(image->image, FilmProbe::frameAt(clip, frame / 30.0)), 4.0);
        const auto onPlanes = (*drawn)->picture(frame / 30.0, &planes);
        ASSERT_TRUE(onPlanes && onPlanes->planes);
        EXPECT_EQ(onPlanes->planes->size(), kDrawnSize);
    }
    (*drawn)->release();
    EXPECT_TRUE((*drawn)->picture(0.5, nullptr)) << "a released still is decoded again when wanted";
}

TEST(SegmentClipSourceGrid, timesShowTheNearestFrameWithinTheClip)
{
    RenderSegment segment;
    segment.image = QImage(kDrawnSize, QImage::Format_RGB32);
    segment.image.fill(Qt::gray);
    segment.duration = 0.5;
    const auto source = SegmentClipSource::make(segment, kDrawnSize);
    EXPECT_DOUBLE_EQ(source->seconds(), 0.5);
    // Half a second at 30 frames a second is 15 frames, numbered 0 to 14. 0.4999 s is 14.997
    // frames and would round to 15, so it is held at 14, as is 5 s. Negative times and NaN give
    // frame 0.
    const struct {
        double seconds;
        qint64 frame;
    } cases[] = {{-1, 0}, {0.49 / 30, 0}, {0.51 / 30, 1}, {0.4999, 14}, {5, 14}, {std::nan(""), 0}};
    for (const auto& c : cases)
        EXPECT_EQ(source->frameAt(c.seconds), c.frame) << c.seconds;
}

TEST_F(SegmentClipSourceTest, aStillThatCannotBeDecodedFailsItsPicture)
{
    const QString still = MediaFixtures::writePng(path(QStringLiteral("porch.png")), QSize(120, 80));
    QFile file(still);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const qsizetype pixels = file.readAll().indexOf("IDAT");
    ASSERT_GT(pixels, 0);
    // The chunk name takes four bytes, so this lands four bytes into the compressed pixel data.
    // The size header before it stays whole, which is why the source below can still be made. The
    // seek is needed because readAll left the position at the end.
    ASSERT_TRUE(file.seek(pixels + 8));
    file.write(QByteArray(16, '\x55'));
    file.close();

    RenderJob::Photo photo;
    photo.kind = MediaKind::still;
    photo.path = still;
    for (const bool moving : {true, false}) {
        SCOPED_TRACE(moving);
        const auto drawn = StillClips::stillClipSource(photo, 0, 1.0, MotionEnergy::calm, kDrawnSize, moving);
        ASSERT_TRUE(drawn) << "its header names a picture";
        const MediaCompositionPlanes planes(kDrawnSize);
        // The damage shows only here, when pixels are first needed, and the error must carry the
        // still's own path.
        const auto picture = (*drawn)->picture(0.2, &planes);
        ASSERT_FALSE(picture);
        EXPECT_EQ(picture.error().code, MediaError::Code::decodeFailed);
        EXPECT_EQ(picture.error().path, still);
    }
}

}  // namespace
