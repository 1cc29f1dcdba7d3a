/*
 * Hands hand-built entry lists to SpendLedgerSummary::summarize and checks the rows and board
 * figures that come back, without opening a ledger. The small builders turn the fixture's entry
 * into a paid, estimated or name-stamped one. Every call passes the same fixed moment and UTC, so
 * the month figures do not depend on the machine's clock or zone. The tests go from figures and
 * row order, to how a row gets its name, to whether the order of the input matters.
 */
#include "Support/SpendLedger.h"
#include "Support/SpendLedgerSummary.h"
#include "support/SpendFixtures.h"

#include <algorithm>

#include <gtest/gtest.h>

using SpendFixtures::entry;
using SpendFixtures::utc;

namespace {

// New random ids on each run, so an expected row order has to come from the totals and cannot lean
// on the ids.
const QUuid listingA = QUuid::createUuid();
const QUuid listingB = QUuid::createUuid();
const QUuid listingC = QUuid::createUuid();
const QUuid appWide = SpendLedger::appWideProjectID();
const QDateTime now = utc(2025, 3, 15);

// The fixture's entry comes with anthropic as its provider, so tests about other providers go
// through here.
SpendEntry paid(const QUuid& project, double amount, SpendProvider provider, const QString& detail,
                const QDateTime& date = now)
{
    SpendEntry e = entry(project, amount, date);
    e.provider = provider;
    e.detail = detail;
    return e;
}

SpendEntry estimated(const QUuid& project, double amount)
{
    SpendEntry e = entry(project, amount, now);
    e.isEstimate = true;
    return e;
}

// The amount is 1, so each stamped entry also adds 1 to its row's total. No name and an empty name
// are different inputs, though summarize passes over both when it picks a stamp.
SpendEntry stamped(const QUuid& project, const std::optional<QString>& name, const QDateTime& date)
{
    SpendEntry e = entry(project, 1, date);
    e.listingName = name;
    return e;
}

// Field by field, so a failure shows which figure is off. NaN equals nothing, so an average worked
// out as 0 / 0 for a board without listings fails here too.
void expectStats(const BoardStats& actual, const BoardStats& expected)
{
    EXPECT_DOUBLE_EQ(actual.lifetime, expected.lifetime);
    EXPECT_EQ(actual.listingCount, expected.listingCount);
    EXPECT_DOUBLE_EQ(actual.avgPerListing, expected.avgPerListing);
    EXPECT_DOUBLE_EQ(actual.medianPerListing, expected.medianPerListing);
    EXPECT_EQ(actual.aiClipCount, expected.aiClipCount);
    EXPECT_DOUBLE_EQ(actual.avgPerAIClip, expected.avgPerAIClip);
    EXPECT_DOUBLE_EQ(actual.monthTotal, expected.monthTotal);
    EXPECT_DOUBLE_EQ(actual.estimatedShare, expected.estimatedShare);
}

}  // namespace

TEST(SpendLedgerSummaryTest, headlineFiguresAndRowOrder)
{
    const QString clip = QStringLiteral("AI Cinematic clip");
    struct Case {
        const char* name;
        QList<SpendEntry> entries;
        QList<double> rowTotals;  // largest first
        // Figures a case leaves out stay at their defaults and are still compared, so leaving one
        // out is a check as well.
        BoardStats stats;
    };
    // With rows 10, 7, 5 and 1, the lifetime of 23 includes the app-wide 7, but the average (1 + 5
    // + 10) / 3 and the median 5 are over listings alone. Of the five clip candidates the first
    // two count, (4 + 3) / 2 = 3.5; the others miss by label, provider or letter case. 90 days
    // before now is in December, so 3 of the 6 fall in the month. The refund brings the lifetime
    // to 0, where no share can be divided out, yet the listing keeps its row.
    const Case cases[] = {
        {"no entries", {}, {}, {}},
        {"only app-wide spending",
         {entry(appWide, 3, now), entry(appWide, 4, now)},
         {7},
         {.lifetime = 7, .monthTotal = 7}},
        {"three listings and the app-wide row",
         {entry(listingA, 1, now), entry(listingB, 2, now), entry(listingB, 3, now), entry(listingC, 10, now),
          entry(appWide, 7, now)},
         {10, 7, 5, 1},
         {.lifetime = 23, .listingCount = 3, .avgPerListing = 16.0 / 3, .medianPerListing = 5, .monthTotal = 23}},
        {"an even number of listings takes the mean of the middle two",
         {entry(listingA, 6, now), entry(listingB, 2, now)},
         {6, 2},
         {.lifetime = 8, .listingCount = 2, .avgPerListing = 4, .medianPerListing = 4, .monthTotal = 8}},
        {"AI clips are image-to-video entries labelled AI Cinematic, case and all",
         {paid(listingA, 4, SpendProvider::fal, QStringLiteral("AI Cinematic (Kling)")),
          paid(listingA, 3, SpendProvider::fal, clip),
          paid(listingA, 2, SpendProvider::fal, QStringLiteral("AI video")),
          paid(listingA, 1, SpendProvider::anthropic, clip),
          paid(listingA, 5, SpendProvider::fal, QStringLiteral("ai cinematic clip"))},
         {15},
         {.lifetime = 15, .listingCount = 1, .avgPerListing = 15, .medianPerListing = 15, .aiClipCount = 2,
          .avgPerAIClip = 3.5, .monthTotal = 15}},
        {"the estimated share of the lifetime",
         {estimated(listingA, 2.5), entry(listingA, 7.5, now)},
         {10},
         {.lifetime = 10, .listingCount = 1, .avgPerListing = 10, .medianPerListing = 10, .monthTotal = 10,
          .estimatedShare = 0.25}},
        {"older months count for the lifetime only",
         {entry(listingA, 1, now.addDays(-90)), entry(listingA, 2, utc(2024, 3, 15)), entry(listingA, 3, now)},
         {6},
         {.lifetime = 6, .listingCount = 1, .avgPerListing = 6, .medianPerListing = 6, .monthTotal = 3}},
        {"refunds leave no share of estimates",
         {estimated(listingA, 4), entry(listingA, -4, now)},
         {0},
         {.listingCount = 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto summary = SpendLedgerSummary::summarize(c.entries, {}, now, QTimeZone::utc());
        QList<double> totals;
        for (const ListingSpendSummary& row : summary.listings)
            totals.append(row.total);
        EXPECT_EQ(totals, c.rowTotals);
        expectStats(summary.stats, c.stats);
    }
}

// A row takes its newest stamp that is not empty, else the library's name, else none. displayName
// then turns a missing name into the archived title, and gives app-wide spending a fixed title
// even though its name is still the stamp.
TEST(SpendLedgerSummaryTest, aRowIsNamedByItsNewestStampThenByTheLibrary)
{
    const auto older = utc(2025, 3, 1);
    const auto newer = utc(2025, 3, 2);
    const QString alpha = QStringLiteral("Alpha");
    const QString beta = QStringLiteral("Beta");
    const QString gamma = QStringLiteral("Gamma");
    struct Case {
        const char* name;
        QUuid project;
        QList<SpendEntry> entries;
        // None leaves the project out of the library map; an empty string puts it there with an
        // empty name, which does not fall through to the archived title.
        std::optional<QString> liveName;
        std::optional<QString> expectedName;
        QString expectedTitle;
    };
    const Case cases[] = {
        {"the newest stamp wins over older stamps and the library", listingA,
         {stamped(listingA, beta, newer), stamped(listingA, alpha, older)}, gamma, beta, beta},
        {"of two stamps at the same moment the later one in the list", listingA,
         {stamped(listingA, alpha, older), stamped(listingA, beta, older)}, gamma, beta, beta},
        {"without stamps the library's name", listingA,
         {stamped(listingA, std::nullopt, older)}, gamma, gamma, gamma},
        {"an empty stamp replaces nothing", listingA,
         {stamped(listingA, alpha, older), stamped(listingA, QString(), newer)}, gamma, alpha, alpha},
        {"an empty stamp leaves the library's name", listingA,
         {stamped(listingA, QString(), older)}, gamma, gamma, gamma},
        {"a listing gone from the library without stamps", listingA,
         {stamped(listingA, std::nullopt, older)}, std::nullopt, std::nullopt, QStringLiteral("(archived listing)")},
        {"an empty library name is still a name", listingA,
         {stamped(listingA, std::nullopt, older)}, QString(), QString(), QString()},
        {"spending outside any listing", appWide,
         {stamped(appWide, alpha, older)}, std::nullopt, alpha, QStringLiteral("Everywhere (Agent Veyla)")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QHash<QUuid, QString> live;
        if (c.liveName)
            live.insert(c.project, *c.liveName);
        // A listing in the library without entries must not add a row, hence the size of 1 below.
        live.insert(listingB, QStringLiteral("another listing"));
        const auto summary = SpendLedgerSummary::summarize(c.entries, live, now, QTimeZone::utc());
        ASSERT_EQ(summary.listings.size(), 1);
        EXPECT_EQ(summary.listings[0].name, c.expectedName);
        EXPECT_EQ(summary.listings[0].displayName(), c.expectedTitle);
        EXPECT_EQ(summary.listings[0].isAppWide, c.project == appWide);
    }
}

TEST(SpendLedgerSummaryTest, rowsDoNotDependOnTheOrderEntriesArePassedIn)
{
    // Listing A gets 1 + 4 + 1 = 6 from three entries and B gets 2 + 0.5 = 2.5 from two, so A
    // comes first.
    QList<SpendEntry> oldestFirst = {
        stamped(listingA, QStringLiteral("Old name"), utc(2025, 1, 2)),
        paid(listingB, 2, SpendProvider::fal, QStringLiteral("AI Cinematic clip"), utc(2025, 1, 3)),
        paid(listingA, 4, SpendProvider::elevenLabs, QStringLiteral("Voice-over"), utc(2025, 2, 1)),
        stamped(listingA, QStringLiteral("New name"), utc(2025, 3, 1)),
        estimated(listingB, 0.5),
    };
    // estimated() dated this one now. With March 2nd all five dates differ, which the reversal
    // needs: between equal dates the position in the list decides the name.
    oldestFirst[4].date = utc(2025, 3, 2);
    QList<SpendEntry> newestFirst = oldestFirst;
    std::ranges::reverse(newestFirst);

    const auto forward = SpendLedgerSummary::summarize(oldestFirst, {}, now, QTimeZone::utc());
    const auto backward = SpendLedgerSummary::summarize(newestFirst, {}, now, QTimeZone::utc());
    EXPECT_EQ(forward.listings, backward.listings);
    EXPECT_EQ(forward.stats, backward.stats);

    ASSERT_EQ(forward.listings.size(), 2);
    const ListingSpendSummary& a = forward.listings[0];
    EXPECT_EQ(a.projectID, listingA);
    EXPECT_EQ(a.name, QStringLiteral("New name"));
    EXPECT_EQ(a.lastDate, utc(2025, 3, 1));
    EXPECT_EQ(a.events, 3);
    EXPECT_DOUBLE_EQ(a.total, 6);
    EXPECT_FALSE(a.hasEstimate);
    const QMap<SpendProvider, double> aProviders{{SpendProvider::elevenLabs, 4}, {SpendProvider::anthropic, 2}};
    EXPECT_EQ(a.byProvider, aProviders);

    const ListingSpendSummary& b = forward.listings[1];
    EXPECT_EQ(b.events, 2);
    EXPECT_TRUE(b.hasEstimate);
    // QMap hands out its keys in ascending order, whatever order the entries came in.
    EXPECT_EQ(b.byProvider.keys(), (QList<SpendProvider>{SpendProvider::anthropic, SpendProvider::fal}));
    EXPECT_EQ(a.events + b.events, oldestFirst.size());
}
