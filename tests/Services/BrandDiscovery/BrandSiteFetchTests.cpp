/*
 * Fetches pages over HTTP from a fake site's server and checks either the scrape or the kind of
 * error that comes back. The fixture turns the web setting on in an in-memory store, and its fetch
 * helper passes that store along with a fresh client. Since the server records its requests, the
 * tests can also prove that a refused fetch sent nothing.
 */
#include "Services/BrandDiscovery/BrandSiteExtractor.h"

#include "Platform/Defaults.h"
#include "Platform/Net/HttpClient.h"
#include "Services/LanguageModel/AIControls.h"
#include "support/FakeBrandSite.h"

#include <gtest/gtest.h>

namespace {

class BrandSiteFetchTest : public ::testing::Test {
protected:
    // Needed before any fetch, because an unset key counts as off. The members declared below are
    // already built when this body runs.
    BrandSiteFetchTest() { defaults->setBool(AIControls::webOutboundKey, true); }

    BrandSiteExtractor::FetchResult fetch(const QByteArray& path)
    {
        // The empty last argument is a stop token that never stops; the test of stopping calls
        // fetch directly with its own.
        return BrandSiteExtractor::fetch(site.url(path), *defaults, HttpClient{}, {});
    }

    // gtest builds a new fixture for each test, so the record of requests starts empty each time.
    FakeBrandSite site;
    std::shared_ptr<Defaults> defaults = Defaults::inMemory();
};

using Kind = BrandSiteExtractor::FetchError::Kind;

}  // namespace

TEST_F(BrandSiteFetchTest, FetchesAndScrapesTheHomePage)
{
    const auto result = fetch("/");
    ASSERT_TRUE(result.has_value()) << result.error().description().toStdString();
    EXPECT_TRUE(result->title.contains(QLatin1String("Tessaly")));
    ASSERT_FALSE(result->logos.isEmpty());
    EXPECT_EQ(result->logos[0].url.toString(), site.url("/uploads/logo_homepage.svg"));
    // Only the page itself: nothing it names is fetched before the user applies it.
    EXPECT_EQ(site.server().requests().size(), 1);
    EXPECT_EQ(site.server().requests()[0].method, QByteArray("GET"));

    // Fetched after the count above, as it adds requests of its own. The redirect has to end at
    // the home page.
    const auto moved = fetch("/moved");
    ASSERT_TRUE(moved.has_value());
    EXPECT_TRUE(moved->title.contains(QLatin1String("Tessaly")));
}

TEST_F(BrandSiteFetchTest, FailuresReadAsTheirOwnTexts)
{
    struct Case {
        const char* path;
        Kind kind;
        int status;
    };
    // Only Kind::http carries a status; the other kinds expect 0, even where the server did
    // answer.
    const Case cases[] = {
        {"/missing", Kind::http, 404},       {"/broken", Kind::http, 500},
        {"/challenge", Kind::blocked, 0},    {"/challenge-ok", Kind::blocked, 0},
        {"/huge", Kind::notReadable, 0},     {"/latin1", Kind::notReadable, 0},
        {"/to-file", Kind::transport, 0},
    };
    for (const Case& c : cases) {
        const auto result = fetch(c.path);
        ASSERT_FALSE(result.has_value()) << c.path;
        EXPECT_EQ(result.error().kind, c.kind) << c.path;
        EXPECT_EQ(result.error().status, c.status) << c.path;
        EXPECT_FALSE(result.error().description().isEmpty()) << c.path;
    }
    EXPECT_EQ(fetch("/missing").error().description(), QStringLiteral("The site returned an error (HTTP 404)."));

    const auto declared = fetch("/latin1-declared");
    ASSERT_TRUE(declared.has_value());
    EXPECT_EQ(declared->title, QStringLiteral("Caf\u00E9 Realty"));
    // Said only by the server's header.
    const auto byHeader = fetch("/cp1251");
    ASSERT_TRUE(byHeader.has_value());
    EXPECT_EQ(byHeader->title, QStringLiteral("\u0414\u043E\u043C"));
}

TEST_F(BrandSiteFetchTest, AsksNothingWhileWebActionsAreOffOrTheAddressIsBad)
{
    // The setting is still on here, so the error can only come from the address.
    const auto badScheme = BrandSiteExtractor::fetch(QStringLiteral("ftp://127.0.0.1/"), *defaults, HttpClient{}, {});
    ASSERT_FALSE(badScheme.has_value());
    EXPECT_EQ(badScheme.error().kind, Kind::badURL);

    defaults->setBool(AIControls::webOutboundKey, false);
    const auto off = fetch("/");
    ASSERT_FALSE(off.has_value());
    EXPECT_EQ(off.error().kind, Kind::webOff);
    // Removing the key differs from storing false, and both must read as off.
    defaults->remove(AIControls::webOutboundKey);
    EXPECT_EQ(fetch("/").error().kind, Kind::webOff);
    // Covers all three refused calls above.
    EXPECT_TRUE(site.server().requests().isEmpty());
}

TEST_F(BrandSiteFetchTest, AStopEndsTheFetchAsCancelled)
{
    // This reply never finishes, so without the stop the fetch would have nothing to end on but a
    // timeout.
    site.server().setReply("/slow", FakeHttpServer::Reply::hanging());
    std::stop_source stop;
    stop.request_stop();
    const auto result = BrandSiteExtractor::fetch(site.url("/slow"), *defaults, HttpClient{}, stop.get_token());
    ASSERT_FALSE(result.has_value());
    EXPECT_TRUE(result.error().isCancelled());
}
