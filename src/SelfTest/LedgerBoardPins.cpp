/*
 * Sums six made-up spending entries into a board and compares rows and figures with totals worked
 * out by hand. The entries cover three listings and the app-wide bucket, and differ in date,
 * provider, estimate flag and stamped name so that each rule of the roll-up has a case. The facts
 * are put in a table first and then read in order, the first that fails ending the run.
 */
#include "SelfTest/LedgerBoardPins.h"

#include "Platform/Clock.h"
#include "SelfTest/SelfTestFrame.h"
#include "Support/SpendLedger.h"
#include "Support/SpendLedgerSummary.h"

#include <QDateTime>
#include <QUuid>

#include <cmath>

namespace SelfTest {

namespace {

SpendEntry entry(const QUuid& projectID, SpendProvider provider, const char* detail, double amount,
                 const QDateTime& date, bool isEstimate, std::optional<QString> listingName)
{
    return SpendEntry{QUuid::createUuid(), projectID, provider, QString::fromUtf8(detail), amount, date, isEstimate,
                      std::move(listingName)};
}

// The pointer leads into the given list, so it holds only while that list lives unchanged. Null
// means the project has no row.
const ListingSpendSummary* rowOf(const QList<ListingSpendSummary>& rows, const QUuid& projectID)
{
    for (const ListingSpendSummary& row : rows) {
        if (row.projectID == projectID)
            return &row;
    }
    return nullptr;
}

// Averages such as 16 / 3 have no exact binary form, so they are compared within a thousandth.
bool near(double value, double expected)
{
    return std::abs(value - expected) <= 0.001;
}

}  // namespace

int runLedgerBoardPins()
{
    return runLedgerBoardPinsAt(Clock::system()->now());
}

int runLedgerBoardPinsAt(const QDateTime& now)
{
    // One "now" dates every entry and the board: read afresh for each, a run on a month's last
    // evening could put the entries in one month and the board in the next.
    const QUuid a = QUuid::createUuid();
    const QUuid b = QUuid::createUuid();
    const QUuid c = QUuid::createUuid();
    const QUuid w = SpendLedger::appWideProjectID();
    // 7,776,000 seconds are 90 days of 86,400. No month is that long, so this entry always falls
    // in an earlier month than the board's.
    const QDateTime old = now.addSecs(-7'776'000);
    const QList<SpendEntry> entries{
        entry(a, SpendProvider::fal, "AI Cinematic (Kling)", 4.0, old, false, QStringLiteral("Old Name")),
        entry(a, SpendProvider::fal, "AI Cinematic (Kling)", 6.0, now, false,
              QStringLiteral("27 Lantern Way")),
        entry(a, SpendProvider::elevenLabs, "Music", 2.0, now, true, std::nullopt),
        entry(b, SpendProvider::fal, "AI Cinematic clip", 3.0, now, false, std::nullopt),
        entry(c, SpendProvider::anthropic, "Captions", 1.0, now, true,
              QStringLiteral("Sold Place")),
        entry(w, SpendProvider::anthropic, "Agent Veyla", 5.0, now, false, std::nullopt),
    };
    // Only b has a live name, and its entry carries no stamp, so that name can come from nowhere
    // else. a and c must be named by the stamps on their entries.
    const QHash<QUuid, QString> liveNames{{b, QStringLiteral("Live House")}};
    const SpendLedgerSummary summary =
        SpendLedgerSummary::summarize(entries, liveNames, now);
    const QList<ListingSpendSummary>& rows = summary.listings;
    const BoardStats& stats = summary.stats;

    const ListingSpendSummary* rowA = rowOf(rows, a);
    const ListingSpendSummary* rowB = rowOf(rows, b);
    const bool anyAppWide = std::any_of(rows.begin(), rows.end(), [](const auto& row) { return row.isAppWide; });
    // The listings come to 12 (4 + 6 + 2), 3 and 1: 16 over three, with a median of 3. The
    // app-wide 5 lifts the lifetime total to 21, and leaving out the old 4 gives 17 for the month.
    // The clips are the entries of 4, 6 and 3, so 13 over three. All conditions are evaluated as
    // the table is built, before any is reported, so a row's pointer has to be tested ahead of its
    // fields.
    const std::pair<bool, const char*> conditions[] = {
        {rows.size() == 4, "board: one row per listing + the app-wide bucket"},
        {rowA && rowA->total == 12 && rowA->name == QStringLiteral("27 Lantern Way") && rowA->hasEstimate
             && rowA->byProvider.value(SpendProvider::fal) == 10
             && rowA->byProvider.value(SpendProvider::elevenLabs) == 2,
         "board: totals + provider split + newest stamped name wins"},
        {rowB && rowB->name == QStringLiteral("Live House"),
         "board: unstamped listing resolves through the live store"},
        {anyAppWide, "board: the app-wide bucket rolls up as its own row"},
        {stats.lifetime == 21 && stats.listingCount == 3,
         "board: lifetime counts everything; listingCount excludes app-wide"},
        {near(stats.avgPerListing, 16.0 / 3) && stats.medianPerListing == 3,
         "board: avg/median over real listings only"},
        {stats.aiClipCount == 3 && near(stats.avgPerAIClip, 13.0 / 3),
         "board: per-clip average counts only AI Cinematic fal events"},
        {near(stats.monthTotal, 17), "board: month total excludes the 90-day-old entry"},
    };
    for (const auto& [holds, fact] : conditions) {
        if (!holds)
            return fail(QString::fromUtf8(fact));
    }
    print(QStringLiteral("OK: Ledger Board \u2014 rollup, name ladder, economics math pinned"));
    return 0;
}

}  // namespace SelfTest
