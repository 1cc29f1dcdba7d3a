/*
 * Runs the address autocomplete against a local fake HTTP server, checking both the request it
 * sends and how the reply is turned into suggestions. The server address and the permission for
 * web traffic are read from the defaults, so the tests steer the geocoder by changing those two
 * settings.
 */
#include "Services/Geocoding/AutocompleteGeocoder.h"
#include "Services/LanguageModel/AIControls.h"
#include "support/FakeHttpServer.h"
#include "support/TempAppRoot.h"

#include <QUrlQuery>

#include <gtest/gtest.h>

namespace {

// Four features that must give three suggestions. The first has a house number and street, the
// second only a name, the fourth only a street; the third has just a city, which is no title, and
// is dropped.
const QByteArray kFeatures = R"({"type":"FeatureCollection","features":[
 {"type":"Feature","geometry":{"type":"Point","coordinates":[-89.6,39.8]},
  "properties":{"housenumber":"12","street":"Oak Lane","city":"Springfield","state":"IL","postcode":"62701","country":"United States"}},
 {"type":"Feature","properties":{"name":"Oak Park","city":"Oak Park","country":"United States"}},
 {"type":"Feature","properties":{"city":"Nowhere"}},
 {"type":"Feature","properties":{"street":"Oak Street"}}
]})";

class AutocompleteGeocoderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root.defaults().setString(AutocompleteGeocoder::baseKey, server.baseUrl());
        root.defaults().setBool(AIControls::webOutboundKey, true);
        server.setReply({200, kFeatures});
    }
    // Declared before the geocoder, which is built from root's defaults.
    TempAppRoot root;
    FakeHttpServer server;
    AutocompleteGeocoder geocoder{root.defaults()};
};

}  // namespace

TEST_F(AutocompleteGeocoderTest, ReadsTheFeaturesAsTitleAndSubtitle)
{
    const auto answer = geocoder.complete(QStringLiteral("12 Oak"));
    ASSERT_TRUE(answer) << answer.error().description().toStdString();
    // The subtitle joins city, state with postcode, and country by commas. Absent parts leave no
    // stray comma, and a lone street gives an empty subtitle.
    const QList<AddressSuggestion> expected = {
        {"12 Oak Lane", "Springfield, IL 62701, United States"},
        {"Oak Park", "Oak Park, United States"},
        {"Oak Street", ""},
    };
    EXPECT_EQ(*answer, expected);
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_TRUE(server.requests()[0].path.startsWith("/api?"));
}

TEST_F(AutocompleteGeocoderTest, TheTypedTextIsOneQueryValue)
{
    // The characters &, = and # have a meaning of their own in a URL. Left unescaped, & would
    // start another value and # would cut the query off.
    const QString typed = QStringLiteral("1 A&B St=#2 + x");
    ASSERT_TRUE(geocoder.complete(typed));
    const QByteArray path = server.requests().at(0).path;
    // Kept encoded so that the query is split into values before anything is decoded; decoding
    // first would bring the typed & back as a separator.
    const QUrlQuery query(QUrl(QString::fromLatin1(path)).query(QUrl::FullyEncoded));
    const auto items = query.queryItems(QUrl::FullyDecoded);
    ASSERT_EQ(items.size(), 2) << path.toStdString();
    EXPECT_EQ(items[0].first, QStringLiteral("q"));
    EXPECT_EQ(QUrl::fromPercentEncoding(query.queryItemValue("q", QUrl::FullyEncoded).toLatin1()), typed);
    EXPECT_EQ(items[1], (std::pair<QString, QString>("limit", "5")));
}

TEST_F(AutocompleteGeocoderTest, SendsNothingWithoutAnAddressOrWithTheWebOff)
{
    root.defaults().setBool(AIControls::webOutboundKey, false);
    EXPECT_EQ(geocoder.complete(QStringLiteral("12 Oak")).error().kind, GeocodeError::Kind::outboundOff);
    root.defaults().setBool(AIControls::webOutboundKey, true);
    // The web is allowed again first, so the missing address is the only cause left.
    root.defaults().remove(AutocompleteGeocoder::baseKey);
    EXPECT_EQ(geocoder.complete(QStringLiteral("12 Oak")).error().kind, GeocodeError::Kind::notConfigured);
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(AutocompleteGeocoderTest, FailuresAreTyped)
{
    // The body is valid JSON, so the status alone must cause this error. Below it is the other way
    // round: status 200 with a body that is not JSON.
    server.setReply({500, "{}"});
    const auto refused = geocoder.complete(QStringLiteral("12 Oak"));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind, GeocodeError::Kind::http);
    EXPECT_EQ(refused.error().status, 500);
    server.setReply({200, "<html>"});
    EXPECT_EQ(geocoder.complete(QStringLiteral("12 Oa")).error().kind, GeocodeError::Kind::unreadableReply);
}
