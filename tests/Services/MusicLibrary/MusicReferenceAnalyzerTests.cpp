/*
 * Checks how a piece of music is turned into a few words about tempo, energy and dynamics for use
 * in a prompt. The descriptor tests feed measured numbers straight into descriptors(), which pins
 * the thresholds without any audio. The analyzer tests write real WAV files into a temporary
 * folder and go through analyze(), from decoding to wording. The last test runs the same analysis
 * through a task queue and checks on which thread the answer arrives.
 */
#include "Services/MusicLibrary/MusicReferenceAnalyzer.h"

#include "Services/MusicGenerator/StubMusicGenerator.h"
#include "Services/VoiceGenerator/MonoWav.h"
#include "support/AudioFixtures.h"
#include "support/ClickTrack.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cmath>

using MusicReferenceAnalyzer::descriptors;

namespace {

struct Words {
    const char* tempo;
    const char* energy;
    const char* dynamics;
};

// Uses EXPECT throughout, so a failing case reports each wrong word and not just the first.
void expectWords(const MusicReference& reference, const Words& words)
{
    EXPECT_EQ(reference.tempoWord, QString::fromUtf8(words.tempo));
    EXPECT_EQ(reference.energyWord, QString::fromUtf8(words.energy));
    EXPECT_EQ(reference.dynamicsWord, QString::fromUtf8(words.dynamics));
}

TEST(MusicReferenceDescriptors, wordsFollowStrictThresholdsInOrder)
{
    // Rows sit on or just beside the limits. A tempo of 0.5 counts as none while 1 is slow; 85,
    // 110 and 130 already belong to the faster word. An rms of 0.0499 is soft and 0.05 moderate,
    // and 0.14 is already strong.
    const struct {
        std::optional<double> bpm;
        // Build is looked at before variation: 1.36 is building while 1.35 is not, and 0.7499 is
        // settling while 0.75 is not. In the row with 0.46 and 0.75 build decides nothing, so the
        // variation, just over 0.45, gives "dynamic, ebbing and swelling".
        double rms, cv, build;
        Words words;
    } cases[] = {
        {72, 0.03, 0.2, 1.0, {"slow and spacious", "soft, understated", "steady, consistent"}},
        {120, 0.2, 0.3, 1.6, {"upbeat", "strong, driving", "gently building"}},
        {std::nullopt, 0.1, 0.2, 1.0, {"free-tempo", "moderate", "steady, consistent"}},
        {0.5, 0.1, 0.2, 1.0, {"free-tempo", "moderate", "steady, consistent"}},
        {1, 0.05, 0.45, 1.35, {"slow and spacious", "moderate", "steady, consistent"}},
        {85, 0.14, 0.46, 0.75, {"mid-tempo", "strong, driving", "dynamic, ebbing and swelling"}},
        {110, 0.0499, 0.2, 0.7499, {"upbeat", "soft, understated", "settling, tapering"}},
        {130, 0.1, 0.9, 1.36, {"fast and driving", "moderate", "gently building"}},  // building beats variation
    };
    for (const auto& c : cases) {
        // Rows without a tempo are traced as -1.
        SCOPED_TRACE(c.bpm.value_or(-1));
        const MusicReference reference = descriptors(c.bpm, c.rms, c.cv, c.build);
        // The measured tempo is passed through untouched even where the word denies it: the 0.5
        // row keeps its bpm and still reads "free-tempo".
        EXPECT_EQ(reference.bpm, c.bpm);
        expectWords(reference, c.words);
    }
}

TEST(MusicReferenceDescriptors, summaryAndPromptClauseRoundTheTempoOrNameItsAbsence)
{
    const MusicReference measured = descriptors(119.5, 0.2, 0.3, 1.6);
    EXPECT_EQ(measured.summary(), QStringLiteral("120 BPM · strong, driving · gently building"));
    EXPECT_EQ(measured.promptClause(),
              QStringLiteral("Match this reference feel: around 120 BPM (upbeat), strong, driving overall energy, "
                             "gently building arrangement."));

    // Without a tempo the word stands alone; the "around N BPM" part and its brackets disappear
    // from the clause.
    const MusicReference free = descriptors(std::nullopt, 0.01, 0.1, 1.0);
    EXPECT_EQ(free.summary(), QStringLiteral("free-tempo · soft, understated · steady, consistent"));
    EXPECT_EQ(free.promptClause(), QStringLiteral("Match this reference feel: free-tempo, soft, understated overall "
                                                  "energy, steady, consistent arrangement."));
}

class MusicReferenceAnalyzerTest : public ::testing::Test {
protected:
    // Each test gets its own folder, removed with the fixture, so two tests can both write a
    // clicks.wav.
    QTemporaryDir dir;

    QString tone(const char* name, AudioFixtures::Tone tone) const
    {
        return AudioFixtures::writeWav(dir.filePath(QString::fromUtf8(name)), tone);
    }
};

TEST_F(MusicReferenceAnalyzerTest, aClickTrackIsNamedByItsTempo)
{
    const QString path = ClickTrack::write(dir.filePath(QStringLiteral("clicks.wav")), {.bpm = 120, .seconds = 20});
    const auto reference = MusicReferenceAnalyzer::analyze(path);
    ASSERT_TRUE(reference);
    ASSERT_TRUE(reference->bpm);
    EXPECT_NEAR(*reference->bpm, 120, 8);
    EXPECT_EQ(reference->tempoWord, QStringLiteral("upbeat"));
    // The summary opens with the rounded tempo, which makes this stricter than the tolerance
    // above: a result of 115 is within 8 of 120 but fails here.
    EXPECT_TRUE(reference->summary().startsWith(QStringLiteral("12")));
}

TEST_F(MusicReferenceAnalyzerTest, theOfflineMusicBedIsNamedByItsKickEveryHalfSecond)
{
    // A kick every half second is 120 beats a minute, so the generator's own output doubles as a
    // test signal with a known tempo.
    const auto bed = StubMusicGenerator().generate({QStringLiteral("bed"), 30'000, true});
    ASSERT_TRUE(bed);
    const QString path = dir.filePath(QStringLiteral("bed.wav"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(*bed);
    // Closing flushes the buffered bytes; analyze() opens the path separately and could otherwise
    // read a cut-off file.
    file.close();
    const auto reference = MusicReferenceAnalyzer::analyze(path);
    ASSERT_TRUE(reference);
    ASSERT_TRUE(reference->bpm);
    EXPECT_NEAR(*reference->bpm, 120, 8);
    EXPECT_FALSE(reference->summary().isEmpty());
}

TEST_F(MusicReferenceAnalyzerTest, onlyTheFirstNinetySecondsAreJudged)
{
    // A quiet hum for 90 s, then a loud one: the opening decides.
    std::vector<qint16> samples(size_t(MonoWav::sampleRate) * 100);
    for (size_t i = 0; i < samples.size(); ++i) {
        // A sine of amplitude 0.02 has an rms of about 0.014, far below the 0.05 where "soft"
        // ends. If the last ten seconds at 0.9 were counted, the rms of the whole would be about
        // 0.2, which is "strong, driving".
        const double level = i < size_t(MonoWav::sampleRate) * 90 ? 0.02 : 0.9;
        samples[i] = MonoWav::sample(level * std::sin(2 * M_PI * 110 * double(i) / MonoWav::sampleRate), 32000);
    }
    const QString path = dir.filePath(QStringLiteral("late.wav"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(MonoWav::encode(samples));
    file.close();
    const auto reference = MusicReferenceAnalyzer::analyze(path);
    ASSERT_TRUE(reference);
    EXPECT_EQ(reference->energyWord, QStringLiteral("soft, understated"));
    EXPECT_EQ(reference->dynamicsWord, QStringLiteral("steady, consistent"));
}

// Two seconds are too short for a tempo yet give four half-second windows to judge loudness by.
TEST_F(MusicReferenceAnalyzerTest, loudnessOfTonesWithoutATempoGivesEnergyAndShape)
{
    using Shape = AudioFixtures::Tone::Shape;
    // The amplitudes are chosen well away from the limits: a sine of 0.5 has an rms near 0.35, and
    // levels of 0.02 and 0.1 fall in the soft and moderate bands. Silence has a mean loudness of
    // zero and must still come out as steady. At 1.6 s only three whole half-second windows fit,
    // so even an amplitude of 0.5 reads "moderate".
    const struct {
        const char* name;
        AudioFixtures::Tone tone;
        Words words;
    } cases[] = {
        {"loud.wav", {.seconds = 2, .shape = Shape::sine, .amplitude = 0.5, .frequency = 220},
         {"free-tempo", "strong, driving", "steady, consistent"}},
        {"quiet.wav", {.seconds = 2, .channels = 1, .shape = Shape::level, .amplitude = 0.02},
         {"free-tempo", "soft, understated", "steady, consistent"}},
        {"middle.wav", {.seconds = 2, .sampleRate = 44100, .shape = Shape::level, .amplitude = 0.1},
         {"free-tempo", "moderate", "steady, consistent"}},
        {"rising.wav", {.seconds = 2, .shape = Shape::rising, .amplitude = 0.2},
         {"free-tempo", "moderate", "gently building"}},
        {"silence.wav", {.seconds = 2, .shape = Shape::level, .amplitude = 0},
         {"free-tempo", "soft, understated", "steady, consistent"}},
        // Three windows are too few to judge: the loudness words stay at their defaults.
        {"short.wav", {.seconds = 1.6, .shape = Shape::level, .amplitude = 0.5},
         {"free-tempo", "moderate", "steady, consistent"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto reference = MusicReferenceAnalyzer::analyze(tone(c.name, c.tone));
        ASSERT_TRUE(reference);
        // A missing tempo does not cancel the reference; it is then built from loudness alone.
        EXPECT_FALSE(reference->bpm);
        expectWords(*reference, c.words);
        EXPECT_TRUE(reference->summary().startsWith(QStringLiteral("free-tempo")));
    }
}

TEST_F(MusicReferenceAnalyzerTest, withoutAudioOrTempoThereIsNoReference)
{
    // The name promises an mp3 but the content is markup, so the answer has to come from trying to
    // decode the file and not from its extension.
    const QString text = dir.filePath(QStringLiteral("notes.mp3"));
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<html>not music</html>");
    file.close();
    EXPECT_FALSE(MusicReferenceAnalyzer::analyze(text));
    EXPECT_FALSE(MusicReferenceAnalyzer::analyze(dir.filePath(QStringLiteral("missing.wav"))));
    // This tone is real audio, but one second gives neither a tempo nor enough loudness windows.
    // The 1.6 s tone above still yields a reference with default words, so the two cases enclose
    // the shortest length that is accepted.
    EXPECT_FALSE(MusicReferenceAnalyzer::analyze(tone("second.wav", {.seconds = 1, .amplitude = 0.5})));
}

TEST_F(MusicReferenceAnalyzerTest, theBackgroundCallAnswersOnTheMainThread)
{
    const QString path = ClickTrack::write(dir.filePath(QStringLiteral("clicks.wav")), {.bpm = 120, .seconds = 10});
    Tasks tasks(1);
    QObject receiver;
    // The outer optional tells whether the callback has run, the inner one whether it brought a
    // reference. With a single optional, "no answer yet" and "answered with nothing" would look
    // the same.
    std::optional<std::optional<MusicReference>> answered;
    QThread* answeredOn = nullptr;
    MusicReferenceAnalyzer::analyzeInBackground(tasks, path, &receiver,
                                                [&](std::optional<MusicReference> reference) {
                                                    answered = std::move(reference);
                                                    answeredOn = QThread::currentThread();
                                                });
    // Waiting for the task only ends the background work. The answer is delivered through the main
    // thread's event loop, which does not turn by itself in a test, so the loop below has to
    // process events. It stops at the answer or after 100 rounds of at most 50 ms, about five
    // seconds.
    tasks.waitForAll();
    for (int i = 0; i < 100 && !answered; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_TRUE(answered);
    EXPECT_EQ(answeredOn, QCoreApplication::instance()->thread());
    EXPECT_EQ(*answered, MusicReferenceAnalyzer::analyze(path));
}

}  // namespace
