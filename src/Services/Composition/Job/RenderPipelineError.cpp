/*
 * Turns a render error into the sentence a person reads. The text is chosen by the kind, with the
 * name, reason or file list filled in; failed and outOfCredits pass their reason through as it
 * stands. A folder failure is worded on creation and stored as failed, so description() returns it
 * unchanged.
 */
#include "Services/Composition/Job/RenderPipelineError.h"

#include <QDir>

QString RenderPipelineError::description() const
{
    switch (kind) {
    case Kind::imageLoadFailed:
        // Both values go in with one arg call, so a percent sequence in a file name is not taken
        // for a marker.
        return QStringLiteral("Could not load image %1: %2.").arg(name, underlying.isEmpty() ? noPictureReason() : underlying);
    case Kind::clipGenerationFailed:
        return QStringLiteral("AI clip for %1 failed: %2").arg(name, underlying);
    case Kind::noPhotos:
        // An empty cut shares this kind with an empty project; only the name tells them apart.
        if (!name.isEmpty())
            return QStringLiteral("The %1 cut has no shots to render.").arg(name);
        return QStringLiteral("The project has no photos to render.");
    case Kind::cancelled:
        return QStringLiteral("The render was cancelled.");
    case Kind::failed:
    case Kind::outOfCredits:
        return underlying;
    case Kind::filesMissing:
        if (files.size() == 1)
            return QStringLiteral("%1 is missing: it was renamed, moved or deleted since it was added. Put it back or "
                                  "remove it from the film, then render again.")
                .arg(files.first());
        return QStringLiteral("%1 files are missing: %2. They were renamed, moved or deleted since they were added. Put "
                              "them back or remove them from the film, then render again.")
            .arg(files.size())
            .arg(files.join(QStringLiteral(", ")));
    }
    return underlying;
}

RenderPipelineError RenderPipelineError::folderNotCreated(const QString& path, const QString& reason)
{
    return failed(QStringLiteral("The folder “%1” could not be created: %2.").arg(QDir::toNativeSeparators(path), reason));
}
