#include "Services/Composition/MediaTools/ClipAnalyzer.h"
#include "Services/LanguageModel/ClaudeClipTrimmer.h"
#include "support/FakeLanguageModel.h"
#include "support/MediaFixtures.h"

#include "ClaudeClientFixtures.h"

#include <QJsonArray>

#include <gtest/gtest.h>

#include <cmath>

using Kind = ClaudeError::Kind;

namespace {

FakeHttpServer::Reply startReply(const QString& answer)
{
    return FakeLanguageModel::answer({answer});
}

class ClaudeClipTrimmerTest : public MediaFixtures::ClipFolderTest {
protected:
    void SetUp() override
    {
        MediaFixtures::ClipOptions options;
        options.seconds = 2;
        options.audioSampleRate = 0;
        walk = clip("walk.mp4", options);
        duration = ClipAnalyzer::duration(walk);
        ASSERT_GT(duration, 1.9);
    }

    std::expected<double, ClaudeError> bestInPoint(double length, int samples, const ClaudeConnection& connection,
                                                   std::stop_token stop = {})
    {
        return ClaudeClipTrimmer::bestInPoint(walk, length, samples, connection, stop);
    }

    FakeLanguageModel fake;
    QString walk;
    double duration = 0;
};

}  // namespace

TEST_F(ClaudeClipTrimmerTest, SendsFramesFromTheFirstToTheLastInstantWithTheirTimes)
{
    fake.setMessageReply(startReply(R"({"startSeconds":0.75})"));
    const auto in = bestInPoint(1, 8, fake.connection());
    ASSERT_TRUE(in) << in.error().description().toStdString();
    EXPECT_DOUBLE_EQ(*in, 0.75);

    const QJsonObject body = fake.lastMessageBody();
    EXPECT_EQ(body.value("max_tokens").toInt(), 256);
    EXPECT_EQ(fake.imageCounts(), QList<int>{8});
    QStringList labels;
    for (int k = 0; k < 8; ++k)
        labels.append(QStringLiteral("frame %1: %2s").arg(k).arg(duration * k / 7, 0, 'f', 2));
    EXPECT_EQ(body.value("messages")[0]["content"].toArray().last()["text"].toString(),
              "Frame timestamps: " + labels.join(", ") + ". Return the best start time in seconds.");
    EXPECT_TRUE(labels[7].endsWith(QString::number(duration, 'f', 2) + "s"));
    const QString system = body.value("system").toString();
    EXPECT_TRUE(system.startsWith("You are choosing the best 1.0-second segment of a real-estate listing video clip. "
                                  "You'll see 8 frames sampled across the clip, each labeled with its timestamp in "
                                  "seconds. Choose the START time (in seconds) so the 1.0-second window that follows "
                                  "carries ONE smooth, deliberate, continuous camera move"));
    EXPECT_TRUE(system.contains("\nThe camera should be MOVING through the window:"));
    EXPECT_TRUE(system.contains("\nAVOID windows with people walking through,"));
    EXPECT_TRUE(system.endsWith("\nThe start MUST be between 0 and " + QString::number(duration - 1, 'f', 2)
                                + " seconds."));
    const QJsonObject schema = body.value("output_config")["format"]["schema"].toObject();
    EXPECT_EQ(schema, (QJsonObject{{"type", "object"},
                                   {"additionalProperties", false},
                                   {"properties", QJsonObject{{"startSeconds", QJsonObject{{"type", "number"}}}}},
                                   {"required", QJsonArray{"startSeconds"}}}));
}

TEST_F(ClaudeClipTrimmerTest, FramesGoAtMost512PixelsLong)
{
    MediaFixtures::ClipOptions options;
    options.size = QSize(1280, 720);
    options.seconds = 2;
    options.audioSampleRate = 0;
    fake.setMessageReply(startReply(R"({"startSeconds":0})"));
    ASSERT_TRUE(ClaudeClipTrimmer::bestInPoint(clip("wide.mp4", options), 1, 2, fake.connection()));
    EXPECT_EQ(sentImageSizes(fake.lastMessageBody()), (QList<QSize>{{512, 288}, {512, 288}}));
}

TEST_F(ClaudeClipTrimmerTest, AtLeastTwoFramesAndNeverMoreThanOneRequestMayCarry)
{
    const struct {
        int samples;
        int cap;
        int sent;
    } cases[] = {{0, 100, 2}, {1, 100, 2}, {2, 100, 2}, {8, 3, 3}};
    fake.setImageLimit(3);
    fake.setMessageReply(startReply(R"({"startSeconds":0})"));
    for (const auto& c : cases) {
        ClaudeConnection connection = fake.connection();
        connection.maxImagesPerRequest = c.cap;
        ASSERT_TRUE(bestInPoint(1, c.samples, connection)) << c.samples;
        EXPECT_EQ(fake.imageCounts().last(), c.sent) << c.samples;
    }
    EXPECT_EQ(fake.lastMessageBody()["messages"][0]["content"].toArray().last()["text"].toString(),
              QStringLiteral("Frame timestamps: frame 0: 0.00s, frame 1: %1s, frame 2: %2s. Return the best start time "
                             "in seconds.")
                  .arg(duration / 2, 0, 'f', 2)
                  .arg(duration, 0, 'f', 2));
}

TEST_F(ClaudeClipTrimmerTest, TheAnswerIsKeptInsideTheClip)
{
    const double latest = duration - 0.5;
    const struct {
        QString answer;
        std::optional<double> start;  // none: emptyResponse
    } cases[] = {
        {R"({"startSeconds":30})", latest},
        {R"({"startSeconds":-3})", 0.0},
        {R"({"startSeconds":0.25})", 0.25},
        {R"({"startSeconds":"0.25"})", std::nullopt},
        {R"({"start":0.25})", std::nullopt},
        {R"([0.25])", std::nullopt},
        {"0.25 seconds", std::nullopt},
    };
    for (const auto& c : cases) {
        fake.setMessageReply(startReply(c.answer));
        const auto in = bestInPoint(0.5, 2, fake.connection());
        if (c.start) {
            ASSERT_TRUE(in) << c.answer.toStdString() << ": " << in.error().description().toStdString();
            EXPECT_DOUBLE_EQ(*in, *c.start) << c.answer.toStdString();
        } else {
            ASSERT_FALSE(in) << c.answer.toStdString();
            EXPECT_EQ(in.error().kind, Kind::emptyResponse) << c.answer.toStdString();
        }
    }
}

TEST_F(ClaudeClipTrimmerTest, NoChoiceToMakeIsTheStartWithoutARequest)
{
    const struct {
        const char* name;
        QString path;
        double length;
    } cases[] = {
        {"within the margin", walk, duration - 0.04},
        {"longer than the clip", walk, duration + 3},
        {"unreadable file", path("gone.mp4"), 1},
        {"negative length", walk, -1},
        {"unknown length", walk, std::nan("")},
    };
    for (const auto& c : cases) {
        const auto in = ClaudeClipTrimmer::bestInPoint(c.path, c.length, 8, fake.connection());
        ASSERT_TRUE(in) << c.name;
        EXPECT_EQ(*in, 0.0) << c.name;
    }
    EXPECT_EQ(fake.messageCount(), 0);
    fake.setMessageReply(startReply(R"({"startSeconds":0})"));
    EXPECT_TRUE(bestInPoint(duration - 0.06, 2, fake.connection()));
    EXPECT_EQ(fake.messageCount(), 1);

    const auto blank = ClaudeClipTrimmer::bestInPoint(path("gone.mp4"), 1, 8, fake.connection(" \t"));
    ASSERT_FALSE(blank);
    EXPECT_EQ(blank.error().kind, Kind::missingKey);
}

TEST_F(ClaudeClipTrimmerTest, TheFramesFailuresPassThrough)
{
    expectFrameFailures(fake, [&](const ClaudeConnection& connection, std::stop_token stop) {
        return bestInPoint(1, 2, connection, stop);
    });
}
