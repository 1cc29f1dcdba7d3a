#pragma once

#include "Models/Listing/WordTiming.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// One piece of narration to voice: the text as the user wrote it (it is expanded for speech only
// on its way to the service) and the provider's voice id.
struct VoiceRequest {
    QString script;
    QString voiceID;

    bool operator==(const VoiceRequest&) const = default;
};

// A voiced take: the audio bytes as the provider delivered them (the offline generator: a WAV
// file) and the spoken words with their times, none when the reply carried no usable alignment.
struct VoiceTake {
    QByteArray audio;
    std::optional<QList<WordTiming>> words;

    bool operator==(const VoiceTake&) const = default;
};
