#pragma once

#include <QList>
#include <QString>

#include <optional>

// A voice-over laid at a film time of its own, besides the main one.
struct ExtraVoiceover {
    QString path;
    double start = 0;  // film seconds

    bool operator==(const ExtraVoiceover&) const = default;
};

// The sound a film asks for: a music bed, voice-overs at their film times, their volumes and
// whether the music gives way to the voice.
struct FilmSound {
    std::optional<QString> musicPath;
    std::optional<QString> voiceoverPath;
    bool duckMusic = true;
    double musicVolume = 1;
    double voiceoverVolume = 1;
    double voiceoverStart = 0;  // film seconds of the main voice-over
    QList<ExtraVoiceover> extraVoiceovers;

    bool operator==(const FilmSound&) const = default;
};
