#pragma once

#include "Platform/Json.h"
#include "Support/SpendProvider.h"

#include <QDateTime>
#include <QString>
#include <QTimeZone>
#include <QUuid>

#include <optional>

// One paid call to an AI provider, as the feature that made it reported it.
struct SpendEntry {
    QUuid id;
    QUuid projectID;  // the listing, or SpendLedger::appWideProjectID() for spending outside any
    SpendProvider provider = SpendProvider::fal;
    QString detail;  // what was bought, in the recording feature's words
    double amountUSD = 0;
    QDateTime date;
    bool isEstimate = false;  // our own estimate rather than the provider's reported price
    // The listing's name when the call was made; none in older files and when no name was given.
    std::optional<QString> listingName;

    bool operator==(const SpendEntry&) const = default;

    // An amount that is not a finite number fails the entry: it could never be written back.
    static std::expected<SpendEntry, JsonError> fromJson(const QJsonValue& value);
};

QJsonObject toJson(const SpendEntry& entry);

// A calendar month as the user sees it: the year and month of a time in the user's time zone,
// so a month begins at local midnight on the first.
struct SpendMonth {
    int year = 0;
    int month = 0;

    bool operator==(const SpendMonth&) const = default;

    static SpendMonth of(const QDateTime& when, const QTimeZone& zone);
};
