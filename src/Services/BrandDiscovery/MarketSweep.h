#pragma once

#include "Models/Branding/BrokerageProfile.h"
#include "Services/BrandDiscovery/BrandSiteExtractor.h"
#include "Services/BrandDiscovery/SweepOutcome.h"

#include <QList>

#include <functional>
#include <optional>
#include <stop_token>

// Bulk capture of brokerages: each candidate's site is scraped in turn and sorted into an
// outcome; the user then picks which outcomes become brokerages. run blocks and belongs on a
// worker; the rest is pure.
namespace MarketSweep {

// What a sweep will cost before it starts. A plain page fetch costs nothing; a sweep through a
// paid model would cost its per-site price times the sites. Over the ceiling it is not started.
struct Estimate {
    int siteCount = 0;
    double costUSD = 0;
    double ceilingUSD = 5.0;

    static constexpr double defaultCeilingUSD = 5.0;
    static Estimate plainFetch(int siteCount) { return {siteCount, 0.0, defaultCeilingUSD}; }
    static Estimate paid(int siteCount, double perSiteUSD, double ceilingUSD)
    {
        return {siteCount, perSiteUSD * siteCount, ceilingUSD};
    }
    bool allowsStart() const { return costUSD <= ceilingUSD; }
};

using Scraper = std::function<BrandSiteExtractor::FetchResult(const QString& website, std::stop_token stop)>;
// Told after each site, on the worker: how many are done and the outcome just made.
using Progress = std::function<void(int done, const SweepOutcome& outcome)>;

// full: (colours, or a title or description) and a logo and (a phone or a social link).
SweepStatus triage(const BrandScrapeResult& result);

// One outcome per candidate, in order, each site after the last. A blocked fetch gives
// blocked, any other failure failed, each with its text. A stop ends the sweep early: the
// candidates not yet reached get no outcome.
QList<SweepOutcome> run(const QList<DiscoveredBrokerage>& candidates, const Scraper& scraper,
                        std::stop_token stop = {}, const Progress& progress = {});

// A new brokerage from an outcome with a non-empty scrape, else none. No logo is fetched.
std::optional<BrokerageProfile> makeBrokerage(const SweepOutcome& outcome);

}  // namespace MarketSweep
