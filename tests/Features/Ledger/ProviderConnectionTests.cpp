/*
 * Checks the state behind one provider's row: how events move its key status, which text and dots
 * that status gives, when a fuel gauge appears and what it reads, and which billing page opens.
 * The tests are mostly tables that build a connection through one helper, apply a single event or
 * setting, and compare the outcome. No network or keychain is touched, because check results are
 * passed in as plain values. Status, the on switch and the last known figures are separate fields,
 * and several cases pin down how they combine.
 */
#include "Features/Ledger/ProviderConnection.h"

#include "Features/Shared/SignalColors.h"
#include "Platform/Defaults.h"

#include <gtest/gtest.h>

namespace {

using Provider = KeychainStore::Provider;
using Result = KeyCheck::Result;

ProviderConnection with(KeyStatus status, bool on = true, Provider provider = Provider::elevenLabs)
{
    ProviderConnection c;
    c.provider = provider;
    c.status = status;
    c.on = on;
    return c;
}

// Each case starts from a fresh connection and fires one event. The first argument of refresh and
// reauthorized tells whether a key item exists. A refresh keeps a passed status but returns
// failed, unreadable or missing to untested once an item is there, so an old verdict does not
// outlive it. A key that could not be read counts as unreadable only when an item exists; without
// one, the status stays untested.
TEST(ProviderConnectionTest, statusesMoveByRefreshTestAndReauthorization)
{
    using S = KeyStatus;
    struct Case {
        const char* name;
        S before;
        std::function<void(ProviderConnection&)> event;
        S after;
    };
    const Case cases[] = {
        {"refresh, no item", S::ok, [](auto& c) { c.refresh(false, true); }, S::missing},
        {"refresh keeps a pass", S::ok, [](auto& c) { c.refresh(true, true); }, S::ok},
        {"refresh, failed", S::failed, [](auto& c) { c.refresh(true, true); }, S::untested},
        {"refresh, unreadable", S::unreadable, [](auto& c) { c.refresh(true, true); }, S::untested},
        {"refresh, missing with item", S::missing, [](auto& c) { c.refresh(true, true); }, S::untested},
        {"test passes", S::untested, [](auto& c) { c.apply({Result::passed, true, {}, {}}); }, S::ok},
        {"test fails", S::ok, [](auto& c) { c.apply({Result::failed, true, {}, {}}); }, S::failed},
        {"key unread, item", S::untested, [](auto& c) { c.apply({Result::keyUnread, true, {}, {}}); }, S::unreadable},
        {"key unread, no item", S::untested, [](auto& c) { c.apply({Result::keyUnread, false, {}, {}}); }, S::untested},
        {"reauth read", S::unreadable, [](auto& c) { c.reauthorized(true, true); }, S::untested},
        {"reauth unread", S::ok, [](auto& c) { c.reauthorized(true, false); }, S::unreadable},
        {"reauth no item", S::failed, [](auto& c) { c.reauthorized(false, false); }, S::failed},
    };
    for (const Case& c : cases) {
        ProviderConnection connection = with(c.before);
        c.event(connection);
        EXPECT_EQ(connection.status, c.after) << c.name;
    }
}

// A missing key outranks the switch in the row, which still says "No key" with a red dot when off,
// while the summary dot turns gray. With a key present, switching off turns the text to "Off" and
// both dots gray.
TEST(ProviderConnectionTest, rowsShowTheirStatusDotAndSummaryDot)
{
    struct Case {
        KeyStatus status;
        bool on;
        const char* text;
        QColor dot;
        QColor summary;
    };
    const Case cases[] = {
        {KeyStatus::missing, true, "No key", SignalColors::red(), SignalColors::red()},
        {KeyStatus::missing, false, "No key", SignalColors::red(), SignalColors::gray()},
        {KeyStatus::untested, true, "Saved", SignalColors::yellow(), SignalColors::yellow()},
        {KeyStatus::ok, true, "Connected", SignalColors::green(), SignalColors::green()},
        {KeyStatus::failed, true, "Failed", SignalColors::red(), SignalColors::red()},
        {KeyStatus::unreadable, true, "Re-authorize", SignalColors::orange(), SignalColors::orange()},
        {KeyStatus::ok, false, "Off", SignalColors::gray(), SignalColors::gray()},
    };
    for (const Case& c : cases) {
        const ProviderConnection connection = with(c.status, c.on);
        SCOPED_TRACE(c.text);
        EXPECT_EQ(connection.statusText(), QString::fromUtf8(c.text));
        EXPECT_EQ(connection.dotColor(), c.dot);
        EXPECT_EQ(connection.summaryDotColor(), c.summary);
    }
}

// The character gauge shows what is left: 2500 used of 10000 gives 0.75. Use beyond the limit
// stops at 0 instead of going negative. With 9995 used, the label rounds to "0% left" but the fill
// keeps the exact 0.0005.
TEST(ProviderConnectionTest, gaugesCountCharactersAndClipsLeft)
{
    struct Case {
        ElevenLabsClient::Usage usage;
        const char* label;
        Fuel zone;
        double fill;
    };
    const Case speech[] = {
        {{2500, 10000}, "75% left", Fuel::ample, 0.75},
        {{8000, 10000}, "20% left", Fuel::low, 0.2},
        {{9500, 10000}, "5% left", Fuel::critical, 0.05},
        {{12000, 10000}, "0% left", Fuel::critical, 0},
        {{9995, 10000}, "0% left", Fuel::critical, 0.0005},
    };
    for (const Case& c : speech) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(FuelGauge::characters(c.usage), (FuelGauge{c.fill, c.zone, QString::fromUtf8(c.label)}));
    }

    struct Dollars {
        double balance;
        const char* label;
        Fuel zone;
        double fill;
    };
    // Dollars are turned into clips at the given price, and 20 clips fill the gauge. 12.30 / 0.42
    // is 29.3, so the label says 29 and the fill is capped at 1; 0.84 buys 2 clips, a fill of 0.1.
    // Labels round, but the zone uses the unrounded count.
    const Dollars video[] = {
        {12.30, "$12 · ≈29 clips", Fuel::ample, 1},
        {5.00, "$5 · ≈12 clips", Fuel::low, 5.0 / 0.42 / 20},  // the zone compares 11.9 with 12
        {0.84, "$1 · ≈2 clips", Fuel::critical, 0.1},
        {10.00, "$10 · ≈24 clips", Fuel::ample, 1},
    };
    for (const Dollars& c : video) {
        SCOPED_TRACE(c.label);
        const FuelGauge gauge = FuelGauge::dollars(c.balance, 0.42);
        EXPECT_EQ(gauge.label, QString::fromUtf8(c.label));
        EXPECT_EQ(gauge.zone, c.zone);
        EXPECT_NEAR(gauge.fill, c.fill, 1e-9);
    }
    EXPECT_EQ(FuelGauge::dollars(5.60, 0.56).label, QStringLiteral("$6 · ≈10 clips")) << "priced at the tier";
}

// A gauge needs a saved key, the switch on and figures to show. A failed check does not hide it,
// so figures from an earlier pass stay visible. Anthropic gets no gauge even with a balance set,
// and fal gets none until a balance arrives.
TEST(ProviderConnectionTest, aGaugeShowsOnlyForASavedSwitchedOnProviderWithFigures)
{
    ProviderConnection speech = with(KeyStatus::failed);
    speech.usage = ElevenLabsClient::Usage{100, 1000};
    EXPECT_TRUE(speech.gauge(0.42)) << "the last good figures stay beside a failure";
    speech.on = false;
    EXPECT_FALSE(speech.gauge(0.42));
    speech = with(KeyStatus::missing);
    speech.usage = ElevenLabsClient::Usage{100, 1000};
    EXPECT_FALSE(speech.gauge(0.42));

    ProviderConnection claude = with(KeyStatus::ok, true, Provider::anthropic);
    claude.balanceUSD = 5;
    EXPECT_FALSE(claude.gauge(0.42));

    ProviderConnection kling = with(KeyStatus::ok, true, Provider::fal);
    EXPECT_FALSE(kling.gauge(0.42));
    kling.apply({Result::passed, true, {}, 12.3});
    EXPECT_EQ(kling.gauge(0.42)->label, QStringLiteral("$12 · ≈29 clips"));
    // A failed check carries no balance, and applying it must not wipe the 12.3 stored by the
    // earlier pass.
    kling.apply({Result::failed, true, {}, {}});
    EXPECT_EQ(kling.balanceUSD, 12.3);
}

TEST(ProviderConnectionTest, billingPagesUseTheHostFromSettingsOnlyOverHttps)
{
    auto defaults = Defaults::inMemory();
    EXPECT_EQ(ProviderConnection::billingURL(Provider::elevenLabs, *defaults).toString(),
              QStringLiteral("https://elevenlabs.io/app/subscription"));
    EXPECT_EQ(ProviderConnection::billingURL(Provider::anthropic, *defaults).path(),
              QStringLiteral("/settings/billing"));
    EXPECT_EQ(ProviderConnection::billingURL(Provider::fal, *defaults).path(), QStringLiteral("/dashboard/billing"));

    const QString fal = ProviderConnection::billingBaseKey(Provider::fal);
    // The stored base replaces the scheme and host, while the provider's own path is still
    // appended.
    defaults->setString(fal, QStringLiteral("https://billing.example.com"));
    EXPECT_EQ(ProviderConnection::billingURL(Provider::fal, *defaults).toString(),
              QStringLiteral("https://billing.example.com/dashboard/billing"));
    // A stored value with another scheme is ignored, and the built-in host is used again.
    defaults->setString(fal, QStringLiteral("javascript:alert(1)"));
    EXPECT_EQ(ProviderConnection::billingURL(Provider::fal, *defaults).host(), QStringLiteral("fal.ai"));
}

}  // namespace
