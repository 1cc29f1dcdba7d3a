#include "Services/LanguageModel/ClaudeCinematicPlanner.h"
#include "support/FakeLanguageModel.h"
#include "support/MediaFixtures.h"

#include "ClaudeClientFixtures.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using ClipChoice = ClaudeCinematicPlanner::ClipChoice;
using Kind = ClaudeError::Kind;

namespace {

// What a choice says, without the still it belongs to.
struct PlannedClip {
    bool pair;
    BRollMove move;
    double seconds;

    bool operator==(const PlannedClip&) const = default;
};

void PrintTo(const PlannedClip& plan, std::ostream* os)
{
    *os << (plan.pair ? "pair " : "") << enumStored(plan.move).toStdString() << ' ' << plan.seconds;
}

QList<PlannedClip> plannedClips(const QList<ClipChoice>& choices)
{
    QList<PlannedClip> found;
    for (const ClipChoice& choice : choices)
        found.append({choice.pairWithNext, choice.move, choice.seconds});
    return found;
}

FakeHttpServer::Reply clipsReply(const QByteArray& elements)
{
    return FakeLanguageModel::answer({QStringLiteral(R"({"clips":[%1]})").arg(QString::fromUtf8(elements))});
}

class ClaudeCinematicPlannerTest : public MediaFixtures::ClipFolderTest {
protected:
    ProjectPhoto still(const QString& name)
    {
        return ProjectPhoto::make(MediaFixtures::writeJpeg(path(name), QSize(40, 30)), MediaKind::still);
    }

    Project listing(int stills)
    {
        Project project = Project::make(QStringLiteral("Oak"), QStringLiteral("12 Oak Lane"));
        for (int i = 0; i < stills; ++i)
            project.photos.append(still(QStringLiteral("%1.jpg").arg(i)));
        return project;
    }

    static QList<QUuid> ids(const QList<ClipChoice>& choices)
    {
        QList<QUuid> found;
        for (const ClipChoice& choice : choices)
            found.append(choice.photoID);
        return found;
    }

    FakeLanguageModel fake;
};

}  // namespace

TEST_F(ClaudeCinematicPlannerTest, SendsEveryReadableStillOfTheListingAndSkipsClips)
{
    Project project = listing(2);
    MediaFixtures::ClipOptions options;
    options.audioSampleRate = 0;
    project.photos.insert(1, ProjectPhoto::make(clip("walk.mp4", options), MediaKind::video));
    project.photos.append(ProjectPhoto::make(path("gone.jpg"), MediaKind::still));
    project.photos.append(still("last.jpg"));
    project.setIncluded(project.photos[0].id, RenderFormat::horizontal16x9, false);
    fake.setMessageReply(clipsReply(R"({"pair":true,"move":"tiltUp","seconds":8})"));

    const auto planned = ClaudeCinematicPlanner::plan(project, fake.connection());
    ASSERT_TRUE(planned) << planned.error().description().toStdString();
    const QList<ProjectPhoto>& p = project.photos;
    EXPECT_EQ(ids(*planned), (QList<QUuid>{p[0].id, p[2].id, p[4].id}));
    EXPECT_EQ(plannedClips(*planned)[0], (PlannedClip{true, BRollMove::tiltUp, 8}));

    const QJsonObject body = fake.lastMessageBody();
    EXPECT_EQ(body.value("max_tokens").toInt(), 4096);
    EXPECT_EQ(fake.imageCounts(), QList<int>{3});
    EXPECT_EQ(body.value("messages")[0]["content"].toArray().last()["text"].toString(),
              "There are 3 photos, indexed 0 to 2 in order. Plan each one.");
    const QString system = body.value("system").toString();
    EXPECT_TRUE(system.startsWith("You are planning cinematic AI b-roll for a real estate listing video, shot by shot. "
                                  "For each photo, in the given order, choose three things:\n- \"pair\": "));
    EXPECT_TRUE(system.contains("\n- \"move\": the camera move that best flatters THIS shot (ignored when pair is true)"));
    EXPECT_TRUE(system.contains("\n- \"seconds\": on-screen length. Hero pairs and standout/large rooms 8-10; most "
                                "rooms 5; small or simple rooms 3-4. Hard maximum 10.\n"));
    EXPECT_TRUE(system.endsWith("\nReturn exactly one entry per photo, in order."));
    const QJsonObject schema = body.value("output_config")["format"]["schema"].toObject();
    EXPECT_EQ(schema, ClaudeCinematicPlanner::schema());
    const QJsonObject item = schema["properties"]["clips"]["items"].toObject();
    EXPECT_EQ(item["properties"]["move"]["enum"].toArray(),
              (QJsonArray{"pushIn", "pullBack", "tiltUp", "craneUp", "tiltDown", "orbitLeft", "orbitRight", "craneDown"}));
    EXPECT_EQ(item["properties"]["seconds"]["type"].toString(), "integer");
    EXPECT_EQ(item.value("required").toArray(), (QJsonArray{"pair", "move", "seconds"}));
}

TEST_F(ClaudeCinematicPlannerTest, StillsGoAtMost768PixelsLong)
{
    Project project = listing(0);
    project.photos.append(ProjectPhoto::make(MediaFixtures::writeJpeg(path("tall.jpg"), QSize(800, 1600))));
    fake.setMessageReply(clipsReply("{}"));
    ASSERT_TRUE(ClaudeCinematicPlanner::plan(project, fake.connection()));
    EXPECT_EQ(sentImageSizes(fake.lastMessageBody()), QList<QSize>{QSize(384, 768)});
}

TEST_F(ClaudeCinematicPlannerTest, RepliesAreMadeSafeStillByStill)
{
    const Project project = listing(5);
    using enum BRollMove;
    const struct {
        const char* name;
        QByteArray elements;
        QList<PlannedClip> plans;
    } cases[] = {
        {"every still asks to pair",
         R"({"pair":true,"move":"pushIn","seconds":5},{"pair":true,"move":"pushIn","seconds":5},
            {"pair":true,"move":"pushIn","seconds":5},{"pair":true,"move":"pushIn","seconds":5},
            {"pair":true,"move":"pushIn","seconds":5})",
         {{true, pushIn, 5}, {false, pushIn, 5}, {true, pushIn, 5}, {false, pushIn, 5}, {false, pushIn, 5}}},
        {"too few elements", R"({"pair":false,"move":"orbitLeft","seconds":4},{"pair":false,"move":"craneUp","seconds":6},
            {"pair":true,"move":"tiltDown","seconds":3})",
         {{false, orbitLeft, 4}, {false, craneUp, 6}, {true, tiltDown, 3}, {false, pushIn, 5}, {false, pushIn, 5}}},
        {"lengths clamped and cut", R"({"seconds":12},{"seconds":1},{"seconds":7.8},{"seconds":"9"},{})",
         {{false, pushIn, 10}, {false, pushIn, 3}, {false, pushIn, 7}, {false, pushIn, 5}, {false, pushIn, 5}}},
        {"unknown moves", R"({"move":"orbit"},{"move":"zoom"},{"move":"craneDown"},{"move":"CraneDown"},{"move":3})",
         {{false, pushIn, 5}, {false, pushIn, 5}, {false, craneDown, 5}, {false, pushIn, 5}, {false, pushIn, 5}}},
        {"a consumed still keeps its own move", R"({"pair":true},{"pair":true,"move":"tiltUp","seconds":9},
            {"pair":"true"},{"pair":1},{},{"pair":true,"move":"craneUp","seconds":10})",
         {{true, pushIn, 5}, {false, tiltUp, 9}, {false, pushIn, 5}, {false, pushIn, 5}, {false, pushIn, 5}}},
    };
    for (const auto& c : cases) {
        fake.setMessageReply(clipsReply(c.elements));
        const auto planned = ClaudeCinematicPlanner::plan(project, fake.connection());
        ASSERT_TRUE(planned) << c.name << ": " << planned.error().description().toStdString();
        EXPECT_EQ(plannedClips(*planned), c.plans) << c.name;
        EXPECT_EQ(ids(*planned).size(), 5) << c.name;
    }

    const QString empty[] = {R"({"plan":[]})", R"({"clips":{"pair":true}})", R"({"clips":[{},"pushIn"]})",
                             "[]", "pair the first two"};
    for (const QString& answer : empty) {
        fake.setMessageReply(FakeLanguageModel::answer({answer}));
        const auto planned = ClaudeCinematicPlanner::plan(project, fake.connection());
        ASSERT_FALSE(planned) << answer.toStdString();
        EXPECT_EQ(planned.error().kind, Kind::emptyResponse) << answer.toStdString();
    }
}

TEST_F(ClaudeCinematicPlannerTest, ManyStillsGoInRunsAndAPairNeverCrossesARun)
{
    const Project project = listing(7);
    fake.setImageLimit(3);
    ClaudeConnection capped = fake.connection();
    capped.maxImagesPerRequest = 3;
    const QByteArray allPair = R"({"pair":true,"seconds":8},{"pair":true,"seconds":8},{"pair":true,"seconds":8})";
    fake.server().setReplies(FakeLanguageModel::messagesPath,
                             {clipsReply(allPair), clipsReply(R"({"pair":false,"move":"tiltUp"},{"pair":true},{"pair":true})"),
                              clipsReply(R"({"pair":true,"move":"craneUp","seconds":4})")});

    const auto planned = ClaudeCinematicPlanner::plan(project, capped);
    ASSERT_TRUE(planned) << planned.error().description().toStdString();
    QList<QUuid> all;
    for (const ProjectPhoto& photo : project.photos)
        all.append(photo.id);
    EXPECT_EQ(ids(*planned), all);
    using enum BRollMove;
    EXPECT_EQ(plannedClips(*planned), (QList<PlannedClip>{{true, pushIn, 8}, {false, pushIn, 8}, {false, pushIn, 8},
                                            {false, tiltUp, 5}, {true, pushIn, 5}, {false, pushIn, 5},
                                            {false, craneUp, 4}}));
    EXPECT_EQ(fake.imageCounts(), (QList<int>{3, 3, 1}));
    QStringList texts;
    for (const auto& request : fake.messageRequests())
        texts.append(QJsonDocument::fromJson(request.body)["messages"][0]["content"].toArray().last()["text"].toString());
    EXPECT_EQ(texts, (QStringList{"There are 3 photos, indexed 0 to 2 in order. Plan each one.",
                                  "There are 3 photos, indexed 0 to 2 in order. Plan each one.",
                                  "There are 1 photos, indexed 0 to 0 in order. Plan each one."}));

    // One failed run fails the whole plan.
    fake.server().setReplies(FakeLanguageModel::messagesPath,
                             {clipsReply(allPair), FakeLanguageModel::error(529, "Overloaded", "overloaded_error")});
    const auto failed = ClaudeCinematicPlanner::plan(project, capped);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().status, 529);
}

TEST_F(ClaudeCinematicPlannerTest, NoStillsMeansNoPlanAndNoRequestOnceTheKeyIsThere)
{
    Project clipsOnly = Project::make(QStringLiteral("Oak"), QString());
    clipsOnly.photos.append(ProjectPhoto::make(path("walk.mp4"), MediaKind::video));
    clipsOnly.photos.append(ProjectPhoto::make(path("gone.jpg"), MediaKind::still));
    const auto planned = ClaudeCinematicPlanner::plan(clipsOnly, fake.connection());
    ASSERT_TRUE(planned);
    EXPECT_TRUE(planned->isEmpty());
    EXPECT_EQ(ClaudeCinematicPlanner::plan(clipsOnly, fake.connection("  ")).error().kind, Kind::missingKey);
    EXPECT_EQ(fake.messageCount(), 0);
}

TEST_F(ClaudeCinematicPlannerTest, TheFramesFailuresPassThrough)
{
    const Project project = listing(2);
    expectFrameFailures(fake, [&](const ClaudeConnection& connection, std::stop_token stop) {
        return ClaudeCinematicPlanner::plan(project, connection, stop);
    });
}
