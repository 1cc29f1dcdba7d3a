#pragma once

#include <QString>

// What the render log keeps of an error: a short category and a redacted detail. The errors
// themselves belong to the layers above; each caller picks the factory for its error's case, so
// the log never sees a provider's message, a photo's name or a file's path unredacted.
struct RenderFailure {
    QString category;
    QString detail;  // already redacted; may be empty

    // Image-to-video provider failures. The provider's message of a failed request is not kept.
    static RenderFailure requestFailed(int statusCode);
    static RenderFailure generationFailed(const QString& message);
    static RenderFailure badResponse(const QString& message);
    static RenderFailure missingKey();
    static RenderFailure rejectedKey();
    static RenderFailure rateLimited();
    static RenderFailure outOfCredits();
    static RenderFailure timedOut();

    // Render failures. Neither the image's file name nor the photo's name is kept.
    static RenderFailure imageLoadFailed();
    static RenderFailure clipGenerationFailed(const QString& underlying);
    static RenderFailure noPhotos();

    // Any transport failure of a web request.
    static RenderFailure network();
    // Everything else, with the error's own description.
    static RenderFailure other(const QString& description);

    bool operator==(const RenderFailure&) const = default;
};
