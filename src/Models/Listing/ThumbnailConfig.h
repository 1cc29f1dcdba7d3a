#pragma once

#include "Platform/Json.h"
#include "Platform/FileRef.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>
#include <variant>

// One hero picture of a listing's covers.
struct ThumbnailHero {
    // Where the picture comes from. Stored as an object with exactly one key, the case name.
    struct Still {
        QString path;
        bool operator==(const Still&) const = default;
    };
    struct VideoFrame {
        QString path;
        double time = 0;
        bool operator==(const VideoFrame&) const = default;
    };
    struct External {
        FileRef ref;
        bool operator==(const External&) const = default;
    };
    using Source = std::variant<Still, VideoFrame, External>;

    QUuid id = QUuid::createUuid();
    Source source;
    std::optional<double> cropCenterX;

    bool operator==(const ThumbnailHero&) const = default;
    static std::expected<ThumbnailHero, JsonError> fromJson(const QJsonValue& value);
    static std::expected<Source, JsonError> sourceFromJson(const QJsonValue& value);
};

QJsonObject toJson(const ThumbnailHero& hero);
QJsonObject sourceToJson(const ThumbnailHero::Source& source);
size_t qHash(const ThumbnailHero& hero, size_t seed = 0);

// The cover settings of a listing. Read tolerantly: every key is optional.
struct ThumbnailConfig {
    QList<ThumbnailHero> heroes;
    QString headline;
    bool showAgentPhoto = true;
    std::optional<QString> pattern;  // a CoverPattern text; unknown texts are the renderer's to judge

    bool operator==(const ThumbnailConfig&) const = default;
    static std::expected<ThumbnailConfig, JsonError> fromJson(const QJsonValue& value);
};

QJsonObject toJson(const ThumbnailConfig& config);
size_t qHash(const ThumbnailConfig& config, size_t seed = 0);

// Whether covers are wanted by default, for listings that have no switch of their own.
namespace ThumbnailDefaults {

inline const QString kHorizontalKey = QStringLiteral("thumbnail.defaultWantsHorizontal");
inline const QString kVerticalKey = QStringLiteral("thumbnail.defaultWantsVertical");

// The stored Bool; true when absent or of another type.
bool wants(bool portrait);

}  // namespace ThumbnailDefaults
