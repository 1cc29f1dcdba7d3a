#pragma once

#include "Platform/Json.h"

#include <QJsonObject>
#include <QString>

#include <optional>

// Which shot of the property a still or clip is, in the shot list's vocabulary: zone letter,
// optional sub-code, shot number, room, label and whether the shot is vertical.
struct MediaTag {
    enum class Source { xmp, filename, vision, manual };

    QString zone;
    std::optional<QString> sub;
    std::optional<qint64> index;
    std::optional<QString> room;
    std::optional<QString> label;
    std::optional<QString> orientation;  // "V" is vertical; anything else is horizontal
    Source source = Source::manual;
    double confidence = 1.0;

    // The short shot code shown on tiles and written into file names and metadata: "K_01V".
    QString code() const;
    // What a shot's empty overlay text is filled with; none when the tag names nothing known.
    std::optional<QString> captionText() const;

    bool operator==(const MediaTag&) const = default;

    static std::expected<MediaTag, JsonError> fromJson(const QJsonValue& value);
};

template <>
struct EnumTraits<MediaTag::Source> {
    static constexpr EnumEntry<MediaTag::Source> entries[] = {
        {MediaTag::Source::xmp, "xmp", "File metadata"},
        {MediaTag::Source::filename, "filename", "File name"},
        {MediaTag::Source::vision, "vision", "Suggested"},
        {MediaTag::Source::manual, "manual", "Manual"},
    };
};

QJsonObject toJson(const MediaTag& tag);
size_t qHash(const MediaTag& tag, size_t seed = 0);
