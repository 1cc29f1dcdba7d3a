/*
 * Writes real clips and tones into a test folder, muxes them into out.mp4, then judges the result
 * by probing its streams and measuring loudness in short time windows. The film's own tone is
 * twice as loud as the tones laid over it, so a level tells which sound was kept. The folder's
 * file list shows whether a run left anything behind.
 */
#include "Platform/Media/MediaProbe.h"
#include "Services/Composition/Audio/AudioMuxer.h"
#include "support/AudioFixtures.h"
#include "support/MediaFixtures.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// The base class supplies the folder: path() names a file in it, clip() writes a film there and
// files() lists what it holds.
class AudioMuxerTest : public MediaFixtures::ClipFolderTest {
protected:
    // 6 s of picture with a 440 Hz tone of its own at half scale.
    QString film()
    {
        MediaFixtures::ClipOptions options;
        options.seconds = 6;
        return clip(QStringLiteral("film.mp4"), options);
    }

    // A tone at quarter scale, as WAV or, named ".m4a", as AAC.
    QString sine(const QString& name, double seconds, double frequency)
    {
        AudioFixtures::Tone tone;
        tone.shape = AudioFixtures::Tone::Shape::sine;
        tone.seconds = seconds;
        tone.frequency = frequency;
        tone.amplitude = 0.25;
        const QString written = name.endsWith(QStringLiteral(".m4a")) ? AudioFixtures::writeAac(path(name), tone)
                                                                        : AudioFixtures::writeWav(path(name), tone);
        // EXPECT rather than ASSERT, because ASSERT returns nothing and cannot be used in a
        // function that returns a value.
        EXPECT_FALSE(written.isEmpty());
        return written;
    }

    // The RMS of a sine is its amplitude over the root of two: 0.25 gives about 0.177. The film's
    // half-scale tone would give about 0.354, far outside the 0.02 tolerance used below.
    static constexpr double kSineRms = 0.25 / 1.41421356;
};

TEST_F(AudioMuxerTest, laysTheMixedSoundUnderTheCopiedPictureInsteadOfItsOwn)
{
    const QString in = film();
    const QString out = path(QStringLiteral("out.mp4"));
    FilmSound sound;
    // One second longer than the film, so the duration check below also shows that the music is
    // cut to the picture's 6 s.
    sound.musicPath = sine(QStringLiteral("music.wav"), 7, 1000);
    ASSERT_TRUE(AudioMuxer::mux(in, sound, out));

    const auto info = Media::probe(out);
    ASSERT_TRUE(info);
    ASSERT_EQ(info->streams.size(), 2);
    EXPECT_EQ(info->firstAudio()->codec, QStringLiteral("aac"));
    EXPECT_EQ(info->firstAudio()->sampleRate, 48000);
    EXPECT_EQ(info->firstAudio()->channels, 2);
    EXPECT_NEAR(info->durationSeconds, 6, 0.05);
    // Equal video streams show that the picture passes through the mux unchanged.
    EXPECT_EQ(AudioFixtures::videoStream(out), AudioFixtures::videoStream(in));
    EXPECT_NEAR(AudioFixtures::rms(out, 1, 2), kSineRms, 0.02);      // the music at full, not the film's tone
    EXPECT_LT(AudioFixtures::rms(out, 0, 0.05), 0.02);                // fading in from silence
    EXPECT_LT(AudioFixtures::rms(out, 5.9, 0.1), 0.02);               // faded out at the end
}

TEST_F(AudioMuxerTest, placesTheVoiceoverAndWritesNoSoundWhenThereIsNone)
{
    const QString in = film();
    const QString out = path(QStringLiteral("out.mp4"));
    FilmSound voice;
    voice.voiceoverPath = sine(QStringLiteral("voice.m4a"), 1, 300);
    // The voice sounds from 1.5 to 2.5 s. The windows measured below are a start and a length: 0.2
    // to 1.2 s lies before it, 1.8 to 2.3 s well inside it.
    voice.voiceoverStart = 1.5;
    ASSERT_TRUE(AudioMuxer::mux(in, voice, out));
    EXPECT_LT(AudioFixtures::rms(out, 0.2, 1), 0.01);
    EXPECT_NEAR(AudioFixtures::rms(out, 1.8, 0.5), kSineRms, 0.02);

    // Replaces the film just written, now without any sound track.
    ASSERT_TRUE(AudioMuxer::mux(in, FilmSound{}, out));
    const auto info = Media::probe(out);
    ASSERT_TRUE(info);
    EXPECT_FALSE(info->hasAudio());
    EXPECT_EQ(AudioFixtures::videoStream(out), AudioFixtures::videoStream(in));
    // The complete list: muxing twice to one path leaves a single output and no working file
    // beside it.
    EXPECT_EQ(files(), (QStringList{QStringLiteral("film.mp4"), QStringLiteral("out.mp4"), QStringLiteral("voice.m4a")}));
}

TEST_F(AudioMuxerTest, failsWithoutWritingAnything)
{
    MediaFixtures::ClipOptions soundOnly;
    // An empty size yields a clip without a picture, which the first case needs.
    soundOnly.size = QSize();
    const QString noPicture = clip(QStringLiteral("sound.m4a"), soundOnly);
    const QString in = film();
    FilmSound missingVoice;
    missingVoice.voiceoverPath = path(QStringLiteral("missing.wav"));
    std::stop_source stopped;
    // Stopped before mux is called, so the last case meets a token that is already set.
    stopped.request_stop();

    struct Case {
        const char* name;
        QString video;
        FilmSound sound;
        std::stop_token stop;
        AudioMuxer::MuxError::Kind kind;
    };
    // A voice-over that is missing fails the whole mux, whereas music that is missing is only left
    // out, as the next test shows.
    const QList<Case> cases = {
        {"no picture", noPicture, {}, {}, AudioMuxer::MuxError::Kind::noVideoTrack},
        {"no film", path(QStringLiteral("none.mp4")), {}, {}, AudioMuxer::MuxError::Kind::exportFailed},
        {"missing voice-over", in, missingVoice, {}, AudioMuxer::MuxError::Kind::exportFailed},
        {"stopped", in, {}, stopped.get_token(), AudioMuxer::MuxError::Kind::cancelled},
    };
    for (const Case& c : cases) {
        const auto result = AudioMuxer::mux(c.video, c.sound, path(QStringLiteral("out.mp4")), c.stop);
        // Must stop the test here: error() may be read only when the result holds no value.
        ASSERT_FALSE(result) << c.name;
        EXPECT_EQ(result.error().kind, c.kind) << c.name;
        // Both inputs were made before the loop, so this list is the same for each case, and an
        // out.mp4 left by one case would show up here.
        EXPECT_EQ(files(), (QStringList{QStringLiteral("film.mp4"), QStringLiteral("sound.m4a")})) << c.name;
    }
}

TEST_F(AudioMuxerTest, aMusicTrackThatCannotBeReadIsLeftOutAndNamed)
{
    const QString in = film();
    QFile spoiled(path(QStringLiteral("spoiled.wav")));
    ASSERT_TRUE(spoiled.open(QIODevice::WriteOnly));
    // Zero bytes carry no WAV header, so this file exists and opens but cannot be read as sound.
    spoiled.write(QByteArray(2048, '\0'));
    spoiled.close();
    // Two ways to be unreadable: no file at all, and a file without sound in it. Both must end in
    // a film and a notice.
    for (const QString& music : {path(QStringLiteral("gone.mp3")), path(QStringLiteral("spoiled.wav"))}) {
        FilmSound sound;
        sound.musicPath = music;
        sound.voiceoverPath = sine(QStringLiteral("voice.wav"), 1, 300);
        sound.voiceoverStart = 1.5;
        const QString out = path(QStringLiteral("out.mp4"));
        const auto muxed = AudioMuxer::mux(in, sound, out);
        ASSERT_TRUE(muxed) << music.toStdString() << ": " << muxed.error().description().toStdString();
        EXPECT_EQ(muxed->musicLeftOut, AudioMuxer::musicLeftOutNotice(music));
        EXPECT_EQ(*muxed->musicLeftOut, QStringLiteral("The music \u201c%1\u201d could not be read, so the film has no music.")
                                            .arg(QFileInfo(music).fileName()));
        // The voice-over is still heard, over silence where the music would be.
        EXPECT_LT(AudioFixtures::rms(out, 0.2, 1), 0.01);
        EXPECT_NEAR(AudioFixtures::rms(out, 1.8, 0.5), kSineRms, 0.02);
    }
    // Music that is there is not named.
    FilmSound fine;
    fine.musicPath = sine(QStringLiteral("music.wav"), 7, 1000);
    const auto muxed = AudioMuxer::mux(in, fine, path(QStringLiteral("out.mp4")));
    ASSERT_TRUE(muxed);
    // An empty optional means that the music went into the film.
    EXPECT_FALSE(muxed->musicLeftOut);
}

TEST(AudioMuxerErrorTest, describesEachFailure)
{
    using E = AudioMuxer::MuxError;
    EXPECT_EQ(E::exportFailed(QStringLiteral("disk full")).description(), QStringLiteral("Export failed: disk full"));
    EXPECT_EQ(E::noVideoTrack().description(), QStringLiteral("Rendered video has no video track."));
    EXPECT_EQ(E::noAudioTrack().description(), QStringLiteral("Music file has no audio track."));
    // Callers can tell a stop from a real failure by this flag, without comparing texts.
    EXPECT_TRUE(E::cancelled().isCancelled());
    EXPECT_FALSE(E::exportFailed({}).isCancelled());
}

}  // namespace
