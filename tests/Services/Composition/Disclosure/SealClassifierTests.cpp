/*
 * Pins down the level scale from A to D and the rules that place a film on it. MediaDisclosure
 * turns the question of AI motion into a level, a motion code and a wording. SealClassifier rates
 * single edits by their flags, then merges edits, source levels and an inbound level into one. The
 * merge takes the most severe contribution, so adding a milder one cannot lower the result.
 */
#include "Services/Composition/Disclosure/MediaDisclosure.h"
#include "Services/Composition/Disclosure/SealClassifier.h"

#include "Platform/Json.h"

#include <gtest/gtest.h>

namespace {

// The flags stand in the order invents, changes, transient. The name is the same for every action,
// so the expected levels depend on the flags alone.
SealAction action(bool invents, bool changes, bool transient)
{
    return SealAction{QStringLiteral("edit"), invents, changes, transient};
}

}  // namespace

TEST(MediaDisclosureTest, aiMotionIsLevelDAndM3WhileAnimatedStillsStayUnverifiedWithM2)
{
    EXPECT_EQ(MediaDisclosure::evaluate(true), (MediaDisclosure::Result{true, SealLevel::D, QStringLiteral("M3")}));
    // Without AI motion there is no level at all, which is different from level A. The parentheses
    // keep the commas inside the braces from splitting the macro's arguments.
    EXPECT_EQ(MediaDisclosure::evaluate(false), (MediaDisclosure::Result{false, std::nullopt, QStringLiteral("M2")}));
}

TEST(MediaDisclosureTest, theAutomaticWordingNamesWhatTheFilmDidAndClaimsNoVerification)
{
    EXPECT_EQ(MediaDisclosure::automaticWording(MediaDisclosure::evaluate(true)), QStringLiteral("AI-generated motion · Quintara"));
    EXPECT_EQ(MediaDisclosure::automaticWording(MediaDisclosure::evaluate(false)),
              QStringLiteral("Animated from supplied photos · Quintara"));
    // The search is done in lower case, and the stem "certif" catches certified as well as
    // certificate.
    for (const bool ai : {true, false}) {
        const QString lower = MediaDisclosure::automaticWording(MediaDisclosure::evaluate(ai)).toLower();
        EXPECT_FALSE(lower.contains(QStringLiteral("certif")) || lower.contains(QStringLiteral("verified"))) << ai;
    }
}

TEST(SealLevelTest, levelsRankBySeverityAndAreStoredAsOneCapital)
{
    const struct {
        SealLevel level;
        int severity;
        const char* stored;
    } cases[] = {
        {SealLevel::A, 0, "A"},
        {SealLevel::B, 1, "B"},
        {SealLevel::C, 2, "C"},
        {SealLevel::D, 3, "D"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(severity(c.level), c.severity) << c.stored;
        EXPECT_EQ(Json::write(c.level), QJsonValue(QString::fromLatin1(c.stored)));
        EXPECT_EQ(Json::read<SealLevel>(QString::fromLatin1(c.stored)), c.level);
    }
    // The comparison operators must agree with severity(), so a greater level is a more severe
    // one.
    EXPECT_LT(SealLevel::B, SealLevel::C);
    EXPECT_GT(SealLevel::D, SealLevel::A);
    // Reading is exact: a lower-case a is refused instead of being taken as A.
    for (const char* text : {"E", "a", ""})
        EXPECT_FALSE(Json::read<SealLevel>(QString::fromLatin1(text))) << text;
}

// Absent levels are passed over, and a list with nothing present gives A, the mildest level.
TEST(SealLevelTest, maxIsTheMostSevereLevelPresentAndAWhenNoneIs)
{
    EXPECT_EQ(max({std::nullopt, std::nullopt}), SealLevel::A);
    EXPECT_EQ(max({SealLevel::B, std::nullopt, SealLevel::A}), SealLevel::B);
    EXPECT_EQ(max({}), SealLevel::A);
    EXPECT_EQ(max({SealLevel::D, SealLevel::C}), SealLevel::D);
}

// The scheme's reference edits and the level each earns.
TEST(SealClassifierTest, referenceEditsEarnTheirLevels)
{
    // The most severe flag decides: invented content gives D, a permanent change C, a transient
    // one B, and no flag A. Removing a parked car is therefore B while removing power lines is C,
    // and an edit that is both permanent and transient earns C.
    const struct {
        const char* edit;
        SealAction action;
        SealLevel level;
    } cases[] = {
        {"exposure, white balance, HDR only", action(false, false, false), SealLevel::A},
        {"parked car removed", action(false, false, true), SealLevel::B},
        {"sky replaced", action(false, false, true), SealLevel::B},
        {"power lines removed", action(false, true, false), SealLevel::C},
        {"virtual staging", action(false, true, false), SealLevel::C},
        {"fully synthetic content", action(true, false, false), SealLevel::D},
        {"every flag at once", action(true, true, true), SealLevel::D},
        {"permanent and transient", action(false, true, true), SealLevel::C},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SealClassifier::level(c.action), c.level) << c.edit;
}

TEST(SealClassifierTest, theMostSevereContributionWinsAndNothingLaundersALevel)
{
    // Inbound is the level the material already carried. A plain edit rates A, but with C inbound
    // the result stays C. Likewise B inbound beside a C source gives C, as severity 2 outranks 1.
    const struct {
        const char* name;
        QList<SealAction> actions;
        QList<SealLevel> sources;
        std::optional<SealLevel> inbound;
        SealLevel level;
    } cases[] = {
        {"nothing at all", {}, {}, std::nullopt, SealLevel::A},
        {"none, transient, permanent",
         {action(false, false, false), action(false, false, true), action(false, true, false)},
         {},
         std::nullopt,
         SealLevel::C},
        {"inbound C with a plain edit", {action(false, false, false)}, {}, SealLevel::C, SealLevel::C},
        {"sources A, A and invented content", {action(true, false, false)}, {SealLevel::A, SealLevel::A}, std::nullopt, SealLevel::D},
        {"sources A, A alone", {}, {SealLevel::A, SealLevel::A}, std::nullopt, SealLevel::A},
        {"composite of A, B and C", {}, {SealLevel::A, SealLevel::B, SealLevel::C}, std::nullopt, SealLevel::C},
        {"inbound B below a C source", {}, {SealLevel::C}, SealLevel::B, SealLevel::C},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SealClassifier::contentLevel(c.actions, c.sources, c.inbound), c.level) << c.name;
}
