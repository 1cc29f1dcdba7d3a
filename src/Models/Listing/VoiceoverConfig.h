#pragma once

#include "Platform/EnumTable.h"
#include "Platform/Json.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

enum class VORole { opening, tour, close };

template <>
struct EnumTraits<VORole> {
    static constexpr EnumEntry<VORole> entries[] = {
        {VORole::opening, "opening", "Opening"},
        {VORole::tour, "tour", "Tour"},
        {VORole::close, "close", "Close"},
    };
};

// One narrated part of a split voice-over. The role is kept as text: a role this version does
// not know survives a round trip, and readers map it with enumFromStored<VORole>.
struct VOSection {
    QUuid id = QUuid::createUuid();
    QString role = QStringLiteral("tour");
    QString script;
    std::optional<QString> trackPath;
    int startAtShot = 0;

    bool operator==(const VOSection&) const = default;
    static std::expected<VOSection, JsonError> fromJson(const QJsonValue& value);
};

QJsonObject toJson(const VOSection& section);
size_t qHash(const VOSection& section, size_t seed = 0);

// The voice-over of one lane. Read tolerantly: every key is optional and takes the default below.
struct VoiceoverConfig {
    static inline const QString kDefaultVoiceID = QStringLiteral("21m00Tcm4TlvDq8ikWAM");

    QString script;
    QString voiceID = kDefaultVoiceID;
    QString tone = QStringLiteral("warm");
    QString language = QStringLiteral("english");
    std::optional<QString> trackPath;
    bool spokenCaptions = true;
    std::optional<int> startAtShot;
    QString writerNotes;
    QList<VOSection> sections;

    bool operator==(const VoiceoverConfig&) const = default;
    static std::expected<VoiceoverConfig, JsonError> fromJson(const QJsonValue& value);
};

QJsonObject toJson(const VoiceoverConfig& config);
size_t qHash(const VoiceoverConfig& config, size_t seed = 0);
