#include "Models/Branding/AgentProfile.h"
#include "Models/Common/NamedProfile.h"
#include "support/BrandFixtures.h"

#include <gtest/gtest.h>

using namespace BrandFixtures;

static_assert(NamedProfile<AgentProfile>);

namespace {

const char* kMinimal = R"({"id": "0d3c2b1a-aaaa-4bbb-8ccc-123456789abc", "name": "Jane", "agentName": "Jane Doe",
                          "agentTitle": "Realtor", "phone": "555", "email": "jane@example.com"})";

AgentLink link(AgentLinkKind kind, const QString& value, bool shown)
{
    return AgentLink{QUuid::createUuid(), kind, value, shown};
}

AgentProfile withLinks(QList<AgentLink> links)
{
    AgentProfile a = AgentProfile::make("A");
    a.links = std::move(links);
    return a;
}

}  // namespace

TEST(AgentProfileTest, minimalRecordReadsAndWritesExactlyItsKeys)
{
    auto a = AgentProfile::fromJson(object(kMinimal));
    ASSERT_TRUE(a);
    EXPECT_FALSE(a->brokerageProfileID || a->contacts || a->links || a->teamProfileID || a->about);
    EXPECT_EQ(keys(toJson(*a)), QStringList({"agentName", "agentTitle", "email", "id", "name", "phone"}));

    AgentProfile full = *a;
    full.agentPhotoRef = ref("/head.jpg");
    full.licenseNumber = "L1";
    full.teamProfileID = QUuid::createUuid();
    full.defaultPresetID = QUuid::createUuid();
    full.about = "About";
    full.designations = QList<QString>{"CRS"};
    full.languages = QList<QString>{};
    full.links = QList<AgentLink>{link(AgentLinkKind::zillow, "z", true)};
    full.contacts = AgentContacts{};
    full.brokerageProfileID = QUuid::createUuid();
    full.buildBlueprintID = QUuid::createUuid();
    EXPECT_EQ(roundTrip(full), full);
    EXPECT_EQ(toJson(full).size(), 17);
}

TEST(AgentProfileTest, readingFailsOnMissingKeysWrongTypesAndBrokenLinks)
{
    const QJsonObject minimal = object(kMinimal);
    for (const char* key : {"id", "name", "agentName", "agentTitle", "phone", "email"}) {
        SCOPED_TRACE(key);
        QJsonObject missing = minimal;
        missing.remove(key);
        EXPECT_FALSE(AgentProfile::fromJson(missing));
    }
    const std::pair<const char*, QJsonValue> bad[] = {
        {"about", 4},
        {"languages", "English"},
        {"teamProfileID", "team"},
        {"links", QJsonArray{QJsonObject{{"id", "0d3c2b1a-aaaa-4bbb-8ccc-123456789abc"}, {"kind", "website"}, {"value", "x"}}}},
        {"links", QJsonArray{QJsonObject{{"id", "0d3c2b1a-aaaa-4bbb-8ccc-123456789abc"}, {"kind", 2}, {"value", "x"}, {"showInOutput", true}}}},
        {"contacts", QJsonObject{{"x", QJsonObject{{"value", ""}, {"showOnCard", false}}}}},
    };
    for (const auto& [key, value] : bad) {
        SCOPED_TRACE(key);
        QJsonObject broken = minimal;
        broken.insert(key, value);
        EXPECT_FALSE(AgentProfile::fromJson(broken));
    }
}

TEST(AgentLinkTest, unknownKindReadsAsOtherAndIsWrittenAsOther)
{
    auto l = AgentLink::fromJson(object(
        R"({"id": "0d3c2b1a-aaaa-4bbb-8ccc-123456789abc", "kind": "threads", "value": "@j", "showInOutput": true})"));
    ASSERT_TRUE(l);
    EXPECT_EQ(l->kind, AgentLinkKind::other);
    EXPECT_EQ(toJson(*l).value("kind").toString(), "other");
    EXPECT_EQ(enumAllCases<AgentLinkKind>().size(), 10);
}

TEST(AgentProfileTest, migratingLinksFillsContactsByKindRules)
{
    const struct Case {
        const char* name;
        QList<AgentLink> links;
        AgentContacts expected;
    } cases[] = {
        {"first website, last social, ignored kinds dropped",
         {link(AgentLinkKind::website, "A", true), link(AgentLinkKind::website, "B", false),
          link(AgentLinkKind::linkedin, "L", true), link(AgentLinkKind::youtube, "Y", true)},
         AgentContacts{{"A", true}, {}, {}, {"L", true}, {}}},
        {"last instagram wins",
         {link(AgentLinkKind::instagram, "@one", true), link(AgentLinkKind::instagram, "@two", false)},
         AgentContacts{{}, {}, {"@two", false}, {}, {}}},
        {"a blank website does not block a later one",
         {link(AgentLinkKind::website, "  ", true), link(AgentLinkKind::website, " b.com ", false),
          link(AgentLinkKind::facebook, "\n", true)},
         AgentContacts{{" b.com ", false}, {}, {}, {}, {}}},
        {"only ignored kinds", {link(AgentLinkKind::tiktok, "t", true), link(AgentLinkKind::other, "o", true)},
         AgentContacts{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AgentProfile migrated = withLinks(c.links).migratingLinks();
        EXPECT_EQ(migrated.contacts, c.expected);
        EXPECT_FALSE(migrated.links);
    }
}

TEST(AgentProfileTest, migratingLeavesAgentsWithContactsOrWithoutLinksAlone)
{
    AgentProfile both = withLinks({link(AgentLinkKind::website, "w", true)});
    both.contacts = AgentContacts{};
    EXPECT_EQ(both.migratingLinks(), both);

    const AgentProfile emptyLinks = withLinks({});
    EXPECT_EQ(emptyLinks.migratingLinks(), emptyLinks);

    const AgentProfile none = AgentProfile::make("n");
    EXPECT_EQ(none.migratingLinks(), none);
}

TEST(AgentProfileTest, cardContactItemsTrimOnlySpacesAndTabsFromPhoneAndEmail)
{
    AgentProfile a = AgentProfile::make("A");
    a.phone = " \t555 123\n";
    a.email = "   ";
    EXPECT_EQ(a.cardContactItems(), QList<CardContact>({{ContactKind::phone, "555 123\n"}}));

    a.email = " jane@example.com ";
    a.contacts = AgentContacts{};
    a.contacts->x = {"x.com/jane", true};
    a.contacts->primaryWebsite = {"http://jane.homes", true};
    EXPECT_EQ(a.cardContactItems(), QList<CardContact>({{ContactKind::phone, "555 123\n"},
                                                        {ContactKind::email, "jane@example.com"},
                                                        {ContactKind::website, "jane.homes"},
                                                        {ContactKind::x, "x.com/jane"}}));
}

TEST(AgentProfileTest, mergingKeepsIdentityAndTakesOnlyNonBlankNamedFields)
{
    AgentProfile existing = AgentProfile::make("Jane");
    existing.agentTitle = "Broker";
    existing.about = "Old about";
    existing.licenseNumber = "OLD";
    existing.brokerageProfileID = QUuid::createUuid();

    AgentProfile incoming = AgentProfile::make(" Jane D ");
    incoming.agentTitle = " \n";
    incoming.email = "jane@new.example";
    incoming.about = "  ";
    incoming.licenseNumber = "NEW";
    incoming.teamProfileID = QUuid::createUuid();
    incoming.brokerageProfileID = QUuid::createUuid();
    incoming.links = QList<AgentLink>{};
    incoming.contacts = AgentContacts{};
    incoming.contacts->instagram = {"@jane", false};
    incoming.contacts->x = {"  ", true};

    AgentProfile expected = existing;
    expected.name = " Jane D ";
    expected.email = "jane@new.example";
    expected.contacts = AgentContacts{};
    expected.contacts->instagram = {"@jane", false};
    EXPECT_EQ(existing.merging(incoming), expected);

    incoming.about = "New about";
    EXPECT_EQ(existing.merging(incoming).about, "New about");
    incoming.contacts.reset();
    existing.contacts.reset();
    EXPECT_FALSE(existing.merging(incoming).contacts);
}
