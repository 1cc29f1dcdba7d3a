/*
 * Sorts a path into still or video by looking up its lower-cased extension in a fixed set.
 */
#include "Models/Listing/MediaKind.h"

namespace MediaKinds {

const QSet<QString>& videoExtensions()
{
    static const QSet<QString> extensions = {QStringLiteral("mov"), QStringLiteral("mp4"), QStringLiteral("m4v")};
    return extensions;
}

MediaKind forPath(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    // Without a slash the index is −1 and the whole path is kept. Dropping folders first stops the
    // dot in "shoot.mov/front" from counting.
    const QStringView name = QStringView(path).mid(slash + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0)
        return MediaKind::still;
    const QString extension = name.mid(dot + 1).toString().toLower();
    return videoExtensions().contains(extension) ? MediaKind::video : MediaKind::still;
}

}  // namespace MediaKinds
