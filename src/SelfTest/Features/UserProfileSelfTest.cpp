/*
 * Checks a producer profile from blank to filled, and what the closing cards and the help topics
 * make of one. The run starts with facts that need only small profiles of their own, then passes
 * one producer by reference through the credit checks and on to the role and stored-form checks,
 * so each step builds on the fields left by the one before. The first fact that fails ends the run
 * with 1. Only the footer check touches the disk.
 */
#include "SelfTest/Features/UserProfileSelfTest.h"

#include "Models/Branding/UserProfile.h"
#include "SelfTest/PrivateScratch.h"
#include "SelfTest/SelfTestFrame.h"
#include "Services/Assistant/AgentVeylaKB.h"
#include "Services/Composition/Cards/CardSpecs.h"
#include "Services/Composition/Job/RenderJob.h"

#include <QDir>
#include <QImage>

#include <algorithm>

namespace SelfTest {

namespace {

const QString kProducerEmail = QStringLiteral("ansel@morrowick.example");
const QString kProducerPhone = QStringLiteral("210-555-0100");

bool profileMarksHold()
{
    const FileRef logo{QStringLiteral("/tmp/logo.png"), std::nullopt, std::nullopt};
    const FileRef mark{QStringLiteral("/tmp/mark.png"), std::nullopt, std::nullopt};
    UserProfile bare;
    UserProfile logoOnly;
    logoOnly.logoRef = logo;
    // Copied from the profile with the logo, so it holds both pictures and the last check proves
    // which one takes precedence.
    UserProfile both = logoOnly;
    both.markRef = mark;
    return check(!bare.cardMark(), QStringLiteral("no kit → no mark")) &&
           check(logoOnly.cardMark() == logo, QStringLiteral("regular logo stands in when no small mark")) &&
           check(both.cardMark() == mark, QStringLiteral("the small mark wins when provided"));
}

// The closing cards of a film with two agents, as the film's own card maker splits them: the
// footer (affiliation, credit and mark) rides only on the last.
bool profileFooterHolds()
{
    const QString folder = privateFolder(QStringLiteral("QuintaraUserProfileTest"));
    if (folder.isEmpty()) {
        fail(QStringLiteral("user-profile scratch folder could not be made"));
        return false;
    }
    // The job names the mark by path only, so a real picture has to be on disk before the cards
    // are made; without it the last card could have no mark to show.
    QImage markImage(8, 8, QImage::Format_ARGB32_Premultiplied);
    markImage.fill(Qt::white);
    const QString markPath = QDir(folder).filePath(QStringLiteral("mark.png"));
    if (!markImage.save(markPath, "PNG")) {
        fail(QStringLiteral("user-profile mark image could not be written"));
        return false;
    }

    RenderJob job;
    job.theme.primaryColorHex = QStringLiteral("#101114");
    job.theme.accentColorHex = QStringLiteral("#C9A227");
    job.cardStyle = CardStyle::elegant;
    job.cardEntrance = CardEntrance::fade;
    RenderJob::AgentCard first;
    first.name = QStringLiteral("A");
    RenderJob::AgentCard second;
    second.name = QStringLiteral("B");
    job.agents = {first, second};
    job.affiliationDisclaimer = QStringLiteral("AFF");
    job.creatorCredit = QStringLiteral("Produced by X");
    job.creatorMarkPath = markPath;
    // Two agents must give two cards. The size is compared first, because the indexing after it is
    // valid only when both cards exist.
    const QList<BrandedCards::Spec> cards = CardSpecs::outroSpecs(job, false);
    const bool holds = check(cards.size() == 2 && cards[0].creatorMark.isNull() && !cards[1].creatorMark.isNull() &&
                                 cards[1].creatorCredit == QStringLiteral("Produced by X"),
                             QStringLiteral("the mark rides exactly where the credit rides — the footer slide"));
    // The folder goes only when the check held; after a failure it stays, with the mark picture
    // inside.
    if (holds)
        removePrivateFolder(folder);
    return holds;
}

// Fills the producer in stages, and the order carries meaning: each fallback is checked while the
// preferred field is still blank, or after it has been cleared. The caller's profile keeps the
// changes.
bool profilePartyAndCreditHold(UserProfile& producer)
{
    const UserProfile fresh;
    if (!check(fresh.sealResponsibleParty().businessName.isEmpty(), QStringLiteral("no responsible party when empty")))
        return false;
    producer.fullName = QStringLiteral("Ansel Marchetti");
    producer.email = kProducerEmail;
    producer.phone = kProducerPhone;
    if (!check(producer.sealResponsibleParty().businessName == QStringLiteral("Ansel Marchetti"),
               QStringLiteral("RP falls back to person when no business")) ||
        !check(producer.sealResponsibleParty().businessContact == kProducerEmail,
               QStringLiteral("RP contact prefers email")))
        return false;
    // The full name stays set, so this shows that the business name is preferred to it and not
    // merely used for want of another.
    producer.businessName = QStringLiteral("Morrowick Labs");
    if (!check(producer.sealResponsibleParty().businessName == QStringLiteral("Morrowick Labs"),
               QStringLiteral("RP prefers business name")))
        return false;
    // The phone was set earlier but hidden behind the e-mail; clearing the e-mail must bring it
    // forward. A name is present by now, so the missing credit comes from the tag being off and
    // not from a lack of anything to show.
    producer.email.clear();
    if (!check(producer.sealResponsibleParty().businessContact == kProducerPhone,
               QStringLiteral("RP contact falls back to phone")) ||
        !check(!producer.creatorCredit(), QStringLiteral("credit nil while tag disabled")))
        return false;
    // The business name is set at this point, yet the credit must name the person. The prefix is
    // not assigned here either: "Produced by" comes with a fresh tag.
    producer.creatorTag.isEnabled = true;
    if (!check(producer.creatorCredit() == QStringLiteral("Produced by Ansel Marchetti"),
               QStringLiteral("credit uses prefix + display name")))
        return false;
    producer.creatorTag.displayName = QStringLiteral("Pellmarsh Studios");
    if (!check(producer.creatorCredit() == QStringLiteral("Produced by Pellmarsh Studios"),
               QStringLiteral("credit override name wins")))
        return false;
    // With an empty prefix the credit must be exactly the name, without a leading space.
    producer.creatorTag.prefix.clear();
    return check(producer.creatorCredit() == QStringLiteral("Pellmarsh Studios"), QStringLiteral("blank prefix → bare name"));
}

bool profileRolesAndStoredFormHold(UserProfile& producer)
{
    producer.role = UserRole::other;
    producer.roleOther = QStringLiteral("Brokerage owner");
    if (!check(producer.roleDescription() == QStringLiteral("Brokerage owner"),
               QStringLiteral("other role uses free-form text")))
        return false;
    // The free text from the case above is still in the profile, so this also shows that a known
    // role ignores it.
    producer.role = UserRole::freelanceCreator;
    if (!check(producer.roleDescription() == QStringLiteral("Freelance media creator"),
               QStringLiteral("known role uses its label")))
        return false;
    // The profile stored here is the one the earlier checks left: e-mail and prefix empty, phone,
    // business name, tag name and role text filled. Equality therefore covers cleared fields too;
    // a prefix that came back as "Produced by" would fail it.
    const auto decoded = UserProfile::fromJson(toJson(producer));
    if (!decoded) {
        fail(QStringLiteral("UserProfile round-trips through Codable: ") + decoded.error().description());
        return false;
    }
    // The answer is dereferenced only here, after the branch above has returned on an error.
    return check(*decoded == producer, QStringLiteral("UserProfile round-trips through Codable"));
}

bool profileTopicsHold()
{
    UserProfile solo;
    solo.role = UserRole::soloAgent;
    const QList<HelpTopic> topics = AgentVeylaKB::recommended(solo);
    // The emptiness test has to come first, since first() may not be called on an empty list.
    if (!check(!topics.isEmpty() && topics.first().role == UserRole::soloAgent,
               QStringLiteral("solo agent's onboarding topic is pinned first")) ||
        !check(std::none_of(topics.begin(), topics.end(),
                            [](const HelpTopic& t) { return t.role == UserRole::freelanceCreator; }),
               QStringLiteral("other roles' onboarding hidden")) ||
        !check(std::any_of(topics.begin(), topics.end(), [](const HelpTopic& t) { return !t.role && t.featured; }),
               QStringLiteral("general featured topics still present")))
        return false;
    const QList<HelpTopic> unspecified = AgentVeylaKB::recommended(UserProfile());
    if (!check(std::all_of(unspecified.begin(), unspecified.end(), [](const HelpTopic& t) { return !t.role; }),
               QStringLiteral("no role pinned when unspecified")))
        return false;
    // This role has no label of its own to go by, so the words in the profile have to bring up the
    // topics. The text speaks of captions and of a voiceover, and a single topic carrying either
    // keyword is enough.
    UserProfile described;
    described.role = UserRole::other;
    described.roleOther = QStringLiteral("property manager");
    described.about = QStringLiteral("I caption every clip and add a voiceover");
    const QList<HelpTopic> matched = AgentVeylaKB::recommended(described);
    return check(std::any_of(matched.begin(), matched.end(),
                             [](const HelpTopic& t) {
                                 return t.keywords.contains(QStringLiteral("captions")) ||
                                        t.keywords.contains(QStringLiteral("voiceover"));
                             }),
                 QStringLiteral("described-situation topics surface for an .other user (no dead-end)"));
}

}  // namespace

int runUserProfile()
{
    const UserProfile fresh;
    if (!check(fresh.isEmpty(), QStringLiteral("fresh profile is empty")) ||
        !check(!fresh.creatorCredit(), QStringLiteral("no credit when disabled/empty")) || !profileMarksHold() ||
        !profileFooterHolds())
        return 1;
    UserProfile producer;
    // The order matters: the credit checks fill the producer that the stored-form check then
    // writes out and reads back. The other way round, that check would see a nearly blank profile.
    if (!profilePartyAndCreditHold(producer) || !profileRolesAndStoredFormHold(producer) || !profileTopicsHold())
        return 1;
    print(QStringLiteral("UserProfile self-test passed."));
    return 0;
}

}  // namespace SelfTest
