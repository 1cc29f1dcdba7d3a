/*
 * Checks the player that auditions one sound file at a time, and the path it reports as playing.
 * Most tests hand it a factory of fake sounds, which record what is alive and started and finish
 * or fail when told to. The path stays set for a grace period after a sound ends, so those tests
 * run the event loop to see it go idle. The last test uses the real player on generated media
 * files.
 */
#include "Features/Shared/AudioAudition.h"

#include "support/MediaFixtures.h"

#include <QAudioDevice>
#include <QElapsedTimer>
#include <QMediaDevices>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Sounds that play until the test ends them; any path ending in ".txt" holds no sound.
struct FakeSounds {
    // Lists itself with its owner while it exists: the factory adds it and the destructor removes
    // it. An empty list therefore proves that the audition released its sound, not merely stopped
    // it.
    struct Sound final : AudioAudition::Sound {
        explicit Sound(FakeSounds* owner, QString path) : owner(owner), path(std::move(path)) {}
        ~Sound() override { owner->alive.removeOne(this); }
        void play() override { playing = true; ++owner->starts; }
        void stop() override { playing = false; }
        bool isPlaying() const override { return playing; }
        // Stops playing before it reports the end, so a later look at isPlaying() finds the sound
        // finished.
        void end()
        {
            playing = false;
            ended();
        }

        FakeSounds* owner;
        QString path;
        bool playing = false;
    };

    AudioAudition::SoundFactory factory()
    {
        return [this](const QString& path) -> std::unique_ptr<AudioAudition::Sound> {
            // A null sound is how the factory says that a file has nothing to play.
            if (path.endsWith(QStringLiteral(".txt")))
                return nullptr;
            auto sound = std::make_unique<Sound>(this, path);
            alive.append(sound.get());
            return sound;
        };
    }
    Sound* last() const { return alive.isEmpty() ? nullptr : alive.last(); }

    QList<Sound*> alive;
    int starts = 0;
};

class AudioAuditionTest : public ::testing::Test {
protected:
    // Runs the event loop while it waits, which the delayed return to idle needs. Gives false if a
    // path is still set when the time is up.
    bool idleWithin(int ms)
    {
        return QTest::qWaitFor([&] { return !audition.playingPath(); }, ms);
    }

    // Must be declared before the audition: members are destroyed in reverse, and a sound released
    // by the audition still reaches into this object from its destructor.
    FakeSounds sounds;
    AudioAudition audition{sounds.factory()};
    const QString voice = QStringLiteral("/takes/voice.m4a");
    const QString music = QStringLiteral("/takes/music.m4a");
};

TEST_F(AudioAuditionTest, playsOneSoundAtATimeAndTogglesItOff)
{
    int changes = 0;
    QObject::connect(&audition, &AudioAudition::playingPathChanged, [&] { ++changes; });
    audition.toggle(voice);
    EXPECT_EQ(audition.playingPath(), voice);
    ASSERT_EQ(sounds.alive.size(), 1);
    EXPECT_TRUE(sounds.last()->isPlaying());

    audition.toggle(music);
    EXPECT_EQ(audition.playingPath(), music);
    ASSERT_EQ(sounds.alive.size(), 1);  // the voice was stopped and released
    EXPECT_EQ(sounds.last()->path, music);

    audition.toggle(music);
    EXPECT_EQ(audition.playingPath(), std::nullopt);
    EXPECT_TRUE(sounds.alive.isEmpty());
    // Three toggles give four signals, so a listener must be ready for more than one from a single
    // toggle.
    EXPECT_EQ(changes, 4);
}

TEST_F(AudioAuditionTest, aFileWithoutSoundLeavesTheAuditionIdle)
{
    audition.play(voice);
    // The refused file still replaces the voice: the earlier sound is gone and does not play on.
    audition.play(QStringLiteral("/takes/notes.txt"));
    EXPECT_EQ(audition.playingPath(), std::nullopt);
    EXPECT_TRUE(sounds.alive.isEmpty());
}

TEST_F(AudioAuditionTest, goesIdleShortlyAfterTheSoundEnds)
{
    audition.play(voice);
    // The clock starts just before the end, so the measured time cannot fall short of the real
    // wait. The 5 ms taken off below leave room for a timer that fires slightly early.
    QElapsedTimer sinceEnd;
    sinceEnd.start();
    sounds.last()->end();
    EXPECT_EQ(audition.playingPath(), voice);
    ASSERT_TRUE(idleWithin(2000));
    EXPECT_GE(sinceEnd.elapsed(), AudioAudition::endGrace.count() - 5);
    EXPECT_TRUE(sounds.alive.isEmpty());
}

TEST_F(AudioAuditionTest, anEndCheckLeavesALaterOrRestartedSoundAlone)
{
    audition.play(voice);
    sounds.last()->end();
    audition.play(music);  // before the voice's check runs
    // Twice the grace period, so the check left over from the voice has come due by now and must
    // have spared the music.
    QTest::qWait(int(AudioAudition::endGrace.count()) * 2);
    EXPECT_EQ(audition.playingPath(), music);

    sounds.last()->end();
    audition.play(music);  // the same file from its start
    // The voice, the music and the music again. Playing the same file after its end has to start
    // it anew, and the pending end check must not cut it off.
    EXPECT_EQ(sounds.starts, 3);
    QTest::qWait(int(AudioAudition::endGrace.count()) * 2);
    EXPECT_EQ(audition.playingPath(), music);
}

TEST_F(AudioAuditionTest, aSoundThatFailsAfterStartingGoesIdleAtOnce)
{
    audition.play(voice);
    sounds.last()->failed();
    ASSERT_TRUE(idleWithin(50));
}

// The real player: a file without sound is known from its headers, read off the main thread,
// with or without a sound card; until then its button shows it asked for.
TEST(AudioAuditionMediaTest, playsRealAudioAndRefusesOtherFiles)
{
    QTemporaryDir dir;
    AudioAudition audition;
    const QString still = MediaFixtures::writePng(dir.filePath(QStringLiteral("still.png")), QSize(8, 8));
    // A clip written with an audio sample rate of 0 stands for a video without sound. The lambda
    // is called on the spot to build its options.
    const QString silent = MediaFixtures::writeClip(dir.filePath(QStringLiteral("silent.mp4")), [] {
        MediaFixtures::ClipOptions options;
        options.audioSampleRate = 0;
        return options;
    }());
    for (const QString& refused : {still, silent, dir.filePath(QStringLiteral("missing.m4a"))}) {
        audition.play(refused);
        // The path is set at once even for a file that will be refused, because the answer comes
        // later. The wait below lets it arrive.
        EXPECT_EQ(audition.playingPath(), refused);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !audition.playingPath(); }, 10000)) << refused.toStdString();
    }

    // Comes after the refusals, so those are tested on machines without a sound card too.
    if (QMediaDevices::audioOutputs().isEmpty())
        GTEST_SKIP() << "no audio output: the states are covered through the fake sounds";
    const QString audio = MediaFixtures::writeAudioWithCover(dir.filePath(QStringLiteral("take.m4a")));
    audition.play(audio);
    EXPECT_EQ(audition.playingPath(), audio);
    audition.toggle(audio);
    EXPECT_EQ(audition.playingPath(), std::nullopt);
}

}  // namespace
