/*
 * Checks how ClaudeReframer asks a model for camera moves and which of its answers it keeps. Each
 * test builds a listing, queues replies on the fake server and compares the suggestions with the
 * ids of the listing's photos. Unlike an order, moves can be asked for in several requests, so
 * indices count from 0 within each run of pictures and have to be mapped back to the right photo.
 * A faulty move is dropped or mended on its own, whereas a malformed list or a failed request
 * fails the whole call.
 */
#include "Services/LanguageModel/ClaudeReframer.h"
#include "ClaudeClientFixtures.h"

#include <QJsonArray>

#include <gtest/gtest.h>

using Kind = ClaudeError::Kind;
using MoveSuggestion = ClaudeReframer::MoveSuggestion;

namespace {

// Builds one entry of the "moves" list. Passing QJsonValue::Undefined for a member yields an entry
// without that key, which is how the cases for a missing index, subject or hero are made. The
// arguments are not checked, so wrong types can be passed on purpose.
QJsonObject moveAnswer(const QJsonValue& index, const QJsonValue& preset, const QJsonValue& subjectX = 0.5,
                 const QJsonValue& hero = false)
{
    QJsonObject object{{"index", index}, {"preset", preset}, {"subjectX", subjectX}, {"hero", hero}};
    // keys() returns a list of its own, so removing members does not disturb the loop.
    for (const QString& key : object.keys())
        if (object.value(key).isUndefined())
            object.remove(key);
    return object;
}

QJsonObject movesAnswer(const QJsonArray& list)
{
    return {{"moves", list}};
}

QString userTextOf(const FakeHttpServer::Request& request)
{
    const QJsonArray blocks =
        QJsonDocument::fromJson(request.body)["messages"].toArray().at(0)["content"].toArray();
    // The text follows the pictures in the message, so it is the last block whatever the number of
    // pictures.
    return blocks.last()["text"].toString();
}

class ClaudeReframerTest : public ClaudeListingTest {};

}  // namespace

TEST_F(ClaudeReframerTest, AsksOnceForAShortListingWithItsPromptAndSchema)
{
    const Project project = listing({"gone", "only"});
    fake.setMessageReply(answering(movesAnswer({moveAnswer(0, "rise", 0.25, true)})));
    const auto suggestions = ClaudeReframer::suggestMoves(project, fake.connection());
    ASSERT_TRUE(suggestions) << suggestions.error().description().toStdString();
    // Picture 0 is the second item, because the first has no picture to send; the id must come
    // from photos[1].
    EXPECT_EQ(*suggestions, (QList<MoveSuggestion>{{project.photos[1].id, CameraMovePreset::rise, 0.25, true}}));

    ASSERT_EQ(fake.imageCounts(), QList<int>{1});
    EXPECT_EQ(userTextOf(fake.messageRequests().first()),
              "There are 1 photos, indexed 0 to 0 in order. Pick a camera move for each.");
    const QJsonObject body = fake.lastMessageBody();
    EXPECT_EQ(body.value("max_tokens").toInt(), 2048);
    const QString system = body.value("system").toString();
    EXPECT_TRUE(system.startsWith("You are choosing a CAMERA MOVE for each shot of a real estate video (the same move "
                                  "is used for both the horizontal and vertical cuts)."));
    EXPECT_TRUE(system.contains("\n- \"rise\": reveal vertical height — two-story foyers"));
    EXPECT_TRUE(system.contains("\n- \"panRight\" / \"panLeft\": sweep across a wide space"));
    EXPECT_TRUE(system.contains("\n- \"staticHold\": no move — for busy detail shots where motion would distract.\n"));
    EXPECT_TRUE(system.contains("For video you see one representative frame — prefer a safe move or a static hold."));
    EXPECT_TRUE(system.contains("\n\n"));
    EXPECT_TRUE(system.endsWith("Premium motion costs the user money, so reserve it for where it earns its keep."));
    const QJsonObject item = body.value("output_config")["format"]["schema"]["properties"]["moves"]["items"].toObject();
    // The preset names are compared in order as well as in spelling. They are also the only
    // spellings an answer may use, since matching is case-sensitive.
    EXPECT_EQ(item["properties"]["preset"]["enum"].toArray(),
              (QJsonArray{"staticHold", "pushIn", "pullBack", "panRight", "panLeft", "rise", "drop",
                          "establishSettle"}));
    EXPECT_EQ(item.value("required").toArray(), (QJsonArray{"index", "preset", "subjectX", "hero"}));
}

TEST_F(ClaudeReframerTest, KeepsOnlyUsableAnswers)
{
    const Project project = listing({"a", "b", "c"});
    const QUuid a = project.photos[0].id, third = project.photos[2].id;
    // An index or preset that cannot be used drops the move, because there is no shot or movement
    // to apply. The other two members have fallbacks: a subject outside 0 to 1 is clamped, so 1.7
    // becomes 1.0, and one that is not a number becomes the centre, 0.5. For hero, the number 1
    // counts as true, while text, even "true", counts as false.
    const struct {
        const char* name;
        QJsonObject answer;
        std::optional<MoveSuggestion> expected;
    } cases[] = {
        {"2.9 is 2", moveAnswer(2.9, "pushIn"), MoveSuggestion{third, CameraMovePreset::pushIn, 0.5, false}},
        {"outside the set", moveAnswer(0, "orbit"), std::nullopt},
        {"case matters", moveAnswer(0, "PushIn"), std::nullopt},
        {"not text", moveAnswer(0, 3), std::nullopt},
        {"index -1", moveAnswer(-1, "drop"), std::nullopt},
        {"index N", moveAnswer(3, "drop"), std::nullopt},
        {"index as text", moveAnswer("0", "drop"), std::nullopt},
        {"no index", moveAnswer(QJsonValue::Undefined, "drop"), std::nullopt},
        {"left of the frame", moveAnswer(0, "drop", -0.2), MoveSuggestion{a, CameraMovePreset::drop, 0.0, false}},
        {"right of the frame", moveAnswer(0, "drop", 1.7), MoveSuggestion{a, CameraMovePreset::drop, 1.0, false}},
        {"subject as text", moveAnswer(0, "drop", "0.2"), MoveSuggestion{a, CameraMovePreset::drop, 0.5, false}},
        {"no subject", moveAnswer(0, "drop", QJsonValue::Undefined), MoveSuggestion{a, CameraMovePreset::drop, 0.5, false}},
        {"hero as 1", moveAnswer(0, "rise", 0.5, 1), MoveSuggestion{a, CameraMovePreset::rise, 0.5, true}},
        {"hero as 0", moveAnswer(0, "rise", 0.5, 0), MoveSuggestion{a, CameraMovePreset::rise, 0.5, false}},
        {"hero as text", moveAnswer(0, "rise", 0.5, "true"), MoveSuggestion{a, CameraMovePreset::rise, 0.5, false}},
        {"no hero", moveAnswer(0, "rise", 0.5, QJsonValue::Undefined), MoveSuggestion{a, CameraMovePreset::rise, 0.5, false}},
    };
    for (const auto& c : cases) {
        fake.setMessageReply(answering(movesAnswer({c.answer})));
        const auto suggestions = ClaudeReframer::suggestMoves(project, fake.connection());
        ASSERT_TRUE(suggestions) << c.name;
        // A dropped move leaves an empty list and not an error, so callers must expect success
        // with nothing in it.
        EXPECT_EQ(*suggestions, c.expected ? QList<MoveSuggestion>{*c.expected} : QList<MoveSuggestion>()) << c.name;
    }

    // Repeats are passed on as they came; whoever applies the list has to cope with two moves for
    // one photo.
    fake.setMessageReply(answering(movesAnswer({moveAnswer(1, "pullBack"), moveAnswer(1, "panLeft")})));
    EXPECT_EQ(ClaudeReframer::suggestMoves(project, fake.connection())->size(), 2) << "the same shot twice";

    // One entry that is not an object spoils the whole answer, even beside a usable move. This is
    // stricter than the treatment of objects with bad members above.
    const FakeHttpServer::Reply unusable[] = {
        answering(movesAnswer({moveAnswer(0, "rise"), 4})),
        answering({{"moves", "rise"}}),
        answering({{"shots", QJsonArray{}}}),
    };
    for (const auto& reply : unusable) {
        fake.setMessageReply(reply);
        const auto suggestions = ClaudeReframer::suggestMoves(project, fake.connection());
        ASSERT_FALSE(suggestions) << reply.body.toStdString();
        EXPECT_EQ(suggestions.error().kind, Kind::emptyResponse) << reply.body.toStdString();
    }
}

TEST_F(ClaudeReframerTest, SendsPicturesInRunsTheProviderAccepts)
{
    // Eight items, of which the third has no picture, leave seven pictures. From there on a
    // photo's position is one higher than its picture number: p2 is picture 2 but photo 3.
    const Project project = listing({"p0", "p1", "gone", "p2", "p3", "p4", "p5", "p6"});
    // The limit belongs to the fake server, not to the connection, so the client does not know of
    // it and sends all seven at once. Only maxImagesPerRequest makes it split them.
    fake.setImageLimit(3);
    const auto tooMany = ClaudeReframer::suggestMoves(project, fake.connection());
    ASSERT_FALSE(tooMany);
    EXPECT_EQ(tooMany.error().status, 413) << "one request of seven pictures";

    // The replies are used up in order, one per request, so they must stand in the order of the
    // runs.
    fake.server().setReplies(FakeLanguageModel::messagesPath,
                             {answering(movesAnswer({moveAnswer(2, "rise"), moveAnswer(0, "drop")})),
                              answering(movesAnswer({moveAnswer(1, "pushIn"), moveAnswer(3, "pullBack")})),
                              answering(movesAnswer({moveAnswer(0, "panLeft")}))});
    ClaudeConnection capped = fake.connection();
    capped.maxImagesPerRequest = 3;
    const auto suggestions = ClaudeReframer::suggestMoves(project, capped);
    ASSERT_TRUE(suggestions) << suggestions.error().description().toStdString();
    // Pictures 0-2, 3-5 and 6 of the seven that were sent; run indices past the run are dropped.
    const auto id = [&](int photo) { return project.photos[photo].id; };
    // In the second run, pictures 3 to 5 are photos 4, 5 and 6, so index 1 means photo 5. Its
    // index 3 is dropped although the listing does have a picture 3, as that run showed only
    // indices 0 to 2. The third run holds picture 6 alone, which is photo 7. Moves keep the order
    // in which the model gave them, run after run.
    EXPECT_EQ(*suggestions, (QList<MoveSuggestion>{{id(3), CameraMovePreset::rise, 0.5, false},
                                                    {id(0), CameraMovePreset::drop, 0.5, false},
                                                    {id(5), CameraMovePreset::pushIn, 0.5, false},
                                                    {id(7), CameraMovePreset::panLeft, 0.5, false}}));
    const auto requests = fake.messageRequests();
    // The refused request of seven is still in the record, so the three runs are requests 1 to 3.
    ASSERT_EQ(requests.size(), 4);
    EXPECT_EQ(fake.imageCounts(), (QList<int>{7, 3, 3, 1}));
    EXPECT_EQ(userTextOf(requests[1]), "There are 3 photos, indexed 0 to 2 in order. Pick a camera move for each.");
    EXPECT_EQ(userTextOf(requests[3]), "There are 1 photos, indexed 0 to 0 in order. Pick a camera move for each.");

    // The first run is answered and the second is refused, with status 429. The move already
    // received is not returned, so a caller never mistakes part of a listing for the whole.
    fake.server().setReplies(FakeLanguageModel::messagesPath,
                             {answering(movesAnswer({moveAnswer(0, "rise")})), FakeLanguageModel::rateLimited()});
    const auto halfAnswered = ClaudeReframer::suggestMoves(project, capped);
    ASSERT_FALSE(halfAnswered) << "a failed run fails the whole call";
    EXPECT_EQ(halfAnswered.error().status, 429);
}

TEST_F(ClaudeReframerTest, NeedsAKeyAndAPictureAndMeetsTheFramesFailures)
{
    // A listing without pictures is an error here, where ClaudeOrderer simply returns its items in
    // their old order. A key made only of spaces counts as no key.
    const struct {
        Project project;
        QString key;
        Kind kind;
    } cases[] = {
        {listing({"a"}), QStringLiteral("  "), Kind::missingKey},
        {listing({"gone1", "gone2"}), FakeLanguageModel::testKey, Kind::noPhotos},
        {Project::make("Empty", ""), FakeLanguageModel::testKey, Kind::noPhotos},
    };
    for (const auto& c : cases) {
        const auto suggestions = ClaudeReframer::suggestMoves(c.project, fake.connection(c.key));
        ASSERT_FALSE(suggestions);
        EXPECT_EQ(suggestions.error().kind, c.kind);
    }
    // All three refusals are made locally, before anything is sent.
    EXPECT_EQ(fake.messageCount(), 0);

    const Project project = listing({"a", "b"});
    expectFrameFailures(fake, [&](const ClaudeConnection& connection, std::stop_token stop) {
        return ClaudeReframer::suggestMoves(project, connection, stop);
    });
}
