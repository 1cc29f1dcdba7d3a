#include "Services/Assistant/AgentVeylaKB.h"

#include <gtest/gtest.h>

namespace {

QStringList idsOf(const QList<HelpTopic>& topics)
{
    QStringList ids;
    for (const HelpTopic& topic : topics)
        ids.append(topic.id);
    return ids;
}

const QStringList featuredGeneral{"connect-keys", "connect-claude", "first-listing", "branding", "render-export",
                                  "you-profile"};

UserProfile profileOf(UserRole role, const QString& roleOther = {}, const QString& about = {})
{
    UserProfile profile;
    profile.role = role;
    profile.roleOther = roleOther;
    profile.about = about;
    return profile;
}

}  // namespace

TEST(AgentVeylaKBTest, TableHoldsTwentyTwoUniqueTopicsWithLowerCaseKeywords)
{
    const QList<HelpTopic>& topics = AgentVeylaKB::topics();
    ASSERT_EQ(topics.size(), 22);
    const QStringList ids = idsOf(topics);
    EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()).size(), 22);
    for (const HelpTopic& topic : topics) {
        EXPECT_FALSE(topic.body.isEmpty()) << topic.id.toStdString();
        for (const QString& keyword : topic.keywords)
            EXPECT_EQ(keyword, keyword.toLower()) << topic.id.toStdString();
    }
    // The explainer's text is the body of its topic, opening paragraph first.
    const auto howAi = std::find_if(topics.begin(), topics.end(), [](const HelpTopic& t) { return t.id == "how-ai-works"; });
    ASSERT_NE(howAi, topics.end());
    EXPECT_TRUE(howAi->body.first().startsWith("Quintara uses AI only where it earns its keep"));
    // No paragraph still speaks of the original platform's keychain or folders.
    for (const HelpTopic& topic : topics)
        for (const QString& paragraph : topic.body) {
            EXPECT_FALSE(paragraph.contains("macOS")) << topic.id.toStdString();
            EXPECT_FALSE(paragraph.contains("Movies")) << topic.id.toStdString();
        }
}

TEST(AgentVeylaKBTest, SearchRanksByWordTitleAndKeywordHits)
{
    struct Case {
        QString query;
        QStringList leading;  // the first hits, in order
    };
    const QList<Case> cases{
        {"", featuredGeneral},
        {"  \n ", featuredGeneral},
        {"Hero", {"hero-pairs", "broll-moves"}},
        {"trim", {"trim-tools"}},
        {"voice", {"voiceover", "you-profile"}},
        {"xyz", {}},
    };
    for (const Case& c : cases) {
        const QStringList ids = idsOf(AgentVeylaKB::search(c.query));
        EXPECT_EQ(ids.mid(0, c.leading.size()), c.leading) << c.query.toStdString();
        if (c.leading.isEmpty() || c.query.trimmed().isEmpty()) {
            EXPECT_EQ(ids.size(), c.leading.size()) << c.query.toStdString();
        }
    }
    // Only "hero-pairs" names hero in its title or keywords; the rest merely mention it.
    const QStringList hero = idsOf(AgentVeylaKB::search("hero"));
    EXPECT_EQ(hero.count("hero-pairs"), 1);
}

TEST(AgentVeylaKBTest, EqualScoresKeepTableOrder)
{
    // Six topics carry the keyword "kling" (score 4); the others only mention it (score 1).
    const QStringList ids = idsOf(AgentVeylaKB::search("kling"));
    const QStringList keyworded{"connect-keys", "what-ai-does", "ai-vs-studio", "hero-pairs", "broll-moves",
                                "how-ai-works"};
    ASSERT_GT(ids.size(), keyworded.size());
    EXPECT_EQ(ids.mid(0, keyworded.size()), keyworded);
    const QStringList table = idsOf(AgentVeylaKB::topics());
    const QStringList rest = ids.mid(keyworded.size());
    for (qsizetype i = 1; i < rest.size(); ++i)
        EXPECT_LT(table.indexOf(rest[i - 1]), table.indexOf(rest[i]));
    // A one-letter word counts like any other.
    EXPECT_GT(AgentVeylaKB::search("how do I render").size(), 15);
}

TEST(AgentVeylaKBTest, GroundingRendersTheFirstHitsAsBlocks)
{
    EXPECT_EQ(AgentVeylaKB::grounding("xyz", 5), QString());
    EXPECT_EQ(AgentVeylaKB::grounding("billing", 0), QString());

    const QString costs = AgentVeylaKB::grounding("costs & billing", 1);
    EXPECT_TRUE(costs.startsWith("## Costs & billing [FAQ]\nYou bring your own AI keys")) << costs.toStdString();
    EXPECT_FALSE(costs.endsWith('\n'));

    const int hits = int(AgentVeylaKB::search("kling").size());
    const QString all = AgentVeylaKB::grounding("kling", 100);
    EXPECT_EQ(all.count("\n\n## "), hits - 1);
    EXPECT_EQ(AgentVeylaKB::grounding("kling", 2).count("## "), 2);
}

TEST(AgentVeylaKBTest, RecommendationsPutTheRoleThenTheUsersWordsThenTheGeneralTopics)
{
    struct Case {
        const char* name;
        UserProfile profile;
        QStringList expected;
    };
    const QList<Case> cases{
        {"solo", profileOf(UserRole::soloAgent), QStringList{"role-solo"} + featuredGeneral},
        {"other", profileOf(UserRole::other), featuredGeneral},
        {"unspecified", profileOf(UserRole::unspecified), featuredGeneral},
        // "drone" is only in a body, which the situational match does not read.
        {"body word", profileOf(UserRole::unspecified, {}, "drone"), featuredGeneral},
        // Words of one or two letters are ignored.
        {"short words", profileOf(UserRole::other, "a an", "to be"), featuredGeneral},
        // "for" is inside "formats" and "before"; render-export is not repeated.
        {"about text", profileOf(UserRole::unspecified, {}, "I shoot drone video for many brokerages"),
         QStringList{"render-export", "formats", "preflight", "connect-keys", "connect-claude", "first-listing",
                     "branding", "you-profile"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(idsOf(AgentVeylaKB::recommended(c.profile)), c.expected) << c.name;
}
