/*
 * Feeds made-up failures to the error texts and the retry rules and judges what comes back. The
 * status, network and credit groups call APIErrorHelp and VideoGeneratorError directly, while the
 * retry group drives withRetry with scripted operations and counts the calls. The groups run in a
 * fixed order and the first failing check ends the run, so later groups give no result after a
 * failure. The failure log is tested last. It shares the caller's clock with the retries.
 */
#include "SelfTest/ErrorHelpSelfTest.h"

#include "SelfTest/SelfTestFrame.h"
#include "Services/VideoGenerator/APIErrorHelp.h"
#include "Services/VideoGenerator/VideoGeneratorError.h"
#include "Services/VideoGenerator/WithRetry.h"
#include "Support/RenderFailure.h"
#include "Support/RenderLog.h"

#include <QList>
#include <QString>

#include <expected>
#include <functional>

namespace SelfTest {

namespace {

// The service, status and detail go to APIErrorHelp::message, and holds judges the text that comes
// back. Since holds is a predicate and not an expected string, a row can pin one phrase and leave
// the wording around it free to change.
struct StatusText {
    QString fact;
    AIService service;
    int status;
    QString detail;
    std::function<bool(const QString& text)> holds;
};

// Copies the phrase into the returned predicate, which is called after the argument is gone. The
// match is case-sensitive; the rate-limit row lowers the text first instead of using this.
std::function<bool(const QString&)> saying(const QString& phrase)
{
    return [phrase](const QString& text) { return text.contains(phrase); };
}

int checkStatusTexts()
{
    // Keeps what stands before the first slash of the billing page: "host/path" gives "host", and
    // a page without a slash is kept whole. The 402 row therefore does not depend on the path.
    const QString falBilling = APIErrorHelp::billingPage(AIService::fal).section(u'/', 0, 0);
    const QList<StatusText> cases{
        {QString::fromUtf8("401 → check your API key"), AIService::fal, 401, {}, saying(QStringLiteral("API key"))},
        {QString::fromUtf8("403 → check your API key"), AIService::claude, 403, {}, saying(QStringLiteral("API key"))},
        {QString::fromUtf8("429 → rate-limited"), AIService::fal, 429, {},
         [](const QString& text) { return text.toLower().contains(QStringLiteral("rate-limit")); }},
        {QString::fromUtf8("402 → out of credits + fal top-up URL"), AIService::fal, 402, {},
         [falBilling](const QString& text) {
             // Every string contains the empty string, so without the isEmpty test a missing
             // billing page would let this row pass.
             return text.contains(QStringLiteral("out of credits")) && !falBilling.isEmpty() && text.contains(falBilling);
         }},
        {QString::fromUtf8("credit-balance detail → out of credits (any status)"), AIService::claude, 400,
         QStringLiteral("Your credit balance is too low"), saying(QStringLiteral("out of credits"))},
        {QString::fromUtf8("quota detail → out of credits (ElevenLabs)"), AIService::elevenLabs, 400,
         QStringLiteral("quota exceeded"), saying(QStringLiteral("out of credits"))},
        {QString::fromUtf8("5xx → it's their service, not your setup"), AIService::fal, 500, {},
         saying(QStringLiteral("their end"))},
        {QString::fromUtf8("400 → keeps actionable detail"), AIService::claude, 400, QStringLiteral("bad prompt"),
         saying(QStringLiteral("bad prompt"))},
        {QStringLiteral("ElevenLabs failures say ElevenLabs, not fal"), AIService::elevenLabs, 401, {},
         [](const QString& text) { return text.contains(QStringLiteral("ElevenLabs")) && !text.contains(QStringLiteral("fal")); }},
    };
    for (const StatusText& c : cases)
        if (!check(c.holds(APIErrorHelp::message(c.service, c.status, c.detail)), c.fact))
            return 1;
    return 0;
}

int checkNetworkTexts()
{
    const auto offline = APIErrorHelp::networkMessage(AIService::fal, HttpError{HttpError::Kind::transport, {}, {}});
    // The optional is tested before it is read, so a missing message fails the check instead of
    // dereferencing an empty optional.
    if (!check(offline && offline->contains(QStringLiteral("offline")), QString::fromUtf8("offline → 'offline' message")))
        return 1;
    const auto late = APIErrorHelp::networkMessage(AIService::claude, HttpError{HttpError::Kind::timedOut, {}, {}});
    if (!check(late && late->toLower().contains(QStringLiteral("timed out")), QString::fromUtf8("timeout → 'timed out' message")))
        return 1;
    // Refused before anything was sent: not the network's doing, so the caller words it.
    const auto refused = APIErrorHelp::networkMessage(AIService::fal, HttpError{HttpError::Kind::badRequest, {}, {}});
    if (!check(!refused, QString::fromUtf8("non-network error → nil (caller falls back)")))
        return 1;
    return 0;
}

// Status alone does not settle a 403: with "Exhausted balance" it must count as no credits, with
// "Forbidden" it must not. A 402 must count even when the detail is empty.
int checkCreditWording()
{
    const QString exhausted = QStringLiteral("Exhausted balance. Top up your balance at %1.")
                                  .arg(APIErrorHelp::webAddress(AIService::fal));
    if (!check(APIErrorHelp::indicatesNoCredits(403, exhausted), QString::fromUtf8("fal 403 'Exhausted balance' → out of credits")))
        return 1;
    if (!check(APIErrorHelp::indicatesNoCredits(402, QString()), QString::fromUtf8("bare 402 → out of credits")))
        return 1;
    if (!check(!APIErrorHelp::indicatesNoCredits(403, QStringLiteral("Forbidden")),
               QString::fromUtf8("plain 403 → NOT out of credits (key problem, not money)")))
        return 1;
    const QString outOfCredits = VideoGeneratorError::of(VideoGeneratorError::Kind::outOfCredits).description();
    if (!check(outOfCredits.contains(APIErrorHelp::billingPage(AIService::fal)),
               QStringLiteral("outOfCredits message carries the top-up URL")))
        return 1;
    return 0;
}

using Attempt = std::expected<QString, VideoGeneratorError>;

// genFailedRetries is the number of extra calls allowed after generationFailed, so 1 permits two
// calls and 0 permits one. The attempts given to holds is the number of calls made; it tells a
// capped re-roll from no re-roll, since both end in an error.
struct RetryCase {
    QString fact;
    int genFailedRetries;
    std::function<Attempt(int attempt)> operation;
    std::function<bool(const Attempt& result, int attempts)> holds;
};

int checkRetries(Clock& clock)
{
    const auto generationFailed = [](const char* message) {
        return std::unexpected(VideoGeneratorError::generationFailed(QString::fromLatin1(message)));
    };
    const QList<RetryCase> cases{
        {QString::fromUtf8("generationFailed → one re-roll recovers (2 attempts)"), 1,
         [&](int attempt) -> Attempt {
             // The lambda needs its declared return type: one branch gives an unexpected and the
             // other a QString, and both convert to Attempt.
             if (attempt == 1)
                 return generationFailed("flaky");
             return QStringLiteral("ok");
         },
         [](const Attempt& result, int attempts) { return result && *result == QStringLiteral("ok") && attempts == 2; }},
        {QStringLiteral("generationFailed re-roll is capped (2 attempts then throw)"), 1,
         [&](int) -> Attempt { return generationFailed("always"); },
         [](const Attempt& result, int attempts) { return !result && attempts == 2; }},
        {QStringLiteral("generationFailed is not retried by default (no re-roll)"), 0,
         [&](int) -> Attempt { return generationFailed("once"); },
         [](const Attempt& result, int attempts) { return !result && attempts == 1; }},
        {QStringLiteral("invalidAPIKey throws immediately (no retry)"), 1,
         [](int) -> Attempt { return std::unexpected(VideoGeneratorError::of(VideoGeneratorError::Kind::invalidAPIKey)); },
         [](const Attempt& result, int attempts) { return !result && attempts == 1; }},
    };
    for (const RetryCase& c : cases) {
        // Starts again at zero for each row and is raised before the operation sees it, so the
        // first call gets 1. In the first row call 1 fails, call 2 returns "ok", and holds sees a
        // value with attempts at 2.
        int attempts = 0;
        const Attempt result = awaitValue([&] {
            // The second and third rows both fail on every call and differ only in
            // genFailedRetries, so their expected 2 and 1 calls come from that argument.
            return withRetry(clock, 3, c.genFailedRetries, {}, [&] { return c.operation(++attempts); });
        });
        if (!check(c.holds(result, attempts), c.fact))
            return 1;
    }
    return 0;
}

}  // namespace

int runErrorHelp(Clock& clock)
{
    if (const int status = checkStatusTexts())
        return status;
    if (const int status = checkNetworkTexts())
        return status;
    if (const int status = checkCreditWording())
        return status;
    if (const int status = checkRetries(clock))
        return status;
    // The message carries a file name that the summary must leave out. The entry has to be
    // recorded before the summary is read.
    RenderLog::recordFailure(RenderFailure::generationFailed(QStringLiteral("clip for IMG_4821.jpg failed")),
                             QStringLiteral("16x9"), clock);
    // An absent summary becomes an empty string, which then fails on the missing category; testing
    // only for the absent file name would let it pass.
    const QString summary = RenderLog::recentSummary(5).value_or(QString());
    if (!check(summary.contains(QStringLiteral("AI generation failed")) && !summary.contains(QStringLiteral("IMG_4821")),
               QStringLiteral("RenderLog records the category but redacts the filename")))
        return 1;
    print(QStringLiteral("API error-help self-test passed."));
    return 0;
}

}  // namespace SelfTest
