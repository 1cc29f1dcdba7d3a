#pragma once

#include "Models/Listing/Project.h"

#include <QList>
#include <QString>

// The folders the application keeps listings' media in, and when one of them may go.
namespace LibraryFolders {

// Whether one of the listings keeps a claim (a folder, a medium, a cover picture) on folder or
// on anything below it. Links and ".." are resolved first, so a stored path that only says it
// lies elsewhere counts where it leads. A folder that is not there is used by nobody.
bool isUsed(const QString& folder, const QList<Project>& projects);

// Removes a folder that sits directly inside the imported-media folder once no listing of
// remaining uses it any more. Anything that resolves elsewhere (a user's folder, a link leading
// out, a path climbing out with "..") is left alone.
void removeIfUnused(const QString& storedPath, const QList<Project>& remaining);

}  // namespace LibraryFolders
