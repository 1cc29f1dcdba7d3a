#pragma once

#include "Models/Listing/MediaKind.h"

#include <QDateTime>
#include <QString>

#include <cstddef>

// What a poster is made from: the file, its kind, the trim start (a video's poster is the frame
// there) and the file's modification time, so an edited file gets a fresh poster.
struct PosterKey {
    QString path;
    MediaKind kind = MediaKind::still;
    double trimStart = 0;
    QDateTime fileTime;

    // The key of an item's file as it is now. Only a path the tile may read is looked at; any
    // other keeps an invalid time.
    static PosterKey of(const QString& path, MediaKind kind, double trimStart);
    // The path names a local file and nothing was there when the key was made.
    bool fileGone() const;

    bool operator==(const PosterKey&) const = default;
};

size_t qHash(const PosterKey& key, size_t seed = 0);
