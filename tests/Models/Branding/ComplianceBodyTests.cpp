/*
 * Checks a compliance body's defaults, its display name and its JSON form, including the nested
 * jurisdiction and disclosures. Reading is lenient in one respect only: an unknown case text falls
 * back to a default, whereas a missing key or a wrong type fails the whole body. The review date
 * is the one key that may be absent, and it is left out when unset.
 */
#include "Models/Branding/ComplianceBody.h"
#include "support/BrandFixtures.h"

#include <gtest/gtest.h>

using namespace BrandFixtures;

TEST(ComplianceBodyTest, newBodyDefaultsAndDisplayName)
{
    const ComplianceBody body;
    EXPECT_EQ(body.kind, ComplianceKind::association);
    EXPECT_EQ(body.jurisdiction, Jurisdiction{});
    EXPECT_TRUE(body.disclosures.isEmpty());
    EXPECT_FALSE(body.requiresUnbranded);
    EXPECT_EQ(body.displayName(), "Untitled body");

    // The first text that is not blank wins, in the order name, organisation name, short name, and
    // it is returned trimmed. In the first row the name is only whitespace, so "  Texas Realtors
    // " is used and loses its outer spaces.
    const struct {
        const char* name;
        const char* orgName;
        const char* shortName;
        const char* expected;
    } cases[] = {
        {" \n", "  Texas Realtors  ", "TR", "Texas Realtors"},
        {" Mine ", "Org", "O", "Mine"},
        {"", " ", "\tNAR ", "NAR"},
        {" ", "\n", "  ", "Untitled body"},
    };
    for (const auto& c : cases) {
        ComplianceBody b;
        b.name = c.name;
        b.orgName = c.orgName;
        b.shortName = c.shortName;
        EXPECT_EQ(b.displayName(), c.expected);
    }
}

TEST(ComplianceBodyTest, roundTripsAndLeavesOutAnAbsentReviewDate)
{
    ComplianceBody body;
    body.kind = ComplianceKind::mls;
    body.jurisdiction = Jurisdiction{JurisdictionLevel::metro, "TX", "San Antonio"};
    MandatedDisclosure d;
    d.title = "Broker";
    // The ellipsis is outside ASCII, so the round trip also covers such text.
    d.requiredText = "Listed by …";
    d.appliesWhen = DisclosureScope::unbranded;
    body.disclosures = {d, MandatedDisclosure{}};
    body.sourceURLs = {"https://mls.example"};
    const QJsonObject json = toJson(body);
    // Seventeen keys are written without a review date; a new field changes this count.
    EXPECT_EQ(json.size(), 17);
    EXPECT_FALSE(json.contains("lastReviewed"));
    EXPECT_EQ(ComplianceBody::fromJson(json), body);

    body.lastReviewed = QDateTime(QDate(2024, 11, 2), QTime(0, 0), Qt::UTC);
    EXPECT_EQ(roundTrip(body), body);
}

TEST(ComplianceBodyTest, unknownCaseTextsFallBackButWrongTypesAndBrokenDisclosuresFail)
{
    ComplianceBody body;
    // One default disclosure gives the tests below a complete nested object to alter.
    body.disclosures = {MandatedDisclosure{}};
    const QJsonObject json = toJson(body);

    QJsonObject unknown = json;
    unknown.insert("kind", "guild");
    unknown.insert("jurisdiction", QJsonObject{{"level", "county"}, {"state", ""}, {"metro", ""}});
    // Starts from a written disclosure so that the scope text is the only thing wrong with it.
    QJsonObject disclosure = json.value("disclosures").toArray().at(0).toObject();
    disclosure.insert("appliesWhen", "sometimes");
    unknown.insert("disclosures", QJsonArray{disclosure});
    auto read = ComplianceBody::fromJson(unknown);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->kind, ComplianceKind::association);
    EXPECT_EQ(read->jurisdiction.level, JurisdictionLevel::national);
    EXPECT_EQ(read->disclosures.at(0).appliesWhen, DisclosureScope::always);
    // The unknown text is not remembered: "guild" is read as an association and is written back as
    // one.
    EXPECT_EQ(toJson(*read).value("kind").toString(), "association");

    QJsonObject numberKind = json;
    // The fallback covers unknown texts only; a number in place of the text is an error.
    numberKind.insert("kind", 1);
    EXPECT_FALSE(ComplianceBody::fromJson(numberKind));

    QJsonObject noCitation = json;
    // This copy still says "sometimes", which was accepted above, so the missing citation is what
    // makes the read fail.
    QJsonObject broken = disclosure;
    broken.remove("sourceCitation");
    // A valid entry comes first, to show that one broken disclosure rejects the body instead of
    // being dropped from the list.
    noCitation.insert("disclosures", QJsonArray{toJson(MandatedDisclosure{}), broken});
    EXPECT_FALSE(ComplianceBody::fromJson(noCitation));

    // The review date is unset and so not among these keys, which means each key visited here is
    // required.
    for (const QString& key : json.keys()) {
        SCOPED_TRACE(key.toStdString());
        QJsonObject missing = json;
        missing.remove(key);
        EXPECT_FALSE(ComplianceBody::fromJson(missing));
    }
}

TEST(ComplianceBodyTest, labelsOfTheCases)
{
    EXPECT_EQ(enumLabel(ComplianceKind::mls), "MLS");
    EXPECT_EQ(enumLabel(JurisdictionLevel::metro), "Metro");
    EXPECT_EQ(enumLabel(DisclosureScope::unbranded), "Unbranded (MLS) only");
}
