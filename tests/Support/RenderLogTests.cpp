#include "Platform/Log.h"
#include "Support/RenderLog.h"
#include "Support/ReferenceDate.h"
#include "support/FakeClock.h"
#include "support/TempAppRoot.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

class RenderLogTest : public ::testing::Test {
protected:
    Log::Capture quietLog;
    TempAppRoot root;
    FakeClock clock{QDateTime(QDate(2025, 3, 1), QTime(17, 5, 9), Qt::UTC)};
    const QTimeZone utc = QTimeZone::utc();

    void recordFailures(int count)
    {
        for (int i = 0; i < count; ++i) {
            RenderLog::recordFailure(RenderFailure::other(QStringLiteral("failure %1").arg(i)), QStringLiteral("16x9"), clock);
            clock.advance(std::chrono::seconds(1));
        }
    }

    QList<QString> reasons() const
    {
        QList<QString> out;
        for (const RenderFailureEntry& entry : RenderLog::recentEntries())
            out.append(entry.reason);
        return out;
    }
};

}  // namespace

TEST_F(RenderLogTest, storesFailuresAsReferenceDatedJsonAndLogsTheFormat)
{
    Log::Capture log;
    RenderLog::recordFailure(RenderFailure::generationFailed(QStringLiteral("clip for IMG_4821.jpg failed")),
                             RenderLog::formatsLabel({RenderFormat::horizontal16x9, RenderFormat::ririv9x16, RenderFormat::portrait4x5}),
                             clock);

    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_EQ(log.lines().front(),
              QStringLiteral("Quintara: Render failed [16x9+9x16+4x5]: AI generation failed \u2014 clip for [file] failed"));

    const auto stored = QJsonDocument::fromJson(root.defaults().dataValue(QStringLiteral("renderFailureLog")).value_or(QByteArray()));
    ASSERT_TRUE(stored.isArray());
    const QJsonObject record = stored.array().at(0).toObject();
    EXPECT_DOUBLE_EQ(record.value(QStringLiteral("date")).toDouble(), 762541509.0);  // seconds since 2001
    EXPECT_EQ(record.value(QStringLiteral("category")).toString(), QStringLiteral("AI generation failed"));
    EXPECT_EQ(record.value(QStringLiteral("reason")).toString(), QStringLiteral("clip for [file] failed"));
    EXPECT_EQ(RenderLog::recentEntries().front().date, clock.now());
}

// A provider's reply may quote a key, the configured one or any other: neither the log line nor
// the stored record keeps it, however the failure was made.
TEST_F(RenderLogTest, keysInAFailureAreNeitherLoggedNorStored)
{
    Log::Capture log;
    const QString reply = QStringLiteral("HTTP 422: {\"detail\":\"bad\",\"echo\":\"Authorization: Key sk-live-9f8e7d6c5b4a\"}");
    RenderLog::recordFailure(RenderFailure::clipGenerationFailed(reply), QStringLiteral("16x9"), clock);
    RenderLog::recordFailure(RenderFailure{QStringLiteral("other"), QStringLiteral("x-api-key: zz-secret-1")},
                             QStringLiteral("16x9"), clock);

    const QString stored = QString::fromUtf8(root.defaults().dataValue(QStringLiteral("renderFailureLog")).value_or(QByteArray()));
    for (const QString& text : {stored, log.lines().join(u'\n')}) {
        EXPECT_FALSE(text.contains(QStringLiteral("sk-live"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("zz-secret"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("Authorization"), Qt::CaseInsensitive)) << text.toStdString();
    }
    EXPECT_TRUE(reasons().contains(QStringLiteral("key header: [key]")));
}

TEST_F(RenderLogTest, keepsTheNewestRecordsUpToEachCap)
{
    recordFailures(21);
    const QList<QString> kept = reasons();
    ASSERT_EQ(kept.size(), RenderLog::failureCap);
    EXPECT_EQ(kept.front(), QStringLiteral("failure 1"));
    EXPECT_EQ(kept.back(), QStringLiteral("failure 20"));

    for (int i = 0; i < 41; ++i)
        RenderLog::recordGeneration(i, 5, clock);
    const QList<GenerationTime> times = RenderLog::recentGenerationTimes();
    ASSERT_EQ(times.size(), RenderLog::generationCap);
    EXPECT_EQ(times.front().wallSeconds, 1.0);
    EXPECT_EQ(times.back().wallSeconds, 40.0);
}

TEST_F(RenderLogTest, parallelAppendsDropNoRecord)
{
    // Four workers of five records each fit under the cap; eight of ten each overflow it.
    const auto run = [this](int workers, int each) {
        std::vector<std::thread> threads;
        for (int w = 0; w < workers; ++w)
            threads.emplace_back([this, w, each] {
                for (int i = 0; i < each; ++i)
                    RenderLog::recordGeneration(w * 100 + i, 5, clock);
            });
        for (std::thread& thread : threads)
            thread.join();
    };
    run(4, 5);
    QSet<double> walls;
    for (const GenerationTime& time : RenderLog::recentGenerationTimes())
        walls.insert(time.wallSeconds);
    EXPECT_EQ(walls.size(), 20);

    root.defaults().remove(RenderLog::generationKey());
    run(8, 10);
    EXPECT_EQ(RenderLog::recentGenerationTimes().size(), RenderLog::generationCap);
}

TEST_F(RenderLogTest, unreadableHistoryReadsEmptyAndIsReplacedByTheNextRecord)
{
    for (const QByteArray& damaged : {QByteArray("not json"), QByteArray("[{\"date\":1,\"category\":\"x\"}]"), QByteArray("{}")}) {
        root.defaults().setData(RenderLog::failureKey(), damaged);
        EXPECT_TRUE(RenderLog::recentEntries().isEmpty()) << damaged.constData();
    }
    root.defaults().setString(RenderLog::generationKey(), QStringLiteral("[]"));  // not a data value
    EXPECT_TRUE(RenderLog::recentGenerationTimes().isEmpty());

    recordFailures(1);
    EXPECT_EQ(reasons(), QList<QString>{QStringLiteral("failure 0")});
}

TEST_F(RenderLogTest, failureSummaryListsTheNewestFirst)
{
    EXPECT_EQ(RenderLog::recentSummary(5), std::nullopt);

    RenderLog::recordFailure(RenderFailure::requestFailed(402), QStringLiteral("cover"), clock);
    EXPECT_EQ(RenderLog::recentSummary(5), QStringLiteral("2025-03-01T17:05:09 \u2014 request failed (402)"));

    clock.advance(std::chrono::seconds(1));
    recordFailures(6);
    const QStringList lines = RenderLog::recentSummary(5)->split(u'\n');
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines.front(), QStringLiteral("2025-03-01T17:05:15 \u2014 other: failure 5"));
    EXPECT_EQ(lines.back(), QStringLiteral("2025-03-01T17:05:11 \u2014 other: failure 1"));
}

TEST_F(RenderLogTest, generationSummarySplitsTodayFromEarlier)
{
    EXPECT_EQ(RenderLog::generationSummary(clock, utc), std::nullopt);

    RenderLog::recordGeneration(59.9, 5, clock);
    clock.advance(std::chrono::hours(24));
    EXPECT_EQ(RenderLog::generationSummary(clock, utc),
              QStringLiteral("Kling earlier: 1 clip, median 0m 59s (min 59s, max 59s)"));

    for (double wall : {60.9, 125.4, 98.0, 190.0})
        RenderLog::recordGeneration(wall, 10, clock);
    EXPECT_EQ(RenderLog::generationSummary(clock, utc),
              QStringLiteral("Kling today: 4 clips, median 2m 5s (min 60s, max 190s)\n"
                             "Kling earlier: 1 clip, median 0m 59s (min 59s, max 59s)"));
}

TEST_F(RenderLogTest, storedTimesBeyondAnyRangeAreClampedOrRefused)
{
    const double today = ReferenceDate::seconds(clock.now());
    const auto stored = [](const QJsonArray& records) { return QJsonDocument(records).toJson(QJsonDocument::Compact); };

    // Wall times past the range of a whole number, or below zero, read as the longest or as none.
    QJsonArray times;
    for (double wall : {1e19, 1e300, -5.0, 30.0})
        times.append(QJsonObject{{"date", today}, {"wallSeconds", wall}, {"clipSeconds", 5}});
    root.defaults().setData(RenderLog::generationKey(), stored(times));
    EXPECT_EQ(RenderLog::generationSummary(clock, utc),
              QStringLiteral("Kling today: 4 clips, median 16666666m 40s (min 0s, max 1000000000s)"));

    // A date no clock could have made is refused, as any damaged history is.
    for (double date : {1e19, -1e19, 1e300}) {
        root.defaults().setData(RenderLog::failureKey(),
                                stored({QJsonObject{{"date", date}, {"category", "other"}, {"reason", "x"}}}));
        EXPECT_TRUE(RenderLog::recentEntries().isEmpty()) << date;
        root.defaults().setData(RenderLog::generationKey(),
                                stored({QJsonObject{{"date", date}, {"wallSeconds", 1.0}, {"clipSeconds", 5}}}));
        EXPECT_EQ(RenderLog::generationSummary(clock, utc), std::nullopt) << date;
    }
}

TEST(RenderFailureTest, classifiesEachCase)
{
    struct Case {
        RenderFailure failure;
        const char* category;
        const char* detail;
    };
    const QString secretPath = QStringLiteral("/home/ann/Listings/a.jpg");
    const Case cases[] = {
        {RenderFailure::requestFailed(503), "request failed (503)", ""},
        {RenderFailure::generationFailed(QStringLiteral("bad  seed")), "AI generation failed", "bad seed"},
        {RenderFailure::badResponse(QStringLiteral("no url in ") + secretPath), "bad response", "no url in [path]"},
        {RenderFailure::missingKey(), "no key set", ""},
        {RenderFailure::rejectedKey(), "rejected key", ""},
        {RenderFailure::rateLimited(), "rate limited", ""},
        {RenderFailure::outOfCredits(), "out of credits", ""},
        {RenderFailure::timedOut(), "timed out", ""},
        {RenderFailure::imageLoadFailed(), "image load failed", ""},
        {RenderFailure::clipGenerationFailed(QStringLiteral("for b.heic")), "AI generation failed", "for [file]"},
        {RenderFailure::noPhotos(), "no photos", ""},
        {RenderFailure::network(), "network", ""},
        {RenderFailure::other(QStringLiteral("disk full at ") + secretPath), "other", "disk full at [path]"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.failure.category, QString::fromUtf8(c.category));
        EXPECT_EQ(c.failure.detail, QString::fromUtf8(c.detail)) << c.category;
    }
}
