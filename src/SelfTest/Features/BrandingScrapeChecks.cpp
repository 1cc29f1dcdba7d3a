/*
 * Feeds an in-memory HTML page and a small SVG through the brand discovery services and checks
 * what comes back. The scrape check extracts the page once, ranks headshots from that same result,
 * then tests a table of facts in order. The raster check turns the SVG into PNG bytes and reads
 * them back to learn the width. Both answer false at the first fact that does not hold, so later
 * facts go untested after a failure.
 */
#include "SelfTest/Features/BrandingSections.h"

#include "SelfTest/SelfTestFrame.h"
#include "Services/BrandDiscovery/BrandSiteExtractor.h"
#include "Services/BrandDiscovery/HeadshotRanking.h"
#include "Services/BrandDiscovery/LogoRasterizer.h"

#include <QBuffer>
#include <QImageReader>
#include <QSet>
#include <QStringList>

#include <algorithm>

namespace SelfTest::BrandingSections {

namespace {

const QString kScrapeHost = QStringLiteral("alderbrook-tessaly.example");
// Built from the host above at start-up. Constants in one source file are initialised top to
// bottom, so the host has to stay first.
const QString kScrapeHome = QStringLiteral("https://www.") + kScrapeHost + QStringLiteral("/");
const QString kScrapeEmail = QStringLiteral("office@") + kScrapeHost;

// The amber colour occurs three times, once in capitals, against a single dark one, which is why
// it is expected first. The title carries two entities to decode, and the image paths are relative
// so that they must be resolved against the home address.
QString scrapeSamplePage()
{
    return QStringList{
        QStringLiteral("<html><head>"),
        QStringLiteral("<title>Alder &amp; Brook Real Estate | Tessaly REALTORS&reg;</title>"),
        QStringLiteral("<meta name=\"description\" content=\"Our team is here to Help People find a home.\">"),
        QStringLiteral("<meta name=\"theme-color\" content=\"#ffb600\">"),
        QStringLiteral("<link rel=\"icon\" href=\"/uploads/favicon.ico\"/>"),
        QStringLiteral("</head><body>"),
        QStringLiteral("<img src=\"/uploads/logo_homepage.svg\" alt=\"logo\">"),
        QStringLiteral("<style>.a{color:#FFB600}.b{background:#101820}.c{border-color:#ffb600}</style>"),
        QStringLiteral("<a href=\"https://www.facebook.com/alderbrooktessaly/\">FB</a>"),
        QStringLiteral("<a href=\"https://www.instagram.com/alderbrooktessaly\">IG</a>"),
        QStringLiteral("<a href=\"tel:555-010-4242\">call us</a>"),
        QStringLiteral("<a href=\"mailto:") + kScrapeEmail + QStringLiteral("\">Email Alder</a>"),
        QStringLiteral("<img src=\"/uploads/agent-perrin-holt-headshot.jpg\" alt=\"Perrin Holt\">"),
        QStringLiteral("</body></html>"),
    }
        .join(u'\n');
}

bool anyUrlContains(const QList<LogoCandidate>& candidates, const QString& part)
{
    return std::any_of(candidates.begin(), candidates.end(),
                       [&](const LogoCandidate& c) { return c.url.toString().contains(part); });
}

}  // namespace

// The whole table of conditions is evaluated before the first check runs, so a condition that
// reads a first element or an optional must guard itself in the same expression.
bool siteScrapeHolds()
{
    const QUrl home(kScrapeHome, QUrl::StrictMode);
    if (!home.isValid()) {
        fail(QStringLiteral("sample site address does not parse"));
        return false;
    }
    const BrandScrapeResult scraped = BrandSiteExtractor::extract(scrapeSamplePage(), home);
    // Removing the path also removes the closing slash, so the appended part supplies the only
    // slash between host and path.
    const QString logoURL = home.adjusted(QUrl::RemovePath).toString() + QStringLiteral("/uploads/logo_homepage.svg");
    // A set drops order and repeats, yet the comparison below is exact: a third platform would
    // fail it just as a missing one would.
    QSet<QString> platforms;
    for (const SocialHit& hit : scraped.socials)
        platforms.insert(hit.platform);
    const QList<LogoCandidate> ranked = HeadshotRanking::rankedHeadshots(scraped, QStringLiteral("Perrin Holt"));
    const std::optional<QUrl> bare = BrandSiteExtractor::normalizedURL(kScrapeHost);

    const QList<std::pair<bool, QString>> cases{
        {scraped.title.contains(QStringLiteral("Tessaly")) && scraped.title.contains(QStringLiteral("®")) &&
             !scraped.title.contains(QStringLiteral("&amp;")),
         QStringLiteral("extractor reads + decodes the title")},
        {scraped.siteDescription.contains(QStringLiteral("Help People")),
         QStringLiteral("extractor reads the meta description (voice signal)")},
        {!scraped.colors.isEmpty() && scraped.colors.first().hex == QStringLiteral("#ffb600"),
         QStringLiteral("extractor ranks the brand color (#ffb600) first by frequency")},
        {std::any_of(scraped.logos.begin(), scraped.logos.end(),
                     [&](const LogoCandidate& c) { return c.url.toString() == logoURL && c.isVector; }),
         QStringLiteral("extractor resolves the logo URL + flags the SVG as vector")},
        {platforms == QSet<QString>{QStringLiteral("facebook"), QStringLiteral("instagram")},
         QStringLiteral("extractor finds the social profiles")},
        {scraped.phones.contains(QStringLiteral("555-010-4242")), QStringLiteral("extractor finds the phone number")},
        {scraped.emails.contains(kScrapeEmail), QStringLiteral("extractor finds the mailto email")},
        {anyUrlContains(scraped.images, QStringLiteral("agent-perrin-holt-headshot")),
         QStringLiteral("extractor collects general <img> candidates (non-logo) for agent capture")},
        {!ranked.isEmpty() && ranked.first().url.toString().contains(QStringLiteral("agent-perrin-holt-headshot")),
         QStringLiteral("headshot ranking prefers the person image over the logo/icon")},
        {bare && bare->toString() == QStringLiteral("https://") + kScrapeHost,
         QStringLiteral("extractor normalizes a bare host to https")},
    };
    for (const auto& [holds, fact] : cases)
        if (!check(holds, fact))
            return false;
    return true;
}

// A drawing 100 units wide is rasterised with a target of 800. The result must be more than 699
// pixels wide, so output at the drawing's own 100 would fail while a small shortfall from 800
// passes.
bool rasterisingHolds()
{
    const QByteArray svg = QByteArrayLiteral(
        "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 100 40' width='100' height='40'>"
        "<rect width='100' height='40' fill='#ffb600'/></svg>");
    const std::optional<QByteArray> png = LogoRasterizer::pngData(svg, 800, true);
    if (!check(png && png->size() > 100, QStringLiteral("SVG logo rasterizes to PNG")))
        return false;
    QBuffer buffer;
    // The data goes in before the reader sees the buffer, because QBuffer refuses setData once
    // open and QImageReader opens a closed device itself.
    buffer.setData(*png);
    QImageReader reader(&buffer, "png");
    const QSize size = reader.size();
    if (!size.isValid()) {
        fail(QStringLiteral("rasterized PNG re-decodes via ImageIO"));
        return false;
    }
    return check(size.width() > 699, QStringLiteral("vector logo upscales toward the target size (") +
                                         QString::number(size.width()) + QStringLiteral("px)"));
}

}  // namespace SelfTest::BrandingSections
