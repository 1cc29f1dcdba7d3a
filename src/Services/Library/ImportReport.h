#pragma once

#include "Support/ImageLoader.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QUuid>

#include <optional>
#include <utility>

// A picked or found file that an import left out, by its file name, with why: one the program
// cannot read, or one never opened since its kind is neither photo nor clip (`byKind`).
struct ImportRefusal {
    QString fileName;
    QString reason;
    bool byKind = false;

    bool operator==(const ImportRefusal&) const = default;
};

// The result of one import, for the status line.
struct ImportReport {
    std::optional<QUuid> projectID;  // the listing made or added to; none when nothing was added
    int photos = 0;
    int videos = 0;
    QMap<QString, int> skipped;  // lower-case extension, or "unreadable", to a count
    QList<ImportRefusal> refused;  // every file counted in skipped, and every other left out, named

    // "Added 3 items. Skipped 2: 1 .txt, 1 unreadable."; none when items were added and
    // nothing was skipped, as the caller words that confirmation itself.
    static std::optional<QString> describe(int added, const QMap<QString, int>& skipped);
    // The same with the skipped counts in the order they were first met, which breaks ties.
    static std::optional<QString> describe(int added, const QList<std::pair<QString, int>>& skipped);
    // "Added 3 items.", the summary's first sentence.
    static QString addedText(int added);
    // The summary followed by one line per refused file, "clip3.mp4 cannot be read: …" or
    // "voice.m4a is left out: …"; past a handful of names, how many more there are.
    static QString withRefusals(const QString& summary, const QList<ImportRefusal>& refused);
    // The files a scan passed over by their names (empty media, other kinds of file) or by what
    // they are (pipes, links in a folder), named with why, in the order the scan met them.
    static QList<ImportRefusal> passedOver(const QList<ImageLoader::PassedOver>& files);
};
