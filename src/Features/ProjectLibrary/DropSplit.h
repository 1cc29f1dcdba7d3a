#pragma once

#include <QList>
#include <QStringList>
#include <QUrl>

// What a drop from a file manager holds, in drop order: folders, and every other item as a loose
// file. What kind of file an item is does not matter here; the import decides what is media.
// Addresses that are not local files, or name nothing that exists, are left out.
struct DropSplit {
    QStringList folders;
    QStringList looseFiles;
    int ignored = 0;

    static DropSplit of(const QList<QUrl>& urls);

    // Nothing to take: the drop is refused.
    bool isEmpty() const { return folders.isEmpty() && looseFiles.isEmpty(); }

    bool operator==(const DropSplit&) const = default;
};
