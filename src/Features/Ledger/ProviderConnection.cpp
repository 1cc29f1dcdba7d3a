/*
 * Turns key checks and credit figures into what a provider's row shows: status text, dot colour,
 * gauge and billing link. refresh, apply and reauthorized move the status, and each ends by
 * clearing the failure text unless the status is failed. The display methods only read that state,
 * and most let the off switch override the status.
 */
#include "Features/Ledger/ProviderConnection.h"

#include "Features/Shared/SignalColors.h"
#include "Platform/Defaults.h"
#include "Services/VideoGenerator/ProviderWire.h"

#include <algorithm>
#include <cmath>

namespace {

// Halves away from zero, as the gauges' labels round.
long nearest(double value)
{
    return std::lround(value);
}

}  // namespace

QColor FuelGauge::colorOf(Fuel zone)
{
    switch (zone) {
    case Fuel::ample: return SignalColors::green();
    case Fuel::low: return SignalColors::yellow();
    case Fuel::critical: return SignalColors::red();
    }
    // Reached only by a value outside the enum; the switch has no default, so compilers can warn
    // when a new zone is not handled.
    return SignalColors::gray();
}

FuelGauge FuelGauge::characters(const ElevenLabsClient::Usage& usage)
{
    // Use beyond the limit counts as nothing left, not as a negative share, and a limit of 0 gives
    // an empty gauge without dividing by it.
    const qint64 remaining = std::max<qint64>(0, usage.limit - usage.used);
    const double fraction = usage.limit > 0 ? double(remaining) / double(usage.limit) : 0;
    // With 7,500 of 10,000 used, 2,500 remain: the fraction is 0.25, the zone low and the label
    // "25% left". Exactly 0.1 is already low, and exactly 0.3 ample.
    const Fuel zone = fraction < 0.1 ? Fuel::critical : fraction < 0.3 ? Fuel::low : Fuel::ample;
    return {fraction, zone, QStringLiteral("%1% left").arg(nearest(fraction * 100))};
}

FuelGauge FuelGauge::dollars(double balanceUSD, double dollarsPerClip)
{
    // 5 dollars at 0.50 a clip make 10 clips: zone low, bar half full, since 20 clips fill it. A
    // price of 0 or less counts as no clips and so as critical.
    const double clips = dollarsPerClip > 0 ? balanceUSD / dollarsPerClip : 0;
    const Fuel zone = clips < 3 ? Fuel::critical : clips < 12 ? Fuel::low : Fuel::ample;
    const QString label = QStringLiteral("$%1 \u00B7 \u2248%2 clips").arg(nearest(balanceUSD)).arg(nearest(clips));
    return {std::clamp(clips / 20, 0.0, 1.0), zone, label};
}

QString ProviderConnection::title(Provider provider)
{
    switch (provider) {
    case Provider::elevenLabs: return QStringLiteral("ElevenLabs");
    case Provider::anthropic: return QStringLiteral("Claude");
    case Provider::fal: return QStringLiteral("Kling");
    }
    return {};
}

QString ProviderConnection::detail(Provider provider)
{
    switch (provider) {
    case Provider::elevenLabs: return QStringLiteral("Music \u00B7 voice");
    case Provider::anthropic: return QStringLiteral("Scripts \u00B7 captions \u00B7 QC");
    case Provider::fal: return QStringLiteral("AI Cinematic video");
    }
    return {};
}

QString ProviderConnection::billingBaseKey(Provider provider)
{
    return QStringLiteral("provider.%1.billingBase").arg(KeychainStore::rawValue(provider).toLower());
}

QUrl ProviderConnection::billingURL(Provider provider, const Defaults& defaults)
{
    QString fallback;
    QString path;
    switch (provider) {
    case Provider::elevenLabs:
        fallback = QStringLiteral("https://elevenlabs.io");
        path = QStringLiteral("/app/subscription");
        break;
    case Provider::anthropic:
        fallback = QStringLiteral("https://console.anthropic.com");
        path = QStringLiteral("/settings/billing");
        break;
    case Provider::fal:
        fallback = QStringLiteral("https://fal.ai");
        path = QStringLiteral("/dashboard/billing");
        break;
    }
    QUrl base(defaults.stringValue(billingBaseKey(provider)).value_or(fallback));
    // A base from settings that is not permitted gives way to the provider's own host. The path is
    // set afterwards in both cases and replaces one in the setting.
    if (!ProviderWire::isPermittedBase(base))
        base = QUrl(fallback);
    base.setPath(path);
    return base;
}

QString ProviderConnection::statusText() const
{
    return isOff() ? QStringLiteral("Off") : enumLabel(status);
}

QColor ProviderConnection::colorOf(KeyStatus status)
{
    switch (status) {
    case KeyStatus::missing:
    case KeyStatus::failed: return SignalColors::red();
    case KeyStatus::untested: return SignalColors::yellow();
    case KeyStatus::ok: return SignalColors::green();
    case KeyStatus::unreadable: return SignalColors::orange();
    }
    return SignalColors::gray();
}

QColor ProviderConnection::dotColor() const
{
    // With no key and the switch off, isOff is false and this dot is red, while summaryDotColor
    // gives gray.
    return isOff() ? SignalColors::gray() : colorOf(status);
}

QColor ProviderConnection::summaryDotColor() const
{
    return on ? colorOf(status) : SignalColors::gray();
}

std::optional<FuelGauge> ProviderConnection::gauge(double dollarsPerClip) const
{
    // A failed or unreadable key does not hide the gauge, so figures from an earlier check can
    // still show.
    if (status == KeyStatus::missing || isOff())
        return std::nullopt;
    switch (provider) {
    case Provider::elevenLabs:
        if (usage)
            return FuelGauge::characters(*usage);
        return std::nullopt;
    case Provider::anthropic: return std::nullopt;
    case Provider::fal:
        if (balanceUSD)
            return FuelGauge::dollars(*balanceUSD, dollarsPerClip);
        return std::nullopt;
    }
    return std::nullopt;
}

void ProviderConnection::refresh(bool itemExists, bool enabled)
{
    // A failed or unreadable status also falls back to untested here, which drops the failure text
    // below. The credit figures are left as they are.
    if (!itemExists)
        status = KeyStatus::missing;
    else if (status != KeyStatus::ok)
        status = KeyStatus::untested;
    if (status != KeyStatus::failed)
        failure.clear();
    on = enabled;
}

void ProviderConnection::apply(const KeyCheck& check)
{
    switch (check.result) {
    case KeyCheck::Result::passed:
        status = KeyStatus::ok;
        // A passed check without figures empties the old ones, so the gauge disappears instead of
        // showing outdated credit.
        if (provider == Provider::elevenLabs)
            usage = check.usage;
        if (provider == Provider::fal)
            balanceUSD = check.balanceUSD;
        break;
    case KeyCheck::Result::failed:
        // The figures of the last successful check stay beside the failure.
        status = KeyStatus::failed;
        failure = check.reason;
        break;
    case KeyCheck::Result::keyUnread:
        // Without an item the status stays as it was; refresh is what sets it to missing.
        if (check.itemExists)
            status = KeyStatus::unreadable;
        break;
    }
    if (status != KeyStatus::failed)
        failure.clear();
}

void ProviderConnection::reauthorized(bool itemExists, bool keyRead)
{
    // Even a key that was ok becomes untested, because reading it again does not show that the
    // provider accepts it.
    if (itemExists)
        status = keyRead ? KeyStatus::untested : KeyStatus::unreadable;
    if (status != KeyStatus::failed)
        failure.clear();
}
