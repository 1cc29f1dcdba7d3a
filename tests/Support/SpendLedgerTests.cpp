/*
 * Puts a SpendLedger through appends, budgets, cache reuse, month totals and listing queries.
 * Calling open() again gives another ledger over the same storage, which is how the tests prove
 * what was really stored. Totals and listing queries are worked out from the appended entries,
 * while the budget and the reuse counters live in the fixture's defaults, under keys the tests
 * also touch directly. Counters connected to the changed signal show which calls count as a
 * change.
 */
#include "Platform/Log.h"
#include "Support/SpendLedger.h"
#include "support/SpendFixtures.h"

#include <QFileInfo>

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

using namespace SpendFixtures;

namespace {

using SpendLedgerTest = LedgerFixture;

const QUuid otherListing = QUuid::createUuid();
// Has to match the key the ledger itself uses, as the test plants and inspects the stored budget
// through it.
const QString kBudget = QStringLiteral("monthlyBudgetUSD");

}  // namespace

TEST_F(SpendLedgerTest, anAmountThatIsNotAFiniteNumberIsRefusedAndTheLedgerStillSaves)
{
    auto ledger = open();
    int announced = 0;
    // Without a receiver object the lambda runs inside the emit, so the count is up to date as
    // soon as a call returns.
    QObject::connect(ledger.get(), &SpendLedger::changed, [&] { ++announced; });
    for (const double amount : {std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(amount);
        // A new capture for each amount, so exactly one line is expected every time round.
        Log::Capture log;
        EXPECT_FALSE(ledger->append(entry(kListing, amount)));
        ASSERT_EQ(log.lines().size(), 1);
        EXPECT_TRUE(log.lines()[0].startsWith(QStringLiteral("Quintara: refused a spend entry")));
    }
    EXPECT_TRUE(ledger->entries().isEmpty());
    EXPECT_EQ(announced, 0);

    const SpendEntry good = entry(kListing, 4);
    EXPECT_TRUE(ledger->append(good));
    EXPECT_EQ(announced, 1);
    Log::Capture log;
    ledger->save();
    EXPECT_TRUE(log.lines().isEmpty());
    EXPECT_EQ(open()->entries(), QList<SpendEntry>{good});
}

TEST_F(SpendLedgerTest, theBudgetIsStoredOnlyWhileItIsAboveZero)
{
    struct Assigned {
        const char* name;
        std::optional<double> budget;
        std::optional<double> stored;
    };
    const Assigned assignments[] = {
        {"a budget", 50.0, 50.0},
        {"none", std::nullopt, std::nullopt},
        {"zero", 0.0, std::nullopt},
        {"a negative one", -5.0, std::nullopt},
    };
    auto ledger = open();
    int announced = 0;
    QObject::connect(ledger.get(), &SpendLedger::changed, [&] { ++announced; });
    // Planted after open(), so the ledger does not know of it and the first assignment has to
    // overwrite it.
    root.defaults().setDouble(kBudget, 20);
    // Each budget differs from the one before it, so each pass is a change and the count ends at
    // 4. Zero and -5 are kept in memory, but they find the key already removed and must not bring
    // it back.
    for (const Assigned& a : assignments) {
        SCOPED_TRACE(a.name);
        ledger->setMonthlyBudget(a.budget);
        EXPECT_EQ(ledger->monthlyBudget(), a.budget) << "kept as assigned";
        EXPECT_EQ(root.defaults().doubleValue(kBudget), a.stored);
    }
    EXPECT_EQ(announced, 4);
    ledger->setMonthlyBudget(-5.0);
    EXPECT_EQ(announced, 4) << "the same budget again is no change";

    struct Stored {
        const char* name;
        std::function<void(Defaults&)> store;
        std::optional<double> budget;
    };
    // The other way round: values put straight into the defaults and read by a new ledger. A text
    // is not converted to a number, and the highest budget itself is still allowed.
    const Stored stored[] = {
        {"a positive value", [](Defaults& d) { d.setDouble(kBudget, 25); }, 25.0},
        {"a whole number", [](Defaults& d) { d.setInt(kBudget, 30); }, 30.0},
        {"zero", [](Defaults& d) { d.setDouble(kBudget, 0); }, std::nullopt},
        {"a negative value", [](Defaults& d) { d.setDouble(kBudget, -10); }, std::nullopt},
        {"a text", [](Defaults& d) { d.setString(kBudget, QStringLiteral("50")); }, std::nullopt},
        {"the highest", [](Defaults& d) { d.setDouble(kBudget, SpendLedger::highestBudgetUSD); },
         SpendLedger::highestBudgetUSD},
        {"past what the ledger counts", [](Defaults& d) { d.setDouble(kBudget, 1e20); }, std::nullopt},
        {"nothing", [](Defaults& d) { d.remove(kBudget); }, std::nullopt},
    };
    for (const Stored& s : stored) {
        SCOPED_TRACE(s.name);
        s.store(root.defaults());
        // Opening is what clears out a bad value, so the check of the defaults has to come after
        // it.
        EXPECT_EQ(open()->monthlyBudget(), s.budget);
        EXPECT_EQ(root.defaults().doubleValue(kBudget), s.budget) << "a stored value that is no budget is removed";
    }
}

TEST(SpendLedgerCents, roundToTheCentAndHoldAmountsPastWhatTheLedgerCountsAtItsBound)
{
    // 0.15 three times adds up to a hair under 0.45 in binary, so cutting off would give 44 cents
    // where rounding gives 45. Huge and infinite amounts have to be held at the bound before the
    // conversion, since a double outside the range of qint64 has no defined result.
    const struct {
        double usd;
        qint64 cents;
    } cases[] = {
        {0.15 + 0.15 + 0.15, 45},
        {-2.5, -250},
        {SpendLedger::highestBudgetUSD, qint64(SpendLedger::highestBudgetUSD) * 100},
        {1e20, SpendLedger::mostCents},
        {-1e20, -SpendLedger::mostCents},
        {std::numeric_limits<double>::infinity(), SpendLedger::mostCents},
        {-std::numeric_limits<double>::infinity(), -SpendLedger::mostCents},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SpendLedger::cents(c.usd), c.cents) << c.usd;
    // The budget comes first, then the amount spent: 1e20 is not reached by 5, and a budget of 1
    // with 1e300 spent leaves 0 rather than a negative rest.
    const SpendLedger::MonthBudget month{1e20, 5};
    EXPECT_FALSE(month.reached());
    EXPECT_EQ(SpendLedger::MonthBudget({1.0, 1e300}).remaining(), 0.0);
}

TEST_F(SpendLedgerTest, cacheReuseCountsOnlyPositiveValuesAndSurvivesARestart)
{
    auto ledger = open();
    int announced = 0;
    QObject::connect(ledger.get(), &SpendLedger::changed, [&] { ++announced; });
    for (const double ignored : {0.0, -1.0, std::nan(""), std::numeric_limits<double>::infinity()})
        ledger->recordCacheReuse(ignored);
    EXPECT_EQ(ledger->cacheReuseCount(), 0);
    // An ignored value does not even write a zero under the keys.
    EXPECT_FALSE(root.defaults().contains(QStringLiteral("ledger.cacheReuse.count")));
    EXPECT_FALSE(root.defaults().contains(QStringLiteral("ledger.cacheReuse.usd")));
    EXPECT_EQ(announced, 0);

    ledger->recordCacheReuse(0.5);
    ledger->recordCacheReuse(0.5);
    EXPECT_EQ(announced, 2);
    // No save() beforehand: recordCacheReuse stores at once. Two equal amounts count twice, unlike
    // a repeated budget.
    auto restarted = open();
    EXPECT_EQ(restarted->cacheReuseCount(), 2);
    EXPECT_DOUBLE_EQ(restarted->cacheReuseUSD(), 1.0);
    EXPECT_FALSE(QFileInfo::exists(restarted->filePath())) << "the spend file is not touched";
}

TEST_F(SpendLedgerTest, theMonthBeginsAtLocalMidnightOnTheFirst)
{
    const QTimeZone zone(2 * 3600);  // two hours east of UTC
    const QDateTime now(QDate(2025, 3, 15), QTime(12, 0), zone);
    auto local = [&](int year, int month, int day, int hour, int minute) {
        return QDateTime(QDate(year, month, day), QTime(hour, minute), zone);
    };
    auto ledger = open();
    EXPECT_EQ(ledger->monthTotal(now, zone), 0);

    struct Spent {
        QDateTime date;
        double amount;
        SpendProvider provider;
    };
    // The amounts are powers of two, so a sum shows which entries went into it: 33 can only be 1 +
    // 32. The 32 lies after now but in the same month, so the total covers the whole calendar
    // month and not just the part gone by.
    const Spent spent[] = {
        {local(2025, 3, 1, 0, 0), 1, SpendProvider::fal},            // February 28th in UTC: counted
        {local(2025, 2, 28, 23, 59), 2, SpendProvider::fal},         // the last minute of February
        {local(2025, 4, 1, 0, 30), 4, SpendProvider::fal},           // March 31st in UTC, April here
        {local(2024, 3, 15, 12, 0), 8, SpendProvider::fal},          // the same month a year ago
        {now.addDays(-90), 16, SpendProvider::fal},
        {local(2025, 3, 31, 23, 59), 32, SpendProvider::anthropic},  // counted
    };
    for (const Spent& s : spent) {
        SpendEntry e = entry(kListing, s.amount, s.date);
        e.provider = s.provider;
        ledger->append(e);
    }
    EXPECT_EQ(ledger->monthTotal(now, zone), 33);
    EXPECT_EQ(ledger->monthTotal(SpendProvider::fal, now, zone), 1);
    EXPECT_EQ(ledger->monthTotal(SpendProvider::elevenLabs, now, zone), 0);
}

TEST_F(SpendLedgerTest, theBudgetStandingFollowsTheLedgersClockAcrossTheMonthsEnd)
{
    // thisMonth() takes no zone, so the test has to build its dates in the system's.
    const QTimeZone zone = QTimeZone::systemTimeZone();
    // Two minutes before February. The clock is put in place before open(), so that the ledger
    // runs on it.
    clock = std::make_shared<FakeClock>(QDateTime(QDate(2025, 1, 31), QTime(23, 58), zone));
    auto ledger = open();
    EXPECT_FALSE(ledger->thisMonth().reached()) << "no budget";
    EXPECT_FALSE(ledger->thisMonth().remaining().has_value());

    ledger->setMonthlyBudget(0.46);
    // Noon on the 31st, 30th and 29th of January, handed over in UTC but counted in the local
    // month.
    for (int i = 0; i < 3; ++i)
        ledger->append(entry(kListing, 0.15, QDateTime(QDate(2025, 1, 31 - i), QTime(12, 0), zone).toUTC()));
    // The month is the one the clock stands in (January 2025), whatever the wall clock says.
    EXPECT_DOUBLE_EQ(ledger->thisMonth().spent, 0.45);
    EXPECT_FALSE(ledger->thisMonth().reached());
    EXPECT_DOUBLE_EQ(*ledger->thisMonth().remaining(), 0.01);
    ledger->setMonthlyBudget(0.45);
    EXPECT_TRUE(ledger->thisMonth().reached()) << "whole cents: 3 × 0.15 meets 0.45";
    EXPECT_DOUBLE_EQ(*ledger->thisMonth().remaining(), 0);
    ledger->setMonthlyBudget(0.30);
    EXPECT_DOUBLE_EQ(*ledger->thisMonth().remaining(), 0) << "never below zero";

    // Lands exactly on midnight, which already belongs to February. Nothing is appended or
    // reopened: the same ledger works out the month anew, and the full budget is free again.
    clock->advance(std::chrono::minutes(2));  // February, in the same zone the months are counted in
    EXPECT_EQ(ledger->thisMonth().spent, 0);
    EXPECT_FALSE(ledger->thisMonth().reached());
    EXPECT_DOUBLE_EQ(*ledger->thisMonth().remaining(), 0.30);
}

TEST_F(SpendLedgerTest, listingQueriesSeeOnlyTheirListing)
{
    auto ledger = open();
    const QDateTime noon = utc(2025, 2, 1);
    auto spend = [&](const QUuid& project, double amount, SpendProvider provider, const QDateTime& date, bool estimate) {
        SpendEntry e = entry(project, amount, date);
        e.provider = provider;
        e.isEstimate = estimate;
        ledger->append(e);
        return e;
    };
    const SpendEntry clip = spend(kListing, 3, SpendProvider::fal, noon, false);
    const SpendEntry voice = spend(kListing, 1.5, SpendProvider::elevenLabs, noon.addDays(2), false);
    const SpendEntry sameMoment = spend(kListing, 0.5, SpendProvider::fal, noon, false);
    spend(otherListing, 7, SpendProvider::anthropic, noon.addDays(5), true);
    const SpendEntry charge = spend(kListing, 2, SpendProvider::anthropic, noon.addDays(1), false);
    const SpendEntry refund = spend(kListing, -2, SpendProvider::anthropic, noon.addDays(1), false);

    // The charge of 2 and the refund of -2 cancel, yet anthropic stays listed with 0. The order
    // follows neither the amounts nor the order of spending.
    EXPECT_EQ(ledger->byProvider(kListing), (QList<SpendLedger::ProviderAmount>{{SpendProvider::elevenLabs, 1.5},
                                                                               {SpendProvider::anthropic, 0},
                                                                               {SpendProvider::fal, 3.5}}));
    EXPECT_EQ(ledger->total(kListing), 5);
    EXPECT_FALSE(ledger->hasEstimate(kListing));
    EXPECT_TRUE(ledger->hasEstimate(otherListing));
    // Newest first; entries of the same moment keep the order they were appended in, so charge
    // stays before refund and clip before sameMoment.
    EXPECT_EQ(ledger->entries(kListing), (QList<SpendEntry>{voice, charge, refund, clip, sameMoment}));

    const QUuid unknown = QUuid::createUuid();
    EXPECT_TRUE(ledger->byProvider(unknown).isEmpty());
    EXPECT_TRUE(ledger->entries(unknown).isEmpty());
    EXPECT_EQ(ledger->total(unknown), 0);
    EXPECT_FALSE(ledger->hasEstimate(unknown));
}
