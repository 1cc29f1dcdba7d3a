#pragma once

#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

// Every folder the application keeps for itself, the output folder of a listing, and safe
// file names. Nothing is cached: each call asks the platform and the settings afresh.
namespace AppPaths {

// "<application support>/Quintara"
QString applicationFolder();
QString musicLibrary();
QString renderCache();
QString brandAssets();
QString importedMedia();
// "<imported media>/<listing id, upper-case UUID text>"
QString libraryMedia(const QUuid& listingID);
// "<caches>/Quintara/Temporary": the intermediate files of renders. Made on demand, readable by
// the user alone, so no other account can read or plant a file a render is about to use.
// Empty when it cannot be made.
QString temporaryFolder();
// A fresh file name in the temporary folder: "<prefix>-<UUID>.<extension>"; empty without one.
QString temporaryFile(const QString& prefix, const QString& extension);
// "<movies>/Quintara", the default output folder
QString moviesFolder();
// The output base folder, then the listing's folder named from its address.
QString outputFolder(const QString& address);

// Creates the application folder, "Music", "RenderCache", "BrandAssets" and the movies folder;
// a folder that cannot be made is skipped.
void ensureStandardFolders();
// Makes a store's folder before it is written: the standard folders too when it is the
// application folder itself. A failure shows as the write's own error.
void ensureStoreFolder(const QString& folder);

// Replaces / : \ | < > " ? * by "-" and trims white space (not line breaks) at both ends.
// A name made only of dots would climb out of its folder, so its dots become "-" as well; a
// name's leading dots, which would hide it, go. At most 255 bytes, cut where a character ends.
QString safeFileComponent(const QString& text);
// `stem` then `end` (an extension, a number that keeps names apart) as one name of at most 255
// bytes: the stem cut where a character ends, the end kept whole.
QString fittedName(const QString& stem, const QString& end);

using FileExists = std::function<bool(const QString&)>;

// Where a stored path that points into an application folder other than root would move to,
// judged on its spelling alone (no file is looked at): none for a path into no application
// folder, into root itself, or one that climbs out of it.
std::optional<QString> healingCandidate(const QString& path, const QString& root);

// Re-roots a stored path that points into an older copy of the application folder onto root
// (the current application folder when none), when the file is gone from the old place and
// exists in the new one. Never leaves root. Looks at the disk only for a healing candidate.
std::optional<QString> healedPath(const QString& path, const std::optional<QString>& root = std::nullopt,
                                  const FileExists& fileExists = {});

}  // namespace AppPaths
