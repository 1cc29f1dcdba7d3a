#include "Platform/Media/AdmittedMedia.h"
#include "Platform/Media/MediaAudio.h"
#include "Platform/Media/MediaDamage.h"
#include "Platform/Media/MediaProbe.h"
#include "Platform/Media/MediaReadProcess.h"
#include "support/ClickTrack.h"
#include "support/MediaFixtures.h"
#include "support/MediaShapes.h"

#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

class MediaSoundTest : public MediaFixtures::ClipFolderTest {
protected:
    void SetUp() override { AdmittedMedia::forgetAll(); }
    void TearDown() override { AdmittedMedia::forgetAll(); }
};

double rootMeanSquare(const std::vector<float>& samples)
{
    double sum = 0;
    for (float s : samples)
        sum += double(s) * s;
    return samples.empty() ? 0 : std::sqrt(sum / double(samples.size()));
}

}  // namespace

// A camera's or a recorder's Dolby Digital and Dolby Digital Plus surround is sound FFmpeg's own
// decoders read: the clip is taken, and its sound comes remixed to the form asked, as AAC's does.
TEST_F(MediaSoundTest, aClipOfSurroundSoundItsDecodersReadIsTaken)
{
    for (const char* encoder : {"ac3", "eac3"}) {
        SCOPED_TRACE(encoder);
        MediaShapes::EncodedClip shape;
        shape.stretches = {MediaShapes::Stretch{QSize(64, 48), 10}};
        shape.soundEncoder = encoder;
        shape.soundChannels = 6;
        const QString file = MediaShapes::encodeClip(path(QStringLiteral("%1.mov").arg(QLatin1String(encoder))), shape);
        ASSERT_FALSE(file.isEmpty());

        const auto probed = Media::probe(file);
        ASSERT_TRUE(probed) << probed.error().detail.toStdString();
        ASSERT_TRUE(probed->hasVideo());
        ASSERT_TRUE(probed->firstAudio());
        EXPECT_EQ(probed->firstAudio()->codec, QLatin1String(encoder));
        EXPECT_EQ(probed->firstAudio()->channels, 6);
        EXPECT_TRUE(MediaReadProcess::openAdmitted(file).has_value());

        const auto sound = Media::decodeAudio(file, MediaAudioRequest{48000, 2, 0, std::nullopt});
        ASSERT_TRUE(sound) << sound.error().detail.toStdString();
        EXPECT_EQ(sound->channels, 2);
        EXPECT_NEAR(sound->durationSeconds(), 1.0, 0.1);
        EXPECT_GT(rootMeanSquare(sound->samples), 0.05) << "the tone is heard";
        EXPECT_EQ(sound->silencedSamples, 0);
    }
}

// Float samples that are no number or infinite come as silence where they lie, counted, and the
// rest of the sound as it is: none reaches a resampler, a mix or an encoder.
TEST_F(MediaSoundTest, samplesThatAreNoNumberComeAsSilence)
{
    const QString damaged =
        ClickTrack::write(path(QStringLiteral("damaged.wav")), {.bpm = 120, .seconds = 3, .notFiniteEvery = 50});
    const QString whole = ClickTrack::write(path(QStringLiteral("whole.wav")), {.bpm = 120, .seconds = 3});
    ASSERT_FALSE(damaged.isEmpty());
    ASSERT_FALSE(whole.isEmpty());
    for (const MediaAudioRequest& request : {MediaAudioRequest{44100, 1, 0, std::nullopt}, MediaAudioRequest{}}) {
        SCOPED_TRACE(request.sampleRate);
        const auto read = Media::decodeAudio(damaged, request);
        const auto clean = Media::decodeAudio(whole, request);
        ASSERT_TRUE(read) << read.error().detail.toStdString();
        ASSERT_TRUE(clean);
        EXPECT_TRUE(std::all_of(read->samples.begin(), read->samples.end(), [](float s) { return std::isfinite(s); }));
        EXPECT_EQ(read->decodedSamples, 3 * 44100);
        EXPECT_EQ(read->silencedSamples, 3 * 44100 / 50);
        EXPECT_EQ(clean->silencedSamples, 0);
        EXPECT_NEAR(rootMeanSquare(read->samples), rootMeanSquare(clean->samples), 0.02);
    }
}

// A stretch of sound lost to damage is heard as silence where it lay, and named: the file lasts
// its times' span, and the sound after the stretch keeps its place. Thirty seconds of AAC in M4A
// with the frames from 10 s to 15 s zeroed.
TEST_F(MediaSoundTest, aDamagedStretchOfSoundIsSilenceWhereItLay)
{
    const QString file = MediaShapes::writeBareSound(path(QStringLiteral("beats.m4a")), "ipod", "aac", 30, 120);
    ASSERT_FALSE(file.isEmpty());
    const QList<QPair<qint64, int>> frames = MediaShapes::samplesOf(file);
    ASSERT_GT(frames.size(), 600);  // 1024 samples a frame at 48 kHz
    QFile bytes(file);
    ASSERT_TRUE(bytes.open(QIODevice::ReadWrite));
    const auto frameAt = [](double seconds) { return qsizetype(std::lround(seconds * 48000 / 1024)); };
    for (qsizetype i = frameAt(10); i < frameAt(15); ++i)
        ASSERT_TRUE(bytes.seek(frames[i].first) && bytes.write(QByteArray(frames[i].second, '\0')) == frames[i].second);
    bytes.close();

    std::stop_source render;
    const auto heard = std::make_shared<MediaDamageNotes::Collector>();
    const MediaDamageNotes::Listening listening(heard, render.get_token());
    const auto sound = Media::decodeAudio(file, MediaAudioRequest{48000, 1, 0, std::nullopt}, render.get_token());
    ASSERT_TRUE(sound) << sound.error().detail.toStdString();
    EXPECT_NEAR(sound->durationSeconds(), 30.0, 0.1);
    // A click at 20 s is heard at 20 s, and the lost stretch is silent.
    const auto loudness = [&](double from, double to) {
        const auto first = sound->samples.begin() + qsizetype(from * 48000);
        return rootMeanSquare(std::vector<float>(first, first + qsizetype((to - from) * 48000)));
    };
    EXPECT_GT(loudness(20.0, 20.02), 0.1);
    EXPECT_LT(loudness(20.1, 20.4), 0.01);
    EXPECT_LT(loudness(11, 14), 0.001);
    const QStringList notes = heard->texts();
    ASSERT_EQ(notes.size(), 1);
    EXPECT_TRUE(notes[0].startsWith(QStringLiteral("“beats.m4a” is damaged in its sound from 10.0 s to 1"))) << notes[0].toStdString();
    EXPECT_TRUE(notes[0].endsWith(QStringLiteral(": silence is heard over it"))) << notes[0].toStdString();
}

// A stretch lost at the sound's start or end is silence there too: the file lasts its times' span,
// its beats keep their places, and its length is what is heard. Thirty seconds of AAC in M4A with
// its first or last two seconds of frames zeroed.
TEST_F(MediaSoundTest, soundLostAtItsStartOrEndIsSilenceThere)
{
    struct Case {
        const char* name;
        double from;
        double to;
    };
    for (const Case& c : {Case{"start.m4a", 0, 2}, Case{"end.m4a", 28, 30}}) {
        SCOPED_TRACE(c.name);
        const QString file = MediaShapes::writeBareSound(path(QString::fromLatin1(c.name)), "ipod", "aac", 30, 120);
        ASSERT_FALSE(file.isEmpty());
        const QList<QPair<qint64, int>> frames = MediaShapes::samplesOf(file);
        QFile bytes(file);
        ASSERT_TRUE(bytes.open(QIODevice::ReadWrite));
        const auto frameAt = [](double seconds) { return qsizetype(std::lround(seconds * 48000 / 1024)); };
        for (qsizetype i = frameAt(c.from); i < std::min(frameAt(c.to), frames.size()); ++i)
            ASSERT_TRUE(bytes.seek(frames[i].first) && bytes.write(QByteArray(frames[i].second, '\0')) == frames[i].second);
        bytes.close();

        std::stop_source render;
        const auto heard = std::make_shared<MediaDamageNotes::Collector>();
        const MediaDamageNotes::Listening listening(heard, render.get_token());
        const auto sound = Media::decodeAudio(file, MediaAudioRequest{48000, 1, 0, std::nullopt}, render.get_token());
        ASSERT_TRUE(sound) << sound.error().detail.toStdString();
        EXPECT_NEAR(sound->durationSeconds(), 30.0, 0.1);
        // A click at 10 s is heard at 10 s.
        const auto first = sound->samples.begin() + qsizetype(10.0 * 48000);
        EXPECT_GT(rootMeanSquare(std::vector<float>(first, first + qsizetype(0.02 * 48000))), 0.1);
        const QStringList notes = heard->texts();
        ASSERT_EQ(notes.size(), 1);
        EXPECT_TRUE(notes[0].endsWith(QStringLiteral(": silence is heard over it"))) << notes[0].toStdString();
    }
}

// A jump in the sound's times past what a file lacks (a recording joined to another, a clock set
// part way) is told as a jump, and the sound after it is heard straight on: a 4 s file lasts 4 s,
// not hours or a minute of silence more. A skip of seconds is a stretch the file lacks, heard as
// silence.
TEST_F(MediaSoundTest, aJumpInTheSoundsTimesIsToldAndTheSoundGoesStraightOn)
{
    struct Case {
        const char* name;
        double jumpSeconds;
        double heardSeconds;
        const char* note;
    };
    const Case cases[] = {
        {"minutes.m4a", 200, 4, "“minutes.m4a” has the times of its sound jump by 3.3 min at 2.0 s: the sound after each is "
                                "heard straight on"},
        {"hours.m4a", 36000, 4, "“hours.m4a” has the times of its sound jump by 10 h at 2.0 s: the sound after each is heard "
                                "straight on"},
        {"seconds.m4a", 5, 9, "“seconds.m4a” is damaged in its sound from 2.0 s to 7.0 s: silence is heard over it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file =
            MediaShapes::writeBareSound(path(QString::fromLatin1(c.name)), "ipod", "aac", 4, 0, 2, c.jumpSeconds);
        ASSERT_FALSE(file.isEmpty());
        std::stop_source render;
        const auto heard = std::make_shared<MediaDamageNotes::Collector>();
        const MediaDamageNotes::Listening listening(heard, render.get_token());
        const auto sound = Media::decodeAudio(file, MediaAudioRequest{48000, 1, 0, std::nullopt}, render.get_token());
        ASSERT_TRUE(sound) << sound.error().detail.toStdString();
        EXPECT_NEAR(sound->durationSeconds(), c.heardSeconds, 0.1);
        const auto loudness = [&](double from, double to) {
            const auto first = sound->samples.begin() + qsizetype(from * 48000);
            return rootMeanSquare(std::vector<float>(first, first + qsizetype((to - from) * 48000)));
        };
        EXPECT_GT(loudness(0.5, 1.5), 0.1);
        EXPECT_GT(loudness(c.heardSeconds - 1.5, c.heardSeconds - 0.5), 0.1);
        EXPECT_EQ(heard->texts(), QStringList{QString::fromUtf8(c.note)});
    }
}
