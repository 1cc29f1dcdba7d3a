#pragma once

#include "Platform/ImageError.h"
#include "Platform/Xmp/Xmp.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>

#include <optional>

// The JSON forms in which the still reader answers tags, and is told an update: a property
// carries its namespace, so the program names it by the prefix it registered for that namespace,
// whatever the file called it. Pure; any thread.
namespace XmpWire {

struct Tagged {
    XmpProperty property;
    QString uri;  // of its namespace; empty when the library knew none
};

inline QJsonObject errorJson(const ImageError& error)
{
    return QJsonObject{{QStringLiteral("error"), int(error.code)}, {QStringLiteral("detail"), error.detail}};
}

inline std::optional<ImageError> errorOf(const QJsonObject& object, const QString& path)
{
    if (!object.contains(QStringLiteral("error")))
        return std::nullopt;
    const int code = object.value(QStringLiteral("error")).toInt(int(ImageError::Code::decodeFailed));
    const bool known = code >= int(ImageError::Code::openFailed) && code <= int(ImageError::Code::notSelfContained);
    return ImageError{known ? ImageError::Code(code) : ImageError::Code::decodeFailed, path,
                      object.value(QStringLiteral("detail")).toString()};
}

inline QJsonArray propertiesJson(const QList<Tagged>& properties)
{
    QJsonArray out;
    for (const Tagged& tagged : properties)
        out.append(QJsonObject{{QStringLiteral("path"), tagged.property.path},
                               {QStringLiteral("ns"), tagged.uri},
                               {QStringLiteral("values"), QJsonArray::fromStringList(tagged.property.values)},
                               {QStringLiteral("array"), tagged.property.isArray}});
    return out;
}

inline QList<Tagged> propertiesOf(const QJsonArray& array)
{
    QList<Tagged> out;
    for (const QJsonValue& value : array) {
        if (out.size() >= Xmp::kMaxProperties)
            break;
        const QJsonObject object = value.toObject();
        Tagged tagged;
        tagged.property.path = object.value(QStringLiteral("path")).toString();
        tagged.uri = object.value(QStringLiteral("ns")).toString();
        tagged.property.isArray = object.value(QStringLiteral("array")).toBool();
        for (const QJsonValue& item : object.value(QStringLiteral("values")).toArray())
            tagged.property.values.append(item.toString());
        out.append(std::move(tagged));
    }
    return out;
}

inline QJsonObject updateJson(const XmpUpdate& update)
{
    QJsonArray namespaces;
    for (const XmpNamespace& ns : update.namespaces)
        namespaces.append(QJsonObject{{QStringLiteral("uri"), ns.uri}, {QStringLiteral("prefix"), ns.prefix}});
    QList<Tagged> properties;
    for (const XmpProperty& property : update.properties)
        properties.append(Tagged{property, {}});
    return QJsonObject{{QStringLiteral("namespaces"), namespaces},
                       {QStringLiteral("cleared"), QJsonArray::fromStringList(update.clearedPrefixes)},
                       {QStringLiteral("properties"), propertiesJson(properties)}};
}

inline XmpUpdate updateOf(const QJsonObject& object)
{
    XmpUpdate update;
    for (const QJsonValue& value : object.value(QStringLiteral("namespaces")).toArray())
        update.namespaces.append(XmpNamespace{value.toObject().value(QStringLiteral("uri")).toString(),
                                              value.toObject().value(QStringLiteral("prefix")).toString()});
    for (const QJsonValue& value : object.value(QStringLiteral("cleared")).toArray())
        update.clearedPrefixes.append(value.toString());
    for (const Tagged& tagged : propertiesOf(object.value(QStringLiteral("properties")).toArray()))
        update.properties.append(tagged.property);
    return update;
}

}  // namespace XmpWire
