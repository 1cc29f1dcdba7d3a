/*
 * Makes and hashes the keys posters are stored under; one stat per key supplies the time that
 * hashing, comparison and the missing-file test rely on.
 */
#include "Features/MediaGrid/Tile/PosterKey.h"

#include "Features/Shared/LocalMediaPath.h"

#include <QFileInfo>
#include <QHashFunctions>

PosterKey PosterKey::of(const QString& path, MediaKind kind, double trimStart)
{
    PosterKey key{path, kind, trimStart, {}};
    // A stat never opens the file, so a pipe here costs nothing.
    if (LocalMediaPath::looksLocal(path))
        key.fileTime = QFileInfo(path).lastModified().toUTC();
    return key;
}

bool PosterKey::fileGone() const
{
    // The second test is needed because a path that is not local also keeps an invalid time.
    return !fileTime.isValid() && LocalMediaPath::looksLocal(path);
}

size_t qHash(const PosterKey& key, size_t seed)
{
    return qHashMulti(seed, key.path, int(key.kind), key.trimStart, key.fileTime.toMSecsSinceEpoch());
}
