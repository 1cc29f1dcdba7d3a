/*
 * Turns the ticked scrape candidates into an updated brokerage record and brings a chosen logo
 * from the web onto disk. The two steps meet only in a file reference: importLogo blocks on
 * network and disk to produce one, and applying, which touches neither, takes it in, so the import
 * has to come first. The ticked logo itself is not read by applying, so without that reference the
 * record's logos stay as the merge leaves them.
 */
#include "Services/BrandDiscovery/BrandScrapeApply.h"

#include "Models/Branding/HexColor.h"
#include "Platform/Files/AtomicFile.h"
#include "Platform/Net/HttpClient.h"
#include "Platform/TextForms.h"
#include "Services/BrandDiscovery/BrandSiteExtractor.h"
#include "Services/BrandDiscovery/LogoRasterizer.h"
#include "Services/LanguageModel/AIControls.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

namespace BrandScrapeApply {

// The pointer leads into the contacts passed in, so it must not outlive them. Names match exactly,
// in lower case: "Facebook" gives null.
ContactField* socialField(BrokerageContacts& contacts, const QString& platform)
{
    if (platform == QLatin1String("facebook"))
        return &contacts.facebook;
    if (platform == QLatin1String("instagram"))
        return &contacts.instagram;
    if (platform == QLatin1String("linkedin"))
        return &contacts.linkedin;
    if (platform == QLatin1String("youtube"))
        return &contacts.youtube;
    if (platform == QLatin1String("x"))
        return &contacts.x;
    if (platform == QLatin1String("tiktok"))
        return &contacts.tiktok;
    return nullptr;
}

BrokerageProfile applying(const BrokerageProfile& brokerage, const BrandScrapeResult& result,
                          const BrandScrapeChoice& choice, const std::optional<FileRef>& importedLogo)
{
    BrokerageProfile incoming;
    // Trimming serves only this test: a description of nothing but spaces sets no voice, while any
    // other is stored with its outer spaces kept.
    if (choice.description && !result.siteDescription.trimmed().isEmpty()) {
        BrandVoice voice;
        voice.summary = result.siteDescription;
        incoming.voice = voice;
    }
    BrokerageContacts contacts;
    if (choice.phone)
        contacts.tollFreePhone.value = *choice.phone;
    if (choice.email)
        contacts.officeEmail.value = *choice.email;
    // With two hits for one platform the later one wins; a hit whose platform has no field is
    // skipped.
    for (const SocialHit& hit : choice.socials)
        if (ContactField* field = socialField(contacts, hit.platform))
            field->value = hit.url.toString();
    if (contacts != BrokerageContacts{})
        incoming.contacts = contacts;
    if (importedLogo)
        incoming.logos = LogoSet{importedLogo, std::nullopt, std::nullopt};

    // The logo and colours below are set on the merged copy, so they replace whatever the merge
    // left there.
    BrokerageProfile out = brokerage.merging(incoming);
    if (importedLogo)
        out.logoRef = importedLogo;
    // Text that does not parse as a colour leaves the existing one in place.
    if (choice.primaryHex)
        if (const auto colour = HexColor::parse(*choice.primaryHex))
            out.theme.primaryColorHex = colour->hexString();
    if (choice.accentHex)
        if (const auto colour = HexColor::parse(*choice.accentHex))
            out.theme.accentColorHex = colour->hexString();
    return out;
}

std::expected<FileRef, QString> importLogo(const QUrl& url, const QString& folder, const Defaults& defaults,
                                           const HttpClient& http, std::stop_token stop)
{
    using FetchError = BrandSiteExtractor::FetchError;
    if (!AIControls::webOutboundEnabled(defaults))
        return std::unexpected(FetchError::of(FetchError::Kind::webOff).description());
    // The scheme is checked before any request, so a "file" or "data" address ends here.
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return std::unexpected(FetchError::of(FetchError::Kind::badURL).description());

    HttpRequest request;
    request.url = url;
    request.headers = {{"User-Agent", "Mozilla/5.0 (X11; Linux x86_64) Quintara/1.0"}};
    request.timeout = std::chrono::milliseconds(BrandSiteExtractor::timeoutMs);
    request.maxBodyBytes = maxLogoBytes;
    request.maxRedirects = 3;
    auto response = http.send(request, stop);
    if (!response) {
        if (response.error().isCancelled())
            return std::unexpected(FetchError::of(FetchError::Kind::cancelled).description());
        if (response.error().kind == HttpError::Kind::tooLarge)
            return std::unexpected(QStringLiteral("The logo is too large to download."));
        return std::unexpected(response.error().description());
    }
    // Without this an error page's body, such as a 404's, would go to the rasteriser as if it were
    // the picture.
    if (response->status < 200 || response->status >= 300)
        return std::unexpected(FetchError::http(response->status).description());
    // A vector logo draws sharp at any size, so a small one is enlarged; a bitmap never is.
    const bool vector = response->body.left(4096).toLower().contains("<svg");
    // The vector flag comes from the bytes, not the file extension: "<SVG" within the first 4096
    // counts, while a later tag leaves the picture unenlarged.
    const auto png = LogoRasterizer::rasterized(response->body, logoPixels, vector);
    if (!png) {
        if (png.error().code == ImageError::Code::notSelfContained)
            return std::unexpected(
                QStringLiteral("The logo refers to something outside itself and was not used: %1.").arg(png.error().detail));
        return std::unexpected(QStringLiteral("The logo could not be read as an image."));
    }
    // Rasterising takes no stop token, so a stop made meanwhile is noticed here, before the disk
    // is touched.
    if (stop.stop_requested())
        return std::unexpected(FetchError::of(FetchError::Kind::cancelled).description());

    if (!QDir().mkpath(folder))
        return std::unexpected(QStringLiteral("The brand-asset folder could not be created."));
    // A fresh name each time means importing the same logo twice gives two files and overwrites
    // neither.
    const QString path = folder + u'/' + TextForms::uuidText(QUuid::createUuid()) + QStringLiteral(".png");
    if (auto written = AtomicFile::write(path, *png); !written)
        return std::unexpected(written.error().description());
    // Asked to stop while writing: the asker is gone and nothing would ever refer to the file.
    if (stop.stop_requested()) {
        QFile::remove(path);
        return std::unexpected(FetchError::of(FetchError::Kind::cancelled).description());
    }
    // Only the shown name comes from the address: "/img/logo.min.svg" gives "logo.min.png", and a
    // path ending in "/" falls back to the host.
    QString shown = QFileInfo(url.path()).completeBaseName();
    if (shown.isEmpty())
        shown = url.host();
    return FileRef{path, std::nullopt, shown + QStringLiteral(".png")};
}

}  // namespace BrandScrapeApply
