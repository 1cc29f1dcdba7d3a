/*
 * Builds the spoken names of media items from a kind word, the last part of the path and an
 * optional suffix; the two public forms differ only in the kind word's first letter.
 */
#include "Features/Shared/MediaItemName.h"

#include <QFileInfo>

namespace MediaItemName {

namespace {

QString named(const QString& kindWord, const QString& path, bool fileMissing)
{
    // Only the path's text is read, so a file that is gone is still named.
    QString name = kindWord + u' ' + QFileInfo(path).fileName();
    if (fileMissing)
        name += QStringLiteral(", file missing");
    return name;
}

}  // namespace

QString of(MediaKind kind, const QString& path, bool fileMissing)
{
    return named(kind == MediaKind::video ? QStringLiteral("Video") : QStringLiteral("Photo"), path, fileMissing);
}

QString following(MediaKind kind, const QString& path, bool fileMissing)
{
    return named(kind == MediaKind::video ? QStringLiteral("video") : QStringLiteral("photo"), path, fileMissing);
}

QString missingMark()
{
    return QStringLiteral("File missing");
}

}  // namespace MediaItemName
