#pragma once

#include "Platform/Files/FileError.h"

#include <QByteArray>
#include <QString>

#include <expected>
#include <optional>

// Where generated AI clips live: one "<key>.mp4" per clip in one folder, usually the render
// cache, beside other caches' files. No index, no limit, no eviction: a clip stays until it is
// removed by key. Only asks the file system, so any number of workers may share it.
class ClipCache {
public:
    // Creates the folder with its missing parents; an existing folder is left as it is.
    static std::expected<ClipCache, FileError> open(const QString& directory);

    // 64 lower-case hex digits of SHA-256 over the image bytes followed by the UTF-8 text
    // "prompt|providerID|modelVersion|duration|ratio".
    static QString key(const QByteArray& imageBytes, const QString& prompt, const QString& providerID,
                       const QString& modelVersion, int duration, const QString& ratio);

    const QString& directory() const { return m_directory; }
    // Where the clip of the key goes, whether or not it is there yet; empty for anything but a
    // key made by `key`.
    QString clipPath(const QString& key) const;
    // The clip's path when something exists there; never opens or checks the file.
    std::optional<QString> cachedClipPath(const QString& key) const;
    // A missing clip is an error here: the caller asked to remove something specific.
    std::expected<void, FileError> removeClip(const QString& key) const;

private:
    explicit ClipCache(QString directory) : m_directory(std::move(directory)) {}

    QString m_directory;
};
