/*
 * Exercises the free functions that turn a listing's photos and planned clip units into a
 * PrepareTally, and then turn that tally into texts, rows and button states. Control runs one way:
 * count fills the tally from the units, the photos, a cache lookup and a quality tier, and the
 * text functions read nothing but the tally. The token function is the separate piece that tells
 * when a count is out of date. The functions get their inputs as arguments, so the tests need no
 * store, window or event loop.
 */
#include "Features/ProjectEditor/PrepareTallyRules.h"

#include "Models/Listing/Project.h"
#include "Platform/TextForms.h"
#include "Services/Composition/ClipPlanning/ClipUnit.h"
#include "Services/VideoGenerator/KlingQualities.h"

#include <gtest/gtest.h>

namespace {

using PrepareTallyRules::Row;

// Units that don't name a key or length get an empty cache key and five seconds. The still is
// optional because a unit may come from a path that matches no photo in the listing.
ClipUnit tallyUnit(ClipUnit::Kind kind, std::optional<QUuid> still, QString key = {}, double seconds = 5)
{
    ClipUnit unit;
    unit.kind = std::move(kind);
    unit.photoID = still;
    unit.cacheKey = std::move(key);
    unit.onScreenSeconds = seconds;
    return unit;
}

}  // namespace

TEST(PrepareTallyKey, joinsTheSevenPartsInOrder)
{
    Project listing = Project::make(QStringLiteral("Elm"), QStringLiteral("1 Elm St"));
    for (int i = 0; i < 3; ++i)
        listing.photos.append(ProjectPhoto::make(QStringLiteral("/s%1.jpg").arg(i), MediaKind::still));
    listing.shelvedIDs = {listing.photos[0].id};
    listing.walkthroughMode = true;
    // After the listing's id come 3 photos, 1 shelved id, the first number passed in, the two
    // walkthrough flags as words, and the second number passed in. A part left out or swapped
    // would let two different situations share a token.
    EXPECT_EQ(PrepareTallyRules::token(listing, 2, 4), TextForms::uuidText(listing.id) + QStringLiteral("-3-1-2-true-false-4"));
    listing.verticalWalkthrough = true;
    // Only the first number differs here, so an otherwise unchanged listing still gets a new
    // token.
    EXPECT_NE(PrepareTallyRules::token(listing, 2, 4), PrepareTallyRules::token(listing, 3, 4)) << "every run recounts";
    EXPECT_TRUE(PrepareTallyRules::token(listing, 0, 0).endsWith(QStringLiteral("-true-true-0")));
    EXPECT_EQ(PrepareTallyRules::readyClips(nullptr), 0);
}

TEST(PrepareTallyKey, stillsAnywhereMakeTheFactoryCount)
{
    Project listing = Project::make(QStringLiteral("Elm"), QStringLiteral("1 Elm St"));
    EXPECT_FALSE(PrepareTallyRules::hasFactoryStills(listing));
    // A video alone leaves the answer false, just as an empty photo list does; it takes an item of
    // kind still.
    listing.photos.append(ProjectPhoto::make(QStringLiteral("/a.mp4"), MediaKind::video));
    EXPECT_FALSE(PrepareTallyRules::hasFactoryStills(listing));
    listing.photos.append(ProjectPhoto::make(QStringLiteral("/b.jpg"), MediaKind::still));
    listing.shelvedIDs = {listing.photos[1].id};
    EXPECT_TRUE(PrepareTallyRules::hasFactoryStills(listing)) << "a shelved still counts";
}

TEST(PrepareTallyPrice, billedSecondsRoundHalfAwayAndClamp)
{
    // Rounding comes first, then the limits of 3 and 15. So 2.4 rounds to 2 and is raised to 3, 40
    // is cut to 15, and 3.5 goes up to 4 while 4.49 goes down to 4.
    const std::pair<double, int> cases[] = {{2.4, 3}, {7.5, 8}, {14.6, 15}, {40, 15}, {3.5, 4}, {4.49, 4}, {0, 3}};
    for (const auto& [seconds, billed] : cases)
        EXPECT_EQ(PrepareTallyRules::billedSeconds(seconds), billed) << seconds;
}

TEST(PrepareTallyPrice, tiersPriceByTheirStoredText)
{
    // The match is exact, including case. "ultra4K" and "PRO" are not stored texts of a tier, so
    // both fall back to the standard rate of 0.084 instead of failing.
    const std::pair<const char*, double> cases[] = {
        {"standard", 0.084}, {"pro", 0.112}, {"4k", 0.42}, {"ultra4K", 0.084}, {"", 0.084}, {"PRO", 0.084}};
    for (const auto& [tier, price] : cases)
        EXPECT_DOUBLE_EQ(PrepareTallyRules::pricePerSecond(QString::fromLatin1(tier)), price) << tier;
}

TEST(PrepareTallyCount, countsBakesCacheAndWaitingByUnitKind)
{
    QList<ProjectPhoto> photos;
    for (int i = 0; i < 6; ++i)
        photos.append(ProjectPhoto::make(QStringLiteral("/s%1.jpg").arg(i), MediaKind::still));
    photos.append(ProjectPhoto::make(QStringLiteral("/c.mp4"), MediaKind::video));
    photos.last().sourceStillIDs = QList<QUuid>{photos[1].id};  // still 1 is baked already
    const auto id = [&](int i) { return photos[i].id; };
    // Of the Studio units only the one on still 0 is left to bake: still 1 already has a clip, the
    // third points at the video itself, and the fourth has no still. The Reframe unit adds to
    // neither AI count, although the lookup doesn't know its key. Among the Kling units one is
    // cached and two wait.
    const QList<ClipUnit> units{
        tallyUnit(ClipUnit::Studio{QStringLiteral("/s0.jpg"), false}, id(0)),
        tallyUnit(ClipUnit::Studio{QStringLiteral("/s1.jpg"), false}, id(1)),
        tallyUnit(ClipUnit::Studio{QStringLiteral("/c.mp4"), true}, id(6)),
        tallyUnit(ClipUnit::Studio{QStringLiteral("/x.jpg"), false}, std::nullopt),
        tallyUnit(ClipUnit::Reframe{QStringLiteral("k-src")}, id(2), QStringLiteral("k-src")),
        tallyUnit(ClipUnit::KlingPair{}, id(3), QStringLiteral("k-cached"), 9),
        tallyUnit(ClipUnit::KlingBRoll{}, id(4), QStringLiteral("k-five"), 5),
        tallyUnit(ClipUnit::KlingPair{}, id(5), QStringLiteral("k-ten"), 10),
    };
    const auto cached = [](const QString& key) { return key == QLatin1String("k-cached"); };
    // Only the waiting units are priced, 5 + 10 = 15 seconds: 15 × 0.084 = 1.26, 15 × 0.112 = 1.68
    // and 15 × 0.42 = 6.30. The cached unit's 9 seconds must not show up in the sum.
    const std::pair<const char*, double> tiers[] = {{"standard", 1.26}, {"pro", 1.68}, {"4k", 6.30}};
    for (const auto& [tier, cost] : tiers) {
        const PrepareTally tally = PrepareTallyRules::count(units, photos, cached, QString::fromLatin1(tier));
        EXPECT_EQ(tally.studioToBake, 1) << tier;
        EXPECT_EQ(tally.aiCached, 1) << tier;
        EXPECT_EQ(tally.aiWaiting, 2) << tier;
        EXPECT_NEAR(tally.waitingCost, cost, 1e-9) << tier;
    }
}

TEST(PrepareTallyTexts, buttonLabelAndEnabledState)
{
    struct Case {
        std::optional<PrepareTally> tally;
        const char* label;
        bool enabled;
    };
    // The label speaks of clips that are "ready now" as soon as there are AI shots, cached or
    // waiting, and of stills otherwise. The price stays $0 even with a waiting cost of 0.5,
    // because waiting shots are skipped. With no tally yet the button stays enabled; with one, it
    // needs something to bake or to fetch from cache.
    const Case cases[] = {
        {std::nullopt, "Prepare All\u2026", true},
        {PrepareTally{0, 5, 2, 0.5}, "Prepare All \u2014 5 ready now \u00B7 $0", true},
        {PrepareTally{1, 0, 0, 0}, "Prepare All \u2014 1 still \u2192 clips \u00B7 $0", true},
        {PrepareTally{0, 0, 0, 0}, "Prepare All \u2014 0 stills \u2192 clips \u00B7 $0", false},
        {PrepareTally{0, 0, 1, 0.25}, "Prepare All \u2014 0 ready now \u00B7 $0", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PrepareTallyRules::buttonLabel(c.tally), QString::fromUtf8(c.label));
        EXPECT_EQ(PrepareTallyRules::buttonEnabled(c.tally, false), c.enabled) << c.label;
        EXPECT_FALSE(PrepareTallyRules::buttonEnabled(c.tally, true)) << "never while a run goes";
    }
}

TEST(PrepareTallyTexts, confirmationCollectsTheGroupsBeforeTheFixedSentence)
{
    const QString fixed = QStringLiteral(
        "Stills move to the shelf (right-click a clip \u25B8 Back to Still any time); Ririv keeps using them. Nothing "
        "is generated at a provider, nothing is billed; 4K re-performs Studio moves at full resolution.");
    // With no tally the message is the fixed sentence alone, and a tally of zeros gives the same.
    // Otherwise each group with a count above zero adds its part in front, joined by a middle dot.
    EXPECT_EQ(PrepareTallyRules::confirmMessage(std::nullopt), fixed);
    EXPECT_EQ(PrepareTallyRules::confirmMessage(PrepareTally{2, 1, 0, 0}),
              QStringLiteral("2 Studio shots bake locally (free) \u00B7 1 rendered AI clip come in from cache. ") + fixed);
    EXPECT_EQ(PrepareTallyRules::confirmMessage(PrepareTally{1, 0, 3, 1}),
              QStringLiteral("1 Studio shot bake locally (free) \u00B7 3 AI shots aren't generated yet and are SKIPPED. ")
                  + fixed);
    EXPECT_EQ(PrepareTallyRules::confirmMessage(PrepareTally{}), fixed);
}

TEST(PrepareTallyTexts, rowsProgressAndTheWaitingButton)
{
    EXPECT_EQ(PrepareTallyRules::rows(PrepareTally{0, 2, 0, 0}),
              (QList<Row>{{QStringLiteral("AI clips come in from cache"), QStringLiteral("2 \u00B7 already paid"),
                           QColor(0x0A, 0x84, 0xFF)}}));
    // Groups with a zero count get no row, so positions shift: cached clips were the only row
    // above, but are the second of three here. The order is bakes, cached, waiting.
    const QList<Row> all = PrepareTallyRules::rows(PrepareTally{3, 1, 4, 1});
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(all[0].value, QStringLiteral("3 \u00B7 free"));
    EXPECT_EQ(all[2].label, QStringLiteral("AI shots not generated yet"));
    EXPECT_EQ(all[2].value, QStringLiteral("4 \u00B7 waiting"));
    EXPECT_TRUE(PrepareTallyRules::rows(PrepareTally{}).isEmpty());

    EXPECT_EQ(PrepareTallyRules::progressText({2, 3}), QStringLiteral("Baking 2 of 3\u2026"));
    // The locale is passed in so that the currency text doesn't depend on the machine running the
    // test.
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    // 3 × 0.084 is 0.252, shown rounded to $0.25. The count also decides between "shot" and
    // "shots".
    EXPECT_EQ(PrepareTallyRules::fabricateWaiting(PrepareTally{0, 0, 1, 3 * 0.084}, us),
              QStringLiteral("Fabricate the 1 waiting shot \u2248 $0.25"));
    EXPECT_EQ(PrepareTallyRules::fabricateWaiting(PrepareTally{0, 0, 2, 1.26}, us),
              QStringLiteral("Fabricate the 2 waiting shots \u2248 $1.26"));
}
