/*
 * Scrapes candidates one after another through the scraper it is given, grades what comes back,
 * and turns a chosen outcome into a brokerage profile. run calls triage for fetches that succeed
 * and keeps the scrape in the outcome, which makeBrokerage later reads. Failures other than a
 * cancelled fetch become outcomes as well, with a status and text but no scrape.
 */
#include "Services/BrandDiscovery/MarketSweep.h"

#include "Services/BrandDiscovery/BrandScrapeApply.h"

namespace MarketSweep {

// A scrape with a title and a logo but no phone or social link is partial. So is a wholly empty
// one, for which makeBrokerage gives nothing.
SweepStatus triage(const BrandScrapeResult& result)
{
    const bool identity = !result.colors.isEmpty() || !result.title.isEmpty() || !result.siteDescription.isEmpty();
    const bool contact = !result.phones.isEmpty() || !result.socials.isEmpty();
    return identity && !result.logos.isEmpty() && contact ? SweepStatus::full : SweepStatus::partial;
}

QList<SweepOutcome> run(const QList<DiscoveredBrokerage>& candidates, const Scraper& scraper, std::stop_token stop,
                        const Progress& progress)
{
    QList<SweepOutcome> outcomes;
    for (const DiscoveredBrokerage& candidate : candidates) {
        if (stop.stop_requested())
            break;
        SweepOutcome outcome;
        outcome.id = QUuid::createUuid();
        outcome.brokerage = candidate;
        auto result = scraper(candidate.website, stop);
        if (result) {
            // Graded before the move below takes the result's contents.
            outcome.status = triage(*result);
            outcome.scrape = std::move(*result);
        } else {
            // A cancelled fetch ends the sweep without an outcome of its own; what was gathered
            // before it is still returned.
            if (result.error().isCancelled())
                break;
            outcome.status = result.error().kind == BrandSiteExtractor::FetchError::Kind::blocked ? SweepStatus::blocked
                                                                                                 : SweepStatus::failed;
            outcome.message = result.error().description();
        }
        outcomes.append(outcome);
        if (progress)
            progress(int(outcomes.size()), outcome);
    }
    return outcomes;
}


std::optional<BrokerageProfile> makeBrokerage(const SweepOutcome& outcome)
{
    if (!outcome.scrape || outcome.scrape->isEmpty())
        return std::nullopt;
    const BrandScrapeResult& scrape = *outcome.scrape;
    QString name = outcome.brokerage.name.trimmed();
    // The name falls back from the candidate's own to the page title and then to a fixed word, so
    // it is never empty.
    if (name.isEmpty())
        name = scrape.title;
    if (name.isEmpty())
        name = QStringLiteral("Brokerage");
    BrokerageProfile brokerage = BrokerageProfile::make(name);
    brokerage.brokerageName = name;
    brokerage.websiteURL = outcome.brokerage.website;
    const QString summary = scrape.siteDescription.isEmpty() ? scrape.title : scrape.siteDescription;
    if (!summary.isEmpty()) {
        BrandVoice voice;
        voice.summary = summary;
        brokerage.voice = voice;
    }
    BrokerageContacts contacts;
    if (!scrape.phones.isEmpty())
        contacts.tollFreePhone.value = scrape.phones.first();
    // The first link to fill a field wins, and a null field skips the hit.
    for (const SocialHit& hit : scrape.socials)
        if (ContactField* field = BrandScrapeApply::socialField(contacts, hit.platform); field && field->isEmpty())
            field->value = hit.url.toString();
    brokerage.contacts = contacts;
    return brokerage;
}

}  // namespace MarketSweep
