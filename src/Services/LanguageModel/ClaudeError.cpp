/*
 * Makes the errors of a model call and words them for the user. The other factories start from of
 * and add only the fields their kind uses, and description reads those same fields back, so a
 * factory and its case in the switch have to change together.
 */
#include "Services/LanguageModel/ClaudeError.h"

#include "Services/VideoGenerator/APIErrorHelp.h"

// Status stays 0 and message stays empty, which is enough for kinds whose wording is fixed.
ClaudeError ClaudeError::of(Kind kind)
{
    ClaudeError error;
    error.kind = kind;
    return error;
}

ClaudeError ClaudeError::http(int status, const QString& message)
{
    ClaudeError error = of(Kind::http);
    error.status = status;
    error.message = message;
    return error;
}

ClaudeError ClaudeError::unreadable(const QString& reason)
{
    ClaudeError error = of(Kind::unreadableReply);
    error.message = reason;
    return error;
}

ClaudeError ClaudeError::fromHttp(const HttpError& transport)
{
    // A cancelled transfer gets its own kind so that isCancelled answers true for it; the
    // transport error is kept in both cases.
    ClaudeError error = of(transport.isCancelled() ? Kind::cancelled : Kind::transport);
    error.transportError = transport;
    return error;
}

ClaudeError ClaudeError::tooManyImages(qsizetype count, int limit)
{
    ClaudeError error = of(Kind::tooManyImages);
    // The full sentence is stored here because the count and the limit are not kept in fields of
    // their own; description returns it unchanged.
    error.message = QStringLiteral("This needs %1 pictures in one request, more than the %2 Claude accepts at once. "
                                   "Raise the limit in Settings or use fewer photos.")
                        .arg(count)
                        .arg(limit);
    return error;
}

QString ClaudeError::description() const
{
    // The switch has no default, so a compiler can warn when a new kind lacks a text.
    switch (kind) {
    case Kind::http:
        return APIErrorHelp::message(AIService::claude, status, message);
    case Kind::missingKey:
        return QStringLiteral("Add an Anthropic API key in Settings to describe photos.");
    case Kind::noPhotos:
        return QStringLiteral("This listing has no photos or video clips for Claude to look at.");
    case Kind::emptyResponse:
        return QStringLiteral("Claude returned an empty script.");
    case Kind::truncated:
        return QStringLiteral("Claude's response was cut off before it finished — try again with fewer photos.");
    case Kind::invalidKey:
        // Worded as the provider's own refusal of a key, since that is what it would have been.
        return APIErrorHelp::message(AIService::claude, 401, {});
    case Kind::unreadableReply:
        return QStringLiteral("Claude's reply could not be read (") + message + QStringLiteral(").");
    case Kind::transport:
        // The transport error's own description is used when there is no ready network message for
        // it.
        return APIErrorHelp::networkMessage(AIService::claude, transportError).value_or(transportError.description());
    case Kind::cancelled:
        return QStringLiteral("Cancelled");
    case Kind::tooManyImages:
        return message;
    }
    return {};
}
