#pragma once

#include "Support/SpendEntry.h"
#include "Support/SpendLedger.h"
#include "support/FakeClock.h"
#include "support/TempAppRoot.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QUuid>

#include <memory>

#include <gtest/gtest.h>

// Builders for the spend ledger's tests.
namespace SpendFixtures {

// The listing the entries of one test are charged to.
inline const QUuid kListing = QUuid::createUuid();

QDateTime utc(int year, int month, int day, int hour = 12, int minute = 0);

// A fresh id, a whole-second date (so it reads back equal), provider anthropic, detail
// "Room analysis", a reported price and no stamped name; tests change what they look at.
SpendEntry entry(const QUuid& projectID, double amountUSD, const QDateTime& date = utc(2025, 1, 15));

// A file's bytes, or none when it is missing or not a regular file.
std::optional<QByteArray> fileBytes(const QString& path);

// A ledger in a temporary home: the application folder below it, in-memory settings, and a
// clock that stands at 2025-01-01T00:00:00Z.
class LedgerFixture : public ::testing::Test {
protected:
    std::unique_ptr<SpendLedger> open() { return std::make_unique<SpendLedger>(root.defaults(), QString(), clock); }
    // A file in the application folder.
    QString file(const QString& name) const;
    QString write(const QString& name, const QByteArray& bytes) const;

    TempAppRoot root;
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    const QString corruptCopy = QStringLiteral("spend-corrupt-1735689600.json");
};

}  // namespace SpendFixtures
