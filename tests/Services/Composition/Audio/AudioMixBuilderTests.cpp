/*
 * Checks the plan that addAudio() makes for a film's sound: which files play when, and how their
 * level moves. A FilmSound and a film length go in; tracks come out, voice-overs first and music
 * last, each with ranges (film start, file start, length) and ramps (from, to, start level, end
 * level). The tests use short generated WAV files and compare ranges and ramps with worked-out
 * values. Times are in seconds throughout.
 */
#include "Services/Composition/Audio/AudioMixBuilder.h"
#include "support/AudioFixtures.h"
#include "support/AudioMixPrinting.h"
#include "support/MediaFixtures.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Ramp = AudioMix::Ramp;
using Range = AudioMix::Range;

class AudioMixBuilderTest : public ::testing::Test {
protected:
    // A level WAV of `seconds`, small: the builder reads only lengths.
    QString wav(double seconds, const QString& name = {})
    {
        // Without a name the file is called after its length, so equal lengths share one file.
        // Tests that tell files apart by name must pass one.
        AudioFixtures::Tone tone;
        tone.seconds = seconds;
        tone.sampleRate = 8000;
        tone.channels = 1;
        const QString file = name.isEmpty() ? QStringLiteral("s%1.wav").arg(seconds) : name;
        const QString written = AudioFixtures::writeWav(m_dir.filePath(file), tone);
        EXPECT_FALSE(written.isEmpty()) << file.toStdString();
        return written;
    }

    // The result has two layers: an error, or success with or without a mix. Either miss is
    // recorded as a failure and an empty mix is returned, so callers can go on without
    // dereferencing nothing.
    static AudioMix build(double film, const FilmSound& sound, double musicStart = 0)
    {
        const auto mix = AudioMixBuilder::addAudio(film, sound, musicStart);
        EXPECT_TRUE(mix && *mix) << (mix ? "no mix" : mix.error().description().toStdString());
        return mix && *mix ? **mix : AudioMix{};
    }

    // Relies on the music being the last track, after the voice-overs.
    static QList<Ramp> musicRamps(const AudioMix& mix)
    {
        if (mix.tracks.isEmpty() || mix.tracks.last().kind != AudioMix::Kind::music) {
            ADD_FAILURE() << "no music track";
            return {};
        }
        return mix.tracks.last().ramps;
    }

    QTemporaryDir m_dir;
};

TEST_F(AudioMixBuilderTest, placesVoiceoversByStartKeepingTheMainOneFirstAmongEqualStarts)
{
    FilmSound sound;
    sound.voiceoverPath = wav(2, QStringLiteral("main.wav"));
    sound.voiceoverStart = 1;
    // The starts are 1 for main, then 1, 0.5 and 1. Sorting must be stable: c moves to the front,
    // while main, b and d keep their given order.
    sound.extraVoiceovers = {{wav(2, QStringLiteral("b.wav")), 1}, {wav(2, QStringLiteral("c.wav")), 0.5},
                             {wav(2, QStringLiteral("d.wav")), 1}};
    const AudioMix mix = build(10, sound);

    QStringList order;
    for (const auto& track : mix.tracks) {
        EXPECT_EQ(track.kind, AudioMix::Kind::voiceover);
        order << QFileInfo(track.path).fileName();
    }
    EXPECT_EQ(order, (QStringList{"c.wav", "main.wav", "b.wav", "d.wav"}));
    EXPECT_DOUBLE_EQ(mix.duration, 10);
}

TEST_F(AudioMixBuilderTest, placesAndFadesEachVoiceoverWithinTheFilm)
{
    struct Case {
        double start, fileLength, volume;
        Range range;
        QList<Ramp> ramps;
    };
    // A voice fades in over 0.15 s and out over its last 0.15 s. With start 8 and a 5 s file under
    // a 10 s film, 2 s remain, so the fade-out runs from 9.85 to 10. In the 0.2 s case the
    // fade-out is pushed back to 1.15 and would end at 1.3, past the voice's end at 1.2, so the
    // voice stops at about two thirds of full level.
    const QList<Case> cases = {
        // A negative start plays from the file's beginning at the film's start.
        {-1, 3, 0.8, {0, 0, 3}, {{0, 0.15, 0, 0.8f}, {2.85, 3, 0.8f, 0}}},
        // Cut at the film's end, where its fade-out ends too.
        {8, 5, 1, {8, 0, 2}, {{8, 8.15, 0, 1}, {9.85, 10, 1, 0}}},
        // A volume above full plays at full.
        {2, 1, 4, {2, 0, 1}, {{2, 2.15, 0, 1}, {2.85, 3, 1, 0}}},
        // Shorter than its two fades: the fade-out starts where the fade-in ends.
        {1, 0.2, 1, {1, 0, 0.2}, {{1, 1.15, 0, 1}, {1.15, 1.3, 1, 0}}},
        // Too close to the end for a fade-in; its fade-out still ends with the film.
        {9.995, 1, 1, {9.995, 0, 0.005}, {{9.85, 10, 1, 0}}},
    };
    for (const Case& c : cases) {
        FilmSound sound;
        sound.voiceoverPath = wav(c.fileLength);
        sound.voiceoverStart = c.start;
        sound.voiceoverVolume = c.volume;
        const AudioMix mix = build(10, sound);
        // Fatal because tracks[0] is read next.
        ASSERT_EQ(mix.tracks.size(), 1) << "start " << c.start;
        EXPECT_EQ(mix.tracks[0].ranges, QList<Range>{c.range}) << "start " << c.start;
        EXPECT_EQ(mix.tracks[0].ramps, c.ramps) << "start " << c.start;
    }
}

TEST_F(AudioMixBuilderTest, loopsTheMusicFromItsBeginningWithoutAPassShorterThanFourSeconds)
{
    struct Case {
        double music, film, start;
        QList<Range> ranges;
    };
    // Under 43 s of film, a 20 s track fits twice and leaves 3 s. That is below the four-second
    // minimum, so the music ends at 40. Under 50 s the remaining 10 s are enough for a third pass.
    const QList<Case> cases = {
        {20, 50, 0, {{0, 0, 20}, {20, 0, 20}, {40, 0, 10}}},
        {20, 43, 0, {{0, 0, 20}, {20, 0, 20}}},
        {20, 10, 0, {{0, 0, 10}}},
        {30, 20, 1, {{1, 0, 19}}},
        {20, 10, -3, {{0, 0, 10}}},
        // The first pass plays however short it is.
        {20, 10, 8, {{8, 0, 2}}},
        // From the film's end on there is nothing to place, yet the track stays in the mix.
        {20, 10, 10, {}},
        {20, 10, 12, {}},
        // A file of no length places nothing and ends.
        {0, 10, 0, {}},
    };
    for (const Case& c : cases) {
        FilmSound sound;
        sound.musicPath = wav(c.music);
        const AudioMix mix = build(c.film, sound, c.start);
        ASSERT_EQ(mix.tracks.size(), 1) << c.music << " s under " << c.film << " s from " << c.start;
        EXPECT_EQ(mix.tracks[0].kind, AudioMix::Kind::music);
        EXPECT_EQ(mix.tracks[0].ranges, c.ranges) << c.music << " s under " << c.film << " s from " << c.start;
    }
}

TEST_F(AudioMixBuilderTest, ducksTheMusicUnderVoiceAndSwellsOnlyInLongerGaps)
{
    // Two 2 s voice-overs, the first at 2 s, the second `gap` after the first one's end.
    struct Case {
        double gap;
        QList<Ramp> ramps;
    };
    // Fade-in over 0.7 s, then down to 0.22 during the 0.6 s before the first voice, arriving just
    // as it starts at 2.
    const QList<Ramp> head = {{0, 0.7, 0, 1}, {1.4, 2, 1, 0.22f}};
    // The second voice ends at 6 + gap, and the music rises over the 0.6 s after that: a gap of
    // 1.2 gives 7.2 to 7.8. At 1.85 the gap is long enough to swell: up from 4 to 4.6, full until
    // 5.25, down again by 5.85. At 1.8 it stays ducked.
    const QList<Case> cases = {
        {1.2, head + QList<Ramp>{{7.2, 7.8, 0.22f, 1}, {27.5, 30, 1, 0}}},  // one window
        {1.5, head + QList<Ramp>{{7.5, 8.1, 0.22f, 1}, {27.5, 30, 1, 0}}},  // two, no swell
        {1.8, head + QList<Ramp>{{7.8, 8.4, 0.22f, 1}, {27.5, 30, 1, 0}}},
        {1.85, head + QList<Ramp>{{4, 4.6, 0.22f, 1}, {5.25, 5.85, 1, 0.22f}, {7.85, 8.45, 0.22f, 1}, {27.5, 30, 1, 0}}},
    };
    for (const Case& c : cases) {
        FilmSound sound;
        sound.musicPath = wav(30);
        sound.voiceoverPath = wav(2, QStringLiteral("first.wav"));
        sound.voiceoverStart = 2;
        // The first voice runs from 2 to 4, hence 4 + gap.
        sound.extraVoiceovers = {{wav(2, QStringLiteral("second.wav")), 4 + c.gap}};
        EXPECT_EQ(musicRamps(build(30, sound)), c.ramps) << "gap " << c.gap;
    }
}

TEST_F(AudioMixBuilderTest, shapesTheMusicAroundTheFirstAndLastVoice)
{
    // One voice-over at `voice` for `length` under 10 s of film, music from `musicStart`.
    struct Case {
        const char* name;
        double voice, length, musicStart;
        QList<Ramp> ramps;
    };
    // Music that starts with the film fades in over 0.7 s, later music over 0.35 s. A voice at 0.5
    // would need ducking from -0.1, before the music begins, so the music fades straight up to
    // 0.22. A voice ending at 7 would have its rise end at 7.6, inside the closing fade from 7.5,
    // so the music stays at 0.22 and fades out from there.
    const QList<Case> cases = {
        {"early voice: straight to ducked", 0.5, 2, 0, {{0, 0.6, 0, 0.22f}, {2.5, 3.1, 0.22f, 1}, {7.5, 10, 1, 0}}},
        {"later voice: full, then ducked", 3, 2, 0, {{0, 0.7, 0, 1}, {2.4, 3, 1, 0.22f}, {5, 5.6, 0.22f, 1}, {7.5, 10, 1, 0}}},
        {"last voice near the end: fades out ducked", 5, 2, 0, {{0, 0.7, 0, 1}, {4.4, 5, 1, 0.22f}, {7.5, 10, 0.22f, 0}}},
        {"late music, voice soon after: fades in ducked", 1.5, 2, 1, {{1, 1.35, 0, 0.22f}, {3.5, 4.1, 0.22f, 1}, {7.5, 10, 1, 0}}},
        {"late music, voice later", 5, 1, 1, {{1, 1.35, 0, 1}, {4.4, 5, 1, 0.22f}, {6, 6.6, 0.22f, 1}, {7.5, 10, 1, 0}}},
    };
    for (const Case& c : cases) {
        FilmSound sound;
        sound.musicPath = wav(30);
        sound.voiceoverPath = wav(c.length);
        sound.voiceoverStart = c.voice;
        EXPECT_EQ(musicRamps(build(10, sound, c.musicStart)), c.ramps) << c.name;
    }
}

TEST_F(AudioMixBuilderTest, fadesUnduckedMusicInAndOutAtItsClampedVolume)
{
    struct Case {
        double volume;
        bool duck;
        double musicStart;
        QList<Ramp> ramps;
    };
    // Volumes are clamped to 0 to 1: 1.5 plays as 1 and -0.5 as 0. Even at zero volume the ramps
    // are still written.
    const QList<Case> cases = {
        {1.5, true, 0, {{0, 0.7, 0, 1}, {7.5, 10, 1, 0}}},  // no voice: nothing to duck under
        {-0.5, false, 0, {{0, 0.7, 0, 0}, {7.5, 10, 0, 0}}},
        {0.5, false, 2, {{2, 2.35, 0, 0.5f}, {7.5, 10, 0.5f, 0}}},
    };
    for (const Case& c : cases) {
        FilmSound sound;
        sound.musicPath = wav(30);
        sound.duckMusic = c.duck;
        sound.musicVolume = c.volume;
        if (!c.duck) {  // a voice the music must not give way to
            // This voice runs from 3 to 5. With ducking off, no ramp may appear around it.
            sound.voiceoverPath = wav(2);
            sound.voiceoverStart = 3;
        }
        EXPECT_EQ(musicRamps(build(10, sound, c.musicStart)), c.ramps) << "volume " << c.volume;
    }
}

TEST_F(AudioMixBuilderTest, makesNoMixWhenNothingCanBeHeard)
{
    MediaFixtures::ClipOptions silent;
    // A sample rate of zero asks for a clip without sound.
    silent.audioSampleRate = 0;
    const QString picture = MediaFixtures::writeClip(m_dir.filePath(QStringLiteral("picture.mp4")), silent);
    ASSERT_FALSE(picture.isEmpty());

    FilmSound nothing;
    FilmSound lateVoice;
    lateVoice.voiceoverPath = wav(2);
    // Starts exactly at the film's end, leaving nothing to play. A late voice-over drops out,
    // unlike late music, which keeps its empty track.
    lateVoice.voiceoverStart = 10;
    FilmSound soundless;
    soundless.voiceoverPath = picture;
    soundless.musicPath = picture;
    for (const FilmSound& sound : {nothing, lateVoice, soundless}) {
        const auto mix = AudioMixBuilder::addAudio(10, sound, 0);
        // Having nothing to hear is a success with an empty result, not an error, so the two
        // layers are checked apart.
        ASSERT_TRUE(mix) << mix.error().description().toStdString();
        EXPECT_FALSE(*mix);
    }
}

TEST_F(AudioMixBuilderTest, failsWhenAFileCannotBeOpened)
{
    FilmSound sound;
    sound.musicPath = wav(5);
    // The music is readable, yet one missing voice-over fails the whole mix. A file that opens but
    // has no sound is merely left out.
    sound.extraVoiceovers = {{m_dir.filePath(QStringLiteral("missing.wav")), 1}};
    const auto mix = AudioMixBuilder::addAudio(10, sound, 0);
    ASSERT_FALSE(mix);
    EXPECT_EQ(mix.error().code, MediaError::Code::openFailed);
}

}  // namespace
