#pragma once

#include "Models/Branding/BrokerageContacts.h"
#include "Models/Branding/BrokerageProfile.h"
#include "Platform/FileRef.h"
#include "Services/BrandDiscovery/BrandScrapeResult.h"

#include <QString>
#include <QUrl>

#include <expected>
#include <optional>
#include <stop_token>

class Defaults;
class HttpClient;

// The candidates of a scrape that the user ticked.
struct BrandScrapeChoice {
    std::optional<LogoCandidate> logo;
    std::optional<QString> primaryHex;
    std::optional<QString> accentHex;
    bool description = false;  // the page's description as the brand voice's summary
    std::optional<QString> phone;
    std::optional<QString> email;
    QList<SocialHit> socials;

    bool isEmpty() const
    {
        return !logo && !primaryHex && !accentHex && !description && !phone && !email && socials.isEmpty();
    }
};

// Writes chosen scrape values into records, by the records' own merge rules: incoming
// non-blank values win, blanks never erase. Pure, except importLogo, which blocks.
namespace BrandScrapeApply {

inline constexpr qsizetype maxLogoBytes = 5 * 1024 * 1024;
inline constexpr double logoPixels = 1200;

// The contact that holds a platform's link, or none for a platform without one.
ContactField* socialField(BrokerageContacts& contacts, const QString& platform);

// The brokerage with the choice applied; a logo reference (already imported) becomes both the
// main logo and the landscape variant.
BrokerageProfile applying(const BrokerageProfile& brokerage, const BrandScrapeResult& result,
                          const BrandScrapeChoice& choice, const std::optional<FileRef>& importedLogo);

// Downloads an http(s) picture (capped, few redirects, only while outbound web actions are
// allowed), rasterises it to PNG (a vector logo enlarged toward logoPixels) and writes it as "<new UUID>.png" into folder. The error is
// the text to show; a stop gives "Cancelled.".
std::expected<FileRef, QString> importLogo(const QUrl& url, const QString& folder, const Defaults& defaults,
                                           const HttpClient& http, std::stop_token stop);

}  // namespace BrandScrapeApply
