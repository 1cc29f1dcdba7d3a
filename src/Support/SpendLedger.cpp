/*
 * Keeps the list of paid calls in memory and answers every total by walking it afresh, so no
 * cached sum can go out of date. Construction loads the spend file, then the budget and cache
 * counters from the settings. After that, append changes only memory and save writes the whole
 * list, while budget and counter changes go to the settings at once. Two flags decide whether save
 * may write the file and whether it may replace the backup.
 */
#include "Support/SpendLedger.h"

#include "Platform/Files/AtomicFile.h"
#include "Platform/Json.h"
#include "Platform/Log.h"
#include "Support/AppPaths.h"

#include <QDir>

#include <algorithm>
#include <cmath>

namespace {

const QString kSpendFile = QStringLiteral("spend.json");
const QString kBudgetKey = QStringLiteral("monthlyBudgetUSD");
const QString kCacheReuseCountKey = QStringLiteral("ledger.cacheReuse.count");
const QString kCacheReuseUSDKey = QStringLiteral("ledger.cacheReuse.usd");

// No provider means all of them. Both now and each entry's date are turned into months in the same
// zone, so an entry dated later in the current month counts too.
double sumInMonth(const QList<SpendEntry>& entries, std::optional<SpendProvider> provider, const QDateTime& now,
                  const QTimeZone& zone)
{
    const SpendMonth month = SpendMonth::of(now, zone);
    double sum = 0;
    for (const SpendEntry& entry : entries)
        if ((!provider || entry.provider == *provider) && SpendMonth::of(entry.date, zone) == month)
            sum += entry.amountUSD;
    return sum;
}

}  // namespace

QUuid SpendLedger::appWideProjectID()
{
    static const QUuid id(QStringLiteral("00000000-0000-0000-0000-000000000001"));
    return id;
}

SpendLedger::SpendLedger(Defaults& defaults, const QString& folder, std::shared_ptr<Clock> clock, QObject* parent)
    : QObject(parent)
    , m_folder(folder.isEmpty() ? AppPaths::applicationFolder() : folder)
    , m_defaults(defaults)
    , m_clock(clock ? std::move(clock) : Clock::system())
{
    load();
    const auto budget = m_defaults.doubleValue(kBudgetKey);
    // A stored value that is zero, negative, not a number or above the highest budget reads as no
    // budget.
    m_monthlyBudget = budget && *budget > 0 && *budget <= highestBudgetUSD ? budget : std::nullopt;
    // Clears a stored budget that is not one.
    persistBudget();
    m_cacheReuseCount = m_defaults.intValue(kCacheReuseCountKey).value_or(0);
    m_cacheReuseUSD = m_defaults.doubleValue(kCacheReuseUSDKey).value_or(0);
}

QString SpendLedger::filePath() const
{
    return QDir(m_folder).filePath(kSpendFile);
}

bool SpendLedger::append(SpendEntry entry)
{
    if (!std::isfinite(entry.amountUSD)) {
        Log::warning(QStringLiteral("Quintara: refused a spend entry with an amount that is not a finite number (%1, %2).")
                         .arg(enumStored(entry.provider), entry.detail));
        return false;
    }
    // Added at the end without sorting by date, which keeps the list in recording order.
    m_entries.append(std::move(entry));
    emit changed();
    return true;
}

void SpendLedger::save()
{
    // Entries of this run then stay in memory only, so that the file left on disk is not
    // overwritten.
    if (!m_storeReadable) {
        Log::warning(QStringLiteral("Quintara: skipping spend save — spend.json was unreadable at launch."));
        return;
    }
    AppPaths::ensureStoreFolder(m_folder);
    // While the file on disk is damaged, the backup is the last good copy: it is not rotated.
    AtomicFile::Options options;
    options.backup = m_storeTrustworthy;
    if (auto written = AtomicFile::write(filePath(), Json::serialize(Json::write(m_entries)), options); !written) {
        Log::warning(QStringLiteral("Quintara: failed to save spend ledger: ") + written.error().description());
        return;
    }
    // Reached only after a successful write: the file now holds this run's entries, so the next
    // save may back it up. A failed write leaves the flag as it was.
    m_storeTrustworthy = true;
}

void SpendLedger::setMonthlyBudget(std::optional<double> budget)
{
    // Compared before the assignment, since changed is emitted only for a new value. A budget of 0
    // is kept in memory, where it counts as reached even with nothing spent, but it is not stored
    // and so is gone at the next launch.
    const bool differs = budget != m_monthlyBudget;
    m_monthlyBudget = budget;
    persistBudget();
    if (differs)
        emit changed();
}

void SpendLedger::persistBudget()
{
    if (m_monthlyBudget && *m_monthlyBudget > 0 && *m_monthlyBudget <= highestBudgetUSD)
        m_defaults.setDouble(kBudgetKey, *m_monthlyBudget);
    else
        m_defaults.remove(kBudgetKey);
}

void SpendLedger::recordCacheReuse(double valueUSD)
{
    if (!std::isfinite(valueUSD) || valueUSD <= 0)
        return;
    // The count and the sum are stored here and do not wait for save.
    ++m_cacheReuseCount;
    m_cacheReuseUSD += valueUSD;
    m_defaults.setInt(kCacheReuseCountKey, m_cacheReuseCount);
    m_defaults.setDouble(kCacheReuseUSDKey, m_cacheReuseUSD);
    emit changed();
}

// Both bounds are tested before rounding, because llround has no defined result for a number
// outside the integer range. NaN has no sign to keep and gives the positive bound. 9.996 dollars
// becomes 999.6, then 1000 cents.
qint64 SpendLedger::cents(double usd)
{
    const double count = usd * 100.0;
    if (std::isnan(count))
        return mostCents;
    if (std::abs(count) >= double(mostCents))
        return count < 0 ? -mostCents : mostCents;
    return std::llround(count);
}

bool SpendLedger::MonthBudget::reached() const
{
    return budget && cents(spent) >= cents(*budget);
}

std::optional<double> SpendLedger::MonthBudget::remaining() const
{
    if (!budget)
        return std::nullopt;
    // Subtracts rounded cents, as reached does, so the two agree: a budget of 10 with 9.996 spent
    // is 1000 - 1000, nothing left and reached. Overspending is held at 0.
    return double(std::max<qint64>(0, cents(*budget) - cents(spent))) / 100.0;
}

SpendLedger::MonthBudget SpendLedger::thisMonth() const
{
    return {m_monthlyBudget, monthTotal(m_clock->now())};
}

double SpendLedger::monthTotal(const QDateTime& now, const QTimeZone& zone) const
{
    return sumInMonth(m_entries, std::nullopt, now, zone);
}

double SpendLedger::monthTotal(SpendProvider provider, const QDateTime& now, const QTimeZone& zone) const
{
    return sumInMonth(m_entries, provider, now, zone);
}

double SpendLedger::total(const QUuid& projectID) const
{
    double sum = 0;
    for (const SpendEntry& entry : m_entries)
        if (entry.projectID == projectID)
            sum += entry.amountUSD;
    return sum;
}

bool SpendLedger::hasEstimate(const QUuid& projectID) const
{
    return std::ranges::any_of(m_entries, [&](const SpendEntry& e) { return e.projectID == projectID && e.isEstimate; });
}

QList<SpendLedger::ProviderAmount> SpendLedger::byProvider(const QUuid& projectID) const
{
    QList<ProviderAmount> out;
    for (const SpendProvider provider : enumAllCases<SpendProvider>()) {
        // Stays empty until an entry matches, which tells a provider without entries from one
        // whose amounts add up to 0.
        std::optional<double> sum;
        for (const SpendEntry& entry : m_entries)
            if (entry.projectID == projectID && entry.provider == provider)
                sum = sum.value_or(0) + entry.amountUSD;
        if (sum)
            out.append(ProviderAmount{provider, *sum});
    }
    return out;
}

QList<SpendEntry> SpendLedger::entries(const QUuid& projectID) const
{
    QList<SpendEntry> out;
    for (const SpendEntry& entry : m_entries)
        if (entry.projectID == projectID)
            out.append(entry);
    // The sort must be stable: entries of equal dates would otherwise lose their recording order.
    std::ranges::stable_sort(out, std::greater<>(), &SpendEntry::date);
    return out;
}

void SpendLedger::dismissRecoveryNotice()
{
    // Without a notice there is nothing to change, so a repeated dismissal emits no signal.
    if (!m_recoveryNotice)
        return;
    m_recoveryNotice.reset();
    emit recoveryNoticeChanged();
}

void SpendLedger::setRecoveryNotice(const QString& text)
{
    m_recoveryNotice = text;
    emit recoveryNoticeChanged();
}
