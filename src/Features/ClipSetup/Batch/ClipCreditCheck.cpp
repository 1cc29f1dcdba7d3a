/*
 * Decides what the out-of-credits banner says and whether a paused queue may resume, using only
 * the values passed in. A check runs in two steps: keyStep yields a key or a note before the
 * request, and afterBalance turns the reply into a resume or another note. Balances are formatted
 * by balanceText, which widens the decimals below a cent.
 */
#include "Features/ClipSetup/Batch/ClipCreditCheck.h"

#include "Features/ClipSetup/Batch/ClipBatchFooter.h"
#include "Features/Shared/MoneyText.h"
#include "Platform/Defaults.h"
#include "Services/VideoGenerator/APIErrorHelp.h"

#include <algorithm>
#include <cmath>

namespace ClipCreditCheck {

namespace {

QString providerName()
{
    return APIErrorHelp::displayName(AIService::fal);
}

// Below a cent the balance has to be compared in its own digits, not in cents.
constexpr double kOneCent = 0.01;

}  // namespace

bool bannerShown(ClipRenderQueue::Pause pause, bool cutHasAI)
{
    return pause == ClipRenderQueue::Pause::outOfCredits && cutHasAI;
}

int waitingCount(const QList<ClipUnit>& units, const StatusLookup& status)
{
    return int(std::count_if(units.cbegin(), units.cend(), [&](const ClipUnit& unit) {
        return status(unit.cacheKey) == ClipRenderQueue::Status::queued;
    }));
}

QString bannerText(const std::optional<QString>& creditNote, int waiting)
{
    // A note from the last check replaces the whole text, the count included.
    if (creditNote)
        return *creditNote;
    return QStringLiteral("Your %1 account is out of credits — %2 clip%3 waiting. Top up, then resume.")
        .arg(providerName())
        .arg(waiting)
        .arg(waiting == 1 ? QString() : QStringLiteral("s"));
}

QString billingLinkText()
{
    return QStringLiteral("Open %1 Billing").arg(providerName());
}

QUrl billingPage(const Defaults& defaults)
{
    // An unset or blank setting gives an empty URL, which is not valid and so falls through to the
    // provider's page.
    const QUrl stored(defaults.stringValue(billingPageKey).value_or(QString()).trimmed(), QUrl::StrictMode);
    if (stored.isValid() && stored.scheme() == QLatin1String("https") && !stored.host().isEmpty())
        return stored;
    return QUrl(QStringLiteral("https://") + APIErrorHelp::billingPage(AIService::fal));
}

QString balanceText(double balanceUSD, const QLocale& locale)
{
    // Zero, negative amounts and those from a cent up use the usual format; NaN and infinity read
    // as 0. This also keeps log10 below to positive numbers.
    if (!std::isfinite(balanceUSD) || balanceUSD <= 0 || balanceUSD >= kOneCent)
        return MoneyText::usd(std::isfinite(balanceUSD) ? balanceUSD : 0, locale);
    // Enough decimals for two significant digits, so 0.0099 reads "$0.0099".
    const int decimals = std::clamp(int(-std::floor(std::log10(balanceUSD))) + 1, 2, 8);
    // For 0.0099 the logarithm is about -2.004, its floor -3, so 4 decimals. The clamp stops at 8,
    // so still smaller amounts lose digits.
    return MoneyText::usd(balanceUSD, locale, decimals);
}

KeyStep keyStep(bool providerOn, const std::optional<QString>& storedKey)
{
    // A key of blanks alone counts as missing. Exactly one of key and note is set in the answer.
    if (!providerOn || !storedKey || storedKey->trimmed().isEmpty())
        return {std::nullopt, ClipBatchFooter::addVideoKeyText()};
    return {storedKey->trimmed(), std::nullopt};
}

Decision afterBalance(bool requestSucceeded, std::optional<double> balanceUSD, const QLocale& locale)
{
    // Compared in whole millionths of a dollar, which absorbs floating-point noise: 0.0099 becomes
    // 9,900 and stays paused, 0.01 becomes 10,000 and resumes. The finite check comes first
    // because llround has no defined result for NaN or infinity.
    if (requestSucceeded && balanceUSD && std::isfinite(*balanceUSD) && std::llround(*balanceUSD * 1e6) < 10'000) {
        return {false, QStringLiteral("%1 still shows %2 — top up, then Check & Resume.")
                           .arg(providerName(), balanceText(*balanceUSD, locale))};
    }
    return {true, std::nullopt};
}

}  // namespace ClipCreditCheck
