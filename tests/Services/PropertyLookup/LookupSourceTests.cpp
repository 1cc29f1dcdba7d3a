/*
 * Checks the exact links that property lookup builds from an address, comparing them in
 * percent-encoded form. One source gets a page address with the words joined by hyphens; the
 * others become a web search, narrowed to a site where the source calls for it. Blank input and
 * hosts replaced through the settings are covered too, as is reading a source from its stored
 * text.
 */
#include "Services/PropertyLookup/LookupSource.h"
#include "support/TempAppRoot.h"

#include <QUrlQuery>

#include <gtest/gtest.h>

namespace {

// Uses the fully encoded form because the display form of a URL may show some escapes decoded and
// hide a difference. That form is plain ASCII, so the Latin-1 conversion loses nothing.
QString encoded(const QUrl& url)
{
    return QString::fromLatin1(url.toEncoded());
}

}  // namespace

TEST(LookupLinksTest, ZillowAddressPagesAreSlugsOfLettersAndDigits)
{
    // A run of other characters between words becomes one hyphen, and those at the ends vanish:
    // "Unit #4B, 100 Main St." gives "Unit-4B-100-Main-St". Accented letters count as letters and
    // are then percent-encoded. An address with no letter or digit leaves nothing to join, so the
    // link is the bare site.
    const struct {
        const char* address;
        const char* link;
    } cases[] = {
        {"Unit #4B, 100 Main St.", "https://www.zillow.com/homes/Unit-4B-100-Main-St_rb/"},
        {"  12 Oak Lane, Springfield, IL 62701 \n", "https://www.zillow.com/homes/12-Oak-Lane-Springfield-IL-62701_rb/"},
        {"4 Rue Cl\u00E9r", "https://www.zillow.com/homes/4-Rue-Cl%C3%A9r_rb/"},
        {"", "https://www.zillow.com"},
        {" \t\n ", "https://www.zillow.com"},
        {"#,.", "https://www.zillow.com"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(encoded(LookupLinks::searchURL(LookupSource::zillow, QString::fromUtf8(c.address))),
                  QString::fromUtf8(c.link))
            << c.address;
}

TEST(LookupLinksTest, SearchesCarryTheTrimmedAddressAsTheOneQueryValue)
{
    // A blank address with no site filter opens the search home page, while one with a filter
    // still searches for the filter alone. Characters with a meaning in a query are escaped, so
    // "A&B" travels as "A%26B" and does not start a second parameter.
    const struct {
        LookupSource source;
        const char* address;
        const char* link;
    } cases[] = {
        {LookupSource::google, "", "https://www.google.com"},
        {LookupSource::google, "  12 Oak Ln ", "https://www.google.com/search?q=12%20Oak%20Ln"},
        {LookupSource::realtor, " 12 Oak Ln", "https://www.google.com/search?q=12%20Oak%20Ln%20site:realtor.com"},
        {LookupSource::redfin, "", "https://www.google.com/search?q=site:redfin.com"},
        {LookupSource::google, "1 A&B St=2 #3 + x", "https://www.google.com/search?q=1%20A%26B%20St%3D2%20%233%20%2B%20x"},
    };
    for (const auto& c : cases) {
        const QUrl url = LookupLinks::searchURL(c.source, QString::fromUtf8(c.address));
        EXPECT_EQ(encoded(url), QString::fromUtf8(c.link)) << c.address;
        // The home page link has no query to count. Elsewhere, more than one item would mean that
        // part of the address had escaped from the search text.
        if (url.hasQuery()) {
            EXPECT_EQ(QUrlQuery(url).queryItems().size(), 1) << c.address;
        }
    }
    // The search itself does not trim: two spaces are a search for two spaces.
    EXPECT_EQ(encoded(LookupLinks::googleURL(QStringLiteral("  "), std::nullopt)),
              QStringLiteral("https://www.google.com/search?q=%20%20"));
}

TEST(LookupLinksTest, HostsComeFromTheSettingsWhenSet)
{
    TempAppRoot root;
    // Three settings are given and the realtor domain is left out, so the last check shows that an
    // unset host keeps its default while the others change.
    root.defaults().setString(LookupHosts::zillowKey, QStringLiteral("z.test"));
    root.defaults().setString(LookupHosts::searchKey, QStringLiteral("s.test"));
    root.defaults().setString(LookupHosts::redfinKey, QStringLiteral("r.test"));
    const LookupHosts hosts = LookupHosts::configured(root.defaults());
    EXPECT_EQ(encoded(LookupLinks::searchURL(LookupSource::zillow, "1 A St", hosts)),
              QStringLiteral("https://z.test/homes/1-A-St_rb/"));
    EXPECT_EQ(encoded(LookupLinks::searchURL(LookupSource::redfin, "x", hosts)),
              QStringLiteral("https://s.test/search?q=x%20site:r.test"));
    EXPECT_EQ(hosts.realtorDomain, QStringLiteral("realtor.com"));
}

TEST(LookupLinksTest, SourcesReadOnlyTheirExactRawValues)
{
    EXPECT_EQ(enumFromStored<LookupSource>(QStringLiteral("redfin")), LookupSource::redfin);
    // Matching is case-sensitive, and text that names no source yields an empty result, not a
    // fallback source.
    EXPECT_FALSE(enumFromStored<LookupSource>(QStringLiteral("Redfin")));
    EXPECT_FALSE(enumFromStored<LookupSource>(QStringLiteral("bing")));
}
