/*
 * Keeps named lenses as one JSON object in the defaults. Both save and remove read the whole map,
 * change one entry and write the whole map back; read turns the same map into a sorted list. An
 * unreadable text is told apart from an empty one, because the writer has to set the unreadable
 * one aside first.
 */
#include "Features/Trim/TrimLensPresets.h"

#include "Features/Shared/NameInputSheet.h"
#include "Platform/Defaults.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>

#include <algorithm>

namespace {

// None when the stored text is there but cannot be read as presets.
std::optional<QMap<QString, ClipLens>> storedLensPresets(const Defaults& defaults)
{
    const QString text = defaults.stringValue(QString::fromLatin1(TrimLensPresets::key)).value_or(QString());
    if (text.isEmpty())
        return QMap<QString, ClipLens>{};
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    QMap<QString, ClipLens> presets;
    const QJsonObject object = document.object();
    // One entry that is no lens makes the whole text unreadable. Skipping it instead would let the
    // next write drop it without a copy being kept.
    for (auto it = object.begin(); it != object.end(); ++it) {
        const auto lens = ClipLens::fromJson(it.value());
        if (!lens)
            return std::nullopt;
        presets.insert(it.key(), *lens);
    }
    return presets;
}

void storeLensPresets(Defaults& defaults, const QMap<QString, ClipLens>& presets)
{
    const QString name = QString::fromLatin1(TrimLensPresets::key);
    // This has to run before the write below, which replaces the stored text. A stored "[1]", for
    // example, is valid JSON but no object, so it is copied under keptAsideKey.
    if (!storedLensPresets(defaults))
        defaults.setString(QString::fromLatin1(TrimLensPresets::keptAsideKey), defaults.stringValue(name).value_or(QString()));
    QJsonObject object;
    for (auto it = presets.begin(); it != presets.end(); ++it)
        object.insert(it.key(), toJson(it.value()));
    defaults.setString(name, QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)));
}

}  // namespace

namespace TrimLensPresets {

QList<std::pair<QString, ClipLens>> read(const Defaults& defaults)
{
    QList<std::pair<QString, ClipLens>> list;
    const auto presets = storedLensPresets(defaults);
    if (!presets)
        return list;
    for (auto it = presets->begin(); it != presets->end(); ++it)
        list.append({it.key(), it.value()});
    // QMap orders by QString's operator<, which compares UTF-16 units; code points decide here.
    std::ranges::sort(list, [](const auto& a, const auto& b) { return a.first.toUcs4() < b.first.toUcs4(); });
    return list;
}

void save(Defaults& defaults, const QString& name, const std::optional<ClipLens>& lens)
{
    const QString trimmed = NameInputSheet::trimmed(name);
    if (trimmed.isEmpty() || !lens)
        return;
    // An unreadable store starts from an empty map here, so after the save the new preset is the
    // only one under the main key.
    QMap<QString, ClipLens> presets = storedLensPresets(defaults).value_or(QMap<QString, ClipLens>{});
    presets.insert(trimmed, *lens);
    storeLensPresets(defaults, presets);
}

void remove(Defaults& defaults, const QString& name)
{
    // The name is matched exactly as given; one that is not in the map leaves the presets as they
    // were, though they are still written again.
    QMap<QString, ClipLens> presets = storedLensPresets(defaults).value_or(QMap<QString, ClipLens>{});
    presets.remove(name);
    storeLensPresets(defaults, presets);
}

}  // namespace TrimLensPresets
