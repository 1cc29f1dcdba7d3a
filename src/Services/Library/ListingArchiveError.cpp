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
    return QStringLiteral("That doesn't look like a Quintara library (missing project.json).");
}
