#include "Services/BrandDiscovery/BrandScrapeApply.h"

#include "Platform/Defaults.h"
#include "Platform/Net/HttpClient.h"
#include "Services/LanguageModel/AIControls.h"
#include "support/FakeBrandSite.h"
#include "support/SvgFixtures.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

namespace {

BrandScrapeResult pageResult()
{
    BrandScrapeResult page;
    page.siteDescription = QStringLiteral("Homes by the bay.");
    page.colors = {{QStringLiteral("#ffb600"), 3}, {QStringLiteral("#101820"), 1}};
    page.phones = {QStringLiteral("555-010-4242")};
    page.emails = {QStringLiteral("office@bay.example")};
    page.socials = {{QStringLiteral("facebook"), QUrl("https://facebook.com/bay")},
                    {QStringLiteral("tiktok"), QUrl("https://tiktok.com/@bay")}};
    return page;
}

}  // namespace

TEST(BrandScrapeApplyTest, AppliesOnlyTheChoiceByTheMergeRules)
{
    BrokerageProfile existing = BrokerageProfile::make(QStringLiteral("Bayside"));
    existing.brokerageName = QStringLiteral("Bayside Realty");
    existing.voice = BrandVoice{QStringLiteral("old summary"), QStringLiteral("Keep this tagline"), {}, {}, {}, {}};
    BrokerageContacts contacts;
    contacts.officeEmail = {QStringLiteral("kept@bay.example"), true};
    contacts.instagram = {QStringLiteral("https://instagram.com/bay"), true};
    existing.contacts = contacts;

    BrandScrapeChoice choice;
    choice.primaryHex = QStringLiteral("#ffb600");
    choice.description = true;
    choice.phone = QStringLiteral("555-010-4242");
    choice.socials = {pageResult().socials[0]};
    const FileRef logo{QStringLiteral("/assets/logo.png"), std::nullopt, QStringLiteral("logo.png")};

    const BrokerageProfile out = BrandScrapeApply::applying(existing, pageResult(), choice, logo);
    EXPECT_EQ(out.id, existing.id);
    EXPECT_EQ(out.brokerageName, existing.brokerageName);
    EXPECT_EQ(out.theme.primaryColorHex, QStringLiteral("#FFB600"));
    EXPECT_EQ(out.theme.accentColorHex, existing.theme.accentColorHex);  // not ticked
    EXPECT_EQ(out.voice->summary, QStringLiteral("Homes by the bay."));
    EXPECT_EQ(out.voice->tagline, QStringLiteral("Keep this tagline"));
    EXPECT_EQ(out.contacts->tollFreePhone.value, QStringLiteral("555-010-4242"));
    EXPECT_EQ(out.contacts->officeEmail, contacts.officeEmail);  // e-mail not ticked: kept
    EXPECT_EQ(out.contacts->instagram, contacts.instagram);
    EXPECT_EQ(out.contacts->facebook.value, QStringLiteral("https://facebook.com/bay"));
    EXPECT_TRUE(out.contacts->tiktok.isEmpty());
    EXPECT_EQ(out.logoRef, logo);
    ASSERT_TRUE(out.logos.has_value());
    EXPECT_EQ(out.logos->landscape, logo);

    EXPECT_EQ(BrandScrapeApply::applying(existing, pageResult(), BrandScrapeChoice{}, std::nullopt), existing);
}

TEST(BrandScrapeApplyTest, ImportsALogoAsPngOnlyFromTheWeb)
{
    FakeBrandSite site;
    QTemporaryDir folder;
    auto defaults = Defaults::inMemory();
    defaults->setBool(AIControls::webOutboundKey, true);
    const QString assets = folder.filePath(QStringLiteral("BrandAssets"));

    const auto imported = BrandScrapeApply::importLogo(QUrl(site.url("/uploads/logo_homepage.svg")), assets, *defaults,
                                                       HttpClient{}, {});
    ASSERT_TRUE(imported.has_value()) << imported.error().toStdString();
    EXPECT_TRUE(imported->path.startsWith(assets + u'/'));
    EXPECT_TRUE(imported->path.endsWith(QLatin1String(".png")));
    EXPECT_EQ(QImage(imported->path).size(), QSize(800, 320));  // a vector logo, enlarged eight times
    EXPECT_EQ(imported->displayName, QStringLiteral("logo_homepage.png"));

    site.server().setReply("/outside.svg", FakeHttpServer::Reply{200, SvgFixtures::pictureSvg("/etc/hostname.png"), "image/svg+xml"});
    const QList<std::pair<QString, QString>> failures{
        {site.url("/missing"), QStringLiteral("The site returned an error (HTTP 404).")},
        {site.url("/not-an-image.png"), QStringLiteral("The logo could not be read as an image.")},
        {site.url("/outside.svg"), QStringLiteral("The logo refers to something outside itself and was not used: the "
                                                  "reference \u201C/etc/hostname.png\u201D.")},
        {QStringLiteral("file:///etc/hostname"), QStringLiteral("That doesn't look like a valid web address.")},
    };
    for (const auto& [address, text] : failures) {
        const auto failed = BrandScrapeApply::importLogo(QUrl(address), assets, *defaults, HttpClient{}, {});
        ASSERT_FALSE(failed.has_value()) << address.toStdString();
        EXPECT_EQ(failed.error(), text);
    }
    const auto redirected = BrandScrapeApply::importLogo(QUrl(site.url("/to-file")), assets, *defaults, HttpClient{}, {});
    EXPECT_FALSE(redirected.has_value());
    EXPECT_EQ(QDir(assets).entryList(QDir::Files).size(), 1);  // nothing written by a failure

    defaults->setBool(AIControls::webOutboundKey, false);
    const int before = int(site.server().requests().size());
    EXPECT_FALSE(BrandScrapeApply::importLogo(QUrl(site.url("/logo.png")), assets, *defaults, HttpClient{}, {}));
    EXPECT_EQ(site.server().requests().size(), before);
}
