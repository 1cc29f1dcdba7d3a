/*
 * Checks the generator that makes a tone in place of speech, so its output can be worked out in
 * advance. The script's length sets the duration, the duration sets the number of samples, and the
 * WAV header and word timings must agree with both. The header is read byte by byte at fixed
 * offsets and the tone is recomputed from its formula.
 */
#include "Services/VoiceGenerator/DecodableAudio.h"
#include "Services/VoiceGenerator/StubVoiceGenerator.h"

#include <QtEndian>

#include <gtest/gtest.h>

namespace stubVoiceGeneratorTest {

// Reads at a byte offset without a bounds check, so callers confirm the size first.
quint32 u32(const QByteArray& bytes, int at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

quint16 u16(const QByteArray& bytes, int at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

TEST(StubVoiceGenerator, WritesACanonicalMonoWavAsLongAsTheScript)
{
    // The duration is characters / 14, held between 3 and 30 seconds: 140 gives 10, 20 would give
    // 1.4 and is raised to 3, and 700 would give 50 and is cut to 30.
    const QList<std::pair<int, double>> cases = {{0, 3}, {20, 3}, {42, 3}, {140, 10}, {700, 30}, {2000, 30}};
    for (const auto& [characters, seconds] : cases) {
        SCOPED_TRACE(characters);
        const auto wav = StubVoiceGenerator().generate({QString(characters, u'a'), "v"});
        ASSERT_TRUE(wav);
        const quint32 samples = quint32(seconds * 44100);
        // A 44-byte header comes before two bytes per sample, so 3 seconds is 132300 samples and
        // 264644 bytes. Stopping here on a mismatch keeps the reads below inside the buffer.
        ASSERT_EQ(wav->size(), 44 + 2 * qsizetype(samples));
        EXPECT_EQ(wav->left(4), "RIFF");
        // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36 plus the samples.
        EXPECT_EQ(u32(*wav, 4), 2 * samples + 36);
        EXPECT_EQ(wav->mid(8, 8), "WAVEfmt ");
        EXPECT_EQ(u32(*wav, 16), 16u);
        EXPECT_EQ(u16(*wav, 20), 1);
        EXPECT_EQ(u16(*wav, 22), 1);
        EXPECT_EQ(u32(*wav, 24), 44100u);
        EXPECT_EQ(u32(*wav, 28), 88200u);
        EXPECT_EQ(u16(*wav, 32), 2);
        EXPECT_EQ(u16(*wav, 34), 16);
        EXPECT_EQ(wav->mid(36, 4), "data");
        EXPECT_EQ(u32(*wav, 40), 2 * samples);
    }
    // Characters are counted as the reader sees them: an accented letter made of two code points is one.
    EXPECT_DOUBLE_EQ(StubVoiceGenerator::durationSeconds(QString(56, u'a')), 4);
    EXPECT_DOUBLE_EQ(StubVoiceGenerator::durationSeconds(QString("e\u0301").repeated(56)), 4);
}

TEST(StubVoiceGenerator, TheToneFollowsItsFormulaAndDecodes)
{
    const QByteArray wav = *StubVoiceGenerator().generate({"Hello", "v"});
    const auto sampleAt = [&](int i) { return qFromLittleEndian<qint16>(wav.constData() + 44 + 2 * i); };
    EXPECT_EQ(sampleAt(0), 0);
    // "Hello" lasts the minimum 3 seconds, so index 50000 lies inside its 132300 samples. The peak
    // is 0.4 * 30000 = 12000, which fits 16 bits, and the cast drops the fraction.
    for (int i : {1, 100, 4410, 50000}) {
        const double t = i / 44100.0;
        const double v = std::sin(2 * M_PI * 160 * t * (1 + 0.02 * std::sin(2 * M_PI * 5 * t))) * 0.4
            * (0.6 + 0.4 * std::sin(2 * M_PI * 3 * t));
        EXPECT_EQ(sampleAt(i), qint16(v * 30000)) << i;
    }

    EXPECT_TRUE(DecodableAudio::check(wav));
}

TEST(StubVoiceGenerator, WordsShareTheTakeEvenly)
{
    const auto take = StubVoiceGenerator().generateWithTimings({"One two six", "v"});
    ASSERT_TRUE(take);
    ASSERT_TRUE(take->words);
    // Eleven characters give 3 seconds, so three words get one second each, and a word ends after
    // 80% of its share.
    const QList<WordTiming> expected = {{"One", 0, 0.8}, {"two", 1, 1.8}, {"six", 2, 2.8}};
    ASSERT_EQ(take->words->size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(take->words->at(i).text, expected[i].text);
        EXPECT_DOUBLE_EQ(take->words->at(i).start, expected[i].start);
        EXPECT_DOUBLE_EQ(take->words->at(i).end, expected[i].end);
    }
    EXPECT_EQ(take->audio, *StubVoiceGenerator().generate({"One two six", "v"}));

    const auto spread = StubVoiceGenerator().generateWithTimings({QString(140, u'x') + "\n\tlast", "v"});
    ASSERT_TRUE(spread->words);
    ASSERT_EQ(spread->words->size(), 2);
    // 140 letters, two separators and "last" make 146 characters; the second of two words starts
    // halfway through 146 / 14 seconds.
    EXPECT_DOUBLE_EQ(spread->words->at(1).start, 146 / 14.0 / 2);

    // Spaces alone still yield audio, but the timings are absent rather than an empty list.
    const auto blank = StubVoiceGenerator().generateWithTimings({"     ", "v"});
    ASSERT_TRUE(blank);
    EXPECT_FALSE(blank->audio.isEmpty());
    EXPECT_FALSE(blank->words);
}

}  // namespace stubVoiceGeneratorTest
