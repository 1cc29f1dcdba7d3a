/*
 * Checks a national brand's defaults, its identity and its JSON form. The logos and the enrichment
 * date may be missing or null, every other key must be present, and unknown keys are dropped on
 * reading. The tests take the JSON of a new brand as a valid starting point and change one thing
 * at a time.
 */
#include "Models/Branding/NationalBrand.h"
#include "support/BrandFixtures.h"

#include <gtest/gtest.h>

using namespace BrandFixtures;

TEST(NationalBrandTest, newBrandWritesFourteenKeysAndRoundTrips)
{
    const NationalBrand a;
    const NationalBrand b;
    // Each new brand gets its own id, and equality includes it; once the id is copied, the two are
    // equal.
    EXPECT_NE(a.id, b.id);
    NationalBrand sameButID = b;
    sameButID.id = a.id;
    EXPECT_EQ(sameButID, a);
    EXPECT_EQ(a.theme, BrandingTheme{});
    EXPECT_FALSE(a.logos);

    const QJsonObject json = toJson(a);
    EXPECT_EQ(json.size(), 14);
    EXPECT_FALSE(json.contains("logos") || json.contains("lastEnriched"));
    EXPECT_EQ(NationalBrand::fromJson(json), a);

    NationalBrand full = a;
    full.logos = LogoSet{ref("/n.png"), std::nullopt, std::nullopt};
    // The time is in UTC and has no milliseconds, so the written text ends in "05Z" and reads back
    // equal.
    full.lastEnriched = QDateTime(QDate(2025, 3, 1), QTime(12, 30, 5), Qt::UTC);
    full.sourceURLs = {"https://example.com/about"};
    full.equalHousing = true;
    const QJsonObject fullJson = toJson(full);
    EXPECT_EQ(fullJson.value("lastEnriched").toString(), "2025-03-01T12:30:05Z");
    EXPECT_EQ(NationalBrand::fromJson(fullJson), full);
}

TEST(NationalBrandTest, optionalKeysMayBeNullAndEveryOtherKeyIsRequired)
{
    // Both optional keys are unset and so not written, which lets the loop below treat each key it
    // finds as required.
    const QJsonObject json = toJson(NationalBrand{});
    QJsonObject nulls = json;
    nulls.insert("logos", QJsonValue::Null);
    nulls.insert("lastEnriched", QJsonValue::Null);
    nulls.insert("addedLater", "ignored");
    auto read = NationalBrand::fromJson(nulls);
    ASSERT_TRUE(read);
    EXPECT_FALSE(read->logos || read->lastEnriched);
    EXPECT_FALSE(toJson(*read).contains("addedLater"));

    for (const QString& key : json.keys()) {
        SCOPED_TRACE(key.toStdString());
        QJsonObject missing = json;
        missing.remove(key);
        EXPECT_FALSE(NationalBrand::fromJson(missing));
    }
    // Each value breaks one rule: a number for the founding year, text for a flag, a malformed id,
    // a voice without its required keys, and a date that cannot be parsed. An optional key may be
    // absent, but not wrong.
    const std::pair<const char*, QJsonValue> bad[] = {
        {"founded", 1998}, {"equalHousing", "true"}, {"id", "x"}, {"voice", QJsonObject()}, {"lastEnriched", "yesterday"}};
    for (const auto& [key, value] : bad) {
        SCOPED_TRACE(key);
        QJsonObject broken = json;
        broken.insert(key, value);
        EXPECT_FALSE(NationalBrand::fromJson(broken));
    }
}
