/*
 * Finds one listing in a read-only store, sends it once to the room classifier and prints a
 * summary with a sample of the verdicts. Every refusal (application running, no match, no key, no
 * budget) comes before the paid call, so a refused run sends nothing. The ledger that passes the
 * budget check is the one the finished analysis is booked in.
 */
#include "SelfTest/DiagRefine.h"

#include "Platform/Clock.h"
#include "Platform/Defaults.h"
#include "SelfTest/SelfTestFrame.h"
#include "Store/ProjectStore.h"
#include "Support/RunningInstance.h"
#include "Support/SpendLedger.h"

#include <QFileInfo>

#include <optional>

namespace SelfTest {

namespace {

// The first match in list order wins. The id is put in upper case but the text is taken as given,
// so an id typed in lower case does not match by id. Empty text is contained in every name and
// picks the first listing.
std::optional<Project> refineListing(const QList<Project>& listings, const QString& text)
{
    for (const Project& listing : listings)
        if (listing.id.toString(QUuid::WithoutBraces).toUpper() == text || listing.name.contains(text, Qt::CaseInsensitive))
            return listing;
    return std::nullopt;
}

QString mediaName(const Project& listing, const QUuid& id)
{
    for (const ProjectPhoto& photo : listing.photos)
        if (photo.id == id)
            return QFileInfo(photo.path).fileName();
    return QStringLiteral("?");
}

// The month's spending with this call must stay within the budget, as every paid call does.
bool withinBudget(const SpendLedger& ledger, const Clock& clock)
{
    // A month with no budget set has no limit. Landing exactly on the budget still passes, since
    // the comparison is "at most".
    const auto budget = ledger.monthlyBudget();
    return !budget || ledger.monthTotal(clock.now()) + ClaudeTagger::roomAnalysisUSD <= *budget;
}

}  // namespace

int runDiagRefine(const QString& listingText, const DiagRefineServices& services)
{
    if (RunningInstance::heldElsewhere())
        return fail(QString::fromUtf8("quit Quintara first — the diag and the app must not both write the store."));

    ProjectStore::Setup setup;
    setup.readOnly = true;
    const ProjectStore store(setup);
    const std::optional<Project> listing = refineListing(store.projects(), listingText);
    if (!listing)
        return fail(QStringLiteral("no listing matching \"%1\"").arg(listingText));

    // The switch is asked before the key, so the key is not read while the provider is off. Both
    // callbacks are tested for being set before they are called. A key of blanks alone counts as
    // none.
    const bool keyed = awaitValue([&] {
        if (!services.providerEnabled || !services.providerEnabled() || !services.connection.key)
            return false;
        const std::optional<QString> key = services.connection.key();
        return key && !key->trimmed().isEmpty();
    });
    if (!keyed)
        return fail(QStringLiteral("no Anthropic key in Keychain"));

    const std::shared_ptr<Clock> clock = Clock::system();
    SpendLedger ledger(Defaults::standard(), QString(), clock);
    if (!withinBudget(ledger, *clock))
        return fail(QStringLiteral("the monthly AI budget leaves no room for a room analysis ($%1)")
                        .arg(ClaudeTagger::roomAnalysisUSD, 0, 'f', 2));

    print(QStringLiteral("listing: %1 \u00b7 media %2 \u00b7 folderRef %3")
              .arg(listing->name)
              .arg(listing->photos.size())
              .arg(listing->folderRef ? QStringLiteral("yes") : QStringLiteral("nil")));
    const auto analysis = awaitValue(
        [&] { return ClaudeTagger::analyseRooms(*listing, services.connection, services.providerEnabled); });
    // A failed call returns here, before the booking below, so it adds nothing to the ledger.
    if (!analysis) {
        print(QStringLiteral("THREW: ") + analysis.error().description());
        print(QStringLiteral("localized: ") + analysis.error().description());
        return 0;
    }
    ClaudeTagger::book(*analysis, ledger, *clock);

    print(QStringLiteral("OK: %1 verdicts (of %2 media)").arg(analysis->verdicts.size()).arg(listing->photos.size()));
    int shown = 0;
    // The first line gives the full count and this loop lists six at most: with 20 verdicts it
    // prints "20 verdicts" and then six lines.
    for (auto it = analysis->verdicts.cbegin(); it != analysis->verdicts.cend() && shown < 6; ++it, ++shown) {
        const ClaudeTagger::Verdict& verdict = it.value();
        print(QStringLiteral("  %1: zone=%2 sub=%3 room=%4 hero=%5")
                  .arg(mediaName(*listing, it.key()), verdict.zone, verdict.sub.value_or(QStringLiteral("-")),
                       verdict.room.value_or(QStringLiteral("-")), verdict.hero ? QStringLiteral("true") : QStringLiteral("false")));
    }
    return 0;
}

}  // namespace SelfTest
