/*
 * Builds the diagnostics text and the support mail around it, and compares both with exact
 * expected wording. The fixture supplies a temporary application root, a clock that moves when
 * told to, and a key lookup that notes which accounts it was asked about. Failures and generation
 * times are recorded through RenderLog first and then show up in the report, so recording has to
 * come before the text is built. The mail tests pass their own opener, so no mail application
 * starts.
 */
#include "Platform/Log.h"
#include "Support/DiagnosticsReport.h"
#include "Support/RenderLog.h"
#include "support/FakeClock.h"
#include "support/TempAppRoot.h"

#include <QUrlQuery>

#include <gtest/gtest.h>

namespace {

class DiagnosticsReportTest : public ::testing::Test {
protected:
    Log::Capture quietLog;
    TempAppRoot root;
    // The stamps in the expected texts count from this noon: the first failure falls on 12:00:00
    // and the third on 12:00:02.
    FakeClock clock{QDateTime(QDate(2025, 3, 1), QTime(12, 0), Qt::UTC)};
    QStringList askedAccounts;
    // Runs on across calls of recordFailures, so three failures and then four more are numbered 0
    // to 6 without repeats.
    int recorded = 0;

    // The returned function writes to the fixture and must not outlive it. The list is captured by
    // value because the parameter is gone by the time the function runs.
    DiagnosticsReport::KeyExists onlyKeys(QStringList present)
    {
        return [this, present](const QString& account) {
            askedAccounts.append(account);
            return present.contains(account);
        };
    }

    void recordFailures(int count)
    {
        for (int i = 0; i < count; ++i) {
            // The path contains a space, so redaction that stopped at the first blank would leave
            // "b/c.jpg" behind in the report.
            RenderLog::recordFailure(RenderFailure::other(QStringLiteral("failure %1 in /home/ann/a b/c.jpg").arg(recorded++)),
                                     QStringLiteral("16x9"), clock);
            // Moving on after each record gives every failure its own second, which makes newest
            // first a definite order.
            clock.advance(std::chrono::seconds(1));
        }
    }
};

}  // namespace

TEST_F(DiagnosticsReportTest, freshInstallationGivesFourLinesAndOnlyAsksWhetherKeysExist)
{
    const QStringList lines = DiagnosticsReport::diagnostics(onlyKeys({QStringLiteral("anthropic-api-key")}), clock).split(u'\n');
    // Exactly four lines also shows that the sections for failures and generation times are left
    // out entirely while nothing is recorded.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines.at(0).startsWith(QStringLiteral("Quintara ")));
    EXPECT_TRUE(lines.at(0).endsWith(QStringLiteral(" (build ?)")));
    EXPECT_TRUE(lines.at(1).startsWith(QStringLiteral("Linux: ")));
    EXPECT_TRUE(lines.at(2).startsWith(QStringLiteral("Machine: ")));
    EXPECT_EQ(lines.at(3), QStringLiteral("AI providers \u2014 Kling (fal.ai): not connected, ElevenLabs: not connected, "
                                          "Claude: connected"));
    // Each account is asked about once, in the order in which the providers are listed.
    EXPECT_EQ(askedAccounts, (QStringList{QStringLiteral("fal-api-key"), QStringLiteral("elevenlabs-api-key"),
                                          QStringLiteral("anthropic-api-key")}));
}

TEST_F(DiagnosticsReportTest, addsTheNewestFiveRedactedFailuresAndTheGenerationTimes)
{
    recordFailures(3);
    QString text = DiagnosticsReport::diagnostics(onlyKeys({}), clock);
    EXPECT_TRUE(text.contains(QStringLiteral("\n\nRecent render failures (redacted):\n2025-03-01T12:00:02 \u2014 other: failure 2 in [path]\n")));
    EXPECT_FALSE(text.contains(QStringLiteral("AI generation times")));
    EXPECT_FALSE(text.contains(QStringLiteral("ann")));
    EXPECT_FALSE(text.endsWith(u'\n'));

    recordFailures(4);
    RenderLog::recordGeneration(98, 5, clock);
    text = DiagnosticsReport::diagnostics(onlyKeys({}), clock);
    // Seven failures exist by now and five are shown, numbers 6 down to 2, so failure 1 must be
    // gone and failure 2 must be the last before the generation times.
    EXPECT_EQ(text.count(QStringLiteral("other: failure")), 5);
    EXPECT_TRUE(text.contains(QStringLiteral("(redacted):\n2025-03-01T12:00:06 \u2014 other: failure 6 in [path]\n")));
    EXPECT_FALSE(text.contains(QStringLiteral("failure 1 ")));
    // With a single generation of 98 seconds the median, minimum and maximum coincide, and 98
    // seconds reads as 1m 38s.
    EXPECT_TRUE(text.endsWith(QStringLiteral("failure 2 in [path]\n\nAI generation times:\n"
                                             "Kling today: 1 clip, median 1m 38s (min 98s, max 98s)")));
}

TEST_F(DiagnosticsReportTest, mailDraftCarriesSubjectAndBodyPercentEncoded)
{
    root.defaults().setString(QStringLiteral("supportEmailAddress"), QStringLiteral("help@example.org"));
    QList<QUrl> opened;
    const bool ok = DiagnosticsReport::openSupportEmail(onlyKeys({}), [&](const QUrl& url) {
        opened.append(url);
        return true;
    });
    EXPECT_TRUE(ok);
    ASSERT_EQ(opened.size(), 1);
    const QUrl& url = opened.front();
    EXPECT_EQ(url.scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(url.path(), QStringLiteral("help@example.org"));

    // The encoded form is checked because decoding would hide the difference: in a mailto link a
    // plus sign is a literal plus, so spaces have to be %20, and line feeds have to be %0A.
    const QByteArray encoded = url.toEncoded();
    EXPECT_TRUE(encoded.contains("?subject=Quintara%20problem%20report&body=Describe%20the%20problem%20%E2%80%94%20what"));
    EXPECT_TRUE(encoded.contains("expected%3A%0A%0A%0ASteps"));
    EXPECT_FALSE(encoded.contains('+'));

    const QUrlQuery query(url);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), QStringLiteral("Quintara problem report"));
    const QString body = query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded);
    const QString header = QStringLiteral("Describe the problem \u2014 what happened, and what you expected:\n\n\n"
                                          "Steps to reproduce (if you can):\n\n\n"
                                          "\u2014\u2014\u2014 diagnostics (no keys, files, or photos included) \u2014\u2014\u2014\n");
    // This call uses the default clock instead of the fake one. The texts still match because
    // nothing was recorded, so the report holds no time stamps.
    EXPECT_EQ(body, header + DiagnosticsReport::diagnostics(onlyKeys({})));
}

TEST_F(DiagnosticsReportTest, anOpenerThatFailsIsLogged)
{
    Log::Capture log;
    EXPECT_FALSE(DiagnosticsReport::openSupportEmail(onlyKeys({}), [](const QUrl&) { return false; }));
    EXPECT_TRUE(log.contains(QStringLiteral("Quintara: no mail application opened the problem report")));
}

TEST_F(DiagnosticsReportTest, withoutAnAddressTheDraftHasNoRecipient)
{
    // No address is set in this test, so the query has to follow the scheme directly.
    const QUrl url = DiagnosticsReport::supportEmailUrl(QStringLiteral("diagnostics"));
    ASSERT_TRUE(url.isValid());
    EXPECT_EQ(url.scheme(), QStringLiteral("mailto"));
    EXPECT_TRUE(url.path().isEmpty());
    EXPECT_TRUE(url.toEncoded().startsWith("mailto:?subject="));
}
