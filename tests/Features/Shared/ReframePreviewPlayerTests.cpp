#include "Features/Shared/ReframePreviewPlayer.h"

#include "support/MediaFixtures.h"

#include <QMediaPlayer>
#include <QTemporaryDir>
#include <QTest>
#include <QVideoFrame>
#include <QVideoFrameFormat>

#include <gtest/gtest.h>

#include <memory>

namespace {

class ReframePreviewPlayerTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
};

// The file is read off the main thread: a clip gives its facts to the framing, a file without
// video leaves the player failed with nothing to play.
TEST_F(ReframePreviewPlayerTest, theFramingTakesTheClipsFactsAndAFileWithoutVideoFails)
{
    MediaFixtures::ClipOptions sound;
    sound.size = QSize();
    const QString soundOnly = MediaFixtures::writeClip(dir.filePath("sound.m4a"), sound);
    MediaFixtures::ClipOptions wide;
    wide.size = QSize(96, 36);
    wide.seconds = 2;
    const QString clip = MediaFixtures::writeClip(dir.filePath("wide.mp4"), wide);
    EXPECT_EQ(ReframePreviewPlayer::create(clip, 0.2, 0.8, QSize()), nullptr);
    struct Case {
        QString file;
        bool plays;
    };
    for (const Case& c : {Case{clip, true}, Case{soundOnly, false}, Case{dir.filePath("missing.mp4"), false}}) {
        SCOPED_TRACE(c.file.toStdString());
        const std::unique_ptr<ReframePreviewPlayer> view(ReframePreviewPlayer::create(c.file, 0.2, 0.8, QSize(90, 160)));
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(view->isLoading());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !view->isLoading(); }, 10000));
        EXPECT_EQ(view->failed(), !c.plays);
        EXPECT_EQ(view->player()->sourceDevice() != nullptr, c.plays);
        if (c.plays)
            EXPECT_NEAR(view->plan().durationSeconds(), 2.0, 0.2);
    }
}

TEST_F(ReframePreviewPlayerTest, eachPictureIsShownThroughTheFramingOfItsMomentKeptToTheFramesAspect)
{
    // The clip is never opened: the test must not depend on playback.
    const auto view = std::make_unique<ReframePreviewPlayer>(
        ReframePreview::plan(ReframeSource{QSizeF(64, 36), QTransform(), 2}, 0, 1, QSize(90, 160)));
    EXPECT_EQ(view->player()->source(), QUrl());
    EXPECT_TRUE(view->plan().pans());
    EXPECT_FALSE(view->accessibleName().isEmpty());
    EXPECT_TRUE(view->currentFrame().isNull());

    // A picture of the stored size: red left half, blue right half.
    QImage picture(64, 36, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::blue);
    for (int y = 0; y < 36; ++y)
        for (int x = 0; x < 32; ++x)
            picture.setPixelColor(x, y, Qt::red);
    view->showPicture(picture, 0);
    EXPECT_EQ(view->currentFrame().size(), QSize(90, 160));
    EXPECT_EQ(view->currentFrame().pixelColor(80, 80), QColor(Qt::red));  // the left edge at the start
    view->showPicture(picture, view->plan().durationSeconds());
    EXPECT_EQ(view->currentFrame().pixelColor(10, 80), QColor(Qt::blue));  // the right edge at the end

    // In a wide view the tall frame stands in the middle between black bars.
    view->resize(400, 160);
    const QImage shown = view->grab().toImage();
    EXPECT_EQ(shown.pixelColor(20, 80), QColor(Qt::black));
    EXPECT_EQ(shown.pixelColor(200, 80), QColor(Qt::blue));
    EXPECT_EQ(shown.pixelColor(380, 80), QColor(Qt::black));
}

TEST_F(ReframePreviewPlayerTest, aFrameMarkedWithATurnGivesItsPictureAsStored)
{
    // Stored 4 × 2, red at the top left only; whatever turn the frame is marked with, the
    // framing must get those pixels, or a half-turned clip would be turned twice.
    const struct {
        QVideoFrame::RotationAngle angle;
        bool mirrored;
    } cases[] = {{QVideoFrame::Rotation0, false},  {QVideoFrame::Rotation0, true},  {QVideoFrame::Rotation90, false},
                 {QVideoFrame::Rotation90, true},  {QVideoFrame::Rotation180, false}, {QVideoFrame::Rotation180, true},
                 {QVideoFrame::Rotation270, false}, {QVideoFrame::Rotation270, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.angle) << (c.mirrored ? " mirrored" : ""));
        QVideoFrame frame(QVideoFrameFormat(QSize(4, 2), QVideoFrameFormat::Format_BGRA8888));
        ASSERT_TRUE(frame.map(QVideoFrame::WriteOnly));
        for (int y = 0; y < 2; ++y) {
            auto* line = reinterpret_cast<quint32*>(frame.bits(0) + y * frame.bytesPerLine(0));
            for (int x = 0; x < 4; ++x)
                line[x] = x == 0 && y == 0 ? 0xffff0000u : 0xff0000ffu;
        }
        frame.unmap();
        frame.setRotationAngle(c.angle);
        frame.setMirrored(c.mirrored);

        const QImage stored = ReframePreviewPlayer::storedPicture(frame);
        ASSERT_EQ(stored.size(), QSize(4, 2));
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x)
                EXPECT_EQ(stored.pixelColor(x, y), QColor(x == 0 && y == 0 ? Qt::red : Qt::blue)) << x << "," << y;
    }
}

}  // namespace
