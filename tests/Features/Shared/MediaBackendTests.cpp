/*
 * Loads and plays generated clips through real QMediaPlayer objects to check how MediaBackend
 * hands media over. One test captures standard error while two players run in turn and searches
 * the printed text. The other follows the answer callback through an accepted clip, a refused one
 * and two loads started back to back on the same player. Both choose the backend before making a
 * player, and both keep the event loop turning while they wait for a frame or an answer.
 */
#include "Features/Shared/MediaBackend.h"
#include "Platform/Media/MediaHardwareDecoding.h"
#include "support/MediaFixtures.h"
#include "support/MediaShapes.h"
#include "support/StandardErrorCapture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMediaPlayer>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QVideoSink>

#include <gtest/gtest.h>

// On a machine without hardware decoding, playing clips one after the other leaves no word of
// the backend's look for a device in the log, its own or FFmpeg's; other lines still get there.
TEST(MediaBackendTest, aMachineWithoutHardwareDecodingPlaysClipsWithoutTheLookForADeviceInTheLog)
{
    // With a device present the search would succeed, so the case would have nothing to show.
    if (MediaHardwareDecoding::available())
        GTEST_SKIP() << "this machine decodes video in hardware";
    QTemporaryDir dir;
    MediaFixtures::ClipOptions options;
    options.audioSampleRate = 0;
    const QString clip = MediaFixtures::writeClip(dir.filePath(QStringLiteral("a.mp4")), options);
    ASSERT_FALSE(clip.isEmpty());

    MediaBackend::choose();
    // Starts after the clip is written, so anything printed while making it stays out of the text.
    StandardErrorCapture capture;
    ASSERT_TRUE(capture.capturing());
    for (int run = 0; run < 2; ++run) {
        QMediaPlayer player;
        QVideoSink sink;
        player.setVideoSink(&sink);
        // Turned true by the sink's first frame change, which ends the wait below.
        bool shown = false;
        QObject::connect(&sink, &QVideoSink::videoFrameChanged, &sink, [&] { shown = true; });
        MediaBackend::setSource(player, QUrl::fromLocalFile(clip));
        MediaBackend::play(player);
        QElapsedTimer waited;
        waited.start();
        // Gives up after ten seconds, so a clip that does not play fails the check instead of
        // hanging the test.
        while (!shown && waited.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_TRUE(shown) << run;
        player.stop();
        MediaBackend::setSource(player, QUrl());
    }
    // Shows that the capture works: an empty text would pass the three checks for absent words on
    // its own.
    qDebug("a line of its own");
    const QString printed = capture.text();
    EXPECT_FALSE(printed.contains(QStringLiteral("hw context"), Qt::CaseInsensitive)) << printed.toStdString();
    EXPECT_FALSE(printed.contains(QStringLiteral("HW accelera"), Qt::CaseInsensitive)) << printed.toStdString();
    EXPECT_FALSE(printed.contains(QStringLiteral("AVHWDeviceContext"))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("a line of its own"))) << printed.toStdString();
}

// A player is handed the file its load opened and admitted, read off the main thread, never the
// name; a refused file leaves it without a source and its owner hears why; a later load
// replaces one still under way.
TEST(MediaBackendTest, aPlayerGetsTheAdmittedFileOrHearsWhyNot)
{
    QTemporaryDir dir;
    MediaFixtures::ClipOptions options;
    options.audioSampleRate = 0;
    const QString clip = MediaFixtures::writeClipAs(dir.filePath(QStringLiteral("a.mp4")), "mp4", options);
    MediaShapes::EncodedClip animation;
    // QuickTime Animation, the codec the load is expected to turn down.
    animation.encoder = "qtrle";
    animation.pixelFormat = "rgb24";
    const QString refused = MediaShapes::encodeClip(dir.filePath(QStringLiteral("animation.mov")), animation);
    ASSERT_FALSE(clip.isEmpty());
    ASSERT_FALSE(refused.isEmpty());

    MediaBackend::choose();
    QMediaPlayer player;
    QList<MediaBackend::Answer> answers;
    const auto heard = [&](const MediaBackend::Answer& answer) { answers.append(answer); };
    const auto waitForAnswer = [&] { return QTest::qWaitFor([&] { return !answers.isEmpty(); }, 10000); };

    MediaBackend::setSource(player, QUrl::fromLocalFile(clip), heard);
    // setSource returns before the load is done, so the player has no device until its answer
    // comes.
    EXPECT_TRUE(MediaBackend::isLoading(player));
    EXPECT_EQ(player.sourceDevice(), nullptr) << "no source while it loads";
    ASSERT_TRUE(waitForAnswer());
    ASSERT_TRUE(answers.first().has_value()) << answers.first().error().toStdString();
    EXPECT_TRUE(answers.first()->hasVideo());
    EXPECT_FALSE(MediaBackend::isLoading(player));
    // A QFile opened from a descriptor has no file name, so an empty name tells it from one opened
    // by path.
    const auto* device = qobject_cast<const QFile*>(player.sourceDevice());
    ASSERT_NE(device, nullptr);
    EXPECT_TRUE(device->fileName().isEmpty()) << "opened from the admitted descriptor, not by name";

    answers.clear();
    MediaBackend::setSource(player, QUrl::fromLocalFile(refused), heard);
    ASSERT_TRUE(waitForAnswer());
    ASSERT_FALSE(answers.first().has_value());
    EXPECT_EQ(answers.first().error(), QStringLiteral("its pictures are stored as QuickTime Animation, which this program does not decode: "
                                                           "save the clip again as H.264, HEVC or ProRes"));
    // The device of the clip loaded before must be gone too, or a refusal would leave the old clip
    // in place.
    EXPECT_EQ(player.sourceDevice(), nullptr);
    EXPECT_TRUE(player.source().isEmpty());

    answers.clear();
    int replacedAnswers = 0;
    // No turn of the event loop lies between the two calls, so the second meets the first still
    // under way.
    MediaBackend::setSource(player, QUrl::fromLocalFile(refused), [&](const MediaBackend::Answer&) { ++replacedAnswers; });
    MediaBackend::setSource(player, QUrl::fromLocalFile(clip), heard);
    ASSERT_TRUE(waitForAnswer());
    // Leaves time for a late answer of the replaced load; without it the zero could be read too
    // early.
    QTest::qWait(50);
    EXPECT_EQ(replacedAnswers, 0);
    ASSERT_EQ(answers.size(), 1);
    EXPECT_TRUE(answers.first().has_value());
    MediaBackend::setSource(player, QUrl());
}
