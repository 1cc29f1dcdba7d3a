#pragma once

#include "Platform/Json.h"

#include <QJsonObject>
#include <QString>

// One spoken word of a voice-over take: the word with any punctuation attached ("home.",
// "Granite,"), from its first character's start to its last character's end, in seconds from
// the start of the audio file.
struct WordTiming {
    QString text;
    double start = 0;
    double end = 0;

    bool operator==(const WordTiming&) const = default;

    // Exactly the sidecar's word object: "text", "start" and "end" are all required.
    static std::expected<WordTiming, JsonError> fromJson(const QJsonValue& value);
};

QJsonObject toJson(const WordTiming& word);
