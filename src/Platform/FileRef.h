#pragma once

#include "Platform/Json.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <optional>

// A stored reference to a user's file or folder: the path when it was chosen, the bookmark
// that follows the file when it moves, and an optional name to show.
struct FileRef {
    QString path;
    std::optional<QByteArray> bookmark;
    std::optional<QString> displayName;

    // A reference to a location the user just chose; carries a bookmark when one can be made.
    static FileRef make(const QString& path);

    // Where the reference points now: the bookmark's location when it resolves, else path.
    // Starts no access.
    QString url() const;

    bool operator==(const FileRef&) const = default;

    static std::expected<FileRef, JsonError> fromJson(const QJsonValue& value);
};

QJsonObject toJson(const FileRef& ref);
size_t qHash(const FileRef& ref, size_t seed = 0);
