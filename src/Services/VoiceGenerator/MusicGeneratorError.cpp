/*
 * Builds the error value shared by the speech and music calls, words it for the user and decides
 * whether to retry. `kind` selects which fields count: statusCode and message for requestFailed,
 * `general` for errors taken over from the image-to-video code. In that last case retryDecision
 * and description defer to the wrapped error, except that description words network failures
 * itself.
 */
#include "Services/VoiceGenerator/MusicGeneratorError.h"

#include "Services/VideoGenerator/APIErrorHelp.h"

// `kind` stays at its default, general, which is what makes the wrapped error count.
MusicGeneratorError::MusicGeneratorError(VideoGeneratorError error)
    : general(std::move(error))
{
}

MusicGeneratorError MusicGeneratorError::requestFailed(int statusCode, const QString& message)
{
    MusicGeneratorError error = of(Kind::requestFailed);
    error.statusCode = statusCode;
    error.message = message;
    return error;
}

MusicGeneratorError MusicGeneratorError::of(Kind kind)
{
    MusicGeneratorError error;
    error.kind = kind;
    return error;
}

QString MusicGeneratorError::description() const
{
    switch (kind) {
    case Kind::requestFailed:
        return APIErrorHelp::message(AIService::elevenLabs, statusCode, message);
    case Kind::missingAPIKey:
        return QStringLiteral("No ElevenLabs API key is set. Add one in Settings (Ctrl+,) to generate music.");
    case Kind::invalidAPIKey:
        return QStringLiteral("The ElevenLabs API key was rejected. Check it in Settings (Ctrl+,).");
    case Kind::missingMusicPermission:
        return QStringLiteral("This ElevenLabs key can't generate music — it's missing the Music permission. In the "
                              "ElevenLabs dashboard, edit the key and enable Music access (or set it to \"Has access "
                              "to all\").");
    case Kind::general:
        // A transport failure names the service that could not be reached, not the video provider.
        if (general.kind == VideoGeneratorError::Kind::network)
            return APIErrorHelp::networkMessage(AIService::elevenLabs, general.transport)
                .value_or(general.transport.description());
        return general.description();
    }
    // The switch names each Kind and has no default, so a compiler can warn about a new one; this
    // return covers values outside the enum.
    return {};
}

RetryDecision retryDecision(const MusicGeneratorError& error)
{
    using Kind = MusicGeneratorError::Kind;
    switch (error.kind) {
    case Kind::requestFailed:
        // 503 is retried, 404 is not; an unset code of 0 also gives up.
        return error.statusCode >= 500 ? RetryDecision::retry : RetryDecision::giveUp;
    case Kind::missingAPIKey:
    case Kind::invalidAPIKey:
    case Kind::missingMusicPermission:
        return RetryDecision::giveUp;
    case Kind::general:
        return retryDecision(error.general);
    }
    return RetryDecision::giveUp;
}
