/*
 * Checks the figures of the spending board as values and strings: summary tiles, the provider
 * breakdown, table sorting and the texts for dates and amounts. The functions are given an
 * explicit US locale, so the expected texts do not depend on the machine. The sorting test carries
 * one list of sort keys through a series of header clicks, so each step there depends on the
 * clicks before it.
 */
#include "Features/Ledger/BoardFigures.h"

#include "Support/SpendLedger.h"

#include <gtest/gtest.h>

namespace {

using namespace BoardFigures;

const QLocale us(QLocale::English, QLocale::UnitedStates);

// An invalid date, which is what the default argument gives, is replaced by a fixed day, so rows
// that do not care about dates all share one.
ListingSpendSummary row(const char* name, double total, qint64 events = 1, QDateTime last = {})
{
    ListingSpendSummary summary;
    summary.projectID = QUuid::createUuid();
    summary.name = QString::fromUtf8(name);
    summary.total = total;
    summary.events = events;
    summary.lastDate = last.isValid() ? last : QDateTime(QDate(2026, 3, 5), QTime(12, 0), Qt::UTC);
    return summary;
}

QStringList names(const QList<ListingSpendSummary>& rows)
{
    QStringList out;
    for (const auto& r : rows)
        out.append(r.displayName());
    return out;
}

TEST(BoardFiguresTest, tilesShowTheSnapshotAndTheLiveCacheCounters)
{
    const QList<Tile> empty = tiles(BoardStats{}, 0, 0, us);
    ASSERT_EQ(empty.size(), 5);
    EXPECT_EQ(empty[0], (Tile{"Lifetime", "$0.00", "0 listings", false}));
    EXPECT_EQ(empty[1], (Tile{"This month", "$0.00", " ", false}));
    EXPECT_EQ(empty[2], (Tile{"Avg / listing", "$0.00", "median $0.00", false}));
    EXPECT_EQ(empty[3], (Tile{"Avg / AI clip", "$0.00", "0 clips", false}));
    EXPECT_EQ(empty[4], (Tile{"Served from cache", "0", "renders never re-bill", true}));

    BoardStats one;
    one.lifetime = 1234.5;
    one.listingCount = 1;
    one.aiClipCount = 1;
    one.avgPerAIClip = 0.42;
    // The count and the amount of the cache tile come from the arguments 3 and 1.26, not from
    // BoardStats, so they can be newer than the snapshot.
    const QList<Tile> some = tiles(one, 3, 1.26, us);
    EXPECT_EQ(some[0].value, QStringLiteral("$1,234.50"));
    EXPECT_EQ(some[0].sub, QStringLiteral("1 listing"));
    EXPECT_EQ(some[3].sub, QStringLiteral("1 clips"));
    EXPECT_EQ(some[4], (Tile{"Served from cache", "3", "worth $1.26 — not re-billed", true}));
}

TEST(BoardFiguresTest, theBreakdownListsProvidersInTheirFixedOrder)
{
    ListingSpendSummary all = row("A", 6);
    // Given in another order than the one expected. Claude is listed although its amount is 0,
    // while a provider without an entry is left out.
    all.byProvider = {{SpendProvider::fal, 3}, {SpendProvider::elevenLabs, 1}, {SpendProvider::anthropic, 0}};
    EXPECT_EQ(breakdown(all, us), QStringLiteral("ElevenLabs $1.00 · Claude $0.00 · Kling $3.00"));
    ListingSpendSummary one = row("B", 2);
    one.byProvider = {{SpendProvider::anthropic, 2}};
    EXPECT_EQ(breakdown(one, us), QStringLiteral("Claude $2.00"));
    EXPECT_EQ(breakdown(row("C", 0), us), QString());
}

TEST(BoardFiguresTest, headerClicksSortStablyWithNaturalNames)
{
    const QList<ListingSpendSummary> rows{
        row("unit 10", 5, 2, QDateTime(QDate(2026, 1, 2), QTime(9, 0), Qt::UTC)),
        row("Unit 9", 7, 1, QDateTime(QDate(2026, 2, 2), QTime(9, 0), Qt::UTC)),
        row("apple", 5, 3, QDateTime(QDate(2025, 12, 2), QTime(9, 0), Qt::UTC)),
    };
    // The first order puts the highest total first: 7, then the two rows with 5 as they came.
    QList<SortKey> order = initialOrder();
    EXPECT_EQ(names(sorted(rows, order, us)), (QStringList{"Unit 9", "unit 10", "apple"}))
        << "equal totals keep their order";

    // A newly clicked column moves to the front in ascending order, and a second click turns it
    // round. Names ignore case and compare numbers by value, so Unit 9 comes before unit 10.
    order = clicked(order, Column::listing);
    EXPECT_EQ(order.first(), (SortKey{Column::listing, true}));
    EXPECT_EQ(names(sorted(rows, order, us)), (QStringList{"apple", "Unit 9", "unit 10"}));
    order = clicked(order, Column::listing);
    EXPECT_EQ(names(sorted(rows, order, us)), (QStringList{"unit 10", "Unit 9", "apple"}));

    order = clicked(order, Column::lastActivity);
    EXPECT_EQ(names(sorted(rows, order, us)), (QStringList{"apple", "unit 10", "Unit 9"}));
    order = clicked(order, Column::events);
    EXPECT_EQ(names(sorted(rows, order, us)), (QStringList{"Unit 9", "unit 10", "apple"}));
    EXPECT_EQ(clicked(order, Column::breakdown), order) << "the breakdown cannot be sorted";

    // Total was in the list already, so it moves to the front instead of being added twice, and
    // now sorts ascending. The rows with 5 are then ordered by events, 2 before 3.
    order = clicked(order, Column::total);
    EXPECT_EQ(order.first(), (SortKey{Column::total, true}));
    EXPECT_EQ(order.size(), 4) << "earlier keys break ties";
    EXPECT_EQ(names(sorted(rows, order, us)), (QStringList{"unit 10", "apple", "Unit 9"})) << "ties by events, then";
}

TEST(BoardFiguresTest, callsAndDatesReadInTheUsersLocale)
{
    const QDateTime when = QDateTime(QDate(2026, 3, 5), QTime(12, 0), Qt::LocalTime);
    EXPECT_EQ(activityDate(when, us), QStringLiteral("Mar 5, 2026"));
    // Noon plus 3 h 7 min is 3:07 in the afternoon. The rest of the text is left open, as the
    // spacing before PM differs between sets of locale data.
    EXPECT_TRUE(callTime(when.addSecs(3 * 3600 + 7 * 60), us).startsWith(QStringLiteral("Mar 5, 3:07")));
    SpendEntry entry;
    entry.amountUSD = 1.2;
    EXPECT_EQ(callAmount(entry, us), QStringLiteral("$1.20"));
    entry.isEstimate = true;
    EXPECT_EQ(callAmount(entry, us), QStringLiteral("≈ $1.20"));
}

}  // namespace
