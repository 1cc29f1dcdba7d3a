#include "Services/BrandDiscovery/AgentLookupSource.h"
#include "Services/BrandDiscovery/WebSearchLink.h"

#include <gtest/gtest.h>

#include <QUrlQuery>

namespace {

QString searchText(const QUrl& url)
{
    return QUrlQuery(url).queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded);
}

}  // namespace

TEST(WebSearchLinkTest, BuildsTheSearchAddressFromItsParts)
{
    EXPECT_EQ(WebSearchLink::googleURL(QString()).toString(), QStringLiteral("https://www.google.com"));
    EXPECT_EQ(WebSearchLink::googleURL(QStringLiteral("  ")).toString(QUrl::FullyEncoded),
              QStringLiteral("https://www.google.com/search?q=%20%20"));
    EXPECT_EQ(WebSearchLink::googleURL(QStringLiteral("jane doe"), QStringLiteral("realtor.com")).toString(QUrl::FullyEncoded),
              QStringLiteral("https://www.google.com/search?q=jane%20doe%20site:realtor.com"));
    EXPECT_EQ(searchText(WebSearchLink::googleURL(QString(), QStringLiteral("redfin.com"))),
              QStringLiteral("site:redfin.com"));
    // Text that looks like more of the address stays inside the one query item.
    const QUrl hostile = WebSearchLink::googleURL(QStringLiteral("a&q=b#frag /x?y+z"));
    EXPECT_EQ(hostile.host(), QStringLiteral("www.google.com"));
    EXPECT_EQ(hostile.path(), QStringLiteral("/search"));
    EXPECT_FALSE(hostile.hasFragment());
    EXPECT_EQ(QUrlQuery(hostile).queryItems().size(), 1);
    EXPECT_EQ(searchText(hostile), QStringLiteral("a&q=b#frag /x?y+z"));
}

TEST(AgentLookupSourceTest, EachSourceOpensItsPage)
{
    EXPECT_EQ(AgentLookup::stateNames().size(), 51);
    EXPECT_EQ(AgentLookup::stateNames().value(QStringLiteral("DC")), QStringLiteral("District of Columbia"));
    EXPECT_EQ(AgentLookup::verifiedBoards(), QList<QString>{QStringLiteral("TX")});

    const QUrl texas = AgentLookup::searchURL(AgentLookupSource::stateBoard, QStringLiteral(" Jane Doe "), QStringLiteral("tx"));
    EXPECT_EQ(texas.scheme(), QStringLiteral("https"));
    EXPECT_EQ(texas.path(), QStringLiteral("/apps/license-holder-search/"));
    EXPECT_EQ(QUrlQuery(texas).queryItemValue(QStringLiteral("lic_name"), QUrl::FullyDecoded), QStringLiteral("Jane Doe"));
    EXPECT_EQ(QUrlQuery(texas).queryItemValue(QStringLiteral("industry"), QUrl::FullyDecoded),
              QStringLiteral("Real Estate"));

    struct Case {
        AgentLookupSource source;
        const char* state;
        const char* expectedSearch;  // nullptr: the national licensee search page
        const char* site;
    };
    const Case cases[] = {
        {AgentLookupSource::stateBoard, "OH", "Ohio real estate commission license lookup Jane Doe", nullptr},
        {AgentLookupSource::stateBoard, "", nullptr, nullptr},
        {AgentLookupSource::stateBoard, "ZZ", nullptr, nullptr},
        {AgentLookupSource::arello, "OH", nullptr, nullptr},
        {AgentLookupSource::realtorCom, "OH", "Jane Doe real estate agent Ohio site:realtor.com", nullptr},
        {AgentLookupSource::realtorCom, "", "Jane Doe real estate agent site:realtor.com", nullptr},
        {AgentLookupSource::google, "CA", "Jane Doe real estate agent license California", nullptr},
    };
    for (const Case& c : cases) {
        const QUrl url = AgentLookup::searchURL(c.source, QStringLiteral("Jane Doe"), QString::fromLatin1(c.state));
        if (!c.expectedSearch)
            EXPECT_EQ(url, AgentLookup::arelloURL()) << c.state;
        else
            EXPECT_EQ(searchText(url), QString::fromLatin1(c.expectedSearch)) << c.state;
    }
}
