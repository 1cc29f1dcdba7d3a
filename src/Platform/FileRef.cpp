/*
 * Builds, resolves and serialises file references; fromJson() and toJson() share the same three
 * keys, so a field added to one must be added to the other.
 */
#include "Platform/FileRef.h"

#include "Platform/SecurityScope.h"

#include <QHash>

FileRef FileRef::make(const QString& path)
{
    return FileRef{path, SecurityScope::makeBookmark(path), std::nullopt};
}

QString FileRef::url() const
{
    if (bookmark) {
        // Staleness is not consulted: a bookmark that still resolves is used as it is.
        if (auto resolved = SecurityScope::resolveBookmark(*bookmark))
            return *resolved;
    }
    return path;
}

std::expected<FileRef, JsonError> FileRef::fromJson(const QJsonValue& value)
{
    JsonObjectReader r(value);
    FileRef ref;
    r.required(QStringLiteral("path"), ref.path);
    r.optional(QStringLiteral("bookmark"), ref.bookmark);
    r.optional(QStringLiteral("displayName"), ref.displayName);
    return r.finish(std::move(ref));
}

QJsonObject toJson(const FileRef& ref)
{
    QJsonObject o;
    Json::put(o, QStringLiteral("path"), ref.path);
    Json::put(o, QStringLiteral("bookmark"), ref.bookmark);
    Json::put(o, QStringLiteral("displayName"), ref.displayName);
    return o;
}

size_t qHash(const FileRef& ref, size_t seed)
{
    // The has_value() flags keep an absent bookmark or name apart from a present but empty one:
    // the two compare unequal, yet value_or() gives the same value for both.
    return qHashMulti(seed, ref.path, ref.bookmark.has_value(), ref.bookmark.value_or(QByteArray()),
                      ref.displayName.has_value(), ref.displayName.value_or(QString()));
}
