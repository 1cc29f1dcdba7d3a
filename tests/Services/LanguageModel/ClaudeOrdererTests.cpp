/*
 * Checks how ClaudeOrderer turns a model's answer into a complete order of a project's items. A
 * listing is built in which the names beginning with "gone" yield no picture, the fake server is
 * given a reply, and the returned ids are compared with positions in the listing. Two numberings
 * are in play: the model counts only the pictures it was sent, while the result covers every item.
 * Other tests pin the request itself, the cases settled without a request, and the errors.
 */
#include "Services/LanguageModel/ClaudeOrderer.h"
#include "ClaudeClientFixtures.h"

#include <QJsonArray>

#include <gtest/gtest.h>

using Kind = ClaudeError::Kind;

namespace {

class ClaudeOrdererTest : public ClaudeListingTest {
protected:
    // Positions here index project.photos, including items without a picture, so they differ from
    // the model's indices as soon as such an item comes before a picture. Each must lie within the
    // list, as nothing checks it.
    static QList<QUuid> ids(const Project& project, const QList<int>& positions)
    {
        QList<QUuid> found;
        for (int position : positions)
            found.append(project.photos[position].id);
        return found;
    }
};

}  // namespace

TEST_F(ClaudeOrdererTest, SendsEveryPictureOnceAndPutsItemsWithoutOneBehind)
{
    const Project project = listing({"a", "gone", "b", "c"});
    fake.setMessageReply(answering({{"order", QJsonArray{2, 0, 1}}}));
    const auto order = ClaudeOrderer::suggestOrder(project, fake.connection());
    ASSERT_TRUE(order) << order.error().description().toStdString();
    // The pictures sent are a, b and c, at positions 0, 2 and 3. The answer 2, 0, 1 therefore
    // means positions 3, 0, 2, and the unseen item at 1 goes last.
    EXPECT_EQ(*order, ids(project, {3, 0, 2, 1}));

    ASSERT_EQ(fake.messageCount(), 1);
    EXPECT_EQ(fake.messageRequests().first().headers.value("x-api-key"), FakeLanguageModel::testKey.toUtf8());
    const QJsonObject body = fake.lastMessageBody();
    EXPECT_EQ(body.value("max_tokens").toInt(), 2048);
    const QJsonArray blocks = body.value("messages").toArray().at(0)["content"].toArray();
    ASSERT_EQ(blocks.size(), 4);
    EXPECT_EQ(blocks[0]["type"].toString(), "image");
    EXPECT_EQ(blocks[3]["text"].toString(),
              "There are 3 photos, indexed 0 to 2 in their current order. Return the full walkthrough order.");
    const QString system = body.value("system").toString();
    EXPECT_TRUE(system.startsWith("You are sequencing real estate photos into a natural walkthrough video order.\n"));
    EXPECT_TRUE(system.contains("Keep photos of the same room together. Put your single best hero shot first.\n"));
    EXPECT_TRUE(system.endsWith(
        "\"order\" must list ALL of the 0-based photo indices, each exactly once, in the new order."));
    const QJsonObject schema = body.value("output_config")["format"]["schema"].toObject();
    EXPECT_EQ(schema.value("required").toArray(), QJsonArray{"order"});
    EXPECT_EQ(schema.value("additionalProperties"), QJsonValue(false));
    EXPECT_EQ(schema["properties"]["order"]["items"]["type"].toString(), "integer");

    // What the model did not place and what it never saw keep the listing's order between them.
    const Project unreadableFirst = listing({"gone", "a", "b", "c"});
    fake.setMessageReply(answering({{"order", QJsonArray{2}}}));
    EXPECT_EQ(ClaudeOrderer::suggestOrder(unreadableFirst, fake.connection()), ids(unreadableFirst, {3, 0, 1, 2}));
}

TEST_F(ClaudeOrdererTest, AnyOrderTheModelGivesIsMadeWhole)
{
    const Project project = listing({"a", "b", "c", "d"});
    // An index counts once, at its first appearance, and only if it lies within 0 to 3; numbers
    // lose their fraction and other JSON types are passed over. The first case keeps 2, 0 and 1,
    // drops the second 2 as well as 7 and -1, and then appends the missing 3.
    const struct {
        const char* name;
        QJsonValue order;
        QList<int> expected;
    } cases[] = {
        {"repeats and strays", QJsonArray{2, 0, 2, 7, -1, 1}, {2, 0, 1, 3}},
        {"empty", QJsonArray{}, {0, 1, 2, 3}},
        {"fractions cut, text skipped", QJsonArray{1.9, "3"}, {1, 0, 2, 3}},
        {"2.9 is 2", QJsonArray{3, 2.9}, {3, 2, 0, 1}},
        {"null and lists skipped", QJsonArray{QJsonValue(), QJsonArray{1}, 1e300, 3}, {3, 0, 1, 2}},
    };
    for (const auto& c : cases) {
        fake.setMessageReply(answering({{"order", c.order}}));
        const auto order = ClaudeOrderer::suggestOrder(project, fake.connection());
        ASSERT_TRUE(order) << c.name;
        EXPECT_EQ(*order, ids(project, c.expected)) << c.name;
    }

    // Bad entries inside the list are forgiven, but an answer without an "order" list is an error.
    // That includes a bare JSON array, even one that would be a valid order.
    const FakeHttpServer::Reply unusable[] = {
        answering({{"order", 3}}),
        answering({{"sequence", QJsonArray{0, 1}}}),
        FakeLanguageModel::answer({"[0, 1, 2, 3]"}),
        FakeLanguageModel::answer({"0, 1, 2, 3"}),
        FakeLanguageModel::answerBlocks({{{"type", "tool_use"}, {"id", "t1"}}}),
    };
    for (const auto& reply : unusable) {
        fake.setMessageReply(reply);
        const auto order = ClaudeOrderer::suggestOrder(project, fake.connection());
        ASSERT_FALSE(order) << reply.body.toStdString();
        EXPECT_EQ(order.error().kind, Kind::emptyResponse) << reply.body.toStdString();
    }
}

TEST_F(ClaudeOrdererTest, AsksNothingWhenThereIsNothingToOrderOrTooMuchForOneRequest)
{
    const Project none = listing({"gone1", "gone2"});
    EXPECT_EQ(ClaudeOrderer::suggestOrder(none, fake.connection()), ids(none, {0, 1}));
    EXPECT_EQ(ClaudeOrderer::suggestOrder(Project::make("Empty", ""), fake.connection()), QList<QUuid>());
    const Project one = listing({"gone3", "only"});
    // A single picture leaves nothing to ask, yet it still moves ahead of the item without one.
    EXPECT_EQ(ClaudeOrderer::suggestOrder(one, fake.connection()), ids(one, {1, 0}));

    // With a key this project succeeds without a request, so the missing key must be noticed
    // before the single-picture shortcut is taken.
    const auto noKey = ClaudeOrderer::suggestOrder(one, fake.connection(QStringLiteral(" \t ")));
    ASSERT_FALSE(noKey);
    EXPECT_EQ(noKey.error().kind, Kind::missingKey);

    // Four pictures where a request may carry three: the model must see them all at once.
    ClaudeConnection capped = fake.connection();
    capped.maxImagesPerRequest = 3;
    const auto refused = ClaudeOrderer::suggestOrder(listing({"p", "q", "r", "s", "gone4"}), capped);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind, Kind::tooManyImages);
    EXPECT_TRUE(refused.error().description().contains("4 pictures")) << refused.error().description().toStdString();
    EXPECT_EQ(fake.messageCount(), 0);

    // Exactly three pictures still fit the cap; the fourth item has no picture and does not count
    // towards it.
    fake.setMessageReply(answering({{"order", QJsonArray{}}}));
    EXPECT_TRUE(ClaudeOrderer::suggestOrder(listing({"p", "q", "r", "gone4"}), capped));
    EXPECT_EQ(fake.imageCounts(), QList<int>{3});
}

TEST_F(ClaudeOrdererTest, TheFramesFailuresEndTheCall)
{
    const Project project = listing({"a", "b"});
    // The lambda adapts suggestOrder to the shape the shared failure checks call, passing on both
    // the connection and the stop token they supply.
    expectFrameFailures(fake, [&](const ClaudeConnection& connection, std::stop_token stop) {
        return ClaudeOrderer::suggestOrder(project, connection, stop);
    });
}
