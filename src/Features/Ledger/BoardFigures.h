#pragma once

#include "Support/SpendEntry.h"
#include "Support/SpendLedgerSummary.h"

#include <QList>
#include <QLocale>
#include <QString>

// The ledger board's texts and row order, decided from the ledger's summaries.
namespace BoardFigures {

struct Tile {
    QString title;
    QString value;
    QString sub;
    bool green = false;  // tinted green rather than primary

    bool operator==(const Tile&) const = default;
};

// Lifetime, This month, Avg / listing, Avg / AI clip, Served from cache. The first four show the
// summary's snapshot; the fifth the ledger's live reuse counters.
QList<Tile> tiles(const BoardStats& stats, qint64 cacheReuseCount, double cacheReuseUSD, const QLocale& locale);

// "ElevenLabs $1.00 · Claude $2.00 · Kling $3.00", in that fixed order, providers without
// entries left out.
QString breakdown(const ListingSpendSummary& summary, const QLocale& locale);

// The sortable columns; breakdown cannot be sorted.
enum class Column { listing, lastActivity, events, breakdown, total };

struct SortKey {
    Column column = Column::total;
    bool ascending = false;

    bool operator==(const SortKey&) const = default;
};

// The initial order: Total, largest first.
QList<SortKey> initialOrder();
// A header click: the column becomes the first key, ascending when newly chosen; a click on the
// first key's column reverses it. Earlier keys stay on as tie-breakers. Breakdown changes nothing.
QList<SortKey> clicked(QList<SortKey> order, Column column);
// Stable: rows that every key finds equal keep their order. Names compare as the locale orders
// them, case-insensitive, digit runs by their value.
QList<ListingSpendSummary> sorted(QList<ListingSpendSummary> rows, const QList<SortKey>& order, const QLocale& locale);

// "Mar 5, 2026" in the user's zone.
QString activityDate(const QDateTime& date, const QLocale& locale);
// "Mar 5, 3:07 PM" in the user's zone.
QString callTime(const QDateTime& date, const QLocale& locale);
// "≈ $1.20" for an estimate, else "$1.20".
QString callAmount(const SpendEntry& entry, const QLocale& locale);

}  // namespace BoardFigures
