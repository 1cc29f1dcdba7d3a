/*
 * Builds the error values of the video back ends and turns them into text for the user. The
 * factories start from of(), so fields they don't set keep their defaults, and submitted stays
 * false until a caller sets it. description() picks the text by kind alone and reads the other
 * fields only where that kind uses them.
 */
#include "Services/VideoGenerator/VideoGeneratorError.h"

#include "Services/VideoGenerator/APIErrorHelp.h"

VideoGeneratorError VideoGeneratorError::requestFailed(int statusCode, const QString& message)
{
    VideoGeneratorError error = of(Kind::requestFailed);
    error.statusCode = statusCode;
    // Kept raw; description() hands it to APIErrorHelp together with the status.
    error.message = message;
    return error;
}

VideoGeneratorError VideoGeneratorError::generationFailed(const QString& message)
{
    VideoGeneratorError error = of(Kind::generationFailed);
    error.message = message;
    return error;
}

VideoGeneratorError VideoGeneratorError::badResponse(const QString& message)
{
    VideoGeneratorError error = of(Kind::badResponse);
    error.message = message;
    return error;
}

VideoGeneratorError VideoGeneratorError::localFailure(const QString& description)
{
    VideoGeneratorError error = of(Kind::localFailure);
    error.message = description;
    return error;
}

VideoGeneratorError VideoGeneratorError::of(Kind kind)
{
    VideoGeneratorError error;
    error.kind = kind;
    return error;
}

VideoGeneratorError VideoGeneratorError::fromHttp(const HttpError& http)
{
    // A cancelled request gets its own kind, so it reads as a stop and retryDecision gives up on
    // it. The transport error is stored in both cases.
    VideoGeneratorError error = of(http.isCancelled() ? Kind::cancelled : Kind::network);
    error.transport = http;
    return error;
}

QString VideoGeneratorError::description() const
{
    switch (kind) {
    case Kind::requestFailed:
        return APIErrorHelp::message(AIService::fal, statusCode, message);
    case Kind::generationFailed:
        return QStringLiteral("Generation failed: ") + message;
    case Kind::badResponse:
        return QStringLiteral("Unexpected AI video response: ") + message;
    // From here the text is fixed for several kinds, and a message set on such an error is not
    // shown.
    case Kind::missingAPIKey:
        return QStringLiteral("No AI video key is set. Add one in Settings (Ctrl+,).");
    case Kind::invalidAPIKey:
        return QStringLiteral("The AI video key was rejected. Check it in Settings (Ctrl+,).");
    case Kind::rateLimited:
        return QStringLiteral("The AI video provider is rate-limiting requests. Try again in a minute.");
    case Kind::outOfCredits:
        return QStringLiteral("Your ") + APIErrorHelp::displayName(AIService::fal)
            + QStringLiteral(" account is out of credits. Add credits at ") + APIErrorHelp::billingPage(AIService::fal)
            + QStringLiteral(", then resume.");
    // The wording warns of a possible charge whatever submitted says, since this text does not
    // consult it.
    case Kind::timedOut:
        return QStringLiteral("Generation timed out waiting for the AI video provider. The job may still finish "
                              "(and bill) on their side — check your ")
            + APIErrorHelp::webAddress(AIService::fal) + QStringLiteral(" dashboard, then retry when ready.");
    case Kind::network:
        // The transport error's own description steps in when APIErrorHelp has no message for it.
        return APIErrorHelp::networkMessage(AIService::fal, transport).value_or(transport.description());
    case Kind::cancelled:
        return QStringLiteral("Cancelled.");
    case Kind::localFailure:
        return message;
    }
    // Only a kind no case handles gets here.
    return {};
}
