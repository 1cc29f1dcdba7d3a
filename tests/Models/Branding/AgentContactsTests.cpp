#include "Models/Branding/AgentContacts.h"
#include "Models/Branding/ProfileText.h"
#include "support/BrandFixtures.h"

#include <gtest/gtest.h>

using namespace BrandFixtures;

TEST(ContactCardTextTest, stripsSchemesAndWwwOnceEachInOrder)
{
    const struct {
        const char* value;
        const char* expected;
    } cases[] = {
        {"https://www.example.com/agent", "example.com/agent"},
        {"  HTTPS://Example.com/Jane \n", "Example.com/Jane"},
        {"http://WWW.Example.com", "Example.com"},
        {"www.https://example.com", "https://example.com"},
        {"https://", ""},
        {"@jane.homes", "@jane.homes"},
        {"https://https://x", "https://x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(ProfileText::cardText(QString::fromUtf8(c.value)), QString::fromUtf8(c.expected));
    }
}

TEST(ContactFieldTest, takesPartOnlyWhenShownAndNotBlank)
{
    EXPECT_EQ(ContactField({" \n ", true}).cardText(), std::nullopt);
    EXPECT_EQ(ContactField({"example.com", false}).cardText(), std::nullopt);
    EXPECT_EQ(ContactField({"https://", true}).cardText(), QString());
    EXPECT_TRUE(ContactField({"  ", true}).isEmpty());
    EXPECT_FALSE(ContactField({"x", false}).isEmpty());
}

TEST(AgentContactsTest, cardLinesAndItemsFollowFieldOrderAndMatch)
{
    AgentContacts c;
    c.x = {"@janex", true};
    c.primaryWebsite = {"https://www.jane.homes", true};
    c.facebook = {"facebook.com/jane", false};
    c.instagram = {"@jane", true};
    EXPECT_EQ(c.cardLines(), QList<QString>({"jane.homes", "@jane", "@janex"}));
    const QList<CardContact> items = c.cardItems();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0], (CardContact{ContactKind::website, "jane.homes"}));
    EXPECT_EQ(items[1], (CardContact{ContactKind::instagram, "@jane"}));
    EXPECT_EQ(items[2], (CardContact{ContactKind::x, "@janex"}));
}

TEST(AgentContactsTest, mergingTakesNonBlankIncomingFieldsWithTheirSwitch)
{
    AgentContacts existing;
    existing.primaryWebsite = {"old.com", true};
    existing.instagram = {"@old", true};
    existing.linkedin = {"in/old", false};
    AgentContacts incoming;
    incoming.primaryWebsite = {" \n", false};  // blank: keeps the existing field and its switch
    incoming.instagram = {"@new", false};      // non-blank with the switch off hides it
    incoming.x = {" @x ", true};

    const AgentContacts merged = existing.merging(incoming);
    EXPECT_EQ(merged.primaryWebsite, (ContactField{"old.com", true}));
    EXPECT_EQ(merged.instagram, (ContactField{"@new", false}));
    EXPECT_EQ(merged.linkedin, (ContactField{"in/old", false}));
    EXPECT_EQ(merged.x, (ContactField{" @x ", true}));
    EXPECT_EQ(existing.merging(AgentContacts{}), existing);
}

TEST(AgentContactsTest, jsonRequiresEveryFieldAndSwitch)
{
    AgentContacts c;
    c.facebook = {"fb", true};
    const QJsonObject json = toJson(c);
    EXPECT_EQ(keys(json), QStringList({"facebook", "instagram", "linkedin", "primaryWebsite", "x"}));
    EXPECT_EQ(AgentContacts::fromJson(json), c);

    QJsonObject withoutX = json;
    withoutX.remove("x");
    EXPECT_FALSE(AgentContacts::fromJson(withoutX));

    QJsonObject withoutSwitch = json;
    withoutSwitch.insert("facebook", QJsonObject{{"value", "fb"}});
    EXPECT_FALSE(AgentContacts::fromJson(withoutSwitch));

    QJsonObject wrongType = json;
    wrongType.insert("linkedin", QJsonObject{{"value", 3}, {"showOnCard", true}});
    EXPECT_FALSE(AgentContacts::fromJson(wrongType));
}
