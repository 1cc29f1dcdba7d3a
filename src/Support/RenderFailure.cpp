/*
 * Turns each kind of render error into a fixed category and, where the error brings free text, a
 * detail that has passed through Redaction::redact. Such text reaches the result only through that
 * call, so it is redacted and cut to length before a caller can log or store it. The other
 * factories leave the detail empty.
 */
#include "Support/RenderFailure.h"

#include "Support/Redaction.h"

namespace {

// Shared by generationFailed and clipGenerationFailed, so both read as one category in the log.
const QString kGenerationFailed = QStringLiteral("AI generation failed");

}  // namespace

RenderFailure RenderFailure::requestFailed(int statusCode)
{
    // Only the number is kept: status 503 gives "request failed (503)".
    return {QStringLiteral("request failed (%1)").arg(statusCode), {}};
}

RenderFailure RenderFailure::generationFailed(const QString& message)
{
    return {kGenerationFailed, Redaction::redact(message)};
}

RenderFailure RenderFailure::badResponse(const QString& message)
{
    return {QStringLiteral("bad response"), Redaction::redact(message)};
}

RenderFailure RenderFailure::missingKey() { return {QStringLiteral("no key set"), {}}; }
RenderFailure RenderFailure::rejectedKey() { return {QStringLiteral("rejected key"), {}}; }
RenderFailure RenderFailure::rateLimited() { return {QStringLiteral("rate limited"), {}}; }
RenderFailure RenderFailure::outOfCredits() { return {QStringLiteral("out of credits"), {}}; }
RenderFailure RenderFailure::timedOut() { return {QStringLiteral("timed out"), {}}; }
RenderFailure RenderFailure::imageLoadFailed() { return {QStringLiteral("image load failed"), {}}; }

RenderFailure RenderFailure::clipGenerationFailed(const QString& underlying)
{
    return {kGenerationFailed, Redaction::redact(underlying)};
}

RenderFailure RenderFailure::noPhotos() { return {QStringLiteral("no photos"), {}}; }
RenderFailure RenderFailure::network() { return {QStringLiteral("network"), {}}; }

RenderFailure RenderFailure::other(const QString& description)
{
    return {QStringLiteral("other"), Redaction::redact(description)};
}
