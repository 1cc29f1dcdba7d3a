/*
 * Turns a provider failure into a sentence the user can act on. A reply that carried an HTTP
 * status goes through message, which looks for signs of an empty account first and only then at
 * the status itself. A request that failed in transport goes through networkMessage, which may
 * decline and leave the wording to its caller. The names and addresses come from the small lookups
 * above them, so a provider is spelled the same way in both kinds of sentence.
 */
#include "Services/VideoGenerator/APIErrorHelp.h"

#include <QTextBoundaryFinder>

#include <array>

namespace {

// Cut to the first `limit` characters as the user sees them (grapheme clusters), marking the cut.
QString trimmedAndCut(const QString& detail, int limit = 160)
{
    // Trimming comes first so that a detail of nothing but whitespace ends up empty, which message
    // tests to choose its wording without a detail.
    const QString trimmed = detail.trimmed();
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, trimmed);
    int clusters = 0;
    while (finder.toNextBoundary() != -1) {
        // The position is an index in UTF-16 units and can be larger than the limit when a cluster
        // spans several units. A text of exactly 160 clusters ends at trimmed.size(), so it comes
        // back whole and without the ellipsis; the 161st cluster is what brings the cut.
        if (++clusters == limit) {
            const qsizetype end = finder.position();
            return end < trimmed.size() ? trimmed.left(end) + QStringLiteral("…") : trimmed;
        }
    }
    return trimmed;
}

}  // namespace

namespace APIErrorHelp {

QString displayName(AIService service)
{
    switch (service) {
    case AIService::elevenLabs: return QStringLiteral("ElevenLabs");
    case AIService::claude: return QStringLiteral("Claude");
    case AIService::fal: return QStringLiteral("fal (Kling)");
    }
    return {};
}

QString webAddress(AIService service)
{
    switch (service) {
    case AIService::elevenLabs: return QStringLiteral("elevenlabs.io");
    case AIService::claude: return QStringLiteral("console.anthropic.com");
    case AIService::fal: return QStringLiteral("fal.ai");
    }
    return {};
}

QString billingPage(AIService service)
{
    // fal gives "fal.ai/dashboard/billing"; the other two fall back to the bare host.
    if (service == AIService::fal)
        return webAddress(service) + QStringLiteral("/dashboard/billing");
    return webAddress(service);
}

bool indicatesNoCredits(int status, const QString& detail)
{
    // Status 402 decides on its own, before the detail is read, so even a text about permissions
    // cannot overrule it.
    if (status == 402)
        return true;
    static const std::array<QString, 7> words = {
        QStringLiteral("credit"),  QStringLiteral("quota"),            QStringLiteral("insufficient"),
        QStringLiteral("balance"), QStringLiteral("billing"),          QStringLiteral("payment required"),
        QStringLiteral("exhausted"),
    };
    const QString lower = detail.toLower();
    // "Insufficient permissions" is a key without access, not an empty account; the words would
    // otherwise send the user off to buy credits they do not need.
    if (lower.contains(QStringLiteral("permission")))
        return false;
    // These are substring matches on the lowered text, so "Insufficient_Quota" matches and so does
    // "credits".
    for (const QString& word : words)
        if (lower.contains(word))
            return true;
    return false;
}

QString message(AIService service, int status, const QString& detail)
{
    const QString name = displayName(service);
    const QString code = QString::number(status);
    // This has to stay ahead of the status branches. A 429 whose detail says "quota exceeded" gets
    // the out-of-credits sentence here; below, it would be told to wait a minute.
    if (indicatesNoCredits(status, detail))
        return QStringLiteral("Your ") + name + QStringLiteral(" account appears to be out of credits. Add credits at ")
            + billingPage(service) + QStringLiteral(", then try again.");
    if (status == 400) {
        const QString shown = trimmedAndCut(detail);
        return shown.isEmpty() ? name + QStringLiteral(" rejected the request (HTTP 400).")
                               : name + QStringLiteral(" rejected the request: ") + shown;
    }
    if (status == 401 || status == 403)
        return QStringLiteral("Your ") + name
            + QStringLiteral(" API key was rejected or doesn't have access. Check it in Settings → API Keys.");
    if (status == 408)
        return name + QStringLiteral(" took too long to respond. Check your connection and try again.");
    if (status == 429)
        return name + QStringLiteral(" is rate-limiting requests right now. Wait a minute and try again.");
    if (status >= 500 && status <= 599)
        return name + QStringLiteral(" is having trouble on their end (HTTP ") + code
            + QStringLiteral(") — it's not your setup. Try again shortly.");
    // Statuses without a branch of their own land here, for example 404 or 422, and show the code
    // together with the shortened detail.
    const QString shown = trimmedAndCut(detail);
    if (shown.isEmpty())
        return name + QStringLiteral(" request failed (HTTP ") + code + QStringLiteral(").");
    return name + QStringLiteral(" request failed (HTTP ") + code + QStringLiteral("): ") + shown;
}

std::optional<QString> networkMessage(AIService service, const HttpError& error)
{
    switch (error.kind) {
    case HttpError::Kind::transport:
        // The connection went away under the request: the user's network, as far as we can tell.
        return QStringLiteral("You appear to be offline. Check your internet connection and try again.");
    case HttpError::Kind::timedOut:
        return QStringLiteral("The request to ") + displayName(service)
            + QStringLiteral(" timed out. Check your connection and try again.");
    case HttpError::Kind::cannotConnect:
        return QStringLiteral("Couldn't reach ") + displayName(service)
            + QStringLiteral(". Check your connection and try again.");
    // The kinds are listed instead of using a default label, so a compiler that checks switches
    // can point out a newly added kind.
    case HttpError::Kind::badRequest:
    case HttpError::Kind::secureConnectionFailed:
    case HttpError::Kind::cancelled:
    case HttpError::Kind::tooLarge:
        return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace APIErrorHelp
