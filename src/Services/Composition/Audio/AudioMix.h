#pragma once

#include <QList>
#include <QString>

// The sound of a film as data: which stretch of which file plays when, and at what level.
// The builder makes every time a whole number of 1/600 s.
struct AudioMix {
    enum class Kind { voiceover, music };

    // `length` seconds of the file from `fileStart`, heard from `filmStart` on.
    struct Range {
        double filmStart = 0;
        double fileStart = 0;
        double length = 0;

        double filmEnd() const { return filmStart + length; }
        bool operator==(const Range&) const = default;
    };

    // The level moves in a straight line from `from` at `start` to `to` at `end`.
    struct Ramp {
        double start = 0;
        double end = 0;
        float from = 1;
        float to = 1;

        float at(double t) const;
        bool operator==(const Ramp&) const = default;
    };

    struct Track {
        Kind kind = Kind::voiceover;
        QString path;
        QList<Range> ranges;  // in film order, never overlapping
        QList<Ramp> ramps;    // in film order, never overlapping

        // Full level before the first ramp, a ramp's level inside it, and between ramps the
        // level the last one before `t` ended at.
        float level(double t) const;
        bool operator==(const Track&) const = default;
    };

    static constexpr int kTimescale = 600;

    double duration = 0;  // the film's length in seconds
    // The voice-overs in the order they were placed, then the music when there is any.
    QList<Track> tracks;

    float level(qsizetype track, double t) const { return tracks.at(track).level(t); }
    bool operator==(const AudioMix&) const = default;
};
