#pragma once

#include "Platform/Media/MediaComposition.h"
#include "Platform/Media/MediaProbe.h"
#include "Services/Composition/Audio/FilmSound.h"
#include "Services/Composition/Compositor/PlacedClip.h"
#include "Services/Composition/Layers/LayerTree.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QTransform>

#include <optional>

// What the compositor needs to know of one clip's files, read from their headers.
struct ClipFacts {
    struct Reverse {
        QString path;
        double seconds = 0;

        bool operator==(const Reverse&) const = default;
    };

    bool hasVideo = true;
    double seconds = 0;             // the source's length
    QSize naturalSize;              // its stored frame
    int bitDepth = 8;               // of its stored samples
    qint64 pictureBytes = 0;        // of one decoded picture, 0 when not known
    QTransform preferredTransform;  // stored picture → upright picture
    std::optional<Reverse> reverse; // a ping-pong clip's backward rendering, when it has video

    // A clip's sound is never used, so its footage ends where its picture does: sound running
    // on past the picture would otherwise be shown as a stalled frame, and a held last frame
    // would be looked for where there is none. The file's length serves when the picture's is
    // not recorded.
    static double pictureSeconds(const MediaInfo& info, const MediaStreamInfo& video)
    {
        return video.durationSeconds > 0 ? video.durationSeconds : info.durationSeconds;
    }

    bool operator==(const ClipFacts&) const = default;
};

// A held last frame the plan lays on a track, still to be drawn from its source; the segment's
// source is filled in when the film is made.
struct FreezeRequest {
    int clip = 0;
    QString sourcePath;
    double frameSeconds = 0;  // source time of the held frame
    QSize naturalSize;
    double seconds = 0;       // the hold owed
    int track = 0;
    qsizetype segment = 0;    // index of its segment on that track

    bool operator==(const FreezeRequest&) const = default;
};

// Everything a composed film is, worked out before any frame is read or written: where each
// clip goes and how it is framed, the composition itself, the held frames to draw, the layers
// over the picture and the sound to lay under it.
struct CompositionPlan {
    MediaComposition composition;
    QList<PlacedClip> placed;
    qint64 fade = 0;  // ticks of each transition, after any shortening
    QList<FreezeRequest> freezes;
    std::optional<LayerTree> overlays;
    FilmSound sound;
    double musicStart = 0;

    double totalSeconds() const { return MediaTimeRange::seconds(composition.durationTicks()); }
};
