#include "Services/Assistant/OnboardingInterview.h"
#include "support/FakeLanguageModel.h"

#include <gtest/gtest.h>

namespace {

UserProfile existingProfile()
{
    UserProfile profile;
    profile.fullName = "Dana Reyes";
    profile.role = UserRole::brokerageMarketing;
    profile.roleOther = "Drone pilot";
    profile.phone = "555-0100";
    profile.instagram = QStringLiteral("@dana");
    profile.voice.tagline = "Homes that move";
    return profile;
}

}  // namespace

TEST(OnboardingInterviewTest, TranscriptPairsQuestionsWithAnswers)
{
    EXPECT_EQ(OnboardingInterview::transcript({}), QString());
    const QStringList& q = OnboardingInterview::questions();
    EXPECT_EQ(OnboardingInterview::transcript({"Dana", "Solo agent"}),
              "Q1: " + q[0] + "\nA1: Dana\n\nQ2: " + q[1] + "\nA2: Solo agent");
    const QString six = OnboardingInterview::transcript({"1", "2", "3", "4", "5", "6"});
    EXPECT_TRUE(six.endsWith("A5: 5"));
    EXPECT_FALSE(six.contains("A6"));
}

TEST(OnboardingInterviewTest, ParseMergesOnlyWhatTheReplyProvides)
{
    const UserProfile base = existingProfile();
    struct Case {
        const char* name;
        QString reply;
        std::function<void(UserProfile&)> expectedChange;  // none: no profile
    };
    const QList<Case> cases{
        {"no braces", "Sorry, I can't.", nullptr},
        {"brace order", "} then {", nullptr},
        {"not json", "{name: Dana}", nullptr},
        {"all empty",
         R"({"fullName":"","role":"","roleOther":"","businessName":"","email":"","phone":"","website":"","voiceSummary":"","about":""})",
         [](UserProfile&) {}},
        {"wrapped in prose and fences", "Here you go:\n```json\n{\"fullName\":\"  Sam Lee \"}\n```\nHope that helps!",
         [](UserProfile& p) { p.fullName = "Sam Lee"; }},
        {"blank name keeps", R"({"fullName":"   "})", [](UserProfile&) {}},
        {"number phone ignored", R"({"phone":5550199,"email":"sam@example.com"})",
         [](UserProfile& p) { p.email = "sam@example.com"; }},
        {"solo keeps roleOther", R"({"role":"soloAgent","roleOther":"Drone pilot 2"})",
         [](UserProfile& p) { p.role = UserRole::soloAgent; }},
        {"other takes roleOther", R"({"role":"other","roleOther":"Stager"})",
         [](UserProfile& p) {
             p.role = UserRole::other;
             p.roleOther = "Stager";
         }},
        {"other without words", R"({"role":"other","roleOther":""})", [](UserProfile& p) { p.role = UserRole::other; }},
        {"unspecified keeps role", R"({"role":"unspecified"})", [](UserProfile&) {}},
        {"misspelt role keeps", R"({"role":"solo"})", [](UserProfile&) {}},
        {"voice and about", R"({"voiceSummary":"Calm","about":"Shoots twilight"})",
         [](UserProfile& p) {
             p.voice.summary = "Calm";
             p.about = "Shoots twilight";
         }},
    };
    for (const Case& c : cases) {
        const std::optional<UserProfile> parsed = OnboardingInterview::parse(c.reply, base);
        if (!c.expectedChange) {
            EXPECT_FALSE(parsed) << c.name;
            continue;
        }
        UserProfile expected = base;
        c.expectedChange(expected);
        ASSERT_TRUE(parsed) << c.name;
        EXPECT_EQ(*parsed, expected) << c.name;
    }
}

TEST(OnboardingInterviewTest, ExtractSendsTheTranscriptAndReadsTheProposal)
{
    FakeLanguageModel fake;
    fake.setMessageReply(FakeLanguageModel::answer({R"({"fullName":"Sam","businessName":"Sam Films"})"}));
    const auto proposed = OnboardingInterview::extract({"Sam", "Freelance", "Sam Films", "skip", "Calm"},
                                                       existingProfile(), FakeLanguageModel::testKey, fake.connection());
    ASSERT_TRUE(proposed) << proposed.error().description().toStdString();
    EXPECT_EQ(proposed->fullName, "Sam");
    EXPECT_EQ(proposed->businessName, "Sam Films");
    EXPECT_EQ(proposed->phone, "555-0100");

    const QJsonObject body = fake.lastMessageBody();
    EXPECT_EQ(body.value("max_tokens").toInt(), 500);
    EXPECT_EQ(body.value("system").toString(), OnboardingInterview::systemPrompt());
    const QJsonArray messages = body.value("messages").toArray();
    ASSERT_EQ(messages.size(), 1);
    const QString sent = messages[0].toObject().value("content").toString();
    EXPECT_TRUE(sent.startsWith("Here is the onboarding Q&A:\n\nQ1: "));
    EXPECT_TRUE(sent.endsWith("A5: Calm\n\nReturn the JSON object now."));

    fake.setMessageReply(FakeLanguageModel::answer({"I could not find anything."}));
    const auto none = OnboardingInterview::extract({"x"}, existingProfile(), FakeLanguageModel::testKey, fake.connection());
    ASSERT_FALSE(none);
    EXPECT_EQ(none.error().description(), "Agent Veyla didn't get a reply — try again.");
}
