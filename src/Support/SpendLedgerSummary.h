#pragma once

#include "Support/SpendEntry.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QTimeZone>
#include <QUuid>

#include <optional>

// One listing's roll-up of spending: a row of the ledger board.
struct ListingSpendSummary {
    QUuid projectID;  // or SpendLedger::appWideProjectID() for the row of spending outside any listing
    // The newest name stamped on the listing's entries, else its name in the library now; none
    // when neither is known.
    std::optional<QString> name;
    double total = 0;
    QMap<SpendProvider, double> byProvider;  // only providers with entries
    qint64 events = 0;
    QDateTime lastDate;
    bool hasEstimate = false;
    bool isAppWide = false;

    bool operator==(const ListingSpendSummary&) const = default;

    QString displayName() const;
};

// The ledger board's headline figures.
struct BoardStats {
    double lifetime = 0;
    qint64 listingCount = 0;  // rows other than the app-wide one
    double avgPerListing = 0;
    double medianPerListing = 0;
    qint64 aiClipCount = 0;  // image-to-video entries for AI Cinematic clips
    double avgPerAIClip = 0;
    double monthTotal = 0;
    double estimatedShare = 0;  // of lifetime

    bool operator==(const BoardStats&) const = default;
};

// The ledger rolled up per listing, with the headline figures. Pure: reads only its arguments,
// so it may run on any thread.
struct SpendLedgerSummary {
    QList<ListingSpendSummary> listings;  // the largest total first
    BoardStats stats;

    // liveNames holds the names of the listings that exist now; entries come in any order.
    static SpendLedgerSummary summarize(const QList<SpendEntry>& entries, const QHash<QUuid, QString>& liveNames,
                                        const QDateTime& now, const QTimeZone& zone = QTimeZone::systemTimeZone());
};
