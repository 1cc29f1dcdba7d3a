#include "Platform/Media/MediaAudio.h"
#include "Services/Composition/Audio/AudioMixRenderer.h"
#include "support/AudioFixtures.h"

#include <QHash>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

class AudioMixRendererTest : public ::testing::Test {
protected:
    QString file(const QString& name, const AudioFixtures::Tone& tone)
    {
        const QString written = AudioFixtures::writeWav(m_dir.filePath(name), tone);
        EXPECT_FALSE(written.isEmpty()) << name.toStdString();
        return written;
    }
    QString level(const QString& name, double value, double seconds = 2)
    {
        AudioFixtures::Tone tone;
        tone.amplitude = value;
        tone.seconds = seconds;
        return file(name, tone);
    }

    // Plays the whole mix, checking that no block is longer than asked and both channels agree,
    // and that every file is let go at the end; `mostHeld` takes the most decoded frames the
    // renderer held between blocks.
    static std::vector<float> play(const AudioMix& mix, qsizetype blockFrames = 4800, qint64* mostHeld = nullptr)
    {
        AudioMixRenderer renderer(mix, blockFrames);
        std::vector<float> left;
        for (;;) {
            const auto block = renderer.next();
            if (!block) {
                ADD_FAILURE() << block.error().description().toStdString();
                break;
            }
            if (mostHeld)
                *mostHeld = std::max(*mostHeld, renderer.heldFrames());
            if (block->empty()) {
                EXPECT_EQ(renderer.heldFrames(), 0);
                break;
            }
            EXPECT_LE(qsizetype(block->size()), blockFrames * 2);
            for (size_t i = 0; i + 1 < block->size(); i += 2) {
                EXPECT_EQ((*block)[i], (*block)[i + 1]);
                left.push_back((*block)[i]);
            }
        }
        EXPECT_EQ(qint64(left.size()), renderer.frameCount());
        return left;
    }

    static float at(const std::vector<float>& left, double seconds)
    {
        return left.at(size_t(seconds * AudioMixRenderer::kSampleRate));
    }

    QTemporaryDir m_dir;
};

TEST_F(AudioMixRendererTest, playsEachRangeAtTheTracksLevel)
{
    AudioMix mix;
    mix.duration = 2;
    mix.tracks.append({AudioMix::Kind::voiceover, level(QStringLiteral("v.wav"), 0.5), {{0.5, 0, 1}},
                       {{0.5, 1, 0, 1}, {1.4, 1.5, 1, 0.5f}}});
    const std::vector<float> left = play(mix, 1000);
    ASSERT_EQ(left.size(), 96000u);
    EXPECT_EQ(at(left, 0.25), 0.0f);                 // before the range
    EXPECT_NEAR(at(left, 0.75), 0.25, 1e-4);         // half-way up the fade
    EXPECT_NEAR(at(left, 1.25), 0.5, 1e-4);          // full between ramps
    EXPECT_NEAR(at(left, 1.45), 0.375, 1e-4);        // half-way down the second ramp
    EXPECT_EQ(at(left, 1.75), 0.0f);                 // after the range
}

TEST_F(AudioMixRendererTest, readsEachRangeFromItsPlaceInTheFile)
{
    AudioFixtures::Tone rising;
    rising.shape = AudioFixtures::Tone::Shape::rising;
    rising.seconds = 2;
    rising.amplitude = 0.5;  // 0.25 per second
    AudioMix mix;
    mix.duration = 2;
    mix.tracks.append({AudioMix::Kind::music, file(QStringLiteral("rising.wav"), rising),
                       {{0, 1, 0.5}, {0.5, 0, 0.5}, {1, 1.5, 1}}, {}});
    const std::vector<float> left = play(mix);
    EXPECT_NEAR(at(left, 0.25), 0.3125, 1e-4);  // file 1.25 s
    EXPECT_NEAR(at(left, 0.75), 0.0625, 1e-4);  // file 0.25 s
    EXPECT_NEAR(at(left, 1.25), 0.4375, 1e-4);  // file 1.75 s
    EXPECT_EQ(at(left, 1.75), 0.0f);            // past the file's end: silence
}

TEST_F(AudioMixRendererTest, sumsTracksAndClampsTheSum)
{
    const QString loud = level(QStringLiteral("loud.wav"), 0.8);
    const QString quiet = level(QStringLiteral("quiet.wav"), -0.3);
    AudioMix mix;
    mix.duration = 1.5;
    mix.tracks.append({AudioMix::Kind::voiceover, loud, {{0, 0, 1}}, {}});
    mix.tracks.append({AudioMix::Kind::voiceover, loud, {{0.5, 0, 1}}, {}});
    mix.tracks.append({AudioMix::Kind::music, quiet, {{0, 0, 1.5}}, {}});
    const std::vector<float> left = play(mix);
    EXPECT_NEAR(at(left, 0.25), 0.5, 1e-4);
    EXPECT_EQ(at(left, 0.75), 1.0f);
    EXPECT_NEAR(at(left, 1.25), 0.5, 1e-4);
}

// The mix a renderer holding each file whole would give: every file decoded from its start as
// far as the mix reaches into it, its ranges added track by track at full level, then clamped.
std::vector<float> mixedFromWholeFiles(const AudioMix& mix)
{
    const auto frameAt = [](double seconds) { return qint64(std::llround(seconds * AudioMixRenderer::kSampleRate)); };
    QHash<QString, qint64> reach;
    for (const AudioMix::Track& track : mix.tracks)
        for (const AudioMix::Range& range : track.ranges)
            reach[track.path] = std::max(reach.value(track.path), frameAt(range.fileStart + range.length));
    std::vector<float> left(size_t(frameAt(mix.duration)), 0.0f);
    for (const AudioMix::Track& track : mix.tracks) {
        MediaAudioRequest whole;
        whole.lengthSeconds = double(reach.value(track.path)) / AudioMixRenderer::kSampleRate;
        const auto decoded = Media::decodeAudio(track.path, whole);
        if (!decoded) {
            ADD_FAILURE() << decoded.error().description().toStdString();
            return {};
        }
        for (const AudioMix::Range& range : track.ranges) {
            const qint64 start = frameAt(range.filmStart);
            const qint64 offset = frameAt(range.fileStart) - start;
            const qint64 end = std::min({frameAt(range.filmEnd()), qint64(left.size()), decoded->frameCount() - offset});
            for (qint64 n = start; n < end; ++n)
                left[size_t(n)] += decoded->samples[size_t(n + offset) * 2];
        }
    }
    for (float& sample : left)
        sample = std::clamp(sample, -1.0f, 1.0f);
    return left;
}

TEST_F(AudioMixRendererTest, playsWhatTheWholeFilesGiveWhileHoldingOnlyAFewBlocks)
{
    // Resampled from 44.1 kHz, so the resampler's delay and its last samples are in play too.
    AudioFixtures::Tone rising;
    rising.shape = AudioFixtures::Tone::Shape::rising;
    rising.seconds = 1.3;
    rising.sampleRate = 44100;
    rising.amplitude = 0.35;
    const QString music = file(QStringLiteral("music.wav"), rising);
    const QString voice = level(QStringLiteral("voice.wav"), 0.2, 1);
    AudioMix mix;
    mix.duration = 6;
    mix.tracks.append({AudioMix::Kind::voiceover, voice, {{0.5, 0, 1}, {4, 0.25, 0.5}}, {}});
    // The music file again, at other places in it while the music plays, back and forth, and
    // once past its end.
    mix.tracks.append({AudioMix::Kind::voiceover, music, {{0.1, 0.7, 0.6}, {1, 0.1, 1.2}, {3, 0.5, 2}}, {}});
    // The music looping, once from inside the file.
    mix.tracks.append({AudioMix::Kind::music, music,
                       {{0, 0, 1.3}, {1.3, 0, 1.3}, {2.6, 0, 1.3}, {3.9, 0.2, 1.1}, {5, 0, 1}}, {}});

    const std::vector<float> expected = mixedFromWholeFiles(mix);
    qint64 mostHeld = 0;
    const std::vector<float> left = play(mix, 1000, &mostHeld);
    ASSERT_EQ(left.size(), expected.size());
    const auto differs = std::ranges::mismatch(left, expected);
    EXPECT_TRUE(differs.in1 == left.end()) << "first differs at frame " << differs.in1 - left.begin();
    // A block's worth per track, where each file is 48 000 frames or more.
    EXPECT_GT(mostHeld, 0);
    EXPECT_LE(mostHeld, 3 * 1000);
}

TEST_F(AudioMixRendererTest, failsOnAnUnreadableFileAndStopsWhenAsked)
{
    AudioMix mix;
    mix.duration = 1;
    mix.tracks.append({AudioMix::Kind::music, m_dir.filePath(QStringLiteral("missing.wav")), {{0.3, 0, 0.5}}, {}});
    AudioMixRenderer renderer(mix, 12000);
    ASSERT_TRUE(renderer.next());  // the file is not needed yet
    const auto failed = renderer.next();
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().code, MediaError::Code::openFailed);

    std::stop_source stop;
    stop.request_stop();
    const auto stopped = AudioMixRenderer(mix).next(stop.get_token());
    ASSERT_FALSE(stopped);
    EXPECT_TRUE(stopped.error().isCancelled());
}

}  // namespace
