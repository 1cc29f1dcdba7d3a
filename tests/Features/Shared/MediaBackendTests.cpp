#include "Features/Shared/MediaBackend.h"
#include "Platform/MediaHardwareDecoding.h"
#include "support/MediaFixtures.h"
#include "support/StandardErrorCapture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMediaPlayer>
#include <QTemporaryDir>
#include <QUrl>
#include <QVideoSink>

#include <gtest/gtest.h>

// On a machine without hardware decoding, playing clips one after the other leaves no word of
// the backend's look for a device in the log, its own or FFmpeg's; other lines still get there.
TEST(MediaBackendTest, aMachineWithoutHardwareDecodingPlaysClipsWithoutTheLookForADeviceInTheLog)
{
    if (MediaHardwareDecoding::available())
        GTEST_SKIP() << "this machine decodes video in hardware";
    QTemporaryDir dir;
    MediaFixtures::ClipOptions options;
    options.audioSampleRate = 0;
    const QString clip = MediaFixtures::writeClip(dir.filePath(QStringLiteral("a.mp4")), options);
    ASSERT_FALSE(clip.isEmpty());

    MediaBackend::choose();
    StandardErrorCapture capture;
    ASSERT_TRUE(capture.capturing());
    for (int run = 0; run < 2; ++run) {
        QMediaPlayer player;
        QVideoSink sink;
        player.setVideoSink(&sink);
        bool shown = false;
        QObject::connect(&sink, &QVideoSink::videoFrameChanged, &sink, [&] { shown = true; });
        MediaBackend::setSource(player, QUrl::fromLocalFile(clip));
        MediaBackend::play(player);
        QElapsedTimer waited;
        waited.start();
        while (!shown && waited.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_TRUE(shown) << run;
        player.stop();
        MediaBackend::setSource(player, QUrl());
    }
    qDebug("a line of its own");
    const QString printed = capture.text();
    EXPECT_FALSE(printed.contains(QStringLiteral("hw context"), Qt::CaseInsensitive)) << printed.toStdString();
    EXPECT_FALSE(printed.contains(QStringLiteral("HW accelera"), Qt::CaseInsensitive)) << printed.toStdString();
    EXPECT_FALSE(printed.contains(QStringLiteral("AVHWDeviceContext"))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("a line of its own"))) << printed.toStdString();
}
