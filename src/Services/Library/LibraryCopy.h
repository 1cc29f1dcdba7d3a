#pragma once

#include "Platform/FileRef.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <stop_token>

// The file work of copying a listing's media into the library and of checking such copies.
// Blocking: call it on a worker. Touches no store state.
namespace LibraryCopy {

// One media item as the copy sees it.
struct Item {
    QUuid id;
    QString path;

    bool operator==(const Item&) const = default;
};

// One source file and the copy that should match it.
struct Pair {
    QString original;
    QString copy;

    bool operator==(const Pair&) const = default;
};

// "<dir>/<item id, upper-case UUID text>/<the source's file name>"
QString destination(const QString& dir, const QUuid& itemID, const QString& sourcePath);

// A regular file with a media extension, also where a link points. A path from a listing, which
// may come from someone else's archive, can never make the copy read a device, a pipe, a folder
// or an arbitrary file.
bool isCopyableSource(const QString& path);

// Puts a complete copy of source at destination and answers whether one is there now. An
// existing destination counts only when its size matches the source's (or the source is gone:
// a file under a destination name is always complete, since copies are renamed into place only
// once written); any other is replaced. A source that already is its destination stays.
// `why`, when given, is told the reason a copy could not be made.
bool place(const QString& source, const QString& destination, std::stop_token stop = {}, QString* why = nullptr);

// Copies under a temporary name and moves the copy into place only when it is complete, so an
// interrupted copy never leaves a partial file under the destination name.
bool copyFile(const QString& source, const QString& destination, std::stop_token stop = {}, QString* why = nullptr);

// An item whose copy could not be made, and the system's reason.
struct Failure {
    QUuid id;
    QString fileName;
    QString reason;

    bool operator==(const Failure&) const = default;
};

// Copies each item into "<dir>/<item id>/<file name>" in order, holding access to the folders
// meanwhile; answers where each copied item's copy lies. A stop ends the run before its next
// item and removes dir with everything in it. An item whose copy could not be made leaves no
// folder of its own behind and goes into `failures` when given, unless its source is gone.
QHash<QUuid, QString> run(const QList<Item>& items, const QList<FileRef>& folderRefs, const QString& dir,
                          std::stop_token stop = {}, QList<Failure>* failures = nullptr);

// The file names of the sources whose copy does not match them, in pair order: unreadable files,
// an empty source, differing sizes or differing content (the whole of it, by SHA-256).
QStringList verify(const QList<Pair>& pairs);

}  // namespace LibraryCopy
