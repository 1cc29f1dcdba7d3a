/*
 * Pins the exact cache keys that ClipKeys builds and the prices that ClipMetering reports when a
 * cached clip is reused. The key tests spell out the expected suffixes and descriptors, or hash
 * them again by hand, so a change of order, separator or number format fails them. The metering
 * tests put a recording hook into RenderPipeline for the length of one test, choose the price tier
 * through the settings and read back the recorded prices. Hook and locale belong to the whole
 * process, so the tests that change them put them back.
 */
#include "Services/Composition/ClipPlanning/ClipKeys.h"

#include "Services/Composition/ClipPlanning/ClipMetering.h"
#include "Services/Composition/RenderPipeline.h"
#include "Services/VideoGenerator/KlingPrompts.h"
#include "Services/VideoGenerator/KlingQualities.h"
#include "support/FakeVideoGenerator.h"
#include "support/TempAppRoot.h"

#include <QCryptographicHash>
#include <QLocale>
#include <QUuid>

#include <gtest/gtest.h>

#include <clocale>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// Kling's identity at two tiers; only the identity enters keys.
const FakeVideoGenerator keysStandard(QStringLiteral("kling-v3-std-cfg085"), QStringLiteral("kling"));
const FakeVideoGenerator keysPro(QStringLiteral("kling-v3-pro-cfg085"), QStringLiteral("kling"));

// The walkthrough prompt as the provider is sent it, character for character: a clip paid for
// under one wording is found only under that wording.
const QString keysPairPrompt = QStringLiteral(
    "Smoothly blend from the first image into the second as a single continuous camera move. Keep the room and "
    "every object — furniture, chairs, tables, dishes, light fixtures, décor — completely stable, consistent, and "
    "unchanged throughout; do NOT add, remove, move, recolor, or transform any object. Every mechanism is frozen: "
    "ceiling fans never rotate, recliners and adjustable furniture never shift or unfold, doors, drawers, and "
    "cabinets stay exactly as shown. Render ONLY what is in the source frames — invent nothing: no extra furniture, "
    "no ceiling fans, no fixtures; outdoors, nothing new enters the scene — no added plants, trees, vehicles, "
    "animals, or structures. Reflections in mirrors, windows, and glass show only the empty room — never a person "
    "or a camera. Locked-off, tripod-steady camera gliding at a perfectly CONSTANT HEIGHT, as if on a motorized "
    "slider on rails — absolutely no vertical bob, no rise-and-fall, no breathing or floating motion, no handheld "
    "shake or bounce. Slow, smooth, cinematic, seamless transition. No people, no text.");

// Hashes the bytes and then the descriptor in UTF-8, and gives lower-case hex, so that expected
// keys are built without ClipKeys.
QString keysSha256(const QByteArray& bytes, const QString& descriptor)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(bytes + descriptor.toUtf8(), QCryptographicHash::Sha256).toHex());
}

TEST(ClipKeysTest, TheCropSuffixNamesEveryCentreOnlyWhenAPortraitClipIsCutOffCentre)
{
    struct Case {
        bool portrait;
        QList<double> centers;
        QString suffix;
    };
    // A tiny shift does not count as off centre: 0.5009 gives no suffix, 0.6 does. Once one centre
    // counts, both are written, even one at 0.500. Three decimals are kept, so 0.3004 becomes
    // 0.300 and 0.3006 becomes 0.301.
    const Case cases[] = {
        {true, {0.5, 0.5}, ""},
        {true, {0.5, 0.5009}, ""},
        {true, {0.5, 0.6}, "|crop:0.500,0.600"},
        {true, {0.62, 0.5}, "|crop:0.620,0.500"},
        {false, {0.3}, ""},
        {true, {0.3}, "|crop:0.300"},
        {true, {0.3004}, "|crop:0.300"},
        {true, {0.3006}, "|crop:0.301"},
        {true, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::vector<double>(c.centers.begin(), c.centers.end())) + (c.portrait ? " portrait" : ""));
        EXPECT_EQ(ClipKeys::cropKeySuffix(c.portrait, c.centers), c.suffix);
    }
}

TEST(ClipKeysTest, TheSingleStillDescriptorAddsSeedAndCropWheneverTheyArePresent)
{
    struct Case {
        std::optional<qint64> seed;
        std::optional<double> crop;
        QString descriptor;
    };
    // A seed of 0 is still a seed and is written; just a missing one is left out. With both
    // present the seed comes before the crop.
    const Case cases[] = {
        {std::nullopt, std::nullopt, "drift"},
        {0, std::nullopt, "drift|seed:0"},
        {-7, std::nullopt, "drift|seed:-7"},
        {std::nullopt, 0.5, "drift|crop:0.500"},  // no threshold here, unlike b-roll and pairs
        {42, 0.3004, "drift|seed:42|crop:0.300"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.descriptor.toStdString());
        EXPECT_EQ(ClipKeys::stillDescriptor(QStringLiteral("drift"), c.seed, c.crop), c.descriptor);
    }
}

// The digest input is the stills' bytes and then the descriptor, nothing between, nothing after.
TEST(ClipKeysTest, KeysHashTheStillsAndTheWholeDescriptorByteForByte)
{
    const QByteArray a("still A");
    const QByteArray b("still B");
    const QString neg = KlingPrompts::negativePrompt();
    // The expected keys below take this prompt from the same function and could not notice a
    // change in it, so its ending is checked here.
    ASSERT_TRUE(neg.endsWith(QStringLiteral("low quality, people, text, watermark")));

    // For a walkthrough pair the prompt passed in is not used, and the fixed pair prompt is hashed
    // instead. The descriptor ends with the generator's two names, the seconds and the aspect,
    // which is 9:16 for portrait.
    EXPECT_EQ(ClipKeys::klingClipKey(a + b, true, QStringLiteral("ignored"), true, {0.5, 0.62}, 7, keysPro),
              keysSha256(a + b, "walkthrough:" + keysPairPrompt + "|neg:" + neg +
                                    "|cfg:0.85|crop:0.500,0.620|kling|kling-v3-pro-cfg085|7|9:16"));
    // In landscape the centre at 0.3 adds no crop part.
    EXPECT_EQ(ClipKeys::klingClipKey(a, false, BRollMoves::prompt(BRollMove::craneUp), false, {0.3}, 5, keysStandard),
              keysSha256(a, "broll:" + BRollMoves::prompt(BRollMove::craneUp) + "|neg:" + neg +
                                "|cfg:0.85|kling|kling-v3-std-cfg085|5|16:9"));
    // A missing prompt leaves nothing between "broll:" and "|neg:", yet both markers stay.
    EXPECT_EQ(ClipKeys::klingClipKey(a, false, std::nullopt, true, {0.5}, 12, keysStandard),
              keysSha256(a, "broll:|neg:" + neg + "|cfg:0.85|kling|kling-v3-std-cfg085|12|9:16"));
}

TEST(ClipKeysTest, KeysChangeWithEveryInputThatShapesTheClipAndNothingElse)
{
    const QByteArray a("still A");
    const QByteArray b("still B");
    const auto pair = [&](const QByteArray& bytes, bool portrait, QList<double> centers, int seconds,
                          const VideoGenerator& generator) {
        return ClipKeys::klingClipKey(bytes, true, std::nullopt, portrait, centers, seconds, generator);
    };
    const auto bRoll = [&](double center) {
        return ClipKeys::klingClipKey(a, false, BRollMoves::prompt(BRollMove::pushIn), true, {center}, 5, keysStandard);
    };
    const QString base = pair(a + b, true, {0.3, 0.5}, 5, keysStandard);

    EXPECT_NE(pair(a + b, true, {0.3, 0.5}, 5, keysPro), base);
    // The bytes are hashed in sequence, so the same two stills in the other order make another
    // key.
    EXPECT_NE(pair(b + a, true, {0.3, 0.5}, 5, keysStandard), base);
    EXPECT_NE(pair(a + b, true, {0.3, 0.5}, 6, keysStandard), base);
    EXPECT_NE(pair(a + b, false, {0.3, 0.5}, 5, keysStandard), base);
    // 0.3004 is written as 0.300, just like the base's 0.3, while 0.3006 is written as 0.301.
    EXPECT_EQ(pair(a + b, true, {0.3004, 0.5}, 5, keysStandard), base);
    EXPECT_NE(pair(a + b, true, {0.3006, 0.5}, 5, keysStandard), base);
    // Landscape clips are never cut: their centres do not matter.
    EXPECT_EQ(pair(a + b, false, {0.1, 0.9}, 5, keysStandard), pair(a + b, false, {0.5, 0.5}, 5, keysStandard));
    // 0.5009 falls under the off-centre threshold and is not written at all; rounded to three
    // decimals it would be 0.501 and change the key.
    EXPECT_EQ(bRoll(0.5), bRoll(0.5009));
    EXPECT_NE(bRoll(0.5), bRoll(0.6));
    EXPECT_NE(bRoll(0.5), ClipKeys::klingClipKey(a, false, BRollMoves::prompt(BRollMove::pullBack), true, {0.5}, 5,
                                                 keysStandard));
}

// Decimals are written with a point whatever the user's locale, or a German desktop would miss
// every clip paid for elsewhere.
TEST(ClipKeysTest, NumbersAreWrittenTheSameInEveryLocale)
{
    const QLocale previous;
    // Copied into a string, because a later setlocale call may overwrite the text the returned
    // pointer refers to.
    const std::string previousC = std::setlocale(LC_ALL, nullptr);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    std::setlocale(LC_ALL, "de_DE.UTF-8");  // where installed

    EXPECT_EQ(ClipKeys::cropKeySuffix(true, {0.25, 0.5}), QStringLiteral("|crop:0.250,0.500"));
    // With German formatting the seed could come out as 1.234.567 and the crop as 0,500.
    EXPECT_EQ(ClipKeys::stillDescriptor(QStringLiteral("p"), 1234567, 0.5), QStringLiteral("p|seed:1234567|crop:0.500"));
    EXPECT_EQ(ClipKeys::klingClipKey("x", false, std::nullopt, false, {0.5}, 10, keysStandard),
              keysSha256("x", "broll:|neg:" + KlingPrompts::negativePrompt() +
                                  "|cfg:0.85|kling|kling-v3-std-cfg085|10|16:9"));

    // The checks above are EXPECTs, which do not return early, so both locales are restored even
    // when one fails.
    std::setlocale(LC_ALL, previousC.c_str());
    QLocale::setDefault(previous);
}

// A reuse hook that counts, installed for one test and put back after it.
class ClipMeteringTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Kept for TearDown, because the new hook captures this and must not stay installed once
        // the fixture is gone.
        m_previous = RenderPipeline::meterCacheReuse();
        RenderPipeline::setMeterCacheReuse([this](double value) {
            // The hook can be called from several threads at once, so the list is guarded.
            const std::scoped_lock lock(m_mutex);
            m_values.push_back(value);
        });
    }
    void TearDown() override { RenderPipeline::setMeterCacheReuse(m_previous); }

    // Gives a copy taken under the lock, so a test can go through the values without holding it.
    std::vector<double> metered() const
    {
        const std::scoped_lock lock(m_mutex);
        return m_values;
    }
    // Prices read the tier from these settings when asked, so a change applies to the next price
    // without any refresh.
    void setTier(const char* raw)
    {
        root.defaults().setString(QString::fromLatin1(KlingQualities::settingsKey), QString::fromLatin1(raw));
    }
    // Reuse is remembered for the whole process: every test uses keys of its own.
    static QString freshKey() { return QUuid::createUuid().toString(QUuid::Id128); }

    TempAppRoot root;

private:
    std::function<void(double)> m_previous;
    mutable std::mutex m_mutex;
    std::vector<double> m_values;
};

TEST_F(ClipMeteringTest, PricesFollowTheTierChosenAtTheMomentOfAsking)
{
    // An unknown tier is priced as standard, 0.42 for five seconds. Price grows with length: at
    // pro, 5 seconds cost 0.56 and 10 cost 1.12.
    const std::pair<const char*, double> cases[] = {{"standard", 0.42}, {"pro", 0.56}, {"4k", 2.10}, {"bogus", 0.42}};
    for (const auto& [tier, fiveSeconds] : cases) {
        SCOPED_TRACE(tier);
        setTier(tier);
        EXPECT_NEAR(ClipMetering::price(5), fiveSeconds, 1e-9);
    }
    setTier("pro");
    EXPECT_NEAR(ClipMetering::price(10), 1.12, 1e-9);
}

TEST_F(ClipMeteringTest, AReusedKeyIsMeteredOncePerProcessAtTheCurrentTier)
{
    const QString first = freshKey();
    const QString second = freshKey();
    setTier("pro");
    ClipMetering::noteCacheReuse(first, 5);
    setTier("4k");
    ClipMetering::noteCacheReuse(first, 5);
    ClipMetering::noteCacheReuse(second, 5);
    ClipMetering::noteCacheReuse(second, 10);

    // The first note of a key fixes its price: 0.56 for first at pro, then 2.10 for second at 4k.
    // Noting a key again adds nothing, even at another tier or for 10 seconds.
    const std::vector<double> values = metered();
    ASSERT_EQ(values.size(), 2u);
    EXPECT_NEAR(values[0], 0.56, 1e-9);
    EXPECT_NEAR(values[1], 2.10, 1e-9);
}

TEST_F(ClipMeteringTest, AKeyReusedBeforeTheHookIsSetIsNeverMetered)
{
    const QString early = freshKey();
    const auto counting = RenderPipeline::meterCacheReuse();
    RenderPipeline::setMeterCacheReuse({});
    // With no hook set nothing is recorded, but the key is still marked as reused, so the second
    // note finds it already used although the hook is back.
    ClipMetering::noteCacheReuse(early, 5);
    RenderPipeline::setMeterCacheReuse(counting);
    ClipMetering::noteCacheReuse(early, 5);
    EXPECT_TRUE(metered().empty());
}

TEST_F(ClipMeteringTest, ManyThreadsReusingOneKeyMeterItOnce)
{
    const QString shared = freshKey();
    std::vector<std::thread> threads;
    // Eight threads of 50 notes make 400 calls on one key. Looking the key up and marking it must
    // be a single step, or two threads could both find it new and meter it twice.
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&] {
            for (int n = 0; n < 50; ++n)
                ClipMetering::noteCacheReuse(shared, 5);
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(metered().size(), 1u);
}

}  // namespace
