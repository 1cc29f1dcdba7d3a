#include "Models/Branding/BrokerageProfile.h"
#include "Models/Common/NamedProfile.h"
#include "support/BrandFixtures.h"

#include <gtest/gtest.h>

using namespace BrandFixtures;

static_assert(NamedProfile<BrokerageProfile>);

namespace {

const char* kMinimalBrokerage = R"({"id": "8f6e1a52-3c1b-4b8e-9a34-0c1d2e3f4a5b", "name": "Office", "brokerageName": "Acme Realty",
                          "theme": {}, "disclaimerText": ""})";

}  // namespace

TEST(BrokerageProfileTest, minimalRecordReadsWithOptionalsAbsentAndWritesExactlyItsKeys)
{
    auto b = BrokerageProfile::fromJson(object(kMinimalBrokerage));
    ASSERT_TRUE(b);
    EXPECT_EQ(b->theme, BrandingTheme{});
    EXPECT_FALSE(b->logos || b->voice || b->contacts || b->awards || b->showsEqualHousing || b->mandatesDisclaimer);
    const QJsonObject written = toJson(*b);
    EXPECT_EQ(keys(written), QStringList({"brokerageName", "disclaimerText", "id", "name", "theme"}));
    EXPECT_EQ(written.value("id").toString(), "8F6E1A52-3C1B-4B8E-9A34-0C1D2E3F4A5B");
}

TEST(BrokerageProfileTest, fullRecordRoundTrips)
{
    BrokerageProfile b = BrokerageProfile::make("Downtown");
    b.licenseNumber = "LIC-1";
    b.showsEqualHousing = false;
    b.logoRef = ref("/logos/main.png");
    b.mandatesDisclaimer = true;
    b.disclosesAnimatedStills = false;
    b.defaultPresetID = QUuid::createUuid();
    b.deliveryPackage = QList<QString>{"mls", "reel"};
    b.about = "About";
    b.nationalBrandID = QUuid::createUuid();
    b.websiteURL = "https://acme.example";
    b.logos = LogoSet{ref("/l.png"), std::nullopt, ref("/r.png")};
    b.voice = BrandVoice{};
    b.contacts = BrokerageContacts{};
    b.contacts->tiktok = {"@acme", true};
    b.awards = QList<QString>{};
    EXPECT_EQ(roundTrip(b), b);
    EXPECT_EQ(toJson(b).size(), 19);
}

TEST(BrokerageProfileTest, requiredKeysWrongTypesAndBrokenNestedRecordsFailTheRecord)
{
    const QJsonObject minimal = object(kMinimalBrokerage);
    for (const char* key : {"id", "name", "brokerageName", "theme", "disclaimerText"}) {
        SCOPED_TRACE(key);
        QJsonObject missing = minimal;
        missing.remove(key);
        EXPECT_FALSE(BrokerageProfile::fromJson(missing));
    }
    QJsonObject contactsWithoutTikTok = toJson(BrokerageContacts{});
    contactsWithoutTikTok.remove("tiktok");
    const std::pair<const char*, QJsonValue> bad[] = {
        {"id", "not-a-uuid"},
        {"nationalBrandID", "nope"},
        {"showsEqualHousing", "yes"},
        {"deliveryPackage", QJsonArray({1})},
        {"theme", QJsonObject{{"background", "sparkle"}}},
        {"voice", QJsonObject{{"summary", ""}}},
        {"contacts", contactsWithoutTikTok},
        {"logos", QJsonObject{{"square", 5}}},
    };
    for (const auto& [key, value] : bad) {
        SCOPED_TRACE(key);
        QJsonObject broken = minimal;
        broken.insert(key, value);
        EXPECT_FALSE(BrokerageProfile::fromJson(broken));
    }
    QJsonObject nulls = minimal;
    nulls.insert("about", QJsonValue::Null);
    nulls.insert("logos", QJsonValue::Null);
    auto read = BrokerageProfile::fromJson(nulls);
    ASSERT_TRUE(read);
    EXPECT_FALSE(read->about || read->logos);
}

TEST(BrokerageProfileTest, makeGivesABlankBrokerageWithAFreshID)
{
    const BrokerageProfile a = BrokerageProfile::make("New Brokerage");
    const BrokerageProfile b = BrokerageProfile::make("New Brokerage");
    EXPECT_NE(a.id, b.id);
    EXPECT_FALSE(a.id.isNull());
    EXPECT_EQ(a.name, "New Brokerage");
    EXPECT_EQ(a.brokerageName, "");
    EXPECT_EQ(a.theme, BrandingTheme{});
    EXPECT_EQ(keys(toJson(a)), QStringList({"brokerageName", "disclaimerText", "id", "name", "theme"}));
    EXPECT_FALSE(a.requiresDisclaimer());
    BrokerageProfile mandated = a;
    mandated.mandatesDisclaimer = false;
    EXPECT_FALSE(mandated.requiresDisclaimer());
    mandated.mandatesDisclaimer = true;
    EXPECT_TRUE(mandated.requiresDisclaimer());
}

TEST(BrokerageProfileTest, healingLetsTheMainLogoWinOverADivergedLandscape)
{
    BrokerageProfile b = BrokerageProfile::make("B");
    b.logoRef = FileRef{"/main.png", QByteArray("bm"), QString("Main")};
    b.logos = LogoSet{ref("/site.png"), ref("/sq.png"), std::nullopt};
    const BrokerageProfile healed = b.healingLogoSlots();
    EXPECT_EQ(healed.logos->landscape, b.logoRef);
    EXPECT_EQ(healed.logos->square, ref("/sq.png"));

    BrokerageProfile samePath = b;
    samePath.logos->landscape = ref("/main.png");  // same path, other bookmark: left alone
    BrokerageProfile noLandscape = b;
    noLandscape.logos->landscape.reset();
    BrokerageProfile noSet = b;
    noSet.logos.reset();
    BrokerageProfile noMain = b;
    noMain.logoRef.reset();
    for (const BrokerageProfile& unchanged : {samePath, noLandscape, noSet, noMain})
        EXPECT_EQ(unchanged.healingLogoSlots(), unchanged);
}

TEST(BrokerageProfileTest, mergingFollowsTheFieldRules)
{
    BrokerageProfile existing = BrokerageProfile::make("Office");
    existing.brokerageName = "Acme";
    existing.disclaimerText = "Old disclaimer";
    existing.mandatesDisclaimer = true;
    existing.websiteURL = "acme.example";
    existing.logos = LogoSet{ref("/land.png"), std::nullopt, ref("/rev.png")};
    existing.nationalBrandID = QUuid::createUuid();

    BrokerageProfile incoming = BrokerageProfile::make(" \n ");
    incoming.brokerageName = "  Acme Group";
    incoming.mandatesDisclaimer = false;
    incoming.websiteURL = "   ";
    incoming.logos = LogoSet{std::nullopt, ref("/sq.png"), std::nullopt};
    incoming.voice = BrandVoice{};
    incoming.voice->summary = "   ";
    incoming.voice->tagline = "New tagline";
    // Fields a merge never takes:
    incoming.theme.primaryColorHex = "#FFFFFF";
    incoming.logoRef = ref("/other.png");
    incoming.about = "About";
    incoming.awards = QList<QString>{"Award"};
    incoming.licenseNumber = "L";
    incoming.showsEqualHousing = false;
    incoming.defaultPresetID = QUuid::createUuid();
    incoming.deliveryPackage = QList<QString>{"x"};

    const BrokerageProfile merged = existing.merging(incoming);
    BrokerageProfile expected = existing;
    expected.brokerageName = "  Acme Group";
    expected.mandatesDisclaimer = false;
    expected.websiteURL = "   ";
    expected.logos = LogoSet{ref("/land.png"), ref("/sq.png"), ref("/rev.png")};
    expected.voice = BrandVoice{};
    expected.voice->tagline = "New tagline";
    EXPECT_EQ(merged, expected);

    BrokerageProfile absentSwitches = BrokerageProfile::make("");
    absentSwitches.websiteURL = "";
    const BrokerageProfile kept = existing.merging(absentSwitches);
    EXPECT_EQ(kept, existing);

    BrokerageProfile emptySet = BrokerageProfile::make("");
    emptySet.logos = LogoSet{};
    EXPECT_EQ(BrokerageProfile::make("x").merging(emptySet).logos, LogoSet{});
}

TEST(BrokerageContactsTest, cardLinesAndMergingFieldByField)
{
    BrokerageContacts c;
    c.instagram = {"https://instagram.com/acme", true};
    c.officeEmail = {"   ", true};
    c.youtube = {"youtube.com/acme", false};
    EXPECT_EQ(c.cardLines(), QList<QString>({"instagram.com/acme"}));
    EXPECT_EQ(c.ordered().size(), 9);
    EXPECT_EQ(c.ordered().at(4), c.instagram);

    BrokerageContacts incoming;
    incoming.instagram = {"\n", false};
    incoming.youtube = {"yt.com/new", false};
    incoming.tollFreePhone = {"800", true};
    const BrokerageContacts merged = c.merging(incoming);
    EXPECT_EQ(merged.instagram, c.instagram);
    EXPECT_EQ(merged.youtube, (ContactField{"yt.com/new", false}));
    EXPECT_EQ(merged.tollFreePhone, (ContactField{"800", true}));

    // Merged into a brokerage without contacts, a blank incoming field becomes an empty one.
    BrokerageProfile withContacts = BrokerageProfile::make("");
    withContacts.contacts = BrokerageContacts{};
    withContacts.contacts->x = {"  ", true};
    EXPECT_EQ(BrokerageProfile::make("b").merging(withContacts).contacts, BrokerageContacts{});
}

TEST(BrokerageProfileTest, anEnsuredBrokerageIsFoundByItsPublicNameAloneElseMadeWithTheGivenLook)
{
    BrokerageProfile harbor = BrokerageProfile::make(QStringLiteral("Harbor (library)"));
    harbor.brokerageName = QStringLiteral(" Harbor Realty ");
    QList<BrokerageProfile> brokerages = {harbor};
    const FileRef logo = ref(QStringLiteral("/cove.png"));
    BrandingTheme theme;
    theme.primaryColorHex = QStringLiteral("#123456");
    const QString disclaimer = QStringLiteral("D");

    EXPECT_EQ(BrokerageProfile::ensureNamed(brokerages, QStringLiteral("harbor realty\t"), logo, theme, disclaimer),
              harbor.id);
    EXPECT_EQ(brokerages.size(), 1);

    // The library name is no match here, unlike a roster row's.
    const QUuid made =
        BrokerageProfile::ensureNamed(brokerages, QStringLiteral("Harbor (library)"), logo, theme, disclaimer);
    ASSERT_EQ(brokerages.size(), 2);
    const BrokerageProfile& cove = brokerages.last();
    EXPECT_EQ(cove.id, made);
    EXPECT_EQ(cove.name, QStringLiteral("Harbor (library)"));
    EXPECT_EQ(cove.brokerageName, QStringLiteral("Harbor (library)"));
    EXPECT_EQ(cove.logoRef, logo);
    EXPECT_EQ(cove.theme, theme);
    EXPECT_EQ(cove.disclaimerText, disclaimer);

    // An empty name never matches, not even an earlier empty one.
    const QUuid first = BrokerageProfile::ensureNamed(brokerages, QString(), std::nullopt, BrandingTheme(), QString());
    const QUuid second = BrokerageProfile::ensureNamed(brokerages, QString(), std::nullopt, BrandingTheme(), QString());
    EXPECT_NE(first, second);
    EXPECT_EQ(brokerages.last().name, QStringLiteral("Brokerage"));
}
