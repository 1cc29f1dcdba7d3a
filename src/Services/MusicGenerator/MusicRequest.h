#pragma once

#include <QString>

// One track to compose: what it should sound like, how long it should run and whether it must
// be without vocals.
struct MusicRequest {
    QString prompt;
    int durationMs = 0;
    bool instrumental = true;

    bool operator==(const MusicRequest&) const = default;
};
