/*
 * Checks the market sweep without fetching anything: pasted text is parsed, costs are estimated
 * and scrapes are sorted in plain calls, and only then is a sweep started over three candidates.
 * That sweep runs as a task with a scripted scraper whose answer depends on words in the address.
 * Its outcomes arrive in a callback that checks them and ends a local event loop, and the loop's
 * exit value becomes the routine's answer.
 */
#include "SelfTest/Features/MarketSweepSelfTest.h"

#include "SelfTest/SelfTestFrame.h"
#include "Services/BrandDiscovery/MarketSweep.h"

#include <QEventLoop>
#include <QList>
#include <QObject>

namespace SelfTest {

namespace {

const QString kSweepDomain = QStringLiteral("harrowvale-homes.example");
const QString kSweepFirm = QStringLiteral("Corbel Realty");
const QString kSweepPhone = QStringLiteral("512-555-0199");
const QString kSweepGoodSite = QStringLiteral("https://good-brokerage.example");

// Four lines go in and two sites come out: the bare host and the named firm stay, the first host
// again with a www prefix is dropped as a repeat, and the plain words are dropped as no address.
// The size is checked first because the later checks index into the list.
bool sweepParsingHolds()
{
    const QString pasted = kSweepDomain + u'\n' + kSweepFirm + QStringLiteral(", https://corbel.example/about\n") +
                           QStringLiteral("www.") + kSweepDomain + QStringLiteral("\nnot a url at all\n");
    const QList<DiscoveredBrokerage> parsed = ManualBrokerageDiscovery::parse(pasted);
    return check(parsed.size() == 2, QStringLiteral("parse keeps two unique sites, drops junk + dupe")) &&
           check(parsed[0].website.contains(kSweepDomain), QStringLiteral("bare URL normalized to https")) &&
           check(parsed[0].name == kSweepDomain, QStringLiteral("bare URL derives name from host")) &&
           check(parsed[1].name == kSweepFirm, QStringLiteral("\"Name, url\" splits the name"));
}

// The ceiling is inclusive: 10 sites at 0.5 come to 5 and may start under a ceiling of 5, while 11
// sites come to 5.5 and may not. The rates are exact in binary, so a cost such as 40 × 0.25 = 10
// can be compared with ==.
bool sweepEstimatesHold()
{
    using MarketSweep::Estimate;
    const Estimate plain = Estimate::plainFetch(40);
    const Estimate paid = Estimate::paid(40, 0.25, 20);
    return check(plain.costUSD == 0 && plain.allowsStart(), QStringLiteral("plain-fetch sweep estimates $0, within cap")) &&
           check(paid.costUSD == 10, QStringLiteral("paid model costs perSite × count")) &&
           check(!Estimate::paid(11, 0.5, 5).allowsStart(), QStringLiteral("estimate over the ceiling is blocked")) &&
           check(Estimate::paid(10, 0.5, 5).allowsStart() && Estimate::paid(4, 0.5, 5).allowsStart(),
                 QStringLiteral("estimate at/under ceiling is allowed"));
}

// Has a colour, a logo and a phone but no title, so the full status must be reached without one.
BrandScrapeResult sweepFullScrape()
{
    BrandScrapeResult full;
    full.colors = {{QStringLiteral("#abc123"), 9}};
    full.logos = {{QUrl(QStringLiteral("u")), QStringLiteral("logo"), true}};
    full.phones = {kSweepPhone};
    return full;
}

bool sweepTriageHolds()
{
    BrandScrapeResult titleOnly;
    titleOnly.title = QStringLiteral("Pennant Homes");
    return check(MarketSweep::triage(sweepFullScrape()) == SweepStatus::full, QStringLiteral("logo + identity + contact → full")) &&
           check(MarketSweep::triage(titleOnly) == SweepStatus::partial, QStringLiteral("title-only → partial")) &&
           check(MarketSweep::triage(BrandScrapeResult()) == SweepStatus::partial,
                 QStringLiteral("empty scrape → partial (not full)"));
}

// Decides by substrings of the address, so the good candidate's address must contain neither word.
// It runs on the worker and reads only its argument and constants; the stop token is ignored but
// the signature needs it.
BrandSiteExtractor::FetchResult sweepStandInScraper(const QString& website, std::stop_token)
{
    if (website.contains(QStringLiteral("walled")))
        return std::unexpected(BrandSiteExtractor::FetchError::of(BrandSiteExtractor::FetchError::Kind::blocked));
    if (website.contains(QStringLiteral("down")))
        return std::unexpected(BrandSiteExtractor::FetchError::http(500));
    return sweepFullScrape();
}

// Outcomes are read by position and must come in the order of the candidates. The count check
// comes first and guards the indexing.
bool sweepOutcomesHold(const QList<SweepOutcome>& outcomes)
{
    if (!check(outcomes.size() == 3, QStringLiteral("run produced one outcome per candidate")) ||
        !check(outcomes[0].status == SweepStatus::full, QStringLiteral("successful scrape → full")) ||
        !check(outcomes[1].status == SweepStatus::blocked, QStringLiteral("WAF FetchError.blocked → blocked bucket")) ||
        !check(outcomes[2].status == SweepStatus::failed, QStringLiteral("other fetch error → failed bucket")))
        return false;
    const std::optional<BrokerageProfile> made = MarketSweep::makeBrokerage(outcomes[0]);
    return check(made.has_value(), QStringLiteral("makeBrokerage builds a profile from a full outcome")) &&
           check(made->name == QStringLiteral("Good"), QStringLiteral("candidate keeps the discovered name")) &&
           check(made->websiteURL == kSweepGoodSite, QStringLiteral("candidate keeps the source website")) &&
           check(made->contacts && made->contacts->tollFreePhone.value == kSweepPhone,
                 QStringLiteral("candidate carries the scraped phone")) &&
           check(!MarketSweep::makeBrokerage(outcomes[1]), QStringLiteral("blocked outcome yields no candidate"));
}

}  // namespace

int runMarketSweep()
{
    if (!sweepParsingHolds() || !sweepEstimatesHold() || !sweepTriageHolds())
        return 1;
    const QList<DiscoveredBrokerage> candidates{
        {QUuid::createUuid(), QStringLiteral("Good"), kSweepGoodSite, std::nullopt, std::nullopt},
        {QUuid::createUuid(), QStringLiteral("Walled"), QStringLiteral("https://walled-garden.example"), std::nullopt,
         std::nullopt},
        {QUuid::createUuid(), QStringLiteral("Down"), QStringLiteral("https://down-for-good.example"), std::nullopt,
         std::nullopt},
    };
    QEventLoop loop;
    QObject receiver;
    // The worker gets its own copy of the candidates, while the callback holds the loop by
    // reference, which stays alive because this function waits in exec. The callback has to arrive
    // through the running loop: an exit requested before exec would have no effect.
    Tasks::shared().run(
        [candidates](std::stop_token stop) { return MarketSweep::run(candidates, sweepStandInScraper, stop); }, &receiver,
        [&loop](const QList<SweepOutcome>& outcomes) {
            // Calling exit only asks the loop to end, so without the return the code would go on
            // to print success and set the answer to 0.
            if (!sweepOutcomesHold(outcomes)) {
                loop.exit(1);
                return;
            }
            print(QStringLiteral("Market Sweep self-test passed."));
            loop.exit(0);
        });
    return loop.exec();
}

}  // namespace SelfTest
