/*
 * Pins down what a user profile derives from its fields: the credit line, the responsible party,
 * the role text, the card mark and whether it counts as empty. Derived texts are trimmed while
 * stored fields keep their spaces, so a name of blanks can count as filled in one place and as
 * missing in another. JSON reading insists on required keys and exact role words.
 */
#include "Models/Branding/UserProfile.h"
#include "support/BrandFixtures.h"

#include <gtest/gtest.h>

using namespace BrandFixtures;

TEST(UserProfileTest, newProfileIsEmptyWithoutCreditOrParty)
{
    const UserProfile p;
    EXPECT_TRUE(p.isEmpty());
    EXPECT_FALSE(p.creatorCredit());
    EXPECT_EQ(p.roleDescription(), "Not set");
    EXPECT_EQ(p.sealResponsibleParty(), SealResponsibleParty{});
    EXPECT_EQ(p.creatorTag.prefix, "Produced by");

    // isEmpty looks at the role and the raw name, so a single space is enough to make a profile
    // non-empty although displayName trims it away. Handles, roleOther and the creator tag do not
    // count.
    UserProfile roleOnly;
    roleOnly.role = UserRole::soloAgent;
    EXPECT_FALSE(roleOnly.isEmpty());
    UserProfile spaceName;
    spaceName.fullName = " ";
    EXPECT_FALSE(spaceName.isEmpty());
    EXPECT_EQ(spaceName.displayName(), "");
    UserProfile onlyHandles;
    onlyHandles.instagram = "@me";
    onlyHandles.roleOther = "x";
    onlyHandles.creatorTag.isEnabled = true;
    EXPECT_TRUE(onlyHandles.isEmpty());
}

TEST(UserProfileTest, creatorCredit)
{
    // The name is the first of tag name, full name and business name that is not blank after
    // trimming. Tag name " " with full name "  Ana Ruiz " therefore gives "Produced by Ana Ruiz".
    // A blank prefix must leave no leading space, and an enabled tag with no usable name gives no
    // credit.
    const struct {
        const char* name;
        bool enabled;
        const char* prefix;
        const char* tagName;
        const char* fullName;
        const char* businessName;
        std::optional<QString> expected;
    } cases[] = {
        {"default prefix and full name", true, "Produced by", " ", "  Ana Ruiz ", "", QString("Produced by Ana Ruiz")},
        {"tag name wins", true, "Produced by", " Studio A ", "Ana", "", QString("Produced by Studio A")},
        {"blank prefix gives the bare name", true, " \t ", "", "Ana", "", QString("Ana")},
        {"business name when no person", true, " Shot by ", "", "", " Lens Co ", QString("Shot by Lens Co")},
        {"every name blank", true, "Produced by", " ", " ", "\n", std::nullopt},
        {"disabled", false, "Produced by", "Studio", "Ana", "", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UserProfile p;
        p.creatorTag = CreatorTag{c.enabled, c.prefix, c.tagName};
        p.fullName = c.fullName;
        p.businessName = c.businessName;
        EXPECT_EQ(p.creatorCredit(), c.expected);
    }
}

TEST(UserProfileTest, responsiblePartyAndRoleDescription)
{
    UserProfile p;
    p.fullName = "  Ana Ruiz ";
    p.email = "  ";
    p.phone = " 555 0100 ";
    p.website = "ana.example";
    // The blank email is passed over, and the phone wins over the website.
    EXPECT_EQ(p.sealResponsibleParty(), (SealResponsibleParty{"Ana Ruiz", "555 0100"}));
    p.businessName = " Lens Co ";
    p.phone = "";
    // A business name replaces the person's name, and an empty phone lets the contact fall to the
    // website.
    EXPECT_EQ(p.sealResponsibleParty(), (SealResponsibleParty{"Lens Co", "ana.example"}));
    EXPECT_EQ(keys(toJson(p.sealResponsibleParty())), QStringList({"business_contact", "business_name"}));
    EXPECT_EQ(SealResponsibleParty::fromJson(toJson(p.sealResponsibleParty())), p.sealResponsibleParty());

    const std::pair<UserRole, const char*> roles[] = {
        {UserRole::freelanceCreator, "Freelance media creator"},
        {UserRole::brokerageMarketing, "Brokerage marketing team"},
        {UserRole::soloAgent, "Solo agent"},
        {UserRole::unspecified, "Not set"},
        {UserRole::other, "Something else"},
    };
    // The list ends on UserRole::other, and the check after the loop relies on p still having that
    // role. While roleOther is empty the role reads "Something else".
    for (const auto& [role, text] : roles) {
        p.role = role;
        EXPECT_EQ(p.roleDescription(), text);
    }
    p.roleOther = "  Drone pilot \n";
    EXPECT_EQ(p.roleDescription(), "Drone pilot");
}

TEST(UserProfileTest, jsonFormHasTenKeysWithoutLogosOrHandlesAndRejectsUnknownRoles)
{
    UserProfile p;
    p.fullName = "Ana";
    p.role = UserRole::freelanceCreator;
    const QJsonObject json = toJson(p);
    // Unset logos and handles write no key, so the count would rise if one were written as null.
    EXPECT_EQ(json.size(), 10);
    EXPECT_EQ(UserProfile::fromJson(json), p);

    UserProfile full = p;
    full.logoRef = ref("/logo.png");
    full.markRef = ref("/mark.png");
    full.instagram = "@ana";
    full.facebook = "";
    full.tiktok = "t";
    full.youtube = "y";
    full.voice.keyPhrases = {"light"};
    full.creatorTag = CreatorTag{true, "By", "Ana"};
    EXPECT_EQ(roundTrip(full), full);

    // about is required here, though a team profile may leave it out.
    QJsonObject noAbout = json;
    noAbout.remove("about");
    EXPECT_FALSE(UserProfile::fromJson(noAbout));
    // Role words match by exact case, and an unknown word is an error instead of turning into
    // UserRole::unspecified.
    for (const char* role : {"photographer", "Other"}) {
        QJsonObject badRole = json;
        badRole.insert("role", role);
        EXPECT_FALSE(UserProfile::fromJson(badRole)) << role;
    }
    QJsonObject badTag = json;
    // A creator tag without its name part fails the whole profile.
    badTag.insert("creatorTag", QJsonObject{{"isEnabled", true}, {"prefix", "By"}});
    EXPECT_FALSE(UserProfile::fromJson(badTag));
}

TEST(UserProfileTest, theCardMarkIsTheSmallMarkElseTheLogo)
{
    const FileRef logo{"/tmp/logo.png", std::nullopt, std::nullopt};
    const FileRef mark{"/tmp/mark.png", std::nullopt, std::nullopt};
    struct Case {
        std::optional<FileRef> logo;
        std::optional<FileRef> mark;
        std::optional<FileRef> expected;
    };
    // Either picture alone is enough, and with neither set the result stays empty.
    const Case cases[] = {
        {std::nullopt, std::nullopt, std::nullopt},
        {logo, std::nullopt, logo},
        {logo, mark, mark},
        {std::nullopt, mark, mark},
    };
    for (const Case& c : cases) {
        UserProfile p;
        p.logoRef = c.logo;
        p.markRef = c.mark;
        EXPECT_EQ(p.cardMark(), c.expected);
    }
}
