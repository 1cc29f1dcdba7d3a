#pragma once

#include <QString>
#include <QUuid>

#include <optional>

// Clip files given to a listing's own imported-media folders, one folder per media item, the
// layout the store keeps imported media in: "<imported media>/<listing id>/<item id>/<name>".
namespace FileClaim {

// "<imported media>/<listing id>/<item id>"
QString itemFolder(const QUuid& listingID, const QUuid& itemID);

// Places the source in the item's folder under its own file name: a hard link where the volume
// allows (no second copy of a clip's data), else an atomic copy. The target, or none when the
// folder cannot be made or neither works.
std::optional<QString> claim(const QString& source, const QUuid& listingID, const QUuid& itemID);

// Removes the item's folder when `path` lies in it; anything elsewhere is left on disk.
void releaseIfOwned(const QString& path, const QUuid& listingID, const QUuid& itemID);

}  // namespace FileClaim
