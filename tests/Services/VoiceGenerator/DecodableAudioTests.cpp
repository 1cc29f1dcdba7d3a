/*
 * Checks that DecodableAudio::check accepts sound in WAV and AAC form, and refuses bytes without
 * sound as well as a clip that has a picture.
 */
#include "Services/VoiceGenerator/DecodableAudio.h"
#include "Services/VoiceGenerator/MonoWav.h"
#include "support/AudioFixtures.h"
#include "support/MediaFixtures.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace decodableAudioTest {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    // A file that can't be opened gives an empty array, which the asserts below turn into a
    // fixture failure.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(DecodableAudio, OnlySoundWithoutPicturePasses)
{
    QTemporaryDir dir;
    const QByteArray wav = MonoWav::encode(std::vector<qint16>(4410, 1000));
    const QByteArray aac = readAll(AudioFixtures::writeAac(dir.filePath("tone.m4a")));
    const QByteArray clip = readAll(MediaFixtures::writeClip(dir.filePath("clip.mp4")));
    ASSERT_FALSE(aac.isEmpty());
    ASSERT_FALSE(clip.isEmpty());

    EXPECT_TRUE(DecodableAudio::check(wav));
    EXPECT_TRUE(DecodableAudio::check(aac));

    // The first 44 bytes of the WAV are its header with no samples after it, so a valid header is
    // not enough.
    const QList<std::pair<const char*, QByteArray>> refused = {
        {"empty", {}},
        {"HTML page", "<!DOCTYPE html><html><body>Service unavailable</body></html>"},
        {"JSON body", R"({"detail":{"status":"quota_exceeded"}})"},
        {"header alone", wav.left(44)},
        {"video with sound", clip},
    };
    for (const auto& [name, bytes] : refused)
        EXPECT_FALSE(DecodableAudio::check(bytes)) << name;
}

}  // namespace decodableAudioTest
