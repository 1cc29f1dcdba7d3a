/*
 * Tells a cancelled import from a failed one, which only a file error can be, and words each cause
 * for the user; file and JSON errors bring their own text, so just the two archive causes are
 * phrased here.
 */
#include "Services/Library/ListingArchiveError.h"

bool ListingArchiveError::isCancelled() const
{
    const auto* file = std::get_if<FileError>(&reason);
    return file && file->isCancelled();
}

QString ListingArchiveError::description() const
{
    if (const auto* file = std::get_if<FileError>(&reason))
        return file->description();
    if (const auto* json = std::get_if<JsonError>(&reason))
        return json->description();
    if (const auto* tooMany = std::get_if<TooManyFiles>(&reason))
        return QStringLiteral("This archive's listing names %1 files; an archive can bring in at most %2, so nothing was imported.")
            .arg(tooMany->named)
            .arg(tooMany->limit);
    return QStringLiteral("That doesn't look like a Quintara library (missing project.json).");
}
