#include "Features/Shared/LocalMediaPath.h"

#include "Platform/Files/RegularFile.h"

namespace LocalMediaPath {

bool looksLocal(const QString& path)
{
    // Only "/…" is absolute here; ":/…" (a Qt resource) and "scheme:…" are not.
    return path.startsWith(QLatin1Char('/')) && !path.contains(QChar(0));
}

bool readable(const QString& path)
{
    return looksLocal(path) && RegularFile::check(path).has_value();
}

}  // namespace LocalMediaPath
