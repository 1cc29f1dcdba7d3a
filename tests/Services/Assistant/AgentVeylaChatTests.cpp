#include "Services/Assistant/AgentVeylaChat.h"
#include "support/FakeLanguageModel.h"

#include <QJsonArray>

#include <gtest/gtest.h>

namespace {

const QString noKeyText =
    QStringLiteral("Connect a Claude (Anthropic) key in Settings ▸ API Keys to chat with Agent Veyla.");
const QString emptyText = QStringLiteral("Agent Veyla didn't get a reply — try again.");

QString userSectionOf(const QString& prompt)
{
    const qsizetype from = prompt.indexOf("ABOUT THE USER YOU'RE HELPING\n");
    const qsizetype to = prompt.indexOf("\n\nCURRENT STATE\n");
    return prompt.mid(from, to - from);
}

QString stateSectionOf(const QString& prompt)
{
    const qsizetype from = prompt.indexOf("CURRENT STATE\n");
    const qsizetype to = prompt.indexOf("\n\nKNOWLEDGE BASE");
    return prompt.mid(from, to - from);
}

}  // namespace

TEST(AgentVeylaChatPromptTest, UserSectionSaysWhatTheProfileHolds)
{
    struct Case {
        const char* name;
        std::function<void(UserProfile&)> fill;
        QString expected;
    };
    const QString head = "ABOUT THE USER YOU'RE HELPING\n";
    const QList<Case> cases{
        {"empty", [](UserProfile&) {},
         head + "- You don't know much about them yet. If it's natural, nudge them to fill out Settings ▸ You so you "
                "can tailor things."},
        {"about only", [](UserProfile& p) { p.about = "Shoots twilight"; }, head + "- Notes about them: Shoots twilight"},
        {"business stands in for the name",
         [](UserProfile& p) {
             p.fullName = "  ";
             p.businessName = "Lumen Films";
         },
         head + "- Name: Lumen Films (greet them with a simple “Hello” and address them by their first name)\n"
                "- Business: Lumen Films"},
        {"role and voice",
         [](UserProfile& p) {
             p.role = UserRole::other;
             p.voice.summary = "Calm";
         },
         head + "- Role: Something else\n- Their content voice: Calm"},
    };
    for (const Case& c : cases) {
        AgentVeylaChat::Context context;
        c.fill(context.profile);
        EXPECT_EQ(userSectionOf(AgentVeylaChat::buildSystemPrompt("hello", context)), c.expected) << c.name;
    }
}

TEST(AgentVeylaChatPromptTest, StateAndKnowledgeSections)
{
    AgentVeylaChat::Context context;
    context.connected = {};
    context.notConnected = {};
    QString prompt = AgentVeylaChat::buildSystemPrompt("xyz", context);
    EXPECT_EQ(stateSectionOf(prompt), "CURRENT STATE\n- Connected AI: none");
    EXPECT_TRUE(prompt.endsWith("KNOWLEDGE BASE\nNothing in the knowledge base closely matches this question. Answer "
                                "only from what you reliably know about Quintara; if you're not sure, say so plainly "
                                "rather than guessing."));
    EXPECT_TRUE(prompt.startsWith(AgentVeylaChat::persona() + "\n\nABOUT THE USER"));
    EXPECT_FALSE(prompt.contains("Mac app"));

    context.connected = {"Claude", "ElevenLabs"};
    context.notConnected = {"Kling (fal.ai)"};
    context.openListing = QString();
    prompt = AgentVeylaChat::buildSystemPrompt("trim", context);
    EXPECT_EQ(stateSectionOf(prompt), "CURRENT STATE\n- Connected AI: Claude, ElevenLabs\n- Not connected: Kling "
                                      "(fal.ai)\n- Open listing: ");
    EXPECT_TRUE(prompt.contains("don't invent features that aren't here)\n\n## Trim sheet tools"));
    EXPECT_LE(prompt.count("\n## "), 5);
}

class AgentVeylaChatTest : public ::testing::Test {
protected:
    FakeLanguageModel fake;
};

TEST_F(AgentVeylaChatTest, ReplySendsHistoryThenQuestionInTheWireFormat)
{
    fake.setMessageReply(FakeLanguageModel::answerBlocks({
        QJsonObject{{"type", "text"}, {"text", "  Hello "}},
        QJsonObject{{"type", "tool_use"}, {"id", "x"}},
        QJsonObject{{"type", "text"}, {"text", "Dana.\n"}},
    }));
    const QList<AgentVeylaChat::Turn> history{{"user", "Hi"}, {"assistant", "Hello!"}};
    const auto answer = AgentVeylaChat::reply("How do I trim?", history, {}, "  " + FakeLanguageModel::testKey + "\n",
                                              fake.connection());
    ASSERT_TRUE(answer) << answer.error().description().toStdString();
    EXPECT_EQ(*answer, "Hello Dana.");

    const auto sent = fake.messageRequests();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].method, "POST");
    EXPECT_EQ(sent[0].header("x-api-key"), FakeLanguageModel::testKey.toUtf8());
    EXPECT_EQ(sent[0].header("anthropic-version"), "2023-06-01");
    EXPECT_EQ(sent[0].header("content-type"), "application/json");
    const QJsonObject body = fake.lastMessageBody();
    EXPECT_EQ(body.value("model").toString(), "claude-opus-4-8");
    EXPECT_EQ(body.value("max_tokens").toInt(), 900);
    EXPECT_EQ(body.value("system").toString(), AgentVeylaChat::buildSystemPrompt("How do I trim?", {}));
    const QJsonArray messages = body.value("messages").toArray();
    ASSERT_EQ(messages.size(), 3);
    EXPECT_EQ(messages[0].toObject(), (QJsonObject{{"role", "user"}, {"content", "Hi"}}));
    EXPECT_EQ(messages[1].toObject(), (QJsonObject{{"role", "assistant"}, {"content", "Hello!"}}));
    EXPECT_EQ(messages[2].toObject(), (QJsonObject{{"role", "user"}, {"content", "How do I trim?"}}));
}

TEST_F(AgentVeylaChatTest, UnusableKeysFailBeforeAnyTraffic)
{
    for (const QString& key : {QString(), QStringLiteral(" \t "), QStringLiteral("sk-ant\nX-Evil: 1")}) {
        const auto answer = AgentVeylaChat::reply("Hi", {}, {}, key, fake.connection());
        ASSERT_FALSE(answer);
        EXPECT_FALSE(answer.error().description().contains("sk-ant"));
    }
    EXPECT_EQ(AgentVeylaChat::reply("Hi", {}, {}, "  ", fake.connection()).error().description(), noKeyText);
    EXPECT_EQ(fake.messageCount(), 0);
}

TEST_F(AgentVeylaChatTest, FailedRepliesAreWordedForTheUser)
{
    struct Case {
        const char* name;
        FakeLanguageModel::Reply reply;
        ClaudeError::Kind kind;
        int status;
        QString detail;
    };
    const QList<Case> cases{
        {"error object", FakeLanguageModel::error(401, "invalid key"), ClaudeError::Kind::http, 401,
         "invalid key"},
        {"html page", FakeLanguageModel::plainText(502, "<html><b>Bad gateway</b></html>"), ClaudeError::Kind::http, 502,
         "<html><b>Bad gateway</b></html>"},
        {"not utf-8", FakeLanguageModel::notUtf8(500), ClaudeError::Kind::http, 500, "unknown error"},
        {"success but not json", FakeLanguageModel::notJson(), ClaudeError::Kind::unreadableReply, 0, {}},
        {"white space only", FakeLanguageModel::answer({"  ", "\n"}), ClaudeError::Kind::emptyResponse, 0, {}},
        {"no content list", FakeLanguageModel::plainText(200, R"({"id":"msg"})"), ClaudeError::Kind::emptyResponse, 0,
         {}},
    };
    for (const Case& c : cases) {
        fake.setMessageReply(c.reply);
        const auto answer = AgentVeylaChat::complete("sys", {{"user", "Hi"}}, 900, FakeLanguageModel::testKey,
                                                     fake.connection());
        ASSERT_FALSE(answer) << c.name;
        EXPECT_EQ(answer.error().cause.kind, c.kind) << c.name;
        if (c.kind == ClaudeError::Kind::http) {
            EXPECT_EQ(answer.error().cause.status, c.status) << c.name;
            EXPECT_EQ(answer.error().cause.message, c.detail) << c.name;
        }
        if (c.kind == ClaudeError::Kind::emptyResponse) {
            EXPECT_EQ(answer.error().description(), emptyText) << c.name;
        }
    }
}

TEST_F(AgentVeylaChatTest, SlowReplyEndsAtTheTimeOutOrAStop)
{
    fake.setMessageReply(FakeLanguageModel::slow());
    const auto late = AgentVeylaChat::complete("sys", {{"user", "Hi"}}, 900, FakeLanguageModel::testKey,
                                               fake.connection(FakeLanguageModel::testKey, std::chrono::milliseconds(300)));
    ASSERT_FALSE(late);
    EXPECT_EQ(late.error().cause.kind, ClaudeError::Kind::transport);

    std::stop_source stop;
    stop.request_stop();
    const auto stopped = AgentVeylaChat::complete("sys", {{"user", "Hi"}}, 900, FakeLanguageModel::testKey,
                                                  fake.connection(), stop.get_token());
    ASSERT_FALSE(stopped);
    EXPECT_TRUE(stopped.error().isCancelled());
}
