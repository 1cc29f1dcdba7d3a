#pragma once

#include <QString>

#include <optional>

// How a reference track feels, in words the music service understands: its tempo, its overall
// loudness and how that loudness develops.
struct MusicReference {
    std::optional<double> bpm;  // as measured, unrounded; none when no tempo was found
    QString tempoWord;
    QString energyWord;
    QString dynamicsWord;

    // "120 BPM · strong, driving · gently building"; the tempo word stands in for a missing tempo.
    QString summary() const;
    // The sentence appended to a music prompt.
    QString promptClause() const;

    bool operator==(const MusicReference&) const = default;
};
