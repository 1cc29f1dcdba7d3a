/*
 * Follows brokerages from a pasted list to a finished record, one step per test, with lambdas in
 * place of the web fetch. parse turns lines into candidates, run asks the given fetch about them
 * and returns outcomes, triage rates a scrape as full or partial, and makeBrokerage builds a
 * record from an outcome that has something to build on. The cost estimate is checked on its own.
 */
#include "Services/BrandDiscovery/MarketSweep.h"

#include <gtest/gtest.h>

namespace {

using FetchError = BrandSiteExtractor::FetchError;

// Holds just enough to be rated full: a colour, a logo and a phone, with no title or description.
// Tests clear one part at a time to see which of them the rating needs.
BrandScrapeResult fullScrape()
{
    BrandScrapeResult full;
    full.colors = {{QStringLiteral("#abc123"), 9}};
    full.logos = {{QUrl(QStringLiteral("u")), QStringLiteral("logo"), true}};
    full.phones = {QStringLiteral("555-010-4242")};
    return full;
}

// Each call makes a new id, so a test that compares candidates has to keep the ones it made.
DiscoveredBrokerage candidate(const QString& name, const QString& website)
{
    return {QUuid::createUuid(), name, website, std::nullopt, std::nullopt};
}

}  // namespace

TEST(ManualBrokerageDiscoveryTest, ParsesAPastedList)
{
    const QList<DiscoveredBrokerage> found = ManualBrokerageDiscovery::parse(QStringLiteral(
        "alderbrook.example\n"
        "Hilltop Realty, https://hilltop.example/about\r\n"
        "www.alderbrook.example\n"
        "\n"
        "not a url at all\n"
        " , HTTPS://WWW.Bayside.example \n"
        "Nameless,\n"
        "localhost\n"));
    ASSERT_EQ(found.size(), 4);
    EXPECT_EQ(found[0].name, QStringLiteral("alderbrook.example"));
    EXPECT_EQ(found[0].website, QStringLiteral("https://alderbrook.example"));
    EXPECT_EQ(found[1].name, QStringLiteral("Hilltop Realty"));
    EXPECT_EQ(found[1].website, QStringLiteral("https://hilltop.example/about"));
    EXPECT_EQ(found[2].name, QStringLiteral("bayside.example"));  // empty name: the host without "www."
    EXPECT_EQ(found[2].website, QStringLiteral("https://www.bayside.example"));
    // A host without a dot is accepted too.
    EXPECT_EQ(found[3].website, QStringLiteral("https://localhost"));
    EXPECT_NE(found[0].id, found[1].id);
    EXPECT_FALSE(found[0].address.has_value());
    EXPECT_FALSE(found[0].distanceMiles.has_value());
}

TEST(MarketSweepTest, TriageSortsScrapesIntoFullAndPartial)
{
    BrandScrapeResult titleOnly;
    titleOnly.title = QStringLiteral("Hilltop Realty");
    // A social link stands in for the missing phone as the way to get in touch.
    BrandScrapeResult socialContact = fullScrape();
    socialContact.phones.clear();
    socialContact.socials = {{QStringLiteral("facebook"), QUrl("https://facebook.com/h")}};
    BrandScrapeResult noContact = fullScrape();
    noContact.phones.clear();
    BrandScrapeResult noLogo = fullScrape();
    noLogo.logos.clear();
    // Despite the variable's name no title is set: a description makes up for the missing colours.
    BrandScrapeResult titleIdentity = fullScrape();
    titleIdentity.colors.clear();
    titleIdentity.siteDescription = QStringLiteral("We sell homes");

    EXPECT_EQ(MarketSweep::triage(fullScrape()), SweepStatus::full);
    EXPECT_EQ(MarketSweep::triage(socialContact), SweepStatus::full);
    EXPECT_EQ(MarketSweep::triage(titleIdentity), SweepStatus::full);
    EXPECT_EQ(MarketSweep::triage(titleOnly), SweepStatus::partial);
    EXPECT_EQ(MarketSweep::triage(noContact), SweepStatus::partial);
    EXPECT_EQ(MarketSweep::triage(noLogo), SweepStatus::partial);
    EXPECT_EQ(MarketSweep::triage(BrandScrapeResult{}), SweepStatus::partial);
}

TEST(MarketSweepTest, RunGivesOneOutcomePerCandidateInOrder)
{
    const QList<DiscoveredBrokerage> candidates{candidate("Good", "https://good.example"),
                                                candidate("Walled", "https://walled.example"),
                                                candidate("Down", "https://down.example")};
    QList<int> progress;
    // The fake fetch picks its answer by the address: one success, one blocked site and one server
    // error, so a failure in the middle must not stop the sweep.
    const auto outcomes = MarketSweep::run(
        candidates,
        [](const QString& website, std::stop_token) -> BrandSiteExtractor::FetchResult {
            if (website.contains(QLatin1String("walled")))
                return std::unexpected(FetchError::of(FetchError::Kind::blocked));
            if (website.contains(QLatin1String("down")))
                return std::unexpected(FetchError::http(500));
            return fullScrape();
        },
        {}, [&](int done, const SweepOutcome&) { progress.append(done); });
    ASSERT_EQ(outcomes.size(), 3);
    // The count starts at 1 and goes up for failed candidates as well.
    EXPECT_EQ(progress, (QList<int>{1, 2, 3}));
    EXPECT_EQ(outcomes[0].status, SweepStatus::full);
    EXPECT_TRUE(outcomes[0].scrape.has_value());
    EXPECT_EQ(outcomes[1].status, SweepStatus::blocked);
    EXPECT_EQ(outcomes[1].message, FetchError::of(FetchError::Kind::blocked).description());
    EXPECT_EQ(outcomes[2].status, SweepStatus::failed);
    EXPECT_EQ(outcomes[2].message, QStringLiteral("The site returned an error (HTTP 500)."));
    // Callers may match outcome i with candidate i.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(outcomes[i].brokerage, candidates[i]);

    const auto made = MarketSweep::makeBrokerage(outcomes[0]);
    ASSERT_TRUE(made.has_value());
    EXPECT_EQ(made->name, QStringLiteral("Good"));
    EXPECT_EQ(made->brokerageName, QStringLiteral("Good"));
    EXPECT_EQ(made->websiteURL, QStringLiteral("https://good.example"));
    ASSERT_TRUE(made->contacts.has_value());
    EXPECT_EQ(made->contacts->tollFreePhone.value, QStringLiteral("555-010-4242"));
    // The scrape does hold a logo address, but the record made from it gets no logo reference at
    // this step.
    EXPECT_FALSE(made->logoRef.has_value());
    // A blocked site has no scrape to build a record from.
    EXPECT_FALSE(MarketSweep::makeBrokerage(outcomes[1]).has_value());
}

TEST(MarketSweepTest, AStopEndsTheSweepEarly)
{
    std::stop_source stop;
    int asked = 0;
    const auto outcomes = MarketSweep::run(
        {candidate("A", "https://a.example"), candidate("B", "https://b.example")},
        [&](const QString&, std::stop_token) -> BrandSiteExtractor::FetchResult {
            ++asked;
            // The stop comes from inside the first fetch. That candidate's outcome is still kept,
            // and the second is never asked, hence one call and one outcome.
            stop.request_stop();
            return fullScrape();
        },
        stop.get_token());
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(outcomes.size(), 1);
}

TEST(MarketSweepTest, MakeBrokerageFallsBackOnThePage)
{
    BrandScrapeResult page;
    page.title = QStringLiteral("Bayside Homes");
    page.socials = {{QStringLiteral("instagram"), QUrl("https://instagram.com/bayside")}};
    // The candidate's name is empty, so the record has to take its name from the page title. A
    // partial rating does not prevent a record.
    SweepOutcome outcome{QUuid::createUuid(), candidate(QString(), "https://bayside.example"), SweepStatus::partial,
                         page, std::nullopt, false};
    const auto made = MarketSweep::makeBrokerage(outcome);
    ASSERT_TRUE(made.has_value());
    EXPECT_EQ(made->name, QStringLiteral("Bayside Homes"));
    ASSERT_TRUE(made->voice.has_value());
    EXPECT_EQ(made->voice->summary, QStringLiteral("Bayside Homes"));  // no description: the title
    EXPECT_EQ(made->contacts->instagram.value, QStringLiteral("https://instagram.com/bayside"));

    // With no name and an empty page nothing is left to call the brokerage; the website alone is
    // not enough.
    outcome.scrape = BrandScrapeResult{};
    EXPECT_FALSE(MarketSweep::makeBrokerage(outcome).has_value());
}

TEST(MarketSweepTest, EstimateRefusesACostOverTheCeiling)
{
    // Plain fetching costs nothing for 40 sites, so it may start.
    EXPECT_EQ(MarketSweep::Estimate::plainFetch(40).costUSD, 0.0);
    EXPECT_TRUE(MarketSweep::Estimate::plainFetch(40).allowsStart());
    // 10 sites at 0.25 cost 2.5. 20 cost 5.0, equal to the ceiling and still allowed, while 21
    // cost 5.25 and are refused. 0.25 is exact in binary, so the comparison at the ceiling does
    // not hang on rounding.
    EXPECT_DOUBLE_EQ(MarketSweep::Estimate::paid(10, 0.25, 5.0).costUSD, 2.5);
    EXPECT_TRUE(MarketSweep::Estimate::paid(20, 0.25, 5.0).allowsStart());  // at the ceiling
    EXPECT_FALSE(MarketSweep::Estimate::paid(21, 0.25, 5.0).allowsStart());
}
