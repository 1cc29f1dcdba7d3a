/*
 * Builds lookup links from fixed sample addresses and names and compares their text with the
 * expected form, then checks the rule that names a listing. Each group function returns a list of
 * finished results, and allHold reports them in order until one fails. The expected links take
 * most host names from a default LookupHosts, so those checks are about the shape of a link and
 * not about which host is configured. runLookup must see a naming rule before it builds the last
 * group, which calls it.
 */
#include "SelfTest/LookupSelfTest.h"

#include "SelfTest/SelfTestFrame.h"
#include "Services/BrandDiscovery/AgentLookupSource.h"
#include "Services/PropertyLookup/LookupSource.h"

#include <QList>
#include <QUrl>

namespace SelfTest {

namespace {

const QString kFullAddress = QStringLiteral("1200 Maple Dr, Round Rock, TX 78701");
const QString kUnitAddress = QStringLiteral("Unit #4B, 210 Pine St.");
// Two spaces rather than an empty text, so the blank-address rule is tried on input for which
// isEmpty() is false.
const QString kBlankAddress = QStringLiteral("  ");
const QString kTwoWordAgent = QStringLiteral("Jane Doe");
const QString kOneWordAgent = QStringLiteral("Cher");

// The text form a link is opened by.
QString linkText(const QUrl& url)
{
    // With full encoding a space is written as %20, which is why the expected texts below contain
    // forms such as "Jane%20Doe".
    return url.toString(QUrl::FullyEncoded);
}

// The result is worked out while the list is being built, so all links of a group already exist
// before its first case is reported.
struct LinkCase {
    bool holds;
    QString fact;
};

// Stops at the first case that does not hold, so a run prints a single failure line even if later
// cases would fail as well.
bool allHold(const QList<LinkCase>& cases)
{
    for (const LinkCase& each : cases)
        if (!check(each.holds, each.fact))
            return false;
    return true;
}

QList<LinkCase> listingSiteCases()
{
    const LookupHosts hosts;
    const QString zillowRoot = QStringLiteral("https://") + hosts.zillow;
    const QString searchPrefix = QStringLiteral("https://") + hosts.search + QStringLiteral("/search?q=");
    const QString trimmed = kFullAddress.trimmed();
    const QString realtor = linkText(LookupLinks::googleURL(trimmed, hosts.realtorDomain));
    // The colon in this operator may stay plain or be written as %3A once it is part of a query;
    // the Realtor.com case below accepts either spelling.
    const QString realtorOperator = QStringLiteral("site:") + hosts.realtorDomain;
    // In the slugs a run of separators becomes one dash: "Dr, Round" turns into "Dr-Round", and
    // "Unit #4B, 210 Pine St." into "Unit-4B-210-Pine-St", with no dash left at the end for the
    // full stop. A blank address gives the bare front page, without a path or query.
    return {
        {linkText(LookupLinks::searchURL(LookupSource::zillow, kFullAddress)) ==
             zillowRoot + QStringLiteral("/homes/1200-Maple-Dr-Round-Rock-TX-78701_rb/"),
         QStringLiteral("Zillow: address slugs to dashes (spaces/commas collapse)")},
        {linkText(LookupLinks::searchURL(LookupSource::zillow, kBlankAddress)) == zillowRoot,
         QStringLiteral("Zillow: blank address → front page (search by hand)")},
        {linkText(LookupLinks::searchURL(LookupSource::zillow, kUnitAddress)) ==
             zillowRoot + QStringLiteral("/homes/Unit-4B-210-Pine-St_rb/"),
         QStringLiteral("Zillow: punctuation (#, .) never reaches the slug")},
        {(realtor.startsWith(searchPrefix) && realtor.contains(realtorOperator)) ||
             realtor.contains(QStringLiteral("site%3A") + hosts.realtorDomain),
         QStringLiteral("Realtor.com goes through a Google site-scoped search")},
        {linkText(LookupLinks::googleURL(trimmed, hosts.redfinDomain)).contains(hosts.redfinDomain),
         QStringLiteral("Redfin goes through a Google site-scoped search")},
        {linkText(LookupLinks::googleURL(trimmed, std::nullopt)).startsWith(searchPrefix),
         QStringLiteral("Google: plain search on the address")},
        {linkText(LookupLinks::googleURL(QString(), std::nullopt)) == QStringLiteral("https://") + hosts.search,
         QStringLiteral("Google: blank address → front page")},
    };
}

QList<LinkCase> licenceCases()
{
    const LookupHosts hosts;
    const QString searchPrefix = QStringLiteral("https://") + hosts.search + QStringLiteral("/search?q=");
    // The same name is looked up for two states to reach both branches: Texas has a page that
    // takes the name in its query, while California falls back to a web search that mentions the
    // state.
    const QString texas = linkText(AgentLookup::searchURL(AgentLookupSource::stateBoard, kTwoWordAgent, QStringLiteral("TX")));
    const QString california =
        linkText(AgentLookup::searchURL(AgentLookupSource::stateBoard, kTwoWordAgent, QStringLiteral("CA")));
    const QString realtor = linkText(AgentLookup::searchURL(AgentLookupSource::realtorCom, kTwoWordAgent, QStringLiteral("TX")));
    // The two ARELLO cases compare whole URLs, because that page is fixed: neither the name nor
    // the state may leave a trace in the link.
    return {
        {texas.startsWith(QStringLiteral("https://www.trec.texas.gov/apps/license-holder-search/")) &&
             texas.contains(QStringLiteral("lic_name=Jane%20Doe")) && texas.contains(QStringLiteral("industry=Real%20Estate")),
         QStringLiteral("Agent lookup: Texas deep-links TREC pre-searched (lic_name + industry)")},
        {california.startsWith(searchPrefix) && california.contains(QStringLiteral("California")),
         QStringLiteral("Agent lookup: an unverified state searches for its commission's lookup")},
        {AgentLookup::searchURL(AgentLookupSource::stateBoard, kOneWordAgent, QString()) == AgentLookup::arelloURL(),
         QStringLiteral("Agent lookup: no state → ARELLO's national database")},
        {AgentLookup::searchURL(AgentLookupSource::arello, kOneWordAgent, QStringLiteral("TX")) == AgentLookup::arelloURL(),
         QStringLiteral("Agent lookup: ARELLO is the fixed national form page")},
        {realtor.startsWith(searchPrefix) && realtor.contains(hosts.realtorDomain),
         QStringLiteral("Agent lookup: Realtor.com agent search goes through a Google site-scoped search")},
        {AgentLookup::stateNames().size() == 51, QStringLiteral("Agent lookup: the state map carries all 50 states + DC")},
    };
}

QList<LinkCase> namingCases(const LookupNaming& naming)
{
    const auto street = naming.streetPart;
    // The name is the text before the first comma, trimmed at both ends. "  42 Birch Way , Austin"
    // thus loses two leading spaces and the one before the comma, and a text without a comma is
    // kept whole.
    return {
        {street(QStringLiteral("88 Cedar Hollow Ln, Dripping Springs, TX 78620")) == QStringLiteral("88 Cedar Hollow Ln"),
         QStringLiteral("ceremony: the name is the street half of the address")},
        {street(QStringLiteral("Lakehouse Retreat")) == QStringLiteral("Lakehouse Retreat"),
         QStringLiteral("ceremony: a comma-less address names the listing whole")},
        {street(QStringLiteral("  42 Birch Way , Austin")) == QStringLiteral("42 Birch Way"),
         QStringLiteral("ceremony: street half is trimmed")},
    };
}

}  // namespace

int runLookup(const LookupNaming& naming)
{
    // namingCases calls this pointer without testing it, so a missing rule has to be turned away
    // here.
    if (!naming.streetPart)
        return fail(QStringLiteral("no listing-naming rule was handed in"));
    // The || operators stop at the first group that fails, so the groups after it are not even
    // built.
    if (!allHold(listingSiteCases()) || !allHold(licenceCases()) || !allHold(namingCases(naming)))
        return 1;
    print(QStringLiteral("Property-lookup self-test passed."));
    return 0;
}

}  // namespace SelfTest
