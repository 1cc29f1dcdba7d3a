#pragma once

#include "Models/Listing/Project.h"
#include "Services/LanguageModel/ClaudeError.h"
#include "support/FakeLanguageModel.h"
#include "support/MediaFixtures.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSize>
#include <QStringList>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <stop_token>
#include <thread>

// The pixel sizes of the pictures a request carried, in order.
inline QList<QSize> sentImageSizes(const QJsonObject& body)
{
    QList<QSize> sizes;
    for (const QJsonValue& block : body.value("messages")[0]["content"].toArray())
        if (block["type"].toString() == QLatin1String("image"))
            sizes.append(QImage::fromData(QByteArray::fromBase64(block["source"]["data"].toString().toLatin1()), "JPG")
                             .size());
    return sizes;
}

// A listing of small stills in a folder of the test's own, and the fake provider to ask.
class ClaudeListingTest : public MediaFixtures::ClipFolderTest {
protected:
    // One still per name, in order; a name starting with "gone" has no file, so it gives no picture.
    Project listing(const QStringList& names) const
    {
        Project project = Project::make(QStringLiteral("Elm"), QStringLiteral("1 Elm St"));
        for (const QString& name : names) {
            const QString file = path(name + QStringLiteral(".jpg"));
            if (!name.startsWith(QStringLiteral("gone")))
                MediaFixtures::writeJpeg(file, QSize(64, 48));
            project.photos.append(ProjectPhoto::make(file, MediaKind::still));
        }
        project.folderRef = FileRef::make(m_dir.path());
        return project;
    }

    // The model's answer: one text block holding this JSON.
    static FakeHttpServer::Reply answering(const QJsonObject& json)
    {
        return FakeLanguageModel::answer({QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Compact))});
    }

    FakeLanguageModel fake;
};

// A client's call against the frame's failures: stopped before it starts (nothing sent), stopped
// while the provider is slow, timed out, refused with an error status and rate-limited. The call
// takes the connection and a stop token and answers std::expected<…, ClaudeError>.
template <class Call>
void expectFrameFailures(FakeLanguageModel& fake, Call call)
{
    using Kind = ClaudeError::Kind;

    std::stop_source early;
    early.request_stop();
    const int before = fake.messageCount();
    const auto notStarted = call(fake.connection(), early.get_token());
    ASSERT_FALSE(notStarted);
    EXPECT_TRUE(notStarted.error().isCancelled());
    EXPECT_EQ(fake.messageCount(), before);

    fake.setMessageReply(FakeLanguageModel::slow());
    std::stop_source stop;
    const int sent = int(fake.server().requests().size());
    std::optional<decltype(call(fake.connection(), stop.get_token()))> stopped;
    std::jthread worker([&] { stopped = call(fake.connection(), stop.get_token()); });
    ASSERT_TRUE(fake.server().waitForRequests(sent + 1));
    stop.request_stop();
    worker.join();
    ASSERT_TRUE(stopped && !*stopped);
    EXPECT_TRUE(stopped->error().isCancelled());

    const struct {
        const char* name;
        FakeHttpServer::Reply reply;
        std::chrono::milliseconds cap;
        Kind kind;
        int status;
    } cases[] = {
        {"time-out", FakeLanguageModel::slow(), std::chrono::milliseconds(200), Kind::transport, 0},
        {"error status", FakeLanguageModel::error(500, "Internal server error"), {}, Kind::http, 500},
        {"rate limit", FakeLanguageModel::rateLimited(), {}, Kind::http, 429},
    };
    for (const auto& c : cases) {
        fake.setMessageReply(c.reply);
        const auto failed = call(fake.connection(FakeLanguageModel::testKey, c.cap), std::stop_token());
        ASSERT_FALSE(failed) << c.name;
        EXPECT_EQ(failed.error().kind, c.kind) << c.name;
        EXPECT_EQ(failed.error().status, c.status) << c.name;
    }
}
