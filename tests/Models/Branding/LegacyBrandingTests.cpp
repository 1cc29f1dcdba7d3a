/*
 * Checks reading of two older forms of branding: a stored profile record, and the flat keys that a
 * listing once carried itself. Both accept a bare logo path and turn it into a file reference, and
 * a profile is written back with the reference only. A profile needs five keys and fills in the
 * rest, while a listing may hold no branding at all, which is a different result from a failed
 * read.
 */
#include "Models/Branding/BrandingProfile.h"
#include "Models/Branding/LegacyBranding.h"
#include "support/BrandFixtures.h"

#include <gtest/gtest.h>

using namespace BrandFixtures;

namespace {

// Holds just the five keys a profile cannot do without; the tests below add to it or remove from
// it.
const char* kMinimalLegacy = R"({"id": "6a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d", "name": "Old", "agentName": "Jane",
                          "brokerage": "Acme", "phone": "555"})";

}  // namespace

TEST(BrandingProfileTest, minimalRecordReadsWithDefaults)
{
    auto p = BrandingProfile::fromJson(object(kMinimalLegacy));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->agentTitle, "");
    EXPECT_EQ(p->email, "");
    EXPECT_EQ(p->disclaimerText, "");
    EXPECT_FALSE(p->logoRef || p->agentPhotoRef);
    EXPECT_EQ(p->theme, BrandingTheme{});
    // Texts that were missing are written as empty ones, and so is the default theme, but the
    // unset logo and photo leave no key behind.
    EXPECT_EQ(keys(toJson(*p)), QStringList({"agentName", "agentTitle", "brokerage", "disclaimerText", "email", "id",
                                             "name", "phone", "theme"}));

    for (const char* key : {"id", "name", "agentName", "brokerage", "phone"}) {
        QJsonObject missing = object(kMinimalLegacy);
        missing.remove(key);
        EXPECT_FALSE(BrandingProfile::fromJson(missing)) << key;
    }
    QJsonObject wrong = object(kMinimalLegacy);
    // The email may be missing, yet a value of the wrong type is still an error.
    wrong.insert("email", 3);
    EXPECT_FALSE(BrandingProfile::fromJson(wrong));
}

TEST(BrandingProfileTest, logoPathIsReadOnlyWithoutALogoReference)
{
    // The trailing underscore keeps this name from hiding the object() helper that the loop below
    // calls.
    const FileRef object_ = FileRef{"/ref.png", QByteArray("bm"), QString("Logo")};
    // A null reference counts as missing, so the path is used. Once there is a reference the path
    // is not even checked, which is why the row with 7 as its path still reads.
    const struct {
        const char* name;
        QJsonValue logoRef;
        QJsonValue logoPath;
        std::optional<FileRef> expected;
    } cases[] = {
        {"path alone", QJsonValue::Undefined, "/old/logo.png", ref("/old/logo.png")},
        {"null reference, path", QJsonValue::Null, "/old/logo.png", ref("/old/logo.png")},
        {"reference wins", toJson(object_), "/old/logo.png", object_},
        {"reference wins over a broken path", toJson(object_), 7, object_},
        {"neither", QJsonValue::Null, QJsonValue::Null, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QJsonObject json = object(kMinimalLegacy);
        // Undefined stands for "key absent" here, as opposed to the rows that store an explicit
        // null.
        if (!c.logoRef.isUndefined())
            json.insert("logoRef", c.logoRef);
        json.insert("logoPath", c.logoPath);
        auto p = BrandingProfile::fromJson(json);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->logoRef, c.expected);
        const QJsonObject written = toJson(*p);
        // The old key is never written back, so saving a profile moves it to the reference form.
        EXPECT_FALSE(written.contains("logoPath"));
        EXPECT_EQ(written.contains("logoRef"), c.expected.has_value());
    }
    // With no reference to take precedence, the path is read and its wrong type fails the record.
    QJsonObject brokenPath = object(kMinimalLegacy);
    brokenPath.insert("logoPath", 7);
    EXPECT_FALSE(BrandingProfile::fromJson(brokenPath));
}

TEST(BrandingProfileTest, themeTakesPartInEquality)
{
    BrandingProfile a;
    // Copied from the first profile so that the theme is the only difference between the two.
    BrandingProfile b = a;
    b.theme.background = CardBackground::mesh;
    EXPECT_NE(a, b);
    EXPECT_EQ(roundTrip(b), b);
}

TEST(LegacyBrandingTest, gatheredFromAnOlderListingsFlatKeys)
{
    // The result has two levels: the outer optional tells whether the keys could be read, the
    // inner one whether they held any branding. An empty agent name and a null path count as
    // nothing, so this read succeeds with an empty inner value.
    auto none = LegacyBranding::fromListingKeys(object(R"({"name": "12 Elm", "agentName": "", "logoPath": null})"));
    ASSERT_TRUE(none);
    EXPECT_FALSE(*none);

    auto texts = LegacyBranding::fromListingKeys(
        object(R"({"agentName": "Jane", "agentEmail": "j@example.com", "logoPath": "/l.png"})"));
    // Both levels must hold a value before the double dereference below.
    ASSERT_TRUE(texts && *texts);
    EXPECT_EQ((*texts)->email, "j@example.com");
    EXPECT_EQ((*texts)->logoRef, ref("/l.png"));
    EXPECT_EQ((*texts)->theme, BrandingTheme{});

    // A theme alone is enough to produce branding, and so is a headshot alone in the next case.
    auto themeOnly = LegacyBranding::fromListingKeys(object(R"({"theme": {"accentColorHex": "#FFFFFF"}})"));
    ASSERT_TRUE(themeOnly && *themeOnly);
    EXPECT_EQ((*themeOnly)->theme.accentColorHex, "#FFFFFF");

    auto headshotOnly = LegacyBranding::fromListingKeys(object(R"({"agentPhotoRef": {"path": "/h.jpg"}})"));
    ASSERT_TRUE(headshotOnly && *headshotOnly);

    // Broken values empty the outer optional, so bad data is not mistaken for a listing without
    // branding.
    EXPECT_FALSE(LegacyBranding::fromListingKeys(object(R"({"phone": 555})")));
    EXPECT_FALSE(LegacyBranding::fromListingKeys(object(R"({"theme": {"background": "sparkle"}})")));
}
