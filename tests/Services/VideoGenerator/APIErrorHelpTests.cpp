/*
 * Checks the sentences shown when a call to an AI service fails. message works from an HTTP status
 * and the service's own detail text, and an account without credits takes precedence over the
 * rules for single statuses. networkMessage covers requests that failed on the way, by the kind of
 * HttpError. The expected texts are written out in full, so a change of wording has to be made
 * here as well.
 */
#include "Services/VideoGenerator/APIErrorHelp.h"

#include <gtest/gtest.h>

using namespace APIErrorHelp;

namespace {

// A service added to the enum has to be added here by hand before the loops below cover it.
const AIService allServices[] = {AIService::elevenLabs, AIService::claude, AIService::fal};

}  // namespace

TEST(APIErrorHelp, ExhaustedAccountIsStatus402OrAMarkingWord)
{
    // Status 402 decides without any detail. Otherwise the words decide, in capitals or not: a 403
    // with "Exhausted balance" means an empty account, one with "Forbidden" doesn't. "Payment
    // Required" counts, but the looser "payment needed" isn't enough.
    const struct {
        int status;
        QString detail;
        bool exhausted;
    } cases[] = {
        {402, QString(), true},
        {400, QStringLiteral("Your credit balance is too low"), true},
        {403, QStringLiteral("Exhausted balance. Top up your balance at fal.ai/dashboard/billing"), true},
        {429, QStringLiteral("QUOTA exceeded"), true},
        {500, QStringLiteral("Payment Required"), true},
        {403, QStringLiteral("Forbidden"), false},
        {401, QStringLiteral("payment needed"), false},
        {400, QStringLiteral("Insufficient balance"), true},
        // A key without access is not an empty account, whatever words come with it.
        {403, QStringLiteral("Insufficient permissions for this model"), false},
        {400, QStringLiteral("insufficient_permissions: key lacks the billing scope"), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(indicatesNoCredits(c.status, c.detail), c.exhausted) << c.status << " " << c.detail.toStdString();
}

TEST(APIErrorHelp, OutOfCreditsOutranksTheStatusRules)
{
    EXPECT_EQ(message(AIService::fal, 402, QString()),
              QStringLiteral("Your fal (Kling) account appears to be out of credits. Add credits at "
                             "fal.ai/dashboard/billing, then try again."));
    // By its status alone this would read as a rejected request followed by the detail.
    EXPECT_EQ(message(AIService::claude, 400, QStringLiteral("Your credit balance is too low")),
              QStringLiteral("Your Claude account appears to be out of credits. Add credits at console.anthropic.com, "
                             "then try again."));
    for (AIService service : allServices)
        EXPECT_TRUE(message(service, 402, QString()).startsWith(QStringLiteral("Your ") + displayName(service)
                                                                + QStringLiteral(" account appears to be out")));
}

TEST(APIErrorHelp, SentencesByStatus)
{
    // The detail is trimmed, and one made only of blanks counts as missing, so the status number
    // is shown instead. It is quoted in the sentence for 400 and in the general one, but left out
    // for 403 and 503. Status 600 lies past the server errors and gets the general sentence, as do
    // 0 and 404.
    const struct {
        AIService service;
        int status;
        QString detail;
        QString text;
    } cases[] = {
        {AIService::claude, 400, QStringLiteral("  bad prompt\n"), QStringLiteral("Claude rejected the request: bad prompt")},
        {AIService::claude, 400, QStringLiteral("   "), QStringLiteral("Claude rejected the request (HTTP 400).")},
        {AIService::elevenLabs, 401, QString(),
         QStringLiteral("Your ElevenLabs API key was rejected or doesn't have access. Check it in Settings → API Keys.")},
        {AIService::fal, 403, QStringLiteral("Forbidden"),
         QStringLiteral("Your fal (Kling) API key was rejected or doesn't have access. Check it in Settings → API Keys.")},
        {AIService::claude, 408, QString(),
         QStringLiteral("Claude took too long to respond. Check your connection and try again.")},
        {AIService::elevenLabs, 429, QString(),
         QStringLiteral("ElevenLabs is rate-limiting requests right now. Wait a minute and try again.")},
        {AIService::claude, 503, QStringLiteral("overloaded"),
         QStringLiteral("Claude is having trouble on their end (HTTP 503) — it's not your setup. Try again shortly.")},
        {AIService::claude, 0, QStringLiteral("no response"), QStringLiteral("Claude request failed (HTTP 0): no response")},
        {AIService::fal, 404, QString(), QStringLiteral("fal (Kling) request failed (HTTP 404).")},
        {AIService::fal, 600, QString(), QStringLiteral("fal (Kling) request failed (HTTP 600).")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(message(c.service, c.status, c.detail), c.text);
}

TEST(APIErrorHelp, LongDetailsAreCutToTheirFirst160CharactersAsSeen)
{
    const QString long200 = QString(200, QLatin1Char('x'));
    EXPECT_EQ(message(AIService::claude, 400, long200),
              QStringLiteral("Claude rejected the request: ") + QString(160, QLatin1Char('x')) + QStringLiteral("…"));
    // Exactly 160 characters pass whole and without an ellipsis, which appears only once something
    // has been cut off.
    EXPECT_EQ(message(AIService::claude, 400, QString(160, QLatin1Char('y'))),
              QStringLiteral("Claude rejected the request: ") + QString(160, QLatin1Char('y')));

    // An accented letter written as letter plus combining mark is one character to the reader.
    QString accented;
    for (int i = 0; i < 170; ++i)
        accented += QStringLiteral("e\u0301");
    const QString shown = message(AIService::claude, 418, accented);
    // The 170 letters take two code units each, 340 in all. The first 160 letters are therefore
    // 320 units; a cut at 160 units would show only 80 letters.
    EXPECT_EQ(shown, QStringLiteral("Claude request failed (HTTP 418): ") + accented.left(320) + QStringLiteral("…"));

    // Emoji outside the basic plane, with skin tones, joiners and flags, are one character each.
    for (const QString& emoji : {QStringLiteral("😀"), QStringLiteral("👍🏽"), QStringLiteral("👩‍👩‍👧"),
                                 QStringLiteral("🇨🇦")}) {
        // With 159 letters in front, the first emoji is character 160 and the second is 161, so
        // the cut must fall between them. The family alone takes 8 code units, and a cut at unit
        // 160 would split it.
        const QString prefix(159, QLatin1Char('a'));
        EXPECT_EQ(message(AIService::claude, 400, prefix + emoji + emoji),
                  QStringLiteral("Claude rejected the request: ") + prefix + emoji + QStringLiteral("…"))
            << emoji.toStdString();
    }
}

TEST(APIErrorHelp, TransportFailures)
{
    for (AIService service : allServices) {
        // This sentence names no service, so it is the same for the whole list.
        EXPECT_EQ(networkMessage(service, HttpError{HttpError::Kind::transport, {}, {}}),
                  QStringLiteral("You appear to be offline. Check your internet connection and try again."));
    }
    EXPECT_EQ(networkMessage(AIService::claude, HttpError{HttpError::Kind::timedOut, {}, {}}),
              QStringLiteral("The request to Claude timed out. Check your connection and try again."));
    EXPECT_EQ(networkMessage(AIService::elevenLabs, HttpError{HttpError::Kind::cannotConnect, {}, {}}),
              QStringLiteral("Couldn't reach ElevenLabs. Check your connection and try again."));
    // These kinds have no sentence of their own, and the empty result leaves the wording to the
    // caller.
    for (HttpError::Kind kind : {HttpError::Kind::badRequest, HttpError::Kind::secureConnectionFailed,
                                 HttpError::Kind::cancelled, HttpError::Kind::tooLarge})
        EXPECT_EQ(networkMessage(AIService::fal, HttpError{kind, {}, {}}), std::nullopt);
}
