#pragma once

#include "Services/Composition/ClipPlanning/ClipUnit.h"
#include "Services/Composition/ClipQueue/ClipRenderQueue.h"

#include <QList>
#include <QLocale>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class Defaults;

// The out-of-credits banner's rules, without its widgets: what it counts and says, and what a
// "Check & Resume" does with the key and the balance it finds. Main thread only; the balance
// itself is asked on a worker by the caller.
namespace ClipCreditCheck {

using StatusLookup = std::function<ClipRenderQueue::Status(const QString& key)>;

// The banner shows only while the queue waits for credits and the cut holds AI clips; a queue
// held by the monthly budget is not out of credits.
bool bannerShown(ClipRenderQueue::Pause pause, bool cutHasAI);
// Units of any kind whose clip is queued.
int waitingCount(const QList<ClipUnit>& units, const StatusLookup& status);
QString bannerText(const std::optional<QString>& creditNote, int waiting);
QString billingLinkText();
// The provider's billing page the banner's link opens: a setting, so that a reseller's page can
// stand in; only an https address is opened, anything else reads as the provider's own page.
inline const QString billingPageKey = QStringLiteral("provider.fal.billingPage");
QUrl billingPage(const Defaults& defaults);

// A balance as the user reads it in US dollars: below a cent with its own digits, so that a
// nearly empty account never reads as "$0.01".
QString balanceText(double balanceUSD, const QLocale& locale);

// Before anything is sent: the key to ask with, or the note that replaces the banner's text.
struct KeyStep {
    std::optional<QString> key;
    std::optional<QString> note;
};
KeyStep keyStep(bool providerOn, const std::optional<QString>& storedKey);

// After the balance request: a note and a queue still paused, or a resume. A failed request or
// one that reports no balance resumes, and the queue pauses again by itself if it must.
struct Decision {
    bool resume = false;
    std::optional<QString> note;
};
Decision afterBalance(bool requestSucceeded, std::optional<double> balanceUSD, const QLocale& locale);

}  // namespace ClipCreditCheck
