/*
 * Covers the way from timed speech to captions: single characters with times are joined into
 * words, words are saved to and loaded from a JSON file beside the audio, and words are cut into
 * phrases. The file tests work in a temporary folder and create no audio, as just its path is
 * used. The phrase and word tests compare expected times in seconds with the results of plain
 * function calls.
 */
#include "Support/SpokenCaptions.h"

#include "support/NamedPipe.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>
#include <tuple>

namespace {

class SpokenCaptionsTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Has to stay below dir, since members are initialised in the order they are declared and this
    // one uses dir's path.
    QString audio = dir.filePath(QStringLiteral("take 1.m4a"));

    // Goes past save() so that a test can place any bytes. Each call replaces the earlier content,
    // and a failed assertion here leaves this helper but not the calling test.
    void writeSidecar(const QByteArray& bytes) const
    {
        QFile file(SpokenCaptions::sidecarPath(audio));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
};

}  // namespace

TEST_F(SpokenCaptionsTest, sidecarSitsBesideTheAudioAndKeepsItsWholeName)
{
    // The ending is added to the full name, so recordings that differ just in their extension get
    // separate sidecars.
    EXPECT_EQ(SpokenCaptions::sidecarPath(QStringLiteral("/m/voice.take.m4a")),
              QStringLiteral("/m/voice.take.m4a.timings.json"));
}

TEST_F(SpokenCaptionsTest, savedWordsLoadBackEqualAndAnEmptyListIsNotAMissingSidecar)
{
    EXPECT_FALSE(SpokenCaptions::load(audio));

    // A third has no exact decimal form and é is not ASCII, so both the digits and the encoding
    // have to survive for the exact comparison to hold.
    const QList<WordTiming> words{{QStringLiteral("Welcome"), 0, 0.4},
                                  {QStringLiteral("home."), 0.5, 0.9},
                                  {QStringLiteral("Café,"), 1.0 / 3.0, 12.125}};
    ASSERT_TRUE(SpokenCaptions::save(words, audio));
    EXPECT_EQ(SpokenCaptions::load(audio), words);

    // Compact, one object of exactly three keys per word.
    QFile file(SpokenCaptions::sidecarPath(audio));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_FALSE(bytes.contains('\n'));
    const QJsonArray array = QJsonDocument::fromJson(bytes).array();
    ASSERT_EQ(array.size(), 3);
    // QJsonObject gives its keys in alphabetical order, not in the order of the file.
    EXPECT_EQ(array.at(1).toObject().keys(), (QStringList{"end", "start", "text"}));

    // Overwrites the words with an empty array, which loads as a list without words, whereas the
    // missing file at the top gave no list at all.
    ASSERT_TRUE(SpokenCaptions::save({}, audio));
    EXPECT_EQ(SpokenCaptions::load(audio), QList<WordTiming>{});
}

TEST_F(SpokenCaptionsTest, aMalformedSidecarLoadsAsNothingRatherThanAPartialList)
{
    // In the first two cases one word is fine and the other is not; the good one must not come
    // through alone.
    const char* cases[] = {
        R"([{"text":"a","start":0,"end":1},{"text":"b","start":1}])",       // one word without "end"
        R"([{"text":"a","start":0,"end":1},{"text":"b","start":"1","end":2}])",  // a time as a string
        R"([{"text":"a","start":0,"end":null}])",
        R"([{"text":3,"start":0,"end":1}])",
        R"([{"text":"a","start":0,"end":1}, 7])",
        R"({"text":"a","start":0,"end":1})",  // an object, not an array
        R"([{"text":"a","start":0,"end":1})",  // cut short
        "",
    };
    for (const char* bytes : cases) {
        writeSidecar(bytes);
        EXPECT_FALSE(SpokenCaptions::load(audio)) << bytes;
    }
    // Keys in any order and with white space still read.
    writeSidecar(R"([ { "end": 1.5, "text": "a", "start": 1 } ])");
    EXPECT_EQ(SpokenCaptions::load(audio), (QList<WordTiming>{{QStringLiteral("a"), 1, 1.5}}));
}

TEST_F(SpokenCaptionsTest, onlyARegularFileOfPlausibleSizeIsRead)
{
    const NamedPipe pipe(SpokenCaptions::sidecarPath(audio));
    ASSERT_TRUE(pipe.made());
    std::optional<QList<WordTiming>> loaded;
    // Opening a named pipe for reading can wait forever for a writer, so the load runs under a
    // time limit and a hang becomes a failure.
    EXPECT_TRUE(pipe.returnsWithin(std::chrono::seconds(5), [&] { loaded = SpokenCaptions::load(audio); }));
    EXPECT_FALSE(loaded);

    const QString folderAudio = dir.filePath(QStringLiteral("folder.m4a"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.m4a.timings.json")));
    EXPECT_FALSE(SpokenCaptions::load(folderAudio));

    // A valid array padded with spaces past the limit.
    const QString bigAudio = dir.filePath(QStringLiteral("big.m4a"));
    QFile big(SpokenCaptions::sidecarPath(bigAudio));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // The two brackets make the file 2 bytes larger than the limit. The JSON itself is valid, so a
    // refusal can come from the size alone.
    big.write("[");
    big.write(QByteArray(SpokenCaptions::kMaxSidecarBytes, ' '));
    big.write("]");
    // Flushes the buffered bytes, so that load meets the full size.
    big.close();
    EXPECT_FALSE(SpokenCaptions::load(bigAudio));
}

TEST_F(SpokenCaptionsTest, aFailedSaveIsReportedAndKeepsTheOlderSidecar)
{
    const QList<WordTiming> older{{QStringLiteral("Hi"), 0, 0.2}};
    ASSERT_TRUE(SpokenCaptions::save(older, audio));
    // JSON has no way to write NaN, so this save cannot succeed.
    const auto failed =
        SpokenCaptions::save({{QStringLiteral("x"), 0, std::numeric_limits<double>::quiet_NaN()}}, audio);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().path, SpokenCaptions::sidecarPath(audio));
    EXPECT_EQ(SpokenCaptions::load(audio), older);

    // Nothing created the folder, and save does not create it either.
    EXPECT_FALSE(SpokenCaptions::save(older, dir.filePath(QStringLiteral("gone/take.m4a"))));
}

namespace {

QList<WordTiming> spokenWords(std::initializer_list<std::tuple<const char*, double, double>> words)
{
    QList<WordTiming> list;
    for (const auto& [text, start, end] : words)
        list.append({QString::fromUtf8(text), start, end});
    return list;
}

struct PhraseCase {
    const char* name;
    QList<WordTiming> words;
    QList<TimedTextSpan> phrases;
};

}  // namespace

TEST(SpokenPhrasesTest, wordsAreCutAtPausesSentenceEndsCommasAndFiveWords)
{
    const auto span = [](const char* text, double start, double end) {
        return TimedTextSpan{QString::fromUtf8(text), start, end};
    };
    // A phrase ends 0.9 s after its last word or when the next phrase starts, whichever is sooner:
    // "home." ends at 0.9 but "Four" starts at 1.0, giving 1.0; "views" ends at 1.0 and the next
    // word starts at 2.0, giving 1.9. The pause from 0.5 to 0.95 is just 0.45 and does not break,
    // while 1.0 to 1.4501 does. A comma on the first word does not close a phrase, but a semicolon
    // there does.
    const PhraseCase cases[] = {
        {"sentence end, then the tail held to the next phrase",
         spokenWords({{"Welcome", 0, 0.4}, {"home.", 0.5, 0.9}, {"Four", 1.0, 1.3}, {"bedrooms", 1.4, 1.9},
                      {"with", 2.0, 2.2}, {"a", 2.3, 2.35}, {"pool", 2.4, 2.8}, {"and", 2.9, 3.0},
                      {"more", 3.1, 3.4}}),
         {span("Welcome home.", 0, 1.0), span("Four bedrooms with a pool", 1.0, 2.9), span("and more", 2.9, 4.3)}},
        {"a pause above the limit",
         spokenWords({{"Stunning", 0, 0.5}, {"views", 0.6, 1.0}, {"everywhere", 2.0, 2.6}}),
         {span("Stunning views", 0, 1.9), span("everywhere", 2.0, 3.5)}},
        {"a lone leading comma carries on, a second one closes",
         spokenWords({{"Granite,", 0, 0.5}, {"steel,", 0.6, 1.0}, {"done", 1.1, 1.4}}),
         {span("Granite, steel,", 0, 1.1), span("done", 1.1, 2.3)}},
        {"a pause exactly at the limit does not break",
         spokenWords({{"a", 0, 0.5}, {"b", 0.95, 1.0}, {"c", 1.4501, 1.5}}),
         {span("a b", 0, 1.4501), span("c", 1.4501, 2.4)}},
        {"six words make five and one",
         spokenWords({{"1", 0, 0.1}, {"2", 0.2, 0.3}, {"3", 0.4, 0.5}, {"4", 0.6, 0.7}, {"5", 0.8, 0.9},
                      {"6", 1.0, 1.1}}),
         {span("1 2 3 4 5", 0, 1.0), span("6", 1.0, 2.0)}},
        {"semicolon, colon and ellipsis end sentences",
         spokenWords({{"one;", 0, 0.1}, {"two:", 0.2, 0.3}, {"three\u2026", 0.4, 0.5}, {"four", 0.6, 0.7}}),
         {span("one;", 0, 0.2), span("two:", 0.2, 0.4), span("three\u2026", 0.4, 0.6), span("four", 0.6, 1.6)}},
        {"nothing", {}, {}},
    };
    for (const PhraseCase& c : cases) {
        // Five words at most, a break at pauses above 0.45 s, and a tail of at most 0.9 s.
        const QList<TimedTextSpan> phrases = SpokenCaptions::chunk(c.words, 5, 0.45, 0.9);
        ASSERT_EQ(phrases.size(), c.phrases.size()) << c.name;
        for (qsizetype i = 0; i < phrases.size(); ++i) {
            EXPECT_EQ(phrases[i].text, c.phrases[i].text) << c.name;
            EXPECT_NEAR(phrases[i].start, c.phrases[i].start, 1e-9) << c.name;
            EXPECT_NEAR(phrases[i].end, c.phrases[i].end, 1e-9) << c.name;
        }
    }
}

TEST(SpokenPhrasesTest, spansUseTheRenderSettingsAndMoveEveryPhraseByTheOffset)
{
    const QList<WordTiming> words =
        spokenWords({{"Stunning", 0, 0.5}, {"views", 0.6, 1.0}, {"everywhere", 2.0, 2.6}});
    // Same words as in the pause case above, so the phrases 0 to 1.9 and 2.0 to 3.5 should come
    // back 3.5 later: 1.9 + 3.5 = 5.4.
    const QList<TimedTextSpan> moved = SpokenCaptions::spans(words, 3.5);
    ASSERT_EQ(moved.size(), 2);
    EXPECT_DOUBLE_EQ(moved[0].start, 3.5);
    EXPECT_DOUBLE_EQ(moved[0].end, 5.4);
    EXPECT_DOUBLE_EQ(moved[1].end, 3.5 + 3.5);
    EXPECT_TRUE(SpokenCaptions::spans({}, 3.5).isEmpty());
}

TEST(SpokenWordsTest, charactersJoinIntoWordsAtWhiteSpaceKeepingTheirPunctuation)
{
    struct Case {
        const char* name;
        // One list item is one character, however many code units it has: the house symbol takes
        // two in a QString but has one start and one end.
        QStringList characters;
        QList<WordTiming> words;
    };
    // Character i starts at i / 10 s and ends a tenth later.
    const Case cases[] = {
        {"apostrophe and full stop stay in their word; the last word needs no space after it",
         {"H", "i", " ", "y", "'", "a", "l", "l", "."},
         {{QStringLiteral("Hi"), 0, 0.2}, {QStringLiteral("y'all."), 0.3, 0.9}}},
        {"leading, trailing and repeated white space and line breaks make no empty words",
         {" ", "\n", "a", " ", " ", "\t", "b", "c", "\r\n", "\u00a0", "d", " "},
         {{QStringLiteral("a"), 0.2, 0.3}, {QStringLiteral("bc"), 0.6, 0.8}, {QStringLiteral("d"), 1.0, 1.1}}},
        {"a character of several code points is one character",
         {"\u00e9", "\U0001F3E1", ","},
         {{QStringLiteral("\u00e9\U0001F3E1,"), 0, 0.3}}},
        {"only white space", {" ", "\n"}, {}},
        {"nothing", {}, {}},
    };
    // "Hi" is characters 0 and 1, so 0 to 0.2; "y'all." is 3 to 8, so it starts at 0.3 and ends
    // with its full stop at 0.9. The no-break space and the pair of carriage return and line feed
    // count as white space too.
    for (const Case& c : cases) {
        QList<double> starts, ends;
        for (qsizetype i = 0; i < c.characters.size(); ++i) {
            starts.append(double(i) / 10);
            ends.append(double(i + 1) / 10);
        }
        const QList<WordTiming> got = SpokenCaptions::words(c.characters, starts, ends);
        ASSERT_EQ(got.size(), c.words.size()) << c.name;
        for (qsizetype i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].text, c.words[i].text) << c.name;
            EXPECT_NEAR(got[i].start, c.words[i].start, 1e-9) << c.name;
            EXPECT_NEAR(got[i].end, c.words[i].end, 1e-9) << c.name;
        }
    }
}

TEST(SpokenWordsTest, anAlignmentWhoseListsDifferInLengthGivesNoWords)
{
    const QStringList characters{"H", "i"};
    const QList<double> two{0, 0.1};
    const QList<double> three{0, 0.1, 0.2};
    // Too many starts, too many ends, then too few characters: the lists are matched by position,
    // so a different length leaves no reliable pairing.
    EXPECT_TRUE(SpokenCaptions::words(characters, three, two).isEmpty());
    EXPECT_TRUE(SpokenCaptions::words(characters, two, three).isEmpty());
    EXPECT_TRUE(SpokenCaptions::words({"H"}, two, two).isEmpty());
    // With equal lengths the same characters give a word, so the empty results above come from the
    // lengths.
    EXPECT_EQ(SpokenCaptions::words(characters, two, {0.1, 0.2}), (QList<WordTiming>{{QStringLiteral("Hi"), 0, 0.2}}));
}
