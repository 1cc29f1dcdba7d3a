/*
 * Rolls the ledger's entries up in one pass, oldest to newest, into a row for each project ID and
 * running sums for the headline figures. The averages and the median come afterwards from the
 * finished rows, because a listing's total is known only once every entry has been seen. Nothing
 * is kept between calls.
 */
#include "Support/SpendLedgerSummary.h"

#include "Support/SpendLedger.h"

#include <algorithm>

namespace {

// The match on the detail text is case-sensitive, so an entry worded otherwise still counts in the
// totals but not among the clips.
bool isAIClip(const SpendEntry& entry)
{
    return entry.provider == SpendProvider::fal && entry.detail.contains(QStringLiteral("AI Cinematic"));
}

// Needs ascending input. With 10, 20, 30 and 100 the middle pair gives 25; with three values the
// second is returned.
double median(const QList<double>& sorted)
{
    const qsizetype n = sorted.size();
    if (n == 0)
        return 0;
    if (n % 2 == 1)
        return sorted[n / 2];
    return (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
}

}  // namespace

QString ListingSpendSummary::displayName() const
{
    // Tested before the name, so a name stamped on an app-wide entry is never shown.
    if (isAppWide)
        return QStringLiteral("Everywhere (Agent Veyla)");
    if (!name)
        return QStringLiteral("(archived listing)");
    return *name;
}

SpendLedgerSummary SpendLedgerSummary::summarize(const QList<SpendEntry>& entries, const QHash<QUuid, QString>& liveNames,
                                                 const QDateTime& now, const QTimeZone& zone)
{
    const SpendMonth month = SpendMonth::of(now, zone);
    // Oldest first, so the newest stamped name and date are the ones left standing.
    QList<SpendEntry> walk = entries;
    // Stable, so of two entries with the same date the later one in the input decides the name.
    std::ranges::stable_sort(walk, std::less<>(), &SpendEntry::date);

    QHash<QUuid, ListingSpendSummary> byListing;
    BoardStats stats;
    double estimated = 0;
    double aiClipSum = 0;
    for (const SpendEntry& entry : std::as_const(walk)) {
        auto row = byListing.find(entry.projectID);
        if (row == byListing.end()) {
            ListingSpendSummary fresh;
            fresh.projectID = entry.projectID;
            if (const auto live = liveNames.constFind(entry.projectID); live != liveNames.cend())
                fresh.name = *live;
            fresh.isAppWide = entry.projectID == SpendLedger::appWideProjectID();
            row = byListing.insert(entry.projectID, fresh);
        }
        // A stamped name outranks the library's current one: it is what the listing was called
        // when the money was spent.
        if (entry.listingName && !entry.listingName->isEmpty())
            row->name = entry.listingName;
        row->total += entry.amountUSD;
        row->byProvider[entry.provider] += entry.amountUSD;
        ++row->events;
        row->lastDate = entry.date;
        row->hasEstimate = row->hasEstimate || entry.isEstimate;

        stats.lifetime += entry.amountUSD;
        if (entry.isEstimate)
            estimated += entry.amountUSD;
        // Both months are taken in the same zone: 23:30 UTC on 31 January already counts as
        // February at UTC+1.
        if (SpendMonth::of(entry.date, zone) == month)
            stats.monthTotal += entry.amountUSD;
        if (isAIClip(entry)) {
            ++stats.aiClipCount;
            aiClipSum += entry.amountUSD;
        }
    }

    SpendLedgerSummary out;
    out.listings = byListing.values();
    std::ranges::stable_sort(out.listings, std::greater<>(), &ListingSpendSummary::total);

    // App-wide spending stays in the lifetime figure but out of these totals, so the average times
    // the listing count can fall short of lifetime.
    QList<double> totals;
    for (const ListingSpendSummary& row : std::as_const(out.listings))
        if (!row.isAppWide)
            totals.append(row.total);
    std::ranges::sort(totals);
    stats.listingCount = totals.size();
    if (!totals.isEmpty()) {
        double sum = 0;
        for (const double total : std::as_const(totals))
            sum += total;
        stats.avgPerListing = sum / double(totals.size());
        stats.medianPerListing = median(totals);
    }
    if (stats.aiClipCount > 0)
        stats.avgPerAIClip = aiClipSum / double(stats.aiClipCount);
    // Without a positive lifetime the share keeps its default of 0 instead of dividing by zero.
    if (stats.lifetime > 0)
        stats.estimatedShare = estimated / stats.lifetime;
    out.stats = stats;
    return out;
}
