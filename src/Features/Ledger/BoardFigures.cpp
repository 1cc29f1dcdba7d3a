/*
 * Prepares what the ledger board displays: the figures in its tiles, its row texts and its row
 * order. The sort order is a list of keys that passes through `initialOrder`, then `clicked` for
 * each header click, and into `sorted`, which tries the keys from first to last. Nothing is stored
 * here, so the caller must keep the list between clicks.
 */
#include "Features/Ledger/BoardFigures.h"

#include "Features/Shared/MoneyText.h"

#include <QCollator>

#include <algorithm>

namespace BoardFigures {

QList<Tile> tiles(const BoardStats& stats, qint64 cacheReuseCount, double cacheReuseUSD, const QLocale& locale)
{
    const auto money = [&](double amount) { return MoneyText::usd(amount, locale); };
    const QString listings = QString::number(stats.listingCount)
        + (stats.listingCount == 1 ? QStringLiteral(" listing") : QStringLiteral(" listings"));
    // With no reuse the caption is a fixed phrase and `cacheReuseUSD` is ignored.
    const QString reuse = cacheReuseCount < 1
        ? QStringLiteral("renders never re-bill")
        : QStringLiteral("worth %1 \u2014 not re-billed").arg(money(cacheReuseUSD));
    return {
        {QStringLiteral("Lifetime"), money(stats.lifetime), listings, false},
        {QStringLiteral("This month"), money(stats.monthTotal), QStringLiteral(" "), false},
        {QStringLiteral("Avg / listing"), money(stats.avgPerListing),
         QStringLiteral("median ") + money(stats.medianPerListing), false},
        {QStringLiteral("Avg / AI clip"), money(stats.avgPerAIClip),
         QString::number(stats.aiClipCount) + QStringLiteral(" clips"), false},
        {QStringLiteral("Served from cache"), QString::number(cacheReuseCount), reuse, true},
    };
}

QString breakdown(const ListingSpendSummary& summary, const QLocale& locale)
{
    QStringList parts;
    for (const SpendProvider provider : {SpendProvider::elevenLabs, SpendProvider::anthropic, SpendProvider::fal}) {
        const auto amount = summary.byProvider.constFind(provider);
        // Presence in the map decides, not the amount, so a provider recorded with 0 is still
        // listed.
        if (amount != summary.byProvider.cend())
            parts.append(enumLabel(provider) + QLatin1Char(' ') + MoneyText::usd(*amount, locale));
    }
    return parts.join(QStringLiteral(" \u00B7 "));
}

QList<SortKey> initialOrder()
{
    return {{Column::total, false}};
}

QList<SortKey> clicked(QList<SortKey> order, Column column)
{
    if (column == Column::breakdown)
        return order;
    // From [total down], a click on listing gives [listing up, total down], a second click
    // [listing down, total down], and a click on total then [total up, listing down].
    if (!order.isEmpty() && order.first().column == column) {
        order.first().ascending = !order.first().ascending;
        return order;
    }
    // Dropping the column's older key before prepending keeps it from appearing twice.
    order.removeIf([column](const SortKey& key) { return key.column == column; });
    order.prepend({column, true});
    return order;
}

QList<ListingSpendSummary> sorted(QList<ListingSpendSummary> rows, const QList<SortKey>& order, const QLocale& locale)
{
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Puts "Unit 9" before "Unit 10".
    collator.setNumericMode(true);
    const auto compare = [&](const ListingSpendSummary& a, const ListingSpendSummary& b, Column column) -> int {
        switch (column) {
        case Column::listing: return collator.compare(a.displayName(), b.displayName());
        case Column::lastActivity: return a.lastDate < b.lastDate ? -1 : b.lastDate < a.lastDate ? 1 : 0;
        case Column::events: return a.events < b.events ? -1 : b.events < a.events ? 1 : 0;
        case Column::total: return a.total < b.total ? -1 : b.total < a.total ? 1 : 0;
        case Column::breakdown: return 0;
        }
        return 0;
    };
    std::ranges::stable_sort(rows, [&](const ListingSpendSummary& a, const ListingSpendSummary& b) {
        for (const SortKey& key : order) {
            const int c = compare(a, b, key.column);
            // Descending tests `c > 0` rather than negating the ascending answer. Equal rows thus
            // stay "not less" both ways, which the sort requires of its comparator.
            if (c != 0)
                return key.ascending ? c < 0 : c > 0;
        }
        return false;
    });
    return rows;
}

QString activityDate(const QDateTime& date, const QLocale& locale)
{
    // Converted to local time before the date is taken, as the day can differ: 23:30 UTC on Mar 5
    // is Mar 6 at UTC+1.
    return locale.toString(date.toLocalTime().date(), QStringLiteral("MMM d, yyyy"));
}

QString callTime(const QDateTime& date, const QLocale& locale)
{
    const QDateTime local = date.toLocalTime();
    // The date pattern is fixed, but the time follows the locale's short format, so it may use a
    // 24-hour clock.
    return locale.toString(local.date(), QStringLiteral("MMM d")) + QStringLiteral(", ")
        + locale.toString(local.time(), QLocale::ShortFormat);
}

QString callAmount(const SpendEntry& entry, const QLocale& locale)
{
    return (entry.isEstimate ? QStringLiteral("\u2248 ") : QString()) + MoneyText::usd(entry.amountUSD, locale);
}

}  // namespace BoardFigures
