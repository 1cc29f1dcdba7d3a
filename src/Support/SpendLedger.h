#pragma once

#include "Platform/Clock.h"
#include "Platform/Defaults.h"
#include "Platform/Json.h"
#include "Support/SpendEntry.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QTimeZone>
#include <QUuid>

#include <memory>
#include <optional>

// The account of every paid AI call: the entries in memory and in "spend.json", the month,
// listing and provider totals asked before and after spending, the optional monthly budget and
// the counters of paid clips the clip cache saved (those three live in the settings). Lives on
// the main thread. It records what callers tell it and never prices, edits or removes anything.
class SpendLedger : public QObject {
    Q_OBJECT

public:
    struct ProviderAmount {
        SpendProvider provider = SpendProvider::fal;
        double amount = 0;

        bool operator==(const ProviderAmount&) const = default;
    };

    // Spending outside any listing is recorded under this id; no listing ever has it.
    static QUuid appWideProjectID();

    // Loads the spend file of the folder (the application folder when empty) and the settings.
    SpendLedger(Defaults& defaults, const QString& folder, std::shared_ptr<Clock> clock, QObject* parent = nullptr);

    QString folder() const { return m_folder; }
    QString filePath() const;

    // In recording order, the newest last.
    const QList<SpendEntry>& entries() const { return m_entries; }
    // Records one paid call in memory; the caller saves. An amount that is not a finite number is
    // refused, with a log line: it could never be written, and would stop every later save.
    bool append(SpendEntry entry);
    // Writes every entry to the spend file, unless this run must leave that file alone.
    void save();

    // The most a monthly budget can be, in dollars. Far below the most whole cents a double holds
    // exactly, so every sum of a month's spending is still counted to the cent beside it.
    static constexpr double highestBudgetUSD = 1'000'000'000;
    // The most cents any count holds (2^53, what a double holds exactly); an amount past it, or
    // one that is not a finite number, counts as this bound with its sign, so that a difference
    // of two counts, or five times one, never overflows.
    static constexpr qint64 mostCents = qint64(1) << 53;
    // Rounded to the nearest cent, held within ±mostCents.
    static qint64 cents(double usd);

    // Assigning keeps the value as given; the settings hold it only while it is above zero and
    // at most highestBudgetUSD.
    const std::optional<double>& monthlyBudget() const { return m_monthlyBudget; }
    void setMonthlyBudget(std::optional<double> budget);

    qint64 cacheReuseCount() const { return m_cacheReuseCount; }
    double cacheReuseUSD() const { return m_cacheReuseUSD; }
    // A paid clip served from the cache; values not above zero (or not finite) change nothing.
    void recordCacheReuse(double valueUSD);

    // This month's spending against the monthly budget.
    struct MonthBudget {
        std::optional<double> budget;  // none: the user set no monthly budget
        double spent = 0;              // recorded in this calendar month

        // The spending has reached the budget, compared in whole cents so that sums of prices
        // that do not add up exactly in binary (three times $0.15 against $0.45) still meet it.
        // Never without a budget.
        bool reached() const;
        // What is left before the budget is reached, never below zero; none without a budget.
        std::optional<double> remaining() const;
    };
    // The month is the one the ledger's clock is in, in the system's time zone: the one question
    // every budget check asks, so none of them reads the wall clock.
    MonthBudget thisMonth() const;

    // Sums over the entries dated in the calendar month of now, as seen in the zone.
    double monthTotal(const QDateTime& now, const QTimeZone& zone = QTimeZone::systemTimeZone()) const;
    double monthTotal(SpendProvider provider, const QDateTime& now,
                      const QTimeZone& zone = QTimeZone::systemTimeZone()) const;

    double total(const QUuid& projectID) const;
    bool hasEstimate(const QUuid& projectID) const;
    // In the providers' fixed order; a provider without entries for the listing is left out.
    QList<ProviderAmount> byProvider(const QUuid& projectID) const;
    // Newest first; entries of equal dates keep their recording order.
    QList<SpendEntry> entries(const QUuid& projectID) const;

    // Set at load when the spend file could not be read whole, for the user to see; plain text.
    std::optional<QString> recoveryNotice() const { return m_recoveryNotice; }
    void dismissRecoveryNotice();

signals:
    // Entries, budget or cache counters changed.
    void changed();
    void recoveryNoticeChanged();

private:
    // SpendLedgerLoading.cpp
    void load();
    void restoreFromBackup(const std::optional<QString>& keptName, std::optional<LossyList<SpendEntry>> backup);
    // Copies damaged bytes aside as "spend-corrupt-<unix seconds>.json"; the copy's name, or
    // none when it could not be written.
    std::optional<QString> preserveCorrupt(const QByteArray& bytes) const;
    std::optional<QString> preserveUnreadable() const;
    QString corruptCopyName() const;
    // A damaged file whose copy could not be made holds the only trace of its entries.
    void leaveAloneUnlessKept(const std::optional<QString>& keptName);
    void setRecoveryNotice(const QString& text);

    void persistBudget();

    QString m_folder;
    Defaults& m_defaults;
    std::shared_ptr<Clock> m_clock;

    QList<SpendEntry> m_entries;
    // False while the file on disk is known to be damaged: the last good backup is kept.
    bool m_storeTrustworthy = true;
    // False when the file could not be read, or could not be copied aside, at launch: it is
    // never written this run.
    bool m_storeReadable = true;
    qint64 m_cacheReuseCount = 0;
    double m_cacheReuseUSD = 0;
    std::optional<double> m_monthlyBudget;
    std::optional<QString> m_recoveryNotice;
};
